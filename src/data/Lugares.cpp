/*
 * Reads and writes the place row of a complaint in Lugar_Quejas, and looks up agencies and
 * coaches. GetLugar fills a RegLugar from one row, while GuardarLugar replaces that row by a
 * delete and an insert, run after taking the complaint's turn and under a guard. Before the
 * replace, GuardarLugar reads back Det_legajos and Sector so that they survive it. InsertarLugares
 * turns each imported place into its own batch entry, optionally preceded by setting the
 * complaint's company. Lookups mark a missing record with a sentinel field, and field values are
 * read from Rs while a Lectura is in scope.
 */
#include "Lugares.h"

#include "Conexion.h"
#include "Quejas.h"
#include "Sql.h"

#include <QStringList>
#include <cmath>

namespace {

// A column that may hold Null, written back as it was read.
QString textoONulo(int campo)
{
    // A Null goes back as the literal NULL, so the reinsert stores Null again rather than a quoted
    // text.
    return Rs.EsNulo(campo) ? QStringLiteral("NULL") : SqlTexto(Rs.Texto(campo));
}

// A code that reads as a number looks up its whole part, rounded down: "00045" is agency 45.
void normalizarCodigo(QString& codigo)
{
    // Text that is not a number is looked up exactly as typed; "A12" stays "A12".
    bool ok = false;
    const double v = codigo.toDouble(&ok);
    // A code that parses as infinity or not-a-number is also left as typed, since floor and the
    // fixed format would not yield a whole number for it.
    if (!ok || !std::isfinite(v))
        return;
    // Adding 0.0 turns -0 into 0, so "-0.5" reads "-1" and "-0" reads "0".
    codigo = QString::number(std::floor(v) + 0.0, 'f', 0);
}

} // namespace

RegLugar LugarVacio()
{
    return RegLugar();
}

RegLugar GetLugar(qint32 nroQueja)
{
    // The row's fields start from their defaults, so a missing row still returns a complete value.
    RegLugar l = LugarVacio();
    Lectura lectura(QStringLiteral("Select Lugar, Det_Lugar, Fecha, Hora, Dato3, Dato4, Dato5, Dato6, Dato7, Dato8, "
                                   "Dato9, Tipo_Comprob, Comprobante, Legajos, Desde, Hasta, Hora_Serv, Unidad from "
                                   "Lugar_Quejas where NroQueja = ") +
                    SqlEntero(nroQueja));
    if (!lectura.HayFila()) {
        // No row for this complaint: callers tell it apart by Tipo_Comprob = -5, and every other
        // field keeps its default.
        l.Tipo_Comprob = -5;
        return l;
    }
    // Each column index follows the position in the select list above; adding a column there
    // shifts every later index.
    l.Lugar = Rs.Entero16(0);
    l.Det_Lugar = Rs.Texto(1);
    l.Fecha = Rs.Fecha(2);
    l.Hora = Rs.Texto(3);
    l.Dato3 = Rs.Texto(4);
    l.Dato4 = Rs.Texto(5);
    l.Dato5 = Rs.Texto(6);
    l.Dato6 = Rs.Texto(7);
    l.Dato7 = Rs.Texto(8);
    l.Dato8 = Rs.Texto(9);
    l.Dato9 = Rs.Texto(10);
    l.Tipo_Comprob = Rs.Entero16(11);
    l.Comprobante = Rs.Texto(12);
    l.Legajos = Rs.Texto(13);
    l.Desde = Rs.Texto(14);
    l.Hasta = Rs.Texto(15);
    l.Hora_Serv = Rs.Texto(16);
    l.Unidad = Rs.Texto(17);
    return l;
}

bool GuardarLugar(const RegLugar& lugar, qint32 nroQueja)
{
    // Only Escritura::Guardada counts as success; every other outcome reads as false.
    return GuardarLugar(lugar, nroQueja, false) == Escritura::Guardada;
}

Escritura GuardarLugar(const RegLugar& lugar, qint32 nroQueja, bool soloElPrimero)
{
    // The window does not show the import-only columns; a save must not wipe them.
    QString detLegajos = QStringLiteral("NULL");
    QString sector = QStringLiteral("NULL");
    {
        Lectura lectura(QStringLiteral("Select Det_legajos, Sector from Lugar_Quejas where NroQueja = ") +
                        SqlEntero(nroQueja));
        // A failed read stops the save before any write, so it never goes on with NULL standing in
        // for columns it could not read.
        if (!lectura.Ok())
            return Escritura::NoGuardada;
        if (lectura.HayFila()) {
            // With no existing row, both columns stay NULL in the new insert.
            detLegajos = textoONulo(0);
            sector = textoONulo(1);
        }
    }

    // The order must match the column list of the insert below, one value per column.
    const QStringList valores{SqlEntero(nroQueja),
                              SqlTexto(QString::number(lugar.Lugar)),
                              SqlTexto(lugar.Det_Lugar),
                              SqlFecha(lugar.Fecha),
                              SqlTexto(lugar.Hora),
                              SqlTexto(lugar.Dato3),
                              SqlTexto(lugar.Dato4),
                              SqlTexto(lugar.Dato5),
                              SqlTexto(lugar.Dato6),
                              SqlTexto(lugar.Dato7),
                              SqlTexto(lugar.Dato8),
                              SqlTexto(lugar.Dato9),
                              SqlEntero(lugar.Tipo_Comprob),
                              SqlTexto(lugar.Comprobante),
                              SqlTexto(lugar.Legajos),
                              SqlTexto(lugar.Desde),
                              SqlTexto(lugar.Hasta),
                              SqlTexto(lugar.Hora_Serv),
                              SqlTexto(lugar.Unidad),
                              detLegajos,
                              sector};
    // Two workstations saving the same complaint at once take turns; the later one replaces the
    // other's row.
    const QStringList sentencias{
        SqlTurnoDeQueja(nroQueja), QStringLiteral("Delete from Lugar_Quejas where NroQueja = ") + SqlEntero(nroQueja),
        QStringLiteral("Insert into Lugar_Quejas (NroQueja, Lugar, Det_Lugar, Fecha, Hora, Dato3, Dato4, Dato5, "
                       "Dato6, Dato7, Dato8, Dato9, Tipo_Comprob, Comprobante, Legajos, Desde, Hasta, Hora_Serv, "
                       "Unidad, Det_legajos, Sector) values (") +
            valores.join(QStringLiteral(", ")) + QLatin1Char(')')};
    // Without soloElPrimero, the only condition is that the complaint exists.
    if (!soloElPrimero)
        return EjecutarReemplazo(sentencias, GuardiaDeQueja(nroQueja));
    // Read over the complaint's row: a missing complaint gives no row, one without a place a Null.
    return EjecutarReemplazo(
        sentencias, Guardia{QStringLiteral("Select l.NroQueja from Master_Quejas q left join Lugar_Quejas l on "
                                           "l.NroQueja = q.pid where q.pid = ") +
                                SqlEntero(nroQueja),
                            [] { return !Rs.Eof() && Rs.EsNulo(0); }});
}

void InsertarLugar(const RegLugar& lugar)
{
    // A failure is only logged and the import goes on.
    InsertarLugares({lugar}, {0});
}

QVector<ResultadoFila> InsertarLugares(const QVector<RegLugar>& lugares, const QVector<qint16>& empresas)
{
    QVector<FilaLote> filas;
    filas.reserve(lugares.size());
    for (int i = 0; i < lugares.size(); ++i) {
        const RegLugar& l = lugares[i];
        QStringList sentencias;
        // value(i) gives 0 past the end of empresas, so a shorter list, or an entry of 0 or less,
        // leaves the company unchanged.
        if (empresas.value(i) > 0)
            sentencias << SqlSetEmpresa(l.NroQueja, empresas[i]);
        // One insert with every column: the row lands whole or not at all. Tipo_Comprob and
        // Comprobante stay unset in an imported row.
        const QStringList valores{SqlEntero(l.NroQueja),   SqlTexto(QString::number(l.Lugar)),
                                  SqlTexto(l.Det_Lugar),   SqlTexto(l.Legajos),
                                  SqlTexto(l.Det_legajos), SqlTexto(l.Desde),
                                  SqlTexto(l.Hasta),       SqlTexto(l.Hora_Serv),
                                  SqlTexto(l.Sector),      SqlTexto(l.Unidad),
                                  SqlTexto(l.Dato3),       SqlTexto(l.Dato4),
                                  SqlTexto(l.Dato5),       SqlTexto(l.Dato6),
                                  SqlTexto(l.Dato7),       SqlTexto(l.Dato8),
                                  SqlTexto(l.Dato9),       SqlFecha(l.Fecha),
                                  SqlTexto(l.Hora)};
        sentencias << QStringLiteral("Insert Into Lugar_Quejas (NroQueja, Lugar, Det_Lugar, Legajos, Det_legajos, "
                                     "Desde, Hasta, Hora_Serv, Sector, Unidad, Dato3, Dato4, Dato5, Dato6, Dato7, "
                                     "Dato8, Dato9, Fecha, Hora) values (") +
                          valores.join(QStringLiteral(", ")) + QLatin1Char(')');
        // The key argument is ignored: each entry carries the statements fixed when it was built.
        filas.append({0, [sentencias](qint32) { return sentencias; }});
    }
    return EjecutarFilas(filas);
}

QSet<qint32> LugaresExistentes(const QVector<qint32>& nrosQueja)
{
    // Returns those numbers that already have a place row.
    return ClavesExistentes(QStringLiteral("Lugar_Quejas"), QStringLiteral("NroQueja"), nrosQueja);
}

qint32 ExisteLugar(qint32 nroQueja)
{
    // Returns the number itself when a row exists and 0 otherwise; LIMIT 1 stops at the first
    // match.
    return Lectura(QStringLiteral("Select NroQueja from Lugar_Quejas where NroQueja = ") + SqlEntero(nroQueja) +
                   QStringLiteral(" LIMIT 1"))
                   .HayFila()
               ? nroQueja
               : 0;
}

// The code is passed by reference, so the caller also sees the normalized form.
RegAgencia GetAgencia(QString& codigo)
{
    normalizarCodigo(codigo);
    RegAgencia a;
    // When several agencies share the code, the one with the lowest Pid is taken.
    Lectura lectura(
        QStringLiteral("Select Pid, Codplu, CodEnco, Descripcion, GrupoInt, Telefono1, Correo, Domicilio, "
                       "piso_depto, numeral, localidad, Provincia, pais from MasterAgencias where CodPlu = ") +
        SqlTexto(codigo) + QStringLiteral(" order by Pid asc"));
    if (!lectura.HayFila()) {
        // A missing agency is marked by Codplu = "-1"; all other fields keep their defaults.
        a.Codplu = QStringLiteral("-1");
        return a;
    }
    a.Pid = Rs.Entero16(0);
    a.Codplu = Rs.Texto(1);
    a.CodEnco = Rs.Texto(2);
    a.Descripcion = Rs.Texto(3);
    a.GrupoInt = Rs.Entero16(4);
    a.Telefono1 = Rs.Texto(5);
    a.Correo = Rs.Texto(6);
    a.Domicilio = Rs.Texto(7);
    a.piso_depto = Rs.Texto(8);
    a.numeral = Rs.Texto(9);
    a.localidad = Rs.Texto(10);
    a.Provincia = Rs.Texto(11);
    a.pais = Rs.Texto(12);
    return a;
}

RegCoche GetCoche(const QString& interno)
{
    RegCoche c;
    // The typed text would otherwise enter the statement as it stands; a box that does not
    // hold a whole number simply finds no coach instead of ending the program.
    bool ok = false;
    // Surrounding blanks are allowed: " 12 " reads 12, while "12a" or an empty box fails.
    const qint64 numero = interno.trimmed().toLongLong(&ok);
    if (!ok) {
        c.Interno = -1;
        return c;
    }
    {
        // The inner scope ends this read before GetEmpresa runs its own.
        Lectura lectura(QStringLiteral("Select Pid, Empresa, Asientos, Dominio from Coches_quejas where interno = ") +
                        SqlEntero(numero));
        if (!lectura.HayFila()) {
            c.Interno = -1;
            return c;
        }
        // Interno is set only once the row is found, so -1 stays the single marker of a missing
        // coach.
        c.Interno = static_cast<qint32>(numero);
        c.Empresa.PID = Rs.Entero16(1);
        c.Asientos = Rs.Entero16(2);
        c.Dominio = Rs.Texto(3);
    }
    // The company's name and Cuit come from a second lookup that GetCocheBasico does not make.
    const RegEmpresa e = GetEmpresa(c.Empresa.PID);
    c.Empresa.Detalle = e.Detalle;
    c.Empresa.Cuit = e.Cuit;
    return c;
}

RegCoche GetCocheBasico(qint32 interno)
{
    RegCoche c;
    // Only the company's PID is filled here; the columns come in a different order from GetCoche's
    // select.
    Lectura lectura(QStringLiteral("Select Empresa, Dominio, Asientos from Coches_quejas where Interno = ") +
                    SqlEntero(interno));
    if (!lectura.HayFila()) {
        c.Interno = -1;
        return c;
    }
    c.Interno = interno;
    c.Empresa.PID = Rs.Entero16(0);
    c.Dominio = Rs.Texto(1);
    c.Asientos = Rs.Entero16(2);
    return c;
}
