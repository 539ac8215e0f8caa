/*
 * Checks the main window of a logged-in user on each database engine. It covers the title and menu
 * enabling by user level, and the side menu that a button unfolds, whose items open or raise
 * windows. It also covers the logout paths that end at a single login window, and the period label
 * and three bars counted over the last 31 days. The rest checks how the two timers behave while
 * another window's list fills, while a message box is up, or while another program holds a lock.
 * Preparar logs in at level 3 before each test, and tests that need another level log in again.
 * Helpers insert complaints, read this workstation's heartbeat row and press side-menu items the
 * way a user does, through the section picture first.
 */
#include "AtPrinc.h"
#include "AbmMotivo.h"
#include "AgregarCat.h"
#include "AltaUsr.h"
#include "Ayuda.h"
#include "BarraVer.h"
#include "Bsnue.h"
#include "CambiarPass.h"
#include "Conexion.h"
#include "ConsultasDePrueba.h"
#include "DetallesL.h"
#include "FResolucion.h"
#include "FUsuarios.h"
#include "F_Abrir.h"
#include "FechasPeriodo.h"
#include "Formularios.h"
#include "Login.h"
#include "MenAb.h"
#include "MenuSecA.h"
#include "PCarga.h"
#include "Registros.h"
#include "Relaciones.h"
#include "Reportes.h"
#include "Sql.h"
#include "Textos.h"
#include "Usuarios.h"
#include "VentanaDePrueba.h"
#include "VisAtte.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <sqlite3.h>

namespace {

// Returns the date `dias` days before today as dd/MM/yyyy text, the form SqlFecha takes here; 0
// gives today and 31 gives the first day of the bars' period.
QString haceDias(int dias)
{
    return QDate::currentDate().addDays(-dias).toString(QStringLiteral("dd/MM/yyyy"));
}

// Counts every top-level Login widget, hidden or not. A logout that built a second Login instead
// of reusing the first one makes this return 2.
int loginsAbiertos()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<Login*>(w))
            ++n;
    return n;
}

// The names of the windows on the screen, minimised ones included.
QStringList ventanasEnPantalla()
{
    QStringList nombres;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
            nombres << w->objectName();
    return nombres;
}

} // namespace

// The main window of a logged-in user, on both engines.
class PruebaAtPrinc : public VentanaDePrueba
{
protected:
    // Runs before each test, so every test starts logged in at level 3. Tests that need level 1 or
    // 2 call entrar again with that level.
    void Preparar() override
    {
        fijarEquipo();
        entrar(3);
    }
    // Every test reaches the main window through this one call.
    AtPrinc* abrir() { return principal(); }

    // A complaint whose event happened `dias` ago; cerrada -1 means no resolution row.
    void queja(qint32 pid, int dias, int cerrada)
    {
        // The master row and the Lugar_Quejas row share the number and the event date. The period
        // count reads Lugar_Quejas, as the statement-counting test shows, so a complaint written
        // only to Master_Quejas would not be counted.
        Ejecutar(QStringLiteral("INSERT INTO Master_Quejas (pid, fecha_queja, causa) VALUES (%1, %2, 1)")
                     .arg(pid)
                     .arg(SqlFecha(haceDias(dias))));
        Ejecutar(QStringLiteral("INSERT INTO Lugar_Quejas (NroQueja, Fecha) VALUES (%1, %2)")
                     .arg(pid)
                     .arg(SqlFecha(haceDias(dias))));
        // A `cerrada` of 0 or 1 becomes FilaResolucion's third argument, with the complaint number
        // as both first arguments; any negative value leaves the complaint without a resolution
        // row.
        if (cerrada >= 0)
            FilaResolucion(pid, pid, cerrada);
    }
    QString conectado()
    {
        // Reads Conectado and PC of user 5's heartbeat row for the fixed MAC, joined with one
        // space, for example "1 PUESTO-07". Before the first TmrOffLine_Timer call there is no
        // row, and the result is "none".
        const QStringList r = LeerFilas(QStringLiteral("SELECT Conectado, PC FROM Registros_Quejas WHERE MAC = "
                                                       "'00:1B:A0:05:FF:0A' AND Usuario = 5"),
                                        2, QStringLiteral(" "));
        return r.isEmpty() ? QStringLiteral("none") : r[0];
    }

    // These lookups go by object name. periodo dereferences its result without a check, so
    // renaming LblCm crashes the tests instead of failing them.
    MenuSecA* menu(AtPrinc* w) { return w->findChild<MenuSecA*>(QStringLiteral("MNU")); }
    BarraVer* barra(AtPrinc* w, const char* nombre) { return w->findChild<BarraVer*>(QString::fromLatin1(nombre)); }
    QString periodo(AtPrinc* w) { return w->findChild<QLabel*>(QStringLiteral("LblCm"))->text(); }
    // On the picture: once open, the widened control's centre is the title band, not the button.
    void pulsarBoton(AtPrinc* w)
    {
        // QTest::mouseClick aims at the widget's centre by default. The fixed point keeps every
        // press on the picture whether the control is narrow or widened, so each call toggles the
        // side menu exactly once.
        QTest::mouseClick(w->findChild<MenAb*>(QStringLiteral("MenAb1")), Qt::LeftButton, {}, QPoint(20, 20));
    }
    // Presses a side-menu item as the user does: opens its section, then presses its picture.
    void pulsarItem(AtPrinc* w, int item)
    {
        // Sections are Prop buttons holding three items each, and item / 3 picks the section: item
        // 7 opens Prop2 and then presses Sec7.
        auto prop = [&](int i) { return menu(w)->findChild<QToolButton*>(QStringLiteral("Prop%1").arg(i)); };
        // Items 99 and 98 are the Prop3 and Prop4 buttons themselves, with no sub-item. In these
        // tests 99 opens Reportes and 98 asks the exit question.
        if (item == 99 || item == 98) {
            QTest::mouseClick(prop(item == 99 ? 3 : 4), Qt::LeftButton);
            return;
        }
        QTest::mouseClick(prop(item / 3), Qt::LeftButton);
        QTest::mouseClick(menu(w)->findChild<QToolButton*>(QStringLiteral("Sec%1").arg(item)), Qt::LeftButton);
    }
};

TEST_P(PruebaAtPrinc, CaptionNamesTheUserAndLevelAndTheMenusFollowTheLevel)
{
    AtPrinc* w = abrir();
    EXPECT_TRUE(w->isVisible());
    // The caption joins a fixed name, the user's full name and the name of the level.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Ostrevia - Pérez, Ana María - Administrador"));
    EXPECT_TRUE(w->findChild<QMenu*>(QStringLiteral("Importar"))->menuAction()->isEnabled());
    EXPECT_TRUE(w->findChild<QAction*>(QStringLiteral("UsuariosCn"))->isEnabled());

    // Levels 1 and 2 both lose Importar and the registry action, while Salir stays enabled.
    // DescargarVentanas closes what the previous login left open before entrar logs in again.
    for (qint16 nivel : {1, 2}) {
        DescargarVentanas();
        entrar(nivel);
        w = abrir();
        // Also after the search window has switched the main window off and on again.
        for (int vez = 0; vez < 2; ++vez) {
            EXPECT_FALSE(w->findChild<QMenu*>(QStringLiteral("Importar"))->menuAction()->isEnabled()) << nivel;
            EXPECT_FALSE(w->findChild<QAction*>(QStringLiteral("UsuariosCn"))->isEnabled()) << nivel;
            EXPECT_TRUE(w->findChild<QAction*>(QStringLiteral("Salir"))->isEnabled()) << nivel;
            // Item 1 opens F_Abrir, and unloading it must give the main window back enabled. The
            // assert on isEnabled guards the second pass, which checks that the level's enabling
            // survived that off-and-on.
            pulsarBoton(w);
            pulsarItem(w, 1);
            ASSERT_TRUE(Formulario<F_Abrir>::Cargado());
            Formulario<F_Abrir>::Descargar();
            ASSERT_TRUE(w->isEnabled());
        }
    }
    // The loop ends on level 2, so the caption now carries that level's name.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Ostrevia - Pérez, Ana María - Usuario Avanzado"));
}

TEST_P(PruebaAtPrinc, MenuButtonFoldsTheSideMenuOnceForEachPress)
{
    AtPrinc* w = abrir();
    // The side menu starts hidden. Two presses must bring it back to hidden, so a press that
    // toggled twice, or not at all, fails here.
    EXPECT_FALSE(menu(w)->isVisible());
    pulsarBoton(w);
    EXPECT_TRUE(menu(w)->isVisible());
    pulsarBoton(w);
    EXPECT_FALSE(menu(w)->isVisible());
}

TEST_P(PruebaAtPrinc, BelowLevelTwoCatalogueAndUserItemsAreRefused)
{
    entrar(1);
    AtPrinc* w = abrir();
    pulsarBoton(w);
    // Each refused item adds exactly one information box, so after item n there are n − 2 boxes:
    // item 3 gives 1 and item 7 gives 5.
    for (int item = 3; item <= 7; ++item) {
        pulsarItem(w, item);
        ASSERT_EQ(entorno->dialogos->mostrados.size(), item - 2) << item;
        const CuadroMostrado& c = entorno->dialogos->mostrados.last();
        EXPECT_EQ(c.texto, QStringLiteral("Nivel de usuario insuficiente para realizar modificaciones"));
        EXPECT_EQ(c.titulo, QStringLiteral("Error de permisos"));
        EXPECT_EQ(c.icono, Icono::Informacion);
        EXPECT_TRUE(menu(w)->isVisible()) << "a refused item leaves the side menu open: " << item;
    }
    // The items every level may use still work and fold the menu.
    for (int item : {0, 1, 2, 8}) {
        pulsarItem(w, item);
        EXPECT_FALSE(menu(w)->isVisible()) << item;
        pulsarBoton(w);
    }
    // Item 99 presses Prop3, which opens Reportes and also folds the menu.
    pulsarItem(w, 99);
    EXPECT_FALSE(menu(w)->isVisible());
    ASSERT_TRUE(Formulario<Reportes>::Cargado());
    EXPECT_TRUE(Formulario<Reportes>::SiCargado()->isVisible());
    EXPECT_EQ(entorno->dialogos->mostrados.size(), 5) << "no message beyond the five refusals";
    EXPECT_TRUE(w->isEnabled()) << "the progress window of item 1 gave the window back";
}

TEST_P(PruebaAtPrinc, FromLevelTwoEveryItemFoldsTheSideMenu)
{
    entrar(2);
    AtPrinc* w = abrir();
    // At level 2 nothing is refused, so every item from 0 to 8 folds the menu and no box is shown.
    for (int item = 0; item <= 8; ++item) {
        pulsarBoton(w);
        ASSERT_TRUE(menu(w)->isVisible());
        pulsarItem(w, item);
        EXPECT_FALSE(menu(w)->isVisible()) << item;
    }
    EXPECT_TRUE(entorno->dialogos->mostrados.isEmpty());
}

TEST_P(PruebaAtPrinc, AskingForAnOpenWindowBringsItUpAsItWasEvenMinimised)
{
    AtPrinc* w = abrir();
    // Maps each item to a getter for the window it opens, and the getter returns null while that
    // window is not loaded. Item 2 is not in this table.
    const std::pair<int, std::function<QWidget*()>> items[] = {
        {0, [] { return Formulario<Bsnue>::SiCargado(); }},
        {1, [] { return Formulario<F_Abrir>::SiCargado(); }},
        {3, [] { return Formulario<Relaciones>::SiCargado(); }},
        {4, [] { return Formulario<AbmMotivo>::SiCargado(); }},
        {5, [] { return Formulario<AgregarCat>::SiCargado(); }},
        {6, [] { return Formulario<AltaUsr>::SiCargado(); }},
        {7, [] { return Formulario<FUsuarios>::SiCargado(); }},
        {8, [] { return Formulario<CambiarPass>::SiCargado(); }},
        {99, [] { return Formulario<Reportes>::SiCargado(); }},
    };
    // For each item: open the window, minimise it, then ask for it again. The same instance must
    // come back restored and active. QTRY_COMPARE polls because activation arrives through the
    // event loop.
    for (const auto& [item, ventana] : items) {
        pulsarBoton(w);
        pulsarItem(w, item);
        QWidget* v = ventana();
        ASSERT_NE(v, nullptr) << item;
        v->showMinimized();
        pulsarBoton(w);
        pulsarItem(w, item);
        EXPECT_EQ(ventana(), v) << item;
        EXPECT_FALSE(v->isMinimized()) << item;
        QTRY_COMPARE(QApplication::activeWindow(), v);
    }
    // The search window, which minimises itself on opening a complaint, keeps what it held.
    Formulario<F_Abrir>::SiCargado()->Numero()->setText(QStringLiteral("41"));
    Formulario<F_Abrir>::SiCargado()->showMinimized();
    pulsarBoton(w);
    pulsarItem(w, 1);
    EXPECT_FALSE(Formulario<F_Abrir>::SiCargado()->isMinimized());
    EXPECT_EQ(Formulario<F_Abrir>::SiCargado()->Numero()->text(), QStringLiteral("41"));
    // The registry menu too.
    w->findChild<QAction*>(QStringLiteral("UsuariosCn"))->trigger();
    Formulario<Registros>::SiCargado()->showMinimized();
    w->findChild<QAction*>(QStringLiteral("UsuariosCn"))->trigger();
    EXPECT_FALSE(Formulario<Registros>::SiCargado()->isMinimized());
    QTRY_COMPARE(QApplication::activeWindow(), Formulario<Registros>::SiCargado());
}

TEST_P(PruebaAtPrinc, NoItemPressedYetDoesNothing)
{
    AtPrinc* w = abrir();
    pulsarBoton(w);
    w->MNU_Presionado(); // the side menu reports -1 before its first press
    // A press with no item chosen leaves the menu open and shows nothing.
    EXPECT_TRUE(menu(w)->isVisible());
    EXPECT_TRUE(entorno->dialogos->mostrados.isEmpty());
}

TEST_P(PruebaAtPrinc, ExitQuestionAnsweredNoKeepsTheUserLoggedIn)
{
    AtPrinc* w = abrir();
    pulsarBoton(w);
    // Responder queues the answer that the next message box takes.
    entorno->dialogos->Responder(Respuesta::No);
    pulsarItem(w, 98);
    ASSERT_EQ(entorno->dialogos->mostrados.size(), 1);
    const CuadroMostrado& c = entorno->dialogos->mostrados[0];
    EXPECT_EQ(c.texto, QStringLiteral("Esta seguro/a que desea salir?"));
    EXPECT_EQ(c.titulo, QStringLiteral("Salir del sistema"));
    EXPECT_EQ(c.botones, Botones::SiNo);
    EXPECT_EQ(c.icono, Icono::Ninguno);
    // The answer No leaves everything in place: the menu stays open, the main window stays loaded
    // and no Login is built.
    EXPECT_TRUE(menu(w)->isVisible());
    EXPECT_TRUE(Formulario<AtPrinc>::Cargado());
    EXPECT_FALSE(Formulario<Login>::Cargado());
}

TEST_P(PruebaAtPrinc, ExitQuestionAnsweredYesLogsOutToOneLoginWindow)
{
    AtPrinc* w = abrir();
    // One heartbeat first, so the row reads 1 before the logout and the final 0 shows that the
    // logout wrote it.
    w->TmrOffLine_Timer();
    ASSERT_EQ(conectado(), QStringLiteral("1 PUESTO-07"));
    Formulario<Reportes>::Obtener()->show();
    Formulario<DetallesL>::Obtener()->show();
    // "Nuevo reclamo" and its help: nothing of the session may outlive it.
    pulsarBoton(w);
    pulsarItem(w, 0);
    ASSERT_TRUE(Formulario<Bsnue>::Cargado());
    Formulario<Ayuda>::Obtener()->show();
    pulsarBoton(w);
    entorno->dialogos->Responder(Respuesta::Si);
    pulsarItem(w, 98);
    // Runs the pending deleteLater calls, so the Cargado checks see the windows actually destroyed
    // and not merely scheduled for deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_FALSE(Formulario<AtPrinc>::Cargado());
    EXPECT_FALSE(Formulario<Reportes>::Cargado());
    EXPECT_FALSE(Formulario<DetallesL>::Cargado());
    EXPECT_FALSE(Formulario<Bsnue>::Cargado());
    EXPECT_FALSE(Formulario<Ayuda>::Cargado());
    // After a logout the Login window is the only one left on screen, and the heartbeat row is set
    // back to 0.
    EXPECT_EQ(ventanasEnPantalla(), QStringList{QStringLiteral("Login")});
    EXPECT_EQ(loginsAbiertos(), 1);
    ASSERT_TRUE(Formulario<Login>::Cargado());
    EXPECT_TRUE(Formulario<Login>::SiCargado()->isVisible());
    EXPECT_EQ(conectado(), QStringLiteral("0 PUESTO-07"));
}

TEST_P(PruebaAtPrinc, SalirShowsTheLoginFirstAndEndsWithExactlyOneLoginWindow)
{
    AtPrinc* w = abrir();
    Formulario<Registros>::Obtener()->show();
    Formulario<PCarga>::Obtener()->show();
    // Showing PCarga disables the main window. Salir_Click is then called directly, and it must
    // still log out while the window is disabled.
    EXPECT_FALSE(w->isEnabled());
    w->Salir_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_FALSE(Formulario<AtPrinc>::Cargado());
    EXPECT_FALSE(Formulario<Registros>::Cargado());
    EXPECT_FALSE(Formulario<PCarga>::Cargado());
    EXPECT_EQ(loginsAbiertos(), 1);
    EXPECT_TRUE(Formulario<Login>::SiCargado()->isVisible());
    EXPECT_FALSE(Rs.Abierto());
}

TEST_P(PruebaAtPrinc, ClosingTheWindowIsALogoutToo)
{
    // A Login already exists before the close. The logout must reuse it, so exactly one remains.
    Formulario<Login>::Obtener()->show();
    AtPrinc* w = abrir();
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Formulario<AtPrinc>::Cargado());
    EXPECT_EQ(loginsAbiertos(), 1);
    EXPECT_TRUE(Formulario<Login>::SiCargado()->isVisible());
}

TEST_P(PruebaAtPrinc, TheProgressWindowSwitchesTheMainWindowOffAndOn)
{
    AtPrinc* w = abrir();
    // Setting a description loads PCarga, which disables the main window; unloading PCarga enables
    // it again.
    Formulario<PCarga>::Obtener()->descripcion(QStringLiteral("Importando"));
    EXPECT_FALSE(w->isEnabled());
    Formulario<PCarga>::Descargar();
    EXPECT_TRUE(w->isEnabled());
}

TEST_P(PruebaAtPrinc, RegistryMenuOpensTheRegistryWindow)
{
    AtPrinc* w = abrir();
    w->findChild<QAction*>(QStringLiteral("UsuariosCn"))->trigger();
    ASSERT_TRUE(Formulario<Registros>::Cargado());
    EXPECT_TRUE(Formulario<Registros>::SiCargado()->isVisible());
}

TEST_P(PruebaAtPrinc, BarsShowTheLastThirtyOneDaysByResolutionState)
{
    queja(1, 0, 1);  // closed
    queja(2, 31, 0); // resolution not closed, on the first day of the period
    queja(3, 5, -1); // no resolution
    queja(4, 32, 1); // before the period
    // Three complaints fall within 31 days. The one 32 days old is outside the period, so the
    // label ends with ": 3".
    AtPrinc* w = abrir();
    const QString texto = QStringLiteral("Cantidad de solicitudes cargadas en el periodo entre ") + FechaMesAtras() +
                          QStringLiteral(" hasta ") + FechaHoy() + QStringLiteral(": 3");
    EXPECT_EQ(periodo(w), texto);
    // The bar timer fires once after 100 ms. The heartbeat timer beats every 60000 ms, which is
    // one minute.
    EXPECT_EQ(w->TmrBarr()->interval(), 100);
    EXPECT_TRUE(w->TmrBarr()->isActive());
    EXPECT_EQ(w->TmrOffLine()->interval(), 60000);
    EXPECT_TRUE(w->TmrOffLine()->isActive());
    // Until the first tick, each bar keeps the load values Maximo 100 and Actual 0.
    for (const char* b : {"BV1", "BV2", "BV3"}) {
        EXPECT_EQ(barra(w, b)->Maximo(), 100) << b << ": the bars wait for the timer";
        EXPECT_EQ(barra(w, b)->Actual(), 0) << b;
    }

    // One tick counts a total of 3 with one complaint per state. Each bar then shows 1 of 3, which
    // is 33.33 percent, and a height of the frame times 0.3333, rounded. BV1 counts closed
    // resolutions, BV2 open ones and BV3 complaints with no resolution.
    w->TmrBarr_Timer();
    EXPECT_FALSE(w->TmrBarr()->isActive()) << "the timer fires once per enabling";
    for (const char* b : {"BV1", "BV2", "BV3"}) {
        BarraVer* x = barra(w, b);
        EXPECT_EQ(x->Maximo(), 3) << b;
        EXPECT_EQ(x->Actual(), 1) << b;
        EXPECT_DOUBLE_EQ(x->Porcentaje(), 33.33) << b;
        EXPECT_EQ(x->ColorBarra(), 0x29E278) << b;
        EXPECT_EQ(x->AltoBarra(), qRound(x->AltoMarco() * 0.3333)) << b;
    }
    EXPECT_EQ(periodo(w), texto);
}

TEST_P(PruebaAtPrinc, BarsFollowEachStateCountAndStayWhenThePeriodIsEmpty)
{
    AtPrinc* w = abrir();
    EXPECT_TRUE(periodo(w).endsWith(QStringLiteral(": 0")));
    // With a total of 0 the maximum becomes 0, the colour stays at its load value and the height
    // is one percent of the frame.
    w->TmrBarr_Timer();
    for (const char* b : {"BV1", "BV2", "BV3"}) {
        EXPECT_EQ(barra(w, b)->Maximo(), 0) << b;
        EXPECT_EQ(barra(w, b)->ColorBarra(), 0x42E02C) << b << ": a total of 0 leaves the load values";
        EXPECT_EQ(barra(w, b)->AltoBarra(), qRound(barra(w, b)->AltoMarco() / 100.0)) << b;
    }

    queja(1, 1, -1);
    queja(2, 2, -1);
    queja(3, 3, -1);
    queja(4, 4, 0);
    // The case window re-arms the timer when it closes.
    w->TmrBarr()->start();
    // The four complaints give BV3 3 of 4, which is 75 percent, BV2 1 of 4 and BV1 0. The colours
    // follow the percentage: 0 keeps the load colour, 25 shares a colour with 33.33, and 75 has
    // its own.
    w->TmrBarr_Timer();
    EXPECT_EQ(barra(w, "BV3")->Actual(), 3);
    EXPECT_DOUBLE_EQ(barra(w, "BV3")->Porcentaje(), 75);
    EXPECT_EQ(barra(w, "BV3")->ColorBarra(), 0x28C2E3);
    EXPECT_EQ(barra(w, "BV2")->Actual(), 1);
    EXPECT_EQ(barra(w, "BV2")->ColorBarra(), 0x29E278);
    EXPECT_EQ(barra(w, "BV1")->Actual(), 0);
    EXPECT_EQ(barra(w, "BV1")->ColorBarra(), 0x42E02C);
    EXPECT_EQ(barra(w, "BV1")->AltoBarra(), qRound(barra(w, "BV1")->AltoMarco() / 100.0))
        << "an empty bar keeps a one-percent sliver";
    EXPECT_TRUE(periodo(w).endsWith(QStringLiteral(": 4")));
}

// The period label at load and the bars 100 ms later show the same figures: one pass over the
// period's complaints serves both; a later refresh counts again.
TEST_P(PruebaAtPrinc, OpeningCountsThePeriodOnceForTheLabelAndTheFirstBars)
{
    if (esPostgres())
        GTEST_SKIP() << "only the local file reports every statement";
    queja(1, 0, 1);
    queja(2, 3, -1);
    AtPrinc* w = nullptr;
    // Captures every statement run while the window opens and its bar timer fires once. Only one
    // of them may touch Lugar_Quejas.
    const QStringList sentencias = SentenciasDurante([&] {
        w = abrir();
        w->TmrBarr_Timer();
    });
    EXPECT_EQ(sentencias.filter(QStringLiteral("Lugar_Quejas"), Qt::CaseInsensitive).size(), 1)
        << sentencias.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(periodo(w).endsWith(QStringLiteral(": 2")));
    EXPECT_EQ(barra(w, "BV1")->Actual(), 1);
    EXPECT_EQ(barra(w, "BV3")->Actual(), 1);
    EXPECT_EQ(barra(w, "BV3")->Maximo(), 2);

    queja(3, 1, -1);
    // RearmarBarras clears the shared count, so the next tick reads the period again and sees the
    // third complaint.
    w->RearmarBarras();
    w->TmrBarr_Timer();
    EXPECT_TRUE(periodo(w).endsWith(QStringLiteral(": 3")));
    EXPECT_EQ(barra(w, "BV3")->Actual(), 2);
}

// Another window's list lets events run between its rows; a tick or a click then reads as at any
// other time.
TEST_P(PruebaAtPrinc, TimerTicksRunWhileAnotherWindowsListFills)
{
    queja(1, 0, 1);
    queja(2, 0, -1);
    AtPrinc* w = abrir();
    // DuranteOtroLlenado runs the lambda while another window fills a list, and the assert
    // requires it to report true. The ticks there must update the bars, stop the bar timer and
    // write the heartbeat as they would at any other time.
    ASSERT_TRUE(DuranteOtroLlenado([w] {
        w->TmrBarr_Timer();
        w->TmrOffLine_Timer();
    }));
    EXPECT_EQ(barra(w, "BV1")->Maximo(), 2);
    EXPECT_EQ(barra(w, "BV1")->Actual(), 1);
    EXPECT_FALSE(w->TmrBarr()->isActive());
    EXPECT_EQ(conectado(), QStringLiteral("1 PUESTO-07"));
    EXPECT_EQ(entorno->terminaciones, 0);
    EXPECT_EQ(ErroresQuery, 0);
}

// A question is up (a window's, or another statement's about a lock): the timers' ticks in its
// event loop start no statement, and the timers try again at their next tick.
TEST_P(PruebaAtPrinc, TimersStartNoStatementWhileABoxIsUpAndTryAgainAtTheirNextTick)
{
    queja(1, 0, 1);
    AtPrinc* w = principalQuieta();
    // Starts the bar timer so that the check on it afterwards shows the skipped tick left it
    // armed.
    w->TmrBarr()->start();
    bool latio = false;
    entorno->dialogos->mientrasAbierto = [&] {
        // std::exchange runs the ticks only on the first call, however many times the box's event
        // loop invokes the hook.
        if (std::exchange(latio, true))
            return;
        w->TmrBarr_Timer();
        w->TmrOffLine_Timer();
    };
    MsgBox(QStringLiteral("Desea modificarlo?"), Botones::SiNo, Icono::Ninguno, QStringLiteral("Modificar?"));
    entorno->dialogos->mientrasAbierto = nullptr;
    ASSERT_TRUE(latio);
    // Nothing was written while the box was up: there is still no heartbeat row, and the bars keep
    // the values they had at load.
    EXPECT_EQ(conectado(), QStringLiteral("none"));
    EXPECT_EQ(barra(w, "BV1")->Maximo(), 100) << "the bars as loaded";
    EXPECT_TRUE(w->TmrBarr()->isActive());

    // With the box closed, the very next ticks run their statements.
    w->TmrBarr_Timer();
    w->TmrOffLine_Timer();
    EXPECT_EQ(conectado(), QStringLiteral("1 PUESTO-07"));
    EXPECT_EQ(barra(w, "BV1")->Maximo(), 1);
    EXPECT_FALSE(w->TmrBarr()->isActive());
}

namespace {

// Stands in for the engine's busy timeout on this thread's connection: each wait for another
// program's lock counts one round and is given up at once.
int rondaOcupada(void* rondas, int vecesEnEstaEspera)
{
    // SQLite calls the busy handler with a count starting at 0 for each wait, so this counts waits
    // and not retries. Returning 0 makes SQLite stop waiting and report the lock at once.
    if (vecesEnEstaEspera == 0)
        ++*static_cast<int*>(rondas);
    return 0;
}

} // namespace

TEST_P(PruebaAtPrinc, TheHeartbeatNeverWaitsOutAnotherProgramsLockAndBeatsAgainAfterIt)
{
    if (esPostgres())
        GTEST_SKIP() << "another program's lock on the local file";
    AtPrinc* w = principalQuieta();
    w->TmrOffLine_Timer();
    // Resetting Conectado to 0 makes any later heartbeat write visible as a 1.
    Ejecutar(QStringLiteral("UPDATE Registros_Quejas SET Conectado = 0"));
    int rondas = 0;
    // The typeName check guards the cast from the driver's QVariant to sqlite3*.
    // sqlite3_busy_handler replaces any busy timeout set on that connection.
    const QVariant h = MotorBD::Conexion().driver()->handle();
    ASSERT_STREQ(h.typeName(), "sqlite3*");
    sqlite3_busy_handler(*static_cast<sqlite3* const*>(h.data()), rondaOcupada, &rondas);
    {
        // A backup or a report tool holding the file.
        QSqlDatabase otro = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("otro-programa"));
        otro.setDatabaseName(MotorBD::RutaArchivoLocal());
        ASSERT_TRUE(otro.open());
        // An exclusive transaction on a second connection locks the file against this connection
        // until the COMMIT.
        ASSERT_TRUE(QSqlQuery(otro).exec(QStringLiteral("BEGIN EXCLUSIVE")));
        w->TmrOffLine_Timer();
        QSqlQuery(otro).exec(QStringLiteral("COMMIT"));
        otro.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("otro-programa"));
    // A count of 0 means the heartbeat never entered a wait for the lock. Conectado staying 0
    // shows that its write was skipped.
    EXPECT_EQ(rondas, 0) << "the heartbeat gives up at once";
    EXPECT_TRUE(mostrados().isEmpty()) << "and asks nothing";
    EXPECT_EQ(ErroresQuery, 0);
    EXPECT_EQ(entorno->terminaciones, 0);
    EXPECT_EQ(conectado(), QStringLiteral("0 PUESTO-07"));

    w->TmrOffLine_Timer();
    EXPECT_EQ(conectado(), QStringLiteral("1 PUESTO-07")) << "the next beat";
}

// Another program holds what the timers read: they neither wait nor ask nor log at every tick, and
// try again at their next one.
TEST_P(PruebaAtPrinc, TheTimersNeverWaitOutAnotherProgramsLockAndTryAgainAtTheirNextTick)
{
    queja(1, 0, 1);
    AtPrinc* w = principalQuieta();
    w->TmrOffLine_Timer();
    // Conectado is reset so a later heartbeat shows as 1. RearmarBarras makes the next bar tick
    // read the period again.
    Ejecutar(QStringLiteral("UPDATE Registros_Quejas SET Conectado = 0"));
    w->RearmarBarras();
    {
        // A backup holding the local file; a session holding the server's tables (ended by the
        // server after a minute at worst).
        QSqlDatabase otro = esPostgres()
                                ? QSqlDatabase::cloneDatabase(MotorBD::Conexion(), QStringLiteral("otro-programa"))
                                : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("otro-programa"));
        if (!esPostgres())
            otro.setDatabaseName(MotorBD::RutaArchivoLocal());
        ASSERT_TRUE(otro.open());
        // On Postgres the second session uses the test's schema and an idle-in-transaction timeout
        // of 60000 ms, so the server ends it if the test stops midway. It then locks both tables
        // in ACCESS EXCLUSIVE mode. On SQLite an exclusive transaction on the file does the same.
        const QStringList bloqueo =
            esPostgres() ? QStringList{QStringLiteral("SET search_path TO ") +
                                           LeerTexto(QStringLiteral("SELECT current_schema()")),
                                       QStringLiteral("SET idle_in_transaction_session_timeout = 60000"),
                                       QStringLiteral("BEGIN"),
                                       QStringLiteral("LOCK TABLE Master_Quejas, Registros_Quejas IN ACCESS "
                                                      "EXCLUSIVE MODE")}
                         : QStringList{QStringLiteral("BEGIN EXCLUSIVE")};
        for (const QString& sql : bloqueo)
            ASSERT_TRUE(QSqlQuery(otro).exec(sql)) << sql.toStdString();
        w->TmrBarr_Timer();
        w->TmrOffLine_Timer();
        QSqlQuery(otro).exec(QStringLiteral("COMMIT"));
        otro.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("otro-programa"));
    // During the lock the ticks asked nothing and logged nothing. The bars keep their load values,
    // the bar timer stays armed and the heartbeat is not written.
    EXPECT_TRUE(mostrados().isEmpty()) << ultimo().texto.toStdString();
    EXPECT_TRUE(entorno->errLog().isEmpty()) << entorno->errLog().toStdString();
    EXPECT_EQ(barra(w, "BV1")->Maximo(), 100) << "the bars as loaded";
    EXPECT_TRUE(w->TmrBarr()->isActive());
    EXPECT_EQ(conectado(), QStringLiteral("0 PUESTO-07"));

    // Once the lock is released, the next tick of each timer does its work.
    w->TmrBarr_Timer();
    w->TmrOffLine_Timer();
    EXPECT_EQ(barra(w, "BV1")->Maximo(), 1) << "the next tick";
    EXPECT_FALSE(w->TmrBarr()->isActive());
    EXPECT_EQ(conectado(), QStringLiteral("1 PUESTO-07"));
    EXPECT_EQ(ErroresQuery, 0);
    EXPECT_EQ(entorno->terminaciones, 0);
}

TEST_P(PruebaAtPrinc, WindowsThatReadAtLoadOpenWhileAnotherWindowsListFills)
{
    queja(1, 0, -1);
    AtPrinc* w = principalQuieta();
    // Opening the search window and the registry window in the middle of another window's fill
    // must load both. No PCarga may be left behind, and the main window must be enabled
    // afterwards.
    ASSERT_TRUE(DuranteOtroLlenado([&] {
        pulsarBoton(w);
        pulsarItem(w, 1);
        w->findChild<QAction*>(QStringLiteral("UsuariosCn"))->trigger();
    }));
    EXPECT_EQ(entorno->terminaciones, 0) << "a click must not end the program";
    EXPECT_EQ(ErroresQuery, 0);
    EXPECT_TRUE(entorno->dialogos->mostrados.isEmpty());
    EXPECT_TRUE(Formulario<F_Abrir>::Cargado());
    EXPECT_TRUE(Formulario<Registros>::Cargado());
    EXPECT_FALSE(Formulario<PCarga>::Cargado());
    EXPECT_TRUE(w->isEnabled());
}

// The resolution window is the one window whose close the user may refuse: its question comes before
// anything is unloaded, and a refusal keeps the whole session, through every way out.
TEST_P(PruebaAtPrinc, TheLogoutAsksTheResolutionWindowFirstAndHappensWholeOrNotAtAll)
{
    Ejecutar(QStringLiteral("INSERT INTO Master_Quejas (pid, Apellido, Nombres) VALUES (42, 'Gómez', 'Lucía')"));
    const QString pregunta = QStringLiteral("Desea guardar los cambios sin solucionar el llamado?");
    // Three ways out times four answers makes 12 cases. SiRechazado answers Yes with the amount
    // "abc", so the save is refused; SiGuardado answers Yes with 150, so the save goes through.
    enum class Salida { Cierre, Salir, MenuLateral };
    enum class Respuestas { Cancelar, SiRechazado, No, SiGuardado };
    for (Salida salida : {Salida::Cierre, Salida::Salir, Salida::MenuLateral}) {
        for (Respuestas r : {Respuestas::Cancelar, Respuestas::SiRechazado, Respuestas::No, Respuestas::SiGuardado}) {
            const std::string caso = "way out " + std::to_string(int(salida)) + ", answer " + std::to_string(int(r));
            // A QPointer reads null once the window is destroyed, which the refused cases check
            // with ASSERT_TRUE.
            QPointer<AtPrinc> w = principalQuieta();
            w->TmrOffLine_Timer();
            // Loading complaint 42 into VisAtte and pressing its Resolucion button opens the
            // FResolucion window for the case.
            Formulario<VisAtte>::Obtener()->Cargar_Reclamo(42);
            Pulsar<VisAtte>("Resolucion");
            QPointer<FResolucion> resolucion = Formulario<FResolucion>::SiCargado();
            ASSERT_TRUE(resolucion) << caso;
            ControlDe<FResolucion, QPlainTextEdit>("Detalle")->setPlainText(QStringLiteral("Pasajero compensado"));
            ControlDe<FResolucion, QLineEdit>("MontoI")->setText(r == Respuestas::SiRechazado ? QStringLiteral("abc")
                                                                                              : QStringLiteral("150"));
            entorno->dialogos->mostrados.clear();

            // The side menu's exit question comes first and is answered Yes. The next queued
            // answer then goes to the resolution window's question.
            if (salida == Salida::MenuLateral)
                entorno->dialogos->Responder(Respuesta::Si);
            entorno->dialogos->Responder(r == Respuestas::Cancelar ? Respuesta::Cancelar
                                         : r == Respuestas::No     ? Respuesta::No
                                                                   : Respuesta::Si);
            switch (salida) {
            case Salida::Cierre: CerrarComoElSistema(w); break;
            case Salida::Salir: w->findChild<QAction*>(QStringLiteral("Salir"))->trigger(); break;
            case Salida::MenuLateral:
                pulsarBoton(w);
                pulsarItem(w, 98);
                break;
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // Every way out must ask the resolution question, whatever the answer turns out to be.
            EXPECT_TRUE(std::any_of(mostrados().begin(), mostrados().end(), [&](const CuadroMostrado& c) {
                return c.texto == pregunta;
            })) << caso;

            // Cancel, or a Yes whose save fails, keeps the whole session. The windows, the typed
            // text, the user, the heartbeat and an empty Resolucion_quejas table all stay as they
            // were.
            if (r == Respuestas::Cancelar || r == Respuestas::SiRechazado) {
                ASSERT_TRUE(w) << caso;
                EXPECT_TRUE(w->isVisible() && w->isEnabled()) << caso;
                EXPECT_FALSE(Formulario<Login>::Cargado()) << caso;
                ASSERT_TRUE(resolucion) << caso;
                EXPECT_TRUE(resolucion->isVisible()) << caso;
                EXPECT_EQ((ControlDe<FResolucion, QPlainTextEdit>("Detalle")->toPlainText()),
                          QStringLiteral("Pasajero compensado"))
                    << caso;
                EXPECT_TRUE(Formulario<VisAtte>::SiCargado() && Formulario<VisAtte>::SiCargado()->isVisible()) << caso;
                EXPECT_EQ(UsuarioActual.Pid, 5) << caso;
                EXPECT_EQ(conectado(), QStringLiteral("1 PUESTO-07")) << caso;
                EXPECT_EQ(LeerEntero(QStringLiteral("SELECT COUNT(*) FROM Resolucion_quejas")), 0) << caso;
                // The session goes on: the user leaves it later, without saving.
                entorno->dialogos->Responder(Respuesta::No);
                Formulario<AtPrinc>::Descargar();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            } else {
                // Otherwise the logout completes. A resolution row exists only when the answer was
                // a Yes with a valid amount.
                EXPECT_EQ(ventanasEnPantalla(), QStringList{QStringLiteral("Login")}) << caso;
                EXPECT_EQ(loginsAbiertos(), 1) << caso;
                EXPECT_EQ(conectado(), QStringLiteral("0 PUESTO-07")) << caso;
                EXPECT_EQ(LeerEntero(QStringLiteral("SELECT COUNT(*) FROM Resolucion_quejas WHERE Usuario = 5")),
                          r == Respuestas::SiGuardado ? 1 : 0)
                    << caso;
            }
            EXPECT_FALSE(Formulario<AtPrinc>::Cargado()) << caso;
            // Clears saved resolutions and the Login window so every case starts from the same
            // tables and windows.
            Ejecutar(QStringLiteral("DELETE FROM Resolucion_quejas"));
            Formulario<Login>::Descargar();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

INSTANCIAR_EN_MOTORES(PruebaAtPrinc);
