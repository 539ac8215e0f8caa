/*
 * Tests the resolution store once per database engine, with user 7 logged in and empty complaints
 * 40 and 41 in place. GuardarResolucion is the window's save: it replaces every row of a complaint
 * and records the logged-in user. InsertarResolucion is the import's insert: it keeps the record's
 * own user, refuses a second row for the same complaint, and logs failures without stopping.
 * GetResolucion reads a complaint's row back and EstadoDeResolucion turns its flags into a state.
 * The later tests cover a failed save, two threads saving at once, and a database without the
 * per-complaint key being repaired when it reconnects.
 */
#include "Resoluciones.h"
#include "BaseDePrueba.h"
#include "Conexion.h"
#include "ConsultasDePrueba.h"
#include "Usuarios.h"

#include <atomic>

namespace {

// "PID:Detalle" of every row of a complaint, by PID.
QString filas(qint32 queja)
{
    // LeerFilas reads two columns per row and joins them with ":", and the rows are then joined
    // with spaces. A complaint with rows 1 and 3 gives "1:x 3:y", and one with no rows gives an
    // empty string, as the check after the failed import expects.
    return LeerFilas(
               QStringLiteral("SELECT PID, Detalle FROM Resolucion_quejas WHERE IDQueja = %1 ORDER BY PID").arg(queja),
               2, QStringLiteral(":"))
        .join(QLatin1Char(' '));
}

// Builds a fully filled import record, so an imported row can be told apart from a blank one when
// it is read back.
RegResolucion importada(qint32 queja, const QString& detalle, qint16 cerrada)
{
    RegResolucion r = ResolucionVacia();
    r.IDQueja = queja;
    r.Detalle = detalle;
    r.Sancion = QStringLiteral("Ninguna");
    r.Monto = QStringLiteral("0");
    r.Cerrada = cerrada;
    // 12 is not the logged-in user 7, so the read in
    // ImportedRowsReadWithoutAnnulmentAndKeepTheirUser shows that the import keeps the record's
    // own user.
    r.Usuario = 12;
    // The unpadded "1/3/2024" reads back as "01/03/2024", which shows that dates are padded on
    // read.
    r.Fecha = QStringLiteral("1/3/2024");
    r.FechaFin = QStringLiteral("01/01/1900");
    r.Supervisor = QStringLiteral("Zoe");
    return r;
}

} // namespace

class ResolucionesDatos : public BaseDePrueba
{
protected:
    // Runs before each test. User 7 is the user that window saves must record, and complaints 40
    // and 41 exist with no resolution.
    void Preparar() override
    {
        UsuarioActual.Pid = 7;
        QuejasVacias({40, 41});
    }
};

TEST_P(ResolucionesDatos, AComplaintWithoutAResolutionReadsAsEditable)
{
    // A complaint with no row reads back with IDQueja -1, every text empty and every flag 0, and
    // that record counts as Editable.
    const RegResolucion r = GetResolucion(40);
    EXPECT_EQ(r.IDQueja, -1);
    EXPECT_TRUE(r.Detalle.isEmpty() && r.Sancion.isEmpty() && r.Monto.isEmpty() && r.Fecha.isEmpty() &&
                r.FechaFin.isEmpty() && r.Supervisor.isEmpty());
    EXPECT_EQ(r.Cerrada, 0);
    EXPECT_EQ(r.Anulado, 0);
    EXPECT_EQ(r.usr_Anula, 0);
    EXPECT_EQ(EstadoDeResolucion(r), EstadoQueja::Editable);
    EXPECT_FALSE(Rs.Abierto());

    // A blank record has IDQueja 0, not -1, so a caller can tell a fresh record from a lookup that
    // found nothing.
    const RegResolucion vacia = ResolucionVacia();
    EXPECT_EQ(vacia.IDQueja, 0);
    EXPECT_EQ(vacia.usr_Anula, 0);
}

TEST_P(ResolucionesDatos, ASaveStoresTheTextsAsTypedAndTheLoggedInUser)
{
    RegResolucion r = ResolucionVacia();
    r.IDQueja = 40;
    // The apostrophes and the percent sign must be stored exactly as typed.
    r.Detalle = QStringLiteral("Se reintegró el 50% al Sr. O'Brien");
    r.Sancion = QStringLiteral("Apercibimiento 'leve'");
    r.Monto = QStringLiteral("1500.50");
    r.Fecha = QStringLiteral("2/3/2024");
    r.FechaFin = QStringLiteral("01/01/1900");
    r.Cerrada = 1;
    // 99 is set only to show that the save ignores it and stores the logged-in user 7 instead.
    r.Usuario = 99;
    r.Supervisor = QStringLiteral("D'Amico");
    // A usr_Anula of -1 must come back unchanged, while a read that finds no row gives 0.
    r.usr_Anula = -1;
    EXPECT_TRUE(GuardarResolucion(r));
    EXPECT_EQ(LeerTexto(QStringLiteral("SELECT PID FROM Resolucion_quejas")), QStringLiteral("1"))
        << "the first save on an empty table gets PID 1";

    const RegResolucion l = GetResolucion(40);
    // The -1 marker is kept only for a missing row; a found row leaves IDQueja at 0.
    EXPECT_EQ(l.IDQueja, 0) << "a found row leaves IDQueja at 0";
    EXPECT_EQ(l.Detalle, r.Detalle);
    EXPECT_EQ(l.Sancion, r.Sancion);
    EXPECT_EQ(l.Monto, r.Monto);
    // "2/3/2024" is stored as a date and reads back padded to "02/03/2024".
    EXPECT_EQ(l.Fecha, QStringLiteral("02/03/2024"));
    EXPECT_EQ(l.FechaFin, QStringLiteral("01/01/1900"));
    EXPECT_EQ(l.Cerrada, 1);
    EXPECT_EQ(l.Usuario, 7) << "always the logged-in user";
    EXPECT_EQ(l.Supervisor, QStringLiteral("D'Amico"));
    EXPECT_EQ(l.Anulado, 0);
    EXPECT_EQ(l.usr_Anula, -1);
    // Cerrada 1 with Anulado 0 gives Solucionada.
    EXPECT_EQ(EstadoDeResolucion(l), EstadoQueja::Solucionada);
}

TEST_P(ResolucionesDatos, ASaveReplacesEveryRowOfTheComplaintOnly)
{
    // The three import inserts get PID 1 (complaint 40), nothing (the second row for 40 is
    // refused), and PID 2 (complaint 41). Each call returns 0 whether or not it stored a row.
    RegResolucion a = importada(40, QStringLiteral("primera"), 0);
    RegResolucion b = importada(40, QStringLiteral("segunda"), 2);
    RegResolucion otra = importada(41, QStringLiteral("ajena"), 1);
    EXPECT_EQ(InsertarResolucion(a), 0);
    EXPECT_EQ(InsertarResolucion(b), 0);
    EXPECT_EQ(InsertarResolucion(otra), 0);
    EXPECT_EQ(filas(40), QStringLiteral("1:primera")) << "the import keeps the row a complaint has, one at most";
    EXPECT_TRUE(entorno->errLog().contains(QStringLiteral("la queja 40 ya tiene una resolución")))
        << entorno->errLog().toStdString();
    // The refused row is only logged and does not raise terminaciones.
    EXPECT_EQ(entorno->terminaciones, 0);

    RegResolucion nueva = ResolucionVacia();
    nueva.IDQueja = 40;
    nueva.Detalle = QStringLiteral("definitiva");
    // The save deletes complaint 40's row 1 and then takes the highest key left (2, which belongs
    // to complaint 41) plus 1, giving 3.
    EXPECT_TRUE(GuardarResolucion(nueva));
    EXPECT_EQ(filas(40), QStringLiteral("3:definitiva"));
    EXPECT_EQ(filas(41), QStringLiteral("2:ajena"));
}

TEST_P(ResolucionesDatos, TheNewKeyIsTheHighestLeftAfterTheComplaintsOwnRowsAreGone)
{
    // The imports give complaint 41 PID 1 and complaint 40 PID 2.
    RegResolucion ajena = importada(41, QStringLiteral("ajena"), 0);
    RegResolucion propia = importada(40, QStringLiteral("propia"), 0);
    InsertarResolucion(ajena);
    InsertarResolucion(propia);
    EXPECT_EQ(filas(40), QStringLiteral("2:propia"));

    RegResolucion r = ResolucionVacia();
    r.IDQueja = 40;
    r.Detalle = QStringLiteral("nueva");
    // The save deletes row 2 first, so the highest key left is 1 and the new row reuses 2. Saving
    // again repeats the same steps and gives 2 again.
    ASSERT_TRUE(GuardarResolucion(r));
    EXPECT_EQ(filas(40), QStringLiteral("2:nueva")) << "the key is read once the old row is deleted";
    ASSERT_TRUE(GuardarResolucion(r));
    EXPECT_EQ(filas(40), QStringLiteral("2:nueva"));

    // A stray row without a complaint is not deleted, so its key still counts.
    Ejecutar(QStringLiteral("INSERT INTO Resolucion_quejas (PID, IDQueja, Cerrada) VALUES (9, NULL, 0)"));
    // Row 2 is deleted but the stray row 9 stays, so the new key is 9 + 1 = 10.
    ASSERT_TRUE(GuardarResolucion(r));
    EXPECT_EQ(filas(40), QStringLiteral("10:nueva"));
    EXPECT_EQ(filas(41), QStringLiteral("1:ajena"));
}

TEST_P(ResolucionesDatos, ImportedRowsReadWithoutAnnulmentAndKeepTheirUser)
{
    RegResolucion r = importada(40, QStringLiteral("importada"), 2);
    InsertarResolucion(r);
    // The import leaves Anulado NULL in the table (COALESCE shows -9), yet the read gives 0.
    EXPECT_EQ(LeerTexto(QStringLiteral("SELECT COALESCE(Anulado, -9) FROM Resolucion_quejas")), QStringLiteral("-9"));
    const RegResolucion l = GetResolucion(40);
    EXPECT_EQ(l.Anulado, 0);
    EXPECT_EQ(l.usr_Anula, 0);
    EXPECT_EQ(l.Usuario, 12);
    EXPECT_EQ(l.Supervisor, QStringLiteral("Zoe"));
    EXPECT_EQ(l.Fecha, QStringLiteral("01/03/2024"));
    EXPECT_EQ(l.Cerrada, 2);
    EXPECT_EQ(EstadoDeResolucion(l), EstadoQueja::Solucionada) << "the case window takes any non-zero flag as set";
}

TEST_P(ResolucionesDatos, AnAnnulledComplaintStaysAnnulledWhenAlsoSolved)
{
    // A record that is both closed and annulled reads as Anulada.
    RegResolucion r = ResolucionVacia();
    r.IDQueja = 40;
    r.Cerrada = 1;
    r.Anulado = 1;
    r.usr_Anula = 7;
    GuardarResolucion(r);
    const RegResolucion l = GetResolucion(40);
    EXPECT_EQ(l.usr_Anula, 7);
    EXPECT_EQ(EstadoDeResolucion(l), EstadoQueja::Anulada);

    // Saving again with both flags at 0 overwrites them, and the state returns to Editable.
    r.Cerrada = 0;
    r.Anulado = 0;
    GuardarResolucion(r);
    EXPECT_EQ(EstadoDeResolucion(GetResolucion(40)), EstadoQueja::Editable);
}

TEST_P(ResolucionesDatos, AFailedSaveKeepsTheOldResolution)
{
    // The table is rebuilt with a CHECK that rejects the text 'rechazada' plus the unique index on
    // the complaint, so the insert of a replacing save can be made to fail.
    Ejecutar(QStringLiteral("DROP TABLE Resolucion_quejas"));
    Ejecutar(QStringLiteral("CREATE TABLE Resolucion_quejas (PID INTEGER PRIMARY KEY, IDQueja INTEGER, Detalle TEXT "
                            "CHECK (Detalle <> 'rechazada'), Sancion TEXT, Monto TEXT, Fecha DATE, Cerrada INTEGER, "
                            "Usuario INTEGER, supervisor TEXT, FechaFin DATE, Anulado INTEGER, usr_Anula INTEGER)"));
    Ejecutar(QStringLiteral("CREATE UNIQUE INDEX Resolucion_quejas_IDQueja ON Resolucion_quejas (IDQueja)"));
    RegResolucion r = ResolucionVacia();
    r.IDQueja = 40;
    r.Detalle = QStringLiteral("vigente");
    ASSERT_TRUE(GuardarResolucion(r));

    r.Detalle = QStringLiteral("rechazada");
    // The failed insert must leave the earlier row ("1:vigente") in place, so the old row's delete
    // cannot stay on its own. The failed window save raises entorno's terminaciones to 1.
    EXPECT_FALSE(GuardarResolucion(r));
    EXPECT_EQ(entorno->terminaciones, 1);
    EXPECT_EQ(filas(40), QStringLiteral("1:vigente"));

    // The import's insert is silent: logged, and the import goes on.
    r.IDQueja = 41;
    // The same rejected text through the import returns 0, leaves terminaciones at 1, stores
    // nothing for 41, and logs the statement.
    EXPECT_EQ(InsertarResolucion(r), 0);
    EXPECT_EQ(entorno->terminaciones, 1);
    EXPECT_EQ(filas(40), QStringLiteral("1:vigente"));
    EXPECT_EQ(filas(41), QString());
    EXPECT_TRUE(entorno->errLog().contains(QStringLiteral("Insert Into Resolucion_quejas")));
}

TEST_P(ResolucionesDatos, SavesFromTwoWorkstationsAtOnceKeepOneRowPerComplaint)
{
    // Thread h saves complaints h*1000 + i%10 (0–9 for thread 0, 1000–1009 for thread 1), each one
    // four times. It also imports complaints 5000 + h*40 + i (5000–5039 and 5040–5079), so 20 and
    // 80 rows are expected.
    constexpr int kPorHilo = 40;
    QuejasVacias({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009});
    std::atomic<int> fallas{0};
    EnHilos(2, [&](int h) {
        for (int i = 0; i < kPorHilo; ++i) {
            RegResolucion r = ResolucionVacia();
            r.IDQueja = h * 1000 + i % 10; // each complaint saved several times
            r.Detalle = QStringLiteral("vuelta %1").arg(i);
            if (!GuardarResolucion(r))
                ++fallas;
            RegResolucion imp = importada(5000 + h * kPorHilo + i, QStringLiteral("import"), 0);
            InsertarResolucion(imp);
        }
        // ErroresQuery is added once per thread, so failed statements count along with failed
        // saves.
        fallas += ErroresQuery;
    });
    EXPECT_EQ(fallas, 0);
    EXPECT_EQ(LeerTexto(QStringLiteral("SELECT COUNT(*) FROM Resolucion_quejas WHERE IDQueja < 5000")),
              QStringLiteral("20"));
    EXPECT_EQ(LeerTexto(QStringLiteral("SELECT COUNT(*) FROM Resolucion_quejas WHERE IDQueja >= 5000")),
              QString::number(2 * kPorHilo));
    // The last save of complaint 1009 comes from thread 1 with i = 39, so "vuelta 39" is the text
    // that must be kept.
    EXPECT_EQ(GetResolucion(1009).Detalle, QStringLiteral("vuelta 39"));
    EXPECT_TRUE(entorno->errLog().isEmpty());
}

TEST_P(ResolucionesDatos, ADatabaseFromBeforeTheKeyKeepsEachComplaintsNewestRow)
{
    // As an earlier version left it: no key on the complaint, and two workstations' saves or a
    // repeated import gave some complaints several rows.
    Ejecutar(QStringLiteral("DROP INDEX Resolucion_quejas_IDQueja"));
    // Complaint 40 gets PIDs 3, 8 and 5, so the highest, 8 ("nueva"), is the one that must
    // survive. The two rows with no complaint are kept.
    for (const char* fila : {"(3, 40, 'vieja')", "(8, 40, 'nueva')", "(5, 40, 'media')", "(4, 41, 'sola')",
                             "(6, NULL, 'suelta')", "(7, NULL, 'otra suelta')"})
        Ejecutar(QStringLiteral("INSERT INTO Resolucion_quejas (PID, IDQueja, Detalle) VALUES ") +
                 QString::fromLatin1(fila));
    Reconectar();
    ASSERT_TRUE(BaseConectada);

    EXPECT_EQ(filas(40), QStringLiteral("8:nueva"));
    EXPECT_EQ(filas(41), QStringLiteral("4:sola"));
    EXPECT_EQ(LeerEntero(QStringLiteral("SELECT COUNT(*) FROM Resolucion_quejas WHERE IDQueja IS NULL")), 2);
    // Once the reconnect has restored the unique key, a second row for complaint 41 is refused.
    EXPECT_FALSE(EjecutarQuery(QStringLiteral("INSERT INTO Resolucion_quejas (PID, IDQueja) VALUES (20, 41)"), true))
        << "the key now holds";
    // Reconnecting again on an already repaired table must leave the rows as they are.
    Reconectar();
    EXPECT_EQ(filas(40), QStringLiteral("8:nueva")) << "a later start changes nothing";
}

// Runs every ResolucionesDatos test once per database engine.
INSTANCIAR_EN_MOTORES(ResolucionesDatos);
