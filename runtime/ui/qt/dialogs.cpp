// Message boxes, file dialogs and the calendar. None of them runs an event
// loop of its own or is application-modal: a box belongs to one procedure
// thread, and the windows of other threads keep working while it is open.
// The server disables the windows the box blocks.

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QPrinterInfo>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QCursor>
#include <QPushButton>
#include <QVBoxLayout>
#include <QGridLayout>
#include <QSpacerItem>

#include "runtime/ui/qt/gui_thread.h"
#include "runtime/ui/qt/server_impl.h"
#include "runtime/ui/qt/widgets.h"

namespace kvl::ui::qt {

namespace {

constexpr const char* kAnswer = "kvlAnswer";

struct ButtonCaption {
  int bit;
  const char* caption;
  QMessageBox::ButtonRole role;
};

// In the order the desktop lays them out.
const ButtonCaption kButtons[] = {
    {button::Ok, "&Aceptar", QMessageBox::AcceptRole},
    {button::Yes, "&Sí", QMessageBox::YesRole},
    {button::No, "&No", QMessageBox::NoRole},
    {button::Abort, "&Anular", QMessageBox::RejectRole},
    {button::Retry, "&Reintentar", QMessageBox::AcceptRole},
    {button::Ignore, "&Omitir", QMessageBox::AcceptRole},
    {button::Cancel, "&Cancelar", QMessageBox::RejectRole},
    {button::Help, "Ay&uda", QMessageBox::HelpRole},
};

QMessageBox::Icon ToQIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Exclamation:
      return QMessageBox::Warning;
    case MessageIcon::Question:
      return QMessageBox::Question;
    case MessageIcon::Hand:
      return QMessageBox::Critical;
    case MessageIcon::Asterisk:
      return QMessageBox::Information;
    case MessageIcon::None:
    default:
      return QMessageBox::NoIcon;
  }
}

// Masks as Qt name filters. The stored masks are written in capitals; the
// file system may tell case apart, so each pattern is also offered in
// small letters.
QStringList NameFilters(const std::vector<FileMask>& masks) {
  QStringList out;
  for (const FileMask& m : masks) {
    QStringList patterns;
    for (const QString& p : Q(m.patterns).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      QString t = p.trimmed();
      for (const QString& v : {t, t.toLower(), t.toUpper()})
        if (!v.isEmpty() && !patterns.contains(v)) patterns << v;
    }
    out << QStringLiteral("%1 (%2)").arg(Q(m.description), patterns.join(QLatin1Char(' ')));
  }
  return out;
}

}  // namespace

QWidget* OpenMessageBox(QWidget* parent, const MessageBox& m, std::function<void(int)> done) {
  auto* box = new QMessageBox(parent);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  box->setWindowTitle(Q(m.caption));
  box->setTextFormat(Qt::PlainText);
  box->setText(Q(m.text));
  box->setIcon(ToQIcon(m.icon));
  int buttons = m.buttons ? m.buttons : button::Ok;
  QAbstractButton* escape = nullptr;
  for (const ButtonCaption& b : kButtons) {
    if (!(buttons & b.bit)) continue;
    QPushButton* pb = box->addButton(QString::fromUtf8(b.caption), b.role);
    pb->setProperty(kAnswer, b.bit);
    if (b.bit == m.defaultButton) box->setDefaultButton(pb);
    if (b.bit == button::Cancel || (buttons == button::Ok && b.bit == button::Ok)) escape = pb;
  }
  if (escape) box->setEscapeButton(escape);
  // As wide as its title needs ("Se perderán los cambios!" over a short
  // question): the box sizes itself to its text and buttons only.
  if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
    const QMargins around = grid->contentsMargins();
    const int want = TitleWidth(box, box->windowTitle()) - around.left() - around.right();
    grid->addItem(new QSpacerItem(want, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
  }
  // The answer is given once, whichever way the box goes.
  auto answered = std::make_shared<bool>(false);
  QObject::connect(box, &QMessageBox::buttonClicked, box, [done, answered](QAbstractButton* b) {
    if (*answered) return;
    *answered = true;
    done(b->property(kAnswer).toInt());
  });
  QObject::connect(box, &QDialog::finished, box, [done, answered, box, buttons](int) {
    if (*answered) return;
    *answered = true;
    QAbstractButton* e = box->escapeButton();
    done(e ? e->property(kAnswer).toInt() : (buttons & button::Cancel ? button::Cancel : 0));
  });
  box->show();
  return box;
}

QWidget* OpenPopupMenu(QWidget* parent, const PopupMenu& m, std::function<void(int)> done) {
  auto* menu = new QMenu(parent);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  int position = 0;
  for (const std::string& item : m.items) {
    QString text = Q(item);
    if (text == QLatin1String("-")) {
      menu->addSeparator();
      continue;
    }
    bool disabled = false, checked = false;
    while (text.startsWith(QLatin1Char('~')) || text.startsWith(QLatin1Char('+'))) {
      (text[0] == QLatin1Char('~') ? disabled : checked) = true;
      text.remove(0, 1);
    }
    QAction* a = menu->addAction(text);
    a->setData(++position);
    a->setEnabled(!disabled);
    if (checked) {
      a->setCheckable(true);
      a->setChecked(true);
    }
  }
  // The answer is given once: the item chosen, or 0 when the menu goes
  // without a choice.
  auto answered = std::make_shared<bool>(false);
  QObject::connect(menu, &QMenu::triggered, menu, [done, answered](QAction* a) {
    if (*answered) return;
    *answered = true;
    done(a->data().toInt());
  });
  QObject::connect(menu, &QMenu::aboutToHide, menu, [done, answered]() {
    // A chosen item is reported after the menu hides: look once the
    // triggered signal had its turn.
    QMetaObject::invokeMethod(qApp, [done, answered]() {
      if (*answered) return;
      *answered = true;
      done(0);
    }, Qt::QueuedConnection);
  });
  menu->popup(QCursor::pos());
  return menu;
}

bool PressBoxButton(QWidget* widget, int button) {
  if (auto* menu = qobject_cast<QMenu*>(widget)) {
    for (QAction* a : menu->actions()) {
      if (a->isSeparator() || a->data().toInt() != button || !a->isEnabled()) continue;
      a->trigger();
      menu->close();
      return true;
    }
    return false;
  }
  auto* box = qobject_cast<QMessageBox*>(widget);
  if (!box) return false;
  for (QAbstractButton* b : box->buttons()) {
    if (b->property(kAnswer).toInt() == button) {
      b->click();
      return true;
    }
  }
  return false;
}

namespace {

// The toolkit's dialog warns through boxes of its own that run a nested,
// application-modal loop (a missing file, a file to overwrite). This one
// checks the choice itself and simply stays open on a choice it cannot
// take; overwriting is the asking procedure's decision.
// The toolkit's file list writes the dates a file was changed in the
// system's language: they show in the program's Spanish instead.
class SpanishDates : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex& index, int role) const override {
    constexpr int kChangedColumn = 3;
    if (role == Qt::DisplayRole && index.column() == kChangedColumn)
      if (auto* files = qobject_cast<QFileSystemModel*>(sourceModel())) {
        const QDateTime changed = files->lastModified(mapToSource(index));
        if (changed.isValid()) return QLocale().toString(changed, QLocale::ShortFormat);
      }
    return QIdentityProxyModel::data(index, role);
  }
};

class FileChooser : public QFileDialog {
 public:
  FileChooser(QWidget* parent, const QString& title) : QFileDialog(parent, title) {
    setOption(QFileDialog::DontConfirmOverwrite, true);
    // The toolkit's own dialog, whose list this one can reach.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setProxyModel(new SpanishDates(this));
  }

 protected:
  void accept() override {
    QStringList files = selectedFiles();
    if (files.isEmpty()) return;
    QFileInfo info(files.first());
    if (fileMode() == QFileDialog::Directory) {
      if (info.isDir()) QDialog::accept();
      return;
    }
    if (info.isDir()) {
      // A folder typed or chosen in a file dialog opens it, its entry
      // emptied for the name to type next.
      setDirectory(info.absoluteFilePath());
      if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->clear();
      return;
    }
    if (fileMode() == QFileDialog::ExistingFile && !info.exists()) return;
    if (fileMode() == QFileDialog::AnyFile && !info.absoluteDir().exists()) return;
    QDialog::accept();
  }
};

}  // namespace

QWidget* OpenFileDialog(QWidget* parent, const FileDialog& m,
                        std::function<void(bool, std::string)> done) {
  auto* dlg = new FileChooser(parent, Q(m.title));
  dlg->setAttribute(Qt::WA_DeleteOnClose);
  dlg->setWindowModality(Qt::NonModal);
  // The desktop's own dialog may run a loop of its own; ours never does.
  dlg->setOption(QFileDialog::DontUseNativeDialog, true);
  switch (m.mode) {
    case FileMode::Save:
      dlg->setAcceptMode(QFileDialog::AcceptSave);
      dlg->setFileMode(QFileDialog::AnyFile);
      break;
    case FileMode::Folder:
      dlg->setFileMode(QFileDialog::Directory);
      dlg->setOption(QFileDialog::ShowDirsOnly, true);
      break;
    case FileMode::Open:
    default:
      dlg->setFileMode(QFileDialog::ExistingFile);
      break;
  }
  if (m.mode != FileMode::Folder && !m.masks.empty()) {
    QStringList filters = NameFilters(m.masks);
    dlg->setNameFilters(filters);
    int first = m.mask - 1;
    if (first >= 0 && first < filters.size()) dlg->selectNameFilter(filters[first]);
  }
  if (!m.file.empty()) {
    QString start = QDir::fromNativeSeparators(Q(m.file));
    if (QFileInfo(start).isDir())
      dlg->setDirectory(start);
    else
      dlg->selectFile(start);
  }
  auto answered = std::make_shared<bool>(false);
  QObject::connect(dlg, &QDialog::finished, dlg, [dlg, done, answered](int result) {
    if (*answered) return;
    *answered = true;
    QStringList files = dlg->selectedFiles();
    if (result == QDialog::Accepted && !files.isEmpty())
      done(true, S(QDir::toNativeSeparators(files.first())));
    else
      done(false, std::string());
  });
  dlg->show();
  return dlg;
}

namespace {

// Gives a dialog its "&Aceptar" and "&Cancelar" row and answers done once:
// accepted with value(), otherwise cancelled with no text.
void AnswerWithText(QDialog* dlg, QBoxLayout* layout, std::function<void(bool, std::string)> done,
                    std::function<std::string()> value) {
  auto* buttons = new QDialogButtonBox(dlg);
  buttons->addButton(QStringLiteral("&Aceptar"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
  auto answered = std::make_shared<bool>(false);
  QObject::connect(dlg, &QDialog::finished, dlg, [done, value, answered](int result) {
    if (*answered) return;
    *answered = true;
    if (result == QDialog::Accepted)
      done(true, value());
    else
      done(false, std::string());
  });
}

}  // namespace

QWidget* OpenDatePicker(QWidget* parent, const DatePicker& m,
                        std::function<void(bool, std::string)> done) {
  auto* dlg = new QDialog(parent);
  dlg->setAttribute(Qt::WA_DeleteOnClose);
  dlg->setWindowModality(Qt::NonModal);
  dlg->setWindowTitle(Q(m.title));
  auto* layout = new QVBoxLayout(dlg);
  auto* cal = new QCalendarWidget(dlg);
  cal->setObjectName(QStringLiteral("calendar"));
  cal->setLocale(QLocale(QLocale::Spanish, QLocale::Mexico));
  cal->setFirstDayOfWeek(Qt::Sunday);
  cal->setGridVisible(true);
  QDate start(m.date.year, m.date.month, m.date.day);
  cal->setSelectedDate(start.isValid() ? start : QDate::currentDate());
  layout->addWidget(cal);
  QObject::connect(cal, &QCalendarWidget::activated, dlg, &QDialog::accept);
  AnswerWithText(dlg, layout, std::move(done),
                 [cal] { return S(cal->selectedDate().toString(QStringLiteral("yyyy-MM-dd"))); });
  dlg->show();
  return dlg;
}

QWidget* OpenPrinterSetup(QWidget* parent, const PrinterSetup& m,
                          std::function<void(bool, std::string)> done) {
  return OpenPrinterChoice(parent, m, std::move(done), QPrinterInfo::availablePrinterNames(),
                          QPrinterInfo::defaultPrinterName());
}

QWidget* OpenPrinterChoice(QWidget* parent, const PrinterSetup& m, std::function<void(bool, std::string)> done,
                           const QStringList& installed, const QString& systemDefault) {
  auto* dlg = new QDialog(parent);
  dlg->setAttribute(Qt::WA_DeleteOnClose);
  dlg->setWindowModality(Qt::NonModal);
  dlg->setWindowTitle(Q(m.title));
  // Wide enough for its title.
  dlg->setMinimumWidth(DluX(dlg, 200));
  auto* layout = new QVBoxLayout(dlg);
  if (installed.isEmpty()) {
    // Nothing to choose: said so, and closing keeps the printer in use.
    auto* none = new QLabel(QStringLiteral("No hay ninguna impresora instalada en este equipo."), dlg);
    none->setObjectName(QStringLiteral("noPrinters"));
    layout->addWidget(none);
    auto* buttons = new QDialogButtonBox(dlg);
    buttons->addButton(QStringLiteral("&Cerrar"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
    QObject::connect(dlg, &QDialog::finished, dlg, [done, answered = std::make_shared<bool>(false)](int) {
      if (*answered) return;
      *answered = true;
      done(false, std::string());
    });
    dlg->show();
    return dlg;
  }
  auto* row = new QHBoxLayout;
  auto* caption = new QLabel(QStringLiteral("&Impresora:"), dlg);
  auto* printers = new QComboBox(dlg);
  printers->setObjectName(QStringLiteral("printers"));
  caption->setBuddy(printers);
  for (const QString& name : installed) printers->addItem(name, name);
  // The printer in use, else the system's default, else the first.
  int current = printers->findData(Q(m.printer));
  if (current < 0) current = printers->findData(systemDefault);
  printers->setCurrentIndex(current < 0 ? 0 : current);
  row->addWidget(caption);
  row->addWidget(printers, 1);
  layout->addLayout(row);
  AnswerWithText(dlg, layout, std::move(done), [printers] { return S(printers->currentData().toString()); });
  dlg->show();
  return dlg;
}

}  // namespace kvl::ui::qt
