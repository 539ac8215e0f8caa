#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace xlsx {

// Whether XML allows the character at all (tab, line feed, carriage return and from U+0020 on,
// but neither surrogates nor U+FFFE and U+FFFF).
bool CaracterXml(uint32_t codigo);
// Writes a code point (at most U+10FFFF) as UTF-8, one to four bytes; returns the end.
char* EscribirUtf8(char* destino, uint32_t codigo);

// The bytes of a part as the XML readers take them: UTF-8. A workbook's part is UTF-8, or UTF-16
// told by its byte-order mark or its declaration; UTF-16 is turned into UTF-8 as it comes, UTF-8
// is checked as it comes, in the one pass over the part. A part declared in another encoding,
// whose bytes are not what it is, or holding a character XML forbids (a raw NUL or other control
// character), throws Fallo naming the part: nothing is read with replacement characters.
class CodificacionXml
{
public:
    // Fills destino with up to maximo bytes; 0 at the end of the data.
    using Fuente = std::function<size_t(char* destino, size_t maximo)>;

    CodificacionXml(Fuente fuente, std::string parte);

    // The next UTF-8 of the part (the byte-order mark left out); 0 at its end.
    size_t Leer(char* destino, size_t maximo);

    // A part held whole: datos itself when it is UTF-8, else its UTF-8 made in otro.
    static const std::string& Utf8(const std::string& datos, std::string& otro, std::string_view parte);

private:
    enum class Tipo { Utf8, Utf16Le, Utf16Be };

    void Comenzar();
    void ComprobarDeclaracion(std::string_view texto, bool utf16) const;
    void ComprobarUtf8(const char* datos, size_t n);
    size_t Transcodificar(const char* crudo, size_t n, char* destino);
    [[noreturn]] void Prohibido(uint32_t codigo, uint64_t byte) const;
    void Terminar() const;
    [[noreturn]] void Rechazar(const std::string& motivo) const;

    Fuente m_fuente;
    std::string m_parte;
    bool m_comenzado = false;
    Tipo m_tipo = Tipo::Utf8;
    // What the start of the part left to hand out, already UTF-8 and checked.
    std::string m_listo;
    size_t m_entregado = 0;
    std::string m_crudo;
    // A UTF-8 sequence, or a UTF-16 unit or pair, that a read boundary cut.
    uint32_t m_codigo = 0;
    int m_faltan = 0;
    int m_largo = 0;
    unsigned char m_byte = 0;
    bool m_hayByte = false;
    uint32_t m_alto = 0;
    uint64_t m_posicion = 0;
};

} // namespace xlsx
