// The program's windows worked from the keyboard as a person does: keys go
// to the widget that has the focus, through the toolkit's own shortcuts.
// Entries take typing and show their values from the start; Enter presses
// a window's default button; Esc closes the window in front, never the
// frame; a window's mnemonics win over the frame's menu; Tab leaves a list
// and passes over read-only entries; after a look-up the user goes on with
// the next entry. No key is lost: the first one after a window closes
// reaches the frame, a box that shows takes the keys, a hidden menu holds
// none, a picker has them on its row, Alt+M is the list's only while it has
// the focus.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "common/catalogs/catalogs.h"
#include "common/fleet/unit_form.h"
#include "data/frame/globals.h"
#include "frame/passwords.h"
#include "frame/ventas.h"
#include "tables/collaborators.h"
#include "tables/control.h"
#include "tables/units.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/windows/window_manager.h"
#include "qtwindows/qt_windows_fixture.h"
#include "runtime/core/password.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/thread.h"
#include "runtime/ui/window.h"
#include "startup/companies.h"
#include "startup/company_form.h"
#include "startup/login.h"
#include "support/reasons.h"
#include "tests/frame/program_started.h"

namespace kvl::test::keyboard_test {
namespace {

namespace probe = ui::qt::probe;
namespace key = ui::key;
using ui::qt::testing::Eventually;
using ui::qt::testing::OutputPath;
using ui::qt::testing::PressKeys;
using ui::qt::testing::TypeKeys;

const std::string kCompanies = "Empresas", kLogin = "Usuario y Password", kCompanyForm = "Editando un  registro";

class QtKeyboardTest : public QtWindowsTest {
 protected:
  void SetUp() override {
    StartProgramOnce();
    QtWindowsTest::SetUp();
  }
  void TearDown() override {
    SetFrameProcedure(Ventas);
    QtWindowsTest::TearDown();
  }

  // A company whose data folder is the test's.
  void StoreCompany() {
    Access::KVL00000->Open();
    Access::KVL00000->ClearBuffer();
    KAVREL.KVL00001 = 1;
    KAVREL.KVL00002 = "UNO";
    KAVREL.KVL00003 = "Transportes Uno SA";
    KAVREL.KVL00014 = "ventas@uno.mx";
    KAVREL.KVL00025 = folder;
    ASSERT_EQ(Access::KVL00000->TryInsert(), Level::Benign);
    Access::KVL00000->Close();
  }

  void StoreCollaborator(ULONG id, const std::string& name, const std::string& login, const std::string& typed) {
    Access::KVL01600->Open();
    Access::KVL01600->ClearBuffer();
    COL.KVL01601 = id;
    COL.KVL01602 = name;
    COL.KVL01603 = 1;
    COL.KVL01604 = login;
    COL.KVL01607 = password::Hash(typed).value_or("");
    ASSERT_EQ(Access::KVL01600->TryInsert(), Level::Benign);
    Access::KVL01600->Close();
  }

  // The control with the focus, once it is `expected` (a desktop moves the
  // focus a moment after the window shows), or when the wait is over.
  static ui::ControlId FocusOn(ui::WindowId window, ui::ControlId expected) {
    ui::ControlId now = 0;
    Eventually([&] { return (now = probe::Focused(window)) == expected; });
    return now;
  }

  // The colour an entry's field is painted in, beside its right border.
  static ui::Colour FieldColour(ui::WindowId window, ui::ControlId entry) {
    const probe::Image img = probe::Grab(window, entry);
    return img.At(img.width - 4, img.height / 2);
  }
};

// Enter on the company list selects the company; the login takes the user,
// Tab, the password and Enter, then Enter on "&Acepta".
TEST_F(QtKeyboardTest, EnterSelectsTheCompanyAndTheLoginIsTyped) {
  ASSERT_NO_FATAL_FAILURE(StoreCompany());
  std::atomic<int> frames{0};
  SetFrameProcedure([&frames] { ++frames; });
  Drive([&] {
    ui::START(BrowseKVL00000);
    const ui::WindowId list = WaitWindow(kCompanies);
    ASSERT_NE(list, 0u);
    const ui::ControlId rows = Named(list, "?Browse:1");
    ASSERT_TRUE(probe::ClickRow(list, rows, 1));
    ASSERT_TRUE(Settle());
    // Enter is the default button's, not the change of the row.
    ASSERT_TRUE(PressKeys(key::Enter));
    const ui::WindowId login = WaitWindow(kLogin);
    ASSERT_NE(login, 0u);
    EXPECT_EQ(probe::WindowTitled(kCompanyForm), 0u);
    const ui::ControlId user = Named(login, "Usuario:"), typed = Named(login, "Password:"),
                        accept = Named(login, "&Acepta");
    EXPECT_EQ(FocusOn(login, user), user);
    EXPECT_EQ(probe::Text(login, user), "");
    EXPECT_EQ(probe::Text(login, typed), "") << "an empty password shows no dots";
    ASSERT_TRUE(probe::SavePng(login, OutputPath("qt_keyboard_login.png")));

    ASSERT_TRUE(TypeKeys("PRYVE"));
    ASSERT_TRUE(PressKeys(key::Tab));
    EXPECT_EQ(FocusOn(login, typed), typed);
    ASSERT_TRUE(TypeKeys("PRYVE"));
    ASSERT_TRUE(PressKeys(key::Enter));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(probe::Text(login, user), "PRYVE");
    EXPECT_TRUE(probe::AcceptsInput(login, accept));
    EXPECT_EQ(FocusOn(login, accept), accept);
    EXPECT_EQ(GLO.USUANOMENTRO, "PRYVE");
    ASSERT_TRUE(PressKeys(key::Enter));
    // The notice of the installation's password.
    std::optional<probe::Box> notice = WaitBox();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->caption, "A V I S O");
    ASSERT_TRUE(probe::AnswerBox(notice->request, ui::button::Ok));
    ASSERT_TRUE(Eventually([&] { return frames.load() == 1; }));
    ASSERT_TRUE(WaitClosed(kLogin));
    ASSERT_TRUE(Eventually([&] { return probe::Visible(list); }));
    ASSERT_TRUE(probe::Click(list, Named(list, "Cierra")));
    EXPECT_TRUE(WaitClosed(kCompanies));
  });
}

// The company form opened with Alt+M: values shown from their start, the
// read-only entries looking it, typing taken, the fiscal address typed and
// kept, the tab chosen by its mnemonic and the focus after the look-up.
TEST_F(QtKeyboardTest, CompanyFormTakesTypingAndKeepsTheFocusWhereTheUserGoesOn) {
  ASSERT_NO_FATAL_FAILURE(StoreCompany());
  ASSERT_NO_FATAL_FAILURE(StoreCollaborator(7, "ANA LOPEZ", "ANA", "clave1"));
  Drive([&] {
    ui::START(BrowseKVL00000);
    const ui::WindowId list = WaitWindow(kCompanies);
    ASSERT_NE(list, 0u);
    ASSERT_TRUE(probe::ClickRow(list, Named(list, "?Browse:1"), 1));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(PressKeys(key::Alt('M')));
    const ui::WindowId form = WaitWindow(kCompanyForm);
    ASSERT_NE(form, 0u);
    ASSERT_TRUE(probe::SavePng(form, OutputPath("qt_keyboard_company_form.png")));

    // Stored values without their padding, shown from their first character.
    for (const auto& [prompt, value] : {std::pair<const char*, const char*>{"Denominación:", "UNO"},
                                        {"E-Mail:", "ventas@uno.mx"},
                                        {"Razón social:", "Transportes Uno SA"}}) {
      const ui::ControlId entry = Named(form, prompt);
      EXPECT_EQ(probe::Text(form, entry), value) << prompt;
      EXPECT_EQ(probe::CursorPosition(form, entry), 0) << prompt;
    }
    // A read-only entry is painted as the window, an editable one is not.
    const ui::ControlId id = Named(form, "Identificador:"), legal = Named(form, "Razón social:");
    EXPECT_FALSE(probe::Type(form, id, "9")) << "the identifier takes no typing";
    EXPECT_NE(FieldColour(form, id), FieldColour(form, legal));
    EXPECT_EQ(FieldColour(form, id), probe::Grab(form).At(2, probe::Grab(form).height - 2));

    // The first entry has the focus and takes what is typed.
    const ui::ControlId gln = Named(form, "GLN:");
    EXPECT_EQ(FocusOn(form, gln), gln);
    ASSERT_TRUE(TypeKeys("7501234567890"));
    EXPECT_EQ(probe::Text(form, gln), "7501234567890");

    // A street typed into the fiscal address is kept and shown again.
    const std::string fiscal = "Captura Dirección Fiscal";
    for (int round = 1; round <= 2; ++round) {
      SCOPED_TRACE(round);
      ASSERT_TRUE(probe::Click(form, Named(form, "Dirección Fiscal")));
      const ui::WindowId address = WaitWindow(fiscal);
      ASSERT_NE(address, 0u);
      const ui::ControlId street = Named(address, "Calle:");
      EXPECT_EQ(FocusOn(address, street), street);
      if (round == 1) {
        EXPECT_EQ(probe::Text(address, street), "");
        ASSERT_TRUE(TypeKeys("Av. Juárez 12"));
        ASSERT_TRUE(PressKeys(key::Enter));
      } else {
        EXPECT_EQ(probe::Text(address, street), "Av. Juárez 12");
        EXPECT_EQ(probe::CursorPosition(address, street), 0);
        ASSERT_TRUE(PressKeys(key::Esc));
      }
      ASSERT_TRUE(WaitClosed(fiscal));
      ASSERT_TRUE(Settle());
    }
    // The user is back where the dialog was opened from.
    EXPECT_EQ(FocusOn(form, gln), gln);

    // Alt+2 chooses the second tab.
    ASSERT_TRUE(PressKeys(key::Alt('2')));
    ASSERT_TRUE(Settle());
    const ui::ControlId notes = Named(form, "Observaciones:");
    EXPECT_TRUE(probe::AcceptsInput(form, notes));
    EXPECT_FALSE(probe::AcceptsInput(form, gln));

    // The look-up's list picks a collaborator; the user goes on with the
    // entry after the look-up.
    ASSERT_TRUE(probe::Click(form, Named(form, "?BuscaColaborador")));
    const ui::WindowId picker = WaitWindow("Colaboradores");
    ASSERT_NE(picker, 0u);
    ASSERT_TRUE(probe::ClickRow(picker, Named(picker, "?Browse:1"), 1));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(PressKeys(key::Enter));
    ASSERT_TRUE(WaitClosed("Colaboradores"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(std::string(text::TrimLeft(probe::Text(form, Named(form, "Responsable de Respaldos:")))), "7");
    EXPECT_EQ(FocusOn(form, notes), notes);
    ASSERT_TRUE(TypeKeys("Oficina"));
    EXPECT_EQ(probe::Text(form, notes), "Oficina");

    // Esc cancels the changed form, after its question.
    ASSERT_TRUE(PressKeys(key::Esc));
    std::optional<probe::Box> question = WaitBox();
    ASSERT_TRUE(question);
    ASSERT_TRUE(probe::AnswerBox(question->request, ui::button::Yes));
    ASSERT_TRUE(WaitClosed(kCompanyForm));
    ASSERT_TRUE(probe::Click(list, Named(list, "Cierra")));
    EXPECT_TRUE(WaitClosed(kCompanies));
  });
}

// Cambia Password typed from end to end: the current password and Enter,
// the new one twice, each with Enter, and Enter on "&Acepta".
TEST_F(QtKeyboardTest, APasswordIsChangedFromTheKeyboard) {
  ASSERT_NO_FATAL_FAILURE(StoreCollaborator(7, "ANA LOPEZ", "ANA", "clave1"));
  Drive([&] {
    ui::START(CambiaPassword);
    const ui::WindowId w = WaitWindow("Cambia Password");
    ASSERT_NE(w, 0u);
    const ui::ControlId current = Named(w, "Password:"), fresh = Named(w, "Nuevo:"), confirm = Named(w, "Confirme:");
    EXPECT_EQ(FocusOn(w, current), current);
    for (ui::ControlId c : {current, fresh, confirm}) EXPECT_EQ(probe::Text(w, c), "");
    ASSERT_TRUE(TypeKeys("clave1"));
    ASSERT_TRUE(PressKeys(key::Enter));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(FocusOn(w, fresh), fresh);
    ASSERT_TRUE(TypeKeys("Nueva22"));
    ASSERT_TRUE(PressKeys(key::Enter));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(FocusOn(w, confirm), confirm);
    ASSERT_TRUE(TypeKeys("Nueva22"));
    ASSERT_TRUE(PressKeys(key::Enter));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(FocusOn(w, Named(w, "&Acepta")), Named(w, "&Acepta"));
    ASSERT_TRUE(PressKeys(key::Enter));
    ASSERT_TRUE(WaitClosed("Cambia Password"));
  });
  Access::KVL01600->Open();
  Access::KVL01600->ClearBuffer();
  COL.KVL01601 = 7;
  ASSERT_EQ(Access::KVL01600->TryFetch(KVL01600::PKID_COLABORADOR), Level::Benign);
  EXPECT_TRUE(password::Verify(COL.KVL01607.Clip(), "Nueva22"));
  Access::KVL01600->Close();
}

// The same typed without waiting for the window: the keys after each Enter
// wait until the window has taken it and enabled the next entry, instead of
// landing on "&Cancela" (Enter there closed the window and stored nothing).
TEST_F(QtKeyboardTest, APasswordTypedAheadOfTheWindowIsStored) {
  ASSERT_NO_FATAL_FAILURE(StoreCollaborator(7, "ANA LOPEZ", "ANA", "clave1"));
  Drive([&] {
    ui::START(CambiaPassword);
    const ui::WindowId w = WaitWindow("Cambia Password");
    ASSERT_NE(w, 0u);
    for (const char* typed : {"clave1", "Nueva22", "Nueva22"}) {
      ASSERT_TRUE(TypeKeys(typed));
      ASSERT_TRUE(PressKeys(key::Enter));
    }
    ASSERT_TRUE(PressKeys(key::Enter));  // on "&Acepta"
    EXPECT_TRUE(WaitClosed("Cambia Password"));
    EXPECT_TRUE(probe::Boxes().empty());
  });
  Access::KVL01600->Open();
  Access::KVL01600->ClearBuffer();
  COL.KVL01601 = 7;
  ASSERT_EQ(Access::KVL01600->TryFetch(KVL01600::PKID_COLABORADOR), Level::Benign);
  EXPECT_TRUE(password::Verify(COL.KVL01607.Clip(), "Nueva22"));
  Access::KVL01600->Close();
}

// A frame whose menus take Alt+A (twice) and Alt+2, as the program's do.
ui::WindowModel Frame() {
  namespace d = ui::declare;
  ui::WindowModel m = ui::qt::testing::DemoFrame();
  m.menubar.push_back(d::Menu(930, "&2. Editar", {d::Item(931, "Cor&tar"), d::Item(932, "&Copiar")}));
  return m;
}

// Keys in a catalog inside the frame: Tab leaves the list, the window's own
// Alt+2 and Alt+A beat the frame's menus, Esc closes the form and the list
// in turn; Esc never closes the frame, after a menu or in the calendar.
TEST_F(QtKeyboardTest, CatalogKeysWinOverTheFrameAndEscNeverClosesIt) {
  StoreReason(1, "Venta");
  StoreReason(2, "Robo");
  const std::string reasons = "Motivos de Baja", add = "Agrega Motivo de Baja";
  std::atomic<ui::WindowId> frameId{0};
  std::atomic<bool> frameClosed{false};
  Drive([&] {
    ui::START([&] {
      ui::Window frame(Frame());
      frame.Open();
      frameId = frame.Id();
      while (frame.Accept()) {
      }
      frameClosed = true;
    });
    ASSERT_TRUE(Eventually([&] { return frameId != 0 && probe::Visible(frameId); }));
    auto frameOpen = [&] {
      Settle();
      const std::vector<ui::WindowId> open = probe::OpenWindows();
      return !frameClosed && std::find(open.begin(), open.end(), frameId.load()) != open.end();
    };

    ui::START(BrowseKVL00500);
    const ui::WindowId list = WaitWindow(reasons);
    ASSERT_NE(list, 0u);
    const ui::ControlId rows = Named(list, "?Browse:1");
    ASSERT_TRUE(probe::ClickRow(list, rows, 1));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(PressKeys(key::Tab));
    ASSERT_TRUE(Settle());
    EXPECT_NE(probe::Focused(list), rows) << "Tab leaves the list";
    EXPECT_NE(probe::Focused(list), 0);
    EXPECT_EQ(probe::SelectedRow(list, rows), 1);

    ASSERT_TRUE(probe::ClickRow(list, rows, 2));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(PressKeys(key::Alt('2')));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(probe::AcceptsInput(list, Named(list, "Descripción:"))) << "the second tab shows";
    EXPECT_NE(probe::Focused(list), 0) << "no menu took the focus";

    ASSERT_TRUE(PressKeys(key::Alt('A')));
    const ui::WindowId form = WaitWindow(add);
    ASSERT_NE(form, 0u) << "Alt+A is the list's \"&Agrega\"";
    ASSERT_TRUE(PressKeys(key::Esc));
    ASSERT_TRUE(WaitClosed(add));
    EXPECT_TRUE(frameOpen());
    EXPECT_NE(probe::Focused(list), 0) << "the list has the focus again";
    ASSERT_TRUE(PressKeys(key::Esc));
    ASSERT_TRUE(WaitClosed(reasons));
    EXPECT_TRUE(frameOpen());

    // The frame alone: Esc, a menu opened and closed by Esc, and Esc again.
    ASSERT_TRUE(PressKeys(key::Esc));
    EXPECT_TRUE(frameOpen());
    ASSERT_TRUE(PressKeys(key::Alt('2')));
    ASSERT_TRUE(PressKeys(key::Esc));
    ASSERT_TRUE(PressKeys(key::Esc));
    ASSERT_TRUE(PressKeys(key::Esc));
    EXPECT_TRUE(frameOpen());

    // The calendar of the frame's own thread: one Esc closes it, and only it.
    std::atomic<int> answered{0};
    ui::START([&] {
      const bool picked = ui::PickDate("Fecha de Captura", ui::CivilDate{2026, 12, 17}).has_value();
      answered = picked ? 2 : 1;
    });
    ASSERT_TRUE(Eventually([] { return !probe::Boxes().empty(); }));
    ASSERT_TRUE(PressKeys(key::Esc));
    ASSERT_TRUE(Eventually([&] { return answered.load() != 0; }));
    EXPECT_EQ(answered.load(), 1) << "cancelled";
    EXPECT_TRUE(probe::Boxes().empty());
    EXPECT_TRUE(frameOpen());
    ASSERT_TRUE(PressKeys(key::Esc));
    EXPECT_TRUE(frameOpen());

    ASSERT_TRUE(probe::PressCloseBox(frameId));
    EXPECT_TRUE(Eventually([&] { return frameClosed.load(); }));
  });
}

// A list closed inside the frame by "&Cierra" hands the keys on at once:
// the first Alt+letter after it opens the frame's menu (it used to go to
// nothing, and only a second one opened it).
TEST_F(QtKeyboardTest, TheFirstKeyAfterAWindowClosesReachesTheFrame) {
  StoreReason(1, "Venta");
  Drive([&] {
    const ui::WindowId frame = StartFrame();
    ASSERT_NE(frame, 0u);
    for (int round = 1; round <= 2; ++round) {
      SCOPED_TRACE(round);
      ui::START(BrowseKVL00500);
      const ui::WindowId list = WaitWindow("Motivos de Baja");
      ASSERT_NE(list, 0u);
      ASSERT_TRUE(Eventually([&] { return probe::KeyboardWindow() == list; }));
      // Closed by its button, then by Esc.
      if (round == 1) ASSERT_TRUE(probe::Click(list, Named(list, "&Cierra")));
      else ASSERT_TRUE(PressKeys(key::Esc));
      ASSERT_TRUE(WaitClosed("Motivos de Baja"));
      EXPECT_EQ(probe::KeyboardWindow(), frame) << "the keys go to the frame at once";
      ASSERT_TRUE(PressKeys(key::Alt('A')));
      ASSERT_TRUE(Eventually([] { return probe::OpenMenu().has_value(); })) << "the first Alt+A opens a menu";
      ASSERT_TRUE(PressKeys(key::Esc));
      ASSERT_TRUE(Eventually([] { return !probe::OpenMenu().has_value(); }));
    }
  });
}

// A notice that shows while the user types takes the keys even when the
// desktop leaves the frame active under it: Alt+A opens no menu behind it,
// Enter answers it, and Esc answers the next one.
TEST_F(QtKeyboardTest, ABoxShownWhileTypingTakesTheKeys) {
  Drive([&] {
    const ui::WindowId frame = StartFrame();
    ASSERT_NE(frame, 0u);
    for (int key : {key::Enter, key::Esc}) {
      SCOPED_TRACE(key);
      std::atomic<int> answer{-1};
      ui::START([&answer] {
        answer = ui::MESSAGE("Verifique sus Permisos de Accesos...", "A V I S O", ui::MessageIcon::Exclamation);
      });
      const std::optional<probe::Box> box = WaitBox();
      ASSERT_TRUE(box);
      EXPECT_EQ(box->caption, "A V I S O");
      // The frame active again, as a desktop may leave it.
      ASSERT_TRUE(probe::BringToFront(frame));
      ASSERT_TRUE(Eventually([&] { return probe::FrontBox() == 0 && probe::FrontWindow() == frame; }));
      ASSERT_TRUE(PressKeys(key::Alt('A')));
      ASSERT_TRUE(Settle());
      EXPECT_FALSE(probe::OpenMenu().has_value()) << "no menu opened behind the box";
      EXPECT_EQ(probe::Boxes().size(), 1u) << "the box is still there";
      ASSERT_TRUE(PressKeys(key));
      ASSERT_TRUE(Eventually([&] { return answer.load() != -1; })) << "the key answered the box";
      EXPECT_EQ(answer.load(), ui::button::Ok);
      EXPECT_TRUE(probe::Boxes().empty());
      EXPECT_FALSE(probe::OpenMenu().has_value());
    }
  });
}

// A frame whose hidden menu carries the same mnemonic as a shown one, as
// the program's menus do ("&5. CRM" hidden, "&5. Ventas" shown).
ui::WindowModel FrameWithAHiddenMenu() {
  namespace d = ui::declare;
  ui::WindowModel m = ui::qt::testing::DemoFrame();
  ui::Control hidden = d::Menu(940, "&5. CRM", {d::Item(941, "Contactos")});
  hidden.hidden = true;
  m.menubar.push_back(hidden);
  m.menubar.push_back(d::Menu(950, "&5. Ventas", {d::Item(951, "Diseño de Comprobante Fiscal"), d::Item(952, "Convenios")}));
  return m;
}

// A hidden menu holds no key: Alt+5 opens the shown menu on its first item,
// Down and Enter choose the second.
TEST_F(QtKeyboardTest, AHiddenMenuHoldsNoKey) {
  std::atomic<ui::WindowId> frameId{0};
  std::atomic<int> chosen{0};
  Drive([&] {
    ui::START([&] {
      ui::Window frame(FrameWithAHiddenMenu());
      frame.Open();
      frameId = frame.Id();
      while (frame.Accept())
        if (frame.Current().kind == ui::EventKind::Accepted && frame.Current().control > 940)
          chosen = frame.Current().control;
    });
    ASSERT_TRUE(Eventually([&] { return frameId != 0 && probe::Visible(frameId); }));
    const ui::WindowId frame = frameId;
    EXPECT_EQ(probe::Text(frame, 940), "&5. CRM") << "its caption is kept";
    ASSERT_TRUE(PressKeys(key::Alt('5')));
    ASSERT_TRUE(Eventually([] { return probe::OpenMenu().has_value(); })) << "Alt+5 opens a menu";
    EXPECT_EQ(probe::OpenMenu()->menu, "&5. Ventas");
    EXPECT_EQ(probe::OpenMenu()->highlighted, "Diseño de Comprobante Fiscal");
    ASSERT_TRUE(PressKeys(key::Down));
    ASSERT_TRUE(PressKeys(key::Enter));
    ASSERT_TRUE(Eventually([&] { return chosen.load() == 952; }));
    ASSERT_TRUE(probe::PressCloseBox(frame));
  });
}

// A picker opens with the keyboard in its list on the row it proposes:
// Down then Enter takes the next row (it used to take the first).
TEST_F(QtKeyboardTest, APickerHasTheKeysOnItsProposedRow) {
  StoreReason(1, "Venta");
  StoreReason(2, "Robo");
  StoreReason(3, "Siniestro");
  std::atomic<ULONG> picked{0};
  Drive([&] {
    ui::START([&picked] {
      Access::KVL00500->Open();
      Access::KVL00500->ClearBuffer();
      CallWithRequest(Request::Select, BrowseKVL00500);
      if (GLOBALRESPONSE == Response::Completed) picked = MOT.KVL00501;
      Access::KVL00500->Close();
    });
    const ui::WindowId list = WaitWindow("Motivos de Baja");
    ASSERT_NE(list, 0u);
    const ui::ControlId rows = Named(list, "?Browse:1");
    EXPECT_EQ(FocusOn(list, rows), rows) << "the list has the keys";
    EXPECT_EQ(probe::SelectedRow(list, rows), 1);
    ASSERT_TRUE(PressKeys(key::Down));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(probe::SelectedRow(list, rows), 2);
    ASSERT_TRUE(PressKeys(key::Enter));
    ASSERT_TRUE(WaitClosed("Motivos de Baja"));
    EXPECT_EQ(picked.load(), 2u) << "the row the user moved to";
  });
}

// Alt+M where a list's column layer alerts it: with the list focused it
// is the list's (the layer's menu); with a button focused "&Modifica" is
// pressed (the key used to go to the layer, which did nothing then).
TEST_F(QtKeyboardTest, AltMIsTheListsWhileItHasTheFocusAndModificaElsewhere) {
  namespace d = ui::declare;
  std::atomic<ui::WindowId> id{0};
  std::atomic<int> alerts{0}, alertedOn{-1}, changes{0};
  Drive([&] {
    ui::START([&] {
      ui::WindowModel m;
      m.title = "Lista";
      m.at = {0, 0, 220, 110};
      m.controls = {d::At(d::List(1, {ui::Column{"Nombre", 80}}, "?Browse:1"), 4, 4, 200, 60),
                    d::At(d::Button(2, "&Agrega"), 4, 72, 50, 14), d::At(d::Button(3, "&Modifica"), 60, 72, 50, 14),
                    d::At(d::Button(4, "&Cierra"), 116, 72, 50, 14)};
      m.alerts = {key::Alt('M')};
      ui::Window w(m);
      w.Open();
      w.SetRows(1, {ui::ListRow{{ui::Cell{"Venta"}}}, ui::ListRow{{ui::Cell{"Robo"}}}});
      w.Set(1, ui::Prop::Selected, std::int64_t{1});
      w.Select(1);
      id = w.Id();
      while (w.Accept()) {
        const ui::Event& e = w.Current();
        if (e.kind == ui::EventKind::AlertKey && e.key == key::Alt('M')) {
          ++alerts;
          alertedOn = e.control;
        }
        if (e.kind == ui::EventKind::Accepted && e.control == 3) ++changes;
        if ((e.kind == ui::EventKind::Accepted && e.control == 4) || e.kind == ui::EventKind::CloseWindow) break;
      }
    });
    ASSERT_TRUE(Eventually([&] { return id != 0 && probe::Visible(id); }));
    const ui::WindowId w = id;
    ASSERT_EQ(FocusOn(w, 1), 1);
    ASSERT_TRUE(PressKeys(key::Alt('M')));
    ASSERT_TRUE(Eventually([&] { return alerts.load() == 1; })) << "the list's own key";
    EXPECT_EQ(alertedOn.load(), 1);
    EXPECT_EQ(changes.load(), 0);
    ASSERT_TRUE(PressKeys(key::Tab));
    ASSERT_TRUE(Settle());
    ASSERT_NE(probe::Focused(w), 1) << "the list has left the keys";
    ASSERT_TRUE(PressKeys(key::Alt('M')));
    ASSERT_TRUE(Eventually([&] { return changes.load() == 1; })) << "\"&Modifica\" pressed";
    EXPECT_EQ(alerts.load(), 1) << "not the list's";
    ASSERT_TRUE(probe::Click(w, 4));
  });
}

// Tab visits only what takes input: a read-only entry is passed over, and
// taken again once it takes input.
TEST_F(QtKeyboardTest, TabPassesOverReadOnlyEntries) {
  namespace d = ui::declare;
  std::atomic<ui::WindowId> id{0};
  Drive([&] {
    ui::START([&id] {
      ui::WindowModel m;
      m.title = "Captura";
      m.at = {0, 0, 220, 90};
      m.controls = {d::At(d::Prompt(1, "Nombre:"), 4, 4, 50, 10),    d::At(d::Entry(2, "NOMBRE"), 60, 4, 100, 10),
                    d::At(d::Prompt(3, "Clave:"), 4, 20, 50, 10),     d::At(d::ReadOnly(d::Entry(4, "CLAVE")), 60, 20, 100, 10),
                    d::At(d::Prompt(5, "Ciudad:"), 4, 36, 50, 10),    d::At(d::Entry(6, "CIUDAD"), 60, 36, 100, 10),
                    d::At(d::Button(7, "&Libera"), 4, 60, 50, 14),    d::At(d::Button(8, "&Cierra"), 60, 60, 50, 14)};
      ui::Window w(m);
      w.Open();
      id = w.Id();
      w.Select(2);
      while (w.Accept()) {
        const ui::Event& e = w.Current();
        if (e.kind == ui::EventKind::Accepted && e.control == 7) {
          w.Set(4, ui::Prop::ReadOnly, false);
          w.Select(2);
        }
        if ((e.kind == ui::EventKind::Accepted && e.control == 8) || e.kind == ui::EventKind::CloseWindow) break;
      }
    });
    ASSERT_TRUE(Eventually([&] { return id != 0 && probe::Visible(id); }));
    const ui::WindowId w = id;
    ASSERT_EQ(FocusOn(w, 2), 2);
    ASSERT_TRUE(PressKeys(key::Tab));
    EXPECT_EQ(FocusOn(w, 6), 6) << "the read-only entry is passed over";
    ASSERT_TRUE(PressKeys(key::Shift(key::Tab)));
    EXPECT_EQ(FocusOn(w, 2), 2) << "both ways";
    ASSERT_TRUE(probe::Click(w, 7));
    ASSERT_TRUE(Settle());
    ASSERT_EQ(FocusOn(w, 2), 2);
    ASSERT_TRUE(PressKeys(key::Tab));
    EXPECT_EQ(FocusOn(w, 4), 4) << "taking input, it is in the order again";
    ASSERT_TRUE(probe::Click(w, 8));
  });
}

// A new unit's model year is stored as 0, outside the year's range: the
// box shows it blank, and "&Acepta" untouched refuses that blank with the
// range message; Up then starts the year at the range's first.
TEST_F(QtKeyboardTest, AYearOutsideItsRangeShowsBlankAndTheRangeMessageMatchesTheScreen) {
  Drive([&] {
    ui::START([] {
      Relate::KVL03210->Open();
      Access::KVL03210->ClearBuffer();
      Access::KVL03210->PrimeRecord();
      CallWithRequest(Request::Insert, UpdateKVL03210);
      Relate::KVL03210->Close();
    });
    const ui::WindowId form = WaitWindow("Agrega Unidad");
    ASSERT_NE(form, 0u);
    const ui::ControlId year = Named(form, "Año:");
    EXPECT_EQ(probe::Text(form, year), "");
    ASSERT_TRUE(probe::Click(form, Named(form, "&Acepta")));
    const std::optional<probe::Box> box = WaitBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, "Error de rangos");
    EXPECT_NE(box->text.find("1900 .. 2100"), std::string::npos) << box->text;
    EXPECT_EQ(probe::Text(form, year), "") << "the screen shows what was checked";
    ASSERT_TRUE(probe::AnswerBox(box->request, ui::button::Ok));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(probe::PressKey(form, year, key::Up));
    EXPECT_EQ(probe::Text(form, year), "1900");
  });
}

}  // namespace
}  // namespace kvl::test
