// The tyre form as a user meets it: the capture date a change keeps and an
// insert takes from the working date; the write-off date refused before
// the capture date and while the tyre is mounted, its reason following it;
// the supplier typed by number (found by the number alone) or by key; and a
// mounting stored at another station while the form is open refusing the
// save.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "runtime/abc/error/request.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/picture.h"
#include "tests/tyres/tyres_fixture.h"
#include "tyres/tyres.h"

namespace kvl::test::tyre_form_test {
namespace {

const std::string kAdd = "Agrega Llanta", kChange = "Modifica Llanta";
const LONG kCaptured = Date(9, 15, 2026);

std::string Typed(LONG date) { return date == 0 ? std::string() : Format(date, Picture::Of("@d06b")); }

class TyreFormTest : public TyresTest {
 protected:
  void SetUp() override {
    TyresTest::SetUp();
    Store(Access::KVL00500, [] {
      MOT.KVL00501 = 2;
      MOT.KVL00502 = "Desgaste";
    });
  }
  void Open(BYTE request, ULONG tyre = 0) {
    response = -1;
    ui::START([this, request, tyre] {
      FileManager& tyres = *Access::KVL04100;
      tyres.Open();
      tyres.ClearBuffer();
      if (request == Request::Insert) {
        tyres.PrimeRecord();
      } else {
        LLAN.KVL04101 = tyre;
        tyres.TryFetch(KVL04100::PKID_LLANTA);
      }
      response = CallWithRequest(request, UpdateKVL04100);
      tyres.Close();
    });
  }
  bool Finished() {
    for (int i = 0; i < 500 && response < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return response >= 0;
  }
  std::atomic<int> response{-1};
};

// A change keeps the capture date stored (the working date is later); a
// new tyre takes the working date; serial and economic number may repeat.
TEST_F(TyreFormTest, TheCaptureDateIsKeptByAChangeAndTakenByAnInsert) {
  StoreTyre({.id = 1, .serial = "S-1", .economic = "E-1", .captured = kCaptured});
  Open(Request::Change, 1);
  ASSERT_TRUE(server->WaitWindow(kChange));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kChange, "LLAN:KVL04111"), Typed(kCaptured));
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(Finished());
  ASSERT_TRUE(ReadTyre(1));
  EXPECT_EQ(static_cast<LONG>(LLAN.KVL04111), kCaptured);

  Open(Request::Insert);
  ASSERT_TRUE(server->WaitWindow(kAdd));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, "Identificador:"), "2") << "the id the insert reserved";
  KVL_OK(server->Type(kAdd, "Número de Serie:", "S-1"));
  KVL_OK(server->Type(kAdd, "Número de Económico:", "E-1"));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  ASSERT_TRUE(ReadTyre(2));
  EXPECT_EQ(static_cast<LONG>(LLAN.KVL04111), GLO.KVLFECHA);
  EXPECT_EQ(text::Clip(LLAN.KVL04102.View()), "S-1");
}

// The write-off date against the capture date and the tyre's mountings:
// refused with its notice (the focus kept on the date, the date as typed),
// or accepted and then saved with its reason.
TEST_F(TyreFormTest, AWriteOffIsRefusedBeforeTheCaptureDateAndWhileMounted) {
  struct Case {
    const char* name;
    LONG date;
    std::function<void()> mountings;
    const char* refusal;  // nullptr: accepted
  };
  const Case cases[] = {
      {"a day before the capture date", kCaptured - 1, [] {}, "Fecha de Baja incorrecta . . . "},
      {"on the capture date", kCaptured, [] {}, nullptr},
      {"mounted on a unit", kCaptured + 3,
       [this] {
         StoreUnit(4, "U-12");
         StoreMounting(1, "Unidad", 4);
       },
       "La llanta esta montada, Unidad U-12"},
      {"mounted on a trailer", kCaptured + 3,
       [this] {
         StoreTrailer(4, "CAJA-7");
         StoreMounting(1, "Remolque", 4);
       },
       "La llanta esta montada, Remolque CAJA-7"},
      {"every mounting dismounted", kCaptured + 3,
       [this] {
         StoreUnit(4, "U-12");
         StoreMounting(1, "Unidad", 4, Date(9, 1, 2026));
         StoreMounting(1, "Unidad", 4, Date(9, 2, 2026), "Interior");
       },
       nullptr},
      {"open on a unit that no longer exists", kCaptured + 3,
       [this] { StoreMounting(1, "Unidad", 99); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (AccessRef t : {Access::KVL04100, Access::KVL04900, Access::KVL03210, Access::KVL03310}) Empty(t);
    StoreTyre({.id = 1, .serial = "S-1", .captured = kCaptured});
    c.mountings();
    Open(Request::Change, 1);
    ASSERT_TRUE(server->WaitWindow(kChange));
    ASSERT_TRUE(server->Settle());
    EXPECT_TRUE(server->State(kChange, "Motivo de Baja:")->disabled);
    KVL_OK(server->Type(kChange, "Fecha de Baja:", Typed(c.date)));
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(server->State(kChange, "Motivo de Baja:")->disabled);
    if (c.refusal) {
      const ui::ShownMessage box = Box();
      EXPECT_EQ(box.text, c.refusal);
      EXPECT_EQ(box.caption, "A V I S O");
      ASSERT_TRUE(server->Settle());
      EXPECT_TRUE(server->HasFocus(kChange, "Fecha de Baja:"));
      KVL_OK(server->Type(kChange, "Motivo de Baja:", "2"));
      KVL_OK(server->Press(kChange, "&Acepta"));
      EXPECT_EQ(Box().text, c.refusal) << "OK refuses again while the date stands";
      ASSERT_TRUE(server->Settle());
      EXPECT_TRUE(server->IsOpen(kChange));
      KVL_OK(server->Type(kChange, "Fecha de Baja:", ""));
      ASSERT_TRUE(server->Settle());
      EXPECT_TRUE(server->State(kChange, "Motivo de Baja:")->disabled);
      EXPECT_EQ(Shown(kChange, "MOT:KVL00502"), "");
      KVL_OK(server->Press(kChange, "&Acepta"));
      ASSERT_TRUE(Finished());
      ASSERT_TRUE(ReadTyre(1));
      EXPECT_EQ(LLAN.KVL04122, 0u);
      EXPECT_EQ(LLAN.KVL04123, 0u) << "a cleared date clears the reason";
    } else {
      EXPECT_FALSE(server->PendingMessage());
      EXPECT_TRUE(server->HasFocus(kChange, "Motivo de Baja:"));
      KVL_OK(server->Type(kChange, "Motivo de Baja:", "2"));
      EXPECT_EQ(Shown(kChange, "MOT:KVL00502"), "Desgaste");
      KVL_OK(server->Press(kChange, "&Acepta"));
      ASSERT_TRUE(Finished());
      ASSERT_TRUE(ReadTyre(1));
      EXPECT_EQ(static_cast<LONG>(LLAN.KVL04122), c.date);
      EXPECT_EQ(LLAN.KVL04123, 2u);
    }
  }
}

// By number the supplier is found by its number alone, whatever key the
// tyre's former supplier had, and the key follows; a number no supplier has
// opens the list, and leaving it clears the key and keeps the focus. By key
// (the settings say so, or there are none) the number follows the key.
TEST_F(TyreFormTest, TheSupplierIsTypedByTheKeyTheInstallationUses) {
  StoreSupplier(5, "", "Llantera Cinco");
  StoreSupplier(6, "ABC", "Llantas ABC");
  StoreTyre({.id = 1, .serial = "S-1", .captured = kCaptured, .supplier = 5});
  StoreSupplierKind("Numérica");
  Open(Request::Change, 1);
  ASSERT_TRUE(server->WaitWindow(kChange));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->State(kChange, "LLAN:KVL04113A")->hidden);
  EXPECT_EQ(Shown(kChange, "LOC:PROVEEDOR"), "Llantera Cinco");
  KVL_OK(server->Type(kChange, "LLAN:KVL04113", "6"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->IsOpen("Proveedores")) << "found by its number without the list";
  EXPECT_EQ(Shown(kChange, "LOC:PROVEEDOR"), "Llantas ABC");
  KVL_OK(server->Type(kChange, "LLAN:KVL04113", "9"));
  ASSERT_TRUE(server->WaitWindow("Proveedores"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press("Proveedores", "&Cierra"));
  ASSERT_TRUE(server->WaitWindow(kChange));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->HasFocus(kChange, "LLAN:KVL04113"));
  KVL_OK(server->Type(kChange, "LLAN:KVL04113", "6"));
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(Finished());
  ASSERT_TRUE(ReadTyre(1));
  EXPECT_EQ(LLAN.KVL04113, 6u);
  EXPECT_EQ(text::Clip(LLAN.KVL04113A.View()), "ABC");

  for (const char* kind : {"Alfanumérica", ""}) {
    SCOPED_TRACE(kind);
    Empty(Access::KVL06000);
    if (*kind) StoreSupplierKind(kind);
    StoreTyre({.id = 2, .serial = "S-2", .captured = kCaptured});
    Open(Request::Change, 2);
    ASSERT_TRUE(server->WaitWindow(kChange));
    ASSERT_TRUE(server->Settle());
    EXPECT_TRUE(server->State(kChange, "LLAN:KVL04113")->hidden);
    KVL_OK(server->Type(kChange, "LLAN:KVL04113A", "ABC"));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Shown(kChange, "LOC:PROVEEDOR"), "Llantas ABC");
    KVL_OK(server->Press(kChange, "&Acepta"));
    ASSERT_TRUE(Finished());
    ASSERT_TRUE(ReadTyre(2));
    EXPECT_EQ(LLAN.KVL04113, 6u);
    Empty(Access::KVL04100);
    StoreTyre({.id = 1, .serial = "S-1"});
  }
}

// A mounting another station stores after the write-off date was accepted
// refuses the save inside its transaction: nothing is written and the
// form stays open on the date.
TEST_F(TyreFormTest, AMountingStoredMeanwhileRefusesTheSave) {
  StoreUnit(4, "U-12");
  StoreTyre({.id = 1, .serial = "S-1", .captured = kCaptured});
  Open(Request::Change, 1);
  ASSERT_TRUE(server->WaitWindow(kChange));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Type(kChange, "Fecha de Baja:", Typed(kCaptured + 1)));
  KVL_OK(server->Type(kChange, "Motivo de Baja:", "2"));
  ASSERT_TRUE(server->Settle());
  StoreMounting(1, "Unidad", 4);
  // The form's own pass sees it first; the save's check is what holds when
  // the mounting lands between the two.
  KVL_OK(server->Press(kChange, "&Acepta"));
  EXPECT_EQ(Box().text, "La llanta esta montada, Unidad U-12");
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kChange));
  KVL_OK(server->Press(kChange, "&Cancela"));
  Box("Yes");
  ASSERT_TRUE(Finished());
  ASSERT_TRUE(ReadTyre(1));
  EXPECT_EQ(LLAN.KVL04122, 0u);
}

// The partner's prompt and its button's tip follow the configured noun.
TEST_F(TyreFormTest, ThePartnerCaptionsFollowTheNoun) {
  GLO.NOMBRES[4] = "Propietario";
  StoreTyre({.id = 1, .serial = "S-1", .captured = kCaptured});
  Open(Request::View, 1);
  ASSERT_TRUE(server->WaitWindow("View Record"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->Text("View Record", "?PromptSocio").text, "Propietario:");
  EXPECT_TRUE(server->State("View Record", "?BuscaSocio")->disabled);
  KVL_OK(server->Press("View Record", "&Cancela"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Cancelled);
}

}  // namespace
}  // namespace kvl::test
