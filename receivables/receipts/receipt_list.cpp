// The income receipts list "Captura Ingresos" (BrowseKVL01900), the way into
// the receipt form, and its report "Reporte de Ingresos" (ReporteKVL01900).
// The client tab and column follow the receivables' client key setting.
#include "common/catalog/catalog.h"
#include "common/catalog/key_kind.h"
#include "common/catalog/main_list.h"
#include "receivables/receipts/receipt_form.h"
#include "runtime/abc/error/request.h"
#include "tables/clients.h"
#include "tables/collections.h"
#include "tables/drivers_routes.h"
#include "tables/receivables.h"

namespace kvl {

using namespace catalog;

namespace {

// The style numbers rowStyle answers below. They must match the numbers given to c.styles; 0 is
// kept for a row that gets neither style.
constexpr int kPending = 1, kApplied = 2;
// The columns compared by the row style: income and applied.
constexpr std::size_t kIncomeColumn = 6, kAppliedColumn = 7;

// Builds the list for one client key setting. The setting changes just the widths of the two
// "Cliente" columns and the field the client tab filters by; tabs, joins and print fields are the
// same in both variants.
Member Receipts(bool numeric) {
  using F = KVL01900::F;
  Member c{Access::KVL01900, Relate::KVL01900};
  c.title = "Captura Ingresos";
  c.entity = "Ingreso";
  c.asksPermission = false;
  // KVL01700 and KVL01710 are read through the same field set KVL01700::F but as two separate
  // accesses, so one row can show its payment type and its credit note type side by side.
  const FieldRef clientName{Access::KVL00100, KVL00100::F::KVL00102}, clientId{Access::KVL00100, KVL00100::F::KVL00101},
      clientKey{Access::KVL00100, KVL00100::F::KVL00101A}, bankName{Access::KVL03700, KVL03700::F::KVL03702},
      bankId{Access::KVL03700, KVL03700::F::KVL03701}, paymentName{Access::KVL01700, KVL01700::F::KVL01702},
      paymentId{Access::KVL01700, KVL01700::F::KVL01701}, creditName{Access::KVL01710, KVL01700::F::KVL01702},
      creditId{Access::KVL01710, KVL01700::F::KVL01701};
  c.joins = {Related(Access::KVL00100, KVL01900::FKID_CLIENTE), Related(Access::KVL03700, KVL01900::FKID_BANCO),
             Related(Access::KVL01700, KVL01900::FKID_TMOVPAGO), Related(Access::KVL01710, KVL01900::FKID_TMOVNCRE)};
  // Columns of width 0 take up no room but keep their place in the row. That is why the unused
  // client column gets width 0 instead of being left out: income and applied stay at positions 6
  // and 7 under either setting, where rowStyle looks for them. A column inserted before them means
  // changing kIncomeColumn and kAppliedColumn too.
  c.columns = {{"Iden.", 28, ui::Align::Right, "n_9", F::KVL01901},
               {"F.Operación", 44, ui::Align::Left, "d06b", F::KVL01904},
               {"Cliente", numeric ? 32 : 0, ui::Align::Right, "n_6", F::KVL01906},
               {"Cliente", numeric ? 0 : 32, ui::Align::Left, "s6", F::KVL01906A},
               {"Nombre del Cliente", 160, ui::Align::Left, "s50", clientName},
               {"Banco", 0, ui::Align::Right, "n_4", F::KVL01905},
               {"Ingreso", 60, ui::Align::Right, "n-14.2", F::KVL01910},
               {"Aplicado", 60, ui::Align::Right, "n-14.2", F::KVL01911},
               {"Banco", 100, ui::Align::Left, "s30", bankName},
               {"Pago", 0, ui::Align::Right, "n_4", F::KVL01907},
               {"Pago", 100, ui::Align::Left, "s30", paymentName},
               {"Nota de Credito", 0, ui::Align::Right, "n_4", F::KVL01908},
               {"Nota de Crédito", 100, ui::Align::Left, "s30", creditName},
               {"F. Captura", 44, ui::Align::Left, "d06b", F::KVL01902},
               {"Colaborador", 30, ui::Align::Right, "n_4", F::KVL01903},
               {"Id Cliente", 0, ui::Align::Right, "n_6", clientId},
               {"Id Banco", 0, ui::Align::Right, "n_4", bankId},
               {"Id Pago", 0, ui::Align::Right, "n_4", paymentId},
               {"Id Nota de Crédito", 0, ui::Align::Right, "n_4", creditId}};
  // Fully applied receipts in grey, the others in blue.
  for (const auto& [number, colour] : {std::pair{kPending, ui::Rgb(0, 0, 160)}, std::pair{kApplied, ui::Rgb(192, 192, 192)}}) {
    ui::ListStyle s;
    s.number = number;
    s.text = colour;
    c.styles.push_back(s);
  }
  // Compares the cells as strings, not as amounts, so the two columns need to keep a common
  // picture (both "n-14.2" now). An income of 1500.00 with 1500.00 applied answers 2, with 1200.00
  // applied 1. Anything unequal counts as pending, and a row too short to hold both cells answers
  // 0.
  c.rowStyle = [](const std::vector<std::string>& cells) {
    if (cells.size() <= kAppliedColumn) return 0;
    return cells[kIncomeColumn] == cells[kAppliedColumn] ? kApplied : kPending;
  };

  SortTab byClient{"&3) Por Cliente", &KVL01900::FKID_CLIENTE, "", "", LocatorKind::Incremental};
  // The client is picked by name either way; the setting decides which pair ties receipt and
  // client together, the number (KVL01906 with clientId) or the key (KVL01906A with clientKey).
  // The pair has to match the column shown above.
  byClient.chosen = numeric ? Chosen("Selecciona Cliente", "BrowseKVL00100", clientName, F::KVL01906, clientId, " del cliente ")
                            : Chosen("Selecciona Cliente", "BrowseKVL00100", clientName, F::KVL01906A, clientKey,
                                     " del cliente ");
  SortTab byBank{"&4) Por Banco", &KVL01900::FKID_BANCO, "", "", LocatorKind::Incremental};
  byBank.chosen = Chosen("Selecciona Banco", "BrowseKVL03700", bankName, F::KVL01905, bankId, " del banco ");
  SortTab byPayment{"&5) Por T.M. de Pago", &KVL01900::FKID_TMOVPAGO, "", "", LocatorKind::Incremental};
  // The type lists answer in their own buffers.
  byPayment.chosen = Chosen("Selecciona T. Movimiento", "BrowseKVL01700", paymentName, F::KVL01907, paymentId,
                            " del tipo de Pago ");
  SortTab byCredit{"&6) Por T.M. de Nota de Crédito", &KVL01900::FKID_TMOVNCRE, "", "", LocatorKind::Incremental};
  byCredit.chosen = Chosen("Selecciona T.Movimiento", "BrowseKVL01710", creditName, F::KVL01908, creditId,
                           " del tipo de Nota de Crédito ");
  // The position here is the order number titleSuffix receives, counted from 1, so moving a tab
  // means changing the suffixes as well.
  c.tabs = {{"&1) Por Identificador", &KVL01900::PKID_INGRESO, "Identificador:", "n_9b", LocatorKind::Incremental},
            {"&2) Por Fecha de Operación", &KVL01900::AKFOPERACION, "", "", LocatorKind::Incremental},
            byClient,
            byBank,
            byPayment,
            byCredit};
  // Words only the first two orders. The other four answer an empty suffix here, their wording
  // being given in each tab's Chosen.
  c.titleSuffix = [](int order, const ListWindow&) {
    return std::string(order == 1 ? " ordenado por identificador" : order == 2 ? " ordenado por fecha de operación" : "");
  };
  c.mainList = MainList{.iniFile = "KvlCar.INI", .queries = false};
  c.rowButtons = {{"&Consulta", "Consulta el registro",
                   [](ListWindow&) { CallWithRequest(Request::View, UpdateKVL01900); }, false}};

  c.reportTitle = "Reporte de Ingresos";
  c.nothingText = "No hay registros para imprimir  .. ";
  c.nothingCaption = "A V I S O";
  // The names on the left are what the report's columns refer to. ReporteDeIngresos copies this
  // list, so renaming an entry here requires the same change in its reportColumns.
  c.print = {{"QKVL01901", F::KVL01901},
             {"QKVL01902", F::KVL01902},
             {"QBANCO", bankName, 30},
             {"QKVL01906", F::KVL01906},
             {"QKVL01906A", F::KVL01906A},
             {"QCLIENTE", clientName, 40},
             {"QKVL01909", F::KVL01909},
             {"QKVL01910", F::KVL01910},
             {"QKVL01911", F::KVL01911}};
  return c;
}

}  // namespace

// Built on the first call and kept until the program ends, so the reference may be held. The
// static's initialisation runs once even when threads arrive together.
const Member& IngresosNumericos() {
  static const Member m = Receipts(true);
  return m;
}

const Member& IngresosPorClave() {
  static const Member m = Receipts(false);
  return m;
}

// One report serves both key settings, since it prints the client's number and key in neighbouring
// columns. Borrowing the print fields from the numeric list loses nothing: Receipts fills them
// without looking at its flag.
const Member& ReporteDeIngresos() {
  static const Member m = [] {
    Member c = QueueReport(Access::KVL01900, Relate::KVL01900);
    c.print = IngresosNumericos().print;
    c.reportColumns = {{"Ingreso", 0, 500, "n_9", "QKVL01901", report::HAlign::Right},
                       {"Fecha", 560, 650, "d06b", "QKVL01902"},
                       {"Cliente", 1260, 500, "n_6", "QKVL01906", report::HAlign::Right},
                       {"", 1800, 450, "s6", "QKVL01906A"},
                       {"", 2300, 2400, "s40", "QCLIENTE"},
                       {"Banco", 4750, 1300, "s20", "QBANCO"},
                       {"Referencia", 6100, 1300, "s20", "QKVL01909"},
                       {"Importe", 7450, 1100, "n-14.2", "QKVL01910", report::HAlign::Right},
                       {"Aplicado", 8600, 1100, "n-14.2", "QKVL01911", report::HAlign::Right}};
    c.totals = ReportTotals{.sumsCaption = "Totales:", .sumsCaptionX = 6100};
    // Positions 7 and 8 are "Importe" and "Aplicado", counted from 0. Each sum is a copy of its
    // column, so it keeps the x, width and picture and prints right under it (7450 and 8600); only
    // the caption is cleared. Adding or moving a report column before them shifts these indexes.
    for (std::size_t i : {7u, 8u}) {
      ReportColumn sum = c.reportColumns[i];
      sum.caption.clear();
      c.totals->sums.push_back(sum);
    }
    c.offersPdf = true;
    c.pdfName = "ReporteIngresos";
    return c;
  }();
  return m;
}

void BrowseKVL01900() {
  // The setting is asked at each opening, and each variant is a static of its own, so choosing one
  // never alters the other.
  BrowseCatalog(NumericKeys(Access::KVL01000, KVL01000::F::KVL01001) ? IngresosNumericos() : IngresosPorClave());
}
void ReporteKVL01900() { ReportCatalog(ReporteDeIngresos()); }

namespace {
// Registered under the numeric variant whatever the setting is; the variant actually shown is
// chosen in BrowseKVL01900 when the list is opened. The function is handed over, not its result.
const Registration registerList(IngresosNumericos, {{"BrowseKVL01900", BrowseKVL01900}});
const Registration registerReport(ReporteDeIngresos, {{"ReporteKVL01900", ReporteKVL01900}});
}  // namespace

}  // namespace kvl
