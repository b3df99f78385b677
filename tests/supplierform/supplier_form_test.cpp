// The supplier form driven headless as the supplier list opens it: key kind
// and number proposal, person type, the supplier-address look-ups, contact
// links, purchase terms, and the one transaction of a save.
#include "common/parties/supplier_form.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "../parties/parties_fixture.cpp"
#include "common/parties/party_forms.h"
#include "runtime/abc/files/dictionary.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"
#include "runtime/ui/thread.h"
#include "tables/catalogs.h"
#include "tables/supplier_settings.h"
#include "tables/suppliers.h"
#include "tables/warehouse_movements.h"

namespace kvl::test::supplier_form_test {
namespace {

// Writes to the purchase terms or the supplier settings can be made to fail,
// as a full disk or a lost connection would, to see that a save is all or
// nothing. The managers are the tables' own for every thread built after this.
enum class Failing { None, Terms, Settings };
std::atomic<Failing> failing{Failing::None};

class FailingWrites : public FileManager {
 public:
  FailingWrites(const storage::TableDesc& desc, Failing which) : FileManager(desc), which_(which) {}
  int PreInsert() override { return failing == which_ ? Level::Notify : Level::Benign; }
  int PreUpdate() override { return failing == which_ ? Level::Notify : Level::Benign; }

 private:
  Failing which_;
};

const bool kFailingRegistered = [] {
  RegisterManagers(desc::KVL00420,
                   [](const storage::TableDesc& t) { return std::make_unique<FailingWrites>(t, Failing::Terms); }, {});
  RegisterManagers(desc::KVL06000,
                   [](const storage::TableDesc& t) { return std::make_unique<FailingWrites>(t, Failing::Settings); },
                   {});
  return true;
}();

struct Stored {
  ULONG number = 0;
  std::string key, name, personType, curp;
  ULONG city = 0, state = 0, reason = 0;
  LONG registered = 0, left = 0;
  bool operator==(const Stored&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Stored& s) {
  return os << s.number << "/" << s.key << " '" << s.name << "' " << s.personType << " curp '" << s.curp << "' city "
            << s.city << " state " << s.state << " reason " << s.reason << " dates " << s.registered << " " << s.left;
}

struct TermsRow {
  ULONG number = 0;
  std::string key;
  LONG days = 0;
  std::int64_t amount1 = 0, amount2 = 0;  // hundredths
  ULONG discount = 0;
  std::int64_t percentage = 0;  // hundredths
  bool operator==(const TermsRow&) const = default;
};
std::ostream& operator<<(std::ostream& os, const TermsRow& t) {
  return os << t.number << "/" << t.key << " days " << t.days << " " << t.amount1 << " " << t.amount2 << " discount "
            << t.discount << " " << t.percentage;
}

const std::string kAdd = "Agrega Proveedor";
const std::string kChange = "Modifica Proveedor";
const std::string kView = "View Record";

class SupplierFormTest : public PartiesFormTest {
 protected:
  void SetUp() override {
    failing = Failing::None;
    PartiesFormTest::SetUp();
  }
  void TearDown() override {
    failing = Failing::None;
    PartiesFormTest::TearDown();
  }

  void Settings(const std::string& kind, BYTE propose, ULONG last) {
    Add(Access::KVL06000, [&] {
      CPRO.KVL06001 = kind;
      CPRO.KVL06002 = propose;
      CPRO.KVL06003 = last;
    });
  }
  ULONG Counter() {
    FileManager& s = *Access::KVL06000;
    s.Open();
    s.Set();
    const ULONG last = s.TryNext() == Level::Benign ? CPRO.KVL06003 : 0;
    s.Close();
    return last;
  }
  void AddGeography(const AccessRef& table, ULONG& id, Str<30>* name30, Str<120>* name120, ULONG value,
                    const std::string& name) {
    Add(table, [&] {
      id = value;
      if (name30) *name30 = name;
      if (name120) *name120 = name;
    });
  }
  void AddCityRow(ULONG id, const std::string& name) {
    AddGeography(Access::KVL06200, PCIU.KVL06201, &PCIU.KVL06202, nullptr, id, name);
  }
  void AddStateRow(ULONG id, const std::string& name) {
    AddGeography(Access::KVL06300, PEST.KVL06301, &PEST.KVL06302, nullptr, id, name);
  }
  void AddCountryRow(ULONG id, const std::string& name) {
    AddGeography(Access::KVL06400, PPAIS.KVL06401, nullptr, &PPAIS.KVL06402, id, name);
  }
  void AddTerms(const TermsRow& t) {
    Add(Access::KVL00420, [&] {
      VPRO.KVL00421 = t.number;
      VPRO.KVL00421A = t.key;
      VPRO.KVL00422 = t.days;
      VPRO.KVL00423 = Decimal<11, 2>::FromScaled(t.amount1);
      VPRO.KVL00424 = Decimal<11, 2>::FromScaled(t.amount2);
      VPRO.KVL00425 = t.discount;
      VPRO.KVL00426 = Decimal<5, 2>::FromScaled(t.percentage);
    });
  }
  // The stored position of a supplier.
  std::int64_t PositionOf(ULONG number, const std::string& key) {
    FileManager& f = *Access::KVL00400;
    f.Open();
    f.ClearBuffer();
    PRO.KVL00401 = number;
    PRO.KVL00401A = key;
    const std::int64_t at = f.TryFetch(KVL00400::PKID_PROVEEDOR) == Level::Benign ? f.Position() : 0;
    f.Close();
    return at;
  }

  // Opens the form on a procedure thread, as the list does: the buffer primed
  // (insert) or read by position.
  void Open(BYTE request, std::int64_t position = 0) {
    response = -1;
    ui::START([this, request, position] {
      FileManager& file = *Access::KVL00400;
      file.Open();
      if (request == Request::Insert)
        file.PrimeRecord();
      else
        file.TryReget(position);
      response = CallWithRequest(request, UpdateKVL00400);
      file.Close();
    });
  }
  bool Finished() {
    for (int i = 0; i < 500 && response < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return response >= 0;
  }

  std::vector<Stored> Suppliers() {
    std::vector<Stored> all;
    FileManager& f = *Access::KVL00400;
    f.Open();
    f.Set(&KVL00400::PKID_PROVEEDOR);
    while (f.TryNext() == Level::Benign)
      all.push_back({PRO.KVL00401, std::string(PRO.KVL00401A.Clip()), std::string(PRO.KVL00402.Clip()),
                     std::string(PRO.KVL00403.Clip()), std::string(PRO.KVL00422.Clip()), PRO.KVL00409, PRO.KVL00410,
                     PRO.KVL00421, PRO.KVL00416, PRO.KVL00420});
    f.Close();
    return all;
  }
  std::vector<TermsRow> Terms() {
    std::vector<TermsRow> all;
    FileManager& f = *Access::KVL00420;
    f.Open();
    f.Set(&KVL00420::PKID_PROVEEDOR);
    while (f.TryNext() == Level::Benign)
      all.push_back({VPRO.KVL00421, std::string(VPRO.KVL00421A.Clip()), VPRO.KVL00422,
                     static_cast<std::int64_t>(VPRO.KVL00423.Scaled()),
                     static_cast<std::int64_t>(VPRO.KVL00424.Scaled()), VPRO.KVL00425,
                     static_cast<std::int64_t>(VPRO.KVL00426.Scaled())});
    f.Close();
    return all;
  }

  ui::ControlState State(const std::string& title, const std::string& control) {
    auto s = server->State(title, control);
    EXPECT_TRUE(s.has_value()) << control;
    return s.value_or(ui::ControlState{});
  }
  std::string Shown(const std::string& title, const std::string& control) {
    return text::Trimmed(server->Text(title, control).text);
  }
  // Types the key and the name on the first tab and comes back to the links.
  void KeyAndName(const std::string& number, const std::string& name) {
    KVL_OK(server->PickTab(kAdd, "&1) Datos Generales"));
    KVL_OK(server->Type(kAdd, "Proveedor:", number));
    KVL_OK(server->Type(kAdd, "Nombre del Proveedor:", name));
    KVL_OK(server->PickTab(kAdd, "&2) Enlaces y Compras"));
    ASSERT_TRUE(server->Settle());
  }
  // Types on the second tab and comes back to the first.
  void CreditDays(const std::string& title, const std::string& days) {
    KVL_OK(server->PickTab(title, "&2) Enlaces y Compras"));
    KVL_OK(server->Type(title, "Días de Crédito:", days));
    KVL_OK(server->PickTab(title, "&1) Datos Generales"));
  }
  // Presses "&Acepta" and waits for the form to complete.
  void Accept(const std::string& title) {
    KVL_OK(server->Press(title, "&Acepta"));
    ASSERT_TRUE(Finished()) << "the form stayed open: " << LastTitle() << " " << LastText();
    EXPECT_EQ(response, Response::Completed);
  }

  std::atomic<int> response{-1};
};

// The key kind of the settings chooses the key part shown and taken; a
// numbered installation with the switch set is proposed the next number and
// the counter follows a higher saved number, never a lower one.
TEST_F(SupplierFormTest, KeyKindProposalAndCounter) {
  struct Case {
    const char* kind;
    BYTE propose;
    std::vector<std::pair<std::string, std::string>> saves;  // typed key (blank: as proposed), expected proposal
    ULONG counter;                                           // after the saves
  };
  const Case cases[] = {
      {"Numérica", 1, {{"", "58"}, {"90", "59"}, {"40", "91"}}, 90},
      {"Numérica", 0, {{"95", "0"}}, 57},
      {"Alfanumérica", 1, {{"ABC", ""}}, 57},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " propose " + std::to_string(c.propose));
    Access::KVL06000->Open();
    while (Access::KVL06000->Set(), Access::KVL06000->TryNext() == Level::Benign) Access::KVL06000->TryDelete();
    Access::KVL06000->Close();
    Settings(c.kind, c.propose, 57);
    const bool numeric = std::string(c.kind) == "Numérica";
    for (const auto& [typed, proposal] : c.saves) {
      Open(Request::Insert);
      ASSERT_TRUE(server->WaitWindow(kAdd));
      EXPECT_EQ(State(kAdd, "PRO:KVL00401").hidden, !numeric);
      EXPECT_EQ(State(kAdd, "PRO:KVL00401A").hidden, numeric);
      EXPECT_EQ(State(kAdd, "PRO:KVL00401").required, numeric);
      EXPECT_EQ(State(kAdd, "PRO:KVL00401A").required, !numeric);
      EXPECT_TRUE(server->HasFocus(kAdd, numeric ? "PRO:KVL00401" : "PRO:KVL00401A"));
      if (numeric) {
        EXPECT_EQ(Shown(kAdd, "PRO:KVL00401"), proposal);
      }
      if (!typed.empty()) KVL_OK(server->Type(kAdd, numeric ? "PRO:KVL00401" : "PRO:KVL00401A", typed));
      KVL_OK(server->Type(kAdd, "Nombre del Proveedor:", "Proveedor " + std::to_string(++run)));
      Accept(kAdd);
    }
    EXPECT_EQ(Counter(), c.counter);
  }
  std::vector<std::string> keys;
  for (const Stored& s : Suppliers()) keys.push_back(std::to_string(s.number) + s.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"0ABC", "40", "58", "90", "95"}));
}

// A new supplier is a "Persona Moral" with no CURP, registered today.
TEST_F(SupplierFormTest, PersonTypeGovernsTheCurp) {
  Settings("Numérica", 1, 0);
  Open(Request::Insert);
  ASSERT_TRUE(server->WaitWindow(kAdd));
  EXPECT_EQ(State(kAdd, "Tipo de Proveedor:").selected, 2);
  EXPECT_TRUE(State(kAdd, "C.U.R.P.:").disabled);

  KVL_OK(server->PickEntry(kAdd, "Tipo de Proveedor:", "Persona Física"));
  EXPECT_FALSE(State(kAdd, "C.U.R.P.:").disabled);
  KVL_OK(server->Type(kAdd, "C.U.R.P.:", "PEGJ800101HDFRRN09"));
  KVL_OK(server->PickEntry(kAdd, "Tipo de Proveedor:", "Persona Moral"));
  EXPECT_TRUE(State(kAdd, "C.U.R.P.:").disabled);
  EXPECT_EQ(Shown(kAdd, "C.U.R.P.:"), "");
  KVL_OK(server->PickEntry(kAdd, "Tipo de Proveedor:", "Persona Física"));
  KVL_OK(server->Type(kAdd, "C.U.R.P.:", "PEGJ800101HDFRRN09"));
  KVL_OK(server->Type(kAdd, "Nombre del Proveedor:", "Fletes Pérez"));
  Accept(kAdd);
  const std::vector<Stored> stored = Suppliers();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0], (Stored{1, "", "Fletes Pérez", "Persona Física", "PEGJ800101HDFRRN09", 0, 0, 0, Today()}));
}

// City, state and country name rows of the supplier geography; a missing one
// opens its list as a picker, a cancelled pick keeps the typed value with the
// focus, and city and state above 999 are refused by the table's check.
TEST_F(SupplierFormTest, SupplierAddressLookups) {
  Settings("Numérica", 0, 0);
  AddCityRow(5, "Apodaca");
  AddCityRow(999, "Ultima");
  AddCityRow(1000, "Fuera de rango");
  AddStateRow(19, "Nuevo León");
  AddCountryRow(1, "México");
  PickerDouble cities("BrowseKVL06200", Access::KVL06200, KVL06200::PKID_CIUDAD);
  PickerDouble states("BrowseKVL06300", Access::KVL06300, KVL06300::PKID_ESTADO);

  Open(Request::Insert);
  ASSERT_TRUE(server->WaitWindow(kAdd));
  KVL_OK(server->Type(kAdd, "Proveedor:", "7"));
  KVL_OK(server->Type(kAdd, "Nombre del Proveedor:", "Aceros del Norte"));

  // Typed rows that exist show their names; 999 is the highest city taken.
  KVL_OK(server->Type(kAdd, "Ciudad:", "999"));
  EXPECT_EQ(Shown(kAdd, "PCIU:KVL06202"), "Ultima");
  KVL_OK(server->Type(kAdd, "País:", "1"));
  EXPECT_EQ(Shown(kAdd, "PPAIS:KVL06402"), "México");
  EXPECT_EQ(cities.Calls(), 0);
  EXPECT_EQ(sink.Count(), 0u) << LastText();

  // 1000 exists in the city table but is out of the supplier's range: the
  // picker may choose it, the table's check refuses it.
  cities.Choose([] { PCIU.KVL06201 = 1000; });
  KVL_OK(server->Type(kAdd, "Ciudad:", "44"));
  EXPECT_EQ(LastTitle(), "Error de rangos");
  EXPECT_EQ(LastText(), "el valor de Ciudad debe ser menor que 999.");
  EXPECT_TRUE(server->HasFocus(kAdd, "Ciudad:"));

  // A missing city: the picker; cancelled keeps the typed value and the focus.
  cities.Close();
  KVL_OK(server->Type(kAdd, "Ciudad:", "44"));
  EXPECT_EQ(cities.Calls(), 2);
  EXPECT_EQ(Shown(kAdd, "Ciudad:"), "44");
  EXPECT_EQ(Shown(kAdd, "PCIU:KVL06202"), "");
  EXPECT_TRUE(server->HasFocus(kAdd, "Ciudad:"));
  cities.Choose([] { PCIU.KVL06201 = 5; });
  KVL_OK(server->Type(kAdd, "Ciudad:", "44"));
  EXPECT_EQ(Shown(kAdd, "Ciudad:"), "5");
  EXPECT_EQ(Shown(kAdd, "PCIU:KVL06202"), "Apodaca");
  EXPECT_EQ(Shown(kAdd, "Estado:"), "0") << "a city does not fill the state";

  // The state's button opens its list positioned on the current value.
  KVL_OK(server->Type(kAdd, "Estado:", "19"));
  states.Choose([] { PEST.KVL06301 = 19; });
  KVL_OK(server->Press(kAdd, "?BuscaEstado"));
  EXPECT_EQ(states.Calls(), 1);
  EXPECT_EQ(Shown(kAdd, "PEST:KVL06302"), "Nuevo León");
  for (BYTE r : cities.Requests()) EXPECT_EQ(r, Request::Select);

  // The country list is not in the program: a missing country counts as a
  // cancelled pick, and a supplier naming no row is not saved.
  const ui::Procedure countries = ui::FindProcedure("BrowseKVL06400");
  ui::RegisterProcedure("BrowseKVL06400", {});
  KVL_OK(server->Type(kAdd, "País:", "3"));
  EXPECT_TRUE(server->HasFocus(kAdd, "País:"));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kAdd));
  EXPECT_TRUE(server->HasFocus(kAdd, "País:"));
  KVL_OK(server->Type(kAdd, "País:", "0"));
  Accept(kAdd);
  ui::RegisterProcedure("BrowseKVL06400", countries);
  const std::vector<Stored> stored = Suppliers();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].city, 5u);
  EXPECT_EQ(stored[0].state, 19u);
}

// The link list opens the link form only for a supplier with a key and a
// name; a link accepted there stays saved even when the supplier is not.
TEST_F(SupplierFormTest, ContactLinks) {
  Settings("Numérica", 0, 0);
  AddLinkType(2, "Correo", "E-mail");
  Open(Request::Insert);
  ASSERT_TRUE(server->WaitWindow(kAdd));

  struct Case {
    const char* number;
    const char* name;
  };
  for (const Case& c : {Case{"0", "Llantas Sur"}, Case{"12", ""}}) {
    SCOPED_TRACE(std::string(c.number) + " '" + c.name + "'");
    KeyAndName(c.number, c.name);
    KVL_OK(server->Press(kAdd, "&Agrega"));
    ASSERT_TRUE(server->WaitDialog());
    EXPECT_EQ(server->PendingMessage()->text, "Teclee identificador y nombre del Proveedor . . . ");
    EXPECT_EQ(server->PendingMessage()->caption, "A V I S O");
    KVL_OK(server->Answer(ui::button::Ok));
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(server->IsOpen("Agrega Enlace"));
  }

  KeyAndName("12", "Llantas Sur");
  // The tab showing is drawn in bold blue, the others plain.
  if (std::optional<ui::WindowModel> m = server->Snapshot(kAdd)) {
    std::vector<std::pair<std::string, int>> tabs;
    ui::ForEachControl(*m, [&](const ui::Control& c) {
      if (c.kind == ui::ControlKind::Tab) tabs.emplace_back(c.text, c.fontWeight);
      return true;
    });
    EXPECT_EQ(tabs, (std::vector<std::pair<std::string, int>>{{"&1) Datos Generales", 400},
                                                              {"&2) Enlaces y Compras", 700},
                                                              {"&3) Observaciones y Logotipo", 400}}));
  }
  KVL_OK(server->Press(kAdd, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow("Agrega Enlace"));
  EXPECT_EQ(text::Trimmed(server->Text("Agrega Enlace", "?Nombre").text), "Llantas Sur");
  KVL_OK(server->Type("Agrega Enlace", "Tipo de Enlace:", "2"));
  KVL_OK(server->Type("Agrega Enlace", "e-mail:", "ventas@llantassur.mx"));
  KVL_OK(server->Press("Agrega Enlace", "&Acepta"));
  ASSERT_TRUE(server->Settle());
  ASSERT_FALSE(server->IsOpen("Agrega Enlace"));
  ASSERT_EQ(server->RowCount(kAdd, "?Enlaces"), 1);
  EXPECT_EQ(text::Trimmed(server->Cell(kAdd, "?Enlaces", 1, 1).text), "Correo");
  EXPECT_EQ(text::Trimmed(server->Cell(kAdd, "?Enlaces", 1, 3).text), "ventas@llantassur.mx");

  // Another supplier's links are not in the list.
  KeyAndName("13", "Llantas Sur");
  EXPECT_EQ(server->RowCount(kAdd, "?Enlaces"), 0);
  KeyAndName("12", "Llantas Sur");
  EXPECT_EQ(server->RowCount(kAdd, "?Enlaces"), 1);

  sink.Answer({ui::button::Yes});
  KVL_OK(server->Press(kAdd, "&Cancela"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_TRUE(Suppliers().empty());
  EXPECT_EQ(Count(Access::KVL00410), 1);
}

// Only the credit days of an existing terms row change; a supplier without
// one gets a row with the typed days.
TEST_F(SupplierFormTest, PurchaseTermsKeepWhatTheFormDoesNotEdit) {
  Settings("Numérica", 0, 0);
  AddSupplier(3, "", "Diesel Tres");
  AddSupplier(4, "", "Diesel Cuatro");
  AddTerms({3, "", 15, 150000, 2550, 7, 1250});

  struct Case {
    ULONG number;
    const char* shown;  // credit days on opening
    TermsRow expected;
  };
  const Case cases[] = {{3, "15", {3, "", 45, 150000, 2550, 7, 1250}}, {4, "0", {4, "", 45, 0, 0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    Open(Request::Change, PositionOf(c.number, ""));
    ASSERT_TRUE(server->WaitWindow(kChange));
    EXPECT_EQ(Shown(kChange, "Días de Crédito:"), c.shown);
    CreditDays(kChange, "45");
    Accept(kChange);
  }
  EXPECT_EQ(Terms(), (std::vector<TermsRow>{cases[0].expected, cases[1].expected}));

  // The credit days alone are no change of the supplier: closing asks nothing.
  Open(Request::Change, PositionOf(4, ""));
  ASSERT_TRUE(server->WaitWindow(kChange));
  CreditDays(kChange, "60");
  const std::size_t before = sink.Count();
  KVL_OK(server->Press(kChange, "&Cancela"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_EQ(sink.Count(), before);
  EXPECT_EQ(Terms().back().days, 45);
}

// A save whose terms or counter cannot be written stores nothing: not the
// supplier, not its terms, not the counter; corrected, the same form saves.
TEST_F(SupplierFormTest, AFailedSaveStoresNothing) {
  for (Failing which : {Failing::Terms, Failing::Settings}) {
    SCOPED_TRACE(which == Failing::Terms ? "terms" : "settings");
    Access::KVL06000->Open();
    while (Access::KVL06000->Set(), Access::KVL06000->TryNext() == Level::Benign) Access::KVL06000->TryDelete();
    Access::KVL06000->Close();
    Settings("Numérica", 1, 57);
    const ULONG number = which == Failing::Terms ? 58 : 59;
    Open(Request::Insert);
    ASSERT_TRUE(server->WaitWindow(kAdd));
    KVL_OK(server->Type(kAdd, "Proveedor:", std::to_string(number)));
    KVL_OK(server->Type(kAdd, "Nombre del Proveedor:", "Grúas " + std::to_string(number)));
    CreditDays(kAdd, "30");
    failing = which;
    KVL_OK(server->Press(kAdd, "&Acepta"));
    ASSERT_TRUE(server->Settle());
    EXPECT_TRUE(server->IsOpen(kAdd));
    const std::string name = "Grúas " + std::to_string(number);
    for (const Stored& s : Suppliers()) EXPECT_NE(s.name, name) << s;
    EXPECT_TRUE(Terms().empty());
    EXPECT_EQ(Counter(), 57u);

    failing = Failing::None;
    Accept(kAdd);
    bool found = false;
    for (const Stored& s : Suppliers()) found = found || (s.number == number && s.name == name);
    EXPECT_TRUE(found);
    EXPECT_EQ(Terms().back(), (TermsRow{number, "", 30}));
    EXPECT_EQ(Counter(), number);
    Access::KVL00420->Open();
    while (Access::KVL00420->Set(), Access::KVL00420->TryNext() == Level::Benign) Access::KVL00420->TryDelete();
    Access::KVL00420->Close();
  }
}

// A reason for leaving goes with a deregistration date, and then it is required.
TEST_F(SupplierFormTest, DeregistrationReason) {
  Settings("Numérica", 0, 0);
  Add(Access::KVL00500, [] {
    MOT.KVL00501 = 4;
    MOT.KVL00502 = "Cierre";
  });
  Open(Request::Insert);
  ASSERT_TRUE(server->WaitWindow(kAdd));
  KVL_OK(server->Type(kAdd, "Proveedor:", "8"));
  KVL_OK(server->Type(kAdd, "Nombre del Proveedor:", "Baja Ocho"));
  EXPECT_TRUE(State(kAdd, "Motivo de Baja:").disabled);
  EXPECT_TRUE(State(kAdd, "?BuscaMotivo").disabled);
  EXPECT_FALSE(State(kAdd, "Motivo de Baja:").required);

  KVL_OK(server->Type(kAdd, "Fecha de Baja:", "15/03/2024"));
  EXPECT_FALSE(State(kAdd, "Motivo de Baja:").disabled);
  EXPECT_FALSE(State(kAdd, "?BuscaMotivo").disabled);
  EXPECT_TRUE(State(kAdd, "Motivo de Baja:").required);
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kAdd)) << "the reason is required";
  EXPECT_TRUE(server->HasFocus(kAdd, "Motivo de Baja:"));
  KVL_OK(server->Type(kAdd, "Motivo de Baja:", "4"));
  EXPECT_EQ(Shown(kAdd, "MOT:KVL00502"), "Cierre");

  // Clearing the date clears the reason.
  KVL_OK(server->Type(kAdd, "Fecha de Baja:", ""));
  EXPECT_TRUE(State(kAdd, "Motivo de Baja:").disabled);
  EXPECT_EQ(Shown(kAdd, "Motivo de Baja:"), "0");

  // The calendar applies the rule as typing does; a cancelled one changes nothing.
  KVL_OK(server->Press(kAdd, "?CalendarioBaja"));
  ASSERT_TRUE(server->WaitDialog());
  EXPECT_EQ(server->PendingDialog(), "date");
  KVL_OK(server->AnswerDate(std::nullopt));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(State(kAdd, "Motivo de Baja:").disabled);
  KVL_OK(server->Press(kAdd, "?CalendarioBaja"));
  ASSERT_TRUE(server->WaitDialog());
  KVL_OK(server->AnswerDate(ui::CivilDate{2024, 3, 15}));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(State(kAdd, "Motivo de Baja:").disabled);
  EXPECT_TRUE(State(kAdd, "Motivo de Baja:").required);
  KVL_OK(server->Type(kAdd, "Motivo de Baja:", "4"));
  Accept(kAdd);
  ASSERT_EQ(Suppliers().size(), 1u);
  EXPECT_EQ(Suppliers()[0].reason, 4u);
  EXPECT_EQ(Suppliers()[0].left, Date(3, 15, 2024));
}

// A repeated name is refused by its key and the form stays open with nothing
// else written.
TEST_F(SupplierFormTest, DuplicateNameKeepsTheFormOpen) {
  Settings("Numérica", 1, 20);
  AddSupplier(20, "", "Transportes Veinte");
  Open(Request::Insert);
  ASSERT_TRUE(server->WaitWindow(kAdd));
  KVL_OK(server->Type(kAdd, "Nombre del Proveedor:", "Transportes Veinte"));
  CreditDays(kAdd, "10");
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kAdd));
  EXPECT_EQ(LastTitle(), "Error de llave duplicada");
  EXPECT_EQ(LastText(), "Agregar este registro crearía un duplicado en la llave: Por Nombre");
  EXPECT_TRUE(Terms().empty());
  EXPECT_EQ(Counter(), 20u);
  KVL_OK(server->Type(kAdd, "Nombre del Proveedor:", "Transportes Veintiuno"));
  Accept(kAdd);
  EXPECT_EQ(Counter(), 21u);
  EXPECT_EQ(Terms(), (std::vector<TermsRow>{{21, "", 10}}));
}

// View shows the supplier and lets nothing change or open.
TEST_F(SupplierFormTest, ViewChangesNothing) {
  Settings("Numérica", 1, 5);
  AddSupplier(5, "", "Cinco");
  AddTerms({5, "", 20});
  PickerDouble cities("BrowseKVL06200", Access::KVL06200, KVL06200::PKID_CIUDAD);
  Open(Request::View, PositionOf(5, ""));
  ASSERT_TRUE(server->WaitWindow(kView));
  EXPECT_EQ(Shown(kView, "Días de Crédito:"), "20");
  EXPECT_TRUE(State(kView, "Nombre del Proveedor:").readOnly);
  for (const char* button : {"?BuscaCiudad", "?BuscaEstado", "?BuscaPais", "?BuscaMotivo", "?BuscaIVA",
                             "?CalendarioAlta", "?CalendarioBaja", "?BuscaLogo", "&Agrega", "&Modifica", "&Elimina"})
    EXPECT_TRUE(State(kView, button).disabled) << button;
  KVL_OK(server->Press(kView, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_EQ(cities.Calls(), 0);
  EXPECT_EQ(Counter(), 5u);
  EXPECT_EQ(Terms(), (std::vector<TermsRow>{{5, "", 20}}));
}

// Delete: no window; the supplier goes with its terms and links.
TEST_F(SupplierFormTest, DeleteTakesTermsAndLinks) {
  Settings("Numérica", 0, 0);
  AddSupplier(6, "", "Seis");
  AddTerms({6, "", 20});
  Add(Access::KVL00410, [] {
    EPRO.KVL00411 = 6;
    EPRO.KVL00412 = 1;
    EPRO.KVL00415 = "seis@x.mx";
  });
  sink.Answer({ui::button::Yes});
  Open(Request::Delete, PositionOf(6, ""));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_TRUE(server->Titles().empty());
  EXPECT_TRUE(Suppliers().empty());
  EXPECT_TRUE(Terms().empty());
  EXPECT_EQ(Count(Access::KVL00410), 0);
  EXPECT_EQ(Counter(), 0u);
}

// The logo: a cancelled dialog keeps the stored path; a chosen file is
// stored and shown in the frame, which shows the stored file on opening.
TEST_F(SupplierFormTest, LogoDialog) {
  Settings("Numérica", 0, 0);
  AddSupplier(9, "", "Nueve");
  const std::string notes = "Observaciones:";
  auto image = [this] {
    std::string file = "?";
    if (std::optional<ui::WindowModel> m = server->Snapshot(kChange))
      ui::ForEachControl(*m, [&](const ui::Control& c) {
        if (c.name == "?Logotipo") file = c.file;
        return file == "?";
      });
    return file;
  };
  struct Case {
    std::optional<std::string> answer;
    std::string onOpening, expected;
  };
  for (const Case& c :
       {Case{"logos/nueve.jpg", "", "logos/nueve.jpg"}, Case{std::nullopt, "logos/nueve.jpg", "logos/nueve.jpg"}}) {
    SCOPED_TRACE(c.answer.value_or("cancelled"));
    Open(Request::Change, PositionOf(9, ""));
    ASSERT_TRUE(server->WaitWindow(kChange));
    KVL_OK(server->PickTab(kChange, "&3) Observaciones y Logotipo"));
    EXPECT_EQ(image(), c.onOpening);
    KVL_OK(server->Press(kChange, "?BuscaLogo"));
    ASSERT_TRUE(server->WaitDialog());
    KVL_OK(server->AnswerFile(c.answer));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Shown(kChange, "PRO:KVL00414"), c.expected);
    EXPECT_EQ(image(), c.expected);
    KVL_OK(server->Type(kChange, notes, "Entrega en patio 3"));
    Accept(kChange);
  }
}

}  // namespace
}  // namespace kvl::test
