/*
 * Drives the new-complaint form F_Nuevo through its widgets the way a user would, and checks the
 * lists it shows, the messages it raises and the rows it writes to Master_Quejas. Preparar seeds a
 * small catalogue, and every helper finds child widgets by object name on the currently loaded
 * F_Nuevo, so each test opens the form with abrir() before using them. Saves go through the
 * Guardar button. The checks then read the dialogs recorded by the test environment, GetQueja or a
 * row count. INSTANCIAR_EN_MOTORES runs the whole suite once for each database engine.
 */
#include "F_Nuevo.h"

#include "AtPrinc.h"
#include "Bsnue.h"
#include "Conexion.h"
#include "ConsultasDePrueba.h"
#include "Formularios.h"
#include "MotorBD.h"
#include "Quejas.h"
#include "RelojDePrueba.h"
#include "Textos.h"
#include "VentanaDePrueba.h"
#include "VisAtte.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTextCursor>

namespace {

// Read once when the test binary loads, so "today" is fixed at that moment; a run that passes
// midnight would compare a fresh date from the form against the previous day.
const QString kHoy = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));

} // namespace

// The entry form over a small catalogue: types, the general category and two others, free,
// paired and disabled reasons, three companies.
class VentanaF_Nuevo : public VentanaDePrueba
{
protected:
    // Seeds the lookup tables that every test starts from; the form fills its lists from these
    // rows when it is shown.
    void Preparar() override
    {
        entrar(1);
        // Causes 3 and 4 are marked Anulada and must never be offered. The links pair category 3
        // with causes 2 and 3, and category 5 with cause 6. Cause 1 has no link, yet the tests
        // expect it under the general category 0, which no row here defines. Company 1 holds the
        // lowest PID, and the load leaves it out of the company list.
        Ejecutar({
            "INSERT INTO Tipos_Quejas (PID, Detalle) VALUES (1, 'Telefónico'), (2, 'Correo electrónico')",
            "INSERT INTO Motivos_quejas (PID, Detalle) VALUES (3, 'Equipaje'), (5, 'Atención al pasajero')",
            "INSERT INTO Causas_Quejas (Pid, Detalle, Anulada) VALUES (1, 'Demora en la salida', 0), "
            "(2, 'Rotura de valija', 0), (3, 'Pérdida de bulto', 1), (4, 'Servicio cancelado', 1), "
            "(6, 'Maltrato del chofer', 0)",
            "INSERT INTO RelCatMov_Quejas (Categoria, Motivo) VALUES (3, 2), (3, 3), (5, 6)",
            "INSERT INTO Empresas_quejas (PID, Detalle, Cuit) VALUES (1, 'Sin empresa', ''), "
            "(4, 'Autotransportes del Litoral S.A.', '30-71145820-0'), (7, 'Expreso Andino', '30-50001234-9')",
        });
    }

    // Counts every complaint row. Preparar stores none, so tests that expect a refused or
    // abandoned save compare this with zero.
    qint32 contar() { return LeerEntero(QStringLiteral("SELECT COUNT(*) FROM Master_Quejas")); }
    // The tests also call this after the form has unloaded itself, and they get a loaded form
    // again. Checks made right after it returns expect the main window to be disabled already.
    F_Nuevo* abrir()
    {
        F_Nuevo* w = Formulario<F_Nuevo>::Obtener();
        w->show();
        return w;
    }
    // Returns null once the form unloads, which is why some tests assert it first. caja, lista and
    // guardar dereference it without a check, so they may only run while the form is loaded.
    F_Nuevo* ventana() { return Formulario<F_Nuevo>::SiCargado(); }
    // Widgets are found by object name; a misspelt name yields null, and the caller then
    // dereferences it.
    QLineEdit* caja(const char* nombre) { return ventana()->findChild<QLineEdit*>(QString::fromLatin1(nombre)); }
    QComboBox* lista(const char* nombre) { return ventana()->findChild<QComboBox*>(QString::fromLatin1(nombre)); }
    // Clearing first makes insert replace the whole text instead of adding at the cursor; an empty
    // QString leaves the box empty.
    void escribir(const char* nombre, const QString& texto)
    {
        caja(nombre)->clear();
        caja(nombre)->insert(texto);
    }
    // A pick in a list, as the user makes it.
    void elegir(const char* nombre, int indice) { Elegir(lista(nombre), indice); }
    // A real left click on Guardar, so the save runs through the button's own signal, as it does
    // for a user.
    void guardar() { QTest::mouseClick(ventana()->findChild<QPushButton*>(QStringLiteral("Guardar")), Qt::LeftButton); }

    // Everything a save needs, the category "Equipaje" with its reason "Rotura de valija".
    void completar()
    {
        escribir("Apellido", QStringLiteral("O'Brien"));
        escribir("Nombres", QStringLiteral("Martina"));
        escribir("DNI", QStringLiteral("30111222"));
        escribir("Fecha", QStringLiteral("05/03/2024"));
        escribir("Hora", QStringLiteral("10:15:00"));
        escribir("Correo", QStringLiteral("martina@example.com"));
        // Index 1 picks the second item in each list. Tipo_Rec gives type 2, Motivo_rec gives
        // category 3 "Equipaje", and CmbEmpresa gives company 7 because company 1 is not listed.
        // The save test reads these back as tipo_queja 2, motivo 3 and Empresa 7.
        elegir("Tipo_Rec", 1);
        elegir("Motivo_rec", 1);
        // Must come after the category pick, because that pick is what fills Causa_rec. Index 0 is
        // then cause 2, the only enabled reason of category 3.
        elegir("Causa_rec", 0);
        elegir("CmbEmpresa", 1);
    }
};

TEST_P(VentanaF_Nuevo, LoadFillsTheListsAndTheDateAndSwitchesTheMainWindowOff)
{
    // Taken before abrir, so the same main window can be checked as disabled once the form shows.
    AtPrinc* p = principalQuieta();
    abrir();
    EXPECT_FALSE(p->isEnabled());
    EXPECT_EQ(ventana()->windowTitle(), QStringLiteral("Alta de Incidencia"));
    EXPECT_EQ(Items(lista("Tipo_Rec")),
              (QStringList{QStringLiteral("1 - Telefónico"), QStringLiteral("2 - Correo electrónico")}));
    // The general category 0 leads the list although Motivos_quejas has no row for it; every item
    // reads "PID - Detalle".
    EXPECT_EQ(Items(lista("Motivo_rec")),
              (QStringList{QStringLiteral("0 - Reclamo general"), QStringLiteral("3 - Equipaje"),
                           QStringLiteral("5 - Atención al pasajero")}));
    // The company with the lowest PID is never offered.
    EXPECT_EQ(Items(lista("CmbEmpresa")), (QStringList{QStringLiteral("4 - Autotransportes del Litoral S.A."),
                                                       QStringLiteral("7 - Expreso Andino")}));
    EXPECT_EQ(lista("Causa_rec")->count(), 0);
    // Provincia holds 22 items and starts with the text "Provincia"; a later test shows that this
    // text, saved as is, is stored empty.
    EXPECT_EQ(lista("Provincia")->count(), 22);
    EXPECT_EQ(lista("Provincia")->itemText(4), QStringLiteral("Córdoba"));
    EXPECT_EQ(lista("Provincia")->currentText(), QStringLiteral("Provincia"));
    EXPECT_EQ(caja("Pais")->text(), QStringLiteral("Argentina"));
    // The date starts as today, while the time starts empty until Enter or a double-click fills
    // it.
    EXPECT_EQ(caja("Fecha")->text(), kHoy);
    EXPECT_TRUE(caja("Hora")->text().isEmpty());
    EXPECT_EQ(ventana()->findChild<QLabel*>(QStringLiteral("Usuario"))->text(), QStringLiteral("Pérez, Ana María"));
}

TEST_P(VentanaF_Nuevo, ChoosingACategoryListsItsEnabledReasons)
{
    abrir();
    elegir("Motivo_rec", 0);
    // Category 0 lists cause 1 even though no link row names it.
    EXPECT_EQ(Items(lista("Causa_rec")), QStringList{QStringLiteral("1 - Demora en la salida")});
    elegir("Motivo_rec", 1);
    // Cause 3 is linked to category 3 but disabled, so only cause 2 remains. The refill leaves
    // nothing selected, which is why completar picks a reason after the category.
    EXPECT_EQ(Items(lista("Causa_rec")), QStringList{QStringLiteral("2 - Rotura de valija")});
    EXPECT_EQ(lista("Causa_rec")->currentIndex(), -1);
    elegir("Motivo_rec", 2);
    EXPECT_EQ(Items(lista("Causa_rec")), QStringList{QStringLiteral("6 - Maltrato del chofer")});
    EXPECT_TRUE(lista("Causa_rec")->isVisible());
    // Picking a category keeps the focus on the category list instead of moving it to the reasons.
    EXPECT_EQ(ventana()->focusWidget(), lista("Motivo_rec"));
}

TEST_P(VentanaF_Nuevo, EnterWalksThroughTheClaimantFields)
{
    F_Nuevo* w = abrir();
    // The order Enter follows through the claimant boxes. The loop presses Enter in each box but
    // the last and checks that the next box in the list holds the focus.
    const char* const orden[] = {"Apellido",  "Nombres",   "DNI",  "Fecha",    "Hora",    "Domicilio",
                                 "Localidad", "Provincia", "Pais", "Telefono", "Celular", "Correo"};
    caja("Apellido")->setFocus();
    for (size_t i = 0; i + 1 < std::size(orden); ++i) {
        QTest::keyClick(w->focusWidget(), Qt::Key_Return);
        QWidget* esperado =
            std::string(orden[i + 1]) == "Provincia" ? static_cast<QWidget*>(lista("Provincia")) : caja(orden[i + 1]);
        QWidget* foco = w->focusWidget();
        // An editable QComboBox gives the focus to its internal line edit, a child of the list, so
        // that child is mapped back to the list before comparing.
        if (foco && foco->parentWidget() == lista("Provincia"))
            foco = lista("Provincia"); // the editable list's own text box
        EXPECT_EQ(foco, esperado) << "after " << orden[i];
    }
    // Enter in the last box neither wraps nor leaves it.
    QTest::keyClick(caja("Correo"), Qt::Key_Return);
    EXPECT_EQ(w->focusWidget(), caja("Correo"));
}

TEST_P(VentanaF_Nuevo, DateAndTimeFillThemselvesOnEnterAndDoubleClick)
{
    abrir();
    // The time comes from the clock, so only its HH:mm:ss shape is checked, with hours from 00 to
    // 23.
    const QRegularExpression hora(QStringLiteral("^([01]\\d|2[0-3]):[0-5]\\d:[0-5]\\d$"));
    escribir("Fecha", QStringLiteral("01/01/1999"));
    // Enter replaces even a valid typed date with today.
    QTest::keyClick(caja("Fecha"), Qt::Key_Return);
    EXPECT_EQ(caja("Fecha")->text(), kHoy);
    escribir("Fecha", QStringLiteral("x"));
    // So does a double-click, whatever the box held.
    QTest::mouseDClick(caja("Fecha"), Qt::LeftButton);
    EXPECT_EQ(caja("Fecha")->text(), kHoy);

    escribir("Hora", QStringLiteral("9"));
    QTest::keyClick(caja("Hora"), Qt::Key_Return);
    EXPECT_TRUE(hora.match(caja("Hora")->text()).hasMatch()) << caja("Hora")->text().toStdString();
    escribir("Hora", QStringLiteral("9"));
    QTest::mouseDClick(caja("Hora"), Qt::LeftButton);
    EXPECT_TRUE(hora.match(caja("Hora")->text()).hasMatch()) << caja("Hora")->text().toStdString();
}

// The reception date and time are of one moment: taking the time after midnight brings the date
// along unless it was typed, and so does the DNI lookup that fills both.
TEST_P(VentanaF_Nuevo, TheReceptionDateAndTimeAreOfOneMomentAcrossMidnight)
{
    {
        // Readings a day and a second apart: a date and a time from two of them are never one.
        RelojDePrueba reloj(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), 86401);
        // The search window's DNI lookup and its Nuevo button open the entry form, which arrives
        // with the date and time filled in. Each clock reading falls a day and a second after the
        // last one, so a date and a time from two separate readings can never match a single
        // reading.
        Bsnue* b = Mostrar<Bsnue>();
        EscribirYEnter(b->findChild<QLineEdit*>(QStringLiteral("DNI")), QStringLiteral("30111222"));
        QTest::mouseClick(b->findChild<QPushButton*>(QStringLiteral("Nuevo")), Qt::LeftButton);
        // Runs the pending deleteLater calls, so the search window is destroyed before the form is
        // inspected.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_NE(ventana(), nullptr);
        // Passes only when the date and the time shown both come from the same clock reading.
        EXPECT_TRUE(reloj.EsUnaLectura(caja("Fecha")->text(), caja("Hora")->text()))
            << caja("Fecha")->text().toStdString() << " " << caja("Hora")->text().toStdString();
        // Unloads this form so the part below opens a fresh one; the block then ends the stepping
        // clock before the fixed clock is built.
        ASSERT_TRUE(Formulario<F_Nuevo>::Descargar());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Without a step, the clock keeps returning the same moment until momento is changed by hand.
    RelojDePrueba reloj(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 50)));
    abrir();
    completar();
    // A date filled by a double-click counts as filled, not typed, so a later time reading may
    // still move it.
    QTest::mouseDClick(caja("Fecha"), Qt::LeftButton);
    EXPECT_EQ(caja("Fecha")->text(), QStringLiteral("31/12/2026"));
    reloj.momento = QDateTime(QDate(2027, 1, 1), QTime(0, 0, 30));
    // Taking the time after midnight brings the filled date along, turning 31/12/2026 into
    // 01/01/2027; the stored row shows this.
    QTest::keyClick(caja("Hora"), Qt::Key_Return);
    EXPECT_EQ(caja("Hora")->text(), QStringLiteral("00:00:30"));
    guardar();
    // If the save was refused and the form stayed, the assertion prints the last dialog text.
    ASSERT_FALSE(Formulario<F_Nuevo>::Cargado()) << ultimo().texto.toStdString();
    // The first complaint saved in an empty table is number 1.
    const RegQueja q = GetQueja(1);
    EXPECT_EQ(q.fecha_queja, QStringLiteral("01/01/2027"));
    EXPECT_EQ(q.hora_queja, QStringLiteral("00:00:30"));

    // A typed date stays.
    abrir();
    escribir("Fecha", QStringLiteral("30/12/2026"));
    // With the date typed by hand, only the time follows the clock.
    QTest::mouseDClick(caja("Hora"), Qt::LeftButton);
    EXPECT_EQ(caja("Fecha")->text(), QStringLiteral("30/12/2026"));
    EXPECT_EQ(caja("Hora")->text(), QStringLiteral("00:00:30"));
}

TEST_P(VentanaF_Nuevo, ChecksStopAtTheFirstFailureInOrderAndSaveNothing)
{
    abrir();
    caja("Fecha")->clear();
    struct Paso
    {
        std::function<void()> antes;
        const char* mensaje;
    };
    // Each step adds one field and expects the next refusal. The order is: both names (a single
    // space passes as names), DNI, a date present, time, one contact, then date validity, then
    // category, reason, type and company. "2024-03-05" fails the validity check, while "5/3/2024"
    // passes it.
    const Paso pasos[] = {
        {[] {}, "No se puede ingresar sin un nombre de reclamante"},
        {[&] { escribir("Apellido", QStringLiteral("García")); }, "No se puede ingresar sin un nombre de reclamante"},
        {[&] { escribir("Nombres", QStringLiteral(" ")); }, "No se puede ingresar el DNI del reclamante"},
        {[&] { escribir("DNI", QStringLiteral("30111222")); }, "No se puede ingresar sin la fecha del reclamo"},
        // An impossible date is refused only after the contact check.
        {[&] { escribir("Fecha", QStringLiteral("31/02/2024")); }, "No se puede ingresar sin la hora del reclamo"},
        {[&] { escribir("Hora", QStringLiteral("10:15:00")); }, "No se puede ingresar sin un contacto de reclamante"},
        {[&] { escribir("Correo", QStringLiteral("j@example.com")); }, "Fecha cargada invalida"},
        {[&] { escribir("Fecha", QStringLiteral("2024-03-05")); }, "Fecha cargada invalida"},
        {[&] { escribir("Fecha", QStringLiteral("5/3/2024")); }, "Seleccione un motivo de llamado"},
        // The reason list is empty until a category is chosen.
        {[&] { lista("Motivo_rec")->setCurrentIndex(1); }, "Seleccione una causa de llamado"},
        {[&] { elegir("Motivo_rec", 1); }, "Seleccione una causa de llamado"},
        {[&] { elegir("Causa_rec", 0); }, "Tipo de contacto invalido"},
        {[&] { elegir("Tipo_Rec", 0); }, "Empresa del reclamo no cargada"},
    };
    for (const Paso& p : pasos) {
        p.antes();
        // Clears the recorded dialogs, so the checks below see only this save's messages.
        entorno->dialogos->mostrados.clear();
        guardar();
        // Exactly one message per refused save shows that the checks stop at the first failure.
        ASSERT_EQ(mostrados().size(), 1) << p.mensaje;
        EXPECT_EQ(ultimo().texto, QString::fromUtf8(p.mensaje));
        EXPECT_EQ(ultimo().icono, Icono::Informacion);
        EXPECT_EQ(ultimo().titulo, QString());
        // A refused save leaves the form loaded with everything that was typed.
        ASSERT_TRUE(Formulario<F_Nuevo>::Cargado());
    }
    EXPECT_EQ(contar(), 0);
    EXPECT_EQ(caja("Apellido")->text(), QStringLiteral("García"));
}

// Another window's list lets events run between its rows; picking a category and saving then
// read and write as at any other time.
TEST_P(VentanaF_Nuevo, ReasonsAndTheSaveRunWhileAnotherWindowsListFills)
{
    // Stores complaint 1 beforehand, so the save here is announced as number 2.
    FilaQueja(1, QStringLiteral("01/03/2024"), QStringLiteral("García"), QStringLiteral("Juan"),
              QStringLiteral("20111222"));
    abrir();
    completar();
    // The category pick runs while the other window's list is filling, and it must still refill
    // the reasons.
    ASSERT_TRUE(DuranteOtroLlenado([this] { elegir("Motivo_rec", 2); }));
    EXPECT_EQ(Items(lista("Causa_rec")), QStringList{QStringLiteral("6 - Maltrato del chofer")});
    ASSERT_TRUE(DuranteOtroLlenado([this] {
        elegir("Causa_rec", 0);
        guardar();
    }));
    // No program termination was recorded during either of the two runs.
    EXPECT_EQ(entorno->terminaciones, 0);
    ASSERT_EQ(mostrados().size(), 1);
    EXPECT_EQ(ultimo().texto, QStringLiteral("Se ha ingresado el reclamo con Nro: 2"));
    // The reason picked during the other fill is the one stored, held in the column as the text
    // "6".
    EXPECT_EQ(LeerTexto(QStringLiteral("SELECT causa FROM Master_Quejas WHERE pid = 2")), QStringLiteral("6"));
    EXPECT_FALSE(Formulario<F_Nuevo>::Cargado());
}

TEST_P(VentanaF_Nuevo, AnyOneContactIsEnough)
{
    abrir();
    // Each pass leaves exactly one contact filled and sets an impossible date. Reaching the "Fecha
    // cargada invalida" refusal therefore proves the contact check passed, and no row is saved.
    for (const char* contacto : {"Telefono", "Celular", "Correo"}) {
        completar();
        escribir("Telefono", QString());
        escribir("Celular", QString());
        escribir("Correo", QString());
        escribir("Fecha", QStringLiteral("31/02/2024"));
        escribir(contacto, QStringLiteral("1"));
        entorno->dialogos->mostrados.clear();
        guardar();
        EXPECT_EQ(ultimo().texto, QStringLiteral("Fecha cargada invalida")) << contacto;
    }
}

TEST_P(VentanaF_Nuevo, SavesWhatWasTypedShowsTheNumberAndOpensTheCaseWindow)
{
    // With complaint 41 already stored, the new complaint is numbered 42, one above it.
    Ejecutar(QStringLiteral("INSERT INTO Master_Quejas (pid, fecha_queja, hora_queja, Apellido, Nombres, DNI) "
                            "VALUES (41, '2024-01-02', '09:00:00', 'Previa', 'Queja', '1')"));
    AtPrinc* p = principalQuieta();
    abrir();
    completar();
    escribir("Telefono", QStringLiteral("(0341) 437-2260"));
    escribir("Celular", QStringLiteral("341 155 0101"));
    escribir("Domicilio", QStringLiteral("Bv. Oroño 1234"));
    escribir("Localidad", QStringLiteral("Rosario"));
    // Index 18 is "Santa Fe", the province read back from the stored row.
    lista("Provincia")->setCurrentIndex(18);
    escribir("Numero", QStringLiteral("EXP-7781"));
    escribir("Mediador", QStringLiteral("Dra. Ruiz"));
    ventana()->findChild<QPlainTextEdit*>(QStringLiteral("Detalle"))->setPlainText(QStringLiteral("Llegó 'rota'"));

    guardar();
    ASSERT_EQ(mostrados().size(), 1);
    EXPECT_EQ(ultimo().texto, QStringLiteral("Se ha ingresado el reclamo con Nro: 42"));
    EXPECT_EQ(ultimo().icono, Icono::Informacion);
    EXPECT_EQ(ultimo().titulo, QStringLiteral("Ostrevia"));
    // A successful save unloads this form, opens the case window on the new number and turns the
    // main window back on.
    ASSERT_TRUE(Formulario<VisAtte>::Cargado());
    EXPECT_EQ(Formulario<VisAtte>::SiCargado()->NumeroCargado(), 42);
    EXPECT_FALSE(Formulario<F_Nuevo>::Cargado());
    EXPECT_TRUE(p->isEnabled());

    const RegQueja q = GetQueja(42);
    EXPECT_EQ(q.Apellido, QStringLiteral("O'Brien"));
    EXPECT_EQ(q.Nombres, QStringLiteral("Martina"));
    EXPECT_EQ(q.DNI, QStringLiteral("30111222"));
    EXPECT_EQ(q.fecha_queja, QStringLiteral("05/03/2024"));
    EXPECT_EQ(q.hora_queja, QStringLiteral("10:15:00"));
    EXPECT_EQ(q.Telefono, QStringLiteral("(0341) 437-2260"));
    EXPECT_EQ(q.Telefono2, QStringLiteral("341 155 0101"));
    EXPECT_EQ(q.Correo, QStringLiteral("martina@example.com"));
    EXPECT_EQ(q.Domicilio, QStringLiteral("Bv. Oroño 1234"));
    EXPECT_EQ(q.Localidad, QStringLiteral("Rosario"));
    EXPECT_EQ(q.Provincia, QStringLiteral("Santa Fe"));
    EXPECT_EQ(q.Pais, QStringLiteral("Argentina"));
    EXPECT_EQ(q.NrLib, QStringLiteral("EXP-7781"));
    EXPECT_EQ(q.Mediador, QStringLiteral("Dra. Ruiz"));
    EXPECT_EQ(q.tipo_queja, 2);
    EXPECT_EQ(q.motivo, 3);
    EXPECT_EQ(q.causa, 2);
    EXPECT_EQ(q.Empresa.PID, 7);
    EXPECT_EQ(q.usuario, 5);
    // The detail is stored as EscaparComillas renders the typed text, not exactly as typed.
    EXPECT_EQ(q.detalle, EscaparComillas(QStringLiteral("Llegó 'rota'")));
    EXPECT_TRUE(q.Contacto.isEmpty());
}

TEST_P(VentanaF_Nuevo, AProvinceNotChosenFromTheListIsStoredEmpty)
{
    abrir();
    completar();
    guardar(); // the initial text "Provincia"
    // The case window opening proves the save went through, yet the province was stored empty.
    ASSERT_TRUE(Formulario<VisAtte>::Cargado());
    EXPECT_TRUE(GetQueja(1).Provincia.isEmpty());

    abrir();
    completar();
    lista("Provincia")->setCurrentIndex(2);
    // Editing the text after choosing an item leaves a text that matches no item, and it is stored
    // empty too.
    lista("Provincia")->setEditText(QStringLiteral("Chaco austral"));
    guardar();
    // The test's second saved complaint is number 2.
    EXPECT_TRUE(GetQueja(2).Provincia.isEmpty());
}

TEST_P(VentanaF_Nuevo, ClosingWithoutSavingStoresNothingAndSwitchesTheMainWindowOn)
{
    AtPrinc* p = principalQuieta();
    abrir();
    completar();
    ventana()->close();
    // Running the pending deferred deletions lets a form scheduled with deleteLater go before
    // Cargado is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Formulario<F_Nuevo>::Cargado());
    EXPECT_TRUE(p->isEnabled());
    EXPECT_EQ(contar(), 0);
}

TEST_P(VentanaF_Nuevo, ASaveWhoseCommitAnotherProgramsReadHoldsIsNotAnnouncedAndTheFormKeepsWhatWasTyped)
{
    // The save's wait for a database lock is cut to 50 before reconnecting, so the held lock makes
    // the save give up. The wait is set back to 10000 once the other connection is gone.
    MotorBD::EstablecerEsperaBloqueo(50);
    Reconectar();
    AtPrinc* p = principalQuieta();
    abrir();
    completar();
    {
        // The local file: a backup or report tool reading it in a long transaction. The server:
        // another session holding the complaints table (ended by the server after a minute at
        // worst).
        QSqlDatabase otro = esPostgres()
                                ? QSqlDatabase::cloneDatabase(MotorBD::Conexion(), QStringLiteral("lector"))
                                : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lector"));
        if (!esPostgres())
            otro.setDatabaseName(MotorBD::RutaArchivoLocal());
        ASSERT_TRUE(otro.open());
        // On Postgres, the second session first takes the main connection's schema, so that LOCK
        // names the same table, and it limits its idle transaction to 60000 ms. On SQLite, an open
        // transaction that has read the table is what holds the lock.
        const QStringList bloqueo =
            esPostgres()
                ? QStringList{QStringLiteral("SET search_path TO ") +
                                  LeerTexto(QStringLiteral("SELECT current_schema()")),
                              QStringLiteral("SET idle_in_transaction_session_timeout = 60000"),
                              QStringLiteral("BEGIN"), QStringLiteral("LOCK TABLE Master_Quejas IN EXCLUSIVE MODE")}
                : QStringList{QStringLiteral("BEGIN"), QStringLiteral("SELECT COUNT(*) FROM Master_Quejas")};
        for (const QString& sql : bloqueo)
            ASSERT_TRUE(QSqlQuery(otro).exec(sql)) << sql.toStdString();
        // Replies No to the dialog that the blocked save shows.
        entorno->dialogos->Responder(Respuesta::No);
        guardar();
        // Ends the other transaction, so the second save below can succeed.
        QSqlQuery(otro).exec(QStringLiteral("COMMIT"));
        otro.close();
    }
    // The name is removed only after otro has left scope with the block; Qt warns when a
    // connection is removed while a QSqlDatabase still refers to it.
    QSqlDatabase::removeDatabase(QStringLiteral("lector"));
    MotorBD::EstablecerEsperaBloqueo(10000);

    ASSERT_EQ(mostrados().size(), 1);
    EXPECT_TRUE(ultimo().texto.contains(QStringLiteral("bloqueada por otro equipo"))) << ultimo().texto.toStdString();
    // The blocked save stored no row, kept the form and its text, opened no case window and left
    // the main window disabled.
    EXPECT_EQ(contar(), 0);
    ASSERT_TRUE(Formulario<F_Nuevo>::Cargado());
    EXPECT_EQ(caja("Apellido")->text(), QStringLiteral("O'Brien"));
    EXPECT_FALSE(Formulario<VisAtte>::Cargado());
    EXPECT_FALSE(p->isEnabled());

    guardar();
    // The retry gets number 1, since the blocked attempt stored nothing.
    EXPECT_EQ(ultimo().texto, QStringLiteral("Se ha ingresado el reclamo con Nro: 1"));
    EXPECT_EQ(GetQueja(1).Apellido, QStringLiteral("O'Brien"));
}

TEST_P(VentanaF_Nuevo, DetailHoldsAtMost3900Characters)
{
    abrir();
    auto* d = ventana()->findChild<QPlainTextEdit*>(QStringLiteral("Detalle"));
    // 3897 is 3 characters below the 3900 limit, so of "bcdef" only "bcd" fits, bringing the text
    // to exactly 3900.
    d->setPlainText(QString(3897, QLatin1Char('a')));
    d->moveCursor(QTextCursor::End);
    QTest::keyClicks(d, QStringLiteral("bcdef"));
    EXPECT_EQ(d->toPlainText(), QString(3897, QLatin1Char('a')) + QStringLiteral("bcd"));

    // A paste in the middle keeps what stood there and loses the pasted overflow.
    QTextCursor c = d->textCursor();
    c.setPosition(1);
    d->setTextCursor(c);
    // Pasting into the full text at position 1 inserts nothing; the length stays 3900 and the end
    // is unchanged.
    d->insertPlainText(QStringLiteral("XYZ"));
    EXPECT_EQ(d->toPlainText().size(), 3900);
    EXPECT_TRUE(d->toPlainText().endsWith(QStringLiteral("bcd")));
    EXPECT_FALSE(d->toPlainText().contains(QLatin1Char('X')));
}

INSTANCIAR_EN_MOTORES(VentanaF_Nuevo);
