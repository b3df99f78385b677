// "Agrega / Modifica / Consulta Remisión" and "... Ticket": a driver's
// payment at the office with its charge and credit lines. Choosing the
// driver of a new paper proposes his unit, his open debts, the day's rent
// and savings; the lines stay in the form until "&Acepta" saves header,
// lines and the ledger posting in one transaction (taxis::RentPaperDocument). A
// credit line is added, changed or deleted only once a supervisor
// authorised it. A new paper, once saved, offers its 40-column ticket.
#include <string>
#include <vector>

#include "common/catalog/custom_form.h"
#include "common/catalog/expiry_rows.h"
#include "common/nouns/nouns.h"
#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/picture.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/catalogs.h"
#include "tables/collaborators.h"
#include "tables/drivers_routes.h"
#include "tables/taxi_receipts.h"
#include "tables/taxis.h"
#include "tables/traffic_aliases.h"
#include "tables/traffic_catalogs.h"
#include "tables/units.h"
#include "taxis/assignments.h"
#include "taxis/rent_paper_document.h"
#include "taxis/driver_photo.h"
#include "taxis/guarantor.h"
#include "taxis/paper_form.h"
#include "taxis/taxi_reports.h"
#include "taxis/taxi_tickets.h"

namespace kvl {

namespace {

namespace d = ui::declare;
using PaperLine = taxis::Line;
using taxis::Paper;

enum : ui::ControlId {
  kOk = 10, kCancel,
  kNumber = 100, kDate, kCollaborator, kCollaboratorButton, kCollaboratorName, kDriverPrompt, kDriver, kDriverButton,
  kDriverName, kStreet, kBetween, kNeighbourhood, kCity, kPhone, kJoined, kLicence, kExpiry, kAbsences, kGuarantor,
  kUnitPrompt, kUnit, kUnitButton, kUnitName, kPlates, kModel, kTaximeter, kFrequency, kInsurance, kRent, kSavings,
  kCharges, kChargeAdd, kChargeChange, kChargeDelete, kCredits, kCreditAdd, kCreditChange, kCreditDelete,
  kTotalCharges, kTotalCredits, kTotalPaid, kLicencePrompt, kExpiryPrompt, kInsurancePrompt, kPhoto,
  kUnnamed = 600,
};

// These numbers select a list in Lines, AddLine, ChangeLine and DeleteLine. The helpers below
// compare with kChargeList and treat the other value as credits.
constexpr std::size_t kChargeList = 0, kCreditList = 1;

void Notify(const std::string& text) { ui::MESSAGE(text, taxis::kNotice, ui::MessageIcon::Asterisk); }

// The header fields of the paper's buffer.
struct HeaderFields {
  // References into the header buffer, so the totals and proposals written through them are part
  // of the record that is saved. Copying the struct copies the binding, not the values.
  ULONG &number, &date, &collaborator, &driver, &unit;
  Decimal<11, 2>&charges, &credits, &paid, &rent, &savings;
};
// Both header tables use the same field names, so one template serves them. The fields are matched
// by position, and the five amounts share a type, so their order has to follow HeaderFields
// exactly.
template <class H>
HeaderFields FieldsOf(H& h) {
  return {h.KVL20801, h.KVL20802, h.KVL20803, h.KVL20804, h.KVL20805,
          h.KVL20806, h.KVL20807, h.KVL20808, h.KVL20809, h.KVL20810};
}

// What the form shows besides the record.
struct Shown {
  // These texts are derived from other tables, not stored with the paper. The window and the form
  // refer to them by reference, so the object has to outlive both.
  std::string city, phone, absences, taximeter, frequency;
  taxis::Guarantor guarantor;
  bool picked = false;  // a look-up button's picker chose a row
};

// Copies just the number and the two states the deletion check needs; the remaining members keep
// their defaults.
template <class H>
taxis::Header StoredHeader(const H& h) {
  taxis::Header v;
  v.number = h.KVL20801;
  v.printed = h.KVL20811;
  v.closed = h.KVL20815;
  return v;
}

class PaperForm;
ui::WindowModel PaperWindow(Paper paper, FormFields& f, HeaderFields h, Shown& shown);

class PaperForm : public DocumentForm {
  friend ui::WindowModel PaperWindow(Paper paper, FormFields& f, HeaderFields h, Shown& shown);

 public:
  // The form holds references to the document and the shown texts. RunPaperForm declares both
  // before it, so they are destroyed after it.
  PaperForm(Paper paper, taxis::RentPaperDocument& save, HeaderFields h, Shown& shown)
      : DocumentForm(save.Tables()), paper_(paper), save_(save), h_(h), shown_(shown) {
    ReservesInsert = false;  // numbered when saved: nothing is stored before
  }

  int Init() override {
    const int level = DocumentForm::Init();
    if (level != Level::Benign) return level;
    // The warning periods for licence and policy are read once and kept for the colouring in
    // ShowPapers, which runs at each refresh.
    licenceDays_ = catalog::TrafficWarningDays(KVL03000::F::KVL03016);
    policyDays_ = catalog::TrafficWarningDays(KVL03000::F::KVL03017);
    if (Request == Request::Insert) {
      h_.date = static_cast<ULONG>(GLO.KVLFECHA);
      h_.collaborator = GLO.USUACLAENTRO;
    } else {
      // A stored paper keeps its number, driver and unit; changing the driver would call for other
      // lines and another account. What is shown about them is loaded here, since DriverTaken and
      // UnitTaken won't run to do it.
      for (ui::ControlId c : {kNumber, kDriver, kDriverButton, kUnit, kUnitButton}) Win->Disable(c);
      DriverCopy();
      UnitTaxi();
    }
    if (Request == Request::View) {
      Win->SetTitle(std::string("Consulta ") + (paper_ == Paper::Remittance ? "Remisión" : "Ticket"));
      for (ui::ControlId c : {kGuarantor, kChargeAdd, kChargeChange, kChargeDelete, kCreditAdd, kCreditChange,
                              kCreditDelete, kCollaboratorButton})
        Win->Disable(c);
    }
    // The totals are derived from the lines before the first display, so the window agrees with
    // the lists from the start.
    Totals();
    Refresh();
    return Level::Benign;
  }

  // Every accepted control ends in Refresh; a button that ran on its own
  // ends the event there.
  int TakeAccepted() override {
    // Both flags are cleared before the base class handles the event, because the button steps it
    // runs set them again. A value left from an earlier event would end this one wrongly.
    shown_.picked = false;
    alone_ = false;
    const int level = DocumentForm::TakeAccepted();
    // LineAction has already refreshed the window where it changed a line, so the event can stop
    // here.
    if (alone_) return Level::Notify;
    Refresh();
    return level;
  }

  // The steps the controls declare (PaperWindow).
  void Line(std::size_t list, BYTE request) {
    LineAction(list, request);
    alone_ = true;
  }
  void GuarantorPressed() {
    taxis::DatosAval(shown_.guarantor);
    alone_ = true;
  }
  // A look-up's button, once its picker chose a row.
  void DriverPicked() {
    if (shown_.picked) DriverTaken();
  }
  void UnitPicked() {
    if (shown_.picked) UnitTaken();
  }

  // A deletion looks at the stored row once more: printed or taken in
  // meanwhile, it is refused.
  int TakeCompleted() override {
    if (Request == Request::Delete) {
      taxis::Header stored;
      if (paper_ == Paper::Remittance) {
        // The stored remittance is read through the second table into AMREM, which leaves the
        // form's own MREM record untouched.
        if (Fetch(Access::KVL21800, KVL20800::PKID_REMISION, h_.number)) stored = StoredHeader(AMREM);
      } else {
        // The ticket is read into the same buffer the form edits, so the record is kept first and
        // put back after the states have been copied out.
        const KVL20850 shown = PMREM;
        if (Fetch(KVL20850::PKID_REMISION, h_.number)) stored = StoredHeader(PMREM);
        PMREM = shown;
      }
      if (const std::string why = taxis::ChangeRefusal(paper_, stored); !why.empty()) {
        Notify(why);
        return Level::Notify;
      }
    }
    return DocumentForm::TakeCompleted();
  }

  // A refusal left by an earlier attempt is cleared so that it can't be taken for the result of
  // this one. The document also has to know whether it inserts, and the totals are recomputed
  // last, so the header is saved with the sums of its current lines.
  int SaveRecord() override {
    save_.ClearRefusal();
    save_.SetInserting(Request == Request::Insert);
    Totals();
    return DocumentForm::SaveRecord();
  }

  // The driver entered or picked: a driver dropped before the date is
  // refused; else his unit and taxi data, and on a new paper the lines.
  void DriverTaken() {
    Update();
    if (h_.driver == 0) return;
    // A drop date of 0 means the driver was not dropped. A driver dropped on the paper's own date
    // is still accepted: with a paper dated 80000, a drop date of 79999 is refused and 80000
    // passes.
    if (TOPE.KVL03630 != 0 && TOPE.KVL03630 < static_cast<LONG>(h_.date)) {
      Notify(taxis::DriverDroppedText());
      h_.driver = 0;
      // Setting the number to 0 is not enough: the driver's address, licence and other fields are
      // shown straight from this buffer and would stay on the window.
      Access::KVL03600->ClearBuffer();
      Refresh();
      Win->Select(kDriver);
      return;
    }
    // This comes before the proposal because it may fill in the unit, and Propose takes the unit
    // as one of its inputs.
    SugiereValores();
    if (Request == Request::Insert) {
      const taxis::Proposal p = taxis::Propose(paper_, h_.driver, h_.unit, h_.date);
      for (std::size_t list : {kChargeList, kCreditList})
        while (!Lines(list).empty()) DeleteLine(list, 1, false);
      for (const PaperLine& l : p.charges) AddOne(kChargeList, l);
      for (const PaperLine& l : p.credits) AddOne(kCreditList, l);
      // The rent and savings are optional in the proposal; when one is absent the field keeps what
      // it holds.
      if (p.rent) h_.rent = *p.rent;
      if (p.savings) h_.savings = *p.savings;
    }
    Totals();
    Refresh();
  }

  // The unit entered or picked: a unit dropped before the date is refused;
  // else its taxi data, and on a new paper the rent again.
  void UnitTaken() {
    Update();
    if (h_.unit == 0) return;
    // The same date rule as for the driver: 0 means in use, and a unit dropped on the paper's date
    // is still accepted.
    if (UNI.KVL03232 != 0 && UNI.KVL03232 < static_cast<LONG>(h_.date)) {
      Notify(Noun(1) + " dado de baja ...");
      h_.unit = 0;
      Access::KVL03210->ClearBuffer();
      Refresh();
      Win->Select(kUnit);
      return;
    }
    UnitTaxi();
    // The rent is looked up for the driver and unit together, so without a driver there is nothing
    // to ask. On a stored paper the rent stays as saved.
    if (Request == Request::Insert && h_.driver != 0) {
      taxis::Proposal p;
      taxis::BuscaRenta(paper_, h_.driver, h_.unit, h_.date, p);
      if (p.rent) {
        h_.rent = *p.rent;
        // Changing the unit affects the rent charge alone. PutOne replaces the line of that type
        // where it stands or adds it if missing, so debts, credits and other lines entered so far
        // are kept.
        const ULONG rentType = taxis::ReadSettings().KVL20010;
        for (const PaperLine& l : p.charges)
          if (l.type == rentType) PutOne(kChargeList, l);
      }
    }
    Totals();
    Refresh();
  }

 private:
  // The unit proposed while the paper has none, and the driver's taxi data.
  void SugiereValores() {
    // A unit the user has already chosen is respected; the proposal fills an empty one.
    if (h_.unit == 0) ProposeUnit();
    DriverCopy();
  }

  // The last of the driver's units not dropped before the date.
  void ProposeUnit() {
    FileManager& units = *Access::KVL03220;
    const ULONG driver = h_.driver;
    // Each acceptable row overwrites the unit and the callback returns true to go on, so the last
    // one in key order remains. If the driver has units 5, 8 and 9 and 9 was dropped before the
    // date, the result is 8. If none qualifies the unit stays 0.
    ReadEqual(units, KVL03220::FKID_OPERADOR, 1, [driver] { AUNI.KVL03220 = driver; }, [this] {
      if (AUNI.KVL03232 == 0 || AUNI.KVL03232 >= static_cast<LONG>(h_.date)) h_.unit = AUNI.KVL03211;
      return true;
    });
    if (h_.unit != 0) {
      // The search read the units through the second table, so the chosen one is now fetched
      // through the main table, whose buffer the window shows.
      Fetch(KVL03210::PKID_UNIDAD, h_.unit);
      UnitTaxi();
    }
  }

  void DriverCopy() {
    // A driver without taxi data gives an empty result, and his absences are shown blank.
    const std::optional<KVL20400> taxi = taxis::DriverTaxi(h_.driver);
    shown_.absences = taxi ? Format(static_cast<std::int64_t>(taxi->KVL20425), Picture::Of("n_3b")) : "";
    shown_.guarantor = taxis::GuarantorOf(h_.driver);
  }

  void UnitTaxi() {
    // Cleared before the read, so that a unit without taxi data does not show the taximeter and
    // frequency of the previous one.
    shown_.taximeter.clear();
    shown_.frequency.clear();
    // The read goes through the shared buffer; its earlier content is restored whether or not the
    // unit was found.
    const KVL20100 kept = DAUNI;
    if (h_.unit != 0 && Fetch(KVL20100::PKID_UNIDAD, h_.unit)) {
      if (DAUNI.KVL20103) shown_.taximeter = text::Truncate(BuscaDescripcion(DAUNI.KVL20103, "KVL20200"), 20);
      if (DAUNI.KVL20104) shown_.frequency = text::Truncate(BuscaDescripcion(DAUNI.KVL20104, "KVL20300"), 20);
    }
    DAUNI = kept;
  }

  // Loads line n, counted from 1, into the line table's buffer and decodes it from there. Where
  // just a stored record has to be examined, LineOf takes it directly and leaves the buffer alone.
  PaperLine LineAt(std::size_t list, int n) {
    FetchLine(list, n);
    return LineOf(list, LineFile(list).Buffer());
  }
  PaperLine LineOf(std::size_t list, const void* record) const {
    return taxis::LineFromRecord(paper_, list == kChargeList, record);
  }
  // The line is packed as a record of the right table for this paper and nature, since the
  // document keeps records and not Line values.
  void AddOne(std::size_t list, const PaperLine& l) {
    const RecordCopy record = taxis::LineRecord(paper_, list == kChargeList, h_.number, l);
    AddLine(list, record.data());
  }
  // The line of its type replaced, or added.
  void PutOne(std::size_t list, const PaperLine& l) {
    // The index counts from 0 while ChangeLine counts from 1, hence the added one. The search can
    // stop at the first match because LineAction does not let a second line of the same type in.
    for (std::size_t i = 0; i < Lines(list).size(); ++i)
      if (LineOf(list, Lines(list)[i].record.data()).type == l.type) {
        const RecordCopy record = taxis::LineRecord(paper_, list == kChargeList, h_.number, l);
        ChangeLine(list, static_cast<int>(i) + 1, record.data());
        return;
      }
    AddOne(list, l);
  }

  // A line added, changed or deleted through the line form; credit lines
  // only once authorised.
  void LineAction(std::size_t list, BYTE request) {
    Update();
    const ui::ControlId control = list == kChargeList ? kCharges : kCredits;
    const int n = request == Request::Insert ? 0 : Win->Selected(control);
    // With nothing highlighted there is no line to change or delete, and the action ends here,
    // before a supervisor is asked for anything.
    if (request != Request::Insert && (n < 1 || n > static_cast<int>(Lines(list).size()))) return;
    std::optional<taxis::Authorisation> authorised;
    if (list == kCreditList) {
      // For an insertion n is 0, so the highlighted line is looked up separately. Its notes, if
      // there is one, are offered as the starting text of the authorisation.
      const int highlighted = Win->Selected(control);
      const std::string notes =
          highlighted >= 1 && highlighted <= static_cast<int>(Lines(list).size()) ? LineAt(list, highlighted).notes : "";
      authorised = taxis::AutorizaCredito(notes);
      // A refused or abandoned authorisation leaves the list exactly as it was, for deletions as
      // well.
      if (!authorised->authorised) return;
    }
    if (request == Request::Delete) {
      DeleteLine(list, n, true);
    } else {
      // The edit works on a copy. The list is touched after the duplicate check below, so a
      // cancelled or refused edit changes nothing.
      PaperLine l = n == 0 ? PaperLine{} : LineAt(list, n);
      if (taxis::EditPaperLine(paper_, list == kChargeList, request, h_.number, l,
                               authorised ? &*authorised : nullptr)) {
        for (std::size_t i = 0; i < Lines(list).size(); ++i)
          if (static_cast<int>(i) + 1 != n && LineOf(list, Lines(list)[i].record.data()).type == l.type) {
            Notify("Ya existe un renglón de ese tipo de movimiento ...");
            return;
          }
        if (n == 0) AddOne(list, l);
        else ChangeLine(list, n, taxis::LineRecord(paper_, list == kChargeList, h_.number, l).data());
      }
    }
    // The header totals depend on the lines, so they are recomputed before the window is drawn.
    Totals();
    Refresh();
  }

  // Both lists are decoded from their records and summed afresh each time, not adjusted by the
  // difference, so the header can't drift away from the lines.
  void Totals() {
    std::vector<PaperLine> charges, credits;
    for (const Document::Line& l : Lines(kChargeList)) charges.push_back(LineOf(kChargeList, l.record.data()));
    for (const Document::Line& l : Lines(kCreditList)) credits.push_back(LineOf(kCreditList, l.record.data()));
    const taxis::Totals t = taxis::Total(charges, credits);
    h_.charges = t.charges;
    h_.credits = t.credits;
    h_.paid = t.paid;
  }

  void Refresh() {
    // The look-ups come first because they bring the driver and unit into the buffers that the
    // city, telephone, photograph and expiry colours are then taken from.
    for (FieldLookUp* l : LookUps()) l->Fetch();
    // A driver without a city shows a blank, with no search for code 0.
    shown_.city = TOPE.KVL03607 == 0 ? std::string() : BuscaDescripcion(TOPE.KVL03607, "KVL01200");
    shown_.phone = Format(static_cast<std::int64_t>(TOPE.KVL03610), Picture::Of("p(<<#)pb")) + " " +
                   Format(static_cast<std::int64_t>(TOPE.KVL03611), Picture::Of("p<<##-##-##pb"));
    ShowLines();
    ShowPapers();
    Win->Display();
  }

  // The driver's photograph; his licence and the unit's policy coloured by
  // their expiry against the paper's date.
  void ShowPapers() {
    taxis::ShowDriverPhoto(*Win, kPhoto);
    const auto colour = [this](std::initializer_list<ui::ControlId> controls, LONG expiry, int days) {
      // The expiry is judged against the paper's date and not today's, so an old paper opened
      // again is coloured as of its own day.
      const ui::Colour c = catalog::ExpiryColour(expiry, static_cast<LONG>(h_.date), days);
      for (ui::ControlId id : controls) Win->Set(id, ui::Prop::Fore, std::int64_t{c});
    };
    colour({kLicencePrompt, kLicence, kExpiryPrompt, kExpiry}, static_cast<LONG>(TOPE.KVL03621), licenceDays_);
    colour({kInsurancePrompt, kInsurance}, static_cast<LONG>(UNI.KVL03229), policyDays_);
  }

  int licenceDays_ = 0, policyDays_ = 0;
  Paper paper_;
  taxis::RentPaperDocument& save_;
  HeaderFields h_;
  Shown& shown_;
  bool alone_ = false;  // the accepted control's button ran on its own
};

ui::WindowModel PaperWindow(Paper paper, FormFields& f, HeaderFields h, Shown& shown) {
  const bool remittance = paper == Paper::Remittance;
  const std::string driver = Noun(3), unit = Noun(1);
  const auto prompt = [&f](const std::string& text) { return f.Prompt(text); };
  // The five columns here are filled by the AddLineColumn calls in RunPaperForm, in the same
  // order. A column added in one place needs its partner in the other.
  const auto lines = [](ui::ControlId id, const char* name) {
    return d::Named(d::List(id, {d::Col("T.M.", 20, "n_3", ui::Align::Right), d::Col("Descripción", 90),
                                 d::Col("Saldo Inicial", 56, "", ui::Align::Right),
                                 d::Col("Importe", 56, "", ui::Align::Right),
                                 d::Col("Saldo Final", 56, "", ui::Align::Right)}),
                    name);
  };
  ui::WindowModel m;
  m.title = remittance ? "UpdateKVL20800" : "UpdateKVL20850";
  m.icon = "~Vorn.ico";
  m.controls = Controls({
      prompt(remittance ? "Remisión:" : "Ticket:"),
      f.String(kNumber, h.number, "@n_6").Tip(remittance ? "Identificador de la Remisión" : "Identificador del Ticket"),
      prompt("Fecha de Operación"), f.String(kDate, h.date, "@d06b"),
      prompt("Documentó:"),
      f.Entry(kCollaborator, h.collaborator, "@n_3")
          .Tip("Documentó")
          .LookUp(Access::KVL01600, KVL01600::PKID_COLABORADOR, "BrowseKVL01500", COL.KVL01602)
          .Button("Busca Colaborador", "?BuscaColaborador", kCollaboratorButton)
          .Shown("@s30", "", kCollaboratorName),
      d::Prompt(kDriverPrompt, driver + ":"),
      f.Entry(kDriver, h.driver, "@n_3")
          .Tip("Identificador de " + driver)
          .LookUp(Access::KVL03600, KVL03600::PKID_OPERADOR, "BrowseKVL03600", TOPE.KVL03402)
          .Button("Busca " + driver, "?BuscaOperador", kDriverButton)
          .Shown("@s60", "", kDriverName)
          .Pressed([&shown, &h] { shown.picked = h.driver != 0; })
          .Pressed(Calls(&PaperForm::DriverPicked))
          .Accepted(Calls(&PaperForm::DriverTaken)),
      prompt("Dirección:"), f.String(kStreet, TOPE.KVL03604, "@s40"), f.String(kBetween, TOPE.KVL03605, "@s40"),
      f.String(kNeighbourhood, TOPE.KVL03606, "@s40"), f.String(kCity, shown.city, "@s30"),
      f.String(kPhone, shown.phone, "@s20"),
      prompt("F.Ingreso:"), f.String(kJoined, TOPE.KVL03628, "@d06b"),
      d::Prompt(kLicencePrompt, "Licencia"), f.String(kLicence, TOPE.KVL03619, "@s20"),
      d::Prompt(kExpiryPrompt, "Vencimiento:"), f.String(kExpiry, TOPE.KVL03621, "@d06b"),
      prompt("Faltas:"), f.String(kAbsences, shown.absences, "@s3"),
      d::Named(d::Sized(d::Image(kPhoto, ""), 60, 70), "?Fotografia"),
      f.Accepted(d::Tip(d::Button(kGuarantor, "&Aval"), "Datos del Aval"), Calls(&PaperForm::GuarantorPressed)),
      d::Prompt(kUnitPrompt, unit + ":"),
      f.Entry(kUnit, h.unit, "@n_3")
          .Tip("Identificador de " + unit)
          .LookUp(Access::KVL03210, KVL03210::PKID_UNIDAD, "BrowseKVL03210", UNI.KVL03212)
          .Button("Busca " + unit, "?BuscaUnidad", kUnitButton)
          .Shown("@s10", "", kUnitName)
          .Pressed([&shown, &h] { shown.picked = h.unit != 0; })
          .Pressed(Calls(&PaperForm::UnitPicked))
          .Accepted(Calls(&PaperForm::UnitTaken)),
      prompt("Placas:"), f.String(kPlates, UNI.KVL03217, "@s7"),
      prompt("Modelo:"), f.String(kModel, UNI.KVL03214, "@n04"),
      prompt("Taximetro:"), f.String(kTaximeter, shown.taximeter, "@s20"),
      prompt("Frecuencia:"), f.String(kFrequency, shown.frequency, "@s20"),
      d::Prompt(kInsurancePrompt, "Seguro:"), f.String(kInsurance, UNI.KVL03229, "@d06b"),
      prompt("Renta:"), f.Entry(kRent, h.rent, "@n-14.2").Tip("Renta"),
      prompt("Ahorro:"), f.Entry(kSavings, h.savings, "@n-14.2").Tip("Ahorro"),
      lines(kCharges, "?Cargos"),
      f.Accepted(d::Named(d::Button(kChargeAdd, "&Agrega"), "?Cargos:Agrega"),
                 Calls(&PaperForm::Line, kChargeList, Request::Insert)),
      f.Accepted(d::Named(d::Button(kChargeChange, "&Modifica"), "?Cargos:Modifica"),
                 Calls(&PaperForm::Line, kChargeList, Request::Change)),
      f.Accepted(d::Named(d::Button(kChargeDelete, "&Elimina"), "?Cargos:Elimina"),
                 Calls(&PaperForm::Line, kChargeList, Request::Delete)),
      lines(kCredits, "?Creditos"),
      f.Accepted(d::Named(d::Button(kCreditAdd, "&Agrega"), "?Creditos:Agrega"),
                 Calls(&PaperForm::Line, kCreditList, Request::Insert)),
      f.Accepted(d::Named(d::Button(kCreditChange, "&Modifica"), "?Creditos:Modifica"),
                 Calls(&PaperForm::Line, kCreditList, Request::Change)),
      f.Accepted(d::Named(d::Button(kCreditDelete, "&Elimina"), "?Creditos:Elimina"),
                 Calls(&PaperForm::Line, kCreditList, Request::Delete)),
      prompt("Total  de  Cargos"), f.String(kTotalCharges, h.charges, "@n-14.2"),
      prompt("Total de Créditos"), f.String(kTotalCredits, h.credits, "@n-14.2"),
      prompt("Total Pagado:"), f.String(kTotalPaid, h.paid, "@n-14.2"),
      d::Tip(d::Button(kOk, "&Acepta", true), "Acepta"), d::Tip(d::Button(kCancel, "&Cancela"), "Cancela")});
  return m;
}

// The description of a line's movement type, from the table its list joins.
std::string TypeName(bool charge, ULONG type) {
  // The same pairing as in the line form: each nature has its own table and buffer. Fetching
  // through one and reading the other would give a stale name.
  const AccessRef table = charge ? Access::KVL20710 : Access::KVL20700;
  KVL20700& buffer = charge ? ATTMOV : TTMOV;
  // The lists ask for this name while they are being drawn, when the form's look-ups may be using
  // the buffer, so it is left as found. An unknown type gives an empty name.
  const KVL20700 kept = buffer;
  const std::string name = Fetch(table, KVL20700::PKID_TMOVTO, type) ? std::string(buffer.KVL20702.Clip()) : "";
  buffer = kept;
  return name;
}

// Once a new paper is saved: its ticket on request, then its printed mark.
void OfferTicket(Paper paper) {
  // Called after the commit, so the header is taken with the number the save gave it.
  const taxis::Header h = taxis::ReadHeader(paper);
  if (ui::MESSAGE("¿ Desea imprimir el ticket ?", "CONFIRMACION", ui::MessageIcon::Question,
                  ui::button::Yes | ui::button::No, ui::button::Yes) != ui::button::Yes)
    return;
  // The lines are read back from the tables, so the ticket shows what was stored and not what the
  // form held.
  const std::vector<PaperLine> charges = taxis::StoredLines(paper, true, h.number),
                          credits = taxis::StoredLines(paper, false, h.number);
  std::string error;
  // The file is written before the paper is marked. If writing fails the function returns and the
  // paper stays unmarked, because the printed state counts in deciding whether it can still be
  // changed.
  if (!taxis::WriteTicket(taxis::TicketName(paper, h.number),
                          taxis::PaperTicket(taxis::ReadTicketData(paper, h, charges, credits)), error)) {
    Notify("No se pudo escribir el ticket " + taxis::TicketName(paper, h.number) + " ...|" + error);
    return;
  }
  // By now the ticket exists, so a failed mark is reported without undoing anything.
  if (!taxis::MarkPrinted(paper, h.number)) Notify("No se pudo marcar como impreso ...");
}

void RunPaperForm(Paper paper) {
  const bool remittance = paper == Paper::Remittance;
  // The document, the shown texts and the fields are declared before the window and the form that
  // refer to them, and so outlive them. Moving these declarations would break that.
  taxis::RentPaperDocument save(paper);
  HeaderFields h = remittance ? FieldsOf(MREM) : FieldsOf(PMREM);
  Shown shown;
  FormFields fields(kUnnamed);
  ui::Window window(PaperWindow(paper, fields, h, shown));
  std::vector<FileManager*> reads;
  if (GLOBALREQUEST != Request::Delete)
    reads = {&*Access::KVL20000, &*Access::KVL03000, &*Access::KVL20100, &*Access::KVL21800, &*Access::KVL20400,
             &*Access::KVL20600, &*Access::KVL03600, &*Access::KVL03210, &*Access::KVL03220, &*Access::KVL01600,
             &*Access::KVL01200, &*Access::KVL20700, &*Access::KVL20710, &*Access::KVL20910, &*Access::KVL20850,
             &*Access::KVL21900, &*Access::KVL20200, &*Access::KVL20300, &*Access::KVL01300};
  OpenTables open(reads);
  PaperForm form(paper, save, h, shown);
  catalog::StartForm(form, fields, window,
                     {remittance ? "UpdateKVL20800" : "UpdateKVL20850", remittance ? "Remisión" : "Ticket", kOk, kCancel});
  for (std::size_t list : {kChargeList, kCreditList}) {
    const bool charge = list == kChargeList;
    form.SetLinesList(list, charge ? kCharges : kCredits);
    // Wraps a function that formats one line value so that it accepts a raw record. It takes a
    // plain function pointer, so the lambdas passed to it cannot capture anything.
    const auto cell = [paper, charge](std::string (*show)(const PaperLine&)) {
      return [paper, charge, show](const void* record) { return show(taxis::LineFromRecord(paper, charge, record)); };
    };
    form.AddLineColumn(list, cell([](const PaperLine& l) { return Format(static_cast<std::int64_t>(l.type), Picture::Of("n_3")); }));
    // The type name depends on whether the list holds charges, which has to be captured, so this
    // column can't go through cell.
    form.AddLineColumn(list, [paper, charge](const void* record) {
      return TypeName(charge, taxis::LineFromRecord(paper, charge, record).type);
    });
    form.AddLineColumn(list, cell([](const PaperLine& l) { return Format(l.initial, Picture::Of("n-14.2")); }));
    form.AddLineColumn(list, cell([](const PaperLine& l) { return Format(l.amount, Picture::Of("n-14.2")); }));
    form.AddLineColumn(list, cell([](const PaperLine& l) { return Format(l.final_, Picture::Of("n-14.2")); }));
  }
  // The ticket is offered for new papers alone, and after the commit: a printing problem then
  // can't undo the saved paper, and no transaction stays open while the question waits for an
  // answer.
  if (GLOBALREQUEST == Request::Insert) save.AfterCommit([paper] { OfferTicket(paper); });
  catalog::RunWithLines(form);
}

}  // namespace

void UpdateKVL20800() { RunPaperForm(Paper::Remittance); }
void UpdateKVL20850() { RunPaperForm(Paper::Ticket); }

namespace {
// The registered names are the ones the window and StartForm receive for each paper, so the four
// places must agree.
ui::ProcedureRegistration registerRemittanceForm("UpdateKVL20800", UpdateKVL20800);
ui::ProcedureRegistration registerTicketForm("UpdateKVL20850", UpdateKVL20850);
}  // namespace

}  // namespace kvl
