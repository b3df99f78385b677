// The catalog form: the standard form with the member's fields and their
// look-ups.
#include <algorithm>
#include <memory>

#include "common/catalog/catalog.h"
#include "common/catalog/fields.h"
#include "data/frame/kvlgen.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/browse/focus_highlight.h"
#include "runtime/abc/browse/form.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/windows/resize.h"
#include "runtime/abc/windows/toolbar.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"

namespace kvl::catalog {

namespace {

namespace d = ui::declare;

enum : ui::ControlId { kOk = 1, kCancel = 2, kFirst = 100 };

// Controls of field i: its prompt, entry, look-up button and look-up text.
ui::ControlId PromptId(std::size_t i) { return static_cast<ui::ControlId>(kFirst + 10 * i); }
ui::ControlId EntryId(std::size_t i) { return PromptId(i) + 1; }
ui::ControlId ButtonId(std::size_t i) { return PromptId(i) + 2; }
ui::ControlId ShownId(std::size_t i) { return PromptId(i) + 3; }

std::string UseOf(const FieldRef& ref) {
  return std::string(ref.table.table().prefix) + ":" + ref.field;
}

struct CatalogForm : FormManager {
  const Member& member;
  bool completing = false;

  CatalogForm(RelationManager& relate, const Member& m) : FormManager(relate), member(m) {}

  // The id the field holds (0 when none).
  std::int64_t IdOf(const FormField& f) const { return catalog::FieldOf(f.field).getInt(f.field.table->Buffer()); }

  // Reads the looked-up row of the field's id; a missing one leaves the
  // buffer blank.
  bool FetchLookup(const FormField& f) {
    const Lookup& l = *f.lookup;
    FileManager& t = *l.table;
    t.ClearBuffer();
    catalog::FieldOf({l.table, l.keyField}).setInt(t.Buffer(), IdOf(f));
    if (t.TryFetch(*l.key) == Level::Benign) return true;
    t.ClearBuffer();
    return false;
  }

  // The look-up's list as a picker; true with the chosen id in the field.
  bool Pick(const FormField& f) {
    if (Request == Request::View) return false;
    const Lookup& l = *f.lookup;
    const ui::Procedure picker = ui::FindProcedure(l.picker);
    if (!picker) return false;
    if (CallWithRequest(Request::Select, picker) != Response::Completed) return false;
    const std::int64_t chosen = catalog::FieldOf({l.table, l.keyField}).getInt(l.table->Buffer());
    catalog::FieldOf(f.field).setInt(f.field.table->Buffer(), chosen);
    return true;
  }

  // A typed id that does not exist is replaced from the picker; false when
  // the user cancelled it (the entry takes the focus again).
  bool CheckLookup(std::size_t i) {
    const FormField& f = member.form[i];
    if ((IdOf(f) == 0 && !f.lookup->required) || FetchLookup(f)) return true;
    if (f.lookup->picker.empty() || Pick(f)) return true;  // shown only: kept as typed
    Win->Select(EntryId(i));
    return false;
  }

  int Init() override {
    const int level = FormManager::Init();
    // A member's own titles replace "Agrega " / "Modifica " + entity.
    if (level == Level::Benign && Win) {
      if (Request == Request::Insert && !member.insertTitle.empty()) Win->SetTitle(member.insertTitle);
      if (Request == Request::Change && !member.changeTitle.empty()) Win->SetTitle(member.changeTitle);
    }
    return level;
  }

  void Reset(bool force) override {
    // The names beside the ids follow the ids, except while OK checks the fields.
    if (!completing)
      for (const FormField& f : member.form)
        if (f.lookup) FetchLookup(f);
    FormManager::Reset(force);
  }

  int TakeAccepted() override {
    if (member.formPart.accepted && Field() >= kMemberControls && Field() < kFirst && member.formPart.accepted(*this))
      return Level::Notify;
    for (std::size_t i = 0; i < member.form.size(); ++i) {
      const FormField& f = member.form[i];
      if (!f.lookup) continue;
      if (Field() == EntryId(i)) {
        const int level = FormManager::TakeAccepted();
        if (level != Level::Benign) return level;
        if (!CheckLookup(i)) return Level::Notify;
        Reset(true);
        return Level::Benign;
      }
      if (Field() == ButtonId(i)) {
        Update();
        if (Request != Request::View) {
          const Lookup& l = *f.lookup;
          catalog::FieldOf({l.table, l.keyField}).setInt(l.table->Buffer(), IdOf(f));
          Pick(f);
        }
        Reset(true);
        return Level::Notify;
      }
    }
    return FormManager::TakeAccepted();
  }

  int TakeCompleted() override {
    if (Request != Request::View) {
      Update();
      completing = true;
      for (std::size_t i = 0; i < member.form.size(); ++i)
        if (member.form[i].lookup && !CheckLookup(i)) {
          completing = false;
          VCRREQUEST = 0;  // a move waits for a saved record: asked again
          return Level::Notify;
        }
    }
    const int level = FormManager::TakeCompleted();
    completing = false;
    return level;
  }
};

// The designed size of the form (also its smallest): room for the fields
// and the buttons, and for every control placed beyond it.
ui::Rect FormSize(const ui::WindowModel& model, std::size_t fields) {
  ui::Rect at{0, 0, 260, std::max(60, 30 + 16 * static_cast<int>(fields))};
  ui::ForEachControl(model, [&at](const ui::Control& c) {
    at.w = std::max(at.w, c.at.x + c.at.w);
    at.h = std::max(at.h, c.at.y + c.at.h);
    return true;
  });
  return at;
}

}  // namespace

void UpdateCatalog(const Member& m) {
  ui::WindowModel model;
  model.title = m.formProcedure;
  model.icon = "~Vorn.ico";
  for (std::size_t i = 0; i < m.form.size(); ++i) {
    const FormField& f = m.form[i];
    if (!f.checkBox) model.controls.push_back(d::Prompt(PromptId(i), f.prompt));
    ui::Control entry =
        f.checkBox           ? d::Check(EntryId(i), f.prompt, UseOf(f.field))
        : f.choices.empty() ? d::Entry(EntryId(i), UseOf(f.field), "@" + f.picture)
                            : d::DropList(EntryId(i), UseOf(f.field), f.choices);
    // A memo is edited in a multi-line text box.
    if (catalog::FieldOf(f.field).type == storage::FieldType::Memo) entry = d::Text(EntryId(i), UseOf(f.field));
    entry.tip = f.tip;
    entry.readOnly = f.readOnly;
    entry.hidden = f.hidden;
    model.controls.push_back(entry);
    if (f.lookup && !f.lookup->picker.empty()) {
      ui::Control button = d::Button(ButtonId(i), "...");
      button.tip = f.lookup->buttonTip;
      model.controls.push_back(button);
    }
    if (f.lookup) {
      model.controls.push_back(d::String(ShownId(i), "", UseOf(f.lookup->shown), "@" + f.lookup->shownPicture));
    }
  }
  ui::Control ok = d::Button(kOk, "&Acepta", true);
  ok.tip = m.tipOk;
  ui::Control cancel = d::Button(kCancel, "&Cancela");
  cancel.tip = m.tipCancel;
  model.controls.push_back(ok);
  model.controls.push_back(cancel);
  if (m.formPart.declare) m.formPart.declare(model);
  model.resizable = true;
  model.at = FormSize(model, m.form.size());
  DeclareRecordButtons(model);

  ui::Window window(model);
  for (std::size_t i = 0; i < m.form.size(); ++i) {
    window.Use(EntryId(i), BindField(m.form[i].field));
    if (m.form[i].lookup) window.Use(ShownId(i), BindField(m.form[i].lookup->shown));
  }
  CatalogForm form(*m.relate, m);
  form.Win = &window;
  form.Errors = KvlGenLibrary().errorsInUse;
  form.ProcedureName = m.formProcedure;
  form.Entity = m.entity;
  form.OkControl = kOk;
  form.CancelControl = kCancel;
  // The focus starts on the first field shown.
  for (std::size_t i = m.form.size(); i-- > 0;)
    if (!m.form[i].hidden) form.FirstField = EntryId(i);
  for (std::size_t i = 0; i < m.form.size(); ++i)
    form.AddField(EntryId(i), FieldNumber(m.form[i].field), m.form[i].check, m.form[i].history);
  std::vector<FileManager*> opened;
  if (GLOBALREQUEST != Request::Delete)
    for (const FormField& f : m.form)
      if (f.lookup && f.lookup->table->Open() == Level::Benign) opened.push_back(&*f.lookup->table);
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
  for (FileManager* t : opened) t->Close();
}

}  // namespace kvl::catalog
