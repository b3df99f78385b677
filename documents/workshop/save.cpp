/*
 * Carries the save of a workshop document through three hooks on its table set: before locks the
 * folio counter for a new document, after writes what depends on the stored lines, and afterCommit
 * runs the follow-up procedures. The steps share the global record buffers, with MDOC holding the
 * header and TDOC the type, so a fetch in one step decides what a later one reads. A failing step
 * fills SaveFailure and answers false, which stops the steps behind it. CompletionNotice stands
 * outside this chain and answers a text, empty when nothing objects.
 */
#include "documents/workshop/workshop_document.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "common/folios/folios.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"
#include "tables/sales.h"
#include "tables/traffic_aliases.h"
#include "tables/work_orders.h"

namespace kvl::workshop {

std::string OrderNotAvailable(ULONG order) {
  return "La orden de mantenimiento " + std::to_string(order) +
         " no está terminada, está cancelada o ya tiene documento de venta ...";
}

namespace {

// Answers false so that a step can return it directly. The error is read from the file at this
// moment, so call it right after the failed operation, before another one on the same file.
bool FileFailure(SaveFailure& failure, FileManager& file, FileManager::Op op) {
  failure = {};
  failure.file = &file;
  failure.op = op;
  failure.error = file.File().error();
  return false;
}

}  // namespace

// Concept rows of a new document without an amount are not kept.
bool RemoveEmptyConcepts(const KVL02800& doc, SaveFailure& failure) {
  // Works in two passes: the scan collects the positions of rows without an amount, then each is
  // fetched again and deleted. Deleting during the scan would remove the row the walk is standing
  // on.
  FileManager& concepts = *Access::KVL02820;
  concepts.ClearBuffer();
  // These two key parts place the scan at the document's first row. The loop stops at the first
  // row of another type or folio, as rows of one document lie together in the key.
  VDOC.KVL02821 = doc.KVL02801;
  VDOC.KVL02822 = doc.KVL02802;
  std::vector<std::int64_t> empty;
  if (concepts.SetAt(KVL02820::FKID_DOCTO) == Level::Benign)
    while (concepts.TryNext() == Level::Benign && VDOC.KVL02821 == doc.KVL02801 && VDOC.KVL02822 == doc.KVL02802)
      if (VDOC.KVL02824.IsZero()) empty.push_back(concepts.Position());
  for (const std::int64_t at : empty) {
    // A collected row that cannot be read again refuses the save rather than being skipped.
    if (concepts.TryReget(at) != Level::Benign) return folios::Notice(failure, kCannotDeleteLines);
    if (concepts.TryDelete() != Level::Benign) return FileFailure(failure, concepts, FileManager::Op::Delete);
  }
  return true;
}

namespace {

// One row per document: the fetch decides between update and insert. On an update the fields not
// assigned here keep their stored values, and the key needs no assignment because the fetch
// already loaded it.
bool SaveEquipment(const KVL02800& doc, const Equipment& eq, SaveFailure& failure) {
  FileManager& rows = *Access::KVL02830;
  const bool stored = Fetch(KVL02830::PKID_DOCUMENTO, doc.KVL02801, doc.KVL02802);
  if (!stored) {
    if (rows.PrimeRecord() != Level::Benign) return folios::Notice(failure, kEquipmentNotSaved);
    CPOR.KVL02831 = doc.KVL02801;
    CPOR.KVL02832 = doc.KVL02802;
  }
  CPOR.KVL02836 = std::to_string(eq.odometer);
  CPOR.KVL02838 = eq.id;
  // A blank kind is stored as the word "Ninguno", so the column is not left empty for a document
  // without equipment.
  CPOR.KVL02841 = eq.kind.Blank() ? std::string_view(kNoEquipment) : eq.kind.Clip();
  CPOR.KVL02847 = kClientKind;
  if ((stored ? rows.TryUpdate() : rows.TryInsert()) != Level::Benign) return folios::Notice(failure, kEquipmentNotSaved);
  return true;
}

// Same update-or-insert pattern as SaveEquipment, but the key has a third part, the party kind. It
// must be set on a new row, or the next save would not find the header and would insert another.
bool SaveClientHeader(const KVL02800& doc, const waybill::ModVariables& m, SaveFailure& failure) {
  FileManager& headers = *Access::KVL02840;
  const bool stored = Fetch(KVL02840::PKENCABEZADO, doc.KVL02801, doc.KVL02802, kClientKind);
  if (!stored) {
    if (headers.PrimeRecord() != Level::Benign) return folios::Notice(failure, kPartyNotSaved);
    ENCA.KVL02841 = doc.KVL02801;
    ENCA.KVL02842 = doc.KVL02802;
    ENCA.KVL02843 = kClientKind;
  }
  ENCA.KVL02844 = m.CNOMBRE;
  ENCA.KVL02845 = m.CDIRECCION1;
  ENCA.KVL02846 = m.CDIRECCION3;
  ENCA.KVL02847 = m.CCIUDAD;
  ENCA.KVL02848 = m.CESTADO;
  ENCA.KVL02849 = m.CCP;
  ENCA.KVL02850 = m.CTELEFONO;
  ENCA.KVL02851 = m.CRFC;
  ENCA.KVL02853 = m.CDIRECCION2;
  ENCA.KVL02854 = m.CLOCALIDAD;
  ENCA.KVL02855 = m.CNUMEXTERIOR;
  ENCA.KVL02856 = m.CNUMINTERIOR;
  ENCA.KVL02860 = m.CPERSONA;
  if ((stored ? headers.TryUpdate() : headers.TryInsert()) != Level::Benign) return folios::Notice(failure, kPartyNotSaved);
  return true;
}

// The order named by the document takes its type and folio, read again
// under its row lock: an order typed by hand passes the picker's tests here,
// and of two stations stamping one order the second is refused.
bool StampOrder(const KVL02800& doc, bool inserting, SaveFailure& failure) {
  // Zero means the document names no order, so there is nothing to stamp.
  const ULONG order = doc.KVL02808;
  if (order == 0) return true;
  FileManager& orders = *Access::KVL09800;
  if (!FetchForUpdate(KVL09800::PKID_ORDEN, order)) {
    // An order still there could not be held: it is not stamped, so the
    // document is not saved.
    if (Fetch(KVL09800::PKID_ORDEN, order)) return folios::Notice(failure, kOrderNotSaved);
    // Gone meanwhile: a new document may not name it; a stored one keeps
    // the number it was documented with.
    return inserting ? folios::Notice(failure, OrderNotAvailable(order)) : true;
  }
  // Type and folio must both match. With document A 12 being saved, an order stamped A 12 is ours,
  // one stamped A 13 belongs to another document, and one with folio 0 is still free.
  const bool ours = EMAN.KVL09823.Clip() == doc.KVL02801.Clip() && EMAN.KVL09824 == doc.KVL02802;
  // The state tests also apply to an order that is already ours, so changing a stored document is
  // refused if its order has been cancelled since.
  if (EMAN.KVL09804 == 0 || EMAN.KVL09819 != 0 || (EMAN.KVL09824 != 0 && !ours))
    return folios::Notice(failure, OrderNotAvailable(order));
  // The stamp already holds these values, so no write is needed.
  if (ours) return true;
  EMAN.KVL09823 = doc.KVL02801;
  EMAN.KVL09824 = doc.KVL02802;
  if (orders.TryUpdate() != Level::Benign) return folios::Notice(failure, kOrderNotSaved);
  return true;
}

bool SaveAfterLines(const WorkshopSets& sets, SaveFailure& failure) {
  // The steps work from this copy, so a change to the MDOC buffer during the save cannot give them
  // differing keys.
  const KVL02800 doc = MDOC;
  const bool inserting = sets.MODO == Request::Insert;
  const LONG time = sets.saveTime != 0 ? sets.saveTime : Clock();
  if (inserting) {
    if (!folios::RaiseFolioCounter({std::string(doc.KVL02801.Clip()), doc.KVL02802, doc.KVL02805, time}, failure))
      return false;
  } else {
    (void)Fetch(KVL02100::PKID_TIPODOCTO, doc.KVL02801);  // the fiscal series; blank when missing
  }
  // Taken before the remaining steps run, while TDOC still holds the type. On the insert path no
  // fetch is made here, so TDOC is read as RaiseFolioCounter left it.
  const std::string series(TDOC.KVL02161.Clip());
  if (inserting && !RemoveEmptyConcepts(doc, failure)) return false;
  if (!SaveEquipment(doc, sets.equipment, failure)) return false;
  if (!SaveClientHeader(doc, sets.mod, failure)) return false;
  if (!StampOrder(doc, inserting, failure)) return false;
  // The cancellation travels as a pointer into sets, null when no parameters dialog was accepted.
  return waybill::SaveInvoiceRow(doc, series, time, sets.cancellation ? &*sets.cancellation : nullptr, failure);
}

std::vector<AccessRef> FurtherFiles() {
  return {Access::KVL02000, Access::KVL02100, Access::KVL02830, Access::KVL02840,
          Access::KVL02850, Access::KVL02860, Access::KVL09800};
}

}  // namespace

// The type's limits are tested first and the taken folio last, because that last check changes
// MDOC and should do so only for a document that passed the others.
std::string CompletionNotice(const WorkshopSets& sets) {
  const std::string chosen(sets.TIPODOCTO.Clip());
  KVL02100 type{};
  if (Fetch(KVL02100::PKID_TIPODOCTO, chosen)) type = TDOC;
  if (folios::IsCertified(type)) {
    if (!folios::WithinValidity(type, MDOC.KVL02805)) return kOutsideValidity;
    if (!folios::WithinApprovedFolios(type, MDOC.KVL02802)) return kOutsideApproved;
    // A last date of 0 skips the test. With 80000 stored, a document dated 79999 is refused and
    // one dated 80000 passes.
    if (type.KVL02130 != 0 && static_cast<LONG>(type.KVL02130) > MDOC.KVL02805) return kBeforeLastDocument;
  }
  const std::string code(MDOC.KVL02801.Clip());
  const ULONG folio = MDOC.KVL02802;
  if (const auto replacement = folios::TakenFolioReplacement(code, folio)) {
    // Set before the notice is answered, so the next attempt is checked with the replacement
    // folio.
    MDOC.KVL02802 = *replacement;
    return folios::TakenFolioNotice(code, folio, *replacement);
  }
  return {};
}

// The hooks capture this, and sets and procedures are held by reference, so both must outlive the
// object and the object must outlive each save that uses its tables.
WorkshopDocument::WorkshopDocument(WorkshopSets& sets, const waybill::AfterSaveProcedures& procedures)
    : sets_(sets), procedures_(procedures), tables_(Relate::KVL02800) {
  // The positions must follow LineList: concepts 0, items 1, classifiers 2. Reordering them here
  // alone would make those indexes point to the wrong list.
  tables_.lines = {LineTable{Relate::KVL02820, &KVL02820::FKID_DOCTO},
                   LineTable{Relate::KVL02900, &KVL02900::PKDETALLE},
                   LineTable{Relate::KVL02810, &KVL02810::FKID_DOCUMENTO}};
  tables_.further = FurtherFiles();
  tables_.before = [this](SaveFailure& failure) {
    // Cleared at the start so that a folio offered by an earlier refused save does not linger.
    sets_.replacementFolio = 0;
    if (sets_.MODO != Request::Insert) return true;
    std::optional<ULONG> replacement;
    const std::string type(MDOC.KVL02801.Clip());
    const ULONG folio = MDOC.KVL02802;
    if (!folios::LockFolioCounter(type, folio, replacement, failure)) return false;
    if (!replacement) return true;
    // Unlike CompletionNotice, this leaves MDOC alone: the save is refused and the folio is only
    // offered through sets.
    sets_.replacementFolio = *replacement;
    return folios::Notice(failure, folios::TakenFolioNotice(type, folio, *replacement));
  };
  tables_.after = [this](SaveFailure& failure) {
    // The form's lines stay in their tables' buffers as they were.
    const RecordCopy concepts = Access::KVL02820->SaveBuffer();
    bool saved = false;
    try {
      // Decimal errors are turned into a notice here, so the buffer is restored on that path too.
      // RemoveEmptyConcepts walks through this same buffer.
      saved = SaveAfterLines(sets_, failure);
    } catch (const DecimalError&) {
      saved = folios::Notice(failure, kInvoiceNotSaved);
    }
    Access::KVL02820->RestoreBuffer(concepts);
    return saved;
  };
  tables_.afterCommit = [this] {
    Access::KVL02800->TryFetch(KVL02800::PKDOCUMENTO);
    AfterWorkshopSave(sets_, procedures_);
  };
}

void AfterWorkshopSave(const WorkshopSets& sets, const waybill::AfterSaveProcedures& procedures) {
  // Copied out of MDOC first, since the procedures called below may move the buffer; the closing
  // fetch uses these values to find the document again.
  const std::string type(MDOC.KVL02801.Clip());
  const ULONG folio = MDOC.KVL02802;
  const LONG date = MDOC.KVL02805;
  const bool certified = Fetch(KVL02100::PKID_TIPODOCTO, type) && folios::IsCertified(TDOC);
  // The single folio is passed as both ends of a range. The procedures are optional, hence the
  // test before each call.
  if (certified && procedures.generaCFD)
    procedures.generaCFD(type, static_cast<LONG>(folio), static_cast<LONG>(folio));
  if (sets.MODO == Request::Insert) {
    if (sets.IMPRIME != 0 && procedures.llenadoDoctos)
      procedures.llenadoDoctos(type, folio, folio, date, date, "Pendientes", 1);
    const auto& post = waybill::ReceivablesPosting(procedures.afectaCartera, procedures.afectaDoctos);
    if (sets.AFECTA != 0 && post) post(type, folio, folio, date, date);
  }
  (void)Fetch(KVL02800::PKDOCUMENTO, type, folio);
}

}  // namespace kvl::workshop
