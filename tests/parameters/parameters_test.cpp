// The system parameters form driven headless on a company in a temporary
// folder: what OK writes, what cancel leaves, a save that fails half way,
// and the checks of its fields.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "support/scoped_procedure.h"
#include "data/frame/globals.h"
#include "frame/parameters.h"
#include "tables/articles.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/control.h"
#include "tables/driver_catalogs.h"
#include "tables/maintenance_plans.h"
#include "tables/payroll.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "tables/taxis.h"
#include "tables/traffic_catalogs.h"
#include "tables/warehouse_movements.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/datetime.h"
#include "runtime/core/ini.h"
#include "runtime/core/text.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "startup/binding.h"
#include "tests/frame/program_started.h"
#include "support/outcome.h"
#include "support/fresh_folder.h"

namespace kvl::parameters_test {
namespace {

namespace fs = std::filesystem;

const std::string kTitle = "Parámetros del sistema";

// Inserts one record from this thread's buffer.
template <typename Fill>
void Store(FileManager& f, Fill fill) {
  // The file is open just for this insert, leaving the form to open it for itself. ClearBuffer
  // comes before the filler, so fields it leaves out are stored blank and not with values from an
  // earlier record.
  ASSERT_EQ(f.Open(), Level::Benign);
  f.ClearBuffer();
  fill();
  ASSERT_EQ(f.TryInsert(), Level::Benign);
  f.Close();
}

// The records of a table (the first one is left in the buffer).
std::int64_t Read(FileManager& f) {
  f.Open();
  const std::int64_t n = f.Records();
  // Cleared before the read, so an empty table leaves a blank buffer and not the last record seen.
  // Checks on a global buffer such as CVTA hold only right after the Read of its own table.
  f.ClearBuffer();
  f.Set();
  f.TryNext();
  f.Close();
  return n;
}

std::string Trim(const std::string& s) {
  // Text of blanks alone gives an empty string; otherwise a last non-blank surely exists. For "
  // 90 " the first is at 2 and the last at 3, so two characters are kept.
  const auto b = s.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(' ') - b + 1);
}


// Each test gets a company of its own in a fresh folder, with a headless window server in place of
// a screen. It stores rows, opens the form in its thread, drives the controls by name, and reads
// the tables, the account file and GLO once the thread has ended.
class ParametersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::StartProgramOnce();
    root = test::FreshFolder("kvp");
    fs::create_directories(root / "Datos");
    // The working folder is process-wide, so it is remembered here and put back in TearDown.
    saved = fs::current_path();
    fs::current_path(root);
    server = std::make_shared<ui::HeadlessServer>();
    ui::SetWindowServer(server);
    UseWindowMessageSink();
    // Copied before the company is bound, so that TearDown can undo every change to GLO, those a
    // saved form makes included.
    savedGlobals = GLO;
    data = (root / "Datos").string() + "/";
    // Points the tables at this test's folders, so it has to come before the first Store.
    BindCompanyFiles(data, (root / "Vorn").string() + "/");
    GLO.GEN[1] = (root / "KVL00000.Kdt").string();
    GLO.NOMBRE = "Transportes Uno";
    GLO.SIS[3] = 1;
    Store(*Access::KVL00000, [&] {
      KAVREL.KVL00001 = 1;
      KAVREL.KVL00002 = "UNO";
      KAVREL.KVL00003 = "Transportes Uno";
      KAVREL.KVL00025 = data;
    });
    // The catalog rows the proposed keys name.
    Store(*Access::KVL00600, [] {
      IVA.KVL00601 = 1;
      IVA.KVL00602 = "General";
    });
    Store(*Access::KVL07420, [] {
      TAGE.KVL07421 = 1;
      TAGE.KVL07422 = "Zona A";
    });
  }
  void TearDown() override {
    // The procedure threads use GLO and the files, so they must be over before the globals are put
    // back and the folder is deleted.
    EXPECT_TRUE(server->Shutdown()) << "procedure threads still running";
    GLO = savedGlobals;
    // The test folder is left before it is removed, since some systems refuse to delete the
    // current folder.
    fs::current_path(saved);
    fs::remove_all(root);
  }

  void Open() {
    // The form runs in its own thread; waiting for the window keeps the test from typing into a
    // form that is not there yet.
    ui::START(UpdateKVL02000);
    ASSERT_TRUE(server->WaitWindow(kTitle));
  }
  void Closed() {
    // The form may still be writing after the button is pressed, so the tables are read only after
    // its thread has ended.
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
    EXPECT_FALSE(server->IsOpen(kTitle));
  }
  ui::ControlState State(const std::string& control) {
    std::optional<ui::ControlState> s = server->State(kTitle, control);
    EXPECT_TRUE(s) << control;
    // A missing control is recorded as a failure and a blank state returned, so the test goes on
    // without reading an empty optional.
    return s.value_or(ui::ControlState{});
  }
  // The account structure lives in an ini file beside the tables and not in a table, so the tests
  // check it separately for what a save or a cancel did.
  std::string AccountFile() const { return data + "KVL01010.Kdt"; }

  // Settings records of every module, as a company that has used the form.
  void StoreAllSettings() {
    // The values differ from the form's own proposals where it matters ("Importe" for
    // "Porcentaje", "Por Almacén" for "General", "Tractor" for "Unidad"), so a kept value can be
    // told from one proposed again.
    Store(*Access::KVL02000, [] {
      CVTA.KVL02001 = 80000;
      CVTA.KVL02015 = 500;
      CVTA.KVL02016 = "Importe";
      CVTA.KVL02018 = 1;
      CVTA.KVL02019 = 1;
      CVTA.KVL02020 = 4;
      CVTA.KVL02017 = 77;  // not on the form: kept
    });
    Store(*Access::KVL01000, [] {
      CCAR.KVL01001 = "Numérica";
      CCAR.KVL01004 = 30;
      CCAR.KVL01005 = 60;
      CCAR.KVL01006 = 90;
      CCAR.KVL01007 = 7;
      CCAR.KVL01008 = 14;
      CCAR.KVL01009 = 21;
      CCAR.KVL01022 = 79000;  // not on the form: kept
    });
    Store(*Access::KVL03000, [] {
      CTRA.KVL03003 = 10;
      CTRA.KVL03011 = 1;
      CTRA.KVL03002 = 78000;
    });
    Store(*Access::KVL05000, [] {
      CALM.KVL05001 = "Numérica";
      CALM.KVL05004 = "Por Almacén";
    });
    Store(*Access::KVL06000, [] { CPRO.KVL06001 = "Numérica"; });
    Store(*Access::KVL09000, [] {
      MCTRL.KVL09001 = "Tractor";
      MCTRL.KVL09002 = "Caja";
      MCTRL.KVL09003 = "Chofer";
      MCTRL.KVL09005 = "Socio";
    });
    Store(*Access::KVL20000, [] { TCTRL.KVL20008 = 100; });
  }

  fs::path root, saved;
  std::string data;
  std::shared_ptr<ui::HeadlessServer> server;
  Globals savedGlobals;
};

TEST_F(ParametersTest, AnEmptyCompanyGetsEveryRecordOnOk) {
  GLO.CARFECHA = 0;  // as the frame reads it from an empty receivables table
  Open();
  // The sales record is there before anything is typed.
  ASSERT_EQ(Read(*Access::KVL02000), 1);
  // This record was written by opening the form, so these are its proposals before any input.
  EXPECT_EQ(CVTA.KVL02001, Today());
  EXPECT_EQ(text::Clipped(CVTA.KVL02016.View()), "Porcentaje");
  EXPECT_EQ(CVTA.KVL02018, 1u);
  EXPECT_EQ(CVTA.KVL02019, 1);
  EXPECT_EQ(CVTA.KVL02020.ToString(), "4.00");

  // Proposals of empty tables.
  EXPECT_EQ(Trim(State("MCTRL:KVL09001").value), "Unidad");
  KVL_OK(server->PickTab(kTitle, "&4) Cuentas por Cobrar"));
  EXPECT_EQ(Trim(State("CCAR:KVL01006").value), "90");
  EXPECT_TRUE(State("CCAR:KVL01018").disabled) << "no dollar movements";
  KVL_OK(server->PickTab(kTitle, "&3) Tráfico"));
  // Tráfico proposes its check as ticked, which is what keeps the field depending on it open.
  EXPECT_FALSE(State("CTRA:KVL03008").disabled);
  EXPECT_TRUE(State("CTRA:KVL03008").checked);
  // No receivables record yet: the alphanumeric client entries show.
  KVL_OK(server->PickTab(kTitle, "&2) Ventas"));
  EXPECT_TRUE(State("CVTA:KVL02003").hidden);
  EXPECT_FALSE(State("CVTA:KVL02003A").hidden);

  KVL_OK(server->PickTab(kTitle, "&1) Parámetros Generales"));
  KVL_OK(server->Type(kTitle, "MCTRL:KVL09001", "Tractor"));
  KVL_OK(server->PickTab(kTitle, "&2) Ventas"));
  KVL_OK(server->Type(kTitle, "CVTA:KVL02020", "4.75"));
  KVL_OK(server->Type(kTitle, "CVTA:KVL02015", "321"));
  KVL_OK(server->PickTab(kTitle, "&3) Tráfico"));
  KVL_OK(server->Type(kTitle, "CTRA:KVL03003", "120"));
  KVL_OK(server->PickTab(kTitle, "&4) Cuentas por Cobrar"));
  KVL_OK(server->Type(kTitle, "NIVEL1", "5"));
  KVL_OK(server->Type(kTitle, "CONSECUTIVO", "17"));
  KVL_OK(server->PickTab(kTitle, "&5) Mantenimiento"));
  KVL_OK(server->SetCheck(kTitle, "CALM:KVL05013", true));
  KVL_OK(server->PickTab(kTitle, "&6) Taxis"));
  KVL_OK(server->Type(kTitle, "TCTRL:KVL20008", "150.50"));
  KVL_OK(server->SetCheck(kTitle, "TCTRL:KVL20002", true));
  KVL_OK(server->Press(kTitle, "&Acepta"));
  Closed();

  // From here each table must hold exactly one record, and its checks follow its own Read, which
  // leaves that record in the buffer.
  ASSERT_EQ(Read(*Access::KVL02000), 1);
  EXPECT_EQ(CVTA.KVL02015, 321u);
  EXPECT_EQ(CVTA.KVL02020.ToString(), "4.75");
  // The stored sales date is kept aside because the traffic record and two dates in GLO must carry
  // the same value.
  const LONG capture = CVTA.KVL02001;
  ASSERT_EQ(Read(*Access::KVL01000), 1);
  EXPECT_EQ(text::Clipped(CCAR.KVL01001.View()), "Numérica");
  EXPECT_EQ(CCAR.KVL01002, 1);
  EXPECT_EQ(CCAR.KVL01004, 30u);
  EXPECT_EQ(CCAR.KVL01009, 21u);
  EXPECT_EQ(CCAR.KVL01011, 1u) << "general VAT type of the sales settings";
  // The retention was typed as 4.75 and arrives as 4: it is cut, not rounded.
  EXPECT_EQ(CCAR.KVL01023, 4u) << "retention without its fraction";
  EXPECT_EQ(CCAR.KVL01022, Today()) << "a new record's capture date is today";
  EXPECT_EQ(text::Clipped(CCAR.KVL01021.View()), "") << "a field the form does not show starts blank";
  ASSERT_EQ(Read(*Access::KVL03000), 1);
  EXPECT_EQ(CTRA.KVL03003, 120u);
  EXPECT_EQ(CTRA.KVL03001, capture) << "traffic capture date follows sales";
  // Nobody typed these two rates, so they are the proposals for a new traffic record.
  EXPECT_EQ(CTRA.KVL03009.ToString(), "5.95");
  EXPECT_EQ(CTRA.KVL03010.ToString(), "7.50");
  EXPECT_EQ(CTRA.KVL03011, 1u);
  EXPECT_EQ(CTRA.KVL03017, 60);
  EXPECT_EQ(CTRA.KVL03016, 15);
  EXPECT_EQ(text::Clipped(CTRA.KVL03033.View()), "Comisión");
  // The length is counted in characters, after the trailing blanks are clipped.
  EXPECT_EQ(text::CharCount(text::Clip(CTRA.KVL03034.View())), 575u);
  ASSERT_EQ(Read(*Access::KVL05000), 1);
  EXPECT_EQ(text::Clipped(CALM.KVL05004.View()), "General");
  EXPECT_EQ(text::Clipped(CALM.KVL05001.View()), "Numérica");
  EXPECT_EQ(CALM.KVL05013, 1);
  ASSERT_EQ(Read(*Access::KVL06000), 1);
  EXPECT_EQ(text::Clipped(CPRO.KVL06021.View()), "Proveedores");
  EXPECT_EQ(CPRO.KVL06002, 1);
  ASSERT_EQ(Read(*Access::KVL09000), 1);
  EXPECT_EQ(text::Clipped(MCTRL.KVL09001.View()), "Tractor");
  EXPECT_EQ(text::Clipped(MCTRL.KVL09005.View()), "Socio");
  ASSERT_EQ(Read(*Access::KVL20000), 1);
  EXPECT_EQ(TCTRL.KVL20008.ToString(), "150.50");
  EXPECT_EQ(TCTRL.KVL20002, 1);
  EXPECT_EQ(TCTRL.KVL20001, 0);

  // The running program takes the new noun and dates at once, without a restart.
  EXPECT_EQ(text::Clipped(GLO.NOMBRES[1].View()), "Tractor");
  EXPECT_EQ(GLO.VENFECHA, capture);
  EXPECT_EQ(GLO.KVLFECHA, capture);
  EXPECT_EQ(GLO.CARTAPORTE, 1);
  EXPECT_EQ(GLO.CARFECHA, Today()) << "the program takes the date of the record it made";

  // Three levels are proposed with a width of 4 each; the first was typed as 5, and levels four
  // and five are written as 0. The fallback of -1 in the check below tells a key stored as 0 from
  // one that was never written.
  const std::pair<const char*, std::int64_t> keys[] = {{"NIVELES", 3}, {"NIVEL1", 5}, {"NIVEL2", 4}, {"NIVEL3", 4},
                                                       {"NIVEL4", 0},  {"NIVEL5", 0}, {"CONSECUTIVO", 17}};
  for (const auto& [key, value] : keys) EXPECT_EQ(ini::GetLong(AccountFile(), "CUENTAS", key, -1), value) << key;
}

TEST_F(ParametersTest, CancelOnTheFirstStartLeavesOnlyTheSalesRecord) {
  Open();
  KVL_OK(server->Type(kTitle, "MCTRL:KVL09001", "Tractor"));
  KVL_OK(server->PickTab(kTitle, "&3) Tráfico"));
  KVL_OK(server->Type(kTitle, "CTRA:KVL03003", "9"));
  // Boxes may have appeared before this point, so the check is that cancelling adds none.
  const std::size_t boxes = server->Messages().size();
  KVL_OK(server->Press(kTitle, "&Cancela"));
  Closed();
  EXPECT_EQ(server->Messages().size(), boxes) << "the sales record was not changed: no question";
  EXPECT_EQ(Read(*Access::KVL02000), 1);
  // The six other settings tables get a record on OK alone. The casts give the list a single
  // element type.
  for (FileManager* f : {static_cast<FileManager*>(Access::KVL01000), static_cast<FileManager*>(Access::KVL03000),
                         static_cast<FileManager*>(Access::KVL05000), static_cast<FileManager*>(Access::KVL06000),
                         static_cast<FileManager*>(Access::KVL09000), static_cast<FileManager*>(Access::KVL20000)})
    EXPECT_EQ(Read(*f), 0) << f->FileNameValue();
  // Opening the form does not create the account file either.
  EXPECT_FALSE(fs::exists(AccountFile()));
}

TEST_F(ParametersTest, CancelAsksWhenTheRecordExistedAndNoKeepsTheWindow) {
  // The sales record is on file before the form opens, unlike on a first start, and that is what
  // makes cancel ask.
  StoreAllSettings();
  Open();
  KVL_OK(server->Press(kTitle, "&Cancela"));
  ASSERT_TRUE(server->PendingMessage());
  EXPECT_EQ(server->PendingMessage()->text, "¿Esta seguro de cancelar?");
  // "No" must leave the form usable: the next lines type into it and cancel again, this time for
  // good.
  KVL_OK(server->Answer("No"));
  EXPECT_TRUE(server->IsOpen(kTitle));
  KVL_OK(server->Type(kTitle, "MCTRL:KVL09002", "Pipa"));
  KVL_OK(server->Press(kTitle, "&Cancela"));
  KVL_OK(server->Answer("Yes"));
  Closed();
  Read(*Access::KVL09000);
  // The typed "Pipa" is dropped and the stored noun stays.
  EXPECT_EQ(text::Clipped(MCTRL.KVL09002.View()), "Caja");
}

TEST_F(ParametersTest, AFailedWriteInTheMiddleChangesNothing) {
  StoreAllSettings();
  // The counter is kept outside the tables, where undoing their writes would not reach it, so it
  // gets its own value to check.
  ini::PutLong(AccountFile(), "CUENTAS", "CONSECUTIVO", 40);
  Open();
  KVL_OK(server->Type(kTitle, "MCTRL:KVL09002", "Pipa"));
  KVL_OK(server->PickTab(kTitle, "&2) Ventas"));
  KVL_OK(server->Type(kTitle, "CVTA:KVL02015", "900"));
  KVL_OK(server->PickTab(kTitle, "&3) Tráfico"));
  KVL_OK(server->Type(kTitle, "CTRA:KVL03003", "55"));
  KVL_OK(server->PickTab(kTitle, "&4) Cuentas por Cobrar"));
  KVL_OK(server->Type(kTitle, "CCAR:KVL01006", "120"));
  KVL_OK(server->Type(kTitle, "CONSECUTIVO", "41"));

  // Another user holds the traffic record: its write, the fourth, fails.
  KVL03000 other{};
  // This table object has a record buffer of its own, so taking the record does not disturb the
  // global CTRA. Set and next bring it to the first record, which hold then locks.
  storage::Table held(desc::KVL03000, &other);
  ASSERT_TRUE(held.open());
  ASSERT_TRUE(held.set());
  ASSERT_TRUE(held.next());
  ASSERT_TRUE(held.hold(0));

  // The number of boxes before the form's own is not fixed, so the loop answers up to three and
  // stops at the form's text. Where a box offers "No" that is the answer given, otherwise "OK".
  KVL_OK(server->Press(kTitle, "&Acepta"));
  // The file layer tells why; then the form says nothing was saved.
  for (int i = 0; i < 3 && server->PendingMessage() &&
                  server->PendingMessage()->text != "Parámetros del sistema no actualizados . . . ";
       ++i)
    KVL_OK(server->Answer(server->PendingMessage()->buttons & ui::button::No ? "No" : "OK"));
  ASSERT_TRUE(server->PendingMessage());
  EXPECT_EQ(server->PendingMessage()->caption, "A V I S O ");
  KVL_OK(server->Answer("OK"));
  EXPECT_TRUE(server->IsOpen(kTitle)) << "the window stays for another try";

  Read(*Access::KVL02000);
  // Five values in all must be the old ones, whether their table comes before or after the refused
  // one in the order of writing.
  EXPECT_EQ(CVTA.KVL02015, 500u);
  Read(*Access::KVL01000);
  EXPECT_EQ(CCAR.KVL01006, 90u);
  Read(*Access::KVL05000);
  EXPECT_EQ(text::Clipped(CALM.KVL05004.View()), "Por Almacén");
  Read(*Access::KVL09000);
  EXPECT_EQ(text::Clipped(MCTRL.KVL09002.View()), "Caja");
  // Still 40 and not the typed 41: the account file may change only once the tables are saved.
  EXPECT_EQ(ini::GetLong(AccountFile(), "CUENTAS", "CONSECUTIVO"), 40);
  // The nouns in GLO must not run ahead of the stored record either.
  EXPECT_EQ(text::Clipped(GLO.NOMBRES[2].View()), text::Clipped(savedGlobals.NOMBRES[2].View()));

  // Once the record is free, OK saves everything.
  held.release();
  // Nothing is typed again after this: the second OK saves what the open window still holds.
  held.close();
  KVL_OK(server->Press(kTitle, "&Acepta"));
  Closed();
  Read(*Access::KVL02000);
  EXPECT_EQ(CVTA.KVL02015, 900u);
  EXPECT_EQ(CVTA.KVL02017, 77u);
  Read(*Access::KVL01000);
  EXPECT_EQ(CCAR.KVL01006, 120u);
  EXPECT_EQ(CCAR.KVL01022, 79000) << "fields the form does not show keep their value";
  Read(*Access::KVL03000);
  EXPECT_EQ(CTRA.KVL03003, 55u);
  EXPECT_EQ(CTRA.KVL03002, 78000);
  Read(*Access::KVL05000);
  EXPECT_EQ(text::Clipped(CALM.KVL05004.View()), "Por Almacén") << "only a new record gets the catalogue kind";
  Read(*Access::KVL09000);
  EXPECT_EQ(text::Clipped(MCTRL.KVL09002.View()), "Pipa");
  EXPECT_EQ(ini::GetLong(AccountFile(), "CUENTAS", "CONSECUTIVO"), 41);
  EXPECT_EQ(text::Clipped(GLO.NOMBRES[2].View()), "Pipa");
}

// A control changed as a user would, and what another control shows then.
struct RuleCase {
  const char* tab;
  const char* control;
  // Type sends the value as text and Pick chooses it as a list entry; Check and Uncheck do not use
  // it, so those rows leave it empty.
  enum { Type, Check, Uncheck, Pick } how;
  const char* value;
  const char* watched;
  bool disabled;
  const char* shown;  // value shown (blanks around it ignored); nullptr: not looked at
  // Looked at only when the watched control is expected to be enabled.
  bool required;
};

TEST_F(ParametersTest, EnablingRulesFollowTheirControllingFields) {
  Open();
  // The rows run in order in one open window, and later ones build on earlier ones. CTRA:KVL03008
  // is unticked, which clears CTRA:KVL03009 to 0.00, and when ticked again CTRA:KVL03010 opens at
  // 0.00 and not at its first proposal. CCAR:KVL01017 must be ticked before CCAR:KVL01018 can be,
  // and NIVELES goes to 4 before it drops to 2. Moving a row can change what the following ones
  // see.
  const RuleCase cases[] = {
      {"&1) Parámetros Generales", "CPRO:KVL06001", RuleCase::Pick, "Alfanumérica", "CPRO:KVL06003", true, "0", false},
      {"&1) Parámetros Generales", "CPRO:KVL06001", RuleCase::Pick, "Alfanumérica", "CPRO:KVL06002", true, nullptr, false},
      {"&1) Parámetros Generales", "CTRA:KVL03006", RuleCase::Uncheck, "", "CTRA:KVL03015", true, nullptr, false},
      {"&1) Parámetros Generales", "CTRA:KVL03006", RuleCase::Uncheck, "", "CTRA:KVL03017", true, "0", false},
      {"&1) Parámetros Generales", "CTRA:KVL03014", RuleCase::Uncheck, "", "CTRA:KVL03016", true, "0", false},
      {"&1) Parámetros Generales", "CTRA:KVL03019", RuleCase::Type, "POL-1", "CTRA:KVL03020", false, nullptr, false},
      {"&1) Parámetros Generales", "CTRA:KVL03019", RuleCase::Type, "", "CTRA:KVL03022", true, nullptr, false},
      {"&2) Ventas", "CVTA:KVL02021", RuleCase::Type, "5", "CVTA:KVL02024", false, nullptr, true},
      {"&2) Ventas", "CVTA:KVL02013", RuleCase::Check, "", "?BuscaKVL02014", false, nullptr, false},
      {"&2) Ventas", "CCAR:KVL01002", RuleCase::Uncheck, "", "CCAR:KVL01003", true, "0", false},
      {"&2) Ventas", "CVTA:KVL02003A", RuleCase::Type, "", "CVTA:KVL02004", true, nullptr, false},
      {"&3) Tráfico", "CTRA:KVL03008", RuleCase::Uncheck, "", "CTRA:KVL03009", true, "0.00", false},
      {"&3) Tráfico", "CTRA:KVL03008", RuleCase::Check, "", "CTRA:KVL03010", false, "0.00", true},
      {"&3) Tráfico", "CTRA:KVL03031", RuleCase::Check, "", "CTRA:KVL03032", false, nullptr, false},
      {"&4) Cuentas por Cobrar", "CCAR:KVL01017", RuleCase::Check, "", "CCAR:KVL01018", false, nullptr, false},
      {"&4) Cuentas por Cobrar", "CCAR:KVL01018", RuleCase::Check, "", "CCAR:KVL01019", false, nullptr, true},
      {"&4) Cuentas por Cobrar", "CCAR:KVL01017", RuleCase::Uncheck, "", "CCAR:KVL01020", true, "0", false},
      {"&4) Cuentas por Cobrar", "NIVELES", RuleCase::Type, "4", "NIVEL4", false, "0", true},
      {"&4) Cuentas por Cobrar", "NIVELES", RuleCase::Type, "2", "NIVEL3", true, "0", false},
      {"&5) Mantenimiento", "CALM:KVL05002", RuleCase::Uncheck, "", "CALM:KVL05003", true, "0", false},
      {"&5) Mantenimiento", "CALM:KVL05001", RuleCase::Pick, "Alfanumérica", "CALM:KVL05002", true, nullptr, false},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(std::string(c.control) + " -> " + c.watched);
    // Controlling and watched fields may belong to different tables of the form, but the control
    // to be changed is on the tab named in the row.
    KVL_OK(server->PickTab(kTitle, c.tab));
    switch (c.how) {
      case RuleCase::Type: KVL_OK(server->Type(kTitle, c.control, c.value)); break;
      case RuleCase::Check: KVL_OK(server->SetCheck(kTitle, c.control, true)); break;
      case RuleCase::Uncheck: KVL_OK(server->SetCheck(kTitle, c.control, false)); break;
      case RuleCase::Pick: KVL_OK(server->PickEntry(kTitle, c.control, c.value)); break;
    }
    const ui::ControlState s = State(c.watched);
    EXPECT_EQ(s.disabled, c.disabled);
    // The comparison also proves that a field is cleared when it is disabled, as with "0" or
    // "0.00".
    if (c.shown) {
      EXPECT_EQ(Trim(s.value), c.shown);
    }
    if (!c.disabled) {
      EXPECT_EQ(s.required, c.required);
    }
  }
  KVL_OK(server->Press(kTitle, "&Cancela"));
  // Whether cancel asks depends on the sales record, so the answer is given only if there is a
  // question.
  if (server->PendingMessage()) KVL_OK(server->Answer("Yes"));
  Closed();
}

TEST_F(ParametersTest, OkStopsOnARequiredFieldAndOnTooManyDigits) {
  Open();
  // A factor without its concept.
  KVL_OK(server->PickTab(kTitle, "&2) Ventas"));
  // A factor other than 0 makes CVTA:KVL02024 required, so OK stops there and moves the focus to
  // it.
  KVL_OK(server->Type(kTitle, "CVTA:KVL02021", "5"));
  KVL_OK(server->Press(kTitle, "&Acepta"));
  EXPECT_TRUE(server->IsOpen(kTitle));
  EXPECT_TRUE(server->HasFocus(kTitle, "CVTA:KVL02024"));
  // A factor of 0 lifts the requirement; otherwise OK would keep stopping here and never reach the
  // widths.
  KVL_OK(server->Type(kTitle, "CVTA:KVL02021", "0"));

  KVL_OK(server->PickTab(kTitle, "&4) Cuentas por Cobrar"));
  // Five levels of 5, 5, 5, 5 and 1 digits: 21.
  KVL_OK(server->Type(kTitle, "NIVELES", "5"));
  // Four levels of 5 make 20, exactly the limit, and must raise no message; the single digit in
  // the fifth takes the sum to 21.
  for (const char* level : {"NIVEL1", "NIVEL2", "NIVEL3", "NIVEL4"}) KVL_OK(server->Type(kTitle, level, "5"));
  ASSERT_FALSE(server->PendingMessage()) << "20 digits are allowed";
  KVL_OK(server->Type(kTitle, "NIVEL5", "1"));
  ASSERT_TRUE(server->PendingMessage());
  EXPECT_EQ(server->PendingMessage()->text, "La Suma de Todos los Niveles no debe de exceder de 20");
  EXPECT_EQ(server->PendingMessage()->caption, "A V I S O");
  KVL_OK(server->Answer("OK"));
  EXPECT_TRUE(server->HasFocus(kTitle, "NIVEL5"));
  // OK checks the widths again.
  KVL_OK(server->Press(kTitle, "&Acepta"));
  // The first message does not undo the typed width, so the sum is still 21 when OK looks at it.
  ASSERT_TRUE(server->PendingMessage());
  KVL_OK(server->Answer("OK"));
  EXPECT_TRUE(server->IsOpen(kTitle));
  // The refused OK has written nothing: there is still no receivables record.
  EXPECT_EQ(Read(*Access::KVL01000), 0);
  KVL_OK(server->Press(kTitle, "&Cancela"));
  if (server->PendingMessage()) KVL_OK(server->Answer("Yes"));
  Closed();
}

TEST_F(ParametersTest, KeyKindsAndNounsInUseAreLockedAndBranchesAreListed) {
  Store(*Access::KVL05100, [] {
    // One article is enough to lock the kind of key articles use.
    ART.KVL05101 = 1;
    ART.KVL05103 = "Filtro";
  });
  Store(*Access::KVL09400, [] {
    PMTO.KVL09401 = 1;
    PMTO.KVL09402 = "Servicio A";
    // "Unidades" contains the proposed noun "Unidad", which is what makes that noun count as in
    // use.
    PMTO.KVL09403 = "Unidades";
  });
  // Stored with 2 before 1, so the order seen in the list below comes from the key and not from
  // the order of storing. The names are captured by initializers because they are structured
  // bindings, which not every compiler captures directly.
  for (auto [id, name] : {std::pair{2u, "Invalidez y Vida"}, {1u, "Enfermedades y Maternidad"}})
    Store(*Access::KVL07500, [id = id, name = name] {
      RIMS.KVL07501 = id;
      RIMS.KVL07502 = name;
      RIMS.KVL07505 = "Patrón";
    });
  Open();
  // "Unidad" occurs in a plan's equipment kind; the driver noun is always free.
  EXPECT_TRUE(State("MCTRL:KVL09001").disabled);
  EXPECT_FALSE(State("MCTRL:KVL09002").disabled);
  EXPECT_FALSE(State("MCTRL:KVL09003").disabled);
  EXPECT_FALSE(State("CPRO:KVL06001").disabled) << "no suppliers";
  KVL_OK(server->PickTab(kTitle, "&5) Mantenimiento"));
  EXPECT_TRUE(State("CALM:KVL05001").disabled) << "articles on file";
  // Waybill mode: receiving units is not edited here.
  EXPECT_TRUE(State("MCTRL:KVL09007").disabled);
  KVL_OK(server->PickTab(kTitle, "&3) Tráfico"));
  // A copy of the window as shown: its first control is the tab sheet, whose children are the
  // tabs. The chosen one is expected in weight 700 and the others in 400.
  const std::optional<ui::WindowModel> shown = server->Snapshot(kTitle);
  ASSERT_TRUE(shown);
  for (const ui::Control& tab : shown->controls.front().children)
    EXPECT_EQ(tab.fontWeight, tab.text == "&3) Tráfico" ? 700 : 400) << tab.text;
  // Rows and columns count from 1: row 1 is branch 1 and row 2 is branch 2.
  ASSERT_EQ(server->RowCount(kTitle, "?Ramos"), 2);
  EXPECT_EQ(Trim(server->Cell(kTitle, "?Ramos", 1, 2).text), "Enfermedades y Maternidad");
  EXPECT_EQ(Trim(server->Cell(kTitle, "?Ramos", 2, 1).text), "2");
  KVL_OK(server->Press(kTitle, "&Cancela"));
  if (server->PendingMessage()) KVL_OK(server->Answer("Yes"));
  Closed();
}

TEST_F(ParametersTest, MissingKeysFallBackAsACancelledPick) {
  // The lists leave without a choice, as a user closing them does.
  auto leave = [] { GLOBALRESPONSE = Response::Cancelled; };
  // Take the place of the four lists by name while this test runs. Without them a key not on file
  // would open the real list and wait for somebody to choose.
  test::ScopedProcedure vat("BrowseKVL00600", leave), concepts("BrowseKVL02200", leave),
      movements("BrowseKVL01700", leave), clients("BrowseKVL00100", leave);
  Store(*Access::KVL01700, [] {
    // Movement type 4 is a charge, the wrong kind for the automatic credit asked for further down.
    TMCAR.KVL01701 = 4;
    TMCAR.KVL01702 = "Abono";
    TMCAR.KVL01703 = "Cargo";
  });
  Store(*Access::KVL00100, [] {
    // The client has a letter key because, with no receivables record yet, the form shows the
    // alphanumeric entry.
    CTE.KVL00101A = "C1";
    CTE.KVL00102 = "Cliente Uno";
  });
  Open();
  // The description belongs to VAT type 1, which SetUp stores and the form proposes.
  EXPECT_EQ(Trim(server->Text(kTitle, "?DescKVL02018").text), "General");
  // A VAT type not on file: the picker is left, the key is 0, its description blank.
  KVL_OK(server->Type(kTitle, "CVTA:KVL02018", "9"));
  EXPECT_EQ(Trim(State("CVTA:KVL02018").value), "0");
  EXPECT_EQ(Trim(server->Text(kTitle, "?DescKVL02018").text), "");

  KVL_OK(server->PickTab(kTitle, "&2) Ventas"));
  // A CPAC concept not on file is refused and cleared.
  KVL_OK(server->Type(kTitle, "CTRA:KVL03030", "5"));
  // Unlike the VAT type, the concept is cleared and the focus stays on it.
  EXPECT_EQ(Trim(State("CTRA:KVL03030").value), "0");
  EXPECT_TRUE(server->HasFocus(kTitle, "CTRA:KVL03030"));
  // A charge type as automatic-credit type: the user is told, and 0 stays.
  KVL_OK(server->Type(kTitle, "CVTA:KVL02003A", "C1"));
  EXPECT_EQ(Trim(server->Text(kTitle, "?DescKVL02003").text), "Cliente Uno");
  // The box can be ticked only with a client entered, and ticking it opens the movement type next
  // to it.
  KVL_OK(server->SetCheck(kTitle, "CVTA:KVL02004", true));
  EXPECT_FALSE(State("CVTA:KVL02005").disabled);
  KVL_OK(server->Type(kTitle, "CVTA:KVL02005", "4"));
  ASSERT_TRUE(server->PendingMessage());
  EXPECT_EQ(server->PendingMessage()->text, "Seleccione un tipo de movimiento Crédito Hijo");
  KVL_OK(server->Answer("OK"));
  // Type 4 is on file, so it is refused for its kind and not for being unknown.
  EXPECT_EQ(Trim(State("CVTA:KVL02005").value), "0");
  KVL_OK(server->Press(kTitle, "&Cancela"));
  if (server->PendingMessage()) KVL_OK(server->Answer("Yes"));
  Closed();
}

TEST_F(ParametersTest, ThePanelProposesMissingWidthsAndClearsLevelsGivenUp) {
  // In both cases two levels are in use at the end. Left alone, the proposed 4 for level three is
  // saved though the level is unused; raised to 3 and lowered again, the level is cleared and 0 is
  // saved.
  const struct {
    bool roundTrip;  // levels raised to 3 and back to 2 before OK
    std::int64_t level3;
  } cases[] = {{false, 4}, {true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.roundTrip ? "levels changed" : "unchanged");
    // The first round saves its own widths, so the file is removed and written anew for the
    // second.
    fs::remove(AccountFile());
    // Level three is left out of the file on purpose: its width is what the form has to propose.
    ini::PutLong(AccountFile(), "CUENTAS", "NIVELES", 2);
    ini::PutLong(AccountFile(), "CUENTAS", "NIVEL1", 3);
    ini::PutLong(AccountFile(), "CUENTAS", "NIVEL2", 5);
    Open();
    KVL_OK(server->PickTab(kTitle, "&4) Cuentas por Cobrar"));
    EXPECT_EQ(Trim(State("NIVEL3").value), "4");
    EXPECT_TRUE(State("NIVEL3").disabled);
    EXPECT_TRUE(State("NIVEL2").required);
    // A proposed width on a level beyond the count is shown but not required.
    EXPECT_FALSE(State("NIVEL3").required);
    if (c.roundTrip) {
      KVL_OK(server->Type(kTitle, "NIVELES", "3"));
      EXPECT_FALSE(State("NIVEL3").disabled);
      KVL_OK(server->Type(kTitle, "NIVELES", "2"));
      EXPECT_EQ(Trim(State("NIVEL3").value), "0");
    }
    KVL_OK(server->Press(kTitle, "&Acepta"));
    Closed();
    EXPECT_EQ(ini::GetLong(AccountFile(), "CUENTAS", "NIVELES"), 2);
    EXPECT_EQ(ini::GetLong(AccountFile(), "CUENTAS", "NIVEL2"), 5);
    EXPECT_EQ(ini::GetLong(AccountFile(), "CUENTAS", "NIVEL3"), c.level3);
    // With -1 as the fallback, a 0 proves that the key was written.
    EXPECT_EQ(ini::GetLong(AccountFile(), "CUENTAS", "NIVEL4", -1), 0);
    EXPECT_EQ(ini::GetLong(AccountFile(), "CUENTAS", "CONSECUTIVO", -1), 0);
  }
}

// Another station changes the first record of a settings table.
template <class R, class Change>
void ChangeStored(const storage::TableDesc& table, Change change) {
  // The record and the table object are local, so neither the global buffers nor what the open
  // form has read is touched, just as with a change from another machine.
  R rec{};
  storage::Table t(table, &rec);
  ASSERT_TRUE(t.open());
  ASSERT_TRUE(t.set());
  ASSERT_TRUE(t.next());
  change(rec);
  ASSERT_TRUE(t.put());
}

// The same company and window title as the full form; what differs is the procedure started, so
// Open and OpenReduced must not be mixed up.
class ReducedParametersTest : public ParametersTest {
 protected:
  void OpenReduced() {
    ui::START(UpdateKVL12000);
    ASSERT_TRUE(server->WaitWindow(kTitle));
  }
};

TEST_F(ReducedParametersTest, TheOlderEditionShowsTwoTabsAndWritesFewerFields) {
  StoreAllSettings();
  // A known start for the counter, which is raised to 41 while the form is open.
  ini::PutLong(AccountFile(), "CUENTAS", "CONSECUTIVO", 40);
  ASSERT_TRUE(ui::FindProcedure("UpdateKVL12000")) << "started by its exported name";
  OpenReduced();
  const std::optional<ui::WindowModel> shown = server->Snapshot(kTitle);
  ASSERT_TRUE(shown);
  std::vector<std::string> tabs;
  // The whole list is compared, so a further tab or another order fails as well.
  for (const ui::Control& tab : shown->controls.front().children) tabs.push_back(tab.text);
  EXPECT_EQ(tabs, (std::vector<std::string>{"&1) Datos Generales", "&2) Taxis"}));
  EXPECT_TRUE(State("CVTA:KVL02001").readOnly);
  EXPECT_FALSE(server->State(kTitle, "?Ramos").has_value()) << "no branch list";

  KVL_OK(server->Type(kTitle, "MCTRL:KVL09002", "Pipa"));
  // Ticked on purpose: the box can be changed on screen, but the stored value must still be 0
  // after OK.
  KVL_OK(server->SetCheck(kTitle, "CALM:KVL05013", true));
  KVL_OK(server->Type(kTitle, "CTRA:KVL03026", "77"));
  KVL_OK(server->PickTab(kTitle, "&2) Taxis"));
  KVL_OK(server->Type(kTitle, "TCTRL:KVL20008", "80.25"));

  // Meanwhile other stations change what this edition does not show, and
  // raise the journal counter.
  ChangeStored<KVL03000>(desc::KVL03000, [](KVL03000& r) {
    // Changed after the form has read the record and before it saves. If OK wrote back the whole
    // record as first read, these two values would be lost.
    r.KVL03031 = 1;
    r.KVL03033 = "Otra";
  });
  ChangeStored<KVL09000>(desc::KVL09000, [](KVL09000& r) { r.KVL09008 = 12; });
  std::int64_t journal = 0;
  // Reads 40, stores 41 and hands the new number back in journal.
  ASSERT_TRUE(ini::Raise(AccountFile(), "CUENTAS", "CONSECUTIVO", journal));
  ASSERT_EQ(journal, 41);

  KVL_OK(server->Press(kTitle, "&Acepta"));
  Closed();
  Read(*Access::KVL03000);
  EXPECT_EQ(CTRA.KVL03026, 77u);
  EXPECT_EQ(CTRA.KVL03001, 80000) << "traffic capture date follows sales";
  // Not typed and not changed by others: it keeps the value from StoreAllSettings.
  EXPECT_EQ(CTRA.KVL03003, 10u);
  EXPECT_EQ(CTRA.KVL03031, 1) << "fields past the fuel-note folio are not written";
  EXPECT_EQ(text::Clipped(CTRA.KVL03033.View()), "Otra");
  Read(*Access::KVL05000);
  EXPECT_EQ(CALM.KVL05013, 0) << "the stock notice is shown, not written";
  Read(*Access::KVL09000);
  EXPECT_EQ(text::Clipped(MCTRL.KVL09002.View()), "Pipa");
  EXPECT_EQ(MCTRL.KVL09008, 12u) << "the unit reception is not written";
  Read(*Access::KVL20000);
  EXPECT_EQ(TCTRL.KVL20008.ToString(), "80.25");
  EXPECT_EQ(ini::GetLong(AccountFile(), "CUENTAS", "CONSECUTIVO"), 41) << "the counter is not taken back";
  // The key was never in the file, and the fallback of -1 shows that this edition does not add it.
  EXPECT_EQ(ini::GetLong(AccountFile(), "CUENTAS", "NIVELES", -1), -1);
  EXPECT_EQ(text::Clipped(GLO.NOMBRES[2].View()), "Pipa");
  EXPECT_EQ(GLO.VENFECHA, 80000);
}

TEST_F(ReducedParametersTest, AnEmptyCompanyGetsEveryRecordWithTheTypedNouns) {
  OpenReduced();
  // As with the full form, opening alone creates the sales record with its proposals.
  ASSERT_EQ(Read(*Access::KVL02000), 1);
  EXPECT_EQ(CVTA.KVL02019, 1);
  EXPECT_EQ(CVTA.KVL02020.ToString(), "4.00");
  EXPECT_EQ(Trim(State("MCTRL:KVL09001").value), "Unidad");
  KVL_OK(server->Type(kTitle, "MCTRL:KVL09001", "Tractor"));
  // A noun other than the proposed one, to show that a new record takes what was typed.
  KVL_OK(server->Type(kTitle, "MCTRL:KVL09005", "Permisionario"));
  KVL_OK(server->Press(kTitle, "&Acepta"));
  Closed();
  ASSERT_EQ(Read(*Access::KVL09000), 1);
  EXPECT_EQ(text::Clipped(MCTRL.KVL09001.View()), "Tractor");
  EXPECT_EQ(text::Clipped(MCTRL.KVL09005.View()), "Permisionario");
  EXPECT_EQ(text::Clipped(GLO.NOMBRES[1].View()), "Tractor");
  ASSERT_EQ(Read(*Access::KVL05000), 1);
  EXPECT_EQ(text::Clipped(CALM.KVL05004.View()), "General");
  ASSERT_EQ(Read(*Access::KVL06000), 1);
  EXPECT_EQ(text::Clipped(CPRO.KVL06021.View()), "Proveedores");
  ASSERT_EQ(Read(*Access::KVL03000), 1);
  EXPECT_EQ(CTRA.KVL03017, 60);
  // Receivables and taxis get their records too, although nothing was typed for them.
  EXPECT_EQ(Read(*Access::KVL01000), 1);
  EXPECT_EQ(Read(*Access::KVL20000), 1);
  // The full form writes the account file on OK; this one leaves it uncreated.
  EXPECT_FALSE(fs::exists(AccountFile()));
}

TEST(AccountStructureFile, MissingKeysReadAsZeroAndDefaultsFillTheFirstLevels) {
  // A random number in the name keeps test runs at the same time from sharing the file.
  const fs::path file = fs::temp_directory_path() / ("kva" + std::to_string(std::random_device{}() % 1000000) + ".Kdt");
  {
    // The stream lives in its own block, so it is closed and its text written out before the file
    // is read.
    std::ofstream out(file);
    // Holds a foreign section, two levels of five and a counter that is not a number, so one read
    // covers missing keys and unreadable ones.
    out << "[Otra]\nX=1\n[CUENTAS]\nNIVELES=2\nNIVEL1=3\nNIVEL2=5\nCONSECUTIVO=abc\n";
  }
  const AccountStructure read = ReadAccountStructure(file.string());
  EXPECT_EQ(read.levels, 2);
  EXPECT_EQ(read.widths, (std::array<LONG, 5>{3, 5, 0, 0, 0}));
  EXPECT_EQ(read.consecutive, 0);
  const AccountStructure shown = WithAccountDefaults(read);
  // Only a width of 0 within the first three levels is filled, with 4. The stored 3 and 5 stay,
  // and levels four and five stay 0 even though the count is 2.
  EXPECT_EQ(shown.widths, (std::array<LONG, 5>{3, 5, 4, 0, 0}));
  // An empty structure has a level count of 0, which becomes three levels of 4.
  EXPECT_EQ(WithAccountDefaults({}).levels, 3);
  EXPECT_EQ(WithAccountDefaults({}).widths, (std::array<LONG, 5>{4, 4, 4, 0, 0}));

  AccountStructure s = shown;
  s.consecutive = 12;
  // Writes the structure with its defaults filled in, so the third width, absent from the file
  // before, is read back as 4.
  ASSERT_TRUE(WriteAccountStructure(file.string(), s));
  EXPECT_EQ(ini::GetLong(file.string(), "Otra", "X"), 1) << "other content stays";
  EXPECT_EQ(ini::GetLong(file.string(), "CUENTAS", "NIVEL3"), 4);
  EXPECT_EQ(ini::GetLong(file.string(), "CUENTAS", "CONSECUTIVO"), 12);
  fs::remove(file);
}

}  // namespace
}  // namespace kvl
