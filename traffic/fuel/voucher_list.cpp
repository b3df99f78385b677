// "Captura Vales de Combustible": the fuel vouchers in nine orders, joined to
// their office, collaborators, driver, unit (and its fuel type) and
// supplier. A row is dark blue while the voucher is open, grey once filled
// and red when cancelled. "&Cancela" cancels or reactivates a voucher no
// note has filled; as a picker only an open voucher can be chosen, and the
// choice is kept for the thread that opened the list. The report prints
// every voucher of the order and range shown.
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/catalog/key_kind.h"
#include "common/catalog/main_list.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/window.h"
#include "tables/collaborators.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/suppliers.h"
#include "tables/trip_movements.h"
#include "tables/units.h"
#include "tables/warehouse_movements.h"
#include "traffic/fuel/fuel.h"
#include "traffic/fuel/vouchers.h"

namespace kvl {

using namespace catalog;

namespace {

// The cells the styles and the cancel button read (0-based).
enum Cell : std::size_t {
  // Each value is a position in c.columns, counted from 0, so adding, dropping or moving a column
  // there means changing these too. For example the cancelled flag is the twenty-first column
  // listed, hence 20.
  kOfficeCell = 0, kFolioCell = 1, kSupplierNumberCell = 3, kSupplierKeyCell = 4, kLitresCell = 18, kCancelledCell = 20
};
// RowStyle returns these numbers and c.styles defines one colour for each; a number without a
// matching entry there would leave its rows without a style.
enum Style : int { kOpenStyle = 1, kFilledStyle = 2, kCancelledStyle = 3 };
// The cancel button is the first entry of c.rowButtons and so takes the first row button id.
// Another button placed ahead of it would be the one ShowCancel disables.
enum : ui::ControlId { kCancelButton = kRowButtons };

// Blanks are stripped at both ends, since a right-aligned picture pads on the left. A row too
// short to have the column gives an empty string, which NotZero reads as zero.
std::string CellOf(const std::vector<std::string>& cells, std::size_t column) {
  return column < cells.size() ? std::string(text::Clip(text::TrimLeft(cells[column]))) : std::string();
}

// A number shown that is not zero: any digit but 0.
bool NotZero(const std::string& shown) { return shown.find_first_of("123456789") != std::string::npos; }

// Works on the text shown, not on the record. Cancelled is tested first, so it wins over filled:
// flag "1" gives 3 whatever the litres say; flag "0" with litres "35.000" gives 2, and with
// "0.000" gives 1.
int RowStyle(const std::vector<std::string>& cells) {
  if (NotZero(CellOf(cells, kCancelledCell))) return kCancelledStyle;
  return NotZero(CellOf(cells, kLitresCell)) ? kFilledStyle : kOpenStyle;
}

// The highlighted row's cells; none while the list shows no row.
const std::vector<std::string>* SelectedCells(const ListWindow& lw) {
  // The returned pointer goes into the list's own rows, so use it at once and do not keep it
  // across a reload.
  const auto& rows = lw.list.Rows();
  const int selected = lw.list.Selection();
  // The selection counts from 1 and the rows from 0. With 5 rows, selections 1 to 5 are accepted
  // and become indexes 0 to 4; 0 or 6 gives null, as does an empty list.
  if (rows.empty() || selected < 1 || static_cast<std::size_t>(selected) > rows.size()) return nullptr;
  return &rows[static_cast<std::size_t>(selected - 1)].cells;
}

// A filled voucher can be neither cancelled nor reactivated.
void ShowCancel(ListWindow& lw) {
  // Null cells mean there is no row to act on, so the button is disabled then as well. A cancelled
  // row with no litres keeps it enabled, because the same button reactivates it.
  const std::vector<std::string>* cells = SelectedCells(lw);
  lw.window.Set(kCancelButton, ui::Prop::Disable, !cells || NotZero(CellOf(*cells, kLitresCell)));
}

// Works on the voucher held in VCOM, not on the cells shown, so the highlighted row's record must
// be in that buffer before this runs.
void Cancel(ListWindow&) {
  // The key is copied out of the shared buffer first, so the question and the write name the same
  // voucher even if VCOM is refilled in between.
  const std::string office(VCOM.KVL43941.Clip());
  const ULONG folio = VCOM.KVL43942;
  // The state is taken from the record and tested again here, although ShowCancel disables the
  // button for filled rows: the button follows the cells, and this check follows the buffer.
  const vouchers::State state = vouchers::StateOf(VCOM);
  if (state == vouchers::State::Filled) return;
  const bool cancelled = state == vouchers::State::Cancelled;
  // No is the default button, so a stray Enter changes nothing; any answer other than Yes leaves
  // the voucher as it was.
  if (ui::MESSAGE(vouchers::CancelQuestion(office, folio, cancelled), vouchers::kConfirm, ui::MessageIcon::Question,
                  ui::button::Yes | ui::button::No, ui::button::No) != ui::button::Yes)
    return;
  // The new flag is the opposite of the present one: an open voucher is written with true, a
  // cancelled one with false. The same value goes to TellCancelWrite, so its message matches the
  // direction of the write.
  vouchers::TellCancelWrite(vouchers::WriteCancel(office, folio, !cancelled), !cancelled);
}

// "&Selecciona", a double click or Enter on a row in select mode: the
// voucher as stored must be open; it is then the thread's chosen voucher
// and the list takes the row. Refused, the list stays open.
bool Selecting(ListWindow& w, const ui::Event& e) {
  // Returning false hands the event back to the list for its usual handling; true means it has
  // been dealt with here and the list must not go on to take the row.
  if (e.kind != ui::EventKind::Accepted || !w.list.SelectMode()) return false;
  const bool onList = e.control == kListControl && (e.key == ui::key::MouseLeft2 || e.key == ui::key::Enter);
  // Only the select button, or a double click or Enter on the list itself, counts as choosing.
  // Everything else accepted in the window goes through untouched.
  if (e.control != kSelectControl && !onList) return false;
  // The event carries the row that was clicked, so the selection is moved there before FetchRow
  // reads it; otherwise the previously highlighted row could be the one chosen.
  if (onList && e.hasValue) w.list.SetSelection(static_cast<int>(e.value));
  // With no row to take, or one that cannot be read, the event is swallowed and nothing is chosen.
  if (w.list.Rows().empty() || w.list.Selection() < 1 || !w.list.FetchRow(false)) return true;
  // Office and folio together are the key. They are saved before Fetch, which works on the same
  // VCOM buffer, and serve later for the picked voucher.
  const std::string office(VCOM.KVL43941.Clip());
  const ULONG folio = VCOM.KVL43942;
  // Reads the voucher again by primary key, because another station may have filled, cancelled or
  // deleted it since the list was loaded.
  if (!Fetch(KVL43940::PKID_VALE, office, folio)) {
    // Deleted at another station: the list shows what is left.
    w.list.Reset(true);
    return true;
  }
  // StateOf now sees the record just fetched, not the colours on screen. An empty text means the
  // voucher may be chosen.
  const std::string refusal = vouchers::SelectRefusal(vouchers::StateOf(VCOM));
  if (!refusal.empty()) {
    ui::MESSAGE(refusal, vouchers::kNotice, ui::MessageIcon::Exclamation, ui::button::Ok);
    // Reloading makes the row show the state that caused the refusal.
    w.list.Reset(true);
    return true;
  }
  // Stored before returning false, so the choice is already in place when the list takes the row
  // and control goes back to the caller.
  PickedVoucherOfThread() = PickedVoucher{office, folio};
  return false;
}

// The fields offered for queries. Two captions appear twice on purpose of different fields: the
// supplier by number (KVL43966) or by key (KVL43966A), and the litres KVL43950 and KVL43955, of
// which only the second decides whether a row is filled.
const std::vector<QueryField>& QueryFields() {
  using F = KVL43940::F;
  // Built on the first call and kept, so the reference returned stays good for the life of the
  // program.
  static const std::vector<QueryField> fields = {
      {"VCOM:Identificador de la Oficina", F::KVL43941, "@s4", 4},
      {"VCOM:Folio de Vale de Combustible", F::KVL43942, "@n_8", 4},
      {"VCOM:Fecha de Captura", F::KVL43943, "@d06", 4},
      {"VCOM:Colaborador que Capturó el Vale", F::KVL43964, "@n_3", 4},
      {"VCOM:Colaborador que Autoriza el Vale", F::KVL43965, "@n_3", 4},
      {"VCOM:Identificador del Proveedor", F::KVL43966, "@n_6", 4},
      {"VCOM:Identificador del Proveedor", F::KVL43966A, "@s6", 6},
      {"VCOM:Identificador de la Unidad", F::KVL43947, "@n_6", 4},
      {"VCOM:Identificador del Operador", F::KVL43948, "@n_3", 4},
      {"VCOM:¿ Tanque Lleno ?", F::KVL43949, "@n1", 1, "¿ Tanque Lleno ?", true},
      {"VCOM:Cantidad de Litros", F::KVL43950, "@n-14.3", 11},
      {"VCOM:Colaborador que Capturó la Nota", F::KVL43951, "@n_3", 4},
      {"VCOM:Fecha de Operación", F::KVL43952, "@d06b", 4},
      {"VCOM:Serie de la Nota", F::KVL43953, "@s4", 4},
      {"VCOM:Folio de la Nota", F::KVL43954, "@n_6", 4},
      {"VCOM:Cantidad de Litros", F::KVL43955, "@n-14.3", 11},
      {"VCOM:Total de la Nota", F::KVL43956, "@n-14.2", 11},
      {"VCOM:¿ Vale Cancelado ?", F::KVL43957, "@n1", 1, "¿ Vale Cancelado ?", true}};
  return fields;
}

FieldRef Own(storage::FieldName f) { return {Access::KVL43940, f}; }

// A code in its four positions followed by a number in six, blank when 0.
std::string CodeAndNumber(std::string_view code, ULONG number) {
  // The office is held to four positions so that folios line up below one another: "A1" with 123
  // gives "A1", two blanks, three blanks and "123", ten characters in all, the width of the
  // report's "s10" column.
  std::string text = text::Left(text::Clip(code), 4);
  return text + Format(number, "n_6b");
}

}  // namespace

// The whole catalogue is described in one constant object, built on the first call and shared by
// the list, the report and the registration. Nothing that varies by user or by window can be kept
// in it.
const Member& ValesDeCombustible() {
  static const Member m = [] {
    Member c{Access::KVL43940, Relate::KVL43940};
    c.title = "Captura Vales de Combustible";
    c.listProcedure = "BrowseKVL43940";
    c.reportProcedure = "ReporteKVL43940";
    c.formProcedure = "UpdateKVL43940";
    c.entity = "Vale de Combustible";
    // Who opens it is the menu's to decide.
    c.asksPermission = false;
    using F = KVL43940::F;
    // Descriptions and ids are named in pairs: the first is shown, the second links a held tab to
    // the row picked. The authoriser is read through KVL01610 with the field names of KVL01600, so
    // that one voucher can show two different collaborators at the same time.
    const FieldRef office{Access::KVL03810, KVL03810::F::KVL03812}, officeId{Access::KVL03810, KVL03810::F::KVL03811},
        authoriser{Access::KVL01610, KVL01600::F::KVL01602}, authoriserId{Access::KVL01610, KVL01600::F::KVL01601},
        capturer{Access::KVL01600, KVL01600::F::KVL01602}, capturerId{Access::KVL01600, KVL01600::F::KVL01601},
        driver{Access::KVL03600, KVL03600::F::KVL03402}, driverId{Access::KVL03600, KVL03600::F::KVL03601},
        unit{Access::KVL03210, KVL03210::F::KVL03212}, unitId{Access::KVL03210, KVL03210::F::KVL03211},
        fuel{Access::KVL03820, KVL03820::F::KVL03822}, supplier{Access::KVL00400, KVL00400::F::KVL00402},
        supplierNumber{Access::KVL00400, KVL00400::F::KVL00401},
        supplierKey{Access::KVL00400, KVL00400::F::KVL00401A};
    // Each join starts from the voucher except the fuel type, which starts from the unit
    // (KVL03210) through that table's own key. The fuel shown is therefore the one the unit has
    // now, not something stored on the voucher.
    c.joins = {Related(Access::KVL03810, KVL43940::FKID_OFICINA),
               Related(Access::KVL01610, KVL43940::FKID_AUTORIZO),
               Related(Access::KVL01600, KVL43940::FKID_CAPTURO),
               Related(Access::KVL03600, KVL43940::FKID_OPERADOR),
               Related(Access::KVL03210, KVL43940::FKID_UNIDAD),
               Related(Access::KVL03820, KVL03210::FKID_TCOMBUSTIBLE, Access::KVL03210),
               Related(Access::KVL00400, KVL43940::FKID_PROVEEDOR)};
    using ui::Align;
    // Neighbouring columns given the same group text share a heading above their own, as "Nota"
    // does over its Serie and Folio.
    const auto grouped = [](ListColumn column, const char* group) {
      column.group = group;
      return column;
    };
    // The order must agree with Cell. Columns of width 0 are not seen but their cells are still
    // filled: RowStyle depends on the hidden cancelled flag, and the supplier key is there for
    // ShowKeyPart to bring out.
    c.columns = {grouped({"Oficina", 22, Align::Left, "s4", F::KVL43941}, "Folio del Vale"),
                 grouped({"Folio", 36, Align::Right, "n_8", F::KVL43942}, "Folio del Vale"),
                 {"F. Captura", 48, Align::Right, "d06b", F::KVL43943},
                 {"Prov.", 30, Align::Right, "n_6b", F::KVL43966},
                 {"Prov.", 0, Align::Left, "s6", F::KVL43966A},
                 {"Razón Social", 160, Align::Left, "s50", supplier},
                 {"Id Unidad", 0, Align::Right, "n_6", F::KVL43947},
                 {"{Unidad}", 40, Align::Left, "s10", unit},
                 {"Id Operador", 0, Align::Right, "n_3", F::KVL43948},
                 {"{Operador}", 120, Align::Left, "s60", driver},
                 {"Tipo de Combustible", 80, Align::Left, "s30", fuel},
                 {"Id Capturó", 0, Align::Right, "n_3", F::KVL43964},
                 {"Capturó", 80, Align::Left, "s30", capturer},
                 {"Id Autorizó", 0, Align::Right, "n_3", F::KVL43965},
                 {"Autorizó", 80, Align::Left, "s30", authoriser},
                 {"F.Operación", 48, Align::Right, "d06b", F::KVL43952},
                 grouped({"Serie", 20, Align::Left, "s4", F::KVL43953}, "Nota"),
                 grouped({"Folio", 30, Align::Right, "n_6b", F::KVL43954}, "Nota"),
                 {"Litros", 54, Align::Right, "n-14.3", F::KVL43955},
                 {"Total de la Nota", 56, Align::Right, "n-14.2", F::KVL43956},
                 {"¿ Vale Cancelado ?", 0, Align::Right, "n1", F::KVL43957}};

    // A tab held to the row picked with its button.
    const auto held = [](std::string button, std::string tip, std::string picker, FieldRef description,
                         std::vector<std::pair<storage::FieldName, FieldRef>> links, std::string title) {
      ChosenRow r{std::move(button), std::move(picker), description, std::move(links), std::move(title)};
      r.tip = std::move(tip);
      return r;
    };
    // The position here is the order number that titleSuffix receives. Tabs 1, 3 and 4 run through
    // all vouchers with an incremental locator; the others are held to one picked row, whose ids
    // are matched to the voucher fields in the links. The supplier tab links two fields, number
    // and key.
    c.tabs = {{"&1) Por Folio", &KVL43940::PKID_VALE, "", "s4", LocatorKind::Incremental},
              {"&2) Por Oficina", &KVL43940::FKID_OFICINA, "", "s4", LocatorKind::Step, {},
               held("Selecciona Oficina", "Busca Oficina", "BrowseKVL03810", office, {{F::KVL43941, officeId}},
                    " de la Oficina ")},
              {"&3) Por Fecha de Captura", &KVL43940::AKFCAPTURA, "", "d06b", LocatorKind::Incremental},
              {"&4) Por Fecha de Operación", &KVL43940::AKFOPERACION, "", "d06b", LocatorKind::Incremental},
              {"&5) Por Proveedor", &KVL43940::FKID_PROVEEDOR, "", "n_6b", LocatorKind::Step, {},
               held("Selecciona Proveedor", "Busca Proveedor", "BrowseKVL00400", supplier,
                    {{F::KVL43966, supplierNumber}, {F::KVL43966A, supplierKey}}, " del proveedor ")},
              {"&6) Por {Unidad}", &KVL43940::FKID_UNIDAD, "", "n_6", LocatorKind::Step, {},
               held("Selecciona {Unidad}", "Busca {Unidad}", "BrowseKVL03210", unit, {{F::KVL43947, unitId}},
                    " de {Unidad} ")},
              {"&7) Por {Operador}", &KVL43940::FKID_OPERADOR, "", "n_3", LocatorKind::Step, {},
               held("Selecciona {Operador}", "Busca {Operador}", "BrowseKVL03600", driver, {{F::KVL43948, driverId}},
                    " de {Operador} ")},
              {"&8) Por Colaborador que captura", &KVL43940::FKID_CAPTURO, "", "n_3", LocatorKind::Step, {},
               held("Selecciona Colaborador", "Busca Colaborador", "BrowseKVL01500", capturer,
                    {{F::KVL43964, capturerId}}, " del Colaborador ")},
              {"&9) Por Colaborador que autorizo", &KVL43940::FKID_AUTORIZO, "", "n_3", LocatorKind::Step, {},
               held("Selecciona Colaborador", "Busca Colaborador", "BrowseKVL01610", authoriser,
                    {{F::KVL43965, authoriserId}}, " del Colaborador ")}};
    const auto style = [](int number, ui::Colour colour) {
      return ui::ListStyle{number, colour, ui::None, ui::None, colour, 400};
    };
    // One entry for each value RowStyle can return; the numbers tie them together, not the
    // position.
    c.styles = {style(kOpenStyle, ui::Rgb(0, 0, 160)), style(kFilledStyle, ui::Rgb(192, 192, 192)),
                style(kCancelledStyle, ui::Rgb(255, 0, 0))};
    c.rowStyle = RowStyle;
    c.rowsShown = ShowCancel;
    c.reads = std::vector<FieldRef>{};
    c.rowButtons = {{"&Cancela", "Cancela Vale de Combustible", Cancel}};
    c.takeEvent = Selecting;
    // Runs after the list's own handling of the event. The two supplier columns start at widths 30
    // and 0, and both widths are handed over so that whichever form of key is in use can be shown.
    c.afterEvent = [](ListWindow& w, const ui::Event& e) {
      // The supplier by number or by key, once the stored layout is in place.
      if (e.kind == ui::EventKind::OpenWindow)
        ShowKeyPart(w, NumericKeys(Access::KVL06000, KVL06000::F::KVL06001),
                    KeyParts{.numberColumn = kSupplierNumberCell, .keyColumn = kSupplierKeyCell, .numberWidth = 30,
                             .keyWidth = 30, .tabs = false});
    };
    // Static, so the text lasts as long as the Member that is built from it.
    static const std::string definitions = QueryDefinitions(QueryFields());
    c.mainList = MainList{"BROWSEKVL43940", definitions, "KvlLiq.INI", "Query:"};

    c.reportTitle = "Reporte de Vales de Combustible";
    c.captionReportMenu = "&Reporte»";
    // Orders 2 and 5 to 9 return nothing here because their tabs bring their own wording, such as
    // " de la Oficina ", for the row they are held to.
    c.titleSuffix = [](int order, const ListWindow&) -> std::string {
      switch (order) {
        case 1: return " Ordenado por Folio ";
        case 3: return " ordenado por Fecha de Captura";
        case 4: return " ordenado por Fecha de Operación";
        default: return {};
      }
    };
    using PF = PrintField;
    // Each entry gives a name that reportColumns refers to, so the two lists must be changed
    // together. Where a function builds the value, the braces after it list the fields it reads
    // from VCOM.
    c.print = {PF{"QVALE", Own(F::KVL43941), 0,
                  [] { return report::Value(CodeAndNumber(VCOM.KVL43941.View(), VCOM.KVL43942)); },
                  {Own(F::KVL43941), Own(F::KVL43942)}},
               PF{"QFCAPTURA", Own(F::KVL43943)},
               PF{"QLLENO", Own(F::KVL43949)},
               PF{"QLITROS", Own(F::KVL43950)},
               PF{"QOPERADOR", driver, 30},
               PF{"QUNIDAD", unit},
               PF{"QTCOMBUSTIBLE", fuel, 20},
               PF{"QFOPERACION", Own(F::KVL43952)},
               PF{"QREFERENCIA", Own(F::KVL43953), 0,
                  [] {
                    // Unlike the voucher number, the series is not padded to four: "B" with 45
                    // gives "B", four blanks and "45". A note folio of 0 leaves six blanks after
                    // the series.
                    return report::Value(std::string(VCOM.KVL43953.Clip()) + Format(VCOM.KVL43954, "n_6b"));
                  },
                  {Own(F::KVL43953), Own(F::KVL43954)}},
               PF{"QLITROSN", Own(F::KVL43955)},
               PF{"QTOTAL", Own(F::KVL43956)},
               PF{"QCANCELADO", Own(F::KVL43957)}};
    using report::HAlign;
    // The two numbers are the left edge and the width. Each column starts 50 after the one before
    // ends: Vale covers 0 to 700 and F. Captura starts at 750. Widening one means shifting all
    // those to its right; the last ends at 9300.
    c.reportColumns = {{"Vale", 0, 700, "s10", "QVALE"},
                       {"F. Captura", 750, 650, "d06b", "QFCAPTURA", HAlign::Right},
                       {"{Operador}", 1450, 1500, "s25", "QOPERADOR"},
                       {"{Unidad}", 3000, 600, "s10", "QUNIDAD"},
                       {"T.Combustible", 3650, 900, "s15", "QTCOMBUSTIBLE"},
                       {"¿Lleno?", 4600, 400, "", "QLLENO", HAlign::Centre, true},
                       {"Litros", 5050, 750, "n-14.3b", "QLITROS", HAlign::Right},
                       {"F.Oper.", 5850, 650, "d06b", "QFOPERACION", HAlign::Right},
                       {"Referencia", 6550, 700, "s10", "QREFERENCIA"},
                       {"Litros", 7300, 750, "n-14.3b", "QLITROSN", HAlign::Right},
                       {"Importe", 8100, 850, "n-14.2", "QTOTAL", HAlign::Right},
                       {"¿ C ?", 9000, 300, "", "QCANCELADO", HAlign::Centre, true}};
    // Index 10 is the Importe column. The total is a copy of it, so it keeps the same position,
    // width and picture and prints below the amounts, while the new caption leaves the column
    // heading alone. Inserting a column before it requires a new index.
    ReportColumn sum = c.reportColumns[10];
    sum.caption = "IMPORTE TOTAL:";
    c.totals = ReportTotals{.countCaption = "VALES:", .captionX = 0, .countX = 1400, .countWidth = 900,
                            .countPicture = "n_7", .sums = {sum}};
    // The columns reach 9300, which needs the long side of the page.
    c.landscape = true;
    return c;
  }();
  return m;
}

// Both procedures pass the same Member, so a change to its joins or tabs reaches the list and the
// report alike.
void BrowseKVL43940() { BrowseCatalog(ValesDeCombustible()); }
void ReporteKVL43940() { ReportCatalog(ValesDeCombustible()); }

namespace {
// Constructed at program start. The names must be spelled as in listProcedure and reportProcedure
// above. It is given the function itself and not its result, so this line does not build the
// Member.
const Registration registration(ValesDeCombustible,
                                {{"BrowseKVL43940", BrowseKVL43940}, {"ReporteKVL43940", ReporteKVL43940}});
}  // namespace

}  // namespace kvl
