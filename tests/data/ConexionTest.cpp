/*
 * Tests the statement runner and connection handling: EjecutarQuery with its shared result set Rs
 * and failure count ErroresQuery, the error-log blocks it writes, the fatal paths that end the
 * program through a test seam, new keys and their limits, reopening a lost server session, the
 * retry prompt when a connection cannot open, and the import batch writer EjecutarFilas. Fixtures
 * derived from BaseDePrueba run on each database engine; Conexion builds only an EntornoDePrueba
 * and sets ConfigActual itself. Dialog answers are queued beforehand, and shown boxes and program
 * endings are recorded for the assertions.
 */
#include "Conexion.h"
#include "Aplicacion.h"
#include "BaseDePrueba.h"
#include "Catalogos.h"
#include "Comprobantes.h"
#include "Config.h"
#include "ConsultasDePrueba.h"
#include "ErrLog.h"
#include "Quejas.h"
#include "Relevo.h"
#include "RelojDePrueba.h"
#include "Resoluciones.h"
#include "Sql.h"
#include "Textos.h"
#include "Usuarios.h"

#include <QDir>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

namespace {

// Splits the log into lines and drops the empty piece after a final newline; an empty log thus
// gives no lines.
QStringList lineasLog(const EntornoDePrueba& e)
{
    QStringList l = e.errLog().split(QLatin1Char('\n'));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

// The text after "DD/MM/YYYY - hh:mm:ss".
QString trasHora(const QString& linea)
{
    // Skips the 21-character stamp: 10 for the date, 3 for " - ", 8 for the time.
    return linea.mid(21);
}

} // namespace

class QueryRunner : public BaseDePrueba
{
};

TEST_P(QueryRunner, CreatesTheTablesAndTheGeneralCategory)
{
    ASSERT_TRUE(EjecutarQuery(QStringLiteral("SELECT PID, Detalle FROM Motivos_quejas")));
    Rs.Requery();
    ASSERT_FALSE(Rs.Eof());
    // Category 0 is the seeded general one.
    EXPECT_EQ(Rs.Entero16(0), 0);
    EXPECT_EQ(Rs.Texto(1), QStringLiteral("Reclamo general"));
    CerrarRs();
    // A second connection finds the tables in place and does not seed twice.
    Reconectar();
    ASSERT_TRUE(EjecutarQuery(QStringLiteral("SELECT COUNT(*) FROM Motivos_quejas")));
    EXPECT_EQ(Rs.Entero32(0), 1);
    CerrarRs();
}

TEST_P(QueryRunner, AStatementWithoutRowsLeavesTheResultSetClosed)
{
    ASSERT_TRUE(EjecutarQuery(QStringLiteral("INSERT INTO Tipos_Quejas (PID, Detalle) VALUES (1, 'Mail')")));
    EXPECT_FALSE(Rs.Abierto());
    // Closing an already closed result set, twice, must count no failure.
    CerrarRs();
    CerrarRs();
    EXPECT_EQ(ErroresQuery, 0);
}

TEST_P(QueryRunner, AStatementWhileTheResultSetIsOpenFailsLikeAnyOther)
{
    ASSERT_TRUE(EjecutarQuery(QStringLiteral("SELECT PID FROM Motivos_quejas")));
    // Fails because Rs is still open from the first statement; the statement is logged all the
    // same.
    EXPECT_FALSE(EjecutarQuery(QStringLiteral("SELECT PID FROM Tipos_Quejas"), true));
    EXPECT_EQ(ErroresQuery, 0) << "a silent failure resets the count";
    EXPECT_FALSE(Rs.Abierto()) << "the failure path closes the result set";
    EXPECT_TRUE(entorno->errLog().contains(QStringLiteral(" - Secuencia: SELECT PID FROM Tipos_Quejas")));
}

TEST_P(QueryRunner, ANonSilentFailureLogsTheStatementThenEndsTheProgram)
{
    // A logged-in user so the user lines of the block can be checked; level 2 prints as "Usuario
    // Avanzado".
    UsuarioActual.Pid = 7;
    UsuarioActual.Apellido = QStringLiteral("Pérez");
    UsuarioActual.Nombres = QStringLiteral("Ana");
    UsuarioActual.Nivel = 2;
    EXPECT_FALSE(EjecutarQuery(QStringLiteral("SELEC nada")));
    EXPECT_EQ(entorno->terminaciones, 1);
    ASSERT_EQ(entorno->dialogos->mostrados.size(), 1);
    const CuadroMostrado& c = entorno->dialogos->mostrados[0];
    EXPECT_EQ(c.texto, QStringLiteral("Ha ocurrido un error en la consulta. Verifique el log"));
    EXPECT_EQ(c.titulo, QStringLiteral("Error en la consulta"));
    EXPECT_EQ(c.icono, Icono::Informacion);

    // A block is six lines: number, description, statement, user, level and the dashed separator.
    const QStringList l = lineasLog(*entorno);
    ASSERT_EQ(l.size(), 6);
    EXPECT_TRUE(trasHora(l[0]).startsWith(QStringLiteral(" - Error Nro: ")));
    EXPECT_TRUE(trasHora(l[1]).startsWith(QStringLiteral(" - Descripcion: ")));
    EXPECT_EQ(trasHora(l[2]), QStringLiteral(" - Secuencia: SELEC nada"));
    EXPECT_EQ(trasHora(l[3]), QStringLiteral(" - Usuario: 7 - Pérez, Ana"));
    EXPECT_EQ(trasHora(l[4]), QStringLiteral(" - Nivel de Usuario: 2 - Usuario Avanzado"));
    EXPECT_EQ(trasHora(l[5]), QStringLiteral(" - - - - - - - - - - - - - - - -"));
    // The first 13 characters are today's date and " - ".
    EXPECT_EQ(l[0].left(13), FechaHoy() + QStringLiteral(" - "));
}

TEST_P(QueryRunner, TheEndAfterAFatalFailureIsAFailureForWhateverStartedTheProgram)
{
    // Without the test seam the program really ends; its exit status must say it failed.
    Aplicacion::EstablecerTerminar(nullptr);
    // The threadsafe style runs the death test in a freshly started copy of the test binary
    // instead of a plain fork of a process that has threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(EjecutarQuery(QStringLiteral("SELEC nada")), ::testing::ExitedWithCode(1), "");
}

TEST_P(QueryRunner, BeforeAnyLoginTheUserLinesShowZeroAndInhabilitado)
{
    // A silent failure still writes the block; with no user set, id 0 and empty names give " - ,
    // ".
    EjecutarQuery(QStringLiteral("SELEC nada"), true);
    const QStringList l = lineasLog(*entorno);
    ASSERT_EQ(l.size(), 6);
    EXPECT_EQ(trasHora(l[3]), QStringLiteral(" - Usuario: 0 - , "));
    EXPECT_EQ(trasHora(l[4]), QStringLiteral(" - Nivel de Usuario: 0 - Inhabilitado"));
}

TEST_P(QueryRunner, TheThirdCountedFailureEndsTheProgramBeforeItsBlockIsWritten)
{
    // Two counted failures already; the third ends the program before its block is written, so the
    // log stays empty and only the connection box shows.
    ErroresQuery = 2;
    EXPECT_FALSE(EjecutarQuery(QStringLiteral("SELEC nada"), true));
    EXPECT_EQ(entorno->terminaciones, 1);
    EXPECT_TRUE(entorno->errLog().isEmpty());
    ASSERT_EQ(entorno->dialogos->mostrados.size(), 1);
    EXPECT_EQ(entorno->dialogos->mostrados[0].texto,
              QStringLiteral("Se ha perdido la conexión con el servidor al menos 3 veces. Se cerrará el programa"));
    EXPECT_EQ(entorno->dialogos->mostrados[0].titulo, QStringLiteral("Error en la conexión"));
}

TEST_P(QueryRunner, ASilentFailureAfterTwoCountedFailuresResetsTheCount)
{
    // With one counted failure, a silent failure sets ErroresQuery back to 0 instead of adding to
    // it.
    ErroresQuery = 1;
    EXPECT_FALSE(EjecutarQuery(QStringLiteral("SELEC nada"), true));
    EXPECT_EQ(ErroresQuery, 0);
    EXPECT_EQ(entorno->terminaciones, 0);
}

TEST_P(QueryRunner, HostileTextsAreStoredAndReadBackUnchanged)
{
    // Quotes, a statement-breaking text, backslashes, accents, characters outside the basic plane,
    // a 10000-character text and LIKE wildcards; SqlTexto must render each as a literal that reads
    // back equal.
    const QStringList textos = {
        QStringLiteral("O'Brien"),
        QStringLiteral("'); DROP TABLE Master_Quejas; --"),
        QStringLiteral("C:\\temp\\nuevo \\' \\\\"),
        QStringLiteral("Ñandú, García, über, ç"),
        QStringLiteral("emoji 🚌🎫"),
        QString(10000, QLatin1Char('x')),
        QStringLiteral("''''"),
        QStringLiteral("%_ comodines"),
    };
    int pid = 1;
    for (const QString& t : textos) {
        ASSERT_TRUE(EjecutarQuery(QStringLiteral("INSERT INTO Tipos_Quejas (PID, Detalle) VALUES (%1, %2)")
                                      .arg(SqlEntero(pid), SqlTexto(t))));
        ASSERT_TRUE(EjecutarQuery(QStringLiteral("SELECT Detalle FROM Tipos_Quejas WHERE PID = ") + SqlEntero(pid)));
        EXPECT_EQ(Rs.Texto(0), t);
        CerrarRs();
        ++pid;
    }
    // Master_Quejas still exists and is empty, so the DROP text was stored as data, not run.
    ASSERT_TRUE(EjecutarQuery(QStringLiteral("SELECT COUNT(*) FROM Master_Quejas")));
    EXPECT_EQ(Rs.Entero32(0), 0);
    CerrarRs();
    EXPECT_EQ(ErroresQuery, 0);
}

TEST_P(QueryRunner, ATextWithANulCharacterIsRefusedWithAClearError)
{
    // Literals never carry one (SqlTexto cleans texts); a statement built otherwise still must not run.
    const QString t = QStringLiteral("'antes") + QChar(0) + QStringLiteral("después'");
    // The NUL goes into the statement without SqlTexto; the runner must refuse it and log
    // "carácter nulo".
    EXPECT_FALSE(EjecutarQuery(QStringLiteral("INSERT INTO Tipos_Quejas (PID, Detalle) VALUES (1, %1)").arg(t), true));
    EXPECT_TRUE(entorno->errLog().contains(QStringLiteral("carácter nulo")));
    // Nothing was inserted.
    ASSERT_TRUE(EjecutarQuery(QStringLiteral("SELECT COUNT(*) FROM Tipos_Quejas")));
    EXPECT_EQ(Rs.Entero32(0), 0);
    CerrarRs();
}

TEST_P(QueryRunner, ContainsSearchesIgnoreCaseAndAccents)
{
    ASSERT_TRUE(EjecutarQuery(QStringLiteral("INSERT INTO Tipos_Quejas (PID, Detalle) VALUES (1, 'GARCÍA Núñez')")));
    ASSERT_TRUE(EjecutarQuery(QStringLiteral("INSERT INTO Tipos_Quejas (PID, Detalle) VALUES (2, '50% off')")));
    auto cuenta = [](const QString& buscado) {
        EjecutarQuery(QStringLiteral("SELECT COUNT(*) FROM Tipos_Quejas WHERE ") +
                      SqlContiene(QStringLiteral("Detalle"), buscado));
        const int n = Rs.Entero32(0);
        CerrarRs();
        return n;
    };
    EXPECT_EQ(cuenta(QStringLiteral("garcia")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("NUNEZ")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("núñez")), 1);
    // "0%" matches "50% off" only with % taken literally; "_" matches nothing because neither text
    // has an underscore.
    EXPECT_EQ(cuenta(QStringLiteral("0%")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("%")), 1) << "a typed % is not a wildcard";
    EXPECT_EQ(cuenta(QStringLiteral("_")), 0);
}

TEST_P(QueryRunner, DatesCompareAsDatesAndReadBackDayFirst)
{
    // Day-first dates, one without leading zeros; stored through SqlFecha they must compare as
    // dates, so "2/3/2024" (2 March) is after "1/3/2024".
    for (auto [pid, fecha] : {std::pair{1, "01/12/2024"}, std::pair{2, "2/3/2024"}, std::pair{3, "15/01/2025"}})
        ASSERT_TRUE(EjecutarQuery(QStringLiteral("INSERT INTO Master_Quejas (pid, fecha_queja) VALUES (%1, %2)")
                                      .arg(SqlEntero(pid), SqlFecha(QString::fromLatin1(fecha)))));
    ASSERT_TRUE(EjecutarQuery(QStringLiteral("SELECT pid, fecha_queja FROM Master_Quejas WHERE fecha_queja >= %1 "
                                             "ORDER BY fecha_queja DESC")
                                  .arg(SqlFecha(QStringLiteral("1/3/2024")))));
    QStringList vistas;
    for (Rs.MoveFirst(); !Rs.Eof(); Rs.MoveNext())
        vistas << Rs.Fecha(1);
    CerrarRs();
    // Descending date order; Rs.Fecha pads day and month, so "2/3/2024" reads back "02/03/2024".
    EXPECT_EQ(vistas,
              (QStringList{QStringLiteral("15/01/2025"), QStringLiteral("01/12/2024"), QStringLiteral("02/03/2024")}));
}

TEST_P(QueryRunner, AFailureInsideATransactionLeavesTheOldRows)
{
    ASSERT_TRUE(EjecutarQuery(QStringLiteral("INSERT INTO Tipos_Quejas (PID, Detalle) VALUES (1, 'viejo')")));
    // The second statement names a missing table, so the whole transaction is rolled back and the
    // delete undone.
    EXPECT_FALSE(EjecutarTransaccion(
        {QStringLiteral("DELETE FROM Tipos_Quejas"), QStringLiteral("INSERT INTO nada VALUES (1)")}, true));
    ASSERT_TRUE(EjecutarQuery(QStringLiteral("SELECT Detalle FROM Tipos_Quejas")));
    EXPECT_EQ(Rs.Texto(0), QStringLiteral("viejo"));
    CerrarRs();
    // Both statements succeed, so the delete and the insert commit together.
    EXPECT_TRUE(EjecutarTransaccion({QStringLiteral("DELETE FROM Tipos_Quejas"),
                                     QStringLiteral("INSERT INTO Tipos_Quejas (PID, Detalle) VALUES (2, 'nuevo')")}));
    ASSERT_TRUE(EjecutarQuery(QStringLiteral("SELECT Detalle FROM Tipos_Quejas")));
    EXPECT_EQ(Rs.Texto(0), QStringLiteral("nuevo"));
    CerrarRs();
}

TEST_P(QueryRunner, AKeyTakenMeanwhileMovesTheInsertToTheNextKey)
{
    ASSERT_TRUE(EjecutarQuery(QStringLiteral("INSERT INTO Tipos_Quejas (PID, Detalle) VALUES (1, 'a')")));
    bool primero = true;
    // The callback builds the insert for a proposed key; on its first call it first inserts key 2
    // directly, so the insert of 2 collides and the runner moves on to 3 without logging or
    // counting a failure.
    const qint32 clave =
        InsertarConClaveNueva(QStringLiteral("SELECT PID FROM Tipos_Quejas ORDER BY PID DESC LIMIT 1"), [&](qint32 k) {
            if (primero) {
                // Another workstation takes key 2 between our read and our insert.
                primero = false;
                EjecutarDirecto(QStringLiteral("INSERT INTO Tipos_Quejas (PID, Detalle) VALUES (2, 'otro')"));
            }
            return QStringLiteral("INSERT INTO Tipos_Quejas (PID, Detalle) VALUES (%1, 'b')").arg(k);
        });
    EXPECT_EQ(clave, 3);
    EXPECT_EQ(ErroresQuery, 0);
    EXPECT_TRUE(entorno->errLog().isEmpty());
}

TEST_P(QueryRunner, NewKeysStopAtTheTopOfTheirRangeInsteadOfWrapping)
{
    RegQueja q = QuejaVacia();
    q.Apellido = QStringLiteral("Ultima");
    // With 2147483646 taken, the next key is the 32-bit maximum 2147483647; the one after would
    // overflow and is refused with a box and a "Desbordamiento" log line.
    FilaQueja(2147483646, QStringLiteral("01/01/2024"), QStringLiteral("Penultima"), QString(), QString());
    EXPECT_EQ(AgregarQueja(q), 2147483647) << "the top itself is still a key";
    EXPECT_EQ(AgregarQueja(q), -1);
    ASSERT_EQ(mostrados().size(), 1);
    EXPECT_TRUE(ultimo().texto.contains(QStringLiteral("número máximo de registros (2147483647)")))
        << ultimo().texto.toStdString();
    EXPECT_TRUE(entorno->errLog().contains(QStringLiteral("Desbordamiento"))) << entorno->errLog().toStdString();

    // The 16-bit keys of categories, reasons and users stop at 32767.
    FilaMotivo(32767, QStringLiteral("tope"));
    // The 16-bit tables already hold key 32767, so each add here is refused; five boxes in all
    // after the user save.
    AgregarCategoria(QStringLiteral("una más"));
    FilaCausa(32767, QStringLiteral("tope"));
    AgregarCausa(QStringLiteral("una más"));
    EXPECT_EQ(InsertarCausa(QStringLiteral("otra más")), -1);
    Ejecutar(QStringLiteral("INSERT INTO Usuarios_Quejas (Pid, usuario, nivel) VALUES (32767, 'tope', 1)"));
    RegUsuario u;
    u.Usuario = QStringLiteral("nuevo");
    EXPECT_FALSE(GuardarUsuario(u, QString(), 1));
    EXPECT_EQ(mostrados().size(), 5);
    EXPECT_TRUE(ultimo().texto.contains(QStringLiteral("(32767)"))) << ultimo().texto.toStdString();

    // The import is silent: only the log says so.
    Ejecutar(QStringLiteral("INSERT INTO Resolucion_quejas (PID, IDQueja) VALUES (2147483647, 1)"));
    RegResolucion r = ResolucionVacia();
    r.IDQueja = 2;
    InsertarResolucion(r);
    EXPECT_EQ(mostrados().size(), 5);
    if (!esPostgres()) {
        // Only the local file can hold a key beyond 32 bits, put there by another program.
        Ejecutar(QStringLiteral("INSERT INTO Comprobantes_Quejas (PID, NrQueja) VALUES (9223372036854775807, 1)"));
        // The voucher after the 64-bit maximum is refused with a box, the sixth.
        AgregarComprobante(1, QStringLiteral("B"), QString(), QString(), 1);
        EXPECT_EQ(mostrados().size(), 6);
    }

    // No key wrapped to a negative, and each table holds only the rows put there directly.
    EXPECT_EQ(LeerEntero(QStringLiteral("SELECT COUNT(*) FROM Master_Quejas WHERE pid < 0")), 0);
    EXPECT_EQ(LeerEntero(QStringLiteral("SELECT COUNT(*) FROM Motivos_quejas")), 2);
    EXPECT_EQ(LeerEntero(QStringLiteral("SELECT COUNT(*) FROM Causas_Quejas")), 1);
    EXPECT_EQ(LeerEntero(QStringLiteral("SELECT COUNT(*) FROM Usuarios_Quejas")), 1);
    EXPECT_EQ(LeerEntero(QStringLiteral("SELECT COUNT(*) FROM Resolucion_quejas")), 1);
    EXPECT_EQ(LeerEntero(QStringLiteral("SELECT COUNT(*) FROM Comprobantes_Quejas")), esPostgres() ? 0 : 1);
    // Six refusals log "Desbordamiento": complaint, category, two reasons, user and resolution;
    // the local file adds the voucher's for seven.
    EXPECT_EQ(entorno->errLog().count(QStringLiteral("Desbordamiento")), esPostgres() ? 6 : 7);
    EXPECT_EQ(entorno->terminaciones, 0);
    EXPECT_EQ(ErroresQuery, 0);
}

INSTANCIAR_EN_MOTORES(QueryRunner);

// A lost server connection is reopened and the statement runs again; the count stays.
class ConexionPerdida : public BaseDePrueba
{
protected:
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        // Skipped on the local file, which has no session to lose.
        if (!IsSkipped() && !esPostgres())
            GTEST_SKIP() << "a lost connection is a server matter";
    }
    void TearDown() override
    {
        // Undoes what the tests change: no injected failures, the silence limit back to 30, and
        // the port back to the server's own.
        EstablecerFallas(nullptr);
        MotorBD::EstablecerLimiteSilencio(30);
        ConfigActual.Puerto = qEnvironmentVariable("OSTREVIA_PG_PUERTO");
        BaseDePrueba::TearDown();
    }
    // The server's real port, read from the environment, as the relay's target.
    static quint16 puertoServidor() { return quint16(qEnvironmentVariableIntValue("OSTREVIA_PG_PUERTO")); }
    // A second connection ends our session, as a server restart or a dropped socket would; returns
    // the ended session's process.
    static qint64 terminarSesion()
    {
        // Reads our session's server process, then a cloned connection ends it; the 100 ms pause
        // lets the server finish ending it before the next statement.
        EXPECT_TRUE(EjecutarQuery(QStringLiteral("SELECT pg_backend_pid()")));
        const qint64 pid = Rs.Campo(0).toLongLong();
        CerrarRs();
        {
            // The clone is scoped so its handle is gone before removeDatabase.
            QSqlDatabase otra = QSqlDatabase::cloneDatabase(MotorBD::Conexion(), QStringLiteral("verdugo"));
            EXPECT_TRUE(otra.open());
            QSqlQuery q(otra);
            EXPECT_TRUE(q.exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid)));
            otra.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("verdugo"));
        QThread::msleep(100);
        return pid;
    }
};

TEST_P(ConexionPerdida, ReconnectsAfterTheServerEndsTheSessionAndRunsTheStatementAgain)
{
    const qint64 pid = terminarSesion();
    // The first try meets the ended session and counts one failure; the runner reconnects and
    // reruns, so a different process answers.
    ASSERT_TRUE(EjecutarQuery(QStringLiteral("SELECT pg_backend_pid()")));
    EXPECT_NE(Rs.Campo(0).toLongLong(), pid);
    CerrarRs();
    EXPECT_EQ(ErroresQuery, 1) << "the failed attempt counts; the reconnection keeps the count";
    EXPECT_EQ(entorno->terminaciones, 0);
    EXPECT_TRUE(entorno->errLog().isEmpty());
    EXPECT_TRUE(entorno->dialogos->mostrados.isEmpty());
}

TEST_P(ConexionPerdida, ALossFirstSeenOutsideTheQueryRunnerIsReopenedUnderTheOneCount)
{
    // The new complaint's insert runs outside the runner's loop and is the first to see the loss;
    // the statements after it must find a connection again, not a closed one.
    terminarSesion();
    RegQueja q = QuejaVacia();
    q.Apellido = QStringLiteral("Tipeado");
    // The insert is the first to meet the loss; the test requires the complaint stored as 1 with
    // one counted failure and no box.
    EXPECT_EQ(AgregarQueja(q), 1);
    EXPECT_EQ(LeerEntero(QStringLiteral("SELECT COUNT(*) FROM Master_Quejas")), 1);
    EXPECT_EQ(ErroresQuery, 1);
    EXPECT_EQ(entorno->terminaciones, 0);
    EXPECT_TRUE(mostrados().isEmpty()) << ultimo().texto.toStdString();

    // Seen first where nothing reopens it, the loss leaves the connection closed; found so, it is
    // lost still, and the third counted failure ends the program, whoever saw it.
    terminarSesion();
    // A plain Qt query meets the loss outside the runner and leaves the connection closed.
    EXPECT_FALSE(QSqlQuery(MotorBD::Conexion()).exec(QStringLiteral("SELECT 1")));
    ASSERT_FALSE(MotorBD::Conexion().isOpen());
    q.Apellido = QStringLiteral("Otro");
    // Found closed, the connection counts the second failure, yet the complaint is stored as 2.
    EXPECT_EQ(AgregarQueja(q), 2);
    EXPECT_EQ(ErroresQuery, 2);
    terminarSesion();
    // The third counted failure ends the program once, with the connection box, and the save
    // returns -1.
    EXPECT_EQ(AgregarQueja(q), -1);
    EXPECT_EQ(entorno->terminaciones, 1);
    ASSERT_EQ(mostrados().size(), 1);
    EXPECT_EQ(ultimo().texto,
              QStringLiteral("Se ha perdido la conexión con el servidor al menos 3 veces. Se cerrará el programa"));
}

// A network cut at the commit: the desk sees its connection go while the server keeps the session,
// its transaction open and its row locks held. The desk ends that session before it settles the
// write, so it neither waits on the locks nor stores twice.
TEST_P(ConexionPerdida, ASessionLeftOpenByACutAtTheCommitIsEndedAndTheWriteStoredOnce)
{
    QuejasVacias({5});
    // The desk connects to the relay's port and the relay forwards to the server's real one.
    Relevo relevo(puertoServidor());
    ConfigActual.Puerto = QString::number(relevo.Puerto());
    Reconectar();
    // The relay cuts the connection when it sees COMMIT, while the server keeps the session.
    relevo.CortarEn("COMMIT");
    // The write must still be reported stored, with one counted failure and one row in the table.
    EXPECT_EQ(AgregarComprobante(5, QStringLiteral("B-1"), QString(), QString(), 1), Escritura::Guardada);
    EXPECT_TRUE(relevo.EsperarSesionesCortadas()) << "the desk ended its old session";
    EXPECT_EQ(LeerEntero(QStringLiteral("SELECT COUNT(*) FROM Comprobantes_Quejas")), 1);
    EXPECT_EQ(ErroresQuery, 1);
    EXPECT_TRUE(mostrados().isEmpty()) << ultimo().texto.toStdString();
    EXPECT_EQ(entorno->terminaciones, 0);
    // Straight to the server again before the relay goes, so the schema is dropped at the end.
    ConfigActual.Puerto = qEnvironmentVariable("OSTREVIA_PG_PUERTO");
    Reconectar();
}

// The network goes silent under a statement (nothing answers, nothing is acknowledged): the desk
// finds the connection lost by itself, ends the old session and stores once.
TEST_P(ConexionPerdida, AConnectionThatGoesSilentIsFoundLostAndTheSaveGoesOn)
{
    // A limit of 3 instead of the 30 restored in TearDown.
    MotorBD::EstablecerLimiteSilencio(3);
    // A network of the test's own, whose traffic the test drops: the desk reaches the server through
    // a relay inside it.
    const int anfitriona = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(anfitriona, 0);
    // Moves this thread into a new network namespace; where that is not allowed the test is
    // skipped.
    if (::unshare(CLONE_NEWNET) != 0) {
        ::close(anfitriona);
        GTEST_SKIP() << "no network namespace of its own: " << std::strerror(errno);
    }
    const int propia = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    std::unique_ptr<Relevo> relevo;
    // A new namespace's loopback starts down; only when it comes up is the relay started, also
    // given the host namespace's handle.
    if (EnRed(propia, QStringLiteral("ip link set lo up")) == 0) {
        relevo = std::make_unique<Relevo>(puertoServidor(), anfitriona);
        ConfigActual.Puerto = QString::number(relevo->Puerto());
        Reconectar();
    }
    // Back in the network of the server; new connections go to it directly.
    ::setns(anfitriona, CLONE_NEWNET);
    ConfigActual.Puerto = qEnvironmentVariable("OSTREVIA_PG_PUERTO");
    // Tries adding and removing a blackhole qdisc on lo first; if either fails, dropping traffic
    // is not possible and the test is skipped.
    const bool cortable = relevo && EnRed(propia, QStringLiteral("tc qdisc add dev lo root blackhole")) == 0 &&
                          EnRed(propia, QStringLiteral("tc qdisc del dev lo root")) == 0;
    if (!cortable) {
        relevo.reset();
        ::close(propia);
        ::close(anfitriona);
        GTEST_SKIP() << "the namespace's traffic cannot be dropped (ip, tc)";
    }
    // alVencer removes the blackhole from lo, letting traffic through again.
    relevo->alVencer = [propia] { EnRed(propia, QStringLiteral("tc qdisc del dev lo root")); };
    bool silenciada = false;
    // Fires on the first statement only: it drops all traffic on lo and marks the relay's sessions
    // as cut, then lets the statement run, so the statement meets silence rather than an error.
    EstablecerFallas([&](const QString&) {
        if (!std::exchange(silenciada, true)) {
            EXPECT_EQ(EnRed(propia, QStringLiteral("tc qdisc add dev lo root blackhole")), 0);
            relevo->DarPorCortadas();
        }
        return Falla::Ninguna;
    });
    RegQueja q = QuejaVacia();
    q.Apellido = QStringLiteral("Tipeado");
    // The desk must find the silent connection lost, end the old session and store the complaint
    // once, as 1.
    EXPECT_EQ(AgregarQueja(q), 1);
    EstablecerFallas(nullptr);
    EXPECT_TRUE(relevo->EsperarSesionesCortadas()) << "found lost by the desk, its session ended";
    EXPECT_EQ(LeerEntero(QStringLiteral("SELECT COUNT(*) FROM Master_Quejas")), 1);
    EXPECT_EQ(ErroresQuery, 1);
    EXPECT_TRUE(mostrados().isEmpty()) << ultimo().texto.toStdString();
    relevo.reset();
    ::close(propia);
    ::close(anfitriona);
}

INSTANCIAR_EN_MOTORES(ConexionPerdida);

// Connection failures: the retry prompt and the connection block.
class Conexion : public ::testing::Test
{
protected:
    EntornoDePrueba entorno;
};

TEST_F(Conexion, AnsweringYesKeepsRetryingAndNoLeavesStatusOneWithOneBlock)
{
    // Tipo 0 with port 1 where nothing listens, so every try fails and asks to retry.
    ConfigActual.Tipo = 0;
    ConfigActual.IP = QStringLiteral("127.0.0.1");
    ConfigActual.Puerto = QStringLiteral("1"); // nothing listens there
    ConfigActual.Sentencia = QStringLiteral("Lanternix");
    // Yes, yes, no: three boxes, then the desk gives up with EstadoLogin 1.
    entorno.dialogos->Responder(Respuesta::Si);
    entorno.dialogos->Responder(Respuesta::Si);
    entorno.dialogos->Responder(Respuesta::No);
    Reconectar();
    EXPECT_FALSE(BaseConectada);
    EXPECT_EQ(EstadoLogin, 1);
    ASSERT_EQ(entorno.dialogos->mostrados.size(), 3);
    for (const CuadroMostrado& c : entorno.dialogos->mostrados) {
        EXPECT_TRUE(c.texto.endsWith(QStringLiteral("\nDesea reintentar la conexión?")));
        EXPECT_EQ(c.titulo, QStringLiteral("Error de conexion"));
        EXPECT_EQ(c.botones, Botones::SiNo);
        EXPECT_EQ(c.icono, Icono::Ninguno);
    }
    // Three boxes but one six-line log block, whose middle lines name the base, the port and the
    // statement.
    const QStringList l = lineasLog(entorno);
    ASSERT_EQ(l.size(), 6);
    EXPECT_EQ(trasHora(l[2]), QStringLiteral(" - Error en la conexión con la base 127.0.0.1"));
    EXPECT_EQ(trasHora(l[3]), QStringLiteral(" - Error en la conexión con el puerto 1"));
    EXPECT_EQ(trasHora(l[4]), QStringLiteral(" - Error en la conexión en la sentencia  Lanternix"));

    // Statements on the unopened connection take the failure path instead of reconnecting.
    EXPECT_FALSE(EjecutarQuery(QStringLiteral("SELECT 1"), true));
    EXPECT_EQ(entorno.dialogos->mostrados.size(), 3);
}

TEST_F(Conexion, AnUnknownTypeFailsAndLogsTheLocalFile)
{
    // An unknown type writes a four-line block naming the local file's path.
    ConfigActual.Tipo = -1;
    Reconectar();
    EXPECT_EQ(EstadoLogin, 1);
    const QStringList l = lineasLog(entorno);
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(trasHora(l[2]), QStringLiteral(" - Error en la conexión con la base ") + entorno.carpeta() +
                                  QStringLiteral("/bd/base.db"));
}

TEST_F(Conexion, TheLocalFileIsCreatedBesideTheProgram)
{
    // Tipo 1 is the local file, created as bd/base.db under the environment's folder.
    ConfigActual.Tipo = 1;
    Reconectar();
    EXPECT_TRUE(BaseConectada);
    EXPECT_TRUE(QFile::exists(entorno.carpeta() + QStringLiteral("/bd/base.db")));
}

TEST_F(Conexion, StepLabelBlocksCarryTheLabelAndTheUser)
{
    // A block with a step label keeps the six-line layout, with the label after " - Metodo: " on
    // the third line.
    EscribirErrLog(QStringLiteral("Setear GetNivelDesc"), ErrorEjecucion{13, QStringLiteral("No coinciden los tipos")});
    const QStringList l = lineasLog(entorno);
    ASSERT_EQ(l.size(), 6);
    EXPECT_EQ(trasHora(l[0]), QStringLiteral(" - Error Nro: 13"));
    EXPECT_EQ(trasHora(l[1]), QStringLiteral(" - Descripcion: No coinciden los tipos"));
    EXPECT_EQ(trasHora(l[2]), QStringLiteral(" - Metodo: Setear GetNivelDesc"));
}

// A log block is stamped with one reading of the clock: never a date and a time read apart, which
// across midnight give the day before with the time after, nor lines of one block on two days.
TEST_F(Conexion, EachLogBlockIsStampedWithTheDateAndTimeOfOneMoment)
{
    // Readings a day and a second apart: a date and a time from two of them are never one.
    RelojDePrueba reloj(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), 86401);
    EscribirErrLog(QStringLiteral("Setear GetNivelDesc"), ErrorEjecucion{13, QStringLiteral("No coinciden los tipos")});
    const QStringList l = lineasLog(entorno);
    ASSERT_FALSE(l.isEmpty());
    for (const QString& linea : l) {
        // The date is the first 10 characters and the time the 8 after " - "; the pair must be one
        // clock reading, and every line must share the first line's 21-character stamp.
        EXPECT_TRUE(reloj.EsUnaLectura(linea.left(10), linea.mid(13, 8))) << linea.toStdString();
        EXPECT_EQ(linea.left(21), l[0].left(21)) << linea.toStdString();
    }
}

TEST_F(Conexion, ALogThatCannotBeWrittenIsReportedOnceAndItsBlocksGoToStandardError)
{
    // A folder where the log should be: it cannot be opened for appending.
    ASSERT_TRUE(QDir(entorno.carpeta()).mkdir(QStringLiteral("Errlog.txt")));
    // While the box is up, pending events write another block (a timer's failing statement).
    struct Reentrantes : DialogosGuion
    {
        // Records the box as the scripted dialogs do, then writes another block while the box
        // counts as open, as a pending event would.
        Respuesta MsgBox(const QString& texto, Botones botones, Icono icono, const QString& titulo) override
        {
            const Respuesta r = DialogosGuion::MsgBox(texto, botones, icono, titulo);
            EscribirErrLog(QStringLiteral("Durante el aviso"), ErrorEjecucion{5, QStringLiteral("dos")});
            return r;
        }
    };
    const auto dialogos = std::make_shared<Reentrantes>();
    // Installs the reentrant dialogs in place of the environment's own.
    EstablecerDialogos(dialogos);

    ::testing::internal::CaptureStderr();
    // Three blocks in all; only the first failure to write shows a box, and every block goes to
    // standard error.
    EscribirErrLog(QStringLiteral("Primero"), ErrorEjecucion{13, QStringLiteral("uno")});
    EscribirErrLog(QStringLiteral("Segundo"), ErrorEjecucion{13, QStringLiteral("tres")});
    const QString salida = QString::fromStdString(::testing::internal::GetCapturedStderr());

    ASSERT_EQ(dialogos->mostrados.size(), 1);
    const CuadroMostrado& c = dialogos->mostrados[0];
    EXPECT_EQ(c.texto,
              QStringLiteral("No se pudo escribir el registro de errores: ") + QDir::toNativeSeparators(RutaErrLog()));
    EXPECT_EQ(c.icono, Icono::Informacion);
    EXPECT_EQ(c.botones, Botones::Aceptar);
    EXPECT_EQ(c.titulo, QString()) << "the application title";
    for (const char* paso : {"Primero", "Durante el aviso", "Segundo"})
        EXPECT_TRUE(salida.contains(QStringLiteral(" - Metodo: ") + QLatin1String(paso))) << paso;
    // Each block ends in the dashed separator, so three separators mean three whole blocks.
    EXPECT_EQ(salida.count(QStringLiteral(" - - - - - - - - - - - - - - - -\n")), 3);
}

// Batched writes of the imports: whole rows per transaction, each refused alone.
class EscriturasPorLotes : public BaseDePrueba
{
protected:
    // The highest existing key, from which EjecutarFilas numbers new rows.
    static QString ultimaClave() { return QStringLiteral("SELECT PID FROM Tipos_Quejas ORDER BY PID DESC LIMIT 1"); }
    // A row of one type per text, keys from the first given.
    static FilaLote fila(QStringList textos, std::function<void(qint32)> antes = nullptr)
    {
        // Pairs the count of keys a row needs with a builder that runs antes with the first key
        // and then returns one insert per text on consecutive keys: fila({"c", "d"}) at key 7
        // gives inserts for 7 and 8.
        return {int(textos.size()), [textos, antes](qint32 clave) {
                    if (antes)
                        antes(clave);
                    QStringList s;
                    for (const QString& t : textos)
                        s << QStringLiteral("INSERT INTO Tipos_Quejas (PID, Detalle) VALUES (%1, %2)")
                                 .arg(clave++)
                                 .arg(SqlTexto(t));
                    return s;
                }};
    }
    static QStringList tipos()
    {
        // Rows as "PID:Detalle" in key order, such as "4:previo".
        return LeerFilas(QStringLiteral("SELECT PID, Detalle FROM Tipos_Quejas ORDER BY PID"), 2, QStringLiteral(":"));
    }
    // Another workstation's connection to the same database and schema.
    static QSqlDatabase otraEstacion()
    {
        // Reads this test's schema so the clone's search_path points at the same tables; used only
        // by the server tests.
        EjecutarQuery(QStringLiteral("SELECT current_schema()"));
        const QString esquema = Rs.Texto(0);
        CerrarRs();
        QSqlDatabase otra = QSqlDatabase::cloneDatabase(MotorBD::Conexion(), QStringLiteral("otra"));
        EXPECT_TRUE(otra.open());
        QSqlQuery(otra).exec(QStringLiteral("SET search_path TO %1").arg(esquema));
        return otra;
    }
    void TearDown() override
    {
        // Removes the other workstation's connection, if a test made one.
        QSqlDatabase::removeDatabase(QStringLiteral("otra"));
        BaseDePrueba::TearDown();
    }
};

TEST_P(EscriturasPorLotes, ARefusedRowIsUndoneAloneAndTheOthersTakeTheNextKeys)
{
    Ejecutar(QStringLiteral("INSERT INTO Tipos_Quejas (PID, Detalle) VALUES (4, 'previo')"));
    // A text of "falla" is refused: by a CHECK constraint on the server, by a RAISE(ABORT) trigger
    // on the local file.
    if (esPostgres())
        Ejecutar(QStringLiteral("ALTER TABLE Tipos_Quejas ADD CONSTRAINT sin_falla CHECK (Detalle <> 'falla')"));
    else
        Ejecutar(QStringLiteral("CREATE TRIGGER sin_falla BEFORE INSERT ON Tipos_Quejas WHEN NEW.Detalle = 'falla' "
                                "BEGIN SELECT RAISE(ABORT, 'falla'); END"));
    const QVector<ResultadoFila> r =
        EjecutarFilas({fila({"a"}), fila({"antes", "falla"}), fila({"b"}), fila({"c", "d"})}, ultimaClave());
    ASSERT_EQ(r.size(), 4);
    EXPECT_TRUE(r[0].guardada);
    EXPECT_FALSE(r[1].guardada);
    EXPECT_FALSE(r[1].error.descripcion.isEmpty());
    EXPECT_TRUE(r[2].guardada && r[3].guardada);
    EXPECT_EQ(tipos(), (QStringList{"4:previo", "5:a", "6:b", "7:c", "8:d"})) << "the refused row leaves nothing";
    // Only the refused row writes a block, without counting a failure or ending the program.
    EXPECT_EQ(entorno->errLog().count(QStringLiteral(" - Secuencia: ")), 1);
    EXPECT_TRUE(entorno->errLog().contains(QStringLiteral("'falla'")));
    EXPECT_EQ(ErroresQuery, 0);
    EXPECT_EQ(entorno->terminaciones, 0);
    EXPECT_FALSE(Rs.Abierto());
}

TEST_P(EscriturasPorLotes, AKeyTakenByAnotherWorkstationMovesTheRowOn)
{
    if (!esPostgres())
        GTEST_SKIP() << "the local file lets one workstation write at a time";
    QSqlDatabase otra = otraEstacion();
    int tomadas = 0;
    // The other workstation takes the very key the second row is about to use, twice.
    const auto tomar = [&](qint32 clave) {
        // Before the second row's inserts are built, the other workstation inserts that very key,
        // twice: "a" 1, "b" tries 2 and 3, both taken, lands on 4, "c" 5, five rows in all.
        if (tomadas++ < 2)
            QSqlQuery(otra).exec(
                QStringLiteral("INSERT INTO Tipos_Quejas (PID, Detalle) VALUES (%1, 'otra')").arg(clave));
    };
    const QVector<ResultadoFila> r = EjecutarFilas({fila({"a"}), fila({"b"}, tomar), fila({"c"})}, ultimaClave());
    otra.close();
    EXPECT_TRUE(r[0].guardada && r[1].guardada && r[2].guardada);
    const QStringList t = tipos();
    EXPECT_EQ(t.filter(QStringLiteral(":otra")).size(), 2);
    EXPECT_EQ(t.size(), 5);
    EXPECT_TRUE(entorno->errLog().isEmpty());
    EXPECT_EQ(ErroresQuery, 0);
}

TEST_P(EscriturasPorLotes, ALostConnectionWritesTheWholeBatchAgain)
{
    if (!esPostgres())
        GTEST_SKIP() << "a lost connection is a server matter";
    ASSERT_TRUE(EjecutarQuery(QStringLiteral("SELECT pg_backend_pid()")));
    const qint64 pid = Rs.Campo(0).toLongLong();
    CerrarRs();
    bool cortada = false;
    const auto cortar = [&](qint32) {
        // Ends our session from another connection once, just before the second row's inserts are
        // built; afterwards "a", "b" and "c" must each be stored once, keyed 1 to 3.
        if (cortada)
            return;
        cortada = true;
        QSqlDatabase otra = otraEstacion();
        QSqlQuery(otra).exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid));
        otra.close();
        QThread::msleep(100);
    };
    const QVector<ResultadoFila> r = EjecutarFilas({fila({"a"}), fila({"b"}, cortar), fila({"c"})}, ultimaClave());
    EXPECT_TRUE(r[0].guardada && r[1].guardada && r[2].guardada);
    EXPECT_EQ(tipos(), (QStringList{"1:a", "2:b", "3:c"})) << "the rows of the lost transaction are written once";
    EXPECT_EQ(ErroresQuery, 1) << "the lost attempt counts";
    EXPECT_EQ(entorno->terminaciones, 0);
}

TEST_P(EscriturasPorLotes, ABatchWhoseConnectionWasLostIsStoredOnceAndToldStored)
{
    // Lost at the commit, the batch may have landed before its answer was lost; lost earlier, the
    // transaction went with the connection.
    const struct
    {
        const char* nombre;
        const char* sentencia;
        Falla falla;
    } casos[] = {
        {"answer of the commit lost", "COMMIT", Falla::RespuestaPerdida},
        {"lost before the commit ran", "COMMIT", Falla::ConexionPerdida},
        {"lost after a row's insert", "'b'", Falla::RespuestaPerdida},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case starts from an empty table and a zero count.
        Ejecutar(QStringLiteral("DELETE FROM Tipos_Quejas"));
        ErroresQuery = 0;
        bool ocurrida = false;
        // Fails only the first statement containing the case's text, with the case's kind of
        // failure; every later statement runs normally.
        EstablecerFallas([&](const QString& sentencia) {
            if (ocurrida || !sentencia.contains(QLatin1String(c.sentencia)))
                return Falla::Ninguna;
            ocurrida = true;
            return c.falla;
        });
        const QVector<ResultadoFila> r = EjecutarFilas({fila({"a"}), fila({"b", "c"}), fila({"d"})}, ultimaClave());
        EstablecerFallas(nullptr);
        EXPECT_TRUE(ocurrida);
        ASSERT_EQ(r.size(), 3);
        EXPECT_TRUE(r[0].guardada && r[1].guardada && r[2].guardada);
        // Whatever the case, each row is stored exactly once: "a" 1, "b" and "c" 2 and 3, "d" 4.
        EXPECT_EQ(tipos().join(QLatin1Char(' ')).toStdString(), "1:a 2:b 3:c 4:d") << "stored once";
        EXPECT_EQ(ErroresQuery, 1) << "the lost attempt counts";
        EXPECT_EQ(entorno->terminaciones, 0);
        EXPECT_TRUE(mostrados().isEmpty());
        EXPECT_FALSE(Rs.Abierto());
    }
}

INSTANCIAR_EN_MOTORES(EscriturasPorLotes);
