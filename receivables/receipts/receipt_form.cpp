// The income receipt form (UpdateKVL01900): a payment received from one
// client, spread over the client's open parent movements as receipt lines.
// The lines stay in the form until "&Acepta", which saves the header and the
// lines and posts them afresh in one transaction; "&Cancela" writes nothing
// (a new receipt leaves nothing behind). Deleting takes the receipt's child
// movements out of the ledger and the receipt with them, also in one
// transaction.
#include <optional>
#include <string>
#include <vector>

#include "common/catalog/custom_form.h"
#include "common/catalog/key_kind.h"
#include "common/ledger/ledger.h"
#include "data/frame/globals.h"
#include "receivables/receipts/receipt_form.h"
#include "receivables/receipts/receipts.h"
#include "receivables/client_entries.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/eip.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/calendar_date.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/collections.h"
#include "tables/drivers_routes.h"
#include "tables/receivables.h"

namespace kvl {

namespace {

namespace d = ui::declare;

inline constexpr const char* kCaption = "A V I S O";
inline constexpr const char* kNoOperation = "La fecha de operación no puede quedar en blanco ...";
inline constexpr const char* kNoClientNumber = "La clave del cliente no puede quedar en cero ...";
inline constexpr const char* kNoClientKey = "La clave del cliente no puede quedar en blanco ...";
inline constexpr const char* kNoPaymentType = "El tipo de movimiento de pago no puede quedar en cero ...";
inline constexpr const char* kNoIncome = "El Importe del ingreso no puede ser cero ...";
inline constexpr const char* kBadPaymentType =
    "Verifique el tipo de movimiento de pago, debe estar definido como crédito monetario hijo ...";
inline constexpr const char* kBadCreditType =
    "Verifique el tipo de movimiento de nota de crédito, debe estar definifo como crédito hijo ...";
inline constexpr const char* kOverBalance = "El importe del pago es mayor al saldo...";
inline constexpr const char* kOverIncome = "El importe del pago es mayor al ingreso...";
inline constexpr const char* kSumOverBalance = "La suma del importe del pago y la nota de crédito exceden el saldo ...";
inline constexpr const char* kOverApplied = "El importe aplicado es mayor al ingreso ...";
// Shared by the header's income and applied amount and by both cell editors, so the amounts are
// typed and shown alike.
inline constexpr const char* kAmount = "@n-14.2";

// The numbers lie in separate blocks: 1 and 2 for the closing buttons, 100 to 125 for the named
// controls, 250 and 251 for the cell editors. FormFields is given 300 as its start for controls
// without a name here, so new named ids must stay below it.
enum : ui::ControlId {
  kOk = 1,
  kCancel,
  kId = 100,
  kCaptured,
  kCollaborator,
  kCollaboratorButton,
  kOperation,
  kCalendar,
  kBank,
  kBankButton,
  kClient,
  kClientKey,
  kClientButton,
  kClientName,
  kClientKeyButton,
  kClientKeyName,
  kPayment,
  kPaymentButton,
  kCredit,
  kCreditButton,
  kReference,
  kIncome,
  kSearch,
  kLines,
  kInsert,
  kChange,
  kDelete,
  kApplied,
  kEdPayment = 250,
  kEdCredit,
  kUnnamed = 300,
};

// Filled by position, so the order must follow the fields of ClientEntryIds. The same set is used
// to build the client entries and, in Init, to show those of the key kind in use.
constexpr receivables::ClientEntryIds kClientIds{kClient, kClientKey, kClientButton,
                                                kClientName, kClientKeyButton, kClientKeyName};

// Declared as a style of the list in ReceiptWindow and returned for every line in UpdateKVL01900;
// both places must use the same number.
constexpr int kLineStyle = 1;

// The form keeps lines as untyped record buffers. The cast is valid for records of the line table
// KVL01910 and for nothing else.
const KVL01910& LineOf(const void* line) { return *static_cast<const KVL01910*>(line); }

// The line's parent movement, or none.
std::optional<KVL01800> ParentOf(const KVL01910& line) {
  // The parent is found by movement type, series and folio. Fetch fills the shared buffer MPCAR,
  // which the next fetch overwrites, so callers get a copy.
  if (!Fetch(KVL01800::PKMPASEFO, line.KVL01912, line.KVL01913.View(), line.KVL01914)) return std::nullopt;
  return MPCAR;
}

// Needed ahead of its definition because the cell editors refer to the form and the form points
// back to them.
class ReceiptForm;

// The in-place editor of a line's payment or credit note.
class AmountCell : public EditEntryClass {
 public:
  // The payment flag decides which of the two sets of rules in Leave applies; the control, the
  // bound amount and the field number must belong to that same amount.
  AmountCell(ReceiptForm& form, bool payment, ui::ControlId control, ui::Binding binding, int field)
      : EditEntryClass(control, std::move(binding), field, kAmount), form_(form), payment_(payment) {}
  // Defined after ReceiptForm, whose members it uses. It returns false when the amount is refused.
  bool Leave(ui::Window& w) override;

 private:
  ReceiptForm& form_;
  bool payment_;
};

// Declared here so that the class can name it as a friend; it binds the private Search to a
// button.
ui::WindowModel ReceiptWindow(FormFields& f);

// The header being edited is in MING and the line under the cell editors in DING, both shared
// record buffers. The lines themselves are held by the base class, and Lines() gives access to
// them.
class ReceiptForm : public DocumentForm {
  friend ui::WindowModel ReceiptWindow(FormFields& f);

 public:
  ReceiptForm(bool deleting)
      : DocumentForm(*Relate::KVL01900, *Relate::KVL01910, KVL01910::FKID_INGRESO, Links()), deleting_(deleting) {
    // These tables are named for the save in addition to the header and line tables already given
    // to the base class.
    for (AccessRef t : {Access::KVL01800, Access::KVL01820, Access::KVL00120, Access::KVL01700}) AddSaveFile(*t);
    AsksForLines = true;
  }

  // Both pointers are set in UpdateKVL01900 once the editors exist. The form does not own them:
  // they point to local variables of that procedure.
  AmountCell* paymentCell = nullptr;
  AmountCell* creditCell = nullptr;

  int Init() override {
    numeric_ = catalog::NumericKeys(Access::KVL01000, KVL01000::F::KVL01001);
    const int level = DocumentForm::Init();
    // Any other level ends the start here, before the window and the header defaults are touched.
    if (level != Level::Benign) return level;
    // Defaults are set for a new receipt alone; a receipt being changed or viewed keeps its stored
    // dates and collaborator. The capture date and the operation date start out equal, but the
    // capture date is read-only.
    if (Request == Request::Insert) {
      MING.KVL01902 = static_cast<ULONG>(GLO.CARFECHA);
      MING.KVL01904 = static_cast<ULONG>(GLO.CARFECHA);
      MING.KVL01903 = GLO.USUACLAENTRO;
    }
    // deleting_ is tested first because a deletion arrives with the View request and would
    // otherwise be titled as a consultation.
    Win->SetTitle(deleting_                          ? "Elimina Ingreso"
                  : Request == Request::Insert       ? "Agrega Ingreso"
                  : Request == Request::Change       ? "Modifica Ingreso"
                                                     : "Consulta Ingreso");
    receivables::ShowClientEntries(*Win, numeric_, kClientIds);
    // A deletion passes through here as well: its entries are as closed as in a consultation, but
    // OK must work because it carries out the deletion.
    if (Request == Request::View) {
      for (ui::ControlId c : {kCalendar, kSearch, kInsert, kChange, kDelete}) Win->Disable(c);
      if (deleting_) Win->Enable(kOk);
      else Win->Disable(kOk);
    }
    FirstField = kCollaborator;
    // The applied amount is worked out before the first full reset, so the window opens with a sum
    // that agrees with the lines.
    Totals();
    Reset(true);
    return Level::Benign;
  }

  int TakeEvent() override {
    const int level = DocumentForm::TakeEvent();
    // Lines can change in the course of an event, so the sum is checked after each one. The event
    // may also have closed the window, hence the test before Totals redraws it.
    if (Win && Win->IsOpen()) Totals();
    return level;
  }

  // While deleting, OK deletes the receipt shown (a viewed record's OK
  // would only close the form).
  int TakeAccepted() override {
    // The base class is not called here: it would treat OK as the end of a consultation. Delete
    // closes the form itself when it succeeds, and on failure the receipt stays on screen.
    if (deleting_ && Field() == OkControl) {
      Delete();
      return Level::Notify;
    }
    return DocumentForm::TakeAccepted();
  }

  // The steps the controls declare (ReceiptWindow).
  void CalendarPressed() { AskFormDate(*this, MING.KVL01904); }

  int TakeCompleted() override {
    // The entries are taken into the record first and the sum is renewed, so the comparison below
    // works on what is on screen.
    Update();
    Totals();
    // This is the check over all lines together; the cell editor compares one payment at a time.
    // With an income of 1000.00, two payments of 600.00 each pass in the cell, but their sum of
    // 1200.00 is refused here. A smaller or equal sum goes on to the save.
    if (Number(MING.KVL01910) < Number(MING.KVL01911)) {
      ui::MESSAGE(kOverApplied, kCaption, ui::MessageIcon::Exclamation);
      Win->Select(kLines);
      return Level::Notify;
    }
    return DocumentForm::TakeCompleted();
  }

  // A client found or picked gives both keys.
  void ClientTaken() {
    // Reads the shared client buffer CTE, so it must run while that buffer still holds the client
    // just found or picked.
    MING.KVL01906 = CTE.KVL00101;
    MING.KVL01906A = CTE.KVL00101A;
    Win->Display();
  }
  void ClientMissing() {
    // The key of the kind not in use is cleared, so it cannot keep naming the previous client; the
    // key the user typed is left for correction.
    if (numeric_) MING.KVL01906A = "";
    else MING.KVL01906 = 0;
  }

  // The unapplied income: the income less the payments of the lines.
  Number Unapplied() const { return Number(MING.KVL01910) - Number(MING.KVL01911); }
  // A credit note type of 0 means the receipt has none; the credit cell is then not offered.
  bool HasCreditType() const { return MING.KVL01908 != 0; }

 protected:
  // The lines as now saved, posted afresh within the save.
  int SaveAfterLines(SaveFailure& failure) override {
    // Post returns a message when it fails and nothing when it succeeds. It is given just the
    // receipt's number, which is why it comes after the lines are saved.
    if (const std::optional<std::string> f = receipts::Post(MING.KVL01901)) {
      // The failure is cleared and marked as reported because its message is shown right here. A
      // level other than Benign then tells the save that this step did not succeed.
      failure = {};
      failure.reported = true;
      ui::MESSAGE(*f, ledger::kNotice, ui::MessageIcon::Exclamation);
      return Level::Notify;
    }
    return Level::Benign;
  }

 private:
  static std::vector<storage::LinkDesc> Links() {
    // FieldNumber counts from 1 and the link from 0, hence the subtraction on both sides. The link
    // ties the receipt's number to KVL01911 of each line.
    return {{Access::KVL01900->FieldNumber(KVL01900::F::KVL01901) - 1,
             Access::KVL01910->FieldNumber(KVL01910::F::KVL01911) - 1}};
  }

  // The applied amount follows the lines' payments.
  void Totals() {
    // Credit notes are left out of the sum: lines with payments of 300.00 and 200.00 give 500.00,
    // whatever their KVL01918 holds. Without lines the sum is zero.
    Number sum;
    for (const Line& l : Lines()) sum = sum + Number(LineOf(l.record.data()).KVL01917);
    // An unchanged sum returns before the redraw; this matters because Totals runs after each
    // event.
    if (sum == Number(MING.KVL01911)) return;
    (void)MING.KVL01911.Assign(sum);
    Win->Display();
  }

  // The header checks of the search, the first failure shown on its field.
  bool HeaderChecked() {
    // Returns false so that each check can show its message, select its field and leave in one
    // statement.
    const auto refuse = [this](const char* message, ui::ControlId field) {
      ui::MESSAGE(message, kCaption, ui::MessageIcon::Exclamation);
      Win->Select(field);
      return false;
    };
    // The checks on empty entries come before those that read the type table, so a type is looked
    // up only once the header is filled in.
    if (MING.KVL01904 == 0) return refuse(kNoOperation, kOperation);
    if (numeric_ && MING.KVL01906 == 0) return refuse(kNoClientNumber, kClient);
    if (!numeric_ && text::Clip(MING.KVL01906A.View()).empty()) return refuse(kNoClientKey, kClientKey);
    if (MING.KVL01907 == 0) return refuse(kNoPaymentType, kPayment);
    if (Number(MING.KVL01910).IsZero()) return refuse(kNoIncome, kIncome);
    // Reads whichever type was last fetched into ATMCAR, so it may be called only after a
    // successful fetch; the || in the conditions below keeps that order.
    const auto credit = [] { return text::Clip(ATMCAR.KVL01703.View()) == "Crédito" && ATMCAR.KVL01704 == 0; };
    // A payment type has to exist, be a credit with KVL01704 at 0 and have KVL01706 other than 0.
    // It is judged before the credit note's type is fetched, since that fetch replaces ATMCAR.
    if (!Fetch(Access::KVL01710, KVL01700::PKID_TIPOMOVIMIENTO, {MING.KVL01907}) || !credit() ||
        ATMCAR.KVL01706 == 0)
      return refuse(kBadPaymentType, kPayment);
    // The credit note type is optional: 0 skips the check. A type that is given must meet the same
    // credit rule, but KVL01706 is not asked of it.
    if (MING.KVL01908 != 0 && (!Fetch(Access::KVL01710, KVL01700::PKID_TIPOMOVIMIENTO, {MING.KVL01908}) || !credit()))
      return refuse(kBadCreditType, kCredit);
    return true;
  }

  // "&Busca Movimientos": a line in the form for each open parent movement
  // of the client dated up to the operation date that has none yet.
  void Search() {
    // Takes the entries into the record first, because both the checks and OpenLines read the
    // header from MING.
    Update();
    if (!HeaderChecked()) return;
    std::vector<KVL01910> kept;
    // The lines already in the form are copied out and passed along, so pressing the button again
    // adds no second line for the same movement and keeps the payments already entered.
    for (const Line& l : Lines()) kept.push_back(LineOf(l.record.data()));
    // OpenLines runs once, before the first line is added, so the lines added here do not affect
    // what the loop goes through. Each line is a copy whose address is handed to AddLine.
    for (KVL01910 line : receipts::OpenLines(MING, kept)) AddLine(&line);
    Totals();
    Reset(true);
  }

  // The receipt deleted with its lines, its children taken out of the
  // ledger, in one transaction.
  void Delete() {
    // Remove returns a message when it fails; the form then stays open with the receipt still
    // shown and no completed response is given.
    if (const std::optional<std::string> f = receipts::Remove(MING.KVL01901)) {
      ui::MESSAGE(*f, ledger::kNotice, ui::MessageIcon::Exclamation);
      return;
    }
    // The response is set before the close is posted, so the caller finds the request completed
    // when the form ends.
    SetResponse(Response::Completed);
    Win->Post(ui::EventKind::CloseWindow);
  }

  // Kept apart from Request, which says View during a deletion.
  bool deleting_;
  // Whether clients go by number or by text key. The value here holds until Init reads the
  // setting.
  bool numeric_ = true;
};

// Checks the amount on leaving the cell and corrects the other cell where needed. A refused amount
// is set to zero and shown again, and the result false reports the refusal.
bool AmountCell::Leave(ui::Window& w) {
  if (!Take(w)) return false;
  // Read after Take, so the payment includes what was just typed. Both are copies: changes to DING
  // further down do not alter them.
  const Number balance(DING.KVL01916), payment(DING.KVL01917);
  const auto refuse = [&](const char* message, Decimal<11, 2>& amount) {
    ui::MESSAGE(message, kCaption, ui::MessageIcon::Exclamation);
    amount = Decimal<11, 2>();
    Refresh(w);
    return false;
  };
  if (payment_) {
    // Equality is allowed in both checks. With a balance of 500.00 and an income of 400.00, a
    // payment of 450.00 passes the first and fails the second, while 400.00 passes both.
    if (payment > balance) return refuse(kOverBalance, DING.KVL01917);
    // Compares this one payment with the whole income; the sum over the lines is left to
    // TakeCompleted.
    if (payment > Number(MING.KVL01910)) return refuse(kOverIncome, DING.KVL01917);
    // A line paid whole takes no credit note: the credit cell is passed over.
    if (form_.creditCell && form_.HasCreditType()) {
      // With a balance of 500.00, a payment of 500.00 clears the credit note and disables its
      // cell. Lowering the payment to 300.00 enables the cell again, which is why Disable is set
      // in both cases.
      const bool whole = payment == balance;
      if (whole) {
        DING.KVL01918 = Decimal<11, 2>();
        form_.creditCell->Refresh(w);
      }
      w.Set(form_.creditCell->Control, ui::Prop::Disable, whole);
    }
    return true;
  }
  // Reached for the credit cell. On a line paid whole the credit note is put back to zero without
  // a message, and leaving is allowed.
  if (payment == balance) {
    DING.KVL01918 = Decimal<11, 2>();
    Refresh(w);
    return true;
  }
  // Payment and credit note together may use up the balance but not exceed it: with a balance of
  // 500.00 and a payment of 300.00, a credit note of 200.00 passes and one of 250.00 is refused.
  if (payment + Number(DING.KVL01918) > balance) return refuse(kSumOverBalance, DING.KVL01918);
  return true;
}

// The form open on this thread, for the client look-ups' hooks.
thread_local ReceiptForm* openForm = nullptr;
// The look-ups take plain functions without a form argument, so the call reaches the form through
// openForm. With no form open it does nothing.
void ClientTaken() {
  if (openForm) openForm->ClientTaken();
}
void ClientMissing() {
  if (openForm) openForm->ClientMissing();
}

// The entries are bound to the shared record buffers and the buttons to member functions, so the
// window can be described before the form object exists.
ui::WindowModel ReceiptWindow(FormFields& f) {
  using F = ReceiptForm;
  auto prompt = [&f](const char* text) { return f.Prompt(text); };
  ui::Column amount = d::Col("", 60, "n-14.2", ui::Align::Right);
  // Copies the common amount column and changes its header alone, so width, picture and alignment
  // stay the same for all amounts of this kind.
  const auto money = [&amount](const char* header) {
    ui::Column c = amount;
    c.header = header;
    return c;
  };
  // The order must match the AddLineColumn calls in UpdateKVL01900, twelve in both places. Pago is
  // the ninth and Nota de Crédito the tenth, the numbers given to the cell editors.
  std::vector<ui::Column> columns = {d::Col("Identificador", 40, "n_9"),
                                     d::Col("TMP", 24, "n_4"),
                                     d::Col("Serie", 24, "s4"),
                                     d::Col("Folio", 40, "n_9"),
                                     d::Col("F. Operación", 44, "d06b"),
                                     d::Col("F. Vencimiento", 44, "d06b"),
                                     money("Importe"),
                                     money("Saldo"),
                                     money("Pago"),
                                     money("Nota de Crédito"),
                                     d::Col("Tipo de Cambio", 50, "n-13.6", ui::Align::Right),
                                     money("Importe en Dolares")};
  ui::Control list = d::List(kLines, columns, "?Lineas");
  ui::ListStyle style;
  style.number = kLineStyle;
  style.text = ui::Rgb(0, 0, 160);
  list.styles = {style};
  ui::WindowModel m;
  m.title = "Ingreso";
  // The two amount entries near the end are hidden; they serve as the in-place editors of the list
  // and are addressed by kEdPayment and kEdCredit.
  m.controls = Controls(
      {prompt("Identificador:"),
       f.Entry(kId, MING.KVL01901, "@n_9").ReadOnly(),
       prompt("Fecha de Captura"),
       f.Entry(kCaptured, MING.KVL01902, "@d06b").ReadOnly(),
       prompt("Colaborador:"),
       f.Entry(kCollaborator, MING.KVL01903, "@n_4")
           .LookUp(Access::KVL01600, KVL01600::PKID_COLABORADOR, "BrowseKVL01600", COL.KVL01602)
           .Button("Busca Colaborador", "?BuscaColaborador", kCollaboratorButton)
           .Shown("@s30"),
       prompt("Fecha de Operación:"),
       f.Entry(kOperation, MING.KVL01904, "@d06b"),
       f.Accepted(d::Finder(kCalendar, "?Calendario", "Selecciona Fecha"), Calls(&F::CalendarPressed), WhileViewing),
       prompt("Banco:"),
       f.Entry(kBank, MING.KVL01905, "@n_4")
           .LookUp(Access::KVL03700, KVL03700::PKID_BANCO, "BrowseKVL03700", BDEP.KVL03702)
           .Button("Busca Banco", "?BuscaBanco", kBankButton)
           .Shown("@s30"),
       prompt("Cliente:"),
       receivables::ClientEntries(f, MING.KVL01906, MING.KVL01906A, kClientIds, "Busca Cliente", ClientTaken,
                                  ClientMissing),
       prompt("Pago:"),
       f.Entry(kPayment, MING.KVL01907, "@n_4")
           .LookUp(Access::KVL01700, KVL01700::PKID_TIPOMOVIMIENTO, "BrowseKVL01700", TMCAR.KVL01702)
           .Button("Busca Tipo de Movimiento de Pago", "?BuscaPago", kPaymentButton)
           .Shown("@s30"),
       prompt("Nota de Crédito:"),
       f.Entry(kCredit, MING.KVL01908, "@n_4")
           .LookUp(Access::KVL01710, KVL01700::PKID_TIPOMOVIMIENTO, "BrowseKVL01710", ATMCAR.KVL01702)
           .Button("Busca Tipo de Movimiento de Nota de Crédito", "?BuscaNotaCredito", kCreditButton)
           .Shown("@s30"),
       prompt("Referencia:"),
       f.Entry(kReference, MING.KVL01909, "@s20"),
       prompt("Ingreso:"),
       f.Entry(kIncome, MING.KVL01910, kAmount),
       f.Accepted(d::Button(kSearch, "&Busca Movimientos"), Calls(&F::Search), WhileViewing),
       list,
       d::Named(d::Button(kInsert, "&Agrega"), "?Agrega"),
       d::Named(d::Button(kChange, "&Modifica"), "?Modifica"),
       d::Named(d::Button(kDelete, "&Elimina"), "?Elimina"),
       prompt("Aplicado:"),
       f.Entry(kApplied, MING.KVL01911, kAmount).ReadOnly(),
       d::Hidden(d::Entry(kEdPayment, "", kAmount), "?EdPago"),
       d::Hidden(d::Entry(kEdCredit, "", kAmount), "?EdNotaCredito"),
       d::Button(kOk, "&Acepta", true),
       d::Button(kCancel, "&Cancela")});
  return m;
}

// A cell of the line's parent movement.
std::string ParentCell(const void* line, const std::function<std::string(const KVL01800&)>& cell) {
  // A line whose parent cannot be found gets an empty cell. The parent is fetched anew for each
  // cell, so the three parent columns read it three times per line.
  const std::optional<KVL01800> parent = ParentOf(LineOf(line));
  return parent ? cell(*parent) : std::string();
}

}  // namespace

void UpdateKVL01900() {
  // Must be read before the next statement replaces the request, since afterwards a deletion looks
  // like a consultation.
  const bool deleting = GLOBALREQUEST == Request::Delete;
  // A deletion is shown, then carried out by "&Acepta".
  if (deleting) GLOBALREQUEST = Request::View;
  // Declared first, so it is destroyed last and outlives the window, the form and the editors that
  // use these tables.
  OpenTables reads({Access::KVL01000, Access::KVL00100, Access::KVL00120, Access::KVL01600, Access::KVL03700,
                    Access::KVL01700, Access::KVL01710, Access::KVL01800, Access::KVL01820, Access::KVL01900,
                    Access::KVL01910});
  FormFields fields(kUnnamed);
  ui::Window window(ReceiptWindow(fields));
  ReceiptForm form(deleting);
  // Set before the form starts, so the client hooks already find it if a look-up runs during the
  // start.
  openForm = &form;
  catalog::StartForm(form, fields, window, {"UpdateKVL01900", "Ingreso", kOk, kCancel});

  FileManager& lines = form.LineFile();
  // Gives positions counted from 0, as AddLineColumn takes them; the cell editors add the 1 back.
  const auto field = [&lines](storage::FieldName label) { return lines.FieldNumber(label) - 1; };
  form.SetLinesList(0, kLines);
  const auto date = [](LONG day) { return Format(day, Picture::Of("d06b")); };
  const auto money = [](const auto& amount) { return Format(amount, Picture::Of("n-14.2")); };
  form.AddLineColumn(0, field(KVL01910::F::KVL01911), "n_9");
  form.AddLineColumn(0, field(KVL01910::F::KVL01912), "n_4");
  form.AddLineColumn(0, field(KVL01910::F::KVL01913), "s4");
  form.AddLineColumn(0, field(KVL01910::F::KVL01914), "n_9");
  // This column and the next two come from the parent movement instead of the line. Their lambdas
  // refer to local variables of this procedure, so they may be used only while it runs.
  form.AddLineColumn(0, [&](const void* l) { return ParentCell(l, [&](const KVL01800& p) { return date(p.KVL01805); }); });
  form.AddLineColumn(0, [&](const void* l) { return ParentCell(l, [&](const KVL01800& p) { return date(p.KVL01806); }); });
  form.AddLineColumn(0, [&](const void* l) { return ParentCell(l, [&](const KVL01800& p) { return money(p.KVL01808); }); });
  // The balance is the one stored in the line, not the parent's current one; the cell checks and
  // the proposed payment use the same field.
  form.AddLineColumn(0, field(KVL01910::F::KVL01916), "n-14.2");
  form.AddLineColumn(0, field(KVL01910::F::KVL01917), "n-14.2");
  form.AddLineColumn(0, field(KVL01910::F::KVL01918), "n-14.2");
  form.AddLineColumn(0, field(KVL01910::F::KVL01919), "n-13.6");
  form.AddLineColumn(0, field(KVL01910::F::KVL01920), "n-14.2");
  form.SetLineStyle(0, [](const void*) { return kLineStyle; });
  form.SetLineButtons(0, kInsert, kChange, kDelete);
  form.DeleteWithoutAsking(0);

  AmountCell payment(form, true, kEdPayment, ui::Bind(DING.KVL01917), field(KVL01910::F::KVL01917) + 1);
  AmountCell credit(form, false, kEdCredit, ui::Bind(DING.KVL01918), field(KVL01910::F::KVL01918) + 1);
  // Columns are counted from 1 here: 9 is Pago and 10 is Nota de Crédito. They must move along if
  // a column is added before them.
  payment.Column = 9;
  credit.Column = 10;
  // Entering the payment proposes what is left of the income, up to the
  // line's balance; the applied amount still counts this line's payment.
  payment.Opening = [&form](ui::Window&) {
    const Number unapplied = form.Unapplied();
    const Number balance(DING.KVL01916);
    // With an income of 1000.00 of which 700.00 is applied, 300.00 is left: a balance of 500.00
    // gets 300.00 proposed and a balance of 200.00 gets 200.00. If nothing is left, or more is
    // applied than came in, the proposal is 0 and not a negative amount.
    const Number proposed = !(unapplied > Number()) ? Number() : unapplied < balance ? unapplied : balance;
    (void)DING.KVL01917.Assign(proposed);
    return true;
  };
  // Asked at the time of editing, so a credit note type entered or removed in the header counts
  // for the next line edited.
  credit.Offered = [&form](bool) { return form.HasCreditType(); };
  // Removes a Disable that the payment cell may have left behind on a line paid whole.
  credit.Opening = [&window](ui::Window&) {
    window.Set(kEdCredit, ui::Prop::Disable, false);
    return true;
  };
  form.paymentCell = &payment;
  // Must be set before the form runs: AmountCell::Leave skips its handling of the credit cell
  // while this pointer is null.
  form.creditCell = &credit;
  form.AddLineEditor(0, payment);
  form.AddLineEditor(0, credit);
  // Runs the form to its end. The editors and lambdas above refer to local variables, so they have
  // to stay alive until this call returns.
  catalog::RunWithLines(form);
  // Cleared before the form goes out of scope, so that the hooks do not reach a destroyed object.
  openForm = nullptr;
}

namespace {
// Constructed at program start, it makes the form available under its procedure name.
ui::ProcedureRegistration registerReceiptForm("UpdateKVL01900", UpdateKVL01900);
}  // namespace

}  // namespace kvl
