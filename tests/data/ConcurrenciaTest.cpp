/*
 * Runs several workstations at once against one database through EnHilos, each thread saving
 * through the program's own functions. The tests require unique keys, one row per one-row record,
 * and one accepted save per round when all writers saved over the same read. Fallas gathers
 * per-thread counts in atomics that the main thread asserts after EnHilos returns. LocalBloqueada
 * holds the local file's lock from a second connection and requires writers to wait, ask once,
 * store nothing when told no, and never count a failed statement.
 */
#include "BaseDePrueba.h"
#include "Comprobantes.h"
#include "Conexion.h"
#include "ConsultasDePrueba.h"
#include "Lugares.h"
#include "Quejas.h"
#include "Resoluciones.h"
#include "Seguimientos.h"

#include <QSet>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QVector>
#include <atomic>
#include <chrono>
#include <sqlite3.h>
#include <thread>

namespace {

// Number of simultaneous workstations, passed to EnHilos as the thread count.
constexpr int kPuestos = 4;
// Complaint number whose place and resolution rows the threads contend for.
constexpr qint32 kQueja = 77;

// What a workstation saw going wrong: statements counted as failed, writers that said no.
struct Fallas
{
    // Each thread adds its ErroresQuery here once, after its loop.
    std::atomic<int> contadas{0};
    // Saves that returned anything but stored, one per attempt.
    std::atomic<int> rechazos{0};
    // Reads that saw no row or more than one for the contested complaint.
    std::atomic<int> lecturasDistintasDeUna{0};
};

} // namespace

class ConcurrentWriters : public BaseDePrueba
{
protected:
    // Set in the constructor so it is in place before SetUp runs.
    ConcurrentWriters() { carpetaEnMemoria = true; }
};

TEST_P(ConcurrentWriters, FourWorkstationsRegisteringComplaintsAtOnceAllSucceed)
{
    constexpr int kPorPuesto = 500;
    // One vector per thread, so each thread appends only to its own and needs no lock.
    QVector<qint32> devueltos[kPuestos];
    Fallas fallas;
    EnHilos(kPuestos, [&](int h) {
        RegQueja q = QuejaVacia();
        q.fecha_queja = QStringLiteral("01/01/2024");
        q.Apellido = QStringLiteral("Puesto %1").arg(h);
        for (int i = 0; i < kPorPuesto; ++i) {
            const qint32 n = AgregarQueja(q);
            devueltos[h] << n;
            if (n < 1 || AgregarSeguimiento(n, QStringLiteral("01/01/2024"), QStringLiteral("s%1").arg(h), 1) !=
                             Escritura::Guardada)
                ++fallas.rechazos;
            AgregarComprobante(n, QStringLiteral("B-%1").arg(n), QString(), QString(), 1);
        }
        // Added once per thread after its 500 iterations.
        fallas.contadas += ErroresQuery;
    });

    EXPECT_EQ(fallas.contadas, 0);
    EXPECT_EQ(fallas.rechazos, 0);
    EXPECT_EQ(entorno->terminaciones, 0);
    EXPECT_TRUE(mostrados().isEmpty());
    EXPECT_TRUE(entorno->errLog().isEmpty()) << entorno->errLog().toStdString();

    // Gathers every returned number: 4 × 500 = 2000 distinct entries means no key was handed out
    // twice.
    QSet<qint32> numeros;
    for (int h = 0; h < kPuestos; ++h) {
        ASSERT_EQ(devueltos[h].size(), kPorPuesto);
        for (qint32 n : devueltos[h])
            numeros.insert(n);
    }
    EXPECT_EQ(numeros.size(), kPuestos * kPorPuesto) << "no number was handed out twice";
    const int total = kPuestos * kPorPuesto;
    EXPECT_EQ(LeerEntero(QStringLiteral("Select COUNT(DISTINCT pid) from Master_Quejas")), total);
    EXPECT_EQ(LeerEntero(QStringLiteral("Select COUNT(*) from Seguimiento_quejas where Pid = 1")), total)
        << "each complaint's own follow-up is its number 1";
    EXPECT_EQ(LeerEntero(QStringLiteral("Select COUNT(DISTINCT PID) from Comprobantes_Quejas")), total);
    // Ties each voucher and follow-up back to its complaint: the voucher text is "B-" plus the
    // complaint's pid, and substr(Apellido, 8) skips the seven characters of "Puesto ", so "Puesto
    // 2" gives "2" and matches follow-up text "s2".
    EXPECT_EQ(LeerEntero(QStringLiteral("Select COUNT(*) from Comprobantes_Quejas c, Master_Quejas m, "
                                        "Seguimiento_quejas s where c.NrQueja = m.pid and s.Queja = m.pid and "
                                        "c.T1 = 'B-' || m.pid and s.Detalle = 's' || substr(m.Apellido, 8)")),
              total)
        << "every number handed back carries its workstation's complaint, follow-up and voucher";
}

TEST_P(ConcurrentWriters, FourWorkstationsAddingFollowUpsToOneComplaintAllSucceed)
{
    // All four threads add to complaint 1, so its follow-up numbers are contested: 4 × 60 = 240
    // follow-ups.
    QuejasVacias({1});
    constexpr int kPorPuesto = 60;
    Fallas fallas;
    EnHilos(kPuestos, [&](int h) {
        for (int i = 0; i < kPorPuesto; ++i)
            if (AgregarSeguimiento(1, QStringLiteral("01/01/2024"), QStringLiteral("h%1").arg(h), 1) !=
                Escritura::Guardada)
                ++fallas.rechazos;
    });
    EXPECT_EQ(fallas.rechazos, 0);
    EXPECT_EQ(LeerEntero(QStringLiteral("Select COUNT(DISTINCT Pid) from Seguimiento_quejas where Queja = 1")),
              kPuestos * kPorPuesto);
    // With 240 distinct Pids, a maximum of 240 means they are exactly 1..240.
    EXPECT_EQ(LeerEntero(QStringLiteral("Select MAX(Pid) from Seguimiento_quejas where Queja = 1")),
              kPuestos * kPorPuesto)
        << "numbered 1..n without gaps";
}

TEST_P(ConcurrentWriters, FourWorkstationsReplacingThePlaceAndResolutionOfOneComplaintLeaveOneRowEach)
{
    constexpr int kPorPuesto = 100;
    // Only the complaint row exists at first; every save replaces that complaint's place and
    // resolution.
    FilaQueja(kQueja, QStringLiteral("01/01/2024"), QStringLiteral("Disputada"), QString(), QString());
    Fallas fallas;
    EnHilos(kPuestos, [&](int h) {
        RegLugar l = LugarVacio();
        l.Fecha = QStringLiteral("02/01/2024");
        l.Legajos = QStringLiteral("Puesto %1").arg(h);
        RegResolucion r = ResolucionVacia();
        r.IDQueja = kQueja;
        r.Detalle = l.Legajos;
        // Counts one table's rows for kQueja, or -1 when LeerFila yields nothing, which the check
        // below counts as a wrong read.
        auto filas = [](const char* tabla, const char* columna) {
            return LeerFila(QStringLiteral("Select COUNT(*) from %1 where %2 = %3")
                                .arg(QLatin1String(tabla), QLatin1String(columna))
                                .arg(kQueja),
                            [] { return Rs.Entero32(0); })
                .value_or(-1);
        };
        for (int i = 0; i < kPorPuesto; ++i) {
            // A failed place save skips the resolution save; either way the attempt counts once.
            if (!GuardarLugar(l, kQueja) || !GuardarResolucion(r))
                ++fallas.rechazos;
            // What any workstation reads in between: the complaint's one row, never none or two.
            if (filas("Lugar_Quejas", "NroQueja") != 1 || filas("Resolucion_quejas", "IDQueja") != 1 ||
                GetLugar(kQueja).Tipo_Comprob == -5 || GetResolucion(kQueja).IDQueja == -1)
                ++fallas.lecturasDistintasDeUna;
        }
        fallas.contadas += ErroresQuery;
    });

    EXPECT_EQ(fallas.contadas, 0);
    EXPECT_EQ(fallas.rechazos, 0);
    EXPECT_EQ(fallas.lecturasDistintasDeUna, 0);
    EXPECT_EQ(entorno->terminaciones, 0);
    EXPECT_TRUE(entorno->errLog().isEmpty()) << entorno->errLog().toStdString();
    // After 4 × 100 replacements of each, one row per table remains, written by some workstation.
    EXPECT_EQ(LeerEntero(QStringLiteral("Select COUNT(*) from Lugar_Quejas")), 1);
    EXPECT_EQ(LeerEntero(QStringLiteral("Select COUNT(*) from Resolucion_quejas")), 1);
    EXPECT_TRUE(GetLugar(kQueja).Legajos.startsWith(QStringLiteral("Puesto ")));
    EXPECT_TRUE(GetResolucion(kQueja).Detalle.startsWith(QStringLiteral("Puesto ")));
}

TEST_P(ConcurrentWriters, WorkstationsSavingOverTheResolutionTheyAllReadStoreOneAndRefuseTheOthers)
{
    // Rounds of the read-then-save race; each round must yield one stored save and three refused.
    constexpr int kRondas = 25;
    FilaQueja(kQueja, QStringLiteral("01/01/2024"), QStringLiteral("Disputada"), QString(), QString());
    std::atomic<int> leidas{0}, terminadas{0}, guardadas{0}, rechazadas{0}, otras{0};
    // Spin barrier: yields until the shared counter reaches the target, so every thread ends a
    // phase before any starts the next.
    const auto esperar = [](const std::atomic<int>& contador, int hasta) {
        while (contador.load() < hasta)
            std::this_thread::yield();
    };
    EnHilos(kPuestos, [&](int h) {
        for (int ronda = 1; ronda <= kRondas; ++ronda) {
            // Every workstation reads the same resolution before any of them saves.
            const RegResolucion leida = GetResolucion(kQueja);
            ++leidas;
            // In round 3 this waits for leidas to reach 12, all four reads of the round, so no
            // save lands before every read is done.
            esperar(leidas, ronda * kPuestos);
            RegResolucion r = ResolucionVacia();
            r.IDQueja = kQueja;
            r.Detalle = QStringLiteral("Puesto %1, ronda %2").arg(h).arg(ronda);
            r.usr_Anula = -1;
            // Each save is given the copy it read; the test requires exactly one Guardada and
            // three Rechazada per round, whichever thread wins.
            switch (GuardarResolucion(r, leida)) {
            case Escritura::Guardada: ++guardadas; break;
            case Escritura::Rechazada: ++rechazadas; break;
            case Escritura::NoGuardada: ++otras; break;
            }
            ++terminadas;
            // The second barrier keeps the next round's reads after all saves of this round.
            esperar(terminadas, ronda * kPuestos);
        }
    });
    EXPECT_EQ(guardadas, kRondas) << "one save per round, whatever the timing";
    EXPECT_EQ(rechazadas, kRondas * (kPuestos - 1));
    EXPECT_EQ(otras, 0);
    EXPECT_EQ(entorno->terminaciones, 0);
    EXPECT_EQ(LeerEntero(QStringLiteral("Select COUNT(*) from Resolucion_quejas")), 1);
    // Round 25's winner saved last, so the stored text ends with "ronda 25".
    EXPECT_TRUE(GetResolucion(kQueja).Detalle.endsWith(QStringLiteral("ronda %1").arg(kRondas)));
}

INSTANCIAR_EN_MOTORES(ConcurrentWriters);

// The local file shared by several programs: another one holding its lock.
class LocalBloqueada : public BaseDePrueba
{
protected:
    // A connection of another program to the same file, holding the write lock (an exclusive one
    // keeps readers out too), or with a read, a reader's lock that lets writers write but not commit.
    struct Bloqueo
    {
        // Opens a separate SQLite connection to the local file under its own connection name, runs
        // the begin statement, and optionally a read to take a reader's lock; failures are
        // recorded as test failures, and the object is built anyway.
        explicit Bloqueo(const QString& nombre, const QString& inicio = QStringLiteral("BEGIN EXCLUSIVE"),
                         const QString& lectura = QString())
            : nombre(nombre)
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
            db.setDatabaseName(MotorBD::RutaArchivoLocal());
            EXPECT_TRUE(db.open());
            EXPECT_TRUE(QSqlQuery(db).exec(inicio));
            if (!lectura.isEmpty()) {
                EXPECT_TRUE(QSqlQuery(db).exec(lectura));
            }
        }
        // Commits so the lock is released; the inner scope drops the QSqlDatabase handle before
        // removeDatabase, which Qt warns about while a handle is still in use.
        ~Bloqueo()
        {
            {
                QSqlDatabase db = QSqlDatabase::database(nombre);
                QSqlQuery(db).exec(QStringLiteral("COMMIT"));
                db.close();
            }
            QSqlDatabase::removeDatabase(nombre);
        }
        QString nombre;
    };

    // Restores a 10000 ms lock wait, since a test shortens it to 50.
    void TearDown() override
    {
        MotorBD::EstablecerEsperaBloqueo(10000);
        BaseDePrueba::TearDown();
    }
};

TEST_P(LocalBloqueada, ASaveWaitsForALockHeldLongerThanTheBusyTimeoutAndLands)
{
    std::atomic<bool> tomado{false};
    // The lock is held on another thread so the main thread can save meanwhile; tomado tells it
    // the lock is taken.
    std::thread otro([&] {
        {
            Bloqueo b(QStringLiteral("otro-programa"));
            tomado = true;
            // Past the engine's 10 s busy timeout, so the save must wait once more.
            std::this_thread::sleep_for(std::chrono::seconds(12));
        }
    });
    // Saving before the lock is held would not test waiting at all.
    while (!tomado)
        std::this_thread::yield();
    RegQueja q = QuejaVacia();
    q.Apellido = QStringLiteral("Paciente");
    // Blocks until the other thread commits after about 12 s; the test requires it to store with
    // no box shown.
    const qint32 n = AgregarQueja(q);
    otro.join();

    EXPECT_GT(n, 0);
    EXPECT_EQ(GetQueja(n).Apellido, QStringLiteral("Paciente"));
    EXPECT_TRUE(mostrados().isEmpty()) << "no question while the automatic wait suffices";
    EXPECT_EQ(ErroresQuery, 0);
    EXPECT_EQ(entorno->terminaciones, 0);
    EXPECT_TRUE(entorno->errLog().isEmpty()) << entorno->errLog().toStdString();
}

TEST_P(LocalBloqueada, ALockThatOutlastsTheWaitAsksAndGivingUpEndsNothing)
{
    MotorBD::EstablecerEsperaBloqueo(50);
    Reconectar();
    QuejasVacias({5});
    RegLugar vigente = LugarVacio();
    vigente.Legajos = QStringLiteral("vigente");
    ASSERT_TRUE(GuardarLugar(vigente, 5));

    auto bloqueo = std::make_unique<Bloqueo>(QStringLiteral("otro-programa"));
    RegQueja q = QuejaVacia();
    q.Apellido = QStringLiteral("Tipeado");
    // Answers are used in order: yes retries and asks again, no gives up, so two boxes in all.
    entorno->dialogos->Responder(Respuesta::Si);
    entorno->dialogos->Responder(Respuesta::No);
    EXPECT_EQ(AgregarQueja(q), -1) << "the caller learns it was not stored and keeps the typed data";
    ASSERT_EQ(mostrados().size(), 2) << "asked again after a yes";
    EXPECT_EQ(ultimo().botones, Botones::SiNo);
    EXPECT_TRUE(ultimo().texto.contains(QStringLiteral("bloqueada por otro equipo"))) << ultimo().texto.toStdString();
    EXPECT_EQ(entorno->terminaciones, 0);
    EXPECT_EQ(ErroresQuery, 0) << "a busy database is not a failed statement";
    EXPECT_TRUE(entorno->errLog().contains(QStringLiteral("database is locked"))) << entorno->errLog().toStdString();

    // A replacement given up keeps the old row; a silent statement is not asked about.
    RegLugar nuevo = vigente;
    nuevo.Legajos = QStringLiteral("nuevo");
    // The replacement is refused and asks once more, the third box; the silent statement after it
    // shows none.
    EXPECT_FALSE(GuardarLugar(nuevo, 5));
    EXPECT_FALSE(EjecutarQuery(QStringLiteral("Update Lugar_Quejas set Hora = 'x'"), true));
    EXPECT_EQ(mostrados().size(), 3);
    EXPECT_EQ(entorno->terminaciones, 0);

    // Releasing the lock lets the old place be read back unchanged and lets new writes land, so no
    // transaction of ours stayed open.
    bloqueo.reset();
    EXPECT_EQ(GetLugar(5).Legajos, QStringLiteral("vigente"));
    EXPECT_GT(AgregarQueja(q), 0) << "nothing was left open";
    EXPECT_TRUE(GuardarLugar(nuevo, 5));
    EXPECT_EQ(GetLugar(5).Legajos, QStringLiteral("nuevo"));
}

namespace {

// Stands in for the engine's busy timeout on this thread's connection: each wait for another
// program's lock is one round, given up at once, so a test counts rounds instead of seconds.
int rondaOcupada(void* rondas, int vecesEnEstaEspera)
{
    // SQLite passes 0 on the first call of each wait, so counting only then counts waits;
    // returning 0 makes SQLite give up with SQLITE_BUSY at once.
    if (vecesEnEstaEspera == 0)
        ++*static_cast<int*>(rondas);
    return 0;
}

void contarRondasOcupada(int* rondas)
{
    // The Qt driver hands out the raw connection as a QVariant; the type-name check guards the
    // cast to sqlite3*.
    const QVariant h = MotorBD::Conexion().driver()->handle();
    ASSERT_STREQ(h.typeName(), "sqlite3*");
    // Registering a busy handler replaces the connection's busy timeout until another handler or
    // timeout is set.
    sqlite3_busy_handler(*static_cast<sqlite3* const*>(h.data()), rondaOcupada, rondas);
}

} // namespace

TEST_P(LocalBloqueada, EveryWriterAsksOnceAfterTheSameWaitAndNoStoresNothing)
{
    // The complaint exists beforehand so each writer has something to attach to, and its "Previa"
    // surname must survive every writer.
    FilaQueja(5, QStringLiteral("01/01/2024"), QStringLiteral("Previa"), QString(), QString());
    int rondas = 0;
    contarRondasOcupada(&rondas);
    const QString tipeado = QStringLiteral("Tipeado");
    RegQueja q = QuejaVacia();
    q.Apellido = tipeado;
    RegLugar l = LugarVacio();
    l.Legajos = tipeado;
    RegResolucion r = ResolucionVacia();
    r.IDQueja = 5;
    r.Detalle = tipeado;
    RegSeguimiento s = SeguimientoVacio();
    s.Queja = 5;
    s.Detalle = tipeado;
    // Each writer returns true only when it stored; seven writers under three kinds of lock make
    // 21 cases.
    const std::pair<const char*, std::function<bool()>> escritores[] = {
        {"new complaint", [&] { return AgregarQueja(q) != -1; }},
        {"field edit", [&] { return SetCampoQueja(5, 8, tipeado) == Escritura::Guardada; }},
        {"place", [&] { return GuardarLugar(l, 5); }},
        {"voucher", [&] { return AgregarComprobante(5, tipeado, QString(), QString(), 1) == Escritura::Guardada; }},
        {"follow-up",
         [&] { return AgregarSeguimiento(5, QStringLiteral("01/01/2024"), tipeado, 1) == Escritura::Guardada; }},
        {"resolution", [&] { return GuardarResolucion(r); }},
        {"import batch", [&] { return InsertarSeguimientos({s}).value(0).guardada; }},
    };
    // A write lock lets the writers read first; an exclusive one stops their reads too; a reader's
    // transaction (a backup, a report tool) lets them write and fails their commit, after an insert
    // that returns its key has handed that key back.
    const std::pair<QString, QString> bloqueos[] = {
        {QStringLiteral("BEGIN IMMEDIATE"), QString()},
        {QStringLiteral("BEGIN EXCLUSIVE"), QString()},
        {QStringLiteral("BEGIN"), QStringLiteral("Select COUNT(*) from Master_Quejas")},
    };
    for (const auto& [inicio, lectura] : bloqueos) {
        for (const auto& [nombre, guardar] : escritores) {
            SCOPED_TRACE(inicio.toStdString() + ", " + nombre);
            // A fresh lock per case, released at the end of the iteration by Bloqueo's destructor.
            Bloqueo bloqueo(QStringLiteral("otro-programa"), inicio, lectura);
            // Reset per case so each case's waits are counted alone.
            rondas = 0;
            const int antes = mostrados().size();
            entorno->dialogos->Responder(Respuesta::No);
            EXPECT_FALSE(guardar()) << "the window keeps what was typed";
            EXPECT_EQ(mostrados().size(), antes + 1) << "asked exactly once";
            EXPECT_TRUE(ultimo().texto.contains(QStringLiteral("bloqueada por otro equipo")))
                << ultimo().texto.toStdString();
            // Two calls with a zero count are two separate waits, each ended at once by the
            // handler.
            EXPECT_EQ(rondas, 2) << "every writer waits two busy timeouts before it asks";
        }
    }
    EXPECT_EQ(ErroresQuery, 0) << "a busy database is not a failed statement";
    EXPECT_EQ(entorno->terminaciones, 0);
    // Master_Quejas keeps only its prepared row and the other tables stay empty: no writer stored
    // anything under any lock.
    EXPECT_EQ(LeerTexto(QStringLiteral("Select Apellido from Master_Quejas")), QStringLiteral("Previa"));
    for (const char* tabla :
         {"Master_Quejas", "Lugar_Quejas", "Comprobantes_Quejas", "Seguimiento_quejas", "Resolucion_quejas"})
        EXPECT_EQ(LeerEntero(QStringLiteral("Select COUNT(*) from %1").arg(QLatin1String(tabla))),
                  QLatin1String(tabla) == QLatin1String("Master_Quejas") ? 1 : 0)
            << tabla;
}

// Locks of the local file only; the server's row locks wait without a timeout.
INSTANTIATE_TEST_SUITE_P(Motores, LocalBloqueada, ::testing::Values(MotorBD::ArchivoLocal), NombreMotor);
