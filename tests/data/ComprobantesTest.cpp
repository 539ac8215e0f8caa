/*
 * Exercises the voucher store of complaints. AgregarComprobante inserts rows into
 * Comprobantes_Quejas. GetComprobantes reads one complaint's rows back into a RegListaComprobantes
 * with a list kind, the last index Ultimo, and per-item kinds and texts. ModificarComprobante
 * changes a row found by text and kind, or deletes when given an empty text. Each test uses its
 * own complaint numbers from the fixture's empty complaints, and checks through the read-back
 * list, raw row counts and the shared result set Rs.
 */
#include "Comprobantes.h"
#include "BaseDePrueba.h"
#include "Conexion.h"
#include "ConsultasDePrueba.h"
#include "Sql.h"

namespace {

// Flattens a list to its item texts so a whole list compares in one assertion.
QStringList textos(const RegListaComprobantes& l)
{
    QStringList r;
    for (const RegComprobante& c : l.Items)
        r << c.Texto;
    return r;
}

// Counts voucher rows for a raw SQL condition; the caller's text is appended after "where" as it
// stands.
int filas(const QString& donde)
{
    return LeerEntero(QStringLiteral("Select COUNT(*) from Comprobantes_Quejas where ") + donde);
}

} // namespace

class VoucherData : public BaseDePrueba
{
protected:
    // Empty complaints with these numbers exist before every test, so vouchers always have a
    // complaint to belong to.
    void Preparar() override { QuejasVacias({1, 2, 3, 4, 5, 6, 7, 10, 11}); }
};

TEST_P(VoucherData, AComplaintWithoutVouchersYieldsKindZeroAndAnEmptyList)
{
    // The voucher goes to complaint 2, so complaint 1 has none: kind 0, Ultimo -1 for an empty
    // list, and Rs left closed.
    AgregarComprobante(2, QStringLiteral("B-1"), QString(), QString(), 1);
    const RegListaComprobantes l = GetComprobantes(1);
    EXPECT_EQ(l.Tipo, 0);
    EXPECT_EQ(l.Ultimo, -1);
    EXPECT_TRUE(l.Items.isEmpty());
    EXPECT_FALSE(Rs.Abierto());
}

TEST_P(VoucherData, TicketsGiveKindOneAndALuggageTicketMakesItKindTwo)
{
    AgregarComprobante(1, QStringLiteral("B-100"), QString(), QString(), 1);
    AgregarComprobante(1, QStringLiteral("B-101"), QString(), QString(), 1);
    RegListaComprobantes l = GetComprobantes(1);
    EXPECT_EQ(l.Tipo, 1);
    EXPECT_EQ(l.Ultimo, 1);
    EXPECT_EQ(textos(l), (QStringList{QStringLiteral("B-100"), QStringLiteral("B-101")}));

    // One item of kind 2 after two of kind 1 raises the list kind to 2; Ultimo is the last index,
    // 2 for three items.
    AgregarComprobante(1, QStringLiteral("E-7"), QString(), QString(), 2);
    l = GetComprobantes(1);
    EXPECT_EQ(l.Tipo, 2);
    ASSERT_EQ(l.Ultimo, 2);
    EXPECT_EQ(l.Items[0].Tipo, 1);
    EXPECT_EQ(l.Items[1].Tipo, 1);
    EXPECT_EQ(l.Items[2].Tipo, 2) << "each item keeps its own kind";
    EXPECT_EQ(l.Items[2].Texto, QStringLiteral("E-7"));
}

TEST_P(VoucherData, AParcelInvoiceShowsLetterPointOfSaleAndNumberOnlyWhenAllArePresent)
{
    // Only the first row has letter, point of sale and number, giving "A 0001-12345"; the second
    // lacks the point of sale and shows just "A".
    AgregarComprobante(3, QStringLiteral("A"), QStringLiteral("0001"), QStringLiteral("12345"), 3);
    AgregarComprobante(3, QStringLiteral("A"), QString(), QStringLiteral("999"), 3);
    AgregarComprobante(3, QStringLiteral("B-5"), QString(), QString(), 1);
    const RegListaComprobantes l = GetComprobantes(3);
    EXPECT_EQ(l.Tipo, 3);
    ASSERT_EQ(l.Ultimo, 2);
    EXPECT_EQ(textos(l), (QStringList{QStringLiteral("A 0001-12345"), QStringLiteral("A"), QStringLiteral("B-5")}));
    for (const RegComprobante& c : l.Items)
        EXPECT_EQ(c.Tipo, 3) << "a list that starts with an invoice is a list of invoices";
    EXPECT_EQ(l.T1, QStringLiteral("B-5")) << "the working fields hold the last row read";
}

TEST_P(VoucherData, KeysAreGlobalAndTheFirstVoucherGetsOne)
{
    // Keys come from one numbering across complaints: complaint 10's voucher gets PID 1, complaint
    // 11's gets 2.
    AgregarComprobante(10, QStringLiteral("X"), QString(), QString(), 1);
    AgregarComprobante(11, QStringLiteral("Y"), QString(), QString(), 1);
    ASSERT_TRUE(EjecutarQuery(QStringLiteral("Select PID, NrQueja from Comprobantes_Quejas order by PID")));
    ASSERT_FALSE(Rs.Eof());
    EXPECT_EQ(Rs.Entero32(0), 1);
    EXPECT_EQ(Rs.Entero32(1), 10);
    Rs.MoveNext();
    EXPECT_EQ(Rs.Entero32(0), 2);
    EXPECT_EQ(Rs.Entero32(1), 11);
    CerrarRs();
}

TEST_P(VoucherData, TextsWithApostrophesAreStoredAsTyped)
{
    AgregarComprobante(4, QStringLiteral("O'Hara 1"), QString(), QString(), 1);
    EXPECT_EQ(GetComprobantes(4).Items.value(0).Texto, QStringLiteral("O'Hara 1"));
    // The old text locates the row, so the apostrophe must survive both as a stored value and as a
    // match condition.
    ModificarComprobante(QStringLiteral("O'Hara 1"), 1, 4, QStringLiteral("D'Artagnan"));
    EXPECT_EQ(GetComprobantes(4).Items.value(0).Texto, QStringLiteral("D'Artagnan"));
    EXPECT_EQ(ErroresQuery, 0);
}

TEST_P(VoucherData, ChangingASharedTextChangesOnlyTheFirstRowButDeletingRemovesAll)
{
    AgregarComprobante(5, QStringLiteral("B-1"), QString(), QString(), 1);
    AgregarComprobante(5, QStringLiteral("B-1"), QString(), QString(), 1);
    AgregarComprobante(5, QStringLiteral("B-1"), QString(), QString(), 2);
    AgregarComprobante(6, QStringLiteral("B-1"), QString(), QString(), 1);

    // Three rows of complaint 5 read B-1; changing kind 1 rewrites only the first, leaving the
    // other two as B-1.
    ModificarComprobante(QStringLiteral("B-1"), 1, 5, QStringLiteral("B-2"));
    EXPECT_EQ(textos(GetComprobantes(5)),
              (QStringList{QStringLiteral("B-2"), QStringLiteral("B-1"), QStringLiteral("B-1")}));

    // After renaming back, an empty new text deletes every kind-1 B-1 row of complaint 5, leaving
    // its kind-2 row and complaint 6's row.
    ModificarComprobante(QStringLiteral("B-2"), 1, 5, QStringLiteral("B-1"));
    ModificarComprobante(QStringLiteral("B-1"), 1, 5, QString());
    const RegListaComprobantes l = GetComprobantes(5);
    ASSERT_EQ(l.Ultimo, 0) << "both tickets went, the luggage ticket with the same text stays";
    EXPECT_EQ(l.Items[0].Tipo, 2);
    EXPECT_EQ(filas(QStringLiteral("NrQueja = 6")), 1) << "another complaint's voucher is untouched";
}

TEST_P(VoucherData, ChangingAVoucherThatNoLongerExistsChangesNothing)
{
    AgregarComprobante(7, QStringLiteral("B-1"), QString(), QString(), 1);
    // Neither an unknown text nor the right text with the wrong kind matches a row, and neither
    // counts as a failure or ends the program.
    ModificarComprobante(QStringLiteral("B-9"), 1, 7, QStringLiteral("B-2"));
    ModificarComprobante(QStringLiteral("B-1"), 2, 7, QStringLiteral("B-2"));
    EXPECT_EQ(textos(GetComprobantes(7)), QStringList{QStringLiteral("B-1")});
    EXPECT_EQ(ErroresQuery, 0);
    EXPECT_EQ(entorno->terminaciones, 0);
    EXPECT_FALSE(Rs.Abierto());
}

INSTANCIAR_EN_MOTORES(VoucherData);
