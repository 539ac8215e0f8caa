/*
 * Relays TCP on loopback between a client (the desk) and a server port, in its own thread. It can
 * cut the desk side at a chosen byte pattern while keeping the server side open, and reports
 * whether the server then closed those sessions in time. The constructor binds a system-chosen
 * listening port and starts correr. The public calls and the thread share the pairs, flags and
 * counters under m_mutex, and m_cambio is notified after each pass. EnRed runs a shell command
 * inside another network namespace.
 */
#include "Relevo.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace {

// A cut session whose server side is still open this long after the cut is counted as expired.
constexpr auto kVencimiento = std::chrono::seconds(60);

sockaddr_in direccion(quint16 puerto)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(puerto);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

bool enviarTodo(int fd, const char* datos, ssize_t n)
{
    while (n > 0) {
        // MSG_NOSIGNAL makes a send to a closed peer return an error instead of raising SIGPIPE;
        // partial sends are looped until all bytes are out.
        const ssize_t e = ::send(fd, datos, size_t(n), MSG_NOSIGNAL);
        if (e <= 0)
            return false;
        datos += e;
        n -= e;
    }
    return true;
}

} // namespace

Relevo::Relevo(quint16 destino, int redDestino) : m_destino(destino)
{
    m_escucha = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port 0 lets the system pick the port; getsockname reads it back into m_puerto.
    sockaddr_in a = direccion(0);
    ::bind(m_escucha, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(m_escucha, 8);
    socklen_t largo = sizeof a;
    ::getsockname(m_escucha, reinterpret_cast<sockaddr*>(&a), &largo);
    m_puerto = ntohs(a.sin_port);
    // The thread starts last, once m_escucha and m_puerto are set.
    m_hilo = std::thread([this, redDestino] { correr(redDestino); });
}

Relevo::~Relevo()
{
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_parar = true;
    }
    // The join comes before closing sockets so the thread never polls a descriptor that has been
    // closed.
    m_hilo.join();
    for (const Par& p : m_pares) {
        if (p.escritorio >= 0)
            ::close(p.escritorio);
        if (p.servidor >= 0)
            ::close(p.servidor);
    }
    ::close(m_escucha);
}

void Relevo::CortarEn(const QByteArray& texto)
{
    std::lock_guard<std::mutex> l(m_mutex);
    m_cortarEn = texto;
}

void Relevo::DarPorCortadas()
{
    std::lock_guard<std::mutex> l(m_mutex);
    m_darPorCortadas = true;
}

bool Relevo::EsperarSesionesCortadas()
{
    std::unique_lock<std::mutex> l(m_mutex);
    // Waits until every cut session's server side is closed and no cut request is pending. Each
    // cut session closes either by the server or after kVencimiento, so the count returns to zero.
    // The result is true only if at least one cut happened and none expired.
    m_cambio.wait(l, [this] { return m_cortadasAbiertas == 0 && !m_darPorCortadas; });
    return m_cortes > 0 && m_vencidas == 0;
}

// Called with the mutex held.
void Relevo::cortar(Par& par)
{
    // m_cortadasAbiertas counts cut sessions still open; m_cortes counts every cut ever made.
    par.cortado = true;
    par.corte = std::chrono::steady_clock::now();
    ++m_cortadasAbiertas;
    ++m_cortes;
}

void Relevo::correr(int redDestino)
{
    // The server is reached from its own network; the listening socket stays where it was made.
    if (redDestino >= 0)
        ::setns(redDestino, CLONE_NEWNET);
    char bufer[65536];
    for (;;) {
        std::vector<pollfd> fds;
        {
            std::lock_guard<std::mutex> l(m_mutex);
            if (m_parar)
                return;
            // Every live session not already cut is cut, and the flag is then cleared, which lets
            // EsperarSesionesCortadas proceed.
            if (m_darPorCortadas) {
                for (Par& p : m_pares)
                    if (p.servidor >= 0 && !p.cortado)
                        cortar(p);
                m_darPorCortadas = false;
            }
            fds.push_back({m_escucha, POLLIN, 0});
            for (const Par& p : m_pares) {
                // Each pair adds two entries, desk then server, so pair k sits at fds[2k+1] and
                // fds[2k+2]. Closed or cut sides ask for no events but keep the positions aligned.
                fds.push_back({p.escritorio, short(p.escritorio >= 0 && !p.cortado ? POLLIN : 0), 0});
                fds.push_back({p.servidor, short(p.servidor >= 0 ? POLLIN : 0), 0});
            }
        }
        ::poll(fds.data(), fds.size(), 50);
        std::lock_guard<std::mutex> l(m_mutex);
        if (fds[0].revents & POLLIN) {
            Par p;
            p.escritorio = ::accept4(m_escucha, nullptr, nullptr, SOCK_CLOEXEC);
            p.servidor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in a = direccion(m_destino);
            // On a failed connect the pair is still stored with both sides at -1, so its slot
            // exists and is never polled.
            if (::connect(p.servidor, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
                ::close(p.servidor);
                p.servidor = -1;
                ::close(p.escritorio);
                p.escritorio = -1;
            }
            m_pares.push_back(p);
        }
        // A pair accepted in this pass has no entries in fds, and the i + 1 < fds.size() bound
        // leaves it until the next pass.
        for (size_t i = 0; i + 1 < fds.size() && i / 2 < m_pares.size(); i += 2) {
            Par& p = m_pares[i / 2];
            if (p.escritorio >= 0 && !p.cortado && (fds[i + 1].revents & (POLLIN | POLLHUP | POLLERR))) {
                const ssize_t n = ::recv(p.escritorio, bufer, sizeof bufer, 0);
                // The pattern is looked for only within the bytes of one read. Once matched, it is
                // cleared, so only one session is cut per CortarEn.
                if (n > 0 && !m_cortarEn.isEmpty() && QByteArray::fromRawData(bufer, int(n)).contains(m_cortarEn)) {
                    // Cut there: the desk sees its connection go, the server keeps its session.
                    m_cortarEn.clear();
                    ::close(p.escritorio);
                    p.escritorio = -1;
                    cortar(p);
                } else if (n <= 0 || !enviarTodo(p.servidor, bufer, n)) {
                    ::close(p.escritorio);
                    p.escritorio = -1;
                    ::shutdown(p.servidor, SHUT_WR);
                }
            }
            if (p.servidor >= 0 && (fds[i + 2].revents & (POLLIN | POLLHUP | POLLERR))) {
                const ssize_t n = ::recv(p.servidor, bufer, sizeof bufer, 0);
                if (n <= 0) {
                    ::close(p.servidor);
                    p.servidor = -1;
                    // A cut session closed by the server no longer counts as open.
                    if (p.cortado)
                        --m_cortadasAbiertas;
                    if (p.escritorio >= 0) {
                        ::close(p.escritorio);
                        p.escritorio = -1;
                    }
                } else if (p.escritorio >= 0 && !p.cortado) {
                    enviarTodo(p.escritorio, bufer, n);
                }
            }
            if (p.cortado && p.servidor >= 0 && std::chrono::steady_clock::now() - p.corte > kVencimiento) {
                if (alVencer)
                    alVencer();
                ::close(p.servidor);
                p.servidor = -1;
                if (p.escritorio >= 0) {
                    ::close(p.escritorio);
                    p.escritorio = -1;
                }
                --m_cortadasAbiertas;
                ++m_vencidas;
            }
        }
        // The notification is sent after each pass so the waiter rechecks its condition.
        m_cambio.notify_all();
    }
}

int EnRed(int red, const QString& orden)
{
    const QByteArray o = orden.toLocal8Bit();
    // The child joins the namespace and runs sh -c. It exits 126 if setns fails and 127 if exec
    // fails.
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        if (::setns(red, CLONE_NEWNET) != 0)
            ::_exit(126);
        ::execl("/bin/sh", "sh", "-c", o.constData(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int estado = 0;
    if (hijo < 0 || ::waitpid(hijo, &estado, 0) < 0)
        return -1;
    // Returns -1 when fork or wait fails or the child was ended by a signal.
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}
