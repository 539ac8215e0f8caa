#include "AbmMotivo.h"
#include "AgregarCat.h"
#include "AltaUsr.h"
#include "CambiarPass.h"
#include "Conexion.h"
#include "ConsultasDePrueba.h"
#include "FUsuarios.h"
#include "F_Comprobante.h"
#include "Formularios.h"
#include "GrillaTabla.h"
#include "VentanaDePrueba.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <functional>

namespace {

const QString kBloqueada = QStringLiteral("La base de datos está bloqueada por otro equipo.") + QLatin1Char('\n') +
                           QStringLiteral("Desea reintentar?");

// The text of a box of a window, or a mark when the window is gone.
template <typename V> QString texto(const char* caja)
{
    V* v = Formulario<V>::SiCargado();
    if (!v)
        return QStringLiteral("<closed>");
    auto* c = v->template findChild<QLineEdit*>(QString::fromLatin1(caja));
    return c ? c->text() : QStringLiteral("<missing>");
}

template <typename V> void escribir(const char* caja, const QString& valor)
{
    ControlDe<V, QLineEdit>(caja)->setText(valor);
}

} // namespace

// The windows whose saves tell whether they stored, with every write meeting another
// workstation's lock that does not clear, and the user answering No to trying again.
class GuardadosRechazados : public VentanaDePrueba
{
protected:
    void Preparar() override
    {
        entrar(3);
        Ejecutar({
            "INSERT INTO Usuarios_Quejas (Pid, usuario, nombres, Apellido, nivel, pass) VALUES "
            "(1, 'jefa', 'Rita', 'Luna', 4, 'Y2xhdmUx'), "
            "(5, 'aperez', 'Ana María', 'Pérez', 3, 'Y2xhdmU1'), "
            "(7, 'lgomez', 'Luis', 'Gómez', 1, 'Y2xhdmU3')",
        });
        FilaMotivo(1, QStringLiteral("Equipaje"));
        FilaCausa(1, QStringLiteral("Demora"));
        FilaCausa(2, QStringLiteral("Rotura"));
        QuejasVacias({5});
        Ejecutar("INSERT INTO Comprobantes_Quejas (PID, T1, Tipo, NrQueja) VALUES (1, '111', 1, 5)");
    }
    void TearDown() override
    {
        EstablecerFallas(nullptr);
        VentanaDePrueba::TearDown();
    }

    static void bloquearEscrituras()
    {
        EstablecerFallas([](const QString& sql) {
            return sql.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive) ? Falla::Ninguna
                                                                                          : Falla::BaseOcupada;
        });
    }

    static GrillaTabla* grilla() { return ControlDe<AbmMotivo, GrillaTabla>("ListaMotivos"); }
    // The reasons window with Demora, the first reason, chosen.
    static void elegirDemora()
    {
        Mostrar<AbmMotivo>();
        ClicCelda(grilla(), 1, 1);
    }
    // Demora's row as the grid shows it.
    static QStringList demora() { return {grilla()->TextMatrix(1, 1), grilla()->TextMatrix(1, 2)}; }
    static QListWidget* boletos() { return ControlDe<F_Comprobante, QListWidget>("ListBolet"); }
    static void elegirUsuario7() { Elegir(ControlDe<FUsuarios, QComboBox>("CmbUsuarios"), 2); }
    // The vouchers window with the ticket chosen; the user will answer nuevo, then Yes.
    void abrirComprobantes(const QString& nuevo)
    {
        Mostrar<F_Comprobante>()->Carga_Comp(5);
        QListWidget* l = boletos();
        const QPoint p = l->visualItemRect(l->item(0)).center();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, p);
        entorno->dialogos->Escribir(nuevo);
        entorno->dialogos->Responder(Respuesta::Si);
    }
    static QStringList listados()
    {
        QStringList r;
        for (int i = 0; i < boletos()->count(); ++i)
            r << boletos()->item(i)->text();
        return r;
    }
    static void dobleClicBoleto()
    {
        QListWidget* l = boletos();
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(0)).center());
    }

    PrincipalDePrueba principalDePrueba;
};

TEST_P(GuardadosRechazados, ARefusedSaveTellsNoSuccessKeepsTheWindowWithWhatWasTypedAndStoresNothing)
{
    struct Rechazo
    {
        const char* nombre;
        // Opens the window and types; the storage is still sound.
        std::function<void()> escribir;
        // The user's save, refused.
        std::function<void()> guardar;
        // Every box the save shows, in order: its own questions, then the lock's.
        QStringList cuadros;
        // What the window shows of what was typed (or of the stored rows) afterwards.
        std::function<QStringList()> pantalla;
        QStringList enPantalla;
        // The rows the save would write.
        QString filas;
    };
    const QString causas = QStringLiteral("SELECT Pid, Detalle, Anulada FROM Causas_Quejas");
    const QString comprobantes = QStringLiteral("SELECT PID, T1, Tipo, NrQueja FROM Comprobantes_Quejas");
    const QString usuarios = QStringLiteral("SELECT Pid, usuario, nombres, Apellido, nivel, pass FROM Usuarios_Quejas");
    const Rechazo tabla[] = {
        {"category add",
         [] {
             Mostrar<AgregarCat>();
             escribir<AgregarCat>("TxtAgCat", QStringLiteral("Boletería"));
         },
         [] { QTest::keyClick(ControlDe<AgregarCat, QLineEdit>("TxtAgCat"), Qt::Key_Return); },
         {kBloqueada},
         [] {
             return QStringList{texto<AgregarCat>("TxtAgCat"),
                                QString::number(ControlDe<AgregarCat, QListWidget>("Categoria")->count())};
         },
         {QStringLiteral("Boletería"), QStringLiteral("2")},
         QStringLiteral("SELECT PID, Detalle FROM Motivos_quejas")},
        {"reason add",
         [] {
             Mostrar<AbmMotivo>();
             escribir<AbmMotivo>("TxtAgCat", QStringLiteral("Rueda"));
         },
         [] { QTest::keyClick(ControlDe<AbmMotivo, QLineEdit>("TxtAgCat"), Qt::Key_Return); },
         {kBloqueada},
         [] {
             return QStringList{texto<AbmMotivo>("TxtAgCat"), QString::number(grilla()->Rows())};
         },
         {QStringLiteral("Rueda"), QStringLiteral("3")},
         causas},
        {"reason rename",
         [this] {
             elegirDemora();
             entorno->dialogos->Escribir(QStringLiteral("Demora larga"));
         },
         [] { Pulsar<AbmMotivo>("BtnRen"); },
         {QStringLiteral("Ingrese un nuevo nombre para el motivo"), kBloqueada},
         demora,
         {QStringLiteral("Demora"), QStringLiteral("No")},
         causas},
        {"reason toggle",
         [this] {
             elegirDemora();
             entorno->dialogos->Responder(Respuesta::Si);
         },
         [] { Pulsar<AbmMotivo>("Inhabilitar"); },
         {QStringLiteral("Desea habilitar/inhabilitar la causa?"), kBloqueada},
         demora,
         {QStringLiteral("Demora"), QStringLiteral("No")},
         causas},
        {"password change",
         [] {
             Mostrar<CambiarPass>();
             escribir<CambiarPass>("CTANR", QStringLiteral("clave5"));
             escribir<CambiarPass>("CTN1", QStringLiteral("Nueva#1"));
             escribir<CambiarPass>("CTN2", QStringLiteral("Nueva#1"));
         },
         [] { Pulsar<CambiarPass>("CambioPass"); },
         {kBloqueada},
         [] {
             return QStringList{texto<CambiarPass>("CTANR"), texto<CambiarPass>("CTN1"), texto<CambiarPass>("CTN2")};
         },
         {QStringLiteral("clave5"), QStringLiteral("Nueva#1"), QStringLiteral("Nueva#1")},
         usuarios},
        {"user add",
         [] {
             Mostrar<AltaUsr>();
             escribir<AltaUsr>("Usuario", QStringLiteral("mobrien"));
             escribir<AltaUsr>("Pass0", QStringLiteral("Pampa#1"));
             escribir<AltaUsr>("Pass1", QStringLiteral("Pampa#1"));
             escribir<AltaUsr>("Nombre", QStringLiteral("María José"));
             escribir<AltaUsr>("Apellido", QStringLiteral("O'Brien"));
             ControlDe<AltaUsr, QComboBox>("Nivel")->setCurrentIndex(1);
         },
         [] { Pulsar<AltaUsr>("Aceptar"); },
         {kBloqueada},
         [] {
             return QStringList{texto<AltaUsr>("Usuario"), texto<AltaUsr>("Pass0"), texto<AltaUsr>("Pass1"),
                                texto<AltaUsr>("Nombre"), texto<AltaUsr>("Apellido")};
         },
         {QStringLiteral("mobrien"), QStringLiteral("Pampa#1"), QStringLiteral("Pampa#1"), QStringLiteral("María José"),
          QStringLiteral("O'Brien")},
         usuarios},
        {"user level",
         [] {
             Mostrar<FUsuarios>();
             elegirUsuario7();
         },
         [] { Elegir(ControlDe<FUsuarios, QComboBox>("CmbNivel"), 2); },
         {kBloqueada},
         [] { return QStringList{ControlDe<FUsuarios, QComboBox>("CmbNivel")->currentText()}; },
         {QStringLiteral("Usuario")},
         usuarios},
        {"password reset",
         [] {
             Mostrar<FUsuarios>();
             elegirUsuario7();
         },
         [] { Pulsar<FUsuarios>("Rcon"); },
         {kBloqueada},
         [] { return QStringList{ControlDe<FUsuarios, QComboBox>("CmbUsuarios")->currentText()}; },
         {QStringLiteral("7 - Gómez, Luis")},
         usuarios},
        {"voucher edit",
         [this] { abrirComprobantes(QStringLiteral("112")); },
         dobleClicBoleto,
         {QStringLiteral("Ingrese nuevo valor para el boleto"), QStringLiteral("Desea editar el comprobante?"),
          kBloqueada},
         listados,
         {QStringLiteral("111")},
         comprobantes},
        {"voucher delete",
         [this] { abrirComprobantes(QString()); },
         dobleClicBoleto,
         {QStringLiteral("Ingrese nuevo valor para el boleto"), QStringLiteral("Desea eliminar el comprobante?"),
          kBloqueada},
         listados,
         {QStringLiteral("111")},
         comprobantes},
    };
    for (const Rechazo& r : tabla) {
        SCOPED_TRACE(r.nombre);
        const QString filas = r.filas + QStringLiteral(" ORDER BY 1");
        const QStringList antes = LeerFilas(filas, 6, QStringLiteral("|"));
        r.escribir();
        const int vistos = mostrados().size();
        bloquearEscrituras();
        r.guardar();
        EstablecerFallas(nullptr);

        QStringList cuadros;
        for (int i = vistos; i < mostrados().size(); ++i)
            cuadros << mostrados()[i].texto;
        EXPECT_EQ(cuadros, r.cuadros) << "no success is told";
        EXPECT_EQ(r.pantalla(), r.enPantalla) << "the window is open with what was typed";
        EXPECT_EQ(LeerFilas(filas, 6, QStringLiteral("|")), antes) << "nothing is stored";
        EXPECT_EQ(principalDePrueba.tiempoACero, 0);
        EXPECT_EQ(entorno->terminaciones, 0);
    }
}

INSTANCIAR_EN_MOTORES(GuardadosRechazados);
