// The fuel note tests: the traffic fixture with what a note names (offices,
// units with their fuel and readings, drivers, suppliers, fuel prices, the
// traffic and supplier settings, trips, vouchers, other notes) stored as
// another station stores them, and the form opened as the notes list opens it.
#pragma once

#include <any>
#include <atomic>
#include <functional>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "data/frame/globals.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "support/trip_world.h"
#include "tables/catalogs.h"
#include "tables/control.h"
#include "tables/driver_catalogs.h"
#include "tables/sales.h"
#include "tables/suppliers.h"
#include "tables/traffic_aliases.h"
#include "tables/trip_movements.h"
#include "tables/units.h"
#include "tables/warehouse_movements.h"
#include "traffic/fuel/fuel_note.h"
#include "traffic/traffic_fixture.h"

namespace kvl::test {

// A stored note's fields; what a test leaves out stays cleared.
struct StoredNote {
  // Unit 1 is stored by SetUp, and the date below equals the GLO.KVLFECHA set there.
  ULONG unit = 1;
  ULONG date = 80000;
  // Decimals are written as text and parsed by StoreNote, which stores readings, litres and yield
  // as given, even when they do not agree with each other.
  const char* previous = "0";
  const char* current = "0";
  const char* litres = "0";
  const char* yield = "0";
  ULONG supplier = 0;
  const char* key = "";
  const char* series = "";
  ULONG folio = 0;
  BYTE internal = 0;
  const char* total = "0";
};

// By default a voucher that no note has filled and that is not cancelled. Unit 1 and driver 1
// exist after SetUp; a supplier has to be stored by the test.
struct StoredVoucher {
  const char* office = "MTY";
  ULONG folio = 1;
  ULONG supplier = 0;
  const char* key = "";
  ULONG unit = 1;
  ULONG driver = 1;
  const char* litres = "0";
  const char* filled = "0";  // litres of the note that filled it
  BYTE cancelled = 0;
};

// The test thread drives the form through server while the form runs on a thread of its own. The
// usual order is to store rows, call OpenAndWait, type values, then Accept or Cancel, and after
// that read the tables back with Notes, Prices or Vouchers.
class FuelNoteTest : public TrafficTest {
 protected:
  // Window titles, by which the server calls find the form; they have to match what the form shows
  // for each request.
  static inline const std::string kAdd = "Agrega Nota de Combustible", kChange = "Modifica Nota de Combustible",
                                  kView = "Consulta Nota de Combustible";

  void SetUp() override {
    TrafficTest::SetUp();
    GLO.KVLFECHA = 80000;  // 09/01/2020
    // The same number as the collaborator stored below and as KVL03964 in the notes of StoreNote.
    GLO.USUACLAENTRO = 7;
    GLO.SIS[3] = 1;        // waybill mode
    StoreOffice("MTY", "Monterrey");
    StoreCollaborator(7, "Ana Ruiz");
    StoreRow(Access::KVL03600, [] {
      TOPE.KVL03601 = 1;
      TOPE.KVL03402 = "Juan Pérez";
    });
    StoreRow(Access::KVL03600, [] {
      TOPE.KVL03601 = 2;
      TOPE.KVL03402 = "Pedro López";
    });
    StoreRow(Access::KVL03820, [] {
      TCOM.KVL03821 = 1;
      TCOM.KVL03822 = "Diesel";
    });
    StoreFuelUnit(1, "T-101", 1, 5000);
    StoreFuelUnit(2, "T-202", 2, 9000);
    SupplierKeys("Numérica");
    // Starting settings only: a test calls Settings or SupplierKeys again to replace them.
    Settings(false, 0);
  }

  void StoreFuelUnit(ULONG id, const std::string& economic, ULONG driver, ULONG odometer, LONG withdrawn = 0) {
    StoreRow(Access::KVL03210, [&] {
      UNI.KVL03211 = id;
      UNI.KVL03212 = economic;
      UNI.KVL03220 = driver;
      UNI.KVL03222 = 1;
      UNI.KVL03232 = withdrawn;
      UNI.KVL03238 = odometer;
    });
  }
  // The traffic settings: the supplier's note required or not, the last internal folio.
  void Settings(bool receipt, ULONG lastInternal) {
    // Emptied first so that one row remains however often this is called; SetUp has already stored
    // one.
    Empty(Access::KVL03000);
    StoreRow(Access::KVL03000, [&] {
      CTRA.KVL03001 = 80000;
      CTRA.KVL03025 = receipt ? 1 : 0;
      CTRA.KVL03026 = lastInternal;
    });
  }
  void SupplierKeys(const char* kind) {
    Empty(Access::KVL06000);
    StoreRow(Access::KVL06000, [&] { CPRO.KVL06001 = kind; });
  }
  void StoreSupplier(ULONG number, const char* key, const std::string& name, const char* memo = "", ULONG vat = 0) {
    StoreRow(Access::KVL00400, [&] {
      PRO.KVL00401 = number;
      PRO.KVL00401A = key;
      PRO.KVL00402 = name;
      PRO.KVL00423 = memo;
      PRO.KVL00426 = vat;
    });
  }
  void StoreVat(ULONG id, LONG percentage) {
    StoreRow(Access::KVL00600, [&] {
      IVA.KVL00601 = id;
      // The name is built from the percentage: 16 gives "IVA 16".
      IVA.KVL00602 = "IVA " + std::to_string(percentage);
      IVA.KVL00603 = percentage;
    });
  }
  void StorePrice(LONG date, const char* price, const char* ieps = "0") {
    StoreRow(Access::KVL03830, [&] {
      // Fixed to fuel type 1, the one SetUp stores, so prices differ by date and amounts only.
      PCOM.KVL03831 = 1;
      PCOM.KVL03832 = date;
      PCOM.KVL03833 = Number::Parse(price);
      PCOM.KVL03834 = Number::Parse(ieps);
    });
  }
  void StoreNote(const StoredNote& n) {
    StoreRow(Access::KVL03940, [&] {
      CVIA.KVL03956 = n.unit;
      // Driver 1, fuel type 1 and collaborator 7 are rows that SetUp stores, so a test chooses
      // only the unit and supplier.
      CVIA.KVL03957 = 1;
      CVIA.KVL03955 = n.date;
      CVIA.KVL03944 = 1;
      CVIA.KVL03948 = Number::Parse(n.previous);
      CVIA.KVL03949 = Number::Parse(n.current);
      CVIA.KVL03945 = Number::Parse(n.litres);
      CVIA.KVL03950 = Number::Parse(n.yield);
      CVIA.KVL03951 = n.supplier;
      CVIA.KVL03952 = n.key;
      CVIA.KVL03953 = n.series;
      CVIA.KVL03954 = n.folio;
      CVIA.KVL03963 = n.internal;
      CVIA.KVL03959 = Number::Parse(n.total);
      CVIA.KVL03962 = "Contado";
      CVIA.KVL03964 = 7;
    });
  }
  void StoreVoucher(const StoredVoucher& v) {
    StoreRow(Access::KVL43940, [&] {
      VCOM.KVL43941 = v.office;
      VCOM.KVL43942 = v.folio;
      VCOM.KVL43966 = v.supplier;
      VCOM.KVL43966A = v.key;
      VCOM.KVL43947 = v.unit;
      VCOM.KVL43948 = v.driver;
      VCOM.KVL43950 = Number::Parse(v.litres);
      VCOM.KVL43955 = Number::Parse(v.filled);
      VCOM.KVL43957 = v.cancelled;
    });
  }

  // The stored notes as "unit:date:folio:previous:current:yield", in storage order.
  std::vector<std::string> Notes() {
    // One string per note lets a test compare the whole table at once, decimals included: a yield
    // of 10 reads "10.0000".
    return StoredRows<std::string>(Access::KVL03940, KVL03940::FKID_UNIDAD, [] {
      return std::to_string(CVIA.KVL03956) + ":" + std::to_string(CVIA.KVL03955) + ":" +
             std::to_string(CVIA.KVL03954) + ":" + CVIA.KVL03948.ToString() + ":" + CVIA.KVL03949.ToString() + ":" +
             CVIA.KVL03950.ToString();
    });
  }
  // Gives 0 when StoredSettings reports no row, so 0 alone does not tell a missing row from a
  // counter still at 0.
  ULONG StoredCounter() { return StoredSettings() ? CTRA.KVL03026 : 0; }
  // The unit's last reading and yield as "reading:yield".
  std::string UnitReading(ULONG unit) {
    // Each row of another unit becomes an empty string, and the loop below returns the first that
    // is not empty. An unknown unit therefore gives "".
    const std::vector<std::string> rows = StoredRows<std::string>(Access::KVL03210, KVL03210::PKID_UNIDAD, [unit] {
      return UNI.KVL03211 == unit ? std::to_string(UNI.KVL03238) + ":" + UNI.KVL03224.ToString() : std::string();
    });
    for (const std::string& r : rows)
      if (!r.empty()) return r;
    return "";
  }
  // The prices as "date:price:ieps".
  std::vector<std::string> Prices() {
    return StoredRows<std::string>(Access::KVL03830, KVL03830::PKID_TIPOFECHA, [] {
      return std::to_string(PCOM.KVL03832) + ":" + PCOM.KVL03833.ToString() + ":" + PCOM.KVL03834.ToString();
    });
  }
  // The vouchers as "office folio:collaborator:date:series:folio:litres:total".
  std::vector<std::string> Vouchers() {
    return StoredRows<std::string>(Access::KVL43940, KVL43940::PKID_VALE, [] {
      // Text fields are clipped before joining, so padding does not get into the expected strings.
      return std::string(text::Clip(VCOM.KVL43941.View())) + " " + std::to_string(VCOM.KVL43942) + ":" +
             std::to_string(VCOM.KVL43951) + ":" + std::to_string(VCOM.KVL43952) + ":" +
             std::string(text::Clip(VCOM.KVL43953.View())) + ":" + std::to_string(VCOM.KVL43954) + ":" +
             VCOM.KVL43955.ToString() + ":" + VCOM.KVL43956.ToString();
    });
  }

  // The form on its own thread, as the notes list calls it: a primed new
  // note, or the stored note at position.
  void Open(BYTE request, std::int64_t position = 0) {
    // Reset before the thread starts, so that Ended cannot take the result of an earlier form for
    // this one.
    response = -1;
    // The request and position are captured by value because the callback may run after Open has
    // returned. It also uses this, so a test must let the form end before the fixture goes away.
    ui::START([this, request, position] {
      Relate::KVL03940->Open();
      if (request == Request::Insert) {
        Access::KVL03940->PrimeRecord();
      } else {
        // Loads the stored note into the buffer before the form is called; PositionOf gives the
        // position to pass.
        Access::KVL03940->TryReget(position);
      }
      response = CallWithRequest(request, UpdateKVL03940);
      Relate::KVL03940->Close();
    });
  }
  // "Vale" on the form: the vouchers list opens as a picker and the voucher
  // of that row of its first tab is chosen.
  void ImportVoucher(const std::string& form, int row) {
    // Each step waits for the one before: the list must be open and settled before a row is
    // picked, and closed again before the test goes on with the form.
    KVL_OK(server->Press(form, "?ImportaVale"));
    ASSERT_TRUE(server->WaitWindow(kVoucherList));
    ASSERT_TRUE(server->Settle());
    ASSERT_TRUE(server->PickRow(kVoucherList, "?Browse:1", row).ok);
    KVL_OK(server->Press(kVoucherList, "&Selecciona"));
    ASSERT_TRUE(server->Settle());
    ASSERT_FALSE(server->IsOpen(kVoucherList));
  }
  static inline const std::string kVoucherList = "Captura Vales de Combustible";
  // A failed ASSERT leaves only this helper, not the calling test. The same holds for the other
  // void helpers here.
  void OpenAndWait(const std::string& title, BYTE request, std::int64_t position = 0) {
    Open(request, position);
    ASSERT_TRUE(server->WaitWindow(title)) << title;
    ASSERT_TRUE(server->Settle());
  }
  // Where the stored note with that folio is.
  std::int64_t PositionOf(ULONG folio) {
    // Reads the file to its end without stopping at a match, so with a repeated folio the last one
    // read wins. No match gives 0.
    FileManager& f = *Access::KVL03940;
    f.Open();
    f.ClearBuffer();
    std::int64_t at = 0;
    if (f.Set() == Level::Benign)
      while (f.TryNext() == Level::Benign)
        if (CVIA.KVL03954 == folio) at = f.Position();
    f.Close();
    return at;
  }
  bool Ended() {
    // Polls up to 1000 times with 10 ms between, about 10 seconds. The -1 set by Open means still
    // running, and a form that never returns gives false instead of hanging the test.
    for (int i = 0; i < 1000 && response < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return response >= 0;
  }
  void TypeIn(const std::string& title, const std::string& control, const std::string& value) {
    // Enter ends the entry, and the wait below lets the form react before the test reads other
    // controls.
    KVL_OK(server->Type(title, control, value, ui::key::Enter));
    ASSERT_TRUE(server->Settle());
  }
  ui::ControlState StateOf(const std::string& title, const std::string& control) {
    const auto s = server->State(title, control);
    EXPECT_TRUE(s) << control;
    // A missing control has already failed the EXPECT; an empty state is returned so that the
    // caller never reads an unset optional.
    return s.value_or(ui::ControlState{});
  }
  void Cancel(const std::string& title) {
    KVL_OK(server->Press(title, "&Cancela"));
    ASSERT_TRUE(server->Settle());
    // The form may ask before closing; the question is answered only if one is pending, so this
    // works with and without changes.
    if (server->PendingMessage()) Box("Yes");
    ASSERT_TRUE(Ended());
  }
  void Accept(const std::string& title) {
    KVL_OK(server->Press(title, "&Acepta"));
    // A form that stays open, for instance because it refused a value, fails here once Ended gives
    // up.
    ASSERT_TRUE(Ended());
    EXPECT_EQ(response, Response::Completed);
  }

  // Written by the form's thread and polled by the test's, hence atomic. Negative until the form
  // returns.
  std::atomic<int> response{-1};
};

}  // namespace kvl::test
