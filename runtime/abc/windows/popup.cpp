#include "runtime/abc/windows/popup.h"

#include "runtime/core/text.h"

namespace kvl {

void PopupClass::Init(ui::Window& window) {
  window_ = &window;
  items_.clear();
}

std::string PopupClass::AddItem(const std::string& text, std::string name) {
  if (name.empty()) {
    for (char c : text)
      if (c != '&' && c != ' ' && c != '.') name += c;
    if (text == "-") name = "-" + std::to_string(items_.size() + 1);
  }
  items_.push_back({text, name});
  return name;
}

PopupClass::Item* PopupClass::Find(const std::string& name) {
  for (Item& i : items_)
    if (text::CompareFolded(i.name, name) == 0) return &i;
  return nullptr;
}

const PopupClass::Item* PopupClass::Find(const std::string& name) const {
  return const_cast<PopupClass*>(this)->Find(name);
}

void PopupClass::AddItemMirror(const std::string& name, ui::ControlId button) {
  if (Item* i = Find(name)) i->mirror = button;
}

void PopupClass::AddItemEvent(const std::string& name, ui::EventKind event,
                              ui::ControlId control) {
  if (Item* i = Find(name)) {
    i->event = event;
    i->target = control;
  }
}

void PopupClass::SetItemEnable(const std::string& name, bool enabled) {
  if (Item* i = Find(name)) i->enabled = enabled;
}

void PopupClass::SetItemCheck(const std::string& name, bool checked) {
  if (Item* i = Find(name)) i->checked = checked;
}

bool PopupClass::GetItemEnabled(const std::string& name) const {
  const Item* i = Find(name);
  return i && Enabled(*i);
}

void PopupClass::DeleteItem(const std::string& name) {
  std::erase_if(items_, [&](const Item& i) { return text::CompareFolded(i.name, name) == 0; });
}

bool PopupClass::Shown(const Item& item) const {
  return !(item.mirror && window_ && window_->Hidden(item.mirror));
}

bool PopupClass::Enabled(const Item& item) const {
  if (!item.enabled) return false;
  return !(item.mirror && window_ && window_->Disabled(item.mirror));
}

std::string PopupClass::Ask() {
  std::string menu;
  std::vector<const Item*> chosenable;  // by position among the non-separators
  for (const Item& i : items_) {
    if (!Shown(i)) continue;
    if (!menu.empty()) menu += '|';
    if (i.text == "-") {
      menu += '-';
      continue;
    }
    std::string t = i.text;
    if (i.checked) t = "+" + t;
    if (!Enabled(i)) t = "~" + t;
    menu += t;
    chosenable.push_back(&i);
  }
  const int choice = ui::POPUP(menu);
  if (choice < 1 || choice > static_cast<int>(chosenable.size())) return {};
  const Item& item = *chosenable[choice - 1];
  if (!Enabled(item)) return {};
  if (window_ && item.mirror) window_->Post(ui::EventKind::Accepted, item.mirror);
  if (window_ && item.event != ui::EventKind::None) window_->Post(item.event, item.target);
  return item.name;
}

}  // namespace kvl
