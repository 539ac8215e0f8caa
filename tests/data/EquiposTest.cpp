/*
 * Tests the workstation register kept in Registros_Quejas. RegistrarMAC inserts or refreshes one
 * row per user, and DesconectarMAC clears that user's Conectado flag. GetRegistrosDepurados
 * returns the list, marks rows stale and purges disconnected rows of other versions. The fixture
 * pins the clock and the current user. The helpers either seed rows straight into the table or
 * read back PID=Conectado pairs, so each test can compare what the list reports with what is left
 * in the table.
 */
#include "Equipos.h"
#include "Aplicacion.h"
#include "BaseDePrueba.h"
#include "Conexion.h"
#include "ConsultasDePrueba.h"
#include "Reloj.h"
#include "Sql.h"
#include "Usuarios.h"

namespace {

// The tests rely on this being unlike Aplicacion::VersionTexto(), so rows seeded with it count as
// another version.
const QString kVersionVieja = QStringLiteral("0.0.1");

int contar()
{
    // Counts every row, connected or not, so it can show that a second registration updated a row
    // rather than added one.
    return LeerEntero(QStringLiteral("SELECT COUNT(*) FROM Registros_Quejas"));
}

// Writes a row directly, skipping RegistrarMAC, so a test can choose Fecha, Hora, Conectado and
// Version freely. Nombre is always 'N'. Fecha uses the dd/MM/yyyy form of hoy and ayer.
void agregarFila(qint32 pid, qint16 usuario, const QString& fecha, const QString& hora, int conectado,
                 const QString& version, const QString& pc = QStringLiteral("PC1"),
                 const QString& mac = QStringLiteral("00:11:22:33:44:55"))
{
    Ejecutar(QStringLiteral("INSERT INTO Registros_Quejas (PID, MAC, Nombre, Usuario, Fecha, Hora, PC, Version, "
                            "Conectado) VALUES (%1, %2, 'N', %3, %4, %5, %6, %7, %8)")
                 .arg(SqlEntero(pid), SqlTexto(mac), SqlEntero(usuario), SqlTexto(fecha), SqlTexto(hora), SqlTexto(pc),
                      SqlTexto(version), SqlEntero(conectado)));
}

QStringList pids(const RegListaEquipos& l)
{
    QStringList r;
    // Keeps the list's own order, so the result checks the sorting as well as the states.
    for (const RegEquipo& e : l.Items)
        r << QString::number(e.PID) + QLatin1Char('=') + e.Conectado;
    return r;
}

QString pidsEnTabla()
{
    // Always sorts by PID, so it shows the table state whatever order the list uses. An empty
    // table joins to an empty string.
    return LeerFilas(QStringLiteral("SELECT PID, Conectado FROM Registros_Quejas ORDER BY PID"), 2, QStringLiteral("="))
        .join(QLatin1Char(' '));
}

} // namespace

class RegistroEquipos : public BaseDePrueba
{
protected:
    void Preparar() override
    {
        // The apostrophe in the surname checks that the stored name is quoted correctly.
        UsuarioActual.Pid = 3;
        UsuarioActual.Apellido = QStringLiteral("O'Brien");
        UsuarioActual.Nombres = QStringLiteral("Ana");
        // The 500 ms are there to show that Hora is stored truncated to whole seconds, as
        // "12:00:00".
        fijarHora(QTime(12, 0, 0, 500));
    }
    void TearDown() override
    {
        // Clears the fake clock so that the fixed moment cannot leak into later tests.
        Reloj::EstablecerReloj(nullptr);
        BaseDePrueba::TearDown();
    }

    void fijarHora(QTime hora, QDate dia = QDate(2024, 3, 15))
    {
        const QDateTime momento(dia, hora);
        // Every call returns the same captured moment, so time never advances within a test.
        Reloj::EstablecerReloj([momento] { return momento; });
    }

    const QString hoy = QStringLiteral("15/03/2024");
    const QString ayer = QStringLiteral("14/03/2024");
    const QString actual = Aplicacion::VersionTexto();
};

TEST_P(RegistroEquipos, TheFirstLoginInsertsAConnectedRowWithTheDisplayName)
{
    RegistrarMAC(QStringLiteral("AA:BB:CC:DD:EE:FF"), QStringLiteral("CAJA-1"));
    const RegListaEquipos l = GetRegistrosDepurados();
    // Ultimo 0 means the list holds exactly one item.
    ASSERT_EQ(l.Ultimo, 0);
    const RegEquipo& e = l.Items[0];
    EXPECT_EQ(e.PID, 1);
    EXPECT_EQ(e.MAC, QStringLiteral("AA:BB:CC:DD:EE:FF"));
    EXPECT_EQ(e.Nombre, QStringLiteral("O'Brien, Ana"));
    EXPECT_EQ(e.Usuario, 3);
    EXPECT_EQ(e.Fecha, hoy);
    EXPECT_EQ(e.Hora, QStringLiteral("12:00:00"));
    EXPECT_EQ(e.PC, QStringLiteral("CAJA-1"));
    EXPECT_EQ(e.Version, actual);
    EXPECT_EQ(e.Conectado, QStringLiteral("1"));
}

TEST_P(RegistroEquipos, ALaterHeartbeatRefreshesTheRowButKeepsTheName)
{
    RegistrarMAC(QStringLiteral("AA"), QStringLiteral("CAJA-1"));
    // The disconnection must leave the row at Conectado 0 rather than deleting it.
    DesconectarMAC(QStringLiteral("AA"));
    EXPECT_EQ(pidsEnTabla(), QStringLiteral("1=0"));

    UsuarioActual.Apellido = QStringLiteral("Otro");
    fijarHora(QTime(18, 30, 5), QDate(2024, 3, 16));
    // Same MAC and user on a later day: the row keeps its original Nombre, while Fecha, Hora, PC
    // and Conectado take the new values.
    RegistrarMAC(QStringLiteral("AA"), QStringLiteral("CAJA-2"));
    EXPECT_EQ(contar(), 1);
    EXPECT_EQ(LeerTexto(QStringLiteral("SELECT Nombre || '|' || Fecha || '|' || Hora || '|' || PC || '|' || Conectado "
                                       "FROM Registros_Quejas")),
              QStringLiteral("O'Brien, Ana|16/03/2024|18:30:05|CAJA-2|1"));
}

TEST_P(RegistroEquipos, EachUserOfAWorkstationHasARowOfItsOwn)
{
    // An empty MAC is accepted. The second call comes from user 4, so it adds PID 2 instead of
    // touching PID 1.
    RegistrarMAC(QString(), QStringLiteral("SIN-RED"));
    UsuarioActual.Pid = 4;
    RegistrarMAC(QString(), QStringLiteral("SIN-RED"));
    // Only the current user's row, PID 2, is disconnected. A MAC with no row changes nothing.
    DesconectarMAC(QString());
    EXPECT_EQ(pidsEnTabla(), QStringLiteral("1=1 2=0"));
    DesconectarMAC(QStringLiteral("otra"));
    EXPECT_EQ(pidsEnTabla(), QStringLiteral("1=1 2=0"));
}

TEST_P(RegistroEquipos, ARegistrationThatCannotReadItsRowIsLoggedUnderItsStep)
{
    // With the table gone, the lookup fails, and the failing SQL is logged together with its step.
    ASSERT_TRUE(EjecutarQuery(QStringLiteral("DROP TABLE Registros_Quejas")));
    RegistrarMAC(QStringLiteral("AA"), QStringLiteral("PC"));
    DesconectarMAC(QStringLiteral("AA"));
    const QString log = entorno->errLog();
    EXPECT_TRUE(log.contains(QStringLiteral("Secuencia: Select PID from Registros_Quejas where MAC = 'AA'")));
    EXPECT_EQ(log.count(QStringLiteral(" - Metodo: EjecutarQuery en Registrar MAC")), 1)
        << "the disconnection ends quietly";
    // The failure neither ends the program nor shows a dialog.
    EXPECT_EQ(entorno->terminaciones, 0);
    EXPECT_TRUE(entorno->dialogos->mostrados.isEmpty());
}

TEST_P(RegistroEquipos, ConnectedRowsComeFirstThenByPid)
{
    agregarFila(1, 1, hoy, QStringLiteral("11:59:00"), 0, actual);
    agregarFila(2, 2, hoy, QStringLiteral("11:59:00"), 1, actual);
    agregarFila(3, 3, hoy, QStringLiteral("11:59:00"), 0, actual);
    agregarFila(4, 4, hoy, QStringLiteral("11:59:00"), 1, actual);
    EXPECT_EQ(pids(GetRegistrosDepurados()), (QStringList{"2=1", "4=1", "1=0", "3=0"}));
}

TEST_P(RegistroEquipos, ARowSilentForExactlyTenMinutesStaysConnected)
{
    // The clock is at 12:00:00.5. 11:50:00 is exactly ten minutes old and stays connected.
    // 11:49:59 is ten minutes and one second old and goes stale. Yesterday's row and the row at
    // 9:05 go stale too.
    agregarFila(1, 1, hoy, QStringLiteral("11:50:00"), 1, actual);
    agregarFila(2, 2, hoy, QStringLiteral("11:49:59"), 1, actual);
    agregarFila(3, 3, ayer, QStringLiteral("23:59:59"), 1, actual);
    agregarFila(4, 4, hoy, QStringLiteral("9:05:00"), 1, actual);
    const RegListaEquipos l = GetRegistrosDepurados();
    EXPECT_EQ(pids(l), (QStringList{"1=1", "2=0", "3=0", "4=0"})) << "the list shows the new state at once";
    // The unpadded hour written by agregarFila comes back as "09:05:00".
    EXPECT_EQ(l.Items[3].Hora, QStringLiteral("09:05:00"));
    EXPECT_EQ(pidsEnTabla(), QStringLiteral("1=1 2=0 3=0 4=0"));
}

TEST_P(RegistroEquipos, BeforeTenPastMidnightNothingOfTodayIsStale)
{
    // At 00:09:59, today's 00:00:00 row is under ten minutes old and stays connected. Yesterday's
    // 23:59:59 still goes stale, although it is only ten minutes earlier.
    fijarHora(QTime(0, 9, 59));
    agregarFila(1, 1, hoy, QStringLiteral("00:00:00"), 1, actual);
    agregarFila(2, 2, ayer, QStringLiteral("23:59:59"), 1, actual);
    // Seeding rows changes no state; only GetRegistrosDepurados does.
    EXPECT_EQ(pidsEnTabla(), QStringLiteral("1=1 2=1"));
    GetRegistrosDepurados();
    EXPECT_EQ(pidsEnTabla(), QStringLiteral("1=1 2=0"));
}

TEST_P(RegistroEquipos, ALoneDisconnectedRowOfAnotherVersionIsPurgedButStaysInTheList)
{
    agregarFila(1, 1, hoy, QStringLiteral("11:59:00"), 0, kVersionVieja);
    agregarFila(2, 2, hoy, QStringLiteral("11:59:00"), 0, actual);
    agregarFila(3, 3, hoy, QStringLiteral("11:59:00"), 1, kVersionVieja);
    // The returned list still holds PID 1, but the table no longer does after the call. PID 3
    // survives because it is connected.
    const RegListaEquipos l = GetRegistrosDepurados();
    EXPECT_EQ(pids(l), (QStringList{"3=1", "1=0", "2=0"}));
    EXPECT_EQ(pidsEnTabla(), QStringLiteral("2=0 3=1"));
}

TEST_P(RegistroEquipos, TwoDisconnectedRowsOfTheSameOldVersionArePurgedOnePerCall)
{
    agregarFila(1, 5, hoy, QStringLiteral("11:59:00"), 0, kVersionVieja, QStringLiteral("PC1"));
    agregarFila(2, 5, ayer, QStringLiteral("11:59:00"), 0, kVersionVieja, QStringLiteral("PC2"));
    // Both rows qualify, yet each call removes only one of them, the lower PID first.
    GetRegistrosDepurados();
    EXPECT_EQ(pidsEnTabla(), QStringLiteral("2=0"));
    GetRegistrosDepurados();
    EXPECT_EQ(pidsEnTabla(), QString());
}

TEST_P(RegistroEquipos, AnotherVersionsLeftoverGoesOnlyWhenBothDateAndPcDiffer)
{
    // User 5 works today on PC1; an old row from another day and PC goes, one sharing the PC stays.
    agregarFila(1, 5, hoy, QStringLiteral("11:59:00"), 1, actual, QStringLiteral("PC1"));
    // User 5 has a row from today on PC1, so this old-version row, from another day and on PC2, is
    // purged.
    agregarFila(2, 5, ayer, QStringLiteral("08:00:00"), 0, kVersionVieja, QStringLiteral("PC2"));
    agregarFila(3, 6, hoy, QStringLiteral("11:59:00"), 1, actual, QStringLiteral("PC1"));
    agregarFila(4, 6, ayer, QStringLiteral("08:00:00"), 0, kVersionVieja, QStringLiteral("PC1"));
    agregarFila(5, 6, ayer, QStringLiteral("08:00:00"), 0, actual, QStringLiteral("PC1"));
    GetRegistrosDepurados();
    // Row 4 is also compared with itself (same old version) and goes; row 5 has the running version.
    EXPECT_EQ(pidsEnTabla(), QStringLiteral("1=1 3=1 5=0"));

    agregarFila(6, 7, hoy, QStringLiteral("11:59:00"), 1, actual, QStringLiteral("PC1"));
    // The date and PC both differ here, but the row has the running version, so it stays.
    agregarFila(7, 7, ayer, QStringLiteral("08:00:00"), 0, actual, QStringLiteral("PC2"));
    GetRegistrosDepurados();
    EXPECT_EQ(pidsEnTabla(), QStringLiteral("1=1 3=1 5=0 6=1 7=0")) << "rows of the running version stay";
}

// Runs every test of the fixture once for each engine the macro instantiates.
INSTANCIAR_EN_MOTORES(RegistroEquipos);
