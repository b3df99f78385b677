// The follow-up entry form (UpdateKVL01810): one step in collecting a parent
// movement, its prompts by kind, and a date and time stamp in the notes (F3).
#include <cstdio>
#include <string>
#include <string_view>

#include "common/catalog/custom_form.h"
#include "data/frame/globals.h"
#include "receivables/followup/followup.h"
#include "receivables/movements/movements.h"
#include "runtime/abc/browse/form.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/collections.h"
#include "tables/receivables.h"

namespace kvl {

namespace followup {

// On empty notes, 5 March 2024 at 14:07:09 gives "FECHA: 05/03/2024  HORA: 14:07:09" and a line
// break. After existing notes the stamp starts on a new line and the year is written 24.
std::string Stamped(std::string_view notes, LONG date, LONG time, std::size_t max) {
  const Ymd d = ToYmd(date);
  const Hms t = ToHms(time);
  char stamp[64];
  std::string out;
  const std::string_view kept = text::Clip(notes);
  if (kept.empty()) {
    std::snprintf(stamp, sizeof stamp, "FECHA: %02d/%02d/%04d  HORA: %02d:%02d:%02d\r\n", d.day, d.month, d.year,
                  t.hours, t.minutes, t.seconds);
  } else {
    out = std::string(kept);
    std::snprintf(stamp, sizeof stamp, "\r\nFECHA: %02d/%02d/%02d  HORA: %02d:%02d:%02d\r\n", d.day, d.month,
                  d.year % 100, t.hours, t.minutes, t.seconds);
  }
  out += stamp;
  // Cuts from the end, so when the notes are nearly full it is the new stamp that gets lost, not
  // the older text.
  if (out.size() > max) out.resize(max);
  return out;
}

}  // namespace followup

namespace {

namespace d = ui::declare;

// The order carries meaning: Prompts reaches an entry as its prompt's id plus one, so kColl,
// kDate1 and kDate2 must directly follow their prompts. For example, kDate1Prompt is 26 and kDate1
// is 27. kUnnamed starts above the last named id, 37.
enum : ui::ControlId {
  kOk = 1,
  kCancel,
  kClientPrompt = 10,
  kClientName,
  kTypePrompt,
  kType,
  kTypeName,
  kRefPrompt,
  kSeries,
  kFolio,
  kKindPrompt,
  kKind,
  kCollPrompt,
  kColl,
  kCollButton,
  kCollName,
  kReceiptPrompt,
  kReceipt,
  kDate1Prompt,
  kDate1,
  kCal1,
  kDate2Prompt,
  kDate2,
  kCal2,
  kTimePrompt,
  kTime,
  kHoursPrompt,
  kHours,
  kNotesPrompt,
  kNotes,
  kUnnamed = 60,
};

// Every control from the collaborator prompt to the notes.
constexpr ui::ControlId kAfterKind[] = {kCollPrompt, kColl,        kCollButton, kCollName,  kReceiptPrompt, kReceipt,
                                        kDate1Prompt, kDate1,      kCal1,       kDate2Prompt, kDate2,       kCal2,
                                        kTimePrompt,  kTime,       kHoursPrompt, kHours,    kNotesPrompt,   kNotes};

// The prompts of one kind.
struct KindLayout {
  // Compared as text with the kind in the record, so it must be spelled as in followup::kKinds.
  const char* kind;
  const char* collaborator;
  const char* first;
  const char* second;
  // Zero can stand for nothing because the control ids start at 1.
  ui::ControlId extraPrompt, extra;  // enabled in addition (0: nothing)
};
constexpr KindLayout kLayouts[] = {
    {"Entrega de documento", "Colaborador que entrega:", "Fecha de entrega:", "Fecha de revisión:", kReceiptPrompt,
     kReceipt},
    {"Labor de cobranza", "Colaborador de Cobranza:", "Fecha de operación:", "Fecha para confirmar pago:",
     kTimePrompt, kTime},
    {"Confirmación de pago", "Colaborador de Cobranza:", "Fecha de operación:", "Fecha para recoger pago:",
     kHoursPrompt, kHours},
    {"Cobranza Detenida", "Colaborador para Seguimiento:", "Fecha de operación:", "Fecha de Liberación:", 0, 0},
};

// A prompt's text without its colon, as its entry's tip.
std::string TipOf(std::string_view prompt) {
  // Removes a single colon at the end: "Fecha de entrega:" becomes "Fecha de entrega". Text
  // without one is returned as it is.
  if (!prompt.empty() && prompt.back() == ':') prompt.remove_suffix(1);
  return std::string(prompt);
}

constexpr std::size_t kNotesMax = 60000;

// The form over the SEG record. Init prepares it by request, KindChosen lays out the fields when a
// new entry gets its kind, and Reset loads the related names for display. The kind can be chosen
// on insert and is fixed afterwards.
class EntryForm : public FormManager {
 public:
  explicit EntryForm(const ParentMovement& movement) : FormManager(*Relate::KVL01810), movement_(movement) {}

  int Init() override {
    const int level = FormManager::Init();
    // A failed start or a deletion gets none of the preparation below.
    if (level != Level::Benign || Request == Request::Delete) return level;
    if (Request == Request::Insert) {
      // A new entry belongs to the movement its opener works on.
      SEG.KVL01812 = movement_.type;
      SEG.KVL01813 = movement_.series;
      SEG.KVL01814 = movement_.folio;
      // A new entry starts with no kind selected and everything after it disabled; KindChosen
      // opens the fields.
      for (ui::ControlId c : kAfterKind) Win->Disable(c);
      Win->Set(kKind, ui::Prop::Selected, std::int64_t{0});
    } else {
      // On change and view the kind is locked and the general prompts are used, whatever the kind
      // of the entry.
      Win->Disable(kKind);
      Prompts("Colaborador:", "Fecha:", "Fecha:");
      if (Request == Request::View)
        for (ui::ControlId c : {kCollButton, kCal1, kCal2}) Win->Disable(c);
    }
    // Comes after the movement's keys were put into SEG, because Reset looks the movement up by
    // them.
    Reset(true);
    return Level::Benign;
  }

  // The movement is fetched first, since the client's keys are read from it. A buffer whose record
  // is not found is cleared, otherwise the form would show the name left there by an earlier read.
  // The base Reset runs last, with the buffers ready.
  void Reset(bool force) override {
    // The movement, its type and its client, for display.
    if (Fetch(KVL01800::PKMPASEFO, SEG.KVL01812, SEG.KVL01813, SEG.KVL01814)) {
      if (!Fetch(KVL00100::PKCLAVE, MPCAR.KVL01801, MPCAR.KVL01801A)) Access::KVL00100->ClearBuffer();
    } else {
      Access::KVL00100->ClearBuffer();
    }
    if (!Fetch(KVL01700::PKID_TIPOMOVIMIENTO, SEG.KVL01812)) Access::KVL01700->ClearBuffer();
    // Collaborator 0 means none was entered and is not looked up.
    if (SEG.KVL01817 == 0 || !Fetch(KVL01600::PKID_COLABORADOR, SEG.KVL01817)) Access::KVL01600->ClearBuffer();
    FormManager::Reset(force);
  }

  void SetAlerts() override {
    FormManager::SetAlerts();
    // F3 has to be alerted to arrive as the AlertKey event that TakeEvent handles.
    if (Win) Win->Alert(ui::key::F(3));
  }

  int TakeEvent() override {
    // F3 is consumed anywhere in the form, but it stamps just when the focus is in the notes and
    // the form is not viewing.
    if (Win && Event() == ui::EventKind::AlertKey && Win->Keycode() == ui::key::F(3)) {
      if (Field() == kNotes && Request != Request::View) Stamp();
      return Level::Notify;
    }
    return FormManager::TakeEvent();
  }

  // The calendars' steps (they run while viewing too).
  void FirstCalendarPressed() { AskDate(SEG.KVL01818); }
  void SecondCalendarPressed() { AskDate(SEG.KVL01819); }

  // The check is for new entries, as the kind is locked in the other requests. Update first brings
  // the screen into SEG, so the value tested is the one shown. A refused kind gets the focus, and
  // the base class, which completes the request, is not called.
  int TakeCompleted() override {
    if (Request == Request::Insert) {
      // A kind outside the four is refused with the table's own message.
      Update();
      if (File().ValidateField(File().FieldNumber(KVL01810::F::KVL01815)) != Level::Benign) {
        Win->Select(kKind);
        return Level::Notify;
      }
    }
    return FormManager::TakeCompleted();
  }

  // The layout of the kind chosen; the first date back to the capture date.
  void KindChosen() {
    if (Request != Request::Insert) return;
    // Starts from the general layout on each choice, so nothing of the kind chosen before stays
    // open. Going from "Entrega de documento" to "Labor de cobranza" disables the receipt and
    // enables the time.
    Prompts("Colaborador:", "Fecha:", "Fecha:");
    for (ui::ControlId c : kAfterKind) Win->Disable(c);
    for (ui::ControlId c : {kCollPrompt, kColl, kCollButton, kCollName, kDate1Prompt, kDate1, kCal1, kDate2Prompt,
                            kDate2, kCal2, kNotesPrompt, kNotes})
      Win->Enable(c);
    SEG.KVL01818 = GLO.CARFECHA;
    const std::string_view kind = text::Clip(SEG.KVL01815.View());
    for (const KindLayout& l : kLayouts) {
      // A text that matches none of the kinds keeps the general prompts and no extra field.
      if (kind != l.kind) continue;
      Prompts(l.collaborator, l.first, l.second);
      if (l.extra) {
        Win->Enable(l.extraPrompt);
        Win->Enable(l.extra);
      }
    }
    Win->Display();
  }

 private:
  // Sets each prompt and gives the entry after it the same text as its tip, without the colon.
  void Prompts(const char* collaborator, const char* first, const char* second) {
    const std::pair<ui::ControlId, const char*> prompts[] = {
        {kCollPrompt, collaborator}, {kDate1Prompt, first}, {kDate2Prompt, second}};
    for (const auto& [prompt, label] : prompts) {
      Win->Set(prompt, ui::Prop::Text, std::string(label));
      Win->Set(prompt + 1, ui::Prop::Tip, TipOf(label));
    }
  }

  void Stamp() {
    // Takes in what has been typed so far; otherwise the stamp would go onto the older notes and
    // Display would replace the typed text.
    Update();
    SEG.KVL01816 = followup::Stamped(SEG.KVL01816.View(), GLO.CARFECHA, Clock(), kNotesMax);
    Win->Display(kNotes);
    Win->Select(kNotes);
  }

  template <class Date>
  void AskDate(Date& date) {
    // The calendar buttons are registered to run while viewing too, so the request is checked
    // here.
    if (Request == Request::View) return;
    // Saves the other typed fields into the record before the Display below redraws them from it.
    // Closing the calendar without a choice leaves the date unchanged.
    Update();
    CalendarClass calendar;
    if (!calendar.Ask("Seleccione Fecha", static_cast<LONG>(date))) return;
    date = static_cast<Date>(calendar.SelectedDate);
    Win->Display();
  }

  // The form's own copy of the movement handed over.
  ParentMovement movement_;
};

}  // namespace

// Picks up the movement its opener handed over before anything else, then opens the tables that
// Reset reads from. The handlers given to the controls are methods of EntryForm, while the form
// itself is built after the window and joined to it by StartForm.
void UpdateKVL01810() {
  const ParentMovement movement = HandedParentMovement();
  OpenTables reads({Access::KVL01800, Access::KVL01700, Access::KVL00100, Access::KVL01600});
  FormFields f(kUnnamed);
  using F = EntryForm;
  std::vector<std::string> kinds(std::begin(followup::kKinds), std::end(followup::kKinds));
  ui::WindowModel m;
  for (ui::Control c : Controls(
           {d::Prompt(kClientPrompt, "Cliente:"),
            f.String(kClientName, CTE.KVL00102, "@s50"),
            d::Prompt(kTypePrompt, "Tipo de Movimiento:"),
            f.Entry(kType, SEG.KVL01812, "@n_4").ReadOnly(),
            f.String(kTypeName, TMCAR.KVL01702, "@s30"),
            d::Prompt(kRefPrompt, "Referencia:"),
            f.Entry(kSeries, SEG.KVL01813, "@s4").ReadOnly(),
            f.Entry(kFolio, SEG.KVL01814, "@n_9").ReadOnly(),
            d::Prompt(kKindPrompt, "Tipo de Seguimiento:"),
            f.DropList(kKind, SEG.KVL01815, kinds).Tip("Tipo de Seguimiento").Accepted(Calls(&EntryForm::KindChosen)),
            d::Named(d::Prompt(kCollPrompt, "Colaborador:"), "?PromptColaborador"),
            f.Entry(kColl, SEG.KVL01817, "@n_4")
                .Tip("Colaborador")
                .LookUp(Access::KVL01600, KVL01600::PKID_COLABORADOR, "BrowseKVL01500", COL.KVL01602)
                .Button("Busca Colaborador", "?BuscaColaborador", kCollButton)
                .Shown("@s30", "", kCollName)
                .CheckAfterLookUp(),
            d::Prompt(kReceiptPrompt, "Contrarecibo:"),
            f.Entry(kReceipt, SEG.KVL01820, "@s10").Tip("Contrarecibo"),
            d::Named(d::Prompt(kDate1Prompt, "Fecha:"), "?PromptFecha1"),
            f.Entry(kDate1, SEG.KVL01818, "@d06b").Tip("Fecha"),
            f.Accepted(d::Finder(kCal1, "?Calendario1", "Calendario"), Calls(&F::FirstCalendarPressed), WhileViewing),
            d::Named(d::Prompt(kDate2Prompt, "Fecha:"), "?PromptFecha2"),
            f.Entry(kDate2, SEG.KVL01819, "@d06b").Tip("Fecha"),
            f.Accepted(d::Finder(kCal2, "?Calendario2", "Calendario"), Calls(&F::SecondCalendarPressed), WhileViewing),
            d::Prompt(kTimePrompt, "Hora para confirmar pago:"),
            f.Entry(kTime, SEG.KVL01822, "@t1b").Tip("Hora para confirmar pago"),
            d::Prompt(kHoursPrompt, "Horario para recoger pago:"),
            f.Entry(kHours, SEG.KVL01823, "@s20").Tip("Horario para recoger pago"),
            d::Prompt(kNotesPrompt, "Observaciones:"),
            f.Text(kNotes, SEG.KVL01816).Tip("Observaciones"),
            d::Button(kOk, "&Acepta", true),
            d::Button(kCancel, "&Cancela")}))
    m.controls.push_back(std::move(c));
  ui::Window window(m);
  EntryForm form(movement);
  catalog::StartForm(form, f, window, {"UpdateKVL01810", "Registro", kOk, kCancel});
  // The kind comes first because on insert the fields after it are disabled until it is chosen.
  form.FirstField = kKind;
  form.Run();
}

namespace {
// Registers the form under its name during static initialisation.
ui::ProcedureRegistration registerEntries("UpdateKVL01810", UpdateKVL01810);
}  // namespace

}  // namespace kvl
