// Access permissions: the catalog trio over the access rows joined to the
// collaborator (through its alias KVL01610) and the option. Departures: three
// tabs, two of them held to the collaborator or the option of the moment, with
// a button each to choose it; the report titled by the tab; no permission, no
// auto-size, no hold before change or delete, a report button never disabled,
// the column layer's right-click menu without "&Reporte", a header sort over
// every row whatever the tab;
// the form's ids must name an existing row (0 included: the picker opens).
#include "frame/access_permissions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/catalog/tab_children.h"
#include "tables/collaborators.h"
#include "tables/control.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/browse/view_manager.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"

namespace kvl {

using namespace catalog;

namespace {

namespace d = ui::declare;

enum : ui::ControlId { kPickCollaborator = 201, kCollaboratorShown = 202, kPickOption = 203, kOptionShown = 204 };

// The value a tab holds the list to, and the text shown beside its button.
struct TabValue {
  std::int64_t id = 0;
  std::string shown;
};

// What one open list holds its tabs to: the collaborator (tab 2) and the
// option (tab 3).
struct HeldRows : WindowState {
  TabValue collaborator, option;
};

void TakeCollaborator(HeldRows& held) {
  held.collaborator = {ACOL.KVL01601, std::string(text::Clip(ACOL.KVL01604.View()))};
}
void TakeOption(HeldRows& held) {
  held.option = {OPC.KVL91001, std::string(text::Clip(OPC.KVL91003.View()))};
}

void ShowTabValues(const ListWindow& w) {
  const HeldRows& held = w.State<HeldRows>();
  w.window.Set(kCollaboratorShown, ui::Prop::Value, held.collaborator.shown);
  w.window.Set(kOptionShown, ui::Prop::Value, held.option.shown);
}

// The tab's button: the picker with request 4; a chosen row becomes the
// tab's value (a cancelled or missing picker keeps it), and the list is read
// again from its start.
void PickForTab(ListWindow& w, const char* picker, void (*take)(HeldRows&)) {
  w.window.Update();
  if (OpenPicker(picker)) take(w.State<HeldRows>());
  ShowTabValues(w);
  w.list.ResetFromStart();
}

bool TakeListEvent(ListWindow& w, const ui::Event& e) {
  if (e.kind == ui::EventKind::Accepted && e.control == kPickCollaborator) {
    PickForTab(w, "BrowseKVL01610", TakeCollaborator);
    return true;
  }
  if (e.kind == ui::EventKind::Accepted && e.control == kPickOption) {
    PickForTab(w, "BrowseKVL91000", TakeOption);
    return true;
  }
  // A tab selected takes the collaborator and the option of the highlighted row.
  if (e.kind == ui::EventKind::NewSelection) {
    const ui::Control* c = w.window.Find(e.control);
    const int row = w.list.Selection();
    if (c && c->kind == ui::ControlKind::Sheet && row >= 1 && row <= static_cast<int>(w.list.Rows().size()) &&
        w.list.View().Reget(w.list.Rows()[static_cast<std::size_t>(row - 1)].mark.position)) {
      TakeCollaborator(w.State<HeldRows>());
      TakeOption(w.State<HeldRows>());
      ShowTabValues(w);
    }
  }
  return false;
}

// The range of a tab: the field held to the tab's value.
std::function<void(ViewManager&, const ListWindow&)> HeldTo(storage::FieldName field, TabValue HeldRows::*value) {
  return [field, value](ViewManager& view, const ListWindow& w) {
    const TabValue* held = &(w.State<HeldRows>().*value);
    view.AddRange(view.Primary().Stored().findField(field), [held] { return SqlValue{held->id}; });
  };
}

std::string ReportSuffix(int order, const ListWindow& w) {
  const HeldRows& held = w.State<HeldRows>();
  if (order == 2) return " del Colaborador " + held.collaborator.shown;
  if (order == 3) return " de la opción " + held.option.shown;
  return " ordenado por Identificador";
}

// The fields the query editor offers (the switch as a check box).
constexpr const char* kQueryFields =
    "ACC:Identificador del Colaborador¦0¦ACC:KVL91101¦@n03¦4¦2¦1¦¦¦«"
    "ACC:Identificador¦0¦ACC:KVL91102¦@n-14¦4¦2¦1¦¦¦«"
    "ACC:¿Accesa?¦0¦ACC:KVL91103¦@n1¦1¦2¦2¦¦¿Accesa?¦«";

}  // namespace

const Member& PermisosDeAccesos() {
  static const Member m = [] {
    Member c{Access::KVL91100, Relate::KVL91100};
    c.title = "Permisos de Accesos";
    c.asksPermission = false;
    c.autoSize = false;
    c.holdsRow = false;
    c.popupMenu = false;
    c.reportAlwaysEnabled = true;
    c.reportOpensTable = false;

    const FieldRef collaborator{Access::KVL91100, KVL91100::F::KVL91101}, option{Access::KVL91100, KVL91100::F::KVL91102},
        allowed{Access::KVL91100, KVL91100::F::KVL91103};
    const FieldRef shortName{Access::KVL01610, KVL01600::F::KVL01604}, module{Access::KVL91000, KVL91000::F::KVL91002},
        description{Access::KVL91000, KVL91000::F::KVL91003};
    c.joins = {Related(Access::KVL01610, KVL91100::FKCOLABORADOR),
               Related(Access::KVL91000, KVL91100::FKOPCION)};
    const auto yesNo = [] { return std::string(ACC.KVL91103 != 0 ? "SI" : "NO"); };
    c.columns = {{"Colaborador", 0, ui::Align::Right, "n03", collaborator},
                 {"Colaborador", 46, ui::Align::Left, "s10", shortName},
                 {"Clave", 0, ui::Align::Right, "n_10", option},
                 {"Módulo", 125, ui::Align::Left, "s30", module},
                 {"Descripción", 166, ui::Align::Left, "s40", description},
                 {"¿Accesa?", 0, ui::Align::Left, "n1", allowed},
                 {"¿Accesa?", 8, ui::Align::Left, "s2", allowed, yesNo, "", "Loc:SINO"}};
    // The column layer and saved queries; its right-click menu has no
    // "&Reporte", and a header sort shows every row whatever the tab.
    c.mainList = MainList{"BROWSEKVL91100", kQueryFields, "KvlVen.INI"};
    c.mainList->reportInMenu = false;
    c.mainList->sortKeepsTabRange = false;
    c.mainList->tabEndsSort = false;
    // Tabs locate by keys typed on the list; tabs 2 and 3 are held to the
    // collaborator and the option of the moment.
    c.tabs = {{"&1) Por Identificador", &KVL91100::PKUNICA, "", "n03", LocatorKind::Incremental},
              {"&2) Por Colaborador", &KVL91100::FKCOLABORADOR, "", "n03", LocatorKind::Incremental,
               HeldTo(KVL91100::F::KVL91101, &HeldRows::collaborator)},
              {"&3) Por Opción", &KVL91100::FKOPCION, "", "n-14", LocatorKind::Incremental,
               HeldTo(KVL91100::F::KVL91102, &HeldRows::option)}};
    c.addControls = [](ui::WindowModel& model) {
      ui::Control collaboratorButton = d::Button(kPickCollaborator, "Selecciona Colaborador");
      collaboratorButton.tip = "Busca Colaborador";
      ui::Control optionButton = d::Button(kPickOption, "Selecciona Opción");
      optionButton.tip = "Busca Opción";
      // Each on its tab.
      std::vector<ui::Control>& onTab2 = TabChildren(model, 1);
      onTab2.push_back(collaboratorButton);
      onTab2.push_back(d::String(kCollaboratorShown, "", "", "@s10"));
      std::vector<ui::Control>& onTab3 = TabChildren(model, 2);
      onTab3.push_back(optionButton);
      onTab3.push_back(d::String(kOptionShown, "", "", "@s50"));
    };
    c.state = [] { return std::make_unique<HeldRows>(); };
    c.opened = [](ListWindow& w) { ShowTabValues(w); };
    c.takeEvent = TakeListEvent;

    c.reportTitle = "Reporte de Permisos de Accesos";
    c.titleSuffix = ReportSuffix;
    c.print = {{"QIDENTIFICADOR", option},
               {"QMODULO", module, 50},
               {"QDESCRIP", description, 50},
               {"QACCESA", allowed, 0, [yesNo] { return report::Value(yesNo()); }}};
    c.reportColumns = {{"Iden.", 0, 700, "n_3", "QIDENTIFICADOR", report::HAlign::Right},
                       {"Módulo", 800, 3500, "s50", "QMODULO"},
                       {"Descripción", 4400, 2400, "s30", "QDESCRIP"},
                       {"¿Accesa?", 6900, 600, "s2", "QACCESA"}};

    c.entity = "Registro";
    FormField who{"Colaborador:", collaborator, "n_3", "Identificador del Colaborador", false, true,
                  Lookup{Access::KVL01610, KVL01600::F::KVL01601, &KVL01610::PKID_COLABORADOR, "BrowseKVL01610", "Busca ",
                         shortName, "s10", true}};
    FormField what{"Opciòn:", option, "n_10b", "Identificador", false, true,
                   Lookup{Access::KVL91000, KVL91000::F::KVL91001, &KVL91000::PKIDENTIFICADOR, "BrowseKVL91000", "Busca ",
                          description, "s50", true}};
    FormField access{"¿ Accesa ?", allowed, "", ""};
    access.checkBox = true;
    c.form = {who, what, access};
    return c;
  }();
  return m;
}

KVL_CATALOG_PROCEDURES(PermisosDeAccesos, BrowseKVL91100, ReporteKVL91100, UpdateKVL91100);

}  // namespace kvl
