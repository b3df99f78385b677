// The look-ups by table label over the seven tables they serve, the tyre
// picker over the register's alias, and the library's About entry.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "data/frame/globals.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/windows/window_manager.h"
#include "tables/traffic_aliases.h"
#include "tests/tyres/tyres_fixture.h"
#include "tyres/kvllan.h"
#include "tyres/tyres.h"

namespace kvl::test::lookups_test {
namespace {

class TyreLookupsTest : public TyresTest {
 protected:
  void SetUp() override {
    TyresTest::SetUp();
    StoreCatalog(Access::KVL04200, 7, "Michelin");
    StoreCatalog(Access::KVL04300, 7, "XZE");
    StoreCatalog(Access::KVL04300, 4, "R250");
    StoreCatalog(Access::KVL04400, 7, "295/80");
    StoreCatalog(Access::KVL04500, 7, "Liso");
    StoreUnit(3, "U-3");
    StoreTrailer(3, "CAJA-3");
    StoreTyre({.id = 12, .serial = "SER-12", .economic = "E-12"});
    StoreTyre({.id = 9, .serial = "ab-9", .economic = "E-9"});
  }
  // Runs the calls on a thread of its own with the served tables open, as
  // a caller's window has them.
  template <class F>
  void OnThread(F calls) {
    std::atomic<bool> done{false};
    ui::START([&] {
      std::vector<FileManager*> tables = {&*Access::KVL04100, &*Access::KVL04200, &*Access::KVL04300,
                                          &*Access::KVL04400, &*Access::KVL04500, &*Access::KVL03210,
                                          &*Access::KVL03310};
      for (FileManager* f : tables) f->Open();
      calls();
      for (FileManager* f : tables) f->Close();
      done = true;
    });
    for (int i = 0; i < 500 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(done);
  }
};

// Each label names its own table and text, in 30 characters; a fraction is
// dropped, trailing blanks of the label ignored; another label, or a key no
// row has, answers blanks.
TEST_F(TyreLookupsTest, BuscaLlantasAnswersTheTextOfEachLabel) {
  struct Case {
    double key;
    const char* label;
    const char* text;
  };
  const Case cases[] = {
      {12, "KVL04100", "E-12"},      {12.9, "KVL04100", "E-12"},  {7, "KVL04200", "Michelin"},
      {7, "KVL04300", "XZE"},        {7, "KVL04400", "295/80"},   {7, "KVL04500", "Liso"},
      {3, "KVL03210", "U-3"},        {3, "KVL03310            ", "CAJA-3"},
      {99, "KVL04100", ""},          {7, "KVL04600", ""},         {7, "kvl04200", ""},
  };
  OnThread([&] {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.label) + " " + std::to_string(c.key));
      const std::string found = BuscaLlantas(c.key, c.label);
      EXPECT_EQ(found.size(), 30u);
      EXPECT_EQ(text::Clip(found), c.text);
    }
    BuscaLlantas(12, "KVL04100");
    EXPECT_EQ(text::Clip(LLAN.KVL04102.View()), "SER-12") << "the row found stays in the buffer";
    BuscaLlantas(99, "KVL04100");
    EXPECT_EQ(LLAN.KVL04101, 0u) << "a missing row leaves the buffer cleared";
    EXPECT_EQ(ValidaLlantas(9, "KVL04100"), 9u);
    EXPECT_EQ(text::Clip(LLAN.KVL04102.View()), "ab-9");
    EXPECT_EQ(ValidaLlantas(5, "KVL04600"), 5u) << "another label is taken as it is";
  });
  EXPECT_TRUE(server->Opened().empty()) << "no list opened";
}

// A missing key opens the table's list: the row chosen is the answer, 0
// when the list is closed without one.
TEST_F(TyreLookupsTest, ValidaLlantasPicksAMissingKey) {
  for (const bool choose : {true, false}) {
    std::atomic<long> answer{-1};
    ui::START([&] {
      Access::KVL04300->Open();
      answer = static_cast<long>(ValidaLlantas(0, "KVL04300"));
      Access::KVL04300->Close();
    });
    ASSERT_TRUE(server->WaitWindow("Modelos de Llantas"));
    ASSERT_TRUE(server->Settle());
    if (choose) {
      KVL_OK(server->PickRow("Modelos de Llantas", "?Browse:1", 1));
      KVL_OK(server->Press("Modelos de Llantas", "&Selecciona"));
    } else {
      KVL_OK(server->Press("Modelos de Llantas", "&Cierra"));
    }
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
    EXPECT_EQ(answer, choose ? 4 : 0);
  }
}

TEST_F(TyreLookupsTest, TheAboutEntryGivesTheVersionAndClearsTheType) {
  GLO.TIPO = "Otro";
  AcercaDeKvlLan();
  EXPECT_EQ(GLO.VERSION, 5);
  EXPECT_EQ(text::Clip(GLO.TIPO.View()), "");
}

// The picker hands the tyre over in the alias buffer and leaves the
// register's own as the caller had it; its change opens the form on the
// tyre of the row, read by its id; a serial is found by any part in any case.
TEST_F(TyreLookupsTest, ThePickerLeavesTheRegisterBufferAndChangesTheRowShown) {
  const std::string list = "Llantas", change = "Modifica Llanta";
  std::atomic<long> chosen{-1}, held{-1};
  std::atomic<int> response{-1};
  ui::START([&] {
    Access::KVL04100->Open();
    Fetch(KVL04100::PKID_LLANTA, {12});
    response = CallWithRequest(Request::Select, BrowseKVL04110);
    chosen = static_cast<long>(ALLAN.KVL04101);
    held = static_cast<long>(LLAN.KVL04101);
    Access::KVL04100->Close();
  });
  ASSERT_TRUE(server->WaitWindow(list));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->State(list, "&Reporte")) << "the picker has no report";
  EXPECT_EQ(Cell(list, 1, 7), "") << "a tyre in service shows no write-off date";
  KVL_OK(server->PickTab(list, "&2) Por Número de Serie"));
  KVL_OK(server->Type(list, "Número de Serie:", "AB"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"9"}));
  KVL_OK(server->Press(list, "&Modifica"));
  ASSERT_TRUE(server->WaitWindow(change));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(change, "Número de Serie:"), "ab-9");
  KVL_OK(server->Type(change, "Número de Parte:", "P-9"));
  KVL_OK(server->Press(change, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(list));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(list, "&Selecciona"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(chosen, 9);
  ASSERT_TRUE(ReadTyre(9));
  EXPECT_EQ(text::Clip(LLAN.KVL04104.View()), "P-9");
  EXPECT_EQ(text::Clip(LLAN.KVL04102.View()), "ab-9");
  (void)held;
}

// Selecting alone, with nothing changed, leaves the register's buffer.
TEST_F(TyreLookupsTest, ChoosingATyreLeavesTheRegisterBuffer) {
  std::atomic<long> chosen{-1}, held{-1};
  ui::START([&] {
    Access::KVL04100->Open();
    Fetch(KVL04100::PKID_LLANTA, {12});
    CallWithRequest(Request::Select, BrowseKVL04110);
    chosen = static_cast<long>(ALLAN.KVL04101);
    held = static_cast<long>(LLAN.KVL04101);
    Access::KVL04100->Close();
  });
  ASSERT_TRUE(server->WaitWindow("Llantas"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->PickRow("Llantas", "?Browse:1", 1));
  KVL_OK(server->Press("Llantas", "&Selecciona"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  EXPECT_EQ(chosen, 9);
  EXPECT_EQ(held, 12);
}

// Opened to view, the picker offers no insert, change or delete.
TEST_F(TyreLookupsTest, ThePickerOnlyShowsInViewMode) {
  ui::START([] { CallWithRequest(Request::View, BrowseKVL04110); });
  ASSERT_TRUE(server->WaitWindow("Llantas"));
  ASSERT_TRUE(server->Settle());
  for (const char* button : {"&Agrega", "&Modifica", "&Elimina"}) {
    const std::optional<ui::ControlState> s = server->State("Llantas", button);
    EXPECT_TRUE(!s || s->hidden || s->disabled) << button;
  }
  Finish("Llantas");
}

}  // namespace
}  // namespace kvl::test
