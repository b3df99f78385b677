#pragma once
// FormFields: a form's fields declared once. One call declares the control,
// binds it to its variable, and, when the variable is a field of a table's
// record buffer on this thread, knows it as that field: its USE name
// ("CTE:KVL00109"), the table's check when accepted and the history key
// (Ctrl+H) when it is a field of the form's own table.
//
//   FormFields f(kUnnamed);  // prompts and groups are numbered from here
//   m.controls = {f.Group("Dirección", {
//       f.Prompt("Ciudad:"),
//       f.Entry(kCity, CTE.KVL00109, "@n4").Tip("Ciudad")
//           .LookUp(Access::KVL01200, KVL01200::PKID_CIUDAD, "BrowseKVL01200", CCIU.KVL01202)}),
//       ...};
//   ui::Window window(m);
//   ThisForm form(...);
//   f.Attach(window, form);
//
// A field (or any control) may carry what happens when it is accepted, so
// that a form's events are declared with its controls:
//
//   f.Entry(kDays, LOC.DIAS, "@n3").Accepted(Calls(&ThisForm::DueFromDays)),
//   f.Accepted(d::Button(kAgreement, "&Convenio"), Calls(&ThisForm::Agreement)),
//
// The handler runs once the form's own handling passed (the field's check,
// its look-up), never while viewing unless the button asks for it:
//
//   f.Accepted(d::Button(kPrint, "&Vale"), Calls(&ThisForm::Print), WhileViewing),
//
// A look-up's button runs what its Pressed gives once its picker closed; one
// whose form picks the row its own way declares OwnPicker instead. What
// follows a typed key the look-up refused is declared with Refused.
//
// A look-up field holds the key of a row of another table: a "..." button
// beside it opens that table's list as a picker, and the row's description
// is shown beside the button. A typed key is read in the table; a missing
// one (or 0, while the entry is required) opens the picker; a chosen row's
// key is taken. What a cancelled picker leaves is the field's choice: the
// key as typed with the focus kept on the entry (the standard), the key
// cleared, or cleared with the focus kept. When the form completes, every
// look-up whose entry is shown and enabled is confirmed the same way. The row read stays in the table's
// buffer (a miss leaves it blank). A look-up whose table is not open does
// nothing, and a button whose list is not in the program changes nothing.
//
// Namespace: kvl.

#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "runtime/abc/browse/form.h"
#include "runtime/abc/files/dictionary.h"
#include "runtime/abc/files/field_ref.h"
#include "runtime/core/decimal.h"
#include "runtime/core/str.h"
#include "runtime/storage/schema.h"
#include "runtime/ui/model.h"
#include "runtime/ui/window.h"

namespace kvl {

// A member of the form's own class, called with the arguments given, as
// what happens when a control is accepted.
template <class Form, class... Params, class... Args>
AcceptedHandler Calls(void (Form::*member)(Params...), Args... args) {
  static_assert(std::is_base_of_v<FormManager, Form>);
  return [member, args...](FormManager& form) { (static_cast<Form&>(form).*member)(args...); };
}

// A button's handler runs while the record is only viewed too.
inline constexpr bool WhileViewing = true;

// The field of a table's record buffer on this thread at that address.
struct BufferField {
  const storage::TableDesc* table = nullptr;  // the buffer's table (an alias itself)
  int field = -1;                             // index into table->stored().fields
  const storage::FieldDesc& Desc() const { return table->stored().fields[static_cast<std::size_t>(field)]; }
  // "CTE:KVL00109"
  std::string Use() const;
};
std::optional<BufferField> FindBufferField(const void* variable);


// A variable a control shows: its binding and its value as a number or a
// text (a key copied to and from a table).
class FieldVar {
 public:
  template <class T>
    requires(!std::is_same_v<std::remove_cv_t<T>, FieldVar>)
  FieldVar(T& variable)  // NOLINT: any bindable variable
      : address_(&variable), bind_([&variable] { return ui::Bind(variable); }) {
    if constexpr (std::is_integral_v<T>) {
      getInt_ = [&variable] { return static_cast<std::int64_t>(variable); };
      setInt_ = [&variable](std::int64_t v) { variable = static_cast<T>(v); };
    } else if constexpr (requires { variable.View(); }) {
      getText_ = [&variable] { return std::string(variable.View()); };
      setText_ = [&variable](std::string_view v) { variable = v; };
    } else if constexpr (std::is_same_v<T, std::string>) {
      getText_ = [&variable] { return variable; };
      setText_ = [&variable](std::string_view v) { variable = std::string(v); };
    }
  }

  // A field (index into the stored fields) of the table's buffer, reached
  // through its manager each time.
  FieldVar(AccessRef table, int field);

  const void* Address() const { return address_; }
  ui::Binding Bind() const { return bind_(); }
  bool IsNumber() const { return static_cast<bool>(getInt_); }
  std::int64_t Int() const { return getInt_ ? getInt_() : 0; }
  std::string Text() const { return getText_ ? getText_() : std::to_string(Int()); }
  void SetInt(std::int64_t v) const {
    if (setInt_) setInt_(v);
    else if (setText_) setText_(v == 0 ? std::string() : std::to_string(v));
  }
  void SetText(std::string_view v) const {
    if (setText_) setText_(v);
  }
  // Zero, or blank.
  bool Empty() const;
  // The same variable, shown and stored through a binding made from its own.
  FieldVar Through(std::function<ui::Binding(ui::Binding)> wrap) const {
    FieldVar v = *this;
    v.bind_ = [bind = bind_, wrap = std::move(wrap)] { return wrap(bind()); };
    return v;
  }

 private:
  const void* address_;
  std::function<ui::Binding()> bind_;
  std::function<std::int64_t()> getInt_;
  std::function<void(std::int64_t)> setInt_;
  std::function<std::string()> getText_;
  std::function<void(std::string_view)> setText_;
};

// What a cancelled picker leaves of a look-up's key.
enum class WhenCancelled {
  Refuse,          // the key as it was, the focus back on the entry
  Clear,           // no key (0 or blank)
  ClearAndRefuse,  // no key, the focus back on the entry
};

// One look-up field of an open form.
class FieldLookUp {
 public:
  ui::ControlId entry = 0, button = 0, shown = 0;
  std::vector<FieldVar> keys;  // the form's values of the key's components, in order
  AccessRef table;
  const storage::KeyDesc* key = nullptr;
  std::string picker;  // blank: shown only, a missing key is kept
  std::optional<FieldVar> description;  // the table's field shown beside
  std::string text;                     // the description as shown
  WhenCancelled cancelled = WhenCancelled::Refuse;
  bool pickOnOk = true;  // OK opens the picker for a missing key; false: refuses at once
  std::function<bool()> fits;  // the row read is one this field takes
  std::string notice;          // shown before the picker opens
  std::function<void()> then;  // after the key was taken or picked
  std::function<void()> cleared;  // after a cancelled picker cleared the key
  std::function<void()> pressed;  // after the button's picker chose a row or cleared the key
  AcceptedHandler pressedBy;      // the same, a member of the form
  AcceptedHandler ownPicker;      // the button runs this in place of the picker
  AcceptedHandler refusedBy;      // after a typed key was refused (missing and not picked, or its check)
  bool checkAfter = false;     // the table's check, with its message, once looked up
  bool opens = true;           // Attach opens the table (else the form does, or leaves it shut)
  bool keyRequired = false;    // no key is a missing one too, typed or at OK

  explicit FieldLookUp(AccessRef t) : table(t) {}

  // Reads the row of the key into the table's buffer and the description.
  bool Fetch();
  // The entry was accepted (its key typed): Level::Benign or Level::Notify
  // (refused, the focus on the entry).
  int Accepted(FormManager& form);
  // The button: the picker positioned on the key.
  void Pressed(FormManager& form);
  // The form completes: false when refused (the focus on the entry).
  bool Confirm(FormManager& form);

 private:
  bool KeyEmpty() const;
  bool Required(FormManager& form) const;
  bool Pick();
  void Take();
  void Clear();
  int Missing(FormManager& form, bool completing);
};

class FormFields;
class Field;

// A field as declared: its control, variable and look-up.
struct DeclaredField {
  ui::Control control;
  FieldVar var;
  std::optional<BufferField> field;
  bool check = true, history = true;
  std::optional<FieldLookUp> lookUp{};
  ui::Control button{}, shown{};
  AcceptedHandler accepted{};
};

// A control and what follows it in the window (a look-up's button and
// description).
struct Piece {
  std::vector<ui::Control> controls;
  Piece(ui::Control c) { controls.push_back(std::move(c)); }  // NOLINT
  Piece(std::vector<ui::Control> c) : controls(std::move(c)) {}  // NOLINT
  Piece(const Field& f);                                       // NOLINT
};
std::vector<ui::Control> Controls(std::initializer_list<Piece> pieces);

// A declared field: modifiers chain on it.
class Field {
 public:
  Field(FormFields& fields, std::size_t index) : fields_(&fields), index_(index) {}

  Field& Tip(std::string tip);
  Field& Required(bool required = true);
  Field& Upper();
  Field& ReadOnly();
  Field& Disabled();
  // The control labelled for the code ("?Nombre"); hidden when asked.
  Field& Named(std::string name);
  Field& Hidden(std::string name = "");
  Field& At(int x, int y, int w = 0, int h = 0);
  // The USE name when the variable is no field of a buffer ("LOC:Saldo").
  Field& Use(std::string use);
  Field& Use(const FieldRef& use) { return Use(use.Use()); }
  // The table's check does not run when accepted; Ctrl+H does not copy.
  Field& NoCheck();
  Field& NoHistory();

  // The field holds the key of a row of table (its last component when the
  // key has more; Within gives the leading ones).
  Field& LookUp(AccessRef table, const storage::KeyDesc& key, std::string picker,
                std::optional<FieldVar> description = std::nullopt);
  Field& Within(FieldVar leading);
  // The form's values of every component, in the key's order (the field's
  // own among them).
  Field& Keys(std::vector<FieldVar> all);
  // The button: its tip and label ("?BuscaCiudad"); its id when the form
  // refers to it (else the next free one).
  Field& Button(std::string tip, std::string name = "", ui::ControlId id = 0);
  // The description: its picture, label, id and USE name when not the field's.
  Field& Shown(std::string picture, std::string name = "", ui::ControlId id = 0, std::string use = "");
  Field& WhenCancelled(kvl::WhenCancelled what);
  Field& RefusedOnOk();
  Field& Fits(std::function<bool()> fits, std::string notice = "");
  Field& Then(std::function<void()> then);
  Field& Cleared(std::function<void()> cleared);
  // After the button's picker, chosen or cancelled (not when typed).
  Field& Pressed(std::function<void()> pressed);
  Field& Pressed(AcceptedHandler pressed);
  // The button runs the form's own member in place of the look-up's picker
  // (nothing else follows it); typing the key still looks it up.
  Field& OwnPicker(AcceptedHandler picker);
  // After a typed key the look-up refused (missing and not picked, or its
  // check after the look-up), once the form shows what it left; Accepted
  // runs only for a key taken.
  Field& Refused(AcceptedHandler refused);
  Field& CheckAfterLookUp();
  // The form opens the looked-up table itself when it has one to open.
  Field& OpenedByForm();
  // No key (0 or blank) is a missing key: the picker opens for it, typed or
  // when OK is pressed.
  Field& KeyRequired();
  // What happens when the field is accepted (see above).
  Field& Accepted(AcceptedHandler handler);

  ui::ControlId Id() const;

 private:
  friend struct Piece;
  DeclaredField& D() const;
  FormFields* fields_;
  std::size_t index_;
};

class FormFields {
 public:
  // Prompts, groups, buttons and descriptions without an id of their own
  // are numbered from firstFree on.
  explicit FormFields(ui::ControlId firstFree) : next_(firstFree) {}

  ui::Control Prompt(std::string text);
  ui::Control Group(std::string text, std::initializer_list<Piece> children);
  ui::ControlId NextId() { return next_++; }
  // A grid of fields: a row of column captions (none without columns), then
  // a row per prompt with its fields column by column, from the first
  // column on; each cell's entry cellWidth dialog units wide. With a group
  // caption the grid stands in a group box.
  struct GridRow {
    std::string prompt;
    std::vector<Piece> cells;
  };
  std::vector<ui::Control> Grid(const std::vector<std::string>& columns, std::vector<GridRow> rows, int cellWidth,
                                std::string group = "");

  Field Entry(ui::ControlId id, FieldVar var, std::string picture);
  Field Text(ui::ControlId id, FieldVar var);  // multi-line
  Field Check(ui::ControlId id, std::string text, FieldVar var);
  Field Spin(ui::ControlId id, FieldVar var, std::int64_t low, std::int64_t high, std::string picture);
  Field DropList(ui::ControlId id, FieldVar var, std::vector<std::string> items);
  Field String(ui::ControlId id, FieldVar var, std::string picture = "");  // shown only
  // Any control bound to the variable.
  Field Bound(ui::Control control, FieldVar var);
  // A control of no variable (a button) with what happens when it is
  // accepted; WhileViewing: a viewed record's form runs it too.
  ui::Control Accepted(ui::Control control, AcceptedHandler handler, bool whileViewing = false);

  // Binds every control to its variable, registers the fields of the form's
  // table with the form (check, history) and its look-ups.
  void Attach(ui::Window& window, FormManager& form);
  // The looked-up tables opened by Attach are closed again.
  ~FormFields();
  FormFields(const FormFields&) = delete;
  FormFields& operator=(const FormFields&) = delete;

  // The look-up of an entry (null when it has none), its button and text.
  FieldLookUp* LookUpOf(ui::ControlId entry);
  ui::ControlId ButtonOf(ui::ControlId entry);

 private:
  friend class Field;
  Field Add(ui::Control control, FieldVar var);
  std::deque<DeclaredField> declared_;
  std::vector<FileManager*> opened_;
  struct AcceptedControl {
    ui::ControlId control;
    AcceptedHandler handler;
    bool whileViewing;
  };
  std::vector<AcceptedControl> accepted_;
  ui::ControlId next_;
};

}  // namespace kvl
