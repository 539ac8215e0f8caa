/*
 * Exercises the case window, VisAtte, over the catalogue seeded in Preparar and complaint 42,
 * checking both the widgets and what reaches Master_Quejas and the other tables. Tests load a
 * complaint with Cargar_Reclamo, then act as the user would: double clicks on boxes and labels
 * open an input box and a confirmation whose answers are queued beforehand on entorno->dialogos,
 * and the detail box, category panel and buttons are driven by object name. Several tests put
 * tables behind views or change the resolution from another desk to see what the window refuses
 * and what typed input it keeps. Others follow the windows the case opens, the main window's
 * enabled state and the layout under long stored texts.
 */
#include "VisAtte.h"

#include "AtPrinc.h"
#include "Bsnue.h"
#include "Colores.h"
#include "Conexion.h"
#include "ConsultasDePrueba.h"
#include "EtiquetaDato.h"
#include "FResolucion.h"
#include "F_Abrir.h"
#include "F_Comprobante.h"
#include "F_Nuevo.h"
#include "Formularios.h"
#include "ListaDato.h"
#include "Lugar.h"
#include "PCarga.h"
#include "Seguimiento.h"
#include "Usuarios.h"
#include "VentanaDePrueba.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextCursor>
#include <QToolTip>

// The case window over a small catalogue: two categories with paired reasons, free reasons
// (one annulled), a company, a user and complaint 42.
class VisAtteVentana : public VentanaDePrueba
{
protected:
    // Logs in with entrar(2) and seeds user 5 at level 2. Motivos_quejas holds the categories and
    // Causas_Quejas the reasons, reason 4 annulled; RelCatMov_Quejas pairs category 1 with reasons
    // 2 and 5 and category 2 with reason 3, leaving reason 1 in no pair. Complaint 42 has category
    // 1, reason 2, user 5 and company 4, and its detail holds |~| markers shown as apostrophes.
    void Preparar() override
    {
        entrar(2);
        Ejecutar({
            "INSERT INTO Usuarios_Quejas (Pid, usuario, nombres, Apellido, nivel, pass) VALUES "
            "(5, 'aperez', 'Ana María', 'Pérez', 2, '')",
            "INSERT INTO Tipos_Quejas (PID, Detalle) VALUES (1, 'Telefónico')",
            "INSERT INTO Motivos_quejas (PID, Detalle) VALUES (1, 'Equipaje'), (2, 'Atención al pasajero')",
            "INSERT INTO Causas_Quejas (Pid, Detalle, Anulada) VALUES (1, 'Demora en la salida', 0), "
            "(2, 'Valija extraviada', 0), (3, 'Trato descortés', 0), (4, 'Causa vieja', 1), "
            "(5, 'Bolso dañado', 0)",
            "INSERT INTO RelCatMov_Quejas (Categoria, Motivo) VALUES (1, 2), (1, 5), (2, 3)",
            "INSERT INTO Empresas_quejas (PID, Detalle, Cuit) VALUES (4, 'Autotransportes del Litoral S.A.', "
            "'30-71145820-0')",
            "INSERT INTO Master_Quejas (pid, fecha_queja, hora_queja, motivo, tipo_queja, detalle, Apellido, "
            "Nombres, Telefono, Telefono2, Correo, DNI, causa, usuario, Empresa, Domicilio, Localidad, "
            "Provincia, Pais, NrLib, Mediador, NroQueja) VALUES (42, '2025-03-14', '09:35:00', 1, 1, "
            "'El chofer dijo |~|no hay lugar|~|', 'Gómez', 'Lucía', '0341 455-1020', '341 15 602 3311', "
            "'lucia.gomez@correo.com.ar', '28456123', 2, 5, 4, 'Av. Pellegrini 1450', 'Rosario', "
            "'Santa Fe', 'Argentina', 'EXP-118', 'Defensoría', 'Q-7781')",
        });
    }

    // Writes a resolution row for complaint 42 with the given closed and annulled flags; tests
    // delete Resolucion_quejas first when they need exactly one row.
    void resolucion(int cerrada, int anulado) { FilaResolucion(1, 42, cerrada, anulado); }

    // Gets the window and loads complaint n; the window is visible afterwards without a show call,
    // as the first test checks.
    VisAtte* abrir(qint32 n = 42)
    {
        VisAtte* w = Formulario<VisAtte>::Obtener();
        w->Cargar_Reclamo(n);
        return w;
    }
    // Looks a control up by object name in the loaded case window; a missing one is reported with
    // its name and comes back null while the test goes on.
    template <typename T> T* control(const char* nombre)
    {
        T* c = Formulario<VisAtte>::SiCargado()->findChild<T*>(QString::fromLatin1(nombre));
        EXPECT_NE(c, nullptr) << nombre;
        return c;
    }
    QString caja(const char* nombre) { return control<QLineEdit>(nombre)->text(); }
    QString etiqueta(const char* nombre) { return control<QLabel>(nombre)->text(); }
    QPlainTextEdit* detalle() { return control<QPlainTextEdit>("Detalle"); }
    void pulsar(const char* nombre) { QTest::mouseClick(control<QPushButton>(nombre), Qt::LeftButton); }
    void dobleClic(QWidget* w) { QTest::mouseDClick(w, Qt::LeftButton); }

    // Picks an item of a panel combo as the user does.
    void elegir(const char* combo, int indice) { Elegir(control<QComboBox>(combo), indice); }
    // Lists the combo's items as shown, in the "id - name" form the panel uses.
    QStringList items(const char* combo) { return Items(control<QComboBox>(combo)); }
};

TEST_P(VisAtteVentana, ShowsTheLoadedComplaintInItsFields)
{
    VisAtte* w = abrir();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Atencion Abierta"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(control<QGroupBox>("Carga")->isVisible());
    // The number is padded to six digits.
    EXPECT_EQ(etiqueta("NrQueja"), QStringLiteral("Numero de reclamo: 000042"));
    const std::pair<const char*, const char*> cajas[] = {{"Apellido", "Gómez"},
                                                         {"Nombres", "Lucía"},
                                                         {"DNI", "28456123"},
                                                         {"Fecha", "14/03/2025"},
                                                         {"Hora", "09:35:00"},
                                                         {"Telefono", "0341 455-1020"},
                                                         {"Celular", "341 15 602 3311"},
                                                         {"Correo", "lucia.gomez@correo.com.ar"},
                                                         {"Domicilio", "Av. Pellegrini 1450"},
                                                         {"Localidad", "Rosario"},
                                                         {"Provincia", "Santa Fe"},
                                                         {"Pais", "Argentina"}};
    // Every box shows its column as stored; the date comes back as day/month/year.
    for (const auto& [nombre, valor] : cajas)
        EXPECT_EQ(caja(nombre), QString::fromUtf8(valor)) << nombre;
    const std::pair<const char*, const char*> etiquetas[] = {{"Numero", "EXP-118"},
                                                             {"Mediador", "Defensoría"},
                                                             {"NroQueja", "Q-7781"},
                                                             {"LblTipo", "Telefónico"},
                                                             {"LblMotivo", "Equipaje"},
                                                             {"LblCausa", "Valija extraviada"},
                                                             {"LblEmpresa", "Autotransportes del Litoral S.A."},
                                                             {"Usuario", "Pérez, Ana María"}};
    for (const auto& [nombre, valor] : etiquetas)
        EXPECT_EQ(etiqueta(nombre), QString::fromUtf8(valor)) << nombre;
    // The stored |~| markers are shown as apostrophes, and the box stays read-only until a double
    // click opens the edit.
    EXPECT_EQ(detalle()->toPlainText(), QStringLiteral("El chofer dijo 'no hay lugar'"));
    EXPECT_TRUE(detalle()->isReadOnly());
    EXPECT_TRUE(control<QLineEdit>("Apellido")->isReadOnly());
    // Data boxes and the date box have distinct base colours, both given as ColorBGR values.
    EXPECT_EQ(control<QLineEdit>("Apellido")->palette().color(QPalette::Base), ColorBGR(0xAFF3B3));
    EXPECT_EQ(control<QLineEdit>("Fecha")->palette().color(QPalette::Base), ColorBGR(0xE6FBE3));
    // The save button stays off and the category panel hidden until their double clicks.
    EXPECT_FALSE(control<QPushButton>("Guarda_Detalle")->isEnabled());
    EXPECT_FALSE(control<QGroupBox>("FrmeCmbMotCau")->isVisible());
    // The progress window came and went.
    EXPECT_FALSE(Formulario<PCarga>::Cargado());
    // With no resolution row the case state is 0, editable.
    EXPECT_EQ(w->EstadoCaso(), 0);
}

TEST_P(VisAtteVentana, LongStoredTextsAreCutToTheWindowWhichNeverGrowsForThem)
{
    VisAtte* w = abrir();
    // Delivers posted events so the size measured is the one after layout settles.
    QCoreApplication::sendPostedEvents();
    // Size with complaint 42's short texts, the reference every later load is compared with.
    const QSize corta = w->size();
    // As long as the edit box lets a mediator, a file number or a name be typed.
    const QString largo = QString(5000, QLatin1Char('M'));
    // Complaint 43 with 5000 characters in the surname, names, file number, mediator and complaint
    // number, and reason 2.
    Ejecutar(QStringLiteral("INSERT INTO Master_Quejas (pid, Apellido, Nombres, NrLib, Mediador, NroQueja, causa) "
                            "VALUES (43, '%1', '%1', '%1', '%1', '%1', 2)")
                 .arg(largo));
    abrir(43);
    QCoreApplication::sendPostedEvents();
    // The window keeps its size, and its minimum size still fits the primary screen's available
    // width.
    EXPECT_EQ(w->size(), corta);
    EXPECT_LE(w->minimumSizeHint().width(), QGuiApplication::primaryScreen()->availableGeometry().width());
    for (const char* nombre : {"Numero", "Mediador", "NroQueja"}) {
        auto* l = control<EtiquetaDato>(nombre);
        EXPECT_EQ(l->text(), largo) << nombre;
        // Each label holds the whole text but draws it ending in an ellipsis, U+2026, and its
        // right edge stays inside the window.
        EXPECT_TRUE(l->TextoVisible().endsWith(QChar(0x2026))) << nombre;
        EXPECT_LE(l->mapTo(w, QPoint(l->width(), 0)).x(), w->width()) << nombre;
    }
    // The whole text is in the tooltip.
    auto* mediador = control<EtiquetaDato>("Mediador");
    // A tooltip event at point 5,5 of the label, as hovering the mouse would send.
    QHelpEvent ayuda(QEvent::ToolTip, QPoint(5, 5), mediador->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(mediador, &ayuda);
    EXPECT_EQ(QToolTip::text(), largo);
    QToolTip::hideText();
    // Edits start from the whole stored text.
    entorno->dialogos->Escribir(QStringLiteral("Defensoría del Pueblo"));
    entorno->dialogos->Responder(Respuesta::Si);
    dobleClic(mediador);
    // The input box was offered the whole 5000 characters, not the cut text on screen.
    EXPECT_EQ(entorno->dialogos->porDefecto.value(0), largo);
    EXPECT_EQ(etiqueta("Mediador"), QStringLiteral("Defensoría del Pueblo"));

    abrir(42);
    QCoreApplication::sendPostedEvents();
    // Back on 42 the window returns to the reference size, not kept wide by 43's texts.
    EXPECT_EQ(w->size(), corta);
    // Short texts show whole, to the last fraction of a pixel.
    for (EtiquetaDato* l : w->findChildren<EtiquetaDato*>())
        EXPECT_EQ(l->TextoVisible(), l->text()) << l->objectName().toStdString();
}

// The panel's lists hold every category and reason: a very long name is cut in them, whole in
// their tooltip and open list, and the window stays on the screen.
TEST_P(VisAtteVentana, TheCategoryPanelKeepsTheWindowOnTheScreenWhateverTheNames)
{
    // A 2770-character name for a new category 3 and its paired reason 6, and complaint 42 moved
    // to both.
    const QString larga = QString(2770, QLatin1Char('L'));
    Ejecutar(QStringLiteral("INSERT INTO Motivos_quejas (PID, Detalle) VALUES (3, '%1')").arg(larga));
    Ejecutar(QStringLiteral("INSERT INTO Causas_Quejas (Pid, Detalle, Anulada) VALUES (6, '%1', 0)").arg(larga));
    Ejecutar({"INSERT INTO RelCatMov_Quejas (Categoria, Motivo) VALUES (3, 6)",
              "UPDATE Master_Quejas SET motivo = 3, causa = 6 WHERE pid = 42"});
    VisAtte* w = abrir();
    // A double click on the reason label opens the panel.
    dobleClic(control<QLabel>("LblCausa"));
    const QString item = QStringLiteral("3 - ") + larga;
    // Panel items read "id - name", so the long category is looked up by that string.
    const int indice = items("Motivo_rec").indexOf(item);
    ASSERT_GE(indice, 0);
    elegir("Motivo_rec", indice);
    elegir("Causa_rec", 0);
    QCoreApplication::sendPostedEvents();
    const QRect pantalla = QGuiApplication::primaryScreen()->availableGeometry();
    // Both the window and its minimum size fit the primary screen's available width.
    EXPECT_LE(w->width(), pantalla.width());
    EXPECT_LE(w->minimumSizeHint().width(), pantalla.width());
    for (const char* nombre : {"Motivo_rec", "Causa_rec"}) {
        auto* lista = control<ListaDato>(nombre);
        ASSERT_NE(lista, nullptr);
        EXPECT_TRUE(lista->TextoVisible().endsWith(QChar(0x2026))) << nombre;
        EXPECT_LE(lista->mapTo(w, QPoint(lista->width(), 0)).x(), w->width()) << nombre;
        // The current item's tooltip holds its whole text.
        EXPECT_EQ(lista->itemData(lista->currentIndex(), Qt::ToolTipRole).toString(), lista->currentText()) << nombre;
    }
    EXPECT_EQ(control<QComboBox>("Causa_rec")->currentText(), QStringLiteral("6 - ") + larga);
    // Saving stores the chosen ids, read back concatenated as "3 6", and the window still fits on
    // screen afterwards.
    pulsar("CmdGuarMotRe");
    EXPECT_EQ(LeerTexto(QStringLiteral("SELECT motivo || ' ' || causa FROM Master_Quejas WHERE pid = 42")),
              QStringLiteral("3 6"));
    EXPECT_LE(w->width(), pantalla.width());
}

TEST_P(VisAtteVentana, LongStoredTextsInTheBoxesReadFromTheirStart)
{
    const QString correo = QStringLiteral("maria.fernanda.gonzalez.de.los.andes@correo.com.ar");
    const QString localidad = QStringLiteral("San Martín de los Andes, Departamento Lácar");
    // Long surname, names, e-mail, address, locality, province and country on complaint 42; the
    // two width checks below confirm the e-mail and locality are wider than their boxes, so the
    // start-of-text check has something to catch.
    Ejecutar(QStringLiteral("UPDATE Master_Quejas SET Apellido = 'Fernández de la Cruz y Goñi', Nombres = 'María "
                            "Fernanda Guadalupe', Correo = '%1', Domicilio = 'Avenida Costanera Norte 1450, piso 3, "
                            "departamento B', Localidad = '%2', Provincia = 'Tierra del Fuego, Antártida e Islas del "
                            "Atlántico Sur', Pais = 'República Oriental del Uruguay' WHERE pid = 42")
                 .arg(correo, localidad));
    VisAtte* w = abrir();
    QCoreApplication::sendPostedEvents();
    const QStringList cajas{QStringLiteral("Apellido"),  QStringLiteral("Nombres"),   QStringLiteral("DNI"),
                            QStringLiteral("Fecha"),     QStringLiteral("Hora"),      QStringLiteral("Telefono"),
                            QStringLiteral("Celular"),   QStringLiteral("Correo"),    QStringLiteral("Domicilio"),
                            QStringLiteral("Localidad"), QStringLiteral("Provincia"), QStringLiteral("Pais")};
    // CajasSinSuInicio names the listed boxes not showing the start of their text; an empty result
    // means all of them do.
    EXPECT_EQ(CajasSinSuInicio(w, cajas), "");
    auto* caja = control<QLineEdit>("Correo");
    EXPECT_EQ(caja->text(), correo);
    EXPECT_GT(caja->fontMetrics().horizontalAdvance(correo), caja->width()) << "longer than its box";
    EXPECT_GT(caja->fontMetrics().horizontalAdvance(localidad), control<QLineEdit>("Localidad")->width());

    // The same after a reload, as every field edit makes.
    abrir();
    EXPECT_EQ(CajasSinSuInicio(w, cajas), "");
}

// The database refuses the writes of the case and its vouchers and resolution windows, as when a
// save is given up: what the user typed stays where it was typed, ready to be saved again.
TEST_P(VisAtteVentana, ASaveTheDatabaseDoesNotTakeKeepsWhatWasTyped)
{
    abrir();
    // Reads go on, writes fail: each table behind a view that no engine lets change.
    const char* const tablas[] = {"Master_Quejas", "Comprobantes_quejas", "Resolucion_quejas"};
    for (const char* t : tablas) {
        // Each table is renamed and replaced by a SELECT DISTINCT view, through which reads pass
        // but inserts and updates are refused.
        Ejecutar(QStringLiteral("ALTER TABLE %1 RENAME TO %1_guardada").arg(QLatin1String(t)));
        Ejecutar(QStringLiteral("CREATE VIEW %1 AS SELECT DISTINCT * FROM %1_guardada").arg(QLatin1String(t)));
    }

    // Opens the detail edit and sets a new text; Si confirms the save, which then fails.
    dobleClic(detalle()->viewport());
    detalle()->setPlainText(QStringLiteral("Pide el reintegro del pasaje"));
    entorno->dialogos->Responder(Respuesta::Si);
    pulsar("Guarda_Detalle");
    // A failed detail save leaves the typed text, the edit open and the save button on.
    EXPECT_EQ(detalle()->toPlainText(), QStringLiteral("Pide el reintegro del pasaje"));
    EXPECT_FALSE(detalle()->isReadOnly());
    EXPECT_TRUE(control<QPushButton>("Guarda_Detalle")->isEnabled());

    entorno->dialogos->Escribir(QStringLiteral("Defensoría del Pueblo"));
    entorno->dialogos->Responder(Respuesta::Si);
    dobleClic(control<QLabel>("Mediador"));
    // The failed mediator update leaves the label on its stored value.
    EXPECT_EQ(etiqueta("Mediador"), QStringLiteral("Defensoría"));

    // Vouchers window: type 0 chosen, a ticket number typed and Return pressed to add it.
    pulsar("Scomp");
    auto* tipos = Formulario<F_Comprobante>::SiCargado()->findChild<QComboBox*>(QStringLiteral("TipoTicket"));
    Elegir(tipos, 0);
    auto* boleto = Formulario<F_Comprobante>::SiCargado()->findChild<QLineEdit*>(QStringLiteral("Boleto"));
    QTest::keyClicks(boleto, QStringLiteral("B-0042"));
    QTest::keyClick(boleto, Qt::Key_Return);
    // The refused voucher stays in the box and the list of saved tickets stays empty.
    EXPECT_EQ(boleto->text(), QStringLiteral("B-0042"));
    EXPECT_EQ(Formulario<F_Comprobante>::SiCargado()->findChild<QListWidget*>(QStringLiteral("ListBolet"))->count(), 0);

    pulsar("Resolucion");
    auto* resolucion = Formulario<FResolucion>::SiCargado()->findChild<QPlainTextEdit*>(QStringLiteral("Detalle"));
    resolucion->setPlainText(QStringLiteral("Se reintegra el pasaje"));
    entorno->dialogos->Responder(Respuesta::Si); // save on the way out
    // The save on close fails, so the resolution window refuses to unload and keeps its text.
    EXPECT_FALSE(Formulario<FResolucion>::Descargar());
    EXPECT_EQ(resolucion->toPlainText(), QStringLiteral("Se reintegra el pasaje"));

    // Once the database takes writes again, each kept entry is saved as it stands.
    for (const char* t : tablas) {
        Ejecutar(QStringLiteral("DROP VIEW %1").arg(QLatin1String(t)));
        Ejecutar(QStringLiteral("ALTER TABLE %1_guardada RENAME TO %1").arg(QLatin1String(t)));
    }
    // The detail edit is still open, so pressing save again with Si stores the kept text and
    // closes the edit.
    entorno->dialogos->Responder(Respuesta::Si);
    pulsar("Guarda_Detalle");
    EXPECT_TRUE(detalle()->isReadOnly());
    EXPECT_EQ(LeerTexto(QStringLiteral("SELECT detalle FROM Master_Quejas WHERE pid = 42")),
              QStringLiteral("Pide el reintegro del pasaje"));

    // Counts the dialogs so far, to show the mediator edit asks again.
    const int cuadros = mostrados().size();
    entorno->dialogos->Escribir(QStringLiteral("Defensoría del Pueblo"));
    entorno->dialogos->Responder(Respuesta::Si);
    dobleClic(control<QLabel>("Mediador"));
    EXPECT_EQ(entorno->dialogos->porDefecto.last(), QStringLiteral("Defensoría del Pueblo"))
        << "the unsaved value is offered again";
    // More dialogs were shown: the input box and its confirmation ran again.
    EXPECT_GT(mostrados().size(), cuadros);
    EXPECT_EQ(etiqueta("Mediador"), QStringLiteral("Defensoría del Pueblo"));

    // Return in the kept ticket box now saves it into T1 and clears the box.
    QTest::keyClick(boleto, Qt::Key_Return);
    EXPECT_EQ(LeerTexto(QStringLiteral("SELECT T1 FROM Comprobantes_quejas WHERE NrQueja = 42")),
              QStringLiteral("B-0042"));
    EXPECT_EQ(boleto->text(), QString());

    // Si answers the save question on close, which now succeeds.
    entorno->dialogos->Responder(Respuesta::Si);
    EXPECT_TRUE(Formulario<FResolucion>::Descargar());
    EXPECT_EQ(LeerTexto(QStringLiteral("SELECT Detalle FROM Resolucion_quejas WHERE IDQueja = 42")),
              QStringLiteral("Se reintegra el pasaje"));
}

TEST_P(VisAtteVentana, ANumberWithoutAComplaintIsToldAndNothingIsWrittenForIt)
{
    // Complaint 43 is not seeded by this fixture.
    VisAtte* w = abrir(43);
    EXPECT_EQ(ultimo().texto, QStringLiteral("No existe el numero de atención solicitado"));
    EXPECT_EQ(w->NumeroCargado(), 0) << "the number is not held";
    EXPECT_TRUE(control<QGroupBox>("Carga")->isHidden());

    // Even reached, the vouchers button writes for no complaint.
    w->Scomp_Click();
    auto* tipos = Formulario<F_Comprobante>::SiCargado()->findChild<QComboBox*>(QStringLiteral("TipoTicket"));
    Elegir(tipos, 0);
    auto* boleto = Formulario<F_Comprobante>::SiCargado()->findChild<QLineEdit*>(QStringLiteral("Boleto"));
    QTest::keyClicks(boleto, QStringLiteral("B-0043"));
    // Return with a ticket typed is refused with the same message, and Comprobantes_quejas stays
    // empty.
    QTest::keyClick(boleto, Qt::Key_Return);
    EXPECT_EQ(boleto->text(), QStringLiteral("B-0043")) << "what was typed stays";
    EXPECT_EQ(ultimo().texto, QStringLiteral("No existe el numero de atención solicitado"));
    EXPECT_EQ(LeerEntero(QStringLiteral("SELECT COUNT(*) FROM Comprobantes_quejas")), 0);
}

TEST_P(VisAtteVentana, NumberCaptionPadsToSixDigitsAndShowsLongerNumbersInFull)
{
    // A seven-digit number: padding only reaches six digits, so it is shown as it is.
    Ejecutar(QStringLiteral("INSERT INTO Master_Quejas (pid, Apellido) VALUES (1234567, 'Ruiz')"));
    abrir(1234567);
    EXPECT_EQ(etiqueta("NrQueja"), QStringLiteral("Numero de reclamo: 1234567"));
    EXPECT_EQ(caja("Apellido"), QStringLiteral("Ruiz"));
}

TEST_P(VisAtteVentana, CerrarReclamoEmptiesTheWindowAndKeepsTheCaseState)
{
    // A closed resolution row, so the case state is 1; Cerrar_Reclamo empties the number and boxes
    // and hides the group but leaves EstadoCaso as it was.
    resolucion(1, 0);
    VisAtte* w = abrir();
    w->Cerrar_Reclamo();
    EXPECT_EQ(w->NumeroCargado(), 0);
    EXPECT_FALSE(control<QGroupBox>("Carga")->isVisible());
    EXPECT_EQ(caja("Apellido"), QString());
    EXPECT_EQ(w->EstadoCaso(), 1);
}

TEST_P(VisAtteVentana, CaseStateTakesAnyFlagAndAnnulledWins)
{
    // One row per combination of the resolution's flags: the state EstadoCaso must report and the
    // message a field edit must give, null when the edit proceeds.
    struct Caso
    {
        int cerrada, anulado;
        qint16 estado;
        const char* mensaje;
    };
    // Any nonzero cerrada, 1 or 2, gives state 1; a set anulado gives 2 whatever cerrada is; both
    // zero gives 0.
    const Caso casos[] = {{1, 0, 1, "Reclamo solucionado, no se puede modificar"},
                          {2, 0, 1, "Reclamo solucionado, no se puede modificar"},
                          {0, 1, 2, "Reclamo anulado, no se puede modificar"},
                          {1, 1, 2, "Reclamo anulado, no se puede modificar"},
                          {0, 0, 0, nullptr}};
    for (const Caso& c : casos) {
        // Keeps a single resolution row for the case.
        Ejecutar(QStringLiteral("DELETE FROM Resolucion_quejas"));
        resolucion(c.cerrada, c.anulado);
        VisAtte* w = abrir();
        EXPECT_EQ(w->EstadoCaso(), c.estado) << c.cerrada << "/" << c.anulado;
        const int antes = mostrados().size();
        // A double click on the surname box tries a field edit.
        dobleClic(control<QLineEdit>("Apellido"));
        if (c.mensaje) {
            ASSERT_EQ(mostrados().size(), antes + 1);
            EXPECT_EQ(ultimo().texto, QString::fromLatin1(c.mensaje));
            EXPECT_EQ(ultimo().icono, Icono::Informacion);
            EXPECT_EQ(ultimo().titulo, QString());
        } else {
            // Editable: the input box comes, then the confirmation (answered No by default).
            ASSERT_EQ(mostrados().size(), antes + 2);
            EXPECT_EQ(mostrados()[antes].titulo, QStringLiteral("Cambiar"));
        }
    }
    // With no row at all the state is back to 0.
    Ejecutar(QStringLiteral("DELETE FROM Resolucion_quejas"));
    EXPECT_EQ(abrir()->EstadoCaso(), 0);
}

// The window was filled while the complaint was editable; an administrator at another desk then
// solves or annuls it.
TEST_P(VisAtteVentana, EditsAreRefusedOnceAnotherDeskSolvedOrAnnulledTheComplaint)
{
    VisAtte* w = abrir();
    // Another desk marks complaint 42 solved after the window loaded it as editable.
    resolverEnOtroPuesto(42, QStringLiteral("Solucionado en otro puesto"), 1);
    entorno->dialogos->Escribir(QStringLiteral("0341 400-0000"));
    entorno->dialogos->Responder(Respuesta::Si);
    dobleClic(control<QLineEdit>("Telefono"));
    // The edit checks the stored state before writing: it is refused, the stored phone unchanged
    // and the window now in state 1.
    EXPECT_EQ(ultimo().texto, QStringLiteral("Reclamo solucionado, no se puede modificar"));
    EXPECT_EQ(LeerTexto(QStringLiteral("SELECT Telefono FROM Master_Quejas WHERE pid = 42")),
              QStringLiteral("0341 455-1020"));
    EXPECT_EQ(w->EstadoCaso(), 1) << "the window shows the stored state";

    // The detail being edited when the complaint is annulled.
    Ejecutar(QStringLiteral("DELETE FROM Resolucion_quejas"));
    abrir();
    dobleClic(detalle()->viewport());
    detalle()->setPlainText(QStringLiteral("Agrega que perdió la conexión"));
    // Annulled by another desk while the new detail is typed but not saved.
    resolverEnOtroPuesto(42, QStringLiteral("Anulado en otro puesto"), 0, 1);
    entorno->dialogos->Responder(Respuesta::Si);
    pulsar("Guarda_Detalle");
    EXPECT_EQ(ultimo().texto, QStringLiteral("Reclamo anulado, no se puede modificar"));
    // The stored detail keeps its original text with its markers.
    EXPECT_EQ(LeerTexto(QStringLiteral("SELECT detalle FROM Master_Quejas WHERE pid = 42")),
              QStringLiteral("El chofer dijo |~|no hay lugar|~|"));
    EXPECT_EQ(w->EstadoCaso(), 2);
    // What was typed stays on screen, to be copied, until the user cancels the edit.
    EXPECT_EQ(detalle()->toPlainText(), QStringLiteral("Agrega que perdió la conexión"));
    EXPECT_TRUE(control<QPushButton>("Cancelar")->isEnabled());
    // Cancelar brings back the stored detail decoded and closes the edit.
    pulsar("Cancelar");
    EXPECT_EQ(detalle()->toPlainText(), QStringLiteral("El chofer dijo 'no hay lugar'"));
    EXPECT_TRUE(detalle()->isReadOnly());
    EXPECT_FALSE(control<QPushButton>("Guarda_Detalle")->isEnabled());
}

// The window read the complaint solved; another desk changes its state meanwhile. An edit the
// window would refuse reads the stored state first, and the window shows it.
TEST_P(VisAtteVentana, AnEditTheWindowWouldRefuseFollowsTheStoredStateAnotherDeskLeft)
{
    resolucion(1, 0);
    VisAtte* w = abrir();
    // Another desk reopens the case, and a second desk changes the e-mail straight in the table,
    // an update that must succeed.
    resolverEnOtroPuesto(42, QStringLiteral("Reabierto en otro puesto"), 0);
    enOtroPuesto(7, 3, [] {
        ASSERT_TRUE(
            EjecutarQuery(QStringLiteral("UPDATE Master_Quejas SET Correo = 'lucia@otro.com.ar' WHERE pid = 42")));
    });
    entorno->dialogos->Escribir(QStringLiteral("0341 400-0000"));
    entorno->dialogos->Responder(Respuesta::Si);
    const int antes = mostrados().size();
    dobleClic(control<QLineEdit>("Telefono"));
    // The window read state 1, yet the edit went on to both dialogs, because the stored state is
    // 0.
    ASSERT_EQ(mostrados().size(), antes + 2) << ultimo().texto.toStdString();
    EXPECT_EQ(mostrados()[antes].titulo, QStringLiteral("Cambiar"));
    // The input box offers the phone as stored.
    EXPECT_EQ(entorno->dialogos->porDefecto.value(0), QStringLiteral("0341 455-1020"));
    EXPECT_EQ(LeerTexto(QStringLiteral("SELECT Telefono FROM Master_Quejas WHERE pid = 42")),
              QStringLiteral("0341 400-0000"));
    EXPECT_EQ(w->EstadoCaso(), 0);
    // The reload after the edit brings in the other desk's e-mail too.
    EXPECT_EQ(caja("Correo"), QStringLiteral("lucia@otro.com.ar"));

    // Still closed, but annulled now: refused as annulled, and the window shows it so.
    Ejecutar(QStringLiteral("DELETE FROM Resolucion_quejas"));
    // A closed row again, then annulled by another desk: refused as annulled, not as solved.
    resolucion(1, 0);
    abrir();
    resolverEnOtroPuesto(42, QStringLiteral("Anulado en otro puesto"), 0, 1);
    dobleClic(detalle()->viewport());
    EXPECT_EQ(ultimo().texto, QStringLiteral("Reclamo anulado, no se puede modificar"));
    EXPECT_EQ(w->EstadoCaso(), 2);
    EXPECT_TRUE(detalle()->isReadOnly());

    // Reopened again: the detail edit opens.
    resolverEnOtroPuesto(42, QStringLiteral("Reabierto en otro puesto"), 0);
    // After the reopen the detail double click finds state 0 and opens the edit.
    dobleClic(detalle()->viewport());
    EXPECT_EQ(w->EstadoCaso(), 0);
    EXPECT_FALSE(detalle()->isReadOnly());
    EXPECT_TRUE(control<QPushButton>("Guarda_Detalle")->isEnabled());

    // Solved while the detail was being edited, then reopened: the save stores what was typed.
    resolverEnOtroPuesto(42, QStringLiteral("Solucionado en otro puesto"), 1);
    // A reload reads state 1 while the detail edit stays open for the text set next.
    w->Cargar_Reclamo(42);
    ASSERT_EQ(w->EstadoCaso(), 1);
    detalle()->setPlainText(QStringLiteral("Agrega que perdió la conexión"));
    resolverEnOtroPuesto(42, QStringLiteral("Reabierto en otro puesto"), 0);
    // No leaves the edit and its text in place; Si then saves, as the case was reopened meanwhile.
    entorno->dialogos->Responder(Respuesta::No);
    pulsar("Guarda_Detalle");
    EXPECT_EQ(detalle()->toPlainText(), QStringLiteral("Agrega que perdió la conexión"));
    entorno->dialogos->Responder(Respuesta::Si);
    pulsar("Guarda_Detalle");
    EXPECT_EQ(LeerTexto(QStringLiteral("SELECT detalle FROM Master_Quejas WHERE pid = 42")),
              QStringLiteral("Agrega que perdió la conexión"));
    EXPECT_TRUE(detalle()->isReadOnly());
}

// Whatever reloads the window while the detail is being edited, the edit stays open with what was
// typed: a field edit refused because another desk solved the complaint, the detail's own double
// click once another desk reopened it, a place saved in the place window.
TEST_P(VisAtteVentana, AReloadKeepsAnOpenDetailEditAsTyped)
{
    VisAtte* w = abrir();
    dobleClic(detalle()->viewport());
    // Types at the end of the decoded detail.
    detalle()->moveCursor(QTextCursor::End);
    QTest::keyClicks(detalle(), QStringLiteral(" y no la dejaron subir"));
    const QString tecleado = QStringLiteral("El chofer dijo 'no hay lugar' y no la dejaron subir");
    ASSERT_EQ(detalle()->toPlainText(), tecleado);
    // Checks the edit is still open with the typed text and both buttons on, naming the step that
    // reloaded the window.
    const auto sigueAbierta = [&](const char* cuando) {
        EXPECT_EQ(detalle()->toPlainText(), tecleado) << cuando;
        EXPECT_FALSE(detalle()->isReadOnly()) << cuando;
        EXPECT_TRUE(control<QPushButton>("Guarda_Detalle")->isEnabled()) << cuando;
        EXPECT_TRUE(control<QPushButton>("Cancelar")->isEnabled()) << cuando;
    };

    // Solved elsewhere, so the phone edit is refused and the window reloads into state 1.
    resolverEnOtroPuesto(42, QStringLiteral("Solucionado en otro puesto"), 1);
    entorno->dialogos->Escribir(QStringLiteral("0341 400-0000"));
    entorno->dialogos->Responder(Respuesta::Si);
    dobleClic(control<QLineEdit>("Telefono"));
    EXPECT_EQ(ultimo().texto, QStringLiteral("Reclamo solucionado, no se puede modificar"));
    ASSERT_EQ(w->EstadoCaso(), 1);
    sigueAbierta("after the refused field edit");

    // Reopened elsewhere; the detail's own double click reloads into state 0.
    resolverEnOtroPuesto(42, QStringLiteral("Reabierto en otro puesto"), 0);
    dobleClic(detalle()->viewport());
    ASSERT_EQ(w->EstadoCaso(), 0);
    sigueAbierta("after the detail's double click");

    // The place window: place index 0, a date in Dato1, then Guarda; it must unload once its
    // deferred deletion runs.
    pulsar("Datoss");
    Lugar* lugar = Formulario<Lugar>::SiCargado();
    ASSERT_NE(lugar, nullptr);
    Elegir(lugar->findChild<QComboBox*>(QStringLiteral("Lugar")), 0);
    lugar->findChild<QLineEdit*>(QStringLiteral("Dato1"))->setText(QStringLiteral("01/03/2025"));
    QTest::mouseClick(lugar->findChild<QPushButton*>(QStringLiteral("Guarda")), Qt::LeftButton);
    // Delivers pending deletions so Formulario<Lugar>::Cargado sees the window gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(Formulario<Lugar>::Cargado()) << ultimo().texto.toStdString();
    sigueAbierta("after the place window's save");

    entorno->dialogos->Responder(Respuesta::Si);
    pulsar("Guarda_Detalle");
    // The save stores the typed apostrophes as |~| markers while the box keeps showing them
    // decoded.
    EXPECT_EQ(LeerTexto(QStringLiteral("SELECT detalle FROM Master_Quejas WHERE pid = 42")),
              QStringLiteral("El chofer dijo |~|no hay lugar|~| y no la dejaron subir"));
    EXPECT_EQ(detalle()->toPlainText(), tecleado);
    EXPECT_TRUE(detalle()->isReadOnly());
}

// Another complaint loaded during a detail edit ("Nuevo reclamo" saved, "Abrir reclamo") ends it:
// the box must not offer the newly loaded complaint's detail for editing.
TEST_P(VisAtteVentana, LoadingAnotherComplaintEndsAnOpenDetailEdit)
{
    // Complaint 43 with a detail of its own, to tell which detail the box shows.
    Ejecutar("INSERT INTO Master_Quejas (pid, detalle, Apellido) VALUES (43, 'Perdió el micro', 'Ferreyra')");
    VisAtte* w = abrir();
    dobleClic(detalle()->viewport());
    QTest::keyClicks(detalle(), QStringLiteral(" y no la dejaron subir"));
    ASSERT_FALSE(detalle()->isReadOnly());

    // Loading 43 replaces the text, closes the edit and turns both buttons off.
    w->Cargar_Reclamo(43);
    EXPECT_EQ(detalle()->toPlainText(), QStringLiteral("Perdió el micro"));
    EXPECT_TRUE(detalle()->isReadOnly());
    EXPECT_FALSE(control<QPushButton>("Guarda_Detalle")->isEnabled());
    EXPECT_FALSE(control<QPushButton>("Cancelar")->isEnabled());

    // Back on 42 the stored detail, without the words typed before, is shown read-only.
    w->Cargar_Reclamo(42);
    EXPECT_EQ(detalle()->toPlainText(), QStringLiteral("El chofer dijo 'no hay lugar'"));
    EXPECT_TRUE(detalle()->isReadOnly());
}

TEST_P(VisAtteVentana, FieldEditsStoreTheValueAsTypedApostrophesIncluded)
{
    abrir();
    entorno->dialogos->Escribir(QStringLiteral("D'Alessandro"));
    entorno->dialogos->Responder(Respuesta::Si);
    dobleClic(control<QLineEdit>("Apellido"));
    // The first dialog is the input box and the second the yes/no confirmation without icon.
    ASSERT_GE(mostrados().size(), 2);
    EXPECT_EQ(mostrados()[0].texto, QStringLiteral("Ingrese un nuevo valor"));
    EXPECT_EQ(mostrados()[0].titulo, QStringLiteral("Cambiar"));
    EXPECT_EQ(mostrados()[1].texto, QStringLiteral("Desea modificarlo?"));
    EXPECT_EQ(mostrados()[1].botones, Botones::SiNo);
    EXPECT_EQ(mostrados()[1].icono, Icono::Ninguno);
    EXPECT_EQ(mostrados()[1].titulo, QStringLiteral("Modificar?"));
    // Field edits store apostrophes as typed, while the detail stores them as |~|.
    EXPECT_EQ(LeerTexto(QStringLiteral("SELECT Apellido FROM Master_Quejas WHERE pid = 42")),
              QStringLiteral("D'Alessandro"));
    EXPECT_EQ(caja("Apellido"), QStringLiteral("D'Alessandro"));

    // The labels: the file number by a single click, the mediator by a double-click.
    entorno->dialogos->Escribir(QStringLiteral("EXP-118/B"));
    entorno->dialogos->Responder(Respuesta::Si);
    // The file number label takes a single click.
    QTest::mouseClick(control<QLabel>("Numero"), Qt::LeftButton);
    EXPECT_EQ(LeerTexto(QStringLiteral("SELECT NrLib FROM Master_Quejas WHERE pid = 42")), QStringLiteral("EXP-118/B"));
    EXPECT_EQ(etiqueta("Numero"), QStringLiteral("EXP-118/B"));

    // Leading and trailing spaces and the semicolon are stored unchanged.
    entorno->dialogos->Escribir(QStringLiteral("  O'Neill; drop table x  "));
    entorno->dialogos->Responder(Respuesta::Si);
    dobleClic(control<QLabel>("Mediador"));
    EXPECT_EQ(LeerTexto(QStringLiteral("SELECT Mediador FROM Master_Quejas WHERE pid = 42")),
              QStringLiteral("  O'Neill; drop table x  "));

    entorno->dialogos->Escribir(QStringLiteral("0341 400-0000"));
    entorno->dialogos->Responder(Respuesta::Si);
    // The mobile box writes Telefono2 and leaves Telefono as it was.
    dobleClic(control<QLineEdit>("Celular"));
    EXPECT_EQ(LeerTexto(QStringLiteral("SELECT Telefono2 FROM Master_Quejas WHERE pid = 42")),
              QStringLiteral("0341 400-0000"));
    EXPECT_EQ(LeerTexto(QStringLiteral("SELECT Telefono FROM Master_Quejas WHERE pid = 42")),
              QStringLiteral("0341 455-1020"));
    EXPECT_EQ(entorno->terminaciones, 0);
}

TEST_P(VisAtteVentana, AnsweringNoChangesNothingAndACancelledInputStoresEmptyOnYes)
{
    abrir();
    entorno->dialogos->Escribir(QStringLiteral("Otro"));
    // No at the confirmation: the DNI stays in the table and in the box.
    entorno->dialogos->Responder(Respuesta::No);
    dobleClic(control<QLineEdit>("DNI"));
    EXPECT_EQ(LeerTexto(QStringLiteral("SELECT DNI FROM Master_Quejas WHERE pid = 42")), QStringLiteral("28456123"));
    EXPECT_EQ(caja("DNI"), QStringLiteral("28456123"));

    // The input box gives "" when cancelled; the confirmation still decides.
    entorno->dialogos->Responder(Respuesta::Si);
    dobleClic(control<QLineEdit>("Correo"));
    EXPECT_EQ(LeerTexto(QStringLiteral("SELECT Correo FROM Master_Quejas WHERE pid = 42")), QString());
}

TEST_P(VisAtteVentana, DetailEditIsEscapedStoredAndShownBack)
{
    abrir();
    // The double click opens the edit: writable, base colour changed and both buttons on.
    dobleClic(detalle()->viewport());
    EXPECT_FALSE(detalle()->isReadOnly());
    EXPECT_EQ(detalle()->palette().color(QPalette::Base), ColorBGR(0xFFFFFF));
    EXPECT_TRUE(control<QPushButton>("Guarda_Detalle")->isEnabled());
    EXPECT_TRUE(control<QPushButton>("Cancelar")->isEnabled());

    detalle()->setPlainText(QStringLiteral("Reclama por 'demora' de 2 horas"));
    pulsar("Guarda_Detalle"); // No: stays in edit
    EXPECT_FALSE(detalle()->isReadOnly());
    EXPECT_TRUE(control<QPushButton>("Guarda_Detalle")->isEnabled());
    EXPECT_EQ(LeerTexto(QStringLiteral("SELECT detalle FROM Master_Quejas WHERE pid = 42")),
              QStringLiteral("El chofer dijo |~|no hay lugar|~|"));

    // Si saves with apostrophes turned into |~|; the box shows them decoded, read-only with its
    // read-only colour back and both buttons off.
    entorno->dialogos->Responder(Respuesta::Si);
    pulsar("Guarda_Detalle");
    EXPECT_EQ(LeerTexto(QStringLiteral("SELECT detalle FROM Master_Quejas WHERE pid = 42")),
              QStringLiteral("Reclama por |~|demora|~| de 2 horas"));
    EXPECT_EQ(detalle()->toPlainText(), QStringLiteral("Reclama por 'demora' de 2 horas"));
    EXPECT_TRUE(detalle()->isReadOnly());
    EXPECT_EQ(detalle()->palette().color(QPalette::Base), ColorBGR(0xAFF3B3));
    EXPECT_FALSE(control<QPushButton>("Guarda_Detalle")->isEnabled());
    EXPECT_FALSE(control<QPushButton>("Cancelar")->isEnabled());

    // Cancelar puts the stored text back.
    dobleClic(detalle()->viewport());
    detalle()->setPlainText(QStringLiteral("borrador"));
    pulsar("Cancelar");
    EXPECT_EQ(detalle()->toPlainText(), QStringLiteral("Reclama por 'demora' de 2 horas"));
    EXPECT_TRUE(detalle()->isReadOnly());
    EXPECT_FALSE(control<QPushButton>("Cancelar")->isEnabled());
}

TEST_P(VisAtteVentana, DetailBoxLimitsTypingButKeepsALongerStoredDetailWhole)
{
    abrir();
    dobleClic(detalle()->viewport());
    detalle()->selectAll();
    // A paste of 4100 keeps the first 4000, and further keys are refused at the limit.
    detalle()->insertPlainText(QString(4100, QLatin1Char('x'))); // a paste
    EXPECT_EQ(detalle()->toPlainText(), QString(4000, QLatin1Char('x')));
    QTest::keyClicks(detalle(), QStringLiteral("yy"));
    EXPECT_EQ(detalle()->toPlainText().size(), 4000);
    // Cancelar closes the edit without saving the pasted text.
    pulsar("Cancelar");

    // An imported detail may be longer than the box: it is shown whole and a detail save keeps it.
    const QString largo = QString(4500, QLatin1Char('a')) + QStringLiteral(" 'fin'");
    // Imported detail: 4500 characters, a space and a marked word, written straight into the
    // table.
    Ejecutar(QStringLiteral("UPDATE Master_Quejas SET detalle = '%1 |~|fin|~|' WHERE pid = 42")
                 .arg(QString(4500, QLatin1Char('a'))));
    abrir();
    EXPECT_EQ(detalle()->toPlainText(), largo);
    dobleClic(detalle()->viewport());
    // Already over 4000, the box refuses one more character but does not cut what it holds.
    QTest::keyClicks(detalle(), QStringLiteral("!"));
    EXPECT_EQ(detalle()->toPlainText(), largo);
    entorno->dialogos->Responder(Respuesta::Si);
    // The save writes the whole text back with its markers.
    pulsar("Guarda_Detalle");
    EXPECT_EQ(LeerTexto(QStringLiteral("SELECT detalle FROM Master_Quejas WHERE pid = 42")),
              QString(4500, QLatin1Char('a')) + QStringLiteral(" |~|fin|~|"));
    EXPECT_EQ(detalle()->toPlainText(), largo);
}

TEST_P(VisAtteVentana, PanelListsReasonsOfTheChosenCategoryAndChecksBothChoices)
{
    abrir();
    // Opens the category panel from the reason label.
    dobleClic(control<QLabel>("LblCausa"));
    EXPECT_TRUE(control<QGroupBox>("FrmeCmbMotCau")->isVisible());
    // Category 0, the general one, heads the list; reasons stay empty until a category is chosen.
    EXPECT_EQ(items("Motivo_rec"), (QStringList{QStringLiteral("0 - Reclamo general"), QStringLiteral("1 - Equipaje"),
                                                QStringLiteral("2 - Atención al pasajero")}));
    EXPECT_TRUE(items("Causa_rec").isEmpty());

    // Saving with no category chosen is refused with an information message.
    pulsar("CmdGuarMotRe");
    EXPECT_EQ(ultimo().texto, QStringLiteral("Seleccione un motivo de llamado"));
    EXPECT_EQ(ultimo().titulo, QStringLiteral("Ostrevia"));
    EXPECT_EQ(ultimo().icono, Icono::Informacion);

    // The general category offers the reasons in no pair, without the annulled one.
    elegir("Motivo_rec", 0);
    EXPECT_EQ(items("Causa_rec"), (QStringList{QStringLiteral("1 - Demora en la salida")}));
    // Category 1 offers its paired reasons 2 and 5.
    elegir("Motivo_rec", 1);
    EXPECT_EQ(items("Causa_rec"),
              (QStringList{QStringLiteral("2 - Valija extraviada"), QStringLiteral("5 - Bolso dañado")}));
    // A category with no reason chosen is refused too.
    pulsar("CmdGuarMotRe");
    EXPECT_EQ(ultimo().texto, QStringLiteral("Seleccione una causa de llamado"));
    EXPECT_EQ(ultimo().titulo, QStringLiteral("Ostrevia"));

    // Cancel hides the panel and stores nothing, so reason 2 remains.
    pulsar("CmdCancelmtq");
    EXPECT_FALSE(control<QGroupBox>("FrmeCmbMotCau")->isVisible());
    EXPECT_EQ(LeerTexto(QStringLiteral("SELECT causa FROM Master_Quejas WHERE pid = 42")), QStringLiteral("2"));
}

TEST_P(VisAtteVentana, PanelStoresCategoryAsMotivoAndReasonAsCausa)
{
    abrir();
    dobleClic(control<QLabel>("LblCausa"));
    // Category index 2 is category 2, whose only paired reason is 3.
    elegir("Motivo_rec", 2);
    elegir("Causa_rec", 0);
    // Saving stores the category in motivo and the reason in causa, updates both labels and hides
    // the panel.
    pulsar("CmdGuarMotRe");
    EXPECT_EQ(LeerTexto(QStringLiteral("SELECT motivo FROM Master_Quejas WHERE pid = 42")), QStringLiteral("2"));
    EXPECT_EQ(LeerTexto(QStringLiteral("SELECT causa FROM Master_Quejas WHERE pid = 42")), QStringLiteral("3"));
    EXPECT_EQ(etiqueta("LblMotivo"), QStringLiteral("Atención al pasajero"));
    EXPECT_EQ(etiqueta("LblCausa"), QStringLiteral("Trato descortés"));
    EXPECT_FALSE(control<QGroupBox>("FrmeCmbMotCau")->isVisible());
}

// The road of a case: solved, then annulled, through the resolution window; each time the case
// refuses field edits but still opens its detail windows and takes a new category and reason.
TEST_P(VisAtteVentana, SolvedAndAnnulledCasesRefuseEditsButOpenDetailsAndChangeCategory)
{
    UsuarioActual.Nivel = 3;
    abrir();

    // Marks the case solved from the resolution window; after Guardado it unloads once deferred
    // deletions run, and the case window reports state 1.
    pulsar("Resolucion");
    FResolucion* r = Formulario<FResolucion>::SiCargado();
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->isVisible());
    r->findChild<QCheckBox*>(QStringLiteral("Solucionado"))->setChecked(true);
    QTest::mouseClick(r->findChild<QPushButton*>(QStringLiteral("Solucionar")), Qt::LeftButton);
    EXPECT_EQ(ultimo().texto, QStringLiteral("Guardado"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Formulario<FResolucion>::Cargado());
    VisAtte* w = Formulario<VisAtte>::SiCargado();
    EXPECT_EQ(w->EstadoCaso(), 1);

    // Checks a refused case: three boxes, the complaint number label and the detail each give the
    // refusal and nothing is stored; the place, vouchers, follow-up and resolution buttons still
    // open their windows and the print button is pressed, then all but the resolution window are
    // unloaded.
    const auto comprobarCaso = [&](const QString& negativa) {
        for (const char* nombre : {"Apellido", "Domicilio", "Pais"}) {
            dobleClic(control<QLineEdit>(nombre));
            EXPECT_EQ(ultimo().texto, negativa) << nombre;
        }
        QTest::mouseClick(control<QLabel>("NroQueja"), Qt::LeftButton);
        EXPECT_EQ(ultimo().texto, negativa);
        dobleClic(detalle()->viewport());
        EXPECT_EQ(ultimo().texto, negativa);
        EXPECT_TRUE(detalle()->isReadOnly());
        EXPECT_EQ(LeerTexto(QStringLiteral("SELECT Apellido FROM Master_Quejas WHERE pid = 42")),
                  QStringLiteral("Gómez"));

        pulsar("Datoss");
        ASSERT_TRUE(Formulario<Lugar>::Cargado());
        EXPECT_TRUE(Formulario<Lugar>::SiCargado()->isVisible());
        pulsar("Scomp");
        ASSERT_TRUE(Formulario<F_Comprobante>::Cargado());
        EXPECT_TRUE(Formulario<F_Comprobante>::SiCargado()->isVisible());
        pulsar("Seguimientos");
        ASSERT_TRUE(Formulario<Seguimiento>::Cargado());
        // The follow-up window is loaded with this case's number.
        EXPECT_EQ(Formulario<Seguimiento>::SiCargado()->findChild<QLabel*>(QStringLiteral("NrQueja0"))->text(),
                  QStringLiteral("42"));
        pulsar("Resolucion");
        ASSERT_TRUE(Formulario<FResolucion>::Cargado());
        pulsar("Imprimir_Atte");
        for (bool cerrado : {Formulario<Lugar>::Descargar(), Formulario<F_Comprobante>::Descargar(),
                             Formulario<Seguimiento>::Descargar()})
            EXPECT_TRUE(cerrado);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    comprobarCaso(QStringLiteral("Reclamo solucionado, no se puede modificar"));

    // The category panel still saves on a solved case.
    dobleClic(control<QLabel>("LblCausa"));
    elegir("Motivo_rec", 2);
    elegir("Causa_rec", 0);
    pulsar("CmdGuarMotRe");
    EXPECT_EQ(LeerTexto(QStringLiteral("SELECT causa FROM Master_Quejas WHERE pid = 42")), QStringLiteral("3"));
    EXPECT_EQ(etiqueta("LblCausa"), QStringLiteral("Trato descortés"));

    // Now annul it from the resolution window still open.
    r = Formulario<FResolucion>::SiCargado();
    ASSERT_NE(r, nullptr);
    r->findChild<QCheckBox*>(QStringLiteral("Anulado"))->setChecked(true);
    r->findChild<QPlainTextEdit*>(QStringLiteral("Detalle"))->setPlainText(QStringLiteral("Duplicado del 41"));
    // Si confirms the annulment.
    entorno->dialogos->Responder(Respuesta::Si);
    QTest::mouseClick(r->findChild<QPushButton*>(QStringLiteral("Solucionar")), Qt::LeftButton);
    EXPECT_EQ(ultimo().texto, QStringLiteral("Guardado"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w->EstadoCaso(), 2);
    comprobarCaso(QStringLiteral("Reclamo anulado, no se puede modificar"));

    dobleClic(control<QLabel>("LblCausa"));
    // Category 0 and its only reason, 1, accepted even on an annulled case.
    elegir("Motivo_rec", 0);
    elegir("Causa_rec", 0);
    pulsar("CmdGuarMotRe");
    EXPECT_EQ(LeerTexto(QStringLiteral("SELECT motivo FROM Master_Quejas WHERE pid = 42")), QStringLiteral("0"));
    EXPECT_EQ(LeerTexto(QStringLiteral("SELECT causa FROM Master_Quejas WHERE pid = 42")), QStringLiteral("1"));
    EXPECT_EQ(etiqueta("LblMotivo"), QStringLiteral("Reclamo general"));
    EXPECT_EQ(entorno->terminaciones, 0);
}

TEST_P(VisAtteVentana, AbrirReclamoBringsTheMinimisedSearchWindowBack)
{
    abrir();
    F_Abrir* buscar = Formulario<F_Abrir>::Obtener();
    // The search window is minimised before Abrir reclamo.
    buscar->showMinimized();
    ASSERT_TRUE(buscar->windowState() & Qt::WindowMinimized);
    // The button restores the search window and shows it.
    pulsar("CmdARec");
    EXPECT_FALSE(buscar->windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(buscar->isVisible());
    // The case window stays as it was.
    EXPECT_EQ(Formulario<VisAtte>::SiCargado()->NumeroCargado(), 42);
}

// The entry form and the follow-ups keep the main window off while they are open: the search
// window's load, with its progress window, does not switch it on under them.
TEST_P(VisAtteVentana, TheMainWindowStaysOffUnderAnOpenEntryFormOrFollowUpsWhileTheSearchWindowLoads)
{
    // The main window whose enabled state each case watches.
    AtPrinc* p = principalQuieta();
    abrir();
    // Opens the new-entry form through Bsnue, DNI then Nuevo, and types a surname, so the form
    // holds unsaved input.
    const auto abrirFormulario = [&] {
        pulsar("CmdGNue");
        Bsnue* b = Formulario<Bsnue>::SiCargado();
        ASSERT_NE(b, nullptr);
        EscribirYEnter(b->findChild<QLineEdit*>(QStringLiteral("DNI")), QStringLiteral("30111222"));
        QTest::mouseClick(b->findChild<QPushButton*>(QStringLiteral("Nuevo")), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(Formulario<F_Nuevo>::Cargado());
        QTest::keyClicks(Formulario<F_Nuevo>::SiCargado()->findChild<QLineEdit*>(QStringLiteral("Apellido")),
                         QStringLiteral("Sosa"));
    };
    // Opens the follow-ups and types a note without adding it.
    const auto abrirSeguimientos = [&] {
        pulsar("Seguimientos");
        ASSERT_TRUE(Formulario<Seguimiento>::Cargado());
        QTest::keyClicks(
            Formulario<Seguimiento>::SiCargado()->findChild<QPlainTextEdit*>(QStringLiteral("Seguimiento")),
            QStringLiteral("Llamo de nuevo"));
    };
    // Each case pairs opening a window with unloading it; Descargar returns true once the window
    // closed.
    const std::pair<std::function<void()>, std::function<bool()>> casos[] = {
        {abrirFormulario, [] { return Formulario<F_Nuevo>::Descargar(); }},
        {abrirSeguimientos, [] { return Formulario<Seguimiento>::Descargar(); }},
    };
    for (const auto& [abrirVentana, descargarVentana] : casos) {
        abrirVentana();
        ASSERT_FALSE(p->isEnabled());
        // Abrir reclamo loads the search window; its progress window has come and gone, yet the
        // main window stays off.
        pulsar("CmdARec");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(Formulario<F_Abrir>::Cargado());
        EXPECT_FALSE(Formulario<PCarga>::Cargado());
        ASSERT_FALSE(p->isEnabled());
        // Its close does nothing while it is off.
        CerrarComoElSistema(p);
        EXPECT_TRUE(Formulario<AtPrinc>::Cargado());
        // "Abrir reclamo" again, with the search window loaded.
        pulsar("CmdARec");
        EXPECT_FALSE(p->isEnabled());

        // Unloading the entry form or the follow-ups turns the main window back on while the
        // search window stays loaded.
        ASSERT_TRUE(descargarVentana());
        EXPECT_TRUE(p->isEnabled()) << "the search window keeps it on";
        // The search window is unloaded so the next case starts without it.
        ASSERT_TRUE(Formulario<F_Abrir>::Descargar());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Another window's list lets events run between its rows: whatever the user does then in the case
// window and the windows it opens reads and writes as at any other time.
TEST_P(VisAtteVentana, TheCaseAndItsWindowsWorkWhileAnotherWindowsListFills)
{
    VisAtte* w = abrir();
    // Runs an action inside DuranteOtroLlenado, which must report true.
    const auto durante = [](const std::function<void()>& accion) { ASSERT_TRUE(DuranteOtroLlenado(accion)); };
    const auto en = [](QWidget* ventana, const char* nombre) {
        return ventana->findChild<QWidget*>(QString::fromLatin1(nombre));
    };
    const auto clic = [&](QWidget* ventana, const char* nombre) {
        QTest::mouseClick(en(ventana, nombre), Qt::LeftButton);
    };

    entorno->dialogos->Escribir(QStringLiteral("Paz"));
    entorno->dialogos->Responder(Respuesta::Si);
    // A field edit during the fill stores and shows the new surname.
    durante([&] { dobleClic(control<QLineEdit>("Apellido")); });
    EXPECT_EQ(LeerTexto(QStringLiteral("SELECT Apellido FROM Master_Quejas WHERE pid = 42")), QStringLiteral("Paz"));
    EXPECT_EQ(caja("Apellido"), QStringLiteral("Paz"));

    durante([&] { pulsar("Datoss"); });
    Lugar* lugar = Formulario<Lugar>::SiCargado();
    ASSERT_NE(lugar, nullptr);
    durante([&] {
        Elegir(lugar->findChild<QComboBox*>(QStringLiteral("Lugar")), 0);
        static_cast<QLineEdit*>(en(lugar, "Dato1"))->setText(QStringLiteral("01/03/2025"));
        clic(lugar, "Guarda");
    });
    // The place saved during the fill stores place 0 for complaint 42.
    EXPECT_EQ(LeerTexto(QStringLiteral("SELECT Lugar FROM Lugar_Quejas WHERE NroQueja = 42")), QStringLiteral("0"));

    pulsar("Scomp");
    F_Comprobante* comprobantes = Formulario<F_Comprobante>::SiCargado();
    ASSERT_NE(comprobantes, nullptr);
    durante([&] {
        Elegir(comprobantes->findChild<QComboBox*>(QStringLiteral("TipoTicket")), 0);
        EscribirYEnter(static_cast<QLineEdit*>(en(comprobantes, "Boleto")), QStringLiteral("000777"));
    });
    // A voucher added during the fill lands in T1.
    EXPECT_EQ(LeerTexto(QStringLiteral("SELECT T1 FROM Comprobantes_Quejas WHERE NrQueja = 42")),
              QStringLiteral("000777"));

    pulsar("Seguimientos");
    Seguimiento* seguimiento = Formulario<Seguimiento>::SiCargado();
    ASSERT_NE(seguimiento, nullptr);
    durante([&] {
        static_cast<QPlainTextEdit*>(en(seguimiento, "Seguimiento"))->setPlainText(QStringLiteral("Volvió a llamar"));
        clic(seguimiento, "Agregar");
    });
    // A note added during the fill is stored once.
    EXPECT_EQ(LeerEntero(QStringLiteral("SELECT COUNT(*) FROM Seguimiento_quejas WHERE Queja = 42")), 1);

    durante([&] { pulsar("CmdARec"); });
    EXPECT_TRUE(Formulario<F_Abrir>::Cargado());

    pulsar("Resolucion");
    FResolucion* resolucion = Formulario<FResolucion>::SiCargado();
    ASSERT_NE(resolucion, nullptr);
    durante([&] {
        static_cast<QPlainTextEdit*>(en(resolucion, "Detalle"))->setPlainText(QStringLiteral("Se le pidió disculpas"));
        static_cast<QCheckBox*>(en(resolucion, "Solucionado"))->setChecked(true);
        clic(resolucion, "Solucionar");
    });
    // Solving the case during the fill brings the case window to state 1.
    EXPECT_EQ(w->EstadoCaso(), 1);

    EXPECT_EQ(entorno->terminaciones, 0) << "no action may end the program";
    // No query failed throughout.
    EXPECT_EQ(ErroresQuery, 0);
}

TEST_P(VisAtteVentana, ClosingReArmsTheMainWindowStatisticsEachTime)
{
    AtPrinc* p = principal();
    for (int vez = 0; vez < 2; ++vez) {
        abrir();
        // Stops the main window's TmrBarr timer so the check after the close sees it restarted.
        p->TmrBarr()->stop();
        ASSERT_TRUE(Formulario<VisAtte>::Descargar());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(Formulario<VisAtte>::Cargado());
        // Each of the two closes restarts it.
        EXPECT_TRUE(p->TmrBarr()->isActive()) << vez;
    }
    // The progress window of each load gave the main window back.
    EXPECT_TRUE(p->isEnabled());
}

// Instantiates the fixture's tests once per engine the macro gives.
INSTANCIAR_EN_MOTORES(VisAtteVentana);
