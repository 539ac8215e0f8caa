#include "Ventana.h"

#include "Principal.h"

#include <QCloseEvent>
#include <QHash>
#include <QMoveEvent>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

namespace {
// How long after a show a placement by the window manager is still checked.
constexpr int kEsperaUbicacion = 1000;

// The windows (and the work that is no window) keeping the main window off, and how long each
// keeps it.
QHash<const void*, Ventana::Apagado>& apagadores()
{
    static QHash<const void*, Ventana::Apagado> h;
    return h;
}

void apagar(const void* quien, Ventana::Apagado apagado)
{
    apagadores().insert(quien, apagado);
    VentanaPrincipal::Habilitar(false);
}

void devolver(const void* quien)
{
    auto& h = apagadores();
    const auto propio = h.constFind(quien);
    if (propio == h.cend())
        return;
    const Ventana::Apagado apagado = *propio;
    h.erase(propio);
    if (apagado == Ventana::Apagado::Carga)
        h.removeIf([](const auto& par) { return par.value() == Ventana::Apagado::HastaUnaCarga; });
    // An entry form or the follow-ups still open keep it off, whatever closed meanwhile.
    if (h.isEmpty())
        VentanaPrincipal::Habilitar(true);
}
} // namespace

RetencionPrincipal::RetencionPrincipal()
{
    apagar(this, Ventana::Apagado::HastaDescargar);
}

RetencionPrincipal::~RetencionPrincipal()
{
    devolver(this);
}

Ventana::Ventana(QWidget* padre) : QWidget(padre) {}

void TraerAlFrente(QWidget* ventana)
{
    ventana->show();
    // show() leaves a minimised window where it is; a maximised one stays maximised.
    if (ventana->isMinimized())
        ventana->setWindowState(ventana->windowState() & ~Qt::WindowMinimized);
    ventana->raise();
    ventana->activateWindow();
}

Ventana::~Ventana()
{
    // A window destroyed without being closed still gives the main window back.
    devolverPrincipal();
}

void Ventana::Cargar()
{
    if (m_cargada)
        return;
    m_cargada = true;
    Form_Load();
}

void Ventana::ApagarPrincipal(Apagado apagado)
{
    // A load that yielded may find its window already closed: the main window stays on.
    if (m_descargada)
        return;
    apagar(this, apagado);
}

void Ventana::devolverPrincipal()
{
    devolver(this);
}

void Ventana::closeEvent(QCloseEvent* evento)
{
    if (m_descargada) {
        evento->accept();
        return;
    }
    if (!Form_QueryUnload()) {
        evento->ignore();
        return;
    }
    evento->accept();
    m_descargada = true;
    Form_Unload();
    devolverPrincipal();
}

void Ventana::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    if (evento->spontaneous() || !isWindow())
        return;
    // The window manager places a new window only once it is mapped, and may put part of it off
    // the screen: its placements during a short while after the show are checked too.
    dentroDeLaPantalla();
    m_ubicando = true;
    QTimer::singleShot(kEsperaUbicacion, this, [this] {
        m_ubicando = false;
        dentroDeLaPantalla();
    });
}

void Ventana::moveEvent(QMoveEvent* evento)
{
    QWidget::moveEvent(evento);
    if (m_ubicando && evento->spontaneous())
        dentroDeLaPantalla();
}

void Ventana::dentroDeLaPantalla()
{
    if (!isWindow() || !isVisible() ||
        (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QScreen* pantalla = screen();
    if (!pantalla)
        return;
    const QRect zona = pantalla->availableGeometry();
    // The frame is known once the window manager has decorated the window.
    const QRect marco = frameGeometry();
    const QSize bordes = marco.size() - size();
    const QSize cabe = zona.size() - bordes;
    if (width() > cabe.width() || height() > cabe.height())
        resize(qMax(minimumWidth(), qMin(width(), cabe.width())), qMax(minimumHeight(), qMin(height(), cabe.height())));
    const QSize total = size() + bordes;
    // A window still larger than the area keeps its top left corner, with the title bar, inside.
    const int x = qMax(zona.left(), qMin(marco.left(), zona.right() + 1 - total.width()));
    const int y = qMax(zona.top(), qMin(marco.top(), zona.bottom() + 1 - total.height()));
    if (x != marco.left() || y != marco.top())
        move(x, y);
}
