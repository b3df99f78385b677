// The trip report form on the Qt server in both its layouts: a new trip
// (the single waybill group) and a stored trip whose unit requires trailers
// (the three trailer groups): each control in its own place inside the
// window. The pictures are written for a person to look at.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "qtwindows/qt_windows_fixture.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/ui/thread.h"
#include "support/store_row.h"
#include "traffic/trip_form.h"

namespace kvl::test::trip_tidy_test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::Eventually;
using ui::qt::testing::ExpectTidy;
using ui::qt::testing::OutputPath;

TEST_F(QtWindowsTest, TripFormShowsBothLayoutsTidily) {
  const std::string longName(40, 'W');
  StoreRow(Access::KVL03810, [] { TOFI.KVL03811 = "OF1"; TOFI.KVL03813 = 41; });
  StoreRow(Access::KVL03210, [] {
    UNI.KVL03211 = 4;
    UNI.KVL03212 = "WWWWWWWWWW";
    UNI.KVL03234 = 1;
    UNI.KVL03235 = 1;
    UNI.KVL03236 = 2;
    UNI.KVL03237 = 3;
  });
  for (ULONG t : {1u, 2u, 3u})
    StoreRow(Access::KVL03310, [t] {
      REM.KVL03311 = t;
      REM.KVL03312 = "WWWWWWWWW" + std::to_string(t);
    });
  StoreRow(Access::KVL03400, [&] { RUTA.KVL03401 = 1; RUTA.KVL03401A = "WWWWWW"; RUTA.KVL03402 = longName; });
  StoreRow(Access::KVL03910, [] {
    TVIA.KVL03911 = "OF1";
    TVIA.KVL03912 = 7;
    TVIA.KVL03913 = "Por Documentar";
    TVIA.KVL03918 = 4;
    TVIA.KVL03919 = 1;
  });
  struct Layout {
    BYTE request;
    const char* title;
    const char* picture;
  } layouts[] = {{Request::Insert, "Agrega Informe de Viaje", "single"},
                 {Request::Change, "Modifica Informe de Viaje", "trailers"}};
  Drive([&] {
    for (const Layout& l : layouts) {
      SCOPED_TRACE(l.picture);
      ui::START([request = l.request] {
        Relate::KVL03910->Open();
        Access::KVL03910->ClearBuffer();
        TVIA.KVL03911 = "OF1";
        TVIA.KVL03912 = 7;
        if (request != Request::Insert) Access::KVL03910->TryFetch(KVL03910::PKVIAJE);
        CallWithRequest(request, UpdateKVL03910);
        Relate::KVL03910->Close();
      });
      const ui::WindowId form = WaitWindow(l.title);
      ASSERT_NE(form, 0u);
      Settle();
      ASSERT_TRUE(probe::SavePng(form, OutputPath(std::string("qt_form_UpdateKVL03910_") + l.picture + ".png")));
      ASSERT_NO_FATAL_FAILURE(ExpectTidy(form));
      ASSERT_TRUE(probe::PressCloseBox(form));
      Eventually([&] { return probe::OpenWindows().empty() || !probe::Boxes().empty(); });
      for (const probe::Box& b : probe::Boxes()) probe::AnswerBox(b.request, ui::button::Yes);
      ASSERT_TRUE(WaitClosed(l.title));
    }
  });
}

}  // namespace
}  // namespace kvl::test
