// Places the controls a window declares without a place: row by row from the
// top of their container, a prompt and the control it labels on one row,
// buttons side by side, lists, sheets and text boxes across the width, a
// control declared with a size that large (wide ones side by side), the
// check boxes a prompt labels side by side on its row, and so the entries
// and drop lists declared with a size that follow a prompt's one (an
// account's levels, a document's type and folio), a mark between two
// fields with the field after it, and a button or check box declared with a
// size after a field's "..." (a party's agreements beside its key).
// Hidden
// controls take no room (the locator of the tab shown takes the row of the
// one hidden), and no row overlaps a control the window placed itself nor
// stands above one declared before it: a placed control declared after a
// row that would overlap it moves down below the row instead.

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QTabBar>
#include <QWidget>
#include <algorithm>

#include "runtime/core/picture.h"
#include "runtime/ui/qt/caption_tab_bar.h"
#include "runtime/ui/qt/gui_thread.h"
#include "runtime/ui/qt/server_impl.h"
#include "runtime/ui/qt/widgets.h"

namespace kvl::ui::qt {

namespace {

// Characters a picture shows: the first number in it ("@s30" 30, "@n_3b" 3);
// a date's or a time's number names its layout, so those take the width of
// what they show ("@d06b" 10).
int PictureChars(const std::string& picture) {
  if (picture.size() > 1 && picture[0] == '@') {
    const Picture& p = Picture::Of(picture);
    if (p.kind() == Picture::Kind::Date || p.kind() == Picture::Kind::Time) return static_cast<int>(p.Width());
  }
  int n = 0;
  bool seen = false;
  for (char ch : picture) {
    if (ch >= '0' && ch <= '9') {
      n = n * 10 + (ch - '0');
      seen = true;
    } else if (seen) {
      break;
    }
  }
  return n;
}

bool Labelled(ControlKind k) {
  switch (k) {
    case ControlKind::Entry: case ControlKind::Text: case ControlKind::Spin:
    case ControlKind::DropList: case ControlKind::Combo: case ControlKind::List:
    case ControlKind::Check: case ControlKind::String: case ControlKind::Option:
      return true;
    default:
      return false;
  }
}

// Lists, sheets, text boxes, groups: across the width of their container.
bool Wide(const ControlRec& c) {
  switch (c.kind) {
    case ControlKind::List: case ControlKind::Sheet: case ControlKind::Text:
    case ControlKind::Group: case ControlKind::Option: case ControlKind::Progress:
      return true;
    default:
      return false;
  }
}

// A wide control of a declared width: such ones stand side by side.
bool SideBySide(const ControlRec& c) { return c.autoPlace && Wide(c) && c.declaredW > 0; }

// An entry or drop list declared with a size of its own.
bool SizedEntry(const ControlRec& c) {
  return (c.kind == ControlKind::Entry || c.kind == ControlKind::DropList) && c.declaredW > 0;
}

// A button that belongs to the control before it ("...").
bool FollowsField(const ControlRec& c) {
  if (c.kind == ControlKind::String) return true;
  auto* b = qobject_cast<QAbstractButton*>(c.widget.data());
  return c.kind == ControlKind::Button && b && b->text().size() <= 3;
}

// A button or check box declared with a size: it stands on the row of the
// field before it, as far as the row goes.
bool SizedBeside(const ControlRec& c) {
  return (c.kind == ControlKind::Button || c.kind == ControlKind::Check) && c.declaredW > 0;
}

// A prompt of no words: a mark between two fields (":", "/", "-").
bool Separator(const ControlRec& c) {
  auto* l = qobject_cast<QLabel*>(c.widget.data());
  if (c.kind != ControlKind::Prompt || !l) return false;
  const QString text = l->text().trimmed();
  return !text.isEmpty() && std::none_of(text.begin(), text.end(), [](QChar ch) { return ch.isLetterOrNumber(); });
}

class Flow {
 public:
  explicit Flow(WindowRec& w) : w_(w), canvas_(w.canvas) {
    margin_ = DluX(canvas_, 4);
    gap_ = DluY(canvas_, 4);
    rowHeight_ = DluY(canvas_, 12);
  }

  // Places the children of a container (0: the window) inside `area`;
  // gives the height they take.
  int Place(const std::vector<ControlId>& ids, QRect area) {
    std::vector<ControlRec*> kids;
    for (ControlId id : ids) {
      auto it = w_.controls.find(id);
      if (it != w_.controls.end()) kids.push_back(&it->second);
    }
    // Placed controls moved down the last time start from their own place
    // again, unless moved since.
    for (ControlRec* c : kids) {
      if (c->autoPlace || c->flowShift == 0 || !c->widget) continue;
      if (c->widget->y() == c->flowTop) c->widget->move(c->widget->x(), c->widget->y() - c->flowShift);
      c->flowShift = 0;
    }
    // Entries line up after the widest prompt.
    int label = 0;
    for (ControlRec* c : kids)
      if (c->autoPlace && c->kind == ControlKind::Prompt && Shown(*c))
        label = std::max(label, c->widget->sizeHint().width());
    const int column = area.left() + margin_ + (label > 0 ? label + margin_ : 0);
    int y = area.top() + gap_;
    // The foot of the placed controls a row pushed down.
    int pushed = 0;
    for (size_t i = 0; i < kids.size(); ++i) {
      ControlRec& c = *kids[i];
      if (!Shown(c)) continue;
      if (!c.autoPlace) {
        // What the window declares after a control it placed itself stands
        // below it, as it reads, not in the room left above it.
        const QRect g = c.widget->geometry();
        if (g.top() >= y && g.left() < area.right() - margin_ && g.right() > area.left() + margin_)
          y = std::max(y, g.bottom() + 1 + gap_);
        continue;
      }
      // One row: the controls it holds and their sizes.
      std::vector<std::pair<ControlRec*, QRect>> row;
      int x = area.left() + margin_;
      const int right = area.right() - margin_;
      auto next = [&](size_t from) -> ControlRec* {
        for (size_t j = from; j < kids.size(); ++j) {
          if (!Shown(*kids[j])) continue;
          return kids[j]->autoPlace ? kids[j] : nullptr;
        }
        return nullptr;
      };
      auto take = [&](ControlRec& r, int at, int reserve = 0) {
        QSize s = SizeOf(r, right - at - reserve, area);
        row.push_back({&r, QRect(at, 0, s.width(), s.height())});
        return at + s.width() + margin_;
      };
      if (SideBySide(c)) {
        // Wide controls of a declared width stand side by side, tops level.
        size_t j = i;
        for (ControlRec* b = &c; b && SideBySide(*b);) {
          if (!row.empty() && x + DluX(canvas_, b->declaredW) > right) break;
          x = take(*b, x);
          while (++j < kids.size() && !Shown(*kids[j])) {
          }
          b = j < kids.size() && kids[j]->autoPlace ? kids[j] : nullptr;
        }
        i = j - 1;
      } else if (c.kind == ControlKind::Button && !FollowsField(c)) {
        // Buttons side by side, on as many rows as they need.
        size_t j = i;
        for (ControlRec* b = &c; b && b->kind == ControlKind::Button && !FollowsField(*b);) {
          QSize s = SizeOf(*b, right - x, area);
          if (!row.empty() && x + s.width() > right) break;
          x = take(*b, x);
          while (++j < kids.size() && !Shown(*kids[j])) {
          }
          b = j < kids.size() && kids[j]->autoPlace ? kids[j] : nullptr;
        }
        i = j - 1;
      } else {
        if (c.kind == ControlKind::Prompt) {
          x = take(c, x);
          if (ControlRec* field = next(i + 1); field && Labelled(field->kind)) {
            i = IndexOf(kids, field);
            x = take(*field, std::max(x, column), Buttons(kids, i + 1, area));
            // The check boxes one prompt labels ("Días:" Do Lu Ma …), or its
            // sized entries, stand side by side on its row, as far as the
            // row goes.
            const auto alike = [field](const ControlRec& more) {
              return (field->kind == ControlKind::Check && more.kind == ControlKind::Check) ||
                     (SizedEntry(*field) && SizedEntry(more));
            };
            for (ControlRec* more = next(i + 1); more && alike(*more); more = next(i + 1)) {
              if (x + SizeOf(*more, right - x, area).width() > right) break;
              x = take(*more, x);
              i = IndexOf(kids, more);
            }
            // A separator between two fields (the ":" between hours and
            // minutes) and the field after it stay on the row.
            for (ControlRec* mark = next(i + 1); mark && Separator(*mark); mark = next(i + 1)) {
              ControlRec* after = next(IndexOf(kids, mark) + 1);
              if (!after || !Labelled(after->kind) || Wide(*after)) break;
              // The field takes what is left of the row, as narrow as it may be.
              if (x + SizeOf(*mark, right - x, area).width() + margin_ + DluX(canvas_, 20) > right) break;
              x = take(*mark, x);
              x = take(*after, x);
              i = IndexOf(kids, after);
            }
          }
        } else {
          // Below its field, a text starts under the entries, or at the
          // margin when it is wider than the room they leave.
          const bool underEntries =
              label > 0 && Labelled(c.kind) && !Wide(c) && column + Needed(c, right - column, area) <= right;
          x = take(c, underEntries ? column : x, Buttons(kids, i + 1, area));
        }
        // A "..." button and the description it looks up follow the field,
        // and so does a button or check box of a declared size; a
        // description the rest of the row leaves too little room goes below.
        for (ControlRec* more = next(i + 1); more && (FollowsField(*more) || SizedBeside(*more)); more = next(i + 1)) {
          if (x + Needed(*more, right - x, area) > right) break;
          x = take(*more, x);
          i = IndexOf(kids, more);
        }
      }
      int h = 0;
      for (auto& [r, rect] : row) h = std::max(h, rect.height());
      // A control the window placed itself that the row would overlap: one
      // declared before the row keeps its place and the row goes below it;
      // one declared after it goes below the row, and the placed controls
      // below it with it, as far.
      const auto hits = [&](const ControlRec& other) {
        if (other.autoPlace || !Shown(other)) return false;
        const QRect g = other.widget->geometry();
        for (auto& [r, rect] : row)
          if (g.intersects(QRect(rect.x(), y, rect.width(), h))) return true;
        return false;
      };
      for (bool moved = true; moved;) {
        moved = false;
        for (size_t k = 0; k < i; ++k)
          if (hits(*kids[k])) {
            y = kids[k]->widget->geometry().bottom() + 1 + gap_;
            moved = true;
          }
      }
      int top = -1;
      for (size_t k = i + 1; k < kids.size(); ++k)
        if (hits(*kids[k])) {
          const int t = kids[k]->widget->geometry().top();
          top = top < 0 ? t : std::min(top, t);
        }
      if (top >= 0) {
        const int by = y + h + gap_ - top;
        for (size_t m = i + 1; m < kids.size(); ++m) {
          ControlRec& below = *kids[m];
          if (below.autoPlace || !Shown(below) || below.widget->y() < top) continue;
          below.widget->move(below.widget->x(), below.widget->y() + by);
          below.flowShift += by;
          below.flowTop = below.widget->y();
          Inside(below);
          pushed = std::max(pushed, below.widget->geometry().bottom() + 1 + gap_);
        }
      }
      for (auto& [r, rect] : row) {
        // Centred on the row's height; wide ones level at the top.
        const int dy = Wide(*r) ? 0 : (h - rect.height()) / 2;
        r->widget->setGeometry(rect.x(), y + dy, rect.width(), rect.height());
        Inside(*r);
      }
      y += h + gap_;
    }
    return std::max(y, pushed) - area.top();
  }

 private:
  static size_t IndexOf(const std::vector<ControlRec*>& kids, const ControlRec* c) {
    return static_cast<size_t>(std::find(kids.begin(), kids.end(), c) - kids.begin());
  }
  // The room the "..." buttons right after a field take on its row.
  int Buttons(const std::vector<ControlRec*>& kids, size_t from, const QRect& area) {
    int room = 0;
    for (size_t j = from; j < kids.size(); ++j) {
      ControlRec& b = *kids[j];
      if (!Shown(b)) continue;
      if (!b.autoPlace || b.kind != ControlKind::Button || !FollowsField(b)) break;
      room += SizeOf(b, area.width(), area).width() + margin_;
    }
    return room;
  }
  // The room one character of a picture takes: digits are wider than the
  // font's average character, and most pictures show digits.
  static int CharWidth(const QWidget& wd) {
    const QFontMetrics fm = wd.fontMetrics();
    return std::max(fm.averageCharWidth(), fm.horizontalAdvance(QLatin1Char('0')));
  }
  // Shown now; while a sheet is measured, shown once its tab is the current one.
  bool Shown(const ControlRec& c) const {
    // One over a list's cell stands there, out of the flow.
    return c.widget && c.cell.list == 0 && !c.inStrip && (measuringTabs_ ? !c.hidden : !c.widget->isHidden());
  }

  // The width a control needs on its row. A text of a picture (a looked-up
  // description) keeps the room its picture gives from the start, whatever
  // it shows now, so that nothing moves as its text comes and goes: on the
  // row at that width, or in what the row leaves when that is enough for a
  // few characters (cut, its tip whole). A text of no picture, what it
  // shows now; any other control, its size there.
  int Needed(ControlRec& c, int room, const QRect& area) {
    if (c.kind == ControlKind::String && PictureChars(c.picture) > 0)
      return std::min(PictureWidth(c), std::max(room, DluX(canvas_, 40)));
    if (c.kind == ControlKind::String)
      if (auto* l = qobject_cast<QLabel*>(c.widget.data()); l && !l->wordWrap())
        return l->text().trimmed().isEmpty() ? 0 : l->sizeHint().width();
    return SizeOf(c, room, area).width();
  }
  // The room a text's picture shows: a text picture's characters as wide
  // as capitals are on average (descriptions are mostly written in them).
  int PictureWidth(const ControlRec& c) const {
    const int chars = PictureChars(c.picture);
    if (c.picture.size() > 1 && (c.picture[1] == 's' || c.picture[1] == 'S')) {
      const QFontMetrics fm = c.widget->fontMetrics();
      const int capitals = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
      return std::max(CharWidth(*c.widget) * (chars + 1), (capitals * (chars + 1) + 25) / 26);
    }
    return CharWidth(*c.widget) * (chars + 1);
  }

  // The size of a control on its row, `room` wide at most.
  QSize SizeOf(ControlRec& c, int room, const QRect& area) {
    QSize s = OwnSizeOf(c, room, area);
    // A declared size wins, as far as the room goes.
    if (c.declaredW > 0) s.setWidth(std::min(DluX(canvas_, c.declaredW), std::max(room, DluX(canvas_, 20))));
    if (c.declaredH > 0) s.setHeight(DluY(canvas_, c.declaredH));
    // A check box or radio button shows its caption whole: the window grows
    // for it rather than cut it, and so does a group of a declared width
    // that holds one, as far as the row goes.
    if (c.kind == ControlKind::Check || c.kind == ControlKind::Radio)
      if (auto* b = qobject_cast<QAbstractButton*>(c.widget.data())) s.setWidth(std::max(s.width(), CaptionWidth(b)));
    if ((c.kind == ControlKind::Group || c.kind == ControlKind::Option) && c.declaredW > 0)
      s.setWidth(std::max(s.width(), std::min(CaptionsWidth(c), std::max(room, s.width()))));
    return s;
  }

  // The width a container needs for the captions of its check boxes and
  // radio buttons, standing in the column after its prompts (0: none).
  int CaptionsWidth(const ControlRec& c) {
    int label = 0, widest = 0;
    for (ControlId id : c.children) {
      const ControlRec& k = w_.controls[id];
      if (!k.autoPlace || !Shown(k)) continue;
      if (k.kind == ControlKind::Prompt) label = std::max(label, k.widget->sizeHint().width());
      if (k.kind == ControlKind::Check || k.kind == ControlKind::Radio)
        if (auto* b = qobject_cast<QAbstractButton*>(k.widget.data())) widest = std::max(widest, CaptionWidth(b));
    }
    return widest == 0 ? 0 : 2 * margin_ + (label > 0 ? label + margin_ : 0) + widest + 1;
  }

  // The size a control takes by its kind and what it shows.
  QSize OwnSizeOf(ControlRec& c, int room, const QRect& area) {
    QWidget* wd = c.widget;
    const QSize natural = wd->sizeHint();
    const int full = c.declaredW > 0 ? std::min(DluX(canvas_, c.declaredW), std::max(room, DluX(canvas_, 20)))
                                     : std::max(room, DluX(canvas_, 20));
    switch (c.kind) {
      case ControlKind::Entry: case ControlKind::Spin: case ControlKind::Combo:
      case ControlKind::DropList: {
        const int chars = PictureChars(c.picture);
        int want = chars > 0 ? CharWidth(*wd) * (chars + 1) + DluX(canvas_, 6)
                             : DluX(canvas_, 80);
        if (c.kind == ControlKind::DropList || c.kind == ControlKind::Combo)
          want = std::max(want, natural.width());
        want = std::max(want, DluX(canvas_, 40));
        return {std::min(want, full), std::max(rowHeight_, natural.height())};
      }
      case ControlKind::String: case ControlKind::Prompt: {
        // A text with a picture has room for what the picture shows; one
        // without, for the text it shows now.
        // A text of a picture takes its picture's room whatever it shows
        // (it is cut past it); a prompt, or a text without one, its text's.
        const int chars = PictureChars(c.picture);
        const int want = chars > 0 ? PictureWidth(c) : natural.width();
        const int wide = chars > 0 && c.kind == ControlKind::String ? want : std::max(want, natural.width());
        return {std::min(wide, full), std::max(natural.height(), 1)};
      }
      case ControlKind::Button: {
        const int w = FollowsField(c) ? std::max(DluX(canvas_, 12), natural.width() / 2)
                                      : std::max(DluX(canvas_, 50), natural.width());
        return {std::min(w, full), std::max(DluY(canvas_, 14), natural.height())};
      }
      case ControlKind::List:
        return {full, DluY(canvas_, 100)};
      case ControlKind::Text:
        return {full, DluY(canvas_, 40)};
      case ControlKind::Progress:
        return {full, DluY(canvas_, 10)};
      case ControlKind::Sheet: {
        auto* t = qobject_cast<CaptionTabWidget*>(wd);
        const int bar = t ? t->Bar()->sizeHint().height() : natural.height();
        // The tabs' own controls below the captions, the tallest tab's height.
        int inner = 0;
        const QRect page(area.left() + margin_, 0, full, 0);
        // Every tab's controls count, not the current one's only: the sheet,
        // and what stands below it, keep their size and place across tabs.
        const bool was = measuringTabs_;
        measuringTabs_ = true;
        for (ControlId tab : c.children) {
          ControlRec& r = w_.controls[tab];
          if (!r.hidden) inner = std::max(inner, Measure(r.children, page));
        }
        measuringTabs_ = was;
        return {full, bar + std::max(inner, DluY(canvas_, 4))};
      }
      case ControlKind::Group: case ControlKind::Option: {
        const int title = wd->fontMetrics().height();
        const int inner = Measure(c.children, QRect(0, 0, full, 0));
        return {full, title + inner};
      }
      default:
        return {std::min(std::max(natural.width(), 1), full), std::max(natural.height(), 1)};
    }
  }

  // The height children would take, without placing them for good: they are
  // placed again once their container stands.
  int Measure(const std::vector<ControlId>& ids, QRect area) {
    bool any = false;
    for (ControlId id : ids)
      if (w_.controls[id].autoPlace) any = true;
    return any ? Place(ids, area) : 0;
  }

  // A container's children follow it to where it stands now.
  void Inside(ControlRec& c) {
    const QRect g = c.widget->geometry();
    if (c.kind == ControlKind::Sheet) {
      auto* t = qobject_cast<CaptionTabWidget*>(c.widget.data());
      const int bar = t ? t->Bar()->sizeHint().height() : 0;
      for (ControlId tab : c.children)
        Place(w_.controls[tab].children, QRect(g.left(), g.top() + bar, g.width(), g.height() - bar));
    } else if (c.kind == ControlKind::Group || c.kind == ControlKind::Option) {
      const int title = c.widget->fontMetrics().height();
      Place(c.children, QRect(g.left(), g.top() + title, g.width(), g.height() - title));
    }
  }

  WindowRec& w_;
  QWidget* canvas_;
  int margin_ = 0, gap_ = 0, rowHeight_ = 0;
  bool measuringTabs_ = false;
};

}  // namespace

namespace {

int WantedWidth(const WindowRec& w, const std::vector<ControlId>& ids) {
  const int margin = DluX(w.canvas, 4);
  // Two of them side by side; more than two take as many rows as the room
  // for two gives.
  int wanted = 0, before = 0;
  for (ControlId id : ids) {
    auto it = w.controls.find(id);
    if (it == w.controls.end()) continue;
    const ControlRec& c = it->second;
    const int own = SideBySide(c) ? DluX(w.canvas, c.declaredW) + margin : 0;
    wanted = std::max(wanted, before + own + margin);
    before = own;
    // A container holds what its own controls want, inside its borders.
    if (!c.children.empty()) wanted = std::max(wanted, WantedWidth(w, c.children) + 2 * margin);
  }
  return wanted;
}

}  // namespace

// A list the window places across its width, with nothing shown beside it
// on its right, takes the width the window has past its declared one (the
// server's growth for a tab strip, a maximised window): its columns show
// there.
void SpanLists(WindowRec& w) {
  QWidget* canvas = w.canvas;
  if (!canvas || w.model.at.w <= 0) return;
  const int extra = canvas->width() - DluX(canvas, w.model.at.w);
  for (auto& [id, c] : w.controls) {
    if (c.kind != ControlKind::List || c.autoPlace || c.parent != 0 || !c.widget || c.widget->isHidden()) continue;
    const Control* declared = FindControl(w.model.controls, id);
    if (!declared || declared->at.w <= 0) continue;
    const QRect at = c.widget->geometry();
    const int own = DluX(canvas, declared->at.w);
    bool beside = false;
    for (auto& [other, o] : w.controls) {
      if (other == id || !o.widget || o.widget->isHidden() || o.widget->parentWidget() != canvas) continue;
      const QRect g = o.widget->geometry();
      beside = beside || (g.left() >= at.left() + own && g.top() <= at.bottom() && g.bottom() >= at.top());
    }
    if (beside) continue;
    // Short of the margin the window keeps past its controls, so it does
    // not widen the window in turn.
    const int wide = std::max(own, std::min(own + std::max(0, extra), canvas->width() - at.left() - 8));
    if (wide != at.width()) c.widget->resize(wide, at.height());
  }
}

int SideBySideWidth(const WindowRec& w) { return w.canvas ? WantedWidth(w, w.roots) : 0; }

namespace {

// The size of a button of a row of buttons, as the flow gives it.
QSize RowButtonSize(const QWidget& canvas, QWidget& button) {
  const QSize natural = button.sizeHint();
  return {std::max(DluX(&canvas, 50), natural.width()), std::max(DluY(&canvas, 14), natural.height())};
}

}  // namespace

QWidget* TakeButtonStrip(WindowRec& w) {
  if (!w.canvas || w.buttonStrip) return w.buttonStrip;
  // The buttons the window's own controls end with, flowed side by side,
  // from its default button on (those before it may be a list's: they stay
  // with the list).
  std::vector<ControlRec*> buttons;
  for (auto id = w.roots.rbegin(); id != w.roots.rend(); ++id) {
    auto it = w.controls.find(*id);
    if (it == w.controls.end()) break;
    ControlRec& c = it->second;
    if (c.kind != ControlKind::Button || !c.autoPlace || c.cell.list != 0 || !c.widget || FollowsField(c)) break;
    buttons.insert(buttons.begin(), &c);
  }
  const auto ok = std::find_if(buttons.begin(), buttons.end(), [](const ControlRec* c) {
    return !c->hidden && c->widget->property("kvlDefault").toBool();
  });
  if (ok == buttons.end()) return nullptr;
  buttons.erase(buttons.begin(), ok);
  auto* strip = new QWidget;
  strip->setFont(w.canvas->font());
  strip->setPalette(w.canvas->palette());
  strip->setAutoFillBackground(w.canvas->autoFillBackground());
  for (ControlRec* c : buttons) {
    const bool hidden = c->widget->isHidden();
    c->widget->setParent(strip);
    c->widget->setVisible(!hidden);
    c->inStrip = true;
  }
  w.buttonStrip = strip;
  PlaceButtonStrip(w);
  return strip;
}

void PlaceButtonStrip(WindowRec& w) {
  QWidget* strip = w.buttonStrip;
  if (!strip || !w.canvas) return;
  const int margin = DluX(w.canvas, 4), gap = DluY(w.canvas, 4);
  int x = margin, h = 0;
  for (ControlId id : w.roots) {
    auto it = w.controls.find(id);
    if (it == w.controls.end() || !it->second.inStrip || !it->second.widget) continue;
    QWidget* b = it->second.widget;
    if (b->isHidden()) continue;
    const QSize s = RowButtonSize(*w.canvas, *b);
    b->setGeometry(x, gap, s.width(), s.height());
    x += s.width() + margin;
    h = std::max(h, s.height());
  }
  strip->setMinimumWidth(x);
  strip->setFixedHeight(h > 0 ? h + 2 * gap : 0);
}

QSize FlowControls(WindowRec& w) {
  if (!w.canvas) return {};
  PlaceButtonStrip(w);
  SpanLists(w);
  bool any = false;
  for (auto& [id, c] : w.controls)
    if (c.autoPlace) any = true;
  if (!any) return {};
  Flow flow(w);
  const int used = flow.Place(w.roots, QRect(0, 0, w.canvas->width(), w.canvas->height()));
  int right = 0;
  for (auto& [id, c] : w.controls) {
    if (!c.autoPlace || !c.widget || c.widget->isHidden() || c.widget->parentWidget() != w.canvas) continue;
    right = std::max(right, c.widget->geometry().right() + 1);
    // A sheet wants room for every tab's caption.
    if (auto* t = qobject_cast<CaptionTabWidget*>(c.widget.data()))
    {
      int bar = t->Bar()->sizeHint().width() + DluX(w.canvas, 4);
      if (w.captionRoom > 0) bar = std::min(bar, w.captionRoom - c.widget->x());
      right = std::max(right, c.widget->x() + bar);
    }
  }
  return {right, used};
}

}  // namespace kvl::ui::qt
