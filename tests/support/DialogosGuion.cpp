/*
 * Stands in for the program's dialogs. Each box is appended to mostrados, then the mientrasAbierto
 * hook runs as if the box were up, then the answer is dequeued from what Responder or Escribir
 * queued.
 */
#include "DialogosGuion.h"

Respuesta DialogosGuion::MsgBox(const QString& texto, Botones botones, Icono icono, const QString& titulo)
{
    mostrados.append(CuadroMostrado{texto, botones, icono, titulo});
    if (mientrasAbierto)
        mientrasAbierto();
    if (!m_respuestas.isEmpty())
        return m_respuestas.dequeue();
    return botones == Botones::SiNo || botones == Botones::SiNoCancelar ? Respuesta::No : Respuesta::Aceptar;
}

QString DialogosGuion::InputBox(const QString& texto, const QString& titulo, const QString& porDefectoDado)
{
    mostrados.append(CuadroMostrado{texto, Botones::AceptarCancelar, Icono::Ninguno, titulo});
    // Only input boxes add to porDefecto, so its entries line up with the input-box entries of
    // mostrados, not with all of them.
    porDefecto.append(porDefectoDado);
    if (mientrasAbierto)
        mientrasAbierto();
    // An empty text queue answers with an empty string.
    return m_textos.isEmpty() ? QString() : m_textos.dequeue();
}

std::shared_ptr<DialogosGuion> InstalarDialogosGuion()
{
    auto d = std::make_shared<DialogosGuion>();
    EstablecerDialogos(d);
    return d;
}
