/*
 * Maintenance window for complaint reasons: a four-column grid (key, name, annulled flag,
 * category) filled from GetCausas and GetCategoriaCausa, a rename, a toggle of the annulled state,
 * and a box that adds a reason on Enter. llenar rebuilds the grid under the progress window and
 * lets events run between rows. m_llenando keeps the buttons and the box from acting during the
 * fill, and a QPointer with Descargada stops the fill when the window goes. Each edit is stored
 * first and shown in the grid only when the store call succeeds.
 */
#include "AbmMotivo.h"

#include "Administracion.h"
#include "Aplicacion.h"
#include "Catalogos.h"
#include "Controles.h"
#include "Dialogos.h"
#include "Formularios.h"
#include "GrillaTabla.h"
#include "Medidas.h"
#include "PCarga.h"
#include "Relaciones.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr long kColorAnulada = 0xC0C0FF;
constexpr long kColorHabilitada = 0xC0FFC0;
constexpr int kColumnas = 4;
// Titles and widths are indexed by column, in step with kColumnas.
const char* const kTitulos[kColumnas] = {"Pid", "Detalle", "Anulado", "Asignacion"};
constexpr int kAnchos[kColumnas] = {1000, 3500, 1000, 3500};

} // namespace

AbmMotivo::AbmMotivo()
{
    setObjectName(QStringLiteral("AbmMotivo"));
    setWindowTitle(QStringLiteral("ABM Motivo de reclamo"));
    resize(680, 500);

    m_grilla = new GrillaTabla(this);
    m_grilla->setObjectName(QStringLiteral("ListaMotivos"));
    m_btnRen = Boton(this, QStringLiteral("BtnRen"), QStringLiteral("Renombrar causa"));
    m_inhabilitar = Boton(this, QStringLiteral("Inhabilitar"), QStringLiteral("Inhabilitar seleccionada"));
    m_relCatMovIr = Boton(this, QStringLiteral("RelCatMov_ir"), QStringLiteral("Ir a Relacion Categoría-Motivos"));

    auto* marco = new QGroupBox(QStringLiteral("Nueva Causa"), this);
    marco->setObjectName(QStringLiteral("Frame1"));
    m_txtAgCat = Caja(marco, QStringLiteral("TxtAgCat"), QStringLiteral("Luego de creada presione enter"));
    auto* capaMarco = new QHBoxLayout(marco);
    capaMarco->addWidget(Etiqueta(marco, QStringLiteral("Label2"), QStringLiteral("Descripcion")));
    capaMarco->addWidget(m_txtAgCat, 1);

    auto* botones = new QHBoxLayout();
    botones->addWidget(m_btnRen);
    botones->addWidget(m_inhabilitar);
    botones->addStretch();
    botones->addWidget(m_relCatMovIr);

    auto* capa = new QVBoxLayout(this);
    capa->addWidget(Etiqueta(this, QStringLiteral("Label1"), QStringLiteral("Causas creadas")));
    capa->addWidget(m_grilla, 1);
    capa->addLayout(botones);
    capa->addWidget(marco);

    m_txtAgCat->installEventFilter(this);
    connect(m_btnRen, &QPushButton::clicked, this, &AbmMotivo::BtnRen_Click);
    connect(m_inhabilitar, &QPushButton::clicked, this, &AbmMotivo::Inhabilitar_Click);
    connect(m_relCatMovIr, &QPushButton::clicked, this, &AbmMotivo::RelCatMov_ir_Click);
}

void AbmMotivo::Form_Load()
{
    llenar();
}

bool AbmMotivo::llenar()
{
    m_llenando = true;
    QPointer<AbmMotivo> yo(this);
    // The check is made after each call that can let events run, before the window is touched
    // again.
    auto sigue = [&yo] { return yo && !yo->Descargada(); };
    // Unloaded meanwhile (a close, a logout): the progress window must still give the main window back.
    auto abandonar = [] {
        Formulario<PCarga>::Descargar();
        return false;
    };

    PCarga* carga = Formulario<PCarga>::Obtener();
    carga->descripcion(QStringLiteral("Cargando Causas de quejas"));
    carga->descripcionb(QStringLiteral("Cargando Causas"));
    carga->show();
    Aplicacion::HacerEventos();
    if (!sigue())
        return abandonar();
    // The list is read before the grid is reset, so a window closed during the read keeps its old
    // rows.
    const RegListaCatalogo causas = GetCausas();
    if (!sigue())
        return abandonar();

    // A highlight left from before the reload would mark a cell that is no longer current.
    m_grilla->clearSelection();
    // The grid is cut back to the header row. Row 0 stays the header, which every button checks
    // against.
    m_grilla->SetRows(1);
    m_grilla->SetCols(kColumnas);
    m_grilla->SetRow(0);
    m_grilla->SetCol(0);
    for (int c = 0; c < kColumnas; ++c) {
        m_grilla->SetTextMatrix(0, c, QString::fromLatin1(kTitulos[c]));
        m_grilla->SetColWidth(c, kAnchos[c]);
    }
    m_grilla->SetVisible(false);
    // Events may have closed the progress window. Only a loaded one is updated, so none is created
    // again here.
    if (PCarga* p = Formulario<PCarga>::SiCargado())
        p->descripcionb(QStringLiteral("Cargando Asignaciones"));

    for (const RegCatalogo& causa : causas.Items) {
        // Each reason costs one more read: N reasons make N + 1 reads.
        const RegAsignacion asignacion = GetCategoriaCausa(causa.PID);
        if (!sigue())
            return abandonar();
        m_grilla->AddItem(QString::number(causa.PID));
        // The new row becomes current, because pintarFila colors the current row.
        m_grilla->SetRow(m_grilla->Rows() - 1);
        m_grilla->SetTextMatrix(m_grilla->Row(), 1, causa.Detalle);
        m_grilla->SetTextMatrix(m_grilla->Row(), 2, causa.Anulada != 0 ? QStringLiteral("Si") : QStringLiteral("No"));
        pintarFila(causa.Anulada != 0);
        m_grilla->SetTextMatrix(m_grilla->Row(), 3, asignacion.Detalle);
        Aplicacion::HacerEventos();
        if (!sigue())
            return abandonar();
    }
    m_grilla->SetVisible(true);
    Formulario<PCarga>::Descargar();
    m_llenando = false;
    return true;
}

void AbmMotivo::pintarFila(bool anulada)
{
    // SetCellBackColor acts on the current cell, so each column is made current in turn. The
    // user's column is then restored.
    const int col = m_grilla->Col();
    for (int c = 0; c < kColumnas; ++c) {
        m_grilla->SetCol(c);
        m_grilla->SetCellBackColor(anulada ? kColorAnulada : kColorHabilitada);
    }
    m_grilla->SetCol(col);
}

void AbmMotivo::BtnRen_Click()
{
    if (m_llenando)
        return;
    const int fila = m_grilla->Row();
    // Row 0 is the header, not a reason.
    if (fila < 1) {
        MsgBox(QStringLiteral("Seleccione un motivo para renombrarlo"), Botones::Aceptar, Icono::Informacion,
               QStringLiteral("Ostrevia"));
        return;
    }
    // The key is read from the text of column 0.
    const qint16 pid = ClaveDeItem(m_grilla->TextMatrix(fila, 0));
    QPointer<AbmMotivo> yo(this);
    const QString nombre = Dlg().InputBox(QStringLiteral("Ingrese un nuevo nombre para el motivo"),
                                          QStringLiteral("Cambiar nombre al motivo"), m_grilla->TextMatrix(fila, 1));
    // The box let events run: the window may be gone, or filling again.
    if (nombre.isEmpty() || !yo || Descargada() || m_llenando)
        return;
    // The list shows a new name only once it is stored.
    if (ModificarCausa(pid, 1, nombre) && yo && !Descargada())
        m_grilla->SetTextMatrix(fila, 1, nombre);
}

void AbmMotivo::Inhabilitar_Click()
{
    if (m_llenando)
        return;
    QPointer<AbmMotivo> yo(this);
    if (MsgBox(QStringLiteral("Desea habilitar/inhabilitar la causa?"), Botones::SiNo, Icono::Ninguno,
               QStringLiteral("Habilitar/Inhabilitar motivo")) != Respuesta::Si)
        return;
    // The header is no reason: toggling it would write a state for whatever reason has key 0.
    if (!yo || Descargada() || m_llenando || m_grilla->Rows() < 2 || m_grilla->Row() < 1)
        return;
    const int fila = m_grilla->Row();
    const qint16 pid = ClaveDeItem(m_grilla->TextMatrix(fila, 0));
    // "No" becomes "Si", and any other text becomes "No".
    const QString estado =
        m_grilla->TextMatrix(fila, 2) == QLatin1String("No") ? QStringLiteral("Si") : QStringLiteral("No");
    if (!ModificarCausa(pid, 2, estado) || !yo || Descargada())
        return;
    pintarFila(estado == QLatin1String("Si"));
    m_grilla->SetTextMatrix(fila, 2, estado);
}

bool AbmMotivo::eventFilter(QObject* objeto, QEvent* evento)
{
    // Enter is consumed, so the box never receives it.
    if (objeto == m_txtAgCat && EsEnter(evento)) {
        TxtAgCat_KeyPress(kEnter);
        return true;
    }
    return Ventana::eventFilter(objeto, evento);
}

void AbmMotivo::TxtAgCat_KeyPress(int tecla)
{
    if (tecla != kEnter)
        return;
    if (m_txtAgCat->text().isEmpty()) {
        MsgBox(QStringLiteral("Ingrese un nombre"), Botones::Aceptar, Icono::Informacion,
               QStringLiteral("Agregar causa"));
        return;
    }
    // Pressed again once the fill is over.
    if (m_llenando)
        return;
    // Not stored, the typed name stays for another try.
    if (!AgregarCausa(m_txtAgCat->text()))
        return;
    // Emptied before the fill, which lets events run: what is typed meanwhile is the next name.
    m_txtAgCat->clear();
    // The whole grid is reloaded, so the new reason shows with its key and category.
    llenar();
}

void AbmMotivo::RelCatMov_ir_Click()
{
    MostrarVentana<Relaciones>();
}
