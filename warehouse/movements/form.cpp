// The warehouse movement form: a header whose movement type decides whether
// it names a supplier or a unit or trailer and which line cells take input,
// and lines edited in place with the stock check of exits. Opening writes
// nothing; "&Acepta" saves header, lines and their effect on stock, the
// articles' last purchase, the folio counter and the re-costing in one
// transaction (posting.h); a delete takes the same way out.
#include <set>
#include <string>
#include <vector>

#include "common/articles/articles.h"
#include "common/catalog/catalog.h"
#include "common/catalog/custom_form.h"
#include "common/catalog/key_kind.h"
#include "common/fleet/equipment_kind.h"
#include "common/parties/party_lookups.h"
#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/articles.h"
#include "tables/catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/receivables.h"
#include "tables/stock.h"
#include "tables/suppliers.h"
#include "tables/units.h"
#include "tables/warehouse_movements.h"
#include "warehouse/movements/posting.h"
#include "warehouse/movements/warehouse_movement_document.h"

namespace kvl {

namespace {

namespace d = ui::declare;
using F = KVL05810::F;
using movement::kNotice;

// kOk and kCancel reuse the ids of DocumentForm. The header controls run from 100 to 116, and
// kUnnamed is the number handed to FormFields, clear of that range.
enum : ui::ControlId {
  kOk = kDocumentOk, kCancel = kDocumentCancel,
  kNumber = 100, kType, kTypeButton, kTypeName, kDate, kSupplier, kSupplierKey, kSupplierButton, kSupplierName,
  kDocType, kDocFolio, kDescription, kKind, kEquipment, kEquipmentButton, kEquipmentName, kTotal,
  kUnnamed = 300,
};

constexpr const char* kProcedure = "UpdateKVL05800";
// Both stored and shown: KindChosen writes it into the record, and ShowKind shows it for a stored
// kind that is neither unit nor trailer.
constexpr const char* kNone = "Ninguno";
// The kinds as stored; the nouns are what the drop list shows.
constexpr const char* kUnitsWord = "Unidades";
constexpr const char* kTrailersWord = "Remolques";

// Noun 1 stands for units and 2 for trailers. The text is clipped because KindChosen compares it
// with the clipped choice of the drop list.
std::string Noun(int n) { return std::string(text::Clip(GLO.NOMBRES[n].View())); }

// What the form shows beside the record, and what its cells need to know.
struct State {
  // One State lives in UpdateKVL05800 for the whole run. The window's fields are bound to it and
  // the line cells and the form hold references to it, so it has to outlive them.
  Str<50> supplierName;
  Str<10> economic;
  Str<15> kind;  // the noun shown for the stored kind
  Decimal<15, 2> total;
  // Set by Init and again by TypeTaken; the cells ask it at each use, so a change of type takes
  // effect on the lines without declaring them anew.
  movement::TypeRules type;
  bool inserting = false;
  bool numericArticles = true;
  int editing = 0;  // the line being edited (0: a new one)
  // Filled by the MovementForm constructor. The cells are declared before the form exists, which
  // is why those that read its lines test for null.
  DocumentForm* form = nullptr;
};

void Notify(const std::string& text) { ui::MESSAGE(text, kNotice, ui::MessageIcon::Exclamation, ui::button::Ok); }

// --- Line cells ------------------------------------------------------------------------

stock::Article LineArticle() { return {ADMOV.KVL05813, std::string(text::Clip(ADMOV.KVL05813A.View()))}; }

// The article of the line checked: found (or chosen in the articles list)
// and not written off before the movement's date.
bool ArticleTaken(State& s, bool button) {
  const bool numeric = s.numericArticles;
  if (button) {
    // The articles buffer is loaded with the line's article before the list opens, and the chosen
    // one is read back from the same buffer. A list left without a choice returns before the line
    // is touched.
    Access::KVL05100->ClearBuffer();
    ART.KVL05101 = ADMOV.KVL05813;
    ART.KVL05101A = ADMOV.KVL05813A.View();
    const ui::Procedure picker = ui::FindProcedure("BrowseKVL05100");
    if (!picker || CallWithRequest(Request::Select, picker) != Response::Completed) return false;
    ADMOV.KVL05813 = ART.KVL05101;
    ADMOV.KVL05813A = ART.KVL05101A.View();
  } else {
    if (numeric && ADMOV.KVL05813 == 0) return false;
    if (!numeric && ADMOV.KVL05813A.Blank()) return false;
    // An article that exists is taken as typed; ValidaArticulo is called just for a miss. Number
    // and key are then both copied from ART, because the line stores the two and later reads use
    // them together.
    if (!Fetch(KVL05100::PKID_ARTICULO, ADMOV.KVL05813, ADMOV.KVL05813A)) {
      const std::string chosen = ValidaArticulo(numeric ? ADMOV.KVL05813 : 0, numeric ? "" : ADMOV.KVL05813A.View());
      if (chosen.empty()) return false;
      ADMOV.KVL05813 = ART.KVL05101;
      ADMOV.KVL05813A = ART.KVL05101A.View();
    }
  }
  // The article is fetched again so that ART holds it whichever path led here. A write-off date of
  // 0 means none, and the comparison is strict: written off on day 100, the article is refused for
  // a movement of day 101 and accepted for one of day 100.
  if (Fetch(KVL05100::PKID_ARTICULO, ADMOV.KVL05813, ADMOV.KVL05813A) && ART.KVL05114 != 0 &&
      ART.KVL05114 < static_cast<LONG>(AMMOV.KVL05804)) {
    Notify("La refacción esta dada de baja ...");
    return false;
  }
  return true;
}

// Lets a line without units carry a cost: its quantity of 0 counts as 1, so the total equals the
// unit cost and the division in TotalLeft never has a zero divisor.
Number OrOne(const Number& quantity) { return quantity.IsZero() ? Number(1) : quantity; }

// A purchase: an entry whose type values it. Its quantities and costs are
// what the stock is worth, so none of them is 0 or negative.
bool Purchase(const State& s) { return s.type.nature == stock::kEntry && s.type.values; }

// The cells whose costs the user types.
bool UnitCostTyped(const State& s) { return s.type.units && s.type.values && !s.type.computes; }
// Wider than UnitCostTyped: a valued type without units has no unit cost to type, but its total is
// still entered by hand.
bool TotalTyped(const State& s) { return s.type.values && !s.type.computes; }

// What is wrong with the line's quantity or a typed cost (empty: nothing).
std::string QuantityFault(const State& s) {
  // Zero is a fault for a type with units, a negative quantity just for a purchase: -5 is refused
  // on a purchase and raises no fault here for another type.
  const Number quantity = ADMOV.KVL05814;
  if ((s.type.units && quantity.IsZero()) || (Purchase(s) && quantity.Sign() < 0))
    return "La cantidad debe ser mayor que cero ...";
  return {};
}
// A typed cost of 0 is a fault for every type that reaches this check; the sign matters for
// purchases alone. The caller supplies the Spanish subject of the message.
std::string CostFault(const State& s, const Number& cost, const char* what) {
  if (cost.IsZero() || (Purchase(s) && cost.Sign() < 0)) return std::string(what) + " debe ser mayor que cero ...";
  return {};
}
std::string UnitCostFault(const State& s) {
  // A cell the user cannot type in reports no fault, so a computed cost of 0 does not stop the
  // line.
  return UnitCostTyped(s) ? CostFault(s, ADMOV.KVL05815, "El costo unitario") : std::string();
}
std::string TotalFault(const State& s) {
  return TotalTyped(s) ? CostFault(s, ADMOV.KVL05816, "El costo total") : std::string();
}

// A fault told, and the cell to mend it in taking the focus.
bool Refused(const std::string& fault, ui::Window& w, const char* cell) {
  // True means stop: the fault was told and the focus moved. Callers therefore return false to the
  // cell when this returns true. A cell name the window does not know leaves the focus where it
  // is.
  if (fault.empty()) return false;
  Notify(fault);
  if (const ui::ControlId c = w.FindByName(cell)) w.Select(c);
  return true;
}

// The quantity: not 0 for a type with units; for a type whose lines are
// checked against stock, no more than the stock on hand after the form's
// other lines of the article, and its average cost proposed.
bool QuantityLeft(State& s, ui::Window& w) {
  const Number quantity = ADMOV.KVL05814;
  if (Refused(QuantityFault(s), w, "?EdCantidad")) return false;
  // Types that are not checked against stock leave here with their costs untouched; the proposal
  // below is for checked types.
  if (!s.type.ChecksStock()) return true;
  const stock::Article article = LineArticle();
  stock::Held held = movement::Available(article, s.type.order, AMMOV.KVL05801);
  // Other lines of the article not saved yet issue too.
  if (s.type.nature != stock::kEntry && s.form) {
    // The stock figure is reduced by what the form's other lines take, in units and in value, so
    // the average stays that of the remainder. With 10 units worth 100 on hand and another line
    // issuing 4 for 40, this line sees 6 units worth 60: 7 is refused, and 6 is costed at 10 each.
    const std::vector<DocumentForm::Line>& lines = s.form->Lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // Editing counts lines from 1 and the vector from 0. The line under edit is skipped because
      // its old quantity is being replaced; for a new line editing is 0 and no line is skipped.
      if (static_cast<int>(i) + 1 == s.editing) continue;
      const auto* l = static_cast<const KVL05810*>(lines[i].record.data());
      // Number and clipped key must both match, which works whether the installation names its
      // articles by number or by key.
      if (l->KVL05813 != article.number || text::Clip(l->KVL05813A.View()) != article.key) continue;
      held.units = held.units - Number(l->KVL05814);
      held.value = held.value - Number(l->KVL05816);
    }
  }
  // Asking for exactly what is left passes. A refused quantity is set to 0, which QuantityFault
  // then rejects for a type with units, so the refused amount cannot stay in the line.
  if (held.units < quantity) {
    Notify(movement::ShortStockText(held.units));
    ADMOV.KVL05814 = 0;
    return false;
  }
  if (s.type.values) {
    // No units on hand to average: cost 0.
    ADMOV.KVL05815 = held.units.IsZero() ? Number(0) : held.value / held.units;
    // The total is worked from the cost as read back from the line's field, not from the raw
    // quotient, so that quantity, unit cost and total agree as stored.
    ADMOV.KVL05816 = quantity * Number(ADMOV.KVL05815);
  } else {
    // A type that does not value its lines stores no cost, even if the record held one before.
    ADMOV.KVL05815 = 0;
    ADMOV.KVL05816 = 0;
  }
  return true;
}

// Unit cost drives the total here, and TotalLeft does the reverse, so the cell left last decides.
// A quantity of 3 at 12.50 gives 37.50.
bool UnitCostLeft(State& s, ui::Window& w) {
  if (Refused(UnitCostFault(s), w, "?EdCosto")) return false;
  ADMOV.KVL05816 = Number(ADMOV.KVL05815) * OrOne(ADMOV.KVL05814);
  return true;
}

// Spreads the typed total over the quantity: 100 for 8 units stores 12.50 each. A type without
// units keeps a unit cost of 0 and the total alone carries the value.
bool TotalLeft(State& s, ui::Window& w) {
  if (Refused(TotalFault(s), w, "?EdTotal")) return false;
  ADMOV.KVL05815 = s.type.units ? Number(ADMOV.KVL05816) / OrOne(ADMOV.KVL05814) : Number(0);
  return true;
}

// A new line numbered after the form's last, in the movement's warehouse.
bool NewLineOpening(State& s) {
  // A line that already has its number is left alone, so opening the cell again, or opening a
  // stored line, does not renumber it.
  if (ADMOV.KVL05812 != 0 || !s.form) return true;
  ULONG last = 0;
  for (const DocumentForm::Line& l : s.form->Lines())
    last = std::max<ULONG>(last, static_cast<const KVL05810*>(l.record.data())->KVL05812);
  ADMOV.KVL05812 = last + 1;
  ADMOV.KVL05817 = static_cast<LONG>(AMMOV.KVL05809);
  return true;
}

// Serves two columns, the unit's number and its name. An article or unit that is not found shows
// as blank.
std::string UnitOfMeasure(const void* line, bool description) {
  const auto* l = static_cast<const KVL05810*>(line);
  FileManager& articles = *Access::KVL05100;
  // The list draws its rows while a cell may be working with ART. The buffer is saved and put
  // back, or showing a row would swap the article under that cell.
  const RecordCopy kept = articles.SaveBuffer();
  std::string shown;
  if (Fetch(KVL05100::PKID_ARTICULO, l->KVL05813, l->KVL05813A)) {
    const ULONG unit = ART.KVL05106;
    if (!description) shown = std::to_string(unit);
    else if (Fetch(KVL00900::PKID_UDEM, unit)) shown = std::string(UDEM.KVL00902.Clip());
  }
  articles.RestoreBuffer(kept);
  return shown;
}

// The cells capture State by reference and ask it when they run. What is passed here must
// therefore live as long as the window, as the local in UpdateKVL05800 does.
LineListForm MovementLines(State& s) {
  const auto description = catalog::LineShows(Access::KVL05810, Access::KVL05100, &KVL05100::PKID_ARTICULO,
                                              {{F::KVL05813, KVL05100::F::KVL05101}, {F::KVL05813A, KVL05100::F::KVL05101A}},
                                              KVL05100::F::KVL05103);
  // Exactly one of this pair is true, so one article column and one article cell are in use at a
  // time.
  const auto numeric = [&s] { return s.numericArticles; };
  const auto alphanumeric = [&s] { return !s.numericArticles; };
  // The article can be typed just while the whole movement is new. In a stored movement the lines
  // keep their article, and the quantity and cost cells depend on the type instead.
  const auto adding = [&s](bool) { return s.inserting; };
  LineListForm l;
  l.name = "?Lista";
  l.at = {0, 0, 560, 130};
  l.columns = {{"Consecutivo", 0, F::KVL05811, "n_6", ui::Align::Right},
               {"Renglon", 0, F::KVL05812, "n_3", ui::Align::Right},
               {"Refacción", 45, F::KVL05813, "n_15", ui::Align::Right, {}, {}, numeric},
               {"Refacción", 65, F::KVL05813A, "s15", ui::Align::Left, {}, {}, alphanumeric},
               {"Descripción", 170, {}, "s50", ui::Align::Left, description},
               {"Unidad de Medida", 0, {}, "n_3", ui::Align::Right,
                [](const void* line) { return UnitOfMeasure(line, false); }},
               {"UdeM", 45, {}, "s10", ui::Align::Left, [](const void* line) { return UnitOfMeasure(line, true); }},
               {"Cantidad", 55, F::KVL05814, "n-14.3", ui::Align::Right},
               {"Costo Unitario", 55, F::KVL05815, "n-14.2", ui::Align::Right},
               {"Costo TOTAL", 55, F::KVL05816, "n-14.2", ui::Align::Right}};
  // Opening the article cell numbers the line and leaving it checks the article. The other cells
  // are offered by type: one with units, values and computed costs offers the quantity but neither
  // cost cell.
  l.editors = {{.field = F::KVL05813,
                .picture = "@n_15",
                .lookUp = [&s](bool button) { return ArticleTaken(s, button); },
                .name = "?EdRefaccion",
                .shownWhen = numeric,
                .offered = adding,
                .opening = [&s](ui::Window&) { return NewLineOpening(s); },
                .leave = [&s](ui::Window&) { return ArticleTaken(s, false); }},
               {.field = F::KVL05813A,
                .picture = "@s15",
                .lookUp = [&s](bool button) { return ArticleTaken(s, button); },
                .name = "?EdRefaccionAlfa",
                .shownWhen = alphanumeric,
                .offered = adding,
                .opening = [&s](ui::Window&) { return NewLineOpening(s); },
                .leave = [&s](ui::Window&) { return ArticleTaken(s, false); }},
               {.field = F::KVL05814,
                .picture = "@n-14.3",
                .name = "?EdCantidad",
                .offered = [&s](bool) { return s.type.units; },
                .leave = [&s](ui::Window& w) { return QuantityLeft(s, w); }},
               {.field = F::KVL05815,
                .picture = "@n-14.2",
                .name = "?EdCosto",
                .offered = [&s](bool) { return UnitCostTyped(s); },
                .leave = [&s](ui::Window& w) { return UnitCostLeft(s, w); }},
               {.field = F::KVL05816,
                .picture = "@n-14.2",
                .name = "?EdTotal",
                .offered = [&s](bool) { return TotalTyped(s); },
                .leave = [&s](ui::Window& w) { return TotalLeft(s, w); }}};
  l.buttons = LineButtons{"&Insert", "&Change", "&Delete"};
  return l;
}

// --- The form ----------------------------------------------------------------------------

class MovementForm;
// Declared ahead so the class can name it as a friend. The form is passed as a reference to a
// pointer because the window is built first and the pointer is filled in afterwards.
ui::WindowModel MovementWindow(FormFields& f, State& s, const DeclaredLines& lines, MovementForm*& form);

// Control events come in through TakeAccepted, which runs the declared steps and then does what
// after_ asks. Completion comes through TakeCompleted, with completing_ set so that the same steps
// neither run again nor redraw. State carries the type's rules and the shown texts between the
// form and the line cells.
class MovementForm : public DocumentForm {
  // The window declaration takes the addresses of private steps such as SupplierTaken and
  // KindChosen.
  friend ui::WindowModel MovementWindow(FormFields& f, State& s, const DeclaredLines& lines, MovementForm*& form);

 public:
  MovementForm(movement::WarehouseMovementDocument& kind, State& s) : DocumentForm(kind.Tables()), kind_(kind), s_(s) {
    DeleteLineQuestion = "¿ Esta seguro de eliminar el registro seleccionado ?";
    s_.form = this;
  }

  int Init() override {
    // A delete is handled whole in Delete, before DocumentForm::Init, so none of the window set-up
    // below runs for it.
    if (GLOBALREQUEST == Request::Delete) return Delete();
    const int level = DocumentForm::Init();
    if (level != Level::Benign || !Win) return level;
    // Read after the base Init, together with the other uses of Request below; the article cells
    // depend on it.
    s_.inserting = Request == Request::Insert;
    // Must be known before SupplierControls runs, directly or through ApplyControlRule, since it
    // picks which of the two supplier fields is shown.
    numericSuppliers_ = catalog::NumericKeys(Access::KVL06000, KVL06000::F::KVL06001);
    // The drop list is declared empty and filled here, because two of its three entries are nouns
    // taken from GLO at run time.
    Win->Set(kKind, ui::Prop::Items, std::vector<std::string>{kNone, Noun(1), Noun(2)});
    if (Request == Request::View) Win->SetTitle("Consulta Movimientos");
    if (Request == Request::Insert) {
      AMMOV.KVL05804 = static_cast<ULONG>(GLO.KVLFECHA);
      AMMOV.KVL05811 = kNone;
      s_.kind = kNone;
      // The rules come from whatever type record the buffer holds, which the user has not chosen.
      // Clearing found keeps it from counting as the movement's type until TypeTaken runs.
      s_.type = movement::TypeInBuffer();
      s_.type.found = false;
      SupplierControls(false);
      for (ui::ControlId c : {kKind, kEquipment, kEquipmentButton}) Win->Disable(c);
    } else {
      s_.type = movement::ReadType(AMMOV.KVL05802);
      ShowKind();
      ApplyControlRule();
      // The type of a stored movement is fixed: its lines were entered under that type's rules for
      // cells and costs.
      Win->Disable(kType);
      Win->Disable(kTypeButton);
    }
    // ApplyControlRule leaves the controls alone in a view, so the header fields are closed here.
    if (Request == Request::View)
      for (ui::ControlId c : {kDate, kSupplier, kSupplierKey, kSupplierButton, kDocType, kDocFolio, kDescription, kKind,
                              kEquipment, kEquipmentButton})
        Win->Disable(c);
    Retotal();
    Refresh();
    return Level::Benign;
  }

  int TakeAccepted() override {
    // Every accepted control of an edited movement ends in Refresh; a
    // control without a step of its own stores the screen first. A button
    // that ran on its own, or a refused equipment, ends the event there, as
    // "&Acepta" does once it closed a viewed movement.
    after_ = After::UpdateAndRefresh;
    // The steps of the controls run inside this call and may change after_, so it is reset before
    // and read after.
    const int level = DocumentForm::TakeAccepted();
    if (after_ == After::Nothing) return Level::Notify;
    if (Request == Request::View || level != Level::Benign || completing_) return level;
    // Skipped once a step has run: the screen still holds the old values then, and storing it
    // again would overwrite what the step changed, such as an equipment number KindChosen set to
    // 0.
    if (after_ == After::UpdateAndRefresh) Update();
    Refresh();
    return level;
  }

  // The steps the controls declare (MovementWindow).
  void Then(void (MovementForm::*step)()) {
    // While the form completes, accepted controls do not repeat their steps, which could open
    // pickers or clear fields in the middle of a save.
    if (completing_) return;
    Update();
    // Set before the step runs, so that EquipmentTyped can still turn it into Nothing when the
    // equipment is refused.
    after_ = After::Refresh;
    (this->*step)();
  }
  void SupplierPressed() {
    PickSupplier();
    Refresh();
    after_ = After::Nothing;
  }
  // "&Acepta" of a viewed movement: the window manager closed it, cancelled.
  void OkPressed() {
    if (Request == Request::View) after_ = After::Nothing;
  }
  void EquipmentPressed() {
    EquipmentTaken(true);
    after_ = After::Nothing;
  }
  // A refusal has already cleared the number, redrawn the window and put the focus back on the
  // field; going on would add a second redraw.
  void EquipmentTyped() {
    if (!EquipmentTaken(false)) after_ = After::Nothing;
  }

  int TakeCompleted() override {
    if (Request == Request::View) return DocumentForm::TakeCompleted();
    // Stores the screen once up front, since TakeAccepted, Then and Refresh all hold back while
    // completing_ is set.
    Update();
    completing_ = true;
    const int level = DocumentForm::TakeCompleted();
    completing_ = false;
    return level;
  }

  // The movement type taken, typed or picked.
  void TypeTaken() {
    // A type that is not found empties the buffer, or the rules of the type read before would be
    // applied to this movement.
    if (!Fetch(KVL05700::PKID_TMALMACEN, AMMOV.KVL05802)) Access::KVL05700->ClearBuffer();
    s_.type = movement::TypeInBuffer();
    // The test for 0 is needed because a cleared buffer also holds 0 and would match a blank type.
    s_.type.found = AMMOV.KVL05802 != 0 && TMALM.KVL05701 == AMMOV.KVL05802;
    // Proposes the folio after the type's counter: at 41 it offers 42. Not done while completing,
    // so a folio the user typed over the proposal is kept on "&Acepta".
    if (!completing_ && s_.type.consecutive) AMMOV.KVL05807 = TMALM.KVL05712 + 1;
    ApplyControlRule();
    Refresh();
  }

 protected:
  bool LineActionStarts(std::size_t, BYTE request, int n) override {
    // A stored movement's lines can change, not grow.
    if (request == Request::Insert && Request != Request::Insert) {
      ui::BEEP();
      return false;
    }
    // Set before the cells open, for QuantityLeft to leave this line out when it adds up the
    // others.
    s_.editing = request == Request::Insert ? 0 : n;
    return true;
  }
  // The line as Enter takes it: the cells the user never left are checked
  // as if left.
  bool LineTaken(std::size_t, int) override {
    // Checked in the order of the cells and stopped at the first fault, so the user gets one
    // message and the focus goes to that cell.
    return !Refused(QuantityFault(s_), *Win, "?EdCantidad") && !Refused(UnitCostFault(s_), *Win, "?EdCosto") &&
           !Refused(TotalFault(s_), *Win, "?EdTotal");
  }
  void LineActionEnded(std::size_t, BYTE, int) override {
    Retotal();
    Refresh();
  }

  int SaveRecord() override {
    // The document object must know the request and the lines edited before the base class starts
    // the save.
    kind_.inserting = Request == Request::Insert;
    kind_.Edits(Doc());
    // Kept because the save may replace the folio in the buffer; the notice needs both numbers,
    // say 42 proposed and 43 given. It appears only after a save that succeeded.
    const ULONG proposed = AMMOV.KVL05807;
    const int level = DocumentForm::SaveRecord();
    if (level == Level::Benign && kind_.folioReplaced)
      Notify("El folio " + std::to_string(proposed) + " ya fue asignado a otro movimiento, se asignó el folio " +
             std::to_string(AMMOV.KVL05807) + " ...");
    return level;
  }

 private:
  // A delete: confirmed, then the movement, its lines and their effect
  // taken out in one transaction.
  int Delete() {
    // Does by hand what matters of a start without a window: takes the request, clears the global
    // one so a later procedure does not inherit it, and marks the form dead.
    Request = OriginalRequest = GLOBALREQUEST;
    GLOBALREQUEST = 0;
    Dead = true;
    // Cancelled is the answer from the start, so a refused confirmation and a failed delete both
    // report it; success alone changes it to Completed.
    SetResponse(Response::Cancelled);
    if (File().Errors().Throw(Msg::ConfirmDelete) != Level::Benign) return Level::Notify;
    SaveFailure failure;
    if (movement::DeleteMovement(AMMOV.KVL05801, failure)) SetResponse(Response::Completed);
    else ReportSaveFailure(failure);
    return Level::Notify;
  }

  // The noun the drop list shows for the stored kind.
  void ShowKind() {
    switch (fleet::KindOfEquipment(AMMOV.KVL05811.View())) {
      case fleet::EquipmentKind::Unit: s_.kind = Noun(1); break;
      case fleet::EquipmentKind::Trailer: s_.kind = Noun(2); break;
      default: s_.kind = kNone; break;
    }
  }
  // Works from the stored word, not from the noun in the drop list, so KindChosen has to store the
  // choice before asking.
  fleet::EquipmentKind Kind() const { return fleet::KindOfEquipment(AMMOV.KVL05811.View()); }

  // Shows the supplier field that fits the installation's keys and hides its twin. The hidden one
  // is never required, as the user could not fill it in.
  void SupplierControls(bool required) {
    Win->Set(numericSuppliers_ ? kSupplier : kSupplierKey, ui::Prop::Required, required);
    Win->Set(numericSuppliers_ ? kSupplierKey : kSupplier, ui::Prop::Required, false);
    Win->Unhide(numericSuppliers_ ? kSupplier : kSupplierKey);
    Win->Enable(numericSuppliers_ ? kSupplier : kSupplierKey);
    Win->Hide(numericSuppliers_ ? kSupplierKey : kSupplier);
    Win->Disable(numericSuppliers_ ? kSupplierKey : kSupplier);
    Win->Enable(kSupplierButton);
  }

  // The type decides: an equipment movement names a unit or trailer, any
  // other a supplier.
  void ApplyControlRule() {
    // A view fills in the two names and stops: the branches below clear fields of the record.
    if (Request == Request::View) {
      s_.supplierName = SupplierName();
      s_.economic = Economic();
      return;
    }
    if (s_.type.found && s_.type.Equipment()) {
      // An equipment movement stores no supplier, so one typed under an earlier type is removed;
      // the other branch does the same with the equipment.
      AMMOV.KVL05805 = 0;
      AMMOV.KVL05805A = "";
      for (ui::ControlId c : {kSupplier, kSupplierKey, kSupplierButton}) {
        Win->Disable(c);
        Win->Set(c, ui::Prop::Required, false);
      }
      Win->Enable(kKind);
      // Without a kind there is no table to look the number up in, so it is cleared and its field
      // closed until KindChosen opens it.
      const bool any = Kind() != fleet::EquipmentKind::None;
      if (any) {
        Win->Enable(kEquipment);
        Win->Enable(kEquipmentButton);
      } else {
        AMMOV.KVL05812 = 0;
        Win->Disable(kEquipment);
        Win->Disable(kEquipmentButton);
      }
      s_.economic = Economic();
      s_.supplierName = "";
    } else {
      for (ui::ControlId c : {kKind, kEquipment, kEquipmentButton}) Win->Disable(c);
      AMMOV.KVL05811 = kNone;
      AMMOV.KVL05812 = 0;
      s_.kind = kNone;
      s_.economic = "";
      // A type that is not found also lands here, with the supplier open but optional.
      SupplierControls(s_.type.found && s_.type.SupplierRequired());
      s_.supplierName = SupplierName();
    }
  }

  std::string SupplierName() const {
    if (AMMOV.KVL05805 == 0 && AMMOV.KVL05805A.Blank()) return "";
    return BuscaProveedor(static_cast<LONG>(AMMOV.KVL05805), AMMOV.KVL05805A.View());
  }
  // The kind picks the table, KVL03210 for units and KVL03310 for trailers. The text is cut to the
  // 10 characters the field shows.
  std::string Economic() const {
    if (AMMOV.KVL05812 == 0) return "";
    const auto kind = Kind();
    if (kind == fleet::EquipmentKind::None) return "";
    return std::string(text::Truncate(
        text::Clip(BuscaDescripcion(AMMOV.KVL05812, kind == fleet::EquipmentKind::Unit ? "KVL03210" : "KVL03310")), 10));
  }

  void TakeSupplier(const std::string& chosen) {
    // The empty case is tested first because std::stoul throws on an empty string.
    if (numericSuppliers_) AMMOV.KVL05805 = chosen.empty() ? 0 : static_cast<ULONG>(std::stoul(chosen));
    else AMMOV.KVL05805A = chosen;
  }
  void SupplierTaken() {
    // A blank field is accepted without a check, so emptying it removes the supplier.
    if (numericSuppliers_ ? AMMOV.KVL05805 != 0 : !AMMOV.KVL05805A.Blank())
      TakeSupplier(ValidaProveedor(static_cast<LONG>(AMMOV.KVL05805), AMMOV.KVL05805A.View()));
    s_.supplierName = SupplierName();
  }
  void PickSupplier() {
    // The button does not pass through Then, so the screen is stored here; otherwise the redraw
    // that follows would lose what was typed in other fields.
    Update();
    TakeSupplier(ValidaProveedor(0, ""));
    s_.supplierName = SupplierName();
  }

  // The drop list's noun stored as its kind.
  void KindChosen() {
    const std::string shown(text::Clip(s_.kind.View()));
    // The nouns can differ between installations, but the record gets the fixed words that
    // KindOfEquipment reads.
    AMMOV.KVL05811 = shown == Noun(1) ? kUnitsWord : shown == Noun(2) ? kTrailersWord : kNone;
    if (Kind() == fleet::EquipmentKind::None) {
      AMMOV.KVL05812 = 0;
      s_.economic = "";
      Win->Disable(kEquipment);
      Win->Disable(kEquipmentButton);
      return;
    }
    Win->Enable(kEquipment);
    Win->Enable(kEquipmentButton);
    // The same number means another record once the kind changes: 12 checked as a unit must be
    // checked again as a trailer.
    if (AMMOV.KVL05812 != 0) EquipmentTaken(false);
  }

  // The unit or trailer checked (or chosen); a new movement refuses one
  // written off.
  bool EquipmentTaken(bool button) {
    if (button) Update();
    const auto kind = Kind();
    if (kind == fleet::EquipmentKind::None) {
      AMMOV.KVL05812 = 0;
      s_.economic = "";
      Refresh();
      return true;
    }
    const bool unit = kind == fleet::EquipmentKind::Unit;
    const char* label = unit ? "KVL03210" : "KVL03310";
    // The button asks with 0 in place of the current number; a typed 0 skips the check and just
    // leaves the equipment blank.
    if (button || AMMOV.KVL05812 != 0)
      AMMOV.KVL05812 = static_cast<ULONG>(ValidaClave(button ? 0 : AMMOV.KVL05812, label, "", 0));
    s_.economic = Economic();
    // The write-off dates are read from the unit or trailer buffer after the look-up. Testing the
    // number first keeps a record left there from being judged when nothing was chosen.
    const bool dropped = AMMOV.KVL05812 != 0 && (unit ? UNI.KVL03232 != 0 : REM.KVL03324 != 0);
    // A stored movement may keep equipment written off since; only a new one is refused.
    if (Request == Request::Insert && dropped) {
      Notify(Noun(unit ? 1 : 2) + " tiene asignada fecha de baja ...");
      AMMOV.KVL05812 = 0;
      s_.economic = "";
      Refresh();
      Win->Select(kEquipment);
      return false;
    }
    Refresh();
    return true;
  }

  void Retotal() {
    Number sum;
    // Adds up the records in the form's list, saved or not, so the total follows each line action.
    for (const Line& l : Lines()) sum = sum + Number(static_cast<const KVL05810*>(l.record.data())->KVL05816);
    s_.total = sum;
  }

  void Refresh() {
    // TakeCompleted stores the screen beforehand, and steps such as TypeTaken still call this
    // during completion.
    if (completing_) return;
    ShowLines();
    Win->Display();
  }

  movement::WarehouseMovementDocument& kind_;
  State& s_;
  bool numericSuppliers_ = true;
  bool completing_ = false;
  // UpdateAndRefresh is for controls without a step, Refresh for those whose step already stored
  // the screen, Nothing for those that finished the event themselves.
  enum class After { UpdateAndRefresh, Refresh, Nothing };
  After after_ = After::UpdateAndRefresh;  // what the accepted control leaves to do
};

ui::WindowModel MovementWindow(FormFields& f, State& s, const DeclaredLines& lines, MovementForm*& form) {
  const auto prompt = [&f](const std::string& text) { return f.Prompt(text); };
  using F = MovementForm;
  // Wraps a step so that it runs through MovementForm::Then, which stores the screen first. The
  // two finder buttons are wired directly and store it themselves.
  const auto then = [](void (F::*step)()) { return Calls(&F::Then, step); };
  ui::WindowModel m;
  m.title = "Actualiza KVL05800";
  m.controls = Controls({
      d::Sized(
          f.Group("", {prompt("Identificador:"), f.String(kNumber, AMMOV.KVL05801, "@n_6"),
                       prompt("Tipo de Movimiento:"),
                       f.Entry(kType, AMMOV.KVL05802, "@n_3")
                           .LookUp(Access::KVL05700, KVL05700::PKID_TMALMACEN, "BrowseKVL05700", TMALM.KVL05702)
                           .Button("Busca Tipo de Movimiento", "?BuscaTipo", kTypeButton)
                           .Shown("@s30", "", kTypeName)
                           .Then([&form] {
                             // The pointer is empty until UpdateKVL05800 fills it. This call
                             // bypasses MovementForm::Then, which is why TypeTaken tests
                             // completing_ itself.
                             if (form) form->TypeTaken();
                           }),
                       prompt("Fecha de Operación"),
                       f.Entry(kDate, AMMOV.KVL05804, "@d06b").Tip("Fecha del Movimiento"),
                       prompt("Proveedor"),
                       f.Entry(kSupplier, AMMOV.KVL05805, "@n_6")
                           .Tip("Proveedor")
                           .Named("?Proveedor")
                           .Accepted(then(&F::SupplierTaken)),
                       f.Entry(kSupplierKey, AMMOV.KVL05805A, "@s6")
                           .Tip("Proveedor")
                           .Upper()
                           .Named("?ProveedorClave")
                           .Accepted(then(&F::SupplierTaken)),
                       f.Accepted(d::Finder(kSupplierButton, "?BuscaProveedor", "Busca Proveedor"),
                                  Calls(&F::SupplierPressed)),
                       f.String(kSupplierName, s.supplierName, "@s50").Use("LOC:TXTCLIENTE"),
                       prompt("Documento:"),
                       // The document's type and folio side by side.
                       f.Bound(d::Sized(d::Entry(kDocType, "", "@s4"), 30), AMMOV.KVL05806)
                           .Tip("Tipo de Documento")
                           .Upper(),
                       f.Bound(d::Sized(d::Entry(kDocFolio, "", "@n_6"), 40), AMMOV.KVL05807)
                           .Tip("Folio del Documento"),
                       prompt("Descripción del Movimiento:"),
                       f.Entry(kDescription, AMMOV.KVL05808, "@s20"),
                       prompt("Tipo de Equipo:"),
                       f.DropList(kKind, s.kind, {}).NoCheck().Tip("Tipo de Equipo").Accepted(then(&F::KindChosen)),
                       prompt("Equipo:"),
                       f.Entry(kEquipment, AMMOV.KVL05812, "@n_6")
                           .Tip("Identificador del Equipo")
                           .Accepted(then(&F::EquipmentTyped)),
                       f.Accepted(d::Finder(kEquipmentButton, "?BuscaEquipo", "Busca Equipo"),
                                  Calls(&F::EquipmentPressed)),
                       f.String(kEquipmentName, s.economic, "@s10").Use("LOC:TXTEQUIPO")}),
          560),
  });
  // Declared between the header and the total, so the list's controls come in that order in the
  // window.
  lines.Declare(m);
  for (ui::Control c : Controls({prompt("Costo Total:"), f.String(kTotal, s.total, "@n-14.2").Use("LOC:TOTAL")}))
    m.controls.push_back(std::move(c));
  // WhileViewing lets the button's step run in a view too, where OkPressed is needed.
  m.controls.push_back(f.Accepted(d::Button(kOk, "&Acepta", true), Calls(&F::OkPressed), WhileViewing));
  m.controls.push_back(d::Button(kCancel, "&Cancela"));
  return m;
}

}  // namespace

void UpdateKVL05800() {
  // Started alone (not from the list): a new movement.
  if (GLOBALREQUEST == 0) GLOBALREQUEST = Request::Insert;
  // The order of these locals matters: they are destroyed in reverse, so State and the document
  // object outlive the form and the window that refer to them.
  State state;
  state.numericArticles = NumericArticleKeys();
  const std::vector<LineListForm> forms = {MovementLines(state)};
  FormFields fields(kUnnamed);
  DeclaredLines lines(forms);
  MovementForm* form = nullptr;
  ui::Window window(MovementWindow(fields, state, lines, form));
  OpenTables open({Access::KVL05810, Access::KVL01000, Access::KVL05000, Access::KVL05100, Access::KVL00900,
                   Access::KVL05400, Access::KVL05410, Access::KVL05700, Access::KVL05710, Access::KVL05820,
                   Access::KVL05830, Access::KVL06000, Access::KVL05300, Access::KVL00400, Access::KVL03210,
                   Access::KVL03310});
  movement::WarehouseMovementDocument kind;
  MovementForm f(kind, state);
  // Must come before the form runs, as the type field's step reaches the form through this
  // pointer.
  form = &f;
  catalog::StartForm(f, fields, window, {kProcedure, "Registro", kOk, kCancel});
  lines.Attach(f);
  catalog::RunWithLines(f);
}

namespace {
// Registers the form under its name when the program loads, so that it can be found and started by
// that name.
ui::ProcedureRegistration registration(kProcedure, UpdateKVL05800);
}  // namespace

}  // namespace kvl
