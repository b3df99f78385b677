// Sixteen processes of four stations each capture new waybills of one type
// at once on a company kept on the database server, as clerks do on the
// form, a quarter of them typing their folio: each folio taken once, the
// counter at the last, one press of "&Acepta" for an offered folio and at
// most two (and one box) for a typed one.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "../data/data_fixture.h"
#include "../waybill/folio_stations.h"
#include "support/pg_server.h"
#include "tables/documents.h"
#include "tables/sales.h"

namespace kvl::test::waybill_folios_test {
namespace {

class WaybillStations : public DataTest {
 protected:
  void SetUp() override {
    if (!onServer()) GTEST_SKIP() << "sin servidor de prueba (KAVREL_PG_CLUSTER): se corre con ctest";
    DataTest::SetUp();
    setUp = true;
    for (AccessRef t : {Access::KVL02000, Access::KVL02100, Access::KVL02800, Access::KVL02830})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label << ": " << LastText();
  }
  void TearDown() override {
    if (setUp) DataTest::TearDown();
  }
  bool setUp = false;  // skipped without a server

  static std::vector<std::int64_t> StoredFolios() {
    std::vector<std::int64_t> folios;
    storage::Table* t = Access::KVL02800->Scratch();
    if (t == nullptr || !t->set(&KVL02800::PKDOCUMENTO)) return folios;
    while (t->next()) folios.push_back(static_cast<const KVL02800*>(t->record())->KVL02802);
    return folios;
  }
};

TEST_F(WaybillStations, SixteenProcessesOfFourStationsPressOnceAWaybillAndTakeEachFolioOnce) {
  for (BYTE general : {BYTE{0}, BYTE{1}}) {
    SCOPED_TRACE(general ? "general counter" : "own counter");
    for (AccessRef t : {Access::KVL02000, Access::KVL02100, Access::KVL02800, Access::KVL02830})
      ASSERT_TRUE(t->File().empty());
    Access::KVL02000->ClearBuffer();
    ASSERT_EQ(Access::KVL02000->TryInsert(), Level::Benign);
    Access::KVL02100->ClearBuffer();
    TDOC.KVL02101 = "CP";
    TDOC.KVL02102 = "Carta porte";
    TDOC.KVL02104 = general;
    ASSERT_EQ(Access::KVL02100->TryInsert(), Level::Benign);
    FolioStationsRun run;
    run.typingEvery = 4;
    const auto start = std::chrono::steady_clock::now();
    const FolioStationsOutcome outcome = RunFolioStations(run);
    ASSERT_TRUE(outcome.finished) << "a station could not save (its reason is on the error output)";
    const int all = run.processes * run.threads * run.each;
    std::printf("%d saves in %.2f s, %d presses (%.2f a save, %d at most), %d boxes (%d at most)\n", outcome.saves,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), outcome.presses,
                static_cast<double>(outcome.presses) / outcome.saves, outcome.mostPresses, outcome.boxes,
                outcome.mostBoxes);
    EXPECT_EQ(outcome.saves, all);
    EXPECT_LE(outcome.presses, 2 * outcome.saves) << "on average at most two presses a save";
    EXPECT_LE(outcome.mostPresses, 2);
    EXPECT_LE(outcome.mostBoxes, 1);
    std::vector<std::int64_t> expected(static_cast<std::size_t>(all));
    for (int i = 0; i < all; ++i) expected[static_cast<std::size_t>(i)] = i + 1;
    EXPECT_EQ(StoredFolios(), expected) << "folios 1 .. N, each once";
    EXPECT_EQ(Count(Access::KVL02830), all) << "the waybill data of each";
    if (general) {
      Access::KVL02000->Set();
      ASSERT_EQ(Access::KVL02000->TryNext(), Level::Benign);
      EXPECT_EQ(CVTA.KVL02015, static_cast<ULONG>(all));
    } else {
      Access::KVL02100->ClearBuffer();
      TDOC.KVL02101 = "CP";
      ASSERT_EQ(Access::KVL02100->TryFetch(KVL02100::PKID_TIPODOCTO), Level::Benign);
      EXPECT_EQ(TDOC.KVL02105, static_cast<ULONG>(all));
    }
  }
}

}  // namespace
}  // namespace kvl::test
