// The workshop form's decisions without a window: the equipment by its kind
// text, its refusal when deregistered, the document VAT from the client's
// city, and the document parameters applied with the save or, when only
// viewed, in a transaction of their own.
#include "documents/workshop/form_steps.h"
#include "documents/workshop/workshop_document.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "data/frame/globals.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/core/datetime.h"
#include "tables/catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_catalogs.h"
#include "tables/units.h"
#include "wsform_fixture.h"

namespace kvl::test::form_steps_test {
namespace {

using workshop::EquipmentKind;

// Opens the tables these tests need on top of WorkshopTest and keeps the equipment nouns blank
// around each test. GLO is global, so a noun set by one test would otherwise still be there for
// the next.
class WorkshopSteps : public WorkshopTest {
 protected:
  void SetUp() override {
    WorkshopTest::SetUp();
    // A table that does not open fails the setup under its own label, and gtest then skips the
    // test body.
    for (AccessRef t : {Access::KVL03210, Access::KVL03310, Access::KVL03100, Access::KVL03300, Access::KVL01200,
                        Access::KVL00600})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
    for (int i = 1; i <= 4; ++i) GLO.NOMBRES[i] = "";
  }
  void TearDown() override {
    for (int i = 1; i <= 4; ++i) GLO.NOMBRES[i] = "";
    WorkshopTest::TearDown();
  }
};

// One row of the kind test: unitNoun goes into GLO.NOMBRES[1], text is what KindOf reads, and kind
// is the answer expected.
struct KindCase {
  const char* unitNoun;
  const char* text;
  EquipmentKind kind;
};

TEST_F(WorkshopSteps, TheKindTextNamesUnitsTrailersOrNone) {
  // With a blank noun only the fixed words count, so "Caja seca" and the empty text give None: a
  // blank noun must not match everything. Trailing blanks are ignored. With "Tractor" set, both
  // the noun and "Unidad" mean a unit, and longer forms such as "Tractores" and "Remolques" still
  // match.
  const KindCase cases[] = {
      {"", "Unidad", EquipmentKind::Unit},
      {"", "Unidad     ", EquipmentKind::Unit},
      {"", "Remolque", EquipmentKind::Trailer},
      {"", "Ninguno", EquipmentKind::None},
      {"", "", EquipmentKind::None},
      {"", "Caja seca", EquipmentKind::None},
      {"Tractor", "Tractor", EquipmentKind::Unit},
      {"Tractor", "Unidad", EquipmentKind::Unit},
      {"Tractor", "Tractores", EquipmentKind::Unit},
      {"Tractor", "Remolques", EquipmentKind::Trailer},
  };
  for (const KindCase& c : cases) {
    // The noun reaches KindOf through this global, not as an argument, so it must be set before
    // the call.
    GLO.NOMBRES[1] = c.unitNoun;
    EXPECT_EQ(workshop::KindOf(c.text), c.kind) << c.unitNoun << " / " << c.text;
  }
}

TEST_F(WorkshopSteps, ADeregisteredUnitOrTrailerIsRefusedOnANewDocumentOnly) {
  // Owner 3 is the one both the unit (KVL03219) and the trailer (KVL03317) point to; its name is
  // expected back from both reads.
  Store(Access::KVL03100, [] {
    SOC.KVL03101 = 3;
    SOC.KVL03102 = "SOCIO TRES";
  });
  // Trailer type 2 supplies the "CAJA SECA" in the trailer's description, through KVL03314.
  Store(Access::KVL03300, [] {
    TREM.KVL03301 = 2;
    TREM.KVL03302 = "CAJA SECA";
  });
  Store(Access::KVL03210, [] {
    UNI.KVL03211 = 12;
    UNI.KVL03212 = "T-12";
    UNI.KVL03214 = 2019;
    UNI.KVL03215 = "KENWORTH";
    UNI.KVL03216 = "T680";
    UNI.KVL03217 = "ABC1234";
    UNI.KVL03219 = 3;
    UNI.KVL03232 = Date(1, 6, 2026);
  });
  // KVL03324 is not set here, so the trailer starts as still registered, unlike the unit with its
  // date in KVL03232.
  Store(Access::KVL03310, [] {
    REM.KVL03311 = 5;
    REM.KVL03312 = "R-5";
    REM.KVL03313 = "XYZ987";
    REM.KVL03314 = 2;
    REM.KVL03315 = "UTILITY";
    REM.KVL03317 = 3;
  });
  const auto unit = workshop::ReadEquipment(EquipmentKind::Unit, 12);
  ASSERT_TRUE(unit.found);
  EXPECT_EQ(unit.economic, "T-12");
  EXPECT_EQ(unit.plates, "ABC1234");
  EXPECT_EQ(unit.owner, "SOCIO TRES");
  EXPECT_EQ(unit.Description(), "KENWORTH T680 2019");
  // The same record is asked about twice and only the last argument differs: true, a new document,
  // refuses it; false returns an empty text, which means no refusal.
  EXPECT_EQ(workshop::EquipmentRefusal(EquipmentKind::Unit, unit, true), "La Unidad tiene fecha de baja ...");
  EXPECT_EQ(workshop::EquipmentRefusal(EquipmentKind::Unit, unit, false), "");
  const auto trailer = workshop::ReadEquipment(EquipmentKind::Trailer, 5);
  ASSERT_TRUE(trailer.found);
  // The text is compared exactly: brand, type name and an empty year, whose separator remains as
  // the trailing blank.
  EXPECT_EQ(trailer.Description(), "UTILITY CAJA SECA ") << "a trailer has no year";
  EXPECT_EQ(trailer.owner, "SOCIO TRES");
  EXPECT_EQ(workshop::EquipmentRefusal(EquipmentKind::Trailer, trailer, true), "");
  // The update has no WHERE because a single trailer is stored. The trailer is read again below,
  // since the earlier result was taken before this change.
  Exec("UPDATE KVL03310 SET KVL03324 = 1");
  EXPECT_EQ(workshop::EquipmentRefusal(EquipmentKind::Trailer, workshop::ReadEquipment(EquipmentKind::Trailer, 5), true),
            "El Remolque tiene fecha de baja ...");
  // Id 12 exists as a unit but not as a trailer, so finding it here would mean that the wrong
  // table was read.
  EXPECT_FALSE(workshop::ReadEquipment(EquipmentKind::Trailer, 12).found) << "the id read as the kind says";
  EXPECT_FALSE(workshop::ReadEquipment(EquipmentKind::None, 12).found);
}

TEST_F(WorkshopSteps, TheCitysVatTypeComesBeforeTheGeneralVat) {
  Store(Access::KVL00600, [] {
    IVA.KVL00601 = 2;
    IVA.KVL00603 = 8;
  });
  Store(Access::KVL01200, [] {
    CCIU.KVL01201 = 1;
    CCIU.KVL01202 = "CANCUN";
    CCIU.KVL01205 = 2;
  });
  // City 4 names no VAT type. Its expected 16 also needs the 2 of the city before not to linger in
  // the record buffer.
  Store(Access::KVL01200, [] {
    CCIU.KVL01201 = 4;
    CCIU.KVL01202 = "LEON";
  });
  Store(Access::KVL01200, [] {
    CCIU.KVL01201 = 6;
    CCIU.KVL01202 = "TIJUANA";
    CCIU.KVL01205 = 9;  // a VAT type that is not there
  });
  // City 1 leads to VAT type 2 and so to 8. The others fall back to the 16 passed in: city 4 has
  // no type, city 6 names type 9, which is not stored, and cities 99 and 0 are not stored.
  const struct {
    ULONG city, vat;
  } cases[] = {{1, 8}, {4, 16}, {6, 16}, {99, 16}, {0, 16}};
  for (const auto& c : cases) EXPECT_EQ(workshop::DocumentVat(c.city, 16), c.vat) << c.city;
}

// Adds a stored document and a set of cancelling parameters. ApplyParameters only prepares the
// change; WriteParametersNow or SaveDocument then stores it.
class WorkshopParameters : public WorkshopSteps {
 protected:
  // A stored document TA 5 with its party header and electronic row.
  void StoreDocument() {
    AddType("TA", 5);
    Store(Access::KVL02800, [] {
      MDOC.KVL02801 = "TA";
      MDOC.KVL02802 = 5;
      MDOC.KVL02803 = 7;
      MDOC.KVL02805 = Date(3, 12, 2026);
    });
    Store(Access::KVL02840, [] {
      ENCA.KVL02841 = "TA";
      ENCA.KVL02842 = 5;
      ENCA.KVL02843 = "Cliente";
      ENCA.KVL02844 = "COMPRADOR";
      ENCA.KVL02845 = "CALLE";
      ENCA.KVL02851 = "RFC";
    });
    Store(Access::KVL02860, [] {
      FEDOC.KVL02861 = "TA";
      FEDOC.KVL02862 = 5;
    });
    // ApplyParameters is given no document key, so the header is left fetched on TA 5 for the
    // tests to start from.
    ASSERT_TRUE(Fetch(KVL02800::PKDOCUMENTO, "TA", 5));
  }
  // Returned by value, so a test can alter one member, as the last test does with cancelled.
  workshop::DocumentParameters Cancelled() const {
    workshop::DocumentParameters p;
    p.date = Date(3, 12, 2026);
    p.dueDate = Date(3, 1, 2027);
    p.cancelled = 1;
    p.cancellation = {static_cast<ULONG>(Date(4, 12, 2026)), 360001, "CLIENTE EQUIVOCADO"};
    return p;
  }
  // Id 99 differs from the stored client 7, so a replacement shows in the header.
  const workshop::CancelledSalesClient cancelledClient{99, "", "DOCUMENTOS CANCELADOS"};
  workshop::WorkshopSets sets;
};

TEST_F(WorkshopParameters, InViewTheyAreWrittenAtOnceAllOrNothing) {
  StoreDocument();
  // A refused write of the electronic row, the last one, leaves all three.
  Exec("CREATE TRIGGER refused BEFORE UPDATE ON KVL02860 BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  // The result tells whether the client was replaced, and it is handed on to WriteParametersNow.
  bool replaced = workshop::ApplyParameters(Cancelled(), cancelledClient, sets);
  EXPECT_TRUE(replaced);
  SaveFailure failure;
  EXPECT_FALSE(workshop::WriteParametersNow(sets, replaced, failure));
  EXPECT_EQ(failure.text, workshop::kInvoiceNotSaved);
  // Fetched again because the buffers may still hold the values of the failed write; only the
  // stored rows show that the header and party header were rolled back.
  ASSERT_TRUE(Fetch(KVL02800::PKDOCUMENTO, "TA", 5));
  EXPECT_EQ(MDOC.KVL02831, 0);
  EXPECT_EQ(MDOC.KVL02803, 7u);
  ASSERT_TRUE(Fetch(KVL02840::PKENCABEZADO, "TA", 5, "Cliente"));
  EXPECT_EQ(std::string(ENCA.KVL02844.Clip()), "COMPRADOR");
  Exec("DROP TRIGGER refused");

  // The fetches above put the old values back into MDOC and ENCA, so the parameters must be
  // applied again before the second write.
  replaced = workshop::ApplyParameters(Cancelled(), cancelledClient, sets);
  ASSERT_TRUE(workshop::WriteParametersNow(sets, replaced, failure)) << failure.text;
  ASSERT_TRUE(Fetch(KVL02800::PKDOCUMENTO, "TA", 5));
  EXPECT_EQ(MDOC.KVL02831, 1);
  EXPECT_EQ(MDOC.KVL02803, 99u);
  EXPECT_EQ(MDOC.KVL02806, Date(3, 1, 2027));
  ASSERT_TRUE(Fetch(KVL02840::PKENCABEZADO, "TA", 5, "Cliente"));
  EXPECT_EQ(std::string(ENCA.KVL02844.Clip()), "DOCUMENTOS CANCELADOS");
  EXPECT_TRUE(ENCA.KVL02845.Blank());
  EXPECT_TRUE(ENCA.KVL02851.Blank());
  ASSERT_TRUE(Fetch(KVL02860::PKID_DOCUMENTO, "TA", 5));
  EXPECT_EQ(FEDOC.KVL02870, static_cast<ULONG>(Date(4, 12, 2026)));
  EXPECT_EQ(std::string(FEDOC.KVL02872.Clip()), "CLIENTE EQUIVOCADO");
}

// The header of a client replaced by the cancelled-sales client keeps its
// document, its kind and the new name; every party datum it held goes.
TEST_F(WorkshopParameters, AReplacedClientsHeaderKeepsOnlyTheName) {
  StoreDocument();
  ASSERT_TRUE(Fetch(KVL02840::PKENCABEZADO, "TA", 5, "Cliente"));
  // Each datum gets a value first, because a field that was blank from the start would pass the
  // checks below without having been cleared. KVL02845 and KVL02851 already have theirs from
  // StoreDocument.
  ENCA.KVL02846 = "COLONIA";
  ENCA.KVL02847 = 4;
  ENCA.KVL02848 = 2;
  ENCA.KVL02849 = 37000;
  ENCA.KVL02850 = 4771234;
  ENCA.KVL02852 = "CONTACTO";
  ENCA.KVL02853 = "ENTRE CALLES";
  ENCA.KVL02854 = "LOCALIDAD";
  ENCA.KVL02855 = 12;
  ENCA.KVL02856 = "B";
  ENCA.KVL02857 = 55;
  ENCA.KVL02858 = 4;
  ENCA.KVL02859 = "MISMO";
  ENCA.KVL02860 = "Persona Moral";
  ASSERT_EQ(Access::KVL02840->TryUpdate(), Level::Benign);
  ASSERT_TRUE(Fetch(KVL02800::PKDOCUMENTO, "TA", 5));

  const bool replaced = workshop::ApplyParameters(Cancelled(), cancelledClient, sets);
  SaveFailure failure;
  ASSERT_TRUE(workshop::WriteParametersNow(sets, replaced, failure)) << failure.text;
  ASSERT_TRUE(Fetch(KVL02840::PKENCABEZADO, "TA", 5, "Cliente"));
  EXPECT_EQ(std::string(ENCA.KVL02844.Clip()), "DOCUMENTOS CANCELADOS");
  const struct {
    const char* field;
    bool blank;
  } texts[] = {{"KVL02845", ENCA.KVL02845.Blank()}, {"KVL02846", ENCA.KVL02846.Blank()},
               {"KVL02851", ENCA.KVL02851.Blank()}, {"KVL02852", ENCA.KVL02852.Blank()},
               {"KVL02853", ENCA.KVL02853.Blank()}, {"KVL02854", ENCA.KVL02854.Blank()},
               {"KVL02856", ENCA.KVL02856.Blank()}, {"KVL02859", ENCA.KVL02859.Blank()},
               {"KVL02860", ENCA.KVL02860.Blank()}};
  for (const auto& t : texts) EXPECT_TRUE(t.blank) << t.field;
  // The fields are widened to one integer type so that a single loop can check them and name the
  // one that fails.
  const struct {
    const char* field;
    std::int64_t value;
  } numbers[] = {{"KVL02847", ENCA.KVL02847}, {"KVL02848", ENCA.KVL02848}, {"KVL02849", ENCA.KVL02849},
                 {"KVL02850", ENCA.KVL02850}, {"KVL02855", ENCA.KVL02855}, {"KVL02857", ENCA.KVL02857},
                 {"KVL02858", ENCA.KVL02858}};
  for (const auto& n : numbers) EXPECT_EQ(n.value, 0) << n.field;
}

TEST_F(WorkshopParameters, InChangeModeTheyGoWithTheSaveAndNotBefore) {
  StoreDocument();
  sets.MODO = Request::Change;
  waybill::AfterSaveProcedures none;
  workshop::WorkshopDocument kind(sets, none);
  Document doc(kind.Tables());
  // Loaded before the parameters are applied, so that they change the loaded values and the save
  // writes the result.
  ASSERT_TRUE(doc.Load());
  workshop::ApplyParameters(Cancelled(), cancelledClient, sets);
  // Nothing written until the save.
  Access::KVL02850->ClearBuffer();
  // Reads the stored row through the second access, with its own buffer AMDOC. Fetching into MDOC
  // would overwrite the changes still waiting for the save.
  ASSERT_TRUE(Fetch(Access::KVL02850, KVL02800::PKDOCUMENTO, "TA", 5));
  EXPECT_EQ(AMDOC.KVL02831, 0);
  SaveFailure failure;
  ASSERT_TRUE(SaveDocument(doc, failure)) << failure.text;
  ASSERT_TRUE(Fetch(KVL02800::PKDOCUMENTO, "TA", 5));
  EXPECT_EQ(MDOC.KVL02831, 1);
  EXPECT_EQ(MDOC.KVL02803, 99u);
  ASSERT_TRUE(Fetch(KVL02840::PKENCABEZADO, "TA", 5, "Cliente"));
  EXPECT_EQ(std::string(ENCA.KVL02844.Clip()), "DOCUMENTOS CANCELADOS");
  ASSERT_TRUE(Fetch(KVL02860::PKID_DOCUMENTO, "TA", 5));
  EXPECT_EQ(std::string(FEDOC.KVL02872.Clip()), "CLIENTE EQUIVOCADO");
  // Not cancelled, or no cancelled-sales client: the client stays.
  workshop::DocumentParameters kept = Cancelled();
  // The cancellation date and reason stay filled in; the flag alone decides that the client is
  // kept.
  kept.cancelled = 0;
  EXPECT_FALSE(workshop::ApplyParameters(kept, cancelledClient, sets));
  // An empty cancelled-sales client has id 0, so there is nobody to put in place of client 7, even
  // though the document is cancelled.
  EXPECT_FALSE(workshop::ApplyParameters(Cancelled(), {}, sets));
}

}  // namespace
}  // namespace kvl::test
