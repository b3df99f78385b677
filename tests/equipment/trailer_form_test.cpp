// The trailer form as a user meets it: titles and prompts under the nouns;
// a new trailer with its policy, depreciation data and a paperwork line
// stored in one save; a failure forced after the lines and a repeated
// economic number leaving nothing; the policy and write-off rules; the
// supplier entry of each installation; view mode; a delete request.
#include <gtest/gtest.h>


#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "common/fleet/trailer_form.h"
#include "tables/catalogs.h"
#include "tables/collaborators.h"
#include "tables/drivers_routes.h"
#include "tables/suppliers.h"
#include "tables/traffic_catalogs.h"
#include "tables/units.h"
#include "tables/warehouse_movements.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/datetime.h"
#include "runtime/core/decimal.h"
#include "support/scoped_procedure.h"
#include "support/outside_sql.h"
#include "tests/smallcatalogs/small_catalogs.h"

namespace kvl::test::trailer_form_test {
namespace {

const std::string kAdd = "Agrega Remolque", kChange = "Modifica Remolque";
const std::string kDepreciationTab = "&2) Datos de Depreciación", kPaperworkTab = "&3) Trámites";

class TrailerFormTest : public SmallCatalogTest {
 protected:
  void SetUp() override {
    SmallCatalogTest::SetUp();
    capture = Date(3, 10, 2025);
    Store(Access::KVL03000, [&] { CTRA.KVL03001 = capture; });
    Suppliers("Numérica");
    Store(Access::KVL00400, [] {
      PRO.KVL00401 = 3;
      PRO.KVL00402 = "Aceros del Norte";
    });
    Store(Access::KVL00400, [] {
      PRO.KVL00401A = "AC01";
      PRO.KVL00402 = "Acarreos Unidos";
    });
    Store(Access::KVL03120, [] {
      TTRA.KVL03121 = 1;
      TTRA.KVL03122 = "Verificación";
      TTRA.KVL03125 = 30;
      TTRA.KVL03128 = 4;
      TTRA.KVL03129 = Number::Parse("1500.00");
      TTRA.KVL03124 = "Llevar tarjeta";
    });
    Store(Access::KVL01600, [] {
      COL.KVL01601 = 4;
      COL.KVL01602 = "Luisa Gómez";
    });
    Store(Access::KVL00500, [] {
      MOT.KVL00501 = 2;
      MOT.KVL00502 = "Venta";
    });
    Store(Access::KVL03500, [] {
      ASEG.KVL03501 = 6;
      ASEG.KVL03502 = "Seguros del Golfo";
    });
  }

  void Suppliers(const char* kind) {
    Empty(Access::KVL06000);
    Store(Access::KVL06000, [kind] { CPRO.KVL06001 = kind; });
  }
  void StoreTrailer(ULONG id, const char* economic, const std::function<void()>& more = [] {}) {
    Store(Access::KVL03310, [&] {
      REM.KVL03311 = id;
      REM.KVL03312 = economic;
      more();
    });
  }
  void StoreLine(ULONG trailer) {
    Store(Access::KVL03340, [trailer] {
      TTREM.KVL03342 = 1;
      TTREM.KVL03343 = trailer;
      TTREM.KVL03344 = 100;
      TTREM.KVL03345 = 130;
    });
  }
  void StoreDepreciation(ULONG trailer, ULONG folio) {
    Store(Access::KVL03230, [&] {
      TDEP.KVL03231 = "Remolque";
      TDEP.KVL03232 = trailer;
      TDEP.KVL03236 = folio;
      TDEP.KVL03243 = "1201";
      TDEP.KVL03245 = 17;
    });
  }

  // Opens the form with a request, the trailer read first when given.
  void Open(BYTE request, ULONG trailer = 0) {
    response = -1;
    ui::START([this, request, trailer] {
      Relate::KVL03310->Open();
      FileManager& trailers = *Access::KVL03310;
      trailers.ClearBuffer();
      if (request == Request::Insert) {
        trailers.PrimeRecord();
      } else {
        REM.KVL03311 = trailer;
        trailers.TryFetch(KVL03310::PKID_REMOLQUE);
      }
      CallWithRequest(request, UpdateKVL03310);
      response = GLOBALRESPONSE;
      Relate::KVL03310->Close();
    });
  }
  bool Closed() {
    for (int i = 0; i < 1000 && response < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return response >= 0;
  }
  // Cancels the form, confirming the loss of what was changed.
  void Cancel(const std::string& title) {
    KVL_OK(server->Press(title, "&Cancela"));
    for (int i = 0; i < 1000 && response < 0; ++i) {
      if (server->PendingMessage()) Box("Yes");
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(Closed());
  }
  // The tip of a control named by its variable, label or caption.
  std::string TipOf(const std::string& title, const std::string& control) {
    const std::optional<ui::WindowModel> m = server->Snapshot(title);
    std::string tip = "(none)";
    if (m)
      ui::ForEachControl(*m, [&](const ui::Control& c) {
        if (c.use != control && c.name != control && c.text != control) return true;
        tip = c.tip;
        return false;
      });
    return tip;
  }
  void AddLine(const std::string& title) {
    KVL_OK(server->PickTab(title, kPaperworkTab));
    KVL_OK(server->Press(title, "&Agrega"));
    KVL_OK(server->Type(title, "?EdTramite", "1", ui::key::Enter));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Key(title, ui::key::Enter, "?EdCosto"));
    ASSERT_TRUE(server->Settle());
  }

  // "id economic policy expiry insurer write-off reason" of each trailer.
  std::vector<std::string> Trailers() {
    return Rows<std::string>(Access::KVL03310, KVL03310::PKID_REMOLQUE, [] {
      return std::to_string(REM.KVL03311) + " " + std::string(REM.KVL03312.Clip()) + " " +
             std::string(REM.KVL03320.Clip()) + " " + std::to_string(REM.KVL03322) + " " +
             std::to_string(REM.KVL03319) + " " + std::to_string(REM.KVL03324) + " " + std::to_string(REM.KVL03325);
    });
  }
  // "trailer: type operation promised collaborator cost" of each line.
  std::vector<std::string> Lines() {
    return Rows<std::string>(Access::KVL03340, KVL03340::PKID_TRAMITE, [] {
      return std::to_string(TTREM.KVL03343) + ": " + std::to_string(TTREM.KVL03342) + " " +
             std::to_string(TTREM.KVL03344) + " " + std::to_string(TTREM.KVL03345) + " " +
             std::to_string(TTREM.KVL03347) + " " + TTREM.KVL03348.ToString();
    });
  }
  // "kind id supplier key folio text asset" of each depreciation row.
  std::vector<std::string> Depreciation() {
    return Rows<std::string>(Access::KVL03230, KVL03230::PKEQUIPODEPRECIA, [] {
      return std::string(TDEP.KVL03231.Clip()) + " " + std::to_string(TDEP.KVL03232) + " " +
             std::to_string(TDEP.KVL03234) + " " + std::string(TDEP.KVL03234A.Clip()) + "|" +
             std::to_string(TDEP.KVL03236) + " " + std::string(TDEP.KVL03243.Clip()) + " " +
             std::to_string(TDEP.KVL03245);
    });
  }

  // A trigger in the data folder's database that refuses a kind of write
  // to a table, as a full disk or a broken file would.
  void Refuse(const std::string& table, const char* write, bool on = true) {
    const std::string name = "refuse_" + table + "_" + write;
    const std::string sql = on ? "CREATE TRIGGER " + name + " BEFORE " + write + " ON " + table +
                                     " BEGIN SELECT RAISE(ABORT, 'forzado'); END"
                               : "DROP TRIGGER " + name;
    ExecOutside(folder + "Kavrel.db", sql);
  }

  LONG capture = 0;
  std::atomic<int> response{-1};
};

// The window names the trailer and the partner by the nouns in use, in
// each mode; the depreciation row keeps the fixed kind whatever they are.
TEST_F(TrailerFormTest, TitlesAndPromptsFollowTheNouns) {
  StoreTrailer(1, "R-1");
  struct Case {
    const char* trailer;
    const char* partner;
  };
  for (const Case& c : {Case{"Remolque", "Socio"}, Case{"Caja", "Dueño"}}) {
    SCOPED_TRACE(c.trailer);
    GLO.NOMBRES[2] = c.trailer;
    GLO.NOMBRES[4] = c.partner;
    const std::string trailer = c.trailer, partner = c.partner;
    const std::pair<BYTE, std::string> modes[] = {
        {Request::Insert, "Agrega " + trailer}, {Request::Change, "Modifica " + trailer},
        {Request::View, "Consulta " + trailer}};
    for (const auto& [request, title] : modes) {
      Open(request, 1);
      ASSERT_TRUE(server->WaitWindow(title)) << title;
      for (const std::string& prompt : {"Tipo de " + trailer + ":", partner + ":"})
        EXPECT_TRUE(server->State(title, prompt)) << prompt;
      ASSERT_TRUE(server->State(title, "REM:KVL03311"));
      EXPECT_EQ(TipOf(title, "REM:KVL03311"), "Identificador de " + trailer);
      EXPECT_EQ(TipOf(title, "?BuscaTipo"), "Busca Tipo de " + trailer);
      EXPECT_EQ(TipOf(title, "?BuscaSocio"), "Busca " + partner);
      Cancel(title);
    }
  }
  // Under the noun "Caja" a new trailer's depreciation is still a "Remolque" row.
  Open(Request::Insert);
  ASSERT_TRUE(server->WaitWindow("Agrega Caja"));
  KVL_OK(server->Type("Agrega Caja", "REM:KVL03312", "C-7"));
  KVL_OK(server->PickTab("Agrega Caja", kDepreciationTab));
  KVL_OK(server->Type("Agrega Caja", "TDEP:KVL03236", "45"));
  KVL_OK(server->Press("Agrega Caja", "&Acepta"));
  ASSERT_TRUE(Closed());
  EXPECT_EQ(Depreciation(), (std::vector<std::string>{"Remolque 2 0 |45  0"}));
}

// A new trailer with a policy, depreciation data with a supplier and a
// paperwork line primed from its type: all stored by the one save. Opened
// again, the depreciation data shows; emptied, the row is stored empty
// keeping what the form does not show.
TEST_F(TrailerFormTest, ANewTrailerIsStoredWithItsDepreciationAndPaperwork) {
  Open(Request::Insert);
  ASSERT_TRUE(server->WaitWindow(kAdd));
  EXPECT_EQ(Shown(kAdd, "REM:KVL03311"), "1");
  KVL_OK(server->Type(kAdd, "REM:KVL03312", "R-10"));
  EXPECT_TRUE(server->State(kAdd, "REM:KVL03322")->disabled);
  KVL_OK(server->Type(kAdd, "REM:KVL03320", "POL-77"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->HasFocus(kAdd, "REM:KVL03321"));
  EXPECT_FALSE(server->State(kAdd, "REM:KVL03322")->disabled);
  EXPECT_TRUE(server->State(kAdd, "REM:KVL03322")->required);
  KVL_OK(server->Type(kAdd, "REM:KVL03322", "31/12/2026"));
  KVL_OK(server->Type(kAdd, "REM:KVL03319", "6"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, "ASEG:KVL03502"), "Seguros del Golfo");

  KVL_OK(server->PickTab(kAdd, kDepreciationTab));
  EXPECT_FALSE(server->State(kAdd, "TDEP:KVL03234")->hidden);
  EXPECT_TRUE(server->State(kAdd, "TDEP:KVL03234A")->hidden);
  KVL_OK(server->Type(kAdd, "TDEP:KVL03234", "3"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, "LOC:TXTPROVEE"), "Aceros del Norte");
  KVL_OK(server->Type(kAdd, "TDEP:KVL03236", "901"));
  KVL_OK(server->Type(kAdd, "TDEP:KVL03238", "350000.50"));
  AddLine(kAdd);
  KVL_OK(server->Type(kAdd, "REM:KVL03327", "Llantas nuevas"));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(Closed());
  EXPECT_EQ(response, Response::Completed);
  const std::vector<std::string> notes =
      Rows<std::string>(Access::KVL03310, KVL03310::PKID_REMOLQUE, [] { return std::string(REM.KVL03327.Clip()); });
  EXPECT_EQ(notes, (std::vector<std::string>{"Llantas nuevas"}));

  const LONG expiry = Date(12, 31, 2026);
  EXPECT_EQ(Trailers(), (std::vector<std::string>{"1 R-10 POL-77 " + std::to_string(expiry) + " 6 0 0"}));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"1: 1 " + std::to_string(capture) + " " +
                                               std::to_string(capture + 30) + " 4 1500.00"}));
  EXPECT_EQ(Depreciation(), (std::vector<std::string>{"Remolque 1 3 |901  0"}));

  // The synchronisation numbers the asset and sets an account text.
  Access::KVL03230->Open();
  Access::KVL03230->ClearBuffer();
  TDEP.KVL03231 = "Remolque";
  TDEP.KVL03232 = 1;
  ASSERT_EQ(Access::KVL03230->TryFetch(KVL03230::PKEQUIPODEPRECIA), Level::Benign);
  TDEP.KVL03243 = "1201";
  TDEP.KVL03245 = 17;
  ASSERT_EQ(Access::KVL03230->TryUpdate(), Level::Benign);
  Access::KVL03230->Close();

  Open(Request::Change, 1);
  ASSERT_TRUE(server->WaitWindow(kChange));
  KVL_OK(server->PickTab(kChange, kDepreciationTab));
  EXPECT_EQ(Shown(kChange, "TDEP:KVL03236"), "901");
  EXPECT_EQ(Shown(kChange, "LOC:TXTPROVEE"), "Aceros del Norte");
  for (const char* field : {"TDEP:KVL03234", "TDEP:KVL03236", "TDEP:KVL03238"}) KVL_OK(server->Type(kChange, field, ""));
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(Closed());
  EXPECT_EQ(Depreciation(), (std::vector<std::string>{"Remolque 1 0 |0 1201 17"}));
}

// A write refused after the paperwork lines, the depreciation row's, or a
// repeated economic number in other capitals: nothing of the trailer, its
// lines or its row is stored, and the form stays open with the values typed.
TEST_F(TrailerFormTest, AFailedSaveLeavesNothing) {
  struct Case {
    const char* what;
    BYTE request;
    const char* economic;
    const char* refused;  // trigger on KVL03230: "INSERT" or "UPDATE"
    const char* caption;  // of the box
  };
  const Case cases[] = {
      {"new trailer, its row refused", Request::Insert, "R-20", "INSERT", "A V I S O"},
      {"stored trailer, its row refused", Request::Change, "R-5", "UPDATE", "A V I S O"},
      {"repeated economic number", Request::Insert, "r-5", nullptr, "Error de llave duplicada"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const AccessRef& t : {Access::KVL03310, Access::KVL03340, Access::KVL03230}) Empty(t);
    StoreTrailer(5, "R-5");
    StoreDepreciation(5, 11);
    const std::vector<std::string> trailers = Trailers(), lines = Lines(), rows = Depreciation();
    if (c.refused) Refuse("KVL03230", c.refused);
    const std::string title = c.request == Request::Insert ? kAdd : kChange;
    Open(c.request, 5);
    ASSERT_TRUE(server->WaitWindow(title));
    KVL_OK(server->Type(title, "REM:KVL03312", c.economic));
    KVL_OK(server->PickTab(title, kDepreciationTab));
    KVL_OK(server->Type(title, "TDEP:KVL03236", "66"));
    AddLine(title);
    KVL_OK(server->Press(title, "&Acepta"));
    const ui::ShownMessage box = Box();
    EXPECT_EQ(box.caption, c.caption);
    if (c.refused) EXPECT_EQ(box.text, "No se pudo actualizar tabla de control de depreciaciones ...");
    else EXPECT_NE(box.text.find("Por Número Económico"), std::string::npos) << box.text;
    ASSERT_TRUE(server->Settle());
    EXPECT_TRUE(server->IsOpen(title));
    EXPECT_EQ(Shown(title, "TDEP:KVL03236"), "66");
    // (A new trailer's id is held by a blank row while its form is open.)
    if (c.request == Request::Change) { EXPECT_EQ(Trailers(), trailers); }
    EXPECT_EQ(Lines(), lines);
    EXPECT_EQ(Depreciation(), rows);
    Cancel(title);
    EXPECT_EQ(response, Response::Cancelled);
    EXPECT_EQ(Trailers(), trailers);
    if (c.refused) Refuse("KVL03230", c.refused, false);
  }
}

// The policy number switches its data on and off, keeping the values; a
// policy without its expiry date is not saved. Clearing the write-off date
// clears the reason at once; a stored reason without its date is cleared
// as the form opens and saved so.
TEST_F(TrailerFormTest, PolicyAndWriteOffRules) {
  StoreTrailer(5, "R-5", [] {
    REM.KVL03320 = "POL-1";
    REM.KVL03321 = "Amplia";
    REM.KVL03322 = static_cast<ULONG>(Date(6, 30, 2026));
    REM.KVL03319 = 6;
    REM.KVL03325 = 2;  // a reason without its date
  });
  Open(Request::Change, 5);
  ASSERT_TRUE(server->WaitWindow(kChange));
  KVL_OK(server->Type(kChange, "REM:KVL03320", ""));
  ASSERT_TRUE(server->Settle());
  for (const char* field : {"REM:KVL03321", "REM:KVL03322", "REM:KVL03319", "REM:KVL03323"}) {
    EXPECT_TRUE(server->State(kChange, field)->disabled) << field;
  }
  EXPECT_FALSE(server->State(kChange, "REM:KVL03322")->required);
  EXPECT_EQ(Shown(kChange, "REM:KVL03321"), "Amplia");

  // A policy again, its expiry emptied: the save stops on the expiry date.
  KVL_OK(server->Type(kChange, "REM:KVL03320", "POL-2"));
  KVL_OK(server->Type(kChange, "REM:KVL03322", ""));
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kChange));
  EXPECT_TRUE(server->HasFocus(kChange, "REM:KVL03322"));

  KVL_OK(server->PickTab(kChange, kDepreciationTab));
  EXPECT_EQ(Shown(kChange, "REM:KVL03325"), "0");
  EXPECT_TRUE(server->State(kChange, "REM:KVL03325")->disabled);
  KVL_OK(server->Type(kChange, "REM:KVL03324", "01/02/2026"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->HasFocus(kChange, "REM:KVL03325"));
  EXPECT_TRUE(server->State(kChange, "REM:KVL03325")->required);
  KVL_OK(server->Type(kChange, "REM:KVL03325", "2"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kChange, "MOT:KVL00502"), "Venta");
  KVL_OK(server->Type(kChange, "REM:KVL03324", ""));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kChange, "REM:KVL03325"), "0");
  EXPECT_EQ(Shown(kChange, "MOT:KVL00502"), "");

  // Without a policy its data is saved as it was.
  KVL_OK(server->PickTab(kChange, "&1) Datos Generales"));
  KVL_OK(server->Type(kChange, "REM:KVL03322", "30/06/2026"));
  KVL_OK(server->Type(kChange, "REM:KVL03320", ""));
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(Closed());
  EXPECT_EQ(Trailers(), (std::vector<std::string>{"5 R-5  " + std::to_string(Date(6, 30, 2026)) + " 6 0 0"}));
}

// The supplier entry of the installation's key kind: a key typed that
// does not exist opens the suppliers' list; "Busca Proveedor" cancelled
// leaves the supplier empty.
TEST_F(TrailerFormTest, TheSupplierEntryFollowsTheInstallation) {
  struct Case {
    const char* kind;
    const char* shown;
    const char* hidden;
    const char* missing;  // typed, not stored
    const char* picked;   // what the list's choice leaves in the entry
  };
  const Case cases[] = {{"Numérica", "TDEP:KVL03234", "TDEP:KVL03234A", "9", "3"},
                        {"Alfanumérica", "TDEP:KVL03234A", "TDEP:KVL03234", "ZZ", "AC01"}};
  StoreTrailer(5, "R-5");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Suppliers(c.kind);
    const bool numeric = std::string(c.kind) == "Numérica";
    std::atomic<int> picks{0};
    std::atomic<bool> choose{true};
    ScopedProcedure suppliers("BrowseKVL00400", [&] {
      ++picks;
      Access::KVL00400->ClearBuffer();
      if (choose) {
        PRO.KVL00401 = numeric ? 3 : 0;
        PRO.KVL00401A = numeric ? "" : "AC01";
      }
      GLOBALRESPONSE = choose ? Response::Completed : Response::Cancelled;
    });
    Open(Request::Change, 5);
    ASSERT_TRUE(server->WaitWindow(kChange));
    KVL_OK(server->PickTab(kChange, kDepreciationTab));
    EXPECT_FALSE(server->State(kChange, c.shown)->hidden);
    EXPECT_TRUE(server->State(kChange, c.hidden)->hidden);
    EXPECT_TRUE(server->State(kChange, c.hidden)->disabled);
    KVL_OK(server->Type(kChange, c.shown, c.missing));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(Shown(kChange, c.shown), c.picked);
    EXPECT_EQ(Shown(kChange, "LOC:TXTPROVEE"), numeric ? "Aceros del Norte" : "Acarreos Unidos");
    choose = false;
    KVL_OK(server->Press(kChange, "?BuscaProveedor"));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(picks, 2);
    EXPECT_EQ(Shown(kChange, c.shown), numeric ? "0" : "");
    EXPECT_EQ(Shown(kChange, "LOC:TXTPROVEE"), "");
    Cancel(kChange);
  }
}

// "&Acepta" looks the supplier up once more: one that no longer exists
// opens the suppliers' list, and the one chosen is stored.
TEST_F(TrailerFormTest, AcceptingLooksTheSupplierUpAgain) {
  StoreTrailer(5, "R-5");
  Store(Access::KVL03230, [] {
    TDEP.KVL03231 = "Remolque";
    TDEP.KVL03232 = 5;
    TDEP.KVL03234 = 9;  // a supplier deleted since
  });
  std::atomic<int> picks{0};
  ScopedProcedure suppliers("BrowseKVL00400", [&picks] {
    ++picks;
    Access::KVL00400->ClearBuffer();
    PRO.KVL00401 = 3;
    GLOBALRESPONSE = Response::Completed;
  });
  Open(Request::Change, 5);
  ASSERT_TRUE(server->WaitWindow(kChange));
  EXPECT_EQ(picks, 0);
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(Closed());
  EXPECT_EQ(picks, 1);
  EXPECT_EQ(Depreciation(), (std::vector<std::string>{"Remolque 5 3 |0  0"}));
}

// Viewed, the trailer shows its data read-only and "&Acepta" writes nothing.
TEST_F(TrailerFormTest, ViewModeWritesNothing) {
  StoreTrailer(5, "R-5", [] { REM.KVL03325 = 2; });
  StoreDepreciation(5, 11);
  const std::vector<std::string> trailers = Trailers(), rows = Depreciation();
  Open(Request::View, 5);
  ASSERT_TRUE(server->WaitWindow("Consulta Remolque"));
  EXPECT_TRUE(server->State("Consulta Remolque", "REM:KVL03312")->readOnly);
  KVL_OK(server->PickTab("Consulta Remolque", kDepreciationTab));
  EXPECT_TRUE(server->State("Consulta Remolque", "TDEP:KVL03236")->readOnly);
  EXPECT_EQ(Shown("Consulta Remolque", "TDEP:KVL03236"), "11");
  for (const char* button : {"?BuscaProveedor", "?CalendarioBaja", "&Agrega"}) {
    ASSERT_TRUE(server->State("Consulta Remolque", button)) << button;
    EXPECT_TRUE(server->State("Consulta Remolque", button)->disabled) << button;
  }
  KVL_OK(server->Press("Consulta Remolque", "&Acepta"));
  ASSERT_TRUE(Closed());
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_EQ(Trailers(), trailers);
  EXPECT_EQ(Depreciation(), rows);
}

// A delete request: refused while paperwork refers to the trailer; once it
// is gone, the trailer and its depreciation row are deleted together, and
// a new trailer given the same id starts without depreciation data.
TEST_F(TrailerFormTest, DeletingTakesTheDepreciationRowAlong) {
  StoreTrailer(5, "R-5");
  StoreDepreciation(5, 11);
  StoreLine(5);
  Open(Request::Delete, 5);
  EXPECT_EQ(Box("Yes").caption, "Confirmar Eliminación");
  const ui::ShownMessage refused = Box();
  EXPECT_EQ(refused.caption, "Error de integridad referencial al eliminar un registro");
  ASSERT_TRUE(Closed());
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_EQ(Trailers().size(), 1u);
  EXPECT_EQ(Depreciation().size(), 1u);

  Empty(Access::KVL03340);
  Open(Request::Delete, 5);
  Box("Yes");
  ASSERT_TRUE(Closed());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_TRUE(Trailers().empty());
  EXPECT_TRUE(Depreciation().empty());

  // A row a former trailer left behind is not inherited.
  StoreDepreciation(1, 99);
  Open(Request::Insert);
  ASSERT_TRUE(server->WaitWindow(kAdd));
  EXPECT_EQ(Shown(kAdd, "REM:KVL03311"), "1");
  KVL_OK(server->Type(kAdd, "REM:KVL03312", "R-1"));
  KVL_OK(server->PickTab(kAdd, kDepreciationTab));
  EXPECT_EQ(Shown(kAdd, "TDEP:KVL03236"), "0");
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(Closed());
  EXPECT_TRUE(Depreciation().empty());
}

}  // namespace
}  // namespace kvl::test
