/*
 * Builds the two browse lists of waybill documents, one for capture and one for enquiry, as
 * catalog definitions that differ by a Variant. Build assembles columns, joins, tabs, styles and
 * event hooks; the catalog code then calls those hooks with the open window. Row actions work on
 * the current record in the global buffer MDOC, while row colours and the cancel button are worked
 * out from the text of the displayed cells, so column positions are part of the contract. What a
 * window must remember between events, such as the driver or unit chosen, lives in its ListState.
 * In the capture list, change and delete requests pass through GuardedRequest before the form
 * opens.
 */
#include "documents/waybill_lists/waybill_lists.h"

#include <memory>
#include <string>
#include <vector>

#include "common/catalog/key_kind.h"
#include "common/catalog/tab_children.h"
#include "common/catalogs/collaborators.h"
#include "common/ledger/movement_fields.h"
#include "common/nouns/nouns.h"
#include "common/parties/client_list.h"
#include "common/services/permission.h"
#include "common/trips/trip_fields.h"
#include "documents/cancellation/cancellation.h"
#include "documents/doctypes/doctype_list.h"
#include "documents/kvldoc.h"
#include "documents/reports/document_list.h"
#include "documents/schedules/schedule.h"
#include "documents/waybill/document_fields.h"
#include "documents/waybill/waybill_form.h"
#include "data/frame/globals.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/browse/view_manager.h"
#include "runtime/ui/declare.h"
#include "runtime/abc/error/error_class.h"
#include "runtime/abc/error/request.h"
#include "runtime/core/text.h"
#include "runtime/ui/window.h"

namespace kvl::waybill_lists {

using namespace catalog;

namespace {


// The columns the list reads a row's state from (0-based).
struct StateColumns {
  // The values given below are positional, so a member added or moved here shifts every number in
  // both tables.
  std::size_t cancelled, posted, loading, unloading, receivedBack, reference;
  std::size_t amount = 0, balance = 0;  // the parent movement's (enquiry only)
  std::size_t clientNumber, clientKey;
};
// These count the entries that Columns() pushes for the variant, the zero-width ones included. For
// capture, F.Oper. is 0, the client number 5, the route 9, C.C. 17 and the raw cancelled flag 20.
// The enquiry list has "¿ Quién Paga ?" at 5, which moves the client number to 6. Inserting a
// column means renumbering here, or colours and the cancel button follow the wrong cells.
constexpr StateColumns kCaptureColumns{20, 17, 28, 29, 32, 31, 0, 0, 5, 6};
constexpr StateColumns kEnquiryColumns{24, 21, 32, 33, 34, 36, 37, 38, 6, 7};

const StateColumns& ColumnsOf(Variant v) { return v == Variant::Capture ? kCaptureColumns : kEnquiryColumns; }

// A cell holds a value other than 0 (a number, or a date shown).
bool NonZero(const std::vector<std::string>& cells, std::size_t i) {
  if (i >= cells.size()) return false;
  // Works on the formatted text, so no parsing is needed: "0.00" and a blank cell give false,
  // "1,500.00" and a shown date give true. A text such as "SI" holds no digit and gives false.
  for (char ch : cells[i])
    if (ch >= '1' && ch <= '9') return true;
  return false;
}

std::string YesNo(BYTE flag) { return flag != 0 ? "SI" : "NO"; }

bool Allowed(const char* option) {
  return GLO.ENTROSUPER == 1 || ObtienePermiso(option, kPermissionGroup, std::to_string(GLO.USUACLAENTRO)) == 1;
}

// The first record of a settings table in its buffer (blank when none).
void ReadFirst(AccessRef table) {
  FileManager& settings = *table;
  settings.ClearBuffer();
  settings.Set();
  if (settings.TryNext() != Level::Benign) settings.ClearBuffer();
}

// One instance belongs to each list window, made by the state hook and reached through w.State.
struct ListState : WindowState {
  bool cancelShown = true;
  // The driver tab 6 and the unit tab 7 are held to (0: none), with the
  // name shown beside their buttons.
  ULONG driver = 0, unit = 0;
  std::string driverName, unitName;
};

// Zero-based positions in Tabs(), so the tabs labelled 6 and 7 are 5 and 6 here. The order passed
// to titleSuffix is one-based instead.
constexpr std::size_t kDriverTab = 5, kUnitTab = 6;

// Tabs 6 and 7 hold the waybill data's driver or unit to the window's by a
// filter of the page statement; the other tabs drop it.
std::function<void(ViewManager&, const ListWindow&)> HoldTab(std::size_t tab) {
  return [tab](ViewManager& view, const ListWindow& w) {
    // Saved queries on joined fields are conditions of the page statement too.
    view.JoinedFiltersInStatement();
    // Cleared before the tab is looked at, so leaving tab 6 or 7 also removes the condition it had
    // set.
    view.ClearFilter("Tab");
    if (tab != kDriverTab && tab != kUnitTab) return;
    const ListState* s = &w.State<ListState>();
    // The filter keeps a pointer to the window's state and reads the driver or unit when the
    // condition is built. A new choice therefore needs just a refresh of the list, not a new
    // filter.
    view.SetFilter("Tab", std::make_shared<SqlFilter>([s, tab](const ViewColumns& columns, SqlCondition& out) {
      const auto column = columns.Column(tab == kDriverTab ? KVL02830::F::KVL02843 : KVL02830::F::KVL02838);
      // Without the column in the view no condition can be written, and false reports that none
      // was produced.
      if (!column) return false;
      out.sql = *column + " = ?";
      // With nothing chosen the value is 0 and the condition is still sent, so the tab does not
      // fall back to showing every document.
      out.values = {static_cast<std::int64_t>(tab == kDriverTab ? s->driver : s->unit)};
      return true;
    }));
  };
}

// The driver or unit picker of tab 6 or 7: the tab holds to the row chosen,
// to none when the picker is closed without a choice.
void ChooseHeld(ListWindow& w, std::size_t tab) {
  ListState& s = w.State<ListState>();
  const bool driver = tab == kDriverTab;
  const ui::Procedure picker = ui::FindProcedure(driver ? "BrowseKVL03600" : "BrowseKVL03210");
  // A picker that is not registered counts as closed without a choice: the test stops before the
  // call, and the held value and its name are cleared together.
  const bool chosen = picker && CallWithRequest(Request::Select, picker) == Response::Completed;
  if (driver) {
    // The picker leaves the chosen record in the global buffer, TOPE for a driver and UNI for a
    // unit, so key and name must be copied here before something else reads into it.
    s.driver = chosen ? TOPE.KVL03601 : 0;
    s.driverName = chosen ? text::Clipped(TOPE.KVL03402.View()) : std::string();
  } else {
    s.unit = chosen ? UNI.KVL03211 : 0;
    s.unitName = chosen ? text::Clipped(UNI.KVL03212.View()) : std::string();
  }
  w.window.Set(TabControlsOf(tab).shown, ui::Prop::Text, driver ? s.driverName : s.unitName);
  w.list.ResetSort(true);
  w.list.ResetFromStart();
}

constexpr ui::ControlId kConsultButton = kRowButtons;  // both variants start with "&Consulta"
// Follows the order in which Build pushes the row buttons: "&Consulta", then "&Cancela".
// "Horarios" is pushed after both, so its absence from the enquiry list does not move this number.
constexpr ui::ControlId kCancelButton = kRowButtons + 1;

// "&Cancela": the row to the cancellation dialog of the installation.
void Cancel(ListWindow&) {
  cancellation::ModValues& mod = cancellation::Mod();
  mod.TDOCTO = MDOC.KVL02801.View();
  mod.FOLIO = MDOC.KVL02802;
  mod.IALM = 1;
  // Substitution is forced when the user lacks the permission or the document belongs to a trip;
  // see ForcedSubstitution.
  mod.SUSTITUYE = ForcedSubstitution(Allowed(kCancelOption), MDOC.KVL02834);
  if (GLO.CARVORN == 1)
    ParametrosCancelacionCxC();
  else
    ParametrosCancelacion();
}

// "Horarios": the schedule dialog of the row, for a user with the permission.
void Schedule(ListWindow&) {
  if (!Allowed(kScheduleOption)) {
    ui::MESSAGE(kRefusedText, kRefusedCaption, ui::MessageIcon::Exclamation);
    return;
  }
  const ui::Procedure dialog = ui::FindProcedure("ParametrosHorarios");
  // The dialog is looked up by name, so it may not be there. In that case the user gets an error
  // message, if an error handler exists, and the schedule request is left untouched.
  if (!dialog) {
    if (ErrorClass* errors = KvlDocLoad().GlobalErrors())
      errors->ThrowMessage(Msg::ProcedureNotDefined, "ParametrosHorarios");
    return;
  }
  schedules::Request& schedule = schedules::Mod();
  schedule.TDOCTO = MDOC.KVL02801.View();
  schedule.FOLIO = MDOC.KVL02802;
  schedule.TOFICINA = MDOC.KVL02833.View();
  schedule.FOFICINA = MDOC.KVL02834;
  dialog();
}

void ViewRow(Variant v) {
  CallWithRequest(Request::View, v == Variant::Capture ? ui::Procedure(UpdateCartaPorte)
                                                      : ui::Procedure(ConsultaCartaPorteForm));
}

// The report's entries go to the thread's QREPORTE as the view is read.
void ReportEntries(const std::function<void()>& add) {
  // The client's name is taken from CTE, which is why Build adds that field to the ones the view
  // must read.
  doclist::Data().QREPORTE.Add(doclist::EntryOf(MDOC, text::Clip(CTE.KVL00102.View())));
  add();
}

// The list's title to the thread's ENCAB, then the report of QREPORTE.
void Report() {
  doclist::ListData& data = doclist::Data();
  if (const PrintData* print = CurrentPrint()) data.ENCAB = print->ENCAB.View();
  ReporteKVL02800();
  // Emptied after printing so that the next report does not repeat these entries; opening the list
  // empties it too.
  data.QREPORTE.Free();
}

// The order of the pushes fixes the indexes in kCaptureColumns and kEnquiryColumns. A column of
// width 0 still supplies a cell, and the row state depends on several of them.
std::vector<ListColumn> Columns(Variant v) {
  using ui::Align;
  const bool capture = v == Variant::Capture;
  const int party = capture ? 180 : 200;
  std::vector<ListColumn> c = {
      {"F.Oper.", 48, Align::Left, "d06b", KVL02800::F::KVL02805},
      {"", 22, Align::Left, "s4", KVL02800::F::KVL02801, {}, "Documento"},
      {"", 29, Align::Right, "n_6", KVL02800::F::KVL02802, {}, "Documento"},
      {"Remitente", party, Align::Left, "s50", {Access::KVL90110, KVL00100::F::KVL00102}},
      {"Destinatario", party, Align::Left, "s50", {Access::KVL90100, KVL00100::F::KVL00102}}};
  if (!capture) c.push_back({"¿ Quién Paga ?", 0, Align::Left, "s20", KVL02830::F::KVL02847});
  c.push_back({"Cliente", 32, Align::Right, "n_6", KVL02800::F::KVL02803});
  c.push_back({"Cliente", 32, Align::Left, "s6", KVL02800::F::KVL02803A});
  c.push_back({"Nombre del Cliente", party, Align::Left, "s50", {Access::KVL00100, KVL00100::F::KVL00102}});
  c.push_back({"Cd. Destino", capture ? 100 : 120, Align::Left, "s30", {Access::KVL01200, KVL01200::F::KVL01202}});
  if (capture) c.push_back({"Ruta", 100, Align::Left, "s60", {Access::KVL03400, KVL03400::F::KVL03402}});
  c.push_back({"F.Ven.", 48, Align::Left, "d06b", KVL02800::F::KVL02806});
  if (!capture) {
    c.push_back({"Subtotal", 0, Align::Right, "n-14.2", KVL02800::F::KVL02821});
    c.push_back({"Descuento", 0, Align::Right, "n-14.2", KVL02800::F::KVL02822});
    c.push_back({"I.V.A.", 0, Align::Right, "n-14.2", KVL02800::F::KVL02824});
    c.push_back({"Retención", 0, Align::Right, "n-14.2", KVL02830::F::KVL02846});
  }
  c.push_back({"Total", 55, Align::Right, "n-14.2", KVL02800::F::KVL02825});
  // These three show SI or NO for the eye. The same flags come again below as raw numbers, and the
  // cancelled state must be read from the raw one, because NonZero finds no digit in either SI or
  // NO.
  c.push_back({"¿DI?", 22, Align::Left, "s2", KVL02800::F::KVL02828, [] { return YesNo(MDOC.KVL02828); }, "", "Loc:Impreso", {}, {KVL02800::F::KVL02828}});
  c.push_back({"¿DC?", 22, Align::Left, "s2", KVL02800::F::KVL02831, [] { return YesNo(MDOC.KVL02831); }, "", "Loc:Cancelado", {}, {KVL02800::F::KVL02831}});
  c.push_back({"¿AA?", 22, Align::Left, "s2", KVL02800::F::KVL02829, [] { return YesNo(MDOC.KVL02829); }, "", "Loc:AAlmacen", {}, {KVL02800::F::KVL02829}});
  c.push_back({"¿ Documento Impreso ?", 0, Align::Left, "n1", KVL02800::F::KVL02828});
  c.push_back({"¿ Afectado a Inventarios ?", 0, Align::Left, "n1", KVL02800::F::KVL02829});
  c.push_back({"C.C.", 20, Align::Right, "n_3", KVL02800::F::KVL02830});
  c.push_back({"Nombre del Colaborador", 0, Align::Left, "s30", {Access::KVL01600, KVL01600::F::KVL01602}});
  c.push_back({"Descripción", 0, Align::Left, "s30", {Access::KVL02100, KVL02100::F::KVL02102}});
  c.push_back({"¿ Documento Cancelado ?", 0, Align::Left, "n1", KVL02800::F::KVL02831});
  c.push_back({"", 0, Align::Left, "n1", {Access::KVL02100, KVL02100::F::KVL02112}});
  c.push_back({"N. Económico", 49, Align::Left, "s10", {Access::KVL03210, KVL03210::F::KVL03212}});
  c.push_back({"Unidad", 0, Align::Right, "n_3", KVL02830::F::KVL02838});
  c.push_back({"Operador", 0, Align::Right, "n_6", KVL02830::F::KVL02843});
  c.push_back({"Operador", capture ? 100 : 240, Align::Left, "s60", {Access::KVL03600, KVL03600::F::KVL03402}});
  c.push_back({"", 22, Align::Left, "s4", KVL02800::F::KVL02833, {}, "Informe"});
  c.push_back({"", 26, Align::Right, "n_6", KVL02800::F::KVL02834, {}, "Informe"});
  c.push_back({capture ? "F.Carga" : "F.Salida", 48, Align::Left, "d06b", KVL02800::F::KVL02845});
  c.push_back({capture ? "F.Descarga" : "F.Llegada", 48, Align::Left, "d06b", KVL02800::F::KVL02846});
  if (!capture) c.push_back({"F.Recepción", 48, Align::Left, "d06b", KVL02800::F::KVL02840});
  c.push_back({"", capture ? 20 : 16, Align::Left, "s4", KVL02800::F::KVL02807, {}, "Referencia"});
  c.push_back({"", capture ? 30 : 24, Align::Right, "n_6", KVL02800::F::KVL02808, {}, "Referencia"});
  if (capture) {
    c.push_back({"F.Recepción", 48, Align::Left, "d06b", KVL02800::F::KVL02840});
    c.push_back({"Certificado Digital", 0, Align::Left, "s100", {Access::KVL02100, KVL02100::F::KVL02121}});
  } else {
    c.push_back({"Importe", 60, Align::Right, "n-15.2", {Access::KVL01800, KVL01800::F::KVL01808}});
    c.push_back({"Saldo", 60, Align::Right, "n-15.2", {Access::KVL01800, KVL01800::F::KVL01813}});
  }
  return c;
}

// Outer joins; the route, the parties, the driver and the unit hang off the
// waybill data, the consignee's city off the consignee.
std::vector<Join> Joins(Variant v) {
  // The waybill data comes first, and the consignee before its city, so that a table is listed
  // ahead of those that hang off it. Keep that order when adding a join.
  const AccessRef waybill = Access::KVL02830;
  std::vector<Join> j = {
      {waybill, &KVL02830::PKID_DOCUMENTO, {{KVL02800::F::KVL02801, KVL02830::F::KVL02831}, {KVL02800::F::KVL02802, KVL02830::F::KVL02832}}},
      Related(Access::KVL90110, KVL02830::FKID_CLIENTEORIGEN, waybill),
      Related(Access::KVL03600, KVL02830::FKID_OPERADOR, waybill),
      Related(Access::KVL03210, KVL02830::FKID_UNIDAD, waybill),
      Related(Access::KVL90100, KVL02830::FKID_CLIENTEDESTINO, waybill),
      Related(Access::KVL01200, KVL00100::FKCIUDAD, Access::KVL90100),
      Related(Access::KVL01600, KVL02800::FKID_COLABORADORVENTAS),
      Related(Access::KVL02100, KVL02800::FKID_TIPODOCTO),
      Related(Access::KVL00100, KVL02800::FKID_CLIENTE)};
  if (v == Variant::Capture) {
    j.push_back(Related(Access::KVL03400, KVL02830::FKID_RUTA, waybill));
  } else {
    // The parent movement is matched on three fields together. It supplies Importe and Saldo, from
    // which the enquiry list tells a paid document.
    j.push_back({Access::KVL01800, &KVL01800::PKMPASEFO,
                 {{KVL02800::F::KVL02830, KVL01800::F::KVL01802}, {KVL02800::F::KVL02801, KVL01800::F::KVL01803}, {KVL02800::F::KVL02802, KVL01800::F::KVL01804}}});
    j.push_back(Related(Access::KVL03910, KVL02800::FKID_VIAJE));
  }
  return j;
}

std::vector<SortTab> Tabs(Variant v) {
  ChosenRow type{"Selecciona Tipo de Documento", "BrowseKVL02100", {Access::KVL02100, KVL02100::F::KVL02102},
                 {{KVL02800::F::KVL02801, {Access::KVL02100, KVL02100::F::KVL02101}}}, " del tipo de documento "};
  type.tip = "Busca Tipo de Documento";
  type.fromBuffer = true;
  // The chosen client limits the list by both number and key, since a document carries the two.
  ChosenRow client{"Selecciona Cliente",
                   "BrowseKVL00100",
                   {Access::KVL00100, KVL00100::F::KVL00102},
                   {{KVL02800::F::KVL02803, {Access::KVL00100, KVL00100::F::KVL00101}}, {KVL02800::F::KVL02803A, {Access::KVL00100, KVL00100::F::KVL00101A}}},
                   " del cliente "};
  client.tip = "Busca Cliente";
  client.fromBuffer = true;
  ChosenRow collaborator{"Selecciona Colaborador", "BrowseKVL01500", {Access::KVL01600, KVL01600::F::KVL01602},
                         {{KVL02800::F::KVL02809, {Access::KVL01600, KVL01600::F::KVL01601}}}, " del colaborador "};
  collaborator.tip = "Busca Colaborador de Ventas";
  collaborator.fromBuffer = true;
  // The capture list narrows to the folio typed; the enquiry list goes to it.
  const LocatorKind folio = v == Variant::Capture ? LocatorKind::Prefix : LocatorKind::Incremental;
  std::vector<SortTab> tabs = {
      {"&1) Por Documento", &KVL02800::FKFOLIODOCTO, "Documento:", "n_6b", folio},
      {"&2) Por Fecha de Operación", &KVL02800::AKFECHAOPERACION, "", "d06b", LocatorKind::Incremental},
      {"&3) Por Tipo de Documento", &KVL02800::FKID_TIPODOCTO, "", "", LocatorKind::Entry, {}, type},
      {"&4) Por Cliente", &KVL02800::FKID_CLIENTE, "", "", LocatorKind::Entry, {}, client},
      {"&5) Por Colaborador", &KVL02800::FKID_COLABORADORVENTAS, "", "", LocatorKind::Entry, {}, collaborator},
      {"&6) Por {Operador}", &KVL02800::PKDOCUMENTO, "", "s4", LocatorKind::Step},
      {"&7) Por {Unidad}", &KVL02800::PKDOCUMENTO, "", "s4", LocatorKind::Step}};
  // Every tab gets the hook, not just 6 and 7, because the others need it to drop the filter left
  // behind.
  for (std::size_t i = 0; i < tabs.size(); ++i) tabs[i].ranges = HoldTab(i);
  return tabs;
}

// The fields the saved queries offer, as each table declares them: the
// client's, the collaborator's, the parent movement's, the document type's,
// the document's, its waybill data's and its trip's. A table the list's view
// does not read is left out: a query over it could not be applied here (the
// capture list reads neither the parent movement nor the trip).
std::string QueryFields(const Member& list) {
  // Reads the list's own definition to decide which tables to keep, so it has to be called once
  // the columns and joins are filled in.
  return QueryDefinitions(ViewQueryFields(list, {&ClientQueryFields(), &CollaboratorQueryFields(),
                                                 &ParentMovementQueryFields(), &DocumentTypeQueryFields(),
                                                 &DocumentQueryFields(), &WaybillDataQueryFields(),
                                                 &TripQueryFields()}));
}

// Assembles the definition for one variant. Hooks that behave differently capture v by value, so
// they stay valid after this function has returned.
Member Build(Variant v) {
  const bool capture = v == Variant::Capture;
  Member c{Access::KVL02800, Relate::KVL02800};
  c.title = capture ? "Captura Documentos" : "Consulta Documentos";
  c.listProcedure = capture ? "BrowseCartaPorte" : "ConsultaCartaPorte";
  c.asksPermission = false;
  c.entity = "Documento";
  c.columns = Columns(v);
  c.joins = Joins(v);
  c.tabs = Tabs(v);
  c.captionReport = "Reporte";
  c.formFn = capture ? UpdateCartaPorte : ConsultaCartaPorteForm;
  c.reportFn = Report;
  c.reportTitle = "Relación de Documentos";
  // The order is one-based: 7 is the unit tab and 6 the driver tab. With nothing chosen the name
  // is empty and the title ends after the noun. Tabs 3, 4 and 5 get the same ending as tab 1.
  c.titleSuffix = [](int order, const ListWindow& w) {
    const ListState& s = w.State<ListState>();
    if (order == 7) return " de " + WithNouns("{Unidad}") + " " + s.unitName;
    if (order == 6) return " de " + WithNouns("{Operador}") + " " + s.driverName;
    return std::string(order == 2 ? " ordenado por fecha de operación" : " ordenado por documento");
  };
  c.printRows = ReportEntries;
  c.reads = doclist::EntryFields();
  c.reads->push_back({Access::KVL00100, KVL00100::F::KVL00102});
  // The first argument is the number StyleOf returns, so the two must agree.
  const auto style = [](int n, ui::Colour colour) { return ui::ListStyle{n, colour, ui::None, ui::None, colour, 400}; };
  c.styles = {style(1, ui::Rgb(0, 0, 160)), style(2, ui::Rgb(192, 192, 192)), style(3, ui::Rgb(255, 0, 0)),
              style(4, ui::Rgb(0, 128, 0)), style(5, ui::Rgb(128, 0, 128))};
  // Style 6 means different things: in the capture list it is black, for a document received back,
  // while in the enquiry list it is pink, for one posted and paid, and black moves to 7.
  if (capture) {
    c.styles.push_back(style(6, ui::Rgb(0, 0, 0)));
  } else {
    c.styles.push_back(style(6, ui::Rgb(255, 128, 255)));
    c.styles.push_back(style(7, ui::Rgb(0, 0, 0)));
  }
  c.rowStyle = [v](const std::vector<std::string>& cells) {
    const StateColumns& k = ColumnsOf(v);
    RowState r;
    r.cancelled = NonZero(cells, k.cancelled);
    r.posted = NonZero(cells, k.posted) ? 1 : 0;
    r.receivedBack = NonZero(cells, k.receivedBack) ? 1 : 0;
    r.loading = NonZero(cells, k.loading) ? 1 : 0;
    r.unloading = NonZero(cells, k.unloading) ? 1 : 0;
    // The amount must be nonzero as well. A document with no parent movement has blank amount and
    // balance, and testing the balance alone would show it as paid. For example, 1,500.00 with a
    // balance of 0.00 is paid; 1,500.00 with 200.00 is not.
    r.paid = v == Variant::Enquiry && NonZero(cells, k.amount) && !NonZero(cells, k.balance);
    return StyleOf(v, r);
  };
  if (!capture) c.canInsert = c.canChange = c.canDelete = false;
  c.addControls = [](ui::WindowModel& model) {
    namespace d = ui::declare;
    for (std::size_t tab : {kDriverTab, kUnitTab}) {
      const bool driver = tab == kDriverTab;
      ui::Control b = d::Button(TabControlsOf(tab).button, WithNouns(driver ? "Selecciona {Operador}" : "Selecciona {Unidad}"));
      b.tip = WithNouns(driver ? "Busca {Operador}" : "Selecciona {Unidad}");
      TabChildren(model, tab).push_back(std::move(b));
      TabChildren(model, tab).push_back(d::String(TabControlsOf(tab).shown, ""));
    }
  };
  // Returning true marks the event as handled here; false leaves it to the list's usual treatment.
  c.takeEvent = [v](ListWindow& w, const ui::Event& e) {
    if (e.kind == ui::EventKind::Accepted)
      for (std::size_t tab : {kDriverTab, kUnitTab})
        if (e.control == TabControlsOf(tab).button) {
          ChooseHeld(w, tab);
          return true;
        }
    // The enquiry list views a row on a double click or Enter.
    if (v == Variant::Capture || e.kind != ui::EventKind::AlertKey || e.control != kListControl ||
        (e.key != ui::key::MouseLeft2 && e.key != ui::key::Enter))
      return false;
    // An empty list or a failed fetch opens nothing, as MDOC would not hold the selected row. The
    // list is refreshed either way.
    if (!w.list.Rows().empty() && w.list.FetchRow(false)) ViewRow(Variant::Enquiry);
    w.list.Reset(true);
    return true;
  };
  c.rowButtons.push_back({"&Consulta", "Consulta Documento", [v](ListWindow&) { ViewRow(v); }});
  c.rowButtons.push_back({"&Cancela", "Cancela Documento", Cancel});
  if (capture) c.rowButtons.push_back({"Horarios", "Actualiza Horarios del Viaje", Schedule});
  // Must stay below the assignments of columns, joins and reads, since QueryFields inspects c as
  // it stands at this point.
  MainList layer{kQueriesClass, QueryFields(c), "KvlDoc.INI", "Query:"};
  c.mainList = layer;
  c.state = [] { return std::make_unique<ListState>(); };
  c.opened = [v](ListWindow& w) {
    // Opened for the life of the window and closed by the closing hook, which names the same three
    // tables; keep the two lists alike.
    for (AccessRef t : {Access::KVL01000, Access::KVL02000, Access::KVL03910}) t->Open();
    // Change and delete pass the capture list's guard before the form.
    if (v == Variant::Capture && w.list.UpdateProcedure)
      w.list.UpdateProcedure = [form = w.list.UpdateProcedure] {
        const BYTE request = GuardedRequest(GLOBALREQUEST);
        // A refused delete ends as a cancelled request without opening the form. Both globals are
        // set so that the caller does not take an earlier response for this one.
        if (request == 0) {
          GLOBALREQUEST = 0;
          GLOBALRESPONSE = Response::Cancelled;
          return;
        }
        // The request may have been lowered from change or delete to view, and the form reads it
        // from this global.
        GLOBALREQUEST = request;
        form();
      };
    doclist::Data().QREPORTE.Free();
    ReadFirst(Access::KVL02000);
    ListState& s = w.State<ListState>();
    // Reads the record that ReadFirst has just loaded. With no settings record the buffer is
    // blank, the flag is 0 and the button is hidden.
    s.cancelShown = CVTA.KVL02013 != 0;
    if (!s.cancelShown) {
      w.window.Hide(kCancelButton);
      w.window.Disable(kCancelButton);
    }
  };
  c.closing = [](ListWindow&) {
    for (AccessRef t : {Access::KVL01000, Access::KVL02000, Access::KVL03910}) t->Close();
  };
  c.afterEvent = [v](ListWindow& w, const ui::Event& e) {
    // The client by number or by key, once the stored layout is in place.
    if (e.kind == ui::EventKind::OpenWindow) {
      // Indexes differ between the variants, so the client columns to show or hide are taken from
      // ColumnsOf.
      const StateColumns& k = ColumnsOf(v);
      ShowKeyPart(w, NumericKeys(Access::KVL01000, KVL01000::F::KVL01001),
                  KeyParts{.numberColumn = k.clientNumber, .keyColumn = k.clientKey, .numberWidth = 32,
                           .keyWidth = 32, .tabs = false});
    }
    const ListState& s = w.State<ListState>();
    // Worked out again after every event, so the button follows the selection. It needs the
    // installation setting, a selected row, and a row that is neither cancelled nor carries a
    // reference folio.
    bool cancellable = s.cancelShown;
    const int row = w.list.Selection();
    // The selection is one-based and 0 or less means no row; the bounds are checked here because
    // the cells are indexed with row - 1 below.
    if (row < 1 || row > static_cast<int>(w.list.Rows().size())) {
      cancellable = false;
    } else {
      const std::vector<std::string>& cells = w.list.Rows()[static_cast<std::size_t>(row - 1)].cells;
      const StateColumns& k = ColumnsOf(v);
      if (NonZero(cells, k.cancelled) || NonZero(cells, k.reference)) cancellable = false;
    }
    w.window.Set(kCancelButton, ui::Prop::Disable, !cancellable);
  };
  return c;
}

}  // namespace

// The first match wins, so the order is the rule. A cancelled document is 3 even when posted, and
// a posted one is 2 even when its loading dates are set. Loading alone gives 4, loading with
// unloading 5, and unloading without loading falls through to 1.
int StyleOf(Variant v, const RowState& r) {
  if (r.cancelled) return 3;
  if (v == Variant::Enquiry && r.posted != 0 && r.paid) return 6;
  if (r.posted != 0) return 2;
  if (r.receivedBack != 0) return v == Variant::Capture ? 6 : 7;
  if (r.loading != 0 && r.unloading == 0) return 4;
  if (r.loading != 0) return 5;
  return 1;
}

// Decides what a request on the current row may become: itself, View when the document is locked,
// or 0 when a delete is refused. Requests other than change and delete pass unchanged. It relies
// on MDOC and TDOC holding the selected row.
BYTE GuardedRequest(BYTE request) {
  if (request != Request::Change && request != Request::Delete) return request;
  bool viewOnly = MDOC.KVL02830 != 0 || MDOC.KVL02831 != 0 || MDOC.KVL02808 != 0;
  // The trip is read only when the document's own fields have not locked it and it names a trip.
  if (!viewOnly && !(text::Clip(MDOC.KVL02833.View()).empty() && MDOC.KVL02834 == 0)) {
    FileManager& trips = *Access::KVL03910;
    if (trips.UseFile() == Level::Benign) {
      trips.ClearBuffer();
      TVIA.KVL03911 = MDOC.KVL02833.View();
      TVIA.KVL03912 = MDOC.KVL02834;
      // Locks the document when its trip is found with KVL03924 set. A trip that is not found, or
      // a table that does not open, leaves the request as it was.
      viewOnly = trips.TryFetch(KVL03910::PKVIAJE) == Level::Benign && TVIA.KVL03924 != 0;
    }
  }
  if (viewOnly) return Request::View;
  // Comes after the view-only return, so deleting a locked document opens it for viewing and this
  // message is not shown.
  if (request == Request::Delete && !text::Clip(TDOC.KVL02121.View()).empty()) {
    ui::MESSAGE(kElectronicDelete, "A V I S O", ui::MessageIcon::Exclamation);
    return 0;
  }
  return request;
}

// Returns 0 only for a permitted user and a document without a trip: (true, 0) gives 0, while
// (true, 15) and (false, 0) give 1.
BYTE ForcedSubstitution(bool allowed, ULONG tripConsecutive) { return !allowed || tripConsecutive != 0 ? 1 : 0; }

const Member& WaybillList(Variant v) {
  // Both definitions are built on the first call, whichever is asked for, and last until the
  // program ends, so callers may keep the reference.
  static const Member capture = Build(Variant::Capture);
  static const Member enquiry = Build(Variant::Enquiry);
  return v == Variant::Capture ? capture : enquiry;
}

namespace {
// Wrappers without parameters, because the registrations below take a function that yields the
// list.
const Member& CaptureList() { return WaybillList(Variant::Capture); }
const Member& EnquiryList() { return WaybillList(Variant::Enquiry); }
}  // namespace

}  // namespace kvl::waybill_lists

namespace kvl {

void BrowseCartaPorte() { catalog::BrowseCatalog(waybill_lists::WaybillList(waybill_lists::Variant::Capture)); }
void ConsultaCartaPorte() { catalog::BrowseCatalog(waybill_lists::WaybillList(waybill_lists::Variant::Enquiry)); }

namespace {
// Constructed at namespace scope, so it registers as the program starts. The name must match the
// listProcedure set in Build.
const catalog::Registration captureRegistration(waybill_lists::CaptureList, {{"BrowseCartaPorte", BrowseCartaPorte}});
const catalog::Registration enquiryRegistration(waybill_lists::EnquiryList, {{"ConsultaCartaPorte", ConsultaCartaPorte}});
}  // namespace

}  // namespace kvl
