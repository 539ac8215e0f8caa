/*
 * Builds each export workbook in the temporary folder under a stamped name that no file uses yet.
 * The output is either a copy of the template or the template saved under the new name; worksheet
 * 1 goes to the caller's filler, then the workbook is saved and shown. Provisorio removes an
 * output that was created but not completely saved. Any ErrorEjecucion is shown to the user and
 * logged, and an empty path is returned.
 */
#include "LibroSalida.h"

#include "Aplicacion.h"
#include "Dialogos.h"
#include "ErrLog.h"
#include "Excel.h"
#include "LibroXlsx.h"
#include "Reloj.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <utility>

namespace LibroSalida {

namespace {

QString Sello()
{
    // Both parts come from one reading of the clock, so the date and the time always belong to the
    // same instant.
    const QDateTime ahora = Reloj::Ahora();
    return ahora.toString(QStringLiteral("yyyyMMdd")) + ahora.toString(QStringLiteral("hhmmss"));
}

QString CarpetaTemporal(const QString& archivo)
{
    const QString carpeta = Aplicacion::Ruta(QStringLiteral("temp"));
    // mkpath also succeeds when the folder already exists; the error names the file that was to be
    // saved.
    if (!QDir().mkpath(carpeta))
        throw xlsx::CrearErrorLibro(carpeta + QLatin1Char('/') + archivo, QStringLiteral("guardar"),
                                    QStringLiteral("no se pudo crear la carpeta \"%1\"").arg(carpeta));
    return carpeta + QLatin1Char('/');
}

// The name without ".xlsx" that no file in the folder has yet: a workbook of the same second,
// perhaps still open, is never replaced.
QString NombreLibre(const QString& carpeta, const QString& nombre)
{
    QString libre = nombre;
    // The check uses ".xlsx" in both forms, since GuardarComo gets that extension from the
    // workbook layer.
    for (int n = 2; QFileInfo::exists(carpeta + libre + QStringLiteral(".xlsx")); ++n)
        libre = nombre + QLatin1Char('-') + QString::number(n);
    return libre;
}

void CopiarPlantilla(const QString& plantilla, const QString& destino)
{
    if (!QFileInfo(plantilla).isFile())
        throw xlsx::CrearErrorLibro(plantilla, QStringLiteral("copiar"), QStringLiteral("el archivo no existe"));
    QFile origen(plantilla);
    const bool leida = origen.open(QIODevice::ReadOnly);
    const QByteArray bytes = leida ? origen.readAll() : QByteArray();
    // A failed open and a failed read give the same error, naming the template.
    if (!leida || origen.error() != QFileDevice::NoError)
        throw xlsx::CrearErrorLibro(destino, QStringLiteral("crear"),
                                    QStringLiteral("no se pudo copiar la plantilla \"%1\"").arg(plantilla));
    // Written as every workbook is, whole or not at all: a copy cut by a full disk is no workbook.
    xlsx::Proteger(destino, QStringLiteral("crear"), [&] { xlsx::EscribirArchivo(destino, bytes); });
}

// The output of an export being made: removed unless it was completely saved.
class Provisorio
{
public:
    Provisorio() = default;
    Provisorio(const Provisorio&) = delete;
    Provisorio& operator=(const Provisorio&) = delete;
    ~Provisorio()
    {
        if (!m_ruta.isEmpty())
            QFile::remove(m_ruta);
    }
    void Creado(const QString& ruta) { m_ruta = ruta; }
    void Completo() { m_ruta.clear(); }

private:
    QString m_ruta;
};

} // namespace

QString Exportar(const QString& plantilla, Forma forma, const QString& prefijo, const QString& etiqueta,
                 const std::function<void(HojaExcel&)>& llenar)
{
    try {
        // Declared before app, so it is destroyed after it, and an output that is not Completo is
        // removed when this block ends.
        Provisorio provisorio;
        Excel app;
        const QString nombre = prefijo + Sello();
        const QString carpeta = CarpetaTemporal(nombre + QStringLiteral(".xlsx"));
        QString destino = carpeta + NombreLibre(carpeta, nombre);
        if (forma == Forma::Copia) {
            destino += QStringLiteral(".xlsx");
            CopiarPlantilla(plantilla, destino);
            // Registered just after the copy, so a failure while opening or filling removes it.
            provisorio.Creado(destino);
        }
        LibroExcel* libro = app.Workbooks().Open(forma == Forma::Copia ? destino : plantilla);
        HojaExcel hoja = libro->Worksheets(1);
        libro->Activate();
        if (forma == Forma::GuardarComo) {
            libro->SaveAs(destino);
            // The path comes from the workbook, which holds the extension the layer added.
            provisorio.Creado(libro->FullName());
        }
        llenar(hoja);
        libro->Save();
        // This comes before SetVisible, so a workbook that was saved but could not be shown is
        // kept.
        provisorio.Completo();
        const QString ruta = libro->FullName();
        app.SetVisible(true);
        return ruta;
    } catch (const ErrorEjecucion& e) {
        InformarFallo(etiqueta, e);
        return QString();
    }
}

void EscribirTexto(HojaExcel& hoja, const QString& celda, const QString& texto)
{
    // "'abc" is written as "''abc", and the spreadsheet shows "'abc"; any other text goes in
    // unchanged.
    hoja.Range(celda).SetValue(texto.startsWith(QLatin1Char('\'')) ? QLatin1Char('\'') + texto : texto);
}

void InformarFallo(const QString& etiqueta, const ErrorEjecucion& error)
{
    MsgBox(error.descripcion, Botones::Aceptar, Icono::Informacion);
    EscribirErrLog(etiqueta, error);
}

} // namespace LibroSalida
