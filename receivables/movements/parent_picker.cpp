// The pickers of a client's parent movements: SelectKVL01800 lists the
// movements of the client its opener handed over, paid ones too;
// SelectKVL01800Anticipos only that client's advances with a balance.
#include <memory>
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/catalog/key_kind.h"
#include "receivables/movements/movements.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/receivables.h"

namespace kvl {

using namespace catalog;

namespace {

namespace d = ui::declare;

// The ids start at kMemberControls, so they stay clear of the ids numbered below it; each prompt
// is followed by the control that shows its value.
enum : ui::ControlId { kTypePrompt = kMemberControls, kTypeShown, kClientPrompt, kClientShown, kAmountPrompt, kAmountShown };

// The columns of the name, type name and amount shown under the list.
struct ShownCells {
  // Zero-based positions in the picker's column list, so they must be changed together with the
  // order of c.columns in MovementPicker.
  std::size_t clientName, typeName, amount;
};
// In the movement list 11, 12 and 13 are the zero-width columns Nombre, Tipo de Movimiento and
// Importe; in the advance list 2, 4 and 9 are visible ones. Inserting a column ahead of one of
// these shifts its number.
constexpr ShownCells kMovementCells{11, 12, 13}, kAdvanceCells{2, 4, 9};

// Holds the client between HandPickerClient and the creation of the window state. It is one value
// per thread, so the hand-over and the opening must happen on the same thread.
thread_local PickerClient handed;

// The client the window lists, handed by its opener.
struct PickerWindow : WindowState {
  // A copy of its own for each window, so handing over another client later leaves an open list as
  // it is.
  PickerClient client;
};

// Limits the view to rows that match both the client's number and its text key. The lambdas hold a
// pointer into the window state and read the client when they are called, so that state has to
// outlive the view.
void ClientRanges(ViewManager& v, const ListWindow& w) {
  const PickerClient* c = &w.State<PickerWindow>().client;
  const storage::TableDesc& t = Access::KVL01800->Stored();
  v.AddRange(t.findField(KVL01800::F::KVL01801), [c] { return SqlValue(std::int64_t{c->number}); });
  v.AddRange(t.findField(KVL01800::F::KVL01801A), [c] { return SqlValue(c->key); });
}

// The client's movements of the advance type with a balance other than 0.
void AdvanceRanges(ViewManager& v, const ListWindow& w) {
  // The client ranges are added first and the type range comes on top, so a row must match number,
  // key and advance type together.
  ClientRanges(v, w);
  const PickerClient* c = &w.State<PickerWindow>().client;
  const storage::TableDesc& t = Access::KVL01800->Stored();
  v.AddRange(t.findField(KVL01800::F::KVL01802), [c] { return SqlValue(std::int64_t{c->advanceType}); });
  // The condition is built from the name the view gives the balance column: a column named B would
  // give "B <> 0". Negative balances pass too, while a NULL balance does not, since SQL does not
  // count that comparison as true. If the view lacks the column, the lambda returns false and
  // leaves the condition untouched.
  v.SetFilter("Saldo", std::make_shared<SqlFilter>([](const ViewColumns& columns, SqlCondition& out) {
                const std::optional<std::string> balance = columns.Column(FieldRef(KVL01800::F::KVL01813));
                if (!balance) return false;
                out.sql = *balance + " <> 0";
                return true;
              }));
}

// Copies three cells of the highlighted row into the controls under the list. It runs through
// c.rowsShown, with the positions that fit the picker in use.
void ShowHighlighted(ListWindow& w, const ShownCells& shown) {
  const auto& rows = w.list.Rows();
  // The selection counts from 1 and the rows from 0: selection 3 reads rows[2]. A selection of 0,
  // one past the last row, or an empty list gives a null pointer instead of an index out of range.
  const int selected = w.list.Selection();
  const std::vector<std::string>* cells =
      rows.empty() || selected < 1 || static_cast<std::size_t>(selected) > rows.size()
          ? nullptr
          : &rows[static_cast<std::size_t>(selected - 1)].cells;
  // A missing row or a row with too few cells gives an empty text, so the controls are blanked and
  // do not keep the values of the row shown before.
  auto cell = [cells](std::size_t i) {
    return cells && i < cells->size() ? std::string(text::Trimmed((*cells)[i])) : std::string();
  };
  w.window.Set(kTypeShown, ui::Prop::Value, cell(shown.typeName));
  w.window.Set(kClientShown, ui::Prop::Value, cell(shown.clientName));
  w.window.Set(kAmountShown, ui::Prop::Value, cell(shown.amount));
}

}  // namespace

// Call this before opening either picker. The value stays in place until the next call, so a
// picker opened without a fresh call lists the client handed last.
void HandPickerClient(const PickerClient& client) { handed = client; }

namespace {

// Either picker: advances names the advance picker.
Member MovementPicker(bool advances) {
  {
    // The settings shared by both pickers come first; the columns, tabs and shown cells then
    // depend on advances.
    Member c{Access::KVL01800, Relate::KVL01800};
    // These names are the same strings under which the two procedures are registered at the end of
    // the file; keep them equal.
    c.listProcedure = advances ? "SelectKVL01800Anticipos" : "SelectKVL01800";
    c.title = advances ? "Seleciona Anticipo" : "Seleciona Movimiento Padre";
    c.asksPermission = false;
    c.selectOnly = true;
    c.canInsert = c.canChange = c.canDelete = c.canReport = false;
    c.popupMenu = false;
    using F = KVL01800::F;
    // KVL01600 and KVL01610 are read with the same field labels but through separate accesses, so
    // one row can show its sales collaborator and its collection collaborator side by side.
    const FieldRef clientName{Access::KVL00100, KVL00100::F::KVL00102},
        typeName{Access::KVL01700, KVL01700::F::KVL01702}, sales{Access::KVL01600, KVL01600::F::KVL01602},
        collection{Access::KVL01610, KVL01600::F::KVL01602};
    // The names shown in the columns come from these related tables, each reached through a
    // foreign key of the movement; a column that refers to a table needs its join here.
    c.joins = {Related(Access::KVL00100, KVL01800::FKID_CLIENTE),
               Related(Access::KVL01700, KVL01800::FKID_TIPOMOVIMIENTO),
               Related(Access::KVL01600, KVL01800::FKID_COLABORADORVENTAS),
               Related(Access::KVL01610, KVL01800::FKID_COLABORADORCOBRANZA),
               Related(Access::KVL01200, KVL01800::FKID_CIUDAD),
               Related(Access::KVL01300, KVL01800::FKID_ESTADO)};
    using ui::Align;
    // The two lists differ in order as well as content. In the movement list the last five columns
    // have width 0: they take no room, yet their cells are filled, and ShowHighlighted reads three
    // of them.
    if (advances)
      c.columns = {{"Cliente", 32, Align::Right, "n_6", F::KVL01801},
                   {"Cliente", 32, Align::Left, "s6", F::KVL01801A},
                   {"Nombre del Cliente", 80, Align::Left, "s50", clientName},
                   {"Tipo", 24, Align::Right, "n_3", F::KVL01802, {}, "Movimiento"},
                   {"Tipo de Movimiento", 60, Align::Left, "s30", typeName, {}, "Movimiento"},
                   {"Serie", 20, Align::Left, "s4", F::KVL01803, {}, "Movimiento"},
                   {"Folio", 36, Align::Right, "n_9", F::KVL01804, {}, "Movimiento"},
                   {"F.Operación", 40, Align::Right, "d06b", F::KVL01805},
                   {"F.Vencimiento", 40, Align::Right, "d06b", F::KVL01806},
                   {"Importe", 56, Align::Right, "n$-15.2", F::KVL01808},
                   {"Saldo", 56, Align::Right, "n-15.2", F::KVL01813},
                   {"C. del Dolar", 48, Align::Right, "n-13.6", F::KVL01809},
                   {"Descripción", 80, Align::Left, "s20", F::KVL01807},
                   {"Ventas", 24, Align::Right, "n_4", F::KVL01817},
                   {"Colaborador de Ventas", 80, Align::Left, "s30", sales},
                   {"Colaborador de Cobranza", 80, Align::Left, "s30", collection}};
    else
      c.columns = {{"Cliente", 32, Align::Right, "n_6", F::KVL01801},
                 {"Cliente", 32, Align::Left, "s6", F::KVL01801A},
                 {"Tipo", 24, Align::Right, "n_3", F::KVL01802, {}, "Movimiento"},
                 {"Serie", 20, Align::Left, "s4", F::KVL01803, {}, "Movimiento"},
                 {"Folio", 36, Align::Right, "n_9", F::KVL01804, {}, "Movimiento"},
                 {"F.Operación", 40, Align::Right, "d06b", F::KVL01805},
                 {"F.Vencimiento", 40, Align::Right, "d06b", F::KVL01806},
                 {"Saldo", 56, Align::Right, "n-15.2", F::KVL01813},
                 {"Descripción", 80, Align::Left, "s20", F::KVL01807},
                 {"Colaborador de Ventas", 80, Align::Left, "s30", sales},
                 {"Colaborador de Cobranza", 80, Align::Left, "s30", collection},
                 {"Nombre", 0, Align::Left, "s50", clientName},
                 {"Tipo de Movimiento", 0, Align::Left, "s30", typeName},
                 {"Importe", 0, Align::Right, "n$-15.2", F::KVL01808},
                 {"Ventas", 0, Align::Right, "n_4", F::KVL01817},
                 {"Cobranza", 0, Align::Right, "n_4", F::KVL01818}};
    SortTab byMovement{"&1) Por Movimiento", &KVL01800::PKMPASEFO, "", "", LocatorKind::Step, ClientRanges};
    // The choice made in BrowseKVL01700 is matched through KVL01802 of the movement, in addition
    // to the client ranges.
    SortTab byType{"&2) Por Tipo de Movimiento", &KVL01800::FKID_TIPOMOVIMIENTO, "", "", LocatorKind::Step,
                   ClientRanges,
                   Chosen("Selecciona Tipo de Movimiento", "BrowseKVL01700", typeName, F::KVL01802,
                          {Access::KVL01700, KVL01700::F::KVL01701}, " del tipo ")};
    SortTab bySales{"&3) Por Colaborador de Ventas", &KVL01800::FKID_COLABORADORVENTAS, "", "", LocatorKind::Step,
                    ClientRanges,
                    Chosen("Selecciona Colaborador de Ventas", "BrowseKVL01500", sales, F::KVL01817,
                           {Access::KVL01600, KVL01600::F::KVL01601}, " del colaborador ")};
    // The field label belongs to KVL01600 but the access is KVL01610, the same pairing that the
    // collection column and its join use.
    SortTab byCollection{"&4) Por Colaborador de Cobranza", &KVL01800::FKID_COLABORADORCOBRANZA, "", "",
                         LocatorKind::Step, ClientRanges,
                         Chosen("Selecciona Colaborador de Cobranza", "BrowseKVL01610", collection, F::KVL01818,
                                {Access::KVL01610, KVL01600::F::KVL01601}, " del colaborador ")};
    // The advance list gets a single tab, and AdvanceRanges already includes the client ranges.
    // The four tabs built above go to the movement list.
    if (advances)
      c.tabs = {SortTab{"&1) Por Movimiento", &KVL01800::PKMPASEFO, "", "", LocatorKind::Step, AdvanceRanges}};
    else
      c.tabs = {byMovement, byType, bySales, byCollection};
    // The client is the window's from its first read on.
    c.state = [] {
      // The client is copied when a window asks for its state, not when the Member is built. The
      // Member is built once and reused, so reading the client there would fix every later window
      // to the first one.
      auto s = std::make_unique<PickerWindow>();
      s->client = handed;
      return s;
    };
    c.addControls = [](ui::WindowModel& model) {
      // The window grows by 40 to make room for three lines at 244, 256 and 268, each 10 high,
      // which end at 278.
      model.at.h += 40;
      model.controls.push_back(d::At(d::Prompt(kTypePrompt, "Tipo de Movimiento:"), 4, 244, 70, 10));
      model.controls.push_back(d::At(d::Named(d::String(kTypeShown, ""), "?TipoMovimiento"), 76, 244, 160, 10));
      model.controls.push_back(d::At(d::Prompt(kClientPrompt, "Cliente:"), 4, 256, 70, 10));
      model.controls.push_back(d::At(d::Named(d::String(kClientShown, ""), "?Cliente"), 76, 256, 160, 10));
      model.controls.push_back(d::At(d::Prompt(kAmountPrompt, "Importe:"), 4, 268, 70, 10));
      model.controls.push_back(d::At(d::Named(d::String(kAmountShown, ""), "?Importe"), 76, 268, 80, 10));
    };
    // The key kind is read at each opening of a window rather than stored in the shared Member, so
    // a changed setting takes effect the next time.
    c.afterEvent = [](ListWindow& w, const ui::Event& e) {
      // Only the column of the key kind in use has width.
      if (e.kind == ui::EventKind::OpenWindow)
        ShowKeyPart(w, NumericKeys(Access::KVL01000, KVL01000::F::KVL01001), {.tabs = false});
    };
    const ShownCells shown = advances ? kAdvanceCells : kMovementCells;
    // The positions are captured by value because the local variable is gone by the time the list
    // shows its rows.
    c.rowsShown = [shown](ListWindow& w) { ShowHighlighted(w, shown); };
    return c;
  }
}

}  // namespace

// Built on the first call and kept until the program ends, so the reference stays valid. All
// windows share this one object; whatever belongs to a single window has to go into its
// PickerWindow.
const Member& SelectorDeMovimientosPadre() {
  static const Member m = MovementPicker(false);
  return m;
}

// A separate static object, since columns, tabs and captured cell positions differ from those of
// the movement picker.
const Member& SelectorDeAnticipos() {
  static const Member m = MovementPicker(true);
  return m;
}

void SelectKVL01800() { BrowseCatalog(SelectorDeMovimientosPadre()); }
void SelectKVL01800Anticipos() { BrowseCatalog(SelectorDeAnticipos()); }

namespace {
// These objects are constructed at program start and tie each procedure name to its function. They
// are given the accessor functions themselves, not finished Members.
const Registration registerPicker(SelectorDeMovimientosPadre, {{"SelectKVL01800", SelectKVL01800}});
const Registration registerAdvancePicker(SelectorDeAnticipos, {{"SelectKVL01800Anticipos", SelectKVL01800Anticipos}});
}  // namespace

}  // namespace kvl
