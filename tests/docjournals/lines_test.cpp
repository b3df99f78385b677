// The line rules over values: levels by kind and parameter account, the
// account text, references, amounts by movement and amount kind, netting
// into a line of the same account and reference with the entry totals, the
// grouping of records and the accounting numbers of the six consecutive
// kinds.
#include <gtest/gtest.h>

#include "common/accounting/account_structure.h"
#include "common/journals/journal_writer.h"
#include "runtime/core/datetime.h"
#include "utilities/journals/document_journals.h"

namespace kvl::test::lines_test {
namespace {

namespace dj = docjournals;
namespace j = journals;

// Amounts are written as text and parsed, so expected values stay exact decimals and never pass
// through floating point.
Number N(const char* s) { return Number::Parse(s); }

// A document with a concept of each kind: 20 (retained) and 30.
dj::Record Document() {
  // The tests below read their expected values off this record, so a changed figure here has to be
  // carried into their tables.
  dj::Record r;
  r.client = 12;
  r.type = "FA";
  r.folio = 1234;
  r.date = Date(3, 5, 2019);
  r.total = N("1500.00");
  r.freight = N("1000.00");
  r.discount = N("100.00");
  r.subtotal = N("900.00");
  r.vat = N("240.00");
  r.retention = N("40.00");
  r.agent = 4;
  // In order: driver, unit, route, partner and cost centre. The cost centre is text, and its
  // leading zero matters to the reference test.
  r.parties = {3, 7, 40, 70, "0815"};
  // Amount, VAT, retention and total: 200.00 + 32.00 - 8.00 = 224.00.
  r.concepts[20] = {N("200.00"), N("32.00"), N("8.00"), N("224.00")};
  r.concepts[1500] = {N("100.00"), N("16.00"), N("0"), N("116.00")};
  // The sums of the two concepts above: 200 + 100 = 300, 32 + 16 = 48, 8 + 0 = 8 and 224 + 116 =
  // 340. The "Documento" amounts are expected net of these, so they must stay in step with the
  // concepts.
  r.charges = {N("300.00"), N("48.00"), N("8.00"), N("340.00")};
  // Type 2 is what the look-up below answers for "Zona". No value is given for type 3, "Giro",
  // which is why that kind is expected to yield 0.
  r.classifiers[2] = 55;
  return r;
}

// In-memory look-ups in place of stored tables. An empty optional means the name or the party is
// not known, which the rules treat differently from a known one with the value 0.
dj::LookUps LookUps() {
  dj::LookUps l;
  l.classifierType = [](std::string_view d) -> std::optional<ULONG> {
    if (d == "Zona") return 2;
    if (d == "Giro") return 3;
    return std::nullopt;
  };
  l.salesConcept = [](std::string_view d) -> std::optional<ULONG> {
    if (d == "Maniobras") return 20;
    if (d == "Seguro") return 1500;
    // Known by name but absent from the document's concepts, so its amount is expected to be 0,
    // while an unknown name gives no amount at all.
    if (d == "Casetas") return 21;
    return std::nullopt;
  };
  // Only client 12 and zone 55 have a parameter account. Other parties answer empty, and the level
  // then falls back to the party's own number.
  l.parameter = [](std::string_view kind, ULONG value) -> std::optional<j::Levels> {
    if (kind == "Cliente" && value == 12) return j::Levels{9, 88, 77, 66, 55};
    if (kind == "Zona" && value == 55) return j::Levels{9, 501, 0, 0, 0};
    return std::nullopt;
  };
  return l;
}

// The default switches are all 0, so a line takes the parties' own numbers unless a case asks for
// the parameter account level by level.
dj::DefinitionLine Line(std::array<std::string, 5> kinds, std::array<BYTE, 5> lookUp = {}) {
  dj::DefinitionLine l;
  l.sources = std::move(kinds);
  // A different value for each level, so a result shows which position it was taken from.
  l.fixed = {1105, 2, 3, 4, 5};
  l.lookUp = lookUp;
  return l;
}

TEST(DocumentLineRules, LevelsByKindParameterAndParty) {
  const dj::Record r = Document();
  // Each value differs from the document's own parties, so a level taken from the wrong source
  // cannot pass unnoticed.
  const dj::Parties shipment{9, 8, 41, 80, "77"};
  struct Case {
    std::array<std::string, 5> kinds;
    std::array<BYTE, 5> lookUp;
    bool fromShipment;
    j::Levels levels;
  } cases[] = {
      // Fixed whatever the switch says.
      {{"Cuenta", "Cuenta", "Cuenta", "Cuenta", "Cuenta"}, {1, 1, 1, 1, 1}, false, {1105, 2, 3, 4, 5}},
      // The party's own number, straight or without a parameter account.
      {{"Cuenta", "Cliente", "Unidad", "Operador", "Ruta"}, {}, false, {1105, 12, 7, 3, 40}},
      {{"Socio", "Colaborador de Ventas", "Centro de Costo", "Zona", "Giro"}, {}, false, {70, 4, 815, 55, 0}},
      // The parameter account's value of the same level; the party itself
      // without one.
      {{"Cuenta", "Cliente", "Cliente", "Unidad", "Zona"}, {0, 1, 1, 1, 1}, false, {1105, 88, 77, 7, 0}},
      {{"Zona", "Zona", "Cuenta", "Cuenta", "Cuenta"}, {1, 1, 0, 0, 0}, false, {9, 501, 3, 4, 5}},
      // A freight line: the shipment's parties, the document's client,
      // collaborator and classifiers.
      {{"Unidad", "Operador", "Ruta", "Socio", "Centro de Costo"}, {}, true, {8, 9, 41, 80, 77}},
      {{"Cliente", "Colaborador de Ventas", "Zona", "Cuenta", "Cuenta"}, {}, true, {12, 4, 55, 4, 5}},
      // A kind of no known name takes 0.
      {{"Cuenta", "Nada", "Cuenta", "Cuenta", "Cuenta"}, {0, 1, 0, 0, 0}, false, {1105, 0, 3, 4, 5}},
  };
  // The record is passed in both cases and only the parties change, which is how client,
  // collaborator and classifiers stay the document's on a freight line. In the row expecting
  // {1105, 88, 77, 7, 0}, client 12 gives the second and third values of its parameter account,
  // unit 7 has none and stays 7, and zone 55 takes the fifth value of its account, which is 0 and
  // does not fall back to 55.
  for (const Case& c : cases)
    EXPECT_EQ(dj::Account(Line(c.kinds, c.lookUp), r, c.fromShipment ? shipment : r.parties, LookUps()), c.levels)
        << c.kinds[0] << "," << c.kinds[1] << "," << c.kinds[4];
}

TEST(DocumentLineRules, CostCentreTakenAsANumber) {
  // Leading blanks and zeros are accepted, but a letter anywhere makes the whole text 0: "12A"
  // does not become 12.
  const std::pair<const char*, ULONG> cases[] = {
      {"0815", 815}, {"  12", 12}, {"", 0}, {"A12", 0}, {"12A", 0}, {"999999", 999999}};
  for (const auto& [centre, n] : cases) EXPECT_EQ(dj::CostCentreNumber(centre), n) << centre;
}

TEST(DocumentLineRules, AccountTextByTheLevelsInUse) {
  AccountStructure s;
  // Each level is right-aligned in its width and a level of 0 prints as blanks. With five levels
  // in use that is "1105", " 12", three blanks, " 7" and " 1". With three in use the blank third
  // level is trailing and gets dropped, so "3" and "2" give the same text.
  s.widths = {4, 3, 3, 2, 2};
  const j::Levels levels{1105, 12, 0, 7, 1};
  const std::pair<const char*, const char*> cases[] = {
      {"3", "1105 12"}, {"1", "1105"}, {"2", "1105 12"}, {"5", "1105 12    7 1"}, {"0", ""}, {"6", ""}, {"", ""}};
  for (const auto& [levelsInUse, text] : cases) EXPECT_EQ(j::AccountText(levels, s, levelsInUse), text) << levelsInUse;
  // Cut to 20.
  s.widths = {9, 9, 9, 0, 0};
  // Three levels of 9 make 27 characters. The first 20 hold two levels and two blanks of the
  // third, and those blanks are clipped as well.
  EXPECT_EQ(j::AccountText({1, 2, 3, 0, 0}, s, "3"), "        1        2");
}

TEST(DocumentLineRules, ReferencesByKind) {
  // Not const, because the client is replaced at the end of the test.
  dj::Record r = Document();
  const dj::Parties shipment{9, 8, 41, 80, "77"};
  struct Case {
    const char* kind;
    bool fromShipment;
    const char* reference;
  } cases[] = {
      {"Ninguna", false, ""},         {"Documento", false, "FA  123"}, {"Cliente", false, "    12"},
      {"Operador", false, "     3"},  {"Unidad", false, "     7"},    {"Socio", false, "    70"},
      {"Ruta", false, "    40"},      {"Centro de Costo", false, "0815"}, {"Colaborador de Ventas", false, "     4"},
      {"Zona", false, "55"},          {"Giro", false, "0"},          {"Otra cosa", false, ""},
      {"Unidad", true, "     8"},     {"Centro de Costo", true, "77"}, {"Cliente", true, "    12"},
  };
  for (const Case& c : cases) {
    dj::DefinitionLine l;
    l.reference = c.kind;
    // Party numbers come right-aligned in six characters, classifier values come unpadded and the
    // cost centre keeps its text, "0815", where an account level would take 815. The text expected
    // for "Documento" is seven characters long, so the last digit of folio 1234 does not appear in
    // it.
    EXPECT_EQ(dj::Reference(l, r, c.fromShipment ? shipment : r.parties, LookUps()), c.reference) << c.kind;
  }
  // A client of alphanumeric key only.
  r.client = 0;
  // With the client number at 0 the key takes its place, without the padding a number gets.
  r.clientKey = "ABC";
  dj::DefinitionLine l;
  l.reference = "Cliente";
  EXPECT_EQ(dj::Reference(l, r, r.parties, LookUps()), "ABC");
}

TEST(DocumentLineRules, AmountsByMovementAndAmountKind) {
  // "General" reads the document's own amounts, and "Documento" takes the other charges out of
  // total, VAT and retention: 1500 - 340 = 1160, 240 - 48 = 192 and 40 - 8 = 32. Freight,
  // discounts and subtotal are the same under both.
  const dj::Record r = Document();
  struct Case {
    const char* movement;
    const char* amount;
    const char* expected;  // nullptr: no amount
  } cases[] = {
      {"General", "Total", "1500.00"},       {"General", "Flete", "1000.00"},
      {"General", "Descuentos", "100.00"},   {"General", "Subtotal", "900.00"},
      {"General", "Otros Cargos", "300.00"}, {"General", "I.V.A.", "240.00"},
      {"General", "Retención", "40.00"},     {"Documento", "Total", "1160.00"},
      {"Documento", "Flete", "1000.00"},     {"Documento", "Descuentos", "100.00"},
      {"Documento", "Subtotal", "900.00"},   {"Documento", "I.V.A.", "192.00"},
      {"Documento", "Retención", "32.00"},   {"Otros Cargos", "Total", "340.00"},
      {"Otros Cargos", "Subtotal", "300.00"}, {"Otros Cargos", "I.V.A.", "48.00"},
      {"Otros Cargos", "Retención", "8.00"}, {"Maniobras", "Total", "224.00"},
      {"Maniobras", "Subtotal", "200.00"},   {"Maniobras", "I.V.A.", "32.00"},
      {"Maniobras", "Retención", "8.00"},    {"Seguro", "Total", "116.00"},
      // A concept the document does not charge: 0; a concept or pair of no
      // known name: none.
      {"Casetas", "Total", "0"},             {"Nadie", "Total", nullptr},
      {"Otros Cargos", "Flete", nullptr},    {"Documento", "Otros Cargos", nullptr},
      {"General", "Otro", nullptr},
  };
  for (const Case& c : cases) {
    dj::DefinitionLine l;
    l.movement = c.movement;
    l.amount = c.amount;
    const std::optional<Number> a = dj::Amount(l, r, LookUps());
    if (c.expected == nullptr) {
      EXPECT_FALSE(a) << c.movement << "/" << c.amount;
    } else {
      // Stops the test here when there is no amount, since the next line dereferences it.
      ASSERT_TRUE(a) << c.movement << "/" << c.amount;
      EXPECT_EQ(*a, N(c.expected)) << c.movement << "/" << c.amount;
    }
  }
  // Without concepts "Documento" and "General" totals agree.
  dj::Record plain = Document();
  plain.concepts.clear();
  // Emptied together with the concepts because it holds their sums; with nothing to take out, both
  // movements give 1500.00.
  plain.charges = {};
  dj::DefinitionLine document, general;
  document.movement = "Documento";
  general.movement = "General";
  document.amount = general.amount = "Total";
  EXPECT_EQ(*dj::Amount(document, plain, LookUps()), *dj::Amount(general, plain, LookUps()));
}

TEST(DocumentLineRules, NettingKeepsALineOnOneSideAndTheTotalsInStep) {
  struct Step {
    const char* nature;
    const char* amount;
  };
  // The steps are booked in order into one line, and the expected debit and credit are what
  // remains. Abono 100, Cargo 30 and Cargo 100 go from credit 100 to credit 70 and then cross over
  // to debit 30. A nature that is neither word counts as a credit: 100 + 5 = 105.
  struct Case {
    std::vector<Step> steps;
    const char* debit;
    const char* credit;
  } cases[] = {
      {{{"Cargo", "100"}, {"Abono", "100"}}, "0", "0"},
      {{{"Cargo", "100"}, {"Abono", "150"}}, "0", "50"},
      {{{"Cargo", "100"}, {"Abono", "40"}}, "60", "0"},
      {{{"Abono", "100"}, {"Cargo", "30"}, {"Cargo", "100"}}, "30", "0"},
      {{{"Cargo", "100"}, {"Cargo", "25"}}, "125", "0"},
      {{{"Abono", "100"}, {"Otra", "5"}}, "0", "105"},
  };
  const dj::Record r = Document();
  for (const Case& c : cases) {
    j::JournalLines lines;
    for (const Step& s : c.steps) {
      dj::DefinitionLine l;
      l.nature = s.nature;
      // Each step carries the same account and a blank reference, which is what makes Book net it
      // into the line already there.
      lines.Book(dj::CALCULAEC(l, {1105}, "1105", "", r, N(s.amount)));
    }
    // A line that nets to zero stays in the list with 0 on both sides; it is not removed.
    ASSERT_EQ(lines.Lines().size(), 1u);
    EXPECT_EQ(lines.Lines()[0].debit, N(c.debit)) << c.steps.size() << c.steps[1].amount;
    EXPECT_EQ(lines.Lines()[0].credit, N(c.credit)) << c.steps[1].amount;
    // The totals follow the net and not the gross: Cargo 100 with Abono 40 leaves debits of 60 and
    // credits of 0, not 100 and 40.
    EXPECT_EQ(lines.Debits(), N(c.debit));
    EXPECT_EQ(lines.Credits(), N(c.credit));
  }
  // Another reference is another line; an amount of 0 makes none.
  j::JournalLines lines;
  dj::DefinitionLine cargo;
  cargo.nature = "Cargo";
  // Has the description built from the record's date, checked below as 05/03/2019, day first, from
  // Date(3, 5, 2019), month first.
  cargo.autoDescription = 1;
  lines.Book(dj::CALCULAEC(cargo, {1105}, "1105", "A", r, N("10")));
  lines.Book(dj::CALCULAEC(cargo, {1105}, "1105", "B", r, N("10")));
  lines.Book(dj::CALCULAEC(cargo, {1106}, "1106", "A", r, N("0")));
  ASSERT_EQ(lines.Lines().size(), 2u);
  EXPECT_EQ(lines.Lines()[0].description, "Movimientos del 05/03/2019");
}

TEST(DocumentLineRules, StatusOfTheLine) {
  // Record status 0 is a registration and 1 a cancellation. A line of blank status applies to
  // both.
  const std::tuple<const char*, BYTE, bool> cases[] = {{"Registro", 0, true},     {"Registro", 1, false},
                                                       {"Cancelación", 0, false}, {"Cancelación", 1, true},
                                                       {"", 0, true},             {"", 1, true}};
  for (const auto& [status, recordStatus, applies] : cases) {
    dj::DefinitionLine l;
    l.status = status;
    dj::Record r;
    r.status = recordStatus;
    EXPECT_EQ(dj::Applies(l, r), applies) << status << int(recordStatus);
  }
}

TEST(DocumentLineRules, GroupingPerDocumentDayOrPeriod) {
  // Registrations of days 2, 2, 3 and cancellations of days 2 and 3, as
  // collected: registrations first, group 1, cancellations group g.
  const auto collected = [](LONG g) {
    dj::Records rs;
    for (const auto& [day, status, folio] : std::vector<std::tuple<int, BYTE, ULONG>>{
             {2, 0, 1}, {2, 0, 2}, {3, 0, 3}, {2, 1, 4}, {3, 1, 5}}) {
      dj::Record r;
      r.date = Date(3, day, 2019);
      r.status = status;
      r.folio = folio;
      r.group = status == 0 ? 1 : g;
      rs.Add(r);
    }
    return rs;
  };
  // The expected folio order is the same in each case: by date, and within a day registrations
  // before cancellations, so 4 moves ahead of 3. Only the group numbers depend on the definition.
  struct Case {
    BYTE perMovement, perDay;
    const char* cancelType;
    std::vector<ULONG> folios;
    std::vector<LONG> groups;
  } cases[] = {
      {1, 0, "", {1, 2, 4, 3, 5}, {1, 2, 3, 4, 5}},
      {0, 1, "DI", {1, 2, 4, 3, 5}, {1, 1, 1, 2, 2}},
      {0, 1, "CA", {1, 2, 4, 3, 5}, {1, 1, 2, 3, 4}},
      // The whole period keeps the collection's groups, in date order:
      // stretches of one status become journals of their own.
      {0, 0, "CA", {1, 2, 4, 3, 5}, {1, 1, 2, 1, 2}},
      {0, 0, "", {1, 2, 4, 3, 5}, {1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    dj::Definition d;
    d.perMovement = c.perMovement;
    d.perDay = c.perDay;
    // A cancellation type that is blank or equal to this one does not split the groups; "CA" does.
    d.journalType = "DI";
    d.cancelType = c.cancelType;
    dj::Records rs = collected(d.DistinctCancellations() ? 2 : 1);
    // Sorts and renumbers in place, so folios and groups are read back only afterwards.
    dj::Group(rs, d);
    std::vector<ULONG> folios;
    std::vector<LONG> groups;
    for (const dj::Record& r : rs) {
      folios.push_back(r.folio);
      groups.push_back(r.group);
    }
    EXPECT_EQ(folios, c.folios) << int(c.perMovement) << int(c.perDay) << c.cancelType;
    EXPECT_EQ(groups, c.groups) << int(c.perMovement) << int(c.perDay) << c.cancelType;
  }
}

// Every value of a record as one text, maps and shipments in order.
std::string Values(const dj::Record& r) {
  // The brackets around the cost centre make a blank one, or one with blanks in it, visible in the
  // comparison.
  const auto parties = [](const dj::Parties& p) {
    return std::to_string(p.driver) + "," + std::to_string(p.unit) + "," + std::to_string(p.route) + "," +
           std::to_string(p.partner) + ",[" + p.costCentre + "]";
  };
  const auto charge = [](const dj::Charge& c) {
    return c.amount.ToString() + "/" + c.vat.ToString() + "/" + c.retention.ToString() + "/" + c.total.ToString();
  };
  // The round-trip test compares records through this text alone, so a field missing here could be
  // lost without a failure. A new field of the record belongs here too.
  std::string s = std::to_string(r.client) + " [" + r.clientKey + "] [" + r.type + "] " + std::to_string(r.folio) +
                  " d" + std::to_string(r.date) + " s" + std::to_string(r.status) + " g" + std::to_string(r.group);
  for (const Number* n : {&r.total, &r.freight, &r.discount, &r.subtotal, &r.vat, &r.retention})
    s += " " + n->ToString();
  s += " a" + std::to_string(r.agent) + " " + parties(r.parties) + " c" + charge(r.charges);
  for (const auto& [id, c] : r.concepts) s += " k" + std::to_string(id) + ":" + charge(c);
  for (const auto& [type, value] : r.classifiers) s += " t" + std::to_string(type) + "=" + std::to_string(value);
  for (const dj::Shipment& sh : r.shipments) s += " e" + sh.freight.ToString() + "@" + parties(sh.parties);
  return s;
}

TEST(DocumentRecords, ARunsRecordsGiveBackEveryValueAdded) {
  // Held as bytes, each record comes back whole, in the order added: one
  // with every value, a blank one, one of negative and wide amounts and
  // ids past a byte; read into one record in turn, none keeps another's
  // concepts, classifiers or shipments.
  dj::Record full = Document();
  full.clientKey = "CLI-01";
  full.status = 1;
  full.group = 3;
  full.shipments = {{N("600.00"), {3, 7, 40, 70, "0815"}}, {N("0"), {0, 8, 0, 80, ""}}};
  dj::Record blank;
  dj::Record wide = Document();
  // Above the signed 32-bit range, so a number held or read back as signed would show.
  wide.client = 4000000000u;
  wide.folio = 70000;
  wide.date = Date(12, 31, 2099);
  // 29 digits, more than a double or a 64-bit integer can hold exactly.
  wide.total = N("-123456789012345678901234567.89");
  wide.discount = N("-0.01");
  wide.concepts = {{99999, {N("-5.5"), N("0"), N("0.000001"), N("-5.499999")}}};
  // A classifier stored with the value 0 has to come back as an entry and not be dropped as if it
  // were missing.
  wide.classifiers = {{300, 4000000000u}, {1, 0}};
  wide.shipments = {{N("-1.00"), {1000, 2000, 3000, 4000, "ABCDEFGHIJKL"}}};
  const std::vector<dj::Record> added = {full, blank, wide, blank};
  dj::Records records;
  for (const dj::Record& r : added) records.Add(r);
  ASSERT_EQ(records.size(), added.size());
  std::size_t i = 0;
  for (const dj::Record& back : records) EXPECT_EQ(Values(back), Values(added[i++])) << i;
  // Proves that the iteration visited all the records, since the index advances once for each.
  EXPECT_EQ(i, added.size());
  dj::Record into;
  // The blank records 1 and 3 are read right after filled ones, so anything left over in the
  // reused record would show. The last two steps go back to the start and then skip ahead, which
  // reading in sequence would not cover.
  for (std::size_t k : {0, 1, 2, 3, 0, 3}) {
    records.Get(k, into);
    EXPECT_EQ(Values(into), Values(added[k])) << k;
  }
}

// The parts are joined as decimal digits: month and day as 3 * 100 + 5 = 305, year and month as
// 2019 * 100 + 3 = 201903, month and year as 3 * 10000 + 2019 = 32019. A date of 0, "Contable" and
// an unknown kind give 0.
TEST(DocumentLineRules, AccountingNumbersOfTheSixKinds) {
  const struct {
    const char* kind;
    LONG date;
    ULONG number;
  } cases[] = {
      {"Contable", Date(3, 5, 2019), 0}, {"Mes+Día", Date(3, 5, 2019), 305},   {"Mes+Día", Date(12, 25, 2019), 1225},
      {"Día+Mes", Date(3, 5, 2019), 503}, {"Día+Mes", Date(3, 15, 2019), 1503}, {"Año+Mes", Date(3, 5, 2019), 201903},
      {"Mes+Año", Date(3, 5, 2019), 32019}, {"Mes+Año", Date(11, 5, 2019), 112019},
      {"Mes+Día", 0, 0},                  {"Otra", Date(3, 5, 2019), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(j::AccountingConsecutive(c.kind, 0, 0, c.date), c.number) << c.kind;
}

}  // namespace
}  // namespace kvl::test
