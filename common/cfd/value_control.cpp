/*
 * Builds the form part that swaps a text entry and a drop list as the row's data source changes.
 * Attaching it to a form loads the value names into a map of this thread, keyed by the form's
 * address; react and accepted then find them there until the attached object is destroyed. The row
 * itself stays in the table's buffer, from which the source and value are read each time.
 */
#include "common/cfd/value_control.h"

#include <map>
#include <memory>

#include "common/catalog/fields.h"
#include "runtime/abc/browse/form.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/window.h"

namespace kvl::cfd {

namespace {

// The names read for each open form of this thread.
thread_local std::map<const FormManager*, NamesBySource> t_names;

// Reads the names of a form as it opens and drops them when it closes.
class OpenNames {
 public:
  OpenNames(const FormManager& form, DesignKind kind) : form_(&form) { t_names[form_] = ReadValueNames(kind); }
  ~OpenNames() { t_names.erase(form_); }
  // A copy's destructor would erase the entry while the first object still needs it.
  OpenNames(const OpenNames&) = delete;
  OpenNames& operator=(const OpenNames&) = delete;

 private:
  const FormManager* form_;
};

std::string TextOf(const catalog::FieldRef& f) {
  return std::string(text::Clip(catalog::FieldOf(f).getText(f.table->Buffer())));
}

// Gives an empty list for an unknown form or source. The reference points into t_names, so it must
// not be kept after the form closes.
const std::vector<std::string>& NamesOf(const FormManager& form, const std::string& source) {
  static const std::vector<std::string> none;
  const auto open = t_names.find(&form);
  if (open == t_names.end()) return none;
  const auto names = open->second.find(source);
  return names == open->second.end() ? none : names->second;
}

// The control of the row's source shown, the other hidden and disabled.
void Show(FormManager& form, const ValueFields& v) {
  ui::Window& w = *form.Win;
  const std::string source = TextOf(v.sourceField);
  const bool fixed = source == kFixed;
  const std::vector<std::string>& names = NamesOf(form, source);
  // The items go in before the selection, which is a position among them.
  w.Set(kValueNames, ui::Prop::Items, names);
  const std::string value = TextOf(v.valueField);
  // Positions count from 1, and 0 selects nothing: with names A, B, C and the value B, i is 1 and
  // at becomes 2. A stored value missing from the list leaves 0.
  std::int64_t at = 0;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == value) at = static_cast<std::int64_t>(i + 1);
  w.Set(kValueNames, ui::Prop::Selected, fixed ? std::int64_t{0} : at);
  const ui::ControlId entry = catalog::FormEntry(v.value);
  w.Set(entry, ui::Prop::Hide, !fixed);
  w.Set(entry, ui::Prop::Disable, !fixed);
  w.Set(kValueNames, ui::Prop::Hide, fixed);
  w.Set(kValueNames, ui::Prop::Disable, fixed);
}

}  // namespace

catalog::FormPart ValueControl(const ValueFields& v) {
  catalog::FormPart part;
  part.declare = [v](ui::WindowModel& model) {
    // In the entry's place, right after it; hidden until the form shows the row.
    ui::Control names = ui::declare::DropList(kValueNames, "", {});
    names.hidden = true;
    names.disabled = true;
    names.tip = "Valor a mostrar";
    names.name = "?Valores";
    const ui::ControlId entry = catalog::FormEntry(v.value);
    // If the entry is not found, the list goes at the end of the controls.
    auto at = model.controls.begin();
    while (at != model.controls.end() && at->id != entry) ++at;
    model.controls.insert(at == model.controls.end() ? at : at + 1, std::move(names));
  };
  part.attach = [v](FormManager& form, ui::Window&) -> std::shared_ptr<void> {
    return std::make_shared<OpenNames>(form, v.kind);
  };
  part.react = [v](FormManager& form, std::optional<std::size_t> field) {
    // Without a field the whole row is being shown; otherwise only a change of the source matters.
    if (!field || *field == v.source) Show(form, v);
  };
  part.accepted = [v](FormManager& form) {
    if (form.Field() != kValueNames) return false;
    const std::string source = TextOf(v.sourceField);
    const std::vector<std::string>& names = NamesOf(form, source);
    const int at = form.Win->Selected(kValueNames);
    // Position 2 takes names[1]; 0 or a position past the end leaves the stored value alone.
    if (at >= 1 && static_cast<std::size_t>(at) <= names.size())
      catalog::FieldOf(v.valueField).setText(v.valueField.table->Buffer(), names[static_cast<std::size_t>(at - 1)]);
    form.Win->Display();
    return true;
  };
  part.disabledInView = {kValueNames};
  return part;
}

}  // namespace kvl::cfd
