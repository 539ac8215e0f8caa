/*
 * Streaming XML pull parser that holds only a sliding window of the input in one buffer. Siguiente
 * drives it: it refills the window through Cargar, skips declarations, processing instructions and
 * comments, and returns text and tag events. Buscar and FinEtiqueta scan for a pattern or a tag's
 * end across refills, and Etiqueta with LeerAtributos splits a tag into its name and attribute
 * views. Names, texts and attribute values are string_views into the buffer, or into a decoded
 * copy when they hold '&' (or '\r' in text). Cargar may move or reallocate the buffer, so each
 * view lasts only until the next event.
 */
#include "LectorXml.h"

#include "ErrorLibro.h"

#include <algorithm>
#include <cstring>

namespace xlsx {

namespace {

// Size of the first buffer and of each read. Cargar doubles the buffer when less than half a block
// is left free.
constexpr size_t kBloque = 256 * 1024;
// A single tag or text larger than this is not a workbook's.
constexpr size_t kMaximoElemento = 64u * 1024 * 1024;

bool EsBlanco(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Drops everything up to the last colon ("x:row" gives "row"); a name with no colon is kept whole.
std::string_view Local(std::string_view nombre)
{
    const size_t dos = nombre.rfind(':');
    return dos == std::string_view::npos ? nombre : nombre.substr(dos + 1);
}

} // namespace

void AgregarUtf8(std::string& s, unsigned long cp)
{
    // EscribirUtf8 fills at most these four bytes and returns the end of what it wrote.
    char b[4];
    s.append(b, size_t(EscribirUtf8(b, uint32_t(cp)) - b));
}

// t starts at "&#". Trace of "&#x41;": k skips "&#", sees 'x' and moves to 3, reads '4' and '1'
// into cp = 0x41, stops on the ';' at index 5 and returns 6.
size_t LeerReferencia(std::string_view t, unsigned long& codigo)
{
    size_t k = 2;
    const bool hex = k < t.size() && (t[k] == 'x' || t[k] == 'X');
    if (hex)
        ++k;
    const size_t desde = k;
    unsigned long cp = 0;
    // Any number of leading zeros; past the last code point the value stops growing.
    for (; k < t.size() && t[k] != ';'; ++k) {
        const char d = t[k];
        int v;
        if (d >= '0' && d <= '9')
            v = d - '0';
        else if (hex && d >= 'a' && d <= 'f')
            v = d - 'a' + 10;
        else if (hex && d >= 'A' && d <= 'F')
            v = d - 'A' + 10;
        else
            throw Fallo(std::string("XML mal formado: referencia de carácter no válida"));
        // Capping at 0x110000, one past the last code point, means no run of digits can overflow
        // cp, and any run too large still ends above every code point.
        cp = std::min(cp * (hex ? 16 : 10) + unsigned(v), 0x110000ul);
    }
    // No ';' before the end of t.
    if (k >= t.size())
        throw Fallo(std::string("XML mal formado: '&' suelto"));
    // No digits, as in "&#;" or "&#x;".
    if (k == desde)
        throw Fallo(std::string("XML mal formado: referencia de carácter vacía"));
    if (!CaracterXml(uint32_t(cp)))
        throw Fallo("XML con una referencia a un carácter que XML no admite (" +
                    std::string(t.substr(0, std::min<size_t>(k + 1, 24))) + ")");
    codigo = cp;
    return k + 1;
}

void DecodificarXml(std::string_view t, std::string& s)
{
    s.clear();
    s.reserve(t.size());
    for (size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        // "\r\n" and a lone "\r" both become "\n".
        if (c == '\r') {
            s += '\n';
            if (i + 1 < t.size() && t[i + 1] == '\n')
                ++i;
            continue;
        }
        if (c != '&') {
            s += c;
            continue;
        }
        if (i + 1 < t.size() && t[i + 1] == '#') {
            unsigned long cp = 0;
            // LeerReferencia returns the length measured from i. One less is added because the
            // loop's ++i steps over the ';' (for "&#65;", i moves 4, then 1).
            i += LeerReferencia(t.substr(i), cp) - 1;
            AgregarUtf8(s, cp);
            continue;
        }
        const size_t fin = t.find(';', i + 1);
        // A name longer than 11 characters, or no ';' at all, counts as a stray '&', so the search
        // never runs far into the text.
        if (fin == std::string_view::npos || fin - i > 12)
            throw Fallo(std::string("XML mal formado: '&' suelto"));
        const std::string_view ent = t.substr(i + 1, fin - i - 1);
        if (ent == "lt")
            s += '<';
        else if (ent == "gt")
            s += '>';
        else if (ent == "amp")
            s += '&';
        else if (ent == "quot")
            s += '"';
        else if (ent == "apos")
            s += '\'';
        else
            throw Fallo("XML con una entidad desconocida '&" + std::string(ent) + ";' (no se expanden entidades)");
        // The loop's ++i then moves past the ';'.
        i = fin;
    }
}

LectorXml::LectorXml(Fuente fuente, std::string parte) : m_fuente(std::move(fuente), std::move(parte)), m_buf(kBloque)
{
}

bool LectorXml::Cargar()
{
    // Once the source has returned 0 it is never asked again.
    if (m_agotado)
        return false;
    // Consumed bytes are dropped by sliding the rest to the front. Every offset measured from
    // m_ini stays the same, but pointers and views into the buffer go stale.
    if (m_ini > 0) {
        std::memmove(m_buf.data(), m_buf.data() + m_ini, m_fin - m_ini);
        m_fin -= m_ini;
        m_ini = 0;
    }
    // Little room left after compaction means one element fills the buffer, so the buffer doubles.
    // It stops at kMaximoElemento rather than growing without bound.
    if (m_buf.size() - m_fin < kBloque / 2) {
        if (m_buf.size() >= kMaximoElemento)
            throw Fallo(std::string("XML con un elemento demasiado grande"));
        m_buf.resize(m_buf.size() * 2);
    }
    const size_t leidos = m_fuente.Leer(m_buf.data() + m_fin, m_buf.size() - m_fin);
    if (leidos == 0) {
        m_agotado = true;
        return false;
    }
    m_fin += leidos;
    return true;
}

// Offset (from m_ini) of patron at or after desde, loading as needed; npos at the end of the data.
size_t LectorXml::Buscar(std::string_view patron, size_t desde)
{
    for (;;) {
        // Only the unconsumed bytes are searched. Offsets are relative to m_ini, so they survive
        // the compaction done by Cargar.
        const std::string_view hay(m_buf.data() + m_ini, m_fin - m_ini);
        const size_t p = hay.find(patron, desde);
        if (p != std::string_view::npos)
            return p;
        // The search resumes patron.size()-1 bytes before the old end, so a match cut by the
        // refill is still found. With "-->" and 100 bytes on hand it resumes at 98.
        desde = hay.size() >= patron.size() ? hay.size() - patron.size() + 1 : 0;
        if (!Cargar())
            return std::string_view::npos;
    }
}

// Offset of the '>' that closes the tag starting at m_ini, quotes respected.
size_t LectorXml::FinEtiqueta()
{
    // Position 0 is the '<'. m_explorado and m_comilla are members so that, after a refill, the
    // scan picks up where it stopped with its quote state kept.
    m_explorado = 1;
    m_comilla = 0;
    for (;;) {
        const char* b = m_buf.data() + m_ini;
        const size_t n = m_fin - m_ini;
        for (size_t i = m_explorado; i < n; ++i) {
            const char c = b[i];
            if (m_comilla) {
                if (c == m_comilla)
                    m_comilla = 0;
            } else if (c == '>') {
                return i;
            } else if (c == '"' || c == '\'') {
                m_comilla = c;
            } else if (c == '<') {
                // An unquoted '<' before any '>' means the tag never closed.
                throw Fallo(std::string("XML mal formado: '<' dentro de una etiqueta"));
            }
        }
        m_explorado = n;
        if (!Cargar())
            throw Fallo(std::string("XML incompleto: termina dentro de una etiqueta"));
    }
}

LectorXml::Evento LectorXml::Siguiente()
{
    // A self-closing tag gave Inicio last time; its Fin comes now, with the same name.
    if (m_finPendiente) {
        m_finPendiente = false;
        --m_profundidad;
        return Evento::Fin;
    }
    for (;;) {
        // At least 16 bytes are kept on hand while input remains, enough to tell "<![CDATA[" and
        // "<!--" apart without a split.
        if (m_fin - m_ini < 16 && !m_agotado) {
            Cargar();
            continue;
        }
        // Clean end of input: depth back to 0 and a root element seen.
        if (m_ini == m_fin) {
            if (m_profundidad != 0 || !m_hayRaiz)
                throw Fallo(std::string("XML incompleto"));
            return Evento::Final;
        }
        const char* b = m_buf.data() + m_ini;
        const size_t n = m_fin - m_ini;
        if (b[0] != '<') {
            // Text runs to the next '<', or to the end of the data. Buscar may refill, which is
            // why b and n are not used below.
            size_t fin = Buscar("<", 0);
            if (fin == std::string_view::npos)
                fin = m_fin - m_ini;
            const std::string_view crudo(m_buf.data() + m_ini, fin);
            m_ini += fin;
            // Outside the root only whitespace is allowed, and it yields no event.
            if (m_profundidad == 0) {
                for (char c : crudo)
                    if (!EsBlanco(c))
                        throw Fallo(std::string("XML mal formado: texto fuera del elemento raíz"));
                continue;
            }
            // Plain text is returned as a view on the buffer with no copy. Text broken by a
            // comment or CDATA section arrives as separate Texto events.
            if (crudo.find('&') == std::string_view::npos && crudo.find('\r') == std::string_view::npos) {
                m_texto = crudo;
            } else {
                DecodificarXml(crudo, m_textoDecodificado);
                m_texto = m_textoDecodificado;
            }
            return Evento::Texto;
        }
        // The XML declaration and processing instructions are skipped whole.
        if (n >= 2 && b[1] == '?') {
            const size_t fin = Buscar("?>", 2);
            if (fin == std::string_view::npos)
                throw Fallo(std::string("XML incompleto"));
            m_ini += fin + 2;
            continue;
        }
        if (n >= 2 && b[1] == '!') {
            if (n >= 4 && b[2] == '-' && b[3] == '-') {
                const size_t fin = Buscar("-->", 4);
                if (fin == std::string_view::npos)
                    throw Fallo(std::string("XML incompleto"));
                m_ini += fin + 3;
                continue;
            }
            // A CDATA section is returned raw: no entity decoding and no line-end change.
            if (n >= 9 && std::memcmp(b, "<![CDATA[", 9) == 0) {
                const size_t fin = Buscar("]]>", 9);
                if (fin == std::string_view::npos)
                    throw Fallo(std::string("XML incompleto"));
                m_texto = std::string_view(m_buf.data() + m_ini + 9, fin - 9);
                m_ini += fin + 3;
                if (m_profundidad == 0)
                    throw Fallo(std::string("XML mal formado: texto fuera del elemento raíz"));
                return Evento::Texto;
            }
            // Any other "<!" is refused, so no internal subset can declare entities.
            throw Fallo(std::string("XML con una declaración DOCTYPE (no admitida)"));
        }
        return Etiqueta(FinEtiqueta());
    }
}

LectorXml::Evento LectorXml::Etiqueta(size_t fin)
{
    // fin is the offset of the '>'. tag is what lies between '<' and '>'.
    std::string_view tag(m_buf.data() + m_ini + 1, fin - 1);
    m_ini += fin + 1;
    // An end tag has its trailing whitespace trimmed, and the depth says whether an element is
    // open.
    if (!tag.empty() && tag.front() == '/') {
        tag.remove_prefix(1);
        while (!tag.empty() && EsBlanco(tag.back()))
            tag.remove_suffix(1);
        if (tag.empty() || m_profundidad == 0)
            throw Fallo(std::string("XML mal formado: cierre sin apertura"));
        m_nombre = Local(tag);
        --m_profundidad;
        return Evento::Fin;
    }
    // A trailing '/' marks an empty element; m_finPendiente makes the next call return its Fin.
    bool vacio = false;
    if (!tag.empty() && tag.back() == '/') {
        vacio = true;
        tag.remove_suffix(1);
    }
    size_t i = 0;
    // The name runs to the first whitespace; the rest holds the attributes.
    while (i < tag.size() && !EsBlanco(tag[i]))
        ++i;
    if (i == 0)
        throw Fallo(std::string("XML mal formado: etiqueta sin nombre"));
    // A second element at depth 0 would be a second root.
    if (m_profundidad == 0 && m_hayRaiz)
        throw Fallo(std::string("XML mal formado: más de un elemento raíz"));
    m_hayRaiz = true;
    m_nombre = Local(tag.substr(0, i));
    LeerAtributos(tag.substr(i));
    ++m_profundidad;
    m_finPendiente = vacio;
    return Evento::Inicio;
}

void LectorXml::LeerAtributos(std::string_view r)
{
    // Entries are reused from tag to tag; only the first m_cantidadAtributos are live. This keeps
    // each decoded string's capacity.
    m_cantidadAtributos = 0;
    size_t i = 0;
    for (;;) {
        while (i < r.size() && EsBlanco(r[i]))
            ++i;
        if (i >= r.size())
            return;
        const size_t ini = i;
        while (i < r.size() && r[i] != '=' && !EsBlanco(r[i]))
            ++i;
        const std::string_view nombre = r.substr(ini, i - ini);
        while (i < r.size() && EsBlanco(r[i]))
            ++i;
        if (i >= r.size() || r[i] != '=' || nombre.empty())
            throw Fallo(std::string("XML mal formado: atributo sin valor"));
        ++i;
        while (i < r.size() && EsBlanco(r[i]))
            ++i;
        if (i >= r.size() || (r[i] != '"' && r[i] != '\''))
            throw Fallo(std::string("XML mal formado: atributo sin comillas"));
        const char comilla = r[i++];
        // The value runs to the matching quote; FinEtiqueta has already let '>' stand inside
        // quotes.
        const size_t fin = r.find(comilla, i);
        if (fin == std::string_view::npos)
            throw Fallo(std::string("XML mal formado: atributo sin cerrar"));
        if (m_cantidadAtributos == m_atributos.size())
            m_atributos.emplace_back();
        Atrib& a = m_atributos[m_cantidadAtributos++];
        a.nombre = Local(nombre);
        a.crudo = r.substr(i, fin - i);
        // Decoding waits until Atributo asks for this value.
        a.listo = false;
        i = fin + 1;
    }
}

std::optional<std::string_view> LectorXml::Atributo(std::string_view nombre)
{
    // Linear search by local name; the first match wins.
    for (size_t k = 0; k < m_cantidadAtributos; ++k) {
        Atrib& a = m_atributos[k];
        if (a.nombre != nombre)
            continue;
        if (a.crudo.find('&') == std::string_view::npos)
            return a.crudo;
        // Decoded once per tag and then reused until LeerAtributos resets listo.
        if (!a.listo) {
            DecodificarXml(a.crudo, a.decodificado);
            a.listo = true;
        }
        return std::string_view(a.decodificado);
    }
    return std::nullopt;
}

} // namespace xlsx
