/*
 * Tests the spreadsheet exports: the complaint sheet (iac.xlsx), the follow-ups sheet (mse.xlsx),
 * statistics, and the detailed report (imd.xlsx). The fixture copies the complaint template and
 * fills a small catalogue, plus complaint 42 with a place, a resolution and ten vouchers.
 * Excel::EstablecerAbridor replaces the step that opens a finished workbook, so paths are recorded
 * instead of opened. Cells are read back with LectorHoja and, when available, checked
 * independently with openpyxl. Other tests cover how each kind of place is labelled, failure
 * messages and cleanup, a nearly full temp folder, and file names for exports made within one
 * second.
 */
#include "ExportarReclamo.h"

#include "CarpetaLlena.h"
#include "ConsultasDePrueba.h"
#include "ExportarEstadisticas.h"
#include "Formularios.h"
#include "GrillaMemoria.h"
#include "ImprimirSeguimientos.h"
#include "LectorHoja.h"
#include "LectorIndependiente.h"
#include "LibroSalida.h"
#include "LibrosDePrueba.h"
#include "PCarga.h"
#include "Reloj.h"
#include "ReporteDetallado.h"
#include "VentanaDePrueba.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <map>

namespace {

// Returns the SHA-256 of the file's content, or an empty array when the file cannot be opened.
QByteArray huella(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

void Comprobante(int pid, qint32 queja, int tipo, const char* t1, const char* t2 = "", const char* t3 = "")
{
    // The texts go between quotes as given, so callers pass texts without apostrophes.
    Ejecutar(QStringLiteral("INSERT INTO Comprobantes_Quejas (PID, T1, T2, T3, Tipo, NrQueja) VALUES "
                            "(%1, '%2', '%3', '%4', %5, %6)")
                 .arg(pid)
                 .arg(QLatin1String(t1), QLatin1String(t2), QLatin1String(t3))
                 .arg(tipo)
                 .arg(queja));
}

} // namespace

// The complaint sheet over a small catalogue, on both engines; complaint 42 has everything.
class ExportacionReclamo : public VentanaDePrueba
{
protected:
    void Preparar() override
    {
        entrar(1);
        // Only iac.xlsx is copied here. Tests that need the other templates copy them themselves.
        ASSERT_TRUE(CopiarPlantillas(entorno->carpeta(), {"iac.xlsx"}));
        Ejecutar({
            "INSERT INTO Tipos_Quejas (PID, Detalle) VALUES (1, 'Telefónico')",
            "INSERT INTO Motivos_quejas (PID, Detalle) VALUES (1, 'Equipaje')",
            "INSERT INTO Causas_Quejas (Pid, Detalle) VALUES (2, 'Valija extraviada')",
            "INSERT INTO Empresas_quejas (PID, Detalle, Cuit) VALUES (4, 'Autotransportes del Litoral S.A.', "
            "'30-71145820-0')",
            "INSERT INTO Master_Quejas (pid, fecha_queja, hora_queja, motivo, tipo_queja, detalle, Apellido, "
            "Nombres, Telefono, Contacto, Correo, DNI, causa, usuario, Empresa, NrLib) VALUES (42, '2025-03-14', "
            "'09:35:00', 1, 1, '''Urgente'': el chofer dijo |~|no hay lugar|~|', 'Gómez', 'Lucía', "
            "'0341 455-1020', '0341155023311', 'lucia.gomez@correo.com.ar', '28456123', 2, 5, 4, 'EXP-118')",
            "INSERT INTO Lugar_Quejas (NroQueja, Lugar, Det_Lugar, Fecha, Dato3, Dato4, Dato5, Desde, Hasta, "
            "Hora_Serv, Unidad) VALUES (42, '2', '3012', '2025-03-13', 'Autotransportes del Litoral', 'AB123CD', "
            "'46', 'Rosario', 'Córdoba', '22:30', '3012')",
            "INSERT INTO Resolucion_quejas (PID, IDQueja, Detalle, Sancion, Monto, Fecha, Cerrada, Usuario, "
            "supervisor, Anulado) VALUES (1, 42, 'Se reintegró el pasaje', 'Apercibimiento', '15000', "
            "'2025-03-20', 1, 5, 'Díaz, Marta', 0)",
        });
        // Ten tickets; the third row is a parcel invoice and the fourth a luggage ticket.
        const char* tipos = "1132111111";
        // tipos[i] - '0' turns each digit character into its type. Voucher texts run from
        // "0001-0001" to "0001-0010", zero-padded to four digits.
        for (int i = 0; i < 10; ++i)
            Comprobante(i + 1, 42, tipos[i] - '0',
                        qPrintable(QStringLiteral("0001-%1").arg(i + 1, 4, 10, QLatin1Char('0'))));
    }

    // A complaint of company 4 with a place row of the given kind (none when kind is empty).
    void queja(qint32 pid, const QString& lugar, const QString& datos = QString())
    {
        Ejecutar(QStringLiteral("INSERT INTO Master_Quejas (pid, Apellido, Empresa) VALUES (%1, 'Sosa', 4)").arg(pid));
        if (!lugar.isEmpty())
            Ejecutar(QStringLiteral("INSERT INTO Lugar_Quejas (NroQueja, Lugar, Fecha, Det_Lugar, Dato3, Dato4, Dato5, "
                                    "Dato6, Dato7, Dato8, Dato9) VALUES (%1, '%2', '2025-02-01', %3)")
                         .arg(pid)
                         .arg(lugar)
                         .arg(datos));
    }
    // Exports write their workbooks into temp under the environment's folder.
    QString temp() const { return entorno->carpeta() + QStringLiteral("/temp"); }

    // Collects every path handed to the workbook opener.
    LibrosMostrados libros;
};

TEST_P(ExportacionReclamo, ACoachComplaintFillsEveryCellOfTheSheet)
{
    const QString plantilla = entorno->carpeta() + QStringLiteral("/iac.xlsx");
    const QByteArray antes = huella(plantilla);
    bool progresoVisible = false;
    // Records whether the progress window is loaded at the moment the workbook would open, and
    // returns true so the export counts as shown.
    Excel::EstablecerAbridor([&](const QString& ruta) {
        progresoVisible = Formulario<PCarga>::Cargado();
        libros.rutas << ruta;
        return true;
    });

    // An empty path means the export failed; the assertion then prints the last message shown.
    const QString ruta = ExportarReclamo(42);
    ASSERT_FALSE(ruta.isEmpty()) << ultimo().texto.toStdString();
    EXPECT_EQ(libros.rutas, QStringList{ruta});
    EXPECT_TRUE(progresoVisible) << "the progress window shows while the sheet is made";
    EXPECT_FALSE(Formulario<PCarga>::Cargado());
    EXPECT_TRUE(mostrados().isEmpty());
    EXPECT_EQ(huella(plantilla), antes) << "the template itself is never changed";
    EXPECT_EQ(QFileInfo(ruta).absolutePath(), QDir(temp()).absolutePath());
    // The name is the 14-digit time stamp yyyyMMddHHmmss, as the fixed clock in the last test
    // shows with 20250314093507.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{14}\\.xlsx$")).match(QFileInfo(ruta).fileName()).hasMatch());

    const xlsx::LectorHoja hoja(ruta);
    // The stored date 2025-03-14 shows as "14/03/2025". In the detail, the doubled quotes and the
    // "|~|" markers both come out as plain apostrophes. Place kind '2' labels its fields as unit,
    // company, plate and seats.
    const std::map<QString, QString> esperado = {
        {"B4", "Autotransportes del Litoral S.A."},
        {"F4", "30-71145820-0"},
        {"D7", "42"},
        {"C11", "Gómez"},
        {"F11", "Lucía"},
        {"C12", "28456123"},
        {"F12", "14/03/2025"},
        {"H12", "09:35:00"},
        {"C13", "0341 455-1020"},
        {"F13", "0341155023311"},
        {"C14", "lucia.gomez@correo.com.ar"},
        {"B24", "'Urgente': el chofer dijo 'no hay lugar'"},
        {"G14", "Telefónico"},
        {"C16", "Equipaje"},
        {"C17", "Valija extraviada"},
        {"D21", "13/03/2025"},
        {"G15", "EXP-118"},
        {"D35", "Rosario"},
        {"D36", "Córdoba"},
        {"D37", "22:30"},
        {"D38", "3012"},
        {"B27", "Nro de unidad"},
        {"C27", "3012"},
        {"D27", "Empresa"},
        {"F27", "Autotransportes del Litoral"},
        {"B28", "Dominio"},
        {"C28", "AB123CD"},
        {"F28", "Asientos"},
        {"G28", "46"},
        {"B29", "Boleto: 0001-0001"},
        {"B30", "Boleto: 0001-0002"},
        {"B31", ""},
        {"D29", "Equipaje: 0001-0004"},
        {"D30", "Boleto: 0001-0005"},
        {"D31", "Boleto: 0001-0006"},
        {"G29", "Boleto: 0001-0007"},
        {"G30", "Boleto: 0001-0008"},
        {"G31", ""},
        {"B42", "Se reintegró el pasaje"},
        {"C46", "20/03/2025"},
        {"C47", "15000"},
        {"C48", "Díaz, Marta"},
        {"C49", "Apercibimiento"},
        {"A4", "Empresa:"},
    };
    for (const auto& [celda, valor] : esperado)
        EXPECT_EQ(hoja.Texto(celda), valor) << celda.toStdString();

    const LibroLeido libro = LeerConOpenpyxl(ruta);
    // Everything above has already been checked when the run skips for a missing openpyxl.
    if (!libro.error.isEmpty())
        GTEST_SKIP() << "no /usr/bin/python3 with openpyxl for the independent check";
    // D7 is stored as a number. The dates and phone numbers keep a text prefix, and the DNI is
    // stored as a string.
    EXPECT_EQ(libro.Celda(QStringLiteral("D7")).tipo, QStringLiteral("n"));
    for (const char* celda : {"F12", "C13", "F13", "D21"})
        EXPECT_TRUE(libro.Celda(QLatin1String(celda)).prefijoTexto) << celda << " keeps the text as typed";
    EXPECT_EQ(libro.Celda(QStringLiteral("C12")).tipo, QStringLiteral("s")) << "a DNI stays a text";
    EXPECT_EQ(libro.Celda(QStringLiteral("B24")).texto, QStringLiteral("'Urgente': el chofer dijo 'no hay lugar'"));
}

TEST_P(ExportacionReclamo, PlaceKindsVoucherListsAndMissingRowsFillTheirCells)
{
    // For kind 1 the values go Det_Lugar='', Dato3='Terminal Rosario', Dato4='', Dato5='Rosario',
    // Dato6='Santa Fe', Dato7=street. The sheet then shows Agencia=Dato3, Localidad=Dato5,
    // Provincia=Dato6 and Direccion=Dato7.
    queja(50, QStringLiteral("1"),
          QStringLiteral("'', 'Terminal Rosario', '', 'Rosario', 'Santa Fe', "
                         "'Bv. Oroño 1500', '', ''"));
    // For kind 0, Dato7 is the street, Dato8 the locality and Dato9 the province. The sheet shows
    // Localidad=Dato8, Provincia=Dato9 and Direccion=Dato7, and leaves F28 and G28 empty.
    queja(51, QStringLiteral("0"), QStringLiteral("'', '', '', '', '', 'Ruta 8 km 220', 'Pergamino', 'Buenos Aires'"));
    queja(52, QString()); // no place row, parcel invoices, no resolution
    // A type-3 voucher with parts A, 0005 and 123 prints as "Encom: A 0005-123". The type-1
    // voucher listed after it also prints with the "Encom:" label.
    Comprobante(20, 52, 3, "A", "0005", "123");
    Comprobante(21, 52, 1, "0001-0009");
    queja(53, QStringLiteral("5"), QStringLiteral("'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'")); // an unknown kind

    const auto celdas = [&](qint32 n, const QStringList& refs) {
        const QString ruta = ExportarReclamo(n);
        EXPECT_FALSE(ruta.isEmpty()) << ultimo().texto.toStdString();
        const xlsx::LectorHoja hoja(ruta);
        QStringList r;
        for (const QString& ref : refs)
            r << ref + QLatin1Char('=') + hoja.Texto(ref);
        return r.join(QLatin1Char(' ')).toStdString();
    };
    const QStringList lugar = {"B27", "C27", "D27", "F27", "B28", "C28", "F28", "G28"};
    EXPECT_EQ(celdas(50, lugar), "B27=Agencia C27=Terminal Rosario D27=Localidad F27=Rosario B28=Provincia "
                                 "C28=Santa Fe F28=Direccion G28=Bv. Oroño 1500");
    EXPECT_EQ(celdas(51, lugar), "B27=Localidad C27=Pergamino D27=Provincia F27=Buenos Aires B28=Direccion "
                                 "C28=Ruta 8 km 220 F28= G28=");
    // With no place row, kind 0's labels appear with empty values. With no resolution, the
    // resolution cells stay empty.
    EXPECT_EQ(celdas(52, lugar + QStringList{"D21", "B29", "B30", "B31", "B42", "C46", "C47", "C48", "C49"}),
              "B27=Localidad C27= D27=Provincia F27= B28=Direccion C28= F28= G28= D21= B29=Encom: A 0005-123 "
              "B30=Encom: 0001-0009 B31= B42= C46= C47= C48= C49=");
    // An unknown kind (5) leaves every place cell and the voucher block empty.
    EXPECT_EQ(celdas(53, lugar + QStringList{"B29"}), "B27= C27= D27= F27= B28= C28= F28= G28= B29=");
    EXPECT_FALSE(Formulario<PCarga>::Cargado());
}

TEST_P(ExportacionReclamo, FailuresAreToldLoggedAndLeaveNoWorkbookBehind)
{
    // No template for any of the three.
    QFile::remove(entorno->carpeta() + QStringLiteral("/iac.xlsx"));
    // Two rows by three columns; row 1 holds the follow-up text that ImprimirSeguimientos prints.
    GrillaMemoria grilla(2, 3);
    grilla.SetTextMatrix(1, 0, QStringLiteral("Se llamó al pasajero"));
    EXPECT_TRUE(ExportarReclamo(42).isEmpty());
    EXPECT_TRUE(ImprimirSeguimientos(42, QStringLiteral("Gómez, Lucía"), grilla).isEmpty());
    EXPECT_TRUE(
        ReporteDetallado(QStringLiteral("01/03/2025"), QStringLiteral("31/03/2025"), [] { return true; }).isEmpty());
    const QString carpeta = entorno->carpeta();
    // One message per export, in call order. The detailed report fails at its copy step and the
    // other two at the open step.
    ASSERT_EQ(mostrados().size(), 3);
    EXPECT_EQ(mostrados()[0].texto,
              QStringLiteral("No se pudo abrir el libro \"%1/iac.xlsx\": el archivo no existe.").arg(carpeta));
    EXPECT_EQ(mostrados()[1].texto,
              QStringLiteral("No se pudo abrir el libro \"%1/mse.xlsx\": el archivo no existe.").arg(carpeta));
    EXPECT_EQ(mostrados()[2].texto,
              QStringLiteral("No se pudo copiar el libro \"%1/imd.xlsx\": el archivo no existe.").arg(carpeta));
    const QString log = entorno->errLog();
    // Each failure is logged with the label of its method, and with the disk's cause.
    for (const char* etiqueta : {"Metodo: ExportarReclamo", "Metodo: Imprimir_Click en Seguimiento",
                                 "Metodo: ReporteDet_Click en Reportes", "el archivo no existe"})
        EXPECT_TRUE(log.contains(QLatin1String(etiqueta))) << etiqueta;
    EXPECT_FALSE(Formulario<PCarga>::Cargado()) << "the main window is usable again";
    // The grid must be visible again after the failed print.
    EXPECT_TRUE(grilla.Visible());

    // A sheet that fails halfway (its template already merges where the first block goes) is removed.
    ASSERT_TRUE(
        QFile::copy(PlantillaDelRepositorio(QStringLiteral("iac.xlsx")), carpeta + QStringLiteral("/mse.xlsx")));
    EXPECT_TRUE(ImprimirSeguimientos(42, QStringLiteral("Gómez, Lucía"), grilla).isEmpty());
    ASSERT_EQ(mostrados().size(), 4);
    EXPECT_TRUE(ultimo().texto.contains(QStringLiteral("se superpone"))) << ultimo().texto.toStdString();
    EXPECT_TRUE(QDir(temp()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(grilla.Visible()) << "the grid is shown again after a failure too";
    EXPECT_TRUE(libros.rutas.isEmpty());
}

// No workbook fits in what is left of temp/: the disk refuses its first byte, or takes part of it
// and cuts the write short. Either way the export is refused and the message names the disk's cause.
TEST_P(ExportacionReclamo, OnANearlyFullTempFolderAWorkbookIsRefusedWithItsCauseAndGone)
{
    AplicacionDelPrograma programa;
    ASSERT_TRUE(CopiarPlantillas(entorno->carpeta(), {"mse.xlsx", "imd.xlsx", "irf.xlsx"}));
    GrillaMemoria seguimientos(2, 3);
    seguimientos.SetTextMatrix(1, 0, QStringLiteral("Se llamó al pasajero"));
    GrillaMemoria estadistica(2, 2);
    estadistica.SetTextMatrix(1, 0, QStringLiteral("Demora"));
    const std::pair<const char*, std::function<QString()>> exportaciones[] = {
        {"case sheet", [] { return ExportarReclamo(42); }},
        {"follow-ups", [&] { return ImprimirSeguimientos(42, QStringLiteral("Gómez, Lucía"), seguimientos); }},
        {"statistics", [&] { return ExportarEstadisticas(estadistica, QString(), QString()); }},
        {"detailed report",
         [] {
             return ReporteDetallado(QStringLiteral("01/03/2025"), QStringLiteral("31/03/2025"), [] { return true; });
         }},
    };
    // Two cases: a folder with no free bytes, and one with 8 KiB free that takes part of a
    // workbook and then cuts the write short.
    for (const qint64 libre : {0, 8 * 1024}) {
        CarpetaLlena llena(temp(), libre);
        // The test is skipped when the small folder cannot be mounted, with CarpetaLlena's reason.
        if (!llena.Montada())
            GTEST_SKIP() << llena.Motivo().toStdString();
        for (const auto& [nombre, exportar] : exportaciones) {
            SCOPED_TRACE(std::string(nombre) + ", free bytes " + std::to_string(libre));
            // Counting the dialogs first lets the test require exactly one new message per export.
            const int cuadros = mostrados().size();
            libros.rutas.clear();
            const QString ruta = exportar();
            EXPECT_EQ(ruta, QString()) << "a workbook that does not fit is refused";
            ASSERT_EQ(mostrados().size(), cuadros + 1) << "and told";
            EXPECT_TRUE(ultimo().texto.startsWith(QStringLiteral("No se pudo"))) << ultimo().texto.toStdString();
            EXPECT_TRUE(ultimo().texto.contains(QStringLiteral("(No queda espacio en el dispositivo)")))
                << ultimo().texto.toStdString();
            EXPECT_TRUE(libros.rutas.isEmpty()) << "and not shown";
            EXPECT_EQ(llena.Archivos(), QStringList()) << "nor left behind";
        }
    }
}

TEST_P(ExportacionReclamo, WorkbooksOfOneSecondTakeNumberedNamesAndNoneIsOverwritten)
{
    ASSERT_TRUE(CopiarPlantillas(entorno->carpeta(), {"mse.xlsx", "imd.xlsx", "irf.xlsx"}));
    for (qint32 n = 50; n <= 55; ++n)
        queja(n, QString());
    GrillaMemoria seguimientos(2, 3);
    seguimientos.SetTextMatrix(1, 0, QStringLiteral("Se llamó al pasajero"));
    GrillaMemoria estadistica(2, 2);
    estadistica.SetTextMatrix(1, 0, QStringLiteral("Demora"));

    // Every export below gets the same second. The first name is the bare time stamp and later
    // ones add -2, -3 and so on, in one sequence shared by the case sheets, the follow-ups and the
    // statistics. The detailed report's "imd" names keep a sequence of their own.
    Reloj::EstablecerReloj([] { return QDateTime(QDate(2025, 3, 14), QTime(9, 35, 7)); });
    QStringList rutas;
    for (qint32 n : {42, 50, 51, 52, 53, 54, 55})
        rutas << ExportarReclamo(n);
    rutas << ImprimirSeguimientos(42, QStringLiteral("Gómez, Lucía"), seguimientos);
    rutas << ExportarEstadisticas(estadistica, QString(), QString());
    for (int i = 0; i < 2; ++i)
        rutas << ReporteDetallado(QStringLiteral("01/03/2025"), QStringLiteral("31/03/2025"), [] { return true; });
    // An empty function restores the real clock for later tests.
    Reloj::EstablecerReloj({});

    QStringList nombres;
    for (const QString& ruta : rutas)
        nombres << QFileInfo(ruta).fileName();
    EXPECT_EQ(nombres.join(QLatin1Char(' ')).toStdString(),
              "20250314093507.xlsx 20250314093507-2.xlsx 20250314093507-3.xlsx 20250314093507-4.xlsx "
              "20250314093507-5.xlsx 20250314093507-6.xlsx 20250314093507-7.xlsx 20250314093507-8.xlsx "
              "20250314093507-9.xlsx imd20250314093507.xlsx imd20250314093507-2.xlsx");
    EXPECT_TRUE(mostrados().isEmpty()) << ultimo().texto.toStdString();
    EXPECT_EQ(libros.rutas, rutas);
    // The eleven files in temp match the eleven paths, so no export overwrote another.
    EXPECT_EQ(QDir(temp()).entryList(QDir::Files).size(), 11);
    // Each file holds what its own export wrote.
    QStringList leidos;
    // D7 of each case sheet holds its complaint number. D11 of the follow-ups sheet holds the
    // claimant, and B9 of the statistics sheet holds the grid's first data row.
    for (int i = 0; i < 7; ++i)
        leidos << xlsx::LectorHoja(rutas.value(i)).Texto(QStringLiteral("D7"));
    leidos << xlsx::LectorHoja(rutas.value(7)).Texto(QStringLiteral("D11"));
    leidos << xlsx::LectorHoja(rutas.value(8)).Texto(QStringLiteral("B9"));
    EXPECT_EQ(leidos.join(QLatin1Char(' ')).toStdString(), "42 50 51 52 53 54 55 Gómez, Lucía Demora");
}

// Runs every ExportacionReclamo test once per database engine.
INSTANCIAR_EN_MOTORES(ExportacionReclamo);
