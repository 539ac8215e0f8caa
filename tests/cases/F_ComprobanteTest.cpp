/*
 * Drives the voucher window the way a user would and checks both what its lists show and what
 * GetComprobantes reads back as stored. Each test opens a complaint's window through the form
 * registry, types into line edits, picks the kind in the combo box and double-clicks list rows.
 * Answers for input and yes/no dialogs are queued on entorno->dialogos before the action that
 * asks, and ultimo() returns the last dialog shown. Each test uses its own complaint number from
 * the set passed to QuejasVacias, so vouchers stored by one test never show up in another.
 */
#include "F_Comprobante.h"

#include "Comprobantes.h"
#include "ConsultasDePrueba.h"
#include "Formularios.h"
#include "Usuarios.h"
#include "VentanaDePrueba.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

class F_ComprobanteVentana : public VentanaDePrueba
{
protected:
    // Level 2 is the level the edit and delete tests rely on; the basic-user test lowers it to 1
    // to see both actions refused.
    void Preparar() override
    {
        UsuarioActual.Nivel = 2;
        QuejasVacias({5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
    }

    // Flushing deferred deletes right after unloading lets any deleteLater posted by the unload
    // run now, so the next abrir gets a fresh window rather than one still waiting to be deleted.
    void cerrar()
    {
        Formulario<F_Comprobante>::Descargar();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // As the case window does: show, then load the complaint.
    F_Comprobante* abrir(qint32 n)
    {
        F_Comprobante* w = Formulario<F_Comprobante>::Obtener();
        w->show();
        // Loading after show matters because the frames' visibility is checked with isHidden,
        // which only reflects what Carga_Comp sets.
        w->Carga_Comp(n);
        return w;
    }

    // findChild returns null when no child has that name and type, and no helper checks for it, so
    // every name used here must match an object name on the form.
    template <typename T> T* control(const char* nombre)
    {
        return Formulario<F_Comprobante>::SiCargado()->findChild<T*>(QString::fromLatin1(nombre));
    }
    QComboBox* tipo() { return control<QComboBox>("TipoTicket"); }
    QListWidget* lista(const char* nombre) { return control<QListWidget>(nombre); }
    // isHidden reads the frame's own hidden flag, so a frame counts as shown even if an ancestor
    // is hidden.
    bool visible(const char* marco) { return !control<QGroupBox>(marco)->isHidden(); }

    QStringList textos(const char* nombre)
    {
        QStringList r;
        for (int i = 0; i < lista(nombre)->count(); ++i)
            r << lista(nombre)->item(i)->text();
        return r;
    }

    void elegirTipo(int indice) { Elegir(tipo(), indice); }

    // keyClicks types one character at a time, so the box's length limits apply as they would when
    // typing; for example "AB" into Enc1 leaves "A". Return then triggers the form's add step.
    void escribirYEnter(const char* nombre, const QString& texto)
    {
        QLineEdit* c = control<QLineEdit>(nombre);
        QTest::keyClicks(c, texto);
        QTest::keyClick(c, Qt::Key_Return);
    }

    // The single click first selects the row; both events go to the viewport because
    // visualItemRect is in viewport coordinates.
    void dobleClic(const char* nombre, int fila)
    {
        QListWidget* l = lista(nombre);
        const QRect r = l->visualItemRect(l->item(fila));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }

    // Each stored voucher becomes "kind:text", so a type-1 ticket 000123 reads "1:000123" and one
    // comparison checks kind and text together.
    QStringList guardados(qint32 n)
    {
        QStringList r;
        for (const RegComprobante& c : GetComprobantes(n).Items)
            r << QString::number(c.Tipo) + QLatin1Char(':') + c.Texto;
        return r;
    }
};

TEST_P(F_ComprobanteVentana, TicketsAreStoredAtOnceAndADuplicateIsRefused)
{
    // Combo index 0 stores kind 1 (ticket), index 1 kind 2 (luggage), index 2 kind 3 (invoice), as
    // the stored prefixes below show.
    abrir(5);
    EXPECT_FALSE(visible("FrmBol"));
    elegirTipo(0);
    EXPECT_TRUE(visible("FrmBol"));
    EXPECT_FALSE(visible("FrmEq"));
    EXPECT_FALSE(visible("Factura"));

    escribirYEnter("Boleto", QStringLiteral("000123"));
    EXPECT_EQ(textos("ListBolet"), QStringList{QStringLiteral("000123")});
    EXPECT_EQ(guardados(5), QStringList{QStringLiteral("1:000123")});
    EXPECT_EQ(control<QLineEdit>("Boleto")->text(), QString());
    EXPECT_FALSE(tipo()->isEnabled()) << "the kind is fixed after an addition";

    // The apostrophe checks that the text is stored unchanged; entries come back in the order they
    // were added.
    escribirYEnter("Boleto", QStringLiteral("O'Brien-77"));
    escribirYEnter("Boleto", QStringLiteral("000123"));
    EXPECT_EQ(ultimo().texto, QStringLiteral("El comprobante se encuentra cargado en boletos"));
    EXPECT_EQ(ultimo().icono, Icono::Informacion);
    EXPECT_EQ(control<QLineEdit>("Boleto")->text(), QStringLiteral("000123")) << "the refused text stays";
    EXPECT_EQ(guardados(5), (QStringList{QStringLiteral("1:000123"), QStringLiteral("1:O'Brien-77")}));

    // Reopened: the same number as a luggage ticket is another voucher.
    cerrar();
    // Reopening restores the kind from the stored vouchers and unlocks the combo, unlike the lock
    // right after an addition.
    abrir(5);
    EXPECT_EQ(tipo()->currentIndex(), 0);
    EXPECT_EQ(textos("ListBolet"), (QStringList{QStringLiteral("000123"), QStringLiteral("O'Brien-77")}));
    EXPECT_TRUE(tipo()->isEnabled());
    elegirTipo(1);
    EXPECT_TRUE(visible("FrmBol"));
    EXPECT_TRUE(visible("FrmEq"));
    // The number already stored as a ticket is accepted once as luggage; only the second entry as
    // luggage is refused, and the complaint's kind becomes 2.
    escribirYEnter("Equipaje", QStringLiteral("000123"));
    escribirYEnter("Equipaje", QStringLiteral("000123"));
    EXPECT_EQ(ultimo().texto, QStringLiteral("El comprobante se encuentra cargado en equipajes"));
    EXPECT_EQ(GetComprobantes(5).Tipo, 2);
    EXPECT_EQ(guardados(5).count(QStringLiteral("2:000123")), 1);
}

TEST_P(F_ComprobanteVentana, ParcelInvoiceIsStoredAndShownAsLetterPointAndNumber)
{
    abrir(6);
    elegirTipo(2);
    EXPECT_TRUE(visible("Factura"));
    EXPECT_FALSE(visible("FrmBol"));
    EXPECT_TRUE(lista("ListEnco")->isEnabled());

    F_Comprobante* w = Formulario<F_Comprobante>::SiCargado();
    // Return in Enc1 and Enc2 moves focus to the next box; only Return in Enc3 tries to store,
    // joining the parts as letter, space, point, dash, number.
    escribirYEnter("Enc1", QStringLiteral("AB"));
    EXPECT_EQ(control<QLineEdit>("Enc1")->text(), QStringLiteral("A")) << "one letter";
    EXPECT_EQ(w->focusWidget(), control<QLineEdit>("Enc2"));
    escribirYEnter("Enc2", QStringLiteral("0001"));
    EXPECT_EQ(w->focusWidget(), control<QLineEdit>("Enc3"));
    escribirYEnter("Enc3", QStringLiteral("12345"));

    EXPECT_EQ(textos("ListEnco"), QStringList{QStringLiteral("A 0001-12345")});
    EXPECT_EQ(guardados(6), QStringList{QStringLiteral("3:A 0001-12345")});
    for (const char* c : {"Enc1", "Enc2", "Enc3"})
        EXPECT_EQ(control<QLineEdit>(c)->text(), QString()) << c;

    // Missing parts: nothing stored.
    escribirYEnter("Enc1", QStringLiteral("B"));
    // Enc2 is still empty here, so nothing is stored and the boxes keep their text; the next try
    // leaves Enc3 empty instead.
    escribirYEnter("Enc3", QStringLiteral("99"));
    EXPECT_EQ(ultimo().texto, QStringLiteral("Cargue todos los datos"));
    EXPECT_EQ(ultimo().titulo, QStringLiteral("Guardar encomienda"));
    control<QLineEdit>("Enc3")->clear();
    escribirYEnter("Enc2", QStringLiteral("0002"));
    QTest::keyClick(control<QLineEdit>("Enc3"), Qt::Key_Return);
    EXPECT_EQ(ultimo().texto, QStringLiteral("Cargue todos los datos"));
    EXPECT_EQ(guardados(6).size(), 1);

    // Once invoices are stored, the kind is locked and the invoice frame stays.
    const int antes = entorno->dialogos->mostrados.size();
    for (int i : {0, 1, 2}) {
        elegirTipo(i);
        EXPECT_EQ(ultimo().texto,
                  QStringLiteral("No se puede cambiar el tipo de comprobante si está cargada una encomienda"));
        EXPECT_EQ(ultimo().titulo, QStringLiteral("Información del sistema"));
        EXPECT_TRUE(visible("Factura"));
        EXPECT_FALSE(visible("FrmBol"));
    }
    EXPECT_EQ(entorno->dialogos->mostrados.size(), antes + 3);
}

// A character written as two UTF-16 units that does not fit whole is left out, not cut in half.
TEST_P(F_ComprobanteVentana, TheInvoiceBoxesLengthsKeepWholeCharacters)
{
    // Enc2 takes four UTF-16 units: "123" plus the two-unit character would need five, so it is
    // left out, while "1", the character and "9" need exactly four.
    abrir(6);
    elegirTipo(2);
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    QLineEdit* enc2 = control<QLineEdit>("Enc2");
    enc2->insert(QStringLiteral("123") + emoji); // a paste
    EXPECT_EQ(enc2->text(), QStringLiteral("123"));
    enc2->insert(QStringLiteral("4"));
    EXPECT_EQ(enc2->text(), QStringLiteral("1234"));
    // Pasted in the middle: what fits whole goes in, the rest is left out.
    enc2->setText(QStringLiteral("12"));
    enc2->setCursorPosition(1);
    // With the cursor at 1, "x" fits as the third unit and the character would make five, giving
    // "1x2".
    enc2->insert(QStringLiteral("x") + emoji);
    EXPECT_EQ(enc2->text(), QStringLiteral("1x2"));
    enc2->setText(QStringLiteral("1"));
    enc2->insert(emoji + QStringLiteral("9"));
    EXPECT_EQ(enc2->text(), QStringLiteral("1") + emoji + QStringLiteral("9"));

    escribirYEnter("Enc1", QStringLiteral("A"));
    // The nine fives fit and the two-unit character does not, so the stored invoice number is the
    // nine fives.
    control<QLineEdit>("Enc3")->insert(QString(9, QLatin1Char('5')) + emoji);
    QTest::keyClick(control<QLineEdit>("Enc3"), Qt::Key_Return);
    EXPECT_EQ(guardados(6), QStringList{QStringLiteral("3:A 1") + emoji + QStringLiteral("9-555555555")});
}

TEST_P(F_ComprobanteVentana, TypeListKeepsTicketsAndInvoicesApart)
{
    // With only a ticket stored, moving to luggage is allowed and shows both frames, but moving to
    // invoice is refused and the combo is cleared to -1.
    AgregarComprobante(7, QStringLiteral("100"), QString(), QString(), 1);
    abrir(7);
    EXPECT_TRUE(visible("FrmBol"));
    EXPECT_FALSE(visible("FrmEq"));
    elegirTipo(2);
    EXPECT_EQ(ultimo().texto, QStringLiteral("Seleccione otro tipo de comprobante"));
    EXPECT_EQ(tipo()->currentIndex(), -1);
    EXPECT_FALSE(visible("Factura"));
    elegirTipo(1);
    EXPECT_TRUE(visible("FrmBol"));
    EXPECT_TRUE(visible("FrmEq"));
    cerrar();

    AgregarComprobante(8, QStringLiteral("200"), QString(), QString(), 1);
    // Once luggage is stored, going back to tickets is refused as well; only the luggage kind
    // stays valid.
    AgregarComprobante(8, QStringLiteral("E-1"), QString(), QString(), 2);
    abrir(8);
    EXPECT_EQ(tipo()->currentIndex(), 1);
    EXPECT_EQ(textos("ListBolet"), QStringList{QStringLiteral("200")});
    EXPECT_EQ(textos("ListEquip"), QStringList{QStringLiteral("E-1")});
    elegirTipo(0);
    EXPECT_EQ(ultimo().texto, QStringLiteral("No se puede cambiar si hay equipajes"));
    EXPECT_EQ(tipo()->currentIndex(), -1);
    elegirTipo(2);
    EXPECT_EQ(ultimo().texto, QStringLiteral("Seleccione otro tipo de comprobante"));
    cerrar();

    // Invoices loaded from the database lock the kind just the same.
    AgregarComprobante(9, QStringLiteral("A"), QStringLiteral("0001"), QString(), 3);
    abrir(9);
    EXPECT_TRUE(visible("Factura"));
    EXPECT_EQ(textos("ListEnco"), QStringList{QStringLiteral("A")});
    elegirTipo(0);
    EXPECT_EQ(ultimo().texto,
              QStringLiteral("No se puede cambiar el tipo de comprobante si está cargada una encomienda"));
}

TEST_P(F_ComprobanteVentana, ABasicUserCannotChangeOrDeleteVouchers)
{
    AgregarComprobante(10, QStringLiteral("300"), QString(), QString(), 1);
    AgregarComprobante(10, QStringLiteral("E-9"), QString(), QString(), 2);
    // The queued empty answer would mean delete if the form asked for a value, so the unchanged
    // stored list proves neither list let a level-1 user through; the two lists word their
    // messages differently.
    UsuarioActual.Nivel = 1;
    abrir(10);
    entorno->dialogos->Escribir(QString());
    dobleClic("ListBolet", 0);
    EXPECT_EQ(ultimo().texto, QStringLiteral("Un usuario no puede borrar o cambiar comprobantes"));
    EXPECT_EQ(ultimo().titulo, QStringLiteral("No se puede borrar"));
    dobleClic("ListEquip", 0);
    EXPECT_EQ(ultimo().texto, QStringLiteral("Un usuario no puede cambiar o borrar comprobantes"));
    EXPECT_EQ(guardados(10), (QStringList{QStringLiteral("1:300"), QStringLiteral("2:E-9")}));
}

TEST_P(F_ComprobanteVentana, AnAdvancedUserChangesAndDeletesTickets)
{
    AgregarComprobante(11, QStringLiteral("300"), QString(), QString(), 1);
    AgregarComprobante(11, QStringLiteral("301"), QString(), QString(), 1);
    abrir(11);

    // Answering No changes nothing.
    entorno->dialogos->Escribir(QStringLiteral("399"));
    entorno->dialogos->Responder(Respuesta::No);
    dobleClic("ListBolet", 0);
    EXPECT_EQ(ultimo().texto, QStringLiteral("Desea editar el comprobante?"));
    EXPECT_EQ(guardados(11), (QStringList{QStringLiteral("1:300"), QStringLiteral("1:301")}));

    entorno->dialogos->Escribir(QStringLiteral("3'99"));
    entorno->dialogos->Responder(Respuesta::Si);
    dobleClic("ListBolet", 0);
    // The prompt is second to last because the confirmation is shown after it; the edited voucher
    // keeps its place as the first row.
    const CuadroMostrado pregunta = entorno->dialogos->mostrados.value(entorno->dialogos->mostrados.size() - 2);
    EXPECT_EQ(pregunta.texto, QStringLiteral("Ingrese nuevo valor para el boleto"));
    EXPECT_EQ(pregunta.titulo, QStringLiteral("Nuevo valor"));
    EXPECT_EQ(ultimo().titulo, QStringLiteral("Editar comprobante"));
    EXPECT_EQ(guardados(11), (QStringList{QStringLiteral("1:3'99"), QStringLiteral("1:301")}));
    EXPECT_EQ(textos("ListBolet"), (QStringList{QStringLiteral("3'99"), QStringLiteral("301")}));

    // An empty answer deletes.
    entorno->dialogos->Escribir(QString());
    entorno->dialogos->Responder(Respuesta::Si);
    dobleClic("ListBolet", 1);
    EXPECT_EQ(ultimo().texto, QStringLiteral("Desea eliminar el comprobante?"));
    EXPECT_EQ(guardados(11), QStringList{QStringLiteral("1:3'99")});
    EXPECT_EQ(textos("ListBolet"), QStringList{QStringLiteral("3'99")});

    entorno->dialogos->Escribir(QString());
    entorno->dialogos->Responder(Respuesta::Si);
    dobleClic("ListBolet", 0);
    EXPECT_TRUE(guardados(11).isEmpty());
    EXPECT_EQ(lista("ListBolet")->count(), 0);
}

TEST_P(F_ComprobanteVentana, LeavingAsksFirstAndLosesNothing)
{
    abrir(12);
    elegirTipo(0);
    escribirYEnter("Boleto", QStringLiteral("77"));
    // The "Guardado" button is the exit; with no reply queued the first click leaves the form
    // loaded, and the voucher is already stored when typed, so leaving loses nothing.
    auto* salir = control<QPushButton>("Guardado");
    QTest::mouseClick(salir, Qt::LeftButton);
    EXPECT_EQ(ultimo().texto, QStringLiteral("Desea salir del módulo?"));
    EXPECT_EQ(ultimo().botones, Botones::SiNo);
    EXPECT_TRUE(Formulario<F_Comprobante>::Cargado());

    entorno->dialogos->Responder(Respuesta::Si);
    QTest::mouseClick(salir, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Formulario<F_Comprobante>::Cargado());
    EXPECT_EQ(guardados(12), QStringList{QStringLiteral("1:77")});
}

TEST_P(F_ComprobanteVentana, LoadingAnotherComplaintStartsFromAnEmptyList)
{
    AgregarComprobante(13, QStringLiteral("500"), QString(), QString(), 1);
    abrir(13);
    ASSERT_EQ(textos("ListBolet"), QStringList{QStringLiteral("500")});

    // Loading a second complaint into the open window clears the list and hides the frames; the
    // same number is accepted for it because duplicates are checked per complaint.
    Formulario<F_Comprobante>::SiCargado()->Carga_Comp(14);
    EXPECT_EQ(lista("ListBolet")->count(), 0);
    EXPECT_FALSE(visible("FrmBol"));
    elegirTipo(0);
    escribirYEnter("Boleto", QStringLiteral("500"));
    EXPECT_EQ(guardados(14), QStringList{QStringLiteral("1:500")});
    EXPECT_EQ(guardados(13), QStringList{QStringLiteral("1:500")});
}

// Each TEST_P above runs once for every parameter this macro supplies.
INSTANCIAR_EN_MOTORES(F_ComprobanteVentana);
