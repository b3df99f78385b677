// The agreement form: one agreement (KVL02700) with its concept amounts
// (KVL02710), opened by the agreement list, and by the waybill's agreement
// picker, for insert, change, delete or view.
//
// The client is looked up and checked when typed or picked (a new
// agreement also against the sales restrictions); a route picked or typed
// copies its cities and fees and locks the cities while the agreement has
// a route. Opening an agreement with a route takes the route's current
// cities and fees again, so saving it stores them. The
// agreement and its lines are saved in one transaction, which is refused
// when another station changed the agreement meanwhile (a document counted
// against it), so the counts typed here never undo that.
#include <string>

#include "common/catalog/catalog.h"
#include "common/catalog/custom_form.h"
#include "common/kvlcom.h"
#include "common/parties/party_lookups.h"
#include "common/parties/client_checks.h"
#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "documents/agreements/agreements.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/drivers_routes.h"
#include "tables/freight_agreements.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/focus_highlight.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/either_entry.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"

namespace kvl {

namespace agreements {

// Works on the record buffers alone: the route number comes from MCCTE, and nothing is written to
// disk. With route 0 the fetch is not tried; then, or when the route is missing, the result is
// false and the agreement keeps the cities and fees it had.
bool CopyRoute() {
  FileManager& routes = *Access::KVL03400;
  routes.ClearBuffer();
  RUTA.KVL03401 = MCCTE.KVL02704;
  if (MCCTE.KVL02704 == 0 || routes.TryFetch(KVL03400::PKID_RUTA) != Level::Benign) return false;
  MCCTE.KVL02705 = RUTA.KVL03403;
  MCCTE.KVL02706 = RUTA.KVL03404;
  // The two fees are not in matching field order: KVL03408 fills KVL02715, the form's fee per ton,
  // and KVL03409 fills KVL02714, its freight fee.
  MCCTE.KVL02715 = RUTA.KVL03408;
  MCCTE.KVL02714 = RUTA.KVL03409;
  return true;
}

}  // namespace agreements

namespace {

namespace d = ui::declare;

// OK and Cancel take the document form's own ids. The others run on from 100 to 138, well below
// kUnnamed, the number FormFields is constructed with, so new ids belong before kUnnamed.
enum : ui::ControlId {
  kOk = kDocumentOk, kCancel = kDocumentCancel,
  kId = 100, kReference, kPrefix, kRelation, kClient, kClientKey, kClientButton, kClientName, kRoute, kRouteButton,
  kRouteName, kOrigin, kOriginButton, kOriginName, kDestination, kDestinationButton, kDestinationName, kFrom,
  kFromButton, kTo, kToButton, kPercent, kPercentConcept, kPercentConceptButton, kPercentConceptName, kPerThousand,
  kThousandConcept, kThousandConceptButton, kThousandConceptName, kAgent, kAgentId, kCommission, kShipments, kTons,
  kContents, kFreight, kPerTon, kTonsDone, kShipmentsDone,
  kUnnamed = 300,
};

constexpr const char* kNotice = "A V I S O";
// Passed to both ValidaClave and BuscaDescripcion, so a route is validated and described from the
// same table.
constexpr const char* kRouteLabel = "KVL03400";

// What the form shows and does not store: one set per open form.
struct Shown {
  // The window's read-only strings are declared on these two members, so the object has to outlive
  // the window. ShowClient and ShowRoute refill them, and the new text appears at the next
  // Display.
  Str<50> clientName;
  Str<30> routeName;
};

// The concept lines: the concept looked up (a missing one picked from the
// concepts' list) with its description shown, and the amount.
LineListForm ConceptLines() {
  // Ties a line's concept number to the concepts' primary key and yields that concept's
  // description. The description column below has no field of its own and gets its text from here.
  const auto description = catalog::LineShows(Access::KVL02710, Access::KVL02200, &KVL02200::PKID_CONCEPTO,
                                              {{KVL02710::F::KVL02712, KVL02200::F::KVL02201}}, KVL02200::F::KVL02202);
  LineListForm l;
  l.name = "?Conceptos";
  l.at = {0, 0, 300, 56};
  l.columns = {{"Convenio", 0, KVL02710::F::KVL02711, "n_6", ui::Align::Right},
               {"Iden.", 24, KVL02710::F::KVL02712, "n_3", ui::Align::Right},
               {"Descripción", 130, nullptr, "s30", ui::Align::Left, description},
               {"Importe", 60, KVL02710::F::KVL02713, "n-14.2", ui::Align::Right}};
  // Two columns have an editor, the concept and the amount. The agreement number and the
  // description have none, so they cannot be typed in the list.
  l.editors = {{.field = KVL02710::F::KVL02712,
                .picture = "@n_3",
                .lookUp = catalog::LookUpLine({Access::KVL02710, KVL02710::F::KVL02712, Access::KVL02200, &KVL02200::PKID_CONCEPTO,
                                               KVL02200::F::KVL02201, "BrowseKVL02200"}),
                .name = "?EdConcepto"},
               {.field = KVL02710::F::KVL02713, .picture = "@n-14.2", .name = "?EdImporte"}};
  l.buttons = LineButtons{};
  return l;
}

// Declared ahead of the class so that it can be named a friend there; its body follows the class
// because it takes the addresses of the class's handlers.
ui::WindowModel AgreementWindow(FormFields& f, Shown& s, const DeclaredLines& lines);

// Init prepares the record and the window, after which the handlers run as entries and buttons are
// accepted. Those that look up a client, a route or a date call Update() before reading the record
// buffer, change the buffer, and then display the window again. The names in Shown are not
// refreshed by themselves: a handler that changes the client or the route must call ShowClient or
// ShowRoute.
class AgreementForm : public DocumentForm {
  friend ui::WindowModel AgreementWindow(FormFields& f, Shown& s, const DeclaredLines& lines);

 public:
  // The fields and the shown names are kept by reference, so the caller's objects must live as
  // long as the form.
  AgreementForm(const DocumentTables& tables, FormFields& fields, Shown& shown)
      : DocumentForm(tables), fields_(fields), s_(shown) {
    AsksForLines = true;
    SavingText = "Grabando ...";
    DeleteLineQuestion = "¿ Está seguro que desea eliminar el renglón ?";
  }

  int Init() override {
    // A delete is left wholly to the base class: no route is copied and no entry is adjusted. The
    // global request is tested here because the form's own Request is read only after the base
    // Init has run.
    if (GLOBALREQUEST == Request::Delete) return DocumentForm::Init();
    const int level = DocumentForm::Init();
    if (level != Level::Benign) return level;
    inserting_ = Request == Request::Insert;
    // The key kind and the sales restrictions are read once per opening; a change to either while
    // the form is open is not seen until the next one.
    numeric_ = catalog::NumericKeys(Access::KVL01000, KVL01000::F::KVL01001);
    rules_ = party::ReadSalesRestrictions();
    // The result is ignored on purpose of the flow: an agreement without a route, or with one that
    // no longer exists, goes on with its stored cities and fees. A view takes the route's current
    // values too, on screen.
    if (!inserting_) agreements::CopyRoute();
    // Set after the copy, so that accepting the same route again does not copy a second time over
    // fees typed since.
    route_ = MCCTE.KVL02704;
    ClientEntries();
    ShowClient();
    ShowRoute();
    // Skipped for a view because these rules also enable controls: a discount other than 0 would
    // open its concept entry in a form meant for reading. Passing false sets the entries without
    // moving the cursor, and the one Reset and Display below serve all three calls.
    if (Request != Request::View) {
      DiscountRules(kPercent, false);
      DiscountRules(kPerThousand, false);
      RouteLocks();
    }
    Reset(true);
    Win->Display();
    return Level::Benign;
  }

 private:
  // --- The client -------------------------------------------------------------------

  // Only the entry of the installation's key kind is shown, and required.
  void ClientEntries() {
    const bool edit = Request != Request::View;
    // The entry to show comes first and the other second: with numeric keys that is kClient, then
    // kClientKey. In a view neither can be edited nor is required.
    ui::ShowEitherEntry(*Win, numeric_ ? kClient : kClientKey, numeric_ ? kClientKey : kClient, edit, edit);
  }

  void ShowClient() {
    s_.clientName = BuscaCliente(MCCTE.KVL02703, MCCTE.KVL02703A.View());
  }

  // The key typed (or none, from the button: the picker opens) validated,
  // then the client checked; a refused client is cleared.
  void LookUpClient(bool button) {
    Update();
    // The button passes 0 and a blank key whatever the entry holds, so it always opens the picker.
    // Otherwise the typed key goes in the argument of the installation's key kind and the other
    // argument stays empty.
    const std::string answer = button               ? ValidaCliente(0, "")
                               : numeric_ ? ValidaCliente(MCCTE.KVL02703, "")
                                          : ValidaCliente(0, MCCTE.KVL02703A.View());
    const std::string key(text::Clip(text::TrimLeft(answer)));
    if (numeric_) {
      // The empty answer is tested first because std::stoul throws on an empty string. An answer
      // of " 125 " is trimmed to "125" and stored as 125; an empty one stores 0.
      MCCTE.KVL02703 = key.empty() ? 0 : static_cast<ULONG>(std::stoul(key));
      // The key of the other kind is emptied in both branches, so the agreement holds one kind of
      // client key at a time.
      MCCTE.KVL02703A.Clear();
    } else {
      MCCTE.KVL02703A = key;
      MCCTE.KVL02703 = 0;
    }
    // The agreement's client pays; a movement due on the capture date is overdue.
    const party::ClientNotices refusal =
        party::CheckClient(MCCTE.KVL02703, MCCTE.KVL02703A.View(), rules_,
                           {.newDocument = inserting_, .pays = true, .captureDate = GLO.VENFECHA,
                            .dueOnDate = party::DueOnDate::Overdue});
    // The message comes before the keys are cleared, and the name is looked up after, so it
    // matches the cleared client. The refusal is kept for the second test below, which puts the
    // cursor back on the client entry once the window has been redrawn.
    if (refusal.Any()) {
      ui::MESSAGE(refusal.Box(), kNotice, ui::MessageIcon::Asterisk);
      MCCTE.KVL02703 = 0;
      MCCTE.KVL02703A.Clear();
    }
    ShowClient();
    Win->Display();
    if (refusal.Any()) Win->Select(numeric_ ? kClient : kClientKey);
  }

  // --- The route --------------------------------------------------------------------

  // A route typed is validated (a missing one picked, cancelled: none); the
  // button always picks. A route other than the one the agreement had
  // copies its cities and fees.
  void LookUpRoute(bool button) {
    Update();
    // The earlier route must come from route_, since after Update() the buffer already holds the
    // number just typed.
    const ULONG before = route_;
    // A typed 0 skips validation and simply means no route, while the button passes 0 in order to
    // get the picker.
    if (button || MCCTE.KVL02704 != 0)
      MCCTE.KVL02704 = static_cast<ULONG>(ValidaClave(button ? 0 : MCCTE.KVL02704, kRouteLabel, "", 0));
    // If the route was 5 and 5 is accepted again, fees changed by hand stay. Changing to 8 copies
    // the cities and fees of route 8. Changing to 0 copies nothing: the last cities and fees
    // remain, and RouteLocks opens the cities for typing.
    if (MCCTE.KVL02704 != before) agreements::CopyRoute();
    route_ = MCCTE.KVL02704;
    RouteLocks();
    ShowRoute();
    Reset(true);
    Win->Display();
  }

  // With a route its cities are the route's: their entries are locked.
  void RouteLocks() {
    const bool routed = MCCTE.KVL02704 != 0;
    // The finder buttons are locked with their entries, because a city picked through them would
    // replace the route's city just as typing would.
    for (ui::ControlId c : {kOrigin, kOriginButton, kDestination, kDestinationButton})
      Win->Set(c, ui::Prop::Disable, routed);
  }

  void ShowRoute() {
    // Route 0 gives a blank name without a lookup.
    s_.routeName = MCCTE.KVL02704 == 0 ? std::string() : BuscaDescripcion(MCCTE.KVL02704, kRouteLabel);
  }

  // --- Discounts --------------------------------------------------------------------

  // A discount other than 0 asks for its concept; none clears it.
  void DiscountRules(ui::ControlId discount, bool accepted) {
    const bool percent = discount == kPercent;
    // The two discounts differ in type, hence the two tests for zero: the percentage is asked
    // through IsZero, the per-thousand value is compared directly.
    const bool given = percent ? !MCCTE.KVL02721.IsZero() : MCCTE.KVL02723 != 0;
    const ui::ControlId conceptEntry = percent ? kPercentConcept : kThousandConcept;
    const ui::ControlId button = percent ? kPercentConceptButton : kThousandConceptButton;
    // The requirement is set in two places, on the lookup and on the window's entry, and both must
    // follow the discount. Were the lookup still to demand a key at discount 0, a blank concept
    // would not pass.
    if (FieldLookUp* l = fields_.LookUpOf(conceptEntry)) l->keyRequired = given;
    Win->Set(conceptEntry, ui::Prop::Required, given);
    for (ui::ControlId c : {conceptEntry, button}) Win->Set(c, ui::Prop::Disable, !given);
    // While the form opens, the work ends here: a concept stored beside a zero discount is left
    // alone, and Init does the redraw itself.
    if (!accepted) return;
    // Lowering the percentage from 5 to 0 disables its concept and sets KVL02722 to 0, so no
    // concept is saved without a discount. Reset then brings the description shown into line.
    if (!given) {
      (percent ? MCCTE.KVL02722 : MCCTE.KVL02724) = 0;
      Reset(true);
    }
    Win->Display();
    if (given) Win->Select(conceptEntry);
  }

  void FromPressed() { AskDate(MCCTE.KVL02707); }
  void ToPressed() { AskDate(MCCTE.KVL02708); }
  // A template so that the field keeps its own type: the date goes to the calendar as LONG and
  // comes back cast to Date. Cancelling the calendar leaves the field as it was.
  template <class Date>
  void AskDate(Date& date) {
    Update();
    CalendarClass calendar;
    if (!calendar.Ask("Selecciona Fecha", static_cast<LONG>(date))) return;
    date = static_cast<Date>(calendar.SelectedDate);
    Win->Display();
  }

  FormFields& fields_;
  Shown& s_;
  bool inserting_ = false, numeric_ = false;
  // LookUpRoute compares against this to tell a new route from the same one accepted again.
  ULONG route_ = 0;  // the route the cities and fees were last taken with
  party::SalesRestrictions rules_;
};

// Builds the window's description with its entries bound to the global record buffers and to
// Shown. The handlers it names are private to the form, which is why the form makes it a friend.
ui::WindowModel AgreementWindow(FormFields& f, Shown& s, const DeclaredLines& lines) {
  using F = AgreementForm;
  const auto prompt = [&f](const std::string& text) { return f.Prompt(text); };
  const auto group = [&f](const char* text, std::initializer_list<Piece> children) { return f.Group(text, children); };
  // Both discount concepts are built here, so they search, prompt and cancel alike. The button's
  // name is derived from the entry's: "?ConceptoMillar" gives "?ConceptoMillarBoton".
  const auto conceptEntry = [&f](ui::ControlId id, ULONG& field, const char* name, ui::ControlId button,
                            ui::ControlId shown) {
    return f.Entry(id, field, "@n_3")
        .Tip("Concepto de Venta")
        .Named(name)
        .LookUp(Access::KVL02200, KVL02200::PKID_CONCEPTO, "BrowseKVL02200", VCON.KVL02202)
        .Button("Busca Concepto de Venta", std::string(name) + "Boton", button)
        .Shown("@s20", "", shown)
        .WhenCancelled(WhenCancelled::ClearAndRefuse);
  };

  ui::WindowModel m;
  m.title = "UpdateKVL02700";
  m.at = {0, 0, 500, 300};
  // Two columns of groups: the agreement and its parties, its discounts
  // and representative; then the quotas and the realised counts.
  m.controls = Controls({
      d::Sized(
          group("",
                {prompt("Convenio:"),
                 f.Entry(kId, MCCTE.KVL02701, "@n_6").Tip("Identificador del Convenio").ReadOnly().NoHistory(),
                 prompt("Referencia:"),
                 f.Entry(kReference, MCCTE.KVL02702, "@s30").Tip("Referencia"),
                 prompt("Numero de Relación:"),
                 f.Entry(kPrefix, MCCTE.KVL02718, "@s10").Tip("Prefijo de Relación"),
                 f.Entry(kRelation, MCCTE.KVL02717, "@n_5").Tip("Número de Relación").Named("?Relacion"),
                 prompt("Cliente:"),
                 f.Entry(kClient, MCCTE.KVL02703, "@n_6")
                     .Tip("Cliente")
                     .Named("?Cliente")
                     .Accepted(Calls(&F::LookUpClient, false)),
                 f.Entry(kClientKey, MCCTE.KVL02703A, "@s6")
                     .Tip("Cliente")
                     .Upper()
                     .Named("?ClienteAlfa")
                     .Accepted(Calls(&F::LookUpClient, false)),
                 f.Accepted(d::Finder(kClientButton, "?BuscaCliente", "Busca Cliente"), Calls(&F::LookUpClient, true)),
                 f.String(kClientName, s.clientName, "@s30").Use(KVL00100::F::KVL00102),
                 prompt("Ruta:"),
                 f.Entry(kRoute, MCCTE.KVL02704, "@n_3")
                     .Tip("Ruta")
                     .Named("?Ruta")
                     .Accepted(Calls(&F::LookUpRoute, false)),
                 f.Accepted(d::Finder(kRouteButton, "?BuscaRuta", "Busca Ruta"), Calls(&F::LookUpRoute, true)),
                 f.String(kRouteName, s.routeName, "@s30").Use("LOC:Ruta"),
                 prompt("Origen:"),
                 f.Entry(kOrigin, MCCTE.KVL02705, "@n_4")
                     .Tip("Ciudad de Origen")
                     .Named("?Origen")
                     .LookUp(Access::KVL01200, KVL01200::PKID_CIUDAD, "BrowseKVL01200", CCIU.KVL01202)
                     .Button("Busca Origen", "?BuscaOrigen", kOriginButton)
                     .Shown("@s30", "", kOriginName),
                 prompt("Destino:"),
                 f.Entry(kDestination, MCCTE.KVL02706, "@n_4")
                     .Tip("Ciudad de Destino")
                     .Named("?Destino")
                     .LookUp(Access::KVL01210, KVL01210::PKID_CIUDAD, "BrowseKVL01210", ACCIU.KVL01202)
                     .Button("Busca Destino", "?BuscaDestino", kDestinationButton)
                     .Shown("@s30", "", kDestinationName),
                 prompt("Fecha Inicial:"),
                 f.Entry(kFrom, MCCTE.KVL02707, "@d06b").Tip("Fecha Inicial").Named("?FechaInicial"),
                 f.Accepted(d::Finder(kFromButton, "?CalendarioInicial", "Selecciona Fecha"), Calls(&F::FromPressed)),
                 prompt("Fecha Final:"),
                 f.Entry(kTo, MCCTE.KVL02708, "@d06b").Tip("Fecha Final").Named("?FechaFinal"),
                 f.Accepted(d::Finder(kToButton, "?CalendarioFinal", "Selecciona Fecha"), Calls(&F::ToPressed))}),
          250),
      d::Sized(group("", {prompt("Porcentaje de Descuento:"),
                          f.Entry(kPercent, MCCTE.KVL02721, "@N7.2~%~")
                              .Tip("Porcentaje de Descuento")
                              .Named("?Porcentaje")
                              .Accepted(Calls(&F::DiscountRules, kPercent, true)),
                          prompt("Concepto:"),
                          conceptEntry(kPercentConcept, MCCTE.KVL02722, "?ConceptoPorcentaje", kPercentConceptButton,
                                       kPercentConceptName),
                          prompt("Descuento al Millar:"),
                          f.Entry(kPerThousand, MCCTE.KVL02723, "@n_2")
                              .Tip("Descuento al Millar")
                              .Named("?Millar")
                              .Accepted(Calls(&F::DiscountRules, kPerThousand, true)),
                          prompt("Concepto:"),
                          conceptEntry(kThousandConcept, MCCTE.KVL02724, "?ConceptoMillar", kThousandConceptButton,
                                       kThousandConceptName),
                          prompt("Representante:"), f.Entry(kAgent, MCCTE.KVL02719, "@s30").Tip("Representante"),
                          prompt("Cédula:"), f.Entry(kAgentId, MCCTE.KVL02720, "@s10").Tip("Cédula del Representante"),
                          prompt("Comisión:"),
                          f.Entry(kCommission, MCCTE.KVL02716, "@n-14.2").Tip("Comisión a Operadores")}),
               230),
      d::Sized(
          group("= = = CUOTAS = = =",
                {prompt("Embarques"),
                 f.Entry(kShipments, MCCTE.KVL02709, "@n_6").Tip("Embarques Convenidos").Named("?Embarques"),
                 prompt("Toneladas"),
                 f.Entry(kTons, MCCTE.KVL02711, "@n_6").Tip("Toneladas Convenidas").Named("?Toneladas"),
                 prompt("Afirma que Contiene"),
                 f.Entry(kContents, MCCTE.KVL02713, "@s50").Tip("Afirma que Contiene").Named("?Contiene"),
                 prompt("Flete"), f.Entry(kFreight, MCCTE.KVL02714, "@n-14.2").Tip("Cuota por Flete").Named("?Flete"),
                 prompt("Tonelada"),
                 f.Entry(kPerTon, MCCTE.KVL02715, "@n-14.2").Tip("Cuota por Tonelada").Named("?Tonelada")}),
          250),
      d::Sized(
          group("Embarques Realizados",
                {prompt("Cantidad de Toneladas:"),
                 f.Entry(kTonsDone, MCCTE.KVL02712, "@n_6").Tip("Toneladas Realizadas").Named("?ToneladasRealizadas"),
                 prompt("Cantidad de Embarques:"),
                 f.Entry(kShipmentsDone, MCCTE.KVL02710, "@n_6")
                     .Tip("Embarques Realizados")
                     .Named("?EmbarquesRealizados")}),
          230),
  });
  // The concept list is declared after the groups and before the two buttons, which places the
  // buttons last among the controls.
  lines.Declare(m);
  m.controls.push_back(d::Button(kOk, "&Acepta", true));
  m.controls.push_back(d::Button(kCancel, "&Cancela"));
  return m;
}

const DocumentTables& AgreementTables() {
  // Built at the first call and shared by every later form. The concept lines hang on the
  // agreement through FKID_CONVENIO, which makes them part of the document the base class handles.
  static const DocumentTables t = [] {
    DocumentTables d{Relate::KVL02700};
    d.lines = {LineTable{Relate::KVL02710, &KVL02710::FKID_CONVENIO}};
    return d;
  }();
  return t;
}

}  // namespace

void UpdateKVL02700() {
  // Static, so the column and editor declarations are built once and outlive each call's
  // DeclaredLines. The locals that follow are declared in order of dependence: names, fields and
  // lines come before the window built from them, and are destroyed after it.
  static const std::vector<LineListForm> forms = {ConceptLines()};
  Shown shown;
  FormFields fields(kUnnamed);
  DeclaredLines lines(forms);
  ui::Window window(AgreementWindow(fields, shown, lines));
  std::vector<FileManager*> reads;
  // A delete leaves this list empty, since Init then does none of the lookups that need these
  // tables.
  if (GLOBALREQUEST != Request::Delete)
    reads = {&*Access::KVL02710, &*Access::KVL02200, &*Access::KVL00100, &*Access::KVL00120, &*Access::KVL01800,
             &*Access::KVL01000, &*Access::KVL02000, &*Access::KVL03400, &*Access::KVL01200, &*Access::KVL01210};
  // Declared before the form, so it is destroyed after it and the tables stay open for the form's
  // whole life.
  OpenTables open(reads);

  AgreementForm form(AgreementTables(), fields, shown);
  catalog::StartForm(form, fields, window, {"UpdateKVL02700", "Convenio", kOk, kCancel});
  lines.Attach(form);
  // The cursor starts on the reference because the agreement's number, the entry before it, is
  // read-only.
  form.FirstField = kReference;
  catalog::RunHighlighted(form);
}

namespace {
// Constructed at program start, before any form is opened, and ties the procedure's name to the
// function.
ui::ProcedureRegistration registerForm("UpdateKVL02700", UpdateKVL02700);
}  // namespace

}  // namespace kvl
