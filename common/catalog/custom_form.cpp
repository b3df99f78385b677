// The shared steps of the hand-built record forms.
#include "common/catalog/custom_form.h"

#include "common/kvlcom.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/browse/focus_highlight.h"

namespace kvl::catalog {

void StartForm(FormManager& form, FormFields& fields, ui::Window& window, const FormStart& start) {
  fields.Attach(window, form);
  // The form keeps only the address, so the window must outlive the form's use of it.
  form.Win = &window;
  form.Errors = KvlComLoad().GlobalErrors();
  form.ProcedureName = start.procedure;
  form.Entity = start.entity;
  form.OkControl = start.ok;
  form.CancelControl = start.cancel;
}

void RunHighlighted(WindowManager& form) {
  // Declared before Run so that the highlight covers the whole run and goes when this function
  // returns.
  FocusHighlightClass focus(form, BrowseColours::OddRow);
  form.Run();
}

void RunWithLines(DocumentForm& form) {
  form.AsksForLines = true;
  form.SavingText = "Grabando ...";
  RunHighlighted(form);
}

}  // namespace kvl::catalog
