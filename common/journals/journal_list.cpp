// "Cambios y Bajas de Pólizas": the journal entries with the column layer,
// by journal, date, origin or movement type, printed with their lines.
#include "common/journals/journal_list.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/journals/journal_form.h"
#include "tables/document_accounting.h"
#include "tables/driver_catalogs.h"
#include "tables/journals.h"
#include "tables/receivable_accounting.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/browse/view_manager.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/storage/read_together.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/window.h"

namespace kvl {

using namespace catalog;

namespace {

namespace d = ui::declare;

enum : ui::ControlId { kOrigin = 60, kMovement = 61 };

// The filters of one open list.
struct JournalWindow : WindowState {
  // Both texts are bound to the drop lists and read by the tabs' range functions, so a choice made
  // on screen becomes the filter without further copying.
  Str<20> origin;
  Str<30> movement;
};

// Every text of a table's field in the order of a key, for the rows that
// `kept` accepts (the row in the table's buffer).
void AddTexts(std::vector<std::string>& out, AccessRef table, const storage::KeyDesc& key, storage::FieldName field,
              const std::function<bool()>& kept) {
  FileManager& f = *table;
  OpenTables open({&f});
  // Set() starts at the key's first row whatever the buffer holds: the
  // buffer is not cleared first (a thread's fresh buffer is not touched).
  const int n = f.FieldNumber(field);
  // Field numbers start at 1, so zero or less means the field was not found; that, or a key that
  // cannot be set, adds nothing to the list.
  if (n <= 0 || f.Set(&key) != Level::Benign) return;
  // The filter and the text both read the row TryNext has just loaded, so a filter must not move
  // this table or change its buffer.
  while (f.TryNext() == Level::Benign)
    if (kept()) out.push_back(text::Trimmed(table.table().fields[static_cast<std::size_t>(n - 1)].getText(f.Buffer())));
}

// The whole-number values of a table's unique key field, read in one walk:
// a look-up by that key finds a row exactly when its value is among them.
std::unordered_set<std::int64_t> KeyValues(AccessRef table, const storage::KeyDesc& key, storage::FieldName field) {
  // Costs one pass over the table, after which each test is a set look-up. On an unknown field or
  // a failed Set the result is empty, which callers cannot tell from an empty table.
  std::unordered_set<std::int64_t> out;
  FileManager& f = *table;
  OpenTables open({&f});
  const int n = f.FieldNumber(field);
  if (n <= 0 || f.Set(&key) != Level::Benign) return out;
  while (f.TryNext() == Level::Benign)
    out.insert(table.table().fields[static_cast<std::size_t>(n - 1)].getInt(f.Buffer()));
  return out;
}

// The caller fills the key fields in the table's buffer first; a hit replaces the buffer with the
// row found.
bool Exists(FileManager& f, const storage::KeyDesc& key) {
  OpenTables open({&f});
  return f.TryFetch(key) == Level::Benign;
}

// Indexed by movement id less 1001, so the order is fixed: 1001 is the first text and 1007 the
// seventh.
constexpr const char* kTrafficKinds[] = {"Liquidaciones",   "Anticipos",       "Préstamos",
                                         "Notas de Combustible", "Mantenimiento", "Llantas Compras",
                                         "Llantas Mantenimiento"};

}  // namespace

namespace journals {

// The drop list and the stored rows differ in one capital letter, so the shown text is translated
// before it filters; other origins pass unchanged.
std::string StoredOrigin(std::string_view shown) {
  return shown == "Cuentas por Cobrar" ? std::string("Cuentas por cobrar") : std::string(shown);
}

std::vector<std::string> MovementChoices(std::string_view origin, std::initializer_list<AccessRef> alsoOpens) {
  std::vector<std::string> out;
  const bool all = origin == "Todos";
  // The origins' tables opened once for the whole scan, and read under one
  // read lock of their database instead of one for every look-up.
  std::vector<FileManager*> tables;
  if (all || origin == "Cuentas por Cobrar") tables.insert(tables.end(), {&*Access::KVL01700, &*Access::KVL01720});
  if (all || origin == "Tráfico") tables.insert(tables.end(), {&*Access::KVL08100, &*Access::KVL03800});
  if (all || origin == "Documentos") tables.insert(tables.end(), {&*Access::KVL02100, &*Access::KVL02120});
  // Opened without a message: a table that does not open is left to each
  // read below, which tells why as it always did, taking its own locks.
  struct Opened {
    std::vector<FileManager*> tables;
    // Closes only the tables that did open, on every way out. Those in alsoOpens are not included:
    // they stay open for the caller to close.
    ~Opened() {
      for (FileManager* f : tables) f->Close();
    }
  } opened;
  {
    // Lives only in this inner block, so it has ended before the reading starts.
    const storage::OpenTogether checks;
    for (AccessRef t : alsoOpens) t->Open();
    for (FileManager* f : tables)
      if (f->TryOpen() == Level::Benign) opened.tables.push_back(f);
  }
  std::vector<storage::Table*> read;
  // The shared lock is all or nothing: if one table failed to open, the list stays empty and no
  // table is passed to ReadTogether.
  if (opened.tables.size() == tables.size())
    for (FileManager* f : tables) read.push_back(&f->File());
  // Declared after opened, so it is destroyed first and the tables are closed only once it has
  // ended.
  const storage::ReadTogether together(read);
  // The movement types that have an accounting row, each table's keys read
  // once instead of a look-up for every type.
  if (all || origin == "Cuentas por Cobrar") {
    const auto booked = KeyValues(Access::KVL01720, KVL01720::PKID_TMOVIMIENTO, KVL01720::F::KVL01721);
    // AddTexts walks the catalogue by name, which gives the choices their order, and the filter
    // tests the id of the row now in the buffer.
    AddTexts(out, Access::KVL01700, KVL01700::AKNOMBRE, KVL01700::F::KVL01702,
             [&booked] { return booked.contains(TMCAR.KVL01701); });
  }
  if (all || origin == "Tráfico") {
    const auto booked = KeyValues(Access::KVL08100, KVL08100::PKID_TMOVIMIENTO, KVL08100::F::KVL08101);
    // Seven kinds have fixed names rather than catalogue rows: id 1003, when booked, adds
    // kTrafficKinds[2], "Préstamos". The catalogue's own types are then checked against the same
    // set.
    for (ULONG id = 1001; id <= 1007; ++id)
      if (booked.contains(id)) out.push_back(kTrafficKinds[id - 1001]);
    AddTexts(out, Access::KVL03800, KVL03800::AKDESCRIPCION, KVL03800::F::KVL03802,
             [&booked] { return booked.contains(CLIQ.KVL03801); });
  }
  if (all || origin == "Documentos")
    AddTexts(out, Access::KVL02100, KVL02100::AKDESCRIPCION, KVL02100::F::KVL02102, [] {
      const std::string code(TDOC.KVL02101.View());
      Access::KVL02120->ClearBuffer();
      ECDOC.KVL02121 = code;
      return Exists(*Access::KVL02120, KVL02120::PKID_TIPODOCTO);
    });
  return out;
}

}  // namespace journals

// Describes the list, its tabs, its form and its report in one object, built on the first call and
// shared by every window. Whatever differs between open windows belongs in JournalWindow, reached
// through the ListWindow passed to the functions.
const Member& PolizasDeLigas() {
  static const Member m = [] {
    Member c{Access::KVL01880, Relate::KVL01880};
    c.title = "Cambios y Bajas de Pólizas";
    c.asksPermission = false;
    // The order matters beyond the display: rowStyle finds "¿ Transferida ?" by its position, the
    // ninth column, index 8.
    c.columns = {{"Tipo", 16, ui::Align::Left, "s2", KVL01880::F::KVL01881, {}, "Póliza Ligas"},
                 {"Número", 30, ui::Align::Right, "n_6", KVL01880::F::KVL01882, {}, "Póliza Ligas"},
                 {"Tipo", 16, ui::Align::Left, "s2", KVL01880::F::KVL01888, {}, "Póliza Contable"},
                 {"Número", 30, ui::Align::Right, "n_6", KVL01880::F::KVL01889, {}, "Póliza Contable"},
                 {"Fecha", 44, ui::Align::Right, "d06b", KVL01880::F::KVL01883},
                 {"Concepto", 120, ui::Align::Left, "s40", KVL01880::F::KVL01884},
                 {"Cargos", 60, ui::Align::Right, "n-17.2", KVL01880::F::KVL01885},
                 {"Créditos", 60, ui::Align::Right, "n-17.2", KVL01880::F::KVL01886},
                 {"¿ Transferida ?", 40, ui::Align::Centre, "n1", KVL01880::F::KVL01887},
                 {"Origen de Pólizas", 70, ui::Align::Left, "s20", KVL01880::F::KVL01890},
                 {"Tipo de Movimiento", 100, ui::Align::Left, "s30", KVL01880::F::KVL01891}};
    SortTab byOrigin{"&3) Por Origen", &KVL01880::AKORIGEN, "Origen:", "s20"};
    byOrigin.ranges = [](ViewManager& v, const ListWindow& w) {
      const JournalWindow* s = &w.State<JournalWindow>();
      v.AddRange(Access::KVL01880->Stored().findField(KVL01880::F::KVL01890),
                 [s] { return SqlValue(journals::StoredOrigin(text::Clip(s->origin.View()))); });
    };
    SortTab byMovement{"&4) Por Tipo de Movimiento", &KVL01880::AKTMOVTO, "Tipo de Movimiento:", "s30"};
    byMovement.ranges = [](ViewManager& v, const ListWindow& w) {
      const JournalWindow* s = &w.State<JournalWindow>();
      v.AddRange(Access::KVL01880->Stored().findField(KVL01880::F::KVL01891),
                 [s] { return SqlValue(std::string(text::Clip(s->movement.View()))); });
    };
    // Positions are used elsewhere: addControls refers to the origin and movement tabs as 2 and 3,
    // counting from 0, while titleSuffix counts from 1 and calls them 3 and 4.
    c.tabs = {{"&1) Por Póliza", &KVL01880::PKID_POLIZA, "Tipo de Póliza:", "s2"},
              {"&2) Por Fecha", &KVL01880::AKFECHA, "Fecha:", "d06b"},
              byOrigin,
              byMovement};
    // The column layer without saved queries.
    MainList layer;
    layer.iniFile = "KvlCom.INI";
    layer.queries = false;
    c.mainList = layer;
    // Transferred journals in silver.
    const auto style = [](int number, ui::Colour colour) {
      return ui::ListStyle{number, colour, ui::None, ui::None, ui::None, 400};
    };
    c.styles = {style(1, ui::Rgb(0, 0, 160)), style(2, ui::Rgb(192, 192, 192))};
    c.rowStyle = [](const std::vector<std::string>& cells) {
      // A cell of "1" gives style 2, while "0", an empty cell or a row with too few cells gives
      // style 1.
      return cells.size() > 8 && text::Trimmed(cells[8]) != "0" && !text::Trimmed(cells[8]).empty() ? 2 : 1;
    };
    c.state = [] { return std::make_unique<JournalWindow>(); };
    c.addControls = [](ui::WindowModel& model) {
      if (ui::Control* t = ui::FindControl(model.controls, TabControlsOf(2).tab))
        t->children.push_back(d::Named(d::DropList(kOrigin, "LOC:ORIGEN", {"Cuentas por Cobrar", "Tráfico", "Documentos"}),
                                       "LOC:ORIGEN"));
      if (ui::Control* t = ui::FindControl(model.controls, TabControlsOf(3).tab))
        t->children.push_back(d::Named(d::DropList(kMovement, "LOC:TMOVTO", {}), "LOC:TMOVTO"));
    };
    c.opened = [](ListWindow& w) {
      JournalWindow& s = w.State<JournalWindow>();
      s.origin = "Cuentas por Cobrar";
      // The lines' table (for the report) checked with the choices' tables.
      const std::vector<std::string> choices = journals::MovementChoices("Todos", {Access::KVL01890});
      w.window.Set(kMovement, ui::Prop::Items, choices);
      // With no choices the filter is blank. Both filters get their starting values before they
      // are bound and displayed.
      s.movement = choices.empty() ? std::string() : choices.front();
      w.window.Use(kOrigin, ui::Bind(s.origin));
      w.window.Use(kMovement, ui::Bind(s.movement));
      w.window.Display(kOrigin);
      w.window.Display(kMovement);
    };
    c.takeEvent = [](ListWindow& w, const ui::Event& e) {
      // Returning false passes the event on; only an accepted choice in one of the two filters is
      // handled here.
      if (e.kind != ui::EventKind::Accepted || (e.control != kOrigin && e.control != kMovement)) return false;
      // Restarts the list from its first row, since the old position belongs to the previous
      // filter.
      w.list.ResetFromStart();
      return true;
    };
    c.closing = [](ListWindow&) { Access::KVL01890->Close(); };
    c.holdsRow = false;
    c.formFn = UpdateKVL01880;

    c.reportTitle = "Reporte de Pólizas";
    c.titleSuffix = [](int order, const ListWindow&) -> std::string {
      switch (order) {
        case 2: return " por Fecha";
        case 3: return " por Origen";
        case 4: return " por Tipo de Movimiento";
        default: return "";
      }
    };
    // Joins a type and number with a space, so "D" and 25 print as "D 25". The functions below
    // capture it by value because they outlive this initializer.
    const auto journal = [](const Str<2>& type, ULONG number) {
      return report::Value(std::string(text::Clip(type.View())) + " " + std::to_string(number));
    };
    // A value computed by a function also lists the fields that function reads; keep the two in
    // step when either changes.
    c.print = {{"QFECHA", KVL01880::F::KVL01883},
               {"QPOLIZACONTABLE", KVL01880::F::KVL01888, 0, [journal] { return journal(MCPOL.KVL01888, MCPOL.KVL01889); },
                {KVL01880::F::KVL01888, KVL01880::F::KVL01889}},
               {"QCUENTA", KVL01890::F::KVL01894, 20},
               {"QDESCRIPCION", KVL01890::F::KVL01895, 40},
               {"QREFERENCIA", KVL01890::F::KVL01896, 7},
               {"QCARGOS", KVL01890::F::KVL01897},
               {"QABONOS", KVL01890::F::KVL01898,
                0, [] { return DCPOL.KVL01897.IsZero() ? report::Value(DCPOL.KVL01898) : report::Value(Number()); },
                {KVL01890::F::KVL01897, KVL01890::F::KVL01898}},
               {"QTRANSFERIDA", KVL01880::F::KVL01887, 0, [] { return report::Value(MCPOL.KVL01887 ? "S" : "N"); },
                {KVL01880::F::KVL01887}},
               {"QPOLIZA", KVL01880::F::KVL01881, 0, [journal] { return journal(MCPOL.KVL01881, MCPOL.KVL01882); },
                {KVL01880::F::KVL01881, KVL01880::F::KVL01882}}};
    // One entry per line of the journal, in line order.
    c.reads = std::vector<FieldRef>{KVL01880::F::KVL01881, KVL01880::F::KVL01882};
    c.printRows = [](const std::function<void()>& add) {
      FileManager& lines = *Access::KVL01890;
      // The journal's key is copied first, then used both to position the walk and to recognise
      // its end.
      const std::string type(text::Clip(MCPOL.KVL01881.View()));
      const ULONG number = MCPOL.KVL01882;
      lines.ClearBuffer();
      DCPOL.KVL01891 = type;
      DCPOL.KVL01892 = number;
      // The walk starts at line number 1 of this journal, so a lower number would not be printed.
      DCPOL.KVL01893 = 1;
      if (lines.SetAt(KVL01890::PKPOLIZA) != Level::Benign) return;
      // The key runs on into the next journal, so the walk stops at the first row with another
      // type or number; a journal without lines adds no entry.
      while (lines.TryNext() == Level::Benign && text::Clip(DCPOL.KVL01891.View()) == type && DCPOL.KVL01892 == number)
        add();
    };
    // The numbers after each heading are position and width, and each column starts 20 units after
    // the last one ends: "Cuenta" spans 1640 to 3140 and "Descripción" starts at 3160. Widening
    // one means moving all those to its right.
    c.reportColumns = {{"Fecha", 0, 700, "d05", "QFECHA"},
                       {"Póliza ", 720, 900, "s12", "QPOLIZACONTABLE"},
                       {"Cuenta", 1640, 1500, "s20", "QCUENTA"},
                       {"Descripción", 3160, 3000, "s40", "QDESCRIPCION"},
                       {"Refer.", 6180, 600, "s7", "QREFERENCIA"},
                       {"Cargos", 6800, 1300, "n-17.2", "QCARGOS", report::HAlign::Right, false, report::TotalKind::Sum},
                       {"Abonos", 8120, 1300, "n-17.2", "QABONOS", report::HAlign::Right, false, report::TotalKind::Sum},
                       {"¿T?", 9440, 250, "s1", "QTRANSFERIDA", report::HAlign::Centre},
                       {"Póliza ", 9710, 900, "s12", "QPOLIZA"}};
    ReportTotals totals;
    totals.captionX = 5000;
    totals.countX = 6700;
    totals.sumsCaption = "Total:";
    c.totals = totals;
    c.landscape = true;
    c.captionReport = "Reporte";
    c.tipClose = "Cierra la ventana";
    c.entity = "Póliza";
    return c;
  }();
  return m;
}

// The list and the report share one description, so a change to its tabs or filters has to suit
// both.
void BrowseKVL01880() { BrowseCatalog(PolizasDeLigas()); }
void ReporteKVL01880() { ReportCatalog(PolizasDeLigas()); }

namespace {
// Receives the function rather than its result, so this argument does not itself build the
// description during static initialization.
const Registration registerList(PolizasDeLigas,
                                {{"BrowseKVL01880", BrowseKVL01880}, {"ReporteKVL01880", ReporteKVL01880}});
}  // namespace

}  // namespace kvl
