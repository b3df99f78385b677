// "Cortes de Caja" and its form "Agrega / Consulta Corte de Caja": the
// day's payments, office expenses, credits and pending rents gathered in
// the form without writing anything; "&Acepta" closes the cut in one
// transaction (taxis::CloseCut) and only then offers its ticket. A saved
// cut is only consulted.
#include <memory>
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/catalog/custom_form.h"
#include "common/catalog/line_form.h"
#include "common/catalog/main_list.h"
#include "common/catalog/tab_children.h"
#include "common/catalogs/collaborators.h"
#include "data/frame/globals.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/browse/form.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/browse/view_manager.h"
#include "runtime/abc/error/error_class.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/calendar_date.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/picture.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/collaborators.h"
#include "tables/drivers_routes.h"
#include "tables/taxi_receipts.h"
#include "tables/tools_and_taxi_expenses.h"
#include "tables/traffic_aliases.h"
#include "tables/units.h"
#include "taxis/cash_cut.h"
#include "taxis/kvltax.h"
#include "taxis/rent_rules.h"
#include "taxis/taxi_lists.h"
#include "taxis/taxi_reports.h"
#include "taxis/taxi_tickets.h"

namespace kvl {

// Lists the cash cuts and runs the form that makes or shows one. For a new cut the form gathers a
// day into memory, recounts the totals in TMCOR from it after each change, and hands the same day
// to the closing when accepted; for a saved cut it loads the stored day and disables editing.
// Pending-rent lines pass through the TDCOR buffer and their own small form, then return to the
// day in memory. The list and the form communicate through GLOBALREQUEST, which is narrowed to
// insert or view before the form opens.
void UpdateKVL20900();
void UpdateKVL20910();

namespace {

namespace d = ui::declare;
using namespace catalog;

enum : ui::ControlId {
  kOk = 10, kCancel,
  kDate = 100, kCalendar, kCollaborator, kCollaboratorButton, kCollaboratorName, kSupervisor, kSupervisorButton,
  kSupervisorName,
  kCounted, kDifference, kCalculated, kPayments, kPending, kExpenses, kSheet, kTabPaid, kTabCredits, kTabRents,
  kPaidList, kExpenseList, kCreditList, kRentList, kRentAdd, kRentChange, kRentDelete,
  kUnnamed = 600,
};

void Notify(const std::string& text) { ui::MESSAGE(text, taxis::kNotice, ui::MessageIcon::Asterisk); }

std::string Money(const Number& n) { return Format(n, Picture::Of("n-14.2")); }
std::string Whole(std::int64_t n, const char* picture) { return Format(n, Picture::Of(picture)); }

// A pending-rent line: its form edits the line in the buffer only; the cut
// form keeps its lines until the cut is saved.
const Member& LineaDeCorte() {
  // Built on first use and shared from then on, so nothing that belongs to one cut may be kept in
  // it.
  static const Member m = [] {
    using F = KVL20910::F;
    Member c{Access::KVL20910, Relate::KVL20910};
    c.listProcedure.clear();
    c.entity = "Renta Pendiente";
    c.insertTitle = "Agrega Renta Pendiente";
    c.changeTitle = "Modifica Renta Pendiente";
    c.reservesInsert = false;
    c.form = {{.prompt = "Fecha de Corte:", .field = F::KVL20911, .picture = "d06b", .tip = "Fecha de Corte",
               .readOnly = true},
              {.prompt = "Operador:", .field = F::KVL20912, .picture = "n_6", .tip = "Operador", .required = true},
              {.prompt = "Importe de la Renta:", .field = F::KVL20913, .picture = "n-14.2", .tip = "Importe de la Renta"}};
    // Runs for each line form as it is set up and marks it as in-memory, since the line belongs to
    // a cut that may not be stored yet. The empty pointer means there is no state to keep alive
    // with the form.
    c.formPart.attach = [](FormManager& form, ui::Window&) {
      form.InMemory = true;
      return std::shared_ptr<void>();
    };
    return c;
  }();
  return m;
}

// Holds one cut while its window is open. Changes go first to day_, and the totals in TMCOR are
// derived from it again, so the window and the closing work from the same lines.
class CutForm : public FormManager {
 public:
  // In-memory, because the row is written by CloseCut together with everything else the cut
  // touches, not by the form's own save.
  CutForm() : FormManager(*Relate::KVL20900) { InMemory = true; }

  // Shown but not a column of the cut's row, so it has to be worked out both for a new cut and for
  // a saved one.
  Decimal<11, 2> calculated;

  int Init() override {
    const int level = FormManager::Init();
    if (level != Level::Benign) return level;
    if (Request == Request::Insert) {
      // The date goes in before the gathering, which reads it from TMCOR. The counted cash starts
      // at zero, so the difference first shows the whole calculated amount with its sign reversed:
      // 4,200 calculated gives -4,200.
      TMCOR.KVL20901 = static_cast<ULONG>(GLO.KVLFECHA);
      TMCOR.KVL20902 = GLO.USUACLAENTRO;
      TMCOR.KVL20903 = 0;
      TMCOR.KVL20906 = 0;
      BUSCADATOS();
    } else {
      Win->SetTitle("Consulta Corte de Caja");
      for (ui::ControlId c :
           {kDate, kCalendar, kRentAdd, kRentChange, kRentDelete, kCollaboratorButton, kSupervisorButton})
        Win->Disable(c);
      // Show is called directly, not through Recount: the totals and difference of a saved cut
      // must stay as stored, and Recount would overwrite them from the lines. The calculated
      // amount is the stored payments minus the stored expenses.
      day_ = taxis::Stored(TMCOR.KVL20901);
      calculated = Number(TMCOR.KVL20904) - Number(TMCOR.KVL20905);
      Show();
    }
    return Level::Benign;
  }

  // The buttons the window declares, for a new cut only (a stored one is
  // consulted).
  void CalendarPressed() {
    // Checked here as well as by disabling the button, because gathering would replace the stored
    // day with a fresh one.
    if (Request != Request::Insert) return;
    // The day gathered again once the calendar closes, a date chosen or not.
    AskFormDate(*this, TMCOR.KVL20901);
    Gather();
  }
  void RentPressed(BYTE request) {
    if (Request == Request::Insert) RentAction(request);
  }

  // Only a new cut is saved; any other request consults.
  int TakeCompleted() override {
    if (Request != Request::Insert) return FormManager::TakeCompleted();
    Update();
    // The date may have been edited without the entry being accepted. If the day was gathered for
    // the 5th and the entry now says the 6th, the 6th is gathered before anything is closed. When
    // that succeeds the closing goes straight on; when the date is refused, the message has
    // already been shown and the form stays open.
    if (!day_.refusal.empty() || day_.date != TMCOR.KVL20901) {
      BUSCADATOS();
      if (!day_.refusal.empty()) return Level::Notify;
    }
    SaveFailure failure;
    // A failed closing stored nothing, but the data may have changed meanwhile, so the day is
    // gathered again before the user retries. That replaces day_ whole, so pending-rent lines
    // edited by hand must be entered again.
    if (!taxis::CloseCut(day_, failure)) {
      DocumentForm::ReportSaveFailure(failure);
      BUSCADATOS();
      return Level::Notify;
    }
    // CloseCut leaves the stored cut in TMCOR. The copy is put back after the base class has
    // finished, so the buffer holds that row on return, and the ticket takes its name from the
    // copy's date.
    const KVL20900 saved = TMCOR;
    const int level = FormManager::TakeCompleted();
    TMCOR = saved;
    // Asked after the transaction has ended: refusing the ticket or failing to write it leaves the
    // cut stored and the level returned unchanged. The ticket is built from day_ as CloseCut left
    // it.
    if (ui::MESSAGE("¿ Desea imprimir el corte ?", "CONFIRMACION", ui::MessageIcon::Asterisk,
                    ui::button::Yes | ui::button::No, ui::button::Yes) == ui::button::Yes) {
      std::string error;
      if (!taxis::WriteTicket(taxis::CutTicketName(saved.KVL20901), taxis::CutTicket(taxis::ReadCutTicketData(day_)),
                              error))
        Notify("No se pudo escribir el corte " + taxis::CutTicketName(saved.KVL20901) + " ...|" + error);
    }
    return level;
  }

  // The cut date entered: the day gathered again (a refused date shows
  // nothing).
  void Gather() {
    // The typed date must reach TMCOR first, or the previous date would be gathered.
    Update();
    BUSCADATOS();
  }

  // The cash counted affects the difference alone, so the day is not read again and edited rent
  // lines are kept.
  void Counted() {
    Update();
    Recount();
  }

 private:
  void BUSCADATOS() {
    // The whole day is replaced, including any pending-rent lines added or changed in the form.
    // Recount runs for a refused date too, so totals from the previous date do not stay on screen.
    day_ = taxis::BUSCADATOS(TMCOR.KVL20901);
    if (!day_.refusal.empty()) Notify(day_.refusal);
    Recount();
  }

  // Derives every total from day_. With payments of 5,000, expenses of 800 and 4,100 counted, the
  // calculated amount is 4,200 and the difference -100, a shortage. Pending rents are shown but do
  // not enter the difference.
  void Recount() {
    TMCOR.KVL20904 = day_.paymentsTotal;
    TMCOR.KVL20905 = day_.expensesTotal;
    TMCOR.KVL20908 = day_.pendingTotal;
    calculated = taxis::Calculated(day_);
    TMCOR.KVL20907 = taxis::Difference(day_, TMCOR.KVL20906);
    Show();
  }

  // A line added or changed in its form, kept here; a driver repeated on
  // the cut's date is refused as the table refuses it.
  void RentAction(BYTE request) {
    // The selection counts from 1, so line n is day_.rents[n - 1]. Change and delete need a
    // selected line within the list; an insert does not.
    const int n = Win->Selected(kRentList);
    if (request != Request::Insert && (n < 1 || n > static_cast<int>(day_.rents.size()))) return;
    if (request == Request::Delete) {
      if (Access::KVL20910->Errors().Throw(Msg::ConfirmDelete) != Level::Benign) return;
      // Only the line in memory goes. The pending total has to be counted before Recount, which
      // copies it to TMCOR without adding the lines itself.
      day_.rents.erase(day_.rents.begin() + (n - 1));
      day_.CountPending();
      Recount();
      return;
    }
    FileManager& lines = *Access::KVL20910;
    // The line form works on TDCOR, so its contents are kept and put back whether the line is
    // accepted or cancelled.
    const KVL20910 kept = TDCOR;
    lines.ClearBuffer();
    if (request == Request::Insert) {
      // A new line starts on the cut's date with the rest cleared. Its form has no entry for
      // absences or debt, so both stay at zero there.
      TDCOR.KVL20911 = TMCOR.KVL20901;
    } else {
      // All five values are loaded, including the two the form does not show, so that they survive
      // the edit: changing a rent from 300 to 350 on a line with 2 absences and a debt of 900
      // keeps the 2 and the 900.
      const taxis::CutRent& r = day_.rents[n - 1];
      TDCOR.KVL20911 = r.date;
      TDCOR.KVL20912 = r.driver;
      TDCOR.KVL20913 = r.rent;
      TDCOR.KVL20914 = r.absences;
      TDCOR.KVL20915 = r.debt;
    }
    const bool taken = EditUntilUnique(lines, request, UpdateKVL20910, [&]() -> const storage::KeyDesc* {
      for (std::size_t i = 0; i < day_.rents.size(); ++i)
        if (static_cast<int>(i) + 1 != n && day_.rents[i].driver == TDCOR.KVL20912 &&
            day_.rents[i].date == TDCOR.KVL20911)
          return &KVL20910::PKCORTE;
      return nullptr;
    });
    if (taken) {
      // The values follow the order in which CutRent declares its fields; reordering that struct
      // would silently mix them up. A new line goes to the end whatever its driver's number.
      const taxis::CutRent line{TDCOR.KVL20911, TDCOR.KVL20912, TDCOR.KVL20913, TDCOR.KVL20914, TDCOR.KVL20915};
      if (request == Request::Insert) day_.rents.push_back(line);
      else day_.rents[n - 1] = line;
    }
    TDCOR = kept;
    // "Rentas Pendientes:" follows the lines.
    day_.CountPending();
    Recount();
  }

  // Rebuilds the four lists from day_. Rent rows are added in the order of day_.rents, without
  // skipping any, because RentAction uses the selected row as the index of the line.
  void Show() {
    std::vector<ui::ListRow> paid, expenses, credits, rents;
    for (const taxis::CutPayment& p : day_.QREMISIONES)
      paid.push_back(d::Row({Whole(p.QREMISION, "n_6"), p.QOPERADOR, Money(p.QIMPORTE)}));
    for (const taxis::CutExpense& e : day_.QGASTOS)
      expenses.push_back(d::Row({Whole(e.QMOVTO, "n_6"), e.QNOTA, e.QCONCEPTO, Money(e.QIMPORTE)}));
    for (const taxis::CutCredit& c : day_.QCREDITOS)
      credits.push_back(d::Row({Whole(c.QREMISION, "n_6"), taxis::DateText(c.QFECHA), Whole(c.QTMOVTO, "n_3"),
                                c.QDESCRIP, Money(c.QIMPORTE), c.QAUTORIZO, c.QMOTIVO}));
    for (const taxis::CutRent& r : day_.rents) {
      // The line carries only the driver's number, so the name is fetched for each row; a driver
      // not found gets a blank name and the row still appears. The fetch moves the driver's
      // buffer.
      const std::string name = Fetch(KVL03600::PKID_OPERADOR, r.driver) ? std::string(TOPE.KVL03402.Clip()) : "";
      rents.push_back(d::Row({taxis::DateText(r.date), Whole(r.driver, "n_6"), name, Money(r.rent),
                              Whole(r.absences, "n_3"), Money(r.debt)}));
    }
    Win->SetRows(kPaidList, std::move(paid));
    Win->SetRows(kExpenseList, std::move(expenses));
    Win->SetRows(kCreditList, std::move(credits));
    Win->SetRows(kRentList, std::move(rents));
    // Collaborator and supervisor names come from their own tables and have to be looked up again
    // whenever TMCOR may have changed.
    for (FieldLookUp* l : LookUps()) l->Fetch();
    Win->Display();
  }

  // The day as gathered or loaded, plus the edits to its rent lines. Its date tells TakeCompleted
  // which date it was gathered for.
  taxis::CutDay day_;
};

// The entries are bound to TMCOR and to the form's calculated amount, so both must outlive the
// window made from this model.
ui::WindowModel CutWindow(FormFields& f, CutForm& form) {
  const auto prompt = [&f](const std::string& text) { return f.Prompt(text); };
  ui::WindowModel m;
  m.title = "UpdateKVL20900";
  m.icon = "~Vorn.ico";
  // Columns of width 0, such as the expense id and the movement type, still take a cell in each
  // row; Show has to supply one or the values after it would shift to the wrong column.
  m.controls = Controls({
      prompt("Fecha de Corte:"),
      f.Entry(kDate, TMCOR.KVL20901, "@d06b").Tip("Fecha de Corte").Accepted(Calls(&CutForm::Gather)),
      f.Accepted(d::Finder(kCalendar, "?Calendario", "Calendario"), Calls(&CutForm::CalendarPressed)),
      prompt("Colaborador:"),
      f.Entry(kCollaborator, TMCOR.KVL20902, "@n_3")
          .Tip("Colaborador")
          .LookUp(Access::KVL01600, KVL01600::PKID_COLABORADOR, "BrowseKVL01500", COL.KVL01602)
          .Button("Busca Colaborador", "?BuscaColaborador", kCollaboratorButton)
          .Shown("@s30", "", kCollaboratorName),
      prompt("Supervisor:"),
      f.Entry(kSupervisor, TMCOR.KVL20903, "@n_3")
          .Tip("Supervisor")
          .LookUp(Access::KVL01610, KVL01610::PKID_COLABORADOR, "BrowseKVL01610", ACOL.KVL01602)
          .Button("Busca Supervisor", "?BuscaSupervisor", kSupervisorButton)
          .Shown("@s30", "", kSupervisorName),
      prompt("Valores en Caja:"),
      f.Entry(kCounted, TMCOR.KVL20906, "@n-14.2").Tip("Valores en Caja").Accepted(Calls(&CutForm::Counted)),
      prompt("Diferencia:"), f.String(kDifference, TMCOR.KVL20907, "@n-14.2").Tip("Faltante / Sobrante"),
      prompt("Valores Calculados:"), f.String(kCalculated, form.calculated, "@n-14.2"),
      d::Sheet(kSheet,
               {d::Tab(kTabPaid, "&1) Remisiones y Gastos",
                       {d::Named(d::List(kPaidList, {d::Col("Remision", 30, "", ui::Align::Right), d::Col("Operador", 120),
                                                     d::Col("Importe", 56, "", ui::Align::Right)}),
                                 "?Pagos"),
                        d::Named(d::List(kExpenseList, {d::Col("q Movto", 0), d::Col("Nota", 40), d::Col("Concepto", 80),
                                                        d::Col("Importe", 56, "", ui::Align::Right)}),
                                 "?Gastos")}),
                d::Tab(kTabCredits, "&2) Créditos",
                       {d::Named(d::List(kCreditList, {d::Col("Remisión", 30, "", ui::Align::Right), d::Col("Fecha", 44),
                                                       d::Col("Tipo de Movimiento", 0), d::Col("Descripción", 80),
                                                       d::Col("Importe", 56, "", ui::Align::Right), d::Col("Autorizó", 30),
                                                       d::Col("Motivo", 100)}),
                                 "?Creditos")}),
                d::Tab(kTabRents, "&3) Rentas Pendientes",
                       {d::Named(d::List(kRentList, {d::Col("F. Corte", 44), d::Col("Iden.", 24, "", ui::Align::Right),
                                                     d::Col("Operador", 120), d::Col("Importe", 56, "", ui::Align::Right),
                                                     d::Col("Faltas", 24, "", ui::Align::Right),
                                                     d::Col("Adeudo Total", 56, "", ui::Align::Right)}),
                                 "?Rentas"),
                        f.Accepted(d::Named(d::Button(kRentAdd, "&Agrega"), "?Rentas:Agrega"),
                                   Calls(&CutForm::RentPressed, Request::Insert)),
                        f.Accepted(d::Named(d::Button(kRentChange, "&Modifica"), "?Rentas:Modifica"),
                                   Calls(&CutForm::RentPressed, Request::Change)),
                        f.Accepted(d::Named(d::Button(kRentDelete, "&Elimina"), "?Rentas:Elimina"),
                                   Calls(&CutForm::RentPressed, Request::Delete))})}),
      prompt("Total de Pagos:"), f.String(kPayments, TMCOR.KVL20904, "@n-14.2"),
      prompt("Rentas Pendientes:"), f.String(kPending, TMCOR.KVL20908, "@n-14.2"),
      prompt("Total de Gastos:"), f.String(kExpenses, TMCOR.KVL20905, "@n-14.2"),
      d::Tip(d::Button(kOk, "&Acepta", true), "Acepta"), d::Tip(d::Button(kCancel, "&Cancela"), "Cancela")});
  return m;
}

const std::vector<QueryField>& CutQueryFields() {
  using F = KVL20900::F;
  static const std::vector<QueryField> fields =
      SizedQueryFields(desc::KVL20900, {{"TMCOR:Fecha del Corte", F::KVL20901, "@d06b", 0},
                                        {"TMCOR:Colaborador", F::KVL20902, "@n_3", 0},
                                        {"TMCOR:Supervisor", F::KVL20903, "@n_3", 0},
                                        {"TMCOR:Total de Pagos", F::KVL20904, "@n-14.2", 0},
                                        {"TMCOR:Total de Gastos", F::KVL20905, "@n-14.2", 0},
                                        {"TMCOR:Valores en Caja", F::KVL20906, "@n-14.2", 0},
                                        {"TMCOR:Faltante / Sobrante", F::KVL20907, "@n-14.2", 0},
                                        {"TMCOR:Total de Rentas Pendientes", F::KVL20908, "@n-14.2", 0}});
  return fields;
}

// The date the list's date tab holds its rows to, its entry starting with
// the working date.
enum : ui::ControlId { kListDatePrompt = kMemberControls, kListDate, kListCalendar };
// One per list window, so two open lists can hold different dates.
struct CutDateChosen : WindowState {
  LONG date = 0;
};

void OfChosenDate(ViewManager& view, const ListWindow& w) {
  // The address is captured, not the value, so each time the range is evaluated it uses the date
  // chosen by then. The state must therefore live as long as the view.
  const LONG* date = &w.State<CutDateChosen>().date;
  view.AddRange(desc::KVL20900.findField(KVL20900::F::KVL20901), [date] { return SqlValue(std::int64_t{*date}); });
}

// True tells the list the event has been dealt with; events of other controls are passed on
// untouched.
bool TakeListEvent(ListWindow& w, const ui::Event& e) {
  if (e.kind != ui::EventKind::Accepted || (e.control != kListDate && e.control != kListCalendar)) return false;
  CutDateChosen& chosen = w.State<CutDateChosen>();
  // Brings a typed date into the state before the calendar opens on it. Leaving the calendar
  // without choosing ends here with the list as it was.
  w.window.Update();
  if (e.control == kListCalendar) {
    CalendarClass calendar;
    if (!calendar.Ask("Selecciona Fecha", chosen.date)) return true;
    chosen.date = calendar.SelectedDate;
  }
  w.window.Display();
  // The rows must be read again under the new date, and from the start, since the old position
  // belongs to the previous date's rows.
  w.list.ResetSort(true);
  w.list.ResetFromStart();
  return true;
}

// A new cut only for the working date, once, on a rent day; any other
// request consults.
void CutGuard(ListWindow&) {
  // A refusal is shown before any window opens, and the request is cleared to 0 to say that
  // nothing is to be done. The working date is tested because a new form starts on it; a date
  // changed later in the form is tested again there.
  if (GLOBALREQUEST == Request::Insert) {
    const std::string refusal = taxis::CutRefusal(static_cast<ULONG>(GLO.KVLFECHA));
    if (refusal.empty()) return;
    Notify(refusal);
    GLOBALREQUEST = 0;
    return;
  }
  // A request of 0 stays 0, so a list entered without a request does not turn into a consultation.
  if (GLOBALREQUEST != 0) GLOBALREQUEST = Request::View;
}

}  // namespace

const Member& CortesDeCaja() {
  static const Member m = [] {
    Member c{Access::KVL20900, Relate::KVL20900};
    c.title = "Cortes de Caja";
    c.entity = "Corte de Caja";
    c.listProcedure = "BrowseKVL20900";
    c.formProcedure = "UpdateKVL20900";
    c.formFn = &UpdateKVL20900;
    c.reservesInsert = false;
    taxis::TaxiList(c);
    using F = KVL20900::F;
    const auto own = [](storage::FieldName f) { return FieldRef{Access::KVL20900, f}; };
    // Collaborator and supervisor are both rows of the collaborators table. The second access, an
    // alias, lets one cut show two different people at once; with a single one, both columns would
    // share a buffer.
    const FieldRef collaborator{Access::KVL01600, KVL01600::F::KVL01602}, supervisor{Access::KVL01610, KVL01600::F::KVL01602};
    c.joins = {Related(Access::KVL01600, KVL20900::FKID_COLABORADOR), Related(Access::KVL01610, KVL20900::FKID_SUPERVISOR)};
    using ui::Align;
    c.columns = {{"Fecha de Corte", 54, Align::Right, "d06b", own(F::KVL20901)},
                 {"Colaborador", 0, Align::Right, "n_3", own(F::KVL20902)},
                 {"Colaborador", 120, Align::Left, "s30", collaborator},
                 {"Supervisor", 0, Align::Right, "n_3", own(F::KVL20903)},
                 {"Supervisor", 120, Align::Left, "s30", supervisor},
                 {"Total de Pagos", 54, Align::Right, "n-14.2", own(F::KVL20904)},
                 {"Total de Gastos", 54, Align::Right, "n-14.2", own(F::KVL20905)},
                 {"Valores en Caja", 54, Align::Right, "n-14.2", own(F::KVL20906)},
                 {"Diferencia", 54, Align::Right, "n-14.2", own(F::KVL20907)},
                 {"Rentas Pendientes", 52, Align::Right, "n-14.2", own(F::KVL20908)}};
    // The first two tabs use the same key and differ in that the second is limited to the chosen
    // date. The other two hold the list to one collaborator or supervisor picked through its own
    // lookup.
    c.tabs = {{"&1) Por Movimiento", &KVL20900::PKFCORTE, "", "", LocatorKind::Incremental},
              {"&2) Por Fecha de Corte", &KVL20900::PKFCORTE, "", "", LocatorKind::Step, OfChosenDate},
              {"&3) Por Colaborador", &KVL20900::FKID_COLABORADOR, "", "", LocatorKind::Step, {},
               taxis::HeldTab("Selecciona Colaborador", "Busca Colaborador", "BrowseKVL01500", collaborator, F::KVL20902,
                              {Access::KVL01600, KVL01600::F::KVL01601}, " del colaborador ")},
              {"&4) Por Supervisor", &KVL20900::FKID_SUPERVISOR, "", "", LocatorKind::Step, {},
               taxis::HeldTab("Selecciona Supervisor", "Busca Supervisor", "BrowseKVL01610", supervisor, F::KVL20903,
                              {Access::KVL01610, KVL01600::F::KVL01601}, " del supervisor ")}};
    c.rowStyle = [](const std::vector<std::string>&) { return static_cast<int>(taxis::kOpenStyle); };
    c.state = [] { return std::make_unique<CutDateChosen>(); };
    // Tabs count from 0 here, so 1 is the date tab; titleSuffix below counts them from 1.
    c.addControls = [](ui::WindowModel& model) {
      std::vector<ui::Control>& on = TabChildren(model, 1);
      on.push_back(d::Prompt(kListDatePrompt, "Fecha de Corte:"));
      on.push_back(d::Tip(d::Entry(kListDate, "?FechaCorte", "@d06b"), "Fecha de Corte"));
      on.push_back(d::Finder(kListCalendar, "?Calendario", "Calendario"));
    };
    c.opened = [](ListWindow& w) {
      CutDateChosen& chosen = w.State<CutDateChosen>();
      // Set before the entry is bound and displayed, so the date tab opens on the working date
      // instead of 0.
      chosen.date = GLO.KVLFECHA;
      w.window.Use(kListDate, ui::Bind(chosen.date));
      w.window.Display();
    };
    c.takeEvent = TakeListEvent;
    c.beforeForm = CutGuard;
    // The report is defined elsewhere; its parts are copied in so that the list prints it as its
    // own.
    const Member& report = taxis::CashCutReport();
    c.reportProcedure = report.reportProcedure;
    c.reportTitle = report.reportTitle;
    c.print = report.print;
    c.reportColumns = report.reportColumns;
    c.totals = report.totals;
    // Orders 3 and 4 add nothing here, as their tabs bring their own suffix with the person held.
    c.titleSuffix = [](int order, const ListWindow&) {
      return std::string(order == 1 ? " por movimiento" : order == 2 ? " por fecha de corte" : "");
    };
    // The query fields are worked out from c as it stands, so this comes after its columns and
    // joins are set.
    c.mainList = MainList{"BROWSEKVL20900",
                          QueryDefinitions(ViewQueryFields(c, {&CollaboratorQueryFields(),
                                                               &taxis::AliasCollaboratorQueryFields(), &CutQueryFields()})),
                          "KvlTax.INI", "Query:"};
    return c;
  }();
  return m;
}

void BrowseKVL20900() { BrowseCatalog(CortesDeCaja()); }

void UpdateKVL20910() { UpdateCatalog(LineaDeCorte()); }

// The guard of the list already narrows the request, but this procedure is also registered by name
// and can be reached without passing through the list.
void UpdateKVL20900() {
  // A saved cut is only consulted, whatever else was asked.
  if (GLOBALREQUEST != Request::Insert) GLOBALREQUEST = Request::View;
  // Order of declaration matters: the window is built from the fields and the form, and being
  // declared after them it is destroyed before them.
  FormFields fields(kUnnamed);
  CutForm form;
  ui::Window window(CutWindow(fields, form));
  // Opened before the form runs, because its Init already gathers or loads a whole day, and kept
  // open until the form has closed.
  OpenTables open({&*Access::KVL20900, &*Access::KVL21900, &*Access::KVL20910, &*Access::KVL20800, &*Access::KVL21800,
                   &*Access::KVL20830, &*Access::KVL20400, &*Access::KVL20600, &*Access::KVL03600, &*Access::KVL20850,
                   &*Access::KVL20000, &*Access::KVL20100, &*Access::KVL03220, &*Access::KVL03210, &*Access::KVL20810,
                   &*Access::KVL20700, &*Access::KVL20720, &*Access::KVL01600, &*Access::KVL01610});
  catalog::StartForm(form, fields, window, {"UpdateKVL20900", "Corte de Caja", kOk, kCancel});
  catalog::RunHighlighted(form);
}

namespace {
// These objects register the procedures by name as the program starts, which lets lists and
// buttons open them by that text. The cut form is registered separately because its window is
// built by hand and not from a catalogue member.
const Registration cuts(CortesDeCaja, {{"BrowseKVL20900", BrowseKVL20900}});
ui::ProcedureRegistration registerCutForm("UpdateKVL20900", UpdateKVL20900);
const Registration cutLines(LineaDeCorte, {{"UpdateKVL20910", UpdateKVL20910}});
}  // namespace

}  // namespace kvl
