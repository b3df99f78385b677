// The value names a design row may take: the lists per data source for the
// invoice and the addenda, the sales concepts and classifier types that
// extend them, the waybill switch, and the cut at 10,000 characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "common/cfd/design_names.h"
#include "tests/smallcatalogs/small_catalogs.h"
#include "tables/catalogs.h"
#include "tables/sales.h"

namespace kvl::test::design_names_test {
namespace {

using cfd::DesignKind;

TEST(DesignNames, EachSourceOffersItsNames) {
  const cfd::NameSources waybill{true, {}, {}}, workshop{false, {}, {}};
  struct Case {
    DesignKind kind;
    const cfd::NameSources* sources;
    std::string source;
    std::size_t count;
    std::string first, last;
  };
  const Case cases[] = {
      {DesignKind::Invoice, &waybill, "Fijo", 0, "", ""},
      {DesignKind::Invoice, &waybill, "Empresa", 22, "Reg.Fed.Contr.", "Código Postal Expedición"},
      {DesignKind::Invoice, &waybill, "Tipo de Documentos", 19, "Tipo de Comprobante", "Código Postal Expedición"},
      {DesignKind::Invoice, &waybill, "Cliente que Paga", 16, "Razón Social", "Teléfono"},
      {DesignKind::Invoice, &waybill, "Remitente", 18, "Razón Social", "Recoger en"},
      {DesignKind::Invoice, &waybill, "Destinatario", 18, "Razón Social", "Entregar en"},
      {DesignKind::Invoice, &waybill, "Maestro de Documentos", 37, "Tipo de Documento", "Cantidad de Comprobantes"},
      {DesignKind::Invoice, &waybill, "Detalle de Documentos", 24, "Renglón", "Subtotal"},
      {DesignKind::Invoice, &workshop, "Detalle de Documentos", 6, "Renglón", "Subtotal"},
      {DesignKind::Invoice, &waybill, "Embarques", 16, "Embarque", "Subtotal"},
      {DesignKind::Addenda, &waybill, "Maestro de Documentos", 42, "Documento", "Cantidad de Bultos"},
      {DesignKind::Addenda, &workshop, "Detalle de Documentos", 6, "Renglón", "Subtotal"},
      {DesignKind::Addenda, &waybill, "Remitente", 18, "Razón Social", "Recoger en"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source + (c.kind == DesignKind::Addenda ? " (addenda)" : "") +
                 (c.sources->waybillMode ? "" : " (workshop)"));
    const cfd::NamesBySource names = cfd::ValueNames(c.kind, *c.sources);
    ASSERT_EQ(names.count(c.source), 1u);
    const std::vector<std::string>& list = names.at(c.source);
    ASSERT_EQ(list.size(), c.count);
    if (c.count == 0) continue;
    EXPECT_EQ(list.front(), c.first);
    EXPECT_EQ(list.back(), c.last);
  }
  // Every source offered by the forms has its names, and no other.
  EXPECT_EQ(cfd::ValueNames(DesignKind::Invoice, waybill).size(), cfd::DataSources().size());
  const std::vector<std::string> workshopLines =
      cfd::ValueNames(DesignKind::Invoice, workshop).at("Detalle de Documentos");
  EXPECT_EQ(workshopLines, (std::vector<std::string>{"Renglón", "Descripción", "Unidad de Medida", "Cantidad",
                                                     "Precio Unitario", "Subtotal"}));
  // The waybill lines end with the shipments' names.
  const cfd::NamesBySource w = cfd::ValueNames(DesignKind::Invoice, waybill);
  const std::vector<std::string>& lines = w.at("Detalle de Documentos");
  EXPECT_EQ(lines.at(7), "Importe del Flete");
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 8, lines.end()), w.at("Embarques"));
}

// A concept with a VAT type adds three names, one without it one; the
// addenda's classifier types stand between the fixed names and the concepts.
TEST(DesignNames, ConceptsAndClassifiersFollowTheFixedNames) {
  const cfd::NameSources s{true, {{"Flete", true}, {"Maniobras", false}}, {"Región"}};
  const std::vector<std::string> invoice = cfd::ValueNames(DesignKind::Invoice, s).at("Maestro de Documentos");
  ASSERT_EQ(invoice.size(), 37u + 4u);
  EXPECT_EQ(std::vector<std::string>(invoice.end() - 5, invoice.end()),
            (std::vector<std::string>{"Cantidad de Comprobantes", "Flete", "I.V.A. de Flete", "Total de Flete",
                                      "Maniobras"}));
  const std::vector<std::string> addenda = cfd::ValueNames(DesignKind::Addenda, s).at("Maestro de Documentos");
  ASSERT_EQ(addenda.size(), 42u + 1u + 4u);
  EXPECT_EQ(std::vector<std::string>(addenda.end() - 6, addenda.end()),
            (std::vector<std::string>{"Cantidad de Bultos", "Región", "Flete", "I.V.A. de Flete", "Total de Flete",
                                      "Maniobras"}));
}

// Names are counted in characters, with one "|" between two; a name that
// would pass the limit is left out with all after it.
TEST(DesignNames, ListsAreCutAtTheirLength) {
  struct Case {
    std::vector<std::string> names;
    std::size_t limit;
    std::size_t kept;
  };
  const Case cases[] = {
      {{"abc", "de"}, 6, 2},       // "abc|de" is 6
      {{"abc", "de"}, 5, 1},
      {{"ñño", "ééé"}, 7, 2},      // characters, not bytes
      {{"abcdef", "a"}, 5, 0},
      {{"a", "bbbbbb", "c"}, 4, 1},  // nothing after the first name left out
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    EXPECT_EQ(cfd::CutToLength(c.names, c.limit).size(), c.kept);
  }
  // A long list of concepts stops at the last name that fits in 10,000 characters.
  cfd::NameSources many;
  std::vector<std::string> full = cfd::ValueNames(DesignKind::Invoice, many).at("Maestro de Documentos");
  for (int i = 0; i < 800; ++i) {
    const std::string d = "Concepto de venta número " + std::to_string(i);
    many.concepts.push_back({d, true});
    full.insert(full.end(), {d, "I.V.A. de " + d, "Total de " + d});
  }
  const std::vector<std::string> names = cfd::ValueNames(DesignKind::Invoice, many).at("Maestro de Documentos");
  ASSERT_LT(names.size(), full.size());
  EXPECT_TRUE(std::equal(names.begin(), names.end(), full.begin()));
  std::size_t length = 0;
  for (const std::string& n : names) length += text::CharCount(n) + 1;
  EXPECT_LE(length - 1, 10000u);
  EXPECT_GT(length + text::CharCount(full[names.size()]), 10000u);
}

class DesignNamesReadTest : public SmallCatalogTest {};

// What is read: concepts in identifier order with their VAT type; the
// classifier types by description, those of collections left out.
TEST_F(DesignNamesReadTest, ConceptsAndClassifierTypesAreReadFromTheirTables) {
  Store(Access::KVL02200, [] {
    VCON.KVL02201 = 2;
    VCON.KVL02202 = "Almacenaje";
    VCON.KVL02203 = 0;
  });
  Store(Access::KVL02200, [] {
    VCON.KVL02201 = 1;
    VCON.KVL02202 = "Maniobras";
    VCON.KVL02203 = 3;
  });
  for (const auto& [id, name, kind] : {std::tuple{1, "Zona", "Ventas"}, {2, "Cartera", "Cobranza"}, {3, "Giro", "General"}})
    Store(Access::KVL01100, [&] {
      TCLA.KVL01101 = static_cast<ULONG>(id);
      TCLA.KVL01102 = name;
      TCLA.KVL01104 = kind;
    });
  GLO.SIS[3] = 0;
  const cfd::NamesBySource addenda = cfd::ReadValueNames(DesignKind::Addenda);
  const std::vector<std::string>& document = addenda.at("Maestro de Documentos");
  ASSERT_EQ(document.size(), 42u + 2u + 4u);
  EXPECT_EQ(std::vector<std::string>(document.begin() + 42, document.end()),
            (std::vector<std::string>{"Giro", "Zona", "Maniobras", "I.V.A. de Maniobras", "Total de Maniobras",
                                      "Almacenaje"}));
  EXPECT_EQ(addenda.at("Detalle de Documentos").size(), 6u);
  GLO.SIS[3] = 1;
  const cfd::NamesBySource invoice = cfd::ReadValueNames(DesignKind::Invoice);
  EXPECT_EQ(invoice.at("Maestro de Documentos").size(), 37u + 4u);
  EXPECT_EQ(invoice.at("Detalle de Documentos").size(), 24u);
}

}  // namespace
}  // namespace kvl::test
