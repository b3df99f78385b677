/*
 * Describes the workshop document lists, one for capture and one for enquiry, and registers the
 * procedures that open them. MakeList gathers columns, tabs, buttons and callbacks into one
 * Member, which WorkshopList builds once and BrowseCatalog runs. When a capture window opens, its
 * form procedure is wrapped so that GuardedRequest can turn down or downgrade a request, and the
 * sales settings are read into the window's ListState for ButtonsFollowRow. Row colours and
 * buttons are decided from cell text at fixed column positions, while the guard, the cancellation
 * and the report read the record buffers.
 */
#include "documents/workshop/list.h"

#include <memory>
#include <string>
#include <vector>

#include "common/catalog/key_kind.h"
#include "common/services/permission.h"
#include "data/frame/globals.h"
#include "documents/cancellation/cancellation.h"
#include "documents/kvldoc.h"
#include "documents/reports/document_list.h"
#include "documents/waybill_lists/waybill_lists.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/files/file_manager.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/text.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/control.h"
#include "tables/documents.h"
#include "tables/receivables.h"
#include "tables/sales.h"

namespace kvl::workshop_lists {

using namespace catalog;

namespace {

// The columns (0-based) a row's state is read from, the same in every variant.
constexpr std::size_t kClientNumberColumn = 3, kClientKeyColumn = 4, kPostedColumn = 13, kCancelledColumn = 16;

// A cell holds a value other than 0.
bool NonZero(const std::vector<std::string>& cells, std::size_t i) {
  if (i >= cells.size()) return false;
  // Looks for a digit from 1 to 9 instead of parsing, so blanks, \"0\" and \"0.00\" count as zero
  // while \"10\" counts as a value.
  for (char ch : cells[i])
    if (ch >= '1' && ch <= '9') return true;
  return false;
}

std::string YesNo(BYTE flag) { return flag != 0 ? "SI" : "NO"; }

// The first record of a settings table in its buffer (blank when none).
void ReadFirst(AccessRef table) {
  FileManager& settings = *table;
  settings.ClearBuffer();
  settings.Set();
  // Clearing again after a failed read makes an empty table look like blank settings, whatever the
  // attempt left in the buffer.
  if (settings.TryNext() != Level::Benign) settings.ClearBuffer();
}

// Kept per window because the Member describing the list is shared and constant. The capture list
// sets it on opening; the enquiry list leaves the default, having no cancel button to govern.
struct ListState : WindowState {
  bool cancelShown = true;  // the sales settings allow cancelling
};

// The row buttons follow the highlighted row: the view button needs the
// form; "&Cancela" is disabled on a cancelled row and while the list is
// empty, always when the settings hide it.
void ButtonsFollowRow(ListWindow& w) {
  if (!w.list.UpdateProcedure) w.window.Set(kViewButton, ui::Prop::Disable, true);
  // The enquiry list adds no cancel button, so the work ends here for it.
  if (!w.window.Find(kCancelButton)) return;
  bool enabled = w.State<ListState>().cancelShown;
  // Selection counts from 1 and Rows from 0: row 1 reads Rows()[0]. A selection below 1 or past
  // the loaded rows means there is no document to cancel.
  const int row = w.list.Selection();
  if (row < 1 || row > static_cast<int>(w.list.Rows().size()))
    enabled = false;
  else if (NonZero(w.list.Rows()[static_cast<std::size_t>(row - 1)].cells, kCancelledColumn))
    enabled = false;
  w.window.Set(kCancelButton, ui::Prop::Disable, !enabled);
}

// A supervisor, or a user granted "Cancelación de Documentos".
bool MayCancelFreely() {
  if (GLO.ENTROSUPER == 1) return true;
  return ObtienePermiso(kCancelOption, kPermissionGroup, std::to_string(GLO.USUACLAENTRO)) == 1;
}

// "&Cancela": the row to the cancellation dialog of the receivables the
// company keeps its documents' postings in.
void Cancel(ListWindow&) {
  // The dialogs are called without arguments, so the document's type and number have to be in
  // these shared values before either one opens.
  cancellation::ModValues& mod = cancellation::Mod();
  mod.TDOCTO = MDOC.KVL02801.View();
  mod.FOLIO = MDOC.KVL02802;
  mod.IALM = 0;
  // Both the user's right to cancel freely and the document's KVL02834 go into the substitution
  // value.
  mod.SUSTITUYE = waybill_lists::ForcedSubstitution(MayCancelFreely(), MDOC.KVL02834);
  if (GLO.CARVORN == 1)
    ParametrosCancelacionCxC();
  else
    ParametrosCancelacion();
}

// The row read into the buffers, in the list's form read only (none while
// the list itself only shows).
void ViewRow(ListWindow& w) {
  if (!w.list.ViewMode() && w.list.UpdateProcedure) CallWithRequest(Request::View, w.list.UpdateProcedure);
}

// The report's entries go to the thread's QREPORTE as the view is read.
void ReportEntries(const std::function<void()>& add) {
  // The client's name is read from the joined client's buffer, which is why MakeList adds that
  // field to printReads beside the entry's own.
  doclist::Data().QREPORTE.Add(doclist::EntryOf(MDOC, text::Clip(CTE.KVL00102.View())));
  add();
}

// The list's title to the thread's ENCAB, then the report of QREPORTE.
void Report() {
  doclist::ListData& data = doclist::Data();
  // Outside a running print there is no title to take, and ENCAB keeps what it held.
  if (const PrintData* print = CurrentPrint()) data.ENCAB = print->ENCAB.View();
  ReporteKVL02800();
  // Emptied once printed, so that the next report does not repeat these entries.
  data.QREPORTE.Free();
}

std::vector<ListColumn> Columns(Variant v) {
  using ui::Align;
  using F = KVL02800::F;
  // The order is part of the contract: the constants above read positions 3, 4, 13 and 16, so a
  // column inserted before any of them must move them too. The \"SI\"/\"NO\" columns hold no
  // digits and would always read as zero to NonZero; the cancelled state is therefore taken from
  // the numeric column at 16.
  std::vector<ListColumn> c = {
      {"F.Oper.", 48, Align::Right, "d06b", F::KVL02805},
      {"", 22, Align::Centre, "s4", F::KVL02801, {}, "Documento"},
      {"", 29, Align::Right, "n_6", F::KVL02802, {}, "Documento"},
      {"Cliente", 32, Align::Right, "n_6", F::KVL02803},
      {"Cliente", 32, Align::Left, "s6", F::KVL02803A},
      {"Razón Social", 200, Align::Left, "s50", {Access::KVL00100, KVL00100::F::KVL00102}},
      {"F.Ven.", 48, Align::Right, "d06b", F::KVL02806},
      {"Total", 55, Align::Right, "n-14.2", F::KVL02825},
      {"¿DI?", 22, Align::Centre, "s2", F::KVL02828, [] { return YesNo(MDOC.KVL02828); }, "", "Loc:Impreso", {}, {F::KVL02828}},
      {"¿DC?", 22, Align::Centre, "s2", F::KVL02831, [] { return YesNo(MDOC.KVL02831); }, "", "Loc:Cancelado", {}, {F::KVL02831}},
      {"¿AA?", 22, Align::Centre, "s2", F::KVL02829, [] { return YesNo(MDOC.KVL02829); }, "", "Loc:AAlmacen", {}, {F::KVL02829}},
      {"¿ Documento Impreso ?", 0, Align::Left, "n1", F::KVL02828},
      {"¿ Afectado a Inventarios ?", 0, Align::Left, "n1", F::KVL02829},
      {"C.C.", 10, Align::Right, "n_3", F::KVL02830},
      {"Nombre del Colaborador", 0, Align::Left, "s30", {Access::KVL01600, KVL01600::F::KVL01602}},
      {"Descripción", 0, Align::Left, "s30", {Access::KVL02100, KVL02100::F::KVL02102}},
      {"¿ Documento Cancelado ?", 0, Align::Left, "n1", F::KVL02831}};
  // Optional columns go after position 16, which keeps the fixed positions valid whichever variant
  // is built.
  if (v != Variant::Article)
    c.push_back({"Certificado Digital", 0, Align::Left, "s100", {Access::KVL02100, KVL02100::F::KVL02121}});
  if (v == Variant::Capture) c.push_back({"Consecutivo", 0, Align::Right, "n_6", F::KVL02834});
  return c;
}

// Tabs 3 to 5 hold to the type, client or collaborator picked with their
// button: no document until one is picked.
std::vector<SortTab> Tabs(Variant v) {
  const bool article = v == Variant::Article;
  ChosenRow type{article ? "Tipo de Documento" : "Selecciona Tipo de Documento", "BrowseKVL02100",
                 {Access::KVL02100, KVL02100::F::KVL02102},
                 {{KVL02800::F::KVL02801, {Access::KVL02100, KVL02100::F::KVL02101}}}, " del tipo de documento "};
  type.tip = "Busca Tipo de Documento";
  // A client is identified by number and key together, so picking one ties two document fields,
  // where the type and the collaborator tie one each.
  ChosenRow client{article ? "Clientes" : "Selecciona Clientes",
                   "BrowseKVL00100",
                   {Access::KVL00100, KVL00100::F::KVL00102},
                   {{KVL02800::F::KVL02803, {Access::KVL00100, KVL00100::F::KVL00101}},
                    {KVL02800::F::KVL02803A, {Access::KVL00100, KVL00100::F::KVL00101A}}},
                   " del cliente "};
  client.tip = "Busca Cliente";
  ChosenRow collaborator{article ? "Colaborador de Ventas" : "Selecciona Colaborador", "BrowseKVL01500",
                         {Access::KVL01600, KVL01600::F::KVL01602},
                         {{KVL02800::F::KVL02809, {Access::KVL01600, KVL01600::F::KVL01601}}}, " del colaborador "};
  collaborator.tip = "Busca Colaborador de Ventas";
  return {{"&1) Por Fecha de Operación", &KVL02800::AKFECHAOPERACION, "", "d06b", LocatorKind::Incremental},
          {"&2) Por Documento", &KVL02800::PKDOCUMENTO, "", "s4", LocatorKind::Incremental},
          {"&3) Por Tipo de Documento", &KVL02800::FKID_TIPODOCTO, "", "", LocatorKind::Entry, {}, type},
          {"&4) Por Cliente", &KVL02800::FKID_CLIENTE, "", "", LocatorKind::Entry, {}, client},
          {article ? "&5) Por Colaborador de Ventas" : "&5) Por Colaborador", &KVL02800::FKID_COLABORADORVENTAS, "",
           "", LocatorKind::Entry, {}, collaborator}};
}

}  // namespace

// Cancelled wins over posted: a document that is both gets style 2. The numbers must match the
// styles MakeList registers; it adds no style 3 for Article, so 3 is not returned there.
int StyleOf(Variant v, bool cancelled, bool posted) {
  if (cancelled) return 2;
  if (posted && v != Variant::Article) return 3;
  return 1;
}

// Answers the request the form should run with, or 0 to refuse it. Only change and delete are
// examined; an insert or a view passes unchanged. The decision rests on the document and type
// buffers, so they must hold the chosen row.
BYTE GuardedRequest(Variant v, BYTE request) {
  if (request != Request::Change && request != Request::Delete) return request;
  const bool finished = MDOC.KVL02830 != 0 || MDOC.KVL02831 != 0 || (v == Variant::Article && MDOC.KVL02829 != 0);
  // A finished document is opened read only instead of being refused, even when the request was to
  // delete it. This comes before the certificate test, so deleting a cancelled document shows the
  // form and no message.
  if (v == Variant::Enquiry || finished) return Request::View;
  // A type with a value in KVL02121 blocks deletion only; its unfinished documents can still be
  // changed.
  if (request == Request::Delete && !text::Clip(TDOC.KVL02121.View()).empty()) {
    ui::MESSAGE(waybill_lists::kElectronicDelete, "A V I S O", ui::MessageIcon::Exclamation);
    return 0;
  }
  return request;
}

Member MakeList(Variant v) {
  const bool enquiry = v == Variant::Enquiry;
  Member c{Access::KVL02800, Relate::KVL02800};
  c.title = enquiry ? "Consulta Documentos" : "Captura Documentos";
  c.listProcedure = enquiry ? "ConsultaTaller" : "BrowseTaller";
  c.formProcedure = enquiry ? "ConsultaTallerForm" : "UpdateTaller";
  c.asksPermission = false;
  c.entity = "Documento";
  c.columns = Columns(v);
  // These joins bring in the collaborator, type and client records from which the name,
  // description and certificate columns are filled.
  c.joins = {Related(Access::KVL01600, KVL02800::FKID_COLABORADORVENTAS),
             Related(Access::KVL02100, KVL02800::FKID_TIPODOCTO), Related(Access::KVL00100, KVL02800::FKID_CLIENTE)};
  c.tabs = Tabs(v);
  c.captionReportMenu = "&Reporte»";
  c.reportFn = Report;
  c.reportTitle = "Relación de Documentos";
  c.titleSuffix = [](int order, const ListWindow&) {
    return std::string(order == 1 ? " ordenado por fecha de operación" : " ordenado por documento");
  };
  c.printRows = ReportEntries;
  // The row buttons follow the cells; only the report's entries read fields.
  c.reads.emplace();
  c.printReads = doclist::EntryFields();
  c.printReads.push_back({Access::KVL00100, KVL00100::F::KVL00102});
  const auto style = [](int n, ui::Colour colour) { return ui::ListStyle{n, colour, ui::None, ui::None, colour, 400}; };
  c.styles = {style(1, ui::Rgb(0, 0, 160)), style(2, ui::Rgb(255, 0, 0))};
  // Style 3 is registered exactly for the variants in which StyleOf can answer it.
  if (v != Variant::Article) c.styles.push_back(style(3, ui::Rgb(192, 192, 192)));
  c.rowStyle = [v](const std::vector<std::string>& cells) {
    return StyleOf(v, NonZero(cells, kCancelledColumn), NonZero(cells, kPostedColumn));
  };
  // Gives each window its own ListState, the type that the State<ListState>() calls expect.
  c.state = [] { return std::make_unique<ListState>(); };
  if (enquiry) {
    // Only views: no insert, and Enter, a double click or the Delete key on
    // a row open it read only, as "&Consulta" does.
    c.canInsert = c.canChange = c.canDelete = false;
    // Answering true marks the event as handled here; false leaves it to the list's usual
    // treatment. Delete and Ctrl+Enter count only as alert keys, while Enter and the double click
    // also count when accepted.
    c.takeEvent = [](ListWindow& w, const ui::Event& e) {
      if (e.control != kListControl) return false;
      const bool opens = (e.kind == ui::EventKind::Accepted || e.kind == ui::EventKind::AlertKey) &&
                         (e.key == ui::key::MouseLeft2 || e.key == ui::key::Enter ||
                          (e.kind == ui::EventKind::AlertKey && (e.key == ui::key::Delete || e.key == ui::key::CtrlEnter)));
      if (!opens) return false;
      // The highlighted row is fetched before the form opens, and a row that cannot be read opens
      // nothing. The list is reset in either case.
      if (!w.list.Rows().empty() && w.list.FetchRow(false)) ViewRow(w);
      w.list.Reset(true);
      return true;
    };
  }
  c.rowButtons.push_back({"&Consulta", "Ver un registro", ViewRow});
  if (!enquiry) {
    c.rowButtons.push_back({"&Cancela", "Cancela el documento", Cancel});
  }
  c.rowsShown = ButtonsFollowRow;
  MainList layer;
  layer.iniFile = "KvlDoc.INI";
  layer.queries = false;
  c.mainList = layer;
  c.opened = [v](ListWindow& w) {
    // The closing callback closes the same two tables, so a table added here has to be added there
    // as well.
    for (AccessRef t : {Access::KVL01000, Access::KVL02000}) t->Open();
    doclist::Data().QREPORTE.Free();
    // The enquiry list stops here: it offers no changes to guard and no cancel button for the
    // settings to hide.
    if (v == Variant::Enquiry) return;
    // Change and delete pass the guard before the form.
    if (w.list.UpdateProcedure)
      w.list.UpdateProcedure = [v, form = w.list.UpdateProcedure] {
        // The wrapper holds the earlier procedure in form, since UpdateProcedure now names the
        // wrapper itself and calling that would never end.
        const BYTE request = GuardedRequest(v, GLOBALREQUEST);
        if (request == 0) {
          // A refusal never reaches the form, so the wrapper itself clears the request and answers
          // Cancelled, as though the user had backed out.
          GLOBALREQUEST = 0;
          GLOBALRESPONSE = Response::Cancelled;
          return;
        }
        // The form takes its request from this global, so a downgraded one must be stored first:
        // Delete on a cancelled document arrives as View.
        GLOBALREQUEST = request;
        form();
      };
    ReadFirst(Access::KVL02000);
    ListState& s = w.State<ListState>();
    // A blank settings record gives 0 here and so hides the button. The flag is stored as well
    // because ButtonsFollowRow runs again as rows change and would otherwise enable the button.
    s.cancelShown = CVTA.KVL02013 != 0;
    if (!s.cancelShown) {
      w.window.Hide(kCancelButton);
      w.window.Disable(kCancelButton);
    }
  };
  c.closing = [](ListWindow&) {
    for (AccessRef t : {Access::KVL01000, Access::KVL02000}) t->Close();
  };
  c.afterEvent = [](ListWindow& w, const ui::Event& e) {
    // The client by number or by key, once the stored layout is in place.
    if (e.kind == ui::EventKind::OpenWindow)
      ShowKeyPart(w, NumericKeys(Access::KVL01000, KVL01000::F::KVL01001),
                  KeyParts{.numberColumn = kClientNumberColumn, .keyColumn = kClientKeyColumn, .numberWidth = 32,
                           .keyWidth = 32, .tabs = false});
  };
  return c;
}

// Each Member is built on the first call and then shared by its windows, so nothing belonging to
// one window may be kept in it. Any variant other than Enquiry gets the capture list.
const Member& WorkshopList(Variant v) {
  static const Member capture = MakeList(Variant::Capture);
  static const Member enquiry = MakeList(Variant::Enquiry);
  return v == Variant::Enquiry ? enquiry : capture;
}

namespace {
// These wrappers fix the variant, giving the registrations below functions that take no argument.
const Member& CaptureList() { return WorkshopList(Variant::Capture); }
const Member& EnquiryList() { return WorkshopList(Variant::Enquiry); }
}  // namespace

}  // namespace kvl::workshop_lists

namespace kvl {

void BrowseTaller() { catalog::BrowseCatalog(workshop_lists::WorkshopList(workshop_lists::Variant::Capture)); }
void ConsultaTaller() { catalog::BrowseCatalog(workshop_lists::WorkshopList(workshop_lists::Variant::Enquiry)); }

namespace {
// Registers the function and not the list itself, together with the name under which the procedure
// can be called.
const catalog::Registration captureRegistration(workshop_lists::CaptureList, {{"BrowseTaller", BrowseTaller}});
const catalog::Registration enquiryRegistration(workshop_lists::EnquiryList, {{"ConsultaTaller", ConsultaTaller}});
}  // namespace

}  // namespace kvl
