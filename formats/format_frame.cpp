/*
 * Turns a format layout, a plain description of bands and items, into report bands and prints the
 * rows of a queue through them. Helper functions such as Field, Caption and Logo build items; Fill
 * converts them into controls, and BuildFormat arranges the bands around a break on the folio.
 * RunFormat is the outer entry: it supplies the Windows devices and calls PrintFormat, which
 * builds the report and feeds it row by row. Item values are read through getters that refer to
 * the queue, so the queue must stay alive and in place until the run ends.
 */
#include "formats/format_frame.h"

#include <algorithm>
#include <memory>

#include "common/catalog/list_report.h"
#include "data/frame/globals.h"
#include "formats/kvlfor.h"
#include "tables/documents.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/path.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/report/columns.h"
#include "runtime/report/feeder.h"
#include "runtime/report/html.h"
#include "runtime/report/windows.h"

namespace kvl::formats {

namespace {

using report::Control;
using report::Units;

// The getter of an item over the run's queue.
report::Getter Getter(const ItemValue& value, const PrintQueue& queue) {
  // The item's function is copied but the queue is held by reference. Without a row the function
  // receives a blank QFACTURA, so item values need no null test of their own.
  return [value, &queue](const void* row) -> report::Value {
    static const QFACTURA none;
    return value(row ? *static_cast<const QFACTURA*>(row) : none, queue);
  };
}

// A field without a width is as wide as its picture's characters in its
// font, within its band.
Units FieldWidth(const Item& item, const report::Font& font, Units bandWidth) {
  // In a band 7500 wide, a field at x 7000 whose picture needs 800 is cut to 500. An item at or
  // beyond the band's edge, or in a band of width 0, keeps the picture's width.
  const Units w = report::PictureWidth(font, item.picture);
  return bandWidth > item.at.x ? std::min(w, bandWidth - item.at.x) : w;
}

const PrintQueue& NoQueue() {
  // Static because the getters keep a reference to it after the call returns.
  static const PrintQueue none;
  return none;
}

// Settles font, height and width before creating the control, in that order, since the default
// sizes are measured in the font that applies to the item.
Control ControlOf(const Item& item, const report::Font& bandFont, Units bandWidth, const PrintQueue& queue) {
  const report::Font& font = item.font ? *item.font : bandFont;
  report::Rect at = item.at;
  const bool field = item.kind == ItemKind::Field || item.kind == ItemKind::PageNumber;
  // A text item that gives no height is one line of its font high (a wrapped
  // one each of its lines).
  if (at.h == 0 && (field || item.kind == ItemKind::Text || item.kind == ItemKind::Wrapped))
    at.h = report::LineHeight(font);
  if (at.w == 0 && item.kind == ItemKind::Text) at.w = report::TextWidth(font, item.text);
  if (at.w == 0 && field) at.w = FieldWidth(item, font, bandWidth);
  // A getter of the item's own takes precedence over the queue value, which is how RowField and
  // RowWrapped serve reports whose rows are not QFACTURA.
  const report::Getter value = item.row ? item.row : Getter(item.value, queue);
  Control c;
  switch (item.kind) {
    case ItemKind::Field:
      c = Control::Str(at, value, item.picture, item.align);
      break;
    case ItemKind::PageNumber:
      c = Control::PageNo(at, item.picture, item.align);
      break;
    case ItemKind::Text:
      c = Control::Txt(at, item.text, item.align);
      break;
    case ItemKind::Box:
      c = Control::Frame(at);
      break;
    case ItemKind::HLine:
    case ItemKind::VLine:
      c.kind = report::ControlKind::Line;
      c.at = at;
      break;
    case ItemKind::Wrapped:
      c = Control::Wrap(at, value);
      c.align = item.align;
      break;
    case ItemKind::Logo:
      // The path is read from GLO.LOGO when the control is printed, not when the layout is built.
      // The item's square is passed as the size to fit the picture into.
      c = Control::Img(at, [](const void*) { return report::Value(std::string(GLO.LOGO.Clip())); });
      c.fitInto = report::Size{at.w, at.h};
      break;
  }
  // Set only for an item with its own font; the others are left to the band's font that Fill sets.
  if (item.font) c.font = *item.font;
  return c;
}

// Fills a band with the layout's items; a flowing band without a height
// is as high as its items reach.
void Fill(report::Band& band, const BandLayout& layout, const PrintQueue& queue, bool flowing, Units width) {
  band.SetFont(layout.font);
  // Tracks the lowest edge of the items: one at y 10 and 150 high and one at y 200 and 150 high
  // give 350. A wrapped item counts with one line, as its final number of lines is not known here.
  Units bottom = 0;
  for (const Item& item : layout.items) {
    Control c = ControlOf(item, layout.font, width, queue);
    bottom = std::max(bottom, c.at.y + c.at.h);
    band.Add(std::move(c));
  }
  if (!flowing) {
    // A fixed band takes its whole rectangle from the layout; a flowing one takes just a height,
    // since its position depends on the rows before it.
    band.SetAt(layout.at);
  } else {
    band.SetHeight(layout.at.h != 0 ? layout.at.h : bottom);
  }
}

}  // namespace

// The height is left at 0, which ControlOf replaces with one line of the font. A width of 0 is
// likewise replaced by the picture's width.
Item Field(ItemValue value, std::string picture, Units x, Units y, Units w, report::HAlign align,
           std::optional<report::Font> font) {
  Item i;
  i.kind = ItemKind::Field;
  i.value = std::move(value);
  i.picture = std::move(picture);
  i.at = {x, y, w, 0};
  i.align = align;
  i.font = std::move(font);
  return i;
}

// A width of 0 becomes the measured width of the text, so captions can be placed by position
// alone.
Item Caption(std::string text, Units x, Units y, Units w, report::HAlign align, std::optional<report::Font> font) {
  Item i;
  i.kind = ItemKind::Text;
  i.text = std::move(text);
  i.at = {x, y, w, 0};
  i.align = align;
  i.font = std::move(font);
  return i;
}

Item Frame(Units x, Units y, Units w, Units h) {
  Item i;
  i.kind = ItemKind::Box;
  i.at = {x, y, w, h};
  return i;
}

Item HLine(Units x, Units y, Units length) {
  Item i;
  i.kind = ItemKind::HLine;
  // ControlOf fills in missing heights for text items but not for lines, so this 0 stays and the
  // line is horizontal.
  i.at = {x, y, length, 0};
  return i;
}

Item VLine(Units x, Units y, Units height) {
  Item i;
  i.kind = ItemKind::VLine;
  i.at = {x, y, 0, height};
  return i;
}

// The height given is that of one line, not of the whole text; 0 takes the font's line height.
Item Wrapped(ItemValue value, Units x, Units y, Units w, Units lineHeight) {
  Item i;
  i.kind = ItemKind::Wrapped;
  i.value = std::move(value);
  i.at = {x, y, w, lineHeight};
  return i;
}

// Wrapped and centred, so a long type name continues on a further line within the width.
Item TypeName(Units x, Units y, Units width, const report::Font& font) {
  Item i = Wrapped(Q(&DocumentValues::QDDOCTO), x, y, width, 0);
  i.align = report::HAlign::Centre;
  i.font = font;
  return i;
}

Item Logo(Units x, Units y, Units box) {
  Item i;
  i.kind = ItemKind::Logo;
  i.at = {x, y, box, box};
  return i;
}

Item PageNumber(std::string picture, Units x, Units y, Units w, report::HAlign align) {
  Item i;
  i.kind = ItemKind::PageNumber;
  i.picture = std::move(picture);
  i.at = {x, y, w, 0};
  i.align = align;
  return i;
}

Item RowField(report::Getter value, std::string picture, Units x, Units y, Units w, report::HAlign align,
              std::optional<report::Font> font) {
  // The queue value is left empty on purpose: ControlOf uses it only when no row getter is set, so
  // the getter assigned next must not be empty.
  Item i = Field({}, std::move(picture), x, y, w, align, std::move(font));
  i.row = std::move(value);
  return i;
}

Item RowWrapped(report::Getter value, Units x, Units y, Units w, Units lineHeight) {
  Item i = Wrapped({}, x, y, w, lineHeight);
  i.row = std::move(value);
  return i;
}

Item Preformatted(ItemValue value, Units x, Units y, Units width) {
  return Field(std::move(value), "", x, y, width, report::HAlign::Right);
}

ItemValue Encab(int element) {
  // Captures the element number and reads the queue's heading at print time. The index is not
  // tested here, so it must be a valid element of ENCAB.
  return [element](const QFACTURA&, const PrintQueue& queue) {
    return report::Value(std::string(queue.ENCAB[element].View()));
  };
}

ItemValue CompanyName() {
  return [](const QFACTURA&, const PrintQueue&) { return report::Value(std::string(GLO.NOMBRE.View())); };
}

// Fills the page bands with company, headings, run data and logo. The place and font of the page
// header are not set here, so the caller's layout decides them.
void RunReportPage(FormatLayout& l, report::Getter heading1, report::Getter heading2, LONG runDate, LONG runTime) {
  const auto company = [](const void*) { return report::Value(std::string(text::Clip(GLO.NOMBRE.View()))); };
  l.pageHeader.items = {RowField(company, "s60", 10, 100, 10000, report::HAlign::Centre),
                        RowField(std::move(heading1), "s100", 10, 280, 10000, report::HAlign::Centre),
                        RowField(std::move(heading2), "s100", 10, 450, 10000, report::HAlign::Centre)};
  l.pageFooter.at = {500, 7900, 10000, 400};
  l.pageFooter.font = Trebuchet(7);
  report::Font italic = Trebuchet(7);
  italic.italic = true;
  l.pageFooter.items = {Caption("Kavrel", 156, 10, 0, report::HAlign::Left, italic),
                        Caption("Fecha:", 3500, 10),
                        RowField([runDate](const void*) { return report::Value(runDate); }, "D06", 3900, 10),
                        Caption("Hora:", 4700, 10),
                        RowField([runTime](const void*) { return report::Value(runTime); }, "T3", 5050, 10),
                        Caption("Pag.:", 9000, 10),
                        PageNumber("N4", 9350, 10)};
  l.pageForm.at = {500, 229, 10000, 8000};
  l.pageForm.items = {Logo(9150, 0, catalog::kLogoBox)};
}

// Folios 15, 12 and 20 of type FA give "FA-000012-000020"; a single folio 15 gives "FA-000015".
// The rows need not be sorted, and an empty queue gives an empty name.
std::string DocumentFileName(const PrintQueue& queue) {
  if (queue.rows.Records() == 0) return {};
  ULONG first = 0, last = 0;
  for (const QFACTURA& row : queue.rows.Rows()) {
    // Zero marks that no folio has been taken yet; without that test the minimum would stay at 0.
    if (first == 0 || row.QFOLIO < first) first = row.QFOLIO;
    last = std::max(last, row.QFOLIO);
  }
  const auto folio = [](ULONG n) {
    const std::string digits = std::to_string(n);
    // Pads to six digits and leaves longer numbers whole: 42 becomes 000042, 1234567 is unchanged.
    return std::string(digits.size() < 6 ? 6 - digits.size() : 0, '0') + digits;
  };
  // Rows are counted from 1 here, and the first one gives the type for the whole name.
  std::string name = std::string(text::Clip(queue.rows.At(1).QTDOCTO.View())) + "-" + folio(first);
  if (last != first) name += "-" + folio(last);
  return path::SafeFileName(name);
}

report::Font Trebuchet(int size, bool bold) {
  report::Font f;
  f.name = "Trebuchet MS";
  f.size = size;
  f.weight = bold ? 700 : 400;
  return f;
}

namespace {

void PageBands(report::ReportEngine& report, const FormatLayout& layout, const PrintQueue& queue) {
  report.SetName(layout.name);
  report.SetPage(report::kLetter, layout.orientation);
  report.SetBody(layout.body);
  report.SetFont(layout.font);
  report.SetAssignPageOfPages(false);
  // The three page bands have fixed places, so Fill takes their rectangles from the layout and
  // limits fields by each band's own width.
  Fill(report.PageHeader(), layout.pageHeader, queue, false, layout.pageHeader.at.w);
  Fill(report.PageFooter(), layout.pageFooter, queue, false, layout.pageFooter.at.w);
  Fill(report.Form(), layout.pageForm, queue, false, layout.pageForm.at.w);
}

}  // namespace

// Uses the empty queue, so the layout's items should take their values from row getters, globals
// or fixed text; a queue heading would find nothing to show.
void BuildPageBands(report::ReportEngine& report, const FormatLayout& layout) { PageBands(report, layout, NoQueue()); }

void FillFlowing(report::Band& band, const BandLayout& layout, Units width) { Fill(band, layout, NoQueue(), true, width); }

// Needs a new report, as it adds the break and its bands each time. The layout is used only while
// building, but the queue is still read during printing.
void BuildFormat(report::Report<QFACTURA>& report, const FormatLayout& layout, const PrintQueue& queue) {
  PageBands(report, layout, queue);
  // The break watches the folio alone, so rows of one document must follow each other in the
  // queue; a folio that returns later would start another heading.
  report::Break& document = report.AddBreak("Documento", [](const void* row) -> report::Value {
    return row ? report::Value(static_cast<const QFACTURA*>(row)->QFOLIO) : report::Value();
  });
  report::Band& heading = report.AddGroupHeader(document, "EncabezadoDocumento", 0);
  Fill(heading, layout.documentHeader, queue, true, layout.body.w);
  // Starts each document on a page of its own.
  heading.SetNewPageBefore(true);
  report::Band& footing = report.AddGroupFooter(document, "PieDocumento", 0);
  Fill(footing, layout.documentFooter, queue, true, layout.documentFooter.at.w);
  // Must come after Fill, which has already given this flowing band a height worked out from the
  // layout. The footer then stands at the layout's fixed place instead of directly below the last
  // row.
  footing.SetHeight(layout.documentFooter.at.h);
  footing.SetFixedX(layout.documentFooter.at.x);
  footing.SetFixedY(layout.documentFooter.at.y);
  footing.SetClearOfRows(layout.footingClearOfRows);
  Fill(report.AddDetail("Detalle", 0), layout.detail, queue, true, layout.body.w);
}

// Finds the band by the name given in BuildFormat, so the two texts must agree and BuildFormat
// must have run first; the result is dereferenced without a test.
report::Band& FormatDetail(report::Report<QFACTURA>& report) { return *report.FindBand("Detalle"); }

report::ReportRunResult PrintFormat(const FormatLayout& layout, const PrintQueue& queue, report::ReportUi& ui,
                                    report::PrinterDevice& printer) {
  report::Report<QFACTURA> report;
  BuildFormat(report, layout, queue);
  report::DocumentInfo info;
  // The file's title falls back to the layout's name when no report name is set.
  info.title = info.subject = layout.reportName.empty() ? layout.name : layout.reportName;
  report::HTMLReportGenerator html({info.title});
  info.author = "KvlFor";
  // May answer null, in which case HTML remains the only file target.
  const std::unique_ptr<report::FileGenerator> pdf = report::MakePdfGenerator(info);
  report::ReportRunSettings settings;
  settings.procedure = layout.name;
  settings.fileName = DocumentFileName(queue);
  // The targets are plain pointers to objects owned by this function, which therefore has to stay
  // in scope until RunReport returns.
  settings.fileTargets = {&html};
  if (pdf) settings.fileTargets.push_back(pdf.get());
  const OpenTables open({Access::KVL02800});
  // The rows are printed from the queue as it stands (the report keeps its
  // own copy of the rows it is printing).
  report::Band& detail = FormatDetail(report);
  // Rows are fetched one at a time as the run asks for them. The function captures the report,
  // band and queue by reference, all of which outlive the call below.
  report::ReportFeeder feeder(queue.rows.Records(), [&](std::size_t i) { report.Print(detail, queue.rows.At(i)); });
  return report::RunReport(report, feeder, ui, printer, settings);
}

PrintOutcome RunFormat(const FormatLayout& layout, const PrintQueue& queue) {
  // The layout and queue are captured by reference, so the caller must keep both until this
  // returns. The result of the run is translated into the outcome the caller sees.
  return OutcomeOf(RunOnWindows(KvlForLoad().GlobalErrors(), layout.name,
                                [&](report::ReportUi& ui, report::PrinterDevice& printer) {
                                  return PrintFormat(layout, queue, ui, printer);
                                }));
}

}  // namespace kvl::formats
