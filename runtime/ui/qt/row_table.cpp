/*
 * Shows a list of rows and columns as a Qt table, with optional group headings over the columns
 * and an optional bar that shows a place instead of a row position. Columns, styles and rows are
 * set on the model; a model reset then makes the view work out column widths again, while a cell's
 * colours and font are looked up when Qt asks for them. A cell's own colour goes before the one of
 * its style, and colours for selected cells reach the paint through two extra roles that the
 * delegate puts into the palette. The header reads the same columns from the model to draw
 * headings over neighbouring columns of one group. Row numbers taken and given by the view count
 * from 1, with 0 for no row, while the model counts from 0.
 */
#include "runtime/ui/qt/row_table.h"

#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>

#include "runtime/core/picture.h"
#include "runtime/ui/qt/gui_thread.h"

namespace kvl::ui::qt {

// Roles for the colours of a selected cell.
constexpr int kSelectedTextRole = Qt::UserRole + 1;
constexpr int kSelectedBackgroundRole = Qt::UserRole + 2;

// Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so 0xFF8000 gives 255, 128, 0. A
// negative value gives an invalid QColor, not black.
QColor ToQColor(Colour c) {
  if (c < 0) return {};
  return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

Qt::Alignment ToQAlign(Align a) {
  switch (a) {
    case Align::Centre:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    case Align::Right:
    case Align::Decimal:
      return Qt::AlignRight | Qt::AlignVCenter;
    case Align::Left:
    default:
      return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

RowTableModel::RowTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// The reset discards what the views hold about the old columns, and its modelReset signal runs
// RowTableView::ApplyColumns, which reads the new ones.
void RowTableModel::SetColumns(std::vector<Column> columns) {
  beginResetModel();
  columns_ = std::move(columns);
  endResetModel();
}

// A style changes looks only, so a dataChanged over all cells is enough and the selection and
// scroll position stay. With no rows or no columns there is no valid corner index to report.
void RowTableModel::SetStyles(std::vector<ListStyle> styles) {
  styles_ = std::move(styles);
  if (!rows_.empty() && !columns_.empty())
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void RowTableModel::SetRows(ListRows rows) {
  // No rows for none (a list as it is built): nothing for the view to redo.
  if (rows_.empty() && rows.empty()) return;
  // This reset also reaches RowTableView::ApplyColumns, so new rows bring the column widths back
  // to the computed ones.
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

// The new row is not stored in rows_: it is one blank row counted after the last, so with 3 rows
// it has index 3. The flag must change between the begin and end calls, because rowCount() depends
// on it and Qt expects the old count before and the new count after. A repeated call with the same
// value returns early, as it would announce a row that does not come or go.
void RowTableModel::ShowNewRow(bool on) {
  if (on == newRow_) return;
  const int at = static_cast<int>(rows_.size());
  if (on) beginInsertRows({}, at, at);
  else beginRemoveRows({}, at, at);
  newRow_ = on;
  if (on) endInsertRows();
  else endRemoveRows();
}

// Gives null for the blank new row and for a row with fewer cells than there are columns; callers
// treat null as an empty cell. The pointer goes into rows_ and holds only until the rows are next
// replaced.
const Cell* RowTableModel::CellAt(int row, int column) const {
  if (row < 0 || column < 0 || row >= static_cast<int>(rows_.size())) return nullptr;
  const auto& cells = rows_[static_cast<size_t>(row)].cells;
  if (column >= static_cast<int>(cells.size())) return nullptr;
  return &cells[static_cast<size_t>(column)];
}

// Style number 0 means the cell has no style. If a number occurs twice, the first entry wins; an
// unknown number acts like no style.
const ListStyle* RowTableModel::StyleOf(const Cell* cell) const {
  if (!cell || cell->style == 0) return nullptr;
  for (const ListStyle& s : styles_)
    if (s.number == cell->style) return &s;
  return nullptr;
}

// A table has no children, so a valid parent gets 0; Qt's model rules ask for this of flat models.
int RowTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size()) + (newRow_ ? 1 : 0);
}

int RowTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

namespace {
// The cell's own colour, else its style's.
QVariant Pick(Colour own, const ListStyle* style, Colour ListStyle::*member) {
  if (own != None) return ToQColor(own);
  if (style && style->*member != None) return ToQColor(style->*member);
  return {};
}
}  // namespace

QVariant RowTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const Cell* cell = CellAt(index.row(), index.column());
  const ListStyle* style = StyleOf(cell);
  switch (role) {
    case Qt::DisplayRole:
      return cell ? Q(cell->text) : QString();
    case Qt::TextAlignmentRole:
      // Alignment comes from the column, not the cell, so it also holds for the blank new row.
      // Indexing is unchecked: it relies on an index made by this model for its present columns.
      return QVariant::fromValue(ToQAlign(columns_[static_cast<size_t>(index.column())].align));
    case Qt::ForegroundRole:
      return cell ? Pick(cell->textColour, style, &ListStyle::text) : QVariant();
    case Qt::BackgroundRole:
      return cell ? Pick(cell->background, style, &ListStyle::background) : QVariant();
    case kSelectedTextRole:
      return cell ? Pick(cell->selectedText, style, &ListStyle::selectedText) : QVariant();
    case kSelectedBackgroundRole:
      return cell ? Pick(cell->selectedBackground, style, &ListStyle::selectedBackground)
                  : QVariant();
    case Qt::FontRole:
      if (style && (style->fontWeight > 0 || style->italic)) {
        // A default-made QFont carries only the attributes set on it; the delegate fills in
        // family, size and the rest from the view's font. A weight of 0 leaves the view's weight
        // as well.
        QFont f;
        if (style->fontWeight > 0) f.setWeight(static_cast<QFont::Weight>(style->fontWeight));
        f.setItalic(style->italic);
        return f;
      }
      return {};
    default:
      return {};
  }
}

QVariant RowTableModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o != Qt::Horizontal || section < 0 || section >= static_cast<int>(columns_.size()))
    return QAbstractTableModel::headerData(section, o, role);
  const Column& c = columns_[static_cast<size_t>(section)];
  if (role == Qt::DisplayRole) return Q(c.header);
  // A caption without an alignment of its own follows its column's cells, so a right-aligned
  // column gets a right-aligned caption.
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(ToQAlign(c.headerAlign.value_or(c.align)));
  return {};
}

namespace {
// A picture pads a cell's text to its width: blanks after a left-aligned
// text and before a right-aligned one are not seen in a cell wide enough,
// so they are left out of the paint. Text layout then shapes, measures and
// elides only what shows, and a narrow column elides the text itself, not
// its padding.
void TrimUnseenBlanks(QString& text, Qt::Alignment align) {
  qsizetype from = 0, to = text.size();
  if (align & Qt::AlignLeft)
    while (to > 0 && text.at(to - 1) == u' ') --to;
  else if (align & Qt::AlignRight)
    while (from < to && text.at(from) == u' ') ++from;
  if (from > 0 || to < text.size()) text = text.sliced(from, to - from);
}
}  // namespace

void RowColourDelegate::initStyleOption(QStyleOptionViewItem* option,
                                        const QModelIndex& index) const {
  // The base call must come first: it fills in the text and alignment trimmed next, and the
  // palette changed below.
  QStyledItemDelegate::initStyleOption(option, index);
  TrimUnseenBlanks(option->text, option->displayAlignment);
  if (!(option->state & QStyle::State_Selected)) return;
  QVariant text = index.data(kSelectedTextRole);
  QVariant back = index.data(kSelectedBackgroundRole);
  // Styles draw a selected cell from Highlight and HighlightedText, so the colours go there. Both
  // groups are set so that the row keeps them when the window loses the focus. An invalid value
  // leaves the palette's own colour.
  for (auto group : {QPalette::Active, QPalette::Inactive}) {
    if (text.isValid()) option->palette.setColor(group, QPalette::HighlightedText, text.value<QColor>());
    if (back.isValid()) option->palette.setColor(group, QPalette::Highlight, back.value<QColor>());
  }
}

GroupedHeader::GroupedHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  // A header made by hand does not take clicks until told to, unlike the one a QTableView makes
  // for itself.
  setSectionsClickable(true);
}

const std::vector<Column>* GroupedHeader::Columns() const {
  auto* table = qobject_cast<RowTableModel*>(model());
  return table ? &table->Columns() : nullptr;
}

// Hidden columns do not count: if the only grouped columns are hidden, the header keeps its plain
// height.
bool GroupedHeader::Grouped() const {
  const std::vector<Column>* cols = Columns();
  if (!cols) return false;
  return std::any_of(cols->begin(), cols->end(), [](const Column& c) { return !c.group.empty() && !c.hidden; });
}

int GroupedHeader::GroupRowHeight() const {
  // The base class is named on purpose: the overriding sizeHint() calls this method, so a virtual
  // call here would never end.
  return Grouped() ? QHeaderView::sizeHint().height() : 0;
}

QSize GroupedHeader::sizeHint() const {
  QSize size = QHeaderView::sizeHint();
  size.setHeight(size.height() + GroupRowHeight());
  return size;
}

// The part of a section that holds the column's own caption: below the heading row for a grouped
// column, the full height for one without a group.
QRect GroupedHeader::CaptionRect(int logical) const {
  const QRect whole(sectionViewportPosition(logical), 0, sectionSize(logical), height());
  const std::vector<Column>* cols = Columns();
  if (!cols || logical < 0 || logical >= static_cast<int>(cols->size()) || (*cols)[static_cast<size_t>(logical)].group.empty())
    return whole;
  return whole.adjusted(0, GroupRowHeight(), 0, 0);
}

// Builds the headings from left to right in visual order. A column joins the last heading if the
// text is equal and its visual position follows directly on lastVisual; otherwise it starts a new
// one. The same group can therefore give two headings when another shown column stands between its
// parts.
std::vector<GroupedHeader::Span> GroupedHeader::Spans() const {
  std::vector<Span> out;
  const std::vector<Column>* cols = Columns();
  if (!cols || !Grouped()) return out;
  const int row = GroupRowHeight();
  // Neighbours in the order shown; hidden columns neither join nor split.
  for (int visual = 0; visual < count(); ++visual) {
    const int logical = logicalIndex(visual);
    if (logical < 0 || logical >= static_cast<int>(cols->size()) || isSectionHidden(logical)) continue;
    const std::string& group = (*cols)[static_cast<size_t>(logical)].group;
    if (group.empty()) continue;
    const QRect at(sectionViewportPosition(logical), 0, sectionSize(logical), row);
    if (!out.empty() && out.back().text == Q(group) && out.back().lastVisual == visual - 1) {
      out.back().last = logical;
      out.back().lastVisual = visual;
      out.back().rect = out.back().rect.united(at);
    } else {
      out.push_back(Span{Q(group), logical, logical, at, visual});
    }
    // A hidden column between two of a group keeps them one heading.
    for (int next = visual + 1; next < count() && isSectionHidden(logicalIndex(next)); ++next) out.back().lastVisual = next;
  }
  return out;
}

// A grouped section draws its caption in the lower part and then the whole heading of its span,
// not just its own slice. A repaint of a single section thus still centres the text over the full
// group.
void GroupedHeader::paintSection(QPainter* painter, const QRect& rect, int logical) const {
  const int row = GroupRowHeight();
  const std::vector<Column>* cols = Columns();
  if (row == 0 || !cols || logical < 0 || logical >= static_cast<int>(cols->size()) ||
      (*cols)[static_cast<size_t>(logical)].group.empty()) {
    QHeaderView::paintSection(painter, rect, logical);
    return;
  }
  QHeaderView::paintSection(painter, rect.adjusted(0, row, 0, 0), logical);
  for (const Span& span : Spans()) {
    // Finds the span that this section lies in by its horizontal extent; the first match is drawn
    // and ends the loop.
    if (rect.left() < span.rect.left() || rect.right() > span.rect.right()) continue;
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = QRect(span.rect.left(), rect.top(), span.rect.width(), row);
    option.text = span.text;
    option.textAlignment = Qt::AlignCenter;
    option.position = QStyleOptionHeader::Middle;
    option.section = logical;
    painter->save();
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    painter->restore();
    break;
  }
}

RowTableView::RowTableView(QWidget* parent)
    : QTableView(parent), model_(new RowTableModel(this)) {
  // The header is replaced before the settings below, which would otherwise go to the one that is
  // discarded.
  setHorizontalHeader(new GroupedHeader(this));
  setModel(model_);
  setItemDelegate(new RowColourDelegate(this));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab leaves the list for the next control.
  setTabKeyNavigation(false);
  setShowGrid(false);
  setWordWrap(false);
  setAlternatingRowColors(false);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setStretchLastSection(true);
  // Across, a list scrolls by pixels: a wide column shows in part.
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  // Connected after setModel(), so on a reset the table and its header have handled the new
  // columns before widths are set on them.
  connect(model_, &QAbstractItemModel::modelReset, this, &RowTableView::ApplyColumns);
}

void RowTableView::ApplyColumns() {
  const auto& cols = model_->Columns();
  for (size_t i = 0; i < cols.size(); ++i) {
    int c = static_cast<int>(i);
    setColumnHidden(c, cols[i].hidden);
    // As wide as declared, and never narrower than what its picture shows.
    int width = cols[i].width > 0 ? DluX(this, cols[i].width) : 0;
    // Room is reckoned for the wider of an average character and a digit. With cells of 8 pixels,
    // 10 characters and a focus margin of 2, shown is 80 + 4 + 6 = 90. A column with no declared
    // width also gets at least the header's default size; with neither width nor picture, the
    // section keeps the size it has.
    if (const std::size_t chars = Picture::Of(cols[i].picture).Width(); chars > 0) {
      const QFontMetrics fm = fontMetrics();
      const int cell = std::max(fm.averageCharWidth(), fm.horizontalAdvance(QLatin1Char('0')));
      const int shown = cell * static_cast<int>(chars) + 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 6;
      width = std::max(width, cols[i].width > 0 ? shown : std::max(shown, horizontalHeader()->defaultSectionSize()));
    }
    // Nor narrower than its header's caption.
    if (width > 0 && !cols[i].hidden) width = std::max(width, horizontalHeader()->sectionSizeHint(c));
    if (width > 0) setColumnWidth(c, width);
    horizontalHeader()->setSectionResizeMode(
        c, cols[i].resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
  }
  // A group's heading whole: its last column takes what it lacks.
  if (auto* grouped = qobject_cast<GroupedHeader*>(horizontalHeader()))
    for (const GroupedHeader::Span& span : grouped->Spans()) {
      const int need = grouped->fontMetrics().horizontalAdvance(span.text) +
                       2 * style()->pixelMetric(QStyle::PM_HeaderMargin) + 4;
      // If a heading needs 130 pixels and its columns have 110, the last one grows by 20. This
      // runs after the loop above because spans are measured from the final widths and hidden
      // flags.
      if (need > span.rect.width()) setColumnWidth(span.last, columnWidth(span.last) + need - span.rect.width());
    }
}

// Takes a row counted from 1; the blank new row is accepted too, as rowCount() includes it. Zero,
// a negative number or one past the end clears both selection and current row.
void RowTableView::SelectRow(int row) {
  // Keeps a selection made by the program from being reported like one made by the user. The view
  // does not hear of the change either, hence the explicit update() at the end.
  QSignalBlocker block(selectionModel());
  if (row <= 0 || row > model_->rowCount()) {
    selectionModel()->clear();
  } else {
    QModelIndex idx = model_->index(row - 1, 0);
    selectionModel()->setCurrentIndex(
        idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(idx);
  }
  viewport()->update();
}

int RowTableView::SelectedRow() const {
  // The current row: while the user moves, the selection follows it a
  // moment later.
  QModelIndex current = selectionModel()->currentIndex();
  return current.isValid() ? current.row() + 1 : 0;
}

// A place is a percentage from 0 to 100 and -1 turns its bar off; span is the share of the whole
// that the thumb covers. The bar is made on first use, then kept and hidden when not wanted.
void RowTableView::ShowPlace(int at, int span) {
  // Must be read before placeAt_ changes, since PlaceBar() depends on it and the comparison below
  // needs the old state.
  const bool barBefore = PlaceBar() != nullptr;
  placeAt_ = std::clamp(at, -1, 100);
  placeSpan_ = std::clamp(span, 1, 100);
  if (placeAt_ >= 0 && !placeBar_) {
    placeBar_ = new QScrollBar(Qt::Vertical, this);
    placeBar_->setSingleStep(1);
    // This signal comes from the user's steps, pages and drags, not from setValue(). At that
    // moment sliderPosition() already has the new position while value() is still the old one.
    // With a span of 20 the maximum is 80, so position 40 is reported as 50; a span of 100 leaves
    // no room and reports 0.
    connect(placeBar_, &QAbstractSlider::actionTriggered, this, [this](int action) {
      const int room = placeBar_->maximum();
      const int to = room > 0 ? std::clamp(placeBar_->sliderPosition() * 100 / room, 0, 100) : 0;
      if (onPlaceMoved) onPlaceMoved(action, to);
    });
    // Let go, the thumb stands where the rows are.
    connect(placeBar_, &QAbstractSlider::sliderReleased, this, [this] { ShowPlaceValue(); });
  }
  ShowPlaceValue();
  // A place moved on a bar already shown (each page read) leaves the rows
  // and the bar where they stand; its coming or going lays them out anew.
  if ((PlaceBar() != nullptr) == barBefore) return;
  // Its own bar gives way to the place's (and comes back without it).
  setVerticalScrollBarPolicy(placeAt_ >= 0 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  updateGeometries();
}

// Null while no place is shown, even if the bar object already exists.
QScrollBar* RowTableView::PlaceBar() const { return placeBar_ && placeAt_ >= 0 ? placeBar_ : nullptr; }

void RowTableView::ShowPlaceValue() {
  if (!placeBar_ || placeAt_ < 0) return;
  // The thumb is span long in a bar of 100, and its top runs over the rest.
  QSignalBlocker block(placeBar_);
  placeBar_->setRange(0, 100 - placeSpan_);
  placeBar_->setPageStep(placeSpan_);
  // The reverse of the sum in ShowPlace: place 50 with a span of 20 gives 50 * 80 / 100 = 40.
  // While the user holds the thumb its value is left alone, so it does not jump from under the
  // pointer.
  if (!placeBar_->isSliderDown()) placeBar_->setValue(placeAt_ * (100 - placeSpan_) / 100);
}

void RowTableView::updateGeometries() {
  // The base call sets the viewport margins anew without room for the place's bar. So the right
  // margin has to be added again after it, and hiding the bar is enough when no place is shown.
  QTableView::updateGeometries();
  if (!placeBar_) return;
  if (placeAt_ < 0) {
    placeBar_->hide();
    return;
  }
  // The bar stands at the right of the rows, where the toolkit's would.
  const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const QMargins m = viewportMargins();
  setViewportMargins(m.left(), m.top(), extent, m.bottom());
  // Read only after the margins are set, as they shrink the viewport.
  const QRect rows = viewport()->geometry();
  const QRect head = horizontalHeader()->geometry();
  // The header is cut to the width of the rows, so that columns and captions end at the same edge.
  horizontalHeader()->setGeometry(head.x(), head.y(), rows.width(), head.height());
  // Across, the narrower rows scroll the columns past them.
  if (horizontalScrollMode() == QAbstractItemView::ScrollPerPixel) {
    QScrollBar* across = horizontalScrollBar();
    across->setPageStep(rows.width());
    // The base class set this range for the wider viewport, which would leave the end of the last
    // column out of reach. With columns of 500 pixels in total and rows 380 wide, the range runs
    // to 120; if all fits, it is 0.
    across->setRange(0, std::max(0, horizontalHeader()->length() - rows.width()));
  }
  placeBar_->setGeometry(rows.right() + 1, rows.top(), extent, rows.height());
  placeBar_->show();
}

}  // namespace kvl::ui::qt
