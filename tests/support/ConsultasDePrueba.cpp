/*
 * Writes fixture rows and reads values back through the program's shared recordset Rs, and
 * captures the SQL run during an action. Writes go through Ejecutar, which asserts. Reads run
 * EjecutarQuery, requery Rs, read, then CerrarRs. SentenciasDurante takes one of two paths, chosen
 * by MotorBD::EsPostgres: on PostgreSQL it asks a second session, otherwise it hooks SQLite's
 * statement trace. DatosAlAzar builds a seeded random data set and sends it as one transaction.
 */
#include "ConsultasDePrueba.h"

#include "Conexion.h"
#include "Grilla.h"
#include "MotorBD.h"
#include "Sql.h"

#include <QDate>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <random>
#include <sqlite3.h>

void Ejecutar(const QString& sql)
{
    // A fatal gtest assertion in a void helper returns only from this helper; the failure is still
    // recorded, but the calling test keeps running.
    ASSERT_TRUE(EjecutarQuery(sql)) << sql.toStdString();
}

void Ejecutar(std::initializer_list<const char*> sentencias)
{
    // A failing statement ends only its own call to the overload above, so the statements after it
    // still run.
    for (const char* sql : sentencias)
        Ejecutar(QString::fromUtf8(sql));
}

QString LeerTexto(const QString& sql)
{
    EXPECT_TRUE(EjecutarQuery(sql)) << sql.toStdString();
    Rs.Requery();
    // The marker keeps a missing row apart from a row whose text is empty.
    const QString v = Rs.Eof() ? QStringLiteral("<sin fila>") : Rs.Texto(0);
    CerrarRs();
    return v;
}

qint32 LeerEntero(const QString& sql)
{
    EXPECT_TRUE(EjecutarQuery(sql)) << sql.toStdString();
    Rs.Requery();
    const qint32 n = Rs.Entero32(0);
    CerrarRs();
    return n;
}

QStringList LeerFilas(const QString& sql, int columnas, const QString& separador)
{
    EXPECT_TRUE(EjecutarQuery(sql)) << sql.toStdString();
    QStringList filas;
    for (Rs.Requery(); !Rs.Eof(); Rs.MoveNext()) {
        QStringList textos;
        for (int i = 0; i < columnas; ++i)
            textos << Rs.Texto(i);
        // With `columnas` 2 and separador "|", a row ("3", "Causa 3") becomes "3|Causa 3".
        filas << textos.join(separador);
    }
    CerrarRs();
    return filas;
}

QStringList SentenciasDurante(const std::function<void()>& accion)
{
    QStringList sentencias;
    if (MotorBD::EsPostgres()) {
        // The backend's process id is taken before the action so that a second session can look
        // this one up afterwards.
        const qint32 sesion = LeerEntero(QStringLiteral("SELECT pg_backend_pid()"));
        accion();
        const QString nombre = QStringLiteral("otra-sesion");
        {
            // A cloned connection is needed because asking from the same session would report that
            // very SELECT as its latest statement.
            QSqlDatabase otra = QSqlDatabase::cloneDatabase(MotorBD::Conexion(), nombre);
            const bool abierta = otra.open();
            QSqlQuery q(otra);
            EXPECT_TRUE(abierta &&
                        q.exec(QStringLiteral("SELECT query FROM pg_stat_activity WHERE pid = %1").arg(sesion)) &&
                        q.next())
                << otra.lastError().text().toStdString() << q.lastError().text().toStdString();
            // If the lookup failed, value(0) is an invalid QVariant and an empty string is
            // appended.
            sentencias << q.value(0).toString();
        }
        // Removal happens after the block so `otra` and `q` are already destroyed; Qt warns when a
        // connection still in use is removed.
        QSqlDatabase::removeDatabase(nombre);
        return sentencias;
    }
    const QVariant h = MotorBD::Conexion().driver()->handle();
    // The QSQLITE driver's handle is a QVariant holding sqlite3*; the type-name check yields null
    // for any other driver.
    sqlite3* const db = qstrcmp(h.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3* const*>(h.data()) : nullptr;
    EXPECT_NE(db, nullptr);
    if (!db) {
        // The action still runs without a handle, so its effects happen, but the list comes back
        // empty.
        accion();
        return sentencias;
    }
    // With SQLITE_TRACE_STMT the last callback argument is the statement's unexpanded SQL text.
    sqlite3_trace_v2(
        db, SQLITE_TRACE_STMT,
        [](unsigned, void* destino, void*, void* texto) {
            // The steps of a trigger come as comments.
            const char* sql = static_cast<const char*>(texto);
            if (qstrncmp(sql, "--", 2) != 0)
                static_cast<QStringList*>(destino)->append(QString::fromUtf8(sql));
            return 0;
        },
        &sentencias);
    accion();
    // The callback writes into the local `sentencias`, so tracing must be switched off before that
    // list goes out of scope.
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    return sentencias;
}

void FilaCatalogo(const char* tabla, qint16 pid, const QString& detalle)
{
    // The table name is spliced in as given; only Detalle is quoted through SqlTexto.
    Ejecutar(QStringLiteral("INSERT INTO %1 (PID, Detalle) VALUES (%2, %3)")
                 .arg(QLatin1String(tabla), SqlEntero(pid), SqlTexto(detalle)));
}

void FilaMotivo(qint16 pid, const QString& detalle)
{
    FilaCatalogo("Motivos_quejas", pid, detalle);
}

void FilaCausa(qint16 pid, const QString& detalle, int anulada)
{
    Ejecutar(QStringLiteral("INSERT INTO Causas_Quejas (Pid, Detalle, Anulada) VALUES (%1, %2, %3)")
                 .arg(SqlEntero(pid), SqlTexto(detalle), SqlEntero(anulada)));
}

void FilaPar(qint16 categoria, qint16 causa)
{
    // The reason number goes into the column named Motivo.
    Ejecutar(QStringLiteral("INSERT INTO RelCatMov_Quejas (Categoria, Motivo) VALUES (%1, %2)")
                 .arg(SqlEntero(categoria), SqlEntero(causa)));
}

void FilaQueja(qint32 pid, const QString& fecha, const QString& apellido, const QString& nombres, const QString& dni,
               const QString& nrLib, const QString& nroQueja)
{
    // The fixed values are: hour 10:15:00; motivo, causa, tipo_queja and Empresa 0; usuario 5;
    // detalle ''.
    Ejecutar(QStringLiteral("INSERT INTO Master_Quejas (pid, fecha_queja, hora_queja, Apellido, Nombres, DNI, NrLib, "
                            "NroQueja, motivo, causa, tipo_queja, Empresa, usuario, detalle) VALUES (") +
             SqlEntero(pid) + QStringLiteral(", ") + SqlFecha(fecha) + QStringLiteral(", '10:15:00', ") +
             SqlTexto(apellido) + QStringLiteral(", ") + SqlTexto(nombres) + QStringLiteral(", ") + SqlTexto(dni) +
             QStringLiteral(", ") + SqlTexto(nrLib) + QStringLiteral(", ") + SqlTexto(nroQueja) +
             QStringLiteral(", 0, 0, 0, 0, 5, '')"));
}

void QuejasVacias(std::initializer_list<qint32> pids)
{
    for (qint32 pid : pids)
        FilaQueja(pid, QStringLiteral("01/01/2024"), QString(), QString(), QString());
}

void FilaResolucion(qint32 pid, qint32 idQueja, int cerrada, int anulado)
{
    Ejecutar(QStringLiteral("INSERT INTO Resolucion_quejas (PID, IDQueja, Cerrada, Anulado) VALUES (%1, %2, %3, %4)")
                 .arg(pid)
                 .arg(idQueja)
                 .arg(cerrada)
                 .arg(anulado));
}

QStringList ColumnaDeGrilla(const Grilla& g, int col)
{
    QStringList r;
    // Row 0 is the header, so a grid with only its header gives an empty list.
    for (int f = 1; f < g.Rows(); ++f)
        r << g.TextMatrix(f, col);
    return r;
}

void DatosAlAzar(unsigned semilla, int quejas)
{
    // The same seed gives the same draws, and so the same rows, under the same standard library.
    std::mt19937 azar(semilla);
    const auto entre = [&](int desde, int hasta) { return std::uniform_int_distribution<int>(desde, hasta)(azar); };
    const auto uno = [&](std::initializer_list<const char*> valores) {
        // Repeated entries weight the draw: "4" appears twice in the eight category values, so it
        // is drawn 2 times in 8.
        return QString::fromLatin1(valores.begin()[entre(0, int(valores.size()) - 1)]);
    };
    const auto dia = [&] {
        // Adding 0 to 90 days to 1 January 2024 spans 1 January to 31 March, since 2024 has 29
        // February. Dates are written without leading zeros.
        return SqlFecha(QDate(2024, 1, 1).addDays(entre(0, 90)).toString(QStringLiteral("d/M/yyyy")));
    };

    // One transaction: a commit per row would make the local file slow to fill.
    QStringList sql;
    for (int c = 1; c <= 4; ++c)
        sql << QStringLiteral("INSERT INTO Motivos_quejas (PID, Detalle) VALUES (%1, 'Categoría %1')").arg(c);
    for (int r = 1; r <= 12; ++r)
        sql << QStringLiteral("INSERT INTO Causas_Quejas (Pid, Detalle, Anulada) VALUES (%1, 'Causa %1', %2)")
                   .arg(r)
                   .arg(r == 5 || r == 9 ? 1 : 0);
    const auto par = [&](int categoria, int causa) {
        sql << QStringLiteral("INSERT INTO RelCatMov_Quejas (Categoria, Motivo) VALUES (%1, %2)")
                   .arg(categoria)
                   .arg(causa);
    };
    // Each reason gets 0 to 2 pairs with random categories, so the same pair can be inserted
    // twice.
    for (int r = 1; r <= 12; ++r)
        for (int pares = entre(0, 2); pares > 0; --pares)
            par(entre(1, 4), r);
    // Reason 77 and category 9 are outside the catalogues created above.
    par(2, 77);
    par(9, 3);
    sql << QStringLiteral("INSERT INTO Empresas_quejas (PID, Detalle, Cuit) VALUES (1, 'Ruta Sur', '30-1'), (2, NULL, "
                          "NULL), (3, 'Andesmar', '30-3')")
        << QStringLiteral("INSERT INTO Usuarios_Quejas (Pid, usuario, nombres, Apellido, nivel) VALUES (1, 'ana', "
                          "'Ana', 'Díaz', 1), (2, 'leo', 'Leo', NULL, 1), (3, 'eva', NULL, 'Sosa', 2)");

    for (int pid = 1; pid <= quejas; ++pid) {
        sql << (QStringLiteral("INSERT INTO Master_Quejas (pid, fecha_queja, hora_queja, Apellido, Nombres, motivo, "
                               "causa, Empresa, usuario) VALUES (%1, %2, '10:00:00', 'Apellido %1', 'Ana', %3, %4, "
                               "%5, %6)")
                    .arg(pid)
                    .arg(entre(0, 9) == 0 ? QStringLiteral("NULL") : dia())
                    .arg(uno({"NULL", "0", "1", "2", "3", "4", "4", "7"}),
                         uno({"NULL", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "99"}),
                         uno({"NULL", "1", "2", "3", "3", "9"}), uno({"NULL", "1", "2", "3", "3", "8"})));
        // Five values out of six (1 to 5) add a place row.
        if (entre(0, 5) > 0) {
            QString fecha;
            // Values 0 to 5 (six in nine) give an ordinary date. Value 6 gives 1 or 29 February, 7
            // the 1900 marker, and 8 Null.
            switch (entre(0, 8)) {
            case 6: fecha = SqlFecha(entre(0, 1) ? QStringLiteral("01/02/2024") : QStringLiteral("29/02/2024")); break;
            case 7: fecha = SqlFecha(QStringLiteral("01/01/1900")); break;
            case 8: fecha = QStringLiteral("NULL"); break;
            default: fecha = dia();
            }
            sql << (QStringLiteral("INSERT INTO Lugar_Quejas (NroQueja, Fecha, Hora_Serv, Desde, Hasta, Unidad, "
                                   "Det_legajos) VALUES (%1, %2, %3, %4, 'Rosario', %5, %6)")
                        .arg(pid)
                        .arg(fecha, uno({"'22:15'", "NULL"}), uno({"'Córdoba'", "NULL"}), uno({"'3012'", "NULL"}),
                             uno({"'Chofer O''Neill'", "NULL"})));
        }
        // Two values out of three add a resolution. Its PID is pid * 10, so each complaint's
        // resolution has its own key.
        if (entre(0, 2) > 0)
            sql << (QStringLiteral("INSERT INTO Resolucion_quejas (PID, IDQueja, Cerrada, Anulado) VALUES (%1, %2, "
                                   "%3, %4)")
                        .arg(pid * 10)
                        .arg(pid)
                        .arg(uno({"0", "1", "1", "2", "NULL"}), uno({"0", "0", "1", "NULL"})));
    }
    // The complaint number quejas + 100 is never inserted, so this place row has no complaint.
    sql << (QStringLiteral("INSERT INTO Lugar_Quejas (NroQueja, Fecha) VALUES (%1, %2)")
                .arg(quejas + 100)
                .arg(SqlFecha(QStringLiteral("10/02/2024"))));
    // PIDs 1 and 2 are not multiples of 10, so they never clash with the pid * 10 keys above.
    sql << QStringLiteral("INSERT INTO Resolucion_quejas (PID, IDQueja, Cerrada, Anulado) VALUES (1, NULL, 0, 0), "
                          "(2, NULL, 1, 0)");
    // Everything goes in one transaction; if it fails, the assertion fails the test.
    ASSERT_TRUE(EjecutarTransaccion(sql));
}
