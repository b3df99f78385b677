// The list control: a table model over the rows the procedure supplies, with
// per-cell colours for normal and selected rows and list styles, and a
// delegate that paints the selected colours.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QScrollBar>
#include <QTableView>
#include <functional>
#include <vector>

#include "runtime/ui/model.h"

namespace kvl::ui::qt {

// A model colour as a Qt colour; None is the invalid colour.
QColor ToQColor(Colour c);
Qt::Alignment ToQAlign(Align a);

class RowTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit RowTableModel(QObject* parent = nullptr);

  void SetColumns(std::vector<Column> columns);
  void SetStyles(std::vector<ListStyle> styles);
  void SetRows(ListRows rows);
  // An empty row after the rows, where a new one is being typed.
  void ShowNewRow(bool on);
  bool NewRowShown() const { return newRow_; }

  const std::vector<Column>& Columns() const { return columns_; }
  const std::vector<ListRow>& Rows() const { return rows_.All(); }
  const Cell* CellAt(int row, int column) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;

 private:
  const ListStyle* StyleOf(const Cell* cell) const;
  std::vector<Column> columns_;
  std::vector<ListStyle> styles_;
  ListRows rows_;  // the page the procedure sent, shared with it
  bool newRow_ = false;
};

// Paints selected cells with the colours their cell (or its style) gives.
class RowColourDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// The list's column captions, with a row of column-group headings above
// them when columns declare groups: a heading spans the neighbouring shown
// columns of its group; a column of no group has its caption across both
// rows.
class GroupedHeader : public QHeaderView {
  Q_OBJECT
 public:
  explicit GroupedHeader(QWidget* parent);
  bool Grouped() const;
  // In the header's viewport: where a section's caption stands, and each
  // group heading as drawn (its first and last column, 0-based).
  QRect CaptionRect(int logical) const;
  struct Span {
    QString text;
    int first = 0, last = 0;
    QRect rect;
    int lastVisual = 0;  // the place shown of its last column
  };
  std::vector<Span> Spans() const;

  QSize sizeHint() const override;

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logical) const override;

 private:
  const std::vector<Column>* Columns() const;
  int GroupRowHeight() const;
};

// A read-only single-selection table of whole rows.
class RowTableView : public QTableView {
  Q_OBJECT
 public:
  explicit RowTableView(QWidget* parent = nullptr);
  RowTableModel* Table() const { return model_; }
  // Column widths and hidden columns from the model columns (dialog units).
  void ApplyColumns();
  // Selects row `row` (1-based; 0 clears the selection) without reporting it.
  void SelectRow(int row);
  // The selected row, 1-based; 0 when none.
  int SelectedRow() const;
  // Shows on its scroll bar where its rows stand among all the rows of the
  // list (at 0 the top .. 100 the end; span: how much of them they are,
  // 1..100); at -1: its rows are all there is, and the toolkit's bar shows
  // them. The rows beyond the shown ones are still reached by the keys and
  // the wheel.
  void ShowPlace(int at, int span);
  // That bar while it stands beside the rows; nullptr otherwise.
  QScrollBar* PlaceBar() const;
  // Called when the user works that bar: the bar's action
  // (QAbstractSlider::SliderAction) and, for a move of its thumb, the
  // place it stands at (0..100).
  std::function<void(int action, int at)> onPlaceMoved;

 protected:
  void updateGeometries() override;

 private:
  void ShowPlaceValue();
  RowTableModel* model_;
  QScrollBar* placeBar_ = nullptr;
  int placeAt_ = -1, placeSpan_ = 100;
};

}  // namespace kvl::ui::qt
