/*
 * Reads and stores the vouchers of a complaint in Comprobantes_quejas. GetComprobantes turns the
 * rows into display lines and one list kind. AgregarComprobante adds a single voucher in a
 * transaction guarded by the complaint, while AgregarComprobantes stores import rows as one batch
 * over a run of consecutive keys. ModificarComprobante edits or deletes vouchers matched by
 * complaint, kind and text through the filtro clause.
 */
#include "Comprobantes.h"

#include "Conexion.h"
#include "Quejas.h"
#include "Sql.h"

namespace {

// The rows of one complaint that share a kind and a ticket text.
QString filtro(const QString& t1, qint16 tipo, qint32 nrQueja)
{
    return QStringLiteral(" where NrQueja=") + SqlEntero(nrQueja) + QStringLiteral(" and tipo = ") + SqlEntero(tipo) +
           QStringLiteral(" and  T1 = ") + SqlTexto(t1);
}

} // namespace

RegListaComprobantes GetComprobantes(qint32 nrQueja)
{
    RegListaComprobantes lista;
    // Key order keeps the list stable after an edit (the server moves an updated row).
    Lectura lectura(QStringLiteral("Select PID, T1, T2, T3, Tipo from Comprobantes_quejas where NrQueja = ") +
                    SqlEntero(nrQueja) + QStringLiteral(" order by PID"));
    if (!lectura.HayFila()) {
        lista.Tipo = 0;
        lista.Ultimo = -1;
        return lista;
    }
    // The first row's kind decides the whole list. When it is 3, every row is read as a parcel
    // invoice with Tipo 3, whatever its own Tipo column holds.
    const bool encomiendas = Rs.Entero16(4) == 3;
    bool hayEquipaje = false;
    while (!Rs.Eof()) {
        RegComprobante c;
        if (encomiendas) {
            // lista.T1 to T3 are overwritten on each row, so they end holding the last row's
            // parts.
            lista.T1 = Rs.Texto(1);
            lista.T2 = Rs.Texto(2);
            lista.T3 = Rs.Texto(3);
            c.Tipo = 3;
            // Example: T1 "A", T2 "12", T3 "345" show as "A 12-345". If any part is empty, only T1
            // is shown.
            c.Texto = lista.T1.isEmpty() || lista.T2.isEmpty() || lista.T3.isEmpty()
                          ? lista.T1
                          : lista.T1 + QLatin1Char(' ') + lista.T2 + QLatin1Char('-') + lista.T3;
        } else {
            c.Tipo = Rs.Entero16(4);
            c.Texto = Rs.Texto(1);
            if (c.Tipo == 2)
                hayEquipaje = true;
        }
        lista.Items.append(c);
        Rs.MoveNext();
    }
    lista.Ultimo = static_cast<qint16>(lista.Items.size() - 1);
    // A single luggage row makes the list kind 2. Parcel lists are 3 and were decided by the first
    // row.
    lista.Tipo = encomiendas ? 3 : hayEquipaje ? 2 : 1;
    return lista;
}

namespace {

QString sqlAgregarComprobante(qint32 clave, qint32 nrQueja, const QString& t1, const QString& t2, const QString& t3,
                              qint16 tipo)
{
    // The values follow the column list's order, so T1, T2, T3, Tipo and NrQueja must stay aligned
    // with it.
    return QStringLiteral("Insert Into Comprobantes_quejas (PID, T1, T2, T3, Tipo, NrQueja) Values ( ") +
           QStringList{SqlEntero(clave), SqlTexto(t1), SqlTexto(t2), SqlTexto(t3), SqlEntero(tipo), SqlEntero(nrQueja)}
               .join(QStringLiteral(", ")) +
           QStringLiteral(")");
}

const QString kUltimaClave = QStringLiteral("Select PID from Comprobantes_quejas order by pid desc LIMIT 1");

} // namespace

Escritura AgregarComprobante(qint32 nrQueja, const QString& t1, const QString& t2, const QString& t3, qint16 tipo)
{
    return EjecutarTransaccionConClaveNueva(
        kUltimaClave,
        [&](qint32 clave) {
            // Both statements run in one transaction. The guard's read runs right after the first,
            // and a refused complaint rolls back the insert and yields Rechazada.
            return QStringList{SqlTurnoDeQueja(nrQueja), sqlAgregarComprobante(clave, nrQueja, t1, t2, t3, tipo)};
        },
        GuardiaDeQueja(nrQueja));
}

QVector<ResultadoFila> AgregarComprobantes(const QVector<FilaComprobantes>& filas)
{
    QVector<FilaLote> lote;
    lote.reserve(filas.size());
    for (const FilaComprobantes& f : filas)
        lote.append({int(f.Items.size()), [f](qint32 primera) {
                         // The row's last key may be the top of the range: nothing counts past it.
                         QStringList sentencias;
                         for (int i = 0; i < f.Items.size(); ++i)
                             sentencias << sqlAgregarComprobante(primera + i, f.NrQueja, f.Items[i].Texto, QString(),
                                                                 QString(), f.Items[i].Tipo);
                         return sentencias;
                     }});
    return EjecutarFilas(lote, kUltimaClave);
}

bool ModificarComprobante(const QString& viejo, qint16 tipo, qint32 nrQueja, const QString& nuevo)
{
    // An empty new text removes every matching voucher, not only the first.
    if (nuevo.isEmpty())
        return EjecutarQuery(QStringLiteral("delete from Comprobantes_Quejas") + filtro(viejo, tipo, nrQueja));
    // pid is declared outside the block so that the Lectura is destroyed, closing Rs, before the
    // update runs. Any statement started with Rs still open fails with the object-open error.
    qint32 pid = 0;
    {
        // Only the first matching row changes, even when several share kind and text.
        Lectura primero(QStringLiteral("select pid from Comprobantes_quejas") + filtro(viejo, tipo, nrQueja) +
                        QStringLiteral(" order by pid LIMIT 1"));
        // A failed read reports failure without attempting the update.
        if (!primero.Ok())
            return false;
        // Another workstation deleted it meanwhile: nothing to change.
        if (!primero.HayFila())
            return true;
        pid = Rs.Entero32(0);
    }
    return EjecutarQuery(QStringLiteral("update comprobantes_quejas set T1 =  ") + SqlTexto(nuevo) +
                         QStringLiteral(" where pid = ") + SqlEntero(pid));
}
