/*
 * Turns the bytes of an XML part into checked UTF-8, pulling them from a Fuente callback. The
 * first Leer runs Comenzar, which reads the start of the part. It picks UTF-8 or UTF-16 from a
 * byte-order mark or the first bytes, checks any encoding declaration, and keeps that start,
 * converted and checked, in m_listo. Later reads hand out m_listo first. After that they pass
 * UTF-8 through ComprobarUtf8, or turn UTF-16 into UTF-8 through Transcodificar; both keep a
 * character cut between reads in members, so one object must see the data in order. At the end
 * Terminar refuses an unfinished character, and each rejection throws Fallo through Rechazar.
 */
#include "CodificacionXml.h"

#include "ErrorLibro.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace xlsx {

namespace {

// The start of a part is read until its first '>', which ends a declaration when there is one.
constexpr size_t kMaximoCabeza = 4096;

// XML's four whitespace characters, skipped around the declaration's encoding attribute.
bool EsBlanco(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Only a is folded to capitals, so b must already be in capitals: "utf-16le" matches "UTF-16LE".
// Digits and '-' are compared as they are.
bool IgualSinMayusculas(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        if (x >= 'a' && x <= 'z')
            x = char(x - 'a' + 'A');
        if (x != b[i])
            return false;
    }
    return true;
}

} // namespace

// The caller leaves room for four bytes. Example: U+00E9 is below 0x800, so it becomes
// 0xC0|(0xE9>>6) = 0xC3, then 0x80|(0xE9&0x3F) = 0xA9.
char* EscribirUtf8(char* d, uint32_t cp)
{
    if (cp < 0x80) {
        *d++ = char(cp);
    } else if (cp < 0x800) {
        *d++ = char(0xC0 | (cp >> 6));
        *d++ = char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *d++ = char(0xE0 | (cp >> 12));
        *d++ = char(0x80 | ((cp >> 6) & 0x3F));
        *d++ = char(0x80 | (cp & 0x3F));
    } else {
        *d++ = char(0xF0 | (cp >> 18));
        *d++ = char(0x80 | ((cp >> 12) & 0x3F));
        *d++ = char(0x80 | ((cp >> 6) & 0x3F));
        *d++ = char(0x80 | (cp & 0x3F));
    }
    return d;
}

bool CaracterXml(uint32_t c)
{
    return c >= 0x20 ? (c < 0xD800 || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF))
                     : c == '\t' || c == '\n' || c == '\r';
}

// Nothing is read here; the source is first pulled by Comenzar, on the first Leer.
CodificacionXml::CodificacionXml(Fuente fuente, std::string parte)
    : m_fuente(std::move(fuente)), m_parte(std::move(parte))
{
}

void CodificacionXml::Rechazar(const std::string& motivo) const
{
    // An empty part name makes the subject of the message "el XML".
    throw Fallo((m_parte.empty() ? std::string("el XML") : "la parte " + m_parte) + " " + motivo);
}

void CodificacionXml::Comenzar()
{
    m_comenzado = true;
    std::string cabeza;
    char buf[1024];
    // Reading stops once at least four bytes are held and a '>' is among them, once the head
    // reaches kMaximoCabeza, or once the source ends. The mark and pattern tests below need the
    // four bytes, and the '>' normally closes a declaration. Each read adds up to 1024 bytes, so
    // the head can pass 4096 by less than one read.
    while (cabeza.size() < kMaximoCabeza && (cabeza.size() < 4 || cabeza.find('>') == std::string::npos)) {
        const size_t n = m_fuente(buf, sizeof buf);
        if (n == 0)
            break;
        cabeza.append(buf, n);
    }
    const auto b = reinterpret_cast<const unsigned char*>(cabeza.data());
    const size_t n = cabeza.size();
    size_t marca = 0;
    // A UTF-8 mark is only skipped; m_tipo stays Utf8.
    if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        marca = 3;
    } else if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
        m_tipo = Tipo::Utf16Le;
        marca = 2;
    } else if (n >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
        m_tipo = Tipo::Utf16Be;
        marca = 2;
    } else if (n >= 4 && b[0] == '<' && b[1] == 0 && b[2] == '?' && b[3] == 0) {
        m_tipo = Tipo::Utf16Le;
    } else if (n >= 4 && b[0] == 0 && b[1] == '<' && b[2] == 0 && b[3] == '?') {
        m_tipo = Tipo::Utf16Be;
    } else if (n >= 2 && (b[0] == 0 || b[1] == 0)) {
        Rechazar("no está en UTF-8 ni en UTF-16");
    }
    if (m_tipo == Tipo::Utf8) {
        // The head is checked like any later UTF-8, so a sequence cut at its end carries its state
        // into the next Leer.
        m_listo = cabeza.substr(marca);
        ComprobarDeclaracion(m_listo, false);
        ComprobarUtf8(m_listo.data(), m_listo.size());
    } else {
        // Two raw bytes give at most three UTF-8 bytes and four give four, so twice the raw size
        // has room; the string is then cut to what was written.
        m_listo.resize(n * 2);
        m_listo.resize(Transcodificar(cabeza.data() + marca, n - marca, m_listo.data()));
        // A UTF-16 declaration is checked in its UTF-8 form, so the same ASCII searches serve both
        // encodings.
        ComprobarDeclaracion(m_listo, true);
    }
}

void CodificacionXml::ComprobarDeclaracion(std::string_view t, bool utf16) const
{
    // Only a declaration at the very start, "<?xml" followed by whitespace, is examined; a part
    // without one keeps the encoding already detected.
    if (t.size() < 6 || t.substr(0, 5) != "<?xml" || !EsBlanco(t[5]))
        return;
    const size_t fin = t.find("?>");
    if (fin == std::string_view::npos)
        Rechazar("tiene una declaración XML sin cerrar");
    const std::string_view d = t.substr(5, fin - 5);
    size_t i = d.find("encoding");
    if (i == std::string_view::npos)
        return;
    // Skips the eight letters of "encoding", then the whitespace around '=', and expects a quote.
    i += 8;
    while (i < d.size() && EsBlanco(d[i]))
        ++i;
    if (i < d.size() && d[i] == '=')
        ++i;
    while (i < d.size() && EsBlanco(d[i]))
        ++i;
    if (i >= d.size() || (d[i] != '"' && d[i] != '\''))
        Rechazar("tiene una declaración XML mal formada");
    // The value runs to the same kind of quote that opened it. Example: encoding='UTF-16' in a
    // UTF-8 part gives esUtf16 true against utf16 false, so the part is refused.
    const size_t cierre = d.find(d[i], i + 1);
    if (cierre == std::string_view::npos)
        Rechazar("tiene una declaración XML mal formada");
    const std::string_view nombre = d.substr(i + 1, cierre - i - 1);
    const bool esUtf8 = IgualSinMayusculas(nombre, "UTF-8");
    const bool esUtf16 = IgualSinMayusculas(nombre, "UTF-16") || IgualSinMayusculas(nombre, "UTF-16LE") ||
                         IgualSinMayusculas(nombre, "UTF-16BE");
    const std::string texto(nombre.substr(0, 40));
    if (!esUtf8 && !esUtf16)
        Rechazar("está en la codificación " + texto + "; un libro de Excel está en UTF-8 o UTF-16");
    if (esUtf16 != utf16)
        Rechazar("declara la codificación " + texto + ", que no es la de su contenido");
}

void CodificacionXml::ComprobarUtf8(const char* datos, size_t n)
{
    // m_faltan, m_codigo and m_largo hold a sequence cut between calls, so a call may begin inside
    // one; m_posicion counts the bytes checked before this call.
    const auto p = reinterpret_cast<const unsigned char*>(datos);
    size_t i = 0;
    for (;;) {
        // Printable ASCII, most of a part, eight bytes at a time: no byte with its high bit set,
        // none below 0x20.
        if (m_faltan == 0) {
            uint64_t w;
            while (i + 8 <= n) {
                std::memcpy(&w, p + i, 8);
                // A byte at or above 0x80 sets its own high bit in w. A byte below 0x20 borrows in
                // the subtraction and keeps the borrowed high bit through &~w. Tab, line feed and
                // carriage return also stop the fast loop and are taken below, one byte at a time.
                if ((w | ((w - 0x2020202020202020ull) & ~w)) & 0x8080808080808080ull)
                    break;
                i += 8;
            }
        }
        if (i >= n)
            break;
        const unsigned char c = p[i];
        bool valido = true;
        uint32_t caracter = c;
        if (m_faltan > 0) {
            // While a sequence is open each byte must be 10xxxxxx; caracter stays ' ' so
            // CaracterXml lets the partial bytes through.
            valido = (c & 0xC0) == 0x80;
            m_codigo = (m_codigo << 6) | (c & 0x3F);
            caracter = ' ';
            if (valido && --m_faltan == 0) {
                static const uint32_t kMinimo[] = {0, 0, 0x80, 0x800, 0x10000};
                // An overlong form is refused by the smallest code point its length can hold.
                // Example: E2 82 AC gives m_codigo 0xE2 & 0x0F = 2, then 0x82, then 0x20AC, which
                // is at least 0x800.
                valido = m_codigo >= kMinimo[m_largo] && m_codigo <= 0x10FFFF;
                caracter = m_codigo;
            }
        } else if (c >= 0x80) {
            // 0xC0 and 0xC1 can only start overlong forms, and 0xF5 onward only values past
            // U+10FFFF. Those bytes, like a lone continuation byte, get length 0 and are refused.
            m_largo = c >= 0xC2 && c < 0xE0 ? 2 : c >= 0xE0 && c < 0xF0 ? 3 : c >= 0xF0 && c < 0xF5 ? 4 : 0;
            valido = m_largo != 0;
            m_faltan = m_largo - 1;
            // 0x7F >> largo keeps the lead byte's payload bits: five for two bytes, four for
            // three, three for four.
            m_codigo = c & (0x7F >> m_largo);
            caracter = ' ';
        }
        // A surrogate written as UTF-8 is no UTF-8 either.
        if (!valido || (caracter >= 0xD800 && caracter <= 0xDFFF))
            Rechazar("tiene bytes que no son UTF-8 (en el byte " + std::to_string(m_posicion + i) + ")");
        if (!CaracterXml(caracter))
            Prohibido(caracter, m_posicion + i);
        ++i;
    }
    m_posicion += n;
}

size_t CodificacionXml::Transcodificar(const char* crudo, size_t n, char* destino)
{
    char* d = destino;
    for (size_t i = 0; i < n; ++i) {
        const unsigned char b = static_cast<unsigned char>(crudo[i]);
        if (!m_hayByte) {
            m_byte = b;
            m_hayByte = true;
            continue;
        }
        m_hayByte = false;
        const uint32_t u = m_tipo == Tipo::Utf16Le ? (m_byte | uint32_t(b) << 8) : (uint32_t(m_byte) << 8 | b);
        uint32_t cp = u;
        if (m_alto != 0) {
            if (u < 0xDC00 || u > 0xDFFF)
                Rechazar("tiene un carácter UTF-16 incompleto (en el byte " + std::to_string(m_posicion + i) + ")");
            // Example: D83D then DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            cp = 0x10000 + ((m_alto - 0xD800) << 10) + (u - 0xDC00);
            m_alto = 0;
        } else if (u >= 0xD800 && u <= 0xDBFF) {
            m_alto = u;
            continue;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            Rechazar("tiene un carácter UTF-16 incompleto (en el byte " + std::to_string(m_posicion + i) + ")");
        }
        if (!CaracterXml(cp))
            Prohibido(cp, m_posicion + i);
        d = EscribirUtf8(d, cp);
    }
    m_posicion += n;
    return size_t(d - destino);
}

void CodificacionXml::Prohibido(uint32_t codigo, uint64_t byte) const
{
    char u[16];
    // At least four hex digits, so code 1 gives "U+0001".
    std::snprintf(u, sizeof u, "U+%04X", unsigned(codigo));
    Rechazar("tiene un carácter que XML no admite (" + std::string(u) + ", en el byte " + std::to_string(byte) + ")");
}

void CodificacionXml::Terminar() const
{
    // Called when the source gives 0 bytes. An open UTF-8 sequence, an odd last byte or an
    // unpaired high surrogate means the data stopped inside a character.
    if (m_faltan != 0 || m_hayByte || m_alto != 0)
        Rechazar("termina a mitad de un carácter");
}

size_t CodificacionXml::Leer(char* destino, size_t maximo)
{
    if (!m_comenzado)
        Comenzar();
    if (m_entregado < m_listo.size()) {
        const size_t n = std::min(maximo, m_listo.size() - m_entregado);
        std::memcpy(destino, m_listo.data() + m_entregado, n);
        m_entregado += n;
        // Once the head is delivered, swapping with an empty string frees its memory, and later
        // calls go straight to the source.
        if (m_entregado == m_listo.size()) {
            std::string().swap(m_listo);
            m_entregado = 0;
        }
        return n;
    }
    if (m_tipo == Tipo::Utf8) {
        const size_t n = m_fuente(destino, maximo);
        if (n == 0)
            Terminar();
        ComprobarUtf8(destino, n);
        return n;
    }
    // Raw UTF-16 in pieces whose UTF-8 cannot pass maximo (three bytes at most for two, four for four).
    const size_t pedir = std::max<size_t>(2, maximo < 8 ? 2 : (maximo - 4) / 3 * 2);
    for (;;) {
        m_crudo.resize(pedir);
        const size_t n = m_fuente(m_crudo.data(), pedir);
        if (n == 0) {
            Terminar();
            return 0;
        }
        // A read that held only half a unit or a high surrogate writes nothing, so the loop reads
        // again instead of returning 0, which would mean the end.
        if (const size_t hecho = Transcodificar(m_crudo.data(), n, destino))
            return hecho;
    }
}

const std::string& CodificacionXml::Utf8(const std::string& datos, std::string& otro, std::string_view parte)
{
    // pos is shared with the lambda: after Comenzar it marks how much of datos the head took.
    size_t pos = 0;
    CodificacionXml c(
        [&](char* d, size_t maximo) {
            const size_t n = std::min(maximo, datos.size() - pos);
            std::memcpy(d, datos.data() + pos, n);
            pos += n;
            return n;
        },
        std::string(parte));
    c.Comenzar();
    // For UTF-8 nothing is copied: the returned reference is datos itself, otherwise otro, so the
    // caller must keep whichever it gets alive while using the result.
    if (c.m_tipo == Tipo::Utf8) {
        // What the start did not take is checked where it lies.
        c.ComprobarUtf8(datos.data() + pos, datos.size() - pos);
        c.Terminar();
        return datos;
    }
    otro.clear();
    char buf[64 * 1024];
    // Leer hands out the converted head first, then converts the rest in 64 KiB reads.
    while (const size_t n = c.Leer(buf, sizeof buf))
        otro.append(buf, n);
    return otro;
}

} // namespace xlsx
