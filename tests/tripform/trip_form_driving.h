// A trip form, the trip report's or the pre-trip's, opened as its list opens
// it (insert, change, view) and driven as a user drives it, over one office,
// one route, one driver, a unit over trailers and one without, their
// trailers and the user.
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "runtime/abc/error/request.h"
#include "runtime/abc/windows/window_manager.h"
#include "support/outcome.h"
#include "tests/tripform/trip_fixture.h"
#include "tables/collaborators.h"
#include "tables/trips.h"

namespace kvl::test {

class TripFormDriving : public TripTest {
 protected:
  // The form's procedure and the trailers stored besides those of unit 4.
  TripFormDriving(void (*form)(), std::vector<ULONG> moreTrailers = {})
      : form_(form), moreTrailers_(std::move(moreTrailers)) {}

  static inline const std::string kUnitEntry = "TVIA:KVL03918", kDriverEntry = "TVIA:KVL03925",
                                  kRouteEntry = "TVIA:KVL03919", kNumber = "TVIA:KVL03912",
                                  kArrival = "TVIA:KVL03916", kArrivalKm = "TVIA:KVL03921";

  void SetUp() override {
    TripTest::SetUp();
    Office("OF1", 41);
    Route({.id = 3, .name = "Monterrey - Laredo", .km = 200, .emptySingle = "150", .loadedSingle = "400",
           .emptyFull = "0", .loadedFull = "600"});
    Driver({.id = 5, .name = "Juan Pérez"});
    Unit({.id = 4, .economic = "ECO-4", .driver = 5, .trailers = true, .one = 11, .link = 13, .two = 12});
    Unit({.id = 6, .economic = "ECO-6", .driver = 5});
    for (ULONG t : {11u, 12u, 13u}) Trailer(t, ("T" + std::to_string(t)).c_str());
    for (ULONG t : moreTrailers_) Trailer(t, ("T" + std::to_string(t)).c_str());
    Store(Access::KVL01600, [] {  // the user
      COL.KVL01601 = 7;
      COL.KVL01602 = "Ana";
    });
  }

  // The form on its own thread over the trip read (none to insert).
  void Open(BYTE request, const char* office = "", ULONG number = 0) {
    response = -1;
    ui::START([this, request, office = std::string(office), number] {
      Relate::KVL03910->Open();
      Access::KVL03910->ClearBuffer();
      if (request != Request::Insert) {
        TVIA.KVL03911 = office;
        TVIA.KVL03912 = number;
        Access::KVL03910->TryFetch(KVL03910::PKVIAJE);
      }
      response = CallWithRequest(request, form_);
      Relate::KVL03910->Close();
    });
  }
  void OpenAndWait(const std::string& title, BYTE request, const char* office = "", ULONG number = 0) {
    Open(request, office, number);
    ASSERT_TRUE(server->WaitWindow(title)) << title;
    ASSERT_TRUE(server->Settle());
  }
  // Whether the form returned within ten seconds.
  bool Ended() {
    for (int i = 0; i < 1000 && response < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return response >= 0;
  }
  // Cancels the form, saying yes when asked to drop the changes; it ends.
  void Abandon(const std::string& title) {
    KVL_OK(server->Press(title, "&Cancela"));
    ASSERT_TRUE(server->Settle());
    if (server->PendingMessage()) Box("Yes");
    ASSERT_TRUE(Ended());
  }
  ui::ControlState StateOf(const std::string& title, const std::string& control) {
    const auto s = server->State(title, control);
    EXPECT_TRUE(s) << control;
    return s.value_or(ui::ControlState{});
  }
  void TypeIn(const std::string& title, const std::string& control, const std::string& value) {
    KVL_OK(server->Type(title, control, value, ui::key::Enter));
    ASSERT_TRUE(server->Settle());
  }
  // The box now waiting, answered with OK.
  std::string Told() {
    EXPECT_TRUE(server->WaitDialog());
    return Box().text;
  }

  std::atomic<int> response{-1};

 private:
  void (*form_)();
  std::vector<ULONG> moreTrailers_;
};

}  // namespace kvl::test
