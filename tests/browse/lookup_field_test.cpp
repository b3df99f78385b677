// A look-up field declared with FormFields: an article's family typed,
// picked with the button, confirmed by OK; what the picker's answer leaves
// of the key, the description and the focus, and that the request and
// response variables of the form's thread are as they were on every path.
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/abc/browse/form.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/error/request.h"
#include "runtime/core/text.h"
#include "runtime/storage/storage.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "tests/browse/browse_fixture.h"

namespace kvl::browse_schema::lookup_field_test {
namespace {

namespace d = ui::declare;

constexpr const char* kTitle = "Agrega Artículo";
constexpr const char* kPicker = "SeleccionaFamilia";
constexpr BYTE kRequestMark = 77, kResponseMark = 88;

// How the form declares the family and how the test's picker answers.
struct Declared {
  WhenCancelled cancelled = WhenCancelled::Refuse;
  bool required = false;     // the entry
  bool keyRequired = false;  // the look-up: no key is a missing one
  bool listInProgram = true;
  bool ownPicker = false;  // the button runs the form's own picker
};
std::mutex declaredMutex;
Declared declared;

// The picker: chooses `chosen` (0: leaves without a choice), as a list
// window does (the request taken, the answer given).
std::atomic<unsigned> chosen{0};
std::atomic<int> calls{0};
std::atomic<int> requestSeen{0};
void Picker() {
  ++calls;
  requestSeen = GLOBALREQUEST;
  GLOBALREQUEST = 0;
  if (chosen == 0) {
    GLOBALRESPONSE = Response::Cancelled;
    return;
  }
  Access::BRW00200->ClearBuffer();
  FAM.BRW00201 = chosen;
  GLOBALRESPONSE = Access::BRW00200->TryFetch(BRW00200::PKID) == Level::Benign ? Response::Completed
                                                                               : Response::Cancelled;
}

// The request and response variables as the form's thread holds them after
// each event (set to marks once the form is open).
std::atomic<int> requestAfter{0}, responseAfter{0};
// What the form's member declared with the button saw.
std::atomic<int> pickedCalls{0};
std::atomic<unsigned> pickedKey{0};
// What the form's member declared for a refused key saw.
std::atomic<int> refusedCalls{0};
std::atomic<unsigned> refusedKey{0};
// The form's own picker: takes family 2 and shows it.
std::atomic<int> ownCalls{0};
struct ProbeForm : FormManager {
  using FormManager::FormManager;
  void OwnPick() {
    ++ownCalls;
    ART.BRW00103 = 2;
    Win->Display();
  }
  void FamilyPicked() {
    ++pickedCalls;
    pickedKey = ART.BRW00103;
  }
  void FamilyRefused() {
    ++refusedCalls;
    refusedKey = ART.BRW00103;
  }
  int Init() override {
    const int level = FormManager::Init();
    GLOBALREQUEST = kRequestMark;
    GLOBALRESPONSE = kResponseMark;
    return level;
  }
  int TakeEvent() override {
    const int level = FormManager::TakeEvent();
    requestAfter = GLOBALREQUEST;
    responseAfter = GLOBALRESPONSE;
    return level;
  }
};

std::atomic<int> response{-1};
void UpdateArticulo() {
  Declared s;
  {
    std::lock_guard lock(declaredMutex);
    s = declared;
  }
  FormFields f(100);
  Field family = f.Entry(4, ART.BRW00103, "@n3")
                     .Required(s.required)
                     .LookUp(Access::BRW00200, BRW00200::PKID, s.listInProgram ? kPicker : "SinLista", FAM.BRW00202)
                     .Button("Busca Familia", "?BuscaFamilia")
                     .WhenCancelled(s.cancelled)
                     .Pressed(Calls(&ProbeForm::FamilyPicked))
                     .Refused(Calls(&ProbeForm::FamilyRefused));
  if (s.keyRequired) family.KeyRequired();
  if (s.ownPicker) family.OwnPicker(Calls(&ProbeForm::OwnPick));
  ui::WindowModel m;
  m.controls = Controls({f.Prompt("Nombre:"), f.Entry(2, ART.BRW00102, "@s40"), f.Prompt("Familia:"), family,
                         d::Button(5, "&Acepta", true), d::Button(6, "&Cancela")});
  ui::Window window(m);
  ProbeForm form(*Relate::BRW00100);
  form.Win = &window;
  form.Entity = "Artículo";
  form.ProcedureName = "UpdateArticulo";
  form.OkControl = 5;
  form.CancelControl = 6;
  form.FirstField = 2;
  f.Attach(window, form);
  form.Run();
}

class LookUpFieldTest : public BrowseTest {
 protected:
  void SetUp() override {
    BrowseTest::SetUp();
    ui::RegisterProcedure(kPicker, Picker);
    storage::Table families(desc::BRW00200, &fam);
    ASSERT_TRUE(families.open());
    for (auto [id, name] : {std::pair{1u, "TORNILLOS"}, std::pair{2u, "TUERCAS"}}) {
      fam.BRW00201 = id;
      fam.BRW00202 = name;
      ASSERT_TRUE(families.add());
    }
    calls = 0;
    chosen = 0;
  }
  void Open(const Declared& s) {
    {
      std::lock_guard lock(declaredMutex);
      declared = s;
    }
    response = -1;
    ui::START([] {
      Relate::BRW00100->Open();
      Access::BRW00100->PrimeRecord();
      response = CallWithRequest(Request::Insert, UpdateArticulo);
      Relate::BRW00100->Close();
    });
    ASSERT_TRUE(server->WaitWindow(kTitle));
    KVL_OK(server->Type(kTitle, "Nombre:", "ARANDELA"));
  }
  std::string Shown(const std::string& control) {
    return std::string(text::Clip(text::TrimLeft(server->Text(kTitle, control).text)));
  }
  std::string Description() {
    const auto model = server->Snapshot(kTitle);
    std::string shown = "?";
    if (model)
      ui::ForEachControl(*model, [&](const ui::Control& c) {
        if (c.use == "FAM:BRW00202") shown = std::string(text::Clip(c.value));
        return true;
      });
    return shown;
  }
  void Close() {
    KVL_OK(server->Press(kTitle, "&Cancela"));
    if (server->PendingMessage()) KVL_OK(server->Answer(ui::button::Yes));
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  }
  BRW00200 fam;
};

// A key typed or taken with the button: what the picker's answer leaves.
TEST_F(LookUpFieldTest, KeyTypedOrPickedAndWhatACancelledPickerLeaves) {
  struct Case {
    const char* what;
    Declared declared;
    bool button;         // the "..." button in place of typing
    const char* typed;   // into the entry (before the button too)
    unsigned choose;     // the picker's choice, 0: none
    int opens;           // times the picker opens
    const char* key;     // shown in the entry after
    const char* description;
    bool focusKept;      // the entry keeps the focus (refused)
  };
  const Case cases[] = {
      {"a typed key on file", {}, false, "2", 0, 0, "2", "TUERCAS", false},
      {"a missing key, chosen in the list", {}, false, "9", 1, 1, "1", "TORNILLOS", false},
      {"a missing key, the list left", {}, false, "9", 0, 1, "9", "", true},
      {"a missing key, no list in the program", {.listInProgram = false}, false, "9", 1, 0, "9", "", true},
      {"a missing key, cleared when the list is left", {.cancelled = WhenCancelled::Clear}, false, "9", 0, 1, "0",
       "", false},
      {"a missing key, cleared and kept when the list is left", {.cancelled = WhenCancelled::ClearAndRefuse}, false,
       "9", 0, 1, "0", "", true},
      {"a zero key is no key", {}, false, "0", 2, 0, "0", "", false},
      {"a zero key of a required entry opens the list", {.required = true}, false, "0", 2, 1, "2", "TUERCAS",
       false},
      {"a zero key where no key is a missing one opens the list", {.keyRequired = true}, false, "0", 2, 1, "2",
       "TUERCAS", false},
      {"the button, a row chosen", {}, true, "1", 2, 1, "2", "TUERCAS", false},
      {"the button, the list left: the key stays", {}, true, "1", 0, 1, "1", "TORNILLOS", false},
      {"the button, the list left, clearing", {.cancelled = WhenCancelled::Clear}, true, "1", 0, 1, "0", "", false},
      {"the button without a list in the program changes nothing",
       {.cancelled = WhenCancelled::Clear, .listInProgram = false}, true, "1", 2, 0, "1", "TORNILLOS", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(c.declared);
    chosen = 0;
    KVL_OK(server->Type(kTitle, "Familia:", c.typed));
    calls = 0;
    chosen = c.choose;
    KVL_OK(server->Enter(kTitle, "Nombre:"));  // a refusal brings the focus back
    if (c.button) {
      KVL_OK(server->Press(kTitle, "?BuscaFamilia"));
    } else {
      KVL_OK(server->Type(kTitle, "Familia:", c.typed));
    }
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(calls, c.opens);
    if (c.opens > 0) {
      EXPECT_EQ(requestSeen, Request::Select);
    }
    EXPECT_EQ(Shown("Familia:"), c.key);
    EXPECT_EQ(Description(), c.description);
    EXPECT_EQ(server->HasFocus(kTitle, "Familia:"), c.focusKept);
    EXPECT_EQ(requestAfter, kRequestMark) << "the form's request as it was";
    EXPECT_EQ(responseAfter, kResponseMark) << "the form's response as it was";
    Close();
  }
}

// OK confirms the key: a missing one opens the list again; left, the form
// stays on the entry and nothing is saved; chosen, the article is saved
// with the chosen family. No key is confirmed only where it counts as missing.
TEST_F(LookUpFieldTest, OkAsksAgainForAMissingKey) {
  Open({.keyRequired = true});
  KVL_OK(server->Type(kTitle, "Familia:", "0"));
  calls = 0;
  KVL_OK(server->Press(kTitle, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(server->IsOpen(kTitle));
  EXPECT_TRUE(server->HasFocus(kTitle, "Familia:"));
  EXPECT_EQ(requestAfter, kRequestMark);

  chosen = 2;
  KVL_OK(server->Press(kTitle, "&Acepta"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  EXPECT_EQ(response, Response::Completed);
  BRW00100 art;
  storage::Table articles(desc::BRW00100, &art);
  ASSERT_TRUE(articles.open());
  ASSERT_EQ(articles.records(), 1);
  art.BRW00101 = 1;
  ASSERT_TRUE(articles.get(BRW00100::PKID));
  EXPECT_EQ(art.BRW00103, 2u);
  EXPECT_EQ(text::Clip(art.BRW00102.View()), "ARANDELA");
}

// The form's member declared with the button runs once the button's picker
// closed, chosen or left, on the key it left; a typed key runs nothing.
TEST_F(LookUpFieldTest, TheFormsMemberFollowsTheButtonsPicker) {
  struct Case {
    const char* what;
    bool button;
    unsigned choose;
    int runs;
    unsigned key;
  } cases[] = {
      {"a row chosen", true, 2, 1, 2},
      {"the list left", true, 0, 1, 1},
      {"a missing key typed, chosen in the list", false, 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open({});
    chosen = 0;
    KVL_OK(server->Type(kTitle, "Familia:", "1"));
    ASSERT_TRUE(server->Settle());
    pickedCalls = 0;
    pickedKey = 0;
    chosen = c.choose;
    if (c.button) {
      KVL_OK(server->Press(kTitle, "?BuscaFamilia"));
    } else {
      KVL_OK(server->Type(kTitle, "Familia:", "9"));
    }
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(pickedCalls, c.runs);
    EXPECT_EQ(pickedKey, c.key);
    Close();
  }
}

// The form's member declared for a refused key runs once a typed key is
// refused (missing, not chosen), on the key the refusal left; a key taken,
// a key cleared as no key and the button run nothing.
TEST_F(LookUpFieldTest, TheFormsMemberFollowsARefusedTypedKey) {
  struct Case {
    const char* what;
    Declared declared;
    bool button;
    const char* typed;
    unsigned choose;
    int runs;
    unsigned key;
  } cases[] = {
      {"a typed key on file", {}, false, "2", 0, 0, 0},
      {"a missing key, chosen in the list", {}, false, "9", 1, 0, 0},
      {"a missing key, the list left", {}, false, "9", 0, 1, 9},
      {"a missing key, no list in the program", {.listInProgram = false}, false, "9", 1, 1, 9},
      {"a missing key, cleared and kept when the list is left", {.cancelled = WhenCancelled::ClearAndRefuse}, false,
       "9", 0, 1, 0},
      {"a missing key, cleared as no key when the list is left", {.cancelled = WhenCancelled::Clear}, false, "9", 0,
       0, 0},
      {"the button, the list left", {}, true, "", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(c.declared);
    chosen = 0;
    KVL_OK(server->Type(kTitle, "Familia:", "1"));
    ASSERT_TRUE(server->Settle());
    refusedCalls = 0;
    refusedKey = 77;
    chosen = c.choose;
    if (c.button) {
      KVL_OK(server->Press(kTitle, "?BuscaFamilia"));
    } else {
      KVL_OK(server->Type(kTitle, "Familia:", c.typed));
    }
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(refusedCalls, c.runs);
    if (c.runs > 0) {
      EXPECT_EQ(refusedKey, c.key);
    }
    Close();
  }
}

// A look-up whose form picks with its own member: the button runs the member
// alone (the look-up's list never opens, nothing declared after its picker
// runs); a typed key is still the look-up's.
TEST_F(LookUpFieldTest, TheFormsOwnPickerTakesTheButton) {
  struct Case {
    const char* what;
    bool button;        // the "..." button after "1" was typed
    const char* typed;  // else this typed
    unsigned choose;    // the look-up's list's choice
    int opens, own, picked;
    const char* key;
    const char* description;
  } cases[] = {
      {"the button", true, "", 1, 0, 1, 0, "2", "TORNILLOS"},
      {"a typed key on file", false, "1", 2, 0, 0, 0, "1", "TORNILLOS"},
      {"a missing key typed, chosen in the look-up's list", false, "9", 2, 1, 0, 0, "2", "TUERCAS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open({.ownPicker = true});
    if (c.button) {
      KVL_OK(server->Type(kTitle, "Familia:", "1"));
      ASSERT_TRUE(server->Settle());
    }
    calls = 0;
    ownCalls = 0;
    pickedCalls = 0;
    chosen = c.choose;
    if (c.button) {
      KVL_OK(server->Press(kTitle, "?BuscaFamilia"));
    } else {
      KVL_OK(server->Type(kTitle, "Familia:", c.typed));
    }
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(calls, c.opens);
    EXPECT_EQ(ownCalls, c.own);
    EXPECT_EQ(pickedCalls, c.picked);
    EXPECT_EQ(Shown("Familia:"), c.key);
    EXPECT_EQ(Description(), c.description);
    Close();
  }
}

}  // namespace
}  // namespace kvl::browse_schema
