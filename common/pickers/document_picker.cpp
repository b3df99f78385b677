#include "common/pickers/document_picker.h"

#include "runtime/ui/declare.h"

namespace kvl::pickers {

namespace d = ui::declare;

void Append(std::vector<ui::Control>& controls, const TwoListPicker::Controls& ids, int x, int y) {
  const auto button = [&](ui::ControlId id, const char* caption, const char* name, const char* tip, int at) {
    ui::Control b = d::Tip(d::Named(d::Button(id, caption), name), tip);
    controls.push_back(d::At(b, x, y + at, kColumnWidth, 16));
  };
  button(ids.moveOne, ">", "?ConsolidaSeleccionado", kMoveOneTip, 0);
  button(ids.moveAll, ">>", "?ConsolidaTodos", kMoveAllTip, 20);
  button(ids.removeOne, "<", "?EliminaSeleccionado", kRemoveOneTip, 40);
  button(ids.removeAll, "<<", "?EliminaTodos", kRemoveAllTip, 60);
  ui::Control bin = d::Tip(d::Named(d::Image(ids.bin, "~Papelera.ico"), "?Papelera"), "Papelera");
  controls.push_back(d::At(bin, x, y + 80, kColumnWidth, 20));
  controls.push_back(d::At(d::String(ids.bin + 1000, "Papelera"), x, y + 101, kColumnWidth, 9));
}

bool Declare(ui::WindowModel& model, const TwoListPicker::Controls& ids) {
  return TwoListPicker::Declare(model, ids, {kDragDocument, kDragGarbage});
}

void Init(TwoListPicker& picker, ui::Window& window, const TwoListPicker::Controls& ids,
          TwoListPicker::Actions actions) {
  picker.Init(window, ids, {kDragDocument, kDragGarbage}, std::move(actions));
}

}  // namespace kvl::pickers
