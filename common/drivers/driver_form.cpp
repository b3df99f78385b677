// The driver form.
#include "common/drivers/driver_form.h"

#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/catalog/custom_form.h"
#include "common/drivers/driver_reports.h"
#include "common/drivers/driver_taxi.h"
#include "common/kvlcom.h"
#include "common/nouns/nouns.h"
#include "common/paperwork/paperwork_lines.h"
#include "data/frame/globals.h"
#include "tables/catalogs.h"
#include "tables/collaborators.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/taxis.h"
#include "tables/traffic_catalogs.h"
#include "tables/units.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/focus_highlight.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"

namespace kvl {

namespace drivers {

// Joins the parts in the order paternal, maternal, given. A blank surname adds neither text nor a
// separator, so "Lopez", "" and "Ana" give "Lopez Ana". The cut to 60 comes after the joining and
// so falls on the end of the given name: three parts of 20 characters with two blanks make 62.
std::string FullName(std::string_view paternal, std::string_view maternal, std::string_view given) {
  std::string name;
  for (const std::string_view part : {paternal, maternal}) {
    const std::string_view cut = text::Clip(part);
    name += cut;
    if (!cut.empty()) name += ' ';
  }
  name += text::Clip(given);
  return std::string(text::Truncate(name, 60));
}

// Two decimals for a percentage or an amount of money, four for whatever else, which takes in
// "Veces SMDF", "Ninguno" and a blank type. The texts compared must stay those of the kCreditType
// list in DriverWindow; a choice renamed there alone would fall through to four decimals.
std::string CreditBasePicture(std::string_view creditType) {
  const std::string_view type = text::Clip(creditType);
  if (type == "Porcentaje") return "@n5.2";
  if (type == "Monetaria") return "@n9.2";
  return "@n9.4";
}

}  // namespace drivers

namespace {

namespace d = ui::declare;

// Numbered in blocks with a fixed start, so a control added at the end of one block moves no id of
// another. The seven day ids must stay consecutive and in week order, since Init loops from
// kSunday to kSaturday and uses the distance from kSunday as an index. PaperworkLines starts at
// kPaperwork and FormFields at kUnnamed, so a new named id must keep out of both ranges.
enum : ui::ControlId {
  kSheet = 10, kTabGeneral, kTabMore, kTabPaperwork, kTabTaxi, kTabNotes,
  kOk = 20, kCancel,
  // first tab
  kId = 100, kPaternal, kMaternal, kGiven, kNick, kStreet, kBetween, kNeighbourhood, kCity, kCityButton, kCityName,
  kState, kStateButton, kStateName, kPostalCode, kLada, kPhone, kRegistered, kRegisteredButton, kLeaving,
  kLeavingButton, kReason, kReasonButton, kReasonName, kRelativeLada, kRelativePhone, kRelativeName, kKinship, kRfc,
  kCurp, kImss, kBank, kBankButton, kBankName, kAccount, kDepositLimit, kLastDeposit, kLastDepositButton,
  // second tab
  kStateLicence = 200, kStateClass, kStateExpiry, kStateExpiryButton, kFederalLicence, kFederalClass, kFederalExpiry,
  kFederalExpiryButton, kLastFolio, kLastDate, kCommissionSingle, kCommissionFull, kDriverType, kDriverTypeButton,
  kDriverTypeName, kArea, kAreaButton, kAreaName, kDailyWage, kIntegratedWage, kIsss, kCreditType, kCreditBase,
  kCreditNumber, kCreditStart, kCreditStartButton, kCreditBalance,
  // third tab: the paperwork lines' own
  kPaperwork = 300,
  // fourth tab
  kSavings = 400, kSavingsAmount, kSunday, kMonday, kTuesday, kWednesday, kThursday, kFriday, kSaturday, kRent,
  kAbsences, kGuarantor, kGuarantorStreet, kGuarantorBetween, kGuarantorNeighbourhood, kGuarantorCity,
  kGuarantorCityButton, kGuarantorCityName, kGuarantorState, kGuarantorStateButton, kGuarantorStateName,
  kGuarantorPostalCode, kGuarantorLada, kGuarantorPhone, kGuarantorRfc, kGuarantorCurp, kGuarantorDocument,
  kGuarantorReference,
  // fifth tab
  kNotes = 500, kPhotoPath, kPhotoButton, kPhoto,
  kUnnamed = 600,  // prompts and groups are numbered from here
};

constexpr const char* kNotice = "A V I S O";
constexpr const char* kWrongLeaving = "Fecha de Baja incorrecta . . . ";
// Must stay the same text as the first choice of the kCreditType list, because ApplyCredit
// compares the field with it to tell that there is no credit.
constexpr const char* kNone = "Ninguno";

// Declared ahead so that the friend line in DriverForm names this function. The friendship is
// needed because the window is built with the addresses of private methods, such as ComposeName
// and PrintLines, as the steps of its controls.
ui::WindowModel DriverWindow(FormFields& f, paperwork::PaperworkLines& lines, KVL20400& taxi);

// Edits three sets of data together: the driver in the global TOPE buffer, the paperwork lines and
// the taxi row in taxi_. Init fills them, the Apply methods keep dependent fields in step while
// the user works, TakeCompleted checks the driver, and SaveAfterLines writes what lies beyond the
// driver and the lines. Where an Apply method takes accepted, false means that it sets controls
// only, and true that it may also change values, show a message and move the focus.
class DriverForm : public DocumentForm {
  friend ui::WindowModel DriverWindow(FormFields& f, paperwork::PaperworkLines& lines, KVL20400& taxi);

 public:
  DriverForm(const DocumentTables& tables, FormFields& fields, paperwork::PaperworkLines& lines, KVL20400& taxi)
      : DocumentForm(tables), fields_(fields), lines_(lines), taxi_(taxi) {
    // The save's transaction takes in every table a cascade from the driver
    // may write, and those the save writes after the lines.
    for (FileManager* f : Relate::KVL03600->DependantReach())
      if (f != &File()) AddSaveFile(*f);
    for (FileManager* f : {&*Access::KVL03210, &*Access::KVL20100, &*Access::KVL20400, &*Access::KVL20500})
      AddSaveFile(*f);
  }

  // Builds on the base's own start: defaults, then the state of dependent fields, the taxi data,
  // the rent days, the lines, and last the snapshot of the driver's buffer. The window is
  // displayed only once the buffers hold what it has to show.
  int Init() override {
    // A deletion uses none of the work below. UpdateKVL03600 also passes an empty table list for
    // it, so the readings of taxi data and settings must stay behind this return.
    if (GLOBALREQUEST == Request::Delete) return DocumentForm::Init();
    const int level = DocumentForm::Init();
    // With another level the form does not go on, so the level is handed back before the window or
    // the buffers are touched.
    if (level != Level::Benign) return level;
    // The tab is declared as "5) Observaciones"; the text set here adds the "&" that marks the
    // shortcut key, as the other four tabs have from the start.
    Win->Set(kTabNotes, ui::Prop::Text, std::string("&5) Observaciones"));
    const bool view = Request == Request::View;
    // Values of the hidden fields the table's checks accept.
    const std::pair<Str<20>*, const char*> hiddenStr20[] = {{&TOPE.KVL03650, "Masculino"},
                                                           {&TOPE.KVL03651, "Soltero"},
                                                           {&TOPE.KVL03660, "Ninguna"}};
    // Only blank fields take a default, so a stored text is kept: a blank KVL03651 becomes
    // "Soltero", a filled one stays. While viewing nothing is filled, so the buffer keeps what was
    // read.
    if (!view) {
      for (const auto& [field, value] : hiddenStr20)
        if (field->Blank()) *field = value;
      if (TOPE.KVL03652.Blank()) TOPE.KVL03652 = "Variable";
      if (TOPE.KVL03653.Blank()) TOPE.KVL03653 = "Permanente";
    }
    // Passing false matters: opening a driver must not clear the stored reason or relative, put a
    // default over a licence class, show the date warning or move the focus.
    ApplyLeaving(false);
    ApplyLicence(kStateLicence, false);
    ApplyLicence(kFederalLicence, false);
    ApplyRelative(false);
    ApplyCredit();
    ShowPhoto();
    // The taxi data: the driver's row, the rent days the settings charge.
    drivers::ReadTaxiData(TOPE.KVL03601, taxi_);
    // Copied right after the reading, before the user can type. TaxiChanged compares with this
    // copy, so a later copy would hide changes already made.
    taxiLoaded_ = taxi_;
    FileManager& settings = *Access::KVL20000;
    settings.ClearBuffer();
    // Takes the first settings row in the file's order. When there is none to read, the buffer is
    // cleared again, so that the day flags below do not come from a failed reading.
    if (settings.Set() == Level::Benign && settings.TryNext() != Level::Benign) settings.ClearBuffer();
    // Listed in the order of the day ids, Sunday first. The loop below pairs the two by position,
    // so a flag moved here would switch another day's box.
    const BYTE charged[] = {TCTRL.KVL20001, TCTRL.KVL20002, TCTRL.KVL20003, TCTRL.KVL20004,
                            TCTRL.KVL20005, TCTRL.KVL20006, TCTRL.KVL20007};
    // For Tuesday the distance from kSunday is 2, so TCTRL.KVL20003 decides, and a zero there
    // disables the box. Only the control changes: a day already ticked in taxi_ keeps its value.
    for (ui::ControlId day = kSunday; day <= kSaturday; ++day)
      if (charged[day - kSunday] == 0) Win->Set(day, ui::Prop::Disable, true);
    lines_.Show();
    if (view) Win->Set(lines_.ReportButton(), ui::Prop::Disable, true);
    Reset(true);
    Win->Display();
    // Taken last, so that the snapshot already holds the defaults filled in above. Taken before
    // them, it would differ from the buffer of a driver nobody has edited yet.
    original_ = File().SaveBuffer();
    return Level::Benign;
  }

  // The base handles the event first and its level is returned unchanged. That handling may close
  // the window, hence the test of Win and IsOpen before the lines are shown again with whatever
  // the event changed.
  int TakeEvent() override {
    const int level = DocumentForm::TakeEvent();
    if (Win && Win->IsOpen() && Request != Request::View) lines_.Show();
    return level;
  }

  int TakeCompleted() override {
    if (Request != Request::View) {
      // Update brings the screen's values into the buffer that ComposeName and the date check
      // read, so it has to come first. The full name is composed again although the name entries
      // do it when accepted, so that a driver saved without touching them also gets a name that
      // matches its parts.
      Update();
      ComposeName();
      // The leaving date is checked again, as when it is accepted.
      if (TOPE.KVL03630 != 0 && TOPE.KVL03630 < TOPE.KVL03628) {
        // A leaving date of 0 means none and is not compared, and leaving on the day of
        // registration passes: with registration at 80000, 79999 stops here and 80000 goes on.
        // Returning Notify before the base is called keeps the form from completing.
        WrongLeaving();
        return Level::Notify;
      }
    }
    return DocumentForm::TakeCompleted();
  }

  // The tests run from left to right and the question comes last, so it is asked only when all the
  // others hold. Changed and LinesChanged must both be false, because in those cases the base and
  // the lines do the asking and the user would otherwise be asked twice. A form that is viewing,
  // already completed or closing down does not ask here.
  int TakeCloseEvent() override {
    // Taxi data changed alone asks as a changed driver does (changed lines
    // ask by themselves).
    if (Event() != ui::EventKind::CloseDown && Response != Response::Completed && Request != Request::View &&
        !Changed() && !LinesChanged() && TaxiChanged() && File().Errors().Throw(Msg::ConfirmCancel) != Level::Benign) {
      // The user chose to stay. The response is put back to 0 and the base is not called, so the
      // form remains open with its changes.
      SetResponse(0);
      return Level::Notify;
    }
    return DocumentForm::TakeCloseEvent();
  }


 protected:
  // Once the lines are written: what the leaving date closes and the taxi
  // data, in the same transaction.
  int SaveAfterLines(SaveFailure& failure) override {
    // The key under which both the units and the taxi data are written, taken from the driver's
    // buffer once for the two calls.
    const ULONG driver = TOPE.KVL03601;
    // Called at each save that gets this far, also for a driver who stays, whose leaving date is
    // then 0. When it returns false, the taxi data is not written and Notify goes back to the
    // save, with failure passed along to carry the details.
    if (!drivers::CloseUnitsOfLeavingDriver(driver, TOPE.KVL03630, TOPE.KVL03631, failure)) return Level::Notify;
    // Writes taxi_ as the screen left it, whether or not it differs from taxiLoaded_. The base's
    // own step follows only when both writings went through.
    if (!drivers::WriteTaxiData(driver, taxi_, failure)) return Level::Notify;
    return DocumentForm::SaveAfterLines(failure);
  }

 private:
  // Changes the buffer only and displays nothing. It serves as the accepted step of the three name
  // entries and is run once more by TakeCompleted, so the full name is always derived from the
  // parts and not typed.
  void ComposeName() {
    TOPE.KVL03402 = drivers::FullName(TOPE.KVL034021.View(), TOPE.KVL034022.View(), TOPE.KVL036023.View());
  }

  // Lets the user pick a date for one field and tells whether one was picked. It is a template so
  // that date fields of different integer types can be passed by reference: the value goes to the
  // calendar as a LONG and comes back in the field's own type. On false the field is unchanged,
  // and callers must not run the steps that follow a new date.
  template <class Date>
  bool AskDate(Date& date, const char* caption) {
    // The calendar buttons are wired to work while viewing too, so the refusal to change a date
    // then has to be made here.
    if (Request == Request::View) return false;
    // Display below redraws the screen from the buffers. Without this call first, text typed in
    // other fields but not yet stored would be replaced by the older values.
    Update();
    CalendarClass calendar;
    if (!calendar.Ask(caption, static_cast<LONG>(date))) return false;
    date = static_cast<Date>(calendar.SelectedDate);
    Win->Display();
    return true;
  }

  // Warns and puts the focus back on the leaving date, but does not stop anything by itself;
  // TakeCompleted returns Notify on its own after calling it.
  void WrongLeaving() {
    ui::MESSAGE(kWrongLeaving, kNotice, ui::MessageIcon::Asterisk);
    Win->Select(kLeaving);
  }

  // A leaving date asks for its reason; none has none.
  void ApplyLeaving(bool accepted) {
    // Zero stands for no date; the whole state of the reason's fields follows from this one test.
    const bool dated = TOPE.KVL03630 != 0;
    // Set before the return for viewing, so the look-up's own rule matches the date in that mode
    // as well. The pointer is tested because LookUpOf may find no look-up for the control.
    if (FieldLookUp* reason = fields_.LookUpOf(kReason)) reason->keyRequired = dated;
    if (Request == Request::View) return;
    Win->Set(kReason, ui::Prop::Required, dated);
    for (ui::ControlId c : {kReason, kReasonButton}) Win->Set(c, ui::Prop::Disable, !dated);
    if (!accepted) return;
    if (!dated) {
      // The code is cleared before Reset, so that what Reset works out starts from a driver
      // without a reason and not from the one just given up.
      TOPE.KVL03631 = 0;
      Reset(true);
    }
    // Displayed before the message or the change of focus below, so the user sees the reason's
    // fields already in their new state.
    Win->Display();
    // Dates are compared as day numbers, and the same day is accepted. Here the wrong date is only
    // pointed out, and the user may still go on to other fields; the refusal comes when the form
    // is completed.
    if (dated && TOPE.KVL03630 < TOPE.KVL03628) WrongLeaving();
    else if (dated) Win->Select(kReason);
  }

  void ApplyRelative(bool accepted) {
    // The number alone decides, not the long-distance code beside it: a code without a number
    // leaves the name and kinship disabled.
    const bool phone = TOPE.KVL03618 != 0;
    if (Request == Request::View) return;
    for (ui::ControlId c : {kRelativeName, kKinship}) Win->Set(c, ui::Prop::Disable, !phone);
    // Only the name becomes compulsory with a phone; the kinship gets a default below instead.
    Win->Set(kRelativeName, ui::Prop::Required, phone);
    if (!accepted) return;
    if (phone) {
      // Filled only when blank, so correcting the number of a relative already entered as "Madre"
      // keeps that choice.
      if (TOPE.KVL03616.Blank()) TOPE.KVL03616 = "Padre";
    } else {
      // Without a number both fields are disabled, so they are emptied too; otherwise the driver
      // would be saved with a relative the user can no longer edit.
      TOPE.KVL03615.Clear();
      TOPE.KVL03616.Clear();
    }
    Win->Display();
    if (phone) Win->Select(kRelativeName);
  }

  // One method for both licences: the id of the number's entry picks the fields, and an id other
  // than kStateLicence is taken as the federal one. Without a number, the class, expiry date and
  // calendar are disabled; with one, the date is compulsory.
  void ApplyLicence(ui::ControlId number, bool accepted) {
    const bool state = number == kStateLicence;
    const bool given = state ? !TOPE.KVL03619.Blank() : !TOPE.KVL03622.Blank();
    const ui::ControlId klass = state ? kStateClass : kFederalClass;
    const ui::ControlId expiry = state ? kStateExpiry : kFederalExpiry;
    const ui::ControlId calendar = state ? kStateExpiryButton : kFederalExpiryButton;
    if (Request == Request::View) return;
    for (ui::ControlId c : {klass, expiry, calendar}) Win->Set(c, ui::Prop::Disable, !given);
    Win->Set(expiry, ui::Prop::Required, given);
    if (!accepted) return;
    // References, not copies, so that the assignments below reach the chosen licence's fields in
    // the driver's buffer.
    Str<20>& licenceClass = state ? TOPE.KVL03620 : TOPE.KVL03623;
    LONG& expires = state ? TOPE.KVL03621 : TOPE.KVL03624;
    if (given) {
      // Set each time the number is accepted, whatever the class held before; the focus then goes
      // to the class so that the user can choose another. Both texts have to be choices of their
      // drop lists in DriverWindow.
      licenceClass = state ? "Chofer" : "Categoría B";
    } else {
      // A licence without a number keeps neither class nor date. The date goes back to 0, which
      // its picture shows as blank.
      licenceClass.Clear();
      expires = 0;
    }
    Win->Display();
    if (given) Win->Select(klass);
  }

  // The base's picture follows the credit type; without a credit its
  // fields are disabled and keep their values.
  void ApplyCredit() {
    // Clipped before comparing because the field may carry trailing blanks. This method changes no
    // stored value, which is why it needs no accepted argument and serves both Init and the drop
    // list.
    const bool credit = text::Clip(TOPE.KVL03636.View()) != kNone;
    // Done before the return for viewing, so that a viewed driver's base also has the decimals of
    // its credit type. The control is declared with one fixed picture and would otherwise keep it:
    // a "Porcentaje" credit calls for two decimals here, not the four declared.
    Win->Set(kCreditBase, ui::Prop::Picture, drivers::CreditBasePicture(TOPE.KVL03636.View()));
    Win->Display(kCreditBase);
    if (Request == Request::View) return;
    Win->Set(kCreditBase, ui::Prop::Required, credit);
    for (ui::ControlId c : {kCreditBase, kCreditNumber, kCreditStart, kCreditStartButton, kCreditBalance})
      Win->Set(c, ui::Prop::Disable, !credit);
  }

  // Brings the image into line with the stored path. It is called when the form opens and again
  // after a new choice, so both cases follow the same rule.
  void ShowPhoto() {
    const std::string photo(TOPE.KVL03632.Clip());
    if (photo.empty()) {
      // Hidden rather than emptied, so a picture shown earlier does not stay on the tab of a
      // driver without one.
      Win->Hide(kPhoto);
      return;
    }
    // The file is set while the control may still be hidden, and it is unhidden afterwards, so an
    // earlier picture does not appear first.
    Win->Set(kPhoto, ui::Prop::File, photo);
    Win->Unhide(kPhoto);
  }

  // A cancelled dialog keeps the stored path.
  void ChoosePhoto() {
    // The button answers while viewing too, so the path is protected by this test.
    if (Request == Request::View) return;
    Update();
    // Works on a copy of the path: the dialog starts from the present file and may write to the
    // variable without touching the driver's field.
    std::string chosen(TOPE.KVL03632.Clip());
    // Evaluated in order: a cancelled dialog ends it at once, then an empty choice, and last a
    // path that does not fit the field. In all three cases the function returns before the field
    // is assigned.
    if (!ui::FILEDIALOG("Busca archivo de fotografía", chosen,
                        "Todos los Formatos|*.JPG;*.GIF;*.BMP|JPEG|*.JPG|GIF|*.GIF|BitMap|*.BMP|All Files|*.*",
                        ui::file::KeepDir) ||
        text::Clip(chosen).empty() || !ChosenPathFits(TOPE.KVL03632, chosen))
      return;
    TOPE.KVL03632 = chosen;
    Win->Display();
    ShowPhoto();
  }

  bool TaxiChanged() {
    // Brings the values on the screen into taxi_ before comparing, so an edit still sitting in a
    // control counts. Calling this test therefore stores the screen into the buffers as a side
    // effect.
    Update();
    return !EqualRecords(Access::KVL20400->Desc(), &taxiLoaded_, &taxi_);
  }

  // The paperwork report: the lines as they are in the form, saved or not.
  // The calendars' steps (they run while viewing too).
  void RegisteredPressed() { AskDate(TOPE.KVL03628, "Selecciona Fecha"); }
  void LeavingPressed() {
    // The calendar writes the field directly and not through the entry, so the steps of an
    // accepted leaving date are run here, and only when a date was really picked.
    if (AskDate(TOPE.KVL03630, "Selecciona Fecha")) ApplyLeaving(true);
  }
  // This date and the three below control no other field, so nothing follows the choice and the
  // result of AskDate is not used.
  void LastDepositPressed() { AskDate(TOPE.KVL03629, "Selecciona Fecha"); }
  void StateExpiryPressed() { AskDate(TOPE.KVL03621, "Selecciona Fecha"); }
  void FederalExpiryPressed() { AskDate(TOPE.KVL03624, "Selecciona Fecha"); }
  void CreditStartPressed() { AskDate(TOPE.KVL03639, "Seleccione Fecha"); }

  void PrintLines() {
    // The report is made from the form's data, so values just typed, such as the driver's name in
    // the heading, are stored first.
    Update();
    // Fill puts the lines into print_ and returns false when there is nothing to print; the
    // message then takes the place of an empty report.
    if (!lines_.Fill(print_)) {
      ui::MESSAGE("No hay registros para imprimir ... ", kNotice, ui::MessageIcon::None, ui::button::Ok);
      return;
    }
    print_.ENCAB = "RELACION DE TRAMITES DE " + text::Upper(Noun(3)) + " " + std::string(TOPE.KVL03402.Clip());
    // The report procedure takes no arguments, so its data is handed over through this local
    // object. It must stay alive until the call below returns, so it cannot be moved into a
    // smaller block.
    catalog::PrintInUse use(print_);
    ReporteKVL03640();
  }

  // This and the next two members are references to objects that UpdateKVL03600 owns; they have to
  // outlive the form, which is why they are declared before it there.
  FormFields& fields_;
  paperwork::PaperworkLines& lines_;
  // The same object that the window's controls are bound to, so what the user types on the fourth
  // tab is what SaveAfterLines writes.
  KVL20400& taxi_;
  // The taxi data as read by Init, kept only to compare with; it starts as zeros and is not
  // written back.
  KVL20400 taxiLoaded_{};
  // A member and not a local, so it is reused from one printing to the next and each one fills it
  // again.
  catalog::PrintData print_;
};

// Describes the whole window before the form exists. The controls are bound by reference to TOPE
// and taxi, and their steps are given as pointers to DriverForm methods, which run later on the
// form that is started with these same fields. The lines and the taxi row passed here must
// therefore be the ones the form receives.
ui::WindowModel DriverWindow(FormFields& f, paperwork::PaperworkLines& lines, KVL20400& taxi) {
  // Prompts and groups are made through the form's fields, which number them from kUnnamed; that
  // is why neither helper takes an id.
  const auto prompt = [&f](const std::string& text) { return f.Prompt(text); };
  const auto group = [&f](const char* text, std::initializer_list<Piece> children) { return f.Group(text, children); };
  // Gives only the bare button. Its step is added at each use, since every calendar fills a
  // different date.
  const auto calendar = [](ui::ControlId id, const char* name) { return d::Finder(id, name, "Calendario"); };
  const std::string noun = Noun(3);
  // The picture gets a fixed space of 191 by 206 and is stretched to it, so a photo of another
  // size does not alter the layout.
  ui::Control photo = d::Sized(d::Image(kPhoto, ""), 191, 206);
  photo.stretch = true;
  // Shared by the phones of the driver and of the relative; the guarantor's phone has its own
  // picture, so a change here does not reach it.
  const char* phonePicture = "@P<<##-##-##PB";
  const char* ladaPicture = "@P(<<#)PB";
  using F = DriverForm;

  ui::WindowModel m;
  m.title = "UpdateKVL03600";
  m.controls = Controls(
      {d::Sheet(
           kSheet,
           {d::Tab(
                kTabGeneral, "&1) Datos Generales",
                {group("Datos Generales",
                       {prompt("Identificador:"),
                        f.Entry(kId, TOPE.KVL03601, "@n_6").Tip("Identificador del Operador").ReadOnly().NoHistory(),
                        prompt("Apellido Paterno:"),
                        f.Entry(kPaternal, TOPE.KVL034021, "@s20")
                            .Tip("Apellido Paterno")
                            .Accepted(Calls(&F::ComposeName)),
                        prompt("Apellido Materno:"),
                        f.Entry(kMaternal, TOPE.KVL034022, "@s20")
                            .Tip("Apellido Materno")
                            .Accepted(Calls(&F::ComposeName)),
                        prompt("Nombre(s):"),
                        f.Entry(kGiven, TOPE.KVL036023, "@s20")
                            .Tip("Nombre(s)")
                            .Required()
                            .Accepted(Calls(&F::ComposeName)),
                        prompt("Apodo:"), f.Entry(kNick, TOPE.KVL03603, "@s40").Tip("Apodo")}),
                 group("Dirección",
                       {f.Entry(kStreet, TOPE.KVL03604, "@s40").Tip("Dirección (Calle y Número)"),
                        f.Entry(kBetween, TOPE.KVL03605, "@s40").Tip("Dirección (Entre Calles)"),
                        f.Entry(kNeighbourhood, TOPE.KVL03606, "@s40").Tip("Dirección (Colonia)"), prompt("Ciudad:"),
                        f.Entry(kCity, TOPE.KVL03607, "@n_4")
                            .Tip("Identificador de Ciudad")
                            .LookUp(Access::KVL01200, KVL01200::PKID_CIUDAD, "BrowseKVL01200", CCIU.KVL01202)
                            .Button("Busca Ciudad", "?BuscaCiudad", kCityButton)
                            .Shown("@s15", "", kCityName),
                        prompt("Estado:"),
                        f.Entry(kState, TOPE.KVL03608, "@n3")
                            .Tip("Identificador de Estado")
                            .LookUp(Access::KVL01300, KVL01300::PKID_ESTADO, "BrowseKVL01300", CEST.KVL01302)
                            .Button("Busca Estado", "?BuscaEstado", kStateButton)
                            .Shown("@s15", "", kStateName),
                        prompt("Código Postal:"), f.Entry(kPostalCode, TOPE.KVL03609, "@n05").Tip("Código Postal"),
                        prompt("Teléfono:"), f.Entry(kLada, TOPE.KVL03610, ladaPicture).Tip("Clave de Larga Distancia"),
                        f.Entry(kPhone, TOPE.KVL03611, phonePicture).Tip("Teléfono")}),
                 group(
                     "Altas y Bajas",
                     {prompt("Fecha de Alta:"),
                      f.Entry(kRegistered, TOPE.KVL03628, "@d06b").Tip("Fecha de Alta").Required(),
                      f.Accepted(calendar(kRegisteredButton, "?CalendarioAlta"), Calls(&F::RegisteredPressed),
                                 WhileViewing),
                      prompt("Fecha de Baja:"),
                      f.Entry(kLeaving, TOPE.KVL03630, "@d06b")
                          .Tip("Fecha de Baja")
                          .Accepted(Calls(&F::ApplyLeaving, true)),
                      f.Accepted(calendar(kLeavingButton, "?CalendarioBaja"), Calls(&F::LeavingPressed), WhileViewing),
                      prompt("Motivo de Baja:"),
                      f.Entry(kReason, TOPE.KVL03631, "@n_3")
                          .Tip("Identificador del Motivo de Baja")
                          .LookUp(Access::KVL00500, KVL00500::PKID_MOTIVOBAJA, "BrowseKVL00500", MOT.KVL00502)
                          .Button("Busca Motivo de Baja", "?BuscaMotivo", kReasonButton)
                          .Shown("@s30", "", kReasonName)}),
                 group(
                     "Datos Familiares",
                     {prompt("Teléfono:"),
                      f.Entry(kRelativeLada, TOPE.KVL03617, ladaPicture).Tip("Clave de Larga Distancia"),
                      f.Entry(kRelativePhone, TOPE.KVL03618, phonePicture)
                          .Tip("Teléfono")
                          .Accepted(Calls(&F::ApplyRelative, true)),
                      prompt("Nombre:"), f.Entry(kRelativeName, TOPE.KVL03615, "@s40").Tip("Nombre de algún familiar"),
                      prompt("Parentesco:"),
                      f.DropList(kKinship, TOPE.KVL03616,
                                 {"Padre", "Madre", "Esposo(a)", "Hijo(a)", "Tío(a)", "Primo(a)", "Sobrino(a)", "Otro"})
                          .Tip("Parentesco")}),
                 group("Registros",
                       {prompt("Reg. Fed. Cont.:"), f.Entry(kRfc, TOPE.KVL03612, "@s15").Tip("Reg. Fed. Cont.").Upper(),
                        prompt("C.U.R.P.:"), f.Entry(kCurp, TOPE.KVL03613, "@s20").Tip("C.U.R.P.").Upper(),
                        prompt("Afil. al IMSS:"),
                        f.Entry(kImss, TOPE.KVL03614, "@s15").Tip("Número de Afiliación al IMSS")}),
                 group("Depósitos",
                       {prompt("Banco de Depósito:"),
                        f.Entry(kBank, TOPE.KVL03625, "@n_3")
                            .Tip("Identificador del Banco de Depósito")
                            .LookUp(Access::KVL03700, KVL03700::PKID_BANCO, "BrowseKVL03700", BDEP.KVL03702)
                            .Button("Busca Banco de Depósito", "?BuscaBanco", kBankButton)
                            .Shown("@s30", "", kBankName),
                        prompt("Cuenta Bancaria:"), f.Entry(kAccount, TOPE.KVL03626, "@s30").Tip("Cuenta Bancaria"),
                        prompt("Limite de Depósitos:"),
                        f.Entry(kDepositLimit, TOPE.KVL03627, "@n-14.2").Tip("Limite de Depósitos"),
                        prompt("Ultimo Depósito:"),
                        f.Entry(kLastDeposit, TOPE.KVL03629, "@d06b").Tip("Fecha del Ultimo Depósito"),
                        f.Accepted(calendar(kLastDepositButton, "?CalendarioDeposito"), Calls(&F::LastDepositPressed),
                                   WhileViewing)})}),
            d::Tab(
                kTabMore, "&2) Datos Complementarios",
                {group("Licencia Estatal",
                       {prompt("Número de Licencia:"),
                        f.Entry(kStateLicence, TOPE.KVL03619, "@s20")
                            .Tip("Número de licencia estatal")
                            .Accepted(Calls(&F::ApplyLicence, kStateLicence, true)),
                        prompt("Clase:"),
                        f.DropList(kStateClass, TOPE.KVL03620, {"Chofer", "Automovilista"}).Tip("Clase de Licencia"),
                        prompt("Fecha de vencimiento:"),
                        f.Entry(kStateExpiry, TOPE.KVL03621, "@d06b").Tip("Fecha de vencimiento"),
                        f.Accepted(calendar(kStateExpiryButton, "?CalendarioEstatal"), Calls(&F::StateExpiryPressed),
                                   WhileViewing)}),
                 group("Licencia Federal", {prompt("Número de Licencia"),
                                            f.Entry(kFederalLicence, TOPE.KVL03622, "@s20")
                                                .Tip("Número de licencia federal")
                                                .Accepted(Calls(&F::ApplyLicence, kFederalLicence, true)),
                                            prompt("Clase:"),
                                            f.DropList(kFederalClass, TOPE.KVL03623,
                                                       {"Categoría A", "Categoría B", "Categoría C", "Categoría D",
                                                        "Categoría E", "Categoría F"})
                                                .Tip("Clase de Licencia"),
                                            prompt("Fecha de vencimiento:"),
                                            f.Entry(kFederalExpiry, TOPE.KVL03624, "@d06b").Tip("Fecha de vencimiento"),
                                            f.Accepted(calendar(kFederalExpiryButton, "?CalendarioFederal"),
                                                       Calls(&F::FederalExpiryPressed), WhileViewing)}),
                 group(
                     "Datos para Nómina",
                     {prompt("Ultima Liquidación"),
                      prompt("Folio:"),
                      f.Entry(kLastFolio, TOPE.KVL03641, "@n_6b").ReadOnly().NoHistory(),
                      prompt("Fecha:"),
                      f.Entry(kLastDate, TOPE.KVL03642, "@d06B").ReadOnly().NoHistory(),
                      prompt("Comisión:"),
                      prompt("Sencillo:"),
                      f.Entry(kCommissionSingle, TOPE.KVL03664, "@N-8.2~%~").Tip("Porcentaje de Comisión"),
                      prompt("FULL:"),
                      f.Entry(kCommissionFull, TOPE.KVL03665, "@N-8.2~%~").Tip("Porcentaje de comisión de operadores"),
                      prompt("Tipo de " + noun + ":"),
                      f.Entry(kDriverType, TOPE.KVL03643, "@n_3")
                          .Tip("Identificador de Tipo de " + noun)
                          .LookUp(Access::KVL03620, KVL03620::PKID_TOPERA, "BrowseKVL03620", TCTA.KVL03622)
                          .Button("Busca Tipo de " + noun, "?BuscaTipoOperador", kDriverTypeButton)
                          .Shown("@s20", "", kDriverTypeName),
                      prompt("Area Geográfica:"),
                      f.Entry(kArea, TOPE.KVL03644, "@n_3")
                          .Tip("Identificador de Area Geográfica")
                          .LookUp(Access::KVL07420, KVL07420::PKID_AREA, "BrowseKVL07420", TAGE.KVL07422)
                          .Button("Busca Area Geográfica", "?BuscaArea", kAreaButton)
                          .Shown("@s20", "", kAreaName),
                      prompt("Salario Diario:"),
                      f.Entry(kDailyWage, TOPE.KVL03634, "@n-11.2").Tip("Salario Diario"),
                      prompt("Salario Integrado:"),
                      f.Entry(kIntegratedWage, TOPE.KVL03635, "@n-11.2").Tip("Salario Diario Integrado"),
                      prompt("I.S.S.S. Diario:"),
                      f.Entry(kIsss, TOPE.KVL03662, "@n-14.2").Tip("Importe Diario de ISSS"),
                      prompt("Crédito INFONAVIT:"),
                      f.DropList(kCreditType, TOPE.KVL03636, {"Ninguno", "Porcentaje", "Monetaria", "Veces SMDF"})
                          .Tip("Tipo de crédito INFONAVIT")
                          .Accepted(Calls(&F::ApplyCredit)),
                      prompt("Base para el calculo:"),
                      f.Entry(kCreditBase, TOPE.KVL03637, "@n-13.4").Tip("Base para el calculo de INFONAVIT"),
                      prompt("Numero de Crédito:"),
                      f.Entry(kCreditNumber, TOPE.KVL03638, "@s15").Tip("Numero de Crédito"),
                      prompt("Fecha de Inicio:"),
                      f.Entry(kCreditStart, TOPE.KVL03639, "@d06b").Tip("Fecha de Inicio"),
                      f.Accepted(calendar(kCreditStartButton, "?CalendarioCredito"), Calls(&F::CreditStartPressed),
                                 WhileViewing),
                      prompt("Saldo:"),
                      f.Entry(kCreditBalance, TOPE.KVL03640, "@n-14.2").Tip("Saldo del Crédito INFONAVIT")})}),
            d::Tab(kTabPaperwork, "&3) Trámites", lines.Controls([&f](ui::Control report) {
              // The lines build their own controls and pass their report button through this
              // function, which is where PrintLines gets attached. It is wired for viewing as
              // well, but Init disables the button in that mode.
              return f.Accepted(report, Calls(&F::PrintLines), WhileViewing);
            })),
            d::Tab(
                kTabTaxi, "&4) Datos del Aval",
                Controls(
                    {f.Check(kSavings, "¿ Aplica Fondo de Ahorro ?", taxi.KVL20402)
                         .Use(KVL20400::F::KVL20402)
                         .Tip("¿ Aplica Fondo de Ahorro ?"),
                     prompt("Fondo de Ahorro:"),
                     f.Entry(kSavingsAmount, taxi.KVL20410, "@n-10.2")
                         .Use(KVL20400::F::KVL20410)
                         .Tip("Importe de Aportación de Fondo de Ahorro"),
                     prompt("Días de Renta:"),
                     f.Check(kSunday, "Do", taxi.KVL20403).Use(KVL20400::F::KVL20403).Tip("Domingo"),
                     f.Check(kMonday, "Lu", taxi.KVL20404).Use(KVL20400::F::KVL20404).Tip("Lunes"),
                     f.Check(kTuesday, "Ma", taxi.KVL20405).Use(KVL20400::F::KVL20405).Tip("Martes"),
                     f.Check(kWednesday, "Mi", taxi.KVL20406).Use(KVL20400::F::KVL20406).Tip("Miércoles"),
                     f.Check(kThursday, "Ju", taxi.KVL20407).Use(KVL20400::F::KVL20407).Tip("Jueves"),
                     f.Check(kFriday, "Vi", taxi.KVL20408).Use(KVL20400::F::KVL20408).Tip("Viernes"),
                     f.Check(kSaturday, "Sa", taxi.KVL20409).Use(KVL20400::F::KVL20409).Tip("Sábado"),
                     prompt("Renta Diaria:"),
                     f.Entry(kRent, taxi.KVL20411, "@n-14.2").Use(KVL20400::F::KVL20411).Tip("Importe de Renta Diaria"),
                     prompt("Faltas:"),
                     f.Entry(kAbsences, taxi.KVL20425, "@n_3").Use(KVL20400::F::KVL20425).Tip("Días de Faltas"),
                     group(
                         "Datos del Aval",
                         {prompt("Nombre:"),
                          f.Entry(kGuarantor, taxi.KVL20412, "@s60").Use(KVL20400::F::KVL20412).Tip("Nombre del Aval"),
                          prompt("Calle y Número:"),
                          f.Entry(kGuarantorStreet, taxi.KVL20413, "@s40")
                              .Use(KVL20400::F::KVL20413)
                              .Tip("Dirección (Calle y Número)"),
                          prompt("Entre Calles:"),
                          f.Entry(kGuarantorBetween, taxi.KVL20414, "@s40")
                              .Use(KVL20400::F::KVL20414)
                              .Tip("Dirección (Entre Calles)"),
                          prompt("Colonia:"),
                          f.Entry(kGuarantorNeighbourhood, taxi.KVL20415, "@s40")
                              .Use(KVL20400::F::KVL20415)
                              .Tip("Dirección (Colonia)"),
                          prompt("Ciudad:"),
                          f.Entry(kGuarantorCity, taxi.KVL20416, "@n_3")
                              .Use(KVL20400::F::KVL20416)
                              .Tip("Identificador de Ciudad")
                              .LookUp(Access::KVL01200, KVL01200::PKID_CIUDAD, "BrowseKVL01200", CCIU.KVL01202)
                              .Button("Busca Ciudad", "?BuscaCiudadAval", kGuarantorCityButton)
                              .Shown("@s20", "", kGuarantorCityName)
                              .WhenCancelled(WhenCancelled::Clear),
                          prompt("Estado:"),
                          f.Entry(kGuarantorState, taxi.KVL20417, "@n3")
                              .Use(KVL20400::F::KVL20417)
                              .Tip("Identificador de Estado")
                              .LookUp(Access::KVL01300, KVL01300::PKID_ESTADO, "BrowseKVL01300", CEST.KVL01302)
                              .Button("Busca Estado", "?BuscaEstadoAval", kGuarantorStateButton)
                              .Shown("@s20", "", kGuarantorStateName)
                              .WhenCancelled(WhenCancelled::Clear),
                          prompt("Código Postal:"),
                          f.Entry(kGuarantorPostalCode, taxi.KVL20418, "@n05b")
                              .Use(KVL20400::F::KVL20418)
                              .Tip("Código Postal"),
                          prompt("Teléfono:"),
                          f.Entry(kGuarantorLada, taxi.KVL20419, ladaPicture)
                              .Use(KVL20400::F::KVL20419)
                              .Tip("Clave de Larga Distancia"),
                          f.Entry(kGuarantorPhone, taxi.KVL20420, "@P<<##-##-##Pb")
                              .Use(KVL20400::F::KVL20420)
                              .Tip("Teléfono"),
                          prompt("Reg. Fed. Cont.:"),
                          f.Entry(kGuarantorRfc, taxi.KVL20421, "@s15")
                              .Use(KVL20400::F::KVL20421)
                              .Tip("Reg. Fed. Cont.")
                              .Upper(),
                          prompt("C.U.R.P.:"),
                          f.Entry(kGuarantorCurp, taxi.KVL2022, "@s20").Use("DAOPE:KVL2022").Tip("C.U.R.P.").Upper(),
                          prompt("Documento:"),
                          f.Entry(kGuarantorDocument, taxi.KVL20423, "@s40")
                              .Use(KVL20400::F::KVL20423)
                              .Tip("Documento en Garantía"),
                          prompt("Referencia:"),
                          f.Entry(kGuarantorReference, taxi.KVL20424, "@s40")
                              .Use(KVL20400::F::KVL20424)
                              .Tip("Referencia")})})),
            d::Tab(kTabNotes, "5) Observaciones",
                   Controls({prompt("Observaciones:"), f.Text(kNotes, TOPE.KVL03633), prompt("Fotografía:"),
                             f.String(kPhotoPath, TOPE.KVL03632, "@s30"),
                             f.Accepted(d::Finder(kPhotoButton, "?BuscaFotografia", "Busca Fotografía"),
                                        Calls(&F::ChoosePhoto), WhileViewing),
                             photo}))}),
       d::Button(kOk, "&Acepta", true), d::Button(kCancel, "&Cancela")});
  return m;
}

}  // namespace

// Runs the form for the request left in GLOBALREQUEST. The order of the declarations is part of
// the design: the taxi row, lines, tables, fields and window come first because the form refers to
// them, and as locals are destroyed in reverse order, the form goes before they do.
void UpdateKVL03600() {
  // Copied before any of the set-up runs, so the choice of tables below rests on the request this
  // procedure was called with.
  const BYTE request = GLOBALREQUEST;
  KVL20400 taxi{};
  paperwork::PaperworkLines lines(Relate::KVL03640, KVL03640::FKID_OPERADOR, kPaperwork);
  DocumentTables tables(Relate::KVL03600);
  // The paperwork lines join the document's tables before the form is constructed with them; that
  // is how the form comes to treat them as part of the driver.
  tables.lines.push_back(lines.Table());
  FormFields fields(kUnnamed);
  // Building the model also records the look-ups and accepted steps in fields, so this has to come
  // before the form starts using them.
  ui::Window window(DriverWindow(fields, lines, taxi));
  std::vector<FileManager*> reads;
  // A deletion leaves the list empty, because Init then returns before reading the taxi data or
  // the settings. A new table read by Init or by the save has to be added here.
  if (request != Request::Delete)
    reads = {&*Access::KVL03640, &*Access::KVL20400, &*Access::KVL20000, &*Access::KVL03120, &*Access::KVL01600,
             &*Access::KVL03210, &*Access::KVL20100, &*Access::KVL20500};
  // Held by a local until the procedure ends, so the tables stay open for the whole run of the
  // form, its save included.
  OpenTables open(reads);

  DriverForm form(tables, fields, lines, taxi);
  // Ties the form to its fields and window and names the two closing buttons. It comes before the
  // lines are attached and before the run, which both need a form already set up.
  catalog::StartForm(form, fields, window, {"UpdateKVL03600", "Operador", kOk, kCancel});
  // The lines can be attached only now that the form exists; their table was the first one pushed
  // into tables.lines, at position 0.
  lines.Attach(form, 0);
  catalog::RunWithLines(form);
}

namespace {
// An object at namespace scope, so the procedure is registered by name while the program starts.
// Callers that open the form by name depend on this exact text.
ui::ProcedureRegistration registerDriverForm("UpdateKVL03600", UpdateKVL03600);
}  // namespace

}  // namespace kvl
