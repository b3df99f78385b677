// A new waybill's folio taken inside its save's transaction: a folio another
// station stored meanwhile is replaced by the next free one without a word
// when the form offered it, and refused once with the taken-folio notice
// when it was typed by hand; the completion checks leave the offered folio to
// the save. Many stations saving at once press "&Acepta" once a waybill.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/folios/folios.h"
#include "documents/waybill/completion_checks.h"
#include "documents/waybill/waybill_document.h"
#include "documents/waybill/waybill_save.h"
#include "folio_stations.h"
#include "runtime/abc/error/request.h"
#include "tables/documents.h"
#include "tables/freight_agreements.h"
#include "tables/sales.h"
#include "tables/traffic_catalogs.h"
#include "tables/trips.h"
#include "waybill_fixture.h"

namespace kvl::test::taken_folio_test {
namespace {

constexpr LONG kDay = 80000;

waybill::WaybillSeams FolioSteps() {
  waybill::WaybillSeams steps;
  steps.saveBefore = waybill::WiredSeams().saveBefore;
  steps.saveWithin = waybill::WiredSeams().saveWithin;
  return steps;
}

class TakenFolio : public WaybillTest {
 protected:
  void SetUp() override {
    WaybillTest::SetUp();
    for (AccessRef t : {Access::KVL02700, Access::KVL02810, Access::KVL02820, Access::KVL02830, Access::KVL02840,
                        Access::KVL02860, Access::KVL02910, Access::KVL03000, Access::KVL03910, Access::KVL03920})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
    ASSERT_EQ(Relate::KVL02800->Open(), Level::Benign);
    sets.loc.MODO = Request::Insert;
    sets.mod.RAZON = "Remitente";
  }

  static void AddType(const char* code, ULONG counter, BYTE general, const char* certificate = "",
                      ULONG firstApproved = 0, ULONG lastApproved = 0) {
    Access::KVL02100->ClearBuffer();
    TDOC.KVL02101 = code;
    TDOC.KVL02102 = "Carta porte";
    TDOC.KVL02104 = general;
    TDOC.KVL02105 = counter;
    TDOC.KVL02121 = certificate;
    TDOC.KVL02128 = firstApproved;
    TDOC.KVL02129 = lastApproved;
    ASSERT_EQ(Access::KVL02100->TryInsert(), Level::Benign);
  }

  // A new waybill of type CP with folio saved as the form saves it, the
  // form having offered offered.
  bool Save(ULONG folio, ULONG offered, SaveFailure& failure) {
    Access::KVL02800->ClearBuffer();
    MDOC.KVL02801 = "CP";
    MDOC.KVL02802 = folio;
    MDOC.KVL02805 = kDay;
    sets.offeredFolio = offered;
    Document doc(kind.Tables());
    KVL02910 goods{};
    goods.KVL02914 = "CAJAS";
    goods.KVL02920 = Decimal<11, 2>("250");
    doc.Add(waybill::kGoods, &goods);
    return SaveDocument(doc, failure);
  }

  // The folios of type CP stored, in order.
  std::vector<ULONG> StoredFolios() {
    std::vector<ULONG> folios;
    storage::Table* t = Access::KVL02800->Scratch();
    if (t == nullptr || !t->set(&KVL02800::PKDOCUMENTO)) return folios;
    while (t->next()) {
      const auto& doc = *static_cast<const KVL02800*>(t->record());
      if (doc.KVL02801.Clip() == "CP") folios.push_back(doc.KVL02802);
    }
    return folios;
  }
  static bool WaybillDataOf(ULONG folio) {
    Access::KVL02830->ClearBuffer();
    CPOR.KVL02831 = "CP";
    CPOR.KVL02832 = folio;
    return Access::KVL02830->TryFetch(KVL02830::PKID_DOCUMENTO) == Level::Benign;
  }
  static bool GoodsOf(ULONG folio) {
    Access::KVL02910->ClearBuffer();
    DCPOR.KVL02911 = "CP";
    DCPOR.KVL02912 = folio;
    return Access::KVL02910->SetAt(KVL02910::FKID_DOCUMENTO) == Level::Benign &&
           Access::KVL02910->TryNext() == Level::Benign && DCPOR.KVL02912 == folio;
  }

  waybill::WaybillSets sets;
  const waybill::WaybillSeams steps = FolioSteps();
  const waybill::WaybillDocument kind{sets, steps};
};

struct SaveCase {
  const char* what;
  BYTE general;
  const char* certificate;
  ULONG lastApproved;
  std::vector<ULONG> storedMeanwhile;  // by other stations, after the checks
  ULONG folio, offered;
  // What follows.
  bool saved;
  ULONG savedFolio;        // as stored and left in MDOC
  std::string notice;      // of the refusal
  ULONG offeredAfter;      // the folio the form offers then
  ULONG counterAfter;      // own or general, as the type numbers
};

TEST_F(TakenFolio, TheSaveTakesAFreeFolioUnderTheTypesCounterLock) {
  const SaveCase cases[] = {
      {"offered and free", 0, "", 0, {}, 5, 5, true, 5, "", 5, 5},
      {"offered, taken meanwhile: the next free one, without a word", 0, "", 0, {5, 6, 9}, 5, 5, true, 10, "", 10,
       10},
      {"offered, taken meanwhile, general counter", 1, "", 0, {5, 7}, 5, 5, true, 8, "", 8, 8},
      {"typed and free", 0, "", 0, {9}, 7, 5, true, 7, "", 5, 7},
      {"typed, taken meanwhile: refused once, the next free one offered", 0, "", 0, {5, 9}, 5, 4, false, 5,
       folios::TakenFolioNotice("CP", 5, 10), 10, 0},
      {"offered, its replacement beyond the approved folios", 0, "c.cer", 9, {5, 9}, 5, 5, false, 5,
       "El folio está fuera del rango de folios aprobados ...", 5, 0},
      {"offered, its replacement the last approved folio", 0, "c.cer", 10, {5, 9}, 5, 5, true, 10, "", 10, 10},
  };
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (AccessRef t : {Access::KVL02000, Access::KVL02100, Access::KVL02800, Access::KVL02830, Access::KVL02840,
                        Access::KVL02860, Access::KVL02910})
      ASSERT_TRUE(t->File().empty());
    AddType("CP", 0, c.general, c.certificate, 1, c.lastApproved);
    SetGeneralCounter(0);
    for (ULONG f : c.storedMeanwhile) AddDocument("CP", f);
    SaveFailure failure;
    EXPECT_EQ(Save(c.folio, c.offered, failure), c.saved) << failure.text << failure.error.text;
    EXPECT_EQ(MDOC.KVL02802, c.savedFolio);
    EXPECT_EQ(failure.text, c.notice);
    if (!c.notice.empty()) { EXPECT_EQ(failure.caption, "A V I S O"); }
    EXPECT_EQ(sets.offeredFolio, c.offeredAfter);
    EXPECT_EQ(c.general ? StoredGeneralCounter() : StoredType("CP").KVL02105, c.counterAfter);
    if (c.saved) {
      std::vector<ULONG> expected = c.storedMeanwhile;
      expected.push_back(c.savedFolio);
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(StoredFolios(), expected);
      EXPECT_TRUE(WaybillDataOf(c.savedFolio)) << "the waybill data under the folio taken";
      EXPECT_TRUE(GoodsOf(c.savedFolio)) << "the goods line under the folio taken";
    } else {
      EXPECT_EQ(StoredFolios(), c.storedMeanwhile) << "nothing of the refused save";
      EXPECT_EQ(Count(Access::KVL02830), 0);
      EXPECT_EQ(Count(Access::KVL02910), 0);
    }
  }
}

// "&Acepta" leaves the folio the form offered to the save; a typed folio
// that is taken is told once, and its replacement, offered now, is not told
// again when another station takes it too before the next press.
TEST_F(TakenFolio, TheClerkIsToldOfATakenFolioOnlyWhenTypedAndOnlyOnce) {
  AddType("CP", 0, 0);
  for (ULONG f : {3u, 4u}) AddDocument("CP", f);
  ScriptedDialogue dialogue;
  ULONG offered = 3;
  const auto press = [&](KVL02800& doc) {
    const waybill::CompletionInput in{Request::Insert, "CP", "Remitente", &offered};
    return waybill::CheckCompletion(in, sets.mod, doc, dialogue.Get());
  };
  KVL02800 doc{};
  doc.KVL02801 = "CP";
  doc.KVL02802 = 3;
  EXPECT_EQ(press(doc), waybill::Completion::Save) << "the offered folio goes to the save";
  EXPECT_TRUE(dialogue.told.empty());

  doc.KVL02802 = 4;  // typed
  EXPECT_EQ(press(doc), waybill::Completion::Refused);
  EXPECT_EQ(dialogue.told, std::vector<std::string>{folios::TakenFolioNotice("CP", 4, 5)});
  EXPECT_EQ(doc.KVL02802, 5u);
  EXPECT_EQ(offered, 5u) << "the replacement is offered";

  AddDocument("CP", 5);  // another station takes it
  EXPECT_EQ(press(doc), waybill::Completion::Save);
  EXPECT_EQ(dialogue.told.size(), 1u) << "no second box";
  SaveFailure failure;
  ASSERT_TRUE(Save(doc.KVL02802, offered, failure)) << failure.text;
  EXPECT_EQ(MDOC.KVL02802, 6u);
}

// Sixteen processes of four stations each, on this folder's database, a
// quarter of them typing their folio: every waybill saved under its own
// folio, one press for an offered folio and at most two and one box for a
// typed one.
TEST_F(TakenFolio, ManyStationsSavingAtOncePressAtMostTwiceAndSeeAtMostOneBox) {
  AddType("CP", 0, 0);
  FolioStationsRun run;
  run.typingEvery = 4;
  const FolioStationsOutcome outcome = RunFolioStations(run);
  ASSERT_TRUE(outcome.finished) << "a station could not save (its reason is on the error output)";
  const int all = run.processes * run.threads * run.each;
  EXPECT_EQ(outcome.saves, all);
  std::printf("%d saves, %d presses (%.2f a save, %d at most), %d boxes (%d at most)\n", outcome.saves,
              outcome.presses, static_cast<double>(outcome.presses) / outcome.saves, outcome.mostPresses,
              outcome.boxes, outcome.mostBoxes);
  EXPECT_LE(outcome.presses, 2 * outcome.saves);
  EXPECT_LE(outcome.mostPresses, 2);
  EXPECT_LE(outcome.mostBoxes, 1);
  std::vector<ULONG> expected(static_cast<std::size_t>(all));
  for (int i = 0; i < all; ++i) expected[static_cast<std::size_t>(i)] = static_cast<ULONG>(i + 1);
  EXPECT_EQ(StoredFolios(), expected) << "folios 1 .. N, each once";
  EXPECT_EQ(Count(Access::KVL02830), all);
  EXPECT_EQ(StoredType("CP").KVL02105, static_cast<ULONG>(all));
}

}  // namespace
}  // namespace kvl::test
