// Saving a workshop document: the checks of a new document's folio, every
// row the one transaction writes, a failure anywhere undoing all of it, the
// work order's stamp checked inside the transaction, two stations on one
// proposed folio, and the steps after the commit.
#include "documents/workshop/save.h"
#include "documents/workshop/workshop_document.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/cfd/rows.h"
#include "common/folios/folios.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/core/datetime.h"
#include "wsform_fixture.h"

namespace kvl::test::save_test {
namespace {

// Validity ranges, deliveries and document dates are stated relative to this fixed day, so no
// result depends on the clock.
const LONG kDay = Date(3, 12, 2026);
// A fixed save time, 3600001, which lets the tests compare the stored time stamps exactly.
constexpr LONG kTen = 10 * 360000 + 1;

// Holds one station's form state, a document kind built on it and a recorder for the steps after
// the commit. Tests change sets between saves and expect kind to follow.
class WorkshopSave : public WorkshopTest {
 protected:
  // Describes a new document of type TA with a client and a serviced unit. IMPRIME and AFECTA are
  // left alone, so a test that wants printing or posting turns them on itself.
  void SetUp() override {
    WorkshopTest::SetUp();
    sets.MODO = Request::Insert;
    sets.TIPODOCTO = "TA";
    sets.saveTime = kTen;
    sets.mod.CNOMBRE = "TRANSPORTES DEL BAJIO SA";
    sets.mod.CDIRECCION1 = "AV. JUAREZ";
    sets.mod.CDIRECCION2 = "ENTRE HIDALGO Y MORELOS";
    sets.mod.CDIRECCION3 = "CENTRO";
    sets.mod.CLOCALIDAD = "LEON";
    sets.mod.CNUMEXTERIOR = 120;
    sets.mod.CNUMINTERIOR = "B";
    sets.mod.CCIUDAD = 5;
    sets.mod.CESTADO = 11;
    sets.mod.CCP = 37000;
    sets.mod.CTELEFONO = 4771234;
    sets.mod.CRFC = "TBA010101AB1";
    sets.mod.CPERSONA = "Moral";
    sets.equipment.kind = "Unidad";
    sets.equipment.id = 12;
    sets.equipment.odometer = 150000;
    // The four recorders append their name and arguments to one list, so a single comparison
    // checks which steps ran, in what order and on what folio and dates.
    procedures.generaCFD = [this](std::string_view type, LONG first, LONG last) {
      calls.push_back("GeneraCFD " + std::string(type) + " " + std::to_string(first) + " " + std::to_string(last));
    };
    procedures.llenadoDoctos = [this](std::string_view type, ULONG first, ULONG last, LONG from, LONG to,
                                      std::string_view which, int amounts) {
      calls.push_back("LlenadoDoctos " + std::string(type) + " " + std::to_string(first) + " " +
                      std::to_string(last) + " " + std::to_string(from) + " " + std::to_string(to) + " " +
                      std::string(which) + " " + std::to_string(amounts));
    };
    procedures.afectaDoctos = [this](std::string_view type, ULONG first, ULONG last, LONG from, LONG to) {
      calls.push_back("AfectaDoctos " + std::string(type) + " " + std::to_string(first) + " " +
                      std::to_string(last) + " " + std::to_string(from) + " " + std::to_string(to));
    };
    procedures.afectaCartera = [this](std::string_view type, ULONG first, ULONG last, LONG from, LONG to) {
      calls.push_back("AfectaCartera " + std::string(type) + " " + std::to_string(first) + " " +
                      std::to_string(last) + " " + std::to_string(from) + " " + std::to_string(to));
    };
  }

  // Builds the header in the shared MDOC buffer and stores nothing. The buffer is cleared first
  // because an earlier fetch or save leaves its row there. Order 0 means a document without a work
  // order.
  static void NewHeader(ULONG folio, ULONG order = 0) {
    Access::KVL02800->ClearBuffer();
    MDOC.KVL02801 = "TA";
    MDOC.KVL02802 = folio;
    MDOC.KVL02803 = 7;
    MDOC.KVL02805 = kDay;
    MDOC.KVL02806 = kDay + 30;
    MDOC.KVL02808 = order;
    MDOC.KVL02832 = 16;
  }
  // A task line, a free line, a concept with an amount and one without, a
  // classifier value; the totals computed as the form computes them.
  static void FillLines(Document& doc) {
    // The lines carry no VAT of their own, so the header's 16 % applies to both: 500 + 2 x 150 =
    // 800.00, VAT 128.00, and with the concept of 100 the total is 1028.00. MDOC must therefore be
    // filled before this runs.
    std::vector<KVL02900> items(2);
    items[0].KVL02904 = 1;
    items[0].KVL02905 = "CAMBIO DE ACEITE";
    items[0].KVL02909 = "NO";
    items[0].KVL02910 = Decimal<13, 5>("500");
    items[0].KVL02911 = Decimal<11, 3>("1");
    items[1].KVL02905 = "LAVADO";
    items[1].KVL02906 = "SERV";
    items[1].KVL02909 = "NO";
    items[1].KVL02910 = Decimal<13, 5>("150");
    items[1].KVL02911 = Decimal<11, 3>("2");
    std::vector<KVL02820> concepts(2);
    concepts[0].KVL02823 = 3;
    concepts[0].KVL02824 = Decimal<11, 2>("100");
    // The amount is left at zero on purpose: a new document drops such a concept when it is saved,
    // a changed one keeps it.
    concepts[1].KVL02823 = 4;
    // Has to come before the lines are added to the document, since it writes their subtotals, VAT
    // and totals into items.
    workshop::CalculateTotals(MDOC, items, concepts, workshop::DiscountMode::Percentage);
    for (const KVL02900& line : items) doc.Add(workshop::kItems, &line);
    for (const KVL02820& c : concepts) doc.Add(workshop::kConcepts, &c);
    KVL02810 classifier{};
    classifier.KVL02813 = 2;
    classifier.KVL02814 = 9;
    doc.Add(workshop::kClassifiers, &classifier);
  }
  // Rebuilds the header, so whatever a test put into MDOC beforehand is lost. It goes straight to
  // the save without CompletionNotice, which leaves the checks inside the transaction as the ones
  // at work.
  bool SaveNew(ULONG folio, SaveFailure& failure, ULONG order = 0) {
    NewHeader(folio, order);
    Document doc(kind.Tables());
    FillLines(doc);
    return SaveDocument(doc, failure);
  }
  // The stored document of folio in MDOC, its lines loaded.
  std::unique_ptr<Document> Stored(ULONG folio) {
    // The fetch puts the header into MDOC and Load then reads the lines that belong to it, so the
    // order matters. A caller edits MDOC after this call, not before it.
    EXPECT_TRUE(Fetch(KVL02800::PKDOCUMENTO, "TA", folio));
    auto doc = std::make_unique<Document>(kind.Tables());
    EXPECT_TRUE(doc->Load());
    return doc;
  }
  // Counts whole tables instead of one folio, so it suits only a test in which no document has
  // been stored successfully.
  void ExpectNothingStored() {
    for (AccessRef t : {Access::KVL02800, Access::KVL02810, Access::KVL02820, Access::KVL02830, Access::KVL02840,
                        Access::KVL02860, Access::KVL02900})
      EXPECT_EQ(Count(t), 0) << t.table().label;
  }

  workshop::WorkshopSets sets;
  waybill::AfterSaveProcedures procedures;
  std::vector<std::string> calls;
  // Declared after sets and procedures because it is constructed from them, and members are
  // initialized in the order of declaration.
  workshop::WorkshopDocument kind{sets, procedures};
};

TEST_F(WorkshopSave, ANewCertifiedDocumentStoresEveryRowThenSealsPrintsAndPostsInOrder) {
  // The counter stands at 41, so 42 is the next folio. It lies inside the approved 1 to 100, and
  // the day lies inside the validity and after the last document's date, so no check objects.
  AddType("TA", 41, "taller.cer", 0, kDay - 10, kDay + 10, 1, 100, kDay - 1);
  AddTask(1, "CAMBIO DE ACEITE", "500");
  AddOrder(70, kDay - 1);
  sets.IMPRIME = 1;
  sets.AFECTA = 1;
  GLO.CARVORN = 1;  // receivables kept in the sibling system
  // CompletionNotice reads the header in MDOC, so it is needed here although SaveNew builds the
  // same header again.
  NewHeader(42, 70);
  ASSERT_EQ(workshop::CompletionNotice(sets), "");
  SaveFailure failure;
  ASSERT_TRUE(SaveNew(42, failure, 70)) << failure.text;
  const std::string d = std::to_string(kDay);
  // Sealing comes first, then printing, then posting. With CARVORN at 1 the posting goes to
  // AfectaCartera, and AfectaDoctos must not appear.
  EXPECT_EQ(calls, (std::vector<std::string>{"GeneraCFD TA 42 42",
                                             "LlenadoDoctos TA 42 42 " + d + " " + d + " Pendientes 1",
                                             "AfectaCartera TA 42 42 " + d + " " + d}));
  // The header, read again for the list.
  EXPECT_EQ(std::string(MDOC.KVL02801.Clip()), "TA");
  EXPECT_EQ(MDOC.KVL02802, 42u);
  EXPECT_EQ(MDOC.KVL02808, 70u);
  // 800.00 is 500 + 2 x 150. VAT is 16 % of that, because the concept brought none of its own, and
  // the total is 800 + 128 + 100.
  EXPECT_EQ(MDOC.KVL02821.ToString(), "800.00");
  EXPECT_EQ(MDOC.KVL02824.ToString(), "128.00");
  EXPECT_EQ(MDOC.KVL02825.ToString(), "1028.00");
  // Item lines numbered in order; the empty concept removed; the classifier.
  Access::KVL02900->ClearBuffer();
  // RowsAt finds the lines through the type and folio set in the buffer, which is why it is
  // cleared and filled first.
  DDOC.KVL02901 = "TA";
  DDOC.KVL02902 = 42;
  const auto items = cfd::RowsAt<KVL02900>(*Access::KVL02900, KVL02900::FKID_DOCTO, 2);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].KVL02904, 1u);
  EXPECT_EQ(items[0].KVL02922.ToString(), "500.00");
  EXPECT_EQ(std::string(items[1].KVL02905.Clip()), "LAVADO");
  EXPECT_EQ(items[1].KVL02918.ToString(), "300.00");
  // The two lines were added without numbers, so the save has to give them different ones.
  EXPECT_NE(items[0].KVL02903, items[1].KVL02903);
  Access::KVL02820->ClearBuffer();
  // Two concepts went in. Number 4 had no amount and is gone, so number 3 is the one left to
  // fetch.
  ASSERT_EQ(Count(Access::KVL02820), 1);
  EXPECT_TRUE(Fetch(KVL02820::PKCONCEPTODOCTO, "TA", 42, 3));
  EXPECT_EQ(Count(Access::KVL02810), 1);
  // The serviced unit.
  ASSERT_TRUE(Fetch(KVL02830::PKID_DOCUMENTO, "TA", 42));
  // The odometer is a number in the form state but is stored as text.
  EXPECT_EQ(std::string(CPOR.KVL02836.Clip()), "150000");
  EXPECT_EQ(CPOR.KVL02838, 12u);
  EXPECT_EQ(std::string(CPOR.KVL02841.Clip()), "Unidad");
  EXPECT_EQ(std::string(CPOR.KVL02847.Clip()), "Cliente");
  // The client's party header.
  ASSERT_EQ(Count(Access::KVL02840), 1);
  ASSERT_TRUE(Fetch(KVL02840::PKENCABEZADO, "TA", 42, "Cliente"));
  EXPECT_EQ(std::string(ENCA.KVL02844.Clip()), "TRANSPORTES DEL BAJIO SA");
  // The three address fields do not land in sequence: the first goes to KVL02845, the third to
  // KVL02846 and the second to KVL02853.
  EXPECT_EQ(std::string(ENCA.KVL02845.Clip()), "AV. JUAREZ");
  EXPECT_EQ(std::string(ENCA.KVL02846.Clip()), "CENTRO");
  EXPECT_EQ(ENCA.KVL02847, 5u);
  EXPECT_EQ(ENCA.KVL02848, 11u);
  EXPECT_EQ(ENCA.KVL02849, 37000u);
  EXPECT_EQ(ENCA.KVL02850, 4771234);
  EXPECT_EQ(std::string(ENCA.KVL02851.Clip()), "TBA010101AB1");
  EXPECT_EQ(std::string(ENCA.KVL02853.Clip()), "ENTRE HIDALGO Y MORELOS");
  EXPECT_EQ(std::string(ENCA.KVL02854.Clip()), "LEON");
  EXPECT_EQ(ENCA.KVL02855, 120u);
  EXPECT_EQ(std::string(ENCA.KVL02856.Clip()), "B");
  EXPECT_EQ(std::string(ENCA.KVL02860.Clip()), "Moral");
  // The electronic-invoice row, the order's stamp, the type's counter.
  ASSERT_TRUE(Fetch(KVL02860::PKID_DOCUMENTO, "TA", 42));
  EXPECT_EQ(FEDOC.KVL02863, static_cast<ULONG>(kTen));
  EXPECT_EQ(std::string(FEDOC.KVL02873.Clip()), "TA");
  const KVL09800 order = StoredOrder(70);
  EXPECT_EQ(std::string(order.KVL09823.Clip()), "TA");
  // The order now points back to the document by type and folio. This stamp is what later refuses
  // the order to another document.
  EXPECT_EQ(order.KVL09824, 42u);
  const KVL02100 type = StoredType("TA");
  // The counter moves from 41 to the saved folio, and the type also records the day and time of
  // this save.
  EXPECT_EQ(type.KVL02105, 42u);
  EXPECT_EQ(type.KVL02130, static_cast<ULONG>(kDay));
  EXPECT_EQ(type.KVL02131, static_cast<ULONG>(kTen));
}

// Saves a document as new, then loads and saves it again as a change. IMPRIME and AFECTA stay on
// throughout, so the missing calls follow from the mode and not from the settings.
TEST_F(WorkshopSave, AChangedDocumentIsSealedAgainNeitherPrintedNorPosted) {
  AddType("TA", 0, "taller.cer");
  sets.IMPRIME = 1;
  sets.AFECTA = 1;
  SaveFailure failure;
  ASSERT_TRUE(SaveNew(1, failure)) << failure.text;
  // Forgets what the first save recorded, so the list compared below belongs to the change alone.
  calls.clear();
  sets.MODO = Request::Change;
  auto doc = Stored(1);
  // Changed after Stored, which would otherwise overwrite the buffer with the stored header.
  MDOC.KVL02810 = "CAMBIADO";
  sets.mod.CNOMBRE = "OTRO NOMBRE";
  // The first save kept one concept of its two. With this empty one added, the changed document
  // must end with two.
  KVL02820 empty{};
  empty.KVL02823 = 8;
  doc->Add(workshop::kConcepts, &empty);
  // Optional data of the form: when present, the save writes its day and reason into the
  // electronic-invoice row, as checked at the end.
  sets.cancellation = workshop::CancellationData{static_cast<ULONG>(kDay), 5, "ERROR DE CAPTURA"};
  ASSERT_TRUE(SaveDocument(*doc, failure)) << failure.text;
  EXPECT_EQ(calls, std::vector<std::string>{"GeneraCFD TA 1 1"});
  // The first save took the counter from 0 to 1, and saving the same folio again must not move it.
  EXPECT_EQ(StoredType("TA").KVL02105, 1u);
  EXPECT_EQ(Count(Access::KVL02840), 1) << "the header rewritten, not doubled";
  EXPECT_EQ(Count(Access::KVL02820), 2) << "a changed document keeps a concept without amount";
  EXPECT_EQ(Count(Access::KVL02830), 1);
  ASSERT_TRUE(Fetch(KVL02840::PKENCABEZADO, "TA", 1, "Cliente"));
  EXPECT_EQ(std::string(ENCA.KVL02844.Clip()), "OTRO NOMBRE");
  ASSERT_TRUE(Fetch(KVL02860::PKID_DOCUMENTO, "TA", 1));
  EXPECT_EQ(FEDOC.KVL02870, static_cast<ULONG>(kDay));
  EXPECT_EQ(std::string(FEDOC.KVL02872.Clip()), "ERROR DE CAPTURA");
}

// from and to bound the validity, first and last the approved folios, and lastDate is the day of
// the type's last document. Zero dates set no limit in the cases that use them. An empty notice
// means the document is accepted.
struct CheckCase {
  const char* what;
  ULONG from, to, first, last, lastDate;
  ULONG folio;
  const char* notice;
};

TEST_F(WorkshopSave, TheChecksOfANewCertifiedDocumentAtTheirBoundaries) {
  const ULONG day = static_cast<ULONG>(kDay);
  // The document is dated kDay in every case, and the limits move around it. Both ends of each
  // range are inclusive: with folios up to 50, 50 passes and 51 is refused. A last document on the
  // same day passes, and one a day later refuses.
  const CheckCase cases[] = {
      {"dated the first day of validity", day, day + 5, 1, 50, 0, 10, ""},
      {"dated before the validity", day + 1, day + 5, 1, 50, 0, 10,
       "El folio está fuera del rango de fechas de vigencia ..."},
      {"dated the last day", day - 5, day, 1, 50, 0, 10, ""},
      {"dated after the validity", day - 5, day - 1, 1, 50, 0, 10,
       "El folio está fuera del rango de fechas de vigencia ..."},
      {"the last approved folio", 0, 0, 1, 50, 0, 50, ""},
      {"one above it", 0, 0, 1, 50, 0, 51, "El folio está fuera del rango de folios aprobados ..."},
      {"the first approved folio", 0, 0, 10, 50, 0, 10, ""},
      {"one below it", 0, 0, 10, 50, 0, 9, "El folio está fuera del rango de folios aprobados ..."},
      {"last document the same day", 0, 0, 1, 50, day, 10, ""},
      {"last document a day later", 0, 0, 1, 50, day + 1, 10,
       "No puede registrar documentos con fechas anteriores al ultimo documento registrado ..."},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The type is stored anew for each case and deleted at the end of it, so that TA exists once
    // with the limits of that case.
    AddType("TA", 0, "taller.cer", 0, c.from, c.to, c.first, c.last, c.lastDate);
    NewHeader(c.folio);
    EXPECT_EQ(workshop::CompletionNotice(sets), c.notice);
    Exec("DELETE FROM KVL02100");
  }
}

// Uses CompletionNotice alone. Besides returning the text, it puts the replacement folio into
// MDOC, so pressing again works without typing.
TEST_F(WorkshopSave, ATakenFolioProposesTheHighestPlusOneAndTheChecksFollowTheChosenType) {
  AddType("TA", 0);
  // Certified, with approved folios 1 to 5. It comes into play when it becomes the chosen type
  // below.
  AddType("TX", 0, "x.cer", 0, 0, 0, 1, 5);
  // The gaps at 16, 17 and 19 are there to show that none is reused: the proposal is 20 + 1 = 21.
  // Document 30 belongs to type TB and must not push it to 31.
  for (ULONG folio : {15u, 18u, 20u}) AddDocument("TA", folio);
  AddDocument("TB", 30);
  NewHeader(15);
  EXPECT_EQ(workshop::CompletionNotice(sets), folios::TakenFolioNotice("TA", 15, 21));
  EXPECT_EQ(MDOC.KVL02802, 21u);
  EXPECT_EQ(workshop::CompletionNotice(sets), "") << "the replacement passes the next press";
  // A type typed over the chosen one keeps the chosen type's checks: the
  // certified type TX chosen refuses a folio outside its range whatever the
  // typed type says.
  sets.TIPODOCTO = "TX";
  // NewHeader still writes TA into MDOC, so the refusal of 21 can come only from the range of TX,
  // taken from sets.TIPODOCTO.
  NewHeader(21);
  EXPECT_EQ(workshop::CompletionNotice(sets), "El folio está fuera del rango de folios aprobados ...");
}

TEST_F(WorkshopSave, ANewDocumentOnTheGeneralCounterRaisesItNeverLowersIt) {
  // The last argument puts the type on the general counter. Its own counter of 7 must then stay
  // untouched, while the date of the last document is still recorded on the type.
  AddType("TA", 7, "", 1);
  SetGeneralCounter(30);
  SaveFailure failure;
  ASSERT_TRUE(SaveNew(31, failure)) << failure.text;
  EXPECT_EQ(StoredGeneralCounter(), 31u);
  EXPECT_EQ(StoredType("TA").KVL02105, 7u);
  EXPECT_EQ(StoredType("TA").KVL02130, static_cast<ULONG>(kDay));
  // Folio 12 is free and is saved, but it lies below the general counter's 31, which therefore
  // stays where it is.
  ASSERT_TRUE(SaveNew(12, failure)) << failure.text;
  EXPECT_EQ(StoredGeneralCounter(), 31u);
}

// One write of the save to be made to fail, with the notice the clerk should get for it.
struct RefusalCase {
  const char* what;
  const char* trigger;  // after "CREATE TRIGGER refused BEFORE "
  const char* notice;   // empty: the file layer's failure
};

TEST_F(WorkshopSave, AFailureAnywhereInTheSaveLeavesNoDocumentStampOrCounter) {
  // The cases hit writes to different tables, up to the last one. A failure that late proves that
  // the header, lines, counter and stamp written before it are undone too.
  const RefusalCase cases[] = {
      {"an item line", "INSERT ON KVL02900", ""},
      {"the counter", "UPDATE ON KVL02100", "No se actualizo consecutivo de documentos . . . "},
      {"the serviced equipment", "INSERT ON KVL02830", "No se actualizo carta porte . . . "},
      {"the party header", "INSERT ON KVL02840", "No se actualizo origen en encabezado de documentos . . . "},
      {"the order's stamp", "UPDATE ON KVL09800", "No se actualizo tabla de mantenimientos . . . "},
      {"the electronic-invoice row, the last write", "INSERT ON KVL02860", workshop::kInvoiceNotSaved},
  };
  // The type is certified and printing is on, so an empty call list below shows that the failure
  // stopped those steps, not that there was nothing to do.
  AddType("TA", 41, "taller.cer");
  AddOrder(70, kDay);
  sets.IMPRIME = 1;
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The trigger aborts the chosen statement inside the database, so the failure takes the same
    // path as a real one.
    Exec(std::string("CREATE TRIGGER refused BEFORE ") + c.trigger + " BEGIN SELECT RAISE(ABORT, 'forzado'); END");
    SaveFailure failure;
    // Folio 42 and order 70 serve in every round, which works only because the previous round left
    // nothing behind.
    EXPECT_FALSE(SaveNew(42, failure, 70));
    EXPECT_TRUE(failure);
    // Where the case has no notice of its own, the text belongs to the file layer and is not
    // compared. It is enough that a failure was reported.
    if (*c.notice) {
      EXPECT_EQ(failure.text, c.notice);
    }
    ExpectNothingStored();
    EXPECT_EQ(StoredType("TA").KVL02105, 41u);
    EXPECT_EQ(StoredOrder(70).KVL09824, 0u);
    EXPECT_TRUE(calls.empty()) << "nothing sealed, printed or posted";
    // The trigger has the same name in each round, so it must go before the next one is created.
    Exec("DROP TRIGGER refused");
  }
}

// A delivered of 0 is an order still open. saleType and saleFolio are the stamp the order already
// bears, blank and 0 when no document holds it.
struct OrderCase {
  const char* what;
  ULONG delivered;
  BYTE cancelled;
  const char* saleType;
  ULONG saleFolio;
  bool saved;
};

// SaveNew skips the form's notice, so these refusals come from the save itself. The rest of the
// test builds on the first case, which leaves folio 11 holding order 81.
TEST_F(WorkshopSave, ATypedOrderPassesThePickersTestsInsideTheSave) {
  const OrderCase cases[] = {
      {"delivered, pending", static_cast<ULONG>(kDay), 0, "", 0, true},
      {"still open", 0, 0, "", 0, false},
      {"cancelled", static_cast<ULONG>(kDay), 1, "", 0, false},
      {"documented by another document", static_cast<ULONG>(kDay), 0, "TA", 3, false},
  };
  AddType("TA", 0);
  // Both numbers are raised before use, so the cases run on folios 11 to 14 and orders 81 to 84.
  ULONG folio = 10;
  ULONG order = 80;
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.what);
    AddOrder(++order, c.delivered, c.cancelled, c.saleType, c.saleFolio);
    SaveFailure failure;
    EXPECT_EQ(SaveNew(++folio, failure, order), c.saved);
    if (!c.saved) {
      EXPECT_EQ(failure.text, workshop::OrderNotAvailable(order));
      EXPECT_FALSE(Fetch(KVL02800::PKDOCUMENTO, "TA", folio));
      // A refused save must leave the stamp as it found it: 0 for the open and the cancelled
      // order, 3 for the one held by another document.
      EXPECT_EQ(StoredOrder(order).KVL09824, c.saleFolio) << "the stamp left as it was";
    } else {
      EXPECT_EQ(StoredOrder(order).KVL09824, folio);
    }
  }
  // A second document on the order already stamped is refused; the
  // document that holds it saves again.
  SaveFailure failure;
  EXPECT_FALSE(SaveNew(50, failure, 81));
  EXPECT_EQ(StoredOrder(81).KVL09824, 11u);
  // In change mode the stamp on order 81 names this very document, TA 11, so it does not count as
  // taken.
  sets.MODO = Request::Change;
  auto doc = Stored(11);
  ASSERT_TRUE(SaveDocument(*doc, failure)) << failure.text;
  EXPECT_EQ(StoredOrder(81).KVL09824, 11u);
  // An order deleted after it was typed is refused to a new document; a
  // stored document whose order is gone saves with the number it keeps.
  ASSERT_TRUE(Fetch(KVL09800::PKID_ORDEN, 81));
  // Deletes the row just fetched into the buffer. The document loaded earlier still carries order
  // 81 and is saved again without it.
  ASSERT_EQ(Access::KVL09800->TryDelete(), Level::Benign);
  ASSERT_TRUE(SaveDocument(*doc, failure)) << failure.text;
  // Back to a new document: the missing order that a change tolerates has to be refused here.
  sets.MODO = Request::Insert;
  EXPECT_FALSE(SaveNew(70, failure, 81));
  EXPECT_EQ(failure.text, workshop::OrderNotAvailable(81));
  EXPECT_FALSE(Fetch(KVL02800::PKDOCUMENTO, "TA", 70));
  // A document without an order touches none.
  AddOrder(90, static_cast<ULONG>(kDay));
  ASSERT_TRUE(SaveNew(60, failure)) << failure.text;
  EXPECT_EQ(StoredOrder(90).KVL09824, 0u);
  EXPECT_TRUE(StoredOrder(90).KVL09823.Blank());
}

TEST_F(WorkshopSave, TwoStationsWithOneProposedFolioGetDistinctFoliosAndTheHighestCounter) {
  AddType("TA", 41);
  // Both stations opened the form on 42 and passed "&Acepta" before either
  // saved; the second finds 42 taken inside its transaction.
  workshop::WorkshopSets second = sets;
  // The copy gives the second station its own form state, above all its own replacementFolio,
  // while both work on the same stored tables.
  workshop::WorkshopDocument secondKind(second, procedures);
  NewHeader(42);
  // Neither station has stored anything yet, so both pass with the same folio. That is why this
  // check cannot replace the one inside the transaction.
  ASSERT_EQ(workshop::CompletionNotice(sets), "");
  ASSERT_EQ(workshop::CompletionNotice(second), "");
  SaveFailure failure;
  ASSERT_TRUE(SaveNew(42, failure)) << failure.text;
  // The first save left its own row in MDOC, so the second station's header is built again, still
  // on 42.
  NewHeader(42);
  {
    Document doc(secondKind.Tables());
    FillLines(doc);
    EXPECT_FALSE(SaveDocument(doc, failure));
  }
  EXPECT_EQ(failure.text, folios::TakenFolioNotice("TA", 42, 43));
  EXPECT_EQ(failure.caption, "A V I S O");
  // The refusal leaves the next free folio in the station's state: 42 is the highest stored, so 43
  // is offered.
  ASSERT_EQ(second.replacementFolio, 43u);
  EXPECT_EQ(Count(Access::KVL02800), 1);
  // The second attempt takes the offered folio and a new Document with its lines added again. The
  // final counts of two show that the refused attempt left no rows.
  NewHeader(second.replacementFolio);
  Document doc(secondKind.Tables());
  FillLines(doc);
  ASSERT_TRUE(SaveDocument(doc, failure)) << failure.text;
  EXPECT_EQ(Count(Access::KVL02800), 2);
  EXPECT_EQ(StoredType("TA").KVL02105, 43u);
  EXPECT_EQ(Count(Access::KVL02830), 2);
  EXPECT_EQ(Count(Access::KVL02840), 2);
}

// Two stations, each a thread with its own connections and managers, save
// new documents of one type at once on the folio each form offered: a folio
// the other stored meanwhile is refused inside the save and the clerk
// presses again on the folio the refusal offers, as the form does.
TEST_F(WorkshopSave, TwoStationsAtOnceNeverShareAFolioAndLeaveTheCounterAtTheHighest) {
  // Both stations start from counter 0 and compete for the same folios. How often they collide
  // depends on the scheduling, so the test checks the final state and not the number of refusals.
  AddType("TA", 0);
  constexpr int kEach = 8;
  std::vector<ULONG> saved[2];
  int refusals[2] = {0, 0};
  // Runs on its own thread. The outer variables are captured by reference, but each station writes
  // only the elements at its own index, so the two need no lock.
  auto station = [&](int s) {
    // Connections and managers belong to the thread, so each station sets them up and opens the
    // tables it will use, and DictionaryKill closes the work at the end.
    DictionaryInit();
    for (AccessRef t : {Access::KVL02000, Access::KVL02100, Access::KVL02800, Access::KVL02810, Access::KVL02820,
                        Access::KVL02830, Access::KVL02840, Access::KVL02850, Access::KVL02860, Access::KVL02900,
                        Access::KVL09800})
      ASSERT_EQ(t->TryOpen(), Level::Benign);
    workshop::WorkshopSets own = sets;
    // Left empty, so the threads do not append to the fixture's calls list, which has no lock.
    waybill::AfterSaveProcedures none;
    workshop::WorkshopDocument ownKind(own, none);
    for (int n = 0; n < kEach; ++n) {
      // Reads the type again for each document, since the other station may have raised the
      // counter in the meantime.
      ASSERT_TRUE(Fetch(KVL02100::PKID_TIPODOCTO, "TA"));
      ULONG folio = folios::NextFolio(TDOC, 0);
      bool done = false;
      // The bound turns endless refusals into a failed test instead of a hang. An attempt rebuilds
      // header and document from the start.
      for (int attempt = 0; attempt < 200 && !done; ++attempt) {
        NewHeader(folio);
        // The folio was already taken before the save began. The notice has put a free one into
        // MDOC, and the next attempt takes it from there.
        if (workshop::CompletionNotice(own) != "") {
          folio = MDOC.KVL02802;
          continue;
        }
        Document doc(ownKind.Tables());
        FillLines(doc);
        SaveFailure failure;
        done = SaveDocument(doc, failure);
        // Here the folio passed the notice but was stored by the other station before this save
        // reached its own check. The folio offered by the refusal is used next.
        if (!done && own.replacementFolio != 0) {
          ++refusals[s];
          folio = own.replacementFolio;
        }
      }
      ASSERT_TRUE(done) << "station " << s << " could not save";
      saved[s].push_back(folio);
    }
    DictionaryKill();
  };
  std::thread one(station, 0), two(station, 1);
  // Both threads must have ended before their vectors and the tables are read.
  one.join();
  two.join();
  std::set<ULONG> all(saved[0].begin(), saved[0].end());
  all.insert(saved[1].begin(), saved[1].end());
  // A set drops duplicates, so it holds 16 folios only if no folio was given twice.
  EXPECT_EQ(all.size(), 2u * kEach);
  // The set is ordered, so its last element is the highest folio saved. A station finishing late
  // with a lower one must not have pulled the counter back.
  EXPECT_EQ(StoredType("TA").KVL02105, *all.rbegin());
  EXPECT_EQ(Count(Access::KVL02800), 2 * kEach);
  EXPECT_EQ(Count(Access::KVL02830), 2 * kEach);
  EXPECT_EQ(Count(Access::KVL02840), 2 * kEach);
  // FillLines adds two item lines to a document, so 16 documents make 32.
  EXPECT_EQ(Count(Access::KVL02900), 4 * kEach);
}

// A new document is posted to the receivables the company keeps: its own
// or the sibling system's; one that is not to be posted goes to neither.
TEST_F(WorkshopSave, ANewDocumentIsPostedWhereTheCompanyKeepsItsReceivables) {
  AddType("TA", 0);
  // sibling chooses the receivables system and posts whether to post at all. An empty call means
  // that nothing may be recorded.
  const struct {
    BYTE sibling;
    BYTE posts;
    const char* call;
  } cases[] = {{0, 1, "AfectaDoctos"}, {1, 1, "AfectaCartera"}, {0, 0, ""}, {1, 0, ""}};
  ULONG folio = 50;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.sibling) + "/" + std::to_string(c.posts));
    GLO.CARVORN = c.sibling;
    sets.AFECTA = c.posts;
    // Printing is off and the type has no certificate, so a posting is the one step that could
    // show up in calls.
    sets.IMPRIME = 0;
    calls.clear();
    SaveFailure failure;
    ASSERT_TRUE(SaveNew(++folio, failure)) << failure.text;
    const std::string d = std::to_string(kDay), f = std::to_string(folio);
    // Posting receives the folio as both first and last and the document's day as both dates, a
    // range of exactly one document.
    EXPECT_EQ(calls, *c.call ? std::vector<std::string>{std::string(c.call) + " TA " + f + " " + f + " " + d + " " + d}
                             : std::vector<std::string>{});
  }
  // GLO is not a member of the fixture, so the value set by the last case is put back here.
  GLO.CARVORN = 0;
}

}  // namespace
}  // namespace kvl::test
