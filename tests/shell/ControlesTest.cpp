/*
 * Google Test cases drive the shell's Qt controls through their public accessors and through child
 * widgets found by object name, checking what the user actually sees. The bar control is checked
 * for colour, height and shown number against maximum, minimum and current values. The dialog
 * tests start a zero-delay single-shot timer before opening a modal box, so the timer runs inside
 * the box's own event loop, inspects the box and then answers or closes it. The menu fixtures show
 * their widget and wait until it is exposed, so visibility checks and simulated clicks reach real,
 * laid-out widgets.
 */
#include "BarraVer.h"
#include "Colores.h"
#include "DialogosQt.h"
#include "EtiquetaDato.h"
#include "MenAb.h"
#include "MenuSecA.h"
#include "VentanaDePrueba.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Reads the colour the "Shape2" frame is really painted with and turns its Window palette colour
// into a BGR long, so it can be compared with the values ColorBarra returns, such as 0x29E278.
long colorVisto(BarraVer& b)
{
    auto* shape2 = b.findChild<QFrame*>(QStringLiteral("Shape2"));
    return BGRDeColor(shape2->palette().color(QPalette::Window));
}

// Text of the "Canti" label, which is the number the bar shows.
QString canti(BarraVer& b)
{
    return b.findChild<QLabel*>(QStringLiteral("Canti"))->text();
}

// The current value goes in last, after both bounds, so each test reads it as judged against the
// bounds it has just set.
void cargar(BarraVer& b, long maximo, long actual, long minimo = 0)
{
    b.Set_Max(maximo);
    b.Set_Min(minimo);
    b.Set_Curr(actual);
}

} // namespace

TEST(BarraVerTest, WithoutAPositiveMaximumTheBarKeepsWhatItShowed)
{
    BarraVer b;
    cargar(b, 10, 5);
    const long color = b.ColorBarra();
    const int alto = b.AltoBarra();
    // With a maximum of zero, a new current value of 9 changes nothing: colour, height and the
    // shown "5" stay as they were for 5 of 10.
    b.Set_Max(0);
    b.Set_Curr(9);
    EXPECT_EQ(b.ColorBarra(), color);
    EXPECT_EQ(b.AltoBarra(), alto);
    EXPECT_EQ(canti(b), QStringLiteral("5"));

    // A bar that never had a positive maximum stays empty: height 0, shows "0", and "Shape2" is
    // hidden.
    BarraVer nueva;
    nueva.Set_Max(0);
    nueva.Set_Curr(5);
    EXPECT_EQ(nueva.AltoBarra(), 0);
    EXPECT_EQ(canti(nueva), QStringLiteral("0"));
    EXPECT_FALSE(nueva.findChild<QFrame*>(QStringLiteral("Shape2"))->isVisibleTo(&nueva));
}

TEST(BarraVerTest, AThirdFillsAThirdOfTheFrameInTheSecondColour)
{
    BarraVer b;
    cargar(b, 3, 1);
    // 1 of 3 gives exactly 33.33, a percentage rounded to two decimals, and a height within one
    // pixel of a third of the frame.
    EXPECT_DOUBLE_EQ(b.Porcentaje(), 33.33);
    EXPECT_EQ(b.ColorBarra(), 0x29E278);
    EXPECT_EQ(colorVisto(b), 0x29E278);
    EXPECT_NEAR(b.AltoBarra(), b.AltoMarco() / 3.0, 1.0);
    EXPECT_EQ(canti(b), QStringLiteral("1"));
}

TEST(BarraVerTest, EmptyBarShowsAOnePercentSliverInTheFirstColour)
{
    BarraVer b;
    cargar(b, 10, 0);
    EXPECT_EQ(b.ColorBarra(), 0x42E02C);
    // An empty bar is not drawn at zero height but at about one percent of the frame.
    EXPECT_NEAR(b.AltoBarra(), b.AltoMarco() / 100.0, 1.0);
    EXPECT_EQ(canti(b), QStringLiteral("0"));
}

TEST(BarraVerTest, ValueBelowTheMinimumCountsAsZeroNotAsTheMinimum)
{
    BarraVer b;
    // Minimum 5 with value 3: Actual reads 0, not 5, so the shown number and the colour are those
    // of an empty bar.
    cargar(b, 10, 3, 5);
    EXPECT_EQ(b.Actual(), 0);
    EXPECT_EQ(canti(b), QStringLiteral("0"));
    EXPECT_EQ(b.ColorBarra(), 0x42E02C);
}

TEST(BarraVerTest, FullAndOverfullBarsAreRedAndNotClamped)
{
    BarraVer b;
    cargar(b, 7, 7);
    EXPECT_DOUBLE_EQ(b.Porcentaje(), 100.0);
    EXPECT_EQ(b.ColorBarra(), 0x2929E2);
    EXPECT_EQ(b.AltoBarra(), b.AltoMarco());

    // 15 of 10 is 150 percent. The height is not limited to the frame, so the top of the bar lies
    // above it and TopeBarra goes negative.
    cargar(b, 10, 15);
    EXPECT_DOUBLE_EQ(b.Porcentaje(), 150.0);
    EXPECT_EQ(b.ColorBarra(), 0x2929E2);
    EXPECT_GT(b.AltoBarra(), b.AltoMarco());
    EXPECT_LT(b.TopeBarra(), 0) << "drawn above the frame";
}

// With a maximum of 10000 each pair holds the last value below a step and the first value at it.
// Steps fall at 20, 40, 60, 80 and 95 percent, and under 20 percent the first colour holds.
TEST(BarraVerTest, ColourStepsAtEachThreshold)
{
    const struct
    {
        long actual;
        long color;
    } casos[] = {{1999, 0x42E02C}, {2000, 0x29E278}, {3999, 0x29E278}, {4000, 0x28E3C2}, {5999, 0x28E3C2},
                 {6000, 0x28C2E3}, {7999, 0x28C2E3}, {8000, 0x296FE2}, {9499, 0x296FE2}, {9500, 0x2929E2}};
    BarraVer b;
    for (const auto& c : casos) {
        cargar(b, 10000, c.actual);
        EXPECT_EQ(b.ColorBarra(), c.color) << c.actual;
    }
}

TEST(BarraVerTest, BarGrowsUpwardsFromJustBelowTheFrame)
{
    BarraVer b;
    for (long actual : {0L, 1L, 2L, 4L}) {
        cargar(b, 4, actual);
        // For every value, top plus height stays at AltoMarco + 5: the lower edge is fixed and
        // only the top moves. After the last pass, 4 of 4, the full bar matches the frame's height
        // and bottom within a pixel.
        EXPECT_EQ(b.TopeBarra() + b.AltoBarra(), b.AltoMarco() + 5) << actual;
    }
    const QRect barra = b.findChild<QFrame*>(QStringLiteral("Shape2"))->geometry();
    const QRect marco = b.findChild<QFrame*>(QStringLiteral("Shape1"))->geometry();
    EXPECT_EQ(barra.height(), marco.height());
    EXPECT_NEAR(barra.bottom(), marco.bottom(), 1);
}

TEST(EtiquetaDatoTest, ATextWithinThePreferredWidthShowsWholeInItsPreferredSize)
{
    const QStringList textos = {QStringLiteral("Reclamo general"),  QStringLiteral("Atención al pasajero"),
                                QStringLiteral("Defensoría"),       QStringLiteral("Autotransportes del Litoral S.A."),
                                QStringLiteral("Pérez, Ana María"), QStringLiteral("EXP-118")};
    // Two font families at 7 to 12 points. Once the label is resized to its sizeHint, TextoVisible
    // must give back the whole text, with nothing cut off.
    for (const char* familia : {"Liberation Sans", "DejaVu Sans"}) {
        for (int puntos = 7; puntos <= 12; ++puntos) {
            EtiquetaDato l;
            l.setFont(QFont(QString::fromLatin1(familia), puntos));
            for (const QString& t : textos) {
                l.setText(t);
                l.resize(l.sizeHint());
                EXPECT_EQ(l.TextoVisible().toStdString(), t.toStdString()) << familia << " " << puntos << " pt";
            }
        }
    }
}

TEST(DialogosQtTest, AnInputBoxShowsItsProposedTextFromItsStartWhollyChosen)
{
    const QString propuesta = QStringLiteral("maria.fernanda.gonzalez.de.los.andes@correo.com.ar");
    int cursor = -1;
    QString elegido;
    // The zero-delay timer fires once InputBox's modal loop is running. It records the cursor
    // position and the selected text, then presses Return to accept.
    QTimer::singleShot(0, [&] {
        auto* caja = QApplication::activeModalWidget()->findChild<QLineEdit*>();
        cursor = caja->cursorPosition();
        elegido = caja->selectedText();
        QTest::keyClick(caja, Qt::Key_Return);
    });
    DialogosQt dialogos;
    // Accepting without typing returns the proposed text unchanged.
    EXPECT_EQ(dialogos.InputBox(QStringLiteral("Ingrese un nuevo valor"), QStringLiteral("Cambiar"), propuesta),
              propuesta);
    EXPECT_EQ(cursor, 0);
    EXPECT_EQ(elegido, propuesta) << "typing still replaces the whole text";
}

// Alt+F4 meant for another window, or an Escape, must not answer No to a question that goes on
// with an import: a Yes/No question is answered only by its buttons.
TEST(DialogosQtTest, AYesNoQuestionIsAnsweredOnlyByItsButtonsAndACloseIsCancelWhereThereIsOne)
{
    DialogosQt dialogos;
    const QString texto = QStringLiteral("Proceder con la importación de Lugares?");
    // Each of Yes and No runs once. Escape and a system close must both leave the box open, and
    // the window must have no close button. Only clicking the button ends the box, with its
    // matching Respuesta.
    for (const auto& [boton, respuesta] :
         {std::pair{QMessageBox::Yes, Respuesta::Si}, std::pair{QMessageBox::No, Respuesta::No}}) {
        bool botonDeCierre = true, abiertaTrasEscape = false, abiertaTrasCierre = false;
        // The init-capture copies the structured binding, which a lambda cannot capture directly
        // before C++20.
        QTimer::singleShot(0, [&, boton = boton] {
            auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(caja, nullptr);
            botonDeCierre = caja->windowFlags().testFlag(Qt::WindowCloseButtonHint);
            QTest::keyClick(caja, Qt::Key_Escape);
            abiertaTrasEscape = caja->isVisible();
            CerrarComoElSistema(caja);
            abiertaTrasCierre = caja->isVisible();
            QTest::mouseClick(caja->button(boton), Qt::LeftButton);
        });
        EXPECT_EQ(dialogos.MsgBox(texto, Botones::SiNo, Icono::Pregunta, QStringLiteral("Importar")), respuesta);
        EXPECT_FALSE(botonDeCierre);
        EXPECT_TRUE(abiertaTrasEscape);
        EXPECT_TRUE(abiertaTrasCierre);
    }

    // A question with Cancel takes Cancel for its close; a box with only "Aceptar" closes as before.
    for (const auto& [botones, respuesta] :
         {std::pair{Botones::SiNoCancelar, Respuesta::Cancelar}, std::pair{Botones::Aceptar, Respuesta::Aceptar}}) {
        // A system close gives Cancelar when the box has a Cancel button. A box with only Aceptar
        // closes as Aceptar, here with an empty title.
        QTimer::singleShot(0, [] { CerrarComoElSistema(QApplication::activeModalWidget()); });
        EXPECT_EQ(dialogos.MsgBox(texto, botones, Icono::Pregunta, QString()), respuesta);
    }
}

// Shown in SetUp and exposed before each test, so isVisible and mouse clicks act on a real,
// laid-out menu.
class MenuSecATest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        menu.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    }
    // Fails the test instead of clicking when the button is absent or hidden. Pressing an item of
    // a closed section is therefore caught, not silently ignored.
    void presionar(const QString& nombre)
    {
        auto* b = menu.findChild<QToolButton*>(nombre);
        ASSERT_NE(b, nullptr) << nombre.toStdString();
        ASSERT_TRUE(b->isVisible()) << nombre.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Open state of sections 0, 1 and 2, in that order.
    std::vector<bool> abiertas() const
    {
        return {menu.SeccionAbierta(0), menu.SeccionAbierta(1), menu.SeccionAbierta(2)};
    }

    MenuSecA menu;
};

TEST_F(MenuSecATest, SectionHeadersFoldTheirSectionAndRaiseNothing)
{
    QSignalSpy spy(&menu, &MenuSecA::Presionado);
    EXPECT_EQ(abiertas(), std::vector<bool>({false, false, false}));
    // Opening section 1 closes section 0. Pressing an open header closes it, and pressing it again
    // reopens it. Headers never emit, and NrPresionado keeps its starting -1.
    presionar(QStringLiteral("Prop0"));
    EXPECT_EQ(abiertas(), std::vector<bool>({true, false, false}));
    presionar(QStringLiteral("Prop1"));
    EXPECT_EQ(abiertas(), std::vector<bool>({false, true, false}));
    presionar(QStringLiteral("Prop1"));
    EXPECT_EQ(abiertas(), std::vector<bool>({false, false, false}));
    presionar(QStringLiteral("Prop1"));
    EXPECT_EQ(abiertas(), std::vector<bool>({false, true, false}));
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(menu.NrPresionado(), -1);
}

TEST_F(MenuSecATest, ItemPressClosesItsSectionAndRaisesItsNumberOnce)
{
    QSignalSpy spy(&menu, &MenuSecA::Presionado);
    int leidoEnElEvento = -2;
    // Connected after the spy. The lambda reads NrPresionado while the signal is being delivered,
    // which shows the number is stored before the emit.
    QObject::connect(&menu, &MenuSecA::Presionado, [&] { leidoEnElEvento = menu.NrPresionado(); });
    presionar(QStringLiteral("Prop1"));
    presionar(QStringLiteral("Sec4"));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(leidoEnElEvento, 4) << "the number is set before the event";
    EXPECT_EQ(abiertas(), std::vector<bool>({false, false, false}));
}

TEST_F(MenuSecATest, EveryItemGivesItsOwnNumber)
{
    // Items lie three to a section, so i / 3 picks the header: i = 7 presses Prop2, then Sec7.
    // Each item press closes its section, so the header is pressed again on every pass.
    for (int i = 0; i < 9; ++i) {
        presionar(QStringLiteral("Prop%1").arg(i / 3));
        presionar(QStringLiteral("Sec%1").arg(i));
        EXPECT_EQ(menu.NrPresionado(), i);
    }
}

TEST_F(MenuSecATest, StatisticsAndExitHeadersCloseEverySectionAndRaise99And98)
{
    QSignalSpy spy(&menu, &MenuSecA::Presionado);
    // Section 2 is opened first, so the test also shows that Prop3 closes it. Prop3 gives 99 and
    // Prop4 gives 98, one signal each.
    presionar(QStringLiteral("Prop2"));
    presionar(QStringLiteral("Prop3"));
    EXPECT_EQ(menu.NrPresionado(), 99);
    EXPECT_EQ(abiertas(), std::vector<bool>({false, false, false}));
    presionar(QStringLiteral("Prop0"));
    presionar(QStringLiteral("Prop4"));
    EXPECT_EQ(menu.NrPresionado(), 98);
    EXPECT_EQ(abiertas(), std::vector<bool>({false, false, false}));
    EXPECT_EQ(spy.count(), 2);
}

// The main window acts on the item numbers; the words must name what it does with each.
TEST_F(MenuSecATest, PicturesCarryTheWordsOfWhatTheMainWindowDoes)
{
    // Expected words in item order, Sec0 to Sec8. Every item must also carry an icon.
    const QStringList items = {"Nuevo reclamo",     "Abrir reclamo",     "Cerrar menú",     "Relaciones",
                               "Motivos",           "Agregar categoría", "Alta de usuario", "Administrar usuarios",
                               "Cambiar contraseña"};
    for (int i = 0; i < 9; ++i) {
        auto* b = menu.findChild<QToolButton*>(QStringLiteral("Sec%1").arg(i));
        EXPECT_EQ(b->text(), items[i]);
        EXPECT_FALSE(b->icon().isNull());
    }
    EXPECT_EQ(menu.findChild<QToolButton*>(QStringLiteral("Prop3"))->text(), QStringLiteral("Estadísticas"));
    EXPECT_EQ(menu.findChild<QToolButton*>(QStringLiteral("Prop4"))->text(), QStringLiteral("Salir"));
}

TEST(MenuSecAFuente, EveryWordShowsWholeUnderItsPictureWhateverTheFont)
{
    // The application font is saved here and restored at the end. The menu is built at 8 and at 12
    // points, and its 14 tool buttons (Prop0 to Prop4 plus Sec0 to Sec8) must each be at least as
    // large as their sizeHint.
    const QFont antes = QApplication::font();
    for (int puntos : {8, 12}) {
        QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), puntos));
        MenuSecA menu;
        const QList<QToolButton*> botones = menu.findChildren<QToolButton*>();
        ASSERT_EQ(botones.size(), 14);
        for (QToolButton* b : botones) {
            EXPECT_LE(b->sizeHint().width(), b->width()) << b->text().toStdString() << " at " << puntos << " pt";
            EXPECT_LE(b->sizeHint().height(), b->height()) << b->text().toStdString() << " at " << puntos << " pt";
        }
        // The open section stands beside its header, its pictures side by side.
        menu.Prop_Click(2);
        // With section 2 open, Sec7 starts right after the header column and Sec6, so its x equals
        // Prop0's width plus Sec6's width.
        EXPECT_EQ(menu.findChild<QToolButton*>(QStringLiteral("Sec7"))->mapTo(&menu, QPoint(0, 0)).x(),
                  menu.findChild<QToolButton*>(QStringLiteral("Prop0"))->width() +
                      menu.findChild<QToolButton*>(QStringLiteral("Sec6"))->width());
    }
    QApplication::setFont(antes);
}

TEST_F(MenuSecATest, ClosedMenuTakesOnlyTheHeaderColumn)
{
    // Opening a section widens the menu. Pressing an item closes it and brings the width back
    // exactly to the closed one.
    const int cerrado = menu.width();
    presionar(QStringLiteral("Prop0"));
    EXPECT_GT(menu.width(), cerrado);
    presionar(QStringLiteral("Sec2"));
    EXPECT_EQ(menu.width(), cerrado);
}

class MenAbTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        boton.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&boton));
    }
    // Centre of the "Botonn" label's geometry, used as the click point on the picture.
    QPoint centroImagen() const { return boton.findChild<QLabel*>(QStringLiteral("Botonn"))->geometry().center(); }

    MenAb boton;
};

TEST_F(MenAbTest, OnePressGivesOneEventAndOneFold)
{
    QSignalSpy spy(&boton, &MenAb::Presionado);
    // Closed, the button is 148 by 96. One click emits once and opens it to a width of 858, and a
    // second click emits again and folds it back to 148 by 96.
    EXPECT_EQ(boton.size(), QSize(148, 96));
    QTest::mouseClick(&boton, Qt::LeftButton, {}, centroImagen());
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(boton.Abierto());
    EXPECT_EQ(boton.width(), 858);

    QTest::mouseClick(&boton, Qt::LeftButton, {}, centroImagen());
    EXPECT_EQ(spy.count(), 2);
    EXPECT_FALSE(boton.Abierto());
    EXPECT_EQ(boton.size(), QSize(148, 96));
}

TEST_F(MenAbTest, PressedPictureShowsUntilTheRelease)
{
    auto* botonn = boton.findChild<QLabel*>(QStringLiteral("Botonn"));
    auto* botons = boton.findChild<QLabel*>(QStringLiteral("Botons"));
    // While the mouse is held, "Botonn" is hidden and "Botons" shown. Releasing at (500, 40), off
    // the picture, swaps them back and still opens the button.
    QTest::mousePress(&boton, Qt::LeftButton, {}, centroImagen());
    EXPECT_FALSE(botonn->isVisible());
    EXPECT_TRUE(botons->isVisible());
    // Released off the picture: the press still completes.
    QTest::mouseRelease(&boton, Qt::LeftButton, {}, QPoint(500, 40));
    EXPECT_TRUE(botonn->isVisible());
    EXPECT_FALSE(botons->isVisible());
    EXPECT_TRUE(boton.Abierto());
}

TEST_F(MenAbTest, PressBesideThePictureDoesNothing)
{
    // The button is opened first so that (600, 40) falls inside the widened widget. A click there,
    // beside the picture, emits nothing and leaves it open.
    QTest::mouseClick(&boton, Qt::LeftButton, {}, centroImagen());
    QSignalSpy spy(&boton, &MenAb::Presionado);
    QTest::mouseClick(&boton, Qt::LeftButton, {}, QPoint(600, 40));
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(boton.Abierto());
}
