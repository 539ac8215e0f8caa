/*
 * Helpers the spreadsheet imports call row by row: column letters, the contact type from flag
 * columns, the progress label, name splitting, date fallbacks and the quoting of a cell for a log.
 * The Celdas functions turn a cell's text into numbers, dates and times. ComoFecha and ComoHora
 * try a date text first, then read a number, and otherwise return the text unchanged, so a caller
 * always gets something to show. What counts as a date is left to FormatoFecha and EsFechaValida.
 */
#include "PasosImportacion.h"

#include "Aplicacion.h"
#include "Formularios.h"
#include "PCarga.h"
#include "Textos.h"
#include "Valores.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <QTime>
#include <cmath>
#include <limits>

QString LetraColumna(qint16 n)
{
    // The range keeps the second letter within A to T. For example, n = 28 gives "A" plus 'A' + 1,
    // which is "AB".
    if (n < 1 || n > 46)
        return QString();
    if (n <= 26)
        return QString(QChar('A' + n - 1));
    // Here n = 27 gives "AA" and n = 46 gives "AT".
    return QStringLiteral("A") + QChar('A' + n - 27);
}

qint16 TipoQuejaDesdeMarcas(qint16 g, qint16 h, qint16 i, qint16 j, qint16 k)
{
    qint16 tipo = 0;
    // The checks run from lowest to highest priority, and each later hit overwrites the earlier
    // one. For example, h = 1 and j = 1 gives 4, because h is checked after j. A flag in h alone
    // also gives 4, the same as no flag.
    if (k == 1)
        tipo = 1;
    if (j == 1)
        tipo = 2;
    if (h == 1)
        tipo = 4;
    if (i == 1)
        tipo = 5;
    if (g == 1)
        tipo = 6;
    return tipo == 0 ? 4 : tipo;
}

void MostrarProgreso(qint32 ultimaFila, qint32 fila)
{
    // Two decimals, then read back as a number: trailing zeros go, as the label always showed.
    const double porcentaje = ultimaFila > 0 ? std::round(100.0 / ultimaFila * fila * 100.0) / 100.0 : 0.0;
    PCarga* carga = Formulario<PCarga>::Obtener();
    carga->Valor(QLocale().toString(porcentaje, 'g', QLocale::FloatingPointShortest) + QStringLiteral("% ") +
                 QString::number(fila - 2) + QStringLiteral(" de ") + QString::number(ultimaFila - 1));
    // The label repaints and user input is handled between rows of a long import.
    Aplicacion::HacerEventos();
}

void SepararApellidoNombres(const QString& nombreCompleto, QString& apellido, QString& nombres)
{
    QString limpio = nombreCompleto;
    limpio.remove(QLatin1Char('\''));
    // Split keeps empty parts. An empty name gives an empty apellido. "Perez  Juan" (two blanks)
    // gives nombres " Juan".
    const QStringList palabras = limpio.split(QLatin1Char(' '));
    apellido = palabras.first();
    // Every word after the surname is kept: a long name loses none of its given names.
    if (palabras.size() > 1)
        nombres = palabras.mid(1).join(QLatin1Char(' '));
}

QString FechaValida(const QString& a, const QString& b)
{
    QString f = Celdas::Fecha(a);
    // b is only read when a is not a date.
    if (f.isEmpty())
        f = Celdas::Fecha(b);
    return f.isEmpty() ? QStringLiteral("01/01/1900") : f;
}

QString CitaDeCelda(const QString& texto)
{
    constexpr int kCita = 100;
    if (texto.size() <= kCita)
        return QLatin1Char('"') + texto + QLatin1Char('"');
    // Sizes count UTF-16 units. Cutting at 100 when unit 100 is a high surrogate would split a
    // pair, so 99 are kept. A 150-unit text ends in "... (150 caracteres)".
    const int largo = texto.at(kCita - 1).isHighSurrogate() ? kCita - 1 : kCita;
    return QStringLiteral("\"%1\"... (%2 caracteres)").arg(texto.left(largo)).arg(texto.size());
}

namespace Celdas {

std::optional<double> Numero(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

namespace {
std::optional<qint32> entero(double v)
{
    // The bounds are tested before the cast, because casting an out-of-range double to an integer
    // is undefined. For example, 3e9 gives nullopt.
    if (!std::isfinite(v) || v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(v);
}
} // namespace

std::optional<qint32> EnteroAbajo(double valor)
{
    // For example, -2.5 gives -3 here and also -3 in EnteroRedondeado, which rounds halves away
    // from zero.
    return entero(std::floor(valor));
}

std::optional<qint32> EnteroRedondeado(double valor)
{
    return entero(std::round(valor));
}

QString Fecha(const QString& texto)
{
    const QString f = FormatoFecha(texto);
    return EsFechaValida(f) ? f : QString();
}

QString ComoFecha(const QString& texto)
{
    const QString f = Fecha(texto);
    if (!f.isEmpty())
        return f;
    // Only serials of 1 or more are read. Of TextoFecha's text, the first ten characters, the
    // date, are kept.
    if (const auto n = Numero(texto); n && *n >= 1) {
        if (const auto serial = xlsx::TextoFecha(*n, false))
            return serial->left(10);
    }
    return texto;
}

QString ComoHora(const QString& texto)
{
    // The time must end the text, alone or after a blank, so "31/12/2020 14:05" gives "14:05:00".
    // Missing seconds read as 0.
    static const QRegularExpression hora(QStringLiteral("(?:^|\\s)(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*$"));
    if (const auto m = hora.match(texto.trimmed()); m.hasMatch()) {
        const QTime t(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        // An out-of-range time such as "25:10" is not valid and falls through to the other
        // readings.
        if (t.isValid())
            return t.toString(QStringLiteral("HH:mm:ss"));
    }
    // A date with no time is midnight.
    if (!Fecha(texto).isEmpty())
        return QStringLiteral("00:00:00");
    if (const auto n = Numero(texto); n && *n >= 0) {
        // For example, 0.75 gives 64800 s, which is "18:00:00". The modulo turns a fraction that
        // rounds up to a whole day into 00:00:00.
        const auto segundos = qint64(std::llround((*n - std::floor(*n)) * 86400.0)) % 86400;
        return QTime(0, 0).addSecs(int(segundos)).toString(QStringLiteral("HH:mm:ss"));
    }
    return texto;
}

QString PalabraDeOperador(QString texto, const QString& separador)
{
    texto.replace(separador, QStringLiteral(" "));
    // For example, "Juan.Perez" with separator "." gives "Juan". A leading separator gives "".
    return texto.section(QLatin1Char(' '), 0, 0);
}

} // namespace Celdas
