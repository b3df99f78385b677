// "Definición Contable": the traffic accounting definitions and, under
// them, the lines of the one highlighted. The definitions are saved by
// their form; the window itself writes nothing but the sales settings
// record it needs, when there is none.
#include <string>
#include <vector>

#include "frame/kvlven.h"
#include "frame/parameters.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/browse/focus_highlight.h"
#include "runtime/abc/browse/view_manager.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/document_accounting.h"
#include "tables/driver_catalogs.h"
#include "tables/sales.h"
#include "utilities/definitions/traffic_definitions.h"
#include "utilities/definitions/traffic_kinds.h"

namespace kvl {

namespace {

namespace d = ui::declare;

// kLines is a control id in this window, not the table index of the same name in trafficdefs.
enum : ui::ControlId {
  kDefinitions = 10, kInsert, kChange, kDelete, kHeading, kLines = 20, kOk = 1, kCancel = 2,
};

// Keeps the two lists in step. An event is first handled by the base class, which may move the
// highlight or run the form; Follow then compares the highlighted definition with the one shown
// and re-reads the lines if needed. AfterUpdate only leaves a mark for that step.
struct DefinitionsWindow : WindowManager, BrowseUpdateHooks {
  BrowseClass* definitions = nullptr;
  BrowseClass* lines = nullptr;
  std::vector<trafficdefs::Concept> concepts;
  // Compared by Follow to notice a change of highlight. It starts at -1, so the first highlighted
  // definition counts as a change and its lines are read.
  std::int64_t shown = -1;  // the definition whose lines are listed (-1: none)
  // Read by the range of the lines' view each time that view asks for its limit, so it must be set
  // before the lines are reset.
  std::int64_t range = -1;  // the id the lines' view is held to
  bool updated = false;

  // The id of the highlighted definition, its row's hidden last cell.
  std::int64_t Highlighted() const {
    const auto& rows = definitions->Rows();
    const int row = definitions->Selection();
    // Selection counts rows from one: 3 stands for rows[2]. A value of 0, or one past the end,
    // means that nothing is highlighted and gives -1.
    if (row < 1 || row > static_cast<int>(rows.size())) return -1;
    // The conversion relies on the last cell being the plain identifier, so the field that
    // supplies it must stay the last one added to the list.
    return std::stoll(rows[static_cast<std::size_t>(row - 1)].cells.back());
  }

  // The lines follow the highlighted definition.
  void Follow(bool force) {
    // With the same definition highlighted nothing is read again, unless forced. After an edit the
    // identifier may be unchanged while its lines are not, hence force.
    const std::int64_t id = Highlighted();
    if (!force && id == shown) return;
    shown = range = id;
    lines->ResetFromStart();
  }

  void BeforeUpdate(BYTE) override {}
  // The concepts are read again because the list's kind names are made from them. The lines are
  // not refreshed here but at the end of the event, in TakeEvent.
  void AfterUpdate(BYTE) override {
    concepts = trafficdefs::ReadConcepts();
    updated = true;
  }

  int TakeEvent() override {
    // The base class goes first, so Highlighted sees the selection this event leaves. A window
    // that is closing is skipped, and the mark is cleared once Follow has used it.
    const int level = WindowManager::TakeEvent();
    if (!Dead && Win) {
      Follow(updated);
      updated = false;
    }
    return level;
  }
};

std::string Switch(BYTE v) { return v ? "Si" : "No"; }

}  // namespace

void UpdateKVL22000() {
  if (ErrorClass* errors = KvlVenLoad().GlobalErrors()) errors->SetProcedureName("UpdateKVL22000");
  // Without a settings record the window does not open, and the caller is told it was cancelled.
  // This comes before the tables are opened, so there is nothing to close on this way out.
  if (!EnsureSalesSettings()) {
    GLOBALRESPONSE = Response::Cancelled;
    return;
  }
  std::vector<ui::Column> definitionColumns = {
      d::Col("Iden.", 24, "n_4", ui::Align::Right), d::Col("¿ Pôliza por movimiento ?", 50, "s2"),
      d::Col("T.Movimiento", 100, "s25"),            d::Col("¿ Genera una Póliza por Día ?", 50, "s2"),
      d::Col("T.Póliza", 30, "s2"),                  d::Col("Tipo de Consecutivo", 60, "s20"),
      d::Col("¿ Descripción General Automática ?", 50, "s2"), d::Col("Descripción General", 120, "s40")};
  // Carries the identifier unformatted for Highlighted; it is hidden and has no width.
  ui::Column id = d::Col("", 0);
  id.hidden = true;
  definitionColumns.push_back(id);
  std::vector<ui::Column> lineColumns = {
      d::Col("Identificador", 40, "n_4", ui::Align::Right), d::Col("Partida", 28, "n_3", ui::Align::Right),
      d::Col("Naturaleza", 36, "s10"), d::Col("Referencia", 44, "s20"), d::Col("¿ Descripción Automática ?", 30, "s2"),
      d::Col("Descripción", 90, "s40"), d::Col("Tipo de Movimiento", 80, "s30"), d::Col("Tipo de Importe", 44, "s20")};
  for (const char* n : {"Nivel uno", "Nivel dos", "Nivel tres", "Nivel cuatro", "Nivel cinco"})
    lineColumns.push_back(d::Col(n, 44, "s30"));

  ui::WindowModel model;
  model.title = "Definición Contable";
  model.resizable = true;
  model.controls = {d::At(d::List(kDefinitions, definitionColumns, "?Browse:1"), 4, 4, 500, 110),
                    d::Named(d::Button(kInsert, "&Agrega"), "?Insert"),
                    d::Named(d::Button(kChange, "&Modifica"), "?Change"),
                    d::Named(d::Button(kDelete, "&Elimina"), "?Delete"),
                    d::String(kHeading, "Partidas de la Definición Contable"),
                    d::At(d::List(kLines, lineColumns, "?Browse:2"), 4, 150, 500, 110),
                    d::Button(kOk, "&Acepta", true),
                    d::Button(kCancel, "&Cancela")};
  ui::Window window(model);
  DefinitionsWindow wm;
  wm.Win = &window;
  wm.Errors = KvlVenLoad().GlobalErrors();
  wm.ProcedureName = "UpdateKVL22000";
  wm.OkControl = kOk;
  wm.CancelControl = kCancel;
  // Read before the list is filled, because its third column looks up the kind's name in these
  // concepts.
  wm.concepts = trafficdefs::ReadConcepts();
  Relate::KVL08100->Open();
  Relate::KVL08110->Open();
  {
    // The inner block ends the life of the lists, the views and the opened table before the two
    // relations are closed below.
    OpenTables reads({&*Access::KVL03800});
    ViewManager definitionView(*Access::KVL08100), lineView(*Access::KVL08110);
    BrowseClass definitions(definitionView, wm, kDefinitions), lines(lineView, wm, kLines);
    // The pointers lead to objects of this block, so Highlighted and Follow may be used only while
    // it runs.
    wm.definitions = &definitions;
    wm.lines = &lines;

    FileManager& h = *Access::KVL08100;
    // FieldNumber gives a position one higher than AddField takes, so number 1 becomes index 0.
    const auto field = [&h](storage::FieldName label) { return h.FieldNumber(label) - 1; };
    // The fields go in the order of definitionColumns, nine of each. A field added in another
    // place would show its values under the wrong heading.
    definitions.AddField(h, field(KVL08100::F::KVL08101), "n_4");
    definitions.AddField([] { return Switch(ETCON.KVL08102); });
    // The name is worked out from the record in ETCON as a row is built, and wm is captured by
    // reference so that concepts re-read after an update are used.
    definitions.AddField([&wm] { return trafficdefs::KindName(ETCON.KVL08101, wm.concepts); });
    definitions.AddField([] { return Switch(ETCON.KVL08103); });
    definitions.AddField(h, field(KVL08100::F::KVL08104));
    definitions.AddField(h, field(KVL08100::F::KVL08105));
    definitions.AddField([] { return Switch(ETCON.KVL08106); });
    definitions.AddField(h, field(KVL08100::F::KVL08107));
    // Supplies the hidden last cell that Highlighted converts back to a number.
    definitions.AddField([] { return std::to_string(ETCON.KVL08101); });
    definitions.AddSortOrder(KVL08100::PKID_TMOVIMIENTO);
    definitions.UpdateProcedure = UpdateKVL08100;
    // Makes the list call AfterUpdate of the window, without which edited lines would stay as they
    // were until another definition was highlighted.
    definitions.UpdateHooks = &wm;
    definitions.InsertControl = kInsert;
    definitions.ChangeControl = kChange;
    definitions.DeleteControl = kDelete;

    FileManager& l = *Access::KVL08110;
    const auto lineField = [&l](storage::FieldName label) { return l.FieldNumber(label) - 1; };
    // Thirteen fields for the thirteen lineColumns, in the same order. The description switch goes
    // through Switch, to read "Si" or "No" like those of the upper list.
    lines.AddField(l, lineField(KVL08110::F::KVL08111), "n_4");
    lines.AddField(l, lineField(KVL08110::F::KVL08112), "n_3");
    lines.AddField(l, lineField(KVL08110::F::KVL08113));
    lines.AddField(l, lineField(KVL08110::F::KVL08114));
    lines.AddField([] { return Switch(DTCON.KVL08115); });
    for (storage::FieldName f : {KVL08110::F::KVL08116, KVL08110::F::KVL08117, KVL08110::F::KVL08118,
                                 KVL08110::F::KVL081191, KVL08110::F::KVL081192, KVL08110::F::KVL081193,
                                 KVL08110::F::KVL081194, KVL08110::F::KVL081195})
      lines.AddField(l, lineField(f));
    // The lines of the highlighted definition only.
    const int byKind = lines.AddSortOrder(KVL08110::FKID_TMOVIMIENTO);
    const int kindField = lineField(KVL08110::F::KVL08111);
    // The limit is a function and not a value: it reads wm.range whenever the view is set up, so
    // Follow changes the lines listed by setting that member and resetting the list. With -1 the
    // view is held to an identifier that stands for no definition.
    lines.Sort(byKind).ranges = [&wm, kindField](ViewManager& v) {
      v.AddRange(kindField, [&wm] { return SqlValue{wm.range}; });
    };
    FocusHighlightClass focus(wm, BrowseColours::OddRow);
    wm.Run();
  }
  // The relations are closed in the reverse of the order they were opened in, after the views on
  // them are gone.
  Relate::KVL08110->Close();
  Relate::KVL08100->Close();
  Access::KVL02000->Close();
}

namespace {
ui::ProcedureRegistration registration("UpdateKVL22000", UpdateKVL22000);
}  // namespace

}  // namespace kvl
