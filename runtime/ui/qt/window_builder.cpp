// Widgets of a window from its model, property changes on them, and the
// events they give back.

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOption>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QToolTip>
#include <QHelpEvent>
#include <QVBoxLayout>
#include <limits>

#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/qt/caption_tab_bar.h"
#include "runtime/ui/qt/drag_drop.h"
#include "runtime/ui/qt/gui_thread.h"
#include "runtime/ui/qt/row_table.h"
#include "runtime/ui/qt/server_impl.h"
#include "runtime/ui/qt/widgets.h"

namespace kvl::ui::qt {

void ShapeWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QPen pen(colour_, width_);
  p.setPen(width_ > 0 ? pen : QPen(Qt::NoPen));
  if (box_) {
    if (fill_.isValid()) p.setBrush(fill_);
    int half = width_ / 2;
    p.drawRect(rect().adjusted(half, half, -half - 1, -half - 1));
  } else if (width() >= height()) {
    p.drawLine(0, height() / 2, width(), height() / 2);
  } else {
    p.drawLine(width() / 2, 0, width() / 2, height());
  }
}

QString WithoutMnemonic(const QString& text) {
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
    else if (text[i] == QLatin1Char('&')) continue;
    out += text[i];
  }
  return out;
}

QString ActionCaption(const QAction* action) {
  const QVariant caption = action->property("kvlCaption");
  return caption.isValid() ? caption.toString() : action->text();
}

void SetMenuCaption(QAction* action, const QString& caption, bool hidden) {
  // The menu bar takes the mnemonic of every menu it holds, shown or not:
  // a hidden menu's caption has none, so that its key is the shown menu's.
  action->setProperty("kvlCaption", caption);
  const QString shown = hidden ? WithoutMnemonic(caption) : caption;
  if (action->text() != shown) action->setText(shown);
}

int CaptionWidth(const QAbstractButton* button) {
  const QString text = WithoutMnemonic(button->text());
  if (text.isEmpty()) return 0;
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  option.iconSize = button->iconSize();
  const bool check = qobject_cast<const QCheckBox*>(button) != nullptr;
  const QRect room = button->style()->subElementRect(
      check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, button);
  // What stands beside the caption keeps its width however wide the box.
  return button->width() - room.width() + button->fontMetrics().horizontalAdvance(text);
}

StoredSpinBox::StoredSpinBox(QWidget* parent) : QSpinBox(parent) {
  // Typing replaces the blank with what is typed.
  connect(lineEdit(), &QLineEdit::textEdited, this, [this] { outside_ = false; });
}

void StoredSpinBox::ShowStored(const QString& text) {
  // A blank value is 0, as the procedure reads it.
  const int v = text.trimmed().toInt();
  // The program's own value: nothing the user chose, so nothing reported.
  QSignalBlocker block(this);
  outside_ = v < minimum() || v > maximum();
  stored_ = text;
  setValue(outside_ ? minimum() : v);
  Refresh();
}

QString StoredSpinBox::textFromValue(int value) const {
  return outside_ ? QString() : QSpinBox::textFromValue(value);
}

void StoredSpinBox::stepBy(int steps) {
  if (!outside_) {
    QSpinBox::stepBy(steps);
    return;
  }
  // From the blank, up goes to the lowest value and down to the highest.
  outside_ = false;
  {
    QSignalBlocker block(this);
    setValue(steps > 0 ? minimum() : maximum());
  }
  Refresh();
  emit valueChanged(value());
}

QAbstractSpinBox::StepEnabled StoredSpinBox::stepEnabled() const {
  if (outside_ && !isReadOnly() && isEnabled()) return StepUpEnabled | StepDownEnabled;
  return QSpinBox::stepEnabled();
}

// Puts textFromValue on screen again (setting the prefix redraws the text).
void StoredSpinBox::Refresh() { setPrefix(prefix()); }

int TitleWidth(const QWidget* window, const QString& title) {
  if (title.isEmpty()) return 0;
  QFont bold = window->font();
  bold.setBold(true);
  const int bar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
  return QFontMetrics(bold).horizontalAdvance(title) + 5 * bar;
}

bool ShownText::Cut() const {
  if (wordWrap()) return false;
  return fontMetrics().horizontalAdvance(text().trimmed()) > contentsRect().width() - 2 * margin();
}

void ShownText::paintEvent(QPaintEvent* e) {
  if (!Cut()) {
    QLabel::paintEvent(e);
    return;
  }
  QPainter p(this);
  const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  const QString shown = fontMetrics().elidedText(text().trimmed(), Qt::ElideRight, room.width());
  style()->drawItemText(&p, room, static_cast<int>(alignment()), palette(), isEnabled(), shown, foregroundRole());
}

bool ShownText::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip && Cut()) {
    QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), text().trimmed(), this);
    return true;
  }
  return QLabel::event(e);
}

namespace {

constexpr const char* kWindowProp = "kvlWindow";
constexpr const char* kControlProp = "kvlControl";

QString Path(const std::string& file) { return QDir::fromNativeSeparators(Q(file)); }

QIcon IconOf(const std::string& file) {
  if (file.empty()) return {};
  QString path = Path(file);
  if (path.startsWith(QLatin1Char('~'))) path.remove(0, 1);
  return QFile::exists(path) ? QIcon(path) : QIcon();
}

// A window's icon: its file, or none at all when it has none or the file
// is missing (never the toolkit's logo).
QIcon WindowIcon(const std::string& file) {
  QIcon icon = IconOf(file);
  if (!icon.isNull()) return icon;
  QPixmap blank(16, 16);
  blank.fill(Qt::transparent);
  return QIcon(blank);
}

QKeySequence SequenceOf(int code) {
  int qtKey = 0;
  Qt::KeyboardModifiers mods;
  if (!QtKeyOf(code, &qtKey, &mods)) return {};
  return QKeySequence(QKeyCombination(mods, static_cast<Qt::Key>(qtKey)));
}

// Largest characters an "@s30" picture takes; 0 for other pictures.
int StringPictureLength(const std::string& picture) {
  if (picture.size() < 3 || picture[0] != '@' || (picture[1] != 's' && picture[1] != 'S')) return 0;
  int n = 0;
  for (size_t i = 2; i < picture.size() && picture[i] >= '0' && picture[i] <= '9'; ++i)
    n = n * 10 + (picture[i] - '0');
  return n;
}

// An entry shows its value without the blanks that pad it to its field,
// from its first character. An unchanged text is left as it is, with the
// cursor where the user has it. A value shown whole under its picture, in
// the entry the user is in, stays selected, for typing to replace it.
void ShowEntryText(QLineEdit* e, const std::string& value) {
  const QString text = Q(std::string(text::Clip(value)));
  if (e->text() == text) return;
  e->setText(text);
  if (e->hasFocus() && e->property(SelectsWholeText::kSelectsWhole).toBool()) e->selectAll();
  else e->setCursorPosition(0);
}

// Whether an entry under this picture shows its value whole (numbers,
// dates, times, patterns), not a text the user edits where he clicks.
bool ShowsWholeValue(const std::string& picture) {
  return !picture.empty() && Picture::Of(picture).kind() != Picture::Kind::Text;
}

// A read-only entry, text box or spin box looks it: its field in the
// window's colour.
void ShowReadOnly(QWidget* e, bool on) {
  if (auto* line = qobject_cast<QLineEdit*>(e)) line->setReadOnly(on);
  else if (auto* text = qobject_cast<QPlainTextEdit*>(e)) text->setReadOnly(on);
  else if (auto* spin = qobject_cast<QAbstractSpinBox*>(e)) spin->setReadOnly(on);
  else return;
  if (on == e->property("kvlReadOnlyLook").toBool()) return;
  e->setProperty("kvlReadOnlyLook", on);
  // Tab visits only what takes input: a read-only field takes the focus
  // from a click alone (its text may still be selected and copied).
  if (on) {
    e->setProperty("kvlPolicyBeforeReadOnly", static_cast<int>(e->focusPolicy()));
    e->setFocusPolicy(Qt::ClickFocus);
  } else if (e->property("kvlPolicyBeforeReadOnly").isValid()) {
    e->setFocusPolicy(static_cast<Qt::FocusPolicy>(e->property("kvlPolicyBeforeReadOnly").toInt()));
  }
  // The focus highlight gives back the colour saved when the entry took
  // the focus: that colour is the one that changes while it has it.
  const char* saved = e->property("kvlBaseBeforeFocus").isValid() ? "kvlBaseBeforeFocus" : nullptr;
  QPalette p = e->palette();
  const QColor own = saved ? e->property(saved).value<QColor>() : p.color(QPalette::Base);
  QColor base;
  if (on) {
    e->setProperty("kvlBaseBeforeReadOnly", own);
    base = p.color(QPalette::Window);
  } else {
    base = e->property("kvlBaseBeforeReadOnly").value<QColor>();
  }
  if (saved) e->setProperty(saved, base);
  p.setColor(QPalette::Base, base);
  e->setPalette(p);
}

std::int64_t Clamp(std::int64_t v) {
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return v;
}

// Values of a property, with the obvious conversions.
bool AsBool(const PropValue& v) {
  if (auto* b = std::get_if<bool>(&v)) return *b;
  if (auto* i = std::get_if<std::int64_t>(&v)) return *i != 0;
  if (auto* s = std::get_if<std::string>(&v)) return !s->empty() && *s != "0";
  return false;
}
std::int64_t AsInt(const PropValue& v) {
  if (auto* i = std::get_if<std::int64_t>(&v)) return *i;
  if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  if (auto* s = std::get_if<std::string>(&v)) return Q(*s).trimmed().toLongLong();
  return 0;
}
std::string AsString(const PropValue& v) {
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  if (auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  if (auto* b = std::get_if<bool>(&v)) return *b ? "1" : "0";
  return {};
}

// A control's own colours and font weight; no colour (ui::None) gives the
// control the standard colours back.
void PaintRoles(QWidget* widget, std::initializer_list<QPalette::ColorRole> roles, QColor c) {
  QPalette p = widget->palette();
  const QPalette standard = QApplication::palette(widget);
  for (auto role : roles) p.setColor(role, c.isValid() ? c : standard.color(role));
  widget->setPalette(p);
}
void PaintFore(QWidget* widget, QColor c) {
  PaintRoles(widget, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}, c);
}
void PaintBack(QWidget* widget, QColor c) {
  PaintRoles(widget, {QPalette::Window, QPalette::Base, QPalette::Button}, c);
  widget->setAutoFillBackground(c.isValid());
}
void SetWeight(QWidget* widget, int weight) {
  QFont f = widget->font();
  f.setWeight(static_cast<QFont::Weight>(std::clamp(weight > 0 ? weight : 400, 1, 1000)));
  widget->setFont(f);
}

class Builder {
 public:
  Builder(QtServer& server, WindowRec& w, const WindowModel& model)
      : model_(model), server_(server), w_(w) {}

  void Controls(const std::vector<Control>& list, ControlId parent, std::vector<ControlId>* ids) {
    for (const Control& c : list) {
      ControlId id = Add(c, parent);
      if (ids) ids->push_back(id);
    }
    // Prompts label the next entry-like control of the same container; a
    // prompt with none shows its caption without the "&".
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i].kind != ControlKind::Prompt) continue;
      auto* label = qobject_cast<QLabel*>(w_.controls[list[i].id].widget.data());
      if (!label) continue;
      for (size_t j = i + 1; j < list.size(); ++j) {
        if (!PromptLabels(list[j].kind)) continue;
        if (QWidget* buddy = w_.controls[list[j].id].widget) label->setBuddy(buddy);
        break;
      }
      if (!label->buddy()) label->setText(WithoutMnemonic(label->text()));
    }
  }

  void Menus(QMenuBar* bar, QMenu* menu, const std::vector<Control>& list, ControlId parent) {
    for (const Control& c : list) {
      ControlRec& rec = Record(c, parent);
      rec.host = bar;
      switch (c.kind) {
        case ControlKind::Menu: {
          QMenu* m = menu ? menu->addMenu(Q(c.text)) : bar->addMenu(Q(c.text));
          rec.menu = m;
          rec.action = m->menuAction();
          SetMenuCaption(rec.action, Q(c.text), c.hidden);
          Menus(bar, m, c.children, c.id);
          break;
        }
        case ControlKind::Separator:
          rec.action = menu ? menu->addSeparator() : bar->addSeparator();
          break;
        default: {
          QAction* a = menu ? menu->addAction(Q(c.text)) : bar->addAction(Q(c.text));
          Item(rec, a, c);
          break;
        }
      }
    }
  }

  void Toolbar(QToolBar* bar, const std::vector<Control>& list) {
    for (const Control& c : list) {
      ControlRec& rec = Record(c, 0);
      rec.host = bar;
      if (c.kind == ControlKind::Separator) {
        rec.action = bar->addSeparator();
      } else {
        QAction* a = bar->addAction(IconOf(c.icon), Q(c.text));
        Item(rec, a, c);
      }
    }
  }

 private:
  ControlRec& Record(const Control& c, ControlId parent) {
    ControlRec& rec = w_.controls[c.id];
    rec.id = c.id;
    rec.kind = c.kind;
    rec.parent = parent;
    rec.hidden = c.hidden;
    rec.disabled = c.disabled;
    rec.upper = c.upper;
    rec.radioValue = c.radioValue;
    rec.shown = c.value;
    rec.picture = c.picture;
    // Tabs stand in their sheet, radios where their option's flow puts them.
    rec.autoPlace = (c.at == Rect{} || c.flows) && c.kind != ControlKind::Tab;
    if (c.flows) {
      rec.declaredW = c.at.w;
      rec.declaredH = c.at.h;
    }
    if (parent) w_.controls[parent].children.push_back(c.id);
    return rec;
  }

  void Item(ControlRec& rec, QAction* a, const Control& c) {
    rec.action = a;
    a->setCheckable(c.checkItem);
    a->setChecked(c.checked);
    if (!c.tip.empty()) a->setToolTip(Q(c.tip));
    if (c.shortcut) a->setShortcut(SequenceOf(c.shortcut));
    if (!c.icon.empty()) a->setIcon(IconOf(c.icon));
    ControlId id = c.id;
    if (ServerAction(c.std)) {
      const StdAction action = c.std;
      QObject::connect(a, &QAction::triggered, a,
                       [fire = Later([action](QtServer&, WindowRec& w) { Perform(w, action); })](bool) { fire(); });
      return;
    }
    QObject::connect(a, &QAction::triggered, a, [fire = Later([id, a](QtServer& s, WindowRec& w) {
                       PostTo(s, w, id, EventKind::Accepted, a->isCheckable(), a->isChecked() ? 1 : 0, {});
                     })](bool) { fire(); });
  }

  // A standard action of a menu item: the clipboard on the focused control,
  // or the frame's child windows arranged.
  static void Perform(WindowRec& w, StdAction action) {
    // The control with the focus, or the one that had it last in the active
    // child window (a menu may hold the focus for a while).
    QWidget* focused = QApplication::focusWidget();
    if (!qobject_cast<QLineEdit*>(focused) && !qobject_cast<QPlainTextEdit*>(focused) &&
        !qobject_cast<QComboBox*>(focused) && w.mdi && w.mdi->activeSubWindow())
      focused = w.mdi->activeSubWindow()->focusWidget();
    if (auto* box = qobject_cast<QComboBox*>(focused)) focused = box->lineEdit();
    switch (action) {
      case StdAction::Cut:
      case StdAction::Copy:
      case StdAction::Paste:
        if (auto* e = qobject_cast<QLineEdit*>(focused)) {
          if (action == StdAction::Cut) e->cut();
          else if (action == StdAction::Copy) e->copy();
          else e->paste();
        } else if (auto* t = qobject_cast<QPlainTextEdit*>(focused)) {
          if (action == StdAction::Cut) t->cut();
          else if (action == StdAction::Copy) t->copy();
          else t->paste();
        }
        break;
      case StdAction::Tile:
        if (w.mdi) w.mdi->tileSubWindows();
        break;
      case StdAction::Cascade:
        if (w.mdi) w.mdi->cascadeSubWindows();
        break;
      case StdAction::ArrangeIcons:
        if (w.mdi) {
          // Minimised windows side by side along the bottom of the frame.
          int x = 0;
          const int bottom = w.mdi->viewport()->height();
          for (QMdiSubWindow* sub : w.mdi->subWindowList())
            if (sub->isMinimized()) {
              sub->move(x, bottom - sub->height());
              x += sub->width();
            }
        }
        break;
      default:
        break;
    }
  }

  // Connects a signal of a widget to a handler that posts through the
  // server, looked up again when the signal comes.
  template <typename F>
  std::function<void()> Later(F f) {
    QtServer* server = &server_;
    WindowId wid = w_.id;
    return [server, wid, f]() {
      if (WindowRec* w = server->Window(wid)) f(*server, *w);
    };
  }

  static void PostTo(QtServer& s, WindowRec& w, ControlId id, EventKind kind, bool has,
                     std::int64_t value, std::string text, int keyCode = 0) {
    Event e;
    e.kind = kind;
    e.control = id;
    e.hasValue = has;
    e.value = value;
    e.text = std::move(text);
    e.key = keyCode;
    s.PostEvent(w, std::move(e));
  }

  QWidget* Canvas() const { return w_.canvas; }

  void Place(QWidget* widget, const Rect& at) {
    QSize natural = widget->sizeHint();
    int x = DluX(Canvas(), at.x), y = DluY(Canvas(), at.y);
    int wd = at.w > 0 ? DluX(Canvas(), at.w) : natural.width();
    int ht = at.h > 0 ? DluY(Canvas(), at.h) : natural.height();
    widget->setGeometry(x, y, std::max(wd, 1), std::max(ht, 1));
  }

  static void Colours(QWidget* widget, const Control& c) {
    if (c.fore != None) PaintFore(widget, ToQColor(c.fore));
    if (c.back != None) PaintBack(widget, ToQColor(c.back));
    if (c.fontWeight > 0) SetWeight(widget, c.fontWeight);
    if (c.font.empty() && c.fontSize == 0) return;
    QFont f = widget->font();
    if (!c.font.empty()) f.setFamily(Q(c.font));
    if (c.fontSize > 0) f.setPointSize(c.fontSize);
    widget->setFont(f);
  }

  ControlId Add(const Control& c, ControlId parent) {
    if (c.kind == ControlKind::Menu || c.kind == ControlKind::Item ||
        c.kind == ControlKind::Separator)
      return c.id;  // menus belong to the menu bar
    ControlRec& rec = Record(c, parent);
    QWidget* widget = Make(c, rec);
    if (!widget) return c.id;
    rec.widget = widget;
    widget->setProperty(kControlProp, c.id);
    if (c.kind == ControlKind::Tab) return c.id;  // its caption is the sheet's
    if (auto* list = qobject_cast<RowTableView*>(widget); list && !c.dragId.empty())
      MakeDragSource(w_.id, c.id, list, c.dragId);
    if (!c.dropIds.empty()) MakeDropTarget(server_, w_.id, c.id, widget, c.dropIds);
    if (!c.tip.empty()) widget->setToolTip(Q(c.tip));
    Colours(widget, c);
    Place(widget, c.at);
    return c.id;
  }

  QWidget* Make(const Control& c, ControlRec& rec) {
    QWidget* canvas = Canvas();
    ControlId id = c.id;
    switch (c.kind) {
      case ControlKind::Prompt: {
        auto* l = new QLabel(Q(c.text), canvas);
        l->setTextFormat(Qt::PlainText);
        return l;
      }
      case ControlKind::String:
        return new ShownText(Q(c.text.empty() ? c.value : c.text), canvas);
      case ControlKind::Entry: {
        auto* e = new QLineEdit(canvas);
        new SelectsWholeText(e);
        e->setProperty(SelectsWholeText::kSelectsWhole, ShowsWholeValue(c.picture));
        ShowEntryText(e, c.value);
        ShowReadOnly(e, c.readOnly);
        if (int n = StringPictureLength(c.picture)) e->setMaxLength(n);
        if (c.password) e->setEchoMode(QLineEdit::Password);
        if (c.upper) {
          QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            QString up = t.toUpper();
            if (up == t) return;
            int pos = e->cursorPosition();
            e->setText(up);
            e->setCursorPosition(pos);
          });
        }
        auto commit = Later([id, e](QtServer& s, WindowRec& w) {
          // Left by Tab or Shift+Tab, the acceptance says so.
          const int by = e->property(kLeftByProp).toInt();
          e->setProperty(kLeftByProp, 0);
          ControlRec& r = w.controls[id];
          std::string now = S(e->text());
          if (now == r.shown) return;
          // A value shown without its padding is the value it was.
          if (text::Clip(now) == text::Clip(r.shown)) return;
          r.shown = now;
          PostTo(s, w, id, EventKind::Accepted, true, 0, now, by);
        });
        // Enter is an acceptance of its own, changed or not, and says so.
        auto enter = Later([id, e](QtServer& s, WindowRec& w) {
          ControlRec& r = w.controls[id];
          r.shown = S(e->text());
          PostTo(s, w, id, EventKind::Accepted, true, 0, r.shown, key::Enter);
        });
        QObject::connect(e, &QLineEdit::returnPressed, e, enter);
        QObject::connect(e, &QLineEdit::editingFinished, e, commit);
        return e;
      }
      case ControlKind::Text: {
        auto* t = new TextBox(canvas);
        t->setPlainText(Q(c.value));
        ShowReadOnly(t, c.readOnly);
        t->setLineWrapMode(c.multiLine ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        t->setTabChangesFocus(true);
        t->left = Later([id, t](QtServer& s, WindowRec& w) {
          ControlRec& r = w.controls[id];
          std::string now = S(t->toPlainText());
          if (now == r.shown) return;
          r.shown = now;
          PostTo(s, w, id, EventKind::Accepted, true, 0, now);
        });
        return t;
      }
      case ControlKind::Button: {
        auto* b = new QPushButton(IconOf(c.icon), Q(c.text), canvas);
        b->setAutoDefault(false);
        b->setDefault(c.isDefault);
        b->setProperty("kvlDefault", c.isDefault);
        QObject::connect(b, &QPushButton::clicked, b, Later([id](QtServer& s, WindowRec& w) {
          PostTo(s, w, id, EventKind::Accepted, false, 0, {});
        }));
        return b;
      }
      case ControlKind::Check: {
        auto* b = new QCheckBox(Q(c.text), canvas);
        b->setChecked(c.checked);
        QObject::connect(b, &QCheckBox::clicked, b, Later([id, b](QtServer& s, WindowRec& w) {
          PostTo(s, w, id, EventKind::Accepted, true, b->isChecked() ? 1 : 0, {});
        }));
        return b;
      }
      case ControlKind::Option: {
        QWidget* box;
        if (!c.text.empty()) {
          box = new QGroupBox(Q(c.text), canvas);
        } else {
          box = new QWidget(canvas);
          box->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        rec.radios = new QButtonGroup(box);
        rec.radios->setExclusive(true);
        // The radios follow as siblings, so they sit above the box.
        PlaceLater(box, c);
        return box;
      }
      case ControlKind::Radio: {
        auto* r = new QRadioButton(Q(c.text), canvas);
        ControlRec* option = Container(rec.parent);
        ControlId optionId = rec.parent;
        if (option && option->radios) {
          ControlRec& opt = *option;
          int n = static_cast<int>(opt.radios->buttons().size()) + 1;
          opt.radios->addButton(r, n);
          const Control* model = FindOption(optionId);
          if (model && !model->value.empty() && model->value == c.radioValue) r->setChecked(true);
          if (model && model->selected == n) r->setChecked(true);
          std::string value = c.radioValue;
          QObject::connect(r, &QRadioButton::clicked, r,
                           Later([optionId, n, value](QtServer& s, WindowRec& w) {
                             w.controls[optionId].shown = value;
                             PostTo(s, w, optionId, EventKind::Accepted, true, n, value);
                           }));
        }
        return r;
      }
      case ControlKind::List: {
        auto* v = new RowTableView(canvas);
        v->Table()->SetColumns(c.columns);
        v->Table()->SetStyles(c.styles);
        v->horizontalHeader()->setVisible(c.header);
        v->setShowGrid(c.grid);
        v->setVerticalScrollBarPolicy(c.vscroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        // Columns past the list's width are reached by scrolling across.
        v->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        v->Table()->SetRows(c.rows);
        v->SelectRow(c.selected);
        QObject::connect(v->selectionModel(), &QItemSelectionModel::currentRowChanged, v,
                         [fire = Later([id, v](QtServer& s, WindowRec& w) {
                            PostTo(s, w, id, EventKind::NewSelection, true, v->SelectedRow(), {});
                          })](const QModelIndex&, const QModelIndex&) { fire(); });
        QScrollBar* thumb = v->verticalScrollBar();
        QObject::connect(thumb, &QScrollBar::sliderMoved, v,
                         [fire = Later([id, thumb](QtServer& s, WindowRec& w) {
                            int span = thumb->maximum() - thumb->minimum();
                            int at = span > 0 ? (thumb->value() - thumb->minimum()) * 100 / span : 0;
                            PostTo(s, w, id, EventKind::ScrollDrag, true, at, {});
                          })](int) { fire(); });
        // A list loaded page by page: its bar shows the page's place in all
        // its rows, and working that bar moves the page.
        if (c.vscroll) {
          v->ShowPlace(c.thumbAt, c.thumbSpan);
          v->onPlaceMoved = [server = &server_, wid = w_.id, id](int action, int at) {
            EventKind kind = EventKind::None;
            switch (action) {
              case QAbstractSlider::SliderSingleStepAdd: kind = EventKind::ScrollDown; break;
              case QAbstractSlider::SliderSingleStepSub: kind = EventKind::ScrollUp; break;
              case QAbstractSlider::SliderPageStepAdd: kind = EventKind::PageDown; break;
              case QAbstractSlider::SliderPageStepSub: kind = EventKind::PageUp; break;
              case QAbstractSlider::SliderToMinimum: kind = EventKind::ScrollTop; break;
              case QAbstractSlider::SliderToMaximum: kind = EventKind::ScrollBottom; break;
              case QAbstractSlider::SliderMove: kind = EventKind::ScrollDrag; break;
              default: return;
            }
            if (WindowRec* rec = server->Window(wid)) PostTo(*server, *rec, id, kind, kind == EventKind::ScrollDrag, at, {});
          };
        }
        QObject::connect(v, &QAbstractItemView::doubleClicked, v,
                         [fire = Later([id, v](QtServer& s, WindowRec& w) {
                            PostTo(s, w, id, EventKind::Accepted, true, v->SelectedRow(), {},
                                   key::MouseLeft2);
                          })](const QModelIndex&) { fire(); });
        QObject::connect(v->horizontalHeader(), &QHeaderView::sectionClicked, v,
                         [server = &server_, wid = w_.id, id, v](int section) {
                           // The column as shown: hidden columns before it are not counted.
                           int shown = 1;
                           for (int i = 0; i < section; ++i)
                             if (!v->horizontalHeader()->isSectionHidden(i)) ++shown;
                           if (WindowRec* w = server->Window(wid))
                             PostTo(*server, *w, id, EventKind::HeaderClick, true, shown, {});
                         });
        return v;
      }
      case ControlKind::Sheet: {
        auto* t = new CaptionTabWidget(canvas);
        t->setUsesScrollButtons(true);
        // Tabs first, so their indexes are known; their controls follow.
        for (const Control& tab : c.children) {
          if (tab.kind != ControlKind::Tab) continue;
          auto* page = new QWidget;
          page->setAttribute(Qt::WA_TransparentForMouseEvents);
          int index = t->addTab(page, Q(tab.text));
          t->Bar()->SetCaptionStyle(index, ToQColor(tab.fore), tab.fontWeight > 0 ? tab.fontWeight : 400);
        }
        if (c.selected > 0 && c.selected <= t->count()) t->setCurrentIndex(c.selected - 1);
        QObject::connect(t, &QTabWidget::currentChanged, t,
                         [fire = Later([id, t](QtServer& s, WindowRec& w) {
                            int tab = t->currentIndex() + 1;
                            PostTo(s, w, id, EventKind::TabChanging, true, tab, {});
                            PostTo(s, w, id, EventKind::NewSelection, true, tab, {});
                            RefreshStates(w);
                          })](int) { fire(); });
        PlaceLater(t, c);
        return t;
      }
      case ControlKind::Tab: {
        ControlRec* parent = Container(rec.parent);
        auto* sheet = parent ? qobject_cast<CaptionTabWidget*>(parent->widget.data()) : nullptr;
        if (!sheet) return nullptr;
        rec.tabIndex = 0;
        for (const ControlRec* other : TabsOf(rec.parent))
          if (other != &rec) ++rec.tabIndex;
        QWidget* page = sheet->widget(rec.tabIndex);
        Controls(c.children, c.id, nullptr);
        return page;
      }
      case ControlKind::Group: {
        auto* g = new QGroupBox(Q(c.text), canvas);
        g->setAttribute(Qt::WA_TransparentForMouseEvents);
        PlaceLater(g, c);
        return g;
      }
      case ControlKind::DropList:
      case ControlKind::Combo: {
        auto* b = new QComboBox(canvas);
        bool editable = c.kind == ControlKind::Combo;
        b->setEditable(editable);
        for (const std::string& item : c.items) b->addItem(Q(item));
        // A drop list with nothing chosen shows nothing, as its value is blank
        // (Qt would show the first item).
        if (!editable) b->setCurrentIndex(-1);
        if (c.selected > 0 && c.selected <= b->count()) b->setCurrentIndex(c.selected - 1);
        else if (!c.value.empty()) {
          int at = b->findText(Q(c.value));
          if (at >= 0) b->setCurrentIndex(at);
          else if (editable) b->setEditText(Q(std::string(text::Clip(c.value))));
        }
        // One choice, one event: a box the choice raises shows once.
        QObject::connect(b, &QComboBox::activated, b,
                         [fire = Later([id, b](QtServer& s, WindowRec& w) {
                            std::string text = S(b->currentText());
                            w.controls[id].shown = text;
                            PostTo(s, w, id, EventKind::Accepted, true, b->currentIndex() + 1, text);
                          })](int) { fire(); });
        if (editable && b->lineEdit()) {
          QObject::connect(b->lineEdit(), &QLineEdit::editingFinished, b,
                           Later([id, b](QtServer& s, WindowRec& w) {
                             ControlRec& r = w.controls[id];
                             std::string now = S(b->currentText());
                             if (now == r.shown) return;
                             r.shown = now;
                             PostTo(s, w, id, EventKind::Accepted, true, 0, now);
                           }));
        }
        return b;
      }
      case ControlKind::Spin: {
        auto* sp = new StoredSpinBox(canvas);
        sp->setRange(static_cast<int>(Clamp(c.low)), static_cast<int>(Clamp(c.high)));
        sp->setSingleStep(static_cast<int>(Clamp(c.step > 0 ? c.step : 1)));
        sp->ShowStored(Q(c.value));
        ShowReadOnly(sp, c.readOnly);
        QObject::connect(sp, &QSpinBox::valueChanged, sp,
                         [fire = Later([id, sp](QtServer& s, WindowRec& w) {
                            PostTo(s, w, id, EventKind::NewSelection, true, sp->value(),
                                   S(sp->text()));
                          })](int) { fire(); });
        QObject::connect(sp, &QSpinBox::editingFinished, sp,
                         Later([id, sp](QtServer& s, WindowRec& w) {
                           ControlRec& r = w.controls[id];
                           std::string now = S(sp->Shown());
                           if (now == r.shown) return;
                           r.shown = now;
                           PostTo(s, w, id, EventKind::Accepted, true, sp->value(), now);
                         }));
        return sp;
      }
      case ControlKind::Image: {
        auto* l = new QLabel(canvas);
        l->setProperty("kvlStretch", c.stretch);
        l->setAlignment(c.centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
        l->setProperty("kvlFile", Q(c.file));
        // A left or right click on a picture reaches the procedure with its
        // point, in dialog units from the picture's top left corner.
        const auto click = [server = &server_, wid = w_.id, id, canvas](int button) {
          return [server, wid, id, canvas, button](QPoint p) {
            WindowRec* w = server->Window(wid);
            const int perX = DluX(canvas, 1000), perY = DluY(canvas, 1000);
            if (!w || perX <= 0 || perY <= 0) return;
            Event e;
            e.kind = EventKind::Accepted;
            e.control = id;
            e.key = button;
            e.at = {p.x() * 1000 / perX, p.y() * 1000 / perY, 0, 0};
            server->PostEvent(*w, std::move(e));
          };
        };
        new ClickPoints(l, click(key::MouseLeft), click(key::MouseRight));
        // The text of the picture's part under the mouse (a chart's node).
        new PointTips(l, [server = &server_, wid = w_.id, id, canvas](QPoint p) -> std::optional<QString> {
          WindowRec* w = server->Window(wid);
          const int perX = DluX(canvas, 1000), perY = DluY(canvas, 1000);
          const Control* c = w ? FindControl(w->model, id) : nullptr;
          if (!c || perX <= 0 || perY <= 0) return std::nullopt;
          const std::optional<std::string> tip = TipAt(c->tipAreas, p.x() * 1000 / perX, p.y() * 1000 / perY);
          if (!tip) return std::nullopt;
          return Q(*tip);
        });
        return l;
      }
      case ControlKind::Progress: {
        auto* p = new QProgressBar(canvas);
        p->setRange(static_cast<int>(Clamp(c.low)), static_cast<int>(Clamp(c.high)));
        p->setValue(static_cast<int>(Clamp(c.progress)));
        return p;
      }
      case ControlKind::Line:
      case ControlKind::Box: {
        auto* s = new ShapeWidget(c.kind == ControlKind::Box, canvas);
        s->SetPen(c.fore != None ? ToQColor(c.fore) : QColor(Qt::black), c.lineWidth);
        if (c.fill != None) s->SetFill(ToQColor(c.fill));
        return s;
      }
      case ControlKind::Region: {
        auto* r = new RegionWidget(canvas);
        r->clicked = Later([id](QtServer& s, WindowRec& w) {
          PostTo(s, w, id, EventKind::Accepted, false, 0, {});
        });
        return r;
      }
      default:
        return nullptr;
    }
  }

  // The record of a container already built (nullptr at the top level).
  ControlRec* Container(ControlId id) {
    if (id == 0) return nullptr;
    auto it = w_.controls.find(id);
    return it == w_.controls.end() ? nullptr : &it->second;
  }

  // A container's frame is placed, then its children follow as siblings.
  void PlaceLater(QWidget* widget, const Control& c) {
    Place(widget, c.at);
    ControlRec& rec = w_.controls[c.id];
    rec.widget = widget;
    widget->setProperty(kControlProp, c.id);
    Controls(c.children, c.id, nullptr);
  }

  std::vector<const ControlRec*> TabsOf(ControlId sheet) {
    std::vector<const ControlRec*> out;
    for (ControlId child : w_.controls[sheet].children) {
      const ControlRec& r = w_.controls[child];
      if (r.kind == ControlKind::Tab) out.push_back(&r);
    }
    return out;
  }

  const Control* FindOption(ControlId id) const { return FindControl(model_, id); }

  const WindowModel& model_;
  QtServer& server_;
  WindowRec& w_;
};

void LoadImage(QLabel* l, const QString& file) {
  QPixmap pix;
  if (!file.isEmpty()) pix.load(QDir::fromNativeSeparators(file));
  if (pix.isNull()) {
    l->setPixmap(QPixmap());
    return;
  }
  if (l->property("kvlStretch").toBool())
    pix = pix.scaled(l->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  else if (pix.width() > l->width() || pix.height() > l->height())
    pix = pix.scaled(l->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
  l->setPixmap(pix);
}

// The scrolled area of a window and the strip of its buttons below it;
// `size` grows by the strip's height.
QWidget* WithButtonStrip(WindowRec& w, QWidget* scrolled, QWidget* strip, QSize* size) {
  auto* box = new QWidget;
  box->setProperty(kWindowProp, QVariant::fromValue<qulonglong>(w.id));
  box->setFont(w.canvas->font());
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(scrolled, 1);
  column->addWidget(strip);
  size->rheight() += strip->height();
  size->setWidth(std::max(size->width(), strip->minimumWidth()));
  box->resize(*size);
  return box;
}

}  // namespace

void BuildWindow(QtServer& server, WindowRec& w, const WindowModel& model, WindowRec* frame) {
  Builder b(server, w, model);
  if (model.kind == WindowKind::Frame) {
    auto* main = new QMainWindow;
    main->setProperty(kWindowProp, QVariant::fromValue<qulonglong>(w.id));
    main->setWindowTitle(Q(model.title));
    main->setWindowIcon(WindowIcon(model.icon));
    w.top = main;
    w.frame = main;
    auto* mdi = new QMdiArea(main);
    if (!model.wallpaper.empty()) {
      QPixmap wall(Path(model.wallpaper));
      if (!wall.isNull()) mdi->setBackground(QBrush(wall));
    }
    main->setCentralWidget(mdi);
    // A child opened over a maximised one opens at its own size.
    mdi->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    w.mdi = mdi;
    w.canvas = mdi;
    b.Menus(main->menuBar(), nullptr, model.menubar, 0);
    if (!model.toolbar.empty()) {
      auto* tb = main->addToolBar(QString());
      tb->setMovable(false);
      b.Toolbar(tb, model.toolbar);
    }
    if (!model.status.empty()) {
      QStatusBar* bar = main->statusBar();
      for (const StatusZone& z : model.status) {
        auto* l = new QLabel(Q(z.text));
        l->setTextFormat(Qt::PlainText);
        if (z.width > 0) {
          l->setFixedWidth(DluX(main, z.width));
          bar->addWidget(l, 0);
        } else {
          bar->addWidget(l, 1);
        }
        w.zones.push_back(l);
      }
    }
    // A child that gains or loses the frame's focus tells its thread.
    QtServer* s = &server;
    QObject::connect(mdi, &QMdiArea::subWindowActivated, mdi, [s, mdi](QMdiSubWindow* now) {
      for (QMdiSubWindow* sub : mdi->subWindowList()) {
        QVariant id = sub->property(kWindowProp);
        WindowRec* child = id.isValid() ? s->Window(id.toULongLong()) : nullptr;
        if (!child) continue;
        bool active = sub == now;
        if (active == sub->property("kvlActive").toBool()) continue;
        sub->setProperty("kvlActive", active);
        s->PostEvent(*child, MakeEvent(active ? EventKind::GainFocus : EventKind::LoseFocus));
      }
    });
    RefreshStates(w);
    int wd = model.at.w > 0 ? DluX(main, model.at.w) : kFrameWidth;
    int ht = model.at.h > 0 ? DluY(main, model.at.h) : kFrameHeight;
    main->resize(wd, ht);
    if (!model.centred) main->move(DluX(main, model.at.x), DluY(main, model.at.y));
    if (model.hidden)
      return;
    if (model.maximized) {
      // The screen's room first: a desktop without a window manager does
      // not maximise by itself.
      if (QScreen* screen = main->screen()) main->setGeometry(screen->availableGeometry());
      main->showMaximized();
    } else {
      main->show();
    }
    return;
  }

  auto* canvas = new DesignedWidget;
  canvas->setProperty(kWindowProp, QVariant::fromValue<qulonglong>(w.id));
  if (!model.font.empty() || model.fontSize > 0) {
    QFont f = canvas->font();
    if (!model.font.empty()) f.setFamily(Q(model.font));
    if (model.fontSize > 0) f.setPointSize(model.fontSize);
    canvas->setFont(f);
  }
  if (model.cursor == 1) canvas->setCursor(Qt::WaitCursor);
  if (model.back != None) {
    QPalette p = canvas->palette();
    p.setColor(QPalette::Window, ToQColor(model.back));
    canvas->setPalette(p);
    canvas->setAutoFillBackground(true);
  }
  w.canvas = canvas;
  b.Controls(model.controls, 0, &w.roots);
  for (auto& [id, c] : w.controls)
    if (c.kind == ControlKind::Image)
      if (auto* l = qobject_cast<QLabel*>(c.widget.data())) LoadImage(l, l->property("kvlFile").toString());
  RefreshStates(w);

  QSize size(model.at.w > 0 ? DluX(canvas, model.at.w) : 0, model.at.h > 0 ? DluY(canvas, model.at.h) : 0);
  // Controls without a place flow in the width the window has (a form's
  // width when the model gives none), and the window holds them all.
  canvas->resize(size.width() > 0 ? size.width() : std::max(DluX(canvas, 260), SideBySideWidth(w)),
                 std::max(size.height(), 1));
  // The room a child's controls have in the frame's area, whose title and
  // borders take a little of it (a window of its own keeps its size).
  QSize usable;
  {
    QSize room;
    if (frame && frame->mdi) room = frame->mdi->viewport()->size();
    else if (QScreen* screen = canvas->screen()) room = screen->availableGeometry().size();
    const int border = 2 * canvas->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    const int decorations = border + DluX(canvas, 8);
    if (room.width() > decorations) w.captionRoom = room.width() - decorations;
    if (frame && frame->mdi && room.isValid())
      usable = room - QSize(border, border + canvas->style()->pixelMetric(QStyle::PM_TitleBarHeight));
  }
  // A toolbar of its own takes some of the height (its strip is made below).
  const QSize whole = usable;
  if (!model.toolbar.empty() && usable.isValid()) usable.rheight() -= canvas->fontMetrics().height() * 3;
  bool flows = false;
  for (const auto& [id, c] : w.controls) flows = flows || c.autoPlace;
  // Controls that flow do so in the room's width when the window is wider.
  if (flows && usable.isValid() && canvas->width() > usable.width()) canvas->resize(usable.width(), canvas->height());
  // The size of the window that holds its controls.
  const auto measure = [&](QSize size) {
    const QSize flowed = FlowControls(w);
    if (size.width() == 0 || size.height() == 0) {
      QRect all;
      for (QWidget* child : canvas->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!child->isHidden()) all = all.united(child->geometry());
      if (size.width() == 0) size.setWidth(all.right() + 8);
      if (size.height() == 0) size.setHeight(all.bottom() + 8);
    }
    if (!flowed.isEmpty()) size = size.expandedTo(QSize(flowed.width() + DluX(canvas, 4), flowed.height()));
    // Wide enough for its title beside the title bar's icon and buttons.
    if (!model.title.empty()) size.setWidth(std::max(size.width(), TitleWidth(canvas, Q(model.title))));
    return size;
  };
  // Made wider than the controls flowed in (for a tab strip, its title),
  // they flow again in that width, and take the height they then take.
  const auto holding = [&](QSize size) {
    QSize held = measure(size);
    if (flows && held.width() > canvas->width()) {
      canvas->resize(held.width(), canvas->height());
      held = measure(size);
    }
    return held;
  };
  const QSize declared = size;
  if (flows && usable.isValid() && size.width() > usable.width()) size.setWidth(canvas->width());
  size = holding(size);
  // Higher than its room: it scrolls down, and what flows does so beside
  // the scroll bar.
  const int scrollBar = canvas->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // Declared without a height, it is as high as its controls reach.
  const auto reach = [&] {
    QRect all;
    for (QWidget* child : canvas->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      if (!child->isHidden()) all = all.united(child->geometry());
    return model.at.h > 0 || all.isEmpty() ? size.height() : std::min(size.height(), all.bottom() + 8);
  };
  const bool tooHigh = usable.isValid() && reach() > usable.height();
  if (tooHigh && flows && size.width() + scrollBar > usable.width()) {
    canvas->resize(usable.width() - scrollBar, canvas->height());
    size = holding(QSize(std::min(size.width(), canvas->width()), declared.height()));
  }
  // Too high, it keeps the buttons it ends with in view below what scrolls.
  QWidget* strip = tooHigh ? TakeButtonStrip(w) : nullptr;
  if (strip) {
    usable.rheight() -= strip->height();
    size = holding(QSize(size.width(), declared.height()));
  }
  const bool tooWide = usable.isValid() && size.width() + (tooHigh ? scrollBar : 0) > usable.width();
  // What the window shows of its controls.
  QSize shown = size;
  if (tooHigh) shown = QSize(std::min(size.width() + scrollBar, usable.width()), usable.height());
  if (tooWide) shown = QSize(usable.width(), std::min(size.height() + scrollBar, usable.height()));
  canvas->resize(size);
  canvas->SetDesigned(size);
  // A window made larger or smaller places them again.
  new OnResize(canvas, [s = &server, id = w.id]() {
    if (WindowRec* rec = s->Window(id)) FlowControls(*rec);
  });
  if (!model.resizable) canvas->setMinimumSize(size);

  // A window that scrolls shows its controls in a scroll area as large as
  // the window; the controls' area grows to hold them all.
  // So does one larger than its room, in the room's size.
  QWidget* body = canvas;
  if (model.hscroll || model.vscroll || tooHigh || tooWide) {
    auto* scroller = new QScrollArea;
    scroller->setProperty(kWindowProp, QVariant::fromValue<qulonglong>(w.id));
    scroller->setFont(canvas->font());
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setHorizontalScrollBarPolicy(model.hscroll || tooWide ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // Too high for its room, its bar is there from the start: the controls
    // that flow do so beside it, never under it.
    scroller->setVerticalScrollBarPolicy(tooHigh ? Qt::ScrollBarAlwaysOn
                                                 : model.vscroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    scroller->setWidgetResizable(true);
    scroller->setWidget(canvas);
    FitScrolledControls(w);
    scroller->resize(shown);
    body = scroller;
  }
  size = shown;
  if (strip) body = WithButtonStrip(w, body, strip, &size);

  // A window with a toolbar of its own shows it as a strip above its
  // controls, which keep their places below it.
  QWidget* outer = body;
  if (!model.toolbar.empty()) {
    outer = new QWidget;
    outer->setProperty(kWindowProp, QVariant::fromValue<qulonglong>(w.id));
    outer->setFont(canvas->font());
    auto* column = new QVBoxLayout(outer);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* tb = new QToolBar(outer);
    tb->setMovable(false);
    b.Toolbar(tb, model.toolbar);
    column->addWidget(tb);
    column->addWidget(body, 1);
    RefreshStates(w);
    size.setHeight(size.height() + tb->sizeHint().height());
    if (tooHigh || tooWide) size = size.boundedTo(whole);
    outer->resize(size);
    if (!model.resizable) outer->setMinimumSize(size);
  }

  if (frame && frame->mdi) {
    auto* sub = new QMdiSubWindow;
    sub->setWidget(outer);
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->setProperty(kWindowProp, QVariant::fromValue<qulonglong>(w.id));
    sub->setWindowTitle(Q(model.title));
    sub->setWindowIcon(WindowIcon(model.icon));
    frame->mdi->addSubWindow(sub);
    w.sub = sub;
    w.top = outer;
    sub->adjustSize();
    // A scrolled window as large as it shows, not as its scroll area hints.
    if (tooHigh || tooWide)
      sub->resize((size + (sub->size() - outer->size())).boundedTo(frame->mdi->viewport()->size()));
    if (model.centred) {
      QSize area = frame->mdi->viewport()->size();
      sub->move(std::max(0, (area.width() - sub->width()) / 2),
                std::max(0, (area.height() - sub->height()) / 2));
    } else {
      sub->move(DluX(canvas, model.at.x), DluY(canvas, model.at.y));
    }
    if (model.hidden) {
    } else if (model.maximized) {
      sub->showMaximized();
    } else {
      sub->show();
    }
    if (!model.hidden) frame->mdi->setActiveSubWindow(sub);
  } else {
    outer->setWindowTitle(Q(model.title));
    outer->setWindowIcon(WindowIcon(model.icon));
    w.top = outer;
    if (!model.resizable) outer->setFixedSize(size);
    if (model.centred) {
      if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect g = screen->availableGeometry();
        outer->move(g.center() - QPoint(size.width() / 2, size.height() / 2));
      }
    } else {
      outer->move(DluX(canvas, model.at.x), DluY(canvas, model.at.y));
    }
    if (model.hidden) {
    } else if (model.maximized) {
      outer->showMaximized();
    } else {
      outer->show();
    }
  }
  w.fitted = canvas->size();
  w.heightOfControls = model.at.h <= 0;
  // Shown in the frame, its rows may flow again in the width it was given.
  FitToControls(w);
}

void RefreshStates(WindowRec& w) {
  ShowStates(w);
  // A control shown or hidden gives or takes room in the flow, and in the window.
  FlowControls(w);
  FitToControls(w);
  PlaceOverCells(w);
}

void RefreshStatesLater(WindowRec& w) {
  ShowStates(w);
  LayOutControlsLater(w);
}

void LayOutControlsLater(WindowRec& w) {
  if (QtServer* s = QtServer::Current()) {
    s->LayOutLater(w);
    return;
  }
  FlowControls(w);
  FitToControls(w);
  PlaceOverCells(w);
}

void ShowStates(WindowRec& w) {
  // A control is shown when it and its containers are, and, inside a tab,
  // when that tab is the sheet's current one.
  for (auto& [id, c] : w.controls) {
    bool visible = !c.hidden, enabled = !c.disabled;
    for (ControlId p = c.parent; p != 0;) {
      auto it = w.controls.find(p);
      if (it == w.controls.end()) break;
      const ControlRec& parent = it->second;
      visible = visible && !parent.hidden;
      enabled = enabled && !parent.disabled;
      if (parent.kind == ControlKind::Tab) {
        auto sheet = w.controls.find(parent.parent);
        if (sheet != w.controls.end())
          if (auto* t = qobject_cast<QTabWidget*>(sheet->second.widget.data()))
            visible = visible && t->currentIndex() == parent.tabIndex;
      }
      p = parent.parent;
    }
    if (c.kind == ControlKind::Tab) {
      auto sheet = w.controls.find(c.parent);
      if (sheet != w.controls.end())
        if (auto* t = qobject_cast<QTabWidget*>(sheet->second.widget.data())) {
          // The toolkit moves off a current tab that is disabled; the sheet
          // stays where the procedure put it.
          QSignalBlocker block(t);
          int current = t->currentIndex();
          t->setTabVisible(c.tabIndex, !c.hidden);
          t->setTabEnabled(c.tabIndex, !c.disabled);
          if (t->currentIndex() != current && t->isTabVisible(current)) t->setCurrentIndex(current);
        }
      continue;
    }
    if (c.action) {
      if (c.menu) SetMenuCaption(c.action, ActionCaption(c.action), c.hidden);
      c.action->setVisible(!c.hidden);
      c.action->setEnabled(!c.disabled);
      continue;
    }
    if (!c.widget) continue;
    c.widget->setVisible(visible);
    c.widget->setEnabled(enabled);
  }
}

void ApplyRows(WindowRec& w, ControlId list, ListRows rows) {
  auto it = w.controls.find(list);
  if (it == w.controls.end()) return;
  auto* v = qobject_cast<RowTableView*>(it->second.widget.data());
  if (!v) return;
  int keep = v->SelectedRow();
  {
    QSignalBlocker block(v->selectionModel());
    v->Table()->SetRows(std::move(rows));
  }
  if (keep > v->Table()->rowCount()) keep = v->Table()->rowCount();
  v->SelectRow(keep);
  PlaceOverCells(w);
}

void FitScrolledControls(WindowRec& w) {
  if (!w.canvas || !w.canvas->parentWidget()) return;
  auto* scroller = qobject_cast<QScrollArea*>(w.canvas->parentWidget()->parentWidget());
  if (!scroller || scroller->widget() != w.canvas) return;
  QRect all;
  for (QWidget* child : w.canvas->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (!child->isHidden()) all = all.united(child->geometry());
  w.canvas->setMinimumSize(all.right() + DluX(w.canvas, 4), all.bottom() + DluY(w.canvas, 4));
}

void FitToControls(WindowRec& w) {
  QWidget* canvas = w.canvas;
  QWidget* outer = OuterWidget(w);
  if (!canvas || !outer || w.mdi || !w.fitted.isValid()) return;
  QRect all;
  for (QWidget* child : canvas->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (!child->isHidden()) all = all.united(child->geometry());
  auto* scroller = canvas->parentWidget() ? qobject_cast<QScrollArea*>(canvas->parentWidget()->parentWidget()) : nullptr;
  // A window that scrolls holds its controls in its scrolled area; one
  // that started to scrolls once open keeps the room it added its own.
  if (scroller && scroller->widgetResizable()) {
    FitScrolledControls(w);
    return;
  }
  if (all.isEmpty()) return;
  const QSize now = canvas->size(), need(all.right() + 8, all.bottom() + 8);
  if (scroller) {
    const QSize by = now.expandedTo(need) - now;
    if (by.isNull()) return;
    w.grown += by;
    static_cast<DesignedWidget*>(canvas)->SetDesigned(now + by);
    canvas->resize(now + by);
    return;
  }
  // Sized by the server alone since it opened: a window declared without
  // a height is as high as its controls need, no more.
  const bool own = now == w.fitted;
  QSize want = now.expandedTo(need);
  if (own && w.heightOfControls) want.setHeight(need.height());
  // It grows as far as the frame's area (a child) or the screen goes.
  QSize room;
  if (w.sub && w.sub->mdiArea()) room = w.sub->mdiArea()->viewport()->size();
  else if (QScreen* screen = outer->screen()) room = screen->availableGeometry().size();
  const QSize extra = outer->size() - now;
  // A child that outgrows the frame's area once open starts to scroll
  // there, as one too large for it when it opened does.
  if (w.sub && w.top == canvas && room.isValid() &&
      (want.height() > room.height() - extra.height() || want.width() > room.width() - extra.width())) {
    // Too high, it keeps the buttons it ends with in view below what scrolls.
    QWidget* strip = want.height() > room.height() - extra.height() ? TakeButtonStrip(w) : nullptr;
    if (strip) {
      FlowControls(w);
      QRect held;
      for (QWidget* child : canvas->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!child->isHidden()) held = held.united(child->geometry());
      want = now.expandedTo(QSize(held.right() + 8, held.bottom() + 8));
      if (own && w.heightOfControls) want.setHeight(held.bottom() + 8);
    }
    const QSize by = want - now;
    w.grown += QSize(by.width(), own && w.heightOfControls ? 0 : by.height());
    auto* area = new QScrollArea;
    area->setProperty(kWindowProp, QVariant::fromValue<qulonglong>(w.id));
    area->setFont(canvas->font());
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The controls' area keeps the size they take; the window shows what
    // its room lets it.
    area->setWidgetResizable(false);
    canvas->setMinimumSize(0, 0);
    canvas->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    static_cast<DesignedWidget*>(canvas)->SetDesigned(want);
    canvas->resize(want);
    area->setWidget(canvas);
    w.sub->setMinimumSize(0, 0);
    w.sub->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const int bar = canvas->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    QSize held = want + QSize(bar, bar);
    QWidget* body = strip ? WithButtonStrip(w, area, strip, &held) : area;
    w.sub->setWidget(body);
    w.top = body;
    const QSize shown = (held + extra).boundedTo(room);
    w.sub->resize(shown);
    // Moved up or left as far as it must to stand whole in its room.
    const QPoint at = w.sub->pos();
    w.sub->move(std::max(0, std::min(at.x(), room.width() - shown.width())),
                std::max(0, std::min(at.y(), room.height() - shown.height())));
    body->show();
    area->show();
    canvas->show();
    return;
  }
  if (room.isValid()) {
    if (want.width() > now.width()) want.setWidth(std::max(now.width(), std::min(want.width(), room.width() - extra.width())));
    if (want.height() > now.height())
      want.setHeight(std::max(now.height(), std::min(want.height(), room.height() - extra.height())));
  }
  if (want == now) return;
  const QSize by = want - now;
  // What a window of no declared height sheds or takes is its own height.
  w.grown += QSize(by.width(), own && w.heightOfControls ? 0 : by.height());
  static_cast<DesignedWidget*>(canvas)->SetDesigned(want);
  // Its least size, and what holds it up to the window's own frame, follow.
  for (QWidget* p = canvas; p; p = p->parentWidget()) {
    if (p == w.sub) break;
    const bool fixed = p->minimumSize() == p->maximumSize();
    if (fixed) p->setFixedSize(p->size() + by);
    else if (!p->minimumSize().isNull()) p->setMinimumSize(p->minimumSize() + by);
    if (p == outer) break;
  }
  if (outer->size() != now + extra + by) outer->resize(now + extra + by);
  // Moved up or left as far as it must to stand whole in its room.
  if (room.isValid()) {
    QPoint at = outer->pos();
    if (!w.sub)
      if (QScreen* screen = outer->screen()) at -= screen->availableGeometry().topLeft();
    const int dx = std::min(at.x(), std::max(0, at.x() + outer->width() - room.width()));
    const int dy = std::min(at.y(), std::max(0, at.y() + outer->height() - room.height()));
    if (dx > 0 || dy > 0) outer->move(outer->x() - dx, outer->y() - dy);
  }
  if (own) w.fitted = canvas->size();
}

QWidget* OuterWidget(const WindowRec& w) { return w.sub ? static_cast<QWidget*>(w.sub.data()) : w.top.data(); }

QWidget* SizedArea(const WindowRec& w) {
  if (w.mdi || !w.canvas) return OuterWidget(w);
  return w.canvas;
}

Rect ModelRect(const WindowRec& w) {
  QWidget* outer = OuterWidget(w);
  QWidget* area = SizedArea(w);
  if (!outer || !area) return {};
  QWidget* ref = w.canvas ? w.canvas.data() : outer;
  // A window of its own that fills the screen is told where it stands when
  // restored: that is the place and size to keep.
  if (!w.sub && area == outer && (outer->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) {
    const QRect normal = outer->normalGeometry();
    if (normal.isValid())
      return Rect{PixelsToDluX(ref, normal.x()), PixelsToDluY(ref, normal.y()), PixelsToDluX(ref, normal.width()),
                  PixelsToDluY(ref, normal.height())};
  }
  // The room the server added for its controls is not the window's own.
  const int wide = area->width() - w.grown.width();
  const int high = area->height() - w.grown.height();
  return Rect{PixelsToDluX(ref, outer->x()), PixelsToDluY(ref, outer->y()), PixelsToDluX(ref, std::max(1, wide)),
              PixelsToDluY(ref, std::max(1, high))};
}

namespace {
// A drop list or combo shows the entry of the value it was last given or
// the user chose (compared without trailing blanks), however the value came
// and whether its entries came before or after it; a drop list whose
// entries do not hold it shows nothing, a combo the value as typed.
void ShowChoice(ControlRec& c, QComboBox* box) {
  const std::string_view want = text::Clip(c.shown);
  int at = -1;
  for (int i = 0; i < box->count() && at < 0; ++i)
    if (text::Clip(S(box->itemText(i))) == want) at = i;
  if (at >= 0) box->setCurrentIndex(at);
  else if (box->isEditable()) box->setEditText(Q(std::string(want)));
  else box->setCurrentIndex(-1);
}
}  // namespace

void ApplyProperty(WindowRec& w, const SetProperty& m) {
  const PropValue& v = m.value;
  if (m.control == 0) {
    QWidget* outer = OuterWidget(w);
    if (!outer) return;
    switch (m.prop) {
      case Prop::Text:
        outer->setWindowTitle(Q(AsString(v)));
        break;
      case Prop::Hide:
        outer->setVisible(!AsBool(v));
        break;
      case Prop::Disable:
        w.disabled = AsBool(v);
        QtServer::ApplyEnabled(w);
        break;
      case Prop::Alerts:
        if (auto* keys = std::get_if<std::vector<int>>(&v)) w.alerts = *keys;
        break;
      case Prop::StatusText: {
        int zone = m.index > 0 ? m.index : 1;
        if (zone <= static_cast<int>(w.zones.size()) && w.zones[static_cast<size_t>(zone - 1)])
          w.zones[static_cast<size_t>(zone - 1)]->setText(Q(AsString(v)));
        break;
      }
      case Prop::Cursor:
        if (AsInt(v) == 1)
          outer->setCursor(Qt::WaitCursor);
        else
          outer->unsetCursor();
        break;
      case Prop::At:
        if (auto* r = std::get_if<Rect>(&v)) {
          // The size given is the controls' area: the outer frame keeps its
          // title bar and toolbar around it.
          QWidget* ref = w.canvas ? w.canvas.data() : outer;
          QWidget* area = SizedArea(w);
          const QSize extra = outer->size() - area->size();
          // The procedure's own size: nothing of it is the server's any more.
          w.grown = QSize(0, 0);
          QRect to(DluX(ref, r->x), DluY(ref, r->y), DluX(ref, r->w) + std::max(0, extra.width()),
                   DluY(ref, r->h) + std::max(0, extra.height()));
          // A window that scrolls keeps to its room; its controls' area
          // takes the size given, and scrolls.
          if (area == w.canvas && w.canvas->parentWidget() &&
              qobject_cast<QScrollArea*>(w.canvas->parentWidget()->parentWidget())) {
            w.canvas->setMinimumSize(DluX(ref, r->w), DluY(ref, r->h));
            QSize room;
            if (w.sub && w.sub->mdiArea()) room = w.sub->mdiArea()->viewport()->size();
            else if (QScreen* screen = outer->screen()) room = screen->availableGeometry().size();
            if (room.isValid()) {
              to.setSize(to.size().boundedTo(room));
              const QPoint origin = w.sub ? QPoint(0, 0) : outer->screen()->availableGeometry().topLeft();
              to.moveTo(std::min(to.x(), origin.x() + room.width() - to.width()),
                        std::min(to.y(), origin.y() + room.height() - to.height()));
            }
          }
          outer->setGeometry(to);
        }
        break;
      case Prop::Back:
        if (w.canvas) {
          QPalette p = w.canvas->palette();
          p.setColor(QPalette::Window, ToQColor(static_cast<Colour>(AsInt(v))));
          w.canvas->setPalette(p);
          w.canvas->setAutoFillBackground(true);
        }
        break;
      default:
        break;
    }
    return;
  }
  auto it = w.controls.find(m.control);
  if (it == w.controls.end()) return;
  ControlRec& c = it->second;
  QWidget* widget = c.widget;
  // What the procedure sets is not a user's change: no events from it.
  QSignalBlocker block(widget);
  switch (m.prop) {
    case Prop::Hide:
      c.hidden = AsBool(v);
      RefreshStatesLater(w);
      return;
    case Prop::Disable:
      c.disabled = AsBool(v);
      RefreshStatesLater(w);
      return;
    default:
      break;
  }
  if (c.action) {
    switch (m.prop) {
      case Prop::Text:
        if (c.menu) SetMenuCaption(c.action, Q(AsString(v)), c.hidden);
        else c.action->setText(Q(AsString(v)));
        break;
      case Prop::Checked:
        c.action->setChecked(AsBool(v));
        break;
      case Prop::Tip:
        c.action->setToolTip(Q(AsString(v)));
        break;
      case Prop::Icon:
        c.action->setIcon(IconOf(AsString(v)));
        break;
      default:
        break;
    }
    return;
  }
  if (c.kind == ControlKind::Tab) {
    auto sheet = w.controls.find(c.parent);
    auto* t = sheet == w.controls.end() ? nullptr
                                        : qobject_cast<CaptionTabWidget*>(sheet->second.widget.data());
    if (!t) return;
    CaptionTabBar* bar = t->Bar();
    switch (m.prop) {
      case Prop::Text:
        t->setTabText(c.tabIndex, Q(AsString(v)));
        break;
      case Prop::Fore:
        bar->SetCaptionStyle(c.tabIndex, ToQColor(static_cast<Colour>(AsInt(v))),
                             bar->CaptionWeight(c.tabIndex));
        break;
      case Prop::FontWeight:
        bar->SetCaptionStyle(c.tabIndex, bar->CaptionColour(c.tabIndex),
                             AsInt(v) > 0 ? static_cast<int>(AsInt(v)) : 400);
        break;
      case Prop::Tip:
        t->setTabToolTip(c.tabIndex, Q(AsString(v)));
        break;
      default:
        break;
    }
    return;
  }
  if (!widget) return;
  switch (m.prop) {
    case Prop::Text: {
      QString text = Q(AsString(v));
      if (auto* b = qobject_cast<QAbstractButton*>(widget)) b->setText(text);
      else if (auto* g = qobject_cast<QGroupBox*>(widget)) g->setTitle(text);
      else if (auto* l = qobject_cast<QLabel*>(widget)) l->setText(text);
      if (c.autoPlace) LayOutControlsLater(w);
      break;
    }
    case Prop::Value: {
      std::string s = AsString(v);
      c.shown = s;
      if (auto* e = qobject_cast<QLineEdit*>(widget)) ShowEntryText(e, s);
      else if (auto* t = qobject_cast<QPlainTextEdit*>(widget)) t->setPlainText(Q(s));
      else if (auto* sp = dynamic_cast<StoredSpinBox*>(widget)) sp->ShowStored(Q(s));
      else if (auto* cb = qobject_cast<QComboBox*>(widget)) {
        ShowChoice(c, cb);
      } else if (c.kind == ControlKind::Option) {
        for (ControlId r : c.children) {
          ControlRec& radio = w.controls[r];
          if (auto* rb = qobject_cast<QRadioButton*>(radio.widget.data())) {
            QSignalBlocker b2(rb);
            if (radio.radioValue == s) rb->setChecked(true);
          }
        }
      } else if (auto* cb2 = qobject_cast<QCheckBox*>(widget)) cb2->setChecked(AsBool(v));
      else if (auto* pb = qobject_cast<QProgressBar*>(widget)) pb->setValue(static_cast<int>(Clamp(AsInt(v))));
      else if (auto* l = qobject_cast<QLabel*>(widget)) l->setText(Q(s));
      // A text placed by the flow gets the room its new text takes.
      if (c.autoPlace && qobject_cast<QLabel*>(widget)) LayOutControlsLater(w);
      break;
    }
    case Prop::ReadOnly:
      ShowReadOnly(widget, AsBool(v));
      break;
    case Prop::Checked:
      if (auto* b = qobject_cast<QAbstractButton*>(widget)) b->setChecked(AsBool(v));
      break;
    case Prop::Selected: {
      int n = static_cast<int>(AsInt(v));
      if (auto* list = qobject_cast<RowTableView*>(widget)) list->SelectRow(n);
      else if (auto* t = qobject_cast<QTabWidget*>(widget)) {
        if (n > 0 && n <= t->count()) t->setCurrentIndex(n - 1);
        RefreshStatesLater(w);
      } else if (auto* cb = qobject_cast<QComboBox*>(widget)) {
        // The entry chosen is the value its entries, loaded again, show.
        if (n >= 1 && n <= cb->count()) c.shown = S(cb->itemText(n - 1));
        else if (!cb->isEditable()) c.shown.clear();
        ShowChoice(c, cb);
      } else if (c.radios) {
        if (QAbstractButton* rb = c.radios->button(n)) {
          QSignalBlocker b2(rb);
          rb->setChecked(true);
        }
      }
      break;
    }
    case Prop::Items:
      if (auto* cb = qobject_cast<QComboBox*>(widget)) {
        cb->clear();
        if (auto* items = std::get_if<std::vector<std::string>>(&v))
          for (const std::string& s : *items) cb->addItem(Q(s));
        // The new items show the value chosen, or nothing for a drop list.
        ShowChoice(c, cb);
      }
      break;
    case Prop::Icon:
      if (auto* b = qobject_cast<QAbstractButton*>(widget)) b->setIcon(IconOf(AsString(v)));
      break;
    case Prop::File:
      if (auto* l = qobject_cast<QLabel*>(widget)) {
        l->setProperty("kvlFile", Q(AsString(v)));
        LoadImage(l, Q(AsString(v)));
      }
      break;
    case Prop::Tip:
      widget->setToolTip(Q(AsString(v)));
      break;
    case Prop::Picture:
      // The entry takes as many characters as the new picture shows; the
      // procedure shows the value again under it.
      c.picture = AsString(v);
      if (auto* e = qobject_cast<QLineEdit*>(widget)) {
        const int n = StringPictureLength(c.picture);
        e->setMaxLength(n > 0 ? n : 32767);
        e->setProperty(SelectsWholeText::kSelectsWhole, ShowsWholeValue(c.picture));
      }
      if (c.autoPlace) FlowControls(w);
      break;
    case Prop::Fore:
    case Prop::Back: {
      QColor col = ToQColor(static_cast<Colour>(AsInt(v)));
      if (auto* s = dynamic_cast<ShapeWidget*>(widget)) {
        if (m.prop == Prop::Fore) s->SetColour(col);
        else s->SetFill(col);
        break;
      }
      if (m.prop == Prop::Fore) PaintFore(widget, col);
      else PaintBack(widget, col);
      break;
    }
    case Prop::FontWeight:
      SetWeight(widget, static_cast<int>(AsInt(v)));
      break;
    case Prop::At:
      if (auto* r = std::get_if<Rect>(&v)) {
        // Placed by the procedure now: out of the flow.
        c.autoPlace = false;
        QWidget* ref = w.canvas;
        widget->setGeometry(DluX(ref, r->x), DluY(ref, r->y),
                            r->w > 0 ? DluX(ref, r->w) : widget->sizeHint().width(),
                            r->h > 0 ? DluY(ref, r->h) : widget->sizeHint().height());
        FlowControls(w);
        FitToControls(w);
      }
      break;
    case Prop::Cell:
      if (auto* at = std::get_if<CellPlace>(&v)) StandOverCell(w, c, *at);
      break;
    case Prop::Thumb:
      if (auto* list = qobject_cast<RowTableView*>(widget))
        if (const Control* model = FindControl(w.model, m.control); model && model->vscroll)
          list->ShowPlace(model->thumbAt, model->thumbSpan);
      break;
    case Prop::Low:
    case Prop::High: {
      int n = static_cast<int>(Clamp(AsInt(v)));
      if (auto* sp = dynamic_cast<StoredSpinBox*>(widget)) {
        // The value shown stays, blank when the new range leaves it out.
        const QString was = sp->Shown();
        {
          QSignalBlocker block(sp);
          if (m.prop == Prop::Low) sp->setMinimum(n); else sp->setMaximum(n);
        }
        sp->ShowStored(was);
      } else if (auto* pb = qobject_cast<QProgressBar*>(widget)) {
        if (m.prop == Prop::Low) pb->setMinimum(n); else pb->setMaximum(n);
      }
      break;
    }
    case Prop::Progress:
      if (auto* pb = qobject_cast<QProgressBar*>(widget)) pb->setValue(static_cast<int>(Clamp(AsInt(v))));
      break;
    case Prop::Columns:
      if (auto* list = qobject_cast<RowTableView*>(widget))
        if (auto* cols = std::get_if<std::vector<Column>>(&v)) {
          int keep = list->SelectedRow();
          QSignalBlocker b2(list->selectionModel());
          list->Table()->SetColumns(*cols);
          list->SelectRow(keep);
        }
      break;
    case Prop::Styles:
      if (auto* list = qobject_cast<RowTableView*>(widget))
        if (auto* styles = std::get_if<std::vector<ListStyle>>(&v)) list->Table()->SetStyles(*styles);
      break;
    default:
      break;
  }
}

namespace {
// Keys with a name, as Qt and the model code them.
struct KeyPair {
  int qt, code;
};
constexpr KeyPair kNamedKeys[] = {
    {Qt::Key_Return, key::Enter},     {Qt::Key_Enter, key::Enter},
    {Qt::Key_Escape, key::Esc},       {Qt::Key_Insert, key::Insert},
    {Qt::Key_Delete, key::Delete},    {Qt::Key_Home, key::Home},
    {Qt::Key_End, key::End},          {Qt::Key_PageUp, key::PgUp},
    {Qt::Key_PageDown, key::PgDn},    {Qt::Key_Left, key::Left},
    {Qt::Key_Up, key::Up},            {Qt::Key_Right, key::Right},
    {Qt::Key_Down, key::Down},        {Qt::Key_Tab, key::Tab},
    {Qt::Key_Backtab, key::Tab},      {Qt::Key_Backspace, key::BackSpace},
    {Qt::Key_Space, key::Space},
};
}  // namespace

bool QtKeyOf(int code, int* qtKey, Qt::KeyboardModifiers* mods) {
  if (code <= 0) return false;
  int base = code & 0xFF;
  int k = 0;
  if (base >= key::F1 && base < key::F1 + 12) {
    k = Qt::Key_F1 + (base - key::F1);
  } else if ((base >= 'A' && base <= 'Z') || (base >= '0' && base <= '9')) {
    k = base;
  } else {
    for (const KeyPair& p : kNamedKeys)
      if (p.code == base) {
        k = p.qt;
        break;
      }
  }
  if (!k) return false;
  Qt::KeyboardModifiers m;
  if (code & key::CtrlBit) m |= Qt::ControlModifier;
  if (code & key::AltBit) m |= Qt::AltModifier;
  if (code & key::ShiftBit) m |= Qt::ShiftModifier;
  *qtKey = k;
  *mods = m;
  return true;
}

int KeyCode(const QKeyEvent* e) {
  int k = e->key();
  int base = 0;
  if (k >= Qt::Key_F1 && k <= Qt::Key_F12) {
    base = key::F1 + (k - Qt::Key_F1);
  } else if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) {
    base = k;
  } else {
    for (const KeyPair& p : kNamedKeys)
      if (p.qt == k) {
        base = p.code;
        break;
      }
  }
  if (!base) return 0;
  Qt::KeyboardModifiers mods = e->modifiers();
  if (mods & Qt::ShiftModifier) base |= key::ShiftBit;
  if (mods & Qt::ControlModifier) base |= key::CtrlBit;
  if (mods & Qt::AltModifier) base |= key::AltBit;
  return base;
}

namespace {

// The letter or digit after the single "&" of a caption, upper-cased (a
// null character when it has none; "&&" is a plain "&").
QChar MnemonicOf(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != QLatin1Char('&')) continue;
    if (text[i + 1] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    return text[i + 1].toUpper();
  }
  return {};
}

// The base of an Alt+letter or Alt+digit key; a null character otherwise.
QChar MnemonicKey(int code) {
  if ((code & (key::AltBit | key::CtrlBit)) != key::AltBit) return {};
  const int base = code & 0xFF;
  if ((base >= 'A' && base <= 'Z') || (base >= '0' && base <= '9')) return QChar(base);
  return {};
}

// A control that a mnemonic reaches: how the focus goes to it (a button
// itself, a prompt's entry, a tab chosen with its strip), the widget that
// then has the focus, and what the mnemonic does when it holds it alone.
struct MnemonicHolder {
  QPointer<QWidget> focus;
  std::function<void()> reach, act;
};

// The controls shown and enabled whose caption carries the mnemonic `ch`,
// in the window's order.
std::vector<MnemonicHolder> MnemonicHolders(WindowRec& w, QChar ch) {
  std::vector<MnemonicHolder> holders;
  if (ch.isNull() || w.frame) return holders;
  for (auto& [id, c] : w.controls) {
    if (c.kind == ControlKind::Tab) {
      auto sheet = w.controls.find(c.parent);
      auto* t = sheet == w.controls.end() ? nullptr : qobject_cast<QTabWidget*>(sheet->second.widget.data());
      if (!t || !t->isVisible() || !t->isEnabled() || !t->isTabVisible(c.tabIndex) ||
          !t->isTabEnabled(c.tabIndex) || MnemonicOf(t->tabText(c.tabIndex)) != ch)
        continue;
      QPointer<QTabWidget> sheetWidget = t;
      const int index = c.tabIndex;
      holders.push_back({t->tabBar(),
                         [sheetWidget, index] {
                           if (!sheetWidget) return;
                           sheetWidget->setCurrentIndex(index);
                           sheetWidget->tabBar()->setFocus(Qt::ShortcutFocusReason);
                         },
                         [sheetWidget, index] {
                           if (!sheetWidget) return;
                           sheetWidget->setCurrentIndex(index);
                           // The focus stays where it was unless the tab left took it away.
                           QWidget* focus = QApplication::focusWidget();
                           if (!focus || !focus->isVisible()) sheetWidget->tabBar()->setFocus(Qt::ShortcutFocusReason);
                         }});
      continue;
    }
    QWidget* widget = c.widget;
    if (!widget || !widget->isVisible() || !widget->isEnabled()) continue;
    if (auto* b = qobject_cast<QAbstractButton*>(widget)) {
      if (MnemonicOf(b->text()) != ch) continue;
      QPointer<QAbstractButton> button = b;
      holders.push_back({b,
                         [button] {
                           if (button) button->setFocus(Qt::ShortcutFocusReason);
                         },
                         [button] {
                           if (!button) return;
                           button->setFocus(Qt::ShortcutFocusReason);
                           button->click();
                         }});
      continue;
    }
    if (auto* l = qobject_cast<QLabel*>(widget)) {
      QWidget* buddy = l->buddy();
      if (!buddy || !buddy->isVisible() || !buddy->isEnabled() || MnemonicOf(l->text()) != ch) continue;
      QPointer<QWidget> to = buddy;
      const auto focus = [to] {
        if (to) to->setFocus(Qt::ShortcutFocusReason);
      };
      holders.push_back({buddy, focus, focus});
    }
  }
  return holders;
}

// What the mnemonic `ch` of a window does now. Held by one control: its
// action (a button is pressed, a prompt's entry takes the focus, a tab is
// chosen). Shared by several: the focus moves to the next of them after
// the one that has it, and nothing is pressed, as the desktop's rule is.
// Empty when no control of the window has it.
std::function<void()> MnemonicAction(WindowRec& w, QChar ch) {
  std::vector<MnemonicHolder> holders = MnemonicHolders(w, ch);
  if (holders.empty()) return {};
  if (holders.size() == 1) return holders.front().act;
  return [holders] {
    QWidget* now = QApplication::focusWidget();
    std::size_t at = holders.size();
    for (std::size_t i = 0; i < holders.size(); ++i)
      if (QWidget* f = holders[i].focus; f && now && (f == now || f->isAncestorOf(now))) at = i;
    holders[at == holders.size() ? 0 : (at + 1) % holders.size()].reach();
  };
}

// The window's default button as shown now (enabled or not); null when it
// shows none.
QPushButton* DefaultButton(WindowRec& w) {
  for (auto& [id, c] : w.controls) {
    auto* b = qobject_cast<QPushButton*>(c.widget.data());
    if (b && b->property("kvlDefault").toBool() && b->isVisible()) return b;
  }
  return nullptr;
}

}  // namespace

bool QtServer::ClaimsShortcut(WindowRec& w, QKeyEvent* key) {
  // A window's own mnemonics win over the frame's menu while it has the
  // focus.
  return static_cast<bool>(MnemonicAction(w, MnemonicKey(KeyCode(key))));
}

bool QtServer::KeyPress(WindowRec& w, QWidget* target, QKeyEvent* e) {
  // Keys of a drop-down's list belong to it.
  if (target->window()->windowType() == Qt::Popup) return false;
  int code = KeyCode(e);
  if (!code) return false;
  ControlId control = 0;
  WindowOfWidget(target, &control);
  auto* list = qobject_cast<RowTableView*>(target);
  // The list takes Enter itself: it posts its acceptance of the row.
  const auto listAccepts = [&] {
    Event ev;
    ev.kind = EventKind::Accepted;
    ev.control = control;
    ev.key = code;
    ev.hasValue = true;
    ev.value = list->SelectedRow();
    PostEvent(w, ev);
    return true;
  };
  // In a list whose rows are edited in place Enter is the list's, alerted
  // or not: it edits the row, and never saves or closes the window.
  const Control* declared = list ? FindControl(w.model, control) : nullptr;
  const bool rowsEdited = declared && declared->rowsEdited;
  if (code == key::Enter && rowsEdited) return listAccepts();
  // Tab and Shift+Tab go round the editors of a row edited in place, alerted
  // or not; Tab past the row's last one goes on, to the alerts.
  if (!w.frame && CellTab(w, target, code)) return true;
  for (int a : w.alerts) {
    if (a != code) continue;
    // A list's own keys (Alt+M, its column menu) are its while it has the
    // focus; elsewhere a control's mnemonic takes the key first.
    if (!list)
      if (auto action = MnemonicAction(w, MnemonicKey(code))) {
        action();
        return true;
      }
    // Enter takes what was typed into the entry first, alerted or not; so
    // do the keys that end a row edited in place (Tab, Up, Down) in the
    // cell they end it from.
    if (auto* edit = qobject_cast<QLineEdit*>(target)) {
      if (code == key::Enter) {
        emit edit->editingFinished();
      } else if ((code == key::Tab || code == key::Up || code == key::Down) && OverCell(w, target)) {
        if (code == key::Tab) edit->setProperty(kLeftByProp, key::Tab);
        emit edit->editingFinished();
      }
    }
    Event ev;
    ev.kind = EventKind::AlertKey;
    ev.control = control;
    ev.key = code;
    PostEvent(w, ev);
    return true;
  }
  // The frame's own keys (its menus) are the toolkit's; Esc never closes it.
  if (w.frame) return false;
  if (auto action = MnemonicAction(w, MnemonicKey(code))) {
    action();
    return true;
  }
  if (code == key::Esc) {
    PostEvent(w, MakeEvent(EventKind::CloseWindow, 0, code));
    return true;
  }
  if (code == key::Enter) {
    if (qobject_cast<QPlainTextEdit*>(target)) return false;
    if (list) {
      // The window's default button takes Enter from its list; a list in
      // a window without one takes Enter itself.
      if (QPushButton* def = DefaultButton(w)) {
        if (def->isEnabled()) def->click();
        return true;
      }
      return listAccepts();
    }
    // A button with the focus is pressed by Enter.
    if (auto* focused = qobject_cast<QPushButton*>(target)) {
      focused->click();
      return true;
    }
    // The entry is taken first, by Enter, then the default button is
    // pressed (a drop-down's entry is only left: Enter would add its text
    // to the drop-down's list).
    bool entryTaken = false;
    if (auto* edit = qobject_cast<QLineEdit*>(target)) {
      if (qobject_cast<QComboBox*>(edit->parentWidget())) {
        emit edit->editingFinished();
      } else {
        emit edit->returnPressed();
        auto entry = w.controls.find(control);
        entryTaken = entry != w.controls.end() && entry->second.kind == ControlKind::Entry;
      }
    }
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(target)) emit spin->editingFinished();
    for (auto& [id, c] : w.controls) {
      auto* b = qobject_cast<QPushButton*>(c.widget.data());
      if (b && b->property("kvlDefault").toBool() && b->isVisible() && b->isEnabled()) {
        b->click();
        return true;
      }
    }
    // Otherwise Enter moves on as Tab does: from an entry once its procedure
    // has taken it, which may enable the next control or put the focus
    // elsewhere; what the user types meanwhile waits for that (EnterTaken).
    if (entryTaken) {
      w.enterWaits = control;
      return true;
    }
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &tab);
    return true;
  }
  if (list) {
    int row = list->SelectedRow(), rows = list->Table()->rowCount();
    EventKind kind = EventKind::None;
    bool stop = false;
    switch (code) {
      case key::Up: if (row <= 1) { kind = EventKind::ScrollUp; stop = true; } break;
      case key::Down: if (row >= rows) { kind = EventKind::ScrollDown; stop = true; } break;
      case key::PgUp: if (row <= 1) { kind = EventKind::PageUp; stop = true; } break;
      case key::PgDn: if (row >= rows) { kind = EventKind::PageDown; stop = true; } break;
      // The procedure loads and selects the first or last page itself.
      case key::Ctrl(key::Home): kind = EventKind::ScrollTop; stop = true; break;
      case key::Ctrl(key::End): kind = EventKind::ScrollBottom; stop = true; break;
      default: break;
    }
    if (kind != EventKind::None) {
      Event ev;
      ev.kind = kind;
      ev.control = control;
      ev.key = code;
      PostEvent(w, ev);
    }
    return stop;
  }
  return false;
}

}  // namespace kvl::ui::qt
