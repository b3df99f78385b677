// The main frame driven headless: the menu bar as a supervisor sees it, the
// access-log row of the opening and the status bar.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <thread>
#include <random>
#include <set>
#include <string>

#include "data/frame/globals.h"
#include "frame/kvlven.h"
#include "frame/main_menu.h"
#include "frame/ventas.h"
#include "tables/control.h"
#include "tables/maintenance_plans.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "tables/sibling_systems.h"
#include "tables/traffic_catalogs.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/report/output.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/thread.h"
#include "startup/binding.h"
#include "startup/program.h"
#include "tests/frame/frame_fixture.h"
#include "tests/frame/main_menu_fixture.h"
#include "tests/frame/program_started.h"
#include "support/scoped_procedure.h"
#include "runtime/core/path.h"
#include "runtime/storage/storage.h"
#include <fstream>
#include <tuple>

namespace kvl::frame_test {
namespace {

using test::FrameTest;
using test::Flatten;
using test::StoreSettings;
using test::kTitle;

TEST_F(FrameTest, SupervisorSeesTheWholeMenuAndTheLoginIsLogged) {
  // A log whose last row has id 57.
  Access::KVL91300->Open();
  Access::KVL91300->ClearBuffer();
  BIT.KVL91301 = 57;
  BIT.KVL91302 = 3;
  ASSERT_EQ(Access::KVL91300->TryInsert(), Level::Benign);
  Access::KVL91300->Close();

  const LONG opened = Clock();
  ui::START(Ventas);
  ASSERT_TRUE(server->WaitWindow(kTitle));
  const std::optional<ui::WindowModel> frame = server->Snapshot(kTitle);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->kind, ui::WindowKind::Frame);

  // Own receivables in waybill mode: the module menus numbered 5 to 0.
  const std::map<std::string, std::string> renumbered = {
      {"&8. Taxis", "&7. Taxis"},
      {"&9. Llantas", "&8. Llantas"},
      {"&0. Mantenimiento", "&9. Mantenimiento"},
      {"&A. Almacén", "&0. Almacén"}};
  std::vector<std::string> expected;
  for (std::string line : test::kDeclaredMenu) {
    const std::string menu = line.substr(0, line.find('>'));
    if (auto r = renumbered.find(menu); r != renumbered.end()) line.replace(0, menu.size(), r->second);
    expected.push_back(line);
  }
  std::vector<std::string> built;
  std::map<std::string, bool> shown;
  Flatten(frame->menubar, built, shown);
  EXPECT_EQ(built, expected);

  const std::pair<const char*, bool> visible[] = {
      {"&5. CRM", false},
      {"&7. Combustible", false},
      {"&3. Catálogos>Tipos de Operadores", true},
      {"&5. Ventas>Genera Documentos", true},
      {"&5. Ventas>Consolidación de Documentos", false},  // no sales settings record
      {"&9. Mantenimiento>Refacciones", false},
      {"&9. Mantenimiento>Recepción de Unidades", false},
      {"&0. Almacén>Refacciones", true},
      {"&A. Utilerias>Opciones del Sistema", true},
      {"&A. Utilerias>Permisos de Accesos", true},
      {"&A. Utilerias>Actualiza Password", true},
  };
  for (const auto& [line, on] : visible) {
    if (std::string(line).find('>') == std::string::npos) {
      bool found = false;
      for (const ui::Control& m : frame->menubar)
        if (m.text == line) {
          found = true;
          EXPECT_EQ(!m.hidden, on) << line;
        }
      EXPECT_TRUE(found) << line;
    } else {
      ASSERT_TRUE(shown.count(line)) << line;
      EXPECT_EQ(shown[line], on) << line;
    }
  }
  // Waybill mode shows one "Genera Documentos": the one from shipments.
  int generators = 0;
  for (const ui::Control& m : frame->menubar)
    for (const ui::Control& item : m.children)
      if (!m.hidden && !item.hidden && item.text == "Genera Documentos") {
        ++generators;
        EXPECT_STREQ(MainMenuEntry(item.id)->procedure, "GeneraDocumentos");
      }
  EXPECT_EQ(generators, 1);
  // Items whose procedure is not built yet stay present and disabled; the
  // others start what their libraries registered. The example unbuilt item
  // is the first shown whose procedure the unbuilt list still names (none
  // once every procedure is built).
  std::set<std::string> unbuilt;
  {
    std::ifstream in(std::string(KAVREL_TEST_SOURCE) + "/declarations/unbuilt_procedures.txt");
    for (std::string name; std::getline(in, name);) unbuilt.insert(name);
  }
  std::string unbuiltItem;
  for (const ui::Control& m : frame->menubar)
    for (const ui::Control& item : m.children)
      if (unbuiltItem.empty() && !m.hidden && !item.hidden && MainMenuEntry(item.id) &&
          unbuilt.count(MainMenuEntry(item.id)->procedure))
        unbuiltItem = item.text;
  if (!unbuiltItem.empty()) { EXPECT_TRUE(server->State(kTitle, unbuiltItem)->disabled) << unbuiltItem; }
  EXPECT_FALSE(server->State(kTitle, "Antigüedad de Saldos")->disabled);
  EXPECT_FALSE(server->State(kTitle, "Captura Liquidaciones")->disabled);
  EXPECT_FALSE(server->State(kTitle, "Captura Documentos")->disabled);
  EXPECT_FALSE(server->State(kTitle, "Clientes")->disabled);
  EXPECT_FALSE(server->State(kTitle, "Motivos de Baja")->disabled);
  EXPECT_FALSE(server->State(kTitle, "&Salir")->disabled);
  // The clipboard and window items are the window server's own; the help
  // items have no help file and stay disabled.
  const std::pair<const char*, ui::StdAction> standard[] = {
      {"&2. Editar|Cor&tar", ui::StdAction::Cut},      {"&2. Editar|&Copiar", ui::StdAction::Copy},
      {"&2. Editar|&Pegar", ui::StdAction::Paste},     {"&B. Ventana|&Mosaico", ui::StdAction::Tile},
      {"&B. Ventana|&Cascada", ui::StdAction::Cascade}, {"&B. Ventana|&Organizar Iconos", ui::StdAction::ArrangeIcons},
  };
  std::vector<ui::StdAction> chosen;
  for (const auto& [item, action] : standard) {
    KVL_OK(server->Menu(kTitle, item));
    chosen.push_back(action);
  }
  EXPECT_EQ(server->StandardActions(), chosen);
  for (const char* help : {"&Contenido", "&Buscar ayuda sobre...", "Como &usar la ayuda"})
    EXPECT_TRUE(server->State(kTitle, help)->disabled) << help;

  EXPECT_EQ(server->Status(kTitle, 2).text, "ANA");
  EXPECT_EQ(server->Status(kTitle, 4).text, Format(Today(), Picture::Of("@d4")));
  EXPECT_FALSE(server->Status(kTitle, 3).text.empty());
  // No nouns stored: the defaults.
  EXPECT_EQ(GLO.NOMBRES[1], "Unidad");
  EXPECT_EQ(GLO.NOMBRES[4], "Socio");

  // While open, the row has its entry time and no exit time.
  Access::KVL91300->Open();
  Access::KVL91300->ClearBuffer();
  BIT.KVL91301 = 58;
  ASSERT_EQ(Access::KVL91300->TryFetch(KVL91300::PKIDENTIFICADOR), Level::Benign);
  EXPECT_EQ(BIT.KVL91302, 7u);
  EXPECT_EQ(BIT.KVL91303, Today());
  EXPECT_GE(BIT.KVL91304, opened);
  EXPECT_EQ(BIT.KVL91305, 0);
  const LONG entry = BIT.KVL91304;
  Access::KVL91300->Close();

  KVL_OK(server->Menu(kTitle, "&1. Archivo|&Salir"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  EXPECT_FALSE(server->IsOpen(kTitle));

  Access::KVL91300->Open();
  Access::KVL91300->ClearBuffer();
  BIT.KVL91301 = 58;
  ASSERT_EQ(Access::KVL91300->TryFetch(KVL91300::PKIDENTIFICADOR), Level::Benign);
  EXPECT_GE(BIT.KVL91305, entry);
  EXPECT_GT(BIT.KVL91305, 0);
  EXPECT_EQ(Access::KVL91300->Records(), 2);
  Access::KVL91300->Close();
}

TEST_F(FrameTest, CompanyNounsSettingsAndSiblingReceivablesShapeTheFrame) {
  StoreSettings(*Access::KVL09000, [] {
    MCTRL.KVL09001 = "Tractor";
    MCTRL.KVL09002 = "Caja";
    MCTRL.KVL09003 = "Chofer";
    MCTRL.KVL09005 = "Socio";
  });
  StoreSettings(*Access::KVL02000, [] {
    CVTA.KVL02001 = 80000;
    CVTA.KVL02012 = 1;
    CVTA.KVL02019 = 1;
  });
  StoreSettings(*Access::KVL01000, [] { CCAR.KVL01022 = 80001; });
  StoreSettings(*Access::KVL03000, [] { CTRA.KVL03001 = 80002; });
  GLO.CARVORN = 1;  // receivables in the sibling system
  GLO.SIS[3] = 0;   // workshop mode
  GLO.VENFECHA = 79000;  // the user's own date, set at login, wins
  GLO.CARTAPORTE = 0;

  ui::START(Ventas);
  ASSERT_TRUE(server->WaitWindow(kTitle));
  // The working date is not today: the capture-date window offers itself.
  ASSERT_TRUE(server->WaitWindow("Fecha de Captura"));
  KVL_OK(server->Press("Fecha de Captura", "&Cancela"));
  const std::optional<ui::WindowModel> frame = server->Snapshot(kTitle);
  ASSERT_TRUE(frame);
  std::vector<std::string> built;
  std::map<std::string, bool> shown;
  Flatten(frame->menubar, built, shown);

  // Sibling receivables in workshop mode: sales is 4, no traffic menu.
  const std::pair<const char*, bool> lines[] = {
      {"&4. Cuentas por cobrar>Captura Movimientos", false},
      {"&4. Ventas>Consolidación de Documentos", true},
      {"&4. Ventas>Genera Documentos", true},
      {"&6. Tráfico>Captura Liquidaciones", false},
      {"&5. Taxis>Asignación de Tractores", true},
      {"&5. Taxis>Movimientos de Choferes", true},
      {"&7. Mantenimiento>Recepción de Tractores", true},
      {"&8. Almacén>Refacciones", true},
      {"&3. Catálogos>Tractores", true},
      {"&3. Catálogos>Tipos de Cajas", true},
      {"&3. Catálogos>Choferes", true},
      {"&3. Catálogos>Tipos de Choferes", false},
      {"&A. Utilerias>Revisión de Cuentas por Cobrar", true},
  };
  for (const auto& [line, on] : lines) {
    ASSERT_TRUE(shown.count(line)) << line;
    EXPECT_EQ(shown[line], on) << line;
  }
  for (const ui::Control& m : frame->menubar) {
    for (const ui::Control& item : m.children) {
      if (!m.hidden && !item.hidden && item.text == "Genera Documentos") {
        EXPECT_STREQ(MainMenuEntry(item.id)->procedure, "ConsolidaMtto");
      }
    }
  }

  EXPECT_EQ(GLO.NOMBRES[1], "Tractor");
  EXPECT_EQ(GLO.NOMBRES[3], "Chofer");
  EXPECT_EQ(GLO.VENFECHA, 79000);
  EXPECT_EQ(GLO.CARTAPORTE, 1);
  EXPECT_EQ(GLO.CARFECHA, 80001);
  EXPECT_EQ(GLO.KVLFECHA, 80002);

  // A noun stored while the frame is open (as the system parameters store
  // it) relabels the menu without a new start.
  GLO.NOMBRES[1] = "Camion";
  bool relabelled = false;
  for (int i = 0; i < 100 && !relabelled; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::optional<ui::WindowModel> now = server->Snapshot(kTitle);
    ASSERT_TRUE(now);
    std::vector<std::string> names;
    std::map<std::string, bool> on;
    Flatten(now->menubar, names, on);
    relabelled = on.count("&3. Catálogos>Camiones") && on.count("&3. Catálogos>Tipos de Camiones");
  }
  EXPECT_TRUE(relabelled);
  KVL_OK(server->CloseBox(kTitle));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
}

TEST_F(FrameTest, ThePrinterChosenInTheSetUpServesReportsAndTheNextOpening) {
  report::SetDefaultPrinterName("");
  for (const char* answer : {"Oficina Norte", static_cast<const char*>(nullptr)}) {
    ui::START(Ventas);
    ASSERT_TRUE(server->WaitWindow(kTitle));
    EXPECT_EQ(report::DefaultPrinterName(), answer ? "" : "Oficina Norte");
    KVL_OK(server->Menu(kTitle, "&1. Archivo|&Configura Impresora ..."));
    ASSERT_EQ(server->PendingDialog(), "printer");
    // Cancelled, the printer stays as it was.
    KVL_OK(server->AnswerPrinter(answer ? std::optional<std::string>(answer) : std::nullopt));
    EXPECT_EQ(report::DefaultPrinterName(), "Oficina Norte");
    KVL_OK(server->Menu(kTitle, "&1. Archivo|&Salir"));
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
    report::SetDefaultPrinterName("");
  }
  EXPECT_EQ(KvlVenLoad().INIMgr()->Fetch(kPrinterSection, kPrinterKey), "Oficina Norte");
  KvlVenLoad().INIMgr()->Update(kPrinterSection, kPrinterKey, "");
}

TEST_F(FrameTest, AnEmptyLogStartsAtOneAndADeletedRowIsLeftAlone) {
  ui::START(Ventas);
  ASSERT_TRUE(server->WaitWindow(kTitle));
  // The capture date of an empty sales settings table stays as it was.
  EXPECT_EQ(GLO.VENFECHA, 0);
  Access::KVL91300->Open();
  Access::KVL91300->ClearBuffer();
  BIT.KVL91301 = 1;
  ASSERT_EQ(Access::KVL91300->TryFetch(KVL91300::PKIDENTIFICADOR), Level::Benign);
  ASSERT_EQ(Access::KVL91300->TryDelete(), Level::Benign);
  Access::KVL91300->Close();
  const std::size_t boxes = server->Messages().size();
  KVL_OK(server->CloseBox(kTitle));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  EXPECT_EQ(server->Messages().size(), boxes) << "closing after the row was deleted shows nothing";
  Access::KVL91300->Open();
  EXPECT_EQ(Access::KVL91300->Records(), 0);
  Access::KVL91300->Close();
}

// A new company's first opening: the tables the frame, the seeding beside
// it and the parameters' form open are made together, so the company's
// database sees a commit for them, the access log's row, one per seeding
// transaction and those of the expiry notices' own group (made one at a
// time they took 15); the catalogs are filled as ever.
TEST_F(FrameTest, ANewCompanysFirstOpeningMakesItsTablesTogether) {
  const std::filesystem::path db = root / "Datos" / "Kavrel.db";
  ui::START(Ventas);
  ASSERT_TRUE(server->WaitWindow(kTitle));
  ASSERT_TRUE(ui::activity::WaitIdle(std::chrono::seconds(20)));
  std::ifstream in(db, std::ios::binary);
  unsigned char header[28] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  ASSERT_TRUE(in);
  const unsigned commits = (unsigned{header[24]} << 24) | (unsigned{header[25]} << 16) | (unsigned{header[26]} << 8) | header[27];
  EXPECT_LE(commits, 6u);
  for (const SeedCatalog& catalog : DefaultCatalogs()) {
    FileManager& table = *catalog.table;
    ASSERT_EQ(table.Open(), Level::Benign);
    EXPECT_EQ(table.Records(), static_cast<std::int64_t>(catalog.rows.size())) << table.FileName();
    table.Close();
  }
}

TEST(NounCaptions, PluralsFollowTheLastLetter) {
  const std::pair<const char*, const char*> cases[] = {
      {"Unidad", "Unidades"}, {"Remolque", "Remolques"}, {"Operador", "Operadores"},
      {"Socio", "Socios"},    {"Tractor", "Tractores"},  {"Pipa", "Pipas"},
      {"Bebé", "Bebées"},     {"pipa   ", "pipas"},
      // An accented last vowel counts as a consonant; blank is no noun.
      {"Camión", "Camiónes"}, {"GRÚA", "GRÚAs"},     {"Contenedor", "Contenedores"},
      {"Caja", "Cajas"},      {"", ""},              {"   ", ""},
  };
  for (const auto& [noun, plural] : cases) EXPECT_EQ(NounPlural(noun), plural) << noun;
}

// The sibling systems' items follow their tables, which the storage keeps in
// the sibling folders' databases; a table that another program wrote as a
// file of its own counts as well.
TEST_F(FrameTest, SiblingItemsFollowTheSiblingSystemsTables) {
  test::ScopedProcedure documents("ParametrosAfectacion", [] {}), notes("AfectaNotas", [] {});
  const auto itemsEnabled = [&](bool documentsOn, bool notesOn) {
    ui::START(Ventas);
    ASSERT_TRUE(server->WaitWindow(kTitle));
    EXPECT_EQ(!server->State(kTitle, "Afectación de Documentos")->disabled, documentsOn);
    EXPECT_EQ(!server->State(kTitle, "Afectación de Notas")->disabled, notesOn);
    KVL_OK(server->Menu(kTitle, "&1. Archivo|&Salir"));
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  };
  {
    SCOPED_TRACE("no sibling tables");
    itemsEnabled(false, false);
  }
  // The receivables' clients and movements, and the three supplier tables,
  // stored as the storage stores tables (the system never creates them).
  const std::tuple<int, const storage::TableDesc*, void*> stored[] = {
      {1, &desc::SBA0100, &CTE1}, {2, &desc::SBB5000, &MOV1}, {4, &desc::SBD0100, &MPRO}, {5, &desc::SBD0900, &PPRO}};
  for (const auto& [slot, declared, record] : stored) {
    const std::string name(GLO.VORN[slot].Clip());
    std::filesystem::create_directories(std::filesystem::path(path::Native(name)).parent_path());
    storage::TableDesc creatable = *declared;
    creatable.create = true;
    storage::Table t(creatable, record);
    ASSERT_TRUE(t.open(name)) << name << ": " << t.error().text;
  }
  {
    SCOPED_TRACE("one supplier table missing");
    itemsEnabled(true, false);
  }
  // The last supplier table as a file another program wrote.
  std::ofstream(path::Native(std::string(GLO.VORN[6].Clip()))) << "x";
  {
    SCOPED_TRACE("all");
    itemsEnabled(true, true);
  }
}

// The consolidation item follows the sales settings' switch each time the
// frame regains focus, off and on again, without a new login.
TEST_F(FrameTest, TheConsolidationItemFollowsItsSwitchWhileTheFrameIsOpen) {
  StoreSettings(*Access::KVL02000, [] {
    CVTA.KVL02001 = Today();
    CVTA.KVL02012 = 0;
  });
  GLO.VENFECHA = 0;
  ui::START(Ventas);
  ASSERT_TRUE(server->WaitWindow(kTitle));
  const auto shown = [&] {
    const std::optional<ui::ControlState> s = server->State(kTitle, "Consolidación de Documentos");
    return s && !s->hidden;
  };
  EXPECT_FALSE(shown());
  for (const BYTE on : {BYTE{1}, BYTE{0}, BYTE{1}}) {
    SCOPED_TRACE(static_cast<int>(on));
    FileManager& sales = *Access::KVL02000;
    sales.Open();
    sales.Set();
    ASSERT_EQ(sales.TryNext(), Level::Benign);
    CVTA.KVL02012 = on;
    ASSERT_EQ(sales.Update(), Level::Benign);
    sales.Close();
    KVL_OK(server->PostTo(kTitle, ui::EventKind::GainFocus));
    bool followed = false;
    for (int i = 0; i < 100 && !followed; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      followed = shown() == (on != 0);
    }
    EXPECT_TRUE(followed);
  }
  KVL_OK(server->Menu(kTitle, "&1. Archivo|&Salir"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
}

}  // namespace
}  // namespace kvl

namespace kvl::frame_test {
namespace {

using test::FrameTest;
using test::kTitle;

// Where the user left the frame, how large and whether maximised, is where
// and how it opens the next time (the program's settings store).
TEST_F(FrameTest, TheFrameOpensWhereAndAsItWasLastClosed) {
  INIClass& settings = *KvlVenLoad().INIMgr();
  ui::START(Ventas);
  ASSERT_TRUE(server->WaitWindow(kTitle));
  EXPECT_TRUE(server->Snapshot(kTitle)->centred) << "the first opening has nothing kept";
  KVL_OK(server->Place(kTitle, ui::Rect{12, 34, 560, 380}));
  KVL_OK(server->Maximize(kTitle));
  KVL_OK(server->Menu(kTitle, "&1. Archivo|&Salir"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  EXPECT_EQ(settings.FetchLong("Ventas", "XPos"), 12);
  EXPECT_EQ(settings.FetchLong("Ventas", "Height"), 380);
  EXPECT_EQ(settings.FetchLong("Ventas", "Maximize"), 1);

  ui::START(Ventas);
  ASSERT_TRUE(server->WaitWindow(kTitle));
  const std::optional<ui::WindowModel> again = server->Snapshot(kTitle);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->at, (ui::Rect{12, 34, 560, 380}));
  EXPECT_TRUE(again->maximized);
  EXPECT_FALSE(again->centred);
  // Restored before closing: it is kept restored.
  KVL_OK(server->PostTo(kTitle, ui::EventKind::Restored));
  KVL_OK(server->CloseBox(kTitle));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  EXPECT_EQ(settings.FetchLong("Ventas", "Maximize", 1), 0);
  for (const char* key : {"XPos", "YPos", "Width", "Height", "Maximize"}) settings.Update("Ventas", key, "");
}

}  // namespace
}  // namespace kvl
