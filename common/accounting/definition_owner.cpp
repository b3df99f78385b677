/*
 * Shows the rows of a definition list held in an owner's form and carries add, change and delete
 * requests from its buttons to those rows. ActionOf turns a pressed button into a list and a
 * request, and EditDefinitionRow applies a request through the file buffer that the edit callback
 * works on. Rows are changed in the form's document here, and ShowDefinitionList paints from those
 * same rows.
 */
#include "common/accounting/definition_owner.h"

#include "common/accounting/definition_forms.h"
#include "common/accounting/definition_rules.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/error/request.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/window.h"

namespace kvl::accounting {

namespace {

// FieldNumber counts from 1 and the descriptor array from 0, so field 1 is fields[0]. The label
// must belong to the file.
const storage::FieldDesc& FieldOf(FileManager& file, const char* label) {
  return file.Desc().fields[static_cast<std::size_t>(file.FieldNumber(label) - 1)];
}

std::string Cell(const storage::FieldDesc& f, const void* rec, const char* picture) {
  // Text ignores the picture; only numbers are formatted with it, or written as plain decimals
  // when it is null.
  if (storage::IsText(f.type)) return std::string(text::Clip(f.getText(rec)));
  const std::int64_t v = f.getInt(rec);
  return picture ? Format(v, Picture::Of(picture)) : std::to_string(v);
}

}  // namespace

void ShowDefinitionList(DocumentForm& form, std::size_t list, ui::ControlId control,
                        const std::vector<RowField>& fields) {
  FileManager& lf = form.LineFile(list);
  std::vector<ui::ListRow> rows;
  for (const Document::Line& l : form.Lines(list)) {
    std::vector<std::string> cells;
    for (const RowField& f : fields) cells.push_back(Cell(FieldOf(lf, f.label), l.record.data(), f.picture));
    rows.push_back(ui::declare::Row(std::move(cells)));
    for (ui::Cell& c : rows.back().cells) {
      c.textColour = BrowseColours::Text;
      // The row was just appended, so size - 1 is its index from 0: the first row has index 0 and
      // takes the OddRow colour, the second EvenRow.
      c.background = (rows.size() - 1) % 2 == 0 ? BrowseColours::OddRow : BrowseColours::EvenRow;
    }
  }
  form.Win->SetRows(control, std::move(rows));
}

void EditDefinitionRow(DocumentForm& form, std::size_t list, ui::ControlId control, BYTE request,
                       const std::string& owner, const std::string& ownerName, storage::FieldName numberField,
                       const std::function<void()>& edit) {
  if (form.Request == Request::View) return;
  form.Update();
  const int row = form.Win->Selected(control);
  const int count = static_cast<int>(form.Lines(list).size());
  // Rows count from 1. An insert needs no selection, so it also works on an empty list.
  if (request != Request::Insert && (row < 1 || row > count)) return;
  if (request == Request::Delete) {
    form.DeleteLine(list, row);
    return;
  }
  HandOver& hand = OwnerHandOver();
  hand.owner = owner;
  hand.ownerName = ownerName;
  // Without a number field proposedLine keeps whatever an earlier call left there.
  if (numberField) {
    FileManager& lf = form.LineFile(list);
    const storage::FieldDesc& number = FieldOf(lf, numberField);
    std::vector<USHORT> numbers;
    for (const Document::Line& l : form.Lines(list)) numbers.push_back(static_cast<USHORT>(number.getInt(l.record.data())));
    hand.proposedLine = NextLineNumber(numbers);
  }
  // The buffer must hold the chosen row before edit runs, since the form edits it in place.
  if (request == Request::Change) form.FetchLine(list, row);
  const BYTE response = CallWithRequest(request, edit);
  // Any other response leaves the document's lines as they were, even if the buffer was altered.
  if (response != Response::Completed) return;
  FileManager& lf = form.LineFile(list);
  if (request == Request::Insert)
    form.Win->Set(control, ui::Prop::Selected, std::int64_t{form.AddLine(list, lf.Buffer())});
  else
    form.ChangeLine(list, row, lf.Buffer());
}

DefinitionAction ActionOf(const DefinitionButtons& b, ui::ControlId pressed) {
  const std::pair<ui::ControlId, DefinitionAction> actions[] = {
      {b.lineAdd, {true, Request::Insert}},       {b.lineChange, {true, Request::Change}},
      {b.lineDelete, {true, Request::Delete}},    {b.parameterAdd, {false, Request::Insert}},
      {b.parameterChange, {false, Request::Change}}, {b.parameterDelete, {false, Request::Delete}}};
  for (const auto& [control, action] : actions)
    if (control == pressed) return action;
  // A control that is none of the six buttons yields a default DefinitionAction.
  return {};
}

}  // namespace kvl::accounting
