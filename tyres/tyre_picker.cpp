// The tyre picker "Llantas" over the register's alias (ALLAN): a chosen
// tyre is handed over in the alias buffer, so the register's own buffer
// (LLAN) stays as the calling form had it. Its insert, change and delete go
// through the tyre form, which works on LLAN: a change or a delete first
// reads the register's row by the alias row's id.
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "tables/traffic_aliases.h"
#include "tables/tyres.h"
#include "tyres/tyres.h"

namespace kvl {

using namespace catalog;

namespace {

FieldRef Alias(storage::FieldName f) { return {Access::KVL04110, f}; }

// The register's row for the form: a new one primed, or the alias row's
// tyre read by its id (gone since the list read it: nothing opens).
void ForForm(ListWindow&) {
  FileManager& tyres = *Access::KVL04100;
  if (GLOBALREQUEST == Request::Insert) {
    tyres.PrimeRecord();
    return;
  }
  if (!Fetch(Access::KVL04100, KVL04100::PKID_LLANTA, {ALLAN.KVL04101})) GLOBALREQUEST = 0;
}

}  // namespace

const Member& LlantasAlias() {
  static const Member m = [] {
    Member c{Access::KVL04110, Relate::KVL04110};
    c.title = "Llantas";
    c.entity = "Llanta";
    c.listProcedure = "BrowseKVL04110";
    c.reportProcedure = "";
    c.formProcedure = "UpdateKVL04100";
    c.asksPermission = false;
    c.holdsRow = false;
    c.canReport = false;
    c.popupMenu = false;
    using F = KVL04100::F;
    using ui::Align;
    c.columns = {{"Iden.", 45, Align::Right, "n_9", Alias(F::KVL04101)},
                 {"Número de Serie", 80, Align::Left, "s20", Alias(F::KVL04102)},
                 {"N.Económico", 50, Align::Left, "s10", Alias(F::KVL04103)},
                 {"Número de Parte", 80, Align::Left, "s20", Alias(F::KVL04104)},
                 {"Prof.", 25, Align::Right, "n_3", Alias(F::KVL04109)},
                 {"Presión", 30, Align::Right, "n_3", Alias(F::KVL04110)},
                 {"F.Baja", 45, Align::Right, "d06b", Alias(F::KVL04122)}};
    c.tabs = {{"&1) Por Identificador", &KVL04100::PKID_LLANTA, "Identificador:", "n_9b", LocatorKind::Incremental},
              {"&2) Por Número de Serie", &KVL04100::AKN_SERIE, "Número de Serie:", "s20", LocatorKind::Contains},
              {"&3) Por Número Económico", &KVL04100::AKN_ECONOMICO, "Número Económico:", "s10", LocatorKind::Contains}};
    c.opened = [](ListWindow&) { Access::KVL04100->Open(); };
    c.closing = [](ListWindow&) { Access::KVL04100->Close(); };
    c.beforeForm = ForForm;
    return c;
  }();
  return m;
}

void BrowseKVL04110() { BrowseCatalog(LlantasAlias()); }

static const Registration reg(LlantasAlias, {{"BrowseKVL04110", BrowseKVL04110}});

}  // namespace kvl
