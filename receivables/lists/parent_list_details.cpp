// The detail lists of a parent movement, opened from the parent movement
// list: its classifier values, its collection follow-up entries and its
// child movements. Each lists the rows of the movement in MPCAR as it
// opens; the movement is the window's own from then on, so forms opened
// from it (which may read other movements into MPCAR) change nothing it
// lists, and a new classifier value or follow-up entry belongs to it.
#include <memory>
#include <string>

#include "common/catalog/catalog.h"
#include "receivables/followup/followup.h"
#include "receivables/lists/lists.h"
#include "receivables/movements/movements.h"
#include "runtime/abc/browse/view_manager.h"
#include "tables/collections.h"
#include "tables/receivables.h"

namespace kvl {

using namespace catalog;

namespace {

// The member descriptions below are static and shared, so the movement a window lists cannot be
// kept in them. It lives in this state, which belongs to the open window.
struct DetailWindow : WindowState {
  ParentMovement movement;
};

// MPCAR must already hold the wanted movement when the window opens; the parent list's row button
// has just read it. The series is copied into a string of its own, so a later read into MPCAR
// leaves it unchanged.
std::unique_ptr<WindowState> MovementInBuffer() {
  auto s = std::make_unique<DetailWindow>();
  s->movement = {MPCAR.KVL01802, std::string(MPCAR.KVL01803.View()), MPCAR.KVL01804};
  return s;
}

// Holds the list's type, series and folio fields to the window's movement.
std::function<void(ViewManager&, const ListWindow&)> HeldToMovement(AccessRef table, storage::FieldName type,
                                                                    storage::FieldName series, storage::FieldName folio) {
  // The table and field names are captured by value because this function runs later, when
  // HeldToMovement has returned and its parameters are gone.
  return [table, type, series, folio](ViewManager& v, const ListWindow& w) {
    // The range functions keep this pointer and read the movement whenever they are called. The
    // window's state must therefore outlive the view's ranges.
    const ParentMovement* p = &w.State<DetailWindow>().movement;
    const storage::TableDesc& t = table->Stored();
    // The three ranges together pick one movement: for type 3, series A, folio 120, a row must
    // match all three. With the folio alone, movements of other types or series with the same
    // number would be listed as well. The braces in std::int64_t{...} make the compiler reject a
    // narrowing conversion.
    v.AddRange(t.findField(type), [p] { return SqlValue(std::int64_t{p->type}); });
    v.AddRange(t.findField(series), [p] { return SqlValue(p->series); });
    v.AddRange(t.findField(folio), [p] { return SqlValue(std::int64_t{p->folio}); });
  };
}

// The form opened from the list works on the window's movement.
void HandMovement(ListWindow& w) { HandParentMovement(w.State<DetailWindow>().movement); }

// What the three lists share: no report, one tab held to the movement.
Member Detail(AccessRef table, RelateRef relate, const char* procedure, const char* title, const char* form) {
  // Sets only the common part. Each caller still has to add its columns, its tab and its entity,
  // and beforeForm where the form needs the movement.
  Member c{table, relate};
  c.listProcedure = procedure;
  c.formProcedure = form;
  c.title = title;
  c.canReport = false;
  c.popupMenu = false;
  // The function is stored, not its result: the movement is read from MPCAR when a window opens
  // and not when this shared description is built.
  c.state = MovementInBuffer;
  return c;
}

}  // namespace

const Member& ClasificadoresDelMovimiento() {
  static const Member m = [] {
    Member c = Detail(Access::KVL01840, Relate::KVL01840, "BrowseKVL01840ByCMOV:fkId_Movimiento",
                      "Browse the KVL01840 file by CMOV:fkId_Movimiento", "UpdateKVL01840");
    using F = KVL01840::F;
    using ui::Align;
    // The first three columns are the fields the tab is held to, so they show the same movement on
    // every row; the rows differ in the last two.
    c.columns = {{"Tipo Movto. Padre", 40, Align::Right, "n_3", F::KVL01841},
                 {"Serie", 24, Align::Left, "s4", F::KVL01842},
                 {"Folio", 40, Align::Right, "n_9", F::KVL01843},
                 {"Tipo de Clasificador", 60, Align::Right, "n_3", F::KVL01844},
                 {"Tipo de Clasificador", 60, Align::Right, "n_3", F::KVL01845}};
    // The field names go in the order type, series, folio. The parameters share one type, so the
    // compiler would not notice two of them swapped.
    c.tabs = {{"&1) Por Movimiento", &KVL01840::FKID_MOVIMIENTO, "", "", LocatorKind::Step,
               HeldToMovement(Access::KVL01840, F::KVL01841, F::KVL01842, F::KVL01843)}};
    // Runs before the form opens and passes it the movement kept by the window. MPCAR cannot serve
    // for this, since a form opened earlier may have read another movement into it.
    c.beforeForm = HandMovement;
    c.entity = "Clasificador del Movimiento";
    return c;
  }();
  return m;
}

// Differs from the classifier list in its table, columns and form; the way the movement is kept,
// applied as a range and handed over is the same.
const Member& SeguimientoDelMovimiento() {
  static const Member m = [] {
    Member c = Detail(Access::KVL01810, Relate::KVL01810, "BrowseKVL01810BySEG:fkMovimiento",
                      "Browse the KVL01810 file by SEG:fkMovimiento", "UpdateKVL01810");
    using F = KVL01810::F;
    using ui::Align;
    c.columns = {{"Identificador", 40, Align::Right, "n_9", F::KVL01811},
                 {"Tipo de Movimiento", 40, Align::Right, "n_3", F::KVL01812},
                 {"Serie", 24, Align::Left, "s4", F::KVL01813},
                 {"Folio", 40, Align::Right, "n_9", F::KVL01814},
                 {"Tipo de Seguimiento", 80, Align::Left, "s20", F::KVL01815},
                 {"Clave del Cobrador que entrega", 40, Align::Right, "n_4", F::KVL01817},
                 {"Fecha de Entrega", 44, Align::Right, "d06b", F::KVL01818},
                 {"Fecha de Revisión", 44, Align::Right, "d06b", F::KVL01819},
                 {"Contrarecibo", 60, Align::Left, "s20", F::KVL01820}};
    // Here the movement's fields start at KVL01812, because KVL01811 is the entry's own identifier
    // and takes no part in the range.
    c.tabs = {{"&1) Por Movimiento", &KVL01810::FKMOVIMIENTO, "", "", LocatorKind::Step,
               HeldToMovement(Access::KVL01810, F::KVL01812, F::KVL01813, F::KVL01814)}};
    c.beforeForm = HandMovement;
    c.entity = "Seguimiento";
    return c;
  }();
  return m;
}

// Unlike the two lists above, this one sets no beforeForm, so HandMovement is not called for
// UpdateKVL01820.
const Member& HijosDelMovimiento() {
  static const Member m = [] {
    Member c = Detail(Access::KVL01820, Relate::KVL01820, "BrowseKVL01820ByMHCAR:fkId_Movimiento",
                      "Browse the KVL01820 file by MHCAR:fkId_Movimiento", "UpdateKVL01820");
    using F = KVL01820::F;
    using ui::Align;
    // Two folios are shown under one heading: KVL01824 is the parent's, the same on every row, and
    // KVL01826 is the child's own.
    c.columns = {{"Cliente", 32, Align::Right, "n_6", F::KVL01821},
                 {"Cliente", 32, Align::Left, "s6", F::KVL01821A},
                 {"Tipo de Movimiento Padre", 40, Align::Right, "n_3", F::KVL01822},
                 {"Serie", 24, Align::Left, "s4", F::KVL01823},
                 {"Folio", 40, Align::Right, "n_9", F::KVL01824},
                 {"Tipo de Movimiento Hijo", 40, Align::Right, "n_3", F::KVL01825},
                 {"Folio", 40, Align::Right, "n_9", F::KVL01826},
                 {"Fecha de Operación", 44, Align::Right, "d06b", F::KVL01827},
                 {"Descripción", 80, Align::Left, "s20", F::KVL01828}};
    // The range is on the parent's type, series and folio. Using the child's own type and folio,
    // KVL01825 and KVL01826, would look for a child with the parent's number instead of the
    // parent's children.
    c.tabs = {{"&1) Por Movimiento Padre", &KVL01820::FKID_MOVIMIENTO, "", "", LocatorKind::Step,
               HeldToMovement(Access::KVL01820, F::KVL01822, F::KVL01823, F::KVL01824)}};
    c.entity = "Movimiento Hijo";
    return c;
  }();
  return m;
}

// These three take no arguments because OpenDetail accepts a plain void function. The movement
// reaches them only through MPCAR, so a caller has to read it there first.
void BrowseKVL01840ByCMOVfkId_Movimiento() { BrowseCatalog(ClasificadoresDelMovimiento()); }
void BrowseKVL01810BySEGfkMovimiento() { BrowseCatalog(SeguimientoDelMovimiento()); }
void BrowseKVL01820ByMHCARfkId_Movimiento() { BrowseCatalog(HijosDelMovimiento()); }

namespace {
// The text with the colon is the same as the listProcedure given to Detail above, while the C++
// name drops the colon, which an identifier cannot contain. The same holds for the two
// registrations below.
const Registration registerClassifiers(ClasificadoresDelMovimiento,
                                       {{"BrowseKVL01840ByCMOV:fkId_Movimiento", BrowseKVL01840ByCMOVfkId_Movimiento}});
const Registration registerFollowUp(SeguimientoDelMovimiento,
                                    {{"BrowseKVL01810BySEG:fkMovimiento", BrowseKVL01810BySEGfkMovimiento}});
const Registration registerChildren(HijosDelMovimiento,
                                    {{"BrowseKVL01820ByMHCAR:fkId_Movimiento", BrowseKVL01820ByMHCARfkId_Movimiento}});
}  // namespace

}  // namespace kvl
