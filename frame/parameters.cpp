// "Parámetros del Sistema": the settings records of sales, receivables,
// traffic, warehouse, suppliers, maintenance and taxis in one window, the
// account structure panel and the list of social-security branches.
//
// The sales settings record is edited in its record buffer by the standard
// form (change mode); the other records are held as working copies and, on
// OK, each is read again and only the fields the window shows are copied
// into it (or a new record is made of them). All seven records are written
// in one transaction: a failure writes none of them.
//
// An older, reduced edition of the window (general data and taxis) runs on
// the same code and writes fewer fields.
#include "frame/parameters.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "data/frame/globals.h"
#include "frame/social_security.h"
#include "receivables/settings/settings_rules.h"
#include "tables/articles.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/control.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/maintenance_plans.h"
#include "tables/payroll.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "tables/suppliers.h"
#include "tables/taxis.h"
#include "tables/traffic_catalogs.h"
#include "tables/warehouse_movements.h"
#include "tables/work_orders.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/browse/form.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "frame/kvlven.h"

namespace kvl {

namespace {

namespace d = ui::declare;

// These two texts are both the choices offered by the key-kind lists and the values held in the
// records, and ReadWorking uses kNumeric as the starting kind. A change of wording here therefore
// also changes what is stored.
constexpr const char* kNumeric = "Numérica";
constexpr const char* kAlpha = "Alfanumérica";
constexpr const char* kTitle = "Parámetros del sistema";
constexpr const char* kNotSaved = "Parámetros del sistema no actualizados . . . ";

// Offered when the traffic table holds no record. Once a record exists, the legend comes from its
// KVL03034 field and this text plays no part.
const char* const kDefaultLegend =
    "RECIBI DE LA EMPRESA ARRIBA DESCRITA LA CANTIDAD MENCIONADA AL CALCE DE ESTE DOCUMENTO POR CONCEPTO DE MI "
    "SALARIO, CONSISTENTE EN COMISION SOBRE EL VALOR DEL FLETE TRANSPORTADO. EN LA INTELIGENCIA DE QUE EN DICHO "
    "SALARIO SE ENCUENTRA INCLUIDO EL PAGO DE SEPTIMOS DIAS, DIAS FESTIVOS, TIEMPO EXTRA, PRIMA DOMINICAL Y TIEMPO "
    "DE DESCANSO. LO ANTERIOR EN VIRTUD DE LA NATURALEZA DE LA ACTIVIDAD A LA QUE SE DEDICA LA EMPRESA ( SERVICIO "
    "DE TRANSPORTE DE CARGA PUBLICO FEDERAL ). NO ADEUDANDOSEME HASTA LA FECHA CANTIDAD ALGUNA POR CONCEPTO DE "
    "SALARIO, NI POR NINGUN OTRO CONCEPTO.";

// Each tab has its own hundred, and some code counts on ids that follow one another. Brackets
// reaches the second and third entry of a row as first + 1 and first + 2, and the taxi days are
// kRent + i and kSave + i. Inserting an id inside such a run would send limits or day flags to the
// wrong control. kTab2 is the sales tab in the full edition and the taxi tab in the reduced one.
enum : ui::ControlId {
  kSheet = 10, kTab1, kTab2, kTab3, kTab4, kTab5, kTab6,
  kOk = 20, kCancel,
  // tab 1
  kProvKind = 100, kProvSug, kProvLast, kNoun1, kNoun2, kNoun3, kNoun4, kIva, kIvaBtn, kIvaDesc,
  kPoliza, kPolizaTipo, kAseg, kAsegBtn, kAsegDesc, kPolizaVence, kCalendar, kPolizaCosto,
  kSegValida, kSegAviso, kSegDias, kLicValida, kLicAviso, kLicDias, kCaptura, kElimina,
  // tab 2
  kCliKind = 200, kCliSug, kCliLast, kConsecutivo, kCancela, kCanNum, kCanAlpha, kCanBtn, kCanName,
  kConsolida, kPronto1, kPronto2, kDescuento, kRetencion, kFactor, kSeguro, kSeguroBtn, kSeguroDesc,
  kCpac, kCpacBtn, kCpacDesc, kLinea, kVencidos, kBajas, kCashNum, kCashAlpha, kCashBtn, kCashName,
  kAutoCredit, kCreditType, kCreditBtn, kCreditDesc,
  // tab 3
  kLiqFolio = 300, kComSencillo, kComFull, kDepositos, kImss, kSalarios, kNotasImporte, kIsr, kArea,
  kAreaBtn, kAreaDesc, kComNombre, kDifGastos, kRetImss, kRetIsr, kFlete, kUtilidad, kRendimiento,
  kLeyenda, kFuelComision, kFuelImpuestos, kFuelComprobante, kFuelFolio, kFuelCredito, kFuelCargo,
  kBranches, kBranchAdd, kBranchChange, kBranchDelete,
  // tab 4
  kAging1 = 400, kAging2, kAging3, kRecov1, kRecov2, kRecov3, kDollars, kExchange, kLoss, kLossBtn,
  kLossDesc, kGain, kGainBtn, kGainDesc, kLevels, kWidth1, kWidth2, kWidth3, kWidth4, kWidth5,
  kJournal,
  // tab 5
  kArtKind = 500, kArtSug, kArtLast, kStockNotice, kWhType, kWhTypeBtn, kWhTypeDesc, kSuper,
  kSuperBtn, kSuperName, kPlan, kPlanBtn, kPlanDesc, kCollab, kCollabBtn, kCollabName,
  // tab 6: rent days kRent + 0..6, savings days kSave + 0..6
  kRent = 600, kRentAmount = 610, kRentType, kRentTypeBtn, kRentTypeDesc, kSave = 620,
  kSaveAmount = 630, kSaveType, kSaveTypeBtn, kSaveTypeDesc,
  // Handed to FormFields as its first free id, so whatever it numbers itself stays clear of the
  // fixed ids above. A new fixed id has to stay below this value.
  kGroups = 700,  // prompts and groups from here on
};

// Index i stands for account level i + 1 and matches widths[i] in the account structure.
constexpr ui::ControlId kWidths[5] = {kWidth1, kWidth2, kWidth3, kWidth4, kWidth5};

// The form comes in two editions over the same records: the full one, and
// an older one with general data and taxis only, which writes fewer fields.
struct Edition {
  const char* name;  // the exported procedure
  // Chooses the tabs built, the rules Fill applies, the fields SaveRecord copies, whether the
  // branches list exists and whether the account structure file is written.
  bool full;
};
// ParametersForm keeps a reference to its edition, which these constants satisfy because they live
// as long as the program.
constexpr Edition kFullEdition{"UpdateKVL02000", true};
constexpr Edition kReducedEdition{"UpdateKVL12000", false};

// The settings records held while the window is open.
struct Working {
  // The window's entries are bound straight to the members of these copies, so the Working object
  // has to outlive the form. The sales record has no copy here because its entries are bound to
  // CVTA, the table's own buffer.
  KVL01000 car{};
  KVL03000 tra{};
  KVL05000 alm{};
  KVL06000 pro{};
  KVL09000 man{};
  KVL20000 tax{};
  bool hasReceivables = false;  // the record was on file when the window opened
  // Read from a file and not from a table, so it lies outside the transaction of the save. It goes
  // through WithAccountDefaults before the window shows it.
  AccountStructure accounts;
  std::string accountFile;  // empty: the company is not on file, the file is not written
};

// Which part of a client's key the installation types: decided when the window opens.
bool ClientsNumeric(const Working& w) { return catalog::NumericKind(w.car.KVL01001.View()) && w.hasReceivables; }

// Reads the first record of a settings table into its buffer; false when
// the table holds none (the buffer is then cleared).
bool ReadFirst(FileManager& f) {
  // Set starts the sequence anew, so TryNext gives the first record wherever an earlier read had
  // stopped. A table that cannot be positioned gives false just like an empty one, and in both
  // cases the caller finds a cleared buffer.
  f.ClearBuffer();
  if (f.Set() != Level::Benign) return false;
  if (f.TryNext() == Level::Benign) return true;
  f.ClearBuffer();
  return false;
}

// Copies the named fields of a record of f's table from one buffer to another.
void CopyFields(const FileManager& f, void* to, const void* from, const std::vector<storage::FieldName>& fields) {
  // Both buffers are read through the same table description, so from and to must each have the
  // layout of f's record.
  const storage::TableDesc& t = f.Stored();
  for (const storage::FieldName& label : fields) {
    const int i = t.findField(label);
    // A label the table does not know is passed over without an error. A wrong name in one of
    // SaveRecord's lists shows up as a value that does not get saved, not as a failed save.
    if (i < 0) continue;
    const storage::FieldDesc& fd = t.fields[static_cast<std::size_t>(i)];
    storage::copyField(fd, to, fd, from);
  }
}

// Writes a settings record: the first record read again and the fields
// given copied into it, or, with an empty table, a new record made of them
// (onNew completing it).
template <typename R>
int WriteSettings(FileManager& f, R& buffer, const R& work, const std::vector<storage::FieldName>& fields,
                  const std::function<void(R&)>& onNew = {}) {
  // The buffer passed has to be f's own record buffer, because ReadFirst fills it and Update and
  // Insert write from it. Reading again just before the write keeps the fields that are not in the
  // list as they are on file now, not as they were when the window opened.
  const bool found = ReadFirst(f);
  // A new record starts from the type's initial values, so a field outside the list keeps its
  // initial value there even if the working copy held a default for it.
  if (!found) buffer = R{};
  CopyFields(f, &buffer, &work, fields);
  if (found) return f.Update();
  // Runs after the copy, so what it sets wins over a value taken from the working copy.
  if (onNew) onNew(buffer);
  return f.Insert();
}

// Gives the clipped text of one field of the record now in f's buffer, or an empty string when the
// table has no such field. The result is an owned string, so it stays valid after the next read.
std::string TextField(const FileManager& f, storage::FieldName label) {
  const int i = f.Stored().findField(label);
  return i < 0 ? std::string() : std::string(text::Clip(f.Stored().fields[static_cast<std::size_t>(i)].getText(f.Buffer())));
}

// The form of both editions. An accepted control passes through the base class, then Follow, then
// Accept, and Reset shows the outcome. The rule methods below change the working values and the
// locks of the dependent controls together, so a control that is switched off usually has its
// value cleared as well. SaveRecord then writes CVTA and the working copies.
class ParametersForm : public FormManager {
 public:
  // Edition, working values and field declarations are kept by reference and must outlive the
  // form. The flag existed tells whether the sales record was on file before this run, and
  // TakeCloseEvent relies on it.
  ParametersForm(const Edition& edition, Working& w, bool existed, FormFields& fields)
      : FormManager(*Relate::KVL02000), edition_(edition), w_(w), existed_(existed), fields_(fields) {}

  // The base class starts first, and a level other than Benign ends the start there. Fill comes
  // last because its rules read the values and set properties on the window's controls.
  int Init() override {
    const int level = FormManager::Init();
    if (level != Level::Benign) return level;
    Win->SetTitle(kTitle);
    PaintTabs();
    Fill();
    return Level::Benign;
  }

  int TakeAccepted() override {
    const ui::ControlId c = Field();
    if (c == OkControl || c == CancelControl) return FormManager::TakeAccepted();
    // The look-ups take their keys here; the rules that follow a key run
    // after. The calendar's date ends the event.
    alone_ = false;
    // A press of the calendar button is handled inside this call: CalendarPressed sets alone_,
    // which is why the flag is cleared before the call and tested right after it.
    const int level = FormManager::TakeAccepted();
    if (alone_) return Level::Notify;
    // Runs even when the base class refused the entry. A look-up left without a choice may have
    // emptied its key, and the controls depending on that key have to be locked all the same.
    // Accept, in contrast, runs for a Benign level alone.
    Follow(c);
    const bool accepted = level == Level::Benign && Accept(c, false);
    Reset();
    if (level != Level::Benign) return level;
    // The focus goes back to the refused control, and Notify stops the event from going further.
    // Reset has already run, so the window shows the values as they stand.
    if (!accepted) {
      Win->Select(c);
      return Level::Notify;
    }
    return Level::Benign;
  }

  // The calendar beside the policy's expiry.
  void CalendarPressed() {
    // The flag is set whether or not a date was picked, so a cancelled calendar ends the event in
    // the same way.
    AskExpiry();
    alone_ = true;
  }

  int TakeCompleted() override {
    // Every enabled field is confirmed again, in window order.
    Update();
    // Accept is called with confirming set, so the rules run again without moving the focus to a
    // following field. Returning false from the lambda ends the walk at the first refusal, which
    // leaves the focus on the first offending control in window order. Hidden, disabled and
    // read-only controls are passed over, so the client entry that is not in use does not take
    // part.
    bool refused = false;
    ui::ForEachControl(Win->Model(), [&](const ui::Control& c) {
      if (c.kind == ui::ControlKind::Button || c.hidden || c.disabled || c.readOnly) return true;
      if (!Accept(c.id, true)) {
        Win->Select(c.id);
        refused = true;
        return false;
      }
      return true;
    });
    // Done before the refusal is looked at, because the rules may have cleared dependent values
    // during the walk and the window has to show them either way.
    Reset();
    if (refused) return Level::Notify;
    return FormManager::TakeCompleted();
  }

  int TakeCloseEvent() override {
    // Asked whenever the record existed before the form started; on the
    // first start only when it was changed.
    if (existed_ && Event() != ui::EventKind::CloseDown && Response != Response::Completed &&
        Request != Request::View) {
      // A result other than Benign means the closing was not confirmed: the response is set back
      // to 0 and Notify returned. A confirmed closing is marked Cancelled here and does not reach
      // the base class, which would apply its own closing rules.
      if (File().Errors().Throw(Msg::ConfirmCancel) != Level::Benign) {
        SetResponse(0);
        return Level::Notify;
      }
      SetResponse(Response::Cancelled);
      return Level::Benign;
    }
    return FormManager::TakeCloseEvent();
  }

  int SaveRecord() override;

  int TakeNewSelection() override {
    // Choosing another tab arrives as a new selection of the sheet, and this is where the captions
    // are painted again.
    if (Field() == kSheet) PaintTabs();
    // Display is needed because Levels(true) may have set widths to 0 that are still on screen.
    if (Field() == kLevels) {  // the spin's arrows
      Levels(true);
      Win->Display();
    }
    return FormManager::TakeNewSelection();
  }
  int TakeSelected() override {
    PaintFocus(Field());
    return FormManager::TakeSelected();
  }

 private:
  // The caption of the tab showing in RGB(0,0,160) at weight 700, the others at 400.
  void PaintTabs() {
    // Tabs are matched by position and not by id. Selected is compared with a count that starts at
    // 1, so with 2 showing the second child of the sheet gets weight 700 and the others 400. This
    // lets both editions share the code although they have six and two tabs.
    const ui::Control* sheet = Win->Find(kSheet);
    if (!sheet) return;
    const int showing = Win->Selected(kSheet);
    int position = 0;
    for (const ui::Control& t : sheet->children) {
      const bool on = ++position == showing;
      // ui::None takes the colour set here off again, so a tab that is left returns to its default
      // look.
      Win->Set(t.id, ui::Prop::Fore, std::int64_t{on ? BrowseColours::TabSelected : ui::None});
      Win->Set(t.id, ui::Prop::FontWeight, std::int64_t{on ? 700 : 400});
    }
  }
  // The control with the focus is painted RGB(238,242,255).
  void PaintFocus(ui::ControlId c) {
    // A button or list returns before anything is painted, so the last entry stays highlighted
    // while such a control has the focus, and focused_ goes on naming it.
    const ui::Control* control = Win->Find(c);
    if (!control || control->kind == ui::ControlKind::Button || control->kind == ui::ControlKind::List) return;
    if (focused_ && focused_ != c) Win->Set(focused_, ui::Prop::Back, std::int64_t{ui::None});
    Win->Set(c, ui::Prop::Back, std::int64_t{BrowseColours::OddRow});
    focused_ = c;
  }
  // The entry painted last, 0 before the first one. It is what allows PaintFocus to take the
  // colour off again.
  ui::ControlId focused_ = 0;

  // These three helpers state things positively while two of the properties are negative: On(c,
  // true) sets Disable to false and Show(c, true) sets Hide to false.
  void On(ui::ControlId c, bool enabled) { Win->Set(c, ui::Prop::Disable, !enabled); }
  void Required(ui::ControlId c, bool required) { Win->Set(c, ui::Prop::Required, required); }
  void Show(ui::ControlId c, bool shown) { Win->Set(c, ui::Prop::Hide, !shown); }

  void Fill();
  bool Accept(ui::ControlId c, bool confirming);
  void Follow(ui::ControlId c);
  void AskExpiry();

  // Which part of a client key is typed, decided when the window opens.
  void ClientEntries(ui::ControlId number, ui::ControlId alpha, ui::ControlId button, bool enabled) {
    // One of the two entries is shown and the other is hidden and disabled, so the user sees a
    // single client field. With enabled false, the entry shown and its button are locked too.
    const bool numeric = clientsNumeric_;
    Show(number, numeric);
    Show(alpha, !numeric);
    On(number, enabled && numeric);
    On(alpha, enabled && !numeric);
    On(button, enabled);
  }

  // --- enabling rules ---
  void Folio(std::string_view kind, BYTE& suggest, ULONG& last, ui::ControlId sug, ui::ControlId lastCtl) {
    // One rule serves suppliers, clients and articles. The suggest flag and the last number are
    // references to the working values themselves, so whatever the rule sets in them is what the
    // window shows and the save writes.
    const rcvsettings::KeyLocks locks = rcvsettings::ApplyKeyRule(kind, suggest, last);
    On(sug, locks.suggestEnabled);
    On(lastCtl, locks.lastEnabled);
  }
  void SupplierFolio() { Folio(w_.pro.KVL06001.View(), w_.pro.KVL06002, w_.pro.KVL06003, kProvSug, kProvLast); }
  void ClientFolio() { Folio(w_.car.KVL01001.View(), w_.car.KVL01002, w_.car.KVL01003, kCliSug, kCliLast); }
  void ArticleFolio() { Folio(w_.alm.KVL05001.View(), w_.alm.KVL05002, w_.alm.KVL05003, kArtSug, kArtLast); }
  // The policy number is the switch of its group. When it is blank, the insurer, type, expiry and
  // cost are cleared, so no details of a removed policy are saved, and their controls are locked.
  void Policy() {
    const bool on = !w_.tra.KVL03019.Blank();
    if (!on) {
      w_.tra.KVL03018 = 0;
      w_.tra.KVL03020.Clear();
      w_.tra.KVL03021 = 0;
      w_.tra.KVL03022 = 0;
    }
    for (ui::ControlId c : {kPolizaTipo, kAsegBtn, kAseg, kCalendar, kPolizaVence, kPolizaCosto}) On(c, on);
  }
  // A chain of three: the days depend on the notice, and the notice on the check. With valid = 1,
  // notice = 1 and days = 60 nothing is cleared and the days are required. With notice = 0 the
  // days become 0 and are locked. With valid = 0 both notice and days become 0, whatever they
  // held.
  void Notices(BYTE valid, BYTE& notice, SHORT& days, ui::ControlId noticeCtl, ui::ControlId daysCtl) {
    if (valid) {
      On(noticeCtl, true);
      if (!notice) days = 0;
      On(daysCtl, notice != 0);
      Required(daysCtl, notice != 0);
    } else {
      notice = 0;
      days = 0;
      On(noticeCtl, false);
      On(daysCtl, false);
      Required(daysCtl, false);
    }
  }
  // The two callers pass their fields as check, notice and days. The field numbers do not run in
  // that order and interleave between insurance and licences, so a mix-up is easy: insurance is
  // 06, 15, 17 and licences 05, 14, 16.
  void Insurance() { Notices(w_.tra.KVL03006, w_.tra.KVL03015, w_.tra.KVL03017, kSegAviso, kSegDias); }
  void Licences() { Notices(w_.tra.KVL03005, w_.tra.KVL03014, w_.tra.KVL03016, kLicAviso, kLicDias); }
  // Without cancellation of documents there is no client for it. Both parts of the key are
  // cleared, not just the one on screen, so nothing is left behind in the hidden entry.
  void CancelledClient() {
    if (!CVTA.KVL02013) {
      CVTA.KVL02014 = 0;
      CVTA.KVL02014A.Clear();
    }
    ClientEntries(kCanNum, kCanAlpha, kCanBtn, CVTA.KVL02013 != 0);
  }
  // The switch, KVL02019, has no control in this window, so the rule runs once from Fill. With the
  // switch at 0, the retention, the insurance factor and the insurance concept are zeroed and
  // locked. With it on, the concept still depends on the factor.
  void Waybill() {
    if (CVTA.KVL02019) {
      On(kRetencion, true);
      On(kFactor, true);
      InsuranceConcept();
    } else {
      CVTA.KVL02020 = 0;
      CVTA.KVL02021 = 0;
      CVTA.KVL02024 = 0;
      for (ui::ControlId c : {kRetencion, kFactor, kSeguro, kSeguroBtn}) On(c, false);
      Required(kSeguro, false);
    }
  }
  // A factor of 0 means there is no insurance to charge, so its concept is cleared and locked. Any
  // other factor makes the concept required.
  void InsuranceConcept() {
    const bool on = CVTA.KVL02021 != 0;
    if (!on) CVTA.KVL02024 = 0;
    On(kSeguro, on);
    On(kSeguroBtn, on);
    Required(kSeguro, on);
  }
  // Another chain: the credit type needs automatic credit, which needs a client. A client counts
  // as given when either part of its key is filled, since the installation uses one or the other.
  // Taking the client away clears the credit flag first, and that in turn clears the type, all in
  // one pass.
  void CashSales() {
    const bool client = CVTA.KVL02003 != 0 || !CVTA.KVL02003A.Blank();
    if (!client) CVTA.KVL02004 = 0;
    On(kAutoCredit, client);
    const bool credit = client && CVTA.KVL02004;
    if (!credit) CVTA.KVL02005 = 0;
    On(kCreditType, credit);
    On(kCreditBtn, credit);
    Required(kCreditType, credit);
  }
  // With accepted false, as Fill calls it, only the locks are set and the stored wage and tax
  // figures stay as they were. Once the user accepts the check box, switching it off zeroes both
  // figures and switching it on makes them required.
  void Imss(bool accepted) {
    const bool on = w_.tra.KVL03008 != 0;
    if (!on && accepted) {
      w_.tra.KVL03009 = 0;
      w_.tra.KVL03010 = 0;
    }
    On(kSalarios, on);
    On(kIsr, on);
    if (accepted) {
      Required(kSalarios, on);
      Required(kIsr, on);
    }
  }
  // Locks the tax question without clearing it, so its answer comes back when fuel counts towards
  // the commission again.
  void Fuel() { On(kFuelImpuestos, w_.tra.KVL03031 != 0); }
  // The receivables rule gets the two flags and the two movement types by reference. Here its
  // answer is turned into locks: one for the exchange question and a common one for the loss and
  // gain types, which are required whenever they are open.
  void Dollars() {
    const rcvsettings::DollarLocks locks =
        rcvsettings::ApplyDollarRule(w_.car.KVL01017, w_.car.KVL01018, w_.car.KVL01019, w_.car.KVL01020);
    On(kExchange, locks.exchangeEnabled);
    const bool exchange = locks.typesEnabled;
    for (ui::ControlId c : {kLoss, kLossBtn, kGain, kGainBtn}) On(c, exchange);
    Required(kLoss, exchange);
    Required(kGain, exchange);
  }
  // Each bracket stays strictly greater than the one before it.
  void Brackets(ui::ControlId first, ULONG a, ULONG b, ULONG c, bool accepted) {
    // With 30, 60 and 90 the lower limits become 0, 31 and 61, and after an acceptance the upper
    // limits 59, 89 and 9999. The values are widened to a signed 64-bit type before the sum, so a
    // second bracket of 0 gives an upper limit of -1 and not a huge unsigned number.
    Win->Set(first, ui::Prop::Low, std::int64_t{0});
    Win->Set(first + 1, ui::Prop::Low, std::int64_t{a} + 1);
    Win->Set(first + 2, ui::Prop::Low, std::int64_t{b} + 1);
    // On opening the upper limits stay at the 9999 the spins were declared with. They close in on
    // the neighbouring brackets once the user has accepted one of the row.
    if (accepted) {
      Win->Set(first, ui::Prop::High, std::int64_t{b} - 1);
      Win->Set(first + 1, ui::Prop::High, std::int64_t{c} - 1);
      Win->Set(first + 2, ui::Prop::High, std::int64_t{9999});
    }
  }
  void AgingBrackets(bool accepted) {
    Brackets(kAging1, w_.car.KVL01004, w_.car.KVL01005, w_.car.KVL01006, accepted);
  }
  void RecoveryBrackets(bool accepted) {
    Brackets(kRecov1, w_.car.KVL01007, w_.car.KVL01008, w_.car.KVL01009, accepted);
  }
  // The level spins up to the number of levels are in use and required;
  // a change of the number clears the widths above it.
  void Levels(bool changed) {
    // With three levels, the first three widths are enabled and required and the last two locked.
    // If the number was changed, those two are also set to 0, which keeps them out of the sum in
    // WidthsFit. On opening, changed is false and the widths read from the file are left alone.
    for (int i = 0; i < 5; ++i) {
      const bool used = i < w_.accounts.levels;
      if (changed && !used) w_.accounts.widths[static_cast<std::size_t>(i)] = 0;
      On(kWidths[i], used);
      Required(kWidths[i], used);
    }
  }
  // Each width may run from 0 to 5, so every entry can be valid by itself while the sum is too
  // large: 5 + 5 + 5 + 5 + 1 makes 21. The limit is quoted inside the message text, which has to
  // follow any change of kAccountDigitsMax.
  bool WidthsFit() {
    LONG sum = 0;
    for (LONG v : w_.accounts.widths) sum += v;
    if (sum <= kAccountDigitsMax) return true;
    ui::MESSAGE("La Suma de Todos los Niveles no debe de exceder de 20", "A V I S O", ui::MessageIcon::Asterisk,
                ui::button::Ok);
    return false;
  }

  const Edition& edition_;
  Working& w_;
  // True when the sales record was on file before this run, false when RunParameters has just had
  // it created.
  bool existed_;
  // Needed in Fill, to fetch the look-up of the CPAC concept without the user touching its entry.
  FormFields& fields_;
  // Set once in Fill and fixed while the window is open. Choosing another key kind in the list
  // does not swap the client entries on the spot.
  bool clientsNumeric_ = false;
  bool alone_ = false;  // the accepted control's step ends the event
};

// Sets the first state of every lock from the values just read. The key-kind lists are locked when
// their catalog already holds records, and none of the later rules opens them again, as Folio
// touches just the suggestion and the last number.
void ParametersForm::Fill() {
  // Locks set once.
  if (Access::KVL05100->Records() > 0) On(kArtKind, false);
  if (Access::KVL00400->Records() > 0) On(kProvKind, false);
  if (Access::KVL00100->Records() > 0) On(kCliKind, false);
  // A noun in use as an equipment kind of a plan or a work order stays.
  auto nounInUse = [](std::string_view noun) {
    // A blank noun is answered at once, because searching for an empty text would succeed in every
    // record and lock the entry.
    noun = text::Clip(noun);
    if (noun.empty()) return false;
    for (auto [file, field] : {std::pair<FileManager*, storage::FieldName>{Access::KVL09400, KVL09400::F::KVL09403},
                               {Access::KVL09800, KVL09800::F::KVL09805}}) {
      file->ClearBuffer();
      if (file->Set() != Level::Benign) continue;
      // Reads the table record by record and stops at the first hit. The noun is searched for
      // inside the field, not compared with the whole of it, so "Unidad" also counts as used where
      // the field says "Unidades".
      while (file->TryNext() == Level::Benign)
        if (TextField(*file, field).find(noun) != std::string::npos) return true;
    }
    return false;
  };
  if (nounInUse(w_.man.KVL09001.View())) On(kNoun1, false);
  if (nounInUse(w_.man.KVL09002.View())) On(kNoun2, false);

  if (!edition_.full) {
    // The reduced edition shows the folios, the expiry checks and the policy
    // of the first tab only.
    SupplierFolio();
    ArticleFolio();
    Licences();
    Insurance();
    Policy();
    Reset();
    return;
  }

  // The CPAC concept that no longer exists is dropped.
  if (w_.tra.KVL03030 != 0 && !fields_.LookUpOf(kCpac)->Fetch()) w_.tra.KVL03030 = 0;
  // Has to be set before ClientEntries and CancelledClient run below, since both choose the entry
  // to show by it. RunParameters applies the same test when it decides which entry gets the
  // look-up, and the two must agree.
  clientsNumeric_ = ClientsNumeric(w_);

  // The false arguments keep these rules from clearing widths, narrowing upper limits or zeroing
  // the IMSS figures just because the window was opened.
  Levels(false);
  AgingBrackets(false);
  RecoveryBrackets(false);
  Dollars();
  ClientEntries(kCashNum, kCashAlpha, kCashBtn, true);
  CashSales();
  ClientFolio();
  SupplierFolio();
  ArticleFolio();
  CancelledClient();
  Waybill();
  Imss(false);
  Fuel();
  Licences();
  Insurance();
  Policy();
  // Receiving units belongs to the workshop.
  const bool workshop = GLO.SIS[3] == 0;
  // With any other value in GLO.SIS[3] the plan and the collaborator are shown but locked. Their
  // stored values are still part of the fields the full edition writes.
  for (ui::ControlId c : {kPlan, kPlanBtn, kCollab, kCollabBtn}) On(c, workshop);
  Reset();
}

// The rules that follow a look-up's key, typed or picked.
void ParametersForm::Follow(ui::ControlId c) {
  // Reached from TakeAccepted even if the look-up was refused. Both the button and the entry can
  // change a key, so the cash client is listed with its two entries and its button.
  switch (c) {
    case kGain:
    case kLoss:
      Dollars();
      break;
    case kCreditBtn:
    case kCashNum:
    case kCashAlpha:
    case kCashBtn:
      CashSales();
      break;
    case kSeguroBtn:
      InsuranceConcept();
      break;
    default:
      break;
  }
}

// Runs the rule that belongs to the accepted control. The flag confirming is true when
// TakeCompleted checks all controls again on OK; steps that belong to a user's own entry, such as
// moving the focus, are then left out. A false result means refusal, and the account widths are
// the one case that gives it.
bool ParametersForm::Accept(ui::ControlId c, bool confirming) {
  switch (c) {
    case kProvKind:
    case kProvSug:
      SupplierFolio();
      break;
    case kCliKind:
    case kCliSug:
      ClientFolio();
      break;
    case kArtKind:
    case kArtSug:
      ArticleFolio();
      break;
    case kPoliza:
      Policy();
      // Takes the user from a policy number just typed into the details that have been opened.
      // During the confirmation walk this jump would pull the focus away from where the user left
      // it.
      if (!confirming && !w_.tra.KVL03019.Blank()) Win->Select(kPolizaTipo);
      break;
    case kSegValida:
    case kSegAviso:
      Insurance();
      break;
    case kLicValida:
    case kLicAviso:
      Licences();
      break;
    case kCancela:
      CancelledClient();
      break;
    case kFactor:
      InsuranceConcept();
      // The concept has just become required, so the focus goes straight to it after a factor was
      // typed.
      if (!confirming && CVTA.KVL02021 != 0) Win->Select(kSeguro);
      break;
    case kAutoCredit:
      CashSales();
      break;
    case kImss:
      Imss(true);
      break;
    case kFuelComision:
      Fuel();
      break;
    case kDollars:
    case kExchange:
      Dollars();
      break;
    case kAging1:
    case kAging2:
    case kAging3:
      AgingBrackets(true);
      break;
    case kRecov1:
    case kRecov2:
    case kRecov3:
      RecoveryBrackets(true);
      break;
    case kLevels:
      // Clearing the unused widths belongs to a change of the number of levels. On confirmation
      // the widths are left as they are and are judged by the cases below.
      if (!confirming) Levels(true);
      break;
    case kWidth1:
    case kWidth2:
    case kWidth3:
    case kWidth4:
    case kWidth5:
      // The sum is checked at each width, so the control that is refused is the one being
      // accepted, or on OK the first enabled width in window order.
      return WidthsFit();
    default:
      break;
  }
  return true;
}

// Update comes first so that a date typed but not yet accepted is the one the calendar opens on,
// and so that Display does not replace other typed values with older ones. A cancelled calendar
// leaves the date untouched.
void ParametersForm::AskExpiry() {
  Update();
  CalendarClass calendar;
  if (calendar.Ask("Selecciona Fecha", static_cast<LONG>(w_.tra.KVL03021))) {
    w_.tra.KVL03021 = static_cast<ULONG>(calendar.SelectedDate);
    Win->Display();
  }
}

// Carries out the save in a fixed order: derived values, lists of fields, transaction, sales
// record by the base class, then the six other records. Each step runs only while level is still
// Benign, so the first failure skips the rest and leads to the rollback. The account file and the
// globals follow after a successful commit.
int ParametersForm::SaveRecord() {
  // Values the form writes without a control of their own.
  w_.car.KVL01011 = CVTA.KVL02018;
  // The receivables record takes the retention as a whole number. The scaled value counts
  // hundredths, so 4.75 arrives as 475 and the integer division gives 4; the decimals are dropped,
  // not rounded. Zero and negative values give 0, as the target is unsigned.
  const auto retention = CVTA.KVL02020.Scaled();
  w_.car.KVL01023 = retention > 0 ? static_cast<ULONG>(retention / 100) : 0;
  // The capture date of the sales settings is repeated in the traffic record, so the two carry the
  // same date after each save.
  w_.tra.KVL03001 = CVTA.KVL02001;

  // The fields each settings record gets from the window; the reduced
  // edition writes the traffic fields up to the fuel-note folio only, and
  // neither the stock notice nor the unit reception.
  const std::vector<storage::FieldName> receivables = {KVL01000::F::KVL01001, KVL01000::F::KVL01002, KVL01000::F::KVL01003, KVL01000::F::KVL01004, KVL01000::F::KVL01005,
                                                KVL01000::F::KVL01006, KVL01000::F::KVL01007, KVL01000::F::KVL01008, KVL01000::F::KVL01009, KVL01000::F::KVL01011,
                                                KVL01000::F::KVL01017, KVL01000::F::KVL01018, KVL01000::F::KVL01019, KVL01000::F::KVL01020, KVL01000::F::KVL01023};
  // These lists decide what is saved. An entry added to the window for one of the six copied
  // records is shown and edited without trouble, but its value is lost on OK unless its field is
  // listed here.
  std::vector<storage::FieldName> warehouse = {KVL05000::F::KVL05001, KVL05000::F::KVL05002, KVL05000::F::KVL05003};
  std::vector<storage::FieldName> traffic = {KVL03000::F::KVL03001, KVL03000::F::KVL03003, KVL03000::F::KVL03004, KVL03000::F::KVL03005, KVL03000::F::KVL03006, KVL03000::F::KVL03007,
                                      KVL03000::F::KVL03008, KVL03000::F::KVL03009, KVL03000::F::KVL03010, KVL03000::F::KVL03011, KVL03000::F::KVL03012, KVL03000::F::KVL03013,
                                      KVL03000::F::KVL03014, KVL03000::F::KVL03015, KVL03000::F::KVL03016, KVL03000::F::KVL03017, KVL03000::F::KVL03018, KVL03000::F::KVL03019,
                                      KVL03000::F::KVL03020, KVL03000::F::KVL03021, KVL03000::F::KVL03022, KVL03000::F::KVL03023, KVL03000::F::KVL03024, KVL03000::F::KVL03025,
                                      KVL03000::F::KVL03026};
  std::vector<storage::FieldName> maintenance = {KVL09000::F::KVL09001, KVL09000::F::KVL09002, KVL09000::F::KVL09003, KVL09000::F::KVL09004, KVL09000::F::KVL09005, KVL09000::F::KVL09006};
  // What the reduced edition leaves out of its lists keeps its stored value, because WriteSettings
  // reads the record again and copies the listed fields over it. The order inside a list has no
  // effect, as each field is copied by its own name.
  if (edition_.full) {
    warehouse.push_back(KVL05000::F::KVL05013);
    traffic.insert(traffic.begin(), KVL03000::F::KVL03034);
    for (storage::FieldId f : {KVL03000::F::KVL03027, KVL03000::F::KVL03028, KVL03000::F::KVL03029, KVL03000::F::KVL03030, KVL03000::F::KVL03031, KVL03000::F::KVL03032, KVL03000::F::KVL03033,
                          KVL03000::F::KVL03035, KVL03000::F::KVL03036, KVL03000::F::KVL03037})
      traffic.push_back(f);
    maintenance.push_back(KVL09000::F::KVL09007);
    maintenance.push_back(KVL09000::F::KVL09008);
  }
  // The taxi tab is the same in both editions, so its list has no edition part.
  const std::vector<storage::FieldName> taxis = {KVL20000::F::KVL20001, KVL20000::F::KVL20002, KVL20000::F::KVL20003, KVL20000::F::KVL20004, KVL20000::F::KVL20005, KVL20000::F::KVL20006,
                                          KVL20000::F::KVL20007, KVL20000::F::KVL20008, KVL20000::F::KVL20009, KVL20000::F::KVL20010, KVL20000::F::KVL20011, KVL20000::F::KVL20012,
                                          KVL20000::F::KVL20013, KVL20000::F::KVL20014, KVL20000::F::KVL20015, KVL20000::F::KVL20016, KVL20000::F::KVL20017, KVL20000::F::KVL20018};

  // Each table written below has to be named here, otherwise its record would not be undone with
  // the others.
  Transaction save({Access::KVL02000, Access::KVL01000, Access::KVL05000, Access::KVL06000, Access::KVL03000,
                    Access::KVL09000, Access::KVL20000});
  // A transaction that did not begin is treated as a failed save: no record is written and control
  // falls through to the message at the end.
  int level = save.Begun() ? Level::Benign : Level::Notify;
  if (level == Level::Benign) level = FormManager::SaveRecord();
  // A new receivables record starts with today as its capture date, as the
  // receivables settings form makes it.
  LONG newCapture = 0;
  // newCapture is filled from inside the lambda, which runs only when a new record is made. If it
  // is still 0 after the save, the receivables record already existed.
  if (level == Level::Benign)
    level = WriteSettings<KVL01000>(*Access::KVL01000, CCAR, w_.car, receivables, [&newCapture](KVL01000& r) {
      r.KVL01022 = newCapture = Today();
    });
  // The text is given to a new record alone, since the window has no entry for KVL05004. On an
  // existing record the field keeps its stored value.
  if (level == Level::Benign)
    level = WriteSettings<KVL05000>(*Access::KVL05000, CALM, w_.alm, warehouse,
                                    [](KVL05000& r) { r.KVL05004 = "General"; });
  if (level == Level::Benign)
    level = WriteSettings<KVL06000>(*Access::KVL06000, CPRO, w_.pro, {KVL06000::F::KVL06001, KVL06000::F::KVL06002, KVL06000::F::KVL06003},
                                    [](KVL06000& r) { r.KVL06021 = "Proveedores"; });
  // The traffic, maintenance and taxi records need no extra values when they are new, so these
  // calls pass no completing step.
  if (level == Level::Benign) level = WriteSettings(*Access::KVL03000, CTRA, w_.tra, traffic);
  if (level == Level::Benign) level = WriteSettings(*Access::KVL09000, MCTRL, w_.man, maintenance);
  if (level == Level::Benign) level = WriteSettings(*Access::KVL20000, TCTRL, w_.tax, taxis);
  // The commit is part of the condition, so a commit that fails takes the same way out as a failed
  // write: neither the file nor the globals below are touched.
  if (level == Level::Benign && save.Commit() == Level::Benign) {
    // The file is written once the records are: a failed save changes nothing.
    // The reduced edition has no panel for it and leaves the file as it is
    // (its journal counter is raised by other stations meanwhile).
    if (edition_.full && !w_.accountFile.empty()) WriteAccountStructure(w_.accountFile, w_.accounts);
    // The program's running copies are refreshed so that the new nouns and dates apply without a
    // restart. The fourth name comes from KVL09005, because KVL09004 holds the warehouse movement
    // type and is no noun.
    GLO.NOMBRES[1] = w_.man.KVL09001;
    GLO.NOMBRES[2] = w_.man.KVL09002;
    GLO.NOMBRES[3] = w_.man.KVL09003;
    GLO.NOMBRES[4] = w_.man.KVL09005;
    GLO.CARTAPORTE = CVTA.KVL02019;
    GLO.VENFECHA = CVTA.KVL02001;
    GLO.KVLFECHA = CVTA.KVL02001;
    // The program read no receivables date at start when there was no record.
    if (newCapture != 0 && GLO.CARFECHA == 0) GLO.CARFECHA = newCapture;
    return Level::Benign;
  }
  // A rollback needs a transaction that has begun, and this point is also reached when it did not.
  if (save.Begun()) save.Rollback();
  // The sales record is read again as stored, keeping what is on screen.
  const RecordCopy typed = File().SaveBuffer();
  // The typed values were set aside just before, as this read overwrites the record buffer.
  // Restoring them afterwards lets the user correct and accept again without typing everything
  // anew.
  ReadFirst(File());
  File().RestoreBuffer(typed);
  ui::MESSAGE(kNotSaved, "A V I S O ", ui::MessageIcon::Asterisk, ui::button::Ok);
  // Reports that the save was not done, so that the form does not finish as completed.
  return Level::Notify;
}

}  // namespace

// Covers the settings tables, the catalogs behind the look-ups, and the tables Fill counts or
// searches. The sales table is missing on purpose of order: EnsureSalesSettings opens it earlier
// and RunParameters closes it. A look-up on a further table needs its entry here.
std::vector<FileManager*> ParametersFormTables() {
  return {Access::KVL00000, Access::KVL00100, Access::KVL01000, Access::KVL03000, Access::KVL05000,
          Access::KVL06000, Access::KVL09000, Access::KVL20000, Access::KVL07500, Access::KVL05100,
          Access::KVL02200, Access::KVL00400, Access::KVL05700, Access::KVL09400, Access::KVL01610,
          Access::KVL09800, Access::KVL00600, Access::KVL03500, Access::KVL01700, Access::KVL07420,
          Access::KVL01600, Access::KVL20700};
}

namespace {

// Reads the working values of the settings records (defaults for a table
// that holds no record).
void ReadWorking(Working& w) {
  // The tables must already be open. Each record is read into its table's shared buffer and copied
  // out, so later reads of the same table do not disturb what the window shows.
  const std::string file = AccountStructureFile();
  w.accountFile = file;
  // Without a file an empty structure is used, and both cases pass through WithAccountDefaults, so
  // the window has something to show either way.
  w.accounts = WithAccountDefaults(file.empty() ? AccountStructure{} : ReadAccountStructure(file));

  if (ReadFirst(*Access::KVL05000)) {
    w.alm = CALM;
  } else {
    w.alm = {};
    // The default is a numeric key with a suggested running number. The suppliers and clients
    // below start in the same way.
    w.alm.KVL05001 = kNumeric;
    w.alm.KVL05002 = 1;
  }
  if (ReadFirst(*Access::KVL06000)) {
    w.pro = CPRO;
  } else {
    w.pro = {};
    w.pro.KVL06001 = kNumeric;
    w.pro.KVL06002 = 1;
  }
  if (ReadFirst(*Access::KVL03000)) {
    w.tra = CTRA;
  } else {
    w.tra = {};
    // The defaults are set as a matching group: check on, notice on, 60 days for insurance and 15
    // for licences. If the check or the notice were left at 0, Notices would reset the days to 0
    // when the window opens.
    w.tra.KVL03006 = 1;
    w.tra.KVL03015 = 1;
    w.tra.KVL03017 = 60;
    w.tra.KVL03005 = 1;
    w.tra.KVL03014 = 1;
    w.tra.KVL03016 = 15;
    // The two figures below belong to this flag. With the flag at 0, their entries would open
    // locked and the figures would be zeroed on its next acceptance.
    w.tra.KVL03008 = 1;
    w.tra.KVL03009 = Decimal<5, 2>("5.95");
    w.tra.KVL03010 = Decimal<5, 2>("7.50");
    w.tra.KVL03011 = 1;
    w.tra.KVL03033 = "Comisión";
    w.tra.KVL03036 = "Diferencia en Gastos";
    w.tra.KVL03012 = 1;
    w.tra.KVL03013 = 1;
    w.tra.KVL03027 = 1;
    w.tra.KVL03034 = kDefaultLegend;
  }
  // Kept apart from the values because the defaults below look like a real record. Without a
  // record ClientsNumeric answers false, so the client is asked for by its alphanumeric part
  // although the default kind is numeric.
  w.hasReceivables = ReadFirst(*Access::KVL01000);
  if (w.hasReceivables) {
    w.car = CCAR;
  } else {
    w.car = {};
    w.car.KVL01001 = kNumeric;
    w.car.KVL01002 = 1;
    // Both rows rise from bracket to bracket, as the limits set by Brackets demand: 30, 60, 90 for
    // the aging and 7, 14, 21 for the recovery.
    w.car.KVL01004 = 30;
    w.car.KVL01005 = 60;
    w.car.KVL01006 = 90;
    w.car.KVL01007 = 7;
    w.car.KVL01008 = 14;
    w.car.KVL01009 = 21;
  }
  if (ReadFirst(*Access::KVL09000)) {
    w.man = MCTRL;
  } else {
    w.man = {};
    // These nouns reach the rest of the program through GLO.NOMBRES once they are saved. KVL09004
    // is no noun and stays 0 here.
    w.man.KVL09001 = "Unidad";
    w.man.KVL09002 = "Remolque";
    w.man.KVL09003 = "Operador";
    w.man.KVL09005 = "Socio";
  }
  w.tax = ReadFirst(*Access::KVL20000) ? TCTRL : KVL20000{};
}

}  // namespace

// On success the sales table is left open with its first record in CVTA, and the caller has to
// close it. The pointer added may be null. It is set before the insert is tried, so it says
// something useful only when the result is true.
bool EnsureSalesSettings(bool* added) {
  FileManager& sales = *Access::KVL02000;
  if (added) *added = false;
  if (sales.Open() != Level::Benign) return false;
  if (ReadFirst(sales)) return true;
  if (added) *added = true;
  sales.ClearBuffer();
  // The starting values of a first run. KVL02019 is set to 1 here, which is what leaves the
  // retention and the insurance factor open in Waybill.
  CVTA.KVL02001 = Today();
  CVTA.KVL02016 = "Porcentaje";
  CVTA.KVL02018 = 1;
  CVTA.KVL02019 = 1;
  CVTA.KVL02020 = 4;
  // The record is read back after the insert, so success means it can really be found and CVTA
  // holds it as stored. If either step fails, the user is told and the table closed again.
  if (sales.TryInsert() != Level::Benign || !ReadFirst(sales)) {
    ui::MESSAGE(kNotSaved, "A V I S O ", ui::MessageIcon::Asterisk, ui::button::Ok);
    sales.Close();
    return false;
  }
  return true;
}

namespace {

// Creates the sales settings record when missing and runs the edition's
// window until it is closed.
void RunParameters(const Edition& edition) {
  // Names the running procedure to the shared error handler, if there is one.
  if (ErrorClass* errors = KvlVenLoad().GlobalErrors()) errors->SetProcedureName(edition.name);
  FileManager& sales = *Access::KVL02000;
  bool added = false;
  // Nothing else is open yet at this point, so the way out needs no further closing.
  if (!EnsureSalesSettings(&added)) return;
  const bool existed = !added;

  OpenTables tables(ParametersFormTables());
  Working w;
  ReadWorking(w);
  // Puts the stored sales record in CVTA again right before the controls are bound to it, after
  // the other tables have been opened and read.
  ReadFirst(sales);

  FormFields decl(kGroups);
  // The short helpers below keep the declarations readable. Each one ties a control to the
  // variable it edits, and Use names the field that the value belongs to. Var arguments point into
  // the working copies or CVTA, so the declarations are valid as long as those are.
  auto P = [&](std::string text) { return decl.Prompt(std::move(text)); };
  auto E = [&](ui::ControlId id, const auto& use, const char* picture, FieldVar var) {
    return decl.Entry(id, std::move(var), picture).Use(use);
  };
  auto C = [&](ui::ControlId id, const char* text, const FieldRef& use, BYTE& var) {
    return decl.Check(id, text, var).Use(use);
  };
  auto S = [&](ui::ControlId id, const auto& use, std::int64_t low, std::int64_t high, const char* picture,
               FieldVar var) { return decl.Spin(id, std::move(var), low, high, picture).Use(use); };
  auto K = [&](ui::ControlId id, const FieldRef& use, FieldVar var) {
    return decl.DropList(id, std::move(var), {kNumeric, kAlpha}).Use(use);
  };
  // A key of a catalog beside its button ("?Busca" + label) and description
  // ("?Desc" + label); what a list left leaves is the key's own rule.
  auto L = [&](ui::ControlId id, const FieldRef& use, const char* picture, FieldVar var, ui::ControlId button,
               ui::ControlId shown, AccessRef table, const storage::KeyDesc& key, const char* picker,
               FieldVar description, WhenCancelled cancelled) {
    // The button and the description take their names from the field's label, so they need not be
    // given for each look-up. The description is a field of the looked-up table's buffer.
    const std::string label = use.field.label();
    return E(id, use, picture, std::move(var))
        .LookUp(table, key, picker, std::move(description))
        .Button("", "?Busca" + label, button)
        .Shown("", "?Desc" + label, shown)
        .WhenCancelled(cancelled);
  };
  // A receivable movement type of one nature, without parent.
  auto Movement = [&](Field entry, const char* nature) {
    // The test reads the movement type's own buffer, so it judges the record the look-up has
    // fetched. nature is captured as a bare pointer and read later, whenever the entry is checked,
    // so callers have to pass a string literal.
    return entry.Fits([nature] { return TMCAR.KVL01703.Clip() == nature && TMCAR.KVL01704 == 0; },
                      std::string("Seleccione un tipo de movimiento ") + nature + " Hijo");
  };
  // A client by the part of its key the installation uses; a list left is no client.
  const bool numericClients = ClientsNumeric(w);
  // Both entries are declared in every case, but just the one in use gets the look-up, the button
  // and the description. Fill then shows that entry and hides the other.
  auto Client = [&](ui::ControlId number, ui::ControlId alpha, ui::ControlId button, ui::ControlId shown,
                    storage::FieldId numberField, storage::FieldId alphaField, ULONG& num,
                    Str<6>& key) -> std::vector<ui::Control> {
    const std::string label = numberField.label();
    Field numberEntry = E(number, numberField, "@n6", num);
    Field alphaEntry = E(alpha, alphaField, "@s6", key);
    (numericClients ? numberEntry : alphaEntry)
        .LookUp(Access::KVL00100, KVL00100::PKCLAVE, "BrowseKVL00100", CTE.KVL00102)
        .Keys({num, key})
        .Button("", std::string("?Busca") + label, button)
        .Shown("", std::string("?Desc") + label, shown)
        .WhenCancelled(WhenCancelled::Clear);
    return Controls({numberEntry, alphaEntry});
  };
  // kCleared empties the key and lets the user go on without one. kRefused empties it and also
  // refuses the entry; it is used for the insurance and CPAC concepts and for the plan and
  // collaborator of the unit reception.
  constexpr WhenCancelled kCleared = WhenCancelled::Clear, kRefused = WhenCancelled::ClearAndRefuse;
  static const char* const kDays[7] = {"Do", "Lu", "Ma", "Mi", "Ju", "Vi", "Sá"};
  std::vector<ui::Control> rentDays, saveDays;
  // The four arrays and kDays run side by side from Sunday to Saturday. Index 0 gives control 600
  // with KVL20001 for the rent and control 620 with KVL20012 for the savings, so an entry moved in
  // one array has to move in all of them.
  BYTE* rentFields[7] = {&w.tax.KVL20001, &w.tax.KVL20002, &w.tax.KVL20003, &w.tax.KVL20004,
                         &w.tax.KVL20005, &w.tax.KVL20006, &w.tax.KVL20007};
  BYTE* saveFields[7] = {&w.tax.KVL20012, &w.tax.KVL20013, &w.tax.KVL20014, &w.tax.KVL20015,
                         &w.tax.KVL20016, &w.tax.KVL20017, &w.tax.KVL20018};
  static const storage::FieldId kRentUses[7] = {KVL20000::F::KVL20001, KVL20000::F::KVL20002, KVL20000::F::KVL20003, KVL20000::F::KVL20004,
                                           KVL20000::F::KVL20005, KVL20000::F::KVL20006, KVL20000::F::KVL20007};
  static const storage::FieldId kSaveUses[7] = {KVL20000::F::KVL20012, KVL20000::F::KVL20013, KVL20000::F::KVL20014, KVL20000::F::KVL20015,
                                           KVL20000::F::KVL20016, KVL20000::F::KVL20017, KVL20000::F::KVL20018};
  for (int i = 0; i < 7; ++i) {
    // Each check box makes a single control, which is taken out of its piece so that the seven
    // days stand one after another in the group.
    rentDays.push_back(Piece(C(kRent + i, kDays[i], kRentUses[i], *rentFields[i])).controls[0]);
    saveDays.push_back(Piece(C(kSave + i, kDays[i], kSaveUses[i], *saveFields[i])).controls[0]);
  }
  // Put together in window order, rent days, rent amount and type, savings days, savings amount
  // and type. TakeCompleted confirms the controls in that same order.
  std::vector<ui::Control> rentGroup = {P("Días de Renta:")};
  rentGroup.insert(rentGroup.end(), rentDays.begin(), rentDays.end());
  for (const ui::Control& c :
       Controls({P("Renta Diaria:"), P("Importe:"), E(kRentAmount, KVL20000::F::KVL20008, "@n-15.2", w.tax.KVL20008),
                 P("Tipo de Movto:"),
                 L(kRentType, KVL20000::F::KVL20010, "@n3", w.tax.KVL20010, kRentTypeBtn, kRentTypeDesc, Access::KVL20700,
                   KVL20700::PKID_TMOVTO, "BrowseKVL20700", TTMOV.KVL20702, kCleared),
                 P("Días de Ahorro:")}))
    rentGroup.push_back(c);
  rentGroup.insert(rentGroup.end(), saveDays.begin(), saveDays.end());
  for (const ui::Control& c :
       Controls({P("Importe:"), E(kSaveAmount, KVL20000::F::KVL20009, "@n-10.2", w.tax.KVL20009), P("Tipo de Movto:"),
                 P("Fondo de Ahorro:"),
                 L(kSaveType, KVL20000::F::KVL20011, "@n3", w.tax.KVL20011, kSaveTypeBtn, kSaveTypeDesc, Access::KVL20700,
                   KVL20700::PKID_TMOVTO, "BrowseKVL20700", TTMOV.KVL20702, kCleared)}))
    rentGroup.push_back(c);

  // Pieces the two editions share.
  auto SupplierKind = [&] {
    // The shared pieces are lambdas, so a piece is built when the branch of its edition asks for
    // it and a piece the edition lacks is not declared.
    return Controls({P("Tipo de Clave de Proveedor:"), K(kProvKind, KVL06000::F::KVL06001, w.pro.KVL06001),
                     C(kProvSug, "¿Sugiere Folio Consecutivo?", KVL06000::F::KVL06002, w.pro.KVL06002),
                     P("Ultimo Folio Registrado:"), S(kProvLast, KVL06000::F::KVL06003, 0, 999999, "@n6", w.pro.KVL06003)});
  };
  auto ArticleKind = [&] {
    // Article numbers may have nine digits, while those of suppliers and clients stop at six. The
    // upper limit and the picture have to be changed together.
    return Controls({P("Tipo de Clave de Refacción:"), K(kArtKind, KVL05000::F::KVL05001, w.alm.KVL05001),
                     C(kArtSug, "¿ Sugiere Folio Consecutivo ?", KVL05000::F::KVL05002, w.alm.KVL05002),
                     P("Ultimo Folio Registrado:"),
                     S(kArtLast, KVL05000::F::KVL05003, 0, 999999999, "@n9", w.alm.KVL05003)});
  };
  auto Nouns = [&] {
    return Controls({P("Nombre Unidades:"), E(kNoun1, KVL09000::F::KVL09001, "@s15", w.man.KVL09001),
                     P("Nombre Equipos:"), E(kNoun2, KVL09000::F::KVL09002, "@s15", w.man.KVL09002),
                     P("Nombre Choferes:"), E(kNoun3, KVL09000::F::KVL09003, "@s15", w.man.KVL09003),
                     P("Nombre Propietarios:"), E(kNoun4, KVL09000::F::KVL09005, "@s15", w.man.KVL09005)});
  };
  auto Vat = [&] {
    return Controls({P("IVA de Aplicación General:"),
                     L(kIva, KVL02000::F::KVL02018, "@n2", CVTA.KVL02018, kIvaBtn, kIvaDesc, Access::KVL00600,
                       KVL00600::PKID_IVA, "BrowseKVL00600", IVA.KVL00602, kCleared)});
  };
  auto Policy = [&] {
    // The calendar button calls back into the form from within the base class's handling of
    // accepted controls, and alone_ in TakeAccepted exists for this one case.
    return decl.Group("Datos de Seguro",
                      {P("Póliza:"), E(kPoliza, KVL03000::F::KVL03019, "@s20", w.tra.KVL03019),
                       P("Tipo de Póliza:"), E(kPolizaTipo, KVL03000::F::KVL03020, "@s20", w.tra.KVL03020),
                       P("Aseguradora:"),
                       L(kAseg, KVL03000::F::KVL03018, "@n3", w.tra.KVL03018, kAsegBtn, kAsegDesc, Access::KVL03500,
                         KVL03500::PKID_ASEGURADORA, "BrowseKVL03500", ASEG.KVL03502, kCleared),
                       P("F.Vencimiento:"), E(kPolizaVence, KVL03000::F::KVL03021, "@d6b", w.tra.KVL03021),
                       decl.Accepted(d::Named(d::Button(kCalendar, "..."), "?Calendario"),
                                     Calls(&ParametersForm::CalendarPressed), WhileViewing),
                       P("Costo:"),
                       E(kPolizaCosto, KVL03000::F::KVL03022, "@n-15.2", w.tra.KVL03022)});
  };
  auto Expiries = [&] {
    // The insurance and the licences side by side.
    return Controls({d::Sized(decl.Group("Seguros",
                                {C(kSegValida, "¿ Valida vencimiento de seguros ?", KVL03000::F::KVL03006, w.tra.KVL03006),
                                 C(kSegAviso, "¿ Muestra aviso de vencimiento de seguros ?", KVL03000::F::KVL03015,
                                   w.tra.KVL03015),
                                 P("Días de anticipación:"),
                                 S(kSegDias, KVL03000::F::KVL03017, -9999, 9999, "@n-5", w.tra.KVL03017)}), 250),
                     d::Sized(decl.Group("Licencias",
                                {C(kLicValida, "¿ Valida vencimiento de licencias ?", KVL03000::F::KVL03005, w.tra.KVL03005),
                                 C(kLicAviso, "¿ Muestra aviso de vencimiento de licencias ?", KVL03000::F::KVL03014,
                                   w.tra.KVL03014),
                                 P("Días de anticipación:"),
                                 S(kLicDias, KVL03000::F::KVL03016, -9999, 9999, "@n-5", w.tra.KVL03016)}), 250)});
  };
  // The capture date is changed by the capture-date dialog alone.
  auto CaptureDate = [&] {
    // Both editions show this date, and it is made read-only once the model is complete. It still
    // matters to the save, which copies it to the traffic record and the globals.
    return Controls({P("F.Captura"), E(kCaptura, KVL02000::F::KVL02001, "@d6b", CVTA.KVL02001).NoCheck().NoHistory()});
  };
  auto StockNotice = [&] {
    return C(kStockNotice, "¿ Muestra Aviso de Existencias ?", KVL05000::F::KVL05013, w.alm.KVL05013);
  };
  auto WarehouseType = [&] {
    return Controls({P("Afectación al Almacén:"),
                     L(kWhType, KVL09000::F::KVL09004, "@n3", w.man.KVL09004, kWhTypeBtn, kWhTypeDesc, Access::KVL05700,
                       KVL05700::PKID_TMALMACEN, "BrowseKVL05700", TMALM.KVL05702, kCleared)});
  };
  auto Supervisor = [&] {
    // The key is looked up in KVL01600, while the list opened for picking is BrowseKVL01500; the
    // two names do not follow each other as they do in the other look-ups.
    return Controls({P("Supervisor de Mantenimientos:"),
                     L(kSuper, KVL09000::F::KVL09006, "@n3", w.man.KVL09006, kSuperBtn, kSuperName, Access::KVL01600,
                       KVL01600::PKID_COLABORADOR, "BrowseKVL01500", COL.KVL01602, kCleared)});
  };
  // The fuel notes; the full edition adds how fuel counts in a settlement.
  auto FuelNotes = [&](bool full) {
    // The two leading questions go in front of the common ones. The list is then wrapped in a
    // single piece, because the group takes pieces and not a ready-made list of controls.
    std::vector<ui::Control> shown;
    if (full)
      shown = Controls({C(kFuelComision, "¿ Combustible Afecta Comisión ?", KVL03000::F::KVL03031, w.tra.KVL03031),
                        C(kFuelImpuestos, "¿ Incluye Impuestos ?", KVL03000::F::KVL03032, w.tra.KVL03032)});
    for (ui::Control& c :
         Controls({C(kFuelComprobante, "¿ Requiere Comprobante ?", KVL03000::F::KVL03025, w.tra.KVL03025),
                   P("Folio de Notas:"), E(kFuelFolio, KVL03000::F::KVL03026, "@n6", w.tra.KVL03026),
                   P("Crédito a Proveedores:"), E(kFuelCredito, KVL03000::F::KVL03023, "@n3", w.tra.KVL03023),
                   P("Cargo a Proveedores:"), E(kFuelCargo, KVL03000::F::KVL03024, "@n3", w.tra.KVL03024)}))
      shown.push_back(std::move(c));
    return decl.Group("Notas de Combustible:", {Piece(std::move(shown))});
  };
  auto Taxis = [&](ui::ControlId tab, const char* caption) {
    // The group's id comes from the same counter as the prompts, so it cannot meet an id already
    // given out.
    return d::Tab(tab, caption, {d::Group(decl.NextId(), "Control de Taxis", rentGroup)});
  };

  ui::WindowModel m;
  m.title = kTitle;
  m.icon = "~Vorn.ico";
  if (edition.full) {
    // Unnamed groups with a fixed width serve as columns. An id that is declared here but not in
    // the other branch must be treated as optional by the code that follows both.
    m.controls = {
        d::Sheet(kSheet,
                 {
                     d::Tab(kTab1, "&1) Parámetros Generales",
                            Controls({d::Sized(decl.Group("Datos Generales", {SupplierKind(), Nouns(), Vat()}), 230),
                                      d::Sized(Policy(), 200), Expiries(), CaptureDate(), P("U.Eliminación"),
                                      E(kElimina, KVL02000::F::KVL02002, "@d6b", CVTA.KVL02002).NoCheck().NoHistory()})),
                   d::Tab(kTab2, "&2) Ventas",
                          // Two columns: the general data beside the charges, the validations and the cash sales.
                          Controls({d::Sized(decl.Group("Datos Generales",
                                    {P("Tipo de Clave de Cliente"), K(kCliKind, KVL01000::F::KVL01001, w.car.KVL01001),
                                     C(kCliSug, "¿ Sugiere Folio Consecutivo ?", KVL01000::F::KVL01002, w.car.KVL01002),
                                     P("Ultimo Folio Registrado:"),
                                     S(kCliLast, KVL01000::F::KVL01003, 0, 999999, "@n6", w.car.KVL01003),
                                     P("Consecutivo general:"),
                                     E(kConsecutivo, KVL02000::F::KVL02015, "@n6", CVTA.KVL02015),
                                     C(kCancela, "¿ Cancelación de documentos ?", KVL02000::F::KVL02013, CVTA.KVL02013),
                                     P("Cliente Ventas Canceladas:"),
                                     Client(kCanNum, kCanAlpha, kCanBtn, kCanName, KVL02000::F::KVL02014, KVL02000::F::KVL02014A, CVTA.KVL02014, CVTA.KVL02014A),
                                     C(kConsolida, "¿ Consolidación de documentos ?", KVL02000::F::KVL02012,
                                       CVTA.KVL02012),
                                     P("Días pronto pago:"), E(kPronto1, KVL02000::F::KVL02006, "@n3", CVTA.KVL02006),
                                     E(kPronto2, KVL02000::F::KVL02007, "@n3", CVTA.KVL02007), P("Tipo de descuento:"),
                                     decl.DropList(kDescuento, CVTA.KVL02016, {"Porcentaje", "Importe"})}), 250),
                           d::Sized(decl.Group("", {decl.Group("",
                                    {P("Retención de IVA:"), E(kRetencion, KVL02000::F::KVL02020, "@n6.2", CVTA.KVL02020),
                                     P("Seguro al Millar:"), E(kFactor, KVL02000::F::KVL02021, "@n2", CVTA.KVL02021),
                                     P("Concepto de Seguro:"), L(kSeguro, KVL02000::F::KVL02024, "@n3", CVTA.KVL02024, kSeguroBtn, kSeguroDesc, Access::KVL02200, KVL02200::PKID_CONCEPTO, "BrowseKVL02200", VCON.KVL02202, kRefused), P("Concepto de CPAC:"),
                                     L(kCpac, KVL03000::F::KVL03030, "@n3", w.tra.KVL03030, kCpacBtn, kCpacDesc, Access::KVL02200, KVL02200::PKID_CONCEPTO, "BrowseKVL02200", VCON.KVL02202, kRefused)}),
                           decl.Group("Validaciones",
                                    {C(kLinea, "¿ Linea de crédito ?", KVL02000::F::KVL02008, CVTA.KVL02008),
                                     C(kVencidos, "¿ Saldos vencidos ?", KVL02000::F::KVL02009, CVTA.KVL02009),
                                     C(kBajas, "¿ Clientes dados de baja ?", KVL02000::F::KVL02011, CVTA.KVL02011)}),
                           decl.Group("Ventas de Contado",
                                    {P("Cliente para ventas de contado:"),
                                     Client(kCashNum, kCashAlpha, kCashBtn, kCashName, KVL02000::F::KVL02003, KVL02000::F::KVL02003A, CVTA.KVL02003, CVTA.KVL02003A),
                                     C(kAutoCredit, "¿ Genera crédito automáticamente ?", KVL02000::F::KVL02004,
                                       CVTA.KVL02004),
                                     P("Tipo de movimiento:"), Movement(L(kCreditType, KVL02000::F::KVL02005, "@n3", CVTA.KVL02005, kCreditBtn, kCreditDesc, Access::KVL01700, KVL01700::PKID_TIPOMOVIMIENTO, "BrowseKVL01700", TMCAR.KVL01702, kCleared), "Crédito")})}), 260)})),
                   d::Tab(kTab3, "&3) Tráfico",
                          // Two columns: the settlements' settings beside the fuel notes, the branches and the legend.
                          Controls({d::Sized(decl.Group("Liquidaciones",
                                    {P("Ultimo Folio de Liquidaciones:"),
                                     E(kLiqFolio, KVL03000::F::KVL03003, "@n6", w.tra.KVL03003), P("% Comisión"),
                                     P("Sencillo:"), E(kComSencillo, KVL03000::F::KVL03004, "@n-7.2", w.tra.KVL03004),
                                     P("FULL:"), E(kComFull, KVL03000::F::KVL03037, "@n-7.2", w.tra.KVL03037),
                                     C(kDepositos, "¿ Valida limite de depósitos ?", KVL03000::F::KVL03007, w.tra.KVL03007),
                                     C(kImss, "¿ Tiene convenio con IMSS ?", KVL03000::F::KVL03008, w.tra.KVL03008),
                                     P("Salarios Minimos:"), E(kSalarios, KVL03000::F::KVL03009, "@n-7.2", w.tra.KVL03009),
                                     C(kNotasImporte, "¿ Incluye Importe de Notas de Combustible ?", KVL03000::F::KVL03035,
                                       w.tra.KVL03035),
                                     P("Retención de ISR:"), E(kIsr, KVL03000::F::KVL03010, "@n-7.2", w.tra.KVL03010),
                                     P("Area Geográfica del D.F."), L(kArea, KVL03000::F::KVL03011, "@n3", w.tra.KVL03011, kAreaBtn, kAreaDesc, Access::KVL07420, KVL07420::PKID_AREA, "BrowseKVL07420", TAGE.KVL07422, kCleared), P("Comisión:"),
                                     E(kComNombre, KVL03000::F::KVL03033, "@s15", w.tra.KVL03033), P("Dif. en Gastos:"),
                                     E(kDifGastos, KVL03000::F::KVL03036, "@s20", w.tra.KVL03036),
                                     C(kRetImss, "¿ Retiene Cuotas IMSS ?", KVL03000::F::KVL03012, w.tra.KVL03012),
                                     C(kRetIsr, "¿ Retiene ISR ?", KVL03000::F::KVL03013, w.tra.KVL03013),
                                     C(kFlete, "¿ Incluye Importe de Flete ?", KVL03000::F::KVL03027, w.tra.KVL03027),
                                     C(kUtilidad, "¿ Incluye Utilidad ?", KVL03000::F::KVL03028, w.tra.KVL03028),
                                     C(kRendimiento, "¿ Incluye Rendimiento ?", KVL03000::F::KVL03029, w.tra.KVL03029)}), 260),
                           d::Sized(decl.Group("", {FuelNotes(true),
                           d::Sized(d::List(kBranches,
                                   {d::Col("Iden.", 22, "@n3", ui::Align::Right), d::Col("Ramo del IMSS", 160, "@s50"),
                                    d::Col("¿ Considera Faltas ?", 0, "@n1"),
                                    d::Col("¿ Considera Incapacidades ?", 0, "@n1"),
                                    d::Col("Tipo de Cuota", 80, "@s20")},
                                   "?Ramos"),
                                 0, 100),
                           d::Button(kBranchAdd, "&Agrega"), d::Button(kBranchChange, "&Modifica"),
                           d::Button(kBranchDelete, "&Elimina"), P("Leyenda:"),
                           decl.Text(kLeyenda, w.tra.KVL03034).Use(KVL03000::F::KVL03034)}), 220)})),
                   d::Tab(kTab4, "&4) Cuentas por Cobrar",
                          // Two columns: the brackets and the dollar movements beside the account structure.
                          Controls({d::Sized(decl.Group("", {P("Días de Antigüedad de Saldos:"),
                           S(kAging1, KVL01000::F::KVL01004, 0, 9999, "@n4", w.car.KVL01004),
                           S(kAging2, KVL01000::F::KVL01005, 0, 9999, "@n4", w.car.KVL01005),
                           S(kAging3, KVL01000::F::KVL01006, 0, 9999, "@n4", w.car.KVL01006),
                           P("Días de Recuperación de Cartera:"),
                           S(kRecov1, KVL01000::F::KVL01007, 0, 9999, "@n4", w.car.KVL01007),
                           S(kRecov2, KVL01000::F::KVL01008, 0, 9999, "@n4", w.car.KVL01008),
                           S(kRecov3, KVL01000::F::KVL01009, 0, 9999, "@n4", w.car.KVL01009),
                           decl.Group("Movimientos en Dólares",
                                    {C(kDollars, "¿ Maneja Movimientos en Dólares ?", KVL01000::F::KVL01017, w.car.KVL01017),
                                     C(kExchange, "¿ Genera Utilidad o Pérdida Cambiaria ?", KVL01000::F::KVL01018,
                                       w.car.KVL01018),
                                     P("Pérdida Cambiaria:"), Movement(L(kLoss, KVL01000::F::KVL01019, "@n3", w.car.KVL01019, kLossBtn, kLossDesc, Access::KVL01700, KVL01700::PKID_TIPOMOVIMIENTO, "BrowseKVL01700", TMCAR.KVL01702, kCleared), "Crédito"), P("Utilidad Cambiaria:"),
                                     Movement(L(kGain, KVL01000::F::KVL01020, "@n3", w.car.KVL01020, kGainBtn, kGainDesc, Access::KVL01700, KVL01700::PKID_TIPOMOVIMIENTO, "BrowseKVL01700", TMCAR.KVL01702, kCleared), "Cargo")})}), 250),
                           d::Sized(decl.Group("", {P("Niveles:"), S(kLevels, "NIVELES", 1, 5, "@n1", w.accounts.levels), P("Nivel Uno:"),
                           S(kWidth1, "NIVEL1", 0, 5, "@n1", w.accounts.widths[0]), P("Nivel Dos:"),
                           S(kWidth2, "NIVEL2", 0, 5, "@n1", w.accounts.widths[1]), P("Nivel Tres:"),
                           S(kWidth3, "NIVEL3", 0, 5, "@n1", w.accounts.widths[2]), P("Nivel Cuatro:"),
                           S(kWidth4, "NIVEL4", 0, 5, "@n1", w.accounts.widths[3]), P("Nivel Cinco:"),
                           S(kWidth5, "NIVEL5", 0, 5, "@n1", w.accounts.widths[4]), P("Consecutivo:"),
                           E(kJournal, "CONSECUTIVO", "@n6", w.accounts.consecutive)}), 150)})),
                   d::Tab(kTab5, "&5) Mantenimiento",
                          Controls({ArticleKind(), StockNotice(), WarehouseType(), Supervisor(),
                           decl.Group("Recepción de Unidades",
                                    {P("Plan de Recepción:"), L(kPlan, KVL09000::F::KVL09007, "@n3", w.man.KVL09007, kPlanBtn, kPlanDesc, Access::KVL09400, KVL09400::PKID_PLAN, "BrowseKVL09400", PMTO.KVL09402, kRefused), P("Colaborador:"),
                                     L(kCollab, KVL09000::F::KVL09008, "@n3", w.man.KVL09008, kCollabBtn, kCollabName, Access::KVL01610, KVL01610::PKID_COLABORADOR, "BrowseKVL01610", ACOL.KVL01602, kRefused)})})),
                     Taxis(kTab6, "&6) Taxis"),
                 }),
        d::Button(kOk, "&Acepta", true), d::Button(kCancel, "&Cancela")};
  } else {
    // A control shown here needs its field among those SaveRecord writes in both editions, outside
    // the part reserved for the full one.
    m.controls = {
        d::Sheet(kSheet,
                 {
                     d::Tab(kTab1, "&1) Datos Generales",
                            // Two columns: the general data and the fuel notes beside the warehouse,
                            // the policy and the expiries.
                            Controls({d::Sized(decl.Group("", {decl.Group("Datos Generales",
                                                                         {ArticleKind(), SupplierKind(), CaptureDate(),
                                                                          Vat(), Nouns()}),
                                                               FuelNotes(false)}), 230),
                                      d::Sized(decl.Group("", {decl.Group("Almacén", {WarehouseType(), StockNotice(), Supervisor()}),
                                                               Policy(), Expiries()}), 250)})),
                     Taxis(kTab2, "&2) Taxis"),
                 }),
        d::Button(kOk, "&Acepta", true), d::Button(kCancel, "&Cancela")};
  }

  // One table serves both editions. Ids the current window does not have are passed over by the
  // loop after it.
  const std::pair<ui::ControlId, const char*> tips[] = {
      {kOk, "Acepta Parametros del Sistema"},
      {kProvKind, "Tipo de Clave de Proveedor"},
      {kIvaBtn, "Busca Tipo de IVA"},
      {kAsegBtn, "Busca Aseguradora"},
      {kCalendar, "Calendario"},
      {kCanBtn, "Busca Cliente para Ventas Canceladas"},
      {kSeguroBtn, "Busca Concepto de Seguro"},
      {kCpacBtn, "Busca Concepto de CPAC"},
      {kCashBtn, "Busca Cliente para Ventas de Contado"},
      {kCreditBtn, "Busca Tipo de Movimiento"},
      {kPronto1, "Días para aplicar pronto pago"},
      {kPronto2, "Días para aplicar pronto pago"},
      {kLinea, "¿ Restringe ventas a clientes con linea de crédito excedida ?"},
      {kVencidos, "¿ Restringe ventas a clientes con saldos vencidos ?"},
      {kBajas, "¿ Restringe ventas a clientes con fecha de baja ?"},
      {kLiqFolio, "Ultimo Folio de Liquidaciones"},
      {kComSencillo, "Porcentaje de comisión de operadores"},
      {kComFull, "Porcentaje de comisión de operadores"},
      {kDepositos, "¿ Valida limite de depósitos ?"},
      {kImss, "¿ Tiene convenio con IMSS ?"},
      {kSalarios, "Salarios Minimos del D.F."},
      {kNotasImporte, "¿ Incluye Importe de Notas de Credito ?"},
      {kIsr, "Porcentaje de Retención de ISR"},
      {kArea, "Identificador del Area Geográfica"},
      {kAreaBtn, "Busca Area Geográfica"},
      {kComNombre, "Nombre de la Comisión"},
      {kDifGastos, "Concepto de Diferencia en Gastos"},
      {kRetImss, "¿ Retiene Cuotas IMSS ?"},
      {kRetIsr, "¿ Retiene ISR ?"},
      {kFlete, "¿ Incluye Importe de Flete en la Liquidación ?"},
      {kUtilidad, "¿ Incluye Utilidad de la Liquidación ?"},
      {kRendimiento, "¿ Incluye Rendimiento de Combustible ?"},
      {kLeyenda, "Leyenda de la Liquidación"},
      {kFuelComision, "¿ Combustible Afecta Comisión ?"},
      {kFuelImpuestos, "¿ Incluye Impuestos ?"},
      {kFuelComprobante, "¿ Requiere Comprobante de Combustible ?"},
      {kFuelFolio, "Folio de Notas de Combustible Interno"},
      {kFuelCredito, "Concepto de Afectación a Proveedores"},
      {kFuelCargo, "Concepto de Afectación a Proveedores Cargo"},
      {kBranchAdd, "Agrega Registro"},
      {kBranchChange, "Modifica Registro"},
      {kBranchDelete, "Elimina Registro"},
      {kAging1, "Días de Antigüedad de Saldos"},
      {kAging2, "Días de Antigüedad de Saldos"},
      {kAging3, "Días de Antigüedad de Saldos"},
      {kRecov1, "Días de Recuperación de Cartera"},
      {kRecov2, "Días de Recuperación de Cartera"},
      {kRecov3, "Días de Recuperación de Cartera"},
      {kDollars, "¿ Manejo de Movimientos en Dólares ?"},
      {kLoss, "Identificador de Pérdida Cambiaria"},
      {kLossBtn, "Busca Tipo de Movimiento"},
      {kGain, "Identificador de Utilidad Cambiaria"},
      {kGainBtn, "Busca Tipo de Movimiento"},
      {kArtKind, "Tipo de Clave de Artículo"},
      {kArtSug, "¿ Sugiere Folio ?"},
      {kWhType, "Concepto de Afectación al Almacén"},
      {kWhTypeBtn, "Busca Concepto de Afectación"},
      {kSuper, "Colaborador Supervisor de Mantenimiento"},
      {kSuperBtn, "Busca Concepto de Afectación"},
      {kPlan, "Identificador de la Tarea de Mantenimiento"},
      {kPlanBtn, "Busca Plan Mantenimiento"},
      {kCollab, "Identificador del Colaborador"},
      {kCollabBtn, "Busca Colaborador"},
      {kRentAmount, "Importe de Renta Diaria"},
      {kRentType, "Tipo de Movimiento de Renta"},
      {kRentTypeBtn, "Busca Tipo de Movimiento"},
      {kSaveAmount, "Importe de Aportación de Fondo de Ahorro"},
      {kSaveType, "Tipo de Movimiento de Fondo de Ahorro"},
      {kSaveTypeBtn, "Busca Tipo de Movimiento"},
  };
  for (const auto& [id, tip] : tips)
    if (ui::Control* c = ui::FindControl(m.controls, id)) c->tip = tip;
  static const char* const kDayNames[7] = {"Domingo", "Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado"};
  // The lookups need no test here because the taxi tab with its fourteen day boxes is part of both
  // editions.
  for (int i = 0; i < 7; ++i) {
    ui::FindControl(m.controls, kRent + i)->tip = kDayNames[i];
    ui::FindControl(m.controls, kSave + i)->tip = kDayNames[i];
  }
  // The two columns declared with width 0 are hidden and not removed, so the five fields added to
  // the list further down still match the five columns by position.
  if (ui::Control* branches = ui::FindControl(m.controls, kBranches))
    for (ui::Column& c : branches->columns) c.hidden = c.width == 0;
  // Being read-only also keeps the two dates out of the confirmation walk on OK. The second exists
  // in the full edition alone, hence the test.
  for (ui::ControlId id : {kCaptura, kElimina})
    if (ui::Control* c = ui::FindControl(m.controls, id)) c->readOnly = true;

  // Built after all changes to the model, so tips, hidden columns and read-only marks are part of
  // the window from the start.
  ui::Window window(m);
  ParametersForm form(edition, w, existed, decl);
  // Ctrl+H offers the sales settings' last saved values.
  decl.Attach(window, form);
  form.Win = &window;
  form.Errors = KvlVenLoad().GlobalErrors();
  form.ProcedureName = edition.name;
  form.OkControl = kOk;
  form.CancelControl = kCancel;
  // The reduced edition opens with the article key and the full one with the supplier key, so each
  // starts on the first entry of its own first tab.
  form.FirstField = edition.full ? kProvKind : kArtKind;
  {
    // Both objects stay empty in the reduced edition, which has no such list. The browse refers to
    // the view and the form, so it is declared last and destroyed first, and the block ends before
    // the sales table is closed.
    std::optional<ViewManager> view;
    std::optional<BrowseClass> branches;
    if (edition.full) {
      view.emplace(*Access::KVL07500);
      branches.emplace(*view, form, kBranches);
      FileManager& f = *Access::KVL07500;
      // FieldNumber counts from 1 and the list's fields from 0, hence the subtraction. The order
      // of the five calls is that of the columns declared in the window.
      branches->AddField(f, f.FieldNumber(KVL07500::F::KVL07501) - 1, "@n3");
      branches->AddField(f, f.FieldNumber(KVL07500::F::KVL07502) - 1);
      branches->AddField(f, f.FieldNumber(KVL07500::F::KVL07503) - 1, "@n1");
      branches->AddField(f, f.FieldNumber(KVL07500::F::KVL07504) - 1, "@n1");
      branches->AddField(f, f.FieldNumber(KVL07500::F::KVL07505) - 1);
      branches->AddSortOrder(KVL07500::PKID_RAMO);
      branches->InsertControl = kBranchAdd;
      branches->ChangeControl = kBranchChange;
      branches->DeleteControl = kBranchDelete;
      // The branches are edited one record at a time by this procedure. Their table is not part of
      // the transaction in SaveRecord, so they are not among the records that OK writes.
      branches->UpdateProcedure = UpdateKVL07500;
    }
    // The request is global and is set immediately before the run, so nothing in between can
    // replace it. Change fits both a first and a later run, because EnsureSalesSettings has made
    // sure the record exists.
    GLOBALREQUEST = Request::Change;
    form.Run();
  }
  // Matches the opening done in EnsureSalesSettings, as this table is not among those opened by
  // OpenTables.
  sales.Close();
}

}  // namespace

void UpdateKVL02000() { RunParameters(kFullEdition); }
void UpdateKVL12000() { RunParameters(kReducedEdition); }

namespace {
// Constructed when the program starts, these objects tie each procedure to its name. The names are
// the same as those in the two Edition constants.
ui::ProcedureRegistration registration("UpdateKVL02000", UpdateKVL02000);
ui::ProcedureRegistration reducedRegistration("UpdateKVL12000", UpdateKVL12000);
}  // namespace

}  // namespace kvl
