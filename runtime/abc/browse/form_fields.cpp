// A form's fields declared once, and their look-ups.
#include "runtime/abc/browse/form_fields.h"

#include "runtime/abc/browse/field_binding.h"
#include "runtime/abc/browse/form.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"

namespace kvl {

namespace d = ui::declare;

// A prefix ABC and a label NAME give ABC:NAME.
std::string BufferField::Use() const { return std::string(table->prefix) + ":" + Desc().label; }

// Finds the table field that lives at an address by searching the calling thread's records. The
// result holds a field index counted from 0, so callers add 1 where the form or the file manager
// counts from 1. A variable outside these records, such as a plain local, gives nullopt.
std::optional<BufferField> FindBufferField(const void* variable) {
  const auto* at = static_cast<const unsigned char*>(variable);
  for (const storage::TableDesc* t : storage::registry().all()) {
    const auto* record = static_cast<const unsigned char*>(ThreadRecord(*t));
    // Tables without a record on this thread are skipped, and the end of the buffer is exclusive.
    // The range test spares comparing the fields of tables that cannot match.
    if (record == nullptr || at < record || at >= record + t->stored().bufferSize) continue;
    const auto fields = t->stored().fields;
    for (std::size_t i = 0; i < fields.size(); ++i)
      if (fields[i].address != nullptr && fields[i].address(record) == variable)
        return BufferField{t, static_cast<int>(i)};
  }
  return std::nullopt;
}

// The address is taken once, from the buffer of the thread that constructs the variable, and
// serves to identify the field. The binding and the accessors ask for the buffer at each call
// instead.
FieldVar::FieldVar(AccessRef table, int field)
    : address_(table.table().stored().fields[static_cast<std::size_t>(field)].address(table->Buffer())),
      bind_([table, field] { return BindTableField(table, field); }) {
  const storage::FieldDesc* f = &table.table().stored().fields[static_cast<std::size_t>(field)];
  // Only the accessors matching the field's type are set here.
  if (storage::IsText(f->type)) {
    getText_ = [f, table] { return std::string(f->getText(table->Buffer())); };
    setText_ = [f, table](std::string_view v) { f->setText(table->Buffer(), v); };
  } else {
    getInt_ = [f, table] { return f->getInt(table->Buffer()); };
    setInt_ = [f, table](std::int64_t v) { f->setInt(table->Buffer(), v); };
  }
}

// A number counts as empty at 0, a text when nothing is left after clipping.
bool FieldVar::Empty() const { return IsNumber() ? Int() == 0 : text::Clip(Text()).empty(); }

// --- Look-ups ----------------------------------------------------------------------

namespace {

// The key's component i of the table's buffer.
const storage::FieldDesc& KeyField(const storage::KeyDesc& key, std::size_t i) {
  return key.table->fields[static_cast<std::size_t>(key.parts[i].field)];
}

// Variables and key components are paired by position, and the shorter list ends the copy. With
// two variables for a key of three parts, the third part keeps what the buffer holds, which is why
// callers clear it first.
void CopyToTable(const std::vector<FieldVar>& keys, const storage::KeyDesc& key, void* buffer) {
  for (std::size_t i = 0; i < keys.size() && i < key.parts.size(); ++i) {
    const storage::FieldDesc& f = KeyField(key, i);
    if (storage::IsText(f.type))
      f.setText(buffer, keys[i].Text());
    else
      f.setInt(buffer, keys[i].Int());
  }
}

}  // namespace

// One filled component is enough to make the key non-empty: 0 and 5 is a key, 0 and 0 is not.
bool FieldLookUp::KeyEmpty() const {
  for (const FieldVar& k : keys)
    if (!k.Empty()) return false;
  return true;
}

// A required entry that is disabled or hidden does not count, as the user could not fill it.
bool FieldLookUp::Required(FormManager& form) const {
  const ui::Control* c = form.Win ? form.Win->Find(entry) : nullptr;
  return c != nullptr && c->required && !c->disabled && !c->hidden;
}

// Reads the row the key names into the look-up table's buffer and refreshes the description. On an
// empty key, a missing row or one that fits refuses, the buffer is left cleared and the
// description empty, so no earlier row shows through. With the table closed, only the description
// is emptied.
bool FieldLookUp::Fetch() {
  FileManager& t = *table;
  text.clear();
  if (!t.Opened()) return false;
  t.ClearBuffer();
  bool found = false;
  if (!KeyEmpty()) {
    CopyToTable(keys, *key, t.Buffer());
    // fits runs after the read because it may judge the row now in the buffer.
    found = t.TryFetch(*key) == Level::Benign && (!fits || fits());
    if (!found) t.ClearBuffer();
  }
  text = found && description ? std::string(text::Clip(description->Text())) : std::string();
  return found;
}

// True means a row was chosen and fits accepts it. The form's own key is not changed here: the
// caller must call Take while the chosen row is still in the table's buffer.
bool FieldLookUp::Pick() {
  if (!notice.empty()) ui::MESSAGE(notice, "A V I S O", ui::MessageIcon::Exclamation, ui::button::Ok);
  // The list opens on the current key.
  FileManager& t = *table;
  t.ClearBuffer();
  CopyToTable(keys, *key, t.Buffer());
  return OpenPicker(picker) && (!fits || fits());
}

// The reverse of CopyToTable: the key components of the row in the buffer go into the form's
// variables.
void FieldLookUp::Take() {
  const void* buffer = table->Buffer();
  for (std::size_t i = 0; i < keys.size() && i < key->parts.size(); ++i) {
    const storage::FieldDesc& f = KeyField(*key, i);
    if (storage::IsText(f.type))
      keys[i].SetText(text::Clip(f.getText(buffer)));
    else
      keys[i].SetInt(f.getInt(buffer));
  }
  text = description ? std::string(text::Clip(description->Text())) : std::string();
}

void FieldLookUp::Clear() {
  for (const FieldVar& k : keys) k.SetInt(0);
  table->ClearBuffer();
  text.clear();
  // The callback runs last, so it finds the key, the row and the description already emptied.
  if (cleared) cleared();
}

// Handles a key that names no row; Benign lets the form go on, Notify holds the user at the entry.
// After a cancelled picker, Refuse keeps the key and holds, Clear empties it and goes on, and
// ClearAndRefuse empties it and holds.
int FieldLookUp::Missing(FormManager& form, bool completing) {
  if (picker.empty()) return Level::Benign;  // shown only: kept as typed
  // With pickOnOk off, completing the form skips the picker and goes straight to the cancel rule.
  if (!(completing && !pickOnOk) && Pick()) {
    Take();
    return Level::Benign;
  }
  if (cancelled != WhenCancelled::Refuse) Clear();
  if (cancelled == WhenCancelled::Clear) return Level::Benign;
  Fetch();  // the description of what stays
  form.Win->Select(entry);
  return Level::Notify;
}

// Runs when the entry is accepted: the row is fetched or picked first, then the follow-up step
// runs, and the field check comes last so that it sees the final key. A closed table lets the key
// through unexamined.
int FieldLookUp::Accepted(FormManager& form) {
  if (!table->Opened()) return Level::Benign;
  int level = Level::Benign;
  // An optional empty key is accepted; Fetch is called only to empty the description and buffer,
  // so its result is ignored.
  if (KeyEmpty() && !keyRequired && !Required(form)) {
    Fetch();
  } else if (!Fetch()) {
    level = Missing(form, false);
  }
  if (level != Level::Benign) {
    form.Win->Display();
    return level;
  }
  if (then) then();
  if (checkAfter) {
    // Only a key field of the form's own table is checked here. keys.back() is the last key
    // component, normally the entry's own variable.
    if (const auto f = FindBufferField(keys.back().Address());
        f && &f->table->stored() == &form.File().Stored() &&
        form.File().ValidateField(f->field + 1) != Level::Benign) {
      form.Win->Select(entry);
      return Level::Notify;
    }
  }
  form.Win->Display();
  return Level::Benign;
}

// The button does nothing unless the table is open and the picker is a known procedure.
void FieldLookUp::Pressed(FormManager& form) {
  if (!table->Opened() || !ui::FindProcedure(picker)) return;
  // What is typed on the screen must reach the variables first, since Pick opens the list on the
  // key they hold.
  form.Update();
  if (Pick()) {
    Take();
    // The user goes on with what follows the look-up.
    if (const ui::ControlId next = ui::NextInput(form.Win->Model(), button)) form.Win->Select(next);
  } else {
    // Pick has overwritten the table's buffer, so a key that stays needs Fetch to bring its row
    // and description back.
    if (cancelled != WhenCancelled::Refuse) Clear();
    else Fetch();
    if (cancelled == WhenCancelled::ClearAndRefuse) form.Win->Select(entry);
  }
  if (pressed) pressed();
  if (pressedBy) {
    // The form's step reads the screen: the picked key is shown first.
    form.Win->Display();
    pressedBy(form);
  }
  // This step runs after a cancelled pick too, as the key may have been cleared.
  if (then) then();
  form.Win->Display();
}

// Asked when the form completes; false stops the save. A key that is found passes without running
// the follow-up step, which runs here only when Missing lets the form go on.
bool FieldLookUp::Confirm(FormManager& form) {
  const ui::Control* c = form.Win->Find(entry);
  if (c == nullptr || c->disabled || c->hidden) return true;  // nothing the user could mend
  // The order matters: an optional empty key passes before Fetch, which would report it as not
  // found.
  if (!table->Opened() || (KeyEmpty() && !keyRequired) || Fetch()) return true;
  const bool kept = Missing(form, true) == Level::Benign;
  form.Win->Display();
  if (kept && then) then();
  return kept;
}

// --- The declaration ----------------------------------------------------------------

Piece::Piece(const Field& f) {
  // The controls are copied as they stand, so the field's modifiers must be applied before it is
  // placed in a layout. The order is entry, button, description, the last two only when the
  // look-up has them.
  const DeclaredField& d = f.D();
  controls.push_back(d.control);
  if (d.lookUp && !d.lookUp->picker.empty()) controls.push_back(d.button);
  if (d.lookUp && d.lookUp->description) controls.push_back(d.shown);
}

std::vector<ui::Control> Controls(std::initializer_list<Piece> pieces) {
  std::vector<ui::Control> all;
  for (const Piece& p : pieces) all.insert(all.end(), p.controls.begin(), p.controls.end());
  return all;
}

ui::Control FormFields::Prompt(std::string text) { return d::Prompt(next_++, std::move(text)); }

ui::Control FormFields::Group(std::string text, std::initializer_list<Piece> children) {
  return d::Group(next_++, std::move(text), Controls(children));
}

// Lays out captions and rows as one flat list, wrapped in a group only when a group text is given.
// Two captions and one row of two plain cells give 1 + 2 + 1 + 2 = 6 controls.
std::vector<ui::Control> FormFields::Grid(const std::vector<std::string>& columns, std::vector<GridRow> rows,
                                          int cellWidth, std::string group) {
  std::vector<ui::Control> grid;
  // The captions stand over the cells, behind a prompt of no text.
  if (!columns.empty()) grid.push_back(d::Prompt(next_++, ""));
  for (const std::string& caption : columns) grid.push_back(d::Sized(d::String(next_++, caption), cellWidth));
  for (GridRow& row : rows) {
    grid.push_back(d::Prompt(next_++, std::move(row.prompt)));
    // Only the first control of a cell takes the cell width; a look-up's button and description
    // keep their own.
    for (Piece& cell : row.cells)
      for (std::size_t k = 0; k < cell.controls.size(); ++k)
        grid.push_back(k == 0 ? d::Sized(std::move(cell.controls[k]), cellWidth) : std::move(cell.controls[k]));
  }
  if (group.empty()) return grid;
  return {d::Group(next_++, std::move(group), std::move(grid))};
}

// The returned handle holds an index rather than a reference, so it still finds its field after
// more are added.
Field FormFields::Add(ui::Control control, FieldVar var) {
  DeclaredField d{std::move(control), var, FindBufferField(var.Address())};
  // A use name already set on the control wins over the one derived from the table field.
  if (d.control.use.empty() && d.field) d.control.use = d.field->Use();
  declared_.push_back(std::move(d));
  return Field(*this, declared_.size() - 1);
}

Field FormFields::Entry(ui::ControlId id, FieldVar var, std::string picture) {
  return Add(d::Entry(id, "", std::move(picture)), std::move(var));
}
Field FormFields::Text(ui::ControlId id, FieldVar var) { return Add(d::Text(id, ""), std::move(var)); }
Field FormFields::Check(ui::ControlId id, std::string text, FieldVar var) {
  return Add(d::Check(id, std::move(text)), std::move(var));
}
Field FormFields::Spin(ui::ControlId id, FieldVar var, std::int64_t low, std::int64_t high, std::string picture) {
  return Add(d::Spin(id, "", low, high, std::move(picture)), std::move(var));
}
Field FormFields::DropList(ui::ControlId id, FieldVar var, std::vector<std::string> items) {
  return Add(d::DropList(id, "", std::move(items)), std::move(var));
}
// Shown only, so it takes no part in the field check or the history key.
Field FormFields::String(ui::ControlId id, FieldVar var, std::string picture) {
  Field f = Add(d::String(id, "", "", std::move(picture)), std::move(var));
  return f.NoCheck().NoHistory();
}
Field FormFields::Bound(ui::Control control, FieldVar var) { return Add(std::move(control), std::move(var)); }

// The pointer leads into declared_, and is null when the entry has no look-up.
FieldLookUp* FormFields::LookUpOf(ui::ControlId entry) {
  for (DeclaredField& d : declared_)
    if (d.control.id == entry && d.lookUp) return &*d.lookUp;
  return nullptr;
}

ui::ControlId FormFields::ButtonOf(ui::ControlId entry) {
  const FieldLookUp* l = LookUpOf(entry);
  return l ? l->button : 0;
}

// Connects the declared fields to the window and the form. The form keeps pointers to the
// look-ups, so this object must outlive the form's use of them. It must run while GLOBALREQUEST
// still holds the request, before the form's Init takes it.
void FormFields::Attach(ui::Window& window, FormManager& form) {
  const storage::TableDesc& own = form.File().Stored();
  const bool deleting = GLOBALREQUEST == Request::Delete;
  // These handlers are registered first, and the form runs only the first match, so they win over
  // a field's own handler for the same control.
  for (const AcceptedControl& a : accepted_) form.OnAccepted(a.control, a.handler, a.whileViewing);
  for (DeclaredField& d : declared_) {
    window.Use(d.control.id, d.var.Bind());
    if (d.accepted) form.OnAccepted(d.control.id, d.accepted);
    // Only fields of the form's own table are registered: index 0 here is field 1 there.
    if (d.field && &d.field->table->stored() == &own && (d.check || d.history))
      form.AddField(d.control.id, d.field->field + 1, d.check, d.history);
    if (!d.lookUp) continue;
    if (d.lookUp->description) window.Use(d.shown.id, ui::Bind(d.lookUp->text));
    form.AddLookUp(*d.lookUp);
    // A delete needs no look-up tables. Only tables opened here are noted, so the destructor
    // closes just those and leaves ones opened elsewhere alone.
    if (!deleting && d.lookUp->opens && d.lookUp->table->Open() == Level::Benign)
      opened_.push_back(d.lookUp->table.get());
  }
}

FormFields::~FormFields() {
  for (FileManager* t : opened_) t->Close();
}

// --- Modifiers ----------------------------------------------------------------------

DeclaredField& Field::D() const { return fields_->declared_[index_]; }

Field& Field::Tip(std::string tip) {
  D().control.tip = std::move(tip);
  return *this;
}
Field& Field::Required(bool required) {
  D().control.required = required;
  return *this;
}
Field& Field::Upper() {
  D().control.upper = true;
  return *this;
}
Field& Field::ReadOnly() {
  D().control.readOnly = true;
  return *this;
}
Field& Field::Disabled() {
  D().control.disabled = true;
  return *this;
}
Field& Field::Named(std::string name) {
  D().control.name = std::move(name);
  return *this;
}
Field& Field::Hidden(std::string name) {
  D().control.hidden = true;
  if (!name.empty()) D().control.name = std::move(name);
  return *this;
}
Field& Field::At(int x, int y, int w, int h) {
  D().control.at = {x, y, w, h};
  return *this;
}
// Replaces the name Add derived; the binding goes by control id and is not affected.
Field& Field::Use(std::string use) {
  D().control.use = std::move(use);
  return *this;
}
Field& Field::NoCheck() {
  D().check = false;
  return *this;
}
// With the check off as well, Attach does not register the field with the form at all.
Field& Field::NoHistory() {
  D().history = false;
  return *this;
}

// Must come before the other look-up modifiers, which use the look-up created here. The key is
// kept by address and has to outlive the field. Calling it again starts the look-up afresh.
Field& Field::LookUp(AccessRef table, const storage::KeyDesc& key, std::string picker,
                     std::optional<FieldVar> description) {
  DeclaredField& d = D();
  d.lookUp.emplace(table);
  FieldLookUp& l = *d.lookUp;
  l.entry = d.control.id;
  l.keys.push_back(d.var);
  l.key = &key;
  l.picker = std::move(picker);
  l.description = std::move(description);
  if (!l.picker.empty()) {
    l.button = fields_->NextId();
    d.button = d::Button(l.button, "...");
  }
  if (l.description) {
    l.shown = fields_->NextId();
    const auto shown = FindBufferField(l.description->Address());
    std::string picture;
    // A String field of size 30 gets the picture @s30.
    if (shown && shown->Desc().type == storage::FieldType::String) picture = "@s" + std::to_string(shown->Desc().size);
    d.shown = d::String(l.shown, "", shown ? shown->Use() : std::string(), picture);
  }
  return *this;
}

// The leading component goes in just before the last one, so the entry's own variable stays at the
// end. Two calls, first with a and then with b, give a, b, entry.
Field& Field::Within(FieldVar leading) {
  std::vector<FieldVar>& keys = D().lookUp->keys;
  keys.insert(keys.end() - 1, std::move(leading));
  return *this;
}

// Replaces the whole list, the entry's own variable included, so all must name it too, in the
// order of the key's parts.
Field& Field::Keys(std::vector<FieldVar> all) {
  D().lookUp->keys = std::move(all);
  return *this;
}

Field& Field::Button(std::string tip, std::string name, ui::ControlId id) {
  DeclaredField& d = D();
  d.button.tip = std::move(tip);
  if (!name.empty()) d.button.name = std::move(name);
  // The drawn button and the look-up must share one id, or a press would not be matched to the
  // look-up.
  if (id != 0) d.button.id = d.lookUp->button = id;
  return *this;
}

Field& Field::Shown(std::string picture, std::string name, ui::ControlId id, std::string use) {
  DeclaredField& d = D();
  if (!use.empty()) d.shown.use = std::move(use);
  if (!picture.empty()) d.shown.picture = std::move(picture);
  if (!name.empty()) d.shown.name = std::move(name);
  // Both copies of the id change together; empty arguments and 0 keep what LookUp set.
  if (id != 0) d.shown.id = d.lookUp->shown = id;
  return *this;
}

Field& Field::WhenCancelled(kvl::WhenCancelled what) {
  D().lookUp->cancelled = what;
  return *this;
}
Field& Field::RefusedOnOk() {
  D().lookUp->pickOnOk = false;
  return *this;
}
// The condition applies to typed and picked rows alike; the notice is shown each time before the
// picker opens.
Field& Field::Fits(std::function<bool()> fits, std::string notice) {
  D().lookUp->fits = std::move(fits);
  D().lookUp->notice = std::move(notice);
  return *this;
}
Field& Field::Then(std::function<void()> then) {
  D().lookUp->then = std::move(then);
  return *this;
}
Field& Field::Cleared(std::function<void()> cleared) {
  D().lookUp->cleared = std::move(cleared);
  return *this;
}

// Replaces the whole handling of the button, follow-up step included. A typed key that is not
// found still goes to the picker given to LookUp.
Field& Field::OwnPicker(AcceptedHandler picker) {
  D().lookUp->ownPicker = std::move(picker);
  return *this;
}

// Runs for a typed key only, after the entry has been refused; a refusal on OK does not call it.
Field& Field::Refused(AcceptedHandler refused) {
  D().lookUp->refusedBy = std::move(refused);
  return *this;
}

// Runs after the plain handler below when both are set, and with the screen already refreshed.
Field& Field::Pressed(AcceptedHandler pressed) {
  D().lookUp->pressedBy = std::move(pressed);
  return *this;
}

Field& Field::Pressed(std::function<void()> pressed) {
  D().lookUp->pressed = std::move(pressed);
  return *this;
}
// The form checks a field before its look-up, so that check is turned off and Accepted makes it
// afterwards. The form's own check on OK skips the field as well.
Field& Field::CheckAfterLookUp() {
  D().lookUp->checkAfter = true;
  D().check = false;
  return *this;
}

// An empty key is then treated like one that names no row, both when accepted and on OK.
Field& Field::KeyRequired() {
  D().lookUp->keyRequired = true;
  return *this;
}

// Attach then neither opens nor closes the table; while it is closed, keys pass without being
// looked up.
Field& Field::OpenedByForm() {
  D().lookUp->opens = false;
  return *this;
}

Field& Field::Accepted(AcceptedHandler handler) {
  D().accepted = std::move(handler);
  return *this;
}

// Hands the control back so it can be declared in place within a layout. Its id is noted now and
// must already be final.
ui::Control FormFields::Accepted(ui::Control control, AcceptedHandler handler, bool whileViewing) {
  accepted_.push_back({control.id, std::move(handler), whileViewing});
  return control;
}

ui::ControlId Field::Id() const { return D().control.id; }

}  // namespace kvl
