// The catalog form: the standard form with the member's fields and their
// look-ups.
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "common/catalog/catalog.h"
#include "common/catalog/fields.h"
#include "common/catalog/save_writes.h"
#include "common/nouns/nouns.h"
#include "data/frame/kvlgen.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/browse/focus_highlight.h"
#include "runtime/abc/browse/form.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/abc/windows/resize.h"
#include "runtime/abc/windows/toolbar.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"

namespace kvl::catalog {

namespace {

namespace d = ui::declare;

enum : ui::ControlId { kOk = 1, kCancel = 2, kFirst = 100 };
// Dialog units a grid's prompts take, and the gap after each of its cells.
constexpr int kGridPrompts = 90, kGridGap = 6;

// Controls of field i: its prompt, entry, look-up button and look-up text.
ui::ControlId PromptId(std::size_t i) { return static_cast<ui::ControlId>(kFirst + 10 * i); }
ui::ControlId EntryId(std::size_t i) { return PromptId(i) + 1; }
ui::ControlId ButtonId(std::size_t i) { return PromptId(i) + 2; }
ui::ControlId ShownId(std::size_t i) { return PromptId(i) + 3; }


// A field of the member's tables, by label, in this thread's buffer.
FieldVar VarOf(const FieldRef& ref) { return FieldVar(ref.table, catalog::FieldNumber(ref) - 1); }

// The form over the member's table; with detail lines, a document form.
template <class Base>
struct CatalogForm : Base {
  const Member& member;

  template <class... A>
  CatalogForm(const Member& m, A&&... args) : Base(std::forward<A>(args)...), member(m) {}

  int Init() override {
    const int level = Base::Init();
    // A member's own titles replace "Agrega " / "Modifica " + entity.
    if (level == Level::Benign && this->Win) {
      if (this->Request == Request::Insert && !member.insertTitle.empty())
        this->Win->SetTitle(WithNouns(member.insertTitle));
      if (this->Request == Request::Change && !member.changeTitle.empty())
        this->Win->SetTitle(WithNouns(member.changeTitle));
      if (this->Request == Request::View && !member.viewTitle.empty()) this->Win->SetTitle(WithNouns(member.viewTitle));
    }
    return level;
  }

  int TakeAccepted() override {
    const ui::ControlId field = this->Field();
    if (member.formPart.accepted && field >= kMemberControls && field < kFirst && member.formPart.accepted(*this))
      return Level::Notify;
    for (std::size_t i = 0; i < member.form.size(); ++i)
      if (field == ButtonId(i) && member.form[i].calendar) return AskDate(i);
    const int level = Base::TakeAccepted();
    for (std::size_t i = 0; i < member.form.size(); ++i)
      if (field == EntryId(i)) React(i);
    return level;
  }

  // The calendar button of field i: the day chosen is the field's value.
  int AskDate(std::size_t i) {
    if (this->Request == Request::View || !this->Win) return Level::Notify;
    this->Win->Update();
    const storage::FieldDesc& date = FieldOf(member.form[i].field);
    void* record = member.form[i].field.table->Buffer();
    CalendarClass calendar;
    if (calendar.Ask("Selecciona Fecha", static_cast<LONG>(date.getInt(record)))) {
      date.setInt(record, calendar.SelectedDate);
      React(i);
    }
    this->Win->Display();
    this->Win->Select(EntryId(i));
    return Level::Notify;
  }

  int TakeCompleted() override {
    if (member.formPart.completing && this->Request != Request::View && this->Win) {
      this->Update();
      const bool goesOn = member.formPart.completing(*this);
      this->Win->Display();
      if (!goesOn) return Level::Notify;
    }
    return Base::TakeCompleted();
  }

  int TakeWindowEvent() override {
    const int level = Base::TakeWindowEvent();
    if (this->Event() == ui::EventKind::OpenWindow) {
      if (this->Request == Request::View && this->Win) {
        for (ui::ControlId c : member.formPart.disabledInView) this->Win->Set(c, ui::Prop::Disable, true);
        for (std::size_t i = 0; i < member.form.size(); ++i)
          if (member.form[i].calendar) this->Win->Set(ButtonId(i), ui::Prop::Disable, true);
      }
      React(std::nullopt);
    }
    return level;
  }

  void React(std::optional<std::size_t> field) {
    if (!member.formPart.react || this->Request == Request::View || !this->Win) return;
    member.formPart.react(*this, field);
    this->Win->Display();
  }
};

// The document form of a member with lines or further writes.
struct CatalogDocumentForm : CatalogForm<DocumentForm> {
  using CatalogForm<DocumentForm>::CatalogForm;

  // The member's further writes, in the save's transaction.
  int SaveWithin(SaveFailure& failure) override {
    const int level = CatalogForm<DocumentForm>::SaveWithin(failure);
    const SaveWrites* writes = SaveWritesOf(member);
    if (level != Level::Benign || !writes || !writes->write) return level;
    return writes->write(Request == Request::Insert, failure) ? Level::Benign : Level::Notify;
  }

  void LineActionEnded(std::size_t list, BYTE request, int n) override {
    CatalogForm<DocumentForm>::LineActionEnded(list, request, n);
    if (member.formPart.linesChanged && Win) member.formPart.linesChanged(*this);
  }
};

DocumentTables LinesOf(const Member& m) {
  DocumentTables t{m.relate};
  // The save waits for its transaction as long as the most patient list.
  int seconds = 0;
  for (const FormLines& l : m.lines) {
    t.lines.push_back(LineTable{l.table, l.key});
    seconds = std::max(seconds, l.waitSeconds);
  }
  if (!m.lines.empty()) t.logoutSeconds = seconds;
  if (const SaveWrites* writes = SaveWritesOf(m)) t.further = writes->tables;
  return t;
}

// The line lists that stand on tabs move onto them, in one sheet placed
// where the first of them was declared.
void PutLinesOnTabs(const Member& m, ui::WindowModel& model) {
  std::vector<ui::Control> tabs;
  std::size_t at = model.controls.size();
  for (std::size_t i = 0; i < m.lines.size(); ++i) {
    if (m.lines[i].tab.empty()) continue;
    const auto first = static_cast<ui::ControlId>(kLineControls + 100 * i);
    std::vector<ui::Control> children;
    for (std::size_t k = 0; k < model.controls.size();) {
      const ui::ControlId id = model.controls[k].id;
      if (id >= first && id < first + 100) {
        at = std::min(at, k);
        children.push_back(std::move(model.controls[k]));
        model.controls.erase(model.controls.begin() + static_cast<std::ptrdiff_t>(k));
      } else {
        ++k;
      }
    }
    tabs.push_back(d::Tab(LineTab(i), m.lines[i].tab, std::move(children)));
  }
  if (!tabs.empty())
    model.controls.insert(model.controls.begin() + static_cast<std::ptrdiff_t>(at), d::Sheet(kLineSheet, std::move(tabs)));
  if (m.fieldsTab.empty()) return;
  // The fields (and any lines beside them) on the first tab.
  std::vector<ui::Control> fields;
  std::vector<ui::Control> rest;
  for (ui::Control& c : model.controls) (c.id == kLineSheet ? rest : fields).push_back(std::move(c));
  ui::Control tab = d::Tab(kFieldsTab, WithNouns(m.fieldsTab), std::move(fields));
  if (rest.empty()) rest.push_back(d::Sheet(kLineSheet, {}));
  rest.front().children.insert(rest.front().children.begin(), std::move(tab));
  model.controls = std::move(rest);
}

// The designed size of the form (also its smallest): room for the rows of
// fields and the buttons, and for every control placed beyond it with the
// buttons' row, which flows below the controls placed; `lines`, the height
// of the line tabs below the fields (0: none).
ui::Rect FormSize(const ui::WindowModel& model, std::size_t rows, int lines) {
  ui::Rect at{0, 0, 260, std::max(60, 30 + 16 * static_cast<int>(rows)) + lines};
  ui::ForEachControl(model, [&at](const ui::Control& c) {
    at.w = std::max(at.w, c.at.x + c.at.w);
    if (c.at.h > 0) at.h = std::max(at.h, c.at.y + c.at.h + 24);
    return true;
  });
  return at;
}

// Runs the form in the window: its fields, toolbar, resizer and focus tint.
template <class Form>
void RunForm(const Member& m, ui::Window& window, FormFields& fields, Form& form) {
  form.Win = &window;
  form.Errors = KvlGenLibrary().errorsInUse;
  form.ProcedureName = m.formProcedure;
  form.Entity = WithNouns(m.entity);
  form.OkControl = kOk;
  form.CancelControl = kCancel;
  // The focus starts on the first field shown.
  for (std::size_t i = m.form.size(); i-- > 0;)
    if (!m.form[i].hidden) form.FirstField = EntryId(i);
  fields.Attach(window, form);
  form.ReservesInsert = m.reservesInsert;
  const std::shared_ptr<void> attached = m.formPart.attach ? m.formPart.attach(form, window) : nullptr;
  // A text field's proposal on insert, in the record the list primed.
  if (GLOBALREQUEST == Request::Insert)
    for (const FormField& f : m.form)
      if (!f.proposed.empty()) FieldOf(f.field).setText(f.field.table->Buffer(), f.proposed);
  // The toolbar's record buttons save and move the list to another row.
  ToolbarClass toolbar;
  ToolbarUpdateClass toolbarTarget;
  toolbar.Init(window);
  toolbar.AddRecordButtons();
  toolbarTarget.Init(form);
  toolbar.SetTarget(&toolbarTarget);
  form.AddItem(toolbar);
  WindowResizeClass resizer;
  resizer.Init(window, ResizeStrategy::Spread, true);
  form.AddItem(resizer);
  FocusHighlightClass focus(form, BrowseColours::OddRow);
  form.Run();
}

// The members' further writes, declared once each.
std::mutex& SaveWritesLock() {
  static std::mutex lock;
  return lock;
}
std::map<const Member*, SaveWrites>& AllSaveWrites() {
  static std::map<const Member*, SaveWrites> writes;
  return writes;
}

}  // namespace

void DeclareSaveWrites(const Member& member, SaveWrites writes) {
  std::lock_guard<std::mutex> hold(SaveWritesLock());
  AllSaveWrites()[&member] = std::move(writes);
}

const SaveWrites* SaveWritesOf(const Member& member) {
  std::lock_guard<std::mutex> hold(SaveWritesLock());
  const auto found = AllSaveWrites().find(&member);
  return found == AllSaveWrites().end() ? nullptr : &found->second;
}

ui::ControlId FormEntry(std::size_t field) { return EntryId(field); }
FormFieldControls FormControlsOf(std::size_t field) {
  return {PromptId(field), EntryId(field), ButtonId(field), ShownId(field)};
}
ui::ControlId LineTab(std::size_t lines) { return kLineSheet + 1 + static_cast<ui::ControlId>(lines); }

void UpdateCatalog(const Member& m) {
  ui::WindowModel model;
  model.title = m.formProcedure;
  model.icon = "~Vorn.ico";
  FormFields fields(kFirst + 10 * static_cast<ui::ControlId>(m.form.size()));
  // The controls of the fields the grids show, by field.
  std::map<std::size_t, Piece> inGrid;
  for (const FormGrid& g : m.grids)
    for (const FormGrid::Row& r : g.rows)
      for (std::size_t i : r.fields) inGrid.emplace(i, std::vector<ui::Control>{});
  for (std::size_t i = 0; i < m.form.size(); ++i) {
    const FormField& f = m.form[i];
    const std::string prompt = WithNouns(f.prompt);
    const bool shown = !f.shownWhen || f.shownWhen();
    const auto grid = inGrid.find(i);
    if (!f.checkBox && shown && grid == inGrid.end()) model.controls.push_back(d::Prompt(PromptId(i), prompt));
    ui::Control entry =
        f.checkBox           ? d::Check(EntryId(i), prompt, f.field.Use())
        : f.choices.empty() ? d::Entry(EntryId(i), f.field.Use(), "@" + f.picture)
                            : d::DropList(EntryId(i), f.field.Use(), f.choices);
    // A memo is edited in a multi-line text box.
    if (catalog::FieldOf(f.field).type == storage::FieldType::Memo) entry = d::Text(EntryId(i), f.field.Use());
    entry.tip = WithNouns(f.tip);
    entry.readOnly = f.readOnly;
    entry.hidden = f.hidden || !shown;
    Field field = fields.Bound(entry, f.shownAs ? f.shownAs(VarOf(f.field)) : VarOf(f.field));
    if (!f.check) field.NoCheck();
    if (!f.history) field.NoHistory();
    if (f.required) field.Required();
    if (f.lookup) {
      const Lookup& l = *f.lookup;
      field.LookUp(l.table, *l.key, l.picker, VarOf(l.shown)).Shown("@" + l.shownPicture, "", ShownId(i));
      // Named after its field ("?Busca:SOC:KVL03118"): two look-ups may share a tip.
      if (!l.picker.empty()) field.Button(WithNouns(l.buttonTip), "?Busca:" + f.field.Use(), ButtonId(i));
      if (l.required) field.KeyRequired();
      field.WhenCancelled(l.cancelled);
      std::function<void()> take;
      if (!l.takes.empty()) {
        // Both after a row was found or picked and after none was.
        take = [table = m.access, looked = l.table, takes = l.takes] {
          for (const auto& [mine, theirs] : takes) {
            const storage::FieldDesc& to = FieldOf({table, mine});
            const storage::FieldDesc& from = FieldOf({looked, theirs});
            if (storage::IsText(to.type))
              to.setText(table->Buffer(), text::Clip(from.getText(looked->Buffer())));
            else
              to.setInt(table->Buffer(), from.getInt(looked->Buffer()));
          }
        };
        if (!l.takesWhenTyped) field.Pressed(take);
      }
      const bool typedTakes = take && l.takesWhenTyped;
      if (typedTakes || l.then) {
        const auto after = [take = typedTakes ? take : std::function<void()>{}, then = l.then] {
          if (take) take();
          if (then) then();
        };
        field.Then(after).Cleared(after);
      }
    }
    Piece piece(field);
    if (f.calendar && !f.lookup) piece.controls.push_back(d::Finder(ButtonId(i), "?Calendario:" + f.field.Use(), "Calendario"));
    if (!shown)
      for (ui::Control& c : piece.controls) c.hidden = true;
    if (grid != inGrid.end())
      grid->second = std::move(piece);
    else
      model.controls.insert(model.controls.end(), piece.controls.begin(), piece.controls.end());
  }
  for (const FormGrid& g : m.grids) {
    std::vector<FormFields::GridRow> rows;
    for (const FormGrid::Row& r : g.rows) {
      FormFields::GridRow row{WithNouns(r.prompt), {}};
      for (std::size_t i : r.fields) row.cells.push_back(inGrid.at(i));
      rows.push_back(std::move(row));
    }
    std::vector<ui::Control> grid = fields.Grid(g.columns, std::move(rows), g.cellWidth, g.group);
    if (g.width > 0) {
      if (grid.size() != 1 || grid.front().kind != ui::ControlKind::Group)
        grid = {d::Group(fields.NextId(), "", std::move(grid))};
      grid.front() = d::Sized(std::move(grid.front()), g.width);
    }
    for (ui::Control& c : grid) model.controls.push_back(std::move(c));
  }
  std::vector<LineListForm> lineLists;
  for (const FormLines& l : m.lines) lineLists.push_back(l.list);
  DeclaredLines lines(lineLists);
  lines.Declare(model);
  PutLinesOnTabs(m, model);
  // A member's own controls stand with the fields, above the buttons.
  if (m.formPart.declare) m.formPart.declare(model);
  ui::Control ok = d::Button(kOk, "&Acepta", true);
  ok.tip = m.tipOk;
  ui::Control cancel = d::Button(kCancel, "&Cancela");
  cancel.tip = m.tipCancel;
  model.controls.push_back(ok);
  model.controls.push_back(cancel);
  model.resizable = true;
  const bool lineTabs =
      std::any_of(m.lines.begin(), m.lines.end(), [](const FormLines& l) { return !l.tab.empty(); });
  // A grid takes a row for each of its rows and one for its captions or
  // title, grids of a width beside each other the rows of the highest.
  std::size_t rows = m.form.size() - inGrid.size(), beside = 0;
  for (const FormGrid& g : m.grids) {
    const std::size_t own = g.rows.size() + 1;
    if (g.width > 0) {
      beside = std::max(beside, own);
    } else {
      rows += own;
    }
  }
  // Line tabs flow below the fields: room for their captions, list and buttons.
  int lineHeight = 0;
  for (const FormLines& l : m.lines)
    if (!l.tab.empty()) lineHeight = std::max(lineHeight, (l.list.at.h > 0 ? l.list.at.h : 100) + 30);
  model.at = FormSize(model, rows + beside, lineHeight);
  // The fields' tab strip above them.
  if (!m.fieldsTab.empty() && !lineTabs) model.at.h += 24;
  // Wide enough for a grid's row of cells beside its prompts, and for the
  // grids of a width side by side.
  int besideWidth = 0;
  for (const FormGrid& g : m.grids) {
    model.at.w = std::max(model.at.w, kGridPrompts + static_cast<int>(g.columns.size()) * (g.cellWidth + kGridGap));
    if (g.width > 0) besideWidth += g.width + kGridGap;
  }
  model.at.w = std::max(model.at.w, besideWidth + kGridGap);
  DeclareRecordButtons(model);

  ui::Window window(model);
  if (m.lines.empty() && !SaveWritesOf(m)) {
    CatalogForm<FormManager> form(m, *m.relate);
    RunForm(m, window, fields, form);
    return;
  }
  const DocumentTables tables = LinesOf(m);
  for (const FormLines& l : m.lines) l.table->Open();
  {
    CatalogDocumentForm form(m, tables);
    lines.Attach(form);
    form.AsksForLines = true;
    form.SavingText = m.savingText;
    for (const FormLines& l : m.lines) form.LineSavingTexts.push_back(l.savingText);
    if (!m.lineDeleteQuestion.empty()) form.DeleteLineQuestion = m.lineDeleteQuestion;
    RunForm(m, window, fields, form);
  }
  for (const FormLines& l : m.lines) l.table->Close();
}

}  // namespace kvl::catalog
