// The driver settlement form: one settlement of a driver for a period, with
// the four lists of the rows that carry its folio (trips, advances, trip
// movements, fuel notes), their inclusion through the pickers and their
// exclusion, the pay amounts recomputed after every change, F5 on the
// withholdings, the printed settlement with the offer to close it, and the
// save of the record with the folio counter, the driver's last settlement
// and his loans' totals in one transaction.
//
// A new settlement takes its folio (raising the counter) before it stamps
// anything; abandoned, it frees its rows and deletes the loan instalments it
// inserted. A change abandoned puts the stamps back as they were opened and
// deletes its instalments; the trips' references and commissions rebuilt by
// an inclusion stay rebuilt. Opening writes nothing: no loans are offered
// until the user includes something.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/catalog/custom_form.h"
#include "common/nouns/nouns.h"
#include "common/services/lookup.h"
#include "common/words/amount_words.h"
#include "data/frame/globals.h"
#include "runtime/abc/browse/form.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/calendar_date.h"
#include "runtime/core/decimal.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/collaborators.h"
#include "tables/control.h"
#include "tables/documents.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/sales.h"
#include "tables/traffic_aliases.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "traffic/settlements/inclusion.h"
#include "traffic/settlements/settlement_pay.h"
#include "traffic/settlements/settlement_form.h"
#include "traffic/settlements/settlement_print_data.h"
#include "traffic/settlements/settlement_save.h"

namespace kvl {

namespace {

namespace d = ui::declare;
using namespace settlements;

constexpr const char* kWrongRange = "El rango de fechas no procede ...";
// A trip brings its own advances and notes with it, so a row that names a trip leaves only when
// ExcludeTrip releases the trip; the exclusion methods answer with this text or the next one.
constexpr const char* kAdvanceOfTrip = "Para excluir el anticipo debe excluir el viaje ...";
constexpr const char* kNoteOfTrip = "Para excluir la nota debe excluir el viaje ...";
constexpr const char* kAskClose = "¿ Desea cerrar la liquidación ?";
constexpr const char* kNothingToPrint = "No hay registros para imprimir . . . ";
// The printed settlement, called by its registered name.
constexpr const char* kSettlementReport = "ReporteLiquidacion";

// The names after kFolio count up from 100, so one inserted in the middle shifts the later ids.
// kTrips, kAdvances and kFuel also exist in namespace settlements as print groups. The unqualified
// name finds the control here, which is why FillPrint writes settlements::kTrips.
enum : ui::ControlId {
  kOk = 1, kCancel = 2, kReport = 3,
  kFolio = 100, kDriverPrompt, kDriver, kDriverButton, kDriverName, kCollaborator, kCollaboratorButton,
  kCollaboratorName, kCapture, kFrom, kFromButton, kTo, kToButton, kPayDate, kPayButton, kEnd, kEndButton,
  kReference, kBase, kAmount, kCredits, kWithNote, kWithoutNote, kFuel, kIsss, kImss, kInfonavit, kTotal,
  kSheet, kTabTrips, kTabAdvances, kTabMovements, kTabFuel, kTrips, kAdvances, kMovements, kFuelNotes,
  kIncludeTrip, kExcludeTrip, kIncludeAdvance, kExcludeAdvance, kIncludeMovement, kExcludeMovement, kIncludeFuel,
  kExcludeFuel,
  kUnnamed = 400,
};

void Notify(const std::string& text) { ui::MESSAGE(text, kNotice, ui::MessageIcon::Asterisk); }
bool AskYes(const std::string& text) {
  return ui::MESSAGE(text, kConfirm, ui::MessageIcon::Exclamation, ui::button::Yes | ui::button::No,
                     ui::button::Yes) == ui::button::Yes;
}
// A row stands alone only when the office is blank and the trip number is 0. With office "A" and
// trip 0, or a blank office and trip 25, it counts as belonging to a trip.
bool NoTrip(std::string_view office, ULONG trip) { return text::Clip(office).empty() && trip == 0; }
std::string Cell(const Number& n, const char* picture) { return Format(n, Picture::Of(picture)); }
std::string Cell(long long n, const char* picture) { return Format(n, Picture::Of(picture)); }
ui::ListRow Row(std::vector<std::string> texts) { return d::Row(std::move(texts)); }

// A trip of the trips list.
struct TripRow {
  // Office and number together are the key of a trip report; ExcludeTrip fetches by both. The
  // entries follow the order of the rows on screen, so list row n is entry n - 1.
  std::string office;
  ULONG number = 0;
};

ui::WindowModel SettlementWindow(FormFields& f, PayValues& values);

// Keeps one settlement in the LIQ buffer and its related rows in trips_ and detail_. Rows are
// stamped in the tables while the user works, well before the record is saved, so the form also
// remembers what it must undo. Refresh rebuilds the screen from the tables and the record; Rebuild
// takes the rows of the period again.
class SettlementForm : public FormManager {
  // The window declaration takes the addresses of private steps such as DriverTaken and Print,
  // which only a friend may do.
  friend ui::WindowModel SettlementWindow(FormFields& f, PayValues& values);

 public:
  explicit SettlementForm(PayValues& values) : FormManager(*Relate::KVL03900), values_(values) {
    // The folio is reserved by Rebuild through ReserveFolio once a driver is accepted, so the base
    // form is told not to reserve the insert itself.
    ReservesInsert = false;
  }

  int Init() override {
    const int level = FormManager::Init();
    if (level != Level::Benign || !Win) return level;
    Win->SetTitle(Request == Request::Insert   ? "Agrega Liquidación"
                  : Request == Request::Change ? "Modifica Liquidación"
                                               : "Consulta Liquidación");
    const std::string noun(text::Clip(text::Truncate(Noun(3), 15)));
    Win->Set(kDriverPrompt, ui::Prop::Text, noun + ":");
    Win->Set(kDriver, ui::Prop::Tip, "Identificador " + noun);
    Win->Set(kDriverButton, ui::Prop::Tip, "Busca " + noun);
    ReadSettings();
    // A starting percentage from the settings, which ReadSettings has just left in CTRA. Once the
    // driver is known, CommissionPercentage replaces it, here for an existing settlement and in
    // DriverTaken for a new one.
    values_.porcomision = CTRA.KVL03004;
    if (Request == Request::Insert) {
      // Only a proposal: with the counter at 41 the form shows 42, but the counter is not raised
      // here. Rebuild asks ReserveFolio for it and takes whatever folio comes back.
      LIQ.KVL03901 = CTRA.KVL03003 + 1;
      LIQ.KVL03903 = static_cast<ULONG>(GLO.KVLFECHA);
    } else {
      // The rows already stamped were gathered for this driver and folio, so neither can be
      // altered on an existing settlement.
      for (ui::ControlId c : {kFolio, kDriver, kDriverButton}) Win->Disable(c);
      ReadDriver();
      Infonavit();
      values_.porcomision = CommissionPercentage(settings_, driver_);
      // Opening only reads: the loans are offered once the user includes.
      Gathering([this] { return ReadDetail(detail_); });
      Guarded("IMSS", [this] { ObtieneSalariosMinimos(Pay()); });
      // Both snapshots must be taken before the user can include or exclude anything.
      // RestoreStamps puts opened_ back if the change is abandoned, and the instalment list lets
      // NoteInstalments tell old instalments from those inserted later.
      opened_ = StampedRows(LIQ.KVL03901);
      instalmentsAtOpening_ = Instalments(LIQ.KVL03901);
    }
    ModValues().Liquidacion = LIQ.KVL03901;
    LIQ.KVL03918 = GLO.USUACLAENTRO;
    if (Request == Request::View) {
      for (ui::ControlId c : {kDriverButton, kCollaboratorButton, kFromButton, kToButton, kPayButton, kEndButton,
                              kIncludeTrip, kExcludeTrip, kIncludeAdvance, kExcludeAdvance, kIncludeMovement,
                              kExcludeMovement, kIncludeFuel, kExcludeFuel, kReport})
        Win->Disable(c);
    }
    Refresh();
    // The first trip is highlighted when there is one; 0 leaves the list without a selection,
    // which SelectedOf treats as no row.
    Win->Set(kTrips, ui::Prop::Selected, std::int64_t{trips_.empty() ? 0 : 1});
    // Copied last, so that it already holds the defaults and the amounts that Refresh computed
    // while opening.
    original_ = File().SaveBuffer();
    return Level::Benign;
  }

  void SetAlerts() override {
    FormManager::SetAlerts();
    // TakeEvent relies on this alert: F5 reaches it as an AlertKey event.
    if (Win) Win->Alert(ui::key::F(5));
  }

  int TakeEvent() override {
    if (Win && Request != Request::View && Event() == ui::EventKind::AlertKey && Win->Keycode() == ui::key::F(5)) {
      // The screen is stored first, so that the calculation works from what the user has typed and
      // not from the last accepted values.
      Update();
      const ui::ControlId f = Field();
      if (f == kIsss && AskYes("¿Desea cacular el ISSS?")) Guarded("ISSS", [this] { CalculaISSS(Pay()); });
      else if (f == kImss && AskYes("¿Desea cacular el IMSS?")) Guarded("IMSS", [this] { CalculaIMSS(Pay()); });
      else if (f == kInfonavit && !Win->Disabled(kInfonavit) && AskYes("¿Desea cacular la amortización del INFONAVIT?"))
        Guarded("INFONAVIT", [this] { CalculaINFONAVIT(Pay()); });
      Win->Display();
      // F5 ends here whether the user answered yes, answered no or was on another field, so the
      // base form does not handle the key as well.
      return Level::Notify;
    }
    return FormManager::TakeEvent();
  }

  // Every accepted control of an edited settlement ends in Refresh; a
  // control without a step of its own stores the screen first. A button that
  // ran on its own ends the event there.
  int TakeAccepted() override {
    // Reset before the base call, because the steps run inside it and change after_ to say what is
    // left to do. A value kept from the previous control would skip the store or the refresh of
    // this one.
    after_ = After::UpdateAndRefresh;
    const int level = FormManager::TakeAccepted();
    if (after_ == After::Nothing) return Level::Notify;
    if (Request == Request::View || completing_ || level != Level::Benign) return level;
    // Not done when after_ is Refresh: Then stored the screen before its step, and storing it
    // again would put the old screen values over what the step assigned, such as the dates
    // proposed by DriverTaken.
    if (after_ == After::UpdateAndRefresh) Update();
    Refresh();
    return level;
  }

  // The steps the controls declare (SettlementWindow).
  // An entry's step, on the screen stored; Refresh follows.
  void Then(void (SettlementForm::*step)()) {
    // completing_ is set while the base form completes the record. A control accepted during that
    // time must not gather the rows again or move the focus.
    if (completing_) return;
    Update();
    after_ = After::Refresh;
    (this->*step)();
  }
  // A button's own work, the window refreshed or not.
  void Button(void (SettlementForm::*step)()) {
    (this->*step)();
    // The button has refreshed the window itself, so after_ is set to Nothing and TakeAccepted
    // neither stores the screen nor refreshes a second time.
    Refresh();
    after_ = After::Nothing;
  }
  // For the include and exclude buttons, whose methods call Refresh themselves when they change
  // something. When they return early, for example with no row selected, the window stays as it
  // is.
  void Alone(void (SettlementForm::*step)()) {
    (this->*step)();
    after_ = After::Nothing;
  }
  // The driver's button, once its picker closed.
  void DriverPicked() {
    // Unlike Then, this does not store the screen before the step, and it refreshes on its own
    // account.
    if (completing_) return;
    DriverTaken();
    Refresh();
  }
  void FromPressed() {
    // The period is taken only when a date was chosen; a cancelled calendar must not release and
    // gather the rows again.
    if (AskFormDate(*this, LIQ.KVL03913)) PeriodTaken(kFrom);
  }
  void ToPressed() {
    if (AskFormDate(*this, LIQ.KVL03914)) PeriodTaken(kTo);
  }
  // The payment date, like the end date in the next method, does not bound the period, so the
  // answer is ignored and no rows are gathered again.
  void PayPressed() { AskFormDate(*this, LIQ.KVL03920); }
  void EndPressed() { AskFormDate(*this, LIQ.KVL03912); }
  void IncludeTrip() { Include(SeleccionaViaje, true); }
  void IncludeAdvance() { Include(SeleccionaKVL03950, false); }
  void IncludeMovement() { Include(SeleccionaKVL03930, false); }
  void IncludeFuel() { Include(SeleccionaKVL03940, false); }
  void FromTaken() { PeriodTaken(kFrom); }
  void ToTaken() { PeriodTaken(kTo); }
  // Only the totals follow an amount typed by hand. CalculaDeducciones is left to Rebuild, so that
  // the typed withholding is not computed over here.
  void DeductionTaken() { Guarded("LIQUIDACION", [this] { CalculaTotales(Pay()); }); }

  int TakeCompleted() override {
    if (Request == Request::View) return FormManager::TakeCompleted();
    Update();
    // The same test as in PeriodTaken, needed again because that one only moves the focus and
    // leaves the wrong dates in the record. Equal dates pass, as a period of one day.
    if (LIQ.KVL03914 < LIQ.KVL03913) {
      Notify(kWrongRange);
      Win->Select(kTo);
      return Level::Notify;
    }
    // Makes Then, DriverPicked and Refresh do nothing while the base form completes. It is cleared
    // afterwards even when the save did not succeed, so that the form works normally if it stays
    // open.
    completing_ = true;
    const int level = FormManager::TakeCompleted();
    completing_ = false;
    return level;
  }

  // The flag tells SaveSettlement whether the record is new. Notify reports a refused save to the
  // base form.
  int SaveRecord() override { return SaveSettlement(Request == Request::Insert) ? Level::Benign : Level::Notify; }

  // After the window closed: an abandoned settlement gives back what it took.
  void Finish() {
    // A completed settlement keeps its stamps, and a view has taken nothing. For an insert,
    // reserved_ decides: without a reserved folio nothing was stamped, and the folio in LIQ is
    // only the proposal, which may belong to someone else by now.
    if (Response == Response::Completed || Request == Request::View) return;
    if (Request == Request::Insert) {
      if (reserved_) ReleaseAbandoned(LIQ.KVL03901, InsertedInstalments());
    } else if (Request == Request::Change) {
      RestoreStamps(LIQ.KVL03901, opened_, InsertedInstalments());
    }
  }

 private:
  // The computation's inputs, the rows' deductions as the lists hold them now.
  settlements::Pay& Pay() {
    // RowDeductions comes first because the computation reads its results through values_. Each
    // call replaces the object in pay_, so a reference returned earlier is no longer valid and
    // should be used at once, as the callers do.
    RowDeductions(detail_, values_);
    pay_.emplace(settlements::Pay{LIQ, driver_, type_, settings_, values_});
    return *pay_;
  }

  // A computation whose amount does not fit its field: told, nothing changed.
  template <class Work>
  void Guarded(const char* amount, Work work) {
    // Wraps a single computation, so that an amount too large for its field gives a notice with
    // the name of the amount instead of ending the form. Errors of other kinds pass through.
    try {
      work();
    } catch (const DecimalError&) {
      Notify(std::string("El importe de ") + amount + " es demasiado grande . . .");
    }
  }

  // An inclusion routine whose rows add up to more than an amount holds:
  // its transaction is undone and the amounts are named.
  template <class Routine>
  bool Gathering(Routine routine) {
    // False means either that the routine reported failure or that a sum did not fit. ExcludeTrip
    // depends on this result to leave the trip itself alone; the other callers go on and show
    // whatever the lists then hold.
    try {
      return routine();
    } catch (const DecimalError&) {
      Notify("El importe de Anticipos/Abonos, Cargos o Combustible es demasiado grande . . .|"
             "No se modificó ningún registro.");
      return false;
    }
  }

  void ReadSettings() {
    FileManager& f = *Access::KVL03000;
    // The cleared buffer is what remains when there is no settings record, so settings_ then holds
    // blanks and zeros rather than leftovers. The copy lets later computations and the printing
    // work without the shared CTRA buffer.
    f.ClearBuffer();
    if (f.Set() == Level::Benign) f.TryNext();
    settings_ = CTRA;
  }

  // The driver and his type in their buffers and kept.
  void ReadDriver() {
    // An id of 0 or one that is not found clears the buffer, otherwise the previous driver would
    // be kept as this one. The type is read second because its id comes from the driver just read.
    if (LIQ.KVL03902 == 0 || !Fetch(KVL03600::PKID_OPERADOR, LIQ.KVL03902)) Access::KVL03600->ClearBuffer();
    driver_ = TOPE;
    if (TOPE.KVL03643 == 0 || !Fetch(KVL03620::PKID_TOPERA, TOPE.KVL03643)) Access::KVL03620->ClearBuffer();
    type_ = TCTA;
  }

  // "INFONAVIT:" only for a driver with a housing credit.
  void Infonavit() {
    // The amount is set to 0 along with disabling the field, so that a value from an earlier
    // driver is not withheld. TakeEvent checks the same disabled state before it offers the F5
    // calculation. In a view the field is left as the form set it.
    const bool none = driver_.KVL03636.Clip() == "Ninguno";
    if (none) LIQ.KVL03911 = 0;
    if (Request != Request::View) Win->Set(kInfonavit, ui::Prop::Disable, none);
  }

  // The settlement's trips, their list and the trip totals.
  void ReadTrips() {
    trips_.clear();
    std::vector<KVL03910> read;
    std::vector<ui::ListRow> rows;
    // Excluded trips carry folio 0, so reading with folio 0 would list trips that belong to no
    // settlement.
    if (LIQ.KVL03901 != 0) {
      FileManager& f = *Access::KVL03910;
      OpenTables open({&f, &*Access::KVL03400, &*Access::KVL03210});
      f.ClearBuffer();
      TVIA.KVL03924 = LIQ.KVL03901;
      // The trips are copied before the units and routes are looked up, and the same copies feed
      // TripTotals below. A unit or route that is not found gives an empty cell, not a missing
      // row.
      f.File().readEqual(KVL03910::FKID_LIQUIDACION, 1, [&] {
        read.push_back(TVIA);
        return true;
      });
      for (const KVL03910& t : read) {
        trips_.push_back({std::string(t.KVL03911.Clip()), t.KVL03912});
        const std::string unit = Fetch(KVL03210::PKID_UNIDAD, t.KVL03918) ? std::string(UNI.KVL03212.Clip()) : "";
        const std::string route = t.KVL03919 != 0 && Fetch(KVL03400::PKID_RUTA, t.KVL03919)
                                      ? std::string(RUTA.KVL03402.Clip())
                                      : "";
        rows.push_back(Row({std::string(t.KVL03911.Clip()) + " " + Cell(t.KVL03912, "n_6"),
                            Cell(t.KVL03915, "d6b"), Cell(t.KVL03916, "d6b"), std::string(t.KVL03934.Clip()),
                            Cell(Number(t.KVL03922), "n-14.2"), Cell(Number(t.KVL03923), "n-14.2"), unit, route,
                            Cell(t.KVL03924, "n_6")}));
      }
    }
    // Called for an empty list too, so that the totals drop back when the last trip is excluded.
    TripTotals(values_, read);
    const int selected = Win->Selected(kTrips);
    Win->SetRows(kTrips, std::move(rows));
    // Keeps the user's place: with row 5 of 5 excluded, the selection becomes row 4, and with
    // nothing selected it becomes row 1. The test for an empty list is required, since std::clamp
    // needs its upper bound to be no less than the lower one.
    if (!trips_.empty()) Win->Set(kTrips, ui::Prop::Selected, std::int64_t{std::clamp(selected, 1, int(trips_.size()))});
  }

  // Writes one list row for each entry of detail_, in the same order. The exclusion methods use
  // the selected row number as an index into these vectors, so filtering or sorting here would
  // make them release the wrong row.
  void ShowDetail() {
    std::vector<ui::ListRow> advances, movements, fuel;
    for (const AdvanceRow& a : detail_.advances)
      advances.push_back(Row({Cell(a.id, "n_6"), std::string(a.office.Clip()) + " " + Cell(a.trip, "n_6b"),
                              Cell(a.operation, "d6b"), Cell(a.unit, "n_6"), std::string(a.unitNumber.Clip()),
                              Cell(a.amount, "n-14.2"), Cell(a.settlement, "n_6"), std::string(a.reference.Clip())}));
    for (const MovementRow& m : detail_.movements)
      movements.push_back(Row({std::string(m.office.Clip()) + " " + Cell(m.trip, "n_6b"), Cell(m.operation, "d6b"),
                               std::string(m.conceptName.Clip()), std::string(m.supplierName.Clip()),
                               std::string(m.series.Clip()) + " " + Cell(m.folio, "n_6b"), Cell(m.total, "n-14.2"),
                               Cell(m.deduction, "n-14.2")}));
    for (const FuelRow& n : detail_.fuel)
      fuel.push_back(Row({std::string(n.office.Clip()) + " " + Cell(n.trip, "n_6b"), Cell(n.operation, "d6b"),
                          Cell(n.litres, "n-12.3"), Cell(n.price, "n-12.5"), Cell(n.odometer, "n_9"),
                          std::string(n.supplierName.Clip()), std::string(n.series.Clip()) + " " + Cell(n.folio, "n_6b"),
                          Cell(n.total, "n-14.2"), Cell(n.deduction, "n-14.2")}));
    const auto set = [this](ui::ControlId list, std::vector<ui::ListRow> rows) {
      const int selected = Win->Selected(list);
      // Counted before the rows are moved away, as the vector cannot be relied on for its size
      // afterwards.
      const int n = static_cast<int>(rows.size());
      Win->SetRows(list, std::move(rows));
      if (n > 0) Win->Set(list, ui::Prop::Selected, std::int64_t{std::clamp(selected, 1, n)});
    };
    set(kAdvances, std::move(advances));
    set(kMovements, std::move(movements));
    set(kFuelNotes, std::move(fuel));
  }

  // The window follows the record: the collaborator, the driver and his
  // type, the trips and the amounts.
  void Refresh() {
    if (completing_) return;
    // The order matters: the lookups and the driver come first, then ReadTrips puts the trip
    // totals into values_, and only then does CalculaTotales use them. The display comes last to
    // show the result.
    for (FieldLookUp* l : LookUps()) l->Fetch();
    ReadDriver();
    ReadTrips();
    ShowDetail();
    Guarded("LIQUIDACION", [this] { CalculaTotales(Pay()); });
    Win->Display();
  }

  // The rows of the period taken again: the minimum wages, the release,
  // the inclusion, the trips and the withholdings.
  void Rebuild() {
    // Runs once for a new settlement. If no folio can be reserved, the method stops before any row
    // is touched, and the next accepted driver or date tries again.
    if (Request == Request::Insert && !reserved_) {
      const ULONG folio = ReserveFolio(LIQ.KVL03901);
      if (folio == 0) return;
      // The reserved folio may differ from the one proposed. LIQ and ModValues must both carry it,
      // because the rows are stamped with it and the pickers read it from ModValues.
      LIQ.KVL03901 = folio;
      ModValues().Liquidacion = folio;
      reserved_ = true;
    }
    Guarded("IMSS", [this] { ObtieneSalariosMinimos(Pay()); });
    // The instalments applied for the old end follow the period.
    if (!RedateInstalments(LIQ.KVL03901, InsertedInstalments(), LIQ.KVL03914)) return;
    // Rows are released before they are included, so that those outside the new period do not
    // stay. If the release fails, nothing is included on top of it.
    if (LiberaLiquidacion(detail_)) Gathering([this] { return IncluyePendientes(detail_); });
    NoteInstalments();
    // Read again because the inclusion may have changed which trips carry the folio. The totals
    // this leaves in values_ are inputs of CalculaDeducciones below.
    ReadTrips();
    Guarded("LIQUIDACION", [this] { CalculaDeducciones(Pay()); });
  }

  void DriverTaken() {
    ReadDriver();
    // With no driver, or an id that is not found, the method stops here: no folio is reserved and
    // no rows are gathered.
    if (LIQ.KVL03902 == 0 || driver_.KVL03601 == 0) return;
    if (Request == Request::Insert) {
      // A driver may have only one open settlement when a new one is entered. The id and the
      // driver data are cleared together, so that neither Rebuild nor Include can go on with the
      // refused driver, and the focus returns to the field.
      if (const ULONG other = OpenSettlementOf(LIQ.KVL03902, LIQ.KVL03901)) {
        Notify(OpenSettlementNotice(other));
        LIQ.KVL03902 = 0;
        Access::KVL03600->ClearBuffer();
        driver_ = KVL03600{};
        Win->Display();
        Win->Select(kDriver);
        return;
      }
    }
    values_.porcomision = CommissionPercentage(settings_, driver_);
    // Accepting a driver replaces both dates, even if the user had typed others, with the period
    // worked out from KVL03642 and the working date.
    const auto [from, to] = ProposedPeriod(static_cast<LONG>(driver_.KVL03642), GLO.KVLFECHA);
    LIQ.KVL03913 = static_cast<ULONG>(from);
    LIQ.KVL03914 = static_cast<ULONG>(to);
    values_.dias = Days(from, to);
    // Days times the daily amount of the driver: 7 days at 250.00 give 1,750.00. If the product
    // does not fit, the previous base stays and the user is told.
    Guarded("Salario Base", [this] { LIQ.KVL03917 = Number(values_.dias) * Number(driver_.KVL03634); });
    Infonavit();
    Rebuild();
  }

  void PeriodTaken(ui::ControlId field) {
    // A wrong range is left on screen for the user to correct; the rows stay as gathered for the
    // last accepted period.
    if (LIQ.KVL03914 < LIQ.KVL03913) {
      Notify(kWrongRange);
      Win->Display();
      Win->Select(field);
      return;
    }
    // Without a driver there is nothing to gather yet; DriverTaken will do it.
    if (LIQ.KVL03902 == 0) return;
    Rebuild();
  }

  void Include(void (*picker)(), bool trips) {
    // The picked rows are stamped with this folio, so both the driver and the folio must exist.
    // Then the screen is stored, so that the picker gets the dates as typed.
    if (LIQ.KVL03902 == 0 || LIQ.KVL03901 == 0) return;
    if (Request == Request::Insert && !reserved_) return;  // nothing is stamped before the driver
    Update();
    // The pickers are plain functions without parameters, so the driver, the folio and the period
    // travel in ModValues. Members not listed here go back to their defaults.
    ModValues() = {.Operador = LIQ.KVL03902, .Liquidacion = LIQ.KVL03901, .FechaIni = LIQ.KVL03913,
                   .FechaFin = LIQ.KVL03914};
    // The picker reads other settlements through the same buffers: the
    // settlement being edited is kept apart meanwhile.
    const RecordCopy kept = File().SaveBuffer();
    const BYTE answer = CallWithRequest(Request::Select, picker);
    // Restored whatever the answer, and before ReadTrips uses LIQ.KVL03901; otherwise the trips of
    // the last settlement the picker read would be listed.
    File().RestoreBuffer(kept);
    if (answer == Response::Completed) {
      // Trips need more than the other rows: the list is read first and then MarcaViajes brings in
      // what hangs from them. For the other three pickers reloading the detail is enough.
      if (trips) {
        ReadTrips();
        Gathering([this] { return MarcaViajes(detail_); });
      } else {
        Gathering([this] { return CargaDetalle(detail_); });
      }
      NoteInstalments();
    }
    Refresh();
  }

  // The selected row of a list, 0 when none.
  int SelectedOf(ui::ControlId list, std::size_t rows) {
    // The result counts from 1, so callers subtract 1 for the vector. A selection beyond the rows,
    // possible when the list has shrunk, counts as none.
    const int n = Win->Selected(list);
    return n >= 1 && static_cast<std::size_t>(n) <= rows ? n : 0;
  }

  void ExcludeTrip() {
    const int n = SelectedOf(kTrips, trips_.size());
    if (n == 0) return;
    const TripRow trip = trips_[static_cast<std::size_t>(n - 1)];
    // The rows that belong to the trip are released first, and the trip itself only if that
    // worked. Otherwise the trip could leave the settlement while its advances and notes stayed in
    // it.
    if (Gathering([&] { return LiberaViaje(detail_, trip.office, trip.number); })) {
      // The trip report itself, when it is still this settlement's.
      FileManager& f = *Access::KVL03910;
      OpenTables open({&f});
      // Fetched again and compared with the folio, because the list may be older than the table. A
      // trip already released or stamped by another settlement is not touched.
      if (Fetch(KVL03910::PKVIAJE, trip.office, trip.number) && TVIA.KVL03924 == LIQ.KVL03901) {
        TVIA.KVL03924 = 0;
        if (f.TryUpdate() != Level::Benign) Notify(kTripsFailed);
      }
    }
    NoteInstalments();
    Refresh();
  }

  void ExcludeAdvance() {
    const int n = SelectedOf(kAdvances, detail_.advances.size());
    if (n == 0) return;
    // A copy, not a reference: Reload fills detail_ again, and the checks and the fetch below
    // should work from the row the user chose.
    const AdvanceRow a = detail_.advances[static_cast<std::size_t>(n - 1)];
    if (!NoTrip(a.office.View(), a.trip)) {
      Notify(kAdvanceOfTrip);
      return;
    }
    FileManager& f = *Access::KVL03950;
    OpenTables open({&f});
    // The update is made only if the advance still carries this folio. A failed update gives a
    // notice, and Reload then shows what the table really holds.
    if (Fetch(KVL03950::PKID_ANTICIPO, a.id) && TANT.KVL03960 == LIQ.KVL03901) {
      TANT.KVL03960 = 0;
      if (f.TryUpdate() != Level::Benign) Notify("No se pudo actualizar tabla de anticipos ... ");
    }
    Reload();
  }

  void ExcludeMovement() {
    const int n = SelectedOf(kMovements, detail_.movements.size());
    if (n == 0) return;
    const MovementRow m = detail_.movements[static_cast<std::size_t>(n - 1)];
    if (!NoTrip(m.office.View(), m.trip)) {
      Notify(kNoteOfTrip);
      return;
    }
    FileManager& f = *Access::KVL03930;
    OpenTables open({&f});
    // The movement is found by eight values of the listed row. The buffer is cleared first so that
    // nothing left from an earlier read takes part in the search.
    f.ClearBuffer();
    MVIA.KVL03931 = m.office;
    MVIA.KVL03932 = m.trip;
    MVIA.KVL03934 = m.conceptNumber;
    MVIA.KVL03940 = m.operation;
    MVIA.KVL03935 = m.supplier;
    MVIA.KVL03935A = m.supplierKey;
    MVIA.KVL03936 = m.series;
    MVIA.KVL03937 = m.folio;
    if (f.TryFetch(KVL03930::PKMOVIMIENTO) == Level::Benign && MVIA.KVL03945 == LIQ.KVL03901) {
      MVIA.KVL03945 = 0;
      if (f.TryUpdate() != Level::Benign) Notify("No se pudo actualizar tabla de Movimientos de viajes ... ");
    }
    Reload();
  }

  void ExcludeFuel() {
    const int n = SelectedOf(kFuelNotes, detail_.fuel.size());
    if (n == 0) return;
    const FuelRow c = detail_.fuel[static_cast<std::size_t>(n - 1)];
    if (!NoTrip(c.office.View(), c.trip)) {
      Notify(kNoteOfTrip);
      return;
    }
    FileManager& f = *Access::KVL03940;
    OpenTables open({&f});
    // A fuel note is identified by its supplier, supplier key, series and folio; the trip plays no
    // part in the search.
    f.ClearBuffer();
    CVIA.KVL03951 = c.supplier;
    CVIA.KVL03952 = c.supplierKey;
    CVIA.KVL03953 = c.series;
    CVIA.KVL03954 = c.folio;
    if (f.TryFetch(KVL03940::PKNOTA) == Level::Benign && CVIA.KVL03960 == LIQ.KVL03901) {
      CVIA.KVL03960 = 0;
      if (f.TryUpdate() != Level::Benign) Notify("No se pudo actualizar tabla de Notas de combustible ... ");
    }
    Reload();
  }

  // Used after a single row was released directly in its table. detail_ does not know of that
  // change until CargaDetalle reads it again, and Refresh alone would show the old rows.
  void Reload() {
    Gathering([this] { return CargaDetalle(detail_); });
    NoteInstalments();
    Refresh();
  }

  // The loan instalments this form inserted: those of its folio now that
  // were not there when it opened.
  void NoteInstalments() {
    // With instalments 10 and 11 at opening and 10, 11 and 15 now, 15 is noted; a second call
    // finds it already noted and adds nothing. Entries are never removed from inserted_. For a new
    // settlement the opening list is empty, so whatever is found under its folio counts as
    // inserted.
    for (std::int64_t at : Instalments(LIQ.KVL03901))
      if (std::find(instalmentsAtOpening_.begin(), instalmentsAtOpening_.end(), at) == instalmentsAtOpening_.end() &&
          std::find(inserted_.begin(), inserted_.end(), at) == inserted_.end())
        inserted_.push_back(at);
  }
  std::vector<std::int64_t> InsertedInstalments() {
    // Looks once more before answering, so that callers about to redate or delete instalments also
    // get those added since the last note.
    NoteInstalments();
    return inserted_;
  }

  // --- The printed settlement ---------------------------------------------------------
  void Print();
  void FillPrint();

  // Copies of the driver, his type and the settings. The shared buffers are refilled by pickers
  // and lookups, so the computations and the printing read these instead.
  KVL03600 driver_{};
  KVL03620 type_{};
  KVL03000 settings_{};
  // Owned by UpdateKVL03900 and also shown by the window, which binds the total to it. It must
  // outlive the form.
  PayValues& values_;
  SettlementDetail detail_;
  std::vector<TripRow> trips_;
  // The stamps as found at opening, used only to undo an abandoned change; a new settlement leaves
  // it empty.
  Stamped opened_;
  std::vector<std::int64_t> instalmentsAtOpening_, inserted_;
  std::optional<settlements::Pay> pay_;
  bool reserved_ = false;  // the new settlement's folio is taken
  bool completing_ = false;
  // UpdateAndRefresh is for a control without a step, Refresh for one whose step has already
  // stored the screen, and Nothing for a button that did all its own work.
  enum class After { UpdateAndRefresh, Refresh, Nothing };
  After after_ = After::UpdateAndRefresh;  // what the accepted control leaves to do
};

// --- Printing -------------------------------------------------------------------------
std::string Described(ULONG id, const char* label) { return id == 0 ? std::string() : BuscaDescripcion(id, label); }

void SettlementForm::Print() {
  Update();
  try {
    FillPrint();
  } catch (const DecimalError&) {
    Notify("El importe de Utilidad de la Liquidación es demasiado grande . . .");
    // The rows added before the error are dropped, so that a later print does not start from half
    // a settlement.
    CurrentRun().QIMPRIME.Free();
    return;
  }
  if (CurrentRun().QIMPRIME.Records() == 0) {
    ui::MESSAGE(kNothingToPrint);
    return;
  }
  // Found by name, so the form needs no declaration of the report. If the name is not registered
  // nothing is printed, yet the question about closing still follows.
  if (const ui::Procedure report = ui::FindProcedure(kSettlementReport)) report();
  // Closing means giving the settlement an end date, here the last day of its period. It is asked
  // only while that date is empty, and the change stays in the record buffer until the user
  // accepts the form.
  if (LIQ.KVL03912 == 0 && AskYes(kAskClose)) LIQ.KVL03912 = LIQ.KVL03914;
}

// Fills the print queue from the record, the saved copies, detail_ and the trips read again. base
// carries the data common to the settlement, and each detail row starts as a copy of it. The
// groups are added in printed order: trips, advances with credits, fuel, charges.
void SettlementForm::FillPrint() {
  PrintRun& run = CurrentRun();
  run.QIMPRIME.Free();
  // Blanked first because the company record may not be found, and the headings of an earlier
  // print would otherwise remain.
  run.ENCAB_1 = run.ENCAB_2 = run.ENCAB_3 = "";
  auto captions = std::make_shared<SettlementCaptions>();
  OpenTables open({&*Access::KVL00000, &*Access::KVL02000, &*Access::KVL02820, &*Access::KVL03910, &*Access::KVL03920, &*Access::KVL03210,
                   &*Access::KVL03310, &*Access::KVL03400, &*Access::KVL03800, &*Access::KVL03820,
                   &*Access::KVL43400, &*Access::KVL02840});
  Access::KVL00000->ClearBuffer();
  KAVREL.KVL00003 = GLO.NOMBRE;
  if (Access::KVL00000->TryFetch(KVL00000::AKRAZON) == Level::Benign) {
    run.ENCAB_1 = std::string(KAVREL.KVL00004.Clip()) + " " + std::string(KAVREL.KVL00005.Clip());
    run.ENCAB_2 = std::string(KAVREL.KVL00006.View());
    run.ENCAB_3 = std::string(KAVREL.KVL00015.View());
  }
  run.NCOMISION = text::Truncate(settings_.KVL03033.View(), 10);
  run.FLETE = settings_.KVL03027;
  run.RENDIMIENTO = settings_.KVL03029;
  captions->LEYENDA = std::string(text::Clip(settings_.KVL03034.View()));

  SettlementRow base;
  base.QOPERADOR = LIQ.KVL03902;
  base.QLIQUIDACION = LIQ.KVL03901;
  base.QNOMBRE = std::string(driver_.KVL03402.Clip());
  base.QFALTA = driver_.KVL03628;
  base.QLICENCIA = std::string(driver_.KVL03619.Clip()) + " " + std::string(driver_.KVL03622.Clip());
  base.QCURP = std::string(driver_.KVL03613.Clip());
  base.QRFC = std::string(driver_.KVL03612.Clip());
  base.QAIMSS = std::string(driver_.KVL03614.Clip());
  base.QFINI = static_cast<LONG>(LIQ.KVL03913);
  base.QFFIN = static_cast<LONG>(LIQ.KVL03914);
  base.QFPAGO = static_cast<LONG>(LIQ.KVL03920);
  // The driver gets the greater of his commission and his base salary: 1,500.00 against a base of
  // 1,750.00 prints 1,750.00. The utility below also counts this figure as cost.
  base.QTCOMISION = Number(LIQ.KVL03904) > Number(LIQ.KVL03917) ? Number(LIQ.KVL03904) : Number(LIQ.KVL03917);
  base.QABONOS = LIQ.KVL03905;
  base.QCCOMPRO = LIQ.KVL03906;
  base.QCSCOMPRO = LIQ.KVL03907;
  base.QCOMBUSTIBLE = LIQ.KVL03908;
  base.QISSS = LIQ.KVL03909;
  base.QIMSS = LIQ.KVL03910;
  base.QINFO = LIQ.KVL03911;
  base.QTOTAL = values_.total;
  base.QCANTLETRA = "( " + std::string(text::Clip(NumeroALetra(values_.total, 0))) + " )";
  base.QDOCUMENTO = Fetch(KVL01600::PKID_COLABORADOR, LIQ.KVL03918) ? std::string(COL.KVL01602.Clip()) : "";
  base.QREFERENCIA = std::string(LIQ.KVL03919.Clip());
  // What the driver received less what he accounted for. 5,000 less 2,000, 1,000 and 1,500 leaves
  // 500, which goes to QDIFCONTRA. With 3,000 received the result is -1,500, which goes to
  // QDIFFAVOR with its sign kept. At 0 neither caption nor amount is set.
  const Number difference =
      Number(LIQ.KVL03905) - Number(LIQ.KVL03906) - Number(LIQ.KVL03907) - Number(LIQ.KVL03908);
  if (difference < Number(0)) {
    captions->DIFPER = std::string(settings_.KVL03036.Clip());
    base.QDIFFAVOR = difference;
  } else if (difference > Number(0)) {
    captions->DIFDED = std::string(settings_.KVL03036.Clip());
    base.QDIFCONTRA = difference;
  }

  // The utility: the trips' freight and sales concepts (not insurance, not
  // of link lines) less the commission, the fuel and the charges.
  if (settings_.KVL03028 != 0) {
    Access::KVL02000->ClearBuffer();
    if (Access::KVL02000->Set() == Level::Benign) Access::KVL02000->TryNext();
    const ULONG insurance = CVTA.KVL02024;
    Number income(0);
    FileManager& trips = *Access::KVL03910;
    std::vector<std::pair<std::string, ULONG>> own;
    trips.ClearBuffer();
    TVIA.KVL03924 = LIQ.KVL03901;
    trips.File().readEqual(KVL03910::FKID_LIQUIDACION, 1, [&] {
      own.emplace_back(std::string(TVIA.KVL03911.Clip()), TVIA.KVL03912);
      return true;
    });
    // Works from the list of trip keys gathered above, so that the reads of lines and sales
    // concepts are not nested inside the read of the trips.
    for (const auto& [office, number] : own) {
      std::vector<KVL03920> lines;
      Access::KVL03920->ClearBuffer();
      DVIA.KVL03921 = office;
      DVIA.KVL03922 = number;
      Access::KVL03920->File().readEqual(KVL03920::FKID_VIAJE, 2, [&] {
        if (DVIA.KVL03926.Clip() != "Enlace") lines.push_back(DVIA);
        return true;
      });
      for (const KVL03920& line : lines) {
        income = income + Number(line.KVL03927);
        Access::KVL02820->ClearBuffer();
        VDOC.KVL02821 = line.KVL03923;
        VDOC.KVL02822 = line.KVL03924;
        Access::KVL02820->File().readEqual(KVL02820::FKID_DOCTO, 2, [&] {
          if (VDOC.KVL02823 != insurance) income = income + Number(VDOC.KVL02824);
          return true;
        });
      }
    }
    // Fuel and charges enter without their tax: a note of 1,160.00 with 160.00 of tax adds
    // 1,000.00. Movements whose concept is not found, or is not a charge, add nothing.
    Number cost = base.QTCOMISION;
    for (const FuelRow& n : detail_.fuel) cost = cost + Number(n.total) - Number(n.vat);
    for (const MovementRow& m : detail_.movements)
      if (Fetch(KVL03800::PKID_CONCEPTO, m.conceptNumber) && CLIQ.KVL03803.Clip() == "Cargo")
        cost = cost + Number(m.total) - Number(m.vat);
    base.QIUTIL = income - cost;
    // Left unset when there is no income, since it could not be divided. Income of 20,000 and cost
    // of 15,000 give a utility of 5,000, which is 25 percent.
    if (!income.IsZero()) base.QPUTIL = Number(base.QIUTIL) / income * Number(100);
  }

  // Must stay after the last caption is filled and before the first row is copied from base.
  // captions is empty from here on.
  base.captions = std::move(captions);

  // Besides answering, a true result leaves the concept in the CLIQ buffer. The loops below read
  // its kind and description right after the call, so no other fetch of a concept may come
  // between.
  const auto conceptOf = [](ULONG id) { return id != 0 && Fetch(KVL03800::PKID_CONCEPTO, id); };
  const auto tripText = [](std::string_view office, ULONG trip, const char* picture) {
    return std::string(text::Clip(office)) + Cell(trip, picture);
  };

  // 1: the trips and their lines that are not links.
  std::vector<KVL03910> trips;
  {
    FileManager& f = *Access::KVL03910;
    f.ClearBuffer();
    TVIA.KVL03924 = LIQ.KVL03901;
    f.File().readEqual(KVL03910::FKID_LIQUIDACION, 1, [&] {
      trips.push_back(TVIA);
      return true;
    });
  }
  for (const KVL03910& t : trips) {
    std::vector<KVL03920> lines;
    FileManager& l = *Access::KVL03920;
    l.ClearBuffer();
    DVIA.KVL03921 = t.KVL03911;
    DVIA.KVL03922 = t.KVL03912;
    l.File().readEqual(KVL03920::FKID_VIAJE, 2, [&] {
      // Link lines are kept here, because the route below is built from the documents of every
      // line; they are skipped only when the rows are printed.
      lines.push_back(DVIA);
      return true;
    });
    std::string route;
    // The route of the catalogue wins. Without one it is put together from the cities of the
    // documents, each cut to 20 characters.
    if (t.KVL03919 != 0 && Fetch(KVL03400::PKID_RUTA, t.KVL03919)) {
      route = std::string(RUTA.KVL03402.Clip());
    } else {
      for (const KVL03920& line : lines) {
        FileManager& p = *Access::KVL02840;
        p.ClearBuffer();
        ENCA.KVL02841 = line.KVL03923;
        ENCA.KVL02842 = line.KVL03924;
        p.File().readEqual(KVL02840::FKID_DOCUMENTO, 2, [&] {
          const std::string city(text::Truncate(Described(ENCA.KVL02858, "KVL01200"), 20));
          // An origin starts the text afresh and any other place is appended: origin Monterrey
          // followed by Puebla gives "Monterrey-Puebla". An origin met later, on another line,
          // discards what was built so far.
          if (ENCA.KVL02843.Clip() == "Origen") route = city;
          else route += "-" + city;
          return true;
        });
      }
    }
    const std::string unit = Fetch(KVL03210::PKID_UNIDAD, t.KVL03918) ? std::string(UNI.KVL03212.Clip()) : "";
    bool first = true;
    for (const KVL03920& line : lines) {
      // Skipped before first is used up, so that the kilometres go to the first line actually
      // printed. A trip with nothing but links adds no row.
      if (line.KVL03926.Clip() == "Enlace") continue;
      SettlementRow r = base;
      r.QGRUPO = settlements::kTrips;
      r.QENCAB = kTripsTitle;
      r.QFECHA = t.KVL03915;
      r.QVIAJE = tripText(t.KVL03911.View(), t.KVL03912, "n_6");
      r.QRUTA = route;
      r.QFLLEGADA = t.KVL03916;
      // The kilometres belong to the trip and not to the line, so only its first row shows them:
      // readings of 120,000 and 120,500 print 500 once, even with three lines.
      if (first) r.QKMS = Number(t.KVL03921) - Number(t.KVL03920);
      first = false;
      r.QUNIDAD = unit;
      r.QGUIA = std::string(line.KVL03923.Clip()) + Cell(line.KVL03924, "n_6b");
      r.QREM = Fetch(KVL03310::PKID_REMOLQUE, line.KVL03925) ? std::string(REM.KVL03312.Clip()) : "";
      // The freight is printed only when the setting allows it; the commission of the line always
      // is.
      if (settings_.KVL03027 != 0) r.QIMPORTE = line.KVL03927;
      r.QCOMISION = line.KVL03928;
      run.QIMPRIME.Add(r);
    }
  }
  // 2: the advances and the credit movements.
  for (const AdvanceRow& a : detail_.advances) {
    SettlementRow r = base;
    r.QGRUPO = settlements::kAdvances;
    r.QENCAB = kAdvancesTitle;
    r.QVIAJE = tripText(a.office.View(), a.trip, "n_6b");
    r.QGUIA = std::to_string(a.id);
    r.QFECHA = static_cast<LONG>(a.operation);
    r.QCOMISION = a.amount;
    r.QRUTA = std::string(a.reference.Clip());
    run.QIMPRIME.Add(r);
  }
  for (const MovementRow& m : detail_.movements) {
    // Whatever is not "Cargo" is printed here with the advances, and the loop for group 4 takes
    // the opposite case, so a movement cannot appear in both. One whose concept is not found
    // appears in neither.
    if (!conceptOf(m.conceptNumber) || CLIQ.KVL03803.Clip() == "Cargo") continue;
    SettlementRow r = base;
    r.QGRUPO = settlements::kAdvances;
    r.QENCAB = kAdvancesTitle;
    r.QVIAJE = tripText(m.office.View(), m.trip, "n_6B");
    r.QRUTA = std::string(CLIQ.KVL03802.Clip());
    r.QGUIA = std::string(m.series.Clip()) + Cell(m.folio, "n_6B");
    r.QFECHA = static_cast<LONG>(m.operation);
    r.QCOMISION = m.total;
    r.QIMPORTE = m.vat;
    run.QIMPRIME.Add(r);
  }
  // 3: the fuel notes.
  for (const FuelRow& n : detail_.fuel) {
    SettlementRow r = base;
    r.QGRUPO = settlements::kFuel;
    r.QENCAB = kFuelTitle;
    r.QVIAJE = tripText(n.office.View(), n.trip, "n_6B");
    r.QRUTA = n.fuelType != 0 && Fetch(KVL03820::PKID_COMBUSTIBLE, n.fuelType) ? std::string(TCOM.KVL03822.Clip())
                                                                                   : "";
    r.QREM = n.internal != 0 ? "Empresa" : std::string(n.payment.Clip());
    r.QGUIA = std::string(n.series.Clip()) + Cell(n.folio, "n_6B");
    r.QFECHA = static_cast<LONG>(n.operation);
    // The fuel rows use the kilometres field for the litres.
    r.QKMS = Number(n.litres);
    // A note not paid in cash shows its amounts only if the setting asks for it. Otherwise its row
    // is still printed, with the litres but without amounts.
    if (settings_.KVL03035 != 0 || n.payment.Clip() == "Contado") {
      r.QCOMISION = n.total;
      r.QIMPORTE = n.vat;
    }
    run.QIMPRIME.Add(r);
  }
  // 4: the charge movements.
  for (const MovementRow& m : detail_.movements) {
    if (!conceptOf(m.conceptNumber) || CLIQ.KVL03803.Clip() != "Cargo") continue;
    SettlementRow r = base;
    r.QGRUPO = settlements::kCharges;
    r.QENCAB = kChargesTitle;
    r.QVIAJE = tripText(m.office.View(), m.trip, "n_6B");
    r.QRUTA = std::string(CLIQ.KVL03802.Clip());
    r.QREM = std::string(CLIQ.KVL03808.Clip());
    // A toll charge is identified by the name of its booth; without a booth, or if it is not
    // found, the series and folio of the note are shown.
    r.QGUIA = m.tollBooth != 0 && Fetch(KVL43400::PKID_CASETA, m.tollBooth)
                  ? std::string(CCOB.KVL43402.Clip())
                  : std::string(m.series.Clip()) + Cell(m.folio, "n_6B");
    r.QFECHA = static_cast<LONG>(m.operation);
    r.QCOMISION = m.total;
    r.QIMPORTE = m.vat;
    run.QIMPRIME.Add(r);
  }
}

// Binds the entries to the fields of LIQ and the total to values, and attaches the methods of the
// form as member pointers. No form object is needed here, so the window can be described before it
// is opened.
ui::WindowModel SettlementWindow(FormFields& f, PayValues& values) {
  ui::WindowModel m;
  m.title = "UpdateKVL03900";
  using F = SettlementForm;
  // The wrapper chosen decides who stores and refreshes. then suits an entry, whose text must be
  // stored before its step; button suits work that leaves the refresh to the wrapper; alone suits
  // work that refreshes by itself.
  const auto then = [](void (F::*step)()) { return Calls(&F::Then, step); };
  const auto button = [](void (F::*step)()) { return Calls(&F::Button, step); };
  const auto alone = [](void (F::*step)()) { return Calls(&F::Alone, step); };
  const auto calendar = [&f, button](ui::ControlId id, void (F::*step)()) {
    return f.Accepted(d::Finder(id, "", "Calendario"), button(step));
  };
  // Each tab's two buttons are named after its rows ("?IncluyeViajes").
  const auto tab = [&f, alone](ui::ControlId tab, const char* caption, const std::string& rows, ui::Control list,
                               ui::ControlId include, void (F::*includes)(), const char* includeTip,
                               ui::ControlId exclude, void (F::*excludes)(), const char* excludeTip) {
    return d::Tab(tab, caption,
                  {std::move(list),
                   f.Accepted(d::Named(d::Tip(d::Button(include, "&Incluye"), includeTip), "?Incluye" + rows),
                              alone(includes)),
                   f.Accepted(d::Named(d::Tip(d::Button(exclude, "&Excluye"), excludeTip), "?Excluye" + rows),
                              alone(excludes))});
  };
  // The ninth column of the trips list holds the folio without showing it. ReadTrips writes nine
  // cells per row in the same order, so a column added or moved here has to be matched there.
  ui::Column hidden = d::Col("Liquidación", 0, "n_6");
  hidden.hidden = true;
  m.controls = Controls({
      f.Prompt("Liquidación:"),
      f.Entry(kFolio, LIQ.KVL03901, "@n_6").Tip("Folio de la Liquidación").ReadOnly(),
      f.Prompt("Fecha de Captura"),
      f.String(kCapture, LIQ.KVL03903, "@d06b"),
      d::Prompt(kDriverPrompt, "Operador:"),
      f.Entry(kDriver, LIQ.KVL03902, "@n_6")
          .LookUp(Access::KVL03600, KVL03600::PKID_OPERADOR, "BrowseKVL03600", TOPE.KVL03402)
          .Button("Busca Operador", "?BuscaOperador", kDriverButton)
          .Shown("@s60", "", kDriverName)
          .Accepted(then(&F::DriverTaken))
          .Pressed(Calls(&F::DriverPicked)),
      f.Prompt("Documentó:"),
      f.Entry(kCollaborator, LIQ.KVL03918, "@n_6")
          .Tip("Colaborador que documenta")
          .LookUp(Access::KVL01600, KVL01600::PKID_COLABORADOR, "BrowseKVL01500", COL.KVL01602)
          .Button("Busca Colaborador", "?BuscaColaborador", kCollaboratorButton)
          .Shown("@s30", "", kCollaboratorName),
      f.Prompt("Fecha Inicial:"),
      f.Entry(kFrom, LIQ.KVL03913, "@d06b").Tip("Fecha Inicial").Accepted(then(&F::FromTaken)),
      calendar(kFromButton, &F::FromPressed),
      f.Prompt("Fecha Final:"),
      f.Entry(kTo, LIQ.KVL03914, "@d06b").Tip("Fecha Final").Accepted(then(&F::ToTaken)),
      calendar(kToButton, &F::ToPressed),
      f.Prompt("Fecha de Pago:"),
      f.Entry(kPayDate, LIQ.KVL03920, "@d06b").Tip("Fecha de Pago"),
      calendar(kPayButton, &F::PayPressed),
      f.Prompt("F.Terminación:"),
      f.Entry(kEnd, LIQ.KVL03912, "@d06b").Tip("Fecha de Terminación"),
      calendar(kEndButton, &F::EndPressed),
      f.Prompt("Referencia:"),
      f.Entry(kReference, LIQ.KVL03919, "@s20").Tip("Referencia"),
      f.Prompt("Salario Base:"),
      f.String(kBase, LIQ.KVL03917, "@n-14.2"),
      f.Prompt("Importe:"),
      f.String(kAmount, LIQ.KVL03904, "@n-14.2"),
      f.Prompt("Anticipos/Abonos:"),
      f.String(kCredits, LIQ.KVL03905, "@n-14.2"),
      f.Prompt("Cargos comprobados:"),
      f.String(kWithNote, LIQ.KVL03906, "@n-14.2"),
      f.Prompt("Cargos sin comprobar:"),
      f.String(kWithoutNote, LIQ.KVL03907, "@n-14.2"),
      f.Prompt("Combustible:"),
      f.String(kFuel, LIQ.KVL03908, "@n-14.2"),
      f.Prompt("ISSS:"),
      f.Entry(kIsss, LIQ.KVL03909, "@n-14.2")
          .Tip("Importe de ISSS <F5> Calcula ISSS")
          .Accepted(then(&F::DeductionTaken)),
      f.Prompt("IMSS:"),
      f.Entry(kImss, LIQ.KVL03910, "@n-14.2")
          .Tip("Importe de IMSS <F5> Calcula IMSS")
          .Accepted(then(&F::DeductionTaken)),
      f.Prompt("INFONAVIT:"),
      f.Entry(kInfonavit, LIQ.KVL03911, "@n-14.2")
          .Tip("Importe de INFONAVIT <F5> Calcula INFONAVIT")
          .Accepted(then(&F::DeductionTaken)),
      f.Prompt("T O T A L"),
      f.String(kTotal, values.total, "@n-14.2").Use("LOC:TOTAL"),
      f.Prompt("DE LA LIQUIDACION"),
      d::Sheet(kSheet,
               {tab(kTabTrips, "&1) Informes de Viajes", "Viajes",
                    d::List(kTrips,
                            {d::Col("Informe", 50), d::Col("F. Salida", 40, "d6b"), d::Col("F. Llegada", 40, "d6b"),
                             d::Col("Referencia", 80), d::Col("Flete", 50, "n-14.2"), d::Col("Comisión", 50, "n-14.2"),
                             d::Col("N.Económico", 40), d::Col("Ruta", 80), hidden},
                            "?ListViajes"),
                    kIncludeTrip, &F::IncludeTrip, "Incluye viaje en la liquidación", kExcludeTrip, &F::ExcludeTrip,
                    "Excluye viaje de la liquidación"),
                tab(kTabAdvances, "&2) Anticipos", "Anticipos",
                    d::List(kAdvances,
                            {d::Col("Anticipo", 30), d::Col("Informe", 50), d::Col("F.Operación", 40, "d6b"),
                             d::Col("Unidad", 30), d::Col("Num. Económico", 40), d::Col("Importe", 50, "n-14.2"),
                             d::Col("Liquidación", 30), d::Col("Referencia", 80)},
                            "?ListAnticipos"),
                    kIncludeAdvance, &F::IncludeAdvance, "Incluye Anticipos en la liquidación", kExcludeAdvance,
                    &F::ExcludeAdvance, "Excluye Anticipo de la liquidación"),
                tab(kTabMovements, "&3) Movimientos de Viaje", "Movimientos",
                    d::List(kMovements,
                            {d::Col("Informe", 50), d::Col("Fecha", 40, "d6b"), d::Col("Concepto", 80),
                             d::Col("Proveedor", 80), d::Col("Referencia", 50), d::Col("Importe", 50, "n-14.2"),
                             d::Col("Comisión", 50, "n-14.2")},
                            "?ListMovimientos"),
                    kIncludeMovement, &F::IncludeMovement, "Incluye viaje en la liquidación", kExcludeMovement,
                    &F::ExcludeMovement, "Excluye Movimientos de viaje de la liquidación"),
                tab(kTabFuel, "&4) Notas de Combustible", "Combustible",
                    d::List(kFuelNotes,
                            {d::Col("Informe", 50), d::Col("Fecha", 40, "d6b"), d::Col("Litros", 40),
                             d::Col("Precio Unitario", 40), d::Col("Kilometraje", 40), d::Col("Proveedor", 80),
                             d::Col("Referencia", 50), d::Col("Importe", 50, "n-14.2"), d::Col("Comisión", 50, "n-14.2")},
                            "?ListCombustible"),
                    kIncludeFuel, &F::IncludeFuel, "Incluye Notas de combustible en la liquidación", kExcludeFuel,
                    &F::ExcludeFuel, "Excluye viaje de la liquidación")}),
      f.Accepted(d::Tip(d::Button(kReport, "&Reporte"), "Imprime Reporte de Liquidación"), button(&F::Print)),
      d::Button(kOk, "&Acepta", true),
      d::Button(kCancel, "&Cancela"),
  });
  return m;
}

}  // namespace

void UpdateKVL03900() {
  // A deletion needs no window. The request is set back to 0 so that no later procedure takes it
  // for its own, and the answer goes back in GLOBALRESPONSE.
  if (GLOBALREQUEST == Request::Delete) {
    GLOBALREQUEST = 0;
    GLOBALRESPONSE = settlements::DeleteSettlement();
    return;
  }
  // Declared before the form and the window, which both refer to it; since locals are destroyed in
  // reverse order, it outlives them.
  PayValues values;
  FormFields fields(kUnnamed);
  SettlementForm form(values);
  ui::Window window(SettlementWindow(fields, values));
  OpenTables open({&*Access::KVL03000, &*Access::KVL03600, &*Access::KVL03620, &*Access::KVL01600,
                   &*Access::KVL13900, &*Access::KVL03910, &*Access::KVL03930, &*Access::KVL03940,
                   &*Access::KVL03950, &*Access::KVL03800, &*Access::KVL03610});
  catalog::StartForm(form, fields, window, {"UpdateKVL03900", "Liquidación", kOk, kCancel});
  catalog::RunHighlighted(form);
  // Runs after the window loop has ended and while the tables are still open, because giving back
  // the rows of an abandoned settlement writes to them.
  form.Finish();
}

namespace {
// Registered under its name, so that the form can be called without its declaration, in the way
// Print finds the report.
ui::ProcedureRegistration registerSettlementForm("UpdateKVL03900", UpdateKVL03900);
}  // namespace

}  // namespace kvl
