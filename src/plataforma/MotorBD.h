#pragma once

#include "ErrorEjecucion.h"

#include <QSqlDatabase>
#include <QString>

// The database engine: a PostgreSQL server (type 0) or the local SQLite file bd/base.db
// beside the program (type 1). Each thread keeps its own connection.
namespace MotorBD {

enum Tipo : int { Servidor = 0, ArchivoLocal = 1 };

struct Destino
{
    int tipo = ArchivoLocal;
    QString direccion;
    QString puerto;
    QString baseDeDatos; // for the server: the instance name when given, else the built-in name
    QString usuario;
    QString clave;
};

// Opens a new connection for the calling thread (the previous one is dropped), creates the
// tables that are missing and brings an existing database up to date (search columns, their
// triggers, indexes), keeping every row. On the server, the session this thread opened before (one
// whose connection was lost may still stand there, a transaction of its open) is ended first, and
// its end waited for. Throws ErrorEjecucion when it cannot.
void Abrir(const Destino& destino);
// The calling thread's connection; invalid before the first Abrir.
QSqlDatabase Conexion();
bool EsPostgres();
// The statement that opens a write transaction. The local file takes its write lock at once, so
// a workstation that must wait for another one waits instead of failing midway.
QString InicioEscritura();

// Tests give each process its own PostgreSQL schema so ctest can run them side by side.
void EstablecerEsquema(const QString& esquema);

// How long a statement waits for another workstation's lock (the local file's, or a table or row
// on the server) before it reports the database as busy (kErrorBaseOcupada); 10 s unless a test
// shortens it. Applies to the connections opened afterwards.
void EstablecerEsperaBloqueo(int milisegundos);

// How long a server connection that went silent (a cut network: no answer, no acknowledgement) is
// waited for before it counts as lost; 30 s unless a test shortens it. Applies to the connections
// opened afterwards.
void EstablecerLimiteSilencio(int segundos);

// While one lives, a statement on this thread's connection does not wait for another
// workstation's lock: a locked file, table or row answers busy at once, and the query runner gives
// the statement up unasked (for a timer's statement, which tries again at its next turn).
class SinEsperaDeBloqueo
{
public:
    SinEsperaDeBloqueo();
    ~SinEsperaDeBloqueo();
    SinEsperaDeBloqueo(const SinEsperaDeBloqueo&) = delete;
    SinEsperaDeBloqueo& operator=(const SinEsperaDeBloqueo&) = delete;

    // A statement gave up on a lock while this one lived.
    bool HalloBloqueo() const;
    // Whether one lives on this thread.
    static bool Activa();
    // Told by the query runner when a statement gave up on a lock.
    static void NotarBloqueo();

private:
    int m_hallados;
};

// The system's number and text for a failed statement: a lost connection becomes the general
// failure code, so the query runner reconnects; other errors keep their own.
ErrorEjecucion Traducir(const class QSqlError& error);
// A primary-key collision: another workstation took the key first.
bool EsClaveDuplicada(const class QSqlError& error);
// The local file stayed locked by another connection for the whole busy timeout.
bool EsBaseOcupada(const class QSqlError& error);

// Local database file, relative to the program folder.
QString RutaArchivoLocal();

} // namespace MotorBD
