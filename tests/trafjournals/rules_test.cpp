// The definition line's rules on a work-list entry, on values: which lines
// apply, the amount each books, its reference by kind and its account's
// segments.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "traffic/journals/traffic_journals.h"

namespace kvl::trafjournals::rules_test {
namespace {

// Checks the definition line's rules in memory, with no stored records. Entry and Line build a
// matching base pair, and each case changes a fresh copy in the few values it is about, so one
// case can't affect the next. The pair goes through Reference, LineAmount, Applies or Segments,
// and the result is compared with a literal. The work list itself is tested first: entries are
// added, read back, completed by position and sorted, with Values turning each one into text for
// comparison. The base amounts add up, 96.00 + 16.00 + 4.00 = 116.00, and differ from one another,
// so a mix-up between them shows.
Paso Entry() {
  Paso e;
  e.QCONCEPTO = "Notas de Combustible";
  e.QOFICINA = "MX";
  e.QVFOLIO = 1;
  e.QSERIE = "F";
  e.QFOLIO = 2;
  e.QTOTAL = Number::Parse("116.00");
  e.QSUBTOTAL = Number::Parse("96.00");
  e.QIVA = Number::Parse("16.00");
  e.QIEPS = Number::Parse("4.00");
  e.QNPROVEEDOR = 5;
  e.QOPERADOR = 3;
  e.QUNIDAD = 7;
  e.QRUTA = 40;
  e.QSOCIO = 70;
  e.QFORMA = "Crédito";
  e.QGASTO = "Externo";
  return e;
}

// Every value of an entry as one text.
std::string Values(const Paso& e) {
  // One text lets a single EXPECT_EQ cover the whole entry and print it readably on failure. The
  // brackets make empty texts and trailing blanks visible. A field left out here would go
  // unchecked in the list test.
  return "[" + e.QCONCEPTO + "] [" + e.QOFICINA + "] " + std::to_string(e.QVFOLIO) + " [" + e.QSERIE + "] " +
         std::to_string(e.QFOLIO) + " d" + std::to_string(e.QFECHA) + " " + e.QTOTAL.ToString() + "/" +
         e.QSUBTOTAL.ToString() + "/" + e.QIVA.ToString() + "/" + e.QIEPS.ToString() + " g" + std::to_string(e.QIDEN) +
         " [" + e.QAPROVEEDOR + "] " + std::to_string(e.QNPROVEEDOR) + " u" + std::to_string(e.QUNIDAD) + " o" +
         std::to_string(e.QOPERADOR) + " r" + std::to_string(e.QRUTA) + " s" + std::to_string(e.QSOCIO) + " [" +
         e.QFORMA + "|" + e.QGASTO + "]";
}

TEST(WorkEntries, EachEntryComesBackWholeCompletedInPlaceAndSortedByDate) {
  // Entries of several names, blank and wide values; held as bytes, each
  // comes back as added; the group, route and partner set afterwards are
  // read back with the rest untouched; the date order keeps entries of one
  // date in the order added.
  Paso full = Entry();
  full.QFECHA = 20;
  full.QIDEN = 4;
  full.QAPROVEEDOR = "PROV-KEY";
  Paso blank;
  Paso wide = Entry();
  wide.QCONCEPTO = "Neto a Pagar";
  wide.QFECHA = 10;
  wide.QIDEN = -1;
  // 4000000000 is above 2147483647, so it comes back unchanged only if the list keeps these
  // numbers as unsigned 32-bit or wider. The -1 in QIDEN checks the opposite, that the group keeps
  // its sign.
  wide.QVFOLIO = wide.QFOLIO = wide.QNPROVEEDOR = 4000000000u;
  wide.QUNIDAD = wide.QOPERADOR = wide.QRUTA = wide.QSOCIO = 4000000000u;
  // Twenty-nine digits are more than a double or a 64-bit integer can hold exactly, so the amount
  // has to come back from its full decimal form.
  wide.QTOTAL = Number::Parse("-123456789012345678901234567.89");
  wide.QIEPS = Number::Parse("0.000001");
  wide.QFORMA = "";
  wide.QGASTO = "Interno";
  Paso later = full;
  // Same date as full and a different folio, so the sort below shows whether entries of one date
  // keep their order.
  later.QFOLIO = 3;
  const std::vector<Paso> added = {full, blank, wide, later};
  WorkEntries list;
  for (const Paso& e : added) list.Add(e);
  ASSERT_EQ(list.size(), added.size());
  std::size_t i = 0;
  for (const Paso& back : list) EXPECT_EQ(Values(back), Values(added[i++])) << i;

  // The position counts from 0, so 2 is the wide entry. Its group goes from -1 to 9, its route
  // from 4000000000 to 41 and its partner from 4000000000 to 71.
  list.Complete(2, 9, 41, 71);
  Paso completed = wide;
  completed.QIDEN = 9;
  completed.QRUTA = 41;
  completed.QSOCIO = 71;
  EXPECT_EQ(Values(list[2]), Values(completed));

  list.SortByDate();
  std::vector<std::string> sorted;
  for (const Paso& e : list) sorted.push_back(Values(e));
  EXPECT_EQ(sorted, (std::vector<std::string>{Values(blank), Values(completed), Values(full), Values(later)}));
}

DefinitionLine Line() {
  DefinitionLine l;
  l.movement = "Notas de Combustible";
  l.expense = "Todos";
  l.payment = "Todas";
  l.amount = "Total";
  l.nature = "Cargo";
  return l;
}

TEST(TrafficLineRules, ReferenceByKindCutToSevenCharacters) {
  struct Case {
    const char* kind;
    const char* office;
    ULONG trip;
    const char* supplierKey;
    const char* reference;
  };
  // "Documento" gives the series, five blanks and the folio, seven characters in all. For "Viaje"
  // the office takes the first places, so trip 1 after "MX" falls beyond the cut, while trip
  // 1234567 without an office fills all seven. The "ÑÑ" case counts characters, not bytes. A
  // supplier key wins over the supplier number and loses its trailing blanks; without a key the
  // number is padded to six places.
  for (const Case& c : {Case{"Documento", "MX", 1, "", "F     2"}, Case{"Viaje", "MX", 1, "", "MX     "},
                        Case{"Viaje", "", 1234567, "", "1234567"}, Case{"Viaje", "ÑÑ", 1, "", "ÑÑ     "},
                        Case{"Operador", "MX", 1, "", "3"}, Case{"Unidad", "MX", 1, "", "7"},
                        Case{"Ruta", "MX", 1, "", "40"}, Case{"Socio", "MX", 1, "", "70"},
                        Case{"Proveedor", "MX", 1, "", "     5"}, Case{"Proveedor", "MX", 1, "AB  ", "AB"},
                        Case{"Ninguna", "MX", 1, "", ""}}) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.office);
    Paso e = Entry();
    e.QOFICINA = c.office;
    e.QVFOLIO = c.trip;
    e.QAPROVEEDOR = c.supplierKey;
    DefinitionLine l = Line();
    l.reference = c.kind;
    EXPECT_EQ(Reference(l, e), c.reference);
  }
}

TEST(TrafficLineRules, AmountByKindAndWhichEntriesALineTakes) {
  struct Amount {
    const char* kind;
    std::optional<Number> amount;
  };
  // A kind that is not known gives no amount at all, which is different from an amount of zero.
  for (const Amount& c : {Amount{"Total", Number::Parse("116.00")}, Amount{"Subtotal", Number::Parse("96.00")},
                          Amount{"I.V.A.", Number::Parse("16.00")}, Amount{"I.E.P.S.", Number::Parse("4.00")},
                          Amount{"Otro", std::nullopt}}) {
    SCOPED_TRACE(c.kind);
    DefinitionLine l = Line();
    l.amount = c.kind;
    EXPECT_EQ(LineAmount(l, Entry()), c.amount);
  }
  struct Applies {
    const char* movement;
    const char* expense;
    const char* payment;
    const char* entryPayment;
    bool applies;
  };
  // Each refused case differs from the entry in just one of movement, expense and payment, so each
  // condition is shown to refuse on its own. The second case shows that trailing blanks in the
  // entry's payment don't count.
  for (const Applies& c : {Applies{"Notas de Combustible", "Todos", "Todas", "Crédito", true},
                           Applies{"Notas de Combustible", "Externo", "Crédito", "Crédito   ", true},
                           Applies{"Notas de Combustible", "Interno", "Todas", "Crédito", false},
                           Applies{"Notas de Combustible", "Todos", "Contado", "Crédito", false},
                           Applies{"Anticipos", "Todos", "Todas", "Crédito", false}}) {
    SCOPED_TRACE(std::string(c.movement) + "/" + c.expense + "/" + c.payment);
    DefinitionLine l = Line();
    l.movement = c.movement;
    l.expense = c.expense;
    l.payment = c.payment;
    Paso e = Entry();
    e.QFORMA = c.entryPayment;
    // The namespace is needed because the local struct Applies hides the function of the same
    // name.
    EXPECT_EQ(trafjournals::Applies(l, e), c.applies);
  }
}

TEST(TrafficLineRules, SegmentsFromFixedValuesEntryValuesAndParameterAccounts) {
  DefinitionLine l = Line();
  l.sources = {"Cuenta", "Unidad", "Proveedor", "Otro", "Ruta"};
  // Only the first level, "Cuenta", uses its fixed value. The 9s would show up in the result if
  // another level took its own.
  l.fixed = {5101, 9, 9, 9, 9};
  l.lookUp = {1, 0, 1, 0, 1};
  std::vector<std::pair<std::string, ULONG>> asked;
  const std::map<std::pair<std::string, ULONG>, std::array<ULONG, 5>> stored = {
      {{"Proveedor", 5}, {1, 2, 33, 4, 6}}};
  const ParameterLookUp parameter = [&](std::string_view source, ULONG value) {
    asked.emplace_back(std::string(source), value);
    const auto found = stored.find({std::string(source), value});
    return found == stored.end() ? std::nullopt : std::optional<std::array<ULONG, 5>>(found->second);
  };
  // A fixed level is never looked up; a source of no known kind gives 0;
  // a level without a parameter account keeps the entry's value.
  EXPECT_EQ(Segments(l, Entry(), parameter), (std::array<ULONG, 5>{5101, 7, 33, 0, 40}));
  // Only levels that are flagged and take an entry value are asked, in level order. The supplier's
  // stored account then gives its third number, 33, because the supplier is the third level.
  EXPECT_EQ(asked, (std::vector<std::pair<std::string, ULONG>>{{"Proveedor", 5}, {"Ruta", 40}}));
  // Without a look-up function the flagged levels fall back to the entry's values, so the supplier
  // level gives 5 instead of 33.
  EXPECT_EQ(Segments(l, Entry(), {}), (std::array<ULONG, 5>{5101, 7, 5, 0, 40}));
}

}  // namespace
}  // namespace kvl::trafjournals::rules_test
