/*
 * Formats and parses dates, names user levels, escapes apostrophes and encodes or decodes Base64
 * one byte per character. The Base64 tables are filled once through std::call_once before the
 * first encode or decode. Decoding faults throw ErrorEjecucion. Dates are written as DD/MM/YYYY,
 * with a digit-by-digit path for the two fixed 10-character forms and a regular-expression
 * fallback for the rest.
 */
#include "Textos.h"

#include "ErrorEjecucion.h"
#include "Reloj.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include <mutex>

namespace {
// TablaCodificar maps a 6-bit value to its alphabet character. TablaDecodificar maps an ASCII code
// back to that value, or to 255 when the code is outside the alphabet.
unsigned char TablaCodificar[64];
unsigned char TablaDecodificar[128];
// Filled once, whichever thread encodes first.
std::once_flag TablasListas;

void asegurarTablas()
{
    std::call_once(TablasListas, IniciarTablasBase64);
}

[[noreturn]] void errorBase64(const char* texto)
{
    throw ErrorEjecucion{kErrorDefinidoPorUsuario, QString::fromLatin1(texto)};
}

// A run of digits of texto as a number; -1 when one of them is not a digit.
int numeroEn(const QString& texto, int desde, int cifras)
{
    // Example: "12" gives 1*10 + 2 = 12. The caller must keep desde + cifras within texto;
    // FormatoFecha calls this only on 10-character texts.
    int n = 0;
    for (int i = desde; i < desde + cifras; ++i) {
        const char16_t c = texto[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

} // namespace

QString TextoFecha(const QDate& d)
{
    // Years outside four digits, and invalid dates, fall back to QDate::toString; for an invalid
    // date that gives an empty string.
    if (!d.isValid() || d.year() < 1000 || d.year() > 9999)
        return d.toString(QStringLiteral("dd/MM/yyyy"));
    // Example: 5 March 2024 gives "05/03/2024". sizeof texto is 10 because the array has no
    // terminator.
    const char texto[] = {char('0' + d.day() / 10),    char('0' + d.day() % 10),        '/',
                          char('0' + d.month() / 10),  char('0' + d.month() % 10),      '/',
                          char('0' + d.year() / 1000), char('0' + d.year() / 100 % 10), char('0' + d.year() / 10 % 10),
                          char('0' + d.year() % 10)};
    return QString::fromLatin1(texto, sizeof texto);
}

QString FormatoFecha(const QString& texto)
{
    // The two forms the engines give back, read without a pattern: lists format a date per row.
    if (texto.size() == 10) {
        QDate d;
        // A non-digit makes numeroEn return -1, which gives an invalid QDate, so the text falls
        // through to the regular expressions below.
        if (texto[4] == QLatin1Char('-') && texto[7] == QLatin1Char('-'))
            d = QDate(numeroEn(texto, 0, 4), numeroEn(texto, 5, 2), numeroEn(texto, 8, 2));
        else if (texto[2] == QLatin1Char('/') && texto[5] == QLatin1Char('/'))
            d = QDate(numeroEn(texto, 6, 4), numeroEn(texto, 3, 2), numeroEn(texto, 0, 2));
        // A year of at least 1000 keeps TextoFecha on its fast path.
        if (d.isValid() && d.year() >= 1000)
            return TextoFecha(d);
    }
    // Anchored only at the start, these patterns accept one-digit fields and trailing text:
    // "5/3/2024 10:00" becomes "05/03/2024".
    const QString t = texto.trimmed();
    static const QRegularExpression diaPrimero(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})"));
    QDate d;
    if (auto m = diaPrimero.match(t); m.hasMatch())
        d = QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    else if (auto m2 = iso.match(t); m2.hasMatch())
        d = QDate(m2.captured(1).toInt(), m2.captured(2).toInt(), m2.captured(3).toInt());
    // A text that is not a date comes back untrimmed, exactly as given.
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : texto;
}

QDate FechaDiaPrimero(const QString& texto)
{
    // The pattern must match the whole text, so trailing text is refused. "31/02/2024" matches the
    // pattern but yields an invalid QDate.
    static const QRegularExpression patron(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
    const auto m = patron.match(texto);
    if (!m.hasMatch())
        return QDate();
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

bool EsFechaValida(const QString& texto)
{
    return FechaDiaPrimero(texto).isValid();
}

QString TextoHora(const QTime& hora)
{
    return hora.toString(QStringLiteral("HH:mm:ss"));
}

QString FechaHoy()
{
    return Reloj::Ahora().date().toString(QStringLiteral("dd/MM/yyyy"));
}

QString PrimerDiaDelMes()
{
    return PrimerDiaDelMes(Reloj::Ahora().date());
}

QString PrimerDiaDelMes(const QDate& hoy)
{
    // Example: a date in March 2024 gives "01" + "/03/2024".
    return QStringLiteral("01") + hoy.toString(QStringLiteral("/MM/yyyy"));
}

QString GetNivelDesc(qint16 nivel)
{
    switch (nivel) {
    case 1: return QStringLiteral("Operador");
    case 2: return QStringLiteral("Usuario Avanzado");
    case 3: return QStringLiteral("Administrador");
    case 4: return QStringLiteral("Super Administrador");
    case 5: return QStringLiteral("Administrador Supremo");
    // Levels above 5 get an empty name; zero and negative levels get "Inhabilitado".
    default: return nivel <= 0 ? QStringLiteral("Inhabilitado") : QString();
    }
}

QString EscaparComillas(const QString& texto)
{
    QString r = texto;
    // Example: "O'Brien" is stored as "O|~|Brien". RestaurarComillas turns every "|~|" back into
    // an apostrophe, including one the user typed.
    return r.replace(QLatin1Char('\''), QLatin1String("|~|"));
}

QString RestaurarComillas(const QString& texto)
{
    QString r = texto;
    return r.replace(QLatin1String("|~|"), QLatin1String("'"));
}

void IniciarTablasBase64()
{
    const char* alfabeto = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Every code starts as 255, so the decoder rejects any character outside the 64-character
    // alphabet, '=' included.
    for (int i = 0; i < 128; ++i)
        TablaDecodificar[i] = 255;
    for (int i = 0; i < 64; ++i) {
        TablaCodificar[i] = static_cast<unsigned char>(alfabeto[i]);
        TablaDecodificar[static_cast<unsigned char>(alfabeto[i])] = static_cast<unsigned char>(i);
    }
}

QByteArray CadenaABytes(const QString& texto)
{
    // Codes 0 to 255 become one byte each, so 'ñ' (241) stays byte 241; higher codes become '?'.
    QByteArray r(texto.size(), Qt::Uninitialized);
    for (int i = 0; i < texto.size(); ++i) {
        const ushort u = texto[i].unicode();
        r[i] = static_cast<char>(u < 256 ? u : '?');
    }
    return r;
}

QString BytesACadena(const QByteArray& bytes)
{
    QString r(bytes.size(), Qt::Uninitialized);
    // The reverse of CadenaABytes: each byte becomes the character with that Latin-1 code, so
    // texts with codes below 256 survive the round trip.
    for (int i = 0; i < bytes.size(); ++i)
        r[i] = QChar(static_cast<unsigned char>(bytes[i]));
    return r;
}

QString CodificarArreglo(const QByteArray& bytes, int largo)
{
    asegurarTablas();
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    QByteArray salida;
    // Four characters for each started group of 3 bytes: largo 5 gives (7/3)*4 = 8.
    salida.reserve((largo + 2) / 3 * 4);
    // largo must not exceed bytes.size(). Missing bytes of the last group read as 0, and the
    // characters they would fill become '='.
    for (int i = 0; i < largo; i += 3) {
        const int resto = largo - i;
        const unsigned b0 = b[i];
        const unsigned b1 = resto > 1 ? b[i + 1] : 0;
        const unsigned b2 = resto > 2 ? b[i + 2] : 0;
        salida += char(TablaCodificar[b0 >> 2]);
        salida += char(TablaCodificar[((b0 & 3) << 4) | (b1 >> 4)]);
        salida += resto > 1 ? char(TablaCodificar[((b1 & 15) << 2) | (b2 >> 6)]) : '=';
        salida += resto > 2 ? char(TablaCodificar[b2 & 63]) : '=';
    }
    return QString::fromLatin1(salida);
}

QString CodificarBytes(const QByteArray& bytes)
{
    return CodificarArreglo(bytes, bytes.size());
}

QString CodificarBase64(const QString& texto)
{
    return CodificarBytes(CadenaABytes(texto));
}

QByteArray DecodificarArreglo(const QString& texto)
{
    asegurarTablas();
    QByteArray entrada = CadenaABytes(texto);
    // A character above 255 turned into "?" above, which is illegal too.
    if (entrada.size() % 4 != 0)
        errorBase64("Length of Base64 encoded input string is not a multiple of 4.");
    // Trailing '=' characters are dropped before sizing. Example: 8 characters ending in one '='
    // give largo 7, so 7*3/4 = 5 output bytes.
    int largo = entrada.size();
    while (largo > 0 && entrada[largo - 1] == '=')
        --largo;
    const int largoSalida = largo * 3 / 4;
    QByteArray salida(largoSalida, Qt::Uninitialized);
    int o = 0;
    for (int i = 0; i < largo; i += 4) {
        unsigned c[4];
        for (int k = 0; k < 4; ++k) {
            // Positions of the removed padding read as 'A', which is value 0. The surplus bytes
            // this produces are cut off by the o < largoSalida check.
            const unsigned char ch = i + k < largo ? static_cast<unsigned char>(entrada[i + k]) : 'A';
            if (ch >= 128 || TablaDecodificar[ch] == 255)
                errorBase64("Illegal character in Base64 encoded data.");
            c[k] = TablaDecodificar[ch];
        }
        const unsigned char bytes[3] = {static_cast<unsigned char>((c[0] << 2) | (c[1] >> 4)),
                                        static_cast<unsigned char>(((c[1] & 15) << 4) | (c[2] >> 2)),
                                        static_cast<unsigned char>(((c[2] & 3) << 6) | c[3])};
        for (int k = 0; k < 3 && o < largoSalida; ++k)
            salida[o++] = static_cast<char>(bytes[k]);
    }
    return salida;
}

QString DecodificarBase64(const QString& texto)
{
    // An empty text returns at once, without filling the tables or checking its length.
    if (texto.isEmpty())
        return QString();
    return BytesACadena(DecodificarArreglo(texto));
}
