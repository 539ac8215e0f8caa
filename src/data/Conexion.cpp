#include "Conexion.h"

#include "Aplicacion.h"
#include "Config.h"
#include "Dialogos.h"
#include "ErrLog.h"
#include "MotorBD.h"
#include "Sql.h"
#include "Textos.h"

#include <QDate>
#include <QRegularExpression>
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

Intento intentarSinFalla(const QString& sql, ErrorEjecucion& error)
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
    if (q.exec(sql) && (!q.isSelect() || Rs.Llenar(q)))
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

// One attempt at a statement, without any policy.
Intento intentar(const QString& sql, ErrorEjecucion& error)
{
    const Falla falla = fallaEn(sql);
    if (fallaAntes(falla, error) != Intento::Ok)
        return Intento::Error;
    return fallaDespues(falla, intentarSinFalla(sql, error), error);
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

Intento intentarTransaccion(const QStringList& sentencias, ErrorEjecucion& error, const Guardia* guardia = nullptr)
{
    if (Rs.Abierto()) {
        error = errorObjetoAbierto();
        return Intento::Error;
    }
    QSqlDatabase db = MotorBD::Conexion();
    if (!usable(db, error))
        return Intento::Error;
    if (!db.transaction()) {
        error = MotorBD::Traducir(db.lastError());
        return Intento::Error;
    }
    for (int i = 0; i < sentencias.size(); ++i) {
        Intento r = intentar(sentencias[i], error);
        if (r == Intento::Ok && i == 0 && guardia)
            r = vigilar(*guardia, error);
        if (r != Intento::Ok) {
            Rs.Close();
            db.rollback();
            return r;
        }
        Rs.Close();
    }
    const Falla falla = fallaEn(QStringLiteral("COMMIT"));
    if (fallaAntes(falla, error) != Intento::Ok || !usable(db, error)) {
        db.rollback();
        return Intento::Error;
    }
    if (!db.commit()) {
        error = MotorBD::Traducir(db.lastError());
        db.rollback();
        return Intento::Error;
    }
    return fallaDespues(falla, Intento::Ok, error);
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

// After a lost answer: whether the write landed, by its read; the read's rows stay in Rs with
// conservarFilas.
Intento comprobarGuardada(const QString& sql, bool conservarFilas, bool& guardada, ErrorEjecucion& error)
{
    const Intento r = intentar(sql, error);
    if (r != Intento::Ok)
        return r;
    Rs.Requery();
    guardada = !Rs.Eof();
    if (!guardada || !conservarFilas)
        Rs.Close();
    return Intento::Ok;
}

// How a write whose answer was lost is looked for: the read (built only then) and whether its rows
// stand for the write's own.
struct Comprobacion
{
    std::function<QString()> sql;
    bool conservarFilas = false;
};

// The failure policy around any attempt. Returns Ok, ClaveDuplicada (left to the caller, not
// counted) or Error after a silent failure; a failure that is not silent ends the program. With
// devuelto, a failure other than a lock or a lost connection is neither counted nor logged but
// handed back there, as is the error of any Error returned. After a lost connection the attempt
// runs again only when comprobar does not find it landed.
Intento conPolitica(const QString& sqlRegistro, bool silencioso, const std::function<Intento(ErrorEjecucion&)>& intento,
                    ErrorEjecucion* devuelto = nullptr, const Comprobacion& comprobar = {})
{
    const SentenciaEnCurso enCurso;
    int ocupada = 0;
    QString pendiente;
    for (;;) {
        ErrorEjecucion error;
        Intento r = Intento::Ok;
        bool guardada = false;
        if (!pendiente.isEmpty())
            r = comprobarGuardada(pendiente, comprobar.conservarFilas, guardada, error);
        if (guardada)
            return Intento::Ok;
        if (r == Intento::Ok) {
            pendiente.clear();
            r = intento(error);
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
            if (comprobar.sql)
                pendiente = comprobar.sql();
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

namespace {

Comprobacion comprobacionDe(const QString& sql)
{
    return {[&sql] { return SqlFilaGuardada(sql); }};
}

} // namespace

bool EjecutarQuery(const QString& sql, bool silencioso)
{
    return conPolitica(
               sql, silencioso,
               [&](ErrorEjecucion& e) {
                   const Intento r = intentar(sql, e);
                   if (r == Intento::ClaveDuplicada)
                       e = errorClaveDuplicada();
                   // Outside InsertarConClaveNueva a collision is an ordinary failure.
                   return r == Intento::ClaveDuplicada ? Intento::Error : r;
               },
               nullptr, comprobacionDe(sql)) == Intento::Ok;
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

// A transaction is looked for by the row of its one insert (it replaces the rows one key
// identifies); one with no insert or several is run again.
Comprobacion comprobacionDeTransaccion(const QStringList& sentencias)
{
    return {[&sentencias] {
        QString leida;
        for (const QString& s : sentencias) {
            const QString r = SqlFilaGuardada(s);
            if (r.isEmpty())
                continue;
            if (!leida.isEmpty())
                return QString();
            leida = r;
        }
        return leida;
    }};
}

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
    // Run again, an unguarded write leaves the same rows; a guarded one would find its own rows
    // and refuse itself, so it is looked for first.
    const Comprobacion comprobar = guardia ? comprobacionDeTransaccion(sentencias) : Comprobacion{};
    for (int corrida = 1;; ++corrida) {
        const Intento r = conPolitica(
            registro, silencioso,
            [&](ErrorEjecucion& e) {
                const Intento t = intentarTransaccion(sentencias, e, guardia);
                if (t != Intento::ClaveDuplicada || corrida < corridas)
                    return t;
                e = errorClaveDuplicada();
                return Intento::Error;
            },
            nullptr, comprobar);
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
            return conPolitica(
                sql, silencioso, [&](ErrorEjecucion& e) { return intentar(sql, e); }, nullptr, comprobacionDe(sql));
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
            ultimo = conPolitica(
                sentencias.join(QStringLiteral("; ")), silencioso,
                [&](ErrorEjecucion& e) { return intentarTransaccion(sentencias, e, guardia); }, nullptr,
                comprobacionDeTransaccion(sentencias));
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

ResultadoDirecto EjecutarDirecto(const QString& sql, ErrorEjecucion* error, const std::function<QString()>& comprobar)
{
    ErrorEjecucion e;
    const ResultadoDirecto r = conPolitica(
        sql, false, [&](ErrorEjecucion& en) { return intentar(sql, en); }, &e,
        comprobar ? Comprobacion{comprobar, true} : comprobacionDe(sql));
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
        Comprobacion.clear();
        m_conClave = m_sinClave = Guardada();
        if (!ejecutar(MotorBD::InicioEscritura()))
            return m_fallo;
        m_claveLeida = false;
        for (int i = 0; i < m_filas.size(); ++i) {
            const Pasada p = fila(i, conPuntos);
            if (p != Pasada::Hecha) {
                deshacer();
                return p;
            }
        }
        if (!ejecutar(QStringLiteral("COMMIT"))) {
            deshacer();
            if (m_fallo == Pasada::Perdida)
                Comprobacion = comprobacion();
            return m_fallo;
        }
        return Pasada::Hecha;
    }

    ErrorEjecucion error;
    QString sql;
    // The rows refused for want of a key, logged once the batch is stored.
    QVector<int> SinClave;
    // After a connection lost at the commit, the read that finds whether the batch landed; "" when
    // nothing of it can be looked for.
    QString Comprobacion;

private:
    // A statement of the pass itself, never a refusal of a row. A read leaves its rows in Rs.
    bool ejecutar(const QString& sentencia)
    {
        if (intentar(sentencia, error) == Intento::Ok)
            return true;
        Rs.Close();
        sql = sentencia;
        m_fallo = pasadaFallida(error);
        return false;
    }

    void deshacer()
    {
        ErrorEjecucion e;
        intentar(QStringLiteral("ROLLBACK"), e);
        Rs.Close();
    }

    // The transaction is atomic, so one stored row's insert tells. Built only after a loss, from
    // the row kept for it: one that took keys, as content alone may match an older row.
    QString comprobacion() const
    {
        for (const Guardada& g : {m_conClave, m_sinClave}) {
            if (g.fila < 0)
                continue;
            for (const QString& s : m_filas[g.fila].armar(g.clave)) {
                const QString leida = SqlFilaGuardada(s);
                if (!leida.isEmpty())
                    return leida;
            }
        }
        return QString();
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
                Guardada& g = f.claves > 0 ? m_conClave : m_sinClave;
                if (g.fila < 0)
                    g = {i, static_cast<qint32>(m_clave)};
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

    // A row stored by the pass and the first key it took.
    struct Guardada
    {
        int fila = -1;
        qint32 clave = 0;
    };

    const QVector<FilaLote>& m_filas;
    const QString& m_sqlClave;
    QVector<ResultadoFila>& m_resultados;
    Pasada m_fallo = Pasada::Fallo;
    qint64 m_clave = 0;
    bool m_claveLeida = false;
    Guardada m_conClave;
    Guardada m_sinClave;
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
    // Set after a connection lost at the commit: the batch is written again only if it did not land.
    QString pendiente;
    for (;;) {
        if (Rs.Abierto()) {
            pasada.error = errorObjetoAbierto();
            pasada.sql = QStringLiteral("BEGIN");
            break;
        }
        Pasada p = Pasada::Hecha;
        bool guardada = false;
        if (!pendiente.isEmpty() && comprobarGuardada(pendiente, false, guardada, pasada.error) != Intento::Ok) {
            pasada.sql = pendiente;
            p = pasadaFallida(pasada.error);
        } else if (!guardada) {
            pendiente.clear();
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
            pendiente = pasada.Comprobacion;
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

QString SqlFilaGuardada(const QString& insert, const QString& columnaLeida)
{
    static const QRegularExpression forma(QStringLiteral(R"(^\s*insert\s+into\s+(\w+)\s*\(([^)]*)\)\s*values\s*\()"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = forma.match(insert);
    if (!m.hasMatch())
        return QString();
    const QStringList columnas = m.captured(2).split(QLatin1Char(','));
    // The values are literals: texts in apostrophes (doubled inside), numbers, NULL.
    QStringList valores;
    QString valor;
    bool enTexto = false;
    bool cerrada = false;
    for (int i = m.capturedEnd(); i < insert.size() && !cerrada; ++i) {
        const QChar c = insert[i];
        if (c == QLatin1Char('\'')) {
            enTexto = !enTexto;
        } else if (!enTexto && (c == QLatin1Char(',') || c == QLatin1Char(')'))) {
            valores << valor.trimmed();
            valor.clear();
            cerrada = c == QLatin1Char(')');
            continue;
        }
        valor += c;
    }
    if (!cerrada || valores.size() != columnas.size())
        return QString();
    QStringList condiciones;
    for (int i = 0; i < columnas.size(); ++i) {
        const QString columna = columnas[i].trimmed();
        if (columna.compare(columnaLeida, Qt::CaseInsensitive) == 0)
            continue;
        condiciones << (valores[i].compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0
                            ? columna + QStringLiteral(" is null")
                            : columna + QStringLiteral(" = ") + valores[i]);
    }
    const QString donde = QStringLiteral(" from ") + m.captured(1) + QStringLiteral(" where ") +
                          condiciones.join(QStringLiteral(" and "));
    return columnaLeida.isEmpty() ? QStringLiteral("Select 1") + donde + QStringLiteral(" LIMIT 1")
                                  : QStringLiteral("Select ") + columnaLeida + donde + QStringLiteral(" order by ") +
                                        columnaLeida + QStringLiteral(" desc LIMIT 1");
}
