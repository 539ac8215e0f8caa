/*
 * Drives the complaint statistics window through its widgets on each database engine. The fixture
 * seeds reasons, categories and complaints with SQL, types a period into the Desde and Hasta
 * boxes, and clicks SacarConsulta. It then reads the MsfSalida grid back as a compact string.
 * Double-clicking a grid row opens the DetallesL drill-down, whose Msf1 grid is read the same way.
 * Each test follows the order: seed, open, set the period, click, then read. Messages are checked
 * through the dialog recorder in entorno.
 */
#include "Reportes.h"
#include "Conexion.h"
#include "ConsultasDePrueba.h"
#include "DetallesL.h"
#include "Estadisticas.h"
#include "FechasPeriodo.h"
#include "Formularios.h"
#include "Sql.h"
#include "Textos.h"
#include "VentanaDePrueba.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

// The statistics window and its drill-down, on both engines.
class VentanaReportes : public VentanaDePrueba
{
protected:
    void TearDown() override
    {
        VentanaDePrueba::TearDown();
        // Runs after the base teardown and replaces the shared QuejasDetalle with a
        // default-constructed value, so nothing from this test's drill-down carries into the next
        // one.
        QuejasDetalle = RegListaQuejas();
    }

    void queja(qint32 pid, qint16 motivoPid, qint16 causaPid, const QString& fechaLugar, const QString& recepcion,
               const QString& apellido)
    {
        // fecha_queja receives the recepcion date, while Lugar_Quejas.Fecha receives the other
        // date. The drill-down's Fecha suseso column is expected to show the recepcion one.
        // Surnames go through SqlTexto, which O'Hara exercises with its quote.
        Ejecutar(QStringLiteral("INSERT INTO Master_Quejas (pid, fecha_queja, hora_queja, motivo, causa, Apellido, "
                                "Nombres) VALUES (%1, %2, '10:00:00', %3, %4, %5, 'Luz')")
                     .arg(pid)
                     .arg(SqlFecha(recepcion))
                     .arg(motivoPid)
                     .arg(causaPid)
                     .arg(SqlTexto(apellido)));
        Ejecutar(QStringLiteral("INSERT INTO Lugar_Quejas (NroQueja, Fecha) VALUES (%1, %2)")
                     .arg(pid)
                     .arg(SqlFecha(fechaLugar)));
    }
    // Three reasons (one without complaints), two categories; three complaints in March 2024,
    // one in April.
    void datosDeMarzo()
    {
        FilaCausa(1, QStringLiteral("Demora"));
        FilaCausa(2, QStringLiteral("Equipaje"));
        FilaCausa(3, QStringLiteral("Trato"));
        FilaMotivo(1, QStringLiteral("Servicio"));
        queja(10, 1, 1, QStringLiteral("02/03/2024"), QStringLiteral("05/03/2024"), QStringLiteral("Gómez"));
        queja(11, 1, 1, QStringLiteral("31/03/2024"), QStringLiteral("20/03/2024"), QStringLiteral("O'Hara"));
        // Motivo 0 has no FilaMotivo row, yet the category view still lists it, as Reclamo
        // general.
        queja(12, 0, 2, QStringLiteral("15/03/2024"), QStringLiteral("15/03/2024"), QStringLiteral("Sosa"));
        queja(13, 1, 3, QStringLiteral("01/04/2024"), QStringLiteral("01/04/2024"), QStringLiteral("Vera"));
    }
    // Lets tests prove that a drill-down adds no reason rows: the count must stay at the three
    // seeded ones.
    int causas() { return LeerEntero(QStringLiteral("SELECT count(*) FROM Causas_Quejas")); }

    Reportes* abrir()
    {
        Reportes* r = Formulario<Reportes>::Obtener();
        r->show();
        return r;
    }
    template <typename T> T* control(const char* nombre)
    {
        // Looks children up by objectName on the loaded Reportes form, so abrir() must have run
        // first; findChild returns null for an unknown name.
        return Formulario<Reportes>::SiCargado()->findChild<T*>(QString::fromLatin1(nombre));
    }
    GrillaTabla* grilla() { return control<GrillaTabla>("MsfSalida"); }
    void periodo(const QString& desde, const QString& hasta)
    {
        // Clears each box and then types key by key, so the boxes get the same edit events as a
        // user's typing rather than a setText.
        control<QLineEdit>("Desde")->clear();
        QTest::keyClicks(control<QLineEdit>("Desde"), desde);
        control<QLineEdit>("Hasta")->clear();
        QTest::keyClicks(control<QLineEdit>("Hasta"), hasta);
    }
    void ver() { QTest::mouseClick(control<QPushButton>("SacarConsulta"), Qt::LeftButton); }
    // Column 0 and column 1 of every data row, "name=value", joined by ", ".
    std::string filas()
    {
        QStringList r;
        // Starts at 1 to skip the header. With rows Demora 2, Equipaje 1 and Trato 0, the result
        // is "Demora=2, Equipaje=1, Trato=0".
        for (int i = 1; i < grilla()->Rows(); ++i)
            r << grilla()->TextMatrix(i, 0) + QLatin1Char('=') + grilla()->TextMatrix(i, 1);
        return r.join(QStringLiteral(", ")).toStdString();
    }
    void dobleClic(int fila)
    {
        // Selects the row and column 0, then calls the handler directly, so no mouse event or cell
        // geometry is involved; the header is row 0.
        grilla()->SetRow(fila);
        grilla()->SetCol(0);
        Formulario<Reportes>::SiCargado()->MsfSalida_DblClick();
    }
    // Every row of the drill-down, cells joined by "|", rows by ", ".
    std::string detalle()
    {
        GrillaTabla* g = Formulario<DetallesL>::SiCargado()->findChild<GrillaTabla*>(QStringLiteral("Msf1"));
        QStringList r;
        // Starts at 0, so the header comes first and an empty list still yields the header alone.
        for (int i = 0; i < g->Rows(); ++i) {
            QStringList celdas;
            for (int c = 0; c < g->Cols(); ++c)
                celdas << g->TextMatrix(i, c);
            r << celdas.join(QLatin1Char('|'));
        }
        return r.join(QStringLiteral(", ")).toStdString();
    }
};

TEST_P(VentanaReportes, OpensWithReasonsChosenAndEmptyDates)
{
    Reportes* r = abrir();
    EXPECT_EQ(r->windowTitle(), QStringLiteral("Reportes"));
    // Option10 is the reasons view, with header Motivo; Option11 is the category view, with header
    // Categoria.
    EXPECT_TRUE(control<QRadioButton>("Option10")->isChecked());
    EXPECT_FALSE(control<QRadioButton>("Option11")->isChecked());
    EXPECT_TRUE(control<QLineEdit>("Desde")->text().isEmpty());
    EXPECT_FALSE(control<QCheckBox>("NE0")->isChecked());
    EXPECT_FALSE(control<QCheckBox>("EEP")->isChecked());
    EXPECT_EQ(control<QPushButton>("Exportar")->text(), QStringLiteral("Exportar a Excel"));
}

TEST_P(VentanaReportes, CountsPerReasonWithAndWithoutZeroRows)
{
    datosDeMarzo();
    abrir();
    periodo(QStringLiteral("1/3/2024"), QStringLiteral("31/03/2024"));
    ver();
    EXPECT_EQ(grilla()->TextMatrix(0, 0), QStringLiteral("Motivo"));
    EXPECT_EQ(grilla()->TextMatrix(0, 1), QStringLiteral("Cantidad"));
    EXPECT_EQ(grilla()->Cols(), 2);
    EXPECT_NEAR(grilla()->ColWidth(0), 4000, 15) << "widths are kept in whole pixels";
    EXPECT_NEAR(grilla()->ColWidth(1), 1500, 15);
    // Unpadded 1/3/2024 is accepted. Complaints 10 and 11 count for Demora and 12 for Equipaje.
    // Complaint 13 is in April, so Trato shows 0 but is still listed.
    EXPECT_EQ(filas(), "Demora=2, Equipaje=1, Trato=0");
    EXPECT_TRUE(grilla()->isVisible());
    EXPECT_TRUE(control<QPushButton>("SacarConsulta")->isEnabled());

    // NE0 drops rows whose value is zero, so only Trato disappears.
    QTest::mouseClick(control<QCheckBox>("NE0"), Qt::LeftButton);
    ver();
    EXPECT_EQ(filas(), "Demora=2, Equipaje=1");
}

TEST_P(VentanaReportes, PercentagesReadLikeThirtyThreePointThirtyThreeAndZero)
{
    // Also under the program's decimal-comma locale.
    AplicacionDelPrograma programa;
    datosDeMarzo();
    abrir();
    periodo(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));
    QTest::mouseClick(control<QCheckBox>("EEP"), Qt::LeftButton);
    ver();
    EXPECT_EQ(grilla()->TextMatrix(0, 1), QStringLiteral("Cantidad")) << "the header stays for percentages";
    // EEP turns counts into shares of the three March complaints: 2/3 gives 66.67%, 1/3 gives
    // 33.33% and zero is plain 0%. The decimal separator stays a point under the comma locale.
    EXPECT_EQ(filas(), "Demora=66.67%, Equipaje=33.33%, Trato=0%");

    QTest::mouseClick(control<QRadioButton>("Option11"), Qt::LeftButton);
    ver();
    EXPECT_EQ(grilla()->TextMatrix(0, 0), QStringLiteral("Categoria"));
    // Categories group by motivo. Complaint 12 has motivo 0, shown as Reclamo general; 10 and 11
    // share Servicio, giving 2/3.
    EXPECT_EQ(filas(), "Reclamo general=33.33%, Servicio=66.67%");
    // The test expects the grid to report Contenido::PorMotivo once the category view is shown.
    EXPECT_EQ(Formulario<Reportes>::SiCargado()->ContenidoGrilla(), Reportes::Contenido::PorMotivo);
}

TEST_P(VentanaReportes, APeriodThatIsNotADateIsRefusedAndTheGridKeepsItsRows)
{
    datosDeMarzo();
    abrir();
    periodo(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));
    ver();
    // The refused periods are a word, an empty Hasta, and 30 February, a date that does not exist.
    // Each must produce exactly one informational message.
    for (const auto& [desde, hasta] : {std::pair{QStringLiteral("marzo"), QStringLiteral("31/03/2024")},
                                       std::pair{QStringLiteral("01/03/2024"), QString()},
                                       std::pair{QStringLiteral("30/02/2024"), QStringLiteral("31/03/2024")}}) {
        entorno->dialogos->mostrados.clear();
        periodo(desde, hasta);
        ver();
        ASSERT_EQ(entorno->dialogos->mostrados.size(), 1) << desde.toStdString();
        EXPECT_EQ(entorno->dialogos->mostrados[0].texto, QStringLiteral("Establesca fecha desde o hasta"));
        EXPECT_EQ(entorno->dialogos->mostrados[0].icono, Icono::Informacion);
        EXPECT_EQ(entorno->dialogos->mostrados[0].titulo, QString()) << "the application title";
        // Four rows are the header plus the three reasons from the valid read before the loop, so
        // a refused click leaves the grid untouched.
        EXPECT_EQ(grilla()->Rows(), 4);
    }
}

TEST_P(VentanaReportes, DrillDownListsTheReasonsComplaintsNumberedFromZero)
{
    datosDeMarzo();
    abrir();
    periodo(QStringLiteral("01/03/2024"), QStringLiteral("31/3/2024"));
    ver();
    // Row 1 is Demora. Complaints 11 and 10 are listed with Nro counting from 0 and dates taken
    // from fecha_queja.
    dobleClic(1);
    ASSERT_TRUE(Formulario<DetallesL>::Cargado());
    DetallesL* d = Formulario<DetallesL>::SiCargado();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Detalle de  reclamos"));
    // The label repeats the Hasta text exactly as typed, 31/3/2024, without padding it.
    EXPECT_EQ(
        d->findChild<QLabel*>(QStringLiteral("lDetalle"))->text(),
        QStringLiteral("Detalle de indencias por fechas entre 01/03/2024 y 31/3/2024.\nTipo de incidencia: Demora."));
    EXPECT_EQ(detalle(),
              "Nro|ID Queja|Fecha suseso|Apellido|Nombres, 0|11|20/03/2024|O'Hara|Luz, 1|10|05/03/2024|Gómez|Luz");
    GrillaTabla* g = d->findChild<GrillaTabla*>(QStringLiteral("Msf1"));
    EXPECT_NEAR(g->ColWidth(0), 800, 15);
    EXPECT_NEAR(g->ColWidth(4), 4500, 15);

    // A second drill-down refills the same window.
    dobleClic(2);
    // Row 2 is Equipaje. The same DetallesL instance is refilled, now with complaint 12 alone.
    EXPECT_EQ(Formulario<DetallesL>::SiCargado(), d);
    EXPECT_EQ(detalle(), "Nro|ID Queja|Fecha suseso|Apellido|Nombres, 0|12|15/03/2024|Sosa|Luz");
    EXPECT_TRUE(entorno->dialogos->mostrados.isEmpty());
    EXPECT_EQ(causas(), 3) << "the drill-down inserts no reason";
}

TEST_P(VentanaReportes, ZeroRowsHaveNoDetailsInCountsAndPercentages)
{
    datosDeMarzo();
    abrir();
    periodo(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));
    ver();
    // Row 3 is Trato with 0. It is tried once in count mode and once after EEP switches to
    // percentages, and each try gives its own Detalles message.
    dobleClic(3);
    QTest::mouseClick(control<QCheckBox>("EEP"), Qt::LeftButton);
    ver();
    dobleClic(3);
    ASSERT_EQ(entorno->dialogos->mostrados.size(), 2);
    for (const CuadroMostrado& c : entorno->dialogos->mostrados) {
        EXPECT_EQ(c.texto, QStringLiteral("No hay detalles para mostrar"));
        EXPECT_EQ(c.titulo, QStringLiteral("Detalles"));
        EXPECT_EQ(c.icono, Icono::Informacion);
    }
    EXPECT_FALSE(Formulario<DetallesL>::Cargado());
}

TEST_P(VentanaReportes, DrillDownActsOnlyOnReasonDataRows)
{
    datosDeMarzo();
    abrir();
    // Before any read the grid has no reason rows, so this double-click opens nothing.
    dobleClic(1); // before any "Ver"
    periodo(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));
    ver();
    dobleClic(0); // header row
    QTest::mouseClick(control<QRadioButton>("Option11"), Qt::LeftButton);
    ver();
    // Under Option11, row 2 is a category, and the handler must not treat it as a reason.
    dobleClic(2);
    EXPECT_FALSE(Formulario<DetallesL>::Cargado());
    EXPECT_TRUE(entorno->dialogos->mostrados.isEmpty());
    EXPECT_EQ(causas(), 3) << "a category row is never taken for a reason";

    // Every value at zero and hidden: only the header remains and a double-click does nothing.
    periodo(QStringLiteral("01/01/2020"), QStringLiteral("31/01/2020"));
    // Switches back to the reasons view so NE0 applies to reason rows.
    QTest::mouseClick(control<QRadioButton>("Option10"), Qt::LeftButton);
    QTest::mouseClick(control<QCheckBox>("NE0"), Qt::LeftButton);
    ver();
    // January 2020 has no complaints, so NE0 removes every reason row and row 1 lies past the end.
    EXPECT_EQ(grilla()->Rows(), 1);
    dobleClic(1);
    EXPECT_FALSE(Formulario<DetallesL>::Cargado());
}

TEST_P(VentanaReportes, ReasonsSharingATextDrillDownToTheirOwnComplaints)
{
    FilaCausa(1, QStringLiteral("Demora"));
    FilaCausa(2, QStringLiteral("Demora"));
    queja(20, 0, 2, QStringLiteral("10/03/2024"), QStringLiteral("10/03/2024"), QStringLiteral("Ruiz"));
    abrir();
    periodo(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));
    ver();
    // Two reasons share the text Demora, and only pid 2 has a complaint. The second row must
    // therefore reach complaint 20, which the text alone could not tell apart.
    EXPECT_EQ(filas(), "Demora=0, Demora=1");
    dobleClic(2);
    ASSERT_TRUE(Formulario<DetallesL>::Cargado());
    EXPECT_EQ(detalle(), "Nro|ID Queja|Fecha suseso|Apellido|Nombres, 0|20|10/03/2024|Ruiz|Luz");
}

TEST_P(VentanaReportes, DrillDownReadsTheDateBoxesAsTheyAreNow)
{
    datosDeMarzo();
    abrir();
    periodo(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));
    ver();
    // The boxes change to May after the March read, with no new click. The drill-down uses these
    // current dates, finds nothing and still opens.
    periodo(QStringLiteral("01/05/2024"), QStringLiteral("31/05/2024"));
    dobleClic(1);
    ASSERT_TRUE(Formulario<DetallesL>::Cargado());
    EXPECT_EQ(detalle(), "Nro|ID Queja|Fecha suseso|Apellido|Nombres") << "an empty list still opens the window";
    EXPECT_TRUE(Formulario<DetallesL>::SiCargado()
                    ->findChild<QLabel*>(QStringLiteral("lDetalle"))
                    ->text()
                    .startsWith(QStringLiteral("Detalle de indencias por fechas entre 01/05/2024 y 31/05/2024.")));
}

TEST_P(VentanaReportes, VerIsNotStartedTwiceWhileItsReadYields)
{
    datosDeMarzo();
    Reportes* r = abrir();
    periodo(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));
    bool botonActivo = true;
    bool grillaVisible = true;
    // Runs inside the first yield of the count.
    QTimer::singleShot(0, r, [&] {
        // Taken while the first read is still running: the button must already be disabled and the
        // grid hidden. A nested click and a double-click made here must both do nothing.
        botonActivo = control<QPushButton>("SacarConsulta")->isEnabled();
        grillaVisible = grilla()->isVisible();
        r->SacarConsulta_Click();
        dobleClic(1);
    });
    ver();
    EXPECT_FALSE(botonActivo);
    EXPECT_FALSE(grillaVisible);
    // The grid holds the first read's three rows, so the nested click neither restarted nor
    // disturbed the running query.
    EXPECT_EQ(filas(), "Demora=2, Equipaje=1, Trato=0") << "the first read kept its result set";
    EXPECT_FALSE(Formulario<DetallesL>::Cargado());
    EXPECT_EQ(ErroresQuery, 0);
}

TEST_P(VentanaReportes, VerRunsWhileAnotherWindowsListFills)
{
    datosDeMarzo();
    abrir();
    periodo(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));
    // The click runs while another window's list is being filled; the test requires
    // DuranteOtroLlenado to return true before it checks the outcome.
    ASSERT_TRUE(DuranteOtroLlenado([this] { ver(); }));
    EXPECT_EQ(entorno->terminaciones, 0) << "the click must not end the program";
    EXPECT_EQ(ErroresQuery, 0);
    EXPECT_TRUE(entorno->dialogos->mostrados.isEmpty());
    EXPECT_EQ(filas(), "Demora=2, Equipaje=1, Trato=0");
    EXPECT_TRUE(control<QPushButton>("SacarConsulta")->isEnabled());
}

TEST_P(VentanaReportes, DoubleClicksFillOnlyEmptyDateBoxesAndLastMonthOverwrites)
{
    Reportes* r = abrir();
    // Empty boxes are filled on double-click: Desde gets day 01 of the current month and year, and
    // Hasta gets today's date as FechaHoy formats it.
    QTest::mouseDClick(control<QLineEdit>("Desde"), Qt::LeftButton);
    QTest::mouseDClick(control<QLineEdit>("Hasta"), Qt::LeftButton);
    EXPECT_EQ(control<QLineEdit>("Desde")->text(),
              QStringLiteral("01") + QDate::currentDate().toString(QStringLiteral("/MM/yyyy")));
    EXPECT_EQ(control<QLineEdit>("Hasta")->text(), FechaHoy());

    periodo(QStringLiteral("5/5/2020"), QStringLiteral("6/6/2020"));
    // Called directly on boxes that already hold text, so the typed 5/5/2020 and 6/6/2020 must
    // survive.
    r->Desde_DblClick();
    r->Hasta_DblClick();
    EXPECT_EQ(control<QLineEdit>("Desde")->text(), QStringLiteral("5/5/2020"));
    EXPECT_EQ(control<QLineEdit>("Hasta")->text(), QStringLiteral("6/6/2020"));

    // MPas replaces both boxes, even when they hold text, with the previous month's first and last
    // days.
    QTest::mouseClick(control<QPushButton>("MPas"), Qt::LeftButton);
    EXPECT_EQ(control<QLineEdit>("Desde")->text(), InicioMesAnterior());
    EXPECT_EQ(control<QLineEdit>("Hasta")->text(), FinMesAnterior());
}

// Runs every TEST_P above once per database engine.
INSTANCIAR_EN_MOTORES(VentanaReportes);
