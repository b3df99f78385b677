// Detail lines of a catalog form edited each in a form of its own, in place
// of editing the line in its list: buttons under the lines' list add, change
// and delete a line. The line's form edits the line in its table's buffer
// (request 1 a new line, cleared, linked to the record and primed; 2 the line
// chosen) and writes nothing; on "completed" the owner's form keeps the line,
// and saves it with its record in its one transaction. A line that repeats
// a unique key of another line is refused as the table refuses it, and its
// form opens again on the line as typed.
//
// Namespace kvl::catalog.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/catalog/catalog.h"

namespace kvl::catalog {

struct LineInForm {
  std::size_t list = 0;  // of the member's lines
  std::function<void()> form;
  // A new line's values before its form opens, from the lines there are.
  std::function<void(void* line, const std::vector<const void*>& lines)> primeNew{};
  std::string name;  // the buttons are named after it: "?Renglones:Agrega" …
  ui::ControlId first = kMemberControls;  // the three buttons' ids from here (and a fourth kept)
};

// The member's form part: the buttons below the list, and their actions.
FormPart LinesInForm(const LineInForm& lines);

// Opens `form` on this thread for the line in `lines`' buffer with the
// request, and again, as a change on the line as typed, while `repeated`
// names a unique key it repeats of another line the caller keeps (refused as
// the table refuses it). True once the form completed with no repeat.
bool EditUntilUnique(FileManager& lines, BYTE request, const std::function<void()>& form,
                     const std::function<const storage::KeyDesc*()>& repeated);

}  // namespace kvl::catalog
