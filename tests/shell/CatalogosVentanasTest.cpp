/*
 * Checks three catalogue windows over a fixed set of categories and reasons. Relaciones moves
 * reasons between a free list and the chosen category's list by double-click, and rewrites that
 * category's pairs when Guardar is pressed. AgregarCat adds categories from a box on Enter, and
 * AbmMotivo shows reasons in a grid with state colours and renames, toggles or adds them. Tests
 * drive the controls as a user would, read the tables back, and inspect the message boxes the
 * environment records. The last tests queue choices, saves and keys while a list is being read, to
 * check that each is applied in order and against the right data.
 */
#include "AbmMotivo.h"
#include "AgregarCat.h"
#include "Colores.h"
#include "Comprobantes.h"
#include "Conexion.h"
#include "ConsultasDePrueba.h"
#include "F_Comprobante.h"
#include "Formularios.h"
#include "GrillaTabla.h"
#include "ListaDato.h"
#include "PCarga.h"
#include "Relaciones.h"
#include "VentanaDePrueba.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>

namespace {

// Returns the item texts in list order, so the checks also catch a wrong order.
QStringList textos(const QListWidget* lista)
{
    QStringList r;
    for (int i = 0; i < lista->count(); ++i)
        r << lista->item(i)->text();
    return r;
}

// A double-click on an item as the user makes it: the press selects it first.
void dobleClic(QListWidget* lista, int fila)
{
    // The item's rectangle is in viewport coordinates, and a QListWidget takes its mouse events on
    // the viewport, so both clicks go there.
    const QPoint p = lista->visualItemRect(lista->item(fila)).center();
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, p);
}

// Keys typed ahead of the program: queued as pending events, as keys that arrive while it is busy
// ("\r" is Enter).
void teclearAdelantado(QWidget* caja, const QString& teclas)
{
    for (const QChar c : teclas) {
        // For letters and digits the upper-case Unicode value equals the Qt::Key value, so 'a'
        // gives Qt::Key_A. The event text keeps the typed case.
        const int tecla = c == QLatin1Char('\r') ? int(Qt::Key_Return) : int(c.toUpper().unicode());
        // Posted events wait in the queue until the event loop runs. They are delivered only when
        // the window under test processes events, for example during a reload.
        QCoreApplication::postEvent(caja, new QKeyEvent(QEvent::KeyPress, tecla, Qt::NoModifier, QString(c)));
    }
}

} // namespace

// The catalogue windows over categories 1 Equipaje and 2 Atención beside the general one, and
// reasons: Demora (1), Olvido (7) and Cobro indebido (12) in no pair, Sucio (5) disabled in no
// pair, Pérdida (3) and the disabled Rotura (4) paired with Equipaje, Maltrato (2) with Atención.
class VentanasDeCatalogos : public VentanaDePrueba
{
protected:
    void Preparar() override
    {
        // Level 2 is the lowest level that may modify catalogues, so every editing button works.
        entrar(2);
        FilaMotivo(1, QStringLiteral("Equipaje"));
        FilaMotivo(2, QStringLiteral("Atención"));
        FilaCausa(1, QStringLiteral("Demora"));
        FilaCausa(2, QStringLiteral("Maltrato"));
        FilaCausa(3, QStringLiteral("Pérdida"));
        FilaCausa(4, QStringLiteral("Rotura"), 1);
        FilaCausa(5, QStringLiteral("Sucio"), 1);
        FilaCausa(7, QStringLiteral("Olvido"));
        FilaCausa(12, QStringLiteral("Cobro indebido"));
        // FilaPar takes a category and then a reason, so 1 and 3 pairs Equipaje with Pérdida.
        FilaPar(1, 3);
        FilaPar(1, 4);
        FilaPar(2, 2);
    }

    QListWidget* libres() { return ControlDe<Relaciones, QListWidget>("Motivo"); }
    QListWidget* elegidas() { return ControlDe<Relaciones, QListWidget>("Seleccionada"); }
    QComboBox* categorias() { return ControlDe<Relaciones, QComboBox>("Categoria"); }
    GrillaTabla* grilla() { return ControlDe<AbmMotivo, GrillaTabla>("ListaMotivos"); }
    QStringList pares()
    {
        // Each pair reads as category-reason, sorted, for example "1-3".
        return LeerFilas(QStringLiteral("SELECT Categoria, Motivo FROM RelCatMov_Quejas ORDER BY Categoria, Motivo"), 2,
                         QStringLiteral("-"));
    }
    QStringList fila(int r)
    {
        QStringList c;
        for (int i = 0; i < grilla()->Cols(); ++i)
            c << grilla()->TextMatrix(r, i);
        return c;
    }
    // The background of every cell of a grid row, as BGR values.
    QList<long> colores(int r)
    {
        QList<long> c;
        GrillaTabla* g = grilla();
        // Reading a cell's background means moving the current cell, so the current row and column
        // are restored afterwards and a cell the test clicked stays selected.
        const int fila0 = g->Row(), col0 = g->Col();
        g->SetRow(r);
        for (int i = 0; i < g->Cols(); ++i) {
            g->SetCol(i);
            c << g->CellBackColor();
        }
        g->SetRow(fila0);
        g->SetCol(col0);
        return c;
    }
    // ColumnaDeGrilla lists the Pid column without its header, so + 1 gives the grid row. A
    // missing Pid gives 0, which is the header row.
    int filaDe(const QString& pid) { return ColumnaDeGrilla(*grilla()).indexOf(pid) + 1; }

    // Records each enable or disable of the main window in habilitaciones, so a test can see that
    // the progress window came and went.
    PrincipalDePrueba principalDePrueba;
};

TEST_P(VentanasDeCatalogos, RelationsListFreeEnabledReasonsWithThreeDigitKeysAndTheChosenCategorysOwn)
{
    Relaciones* w = Mostrar<Relaciones>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Relaciones entre categorias y motivos"));
    // The free list holds enabled reasons that belong to no pair, with the Pid padded to three
    // digits, so 1 becomes "001".
    EXPECT_EQ(textos(libres()), QStringList({QStringLiteral("001 - Demora"), QStringLiteral("007 - Olvido"),
                                             QStringLiteral("012 - Cobro indebido")}));
    // The category list includes 0, the general category. It starts with no choice and cannot be
    // edited.
    EXPECT_EQ(Items(categorias()), QStringList({QStringLiteral("0 - Reclamo general"), QStringLiteral("1 - Equipaje"),
                                                QStringLiteral("2 - Atención")}));
    EXPECT_EQ(categorias()->currentIndex(), -1);
    EXPECT_FALSE(categorias()->isEditable());
    EXPECT_EQ(elegidas()->count(), 0);

    // The disabled Rotura, although paired, is in neither list.
    Elegir(categorias(), 1);
    EXPECT_EQ(textos(elegidas()), QStringList({QStringLiteral("003 - Pérdida")}));
    Elegir(categorias(), 2);
    EXPECT_EQ(textos(elegidas()), QStringList({QStringLiteral("002 - Maltrato")}));
    EXPECT_EQ(libres()->count(), 3) << "the middle list is not reloaded";
}

TEST_P(VentanasDeCatalogos, ALongCategoryNameLeavesTheReasonListsTheirShareAndShowsWholeInItsTooltip)
{
    // Opens the window, lets its layout settle, measures both reason lists and then destroys it.
    // Each call measures a freshly built window.
    const auto anchos = [this] {
        Relaciones* w = Mostrar<Relaciones>();
        QCoreApplication::sendPostedEvents();
        const std::pair<int, int> r{libres()->width(), elegidas()->width()};
        EXPECT_LE(w->width(), 760);
        Formulario<Relaciones>::Descargar();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return r;
    };
    const auto [medio, derecha] = anchos();
    // Builds a category name of "Maleta " followed by 309 accented letters, long enough that it
    // cannot fit in the window.
    const QString largo = QStringLiteral("Maleta ") + QString(309, QChar(0x00E1));
    FilaMotivo(3, largo);
    const auto [medioLargo, derechaLargo] = anchos();
    // The long name must leave both reason lists within 1 pixel of their old widths.
    EXPECT_NEAR(medioLargo, medio, 1);
    EXPECT_NEAR(derechaLargo, derecha, 1);

    Mostrar<Relaciones>();
    QCoreApplication::sendPostedEvents();
    const QString item = QStringLiteral("3 - ") + largo;
    ASSERT_EQ(categorias()->findText(item), 3);
    EXPECT_EQ(categorias()->itemData(3, Qt::ToolTipRole).toString(), item) << "whole in the open list";
    Elegir(categorias(), 3);
    auto* lista = ControlDe<Relaciones, ListaDato>("Categoria");
    // The closed combo shows the start of the name elided with an ellipsis. A ToolTip help event
    // on it must show the whole text.
    EXPECT_TRUE(lista->TextoVisible().startsWith(QStringLiteral("3 - Maleta")));
    EXPECT_TRUE(lista->TextoVisible().endsWith(QChar(0x2026)));
    QHelpEvent ayuda(QEvent::ToolTip, QPoint(5, 5), lista->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(lista, &ayuda);
    EXPECT_EQ(QToolTip::text(), item);
    QToolTip::hideText();
    Elegir(categorias(), 1);
    EXPECT_EQ(lista->TextoVisible(), QStringLiteral("1 - Equipaje"));
}

TEST_P(VentanasDeCatalogos, DoubleClicksMoveReasonsUntilTheListIsEmptyAndAnotherCategoryForgetsThem)
{
    Mostrar<Relaciones>();
    Elegir(categorias(), 1);
    // Moving the last free item three times appends each reason in turn to the chosen list, after
    // Pérdida. That gives the order Cobro indebido, Olvido, Demora.
    for (int i = 0; i < 3; ++i)
        dobleClic(libres(), libres()->count() - 1);
    EXPECT_EQ(libres()->count(), 0) << "the last item leaves the list empty";
    EXPECT_EQ(textos(elegidas()), QStringList({QStringLiteral("003 - Pérdida"), QStringLiteral("012 - Cobro indebido"),
                                               QStringLiteral("007 - Olvido"), QStringLiteral("001 - Demora")}));
    // Double-clicking the first chosen reason sends Pérdida back to the free list.
    dobleClic(elegidas(), 0);
    EXPECT_EQ(textos(libres()), QStringList({QStringLiteral("003 - Pérdida")}));
    EXPECT_EQ(elegidas()->count(), 3);

    // Moves stay in the window: another category reloads the right list only.
    Elegir(categorias(), 2);
    EXPECT_EQ(textos(elegidas()), QStringList({QStringLiteral("002 - Maltrato")}));
    EXPECT_EQ(textos(libres()), QStringList({QStringLiteral("003 - Pérdida")}));
    EXPECT_TRUE(mostrados().isEmpty());
    EXPECT_EQ(pares().size(), 3) << "nothing is written before Guardar";
}

TEST_P(VentanasDeCatalogos, SavingRewritesTheCategorysPairsAsExactlyItsListedReasons)
{
    Mostrar<Relaciones>();
    Elegir(categorias(), 1);
    // Moves Demora and then Olvido. Guardar replaces every Equipaje pair with exactly the three
    // listed reasons, and Atención's pair stays.
    dobleClic(libres(), 0);
    dobleClic(libres(), 0);
    ASSERT_EQ(elegidas()->count(), 3);
    Pulsar<Relaciones>("Guardar");
    EXPECT_TRUE(mostrados().isEmpty());
    // Rotura's pair goes: a disabled reason was in neither list.
    EXPECT_EQ(pares(), QStringList({QStringLiteral("1-1"), QStringLiteral("1-3"), QStringLiteral("1-7"),
                                    QStringLiteral("2-2")}));
    EXPECT_EQ(elegidas()->count(), 3);
}

TEST_P(VentanasDeCatalogos, SavingRefusesTheGeneralCategoryAndAnEmptyListAsksFirst)
{
    Mostrar<Relaciones>();
    // No category chosen: the question, and Yes deletes nothing.
    entorno->dialogos->Responder(Respuesta::Si);
    Pulsar<Relaciones>("Guardar");
    ASSERT_EQ(mostrados().size(), 1);
    EXPECT_EQ(pares().size(), 3);

    // Choosing category 0 and moving a reason makes Guardar refuse with a plain Accept box.
    Elegir(categorias(), 0);
    dobleClic(libres(), 0);
    Pulsar<Relaciones>("Guardar");
    ASSERT_EQ(mostrados().size(), 2);
    EXPECT_EQ(mostrados()[1].texto, QStringLiteral("Reclamo general no es una categoria valida de relación"));
    EXPECT_EQ(mostrados()[1].botones, Botones::Aceptar);
    EXPECT_EQ(mostrados()[1].icono, Icono::Ninguno);
    EXPECT_TRUE(mostrados()[1].titulo.isEmpty());
    EXPECT_EQ(pares().size(), 3) << "nothing is written for the general category";

    // Emptying Atención's list makes Guardar ask. With no answer queued the reply is not Yes, so
    // it ends with "Nada que guardar" and nothing changes.
    Elegir(categorias(), 2);
    dobleClic(elegidas(), 0);
    ASSERT_EQ(elegidas()->count(), 0);
    Pulsar<Relaciones>("Guardar");
    ASSERT_EQ(mostrados().size(), 4);
    for (int i : {0, 2}) {
        EXPECT_EQ(mostrados()[i].texto, QStringLiteral("Desea borrar los motivos de esta categoría?"));
        EXPECT_EQ(mostrados()[i].botones, Botones::SiNo);
        EXPECT_EQ(mostrados()[i].icono, Icono::Ninguno);
        EXPECT_TRUE(mostrados()[i].titulo.isEmpty());
    }
    EXPECT_EQ(mostrados()[3].texto, QStringLiteral("Nada que guardar"));
    EXPECT_EQ(mostrados()[3].icono, Icono::Informacion);
    EXPECT_EQ(mostrados()[3].titulo, QStringLiteral("Nada que guardar"));
    EXPECT_EQ(pares().size(), 3);

    // A Yes deletes Atención's only pair, leaving Equipaje's two, and shows no further message.
    entorno->dialogos->Responder(Respuesta::Si);
    Pulsar<Relaciones>("Guardar");
    EXPECT_EQ(mostrados().size(), 5) << "Yes is not followed by a message";
    EXPECT_EQ(pares(), QStringList({QStringLiteral("1-3"), QStringLiteral("1-4")}));
}

TEST_P(VentanasDeCatalogos, HelpTellsHowAndTheTwoWindowsOpenEachOtherOnce)
{
    Relaciones* r = Mostrar<Relaciones>();
    Pulsar<Relaciones>("Aiuda");
    ASSERT_EQ(mostrados().size(), 1);
    EXPECT_EQ(mostrados()[0].texto,
              QStringLiteral("Para crear la relación:\r\n1 - Seleccione la categoría que desea modificar\r\n2 - Haga "
                             "doble click sobre el motivo del cuadro del medio, el mismo se agregará a la categoria\r\n"
                             "Si desea borrar un motivo haga doble click en el cuadro de la derecha y el mismo quedará "
                             "fuera de la lista."));
    EXPECT_EQ(mostrados()[0].icono, Icono::Ninguno);
    EXPECT_EQ(mostrados()[0].titulo, QStringLiteral("Ayuda para generar relaciones"));

    // Each window's RelCatMov_ir button opens the other one. Pressing both again must reuse the
    // loaded instances.
    EXPECT_EQ((ControlDe<Relaciones, QPushButton>("RelCatMov_ir")->text()), QStringLiteral("Ir Alta de Motivos"));
    Pulsar<Relaciones>("RelCatMov_ir");
    ASSERT_TRUE(Formulario<AbmMotivo>::Cargado());
    AbmMotivo* a = Formulario<AbmMotivo>::SiCargado();
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ((ControlDe<AbmMotivo, QPushButton>("RelCatMov_ir")->text()),
              QStringLiteral("Ir a Relacion Categoría-Motivos"));
    Pulsar<AbmMotivo>("RelCatMov_ir");
    Pulsar<Relaciones>("RelCatMov_ir");
    EXPECT_EQ(Formulario<Relaciones>::SiCargado(), r);
    EXPECT_EQ(Formulario<AbmMotivo>::SiCargado(), a);
}

TEST_P(VentanasDeCatalogos, AddCategoryListsTheNamesAndReadsThemAgainOnEveryKey)
{
    AgregarCat* w = Mostrar<AgregarCat>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Agregar Categoria"));
    auto* caja = ControlDe<AgregarCat, QLineEdit>("TxtAgCat");
    EXPECT_EQ(caja->toolTip(), QStringLiteral("Luego de creada presione enter"));
    auto* lista = ControlDe<AgregarCat, QListWidget>("Categoria");
    EXPECT_EQ(textos(lista),
              QStringList({QStringLiteral("Reclamo general"), QStringLiteral("Equipaje"), QStringLiteral("Atención")}));

    // Another workstation adds one; the next typed key shows it.
    FilaMotivo(3, QStringLiteral("Boletería"));
    QTest::keyClicks(caja, QStringLiteral("a"));
    EXPECT_EQ(caja->text(), QStringLiteral("a"));
    EXPECT_EQ(lista->count(), 4);
    FilaMotivo(4, QStringLiteral("Encomiendas"));
    QTest::keyClick(caja, Qt::Key_Backspace);
    EXPECT_EQ(lista->count(), 5);
    EXPECT_TRUE(mostrados().isEmpty());
}

TEST_P(VentanasDeCatalogos, AddCategoryStoresTheNameAsTypedKeepsItAndRefusesAnEmptyOne)
{
    Mostrar<AgregarCat>();
    auto* caja = ControlDe<AgregarCat, QLineEdit>("TxtAgCat");
    // Enter on an empty box is refused with an information box and no title.
    QTest::keyClick(caja, Qt::Key_Return);
    ASSERT_EQ(mostrados().size(), 1);
    EXPECT_EQ(mostrados()[0].texto, QStringLiteral("No se puede agregar vacio"));
    EXPECT_EQ(mostrados()[0].icono, Icono::Informacion);
    EXPECT_TRUE(mostrados()[0].titulo.isEmpty());

    caja->setText(QStringLiteral("Niños y 'bebés'"));
    // The name is stored with its quotes as typed. A second Enter stores the same name again as
    // Pid 4, and both copies reach the list.
    QTest::keyClick(caja, Qt::Key_Return);
    EXPECT_EQ(caja->text(), QStringLiteral("Niños y 'bebés'")) << "the box keeps its text";
    QTest::keyClick(caja, Qt::Key_Return);
    EXPECT_EQ(LeerFilas(QStringLiteral("SELECT PID, Detalle FROM Motivos_quejas WHERE PID > 2 ORDER BY PID"), 2,
                        QStringLiteral(" ")),
              QStringList({QStringLiteral("3 Niños y 'bebés'"), QStringLiteral("4 Niños y 'bebés'")}));
    EXPECT_EQ((textos(ControlDe<AgregarCat, QListWidget>("Categoria")).mid(3)),
              QStringList({QStringLiteral("Niños y 'bebés'"), QStringLiteral("Niños y 'bebés'")}));
    EXPECT_EQ(mostrados().size(), 1);
}

TEST_P(VentanasDeCatalogos, ReasonsGridShowsStateColoursAndCategoryUnderTheProgressWindow)
{
    // Created by an import: no Anulada at all.
    Ejecutar(QStringLiteral("INSERT INTO Causas_Quejas (Pid, Detalle, Anulada) VALUES (9, 'Extraviado', NULL)"));
    AbmMotivo* w = Mostrar<AbmMotivo>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("ABM Motivo de reclamo"));
    // Loading the grid ran under the progress window, which disabled the main window and then
    // enabled it.
    EXPECT_EQ(principalDePrueba.habilitaciones, QList<bool>({false, true})) << "the progress window came and went";
    EXPECT_FALSE(Formulario<PCarga>::Cargado());

    GrillaTabla* g = grilla();
    EXPECT_TRUE(g->isVisible());
    // There are 9 rows: the header and eight reasons in Pid order. Column widths must match within
    // 14 units.
    ASSERT_EQ(g->Rows(), 9);
    EXPECT_EQ(fila(0), QStringList({QStringLiteral("Pid"), QStringLiteral("Detalle"), QStringLiteral("Anulado"),
                                    QStringLiteral("Asignacion")}));
    const int anchos[] = {1000, 3500, 1000, 3500};
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(g->ColWidth(c), anchos[c], 14) << c;
    EXPECT_EQ(ColumnaDeGrilla(*g), QStringList({"1", "2", "3", "4", "5", "7", "9", "12"}));
    EXPECT_EQ(fila(3), QStringList({"3", "Pérdida", "No", "Equipaje"}));
    EXPECT_EQ(fila(4), QStringList({"4", "Rotura", "Si", "Equipaje"}));
    // The NULL reason shows "No" and an empty category.
    EXPECT_EQ(fila(7), QStringList({"9", "Extraviado", "No", ""}));
    // The disabled Rotura and Sucio rows share one background, and enabled rows share another.
    EXPECT_EQ(colores(4), QList<long>(4, 0xC0C0FF));
    EXPECT_EQ(colores(5), QList<long>(4, 0xC0C0FF));
    EXPECT_EQ(colores(7), QList<long>(4, 0xC0FFC0));
    EXPECT_EQ(colores(1), QList<long>(4, 0xC0FFC0));
}

TEST_P(VentanasDeCatalogos, TogglingWritesOneThenZeroAndOnlyThenTheReasonReachesRelationsOnReopening)
{
    Ejecutar(QStringLiteral("INSERT INTO Causas_Quejas (Pid, Detalle, Anulada) VALUES (9, 'Extraviado', NULL)"));
    Mostrar<Relaciones>();
    // A reason whose Anulada is NULL is not offered in the free list.
    EXPECT_FALSE(textos(libres()).contains(QStringLiteral("009 - Extraviado")));
    Mostrar<AbmMotivo>();
    const int r = filaDe(QStringLiteral("9"));
    ClicCelda(grilla(), r, 1);

    // Answering No to the toggle question leaves the NULL in place.
    entorno->dialogos->Responder(Respuesta::No);
    Pulsar<AbmMotivo>("Inhabilitar");
    ASSERT_EQ(mostrados().size(), 1);
    EXPECT_EQ(mostrados()[0].texto, QStringLiteral("Desea habilitar/inhabilitar la causa?"));
    EXPECT_EQ(mostrados()[0].botones, Botones::SiNo);
    EXPECT_EQ(mostrados()[0].icono, Icono::Ninguno);
    EXPECT_EQ(mostrados()[0].titulo, QStringLiteral("Habilitar/Inhabilitar motivo"));
    EXPECT_EQ(LeerTexto(QStringLiteral("SELECT Anulada FROM Causas_Quejas WHERE Pid = 9")), QString());

    // The first Yes writes 1 and the second writes 0, and the grid cell and its colours follow
    // each write.
    entorno->dialogos->Responder(Respuesta::Si);
    Pulsar<AbmMotivo>("Inhabilitar");
    EXPECT_EQ(grilla()->TextMatrix(r, 2), QStringLiteral("Si"));
    EXPECT_EQ(colores(r), QList<long>(4, 0xC0C0FF));
    EXPECT_EQ(LeerEntero(QStringLiteral("SELECT Anulada FROM Causas_Quejas WHERE Pid = 9")), 1);

    entorno->dialogos->Responder(Respuesta::Si);
    Pulsar<AbmMotivo>("Inhabilitar");
    EXPECT_EQ(grilla()->TextMatrix(r, 2), QStringLiteral("No"));
    EXPECT_EQ(colores(r), QList<long>(4, 0xC0FFC0));
    EXPECT_EQ(LeerTexto(QStringLiteral("SELECT Anulada FROM Causas_Quejas WHERE Pid = 9")), QStringLiteral("0"));

    // The open Relaciones window keeps its old lists. Only a fresh load shows the reason once
    // Anulada is 0.
    EXPECT_FALSE(textos(libres()).contains(QStringLiteral("009 - Extraviado"))) << "an open window is not reloaded";
    Formulario<Relaciones>::Descargar();
    Mostrar<Relaciones>();
    EXPECT_TRUE(textos(libres()).contains(QStringLiteral("009 - Extraviado")));
}

TEST_P(VentanasDeCatalogos, RenamingAndTogglingNeedAReasonRowAndTakeTheAnswerAsTyped)
{
    Mostrar<AbmMotivo>();
    // With the header row selected, renaming asks for a reason row. A toggle answered Yes changes
    // nothing and the header stays.
    ClicCelda(grilla(), 0, 1);
    Pulsar<AbmMotivo>("BtnRen");
    ASSERT_EQ(mostrados().size(), 1);
    EXPECT_EQ(mostrados()[0].texto, QStringLiteral("Seleccione un motivo para renombrarlo"));
    EXPECT_EQ(mostrados()[0].icono, Icono::Informacion);
    EXPECT_EQ(mostrados()[0].titulo, QStringLiteral("Ostrevia"));
    // Answered Yes on the header: no reason changes, the header stays.
    entorno->dialogos->Responder(Respuesta::Si);
    Pulsar<AbmMotivo>("Inhabilitar");
    EXPECT_EQ(fila(0), QStringList({QStringLiteral("Pid"), QStringLiteral("Detalle"), QStringLiteral("Anulado"),
                                    QStringLiteral("Asignacion")}));

    const int r = filaDe(QStringLiteral("1"));
    ClicCelda(grilla(), r, 0);
    // The first rename's input is answered with empty text and changes nothing. The second one
    // receives the queued name.
    Pulsar<AbmMotivo>("BtnRen"); // cancelled: the script answers ""
    entorno->dialogos->Escribir(QStringLiteral("Demora en la salida d'Ezeiza"));
    Pulsar<AbmMotivo>("BtnRen");
    ASSERT_EQ(mostrados().size(), 4);
    EXPECT_EQ(mostrados()[3].texto, QStringLiteral("Ingrese un nuevo nombre para el motivo"));
    EXPECT_EQ(mostrados()[3].titulo, QStringLiteral("Cambiar nombre al motivo"));
    // Both input boxes offered the current name as their default.
    EXPECT_EQ(entorno->dialogos->porDefecto, QStringList({QStringLiteral("Demora"), QStringLiteral("Demora")}));
    // The name is stored as typed, apostrophe included, and Anulada stays 0.
    EXPECT_EQ(grilla()->TextMatrix(r, 1), QStringLiteral("Demora en la salida d'Ezeiza"));
    EXPECT_EQ(LeerFilas(QStringLiteral("SELECT Pid, Detalle, Anulada FROM Causas_Quejas WHERE Pid = 1"), 3,
                        QStringLiteral("|")),
              QStringList({QStringLiteral("1|Demora en la salida d'Ezeiza|0")}));
}

TEST_P(VentanasDeCatalogos, EnterAddsAnEnabledReasonWithTheWholeNameAndEmptiesTheBox)
{
    Mostrar<AbmMotivo>();
    auto* caja = ControlDe<AbmMotivo, QLineEdit>("TxtAgCat");
    EXPECT_EQ(caja->toolTip(), QStringLiteral("Luego de creada presione enter"));
    // Enter on an empty box is refused with an information box titled "Agregar causa".
    QTest::keyClick(caja, Qt::Key_Return);
    ASSERT_EQ(mostrados().size(), 1);
    EXPECT_EQ(mostrados()[0].texto, QStringLiteral("Ingrese un nombre"));
    EXPECT_EQ(mostrados()[0].icono, Icono::Informacion);
    EXPECT_EQ(mostrados()[0].titulo, QStringLiteral("Agregar causa"));

    principalDePrueba.habilitaciones.clear();
    // The new reason gets Pid 13, the next after 12, with Anulada 0. The box is emptied and the
    // grid reloads under the progress window to 9 rows.
    EscribirYEnter(caja, QStringLiteral("Equipaje de O'Hara"));
    EXPECT_TRUE(caja->text().isEmpty());
    EXPECT_EQ(LeerFilas(QStringLiteral("SELECT Pid, Detalle, Anulada FROM Causas_Quejas WHERE Pid > 12"), 3,
                        QStringLiteral("|")),
              QStringList({QStringLiteral("13|Equipaje de O'Hara|0")}));
    ASSERT_EQ(grilla()->Rows(), 9);
    EXPECT_EQ(fila(8), QStringList({"13", "Equipaje de O'Hara", "No", ""}));
    EXPECT_EQ(principalDePrueba.habilitaciones, QList<bool>({false, true})) << "reloaded under the progress window";
    EXPECT_EQ(mostrados().size(), 1);
}

TEST_P(VentanasDeCatalogos, ChoicesKeysAndSavesDuringAReadNeverShowOrSaveAStaleList)
{
    Mostrar<Relaciones>();
    // A second choice made while the first one's reasons are read waits until they are shown.
    QTimer::singleShot(0, [this] { Elegir(categorias(), 2); });
    Elegir(categorias(), 1);
    EXPECT_EQ(categorias()->currentIndex(), 1);
    EXPECT_EQ(textos(elegidas()), QStringList({QStringLiteral("003 - Pérdida")}));
    QCoreApplication::processEvents();
    EXPECT_EQ(categorias()->currentIndex(), 2);
    EXPECT_EQ(textos(elegidas()), QStringList({QStringLiteral("002 - Maltrato")}));
    // A save pressed meanwhile saves Equipaje's own reasons, never Atención's Maltrato.
    QTimer::singleShot(0, [] { Pulsar<Relaciones>("Guardar"); });
    Elegir(categorias(), 1);
    EXPECT_EQ(pares(), QStringList({QStringLiteral("1-3"), QStringLiteral("1-4"), QStringLiteral("2-2")}));
    QCoreApplication::processEvents();
    EXPECT_EQ(pares(), QStringList({QStringLiteral("1-3"), QStringLiteral("2-2")}));
    EXPECT_EQ(textos(elegidas()), QStringList({QStringLiteral("003 - Pérdida")}));

    Mostrar<AgregarCat>();
    auto* caja = ControlDe<AgregarCat, QLineEdit>("TxtAgCat");
    // An Enter that arrives while the 'a' key reloads the list still adds "Boleteria", as the
    // fourth name.
    QTimer::singleShot(0, [caja] {
        caja->setText(QStringLiteral("Boleteria"));
        QTest::keyClick(caja, Qt::Key_Return);
    });
    QTest::keyClick(caja, Qt::Key_A);
    QCoreApplication::processEvents();
    EXPECT_EQ(textos(ControlDe<AgregarCat, QListWidget>("Categoria")).value(3), QStringLiteral("Boleteria"));
}

TEST_P(VentanasDeCatalogos, KeysTypedWhileAKeyReloadsAListKeepTheirOrderAndNoneIsLost)
{
    // Each row: the window as the user left it, the keys typed ahead while the first of them
    // (or the Enter) reloads, what is stored then and what the box holds.
    struct Tecleo
    {
        const char* nombre;
        std::function<QLineEdit*()> abrir;
        QString teclas;
        const char* guardadas;
        QStringList esperadas;
        QString enLaCaja;
    };
    // Three cases. The category box keeps its text after storing it once. The reason box stores
    // "Rueda", empties itself and then holds "Otra". The ticket box stores 222 and 333 after the
    // existing 111 and ends empty.
    const Tecleo filas[] = {
        {"category add", [] { return Mostrar<AgregarCat>()->findChild<QLineEdit*>(QStringLiteral("TxtAgCat")); },
         QStringLiteral("Categoria 60ms\r"), "SELECT Detalle FROM Motivos_quejas WHERE PID > 2 ORDER BY PID",
         QStringList({QStringLiteral("Categoria 60ms")}), QStringLiteral("Categoria 60ms")},
        {"reason add, the next name typed during the fill",
         [] {
             auto* caja = Mostrar<AbmMotivo>()->findChild<QLineEdit*>(QStringLiteral("TxtAgCat"));
             caja->setText(QStringLiteral("Rueda"));
             return caja;
         },
         QStringLiteral("\rOtra"), "SELECT Detalle FROM Causas_Quejas WHERE Pid > 12 ORDER BY Pid",
         QStringList({QStringLiteral("Rueda")}), QStringLiteral("Otra")},
        {"ticket add, the next ticket typed during the duplicate search",
         [] {
             // Builds complaint 5 with ticket 111 and loads it into F_Comprobante, so pressing
             // Enter on 222 runs the duplicate search first.
             QuejasVacias({5});
             AgregarComprobante(5, QStringLiteral("111"), QString(), QString(), 1);
             F_Comprobante* w = Mostrar<F_Comprobante>();
             w->Carga_Comp(5);
             auto* caja = w->findChild<QLineEdit*>(QStringLiteral("Boleto"));
             caja->setText(QStringLiteral("222"));
             return caja;
         },
         QStringLiteral("\r333\r"), "SELECT T1 FROM Comprobantes_Quejas WHERE NrQueja = 5 ORDER BY PID",
         QStringList({QStringLiteral("111"), QStringLiteral("222"), QStringLiteral("333")}), QString()},
    };
    for (const Tecleo& f : filas) {
        SCOPED_TRACE(f.nombre);
        const int antes = mostrados().size();
        QLineEdit* caja = f.abrir();
        // Queues every key first, then sendPostedEvents delivers them and processEvents runs
        // anything the handlers queued in turn. A key lost or reordered shows in the stored rows
        // or in the box.
        teclearAdelantado(caja, f.teclas);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(LeerFilas(QString::fromLatin1(f.guardadas), 1, QString()), f.esperadas);
        EXPECT_EQ(caja->text(), f.enLaCaja);
        // No case may show a message box, and the text of the last box recorded is printed if one
        // was shown.
        EXPECT_EQ(mostrados().size(), antes) << ultimo().texto.toStdString();
    }
}

INSTANCIAR_EN_MOTORES(VentanasDeCatalogos);
