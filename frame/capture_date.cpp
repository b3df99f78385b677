#include "frame/capture_date.h"

#include <vector>

#include "data/frame/globals.h"
#include "frame/kvlven.h"
#include "tables/collaborators.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "tables/taxi_receipts.h"
#include "tables/traffic_catalogs.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/abc/windows/date_dialog.h"
#include "runtime/ui/registry.h"

namespace kvl {

namespace {

const char* const kFailed = "No se pudo actualizar fecha de captura . . . ";

// The tables the window reads and writes.
std::vector<FileManager*> Tables() {
  return {Access::KVL01000, Access::KVL01600, Access::KVL02000, Access::KVL03000, Access::KVL20800,
          Access::KVL20810, Access::KVL20820, Access::KVL20850, Access::KVL20860, Access::KVL20870};
}

bool FirstRecord(FileManager& f) {
  f.Set();
  return f.TryNext() == Level::Benign;
}

// Copies every field of one record into another table's buffer of the same
// layout (tickets into remittances, their lines into remittance lines).
void CopyRecord(FileManager& to, FileManager& from) {
  const auto& target = to.Stored().fields;
  const auto& source = from.Stored().fields;
  for (std::size_t i = 0; i < target.size() && i < source.size(); ++i)
    storage::copyField(target[i], to.Buffer(), source[i], from.Buffer());
}

// The settings record takes the date when it holds an earlier one; an empty
// table gets its record with it. False when the write failed (reported).
bool RaiseDate(FileManager& settings, LONG& field, LONG date) {
  if (FirstRecord(settings)) {
    if (field >= date) return true;
    field = date;
    return settings.Update() == Level::Benign;
  }
  settings.PrimeRecord();
  field = date;
  return settings.Insert() == Level::Benign;
}

// Copies the lines of a ticket to the remittance it became.
template <typename SetId>
bool CopyLines(FileManager& to, FileManager& from, const storage::KeyDesc& byTicket, ULONG& ticketOfLine,
               ULONG ticket, SetId setId) {
  from.ClearBuffer();
  ticketOfLine = ticket;
  if (from.SetAt(byTicket) != Level::Benign) return false;
  while (from.TryNext() == Level::Benign && ticketOfLine == ticket) {
    to.ClearBuffer();
    CopyRecord(to, from);
    setId();
    if (to.Insert() != Level::Benign) return false;
  }
  return true;
}

// Every ticket not yet converted becomes a remittance of that date, with its
// credit and charge lines. False on the first failed write (reported).
bool ConvertTickets(LONG date) {
  FileManager& tickets = *Access::KVL20850;
  FileManager& remittances = *Access::KVL20800;
  std::vector<ULONG> pending;
  tickets.ClearBuffer();
  PMREM.KVL20815 = 0;
  if (tickets.SetAt(KVL20850::FKID_FCIERRE) == Level::Benign)
    while (tickets.TryNext() == Level::Benign && PMREM.KVL20815 == 0) pending.push_back(PMREM.KVL20801);
  for (ULONG ticket : pending) {
    tickets.ClearBuffer();
    PMREM.KVL20801 = ticket;
    if (tickets.TryFetch(KVL20850::PKID_REMISION) != Level::Benign) continue;
    remittances.PrimeRecord();
    const ULONG numbered = MREM.KVL20801;
    CopyRecord(remittances, tickets);
    MREM.KVL20801 = numbered;
    MREM.KVL20802 = static_cast<ULONG>(date);
    if (remittances.Insert() != Level::Benign) return false;
    const ULONG remittance = MREM.KVL20801;
    PMREM.KVL20815 = remittance;
    if (tickets.Update() != Level::Benign) return false;
    if (!CopyLines(*Access::KVL20810, *Access::KVL20860, KVL20860::FKID_REMISION, PDCREM.KVL20811, ticket,
                   [&] { DCREM.KVL20811 = remittance; }))
      return false;
    if (!CopyLines(*Access::KVL20820, *Access::KVL20870, KVL20870::FKID_REMISION, PDAREM.KVL20821, ticket,
                   [&] { DAREM.KVL20821 = remittance; }))
      return false;
  }
  return true;
}

// Writes the new date (the collaborator, the settings and the tickets) in one
// transaction. Any failure, the file layer's message first, ends in "No se
// pudo actualizar fecha de captura" with nothing saved. The process-wide
// dates change only once it is committed, so memory and files agree.
bool SaveCaptureDate(LONG date, LONG previous) {
  Transaction t({Access::KVL01000, Access::KVL01600, Access::KVL02000, Access::KVL03000, Access::KVL20800,
                 Access::KVL20810, Access::KVL20820, Access::KVL20850});
  if (!t.Begun()) {
    ui::MESSAGE(kFailed, "AVISO", ui::MessageIcon::Exclamation);
    return false;
  }
  bool ok = true;
  Access::KVL01600->ClearBuffer();
  COL.KVL01601 = GLO.USUACLAENTRO;
  if (Access::KVL01600->TryFetch(KVL01600::PKID_COLABORADOR) == Level::Benign) {
    COL.KVL01609 = static_cast<ULONG>(date);
    ok = Access::KVL01600->Update() == Level::Benign;
  }
  if (ok && GLO.ENTROSUPER == 1) {
    ok = FirstRecord(*Access::KVL02000);
    if (ok) {
      CVTA.KVL02001 = date;
      ok = Access::KVL02000->Update() == Level::Benign;
    }
  }
  ok = ok && RaiseDate(*Access::KVL01000, CCAR.KVL01022, date);
  ok = ok && RaiseDate(*Access::KVL03000, CTRA.KVL03001, date);
  ok = ok && (date == previous || ConvertTickets(date));
  if (ok)
    ok = t.Commit() == Level::Benign;
  else
    t.Rollback();
  if (!ok) {
    ui::MESSAGE(kFailed, "AVISO", ui::MessageIcon::Exclamation);
    return false;
  }
  GLO.VENFECHA = date;
  GLO.KVLFECHA = date;
  GLO.CARFECHA = date;
  return true;
}

const ui::ProcedureRegistration reg("ActualizaFechaDocumento", ActualizaFechaDocumento);

}  // namespace

bool CashCutComplete(LONG date) {
  FileManager& remittances = *Access::KVL20800;
  remittances.ClearBuffer();
  MREM.KVL20802 = static_cast<ULONG>(date);
  if (remittances.SetAt(KVL20800::AKFOPER) != Level::Benign) return true;
  while (remittances.TryNext() == Level::Benign && MREM.KVL20802 == static_cast<ULONG>(date))
    if (MREM.KVL20815 == 0) return false;
  return true;
}

void ActualizaFechaDocumento() {
  OpenTables tables(Tables());
  const LONG previous = GLO.VENFECHA;
  AskDate({.title = "Fecha de Captura",
           .prompt = "Fecha de Captura:",
           .tip = "Fecha de Captura",
           .accept = "&Acepta",
           .acceptTip = "Acepta Fecha de Captura",
           .cancel = "&Cancela",
           .notice = "Esta pendiente el corte del día ...",
           .blocked = !CashCutComplete(previous),
           .date = previous,
           .save = [previous](LONG date) { return SaveCaptureDate(date, previous); },
           .errors = KvlVenLoad().GlobalErrors(),
           .procedure = "ActualizaFechaDocumento"});
}

}  // namespace kvl
