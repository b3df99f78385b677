// The definition line's rules on a work-list entry, on values: which lines
// apply, the amount each books, its reference by kind and its account's
// segments.
#include <gtest/gtest.h>

#include <map>

#include "traffic/journals/traffic_journals.h"

namespace kvl::trafjournals::rules_test {
namespace {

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
    EXPECT_EQ(trafjournals::Applies(l, e), c.applies);
  }
}

TEST(TrafficLineRules, SegmentsFromFixedValuesEntryValuesAndParameterAccounts) {
  DefinitionLine l = Line();
  l.sources = {"Cuenta", "Unidad", "Proveedor", "Otro", "Ruta"};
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
  EXPECT_EQ(asked, (std::vector<std::pair<std::string, ULONG>>{{"Proveedor", 5}, {"Ruta", 40}}));
  EXPECT_EQ(Segments(l, Entry(), {}), (std::array<ULONG, 5>{5101, 7, 5, 0, 40}));
}

}  // namespace
}  // namespace kvl::trafjournals::rules_test
