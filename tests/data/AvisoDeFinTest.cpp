/*
 * Checks that a third counted statement failure shows the "al menos 3 veces" notice and ends the
 * program once, even when another statement fails while that notice's box is still open.
 */
#include "BaseDePrueba.h"
#include "Conexion.h"

#include <utility>

class AvisoDeFin : public BaseDePrueba
{
};

TEST_P(AvisoDeFin, TheThirdCountedFailureEndsTheProgramOnceWhenAnotherFailsUnderItsMessage)
{
    ErroresQuery = 2;
    bool otra = false;
    entorno->dialogos->mientrasAbierto = [&] {
        // std::exchange lets only the first opening of a box run the nested failing statement, so
        // its own box does not recurse.
        if (!std::exchange(otra, true))
            EjecutarQuery(QStringLiteral("SELEC otra"), true);
    };
    EXPECT_FALSE(EjecutarQuery(QStringLiteral("SELEC una")));
    entorno->dialogos->mientrasAbierto = nullptr;
    ASSERT_TRUE(otra);
    int avisos = 0;
    for (const CuadroMostrado& c : mostrados())
        avisos += c.texto.contains(QStringLiteral("al menos 3 veces"));
    EXPECT_EQ(avisos, 1);
    EXPECT_EQ(entorno->terminaciones, 1);
}

INSTANCIAR_EN_MOTORES(AvisoDeFin);
