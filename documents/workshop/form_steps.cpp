/*
 * Reads the serviced unit or trailer for a workshop document, works out its VAT, and applies and
 * saves its parameters. The record buffers (MDOC, ENCA, FEDOC and the catalog ones) are shared
 * state: each fetch overwrites its buffer, so values needed later are copied out first.
 * ApplyParameters changes only memory; WriteParametersNow then stores MDOC and its related rows
 * through WriteHeaderNow, in one transaction that is kept or undone as a whole.
 */
#include "documents/workshop/form_steps.h"

#include <utility>

#include "common/folios/folios.h"
#include "common/nouns/nouns.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/text.h"
#include "tables/catalogs.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_catalogs.h"
#include "tables/units.h"

namespace kvl::workshop {

EquipmentKind KindOf(std::string_view kind) { return fleet::KindOfEquipment(kind); }

// With year 0 the text keeps its trailing blank, which is the case for trailers, as ReadEquipment
// sets no year for them.
std::string EquipmentDetails::Description() const {
  std::string d = std::string(text::Clip(brand)) + " " + std::string(text::Clip(model)) + " ";
  if (year != 0) d += std::to_string(year);
  return d;
}

namespace {

std::string PartnerName(ULONG id) {
  return id != 0 && Fetch(KVL03100::PKID_SOCIO, id) ? std::string(SOC.KVL03102.Clip()) : std::string();
}

}  // namespace

// An id of 0 or a failed fetch returns the details with found unset, which EquipmentRefusal lets
// through.
EquipmentDetails ReadEquipment(EquipmentKind kind, ULONG id) {
  EquipmentDetails d;
  if (id == 0) return d;
  if (kind == EquipmentKind::Unit && Fetch(KVL03210::PKID_UNIDAD, id)) {
    const KVL03210 unit = UNI;
    d.found = true;
    d.economic = unit.KVL03212.Clip();
    d.year = unit.KVL03214;
    d.brand = unit.KVL03215.Clip();
    d.model = unit.KVL03216.Clip();
    d.plates = unit.KVL03217.Clip();
    d.serial = unit.KVL03218.Clip();
    d.notes = unit.KVL03231.Clip();
    d.deregistered = unit.KVL03232;
    d.owner = PartnerName(unit.KVL03219);
  } else if (kind == EquipmentKind::Trailer && Fetch(KVL03310::PKID_REMOLQUE, id)) {
    const KVL03310 trailer = REM;
    d.found = true;
    d.economic = trailer.KVL03312.Clip();
    d.brand = trailer.KVL03315.Clip();
    d.plates = trailer.KVL03313.Clip();
    d.serial = trailer.KVL03316.Clip();
    d.deregistered = trailer.KVL03324;
    // A trailer's model is the name of its type record, and stays empty if it has no type.
    if (trailer.KVL03314 != 0 && Fetch(KVL03300::PKID_TREMOLQUE, trailer.KVL03314)) d.model = TREM.KVL03302.Clip();
    d.owner = PartnerName(trailer.KVL03317);
  }
  return d;
}

// An empty result means accepted. Existing documents pass even when their equipment has since been
// deregistered.
std::string EquipmentRefusal(EquipmentKind kind, const EquipmentDetails& details, bool newDocument) {
  if (!newDocument || !details.found || details.deregistered == 0) return {};
  return kind == EquipmentKind::Unit ? kUnitDeregistered : kTrailerDeregistered;
}

// The city's VAT type wins over generalVat: if the city's type has rate 8 and generalVat is 16,
// the result is 8. A type with rate 0 gives 0; only a missing city, type or record falls back.
ULONG DocumentVat(ULONG city, ULONG generalVat) {
  if (city != 0 && Fetch(KVL01200::PKID_CIUDAD, city) && CCIU.KVL01205 != 0) {
    const ULONG type = CCIU.KVL01205;
    if (Fetch(KVL00600::PKID_IVA, type)) return static_cast<ULONG>(IVA.KVL00603);
  }
  return generalVat;
}

// Returns true only when a cancelled document's client was replaced, the condition under which the
// stored client header must be blanked too.
bool ApplyParameters(const DocumentParameters& p, const CancelledSalesClient& cancelledClient, WorkshopSets& sets) {
  MDOC.KVL02805 = p.date;
  MDOC.KVL02806 = p.dueDate;
  MDOC.KVL02828 = p.printed;
  MDOC.KVL02829 = p.warehouse;
  MDOC.KVL02831 = p.cancelled;
  MDOC.KVL02830 = p.receivableType;
  sets.cancellation = p.cancellation;
  if (p.cancelled == 0 || !cancelledClient.Set()) return false;
  MDOC.KVL02803 = cancelledClient.number;
  MDOC.KVL02803A = cancelledClient.alpha;
  waybill::ModVariables& m = sets.mod;
  m.NCLIENTE = cancelledClient.number;
  m.ACLIENTE = cancelledClient.alpha;
  m.CNOMBRE = cancelledClient.name;
  m.CDIRECCION1.Clear();
  m.CDIRECCION2.Clear();
  m.CDIRECCION3.Clear();
  m.CLOCALIDAD.Clear();
  m.CNUMINTERIOR.Clear();
  m.CRFC.Clear();
  m.CPERSONA.Clear();
  m.CNUMEXTERIOR = m.CCIUDAD = m.CESTADO = m.CCP = 0;
  m.CTELEFONO = 0;
  return true;
}


bool KeepOnlyClientName(const KVL02800& doc, std::string_view name, SaveFailure& failure) {
  if (!Fetch(KVL02840::PKENCABEZADO, doc.KVL02801, doc.KVL02802, kClientKind)) return true;
  const KVL02840 stored = ENCA;
  // Clearing the whole record blanks every client detail; the three fields put back from the copy
  // keep the row's identity.
  ENCA = KVL02840{};
  ENCA.KVL02841 = stored.KVL02841.View();
  ENCA.KVL02842 = stored.KVL02842;
  ENCA.KVL02843 = stored.KVL02843.View();
  ENCA.KVL02844 = name;
  if (Access::KVL02840->TryUpdate() != Level::Benign) return folios::Notice(failure, kHeadersNotSaved);
  return true;
}

// MDOC must hold the edited values on entry, and holds them again on every return, saved or not,
// so the form keeps what was typed.
bool WriteHeaderNow(std::vector<FileManager*> tables, SaveFailure& failure,
                    const std::function<bool(const KVL02800& doc)>& rest) {
  const KVL02800 doc = MDOC;
  Transaction t(std::move(tables), Transaction::kDefaultSeconds);
  if (!t.Begun()) {
    failure = {};
    failure.reported = true;
    return false;
  }
  // The argument is evaluated before the call, so a Notice is raised before the rollback.
  const auto undo = [&](bool written) {
    t.Rollback();
    MDOC = doc;
    return written;
  };
  if (!FetchForUpdate(KVL02800::PKDOCUMENTO, doc.KVL02801, doc.KVL02802)) return undo(folios::Notice(failure, kHeadersNotSaved));
  // The fetch has just loaded the stored row over MDOC, so without this the update would write the
  // old values back.
  MDOC = doc;
  if (Access::KVL02800->TryUpdate() != Level::Benign) return undo(folios::Notice(failure, kHeadersNotSaved));
  // A false from rest also undoes the header update; rest must fill in failure itself, since
  // nothing is added here.
  if (!rest(doc)) return undo(false);
  if (t.Commit() != Level::Benign) {
    MDOC = doc;
    failure = {};
    failure.reported = true;
    return false;
  }
  MDOC = doc;
  return true;
}

bool WriteParametersNow(const WorkshopSets& sets, bool clientReplaced, SaveFailure& failure) {
  return WriteHeaderNow({&*Access::KVL02800, &*Access::KVL02840, &*Access::KVL02860}, failure,
                        [&](const KVL02800& doc) {
                          if (clientReplaced && !KeepOnlyClientName(doc, sets.mod.CNOMBRE.View(), failure))
                            return false;
                          // No cancellation data or no invoice row still counts as success, and
                          // the header is committed.
                          if (!sets.cancellation || !Fetch(KVL02860::PKID_DOCUMENTO, doc.KVL02801, doc.KVL02802))
                            return true;
                          FEDOC.KVL02870 = sets.cancellation->date;
                          FEDOC.KVL02871 = sets.cancellation->time;
                          FEDOC.KVL02872 = sets.cancellation->reason;
                          if (Access::KVL02860->TryUpdate() != Level::Benign)
                            return folios::Notice(failure, kInvoiceNotSaved);
                          return true;
                        });
}

}  // namespace kvl::workshop
