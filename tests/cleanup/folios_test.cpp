// Cancelling unused folios: every free folio of the range gets a cancelled
// document with its three rows, taken folios are passed over, the counter
// the type numbers from rises to the highest folio and never falls; the
// approved range and validity refuse a request at both ends; a failure part
// way leaves nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>
#include <utility>
#include <vector>

#include "cleanup/cleanup_fixture.h"
#include "runtime/ui/thread.h"

namespace kvl::test::folios_test {
namespace {

namespace cu = cleanup;

// Every test starts with type CP approved for folios 100 to 200 during 2024, its own counter at 0
// and the general counter at 40. A run should move only the counter that the type numbers from, so
// the tests read both back.
class FolioCancellationTest : public CleanupTest {
 protected:
  void SetUp() override {
    CleanupTest::SetUp();
    Approved("CP", 0, 0);
    // This also creates the settings row that GeneralCounter reads. 40 lies below the approved
    // range, so a rise to any folio of a run would show.
    Store(Access::KVL02000, [] { CVTA.KVL02015 = 40; });
  }
  // A type approved for folios 100-200 from 01/01/2024 to 31/12/2024.
  static void Approved(const char* code, ULONG counter, BYTE general, const char* certificate = "") {
    // The approval fields are filled with or without a certificate. A test can therefore tell
    // whether a run copied them into the invoice data or held them back.
    Store(Access::KVL02100, [&] {
      TDOC.KVL02101 = code;
      TDOC.KVL02102 = std::string("Carta Porte ") + code;
      TDOC.KVL02104 = general;
      TDOC.KVL02105 = counter;
      TDOC.KVL02121 = certificate;
      TDOC.KVL02124 = 2024;
      TDOC.KVL02125 = "A123";
      TDOC.KVL02153 = "MIIC-CERT";
      TDOC.KVL02154 = "30001";
      TDOC.KVL02126 = static_cast<ULONG>(Jan(1));
      TDOC.KVL02127 = static_cast<ULONG>(Date(12, 31, 2024));
      TDOC.KVL02128 = 100;
      TDOC.KVL02129 = 200;
    });
  }
  // The date lies inside the validity and client 12 exists, so with folios from 100 to 200 the
  // request is acceptable and a test changes only the part it is about.
  static cu::FolioRequest Request(ULONG from, ULONG to, const char* type = "CP") {
    cu::FolioRequest r;
    r.type = type;
    r.folioFrom = from;
    r.folioTo = to;
    r.date = Jan(15);
    r.clientNumber = 12;
    r.clientName = "Cementos del Norte";
    r.reason = "Folios sin usar";
    r.user = 7;
    return r;
  }
  // Returns a copy, so later fetches into TDOC do not alter it. The check is an EXPECT because
  // ASSERT cannot be used in a function that returns a value.
  static KVL02100 TypeRecord(const char* code) {
    EXPECT_TRUE(Fetch(KVL02100::PKID_TIPODOCTO, code));
    return TDOC;
  }
  // Reads the first settings row again, so the result is what was saved and not what CVTA still
  // held from before; 0 means no row could be read.
  static ULONG GeneralCounter() {
    Access::KVL02000->ClearBuffer();
    Access::KVL02000->Set();
    return Access::KVL02000->TryNext() == Level::Benign ? CVTA.KVL02015 : 0;
  }
};

// Folio 103 is taken, so 101 to 105 yields four documents, and the type's own counter goes from 90
// to 105.
TEST_F(FolioCancellationTest, FreeFoliosGetCancelledDocumentsAndTheTypeCounterRises) {
  Approved("CE", 90, 0, "sello.cer");
  Doc({.type = "CE", .folio = 103, .details = false});
  const cu::FolioRun run = cu::CancelFolios(Request(101, 105, "CE"));
  ASSERT_TRUE(run.failure.empty()) << run.failure;
  EXPECT_EQ(run.written, 4u);
  EXPECT_EQ(run.folios, (std::vector<ULONG>{101, 102, 104, 105}));
  // Besides checking that it exists, this loads folio 104 into MDOC for the checks that follow.
  ASSERT_TRUE(Exists("CE", 104));
  EXPECT_EQ(MDOC.KVL02803, 12u);
  EXPECT_EQ(MDOC.KVL02805, Jan(15));
  EXPECT_EQ(MDOC.KVL02806, Jan(15));
  EXPECT_EQ(MDOC.KVL02828, 1);
  EXPECT_EQ(MDOC.KVL02831, 1);
  EXPECT_EQ(MDOC.KVL02838, 7u);
  // The reason is not put in the document's notes; it is checked further down in the invoice data.
  EXPECT_EQ(std::string(MDOC.KVL02820.View()), "");
  ASSERT_TRUE(Fetch(KVL02830::PKID_DOCUMENTO, {"CE", 104}));
  EXPECT_EQ(CPOR.KVL02833, 12u);
  EXPECT_EQ(std::string(text::Clip(CPOR.KVL02847.View())), "Remitente");
  ASSERT_TRUE(Fetch(KVL02840::PKENCABEZADO, {"CE", 104, "Origen"}));
  EXPECT_EQ(std::string(text::Clip(ENCA.KVL02844.View())), "Cementos del Norte");
  ASSERT_TRUE(Fetch(KVL02860::PKID_DOCUMENTO, {"CE", 104}));
  EXPECT_EQ(FEDOC.KVL02864, 2024u) << "a certified type's approval";
  EXPECT_EQ(std::string(text::Clip(FEDOC.KVL02865.View())), "A123");
  EXPECT_EQ(std::string(FEDOC.KVL02866.View()), "MIIC-CERT");
  EXPECT_EQ(FEDOC.KVL02870, static_cast<ULONG>(Jan(15)));
  EXPECT_EQ(std::string(FEDOC.KVL02872.View()), "Folios sin usar");
  // Folio 103 was stored without details, so any row in these three tables would have come from
  // the run.
  EXPECT_EQ(Count(Access::KVL02820) + Count(Access::KVL02900) + Count(Access::KVL02910), 0);
  const KVL02100 type = TypeRecord("CE");
  EXPECT_EQ(type.KVL02105, 105u);
  EXPECT_EQ(type.KVL02130, static_cast<ULONG>(Jan(15)));
  EXPECT_EQ(GeneralCounter(), 40u) << "the general counter is not this type's";
}

// The cases run in order on the same tables, so each one starts from the documents and the general
// counter left by those before it. Reordering them changes the expected numbers.
TEST_F(FolioCancellationTest, TheCounterInUseRisesNeverFallsAndAFullRangeWritesNothing) {
  struct Case {
    const char* name;
    ULONG counter;
    BYTE general;
    ULONG from, to;
    ULONG ownAfter, generalAfter;
    std::size_t written;
  };
  // With the own counter at 180 and a highest folio of 112, 180 stays. The third case numbers from
  // the general counter, which goes from 40 to 121 while the own counter stays at 5. The last case
  // writes nothing, so its counter stays at 100 although the range ends at 104, and the general
  // counter still shows 121.
  const Case cases[] = {
      {"own counter below", 100, 0, 101, 104, 104, 40, 4},
      {"own counter above", 180, 0, 110, 112, 180, 40, 3},
      {"general counter", 5, 1, 120, 121, 5, 121, 2},
      {"all taken", 100, 0, 101, 104, 100, 121, 0},  // the first case took them
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Loads the row as the previous run left it, so the update changes the two counter fields and
    // keeps the approval.
    ASSERT_TRUE(Fetch(KVL02100::PKID_TIPODOCTO, "CP"));
    TDOC.KVL02105 = c.counter;
    TDOC.KVL02104 = c.general;
    ASSERT_EQ(Access::KVL02100->TryUpdate(), Level::Benign);
    const cu::FolioRun run = cu::CancelFolios(Request(c.from, c.to));
    EXPECT_TRUE(run.failure.empty()) << run.failure;
    EXPECT_EQ(run.written, c.written);
    EXPECT_EQ(TypeRecord("CP").KVL02105, c.ownAfter);
    EXPECT_EQ(GeneralCounter(), c.generalAfter);
  }
  // An uncertified type keeps no approval in its invoice data; the reason is cut.
  ASSERT_TRUE(Fetch(KVL02860::PKID_DOCUMENTO, {"CP", 101}));
  EXPECT_EQ(FEDOC.KVL02864, 0u);
  EXPECT_EQ(std::string(text::Clip(FEDOC.KVL02865.View())), "");
  EXPECT_EQ(std::string(FEDOC.KVL02866.View()), "");
  cu::FolioRequest longReason = Request(130, 130);
  // Folio 130 lies outside the ranges of all the cases above, so it is still free and its invoice
  // data comes from this request. Of the 1200 characters, 1000 are kept.
  longReason.reason = std::string(1200, 'x');
  ASSERT_TRUE(cu::CancelFolios(longReason).failure.empty());
  ASSERT_TRUE(Fetch(KVL02860::PKID_DOCUMENTO, {"CP", 130}));
  EXPECT_EQ(std::string(FEDOC.KVL02872.View()).size(), 1000u);
}

// CheckFolios is given the request and the type record directly, so the limits are tested without
// cancelling any folio.
TEST_F(FolioCancellationTest, TheApprovedRangeAndValidityRefuseARequestWithBothEndsAllowed) {
  using Field = cu::FolioRefusal::Field;
  struct Case {
    const char* name;
    ULONG from, to;
    LONG date;
    ULONG client;
    std::optional<Field> refused;
    const char* text;
  };
  // The refused values sit one step outside the limits: 99 and 201 for folios, 31/12/2023 and
  // 01/01/2025 for dates. In the 201 to 201 case both ends are outside, and the refusal names the
  // first folio. In 150 to 140 both are approved and only their order is wrong.
  const Case cases[] = {
      {"both approved ends", 100, 200, Jan(15), 12, std::nullopt, ""},
      {"first below", 99, 120, Jan(15), 12, Field::FolioFrom, "Folio inicial fuera del rango de folios aprobados ..."},
      {"first above", 201, 201, Jan(15), 12, Field::FolioFrom, "Folio inicial fuera del rango de folios aprobados ..."},
      {"last above", 150, 201, Jan(15), 12, Field::FolioTo, cu::kFolioToOutside},
      {"last below first", 150, 140, Jan(15), 12, Field::FolioTo, "El rango de folios de documentos no procede . . ."},
      {"no client", 150, 160, Jan(15), 0, Field::Client, ""},
      {"validity start", 150, 160, Jan(1), 12, std::nullopt, ""},
      {"validity end", 150, 160, Date(12, 31, 2024), 12, std::nullopt, ""},
      {"a day before", 150, 160, Date(12, 31, 2023), 12, Field::Date,
       "Fecha fuera del rango de vigencia de folios aprobados ..."},
      {"a day after", 150, 160, Date(1, 1, 2025), 12, Field::Date,
       "Fecha fuera del rango de vigencia de folios aprobados ..."},
  };
  const KVL02100 type = TypeRecord("CP");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cu::FolioRequest r = Request(c.from, c.to);
    r.date = c.date;
    r.clientNumber = c.client;
    const std::optional<cu::FolioRefusal> refusal = cu::CheckFolios(r, type);
    // This must be an ASSERT: past it, both optionals are filled or both are empty, so after the
    // continue both can be dereferenced.
    ASSERT_EQ(refusal.has_value(), c.refused.has_value());
    if (!refusal) continue;
    EXPECT_EQ(refusal->field, *c.refused);
    EXPECT_EQ(refusal->text, c.text);
  }
  // A type without an approval refuses any folio and any date.
  KVL02100 none = type;
  // With the approved range at 0 to 0, folio 1 is already above it. The validity dates are left
  // alone, so the folio is what gets refused.
  none.KVL02128 = none.KVL02129 = 0;
  EXPECT_EQ(cu::CheckFolios(Request(1, 1), none)->field, Field::FolioFrom);
}

// The trigger refuses only the invoice data of folio 104. Folios 101 to 103 come earlier in the
// range, so the zero counts show that nothing written for them stays either.
TEST_F(FolioCancellationTest, AFailurePartWayWritesNoDocumentNorCounter) {
  ExecOwn("CREATE TRIGGER refused BEFORE INSERT ON KVL02860 WHEN NEW.KVL02862 = 104 "
          "BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  const cu::FolioRun run = cu::CancelFolios(Request(101, 105));
  ExecOwn("DROP TRIGGER refused");
  EXPECT_NE(run.failure.find("No se pudo actualizar tabla de documentos ... (CP 104)"), std::string::npos)
      << run.failure;
  EXPECT_NE(run.failure.find("No se canceló ningún folio."), std::string::npos);
  EXPECT_EQ(run.written, 0u);
  for (AccessRef t : {Access::KVL02800, Access::KVL02830, Access::KVL02840, Access::KVL02860})
    EXPECT_EQ(Count(t), 0) << t.table().label;
  EXPECT_EQ(TypeRecord("CP").KVL02105, 0u);
}

// A range longer than the documents written together, crossing taken
// folios at both ends and in between: every free folio, and only those.
TEST_F(FolioCancellationTest, ALongRangeCrossingTakenFoliosWritesEveryFreeOne) {
  // The taken folios cover both ends of the range, a single one inside it and a block of three
  // neighbours. That leaves 95 of the 101 folios free.
  const std::vector<ULONG> takenFolios = {100, 140, 164, 165, 166, 200};
  for (ULONG f : takenFolios) Doc({.type = "CP", .folio = f, .details = false});
  std::size_t reported = 0;
  // The callback keeps only the last progress value, which must have reached the number of
  // documents written.
  const cu::FolioRun run = cu::CancelFolios(Request(100, 200), [&](std::size_t done, std::size_t) { reported = done; });
  ASSERT_TRUE(run.failure.empty()) << run.failure;
  std::vector<ULONG> expected;
  for (ULONG f = 100; f <= 200; ++f)
    if (std::find(takenFolios.begin(), takenFolios.end(), f) == takenFolios.end()) expected.push_back(f);
  EXPECT_EQ(run.folios, expected);
  EXPECT_EQ(run.written, expected.size());
  EXPECT_EQ(reported, expected.size());
  // The 6 documents stored beforehand plus the 95 written. The detail tables hold 95 rows each,
  // because the taken documents were stored without details.
  EXPECT_EQ(Count(Access::KVL02800), 101);
  for (AccessRef t : {Access::KVL02830, Access::KVL02840, Access::KVL02860})
    EXPECT_EQ(Count(t), static_cast<std::int64_t>(expected.size())) << t.table().label;
  // The first and last free folios, and the two on either side of the taken block 164 to 166.
  for (ULONG f : {101u, 163u, 167u, 199u}) {
    SCOPED_TRACE(f);
    ASSERT_TRUE(Exists("CP", f));
    EXPECT_EQ(MDOC.KVL02831, 1);
    ASSERT_TRUE(Fetch(KVL02840::PKENCABEZADO, {"CP", f, "Origen"}));
    EXPECT_EQ(std::string(text::Clip(ENCA.KVL02844.View())), "Cementos del Norte");
    ASSERT_TRUE(Fetch(KVL02860::PKID_DOCUMENTO, {"CP", f}));
    EXPECT_EQ(std::string(FEDOC.KVL02872.View()), "Folios sin usar");
  }
  ASSERT_TRUE(Exists("CP", 140));
  EXPECT_EQ(MDOC.KVL02831, 0) << "a taken folio's document is left as it was";
  // Folio 200 was taken and not written by this run, so the counter stops at 199, the highest
  // folio written.
  EXPECT_EQ(TypeRecord("CP").KVL02105, 199u);
}

// A row that repeats one already stored, far into the range (its folio has
// no document, so it is not taken): refused naming its folio, and nothing
// of the run stays.
TEST_F(FolioCancellationTest, ARepeatedRowFarIntoTheRangeIsRefusedNamingItsFolio) {
  Store(Access::KVL02860, [] {
    FEDOC.KVL02861 = "CP";
    FEDOC.KVL02862 = 170;
  });
  const cu::FolioRun run = cu::CancelFolios(Request(101, 200));
  EXPECT_NE(run.failure.find("No se pudo actualizar tabla de documentos ... (CP 170)"), std::string::npos)
      << run.failure;
  EXPECT_NE(run.failure.find("No se canceló ningún folio."), std::string::npos);
  EXPECT_EQ(run.written, 0u);
  EXPECT_TRUE(run.folios.empty());
  for (AccessRef t : {Access::KVL02800, Access::KVL02830, Access::KVL02840})
    EXPECT_EQ(Count(t), 0) << t.table().label;
  // The remaining row is the one stored before the run.
  EXPECT_EQ(Count(Access::KVL02860), 1);
  EXPECT_EQ(TypeRecord("CP").KVL02105, 0u);
}

// Two stations over one range at once: every folio written once, the
// counter at the highest.
class FolioCancellationStations : public FolioCancellationTest {
 protected:
  // Two stations cancelling their ranges at once; the folios each wrote,
  // 0 for a station whose run failed.
  static std::vector<std::size_t> AtOnce(const std::array<std::pair<ULONG, ULONG>, 2>& ranges) {
    // A starting line for the two threads: each counts itself in and then spins until both have,
    // so that the two runs overlap.
    std::atomic<int> ready{0};
    std::atomic<std::size_t> written[2] = {0, 0};
    std::atomic<bool> failed{false};
    for (int s = 0; s < 2; ++s)
      ui::START([&, s] {
        // Each station opens its tables on its own thread before it reports ready, which keeps the
        // opening out of the race.
        OpenTables open(cu::FolioTables());
        const OpenTables alias({Access::KVL02850});
        ++ready;
        while (ready < 2) std::this_thread::yield();
        cu::FolioRequest r = Request(ranges[s].first, ranges[s].second);
        // Gives a station time to wait while the other one is writing. The 90 seconds allowed for
        // the threads to end leave room for that wait.
        r.waitSeconds = 30;
        const cu::FolioRun run = cu::CancelFolios(r);
        written[s] = run.written;
        if (!run.failure.empty()) failed = true;
      });
    // The threads use this function's local variables by reference, so their end is awaited before
    // the results are read and the function returns.
    EXPECT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(90)));
    EXPECT_FALSE(failed);
    return {written[0], written[1]};
  }
};

// How the 61 folios of 100 to 160 are shared out depends on timing, and one station may write
// none, so only the sum is checked.
TEST_F(FolioCancellationStations, TwoStationsOverOneRangeWriteEachFolioOnce) {
  const std::vector<std::size_t> written = AtOnce({{{100, 160}, {100, 160}}});
  EXPECT_EQ(written[0] + written[1], 61u);
  EXPECT_EQ(Count(Access::KVL02800), 61);
  EXPECT_EQ(Count(Access::KVL02860), 61);
  EXPECT_EQ(TypeRecord("CP").KVL02105, 160u);
}

// Two stations over overlapping ranges longer than the documents written
// together, a taken folio in between: each free folio written once.
TEST_F(FolioCancellationStations, OverlappingLongRangesWriteEachFreeFolioOnce) {
  // The two ranges together cover 100 to 200, which is 101 folios; without 150, 100 are left to
  // write. The taken document has no invoice data, hence 101 documents but 100 invoice rows.
  Doc({.type = "CP", .folio = 150, .details = false});
  const std::vector<std::size_t> written = AtOnce({{{100, 190}, {120, 200}}});
  EXPECT_EQ(written[0] + written[1], 100u);
  EXPECT_EQ(Count(Access::KVL02800), 101);
  EXPECT_EQ(Count(Access::KVL02860), 100);
  // This holds whichever station finishes last: the one whose range ends at 190 must not lower a
  // counter already at 200.
  EXPECT_EQ(TypeRecord("CP").KVL02105, 200u);
}

}  // namespace
}  // namespace kvl::test
