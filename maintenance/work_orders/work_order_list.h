// What the work-order lists share: the order joined to its trailer, unit,
// supplier and collaborator (outer joins, both equipment joins by the same
// id), the columns, the six tabs with their chosen rows, the row styles and
// the fields of the saved queries, filed under "BROWSEKVL09800".
//
// The workshop's own order lists (the orders, their closing, the assignment
// of parts) are one declaration in three variants: OrderList gives the member
// with the joins, columns, tabs (equipment tabs kept to their kind), styles,
// print queue and report; a variant says which orders it lists, how its rows
// are painted and its report's title, then adds its own actions to the
// member it gets back:
//
//   const catalog::Member& Asignacion() {
//     static const catalog::Member m = [] {
//       OrderListVariant v;
//       v.title = "Asignación de Recursos";
//       v.listProcedure = "AsignaRecursos"; ...
//       v.openOnly = true;
//       v.openColour = ui::Rgb(0, 128, 0);
//       catalog::Member c = OrderList(v);
//       c.canInsert = c.canDelete = false;  // its actions
//       return c;
//     }();
//     return m;
//   }
//
// Namespace kvl::workorders.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "runtime/core/types.h"

namespace kvl::workorders {

inline constexpr const char* kQueryClass = "BROWSEKVL09800";

// The joins of the list's view.
std::vector<catalog::Join> Joins();

// The columns, the equipment kind's shown `kindWidth` wide in `kindPicture`,
// then the view's fields the rows carry without a column (hidden).
// The hour-meter column is hidden unless `showsHours`.
std::vector<catalog::ListColumn> Columns(int kindWidth, const char* kindPicture, bool showsHours = true,
                                         int kilometresWidth = 50);
// The 0-based column of the delivery date.
inline constexpr std::size_t kDeliveryColumn = 3;

// The six tabs; `ranges` is each tab's hold on the view (tab index, 0-based),
// set when the tab is selected. The equipment tabs' captions and buttons
// carry the nouns in use.
std::vector<catalog::SortTab> Tabs(
    const std::function<std::function<void(ViewManager&, const catalog::ListWindow&)>(std::size_t tab)>& ranges);
inline constexpr std::size_t kUnitTab = 3, kTrailerTab = 4;

// The four row styles: 1 open (in `open`, dark blue unless a list says
// otherwise), 2 overdue, 3 delivered, 4 cancelled.
std::vector<ui::ListStyle> Styles(ui::Colour open = ui::Rgb(0, 0, 160));
enum RowStyleNumber : int { kOpenStyle = 1, kOverdueStyle = 2, kDeliveredStyle = 3, kCancelledStyle = 4 };
// The style of a row, tested in this order: delivered, overdue (the working
// date GLO:KVLFECHA later than the promised one), cancelled (only where
// `cancelledStyle`), else open.
int RowStyleOf(const std::vector<std::string>& cells, bool cancelledStyle);
int RowStyle(const std::vector<std::string>& cells);
// The 0-based columns the styles and the actions read.
inline constexpr std::size_t kOrderColumn = 0, kPromisedColumn = 2, kCancelledColumn = 14;

// The saved queries' fields.
const std::vector<catalog::QueryField>& QueryFields();

// The tab keeps to the orders of its equipment kind (the unit and trailer
// tabs: the noun in use or the fixed words, as stored kinds are read), and
// where `openOnly` to orders neither cancelled nor delivered.
std::function<void(ViewManager&, const catalog::ListWindow&)> KindAndState(std::size_t tab, bool openOnly);

// A variant of the workshop's order lists.
struct OrderListVariant {
  std::string title;  // of the window
  std::string listProcedure, reportProcedure, formProcedure;
  std::string reportTitle;  // "Reporte de Ordenes de Mantenimiento"
  bool openOnly = false;    // only orders neither cancelled nor delivered
  // The hour-meter column shown (hidden otherwise).
  bool showsHours = true;
  int kindWidth = 50;
  const char* kindPicture = "s15";
  int kilometresWidth = 50;
  ui::Colour openColour = ui::Rgb(0, 0, 160);
  bool cancelledStyle = true;  // cancelled open orders in their own colour
  bool reportsDelivery = true;  // the report's delivery date column
};
// The member of a variant; the variant adds its actions to it.
catalog::Member OrderList(const OrderListVariant& variant);

// The economic number of the order in the buffers: the trailer's unless the
// stored kind is a unit's.
std::string EconomicNumber();

}  // namespace kvl::workorders
