/*
 * Installs a test clock in Reloj for as long as this object lives. Each reading returns momento,
 * records it in lecturas and then moves momento on by the step; the destructor clears the
 * installed clock.
 */
#include "RelojDePrueba.h"

#include "Reloj.h"

RelojDePrueba::RelojDePrueba(const QDateTime& inicio, qint64 pasoSegundos) : momento(inicio), m_paso(pasoSegundos)
{
    Reloj::EstablecerReloj([this] {
        const QDateTime leido = momento;
        lecturas << leido;
        momento = momento.addSecs(m_paso);
        return leido;
    });
}

RelojDePrueba::~RelojDePrueba()
{
    Reloj::EstablecerReloj({});
}

bool RelojDePrueba::EsUnaLectura(const QString& fecha, const QString& hora) const
{
    const QDateTime junto =
        QDateTime::fromString(fecha + QLatin1Char(' ') + hora, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    return junto.isValid() && lecturas.contains(junto);
}
