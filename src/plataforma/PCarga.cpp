/*
 * Builds the fixed-size "Cargando" progress window: a heading plus three labels that callers fill
 * through Valor, descripcion and descripcionb. Its load switches the main window off as a Carga
 * hold. A counter shared by every RetencionDeCarga makes the window ignore the window manager's
 * close while any hold lives.
 */
#include "PCarga.h"

#include <QCloseEvent>
#include <QFrame>

namespace {
// Live RetencionDeCarga objects. Nested holds each count, so Activa stays true until the last one
// is destroyed.
int g_retenciones = 0;
}

PCarga::PCarga()
{
    setObjectName(QStringLiteral("PCarga"));
    setWindowTitle(QStringLiteral("Cargando"));
    setFixedSize(360, 110);
    const QFont narrow(QStringLiteral("Arial Narrow"), 10);

    auto* shape1 = new QFrame(this);
    shape1->setObjectName(QStringLiteral("Shape1"));
    shape1->setFrameShape(QFrame::HLine);
    shape1->setGeometry(8, 34, width() - 16, 4);

    auto* label1 = new QLabel(QStringLiteral("Cargando . . ."), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setFont(narrow);
    label1->setGeometry(8, 8, 170, 24);

    m_label2 = new QLabel(this);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label2->setFont(narrow);
    m_label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_label2->setGeometry(182, 8, width() - 190, 24);

    m_label3 = new QLabel(this);
    m_label3->setObjectName(QStringLiteral("Label3"));
    m_label3->setFont(narrow);
    m_label3->setGeometry(8, 44, width() - 16, 24);

    m_label4 = new QLabel(this);
    m_label4->setObjectName(QStringLiteral("Label4"));
    m_label4->setFont(narrow);
    m_label4->setGeometry(8, 72, width() - 16, 24);
}

void PCarga::Valor(const QString& texto)
{
    m_label2->setText(texto);
}

void PCarga::descripcion(const QString& texto)
{
    m_label3->setText(texto);
}

void PCarga::descripcionb(const QString& texto)
{
    m_label4->setText(texto);
}

void PCarga::Form_Load()
{
    // Carga rather than HastaDescargar: when this window unloads, Ventana also ends every
    // HastaUnaCarga hold.
    ApagarPrincipal(Apagado::Carga);
}

void PCarga::closeEvent(QCloseEvent* evento)
{
    // The import goes on whatever the user does: closed, the window would only come back at the
    // import's next progress point.
    if (evento->spontaneous() && RetencionDeCarga::Activa()) {
        evento->ignore();
        return;
    }
    // Closes the program itself asks for are not spontaneous, so they reach the normal unload even
    // while a hold lives.
    Ventana::closeEvent(evento);
}

RetencionDeCarga::RetencionDeCarga()
{
    ++g_retenciones;
}

RetencionDeCarga::~RetencionDeCarga()
{
    --g_retenciones;
}

bool RetencionDeCarga::Activa()
{
    return g_retenciones > 0;
}
