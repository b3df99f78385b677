// "Aplicación de Anticipos": a client's advance applied to the client's open
// documents. The documents found are rows of the window's own memory, their
// amounts typed in place; "&Acepta" hands them to advances::Apply, which
// writes everything in one transaction.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/parties/party_lookups.h"
#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "receivables/applications/advances.h"
#include "receivables/movements/movements.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/browse/eip.h"
#include "runtime/abc/browse/queue_source.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/handled_window.h"
#include "runtime/core/picture.h"
#include "runtime/core/queue.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/either_entry.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/receivables.h"

namespace kvl {

namespace {

namespace d = ui::declare;

// Serves as the window's ProcedureName and as the name it is registered under, so both stay equal.
constexpr const char* kProcedure = "AplicaAnticipos";
constexpr const char* kTitle = "Aplicación de Anticipos";

// kUnnamed is a base and not a single control: the prompts take kUnnamed to kUnnamed + 10. New
// named ids must stay below 300 to keep the ids distinct.
enum : ui::ControlId {
  kOk = 1, kCancel, kClient = 10, kClientKey, kClientButton, kClientName, kSeries, kFolio, kAdvanceButton, kBalance,
  kRate, kAdvanceName, kApplicationName, kCreditName, kDate, kApplied, kSearch, kList, kAmountEditor, kRowDate,
  kRowBalance, kUnnamed = 300,
};

// One open document of the client.
struct OpenDocument {
  ULONG client = 0;
  Str<6> key;
  // Type, series and folio together are the reference by which advances::Apply fetches the
  // document again.
  ULONG type = 0;
  Str<30> typeName;
  Str<4> series;
  ULONG folio = 0;
  // Handed on with the line, where the credit child stores the days between this date and the
  // operation date.
  LONG due = 0;
  LONG date = 0;
  Str<20> description;
  // Zero means the row takes nothing from the advance, and Accept leaves it out of the
  // application.
  Decimal<11, 2> amount;         // applied, in the document's currency
  Decimal<11, 2> balance;        // in the document's currency
  Decimal<11, 2> dollarBalance;  // the balance over the rate, 0 without a rate
  Decimal<11, 6> rate;
};

// The amount's editor: leaving it asks `fits` first.
class AmountEditor : public EditEntryClass {
 public:
  using EditEntryClass::EditEntryClass;
  // Set only while Edit runs. When it is empty, Leave lets the editor close without a check.
  std::function<bool(ui::Window&)> fits;
  bool Leave(ui::Window& w) override { return !fits || fits(w); }
};

std::string Money(const Number& n) { return Format(n, Picture::Of("@n-15.2")); }

// Control runs from the client to the advance, then Search fills rows, Edit puts amounts in them
// and Accept hands the rows with an amount to advances::Apply. The rows share one current record:
// a method that calls Applied, Room or Fits finds it moved afterwards and must Get its own row
// again before reading or writing it.
struct AdvancesWindow : HandledWindow {
  Queue<OpenDocument> rows;
  // Holds a reference to rows, so it must stay declared after it.
  QueueSource<OpenDocument> source{rows};
  // Not owned: points to the browse that AplicaAnticipos creates, and must be set before Refresh
  // or Selected is called.
  BrowseClass* list = nullptr;

  // Tells whether clients are identified by number or by alphanumeric key, and so which of the two
  // entries is shown and tested for blank.
  bool numeric = true;
  ULONG advanceType = 0;
  ULONG client = 0;
  Str<6> clientKey;
  Str<50> clientName;
  Str<4> series;
  ULONG folio = 0;
  Decimal<11, 2> balance;       // shown: in the advance's currency
  // The limit for all checks on amounts. Being in pesos, it can be compared with pesos and dollar
  // rows alike once the latter are converted.
  Number advancePesos;          // |the advance's balance| in pesos
  Decimal<11, 6> rate;          // "C. Dolar"
  bool dollarAdvance = false;
  // Set by Search when a listed document has a KVL01810 other than zero; together with a pesos
  // advance it opens the rate entry.
  bool dollarListed = false;
  Str<30> advanceName, applicationName, creditName;
  LONG date = 0;
  Decimal<13, 2> applied;
  Decimal<11, 2> editing;  // the amount in the editor
  LONG rowDate = 0;
  Decimal<11, 2> rowBalance;

  // The editor works on a variable of its own, so a refused or abandoned entry never reaches the
  // row; Edit copies it over on completion.
  AmountEditor editor{kAmountEditor, ui::Bind(editing)};

  // Counted from 1 with the hidden columns included: the ninth column is "Importe". Adding or
  // removing a column before it means changing this number.
  AdvancesWindow() { editor.Column = 9; }

  int Init() override {
    const int level = WindowManager::Init();
    if (level != Level::Benign) return level;
    numeric = catalog::NumericKeys(Access::KVL01000, KVL01000::F::KVL01001);
    // Reads the first settings record. Without one the buffer is cleared, so the types are 0 and
    // their names blank.
    Access::KVL01000->Set();
    if (Access::KVL01000->TryNext() != Level::Benign) Access::KVL01000->ClearBuffer();
    advanceType = CCAR.KVL01014;
    const auto name = [](ULONG type) {
      // Type 0 means not configured and is shown blank without a lookup.
      return type == 0 ? std::string() : BuscaDescripcion(type, "KVL01700");
    };
    advanceName = text::Clip(name(CCAR.KVL01014));
    applicationName = text::Clip(name(CCAR.KVL01015));
    creditName = text::Clip(name(CCAR.KVL01016));
    date = GLO.CARFECHA;
    // The two client entries occupy the same place in the window, so only the one that matches the
    // kind of key is shown.
    ui::ShowEitherEntry(*Win, numeric ? kClient : kClientKey, numeric ? kClientKey : kClient, false, true);
    ClearAdvance();
    // Stays closed until Search lists a dollar document for an advance without a rate of its own.
    Win->Disable(kRate);
    editor.Opening = [this](ui::Window&) { return Opening(); };
    ShowClientName();
    Win->Display();
    return Level::Benign;
  }

  int TakeEvent() override {
    // The base class handles the event first, so the editing and display below work after its
    // processing.
    const int level = WindowManager::TakeEvent();
    const ui::Event& e = Win->Current();
    if (e.control == kList) {
      // A double click and Enter both open the amount editor on the selected row.
      if (e.kind == ui::EventKind::Accepted && e.key == ui::key::MouseLeft2) Edit();
      else if (e.kind == ui::EventKind::AlertKey && e.key == ui::key::Enter) Edit();
      ShowSelected();
    }
    return level;
  }

  // --- Client and advance -------------------------------------------------------

  void ShowClientName() {
    // A blank client is shown as "Inicial" and is not looked up.
    const bool blank = numeric ? client == 0 : text::Clip(clientKey.View()).empty();
    clientName = blank ? std::string("Inicial") : BuscaCliente(client, clientKey.View());
  }

  void TakeClient(bool button) {
    // Both entries are copied into their variables, since either may be the one on screen.
    Win->Update(kClient);
    Win->Update(kClientKey);
    const bool blank = numeric ? client == 0 : text::Clip(clientKey.View()).empty();
    if (!button && blank) {
      ShowClientName();
      Win->Display();
      return;
    }
    // The button ignores what was typed and passes an empty client; otherwise only the identifier
    // in use is passed and the other is left empty.
    const std::string answer = button    ? ValidaCliente(0, "")
                               : numeric ? ValidaCliente(client, "")
                                         : ValidaCliente(0, clientKey.View());
    if (text::Clip(text::TrimLeft(answer)).empty()) {
      if (button) {
        clientName.Clear();
      } else {
        // A typed client that was not validated is cleared in both forms, so that no half of an
        // old identifier remains.
        client = 0;
        clientKey.Clear();
        ShowClientName();
      }
    } else {
      // Number and key are both taken from the client buffer, because the searches and comparisons
      // below use the pair whichever was typed.
      client = CTE.KVL00101;
      clientKey = CTE.KVL00101A.View();
      ShowClientName();
    }
    // An advance belongs to one client, so a reference already entered is tested again against the
    // client now chosen.
    if (!text::Clip(series.View()).empty() || folio != 0) TakeAdvance(false);
    Win->Display();
  }

  bool IsOpenAdvance() const {
    // Looks at the parent now in MPCAR, so it must follow a fetch. Owner and type must match and
    // the balance must be below zero, which marks an advance with something left.
    return MPCAR.KVL01801 == client && text::Clip(MPCAR.KVL01801A.View()) == text::Clip(clientKey.View()) &&
           MPCAR.KVL01802 == advanceType && Number(MPCAR.KVL01813) < Number(0);
  }

  // The typed reference, or the one picked when it is no open advance of the
  // client (or the button was pressed).
  void TakeAdvance(bool button) {
    Win->Update(kSeries);
    Win->Update(kFolio);
    // The button skips the fetch altogether, and the chain stops at the first failure, so
    // IsOpenAdvance never judges a buffer that was not just filled.
    bool found = !button && Fetch(KVL01800::PKMPASEFO, advanceType, std::string(series.View()), folio) &&
                 IsOpenAdvance();
    if (!found) {
      // The picker gets the client and the advance type before it is called, and its answer comes
      // back through GLOBALRESPONSE and the MPCAR buffer.
      HandPickerClient({.number = client, .key = std::string(text::Clip(clientKey.View())),
                        .advanceType = advanceType});
      GLOBALREQUEST = Request::Select;
      SelectKVL01800Anticipos();
      found = GLOBALRESPONSE == Response::Completed;
    }
    if (found) {
      series = MPCAR.KVL01803.View();
      folio = MPCAR.KVL01804;
      rate = Number(MPCAR.KVL01809);
      // An advance with a rate counts as a dollar advance; one without it is in pesos.
      dollarAdvance = Number(rate) != Number(0);
      advancePesos = Abs(Number(MPCAR.KVL01813));
      // A stored balance of -1800 at a rate of 18 is shown as -100.00, while advancePesos holds
      // 1800. The shown value keeps its sign.
      balance = dollarAdvance ? Round(Number(MPCAR.KVL01813) / Number(rate), 2) : Number(MPCAR.KVL01813);
    } else {
      // No advance was picked, so the old reference goes together with its balance and rate;
      // otherwise the limit would outlive the advance it came from.
      ClearAdvance();
    }
    Win->Display();
  }

  void ClearAdvance() {
    series.Clear();
    folio = 0;
    balance = 0;
    rate = 0;
    advancePesos = Number(0);
    dollarAdvance = false;
  }

  // --- The documents -------------------------------------------------------------

  void Search() {
    // A new search starts from nothing, so amounts typed in an earlier list are dropped.
    rows.Free();
    dollarListed = false;
    Access::KVL01800->ClearBuffer();
    MPCAR.KVL01801 = client;
    MPCAR.KVL01801A = clientKey.View();
    // The client is set in the cleared buffer first, because SetAt positions the read by the
    // values found there. The records then come in client order.
    if (Access::KVL01800->SetAt(KVL01800::FKID_CLIENTE) == Level::Benign) {
      while (Access::KVL01800->TryNext() == Level::Benign) {
        // The first record of another client ends the reading, as the rest of the key order
        // belongs to others.
        if (MPCAR.KVL01801 != client || text::Clip(MPCAR.KVL01801A.View()) != text::Clip(clientKey.View())) break;
        // Parents without a positive balance are passed over, and the advances with their negative
        // balances fall out with them. Those with KVL01827 set are left out too.
        if (Number(MPCAR.KVL01813) <= Number(0) || MPCAR.KVL01827 != 0) continue;
        // Under a dollar advance only documents with a KVL01810 other than zero are listed; a
        // pesos advance takes both kinds.
        if (dollarAdvance && Number(MPCAR.KVL01810) == Number(0)) continue;
        if (Number(MPCAR.KVL01810) != Number(0)) dollarListed = true;
        OpenDocument& r = *rows;
        // The record is reset before it is filled, so nothing of the previous row, such as its
        // type name, is carried into the new one.
        r = OpenDocument{};
        r.client = MPCAR.KVL01801;
        r.key = MPCAR.KVL01801A.View();
        r.type = MPCAR.KVL01802;
        r.series = MPCAR.KVL01803.View();
        r.folio = MPCAR.KVL01804;
        r.due = MPCAR.KVL01806;
        r.date = MPCAR.KVL01805;
        r.description = MPCAR.KVL01807.View();
        r.rate = Number(MPCAR.KVL01809);
        const Number rowRate = r.rate;
        // A balance of 2000 pesos at a rate of 20 becomes 100.00 dollars. A document without a
        // rate keeps its pesos.
        r.balance = rowRate != Number(0) ? Round(Number(MPCAR.KVL01813) / rowRate, 2) : Number(MPCAR.KVL01813);
        r.dollarBalance = rowRate != Number(0) ? Number(r.balance) : Number(0);
        rows.Add();
      }
    }
    // The names are looked up in a second pass, so no lookup runs in the middle of the keyed
    // reading above. Positions count from 1.
    for (std::size_t i = 1; i <= rows.Records(); ++i) {
      rows.Get(i);
      rows->typeName = text::Clip(BuscaDescripcion(rows->type, "KVL01700"));
      rows.Put();
    }
    // A dollar advance brings its own rate, which stays closed to typing; a pesos advance needs
    // one typed before its dollar documents can take an amount.
    if (dollarListed && !dollarAdvance) Win->Enable(kRate);
    Lock();
    Refresh();
  }

  // The client and advance stay as they are while documents are listed.
  void Lock() {
    // The entries open again only when the list is empty: after a successful application or a
    // search that finds nothing.
    const bool any = rows.Records() != 0;
    for (ui::ControlId id : {kClient, kClientKey, kClientButton, kSeries, kFolio, kAdvanceButton}) {
      if (any)
        Win->Disable(id);
      else
        Win->Enable(id);
    }
  }

  void Refresh() {
    // The page is made as long as the queue so that all rows are loaded at once, with at least one
    // line when it is empty.
    list->LinesInPage = std::max(1, static_cast<int>(rows.Records()));
    list->ResetFromStart();
    Totals();
    ShowSelected();
  }

  // The amount in pesos of every row, but the one at skip.
  Number Applied(std::size_t skip = 0) {
    Number total(0);
    const Number q = rate;
    for (std::size_t i = 1; i <= rows.Records(); ++i) {
      // Since positions count from 1, the default skip of 0 leaves no row out.
      if (i == skip || !rows.Get(i)) continue;
      const Number a = rows->amount;
      // A row of 500 pesos and one of 100 dollars at a rate of 18 make 2300. The sum is left
      // unrounded here and rounded by Totals.
      total = total + (Number(rows->rate) != Number(0) ? a * q : a);
    }
    return total;
  }

  void Totals() {
    applied = Round(Applied(), 2);
    Win->Display(kApplied);
  }

  std::size_t Selected() {
    const int s = list->Selection();
    if (s < 1 || s > static_cast<int>(list->Rows().size())) return 0;
    // The browse shows the rows by type, series and folio, while the queue keeps the order they
    // were read in, so the selected line is translated through its mark. 0 means no row.
    return static_cast<std::size_t>(list->Rows()[static_cast<std::size_t>(s - 1)].mark.position);
  }

  void ShowSelected() {
    const std::size_t at = Selected();
    // Without a selected row the date and balance below the list are set to zero.
    if (at != 0 && rows.Get(at)) {
      rowDate = rows->date;
      rowBalance = Number(rows->balance);
    } else {
      rowDate = 0;
      rowBalance = 0;
    }
    Win->Display(kRowDate);
    Win->Display(kRowBalance);
  }

  // What the row at `at` may still take, in its own currency.
  Number Room(std::size_t at) {
    // The row's own amount is left out, so changing an amount is not counted against itself.
    const Number left = advancePesos - Applied(at);
    // Applied has walked through the queue, so the row is fetched again before its rate and
    // balance are read.
    rows.Get(at);
    const Number rowRate = rows->rate;
    const Number q = rate;
    // Pesos are turned into the row's currency. A dollar row without a rate has no room, which
    // also avoids dividing by zero.
    const Number mine = rowRate != Number(0) ? (q != Number(0) ? left / q : Number(0)) : left;
    // Cut (never rounded up) to the cent so the pesos stay within the advance.
    Number cut = Round(mine, 2);
    // With 100 pesos left at a rate of 18 the share is 5.555..., which rounds to 5.56 and would
    // cost 100.08. One cent less gives 5.55, or 99.90 pesos.
    if (cut > mine) cut = cut - Number::Parse("0.01");
    // Limited by the document's balance above and by zero below, the latter for an advance already
    // exceeded after a change of rate.
    return std::max(Number(0), std::min(Number(rows->balance), cut));
  }

  bool Opening() {
    const std::size_t at = Selected();
    if (at == 0 || !rows.Get(at)) return false;
    // A dollar amount has no value in pesos until the rate is known, so editing is refused with a
    // message.
    if (Number(rows->rate) != Number(0) && Number(rate) == Number(0)) {
      ui::MESSAGE(advances::kNoRate, advances::kNotice, ui::MessageIcon::Exclamation);
      return false;
    }
    editing = Number(rows->amount);
    // An empty amount is offered as the most the row can take; one already typed is shown
    // unchanged.
    if (Number(editing) == Number(0)) editing = Room(at);
    return true;
  }

  // Over the row's balance or the advance's remaining balance: refused, the
  // editor kept open.
  bool Fits(std::size_t at) {
    const Number a = editing;
    if (a < Number(0)) return false;
    rows.Get(at);
    if (a > Number(rows->balance)) return false;
    // Worked out before Applied is called below, which moves the current row.
    const Number pesos = Number(rows->rate) != Number(0) ? a * Number(rate) : a;
    return pesos + Applied(at) <= advancePesos;
  }

  void Edit() {
    const std::size_t at = Selected();
    if (at == 0) return;
    const int row = list->Selection();
    // Store brings the typed text into editing before Fits reads it. The position is captured
    // because the current row changes during the checks.
    editor.fits = [this, at](ui::Window& w) { return editor.Store(w) && Fits(at); };
    const bool done = EditInPlace(*Win, {&editor}, kList, row, [this, at] {
      if (!editor.Store(*Win) || !Fits(at)) return false;
      // Fits has moved the current row, so it is fetched again; without this Put would write the
      // amount into another document.
      rows.Get(at);
      rows->amount = Number(editing);
      rows.Put();
      return true;
    });
    // The function holds the position of the row just edited and must not be asked for the next
    // one.
    editor.fits = nullptr;
    Refresh();
    // Refresh rebuilds the list from its start, so the edited line has to be selected again.
    list->SetSelection(row);
    ShowSelected();
    (void)done;
  }

  // --- The application ----------------------------------------------------------

  void Accept() {
    // Takes the rate as it stands in the entry, and the total is then worked out with it. A higher
    // rate can push amounts that fitted when typed over the advance.
    Win->Update(kRate);
    Totals();
    if (Number(applied) > advancePesos) {
      ui::MESSAGE(advances::kExceeded, advances::kNotice, ui::MessageIcon::Exclamation);
      Win->Select(kList);
      return;
    }
    advances::Application a{.client = client, .key = std::string(text::Clip(clientKey.View())),
                            .series = std::string(text::Clip(series.View())), .folio = folio,
                            .rate = Number(rate), .date = date, .lines = {}};
    for (const OpenDocument& r : rows.Rows()) {
      if (Number(r.amount) == Number(0)) continue;
      if (Number(r.rate) != Number(0) && Number(rate) == Number(0)) {
        if (dollarListed) Win->Enable(kRate);
        // A dollar row with an amount needs a rate; the user is taken to the entry and nothing is
        // applied.
        Win->Select(kRate);
        return;
      }
      a.lines.push_back({.type = r.type, .series = std::string(text::Clip(r.series.View())), .folio = r.folio,
                         .due = r.due, .rate = Number(r.rate), .amount = Number(r.amount)});
    }
    const std::optional<std::string> refused = advances::Apply(a);
    if (refused) {
      // Nothing was written: the rows stay for another try.
      ui::MESSAGE(*refused, advances::kNotice, ui::MessageIcon::Exclamation);
      return;
    }
    // After success the rows, client and advance are all cleared, so pressing the button again
    // cannot apply the same amounts twice.
    rows.Free();
    client = 0;
    clientKey.Clear();
    clientName.Clear();
    ClearAdvance();
    dollarListed = false;
    Win->Disable(kRate);
    // With the rows gone this opens the client and advance entries for the next application.
    Lock();
    Refresh();
    Win->Display();
    ui::MESSAGE(advances::kDone, advances::kNotice, ui::MessageIcon::Asterisk);
  }
};

}  // namespace

void AplicaAnticipos() {
  GLOBALREQUEST = 0;
  GLOBALRESPONSE = 0;
  const OpenTables open({&*Access::KVL01000, &*Access::KVL00100, &*Access::KVL00120, &*Access::KVL01700,
                         &*Access::KVL01800, &*Access::KVL01820});
  // Declared before the window and the browse that refer to it, so it is destroyed after them.
  AdvancesWindow wm;
  wm.ProcedureName = kProcedure;
  wm.CancelControl = kCancel;

  // The thirteen columns must keep the order of the AddField calls below, hidden ones included, as
  // each call fills the column at its own position.
  std::vector<ui::Column> columns = {
      d::Col("Cliente", 0, "@n_6"), d::Col("Cliente", 0, "@s6"), d::Col("Tipo", 0, "@n_3"),
      d::Col("Tipo de Movimiento", 90, "@s30"), d::Col("Serie", 24, "@s4"), d::Col("Folio", 32, "@n_6"),
      d::Col("F.Vencimiento", 44, "@d06b"), d::Col("Descripción", 80, "@s20"),
      d::Col("Importe", 56, "@n-15.2", ui::Align::Right), d::Col("Saldo del Padre", 56, "@n-15.2", ui::Align::Right),
      d::Col("Saldo en Dolares", 0, "@n-15.2", ui::Align::Right),
      d::Col("C.del Dolar", 44, "@n-12.6", ui::Align::Right), d::Col("F.Operación", 44, "@d06b")};
  // Positions from 0: client number, client key, type and dollar balance are carried by the list
  // without being shown.
  for (std::size_t hidden : {0u, 1u, 2u, 10u}) columns[hidden].hidden = true;
  columns[4].group = columns[5].group = "Referencia";
  // Starts hidden, because the editing in place uses it only while an amount is being typed.
  ui::Control amountEditor = d::Named(d::Entry(kAmountEditor, "", "@n-15.2"), "?EditImporte");
  amountEditor.hidden = true;

  ui::WindowModel m;
  m.title = kTitle;
  m.at = {0, 0, 560, 300};
  m.controls = {
      d::At(d::Prompt(kUnnamed, "Cliente:"), 8, 8, 50, 10),
      wm.Accepted(d::At(d::Named(d::Entry(kClient, "Mod:CteNum", "@n_6"), "?Cliente"), 62, 7, 36, 12),
                  [&wm] { wm.TakeClient(false); }),
      wm.Accepted(d::At(d::Named(d::Entry(kClientKey, "Mod:CteAlfa", "@s6"), "?ClienteAlfa"), 62, 7, 36, 12),
                  [&wm] { wm.TakeClient(false); }),
      wm.Accepted(d::At(d::Finder(kClientButton, "?BuscaCliente", "Busca Cliente"), 100, 6, 14, 14),
                  [&wm] { wm.TakeClient(true); }),
      d::At(d::Named(d::String(kClientName, "", "LOC:CTETXT", "@s50"), "?Nombre"), 118, 8, 200, 10),
      d::At(d::Prompt(kUnnamed + 1, "Referencia:"), 8, 26, 50, 10),
      d::At(d::Named(d::Entry(kSeries, "LOC:SERIE", "@s4"), "?Serie"), 62, 25, 24, 12),
      wm.Accepted(d::At(d::Named(d::Entry(kFolio, "LOC:FOLIO", "@n_6"), "?Folio"), 88, 25, 36, 12),
                  [&wm] { wm.TakeAdvance(false); }),
      wm.Accepted(d::At(d::Finder(kAdvanceButton, "?BuscaAnticipo", "Busca Anticipo"), 126, 24, 14, 14),
                  [&wm] { wm.TakeAdvance(true); }),
      d::At(d::Prompt(kUnnamed + 2, "Saldo:"), 150, 26, 30, 10),
      d::At(d::Named(d::String(kBalance, "", "LOC:SALDO", "@n-15.2"), "?Saldo"), 182, 26, 60, 10),
      d::At(d::Prompt(kUnnamed + 3, "C. Dolar:"), 250, 26, 36, 10),
      wm.Accepted(d::At(d::Tip(d::Named(d::Entry(kRate, "LOC:CDOLAR", "@n-12.6"), "?CDolar"), "Cotización del Dolar"),
                        288, 25, 50, 12),
                  [&wm] {
                    // A new rate changes the pesos of the dollar rows, so the total is worked out
                    // again at once.
                    wm.Win->Update(kRate);
                    wm.Totals();
                  }),
      d::At(d::Prompt(kUnnamed + 4, "Anticipo:"), 350, 8, 56, 10),
      d::At(d::Named(d::String(kAdvanceName, "", "LOC:TXTANTICIPO", "@s30"), "?TxtAnticipo"), 410, 8, 140, 10),
      d::At(d::Prompt(kUnnamed + 5, "Aplicación:"), 350, 20, 56, 10),
      d::At(d::Named(d::String(kApplicationName, "", "LOC:TXTAPLICA", "@s30"), "?TxtAplica"), 410, 20, 140, 10),
      d::At(d::Prompt(kUnnamed + 6, "Crédito:"), 350, 32, 56, 10),
      d::At(d::Named(d::String(kCreditName, "", "LOC:TXTCREDITO", "@s30"), "?TxtCredito"), 410, 32, 140, 10),
      d::At(d::Prompt(kUnnamed + 7, "F.Operación:"), 8, 44, 50, 10),
      d::At(d::Named(d::String(kDate, "", "GLO:CARFECHA", "@d06b"), "?FOperacion"), 62, 44, 50, 10),
      wm.Accepted(d::At(d::Tip(d::Button(kSearch, "Busca Documentos"), "Busca Documentos"), 470, 44, 80, 14),
                  [&wm] { wm.Search(); }),
      d::At(d::List(kList, columns, "?Documentos"), 8, 62, 544, 170),
      amountEditor,
      d::At(d::Prompt(kUnnamed + 8, "F.Operación:"), 8, 238, 50, 10),
      d::At(d::Named(d::String(kRowDate, "", "", "@d06b"), "?FOperacionRenglon"), 62, 238, 50, 10),
      d::At(d::Prompt(kUnnamed + 9, "Saldo:"), 120, 238, 30, 10),
      d::At(d::Named(d::String(kRowBalance, "", "", "@n-15.2"), "?SaldoRenglon"), 152, 238, 60, 10),
      d::At(d::Prompt(kUnnamed + 10, "Total Aplicado:"), 330, 238, 60, 10),
      d::At(d::Named(d::String(kApplied, "", "LOC:APLICADO", "@n-15.2"), "?Aplicado"), 392, 238, 60, 10),
      wm.Accepted(d::At(d::Button(kOk, "&Acepta", true), 440, 276, 50, 14), [&wm] { wm.Accept(); }),
      d::At(d::Button(kCancel, "&Cancela"), 500, 276, 50, 14)};
  ui::Window window(m);
  // The bindings tie the controls to the members of wm: Update fills the member from the screen
  // and Display shows the member.
  window.Use(kClient, ui::Bind(wm.client));
  window.Use(kClientKey, ui::Bind(wm.clientKey));
  window.Use(kClientName, ui::Bind(wm.clientName));
  window.Use(kSeries, ui::Bind(wm.series));
  window.Use(kFolio, ui::Bind(wm.folio));
  window.Use(kBalance, ui::Bind(wm.balance));
  window.Use(kRate, ui::Bind(wm.rate));
  window.Use(kAdvanceName, ui::Bind(wm.advanceName));
  window.Use(kApplicationName, ui::Bind(wm.applicationName));
  window.Use(kCreditName, ui::Bind(wm.creditName));
  window.Use(kDate, ui::Bind(wm.date));
  window.Use(kApplied, ui::Bind(wm.applied));
  window.Use(kRowDate, ui::Bind(wm.rowDate));
  window.Use(kRowBalance, ui::Bind(wm.rowBalance));
  // Must be set before Run, since Init already uses the window.
  wm.Win = &window;

  Queue<OpenDocument>& rows = wm.rows;
  // The names given here are the ones the sort order refers to, so the two must be changed
  // together.
  wm.source.AddField("type", &OpenDocument::type)
      .AddField("series", [](const OpenDocument& r) { return std::string(text::Clip(r.series.View())); })
      .AddField("folio", &OpenDocument::folio);
  BrowseClass list(wm.source, wm, kList);
  list.AddSortOrder("type, series, folio");
  // The functions read whatever row is current when they are called, and not the one current now.
  list.AddField([&rows] { return Format(rows->client, Picture::Of("@n_6")); });
  list.AddField([&rows] { return std::string(text::Clip(rows->key.View())); });
  list.AddField([&rows] { return Format(rows->type, Picture::Of("@n_3")); });
  list.AddField([&rows] { return std::string(text::Clip(rows->typeName.View())); });
  list.AddField([&rows] { return std::string(text::Clip(rows->series.View())); });
  list.AddField([&rows] { return Format(rows->folio, Picture::Of("@n_6")); });
  list.AddField([&rows] { return Format(rows->due, Picture::Of("@d06b")); });
  list.AddField([&rows] { return std::string(text::Clip(rows->description.View())); });
  list.AddField([&rows] { return Money(rows->amount); });
  list.AddField([&rows] { return Money(rows->balance); });
  list.AddField([&rows] { return Money(rows->dollarBalance); });
  list.AddField([&rows] { return Format(rows->rate, Picture::Of("@n-12.6")); });
  list.AddField([&rows] { return Format(rows->date, Picture::Of("@d06b")); });
  // Search, Edit and the totals reach the browse through this pointer, so it is set before the
  // window runs.
  wm.list = &list;
  wm.Run();
}

namespace {
// Constructed at program start, which registers the window under its name.
const ui::ProcedureRegistration registration(kProcedure, AplicaAnticipos);
}  // namespace

}  // namespace kvl
