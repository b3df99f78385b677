// Field checks of the tables: each check refuses a failing value with its
// message (the field's caption and the list or limit) and accepts the
// values at its edges.
#include "data_fixture.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/maintenance_plans.h"
#include "tables/receivables.h"

namespace kvl::test::checks_test {

namespace {

// One row is one round of the loop below. Both values are kept as text, even for numeric fields,
// because setFieldText converts them to the field's own type.
struct CheckCase {
  const char* table;
  const char* field;
  const char* failing;
  const char* passing;  // a value at the edge that is accepted
  const char* title;
  const char* text;
};

// Title and text must match the box exactly. A range takes two rows to cover both ends: KVL01201
// refuses 0 and 10000 and accepts 9999 and 1. The list checks heed case and accents but not
// trailing blanks: "persona moral" and "Credito" fail, "Persona Moral   " passes.
const CheckCase kCases[] = {
    {"KVL00100", "KVL00103", "persona moral", "Persona Moral   ", "Error de Valores",
     "El valor de Tipo de Cliente debe estar contenido en: 'Persona Física','Persona Moral'."},
    {"KVL00200", "KVL00203", "", "E-mail", "Error de Valores",
     "El valor de Tipo de Enlace debe estar contenido en: 'Teléfono','E-mail'."},
    {"KVL01200", "KVL01201", "0", "9999", "Error de rangos",
     "El valor de Clave de ciudad debe estar en el rango de 1 .. 9999."},
    {"KVL01200", "KVL01201", "10000", "1", "Error de rangos",
     "El valor de Clave de ciudad debe estar en el rango de 1 .. 9999."},
    {"KVL01000", "KVL01010", "100.00", "99.99", "Error de rangos",
     "El valor de Porcentaje de Intereses Moratorios debe estar en el rango de 0 .. 99.99."},
    {"KVL01800", "KVL01817", "1000", "999", "Error de rangos",
     "el valor de Identificador del Colaborador de Ventas debe ser menor que 999."},
    {"KVL01700", "KVL01703", "Credito", "Crédito", "Error de Valores",
     "El valor de Tipo de Movimiento debe estar contenido en: 'Cargo','Crédito'."},
    {"SBA0100", "SBA0107", "1000", "999", "Error de rangos",
     "el valor de Ciudad debe ser menor que 999."},
    // Second share.
    {"KVL03600", "KVL03654", "7", "6", "Error de rangos", "el valor de Tipo de Pago debe ser menor que 6."},
    {"KVL03600", "KVL03651", "Union libre", "Unión libre", "Error de Valores",
     "El valor de Estado Civil debe estar contenido en: "
     "'Soltero','Casado','Viudo','Divorciado','Unión libre'."},
    {"KVL09930", "KVL09933", "", "NO", "Error de Valores",
     "El valor de ¿ Revisado ? debe estar contenido en: 'SI','NO'."},
};

}  // namespace

using ChecksTest = DataTest;

TEST_F(ChecksTest, EachCheckRefusesItsFailingValueWithItsMessage) {
  for (const CheckCase& c : kCases) {
    // A failed ASSERT ends the whole test, so the trace tells which row it stopped at.
    SCOPED_TRACE(std::string(c.table) + ":" + c.field + " = '" + c.failing + "'");
    const storage::TableDesc& table = *storage::registry().find(c.table);
    FileManager* access = AccessOf(table);
    int field = access->FieldNumber(c.field);
    // Field numbers count from 1 while table.fields counts from 0; without this stop, a 0 would
    // index before the first field.
    ASSERT_GT(field, 0);
    const storage::FieldDesc& desc = table.fields[field - 1];
    access->ClearBuffer();

    ASSERT_TRUE(storage::setFieldText(desc, access->Buffer(), c.failing));
    sink.Clear();
    // The Try form reports the refusal only by its level; ValidateField runs on the same value and
    // must add exactly one box.
    EXPECT_EQ(access->TryValidateField(field), Level::Notify);
    EXPECT_EQ(sink.Count(), 0u) << "silent without messages";
    EXPECT_NE(access->ValidateField(field), Level::Benign);
    ASSERT_EQ(sink.Count(), 1u);
    EXPECT_EQ(LastTitle(), c.title);
    EXPECT_EQ(LastText(), c.text);

    ASSERT_TRUE(storage::setFieldText(desc, access->Buffer(), c.passing));
    // Drops the box left by the failing value, which would otherwise still be counted below.
    sink.Clear();
    EXPECT_EQ(access->ValidateField(field), Level::Benign) << c.passing;
    EXPECT_EQ(sink.Count(), 0u);
  }
}

// The two buffers hold different values on purpose: if the alias's check read the base's own
// "Persona Física", it would pass and the refusal would not come.
TEST_F(ChecksTest, AnAliasRecordIsCheckedByItsBaseAndTheBaseBufferIsKept) {
  CTE.KVL00103 = "Persona Física";
  ACTE.KVL00103 = "Persona Rara";
  sink.Clear();
  EXPECT_NE(Access::KVL90100->ValidateRecord(), Level::Benign);
  // The rest of the record may be refused too, so only the first box is compared.
  ASSERT_GE(sink.Count(), 1u);
  EXPECT_EQ(sink.Shown().front().text,
            "El valor de Tipo de Cliente debe estar contenido en: 'Persona Física','Persona Moral'.");
  // Validating through the base must leave the base's buffer as the caller filled it.
  EXPECT_EQ(std::string(CTE.KVL00103), "Persona Física");
}

TEST_F(ChecksTest, NewRecordsStartWithTheirPrimedValues) {
  ASSERT_EQ(Access::KVL00900->PrimeRecord(), Level::Benign);
  // Index 2 is the third field; its text form shows three decimals, so a primed 1 reads "1.000".
  EXPECT_EQ(storage::fieldText(desc::KVL00900.fields[2], &UDEM), "1.000");
  ASSERT_EQ(Access::KVL01700->PrimeRecord(), Level::Benign);
  EXPECT_EQ(std::string(TMCAR.KVL01703), "Cargo");
  ASSERT_EQ(Access::KVL09000->PrimeRecord(), Level::Benign);
  // An alias primes through its base.
  ASSERT_EQ(Access::KVL01710->PrimeRecord(), Level::Benign);
  // ATMCAR is a buffer apart from TMCAR, so the "Cargo" primed into the base above cannot satisfy
  // this.
  EXPECT_EQ(std::string(ATMCAR.KVL01703), "Cargo");
}

}  // namespace kvl::test
