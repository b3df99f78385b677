// A classification scheme's windows: the type list with the values of the
// selected type beside it (its own buttons; the select button returns a
// value), the type picker, the value form and the report of the types with
// their values.
#include "common/catalog/classifiers.h"

#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

#include "common/catalog/fields.h"
#include "runtime/abc/browse/autosize.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/error/request.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/window.h"

namespace kvl::catalog {

namespace {

namespace d = ui::declare;

// Controls of the values beside the types (the list's own ids stay below 50).
enum : ui::ControlId { kValuesCaption = 60, kValues = 61, kAddValue = 62, kChangeValue = 63, kDeleteValue = 64 };
constexpr ui::ControlId kSelect = kSelectControl;
constexpr ui::ControlId kTypes = kListControl;

std::int64_t IntOf(const FieldRef& f) { return FieldOf(f).getInt(f.table->Buffer()); }
void SetInt(const FieldRef& f, std::int64_t v) { FieldOf(f).setInt(f.table->Buffer(), v); }

// The entries of a type: one per value, in value order; the type alone
// (value fields blank) when it has none.
void TypeWithValues(const ClassifierScheme& s, const std::function<void()>& add) {
  FileManager& values = *s.values;
  const std::int64_t type = IntOf(s.typeId);
  bool any = false;
  values.ClearBuffer();
  SetInt(s.valueType, type);
  if (values.SetAt(*s.valueByKey) == Level::Benign)
    while (values.TryNext() == Level::Benign && IntOf(s.valueType) == type) {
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
  const ClassifierScheme& scheme;
  ViewManager view;
  BrowseClass list;
  AutoSizeListBoxClass autosize;
  RecordCopy type;  // the selected type
  bool hasType = false;
  std::int64_t typePosition = -2;

  ValuesBeside(const ClassifierScheme& s, WindowManager& window, ui::Window& shown)
      : scheme(s), view(*s.values), list(view, window, kValues), type(s.types->Stored()) {
    autosize.Init();
    autosize.AddListBox(shown, kValues);
    for (const FieldRef& f : {s.valueType, s.valueNumber, s.valueDescription})
      list.AddField(*f.table, f.table->Stored().findField(f.field), f.field == s.valueDescription.field ? "s30" : "n_3");
    list.AddSortOrder(*s.valueByKey);
    const storage::FieldDesc* typeField = &FieldOf(s.typeId);
    list.Sort(1).ranges = [this, typeField](ViewManager& v) {
      v.AddRange(scheme.values->Stored().findField(scheme.valueType.field),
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
      SetInt(scheme.valueType, FieldOf(scheme.typeId).getInt(type.data()));
      scheme.values->PrimeAutoInc();
    }
    scheme.valueForm();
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
    FileManager& t = *scheme.types;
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
Member Types(const ClassifierScheme& s) {
  Member c{s.types, s.typesRelate};
  c.title = "Clasificadores";
  c.columns = {{"Tipo", 25, ui::Align::Right, "n_3", s.typeId},
               {"Descripción", 120, ui::Align::Left, "s30", s.typeDescription},
               {"¿ Es requerido ?", 0, ui::Align::Left, "n3", s.required},
               {"Tipo de Identificador", 0, ui::Align::Left, "s20", s.kind}};
  c.tabs = {{"&1) Por Tipo de Clasificador", s.typeById, "Tipo de Clasificador:", "n_3b", LocatorKind::Incremental},
            {"&2) Por Descripción", s.typeByDescription, "Descripción:", "s30", LocatorKind::Contains}};
  c.reportTitle = "Reporte de clasificadores";
  c.print = {{"QTIPO", s.typeId},
             {"QTDESCRIP", s.typeDescription, 30},
             {"QMTIPO", s.valueNumber},
             {"QMDESCRIP", s.valueDescription, 30}};
  c.printRows = [s](const std::function<void()>& add) { TypeWithValues(s, add); };
  c.groupColumns = 2;  // the type heads its values, in bold italics
  c.groupFont = report::Font{"Trebuchet MS", 8, 700, true};
  c.reportColumns = {{"", 0, 500, "n_3", "QTIPO", report::HAlign::Right},
                     {"", 600, 2800, "s30", "QTDESCRIP"},
                     {"Iden.", 700, 500, "n_3b", "QMTIPO", report::HAlign::Right},
                     {"Descripción", 1400, 2800, "s30", "QMDESCRIP"}};
  c.askText = "Do you wish to PREVIEW this Report?";
  c.askTitle = "Preview";
  c.entity = "Tipo de Clasificador";
  c.form = {{"Identificador:", s.typeId, "n_3", "Identificador del Tipo de Clasificador"},
            {"Descripción:", s.typeDescription, "s30", "Descripción del Tipo de Clasificador"},
            {"¿ Es requerido ?", s.required, "", ""}};
  c.form[2].checkBox = true;
  return c;
}

}  // namespace

Member ClassifierList(const ClassifierScheme& scheme) {
  Member c = Types(scheme);
  // The scheme outlives every window: its members are built once.
  const ClassifierScheme* s = &scheme;
  c.addControls = [](ui::WindowModel& model) {
    model.controls.push_back(d::At(d::String(kValuesCaption, "Maestro de Clasificadores"), 310, 28, 200, 10));
    model.controls.push_back(d::At(d::List(kValues,
                                           {d::Col("Tipo", 0, "n_3", ui::Align::Right),
                                            d::Col("Iden.", 25, "n_3", ui::Align::Right),
                                            d::Col("Descripción", 120, "s30")},
                                           "?Browse:2"),
                                   310, 40, 200, 200));
    model.controls.back().columns[0].hidden = true;
    // The window holds the values beside the types.
    model.at.w = std::max(model.at.w, 515);
    // Named apart from the type buttons of the same captions.
    const std::tuple<ui::ControlId, const char*, const char*> buttons[] = {
        {kAddValue, "&Agrega", "?Insert:2"}, {kChangeValue, "&Modifica", "?Change:2"},
        {kDeleteValue, "&Elimina", "?Delete:2"}};
    // Under the values, beside the types' own.
    int x = 310;
    for (const auto& [id, caption, name] : buttons) {
      ui::Control b = d::At(d::Button(id, caption), x, 243, 45, 14);
      b.name = name;
      model.controls.push_back(b);
      x += 50;
    }
  };
  c.state = [] { return std::make_unique<ClassifierWindow>(); };
  c.opened = [s](ListWindow& w) {
    w.State<ClassifierWindow>().values = std::make_unique<ValuesBeside>(*s, w.list.Window(), w.window);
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
}

Member ClassifierTypePicker(const ClassifierScheme& scheme) {
  Member c = Types(scheme);
  c.listProcedure = "Browse" + std::string(scheme.types.table().label) + "A";
  c.asksPermission = false;
  return c;
}

Member ClassifierValueForm(const ClassifierScheme& s) {
  Member c{s.values, s.valuesRelate};
  c.entity = "Clasificadores";
  // The type is not typed: its description stands in its place.
  c.form = {{"Tipo de Clasificador", s.valueType, "n_3", "", false, false,
             Lookup{s.types, s.typeId.field, s.typeById, "", "", s.typeDescription, "s30"}},
            {"Identificador:", s.valueNumber, "n_3", "Identificador del Clasificador"},
            {"Descripción:", s.valueDescription, "s30", "Descripción del Clasificador"}};
  c.form[0].readOnly = true;
  c.form[0].hidden = true;
  return c;
}

}  // namespace kvl::catalog
