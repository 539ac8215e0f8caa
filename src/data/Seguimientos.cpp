/*
 * Reads and writes the follow-up notes of complaints in Seguimiento_quejas. GetSeguimientos lists
 * one complaint's notes, newest key first, together with the claimant's name from Master_Quejas.
 * AgregarSeguimiento first checks that the complaint's row exists, then takes a key from that
 * complaint's own highest pid and inserts directly. The import paths go through
 * EjecutarPorRegistro, with keys drawn from the whole table's highest pid.
 */
#include "Seguimientos.h"

#include "Conexion.h"
#include "Quejas.h"
#include "Sql.h"
#include "Textos.h"

RegSeguimiento SeguimientoVacio()
{
    return RegSeguimiento();
}

RegListaSeguimientos GetSeguimientos(qint32 numero)
{
    RegListaSeguimientos lista;
    // Column 0 (Pid) is selected only to order the rows; RegSeguimiento has no field for it.
    lista.Items =
        LeerFilas(QStringLiteral("select Pid, Detalle, Usuario, fecha from Seguimiento_quejas where Queja =") +
                      SqlEntero(numero) + QStringLiteral(" order by PID desc"),
                  [] {
                      RegSeguimiento s;
                      s.Detalle = Rs.Texto(1);
                      s.Usuario = Rs.Entero16(2);
                      s.Fecha = Rs.Fecha(3);
                      return s;
                  });
    // Index of the last item: 3 notes give 2, and no notes give -1, the struct's default.
    lista.Ultimo = static_cast<qint16>(lista.Items.size() - 1);

    // A number without a complaint keeps an empty claimant instead of a lone ", ".
    lista.Reclamante =
        LeerFila(QStringLiteral("Select Apellido, Nombres from Master_Quejas where PID = ") + SqlEntero(numero), [] {
            // The claimant's name, as "Apellido, Nombres".
            return Rs.Texto(0) + QStringLiteral(", ") + Rs.Texto(1);
        }).value_or(QString());
    lista.Queja = numero;
    return lista;
}

Escritura AgregarSeguimiento(qint32 numero, const QString& fecha, const QString& texto, qint16 usuario)
{
    {
        // A complaint's row is never deleted: one found here is there when the insert runs.
        Lectura queja(SqlQuejaExiste(numero));
        // The existence check is a read of its own: a read that failed gives NoGuardada, and a
        // missing complaint row gives Rechazada.
        if (!queja.Ok())
            return Escritura::NoGuardada;
        if (!queja.HayFila())
            return Escritura::Rechazada;
    }
    // Outside the query runner: a failure is neither counted nor logged, so the caller is told.
    return ConClaveNueva(
               QStringLiteral("Select pid from seguimiento_quejas where queja= ") + SqlEntero(numero) +
                   QStringLiteral(" order by pid desc LIMIT 1"),
               [&](qint32 clave) {
                   // The key comes from this complaint's highest pid only, so numbers repeat
                   // across complaints. A result of -1 from ConClaveNueva is reported as
                   // NoGuardada.
                   return EjecutarDirecto(
                       QStringLiteral("insert into Seguimiento_Quejas(Pid, Queja, Detalle, Usuario, Fecha) values (") +
                       QStringList{SqlEntero(clave), SqlEntero(numero), SqlTexto(EscaparComillas(texto)),
                                   SqlEntero(usuario), SqlFecha(fecha)}
                           .join(QStringLiteral(", ")) +
                       QStringLiteral(")"));
               }) != -1
               ? Escritura::Guardada
               : Escritura::NoGuardada;
}

void InsertarSeguimiento(const RegSeguimiento& seguimiento)
{
    // Imported follow-ups are numbered across the whole table; a failure is only logged.
    InsertarSeguimientos({seguimiento});
}

QVector<ResultadoFila> InsertarSeguimientos(const QVector<RegSeguimiento>& seguimientos)
{
    // Unlike AgregarSeguimiento, the key here comes from the highest pid of the whole table, and
    // ApYNom is stored as well.
    return EjecutarPorRegistro(
        seguimientos,
        [](const RegSeguimiento& s, qint32 clave) {
            return QStringLiteral(
                       "Insert Into Seguimiento_quejas(PID, ApYNom, Queja, Detalle, Usuario, Fecha) values(") +
                   QStringList{SqlEntero(clave),     SqlTexto(s.ApYNom),
                               SqlEntero(s.Queja),   SqlTexto(EscaparComillas(s.Detalle)),
                               SqlEntero(s.Usuario), SqlFecha(s.Fecha)}
                       .join(QStringLiteral(", ")) +
                   QStringLiteral(")");
        },
        1, QStringLiteral("Select pid from Seguimiento_quejas order by pid desc LIMIT 1"));
}
