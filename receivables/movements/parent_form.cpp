// The capture of a new parent movement of a client (UpdateKVL01800): client,
// type, series and folio, dates, amounts, classifiers. The movement, its
// classifier values and its ledger effects are written in one transaction
// when the form completes; a form closed otherwise writes nothing.
#include <optional>
#include <string>
#include <vector>

#include "common/catalog/custom_form.h"
#include "common/catalog/key_kind.h"
#include "common/ledger/ledger.h"
#include "data/frame/globals.h"
#include "receivables/movements/movements.h"
#include "receivables/movements/movement_date.h"
#include "receivables/movements/parent_classifiers_tab.h"
#include "receivables/client_entries.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/file_drop.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/receivables.h"

namespace kvl {

namespace {

namespace d = ui::declare;
using namespace parenttab;

inline constexpr const char* kDeregistered = "Cliente dado de baja . . . ";
inline constexpr const char* kDeregisteredCaption = "A V I S O ";

// These ids share one window with those of the classifiers tab, which take 200 to 207, so a new id
// must stay out of that range.
enum : ui::ControlId {
  kOk = 1,
  kCancel,
  kSheet = 10,
  kTabGeneral,
  kTabClassifiers,
  kClient = 100,
  kClientKey,
  kClientButton,
  kClientName,
  kClientKeyButton,
  kClientKeyName,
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
  kDollarTotal,
  kBalance,
  kVatPercent,
  kVat,
  kRetentionPercent,
  kRetention,
  kTotal,
  kCost,
  kCommission,
  kUnnamed = 300,
};

constexpr receivables::ClientEntryIds kClientIds{kClient, kClientKey, kClientButton,
                                                kClientName, kClientKeyButton, kClientKeyName};

// The values the form keeps beside the record.
struct Values {
  // Credit days, taken from the client's terms for a charge and 0 for other types; DueDate adds
  // them to the operation date.
  LONG days = 0;
  ULONG retention = 0;  // LOC:RETENCION
};

// The movement types that open parent movements, by name: name, number.
std::vector<FileDropClass::Row> ParentTypes() {
  // Reads the types in name order and keeps those with KVL01704 equal to 1. The number goes in the
  // second column as text, for TypeChosen: type 7 gives a row of its name and "7".
  std::vector<FileDropClass::Row> rows;
  FileManager& types = *Access::KVL01710;
  types.ClearBuffer();
  if (types.Set(&KVL01700::AKNOMBRE) == Level::Benign)
    while (types.TryNext() == Level::Benign)
      if (ATMCAR.KVL01704 == 1)
        rows.push_back({std::string(text::Clip(ATMCAR.KVL01702.View())), std::to_string(ATMCAR.KVL01701)});
  return rows;
}

// Pairs type, series and folio of the movement with the same three columns of its classifier
// lines. One is subtracted from each field number, so field 3 becomes position 2.
std::vector<storage::LinkDesc> ClassifierLinks() {
  auto link = [](storage::FieldId header, storage::FieldId line) {
    return storage::LinkDesc{Access::KVL01800->FieldNumber(header) - 1, Access::KVL01840->FieldNumber(line) - 1};
  };
  return {link(KVL01800::F::KVL01802, KVL01840::F::KVL01841), link(KVL01800::F::KVL01803, KVL01840::F::KVL01842),
          link(KVL01800::F::KVL01804, KVL01840::F::KVL01843)};
}

ui::WindowModel ParentWindow(FormFields& f, Values& v);

// Holds the new movement in MPCAR and its classifier rows as the base form's lines. A change of
// client, type, series or folio goes through KeyRoutine, which refills what depends on the key; a
// change of amount goes through AmountsTaken. Both end in Reset, where Refresh brings amounts and
// enabled fields into step. Saving belongs to the base class, which calls back SaveAfterLines.
class ParentForm : public DocumentForm {
  // The window's builder takes the address of EditClassifier, which is private.
  friend ui::WindowModel ParentWindow(FormFields& f, Values& v);

 public:
  explicit ParentForm(Values& values)
      : DocumentForm(*Relate::KVL01800, *Relate::KVL01840, KVL01840::PKCLASIFICADORMOVIMIENTO, ClassifierLinks()),
        v_(values) {
    for (AccessRef t : {Access::KVL00100, Access::KVL00120, Access::KVL01700}) AddSaveFile(*t);
    AsksForLines = true;
    ReservesInsert = false;
  }

  // The settings are read first because ShowClientEntries needs numeric_ and the closing Reset
  // computes with the percentages. The due date set here is only a start: that Reset runs DueDate.
  int Init() override {
    ReadSettings();
    const int level = DocumentForm::Init();
    if (level != Level::Benign) return level;
    MPCAR.KVL01805 = MPCAR.KVL01806 = receivables::NewMovementDate();
    types_.Init(*Win, kType, [] { return ParentTypes(); });
    // Column 2 is the type's number as text. std::stoul throws on text without digits, so
    // ParentTypes must keep putting a number there.
    types_.AddUpdateField(2, [this](const std::string& number) { TypeChosen(static_cast<ULONG>(std::stoul(number))); });
    AddItem(types_);
    types_.ResetQueue();
    Win->SetTitle("Captura Movimiento Padre");
    FirstField = receivables::ShowClientEntries(*Win, numeric_, kClientIds);
    Reset(true);
    return Level::Benign;
  }

  // Refresh goes first so that the base class works with look-up buffers and amounts already in
  // step.
  void Reset(bool force) override {
    Refresh();
    DocumentForm::Reset(force);
  }

  // An undated movement is turned back before the base class starts to complete the form, so
  // nothing of it has been written by then.
  int TakeCompleted() override {
    if (receivables::RefusesUndated(MPCAR.KVL01805)) return Level::Notify;
    return DocumentForm::TakeCompleted();
  }

  // The series or the folio accepted.
  void KeyTaken() {
    Update();
    KeyRoutine();
  }

  // After the client, the type, the series or the folio: the folio
  // proposed, the client's terms, collaborators and classifiers.
  void KeyRoutine() {
    // Proposes a folio only while it is 0: a last folio of 41 gives 42. A folio already there is
    // kept, and nothing is reserved by the proposal.
    if (MPCAR.KVL01804 == 0 && type_.consecutive) MPCAR.KVL01804 = type_.last + 1;
    const Key key = CurrentKey();
    // A deregistration date of 0 means none. Otherwise the movement is refused from that very day
    // on: with date 80000, an operation date of 79999 passes and 80000 does not. Both client keys
    // are then emptied and the entry in use is selected again.
    if (Fetch(KVL00100::PKCLAVE, MPCAR.KVL01801, MPCAR.KVL01801A) && CTE.KVL00120 != 0 &&
        MPCAR.KVL01805 >= CTE.KVL00120) {
      ui::MESSAGE(kDeregistered, kDeregisteredCaption, ui::MessageIcon::Exclamation);
      MPCAR.KVL01801 = 0;
      MPCAR.KVL01801A = "";
      Win->Display();
      Win->Select(numeric_ ? kClient : kClientKey);
      return;
    }
    // Days and both collaborators are set afresh on each pass, so values typed earlier are
    // replaced. The sales collaborator comes from the client's terms, the collection one from
    // KVL00130; a record not found gives 0.
    const bool terms = Fetch(KVL00120::PKID_CLIENTE, MPCAR.KVL01801, MPCAR.KVL01801A);
    v_.days = terms && Charge() ? VCTE.KVL00122 : 0;
    MPCAR.KVL01817 = terms ? VCTE.KVL00126 : 0;
    MPCAR.KVL01818 = Fetch(KVL00130::PKID_CLIENTE, MPCAR.KVL01801, MPCAR.KVL01801A) ? CCLI.KVL00132 : 0;
    DueDate();
    // Lines are copied again only for a key that differs from the last one processed. Accepting
    // the same folio twice therefore keeps the classifier edits made in between.
    if (!(key == processed_)) CopyClassifiers(key);
    processed_ = CurrentKey();
    Reset(true);
  }

  // A client found or picked gives both keys, its city and its state.
  void ClientTaken() {
    // There is no Update here because the keys come from the client record, not from the screen.
    MPCAR.KVL01801 = CTE.KVL00101;
    MPCAR.KVL01801A = CTE.KVL00101A;
    MPCAR.KVL01819 = CTE.KVL00109;
    MPCAR.KVL01820 = CTE.KVL00110;
    KeyRoutine();
  }
  void ClientMissing() {
    // Empties the key that was not typed, so that it cannot go on naming the previous client. With
    // numeric keys, an unknown 57 stays in KVL01801 while KVL01801A is blanked.
    if (numeric_) MPCAR.KVL01801A = "";
    else MPCAR.KVL01801 = 0;
    MPCAR.KVL01819 = MPCAR.KVL01820 = 0;
  }

  // Only the due date depends on the days, so no full Reset is needed.
  void DaysTaken() {
    Update();
    DueDate();
    Win->Display();
  }
  // An amount or the VAT percentage typed: VAT and retention computed at
  // the typed percentage (each only while 0), then the window refreshed.
  void AmountsTaken() {
    // Recompute must come before Reset, since Refresh computes again with the percentages from the
    // settings; an amount already filled by then is kept.
    Update();
    Recompute(MPCAR.KVL01814, v_.retention);
    Reset(true);
  }

 protected:
  // The movement's ledger effects, with it in its transaction.
  int SaveAfterLines(SaveFailure& failure) override {
    // A text comes back only when the effects fail. It is shown here and marked as reported, and a
    // level other than Benign tells the base class that the save failed.
    if (const std::optional<std::string> f = ledger::NewParentEffects(MPCAR, MPCAR.KVL01805)) {
      failure = {};
      failure.reported = true;
      ui::MESSAGE(*f, ledger::kNotice, ui::MessageIcon::Exclamation);
      return Level::Notify;
    }
    return Level::Benign;
  }

 private:
  // A copy of the chosen type's record, so that later reads into ATMCAR do not change it. The
  // defaults stand for no type: no flag set and last folio 0.
  struct TypeData {
    std::string nature;
    bool dollars = false, vat = false, retention = false, cost = false, consecutive = false;
    ULONG last = 0;
  };
  // What decides whether the classifiers must be copied again. The comparison covers all five
  // fields, so a new field here also becomes a reason to recopy.
  struct Key {
    ULONG client = 0;
    std::string clientKey;
    ULONG type = 0;
    std::string series;
    ULONG folio = 0;
    bool operator==(const Key&) const = default;
  };
  Key CurrentKey() const {
    // Texts are clipped so that padding does not make equal keys differ: "A" and "A   " are the
    // same series.
    return {MPCAR.KVL01801, std::string(text::Clip(MPCAR.KVL01801A.View())), MPCAR.KVL01802,
            std::string(text::Clip(MPCAR.KVL01803.View())), MPCAR.KVL01804};
  }
  // Only a nature with a positive sign has credit days and a due date.
  bool Charge() const { return ledger::Sign(type_.nature) > 0; }

  // Uses the first settings record only. Without one the percentages stay 0 and
  // classifiersOnMovements_ stays false, so no classifiers are copied.
  void ReadSettings() {
    numeric_ = catalog::NumericKeys(Access::KVL01000, KVL01000::F::KVL01001);
    FileManager& settings = *Access::KVL01000;
    if (settings.Set() == Level::Benign && settings.TryNext() == Level::Benign) {
      vatPercent_ = ledger::GeneralVatPercent(CCAR);
      retentionPercent_ = CCAR.KVL01023;
      classifiersOnMovements_ = CCAR.KVL01021.Clip() == "Movimientos";
    }
  }

  void TypeChosen(ULONG type) {
    MPCAR.KVL01802 = type;
    // Emptied first, so that a type not found does not leave the previous type's flags in force.
    type_ = {};
    // The braces fill TypeData by position: nature, dollars, vat, retention, cost, consecutive,
    // last. Reordering its fields means reordering these too.
    if (Fetch(Access::KVL01710, KVL01700::PKID_TIPOMOVIMIENTO, {type}))
      type_ = {std::string(text::Clip(ATMCAR.KVL01703.View())), ATMCAR.KVL01710 != 0, ATMCAR.KVL01705 != 0,
               ATMCAR.KVL01713 != 0, ATMCAR.KVL01708 != 0, ATMCAR.KVL01711 != 0, ATMCAR.KVL01712};
    KeyRoutine();
  }

  void DueDate() {
    if (!Charge()) v_.days = 0;
    // Dates are day numbers, so 30 days from 80000 give 80030. For a type that is not a charge the
    // due date is 0.
    MPCAR.KVL01806 = Charge() ? MPCAR.KVL01805 + v_.days : 0;
  }

  // The client's classifier values, for the movement, in place of those of
  // the key processed before (kept with the form until it saves).
  void CopyClassifiers(const Key& key) {
    while (!Lines().empty()) DeleteLine(static_cast<int>(Lines().size()), false);
    // The old lines are gone by now, so without the setting, a type or a folio the movement is
    // left with no classifiers.
    if (classifiersOnMovements_ && key.type != 0 && key.folio != 0) {
      FileManager& values = *Access::KVL00140;
      // Rows are gathered first and added after the scan, so that adding lines cannot disturb the
      // reading of KVL00140.
      std::vector<KVL01840> copied;
      values.ClearBuffer();
      CCLA.KVL00141 = key.client;
      CCLA.KVL00141A = key.clientKey;
      // The scan starts at the client's place in the key and must stop at the first row of another
      // client, as reading on would bring in the rest of the table.
      if (values.SetAt(KVL00140::FKID_CLIENTE) == Level::Benign)
        while (values.TryNext() == Level::Benign && CCLA.KVL00141 == key.client &&
               text::Clip(CCLA.KVL00141A.View()) == key.clientKey) {
          KVL01840 row{};
          // The first three columns are the ones in ClassifierLinks and must carry the movement's
          // key; the last two are the classifier's type and value.
          row.KVL01841 = key.type;
          row.KVL01842 = key.series;
          row.KVL01843 = key.folio;
          row.KVL01844 = CCLA.KVL00142;
          row.KVL01845 = CCLA.KVL00143;
          copied.push_back(row);
        }
      for (const KVL01840& row : copied) AddLine(&row);
    }
    ShowClassifiers();
  }

  // The cast holds because the constructor makes KVL01840 the line table. The rows are copies, so
  // later changes to the lines do not reach them.
  std::vector<KVL01840> KeptRows() {
    std::vector<KVL01840> rows;
    for (const Line& l : Lines()) rows.push_back(*static_cast<const KVL01840*>(l.record.data()));
    return rows;
  }

  // A classifier whose names are not found still gets a row, with empty texts. Row n of the list
  // must stay line n, because EditClassifier uses the selected row as the line number.
  void ShowClassifiers() {
    std::vector<ui::ListRow> rows;
    for (const KVL01840& line : KeptRows()) {
      const std::string type =
          Fetch(KVL01100::PKID_TIPOCLASIFICADOR, line.KVL01844) ? std::string(TCLA.KVL01102.Clip()) : std::string();
      const std::string value = Fetch(KVL01110::PKMCLASIFICADOR, line.KVL01844, line.KVL01845)
                                    ? std::string(MCLA.KVL01113.Clip())
                                    : std::string();
      rows.push_back(d::Row({type, value}));
    }
    // The selection is read before the rows are replaced and put back if it still exists: after
    // deleting row 3 of 3, only 2 remain and none is set here. The count is taken before rows is
    // moved away.
    const int selected = Win->Selected(kClassifiers);
    const std::size_t count = rows.size();
    Win->SetRows(kClassifiers, std::move(rows));
    if (selected > 0 && selected <= static_cast<int>(count))
      Win->Set(kClassifiers, ui::Prop::Selected, std::int64_t{selected});
  }

  // The classifier form on a kept row of the movement; nothing is stored
  // until the movement is.
  void EditClassifier(BYTE request) {
    Update();
    const int row = Win->Selected(kClassifiers);
    // Rows count from 1. With two lines, 1 and 2 are accepted, while 0 (nothing selected) and 3
    // end the call; an insert needs no row.
    if (request != Request::Insert && (row < 1 || row > static_cast<int>(Lines().size()))) return;
    if (request == Request::Delete) {
      DeleteLine(row);
    } else {
      // The classifier form works on this file's buffer, so it is cleared for an insert or loaded
      // with the kept line for a change, and read back after the call.
      FileManager& lines = LineFile();
      if (request == Request::Insert) lines.ClearBuffer();
      else FetchLine(row);
      // Passed by address, so it must live until the called form returns.
      const std::vector<KVL01840> kept = KeptRows();
      HandParentMovement({MPCAR.KVL01802, std::string(text::Clip(MPCAR.KVL01803.View())), MPCAR.KVL01804}, &kept);
      // Unless the form completes, the lines stay as they were.
      if (CallWithRequest(request, UpdateKVL01840) == Response::Completed) {
        if (request == Request::Insert) AddLine(lines.Buffer());
        else ChangeLine(row, lines.Buffer());
      }
    }
    ShowClassifiers();
  }

  // The amounts in step with the type and the client, VAT and retention at
  // those percentages.
  bool Recompute(ULONG percent, ULONG retentionPercent) {
    // Retention needs both a type that allows it and a client found as "Persona Moral".
    const bool moral = Fetch(KVL00100::PKCLAVE, MPCAR.KVL01801, MPCAR.KVL01801A) &&
                       text::Clip(CTE.KVL00103.View()) == "Persona Moral";
    // Amounts works on copies: the record's values go in, Compute settles them together, and the
    // results are written back below. A field left out of either half would fall out of step.
    ledger::Amounts a{.dollars = type_.dollars,
                      .vat = type_.vat,
                      .retention = type_.retention && moral,
                      .cost = type_.cost,
                      .rate = Number(MPCAR.KVL01809),
                      .pesos = Number(MPCAR.KVL01821),
                      .dollarSubtotal = Number(MPCAR.KVL01823),
                      .vatPercent = Number(percent),
                      .vatAmount = Number(MPCAR.KVL01815),
                      .retentionPercent = Number(retentionPercent),
                      .retentionAmount = Number(MPCAR.KVL01822),
                      .costAmount = Number(MPCAR.KVL01811)};
    a.Compute();
    MPCAR.KVL01809 = a.rate;
    MPCAR.KVL01821 = a.pesos;
    MPCAR.KVL01823 = a.dollarSubtotal;
    // Percentages are kept as whole numbers, unlike the amounts.
    MPCAR.KVL01814 = a.vatPercent.ToInteger<ULONG>();
    MPCAR.KVL01815 = a.vatAmount;
    v_.retention = a.retentionPercent.ToInteger<ULONG>();
    MPCAR.KVL01822 = a.retentionAmount;
    MPCAR.KVL01811 = a.costAmount;
    MPCAR.KVL01808 = a.total;
    MPCAR.KVL01810 = a.dollarTotal;
    // The balance of a new movement is its whole total, with the sign its nature gives.
    MPCAR.KVL01813 = ledger::Signed(a.total, type_.nature);
    // Tells Refresh whether the retention fields may be used.
    return a.retention;
  }

  // Fields as the type and the client allow, and the amounts in step.
  void Refresh() {
    // Reset can only act on controls once there is a window.
    if (!Win) return;
    // A failed look-up clears the buffer, or the name of the previous city or state would stay on
    // screen beside the new number.
    if (!Fetch(KVL01200::PKID_CIUDAD, MPCAR.KVL01819)) Access::KVL01200->ClearBuffer();
    if (!Fetch(KVL01300::PKID_ESTADO, MPCAR.KVL01820)) Access::KVL01300->ClearBuffer();
    DueDate();
    const bool retention = Recompute(vatPercent_, retentionPercent_);
    // Sets both properties together, so that a disabled field is never required. A type in dollars
    // asks for rate and dollar subtotal, any other for pesos.
    auto enable = [this](ui::ControlId c, bool on) {
      Win->Set(c, ui::Prop::Disable, !on);
      Win->Set(c, ui::Prop::Required, on);
    };
    enable(kPesos, !type_.dollars);
    enable(kRate, type_.dollars);
    enable(kDollarSubtotal, type_.dollars);
    Win->Set(kDays, ui::Prop::Disable, !Charge());
    for (ui::ControlId c : {kVatPercent, kVat}) Win->Set(c, ui::Prop::Disable, !type_.vat);
    for (ui::ControlId c : {kRetentionPercent, kRetention}) Win->Set(c, ui::Prop::Disable, !retention);
    Win->Set(kCost, ui::Prop::Disable, !type_.cost);
  }

  Values& v_;
  FileDropClass types_;
  TypeData type_;
  // The key at the end of the last full KeyRoutine; it starts empty.
  Key processed_;
  bool numeric_ = true, classifiersOnMovements_ = false;
  ULONG vatPercent_ = 0, retentionPercent_ = 0;
};

// The form open on this thread, for the client look-ups' hooks.
thread_local ParentForm* openForm = nullptr;
// The look-up hooks are plain functions, given to the window before the form exists, so they reach
// it through openForm and do nothing while that is null.
void ClientTaken() {
  if (openForm) openForm->ClientTaken();
}
void ClientMissing() {
  if (openForm) openForm->ClientMissing();
}

// Entries are bound to MPCAR and to v, so v must outlive the window. Handlers are named as members
// of ParentForm because no form exists yet when this runs.
ui::WindowModel ParentWindow(FormFields& f, Values& v) {
  auto prompt = [&f](const char* text) { return f.Prompt(text); };
  const auto taken = Calls(&ParentForm::KeyTaken);
  const auto amounts = Calls(&ParentForm::AmountsTaken);
  ui::WindowModel m;
  m.title = "Captura Movimiento Padre";
  m.controls = Controls(
      {d::Sheet(
           kSheet,
           {d::Tab(
                kTabGeneral, "&1) Datos Generales",
                Controls({prompt("Cliente:"),
                          receivables::ClientEntries(f, MPCAR.KVL01801, MPCAR.KVL01801A, kClientIds, "Busca Cliente",
                                                     ClientTaken, ClientMissing),
                          prompt("Movimiento:"),
                          d::Tip(d::DropList(kType, FieldRef(KVL01800::F::KVL01802).Use(), {}), "Tipo de Movimiento"),
                          f.Entry(kSeries, MPCAR.KVL01803, "@s4").Tip("Serie").Accepted(taken),
                          f.Entry(kFolio, MPCAR.KVL01804, "@n_9").Tip("Folio").Accepted(taken),
                          prompt("F. Operación:"),
                          f.Entry(kOperation, MPCAR.KVL01805, "@d06b").ReadOnly(),
                          prompt("F. Vencimiento:"),
                          f.Entry(kDue, MPCAR.KVL01806, "@d06b").ReadOnly(),
                          prompt("Días de Crédito:"),
                          f.Entry(kDays, v.days, "@n3").Use("LOC:DIAS").Accepted(Calls(&ParentForm::DaysTaken)),
                          prompt("Descripción:"),
                          f.Entry(kDescription, MPCAR.KVL01807, "@s20"),
                          prompt("SUBTOTAL en Pesos:"),
                          f.Entry(kPesos, MPCAR.KVL01821, "@n-15.2").Accepted(amounts),
                          prompt("Cotización del Dolar:"),
                          f.Entry(kRate, MPCAR.KVL01809, "@n-13.6").Accepted(amounts),
                          prompt("SUBTOTAL en Dolares:"),
                          f.Entry(kDollarSubtotal, MPCAR.KVL01823, "@n-15.2").Accepted(amounts),
                          prompt("DOLARES:"),
                          f.Entry(kDollarTotal, MPCAR.KVL01810, "@n-15.2").ReadOnly(),
                          prompt("SALDO:"),
                          f.Entry(kBalance, MPCAR.KVL01813, "@n-15.2").ReadOnly(),
                          prompt("I.V.A.:"),
                          f.Entry(kVatPercent, MPCAR.KVL01814, "@n3").Accepted(amounts),
                          f.Entry(kVat, MPCAR.KVL01815, "@n-15.2").Accepted(amounts),
                          prompt("Retención de I.V.A.:"),
                          f.Entry(kRetentionPercent, v.retention, "@n_3~%~").Use("LOC:RETENCION").Accepted(amounts),
                          f.Entry(kRetention, MPCAR.KVL01822, "@n-15.2").Accepted(amounts),
                          prompt("PESOS:"),
                          f.Entry(kTotal, MPCAR.KVL01808, "@n-15.2").ReadOnly(),
                          prompt("Costo:"),
                          f.Entry(kCost, MPCAR.KVL01811, "@n-15.2"),
                          prompt("Comisión:"),
                          f.Entry(kCommission, MPCAR.KVL01812, "@n-15.2")})),
            d::Tab(kTabClassifiers, "&2) Clasificadores",
                   parenttab::Controls(f, [](BYTE request) { return Calls(&ParentForm::EditClassifier, request); }))}),
       d::Button(kOk, "&Acepta", true), d::Button(kCancel, "&Cancela")});
  return m;
}

}  // namespace

void UpdateKVL01800() {
  // Always a new movement, whatever it was called with.
  GLOBALREQUEST = Request::Insert;
  // Declared before the other locals and therefore destroyed after them, so the form and the
  // window are gone before this object ends.
  OpenTables reads({Access::KVL01000, Access::KVL00100, Access::KVL00120, Access::KVL00130, Access::KVL00140,
                    Access::KVL00600, Access::KVL01100, Access::KVL01110, Access::KVL01200, Access::KVL01300, Access::KVL01600,
                    Access::KVL01610, Access::KVL01700, Access::KVL01710, Access::KVL01800, Access::KVL01840});
  // Clears what an earlier use left in the record, so that the capture starts blank.
  Access::KVL01800->ClearBuffer();
  Values values;
  FormFields fields(kUnnamed);
  ui::Window window(ParentWindow(fields, values));
  ParentForm form(values);
  // Set before the form starts, so the hooks can find it, and reset after the run, because the
  // form is a local and the pointer would outlive it.
  openForm = &form;
  catalog::StartForm(form, fields, window, {"UpdateKVL01800", "Movimiento Padre", kOk, kCancel});
  catalog::RunWithLines(form);
  openForm = nullptr;
}

namespace {
// Runs at program start and ties the procedure to its name in the registry.
ui::ProcedureRegistration registerParentCapture("UpdateKVL01800", UpdateKVL01800);
}  // namespace

}  // namespace kvl
