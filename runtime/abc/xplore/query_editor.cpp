/*
 * Lets the user build a filter one condition at a time, save it as a query and choose among saved
 * queries in a drop list. In the Editor window a condition passes from the controls through
 * ConditionText and Filter::Parse before it joins the text, and the caller's strings are not
 * written until Finish succeeds. TC_QWIZARD runs that window and leaves the outcome in
 * TCQW.Response: 0 for no result, -1 for a filter applied without saving, otherwise the saved
 * query's number. QueryDropList acts on that outcome, keeps its queue rows in step with the
 * entries on screen, and ApplyFilter hands the chosen text to a row source.
 */
#include "runtime/abc/xplore/query_editor.h"

#include <map>
#include <mutex>
#include <optional>

#include "runtime/abc/error/request.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/abc/xplore/modal.h"
#include "runtime/abc/xplore/view_fields.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"

namespace kvl {

// One per thread, so editors open on different list threads do not overwrite each other's
// response. Read it right after TC_QWIZARD, since the next run on the thread replaces it.
thread_local TCQW_STATE TCQW;

namespace {

// Set when a library loads and read by every list thread.
struct DisplayTexts {
  std::mutex mutex;
  // ShowField looks a condition's text up by the numeric value of its enumerator, so the keys of
  // the conditions must agree with Condition.
  std::map<int, std::string> texts = {
      {1, "Igual a"}, {2, "Diferente de"}, {3, "Mayor que"}, {4, "Menor que"},
      {5, "Mayor o igual a"}, {6, "Menor o igual a"}, {7, "Comienza con"}, {8, "Contiene"},
      {9, "No comienza con"}, {10, "No contiene"}, {11, "Marcado"}, {12, "No marcado"},
      {13, "Entre"}, {14, "No entre"}, {15, "Día de la semana (0 a 6)"}, {16, "Día del mes"},
      {17, "Año"}, {18, "Mes"}, {xplore::kNoQueryText, "(Ninguna)"},
      {xplore::kNewQueryText, "(Nueva Consulta...)"},
  };
};
DisplayTexts& Texts() {
  static DisplayTexts texts;
  return texts;
}

}  // namespace

// Replaces texts but adds none: an unknown number is ignored, and so is a blank text, which would
// leave an entry without a caption.
void TC_SETQWDISPLAYTEXT(std::string_view text, int number) {
  if (text::Clip(text).empty()) return;
  DisplayTexts& t = Texts();
  std::lock_guard lock(t.mutex);
  auto it = t.texts.find(number);
  if (it != t.texts.end()) it->second = std::string(text);
}

}  // namespace kvl

namespace kvl::xplore {

namespace d = ui::declare;

// Returns a copy made under the lock, so a text replaced by another thread does not change in the
// caller's hands. An unknown number gives an empty string.
std::string QWDisplayText(int number) {
  DisplayTexts& t = Texts();
  std::lock_guard lock(t.mutex);
  auto it = t.texts.find(number);
  return it == t.texts.end() ? std::string() : it->second;
}

// The order is part of the contract: ShowField fills the drop list in this order, and Picked turns
// the selected position back into a condition by calling this again. For a plain entry field,
// position 3 is Greater.
std::vector<Condition> ConditionsFor(const QueryField& f) {
  using C = Condition;
  if (f.control == ValueControl::Check) return {C::Selected, C::NotSelected};
  if (f.control == ValueControl::DropList) return {C::Equal, C::NotEqual};
  std::vector<Condition> out = {C::Equal,      C::NotEqual,   C::Greater,       C::Less,
                                C::GreaterEqual, C::LessEqual, C::StartsWith,   C::Contains,
                                C::NotStartsWith, C::NotContains, C::Between,   C::NotBetween};
  // Date parts are offered only for numeric fields shown with a date picture. They go at the end,
  // so the positions before them are the same for every entry field.
  if (f.kind == FieldKind::Number && Picture::Of(f.picture).kind() == Picture::Kind::Date)
    out.insert(out.end(), {C::WeekDay, C::MonthDay, C::Year, C::Month});
  return out;
}

// Builds the filter text of one condition. The second value matters only for the two range
// conditions. An empty result means the value does not suit the condition, and AddCondition
// reports it as such.
std::string ConditionText(const QueryField& f, Condition c, const std::string& value, const std::string& value2) {
  using C = Condition;
  const std::string& l = f.label;
  // The parentheses hold both ends together, so that a NOT in front covers the whole range and a
  // later OR does not split it.
  auto range = [&] {
    return "(" + Comparison(l, CompareOp::GreaterEqual, value) + " AND " + Comparison(l, CompareOp::LessEqual, value2) +
           ")";
  };
  // Accepts whole numbers only: the value is brought to zero decimals and must still equal what
  // was typed. "3" passes, while "3.5" gives an empty text.
  auto part = [&](DatePart p) {
    Number n;
    Int128 whole = 0;
    if (Number::TryParse(text::Clip(text::TrimLeft(value)), n) != DecimalStatus::Ok || !n.ToScaled(0, 18, whole) ||
        !(Number::FromScaled(whole, 0) == n))
      return std::string();
    return PartComparison(p, l, CompareOp::Equal, static_cast<long long>(whole));
  };
  switch (c) {
    case C::Equal: return Comparison(l, CompareOp::Equal, value);
    case C::NotEqual: return Comparison(l, CompareOp::NotEqual, value);
    case C::Greater: return Comparison(l, CompareOp::Greater, value);
    case C::Less: return Comparison(l, CompareOp::Less, value);
    case C::GreaterEqual: return Comparison(l, CompareOp::GreaterEqual, value);
    case C::LessEqual: return Comparison(l, CompareOp::LessEqual, value);
    case C::StartsWith: return Comparison(l, CompareOp::StartsWith, value);
    case C::Contains: return Comparison(l, CompareOp::Contains, value);
    case C::NotStartsWith: return "NOT " + Comparison(l, CompareOp::StartsWith, value);
    case C::NotContains: return "NOT " + Comparison(l, CompareOp::Contains, value);
    case C::Selected: return Comparison(l, CompareOp::Equal, "1");
    // Compares with 1 and not with 0, so that other values also count as not marked.
    case C::NotSelected: return Comparison(l, CompareOp::NotEqual, "1");
    case C::Between: return range();
    case C::NotBetween: return "NOT " + range();
    case C::WeekDay: return part(DatePart::WeekDay);
    case C::MonthDay: return part(DatePart::MonthDay);
    case C::Year: return part(DatePart::Year);
    case C::Month: return part(DatePart::Month);
  }
  return {};
}

namespace {

constexpr const char* kTitle = "Asistente de Consultas";

// Model() also uses 9, 11, 13, 22 and 24 for prompts and 18 and 19 for radio buttons, so a new id
// must avoid those.
enum : ui::ControlId {
  kField = 10, kOp = 12, kValue = 14, kValueList = 16, kJoin = 17,
  kAdd = 20, kClear = 21, kFilter = 23, kDesc = 25, kSave = 26, kSaveNew = 27, kApply = 28, kCancel = 29,
  kValue2Prompt = 30, kValue2 = 31,
};

bool IsRange(Condition c) { return c == Condition::Between || c == Condition::NotBetween; }
bool IsSearch(Condition c) {
  return c == Condition::StartsWith || c == Condition::Contains || c == Condition::NotStartsWith ||
         c == Condition::NotContains;
}
// Relies on the date parts being the last enumerators of Condition; one added after them would be
// taken for a date part.
bool IsDatePart(Condition c) { return c >= Condition::WeekDay; }

// Keeps references to the caller's fields and strings, which must outlive the window. The text
// under construction is held in text_ and desc_, so leaving without finishing changes nothing for
// the caller, and the answer stays 0.
class Editor : public WindowManager {
 public:
  Editor(TCQW_FIELDSQUEUE& fields, std::string_view className, std::string& filter, std::string& description,
         bool fresh, LONG number)
      : window_(Model()), fields_(fields), className_(className), filter_(filter), description_(description),
        fresh_(fresh), number_(number) {
    Win = &window_;
    ProcedureName = "TC_QWIZARD";
    CancelControl = kCancel;
    FirstField = kField;
  }

  LONG Answer() const { return answer_; }

  int Init() override {
    const int level = WindowManager::Init();
    if (level != Level::Benign) return level;
    if (!fresh_) {
      // If the query is no longer stored, the editor opens with empty texts.
      if (std::optional<SavedQuery> q = Queries().Get(number_)) {
        text_ = q->filter;
        desc_ = q->description;
      }
    } else {
      text_.clear();
      desc_.clear();
    }
    // A caption two fields share is shown with its record prefix
    // ("MDOC:Folio", "CPOR:Folio"), so the user can tell them apart.
    std::vector<std::string> names;
    for (const QueryField& f : fields_.fields) {
      // The count includes the field itself, hence the comparison with 1.
      const bool shared = std::count_if(fields_.fields.begin(), fields_.fields.end(), [&f](const QueryField& g) {
                            return text::CompareFolded(g.prompt, f.prompt) == 0;
                          }) > 1;
      const std::size_t colon = f.label.find(':');
      names.push_back(shared && colon != std::string::npos ? f.label.substr(0, colon + 1) + f.prompt : f.prompt);
    }
    window_.Set(kField, ui::Prop::Items, names);
    // Positions in drop lists count from 1; 0 selects nothing.
    window_.Set(kField, ui::Prop::Selected, std::int64_t{names.empty() ? 0 : 1});
    window_.Set(kJoin, ui::Prop::Selected, std::int64_t{1});
    window_.Set(kDesc, ui::Prop::Value, desc_);
    // For a new query the ordinary save already creates a new entry, so the second button would do
    // the same thing.
    if (fresh_) window_.Hide(kSaveNew);
    ShowField();
    ShowText();
    return level;
  }

  int TakeAccepted() override {
    // The editor acts on its own buttons first, then the base class handles the same event. The
    // cancel button has no case here, as it was made known through CancelControl.
    switch (Field()) {
      case kField: ShowField(); break;
      case kOp: ShowRange(); break;
      case kAdd: AddCondition(); break;
      case kClear:
        text_.clear();
        ShowText();
        break;
      case kSave: Finish(Finishing::Save); break;
      case kSaveNew: Finish(Finishing::SaveNew); break;
      case kApply: Finish(Finishing::Apply); break;
      default: break;
    }
    return WindowManager::TakeAccepted();
  }

 private:
  enum class Finishing { Save, SaveNew, Apply };

  // Static because the constructor calls it to build window_, before the other members exist.
  static ui::WindowModel Model() {
    ui::WindowModel m;
    m.title = kTitle;
    ui::Control filter = d::Text(kFilter, "");
    filter.readOnly = true;
    ui::Control value = d::Entry(kValue, "");
    m.controls = {
        d::Prompt(9, "&Campo:"), d::DropList(kField, "", {}),
        d::Prompt(11, "C&ondición:"), d::DropList(kOp, "", {}),
        d::Prompt(13, "&Valor:"), value,
        d::Prompt(kValue2Prompt, "&hasta:"), d::Entry(kValue2, ""),
        d::Named(d::DropList(kValueList, "", {}), "?ValorLista"),
        d::Option(kJoin, "Unir con", "", {d::Radio(18, "&Y", "Y"), d::Radio(19, "&O", "O")}),
        d::Button(kAdd, "&Agregar Condición"), d::Button(kClear, "&Limpiar"),
        d::Prompt(22, "Consulta:"), filter,
        d::Prompt(24, "&Descripción:"), d::Entry(kDesc, "", "@s60"),
        d::Button(kSave, "&Guardar", true), d::Button(kSaveNew, "Guardar como &Nueva"),
        d::Button(kApply, "A&plicar"), d::Button(kCancel, "&Cancelar"),
    };
    return m;
  }

  const QueryField* Current() const {
    // Entries were added in the order of the fields, so position i is field i - 1. The null result
    // covers an empty list and nothing selected, and callers must check for it.
    const int i = window_.Selected(kField);
    if (i < 1 || i > static_cast<int>(fields_.fields.size())) return nullptr;
    return &fields_.fields[static_cast<std::size_t>(i - 1)];
  }

  // The condition picked for the current field.
  std::optional<Condition> Picked() const {
    const QueryField* f = Current();
    if (!f) return std::nullopt;
    // The same list that ShowField put on screen, worked out again from the field.
    const std::vector<Condition> all = ConditionsFor(*f);
    const int o = window_.Selected(kOp);
    if (o < 1 || o > static_cast<int>(all.size())) return std::nullopt;
    return all[static_cast<std::size_t>(o - 1)];
  }

  // The upper end of a range shows only for a range.
  void ShowRange() {
    const std::optional<Condition> c = Picked();
    const bool range = c && IsRange(*c);
    window_.Set(kValue2Prompt, ui::Prop::Hide, !range);
    window_.Set(kValue2, ui::Prop::Hide, !range);
    // A hidden upper end is emptied, so that a value typed for an earlier range does not reappear
    // with the next one.
    if (!range) window_.Set(kValue2, ui::Prop::Value, std::string());
  }

  // Shows the value control the field asks for, and its conditions.
  void ShowField() {
    const QueryField* f = Current();
    std::vector<std::string> ops;
    if (f)
      for (Condition c : ConditionsFor(*f)) ops.emplace_back(QWDisplayText(static_cast<int>(c)));
    window_.Set(kOp, ui::Prop::Items, ops);
    window_.Set(kOp, ui::Prop::Selected, std::int64_t{ops.empty() ? 0 : 1});
    // Without a field the plain entry is shown. A check field shows neither value control, because
    // its two conditions already say marked or not marked.
    const ValueControl c = f ? f->control : ValueControl::Entry;
    window_.Set(kValue, ui::Prop::Hide, c != ValueControl::Entry);
    window_.Set(kValueList, ui::Prop::Hide, c != ValueControl::DropList);
    // What was typed for the previous field may have another type or picture, so it is not carried
    // over.
    window_.Set(kValue, ui::Prop::Value, std::string());
    if (f && c == ValueControl::DropList) {
      window_.Set(kValueList, ui::Prop::Items, f->choices);
      window_.Set(kValueList, ui::Prop::Selected, std::int64_t{f->choices.empty() ? 0 : 1});
    }
    // Comes last because it reads the condition selected above.
    ShowRange();
  }

  void ShowText() { window_.Set(kFilter, ui::Prop::Value, text_); }

  void Say(const std::string& msg) { ui::MESSAGE(msg, kTitle, ui::MessageIcon::Exclamation); }

  std::vector<FilterField> Fields() const { return FilterFields(fields_.fields); }

  // Turns the controls into one condition and appends it. The current text is replaced only after
  // the value, the length and the whole joined filter have passed, so a refused condition leaves
  // the earlier ones as they were.
  void AddCondition() {
    const QueryField* f = Current();
    const std::optional<Condition> op = Picked();
    if (!f || !op) return;
    std::string value, upper;
    auto bad = [&](const std::string& v) { Say("El valor \"" + v + "\" no es válido para " + f->prompt + "."); };
    switch (f->control) {
      case ValueControl::Entry:
        value = std::string(text::Clip(window_.Value(kValue)));
        upper = std::string(text::Clip(window_.Value(kValue2)));
        // Comparisons need the number behind the formatted entry, so the picture is taken off
        // first. Searches work on the text as typed, and date parts are checked by ConditionText.
        if (f->kind == FieldKind::Number && !IsSearch(*op) && !IsDatePart(*op)) {
          if (!Deformat(value, f->picture)) return bad(value);
          if (IsRange(*op) && !Deformat(upper, f->picture)) return bad(upper);
        }
        break;
      case ValueControl::Check: break;  // the condition says it
      case ValueControl::DropList: {
        const int i = window_.Selected(kValueList);
        if (i < 1 || i > static_cast<int>(f->choices.size())) return;
        value = f->choices[static_cast<std::size_t>(i - 1)];
        // A numeric field may offer words as choices. A choice that does not read as a number is
        // replaced by its position: picking "Baja" from "Alta|Baja" compares with 2.
        if (f->kind == FieldKind::Number && !Deformat(value, f->picture)) value = std::to_string(i);
        break;
      }
    }
    const std::string cond = ConditionText(*f, *op, value, upper);
    if (cond.empty()) return bad(value);  // a date part takes a whole number
    // The first condition stands alone and the join option is ignored. Afterwards radio 2 joins
    // with OR and anything else with AND, without adding parentheses around what is already there.
    const std::string joined =
        text::Clip(text_).empty() ? cond : text_ + (window_.Selected(kJoin) == 2 ? " OR " : " AND ") + cond;
    // The same limit that QueryStore::Save enforces, checked here so the user learns of it while
    // adding the condition.
    if (text::CharCount(joined) > kFilterMaxChars) {
      Say("La consulta excede " + std::to_string(kFilterMaxChars) + " caracteres.");
      return;
    }
    // The joined text is parsed as a whole, not just the new condition, because this is the form
    // that will be saved and applied.
    const Filter check = Filter::Parse(joined, Fields());
    if (!check.ok()) {
      Say(check.error());
      return;
    }
    text_ = joined;
    ShowText();
  }

  // All three ways out share the checks. Each failure returns with the window open and the
  // caller's strings untouched, so the user can correct it and try again.
  void Finish(Finishing how) {
    desc_ = std::string(text::Truncate(text::Clip(window_.Value(kDesc)), kDescriptionChars));
    if (text::Clip(text_).empty()) {
      Say("Agregue al menos una condición a la consulta.");
      return;
    }
    // A query loaded from the store has not passed through AddCondition, and the fields offered
    // may have changed since it was saved.
    const Filter check = Filter::Parse(text_, Fields());
    if (!check.ok()) {
      Say(check.error());
      return;
    }
    // Stays -1 when the filter is applied without saving; no stored query has a negative number.
    LONG answer = -1;
    if (how != Finishing::Apply) {
      // Only a saved query needs a description, since that is what the drop list shows.
      if (text::Clip(desc_).empty()) {
        Say("Escriba la descripción de la consulta.");
        window_.Select(kDesc);
        return;
      }
      // Number 0 asks the store for a new query. For query 7, saving passes 7 and overwrites it,
      // while saving as new passes 0 and leaves query 7 alone.
      answer = Queries().Save(className_, how == Finishing::Save && !fresh_ ? number_ : 0, desc_, text_);
      if (answer == 0) {
        Say("No se pudo guardar la consulta.");
        return;
      }
    }
    // The results are handed over together, only once nothing can be refused any more.
    answer_ = answer;
    filter_ = text_;
    description_ = desc_;
    SetResponse(Response::Completed);
    window_.Post(ui::EventKind::CloseWindow);
  }

  ui::Window window_;
  TCQW_FIELDSQUEUE& fields_;
  std::string className_;
  std::string& filter_;
  std::string& description_;
  bool fresh_;
  LONG number_;
  std::string text_, desc_;
  LONG answer_ = 0;
};

}  // namespace

}  // namespace kvl::xplore

namespace kvl {

void TC_QWIZARD(TCQW_FIELDSQUEUE& fields, std::string_view className, std::string& filter,
                std::string& description, int, int newQuery, LONG number, int) {
  // An empty class name falls back to the one filed with the fields. A number of 0 or less opens a
  // new query even if newQuery is 0.
  xplore::Editor editor(fields, className.empty() ? std::string_view(fields.className) : className, filter,
                        description, newQuery != 0 || number <= 0, number);
  xplore::RunOwnWindow(editor);
  TCQW.Response = editor.Answer();
}

}  // namespace kvl

namespace kvl::xplore {

int QueryDropList::Selected() const { return Win ? Win->Selected(DropList) : 0; }

// Sets up the fields, the alert keys and the rows, and starts with no query in force.
// TC_INITFIELDSQUEUE must run before the rows are filled, because the saved queries are looked up
// by the class name it stores.
void QueryDropList::Init(std::string_view definitions, std::string_view className) {
  Fields.Free();
  ErrorNumber = 0;
  TC_ADDFIELDSQUEUEDATA(Fields, ErrorNumber, definitions);
  // The message does not stop the setup: the fields before the bad record stay available.
  if (ErrorNumber != 0)
    ui::MESSAGE("An error has prevented the Query Wizard from initializing.",
                "Query Wizard Error# " + std::to_string(ErrorNumber), ui::MessageIcon::Exclamation);
  TC_INITFIELDSQUEUE(Fields, className);
  // TakeFieldEvent handles these two keys, which arrive there as AlertKey events.
  if (Win) {
    Win->Alert(ui::key::CtrlEnter);
    Win->Alert(ui::key::Delete);
  }
  Queries.Free();
  // The buffer is filled and added once per row. The keys "1" and "2" keep the two fixed rows in
  // places 1 and 2 after each sort, and saved queries start at 3; the tests against 2 and the
  // searches from 3 elsewhere depend on this.
  Queries->Description = QWDisplayText(kNoQueryText);
  Queries->Number = 0;
  Queries->SortKey = "1";
  Queries.Add();
  Queries->Description = QWDisplayText(kNewQueryText);
  Queries->Number = 0;
  Queries->SortKey = "2";
  Queries.Add();
  TC_FILLQWQUEUE(Queries, Fields.className, 1);
  Queries.Sort(&TCQW_QUERYROW::SortKey);
  FilterText.clear();
  Show(1);
}

// Entry n on screen stands for row n of the queue, so the queue must be sorted before this is
// called, and the entries rebuilt whenever rows are added, moved or removed.
void QueryDropList::Show(int select) {
  std::vector<std::string> items;
  for (std::size_t i = 1; i <= Queries.Records(); ++i) items.emplace_back(Queries.At(i).Description.Clip());
  if (Win) Win->Set(DropList, ui::Prop::Items, items);
  Select(select);
}

void QueryDropList::Select(int entry) {
  if (Win) Win->Set(DropList, ui::Prop::Selected, std::int64_t{entry});
  Buttons();
}

void QueryDropList::Buttons() {
  if (!Win) return;
  // The first two entries are not stored queries, so there is nothing to edit or delete.
  const bool saved = Selected() > 2;
  if (EditButton) Win->Set(EditButton, ui::Prop::Disable, !saved);
  if (DeleteButton) Win->Set(DeleteButton, ui::Prop::Disable, !saved);
}

void QueryDropList::Changed() {
  if (ResetList) ResetList();
}

// Adds a row and answers its place after sorting, which depends on the description. The search is
// by number, as two queries may share a description, and starts past the fixed rows. The answer is
// 0 if the row is not found.
int QueryDropList::AddRow(const std::string& description, LONG number) {
  Queries->Description = description;
  Queries->Number = number;
  // The description is cut to 60 characters so that, with the leading "3", the key fits the 61 of
  // SortKey.
  Queries->SortKey = QuerySortKey(text::Truncate(description, kDescriptionChars));
  Queries.Add();
  Queries.Sort(&TCQW_QUERYROW::SortKey);
  for (std::size_t i = 3; i <= Queries.Records(); ++i)
    if (Queries.At(i).Number == number) return static_cast<int>(i);
  return 0;
}

// Moving through the list only updates the buttons; the filter changes when the entry is accepted.
bool QueryDropList::TakeNewSelection(ui::ControlId control) {
  if (!Win || control != DropList) return false;
  Buttons();
  return true;
}

bool QueryDropList::TakeAccepted(ui::ControlId control) {
  // A missing button has id 0, so an event for control 0 must not get as far as the comparisons
  // below.
  if (!Win || control == 0) return false;
  if (control == EditButton) {
    EditSelected();
    return true;
  }
  if (control == DeleteButton) {
    DeleteSelected();
    return true;
  }
  if (control != DropList) return false;
  const int entry = Selected();
  // Nothing selected is treated like the first entry: no filter.
  if (entry <= 1) {
    FilterText.clear();
  } else if (entry == 2) {
    std::string filter, description;
    TC_QWIZARD(Fields, Fields.className, filter, description, 1, 1, 0, 0);
    // Copied at once, before another editor run on this thread can replace it.
    const LONG answer = TCQW.Response;
    if (answer == 0) {
      FilterText.clear();
      // After a cancelled new query the list goes back to the first entry, to agree with the
      // emptied filter.
      Select(1);
    } else if (answer == -1) {
      // Applied but not saved: there is no row for it, so the entry for a new query stays selected
      // while its filter is in force.
      FilterText = filter;
    } else {
      const int row = AddRow(description, answer);
      if (row == 0) {
        FilterText.clear();
        Show(1);
      } else {
        FilterText = filter;
        Show(row);
      }
    }
  } else if (Queries.Get(static_cast<std::size_t>(entry))) {
    std::string filter;
    // The text is read from the store each time, so a change saved from another window takes
    // effect here. Get above has loaded the row, which is why the buffer holds its number.
    if (TC_GETQUERY(Queries->Number, filter)) {
      FilterText = filter;
    } else {
      // Deleted from another window: the row goes, no query is in force.
      Queries.Delete();
      FilterText.clear();
      Show(1);
    }
  }
  Buttons();
  Changed();
  return true;
}

bool QueryDropList::TakeFieldEvent(ui::ControlId control, ui::EventKind event, int key) {
  if (!Win || control != DropList || event != ui::EventKind::AlertKey) return false;
  if (key == ui::key::CtrlEnter) {
    EditSelected();
    return true;
  }
  if (key == ui::key::Delete) {
    DeleteSelected();
    return true;
  }
  return false;
}

void QueryDropList::EditSelected() {
  const int entry = Selected();
  // Get also makes this the current row, which Put below depends on.
  if (entry <= 2 || !Queries.Get(static_cast<std::size_t>(entry))) return;
  const LONG number = Queries->Number;
  std::string filter, description(Queries->Description.Clip());
  TC_QWIZARD(Fields, Fields.className, filter, description, 1, 0, number, 0);
  const LONG answer = TCQW.Response;
  // Cancelling an edit keeps the filter and selection as they were, unlike cancelling a new query.
  if (answer == 0) return;
  FilterText = filter;
  if (answer == number) {
    // Saved over the same query: its row is rewritten in place, then looked up again by number,
    // because a new description can move it.
    Queries->Description = description;
    Queries->SortKey = QuerySortKey(text::Truncate(description, kDescriptionChars));
    Queries.Put();
    Queries.Sort(&TCQW_QUERYROW::SortKey);
    int row = 1;
    for (std::size_t i = 3; i <= Queries.Records(); ++i)
      if (Queries.At(i).Number == number) row = static_cast<int>(i);
    Show(row);
  } else if (answer == -1) {
    // The edited text was applied without saving and no longer matches a stored query, so the
    // entry for a new query is selected in place of the original.
    Select(2);
  } else {
    // Saved under a new number: the original row stays and the new one is added and selected.
    const int row = AddRow(description, answer);
    if (row == 0) {
      FilterText.clear();
      Show(1);
    } else {
      Show(row);
    }
  }
  Changed();
}

void QueryDropList::DeleteSelected() {
  const int entry = Selected();
  if (entry <= 2 || !Queries.Get(static_cast<std::size_t>(entry))) return;
  // The store goes first; if it refuses, the row and the filter in force are left alone.
  if (!TC_DELETEQUERY(Queries->Number)) return;
  Queries.Delete();
  FilterText.clear();
  Show(1);
  Changed();
}

// Joins two descriptions of the same fields: name, prompt and picture come from the definitions,
// the rest from the list's own fields. Names are matched without regard to case. A list field that
// was not in the definitions is left out, so the filter cannot refer to it.
bool QueryDropList::ApplyFilter(RowSource& source, const std::vector<FilterField>& fields) const {
  std::vector<FilterField> all = FilterFields(Fields.fields);
  for (FilterField& f : all) {
    for (const FilterField& g : fields) {
      if (text::CompareFolded(f.name, g.name) != 0) continue;
      f.value = g.value;
      f.sql = g.sql;
      f.nullable = g.nullable;
      f.places = g.places;
      f.digits = g.digits;
      // The list's own kind replaces the one read from the definitions.
      f.kind = g.kind;
    }
  }
  const Filter filter = Filter::Parse(FilterText, all);
  return SetViewFilter(source, FilterName, filter);
}

}  // namespace kvl::xplore
