/*
 * Shows the follow-up notes of one complaint in a grid and lets the user add a new note to it.
 * Cargar_Seg reads the notes with GetSeguimientos, fills the two header labels and rebuilds the
 * grid, and stores the number in m_numero. Agregar_Click and Imprimir_Click both act on m_numero,
 * and Agregar_Click returns at once while it is 0. A click on a note cell copies that note's full
 * text into the detail frame, and a click on the frame or on any other cell hides it again.
 */
#include "Seguimiento.h"

#include "Colores.h"
#include "Controles.h"
#include "Dialogos.h"
#include "Formularios.h"
#include "GrillaTabla.h"
#include "ImprimirSeguimientos.h"
#include "Quejas.h"
#include "Seguimientos.h"
#include "Textos.h"
#include "Usuarios.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

// Limit on the characters typed into both the new-note box and the detail box, handed to
// LimitarEscritura by textoLargo.
constexpr int kLargoNota = 3000;
// Passed to SetRowHeight for every note row that Cargar_Seg adds.
constexpr int kAltoFila = 320;

// At most `largo` characters typed or pasted. A text the window puts in stays whole: an imported
// note may be longer, and the detail frame must show it all.

QPlainTextEdit* textoLargo(QWidget* padre, const QString& nombre)
{
    auto* t = new QPlainTextEdit(padre);
    t->setObjectName(nombre);
    // The bar stays visible, so the width of the text area does not change when a note grows past
    // the visible height.
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    LimitarEscritura(t, kLargoNota);
    return t;
}

} // namespace

Seguimiento::Seguimiento()
{
    setObjectName(QStringLiteral("Seguimiento"));
    setWindowTitle(QStringLiteral("Seguimientos"));
    resize(1100, 620);

    // Index 0 of m_nrQueja shows the complaint number and index 1 shows the claimant;
    // Imprimir_Click reads the claimant back from index 1.
    const QString titulos[2] = {QStringLiteral("Nro de queja o reclamo:"), QStringLiteral("Reclamante:")};
    auto* cabecera = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        auto* l = new QLabel(titulos[i], this);
        l->setObjectName(QStringLiteral("LNrQueja%1").arg(i));
        m_nrQueja[i] = EtiquetaDeDato(this, QStringLiteral("NrQueja%1").arg(i));
        QFont f = m_nrQueja[i]->font();
        f.setBold(true);
        m_nrQueja[i]->setFont(f);
        cabecera->addWidget(l);
        cabecera->addWidget(m_nrQueja[i]);
        cabecera->addSpacing(24);
    }
    cabecera->addStretch();

    m_msf1 = new GrillaTabla(this);
    m_msf1->setObjectName(QStringLiteral("Msf1"));

    // The full text of one note, over the grid; a click on it puts it away.
    m_frmdetalle = new QGroupBox(QStringLiteral("|X| Click aqui para desaparecer el cuadro"), this);
    m_frmdetalle->setObjectName(QStringLiteral("Frmdetalle"));
    m_frmdetalle->setToolTip(QStringLiteral("Click en el control para desaparecer"));
    // A group box paints its palette's Window colour only with auto-fill on, so without this call
    // the colour set below would not show.
    m_frmdetalle->setAutoFillBackground(true);
    QPalette p = m_frmdetalle->palette();
    p.setColor(QPalette::Window, ColorBGR(0xC0FFC0));
    m_frmdetalle->setPalette(p);
    m_txtDetalle = textoLargo(m_frmdetalle, QStringLiteral("TxtDetalle"));
    auto* detalle = new QVBoxLayout(m_frmdetalle);
    detalle->addWidget(m_txtDetalle);
    // Stays hidden until Msf1_Click picks a note cell; the event filter installed next routes
    // left-button releases on the frame to Frmdetalle_Click.
    m_frmdetalle->setVisible(false);
    m_frmdetalle->installEventFilter(this);

    auto* tSeguimiento = new QGroupBox(QStringLiteral("Seguimiento"), this);
    tSeguimiento->setObjectName(QStringLiteral("TSeguimiento"));
    auto* label12 = new QLabel(QStringLiteral("Fecha"), tSeguimiento);
    label12->setObjectName(QStringLiteral("Label12"));
    m_fecha = new QLineEdit(tSeguimiento);
    m_fecha->setObjectName(QStringLiteral("Fecha"));
    // Never typed into: Form_Load fills it, and Agregar_Click fills it again before each store.
    m_fecha->setReadOnly(true);
    m_fecha->setMaximumWidth(110);
    auto* label11 = new QLabel(QStringLiteral("Seguimiento:"), tSeguimiento);
    label11->setObjectName(QStringLiteral("Label11"));
    m_seguimiento = textoLargo(tSeguimiento, QStringLiteral("Seguimiento"));
    m_agregar = new QPushButton(QStringLiteral("Agregar"), tSeguimiento);
    m_agregar->setObjectName(QStringLiteral("Agregar"));
    m_imprimir = new QPushButton(QStringLiteral("Imprimir seguimientos"), tSeguimiento);
    m_imprimir->setObjectName(QStringLiteral("Imprimir"));
    auto* nueva = new QGridLayout(tSeguimiento);
    nueva->addWidget(label12, 0, 0);
    nueva->addWidget(m_fecha, 0, 1);
    nueva->addWidget(label11, 1, 0, Qt::AlignTop);
    nueva->addWidget(m_seguimiento, 1, 1);
    auto* botones = new QVBoxLayout;
    botones->addWidget(m_agregar);
    botones->addWidget(m_imprimir);
    botones->addStretch();
    nueva->addLayout(botones, 1, 2);

    auto* principal = new QVBoxLayout(this);
    principal->addLayout(cabecera);
    // Stretch factors 3, 2 and 2 split the spare height 3/7, 2/7 and 2/7; while the detail frame
    // is hidden the layout gives its share to the other two.
    principal->addWidget(m_msf1, 3);
    principal->addWidget(m_frmdetalle, 2);
    principal->addWidget(tSeguimiento, 2);

    connect(m_agregar, &QPushButton::clicked, this, &Seguimiento::Agregar_Click);
    connect(m_imprimir, &QPushButton::clicked, this, &Seguimiento::Imprimir_Click);
    connect(m_msf1, &GrillaTabla::Click, this, &Seguimiento::Msf1_Click);
}

void Seguimiento::Form_Load()
{
    m_fecha->setText(FechaHoy());
    ApagarPrincipal();
}

bool Seguimiento::eventFilter(QObject* objeto, QEvent* evento)
{
    // Only left-button releases on the detail frame are acted on; the filter never consumes an
    // event, so the group box still receives it.
    if (objeto == m_frmdetalle && evento->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton)
        Frmdetalle_Click();
    return QWidget::eventFilter(objeto, evento);
}

void Seguimiento::Cargar_Seg(qint32 numero)
{
    const RegListaSeguimientos lista = GetSeguimientos(numero);
    m_nrQueja[1]->setText(lista.Reclamante);
    m_nrQueja[0]->setText(QString::number(numero));
    m_numero = numero;

    // Row 0 holds the column titles set below, and each note is appended after it, so notes start
    // at row 1, which Msf1_Click relies on.
    m_msf1->SetRows(1);
    m_msf1->SetCols(3);
    m_msf1->SetTextMatrix(0, 0, QStringLiteral("Seguimiento"));
    m_msf1->SetTextMatrix(0, 1, QStringLiteral("Fecha"));
    m_msf1->SetTextMatrix(0, 2, QStringLiteral("Operador"));
    m_msf1->SetColWidth(0, 10500);
    m_msf1->SetColWidth(1, 1900);
    m_msf1->SetColWidth(2, 3000);
    // Ultimo is the index of the last note and the loop includes it: Ultimo -1 adds no rows,
    // Ultimo 2 adds three.
    for (int i = 0; i <= lista.Ultimo; ++i) {
        const RegSeguimiento& s = lista.Items[i];
        m_msf1->AddItem(QString());
        m_msf1->SetRow(m_msf1->Rows() - 1);
        m_msf1->SetCol(0);
        // Agregar_Click stores details through EscaparComillas; RestaurarComillas is applied here
        // before the text reaches the grid.
        m_msf1->SetText(RestaurarComillas(s.Detalle));
        m_msf1->SetRowHeight(m_msf1->Row(), kAltoFila);
        m_msf1->SetCellAlignment(0);
        m_msf1->SetTextMatrix(m_msf1->Row(), 1, s.Fecha);
        // The stored user id is turned into a name for the operator column.
        m_msf1->SetTextMatrix(m_msf1->Row(), 2, GetNombreUsuario(s.Usuario));
    }
}

void Seguimiento::Agregar_Click()
{
    if (m_numero == 0)
        return;
    // Dated when it is added: the window may have been opened the day before.
    m_fecha->setText(FechaHoy());
    if (!EsFechaValida(m_fecha->text())) {
        MsgBox(QStringLiteral("Fecha Invalida"), Botones::Aceptar, Icono::Informacion);
        return;
    }
    // Fewer than four characters counts as no note: "ok" (2) is refused, while "Nota" (4) is
    // accepted.
    if (m_seguimiento->toPlainText().size() < 4) {
        MsgBox(QStringLiteral("Ingrese un motivo de seguimiento"), Botones::Aceptar, Icono::Informacion);
        return;
    }
    // The note stays in the box until it is stored, so a failed insert loses nothing.
    const Escritura escrito =
        AgregarSeguimiento(m_numero, m_fecha->text(), EscaparComillas(m_seguimiento->toPlainText()), UsuarioActual.Pid);
    // A refused write is reported as a missing complaint; any other result that is not Guardada
    // gets the retry message.
    if (escrito == Escritura::Rechazada) {
        AvisarQuejaInexistente();
        return;
    }
    if (escrito != Escritura::Guardada) {
        MsgBox(QStringLiteral("No se pudo guardar el seguimiento. Intente nuevamente"), Botones::Aceptar,
               Icono::Informacion);
        return;
    }
    // The box is emptied only after a successful store, and the grid is rebuilt so the new row
    // shows its stored date and operator.
    m_seguimiento->clear();
    Cargar_Seg(m_numero);
}

void Seguimiento::Imprimir_Click()
{
    // The grid itself is passed, so the printout gets the rows as they are currently shown.
    ImprimirSeguimientos(m_numero, m_nrQueja[1]->text(), *m_msf1);
}

void Seguimiento::Msf1_Click()
{
    // Only a note cell shows the frame: the header row, or a date or operator cell, hides the
    // frame and empties it.
    if (m_msf1->Row() >= 1 && m_msf1->Col() == 0) {
        m_txtDetalle->setPlainText(m_msf1->Text());
        m_frmdetalle->setVisible(true);
    } else {
        m_frmdetalle->setVisible(false);
        m_txtDetalle->clear();
    }
}

void Seguimiento::Frmdetalle_Click()
{
    // The text is left in place; the next note click overwrites it.
    m_frmdetalle->setVisible(false);
}
