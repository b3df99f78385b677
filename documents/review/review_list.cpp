// "Documentos a Revisión": the review batches by identifier, by review date
// or of one client, posted batches drawn grey and only viewed, and
// "&Cancela" to unpost a posted batch. UpdateKVL02880 is the plain form of
// one line of a batch.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/catalog/key_kind.h"
#include "common/catalog/tab_children.h"
#include "common/ledger/movement_fields.h"
#include "common/parties/client_list.h"
#include "documents/review/batches.h"
#include "documents/review/review.h"
#include "tables/clients.h"
#include "tables/collections.h"
#include "tables/documents.h"
#include "tables/receivables.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/window.h"

namespace kvl {

using namespace catalog;

namespace {

namespace d = ui::declare;

// Describes the batch list and the one-line form as Member values and leaves running them to the
// shared catalog code. The list adds a button that works only on a posted row: it loads the row's
// batch into EDREV, unposts it and rereads the list. Whether a row is posted is read from its
// cells by position, so the column order and the positions used in the callbacks must change
// together. The tables that unposting needs are opened and closed with the window.
constexpr ui::ControlId kUnpost = kMemberControls;
// Counted from zero, this is the eighth and last column of the list, the zero-width posted mark. A
// column inserted before it moves this number.
constexpr std::size_t kPostedColumn = 7;

// The client appears twice under the same caption, once for the number and once for the
// alphanumeric key, as a batch holds both.
const std::vector<QueryField> kBatchQueryFields = {
    {"EDREV:Identificador de Revisión", KVL02870::F::KVL02871, "@n_6", 4},
    {"EDREV:Fecha de Operación", KVL02870::F::KVL02872, "@d06b", 4},
    {"EDREV:Referencia", KVL02870::F::KVL02873, "@s15", 15},
    {"EDREV:Cliente", KVL02870::F::KVL02874, "@n_6", 4},
    {"EDREV:Cliente", KVL02870::F::KVL02874A, "@s6", 6},
    {"EDREV:Días de Crédito", KVL02870::F::KVL02875, "@n6", 4},
    {"EDREV:¿ Afectado a Cuentas por Cobrar ?", KVL02870::F::KVL02876, "@n1", 1, "¿ Afectado a Cuentas por Cobrar ?",
     true},
    {"DDREV:Identificador de Revisión", KVL02880::F::KVL02881, "@n_6", 4},
    {"DDREV:Tipo de Documento", KVL02880::F::KVL02882, "@s4", 4},
    {"DDREV:Folio", KVL02880::F::KVL02883, "@n_6", 4},
    {"DDREV:Fecha de Vencimiento", KVL02880::F::KVL02884, "@d06b", 4},
    {"DDREV:Tipo de Movimiento de Afectación a Cuentas por Cobrar", KVL02880::F::KVL02885, "@n_3", 4}};

}  // namespace

// Every field of the client, its sales terms, the receivables tables the
// unposting reads and the batches' own, in that order.
std::vector<QueryField> BatchListQueryFields() {
  std::vector<QueryField> fields;
  // Only fields with the "CTE:" prefix are taken from the client list's set; whatever else it
  // offers is left out.
  for (const QueryField& f : ClientQueryFields())
    if (std::string_view(f.field).starts_with("CTE:")) fields.push_back(f);
  // The loop goes over pointers, so each table's vector is copied once, straight into the result,
  // and the order in this list is the order of the fields.
  for (const std::vector<QueryField>* table :
       {&SalesTermsQueryFields(), &MovementTypeQueryFields(), &ParentMovementQueryFields(), &FollowUpQueryFields(),
        &ChildMovementQueryFields(), &MovementClassifierQueryFields(), &kBatchQueryFields})
    fields.insert(fields.end(), table->begin(), table->end());
  return fields;
}

namespace {

// The row under the cursor is a posted batch.
bool SelectedPosted(const BrowseClass& list) {
  const int s = list.Selection();
  if (s < 1 || s > static_cast<int>(list.Rows().size())) return false;
  const std::vector<std::string>& cells = list.Rows()[static_cast<std::size_t>(s - 1)].cells;
  return kPostedColumn < cells.size() && text::Trimmed(cells[kPostedColumn]) == "1";
}

bool ClientsByNumber() { return NumericKeys(Access::KVL01000, KVL01000::F::KVL01001); }

}  // namespace

// The description is built on the first call and kept; later calls return the same object. Its
// callbacks capture nothing and work on the window or cells passed to them.
const Member& DocumentosARevision() {
  static const Member m = [] {
    Member c{Access::KVL02870, Relate::KVL02870};
    c.title = "Documentos a Revisión";
    c.asksPermission = false;
    c.canReport = false;
    c.columns = {{"Revisión", 30, ui::Align::Right, "n_6", KVL02870::F::KVL02871},
                 {"Fecha", 44, ui::Align::Right, "d06b", KVL02870::F::KVL02872},
                 {"Referencia", 60, ui::Align::Left, "s15", KVL02870::F::KVL02873},
                 {"Cliente", 30, ui::Align::Right, "n_6", KVL02870::F::KVL02874},
                 {"Cliente", 0, ui::Align::Left, "s6", KVL02870::F::KVL02874A},
                 {"Nombre del Cliente", 160, ui::Align::Left, "s50", {Access::KVL00100, KVL00100::F::KVL00102}},
                 {"Días de Crédito", 40, ui::Align::Right, "n6", KVL02870::F::KVL02875},
                 {"¿ Afectado a Cuentas por Cobrar ?", 0, ui::Align::Left, "n1", KVL02870::F::KVL02876}};
    // The join on the client key supplies the client's name, which the batch itself does not
    // store.
    c.joins = {Related(Access::KVL00100, KVL02870::FKID_CLIENTE)};
    // Choosing a client fills both the number and the alphanumeric key of the batch, so the third
    // tab's key is complete whichever kind is in use.
    ChosenRow byClient{"Selecciona Cliente",
                       "BrowseKVL00100",
                       {Access::KVL00100, KVL00100::F::KVL00102},
                       {{KVL02870::F::KVL02874, {Access::KVL00100, KVL00100::F::KVL00101}}, {KVL02870::F::KVL02874A, {Access::KVL00100, KVL00100::F::KVL00101A}}},
                       " del cliente "};
    byClient.tip = "Busca Cliente";
    c.tabs = {{"&1) Por Revisión", &KVL02870::PKID_REVISION, "", "n_6", LocatorKind::Step},
              {"&2) Por Fecha de Operación", &KVL02870::AKFECHAOPER, "", "d06b", LocatorKind::Step},
              {"&3) Por Cliente", &KVL02870::FKID_CLIENTE, "", "", LocatorKind::Incremental, {}, byClient}};
    c.styles = {{1, ui::Rgb(0, 0, 160), ui::None, ui::None, ui::Rgb(0, 0, 160), 400},
                {2, ui::Rgb(192, 192, 192), ui::None, ui::None, ui::Rgb(192, 192, 192), 400}};
    // Returns the number of one of the two styles above: a mark of "1" gives 2, the grey one, and
    // anything else gives 1.
    c.rowStyle = [](const std::vector<std::string>& cells) {
      return kPostedColumn < cells.size() && text::Trimmed(cells[kPostedColumn]) == "1" ? 2 : 1;
    };
    static const std::string definitions = QueryDefinitions(BatchListQueryFields());
    MainList layer{"BROWSEKVL02870", definitions, "KvlDoc.INI", "Query:"};
    layer.reportInMenu = false;
    c.mainList = layer;
    c.addControls = [](ui::WindowModel& model) {
      TabChildren(model, 0).push_back(d::Tip(d::Button(kUnpost, "&Cancela"), "Cancela Documentos a Revision"));
    };
    // Unpost relies on its caller to keep the tables open, so they are opened along with the
    // window. The button starts disabled until afterEvent finds a posted row.
    c.opened = [](ListWindow& w) {
      for (AccessRef t : {Access::KVL02880, Access::KVL02800, Access::KVL01800, Access::KVL01810, Access::KVL01820,
                          Access::KVL01840, Access::KVL01700, Access::KVL00120})
        t->Open();
      w.window.Disable(kUnpost);
    };
    c.closing = [](ListWindow&) {
      // Must name the same tables as the opening callback, so that every Open has its Close.
      for (AccessRef t : {Access::KVL02880, Access::KVL02800, Access::KVL01800, Access::KVL01810, Access::KVL01820,
                          Access::KVL01840, Access::KVL01700, Access::KVL00120})
        t->Close();
    };
    c.takeEvent = [](ListWindow& w, const ui::Event& e) {
      if (e.kind != ui::EventKind::Accepted || e.control != kUnpost) return false;
      // The order of the tests matters: the row must be fetched into EDREV before Unpost is given
      // the batch number from it. If the row is not posted or the fetch fails, nothing is
      // unposted.
      if (SelectedPosted(w.list) && w.list.FetchRow(false)) review::Unpost(EDREV.KVL02871);
      // The list is reread whatever the outcome, so a batch that lost its mark is no longer drawn
      // grey. Returning true reports the event as handled.
      w.list.Reset(true);
      return true;
    };
    c.afterEvent = [](ListWindow& w, const ui::Event& e) {
      // Done once, when the window opens. Columns 3 and 4 are the client's number and alphanumeric
      // key, counted from zero; the key column is declared with zero width and this call settles
      // which of the two is shown.
      if (e.kind == ui::EventKind::OpenWindow)
        ShowKeyPart(w, ClientsByNumber(), KeyParts{.numberColumn = 3, .keyColumn = 4, .numberWidth = 30,
                                                   .keyWidth = 30, .tabs = false});
      // Checked after every event, because moving the cursor, changing tabs or rereading the list
      // can put a different row under it.
      if (SelectedPosted(w.list))
        w.window.Enable(kUnpost);
      else
        w.window.Disable(kUnpost);
    };
    // Posted batches need no check here: the form itself turns a change or delete of one into a
    // view.
    c.formFn = UpdateKVL02870;
    c.entity = "Documentos a Revisión";
    return c;
  }();
  return m;
}

void BrowseKVL02870() { BrowseCatalog(DocumentosARevision()); }

static const Registration reg(DocumentosARevision, {{"BrowseKVL02870", BrowseKVL02870}});

// --- The line form ------------------------------------------------------------------

const Member& LineaDeRevision() {
  static const Member m = [] {
    Member c{Access::KVL02880, Relate::KVL02880};
    c.title = "Documentos a Revisión";
    c.entity = "Documento a Revisión";
    c.asksPermission = false;
    c.reservesInsert = false;
    c.form = {{"Revisión:", KVL02880::F::KVL02881, "n_6", "Identificador de Revisión"},
              {"Tipo de Documento:", KVL02880::F::KVL02882, "s4", "Tipo de Documento"},
              {"Folio:", KVL02880::F::KVL02883, "n_6", "Folio"},
              {"Fecha de Vencimiento:", KVL02880::F::KVL02884, "d06b", "Fecha de Vencimiento"},
              {"Tipo de Movimiento:", KVL02880::F::KVL02885, "n_3", "Tipo de Movimiento de Afectación a Cuentas por Cobrar"}};
    // The indexes follow the order of the form entries above. The batch number is set by the
    // caller before an insert, and the movement type is written when the batch is posted, so
    // neither is typed here.
    c.form[0].readOnly = true;
    c.form[4].readOnly = true;
    return c;
  }();
  return m;
}

void UpdateKVL02880() { UpdateCatalog(LineaDeRevision()); }

static const Registration regLine(LineaDeRevision, {{"UpdateKVL02880", UpdateKVL02880}});

}  // namespace kvl
