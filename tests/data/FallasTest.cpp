/*
 * Runs every save a desk user or administrator can make under injected storage faults, one
 * statement at a time, on each database engine. guardados() builds the table of saves; bajoFalla
 * runs each save once with a hook that only counts its statements, then once per statement with
 * EstablecerFallas returning the chosen Falla at that statement. Before each run desde() empties
 * kTablas and lays the save's rows, and filas() reads the touched rows with faults off, so each
 * result compares either with the untouched run's rows or with the rows before it. Preparar fixes
 * the user, the clock and the lock wait, and TearDown puts them back.
 */
#include "BaseDePrueba.h"
#include "Catalogos.h"
#include "Comprobantes.h"
#include "Conexion.h"
#include "ConsultasDePrueba.h"
#include "Equipos.h"
#include "Lugares.h"
#include "Quejas.h"
#include "Reloj.h"
#include "Resoluciones.h"
#include "Seguimientos.h"
#include "Usuarios.h"

#include <QDateTime>
#include <functional>

namespace {

// One save a desk user or an administrator can make: the rows it starts from, the save (true
// when it tells the user it stored), and the rows it touches, read whole.
struct Guardado
{
    // Names the save in failure messages and in the per-statement trace.
    const char* nombre;
    // May be null; desde() calls it only when set.
    std::function<void()> preparar;
    // Its return is held to the rule in bajoFalla: true must mean the rows match the untouched
    // run.
    std::function<bool()> guardar;
    // Query filas() reads; no query in the table has more than six columns.
    const char* filas;
    // A save nobody watches (the heartbeat) tells nobody; it is only whole or not at all.
    bool silencioso = false;
};

// Every table desde() empties before each run; rows in a table left out would survive from one run
// into the next.
const char* const kTablas[] = {"Master_Quejas",     "Lugar_Quejas",    "Comprobantes_Quejas", "Seguimiento_quejas",
                               "Resolucion_quejas", "Usuarios_Quejas", "Motivos_quejas",      "Causas_Quejas",
                               "RelCatMov_Quejas",  "Registros_Quejas"};

// Every save stores this text, and each compared query reads the column it lands in, apostrophe
// included.
const QString kTipeado = QStringLiteral("O'Tipeado");

} // namespace

// Every save under the storage's faults, injected at each of its statements in turn.
class FallasAlGuardar : public BaseDePrueba
{
protected:
    FallasAlGuardar() { carpetaEnMemoria = true; }

    void Preparar() override
    {
        // The follow-up save passes user 5, the same as the logged-in one.
        UsuarioActual.Pid = 5;
        UsuarioActual.Nivel = 3;
        UsuarioActual.Apellido = QStringLiteral("Pérez");
        UsuarioActual.Nombres = QStringLiteral("Ana");
        // A fixed clock keeps the dates and times a save writes equal between the untouched run
        // and every faulted run, so the rows can be compared as text.
        Reloj::EstablecerReloj([] { return QDateTime(QDate(2024, 3, 5), QTime(10, 0)); });
        // Shortens the lock wait on the engine that is not Postgres, from the 10000 that TearDown
        // restores.
        if (!esPostgres())
            MotorBD::EstablecerEsperaBloqueo(20);
    }
    void TearDown() override
    {
        // The hook goes first, so the base teardown's statements run with no faults.
        EstablecerFallas(nullptr);
        Reloj::EstablecerReloj(nullptr);
        MotorBD::EstablecerEsperaBloqueo(10000);
        BaseDePrueba::TearDown();
    }

    static QVector<Guardado> guardados()
    {
        // Complaint 5, the row most saves attach to.
        const auto queja = [] { FilaQueja(5, QStringLiteral("01/03/2024"), QStringLiteral("Previa"), QString(), "1"); };
        const auto comprobante = [queja] {
            queja();
            Ejecutar("INSERT INTO Comprobantes_Quejas (PID, T1, Tipo, NrQueja) VALUES (3, 'B-1', 1, 5)");
        };
        const auto lugar = [queja] {
            queja();
            Ejecutar("INSERT INTO Lugar_Quejas (NroQueja, Legajos, Fecha, Sector) VALUES (5, 'viejo', '2024-03-01', "
                     "'importado')");
        };
        const auto resuelta = [queja] {
            queja();
            Ejecutar("INSERT INTO Resolucion_quejas (PID, IDQueja, Detalle, Cerrada, Anulado) VALUES (2, 5, 'vieja', "
                     "0, 0)");
        };
        const auto catalogo = [] {
            Ejecutar({"INSERT INTO Motivos_quejas (PID, Detalle) VALUES (0, 'Reclamo general'), (3, 'Equipaje')",
                      "INSERT INTO Causas_Quejas (Pid, Detalle, Anulada) VALUES (1, 'Demora', 0), (2, 'Rotura', 0)",
                      "INSERT INTO RelCatMov_Quejas (Categoria, Motivo) VALUES (3, 1)"});
        };
        const auto equipo = [] {
            Ejecutar("INSERT INTO Registros_Quejas (PID, MAC, Nombre, Usuario, Fecha, Hora, PC, Version, Conectado) "
                     "VALUES (4, '00:1B:A0:05:FF:0A', 'Pérez, Ana', 5, '01/03/2024', '09:00:00', 'OTRA', '0.0.0', 0)");
        };
        // The complaint the form saves, and whether the number told is the one it stored.
        const auto nuevaQueja = [] {
            RegQueja q = QuejaVacia();
            q.Apellido = kTipeado;
            q.fecha_queja = QStringLiteral("05/03/2024");
            q.hora_queja = QStringLiteral("10:00:00");
            return q;
        };
        // Clears the faults before reading MAX(pid), so the check's own statement is never
        // faulted; true only for a positive number that is the highest stored.
        const auto agregarQueja = [nuevaQueja] {
            const qint32 numero = AgregarQueja(nuevaQueja());
            EstablecerFallas(nullptr);
            return numero > 0 && numero == LeerEntero(QStringLiteral("SELECT MAX(pid) FROM Master_Quejas"));
        };
        const auto usuarios = [] {
            Ejecutar("INSERT INTO Usuarios_Quejas (Pid, usuario, nombres, Apellido, nivel, pass) VALUES "
                     "(5, 'ana', 'Ana', 'Pérez', 3, 'YWJj'), (6, 'luis', 'Luis', 'Sosa', 1, 'YWJj')");
        };
        return {
            {"new complaint", nullptr, agregarQueja,
             "SELECT pid, Apellido, usuario, fecha_queja FROM Master_Quejas ORDER BY pid"},
            // An earlier complaint equal to it in every field never stands for it.
            {"new complaint after an identical one", [nuevaQueja] { AgregarQueja(nuevaQueja()); }, agregarQueja,
             "SELECT pid, Apellido, hora_queja, fecha_queja FROM Master_Quejas ORDER BY pid"},
            {"field edit", queja, [] { return SetCampoQueja(5, 8, kTipeado) == Escritura::Guardada; },
             "SELECT pid, Apellido, detalle FROM Master_Quejas ORDER BY pid"},
            {"detail edit", queja, [] { return SetDetalleQueja(5, kTipeado) == Escritura::Guardada; },
             "SELECT pid, Apellido, detalle FROM Master_Quejas ORDER BY pid"},
            {"place", lugar,
             [] {
                 RegLugar l = LugarVacio();
                 l.Legajos = kTipeado;
                 // This GuardarLugar call answers a plain yes or no, unlike the first-place call
                 // below, which is compared with Escritura::Guardada.
                 return GuardarLugar(l, 5);
             },
             "SELECT NroQueja, Legajos, Fecha, Sector FROM Lugar_Quejas"},
            {"first place", queja,
             [] {
                 RegLugar l = LugarVacio();
                 l.Legajos = kTipeado;
                 l.Fecha = QStringLiteral("04/03/2024");
                 return GuardarLugar(l, 5, true) == Escritura::Guardada;
             },
             "SELECT NroQueja, Legajos, Fecha FROM Lugar_Quejas"},
            {"voucher add", queja,
             [] { return AgregarComprobante(5, kTipeado, QString(), QString(), 1) == Escritura::Guardada; },
             "SELECT PID, T1, Tipo, NrQueja FROM Comprobantes_Quejas ORDER BY PID"},
            {"voucher edit", comprobante, [] { return ModificarComprobante(QStringLiteral("B-1"), 1, 5, kTipeado); },
             "SELECT PID, T1, Tipo, NrQueja FROM Comprobantes_Quejas ORDER BY PID"},
            {"voucher delete", comprobante, [] { return ModificarComprobante(QStringLiteral("B-1"), 1, 5, QString()); },
             "SELECT PID, T1, Tipo, NrQueja FROM Comprobantes_Quejas ORDER BY PID"},
            {"follow-up", queja,
             [] { return AgregarSeguimiento(5, QStringLiteral("05/03/2024"), kTipeado, 5) == Escritura::Guardada; },
             "SELECT Pid, Queja, Detalle, Usuario, Fecha FROM Seguimiento_quejas ORDER BY Pid"},
            {"resolution", queja,
             [] {
                 RegResolucion r = ResolucionVacia();
                 r.IDQueja = 5;
                 r.Detalle = kTipeado;
                 // Saves against GetResolucion(5), read while complaint 5 has no resolution yet.
                 return GuardarResolucion(r, GetResolucion(5)) == Escritura::Guardada;
             },
             "SELECT PID, IDQueja, Detalle, Usuario FROM Resolucion_quejas ORDER BY PID"},
            {"resolution replaced", resuelta,
             [] {
                 RegResolucion r = GetResolucion(5);
                 // The resolution as read, kept apart from the edited copy that the save is given.
                 const RegResolucion leida = r;
                 r.IDQueja = 5;
                 r.Detalle = kTipeado;
                 r.Cerrada = 1;
                 return GuardarResolucion(r, leida) == Escritura::Guardada;
             },
             "SELECT PID, IDQueja, Detalle, Cerrada FROM Resolucion_quejas ORDER BY PID"},
            {"user add", usuarios,
             [] {
                 RegUsuario u;
                 u.Usuario = QStringLiteral("nuevo");
                 u.Nombres = kTipeado;
                 u.Nivel = 1;
                 return GuardarUsuario(u, QStringLiteral("YWJj"), 1);
             },
             "SELECT Pid, usuario, nombres, nivel FROM Usuarios_Quejas ORDER BY Pid"},
            {"user level", usuarios,
             [] {
                 RegUsuario u;
                 u.Pid = 6;
                 u.Nivel = 2;
                 return GuardarUsuario(u, QString(), 0);
             },
             "SELECT Pid, usuario, nivel, pass FROM Usuarios_Quejas ORDER BY Pid"},
            {"password", usuarios, [] { return SetPass(QStringLiteral("eHl6"), 6); },
             "SELECT Pid, usuario, nivel, pass FROM Usuarios_Quejas ORDER BY Pid"},
            {"category add", catalogo, [] { return AgregarCategoria(kTipeado); },
             "SELECT PID, Detalle FROM Motivos_quejas ORDER BY PID"},
            {"reason add", catalogo, [] { return AgregarCausa(kTipeado); },
             "SELECT Pid, Detalle, Anulada FROM Causas_Quejas ORDER BY Pid"},
            {"reason rename", catalogo, [] { return ModificarCausa(1, 1, kTipeado); },
             "SELECT Pid, Detalle, Anulada FROM Causas_Quejas ORDER BY Pid"},
            {"reason toggle", catalogo, [] { return ModificarCausa(1, 2, QStringLiteral("Si")); },
             "SELECT Pid, Detalle, Anulada FROM Causas_Quejas ORDER BY Pid"},
            {"relations", catalogo, [] { return GuardarRelaciones(3, {2}); },
             "SELECT Categoria, Motivo FROM RelCatMov_Quejas ORDER BY Categoria, Motivo"},
            {"heartbeat", equipo,
             [] {
                 LatidoMAC(QStringLiteral("00:1B:A0:05:FF:0A"), QStringLiteral("PUESTO-07"));
                 return true;
             },
             "SELECT PID, MAC, PC, Fecha, Hora, Conectado FROM Registros_Quejas ORDER BY PID", true},
            {"first heartbeat", nullptr,
             [] {
                 RegistrarMAC(QStringLiteral("00:1B:A0:05:FF:0A"), QStringLiteral("PUESTO-07"));
                 return true;
             },
             "SELECT PID, MAC, Usuario, Fecha, Hora, Conectado FROM Registros_Quejas ORDER BY PID", true},
        };
    }

    // Empties the tables and lays the save's rows.
    static void desde(const Guardado& g)
    {
        // Faults off first, or the cleanup and setup statements would be faulted; CerrarRs drops a
        // recordset a failed run may have left.
        EstablecerFallas(nullptr);
        CerrarRs();
        for (const char* t : kTablas)
            Ejecutar(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        if (g.preparar)
            g.preparar();
        // Resets the failed-statement count, so a count left by the setup never reaches the save.
        ErroresQuery = 0;
    }

    static std::string filas(const Guardado& g)
    {
        EstablecerFallas(nullptr);
        // Faults off so the read itself cannot fail; columns joined by "|" and rows by newlines
        // give one comparable string.
        return LeerFilas(QString::fromLatin1(g.filas), 6, QStringLiteral("|")).join(QLatin1Char('\n')).toStdString();
    }

    // Runs each save once untouched, then once per statement with the fault at that statement
    // (and, with persistente, at every later one; with despues, at the one right after it: the
    // recovery's own), and holds each run to the rule: told stored and stored whole, once; or told
    // not stored, and nothing of it stored, so the window keeps what was typed. Whoever shows the
    // failure (the runner, or the window on a false) is not this test's matter.
    void bajoFalla(const QVector<Guardado>& tabla, Falla falla, bool persistente, Falla despues = Falla::Ninguna)
    {
        for (const Guardado& g : tabla) {
            desde(g);
            const std::string antes = filas(g);
            // Counted by the untouched run; its statement count sets how many faulted runs follow.
            int sentencias = 0;
            EstablecerFallas([&](const QString&) {
                ++sentencias;
                return Falla::Ninguna;
            });
            ASSERT_TRUE(g.guardar()) << g.nombre;
            const std::string esperadas = filas(g);
            // The save must change its rows, or "stored whole" and "nothing stored" could not be
            // told apart.
            ASSERT_NE(esperadas, antes) << g.nombre;

            for (int en = 0; en < sentencias; ++en) {
                SCOPED_TRACE(std::string(g.nombre) + ", statement " + std::to_string(en));
                desde(g);
                int llamada = 0;
                EstablecerFallas([&](const QString&) {
                    // In this lambda, despues is still the Falla parameter; the string of that
                    // name comes later. Example with en = 2: call 2 gets falla; with persistente
                    // calls 3, 4 and on get it too; with despues set, call 3 gets despues instead.
                    // Calls past the untouched count, from a retry, follow the same rule.
                    const int esta = llamada++;
                    if (esta == en + 1 && despues != Falla::Ninguna)
                        return despues;
                    return esta == en || (persistente && esta > en) ? falla : Falla::Ninguna;
                });
                const bool dicho = g.guardar();
                const std::string despues = filas(g);
                // A lost connection is reopened and the save goes on.
                const bool reabierta = falla == Falla::ConexionPerdida || falla == Falla::RespuestaPerdida;
                EXPECT_TRUE(dicho || !reabierta);
                // A silent save may end stored whole or not stored, but never half.
                if (g.silencioso)
                    EXPECT_TRUE(despues == esperadas || despues == antes) << despues;
                else if (dicho)
                    EXPECT_EQ(despues, esperadas) << "told stored: stored whole, once";
                else
                    EXPECT_EQ(despues, antes) << "told not stored: nothing of it stored";
                // Each run, failed or not, must leave the shared recordset closed.
                EXPECT_FALSE(Rs.Abierto());
            }
        }
    }
};

TEST_P(FallasAlGuardar, EverySaveIsStoredWholeAndToldOrNotStoredAndTold)
{
    const QVector<Guardado> tabla = guardados();
    {
        SCOPED_TRACE("a lock that does not clear");
        // Persistent, so every statement from the faulted one on is refused and the save cannot
        // finish.
        bajoFalla(tabla, Falla::BaseOcupada, true);
    }
    {
        SCOPED_TRACE("a failed statement");
        bajoFalla(tabla, Falla::Fallo, false);
    }
    {
        SCOPED_TRACE("a lost connection");
        bajoFalla(tabla, Falla::ConexionPerdida, false);
    }
}

TEST_P(FallasAlGuardar, AWriteWhoseAnswerWasLostIsStoredOnceAndToldStored)
{
    const QVector<Guardado> tabla = guardados();
    // A lost answer at one statement must still give one stored copy, told stored.
    bajoFalla(tabla, Falla::RespuestaPerdida, false);
    {
        SCOPED_TRACE("the connection lost again while the write is settled");
        // The statement right after the lost answer, the one the recovery issues, is hit again: by
        // a lost connection here, by a lost answer next.
        bajoFalla(tabla, Falla::RespuestaPerdida, false, Falla::ConexionPerdida);
        bajoFalla(tabla, Falla::RespuestaPerdida, false, Falla::RespuestaPerdida);
    }
}

// Runs each test above once per database engine.
INSTANCIAR_EN_MOTORES(FallasAlGuardar);
