// "Captura Liquidaciones": every driver settlement by folio, or one driver's,
// joined to the driver's name. An open settlement is drawn blue and a
// terminated one grey; a terminated one opens in the form only to be
// viewed. "Termina" / "Abre" terminates or re-opens the highlighted
// settlement after a confirmation; the report prints one line per listed
// settlement with its net.
#include "traffic/settlements/settlement_list.h"

#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/catalog/main_list.h"
#include "data/frame/globals.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/window.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/trip_movements.h"
#include "tables/traffic_aliases.h"
#include "tables/trips.h"
#include "traffic/settlements/inclusion.h"
#include "traffic/settlements/settlement_pay.h"

namespace kvl {

using namespace catalog;

namespace settlements {

// The flag is the state the settlement has now, not the one wanted: true asks whether to open it
// again, false whether to terminate it.
std::string TerminateQuestion(ULONG folio, bool terminated) {
  return std::string("¿ Desea ") + (terminated ? "abrir" : "dar por terminada") + " la Liquidación " +
         Format(folio, "n_6") + " ?";
}

// Terminates or re-opens one settlement in a single transaction, so the settlement, the driver's
// marks and the loan totals change together or not at all. The caller's view of the record may be
// old, so the state is read again under the lock before anything is written.
StateWrite WriteSettlementState(ULONG folio, bool terminate) {
  FileManager &settlementsFile = *Access::KVL03900, &drivers = *Access::KVL03600;
  // The fetches below overwrite the shared LIQ and TOPE buffers, which the calling list still
  // relies on.
  const RecordCopy keptSettlement = settlementsFile.SaveBuffer(), keptDriver = drivers.SaveBuffer();
  // Puts both buffers back on every return path. It is declared before the open tables and the
  // transaction, so it is destroyed after them and the buffers are restored last. It holds only
  // references, so the two kept copies must be declared ahead of it.
  struct Restore {
    FileManager &s, &d;
    const RecordCopy &ks, &kd;
    ~Restore() {
      s.RestoreBuffer(ks);
      d.RestoreBuffer(kd);
    }
  } restore{settlementsFile, drivers, keptSettlement, keptDriver};
  OpenTables open({&settlementsFile, &drivers, &*Access::KVL03610, &*Access::KVL03930, &*Access::KVL13900});
  Transaction t({&settlementsFile, &drivers, &*Access::KVL03610, &*Access::KVL03930, &*Access::KVL13900});
  // With no transaction there is nothing to roll back, and no record has been read or written yet.
  if (!t.Begun()) return {StateWrite::NotBegun};
  // Locked for the transaction: another station's write of the settlement
  // waits for this one and then reads what it wrote.
  if (!FetchForUpdate(KVL03900::PKID_LIQUIDACION, folio)) {
    t.Rollback();
    return {StateWrite::Gone};
  }
  // A nonzero KVL03912 means terminated. If the caller wants to terminate (true) and the date is
  // already set (true), the two match and nothing is written; re-opening an open settlement
  // matches as false and false. Without this test, a second station's request would repeat the
  // work.
  if ((LIQ.KVL03912 != 0) == terminate) {
    t.Rollback();
    return {StateWrite::AlreadyThere};
  }
  // The termination date is the settlement's own final date, not today's; re-opening sets it back
  // to zero.
  LIQ.KVL03912 = terminate ? LIQ.KVL03914 : 0;
  // Copied out of the buffer because the driver and loan steps need them after the settlement has
  // been written.
  const ULONG driver = LIQ.KVL03902, end = LIQ.KVL03914;
  if (settlementsFile.TryUpdate() != Level::Benign) {
    t.Rollback();
    return {StateWrite::Failed, kSettlementFailed};
  }
  // A driver deleted meanwhile is left alone.
  if (FetchForUpdate(KVL03600::PKID_OPERADOR, driver)) {
    // These two marks on the driver only rise. With 120 stored, folio 115 leaves it alone and
    // folio 130 replaces it. Re-opening passes through here too and does not lower either mark.
    if (TOPE.KVL03641 < folio) TOPE.KVL03641 = folio;
    if (TOPE.KVL03642 < end) TOPE.KVL03642 = end;
    if (drivers.TryUpdate() != Level::Benign) {
      t.Rollback();
      return {StateWrite::Failed, kStateDriverFailed};
    }
  }
  // The instalments in this settlement count towards the loans only while
  // it is terminated.
  if (!LoanTotals(driver, static_cast<LONG>(end))) {
    t.Rollback();
    return {StateWrite::Failed, kStateLoanTotalsFailed};
  }
  // A failed commit shares the kind used for a transaction that never began, so TellStateWrite
  // stays silent for both.
  if (t.Commit() != Level::Benign) return {StateWrite::NotBegun};
  return {StateWrite::Done};
}

// The direction matters only for AlreadyThere, where it picks which of two messages explains that
// the settlement had changed in the meantime. The failure text is read only for Failed, the one
// kind returned with a text.
void TellStateWrite(const StateWrite& what, bool terminate) {
  switch (what.kind) {
    case StateWrite::Gone: ui::MESSAGE(kSettlementGone, kNotice, ui::MessageIcon::Exclamation); break;
    case StateWrite::AlreadyThere:
      ui::MESSAGE(terminate ? kTerminatedMeanwhile : kOpenedMeanwhile, kNotice, ui::MessageIcon::Exclamation);
      break;
    case StateWrite::Failed:
      ui::MESSAGE(std::string(what.failed) + "|" + kNothingChanged, kNotice, ui::MessageIcon::Exclamation);
      break;
    // The transaction's own failure was reported by the file layer.
    case StateWrite::NotBegun:
    case StateWrite::Done: break;
  }
}

}  // namespace settlements

namespace {

// The cells the button and the colour read (0-based).
enum Cell : std::size_t { kFolioCell = 0, kTerminatedCell = 1 };
// Each number must equal that of a style defined in the list's styles, because the row style
// function returns it to choose the colour.
enum Style : int { kOpenStyle = 1, kTerminatedStyle = 2 };
// This is the id of the first row button, so "Termina" has to stay first among the row buttons.
enum : ui::ControlId { kTerminateButton = kRowButtons };

// A column past the end of the row counts as blank, and the size is tested first so the cell is
// never read out of range. A cell holding only spaces is blank too.
bool Blank(const std::vector<std::string>& cells, std::size_t column) {
  return column >= cells.size() || text::Clip(text::TrimLeft(cells[column])).empty();
}

// The highlighted row's cells; none while the list shows no row.
const std::vector<std::string>* SelectedCells(const ListWindow& lw) {
  const auto& rows = lw.list.Rows();
  const int selected = lw.list.Selection();
  // The selection counts from 1 and the rows from 0, so selection 3 gives rows[2]. Zero, or a
  // number beyond the rows, gives null. The pointer leads into the list's own rows, so use it at
  // once and don't keep it.
  if (rows.empty() || selected < 1 || static_cast<std::size_t>(selected) > rows.size()) return nullptr;
  return &rows[static_cast<std::size_t>(selected - 1)].cells;
}

// The terminate button follows the highlighted row.
void ShowTerminate(ListWindow& lw) {
  const std::vector<std::string>* cells = SelectedCells(lw);
  // The date column's picture ends in "b", which shows a zero date as blank, so a filled cell
  // means terminated. With no row selected the button falls back to "Termina".
  const bool terminated = cells && !Blank(*cells, kTerminatedCell);
  lw.window.Set(kTerminateButton, ui::Prop::Text, std::string(terminated ? "Abre" : "Termina"));
  const std::string tip = terminated ? "Abre Liquidación" : "Termina Liquidación";
  lw.window.Set(kTerminateButton, ui::Prop::Tip, tip);
}

// A terminated settlement is only viewed until it is re-opened.
void Guard(ListWindow&) {
  // Inserting and viewing pass through untouched; only a change or a delete can be turned into a
  // view.
  if (GLOBALREQUEST != Request::Change && GLOBALREQUEST != Request::Delete) return;
  if (LIQ.KVL03912 == 0) return;
  ui::MESSAGE(settlements::kAlreadyTerminated, settlements::kNotice, ui::MessageIcon::Exclamation);
  // The request is replaced, not cancelled, so the form still opens after the message.
  GLOBALREQUEST = Request::View;
}

// Works out the direction from the buffered record. Another station may act while the question is
// on screen; WriteSettlementState then finds the state already reached and the user is told so.
void Terminate(ListWindow&) {
  const ULONG folio = LIQ.KVL03901;
  const bool terminate = LIQ.KVL03912 == 0;
  // The question takes the present state, hence the negation. No is the default button, so a stray
  // Enter changes nothing.
  if (ui::MESSAGE(settlements::TerminateQuestion(folio, !terminate), settlements::kConfirm, ui::MessageIcon::Question,
                  ui::button::Yes | ui::button::No, ui::button::No) != ui::button::Yes)
    return;
  settlements::TellStateWrite(settlements::WriteSettlementState(folio, terminate), terminate);
}

const std::vector<QueryField>& QueryFields() {
  using F = KVL03900::F;
  static const std::vector<QueryField> fields = {
      {"LIQ:Folio de la Liquidación", F::KVL03901, "@n_6", 4},
      {"LIQ:Identificador del Operador", F::KVL03902, "@n_3", 4},
      {"LIQ:Fecha", F::KVL03903, "@d06b", 4},
      {"LIQ:Importe de Liquidación", F::KVL03904, "@n-14.2", 10},
      {"LIQ:Abonos", F::KVL03905, "@n-14.2", 10},
      {"LIQ:Cargos Comprobados", F::KVL03906, "@n-14.2", 10},
      {"LIQ:Cargos sin comprobar", F::KVL03907, "@n-14.2", 10},
      {"LIQ:Importe de Combustible", F::KVL03908, "@n-14.2", 10},
      {"LIQ:Importe de ISSS", F::KVL03909, "@n-14.2", 10},
      {"LIQ:Importe de IMSS", F::KVL03910, "@n-14.2", 10},
      {"LIQ:Importe de INFONAVIT", F::KVL03911, "@n-14.2", 10},
      {"LIQ:Fecha de Terminación", F::KVL03912, "@d06", 4},
      {"LIQ:Fecha Inicial", F::KVL03913, "@d06b", 4},
      {"LIQ:Fecha Final", F::KVL03914, "@d06b", 4},
      {"LIQ:Tipo de Poliza", F::KVL03915, "@s2", 2},
      {"LIQ:Folio de la Póliza", F::KVL03916, "@n_6", 4},
      {"LIQ:Salario Base", F::KVL03917, "@n-14.2", 10},
      {"LIQ:Colaborador que documenta", F::KVL03918, "@n_3", 4},
      {"LIQ:Referencia", F::KVL03919, "@s20", 20},
      {"LIQ:Fecha de Pago", F::KVL03920, "@d06b", 4}};
  return fields;
}

// Ties a field to the settlements file, as opposed to the driver fields, which name the joined
// file.
FieldRef Own(storage::FieldName f) { return {Access::KVL03900, f}; }

}  // namespace

// The one description shared by the list and the report, built on the first call and kept for the
// life of the program.
const Member& Liquidaciones() {
  static const Member m = [] {
    Member c{Access::KVL03900, Relate::KVL03900};
    c.title = "Captura Liquidaciones";
    c.listProcedure = "BrowseKVL03900";
    c.reportProcedure = "ReporteKVL03900";
    c.formProcedure = "UpdateKVL03900";
    c.entity = "Liquidación";
    // Who opens it is the menu's to decide.
    c.asksPermission = false;
    using F = KVL03900::F;
    const FieldRef driver{Access::KVL03600, KVL03600::F::KVL03402}, driverId{Access::KVL03600, KVL03600::F::KVL03601};
    c.joins = {Related(Access::KVL03600, KVL03900::FKID_OPERADOR)};
    using ui::Align;
    const auto amount = [](const char* header, storage::FieldName f) {
      return ListColumn{header, 56, Align::Right, "n-14.2", Own(f)};
    };
    // The first two columns must stay in this order: the colour and the button read the folio as
    // cell 0 and the termination date as cell 1. The last two have zero width and carry the
    // driver's id, once from the settlement and once from the driver record.
    c.columns = {{"Liquidación", 40, Align::Right, "n_6", F::KVL03901},
                 {"F.Terminación", 48, Align::Right, "d06b", F::KVL03912},
                 {"{Operador}", 150, Align::Left, "s60", driver},
                 {"F.Inicial", 48, Align::Right, "d06b", F::KVL03913},
                 {"F.Final", 48, Align::Right, "d06b", F::KVL03914},
                 amount("Comisión", F::KVL03904),
                 amount("Anticipos/Abonos", F::KVL03905),
                 amount("Gastos comprobados", F::KVL03906),
                 amount("Gastos sin comprobar", F::KVL03907),
                 amount("Combustible", F::KVL03908),
                 amount("ISSS", F::KVL03909),
                 amount("IMSS", F::KVL03910),
                 amount("INFONAVIT", F::KVL03911),
                 {"Identificador", 0, Align::Right, "n_6", F::KVL03902},
                 {"Identificador", 0, Align::Right, "n_6", driverId}};
    ChosenRow byDriver = Chosen("Selecciona {Operador}", "BrowseKVL03600", driver, F::KVL03902, driverId,
                                " del operador ");
    byDriver.tip = "Busca {Operador}";
    byDriver.fromBuffer = true;
    byDriver.primesInsert = true;
    c.tabs = {{"&1) Por Liquidación", &KVL03900::PKID_LIQUIDACION, "Liquidación:", "n_6b", LocatorKind::Incremental},
              {"&2) Por {Operador}", &KVL03900::FKID_OPERADOR, "", "n_6b", LocatorKind::Step, {}, byDriver}};
    const auto style = [](int number, ui::Colour colour) {
      return ui::ListStyle{number, colour, ui::None, ui::None, colour, 400};
    };
    c.styles = {style(kOpenStyle, ui::Rgb(0, 0, 160)), style(kTerminatedStyle, ui::Rgb(192, 192, 192))};
    // Judges by the displayed text, with the same test as the button, so colour and caption agree.
    c.rowStyle = [](const std::vector<std::string>& cells) {
      return Blank(cells, kTerminatedCell) ? kOpenStyle : kTerminatedStyle;
    };
    c.beforeForm = Guard;
    c.rowsShown = ShowTerminate;
    c.reads = std::vector<FieldRef>{};
    // "&Termina" in the right-click menu; the button's caption follows the row.
    c.rowButtons = {{"&Termina", "Termina Liquidación", Terminate}};
    c.addControls = [](ui::WindowModel& model) {
      // The lookup may find no button, in which case nothing is renamed. The caption set here is
      // only a start; ShowTerminate replaces it.
      if (ui::Control* b = ui::FindControl(model.controls, kTerminateButton)) {
        b->name = "?Termina";
        b->text = "Termina";
      }
    };
    // Static like the description itself, so the text lasts as long as the main list that is given
    // it.
    static const std::string definitions = QueryDefinitions(QueryFields());
    c.mainList = MainList{"BROWSEKVL03900", definitions, "KvlLiq.INI", "Query:"};

    c.reportTitle = "Reporte de Liquidaciones";
    // Both arguments are ignored, so the title ends the same way on either tab.
    c.titleSuffix = [](int, const ListWindow&) { return std::string(kNumericOrder); };
    using PF = PrintField;
    // The names in quotes link these values to the report columns below. Where a function computes
    // the value, the list after it names the fields it reads from LIQ, and the two must be kept in
    // step. Expenses of 100, 50 and 30 print as 180 in QCCOMPRO.
    c.print = {PF{"QLIQUIDACION", Own(F::KVL03901)},
               PF{"QNOMBRE", driver, 60},
               PF{"QFINI", Own(F::KVL03913)},
               PF{"QFFIN", Own(F::KVL03914)},
               PF{"QTCOMISION", Own(F::KVL03904)},
               PF{"QABONOS", Own(F::KVL03905)},
               PF{"QCCOMPRO", Own(F::KVL03906), 0,
                  [] { return report::Value(Number(LIQ.KVL03906) + Number(LIQ.KVL03907) + Number(LIQ.KVL03908)); },
                  {Own(F::KVL03906), Own(F::KVL03907), Own(F::KVL03908)}},
               PF{"QISSS", Own(F::KVL03909), 0,
                  [] { return report::Value(Number(LIQ.KVL03909) + Number(LIQ.KVL03910) + Number(LIQ.KVL03911)); },
                  {Own(F::KVL03909), Own(F::KVL03910), Own(F::KVL03911)}},
               // Its own net: the stored commission less all three withholdings.
               PF{"QTOTAL", Own(F::KVL03904), 0,
                  [] {
                    // Expenses are added to the commission, and advances are taken off with the
                    // withholdings. A commission of 1000 with expenses of 100, 50 and 30, advances
                    // of 200 and withholdings of 40, 30 and 20 gives 1180 - 290 = 890.
                    return report::Value(Number(LIQ.KVL03904) + Number(LIQ.KVL03906) + Number(LIQ.KVL03907) +
                                         Number(LIQ.KVL03908) -
                                         (Number(LIQ.KVL03905) + Number(LIQ.KVL03909) + Number(LIQ.KVL03910) +
                                          Number(LIQ.KVL03911)));
                  },
                  {Own(F::KVL03904), Own(F::KVL03905), Own(F::KVL03906), Own(F::KVL03907), Own(F::KVL03908),
                   Own(F::KVL03909), Own(F::KVL03910), Own(F::KVL03911)}}};
    using report::HAlign;
    using report::TotalKind;
    // Each column gives its start and then its width: "F.Inicial" runs from 2950 to 3600 and
    // "F.Final" starts at 3650. A change in one width means moving the columns after it.
    c.reportColumns = {{"Liq.", 0, 500, "n_6", "QLIQUIDACION", HAlign::Right},
                       {"Operador", 600, 2300, "s40", "QNOMBRE"},
                       {"F.Inicial", 2950, 650, "d06b", "QFINI", HAlign::Right},
                       {"F.Final", 3650, 650, "d06b", "QFFIN", HAlign::Right},
                       {"Comisión", 4350, 900, "n-14.2", "QTCOMISION", HAlign::Right},
                       {"Anticipos", 5300, 900, "n-14.2", "QABONOS", HAlign::Right},
                       {"Gastos", 6250, 900, "n-14.2", "QCCOMPRO", HAlign::Right},
                       {"Impuestos", 7200, 900, "n-14.2", "QISSS", HAlign::Right},
                       {"Neto", 8150, 900, "n-14.2", "QTOTAL", HAlign::Right}};
    // Skips the folio, the name and the two dates, leaving the five amounts from "Comisión" to
    // "Neto". The copies keep their positions, so each sum falls under its column. A column added
    // before "Comisión" means raising the 4.
    std::vector<ReportColumn> sums(c.reportColumns.begin() + 4, c.reportColumns.end());
    for (ReportColumn& s : sums) s.caption.clear();
    // The count ends at 1900 + 600 = 2500, well short of the first sum at 4350.
    c.totals = ReportTotals{.countCaption = "TOTAL DE LIQUIDACIONES:", .captionX = 0, .countX = 1900,
                            .countWidth = 600, .countPicture = "n_6", .sums = sums};
    c.landscape = true;
    return c;
  }();
  return m;
}

void BrowseKVL03900() { BrowseCatalog(Liquidaciones()); }
void ReporteKVL03900() { ReportCatalog(Liquidaciones()); }

namespace {
// The names must match the procedure names in the description. The function itself is handed over,
// not its result.
const Registration registration(Liquidaciones, {{"BrowseKVL03900", BrowseKVL03900}, {"ReporteKVL03900", ReporteKVL03900}});
}  // namespace

}  // namespace kvl
