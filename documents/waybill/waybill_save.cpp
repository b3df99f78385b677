/*
 * Writes what a waybill stores beyond its header and lines, and runs the follow-up steps once that
 * save has committed. SaveWaybillData opens the tables and hands over to SaveAll, which runs the
 * writes in a fixed order; a step that answers false stops the chain, and its SaveFailure travels
 * up to the caller. The steps share the thread's record buffers, so a fetch in one of them decides
 * what a later one reads or updates. TakeWaybillFolio has to run before the header is written,
 * because it may change the folio in MDOC, and AfterWaybillSave after the commit, because it reads
 * the stored document again.
 */
#include "documents/waybill/waybill_save.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "common/cfd/generator.h"
#include "common/cfd/rows.h"
#include "common/folios/folios.h"
#include "documents/waybill/completion_checks.h"
#include "documents/agreements/agreements.h"
#include "documents/posting/posting.h"
#include "data/frame/globals.h"
#include "formats/print_run.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"
#include "runtime/ui/registry.h"
#include "tables/documents.h"
#include "tables/freight_agreements.h"
#include "tables/sales.h"
#include "tables/traffic_catalogs.h"
#include "tables/trips.h"

namespace kvl::waybill {

// Both parts must be missing: a blank office with number 7 still counts as a request, and
// LinkPreTrip then looks that key up.
bool PreTripRequest::Empty() const { return text::Clip(office).empty() && number == 0; }

// One filled field among these is enough; a phone, postal code or RFC alone is not. When the
// answer is false SaveHeaders skips the party, so a header stored earlier stays as it was instead
// of being blanked.
bool ShipperHasData(const ModVariables& m) {
  return !m.RAZON.Blank() || !m.DIRECCION1.Blank() || !m.DIRECCION3.Blank() || !m.RECOGER.Blank() || m.ORIGEN != 0;
}
bool ConsigneeHasData(const ModVariables& m) {
  return !m.DRAZON.Blank() || !m.DDIRECCION1.Blank() || !m.DDIRECCION3.Blank() || !m.ENTREGAR.Blank() ||
         m.DESTINO != 0;
}
// Here the CRFC alone is enough, unlike the RFC of the other two parties, and no numeric field is
// tested, in line with FillClient, which stores 0 in KVL02858.
bool ClientHasData(const ModVariables& m) {
  return !m.CNOMBRE.Blank() || !m.CDIRECCION1.Blank() || !m.CDIRECCION3.Blank() || !m.CRFC.Blank();
}

// The percent is a whole percentage, not a fraction: a freight of 1500.00 with percent 8 gives
// 120.00.
Decimal<11, 2> DriverFee(const Number& freight, const Number& percent) { return freight * percent / 100; }

// SaveWaybillData opens these before its first write, and the write steps then use them without
// opening them. A table that a new step touches belongs in this list too.
std::vector<AccessRef> WaybillSaveFiles() {
  return {Access::KVL02000, Access::KVL02100, Access::KVL02820, Access::KVL02830, Access::KVL02840,
          Access::KVL02860, Access::KVL02700, Access::KVL02910, Access::KVL03000, Access::KVL03910,
          Access::KVL03920};
}

namespace {

// Stored positions of the rows whose first parts key components equal
// those set in the table's buffer, in the key's order.
template <class Rec>
std::vector<std::int64_t> PositionsAt(FileManager& table, const storage::KeyDesc& key, std::size_t parts) {
  std::vector<std::int64_t> positions;
  // The copy is needed because TryNext loads each row into the same buffer that held the wanted
  // key; without it the comparison would be of a row with itself and the walk would run on past
  // the group.
  const Rec at = *static_cast<const Rec*>(table.Buffer());
  // The positions are gathered first and the rows changed later by the callers, so a delete or
  // update cannot disturb the walk along the key. When SetAt fails the list is empty and the
  // callers' loops do nothing.
  if (table.SetAt(key) == Level::Benign)
    while (table.TryNext() == Level::Benign && cfd::SameKeyStart(key, parts, &at, table.Buffer()))
      positions.push_back(table.Position());
  return positions;
}

// The document's stored goods lines, in line order.
std::vector<KVL02910> GoodsLines(const KVL02800& doc) {
  FileManager& lines = *Access::KVL02910;
  // Clearing first leaves type and folio as the only key parts set, with nothing of the line the
  // form last had in this buffer. The walk overwrites that buffer, which is why SaveWaybillData
  // saves and restores it.
  lines.ClearBuffer();
  DCPOR.KVL02911 = doc.KVL02801;
  DCPOR.KVL02912 = doc.KVL02802;
  return cfd::RowsAt<KVL02910>(lines, KVL02910::PKDETALLE, 2);
}

// Charge rows of a new document without an amount are not kept.
bool RemoveEmptyCharges(const KVL02800& doc, SaveFailure& failure) {
  FileManager& charges = *Access::KVL02820;
  charges.ClearBuffer();
  VDOC.KVL02821 = doc.KVL02801;
  VDOC.KVL02822 = doc.KVL02802;
  for (const std::int64_t at : PositionsAt<KVL02820>(charges, KVL02820::FKID_DOCTO, 2)) {
    // Rereading by position brings the row into VDOC, so the amount test and the delete below act
    // on that same row.
    if (charges.TryReget(at) != Level::Benign) return folios::Notice(failure, kCannotDeleteLines);
    if (!VDOC.KVL02824.IsZero()) continue;
    if (charges.TryDelete() != Level::Benign) {
      // A refused delete reports the file, the operation and its error, while a row that cannot be
      // read again gives a plain notice.
      failure = {};
      failure.file = &charges;
      failure.op = FileManager::Op::Delete;
      failure.error = charges.File().error();
      return false;
    }
  }
  return true;
}

// The party's values of a header, by kind.
void FillShipper(KVL02840& h, const ModVariables& m) {
  // The key fields KVL02841 to KVL02843 are left to SaveHeader. The three fillers assign the same
  // set of fields, so an updated header keeps no mixture of old and new party values in them; a
  // field added to one filler is needed in the others as well.
  h.KVL02844 = m.RAZON;
  h.KVL02845 = m.DIRECCION1;
  h.KVL02846 = m.DIRECCION3;
  h.KVL02847 = m.CLAVECD;
  h.KVL02848 = m.CLAVEEDO;
  h.KVL02849 = m.CP;
  h.KVL02850 = m.TELEFONO1;
  h.KVL02851 = m.RFC;
  h.KVL02853 = m.DIRECCION2;
  h.KVL02854 = m.LOCALIDAD;
  h.KVL02855 = m.NUMEXTERIOR;
  h.KVL02856 = m.NUMINTERIOR;
  h.KVL02858 = m.ORIGEN;
  h.KVL02859 = m.RECOGER;
  h.KVL02860 = m.RPERSONA;
}
void FillConsignee(KVL02840& h, const ModVariables& m) {
  h.KVL02844 = m.DRAZON;
  h.KVL02845 = m.DDIRECCION1;
  h.KVL02846 = m.DDIRECCION3;
  h.KVL02847 = m.DCLAVECD;
  h.KVL02848 = m.DCLAVEEDO;
  h.KVL02849 = m.DCP;
  h.KVL02850 = m.DTELEFONO1;
  h.KVL02851 = m.DRFC;
  h.KVL02853 = m.DDIRECCION2;
  h.KVL02854 = m.DLOCALIDAD;
  h.KVL02855 = m.DNUMEXTERIOR;
  h.KVL02856 = m.DNUMINTERIOR;
  h.KVL02858 = m.DESTINO;
  h.KVL02859 = m.ENTREGAR;
  h.KVL02860 = m.DPERSONA;
}
void FillClient(KVL02840& h, const ModVariables& m) {
  h.KVL02844 = m.CNOMBRE;
  h.KVL02845 = m.CDIRECCION1;
  h.KVL02846 = m.CDIRECCION3;
  h.KVL02847 = m.CCIUDAD;
  h.KVL02848 = m.CESTADO;
  h.KVL02849 = m.CCP;
  h.KVL02850 = m.CTELEFONO;
  h.KVL02851 = m.CRFC;
  h.KVL02853 = m.CDIRECCION2;
  h.KVL02854 = m.CLOCALIDAD;
  h.KVL02855 = m.CNUMEXTERIOR;
  h.KVL02856 = m.CNUMINTERIOR;
  // The client has no counterpart of ORIGEN and RECOGER. The two fields are cleared explicitly
  // because on an update ENCA still holds the stored values.
  h.KVL02858 = 0;
  h.KVL02859 = "";
  h.KVL02860 = m.CPERSONA;
}

// The header of one kind, updated in place when stored, else added.
bool SaveHeader(const KVL02800& doc, const char* kind, void (*fill)(KVL02840&, const ModVariables&),
                const ModVariables& mod, const char* notice, SaveFailure& failure) {
  FileManager& headers = *Access::KVL02840;
  // A successful fetch leaves the stored row in ENCA, and the update below writes that row back
  // with the party's fields replaced. The flag has to be kept, since it later chooses between
  // update and insert.
  const bool stored = Fetch(KVL02840::PKENCABEZADO, doc.KVL02801, doc.KVL02802, kind);
  if (!stored) {
    // Priming comes before the key is set, because it prepares the buffer for a new row; type,
    // folio and kind are then filled in.
    if (headers.PrimeRecord() != Level::Benign) return folios::Notice(failure, notice);
    ENCA.KVL02841 = doc.KVL02801;
    ENCA.KVL02842 = doc.KVL02802;
    ENCA.KVL02843 = kind;
  }
  fill(ENCA, mod);
  if ((stored ? headers.TryUpdate() : headers.TryInsert()) != Level::Benign) return folios::Notice(failure, notice);
  return true;
}

// A party without data counts as success and the next one is tried. The first header that cannot
// be written ends the sequence, with a notice naming its own party.
bool SaveHeaders(const KVL02800& doc, const ModVariables& mod, SaveFailure& failure) {
  if (ShipperHasData(mod) && !SaveHeader(doc, kShipperKind, FillShipper, mod, kShipperNotSaved, failure))
    return false;
  if (ConsigneeHasData(mod) && !SaveHeader(doc, kConsigneeKind, FillConsignee, mod, kConsigneeNotSaved, failure))
    return false;
  if (ClientHasData(mod) && !SaveHeader(doc, kClientKind, FillClient, mod, kClientNotSaved, failure)) return false;
  return true;
}

bool SaveWaybill(const KVL02800& doc, const WaybillSaveValues& v, SaveFailure& failure) {
  FileManager& waybills = *Access::KVL02830;
  const bool stored = Fetch(KVL02830::PKID_DOCUMENTO, doc.KVL02801, doc.KVL02802);
  if (!stored) {
    if (waybills.PrimeRecord() != Level::Benign) return folios::Notice(failure, kWaybillNotSaved);
    CPOR.KVL02831 = doc.KVL02801;
    CPOR.KVL02832 = doc.KVL02802;
  }
  const ModVariables& m = v.mod;
  // A stored party that could not be loaded again (it left the catalog)
  // keeps its keys: a save never blanks them.
  if (!stored || m.NORIGEN != 0 || !m.AORIGEN.Blank()) {
    // Number and alphanumeric key are written as a pair: with NORIGEN 0 and AORIGEN "A1" the row
    // gets 0 and "A1", so the number of a former party does not linger beside the new key.
    CPOR.KVL02833 = m.NORIGEN;
    CPOR.KVL02833A = m.AORIGEN;
  }
  if (!stored || m.NDESTINO != 0 || !m.ADESTINO.Blank()) {
    CPOR.KVL02834 = m.NDESTINO;
    CPOR.KVL02834A = m.ADESTINO;
  }
  // From here on the form's values replace the stored ones even when blank or 0, unlike the party
  // keys above. LoadWaybillData reads the same fields back, so a change to this mapping has to be
  // made there too.
  CPOR.KVL02835 = v.cargo.VALOR;
  CPOR.KVL02836 = v.cargo.POLIZA;
  CPOR.KVL02837 = v.freight.CUOTA;
  CPOR.KVL02838 = v.unit.UNIDAD;
  CPOR.KVL02839 = v.unit.REMUNO;
  CPOR.KVL02840 = v.unit.REMDOS;
  CPOR.KVL02841 = v.cargo.CONUNO;
  CPOR.KVL02842 = v.cargo.CONDOS;
  CPOR.KVL02843 = v.unit.OPERADOR;
  CPOR.KVL02844 = v.freight.RUTA;
  CPOR.KVL02845 = v.freight.RETENCION;
  CPOR.KVL02846 = v.freight.IRETENCION;
  CPOR.KVL02847 = v.freight.COBRAR;
  if ((stored ? waybills.TryUpdate() : waybills.TryInsert()) != Level::Benign)
    return folios::Notice(failure, kWaybillNotSaved);
  return true;
}

}  // namespace

bool SaveInvoiceRow(const KVL02800& doc, const std::string& series, LONG time, const InvoiceCancellation* cancel,
                    SaveFailure& failure) {
  FileManager& rows = *Access::KVL02860;
  const bool stored = Fetch(KVL02860::PKID_DOCUMENTO, doc.KVL02801, doc.KVL02802);
  // Saving the waybill again does not rewrite a stored row, so its time and series stay those
  // given when it was added.
  if (stored && cancel == nullptr) return true;
  if (!stored) {
    if (rows.PrimeRecord() != Level::Benign) return folios::Notice(failure, kWaybillNotSaved);
    FEDOC.KVL02861 = doc.KVL02801;
    FEDOC.KVL02862 = doc.KVL02802;
    FEDOC.KVL02863 = static_cast<ULONG>(time);
    FEDOC.KVL02873 = series;
  }
  // Applies to a new row as well as a stored one, so a cancellation given before the row existed
  // is kept by the insert.
  if (cancel != nullptr) {
    FEDOC.KVL02870 = cancel->date;
    FEDOC.KVL02871 = cancel->time;
    FEDOC.KVL02872 = cancel->reason;
  }
  if ((stored ? rows.TryUpdate() : rows.TryInsert()) != Level::Benign) return folios::Notice(failure, kWaybillNotSaved);
  return true;
}

namespace {

// The client's agreements on the document's description, in force on its
// date, count one more shipment and the goods' estimated weight.
bool RaiseAgreements(const KVL02800& doc, SaveFailure& failure) {
  // A document without goods lines still counts as one shipment, with weight 0.
  Number weight;
  for (const KVL02910& line : GoodsLines(doc)) weight = weight + Number(line.KVL02919);
  if (!agreements::CountShipments(doc.KVL02803, doc.KVL02803A.View(), doc.KVL02810.View(), doc.KVL02805,
                                  doc.KVL02836, 1, weight))
    return folios::Notice(failure, kAgreementNotSaved);
  return true;
}

Number DriverPercent() {
  FileManager& settings = *Access::KVL03000;
  // The settings are the first row the table yields. A table that cannot be opened or has no row
  // gives an empty percent, so the fees come out as 0 and the save goes on.
  if (settings.UseFile() != Level::Benign) return {};
  settings.Set();
  if (settings.TryNext() != Level::Benign) return {};
  return CTRA.KVL03004;
}

// The detail rows of the trip in TVIA, in key order.
std::vector<std::int64_t> TripRows() {
  FileManager& rows = *Access::KVL03920;
  // Relies on the caller having just fetched the trip: the two key values come from whatever TVIA
  // holds.
  rows.ClearBuffer();
  DVIA.KVL03921 = TVIA.KVL03911;
  DVIA.KVL03922 = TVIA.KVL03912;
  return PositionsAt<KVL03920>(rows, KVL03920::FKID_VIAJE, 2);
}

// The trip report's totals and document, written back.
bool WriteTrip(std::string_view office, ULONG number, const Number& freight, const Number& fee,
               const KVL02800& doc, SaveFailure& failure) {
  // The trip is fetched again so that the update writes a current stored row with its other fields
  // intact. The totals replace the former ones; they are not added to them.
  if (!Fetch(KVL03910::PKVIAJE, office, number)) return folios::Notice(failure, kTripNotSaved);
  TVIA.KVL03922 = freight;
  TVIA.KVL03923 = fee;
  TVIA.KVL03932 = doc.KVL02801;
  TVIA.KVL03933 = doc.KVL02802;
  if (Access::KVL03910->TryUpdate() != Level::Benign) return folios::Notice(failure, kTripNotSaved);
  return true;
}

// Each loaded detail row of the trip that asked for the waybill takes the
// next priced goods line the rows have not taken yet.
bool LinkPreTrip(const KVL02800& doc, const PreTripRequest& request, const Number& percent, SaveFailure& failure) {
  const ULONG number = static_cast<ULONG>(request.number);
  // A trip that is no longer stored is not a failure: the waybill is saved without the link.
  if (!Fetch(KVL03910::PKVIAJE, request.office, number)) return true;
  std::vector<KVL02910> priced;
  for (const KVL02910& line : GoodsLines(doc))
    if (!line.KVL02920.IsZero()) priced.push_back(line);
  // One flag per priced line, so a line goes to one row at most. With priced lines of 800 and 500,
  // percent 10 and three loaded rows, the first row takes 800 with fee 80, the second 500 with fee
  // 50, and the third stays unchanged; the trip gets 1300 and 130.
  std::vector<bool> taken(priced.size(), false);
  Number freight, fee;
  FileManager& rows = *Access::KVL03920;
  for (const std::int64_t at : TripRows()) {
    if (rows.TryReget(at) != Level::Benign) return folios::Notice(failure, kTripNotSaved);
    // The same test by which TripReportGoods passes over trip rows when it builds goods lines:
    // quantity and weight both 0 means nothing loaded.
    if (DVIA.KVL03929 == 0 && DVIA.KVL03933.IsZero()) continue;
    const auto free = std::find(taken.begin(), taken.end(), false);
    if (free == taken.end()) continue;
    const KVL02910& line = priced[static_cast<std::size_t>(free - taken.begin())];
    DVIA.KVL03923 = doc.KVL02801;
    DVIA.KVL03924 = doc.KVL02802;
    DVIA.KVL03927 = line.KVL02920;
    DVIA.KVL03928 = DriverFee(line.KVL02920, percent);
    if (rows.TryUpdate() != Level::Benign) return folios::Notice(failure, kTripNotSaved);
    // The sums read the row's own fields back rather than the line's values, so the trip's totals
    // match what its rows actually store after rounding.
    freight = freight + Number(DVIA.KVL03927);
    fee = fee + Number(DVIA.KVL03928);
    *free = true;
  }
  return WriteTrip(request.office, number, freight, fee, doc, failure);
}

// The trip report the document belongs to carries its freight less
// discount on the first of its rows naming the document, 0 on the others.
bool RecomputeTrip(const KVL02800& doc, const Number& percent, SaveFailure& failure) {
  // A document that names no trip has nothing to recompute. A blank office with a number still
  // goes on to the lookup.
  if (doc.KVL02833.Blank() && doc.KVL02834 == 0) return true;
  const std::string office(doc.KVL02833.View());
  if (!Fetch(KVL03910::PKVIAJE, office, doc.KVL02834)) return true;
  // With an amount of 1000, a discount of 100, percent 10 and two rows naming the document, the
  // first row gets 900 and fee 90 and the second gets 0 and 0, so the net is counted once in the
  // trip.
  const Number net = Number(doc.KVL02821) - Number(doc.KVL02822);
  Number freight, fee;
  bool first = true;
  FileManager& rows = *Access::KVL03920;
  for (const std::int64_t at : TripRows()) {
    if (rows.TryReget(at) != Level::Benign) return folios::Notice(failure, kTripNotSaved);
    if (!(DVIA.KVL03923 == doc.KVL02801) || DVIA.KVL03924 != doc.KVL02802) continue;
    DVIA.KVL03927 = first ? net : Number();
    DVIA.KVL03928 = first ? DriverFee(net, percent) : Decimal<11, 2>();
    first = false;
    if (rows.TryUpdate() != Level::Benign) return folios::Notice(failure, kTripNotSaved);
    freight = freight + Number(DVIA.KVL03927);
    fee = fee + Number(DVIA.KVL03928);
  }
  return WriteTrip(office, doc.KVL02834, freight, fee, doc, failure);
}

bool SaveAll(const WaybillSaveValues& v, SaveFailure& failure) {
  // Works on a copy of the header, so the key and amounts the steps use stay the same whatever
  // happens to MDOC meanwhile.
  const KVL02800 doc = MDOC;
  // Taken once, so that the folio counter and the invoice row carry the same time.
  const LONG time = v.time != 0 ? v.time : Clock();
  if (v.inserting) {
    if (!folios::RaiseFolioCounter({std::string(doc.KVL02801.View()), doc.KVL02802, doc.KVL02805, time}, failure))
      return false;
  } else {
    // A missing type leaves the buffer clear (no fiscal series).
    (void)Fetch(KVL02100::PKID_TIPODOCTO, doc.KVL02801);
  }
  // Read after the branch above because it comes from the type's buffer, and copied into a string
  // so that later steps cannot alter it.
  const std::string series(TDOC.KVL02161.View());
  if (v.inserting && !RemoveEmptyCharges(doc, failure)) return false;
  if (!SaveHeaders(doc, v.mod, failure)) return false;
  if (!SaveWaybill(doc, v, failure)) return false;
  if (!SaveInvoiceRow(doc, series, time, v.cancellation, failure)) return false;
  if (v.inserting && !RaiseAgreements(doc, failure)) return false;
  // Read once and passed to both trip steps, so their fees use the same percent. RecomputeTrip
  // runs last: where the document's own trip is the one just linked, its figures replace those
  // LinkPreTrip wrote.
  const Number percent = DriverPercent();
  if (!v.preTrip.Empty() && !LinkPreTrip(doc, v.preTrip, percent, failure)) return false;
  return RecomputeTrip(doc, percent, failure);
}

}  // namespace

bool TakeWaybillFolio(ULONG& offeredFolio, SaveFailure& failure) {
  const std::string type(MDOC.KVL02801.Clip());
  // Kept apart from MDOC, because the comparison with the offered folio and the notice both need
  // the folio as the form had it.
  const ULONG folio = MDOC.KVL02802;
  std::optional<ULONG> replacement;
  if (!folios::LockFolioCounter(type, folio, replacement, failure)) return false;
  if (!replacement) return true;
  // A difference means the folio was typed. With 126 offered, 118 typed and 118 already taken, a
  // replacement of 127 becomes the offer while MDOC keeps 118, and the save is refused.
  if (folio != offeredFolio) {
    offeredFolio = *replacement;
    return folios::Notice(failure, folios::TakenFolioNotice(type, folio, *replacement));
  }
  // Tested before anything is assigned, so a refusal here leaves both MDOC and the offered folio
  // as they were. The test reads the type from TDOC.
  if (folios::IsCertified(TDOC) && !folios::WithinApprovedFolios(TDOC, *replacement))
    return folios::Notice(failure, kOutsideApprovedFolios);
  MDOC.KVL02802 = *replacement;
  offeredFolio = *replacement;
  return true;
}

bool SaveWaybillData(const WaybillSaveValues& values, SaveFailure& failure) {
  // Opening comes before the first write, so a table that cannot be opened stops the save before
  // any of these steps has changed a row.
  for (const AccessRef file : WaybillSaveFiles())
    if (file->UseFile() != Level::Benign) {
      failure = {};
      failure.file = &*file;
      failure.op = FileManager::Op::Open;
      failure.error = file->File().error();
      return false;
    }
  // The form's lines stay in their tables' buffers as they were.
  const RecordCopy charges = Access::KVL02820->SaveBuffer(), goods = Access::KVL02910->SaveBuffer();
  bool saved = false;
  try {
    saved = SaveAll(values, failure);
  } catch (const DecimalError&) {
    // A sum beyond its field: nothing of the save is kept.
    saved = folios::Notice(failure, kWaybillNotSaved);
  }
  // Restored after a failed save as well as a good one, since the steps walk charges and goods
  // through the same buffers the form is using.
  Access::KVL02820->RestoreBuffer(charges);
  Access::KVL02910->RestoreBuffer(goods);
  return saved;
}

// --- After the commit ------------------------------------------------------------

AfterSaveProcedures& InstalledAfterSaveProcedures() {
  // Built on the first call and shared afterwards; the reference is not const, so a caller can
  // replace a procedure or empty it to leave its step out. The lambdas adapt the argument types,
  // as the procedures called take LONG folios and a BYTE flag.
  static AfterSaveProcedures procedures{
      [](std::string_view type, LONG first, LONG last) { GeneraCFD(type, first, last); },
      [](std::string_view type, ULONG first, ULONG last, LONG from, LONG to, std::string_view which,
         int withAmounts) {
        LlenadoDoctos(type, static_cast<LONG>(first), static_cast<LONG>(last), from, to, which,
                      static_cast<BYTE>(withAmounts));
      },
      [](std::string_view type, ULONG first, ULONG last, LONG from, LONG to) {
        AfectaCartera(type, static_cast<LONG>(first), static_cast<LONG>(last), from, to);
      },
      [](std::string_view type, ULONG first, ULONG last, LONG from, LONG to) {
        AfectaDoctos(type, static_cast<LONG>(first), static_cast<LONG>(last), from, to);
      }};
  return procedures;
}


bool ReceivablesInSibling() { return GLO.CARVORN != 0; }

void AfterWaybillSave(const AfterSaveFlags& flags, const AfterSaveProcedures& procedures, const Dialogue& dialogue) {
  // Copied first, because the fetches below refill MDOC and the procedures are called with these
  // values throughout.
  const std::string type(MDOC.KVL02801.View());
  const ULONG folio = MDOC.KVL02802;
  const LONG date = MDOC.KVL02805;
  // A type that cannot be fetched counts as not certified: the fetch is tested first, so
  // IsCertified never judges a leftover type in TDOC.
  const bool certified = Fetch(KVL02100::PKID_TIPODOCTO, type) && folios::IsCertified(TDOC);
  if (certified && procedures.generaCFD)
    procedures.generaCFD(type, static_cast<LONG>(folio), static_cast<LONG>(folio));
  // Printing and posting follow the document as stored now, so a document
  // printed or posted meanwhile is not printed or posted again.
  if (flags.print && procedures.llenadoDoctos && Fetch(KVL02800::PKDOCUMENTO, type, folio) && MDOC.KVL02828 == 0 &&
      dialogue.ask(kPrintQuestion, true))
    procedures.llenadoDoctos(type, folio, folio, date, date, "Pendientes", 1);
  // The document is read again here even if the print step just did so, because printing may have
  // taken time and KVL02830 must be the value stored now.
  if (flags.post && Fetch(KVL02800::PKDOCUMENTO, type, folio) && MDOC.KVL02830 == 0) {
    const auto& post = ReceivablesPosting(procedures.afectaCartera, procedures.afectaDoctos);
    if (post) post(type, folio, folio, date, date);
  }
  // Runs whichever steps were skipped, so the caller finds in MDOC any changes the procedures made
  // to the stored document.
  Fetch(KVL02800::PKDOCUMENTO, type, folio);
}

}  // namespace kvl::waybill
