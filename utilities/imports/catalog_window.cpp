// "Importación de Catálogos": the routes file with its fee kind and the
// files of units, drivers, fuel notes, kilometre readings and spare parts,
// each imported in a pass of its own; the end and what each pass left out
// or why it failed in one box, and the window closes.
#include <string>
#include <vector>

#include "data/frame/globals.h"
#include "frame/kvlven.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/handled_window.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/articles.h"
#include "tables/catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/meters_and_tools.h"
#include "tables/sales.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/units.h"
#include "utilities/imports/imports.h"

namespace kvl {

namespace {

namespace d = ui::declare;

constexpr const char* kProcedure = "ImportaRutas";
constexpr const char* kTitle = "Importación de Catálogos";

enum : ui::ControlId {
  kAccept = 1, kRoutesPrompt, kRoutes, kFeePrompt, kFee,
  kUnitsPrompt, kUnitsButton, kUnits,
  kDriversPrompt, kDriversButton, kDrivers,
  kFuelPrompt, kFuelButton, kFuel,
  kReadingsPrompt, kReadingsButton, kReadings,
  kPartsPrompt, kPartsButton, kParts,
  kRoutesButton, kClose,
};

// RoutesPass::PutFee compares these texts word for word; one changed here alone would leave the
// route's fee unwritten without an error.
const std::vector<std::string> kFees = {"Por Tonelada", "Por Viaje", "Por Litro 1", "Por Litro 2"};

// Holds the paths and the fee that ImportaRutas binds to the entries. Update brings the screen
// into these fields and Display shows them again, so each handler starts with Update and shows
// what it changed.
struct CatalogWindow : HandledWindow {
  Str<260> routes;
  Str<20> fee;
  Str<260> units, drivers, fuel, readings, parts;

  int Init() override {
    const int level = WindowManager::Init();
    // The unit and driver captions follow the configured nouns.
    const std::string unit = text::Clipped(GLO.NOMBRES[1].View()), driver = text::Clipped(GLO.NOMBRES[3].View());
    // Replaces the fixed captions given in ImportaRutas, which is why it runs after the base Init,
    // on a window that exists.
    Win->Set(kUnitsPrompt, ui::Prop::Text, unit + ":");
    Win->Set(kDriversPrompt, ui::Prop::Text, driver + ":");
    Win->Set(kUnitsButton, ui::Prop::Tip, "Busca Archivo de " + unit);
    Win->Set(kDriversButton, ui::Prop::Tip, "Busca Archivo de " + driver);
    // The fee applies to routes only, so it waits until ChooseRoutes has a file. Accept stays
    // enabled, so the other files can be imported without routes.
    Win->Disable(kFee);
    routes.Clear();
    Win->Display();
    return level;
  }

  // A catalog file's dialog: its answer (blank when cancelled) replaces the path.
  void Choose(Str<260>& path, ui::ControlId entry, const char* masks) {
    // Keeps what was typed in the entries before the dialog opens; the path being edited is also
    // handed to it.
    Win->Update();
    const std::string chosen = imports::ChooseFile("Selecciona Archivo", path.View(), masks);
    // An answer that does not pass this test leaves the earlier path in place.
    if (ChosenPathFits(path, chosen)) path = chosen;
    Win->Display(entry);
  }

  // Chooses the routes file and sets the fee and Accept by the path that results, not by the
  // answer alone: if the answer was not taken over, the earlier path decides.
  void ChooseRoutes() {
    Win->Update();
    const std::string chosen = imports::ChooseFile("Selecciona Archivo ASCII", routes.View(), "Archivo ASCII|*.Csv");
    if (ChosenPathFits(routes, chosen)) routes = chosen;
    if (!imports::EndsInCsv(routes.View())) {
      Win->Disable(kAccept);
      Win->Disable(kFee);
      fee.Clear();
    } else {
      Win->Enable(kAccept);
      Win->Enable(kFee);
      // Each accepted choice sets the fee back to this kind, so another kind must be picked after
      // the file.
      fee = "Por Litro 1";
      Win->Select(kAccept);
    }
    Win->Display();
  }

  // Collects the paths, runs the import and shows one message for all passes. With no file at all
  // the window stays open on the routes button; after an import it closes, even if a pass failed.
  void Accept() {
    Win->Update();
    imports::CatalogFiles files;
    files.routes = text::Clipped(routes.View());
    files.fee = text::Clipped(fee.View());
    files.units = text::Clipped(units.View());
    files.drivers = text::Clipped(drivers.View());
    files.fuelNotes = text::Clipped(fuel.View());
    files.readings = text::Clipped(readings.View());
    files.spareParts = text::Clipped(parts.View());
    if (files.routes.empty() && files.units.empty() && files.drivers.empty() && files.fuelNotes.empty() &&
        files.readings.empty() && files.spareParts.empty()) {
      ui::MESSAGE(imports::kNoFiles, imports::kNotice, ui::MessageIcon::Exclamation);
      Win->Select(kRoutesButton);
      return;
    }
    Win->Set(0, ui::Prop::Cursor, std::int64_t{1});
    const imports::CatalogResult result = imports::ImportCatalogs(files);
    Win->Set(0, ui::Prop::Cursor, std::int64_t{0});
    // The closing text is left out when the import was stopped, since the later passes did not
    // run.
    std::string shown = result.stopped ? std::string() : std::string(imports::kDone);
    bool failed = result.stopped;
    for (const auto& pass : result.passes) {
      const std::string summary = imports::Summary(pass.caption, pass.outcome);
      if (!pass.outcome.ok()) failed = true;
      // The separator goes only between texts. After a full import the closing text comes first
      // and each summary follows "||"; after a stopped one the first summary starts the message.
      // Empty summaries add nothing.
      if (!summary.empty()) shown += (shown.empty() ? "" : "||") + summary;
    }
    ui::MESSAGE(shown, imports::kNotice, failed ? ui::MessageIcon::Exclamation : ui::MessageIcon::Asterisk);
    SetResponse(Response::Completed);
    Win->Close();
  }
};

}  // namespace

void ImportaRutas() {
  GLOBALREQUEST = 0;
  GLOBALRESPONSE = 0;
  // Declared before the window objects, so it is destroyed after them and the tables stay open as
  // long as a handler may use them.
  const OpenTables open({&*Access::KVL01200, &*Access::KVL03400, &*Access::KVL03410, &*Access::KVL03200,
                         &*Access::KVL03210, &*Access::KVL03600, &*Access::KVL03940, &*Access::KVL09700,
                         &*Access::KVL05100, &*Access::KVL02000, &*Access::KVL00600});
  CatalogWindow wm;
  wm.ProcedureName = kProcedure;
  wm.Errors = KvlVenLoad().GlobalErrors();
  wm.CancelControl = kClose;

  ui::WindowModel m;
  m.title = kTitle;
  m.icon = "~Vorn.ico";
  // Builds one file line: caption, search button and path entry. The use name serves both
  // controls, so "UNIDADES" gives "?UNIDADES" for the button and "LOC:UNIDADES" for the entry.
  const auto fileRow = [](ui::ControlId prompt, ui::ControlId button, ui::ControlId entry, const char* caption,
                          const char* tip, const char* use, int y) {
    return std::vector<ui::Control>{
        d::At(d::Prompt(prompt, caption), 8, y + 2, 56, 10),
        d::At(d::Finder(button, std::string("?") + use, tip), 66, y, 14, 14),
        d::At(d::Entry(entry, std::string("LOC:") + use, "@s260"), 84, y + 1, 250, 12)};
  };
  m.at = {0, 0, 344, 170};
  m.controls = {
      d::At(d::Tip(d::Button(kAccept, "&Acepta", true), "Acepta proceso de importación de archivos"), 228, 148,
            50, 14),
      d::At(d::Prompt(kRoutesPrompt, "Rutas:"), 8, 10, 56, 10),
      d::At(d::Entry(kRoutes, "LOC:ARCHIVOASCII", "@s260"), 84, 9, 250, 12),
      d::At(d::Prompt(kFeePrompt, "Tipo de Cuota:"), 8, 28, 56, 10),
      d::At(d::DropList(kFee, "LOC:TARIFA", kFees), 84, 27, 90, 12)};
  // The five lines stand 18 apart, at 46, 64, 82, 100 and 118. The last entry ends at 118 + 1 + 12
  // = 131, above the buttons at 148; a sixth line would reach 149 and overlap them.
  int y = 46;
  for (const auto& row : {fileRow(kUnitsPrompt, kUnitsButton, kUnits, "Unidades:", "Busca Archivo de Unidades",
                                  "UNIDADES", y),
                          fileRow(kDriversPrompt, kDriversButton, kDrivers, "Operadores:", "Operadores", "OPERADORES",
                                  y + 18),
                          fileRow(kFuelPrompt, kFuelButton, kFuel, "Combustible:", "Combustible", "COMBUSTIBLE",
                                  y + 36),
                          fileRow(kReadingsPrompt, kReadingsButton, kReadings, "Movimientos:", "Movimientos", "KMS",
                                  y + 54),
                          fileRow(kPartsPrompt, kPartsButton, kParts, "Refacciones:", "Busca Archivo de Refacciones",
                                  "REFACCIONES", y + 72)})
    m.controls.insert(m.controls.end(), row.begin(), row.end());
  m.controls.push_back(d::At(d::Finder(kRoutesButton, "?BuscaArchivo", "Busca Archivo ASCII"), 66, 8, 14, 14));
  m.controls.push_back(d::At(d::Tip(d::Button(kClose, "&Cierra"), "Cierra"), 284, 148, 50, 14));

  constexpr const char* kAscii = "Archivo ASCII|*.csv";
  // The handlers refer to wm, which owns this list, so they do not outlive it.
  wm.accepted = {{kRoutesButton, [&wm] { wm.ChooseRoutes(); }},
                 {kUnitsButton, [&wm] { wm.Choose(wm.units, kUnits, kAscii); }},
                 {kDriversButton, [&wm] { wm.Choose(wm.drivers, kDrivers, kAscii); }},
                 {kFuelButton, [&wm] { wm.Choose(wm.fuel, kFuel, kAscii); }},
                 {kReadingsButton, [&wm] { wm.Choose(wm.readings, kReadings, kAscii); }},
                 {kPartsButton, [&wm] { wm.Choose(wm.parts, kParts, "All Files|*.csv"); }},
                 {kAccept, [&wm] { wm.Accept(); }}};
  // Declared after wm, so it is destroyed first; its bindings point into the fields of wm.
  ui::Window window(m);
  window.Use(kRoutes, ui::Bind(wm.routes));
  window.Use(kFee, ui::Bind(wm.fee));
  window.Use(kUnits, ui::Bind(wm.units));
  window.Use(kDrivers, ui::Bind(wm.drivers));
  window.Use(kFuel, ui::Bind(wm.fuel));
  window.Use(kReadings, ui::Bind(wm.readings));
  window.Use(kParts, ui::Bind(wm.parts));
  // Init and the handlers work through this pointer, so it must be set before Run.
  wm.Win = &window;
  GLOBALRESPONSE = wm.Run();
}

namespace {
const ui::ProcedureRegistration registration(kProcedure, ImportaRutas);
}  // namespace

}  // namespace kvl
