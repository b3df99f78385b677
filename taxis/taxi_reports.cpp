// The seven taxi list reports: their queues, columns and totals.
#include "taxis/taxi_reports.h"

#include <string>
#include <tuple>
#include <vector>

#include "runtime/core/decimal.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "tables/collaborators.h"
#include "tables/drivers_routes.h"
#include "tables/taxi_receipts.h"
#include "tables/taxis.h"
#include "tables/tools_and_taxi_expenses.h"
#include "tables/units.h"

namespace kvl::taxis {

using namespace catalog;
using report::HAlign;

namespace {

// The driver's name as the reports print it; a report whose number is not a driver's takes its
// QNOMOPERA from another table instead.
const FieldRef kDriverName{Access::KVL03600, KVL03600::F::KVL03402};

// A detail column of an amount, right-aligned.
ReportColumn Amount(const char* caption, report::Units x, const char* field) {
  // The picture set here does more than format: Totals recognises an amount column by it, so a
  // column built through Amount is also summed in the totals band.
  return {caption, x, 780, kAmountPicture, field, HAlign::Right};
}

// The totals band, in the detail lines' font: the count after its caption
// (placed where the longest caption ends) and the sums of the amount
// columns under them.
ReportTotals Totals(const Member& m, const char* caption, const char* countPicture = "n_6") {
  // Works from the columns already in `m`, so it has to be called after the last amount column is
  // added; one pushed later would print in the lines but have no sum.
  ReportTotals t{.countCaption = caption, .captionX = 94, .countX = 1750, .countWidth = 500,
                 .countPicture = countPicture, .font = report::Font{"Trebuchet MS", 7, 400}};
  for (const ReportColumn& c : m.reportColumns) {
    // Numbers, dates and texts use other pictures and are passed over. A report with no amount
    // column, such as the assignments, gets the count alone.
    if (c.picture != kAmountPicture) continue;
    // The copy keeps the column's position, width and queue field, which puts the sum right under
    // its figures. Only the caption is dropped, and the column in `m` is not touched.
    ReportColumn sum = c;
    sum.caption.clear();
    t.sums.push_back(sum);
  }
  return t;
}

// The columns of a number and a name under one caption.
void NumberAndName(std::vector<ReportColumn>& columns, const char* caption, report::Units numberX,
                   report::Units nameX) {
  // The queue names are fixed, so a report using this must fill QNUMOPERA and QNOMOPERA in its
  // `print` list, whatever the pair stands for there. The name column has an empty caption because
  // the number's caption serves both.
  columns.push_back({caption, numberX, 250, "n_3", "QNUMOPERA", HAlign::Right});
  columns.push_back({"", nameX, 2300, "s40", "QNOMOPERA"});
}

// The queue and columns a remittance and a provisional ticket share after
// their number.
void DocumentPrint(Member& c, AccessRef table, const char* numberField, const std::vector<storage::FieldName>& f) {
  // `f` is read by position and needs eight entries: number, date, driver, rent, savings, charges,
  // credits, total. A shorter list would be read past its end, and two swapped entries would print
  // under each other's caption without any error. `table` is captured by value and must be the
  // table those fields belong to.
  const auto own = [table](storage::FieldName n) { return FieldRef{table, n}; };
  // This assignment replaces whatever `print` held, so a caller adds its own extra fields after
  // calling DocumentPrint, not before.
  c.print = {{numberField, own(f[0])},          {"QFASIGNA", own(f[1])},        {"QNUMOPERA", own(f[2])},
             {"QNOMOPERA", kDriverName, 40},    {"QRENTA", own(f[3])},          {"QAHORRO", own(f[4])},
             {"QCARGOS", own(f[5])},            {"QCREDITO", own(f[6])},        {"QTOTAL", own(f[7])}};
}

}  // namespace

// Shared with TaxiList, so a list prepared there and a report prepared here show the same text,
// caption and icon when there are no rows.
void NothingToPrintBox(Member& m) {
  m.nothingText = kNothingToPrint;
  m.nothingCaption = kNotice;
  m.nothingIcon = ui::MessageIcon::Asterisk;
}

// Fills the report part of a member the caller already has, leaving its other settings alone,
// unlike the reports further down, which build a member of their own.
void AssignmentReport(Member& c) {
  using F = KVL20500::F;
  c.reportTitle = "Reporte de Asignación de Unidades";
  // Each name here is what a report column refers to by text, so renaming one means renaming it in
  // `reportColumns` as well. The text sizes agree with the column pictures: 40 with s40, 10 with
  // s10, 7 with s7.
  c.print = {{"QIDENTIFICADOR", {Access::KVL20500, F::KVL20501}},
             {"QFASIGNA", {Access::KVL20500, F::KVL20504}},
             {"QNUMOPERA", {Access::KVL20500, F::KVL20505}},
             {"QNOMOPERA", kDriverName, 40},
             {"QUNIDAD", {Access::KVL03210, KVL03210::F::KVL03212}, 10},
             {"QPLACAS", {Access::KVL03210, KVL03210::F::KVL03217}, 7},
             {"QFENTREGA", {Access::KVL20500, F::KVL20511}}};
  c.reportColumns = {{"Iden.", 83, 450, "n_6", "QIDENTIFICADOR", HAlign::Right},
                     {"Fecha", 563, 680, "d06b", "QFASIGNA", HAlign::Right}};
  // The columns are pushed in the order they stand across the page, so this call comes between the
  // date at 563 and the unit at 5135.
  NumberAndName(c.reportColumns, "Operador", 1281, 1552);
  c.reportColumns.push_back({"Unidad", 5135, 700, "s10", "QUNIDAD"});
  c.reportColumns.push_back({"Placas", 5885, 550, "s7", "QPLACAS"});
  c.reportColumns.push_back({"Entrega", 6594, 680, "d06b", "QFENTREGA", HAlign::Right});
  c.totals = Totals(c, "Total de Asignaciones:");
  NothingToPrintBox(c);
}

void MovementReport(Member& c) {
  using F = KVL20600::F;
  const auto own = [](storage::FieldName n) { return FieldRef{Access::KVL20600, n}; };
  c.reportTitle = "Reporte de Movimientos por Operador";
  // The final balance is worked out from the row in the TSADE buffer: initial 100, charges 50 and
  // credits 30 give 120. The list after the function names the three fields it reads; a field
  // added to the sum belongs in that list too.
  c.print = {{"QIDENTIFICADOR", own(F::KVL20601)},
             {"QFASIGNA", own(F::KVL20602)},
             {"QNUMOPERA", own(F::KVL20605)},
             {"QNOMOPERA", kDriverName, 40},
             {"QTMOVTO", {Access::KVL20700, KVL20700::F::KVL20702}, 20},
             {"QSALINI", own(F::KVL20608)},
             {"QCARGOS", own(F::KVL20609)},
             {"QCREDITO", own(F::KVL20610)},
             // The account's balance of the row, never a stored figure.
             {"QSALFIN", own(F::KVL20608), 0,
              [] { return report::Value(Number(TSADE.KVL20608) + Number(TSADE.KVL20609) - Number(TSADE.KVL20610)); },
              {own(F::KVL20608), own(F::KVL20609), own(F::KVL20610)}}};
  c.reportColumns = {{"Iden.", 83, 450, "n_6", "QIDENTIFICADOR", HAlign::Right},
                     {"Fecha", 479, 680, "d06b", "QFASIGNA", HAlign::Right}};
  NumberAndName(c.reportColumns, "Operador", 1125, 1396);
  c.reportColumns.push_back({"Tipo de Movimiento", 4021, 1150, "s20", "QTMOVTO"});
  c.reportColumns.push_back(Amount("Saldo Inicial", 5229, "QSALINI"));
  c.reportColumns.push_back(Amount("Cargos", 5740, "QCARGOS"));
  c.reportColumns.push_back(Amount("Créditos", 6271, "QCREDITO"));
  c.reportColumns.push_back(Amount("Saldo Final", 6865, "QSALFIN"));
  // All four amounts are summed, balances included, and the sums keep the relation of the rows.
  // Rows of 100 + 50 - 30 = 120 and 0 + 80 - 80 = 0 total 100, 130, 110 and 120, and 100 + 130 -
  // 110 is again 120.
  c.totals = Totals(c, "Total de Movimientos:");
  NothingToPrintBox(c);
}

// A plain list of number, description and nature, with no amounts. It leaves the member's box for
// an empty report as the caller set it, since NothingToPrintBox is not called here.
void ConceptReport(Member& c) {
  using F = KVL20720::F;
  c.reportTitle = "Reporte de conceptos de gastos";
  c.print = {{"QIDENTIFICADOR", {Access::KVL20720, F::KVL20721}},
             {"QDESCRIPCION", {Access::KVL20720, F::KVL20722}, 30},
             {"QNATURALEZA", {Access::KVL20720, F::KVL20723}, 10}};
  c.reportColumns = {{"Iden.", 292, 300, "n_3", "QIDENTIFICADOR", HAlign::Right},
                     {"Descripción", 708, 2400, "s30", "QDESCRIPCION"},
                     {"Naturaleza", 4177, 900, "s10", "QNATURALEZA"}};
  // The band after the last line is empty: nothing counted, nothing summed.
  c.totals.reset();
}

// Reuses the queue names of the movement report for other data: QNUMOPERA and QNOMOPERA carry the
// expense type, QTMOVTO the note, and QSALINI, QCARGOS and QCREDITO the subtotal, I.V.A. and
// total. Go by the captions and fields, not by the queue names.
void ExpenseReport(Member& c) {
  using F = KVL20830::F;
  const auto own = [](storage::FieldName n) { return FieldRef{Access::KVL20830, n}; };
  c.reportTitle = "Reporte de Gastos de Oficina";
  c.print = {{"QIDENTIFICADOR", own(F::KVL20831)},
             {"QFASIGNA", own(F::KVL20837)},
             {"QNUMOPERA", own(F::KVL20833)},
             {"QNOMOPERA", {Access::KVL20720, KVL20720::F::KVL20722}, 40},
             // The note: its series in 4 places, then its folio in 6.
             {"QTMOVTO", own(F::KVL20835), 20,
              [] {
                // Cutting the series to 4 characters first keeps the padding count below from
                // going under zero. A series "AB" gets two blanks and one of 4 characters gets
                // none, so the folio starts at the same place in each note.
                std::string series(text::Truncate(OGTO.KVL20835.View(), 4));
                // Characters are counted here, not bytes, so an accented letter in the series
                // takes one place of the four.
                series.append(4 - text::CharCount(series), ' ');
                return report::Value(series + Format(Number(static_cast<std::int64_t>(OGTO.KVL20836)),
                                                     Picture::Of("n_6")));
              },
              {own(F::KVL20835), own(F::KVL20836)}},
             {"QSALINI", own(F::KVL20838)},
             {"QCARGOS", own(F::KVL20839)},
             {"QCREDITO", own(F::KVL20840)}};
  c.reportColumns = {{"Iden.", 83, 450, "n_6", "QIDENTIFICADOR", HAlign::Right},
                     {"Fecha", 479, 680, "d06b", "QFASIGNA", HAlign::Right}};
  NumberAndName(c.reportColumns, "Tipo de Gasto", 1125, 1396);
  c.reportColumns.push_back({"Nota", 5000, 650, "s10", "QTMOVTO"});
  c.reportColumns.push_back(Amount("SubTotal", 5700, "QSALINI"));
  c.reportColumns.push_back(Amount("I.V.A.", 6300, "QCARGOS"));
  c.reportColumns.push_back(Amount("TOTAL", 6885, "QCREDITO"));
  c.totals = Totals(c, "Total de Notas:");
  NothingToPrintBox(c);
}

// Built once, on the first call, and then shared by the registration and ReporteKVL20800.
const Member& RemittanceReport() {
  static const Member m = [] {
    Member c = QueueReport(Access::KVL20800, Relate::KVL20800);
    c.reportProcedure = "ReporteKVL20800";
    c.reportTitle = "Reporte de Remisiones";
    using F = KVL20800::F;
    // The order is the one DocumentPrint expects, not that of the field numbers: rent and savings
    // (KVL20809, KVL20810) come before charges, credits and total (KVL20806 to KVL20808).
    DocumentPrint(c, Access::KVL20800, "QREMISION",
                  {F::KVL20801, F::KVL20802, F::KVL20804, F::KVL20809, F::KVL20810, F::KVL20806, F::KVL20807,
                   F::KVL20808});
    // The flag is read from the MREM buffer and turned into a letter: 0 prints "N", any other
    // value "S". It is added after DocumentPrint, which would otherwise overwrite it.
    c.print.push_back({"QIMPRESO", {Access::KVL20800, F::KVL20811}, 1,
                       [] { return report::Value(std::string(MREM.KVL20811 != 0 ? "S" : "N")); },
                       {{Access::KVL20800, F::KVL20811}}});
    // The same rule as the line before, on KVL20812: the value itself is not printed, only whether
    // it is other than 0.
    c.print.push_back({"QCANCELADO", {Access::KVL20800, F::KVL20812}, 1,
                       [] { return report::Value(std::string(MREM.KVL20812 != 0 ? "S" : "N")); },
                       {{Access::KVL20800, F::KVL20812}}});
    c.reportColumns = {{"Remisión", 146, 600, "n_6", "QREMISION", HAlign::Right},
                       {"Fecha", 531, 680, "d06b", "QFASIGNA", HAlign::Right}};
    NumberAndName(c.reportColumns, "Operador", 1125, 1396);
    // Each entry gives caption, position and queue field. The amounts are pushed before Totals
    // runs below, so the five of them get a sum.
    for (const auto& [caption, x, field] :
         std::vector<std::tuple<const char*, report::Units, const char*>>{{"Renta", 4490, "QRENTA"},
                                                                         {"Ahorro", 5000, "QAHORRO"},
                                                                         {"Cargos", 5510, "QCARGOS"},
                                                                         {"Créditos", 6021, "QCREDITO"},
                                                                         {"TOTAL", 6552, "QTOTAL"}})
      c.reportColumns.push_back(Amount(caption, x, field));
    // One-letter columns for the "S" or "N" made above; their picture is s1, so Totals passes them
    // over.
    c.reportColumns.push_back({"I", 7083, 160, "s1", "QIMPRESO", HAlign::Right});
    c.reportColumns.push_back({"C", 7271, 160, "s1", "QCANCELADO", HAlign::Centre});
    c.totals = Totals(c, "Total de Remisiones:");
    return c;
  }();
  return m;
}

// Has the layout of the remittance report, with the amounts placed further left and a remittance
// number in place of the two letters.
const Member& TicketReport() {
  static const Member m = [] {
    Member c = QueueReport(Access::KVL20850, Relate::KVL20850);
    c.reportProcedure = "ReporteKVL20850";
    c.reportTitle = "Reporte de Tickets Provisionales";
    using F = KVL20850::F;
    // The field names are spelled as in the remittance report, but `F` is here KVL20850's own set,
    // so they point to the ticket table. The table passed and the alias have to change together.
    DocumentPrint(c, Access::KVL20850, "QTICKET",
                  {F::KVL20801, F::KVL20802, F::KVL20804, F::KVL20809, F::KVL20810, F::KVL20806, F::KVL20807,
                   F::KVL20808});
    // In this report QREMISION is the remittance number stored in the ticket; the ticket's own
    // number goes under QTICKET.
    c.print.push_back({"QREMISION", {Access::KVL20850, F::KVL20815}});
    c.reportColumns = {{"Ticket", 146, 600, "n_6", "QTICKET", HAlign::Right},
                       {"Fecha", 531, 680, "d06b", "QFASIGNA", HAlign::Right}};
    NumberAndName(c.reportColumns, "Operador", 1125, 1396);
    for (const auto& [caption, x, field] :
         std::vector<std::tuple<const char*, report::Units, const char*>>{{"Renta", 4344, "QRENTA"},
                                                                         {"Ahorro", 4854, "QAHORRO"},
                                                                         {"Cargos", 5365, "QCARGOS"},
                                                                         {"Créditos", 5875, "QCREDITO"},
                                                                         {"TOTAL", 6406, "QTOTAL"}})
      c.reportColumns.push_back(Amount(caption, x, field));
    c.reportColumns.push_back({"Remisión", 7000, 600, "n_6", "QREMISION", HAlign::Right});
    // Every ticket printed counts, converted or pending.
    c.totals = Totals(c, "Total de Remisiones:");
    return c;
  }();
  return m;
}

// The number and name printed are a collaborator's, so the name comes from KVL01600 and not from
// kDriverName. DocumentPrint is not used, because a cut has neither the fields nor the order of a
// remittance.
const Member& CashCutReport() {
  static const Member m = [] {
    Member c = QueueReport(Access::KVL20900, Relate::KVL20900);
    c.reportProcedure = "ReporteKVL20900";
    c.reportTitle = "Reporte de Cortes de Caja";
    using F = KVL20900::F;
    const auto own = [](storage::FieldName n) { return FieldRef{Access::KVL20900, n}; };
    // QTOTAL is worked out from the TMCOR buffer: payments of 900 and expenses of 250 print 650,
    // and expenses above the payments give a negative figure. Both fields are named after the
    // function because it reads them.
    c.print = {{"QFASIGNA", own(F::KVL20901)},
               {"QNUMOPERA", own(F::KVL20902)},
               {"QNOMOPERA", {Access::KVL01600, KVL01600::F::KVL01602}, 40},
               {"QPAGOS", own(F::KVL20904)},
               {"QGASTOS", own(F::KVL20905)},
               // Payments less expenses of the cut, from the row.
               {"QTOTAL", own(F::KVL20904), 0,
                [] { return report::Value(Number(TMCOR.KVL20904) - Number(TMCOR.KVL20905)); },
                {own(F::KVL20904), own(F::KVL20905)}},
               {"QVALORES", own(F::KVL20906)},
               {"QDIFERENCIA", own(F::KVL20907)},
               {"QPENDIENTES", own(F::KVL20908)}};
    c.reportColumns = {{"Fecha", 52, 680, "d06b", "QFASIGNA", HAlign::Right}};
    NumberAndName(c.reportColumns, "Colaborador", 646, 917);
    // The six columns are all amounts, so each gets a sum, and the summed TOTAL equals the summed
    // payments less the summed expenses.
    for (const auto& [caption, x, field] :
         std::vector<std::tuple<const char*, report::Units, const char*>>{{"Pagos", 4302, "QPAGOS"},
                                                                         {"Gastos", 4813, "QGASTOS"},
                                                                         {"TOTAL", 5323, "QTOTAL"},
                                                                         {"Valores", 5833, "QVALORES"},
                                                                         {"Difer.", 6344, "QDIFERENCIA"},
                                                                         {"Rentas", 6896, "QPENDIENTES"}})
      c.reportColumns.push_back(Amount(caption, x, field));
    c.totals = Totals(c, "Total de Cortes:");
    return c;
  }();
  return m;
}

// These take no arguments so that they can be registered by name below; each runs its shared
// member through ReportCatalog.
void ReporteKVL20800() { ReportCatalog(RemittanceReport()); }
void ReporteKVL20850() { ReportCatalog(TicketReport()); }
void ReporteKVL20900() { ReportCatalog(CashCutReport()); }

namespace {
// The name in quotes is the same text the member holds in `reportProcedure`, here and in the two
// registrations after it; change both together.
const Registration regRemittances(RemittanceReport, {{"ReporteKVL20800", ReporteKVL20800}});
const Registration regTickets(TicketReport, {{"ReporteKVL20850", ReporteKVL20850}});
const Registration regCashCuts(CashCutReport, {{"ReporteKVL20900", ReporteKVL20900}});
}  // namespace

}  // namespace kvl::taxis
