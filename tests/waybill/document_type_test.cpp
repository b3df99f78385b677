// Choosing the document type of a new waybill: the folio offered, the
// switches it carries, the charge rows it brings and the fields it makes
// required.
#include "documents/waybill/document_type.h"

#include <gtest/gtest.h>

#include "waybill_fixture.h"
#include "tables/documents.h"
#include "tables/sales.h"

namespace kvl::test::document_type_test {
namespace {

// Stores two document types and three charge concepts, then checks what the waybill code derives
// from them. CP counts its own folios from 41 and has price list 5; CPG uses the general counter
// and has no list. CP allows concepts 1 and 3 and CPG concept 2, so rows taken from the wrong type
// show up at once. The records go in through the table buffers, and a test then looks a type up by
// its code or passes a record it built itself.
class DocumentType : public WaybillTest {
 protected:
  void SetUp() override {
    WaybillTest::SetUp();
    AddType("CP", 41, 0, 5);
    AddType("CPG", 7, 1, 0);
    for (ULONG c : {1u, 2u, 3u}) AddConcept(c, ("Concepto " + std::to_string(c)).c_str(), 0);
    for (ULONG c : {1u, 3u}) AllowConcept("CP", c);
    AllowConcept("CPG", 2);
  }
  // The buffer is cleared first so that a field not set here keeps nothing from the previous
  // insert. A failed ASSERT leaves this helper but not the test that called it.
  static void AddType(const char* code, ULONG counter, BYTE general, ULONG list) {
    Access::KVL02100->ClearBuffer();
    TDOC.KVL02101 = code;
    TDOC.KVL02102 = std::string("Tipo ") + code;
    TDOC.KVL02116 = "Factura";
    TDOC.KVL02103 = 12;
    TDOC.KVL02104 = general;
    TDOC.KVL02105 = counter;
    TDOC.KVL02107 = list;
    TDOC.KVL02108 = 1;
    TDOC.KVL02117 = 1;
    ASSERT_EQ(Access::KVL02100->TryInsert(), Level::Benign);
  }
  static void AllowConcept(const char* type, ULONG salesConcept) {
    Access::KVL02110->ClearBuffer();
    CDOC.KVL02111 = type;
    CDOC.KVL02112 = salesConcept;
    ASSERT_EQ(Access::KVL02110->TryInsert(), Level::Benign);
  }
};

TEST_F(DocumentType, ChoosingATypeOffersItsFolioAndCarriesItsSwitches) {
  const auto own = waybill::BuscaTDocto("CP", 500);
  ASSERT_TRUE(own);
  EXPECT_EQ(own->folio, 42u);
  EXPECT_EQ(own->renglones, 12u);
  EXPECT_EQ(own->lista, 5u);
  EXPECT_EQ(own->imprime, 1);
  EXPECT_EQ(own->tramos, 1);
  // CP ignored the 500 and offered 41 + 1; CPG follows the general counter and offers 500 + 1,
  // although its own counter stands at 7.
  const auto general = waybill::BuscaTDocto("CPG", 500);
  ASSERT_TRUE(general);
  EXPECT_EQ(general->folio, 501u) << "the general counter as read at opening";
  EXPECT_FALSE(general->lista) << "no price list of its own";
  EXPECT_FALSE(waybill::BuscaTDocto("XX", 500));
  EXPECT_EQ(waybill::TipoDocto(), "CP");
}

TEST_F(DocumentType, ATypesChargeRowsKeepAmountsTypedAndAddItsConcepts) {
  // Concept 8 has no amount and is dropped, concept 9 keeps its 150 and moves to the front, and
  // CP's concepts 1 and 3 follow with amount 0.
  KVL02820 typed{}, empty{};
  typed.KVL02823 = 9;
  typed.KVL02824 = 150;
  empty.KVL02823 = 8;
  std::vector<KVL02820> charges = {empty, typed};
  waybill::ChargeRowsForType(charges, "CP", 42);
  ASSERT_EQ(charges.size(), 3u);
  EXPECT_EQ(charges[0].KVL02823, 9u);
  EXPECT_EQ(charges[1].KVL02823, 1u);
  EXPECT_EQ(charges[2].KVL02823, 3u);
  EXPECT_EQ(std::string(charges[1].KVL02821.Clip()), "CP");
  EXPECT_EQ(charges[1].KVL02822, 42u);
  EXPECT_TRUE(Number(charges[1].KVL02824).IsZero());
  std::vector<KVL02820> other;
  waybill::ChargeRowsForType(other, "CPG", 8);
  ASSERT_EQ(other.size(), 1u) << "only the concepts of that type";
  EXPECT_EQ(other[0].KVL02823, 2u);
}

TEST_F(DocumentType, AWaybillTypeRequiresUnitDriverCitiesAndTheConsigneesKey) {
  KVL02100 type{};
  const waybill::RequiredFields none = waybill::Requiere(type, true);
  EXPECT_FALSE(none.unit || none.driver || none.origin || none.destination || none.consigneeNumber ||
               none.consigneeAlpha);
  // This switch alone turns the requirements on; the second argument of Requiere then picks which
  // of the two consignee keys is required, never both.
  type.KVL02112 = 1;
  const waybill::RequiredFields numeric = waybill::Requiere(type, true);
  EXPECT_TRUE(numeric.unit && numeric.driver && numeric.origin && numeric.destination);
  EXPECT_TRUE(numeric.consigneeNumber);
  EXPECT_FALSE(numeric.consigneeAlpha);
  const waybill::RequiredFields alpha = waybill::Requiere(type, false);
  EXPECT_TRUE(alpha.consigneeAlpha);
  EXPECT_FALSE(alpha.consigneeNumber);
}

}  // namespace
}  // namespace kvl::test
