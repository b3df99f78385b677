/*
 * Lays a report out as named bands from a Layout value and prepares the settings and the procedure
 * it runs with. Build fixes the run's stamp and headings into the page bands, adds the breaks and
 * footers the layout asks for, and returns the detail band through which the caller prints each
 * row. The band rules act on the finished report and find bands and controls by name, so the names
 * given in Build must stay those that Collapse and DetailKindRules look for.
 */
#include "receivables/reports/grouped_report.h"

#include <algorithm>

#include "data/frame/globals.h"
#include "receivables/kvlcar.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"

namespace kvl::rcvreports {

using report::Band;
using report::Column;
using report::ColumnLine;
using report::Control;
using report::Font;
using report::HAlign;
using report::Units;
using report::Value;

std::string CaptionName(const std::string& caption) { return kCaption + caption; }

// The two tests are independent, so an ungrouped order with a summed kind applies both. The client
// footer stays in either case: with the detail collapsed, its sums are what is left of each
// client.
void DetailKindRules(report::ReportEngine& r, const Headings& h, std::string_view detailKind) {
  if (GroupOf(h.order) == GroupKind::None) Collapse(r, kGroupFooter);
  if (text::Clip(h.kind) != detailKind) {
    Collapse(r, kDetail);
    Collapse(r, kClientHeader);
    r.HideControl(kClientLine);
  }
}

// The first pair that matches wins. Only kind is clipped, so the listed kinds have to be written
// without padding.
void RunKindReport(std::string_view kind, std::initializer_list<std::pair<std::string_view, void (*)()>> reports) {
  const std::string_view k = text::Clip(kind);
  for (const auto& [listed, run] : reports) {
    if (listed == k) {
      run();
      return;
    }
  }
  // The size test keeps end() - 1 from stepping before an empty list, for which nothing runs.
  if (reports.size() != 0) (reports.end() - 1)->second();
}

// The print callback captures this and reads print_ and procedure_ through it, so the object has
// to stay at one address for as long as its procedure can run. The settings are read at each run,
// not at construction.
MemberProcedure::MemberProcedure(std::string name, Print print)
    : print_(std::move(print)),
      procedure_(std::move(name), [] { return KvlCarLoad().GlobalErrors(); },
                 [this](report::ReportUi& ui, report::PrinterDevice& printer) {
                   // A named local, so the table stays open until print_ has returned.
                   const OpenTables open({Access::KVL00100});
                   return print_(ui, printer, procedure_.Settings());
                 }) {}

RunStamp Now() {
  RunStamp s;
  s.company = text::Clipped(GLO.NOMBRE.View());
  s.logo = text::Clipped(GLO.LOGO.View());
  s.date = Today();
  s.time = Clock();
  return s;
}

Font Arial(int size, int weight, bool italic) {
  Font f;
  f.name = "Arial";
  f.size = size;
  f.weight = weight;
  f.italic = italic;
  return f;
}

namespace {

using report::Fixed;

// Landscape letter inside half-inch margins; portrait the other way round.
constexpr Units kMargin = 500;
// Positions are in thousandths of an inch. The heading starts above the half-inch margin and ends
// at 300 + 1100 = 1400, where the body begins.
constexpr Units kHeaderTop = 300;
constexpr Units kHeaderHeight = 1100;
// Measured from the top of the heading band. The third heading line ends at 250 + 2 * 180 + 170 =
// 780, just above the box.
constexpr Units kCaptionBoxY = 800;
constexpr Units kFooterHeight = 250;

}  // namespace

// A band the report lacks is passed over, so the same rules can run on a layout without groups.
void Collapse(report::ReportEngine& report, const char* band) {
  if (Band* b = report.FindBand(band)) b->Collapse();
}

Band& Build(report::ReportEngine& report, const Layout& layout, const Headings& headings, const RunStamp& stamp) {
  const bool landscape = layout.orientation == report::Orientation::Landscape;
  const Units pageW = landscape ? 11000 : 8500, pageH = landscape ? 8500 : 11000;
  const Units w = pageW - 2 * kMargin;
  report.SetName(layout.procedure);
  report.SetPage(report::kLetter, layout.orientation);
  report.SetFont(Arial(7));
  // In landscape the page footer starts at 8500 - 500 - 250 = 7750, which leaves the body 7750 -
  // 1400 = 6350; in portrait the figures are 10250 and 8850.
  const Units footerY = pageH - kMargin - kFooterHeight;
  const Units bodyY = kHeaderTop + kHeaderHeight;
  report.SetBody({kMargin, bodyY, w, footerY - bodyY});

  // The page heading: the company and the heading lines beside the logo,
  // then the column captions in a box.
  Band& header = report.PageHeader();
  header.SetAt({kMargin, kHeaderTop, w, kHeaderHeight});
  const Units textW = w - layout.logoBox.w - 100;
  Control logo = Control::Img({w - layout.logoBox.w, 0, layout.logoBox.w, layout.logoBox.h}, Fixed(Value(stamp.logo)));
  logo.fitInto = layout.logoBox;
  header.Add(std::move(logo)).Named("Logo");
  header.Add(Control::Str({0, 0, textW, 230}, Fixed(Value(stamp.company)), "@s60", HAlign::Centre))
      .WithFont(Arial(12, 700))
      .Named("Compania");
  // Out of range counts are pulled in: 0 shows one line, 5 shows three.
  const int lines = std::clamp(layout.headingLines, 1, 3);
  for (int i = 0; i < lines; ++i)
    header.Add(Control::Str({0, 250 + i * 180, textW, 170}, Fixed(Value(headings.lines[static_cast<std::size_t>(i)])),
                            "@s100", HAlign::Centre))
        .WithFont(Arial(8, i == 0 ? 700 : 400))
        .Named("Encabezado" + std::to_string(i + 1));
  header.Add(Control::Frame({0, kCaptionBoxY, w, kHeaderHeight - kCaptionBoxY - 20})).Named("Recuadro");
  const Units captionY = kCaptionBoxY + 90;
  for (const Column& c : layout.columns) {
    // A column without a caption still prints its values and its sums.
    if (c.caption.empty()) continue;
    header.Add(report::CaptionOf(c, ColumnLine{captionY, 150, Arial(7, 700)}, Arial(7, 700), report::CaptionBox::Column))
        .Named(CaptionName(c.caption));
  }

  // These stay null when the layout has no groups, and a member's controls callback receives them
  // that way.
  Band* groupHeader = nullptr;
  Band* groupFooter = nullptr;
  Band* clientHeader = nullptr;
  Band* clientFooter = nullptr;
  // The suffix keeps the names of one column's sums apart from footer to footer.
  const auto totals = [&](Band& band, Units y, const std::string& suffix) {
    for (const Column& c : layout.columns)
      if (c.total != report::TotalKind::None)
        band.Add(report::TotalOf(c, ColumnLine{y, 150}, Arial(7))).Named(c.name + suffix);
  };
  if (layout.groups) {
    report::Break& group = report.AddBreak("NIVEL1", layout.groupKey);
    groupHeader = &report.AddGroupHeader(group, kGroupHeader, 220);
    groupHeader->Add(Control::Str({0, 40, 400, 150}, layout.groupKey, "@n_4b", HAlign::Right))
        .WithFont(Arial(7, 700))
        .Named("QNIVEL1C");
    groupHeader->Add(Control::Str({450, 40, 3000, 150}, layout.groupText, "@s30"))
        .WithFont(Arial(7, 700))
        .Named("QNIVEL1");
    groupFooter = &report.AddGroupFooter(group, kGroupFooter, 330);
    groupFooter->Add(Control::Str({0, 40, 3500, 150}, layout.groupTotal, "@s40")).WithFont(Arial(7, 700)).Named(kGroupLabel);
    totals(*groupFooter, 40, "Grupo");
    groupFooter->Add(Control::HLine(0, 260, w)).Named(kGroupLine);

    report::Break& client = report.AddBreak("CLIENTE", layout.clientKey);
    // Added empty here; a member fills it through layout.controls.
    clientHeader = &report.AddGroupHeader(client, kClientHeader, 200);
    clientFooter = &report.AddGroupFooter(client, kClientFooter, 260);
    clientFooter->Add(Control::HLine(0, 20, w)).Named(kClientLine);
    totals(*clientFooter, 70, "Cliente");
  }

  Band& detail = report.AddDetail(kDetail, 170);
  report::AddValues(detail, layout.columns, ColumnLine{10, 150});

  Band& footer = report.ReportFooter();
  footer.SetHeight(300);
  footer.Add(Control::HLine(0, 30, w)).Named(kGeneralLine);
  footer.Add(Control::Txt({0, 90, 2000, 150}, kGeneralText)).WithFont(Arial(7, 700)).Named("TOTALGENERAL");
  totals(footer, 90, "General");

  Band& pageFooter = report.PageFooter();
  pageFooter.SetAt({kMargin, footerY, w, kFooterHeight});
  pageFooter.SetFont(Arial(7));
  pageFooter.Add(Control::Txt({0, 50, 1200, 160}, "Kavrel")).WithFont(Arial(7, 400, true));
  pageFooter.Add(Control::Txt({w / 2 - 2500, 50, 500, 160}, "Fecha:"));
  // Placed from the middle so that both orientations fit: in portrait w / 2 is 3750, and the
  // date's label starts at 1250, just past the 1200 of the text at the left.
  pageFooter.Add(Control::Str({w / 2 - 2000, 50, 900, 160}, Fixed(Value(stamp.date)), layout.runDatePicture))
      .Named("FechaReporte");
  pageFooter.Add(Control::Txt({w / 2 - 500, 50, 500, 160}, "Hora:"));
  pageFooter.Add(Control::Str({w / 2, 50, 900, 160}, Fixed(Value(stamp.time)), "@t3")).Named("HoraReporte");
  pageFooter.Add(Control::Txt({w - 1100, 50, 450, 160}, "Pag.:"));
  pageFooter.Add(Control::PageNo({w - 600, 50, 600, 160}, "@n4", HAlign::Right)).Named("Pagina");

  // Runs last, when every band exists. The Bands value lives only for this call, so a callback
  // must not keep a reference to it.
  Bands bands{report, header, detail, footer, groupHeader, groupFooter, clientHeader, clientFooter, w, captionY};
  if (layout.controls) layout.controls(bands, headings);
  return detail;
}

RunOutputs Outputs(const report::ReportRunSettings& procedure, const std::string& title) {
  RunOutputs out;
  out.settings = procedure;
  out.settings.proposeFileName = false;
  report::DocumentInfo info;
  info.title = text::Clipped(title);
  info.creator = "KvlCar";
  info.producer = info.subject = procedure.procedure;
  if (std::unique_ptr<report::FileGenerator> pdf = report::MakePdfGenerator(info)) {
    out.pdf = std::make_unique<SavePdfFile>(std::move(pdf));
    // The settings hold a plain pointer to the generator that out.pdf owns, so the RunOutputs must
    // outlive the run. Moving it is fine, as the generator itself stays in place.
    out.settings.fileTargets = {out.pdf.get()};
  }
  return out;
}

}  // namespace kvl::rcvreports
