/*
 * Reads, edits and writes the traffic settings record through the shared buffer CTRA. The two
 * window procedures open the table, hand the work to a catalog form or a date dialog, and close it
 * again; the read and save helpers open nothing and rely on their caller for that. The date dialog
 * receives SaveTrafficDate as its save callback, which changes the date in GLO only after the
 * commit.
 */
#include "traffic/settings.h"

#include "common/catalog/catalog.h"
#include "data/frame/globals.h"
#include "tables/traffic_catalogs.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/abc/windows/date_dialog.h"
#include "runtime/core/datetime.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "traffic/kvlliq.h"

namespace kvl {

namespace {

using namespace catalog;

const char* const kNotSaved = "Parámetros del sistema no actualizados . . . ";
const char* const kDateFailed = "No se pudo actualizar fecha de captura . . . ";

// The settings form: the seven fields of the record shown on the catalog's
// form, always a change of the record read.
const Member& Parametros() {
  // Built once, on the first call, and kept for the life of the program, so the reference returned
  // stays valid.
  static const Member m = [] {
    Member c{Access::KVL03000, Relate::KVL03000};
    c.entity = "Parametros del Sistema";
    c.changeTitle = "Parametros del Sistema";
    c.form = {{"Ultimo Folio de Liquidaciones:", KVL03000::F::KVL03003, "n_6", "Ultimo Folio de Liquidaciones"},
              {"% Operador:", KVL03000::F::KVL03004, "n-7.2", "Porcentaje de comisión de operadores"},
              {"Fecha de Captura:", KVL03000::F::KVL03001, "d06b", "Fecha de Captura"},
              {"Fecha de U.Eliminación:", KVL03000::F::KVL03002, "d06b", "Fecha de Ultima Eliminación"},
              {.prompt = "¿ Valida vencimiento de licencias ?", .field = KVL03000::F::KVL03005, .picture = "",
               .tip = "¿ Valida vencimiento de licencias ?", .checkBox = true},
              {.prompt = "¿ Valida vencimiento de seguros ?", .field = KVL03000::F::KVL03006, .picture = "",
               .tip = "¿ Valida vencimiento de seguros ?", .checkBox = true},
              {.prompt = "¿ Valida limite de depósitos ?", .field = KVL03000::F::KVL03007, .picture = "",
               .tip = "¿ Valida limite de depósitos ?", .checkBox = true}};
    return c;
  }();
  return m;
}

}  // namespace

bool ReadTrafficSettings() {
  FileManager& settings = *Access::KVL03000;
  // Set() restarts the sequential read, so TryNext() gives the first record; without it, a second
  // call would go on from wherever the last read stopped.
  settings.Set();
  return settings.TryNext() == Level::Benign;
}

bool SaveTrafficDate(LONG date) {
  FileManager& settings = *Access::KVL03000;
  bool ok = false;
  {
    // The inner block destroys the transaction object before the failure message below waits for
    // the user.
    Transaction t({Access::KVL03000});
    if (t.Begun()) {
      // Reading inside the transaction fills CTRA with the stored record, so the update changes
      // the date and carries the other fields as read.
      if (ReadTrafficSettings()) {
        CTRA.KVL03001 = date;
        ok = settings.TryUpdate() == Level::Benign;
      } else {
        // Clears what earlier reads left in CTRA, which would otherwise be stored in the new
        // record.
        settings.ClearBuffer();
        CTRA.KVL03001 = date;
        ok = settings.TryInsert() == Level::Benign;
      }
      // The commit has the last word: an update that went well followed by a failed commit leaves
      // ok false, so the message appears and GLO.KVLFECHA stays as it was.
      if (ok)
        ok = t.Commit() == Level::Benign;
      else
        t.Rollback();
    }
  }
  if (!ok) {
    ui::MESSAGE(kDateFailed, "AVISO", ui::MessageIcon::Asterisk);
    return false;
  }
  GLO.KVLFECHA = date;
  return true;
}

void UpdateKVL03000() {
  FileManager& settings = *Access::KVL03000;
  if (settings.Open() != Level::Benign) return;
  if (!ReadTrafficSettings()) {
    settings.ClearBuffer();
    CTRA.KVL03001 = Today();
    // The insert is tried first, and only if it succeeds is the record read back, so the form
    // starts from the stored record. Either failure ends here, closing the table opened above.
    if (settings.TryInsert() != Level::Benign || !ReadTrafficSettings()) {
      ui::MESSAGE(kNotSaved, "A V I S O ", ui::MessageIcon::Asterisk, ui::button::Ok);
      settings.Close();
      return;
    }
  }
  // UpdateCatalog() is given no request as an argument; it is set here in the global, replacing
  // whatever the caller had left there.
  GLOBALREQUEST = Request::Change;
  UpdateCatalog(Parametros());
  settings.Close();
}

// The table stays open while the dialog runs, because SaveTrafficDate() works on it without
// opening it.
void ActualizaFechaTrafico() {
  FileManager& settings = *Access::KVL03000;
  if (settings.Open() != Level::Benign) return;
  DateDialog dialog;
  dialog.title = "Fecha de Captura";
  dialog.prompt = "Fecha de Captura:";
  dialog.tip = "Fecha de Captura";
  dialog.accept = "&Aceptar";
  dialog.cancel = "&Cancelar";
  // The date offered comes from GLO, not from a fresh read of the record.
  dialog.date = GLO.KVLFECHA;
  dialog.save = SaveTrafficDate;
  dialog.errors = KvlLiqLoad().GlobalErrors();
  dialog.procedure = "ActualizaFechaTrafico";
  AskDate(dialog);
  settings.Close();
}

namespace {
const ui::ProcedureRegistration settingsRegistration("UpdateKVL03000", UpdateKVL03000);
const ui::ProcedureRegistration dateRegistration("ActualizaFechaTrafico", ActualizaFechaTrafico);
}  // namespace

}  // namespace kvl
