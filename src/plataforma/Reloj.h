#pragma once

#include <QDateTime>

#include <functional>

// The workstation's local date and time. A date and a time that belong together are read from one
// moment: two readings may fall on either side of midnight. Tests replace the clock.
namespace Reloj {

QDateTime Ahora();

// Replace the clock; an empty function restores the platform's own.
void EstablecerReloj(std::function<QDateTime()> reloj);

} // namespace Reloj
