/*
 * Reads and writes the complaint catalogues: types, categories (Motivos_quejas), reasons
 * (Causas_Quejas), companies, supervisors and the category–reason pairs in RelCatMov_Quejas. Each
 * reader builds its SQL and hands it to LeerFilas, LeerFila or Lectura, which leave the current
 * row in Rs, so the row lambdas read Rs columns by position in the select's column order. Writers
 * use InsertarConClaveNueva for rows that need a new key, EjecutarQuery for single updates and
 * deletes, and EjecutarTransaccion when a category's pairs are rewritten together.
 */
#include "Catalogos.h"

#include "Conexion.h"
#include "Sql.h"

namespace {

// Reads a catalogue list; tables without Anulada leave it at 0. Catalogues are short lists and
// do not yield: windows reload them from a key or a click, and a key let in mid-reload would be
// handled before the one that started it.
RegListaCatalogo leerCatalogo(const QString& sql, bool conAnulada)
{
    RegListaCatalogo lista;
    // The lambda runs once per row. Column 2 is read only when the select names Anulada; otherwise
    // the field keeps its 0 default.
    lista.Items = LeerFilas(sql, [conAnulada] {
        RegCatalogo c;
        c.PID = Rs.Entero16(0);
        c.Detalle = Rs.Texto(1);
        if (conAnulada)
            c.Anulada = Rs.Entero16(2);
        return c;
    });
    // Ultimo is the index of the last item: 3 rows give 2, and an empty list gives -1.
    lista.Ultimo = static_cast<qint16>(lista.Items.size() - 1);
    return lista;
}

// The first row's first column as text, "" without rows.
QString leerTexto(const QString& sql)
{
    return LeerFila(sql, [] { return Rs.Texto(0); }).value_or(QString());
}

RegEmpresa leerEmpresa(qint16 pid)
{
    RegEmpresa e;
    // The Lectura closes Rs when it leaves scope, so the row must be copied into e before
    // returning.
    Lectura lectura(QStringLiteral("Select Detalle, Cuit from Empresas_quejas where PID = ") + SqlEntero(pid));
    // No row gives PID -1 with empty Detalle and Cuit. Callers test the PID, not the texts.
    if (!lectura.HayFila()) {
        e.PID = -1;
        return e;
    }
    e.PID = pid;
    e.Detalle = Rs.Texto(0);
    e.Cuit = Rs.Texto(1);
    return e;
}

// Reasons in no pair; a pair with a null reason must not hide every reason (NOT IN over NULL).
const QString kSinPar = QStringLiteral("pid not in (Select motivo from relcatmov_quejas where motivo is not null)");

QString sqlRelacion(qint16 categoria, qint16 motivo)
{
    return QStringLiteral("Insert into RelCatMov_Quejas (categoria, Motivo) values ( ") + SqlEntero(categoria) +
           QStringLiteral(", ") + SqlEntero(motivo) + QStringLiteral(")");
}

QString sqlBorrarRelaciones(qint16 categoria)
{
    return QStringLiteral("Delete from RelCatMov_Quejas where Categoria = ") + SqlEntero(categoria);
}

} // namespace

RegListaCatalogo GetTipos()
{
    return leerCatalogo(QStringLiteral("Select PID, Detalle from Tipos_Quejas order by PID"), false);
}

RegListaCatalogo GetMotivos()
{
    return leerCatalogo(QStringLiteral("Select PID, Detalle from Motivos_Quejas order by PID"), false);
}

RegListaCatalogo GetCausas()
{
    return leerCatalogo(QStringLiteral("Select Pid, Detalle, Anulada from Causas_Quejas Order by PID"), true);
}

RegListaCatalogo GetCausasLibres(qint16 filtro)
{
    // Filter example: filtro 0 gives "Anulada = 0 and pid not in (...)". Filtro 2 leaves only the
    // pair clause, so enabled and disabled free reasons both come back.
    const QString filtroAnulada =
        filtro == 2 ? QString() : QStringLiteral("Anulada = ") + SqlEntero(filtro) + QStringLiteral(" and ");
    return leerCatalogo(QStringLiteral("Select Pid, Detalle, Anulada from Causas_Quejas where ") + filtroAnulada +
                            kSinPar + QStringLiteral(" order by PID"),
                        true);
}

RegListaCatalogo GetCausasCategoria(qint16 categoria, qint16 filtro)
{
    // Any filtro other than 2 adds anulada = 0. So filtro 1 also returns only enabled reasons, not
    // disabled ones.
    return leerCatalogo(
        QStringLiteral("Select PID, Detalle, Anulada from Causas_Quejas where pid in (Select Motivo from "
                       "RelCatMov_Quejas where Categoria = ") +
            SqlEntero(categoria) +
            (filtro == 2 ? QStringLiteral(") order by PID") : QStringLiteral(") and anulada = 0 order by PID")),
        true);
}

RegListaEmpresas GetEmpresas()
{
    RegListaEmpresas lista;
    lista.Items = LeerFilas(QStringLiteral("Select Pid, Detalle, Cuit from Empresas_quejas order by PID"), [] {
        RegEmpresa e;
        e.PID = Rs.Entero16(0);
        e.Detalle = Rs.Texto(1);
        e.Cuit = Rs.Texto(2);
        return e;
    });
    lista.Ultimo = static_cast<qint16>(lista.Items.size() - 1);
    return lista;
}

RegListaSupervisores GetSupervisores()
{
    RegListaSupervisores lista;
    lista.Items = LeerFilas(QStringLiteral("Select supervisor from supervisores_quejas order by pid"),
                            [] { return Rs.Texto(0); });
    lista.Ultimo = static_cast<qint16>(lista.Items.size() - 1);
    return lista;
}

QString GetMotivoDesc(qint16 pid)
{
    return leerTexto(QStringLiteral("Select Detalle from Motivos_quejas where PID = ") + SqlEntero(pid));
}

QString GetTipoDesc(qint16 pid)
{
    return leerTexto(QStringLiteral("Select Detalle from Tipos_quejas where PID = ") + SqlEntero(pid));
}

QString GetCausaDesc(qint16 pid)
{
    return leerTexto(QStringLiteral("Select Detalle from Causas_quejas where PID = ") + SqlEntero(pid));
}

RegEmpresa GetEmpresa(qint16 pid)
{
    return leerEmpresa(pid);
}

// This is the same look-up as GetEmpresa. Both yield PID -1 when no row matches.
RegEmpresa GetEmpresaDesc(qint16 pid)
{
    return leerEmpresa(pid);
}

RegAsignacion GetCategoriaCausa(qint16 pidCausa)
{
    RegAsignacion a;
    // LeerFila takes only the first pair row. A reason paired with several categories reports just
    // one of them, and the select fixes no order among them.
    const std::optional<qint16> categoria =
        LeerFila(QStringLiteral("Select Categoria from RelCatMov_Quejas where motivo = ") + SqlEntero(pidCausa),
                 [] { return Rs.Entero16(0); });
    if (!categoria) {
        // "-1" marks a reason in no pair. Detalle stays empty and no label read is made.
        a.Categoria = QStringLiteral("-1");
        return a;
    }
    a.Categoria = QString::number(*categoria);
    // Categories are rows of Motivos_quejas, so the category's label is read there. A category
    // missing from that table leaves Detalle empty.
    a.Detalle = leerTexto(QStringLiteral("Select detalle from Motivos_quejas where Pid = ") + SqlEntero(*categoria));
    return a;
}

bool AgregarCategoria(const QString& detalle)
{
    // InsertarConClaveNueva reads the highest pid and tries highest + 1, moving to the next key on
    // a duplicate. It returns -1 on failure or when the key would pass kMaximoClave16, hence the
    // != -1 test.
    return InsertarConClaveNueva(
               QStringLiteral("Select pid from Motivos_quejas order by pid desc LIMIT 1"),
               [&](qint32 k) {
                   return QStringLiteral("insert into Motivos_quejas(PID, Detalle) values ( ") + SqlEntero(k) +
                          QStringLiteral(", ") + SqlTexto(detalle) + QStringLiteral(")");
               },
               false, kMaximoClave16) != -1;
}

bool AgregarCausa(const QString& detalle)
{
    return InsertarConClaveNueva(
               QStringLiteral("Select pid from causas_quejas order by pid desc LIMIT 1"),
               [&](qint32 k) {
                   // Anulada is written as 0 here, so a reason added this way starts enabled.
                   return QStringLiteral("Insert into Causas_Quejas (Pid, Detalle, anulada) values (") + SqlEntero(k) +
                          QStringLiteral(", ") + SqlTexto(detalle) + QStringLiteral(", 0)");
               },
               false, kMaximoClave16) != -1;
}

qint16 InsertarCausa(const QString& detalle)
{
    // A failed insert returns -1, which stays -1 after the cast.
    return static_cast<qint16>(InsertarConClaveNueva(
        QStringLiteral("Select pid from Causas_quejas order by pid desc LIMIT 1"),
        [&](qint32 k) {
            return QStringLiteral("Insert into Causas_Quejas(PID, Detalle) values (") + SqlEntero(k) +
                   QStringLiteral(", ") + SqlTexto(detalle) + QStringLiteral(")");
        },
        false, kMaximoClave16));
}

qint16 GetOAgregarCausa(const QString& detalle)
{
    const std::optional<qint16> pid = LeerFila(QStringLiteral("Select pid from Causas_Quejas where Detalle = ") +
                                                   SqlTexto(detalle) + QStringLiteral(" LIMIT 1"),
                                               [] { return Rs.Entero16(0); });
    // An existing Pid is returned without writing. Otherwise the insert's key is returned, or -1
    // when it fails.
    return pid ? *pid : InsertarCausa(detalle);
}

bool ModificarCausa(qint16 pid, qint16 modo, const QString& texto)
{
    if (modo == 1)
        return EjecutarQuery(QStringLiteral("Update Causas_Quejas set Detalle = ") + SqlTexto(texto) +
                             QStringLiteral(" where PID = ") + SqlEntero(pid));
    if (modo == 2) {
        // Only the exact text "Si" disables. "si" or any other text sets anulada to 0.
        const int anulada = texto == QLatin1String("Si") ? 1 : 0;
        return EjecutarQuery(QStringLiteral("Update Causas_Quejas set anulada = ") + SqlEntero(anulada) +
                             QStringLiteral(" where pid = ") + SqlEntero(pid));
    }
    // Any other modo changes nothing and still reports success.
    return true;
}

void BorrarRelaciones(qint16 categoria)
{
    EjecutarQuery(sqlBorrarRelaciones(categoria), true);
}

void AgregarRelacion(qint16 categoria, qint16 motivo)
{
    EjecutarQuery(sqlRelacion(categoria, motivo));
}

bool GuardarRelaciones(qint16 categoria, const QVector<qint16>& causas)
{
    // The delete goes first, so the inserts rebuild the category from scratch. An empty causas
    // list just clears its pairs, and a failing statement rolls back the delete with the rest.
    QStringList sentencias{sqlBorrarRelaciones(categoria)};
    for (qint16 causa : causas)
        sentencias << sqlRelacion(categoria, causa);
    return EjecutarTransaccion(sentencias);
}
