// The frame every document format shares: a layout declared as bands of
// items (texts, fields of the print queue, boxes, lines, the logo, the page
// number), printed over the queue in one report. Each document starts on a new page under the
// page heading and page form; its heading prints once, its rows flow, and
// its footing prints at its fixed place on the page of its last row. The
// report asks the preview question; after a preview the printer, HTML or PDF
// may be chosen, the file being asked for once the previewer closes.
//
// Namespace kvl::formats.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/print_queue.h"
#include "formats/print_run.h"
#include "runtime/abc/error/error_class.h"
#include "runtime/report/procedure.h"
#include "runtime/report/report.h"
#include "runtime/report/report_procedure.h"

namespace kvl::formats {

// What an item shows: a value of the row, or of the run (heading lines,
// company name).
using ItemValue = std::function<report::Value(const QFACTURA& row, const PrintQueue& queue)>;

enum class ItemKind : int { Field, Text, Box, HLine, VLine, Wrapped, Logo, PageNumber };

struct Item {
  ItemKind kind = ItemKind::Text;
  report::Rect at;  // from the top left corner of the band; w and h 0: from the text
  std::string text;     // Text
  std::string picture;  // Field
  ItemValue value;      // Field, Wrapped
  report::Getter row{};  // Field, Wrapped: a value of a row of any report, in place of value
  report::HAlign align = report::HAlign::Left;
  std::optional<report::Font> font;  // none: the band's
};

// Builders, in the order the layout tables give their columns.
Item Field(ItemValue value, std::string picture, report::Units x, report::Units y, report::Units w = 0,
           report::HAlign align = report::HAlign::Left, std::optional<report::Font> font = std::nullopt);
Item Caption(std::string text, report::Units x, report::Units y, report::Units w = 0,
             report::HAlign align = report::HAlign::Left, std::optional<report::Font> font = std::nullopt);
Item Frame(report::Units x, report::Units y, report::Units w, report::Units h);
Item HLine(report::Units x, report::Units y, report::Units length);
Item VLine(report::Units x, report::Units y, report::Units height);
Item Wrapped(ItemValue value, report::Units x, report::Units y, report::Units w, report::Units lineHeight);
// The document type's name centred in a box width wide, broken between
// words into as many lines of the font as it needs.
Item TypeName(report::Units x, report::Units y, report::Units width, const report::Font& font);
// The company logo (GLO.LOGO), fitted into box × box keeping its proportions.
Item Logo(report::Units x, report::Units y, report::Units box);
// The page number in the picture.
Item PageNumber(std::string picture, report::Units x, report::Units y, report::Units w = 0,
                report::HAlign align = report::HAlign::Left);
// A value of the printed row of a report over another queue (the getter
// gets a null row where none is printed).
Item RowField(report::Getter value, std::string picture, report::Units x, report::Units y, report::Units w = 0,
              report::HAlign align = report::HAlign::Left, std::optional<report::Font> font = std::nullopt);
Item RowWrapped(report::Getter value, report::Units x, report::Units y, report::Units w, report::Units lineHeight);
// A text the queue holds formatted already (a number with its separators):
// printed as it is, right-aligned in width.
Item Preformatted(ItemValue value, report::Units x, report::Units y, report::Units width);

// A queue field as an item value: a field of the row, or of its document.
template <class V>
report::Value QueueValue(const V& v) {
  if constexpr (requires { v.View(); })
    return report::Value(std::string(v.View()));
  else
    return report::Value(v);
}
template <class M>
ItemValue Q(M QFACTURA::*member) {
  return [member](const QFACTURA& row, const PrintQueue&) { return QueueValue(row.*member); };
}
template <class M>
ItemValue Q(M DocumentValues::*member) {
  return [member](const QFACTURA& row, const PrintQueue&) { return QueueValue(row.Document().*member); };
}
// An element (from 1) of an array field of the document.
template <class A>
ItemValue QAt(A DocumentValues::*member, long long element) {
  return [member, element](const QFACTURA& row, const PrintQueue&) -> report::Value {
    return report::Value(std::string((row.Document().*member)[element].View()));
  };
}
// A heading line of the run (1 to 3) and the company's legal name.
ItemValue Encab(int element);
ItemValue CompanyName();

struct BandLayout {
  // Page bands: the place on the page; document and detail bands: their
  // height (0: from their items). The document footing is fixed at at.x,
  // at.y of the page.
  report::Rect at;
  report::Font font;
  std::vector<Item> items;
};

struct FormatLayout {
  std::string name;        // the procedure's and the print job's
  std::string reportName;  // in the PDF document information; empty: name
  report::Orientation orientation = report::Orientation::Landscape;
  report::Rect body;  // where document bands flow (page coordinates)
  report::Font font;
  // The document footing moves to a new page rather than cover printed rows.
  bool footingClearOfRows = false;
  BandLayout pageHeader, documentHeader, detail, documentFooter, pageFooter, pageForm;
};

// The file name proposed for the queue's documents, without extension: the
// type and the folio ("CP-A-000123"), or the first and last folio of a run
// over several ("CP-A-000123-000130"); made safe as a file name.
std::string DocumentFileName(const PrintQueue& queue);

// Trebuchet MS of a size, bold or regular.
report::Font Trebuchet(int size, bool bold = false);

// The page of a landscape report of a run over documents: the company name
// and the run's two heading lines centred across the top of the page heading
// (its place and font the caller's, and what follows them), the company logo
// at the top right and, at the foot, "Kavrel" in italics, "Fecha:" and
// "Hora:" with the run's date and time, and the page number.
void RunReportPage(FormatLayout& layout, report::Getter heading1, report::Getter heading2, LONG runDate,
                   LONG runTime);

// The page heading, page footing and page form of the layout on any report,
// with its name, page, body and font; and a flowing band of any report
// filled with a band layout's items (RowField items, texts, lines, boxes).
void BuildPageBands(report::ReportEngine& report, const FormatLayout& layout);
void FillFlowing(report::Band& band, const BandLayout& layout, report::Units width);

// Builds the report of the layout (for the page model's tests).
void BuildFormat(report::Report<QFACTURA>& report, const FormatLayout& layout, const PrintQueue& queue);
report::Band& FormatDetail(report::Report<QFACTURA>& report);

// Prints the queue in the layout through the report dialogs given.
report::ReportRunResult PrintFormat(const FormatLayout& layout, const PrintQueue& queue, report::ReportUi& ui,
                                    report::PrinterDevice& printer);
// The same through the windows of the calling thread and the default
// printer; what a format procedure returns.
PrintOutcome RunFormat(const FormatLayout& layout, const PrintQueue& queue);

// Runs a report through the windows of the calling thread and the default
// printer (report_procedure.h).
using report::ReportPrint;
using report::RunOnWindows;

}  // namespace kvl::formats
