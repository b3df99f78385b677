// Eight stations (processes) posting documents of one client at once, on
// the folder's own database and on the test server: each posting moves the
// one client's balance and the one movement type's last folio, and none may
// be refused for another station's posting, also when their ranges overlap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <future>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../data/data_fixture.h"
#include "documents/posting/posting.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/decimal.h"
#include "runtime/storage/internal.h"
#include "runtime/storage/storage.h"
#include "support/child_process.h"
#include "support/pg_server.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/receivables.h"
#include "tables/sales.h"

namespace kvl::test::posting_stations_test {
namespace {

constexpr int kStations = 8;
constexpr LONG kDay = 81000;
constexpr ULONG kClient = 10;
constexpr ULONG kCharge = 8;  // the documents' movement type, numbered by consecutive folio
constexpr ULONG kCredit = 4;  // the cash-sale client's automatic credit

class PostingStations : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    if (onServer()) { ASSERT_NO_FATAL_FAILURE(putOnServer(folder)); }
    for (AccessRef t : {Access::KVL02100, Access::KVL01700, Access::KVL00100, Access::KVL00120, Access::KVL02800,
                        Access::KVL01800, Access::KVL01820, Access::KVL02000})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label << ": " << LastText();
    Store(Access::KVL02100, [] {
      TDOC.KVL02101 = "CF";
      TDOC.KVL02102 = "Facturas";
      TDOC.KVL02110 = kCharge;
    });
    for (const auto& [id, nature] : {std::pair{kCharge, "Cargo"}, std::pair{kCredit, "Crédito"}})
      Store(Access::KVL01700, [id, nature] {
        TMCAR.KVL01701 = id;
        TMCAR.KVL01702 = (std::string("Movimiento ") + std::to_string(id)).c_str();
        TMCAR.KVL01703 = nature;
        TMCAR.KVL01704 = id == kCharge ? 1 : 0;
        TMCAR.KVL01711 = 1;
      });
    Store(Access::KVL00100, [] {
      CTE.KVL00101 = kClient;
      CTE.KVL00102 = "Cliente de contado";
    });
    Store(Access::KVL00120, [] { VCTE.KVL00121 = kClient; });
  }

  // Documents CF 1 .. count of the client, folio f for f pesos.
  void Documents(ULONG count) {
    for (ULONG f = 1; f <= count; ++f)
      Store(Access::KVL02800, [f] {
        MDOC.KVL02801 = "CF";
        MDOC.KVL02802 = f;
        MDOC.KVL02803 = kClient;
        MDOC.KVL02805 = kDay;
        MDOC.KVL02806 = kDay + 30;
        MDOC.KVL02825.Assign(Number(static_cast<std::int64_t>(f)));
        MDOC.KVL02828 = 1;
      });
  }
  static std::string Balance() {
    return Fetch(KVL00120::PKID_CLIENTE, kClient, "") ? VCTE.KVL00124.ToString() : "none";
  }
  static ULONG LastFolio(ULONG type) { return Fetch(KVL01700::PKID_TIPOMOVIMIENTO, type) ? TMCAR.KVL01712 : 0; }
  // A round starts with no documents, movements or sales settings, the
  // client's balance and both types' last folios at 0; with credit the
  // client is the cash-sale client, credited at once.
  void StartRound(bool credit) {
    for (AccessRef t : {Access::KVL02800, Access::KVL01800, Access::KVL01820, Access::KVL02000})
      ASSERT_TRUE(t->File().empty()) << t.table().label;
    ASSERT_TRUE(Fetch(KVL00120::PKID_CLIENTE, kClient, ""));
    VCTE.KVL00124 = Decimal<11, 2>();
    ASSERT_EQ(Access::KVL00120->TryUpdate(), Level::Benign);
    for (ULONG type : {kCharge, kCredit}) {
      ASSERT_TRUE(Fetch(KVL01700::PKID_TIPOMOVIMIENTO, type));
      TMCAR.KVL01712 = 0;
      ASSERT_EQ(Access::KVL01700->TryUpdate(), Level::Benign);
    }
    if (credit)
      Store(Access::KVL02000, [] {
        CVTA.KVL02003 = kClient;
        CVTA.KVL02004 = 1;
        CVTA.KVL02005 = kCredit;
      });
  }
};

// Each station posts its own documents, either one by one (as a save posts
// its document at once) or in ranges of ten; with the cash-sale client
// credited at once, each posting also moves its parent's balance and the
// credit type's last folio. No posting is refused; no two credits share a
// folio; the client's and the parents' balances are what the movements add
// up to; every document is posted once, each type's last folio is its
// highest movement's.
TEST_F(PostingStations, ManyStationsPostingOneClientAtOnceAreNeverRefused) {
  struct Case {
    const char* what;
    ULONG each;   // documents of a station
    ULONG range;  // documents of one posting
    bool credit;  // the client is the cash-sale client, credited at once
  };
  const Case cases[] = {
      {"on line", 12, 1, false},
      {"in batches", 60, 10, false},
      {"in batches, credited at once", 30, 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(StartRound(c.credit));
    const ULONG all = kStations * c.each;
    Documents(all);

    std::vector<std::unique_ptr<Child>> stations;
    for (int s = 0; s < kStations; ++s)
      stations.push_back(std::make_unique<Child>(
          [&c, s] {
            DictionaryInit();
            bool ok = true;
            const ULONG first = static_cast<ULONG>(s) * c.each + 1;
            for (ULONG from = first; ok && from < first + c.each; from += c.range) {
              const posting::Outcome o = posting::PostOwn(
                  {"CF", static_cast<LONG>(from), static_cast<LONG>(from + c.range - 1), 0, 0}, {60, false});
              ok = o.kept && o.posted.size() == c.range;
              if (!ok)
                std::fprintf(stderr, "station %d, CF %lu: %s (%zu posted)\n", s, static_cast<unsigned long>(from),
                             o.failure.c_str(), o.posted.size());
            }
            DictionaryKill();
            return ok;
          },
          false));
    for (auto& station : stations) EXPECT_TRUE(station->finished()) << "a posting was refused (on the error output)";

    const Number sum(static_cast<std::int64_t>(all * (all + 1) / 2));
    EXPECT_EQ(Balance(), (c.credit ? Number() : sum).ToString(2));
    EXPECT_EQ(Count(Access::KVL01800), static_cast<std::int64_t>(all));
    EXPECT_EQ(Count(Access::KVL01820), static_cast<std::int64_t>(c.credit ? all : 0));
    Number parents;
    for (ULONG f = 1; f <= all; ++f) {
      ASSERT_TRUE(Fetch(KVL02800::PKDOCUMENTO, "CF", f));
      EXPECT_EQ(MDOC.KVL02830, kCharge) << f;
      ASSERT_TRUE(Fetch(KVL01800::PKMPASEFO, kCharge, "CF", f)) << f;
      parents = parents + Number(MPCAR.KVL01813);
    }
    EXPECT_EQ(parents.ToString(2), (c.credit ? Number() : sum).ToString(2)) << "the parents' balances";
    EXPECT_EQ(LastFolio(kCharge), all);
    ULONG highestCredit = 0;
    std::set<ULONG> creditFolios;
    Access::KVL01820->Set();
    while (Access::KVL01820->TryNext() == Level::Benign) {
      highestCredit = std::max<ULONG>(highestCredit, MHCAR.KVL01826);
      EXPECT_TRUE(creditFolios.insert(MHCAR.KVL01826).second) << "credit folio " << MHCAR.KVL01826 << " taken twice";
    }
    EXPECT_EQ(LastFolio(kCredit), highestCredit) << "the credit type's last folio is its highest credit's";
    if (c.credit) {
      // Every credit took the next folio of its type: 1 .. all, each once.
      EXPECT_EQ(highestCredit, all);
      EXPECT_EQ(creditFolios.size(), static_cast<std::size_t>(all));
    }

    for (AccessRef t : {Access::KVL02800, Access::KVL01800, Access::KVL01820, Access::KVL02000})
      ASSERT_TRUE(t->File().empty()) << t.table().label;
  }
}

// Every station posts all the documents, in ranges whose bounds are
// shifted station by station so that each range overlaps two of every other
// station's; half the stations take their ranges from the last one down. A
// document another station posted meanwhile is passed over: no posting is
// refused, every document is posted once, with one parent (and one credit
// for the cash-sale client), and the balances and last folios are those of
// one posting each.
TEST_F(PostingStations, StationsPostingOverlappingRangesPostEachDocumentOnce) {
  struct Case {
    const char* what;
    ULONG all;    // documents CF 1 .. all
    ULONG range;  // documents of one posting
    bool credit;  // the client is the cash-sale client, credited at once
  };
  const Case cases[] = {
      {"in batches", 96, 12, false},
      {"in batches, credited at once", 96, 12, true},
      {"one by one and in pairs", 24, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(StartRound(c.credit));
    Documents(c.all);

    std::vector<std::unique_ptr<Child>> stations;
    for (int s = 0; s < kStations; ++s)
      stations.push_back(std::make_unique<Child>(
          [&c, s] {
            // Bounds at 1, then every range's width from a shift of this
            // station's own.
            std::vector<std::pair<LONG, LONG>> ranges;
            const LONG shift = static_cast<LONG>((static_cast<ULONG>(s) * c.range) / kStations);
            for (LONG from = 1; from <= static_cast<LONG>(c.all);) {
              const LONG to = std::min<LONG>(static_cast<LONG>(c.all),
                                             from == 1 && shift != 0 ? shift : from + static_cast<LONG>(c.range) - 1);
              ranges.emplace_back(from, to);
              from = to + 1;
            }
            if (s % 2 == 1) std::reverse(ranges.begin(), ranges.end());
            DictionaryInit();
            bool ok = true;
            for (const auto& [from, to] : ranges) {
              const posting::Outcome o = posting::PostOwn({"CF", from, to, 0, 0}, {60, false});
              if (!o.kept) {
                ok = false;
                std::fprintf(stderr, "station %d, CF %ld-%ld: %s\n", s, static_cast<long>(from),
                             static_cast<long>(to), o.failure.c_str());
              }
            }
            DictionaryKill();
            return ok;
          },
          false));
    for (auto& station : stations) EXPECT_TRUE(station->finished()) << "a posting was refused (on the error output)";

    const Number sum(static_cast<std::int64_t>(c.all * (c.all + 1) / 2));
    EXPECT_EQ(Balance(), (c.credit ? Number() : sum).ToString(2));
    EXPECT_EQ(Count(Access::KVL01800), static_cast<std::int64_t>(c.all)) << "one parent per document";
    EXPECT_EQ(Count(Access::KVL01820), static_cast<std::int64_t>(c.credit ? c.all : 0));
    for (ULONG f = 1; f <= c.all; ++f) {
      ASSERT_TRUE(Fetch(KVL02800::PKDOCUMENTO, "CF", f));
      EXPECT_EQ(MDOC.KVL02830, kCharge) << f;
      ASSERT_TRUE(Fetch(KVL01800::PKMPASEFO, kCharge, "CF", f)) << f;
      EXPECT_EQ(Number(MPCAR.KVL01813).ToString(2), (c.credit ? Number() : Number(static_cast<std::int64_t>(f))).ToString(2))
          << "the parent's balance of CF " << f;
    }
    EXPECT_EQ(LastFolio(kCharge), c.all);
    EXPECT_EQ(LastFolio(kCredit), c.credit ? c.all : 0u);
    std::set<ULONG> creditFolios;
    Access::KVL01820->Set();
    while (Access::KVL01820->TryNext() == Level::Benign)
      EXPECT_TRUE(creditFolios.insert(MHCAR.KVL01826).second) << "credit folio " << MHCAR.KVL01826 << " taken twice";

    for (AccessRef t : {Access::KVL02800, Access::KVL01800, Access::KVL01820, Access::KVL02000})
      ASSERT_TRUE(t->File().empty()) << t.table().label;
  }
}

// A document another station holds locked in its transaction, on the
// server (on the folder's own database a transaction keeps every other
// writer out): the run waits for it as long as a busy table is waited for,
// then stops at it and writes nothing; once the other station is done the
// same range posts whole.
TEST_F(PostingStations, ADocumentAnotherStationHoldsStopsTheRunAtIt) {
  if (!onServer()) GTEST_SKIP() << "a row's own lock is the server's";
  ASSERT_NO_FATAL_FAILURE(StartRound(false));
  Documents(3);
  const int busy = storage::internal::busyTimeout();
  storage::setBusyTimeout(300);
  std::promise<bool> locked;
  std::promise<void> release;
  std::thread other([&locked, done = release.get_future()] {
    DictionaryInit();
    {
      const OpenTables open({Access::KVL02800});
      Transaction t({Access::KVL02800}, 5, false);
      locked.set_value(t.Begun() && FetchForUpdate(KVL02800::PKDOCUMENTO, "CF", 2));
      done.wait();
      t.Rollback();
    }
    DictionaryKill();
  });
  const bool held = locked.get_future().get();
  const posting::Outcome o = held ? posting::PostOwn({"CF", 1, 3, 0, 0}, {1, false}) : posting::Outcome{};
  release.set_value();
  other.join();
  storage::setBusyTimeout(busy);
  ASSERT_TRUE(held) << "the other station could not lock CF 2";
  EXPECT_FALSE(o.kept);
  EXPECT_TRUE(o.posted.empty());
  EXPECT_EQ(o.failure, posting::kDocumentNotSaved);
  EXPECT_EQ(o.stoppedAt, 2u);
  EXPECT_EQ(Balance(), Number().ToString(2));
  EXPECT_EQ(Count(Access::KVL01800), 0);
  EXPECT_EQ(LastFolio(kCharge), 0u);

  const posting::Outcome again = posting::PostOwn({"CF", 1, 3, 0, 0}, {5, false});
  ASSERT_TRUE(again.kept) << again.failure;
  EXPECT_EQ(again.posted, (std::vector<ULONG>{1, 2, 3}));
  EXPECT_EQ(Balance(), Number(std::int64_t{6}).ToString(2));
  EXPECT_EQ(LastFolio(kCharge), 3u);
}

}  // namespace
}  // namespace kvl::test
