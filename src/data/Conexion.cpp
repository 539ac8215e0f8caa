#include "Conexion.h"

#include "Aplicacion.h"
#include "Config.h"
#include "Dialogos.h"
#include "ErrLog.h"
#include "MotorBD.h"
#include "Sql.h"
#include "Textos.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

thread_local ResultSet Rs;
thread_local qint16 ErroresQuery = 0;
thread_local qint16 EstadoLogin = 0;
thread_local bool BaseConectada = false;
thread_local qint16 IndiceServidor = 0;

namespace {

// Built-in credentials of the server; the database name and password are kept encoded.
const QString kUsuarioServidor = QStringLiteral("lanternix");
const QString kBaseServidor = QStringLiteral("VGltYmVyTGlu");
const QString kClaveServidor = QStringLiteral("R3JhbmRQaW5lOQ==");

// The two server address slots; per thread like the connection they describe.
thread_local QString g_direcciones[2];
// The last connection attempt opened the connection: found closed afterwards, it was lost.
thread_local bool t_abierta = false;
// Faults a test puts under this thread's statements.
thread_local std::function<Falla(const QString&)> t_fallas;

using Intento = ResultadoDirecto;

// Attempts at a statement that another workstation keeps locked before the user is asked; each
// waits for the engine's busy timeout.
constexpr int kIntentosBaseOcupada = 2;
// Runs of a replacement whose rows another workstation replaced meanwhile; each lost run means
// that one of the others committed, so this bound is only met by a replacement that can never fit.
constexpr int kCorridasReemplazo = 100;

ErrorEjecucion errorClaveDuplicada()
{
    return {-2147217873, QStringLiteral("Clave duplicada.")};
}

ErrorEjecucion errorObjetoAbierto()
{
    return {3705, QStringLiteral("La operación no está permitida si el objeto está abierto.")};
}

// Whether the connection can run a statement. The driver closes a connection whose server it lost:
// found so, it is a lost connection, whichever statement saw the loss first; one that never
// opened (the user gave up connecting) is not.
bool usable(const QSqlDatabase& db, ErrorEjecucion& error)
{
    if (db.isValid() && db.isOpen())
        return true;
    if (t_abierta)
        error = {kErrorFalloGeneral, QStringLiteral("Se ha perdido la conexión con la base de datos.")};
    else
        error = {3709, QStringLiteral("La conexión no se puede usar para realizar esta operación. Está cerrada o "
                                      "no es válida en este contexto.")};
    return false;
}

// What a write's attempt knows of its own outcome, for when a lost connection takes its answer.
struct Desenlace
{
    // Its commit (or the statement that commits itself) was handed to the engine.
    bool enviado = false;
    // The local engine said it committed: known here, as no answer is lost on its way.
    bool confirmado = false;
    // On the server, the transaction's id, learnt before its commit was sent.
    qint64 txid = 0;
    // What the write answered before its commit (an insert's new key).
    ResultSet filas;
};

// What SqlDevuelve puts after the returned column on the server.
const QString kConIdentificador = QStringLiteral(", txid_current()");

// On the server a write transaction starts with its first statement, in one round trip that also
// gives the transaction's id: known before anything can commit the transaction.
QString conInicio(const QString& sql)
{
    return sql.isEmpty() ? QStringLiteral("BEGIN; SELECT txid_current()")
                         : QStringLiteral("BEGIN; SELECT txid_current(); ") + sql;
}

// With txid, sql (or nothing) is the first statement of a server transaction, started with it.
Intento intentarSinFalla(const QString& sql, ErrorEjecucion& error, qint64* txid = nullptr)
{
    if (Rs.Abierto()) {
        error = errorObjetoAbierto();
        return Intento::Error;
    }
    if (sql.contains(QChar(0))) {
        error = {5, QStringLiteral("La sentencia contiene un carácter nulo, que la base de datos no admite.")};
        return Intento::Error;
    }
    QSqlDatabase db = MotorBD::Conexion();
    if (!usable(db, error))
        return Intento::Error;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool ok = false;
    if (txid && sql.endsWith(kConIdentificador)) {
        // The statement returns the id itself, in its last column: no statement more to read (an
        // insert that returns no row has nothing to settle).
        if (q.exec(QStringLiteral("BEGIN; ") + sql) && q.nextResult()) {
            const int columnas = q.record().count();
            if (Rs.Llenar(q)) {
                *txid = Rs.Campo(columnas - 1).toLongLong();
                return Intento::Ok;
            }
        }
    } else if (txid) {
        ok = q.exec(conInicio(sql)) && q.nextResult() && q.next();
        if (ok)
            *txid = q.value(0).toLongLong();
        if (ok && sql.isEmpty())
            return Intento::Ok;
        ok = ok && q.nextResult();
    } else {
        ok = q.exec(sql);
    }
    if (ok && (!q.isSelect() || Rs.Llenar(q)))
        return Intento::Ok;
    if (MotorBD::EsClaveDuplicada(q.lastError()))
        return Intento::ClaveDuplicada;
    error = MotorBD::Traducir(q.lastError());
    return Intento::Error;
}

Falla fallaEn(const QString& sql)
{
    return t_fallas ? t_fallas(sql) : Falla::Ninguna;
}

// The connection goes as a dropped socket takes it: an open transaction with it.
void perderConexion()
{
    MotorBD::Conexion().close();
}

// What the storage answers instead of running a statement; Ok when it runs.
Intento fallaAntes(Falla f, ErrorEjecucion& error)
{
    switch (f) {
    case Falla::BaseOcupada: error = {kErrorBaseOcupada, QStringLiteral("database is locked")}; return Intento::Error;
    case Falla::Fallo: error = {13, QStringLiteral("database or disk is full")}; return Intento::Error;
    case Falla::ConexionPerdida: perderConexion(); break;
    case Falla::Ninguna:
    case Falla::RespuestaPerdida: break;
    }
    return Intento::Ok;
}

// The answer of a statement that ran, lost with the connection when the fault says so.
Intento fallaDespues(Falla f, Intento r, ErrorEjecucion& error)
{
    if (f != Falla::RespuestaPerdida || r != Intento::Ok)
        return r;
    Rs.Close();
    perderConexion();
    error = {kErrorFalloGeneral, QStringLiteral("server closed the connection unexpectedly")};
    return Intento::Error;
}

// One attempt at a statement, without any policy. With desenlace, a statement that commits: what
// it did is kept there before its answer can be lost.
Intento intentar(const QString& sql, ErrorEjecucion& error, qint64* txid = nullptr, Desenlace* desenlace = nullptr)
{
    const Falla falla = fallaEn(sql.isEmpty() ? QStringLiteral("BEGIN") : sql);
    if (fallaAntes(falla, error) != Intento::Ok)
        return Intento::Error;
    const Intento r = intentarSinFalla(sql, error, txid);
    if (desenlace) {
        desenlace->enviado = true;
        desenlace->confirmado = r == Intento::Ok;
        desenlace->filas = Rs;
    }
    return fallaDespues(falla, r, error);
}

// The guard's read inside the transaction; Rechazada when the stored rows refuse the write.
Intento vigilar(const Guardia& guardia, ErrorEjecucion& error)
{
    Rs.Close();
    const Intento r = intentar(guardia.sql, error);
    if (r != Intento::Ok)
        return r;
    Rs.Requery();
    return guardia.admite() ? Intento::Ok : Intento::Rechazada;
}

// The statements in one transaction; desenlace tells what became of it. With conservarFilas the
// last statement's rows stay in Rs.
Intento intentarTransaccion(const QStringList& sentencias, ErrorEjecucion& error, const Guardia* guardia,
                            Desenlace& desenlace, bool conservarFilas = false)
{
    if (Rs.Abierto()) {
        error = errorObjetoAbierto();
        return Intento::Error;
    }
    QSqlDatabase db = MotorBD::Conexion();
    if (!usable(db, error))
        return Intento::Error;
    // The server starts the transaction with its first statement; the local file on its own.
    const bool servidor = MotorBD::EsPostgres();
    if (!servidor && !db.transaction()) {
        error = MotorBD::Traducir(db.lastError());
        return Intento::Error;
    }
    for (int i = 0; i < sentencias.size(); ++i) {
        Intento r = intentar(sentencias[i], error, servidor && i == 0 ? &desenlace.txid : nullptr);
        if (r == Intento::Ok && i == 0 && guardia)
            r = vigilar(*guardia, error);
        if (r != Intento::Ok) {
            Rs.Close();
            db.rollback();
            return r;
        }
        if (!conservarFilas || i + 1 < sentencias.size())
            Rs.Close();
    }
    const Falla falla = fallaEn(QStringLiteral("COMMIT"));
    if (fallaAntes(falla, error) != Intento::Ok || !usable(db, error)) {
        Rs.Close();
        db.rollback();
        return Intento::Error;
    }
    desenlace.filas = Rs;
    desenlace.enviado = true;
    if (!db.commit()) {
        Rs.Close();
        error = MotorBD::Traducir(db.lastError());
        db.rollback();
        return Intento::Error;
    }
    desenlace.confirmado = true;
    return fallaDespues(falla, Intento::Ok, error);
}

// One statement that writes. On the server an insert, which must not land twice, runs in a
// transaction of its own whose id is known before its commit; any other statement may run again.
// On the local file the statement commits itself and its outcome is known here.
Intento intentarEscritura(const QString& sql, ErrorEjecucion& error, Desenlace& desenlace)
{
    if (!MotorBD::EsPostgres())
        return intentar(sql, error, nullptr, &desenlace);
    if (sql.trimmed().startsWith(QLatin1String("insert"), Qt::CaseInsensitive))
        return intentarTransaccion({sql}, error, nullptr, desenlace, true);
    return intentar(sql, error);
}

// Statements under way on this thread, which a timer must not interrupt with one of its own.
thread_local int g_sentenciasEnCurso = 0;

struct SentenciaEnCurso
{
    SentenciaEnCurso() { ++g_sentenciasEnCurso; }
    ~SentenciaEnCurso() { --g_sentenciasEnCurso; }
    SentenciaEnCurso(const SentenciaEnCurso&) = delete;
    SentenciaEnCurso& operator=(const SentenciaEnCurso&) = delete;
};

// Counts a failed attempt; the third ends the program. False when it did.
bool contarFallo()
{
    // The end is told once: a statement failing while its message is up only stops.
    thread_local bool avisando = false;
    if (++ErroresQuery < 3)
        return true;
    if (avisando)
        return false;
    avisando = true;
    MsgBox(QStringLiteral("Se ha perdido la conexión con el servidor al menos 3 veces. Se cerrará el programa"),
           Botones::Aceptar, Icono::Informacion, QStringLiteral("Error en la conexión"));
    Aplicacion::Terminar();
    avisando = false;
    return false;
}

// The one lock policy of every writer: after an attempt that found the database locked, whether
// to try once more (automatically at first, then as the user says). Giving up writes a log block
// but is not a failure of the statement, so neither counted nor the end of the program; the
// caller keeps what the user typed.
bool esperarBaseOcupada(int& intentos, bool silencioso, const ErrorEjecucion& error, const QString& sqlRegistro)
{
    if (MotorBD::SinEsperaDeBloqueo::Activa()) {
        // A timer's statement: given up at once, neither asked nor logged at every turn; it runs
        // again at the next one.
        MotorBD::SinEsperaDeBloqueo::NotarBloqueo();
        CerrarRs();
        return false;
    }
    if (++intentos < kIntentosBaseOcupada)
        return true;
    if (!silencioso && MsgBox(QStringLiteral("La base de datos está bloqueada por otro equipo.") + QLatin1Char('\n') +
                                  QStringLiteral("Desea reintentar?"),
                              Botones::SiNo, Icono::Ninguno, QStringLiteral("Base de datos ocupada")) == Respuesta::Si)
        return true;
    BloqueSentencia(error, sqlRegistro);
    CerrarRs();
    return false;
}

// After a lost connection, once a new one is open (by then the old session is gone, so nothing of
// the write is still under way): whether the write landed, by its own outcome, never by a row that
// happens to be equal. On the server its transaction's state says; one still in progress means the
// old session is not gone, which counts as the connection lost still.
Intento asentar(const Desenlace& desenlace, bool& aterrizada, ErrorEjecucion& error)
{
    aterrizada = false;
    if (!desenlace.enviado)
        return Intento::Ok; // lost before its commit: undone with its session
    if (!MotorBD::EsPostgres()) {
        aterrizada = desenlace.confirmado;
        return Intento::Ok;
    }
    if (desenlace.txid == 0)
        return Intento::Ok; // an insert that returned no row: nothing of it to keep
    const Intento r = intentar(QStringLiteral("SELECT txid_status(%1)").arg(desenlace.txid), error);
    if (r != Intento::Ok)
        return r;
    const QString estado = Rs.Texto(0);
    Rs.Close();
    if (estado == QLatin1String("in progress")) {
        error = {kErrorFalloGeneral, QStringLiteral("La sesión anterior sigue abierta en el servidor.")};
        return Intento::Error;
    }
    aterrizada = estado == QLatin1String("committed");
    return Intento::Ok;
}

using Intentar = std::function<Intento(ErrorEjecucion&, Desenlace&)>;

// The failure policy around any attempt. Returns Ok, ClaveDuplicada (left to the caller, not
// counted) or Error after a silent failure; a failure that is not silent ends the program. With
// devuelto, a failure other than a lock or a lost connection is neither counted nor logged but
// handed back there, as is the error of any Error returned. After a lost connection the attempt
// runs again only when it did not land (asentar); when it did, Rs holds what it answered.
Intento conPolitica(const QString& sqlRegistro, bool silencioso, const Intentar& intento,
                    ErrorEjecucion* devuelto = nullptr)
{
    const SentenciaEnCurso enCurso;
    int ocupada = 0;
    Desenlace desenlace;
    bool pendiente = false;
    for (;;) {
        ErrorEjecucion error;
        Intento r = Intento::Ok;
        bool aterrizada = false;
        if (pendiente)
            r = asentar(desenlace, aterrizada, error);
        if (aterrizada) {
            Rs = desenlace.filas;
            return Intento::Ok;
        }
        if (r == Intento::Ok) {
            pendiente = false;
            desenlace = Desenlace();
            r = intento(error, desenlace);
        }
        if (devuelto)
            *devuelto = error;
        if (r != Intento::Error)
            return r;

        if (error.numero == kErrorBaseOcupada) {
            if (esperarBaseOcupada(ocupada, silencioso, error, sqlRegistro))
                continue;
            return Intento::Error;
        }
        if (devuelto && error.numero != kErrorFalloGeneral)
            return Intento::Error;
        Aplicacion::HacerEventos();
        if (!contarFallo())
            return Intento::Error;
        if (error.numero == kErrorFalloGeneral) {
            // A lost connection: open a new one and run the same statement again, unless it landed
            // before its answer was lost; the count stays.
            Reconectar();
            pendiente = true;
            continue;
        }
        BloqueSentencia(error, sqlRegistro);
        CerrarRs();
        if (silencioso) {
            ErroresQuery = 0;
            return Intento::Error;
        }
        MsgBox(QStringLiteral("Ha ocurrido un error en la consulta. Verifique el log"), Botones::Aceptar,
               Icono::Informacion, QStringLiteral("Error en la consulta"));
        Aplicacion::Terminar();
        return Intento::Error;
    }
}

} // namespace

void ResultSet::Close()
{
    m_abierto = false;
    m_pos = 0;
    m_filas.clear();
}

bool ResultSet::Llenar(QSqlQuery& consulta)
{
    m_filas.clear();
    const int columnas = consulta.record().count();
    while (consulta.next()) {
        QVector<QVariant> fila(columnas);
        for (int i = 0; i < columnas; ++i)
            fila[i] = consulta.value(i);
        m_filas.append(std::move(fila));
    }
    // The rows ending and a failed step both end the loop; only the error tells them apart.
    if (consulta.lastError().isValid()) {
        Close();
        return false;
    }
    m_pos = 0;
    m_abierto = true;
    return true;
}

QVariant ResultSet::Campo(int i) const
{
    if (Eof() || i < 0 || i >= m_filas[m_pos].size())
        return QVariant();
    return m_filas[m_pos][i];
}

QString ResultSet::Texto(int i) const
{
    const QVariant v = Campo(i);
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QDate)
        return TextoFecha(v.toDate());
    return v.toString();
}

QString ResultSet::Fecha(int i) const
{
    // A date the engine typed (the server's) is already in its final form.
    const QVariant v = Campo(i);
    return v.typeId() == QMetaType::QDate ? TextoFecha(v.toDate()) : FormatoFecha(Texto(i));
}

qint16 Conectar(qint16 indice, qint16 tipo)
{
    try {
        MotorBD::Destino destino;
        destino.tipo = tipo;
        if (tipo == MotorBD::Servidor) {
            const QString baseIncorporada = DecodificarBase64(kBaseServidor);
            if (indice < 0 || indice > 1)
                throw ErrorEjecucion{9, QStringLiteral("Subíndice fuera del intervalo")};
            g_direcciones[indice] = ConfigActual.IP;
            destino.direccion = g_direcciones[indice];
            destino.puerto = ConfigActual.Puerto;
            // The instance name, when given, names the database on the server.
            destino.baseDeDatos = ConfigActual.Sentencia.isEmpty() ? baseIncorporada : ConfigActual.Sentencia;
            destino.usuario = kUsuarioServidor;
            destino.clave = DecodificarBase64(kClaveServidor);
        }
        Rs.Close();
        t_abierta = false;
        MotorBD::Abrir(destino);
        t_abierta = true;
        return 0;
    } catch (const ErrorEjecucion& e) {
        const Respuesta r = MsgBox(e.descripcion + QLatin1Char('\n') + QStringLiteral("Desea reintentar la conexión?"),
                                   Botones::SiNo, Icono::Ninguno, QStringLiteral("Error de conexion"));
        if (r == Respuesta::Si)
            return 1;
        if (tipo == MotorBD::Servidor)
            BloqueConexionServidor(e, g_direcciones[indice < 0 || indice > 1 ? 0 : indice]);
        else
            BloqueConexionLocal(e);
        EstadoLogin = 1;
        return 2;
    }
}

void Reconectar()
{
    for (;;) {
        const qint16 r = Conectar(IndiceServidor, ConfigActual.Tipo);
        if (r == 1)
            continue;
        if (r == 0)
            BaseConectada = true;
        return;
    }
}

bool EjecutarQuery(const QString& sql, bool silencioso)
{
    return conPolitica(sql, silencioso, [&](ErrorEjecucion& e, Desenlace& d) {
               const Intento r = intentarEscritura(sql, e, d);
               if (r == Intento::ClaveDuplicada)
                   e = errorClaveDuplicada();
               // Outside InsertarConClaveNueva a collision is an ordinary failure.
               return r == Intento::ClaveDuplicada ? Intento::Error : r;
           }) == Intento::Ok;
}

void CerrarRs()
{
    Rs.Close();
}

bool TemporizadorPuedeConsultar()
{
    return !HayCuadroAbierto() && g_sentenciasEnCurso == 0;
}

Lectura::Lectura(const QString& sql, bool silencioso) : m_ok(EjecutarQuery(sql, silencioso))
{
    if (m_ok)
        Rs.Requery();
}

Lectura::~Lectura()
{
    CerrarRs();
}

namespace {

Escritura escrituraDe(Intento r)
{
    return r == Intento::Ok          ? Escritura::Guardada
           : r == Intento::Rechazada ? Escritura::Rechazada
                                     : Escritura::NoGuardada;
}

// A transaction under the policy; a key collision runs it again up to corridas times, then is an
// ordinary failure.
Escritura transaccion(const QStringList& sentencias, bool silencioso, int corridas, const Guardia* guardia = nullptr)
{
    const QString registro = sentencias.join(QStringLiteral("; "));
    for (int corrida = 1;; ++corrida) {
        const Intento r = conPolitica(registro, silencioso, [&](ErrorEjecucion& e, Desenlace& d) {
            const Intento t = intentarTransaccion(sentencias, e, guardia, d);
            if (t != Intento::ClaveDuplicada || corrida < corridas)
                return t;
            e = errorClaveDuplicada();
            return Intento::Error;
        });
        if (r != Intento::ClaveDuplicada)
            return escrituraDe(r);
    }
}

ErrorEjecucion errorSinClaveLibre(qint32 maximo)
{
    return {kErrorDesbordamiento, QStringLiteral("Desbordamiento: no quedan claves libres hasta %1.").arg(maximo)};
}

// The key after the highest one read, as a whole number: past the top of the range it is above
// maximo instead of wrapping.
qint64 claveSiguiente(qint64 mayor, qint32 maximo)
{
    return mayor < maximo ? mayor + 1 : qint64(maximo) + 1;
}

// Past the top of its range the next key would overflow: refused instead of storing a wrapped
// number.
qint32 sinClaveLibre(const QString& sqlUltimaClave, qint32 maximo, bool silencioso)
{
    BloqueSentencia(errorSinClaveLibre(maximo), sqlUltimaClave);
    if (!silencioso)
        MsgBox(QStringLiteral("No se pudo guardar: se alcanzó el número máximo de registros (%1). Consulte al "
                              "administrador del sistema")
                   .arg(maximo),
               Botones::Aceptar, Icono::Informacion, QStringLiteral("Error al guardar"));
    return -1;
}

} // namespace

bool EjecutarTransaccion(const QStringList& sentencias, bool silencioso)
{
    return transaccion(sentencias, silencioso, 1) == Escritura::Guardada;
}

Escritura EjecutarTransaccion(const QStringList& sentencias, const Guardia& guardia)
{
    return transaccion(sentencias, false, 1, &guardia);
}

bool EjecutarReemplazo(const QStringList& sentencias, bool silencioso)
{
    return transaccion(sentencias, silencioso, kCorridasReemplazo) == Escritura::Guardada;
}

Escritura EjecutarReemplazo(const QStringList& sentencias, const Guardia& guardia)
{
    return transaccion(sentencias, false, kCorridasReemplazo, &guardia);
}

qint32 ConClaveNueva(const QString& sqlUltimaClave, const std::function<ResultadoDirecto(qint32)>& intentar,
                     bool silencioso, qint32 maximo)
{
    qint64 clave = 1;
    {
        Lectura ultima(sqlUltimaClave, silencioso);
        if (!ultima.Ok())
            return -1;
        if (ultima.HayFila())
            clave = claveSiguiente(Rs.Campo(0).toLongLong(), maximo);
    }
    for (;; ++clave) {
        if (clave > maximo)
            return sinClaveLibre(sqlUltimaClave, maximo, silencioso);
        switch (intentar(static_cast<qint32>(clave))) {
        case ResultadoDirecto::Ok: return static_cast<qint32>(clave);
        case ResultadoDirecto::Error:
        case ResultadoDirecto::Rechazada: return -1;
        case ResultadoDirecto::ClaveDuplicada: break; // another workstation took it a moment ago
        }
    }
}

qint32 InsertarConClaveNueva(const QString& sqlUltimaClave, const std::function<QString(qint32)>& armarInsert,
                             bool silencioso, qint32 maximo)
{
    return ConClaveNueva(
        sqlUltimaClave,
        [&](qint32 clave) {
            const QString sql = armarInsert(clave);
            return conPolitica(sql, silencioso,
                               [&](ErrorEjecucion& e, Desenlace& d) { return intentarEscritura(sql, e, d); });
        },
        silencioso, maximo);
}

namespace {

// The key stored, or -1; ultimo says how the last run of the transaction ended.
qint32 transaccionConClaveNueva(const QString& sqlUltimaClave,
                                const std::function<QStringList(qint32)>& armarSentencias, bool silencioso,
                                const Guardia* guardia, Intento& ultimo)
{
    // A taken key rolls the whole transaction back, so the old rows stay until a key fits.
    return ConClaveNueva(
        sqlUltimaClave,
        [&](qint32 clave) {
            const QStringList sentencias = armarSentencias(clave);
            ultimo =
                conPolitica(sentencias.join(QStringLiteral("; ")), silencioso, [&](ErrorEjecucion& e, Desenlace& d) {
                    return intentarTransaccion(sentencias, e, guardia, d);
                });
            return ultimo;
        },
        silencioso);
}

} // namespace

qint32 EjecutarTransaccionConClaveNueva(const QString& sqlUltimaClave,
                                        const std::function<QStringList(qint32)>& armarSentencias, bool silencioso)
{
    Intento ultimo = Intento::Error;
    return transaccionConClaveNueva(sqlUltimaClave, armarSentencias, silencioso, nullptr, ultimo);
}

Escritura EjecutarTransaccionConClaveNueva(const QString& sqlUltimaClave,
                                           const std::function<QStringList(qint32)>& armarSentencias,
                                           const Guardia& guardia)
{
    Intento ultimo = Intento::Error;
    return transaccionConClaveNueva(sqlUltimaClave, armarSentencias, false, &guardia, ultimo) != -1
               ? Escritura::Guardada
               : escrituraDe(ultimo);
}

ResultadoDirecto EjecutarDirecto(const QString& sql, ErrorEjecucion* error)
{
    ErrorEjecucion e;
    const ResultadoDirecto r = conPolitica(
        sql, false, [&](ErrorEjecucion& en, Desenlace& d) { return intentarEscritura(sql, en, d); }, &e);
    if (error)
        *error = e;
    return r;
}

namespace {

bool esPerdida(const ErrorEjecucion& e)
{
    return e.numero == kErrorFalloGeneral;
}

// How one pass over a batch ended.
enum class Pasada { Hecha, Rechazo, Perdida, Ocupada, Fallo, Terminado };

Pasada pasadaFallida(const ErrorEjecucion& e)
{
    return esPerdida(e) ? Pasada::Perdida : e.numero == kErrorBaseOcupada ? Pasada::Ocupada : Pasada::Fallo;
}

// One pass over the rows inside one transaction. Without savepoints (the usual case, one round
// trip less per row on the server) the first refusal ends the pass, to be run again with them.
class PasadaLote
{
public:
    PasadaLote(const QVector<FilaLote>& filas, const QString& sqlUltimaClave, QVector<ResultadoFila>& resultados)
        : m_filas(filas), m_sqlClave(sqlUltimaClave), m_resultados(resultados)
    {
    }

    Pasada Correr(bool conPuntos)
    {
        for (ResultadoFila& r : m_resultados)
            r = ResultadoFila();
        SinClave.clear();
        desenlace = Desenlace();
        const bool iniciada =
            MotorBD::EsPostgres() ? ejecutar(QString(), &desenlace.txid) : ejecutar(MotorBD::InicioEscritura());
        if (!iniciada)
            return m_fallo;
        m_claveLeida = false;
        for (int i = 0; i < m_filas.size(); ++i) {
            const Pasada p = fila(i, conPuntos);
            if (p != Pasada::Hecha) {
                deshacer();
                return p;
            }
        }
        if (!ejecutar(QStringLiteral("COMMIT"), nullptr, &desenlace)) {
            deshacer();
            return m_fallo;
        }
        return Pasada::Hecha;
    }

    ErrorEjecucion error;
    QString sql;
    // The rows refused for want of a key, logged once the batch is stored.
    QVector<int> SinClave;
    // What became of the pass's transaction, for a connection lost at its commit.
    Desenlace desenlace;

private:
    // A statement of the pass itself, never a refusal of a row. A read leaves its rows in Rs. With
    // txid, the start of the transaction on the server (with sentencia, if any, its first statement).
    bool ejecutar(const QString& sentencia, qint64* txid = nullptr, Desenlace* cometido = nullptr)
    {
        if (intentar(sentencia, error, txid, cometido) == Intento::Ok)
            return true;
        Rs.Close();
        sql = sentencia.isEmpty() ? QStringLiteral("BEGIN") : sentencia;
        m_fallo = pasadaFallida(error);
        return false;
    }

    void deshacer()
    {
        ErrorEjecucion e;
        intentar(QStringLiteral("ROLLBACK"), e);
        Rs.Close();
    }

    bool leerClave(qint64& clave)
    {
        if (!ejecutar(m_sqlClave))
            return false;
        Rs.Requery();
        clave = Rs.Eof() ? 1 : claveSiguiente(Rs.Campo(0).toLongLong(), kMaximoClave32);
        Rs.Close();
        return true;
    }

    Pasada fila(int i, bool conPuntos)
    {
        const FilaLote& f = m_filas[i];
        if (f.claves > 0 && !m_claveLeida) {
            if (!leerClave(m_clave))
                return m_fallo;
            m_claveLeida = true;
        }
        if (conPuntos && !ejecutar(QStringLiteral("SAVEPOINT fila")))
            return m_fallo;
        for (;;) {
            if (f.claves > 0 && m_clave + f.claves - 1 > kMaximoClave32) {
                // Its keys would run past the top: refused alone, the batch goes on.
                m_resultados[i].error = errorSinClaveLibre(kMaximoClave32);
                SinClave.append(i);
                break;
            }
            Intento r = Intento::Ok;
            ErrorEjecucion e;
            QString fallida;
            for (const QString& s : f.armar(static_cast<qint32>(m_clave))) {
                r = intentar(s, e);
                Rs.Close();
                if (r != Intento::Ok) {
                    fallida = s;
                    break;
                }
            }
            if (r == Intento::Ok) {
                m_resultados[i].guardada = true;
                m_clave += f.claves;
                break;
            }
            if (r == Intento::Error && pasadaFallida(e) != Pasada::Fallo) {
                // A lost connection or a locked file: the whole pass runs again.
                error = e;
                sql = fallida;
                return pasadaFallida(e);
            }
            if (!conPuntos)
                return Pasada::Rechazo;
            if (!ejecutar(QStringLiteral("ROLLBACK TO SAVEPOINT fila")))
                return m_fallo;
            if (r == Intento::ClaveDuplicada && f.claves > 0) {
                // Taken by another workstation: the next free key, when there is a higher one.
                qint64 nueva = 0;
                if (!leerClave(nueva))
                    return m_fallo;
                if (nueva > m_clave) {
                    m_clave = nueva;
                    continue;
                }
            }
            if (r == Intento::ClaveDuplicada)
                e = {-2147217873, QStringLiteral("Clave duplicada.")};
            if (!contarFallo())
                return Pasada::Terminado;
            BloqueSentencia(e, fallida);
            ErroresQuery = 0;
            m_resultados[i].error = e;
            break;
        }
        if (conPuntos && !ejecutar(QStringLiteral("RELEASE SAVEPOINT fila")))
            return m_fallo;
        return Pasada::Hecha;
    }

    const QVector<FilaLote>& m_filas;
    const QString& m_sqlClave;
    QVector<ResultadoFila>& m_resultados;
    Pasada m_fallo = Pasada::Fallo;
    qint64 m_clave = 0;
    bool m_claveLeida = false;
};

} // namespace

QVector<ResultadoFila> EjecutarFilas(const QVector<FilaLote>& filas, const QString& sqlUltimaClave)
{
    QVector<ResultadoFila> resultados(filas.size());
    if (filas.isEmpty())
        return resultados;
    PasadaLote pasada(filas, sqlUltimaClave, resultados);
    bool conPuntos = false;
    int ocupada = 0;
    // Set after a lost connection: the batch is written again only if it did not land.
    bool pendiente = false;
    for (;;) {
        if (Rs.Abierto()) {
            pasada.error = errorObjetoAbierto();
            pasada.sql = QStringLiteral("BEGIN");
            break;
        }
        Pasada p = Pasada::Hecha;
        bool aterrizada = false;
        if (pendiente && asentar(pasada.desenlace, aterrizada, pasada.error) != Intento::Ok) {
            pasada.sql = QStringLiteral("SELECT txid_status(%1)").arg(pasada.desenlace.txid);
            p = pasadaFallida(pasada.error);
        } else if (!aterrizada) {
            pendiente = false;
            p = pasada.Correr(conPuntos);
        }
        if (p == Pasada::Hecha) {
            for (int i : pasada.SinClave)
                BloqueSentencia(resultados[i].error, sqlUltimaClave);
            return resultados;
        }
        if (p == Pasada::Rechazo) {
            conPuntos = true;
            continue;
        }
        if (p == Pasada::Terminado)
            break;
        if (p == Pasada::Ocupada) {
            // Waited out and asked about as every writer does; given up, no row is stored.
            if (esperarBaseOcupada(ocupada, false, pasada.error, pasada.sql))
                continue;
            break;
        }
        // Lost or failed as a whole: no row of this pass was kept, unless it was lost at its commit.
        if (!contarFallo())
            break;
        if (p == Pasada::Perdida) {
            Reconectar();
            pendiente = true;
            continue;
        }
        BloqueSentencia(pasada.error, pasada.sql);
        ErroresQuery = 0;
        break;
    }
    for (ResultadoFila& r : resultados)
        r = ResultadoFila{false, pasada.error};
    return resultados;
}

QSet<qint32> ClavesExistentes(const QString& tabla, const QString& columna, const QVector<qint32>& claves)
{
    constexpr int kPorSentencia = 500;
    QSet<qint32> existentes;
    for (int desde = 0; desde < claves.size(); desde += kPorSentencia) {
        QStringList lista;
        for (int i = desde; i < qMin(desde + kPorSentencia, int(claves.size())); ++i)
            lista << SqlEntero(claves[i]);
        const QString sql = QStringLiteral("Select ") + columna + QStringLiteral(" from ") + tabla +
                            QStringLiteral(" where ") + columna + QStringLiteral(" in (") +
                            lista.join(QLatin1Char(',')) + QLatin1Char(')');
        for (qint32 clave : LeerFilas(sql, [] { return Rs.Entero32(0); }))
            existentes.insert(clave);
    }
    return existentes;
}

void EstablecerFallas(std::function<Falla(const QString&)> fuente)
{
    t_fallas = std::move(fuente);
}

QString SqlDevuelve(const QString& columna)
{
    return QStringLiteral(" returning ") + columna + (MotorBD::EsPostgres() ? kConIdentificador : QString());
}
