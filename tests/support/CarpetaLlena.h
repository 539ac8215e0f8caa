#pragma once

#include <QString>
#include <QStringList>

// A small memory file system mounted on a folder (created when missing) and filled until only
// `libre` bytes are left, in whole pages: a nearly full disk, for real. Unmounted when it goes out
// of scope. Tests run as root; where the system refuses the mount, Montada() is false and Motivo()
// says why, for GTEST_SKIP.
class CarpetaLlena
{
public:
    CarpetaLlena(const QString& carpeta, qint64 libre, qint64 tamano = 64 * 1024);
    ~CarpetaLlena();
    CarpetaLlena(const CarpetaLlena&) = delete;
    CarpetaLlena& operator=(const CarpetaLlena&) = delete;

    bool Montada() const { return m_montada; }
    QString Motivo() const { return m_motivo; }
    // The files in the folder besides the one that fills it.
    QStringList Archivos() const;
    // Frees the space held by the filler, as if the disk had been cleaned up.
    void Vaciar();

private:
    QString m_carpeta;
    bool m_montada = false;
    QString m_motivo;
};
