// "Importación de Cuentas por Cobrar": the movement type and the file of
// open receivables; each run imports the file in one pass and the window
// stays open for another.
#include <string>

#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "frame/kvlven.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/handled_window.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/clients.h"
#include "tables/receivables.h"
#include "utilities/imports/imports.h"

namespace kvl {

namespace {

namespace d = ui::declare;

constexpr const char* kProcedure = "ImportaMovimiento";
constexpr const char* kTitle = "Importación de Cuentas por Cobrar";
constexpr const char* kTypeLabel = "KVL01700";

// Ids start at 1, so none of them meets the 0 that Accept passes to Set when it changes the
// cursor.
enum : ui::ControlId {
  kTypeButton = 1, kTypePrompt, kType, kTypeName, kFileButton, kFilePrompt, kFile, kAccept, kClose,
};

// The three fields are what the controls show: ImportaMovimiento binds them to the window before
// Run, so a handler changes a field and then redisplays. Win has to be set before any handler
// runs.
struct ReceivablesWindow : HandledWindow {
  ULONG type = 0;
  Str<30> typeName;
  Str<260> file;

  int Init() override {
    const int level = WindowManager::Init();
    file.Clear();
    Win->Display();
    return level;
  }

  void ShowType() {
    // A type of 0 means none chosen, so the name is blanked instead of looked up.
    typeName = type != 0 ? BuscaDescripcion(type, kTypeLabel) : std::string();
    Win->Display();
  }

  void PickType() {
    Win->Update();
    // The result replaces the type whatever it is; a 0 leaves no type chosen and ShowType then
    // blanks the name.
    type = static_cast<ULONG>(ValidaClave(0, kTypeLabel, "", 0));
    ShowType();
  }

  void TypeTaken() {
    // A typed 0 skips the validation and just clears the name; Accept is where a missing type
    // stops the import.
    if (type != 0) type = static_cast<ULONG>(ValidaClave(type, kTypeLabel, "Cargo", 1));
    ShowType();
  }

  void ChooseFile() {
    Win->Update();
    const std::string chosen = imports::ChooseFile("Selecciona Archivo ASCII", file.View(), "Archivo ASCII|*.Csv");
    // A path that does not fit the field leaves the earlier one in place, and the extension test
    // below then judges that kept path.
    if (ChosenPathFits(file, chosen)) file = chosen;
    if (!imports::EndsInCsv(file.View())) {
      Win->Disable(kAccept);
    } else {
      Win->Enable(kAccept);
      Win->Select(kAccept);
    }
    Win->Display();
  }

  // Checks the type first and the file second. Either gap moves the focus to the control that
  // fills it and returns before anything is imported.
  void Accept() {
    Win->Update();
    if (type == 0) {
      Win->Select(kType);
      return;
    }
    if (text::Clip(file.View()).empty()) {
      ui::MESSAGE(imports::kNoAsciiFile, imports::kNotice, ui::MessageIcon::Exclamation);
      Win->Select(kFileButton);
      return;
    }
    // The import runs synchronously between the two cursor settings, and the second comes before
    // the message so that the message shows with the cursor back at 0.
    Win->Set(0, ui::Prop::Cursor, std::int64_t{1});
    const imports::Outcome outcome = imports::ImportReceivables(text::Clipped(file.View()), type);
    Win->Set(0, ui::Prop::Cursor, std::int64_t{0});
    // Success shows kDone, then "||" and the summary if there is one. A failed run has no kDone,
    // so its summary stands alone, without the separator.
    std::string shown = outcome.ok() ? std::string(imports::kDone) : std::string();
    const std::string summary = imports::Summary("Cuentas por Cobrar", outcome);
    if (!summary.empty()) shown += (shown.empty() ? "" : "||") + summary;
    ui::MESSAGE(shown, imports::kNotice, outcome.ok() ? ui::MessageIcon::Asterisk : ui::MessageIcon::Exclamation);
  }
};

}  // namespace

void ImportaMovimiento() {
  GLOBALREQUEST = 0;
  GLOBALRESPONSE = 0;
  // Declared before the window objects, so it is destroyed after them and covers the whole of Run.
  const OpenTables open({&*Access::KVL00100, &*Access::KVL00120, &*Access::KVL01700, &*Access::KVL01800,
                         &*Access::KVL01820, &*Access::KVL01000});
  ReceivablesWindow wm;
  wm.ProcedureName = kProcedure;
  wm.Errors = KvlVenLoad().GlobalErrors();
  // The close button is named here and so has no entry in the accepted list below.
  wm.CancelControl = kClose;

  ui::WindowModel m;
  m.title = kTitle;
  m.icon = "~Vorn.ico";
  m.at = {0, 0, 300, 80};
  m.controls = {
      d::At(d::Finder(kTypeButton, "?BuscaTipo", "Busca Tipo de Movimiento"), 8, 8, 14, 14),
      d::At(d::Prompt(kTypePrompt, "Tipo de Movimiento:"), 26, 10, 70, 10),
      d::At(d::Tip(d::Entry(kType, "LOC:CONCEPTOP", "@n_3"), "Tipo Movto. Padre"), 98, 9, 30, 12),
      d::At(d::String(kTypeName, "", "LOC:DESCON", "@s30"), 134, 10, 158, 10),
      d::At(d::Finder(kFileButton, "?BuscaArchivo", "Busca Archivo ASCII"), 8, 28, 14, 14),
      d::At(d::Prompt(kFilePrompt, "Archivo ASCII:"), 26, 30, 70, 10),
      d::At(d::Entry(kFile, "LOC:ARCHIVOASCII", "@s260"), 98, 29, 194, 12),
      d::At(d::Tip(d::Button(kAccept, "&Acepta", true), "Acepta Proceso de Importación de Archivos"), 186, 58, 50,
            14),
      d::At(d::Tip(d::Button(kClose, "Cierra"), "Cierra"), 242, 58, 50, 14)};
  // The handlers hold wm by reference, which is valid because wm outlives the Run call at the end
  // of this function.
  wm.accepted = {{kTypeButton, [&wm] { wm.PickType(); }},
                 {kType, [&wm] { wm.TypeTaken(); }},
                 {kFileButton, [&wm] { wm.ChooseFile(); }},
                 {kAccept, [&wm] { wm.Accept(); }}};
  ui::Window window(m);
  window.Use(kType, ui::Bind(wm.type));
  window.Use(kTypeName, ui::Bind(wm.typeName));
  window.Use(kFile, ui::Bind(wm.file));
  // The handlers reach the window through this pointer, so it is set after the bindings and before
  // Run.
  wm.Win = &window;
  GLOBALRESPONSE = wm.Run();
}

namespace {
// Built during static initialisation, it ties the name in kProcedure to the function.
const ui::ProcedureRegistration registration(kProcedure, ImportaMovimiento);
}  // namespace

}  // namespace kvl
