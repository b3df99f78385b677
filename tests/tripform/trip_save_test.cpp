// Trip numbering and the trip's save without a window: the number offered
// and replaced, the office counter, the waybills stamped and freed, the lines
// rewritten from the slots, one transaction for all of it, and two stations
// numbering trips of one office at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/trips/trips.h"
#include "runtime/abc/files/open_tables.h"
#include "trip_fixture.h"
#include "tables/documents.h"
#include "tables/driver_catalogs.h"
#include "tables/traffic_aliases.h"
#include "tables/trips.h"

namespace kvl::test::trip_save_test {
namespace {

using trips::SlotKind;
using trips::TripSlot;

class TripSaveTest : public TripTest {
 protected:
  void SetUp() override {
    TripTest::SetUp();
    for (AccessRef t : {Access::KVL02800, Access::KVL03810, Access::KVL03910, Access::KVL13910, Access::KVL03920,
                        Access::KVL03990})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
  }

  static TripSlot Slot(SlotKind kind, const char* type, ULONG folio, ULONG trailer, const char* tripType,
                       const char* freight = "0", const char* commission = "0") {
    TripSlot s;
    s.kind = kind;
    s.docType = type;
    s.folio = folio;
    s.trailer = trailer;
    s.tripType = tripType;
    s.freight = Decimal<11, 2>(freight);
    s.commission = Decimal<11, 2>(commission);
    return s;
  }
  // Saves the trip office/number (new or changed) with the lines.
  bool Save(const char* office, ULONG number, bool inserting, std::vector<TripSlot> lines, SaveFailure* out = nullptr) {
    Access::KVL03910->ClearBuffer();
    TVIA.KVL03911 = office;
    TVIA.KVL03912 = number;
    TVIA.KVL03913 = "Cargado";
    SaveFailure failure;
    const bool saved = trips::SaveTrip({inserting, std::move(lines)}, failure);
    if (out) *out = failure;
    return saved;
  }
};

TEST_F(TripSaveTest, NumbersAreOfferedAndATakenOneIsReplaced) {
  Office("OF1", 41);
  EXPECT_EQ(trips::ProposedTripNumber(trips::OfficeTripCounter("OF1")), 42u);
  EXPECT_EQ(trips::OfficeTripCounter("NONE"), 0u);
  for (ULONG n = 42; n <= 45; ++n) Trip("OF1", n);
  Trip("OF2", 900);
  EXPECT_EQ(trips::TakenTripNumberReplacement("OF1", 42), 46u);
  EXPECT_EQ(trips::TakenTripNumberReplacement("OF1", 44), 46u);
  EXPECT_EQ(trips::TakenTripNumberReplacement("OF1", 46), std::nullopt);
  EXPECT_EQ(trips::TakenTripNumberReplacement("OF2", 900), 901u) << "another office's numbers do not count";
  EXPECT_EQ(trips::TakenTripNumberNotice("OF1", 42, 46),
            "El folio ya está registrado:  OF1     42| Folio Nuevo:         OF1     46");
  EXPECT_EQ(trips::TakenTripNumberNotice("A", 7, 999999), "El folio ya está registrado:  A        7| Folio Nuevo:         A   999999");
}

TEST_F(TripSaveTest, TheCounterIsRaisedByNewTripsAndNeverLowered) {
  Office("OF1", 46);
  ASSERT_TRUE(Save("OF1", 30, true, {Slot(SlotKind::Single, "", 0, 0, "Cargado")}));
  EXPECT_EQ(Counter("OF1"), 46u) << "a free number below the counter";
  ASSERT_TRUE(Save("OF1", 47, true, {Slot(SlotKind::Single, "", 0, 0, "Cargado")}));
  EXPECT_EQ(Counter("OF1"), 47u);
  Office("OF9", 10);
  ASSERT_TRUE(Save("OF9", 80, false, {Slot(SlotKind::Single, "", 0, 0, "Cargado")}));
  EXPECT_EQ(Counter("OF9"), 10u) << "a change touches no counter";
}

// A new trip with two trailers and the link trailer, then changes: the lines
// are the slots after each save, with what the form does not own kept.
TEST_F(TripSaveTest, LinesFollowTheSlotsAndWaybillsTheirStamps) {
  Office("OF1", 0);
  for (ULONG f : {1u, 2u, 3u}) Waybill({.folio = f});
  const auto trailers = [](ULONG firstFolio, ULONG second) {
    std::vector<TripSlot> s;
    s.push_back(Slot(SlotKind::First, "CP", firstFolio, 11, "Cargado", "1000.00", "100.00"));
    if (second) s.push_back(Slot(SlotKind::Second, "CP", 2, second, "Cargado", "500.00", "50.00"));
    s.push_back(Slot(SlotKind::Link, "", 0, 13, "Enlace"));
    return s;
  };
  ASSERT_TRUE(Save("OF1", 1, true, trailers(1, 12)));
  EXPECT_EQ(Lines("OF1", 1), (std::vector<std::string>{"CP 1 11 Cargado 1000.00 100.00 0.000",
                                                       "CP 2 12 Cargado 500.00 50.00 0.000",
                                                       " 0 13 Enlace 0.00 0.00 0.000"}));
  EXPECT_EQ(Stamp("CP", 1), "OF1 1");
  EXPECT_EQ(Stamp("CP", 2), "OF1 1");
  EXPECT_EQ(Counter("OF1"), 1u);

  // A settlement wrote a field of its own into the first line.
  {
    FileManager& f = *Access::KVL03920;
    f.ClearBuffer();
    DVIA.KVL03923 = "CP";
    DVIA.KVL03924 = 1;
    ASSERT_EQ(f.SetAt(KVL03920::FKID_CARTAPORTE), Level::Benign);
    ASSERT_EQ(f.TryNext(), Level::Benign);
    DVIA.KVL03933 = Decimal<11, 3>("7.5");
    ASSERT_EQ(f.TryUpdate(), Level::Benign);
  }
  // The second trailer removed: its line goes and its waybill is free again;
  // the link line is still told apart by its type.
  ASSERT_TRUE(Save("OF1", 1, false, trailers(1, 0)));
  EXPECT_EQ(Lines("OF1", 1),
            (std::vector<std::string>{"CP 1 11 Cargado 1000.00 100.00 7.500", " 0 13 Enlace 0.00 0.00 0.000"}));
  EXPECT_EQ(Stamp("CP", 2), " 0");
  trips::SlotLines read = trips::SlotsOfLines(trips::TripLines("OF1", 1), true);
  ASSERT_TRUE(read.link);
  EXPECT_EQ(read.link->KVL03925, 13u);
  EXPECT_FALSE(read.second) << "the link line is not the second trailer";

  // The second trailer again: its line comes after the link's and still
  // reads back as the second trailer.
  ASSERT_TRUE(Save("OF1", 1, false, trailers(1, 12)));
  read = trips::SlotsOfLines(trips::TripLines("OF1", 1), true);
  ASSERT_TRUE(read.second);
  EXPECT_EQ(read.second->KVL03925, 12u);
  EXPECT_EQ(read.link->KVL03925, 13u);

  // The first trailer's waybill swapped: the new one stamped, the old one freed.
  ASSERT_TRUE(Save("OF1", 1, false, trailers(3, 12)));
  EXPECT_EQ(Stamp("CP", 3), "OF1 1");
  EXPECT_EQ(Stamp("CP", 1), " 0");
  EXPECT_EQ(Lines("OF1", 1)[0], "CP 3 11 Cargado 1000.00 100.00 7.500") << "rewritten in place";

  // The unit no longer needs trailers: one line from the single slot.
  ASSERT_TRUE(Save("OF1", 1, false, {Slot(SlotKind::Single, "CP", 3, 0, "Por Documentar", "900.00", "90.00")}));
  EXPECT_EQ(Lines("OF1", 1), (std::vector<std::string>{"CP 3 0 Por Documentar 900.00 90.00 7.500"}));
  EXPECT_EQ(Stamp("CP", 2), " 0");
  EXPECT_EQ(Stamp("CP", 3), "OF1 1");
}

TEST_F(TripSaveTest, SlotsWriteOnlyTheLinesTheyHave) {
  TripSlot first = Slot(SlotKind::First, "CP", 1, 11, "Cargado");
  TripSlot second = Slot(SlotKind::Second, "CP", 2, 0, "Cargado");
  TripSlot link = Slot(SlotKind::Link, "CP", 9, 13, "Cargado", "5", "5");
  TripSlot single = Slot(SlotKind::Single, "CP", 4, 0, "Vacio", "0", "120");
  std::vector<TripSlot> lines = trips::SlotsToWrite(true, first, second, link, single);
  ASSERT_EQ(lines.size(), 2u) << "no line for a slot without a trailer";
  EXPECT_EQ(lines[1].kind, SlotKind::Link);
  EXPECT_EQ(lines[1].tripType, "Enlace");
  EXPECT_EQ(lines[1].folio, 0u);
  EXPECT_TRUE(lines[1].freight.IsZero());
  lines = trips::SlotsToWrite(false, first, second, link, single);
  ASSERT_EQ(lines.size(), 1u) << "one line without trailers, also for an empty trip";
  EXPECT_EQ(lines[0].kind, SlotKind::Single);
  EXPECT_EQ(lines[0].commission.ToString(), "120.00");
  // Without trailers every stored line fills the single slot, the last wins.
  KVL03920 a{}, b{};
  a.KVL03924 = 1;
  b.KVL03924 = 2;
  EXPECT_EQ(trips::SlotsOfLines({a, b}, false).single->KVL03924, 2u);
}

// A line's trip type is the slot's, the trip's own for the single slot
// (also "Por Documentar") or "Enlace"; nothing else.
TEST_F(TripSaveTest, TheLinesTripTypeTakesEveryTripType) {
  FileManager& lines = *Access::KVL03920;
  const int field = lines.FieldNumber("KVL03926");
  for (const char* type : {"Cargado", "Vacio", "Por Documentar", "Enlace"}) {
    DVIA.KVL03926 = type;
    EXPECT_EQ(lines.TryValidateField(field), Level::Benign) << type;
  }
  DVIA.KVL03926 = "Lleno";
  EXPECT_NE(lines.TryValidateField(field), Level::Benign);
}

// A failure at any write undoes the trip, the counter and the stamps.
TEST_F(TripSaveTest, AnyRefusedWriteLeavesNothing) {
  struct Case {
    const char* what;
    const char* trigger;
    const char* notice;
  } cases[] = {
      {"a line", "INSERT ON KVL03920 WHEN NEW.KVL03926 = 'Enlace'",
       "No se pudo actualizar tabla de detalle de viajes . . . "},
      {"the counter", "UPDATE ON KVL03810", "No se pudo actualizar tabla de oficinas . . . "},
      {"a stamp", "UPDATE ON KVL02800 WHEN NEW.KVL02802 = 2", "No se pudo actualizar tabla de documentos . . . "},
  };
  Office("OF1", 5);
  Waybill({.folio = 1});
  Waybill({.folio = 2});
  const std::vector<TripSlot> lines{Slot(SlotKind::First, "CP", 1, 11, "Cargado"),
                                    Slot(SlotKind::Second, "CP", 2, 12, "Cargado"),
                                    Slot(SlotKind::Link, "", 0, 13, "Enlace")};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Exec(std::string("CREATE TRIGGER refused BEFORE ") + c.trigger + " BEGIN SELECT RAISE(ABORT, 'forzado'); END");
    SaveFailure failure;
    EXPECT_FALSE(Save("OF1", 6, true, lines, &failure));
    EXPECT_EQ(failure.text, c.notice);
    EXPECT_FALSE(StoredTrip("OF1", 6));
    EXPECT_EQ(Count(Access::KVL03920), 0);
    EXPECT_EQ(Counter("OF1"), 5u);
    EXPECT_EQ(Stamp("CP", 1), " 0");
    EXPECT_EQ(Stamp("CP", 2), " 0");
    Exec("DROP TRIGGER refused");
  }
  ASSERT_TRUE(Save("OF1", 6, true, lines));
  EXPECT_EQ(Count(Access::KVL03920), 3);
}

// Two forms took one waybill: the second save is refused and stores nothing.
TEST_F(TripSaveTest, AWaybillAnotherTripTookRefusesTheSave) {
  Office("OF1", 0);
  Waybill({.folio = 7});
  ASSERT_TRUE(Save("OF1", 1, true, {Slot(SlotKind::Single, "CP", 7, 0, "Cargado")}));
  SaveFailure failure;
  EXPECT_FALSE(Save("OF1", 2, true, {Slot(SlotKind::Single, "CP", 7, 0, "Cargado")}, &failure));
  EXPECT_EQ(failure.text, "La Carta Porte esta asignada al viaje OF1     1 . . . ");
  EXPECT_FALSE(StoredTrip("OF1", 2));
  EXPECT_EQ(Stamp("CP", 7), "OF1 1");
  EXPECT_EQ(Counter("OF1"), 1u);
}

TEST_F(TripSaveTest, TerminationMarksTheStoredTrip) {
  Trip("OF1", 3);
  SaveFailure failure;
  ASSERT_TRUE(trips::TerminateTrip("OF1", 3, failure));
  EXPECT_EQ(StoredTrip("OF1", 3)->KVL03927, 1);
  EXPECT_FALSE(trips::TerminateTrip("OF1", 99, failure));
  EXPECT_EQ(failure.text, "No se pudo actualizar tabla de viajes . . . ");
}

// Two stations, each with its own connections and managers, add trips for
// one office at once from the counter they read: a number the other stored
// meanwhile is replaced or refused by the key, and the user completes again.
TEST_F(TripSaveTest, TwoStationsGetDistinctNumbersAndTheHighestCounter) {
  Office("OF1", 0);
  constexpr int kEach = 10;
  std::vector<ULONG> saved[2];
  auto station = [&](int s) {
    DictionaryInit();
    for (AccessRef t : {Access::KVL02800, Access::KVL03810, Access::KVL03910, Access::KVL13910, Access::KVL03920,
                        Access::KVL03990})
      ASSERT_EQ(t->TryOpen(), Level::Benign);
    for (int n = 0; n < kEach; ++n) {
      ULONG number = trips::ProposedTripNumber(trips::OfficeTripCounter("OF1"));
      bool done = false;
      for (int attempt = 0; attempt < 200 && !done; ++attempt) {
        if (auto replacement = trips::TakenTripNumberReplacement("OF1", number)) number = *replacement;
        Access::KVL03910->ClearBuffer();
        TVIA.KVL03911 = "OF1";
        TVIA.KVL03912 = number;
        TVIA.KVL03913 = "Vacio";
        SaveFailure failure;
        done = trips::SaveTrip({true, {Slot(SlotKind::Single, "", 0, 0, "Vacio")}}, failure);
      }
      ASSERT_TRUE(done) << "station " << s << " could not save";
      saved[s].push_back(number);
    }
    DictionaryKill();
  };
  std::thread one(station, 0), two(station, 1);
  one.join();
  two.join();
  std::set<ULONG> all(saved[0].begin(), saved[0].end());
  all.insert(saved[1].begin(), saved[1].end());
  EXPECT_EQ(all.size(), 2u * kEach);
  EXPECT_EQ(Counter("OF1"), *all.rbegin());
  EXPECT_EQ(Count(Access::KVL03920), 2 * kEach) << "one line each";
}

// A new trip takes its number inside the save, under its office's counter
// lock: a number another station stored meanwhile is replaced by the
// office's highest + 1 without a word when the form offered it; a typed one
// is refused with the taken-number notice, its replacement offered and left
// in the trip's buffer.
TEST_F(TripSaveTest, ANewTripTakesAFreeNumberUnderItsOfficesCounterLock) {
  struct Case {
    const char* what;
    ULONG number, offered;
    bool saved;
    ULONG numberAfter, offeredAfter;
    std::string notice;
  };
  const Case cases[] = {
      {"offered and free", 50, 50, true, 50, 50, ""},
      {"offered and taken", 42, 42, true, 46, 46, ""},
      {"typed and free", 47, 42, true, 47, 42, ""},
      {"typed and taken", 44, 42, false, 46, 46, trips::TakenTripNumberNotice("OF1", 44, 46)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (AccessRef t : {Access::KVL03810, Access::KVL03910, Access::KVL03920}) ASSERT_TRUE(t->File().empty());
    Office("OF1", 41);
    for (ULONG n = 42; n <= 45; ++n) Trip("OF1", n);
    Access::KVL03910->ClearBuffer();
    TVIA.KVL03911 = "OF1";
    TVIA.KVL03912 = c.number;
    TVIA.KVL03913 = "Cargado";
    ULONG offered = c.offered;
    trips::TripSave save{true, {Slot(SlotKind::Single, "", 0, 0, "Cargado")}};
    save.offeredNumber = &offered;
    SaveFailure failure;
    EXPECT_EQ(trips::SaveTrip(save, failure), c.saved) << failure.text << failure.error.text;
    EXPECT_EQ(TVIA.KVL03912, c.numberAfter);
    EXPECT_EQ(offered, c.offeredAfter);
    EXPECT_EQ(failure.text, c.notice);
    EXPECT_EQ(StoredTrip("OF1", c.numberAfter).has_value(), c.saved);
    EXPECT_EQ(Count(Access::KVL03920), c.saved ? 1 : 0);
    EXPECT_EQ(Counter("OF1"), c.saved ? std::max<ULONG>(41, c.numberAfter) : 41u);
  }
}

// Four stations adding trips of one office at once, each from the number
// its form offered: every save goes through on its first try.
TEST_F(TripSaveTest, StationsSavingOfferedNumbersAtOnceSaveOnTheFirstTry) {
  Office("OF1", 0);
  constexpr int kStations = 4, kEach = 10;
  std::atomic<int> refused{0};
  std::vector<std::thread> stations;
  for (int s = 0; s < kStations; ++s)
    stations.emplace_back([&] {
      DictionaryInit();
      for (AccessRef t : {Access::KVL02800, Access::KVL03810, Access::KVL03910, Access::KVL13910, Access::KVL03920,
                          Access::KVL03990})
        ASSERT_EQ(t->TryOpen(), Level::Benign);
      for (int n = 0; n < kEach; ++n) {
        ULONG offered = trips::ProposedTripNumber(trips::OfficeTripCounter("OF1"));
        Access::KVL03910->ClearBuffer();
        TVIA.KVL03911 = "OF1";
        TVIA.KVL03912 = offered;
        TVIA.KVL03913 = "Vacio";
        trips::TripSave save{true, {Slot(SlotKind::Single, "", 0, 0, "Vacio")}};
        save.offeredNumber = &offered;
        SaveFailure failure;
        if (!trips::SaveTrip(save, failure)) ++refused;
      }
      DictionaryKill();
    });
  for (std::thread& s : stations) s.join();
  EXPECT_EQ(refused.load(), 0);
  EXPECT_EQ(Count(Access::KVL03910), kStations * kEach);
  EXPECT_EQ(Counter("OF1"), static_cast<ULONG>(kStations * kEach));
}

}  // namespace
}  // namespace kvl::test
