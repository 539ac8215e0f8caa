/*
 * Tests LectorHoja, which opens an xlsx path and reads its first worksheet's cells as text through
 * Texto(reference), with UltimaFila and CantidadCeldas as summaries. Workbooks come from three
 * sources: libxlsxwriter (through muestras::CrearConLibxlsxwriter), a Python script using
 * openpyxl, and hand-written XML parts zipped with muestras::CrearZip around
 * muestras::LibroMinimo. Readable files are checked cell by cell. Damaged or oversized files must
 * throw ErrorLibro from the constructor itself. EsperarErrorClaro then checks the error's number,
 * its "leer" step, the path in the description and a phrase from the detail. Each test gets a
 * fresh fixture, so its files live in their own temporary folder.
 */
#include "LectorHoja.h"
#include "ErrorLibro.h"
#include "LectorIndependiente.h"
#include "MuestrasXlsx.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <xlsxwriter.h>

using namespace xlsx;

namespace {

// SpreadsheetML main namespace, put on the hand-written parts so they carry the same namespace as
// parts written by real tools.
const std::string kNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// Fixture. Gtest builds one per test, so each test has its own folder, which QTemporaryDir removes
// when the fixture is destroyed.
class LecturaDeHojas : public ::testing::Test
{
protected:
    QTemporaryDir carpeta;
    // Only builds a path inside the folder and creates no file, so a path that is never written
    // serves as a missing file.
    QString Ruta(const QString& nombre) const { return carpeta.filePath(nombre); }

    // Opens the path expecting the constructor to throw and returns the caught error. If nothing
    // is thrown, it records a non-fatal failure and returns a default ErrorLibro, so the caller's
    // checks on it also fail.
    ErrorLibro ErrorAlLeer(const QString& ruta)
    {
        try {
            // The reader is built and dropped at once, with no Texto call. Every error checked
            // through this helper, a bad shared-string index included, must therefore be raised
            // while loading, not on a later lookup.
            LectorHoja l(ruta);
        } catch (const ErrorLibro& e) {
            return e;
        }
        // ADD_FAILURE is used because gtest's FAIL can only appear in functions returning void,
        // and this helper must return a value.
        ADD_FAILURE() << "reading " << ruta.toStdString() << " gave no error";
        return {};
    }

    // A hand-written first sheet (and shared strings) in an otherwise minimal workbook.
    QString Hecho(const QString& nombre, const std::string& hoja, const std::string& textos = {})
    {
        const QString ruta = Ruta(nombre);
        muestras::CrearZip(ruta, muestras::LibroMinimo(hoja, textos));
        return ruta;
    }
};

// All checks are EXPECT, so one bad error reports every mismatching field instead of stopping at
// the first. The detail is matched as a substring, so callers give only the distinctive phrase.
void EsperarErrorClaro(const ErrorLibro& e, const QString& ruta, const char* detalle)
{
    EXPECT_EQ(e.numero, kErrorAutomatizacion);
    EXPECT_EQ(e.paso, QStringLiteral("leer"));
    EXPECT_TRUE(e.descripcion.contains(ruta)) << e.descripcion.toStdString();
    EXPECT_TRUE(e.detalle.contains(QString::fromUtf8(detalle))) << e.descripcion.toStdString();
}

} // namespace

TEST_F(LecturaDeHojas, ReadsSharedStringsNumbersAndBlanksWrittenByLibxlsxwriter)
{
    const QString ruta = Ruta("mixta.xlsx");
    // Written in libxlsxwriter's default mode, which stores text in a shared-strings table
    // (asserted below), unlike the constant-memory test further down.
    muestras::CrearConLibxlsxwriter(ruta, [](lxw_workbook* libro, lxw_worksheet* hoja) {
        lxw_format* fecha = workbook_add_format(libro);
        format_set_num_format(fecha, "dd/mm/yyyy");
        lxw_format* negrita = workbook_add_format(libro);
        format_set_bold(negrita);
        // The same text is written again at D3, so both cells point to one shared entry and both
        // must read it back.
        worksheet_write_string(hoja, 0, 0, "Pérez Juan", nullptr);
        worksheet_write_number(hoja, 0, 1, 42, nullptr);
        worksheet_write_number(hoja, 0, 2, 3.25, nullptr);
        worksheet_write_number(hoja, 0, 3, -0.5, nullptr);
        // A large integer must come back with no exponent, decimals or separators: "30123456".
        worksheet_write_number(hoja, 0, 4, 30123456, nullptr);
        // A blank with a date format exists in the sheet XML with a style but no value, and must
        // read as empty, not as a date.
        worksheet_write_blank(hoja, 0, 5, fecha);
        // Columns are zero-based here: 26 is the 27th column, AA; 51 is AZ; 52 is BA; 702 is the
        // 703rd column, AAA, just past the 26 + 676 one- and two-letter names.
        worksheet_write_string(hoja, 1, 26, "columna AA", nullptr);
        worksheet_write_string(hoja, 1, 51, "AZ", nullptr);
        worksheet_write_string(hoja, 1, 52, "BA", nullptr);
        worksheet_write_string(hoja, 1, 702, "AAA", nullptr);
        worksheet_write_string(hoja, 2, 0, "  con blancos  ", nullptr);
        // CR LF inside the text must survive unchanged; the writer stores it escaped or raw, and
        // either way it reads back as written.
        worksheet_write_string(hoja, 2, 1, "línea 1\r\nlínea 2", nullptr);
        worksheet_write_string(hoja, 2, 2, "O'Higgins", nullptr);
        worksheet_write_string(hoja, 2, 3, "Pérez Juan", nullptr);
        // Two runs, the first bold; the reader must join their texts into one cell value.
        lxw_rich_string_tuple rojo = {negrita, const_cast<char*>("Rojo ")};
        lxw_rich_string_tuple negro = {nullptr, const_cast<char*>("y negro")};
        lxw_rich_string_tuple* partes[] = {&rojo, &negro, nullptr};
        worksheet_write_rich_string(hoja, 3, 0, partes, nullptr);
        worksheet_write_boolean(hoja, 4, 0, 1, nullptr);
        worksheet_write_boolean(hoja, 4, 1, 0, nullptr);
        // A cached result of 7 is stored, yet Texto on this cell throws below because the workbook
        // asks for recalculation on load.
        worksheet_write_formula_num(hoja, 5, 0, "=B1/6", nullptr, 7);
        worksheet_write_formula_str(hoja, 5, 1, "=\"ab\"&\"c\"", nullptr, "abc");
        // Zero-based row 29566 and column 39 make the one-based reference AN29567: 26 letters for
        // A to Z, then N is the 14th of the A-prefixed names.
        worksheet_write_string(hoja, 29566, 39, "última", nullptr);
    });
    // Guards that the shared-strings path is really exercised; without the part, only inline
    // strings would be tested.
    ASSERT_NE(muestras::Partes(ruta).count("xl/sharedStrings.xml"), 0u);
    const LectorHoja hoja(ruta);
    EXPECT_EQ(hoja.Texto(QStringLiteral("A1")), QStringLiteral("Pérez Juan"));
    EXPECT_EQ(hoja.Texto(QStringLiteral("D3")), QStringLiteral("Pérez Juan"));
    EXPECT_EQ(hoja.Texto(QStringLiteral("B1")), QStringLiteral("42"));
    EXPECT_EQ(hoja.Texto(QStringLiteral("C1")), QStringLiteral("3.25"));
    EXPECT_EQ(hoja.Texto(QStringLiteral("D1")), QStringLiteral("-0.5"));
    EXPECT_EQ(hoja.Texto(QStringLiteral("E1")), QStringLiteral("30123456"));
    EXPECT_EQ(hoja.Texto(QStringLiteral("F1")), QString()) << "a formatted blank is empty";
    EXPECT_EQ(hoja.Texto(QStringLiteral("G1")), QString()) << "a cell never written is empty";
    EXPECT_EQ(hoja.Texto(QStringLiteral("AA2")), QStringLiteral("columna AA"));
    // A lower-case reference is accepted and means the same cell as AZ2.
    EXPECT_EQ(hoja.Texto(QStringLiteral("az2")), QStringLiteral("AZ"));
    EXPECT_EQ(hoja.Texto(QStringLiteral("BA2")), QStringLiteral("BA"));
    EXPECT_EQ(hoja.Texto(QStringLiteral("AAA2")), QStringLiteral("AAA"));
    EXPECT_EQ(hoja.Texto(QStringLiteral("A3")), QStringLiteral("  con blancos  "));
    EXPECT_EQ(hoja.Texto(QStringLiteral("B3")), QStringLiteral("línea 1\r\nlínea 2"));
    EXPECT_EQ(hoja.Texto(QStringLiteral("C3")), QStringLiteral("O'Higgins"));
    EXPECT_EQ(hoja.Texto(QStringLiteral("A4")), QStringLiteral("Rojo y negro"));
    EXPECT_EQ(hoja.Texto(QStringLiteral("A5")), QStringLiteral("TRUE"));
    EXPECT_EQ(hoja.Texto(QStringLiteral("B5")), QStringLiteral("FALSE"));
    // The writer asks for a recalculation on load: what it stores for a formula is no value.
    ASSERT_NE(muestras::Partes(ruta)["xl/workbook.xml"].find("fullCalcOnLoad=\"1\""), std::string::npos);
    // The workbook loaded, so a formula without a trusted value fails only when that cell is asked
    // for.
    EXPECT_THROW(hoja.Texto(QStringLiteral("A6")), ErrorLibro);
    EXPECT_THROW(hoja.Texto(QStringLiteral("B6")), ErrorLibro);
    EXPECT_EQ(hoja.Texto(QStringLiteral("AN29567")), QStringLiteral("última"));
    // UltimaFila is one-based, matching the AN29567 cell written at zero-based row 29566.
    EXPECT_EQ(hoja.UltimaFila(), 29567);
    // A row past the last is empty rather than an error; row 0 on the next check does not exist
    // and throws.
    EXPECT_EQ(hoja.Texto(QStringLiteral("A29568")), QString());
    EXPECT_THROW(hoja.Texto(QStringLiteral("A0")), ErrorLibro);
}

TEST_F(LecturaDeHojas, ReadsTheInlineStringsOfConstantMemoryMode)
{
    const QString ruta = Ruta("constante.xlsx");
    muestras::CrearConLibxlsxwriter(
        ruta,
        [](lxw_workbook*, lxw_worksheet* hoja) {
            worksheet_write_string(hoja, 0, 0, "en línea", nullptr);
            worksheet_write_number(hoja, 0, 1, 12, nullptr);
            worksheet_write_string(hoja, 1, 2, " borde ", nullptr);
            worksheet_write_string(hoja, 2, 0, "x\ty", nullptr);
        },
        true);
    // Confirms the sheet actually holds inline strings, so the test cannot pass through the
    // shared-strings path.
    ASSERT_NE(muestras::Partes(ruta)["xl/worksheets/sheet1.xml"].find("inlineStr"), std::string::npos);
    const LectorHoja hoja(ruta);
    EXPECT_EQ(hoja.Texto(QStringLiteral("A1")), QStringLiteral("en línea"));
    EXPECT_EQ(hoja.Texto(QStringLiteral("B1")), QStringLiteral("12"));
    EXPECT_EQ(hoja.Texto(QStringLiteral("C2")), QStringLiteral(" borde "));
    EXPECT_EQ(hoja.Texto(QStringLiteral("A3")), QStringLiteral("x\ty"));
}

TEST_F(LecturaDeHojas, ReadsDatesAndTimesByTheCellsNumberFormat)
{
    const QString ruta = Ruta("fechas.xlsx");
    muestras::CrearConLibxlsxwriter(ruta, [](lxw_workbook* libro, lxw_worksheet* hoja) {
        auto formato = [&](const char* codigo) {
            lxw_format* f = workbook_add_format(libro);
            format_set_num_format(f, codigo);
            return f;
        };
        lxw_format* incorporado = workbook_add_format(libro);
        // Built-in format 14 has no code stored in the workbook; the reader must know it is a date
        // and show it as dd/mm/yyyy.
        format_set_num_format_index(incorporado, 14);
        lxw_datetime momento = {2024, 3, 15, 10, 20, 30};
        worksheet_write_datetime(hoja, 0, 0, &momento, formato("dd/mm/yyyy hh:mm:ss"));
        // Serial 45366 in the 1900 system is 15 March 2024, as the expectation for A2 shows.
        worksheet_write_number(hoja, 1, 0, 45366, formato("dd/mm/yyyy"));
        // Half a day under a time-only format reads as 12:00:00.
        worksheet_write_number(hoja, 2, 0, 0.5, formato("hh:mm:ss"));
        // A plain numeric format gives the raw number: the format's two decimals are not applied,
        // so 45366.25 stays 45366.25.
        worksheet_write_number(hoja, 3, 0, 45366.25, formato("0.00"));
        worksheet_write_number(hoja, 4, 0, 45366, incorporado);
        // The quoted literal contains a d, which must not be taken for a day token; the cell reads
        // as the plain number 5.
        worksheet_write_number(hoja, 5, 0, 5, formato("#,##0 \"días\""));
        // A locale prefix and AM/PM still make it a date, yet the output keeps the reader's
        // 24-hour layout: .75 of a day reads as 18:00:00.
        worksheet_write_number(hoja, 6, 0, 45366.75, formato("[$-409]d-mmm-yy h:mm AM/PM"));
        // Serial 60 is the nonexistent 29 February 1900 of the 1900 date system, and the reader
        // reproduces it instead of shifting to 1 March.
        worksheet_write_number(hoja, 7, 0, 60, formato("dd/mm/yyyy"));
    });
    const LectorHoja hoja(ruta);
    EXPECT_EQ(hoja.Texto(QStringLiteral("A1")), QStringLiteral("15/03/2024 10:20:30"));
    EXPECT_EQ(hoja.Texto(QStringLiteral("A2")), QStringLiteral("15/03/2024"));
    EXPECT_EQ(hoja.Texto(QStringLiteral("A3")), QStringLiteral("12:00:00"));
    EXPECT_EQ(hoja.Texto(QStringLiteral("A4")), QStringLiteral("45366.25"));
    EXPECT_EQ(hoja.Texto(QStringLiteral("A5")), QStringLiteral("15/03/2024"));
    EXPECT_EQ(hoja.Texto(QStringLiteral("A6")), QStringLiteral("5"));
    EXPECT_EQ(hoja.Texto(QStringLiteral("A7")), QStringLiteral("15/03/2024 18:00:00"));
    EXPECT_EQ(hoja.Texto(QStringLiteral("A8")), QStringLiteral("29/02/1900"));
}

TEST_F(LecturaDeHojas, ReadsWorkbooksWrittenByOpenpyxlInBothDateSystems)
{
    const char* const kEscribir = R"PY(
import sys, datetime, openpyxl
from openpyxl.utils.datetime import CALENDAR_MAC_1904
for nombre, epoca in (('1900', None), ('1904', CALENDAR_MAC_1904)):
    wb = openpyxl.Workbook()
    if epoca: wb.epoch = epoca
    ws = wb.active
    ws['A1'] = datetime.datetime(2024, 3, 15, 10, 20, 30)
    ws['A2'] = datetime.date(2024, 3, 15)
    ws['A3'] = datetime.time(18, 45, 0)
    ws['A4'] = True
    ws['A5'] = False
    ws['A6'] = '=SUM(1,2)'
    ws['A7'] = 3.5
    ws['A8'] = 'texto'
    wb.save(sys.argv[1] + '/' + nombre + '.xlsx')
)PY";
    QString error;
    // Runs the script with the folder path as its argument; on failure the message lands in error,
    // which the next line asserts is empty.
    EjecutarPython(kEscribir, carpeta.path(), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // Both files must give identical texts, so dates in the 1904 file must be shifted by that
    // system's different epoch.
    for (const char* sistema : {"1900", "1904"}) {
        SCOPED_TRACE(sistema);
        const QString ruta = Ruta(QString::fromLatin1(sistema) + ".xlsx");
        if (QByteArray(sistema) == "1904") {
            // Checks that the 1904 file really declares its date system; otherwise both passes
            // would exercise the 1900 path only.
            ASSERT_NE(muestras::Partes(ruta)["xl/workbook.xml"].find("date1904"), std::string::npos);
        }
        const LectorHoja hoja(ruta);
        EXPECT_EQ(hoja.Texto(QStringLiteral("A1")), QStringLiteral("15/03/2024 10:20:30"));
        EXPECT_EQ(hoja.Texto(QStringLiteral("A2")), QStringLiteral("15/03/2024"));
        EXPECT_EQ(hoja.Texto(QStringLiteral("A3")), QStringLiteral("18:45:00"));
        EXPECT_EQ(hoja.Texto(QStringLiteral("A4")), QStringLiteral("TRUE"));
        EXPECT_EQ(hoja.Texto(QStringLiteral("A5")), QStringLiteral("FALSE"));
        // openpyxl stores the formula with no cached result, so there is nothing to read.
        EXPECT_THROW(hoja.Texto(QStringLiteral("A6")), ErrorLibro) << "a formula never calculated has no value";
        EXPECT_EQ(hoja.Texto(QStringLiteral("A7")), QStringLiteral("3.5"));
        EXPECT_EQ(hoja.Texto(QStringLiteral("A8")), QStringLiteral("texto"));
    }
}

TEST_F(LecturaDeHojas, JoinsRichTextSkipsPhoneticRunsAndUndoesEscapes)
{
    // Entry 0 has a phonetic run after its text, entry 1 joins two rich runs and has a trailing
    // phonetic run, and entry 2 uses _xHHHH_ escapes.
    const std::string textos =
        "<sst xmlns=\"" + kNs +
        "\" count=\"3\" uniqueCount=\"3\">"
        "<si><t>東京</t><rPh sb=\"0\" eb=\"2\"><t>トウキョウ</t></rPh><phoneticPr fontId=\"1\"/></si>"
        "<si><r><rPr><b/></rPr><t>Rich </t></r><r><t xml:space=\"preserve\">text </t></r>"
        "<rPh sb=\"0\" eb=\"1\"><t>x</t></rPh></si>"
        "<si><t>a_x000D_b_x005F_x0041_</t></si></sst>";
    // D1 is an inline string with its own phonetic run, which must be skipped just as in the
    // shared entries.
    const std::string hoja = "<worksheet xmlns=\"" + kNs +
                             "\"><sheetData><row r=\"1\">"
                             "<c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
                             "<c r=\"C1\" t=\"s\"><v>2</v></c>"
                             "<c r=\"D1\" t=\"inlineStr\"><is><t>en</t><rPh><t>no</t></rPh></is></c>"
                             "</row></sheetData></worksheet>";
    const LectorHoja l(Hecho("fonetica.xlsx", hoja, textos));
    EXPECT_EQ(l.Texto(QStringLiteral("A1")), QStringLiteral("東京"));
    // The second run keeps its trailing space, giving "Rich text ", and the phonetic "x" is not
    // appended.
    EXPECT_EQ(l.Texto(QStringLiteral("B1")), QStringLiteral("Rich text "));
    // _x000D_ becomes CR, while _x005F_ stands for the underscore itself, so "_x005F_x0041_" reads
    // as the literal "_x0041_" and not as "A".
    EXPECT_EQ(l.Texto(QStringLiteral("C1")), QStringLiteral("a\rb_x0041_"));
    EXPECT_EQ(l.Texto(QStringLiteral("D1")), QStringLiteral("en"));
}

TEST_F(LecturaDeHojas, CellTextsComeWithoutNulCharactersOrLoneSurrogates)
{
    // A raw NUL, or an escaped one, refuses the workbook (see the broken workbooks); escapes of
    // characters a text may hold, a surrogate pair among them, are read.
    const std::string textos =
        "<sst xmlns=\"" + kNs + "\"><si><t>e_x0000_f_xD800_g</t></si><si><t>a_x0009_b_xD83D__xDE00_</t></si></sst>";
    const std::string hoja = "<worksheet xmlns=\"" + kNs +
                             "\"><sheetData><row r=\"1\"><c r=\"C1\" t=\"s\"><v>1</v></c>"
                             "<c r=\"D1\" t=\"str\"><f>X</f><v>h_x000D_i</v></c></row></sheetData></worksheet>";
    const QString nulos = Hecho("nulos.xlsx", hoja, textos);
    EsperarErrorClaro(ErrorAlLeer(nulos), nulos, "la parte xl/sharedStrings.xml tiene un escape de un carácter");
    // Swaps the first entry for "-" and keeps the rest, so the second entry stays at index 1, the
    // index C1 refers to.
    const std::string validos =
        "<sst xmlns=\"" + kNs + "\"><si><t>-</t></si>" + textos.substr(textos.find("</si>") + 5);
    const LectorHoja l(Hecho("validos.xlsx", hoja, validos));
    // The two surrogate escapes combine into one emoji, and _x0009_ becomes a tab.
    EXPECT_EQ(l.Texto(QStringLiteral("C1")), QStringLiteral("a\tb😀"));
    // The cached text of a str formula is unescaped like any other text.
    EXPECT_EQ(l.Texto(QStringLiteral("D1")), QStringLiteral("h\ri"));
}

TEST_F(LecturaDeHojas, ReadsPrefixedCellsWithoutReferencesAndOutOfOrder)
{
    // Every element carries an x: prefix, so elements must be matched by namespace rather than by
    // literal name.
    const std::string hoja = "<x:worksheet xmlns:x=\"" + kNs +
                             "\"><x:sheetData>"
                             "<x:row r=\"3\"><x:c r=\"B3\"><x:v>3</x:v></x:c></x:row>"
                             "<x:row r=\"1\"><x:c><x:v>1</x:v></x:c><x:c><x:v>2</x:v></x:c>"
                             "<x:c r=\"E1\" t=\"str\"><x:v>e</x:v></x:c><x:c><x:v>6</x:v></x:c></x:row>"
                             "<x:row><x:c r=\"A2\" t=\"e\"><x:v>#N/A</x:v></x:c>"
                             "<x:c r=\"B2\" t=\"d\"><x:v>2024-03-15T08:00:00</x:v></x:c></x:row>"
                             "<x:row r=\"3\"><x:c r=\"C3\"><x:v>33</x:v></x:c></x:row>"
                             "</x:sheetData></x:worksheet>";
    const LectorHoja l(Hecho("desordenada.xlsx", hoja));
    EXPECT_EQ(l.Texto(QStringLiteral("A1")), QStringLiteral("1"));
    EXPECT_EQ(l.Texto(QStringLiteral("B1")), QStringLiteral("2"));
    EXPECT_EQ(l.Texto(QStringLiteral("E1")), QStringLiteral("e"));
    EXPECT_EQ(l.Texto(QStringLiteral("F1")), QStringLiteral("6"));
    // An error cell (t="e") reads as its error text, and an ISO date cell (t="d") reads in the
    // reader's date layout.
    EXPECT_EQ(l.Texto(QStringLiteral("A2")), QStringLiteral("#N/A"));
    EXPECT_EQ(l.Texto(QStringLiteral("B2")), QStringLiteral("15/03/2024 08:00:00"));
    EXPECT_EQ(l.Texto(QStringLiteral("B3")), QStringLiteral("3"));
    EXPECT_EQ(l.Texto(QStringLiteral("C3")), QStringLiteral("33")) << "a row given twice keeps both its cells";
    // Eight cells: A1, B1, E1 and F1, A2 and B2, then B3 and C3 from the two row 3 elements.
    EXPECT_EQ(l.CantidadCeldas(), 8u);
}

// The workbook is built by hand because the sheet must come second, after a chartsheet, which
// CrearConLibxlsxwriter does not arrange.
TEST_F(LecturaDeHojas, TheFirstWorksheetIsReadEvenAfterAChartSheet)
{
    const QString ruta = Ruta("grafico.xlsx");
    lxw_workbook* libro = workbook_new(QFile::encodeName(ruta).constData());
    lxw_chartsheet* grafico = workbook_add_chartsheet(libro, "Grafico");
    lxw_worksheet* hoja = workbook_add_worksheet(libro, "Datos");
    worksheet_write_number(hoja, 0, 0, 1, nullptr);
    worksheet_write_number(hoja, 1, 0, 2, nullptr);
    lxw_chart* barras = workbook_add_chart(libro, LXW_CHART_COLUMN);
    chart_add_series(barras, nullptr, "=Datos!$A$1:$A$2");
    chartsheet_set_chart(grafico, barras);
    // The file exists only once workbook_close succeeds, so the test stops here if it did not.
    ASSERT_EQ(workbook_close(libro), LXW_NO_ERROR);
    EXPECT_EQ(LectorHoja(ruta).Texto(QStringLiteral("A2")), QStringLiteral("2"));
}

TEST_F(LecturaDeHojas, AMillionEmptyRowsReadCorrectly)
{
    std::string hoja = "<worksheet xmlns=\"" + kNs + "\"><sheetData>";
    // Each empty row is at most 18 characters ("<row r="1000000"/>"), about 18 MB in all, so 20 MB
    // avoids repeated growth.
    hoja.reserve(20000000);
    for (int r = 1; r <= 1000000; ++r)
        hoja += "<row r=\"" + std::to_string(r) + "\"/>";
    // Row 1,000,001 is accepted, while ImpossibleReferencesAreErrorsNotCrashes shows 2,000,000
    // refused.
    hoja += "<row r=\"1000001\"><c r=\"A1000001\"><v>9</v></c></row></sheetData></worksheet>";
    const LectorHoja l(Hecho("vacia.xlsx", hoja));
    EXPECT_EQ(l.Texto(QStringLiteral("A1")), QString());
    EXPECT_EQ(l.Texto(QStringLiteral("A999999")), QString());
    EXPECT_EQ(l.Texto(QStringLiteral("A1000001")), QStringLiteral("9"));
    // The million empty rows add no cells; only A1000001 counts.
    EXPECT_EQ(l.CantidadCeldas(), 1u);
}

TEST_F(LecturaDeHojas, HostileFilesGiveAClearErrorNamingTheFile)
{
    const QString noZip = Ruta("nozip.xlsx");
    muestras::EscribirArchivoCrudo(noZip, "esto no es un libro");
    EsperarErrorClaro(ErrorAlLeer(noZip), noZip, "no es un archivo zip");

    const QString sinLibro = Ruta("sinlibro.xlsx");
    muestras::CrearZip(sinLibro, {{"hola.txt", "hola"}});
    EsperarErrorClaro(ErrorAlLeer(sinLibro), sinLibro, "no contiene xl/workbook.xml");

    const QString falta = Ruta("noexiste.xlsx");
    EsperarErrorClaro(ErrorAlLeer(falta), falta, "no existe");

    // A real workbook cut short, and one with a damaged byte inside the sheet's data.
    const QString entero = Ruta("entero.xlsx");
    muestras::CrearConLibxlsxwriter(entero, [](lxw_workbook*, lxw_worksheet* hoja) {
        // Three thousand varied numbers make a sheet part big enough to be cut and altered below.
        for (int r = 0; r < 3000; ++r)
            worksheet_write_number(hoja, lxw_row_t(r), 0, r * 7919 % 1000, nullptr);
    });
    const QByteArray bytes = muestras::LeerArchivo(entero);
    const QString cortado = Ruta("cortado.xlsx");
    // Keeping the first two thirds drops the end of the zip, where its central directory lies.
    muestras::EscribirArchivoCrudo(cortado, bytes.left(bytes.size() * 2 / 3));
    EsperarErrorClaro(ErrorAlLeer(cortado), cortado, "");
    // The first occurrence of the name is in the sheet's local header, which precedes its data, so
    // bytes 200 to 239 after it lie in the stored sheet.
    const int hojaEn = bytes.indexOf("xl/worksheets/sheet1.xml");
    ASSERT_GT(hojaEn, 0);
    QByteArray danado = bytes;
    for (int i = hojaEn + 200; i < hojaEn + 240; ++i)
        danado[i] = char(danado[i] ^ 0x5A);
    const QString roto = Ruta("roto.xlsx");
    muestras::EscribirArchivoCrudo(roto, danado);
    EsperarErrorClaro(ErrorAlLeer(roto), roto, "");
}

TEST_F(LecturaDeHojas, EntityBombsAreRefusedWithoutExpanding)
{
    // Nested entities: lol2 is 5 copies of lol, lol3 is 5 copies of lol2, so &lol3; would expand
    // to 25. The DOCTYPE must be refused before any of it is expanded.
    const std::string dtd = "<!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;\">"
                            "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;\">]>";
    const QString enHoja = Hecho("bomba1.xlsx", "<?xml version=\"1.0\"?>" + dtd + "<worksheet xmlns=\"" + kNs +
                                                    "\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>"
                                                    "&lol3;</t></is></c></row></sheetData></worksheet>");
    EsperarErrorClaro(ErrorAlLeer(enHoja), enHoja, "DOCTYPE");
    const QString enTextos =
        Hecho("bomba2.xlsx", "<worksheet xmlns=\"" + kNs + "\"><sheetData/></worksheet>",
              "<?xml version=\"1.0\"?>" + dtd + "<sst xmlns=\"" + kNs + "\"><si><t>&lol3;</t></si></sst>");
    EsperarErrorClaro(ErrorAlLeer(enTextos), enTextos, "DOCTYPE");
    const QString enEstilos = Ruta("bomba3.xlsx");
    // The third argument of LibroMinimo is the styles part, so the same DOCTYPE is tried in styles
    // too.
    muestras::CrearZip(enEstilos, muestras::LibroMinimo("<worksheet xmlns=\"" + kNs + "\"><sheetData/></worksheet>", {},
                                                        dtd + "<styleSheet>&lol3;</styleSheet>"));
    EsperarErrorClaro(ErrorAlLeer(enEstilos), enEstilos, "DOCTYPE");
}

TEST_F(LecturaDeHojas, ZipBombsAreRefusedBeforeTheyInflate)
{
    // kMega is 2^20 bytes, so 2150 * kMega is what the message reports as 2150 MB.
    constexpr unsigned long long kMega = 1024 * 1024;
    // 2.1 GB from about 2 MB: refused for its size, before a byte is inflated.
    const QString grande = Ruta("bomba.xlsx");
    muestras::CrearBomba(grande, 2150 * kMega);
    EsperarErrorClaro(ErrorAlLeer(grande), grande, "se expande a 2150 MB");
    // Within the size bound, but a thousand to one: refused for the ratio.
    const QString densa = Ruta("densa.xlsx");
    muestras::CrearBomba(densa, 300 * kMega);
    EsperarErrorClaro(ErrorAlLeer(densa), densa, "veces su tamaño comprimido");
    // Headers that claim a small part: refused as soon as it inflates past the claim.
    const QString mentira = Ruta("mentira.xlsx");
    // The third argument sets a declared size far below the real one; reading must stop once
    // inflation passes the declaration.
    muestras::CrearBomba(mentira, 300 * kMega, 100000);
    EsperarErrorClaro(ErrorAlLeer(mentira), mentira, "más grande de lo que declara");
    // The same construction within every bound, a cell's length included, reads as a workbook.
    const QString sana = Ruta("sana.xlsx");
    // A small target of 32000 stays within every bound; A1 comes back as more than 31000
    // characters, all of them 'a'.
    muestras::CrearBomba(sana, 32000);
    const QString a1 = LectorHoja(sana).Texto(QStringLiteral("A1"));
    EXPECT_GT(a1.size(), 31000);
    EXPECT_EQ(a1.count(QLatin1Char('a')), a1.size());
}

TEST_F(LecturaDeHojas, ImpossibleReferencesAreErrorsNotCrashes)
{
    const std::string cabeza = "<worksheet xmlns=\"" + kNs + "\"><sheetData>";
    // Index 5 into a table of one entry; it is refused while loading, not on lookup.
    const QString indice =
        Hecho("indice.xlsx", cabeza + "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>5</v></c></row></sheetData></worksheet>",
              "<sst xmlns=\"" + kNs + "\"><si><t>uno</t></si></sst>");
    EsperarErrorClaro(ErrorAlLeer(indice), indice, "texto compartido que no existe");
    const QString fila =
        Hecho("fila.xlsx", cabeza + "<row r=\"2000000\"><c><v>1</v></c></row></sheetData></worksheet>");
    EsperarErrorClaro(ErrorAlLeer(fila), fila, "fuera de los límites");
    const QString celda =
        Hecho("celda.xlsx", cabeza + "<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row></sheetData></worksheet>");
    EsperarErrorClaro(ErrorAlLeer(celda), celda, "referencia de celda no válida");
    // The sheet XML stops inside an open cell, so the parser reaches the end early and reports it
    // as incomplete.
    const QString corta = Hecho("corta.xlsx", cabeza + "<row r=\"1\"><c r=\"A1\"><v>1</v>");
    EsperarErrorClaro(ErrorAlLeer(corta), corta, "incompleto");
}

// Damaged or hostile workbooks that once read as something: each is refused whole, with its reason.
TEST_F(LecturaDeHojas, BrokenWorkbooksAreRefusedNeverHalfRead)
{
    const std::string cabeza = "<worksheet xmlns=\"" + kNs + "\"><sheetData>";
    // Elements after sheetData, like real writers add, must not confuse the reader.
    const std::string pie = "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" "
                            "header=\"0.3\" footer=\"0.3\"/></worksheet>";
    // Returns a builder that captures the parts by value, so it stays usable after the table
    // entries are built.
    auto zip = [](std::vector<std::pair<std::string, std::string>> partes) {
        return [partes](const QString& ruta) { muestras::CrearZip(ruta, partes); };
    };
    auto hoja = [&](const std::string& filas, const std::string& textos = {}, const std::string& estilos = {}) {
        return zip(muestras::LibroMinimo(cabeza + filas + pie, textos, estilos));
    };
    // Each case pairs a description for the trace, a function that writes the file at a given
    // path, and the expected phrase of the error detail.
    struct Caso
    {
        const char* como;
        std::function<void(const QString&)> hacer;
        const char* detalle;
    };
    const Caso casos[] = {
        {"a digit changed in a stored sheet",
         [&](const QString& ruta) {
             hoja("<row r=\"1\"><c r=\"A1\"><v>30111222</v></c></row>")(ruta);
             // After CambiarPartes the sheet's digits appear as plain bytes in the file (asserted
             // just after), so changing one digit leaves the stored CRC wrong.
             muestras::CambiarPartes(ruta, {}, {"xl/worksheets/sheet1.xml"});
             QByteArray bytes = muestras::LeerArchivo(ruta);
             const int dni = bytes.indexOf("30111222");
             ASSERT_GT(dni, 0);
             bytes[dni + 3] = '7';
             muestras::EscribirArchivoCrudo(ruta, bytes);
         },
         "error de CRC"},
        {"a sheet in Latin-1 that says so",
         zip(muestras::LibroMinimo("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + cabeza +
                                   "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>P\xE9rez</t></is></c></row>" +
                                   pie)),
         "la parte xl/worksheets/sheet1.xml está en la codificación ISO-8859-1"},
        {"shared strings in Latin-1 that claim nothing",
         hoja("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>",
              "<sst xmlns=\"" + kNs + "\"><si><t>Mu\xF1oz</t></si></sst>"),
         "la parte xl/sharedStrings.xml tiene bytes que no son UTF-8"},
        {"styles declared windows-1252", hoja("", {}, "<?xml version='1.0' encoding='windows-1252'?><styleSheet/>"),
         "la parte xl/styles.xml está en la codificación windows-1252"},
        {"an inline cell one character too long",
         hoja("<row r=\"2\"><c r=\"B2\" t=\"inlineStr\"><is><t>" + std::string(32768, 'a') + "</t></is></c></row>"),
         "la celda B2 (fila 2, columna B) tiene más de 32.767 caracteres"},
        {"a shared string of 300,000 characters in rich-text runs",
         hoja("<row r=\"3\"><c r=\"C3\" t=\"s\"><v>0</v></c></row>",
              [&] {
                  std::string sst = "<sst xmlns=\"" + kNs + "\"><si>";
                  for (int i = 0; i < 300; ++i)
                      sst += "<r><t>" + std::string(1000, 'x') + "</t></r>";
                  return sst + "</si></sst>";
              }()),
         "la celda C3 (fila 3, columna C) tiene más de 32.767 caracteres"},
        {"a styles relationship to a part the package lacks",
         [&](const QString& ruta) {
             auto partes = muestras::LibroMinimo(cabeza + pie, {}, "<styleSheet/>");
             // The styles part is last in the list; dropping it leaves the relationship naming a
             // part that is absent.
             partes.pop_back();
             muestras::CrearZip(ruta, partes);
         },
         "nombra la parte xl/styles.xml y no la contiene"},
        {"a reference to U+0001 in a shared string",
         hoja("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>",
              "<sst xmlns=\"" + kNs + "\"><si><t>a&#x1;b</t></si></sst>"),
         "un carácter que XML no admite (&#x1;)"},
        {"a reference to U+FFFE in an inline string",
         hoja("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&#xFFFE;</t></is></c></row>"),
         "un carácter que XML no admite (&#xFFFE;)"},
        {"a reference to U+0001 in the styles",
         hoja("", {}, "<styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"d&#1;\"/></numFmts></styleSheet>"),
         "la parte xl/styles.xml no es XML válido (XML con una referencia a un carácter que XML no admite"},
        {"a raw NUL in the sheet",
         hoja(std::string("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a") + '\0' + "b</t></is></c></row>"),
         "la parte xl/worksheets/sheet1.xml tiene un carácter que XML no admite (U+0000"},
        {"a raw control character in the shared strings",
         hoja("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>",
              "<sst xmlns=\"" + kNs + "\"><si><t>a\x01</t></si></sst>"),
         "la parte xl/sharedStrings.xml tiene un carácter que XML no admite (U+0001"},
        {"a raw U+FFFF in the sheet",
         hoja("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>\xEF\xBF\xBF</t></is></c></row>"),
         "tiene un carácter que XML no admite (U+FFFF"},
        {"a UTF-8 sheet that claims to be UTF-16",
         zip(muestras::LibroMinimo("<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + cabeza + pie)),
         "declara la codificación UTF-16"},
        {"styles named outside the package",
         [&](const QString& ruta) {
             auto partes = muestras::LibroMinimo(cabeza + pie, {}, "<styleSheet/>");
             partes.pop_back();
             // The fourth part is the workbook relationships, which hold the styles target.
             std::string& rels = partes[3].second;
             // 19 is the length of Target="styles.xml", the text replaced by an external target.
             rels.replace(rels.find("Target=\"styles.xml\""), 19,
                          "Target=\"file:///C:/estilos.xml\" TargetMode=\"External\"");
             muestras::CrearZip(ruta, partes);
         },
         "el libro está dañado (nombra sus estilos fuera del libro: file:///C:/estilos.xml)"},
        {"a date whose style is past the styles",
         hoja("<row r=\"2\"><c r=\"O2\" s=\"2\"><v>40619</v></c></row>", {},
              "<styleSheet xmlns=\"" + kNs +
                  "\"><cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs></styleSheet>"),
         "la celda O2 remite a un estilo que no existe (2)"},
        {"a styled cell in a workbook without styles", hoja("<row r=\"2\"><c r=\"O2\" s=\"1\"><v>40619</v></c></row>"),
         "la celda O2 remite a un estilo que no existe (1)"},
        {"an escaped lone surrogate in an inline string",
         hoja("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a_xD800_b</t></is></c></row>"),
         "la celda A1 tiene un escape de un carácter que XML no admite (_xD800_)"},
        {"an escaped NUL in a formula's text",
         hoja("<row r=\"1\"><c r=\"B1\" t=\"str\"><f>A1</f><v>h_x0000_i</v></c></row>"),
         "la celda B1 tiene un escape de un carácter que XML no admite (_x0000_)"},
        {"a cell written again after one without an address",
         hoja("<row r=\"2\"><c r=\"A2\"><v>1</v></c><c><v>2</v></c><c r=\"B2\"><v>3</v></c></row>"),
         "la hoja tiene la celda B2 dos veces"},
        {"a cell written again in a row given twice",
         hoja("<row r=\"2\"><c r=\"C2\"><v>30111222</v></c><c r=\"D2\"><v>1</v></c></row>"
              "<row r=\"3\"><c r=\"C3\"><v>2</v></c></row><row r=\"2\"><c r=\"C2\"><v>0</v></c></row>"),
         "la hoja tiene la celda C2 dos veces"},
        {"a cell given another row's address",
         hoja("<row r=\"2\"><c r=\"A2\"><v>1</v></c><c r=\"C3\"><v>30111222</v></c></row>"
              "<row r=\"3\"><c r=\"A3\"><v>2</v></c></row>"),
         "la hoja tiene la celda C3 en la fila 2"},
    };
    // Numbering the files gives each case its own path, so one case's file cannot affect another.
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.como);
        const QString ruta = Ruta(QStringLiteral("roto%1.xlsx").arg(++n));
        c.hacer(ruta);
        EsperarErrorClaro(ErrorAlLeer(ruta), ruta, c.detalle);
    }
}

TEST_F(LecturaDeHojas, ReadsPartsWrittenInUtf16)
{
    // Encodes each UTF-16 unit of the text as two bytes, big-endian when grande is set; marca
    // prepends the byte order mark FE FF or FF FE.
    auto utf16 = [](const std::string& texto, bool grande, bool marca) {
        const QString t = QString::fromStdString(texto);
        std::string r = marca ? (grande ? "\xFE\xFF" : "\xFF\xFE") : "";
        // QString iterates UTF-16 units, so the emoji is encoded as its surrogate pair, one unit
        // at a time.
        for (QChar c : t) {
            const char alto = char(c.unicode() >> 8), bajo = char(c.unicode() & 0xFF);
            r += grande ? alto : bajo;
            r += grande ? bajo : alto;
        }
        return r;
    };
    const std::string hoja = "<?xml version=\"1.0\" encoding=\"UTF-16\"?><worksheet xmlns=\"" + kNs +
                             "\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c>"
                             "<c r=\"B1\" t=\"inlineStr\"><is><t>Muñoz 😀</t></is></c></row></sheetData></worksheet>";
    const std::string textos =
        "<?xml version=\"1.0\" encoding=\"UTF-16\"?><sst xmlns=\"" + kNs + "\"><si><t>Pérez Ñandú</t></si></sst>";
    // The sheet is little-endian with a mark, while the shared strings are big-endian with none,
    // so the reader cannot rely on the mark alone.
    auto partes = muestras::LibroMinimo(utf16(hoja, false, true), utf16(textos, true, false));
    for (auto& [nombre, contenido] : partes)
        if (nombre == "xl/workbook.xml")
            contenido = utf16(contenido.replace(contenido.find("UTF-8"), 5, "UTF-16"), true, true);
    const QString ruta = Ruta("utf16.xlsx");
    muestras::CrearZip(ruta, partes);
    const LectorHoja l(ruta);
    EXPECT_EQ(l.Texto(QStringLiteral("A1")), QStringLiteral("Pérez Ñandú"));
    EXPECT_EQ(l.Texto(QStringLiteral("B1")), QStringLiteral("Muñoz 😀"));
}

TEST_F(LecturaDeHojas, ACellHoldsUpTo32767Characters)
{
    std::string emoji;
    // Each emoji is two UTF-16 units: 16383 of them plus "a" make exactly 32767, so the limit
    // counts UTF-16 units.
    for (int i = 0; i < 16383; ++i)
        emoji += "😀";
    std::string e;
    // 32767 é take 65534 bytes in UTF-8 yet only 32767 characters, so the limit is on characters,
    // not bytes.
    for (int i = 0; i < 32767; ++i)
        e += "é";
    // The last entry, longer than a cell may hold, is shown by no cell.
    const std::string textos = "<sst xmlns=\"" + kNs + "\"><si><t>" + emoji + "a</t></si><si><t>" +
                               std::string(40000, 'z') + "</t></si></sst>";
    const LectorHoja l(Hecho("justa.xlsx",
                             "<worksheet xmlns=\"" + kNs +
                                 "\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + e +
                                 "</t></is></c><c r=\"B1\" t=\"s\"><v>0</v></c></row></sheetData></worksheet>",
                             textos));
    EXPECT_EQ(l.Texto(QStringLiteral("A1")), QString(32767, QChar(0xE9)));
    // B1 holds the emoji entry, whose 32767 units match the limit exactly.
    EXPECT_EQ(l.Texto(QStringLiteral("B1")).size(), 32767);
}
