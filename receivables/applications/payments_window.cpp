// The window "Aplicación de  Movimientos" (AplCuenta): one payment received
// from a client spread over that client's open parent movements.
//
// The listed documents are the window's own rows, held in memory: no table
// file is shared with another window or station, nothing is left behind.
#include <memory>
#include <string>
#include <vector>

#include "common/catalog/key_kind.h"
#include "common/parties/client_list.h"
#include "data/frame/globals.h"
#include "receivables/applications/payments_on_account.h"
#include "receivables/applications/payments_print.h"
#include "receivables/kvlcar.h"
#include "receivables/lists/lists.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/browse/eip.h"
#include "runtime/abc/browse/queue_source.h"
#include "runtime/abc/error/error_class.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/field_ref.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/handled_window.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/collections.h"
#include "tables/receivables.h"

namespace kvl {

namespace applications {
// One module per thread, built at the first call on that thread and kept until the thread ends.
// Report fills it and then calls ReporteKVL01850 without arguments, so this module is what it
// leaves filled for the print. What one report puts in is still there at the next.
PrintModule& PaymentsPrint() {
  thread_local PrintModule module;
  return module;
}
}  // namespace applications

namespace {

namespace d = ui::declare;

enum : ui::ControlId {
  kClientPrompt = 1,
  kClientN,
  kClientNButton,
  kClientA,
  kClientAButton,
  kName,
  kTypePrompt,
  kType,
  kTypeButton,
  kTypeName,
  kRatePrompt,
  kRate,
  kAmountPrompt,
  kAmount,
  kDescriptionPrompt,
  kDescription,
  kDatePrompt,
  kDate,
  kFill,
  kList,
  kBalancePrompt,
  kBalance,
  kTotalPrompt,
  kTotal,
  kRestPrompt,
  kRest,
  kChange,
  kDelete,
  kReport,
  kOk,
  kCancel,
  kEdAmount,
};

constexpr const char* kAviso = "A V I S O";
constexpr ui::Colour kText = ui::Rgb(0, 0, 160);
constexpr ui::Colour kOddRow = ui::Rgb(238, 242, 255);
constexpr ui::Colour kEvenRow = ui::Rgb(255, 255, 255);

std::string DateText(LONG date) { return date ? Format(date, Picture::Of("@d06b")) : std::string(); }
std::string Money(const Number& n) { return Format(n, Picture::Of("@n-15.2")); }

// Reads the type into the shared TMCAR buffer, so every call moves that record. The list calls it
// while formatting rows; do not count on TMCAR staying put across a redraw. A type that is not
// found gives an empty text.
std::string TypeName(ULONG type) {
  return Fetch(KVL01700::PKID_TIPOMOVIMIENTO, type) ? std::string(TMCAR.KVL01702.Clip()) : std::string();
}

class ApplicationWindow;

// The "Importe" cell: a value above the payment is refused, the cell set to 0.
class AmountCell : public EditEntryClass {
 public:
  // The editor is bound to the window's edited field and not to the row, so typing does not touch
  // the queue. EditRow copies the value over once the cell is accepted.
  AmountCell(ApplicationWindow& w, Decimal<11, 2>& value)
      : EditEntryClass(kEdAmount, ui::Bind(value), 0, "@n-15.2"), window_(w), value_(value) {}
  bool Take(ui::Window& w) override;

 private:
  // Both references point into the ApplicationWindow, which must outlive the cell; AplCuenta
  // declares the window manager first for this.
  ApplicationWindow& window_;
  Decimal<11, 2>& value_;
};

// State and steps of one payment. The header is filled in, Fill lists the documents and locks the
// header, EditRow and DeleteRow change the rows in memory, and Accept hands rows and header to
// applications::Apply. Each change to the rows ends in Refresh, which recomputes the totals and
// decides whether Acepta is enabled. Cancel with rows present goes back to an empty header through
// Clear.
class ApplicationWindow : public HandledWindow {
 public:
  // Positions count from 1. The arrow operator works on the queue's current record, which Get and
  // the list's FetchRow move; At(i) reads a row by its position.
  Queue<KVL01850> rows;
  QueueSource<KVL01850> source{rows};
  std::unique_ptr<BrowseClass> list;
  // Whether clients are keyed by number or by text. It is set once in AplCuenta, before Clear, and
  // decides which pair of client controls shows and which of clientN and clientA is used.
  bool numeric = true;
  ULONG clientN = 0;
  Str<6> clientA;
  Str<60> name;
  ULONG type = 0;
  Str<20> typeName;
  bool dollars = false;
  Decimal<12, 6> rate;
  Decimal<13, 2> amount;
  Number amountCopy;
  Str<20> description;
  LONG date = 0;
  // Derived from the rows and the amount by Totals; a value set elsewhere lasts until the next
  // Refresh.
  Decimal<13, 2> balanceTotal, total, rest;
  Number vat;
  // Holds the value of the cell being edited; EditRow sets it on opening and reads it on saving.
  Decimal<11, 2> edited;

  // Must run before Clear, which uses both Win and list. The fields are added in the order of the
  // columns declared in AplCuenta, so a column added or moved in one place has to follow in the
  // other, and EditRow's column number with it.
  void MakeList(ui::Window& window) {
    Win = &window;
    source.AddField(FieldRef(KVL01850::F::KVL01852).Use(), [](const KVL01850& r) { return r.KVL01852; });
    list = std::make_unique<BrowseClass>(static_cast<RowSource&>(source), *this, kList);
    list->AddField([this] { return std::to_string(rows->KVL01851); });
    list->AddField([this] { return std::string(rows->KVL01851A.Clip()); });
    list->AddField([this] { return Format(rows->KVL01852, Picture::Of("@n3")); });
    list->AddField([this] { return TypeName(rows->KVL01852); });
    list->AddField([this] { return std::string(rows->KVL01853.Clip()); });
    list->AddField([this] { return Format(rows->KVL01854, Picture::Of("@n_6")); });
    list->AddField([this] { return DateText(rows->KVL01855); });
    list->AddField([this] { return DateText(rows->KVL01856); });
    list->AddField([this] { return Money(Number(rows->KVL01861)); });
    // The tenth field, the amount applied to the document; the one before it is the balance.
    list->AddField([this] { return Money(Number(rows->KVL01858)); });
    list->AddField([this] { return Format(rows->KVL01862, Picture::Of("@n-6")); });
    list->LinesInPage = 10;
    list->Colours.text = kText;
    list->Colours.oddRow = kOddRow;
    list->Colours.evenRow = kEvenRow;
  }

  // The client fields of the installation's key kind; the other pair hidden.
  void KeyKind() {
    for (ui::ControlId c : {kClientN, kClientNButton}) numeric ? Shown(c) : Gone(c);
    for (ui::ControlId c : {kClientA, kClientAButton}) numeric ? Gone(c) : Shown(c);
  }
  void Shown(ui::ControlId c) {
    Win->Unhide(c);
    Win->Enable(c);
  }
  void Gone(ui::ControlId c) {
    Win->Hide(c);
    Win->Disable(c);
  }

  // The header as a new payment starts.
  void Clear() {
    // Emptied first, so that the Refresh below finds no rows, sets the totals to zero and leaves
    // Acepta and Reporte disabled.
    rows.Free();
    // Read anew for each payment and passed on by Payment as vatPercent.
    vat = applications::GeneralVat();
    amount = Number();
    amountCopy = Number();
    rest = total = balanceTotal = Number();
    rate = Number();
    clientN = 0;
    clientA = "";
    name = "";
    type = 0;
    typeName = "";
    dollars = false;
    description = "";
    date = GLO.CARFECHA;
    KeyKind();
    // Undoes the locks Fill set; the client controls get theirs back from KeyKind.
    for (ui::ControlId c : {kType, kTypeButton, kAmount, kRate, kDescription, kDate, kFill}) Win->Enable(c);
    Win->Disable(kOk);
    Refresh();
    Win->Select(numeric ? kClientN : kClientA);
  }

  // Sums the applied amounts and the balances afresh instead of adjusting them. With an amount of
  // 1000 and rows of 600 and 400 the rest is 0 and Acepta is enabled; with 600 and 300 the rest is
  // 100 and it is disabled. More applied than paid gives a negative rest, which disables it too.
  void Totals() {
    Number applied, listed;
    for (std::size_t i = 1; i <= rows.Records(); ++i) {
      applied = applied + Number(rows.At(i).KVL01858);
      listed = listed + Number(rows.At(i).KVL01861);
    }
    total = applied;
    balanceTotal = listed;
    rest = Number(amount) - applied;
    // The row count matters because a new header with amount 0 also has a rest of 0.
    rest.IsZero() && rows.Records() > 0 ? Win->Enable(kOk) : Win->Disable(kOk);
    rows.Records() > 0 ? Win->Enable(kReport) : Win->Disable(kReport);
  }

  // The totals come before Display, so the bound total fields show the new figures.
  void Refresh() {
    list->ResetFromStart();
    Totals();
    Win->Display();
  }

  // --- The header ---------------------------------------------------------------
  void ClientTaken() {
    // Expects the client in the CTE buffer, from a fetch or from the list. The key of the kind not
    // in use is blanked, so one client is not described by two keys.
    name = CTE.KVL00102.View();
    clientN = numeric ? CTE.KVL00101 : 0;
    clientA = numeric ? "" : CTE.KVL00101A.View();
    Win->Display();
  }

  // The search button passes pick as true and goes straight to the clients' list. A typed key is
  // looked up first, and an empty or unknown one opens the list as well. Leaving the list without
  // a choice blanks the name, warns and puts the focus back on the entry.
  void ClientEntered(bool pick) {
    const bool found = !pick && (numeric ? clientN != 0 && Fetch(KVL00100::AKNUM, clientN)
                                         : !text::Clip(clientA.View()).empty() && Fetch(KVL00100::AKALFA, clientA.View()));
    if (found) return ClientTaken();
    if (CallWithRequest(Request::Select, BrowseKVL00100) == Response::Completed) return ClientTaken();
    name = "";
    Win->Display();
    ui::MESSAGE("Debe de Seleccionar un Cliente...!!!", "A T E N C I O N", ui::MessageIcon::Exclamation);
    Win->Select(numeric ? kClientN : kClientA);
  }

  // As with the client, pick skips the lookup, and a type of 0 or one not found opens the list.
  // What follows reads ATMCAR, whichever way the type was chosen.
  void TypeEntered(bool pick) {
    bool found = !pick && type != 0 && Fetch(Access::KVL01710, KVL01700::PKID_TIPOMOVIMIENTO, {type});
    if (!found) found = CallWithRequest(Request::Select, BrowseKVL01710) == Response::Completed;
    // A type with KVL01704 other than 0 is refused even when it was picked from the list, and then
    // counts as not found.
    if (found && ATMCAR.KVL01704 != 0) {
      ui::MESSAGE("El concepto debe ser un movimiento hijo ...", kAviso, ui::MessageIcon::Exclamation);
      found = false;
    }
    if (!found) {
      // Type 0 makes HeaderComplete refuse the header until another type is entered.
      type = 0;
      typeName = "";
      rate = Number();
      dollars = false;
      Win->Disable(kRate);
      Win->Display();
      Win->Select(kType);
      return;
    }
    // Taken from the record, since the type picked in the list may differ from the number typed.
    type = ATMCAR.KVL01701;
    typeName = text::Truncate(ATMCAR.KVL01702.View(), 20);
    dollars = ATMCAR.KVL01710 != 0;
    if (dollars) {
      Win->Enable(kRate);
    } else {
      // A rate typed for an earlier dollar type must not go along with a payment that is not in
      // dollars.
      rate = Number();
      Win->Disable(kRate);
    }
    Win->Display();
  }

  void AmountEntered() {
    if (Number(amount).IsZero()) {
      ui::MESSAGE("El Importe No Puede Quedar en Ceros.", "AVISO", ui::MessageIcon::Exclamation);
      Win->Select(kAmount);
      return;
    }
    amountCopy = amount;
  }

  // Returns false so that a check can show its message, move the focus and fail in a single return
  // statement.
  bool Refuse(const char* text, ui::ControlId focus) {
    ui::MESSAGE(text, kAviso, ui::MessageIcon::Exclamation);
    Win->Select(focus);
    return false;
  }

  // Stops at the first field that fails, so the user sees one message at a time. The rate is
  // required here just for a dollar type; Accept checks it again against the rows.
  bool HeaderComplete() {
    if (date == 0) return Refuse("La fecha no puede quedar en blanco ....", kDate);
    if (!numeric && text::Clip(clientA.View()).empty())
      return Refuse("La clave del cliente no puede quedar en blanco ...", kClientA);
    if (numeric && clientN == 0) return Refuse("La clave del cliente no puede quedar en cero ...", kClientN);
    if (type == 0) return Refuse("El concepto de aplicación no puede quedar en cero ...", kType);
    if (dollars && Number(rate).IsZero()) return Refuse("La cotización de dólar no puede ser cero ...", kRate);
    if (Number(amount).IsZero()) return Refuse("El Importe a aplicar no puede ser cero ...", kAmount);
    return true;
  }

  // A snapshot of the header at the time of the call. Fill and Accept each take their own, so a
  // date or description changed between them counts for the second one.
  applications::Payment Payment() const {
    return {.client = numeric ? clientN : 0,
            .key = numeric ? std::string() : std::string(text::Clip(clientA.View())),
            .type = type,
            .dollars = dollars,
            .rate = rate,
            .amount = amount,
            .description = std::string(text::Clip(description.View())),
            .date = date,
            .vatPercent = vat};
  }

  // Replaces any rows already listed. Once there are documents the fields they were looked up with
  // are locked, since changing the client or the amount would leave rows that belong to another
  // payment. The date stays open. Without documents nothing is locked and the search can be
  // repeated.
  void Fill() {
    if (!HeaderComplete()) return;
    rows.Free();
    for (const KVL01850& r : applications::OpenDocuments(Payment())) rows.Add(r);
    if (rows.Records() > 0)
      for (ui::ControlId c : {kClientN, kClientNButton, kClientA, kClientAButton, kType, kTypeButton, kAmount, kRate,
                              kDescription, kFill})
        Win->Disable(c);
    Refresh();
  }

  // --- The rows -----------------------------------------------------------------
  bool AboveThePayment(const Number& value) const { return value > Number(amount); }

  // Edits the applied amount of the selected row in place. Nothing happens without a selected row
  // or when it cannot be fetched.
  void EditRow(AmountCell& cell) {
    if (list->Selection() < 1 || !list->FetchRow(false)) return;
    // The queue position is kept apart from the line on screen: the first finds the row again when
    // saving, the second places the editor in the list.
    const std::size_t at = rows.Pointer();
    const int shown = list->Selection();
    // The Importe column, counted from 1 with the two hidden client columns included.
    cell.Column = 10;
    // The cell opens with the proposal worked out from the row and the rest still to apply, not
    // simply with the amount already in the row.
    cell.Opening = [this](ui::Window&) {
      edited = applications::Proposal(*rows, Number(rest));
      return true;
    };
    EditInPlace(*Win, {&cell}, kList, shown, [this, at, &cell] {
      // A refused value, such as one above the payment, leaves the row as it was.
      if (!TakeEditors(*Win, {&cell}, nullptr)) return false;
      // Makes the row current again before writing, as the queue's current record may have moved
      // while the cell was open.
      rows.Get(at);
      rows->KVL01858 = Number(edited);
      return rows.Put();
    });
    Refresh();
  }

  // Takes the document out of the list in memory, so it is not part of what Accept passes on; no
  // table is written here. Its amount returns to the rest through Refresh.
  void DeleteRow() {
    if (list->Selection() < 1 || !list->FetchRow(false)) return;
    const std::size_t at = rows.Pointer();
    // Benign is the answer that lets the deletion go on. Without an error manager the row is
    // deleted unasked.
    if (Errors && Errors->Throw(Msg::ConfirmDelete) != Level::Benign) return;
    // The position was noted before the question, and the row is made current again after it.
    rows.Get(at);
    rows.Delete();
    Refresh();
  }

  // --- Apply, cancel, report ----------------------------------------------------
  int Accept() {
    // Only a payment applied in full.
    if (!Number(rest).IsZero() || rows.Records() == 0) return Level::Notify;
    // A row with an amount applied and KVL01859 other than 0 needs a rate, even when the movement
    // type is not in dollars. Fill has locked the rate, so it is enabled before the focus goes
    // there. Notify keeps the window open for the entry.
    for (std::size_t i = 1; i <= rows.Records(); ++i) {
      const KVL01850& r = rows.At(i);
      if (!Number(r.KVL01858).IsZero() && !Number(r.KVL01859).IsZero() && Number(rate).IsZero()) {
        Win->Enable(kRate);
        Refuse("Registre la cotización de dólar ...", kRate);
        return Level::Notify;
      }
    }
    // Every row goes along, those with nothing applied included.
    std::vector<KVL01850> all;
    for (std::size_t i = 1; i <= rows.Records(); ++i) all.push_back(rows.At(i));
    // A returned text is the reason for the failure; an empty optional means the payment was
    // applied.
    const std::optional<std::string> failed = applications::Apply(all, Payment());
    if (failed) {
      ui::MESSAGE(*failed, kAviso, ui::MessageIcon::Exclamation);
      SetResponse(Response::Cancelled);
    } else {
      SetResponse(Response::Completed);
    }
    // Closes the window in both cases; the response tells the opener which one it was.
    return Level::Fatal;
  }

  // Works in two steps: with documents listed it drops them and starts a new header, and with an
  // empty list it closes the window.
  int Cancel() {
    if (rows.Records() == 0) {
      SetResponse(Response::Cancelled);
      return Level::Fatal;
    }
    Clear();
    return Level::Notify;
  }

  void Report() {
    applications::PrintModule& print = applications::PaymentsPrint();
    // The module outlives the report, so the rows of the previous one go first.
    print.QIMPRIME.Free();
    std::string heading = "Reporte de Aplicación de Movimientos";
    std::string client;
    for (std::size_t i = 1; i <= rows.Records(); ++i) {
      const KVL01850& r = rows.At(i);
      // Documents without an applied amount are not printed.
      if (Number(r.KVL01858).IsZero()) continue;
      applications::PrintRow& q = *print.QIMPRIME;
      // Blanks the queue's record buffer before filling it, so no value of the previous row
      // remains in it.
      q = {};
      q.client = r.KVL01851;
      q.key = r.KVL01851A.View();
      q.QTMOV = r.KVL01852;
      q.QSERIE = r.KVL01853.View();
      q.QFOLIO = r.KVL01854;
      q.QOPERACION = r.KVL01855;
      q.QVENCIMIENTO = r.KVL01856;
      q.QIMPORTE = Number(r.KVL01858);
      q.QSALDO = Number(r.KVL01861);
      q.QCONCEPTODESC = TypeName(r.KVL01852);
      const bool found = numeric ? Fetch(KVL00100::AKNUM, r.KVL01851) : Fetch(KVL00100::AKALFA, r.KVL01851A.View());
      // The heading uses the name from the last printed row whose client was found, cut to 32
      // characters.
      if (found) client = std::string(text::Truncate(CTE.KVL00102.View(), 32));
      print.QIMPRIME.Add();
    }
    // The whole payment, not the sum of the printed rows; the two differ while there is still a
    // rest.
    print.IMPORTE = amount;
    print.ENCAB = heading + " del Cliente " + std::string(text::Clip(client));
    if (print.QIMPRIME.Records() > 0) ReporteKVL01850();
    else ui::MESSAGE("No hay registros para imprimir  .. ", kAviso, ui::MessageIcon::Exclamation);
    Refresh();
  }

  // A double click or Enter on a row edits its amount.
  int TakeEvent() override {
    const ui::EventKind kind = Event();
    const ui::ControlId field = Field();
    const int key = Win->Keycode();
    // Enter and double click both reach the list as Accepted, so the key code tells them from
    // other ways of accepting it. On an empty list the event is still consumed.
    if (kind == ui::EventKind::Accepted && field == kList && (key == ui::key::MouseLeft2 || key == ui::key::Enter)) {
      if (rows.Records() > 0) EditRow(*cell);
      return Level::Notify;
    }
    return WindowManager::TakeEvent();
  }

  // Not owned. AplCuenta sets it before Run, and both the Modifica button and TakeEvent use it
  // without a check.
  AmountCell* cell = nullptr;
};

bool AmountCell::Take(ui::Window& w) {
  if (!EditEntryClass::Take(w)) return false;
  // The limit is the whole payment, not the rest. For a payment of 1000 with 600 on another row,
  // 500 is accepted here; the rest then becomes -100 and Acepta stays disabled. A value equal to
  // the payment passes.
  if (!window_.AboveThePayment(Number(value_))) return true;
  ui::MESSAGE("El importe aplicado es mayor al sugerido...", kAviso, ui::MessageIcon::Exclamation);
  // The value is zeroed before the redraw, so the cell shows 0 when it gets the focus back.
  value_ = Number();
  Refresh(w);
  w.Select(Control);
  return false;
}

}  // namespace

// Builds the window and runs it. The controls' handlers and the bound fields hold references to
// wm, which is therefore declared before the window and outlives it.
void AplCuenta() {
  OpenTables reads({Access::KVL00100, Access::KVL00120, Access::KVL00600, Access::KVL01000,
                    Access::KVL01700, Access::KVL01710, Access::KVL01800, Access::KVL01820});
  ApplicationWindow wm;
  wm.ProcedureName = "AplCuenta";
  wm.Errors = KvlCarLoad().GlobalErrors();
  // Has to be known before Clear, which shows the client controls accordingly.
  wm.numeric = catalog::NumericKeys(Access::KVL01000, KVL01000::F::KVL01001);
  const ui::Align R = ui::Align::Right;
  ui::Column hiddenN = d::Col("", 0), hiddenA = d::Col("", 0);
  // The client number and key stay in the list as hidden columns, which keeps the columns in step
  // with the fields MakeList adds.
  hiddenN.hidden = hiddenA.hidden = true;
  ui::Column number = d::Col("", 18, "", R), typeName = d::Col("", 64), series = d::Col("", 20),
             folio = d::Col("", 32, "", R);
  number.group = typeName.group = series.group = folio.group = "Documento";
  ui::WindowModel m;
  m.title = "Aplicación de  Movimientos";
  m.controls = {d::Prompt(kClientPrompt, "Cliente:"),
                wm.Accepted(d::Entry(kClientN, "LOC:CLIENTEN", "@n_6"),
                            [&wm] {
                              // Copies the typed text into the bound variable; without it
                              // ClientEntered would look up the old value. The other entry
                              // handlers do the same.
                              wm.Win->Update(kClientN);
                              wm.ClientEntered(false);
                            }),
                wm.Accepted(d::Button(kClientNButton, "Busca Cliente"), [&wm] { wm.ClientEntered(true); }),
                wm.Accepted(d::Entry(kClientA, "LOC:CLIENTEA", "@s6"),
                            [&wm] {
                              wm.Win->Update(kClientA);
                              wm.ClientEntered(false);
                            }),
                wm.Accepted(d::Button(kClientAButton, "Busca Cliente"), [&wm] { wm.ClientEntered(true); }),
                d::Entry(kName, "LOC:NOMBRE", "@s60"),
                d::Prompt(kTypePrompt, "Tipo de Movimiento:"),
                wm.Accepted(d::Entry(kType, "LOC:CONCEPTO", "@n3"),
                            [&wm] {
                              wm.Win->Update(kType);
                              wm.TypeEntered(false);
                            }),
                wm.Accepted(d::Button(kTypeButton, "Busca Tipo de Movimiento"), [&wm] { wm.TypeEntered(true); }),
                d::Entry(kTypeName, "LOC:STRCON", "@s20"),
                d::Prompt(kRatePrompt, "Cotización del Dolar:"),
                d::Entry(kRate, "LOC:CAMBIO", "@n12.6"),
                d::Prompt(kAmountPrompt, "Importe:"),
                wm.Accepted(d::Tip(d::Entry(kAmount, "LOC:IMPORTE", "@n-13.2"), "Aplicación a Cuenta"),
                            [&wm] {
                              wm.Win->Update(kAmount);
                              wm.AmountEntered();
                            }),
                d::Prompt(kDescriptionPrompt, "Descripción:"),
                d::Entry(kDescription, "LOC:DESCRIPCION", "@s20"),
                d::Prompt(kDatePrompt, "Fecha de Captura"),
                d::Entry(kDate, "LOC:FECHAPROCESO", "@d06B"),
                wm.Accepted(d::Button(kFill, "&Busca Movimientos"),
                            [&wm] {
                              // Takes in every field, as the rate, the description and the date
                              // have no handler of their own to do it.
                              wm.Win->Update();
                              wm.Fill();
                            }),
                d::Sized(d::List(kList,
                                 {hiddenN, hiddenA, number, typeName, series, folio, d::Col("F. Operación", 46, "", R),
                                  d::Col("F. Vencimiento", 48, "", R), d::Col("Saldo", 54, "", R),
                                  d::Col("Importe", 54, "", R), d::Col("Días Transcurridos", 70, "", R)},
                                 "?List"),
                         440, 110),
                d::Prompt(kBalancePrompt, "Saldo del Cliente:"),
                d::Entry(kBalance, "LOC:SALTOTAL", "@n-15.2"),
                d::Prompt(kTotalPrompt, "Importe Aplicado:"),
                d::Entry(kTotal, "LOC:TOTAL", "@n-15.2"),
                d::Prompt(kRestPrompt, "R E S T O:"),
                d::Entry(kRest, "LOC:RESTAN", "@n-15.2"),
                wm.Accepted(d::Button(kChange, "&Modifica"), [&wm] { wm.EditRow(*wm.cell); }),
                wm.Accepted(d::Button(kDelete, "&Elimina"), [&wm] { wm.DeleteRow(); }),
                wm.Accepted(d::Button(kReport, "&Reporte"), [&wm] { wm.Report(); }),
                wm.Ends(d::Button(kOk, "&Acepta"),
                        [&wm] {
                          wm.Win->Update();
                          return wm.Accept();
                        }),
                wm.Ends(d::Button(kCancel, "&Cancela"), [&wm] { return wm.Cancel(); }),
                d::Hidden(d::Entry(kEdAmount, "", "@n-15.2"), "?EdImporte")};
  for (ui::ControlId c : {kName, kTypeName, kBalance, kTotal, kRest}) ui::FindControl(m.controls, c)->readOnly = true;
  ui::Window window(m);
  window.Use(kClientN, ui::Bind(wm.clientN));
  window.Use(kClientA, ui::Bind(wm.clientA));
  window.Use(kName, ui::Bind(wm.name));
  window.Use(kType, ui::Bind(wm.type));
  window.Use(kTypeName, ui::Bind(wm.typeName));
  window.Use(kRate, ui::Bind(wm.rate));
  window.Use(kAmount, ui::Bind(wm.amount));
  window.Use(kDescription, ui::Bind(wm.description));
  window.Use(kDate, ui::Bind(wm.date));
  window.Use(kBalance, ui::Bind(wm.balanceTotal));
  window.Use(kTotal, ui::Bind(wm.total));
  window.Use(kRest, ui::Bind(wm.rest));
  // The order matters: the list needs the window, and Clear needs the list and the control
  // bindings.
  wm.MakeList(window);
  AmountCell cell(wm, wm.edited);
  wm.cell = &cell;
  wm.Clear();
  // Clear enables the rate with the rest of the header; on opening it waits until TypeEntered
  // meets a dollar type.
  window.Disable(kRate);
  wm.Run();
}

namespace {
// Registers the window under its name during static initialisation.
ui::ProcedureRegistration registerApplication("AplCuenta", AplCuenta);
}  // namespace

}  // namespace kvl
