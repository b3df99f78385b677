// The document type's save with no window open: the type, its concept
// lines, accounting lines, parameter accounts and accounting header in one
// transaction.
#include "documents/doctypes/doctype_save.h"

#include <gtest/gtest.h>

#include <thread>

#include "tables/document_accounting.h"
#include "tables/documents.h"
#include "tables/sales.h"
#include "runtime/storage/storage.h"
#include "support/catalog_fixture.h"

namespace kvl::test::doctype_save_test {
namespace {

using doctypes::kAccountingLines;
using doctypes::kConceptLines;
using doctypes::kParameterAccounts;

class DocumentTypeSave : public CatalogWindowsTest {
 protected:
  void SetUp() override {
    CatalogWindowsTest::SetUp();
    for (AccessRef t : {Access::KVL02100, Access::KVL02110, Access::KVL02120, Access::KVL02130, Access::KVL02140,
                        Access::KVL02200, Access::KVL02800})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
    for (ULONG c : {1u, 2u}) {
      Access::KVL02200->ClearBuffer();
      VCON.KVL02201 = c;
      VCON.KVL02202 = "Concepto " + std::to_string(c);
      ASSERT_EQ(Access::KVL02200->TryInsert(), Level::Benign);
    }
  }
  // A new type FAC with two concepts, an accounting line and a parameter account.
  static void NewType(Document& doc) {
    Access::KVL02100->ClearBuffer();
    TDOC.KVL02101 = "FAC";
    TDOC.KVL02102 = "Factura";
    TDOC.KVL02116 = "Factura";
    TDOC.KVL02103 = 20;
    for (ULONG c : {1u, 2u}) {
      KVL02110 line{};
      line.KVL02112 = c;
      doc.Add(kConceptLines, &line);
    }
    KVL02130 line{};
    line.KVL02132 = 1;
    line.KVL02133 = "Cargo";
    line.KVL02142 = "Registro";
    doc.Add(kAccountingLines, &line);
    KVL02140 account{};
    account.KVL02142 = "Cliente";
    account.KVL02143 = 15;
    doc.Add(kParameterAccounts, &account);
  }
  static accounting::HeaderValues Header() {
    accounting::HeaderValues h;
    h.perMovement = 1;
    h.registerType = "VT";
    h.numbering = "Folio";
    h.description = "Ventas";
    return h;
  }
  std::int64_t Rows(AccessRef t) { return Count(t); }
};

TEST_F(DocumentTypeSave, EverythingIsWrittenWithTheType) {
  Document doc(doctypes::DocumentTypeTables());
  NewType(doc);
  SaveFailure failure;
  ASSERT_TRUE(doctypes::SaveDocumentType(doc, Header(), failure));
  EXPECT_EQ(Rows(Access::KVL02100), 1);
  EXPECT_EQ(Rows(Access::KVL02110), 2);
  EXPECT_EQ(Rows(Access::KVL02130), 1);
  EXPECT_EQ(Rows(Access::KVL02140), 1);
  ASSERT_EQ(Rows(Access::KVL02120), 1);
  const accounting::HeaderValues h = accounting::ReadHeader(doctypes::DocumentTypeAccounting(), "FAC");
  EXPECT_EQ(h.perMovement, 1);
  EXPECT_EQ(h.registerType, "VT");
  EXPECT_EQ(h.numbering, "Folio");
  EXPECT_EQ(h.description, "Ventas");
  // Every line carries the type's code.
  Access::KVL02140->ClearBuffer();
  ASSERT_EQ(Access::KVL02140->Set(&KVL02140::FKID_TIPODOCTO), Level::Benign);
  ASSERT_EQ(Access::KVL02140->TryNext(), Level::Benign);
  EXPECT_EQ(PCDOC.KVL02141.Clip(), "FAC");
}

TEST_F(DocumentTypeSave, AHeaderOnlyForATypeWithLines) {
  Document doc(doctypes::DocumentTypeTables());
  NewType(doc);
  ASSERT_TRUE(doc.Remove(kAccountingLines, 1));
  SaveFailure failure;
  ASSERT_TRUE(doctypes::SaveDocumentType(doc, Header(), failure));
  EXPECT_EQ(Rows(Access::KVL02100), 1);
  EXPECT_EQ(Rows(Access::KVL02120), 0);
  EXPECT_EQ(accounting::ReadHeader(doctypes::DocumentTypeAccounting(), "FAC").numbering, "Contable");
}

TEST_F(DocumentTypeSave, AFailureAfterTheConceptLinesLeavesNothing) {
  Document doc(doctypes::DocumentTypeTables());
  NewType(doc);
  // A second parameter account with the same key: refused by its table,
  // after the type, its header, its concept lines and accounting line.
  KVL02140 same{};
  same.KVL02142 = "Cliente";
  same.KVL02143 = 15;
  doc.Add(kParameterAccounts, &same);
  SaveFailure failure;
  EXPECT_FALSE(doctypes::SaveDocumentType(doc, Header(), failure));
  EXPECT_TRUE(failure);
  for (AccessRef t : {Access::KVL02100, Access::KVL02110, Access::KVL02120, Access::KVL02130, Access::KVL02140})
    EXPECT_EQ(Rows(t), 0) << t.table().label;
}

TEST_F(DocumentTypeSave, AChangedCodeCarriesItsLinesAndHeader) {
  {
    Document doc(doctypes::DocumentTypeTables());
    NewType(doc);
    SaveFailure failure;
    ASSERT_TRUE(doctypes::SaveDocumentType(doc, Header(), failure));
  }
  Access::KVL02100->ClearBuffer();
  TDOC.KVL02101 = "FAC";
  ASSERT_EQ(Access::KVL02100->TryFetch(KVL02100::PKID_TIPODOCTO), Level::Benign);
  Document doc(doctypes::DocumentTypeTables());
  ASSERT_TRUE(doc.Load());
  EXPECT_EQ(doc.Lines(kConceptLines).size(), 2u);
  EXPECT_EQ(doc.Lines(kAccountingLines).size(), 1u);
  EXPECT_EQ(doc.Lines(kParameterAccounts).size(), 1u);
  TDOC.KVL02101 = "FCT";
  SaveFailure failure;
  ASSERT_TRUE(doctypes::SaveDocumentType(doc, Header(), failure));
  EXPECT_EQ(Rows(Access::KVL02120), 1);
  EXPECT_EQ(accounting::ReadHeader(doctypes::DocumentTypeAccounting(), "FCT").registerType, "VT");
  Access::KVL02130->ClearBuffer();
  ASSERT_EQ(Access::KVL02130->Set(&KVL02130::FKID_TIPODOCTO), Level::Benign);
  ASSERT_EQ(Access::KVL02130->TryNext(), Level::Benign);
  EXPECT_EQ(DCDOC.KVL02131.Clip(), "FCT");
  Access::KVL02110->ClearBuffer();
  ASSERT_EQ(Access::KVL02110->Set(&KVL02110::FKID_TIPODOCTO), Level::Benign);
  ASSERT_EQ(Access::KVL02110->TryNext(), Level::Benign);
  EXPECT_EQ(CDOC.KVL02111.Clip(), "FCT");
}

TEST_F(DocumentTypeSave, ACounterRaisedMeanwhileIsNotLowered) {
  {
    Document doc(doctypes::DocumentTypeTables());
    NewType(doc);
    TDOC.KVL02105 = 5;
    SaveFailure failure;
    ASSERT_TRUE(doctypes::SaveDocumentType(doc, Header(), failure));
  }
  // The form opens the type...
  Access::KVL02100->ClearBuffer();
  TDOC.KVL02101 = "FAC";
  ASSERT_EQ(Access::KVL02100->TryFetch(KVL02100::PKID_TIPODOCTO), Level::Benign);
  Document doc(doctypes::DocumentTypeTables());
  ASSERT_TRUE(doc.Load());
  // ... a waybill of another station takes folio 9 ...
  std::thread([] {
    KVL02100 type{};
    storage::Table types(desc::KVL02100, &type);
    ASSERT_TRUE(types.open());
    type.KVL02101 = "FAC";
    ASSERT_TRUE(types.get(KVL02100::PKID_TIPODOCTO));
    type.KVL02105 = 9;
    ASSERT_TRUE(types.put());
  }).join();
  // ... and the user, who typed 6, is refused.
  TDOC.KVL02105 = 6;
  SaveFailure failure;
  EXPECT_FALSE(doctypes::SaveDocumentType(doc, Header(), failure));
  Access::KVL02100->ClearBuffer();
  TDOC.KVL02101 = "FAC";
  ASSERT_EQ(Access::KVL02100->TryFetch(KVL02100::PKID_TIPODOCTO), Level::Benign);
  EXPECT_EQ(TDOC.KVL02105, 9u);
}

}  // namespace
}  // namespace kvl::test
