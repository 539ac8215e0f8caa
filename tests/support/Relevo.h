#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A TCP relay of the tests' own between the desk and the server. It forwards every connection, and
// can cut the desk's side of one while keeping the server's side open: what a network cut looks
// like to the server, whose session then stays, a transaction of it open.
class Relevo
{
public:
    // Listens on 127.0.0.1 in the calling thread's network and reaches the server at
    // 127.0.0.1:destino from the network redDestino (an open namespace file) when given.
    explicit Relevo(quint16 destino, int redDestino = -1);
    ~Relevo();
    Relevo(const Relevo&) = delete;
    Relevo& operator=(const Relevo&) = delete;

    quint16 Puerto() const { return m_puerto; }
    // The next message of the desk that holds texto is not forwarded: the desk's side of its
    // connection is closed there.
    void CortarEn(const QByteArray& texto);
    // The connections open now count as cut (the test drops their traffic elsewhere).
    void DarPorCortadas();
    // Waits until the server has ended every cut session; false when none was cut, or when one
    // had to be closed by the relay instead, a minute after its cut (alVencer runs first), so that
    // a test fails rather than hangs.
    bool EsperarSesionesCortadas();

    std::function<void()> alVencer;

private:
    struct Par
    {
        int escritorio = -1;
        int servidor = -1;
        bool cortado = false;
        std::chrono::steady_clock::time_point corte;
    };
    void correr(int redDestino);
    void cortar(Par& par);

    quint16 m_destino;
    int m_escucha = -1;
    quint16 m_puerto = 0;
    std::mutex m_mutex;
    std::condition_variable m_cambio;
    std::vector<Par> m_pares;
    QByteArray m_cortarEn;
    bool m_darPorCortadas = false;
    int m_cortadasAbiertas = 0;
    int m_cortes = 0;
    int m_vencidas = 0;
    bool m_parar = false;
    std::thread m_hilo;
};

// Runs a shell command inside the network namespace red (an open namespace file); its exit status.
int EnRed(int red, const QString& orden);
