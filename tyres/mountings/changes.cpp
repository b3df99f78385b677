// The tyre changes window "Cambios de Llantas": the open mountings of one
// unit or trailer; "&Desmontaje" closes the selected one on the window's
// date and collaborator, and "&Reporte" prints the equipment's tyres.
#include <memory>
#include <string>

#include "common/catalog/main_list.h"
#include "common/catalog/tab_children.h"
#include "common/fleet/equipment_kind.h"
#include "common/nouns/nouns.h"
#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/browse/view_manager.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/window.h"
#include "tables/collaborators.h"
#include "tables/tyres.h"
#include "tyres/mountings/mountings.h"

namespace kvl {

using namespace catalog;

namespace {

namespace d = ui::declare;
using F = KVL04900::F;

FieldRef Own(storage::FieldName f) { return {Access::KVL04900, f}; }

enum : ui::ControlId {
  kKind = kMemberControls, kEquipmentPrompt, kEquipment, kEquipmentButton, kEquipmentText, kDatePrompt,
  kDate, kDateButton, kCollaboratorPrompt, kCollaborator, kCollaboratorButton, kCollaboratorName,
};

// The choices of one open window.
struct EquipmentChosen : WindowState {
  // Holds the fixed word stored in the mountings, since the list's range compares it with
  // KVL04901. The noun on screen is only a translation made by the binding.
  Str<20> kind{"Unidad"};
  // 0 means none chosen.
  ULONG equipment = 0;
  Str<10> equipmentText;
  LONG date = 0;
  ULONG collaborator = 0;
  Str<30> collaboratorName;
  // Kept in the window's state because HandTo stores only the address, and the form reads it after
  // BeforeDismount has returned.
  mountings::Handover handover;
};

// The name under which ValidaClave looks up the equipment, units or trailers according to the
// kind.
std::string_view Label(std::string_view kind) { return mountings::IsUnit(kind) ? "KVL03210" : "KVL03310"; }

// Works out the two texts that depend on the chosen numbers, then redraws. A number of 0 gives an
// empty text without a lookup.
void ShowChoices(ListWindow& w) {
  EquipmentChosen& c = w.State<EquipmentChosen>();
  c.equipmentText = mountings::EconomicNumber(c.kind.View(), c.equipment);
  c.collaboratorName = c.collaborator == 0 ? std::string() : BuscaDescripcion(c.collaborator, "KVL01600");
  w.window.Display();
}

// The range values are lambdas over the window's state, so reading the list from its start is
// enough to apply a new kind or equipment.
void ReadAgain(ListWindow& w) {
  ShowChoices(w);
  w.list.ResetSort(true);
  w.list.ResetFromStart();
}

// Handles the accepted choices above the list. True tells the caller that the event was dealt with
// here; everything else returns false.
bool TakeEvent(ListWindow& w, const ui::Event& e) {
  if (e.kind != ui::EventKind::Accepted) return false;
  EquipmentChosen& c = w.State<EquipmentChosen>();
  switch (e.control) {
    // The equipment number stays as it is: with 12 entered, changing the kind lists trailer 12 in
    // place of unit 12.
    case kKind: w.window.Update(); ReadAgain(w); return true;
    case kEquipment:
      w.window.Update();
      // A typed 0 clears the choice without a lookup. Any other number is replaced by what
      // ValidaClave returns, so the list follows the checked number and not the typed one.
      if (c.equipment != 0) c.equipment = static_cast<ULONG>(ValidaClave(c.equipment, Label(c.kind.View()), "", 0));
      ReadAgain(w);
      return true;
    case kEquipmentButton:
      // The button passes 0 and not the number on screen, and takes whatever comes back as the new
      // choice.
      c.equipment = static_cast<ULONG>(ValidaClave(0, Label(c.kind.View()), "", 0));
      ReadAgain(w);
      return true;
    case kDate: w.window.Update(); return true;
    case kDateButton: {
      // Typed values are brought into the variables first, because the Display below redraws every
      // entry from them.
      w.window.Update();
      CalendarClass calendar;
      // The date changes only when the calendar reports a choice; otherwise the earlier one
      // stands.
      if (calendar.Ask("Selecciona Fecha", c.date)) c.date = calendar.SelectedDate;
      w.window.Display();
      return true;
    }
    case kCollaborator:
      w.window.Update();
      if (c.collaborator != 0) c.collaborator = static_cast<ULONG>(ValidaClave(c.collaborator, "KVL01600", "", 0));
      // The collaborator is no part of the list's range, so the texts are redrawn and the list is
      // not read again.
      ShowChoices(w);
      return true;
    case kCollaboratorButton:
      c.collaborator = static_cast<ULONG>(ValidaClave(0, "KVL01600", "", 0));
      ShowChoices(w);
      return true;
    default: return false;
  }
}

// No form without a date and a collaborator: the cursor goes to the one
// missing. The form takes both from this window.
void BeforeDismount(ListWindow& w) {
  // Only the dismount goes through this check; any other request passes on unchanged.
  if (GLOBALREQUEST != Request::Change) return;
  EquipmentChosen& c = w.State<EquipmentChosen>();
  // Takes in an entry still being typed, so that the test below sees what is on the screen.
  w.window.Update();
  if (c.collaborator == 0 || c.date == 0) {
    // With both missing the cursor goes to the collaborator first; the date gets it once a
    // collaborator is there.
    w.window.Select(c.collaborator == 0 ? kCollaborator : kDate);
    // Clearing the request is what keeps the form from opening.
    GLOBALREQUEST = 0;
    return;
  }
  // Filled again before each form, since the form drops the handed pointer once it has read it.
  c.handover = {c.date, c.collaborator};
  mountings::HandTo(&c.handover);
}

// The equipment chosen, its open mountings only.
void OpenOfEquipment(ViewManager& view, const ListWindow& w) {
  // The lambdas capture a pointer to the state and not its values, so each reading of the list
  // uses the choices of that moment. The state must outlive the view.
  const EquipmentChosen* c = &w.State<EquipmentChosen>();
  // Kind and number are both needed: a unit and a trailer may carry the same number in KVL04902.
  view.AddRange(desc::KVL04900.findField(F::KVL04901),
                [c] { return SqlValue(std::string(text::Clip(c->kind.View()))); });
  view.AddRange(desc::KVL04900.findField(F::KVL04902), [c] { return SqlValue(std::int64_t{c->equipment}); });
  // A mounting is open while its dismount date is 0, so a row leaves the list once it has been
  // closed.
  view.SetFilter("Montada", [] { return LMON.KVL04910 == 0; });
}

}  // namespace

// Describes the window and its report in one Member, built on the first call and shared
// afterwards. Whatever belongs to a single open window must therefore live in EquipmentChosen and
// not here.
const Member& CambiosDeLlantas() {
  static const Member m = [] {
    Member c{Access::KVL04900, Relate::KVL04900};
    c.title = "Cambios de Llantas";
    c.listProcedure = "Desmontajes";
    c.reportProcedure = "ReporteKVL04900";
    c.formProcedure = "UpdateDesmontajes";
    c.asksPermission = false;
    c.holdsRow = false;
    // Rows are only changed from this list, and the change is the dismount. The form refuses
    // insert and delete as well.
    c.canInsert = false;
    c.canDelete = false;
    c.captionChange = "&Desmontaje";
    c.tipChange = "Desmonta la llanta";
    // The tyre's number and the collaborator's name come from these related tables; the mounting
    // itself holds only their ids.
    c.joins = {Related(Access::KVL04100, KVL04900::FKID_LLANTA),
               Related(Access::KVL01600, KVL04900::FKID_MCOLABORADOR)};
    const FieldRef tyreNumber{Access::KVL04100, KVL04100::F::KVL04103},
        collaborator{Access::KVL01600, KVL01600::F::KVL01602};
    using ui::Align;
    // The columns of width 0 take no room in the list. Of the pairs with the same heading,
    // KVL04908 and KVL04909 belong to the mounting, KVL04912 and KVL04916 to the dismount.
    c.columns = {{"Llanta", 50, Align::Left, "s10", tyreNumber},
                 {"Eje", 45, Align::Left, "s20", Own(F::KVL04904)},
                 {"Lado", 45, Align::Left, "s20", Own(F::KVL04905)},
                 {"Posición", 45, Align::Left, "s20", Own(F::KVL04906)},
                 {"F.Asignación", 48, Align::Right, "d06b", Own(F::KVL04907)},
                 {"F.Desmontaje", 48, Align::Right, "d06b", Own(F::KVL04910)},
                 {"Motivo de Desmontaje", 120, Align::Left, "s40", Own(F::KVL04911)},
                 {"Tipo de Equipo", 0, Align::Left, "s20", Own(F::KVL04901)},
                 {"Equipo", 0, Align::Right, "n_6", Own(F::KVL04902)},
                 {"Llanta", 0, Align::Right, "n_6", Own(F::KVL04903)},
                 {"Colaborador", 0, Align::Right, "n_3", Own(F::KVL04908)},
                 {"Colaborador", 0, Align::Right, "n_3", Own(F::KVL04912)},
                 {"Kilometraje", 0, Align::Right, "n11", Own(F::KVL04909)},
                 {"Kilometraje", 0, Align::Right, "n11", Own(F::KVL04916)}};
    c.tabs = {{"&1) Por Llanta", &KVL04900::PKMOVIMIENTO, "", "", LocatorKind::Step, OpenOfEquipment}};
    c.state = [] { return std::make_unique<EquipmentChosen>(); };
    // Adds the choices to the first tab, the only one. Each id used here with a LOC name is tied
    // to its variable in the opened step below.
    c.addControls = [](ui::WindowModel& model) {
      std::vector<ui::Control>& on = TabChildren(model, 0);
      // The kind stands at the end of the equipment's row, so the list
      // keeps its height on a small screen.
      on.push_back(d::Prompt(kEquipmentPrompt, "Equipo:"));
      on.push_back(d::Sized(d::Tip(d::Entry(kEquipment, "LOC:EQUIPO", "@n_6"), "Equipo"), 35));
      on.push_back(d::Sized(d::Tip(d::DropList(kKind, "LOC:TIPOEQUIPO", {Noun(1), Noun(2)}), "Tipo de Equipo"), 60));
      on.push_back(d::Tip(d::Named(d::Button(kEquipmentButton, "..."), "?BuscaEquipo"), "Busca Equipo"));
      on.push_back(d::String(kEquipmentText, "", "LOC:TXTEQUIPO", "@s10"));
      on.push_back(d::Prompt(kDatePrompt, "Fecha:"));
      on.push_back(d::Entry(kDate, "LOC:FECHA", "@d06b"));
      on.push_back(d::Finder(kDateButton, "?Calendario", "Selecciona Fecha"));
      on.push_back(d::Prompt(kCollaboratorPrompt, "Colaborador:"));
      on.push_back(d::Entry(kCollaborator, "LOC:COLABORADOR", "@n_3"));
      on.push_back(d::Tip(d::Named(d::Button(kCollaboratorButton, "..."), "?BuscaColaborador"), "Busca Colaborador"));
      on.push_back(d::String(kCollaboratorName, "", "LOC:TXTCOLABORADOR", "@s30"));
    };
    // Ties the controls to this window's state, then draws them. The date starts as GLO.KVLFECHA,
    // while equipment and collaborator start at 0, so the user has to choose a collaborator before
    // any dismount.
    c.opened = [](ListWindow& w) {
      EquipmentChosen& chosen = w.State<EquipmentChosen>();
      chosen.date = GLO.KVLFECHA;
      // The drop list offers Noun(1) and Noun(2) while the state keeps the fixed word; this
      // binding translates between them.
      w.window.Use(kKind, fleet::KindShownAsNoun(ui::Bind(chosen.kind)));
      w.window.Use(kEquipment, ui::Bind(chosen.equipment));
      w.window.Use(kEquipmentText, ui::Bind(chosen.equipmentText));
      w.window.Use(kDate, ui::Bind(chosen.date));
      w.window.Use(kCollaborator, ui::Bind(chosen.collaborator));
      w.window.Use(kCollaboratorName, ui::Bind(chosen.collaboratorName));
      ShowChoices(w);
    };
    c.takeEvent = TakeEvent;
    c.beforeForm = BeforeDismount;
    c.mainList = MainList{.iniFile = "KvlLan.INI", .queries = false};
    c.reportTitle = "Reporte de llantas asignadas a";
    // Completes the report's title with the equipment on screen: a shown kind of Unidad and the
    // number 105 give " Unidad 105". The leading blank separates it from the title.
    c.titleSuffix = [](int, const ListWindow& w) {
      const EquipmentChosen& chosen = w.State<EquipmentChosen>();
      return " " + fleet::ShownKind(chosen.kind.View()) + " " + std::string(text::Clip(chosen.equipmentText.View()));
    };
    // The report columns below find their values by these names, so a name changed here must be
    // changed there too.
    c.print = {{"QLLANTA", tyreNumber, 10},         {"QEJE", Own(F::KVL04904)},
               {"QLADO", Own(F::KVL04905)},       {"QPOSICION", Own(F::KVL04906)},
               {"QFECHA", Own(F::KVL04907)},       {"QCOLABORADOR", collaborator, 30},
               {"QKILOMETRAJE", Own(F::KVL04909)},       {"QPRESION", Own(F::KVL04914)},
               {"QPROFUNDIDAD", Own(F::KVL04915)}};
    using report::HAlign;
    // The two numbers are the left edge and the width. Each column has to end before the next
    // begins: Eje ends at 850 + 900 = 1750 and Lado starts at 1800.
    c.reportColumns = {{"Llanta", 0, 800, "s10", "QLLANTA"},
                       {"Eje", 850, 900, "s20", "QEJE"},
                       {"Lado", 1800, 900, "s20", "QLADO"},
                       {"Posición", 2750, 900, "s20", "QPOSICION"},
                       {"Fecha", 3700, 750, "d06b", "QFECHA", HAlign::Right},
                       {"Colaborador", 4550, 2100, "s30", "QCOLABORADOR"},
                       {"Kilometraje", 6700, 1100, "n_11b", "QKILOMETRAJE", HAlign::Right},
                       {"lbs.", 7850, 500, "n_3b", "QPRESION", HAlign::Right},
                       {"mm.", 8400, 500, "n_3b", "QPROFUNDIDAD", HAlign::Right}};
    c.totals = ReportTotals{.countCaption = "TOTAL DE LLANTAS:", .captionX = 0, .countX = 1500, .countWidth = 800,
                            .countPicture = "n_9"};
    return c;
  }();
  return m;
}

// List and report run from the same Member, so a change to its fields reaches both.
void Desmontajes() { BrowseCatalog(CambiosDeLlantas()); }
void ReporteKVL04900() { ReportCatalog(CambiosDeLlantas()); }

// Registered under the same names that listProcedure and reportProcedure give; they have to stay
// equal.
static const Registration reg(CambiosDeLlantas, {{"Desmontajes", Desmontajes}, {"ReporteKVL04900", ReporteKVL04900}});

}  // namespace kvl
