// The steps every hand-built record form shares: tied to its window, then
// run with its focused field highlighted.
#pragma once

#include <string>

#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/form.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/ui/window.h"

namespace kvl::catalog {

// What distinguishes one form's start from another's.
struct FormStart {
  std::string procedure;  // its procedure's name
  std::string entity;     // what "Agrega " / "Modifica " name in its title
  ui::ControlId ok = 0, cancel = 0;
};

// The fields attached to the window; the form tied to it, reporting to the
// company's errors under its procedure's name, with its OK and Cancel.
void StartForm(FormManager& form, FormFields& fields, ui::Window& window, const FormStart& start);

// Runs the form, the focused control in the highlight colour.
void RunHighlighted(WindowManager& form);

// Runs a form whose lines are edited with it: closing after changing lines
// alone asks as a changed record would, and "Grabando ..." shows while it
// saves.
void RunWithLines(DocumentForm& form);

}  // namespace kvl::catalog
