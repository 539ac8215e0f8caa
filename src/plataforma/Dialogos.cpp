/*
 * Every box goes through one counting wrapper that forwards to the installed dialogs, a console
 * fallback until others are installed; the wrapper's open-box count is what HayCuadroAbierto
 * reports.
 */
#include "Dialogos.h"

#include <atomic>
#include <cstdio>

namespace {

class DialogosConsola : public Dialogos
{
public:
    Respuesta MsgBox(const QString& texto, Botones botones, Icono, const QString& titulo) override
    {
        std::fprintf(stderr, "[%s] %s\n", qPrintable(titulo), qPrintable(texto));
        // The console cannot ask, so OK-style boxes answer Aceptar and question boxes answer No,
        // and nothing waits for input.
        return botones == Botones::Aceptar || botones == Botones::AceptarCancelar ? Respuesta::Aceptar : Respuesta::No;
    }
    QString InputBox(const QString&, const QString&, const QString&) override { return QString(); }
};

std::shared_ptr<Dialogos>& actual()
{
    static std::shared_ptr<Dialogos> d = std::make_shared<DialogosConsola>();
    return d;
}

std::atomic<int> g_abiertos{0};

// Every box goes through here, whatever shows it, so that the program knows while one is open.
class DialogosContados : public Dialogos
{
public:
    Respuesta MsgBox(const QString& texto, Botones botones, Icono icono, const QString& titulo) override
    {
        // The count rises for the whole call and falls in the destructor, even when the box
        // throws.
        const Abierto abierto;
        // The local copy keeps these dialogs alive if EstablecerDialogos replaces them while the
        // box is open.
        const std::shared_ptr<Dialogos> d = actual();
        return d->MsgBox(texto, botones, icono, titulo);
    }
    QString InputBox(const QString& texto, const QString& titulo, const QString& porDefecto) override
    {
        const Abierto abierto;
        const std::shared_ptr<Dialogos> d = actual();
        return d->InputBox(texto, titulo, porDefecto);
    }

private:
    struct Abierto
    {
        Abierto() { ++g_abiertos; }
        ~Abierto() { --g_abiertos; }
    };
};

} // namespace

QString TituloAplicacion() { return QStringLiteral("Velmora"); }

Dialogos& Dlg()
{
    static DialogosContados contados;
    return contados;
}

bool HayCuadroAbierto()
{
    return g_abiertos > 0;
}

void EstablecerDialogos(std::shared_ptr<Dialogos> dialogos)
{
    // A null argument installs a new console fallback, so actual() never holds null.
    actual() = dialogos ? std::move(dialogos) : std::make_shared<DialogosConsola>();
}
