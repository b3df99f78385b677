// The owner's side of an accounting definition: its form keeps the lines
// and parameter accounts as lists of its document (document_form.h) and
// shows each in a list control; these helpers fill those lists and run the
// line and parameter-account forms on a row the form keeps.
//
// Namespace kvl::accounting.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/abc/browse/document_form.h"

namespace kvl::accounting {

// A column of a definition list: the field shown and its picture
// (nullptr: as stored).
struct RowField {
  storage::FieldName label;
  const char* picture = nullptr;
};

// Shows list `list` of the form in `control`, one row per line, on the
// standard alternating backgrounds.
void ShowDefinitionList(DocumentForm& form, std::size_t list, ui::ControlId control,
                        const std::vector<RowField>& fields);

// Runs the child form (`edit`, request 1 add, 2 change) on the row selected
// in `control` (3 deletes it after the form's confirmation), handing it the
// owner's code and name and, for a new line of a list numbered by
// `numberField`, the greatest number of the list + 1. What the child form
// accepts is taken into the document; nothing is written.
void EditDefinitionRow(DocumentForm& form, std::size_t list, ui::ControlId control, BYTE request,
                       const std::string& owner, const std::string& ownerName, storage::FieldName numberField,
                       const std::function<void()>& edit);

// The add, change and delete buttons under an owner's lines and under its
// parameter accounts.
struct DefinitionButtons {
  ui::ControlId lineAdd, lineChange, lineDelete, parameterAdd, parameterChange, parameterDelete;
};
struct DefinitionAction {
  bool lines = true;  // else the parameter accounts
  BYTE request = 0;   // 0: the control is none of the buttons
};
DefinitionAction ActionOf(const DefinitionButtons& buttons, ui::ControlId pressed);

}  // namespace kvl::accounting
