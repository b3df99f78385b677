// The unit form.
#include "common/fleet/unit_form.h"

#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/catalog/custom_form.h"
#include "common/drivers/driver_taxi.h"
#include "common/fleet/depreciation.h"
#include "common/kvlcom.h"
#include "common/nouns/nouns.h"
#include "common/paperwork/paperwork_lines.h"
#include "data/frame/globals.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/focus_highlight.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/calendar_date.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/catalogs.h"
#include "tables/collaborators.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/suppliers.h"
#include "tables/taxis.h"
#include "tables/traffic_aliases.h"
#include "tables/traffic_catalogs.h"
#include "tables/units.h"
#include "tables/warehouse_movements.h"

namespace kvl {

namespace fleet {

// Edits one unit in a three-tab window (general data, depreciation with the write-off, paperwork
// lines) and saves it with its satellite records. The entry procedure builds the window first,
// then the form that answers it, and both work on the same buffers: the unit record, a separate
// taxi record and the depreciation tab. Accepted entries run small steps that enable, empty or
// refill other fields. On save, the driver is checked again before the unit is written; once the
// lines are in, depreciation, taxi data and any write-off follow, and a failure in one stops the
// rest. The helpers at the top hold the taxi row and driver rules apart from the window.
std::string UnitPaperworkTitle(std::string_view noun, std::string_view economic) {
  return "RELACION DE TRAMITES DE " + text::Upper(text::Clip(noun)) + " " + std::string(text::Clip(economic));
}

// The key KVL20101 is left out on purpose: it is filled with the unit's id even when there is no
// taxi data. Scaled() compares the rent as a whole number, so a rent of 0.00 counts as empty,
// while 0.01 or a single date is enough to make the row worth storing.
bool UnitTaxiEmpty(const KVL20100& r) {
  return r.KVL20102.Scaled() == 0 && r.KVL20103 == 0 && r.KVL20104 == 0 && r.KVL20105 == 0 && r.KVL20106 == 0;
}

// Loads the unit's taxi data into the caller's record and tells whether a row was stored. With no
// row the caller gets a cleared record that still carries the unit's id, so the form can edit it
// like a stored one.
bool ReadUnitTaxi(ULONG unit, KVL20100& row) {
  FileManager& rows = *Access::KVL20100;
  // Unit 0 has no row to look for, so the fetch is skipped and the cleared buffer is used.
  const bool stored = unit != 0 && Fetch(KVL20100::PKID_UNIDAD, unit);
  // Without this, DAUNI could still hold the data of a unit read earlier, which would then be
  // copied into this one.
  if (!stored) rows.ClearBuffer();
  row = DAUNI;
  row.KVL20101 = unit;
  return stored;
}

// Writes the taxi data inside the caller's save. True means the row was written or there was
// nothing to write; false means failure holds the message for the user.
bool WriteUnitTaxi(ULONG unit, const KVL20100& row, SaveFailure& failure) {
  FileManager& rows = *Access::KVL20100;
  // The fetch must come before the edited data goes into DAUNI, since it loads that same buffer
  // and would overwrite the user's values. Its result also tells SaveWrite whether the row already
  // exists.
  const bool stored = Fetch(KVL20100::PKID_UNIDAD, unit);
  // A row never stored and left empty is not made; a stored one takes what
  // the user left, also nothing.
  if (!stored && UnitTaxiEmpty(row)) return true;
  DAUNI = row;
  // The key is set again from the argument, not trusted from the record: a unit being inserted may
  // have had another id, or none, when its taxi data was loaded.
  DAUNI.KVL20101 = unit;
  // The detail of the failed write stays in this local; the caller receives the fixed text set
  // below instead.
  SaveFailure quiet;
  if (SaveWrite(rows, stored, quiet)) return true;
  failure = {};
  failure.text = kUnitTaxiNotWritten;
  failure.caption = drivers::kNotice;
  return false;
}

// Gives the economic number of another unit that has this driver, or nothing when he is free. It
// reads through the alias AUNI, so the unit being edited in UNI is not disturbed. For example,
// with driver 7 on units 12 and 15, asking for unit 12 skips its own row and returns the number of
// unit 15.
std::optional<std::string> UnitOfDriver(ULONG driver, ULONG unit) {
  // Zero means no driver was given; several units may be without one, so it must not count as a
  // shared driver.
  if (driver == 0) return std::nullopt;
  FileManager& others = *Access::KVL03220;
  // Remembers whether this call opened the alias, so that it is closed below just in that case and
  // a file opened by the caller stays open.
  const bool opened = others.Open() == Level::Benign;
  std::optional<std::string> found;
  others.ClearBuffer();
  // The cleared buffer with just the driver set is the starting point for the driver key. The loop
  // then reads on until the driver changes, so the rows of other drivers are not searched.
  AUNI.KVL03220 = driver;
  if (others.SetAt(KVL03210::FKID_OPERADOR) == Level::Benign)
    while (others.TryNext() == Level::Benign && AUNI.KVL03220 == driver)
      if (AUNI.KVL03211 != unit) {
        // The number is copied to a string before the alias is closed, because the buffer may not
        // be relied on after that.
        found = std::string(AUNI.KVL03212.Clip());
        break;
      }
  if (opened) others.Close();
  return found;
}

}  // namespace fleet

namespace {

namespace d = ui::declare;

// Control ids, kept in separate blocks because the tabs number their own controls from a base
// handed to them: depreciation from 200, paperwork from 300, unnamed prompts and groups from 600.
// The write-off starts at 250, which leaves the depreciation tab the numbers 200 to 249. A new
// control must stay inside its block.
enum : ui::ControlId {
  kSheet = 10, kTabGeneral, kTabDepreciation, kTabPaperwork,
  kOk = 20, kCancel,
  // first tab
  kId = 100, kEconomic, kType, kTypeButton, kTypeName, kYear, kPlates, kMake, kModel, kCostCentre, kPartner,
  kPartnerButton, kPartnerName, kDriver, kDriverButton, kDriverName, kTrailers, kTrailerOne, kTrailerOneButton,
  kTrailerOneName, kTrailerLink, kTrailerLinkButton, kTrailerLinkName, kTrailerTwo, kTrailerTwoButton,
  kTrailerTwoName, kRent, kTaximeter, kTaximeterButton, kTaximeterName, kFrequency, kFrequencyButton,
  kFrequencyName, kAssigned, kDelivered, kNotes, kPolicy, kPolicyType, kExpiry, kExpiryButton, kInsurer,
  kInsurerButton, kInsurerName, kPolicyCost, kSerial, kEngine, kLoad, kFuel, kFuelButton, kFuelName, kFuelCapacity,
  kYield, kHours, kMinutes, kOdometer,
  // second tab: the depreciation tab's own, then the write-off
  kDepreciation = 200,
  kWriteOff = 250, kWriteOffButton, kReason, kReasonButton, kReasonName,
  // third tab: the paperwork lines' own
  kPaperwork = 300,
  kUnnamed = 600,  // prompts and groups are numbered from here
};

constexpr const char* kNotice = "A V I S O";

class UnitForm;
// Takes the form as a reference to a pointer because the window is built before the form exists.
// The steps declared in it read the pointer when they run, not when they are declared.
ui::WindowModel UnitWindow(FormFields& f, depreciation::DepreciationTab& depreciation, paperwork::PaperworkLines& lines,
                           KVL20100& taxi, UnitForm*& form);

// The form's behaviour on top of DocumentForm. It adds the taxi record, the depreciation tab and
// the driver check to the base form's life cycle, and hands over to the base in each overridden
// step unless its own part stops it.
class UnitForm : public DocumentForm {
  // Lets the window builder name private steps such as ApplyPolicy and PrintLines when it binds
  // them to controls.
  friend ui::WindowModel UnitWindow(FormFields& f, depreciation::DepreciationTab& depreciation,
                                    paperwork::PaperworkLines& lines, KVL20100& taxi, UnitForm*& form);

 public:
  // Keeps references to the fields, tabs and taxi record, so their owner must outlive the form.
  UnitForm(const DocumentTables& tables, FormFields& fields, depreciation::DepreciationTab& depreciation,
           paperwork::PaperworkLines& lines, KVL20100& taxi)
      : DocumentForm(tables), fields_(fields), depreciation_(depreciation), lines_(lines), taxi_(taxi) {
    // The save's transaction takes in every table a cascade from the unit
    // may write (its taxi data and assignments among them), the depreciation
    // row and the alias the driver is looked for in.
    for (FileManager* f : Relate::KVL03210->DependantReach())
      if (f != &File()) AddSaveFile(*f);
    AddSaveFile(*Access::KVL03230);
    AddSaveFile(*Access::KVL03220);
  }

  // Prepares the record and the window. The base must succeed before anything touches Win, and the
  // dependent data must be loaded before the first Display, since the window's entries show it
  // directly.
  int Init() override {
    // A delete request: no window; the unit (its taxi data with it) and its
    // depreciation row go together or not at all.
    if (GLOBALREQUEST == Request::Delete)
      return depreciation::DeleteRequest(*this, depreciation::kUnit, UNI.KVL03211);
    const int level = DocumentForm::Init();
    if (level != Level::Benign) return level;
    const std::string unit = Noun(1);
    if (Request == Request::View) Win->SetTitle("Consulta " + unit);
    // The id ties the taxi data, depreciation and paperwork lines to the unit, so it is closed for
    // entry on a stored one.
    if (Request == Request::Change) Win->Set(kId, ui::Prop::Disable, true);
    // False marks these three calls as the opening pass: they set the state of the controls from
    // the record without moving the focus as a user's entry would.
    ApplyPolicy(false);
    ApplyTrailers(false);
    ApplyWriteOff(false);
    depreciation_.Open(*this, UNI.KVL03211, Request == Request::Insert);
    fleet::ReadUnitTaxi(UNI.KVL03211, taxi_);
    // The copy against which TaxiChanged later compares; it must be taken before the user can edit
    // anything.
    taxiLoaded_ = taxi_;
    ShowLines();
    Reset(true);
    Win->Display();
    // Taken after the Apply steps, which may already have emptied trailers or the write-off
    // reason, so the copy holds the record as the form presents it.
    original_ = File().SaveBuffer();
    return Level::Benign;
  }

  // Shows the lines again after each event the base has handled. The base may have closed the
  // window in doing so, hence the test of Win before it is used.
  int TakeEvent() override {
    const int level = DocumentForm::TakeEvent();
    if (Win && Win->IsOpen() && Request != Request::View) ShowLines();
    return level;
  }

  // The depreciation tab's own controls answer first; the others declare
  // their steps (UnitWindow).
  int TakeAccepted() override {
    if (depreciation_.TakeAccepted(*this, Field())) return Level::Notify;
    return DocumentForm::TakeAccepted();
  }

  // Runs when the user accepts the form. The year is checked first, so a wrong one stops the
  // completion before the base starts the save.
  int TakeCompleted() override {
    // A model year out of the table's range says so, with the focus on it.
    if (Request != Request::View) {
      // Brings what is still on the screen into the record, so the check sees the year as typed.
      Update();
      const int year = File().FieldNumber(KVL03210::F::KVL03214);
      // The quiet check decides; the second call is made just for its error message. A valid year
      // therefore passes without a word.
      if (File().TryValidateField(year) != Level::Benign) {
        File().ValidateField(year);
        Win->Select(kYear);
        return Level::Notify;
      }
    }
    // While the base completes the form, the type's step may run again. The flag makes TypeTaken
    // return at once then, so a fuel type the user changed by hand after choosing the unit type is
    // not overwritten on accepting.
    completing_ = true;
    const int level = DocumentForm::TakeCompleted();
    completing_ = false;
    return level;
  }

  // Adds the question about losing changes for data the base does not compare. If just the daily
  // rent went from 100 to 120, Changed() is false but TaxiChanged() is true, so the question comes
  // from here. When the unit or its lines changed, this part stays silent, so the user is not
  // asked twice.
  int TakeCloseEvent() override {
    // Taxi or depreciation data changed alone ask as a changed unit does
    // (changed lines ask by themselves).
    if (Event() != ui::EventKind::CloseDown && Response != Response::Completed && Request != Request::View &&
        !Changed() && !LinesChanged() && (TaxiChanged() || depreciation_.Changed()) &&
        File().Errors().Throw(Msg::ConfirmCancel) != Level::Benign) {
      SetResponse(0);
      return Level::Notify;
    }
    return DocumentForm::TakeCloseEvent();
  }

  // Wraps the base save to tell one failure from the others. SaveBefore runs inside it and sets
  // driverTaken_; the driver is then cleared here, after the save has ended, and not in the middle
  // of it.
  int SaveRecord() override {
    // Reset on each attempt; a flag left from an earlier failed save would clear the driver on a
    // later failure that has nothing to do with him.
    driverTaken_ = false;
    const int level = DocumentForm::SaveRecord();
    // Another station gave the driver a unit meanwhile: he is cleared here
    // too, as when he is typed.
    if (level != Level::Benign && driverTaken_) ClearDriver();
    return level;
  }

  // The unit type sets the fuel type, each time one is typed or chosen.
  void TypeTaken() {
    // Bound to the type's look-up. The early return keeps the stored fuel type when viewing and
    // during completion.
    if (completing_ || Request == Request::View) return;
    // Takes the value from the type record just looked up in TUNI, so it must run after that
    // look-up. Any fuel type entered before is replaced.
    UNI.KVL03222 = static_cast<USHORT>(TUNI.KVL03203);
    // The entry shows a description beside the id, and changing the id in code does not refresh
    // it; the look-up is fetched again before the display.
    if (FieldLookUp* fuel = fields_.LookUpOf(kFuel)) fuel->Fetch();
    Win->Display();
  }

  // One driver per unit.
  void DriverTaken() {
    // Warns as soon as a driver is entered. This is a courtesy to the user; the check that decides
    // is repeated in SaveBefore, as another station may take the driver in between.
    if (Request == Request::View) return;
    if (const auto other = fleet::UnitOfDriver(UNI.KVL03220, UNI.KVL03211)) {
      ui::MESSAGE(fleet::kDriverTaken + *other, kNotice, ui::MessageIcon::Asterisk);
      ClearDriver();
    }
  }

 protected:
  // Inside the save, before the unit is written: the driver is looked for
  // again, now that no other station can write.
  int SaveBefore(SaveFailure& failure) override {
    // The same search as on entry, but the message travels in failure instead of a box, and the
    // flag tells SaveRecord why the save stopped.
    if (const auto other = fleet::UnitOfDriver(UNI.KVL03220, UNI.KVL03211)) {
      failure = {};
      failure.text = fleet::kDriverTaken + *other;
      failure.caption = kNotice;
      driverTaken_ = true;
      return Level::Notify;
    }
    return DocumentForm::SaveBefore(failure);
  }

  // Once the lines are written: the depreciation row, the taxi data, then
  // the write-off carried to it and to the driver's open assignments, in
  // the same transaction.
  int SaveAfterLines(SaveFailure& failure) override {
    // Each step returns Notify with failure filled by the step that failed, so the following ones
    // are not run. The taxi row is written before the delivery, because DeliverUnit carries the
    // write-off to data that must already be there.
    const ULONG unit = UNI.KVL03211;
    if (!depreciation_.Save(unit, failure)) return Level::Notify;
    if (!fleet::WriteUnitTaxi(unit, taxi_, failure)) return Level::Notify;
    // Zero is no write-off date, and then nothing is delivered. With a date, the driver, date and
    // reason are passed from the unit just saved.
    if (UNI.KVL03232 != 0 &&
        !drivers::DeliverUnit(unit, UNI.KVL03220, UNI.KVL03232, UNI.KVL03233, failure))
      return Level::Notify;
    return DocumentForm::SaveAfterLines(failure);
  }

 private:
  void ShowLines() {
    lines_.Show();
    // The relation prints only where its report is in the program.
    if (Request == Request::View || !ui::FindProcedure("ReporteKVL03240"))
      Win->Set(lines_.ReportButton(), ui::Prop::Disable, true);
  }

  // Leaves the form with no driver: the id goes to 0, the look-up is fetched to refresh the name
  // shown, and the focus returns to the entry. Shared by the check on entry and the one on saving.
  void ClearDriver() {
    Access::KVL03600->ClearBuffer();
    UNI.KVL03220 = 0;
    if (FieldLookUp* driver = fields_.LookUpOf(kDriver)) driver->Fetch();
    Win->Display();
    Win->Select(kDriver);
  }

  // A policy number enables its data and requires its expiry; without one
  // they are disabled and keep their values.
  void ApplyPolicy(bool accepted) {
    // Called with false on opening and with true from the policy entry; just the latter moves the
    // focus on to the policy type.
    if (Request == Request::View) return;
    // A number made of spaces counts as no policy.
    const bool policy = !UNI.KVL03227.Blank();
    for (ui::ControlId c : {kPolicyType, kExpiry, kExpiryButton, kInsurer, kInsurerButton, kPolicyCost})
      Win->Set(c, ui::Prop::Disable, !policy);
    // Requirement and access change together: a required expiry that is empty and disabled could
    // not be filled in by the user.
    Win->Set(kExpiry, ui::Prop::Required, policy);
    if (accepted && policy) Win->Select(kPolicyType);
  }

  // Without trailers, trailer one and trailer two are emptied; the link
  // trailer keeps its value.
  void ApplyTrailers(bool accepted) {
    // With trailers 15, 20 and 31 as one, link and two, clearing the check box leaves 0, 20 and 0.
    // The link trailer is disabled too, though its value stays.
    const bool trailers = UNI.KVL03234 == 1;
    if (!trailers) {
      UNI.KVL03235 = 0;
      UNI.KVL03237 = 0;
      // The descriptions are cleared by hand, as setting the ids to 0 does not touch the text kept
      // in each look-up.
      for (ui::ControlId c : {kTrailerOne, kTrailerTwo})
        if (FieldLookUp* l = fields_.LookUpOf(c)) l->text.clear();
    }
    if (Request != Request::View)
      for (ui::ControlId c : {kTrailerOne, kTrailerOneButton, kTrailerLink, kTrailerLinkButton, kTrailerTwo,
                              kTrailerTwoButton})
        Win->Set(c, ui::Prop::Disable, !trailers);
    if (accepted) Win->Display();
  }

  // A write-off date asks for its reason; none has none.
  void ApplyWriteOff(bool accepted) {
    // A date of 0 is no write-off. The record and the look-up are brought into line first, also
    // when viewing; the controls are changed after the return below.
    const bool dated = UNI.KVL03232 != 0;
    // The reason must be found in its catalog just while there is a date; otherwise an empty
    // reason of 0 has to pass.
    if (FieldLookUp* reason = fields_.LookUpOf(kReason)) reason->keyRequired = dated;
    if (!dated) {
      UNI.KVL03233 = 0;
      // Drops the reason last read, so its description does not linger beside the emptied id.
      Access::KVL00500->ClearBuffer();
      if (FieldLookUp* reason = fields_.LookUpOf(kReason)) reason->text.clear();
    }
    if (Request == Request::View) return;
    Win->Set(kReason, ui::Prop::Required, dated);
    for (ui::ControlId c : {kReason, kReasonButton}) Win->Set(c, ui::Prop::Disable, !dated);
    if (!accepted) return;
    Win->Display();
    if (dated) Win->Select(kReason);
  }

  bool TaxiChanged() {
    // Entries still on the screen are brought into the record first, or a value just typed would
    // be missed in the comparison.
    Update();
    return !EqualRecords(Access::KVL20100->Desc(), &taxiLoaded_, &taxi_);
  }

  // The relation of the lines as they are in the form, saved or not.
  // The calendars and the paperwork's report run while viewing too.
  void ExpiryPressed() { AskFormDate(*this, UNI.KVL03229); }
  void WriteOffPressed() {
    // A date chosen in the calendar takes the same path as a typed one; when none is chosen the
    // reason is left alone.
    if (AskFormDate(*this, UNI.KVL03232)) ApplyWriteOff(true);
  }

  // Prints the lines held by the form, so unsaved ones are included. Print data is filled first,
  // then the title, and the report reads both while it runs.
  void PrintLines() {
    // The report is found by name, so the form works in a program that does not contain it;
    // pressing the button then does nothing.
    const ui::Procedure report = ui::FindProcedure("ReporteKVL03240");
    if (!report) return;
    Update();
    // False means there are no lines; the user is told so and the report is not started.
    if (!lines_.Fill(print_)) {
      ui::MESSAGE("No hay registros para imprimir ... ", kNotice, ui::MessageIcon::None, ui::button::Ok);
      return;
    }
    print_.ENCAB = fleet::UnitPaperworkTitle(Noun(1), UNI.KVL03212.View());
    // Lives until the end of the method, so the print data stays in use for the whole run of the
    // report; it must be declared before the call.
    catalog::PrintInUse use(print_);
    report();
  }

  FormFields& fields_;
  depreciation::DepreciationTab& depreciation_;
  paperwork::PaperworkLines& lines_;
  // The record the taxi entries of the window write into; it belongs to the entry procedure and
  // reaches the file through WriteUnitTaxi.
  KVL20100& taxi_;
  KVL20100 taxiLoaded_{};
  catalog::PrintData print_;
  // Both are signals between methods during one call: completing_ from TakeCompleted to TypeTaken,
  // driverTaken_ from SaveBefore to SaveRecord.
  bool completing_ = false, driverTaken_ = false;
};

// Declares the whole window and binds its steps. Entries are bound to fields of UNI or of the taxi
// record, look-ups name the catalog browse to open, and labels take the program's own nouns for
// unit, trailer, driver and partner.
ui::WindowModel UnitWindow(FormFields& f, depreciation::DepreciationTab& depreciation,
                           paperwork::PaperworkLines& lines, KVL20100& taxi, UnitForm*& form) {
  using F = UnitForm;
  const auto prompt = [&f](const std::string& text) { return f.Prompt(text); };
  const auto group = [&f](const std::string& text, std::initializer_list<Piece> children) {
    return f.Group(text, children);
  };
  const auto calendar = [](ui::ControlId id, const char* name) { return d::Finder(id, name, "Calendario"); };
  const std::string unit = Noun(1), trailer = Noun(2), driver = Noun(3), partner = Noun(4);
  // A trailer: its entry, search button and economic number; cancelling the
  // picker leaves none.
  const auto trailerEntry = [&](ui::ControlId id, ULONG& field, const std::string& which, ui::ControlId button,
                                ui::ControlId shown, const char* name) {
    // The three trailers share this declaration and differ in field, ids and the word after the
    // noun, so a change here reaches all of them.
    return f.Entry(id, field, "@n_6")
        .Tip("Identificador de " + trailer + " " + which)
        .LookUp(Access::KVL03310, KVL03310::PKID_REMOLQUE, "BrowseKVL03310", REM.KVL03312)
        .Button("Busca " + trailer, name, button)
        .Shown("@s10", "", shown)
        .WhenCancelled(WhenCancelled::Clear);
  };

  // The depreciation data, and the write-off below them.
  std::vector<ui::Control> depreciationTab = depreciation.Controls(f);
  // The write-off goes after the depreciation tab's own controls, in one list, so both appear on
  // the second tab. Typing the date and choosing it in the calendar end in the same ApplyWriteOff.
  for (ui::Control& c : Controls(
           {prompt("Fecha de Baja:"),
            f.Entry(kWriteOff, UNI.KVL03232, "@d06b").Tip("Fecha de Baja").Accepted(Calls(&F::ApplyWriteOff, true)),
            f.Accepted(calendar(kWriteOffButton, "?CalendarioBaja"), Calls(&F::WriteOffPressed), WhileViewing),
            prompt("Motivo de Baja:"),
            f.Entry(kReason, UNI.KVL03233, "@n_3")
                .Tip("Identificador del Motivo de Baja")
                .LookUp(Access::KVL00500, KVL00500::PKID_MOTIVOBAJA, "BrowseKVL00500", MOT.KVL00502)
                .Button("Busca Motivo de Baja", "?BuscaMotivo", kReasonButton)
                .Shown("@s30", "", kReasonName)}))
    depreciationTab.push_back(std::move(c));

  ui::WindowModel m;
  m.title = "Actualiza KVL03210";
  m.at.w = 548;  // room for three groups side by side
  m.controls = Controls(
      {d::Sheet(
           kSheet,
           {d::Tab(
                kTabGeneral, "&1) Datos Generales",
                Controls(
                    {// Two rows of three groups side by side.
                     d::Sized(
                         group("Datos Generales",
                               {prompt("Identificador:"),
                                f.Entry(kId, UNI.KVL03211, "@n_6")
                                    .Tip("Identificador de " + unit)
                                    .ReadOnly()
                                    .NoHistory(),
                                prompt("Número económico:"),
                                f.Entry(kEconomic, UNI.KVL03212, "@s10")
                                    .Tip("Número económico")
                                    .Required(),
                                prompt("Tipo de " + unit + ":"),
                                f.Entry(kType, UNI.KVL03213, "@n_3")
                                    .Tip("Identificador del Tipo de " + unit)
                                    .Required()
                                    .LookUp(Access::KVL03200, KVL03200::PKID_TUNIDAD, "BrowseKVL03200", TUNI.KVL03202)
                                    .KeyRequired()
                                    .Button("Busca Tipo de " + unit, "?BuscaTipoUnidad", kTypeButton)
                                    .Shown("@s20", "", kTypeName)
                                    .Then([&form] {
                                      // The pointer is tested because this step is declared while
                                      // the form is still null; it is captured by reference, so
                                      // the value set later is the one seen here.
                                      if (form) form->TypeTaken();
                                    }),
                                prompt("Año:"),
                                f.Spin(kYear, UNI.KVL03214, 1900, 2100, "@n04").Tip("Año"),
                                prompt("Placas:"),
                                f.Entry(kPlates, UNI.KVL03217, "@s7").Tip("Placas").Required().Upper(),
                                prompt("Marca:"),
                                f.Entry(kMake, UNI.KVL03215, "@s30").Tip("Marca"),
                                prompt("Modelo:"),
                                f.Entry(kModel, UNI.KVL03216, "@s20").Tip("Modelo"),
                                prompt("Centro de Costo:"),
                                f.Entry(kCostCentre, UNI.KVL03241, "@s6").Tip("Centro de Costo"),
                                prompt(partner + ":"),
                                f.Entry(kPartner, UNI.KVL03219, "@n_3")
                                    .Tip("Identificador de " + partner)
                                    .LookUp(Access::KVL03100, KVL03100::PKID_SOCIO, "BrowseKVL03100", SOC.KVL03102)
                                    .Button("Busca " + partner, "?BuscaSocio", kPartnerButton)
                                    .Shown("@s20", "", kPartnerName),
                                prompt(driver + ":"),
                                f.Entry(kDriver, UNI.KVL03220, "@n_6")
                                    .Tip("Identificador de " + driver)
                                    .LookUp(Access::KVL03600, KVL03600::PKID_OPERADOR, "BrowseKVL03600", TOPE.KVL03402)
                                    .Button("Busca " + driver, "?BuscaOperador", kDriverButton)
                                    .Shown("@s20", "", kDriverName)
                                    .Then([&form] {
                                      // Same late binding as for the type: it runs through the
                                      // pointer once the form is there.
                                      if (form) form->DriverTaken();
                                    })}),
                         195),
                     d::Sized(group(NounPlural(trailer),
                                    {f.Check(kTrailers, "¿Requiere " + trailer + "?", UNI.KVL03234)
                                         .Tip("¿Requiere " + trailer + "?")
                                         .Accepted(Calls(&F::ApplyTrailers, true)),
                                     prompt(trailer + " Uno"),
                                     trailerEntry(kTrailerOne, UNI.KVL03235, "Uno", kTrailerOneButton, kTrailerOneName,
                                                  "?BuscaRemolqueUno"),
                                     prompt(trailer + " Enlace"),
                                     trailerEntry(kTrailerLink, UNI.KVL03236, "Enlace", kTrailerLinkButton,
                                                  kTrailerLinkName, "?BuscaRemolqueEnlace"),
                                     prompt(trailer + " Dos"),
                                     trailerEntry(kTrailerTwo, UNI.KVL03237, "Dos", kTrailerTwoButton, kTrailerTwoName,
                                                  "?BuscaRemolqueDos")}),
                              150),
                     d::Sized(
                         group(
                             "Datos Técnicos",
                             {prompt("Número de Serie:"), f.Entry(kSerial, UNI.KVL03218, "@s20").Tip("Número de Serie"),
                              prompt("Tipo de Motor:"), f.Entry(kEngine, UNI.KVL03221, "@s20").Tip("Tipo de Motor"),
                              prompt("Capacidad de Carga:"),
                              f.Entry(kLoad, UNI.KVL03225, "@s20").Tip("Capacidad de Carga"),
                              prompt("Tipo de Combustible:"),
                              f.Entry(kFuel, UNI.KVL03222, "@n1")
                                  .Tip("Tipo de Combustible")
                                  .LookUp(Access::KVL03820, KVL03820::PKID_COMBUSTIBLE, "BrowseKVL03820", TCOM.KVL03822)
                                  .Button("Busca Tipo de Combustible", "?BuscaCombustible", kFuelButton)
                                  .Shown("@s12", "", kFuelName),
                              prompt("Cap. de Combustible:"),
                              f.Entry(kFuelCapacity, UNI.KVL03223, "@n10").Tip("Capacidad de Combustible"),
                              prompt("Rendimiento:"), f.Entry(kYield, UNI.KVL03224, "@n-13.4").Tip("Rendimiento"),
                              prompt("Horas Acum.:"), f.Entry(kHours, UNI.KVL03239, "@n_6").Tip("Horas Acumuladas"),
                              prompt(":"), f.Entry(kMinutes, UNI.KVL03240, "@n02").Tip("Minutos Acumulados"),
                              prompt("U. Kilometraje:"),
                              f.Entry(kOdometer, UNI.KVL03238, "@n13").Tip("Ultimo Kilometraje Registrado")}),
                         170),
                     d::Sized(group("Datos del Seguro",
                                    {prompt("Póliza:"),
                                     f.Entry(kPolicy, UNI.KVL03227, "@s20")
                                         .Tip("Número de Póliza")
                                         .Accepted(Calls(&F::ApplyPolicy, true)),
                                     prompt("Tipo de Póliza:"),
                                     f.Entry(kPolicyType, UNI.KVL03228, "@s20").Tip("Tipo de Póliza"),
                                     prompt("F. Vencimiento:"),
                                     f.Entry(kExpiry, UNI.KVL03229, "@d06b").Tip("Fecha de vencimiento"),
                                     f.Accepted(calendar(kExpiryButton, "?CalendarioVencimiento"),
                                                Calls(&F::ExpiryPressed), WhileViewing),
                                     prompt("Aseguradora:"),
                                     f.Entry(kInsurer, UNI.KVL03226, "@n_3")
                                         .Tip("Identificador de la Aseguradora")
                                         .LookUp(Access::KVL03500, KVL03500::PKID_ASEGURADORA, "BrowseKVL03500",
                                                 ASEG.KVL03502)
                                         .Button("Busca Aseguradora", "?BuscaAseguradora", kInsurerButton)
                                         .Shown("@s20", "", kInsurerName),
                                     prompt("Costo:"),
                                     f.Entry(kPolicyCost, UNI.KVL03230, "@n-14.2").Tip("Costo de la Póliza")}),
                              195),
                     d::Sized(
                         group(
                             "Datos de Taxi",
                             {prompt("Renta Diaria:"),
                              f.Entry(kRent, taxi.KVL20102, "@n-10.2")
                                  .Use(KVL20100::F::KVL20102)
                                  .Tip("Importe de Renta Diaria"),
                              prompt("Taximetro:"),
                              f.Entry(kTaximeter, taxi.KVL20103, "@n_3")
                                  .Use(KVL20100::F::KVL20103)
                                  .Tip("Identificador del Taximetro")
                                  .LookUp(Access::KVL20200, KVL20200::PKID_TAXIMETRO, "BrowseKVL20200", TTAX.KVL20202)
                                  .Button("Busca Taximetro", "?BuscaTaximetro", kTaximeterButton)
                                  .Shown("@s20", "", kTaximeterName)
                                  .WhenCancelled(WhenCancelled::Clear),
                              prompt("Frecuencia:"),
                              f.Entry(kFrequency, taxi.KVL20104, "@n_3")
                                  .Use(KVL20100::F::KVL20104)
                                  .Tip("Identificador de la Frecuencia")
                                  .LookUp(Access::KVL20300, KVL20300::PKID_FRECUENCIA, "BrowseKVL20300", TFRE.KVL20302)
                                  .Button("Busca Frecuencia", "?BuscaFrecuencia", kFrequencyButton)
                                  .Shown("@s20", "", kFrequencyName)
                                  .WhenCancelled(WhenCancelled::Clear),
                              prompt("F.Asignación:"),
                              f.String(kAssigned, taxi.KVL20105, "@d06b").Use(KVL20100::F::KVL20105),
                              prompt("F.Entrega:"),
                              f.String(kDelivered, taxi.KVL20106, "@d06b").Use(KVL20100::F::KVL20106)}),
                         150),
                     d::Sized(group("Observaciones", {f.Text(kNotes, UNI.KVL03231)}), 175)})),
            d::Tab(kTabDepreciation, "&2) Datos de Depreciación", depreciationTab),
            d::Tab(kTabPaperwork, "&3) Trámites", lines.Controls([&f](ui::Control report) {
              // The lines make their own report button and pass it to this function, which ties it
              // to the form's PrintLines before it is placed on the tab.
              return f.Accepted(report, Calls(&F::PrintLines), WhileViewing);
            }))}),
       d::Button(kOk, "&Acepta", true), d::Button(kCancel, "&Cancela")});
  return m;
}

}  // namespace

// The entry point that other windows find by name. The order of the locals matters: the form
// refers to the tables, fields, tabs and taxi record, so they are declared before it and are
// destroyed after it.
void UpdateKVL03210() {
  // Kept at the start, so the choice of files below rests on the request this call was made with.
  const BYTE request = GLOBALREQUEST;
  KVL20100 taxi{};
  depreciation::DepreciationTab depreciation(depreciation::kUnit, kDepreciation);
  paperwork::PaperworkLines lines(Relate::KVL03240, KVL03240::FKID_UNIDAD, kPaperwork,
                                  paperwork::LinesLook{.promised = "F. Promesa"});
  DocumentTables tables(Relate::KVL03210);
  // The lines must be among the tables before the form is made from them.
  tables.lines.push_back(lines.Table());
  FormFields fields(kUnnamed);
  UnitForm* form = nullptr;
  ui::Window window(UnitWindow(fields, depreciation, lines, taxi, form));
  // Stays empty for a delete, which shows no window and so needs none of these files for display.
  std::vector<FileManager*> reads;
  if (request != Request::Delete)
    reads = {&*Access::KVL03240, &*Access::KVL20100, &*Access::KVL20500, &*Access::KVL03000,
             &*Access::KVL03120, &*Access::KVL01600, &*Access::KVL03220, &*Access::KVL03230,
             &*Access::KVL06000, &*Access::KVL00400};
  // Opened before the form starts and, as a local declared earlier, released after the form is
  // gone.
  OpenTables open(reads);

  UnitForm unitForm(tables, fields, depreciation, lines, taxi);
  // Must be set before the form starts, or the type and driver steps would find a null pointer and
  // do nothing.
  form = &unitForm;
  catalog::StartForm(unitForm, fields, window, {"UpdateKVL03210", Noun(1), kOk, kCancel});
  // Joins the lines to the form once it has been started with its window, and before it runs.
  lines.Attach(unitForm, 0);
  catalog::RunWithLines(unitForm);
}

namespace {
// A static object: its construction at program start registers the procedure, so callers can reach
// the form by its name without including its header.
ui::ProcedureRegistration registerUnitForm("UpdateKVL03210", UpdateKVL03210);
}  // namespace

}  // namespace kvl
