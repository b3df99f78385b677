// The change or deletion of one stored parent movement
// (UpdateKVL01800CambiosyBajas). Key and client stay as stored. A change
// moves the parent's and the client's balance by the change of the
// movement's own signed total, re-read in the save's transaction, so that
// what its children and applications (here or at other stations) added
// stays counted. A deletion takes the parent's balance, re-read in the same
// transaction, off the client's balance.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/catalog/custom_form.h"
#include "common/ledger/ledger.h"
#include "data/frame/globals.h"
#include "receivables/movements/movements.h"
#include "receivables/movements/parent_classifiers_tab.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/abc/windows/file_drop.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/collections.h"
#include "tables/receivables.h"

namespace kvl {

namespace {

namespace d = ui::declare;
using namespace parenttab;

inline constexpr const char* kDeleteCaption = "Confirmar Eliminación";
inline constexpr const char* kDeleteQuestion = "Esta seguro que desea eliminar el registro seleccionado?";
// EditChild completes this sentence with the receipt's number.
inline constexpr const char* kFromReceipt = "Para modificar este registro debe hacerlo desde el ingreso ";

enum : ui::ControlId {
  kOk = 1,
  kCancel,
  kSheet = 10,
  kTabGeneral,
  kTabClassifiers,
  kClientName = 100,
  kType,
  kSeries,
  kFolio,
  kOperation,
  kDue,
  kDays,
  kDescription,
  kPesos,
  kRate,
  kDollarSubtotal,
  kTotal,
  kDollarTotal,
  kBalance,
  kVatPercent,
  kVat,
  kRetentionPercent,
  kRetention,
  kCost,
  kCommission,
  kChildren = 250,
  kCharges,
  kCredits,
  kUnnamed = 300,
};

// Figures the window shows or edits that are not fields of the movement record. The entries and
// the form share this one object, which therefore has to outlive both.
struct Values {
  LONG days = 0;
  ULONG retention = 0;  // LOC:RETENCION
  Decimal<11, 2> charges;  // LOC:TOTCAR
  Decimal<11, 2> credits;  // LOC:TOTCRE
};

struct TypeData {
  std::string nature;
  bool dollars = false, vat = false, cost = false;
};
TypeData TypeOf(ULONG type) {
  // Read through KVL01710 and its buffer ATMCAR with the key of KVL01700, so the record KVL01700
  // itself is on stays put. An unknown type gives an empty nature and all flags off.
  if (!Fetch(Access::KVL01710, KVL01700::PKID_TIPOMOVIMIENTO, {type})) return {};
  return {std::string(text::Clip(ATMCAR.KVL01703.View())), ATMCAR.KVL01710 != 0, ATMCAR.KVL01705 != 0,
          ATMCAR.KVL01708 != 0};
}

// Types in order of name, limited to those with KVL01704 equal to 1. The scan runs ATMCAR to its
// end and does not restore it, so a caller that needs a type there has to fetch it again.
std::vector<FileDropClass::Row> ParentTypes() {
  std::vector<FileDropClass::Row> rows;
  FileManager& types = *Access::KVL01710;
  types.ClearBuffer();
  if (types.Set(&KVL01700::AKNOMBRE) == Level::Benign)
    while (types.TryNext() == Level::Benign)
      if (ATMCAR.KVL01704 == 1)
        rows.push_back({std::string(text::Clip(ATMCAR.KVL01702.View())), std::to_string(ATMCAR.KVL01701)});
  return rows;
}

// The series is clipped here, and the scans below compare it with the clipped field; with trailing
// blanks on one side the same key would not match.
ParentMovement KeyOf(const KVL01800& parent) {
  return {parent.KVL01802, std::string(text::Clip(parent.KVL01803.View())), parent.KVL01804};
}

ui::WindowModel ChangeWindow(FormFields& f, Values& v);

class ParentChangeForm : public DocumentForm {
  // The window is built outside the class but needs the address of EditClassifier, which is
  // private.
  friend ui::WindowModel ChangeWindow(FormFields& f, Values& v);

 public:
  explicit ParentChangeForm(Values& values) : DocumentForm(Tables()), v_(values) {}

  int Init() override {
    // Settings, type, days and the opening figures are all in place before the base Init, because
    // Refresh depends on them as soon as it finds a window. The type comes before Opened, which
    // signs the total by its nature.
    ReadSettings();
    type_ = TypeOf(MPCAR.KVL01802);
    // The days are not stored but derived: a due date 30 days after the operation date gives 30,
    // and no due date gives 0.
    v_.days = MPCAR.KVL01806 != 0 ? MPCAR.KVL01806 - MPCAR.KVL01805 : 0;
    hadDue_ = MPCAR.KVL01806 != 0;
    // Retention is taken from the movement as stored: one that had none does not gain it through
    // this form, whatever the client is.
    retention_ = !Number(MPCAR.KVL01822).IsZero();
    Opened();
    const int level = DocumentForm::Init();
    if (level != Level::Benign) return level;
    types_.Init(*Win, kType, [] { return ParentTypes(); });
    AddItem(types_);
    for (ui::ControlId c : {kType, kSeries, kFolio}) Win->Disable(c);
    // The days can be edited if the movement came with a due date.
    Win->Set(kDays, ui::Prop::Disable, !hadDue_);
    Win->SetTitle("Modifica Registro");
    HandParentMovement(KeyOf(MPCAR));
    // Both lists are filled before the Reset below, which then also finds the totals of charges
    // and credits ready.
    ShowClassifiers();
    ShowChildren();
    Reset(true);
    return Level::Benign;
  }

  void Reset(bool force) override {
    // The amounts and names are brought up to date before the base form's Reset; the type is
    // selected afterwards by its position in the list.
    Refresh();
    DocumentForm::Reset(force);
    if (Win) Win->Set(kType, ui::Prop::Selected, EntryOfType());
  }

  // Unchanged, nothing is written: the form closes as cancelled.
  int TakeCompleted() override {
    // The days live in v_ and not in the record. Without DueDate here, a form in which just the
    // days were retyped could look unchanged and be closed as cancelled.
    Update();
    DueDate();
    if (!Changed()) {
      SetResponse(Response::Cancelled);
      Win->Post(ui::EventKind::CloseWindow);
      return Level::Benign;
    }
    return DocumentForm::TakeCompleted();
  }

  void SetAlerts() override {
    DocumentForm::SetAlerts();
    // The Delete key must be alerted for TakeEvent to receive it as an AlertKey event.
    if (Win) Win->Alert(ui::key::Delete);
  }

  // Enter or a double click on a child changes it; the Delete key deletes it.
  int TakeEvent() override {
    // Event, field and key are noted before the base form handles the event, since the second test
    // below runs after it and still needs them.
    const ui::EventKind kind = Event();
    const ui::ControlId field = Field();
    const int key = Win ? Win->Keycode() : 0;
    // The deletion is handled entirely here and the event is not passed on to the base form.
    if (field == kChildren && kind == ui::EventKind::AlertKey && key == ui::key::Delete) {
      EditChild(Request::Delete);
      return Level::Notify;
    }
    const int level = DocumentForm::TakeEvent();
    // The list also reports other acceptances; the key tells a double click or Enter from those,
    // and the rest do nothing more. The base form has finished with the event before the child
    // form opens.
    if (kind == ui::EventKind::Accepted && field == kChildren && (key == ui::key::MouseLeft2 || key == ui::key::Enter))
      EditChild(Request::Change);
    return level;
  }

  void AmountsTaken() {
    // Update moves the typed figure into MPCAR, and Reset then computes from that buffer. The
    // other way round, the old amounts would be used.
    Update();
    Reset(true);
  }
  void DollarsTaken() {
    Update();
    // Accepting the rate or the dollar subtotal sets the pesos anew: 100.00 dollars at 18.500000
    // give 1,850.00.
    MPCAR.KVL01821 = Round(Number(MPCAR.KVL01809) * Number(MPCAR.KVL01823), 2);
    Reset(true);
  }
  void VatPercentTaken() {
    Update();
    // With 16 percent on 2,000.00 pesos the amount becomes 320.00, replacing whatever was there
    // before.
    MPCAR.KVL01815 = Round(Number(MPCAR.KVL01814) * Number(MPCAR.KVL01821) / Number(100), 2);
    Reset(true);
  }
  void DaysTaken() {
    Update();
    // Only the due date depends on the days, so nothing else is computed and a plain display is
    // enough.
    DueDate();
    Win->Display();
  }

 protected:
  // The stored balance is kept as it stands now (another station may have
  // paid meanwhile); the effects move it by this form's change.
  int SaveBefore(SaveFailure& failure) override {
    // Reading the stored record overwrites MPCAR, so the edited one is set aside first and put
    // back on both paths.
    const KVL01800 edited = MPCAR;
    if (!FetchForUpdate(KVL01800::PKMPASEFO, edited.KVL01802, edited.KVL01803, edited.KVL01804)) {
      MPCAR = edited;
      return DocumentForm::SaveBefore(failure);
    }
    // Only the balance is taken from the stored record. Say the form opened with a total and a
    // balance of 1,000.00, 400.00 was credited elsewhere and the total is now 1,200.00: the record
    // goes out with 600.00, and the effects then add the 200.00 of difference, giving 800.00.
    const auto stored = MPCAR.KVL01813;
    MPCAR = edited;
    MPCAR.KVL01813 = stored;
    return DocumentForm::SaveBefore(failure);
  }

  int SaveAfterLines(SaveFailure& failure) override {
    const KVL01800 parent = MPCAR;
    // The effects receive the total before and after, both signed by the same nature, and act on
    // the difference. They run in the save's transaction, so a failure returned from here undoes
    // the record too.
    if (const std::optional<std::string> f = ledger::ChangedParentEffects(parent, before_, OwnTotal())) {
      failure = {};
      // The message below is the only one meant for this failure; the mark keeps it from being
      // told twice.
      failure.reported = true;
      ui::MESSAGE(*f, ledger::kNotice, ui::MessageIcon::Exclamation);
      return Level::Notify;
    }
    return Level::Benign;
  }

 private:
  static const DocumentTables& Tables() {
    static const DocumentTables t = [] {
      DocumentTables d{Relate::KVL01800};
      d.further = {Access::KVL00120, Access::KVL01700};
      return d;
    }();
    return t;
  }

  void ReadSettings() {
    FileManager& settings = *Access::KVL01000;
    // Cleared first, so that a settings table without a readable record leaves both percentages at
    // 0.
    vatPercent_ = retentionPercent_ = 0;
    if (settings.Set() == Level::Benign && settings.TryNext() == Level::Benign) {
      vatPercent_ = ledger::GeneralVatPercent(CCAR);
      retentionPercent_ = CCAR.KVL01023;
    }
  }

  // The movement as stored now: its own signed total and balance are those
  // the change is measured from.
  void Opened() {
    // These two figures belong together and are renewed together. If just one followed the stored
    // record, Refresh would count a difference twice or lose it.
    before_ = ledger::Signed(Number(MPCAR.KVL01808), type_.nature);
    storedBalance_ = Number(MPCAR.KVL01813);
  }
  // Reads the total from the buffer, so it is right only after Refresh has written the computed
  // one there.
  Number OwnTotal() const { return ledger::Signed(Number(MPCAR.KVL01808), type_.nature); }
  // A movement whose nature has a positive sign is a charge, and DueDate gives a due date to those
  // alone.
  bool Charge() const { return ledger::Sign(type_.nature) > 0; }

  // Entries count from 1; 0 means that the movement's type is not among those listed and leaves
  // nothing selected.
  std::int64_t EntryOfType() const {
    const std::vector<FileDropClass::Row> rows = ParentTypes();
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i].size() > 1 && rows[i][1] == std::to_string(MPCAR.KVL01802)) return static_cast<std::int64_t>(i + 1);
    return 0;
  }

  // Anything that is not a charge gets 0, which the window shows as blank. For a charge, an
  // operation date plus 30 days falls due on the thirtieth day after it.
  void DueDate() { MPCAR.KVL01806 = Charge() ? MPCAR.KVL01805 + v_.days : 0; }

  // Names shown, fields as the type and the client allow, amounts in step;
  // the balance shown is the stored one moved by this form's change.
  void Refresh() {
    if (!Win) return;
    // A city, state or client that is not found empties its buffer, so that no name from another
    // record remains there.
    if (!Fetch(KVL01200::PKID_CIUDAD, MPCAR.KVL01819)) Access::KVL01200->ClearBuffer();
    if (!Fetch(KVL01300::PKID_ESTADO, MPCAR.KVL01820)) Access::KVL01300->ClearBuffer();
    // True only when the client exists and is of this kind; a false result does not say which of
    // the two failed.
    const bool moral = Fetch(KVL00100::PKCLAVE, MPCAR.KVL01801, MPCAR.KVL01801A) &&
                       text::Clip(CTE.KVL00103.View()) == "Persona Moral";
    // The second fetch separates the two cases: a client found stays in CTE to be shown, a missing
    // one clears the buffer.
    if (!moral && !Fetch(KVL00100::PKCLAVE, MPCAR.KVL01801, MPCAR.KVL01801A)) Access::KVL00100->ClearBuffer();
    DueDate();
    // Two conditions have to meet: the movement was stored with a retention, and the client is a
    // legal entity. Otherwise percentage and fields are switched off together.
    const bool retention = retention_ && moral;
    v_.retention = retention ? retentionPercent_ : 0;
    if (type_.vat) MPCAR.KVL01814 = vatPercent_;
    ledger::Amounts a{.dollars = type_.dollars,
                      .vat = type_.vat,
                      .retention = retention,
                      .cost = type_.cost,
                      .rate = Number(MPCAR.KVL01809),
                      .pesos = Number(MPCAR.KVL01821),
                      .dollarSubtotal = Number(MPCAR.KVL01823),
                      .vatPercent = Number(MPCAR.KVL01814),
                      .vatAmount = Number(MPCAR.KVL01815),
                      .retentionPercent = Number(v_.retention),
                      .retentionAmount = Number(MPCAR.KVL01822),
                      .costAmount = Number(MPCAR.KVL01811)};
    // Subtotals, VAT, retention and cost are brought in step according to the flags given above.
    // The lines below copy the results back, including the totals, which were not among the
    // inputs.
    a.Compute(true);
    MPCAR.KVL01809 = a.rate;
    MPCAR.KVL01821 = a.pesos;
    MPCAR.KVL01823 = a.dollarSubtotal;
    // The computation works in decimals while the record keeps a whole percentage, hence the
    // conversion.
    MPCAR.KVL01814 = a.vatPercent.ToInteger<ULONG>();
    MPCAR.KVL01815 = a.vatAmount;
    MPCAR.KVL01822 = a.retentionAmount;
    MPCAR.KVL01811 = a.costAmount;
    MPCAR.KVL01808 = a.total;
    MPCAR.KVL01810 = a.dollarTotal;
    // A stored balance of 600.00 with an own total going from 1,000.00 to 1,200.00 shows 800.00.
    // It is worked out from the stored figure each time, so repeated refreshes do not add up, and
    // it has to follow the total written above because OwnTotal reads it.
    MPCAR.KVL01813 = storedBalance_ + OwnTotal() - before_;
    // Required is set only together with enabled, since a closed field could not be filled in.
    auto enable = [this](ui::ControlId c, bool on, bool required) {
      Win->Set(c, ui::Prop::Disable, !on);
      Win->Set(c, ui::Prop::Required, on && required);
    };
    // Pesos are typed for a peso type, rate and dollars for a dollar type. What is closed is also
    // not required.
    enable(kPesos, !type_.dollars, true);
    enable(kRate, type_.dollars, true);
    enable(kDollarSubtotal, type_.dollars, true);
    for (ui::ControlId c : {kVatPercent, kVat}) enable(c, type_.vat, false);
    for (ui::ControlId c : {kRetentionPercent, kRetention}) enable(c, retention, false);
    enable(kCost, type_.cost, false);
  }

  // --- Classifiers: written by their form as they are edited ---------------

  std::vector<KVL01840> classifiers_;
  // Row n of the list is entry n - 1 of classifiers_, and EditClassifier relies on that. Both are
  // therefore rebuilt together, and a line whose type or value has no description keeps its place
  // with a blank.
  void ShowClassifiers() {
    classifiers_.clear();
    const ParentMovement key = KeyOf(MPCAR);
    FileManager& rows = *Access::KVL01840;
    rows.ClearBuffer();
    CMOV.KVL01841 = key.type;
    CMOV.KVL01842 = key.series;
    CMOV.KVL01843 = key.folio;
    // The scan starts at the movement's first classifier and ends as soon as any part of the key
    // differs.
    if (rows.SetAt(KVL01840::PKCLASIFICADORMOVIMIENTO) == Level::Benign)
      while (rows.TryNext() == Level::Benign && CMOV.KVL01841 == key.type &&
             text::Clip(CMOV.KVL01842.View()) == key.series && CMOV.KVL01843 == key.folio)
        classifiers_.push_back(CMOV);
    std::vector<ui::ListRow> list;
    for (const KVL01840& line : classifiers_) {
      const std::string type =
          Fetch(KVL01100::PKID_TIPOCLASIFICADOR, line.KVL01844) ? std::string(TCLA.KVL01102.Clip()) : std::string();
      const std::string value = Fetch(KVL01110::PKMCLASIFICADOR, line.KVL01844, line.KVL01845)
                                    ? std::string(MCLA.KVL01113.Clip())
                                    : std::string();
      list.push_back(d::Row({type, value}));
    }
    if (Win) Win->SetRows(kClassifiers, std::move(list));
  }

  void EditClassifier(BYTE request) {
    // Typed figures are taken into MPCAR before it is copied below, so they survive the trip
    // through the classifier form.
    Update();
    const int row = Win->Selected(kClassifiers);
    // Rows count from 1 and 0 means none is selected. An insertion needs no row, the other
    // requests do.
    if (request != Request::Insert && (row < 1 || row > static_cast<int>(classifiers_.size()))) return;
    const KVL01800 kept = MPCAR;
    // A new classifier starts from an empty record; for the others the chosen one is read again,
    // and if it has gone meanwhile nothing opens.
    if (request == Request::Insert) Access::KVL01840->ClearBuffer();
    else if (!Fetch(KVL01840::PKCLASIFICADORMOVIMIENTO, classifiers_[row - 1].KVL01841,
                    classifiers_[row - 1].KVL01842, classifiers_[row - 1].KVL01843, classifiers_[row - 1].KVL01844))
      return;
    // No rows are handed over, so the classifier form writes the table itself, apart from this
    // form's own save.
    HandParentMovement(KeyOf(kept));
    CallWithRequest(request, UpdateKVL01840);
    // The lookups of the other form may have moved MPCAR; the edits typed here are put back before
    // anything is shown.
    MPCAR = kept;
    ShowClassifiers();
    Win->Display();
  }

  // --- Children: changed or deleted by the child change form ---------------

  // A listed child and where it is stored: children may share type and
  // folio, so a row opens the very child it shows.
  struct Child {
    // Where the record is stored, noted during the scan; PositionChild uses it to find the record
    // again.
    std::int64_t position = 0;
    // The receipt that posted the child, or 0 when it has none and may be edited from here.
    ULONG receipt = 0;
  };
  std::vector<Child> children_;
  void ShowChildren() {
    children_.clear();
    // The totals are summed row by row below, so they must start from zero each time the list is
    // rebuilt.
    v_.charges = v_.credits = Decimal<11, 2>();
    const ParentMovement key = KeyOf(MPCAR);
    std::vector<ui::ListRow> list;
    FileManager& rows = *Access::KVL01820;
    rows.ClearBuffer();
    MHCAR.KVL01822 = key.type;
    MHCAR.KVL01823 = key.series;
    MHCAR.KVL01824 = key.folio;
    // The rows and their positions are collected first and the types looked up afterwards, so that
    // nothing comes between one TryNext and the next while MHCAR is being read.
    std::vector<std::pair<KVL01820, std::int64_t>> found;
    if (rows.SetAt(KVL01820::FKID_MOVIMIENTO) == Level::Benign)
      while (rows.TryNext() == Level::Benign && IsChildOf(key))
        found.emplace_back(MHCAR, rows.Position());
    for (const auto& [c, position] : found) {
      const std::string name =
          Fetch(Access::KVL01710, KVL01700::PKID_TIPOMOVIMIENTO, {c.KVL01825}) ? std::string(ATMCAR.KVL01702.Clip())
                                                                              : std::string();
      // When the type is not found, ATMCAR may not describe this child; the test for a name keeps
      // such a row out of both totals. Charges of 300.00 and credits of 500.00 and 200.00 give
      // 300.00 and 700.00.
      const std::string nature = std::string(text::Clip(ATMCAR.KVL01703.View()));
      if (!name.empty() && nature == "Cargo") v_.charges = Number(v_.charges) + Number(c.KVL01829);
      else if (!name.empty() && nature == "Crédito") v_.credits = Number(v_.credits) + Number(c.KVL01829);
      // Pushed once for each row of the list, in the same order, so that a selected row leads to
      // its own child.
      children_.push_back({position, c.KVL01840});
      // A folio or receipt of 0 is shown as blank and not as a number.
      list.push_back(d::Row({name, c.KVL01826 == 0 ? std::string() : std::to_string(c.KVL01826),
                             Format(c.KVL01827, std::string_view("@d06b")), Number(c.KVL01829).ToString(2),
                             std::string(c.KVL01828.Clip()), c.KVL01840 == 0 ? std::string() : std::to_string(c.KVL01840)}));
    }
    if (Win) Win->SetRows(kChildren, std::move(list));
  }

  // Tests the record now in MHCAR, both to end the scan in ShowChildren and to check a child that
  // was read again.
  static bool IsChildOf(const ParentMovement& key) {
    return MHCAR.KVL01822 == key.type && text::Clip(MHCAR.KVL01823.View()) == key.series &&
           MHCAR.KVL01824 == key.folio;
  }
  // MHCAR on the listed child, read again where it is stored; false when it
  // is gone or no longer the parent's.
  static bool PositionChild(const ParentMovement& key, std::int64_t position) {
    // Reading by position is not enough, since the record may have been moved to another parent
    // after it was listed; the key is compared once more.
    return Access::KVL01820->TryReget(position) == Level::Benign && IsChildOf(key);
  }

  // A child posted by a receipt is changed there only. The child form
  // re-reads the parent into the buffer: what was typed here and not saved
  // gives way to the stored movement.
  void EditChild(BYTE request) {
    const int row = Win->Selected(kChildren);
    if (row < 1 || row > static_cast<int>(children_.size())) return;
    // A copy and not a reference, because ShowChildren empties the vector further down.
    const Child c = children_[row - 1];
    if (c.receipt != 0) {
      ui::MESSAGE(kFromReceipt + std::to_string(c.receipt) + " ...", ledger::kNotice, ui::MessageIcon::Exclamation);
      return;
    }
    // Kept for its key, which finds the parent again, and for its contents in case that parent has
    // gone.
    const KVL01800 kept = MPCAR;
    // The child form works on MHCAR as it finds it, so the very record has to be in the buffer
    // before the call.
    if (!PositionChild(KeyOf(kept), c.position)) return;
    CallWithRequest(request, UpdateKVL01820CambiosyBajas);
    // Taken straight after the call, since it is handed out once. It is empty after a cancelled
    // form or a change that moved nothing.
    const std::optional<Number> stored = TakeStoredParentBalance();
    if (Fetch(KVL01800::PKMPASEFO, kept.KVL01802, kept.KVL01803, kept.KVL01804)) {
      // The record just read becomes the new starting point for both figures; keeping the old
      // balance would hide what the child has just moved.
      Opened();
      // A balance handed back takes the place of the one just read; without one, the figure from
      // Opened stands.
      if (stored) storedBalance_ = *stored;
    } else {
      MPCAR = kept;
    }
    // The list is rebuilt whatever the child form answered, and Reset then shows the new totals
    // and balance.
    ShowChildren();
    Reset(true);
  }

  Values& v_;
  FileDropClass types_;
  TypeData type_;
  bool hadDue_ = false, retention_ = false;
  ULONG vatPercent_ = 0, retentionPercent_ = 0;
  Number before_;         // the own signed total the stored balance reflects
  Number storedBalance_;  // the balance stored when last read
};

// The entries are bound to MPCAR, CTE and v themselves, so they show whatever those hold at the
// next display. Fields marked read-only are filled by Refresh, DueDate or ShowChildren, or belong
// to the stored key.
ui::WindowModel ChangeWindow(FormFields& f, Values& v) {
  auto prompt = [&f](const char* text) { return f.Prompt(text); };
  const auto amounts = Calls(&ParentChangeForm::AmountsTaken);
  // Rate and dollar subtotal share this handler because either of them changes the pesos; the
  // peso, VAT and retention entries use the other one, which leaves the pesos as typed.
  const auto dollars = Calls(&ParentChangeForm::DollarsTaken);
  ui::WindowModel m;
  m.title = "Modifica Registro";
  m.controls = Controls(
      {d::Sheet(
           kSheet,
           {d::Tab(
                kTabGeneral, "&1) Datos Generales",
                Controls({prompt("Cliente:"),
                          f.Entry(kClientName, CTE.KVL00102, "@s50").ReadOnly(),
                          prompt("Movimiento:"),
                          d::Tip(d::DropList(kType, FieldRef(KVL01800::F::KVL01802).Use(), {}), "Tipo de Movimiento"),
                          f.Entry(kSeries, MPCAR.KVL01803, "@s4").Tip("Serie").ReadOnly(),
                          f.Entry(kFolio, MPCAR.KVL01804, "@n_9").Tip("Folio").ReadOnly(),
                          prompt("F. Operación:"),
                          f.Entry(kOperation, MPCAR.KVL01805, "@d06b").ReadOnly(),
                          prompt("F. Vencimiento:"),
                          f.Entry(kDue, MPCAR.KVL01806, "@d06b").ReadOnly(),
                          prompt("Días de Crédito:"),
                          f.Entry(kDays, v.days, "@n3").Use("LOC:DIAS").Accepted(Calls(&ParentChangeForm::DaysTaken)),
                          prompt("Descripción:"),
                          f.Entry(kDescription, MPCAR.KVL01807, "@s20"),
                          prompt("SUBTOTAL en Pesos:"),
                          f.Entry(kPesos, MPCAR.KVL01821, "@n-15.2").Accepted(amounts),
                          prompt("Cotización del Dolar:"),
                          f.Entry(kRate, MPCAR.KVL01809, "@n-13.6").Accepted(dollars),
                          prompt("SUBTOTAL en Dolares:"),
                          f.Entry(kDollarSubtotal, MPCAR.KVL01823, "@n-15.2").Accepted(dollars),
                          prompt("PESOS:"),
                          f.Entry(kTotal, MPCAR.KVL01808, "@n-15.2").ReadOnly(),
                          prompt("DOLARES:"),
                          f.Entry(kDollarTotal, MPCAR.KVL01810, "@n-15.2").ReadOnly(),
                          prompt("SALDO:"),
                          f.Entry(kBalance, MPCAR.KVL01813, "@n-15.2").ReadOnly(),
                          prompt("I.V.A.:"),
                          f.Entry(kVatPercent, MPCAR.KVL01814, "@n3~%~")
                              .Accepted(Calls(&ParentChangeForm::VatPercentTaken)),
                          f.Entry(kVat, MPCAR.KVL01815, "@n-15.2").Accepted(amounts),
                          prompt("Importe de Retención:"),
                          f.Entry(kRetentionPercent, v.retention, "@n_3~%~").Use("LOC:RETENCION").ReadOnly(),
                          f.Entry(kRetention, MPCAR.KVL01822, "@n-15.2").Accepted(amounts),
                          prompt("Costo:"),
                          f.Entry(kCost, MPCAR.KVL01811, "@n-15.2"),
                          prompt("Comisión:"),
                          f.Entry(kCommission, MPCAR.KVL01812, "@n-15.2")})),
            d::Tab(kTabClassifiers, "&2) Clasificadores",
                   parenttab::Controls(
                       f, [](BYTE request) { return Calls(&ParentChangeForm::EditClassifier, request); }))}),
       d::List(
           kChildren,
           {d::Col("Tipo de Movimiento", 110, "s30"), d::Col("Referencia", 50, "s9"), d::Col("F.Operación", 50, "s8"),
            d::Col("Importe", 60, "s15"), d::Col("Descripción", 90, "s20"), d::Col("Ingreso", 40, "s9")},
           "?Hijos"),
       prompt("Total de Cargos:"), f.Entry(kCharges, v.charges, "@n-15.2").Use("LOC:TOTCAR").ReadOnly(),
       prompt("Total de Créditos:"), f.Entry(kCredits, v.credits, "@n-15.2").Use("LOC:TOTCRE").ReadOnly(),
       d::Button(kOk, "&Acepta", true), d::Button(kCancel, "&Cancela")});
  return m;
}

// The movement in the buffer deleted with its dependants after the
// confirmation; the client's balance lowered by the parent's balance as
// re-read in the same transaction. Completed when committed.
BYTE DeleteParent() {
  if (ui::MESSAGE(kDeleteQuestion, kDeleteCaption, ui::MessageIcon::Question, ui::button::Yes | ui::button::No,
                  ui::button::No) != ui::button::Yes)
    return Response::Cancelled;
  // The key is copied out of MPCAR before the effects and the deletion use the buffer.
  const ParentMovement key = KeyOf(MPCAR);
  std::vector<FileManager*> files = Relate::KVL01800->DependantReach();
  // The transaction has to cover each file written: the movement, the dependants reached from it,
  // and KVL00120, which is added by hand.
  files.push_back(&*Access::KVL00120);
  Transaction t(files);
  if (!t.Begun()) return Response::Cancelled;
  // The effects come before the deletion because they read the parent by its key and need it still
  // stored.
  if (const std::optional<std::string> f = ledger::DeletedParentEffects(key.type, key.series, key.folio)) {
    t.Rollback();
    ui::MESSAGE(*f, ledger::kNotice, ui::MessageIcon::Exclamation);
    return Response::Cancelled;
  }
  // The parent is fetched again so that the deletion acts on this very record, wherever the
  // effects left the buffer. If either step fails, the effects already written are rolled back
  // with it.
  if (!Fetch(KVL01800::PKMPASEFO, key.type, key.series, key.folio) || Relate::KVL01800->Delete(false) != Level::Benign) {
    // The referential rules said why (a receipt line refers to it).
    t.Rollback();
    return Response::Cancelled;
  }
  // A failed commit is answered as cancelled, so the opener does not take the movement for
  // deleted.
  if (t.Commit() != Level::Benign) return Response::Cancelled;
  return Response::Completed;
}

}  // namespace

void UpdateKVL01800CambiosyBajas() {
  OpenTables reads({Access::KVL01000, Access::KVL00100, Access::KVL00120, Access::KVL00600, Access::KVL01100,
                    Access::KVL01110, Access::KVL01200, Access::KVL01300, Access::KVL01600, Access::KVL01610,
                    Access::KVL01700, Access::KVL01710, Access::KVL01800, Access::KVL01810, Access::KVL01820,
                    Access::KVL01840, Access::KVL01900, Access::KVL01910});
  // Opened by hand and not by the scope of reads, so each way out of this procedure has its own
  // Close.
  Relate::KVL01800->Open();
  if (GLOBALREQUEST == Request::Delete) {
    // Consumed here, because no form runs on this path to take the request; a procedure called
    // later must not find it.
    GLOBALREQUEST = 0;
    GLOBALRESPONSE = DeleteParent();
    Relate::KVL01800->Close();
    return;
  }
  // Declared in the order of dependence: the window refers to fields and values, the form to
  // values, and destruction goes the other way.
  Values values;
  FormFields fields(kUnnamed);
  ui::Window window(ChangeWindow(fields, values));
  ParentChangeForm form(values);
  catalog::StartForm(form, fields, window, {"UpdateKVL01800CambiosyBajas", "Movimiento", kOk, kCancel});
  catalog::RunWithLines(form);
  Relate::KVL01800->Close();
}

namespace {
ui::ProcedureRegistration registerParentChange("UpdateKVL01800CambiosyBajas", UpdateKVL01800CambiosyBajas);
}  // namespace

}  // namespace kvl
