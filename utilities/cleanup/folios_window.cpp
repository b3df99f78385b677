// "Cancelación de Folios": the unused folios of a type's approved range
// filled with cancelled documents of a client, a date and a reason; the
// folios proposed from the type's counter, the range and date checked
// against the approval. One run, then the window closes.
#include <string>
#include <vector>

#include "common/catalog/key_kind.h"
#include "common/folios/folios.h"
#include "common/parties/party_lookups.h"
#include "common/ranges/document_range.h"
#include "data/frame/globals.h"
#include "frame/kvlven.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/receivables.h"
#include "tables/traffic_aliases.h"
#include "tables/sales.h"
#include "utilities/cleanup/cleanup.h"
#include "utilities/cleanup/cleanup_windows.h"

namespace kvl {

namespace {

namespace d = ui::declare;
using namespace cleanup;

// The ids start at ranges::kFirstExtra because these controls share one window with the dialog's
// own kFolioFrom, kFolioTo and kDateFrom and must not reuse an id of theirs.
enum : ui::ControlId {
  kClientPrompt = ranges::kFirstExtra, kClientNumber, kClientKey, kClientButton, kClientName,
  kReasonPrompt, kReason, kProgressPrompt, kProgress
};

// The window's client, typed by number or by key as the receivables
// settings say, with its name.
struct Client {
  ULONG number = 0;
  Str<6> key;
  Str<50> name;
  // Tells which of number and key identifies the client: it picks the member FromPicker fills, the
  // entry the window shows and the entry a refusal selects.
  bool numeric = true;

  // Looks the name up by number and key together. With number 0 and a blank key there is no
  // client, and the name is emptied without a lookup.
  void Refresh() {
    name = number != 0 || !text::Clipped(key.View()).empty() ? BuscaCliente(number, key.View()) : std::string();
  }
  // The picker answers in text for both kinds of key. In numeric mode "125" becomes 125 and an
  // empty answer becomes 0, which Refresh treats as no number.
  void FromPicker(const std::string& chosen) {
    if (numeric)
      number = chosen.empty() ? 0 : static_cast<ULONG>(std::strtoul(chosen.c_str(), nullptr, 10));
    else
      key = chosen;
  }
};

}  // namespace

void CancelaFolios() {
  OpenTables open({Access::KVL02000, Access::KVL01000, Access::KVL00100, Access::KVL02850});
  Client client;
  Str<5000> reason;
  ULONG generalCounter = 0;
  // The first settings record gives the default client and the general counter. If the table is
  // empty or the read fails, the client stays 0 and blank and the counter stays 0.
  Access::KVL02000->ClearBuffer();
  if (Access::KVL02000->Set() == Level::Benign && Access::KVL02000->TryNext() == Level::Benign) {
    client.number = CVTA.KVL02014;
    client.key = CVTA.KVL02014A.View();
    generalCounter = CVTA.KVL02015;
  }
  client.numeric = catalog::NumericKeys(Access::KVL01000, KVL01000::F::KVL01001);
  client.Refresh();
  KVL02100 chosen;  // the type as read when it was chosen

  ranges::Dialog dialog;
  dialog.title = "Cancelación de Folios";
  dialog.procedure = "CancelaFolios";
  dialog.errors = KvlVenLoad().GlobalErrors();
  dialog.runText = "Acepta";
  dialog.runTip = "Cancela los Folios sin Documento";
  dialog.firstType = true;
  dialog.singleDate = true;
  dialog.dateFromPrompt = "Fecha de Operación:";
  dialog.extras = {d::Prompt(kClientPrompt, "Cliente:"),
                   d::Tip(d::Entry(kClientNumber, "LOC:CCAN", "@n_6"), "Cliente"),
                   d::Tip(d::Entry(kClientKey, "LOC:CCANALFA", "@s6"), "Cliente"),
                   d::Finder(kClientButton, "?BuscaCliente", "Busca Cliente"),
                   d::String(kClientName, "", "LOC:TXTCTE", "@s50"),
                   d::Prompt(kReasonPrompt, "Motivo de Cancelación:"),
                   d::Text(kReason, "LOC:MOTIVO"),
                   d::Prompt(kProgressPrompt, "Avance:"), d::Progress(kProgress)};
  // The bindings and the lambdas of the dialog refer to locals of this function, so client, reason
  // and chosen have to live until RunDialog returns.
  dialog.bindExtras = [&](ui::Window& w) {
    w.Use(kClientNumber, ui::Bind(client.number));
    w.Use(kClientKey, ui::Bind(client.key));
    w.Use(kClientName, ui::Bind(client.name));
    w.Use(kReason, ui::Bind(reason));
  };
  dialog.opened = [&](ui::Window& w) {
    // Only the client entry of the key kind in use is shown.
    w.Set(kClientNumber, ui::Prop::Hide, !client.numeric);
    w.Set(kClientNumber, ui::Prop::Disable, !client.numeric);
    w.Set(kClientKey, ui::Prop::Hide, client.numeric);
    w.Set(kClientKey, ui::Prop::Disable, client.numeric);
  };
  // Proposes a range as soon as a type is chosen. If NextFolio answers 120 and the type's KVL02129
  // is 500, the dialog shows 120 to 500.
  dialog.typeChosen = [&](ranges::DocumentRange& r, ui::Window&) {
    // A copy is kept because TDOC is a shared record buffer that a later read can overwrite, while
    // CheckFolios needs the type as it was chosen.
    chosen = TDOC;
    r.folioFrom = static_cast<LONG>(folios::NextFolio(TDOC, generalCounter));
    r.folioTo = static_cast<LONG>(TDOC.KVL02129);
  };
  // Returns true for the three client controls after refreshing the name, and false for other ids,
  // which leave before Refresh and Display.
  dialog.accepted = [&](ui::ControlId id, ui::Window& w) {
    switch (id) {
      case kClientButton:
        // Typed values go into the bound variables before the picker opens, so that the Display
        // below does not put older ones back over them.
        w.Update();
        client.FromPicker(ValidaCliente(0, ""));
        break;
      case kClientNumber:
        // Number 0 skips the validation, so the entry can be emptied without the picker's answer
        // replacing it.
        if (client.number != 0) client.FromPicker(ValidaCliente(client.number, ""));
        break;
      case kClientKey:
        if (!text::Clipped(client.key.View()).empty()) client.key = ValidaCliente(0, client.key.View());
        break;
      default: return false;
    }
    client.Refresh();
    w.Display();
    return true;
  };
  // The check and the run build their request through this one function, so the folios cancelled
  // are described by the same values that were checked. The text fields are clipped of their
  // trailing blanks.
  const auto request = [&](const ranges::DocumentRange& r) {
    FolioRequest rq;
    rq.type = r.type;
    rq.folioFrom = static_cast<ULONG>(r.folioFrom);
    rq.folioTo = static_cast<ULONG>(r.folioTo);
    rq.date = r.dateFrom;
    rq.clientNumber = client.number;
    rq.clientKey = text::Clipped(client.key.View());
    rq.clientName = text::Clipped(client.name.View());
    rq.reason = text::Clipped(reason.View());
    rq.user = GLO.USUACLAENTRO;
    return rq;
  };
  // An empty optional lets the run go on. A refusal shows its text, if it has one, moves the focus
  // to the field it names and returns false.
  dialog.checks = {{.of = ranges::RangeCheck::Of::Own, .own = [&](ranges::DocumentRange& r, ui::Window& w) {
                      const std::optional<FolioRefusal> refused = CheckFolios(request(r), chosen);
                      if (!refused) return true;
                      if (!refused->text.empty()) ui::MESSAGE(refused->text, kNotice, ui::MessageIcon::Exclamation);
                      using Field = FolioRefusal::Field;
                      switch (refused->field) {
                        case Field::FolioFrom: w.Select(ranges::kFolioFrom); break;
                        case Field::FolioTo: w.Select(ranges::kFolioTo); break;
                        case Field::Date: w.Select(ranges::kDateFrom); break;
                        // The other client entry is hidden and disabled, so the focus must go to
                        // the one in use.
                        case Field::Client: w.Select(client.numeric ? kClientNumber : kClientKey); break;
                      }
                      return false;
                    }}};
  dialog.tables = FolioTables();
  dialog.run = [&](const ranges::DocumentRange& r, ui::Window& w) {
    w.Set(0, ui::Prop::Cursor, std::int64_t{1});
    // The cursor is set before this call and put back to 0 after it, ahead of the message, so the
    // message does not appear under the cursor of the run.
    const FolioRun run = CancelFolios(request(r), ShownIn(w, kProgress));
    w.Set(0, ui::Prop::Cursor, std::int64_t{0});
    // The failure text decides the outcome: when it is empty the count is shown, for example "12
    // Folios Cancelados ... ". Both outcomes return true.
    if (!run.failure.empty())
      ui::MESSAGE(run.failure, kNotice, ui::MessageIcon::Hand);
    else
      ui::MESSAGE(std::to_string(run.written) + " Folios Cancelados ... ", kNotice, ui::MessageIcon::Asterisk);
    return true;
  };
  ranges::RunDialog(dialog);
}

namespace {
const ui::ProcedureRegistration registerDialog("CancelaFolios", CancelaFolios);
}  // namespace

}  // namespace kvl
