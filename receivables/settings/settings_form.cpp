// The receivables settings: the form of the one settings record
// (UpdateKVL01000), created on first opening; the window that changes the
// receivables capture date alone (ActualizaFecha); the library's About
// entry.
#include <string>

#include "common/catalog/custom_form.h"
#include "common/ledger/ledger.h"
#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "receivables/kvlcar.h"
#include "receivables/settings/settings.h"
#include "receivables/settings/settings_rules.h"
#include "runtime/abc/browse/form.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/abc/windows/date_dialog.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/core/datetime.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/receivables.h"

namespace kvl {

namespace {

namespace d = ui::declare;
namespace rs = rcvsettings;

constexpr const char* kNotCreated = "Parámetros del sistema no actualizados . . . ";
constexpr const char* kDateFailed = "No se pudo actualizar fecha de captura . . . ";
// The catalog name passed to both lookups, the one that validates a type's id and the one that
// fetches its description.
constexpr const char* kTypeLabel = "KVL01700";

// The same ids tie the controls of the window model to the rules in SettingsForm. The named ones
// run from 10 to 42, apart from the two buttons, and kUnnamed is the number handed to FormFields,
// so new names should stay below 60.
enum : ui::ControlId {
  kOk = 1,
  kCancel,
  kKind = 10,
  kSuggest,
  kLast,
  kAging1,
  kAging2,
  kAging3,
  kRecovery1,
  kRecovery2,
  kRecovery3,
  kInterest,
  kVat,
  kRetention,
  kPurge,
  kAdvances,
  kAdvance,
  kAdvanceBtn,
  kAdvanceName,
  kApplication,
  kApplicationBtn,
  kApplicationName,
  kCredit,
  kCreditBtn,
  kCreditName,
  kClassifiers,
  kDollars,
  kExchange,
  kLoss,
  kLossBtn,
  kLossName,
  kGain,
  kGainBtn,
  kGainName,
  kCapture,
  kUnnamed = 60,
};

// The first record of the settings table into its buffer; false when there
// is none.
bool ReadSettings() {
  // Starts from a cleared buffer and takes the first record in the table's order. Whatever was in
  // CCAR is lost, even when the answer is false, so call this before changing any field.
  FileManager& f = *Access::KVL01000;
  f.ClearBuffer();
  return f.Set() == Level::Benign && f.TryNext() == Level::Benign;
}

// A movement-type entry: its id, the type's name shown beside it, the
// nature and parent switch the type must have.
struct TypeEntry {
  // Holds pointers, not values: id points into the settings buffer and text into a member of the
  // form. A copy of an entry therefore still changes the real fields, and it must not be kept
  // longer than the form.
  ui::ControlId entry, button, name;
  ULONG* id;
  Str<30>* text;
  const char* nature;
  BYTE parent;
};

// Edits the settings straight in their buffer, CCAR. Three rules (key kind, advances, dollars)
// open and lock the controls that depend on another choice; they run once when the form opens and
// again whenever one of the controls they are tied to is accepted.
class SettingsForm : public FormManager {
 public:
  SettingsForm() : FormManager(*Relate::KVL01000) {}

  Str<30> txtAnticipo, txtAplica, txtCredito, txtPerdida, txtUtilidad;  // LOC:TXT...
  // The settings keep the general VAT type's id (the parameters window
  // writes it); the form shows that type's percentage.
  ULONG generalVat = 0;

  int Init() override {
    // The base class goes first, and its failure is returned before the window or the settings are
    // touched.
    const int level = FormManager::Init();
    if (level != Level::Benign) return level;
    Win->SetTitle("Parámetros del Sistema");
    generalVat = ledger::GeneralVatPercent(CCAR);
    // The key kind stays once clients exist.
    if (Access::KVL00100->Records() > 0) Win->Set(kKind, ui::Prop::Disable, true);
    // The names are fetched before the rules run, because AdvanceRule clears the names of the
    // advance types when advances are off. In the other order they would be filled in again.
    for (const TypeEntry& t : Types()) Describe(t);
    KeyRule();
    AdvanceRule();
    DollarRule();
    Win->Display();
    return Level::Benign;
  }

  int TakeAccepted() override {
    // The day brackets and the late interest are refused with the table's
    // own range message.
    if (Request != Request::View)
      if (const FieldUse* f = FieldOf(Field()); f && Checked(Field())) {
        // Brings the typed value into the buffer first; otherwise the check would look at the
        // value from before the edit.
        Win->Update(Field());
        if (File().ValidateField(f->field) != Level::Benign) {
          // A refused value puts the user back on the same entry, and the base class does not get
          // to handle the acceptance.
          Win->Select(Field());
          return Level::Notify;
        }
      }
    // Values that pass the check, and controls that have none, go on to the base class.
    return FormManager::TakeAccepted();
  }

  // Tied to the key kind and to the suggestion box, since both take part in deciding whether the
  // last folio can be typed.
  void KeyRule() {
    const rs::KeyLocks locks = rs::ApplyKeyRule(CCAR.KVL01001.View(), CCAR.KVL01002, CCAR.KVL01003);
    On(kSuggest, locks.suggestEnabled);
    On(kLast, locks.lastEnabled);
    Win->Display();
  }
  // With advances off, the three advance types are locked, lose their names on screen and are no
  // longer required; with advances on, they are opened and become required.
  void AdvanceRule() {
    const bool on = rs::ApplyAdvanceRule(CCAR.KVL01013, CCAR.KVL01014, CCAR.KVL01015, CCAR.KVL01016);
    // Types() builds a new list at each call; the loop keeps that list alive until it ends.
    for (const TypeEntry& t : Types())
      if (t.entry == kAdvance || t.entry == kApplication || t.entry == kCredit) {
        // Reaches the form's own string through the pointer, though the entry itself is a
        // temporary.
        if (!on) t.text->Clear();
        Lock(t, on);
      }
    Win->Display();
  }
  // Answers with two separate locks, one for the exchange box and one for the loss and gain types.
  // It is tied to both check boxes, as the second can change what the types need.
  void DollarRule() {
    const rs::DollarLocks locks = rs::ApplyDollarRule(CCAR.KVL01017, CCAR.KVL01018, CCAR.KVL01019, CCAR.KVL01020);
    On(kExchange, locks.exchangeEnabled);
    for (const TypeEntry& t : Types())
      if (t.entry == kLoss || t.entry == kGain) Lock(t, locks.typesEnabled);
    Win->Display();
  }
  // A typed id other than 0 must be a type of the entry's nature and kind.
  void TypeTyped(ui::ControlId entry) {
    const TypeEntry& t = Of(entry);
    // An id of 0 means no type and skips the lookup, so an entry can be emptied without the picker
    // opening. Any other id is replaced by the one the lookup returns.
    if (*t.id != 0) *t.id = static_cast<ULONG>(ValidaClave(*t.id, kTypeLabel, t.nature, t.parent));
    Describe(t);
    Win->Display();
  }
  // The button asks with the id as it is, 0 opening the picker.
  void TypeSought(ui::ControlId entry) {
    const TypeEntry& t = Of(entry);
    // Pressing the button can come before the entry is accepted, so the typed id is fetched from
    // the screen first. Unlike TypeTyped, a 0 is passed on.
    Win->Update(entry);
    *t.id = static_cast<ULONG>(ValidaClave(*t.id, kTypeLabel, t.nature, t.parent));
    Describe(t);
    Win->Display();
  }

 private:
  // Names the entries validated on acceptance: the three aging days, the three recovery days and
  // the interest percentage. A new entry that needs the table's range check as it is typed must be
  // added here.
  static bool Checked(ui::ControlId c) {
    return c == kAging1 || c == kAging2 || c == kAging3 || c == kRecovery1 || c == kRecovery2 || c == kRecovery3 ||
           c == kInterest;
  }
  // The one table that links each type entry to its button, its name, its setting and the type it
  // accepts. The advance is the sole entry that asks for the parent switch at 1; the other four
  // ask for 0. The application and the exchange gain must be charges, the rest credits.
  std::vector<TypeEntry> Types() {
    return {{kAdvance, kAdvanceBtn, kAdvanceName, &CCAR.KVL01014, &txtAnticipo, "Crédito", 1},
            {kApplication, kApplicationBtn, kApplicationName, &CCAR.KVL01015, &txtAplica, "Cargo", 0},
            {kCredit, kCreditBtn, kCreditName, &CCAR.KVL01016, &txtCredito, "Crédito", 0},
            {kLoss, kLossBtn, kLossName, &CCAR.KVL01019, &txtPerdida, "Crédito", 0},
            {kGain, kGainBtn, kGainName, &CCAR.KVL01020, &txtUtilidad, "Cargo", 0}};
  }
  // Returns a copy, which is enough because the entry works through pointers. An id outside the
  // table would get the advance entry, so callers pass one of the five entry ids, as TypeControls
  // does.
  TypeEntry Of(ui::ControlId entry) {
    for (const TypeEntry& t : Types())
      if (t.entry == entry) return t;
    return Types().front();
  }
  // An id of 0 gives a blank name without a lookup.
  void Describe(const TypeEntry& t) { *t.text = *t.id == 0 ? std::string() : BuscaDescripcion(*t.id, kTypeLabel); }
  // Entry and button open and close together. Required follows the same switch, because a locked
  // entry that stayed required could not be filled in by the user.
  void Lock(const TypeEntry& t, bool on) {
    On(t.entry, on);
    On(t.button, on);
    Win->Set(t.entry, ui::Prop::Required, on);
  }
  // The window property is Disable, hence the negation.
  void On(ui::ControlId c, bool enabled) { Win->Set(c, ui::Prop::Disable, !enabled); }
};

// Dialog units: prompts and entries of the key, the brackets, the
// percentages and the dates on the left; the advances and the dollars with
// their movement types on the right.
constexpr int kLeft = 8, kLeftEntry = 136, kRight = 250, kRightEntry = 340, kRow = 15;
// Row 0 starts at 8 and each row adds 15, so row 5 is at 83 and the buttons' row, 12, at 188.
constexpr int Y(int row) { return 8 + row * kRow; }

// A movement-type entry with its search button and the name beside it.
std::vector<ui::Control> TypeControls(FormFields& f, int row, const char* prompt, ui::ControlId entry, ULONG& id,
                                      ui::ControlId button, const char* buttonName, ui::ControlId name,
                                      Str<30>& text, const char* use) {
  // The handlers capture the entry's id by value, as they run long after this function has
  // returned. They cast the form to SettingsForm, so these controls belong on that form alone. The
  // id and the text are bound by reference and have to live as long as the window.
  return Controls({d::At(f.Prompt(prompt), kRight, Y(row) + 1, 88, 10),
                   f.Entry(entry, id, "@n3b")
                       .At(kRightEntry, Y(row), 24, 10)
                       .Accepted([entry](FormManager& form) { static_cast<SettingsForm&>(form).TypeTyped(entry); }),
                   d::At(f.Accepted(d::Finder(button, buttonName, "Busca Tipo de Movimiento"),
                                    [entry](FormManager& form) { static_cast<SettingsForm&>(form).TypeSought(entry); }),
                         kRightEntry + 26, Y(row) - 1, 14, 12),
                   f.String(name, text, "@s30").Use(use).At(kRightEntry + 44, Y(row) + 1, 120, 10)});
}

// A prompt on the left and what follows it.
ui::Control LeftPrompt(FormFields& f, int row, const char* text) {
  // Set one unit below the row's top, where the entries start, as the prompts on the right are.
  return d::At(f.Prompt(text), kLeft, Y(row) + 1, 126, 10);
}

}  // namespace

void UpdateKVL01000() {
  // Opened before the first read. Init() also needs the clients, whose count decides whether the
  // key kind can still be changed.
  OpenTables open({Access::KVL01000, Access::KVL00100, Access::KVL00600, Access::KVL01700});
  // An empty table gets its record here, so the form below has one to change in either case.
  if (!ReadSettings()) {
    Access::KVL01000->ClearBuffer();
    CCAR = rs::PrimedSettings();
    // The starting values are replaced as a whole first and the capture date set afterwards; the
    // other way round the date would be overwritten.
    CCAR.KVL01022 = Today();
    // The new record is read back after the insert, so the form works on what the table holds. If
    // either step fails, the user is told and no form opens.
    if (Access::KVL01000->TryInsert() != Level::Benign || !ReadSettings()) {
      ui::MESSAGE(kNotCreated, "A V I S O ", ui::MessageIcon::Asterisk, ui::button::Ok);
      return;
    }
  }
  FormFields f(kUnnamed);
  // Made before the window model, because the controls below are bound to its members, such as the
  // VAT percentage and the five type names.
  SettingsForm form;
  const AcceptedHandler keyRule = Calls(&SettingsForm::KeyRule);
  const AcceptedHandler dollarRule = Calls(&SettingsForm::DollarRule);
  ui::WindowModel m;
  m.title = "Actualiza KVL01000";
  // The height leaves 8 units under row 13: 8 + 13 * 15 + 8 = 211.
  m.at = {0, 0, 516, Y(13) + 8};
  // Each part is taken by value because the elements of a braced list are const; the copy can then
  // be moved from, control by control. The controls enter the model in the order written here.
  for (std::vector<ui::Control> part :
       {Controls({LeftPrompt(f, 0, "Tipo de Clave de Cliente"),
                  f.DropList(kKind, CCAR.KVL01001, {rs::kNumeric, rs::kAlphanumeric})
                      .At(kLeftEntry, Y(0), 80, 12)
                      .Accepted(keyRule),
                  f.Check(kSuggest, "¿ Sugiere Folio Consecutivo ?", CCAR.KVL01002)
                      .At(kLeftEntry, Y(1), 106, 10)
                      .Accepted(keyRule),
                  LeftPrompt(f, 2, "Ultimo Folio Registrado:"),
                  f.Entry(kLast, CCAR.KVL01003, "@n_6").At(kLeftEntry, Y(2), 40, 10),
                  LeftPrompt(f, 3, "Días para Antigüedad de Saldos:"),
                  f.Entry(kAging1, CCAR.KVL01004, "@n3").At(kLeftEntry, Y(3), 24, 10),
                  f.Entry(kAging2, CCAR.KVL01005, "@n3").At(kLeftEntry + 28, Y(3), 24, 10),
                  f.Entry(kAging3, CCAR.KVL01006, "@n3").At(kLeftEntry + 56, Y(3), 24, 10),
                  LeftPrompt(f, 4, "Dias para Recuperación de Cartera:"),
                  f.Entry(kRecovery1, CCAR.KVL01007, "@n3").At(kLeftEntry, Y(4), 24, 10),
                  f.Entry(kRecovery2, CCAR.KVL01008, "@n3").At(kLeftEntry + 28, Y(4), 24, 10),
                  f.Entry(kRecovery3, CCAR.KVL01009, "@n3").At(kLeftEntry + 56, Y(4), 24, 10),
                  LeftPrompt(f, 5, "Porcentaje de Intereses Moratorios:"),
                  f.Entry(kInterest, CCAR.KVL01010, "@n5.2").At(kLeftEntry, Y(5), 30, 10),
                  LeftPrompt(f, 6, "IVA de aplicación general"),
                  f.Entry(kVat, form.generalVat, "@n3").Use("LOC:IVA").ReadOnly().At(kLeftEntry, Y(6), 24, 10),
                  d::At(f.Prompt("%"), kLeftEntry + 27, Y(6) + 1, 10, 10),
                  LeftPrompt(f, 7, "Porcentaje de Retención:"),
                  f.Entry(kRetention, CCAR.KVL01023, "@n3").At(kLeftEntry, Y(7), 24, 10),
                  d::At(f.Prompt("%"), kLeftEntry + 27, Y(7) + 1, 10, 10),
                  LeftPrompt(f, 8, "F.U.Eliminación:"),
                  f.Entry(kPurge, CCAR.KVL01012, "@d06b").At(kLeftEntry, Y(8), 50, 10),
                  f.Check(kAdvances, "¿ Manejo de Anticipos?", CCAR.KVL01013)
                      .At(kRight, Y(0), 120, 10)
                      .Accepted(Calls(&SettingsForm::AdvanceRule))}),
        TypeControls(f, 1, "Anticipo:", kAdvance, CCAR.KVL01014, kAdvanceBtn, "?BuscaAnticipo", kAdvanceName,
                     form.txtAnticipo, "LOC:TXTANTICIPO"),
        TypeControls(f, 2, "Aplicación de Anticipos:", kApplication, CCAR.KVL01015, kApplicationBtn,
                     "?BuscaAplicacion", kApplicationName, form.txtAplica, "LOC:TXTAPLICA"),
        TypeControls(f, 3, "Crédito por Anticipo:", kCredit, CCAR.KVL01016, kCreditBtn, "?BuscaCredito", kCreditName,
                     form.txtCredito, "LOC:TXTCREDITO"),
        Controls({LeftPrompt(f, 9, "Maneja Clasificadores en."),
                  f.DropList(kClassifiers, CCAR.KVL01021, {rs::kByClients, rs::kByMovements})
                      .At(kLeftEntry, Y(9), 80, 12),
                  f.Check(kDollars, "¿ Manejo de Movimientos en Dólares ?", CCAR.KVL01017)
                      .At(kRight, Y(5), 160, 10)
                      .Accepted(dollarRule),
                  f.Check(kExchange, "¿ Genera Utilidad o Pérdida Cambiaria ?", CCAR.KVL01018)
                      .At(kRight, Y(6), 160, 10)
                      .Accepted(dollarRule)}),
        TypeControls(f, 7, "Pérdida Cambiaria:", kLoss, CCAR.KVL01019, kLossBtn, "?BuscaPerdida", kLossName,
                     form.txtPerdida, "LOC:TXTPERDIDA"),
        TypeControls(f, 8, "Utilidad Cambiaria:", kGain, CCAR.KVL01020, kGainBtn, "?BuscaUtilidad", kGainName,
                     form.txtUtilidad, "LOC:TXTUTILIDAD"),
        Controls({LeftPrompt(f, 10, "F.Captura:"), f.Entry(kCapture, CCAR.KVL01022, "@d06b").At(kLeftEntry, Y(10), 50, 10),
                  d::At(d::Button(kOk, "&Acepta", true), 394, Y(12), 52, 14),
                  d::At(d::Button(kCancel, "&Cancela"), 452, Y(12), 52, 14)})})
    for (ui::Control& c : part) m.controls.push_back(std::move(c));
  // Built once the model has all its controls.
  ui::Window window(m);
  // Set before the form starts: the record exists by now, so this is a change even when it was
  // inserted a moment ago.
  GLOBALREQUEST = Request::Change;
  catalog::StartForm(form, f, window, {"UpdateKVL01000", "Parámetros del Sistema", kOk, kCancel});
  form.Errors = KvlCarLoad().GlobalErrors();
  form.FirstField = kKind;
  form.Run();
}

bool SaveCaptureDate(LONG date) {
  FileManager& settings = *Access::KVL01000;
  bool saved = false;
  {
    // The inner block ends the transaction before the message below appears, so it does not stay
    // open while the user reads.
    Transaction t({&settings});
    if (t.Begun()) {
      // The record is read again inside the transaction, so the update starts from the stored
      // settings and changes the capture date alone. With no record there is nothing to update,
      // and the result is false.
      saved = ReadSettings();
      if (saved) {
        CCAR.KVL01022 = date;
        saved = settings.TryUpdate() == Level::Benign;
      }
      // A successful update still counts as failed when the commit does not go through. A failed
      // read or update is rolled back instead.
      if (saved) saved = t.Commit() == Level::Benign;
      else t.Rollback();
    }
  }
  if (!saved) ui::MESSAGE(kDateFailed, "AVISO", ui::MessageIcon::Asterisk);
  // The running program takes the date even when it could not be stored.
  GLO.CARFECHA = date;
  // Tells whether the date was stored, not whether the program uses it.
  return saved;
}

void ActualizaFecha() {
  OpenTables open({Access::KVL01000});
  DateDialog dialog;
  dialog.title = "Fecha de Captura";
  dialog.prompt = "Fecha de Captura:";
  dialog.tip = "Fecha de Captura";
  // Offers the date the running program works with, which can differ from the stored one after a
  // failed save.
  dialog.date = GLO.CARFECHA;
  // The window closes once the date is taken, stored or not.
  dialog.save = [](LONG date) {
    // The result is dropped here, as SaveCaptureDate has already told the user about a failure.
    SaveCaptureDate(date);
    return true;
  };
  dialog.errors = KvlCarLoad().GlobalErrors();
  dialog.procedure = "ActualizaFecha";
  // Called last, once the dialog has its date, its save step and its error handler.
  AskDate(dialog);
}

namespace {
// Makes the form reachable by its procedure name; the object exists for what its construction does
// and is not used again here.
const ui::ProcedureRegistration settingsRegistration("UpdateKVL01000", UpdateKVL01000);
const ui::ProcedureRegistration dateRegistration("ActualizaFecha", ActualizaFecha);
}  // namespace

}  // namespace kvl
