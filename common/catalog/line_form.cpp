/*
 * Builds the buttons that edit a document form's lines one at a time, and runs the edit. Declaring
 * puts the buttons into the window model; accepting a press turns it into an add, a change or a
 * deletion on the owner. An edit travels through the line file's buffer: it is filled there, the
 * line's form works on it, its keys are compared with the lines the owner holds, and only then
 * does the owner get it. Cancelling at any round leaves the owner's lines as they were.
 */
#include "common/catalog/line_form.h"

#include <functional>

#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/error/request.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/window.h"

namespace kvl::catalog {

namespace {

// Lists stand 100 ids apart, so list 2 is kLineControls + 200.
ui::ControlId ListOf(std::size_t list) { return static_cast<ui::ControlId>(kLineControls + 100 * list); }

// The unique key of the lines' table that line repeats with another line of
// the list than line n (null when none).
const storage::KeyDesc* Repeated(DocumentForm& owner, const LineInForm& l, int n, const void* line) {
  const storage::TableDesc& t = owner.LineFile(l.list).Stored();
  int at = 0;
  for (const DocumentForm::Line& other : owner.Lines(l.list)) {
    // Lines count from 1. An edited line is passed over, or it would match its own stored keys; n
    // = 0 matches no position, so a new line is compared with all of them.
    if (++at == n) continue;
    for (const storage::KeyDesc& k : t.keys) {
      if (!k.unique()) continue;
      // Every part has to compare equal: (5, 1) and (5, 2) share the first part and do not repeat.
      bool same = true;
      for (const storage::KeyPart& p : k.parts)
        same = same && storage::compareField(t.fields[static_cast<std::size_t>(p.field)], line, other.record.data(), &k) == 0;
      if (same) return &k;
    }
  }
  return nullptr;
}

// Edits line n (0: a new one) in the line's form; true when it was taken.
// A line that repeats a unique key of another is refused as the table
// refuses it (message 15) and edited again as typed.
bool Edit(DocumentForm& owner, const LineInForm& l, int n) {
  FileManager& lf = owner.LineFile(l.list);
  if (n == 0) {
    // Clearing comes first, as it would wipe the links; priming comes last, so it works on a
    // record already linked.
    storage::ClearRecord(lf.Stored(), lf.Buffer());
    owner.Doc().SetLinks(l.list, lf.Buffer());
    if (l.primeNew) {
      std::vector<const void*> lines;
      for (const DocumentForm::Line& line : owner.Lines(l.list)) lines.push_back(line.record.data());
      l.primeNew(lf.Buffer(), lines);
    }
  } else if (!owner.FetchLine(l.list, n)) {
    return false;
  }
  if (!EditUntilUnique(lf, n == 0 ? Request::Insert : Request::Change, l.form,
                       [&] { return Repeated(owner, l, n, lf.Buffer()); }))
    return false;
  if (n == 0)
    owner.Win->Set(ListOf(l.list), ui::Prop::Selected, std::int64_t{owner.AddLine(l.list, lf.Buffer())});
  else
    owner.ChangeLine(l.list, n, lf.Buffer());
  return true;
}

}  // namespace

bool EditUntilUnique(FileManager& lines, BYTE request, const std::function<void()>& form,
                     const std::function<const storage::KeyDesc*()>& repeated) {
  // From the second round the request is Change, so a refused new line reopens with its typed
  // values and is not started again as an insert.
  for (;; request = Request::Change) {
    if (CallWithRequest(request, form) != Response::Completed) return false;
    const storage::KeyDesc* key = repeated();
    if (!key) return true;
    lines.ReportStorageError(FileManager::Op::Add,
                             storage::Error{storage::ErrorCode::DuplicateKey,
                                            std::string(storage::errorText(storage::ErrorCode::DuplicateKey)), key});
  }
}

FormPart LinesInForm(const LineInForm& l) {
  FormPart part;
  part.declare = [l](ui::WindowModel& model) {
    static const char* const kCaptions[] = {"&Agrega", "&Modifica", "&Elimina"};
    static const char* const kNames[] = {":Agrega", ":Modifica", ":Elimina"};
    std::vector<ui::Control> buttons;
    for (int b = 0; b < 3; ++b) {
      ui::Control button = ui::declare::Button(static_cast<ui::ControlId>(l.first + b), kCaptions[b]);
      button.name = l.name + kNames[b];
      buttons.push_back(std::move(button));
    }
    // A row of their own, apart from the form's buttons.
    buttons.push_back(ui::declare::String(static_cast<ui::ControlId>(l.first + 3), ""));
    // Right under the list, on its tab when it stands on one.
    const std::function<bool(std::vector<ui::Control>&)> after = [&](std::vector<ui::Control>& controls) {
      for (auto at = controls.begin(); at != controls.end(); ++at) {
        if (at->id == ListOf(l.list)) {
          // Inserting invalidates the iterator, so the search ends here, and true stops the outer
          // levels too.
          controls.insert(at + 1, buttons.begin(), buttons.end());
          return true;
        }
        if (after(at->children)) return true;
      }
      return false;
    };
    if (!after(model.controls)) model.controls.insert(model.controls.end(), buttons.begin(), buttons.end());
  };
  part.accepted = [l](FormManager& form) {
    const ui::ControlId pressed = form.Field();
    if (pressed < l.first || pressed > l.first + 2) return false;
    auto* owner = dynamic_cast<DocumentForm*>(&form);
    if (!owner || owner->Request == Request::View) return true;
    const int row = form.Win->Selected(ListOf(l.list));
    const int count = static_cast<int>(owner->Lines(l.list).size());
    // Adding needs no selected row. Changing and deleting do: with 3 lines, row 0 or 4 does
    // nothing, yet the press still counts as handled.
    if (pressed == l.first) Edit(*owner, l, 0);
    else if (row >= 1 && row <= count && pressed == l.first + 1) Edit(*owner, l, row);
    else if (row >= 1 && row <= count) owner->DeleteLine(l.list, row);
    form.Win->Select(ListOf(l.list));
    return true;
  };
  part.disabledInView = {l.first, static_cast<ui::ControlId>(l.first + 1), static_cast<ui::ControlId>(l.first + 2)};
  return part;
}

}  // namespace kvl::catalog
