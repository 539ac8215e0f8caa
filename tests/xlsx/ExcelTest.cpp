/*
 * Drives the spreadsheet object model (Excel, Workbooks, LibroExcel, HojaExcel, RangoExcel) over
 * freshly built sample templates, saves, and then checks the resulting file from outside: with
 * openpyxl through LeerConOpenpyxl, with the program's own xlsx::LectorHoja, and by reading zip
 * parts and their XML directly. The fixture builds the template in a temporary folder before each
 * test and replaces the desktop opener with one that records each path and reports success. Tests
 * edit copies made by Copia, so the template itself stays as built. Failures are caught as
 * xlsx::ErrorLibro or ErrorEjecucion and checked for their step, detail and description.
 */
#include "Excel.h"
#include "LectorHoja.h"
#include "LectorIndependiente.h"
#include "MuestrasXlsx.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <sys/resource.h>
#include <xlsxwriter.h>

namespace {

// Both constants are compared with CeldaLeida::relleno, the ARGB fill text openpyxl reports after
// SetColorIndex with the noted index.
const QString kAzul = QStringLiteral("FF99CCFF");    // colour index 37
const QString kCeleste = QStringLiteral("FFCCFFFF"); // colour index 20

// Gives every test its own temporary folder holding a freshly built template and a recording
// opener, both undone when the test ends.
class PlantillasExcel : public ::testing::Test
{
protected:
    // Removed with everything in it when the fixture is destroyed, so every file a test writes
    // lives only for that test.
    QTemporaryDir carpeta;
    QString plantilla;
    // Paths the replaced opener was asked to show, in call order; tests compare it to know which
    // workbooks SetVisible handed over and how often.
    QStringList mostrados;

    void SetUp() override
    {
        plantilla = carpeta.filePath(QStringLiteral("imd.xlsx"));
        muestras::CrearPlantilla(plantilla);
        // Returning true tells Excel the workbook was shown; TearDown resets the opener to empty,
        // which also undoes any opener a test installs itself.
        Excel::EstablecerAbridor([this](const QString& ruta) {
            mostrados << ruta;
            return true;
        });
    }
    void TearDown() override { Excel::EstablecerAbridor({}); }

    // The earlier file is removed first because QFile::copy does not overwrite; a failed copy is
    // flagged by EXPECT_TRUE without stopping the test.
    QString Copia(const QString& nombre)
    {
        const QString ruta = carpeta.filePath(nombre);
        QFile::remove(ruta);
        EXPECT_TRUE(QFile::copy(plantilla, ruta));
        return ruta;
    }

    // Returns the ErrorLibro that accion throws. When nothing is thrown it records a failure and
    // returns a default-built error, whose empty fields make the caller's later checks fail as
    // well; exceptions of other types pass through.
    static xlsx::ErrorLibro ErrorDe(const std::function<void()>& accion)
    {
        try {
            accion();
        } catch (const xlsx::ErrorLibro& e) {
            return e;
        }
        ADD_FAILURE() << "no error";
        return {};
    }
};

// Styles a header cell the way the report blocks do: plain weight, fill by colour index, size 10
// and alignment 2, which the checks read back as left.
void Encabezado(HojaExcel& hoja, const QString& celda, const QString& texto, int color)
{
    RangoExcel r = hoja.Range(celda);
    r.SetValue(texto);
    r.Font().SetBold(false);
    r.Interior().SetColorIndex(color);
    r.Font().SetSize(10);
    r.SetHorizontalAlignment(2);
}

// Like Encabezado but with no fill, so openpyxl reports an empty relleno for these cells.
void Dato(HojaExcel& hoja, const QString& celda, const QString& texto)
{
    RangoExcel r = hoja.Range(celda);
    r.SetValue(texto);
    r.Font().SetBold(false);
    r.Font().SetSize(10);
    r.SetHorizontalAlignment(2);
}

// All four sides must carry the same openpyxl border style name (thin, hair, medium); celda only
// labels the failure messages.
void EsperarBordes(const CeldaLeida& c, const char* estilo, const char* celda)
{
    EXPECT_EQ(c.bordeIzquierdo, estilo) << celda;
    EXPECT_EQ(c.bordeDerecho, estilo) << celda;
    EXPECT_EQ(c.bordeSuperior, estilo) << celda;
    EXPECT_EQ(c.bordeInferior, estilo) << celda;
}

} // namespace

// Builds the detailed report's blocks cell by cell, saves, hands the file to the opener and reads
// it with openpyxl to check values, fonts, fills, alignment, borders, merges, and that the
// template's own sheets, names, header and page setup survive.
TEST_F(PlantillasExcel, TheDetailedReportBlocksReadBackInOpenpyxl)
{
    const QString ruta = Copia(QStringLiteral("temp_imd.xlsx"));
    Excel app;
    LibroExcel* libro = app.Workbooks().Open(ruta);
    HojaExcel hoja = libro->Worksheets(1);
    libro->Activate();
    hoja.Range(QStringLiteral("C6")).SetValue(QStringLiteral("01/03/2024"));
    hoja.Range(QStringLiteral("F6")).SetValue(QStringLiteral("31/03/2024"));
    // Both section titles get the same bold, size 12, colour 37 styling; the loop below checks
    // each of them read back as kAzul and size 12.
    for (const auto& [celda, texto] : {std::pair{"B9", "Categoria"}, std::pair{"B11", "Causa"}}) {
        RangoExcel r = hoja.Range(QString::fromLatin1(celda));
        r.SetValue(QString::fromLatin1(texto));
        r.Font().SetBold(true);
        r.Interior().SetColorIndex(37);
        r.Font().SetSize(12);
    }
    hoja.Range(QStringLiteral("B10")).SetValue(QStringLiteral("Demoras"));
    hoja.Range(QStringLiteral("B10")).Font().SetSize(18);
    // The merge is made first, then value, size and alignment go to B12, its upper-left cell,
    // which is the cell openpyxl reports.
    hoja.Range(QStringLiteral("B12"), QStringLiteral("D12")).Merge();
    hoja.Range(QStringLiteral("B12"), QStringLiteral("D12")).Font().SetSize(14);
    hoja.Range(QStringLiteral("B12")).SetValue(QStringLiteral("Salida tarde"));
    // The checks below expect this alignment read back as right.
    hoja.Range(QStringLiteral("B12")).SetHorizontalAlignment(-4152);
    hoja.Range(QStringLiteral("F12"), QStringLiteral("G12")).Merge();
    hoja.Range(QStringLiteral("F12")).SetValue(QStringLiteral("Cantidad:"));
    hoja.Range(QStringLiteral("F12")).Font().SetBold(true);
    // Passing a double writes a numeric cell: H12 must read back with type n and value 1, not as
    // text.
    hoja.Range(QStringLiteral("H12")).SetValue(1.0);
    hoja.Range(QStringLiteral("H12")).Font().SetBold(true);
    // Complaint block at row 14.
    Encabezado(hoja, QStringLiteral("B14"), QStringLiteral("ID Reclamo"), 37);
    Encabezado(hoja, QStringLiteral("C14"), QStringLiteral("Fecha"), 37);
    Encabezado(hoja, QStringLiteral("D14"), QStringLiteral("Unidad"), 37);
    // The merge exists before Encabezado writes E14, so the header text and style land on the
    // merge's upper-left cell.
    hoja.Range(QStringLiteral("E14"), QStringLiteral("F14")).Merge();
    Encabezado(hoja, QStringLiteral("E14"), QStringLiteral("Trayecto Desde"), 37);
    hoja.Range(QStringLiteral("G14"), QStringLiteral("H14")).Merge();
    hoja.Range(QStringLiteral("G14")).SetValue(QStringLiteral("Trayecto Hasta"));
    // Weight 1 over the whole block and then weight 2 over its header row: the later call wins on
    // row 14, so the checks expect thin borders there and hair on row 15.
    hoja.Range(QStringLiteral("B14"), QStringLiteral("H15")).Borders().SetWeight(1);
    hoja.Range(QStringLiteral("B14"), QStringLiteral("H14")).Borders().SetWeight(2);
    // G14 gets its value and styles one call at a time, in a different order than Encabezado, and
    // must end up identical to the other header cells.
    hoja.Range(QStringLiteral("G14")).Font().SetBold(false);
    hoja.Range(QStringLiteral("G14")).Interior().SetColorIndex(37);
    hoja.Range(QStringLiteral("G14")).Font().SetSize(10);
    hoja.Range(QStringLiteral("G14")).SetHorizontalAlignment(2);
    // B15 gets a number and no Dato call; it is still expected with size 10, no fill and hair
    // borders like its neighbours.
    hoja.Range(QStringLiteral("B15")).SetValue(1234.0);
    hoja.Range(QStringLiteral("B15")).Font().SetSize(10);
    hoja.Range(QStringLiteral("B15")).SetHorizontalAlignment(2);
    Dato(hoja, QStringLiteral("C15"), QStringLiteral("15/03/2024"));
    Dato(hoja, QStringLiteral("D15"), QStringLiteral("Coche 12"));
    hoja.Range(QStringLiteral("E15"), QStringLiteral("F15")).Merge();
    Dato(hoja, QStringLiteral("E15"), QStringLiteral("Retiro"));
    // The second block repeats the two-weight pattern on rows 17 and 18 with colour index 20; F17
    // is filled after its borders are set and must still read back kCeleste with thin borders.
    hoja.Range(QStringLiteral("B17"), QStringLiteral("C17")).Merge();
    Encabezado(hoja, QStringLiteral("B17"), QStringLiteral("Responsables / Conductores"), 20);
    hoja.Range(QStringLiteral("F17"), QStringLiteral("H17")).Merge();
    hoja.Range(QStringLiteral("F17")).SetValue(QStringLiteral("Usuario"));
    hoja.Range(QStringLiteral("B17"), QStringLiteral("H18")).Borders().SetWeight(1);
    hoja.Range(QStringLiteral("B17"), QStringLiteral("H17")).Borders().SetWeight(2);
    hoja.Range(QStringLiteral("F17")).Interior().SetColorIndex(20);
    hoja.Range(QStringLiteral("F18")).SetValue(7.0);
    // Follow-up text block: merged over two rows, justified and distributed.
    hoja.Range(QStringLiteral("b21"), QStringLiteral("H22")).Merge();
    // The merge is addressed with a lower-case b21, which openpyxl later reports as B21 and
    // B21:H22; the two alignments are expected back as justify and distributed.
    hoja.Range(QStringLiteral("b21"), QStringLiteral("H22")).SetHorizontalAlignment(-4130);
    hoja.Range(QStringLiteral("b21"), QStringLiteral("H22")).SetVerticalAlignment(5);
    hoja.Range(QStringLiteral("b21")).SetValue(QStringLiteral("Se llamó al pasajero"));
    // Save writes the file before SetVisible, so the opener receives a saved workbook; it must
    // have been given exactly this path once.
    libro->Save();
    app.SetVisible(true);
    EXPECT_EQ(mostrados, QStringList{ruta});

    // A non-empty error means openpyxl could not read the file, and nothing after it could be
    // checked, hence ASSERT rather than EXPECT.
    const LibroLeido l = LeerConOpenpyxl(ruta);
    ASSERT_TRUE(l.error.isEmpty()) << l.error.toStdString();
    EXPECT_EQ(l.Celda("C6").valor.toString(), QStringLiteral("01/03/2024"));
    for (const char* c : {"B9", "B11"}) {
        EXPECT_TRUE(l.Celda(c).negrita) << c;
        EXPECT_EQ(l.Celda(c).relleno, kAzul) << c;
        EXPECT_EQ(l.Celda(c).tamano, 12) << c;
    }
    EXPECT_EQ(l.Celda("B9").valor.toString(), QStringLiteral("Categoria"));
    EXPECT_EQ(l.Celda("B10").tamano, 18);
    EXPECT_FALSE(l.Celda("B10").negrita);
    EXPECT_EQ(l.Celda("B12").valor.toString(), QStringLiteral("Salida tarde"));
    EXPECT_EQ(l.Celda("B12").tamano, 14);
    EXPECT_EQ(l.Celda("B12").horizontal, QStringLiteral("right"));
    EXPECT_TRUE(l.Celda("F12").negrita);
    EXPECT_EQ(l.Celda("H12").valor.toDouble(), 1);
    EXPECT_EQ(l.Celda("H12").tipo, QStringLiteral("n"));
    EXPECT_TRUE(l.Celda("H12").negrita);
    for (const char* c : {"B14", "C14", "D14", "E14", "G14"}) {
        const CeldaLeida e = l.Celda(c);
        EXPECT_FALSE(e.negrita) << c;
        EXPECT_EQ(e.relleno, kAzul) << c;
        EXPECT_EQ(e.tamano, 10) << c;
        EXPECT_EQ(e.horizontal, QStringLiteral("left")) << c;
        EsperarBordes(e, "thin", c);
    }
    EXPECT_EQ(l.Celda("G14").valor.toString(), QStringLiteral("Trayecto Hasta"));
    EXPECT_EQ(l.Celda("B15").valor.toDouble(), 1234);
    for (const char* c : {"B15", "C15", "D15", "E15"}) {
        EXPECT_EQ(l.Celda(c).tamano, 10) << c;
        EXPECT_EQ(l.Celda(c).relleno, QString()) << c;
        EsperarBordes(l.Celda(c), "hair", c);
    }
    EXPECT_EQ(l.Celda("B17").relleno, kCeleste);
    EXPECT_EQ(l.Celda("F17").relleno, kCeleste);
    EsperarBordes(l.Celda("B17"), "thin", "B17");
    EsperarBordes(l.Celda("F17"), "thin", "F17");
    EsperarBordes(l.Celda("F18"), "hair", "F18");
    EXPECT_EQ(l.Celda("F18").valor.toDouble(), 7);
    EXPECT_EQ(l.Celda("B21").horizontal, QStringLiteral("justify"));
    EXPECT_EQ(l.Celda("B21").vertical, QStringLiteral("distributed"));
    // A1:D1 belongs to the template itself, so merges that were already there must survive next to
    // the eight made here.
    EXPECT_EQ(l.combinadas, (QStringList{"A1:D1", "B12:D12", "B17:C17", "B21:H22", "E14:F14", "E15:F15", "F12:G12",
                                         "F17:H17", "G14:H14"}));
    // What the template held beyond the cells stays.
    EXPECT_EQ(l.hojas, (QStringList{"Sheet1", "Datos"}));
    // definidos holds the defined names as one text, printed whole on failure.
    EXPECT_TRUE(l.definidos.contains(QStringLiteral("Periodo"))) << l.definidos.toStdString();
    EXPECT_EQ(l.encabezado, QStringLiteral("Reclamos"));
    EXPECT_TRUE(l.apaisado);
    EXPECT_EQ(l.Celda("A1").valor.toString(), QStringLiteral("Informe de reclamos"));
    EXPECT_TRUE(l.Celda("A1").negrita);
    EXPECT_EQ(l.Celda("A1").horizontal, QStringLiteral("center"));
}

// Setting one attribute on a formatted cell must derive a new format from the old one: C6 keeps
// its font name, font colour, number format and medium borders after bold, size and fill change.
TEST_F(PlantillasExcel, DerivedFormatsKeepTheCellsFontBordersAndNumberFormat)
{
    const QString ruta = Copia(QStringLiteral("c6.xlsx"));
    Excel app;
    LibroExcel* libro = app.Workbooks().Open(ruta);
    HojaExcel hoja = libro->Worksheets(1);
    hoja.Range(QStringLiteral("C6")).SetValue(3.5);
    hoja.Range(QStringLiteral("C6")).Font().SetBold(true);
    hoja.Range(QStringLiteral("C6")).Font().SetSize(12);
    hoja.Range(QStringLiteral("C6")).Interior().SetColorIndex(20);
    // An empty cell of a formatted column or row takes that format when it is written.
    hoja.Range(QStringLiteral("F20")).SetValue(QStringLiteral("en F"));
    hoja.Range(QStringLiteral("B30")).SetValue(QStringLiteral("en la fila 30"));
    hoja.Range(QStringLiteral("B31")).SetValue(QStringLiteral("sin formato"));
    // Only the size changes on A1; the template's bold, font name and centring must remain.
    hoja.Range(QStringLiteral("A1")).Font().SetSize(16);
    libro->Save();

    const LibroLeido l = LeerConOpenpyxl(ruta);
    ASSERT_TRUE(l.error.isEmpty()) << l.error.toStdString();
    const CeldaLeida c6 = l.Celda("C6");
    EXPECT_EQ(c6.valor.toDouble(), 3.5);
    EXPECT_TRUE(c6.negrita);
    EXPECT_EQ(c6.tamano, 12);
    EXPECT_EQ(c6.fuente, QStringLiteral("Arial"));
    EXPECT_EQ(c6.colorFuente, QStringLiteral("FF1F497D"));
    EXPECT_EQ(c6.formato, QStringLiteral("0.00"));
    EXPECT_EQ(c6.relleno, kCeleste);
    EsperarBordes(c6, "medium", "C6");
    EXPECT_EQ(l.Celda("F20").relleno, QStringLiteral("FFFFFF00"));
    EXPECT_TRUE(l.Celda("B30").cursiva);
    EXPECT_FALSE(l.Celda("B31").cursiva);
    EXPECT_EQ(l.Celda("B31").relleno, QString());
    const CeldaLeida a1 = l.Celda("A1");
    EXPECT_EQ(a1.tamano, 16);
    EXPECT_TRUE(a1.negrita);
    EXPECT_EQ(a1.fuente, QStringLiteral("Arial"));
    EXPECT_EQ(a1.horizontal, QStringLiteral("center"));
}

// Writes the same styles to 2000 cells, several times over, and checks that styles.xml grows by
// only a handful of entries.
TEST_F(PlantillasExcel, IdenticalFormatsAreSharedNotMultiplied)
{
    const QString ruta = Copia(QStringLiteral("muchas.xlsx"));
    // Parses styles.xml from the saved zip, checks that the list's count attribute equals its real
    // number of children, and returns that number.
    auto contar = [](const QString& archivo, const char* lista) {
        pugi::xml_document d;
        const std::string xml = muestras::Partes(archivo)["xl/styles.xml"];
        d.load_buffer(xml.data(), xml.size());
        const pugi::xml_node n = d.document_element().child(lista);
        const auto elementos = std::distance(n.begin(), n.end());
        EXPECT_EQ(n.attribute("count").as_llong(), elementos) << lista;
        return elementos;
    };
    const auto xfsAntes = contar(ruta, "cellXfs");
    const auto fuentesAntes = contar(ruta, "fonts");
    Excel app;
    LibroExcel* libro = app.Workbooks().Open(ruta);
    HojaExcel hoja = libro->Worksheets(1);
    // Rows 40 to 239, columns B to K: each cell goes through value, bold, fill, bold again and
    // borders, and the repeated bold must add nothing.
    for (int fila = 40; fila < 240; ++fila) {
        const QString desde = QStringLiteral("B%1").arg(fila), hasta = QStringLiteral("K%1").arg(fila);
        hoja.Range(desde, hasta).SetValue(QStringLiteral("valor"));
        hoja.Range(desde, hasta).Font().SetBold(true);
        hoja.Range(desde, hasta).Interior().SetColorIndex(37);
        hoja.Range(desde, hasta).Font().SetBold(true);
        hoja.Range(desde, hasta).Borders().SetWeight(1);
    }
    libro->Save();
    // Two starting formats (plain, and column F's) times three derived steps at most.
    EXPECT_LE(contar(ruta, "cellXfs") - xfsAntes, 6);
    // All the bold cells share at most one new bold font.
    EXPECT_LE(contar(ruta, "fonts") - fuentesAntes, 1);
    // fills and borders are only checked for a count attribute that matches their children.
    contar(ruta, "fills");
    contar(ruta, "borders");
    // Bold on, then off again, comes back to a font already there.
    const auto fuentes = contar(ruta, "fonts");
    // M1 goes bold and back; with the count taken just before, the later check proves the plain
    // font is found again rather than added.
    hoja.Range(QStringLiteral("M1")).Font().SetBold(true);
    hoja.Range(QStringLiteral("M1")).Font().SetBold(false);
    libro->Save();
    EXPECT_EQ(contar(ruta, "fonts"), fuentes);
}

// After one edit and one save, every part except the three that had to change must keep its bytes,
// its compressed form, its compression method and its place in the zip.
TEST_F(PlantillasExcel, EveryOtherPartIsCopiedByteForByteInItsOrder)
{
    const QString ruta = Copia(QStringLiteral("copia.xlsx"));
    // A part stored without compression must stay so.
    muestras::CambiarPartes(ruta, {}, {"xl/media/image1.png"});
    // CambiarPartes with no new contents and this part listed stores the image without
    // compression; method 0 is the zip method for stored data.
    ASSERT_EQ(muestras::MetodoDe(ruta, "xl/media/image1.png"), 0);
    const auto antes = muestras::Partes(ruta);
    const auto orden = muestras::NombresDePartes(ruta);
    // Raw compressed bytes of each part, so a part copied through can be told from one
    // decompressed and recompressed to the same content.
    std::map<std::string, std::string> comprimidas;
    for (const auto& n : orden)
        comprimidas[n] = muestras::Comprimida(ruta, n);
    {
        Excel app;
        LibroExcel* libro = app.Workbooks().Open(ruta);
        HojaExcel hoja = libro->Worksheets(1);
        hoja.Range(QStringLiteral("B9")).SetValue(QStringLiteral("nuevo texto"));
        hoja.Range(QStringLiteral("B9")).Font().SetBold(true);
        libro->Save();
    }
    const auto despues = muestras::Partes(ruta);
    EXPECT_EQ(muestras::NombresDePartes(ruta), orden);
    // Only these parts may change: the new text goes to the shared strings, bold adds a format,
    // and the sheet holds the cell.
    const std::set<std::string> cambiadas = {"xl/worksheets/sheet1.xml", "xl/styles.xml", "xl/sharedStrings.xml"};
    for (const auto& [nombre, contenido] : antes) {
        ASSERT_TRUE(despues.count(nombre)) << nombre;
        if (cambiadas.count(nombre)) {
            // A listed part must really differ, which shows the edit reached each of them.
            EXPECT_NE(despues.at(nombre), contenido) << nombre;
            continue;
        }
        EXPECT_EQ(despues.at(nombre), contenido) << nombre;
        EXPECT_EQ(muestras::Comprimida(ruta, nombre), comprimidas[nombre]) << nombre << " was recompressed";
    }
    EXPECT_EQ(muestras::MetodoDe(ruta, "xl/media/image1.png"), 0);
    // Saving without changes rewrites nothing at all.
    {
        Excel app;
        // An open and save with no edit must leave every part exactly as the first save left it.
        app.Workbooks().Open(ruta)->Save();
    }
    EXPECT_EQ(muestras::Partes(ruta), despues);
}

TEST_F(PlantillasExcel, TextsAreSharedStringsKeptExactly)
{
    const QString ruta = Copia(QStringLiteral("textos.xlsx"));
    // The carriage return must survive: the check below expects it stored as _x000D_ in the shared
    // string and read back as \r by LectorHoja.
    const QString crlf = QStringLiteral("línea 1\r\nlínea 2");
    {
        Excel app;
        LibroExcel* libro = app.Workbooks().Open(ruta);
        HojaExcel hoja = libro->Worksheets(1);
        hoja.Range(QStringLiteral("A40")).SetValue(QStringLiteral("  dos blancos  "));
        hoja.Range(QStringLiteral("A41")).SetValue(crlf);
        // Text that already looks like an escape sequence must come back literally, by both
        // readers.
        hoja.Range(QStringLiteral("A42")).SetValue(QStringLiteral("_x0041_ literal"));
        hoja.Range(QStringLiteral("A43")).SetValue(QStringLiteral("tab\tpunto"));
        // The leading apostrophe is not kept as a character: A44 must read back as the string 0123
        // with the quote-prefix flag set.
        hoja.Range(QStringLiteral("A44")).SetValue(QStringLiteral("'0123"));
        // fila 3 is already in the template's shared strings; the check below expects it just
        // once, so an existing entry is reused rather than appended.
        hoja.Range(QStringLiteral("A45")).SetValue(QStringLiteral("fila 3"));
        hoja.Range(QStringLiteral("A46")).SetValue(QStringLiteral("O'Higgins & <Cía>"));
        // A text made of digits stays a text; no number is inferred from it.
        hoja.Range(QStringLiteral("A47")).SetValue(QStringLiteral("12"));
        libro->Save();
    }
    const auto partes = muestras::Partes(ruta);
    // New texts go through the shared strings only, never as inline strings in the sheet.
    EXPECT_EQ(partes.at("xl/worksheets/sheet1.xml").find("inlineStr"), std::string::npos);
    const std::string& textos = partes.at("xl/sharedStrings.xml");
    EXPECT_NE(textos.find("línea 1_x000D_\nlínea 2"), std::string::npos);
    // find and rfind give the same position only when the entry appears exactly once.
    EXPECT_EQ(textos.find("<t>fila 3</t>"), textos.rfind("<t>fila 3</t>")) << "the template's entry is reused";

    const LibroLeido l = LeerConOpenpyxl(ruta);
    ASSERT_TRUE(l.error.isEmpty()) << l.error.toStdString();
    EXPECT_EQ(l.Celda("A40").valor.toString(), QStringLiteral("  dos blancos  "));
    EXPECT_EQ(l.Celda("A42").valor.toString(), QStringLiteral("_x0041_ literal"));
    EXPECT_EQ(l.Celda("A43").valor.toString(), QStringLiteral("tab\tpunto"));
    EXPECT_EQ(l.Celda("A44").valor.toString(), QStringLiteral("0123"));
    EXPECT_EQ(l.Celda("A44").tipo, QStringLiteral("s"));
    EXPECT_TRUE(l.Celda("A44").prefijoTexto);
    EXPECT_EQ(l.Celda("A46").valor.toString(), QStringLiteral("O'Higgins & <Cía>"));
    EXPECT_EQ(l.Celda("A47").valor.toString(), QStringLiteral("12")) << "no number is guessed from a text";

    // The program's own reader checks the texts openpyxl is not asked about here: the CRLF text,
    // the literal escape and the reused entry.
    const xlsx::LectorHoja propio(ruta);
    EXPECT_EQ(propio.Texto(QStringLiteral("A41")), crlf);
    EXPECT_EQ(propio.Texto(QStringLiteral("A42")), QStringLiteral("_x0041_ literal"));
    EXPECT_EQ(propio.Texto(QStringLiteral("A45")), QStringLiteral("fila 3"));
}

TEST_F(PlantillasExcel, AnEmptyTextClearsTheValueAndKeepsTheFormat)
{
    const QString ruta = Copia(QStringLiteral("vaciar.xlsx"));
    Excel app;
    LibroExcel* libro = app.Workbooks().Open(ruta);
    // A null QString removes the value but keeps the cell's format, so C6's medium borders from
    // the template must remain.
    libro->Worksheets(1).Range(QStringLiteral("C6")).SetValue(QString());
    libro->Save();
    const LibroLeido l = LeerConOpenpyxl(ruta);
    ASSERT_TRUE(l.error.isEmpty()) << l.error.toStdString();
    EXPECT_TRUE(l.Celda("C6").valor.isNull());
    EsperarBordes(l.Celda("C6"), "medium", "C6");
}

TEST_F(PlantillasExcel, RowsAndCellsStayInAscendingOrder)
{
    const QString ruta = Copia(QStringLiteral("orden.xlsx"));
    // Written out of order, across multi-letter columns and down to row 1048576, so each new row
    // and cell must be inserted at its sorted place.
    const char* const celdas[] = {"H3", "A3", "B2", "AA100", "Z100", "C31", "AAA31", "B29", "A1048576"};
    Excel app;
    LibroExcel* libro = app.Workbooks().Open(ruta);
    HojaExcel hoja = libro->Worksheets(1);
    for (const char* celda : celdas)
        hoja.Range(QString::fromLatin1(celda)).SetValue(QString::fromLatin1(celda));
    libro->Save();
    pugi::xml_document d;
    const std::string xml = muestras::Partes(ruta)["xl/worksheets/sheet1.xml"];
    ASSERT_TRUE(d.load_buffer(xml.data(), xml.size()));
    int filaAnterior = 0;
    // Rows must rise strictly by r; within a row, cells must rise strictly by column and name that
    // same row.
    for (pugi::xml_node fila : d.document_element().child("sheetData").children("row")) {
        EXPECT_GT(fila.attribute("r").as_int(), filaAnterior);
        filaAnterior = fila.attribute("r").as_int();
        int columnaAnterior = 0;
        for (pugi::xml_node c : fila.children("c")) {
            // LeerCelda splits a reference such as AA100 into fila and columna and gives an empty
            // result it cannot parse, hence the assertion.
            const auto celda = xlsx::LeerCelda(std::string_view(c.attribute("r").value()));
            ASSERT_TRUE(celda);
            EXPECT_EQ(celda->fila, filaAnterior);
            EXPECT_GT(celda->columna, columnaAnterior) << c.attribute("r").value();
            columnaAnterior = celda->columna;
        }
    }
    // The dimension must span from A1 to the widest column written, AAA, and the last row.
    EXPECT_STREQ(d.document_element().child("dimension").attribute("ref").value(), "A1:AAA1048576");
    const LibroLeido l = LeerConOpenpyxl(ruta);
    ASSERT_TRUE(l.error.isEmpty()) << l.error.toStdString();
    for (const char* celda : celdas)
        EXPECT_EQ(l.Celda(celda).valor.toString(), QString::fromLatin1(celda));
    // A30 is a template cell between the inserted ones and must keep its text.
    EXPECT_EQ(l.Celda("A30").valor.toString(), QStringLiteral("fila 30"));
}

// Overlapping merges are refused with an error naming the merge in the way; repeating an existing
// merge, or merging a single cell, changes nothing.
TEST_F(PlantillasExcel, MergesThatOverlapAreRefusedAndRepeatedOnesAreHarmless)
{
    const QString ruta = Copia(QStringLiteral("combinar.xlsx"));
    Excel app;
    LibroExcel* libro = app.Workbooks().Open(ruta);
    HojaExcel hoja = libro->Worksheets(1);
    // C1:E1 overlaps the template's A1:D1, so it must fail at step modificar with a detail that
    // names A1:D1.
    const xlsx::ErrorLibro e = ErrorDe([&] { hoja.Range(QStringLiteral("C1"), QStringLiteral("E1")).Merge(); });
    EXPECT_EQ(e.paso, QStringLiteral("modificar"));
    EXPECT_TRUE(e.detalle.contains(QStringLiteral("A1:D1"))) << e.descripcion.toStdString();
    // The exact repeat of A1:D1 and the single-cell B51 are accepted without error and add
    // nothing: the final list holds just three merges.
    hoja.Range(QStringLiteral("A1"), QStringLiteral("D1")).Merge();
    hoja.Range(QStringLiteral("B50")).SetValue(QStringLiteral("queda"));
    // Merging B50:C50 keeps only the upper-left value; C50's text must be gone from the saved
    // file.
    hoja.Range(QStringLiteral("C50")).SetValue(QStringLiteral("se va"));
    hoja.Range(QStringLiteral("B50"), QStringLiteral("C50")).Merge();
    hoja.Range(QStringLiteral("B51")).Merge();
    // A taller merge is found from any of its rows.
    hoja.Range(QStringLiteral("B60"), QStringLiteral("C61")).Merge();
    // C61:D62 touches only B60:C61's lower row and must still be refused.
    const xlsx::ErrorLibro abajo = ErrorDe([&] { hoja.Range(QStringLiteral("C61"), QStringLiteral("D62")).Merge(); });
    EXPECT_TRUE(abajo.detalle.contains(QStringLiteral("B60:C61"))) << abajo.descripcion.toStdString();
    libro->Save();
    const LibroLeido l = LeerConOpenpyxl(ruta);
    ASSERT_TRUE(l.error.isEmpty()) << l.error.toStdString();
    EXPECT_EQ(l.combinadas, (QStringList{"A1:D1", "B50:C50", "B60:C61"}));
    EXPECT_EQ(l.Celda("B50").valor.toString(), QStringLiteral("queda"));
    EXPECT_EQ(xlsx::LectorHoja(ruta).Texto(QStringLiteral("C50")), QString()) << "only the upper-left value stays";
}

// Checks the row heights written for larger fonts: 18 point gives 23.25 and 14 gives 18.75 on
// every row of a multi-row range.
TEST_F(PlantillasExcel, ALargerFontGrowsItsRowAsTheSpreadsheetDoes)
{
    const QString ruta = Copia(QStringLiteral("alto.xlsx"));
    Excel app;
    LibroExcel* libro = app.Workbooks().Open(ruta);
    HojaExcel hoja = libro->Worksheets(1);
    hoja.Range(QStringLiteral("B9")).Font().SetSize(18);
    // A smaller size set later in the same row leaves the row at the height of its largest font.
    hoja.Range(QStringLiteral("C9")).Font().SetSize(10);
    hoja.Range(QStringLiteral("B10"), QStringLiteral("D11")).Font().SetSize(14);
    // Size 8 is below the default, so row 12 gets no ht attribute.
    hoja.Range(QStringLiteral("B12")).Font().SetSize(8);
    libro->Save();
    pugi::xml_document d;
    const std::string xml = muestras::Partes(ruta)["xl/worksheets/sheet1.xml"];
    ASSERT_TRUE(d.load_buffer(xml.data(), xml.size()));
    std::map<int, std::string> altos;
    // A row without ht stores an empty string, and altos[] on a missing row inserts one too, so
    // both read as no height set.
    for (pugi::xml_node fila : d.document_element().child("sheetData").children("row"))
        altos[fila.attribute("r").as_int()] = fila.attribute("ht").value();
    EXPECT_EQ(altos[9], "23.25") << "a smaller font later does not shrink it";
    EXPECT_EQ(altos[10], "18.75");
    EXPECT_EQ(altos[11], "18.75");
    EXPECT_EQ(altos[12], "") << "a font smaller than the default keeps the default height";
}

TEST_F(PlantillasExcel, OverwritingFormulasDropsTheCalculationChain)
{
    const QString ruta = carpeta.filePath(QStringLiteral("formulas.xlsx"));
    // libxlsxwriter writes B1 = 10 and A1 = B1*2 with the cached result 20.
    muestras::CrearConLibxlsxwriter(ruta, [](lxw_workbook*, lxw_worksheet* hoja) {
        worksheet_write_number(hoja, 0, 1, 10, nullptr);
        worksheet_write_formula_num(hoja, 0, 0, "=B1*2", nullptr, 20);
    });
    // A calculation chain and a shared formula, as the spreadsheet writes them: with the values it
    // calculated, and no recalculation asked for on load.
    auto partes = muestras::Partes(ruta);
    // libxlsxwriter asks for recalculation on load; removing that attribute leaves the cached
    // values as the only ones, as in a file saved by the spreadsheet.
    std::string libroXml = partes["xl/workbook.xml"];
    const std::string recalcular = " fullCalcOnLoad=\"1\"";
    const size_t recalculo = libroXml.find(recalcular);
    ASSERT_NE(recalculo, std::string::npos);
    libroXml.erase(recalculo, recalcular.size());
    std::string hoja = partes["xl/worksheets/sheet1.xml"];
    // Adds a shared formula anchored at A2 (ref A2:A3, si 0) and A3 depending on it, with cached
    // values 1 and 2.
    hoja.insert(hoja.find("</sheetData>"),
                "<row r=\"2\"><c r=\"A2\"><f t=\"shared\" ref=\"A2:A3\" si=\"0\">B2+1</f><v>1</v></c></row>"
                "<row r=\"3\"><c r=\"A3\"><f t=\"shared\" si=\"0\"/><v>2</v></c></row>");
    // The chain is registered in the content types and the workbook relationships, then written
    // listing A1, A2 and A3.
    std::string tipos = partes["[Content_Types].xml"];
    tipos.insert(tipos.find("</Types>"), "<Override PartName=\"/xl/calcChain.xml\" ContentType=\"application/"
                                         "vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml\"/>");
    std::string rels = partes["xl/_rels/workbook.xml.rels"];
    rels.insert(rels.find("</Relationships>"),
                "<Relationship Id=\"rId99\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                "relationships/calcChain\" Target=\"calcChain.xml\"/>");
    muestras::CambiarPartes(ruta, {{"xl/worksheets/sheet1.xml", hoja},
                                   {"xl/workbook.xml", libroXml},
                                   {"[Content_Types].xml", tipos},
                                   {"xl/_rels/workbook.xml.rels", rels},
                                   {"xl/calcChain.xml", "<calcChain xmlns=\"http://schemas.openxmlformats.org/"
                                                        "spreadsheetml/2006/main\"><c r=\"A1\" i=\"1\"/>"
                                                        "<c r=\"A2\"/><c r=\"A3\"/></calcChain>"}});
    {
        Excel app;
        LibroExcel* libro = app.Workbooks().Open(ruta);
        // Before any change, Value returns A1's cached result as text.
        EXPECT_EQ(libro->Worksheets(1).Range(QStringLiteral("A1")).Value(), QStringLiteral("20"));
        libro->Worksheets(1).Range(QStringLiteral("A1")).SetValue(5.0);
        // Overwriting A2, the shared formula's anchor, leaves A3 with no formula to refer to; the
        // checks expect A3 to keep only its cached 2.
        libro->Worksheets(1).Range(QStringLiteral("A2")).SetValue(6.0);
        libro->Save();
    }
    const auto despues = muestras::Partes(ruta);
    // With its formulas overwritten, the calculation chain and both references to it must be gone.
    EXPECT_EQ(despues.count("xl/calcChain.xml"), 0u);
    EXPECT_EQ(despues.at("[Content_Types].xml").find("calcChain"), std::string::npos);
    EXPECT_EQ(despues.at("xl/_rels/workbook.xml.rels").find("calcChain"), std::string::npos);
    EXPECT_EQ(despues.at("xl/worksheets/sheet1.xml").find("<f"), std::string::npos)
        << "the dependants of an overwritten shared formula keep only their values";
    const xlsx::LectorHoja l(ruta);
    EXPECT_EQ(l.Texto(QStringLiteral("A1")), QStringLiteral("5"));
    EXPECT_EQ(l.Texto(QStringLiteral("A3")), QStringLiteral("2"));
    const LibroLeido py = LeerConOpenpyxl(ruta);
    ASSERT_TRUE(py.error.isEmpty()) << py.error.toStdString();
    EXPECT_EQ(py.Celda("A1").valor.toDouble(), 5);
}

TEST_F(PlantillasExcel, SaveAsAddsTheExtensionAndNeverChangesTheTemplate)
{
    // The output goes into a Temp subfolder under a name without extension.
    ASSERT_TRUE(QDir(carpeta.path()).mkdir(QStringLiteral("Temp")));
    const QByteArray original = muestras::LeerArchivo(plantilla);
    const QString salida = carpeta.filePath(QStringLiteral("Temp/20240315093012"));
    Excel app;
    LibroExcel* libro = app.Workbooks().Open(plantilla);
    HojaExcel hoja = libro->Worksheets(1);
    libro->Activate();
    libro->SaveAs(salida);
    // SaveAs appends .xlsx and the open workbook now refers to the new file.
    EXPECT_EQ(libro->FullName(), salida + QStringLiteral(".xlsx"));
    EXPECT_TRUE(QFile::exists(salida + QStringLiteral(".xlsx")));
    // Edits after SaveAs go to the new file only; the template must stay byte for byte as it was.
    hoja.Range(QStringLiteral("D7")).SetValue(4711.0);
    // Lower-case f12 and a leading apostrophe: F12 must read back as the plain text.
    hoja.Range(QStringLiteral("f12")).SetValue(QStringLiteral("'15/03/2024"));
    libro->Save();
    app.SetVisible(true);
    // The opener receives the new file's path, not the template's.
    EXPECT_EQ(mostrados, QStringList{salida + QStringLiteral(".xlsx")});
    EXPECT_EQ(muestras::LeerArchivo(plantilla), original);
    const LibroLeido l = LeerConOpenpyxl(salida + QStringLiteral(".xlsx"));
    ASSERT_TRUE(l.error.isEmpty()) << l.error.toStdString();
    EXPECT_EQ(l.Celda("D7").valor.toDouble(), 4711);
    EXPECT_EQ(l.Celda("F12").valor.toString(), QStringLiteral("15/03/2024"));
    // A name with its own extension keeps it.
    libro->SaveAs(carpeta.filePath(QStringLiteral("Temp/otro.xlsx")));
    EXPECT_TRUE(QFile::exists(carpeta.filePath(QStringLiteral("Temp/otro.xlsx"))));
}

// Turns a copy of the template into a template file by swapping the main content type, then checks
// that SaveAs writes an ordinary workbook again.
TEST_F(PlantillasExcel, ATemplateFileIsSavedAsAWorkbook)
{
    std::string tipos = muestras::Partes(plantilla)["[Content_Types].xml"];
    const std::string libro = "spreadsheetml.sheet.main+xml", modelo = "spreadsheetml.template.main+xml";
    ASSERT_NE(tipos.find(libro), std::string::npos);
    tipos.replace(tipos.find(libro), libro.size(), modelo);
    const QString xltx = carpeta.filePath(QStringLiteral("iac.xltx"));
    QFile::copy(plantilla, xltx);
    muestras::CambiarPartes(xltx, {{"[Content_Types].xml", tipos}});
    const QString salida = carpeta.filePath(QStringLiteral("desde_modelo"));
    {
        Excel app;
        // SaveAs is the only step; the output must carry the workbook content type and none of the
        // template one.
        app.Workbooks().Open(xltx)->SaveAs(salida);
    }
    const std::string nuevos = muestras::Partes(salida + QStringLiteral(".xlsx"))["[Content_Types].xml"];
    EXPECT_NE(nuevos.find(libro), std::string::npos);
    EXPECT_EQ(nuevos.find(modelo), std::string::npos);
    EXPECT_TRUE(LeerConOpenpyxl(salida + QStringLiteral(".xlsx")).error.isEmpty());
}

TEST_F(PlantillasExcel, WorkbooksWithoutSharedStringsOrStylesGetThem)
{
    const std::string ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    // The sheet holds a single number, with no text and no style reference; the test expects
    // sharedStrings.xml and styles.xml to be created on save.
    const QString ruta = carpeta.filePath(QStringLiteral("desnudo.xlsx"));
    muestras::CrearZip(ruta, muestras::LibroMinimo("<worksheet xmlns=\"" + ns +
                                                   "\"><sheetData><row r=\"1\">"
                                                   "<c r=\"A1\"><v>1</v></c></row></sheetData></worksheet>"));
    {
        Excel app;
        LibroExcel* libro = app.Workbooks().Open(ruta);
        HojaExcel hoja = libro->Worksheets(1);
        hoja.Range(QStringLiteral("B1")).SetValue(QStringLiteral("texto nuevo"));
        hoja.Range(QStringLiteral("B1")).Font().SetBold(true);
        libro->Save();
    }
    const auto partes = muestras::Partes(ruta);
    // Each created part must be declared in the content types and linked from the workbook's
    // relationships, as the checks below require.
    ASSERT_EQ(partes.count("xl/sharedStrings.xml"), 1u);
    ASSERT_EQ(partes.count("xl/styles.xml"), 1u);
    EXPECT_NE(partes.at("[Content_Types].xml").find("/xl/sharedStrings.xml"), std::string::npos);
    EXPECT_NE(partes.at("xl/_rels/workbook.xml.rels").find("styles.xml"), std::string::npos);
    const LibroLeido l = LeerConOpenpyxl(ruta);
    ASSERT_TRUE(l.error.isEmpty()) << l.error.toStdString();
    EXPECT_EQ(l.Celda("B1").valor.toString(), QStringLiteral("texto nuevo"));
    EXPECT_TRUE(l.Celda("B1").negrita);
    EXPECT_EQ(l.Celda("A1").valor.toDouble(), 1);
}

TEST_F(PlantillasExcel, ValuesReadBackThroughTheSameObjects)
{
    const QString ruta = Copia(QStringLiteral("leer.xlsx"));
    Excel app;
    LibroExcel* libro = app.Workbooks().Open(ruta);
    HojaExcel hoja = libro->Worksheets(1);
    // Unchanged: streamed.
    EXPECT_EQ(hoja.Range(QStringLiteral("C7")).Value(), QStringLiteral("15/03/2024"));
    // A30 has no edits and is read from the saved file.
    EXPECT_EQ(hoja.Range(QStringLiteral("A30")).Value(), QStringLiteral("fila 30"));
    // A range of several cells, here the template's merge, returns the value of its upper-left
    // cell.
    EXPECT_EQ(hoja.Range(QStringLiteral("A1"), QStringLiteral("D1")).Value(), QStringLiteral("Informe de reclamos"));
    // Changed: from the tree being written.
    hoja.Range(QStringLiteral("B9")).SetValue(2.5);
    hoja.Range(QStringLiteral("B10")).SetValue(QStringLiteral("texto"));
    // A number set as 2.5 comes back as the text 2.5; C7, not edited, still reads from the file.
    EXPECT_EQ(hoja.Range(QStringLiteral("B9")).Value(), QStringLiteral("2.5"));
    EXPECT_EQ(hoja.Range(QStringLiteral("B10")).Value(), QStringLiteral("texto"));
    EXPECT_EQ(hoja.Range(QStringLiteral("C7")).Value(), QStringLiteral("15/03/2024"));
    // A cell absent from the sheet reads as an empty string.
    EXPECT_EQ(hoja.Range(QStringLiteral("Z99")).Value(), QString());
    // Closing discards the changes.
    libro->Close();
    // Close leaves no workbook open and saves nothing.
    EXPECT_EQ(app.Workbooks().Count(), 0);
    // The HojaExcel taken before Close now refers to a closed workbook, and any use of it throws
    // ErrorEjecucion.
    EXPECT_THROW(hoja.Range(QStringLiteral("B9")).Value(), ErrorEjecucion);
    // Nothing was saved, so B9 on disk is still empty.
    EXPECT_EQ(xlsx::LectorHoja(ruta).Texto(QStringLiteral("B9")), QString());
}

TEST_F(PlantillasExcel, FailuresNameTheFileAndTheStep)
{
    const QString falta = carpeta.filePath(QStringLiteral("no_esta.xlsx"));
    Excel app;
    // A missing file fails at step abrir with number 1004 and a description that quotes its path.
    xlsx::ErrorLibro e = ErrorDe([&] { app.Workbooks().Open(falta); });
    EXPECT_EQ(e.numero, 1004);
    EXPECT_EQ(e.paso, QStringLiteral("abrir"));
    EXPECT_EQ(e.descripcion, QStringLiteral("No se pudo abrir el libro \"%1\": el archivo no existe.").arg(falta));

    const QString roto = carpeta.filePath(QStringLiteral("roto.xlsx"));
    // A zip signature followed by junk is not a readable workbook; it must also fail at abrir,
    // naming the file.
    muestras::EscribirArchivoCrudo(roto, "PK\x03\x04 nada mas");
    e = ErrorDe([&] { app.Workbooks().Open(roto); });
    EXPECT_EQ(e.paso, QStringLiteral("abrir"));
    EXPECT_TRUE(e.descripcion.contains(roto));

    LibroExcel* libro = app.Workbooks().Open(Copia(QStringLiteral("errores.xlsx")));
    HojaExcel hoja = libro->Worksheets(1);
    const QString sinCarpeta = carpeta.filePath(QStringLiteral("no/existe/salida.xlsx"));
    // SaveAs into a folder that does not exist fails at guardar, creates nothing and keeps the
    // workbook's earlier name.
    e = ErrorDe([&] { libro->SaveAs(sinCarpeta); });
    EXPECT_EQ(e.paso, QStringLiteral("guardar"));
    EXPECT_TRUE(e.descripcion.contains(sinCarpeta));
    EXPECT_FALSE(QFile::exists(sinCarpeta));
    EXPECT_TRUE(libro->FullName().endsWith(QStringLiteral("errores.xlsx"))) << "a failed SaveAs keeps the name";

    // Each call below must throw ErrorEjecucion with a description naming the workbook: colour
    // index 57, weight 3, alignments 12345 and 99, size 0, column ZZZZ, the range A1:XFD1048576
    // and Worksheets(2).
    const std::vector<std::function<void()>> invalidas = {
        [&] { hoja.Range(QStringLiteral("B9")).Interior().SetColorIndex(57); },
        [&] { hoja.Range(QStringLiteral("B9")).Borders().SetWeight(3); },
        [&] { hoja.Range(QStringLiteral("B9")).SetHorizontalAlignment(12345); },
        [&] { hoja.Range(QStringLiteral("B9")).SetVerticalAlignment(99); },
        [&] { hoja.Range(QStringLiteral("B9")).Font().SetSize(0); },
        [&] { hoja.Range(QStringLiteral("ZZZZ1")); },
        [&] { hoja.Range(QStringLiteral("A1"), QStringLiteral("XFD1048576")).Font().SetBold(true); },
        [&] { libro->Worksheets(2); },
    };
    // A call that returns normally records a failure with its index; an exception of any other
    // type escapes and ends the test.
    for (size_t i = 0; i < invalidas.size(); ++i) {
        try {
            invalidas[i]();
            ADD_FAILURE() << "case " << i << " gave no error";
        } catch (const ErrorEjecucion& error) {
            EXPECT_TRUE(error.descripcion.contains(QStringLiteral("errores.xlsx"))) << error.descripcion.toStdString();
        }
    }
}

TEST_F(PlantillasExcel, AFailedWriteLeavesTheExistingFileAsItWas)
{
    const QString ruta = Copia(QStringLiteral("grande.xlsx"));
    Excel app;
    LibroExcel* libro = app.Workbooks().Open(ruta);
    HojaExcel hoja = libro->Worksheets(1);
    // 2000 distinct texts make the saved file larger than the 8192-byte limit set below.
    for (int fila = 100; fila < 2100; ++fila)
        hoja.Range(QStringLiteral("A%1").arg(fila)).SetValue(QStringLiteral("texto distinto %1").arg(fila));
    const QByteArray antes = muestras::LeerArchivo(ruta);
    // The folder's file list before the failing save, to show afterwards that no temporary file is
    // left behind.
    const QStringList archivos = QDir(carpeta.path()).entryList(QDir::Files);
    // The file system refuses to write past a few kilobytes, as a full disk would.
    rlimit anterior{};
    getrlimit(RLIMIT_FSIZE, &anterior);
    rlimit limite = anterior;
    limite.rlim_cur = 8192;
    // SIGXFSZ is ignored so that going past the limit makes the write fail with an error instead
    // of ending the process; the limit and handler are restored before the checks and the later
    // save.
    const auto senal = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &limite);
    const xlsx::ErrorLibro e = ErrorDe([&] { libro->Save(); });
    setrlimit(RLIMIT_FSIZE, &anterior);
    std::signal(SIGXFSZ, senal);
    EXPECT_EQ(e.paso, QStringLiteral("guardar"));
    // After the failed save the file on disk must be byte for byte what it was before.
    EXPECT_EQ(muestras::LeerArchivo(ruta), antes);
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files), archivos) << "no temporary file is left behind";
    // With the limit lifted, the unsaved changes are still held and this save writes them.
    libro->Save();
    EXPECT_EQ(xlsx::LectorHoja(ruta).Texto(QStringLiteral("A2099")), QStringLiteral("texto distinto 2099"));
}

// SetVisible hands each workbook still open to the opener once, even when called twice; an opener
// that fails makes SetVisible throw and leaves the application hidden.
TEST_F(PlantillasExcel, BecomingVisibleHandsEachOpenWorkbookToTheDesktopOnce)
{
    const QString uno = Copia(QStringLiteral("uno.xlsx")), dos = Copia(QStringLiteral("dos.xlsx"));
    Excel app;
    EXPECT_FALSE(app.Visible());
    // dos is closed before SetVisible, so only uno is handed over, and the second SetVisible hands
    // nothing again.
    app.Workbooks().Open(uno);
    app.Workbooks().Open(dos)->Close();
    app.SetVisible(true);
    app.SetVisible(true);
    EXPECT_TRUE(app.Visible());
    EXPECT_EQ(mostrados, QStringList{uno});

    // This opener reports failure; TearDown resets it after the test.
    Excel::EstablecerAbridor([](const QString&) { return false; });
    Excel otra;
    otra.Workbooks().Open(uno);
    const xlsx::ErrorLibro e = ErrorDe([&] { otra.SetVisible(true); });
    EXPECT_EQ(e.paso, QStringLiteral("mostrar"));
    EXPECT_FALSE(otra.Visible());
}

TEST_F(PlantillasExcel, TemplatesWrittenByOpenpyxlAreFilledToo)
{
    // openpyxl writes inline strings and its own palette, whose alpha byte is 00.
    const char* const kPlantilla = R"PY(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws['A1'] = 'Informe'
ws['B6'] = 'Desde:'
ws['C9'] = 'queda'
wb.create_sheet('Datos')
wb.save(sys.argv[1])
)PY";
    const QString ruta = carpeta.filePath(QStringLiteral("de_openpyxl.xlsx"));
    QString error;
    // Runs the script with ruta as its argument; error receives what went wrong, and an empty
    // error means the file was written.
    EjecutarPython(kPlantilla, ruta, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // A precondition: openpyxl did write inline strings, so the test really covers them.
    ASSERT_NE(muestras::Partes(ruta)["xl/worksheets/sheet1.xml"].find("inlineStr"), std::string::npos);
    {
        Excel app;
        LibroExcel* libro = app.Workbooks().Open(ruta);
        HojaExcel hoja = libro->Worksheets(1);
        EXPECT_EQ(hoja.Range(QStringLiteral("B6")).Value(), QStringLiteral("Desde:"));
        hoja.Range(QStringLiteral("A1")).SetValue(QStringLiteral("Estadísticas"));
        // The checks expect the same ARGB fills as with the sample template, whatever palette
        // openpyxl wrote.
        hoja.Range(QStringLiteral("A1")).Interior().SetColorIndex(37);
        hoja.Range(QStringLiteral("B9")).Interior().SetColorIndex(20);
        libro->Save();
    }
    const LibroLeido l = LeerConOpenpyxl(ruta);
    ASSERT_TRUE(l.error.isEmpty()) << l.error.toStdString();
    EXPECT_EQ(l.Celda("A1").valor.toString(), QStringLiteral("Estadísticas"));
    EXPECT_EQ(l.Celda("A1").relleno, kAzul);
    EXPECT_EQ(l.Celda("B9").relleno, kCeleste);
    EXPECT_EQ(l.Celda("C9").valor.toString(), QStringLiteral("queda"));
    // openpyxl names its first sheet Sheet; both sheets must survive the save.
    EXPECT_EQ(l.hojas, (QStringList{"Sheet", "Datos"}));
}

TEST_F(PlantillasExcel, NewElementsTakeThePrefixOfThePart)
{
    const std::string ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    // Every element of this sheet uses the x: prefix bound to the main namespace, and the sheet
    // ends with pageMargins.
    const QString ruta = carpeta.filePath(QStringLiteral("prefijos.xlsx"));
    muestras::CrearZip(ruta, muestras::LibroMinimo("<x:worksheet xmlns:x=\"" + ns +
                                                   "\"><x:sheetData><x:row r=\"2\">"
                                                   "<x:c r=\"B2\"><x:v>1</x:v></x:c></x:row></x:sheetData>"
                                                   "<x:pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" "
                                                   "bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/></x:worksheet>"));
    {
        Excel app;
        LibroExcel* libro = app.Workbooks().Open(ruta);
        HojaExcel hoja = libro->Worksheets(1);
        hoja.Range(QStringLiteral("A1")).SetValue(QStringLiteral("arriba"));
        hoja.Range(QStringLiteral("C2")).SetValue(2.0);
        hoja.Range(QStringLiteral("A3"), QStringLiteral("B3")).Merge();
        libro->Save();
    }
    const std::string hoja = muestras::Partes(ruta)["xl/worksheets/sheet1.xml"];
    // No unprefixed row or cell may appear: new elements must take the part's x: prefix.
    EXPECT_EQ(hoja.find("<row"), std::string::npos) << hoja;
    EXPECT_EQ(hoja.find("<c "), std::string::npos) << hoja;
    // mergeCells must be inserted before pageMargins, the place the schema requires.
    EXPECT_LT(hoja.find("<x:mergeCells"), hoja.find("<x:pageMargins")) << "schema order";
    const LibroLeido l = LeerConOpenpyxl(ruta);
    ASSERT_TRUE(l.error.isEmpty()) << l.error.toStdString();
    EXPECT_EQ(l.Celda("A1").valor.toString(), QStringLiteral("arriba"));
    EXPECT_EQ(l.Celda("B2").valor.toDouble(), 1);
    EXPECT_EQ(l.Celda("C2").valor.toDouble(), 2);
    EXPECT_EQ(l.combinadas, QStringList{QStringLiteral("A3:B3")});
}

TEST_F(PlantillasExcel, TextTheTemplateAlreadyHeldSurvivesTheRewrite)
{
    const std::string ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const QString ruta = carpeta.filePath(QStringLiteral("retorno.xlsx"));
    // A1 is a shared string holding a carriage return written as &#13;, and C1 an inline string of
    // a single preserved blank.
    muestras::CrearZip(ruta,
                       muestras::LibroMinimo("<worksheet xmlns=\"" + ns +
                                                 "\"><sheetData><row r=\"1\">"
                                                 "<c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"C1\" t=\"inlineStr\"><is>"
                                                 "<t xml:space=\"preserve\"> </t></is></c></row></sheetData>"
                                                 "</worksheet>",
                                             "<sst xmlns=\"" + ns + "\"><si><t>a&#13;b</t></si></sst>"));
    {
        Excel app;
        LibroExcel* libro = app.Workbooks().Open(ruta);
        // Writing B1 between the two cells makes the save rewrite their row, so both old texts
        // must come through it unchanged.
        libro->Worksheets(1).Range(QStringLiteral("B1")).SetValue(QStringLiteral("nuevo"));
        libro->Save();
    }
    const xlsx::LectorHoja l(ruta);
    EXPECT_EQ(l.Texto(QStringLiteral("A1")), QStringLiteral("a\rb"));
    EXPECT_EQ(l.Texto(QStringLiteral("B1")), QStringLiteral("nuevo"));
    EXPECT_EQ(l.Texto(QStringLiteral("C1")), QStringLiteral(" ")) << "a text of one blank is kept";
}
