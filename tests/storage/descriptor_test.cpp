// What the generator makes of the test declarations: field accessors of plain,
// DIM and group fields, relations resolved across tables, checks, primes,
// aliases and the registry; and the field value helpers the managers use.
#include "fixture.h"

namespace kvl::storage_schema::descriptor_test {
namespace {

// Finds a field by its label, with or without the table's prefix. An unknown label is recorded as
// a failure and answered with the first field, so the reference stays valid and the test can go
// on; the table must therefore have at least one field.
const st::FieldDesc& field(const st::TableDesc& t, const char* label) {
  int i = t.findField(label);
  EXPECT_GE(i, 0) << label;
  return t.fields[i < 0 ? 0 : i];
}

class Descriptors : public StorageTest {};

TEST_F(Descriptors, DimAndGroupElementsAreFieldsOfTheirOwn) {
  const st::TableDesc& t = desc::TST00200;
  // The count takes in each element of TST00204 and SEG, since each has a descriptor of its own.
  ASSERT_EQ(t.fields.size(), 10u);
  MOV = TST00200{};
  // Subscripts begin at 1, in labels and in the record alike. With two decimals, "12.34" is held
  // as the scaled integer 1234.
  ASSERT_TRUE(st::setFieldText(field(t, "TST00204[2]"), &MOV, "12.34"));
  ASSERT_TRUE(field(t, "MOV:SEG[2].TST00206").setInt(&MOV, 7));
  field(t, "SEG[1].TST00205").setText(&MOV, "abcdefgh");
  // The neighbours must stay zero: a wrong offset in an accessor would show up here as a value in
  // the wrong element.
  EXPECT_EQ(MOV.TST00204[1].Scaled(), 0);
  EXPECT_EQ(MOV.TST00204[2].Scaled(), 1234);
  EXPECT_EQ(MOV.TST00204[3].Scaled(), 0);
  EXPECT_EQ(MOV.SEG[2].TST00206, 7u);
  EXPECT_EQ(MOV.SEG[1].TST00206, 0u);
  EXPECT_EQ(MOV.SEG[1].TST00205, "abcde");  // cut to STRING(5)
  // Brackets and the dot cannot stay as they are in the column name; underscores take their place.
  EXPECT_STREQ(field(t, "SEG[2].TST00206").column, "SEG_2_TST00206");
  // Every element is stored and read back in its place.
  st::Table mov(desc::TST00200, &MOV);
  ASSERT_TRUE(mov.open());
  // MOV still holds the elements set above, so the added record carries those together with the
  // ones set here.
  MOV.TST00201 = 1;
  MOV.TST00204[3] = Decimal<11, 2>(Number::Parse("-9.99"));
  MOV.SEG[2].TST00205 = "zz";
  ASSERT_TRUE(mov.add()) << mov.error().text;
  TST00200 copy = MOV;
  // Clearing the buffer makes the comparison mean something: the values can only come back through
  // the read by position.
  MOV = TST00200{};
  ASSERT_TRUE(mov.getPosition(mov.position()));
  EXPECT_TRUE(MOV.TST00204 == copy.TST00204);
  EXPECT_TRUE(MOV.SEG == copy.SEG);
}

TEST_F(Descriptors, RelationsChecksPrimesAndAliasesAreResolved) {
  const st::TableDesc& emp = desc::TST00100;
  ASSERT_EQ(emp.relations.size(), 1u);
  const st::RelationDesc& r = emp.relations[0];
  // Addresses are compared, not contents: a relation must point at the one descriptor and key the
  // other table itself uses.
  EXPECT_EQ(r.dependant, &desc::TST00200);
  EXPECT_EQ(r.dependantKey, &TST00200::FKEMPRESA);
  EXPECT_EQ(r.onChange, st::Rule::Cascade);
  EXPECT_EQ(r.onDelete, st::Rule::Restrict);
  ASSERT_EQ(r.links.size(), 1u);
  // Links hold indexes into each table's own field list, so parent and dependant are looked up
  // separately.
  EXPECT_EQ(r.links[0].parentField, emp.findField("TST00101"));
  EXPECT_EQ(r.links[0].dependantField, desc::TST00200.findField("TST00201"));

  ASSERT_EQ(emp.checks.size(), 2u);
  EXPECT_EQ(emp.checks[0].kind, st::CheckKind::InList);
  EXPECT_STREQ(emp.checks[0].caption, "Tipo de Empresa");
  // The text keeps the quotes around each item of the list, while a range such as "1 .. 109211"
  // also has its two limits apart in values.
  EXPECT_STREQ(emp.checks[0].text, "'Persona Física','Persona Moral'");
  EXPECT_STREQ(emp.checks[1].text, "9999999");
  EXPECT_STREQ(desc::TST00200.checks[0].text, "1 .. 109211");
  ASSERT_EQ(desc::TST00200.checks[0].values.size(), 2u);
  EXPECT_STREQ(desc::TST00200.checks[0].values[1], "109211");
  ASSERT_EQ(emp.primes.size(), 1u);
  EXPECT_STREQ(emp.primes[0].value, "Persona Moral");
  EXPECT_EQ(emp.primes[0].kind, st::PrimeKind::Value);
  ASSERT_EQ(desc::TST00200.primes.size(), 1u);
  EXPECT_EQ(desc::TST00200.primes[0].kind, st::PrimeKind::Today);
  // bound holds indexes into fields, not descriptors.
  ASSERT_EQ(emp.bound.size(), 1u);
  EXPECT_EQ(emp.fields[emp.bound[0]].type, st::FieldType::Memo);
  // An index, so 0 is the key's first part and -1 stands for none.
  EXPECT_EQ(TST00100::PKID.autoPart, 0);
  EXPECT_EQ(TST00100::AKNOMBRE.autoPart, -1);
  EXPECT_TRUE(TST00100::AKCLAVE.excludeBlank);
  EXPECT_TRUE(TST00100::AKTIPO.caseSensitive);

  const st::TableDesc& alias = desc::TST90100;
  EXPECT_EQ(alias.base, &emp);
  EXPECT_STREQ(alias.prefix, "AEMP");
  EXPECT_STREQ(alias.slotName, emp.slotName);
  EXPECT_EQ(alias.version, emp.version);
  // The alias shares the very field array and keys of its base; only label and prefix are its own.
  // That is why a descriptor taken from EMP can also read AEMP.
  EXPECT_EQ(alias.fields.data(), emp.fields.data());
  EXPECT_EQ(alias.findKey("AEMP:PKID"), &TST00100::PKID);
  EXPECT_EQ(alias.findKey("EMP:PKID"), nullptr);  // the base's prefix is not the alias's

  // The registry finds a label whatever its letter case.
  EXPECT_EQ(st::registry().find("tst90100"), &alias);
  auto all = schemaTables();
  // Must stop the test here, since front() of an empty vector is undefined.
  ASSERT_FALSE(all.empty());
  EXPECT_STREQ(all.front()->label, "TST00100");
  EXPECT_EQ(desc::TST00300.create, false);
  EXPECT_EQ(desc::TST00500.driver, st::Driver::Csv);
}

TEST_F(Descriptors, ATableWithoutFieldsStillHoldsRecords) {
  st::Table t(desc::TST00800, &VAC);
  ASSERT_TRUE(t.open()) << t.error().text;
  ASSERT_TRUE(t.add()) << t.error().text;
  // With no fields, nothing tells the two records apart by value, and the second must still be
  // kept as one more.
  ASSERT_TRUE(t.add());
  EXPECT_EQ(t.records(), 2);
  t.set();
  EXPECT_TRUE(t.next());
  EXPECT_TRUE(t.put());
}

TEST_F(Descriptors, FieldValuesAsTextAndBetweenRecords) {
  const st::TableDesc& emp = desc::TST00100;
  // Nine digits with two decimals leave seven before the point: 1234567.89 fits and 12345678.9,
  // with eight, is refused.
  const st::FieldDesc& saldo = field(emp, "TST00104");  // DECIMAL(9,2)
  const st::FieldDesc& id = field(emp, "TST00101");     // ULONG
  // Halves round away from zero: 2.005 gives 2.01, -2.005 gives -2.01, and 2.5 in the whole-number
  // field gives 3. Blanks around a number are allowed, an empty text is not. A refused case has no
  // out, which the loop then leaves unread.
  struct Case {
    const st::FieldDesc* f;
    const char* in;
    bool ok;
    const char* out;
  } cases[] = {
      {&saldo, "2.005", true, "2.01"},   {&saldo, "-2.005", true, "-2.01"}, {&saldo, " 7 ", true, "7.00"},
      {&saldo, "1234567.89", true, "1234567.89"}, {&saldo, "12345678.9", false, nullptr}, {&saldo, "1.2.3", false, nullptr},
      {&saldo, "", false, nullptr},      {&id, "4294967295", true, "4294967295"},   {&id, "-1", false, nullptr},
      {&id, "2.5", true, "3"},           {&id, "x", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    // Starts each case from a cleared record, so a value set by the one before cannot pass for
    // this one's.
    EMP = TST00100{};
    EXPECT_EQ(st::setFieldText(*c.f, &EMP, c.in), c.ok);
    if (c.ok) {
      EXPECT_EQ(st::fieldText(*c.f, &EMP), c.out);
    }
  }
  // Copies between fields of different tables and scales.
  EMP = TST00100{};
  MOV = TST00200{};
  ASSERT_TRUE(st::setFieldText(saldo, &EMP, "-12.35"));
  const st::FieldDesc& importe = field(desc::TST00200, "TST00204[1]");  // DECIMAL(11,2)
  ASSERT_TRUE(st::copyField(importe, &MOV, saldo, &EMP));
  EXPECT_EQ(MOV.TST00204[1].Scaled(), -1235);
  EXPECT_FALSE(st::copyField(field(desc::TST00200, "TST00203"), &MOV, saldo, &EMP));  // text from a number
  EMP.TST00102 = "Compañía  ";
  AEMP.TST00102 = "COMPAÑÍA";
  // Given a key, the comparison follows that key's rules: here letter case and trailing blanks do
  // not count. Without one, the same two values differ.
  EXPECT_EQ(st::compareField(field(emp, "TST00102"), &EMP, &AEMP, &TST00100::AKNOMBRE), 0);
  EXPECT_NE(st::compareField(field(emp, "TST00102"), &EMP, &AEMP), 0);
  // EMP was cleared above and this field not set since, so it must count as blank.
  EXPECT_TRUE(st::fieldBlank(field(emp, "TST00106"), &EMP));
}

}  // namespace
}  // namespace kvl::storage_schema
