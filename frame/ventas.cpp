#include "frame/ventas.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <utility>
#include <vector>

#include "data/frame/globals.h"
#include "frame/expiry.h"
#include "frame/kvlven.h"
#include "frame/main_menu.h"
#include "frame/parameters.h"
#include "frame/permissions.h"
#include "frame/seeding.h"
#include "frame/seeding_catalogs.h"
#include "tables/control.h"
#include "tables/maintenance_plans.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "tables/traffic_catalogs.h"
#include "runtime/abc/windows/menu_frame.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/report/output.h"
#include "runtime/storage/read_together.h"
#include "runtime/storage/backup.h"
#include "runtime/ui/thread.h"

namespace kvl {

namespace {

const std::string kTitleTail = "           Kavrel     ";

// A sibling system's table: stored in its folder's database, or the file
// that system writes.
bool SiblingExists(int element) { return storage::tableExists(GLO.VORN[element].View()); }

void ShowTime(ui::Window& w) {
  w.SetStatus(3, Format(Clock(), Picture::Of("@t4")));
  w.SetStatus(4, Format(Today(), Picture::Of("@d4")));
}

// The first record of a settings table into the buffer; false when the
// table holds none.
bool FirstRecord(FileManager& f) {
  f.Set();
  return f.TryNext() == Level::Benign;
}

// The tables the start-up, the seeding beside it and the parameters' form
// open one at a time, opened together first and closed again: a new
// company's are made at one commit per folder instead of one each, and the
// opens that follow find them made.
void MakeStartTables() {
  std::vector<FileManager*> tables = {Access::KVL91300, Access::KVL09000, Access::KVL02000, Access::KVL01000,
                                      Access::KVL03000, Access::KVL91000, Access::KVL91200, Access::KVL91100};
  for (const SeedCatalog& c : DefaultCatalogs()) tables.push_back(c.table.get());
  for (FileManager* f : ParametersFormTables()) tables.push_back(f);
  std::vector<std::pair<std::string, FileManager*>> byFolder;
  for (FileManager* f : tables)
    if (f != nullptr && std::none_of(byFolder.begin(), byFolder.end(), [f](const auto& e) { return e.second == f; }))
      byFolder.emplace_back(std::filesystem::path(f->FileName()).parent_path().string(), f);
  // An open in another folder ends the write making the tables: each
  // folder's go one after the other.
  std::stable_sort(byFolder.begin(), byFolder.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<FileManager*> opened;
  {
    const storage::OpenTogether together;
    for (const auto& [folder, f] : byFolder)
      if (f->TryOpen() == Level::Benign) opened.push_back(f);
  }
  for (FileManager* f : opened) f->Close();
}

struct Frame : MenuFrame {
  Frame() : MenuFrame(MainMenu()) {}

  ULONG logId = 0;  // the access-log row of this opening; 0 when none was added
  BYTE consolida = 0;

  void AddLogRow() {
    FileManager& log = *Access::KVL91300;
    log.ClearBuffer();
    BIT.KVL91301 = 0xFFFFFFFFu;
    log.SetAt(KVL91300::PKIDENTIFICADOR);
    const ULONG last = log.TryPrevious() == Level::Benign ? BIT.KVL91301 : 0;
    log.ClearBuffer();
    BIT.KVL91301 = last + 1;
    BIT.KVL91302 = GLO.USUACLAENTRO;
    BIT.KVL91303 = Today();
    BIT.KVL91304 = Clock();
    BIT.KVL91305 = 0;
    if (log.TryInsert() == Level::Benign)
      logId = BIT.KVL91301;
    else
      ui::MESSAGE("No se pudo grabar en el archivo", "A V I S O", ui::MessageIcon::Exclamation);
  }

  void CloseLogRow() {
    if (logId == 0) return;
    FileManager& log = *Access::KVL91300;
    log.ClearBuffer();
    BIT.KVL91301 = logId;
    if (log.TryFetch(KVL91300::PKIDENTIFICADOR) != Level::Benign) return;
    BIT.KVL91305 = Clock();
    if (log.TryUpdate() != Level::Benign)
      ui::MESSAGE("No se pudo actualizar el archivo", "A V I S O", ui::MessageIcon::Exclamation);
  }

  void SetItem(const char* menu, const char* caption, bool enabled) {
    if (const MenuEntry* e = MainMenuEntry(menu, caption)) {
      if (enabled)
        Win->Enable(e->no);
      else
        Win->Disable(e->no);
    }
  }
  // An item is enabled only when its procedure exists and its files do.
  void EnableWhen(const char* menu, const char* caption, bool files) {
    const MenuEntry* e = MainMenuEntry(menu, caption);
    if (e != nullptr && MenuProcedureFor(e->procedure) != nullptr) SetItem(menu, caption, files);
  }

  // The sales settings: the consolidation switch, the capture date while
  // none is set, the waybill switch. Answers whether the record exists.
  bool ReadSalesSettings() {
    FileManager& sales = *Access::KVL02000;
    consolida = 0;
    bool found = false;
    if (sales.TryOpen() == Level::Benign) {
      if (FirstRecord(sales)) {
        found = true;
        consolida = CVTA.KVL02012;
        if (GLO.VENFECHA == 0) GLO.VENFECHA = CVTA.KVL02001;
        GLO.CARTAPORTE = CVTA.KVL02019;
      }
      sales.Close();
    }
    // The consolidation item follows its switch, also when the switch is
    // turned on again while the frame is open.
    for (const MenuEntry& e : MainMenuEntries())
      if (e.shown == Shown::Consolidation) {
        if (consolida == 0)
          Win->Hide(e.no);
        else
          Win->Unhide(e.no);
      }
    return found;
  }

  static std::array<std::string, 4> NounsShown() {
    return {std::string(GLO.NOMBRES[1].View()), std::string(GLO.NOMBRES[2].View()),
            std::string(GLO.NOMBRES[3].View()), std::string(GLO.NOMBRES[4].View())};
  }

  // The noun-built captions after the nouns in force, remembered so the
  // timer relabels only when they change.
  void Relabel() {
    shownNouns_ = NounsShown();
    RewriteNounCaptions(*Win);
  }

  std::array<std::string, 4> shownNouns_{};

  static LONG FirstDate(FileManager& f, const LONG& field) {
    LONG date = 0;
    if (f.TryOpen() == Level::Benign) {
      if (FirstRecord(f)) date = field;
      f.Close();
    }
    return date;
  }

  int Init() override {
    const int level = MenuFrame::Init();
    if (level != Level::Benign) return level;
    MakeStartTables();
    // Beside the frame, not waited for.
    ui::START(GeneraInicial, 25000);
    Access::KVL91300->Open();
    AddLogRow();
    // Sibling systems' items.
    EnableWhen("Ventas", "Afectación de Documentos", SiblingExists(1) && SiblingExists(2));
    ReadNouns();
    if (INIClass* settings = KvlVenLoad().INIMgr())
      report::SetDefaultPrinterName(std::string(text::Clip(settings->Fetch(kPrinterSection, kPrinterKey))));
    ui::ShowWallpaper(*Win, "Fondo.jpg");
    Win->SetTitle(std::string(text::Clip(GLO.NOMBRE.View())) + kTitleTail);
    Usuarios(*Win);
    // Items the permissions left enabled stay so only while their files exist.
    if (!(SiblingExists(4) && SiblingExists(5) && SiblingExists(6))) SetItem("", "Afectación de Notas", false);
    if (!(SiblingExists(1) || SiblingExists(3) || SiblingExists(4)))
      SetItem("", "Sincronización de Información", false);
    if (ReadSalesSettings()) {
      // Offered as if chosen, once the opening steps are done.
      const MenuEntry* date = MainMenuEntry("Utilerias", "Fecha de Captura");
      if (date != nullptr && !Win->Disabled(date->no) && Today() != GLO.VENFECHA)
        Win->Post(ui::EventKind::Accepted, date->no);
    }
    GLO.CARFECHA = FirstDate(*Access::KVL01000, CCAR.KVL01022);
    GLO.KVLFECHA = FirstDate(*Access::KVL03000, CTRA.KVL03001);
    // The expiry notices come before the posted capture-date window.
    if (const MenuEntry* expiry = MainMenuEntry("Utilerias", "Consulta Vencimientos");
        expiry != nullptr && !Win->Disabled(expiry->no))
      ValidaVencimientos();
    // The seeding thread may have stored the nouns meanwhile.
    ReadNouns();
    Relabel();
    Win->SetStatus(2, std::string(text::Clip(GLO.USUANOMENTRO.View())));
    ShowTime(*Win);
    if (Win->Timer() < 1 || Win->Timer() > 100) Win->SetTimer(100);
    return level;
  }

  int Kill() override {
    CloseLogRow();
    Access::KVL91300->Close();
    return MenuFrame::Kill();
  }

  int TakeWindowEvent() override {
    switch (Event()) {
      case ui::EventKind::Timer:
        ShowTime(*Win);
        // A noun stored meanwhile ("Parámetros del Sistema") relabels the menu.
        if (NounsShown() != shownNouns_) Relabel();
        break;
      case ui::EventKind::GainFocus:
        ReadSalesSettings();
        Relabel();
        break;
      default:
        break;
    }
    return MenuFrame::TakeWindowEvent();
  }

  void PrintSetup() override { ConfiguraImpresora(); }
};

}  // namespace

void ConfiguraImpresora() {
  std::string printer = report::DefaultPrinterName();
  if (!ui::PRINTERSETUP("Configura Impresora", printer)) return;
  report::SetDefaultPrinterName(printer);
  if (INIClass* settings = KvlVenLoad().INIMgr()) settings->Update(kPrinterSection, kPrinterKey, printer);
}

void ReadNouns() {
  FileManager& control = *Access::KVL09000;
  bool found = false;
  if (control.TryOpen() == Level::Benign) {
    found = FirstRecord(control);
    if (found) {
      GLO.NOMBRES[1] = MCTRL.KVL09001;
      GLO.NOMBRES[2] = MCTRL.KVL09002;
      GLO.NOMBRES[3] = MCTRL.KVL09003;
      GLO.NOMBRES[4] = MCTRL.KVL09005;
    }
    control.Close();
  }
  if (!found)
    for (int i = 0; i < 4; ++i) GLO.NOMBRES[i + 1] = kDefaultNouns[i];
}

void Ventas() {
  ui::WindowModel m;
  m.title = "Kavrel";
  m.kind = ui::WindowKind::Frame;
  m.resizable = m.maximizable = m.iconizable = true;
  // The office works in the program all day: its frame takes the screen.
  m.maximized = true;
  m.icon = "Vorn.ico";
  MenuLayout layout;
  layout.waybill = GLO.SIS[3] == 1;
  layout.ownReceivables = GLO.CARVORN == 0;
  layout.supervisor = GLO.ENTROSUPER == 1;
  m.menubar = BuildMainMenu(layout);
  m.status = {{200, ""}, {80, ""}, {60, ""}, {0, ""}};
  ui::Window window(m);
  // The clock goes on behind the frame's own modal windows and boxes.
  window.KeepTicking([&window] { ShowTime(window); });
  Frame frame;
  frame.Win = &window;
  frame.Errors = KvlVenLoad().GlobalErrors();
  frame.ProcedureName = "Ventas";
  // The frame opens where, as large and as maximised as it was last closed.
  frame.INIMgr = KvlVenLoad().INIMgr();
  frame.Run();
}

}  // namespace kvl
