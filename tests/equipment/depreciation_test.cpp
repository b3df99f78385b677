// The depreciation row of a unit or trailer: what counts as entered, a row
// made only for something entered, a stored row taking what the user left,
// the hidden texts and asset number kept, a row left under a reused id, and
// the row deleted with its equipment in the delete's one transaction.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/fleet/depreciation.h"
#include "tables/drivers_routes.h"
#include "tables/units.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/decimal.h"
#include "runtime/ui/thread.h"
#include "tests/smallcatalogs/small_catalogs.h"

namespace kvl::test::depreciation_test {
namespace {

using depreciation::kTrailer;
using depreciation::kUnit;

class DepreciationTest : public SmallCatalogTest {
 protected:
  void StoreRow(const char* kind, ULONG id, ULONG folio, const char* depreciationText = "", ULONG asset = 0) {
    Store(Access::KVL03230, [&] {
      TDEP.KVL03231 = kind;
      TDEP.KVL03232 = id;
      TDEP.KVL03236 = folio;
      TDEP.KVL03243 = depreciationText;
      TDEP.KVL03245 = asset;
    });
  }
  // "kind id folio series text asset" of each stored row.
  std::vector<std::string> StoredRows() {
    return Rows<std::string>(Access::KVL03230, KVL03230::PKEQUIPODEPRECIA, [] {
      return std::string(TDEP.KVL03231.Clip()) + " " + std::to_string(TDEP.KVL03232) + " " +
             std::to_string(TDEP.KVL03236) + " " + std::string(TDEP.KVL03235.Clip()) + "|" +
             std::string(TDEP.KVL03243.Clip()) + "|" + std::to_string(TDEP.KVL03245);
    });
  }
  // The write inside a transaction of its own, as a form's save runs it.
  bool WriteInSave(const char* kind, ULONG id, const KVL03230& values, bool newEquipment) {
    Access::KVL03230->Open();
    bool written = false;
    {
      Transaction t({&*Access::KVL03230});
      SaveFailure failure;
      written = depreciation::Write(kind, id, values, newEquipment, failure);
      if (written) t.Commit();
      else t.Rollback();
    }
    Access::KVL03230->Close();
    return written;
  }
  void StoreTrailer(ULONG id) {
    Store(Access::KVL03310, [&] {
      REM.KVL03311 = id;
      REM.KVL03312 = "R-" + std::to_string(id);
    });
  }
  // A delete request for the trailer, answered yes; refused: the box that
  // says why, answered too.
  int DeleteTrailer(ULONG id, ui::ShownMessage* refused = nullptr) {
    std::atomic<int> level{-1};
    ui::START([&level, id] {
      Relate::KVL03310->Open();
      Access::KVL03310->ClearBuffer();
      REM.KVL03311 = id;
      Access::KVL03310->TryFetch(KVL03310::PKID_REMOLQUE);
      level = depreciation::DeleteEquipment(*Relate::KVL03310, kTrailer, id);
      Relate::KVL03310->Close();
    });
    EXPECT_EQ(Box("Yes").caption, "Confirmar Eliminación");
    if (refused) *refused = Box();
    for (int i = 0; i < 1000 && level < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return level;
  }
};

// Any one field entered counts; the kind, the id and the asset number of
// the sibling system do not.
TEST_F(DepreciationTest, WhatCountsAsAValue) {
  struct Case {
    const char* what;
    std::function<void(KVL03230&)> set;
    bool counts;
  };
  const Case cases[] = {
      {"nothing", [](KVL03230&) {}, false},
      {"kind and id alone", [](KVL03230& r) { r.KVL03231 = "Remolque"; r.KVL03232 = 5; }, false},
      {"asset number alone", [](KVL03230& r) { r.KVL03245 = 12; }, false},
      {"blanks in the series", [](KVL03230& r) { r.KVL03235 = "   "; }, false},
      {"registration date", [](KVL03230& r) { r.KVL03233 = 80000; }, true},
      {"numeric supplier", [](KVL03230& r) { r.KVL03234 = 3; }, true},
      {"alphanumeric supplier", [](KVL03230& r) { r.KVL03234A = "PR01"; }, true},
      {"series", [](KVL03230& r) { r.KVL03235 = "A"; }, true},
      {"folio", [](KVL03230& r) { r.KVL03236 = 1; }, true},
      {"acquisition date", [](KVL03230& r) { r.KVL03237 = 80000; }, true},
      {"investment", [](KVL03230& r) { r.KVL03238 = Decimal<11, 2>("0.01"); }, true},
      {"negative amount to depreciate", [](KVL03230& r) { r.KVL03239 = Decimal<11, 2>("-5.00"); }, true},
      {"rate", [](KVL03230& r) { r.KVL03240 = Decimal<5, 2>("0.5"); }, true},
      {"first date", [](KVL03230& r) { r.KVL03241 = 1; }, true},
      {"last date", [](KVL03230& r) { r.KVL03242 = 1; }, true},
      {"depreciation text", [](KVL03230& r) { r.KVL03243 = "1101"; }, true},
      {"fifth depreciation level", [](KVL03230& r) { r.KVL032435 = 9; }, true},
      {"expense text", [](KVL03230& r) { r.KVL03244 = "5101"; }, true},
      {"first expense level", [](KVL03230& r) { r.KVL032441 = 9; }, true},
      {"fifth expense level", [](KVL03230& r) { r.KVL032445 = 9; }, true},
  };
  for (const Case& c : cases) {
    KVL03230 row{};
    c.set(row);
    EXPECT_EQ(depreciation::HasValue(row), c.counts) << c.what;
  }
}

// Nothing entered makes no row; something entered makes one under the kind
// given, whatever noun the installation uses; a stored row emptied stays as
// stored; a stored row written keeps its texts and the asset number; the
// unit of the same id keeps its own row.
TEST_F(DepreciationTest, ARowIsMadeForAValueAndAnEmptiedRowStaysAsStored) {
  StoreRow(kUnit, 5, 77);
  GLO.NOMBRES[2] = "Caja";
  KVL03230 values{};
  EXPECT_TRUE(WriteInSave(kTrailer, 5, values, false));
  EXPECT_EQ(StoredRows(), (std::vector<std::string>{"Unidad 5 77 ||0"}));

  values.KVL03236 = 123;
  values.KVL03235 = "B";
  EXPECT_TRUE(WriteInSave(kTrailer, 5, values, false));
  EXPECT_EQ(StoredRows(), (std::vector<std::string>{"Remolque 5 123 B||0", "Unidad 5 77 ||0"}));
  EXPECT_TRUE(WriteInSave(kTrailer, 5, KVL03230{}, false));
  EXPECT_EQ(StoredRows(), (std::vector<std::string>{"Remolque 5 123 B||0", "Unidad 5 77 ||0"})) << "emptied";

  // The synchronisation numbers the asset and an account text is set apart
  // from the form; the form's values carry neither.
  Empty(Access::KVL03230);
  StoreRow(kUnit, 5, 77);
  StoreRow(kTrailer, 5, 123, "1101-01", 40);
  values = KVL03230{};
  values.KVL03243 = "otra";
  values.KVL03245 = 99;
  EXPECT_TRUE(WriteInSave(kTrailer, 5, values, false));
  EXPECT_EQ(StoredRows(), (std::vector<std::string>{"Remolque 5 0 |1101-01|40", "Unidad 5 77 ||0"}));
}

// New equipment under an id that earlier equipment had finds no row: the
// old one is gone once the new one is saved, with or without values.
TEST_F(DepreciationTest, ARowLeftUnderAReusedIdIsNotInherited) {
  for (const bool entered : {true, false}) {
    SCOPED_TRACE(entered ? "with a value" : "empty");
    Empty(Access::KVL03230);
    StoreRow(kTrailer, 8, 555, "vieja", 3);
    KVL03230 values{};
    if (entered) values.KVL03236 = 9;
    EXPECT_TRUE(WriteInSave(kTrailer, 8, values, true));
    EXPECT_EQ(StoredRows(), entered ? std::vector<std::string>{"Remolque 8 9 ||0"} : std::vector<std::string>{});
  }
  KVL03230 read{};
  Access::KVL03230->Open();
  EXPECT_FALSE(depreciation::Read(kTrailer, 8, read));
  EXPECT_EQ(read.KVL03231.Clip(), "Remolque");
  EXPECT_EQ(read.KVL03232, 8u);
  Access::KVL03230->Close();
}

// Deleting a trailer deletes its row and nothing else's; a trailer its
// paperwork still refers to is refused and keeps its row.
TEST_F(DepreciationTest, TheRowIsDeletedWithItsTrailerOrNotAtAll) {
  StoreTrailer(3);
  StoreTrailer(4);
  StoreRow(kTrailer, 3, 30);
  StoreRow(kTrailer, 4, 40);
  StoreRow(kUnit, 3, 33);
  Store(Access::KVL03340, [] {
    TTREM.KVL03342 = 1;
    TTREM.KVL03343 = 4;
  });

  ui::ShownMessage refused;
  EXPECT_NE(DeleteTrailer(4, &refused), Level::Benign);
  EXPECT_EQ(refused.caption, "Error de integridad referencial al eliminar un registro");
  EXPECT_NE(refused.text.find("KVL03340"), std::string::npos) << refused.text;

  EXPECT_EQ(DeleteTrailer(3), Level::Benign);
  const std::vector<ULONG> trailers = Rows<ULONG>(Access::KVL03310, KVL03310::PKID_REMOLQUE, [] { return REM.KVL03311; });
  EXPECT_EQ(trailers, (std::vector<ULONG>{4}));
  EXPECT_EQ(StoredRows(), (std::vector<std::string>{"Remolque 4 40 ||0", "Unidad 3 33 ||0"}));
}

}  // namespace
}  // namespace kvl::test
