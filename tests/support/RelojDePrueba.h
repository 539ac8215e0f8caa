#pragma once

#include <QDateTime>
#include <QList>

// The program's clock replaced while this lives. A reading gives `momento`, which the test moves;
// with a step, `momento` moves on by it after each reading. Every reading is kept.
class RelojDePrueba
{
public:
    explicit RelojDePrueba(const QDateTime& inicio, qint64 pasoSegundos = 0);
    ~RelojDePrueba();
    RelojDePrueba(const RelojDePrueba&) = delete;
    RelojDePrueba& operator=(const RelojDePrueba&) = delete;

    // Whether a date and a time shown together ("DD/MM/YYYY", "HH:MM:SS") are one reading.
    bool EsUnaLectura(const QString& fecha, const QString& hora) const;

    QDateTime momento;
    QList<QDateTime> lecturas;

private:
    qint64 m_paso;
};
