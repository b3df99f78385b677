// Two stations saving fuel notes at the same moment: each save holds the
// traffic settings and checks the note and its voucher again over what the
// other committed, so one internal folio and one voucher are never taken
// twice.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "fuelnote/fuel_note_fixture.h"
#include "traffic/fuel/fuel_note_document.h"
#include "runtime/abc/files/open_tables.h"

namespace kvl::test::stations_test {
namespace {

struct Outcome {
  std::atomic<int> done{0};
  std::atomic<int> saved{0};
  std::atomic<int> refused{0};
  std::atomic<int> failed{0};
  std::string refusal;  // written by the refused station alone
};

class FuelNoteStations : public FuelNoteTest {
 protected:
  // A station on a thread of its own fills a new note as the form does,
  // waits for the other, and saves it.
  void Station(ULONG folio, BYTE internal, ULONG voucher, std::atomic<int>& ready, Outcome& outcome) {
    ui::START([=, &ready, &outcome] {
      {
        OpenTables open({&*Access::KVL03940, &*Access::KVL13940, &*Access::KVL03000, &*Access::KVL03210,
                         &*Access::KVL03830, &*Access::KVL43940});
        Access::KVL03940->PrimeRecord();
        CVIA.KVL03956 = 1;
        CVIA.KVL03955 = 80000;
        CVIA.KVL03954 = folio;
        CVIA.KVL03963 = internal;
        CVIA.KVL03962 = "Contado";
        CVIA.KVL03945 = Number::Parse("10.000");
        fuel::FuelNoteDocument save;
        if (voucher != 0) {
          save.voucherOffice = "MTY";
          save.voucherFolio = voucher;
        }
        ++ready;
        while (ready < 2) std::this_thread::yield();
        SaveFailure failure;
        if (save.Save(failure)) {
          ++outcome.saved;
        } else if (!save.Refusal().empty()) {
          outcome.refusal = save.Refusal();
          ++outcome.refused;
        } else {
          ++outcome.failed;
        }
      }
      ++outcome.done;
    });
  }
  void Wait(const Outcome& outcome) {
    for (int i = 0; i < 3000 && outcome.done < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(outcome.done, 2);
  }
};

TEST_F(FuelNoteStations, TwoInternalNotesOfOneFolioSavedAtOnceOneIsRefused) {
  for (int round = 1; round <= 6; ++round) {
    SCOPED_TRACE(round);
    Empty(Access::KVL03940);
    Settings(false, 15);
    std::atomic<int> ready{0};
    Outcome outcome;
    Station(16, 1, 0, ready, outcome);
    Station(16, 1, 0, ready, outcome);
    ASSERT_NO_FATAL_FAILURE(Wait(outcome));
    EXPECT_EQ(outcome.saved, 1);
    EXPECT_EQ(outcome.refused, 1);
    EXPECT_EQ(outcome.failed, 0);
    EXPECT_EQ(outcome.refusal, "La nota ya esta registrada el día 09/01/2020 ...");
    EXPECT_EQ(Notes().size(), 1u);
    EXPECT_EQ(StoredCounter(), 16u);
  }
}

TEST_F(FuelNoteStations, TwoNotesOnOneVoucherSavedAtOnceOneIsRefused) {
  for (int round = 1; round <= 6; ++round) {
    SCOPED_TRACE(round);
    Empty(Access::KVL03940);
    Empty(Access::KVL43940);
    StoreVoucher({.folio = 5, .unit = 1, .driver = 1, .litres = "10.000"});
    std::atomic<int> ready{0};
    Outcome outcome;
    Station(0, 0, 5, ready, outcome);
    Station(0, 0, 5, ready, outcome);
    ASSERT_NO_FATAL_FAILURE(Wait(outcome));
    EXPECT_EQ(outcome.saved, 1);
    EXPECT_EQ(outcome.refused, 1);
    EXPECT_EQ(outcome.failed, 0);
    EXPECT_EQ(outcome.refusal, "El vale está  surtido  ...");
    EXPECT_EQ(Notes().size(), 1u);
    EXPECT_EQ(Vouchers(), (std::vector<std::string>{"MTY 5:0:80000::0:10.000:0.00"}));
  }
}

}  // namespace
}  // namespace kvl::test
