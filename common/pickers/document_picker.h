// The document picker: a list of candidate documents, a list of the
// documents taken, four buttons between them and a recycle bin. A candidate
// is dragged onto the taken list ("FACTURA"), a taken document onto the bin
// ("GARBAGE"); the buttons move the selected candidate, every candidate,
// remove the selected taken document or every one.
//
//   window model: the two lists declared by the window, then
//     Append(model.controls, ids, x, y);   // buttons and bin, a column at x, y
//     Declare(model, ids);                 // the drag ids
//   procedure:  TwoListPicker picker; Init(picker, window, ids, actions);
//               manager.AddItem(picker);
//
// What a gesture does (checks, rows kept) is the window's: see
// TwoListPicker. Namespace kvl::pickers.
#pragma once

#include <vector>

#include "runtime/abc/windows/two_list_picker.h"
#include "runtime/ui/model.h"

namespace kvl::pickers {

inline constexpr const char* kDragDocument = "FACTURA";
inline constexpr const char* kDragGarbage = "GARBAGE";

// The buttons' tips, which name them to the user.
inline constexpr const char* kMoveOneTip = "Consolida Documento Seleccionado";
inline constexpr const char* kMoveAllTip = "Consolida Documentos";
inline constexpr const char* kRemoveOneTip = "Elimina Documentos Seleccionados";
inline constexpr const char* kRemoveAllTip = "Elimina Documentos";

// Width and height, in dialog units, of the column Append() lays out.
inline constexpr int kColumnWidth = 30, kColumnHeight = 110;

// Adds the four buttons and the bin (controls.bin, with its caption under
// it at controls.bin + 1000) in a column whose top left is x, y.
void Append(std::vector<ui::Control>& controls, const TwoListPicker::Controls& ids, int x, int y);
// Gives the lists and the bin their drag ids; false when one is missing.
bool Declare(ui::WindowModel& model, const TwoListPicker::Controls& ids);
void Init(TwoListPicker& picker, ui::Window& window, const TwoListPicker::Controls& ids,
          TwoListPicker::Actions actions);

}  // namespace kvl::pickers
