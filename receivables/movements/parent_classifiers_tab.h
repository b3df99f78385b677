// The second tab that the parent movement's capture and change forms share:
// city, state, the sales and collection collaborators, and the movement's
// classifier values with the buttons that edit them.
//
// Namespace kvl::parenttab.
#pragma once

#include <functional>
#include <vector>

#include "runtime/abc/browse/form_fields.h"
#include "runtime/ui/model.h"

namespace kvl::parenttab {

enum : ui::ControlId {
  kCity = 200,
  kState,
  kSales,
  kCollection,
  kClassifiers,
  kClassAdd,
  kClassChange,
  kClassDelete,
};

// Its controls, on MPCAR and the look-ups' buffers; the classifier buttons
// run the form's classifier editor with their request (a viewed movement's
// too).
std::vector<ui::Control> Controls(FormFields& f, const std::function<AcceptedHandler(BYTE request)>& editClassifier);

}  // namespace kvl::parenttab
