// Client classifiers: the type list with the values of the selected type
// beside it (its own buttons; the select button returns a value), the type
// picker, the two forms and the report of the types with their values.
#include "common/parties/classifiers.h"

#include <memory>
#include <vector>

#include "common/catalog/fields.h"
#include "kavrel_managers.h"
#include "runtime/abc/browse/autosize.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/error/request.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/window.h"

namespace kvl {

using namespace catalog;

namespace {

namespace d = ui::declare;

// Controls of the values beside the types (the list's own ids stay below 50).
enum : ui::ControlId { kValuesCaption = 60, kValues = 61, kAddValue = 62, kChangeValue = 63, kDeleteValue = 64 };
constexpr ui::ControlId kSelect = kSelectControl;
constexpr ui::ControlId kTypes = kListControl;

const FieldRef kTypeId{Access::KVL01100, "KVL01101"}, kTypeDescription{Access::KVL01100, "KVL01102"},
    kRequired{Access::KVL01100, "KVL01103"}, kKind{Access::KVL01100, "KVL01104"};
const FieldRef kValueType{Access::KVL01110, "KVL01111"}, kValueNumber{Access::KVL01110, "KVL01112"},
    kValueDescription{Access::KVL01110, "KVL01113"};

// The entries of a type: one per value, in value order; the type alone
// (value fields blank) when it has none.
void TypeWithValues(const std::function<void()>& add) {
  FileManager& values = *Access::KVL01110;
  const ULONG type = TCLA.KVL01101;
  bool any = false;
  values.ClearBuffer();
  MCLA.KVL01111 = type;
  if (values.SetAt(KVL01110::PKMCLASIFICADOR) == Level::Benign)
    while (values.TryNext() == Level::Benign && MCLA.KVL01111 == type) {
      any = true;
      add();
    }
  if (!any) {
    values.ClearBuffer();
    add();
  }
}

// The values of the type selected in the list, shown beside it.
struct ValuesBeside {
  ViewManager view{*Access::KVL01110};
  BrowseClass list;
  AutoSizeListBoxClass autosize;
  RecordCopy type{Access::KVL01100->Stored()};  // the selected type
  bool hasType = false;
  std::int64_t typePosition = -2;

  ValuesBeside(WindowManager& window, ui::Window& shown) : list(view, window, kValues) {
    autosize.Init();
    autosize.AddListBox(shown, kValues);
    for (const FieldRef& f : {kValueType, kValueNumber, kValueDescription})
      list.AddField(*f.table, f.table->Stored().findField(f.field), f.field == kValueDescription.field ? "s30" : "n_3");
    list.AddSortOrder(KVL01110::PKMCLASIFICADOR);
    const storage::FieldDesc* typeField = &FieldOf(kTypeId);
    list.Sort(1).ranges = [this, typeField](ViewManager& v) {
      v.AddRange(Access::KVL01110->Stored().findField("KVL01111"),
                 [this, typeField] { return SqlValue{typeField->getInt(type.data())}; });
    };
    view.SetFilter("0 Type", [this] { return hasType; });
    // Opened for viewing the list itself refuses them.
    list.InsertControl = kAddValue;
    list.ChangeControl = kChangeValue;
    list.DeleteControl = kDeleteValue;
    list.UpdateProcedure = [this] { Form(); };
  }

  // A new value belongs to the selected type and takes the next number of it.
  void Form() {
    if (GLOBALREQUEST == Request::Insert) {
      if (!hasType) {
        GLOBALRESPONSE = Response::Cancelled;
        return;
      }
      MCLA.KVL01111 = static_cast<ULONG>(FieldOf(kTypeId).getInt(type.data()));
      Access::KVL01110->PrimeAutoInc();
    }
    UpdateKVL01110();
  }

  // Follows the type selected in the list (read again when forced: after an
  // action that may have changed the type or its values).
  void Follow(BrowseClass& types, bool force) {
    const int s = types.Selection();
    const std::int64_t position = s >= 1 && s <= static_cast<int>(types.Rows().size())
                                      ? types.Rows()[static_cast<std::size_t>(s - 1)].mark.position
                                      : -1;
    if (position == typePosition && !force) return;
    typePosition = position;
    FileManager& t = *Access::KVL01100;
    const RecordCopy kept = t.SaveBuffer();
    hasType = position >= 0 && t.TryReget(position) == Level::Benign;
    type = hasType ? t.SaveBuffer() : RecordCopy(t.Stored());
    t.RestoreBuffer(kept);
    list.ResetFromStart();
  }

  // The select button answers for the values: shown only to a picker,
  // enabled while there are values.
  void ShowSelect(ui::Window& w) {
    w.Set(kSelect, ui::Prop::Hide, !list.SelectMode());
    w.Set(kSelect, ui::Prop::Disable, list.Rows().empty() || !list.SelectMode());
  }
};

// The values beside the types of one open classifier list.
struct ClassifierWindow : WindowState {
  std::unique_ptr<ValuesBeside> values;
};

ValuesBeside& ValuesOf(const ListWindow& w) { return *w.State<ClassifierWindow>().values; }

bool IsValueAction(const ui::Event& e) {
  if (e.kind == ui::EventKind::Accepted)
    return e.control == kAddValue || e.control == kChangeValue || e.control == kDeleteValue;
  return e.kind == ui::EventKind::AlertKey && e.control == kValues &&
         (e.key == ui::key::Insert || e.key == ui::key::CtrlEnter || e.key == ui::key::Delete);
}

// The type list's values shared by the classifier list and the type picker.
Member Types() {
  Member c{Access::KVL01100, Relate::KVL01100};
  c.title = "Clasificadores";
  c.columns = {{"Tipo", 25, ui::Align::Right, "n_3", kTypeId},
               {"Descripción", 120, ui::Align::Left, "s30", kTypeDescription},
               {"¿ Es requerido ?", 0, ui::Align::Left, "n3", kRequired},
               {"Tipo de Identificador", 0, ui::Align::Left, "s20", kKind}};
  c.tabs = {{"&1) Por Tipo de Clasificador", &KVL01100::PKID_TIPOCLASIFICADOR, "Tipo de Clasificador:", "n_3b",
             LocatorKind::Incremental},
            {"&2) Por Descripción", &KVL01100::AKDESCRIPCION, "Descripción:", "s30", LocatorKind::Contains}};
  c.reportTitle = "Reporte de clasificadores";
  c.print = {{"QTIPO", kTypeId},
             {"QTDESCRIP", kTypeDescription, 30},
             {"QMTIPO", kValueNumber},
             {"QMDESCRIP", kValueDescription, 30}};
  c.printRows = TypeWithValues;
  c.groupColumns = 2;  // the type heads its values, in bold italics
  c.groupFont = report::Font{"Trebuchet MS", 8, 700, true};
  c.reportColumns = {{"", 0, 500, "n_3", "QTIPO", report::HAlign::Right},
                     {"", 600, 2800, "s30", "QTDESCRIP"},
                     {"Iden.", 700, 500, "n_3b", "QMTIPO", report::HAlign::Right},
                     {"Descripción", 1400, 2800, "s30", "QMDESCRIP"}};
  c.askText = "Do you wish to PREVIEW this Report?";
  c.askTitle = "Preview";
  c.entity = "Tipo de Clasificador";
  c.form = {{"Identificador:", kTypeId, "n_3", "Identificador del Tipo de Clasificador"},
            {"Descripción:", kTypeDescription, "s30", "Descripción del Tipo de Clasificador"},
            {"¿ Es requerido ?", kRequired, "", "Todo cliente debe llevar un valor de este tipo"},
            {"Tipo de Clasificador:", kKind, "s20", "General, Ventas o Cobranza", false, true, std::nullopt,
             {"General", "Ventas", "Cobranza"}}};
  c.form[2].checkBox = true;
  return c;
}

}  // namespace

const Member& Clasificadores() {
  static const Member m = [] {
    Member c = Types();
    c.addControls = [](ui::WindowModel& model) {
      model.controls.push_back(d::At(d::String(kValuesCaption, "Maestro de Clasificadores"), 310, 28, 200, 10));
      model.controls.push_back(d::At(d::List(kValues,
                                             {d::Col("Tipo", 0, "n_3", ui::Align::Right),
                                              d::Col("Iden.", 25, "n_3", ui::Align::Right),
                                              d::Col("Descripción", 120, "s30")},
                                             "?Browse:2"),
                                     310, 40, 200, 200));
      model.controls.back().columns[0].hidden = true;
      // Named apart from the type buttons of the same captions.
      const std::tuple<ui::ControlId, const char*, const char*> buttons[] = {
          {kAddValue, "&Agrega", "?Insert:2"}, {kChangeValue, "&Modifica", "?Change:2"},
          {kDeleteValue, "&Elimina", "?Delete:2"}};
      for (const auto& [id, caption, name] : buttons) {
        ui::Control b = d::Button(id, caption);
        b.name = name;
        model.controls.push_back(b);
      }
    };
    c.state = [] { return std::make_unique<ClassifierWindow>(); };
    c.opened = [](ListWindow& w) {
      w.State<ClassifierWindow>().values = std::make_unique<ValuesBeside>(w.list.Window(), w.window);
    };
    c.takeEvent = [](ListWindow& w, const ui::Event& e) {
      ValuesBeside& values = ValuesOf(w);
      if (values.autosize.TakeEvent() == 1) return true;
      if (IsValueAction(e)) return w.refuses && w.refuses();
      // The select button and a chosen row answer with a value, never a type.
      if (e.kind == ui::EventKind::Accepted && e.control == kSelect) {
        values.list.TakeSelect();
        return true;
      }
      return values.list.SelectMode() && e.kind == ui::EventKind::Accepted && e.control == kTypes &&
             (e.key == ui::key::MouseLeft2 || e.key == ui::key::Enter);
    };
    c.afterEvent = [](ListWindow& w, const ui::Event& e) {
      ValuesBeside& values = ValuesOf(w);
      // An action of the values list leaves it on its row; any other may
      // have changed the type or its values.
      const bool acted = e.kind == ui::EventKind::OpenWindow ||
                         ((e.kind == ui::EventKind::AlertKey || e.kind == ui::EventKind::Accepted) &&
                          e.control != kValues && !IsValueAction(e));
      values.Follow(w.list, acted);
      values.ShowSelect(w.window);
    };
    c.closing = [](ListWindow& w) { ValuesOf(w).autosize.Kill(); };
    return c;
  }();
  return m;
}

const Member& TiposDeClasificador() {
  static const Member m = [] {
    Member c = Types();
    c.listProcedure = "BrowseKVL01100A";
    c.asksPermission = false;
    c.columns = {{"Tipo", 25, ui::Align::Right, "n_3", kTypeId},
                 {"Descripción", 120, ui::Align::Left, "s30", kTypeDescription},
                 {"Tipo de Identificador", 80, ui::Align::Left, "s20", kKind},
                 {"¿ Es requerido ?", 0, ui::Align::Left, "n3", kRequired}};
    return c;
  }();
  return m;
}

const Member& ValoresDeClasificador() {
  static const Member m = [] {
    Member c{Access::KVL01110, Relate::KVL01110};
    c.entity = "Clasificadores";
    // The type is not typed: its description stands in its place.
    c.form = {{"Tipo de Clasificador", kValueType, "n_3", "", false, false,
               Lookup{Access::KVL01100, "KVL01101", &KVL01100::PKID_TIPOCLASIFICADOR, "", "", kTypeDescription,
                      "s30"}},
              {"Identificador:", kValueNumber, "n_3", "Identificador del Clasificador"},
              {"Descripción:", kValueDescription, "s30", "Descripción del Clasificador"}};
    c.form[0].readOnly = true;
    c.form[0].hidden = true;
    return c;
  }();
  return m;
}

KVL_CATALOG_PROCEDURES(KVL01100, Clasificadores);
void BrowseKVL01100A() { BrowseCatalog(TiposDeClasificador()); }
void UpdateKVL01110() { UpdateCatalog(ValoresDeClasificador()); }

static const Registration regPicker(TiposDeClasificador, {{"BrowseKVL01100A", BrowseKVL01100A}});
static const Registration regValues(ValoresDeClasificador, {{"UpdateKVL01110", UpdateKVL01110}});

}  // namespace kvl
