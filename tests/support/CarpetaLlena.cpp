/*
 * Mounts a size-limited tmpfs on a folder and fills it with a hidden filler file, so the folder is
 * left with almost no free space. Tests can then list what else landed there, free the space, and
 * have the mount removed on destruction. The constructor stops at the first failing step and
 * records the reason in m_motivo. m_montada is set only once the mount succeeds, so the destructor
 * unmounts only what this object mounted.
 */
#include "CarpetaLlena.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

const QString kRelleno = QStringLiteral(".relleno");

} // namespace

CarpetaLlena::CarpetaLlena(const QString& carpeta, qint64 libre, qint64 tamano) : m_carpeta(carpeta)
{
    if (!QDir().mkpath(carpeta)) {
        m_motivo = QStringLiteral("no se pudo crear ") + carpeta;
        return;
    }
    const QByteArray opciones = "size=" + QByteArray::number(tamano);
    if (::mount("tmpfs", QFile::encodeName(carpeta).constData(), "tmpfs", 0, opciones.constData()) != 0) {
        m_motivo = QStringLiteral("the system refused to mount a tmpfs (%1); run the tests as root")
                       .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_montada = true;
    const QByteArray relleno = QFile::encodeName(carpeta + QLatin1Char('/') + kRelleno);
    const int fd = ::open(relleno.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    // Written until the file system says it is full, then cut back by what is to stay free.
    const QByteArray bloque(4096, 'x');
    // Counts the bytes actually written, so the truncation below measures from what the file
    // system really took.
    off_t escrito = 0;
    for (;;) {
        const ssize_t n = ::write(fd, bloque.constData(), size_t(bloque.size()));
        if (n <= 0)
            break;
        escrito += n;
    }
    // With libre 0 the file stays full. Otherwise it is cut back by libre bytes: 65536 written and
    // libre 4096 leave 61440. When libre is at least what was written, the file becomes empty.
    if (libre > 0 && ::ftruncate(fd, escrito > libre ? escrito - libre : 0) != 0)
        m_motivo = QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
}

CarpetaLlena::~CarpetaLlena()
{
    // MNT_DETACH detaches at once even while files in the folder are still open.
    if (m_montada)
        ::umount2(QFile::encodeName(m_carpeta).constData(), MNT_DETACH);
}

QStringList CarpetaLlena::Archivos() const
{
    QStringList archivos = QDir(m_carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System);
    // Only the filler's name is removed, so hidden files the code under test creates still show.
    archivos.removeAll(kRelleno);
    return archivos;
}

void CarpetaLlena::Vaciar()
{
    QFile::remove(m_carpeta + QLatin1Char('/') + kRelleno);
}
