// The fuel note form on the Qt server, a new note in waybill mode: each
// control in its own place inside the window. The picture is written for a
// person to look at.
#include <gtest/gtest.h>

#include <string>

#include "data/frame/globals.h"
#include "qtwindows/qt_windows_fixture.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/ui/thread.h"
#include "support/store_row.h"
#include "tables/driver_catalogs.h"
#include "tables/trip_movements.h"
#include "traffic/fuel/fuel_note.h"

namespace kvl::test::fuel_note_tidy_test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::Eventually;
using ui::qt::testing::ExpectTidy;
using ui::qt::testing::OutputPath;

TEST_F(QtWindowsTest, FuelNoteFormIsTidy) {
  StoreRow(Access::KVL03810, [] { TOFI.KVL03811 = "OF1"; });
  const auto waybillMode = GLO.SIS[3];
  GLO.SIS[3] = 1;  // the trip shown
  Drive([&] {
    ui::START([] {
      Relate::KVL03940->Open();
      Access::KVL03940->PrimeRecord();
      CallWithRequest(Request::Insert, UpdateKVL03940);
      Relate::KVL03940->Close();
    });
    const ui::WindowId form = WaitWindow("Agrega Nota de Combustible");
    ASSERT_NE(form, 0u);
    Settle();
    ASSERT_TRUE(probe::SavePng(form, OutputPath("qt_form_UpdateKVL03940.png")));
    ASSERT_NO_FATAL_FAILURE(ExpectTidy(form));
    ASSERT_TRUE(probe::PressCloseBox(form));
    Eventually([&] { return probe::OpenWindows().empty() || !probe::Boxes().empty(); });
    for (const probe::Box& b : probe::Boxes()) probe::AnswerBox(b.request, ui::button::Yes);
    ASSERT_TRUE(WaitClosed("Agrega Nota de Combustible"));
  });
  GLO.SIS[3] = waybillMode;
}

}  // namespace
}  // namespace kvl::test
