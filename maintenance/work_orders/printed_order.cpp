// The printed work order: heading box, task lines, the closing block with
// the sum of the costs, the signatures and the observations.
#include "maintenance/work_orders/printed_order.h"

#include <string>

#include "common/fleet/equipment_kind.h"
#include "common/printouts/order_page.h"
#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "maintenance/kvlman.h"
#include "maintenance/report_parts.h"
#include "runtime/abc/files/kept_buffer.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"
#include "runtime/report/columns.h"
#include "runtime/report/report_procedure.h"
#include "tables/collaborators.h"
#include "tables/maintenance_plans.h"
#include "tables/drivers_routes.h"
#include "tables/units.h"
#include "tables/work_orders.h"

namespace kvl::workorders {

namespace {

using report::Control;
using report::Fixed;
using report::HAlign;
using report::Units;
using maintenance::Trebuchet;
using printouts::kOrderLogo;
using printouts::kOrderWidth;

constexpr const char* kName = "ImprimeOrdenMtto";

report::Font Face(int size, bool bold) { return Trebuchet(size, bold); }

// Wraps a function of the row as a getter that is evaluated for each detail line. Values that stay
// the same for the whole order go through Fixed or straight from the heading row instead.
template <class F>
report::Getter Of(F f) {
  return report::Report<OrderPrintRow>::Field(f);
}

// Cuts to n characters first and then drops trailing blanks, so a name whose cut falls just after
// a space does not keep that space. The result is a string of its own, independent of the record
// buffer it came from.
std::string Cut(std::string_view s, std::size_t n) { return std::string(text::Clip(text::Truncate(s, n))); }

// Lays out the whole page once: heading and footer take their values from head and total, while
// the detail band gets getters that read each queued row. The detail band is returned so that the
// caller can print the rows through it.
report::Band& Build(report::Report<OrderPrintRow>& report, const OrderPrintRow& head, const Number& total) {
  constexpr Units kWidth = kOrderWidth;
  // The headings' line sits at 800 + 190 * 6 + 160 = 2100, 80 below the bottom of the box at 2020.
  // A seventh row in the box means raising the 6 both here and in the frame's height.
  constexpr Units boxY = 800, rowH = 190, headY = boxY + rowH * 6 + 160;
  report::Band& header = printouts::PlaceOrderPage(report, kName, Face, headY + 250);
  // The body's own face, Arial, under Trebuchet headings.
  report.SetFont(report::Font{.name = "Arial", .size = 9});
  header.Add(Control::Txt({0, 300, kWidth - kOrderLogo - 100, 220}, "ORDEN DE MANTENIMIENTO", HAlign::Centre))
      .WithFont(Trebuchet(11, true));

  // The box: labels and values in two columns, the supplier across.
  header.Add(Control::Frame({0, boxY, kWidth, rowH * 6 + 80}));
  const report::LabelledLines box(header, Trebuchet(8, true));
  // Label and value positions of the left and right columns. A left value may be 3900 - 1200 - 50
  // = 2650 wide, which ends it 50 short of the right column's labels.
  const Units l = 80, lv = 1200, r = 3900, rv = 5000;
  Units y = boxY + 40;
  box.Label(l, y, "Marca:");
  box.Field(lv, y, r - lv - 50, head.QMARCA, "s30", "Marca");
  box.Label(r, y, "Orden:");
  box.Field(rv, y, 900, head.QFOLIO, "n_9", "Orden", HAlign::Right);
  y += rowH;
  box.Label(l, y, "Modelo:");
  box.Field(lv, y, r - lv - 50, head.QMODELO, "s20", "Modelo");
  box.Label(r, y, "Responsable:");
  box.Field(rv, y, 250, head.QCOLABORADOR, "n_3b", "Responsable", HAlign::Right);
  box.Field(rv + 300, y, kWidth - rv - 350, head.QTXTCOLABORADOR, "s30", "NombreResponsable");
  y += rowH;
  box.Label(l, y, "Equipo:");
  box.Field(lv, y, 1100, head.QTEQUIPO, "s10", "TipoEquipo");
  box.Field(lv + 1150, y, 1100, head.QNECONOMICO, "s10", "Economico");
  box.Label(r, y, "F.Operación:");
  box.Field(rv, y, 900, head.QFOPERACION, "d06", "FOperacion");
  y += rowH;
  box.Label(l, y, "Placas:");
  box.Field(lv, y, 900, head.QPLACAS, "s7", "Placas");
  box.Label(r, y, "F.Promesa:");
  // Unlike the operation date above, this picture ends in b, so an order without a promise date
  // (0) prints a blank.
  box.Field(rv, y, 900, head.QFPROMESA, "d06b", "FPromesa");
  y += rowH;
  box.Label(l, y, "Kilometraje:");
  box.Field(lv, y, 1200, head.QKILOMETRAJE, "n13b", "Kilometraje", HAlign::Right);
  box.Label(r, y, "Horas de Servicio:");
  box.Field(rv, y, 1200, head.QSHORAS, "n13", "Horas", HAlign::Right);
  y += rowH;
  box.Label(l, y, "Proveedor:");
  box.Field(lv, y, 500, head.QNPROVEE, "n_6b", "NProveedor", HAlign::Right);
  box.Field(lv + 550, y, 700, head.QAPROVEE, "s6", "AProveedor");
  box.Field(lv + 1300, y, kWidth - lv - 1350, head.QTXTPROVEE, "s50", "Proveedor");

  // The columns' headings over the detail.
  header.Add(Control::HLine(0, headY, kWidth));
  // Headings and detail controls both take their positions from this table, so moving a column
  // here moves the two together.
  const printouts::OrderColumn cols[] = {
      {"Tarea", 0, 380, HAlign::Right},     {"Descripción", 430, 2950, HAlign::Left},
      {"Horas", 3400, 380, HAlign::Right},  {"Costo", 3800, 900, HAlign::Right},
      {"F.Promesa", 4750, 650, HAlign::Right}, {"Colaborador", 5450, 2050, HAlign::Left}};
  printouts::AddOrderHeadings(header, Face, headY + 30, {cols[0], cols[1], cols[2], cols[3], cols[4], cols[5]});

  report::Band& detail = report.AddDetail("Detalle", 0);
  detail.SetFont(Trebuchet(7));
  // The b in this picture and in the others of the detail prints zero as blank. The row of an
  // order without task lines relies on it to show no stray zeros.
  detail.Add(Control::Str({cols[0].x, 20, cols[0].w, 150}, Of([](const OrderPrintRow& o) { return o.QTAREA; }),
                          "n_3b", HAlign::Right))
      .Named("Tarea");
  // A long description breaks into lines of its own.
  detail.Add(Control::Wrap({cols[1].x, 20, cols[1].w, 150},
                           Of([](const OrderPrintRow& o) { return o.QDESCRIPCION; })))
      .Named("Descripcion");
  detail.Add(Control::Str({cols[2].x, 20, cols[2].w, 150}, Of([](const OrderPrintRow& o) { return o.QHORAS; }),
                          "n_3b", HAlign::Right))
      .Named("HorasTarea");
  detail.Add(Control::Str({cols[3].x, 20, cols[3].w, 150}, Of([](const OrderPrintRow& o) { return o.QCOSTO; }),
                          "n-14.2b", HAlign::Right))
      .Named("Costo");
  detail.Add(Control::Str({cols[4].x, 20, cols[4].w, 150},
                          Of([](const OrderPrintRow& o) { return o.QFECHAPROMESA; }), "d06b", HAlign::Right))
      .Named("FechaPromesa");
  detail.Add(Control::Str({cols[5].x, 20, 250, 150}, Of([](const OrderPrintRow& o) { return o.QDCOLABORADOR; }),
                          "n_3b", HAlign::Right))
      .Named("Mecanico");
  // The last column is shared: the mechanic's number takes its first 250 units and the name starts
  // at 300. The queue keeps up to 30 characters of the name, but only 20 are printed in the 1750
  // units left.
  detail.Add(Control::Str({cols[5].x + 300, 20, cols[5].w - 300, 150},
                          Of([](const OrderPrintRow& o) { return Cut(o.QDTXTCOLABORADOR, 20); }), "s20"))
      .Named("NombreMecanico");
  // The band was added with height 0, so it is fitted here, after its last control is in place.
  report::FitHeight(detail);

  // After the last line: the sum, the signatures, the observations.
  report::Band& end = report.ReportFooter();
  end.SetFont(Trebuchet(8));
  end.Add(Control::HLine(0, 40, kWidth));
  end.Add(Control::Txt({2600, 90, 1100, 170}, "IMPORTE:", HAlign::Right)).WithFont(Trebuchet(8, true));
  // The sum ends at 3750 + 950 = 4700, the right edge of the cost column (3800 + 900), so the
  // figures line up under it.
  end.Add(Control::Str({3750, 90, 950, 170}, Fixed(total), "n-14.2", HAlign::Right)).Named("Importe");
  const struct {
    std::string name;
    const char* caption;
    const char* control;
  } signs[] = {{head.QSUPERVISOR, "Supervisor", "Supervisor"},
               {head.QTXTCOLABORADOR, "Colaborador", "Colaborador"},
               {head.QOPERADOR, "Operador", "Operador"}};
  for (int i = 0; i < 3; ++i) {
    // Starts at 0, 2550 and 5100: each signature is 2400 wide with a gap of 150, and the third
    // ends at 7500, where the last column also ends.
    const Units x = i * 2550;
    end.Add(Control::Str({x, 700, 2400, 170}, Fixed(signs[i].name), "s30", HAlign::Centre)).Named(signs[i].control);
    end.Add(Control::HLine(x, 890, 2400));
    end.Add(Control::Txt({x, 920, 2400, 170}, signs[i].caption, HAlign::Centre)).WithFont(Trebuchet(8, true));
  }
  end.Add(Control::Txt({0, 1200, 1500, 170}, "OBSERVACIONES:")).WithFont(Trebuchet(8, true));
  // Observations can run to 1000 characters, so the text wraps from this one-line box. It stays
  // the last control of the footer so that nothing lies below it to be overprinted.
  end.Add(Control::Wrap({0, 1400, kWidth, 170}, Fixed(head.QOBSERVACIONES))).Named("Observaciones");
  report::FitHeight(end);
  return detail;
}

const report::ReportProcedure kReport{kName, [] { return KvlManLoad().GlobalErrors(); },
                                      [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                        // A report procedure takes no arguments, so the queue to
                                        // print is found through OrderPrintInUse. With none in use
                                        // the run ends at once with an empty result.
                                        OrderPrint* current = OrderPrintInUse::Current();
                                        if (!current) return report::ReportRunResult{};
                                        return PrintOrder(*current, ui, printer);
                                      }};

}  // namespace

// EMAN must already hold the order to print, and shown supplies the names that are not looked up
// here. The heading is gathered once in head, then copied into a row for each task line, so any
// row can serve as the heading's source.
void FillOrderPrint(OrderPrint& queue, const OrderShown& shown) {
  queue.Free();
  OrderPrintRow head;
  head.QFOLIO = static_cast<LONG>(EMAN.KVL09801);
  head.QTEQUIPO = Cut(fleet::ShownKind(EMAN.KVL09805.View()), 10);
  head.QNECONOMICO = Cut(shown.economic, 10);
  // Decides which table the equipment id is looked up in: the same number can exist among both the
  // units and the trailers.
  const bool unit = fleet::KindOfEquipment(EMAN.KVL09805.View()) == fleet::EquipmentKind::Unit;
  OpenTables open({&*Access::KVL03210, &*Access::KVL03310, &*Access::KVL01600, &*Access::KVL01610,
                   &*Access::KVL09100, &*Access::KVL09910});
  if (unit) {
    KeptBuffer kept(*Access::KVL03210);
    // When the equipment record is gone, make, model and plates stay empty and the order still
    // prints.
    if (Fetch(KVL03210::PKID_UNIDAD, {EMAN.KVL09806})) {
      head.QMARCA = Cut(UNI.KVL03215.View(), 30);
      head.QMODELO = Cut(UNI.KVL03216.View(), 20);
      head.QPLACAS = Cut(UNI.KVL03217.View(), 7);
    }
  } else {
    // Every kind other than a unit is looked up here. No model is filled in for these, so that
    // field of the box stays blank.
    KeptBuffer kept(*Access::KVL03310);
    if (Fetch(KVL03310::PKID_REMOLQUE, {EMAN.KVL09806})) {
      head.QMARCA = Cut(REM.KVL03315.View(), 30);
      head.QPLACAS = Cut(REM.KVL03313.View(), 7);
    }
  }
  {
    KeptBuffer kept(*Access::KVL01600);
    head.QSUPERVISOR = Cut(BuscaDescripcion(shown.supervisor, "KVL01600"), 30);
    head.QTXTCOLABORADOR = Cut(BuscaDescripcion(EMAN.KVL09808, "KVL01600"), 30);
  }
  // Only a unit has a driver to sign for it; for other equipment the signature line prints without
  // a name.
  head.QOPERADOR = unit ? Cut(shown.driver, 30) : std::string();
  head.QFOPERACION = static_cast<LONG>(EMAN.KVL09802);
  head.QFPROMESA = static_cast<LONG>(EMAN.KVL09803);
  head.QKILOMETRAJE = static_cast<LONG>(EMAN.KVL09807);
  head.QSHORAS = static_cast<LONG>(EMAN.KVL09821);
  head.QOBSERVACIONES = std::string(text::Truncate(EMAN.KVL09820.View(), 1000));
  head.QCOLABORADOR = static_cast<LONG>(EMAN.KVL09808);
  head.QNPROVEE = static_cast<LONG>(EMAN.KVL09809);
  head.QAPROVEE = Cut(EMAN.KVL09809A.View(), 6);
  head.QTXTPROVEE = Cut(shown.supplierName, 50);

  FileManager& lines = *Access::KVL09910;
  KeptBuffer keptLine(lines), keptTask(*Access::KVL09100), keptMechanic(*Access::KVL01610);
  const ULONG order = EMAN.KVL09801;
  // Clearing the buffer before setting the order leaves the rest of the key empty, so SetAt
  // positions ahead of the order's first line. TryNext does the reading, and the test on the order
  // number stops the loop when the key moves on to the next order.
  lines.ClearBuffer();
  TMAN.KVL09911 = order;
  if (lines.SetAt(KVL09910::FKID_ORDEN) == Level::Benign) {
    while (lines.TryNext() == Level::Benign && TMAN.KVL09911 == order) {
      OrderPrintRow row = head;
      row.QTAREA = static_cast<LONG>(TMAN.KVL09912);
      row.QDESCRIPCION =
          Fetch(KVL09100::PKID_TAREA, {TMAN.KVL09912}) ? Cut(TMTO.KVL09102.View(), 80) : std::string("NO DEFINIDA");
      row.QDCOLABORADOR = static_cast<LONG>(TMAN.KVL09913);
      // A line with no mechanic (0) keeps the name empty, while a number without a record prints
      // NO DEFINIDO. The lookup goes through KVL01610, a second access to the collaborators, with
      // the key of KVL01600.
      if (TMAN.KVL09913 != 0)
        row.QDTXTCOLABORADOR = Fetch(Access::KVL01610, KVL01600::PKID_COLABORADOR, {TMAN.KVL09913})
                                   ? Cut(ACOL.KVL01602.View(), 30)
                                   : std::string("NO DEFINIDO");
      row.QFECHAPROMESA = static_cast<LONG>(TMAN.KVL09914);
      row.QCOSTO = TMAN.KVL09916;
      row.QHORAS = static_cast<LONG>(TMAN.KVL09917);
      queue.Add(row);
    }
  }
  // An order without task lines still gets one row, made of the heading alone, so that its box,
  // signatures and observations are printed.
  if (queue.Records() == 0) queue.Add(head);
}

// Prints a queue that FillOrderPrint has filled, handing over Build as the layout. It can be
// called with a queue directly, or is reached through kReport with the one in use.
report::ReportRunResult PrintOrder(OrderPrint& queue, report::ReportUi& ui, report::PrinterDevice& printer) {
  return printouts::PrintOrderQueue(queue, ui, printer, kReport.Settings(), Build);
}

}  // namespace kvl::workorders

namespace kvl {

void ImprimeOrdenMtto() { workorders::kReport.Run(); }

}  // namespace kvl
