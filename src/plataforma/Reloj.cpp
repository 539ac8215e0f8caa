/*
 * Returns the replacement clock when one is set, otherwise the platform's current local time. One
 * function-local static holds the replacement.
 */
#include "Reloj.h"

#include <utility>

namespace Reloj {
namespace {

std::function<QDateTime()>& fuente()
{
    static std::function<QDateTime()> f;
    return f;
}

} // namespace

QDateTime Ahora()
{
    return fuente() ? fuente()() : QDateTime::currentDateTime();
}

void EstablecerReloj(std::function<QDateTime()> reloj)
{
    fuente() = std::move(reloj);
}

} // namespace Reloj
