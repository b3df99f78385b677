#include "runtime/abc/windows/menu_frame.h"

#include "runtime/abc/error/request.h"
#include "runtime/ui/window.h"

namespace kvl {

int MenuFrame::TakeAccepted() {
  const ui::MenuEntry* e = menu_.Find(Field());
  if (e == nullptr || e->kind != ui::MenuKind::Item) return WindowManager::TakeAccepted();
  if (e->standard == ui::StdItem::Close) {
    // As the close box: the child windows close first.
    SetResponse(Response::Completed);
    Win->Post(ui::EventKind::CloseWindow);
  } else if (e->standard == ui::StdItem::PrintSetup) {
    PrintSetup();
  } else {
    menu_.Start(e->no);
  }
  return Level::Notify;
}

}  // namespace kvl
