// The receivable movement forms driven headless: the receivables settings,
// clients, movement types and classifiers stored as other stations store
// them, each form opened on a procedure thread of its own.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "receivables/movements/movements.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/core/text.h"
#include "runtime/ui/thread.h"
#include "support/catalog_fixture.h"
#include "support/outcome.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/receivables.h"

namespace kvl::test {

class MovementFormTest : public CatalogWindowsTest {
 protected:
  void SetUp() override {
    CatalogWindowsTest::SetUp();
    for (AccessRef t : {Access::KVL01000, Access::KVL00100, Access::KVL00120, Access::KVL00130, Access::KVL00140,
                        Access::KVL00600, Access::KVL01100, Access::KVL01110, Access::KVL01700, Access::KVL01800, Access::KVL01820,
                        Access::KVL01840})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
    Store(Access::KVL01100, [] {
      TCLA.KVL01101 = 1;
      TCLA.KVL01102 = "Zona";
    });
    Store(Access::KVL01100, [] {
      TCLA.KVL01101 = 2;
      TCLA.KVL01102 = "Giro";
    });
    ClassifierValue(1, 1, "Norte");
    ClassifierValue(1, 2, "Sur");
    ClassifierValue(2, 1, "Comercio");
  }

  static void ClassifierValue(ULONG type, ULONG value, const char* name) {
    Store(Access::KVL01110, [&] {
      MCLA.KVL01111 = type;
      MCLA.KVL01112 = value;
      MCLA.KVL01113 = name;
    });
  }
  // The VAT type the settings name as the general one: the parameters
  // window stores its id there, never the percentage.
  static constexpr ULONG kGeneralVat = 3;
  static void GeneralVatType(LONG percent) {
    Store(Access::KVL00600, [percent] {
      IVA.KVL00601 = kGeneralVat;
      IVA.KVL00602 = ("I.V.A. " + std::to_string(percent) + "%").c_str();
      IVA.KVL00603 = percent;
    });
  }

  static void MovementType(ULONG id, const char* name, const char* nature = "Cargo", BYTE parent = 1) {
    Store(Access::KVL01700, [&] {
      TMCAR.KVL01701 = id;
      TMCAR.KVL01702 = name;
      TMCAR.KVL01703 = nature;
      TMCAR.KVL01704 = parent;
    });
  }

  // The classifier rows stored, as "type series folio classifier:value".
  static std::vector<std::string> ClassifierRows() {
    std::vector<std::string> rows;
    FileManager& f = *Access::KVL01840;
    f.ClearBuffer();
    f.Set(&KVL01840::PKCLASIFICADORMOVIMIENTO);
    while (f.TryNext() == Level::Benign)
      rows.push_back(std::to_string(CMOV.KVL01841) + " " + std::string(CMOV.KVL01842.Clip()) + " " +
                     std::to_string(CMOV.KVL01843) + " " + std::to_string(CMOV.KVL01844) + ":" +
                     std::to_string(CMOV.KVL01845));
    return rows;
  }

  // Runs body on a procedure thread of its own; response gets what the form
  // answered.
  void Start(std::function<int()> body) {
    response = -1;
    ui::START([this, body] { response = body(); });
  }
  bool Finished() {
    for (int i = 0; i < 500 && response < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return response >= 0;
  }
  ui::ControlState StateOf(const std::string& title, const std::string& control) {
    const auto s = server->State(title, control);
    EXPECT_TRUE(s) << control;
    return s.value_or(ui::ControlState{});
  }

  std::atomic<int> response{-1};
};

}  // namespace kvl::test
