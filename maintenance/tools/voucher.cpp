// The loan voucher: the loan printed twice on one run, each copy with its
// heading, a ruled row per tool (eight at least) and two signature lines.
#include <string>

#include "data/frame/globals.h"
#include "maintenance/kvlman.h"
#include "maintenance/report_parts.h"
#include "maintenance/tools/tools.h"
#include "runtime/abc/browse/scan_rows.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/text.h"
#include "runtime/report/letterhead.h"
#include "runtime/report/report_procedure.h"
#include "tables/collaborators.h"
#include "tables/meters_and_tools.h"

namespace kvl::tools {

namespace {

using report::Control;
using report::Fixed;
using report::HAlign;
using report::Units;
using maintenance::Trebuchet;

constexpr const char* kName = "ReporteVale";
// kBox is the width of the framed heading and kRule the x of the upright line that splits it.
// Controls to the right are placed from kRule and end 60 short of the box: the loan number starts
// at 5708 + 700 = 6408 and is 7260 - 5708 - 760 = 792 wide, ending at 7200.
constexpr Units kLeft = 500, kTop = 400, kWidth = 7500, kBox = 7260, kRule = 5708;
constexpr Units kHeading = 1708, kRow = 250, kSigns = 1000;

// Holds pointers to the caller's voucher and title and owns neither, so both must outlive the
// VoucherInUse that set them.
struct InUse {
  Voucher* voucher = nullptr;
  Str<100>* title = nullptr;
};
// One per thread, so vouchers in use on different threads do not replace each other.
thread_local InUse* current = nullptr;

// Turns a function of a voucher row into the getter a control takes, so that a control's value is
// read from the row being printed.
template <class F>
report::Getter Of(F f) {
  return report::Report<VoucherRow>::Field(f);
}

// A vertical rule is a horizontal one of no width that is then given a height.
Control VLine(Units x, Units y, Units h) {
  Control c = Control::HLine(x, y, 0);
  c.at.h = h;
  return c;
}

// Lays out the bands and hands back the detail band through `detail`, which the run needs to print
// the rows. The band belongs to `report`, so the pointer is good only while the report lives.
void Build(report::Report<VoucherRow>& report, const std::string& title, report::Band*& detail) {
  report.SetName(kName);
  report.SetPage(report::kLetter, report::Orientation::Portrait);
  report.SetFont(report::Font{.name = "Arial", .size = 8});
  report.SetBody({kLeft, kTop, kWidth, 10200});

  // The group follows the copy number. When QTIPO goes from 1 to 2 the first copy closes with its
  // signatures and the second opens with its own heading. The rows must therefore arrive with each
  // copy's rows together, as FillVoucher adds them.
  report::Break& copy = report.AddBreak("Copia", Of([](const VoucherRow& r) { return std::int64_t{r.QTIPO}; }));
  report::Band& head = report.AddGroupHeader(copy, "Encabezado", kHeading);
  head.SetFont(Trebuchet(8));
  report::AddLogo(head, {kWidth - 750, 0, 750, 750}, text::Clipped(GLO.LOGO.View()));
  report::AddCompany(head, {0, 573, kWidth - 800, 170}, text::Clipped(GLO.NOMBRE.View()), HAlign::Centre)
      .WithFont(Trebuchet(10, true));
  head.Add(Control::Str({0, 750, kWidth - 800, 200}, Fixed(title), "s80", HAlign::Centre))
      .WithFont(Trebuchet(9, true))
      .Named("Title");
  head.Add(Control::Frame({0, 979, kBox, 750}));
  head.Add(VLine(kRule, 979, 750));
  const auto label = [&head](Units x, Units y, Units w, const char* text) {
    head.Add(Control::Txt({x, y, w, 170}, text)).WithFont(Trebuchet(8, true));
  };
  label(60, 1010, 850, "Colaborador:");
  // The heading takes its values from a voucher row, which is why each row, filler rows included,
  // carries the loan's and the collaborator's data.
  head.Add(Control::Str({950, 1010, 300, 170}, Of([](const VoucherRow& r) { return std::int64_t{r.QNCOLABORA}; }),
                        "n_3", HAlign::Right))
      .Named("Colaborador");
  head.Add(Control::Str({1300, 1010, 4300, 170}, Of([](const VoucherRow& r) { return r.QACOLABORA; }), "s30"))
      .Named("NombreColaborador");
  label(kRule + 60, 1010, 650, "Préstamo");
  head.Add(Control::Str({kRule + 700, 1010, kBox - kRule - 760, 170},
                        Of([](const VoucherRow& r) { return std::int64_t{r.QPRESTAMO}; }), "n_9", HAlign::Right))
      .Named("Prestamo");
  head.Add(Control::HLine(0, 1219, kBox));
  label(60, 1271, 850, "F.Promesa:");
  head.Add(Control::Str({950, 1271, 900, 170}, Of([](const VoucherRow& r) { return std::int64_t{r.QFPROMESA}; }),
                        "d06b", HAlign::Right))
      .Named("FPromesa");
  label(kRule + 60, 1271, 800, "F.Operación:");
  head.Add(Control::Str({kRule + 850, 1271, kBox - kRule - 910, 170},
                        Of([](const VoucherRow& r) { return std::int64_t{r.QFOPERA}; }), "d06b", HAlign::Right))
      .Named("FOperacion");
  head.Add(Control::HLine(0, 1479, kBox));
  // These two rules and the one at kRule have the same x as the column rules of the detail band;
  // move them together or the column titles no longer stand over their columns.
  head.Add(VLine(823, 1479, 250));
  head.Add(VLine(1781, 1479, 250));
  label(160, 1515, 640, "Iden.");
  label(900, 1515, 850, "N.Económico");
  label(1850, 1515, 3000, "Descripción");
  label(kRule + 300, 1515, 1000, "F.Promesa");

  report::Band& row = report.AddDetail("Renglon", kRow);
  row.SetFont(Trebuchet(8));
  // The upright rules are as high as the band, so those of consecutive rows join into unbroken
  // columns. 135 and 7385 are the outer edges, and the line below spans the distance between them.
  for (Units x : {Units{135}, Units{823}, Units{1781}, kRule, Units{7385}}) row.Add(VLine(x, 0, kRow));
  row.Add(Control::HLine(135, kRow, 7385 - 135));
  // The pictures ending in b leave a zero blank, so a filler row prints its rules but no tool
  // number and no date.
  row.Add(Control::Str({150, 40, 640, 170}, Of([](const VoucherRow& r) { return std::int64_t{r.QHERRAMIENTA}; }),
                       "n_9b", HAlign::Right))
      .Named("Herramienta");
  row.Add(Control::Str({900, 40, 850, 170}, Of([](const VoucherRow& r) { return r.QNECONOMICO; }), "s10"))
      .Named("Economico");
  row.Add(Control::Str({1850, 40, kRule - 1900, 170}, Of([](const VoucherRow& r) { return r.QDESCRIPCION; }), "s50"))
      .Named("Descripcion");
  row.Add(Control::Str({kRule + 100, 40, 7385 - kRule - 150, 170},
                       Of([](const VoucherRow& r) { return std::int64_t{r.QFHPROMESA}; }), "d06b", HAlign::Right))
      .Named("FHPromesa");
  detail = &row;

  report::Band& signs = report.AddGroupFooter(copy, "Firmas", kSigns);
  signs.SetFont(Trebuchet(8, true));
  signs.Add(Control::HLine(271, 323, 2500));
  signs.Add(Control::HLine(4885, 323, 2500));
  signs.Add(Control::Txt({271, 360, 2500, 170}, "Autorizó", HAlign::Centre));
  signs.Add(Control::Txt({4885, 360, 2500, 170}, "Recibió", HAlign::Centre));
}

const report::ReportProcedure kReport{kName, [] { return KvlManLoad().GlobalErrors(); },
                                      [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                        // With no voucher in use on this thread there is nothing
                                        // to print, and the run ends with an empty result.
                                        if (!current) return report::ReportRunResult{};
                                        return PrintVoucher(*current->voucher,
                                                            std::string(text::Clip(current->title->View())), ui,
                                                            printer);
                                      }};

}  // namespace

// Builds the rows once and then adds them twice. `head` holds what the rows share, and each line's
// row starts as a copy of it, as does each filler row. Anything already in the voucher is dropped
// first.
void FillVoucher(Voucher& voucher, Str<100>& title) {
  title = kVoucherTitle;
  voucher.Free();
  VoucherRow head;
  head.QPRESTAMO = MPHER.KVL09601;
  head.QFOPERA = MPHER.KVL09602;
  head.QFPROMESA = MPHER.KVL09603;
  head.QNCOLABORA = MPHER.KVL09605;
  head.QOBSERVA = text::Truncate(MPHER.KVL09607.View(), 20);
  OpenTables open({&*Access::KVL01600, &*Access::KVL09610, &*Access::KVL09500});
  {
    // The fetch overwrites COL, so the caller's collaborator is saved before and put back after.
    // If the collaborator is not found, the name stays empty and the voucher is still made.
    const RecordCopy kept = Access::KVL01600->SaveBuffer();
    if (Fetch(KVL01600::PKID_COLABORADOR, {MPHER.KVL09605})) head.QACOLABORA = COL.KVL01602.View();
    Access::KVL01600->RestoreBuffer(kept);
  }
  // Every line as stored, whatever its return date or reason.
  std::vector<VoucherRow> rows;
  FileManager& lines = *Access::KVL09610;
  // Both buffers are restored below, because the scan and the fetches leave other rows in DPHER
  // and HER.
  const RecordCopy keptLine = lines.SaveBuffer(), keptTool = Access::KVL09500->SaveBuffer();
  lines.ClearBuffer();
  ScanRows(lines, KVL09610::FKID_PRESTAMO, {KVL09610::F::KVL09612, KVL09610::F::KVL09613},
           std::vector<ScanRange>{ScanRange{KVL09610::F::KVL09611, std::int64_t{MPHER.KVL09601}, std::int64_t{MPHER.KVL09601}}}, [&] {
             VoucherRow r = head;
             r.QHERRAMIENTA = DPHER.KVL09612;
             r.QFHPROMESA = DPHER.KVL09613;
             rows.push_back(r);
           });
  // The tools are fetched after the scan has ended. A tool that is gone leaves its description and
  // economic number blank, but its id still prints.
  for (VoucherRow& r : rows)
    if (Fetch(KVL09500::PKID_HERRAMIENTA, {r.QHERRAMIENTA})) {
      r.QDESCRIPCION = HER.KVL09503.View();
      r.QNECONOMICO = HER.KVL09502.View();
    }
  lines.RestoreBuffer(keptLine);
  Access::KVL09500->RestoreBuffer(keptTool);
  while (rows.size() < kVoucherRows) rows.push_back(head);
  // A loan of 3 lines gets 5 filler rows, so each copy has 8 and the voucher 16; one of 10 lines
  // gets none and makes 20. QRENGLON starts again at 1 in each copy.
  for (ULONG copy : {1u, 2u}) {
    ULONG n = 0;
    // Taken by value, so numbering the first copy leaves `rows` unchanged for the second.
    for (VoucherRow r : rows) {
      r.QTIPO = copy;
      r.QRENGLON = ++n;
      voucher.Add(r);
    }
  }
}

report::ReportRunResult PrintVoucher(const Voucher& voucher, const std::string& title, report::ReportUi& ui,
                                     report::PrinterDevice& printer) {
  report::Report<VoucherRow> report;
  report::Band* detail = nullptr;
  Build(report, title, detail);
  // The run gets a queue of its own, as the voucher passed in is const.
  Voucher rows = voucher;
  return report::RunQueueReport(report, *detail, rows, ui, printer, kReport.Settings());
}

// Remembers the voucher in use before, so uses can nest. The objects must be destroyed on the same
// thread and in the reverse order of their making, or `current` would return to the wrong one. The
// previous one is kept as void* because InUse is known only in this source.
VoucherInUse::VoucherInUse(Voucher& voucher, Str<100>& title) : previous_(current) {
  current = new InUse{&voucher, &title};
}
VoucherInUse::~VoucherInUse() {
  // Frees just the pair of pointers; the voucher and the title remain the caller's.
  delete current;
  current = static_cast<InUse*>(previous_);
}

}  // namespace kvl::tools

namespace kvl {

// Takes no arguments: a VoucherInUse must be alive on this thread for anything to print.
void ReporteVale() { tools::kReport.Run(); }

}  // namespace kvl
