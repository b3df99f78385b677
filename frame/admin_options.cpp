// System options: the catalog trio over KVL91000 with three tabs, the third
// limited to the module chosen in its drop list; the report's title names
// the order or the module.
#include <memory>
#include <string>

#include "common/catalog/tab_children.h"
#include "frame/admin_lists.h"
#include "tables/control.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/core/text.h"
#include "runtime/storage/text_search.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/window.h"

namespace kvl {

// The columns its "contains" locators search, answered from an index.
const storage::TextSearch kSearchedDescriptions{KVL91000::F::KVL91003};

using namespace catalog;

namespace {

namespace d = ui::declare;

enum : ui::ControlId { kModulePrompt = 60, kModule = 61 };

// The modules as the list's drop list offers them.
const std::vector<std::string> kListModules = {"Archivo", "Catálogos", "Cuentas por cobrar", "Ventas",
                                               "Tráfico", "Combustible", "Taxis",  "Llantas",
                                               "Mantenimiento", "Almacén", "Utilerías"};

// The module tab 3 is held to (Loc:Modulo) in one open list.
struct ModuleChosen : WindowState {
  // Starts on "Archivo", so tab 3 has a module to be held to before the user chooses one.
  std::string module = kListModules.front();
};

// Returns a reference into the list's state, not a copy: the range of tab 3 keeps the address of
// this string.
const std::string& ModuleOf(const ListWindow& w) { return w.State<ModuleChosen>().module; }

}  // namespace

const Member& OpcionesDelSistema() {
  static const Member m = [] {
    Member c{Access::KVL91000, Relate::KVL91000};
    c.title = "Opciones del Sistema";
    c.asksPermission = false;
    c.holdsRow = false;
    c.autoSize = false;
    c.popupMenu = false;
    c.reportAlwaysEnabled = true;
    c.reportOpensTable = false;
    const FieldRef id{Access::KVL91000, KVL91000::F::KVL91001}, module{Access::KVL91000, KVL91000::F::KVL91002},
        description{Access::KVL91000, KVL91000::F::KVL91003};
    c.columns = {{"Iden.", 45, ui::Align::Right, "n_9", id},
                 {"Descripción", 200, ui::Align::Left, "s50", description},
                 {"Módulo", 127, ui::Align::Left, "s30", module}};
    const int moduleField = desc::KVL91000.findField(KVL91000::F::KVL91002);
    // The Contains locator searches the description column, the one kSearchedDescriptions names at
    // the top; a change of column here has to be made there too.
    c.tabs = {{"&1) Por Descripción", &KVL91000::AKDESCRIPCION, "Descripción:", "s50", LocatorKind::Contains},
              {"&2) Por Identificador", &KVL91000::PKIDENTIFICADOR, "Identificador:", "n_9b", LocatorKind::Incremental},
              {"&3) Por Módulo", &KVL91000::AKMODULO, "", "s50", LocatorKind::Incremental,
               [moduleField](ViewManager& view, const ListWindow& w) {
                 // The pointer lets the range read the module as it is when evaluated, so a new
                 // choice in the drop list counts at the next reset. Clip drops trailing blanks,
                 // so "Ventas  " is looked for as "Ventas".
                 const std::string* module = &ModuleOf(w);
                 view.AddRange(moduleField, [module] { return SqlValue(std::string(text::Clip(*module))); });
               }}};
    c.tipReport = "Catálogo de Opciones del Sistema";
    c.addControls = [](ui::WindowModel& model) {
      // On the tab it holds the list to.
      std::vector<ui::Control>& onTab3 = TabChildren(model, 2);
      onTab3.push_back(d::Prompt(kModulePrompt, "Módulo:"));
      // kListModules holds the same eleven names as the form's kOptionModules, with "Llantas" in
      // another place. A module added only to the form could be saved in an option but not chosen
      // on this tab.
      onTab3.push_back(d::DropList(kModule, "LOC:MODULO", kListModules));
    };
    c.state = [] { return std::make_unique<ModuleChosen>(); };
    c.opened = [](ListWindow& w) {
      // Bound here because both the window and the list's own state exist by now; the model is
      // built without either. Display then shows the starting module.
      w.window.Use(kModule, ui::Bind(w.State<ModuleChosen>().module));
      w.window.Display(kModule);
    };
    c.takeEvent = [](ListWindow& w, const ui::Event& e) {
      if (e.control != kModule ||
          (e.kind != ui::EventKind::NewSelection && e.kind != ui::EventKind::Accepted))
        return false;
      // Must come before the resets: it moves the choice from the control into the state, which
      // the range reads. In the other order the list would be filled with the previous module's
      // options.
      w.window.Update(kModule);
      w.list.ResetSort(true);
      w.list.ResetFromStart();
      return true;
    };
    c.reportTitle = "Reporte de opciones del sistema";
    // The order is the tab's number, counted from 1. On tab 3 with "Ventas" chosen the completion
    // is " del Módulo Ventas"; the leading space parts it from the title.
    c.titleSuffix = [](int order, const ListWindow& w) -> std::string {
      if (order == 1) return " ordenado por Descripción";
      if (order == 2) return " ordenado por Identificador";
      return " del Módulo " + std::string(text::Clip(ModuleOf(w)));
    };
    c.print = {{"QIDENTIFICADOR", id}, {"QMODULO", module, 50}, {"QDESCRIPCION", description, 50}};
    c.reportColumns = {{"Iden.", 0, 800, "n_4", "QIDENTIFICADOR", report::HAlign::Right},
                       {"Descripción", 1000, 3700, "s50", "QDESCRIPCION"},
                       {"Módulo", 4800, 2700, "s50", "QMODULO"}};
    c.entity = "Opción del Sistema";
    FormField identifier{"Identificador:", id, "n_9", "Identificador"};
    // The identifier is shown but cannot be typed over.
    identifier.readOnly = true;
    identifier.history = false;
    FormField moduleChoice{"Módulo:", module, "s50", "Modulo del Sistema"};
    moduleChoice.choices.assign(std::begin(kOptionModules), std::end(kOptionModules));
    // A new option is proposed with the first module, "Archivo", so the field does not start
    // empty.
    moduleChoice.proposed = kOptionModules[0];
    c.form = {identifier, moduleChoice, {"Descripción", description, "s50", "Descripcion"}};
    return c;
  }();
  return m;
}

// Supplies the three procedures declared in the header, all working from the one member above.
KVL_CATALOG_PROCEDURES(OpcionesDelSistema, BrowseKVL91000, ReporteKVL91000, UpdateKVL91000);

}  // namespace kvl
