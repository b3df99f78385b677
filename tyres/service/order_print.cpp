/*
 * Prints one service order from a queue that holds a row for each order line, with the order's
 * heading values repeated on every row. FillOrderPrint builds the queue from the order in the
 * MMOVL buffer and its stored lines, so that buffer must hold the wanted order when it is called.
 * The caller then puts the queue in use through OrderPrintInUse and calls ImprimeOrden, which runs
 * kReport; its callback finds the current queue and gives it to PrintOrder, with Build laying out
 * the bands. The queue must stay in use until ImprimeOrden returns.
 */
#include "tyres/service/order_print.h"

#include "common/printouts/order_page.h"
#include "data/frame/globals.h"
#include "runtime/abc/files/kept_buffer.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"
#include "runtime/report/columns.h"
#include "runtime/report/letterhead.h"
#include "runtime/report/report_procedure.h"
#include "tables/collaborators.h"
#include "tables/suppliers.h"
#include "tables/tyres.h"
#include "tyres/kvllan.h"

namespace kvl::tservice {

namespace {

using report::Control;
using report::Fixed;
using report::HAlign;
using report::Units;

using printouts::kOrderWidth;

constexpr const char* kName = "ImprimeOrden";

report::Font Face(int size, bool bold = false) {
  return report::Font{.name = "Arial", .size = size, .weight = bold ? 700 : 400};
}

// Wraps a lambda over a row, so that a detail control takes its value from the row being printed;
// heading controls are given the value itself.
template <class F>
report::Getter Of(F f) {
  return report::Report<OrderPrintRow>::Field(f);
}

// Cuts first and clips afterwards, so blanks left at the cut go too: "AB   CD" cut to 4 is "AB  "
// and ends as "AB". The result is a copy, which stays good when the next Fetch overwrites the
// buffer it came from.
std::string Cut(std::string_view s, std::size_t n) { return std::string(text::Clip(text::Truncate(s, n))); }

report::Band& Build(report::Report<OrderPrintRow>& report, const OrderPrintRow& head, const Number& total) {
  constexpr Units kWidth = kOrderWidth;
  // headY works out at 800 + 570 + 160 = 1530. The box is 650 high and ends at 1450, which leaves
  // 80 above the rule over the column headings.
  constexpr Units boxY = 800, rowH = 190, headY = boxY + rowH * 3 + 160;
  report::Band& header = printouts::PlaceOrderPage(report, kName, Face, headY + 450);

  header.Add(Control::Frame({0, boxY, kWidth, rowH * 3 + 80}));
  const report::LabelledLines box(header, Face(8, true));
  // Labels start at l and r, their values at lv and rv. The type's value is 5300 - 1300 - 50 =
  // 3950 wide and so ends at 5250, just short of the right-hand labels.
  const Units l = 80, lv = 1300, r = 5300, rv = 6300;
  Units y = boxY + 40;
  box.Label(r, y, "Orden:");
  box.Field(rv, y, 900, head.QFOLIO, "n_9", "Orden", HAlign::Right);
  y += rowH;
  box.Label(l, y, "Tipo de Servicio:");
  box.Field(lv, y, r - lv - 50, head.QTIPO, "s30", "Tipo");
  box.Label(r, y, "F.Operación:");
  box.Field(rv, y, 900, head.QFOPERACION, "d06", "FOperacion");
  y += rowH;
  box.Label(l, y, "Responsable:");
  // The collaborator's or supplier's number, or the supplier's key, share one place.
  box.Field(lv, y, 500, head.QNASIGNADO, "n_6b", "NAsignado", HAlign::Right);
  // The number's picture prints nothing for zero and the key is empty for a collaborator, so the
  // two do not overprint unless a supplier has both.
  box.Field(lv, y, 500, head.QAASIGNADO, "s6", "AAsignado");
  box.Field(lv + 550, y, r - lv - 600, head.QTXTASINADO, "s50", "Asignado");
  box.Label(r, y, "F.Promesa:");
  box.Field(rv, y, 900, head.QFPROMESA, "d06b", "FPromesa");

  header.Add(Control::HLine(0, headY, kWidth));
  const printouts::OrderColumn cols[] = {
      {"Iden.", 0, 700, HAlign::Right},         {"N.Económico", 750, 1100, HAlign::Left},
      {"Profundidad", 1900, 700, HAlign::Right}, {"Costo", 2650, 1050, HAlign::Right},
      {"F.Promesa", 3750, 750, HAlign::Right},   {"F. Entrega", 4550, 750, HAlign::Right},
      {"Profundidad", 5350, 750, HAlign::Right}, {"Días", 6150, 450, HAlign::Right},
      {"Kilometros", 6650, 850, HAlign::Right}};
  // Spans the last two columns: from 6150, a width of 1350 reaches 7500, where the kilometres
  // column ends. The headings go at headY + 220, below this title.
  header.Add(Control::Txt({6150, headY + 30, 1350, 170}, "Garantía", HAlign::Centre)).WithFont(Face(8, true));
  printouts::AddOrderHeadings(header, Face, headY + 220,
                              {cols[0], cols[1], cols[2], cols[3], cols[4], cols[5], cols[6], cols[7], cols[8]});

  report::Band& detail = report.AddDetail("Detalle", 0);
  detail.SetFont(Face(8));
  // Each detail control takes its place and width from cols, so a column moved there moves its
  // heading and its values together.
  detail.Add(Control::Str({cols[0].x, 20, cols[0].w, 170}, Of([](const OrderPrintRow& o) { return o.QID_LLANTA; }),
                          "n_9", HAlign::Right))
      .Named("Llanta");
  detail.Add(Control::Str({cols[1].x, 20, cols[1].w, 170}, Of([](const OrderPrintRow& o) { return o.QNECONOMICO; }),
                          "s10"))
      .Named("Economico");
  detail.Add(Control::Str({cols[2].x, 20, cols[2].w, 170}, Of([](const OrderPrintRow& o) { return o.QPROF; }),
                          "N_6~mm.~B", HAlign::Right))
      .Named("Profundidad");
  detail.Add(Control::Str({cols[3].x, 20, cols[3].w, 170}, Of([](const OrderPrintRow& o) { return o.QCOSTO; }),
                          "n-14.2", HAlign::Right))
      .Named("Costo");
  detail.Add(Control::Str({cols[4].x, 20, cols[4].w, 170},
                          Of([](const OrderPrintRow& o) { return o.QFECHAPROMESA; }), "d06b", HAlign::Right))
      .Named("FechaPromesa");
  // The band was added with height 0 and gets its height from its controls, so this must follow
  // the last of them.
  report::FitHeight(detail);

  report::Band& end = report.ReportFooter();
  end.SetFont(Face(8));
  end.Add(Control::HLine(0, 40, kWidth));
  // The sum of many lines takes more digits than one line's cost.
  end.Add(Control::Txt({900, 90, 1050, 170}, "IMPORTE:", HAlign::Right)).WithFont(Face(8, true));
  // Grows to the left from the cost column's right edge: 2650 + 1050 - 1650 = 2050. The total thus
  // lines up with the costs above it and clears the label, which ends at 1950.
  end.Add(Control::Str({cols[3].x + cols[3].w - 1650, 90, 1650, 170}, Fixed(total), "n-20.2", HAlign::Right))
      .Named("Importe");
  end.Add(Control::Txt({0, 400, 1500, 170}, "OBSERVACIONES:")).WithFont(Face(8, true));
  end.Add(Control::Frame({0, 600, kWidth, 260}));
  end.Add(Control::Str({60, 640, kWidth - 120, 170}, Fixed(head.QOBSERVACIONES), "s20")).Named("Observaciones");
  report::FitHeight(end);
  return detail;
}

// The error handler is fetched inside a lambda, when the report asks for it, and not while this
// static is being built.
const report::ReportProcedure kReport{kName, [] { return KvlLanLoad().GlobalErrors(); },
                                      [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                        OrderPrint* current = OrderPrintInUse::Current();
                                        // With no queue in use the run ends with an empty result
                                        // and prints nothing.
                                        if (!current) return report::ReportRunResult{};
                                        return PrintOrder(*current, ui, printer);
                                      }};

}  // namespace

void FillOrderPrint(OrderPrint& queue) {
  // Rows of an earlier order are dropped first. Any early return below then leaves the queue
  // empty, which the order form reports as nothing to print.
  queue.Free();
  OpenTables open({&*Access::KVL04700, &*Access::KVL01600, &*Access::KVL00400, &*Access::KVL04100, &*Access::KVL04810});
  // The lookups and the line read below overwrite these shared buffers, which the form may still
  // be using. Declared after open, the keepers are destroyed before it, while the tables are still
  // open.
  KeptBuffer type(*Access::KVL04700), collaborator(*Access::KVL01600), supplier(*Access::KVL00400),
      tyre(*Access::KVL04100), line(*Access::KVL04810);
  OrderPrintRow head;
  head.QFOLIO = static_cast<LONG>(MMOVL.KVL04801);
  head.QTIPO = Fetch(KVL04700::PKID_TSERVICIO, MMOVL.KVL04805) ? Cut(LTMOV.KVL04702.View(), 30) : std::string();
  // A collaborator number decides that the order is internal; only without one are the supplier's
  // number and key used. A party missing from its table keeps its number and prints an empty name.
  if (MMOVL.KVL04807 != 0) {
    head.QNASIGNADO = static_cast<LONG>(MMOVL.KVL04807);
    head.QTXTASINADO = Fetch(KVL01600::PKID_COLABORADOR, MMOVL.KVL04807) ? Cut(COL.KVL01602.View(), 30) : std::string();
  } else {
    head.QNASIGNADO = static_cast<LONG>(MMOVL.KVL04808);
    head.QAASIGNADO = Cut(MMOVL.KVL04808A.View(), 6);
    head.QTXTASINADO = Fetch(KVL00400::PKID_PROVEEDOR, MMOVL.KVL04808, MMOVL.KVL04808A)
                           ? Cut(PRO.KVL00402.View(), 50)
                           : std::string();
  }
  head.QFOPERACION = static_cast<LONG>(MMOVL.KVL04802);
  head.QFPROMESA = static_cast<LONG>(MMOVL.KVL04803);
  head.QOBSERVACIONES = std::string(text::Truncate(MMOVL.KVL04815.View(), 20));
  FileManager& lines = *Access::KVL04810;
  const ULONG order = MMOVL.KVL04801;
  // Cleared before the order number is set, so that no value left from another line takes part in
  // the positioning.
  lines.ClearBuffer();
  DMOVL.KVL04811 = order;
  if (lines.SetAt(KVL04810::FKID_ORDEN) != Level::Benign) return;
  std::vector<OrderPrintRow> rows;
  // The key runs on into the next order, so the order number is checked on each line: with lines
  // of orders 57, 57 and 58, order 57 gets two rows and the read stops at 58.
  while (lines.TryNext() == Level::Benign && DMOVL.KVL04811 == order) {
    OrderPrintRow row = head;
    row.QID_LLANTA = static_cast<LONG>(DMOVL.KVL04812);
    row.QPROF = static_cast<LONG>(DMOVL.KVL04813);
    row.QCOSTO = DMOVL.KVL04814;
    row.QFECHAPROMESA = static_cast<LONG>(DMOVL.KVL04815);
    rows.push_back(row);
  }
  for (OrderPrintRow& row : rows) {
    // A tyre missing from the register still prints its line. The text in place of its number has
    // 11 characters and is cut to the column's 10, giving "NO DEFINID".
    row.QNECONOMICO = Fetch(KVL04100::PKID_LLANTA, row.QID_LLANTA) ? Cut(LLAN.KVL04103.View(), 10) : Cut("NO DEFINIDO", 10);
    queue.Add(row);
  }
}

report::ReportRunResult PrintOrder(OrderPrint& queue, report::ReportUi& ui, report::PrinterDevice& printer) {
  return printouts::PrintOrderQueue(queue, ui, printer, kReport.Settings(), Build);
}

}  // namespace kvl::tservice

namespace kvl {

void ImprimeOrden() { tservice::kReport.Run(); }

}  // namespace kvl
