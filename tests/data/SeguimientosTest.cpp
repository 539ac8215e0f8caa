/*
 * Tests how follow-ups are numbered, listed and saved, once per database engine.
 * AgregarSeguimiento, used by the window, numbers a complaint's follow-ups from that complaint's
 * own highest number. InsertarSeguimiento, used by the import, numbers from the highest in the
 * whole table. GetSeguimientos returns a complaint's follow-ups newest first, together with the
 * claimant's name. The helpers read stored numbers back, build filled import records, and create
 * complaints through AgregarQueja.
 */
#include "Seguimientos.h"
#include "BaseDePrueba.h"
#include "Conexion.h"
#include "ConsultasDePrueba.h"
#include "Quejas.h"
#include "Sql.h"
#include "Textos.h"

#include <QVector>

namespace {

// The stored numbers of a complaint's follow-ups, lowest first.
QVector<qint32> numeros(qint32 queja)
{
    // Returns the Pid values of the complaint in ascending order, or an empty vector when it has
    // none.
    QVector<qint32> r;
    EjecutarQuery(QStringLiteral("Select Pid from Seguimiento_quejas where Queja = ") + SqlEntero(queja) +
                  QStringLiteral(" order by Pid"));
    for (Rs.Requery(); !Rs.Eof(); Rs.MoveNext())
        r << Rs.Entero32(0);
    // The result is closed before returning so that the next query in a test can run.
    CerrarRs();
    return r;
}

RegSeguimiento importado(qint32 queja, const QString& detalle)
{
    // The import record carries its own name, date and user 4, which the reads in the second test
    // check.
    RegSeguimiento s = SeguimientoVacio();
    s.Queja = queja;
    s.ApYNom = QStringLiteral("D'Amico, Juan");
    s.Detalle = detalle;
    s.Fecha = QStringLiteral("01/02/2023");
    s.Usuario = 4;
    return s;
}

qint32 complaint(const QString& apellido, const QString& nombres)
{
    RegQueja q = QuejaVacia();
    q.fecha_queja = QStringLiteral("01/01/2024");
    q.Apellido = apellido;
    q.Nombres = nombres;
    // AgregarQueja returns the number given to the new complaint, which the tests then use as the
    // complaint key.
    return AgregarQueja(q);
}

} // namespace

class FollowUpData : public BaseDePrueba
{
};

TEST_P(FollowUpData, WindowFollowUpsAreNumberedPerComplaint)
{
    QuejasVacias({1, 2});
    // Two saves for complaint 1 give 1 and 2. Complaint 2 restarts at 1 because numbering is per
    // complaint.
    ASSERT_EQ(AgregarSeguimiento(1, QStringLiteral("01/01/2024"), QStringLiteral("uno"), 1), Escritura::Guardada);
    ASSERT_EQ(AgregarSeguimiento(1, QStringLiteral("02/01/2024"), QStringLiteral("dos"), 1), Escritura::Guardada);
    ASSERT_EQ(AgregarSeguimiento(2, QStringLiteral("02/01/2024"), QStringLiteral("otra"), 1), Escritura::Guardada);
    EXPECT_EQ(numeros(1), (QVector<qint32>{1, 2}));
    EXPECT_EQ(numeros(2), QVector<qint32>{1}) << "the first of a complaint is 1 even with others present";
}

TEST_P(FollowUpData, ImportedFollowUpsAreNumberedAcrossTheTableAndTheWindowContinuesFromThem)
{
    QuejasVacias({4, 5});
    // Complaint 3 was not created, yet the import stores its follow-up with number 1.
    InsertarSeguimiento(importado(3, QStringLiteral("a")));
    EXPECT_EQ(numeros(3), QVector<qint32>{1}) << "an empty table starts at 1";
    ASSERT_EQ(AgregarSeguimiento(5, QStringLiteral("01/01/2024"), QStringLiteral("b"), 1), Escritura::Guardada);
    ASSERT_EQ(AgregarSeguimiento(5, QStringLiteral("01/01/2024"), QStringLiteral("c"), 1), Escritura::Guardada);
    // After the import's 1 and the window's 1 and 2 for complaint 5, the table's highest number is
    // 2, so the import gives complaint 4 the number 3.
    InsertarSeguimiento(importado(4, QStringLiteral("d")));
    EXPECT_EQ(numeros(4), QVector<qint32>{3}) << "highest of the whole table plus one";
    // The window then continues from complaint 4's own highest (3) and stores 4.
    ASSERT_EQ(AgregarSeguimiento(4, QStringLiteral("01/01/2024"), QStringLiteral("e"), 1), Escritura::Guardada);
    EXPECT_EQ(numeros(4), (QVector<qint32>{3, 4}));

    ASSERT_TRUE(EjecutarQuery(QStringLiteral("Select ApYNom, Usuario, Detalle from Seguimiento_quejas where Queja = 4 "
                                             "and Pid = 3")));
    // The imported row keeps its own name and user 4 and is not replaced by the logged-in user.
    EXPECT_EQ(Rs.Texto(0), QStringLiteral("D'Amico, Juan"));
    EXPECT_EQ(Rs.Entero16(1), 4);
    EXPECT_EQ(Rs.Texto(2), QStringLiteral("d"));
    CerrarRs();
    EXPECT_EQ(ErroresQuery, 0);
}

TEST_P(FollowUpData, TheListComesNewestFirstWithTheClaimantsName)
{
    const qint32 q = complaint(QStringLiteral("Pérez"), QStringLiteral("Ana"));
    // The text is passed already escaped and the list returns it escaped, with "|~|" where the
    // apostrophe was.
    ASSERT_EQ(
        AgregarSeguimiento(q, QStringLiteral("05/03/2026"), EscaparComillas(QStringLiteral("llamó a l'oficina")), 7),
        Escritura::Guardada);
    // "6/3/2026" comes back padded as "06/03/2026", and the later date sorts first.
    ASSERT_EQ(AgregarSeguimiento(q, QStringLiteral("6/3/2026"), QStringLiteral("segundo"), 8), Escritura::Guardada);

    const RegListaSeguimientos l = GetSeguimientos(q);
    EXPECT_EQ(l.Queja, q);
    EXPECT_EQ(l.Reclamante, QStringLiteral("Pérez, Ana"));
    // Ultimo is the index of the last item: 1 for two items and -1 for none.
    ASSERT_EQ(l.Ultimo, 1);
    ASSERT_EQ(l.Items.size(), 2);
    EXPECT_EQ(l.Items[0].Detalle, QStringLiteral("segundo"));
    EXPECT_EQ(l.Items[0].Fecha, QStringLiteral("06/03/2026"));
    EXPECT_EQ(l.Items[0].Usuario, 8);
    EXPECT_EQ(l.Items[1].Detalle, QStringLiteral("llamó a l|~|oficina")) << "kept escaped for the caller";
    EXPECT_EQ(l.Items[1].Fecha, QStringLiteral("05/03/2026"));
    // List items leave Queja at 0 and the name empty. The claimant comes once, at list level, as
    // "surname, given names".
    EXPECT_EQ(l.Items[1].Queja, 0);
    EXPECT_TRUE(l.Items[1].ApYNom.isEmpty());
    EXPECT_FALSE(Rs.Abierto());
}

TEST_P(FollowUpData, AComplaintWithoutFollowUpsStillCarriesTheClaimant)
{
    const qint32 q = complaint(QStringLiteral("Gómez"), QString());
    const RegListaSeguimientos l = GetSeguimientos(q);
    EXPECT_EQ(l.Ultimo, -1);
    EXPECT_TRUE(l.Items.isEmpty());
    // With empty given names the ", " separator is still kept.
    EXPECT_EQ(l.Reclamante, QStringLiteral("Gómez, "));
}

TEST_P(FollowUpData, ANumberWithoutAComplaintGivesAnEmptyListAndAnEmptyClaimant)
{
    // An unknown complaint echoes its number in Queja, gives no claimant, and counts no error or
    // termination.
    const RegListaSeguimientos l = GetSeguimientos(404);
    EXPECT_EQ(l.Ultimo, -1);
    EXPECT_EQ(l.Queja, 404);
    EXPECT_TRUE(l.Reclamante.isEmpty());
    EXPECT_EQ(ErroresQuery, 0);
    EXPECT_EQ(entorno->terminaciones, 0);
}

TEST_P(FollowUpData, AFailedWindowInsertIsReportedButNeitherCountedNorLogged)
{
    QuejasVacias({1});
    // Reads still work, inserts fail: the table stands behind a view that takes no rows.
    Ejecutar(QStringLiteral("ALTER TABLE Seguimiento_quejas RENAME TO Seguimiento_guardado"));
    Ejecutar(QStringLiteral("CREATE VIEW Seguimiento_quejas AS SELECT DISTINCT * FROM Seguimiento_guardado"));
    // The failure shows only in the NoGuardada result: no error count, no log entry, no
    // termination and no dialog.
    EXPECT_EQ(AgregarSeguimiento(1, QStringLiteral("01/01/2024"), QStringLiteral("ab"), 1), Escritura::NoGuardada);
    EXPECT_EQ(ErroresQuery, 0);
    EXPECT_TRUE(entorno->errLog().isEmpty());
    EXPECT_EQ(entorno->terminaciones, 0);
    EXPECT_TRUE(entorno->dialogos->mostrados.isEmpty());
    EXPECT_TRUE(numeros(1).isEmpty());
    Ejecutar(QStringLiteral("DROP VIEW Seguimiento_quejas"));
    Ejecutar(QStringLiteral("ALTER TABLE Seguimiento_guardado RENAME TO Seguimiento_quejas"));
    // After the table is restored the next save succeeds, so the failed insert left nothing open
    // that would block it.
    EXPECT_EQ(AgregarSeguimiento(1, QStringLiteral("01/01/2024"), QStringLiteral("ok"), 1), Escritura::Guardada)
        << "nothing left open";
}

INSTANCIAR_EN_MOTORES(FollowUpData);
