#include "AtPrinc.h"
#include "Calendario.h"
#include "ConsultasDePrueba.h"
#include "FResolucion.h"
#include "F_Abrir.h"
#include "FechasPeriodo.h"
#include "Formularios.h"
#include "Lugar.h"
#include "RelojDePrueba.h"
#include "Reportes.h"
#include "Textos.h"
#include "VentanaDePrueba.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include <functional>
#include <utility>

namespace {

using Periodo = std::pair<QString, QString>;

// "desde" and "hasta" of the main window's period label.
Periodo periodoPrincipal()
{
    static const QRegularExpression fechas(QStringLiteral("entre (\\S+) hasta (\\S+):"));
    const QRegularExpressionMatch m = fechas.match(ControlDe<AtPrinc, QLabel>("LblCm")->text());
    return {m.captured(1), m.captured(2)};
}

template <typename V> Periodo cajasDelPeriodo()
{
    return {ControlDe<V, QLineEdit>("Desde")->text(), ControlDe<V, QLineEdit>("Hasta")->text()};
}

} // namespace

// The windows that take today's date from the program's clock, on both engines.
class RelojDeVentanas : public VentanaDePrueba
{
protected:
    void Preparar() override
    {
        entrar(3);
        QuejasVacias({42});
    }
};

// A period's two ends come from one reading of the clock: two readings across midnight at a
// month's end give a period that is not the one the window offers ("desde" after "hasta").
TEST_P(RelojDeVentanas, EachWindowReadsItsPeriodFromOneMomentAcrossAMonthsEnd)
{
    struct Caso
    {
        const char* ventana;
        std::function<Periodo()> leer;
        std::function<Periodo(const QDate&)> deUnDia;
    };
    const auto ultimoMes = [](const QDate& d) { return Periodo{FechaMesAtras(d), TextoFecha(d)}; };
    const Caso casos[] = {
        {"main window",
         [] {
             principalQuieta();
             return periodoPrincipal();
         },
         ultimoMes},
        {"main window's bars",
         [] {
             Formulario<AtPrinc>::SiCargado()->TmrBarr_Timer();
             return periodoPrincipal();
         },
         ultimoMes},
        {"search window",
         [] {
             Mostrar<F_Abrir>();
             return cajasDelPeriodo<F_Abrir>();
         },
         [](const QDate& d) {
             return Periodo{TextoFecha(QDate(d.year(), d.month(), 1)), TextoFecha(d)};
         }},
        {"statistics, last month",
         [] {
             Mostrar<Reportes>();
             Pulsar<Reportes>("MPas");
             return cajasDelPeriodo<Reportes>();
         },
         [](const QDate& d) {
             return Periodo{InicioMesAnterior(d), FinMesAnterior(d)};
         }},
    };
    for (const Caso& c : casos) {
        // Readings a day and a second apart from the last second of January: the two ends of a
        // period from two of them are never those of one day.
        RelojDePrueba reloj(QDateTime(QDate(2020, 1, 31), QTime(23, 59, 59)), 86401);
        const Periodo leido = c.leer();
        bool deUnaLectura = false;
        for (const QDateTime& lectura : reloj.lecturas)
            deUnaLectura = deUnaLectura || c.deUnDia(lectura.date()) == leido;
        EXPECT_TRUE(deUnaLectura) << c.ventana << ": " << leido.first.toStdString() << " - "
                                  << leido.second.toStdString();
    }
}

// Today is the clock's in the date checks of the resolution and place windows: the calendars open
// on it and a later date is refused.
TEST_P(RelojDeVentanas, DatesAfterTheClocksTodayAreRefused)
{
    RelojDePrueba reloj(QDateTime(QDate(2020, 1, 31), QTime(23, 59, 59)));
    const QDate hoy(2020, 1, 31);
    const QDate manana(2020, 2, 1);
    const QString posterior = QStringLiteral("No se puede cargar una fecha posterior al día de hoy");

    Mostrar<FResolucion>()->SNqueja(42);
    const QDate calendarioResolucion = ControlDe<FResolucion, Calendario>("MV2")->Value();
    EXPECT_EQ(calendarioResolucion, hoy);
    ControlDe<FResolucion, Calendario>("MV1")->Elegir(manana);
    EXPECT_EQ(ultimo().texto, posterior);
    const QString fecha = ControlDe<FResolucion, QLineEdit>("Fecha")->text();
    EXPECT_EQ(fecha, QString());

    Mostrar<Lugar>()->Setear_Queja(42);
    const QDate calendarioLugar = ControlDe<Lugar, Calendario>("MV1")->Value();
    EXPECT_EQ(calendarioLugar, hoy);
    entorno->dialogos->mostrados.clear();
    ControlDe<Lugar, Calendario>("MV1")->Elegir(manana);
    EXPECT_EQ(ultimo().texto, posterior);
    Elegir(ControlDe<Lugar, QComboBox>("Lugar"), 0);
    ControlDe<Lugar, QLineEdit>("Dato1")->setText(TextoFecha(manana));
    Pulsar<Lugar>("Guarda");
    EXPECT_EQ(ultimo().texto, QStringLiteral("Fecha de suceso no valida"));
}

INSTANCIAR_EN_MOTORES(RelojDeVentanas);
