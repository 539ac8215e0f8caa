/*
 * Checks what the error log does when a full disk cuts a block short: the log must keep only its
 * earlier whole blocks, the cut block must reach standard error, and the next block must start on
 * its own line. The application folder is pointed at a CarpetaLlena of 4096 bytes, one block is
 * written, an 8000-character block is sent while standard error is captured, then the folder is
 * emptied and a second block written.
 */
#include "ErrLog.h"

#include "Aplicacion.h"
#include "BaseDePrueba.h"
#include "CarpetaLlena.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// Reads a whole file; a file that cannot be opened reads as an empty array, so a missing log
// compares as empty.
QByteArray contenido(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(ErrLog, ABlockTheDiskCutsShortIsTakenBackAndTheNextStartsOnItsOwnLine)
{
    EntornoDePrueba entorno;
    // One free page: the log's first block takes it, and a long block then fills what is left of
    // that page before the disk refuses the rest.
    const QString carpeta = entorno.carpeta() + QStringLiteral("/llena");
    CarpetaLlena llena(carpeta, 4096);
    if (!llena.Montada())
        GTEST_SKIP() << llena.Motivo().toStdString();
    Aplicacion::EstablecerCarpeta(carpeta);

    EscribirErrLog(QStringLiteral("Primero"), ErrorEjecucion{13, QStringLiteral("uno")});
    const QByteArray antes = contenido(RutaErrLog());
    // Every whole block ends with this dashed line, so the log holds exactly one whole block here.
    ASSERT_TRUE(antes.endsWith(" - - - - - - - - - - - - - - - -\n"));

    ::testing::internal::CaptureStderr();
    BloqueSentencia(ErrorEjecucion{5, QStringLiteral("largo")}, QString(8000, QLatin1Char('x')));
    const std::string salida = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(contenido(RutaErrLog()), antes) << "a block is appended whole or not at all";
    // All 8000 characters must appear, so the statement text reached standard error uncut.
    EXPECT_NE(salida.find(std::string(8000, 'x')), std::string::npos) << "the block went to the standard error";

    llena.Vaciar();
    EscribirErrLog(QStringLiteral("Segundo"), ErrorEjecucion{13, QStringLiteral("dos")});
    const QString log = QString::fromUtf8(contenido(RutaErrLog()));
    const QStringList lineas = log.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Two blocks give twelve non-empty lines, six per block; leftovers of the refused block would
    // add more.
    EXPECT_EQ(lineas.size(), 12) << "two whole blocks";
    // Every line must open with the date and time stamp; a cut line joined to the next block's
    // first line would not match.
    const QRegularExpression inicio(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} - \\d\\d:\\d\\d:\\d\\d - "));
    for (const QString& l : lineas)
        EXPECT_TRUE(inicio.match(l).hasMatch()) << l.left(80).toStdString();
    // Points the folder back at the environment's own, away from the full one.
    Aplicacion::EstablecerCarpeta(entorno.carpeta());
}
