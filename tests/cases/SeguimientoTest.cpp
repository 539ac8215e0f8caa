/*
 * Drives the follow-up window, Seguimiento, through a fixture that seeds complaints 42 and 43 and
 * reads Seguimiento_quejas back to check what was stored. Each test opens the window the way the
 * case window does, show then Cargar_Seg, and works it by object name: the note box, the Agregar
 * button, the Msf1 grid and the Frmdetalle group. Stored notes carry |~| where the window shows an
 * apostrophe, so stored text is compared raw and grid text decoded. The tests cover listing order
 * and authors, the four-character minimum, the note length limit, dating, a refused insert and the
 * main window being off while the window is open.
 */
#include "Seguimiento.h"

#include "AtPrinc.h"
#include "Conexion.h"
#include "ConsultasDePrueba.h"
#include "Formularios.h"
#include "GrillaTabla.h"
#include "RelojDePrueba.h"
#include "VentanaDePrueba.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {
// Today in the day/month/year form the window shows, taken once when the file's statics
// initialise; the Fecha box and the dates of notes added in these tests are compared against it.
const QString kHoy = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// The follow-up window over complaint 42 (two notes, one by a user that no longer exists)
// and complaint 43 (none).
class SeguimientoVentana : public VentanaDePrueba
{
protected:
    // Logs in with entrar(1) and seeds user 5, complaints 42 and 43 and the two notes on 42; the
    // second note's text holds the |~| markers the grid shows as apostrophes.
    void Preparar() override
    {
        entrar(1);
        Ejecutar({
            "INSERT INTO Usuarios_Quejas (Pid, usuario, nombres, Apellido, nivel, pass) VALUES "
            "(5, 'aperez', 'Ana María', 'Pérez', 1, '')",
            "INSERT INTO Master_Quejas (pid, Apellido, Nombres) VALUES (42, 'Gómez', 'Lucía'), "
            "(43, 'Ferreyra', 'Hugo')",
            "INSERT INTO Seguimiento_quejas (Pid, Queja, Detalle, Usuario, Fecha) VALUES "
            "(1, 42, 'Se llamó al pasajero', 5, '2025-03-15'), "
            "(2, 42, 'Respondió que |~|ya no viaja|~|', 9, '2025-03-18')",
        });
    }

    // Returns one string per stored note of complaint queja, ordered by Pid, as
    // Pid|Detalle|Usuario|Fecha, with the detail as stored (markers kept) and the date as Rs.Fecha
    // formats it; a first note "abcd" on complaint 43 added today reads 1|abcd|5| followed by
    // kHoy. An empty list means no row.
    QStringList notas(qint32 queja)
    {
        EjecutarQuery(QStringLiteral("SELECT Pid, Detalle, Usuario, Fecha FROM Seguimiento_quejas WHERE Queja = %1 "
                                     "ORDER BY Pid")
                          .arg(queja));
        Rs.Requery();
        QStringList r;
        for (; !Rs.Eof(); Rs.MoveNext())
            r << Rs.Texto(0) + QLatin1Char('|') + Rs.Texto(1) + QLatin1Char('|') + Rs.Texto(2) + QLatin1Char('|') +
                     Rs.Fecha(3);
        CerrarRs();
        return r;
    }

    // As the case window does: show, then load the complaint.
    Seguimiento* abrir(qint32 n = 42)
    {
        Seguimiento* w = Formulario<Seguimiento>::Obtener();
        w->show();
        w->Cargar_Seg(n);
        return w;
    }
    // Looks the control up by object name under the loaded Seguimiento window, so the window must
    // be loaded first; EXPECT_NE records a failure naming the control but lets the test go on, and
    // the caller then receives null.
    template <typename T> T* control(const char* nombre)
    {
        T* c = Formulario<Seguimiento>::SiCargado()->findChild<T*>(QString::fromLatin1(nombre));
        EXPECT_NE(c, nullptr) << nombre;
        return c;
    }
    GrillaTabla* grilla() { return control<GrillaTabla>("Msf1"); }
    QPlainTextEdit* nota() { return control<QPlainTextEdit>("Seguimiento"); }
    void agregar(const QString& texto)
    {
        nota()->setPlainText(texto);
        QTest::mouseClick(control<QPushButton>("Agregar"), Qt::LeftButton);
    }
    // Reads every column of grid row r as text; row 0 is the header, so notes start at row 1.
    QStringList fila(int r)
    {
        QStringList c;
        for (int i = 0; i < grilla()->Cols(); ++i)
            c << grilla()->TextMatrix(r, i);
        return c;
    }
    void clicCelda(int r, int c) { ClicCelda(grilla(), r, c); }
    bool detalleVisible() { return !control<QGroupBox>("Frmdetalle")->isHidden(); }
};

TEST_P(SeguimientoVentana, ListsTheNotesNewestFirstWithTheirAuthors)
{
    Seguimiento* w = abrir();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Seguimientos"));
    EXPECT_EQ(control<QLabel>("NrQueja0")->text(), QStringLiteral("42"));
    EXPECT_EQ(control<QLabel>("NrQueja1")->text(), QStringLiteral("Gómez, Lucía"));
    GrillaTabla* g = grilla();
    // Three rows: the header plus both notes, the newest (Pid 2, 18/03) ahead of Pid 1.
    ASSERT_EQ(g->Rows(), 3);
    EXPECT_EQ(fila(0),
              (QStringList{QStringLiteral("Seguimiento"), QStringLiteral("Fecha"), QStringLiteral("Operador")}));
    // An author with no user row is shown as "Usuario Inexistente:" and the number, and the stored
    // |~| markers come back as apostrophes.
    EXPECT_EQ(fila(1), (QStringList{QStringLiteral("Respondió que 'ya no viaja'"), QStringLiteral("18/03/2025"),
                                    QStringLiteral("Usuario Inexistente: 9")}));
    // A known author is shown as surname, comma, given names.
    EXPECT_EQ(fila(2), (QStringList{QStringLiteral("Se llamó al pasajero"), QStringLiteral("15/03/2025"),
                                    QStringLiteral("Pérez, Ana María")}));
    // Twips become whole pixels (15 twips each).
    EXPECT_NEAR(g->ColWidth(0), 10500, 14);
    // The tolerance of 14 twips stays under one 15-twip pixel: 1900 twips is 126.7 pixels, and
    // drawn as 127 it reads back as 1905, 5 off.
    EXPECT_NEAR(g->ColWidth(1), 1900, 14);
    EXPECT_NEAR(g->ColWidth(2), 3000, 14);
    EXPECT_NEAR(g->RowHeight(1), 320, 14);
    EXPECT_EQ(control<QLineEdit>("Fecha")->text(), kHoy);
    // The date box shows the day a note will get and cannot be typed into.
    EXPECT_TRUE(control<QLineEdit>("Fecha")->isReadOnly());
}

TEST_P(SeguimientoVentana, ComplaintWithoutNotesShowsOnlyTheHeader)
{
    // Loading 43 over the already loaded 42 checks that the grid and both labels are replaced, not
    // appended to.
    abrir(42);
    abrir(43);
    EXPECT_EQ(grilla()->Rows(), 1);
    EXPECT_EQ(grilla()->TextMatrix(0, 2), QStringLiteral("Operador"));
    EXPECT_EQ(control<QLabel>("NrQueja0")->text(), QStringLiteral("43"));
    EXPECT_EQ(control<QLabel>("NrQueja1")->text(), QStringLiteral("Ferreyra, Hugo"));
}

TEST_P(SeguimientoVentana, NoteNeedsFourCharactersAndIsAddedFirstWithToday)
{
    abrir(43);
    agregar(QStringLiteral("abc"));
    // Three characters are refused with an information box without title, nothing is stored and
    // the typed text stays for correction.
    EXPECT_EQ(ultimo().texto, QStringLiteral("Ingrese un motivo de seguimiento"));
    EXPECT_EQ(ultimo().icono, Icono::Informacion);
    EXPECT_EQ(ultimo().titulo, QString());
    EXPECT_TRUE(notas(43).isEmpty());
    EXPECT_EQ(nota()->toPlainText(), QStringLiteral("abc"));

    // Four characters is the shortest note accepted.
    agregar(QStringLiteral("abcd"));
    agregar(QStringLiteral("Le dijeron 'mañana' en la terminal"));
    // Typed apostrophes are stored as |~| markers, each note under user 5 with today's date.
    EXPECT_EQ(notas(43), (QStringList{QStringLiteral("1|abcd|5|") + kHoy,
                                      QStringLiteral("2|Le dijeron |~|mañana|~| en la terminal|5|") + kHoy}));
    // A stored note clears the box, and the grid puts the later note in row 1.
    EXPECT_EQ(nota()->toPlainText(), QString());
    ASSERT_EQ(grilla()->Rows(), 3);
    EXPECT_EQ(fila(1), (QStringList{QStringLiteral("Le dijeron 'mañana' en la terminal"), kHoy,
                                    QStringLiteral("Pérez, Ana María")}));
    EXPECT_EQ(fila(2)[0], QStringLiteral("abcd"));
    // Numbered per complaint: complaint 42's notes are untouched.
    EXPECT_EQ(notas(42).size(), 2);
}

// A note is dated the day it is added, not the day the window opened.
TEST_P(SeguimientoVentana, ANoteAddedAfterMidnightIsDatedTheNewDay)
{
    // The test clock starts a minute before the year ends, so the window opens on 31/12/2026 and
    // the note is added after the clock moves past midnight.
    RelojDePrueba reloj(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 0)));
    abrir(43);
    EXPECT_EQ(control<QLineEdit>("Fecha")->text(), QStringLiteral("31/12/2026"));
    reloj.momento = QDateTime(QDate(2027, 1, 1), QTime(0, 0, 5));
    agregar(QStringLiteral("Llamó pasada la medianoche"));
    EXPECT_EQ(notas(43), (QStringList{QStringLiteral("1|Llamó pasada la medianoche|5|01/01/2027")}));
    EXPECT_EQ(fila(1)[1], QStringLiteral("01/01/2027"));
    // The date box moves to the new day as well, not only the stored note.
    EXPECT_EQ(control<QLineEdit>("Fecha")->text(), QStringLiteral("01/01/2027"));
}

TEST_P(SeguimientoVentana, AddingBeforeAnyComplaintIsLoadedDoesNothing)
{
    // Shown without Cargar_Seg, so no complaint is loaded.
    Seguimiento* w = Formulario<Seguimiento>::Obtener();
    w->show();
    agregar(QStringLiteral("Nota sin reclamo"));
    // Not even the four-character message appears, and no note is stored under complaint 0.
    EXPECT_TRUE(entorno->dialogos->mostrados.isEmpty());
    EXPECT_TRUE(notas(0).isEmpty());
}

TEST_P(SeguimientoVentana, FailingInsertKeepsTheTypedNoteAndTellsTheUser)
{
    abrir(43);
    // Reads still work but the insert cannot: a view over the table refuses inserts on both engines.
    Ejecutar(QStringLiteral("ALTER TABLE Seguimiento_quejas RENAME TO Seguimiento_guardado"));
    // SELECT DISTINCT makes the view refuse inserts, while reads of Seguimiento_quejas still reach
    // the renamed table.
    Ejecutar(QStringLiteral("CREATE VIEW Seguimiento_quejas AS SELECT DISTINCT * FROM Seguimiento_guardado"));
    agregar(QStringLiteral("Llamar de nuevo el lunes"));
    EXPECT_EQ(ultimo().texto, QStringLiteral("No se pudo guardar el seguimiento. Intente nuevamente"));
    EXPECT_EQ(ultimo().icono, Icono::Informacion);
    // The typed note stays in the box, the grid keeps only its header, and terminaciones, counted
    // by the test environment, stays 0.
    EXPECT_EQ(nota()->toPlainText(), QStringLiteral("Llamar de nuevo el lunes"));
    EXPECT_EQ(grilla()->Rows(), 1);
    EXPECT_EQ(entorno->terminaciones, 0);

    // Puts the table back and clicks Agregar again without retyping: the kept note is stored and
    // the box cleared.
    Ejecutar(QStringLiteral("DROP VIEW Seguimiento_quejas"));
    Ejecutar(QStringLiteral("ALTER TABLE Seguimiento_guardado RENAME TO Seguimiento_quejas"));
    QTest::mouseClick(control<QPushButton>("Agregar"), Qt::LeftButton);
    EXPECT_EQ(notas(43).size(), 1);
    EXPECT_EQ(nota()->toPlainText(), QString());
}

TEST_P(SeguimientoVentana, ClickOnANoteShowsItsFullTextAndOtherClicksHideIt)
{
    abrir();
    // Row 1, column 0 is the newest note; its full decoded text goes to TxtDetalle.
    clicCelda(1, 0);
    EXPECT_TRUE(detalleVisible());
    EXPECT_EQ(control<QPlainTextEdit>("TxtDetalle")->toPlainText(), QStringLiteral("Respondió que 'ya no viaja'"));

    // A click on another column of the same row hides the group and empties its text.
    clicCelda(1, 1);
    EXPECT_FALSE(detalleVisible());
    EXPECT_EQ(control<QPlainTextEdit>("TxtDetalle")->toPlainText(), QString());

    clicCelda(2, 0);
    EXPECT_TRUE(detalleVisible());
    // A click on the header row hides the detail as well.
    clicCelda(0, 0);
    EXPECT_FALSE(detalleVisible());

    clicCelda(2, 0);
    // A click inside the detail group itself closes it.
    QTest::mouseClick(control<QGroupBox>("Frmdetalle"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(detalleVisible());
}

TEST_P(SeguimientoVentana, NoteBoxLimitsTypingAndTheDetailShowsALongerImportedNoteWhole)
{
    // Imported notes keep their whole text, longer than a typed one can be.
    const QString larga = QString(3500, QLatin1Char('n'));
    // Pid 3 on complaint 42, 3500 characters, written straight to the table since the box cannot
    // take that many.
    Ejecutar(QStringLiteral("INSERT INTO Seguimiento_quejas (Pid, Queja, Detalle, Usuario, Fecha) VALUES "
                            "(3, 42, '%1', 5, '2025-03-19')")
                 .arg(larga));
    abrir();
    clicCelda(1, 0);
    EXPECT_EQ(control<QPlainTextEdit>("TxtDetalle")->toPlainText(), larga);

    // The box keeps the first 3000 characters of the paste and refuses further keys.
    nota()->insertPlainText(QString(3100, QLatin1Char('s'))); // a paste
    EXPECT_EQ(nota()->toPlainText(), QString(3000, QLatin1Char('s')));
    QTest::keyClicks(nota(), QStringLiteral("t"));
    EXPECT_EQ(nota()->toPlainText().size(), 3000);
}

// A character written as two UTF-16 units that does not fit whole is left out with what follows
// it, never stored cut in half.
TEST_P(SeguimientoVentana, TheNotesLimitKeepsWholeCharacters)
{
    abrir();
    // Takes two UTF-16 units, so 2999 units plus it would need 3001 of the 3000 allowed.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString aes(2999, QLatin1Char('a'));
    nota()->insertPlainText(aes + emoji + QStringLiteral("zz")); // a paste
    // The character and the zz after it are left out, leaving the box one unit short of the limit.
    EXPECT_EQ(nota()->toPlainText(), aes);
    QTest::keyClicks(nota(), QStringLiteral("b"));
    // That one free unit still takes a single-unit character.
    EXPECT_EQ(nota()->toPlainText(), aes + QStringLiteral("b"));
    // Pasted in the middle: what fits whole goes in.
    nota()->setPlainText(QString(2998, QLatin1Char('a')));
    nota()->moveCursor(QTextCursor::Start);
    nota()->insertPlainText(QStringLiteral("z") + emoji + QStringLiteral("y"));
    // z fits at the start as unit 2999; the character would need two more, so it and the y after
    // it are dropped.
    EXPECT_EQ(nota()->toPlainText(), QStringLiteral("z") + QString(2998, QLatin1Char('a')));

    nota()->setPlainText(QString());
    nota()->insertPlainText(aes + emoji + QStringLiteral("zz"));
    // Agregar stores the cut text as Pid 3, after complaint 42's two seeded notes.
    QTest::mouseClick(control<QPushButton>("Agregar"), Qt::LeftButton);
    EXPECT_EQ(LeerTexto(QStringLiteral("SELECT Detalle FROM Seguimiento_quejas WHERE Queja = 42 AND Pid = 3")), aes);
}

TEST_P(SeguimientoVentana, MainWindowIsOffWhileTheWindowIsOpen)
{
    // The main window must start enabled for the check after opening to mean anything.
    AtPrinc* p = principal();
    ASSERT_TRUE(p->isEnabled());
    abrir();
    EXPECT_FALSE(p->isEnabled());
    // Descargar returning true means the window closed, and only then is the main window enabled
    // again.
    ASSERT_TRUE(Formulario<Seguimiento>::Descargar());
    EXPECT_TRUE(p->isEnabled());
}

// Instantiates every TEST_P of the fixture once per engine the macro gives, so each test runs on
// each database.
INSTANCIAR_EN_MOTORES(SeguimientoVentana);
