// Folios of documents: the types a new document may take, the folio
// offered, a taken folio replaced and the counters kept by the save, also
// by two stations saving at once.
#include "common/folios/folios.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "runtime/abc/files/transaction.h"
#include "waybill_fixture.h"
#include "tables/documents.h"
#include "tables/sales.h"
#include "tables/traffic_aliases.h"

namespace kvl::test::folios_test {
namespace {

// Checks the folio rules from the pure calculations up to two threads saving at once. A folio
// starts as the counter in use plus one, is replaced when a stored document already has it, and
// raises that counter when the document is saved. The counter in use is the type's own or the
// general one, as a flag on the type says, so many cases run for both. The counter step belongs in
// the same transaction as the document, and the last tests check what a failed or competing save
// leaves stored. The fixed date makes the validity cases independent of the day they run.
constexpr LONG kToday = 80000;

class Folios : public WaybillTest {
 protected:
  // The defaults describe a type without a certificate that uses its own counter; the four numbers
  // after the certificate are the validity dates and the approved folio range.
  static void AddType(const char* code, ULONG counter, BYTE general = 0, const char* certificate = "",
                      ULONG from = 0, ULONG to = 0, ULONG first = 0, ULONG last = 0) {
    Access::KVL02100->ClearBuffer();
    TDOC.KVL02101 = code;
    TDOC.KVL02102 = std::string("Tipo ") + code;
    TDOC.KVL02116 = "Factura";
    TDOC.KVL02104 = general;
    TDOC.KVL02105 = counter;
    TDOC.KVL02121 = certificate;
    TDOC.KVL02126 = from;
    TDOC.KVL02127 = to;
    TDOC.KVL02128 = first;
    TDOC.KVL02129 = last;
    ASSERT_EQ(Access::KVL02100->TryInsert(), Level::Benign);
  }
  // The counter step in a write transaction of its own, committed when it
  // succeeds.
  static bool Raise(const folios::SavedDocument& saved, SaveFailure& failure) {
    // Both tables are named because the step may write the type, the general counter or both. When
    // the transaction can't begin, false is answered with the failure left as it was; when the
    // step fails, the rollback drops whatever it had written.
    Transaction t({Access::KVL02000, Access::KVL02100});
    if (!t.Begun()) return false;
    if (!folios::RaiseFolioCounter(saved, failure)) {
      t.Rollback();
      return false;
    }
    return t.Commit() == Level::Benign;
  }
};

// One type and whether it may be offered; the fields follow the order of the rows in the table
// below.
struct ValidCase {
  const char* what;
  const char* certificate;
  ULONG from, to, first, last;
  ULONG counter;
  BYTE general;
  bool valid;
};

TEST_F(Folios, ACertifiedTypeIsOfferedOnlyInItsValidityAndApprovedRange) {
  const ULONG general = 99;
  // A date of 0 leaves that side of the validity open, and both end dates are inclusive. The range
  // is tested on the next folio, not on the counter: with 1 to 100 approved, counter 99 gives 100
  // and passes, counter 100 gives 101 and fails. With the general flag the type's counter is
  // ignored: 99 + 1 = 100 fails against 50 but passes against 100, even though the type's own
  // counter is 500. Without a certificate neither dates nor range count, not even reversed ones.
  const ValidCase cases[] = {
      {"no certificate: always", "", kToday + 1, kToday - 1, 5, 1, 500, 0, true},
      {"open validity, folio in range", "c.cer", 0, 0, 1, 100, 5, 0, true},
      {"approved folios 0 and 0", "c.cer", 0, 0, 0, 0, 5, 0, false},
      {"validity ended yesterday", "c.cer", 0, kToday - 1, 1, 100, 5, 0, false},
      {"validity ends today", "c.cer", 0, kToday, 1, 100, 5, 0, true},
      {"validity starts today", "c.cer", kToday, 0, 1, 100, 5, 0, true},
      {"validity starts tomorrow", "c.cer", kToday + 1, 0, 1, 100, 5, 0, false},
      {"next folio is the last approved", "c.cer", 0, 0, 1, 100, 99, 0, true},
      {"counter at the last approved", "c.cer", 0, 0, 1, 100, 100, 0, false},
      {"next folio is the first approved", "c.cer", 0, 0, 6, 100, 5, 0, true},
      {"next folio below the first", "c.cer", 0, 0, 7, 100, 5, 0, false},
      {"general counter beyond the range", "c.cer", 0, 0, 1, 50, 5, 1, false},
      {"general counter in the range", "c.cer", 0, 0, 1, 100, 500, 1, true},
  };
  for (const ValidCase& c : cases) {
    KVL02100 type{};
    type.KVL02121 = c.certificate;
    type.KVL02126 = c.from;
    type.KVL02127 = c.to;
    type.KVL02128 = c.first;
    type.KVL02129 = c.last;
    type.KVL02105 = c.counter;
    type.KVL02104 = c.general;
    EXPECT_EQ(folios::ValidForNewDocument(type, kToday, general), c.valid) << c.what;
  }
}

TEST_F(Folios, EveryValidTypeIsOfferedInCodeOrderHoweverLongTheList) {
  // Sixty valid types take 299 characters joined with "|".
  for (int i = 59; i >= 0; --i) {
    // Types go in from T159 down to T100, so the order expected below can't come from the order of
    // insertion. Three digits throughout make text order and number order agree.
    const std::string code = "T" + std::to_string(100 + i);
    AddType(code.c_str(), 0);
  }
  AddType("CFDA", 100, 0, "c.cer", 0, 0, 1, 100);  // next folio above its range
  AddType("CFDB", 10, 0, "c.cer", 0, 0, 1, 100);
  Access::KVL02100->ClearBuffer();
  // Marks the buffer as holding a type being edited; the listing has to read the same table
  // without leaving its last record here.
  TDOC.KVL02101 = "KEEP";
  const std::vector<std::string> codes = folios::ValidDocumentTypes(kToday, 0);
  // Sixty plain types plus CFDB, whose next folio is 11; CFDA is left out because 101 lies above
  // 100.
  ASSERT_EQ(codes.size(), 61u);
  EXPECT_EQ(codes.front(), "CFDB");
  EXPECT_EQ(codes[1], "T100");
  EXPECT_EQ(codes.back(), "T159");
  EXPECT_EQ(std::string(TDOC.KVL02101.Clip()), "KEEP") << "the type being edited is not disturbed";
}

TEST_F(Folios, TheFolioOfferedIsTheCounterInUsePlusOne) {
  KVL02100 type{};
  type.KVL02105 = 41;
  EXPECT_EQ(folios::NextFolio(type, 7), 42u);
  // The type's counter still holds 41, so 8 shows that the flag alone decides which counter is
  // used.
  type.KVL02104 = 1;
  EXPECT_EQ(folios::NextFolio(type, 7), 8u);
}

TEST_F(Folios, ATakenFolioIsReplacedByTheTypesHighestPlusOne) {
  AddType("CP", 0);
  // The gaps matter: 121 is free and stays although higher folios exist, while the taken 120 goes
  // to 135 + 1 and not to the free 121 beside it. The neighbours CO, CPA and CPB hold folios that
  // would give another result if the search for the highest left its own type.
  for (ULONG f : {100u, 120u, 135u}) AddDocument("CP", f);
  AddDocument("CPA", 900);  // other types, before and after in key order
  AddDocument("CO", 700);
  AddDocument("CPB", 3);
  EXPECT_EQ(folios::TakenFolioReplacement("CP", 121), std::nullopt) << "a free folio stays";
  EXPECT_EQ(folios::TakenFolioReplacement("CP", 120), 136u);
  EXPECT_EQ(folios::TakenFolioReplacement("CP", 135), 136u);
  EXPECT_EQ(folios::TakenFolioReplacement("CPB", 3), 4u);
  EXPECT_EQ(folios::TakenFolioNotice("CP", 120, 136),
            "El folio ya está registrado:  CP     120| Folio Nuevo:         CP     136");
}

TEST_F(Folios, TheCheckDoesNotDisturbTheDocumentBeingEdited) {
  AddDocument("CP", 5);
  Access::KVL02800->ClearBuffer();
  // The buffer holds the same key as the stored document plus a text that was never saved. A
  // lookup that loaded the stored record here would wipe that text.
  MDOC.KVL02801 = "CP";
  MDOC.KVL02802 = 5;
  MDOC.KVL02810 = "en captura";
  EXPECT_EQ(folios::TakenFolioReplacement("CP", 5), 6u);
  EXPECT_EQ(std::string(MDOC.KVL02810.Clip()), "en captura");
  EXPECT_EQ(MDOC.KVL02802, 5u);
}

// A document's date and time, and the last date and time expected on the type after it.
struct StampCase {
  const char* what;
  LONG date, time;
  ULONG lastDate, lastTime;
};

TEST_F(Folios, TheLastDocumentsDateAndTimeOnlyMoveForward) {
  // Both times are built the same way, so their order is that of the hours: nine is 3240001,
  // eleven 3960001 and one 4680001.
  const ULONG last = kToday, eleven = 11 * 360000 + 1;
  const LONG nine = 9 * 360000 + 1, one = 13 * 360000 + 1;
  const StampCase cases[] = {
      {"an earlier date changes nothing", kToday - 2, one, last, eleven},
      {"the same day keeps the later time", kToday, nine, last, eleven},
      {"the same day at a later time", kToday, one, last, static_cast<ULONG>(one)},
      {"a later date takes date and time", kToday + 1, nine, last + 1, static_cast<ULONG>(nine)},
  };
  for (const StampCase& c : cases) {
    // The date is compared first and the time counts only on the same day. That is why a later
    // date brings in nine even though it is lower than the eleven stored before.
    KVL02100 type{};
    type.KVL02130 = last;
    type.KVL02131 = eleven;
    folios::StampLastDocument(type, c.date, c.time);
    EXPECT_EQ(type.KVL02130, c.lastDate) << c.what;
    EXPECT_EQ(type.KVL02131, c.lastTime) << c.what;
  }
  // The stored date of a new type is 0, so the first document is later than it and is taken.
  KVL02100 fresh{};
  folios::StampLastDocument(fresh, kToday, nine);
  EXPECT_EQ(fresh.KVL02130, last) << "a type without documents takes the first";
}

// The folio being saved and both counters expected afterwards; the counter not in use is checked
// as well.
struct CounterCase {
  const char* what;
  BYTE general;
  ULONG folio;
  ULONG ownAfter, generalAfter;
};

TEST_F(Folios, TheSaveRaisesTheCounterInUseAndNeverLowersIt) {
  // Each case starts with the own counter at 41 and the general one at 10. Folio 42 raises the
  // first to 42, while 40 leaves it at 41, since lowering it would offer folio 41 a second time.
  // With the general flag, 12 raises 10 to 12 and 8 leaves it at 10.
  const CounterCase cases[] = {
      {"own counter raised to the folio", 0, 42, 42, 10},
      {"a free gap below leaves the own counter", 0, 40, 41, 10},
      {"general counter raised, own untouched", 1, 12, 41, 12},
      {"a folio below the general counter leaves it", 1, 8, 41, 10},
  };
  for (const CounterCase& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Access::KVL02100->File().empty());  // each case starts afresh
    ASSERT_TRUE(Access::KVL02000->File().empty());
    AddType("CP", 41, c.general);
    SetGeneralCounter(10);
    SaveFailure failure;
    ASSERT_TRUE(Raise({"CP", c.folio, kToday, 1000}, failure));
    const KVL02100 type = StoredType("CP");
    EXPECT_EQ(type.KVL02105, c.ownAfter);
    EXPECT_EQ(StoredGeneralCounter(), c.generalAfter);
    // The stamp is expected in the cases where no counter moves too, so the type has to be written
    // even when folio 40 or 8 changes no counter.
    EXPECT_EQ(type.KVL02130, static_cast<ULONG>(kToday)) << "the type is written with its last date";
    EXPECT_EQ(type.KVL02131, 1000u);
  }
}

TEST_F(Folios, AMissingTypeMovesNoCounter) {
  SetGeneralCounter(10);
  SaveFailure failure;
  // A type that isn't stored counts as success: the step answers true with an empty failure, and
  // creates neither a type nor a new counter value.
  EXPECT_TRUE(Raise({"XX", 50, kToday, 1}, failure));
  EXPECT_FALSE(failure);
  EXPECT_EQ(StoredGeneralCounter(), 10u);
  EXPECT_EQ(Count(Access::KVL02100), 0);
}

TEST_F(Folios, AGeneralCounterWithoutSettingsIsKeptInANewSettingsRecord) {
  // No settings record is stored beforehand, so the step has to insert one, holding the folio just
  // saved, where it would otherwise update.
  AddType("CP", 0, 1);
  SaveFailure failure;
  ASSERT_TRUE(Raise({"CP", 3, kToday, 1}, failure));
  EXPECT_EQ(StoredGeneralCounter(), 3u);
  EXPECT_EQ(Count(Access::KVL02000), 1);
}

TEST_F(Folios, AFailedCounterWriteUndoesTheWholeSave) {
  AddType("CP", 4);
  // Another station holds the type's record while this one saves.
  std::atomic<bool> held{false}, done{false};
  // The thread works on a table object and a record buffer of its own, so it doesn't touch the
  // buffers the save is using.
  std::thread other([&] {
    KVL02100 type{};
    storage::Table types(desc::KVL02100, &type);
    type.KVL02101 = "CP";
    // EXPECT and not ASSERT: an ASSERT would leave the lambda before held is set, and the main
    // thread would wait for it forever.
    EXPECT_TRUE(types.open() && types.get(KVL02100::PKID_TIPODOCTO) && types.hold(0));
    held = true;
    while (!done) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    types.release();
  });
  while (!held) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  static const DocumentTables tables{Relate::KVL02800};
  Document doc(tables);
  Access::KVL02800->ClearBuffer();
  MDOC.KVL02801 = "CP";
  MDOC.KVL02802 = 5;
  // SaveDocument gets the address of this function, so it must be a named object that lives until
  // the call returns.
  const std::function<bool(SaveFailure&)> within = [](SaveFailure& f) {
    return folios::RaiseFolioCounter({"CP", 5, kToday, 1}, f);
  };
  // The two tables the counter step may write join the document's save, the same two that Raise
  // names in its own transaction.
  doc.AddFurther(*Access::KVL02100);
  doc.AddFurther(*Access::KVL02000);
  SaveFailure failure;
  const bool saved = SaveDocument(doc, failure, &within);
  // Has to be set before the join, because the other thread loops until it sees it. The results
  // are checked after the join, once the record is released.
  done = true;
  other.join();
  EXPECT_FALSE(saved);
  EXPECT_EQ(failure.text, "No se actualizo consecutivo de documentos . . . ");
  EXPECT_EQ(failure.caption, "A V I S O");
  EXPECT_EQ(Count(Access::KVL02800), 0) << "the document is not stored without its counter";
  EXPECT_EQ(StoredType("CP").KVL02105, 4u);
}

// Two stations, each on a thread with its own connections and managers,
// capture new documents of one type as the form does: the folio offered
// from the counter, a taken one replaced, then the save with the counter
// step in its transaction; a folio the other station stored in between is
// refused by the key and the user completes again.
TEST_F(Folios, TwoStationsSavingAtOnceGetDistinctFoliosAndTheHigherCounter) {
  for (BYTE general : {BYTE{0}, BYTE{1}}) {
    SCOPED_TRACE(general ? "general counter" : "own counter");
    for (AccessRef t : {Access::KVL02000, Access::KVL02100, Access::KVL02800}) ASSERT_TRUE(t->File().empty());
    // Both counters start at 0, so both stations can be offered folio 1 and are likely to collide
    // from the first save.
    AddType("CP", 0, general);
    SetGeneralCounter(0);
    constexpr int kEach = 15;
    std::vector<ULONG> saved[2];
    std::atomic<int> refused{0};
    // Runs on its own thread, with the dictionary set up and torn down there. A failed ASSERT ends
    // this station alone, and the counts after the joins then come out short.
    auto station = [&](int s) {
      DictionaryInit();
      for (AccessRef t : {Access::KVL02000, Access::KVL02100, Access::KVL02800, Access::KVL02850})
        ASSERT_EQ(t->TryOpen(), Level::Benign);
      static const DocumentTables tables{Relate::KVL02800};
      for (int n = 0; n < kEach; ++n) {
        // Opening: the general counter as read now, the type's as fetched.
        Access::KVL02000->Set();
        // Read without any lock, so the value may already be old when the save runs; without a
        // settings record it counts as 0.
        const ULONG generalAtOpening = Access::KVL02000->TryNext() == Level::Benign ? CVTA.KVL02015 : 0;
        Access::KVL02100->ClearBuffer();
        TDOC.KVL02101 = "CP";
        ASSERT_EQ(Access::KVL02100->TryFetch(KVL02100::PKID_TIPODOCTO), Level::Benign);
        ULONG folio = folios::NextFolio(TDOC, generalAtOpening);
        bool done = false;
        for (int attempt = 0; attempt < 200 && !done; ++attempt) {
          // Repeated on each attempt, since the other station may have stored the folio after the
          // last look. If both hold folio 1 and the other saves first, this save is refused, and
          // the next look finds 1 taken and answers 2.
          if (auto replacement = folios::TakenFolioReplacement("CP", folio)) folio = *replacement;
          Document doc(tables);
          doc.AddFurther(*Access::KVL02100);
          doc.AddFurther(*Access::KVL02000);
          Access::KVL02800->ClearBuffer();
          MDOC.KVL02801 = "CP";
          MDOC.KVL02802 = folio;
          MDOC.KVL02805 = kToday;
          // The folio is captured by value, so the counter is raised to the number this attempt
          // stores.
          const std::function<bool(SaveFailure&)> within = [folio](SaveFailure& f) {
            return folios::RaiseFolioCounter({"CP", folio, kToday, 1}, f);
          };
          SaveFailure failure;
          done = SaveDocument(doc, failure, &within);
          if (!done) ++refused;
        }
        ASSERT_TRUE(done) << "station " << s << " could not save";
        saved[s].push_back(folio);
      }
      DictionaryKill();
    };
    std::thread one(station, 0), two(station, 1);
    one.join();
    two.join();
    // A set drops duplicates, so 30 entries from two lists of 15 prove that no folio was given
    // twice. The lists are read after both joins, and each thread wrote only its own.
    std::set<ULONG> all(saved[0].begin(), saved[0].end());
    all.insert(saved[1].begin(), saved[1].end());
    EXPECT_EQ(all.size(), 2u * kEach) << "every folio distinct";
    EXPECT_EQ(Count(Access::KVL02800), 2 * kEach);
    // The station with the lower folio may save last; the counter still has to end at the highest,
    // because a save never lowers it.
    const ULONG highest = *all.rbegin();
    if (general)
      EXPECT_EQ(StoredGeneralCounter(), highest);
    else
      EXPECT_EQ(StoredType("CP").KVL02105, highest);
  }
}

}  // namespace
}  // namespace kvl::test
