// The receivable and the traffic generators at once: each run writes all
// its journals, and no two journals share a number.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "rcvjournals/rcvjournals_fixture.h"
#include "runtime/ui/thread.h"
#include "tables/document_accounting.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/suppliers.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "tables/tyres.h"
#include "tables/units.h"
#include "tables/work_orders.h"
#include "traffic/journals/traffic_journals.h"

namespace kvl::test::stations_test {
namespace {

// The traffic generator reads tables that the base fixture doesn't open, so they are opened here,
// before the two threads start.
class ReceivableJournalStations : public ReceivableJournalsTest {
 protected:
  void SetUp() override {
    ReceivableJournalsTest::SetUp();
    for (AccessRef t : {Access::KVL00400, Access::KVL00600, Access::KVL03000, Access::KVL03210, Access::KVL03310,
                        Access::KVL03610, Access::KVL03800, Access::KVL03900, Access::KVL03910, Access::KVL03930,
                        Access::KVL03940, Access::KVL03950, Access::KVL04100, Access::KVL04700, Access::KVL04800,
                        Access::KVL04810, Access::KVL04820, Access::KVL08100, Access::KVL08110, Access::KVL08120,
                        Access::KVL09800})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
  }
};

TEST_F(ReceivableJournalStations, TheReceivableAndTheTrafficGeneratorsNeverShareANumber) {
  // One journal per movement makes the run take a number for each invoice, which gives the two
  // generators many chances to meet.
  Header({.perMovement = 1});
  Line({});
  // The second line credits the same peso total that the first one charges, so a journal balances
  // at 116.00.
  Line({.number = 2, .nature = "Abono", .fixed = {4101, 0, 0, 0, 0}});
  // Traffic advances, one journal each.
  Store(Access::KVL08100, [] {
    // This key must be the same in the traffic header, its line and the request below; otherwise
    // the traffic run would find no definition. "DI" and "Contable" repeat the receivable header's
    // values, so both runs draw on the same numbers.
    ETCON.KVL08101 = 1002;
    ETCON.KVL08102 = 1;
    ETCON.KVL08104 = "DI";
    ETCON.KVL08105 = "Contable";
  });
  Store(Access::KVL08110, [] {
    DTCON.KVL08111 = 1002;
    DTCON.KVL08112 = 1;
    DTCON.KVL08113 = "Cargo";
    DTCON.KVL08114 = "Ninguna";
    DTCON.KVL08117 = "Anticipos";
    DTCON.KVL08118 = "Total";
    DTCON.KVL081191 = "Cuenta";
    DTCON.KVL081192 = "Cuenta";
    DTCON.KVL081193 = "Cuenta";
    DTCON.KVL081194 = "Cuenta";
    DTCON.KVL081195 = "Cuenta";
    DTCON.KVL081201 = 1107;
    DTCON.KVL08122 = "Todos";
    DTCON.KVL08123 = "Todas";
  });
  // Used as the day too, so it must not pass 31 if the movements are to stay inside March.
  constexpr int kEach = 15;
  for (ULONG n = 1; n <= kEach; ++n) {
    Parent({.folio = n, .date = Mar(static_cast<int>(n))});
    Store(Access::KVL03950, [n] {
      TANT.KVL03951 = n;
      TANT.KVL03952 = "MX";
      TANT.KVL03953 = 1;
      TANT.KVL03955 = static_cast<ULONG>(Mar(static_cast<int>(n)));
      TANT.KVL03956 = 3;
      TANT.KVL03957 = 7;
      TANT.KVL03958 = Number(100);
    });
  }
  // A starting gate: both threads raise it and spin until it reads 2, so neither run can finish
  // before the other begins.
  std::atomic<int> ready{0};
  struct Station {
    // The results are atomic because the station threads write them and the test thread reads
    // them.
    std::atomic<bool> kept{false};
    std::atomic<int> written{0};
  } receivables, traffic;
  ui::START([&] {
    ++ready;
    while (ready < 2) std::this_thread::yield();
    rj::Request r{12, kMar1, kMar31};
    // Both runs are given 30 seconds of waiting, so that meeting the other one delays a run
    // instead of ending it.
    r.waitSeconds = 30;
    const rj::Outcome o = rj::Generate(r);
    receivables.kept = o.run.kept;
    receivables.written = o.run.written;
  });
  ui::START([&] {
    ++ready;
    while (ready < 2) std::this_thread::yield();
    trafjournals::Request r;
    r.range = {"Anticipos", 1002, kMar1, kMar31};
    r.waitSeconds = 30;
    const trafjournals::Outcome o = trafjournals::Generate(r);
    traffic.kept = o.kept;
    traffic.written = o.written;
  });
  // The limit of 90 seconds exceeds the two waits of 30 together. The results and tables are read
  // after this point, when both threads have ended.
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(90)));
  EXPECT_TRUE(receivables.kept && traffic.kept);
  EXPECT_EQ(receivables.written, kEach);
  EXPECT_EQ(traffic.written, kEach);
  std::set<std::string> numbers;
  int ofReceivables = 0;
  for (const std::string& j : Journals()) {
    // The text up to the first space is type and number, such as "DI7". A set drops repeats, so
    // one shared number would leave fewer than 30 entries.
    numbers.insert(j.substr(0, j.find(' ')));
    if (j.find("Cuentas por cobrar:Facturas") != std::string::npos) ++ofReceivables;
  }
  EXPECT_EQ(numbers.size(), 2u * kEach);
  EXPECT_EQ(ofReceivables, kEach);
  // The counter began at 0, so 30 means that no number was skipped and no increase was lost
  // between the two runs.
  EXPECT_EQ(Counter(), 2 * kEach);
}

}  // namespace
}  // namespace kvl::test
