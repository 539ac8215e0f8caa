/*
 * Pushes one hostile text of about 100,000 characters through every writer: complaints, places,
 * vouchers, follow-ups, resolutions, catalogues, users and the workstation registry. Each writer
 * is tried from the window and, where there is one, from the import. Each field must read back
 * with NUL and unpaired surrogates replaced by U+FFFD, and with apostrophes, the backslash,
 * accents and the supplementary-plane character intact. No step may count an error, end the
 * program, show a dialog or write to the log. Lookups that are given the typed text must still
 * find the stored cleaned one.
 */
#include "BaseDePrueba.h"
#include "Catalogos.h"
#include "Comprobantes.h"
#include "Conexion.h"
#include "ConsultasDePrueba.h"
#include "Equipos.h"
#include "Lugares.h"
#include "Quejas.h"
#include "Resoluciones.h"
#include "Seguimientos.h"
#include "Sql.h"
#include "Textos.h"
#include "Usuarios.h"

namespace {

// A pasted text of about 100,000 characters holding what the engines cannot store as it is (NUL,
// lone surrogates, one at the very end), beside what must survive: apostrophes, a backslash,
// accents and a character outside the basic plane.
struct TextoHostil
{
    QString tipeado;
    QString guardado; // as it must read back
};

// Builds the typed text and the text expected back, side by side.
TextoHostil Hostil()
{
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    const QString reemplazo(QChar(QChar::ReplacementCharacter));
    // Each segment is 13 UTF-16 units: 5 for "a'b\c", 1 NUL, 1 high surrogate, "ñ", 1 low
    // surrogate, 2 for the emoji and 2 for "z ".
    QString tramo = QStringLiteral("a'b\\c");
    tramo += QChar(0);
    tramo += QChar(0xD800);
    tramo += QStringLiteral("ñ");
    tramo += QChar(0xDC00);
    tramo += emoji + QStringLiteral("z ");
    // The NUL and the lone high surrogate before "ñ" leave a single replacement character, and the
    // lone low surrogate after it leaves another.
    const QString limpio =
        QStringLiteral("a'b\\c") + reemplazo + QStringLiteral("ñ") + reemplazo + emoji + QStringLiteral("z ");
    TextoHostil t;
    // 7,693 segments (100,009 units) are needed to pass 100,000.
    while (t.tipeado.size() < 100000) {
        t.tipeado += tramo;
        t.guardado += limpio;
    }
    // A high surrogate as the very last unit, with nothing after it, must also become one
    // replacement character.
    t.tipeado += QChar(0xD83D);
    t.guardado += reemplazo;
    return t;
}

} // namespace

class TextosEntrantes : public BaseDePrueba
{
protected:
    // User 7 is logged in for every writer that records the current user.
    void Preparar() override { UsuarioActual.Pid = 7; }
};

TEST_P(TextosEntrantes, HostileTextsThroughEveryWriterAreStoredCleanedAndEndNothing)
{
    const TextoHostil h = Hostil();
    const QString& t = h.tipeado;
    const QString& g = h.guardado;

    RegQueja q = QuejaVacia();
    q.fecha_queja = QStringLiteral("01/01/2024");
    for (QString* campo : {&q.hora_queja, &q.Apellido, &q.Nombres, &q.Telefono, &q.Telefono2, &q.Correo, &q.Contacto,
                           &q.DNI, &q.Domicilio, &q.Localidad, &q.Provincia, &q.Pais, &q.NrLib, &q.Mediador})
        *campo = t;
    // The detail is the one field that is stored escaped; it is compared after RestaurarComillas.
    q.detalle = EscaparComillas(t);
    const qint32 n = AgregarQueja(q);
    // The window's insert returns the new complaint number, which must be positive. Number 900
    // then goes in through the import.
    ASSERT_GT(n, 0);
    q.pid = 900;
    InsertarQueja(q);
    for (qint32 pid : {n, 900}) {
        const RegQueja l = GetQueja(pid);
        ASSERT_EQ(l.pid, pid);
        for (const QString& campo : {l.hora_queja, l.Apellido, l.Nombres, l.Telefono, l.Telefono2, l.Correo, l.Contacto,
                                     l.DNI, l.Domicilio, l.Localidad, l.Provincia, l.Pais})
            EXPECT_EQ(campo, g) << pid;
        EXPECT_EQ(RestaurarComillas(l.detalle), g);
    }
    EXPECT_EQ(GetQueja(n).NrLib, g);
    EXPECT_EQ(GetQueja(n).Mediador, g);

    // The case window's field edits.
    for (qint16 codigo : {1, 8, 10, 12, 13, 14})
        SetCampoQueja(900, codigo, t + QString::number(codigo));
    SetDetalleQueja(900, EscaparComillas(QStringLiteral("otro ") + t));
    SetNrLib(n, QStringLiteral("libro ") + t);
    const RegQueja editada = GetQueja(900);
    EXPECT_EQ(editada.Domicilio, g + QStringLiteral("1"));
    EXPECT_EQ(editada.Apellido, g + QStringLiteral("8"));
    EXPECT_EQ(editada.DNI, g + QStringLiteral("10"));
    EXPECT_EQ(editada.Mediador, g + QStringLiteral("13"));
    EXPECT_EQ(editada.NroQueja, g + QStringLiteral("14"));
    EXPECT_EQ(RestaurarComillas(editada.detalle), QStringLiteral("otro ") + g);
    EXPECT_EQ(GetQueja(n).NrLib, QStringLiteral("libro ") + g);

    // Place, both from the window and from the import.
    RegLugar lugar = LugarVacio();
    lugar.Fecha = QStringLiteral("02/01/2024");
    for (QString* campo :
         {&lugar.Det_Lugar, &lugar.Hora, &lugar.Dato3, &lugar.Dato4, &lugar.Dato5, &lugar.Dato6, &lugar.Dato7,
          &lugar.Dato8, &lugar.Dato9, &lugar.Comprobante, &lugar.Legajos, &lugar.Det_legajos, &lugar.Desde,
          &lugar.Hasta, &lugar.Hora_Serv, &lugar.Sector, &lugar.Unidad})
        *campo = t;
    // Both GuardarLugar, keyed by complaint n, and the import's InsertarLugar, keyed by NroQueja
    // 900, must store the cleaned text.
    ASSERT_TRUE(GuardarLugar(lugar, n));
    lugar.NroQueja = 900;
    InsertarLugar(lugar);
    for (qint32 pid : {n, 900}) {
        const RegLugar l = GetLugar(pid);
        for (const QString& campo : {l.Det_Lugar, l.Hora, l.Dato3, l.Dato4, l.Dato5, l.Dato6, l.Dato7, l.Dato8, l.Dato9,
                                     l.Legajos, l.Desde, l.Hasta, l.Hora_Serv, l.Unidad})
            EXPECT_EQ(campo, g) << pid;
    }
    EXPECT_EQ(GetLugar(n).Comprobante, g);
    // Sector is checked for 900 by a direct query.
    EXPECT_EQ(LeerTexto(QStringLiteral("SELECT Sector FROM Lugar_Quejas WHERE NroQueja = 900")), g);

    // Vouchers: added, then found again by their typed text and changed.
    AgregarComprobante(n, t, t, t, 3);
    AgregarComprobante(900, t, QString(), QString(), 1);
    const RegListaComprobantes encomienda = GetComprobantes(n);
    EXPECT_EQ(encomienda.T1, g);
    EXPECT_EQ(encomienda.T2, g);
    EXPECT_EQ(encomienda.T3, g);
    // The voucher is looked up by the raw typed text and must still match the stored cleaned one,
    // as the changed text read back in the next check shows.
    ModificarComprobante(t, 1, 900, t + QStringLiteral("!"));
    // Ultimo 0 means exactly one voucher for complaint 900.
    ASSERT_EQ(GetComprobantes(900).Ultimo, 0);
    EXPECT_EQ(GetComprobantes(900).Items[0].Texto, g + QStringLiteral("!"));

    // Follow-ups from the window and from the import.
    EXPECT_TRUE((AgregarSeguimiento(n, QStringLiteral("03/01/2024"), EscaparComillas(t), 7) == Escritura::Guardada));
    RegSeguimiento s = SeguimientoVacio();
    s.Queja = 900;
    s.ApYNom = t;
    s.Detalle = EscaparComillas(t);
    s.Fecha = QStringLiteral("03/01/2024");
    InsertarSeguimiento(s);
    for (qint32 pid : {n, 900}) {
        const RegListaSeguimientos l = GetSeguimientos(pid);
        ASSERT_EQ(l.Ultimo, 0) << pid;
        EXPECT_EQ(RestaurarComillas(l.Items[0].Detalle), g);
    }
    EXPECT_EQ(LeerTexto(QStringLiteral("SELECT ApYNom FROM Seguimiento_quejas WHERE Queja = 900")), g);

    // Resolutions from the window and from the import.
    RegResolucion r = ResolucionVacia();
    r.IDQueja = n;
    r.Detalle = r.Sancion = r.Monto = r.Supervisor = t;
    ASSERT_TRUE(GuardarResolucion(r));
    r.IDQueja = 900;
    InsertarResolucion(r);
    for (qint32 pid : {n, 900}) {
        const RegResolucion l = GetResolucion(pid);
        for (const QString& campo : {l.Detalle, l.Sancion, l.Monto, l.Supervisor})
            EXPECT_EQ(campo, g) << pid;
    }

    // Catalogues: a reason is found again by its typed text.
    AgregarCategoria(t);
    AgregarCausa(t);
    const qint16 causa = GetCausas().Items.value(0).PID;
    EXPECT_EQ(GetCausaDesc(causa), g);
    // Given the raw text, GetOAgregarCausa returns the existing cause instead of adding a second
    // one.
    EXPECT_EQ(GetOAgregarCausa(t), causa) << "the typed text finds the stored one";
    EXPECT_EQ(GetMotivoDesc(GetMotivos().Items.last().PID), g);
    ModificarCausa(causa, 1, t + QStringLiteral("?"));
    EXPECT_EQ(GetCausaDesc(causa), g + QStringLiteral("?"));

    // A user and this workstation's registry row.
    RegUsuario u;
    u.Nivel = 1;
    u.Usuario = u.Nombres = u.Apellido = t;
    // The password is passed base64-encoded. The first save of a new name succeeds.
    EXPECT_TRUE(GuardarUsuario(u, CodificarBase64(QStringLiteral("clave")), 1));
    ASSERT_EQ(GetUsuarios().Ultimo, 0);
    EXPECT_EQ(GetUsuarios().Items[0].Usuario, g);
    EXPECT_EQ(GetUsuarios().Items[0].Apellido, g);
    // A second save with the same typed name is refused because the cleaned name is already
    // stored.
    EXPECT_FALSE(GuardarUsuario(u, QString(), 1)) << "the typed name is seen as taken";
    // GetRegistrosDepurados must list exactly one row holding the cleaned MAC and PC texts.
    RegistrarMAC(t, t);
    const RegListaEquipos equipos = GetRegistrosDepurados();
    ASSERT_EQ(equipos.Ultimo, 0);
    EXPECT_EQ(equipos.Items[0].MAC, g);
    EXPECT_EQ(equipos.Items[0].PC, g);

    // A NUL or lone surrogate that reached a statement unchanged would show up in one of these
    // four checks.
    EXPECT_EQ(ErroresQuery, 0);
    EXPECT_EQ(entorno->terminaciones, 0);
    EXPECT_TRUE(mostrados().isEmpty());
    EXPECT_TRUE(entorno->errLog().isEmpty()) << entorno->errLog().left(2000).toStdString();
}

INSTANCIAR_EN_MOTORES(TextosEntrantes);
