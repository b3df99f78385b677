// "Selecciona Documento": the stored documents of one client, from which a
// document form takes its source document. The caller's document stays in
// the document buffer; the one chosen gives it its source type and folio.
#include <memory>
#include <string>
#include <string_view>

#include "common/catalog/key_kind.h"
#include "common/parties/party_lookups.h"
#include "documents/workshop/pickers.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/browse/view_manager.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/window.h"
#include "tables/clients.h"
#include "tables/receivables.h"
#include "tables/documents.h"
#include "tables/sales.h"

namespace kvl::workshop {

using namespace catalog;
namespace d = ui::declare;

namespace {

// Numbering starts at 60 and runs on from there; the takeEvent handler tells the controls apart by
// these values.
enum : ui::ControlId { kClientPrompt = 60, kClientNumber, kClientKey, kClientFind, kClientName };

// The client typed, whose documents the list shows.
struct ClientTyped : WindowState {
  ULONG number = 0;
  Str<6> key;
  Str<40> name;
  // Chooses which of the two entries is visible and where the picker's answer goes; set when the
  // window opens.
  bool numeric = true;
};

// The client the window starts on: the caller's document's.
struct StartingClient {
  ULONG number = 0;
  std::string key;
};
// Carries the caller's client from SeleccionaDocumento to the state builder, which takes no
// arguments. It must be filled before the browse starts.
thread_local StartingClient t_start;

// The client number a look-up answered (blank or a key: 0).
ULONG NumberOf(std::string_view answer) {
  // Spaces around the digits are dropped: " 123 " gives 123, "AB12" gives 0. Ten digits fit the
  // 64-bit sum, so the range is tested at the end: 4294967295 is accepted, 4294967296 gives 0.
  const std::string_view digits = text::Clip(text::TrimLeft(answer));
  if (digits.empty() || digits.size() > 10) return 0;
  unsigned long long n = 0;
  for (char ch : digits) {
    if (ch < '0' || ch > '9') return 0;
    n = n * 10 + static_cast<unsigned long long>(ch - '0');
  }
  return n > 0xFFFFFFFFull ? 0 : static_cast<ULONG>(n);
}

// Without a number and a key there is no look-up, just an empty name. The cut to 40 matches the
// width of the name field.
std::string NameOf(ULONG number, std::string_view key) {
  if (number == 0 && text::Clip(key).empty()) return {};
  return std::string(text::Truncate(BuscaCliente(number, std::string(text::Clip(key))), 40));
}

// A client typed or picked: the number, the key or the picker (the
// installation's kind of key takes what it answered); then its name and
// its documents.
void TakeClient(ListWindow& w, ui::ControlId control) {
  // The order matters: Update brings the typed text into the state, the branch resolves it,
  // Display shows the result, and the list is read again last so that its ranges see the new
  // client.
  ClientTyped& s = w.State<ClientTyped>();
  w.window.Update();
  if (control == kClientNumber) {
    if (s.number != 0) {
      // The typed number is replaced by what the look-up answers, so an answer that is no number
      // turns it into 0 and clears the name.
      const std::string answer = ValidaCliente(s.number, "");
      s.number = NumberOf(answer);
    }
    s.name = s.number != 0 ? NameOf(s.number, "") : std::string();
  } else if (control == kClientKey) {
    if (!text::Clip(s.key.View()).empty()) s.key = ValidaCliente(0, std::string(text::Clip(s.key.View())));
    s.name = !text::Clip(s.key.View()).empty() ? NameOf(0, s.key.View()) : std::string();
  } else {
    // The find button asks with no starting value. A blank answer sets the number or key to
    // nothing, and the name with it.
    const std::string answer = ValidaCliente(0, "");
    if (s.numeric) {
      s.number = NumberOf(answer);
    } else {
      s.key = answer;
    }
    s.name = NameOf(s.number, s.key.View());
  }
  w.window.Display();
  w.list.ResetFromStart();
}

}  // namespace

const Member& DocumentosDelCliente() {
  // Built once and kept for later calls, so nothing about a particular caller may be stored in it;
  // such values come in through the state and range functions when a window opens.
  static const Member m = [] {
    Member c{Access::KVL02800, Relate::KVL02800};
    c.title = "Selecciona Documento";
    c.listProcedure = "SeleccionaDocumento";
    c.selectOnly = true;
    c.asksPermission = false;
    c.holdsRow = false;
    c.popupMenu = false;
    c.canInsert = c.canChange = c.canDelete = c.canReport = false;
    c.rowColours = false;
    c.joins = {Related(Access::KVL00100, KVL02800::FKID_CLIENTE)};
    using ui::Align;
    using F = KVL02800::F;
    c.columns = {{"Tipo de Documento", 16, Align::Centre, "s4", F::KVL02801},
                 {"Folio", 24, Align::Right, "n_6", F::KVL02802},
                 {"Cliente", 24, Align::Right, "n_6", F::KVL02803},
                 {"Cliente", 24, Align::Left, "s6", F::KVL02803A},
                 {"Nombre del Cliente", 200, Align::Left, "s50", FieldRef{Access::KVL00100, KVL00100::F::KVL00102}}};
    SortTab byClient{"&1) Por Documento", &KVL02800::FKID_CLIENTE, "", "", LocatorKind::Step};
    // Only the documents of the client typed (none while no client is).
    byClient.ranges = [](ViewManager& v, const ListWindow& w) {
      // The ranges keep a pointer to the window's state and read it when asked, so a client typed
      // later takes effect without building them again. Number and key both limit the list: client
      // 25 with a blank key shows rows holding 25 and a blank key.
      const ClientTyped* s = &w.State<ClientTyped>();
      const storage::TableDesc& t = Access::KVL02800->Stored();
      v.AddRange(t.findField(F::KVL02803), [s] { return SqlValue(static_cast<std::int64_t>(s->number)); });
      v.AddRange(t.findField(F::KVL02803A), [s] { return SqlValue(std::string(text::Clip(s->key.View()))); });
    };
    c.tabs = {byClient};
    c.state = [] {
      auto s = std::make_unique<ClientTyped>();
      s->number = t_start.number;
      s->key = t_start.key;
      s->name = NameOf(s->number, s->key.View());
      return s;
    };
    c.addControls = [](ui::WindowModel& model) {
      // The client controls become children of the first tab; if that tab is not found, none are
      // added.
      if (ui::Control* t = ui::FindControl(model.controls, TabControlsOf(0).tab))
        for (ui::Control control :
             {d::Prompt(kClientPrompt, "Cliente:"), d::Tip(d::Entry(kClientNumber, "LOC:NCLIENTE", "@n_6"), "Cliente"),
              d::Tip(d::Entry(kClientKey, "LOC:ACLIENTE", "@s6"), "Cliente"),
              d::Finder(kClientFind, "?BuscaCliente", "Busca Cliente"), d::String(kClientName, "", "LOC:CTETXT", "@s40")})
          t->children.push_back(control);
    };
    c.opened = [](ListWindow& w) {
      ClientTyped& s = w.State<ClientTyped>();
      s.numeric = NumericKeys(Access::KVL01000, KVL01000::F::KVL01001);
      w.window.Use(kClientNumber, ui::Bind(s.number));
      w.window.Use(kClientKey, ui::Bind(s.key));
      w.window.Use(kClientName, ui::Bind(s.name));
      // Hides the entry that does not suit the installation's kind of key: with numeric keys the
      // text entry, otherwise the number entry.
      w.window.Set(s.numeric ? kClientKey : kClientNumber, ui::Prop::Hide, true);
      w.window.Display();
    };
    c.takeEvent = [](ListWindow& w, const ui::Event& e) {
      if (e.kind != ui::EventKind::Accepted) return false;
      if (e.control != kClientNumber && e.control != kClientKey && e.control != kClientFind) return false;
      TakeClient(w, e.control);
      return true;
    };
    return c;
  }();
  return m;
}

void SeleccionaDocumento() {
  // Browsing moves the document and client buffers, so both are saved here and put back
  // afterwards.
  const KVL02800 caller = MDOC;
  const KVL00100 client = CTE;
  OpenTables open({&*Access::KVL01000, &*Access::KVL00100});
  // The list starts on the client of the caller's document.
  t_start = {caller.KVL02803, std::string(text::Clip(caller.KVL02803A.View()))};
  GLOBALREQUEST = Request::Select;
  BrowseCatalog(DocumentosDelCliente());
  // The chosen row must be copied before MDOC is restored, or it would be lost.
  const KVL02800 chosen = MDOC;
  MDOC = caller;
  CTE = client;
  // Tested after the buffers are back, so leaving without a choice keeps the caller's source type
  // and folio.
  if (GLOBALRESPONSE != Response::Completed) return;
  MDOC.KVL02807 = chosen.KVL02801;
  MDOC.KVL02808 = chosen.KVL02802;
}

namespace {
// Constructed at program start, which ties the procedure's name to the function.
const Registration documents(DocumentosDelCliente, {{"SeleccionaDocumento", SeleccionaDocumento}});
}  // namespace

}  // namespace kvl::workshop
