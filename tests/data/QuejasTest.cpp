/*
 * Tests the complaint store in Master_Quejas on each engine: how new complaints are numbered,
 * field-by-field round trips through AgregarQueja and GetQueja, the import path InsertarQueja,
 * existence checks, the single-column setters, and refusals of writes for a number with no
 * complaint. quejaDePrueba builds one full record with apostrophes and accents, and columna reads
 * one stored column as raw text so a test can see Null and escaped values that GetQueja would
 * hide.
 */
#include "Quejas.h"
#include "BaseDePrueba.h"
#include "Comprobantes.h"
#include "Conexion.h"
#include "ConsultasDePrueba.h"
#include "Lugares.h"
#include "Resoluciones.h"
#include "Seguimientos.h"
#include "Sql.h"
#include "Textos.h"
#include "Usuarios.h"

namespace {

RegQueja quejaDePrueba()
{
    RegQueja q = QuejaVacia();
    q.fecha_queja = QStringLiteral("05/03/2024");
    q.hora_queja = QStringLiteral("10:15:00");
    q.motivo = 3;
    q.tipo_queja = 2;
    q.causa = 17;
    // The detail is escaped before saving, and the store keeps it in that form.
    q.detalle = EscaparComillas(QStringLiteral("El chofer no paró en la parada de O'Higgins"));
    q.Apellido = QStringLiteral("O'Connor Núñez");
    q.Nombres = QStringLiteral("Ana María");
    q.Telefono = QStringLiteral("011-4555-1234");
    q.Telefono2 = QStringLiteral("15-6666-7777");
    q.Correo = QStringLiteral("ana@example.com");
    q.DNI = QStringLiteral("30123456");
    q.Empresa.PID = 4;
    q.Domicilio = QStringLiteral("Av. Siempreviva 742");
    q.Localidad = QStringLiteral("Rosario");
    q.Provincia = QStringLiteral("Santa Fe");
    q.Pais = QStringLiteral("Argentina");
    q.NrLib = QStringLiteral("L-88");
    q.Mediador = QStringLiteral("Defensoría");
    return q;
}

// One column of one complaint, read back as text.
QString columna(const QString& col, qint32 pid)
{
    // The column name is pasted into the SQL as given, while the number goes through SqlEntero.
    EjecutarQuery(QStringLiteral("Select ") + col + QStringLiteral(" from Master_Quejas where pid = ") +
                  SqlEntero(pid));
    const QString v = Rs.EsNulo(0) ? QStringLiteral("<null>") : Rs.Texto(0);
    CerrarRs();
    return v;
}

} // namespace

class ComplaintStore : public BaseDePrueba
{
};

TEST_P(ComplaintStore, NewNumbersAreTheHighestPlusOneAndGapsAreNotReused)
{
    // An empty table starts at 1; after import 41 the next is 42, so numbers follow the highest
    // stored, not the count of rows.
    EXPECT_EQ(AgregarQueja(quejaDePrueba()), 1);
    RegQueja importada = quejaDePrueba();
    importada.pid = 41;
    InsertarQueja(importada);
    EXPECT_EQ(AgregarQueja(quejaDePrueba()), 42);
    EXPECT_EQ(AgregarQueja(quejaDePrueba()), 43);
    EXPECT_EQ(ExisteQueja(2), 0) << "the gap below 41 stays empty";
}

TEST_P(ComplaintStore, AnEntryFormComplaintReadsBackFieldForField)
{
    UsuarioActual.Pid = 9;
    RegQueja q = quejaDePrueba();
    // Typed without leading zeros; it must read back as "05/03/2024".
    q.fecha_queja = QStringLiteral("5/3/2024");
    const qint32 pid = AgregarQueja(q);
    ASSERT_EQ(pid, 1);

    const RegQueja r = GetQueja(pid);
    EXPECT_EQ(r.pid, 1);
    EXPECT_EQ(r.fecha_queja, QStringLiteral("05/03/2024"));
    EXPECT_EQ(r.hora_queja, q.hora_queja);
    EXPECT_EQ(r.motivo, 3);
    EXPECT_EQ(r.tipo_queja, 2);
    EXPECT_EQ(r.causa, 17);
    EXPECT_EQ(r.detalle, QStringLiteral("El chofer no paró en la parada de O|~|Higgins")) << "kept escaped";
    EXPECT_EQ(r.Apellido, QStringLiteral("O'Connor Núñez")) << "other texts are stored as typed";
    const QStringList leidos = {r.Nombres, r.Telefono, r.Telefono2, r.Correo, r.DNI, r.Contacto};
    EXPECT_EQ(leidos, (QStringList{q.Nombres, q.Telefono, q.Telefono2, q.Correo, q.DNI, QString()}));
    EXPECT_EQ(r.usuario, 9) << "the logged-in user registers it, whatever the record says";
    EXPECT_EQ(r.Empresa.PID, 4);
    EXPECT_TRUE(r.Empresa.Detalle.isEmpty());
    EXPECT_EQ((QStringList{r.Domicilio, r.Localidad, r.Provincia, r.Pais}),
              (QStringList{q.Domicilio, q.Localidad, q.Provincia, q.Pais}));
    EXPECT_EQ(r.NrLib, QStringLiteral("L-88"));
    EXPECT_EQ(r.Mediador, QStringLiteral("Defensoría"));
    EXPECT_EQ(r.NroQueja, QString()) << "no insert writes the second number";
    // The entry form stores Importada as 0; the import path stores 1.
    EXPECT_EQ(columna(QStringLiteral("Importada"), pid), QStringLiteral("0"));
    // Compares with a SqlFecha literal, which works only when the column holds a real date.
    ASSERT_TRUE(EjecutarQuery(QStringLiteral("Select pid from Master_Quejas where fecha_queja = ") +
                              SqlFecha(QStringLiteral("05/03/2024"))));
    EXPECT_FALSE(Rs.Eof()) << "stored as a date, comparable with a date literal";
    CerrarRs();
}

TEST_P(ComplaintStore, AnUnescapedApostropheInTheDetailIsStillStoredEscaped)
{
    RegQueja q = quejaDePrueba();
    // A raw apostrophe is still stored as "|~|", and RestaurarComillas turns it back.
    q.detalle = QStringLiteral("it's");
    const qint32 pid = AgregarQueja(q);
    EXPECT_EQ(columna(QStringLiteral("detalle"), pid), QStringLiteral("it|~|s"));
    EXPECT_EQ(RestaurarComillas(GetQueja(pid).detalle), QStringLiteral("it's"));
}

TEST_P(ComplaintStore, AMissingComplaintLoadsWithPidMinusOneAndEmptyFields)
{
    AgregarQueja(quejaDePrueba());
    const RegQueja r = GetQueja(77);
    // A missing complaint loads pid -1 with every other field empty or 0.
    EXPECT_EQ(r.pid, -1);
    EXPECT_TRUE(r.fecha_queja.isEmpty());
    EXPECT_TRUE(r.Apellido.isEmpty());
    EXPECT_TRUE(r.NroQueja.isEmpty());
    EXPECT_EQ(r.motivo, 0);
    EXPECT_EQ(r.causa, 0);
    EXPECT_EQ(r.Empresa.PID, 0);
    EXPECT_FALSE(Rs.Abierto());
}

TEST_P(ComplaintStore, NullColumnsLoadAsEmptyValuesAndTheRestIsFilled)
{
    // Inserts only a few columns with an ISO date; the loader must show it as dd/mm/yyyy and the
    // Null columns as empty or 0.
    ASSERT_TRUE(EjecutarQuery(QStringLiteral("Insert Into Master_Quejas (pid, fecha_queja, hora_queja, motivo, "
                                             "Apellido, Nombres, DNI) values (5, '2024-12-01', '08:00:00', 2, "
                                             "'Gómez', 'Luis', '2222')")));
    const RegQueja r = GetQueja(5);
    EXPECT_EQ(r.pid, 5);
    EXPECT_EQ(r.fecha_queja, QStringLiteral("01/12/2024"));
    EXPECT_EQ(r.motivo, 2);
    EXPECT_EQ(r.Apellido, QStringLiteral("Gómez"));
    EXPECT_EQ(r.DNI, QStringLiteral("2222"));
    EXPECT_TRUE(r.Mediador.isEmpty());
    EXPECT_TRUE(r.detalle.isEmpty());
    EXPECT_EQ(r.tipo_queja, 0);
    EXPECT_EQ(r.Empresa.PID, 0);
    // Reading Null columns counts as no failed statement.
    EXPECT_EQ(ErroresQuery, 0);
}

TEST_P(ComplaintStore, AnImportedComplaintKeepsItsNumberWithCompanyOneAndTheImportedFlag)
{
    UsuarioActual.Pid = 9;
    RegQueja q = quejaDePrueba();
    q.pid = 1500;
    q.usuario = 3;
    q.Empresa.PID = 7;
    // The import keeps the record's number and user, sets the company to 1 and Importada to 1, and
    // leaves NrLib and Mediador Null though the record fills them.
    InsertarQueja(q);
    const RegQueja r = GetQueja(1500);
    EXPECT_EQ(r.pid, 1500);
    EXPECT_EQ(r.usuario, 3) << "the sheet's user, not the logged-in one";
    EXPECT_EQ(r.Empresa.PID, 1);
    EXPECT_EQ(columna(QStringLiteral("Importada"), 1500), QStringLiteral("1"));
    EXPECT_EQ(columna(QStringLiteral("NrLib"), 1500), QStringLiteral("<null>"));
    EXPECT_EQ(columna(QStringLiteral("Mediador"), 1500), QStringLiteral("<null>"));
    EXPECT_EQ(r.Apellido, q.Apellido);
}

TEST_P(ComplaintStore, ImportingANumberAlreadyPresentIsOnlyLogged)
{
    RegQueja q = quejaDePrueba();
    q.pid = 8;
    InsertarQueja(q);
    q.Apellido = QStringLiteral("Otro");
    // Set to 1 beforehand, so the assert below shows the silent failure resets it to 0.
    ErroresQuery = 1;
    InsertarQueja(q);
    EXPECT_EQ(entorno->terminaciones, 0);
    EXPECT_TRUE(entorno->dialogos->mostrados.isEmpty());
    EXPECT_EQ(ErroresQuery, 0) << "a silent failure resets the count";
    EXPECT_TRUE(entorno->errLog().contains(QStringLiteral(" - Secuencia: Insert Into master_quejas")));
    // The first import's row stays as it was.
    EXPECT_EQ(GetQueja(8).Apellido, quejaDePrueba().Apellido);
}

TEST_P(ComplaintStore, ExistenceAnswersTheNumberOrZero)
{
    RegQueja q = quejaDePrueba();
    q.pid = 12;
    InsertarQueja(q);
    EXPECT_EQ(ExisteQueja(12), 12);
    EXPECT_EQ(ExisteQueja(13), 0);
    EXPECT_EQ(ExisteQueja(0), 0);
    EXPECT_FALSE(Rs.Abierto());
}

TEST_P(ComplaintStore, EachSetterChangesOnlyItsColumnsOfItsComplaint)
{
    const qint32 a = AgregarQueja(quejaDePrueba());
    const qint32 b = AgregarQueja(quejaDePrueba());

    SetNrLib(a, QStringLiteral("Exp. 'A' 12"));
    // Arguments are reason, category, complaint: causa becomes 30 and motivo 6.
    SetMotivoCausa(30, 6, a);
    SetEmpresa(a, 9);
    RegQueja t = QuejaVacia();
    t.pid = a;
    t.tipo_queja = 5;
    // Uses only the record's pid and tipo_queja.
    SetTipoQueja(t);

    const RegQueja ra = GetQueja(a);
    EXPECT_EQ(ra.NrLib, QStringLiteral("Exp. 'A' 12"));
    EXPECT_EQ(ra.causa, 30) << "the reason comes first in the arguments";
    EXPECT_EQ(ra.motivo, 6);
    EXPECT_EQ(ra.Empresa.PID, 9);
    EXPECT_EQ(ra.tipo_queja, 5);
    EXPECT_EQ(ra.Apellido, quejaDePrueba().Apellido);

    // Complaint b keeps every value from quejaDePrueba.
    const RegQueja rb = GetQueja(b);
    EXPECT_EQ(rb.NrLib, QStringLiteral("L-88"));
    EXPECT_EQ(rb.causa, 17);
    EXPECT_EQ(rb.motivo, 3);
    EXPECT_EQ(rb.Empresa.PID, 4);
    EXPECT_EQ(rb.tipo_queja, 2);
}

TEST_P(ComplaintStore, WritesForANumberWithoutAComplaintStoreNothingAndAreRefused)
{
    // Complaint 5 exists and 6 does not, so each write below aims at a missing complaint next to a
    // real one.
    FilaQueja(5, QStringLiteral("01/01/2024"), QStringLiteral("Otra"), QString(), QString());
    constexpr qint32 kSinQueja = 6;
    const QString tipeado = QStringLiteral("Tipeado");
    RegLugar l = LugarVacio();
    l.Fecha = QStringLiteral("01/01/2024");
    l.Legajos = tipeado;
    RegResolucion r = ResolucionVacia();
    r.IDQueja = kSinQueja;
    r.Detalle = tipeado;
    // Read for the missing complaint, so the resolution save gets what the window would hold.
    const RegResolucion leida = GetResolucion(kSinQueja);
    const std::pair<const char*, std::function<Escritura()>> escritores[] = {
        {"voucher", [&] { return AgregarComprobante(kSinQueja, tipeado, QString(), QString(), 1); }},
        {"follow-up", [&] { return AgregarSeguimiento(kSinQueja, QStringLiteral("01/01/2024"), tipeado, 1); }},
        {"first place", [&] { return GuardarLugar(l, kSinQueja, true); }},
        {"place", [&] { return GuardarLugar(l, kSinQueja, false); }},
        {"resolution", [&] { return GuardarResolucion(r, leida); }},
        {"field edit", [&] { return SetCampoQueja(kSinQueja, 8, tipeado); }},
        {"detail edit", [&] { return SetDetalleQueja(kSinQueja, tipeado); }},
    };
    // Each writer must answer Rechazada, not a plain failure.
    for (const auto& [nombre, guardar] : escritores)
        EXPECT_EQ(guardar(), Escritura::Rechazada) << nombre;
    EXPECT_FALSE(GuardarLugar(l, kSinQueja)) << "place, told as a yes or no";
    EXPECT_FALSE(GuardarResolucion(r)) << "resolution, told as a yes or no";

    // None of the writes left a row, and the complaint table still holds only complaint 5.
    for (const char* tabla : {"Lugar_Quejas", "Comprobantes_Quejas", "Seguimiento_quejas", "Resolucion_quejas"})
        EXPECT_EQ(LeerEntero(QStringLiteral("Select COUNT(*) from %1").arg(QLatin1String(tabla))), 0) << tabla;
    EXPECT_EQ(LeerEntero(QStringLiteral("Select COUNT(*) from Master_Quejas")), 1);
    EXPECT_EQ(ErroresQuery, 0) << "a refusal is no failed statement";
    EXPECT_EQ(entorno->terminaciones, 0);
    EXPECT_FALSE(Rs.Abierto());
}

// Runs each test above once per database engine.
INSTANCIAR_EN_MOTORES(ComplaintStore);
