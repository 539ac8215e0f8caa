#pragma once

#include "Ventana.h"

#include <QLabel>

// The progress window of long operations. Loading it switches the main window off; unloading it
// switches the main window on again unless another window still keeps it off.
class PCarga : public Ventana
{
    Q_OBJECT
public:
    PCarga();

    void Valor(const QString& texto);
    void descripcion(const QString& texto);
    void descripcionb(const QString& texto);

protected:
    void Form_Load() override;
    void closeEvent(QCloseEvent* evento) override;

private:
    QLabel* m_label2;
    QLabel* m_label3;
    QLabel* m_label4;
};

// An import works under "Cargando" and lets events run, while others show and unload that one
// window (an export, a case window's load). While an import holds it, the main window stays off
// whatever becomes of the window, and the window manager's close of it does nothing.
class RetencionDeCarga
{
public:
    RetencionDeCarga();
    ~RetencionDeCarga();
    RetencionDeCarga(const RetencionDeCarga&) = delete;
    RetencionDeCarga& operator=(const RetencionDeCarga&) = delete;

    static bool Activa();

private:
    RetencionPrincipal m_principal;
};
