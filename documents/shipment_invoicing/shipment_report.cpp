/*
 * Turns a plan's shipments into a flat, sorted print list and prints that list as a landscape
 * report grouped by document, with a count and sums under each group and again at the end.
 * FillPrintList copies the rows and computes their VAT figures; RelacionFacturas lays out the
 * columns, adds the document break and runs the engine over the list. RelacionFacturas does no
 * sorting of its own, so the list has to come to it in the order FillPrintList leaves. Columns and
 * sums take their printed positions from one FittedColumns, which keeps them aligned.
 */
#include "documents/shipment_invoicing/shipment_report.h"

#include "common/catalog/list_report.h"
#include "common/services/lookup.h"
#include "runtime/abc/error/request.h"
#include "data/frame/globals.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"

namespace kvl::shipments {

// Shipment 1234 of origin 12 that left in 2023 gives 001234-0012-2023. That is 16 characters, the
// full length of QFOLIO in the print row. A departure of 0 gives the year 0000 without calling
// Year.
std::string PrintedIdentifier(ULONG number, ULONG origin, LONG departure) {
  return Format(number, Picture::Of("@n06")) + "-" + Format(origin, Picture::Of("@n04")) + "-" +
         Format(departure == 0 ? 0 : Year(departure), Picture::Of("@n04"));
}

// The list is emptied first and its rows are copies, so a later change to the plan shows once the
// list is filled again.
void FillPrintList(const Plan& plan, const Values& v, QIMPRIME& list) {
  list.Free();
  // The whole percentage typed in the dialog serves freight and toll alike; PIVA and IVAPEAJE play
  // no part here.
  const Number vat = Number(static_cast<LONG>(v.IVA));
  for (const PlannedShipment& s : plan.embarques.Rows()) {
    PrintedShipment p;
    p.QFOLIO = PrintedIdentifier(s.QFOLIO, s.QORIGEN, static_cast<LONG>(s.QFECHA));
    p.QORIGEN = s.QORIGEN;
    p.QDESTINO = s.QDESTINO;
    p.QTXTDESTINO = BuscaDescripcion(s.QDESTINO, "KVL01200");
    p.QPRODUCTO = s.QPRODUCTO;
    p.QFECHA = s.QFECHA;
    p.QVOLUMEN = s.QVOLUMEN;
    p.QTARIFA = s.QTARIFA;
    p.QFLETE = s.QFLETE;
    // The sum is worked out as a Number and takes its two places when stored: a freight of 1250.50
    // at 16 gives 20008 / 100 = 200.08.
    p.QIVAFLETE = Number(s.QFLETE) * vat / Number(100);
    p.QDESCUENTO = s.QDESCUENTO;
    p.QPORDESCTO = s.QPORDESCTO;
    p.QMILDESCTO = s.QMILDESCTO;
    p.QSFACTURA = s.QSFACTURA;
    p.QFFACTURA = s.QFFACTURA;
    p.QUNIDAD = s.QUNIDAD;
    p.QPEAJE = s.QPEAJE;
    p.QIVAPEAJE = Number(s.QPEAJE) * vat / Number(100);
    list.Add(p);
  }
  // Type and folio come first so that a document's rows lie together, as the break in
  // RelacionFacturas needs. The identifier is zero-padded text, so text order is also numeric
  // order: 000099 comes before 000100.
  list.Sort(Asc(&PrintedShipment::QSFACTURA), Asc(&PrintedShipment::QFFACTURA), Asc(&PrintedShipment::QFOLIO));
}

}  // namespace kvl::shipments

namespace kvl {

namespace {

using report::Control;
using report::HAlign;
using report::TotalKind;
using Row = shipments::PrintedShipment;

template <class F>
report::Getter Of(F f) {
  return report::Report<Row>::Field(f);
}

shipments::Money Money2(const shipments::Money& m) { return m; }

// The sums of a group footer or the report footer: the count at the left,
// the amounts under the columns they sum, where the columns print.
void Sums(report::Band& band, report::Units y, const catalog::FittedColumns& columns) {
  // Converts a layout position into the fitted one, so a sum moves with its column. The height and
  // y are used as given.
  const auto at = [&](report::Units x, report::Units w) {
    const auto [printedX, printedW] = columns.Span(x, w);
    return report::Rect{printedX, y, printedW, 180};
  };
  band.SetFont(columns.DetailFont());  // the sums as their columns' values
  band.Add(Control::HLine(0, 20, 10000));
  band.Add(Control::Txt({42, y, 780, 180}, "Embarques:"));
  // The total counts rows, so the identifier is never added up although it is text.
  band.Add(Control::Str({835, y, 500, 180}, Of([](const Row& r) { return r.QFOLIO.Get(); }), "@n7")
               .Totalled(TotalKind::Count))
      .Named("Count");
  // x and w are in the layout units of the columns in RelacionFacturas. Apart from freight, which
  // starts further left to gain width, they repeat their column's figures, so a column that moves
  // needs its entry here moved too.
  const struct {
    report::Units x, w;
    std::function<shipments::Money(const Row&)> get;
    const char* name;
  } sums[] = {
      {6167, 650, [](const Row& r) { return Money2(r.QFLETE); }, "Flete"},
      {6844, 600, [](const Row& r) { return Money2(r.QIVAFLETE); }, "IvaFlete"},
      {7542, 550, [](const Row& r) { return Money2(r.QPEAJE); }, "Peaje"},
      {8115, 480, [](const Row& r) { return Money2(r.QIVAPEAJE); }, "IvaPeaje"},
      {8615, 480, [](const Row& r) { return Money2(r.QDESCUENTO); }, "Faltante"},
      {9104, 480, [](const Row& r) { return Money2(r.QPORDESCTO); }, "Porcentaje"},
      {9604, 480, [](const Row& r) { return Money2(r.QMILDESCTO); }, "Millar"},
  };
  // The freight and freight VAT sums are recognised by their x and get the wider picture; a new x
  // for either in the table must be repeated in this test.
  for (const auto& s : sums)
    band.Add(Control::Str(at(s.x, s.w), Of(s.get), s.x == 6167 || s.x == 6844 ? "@n-14.2" : "@n-11.2",
                          HAlign::Right)
                 .Totalled(TotalKind::Sum))
        .Named(s.name);
}

}  // namespace

BYTE RelacionFacturas(shipments::QIMPRIME& list, report::ReportUi& ui, report::PrinterDevice& printer) {
  const std::vector<catalog::LayoutColumn> columns = {
      catalog::Column<Row>("Embarque", 83, 980, "", [](const Row& r) { return std::string(r.QFOLIO.Clip()); }),
      catalog::Column<Row>("F.Salida", 1010, 500, "@d06b", [](const Row& r) { return static_cast<LONG>(r.QFECHA); }),
      catalog::Column<Row>("Destino", 1563, 260, "@n_4", [](const Row& r) { return r.QDESTINO; }),
      catalog::Column<Row>("", 1844, 1460, "", [](const Row& r) { return std::string(r.QTXTDESTINO.Clip()); }),
      catalog::Column<Row>("Producto", 3719, 600, "", [](const Row& r) { return std::string(r.QPRODUCTO.Clip()); }),
      catalog::Column<Row>("Unidad", 4333, 600, "", [](const Row& r) { return std::string(r.QUNIDAD.Clip()); }),
      catalog::Column<Row>("Volumen", 4958, 580, "@n10", [](const Row& r) { return r.QVOLUMEN; }, HAlign::Right),
      catalog::Column<Row>("Tarifa", 5552, 680, "@n-15.8", [](const Row& r) { return r.QTARIFA; },
                           HAlign::Right),
      catalog::Column<Row>("Importe", 6250, 580, "@n-12.2", [](const Row& r) { return Money2(r.QFLETE); },
                           HAlign::Right),
      catalog::Column<Row>("I.V.A.", 6844, 600, "@n-14.2", [](const Row& r) { return Money2(r.QIVAFLETE); },
                           HAlign::Right),
      catalog::Column<Row>("Importe", 7542, 550, "@n-11.2", [](const Row& r) { return Money2(r.QPEAJE); },
                           HAlign::Right),
      catalog::Column<Row>("I.V.A.", 8115, 480, "@n-11.2", [](const Row& r) { return Money2(r.QIVAPEAJE); },
                           HAlign::Right),
      catalog::Column<Row>("Faltante", 8615, 480, "@n-11.2", [](const Row& r) { return Money2(r.QDESCUENTO); },
                           HAlign::Right),
      catalog::Column<Row>("Porcentaje", 9104, 480, "@n-11.2", [](const Row& r) { return Money2(r.QPORDESCTO); },
                           HAlign::Right),
      catalog::Column<Row>("al Millar", 9604, 480, "@n-11.2", [](const Row& r) { return Money2(r.QMILDESCTO); },
                           HAlign::Right),
  };
  catalog::Heading heading;
  heading.company = std::string(text::Clip(GLO.NOMBRE.View()));
  heading.title = shipments::kReportTitle;
  heading.runDate = Today();
  heading.runTime = Clock();
  // These captions tell the two pairs titled Importe and I.V.A. apart. Their spans cover the
  // columns below: freight runs from 6250 for 1200 to 7450, just past its VAT column's end at 6844
  // + 600 = 7444.
  heading.over = {{"=== FLETE ===", 6250, 1200}, {"=== PEAJE ===", 7542, 1050}, {"=== Descuentos ===", 8615, 1470}};
  report::Report<Row> engine;
  engine.SetName("RelacionFacturas");
  const catalog::FittedColumns fitted(columns, catalog::BodyWidth(report::Orientation::Landscape));
  report::Band& detail = catalog::BuildListReport(engine, heading, fitted, report::Orientation::Landscape);

  report::Break& document = engine.AddBreak("Documento", Of([](const Row& r) { return r.QFFACTURA; }));
  report::Band& top = engine.AddGroupHeader(document, "DocumentHeader", 220);
  top.Add(Control::Txt({177, 20, 900, 180}, "Documento"));
  top.Add(Control::Str({1198, 20, 300, 180}, Of([](const Row& r) { return std::string(r.QSFACTURA.Clip()); })))
      .Named("Type");
  top.Add(Control::Str({1500, 20, 700, 180}, Of([](const Row& r) { return r.QFFACTURA; }), "@n_6")).Named("Folio");
  report::Band& bottom = engine.AddGroupFooter(document, "DocumentFooter", 260);
  Sums(bottom, 60, fitted);
  report::Band& end = engine.ReportFooter();
  end.SetHeight(300);
  Sums(end, 80, fitted);

  report::ReportRunSettings settings;
  settings.procedure = "RelacionFacturas";
  // The response is also left in GLOBALRESPONSE, for callers that look there.
  GLOBALRESPONSE = static_cast<BYTE>(report::RunQueueReport(engine, detail, list, ui, printer, settings).response);
  return GLOBALRESPONSE;
}

BYTE RelacionFacturas(shipments::QIMPRIME& list) {
  report::WindowReportUi ui;
  const auto printer = report::MakeDefaultPrinter();
  return RelacionFacturas(list, ui, *printer);
}

}  // namespace kvl
