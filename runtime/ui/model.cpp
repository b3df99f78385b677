#include "runtime/ui/model.h"

#include <algorithm>

#include "runtime/core/text.h"

namespace kvl::ui {

const Control* FindControl(const std::vector<Control>& tree, ControlId id) {
  for (const Control& c : tree) {
    if (c.id == id) return &c;
    if (const Control* inner = FindControl(c.children, id)) return inner;
  }
  return nullptr;
}

Control* FindControl(std::vector<Control>& tree, ControlId id) {
  return const_cast<Control*>(
      FindControl(static_cast<const std::vector<Control>&>(tree), id));
}

const Control* FindControl(const WindowModel& model, ControlId id) {
  if (const Control* c = FindControl(model.controls, id)) return c;
  if (const Control* c = FindControl(model.menubar, id)) return c;
  return FindControl(model.toolbar, id);
}

Control* FindControl(WindowModel& model, ControlId id) {
  return const_cast<Control*>(
      FindControl(static_cast<const WindowModel&>(model), id));
}

namespace {
void IndexControls(const std::vector<Control>& tree, std::vector<std::pair<ControlId, const Control*>>& out) {
  for (const Control& c : tree) {
    out.emplace_back(c.id, &c);
    IndexControls(c.children, out);
  }
}
}  // namespace

const Control* ControlIndex::Find(const WindowModel& model, ControlId id) const {
  if (!built_) {
    at_.clear();
    for (const std::vector<Control>* part : {&model.controls, &model.menubar, &model.toolbar})
      IndexControls(*part, at_);
    // In FindControl's order within an id: its first is the one kept.
    std::stable_sort(at_.begin(), at_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    at_.erase(std::unique(at_.begin(), at_.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
              at_.end());
    built_ = true;
  }
  const auto it = std::lower_bound(at_.begin(), at_.end(), id, [](const auto& e, ControlId v) { return e.first < v; });
  return it != at_.end() && it->first == id ? it->second : nullptr;
}

}  // namespace kvl::ui

#include "runtime/core/text.h"

namespace kvl::ui {

namespace {

bool Walk(const std::vector<Control>& tree,
          const std::function<bool(const Control&)>& visit) {
  for (const Control& c : tree) {
    if (!visit(c)) return false;
    if (!Walk(c.children, visit)) return false;
  }
  return true;
}

void CollectRadios(const Control& c, std::vector<const Control*>& out) {
  for (const Control& child : c.children) {
    if (child.kind == ControlKind::Radio) out.push_back(&child);
    CollectRadios(child, out);
  }
}

bool AsBool(const PropValue& v) {
  if (auto b = std::get_if<bool>(&v)) return *b;
  if (auto i = std::get_if<std::int64_t>(&v)) return *i != 0;
  return false;
}

std::int64_t AsInt(const PropValue& v) {
  if (auto i = std::get_if<std::int64_t>(&v)) return *i;
  if (auto b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  return 0;
}

// The position of the entry a value names among a drop list's or combo's
// entries (compared without trailing blanks), or 0.
int ItemPosition(const std::vector<std::string>& items, std::string_view value) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (text::CompareClipped(items[i], value) == 0) return static_cast<int>(i) + 1;
  return 0;
}

std::string AsText(const PropValue& v) {
  if (auto s = std::get_if<std::string>(&v)) return *s;
  if (auto i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  return {};
}

}  // namespace

bool ForEachControl(const WindowModel& model,
                    const std::function<bool(const Control&)>& visit) {
  return Walk(model.controls, visit) && Walk(model.menubar, visit) &&
         Walk(model.toolbar, visit);
}

const Control* RadioAt(const Control& option, int position) {
  std::vector<const Control*> radios;
  CollectRadios(option, radios);
  if (position < 1 || position > static_cast<int>(radios.size())) return nullptr;
  return radios[position - 1];
}

int RadioPosition(const Control& option, std::string_view value) {
  std::vector<const Control*> radios;
  CollectRadios(option, radios);
  for (std::size_t i = 0; i < radios.size(); ++i) {
    const std::string& v = radios[i]->radioValue.empty() ? radios[i]->text
                                                         : radios[i]->radioValue;
    if (text::CompareClipped(v, value) == 0) return static_cast<int>(i) + 1;
  }
  return 0;
}

bool ApplyProperty(WindowModel& model, ControlId control, Prop prop,
                   const PropValue& value, int index) {
  if (control == 0) {
    switch (prop) {
      case Prop::Text: model.title = AsText(value); return true;
      case Prop::Alerts:
        if (auto keys = std::get_if<std::vector<int>>(&value)) model.alerts = *keys;
        return true;
      case Prop::StatusText:
        if (index < 1) return false;
        if (static_cast<int>(model.status.size()) < index) model.status.resize(index);
        model.status[index - 1].text = AsText(value);
        return true;
      case Prop::Cursor: model.cursor = static_cast<int>(AsInt(value)); return true;
      case Prop::At:
        if (auto r = std::get_if<Rect>(&value)) model.at = *r;
        return true;
      case Prop::Back: model.back = static_cast<Colour>(AsInt(value)); return true;
      case Prop::Icon: model.icon = AsText(value); return true;
      case Prop::Hide: model.hidden = AsBool(value); return true;
      default: return true;
    }
  }
  Control* c = FindControl(model, control);
  if (!c) return false;
  ApplyProperty(*c, prop, value);
  return true;
}

void ApplyProperty(Control& control, Prop prop, const PropValue& value) {
  Control* const c = &control;
  switch (prop) {
    case Prop::Text: c->text = AsText(value); break;
    case Prop::Value:
      c->value = AsText(value);
      if (c->kind == ControlKind::Option) c->selected = RadioPosition(*c, c->value);
      else if (IsDropList(c->kind)) c->selected = ItemPosition(c->items, c->value);
      // A drop list's value is the entry that names it.
      if (c->kind == ControlKind::DropList && c->selected > 0) c->value = c->items[c->selected - 1];
      break;
    case Prop::Hide: c->hidden = AsBool(value); break;
    case Prop::Disable: c->disabled = AsBool(value); break;
    case Prop::ReadOnly: c->readOnly = AsBool(value); break;
    case Prop::Required: c->required = AsBool(value); break;
    case Prop::Checked: c->checked = AsBool(value); break;
    case Prop::Selected:
      c->selected = static_cast<int>(AsInt(value));
      if (c->kind == ControlKind::Option) {
        if (const Control* r = RadioAt(*c, c->selected))
          c->value = r->radioValue.empty() ? r->text : r->radioValue;
      } else if (c->kind == ControlKind::DropList || c->kind == ControlKind::Combo) {
        if (c->selected >= 1 && c->selected <= static_cast<int>(c->items.size()))
          c->value = c->items[c->selected - 1];
        else if (c->kind == ControlKind::DropList)
          c->value.clear();  // nothing chosen shows nothing
      }
      break;
    case Prop::Items:
      if (auto items = std::get_if<std::vector<std::string>>(&value)) c->items = *items;
      // The value chosen stays chosen among the new entries; one they do not
      // hold is kept for the entries that will.
      if (IsDropList(c->kind)) c->selected = ItemPosition(c->items, c->value);
      break;
    case Prop::Icon: c->icon = AsText(value); break;
    case Prop::File: c->file = AsText(value); break;
    case Prop::Tip: c->tip = AsText(value); break;
    case Prop::Picture: c->picture = AsText(value); break;
    case Prop::Fore: c->fore = static_cast<Colour>(AsInt(value)); break;
    case Prop::Back: c->back = static_cast<Colour>(AsInt(value)); break;
    case Prop::FontWeight: c->fontWeight = static_cast<int>(AsInt(value)); break;
    case Prop::At:
      if (auto r = std::get_if<Rect>(&value)) c->at = *r;
      break;
    case Prop::Cell:
      if (auto p = std::get_if<CellPlace>(&value)) c->cell = *p;
      break;
    case Prop::Low: c->low = AsInt(value); break;
    case Prop::High: c->high = AsInt(value); break;
    case Prop::Progress: c->progress = AsInt(value); break;
    case Prop::RowsEdited: c->rowsEdited = AsBool(value); break;
    case Prop::Thumb:
      if (auto t = std::get_if<std::vector<int>>(&value); t && t->size() == 2) {
        c->thumbAt = std::clamp((*t)[0], -1, 100);
        c->thumbSpan = std::clamp((*t)[1], 1, 100);
      }
      break;
    case Prop::Columns:
      if (auto cols = std::get_if<std::vector<Column>>(&value)) c->columns = *cols;
      break;
    case Prop::Styles:
      if (auto st = std::get_if<std::vector<ListStyle>>(&value)) c->styles = *st;
      break;
    case Prop::TipAreas:
      if (auto t = std::get_if<std::vector<TipArea>>(&value)) c->tipAreas = *t;
      break;
    default: break;
  }
}

namespace {

// The plain caption of s written over out, its room used again.
void PlainCaptionInto(std::string_view s, std::string& out) {
  // Written over out's room in one piece: a lookup makes every caption of a
  // window plain.
  out.resize(s.size());
  char* o = out.data();
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&') {
      if (i + 1 < s.size() && s[i + 1] == '&') *o++ = s[++i];
      continue;
    }
    *o++ = s[i];
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
  out.resize(text::Clip(out).size());
}

std::string_view WithoutColon(std::string_view s) {
  while (!s.empty() && (s.back() == ':' || s.back() == ' ')) s.remove_suffix(1);
  return s;
}

// Whether captions name what one caption names (SameCaption), the wanted
// one made plain once and each caption compared over the same room: a
// lookup compares every control of a window.
class CaptionMatch {
 public:
  explicit CaptionMatch(std::string_view wanted) {
    PlainCaptionInto(wanted, wanted_);
    bare_ = WithoutColon(wanted_).size();
  }
  bool operator()(std::string_view caption) {
    PlainCaptionInto(caption, plain_);
    if (text::CompareFolded(plain_, wanted_) == 0) return true;
    const std::string_view bare = WithoutColon(plain_);
    return !bare.empty() && text::CompareFolded(bare, std::string_view(wanted_).substr(0, bare_)) == 0;
  }

 private:
  std::string wanted_, plain_;
  std::size_t bare_ = 0;  // wanted_ without its trailing colons and blanks
};

}  // namespace

std::string PlainCaption(std::string_view s) {
  std::string out;
  PlainCaptionInto(s, out);
  return out;
}

bool SameCaption(std::string_view a, std::string_view b) { return CaptionMatch(b)(a); }

namespace {
// Kinds a prompt names: those that take input.
bool TakesInput(ControlKind k) {
  switch (k) {
    case ControlKind::Entry: case ControlKind::Text: case ControlKind::Combo:
    case ControlKind::Spin: case ControlKind::DropList: case ControlKind::List:
    case ControlKind::Check: case ControlKind::Option: case ControlKind::String:
      return true;
    default:
      return false;
  }
}
}  // namespace

namespace {
// Controls in declaration order, parents before their children, with the tab
// each stands on (nullptr: none) and whether a container above it is hidden
// (hidden), or hidden or disabled (off).
struct Placed {
  const Control* control;
  const Control* tab;
  bool off;
  bool hidden;
};
void Flatten(const std::vector<Control>& list, const Control* tab, bool off, bool hidden, std::vector<Placed>& out) {
  for (const Control& c : list) {
    out.push_back({&c, tab, off, hidden});
    Flatten(c.children, c.kind == ControlKind::Tab ? &c : tab, off || c.hidden || c.disabled, hidden || c.hidden,
            out);
  }
}

// The room of the thread's last flattened window, taken by a lookup while
// it runs (one nested in it gets a room of its own).
thread_local std::vector<Placed> kept_flat;

struct FlatRoom {
  std::vector<Placed> flat;
  FlatRoom() {
    flat.swap(kept_flat);
    flat.clear();
  }
  ~FlatRoom() {
    if (flat.capacity() > kept_flat.capacity()) flat.swap(kept_flat);
  }
};
}  // namespace

namespace {
// The first control named what, parents before their children, as Flatten
// lays them out.
const Control* Named(const std::vector<Control>& list, std::string_view what) {
  for (const Control& c : list) {
    if (!c.name.empty() && c.name == what) return &c;
    if (const Control* inner = Named(c.children, what)) return inner;
  }
  return nullptr;
}
}  // namespace

const Control* LocateControl(const WindowModel& m, std::string_view what,
                             bool (*want)(ControlKind)) {
  // A name ("?Browse:1", most lookups) is found without the window laid out.
  for (const std::vector<Control>* part : {&m.controls, &m.menubar, &m.toolbar})
    if (const Control* c = Named(*part, what)) return c;
  FlatRoom room;
  std::vector<Placed>& flat = room.flat;
  flat.reserve(128);
  for (const std::vector<Control>* part : {&m.controls, &m.menubar, &m.toolbar})
    Flatten(*part, nullptr, false, false, flat);
  CaptionMatch captioned(what);
  for (const Placed& p : flat)
    if (!p.control->use.empty() && text::CompareFolded(p.control->use, what) == 0) return p.control;
  // A caption (or prompt) two controls share names the shown one; a hidden
  // one only when none is shown.
  const Control* hidden = nullptr;
  const auto found = [&](const Placed& p) {
    if (!p.hidden && !p.control->hidden) return true;
    if (!hidden) hidden = p.control;
    return false;
  };
  const auto byCaption = [&]() -> const Control* {
    for (const Placed& p : flat) {
      const Control* c = p.control;
      if (c->kind != ControlKind::Prompt && (!want || want(c->kind)) && captioned(c->text) && found(p))
        return c;
    }
    return nullptr;
  };
  const auto byPrompt = [&]() -> const Control* {
    for (std::size_t i = 0; i < flat.size(); ++i) {
      if (flat[i].control->kind != ControlKind::Prompt || !captioned(flat[i].control->text)) continue;
      for (std::size_t j = i + 1; j < flat.size(); ++j) {
        const Control* c = flat[j].control;
        if (c->kind == ControlKind::Prompt) break;
        if (TakesInput(c->kind) && (!want || want(c->kind))) {
          if (found(flat[j])) return c;
          break;
        }
      }
    }
    return nullptr;
  };
  // A name written with its colon ("Movimiento Padre:") is a prompt's: the
  // entry it labels comes before a panel or button of the same words.
  const std::string_view named = text::Clip(what);
  if (!named.empty() && named.back() == ':') {
    if (const Control* c = byPrompt()) return c;
    if (hidden) return hidden;
    if (const Control* c = byCaption()) return c;
    return hidden;
  }
  if (const Control* c = byCaption()) return c;
  if (const Control* c = byPrompt()) return c;
  return hidden;
}

const Control* LocatedControls::Locate(const WindowModel& model, std::string_view what,
                                       bool (*want)(ControlKind)) const {
  for (const Found& f : found_)
    if (f.want == want && f.what == what) return f.control;
  const Control* c = LocateControl(model, what, want);
  // A lookup that finds nothing is made again the next time; a window named
  // in many ways keeps the last few dozen.
  if (c) {
    if (found_.size() >= 32) found_.clear();
    found_.push_back({std::string(what), want, c});
  }
  return c;
}

}  // namespace kvl::ui

namespace kvl::ui {

namespace {
bool TakesTyping(ControlKind k) {
  switch (k) {
    case ControlKind::Entry: case ControlKind::Text: case ControlKind::Combo:
    case ControlKind::Spin: case ControlKind::DropList: case ControlKind::List:
    case ControlKind::Check:
      return true;
    default:
      return false;
  }
}
}  // namespace

ControlId NextInput(const WindowModel& model, ControlId after) {
  std::vector<Placed> flat;
  Flatten(model.controls, nullptr, false, false, flat);
  std::size_t at = flat.size();
  for (std::size_t i = 0; i < flat.size(); ++i)
    if (flat[i].control->id == after) at = i;
  if (at == flat.size()) return 0;
  // Past what the control holds (a group's or a tab's own controls).
  std::vector<Placed> inside;
  Flatten(flat[at].control->children, nullptr, false, false, inside);
  for (std::size_t i = at + 1 + inside.size(); i < flat.size(); ++i) {
    const Placed& p = flat[i];
    if (p.tab != flat[at].tab) continue;
    const Control& c = *p.control;
    if (p.off || c.hidden || c.disabled || c.readOnly || !TakesTyping(c.kind)) continue;
    return c.id;
  }
  return 0;
}

const Control* LocateMenuItem(const WindowModel& model, std::string_view path,
                              std::vector<const Control*>& items, std::string& failed) {
  items.clear();
  failed.clear();
  auto isItem = [](ControlKind k) { return k == ControlKind::Item || k == ControlKind::Menu; };
  if (path.find('|') == std::string_view::npos) {
    const Control* item = LocateControl(model, path, isItem);
    if (item) items.push_back(item);
    return item;
  }
  const std::vector<Control>* level = &model.menubar;
  const Control* item = nullptr;
  for (std::size_t start = 0; start <= path.size();) {
    std::size_t end = path.find('|', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view step = path.substr(start, end - start);
    item = nullptr;
    for (const Control& c : *level)
      if (isItem(c.kind) && SameCaption(c.text, step)) item = &c;
    if (!item) {
      failed = std::string(step);
      items.clear();
      return nullptr;
    }
    items.push_back(item);
    level = &item->children;
    start = end + 1;
  }
  return item;
}

std::optional<std::string> TipAt(const std::vector<TipArea>& areas, int x, int y) {
  for (auto it = areas.rbegin(); it != areas.rend(); ++it)
    if (x >= it->at.x && x < it->at.x + it->at.w && y >= it->at.y && y < it->at.y + it->at.h) return it->text;
  return std::nullopt;
}

}  // namespace kvl::ui
