/*
 * Reads one worksheet of a workbook package whole at construction, then answers questions about
 * its cells after letting the package go. Cargar locates the parts and takes from the styles which
 * formats are dates. It gathers the shared strings into one buffer with offsets, then streams the
 * sheet's XML into compact Registro records whose raw values go into a second buffer. Ordenar
 * sorts the records by row and column and builds a per-row index. Texto finds a cell by its row
 * slice and a binary search, and turns its value into text only then; limits and malformed input
 * throw Fallo while loading.
 */
#include "LectorHoja.h"

#include "ErrorLibro.h"
#include "Estilos.h"
#include "LectorXml.h"
#include "Paquete.h"
#include "PartesLibro.h"
#include "TextoLimpio.h"
#include "Valores.h"

#include <algorithm>

namespace xlsx {

namespace {

// Bounds that keep a hostile file from exhausting memory or time; a real sheet is far below them.
// What a part may inflate to is bounded by the package (kMaximoParteInflada, kMaximaProporcion).
constexpr size_t kMaximoCeldas = 10000000;
// One gigabyte, applied separately to the shared strings (LeerTextos) and to the sheet's own
// values (Agregar).
constexpr size_t kMaximoBytesTextos = 1024u * 1024 * 1024;
// What a cell holds at most in the spreadsheet programs that write these files, in UTF-16 units.
// A character is at most seven bytes of decoded XML text (the escape "_xHHHH_"), so text past
// seven times that is too long whatever it holds, and is not gathered any further.
constexpr size_t kMaximoCaracteresCelda = 32767;
// 7 × 32767 = 229369 bytes of XML text are gathered at most for one cell.
constexpr size_t kMaximoBytesCelda = 7 * kMaximoCaracteresCelda;

// One non-empty cell: 24 bytes whatever its content.
struct Registro
{
    uint32_t fila;
    uint16_t columna;
    // 's' shared string (pos = index), 'i' inline text, 'n', 'b', 'e', 't' (formula text), 'd',
    // 'f' a formula never calculated
    char tipo;
    // The s attribute of the cell; Texto uses it to pick a flag in fechas.
    uint32_t estilo;
    // Length of the value in valores; Texto does not read it for 's'.
    uint32_t largo;
    // For 's', the shared string's index; otherwise the value's offset in valores.
    uint64_t pos;
};

// Gives back the t attribute that TextoValorCelda takes: 't' goes back to "str", and 'n' or any
// other letter to "n".
std::string_view TipoXml(char tipo)
{
    switch (tipo) {
    case 'b': return "b";
    case 'e': return "e";
    case 't': return "str";
    case 'd': return "d";
    default: return "n";
    }
}

// Only decimal digits are taken, with no sign or spaces; leading zeros pass and empty text gives
// siFalta. Testing n before each step keeps n*10+9 within 64 bits; "4294967296" gets through the
// loop and fails the final test.
uint32_t Entero(std::string_view t, uint32_t siFalta)
{
    if (t.empty())
        return siFalta;
    uint64_t n = 0;
    for (char c : t) {
        if (c < '0' || c > '9' || n > 0xFFFFFFFFull)
            throw Fallo("la hoja tiene un número no válido (" + std::string(t.substr(0, 20)) + ")");
        n = n * 10 + uint64_t(c - '0');
    }
    if (n > 0xFFFFFFFFull)
        throw Fallo("la hoja tiene un número no válido (" + std::string(t.substr(0, 20)) + ")");
    return uint32_t(n);
}

// Whether a cell's text (escapes undone) has more characters than a cell may hold.
bool Excede(std::string_view utf8)
{
    // Each UTF-16 unit takes at least one byte, so 32767 bytes or fewer cannot exceed. Below, each
    // byte that starts a character counts one unit, or two for a four-byte one. Example: 9000
    // four-byte characters are 36000 bytes but 18000 units, which is not too many.
    if (utf8.size() <= kMaximoCaracteresCelda)
        return false;
    size_t unidades = 0;
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        if ((b & 0xC0) != 0x80)
            unidades += b >= 0xF0 ? 2 : 1;
    }
    return unidades > kMaximoCaracteresCelda;
}

std::string NombreCelda(uint32_t fila, uint32_t columna)
{
    // The cell's spreadsheet name, made by TextoCelda.
    return TextoCelda(Celda{int(fila), int(columna)});
}

Fallo CeldaLarga(uint32_t fila, uint32_t columna)
{
    // The column is named by the letters before the first digit of the cell's name.
    const std::string celda = NombreCelda(fila, columna);
    return Fallo("la celda " + celda + " (fila " + std::to_string(fila) + ", columna " +
                 celda.substr(0, celda.find_first_of("0123456789")) +
                 ") tiene más de 32.767 caracteres, lo más que admite una celda");
}

Fallo EscapeProhibido(const std::string& donde, const std::string& escape)
{
    return Fallo(donde + " tiene un escape de un carácter que XML no admite (" + escape + ")");
}

// Which copy a spreadsheet program would show depends on the program: neither is taken.
Fallo CeldaRepetida(uint32_t fila, uint32_t columna)
{
    return Fallo("la hoja tiene la celda " + NombreCelda(fila, columna) + " dos veces");
}

LectorXml::Fuente FuenteDe(Paquete::Flujo& flujo)
{
    // The stream is captured by reference, so it must outlive the LectorXml; in LeerTextos and
    // LeerHoja it is declared first.
    return [&flujo](char* destino, size_t maximo) { return flujo.Leer(destino, maximo); };
}

} // namespace

struct LectorHoja::Impl
{
    // Held while the sheet is read, then let go: the cells are all kept here.
    std::shared_ptr<const Paquete> paquete;
    // The name put in the errors that Texto throws.
    QString nombre;
    // Whether dates count from 1904; passed to TextoValorCelda.
    bool fechas1904 = false;
    // Whether the workbook asks to be recalculated on load; then every formula cell is stored as
    // 'f'.
    bool recalcular = false;
    // Indexed by a cell's style number: whether that style shows a date. It stays empty when there
    // is no styles part.
    std::vector<bool> fechas;
    // Every shared string, with escapes undone, end to end.
    std::string textos;
    // Starts with 0 and gets each string's end offset, so string k is textos from inicioTextos[k]
    // to inicioTextos[k+1]; the size is the count plus one.
    std::vector<uint64_t> inicioTextos;
    // Shared strings longer than a cell may hold, in ascending order: a cell that shows one is refused.
    std::vector<uint32_t> textosLargos;
    // Raw text of each stored value that is not a shared string, end to end.
    std::string valores;
    // One record per stored cell, sorted by row then column once Ordenar has run.
    std::vector<Registro> celdas;
    // Row r's cells run from celdas[inicioFila[r]] up to celdas[inicioFila[r+1]]; the index is
    // sized to the last row plus two.
    std::vector<uint32_t> inicioFila;

    void Cargar();
    void LeerTextos(const std::string& parte);
    void LeerHoja(const std::string& parte);
    void Agregar(const Registro& r, std::string_view contenido);
    void Ordenar();
};

void LectorHoja::Impl::Cargar()
{
    // The order matters. fechas must exist before the sheet checks each cell's style, and the
    // shared strings before it checks each index. Ordenar needs every cell.
    const PartesLibro partes = LocalizarPartes(*paquete);
    fechas1904 = partes.fechas1904;
    recalcular = partes.recalcular;
    if (!partes.estilos.empty()) {
        const std::string xml = paquete->Leer(partes.estilos, kMaximoParteChica);
        const Estilos estilos(&xml);
        fechas.resize(estilos.CantidadFormatos());
        for (size_t i = 0; i < fechas.size(); ++i)
            fechas[i] = estilos.EsFecha(uint32_t(i));
    }
    // Pushed even without a shared string part, so an 's' cell then fails the index test in
    // LeerHoja.
    inicioTextos.push_back(0);
    if (!partes.textos.empty())
        LeerTextos(partes.textos);
    LeerHoja(partes.hoja);
    Ordenar();
}

void LectorHoja::Impl::LeerTextos(const std::string& parte)
{
    auto flujo = paquete->Abrir(parte);
    LectorXml x(FuenteDe(*flujo), parte);
    // enT is set only inside si and outside rPh. Phonetic runs are left out, while text split over
    // several runs of one si is joined.
    bool enSi = false, enT = false, larga = false;
    int fonetica = 0;
    std::string actual;
    for (;;) {
        const LectorXml::Evento e = x.Siguiente();
        if (e == LectorXml::Evento::Final)
            break;
        if (e == LectorXml::Evento::Texto) {
            if (enT && !larga) {
                // Once the text passes kMaximoBytesCelda it is dropped and nothing more is
                // gathered, since the string is known to be too long.
                larga = actual.size() + x.Texto().size() > kMaximoBytesCelda;
                if (larga)
                    actual.clear();
                else
                    actual += x.Texto();
            }
            continue;
        }
        const std::string_view n = x.Nombre();
        if (e == LectorXml::Evento::Inicio) {
            if (n == "si") {
                enSi = true;
                larga = false;
                fonetica = 0;
                actual.clear();
            } else if (n == "rPh") {
                // fonetica counts the open rPh elements.
                ++fonetica;
            } else if (n == "t" && enSi && fonetica == 0) {
                enT = true;
            }
        } else if (n == "t") {
            enT = false;
        } else if (n == "rPh") {
            --fonetica;
        } else if (n == "si" && enSi) {
            enSi = false;
            // DesescaparTexto works on actual itself; a non-empty return is the escape of a
            // character XML forbids.
            const std::string prohibido = DesescaparTexto(actual);
            if (!prohibido.empty())
                throw EscapeProhibido("la parte " + parte, prohibido);
            // A long string is stored empty so later indexes stay right. Its index is kept so a
            // cell showing it is refused; indexes only grow, so textosLargos stays sorted for
            // binary_search.
            if (larga || Excede(actual)) {
                textosLargos.push_back(uint32_t(inicioTextos.size() - 1));
                actual.clear();
            }
            textos += actual;
            if (textos.size() > kMaximoBytesTextos || inicioTextos.size() > kMaximoCeldas)
                throw Fallo(std::string("la tabla de textos es demasiado grande"));
            inicioTextos.push_back(textos.size());
        }
    }
}

void LectorHoja::Impl::Agregar(const Registro& r, std::string_view contenido)
{
    // Every stored cell counts against kMaximoCeldas, shared-string cells included.
    if (celdas.size() >= kMaximoCeldas)
        throw Fallo(std::string("la hoja tiene demasiadas celdas"));
    Registro n = r;
    // A shared-string cell keeps only the index the caller put in pos. Every other kind appends
    // its content to valores, and an 'f' cell appends nothing, with length 0.
    if (n.tipo != 's') {
        if (valores.size() + contenido.size() > kMaximoBytesTextos)
            throw Fallo(std::string("la hoja es demasiado grande"));
        n.pos = valores.size();
        n.largo = uint32_t(contenido.size());
        valores.append(contenido);
    }
    celdas.push_back(n);
}

void LectorHoja::Impl::LeerHoja(const std::string& parte)
{
    auto flujo = paquete->Abrir(parte);
    LectorXml x(FuenteDe(*flujo), parte);
    bool enDatos = false, enCelda = false, enV = false, enT = false, enIs = false, formula = false, conValor = false;
    int fonetica = 0;
    // fila and columna are the latest cell's position; filaPrevia and columnaPrevia catch a cell
    // repeated right after itself.
    uint32_t fila = 0, columna = 0, filaPrevia = 0, columnaPrevia = 0;
    // Whether the row's number is known: every cell of the row must then be in it.
    bool filaFija = false;
    Registro r{};
    std::string tipo, valor, texto;
    for (;;) {
        const LectorXml::Evento e = x.Siguiente();
        if (e == LectorXml::Evento::Final)
            break;
        if (e == LectorXml::Evento::Texto) {
            std::string* destino = enV ? &valor : enT ? &texto : nullptr;
            if (destino) {
                if (destino->size() + x.Texto().size() > kMaximoBytesCelda)
                    throw CeldaLarga(fila, columna);
                *destino += x.Texto();
            }
            continue;
        }
        const std::string_view n = x.Nombre();
        if (e == LectorXml::Evento::Inicio) {
            // Everything before sheetData is skipped.
            if (!enDatos) {
                enDatos = n == "sheetData";
            } else if (enCelda) {
                if (n == "v")
                    enV = conValor = true;
                else if (n == "f")
                    formula = true;
                else if (n == "is")
                    enIs = true;
                else if (n == "rPh" && enIs)
                    ++fonetica;
                else if (n == "t" && enIs && fonetica == 0)
                    enT = true;
            } else if (n == "row") {
                const auto ref = x.Atributo("r");
                // A row without r follows the previous one: after row 5 comes row 6.
                fila = ref ? Entero(*ref, 0) : fila + 1;
                filaFija = ref.has_value();
                if (fila < 1 || fila > uint32_t(kMaximoFilas))
                    throw Fallo("la hoja tiene una fila fuera de los límites (" + std::to_string(fila) + ")");
                // Cells without r then count up from column 1.
                columna = 0;
            } else if (n == "c") {
                const auto ref = x.Atributo("r");
                // A reference moves the count: after a cell at column 4, a cell without r is
                // column 5.
                if (ref && !ref->empty()) {
                    const auto celda = LeerCelda(*ref);
                    if (!celda)
                        throw Fallo("la hoja tiene una referencia de celda no válida (" +
                                    std::string(ref->substr(0, 20)) + ")");
                    if (filaFija && uint32_t(celda->fila) != fila)
                        throw Fallo("la hoja tiene la celda " + TextoCelda(*celda) + " en la fila " +
                                    std::to_string(fila));
                    fila = uint32_t(celda->fila);
                    columna = uint32_t(celda->columna);
                } else if (++columna > uint32_t(kMaximoColumnas) || fila == 0) {
                    throw Fallo(std::string("la hoja tiene una celda fuera de los límites"));
                }
                // From the first cell on the row is settled: in a row without r, the first cell's
                // reference fixes it for the others.
                filaFija = true;
                // Only a repeat right after itself is caught here; Ordenar finds any other after
                // sorting.
                if (fila == filaPrevia && columna == columnaPrevia)
                    throw CeldaRepetida(fila, columna);
                filaPrevia = fila;
                columnaPrevia = columna;
                tipo = x.Atributo("t").value_or("n");
                r.fila = fila;
                r.columna = uint16_t(columna);
                r.estilo = Entero(x.Atributo("s").value_or(""), 0);
                // Style 0 is the default one, which a workbook without styles holds too.
                if (r.estilo != 0 && r.estilo >= fechas.size())
                    throw Fallo("la celda " + NombreCelda(fila, columna) + " remite a un estilo que no existe (" +
                                std::to_string(r.estilo) + ")");
                enCelda = true;
                // The previous cell's state is cleared.
                formula = conValor = false;
                fonetica = 0;
                valor.clear();
                texto.clear();
            }
            continue;
        }
        if (!enCelda) {
            if (enDatos && n == "sheetData") {
                // The rest is read too: the archive checks a part's checksum only at its end.
                while (x.Siguiente() != LectorXml::Evento::Final) {
                }
                break;
            }
            continue;
        }
        if (n == "v") {
            enV = false;
        } else if (n == "t") {
            enT = false;
        } else if (n == "rPh") {
            --fonetica;
        } else if (n == "is") {
            enIs = false;
        } else if (n == "c") {
            enCelda = enV = enT = enIs = false;
            // An inline string keeps its text with escapes undone; an empty one stores no cell.
            if (tipo == "inlineStr") {
                const std::string prohibido = DesescaparTexto(texto);
                if (!prohibido.empty())
                    throw EscapeProhibido("la celda " + NombreCelda(fila, columna), prohibido);
                if (Excede(texto))
                    throw CeldaLarga(fila, columna);
                if (!texto.empty()) {
                    r.tipo = 'i';
                    Agregar(r, texto);
                }
            } else if (formula && (recalcular || (valor.empty() && (!conValor || tipo != "str")))) {
                // A formula never calculated has no value to give, and says so when it is read.
                // Only a text formula's value may be empty (""). A workbook to be recalculated on
                // load keeps what its writer put in place of the values (often 0 for each).
                r.tipo = 'f';
                Agregar(r, {});
            } else if (valor.empty()) {
                // No value: an empty cell, perhaps formatted.
            } else if (tipo == "s") {
                r.tipo = 's';
                // Example: with three shared strings inicioTextos has four entries, so index 3
                // gives 3 + 1 >= 4 and is refused; index 2 is the last one taken.
                r.pos = Entero(valor, 0);
                if (r.pos + 1 >= inicioTextos.size())
                    throw Fallo("la celda " + NombreCelda(fila, columna) +
                                " remite a un texto compartido que no existe");
                if (!textosLargos.empty() &&
                    std::binary_search(textosLargos.begin(), textosLargos.end(), uint32_t(r.pos)))
                    throw CeldaLarga(fila, columna);
                Agregar(r, {});
            } else {
                // Only texts (a formula's, an error's) are escaped.
                const bool escapado = (tipo == "str" || tipo == "e") && valor.find("_x") != std::string::npos;
                // A value over 32767 bytes may still hold few enough characters, so it is counted
                // with escapes undone. The stored value stays escaped, and a forbidden escape
                // counts only in a text.
                if (escapado || valor.size() > kMaximoCaracteresCelda) {
                    std::string desescapado = valor;
                    const std::string prohibido = DesescaparTexto(desescapado);
                    if (escapado && !prohibido.empty())
                        throw EscapeProhibido("la celda " + NombreCelda(fila, columna), prohibido);
                    if (Excede(desescapado))
                        throw CeldaLarga(fila, columna);
                }
                // Any other t value is stored as a number.
                r.tipo = tipo == "b" ? 'b' : tipo == "e" ? 'e' : tipo == "str" ? 't' : tipo == "d" ? 'd' : 'n';
                Agregar(r, valor);
            }
        }
    }
}

void LectorHoja::Impl::Ordenar()
{
    // Strict order: two records of one cell come neither before the other.
    auto antes = [](const Registro& a, const Registro& b) {
        return a.fila != b.fila ? a.fila < b.fila : a.columna < b.columna;
    };
    auto fuera = [&](const Registro& a, const Registro& b) { return !antes(a, b); };
    // Sorting runs only when the records are not already strictly ascending, as they are for a
    // sheet written in order. After the sort, a pair out of strict order can only be one cell
    // twice.
    if (std::adjacent_find(celdas.begin(), celdas.end(), fuera) != celdas.end()) {
        std::sort(celdas.begin(), celdas.end(), antes);
        const auto repetida = std::adjacent_find(celdas.begin(), celdas.end(), fuera);
        if (repetida != celdas.end())
            throw CeldaRepetida(repetida->fila, repetida->columna);
    }
    celdas.shrink_to_fit();
    const uint32_t ultima = celdas.empty() ? 0 : celdas.back().fila;
    // Example: cells in rows 1, 1 and 3 count 2 at index 2 and 1 at index 4, which sum to [0, 0,
    // 2, 2, 3]. Row 1 is celdas 0 to 2, row 2 is empty and row 3 is celdas 2 to 3.
    inicioFila.assign(size_t(ultima) + 2, 0);
    for (const Registro& c : celdas)
        ++inicioFila[c.fila + 1];
    for (size_t i = 1; i < inicioFila.size(); ++i)
        inicioFila[i] += inicioFila[i - 1];
}

LectorHoja::LectorHoja(const QString& ruta) : d(std::make_unique<Impl>())
{
    d->nombre = ruta;
    // The package is opened and read inside Proteger, with the path and the action "leer".
    Proteger(ruta, QStringLiteral("leer"), [&] {
        d->paquete = Paquete::DesdeArchivo(ruta);
        d->Cargar();
    });
    // The archive is let go once loaded; everything Texto needs is in d.
    d->paquete.reset();
}

LectorHoja::LectorHoja(std::shared_ptr<const Paquete> paquete) : d(std::make_unique<Impl>())
{
    d->paquete = std::move(paquete);
    d->nombre = d->paquete->Nombre();
    Proteger(d->nombre, QStringLiteral("leer"), [&] { d->Cargar(); });
    // Only this reader's reference is dropped; the caller's pointer still holds the package.
    d->paquete.reset();
}

LectorHoja::~LectorHoja() = default;

QString LectorHoja::Texto(const Celda& celda) const
{
    // A row below 1 or past the last indexed one has no cells and gives empty text, as does a
    // missing cell.
    if (celda.fila < 1 || size_t(celda.fila) + 1 >= d->inicioFila.size())
        return {};
    const auto desde = d->celdas.begin() + d->inicioFila[size_t(celda.fila)];
    const auto hasta = d->celdas.begin() + d->inicioFila[size_t(celda.fila) + 1];
    // A row's records are sorted by column, so lower_bound finds the column or where it would
    // stand.
    const auto it = std::lower_bound(desde, hasta, celda.columna,
                                     [](const Registro& r, int columna) { return r.columna < columna; });
    if (it == hasta || it->columna != celda.columna)
        return {};
    if (it->tipo == 'f')
        throw CrearErrorLibro(d->nombre, QStringLiteral("leer"),
                              QStringLiteral("la celda %1 tiene una fórmula sin valor calculado")
                                  .arg(QString::fromStdString(TextoCelda(celda))));
    // Cell texts enter the program here: a raw NUL byte in the XML must not reach a statement.
    if (it->tipo == 's') {
        // pos + 1 lies within inicioTextos, as LeerHoja checked when the cell was read.
        const uint64_t ini = d->inicioTextos[it->pos], fin = d->inicioTextos[it->pos + 1];
        return TextoLimpio(QString::fromUtf8(d->textos.data() + ini, qsizetype(fin - ini)));
    }
    if (it->tipo == 'i')
        return TextoLimpio(QString::fromUtf8(d->valores.data() + it->pos, qsizetype(it->largo)));
    // A style outside fechas, as style 0 is when the workbook has no styles, is not a date.
    return TextoLimpio(TextoValorCelda(TipoXml(it->tipo), d->valores.substr(it->pos, it->largo),
                                       it->estilo < d->fechas.size() && d->fechas[it->estilo], d->fechas1904));
}

QString LectorHoja::Texto(const QString& celda) const
{
    const auto c = LeerCelda(celda);
    if (!c)
        throw CrearErrorLibro(d->nombre, QStringLiteral("leer"), QStringLiteral("\"%1\" no es una celda").arg(celda));
    return Texto(*c);
}

int LectorHoja::UltimaFila() const
{
    // The index holds the last row plus two entries, so this is the last row holding a cell, or 0
    // when none does.
    return d->inicioFila.empty() ? 0 : int(d->inicioFila.size()) - 2;
}

int LectorHoja::SiguienteFila(int fila) const
{
    const int ultima = UltimaFila();
    fila = std::max(fila, 1);
    // Rows with an empty slice are skipped. Example: with cells only in rows 1 and 3,
    // SiguienteFila(2) gives 3 and SiguienteFila(4) gives 4, past UltimaFila, which ends a walk.
    while (fila <= ultima && d->inicioFila[size_t(fila)] == d->inicioFila[size_t(fila) + 1])
        ++fila;
    return fila;
}

size_t LectorHoja::CantidadCeldas() const
{
    // Cells with no value are not counted; formula cells stored without a calculated value are.
    return d->celdas.size();
}

} // namespace xlsx
