/*
 * Binds what an article sale needs to the steps of a document save. The constructor hands over the
 * line tables and three hooks: the folio lock before the header, the counter, concept and party
 * steps after the lines, and the work after the commit. The hooks read MDOC and the form's sets,
 * so the sets must outlive the document object. WriteParametersNow is a separate path, with a
 * transaction of its own, for a document that is only viewed.
 */
#include "documents/article_sales/save.h"
#include "documents/article_sales/article_sale_document.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/folios/folios.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"
#include "tables/sales.h"

namespace kvl::artsales {

namespace {

// The party header "Cliente" of the document: the client data of the form.
bool SaveClientHeader(const KVL02800& doc, const waybill::ModVariables& m, SaveFailure& failure) {
  FileManager& headers = *Access::KVL02840;
  // Whether the party row exists decides between insert and update; the key is filled just for a
  // new row.
  const bool stored = Fetch(KVL02840::PKENCABEZADO, doc.KVL02801, doc.KVL02802, kClientKind);
  if (!stored) {
    if (headers.PrimeRecord() != Level::Benign) return folios::Notice(failure, kPartyNotSaved);
    ENCA.KVL02841 = doc.KVL02801;
    ENCA.KVL02842 = doc.KVL02802;
    ENCA.KVL02843 = kClientKind;
  }
  ENCA.KVL02844 = m.RAZON;
  ENCA.KVL02845 = m.DIRECCION1;
  ENCA.KVL02846 = m.DIRECCION2;
  ENCA.KVL02847 = m.CLAVECD;
  ENCA.KVL02848 = m.CLAVEEDO;
  ENCA.KVL02849 = m.CP;
  ENCA.KVL02850 = m.TELEFONO1;
  ENCA.KVL02851 = m.RFC;
  ENCA.KVL02852 = m.NOMBRE;
  ENCA.KVL02853 = text::Truncate(m.DIREC1.Clip(), 40);
  ENCA.KVL02854 = text::Truncate(m.DIREC2.Clip(), 40);
  if ((stored ? headers.TryUpdate() : headers.TryInsert()) != Level::Benign) return folios::Notice(failure, kPartyNotSaved);
  return true;
}

bool SaveAfterLines(const ArticleSets& sets, SaveFailure& failure) {
  // The copy keeps the document's key at hand whatever the steps below read into MDOC.
  const KVL02800 doc = MDOC;
  // A changed document touches its party header just when the client was replaced; the counter and
  // the concepts are left alone.
  if (sets.doc.MODO != Request::Insert)
    return !sets.clientReplaced || workshop::KeepOnlyClientName(doc, sets.doc.mod.RAZON.View(), failure);
  folios::SavedDocument saved{std::string(doc.KVL02801.Clip()), doc.KVL02802, doc.KVL02805, 0};
  saved.stampLast = false;
  if (!folios::RaiseFolioCounter(saved, failure)) return false;
  if (!workshop::RemoveEmptyConcepts(doc, failure)) return false;
  return SaveClientHeader(doc, sets.doc.mod, failure);
}

}  // namespace

ArticleSaleDocument::ArticleSaleDocument(ArticleSets& sets, const waybill::AfterSaveProcedures& procedures)
    : sets_(sets), procedures_(procedures), tables_(Relate::KVL02800) {
  // The order follows LineList: concepts, items, classifiers. A table moved here must move there
  // too.
  tables_.lines = {LineTable{Relate::KVL02820, &KVL02820::FKID_DOCTO},
                   LineTable{Relate::KVL02900, &KVL02900::PKDETALLE},
                   LineTable{Relate::KVL02810, &KVL02810::FKID_DOCUMENTO}};
  tables_.further = {Access::KVL02000, Access::KVL02100, Access::KVL02840};
  // Another station saving a folio of the type waits until this commit; a
  // folio it stored meanwhile is refused by the header's unique key.
  tables_.before = [this](SaveFailure& failure) {
    if (sets_.doc.MODO != Request::Insert) return true;
    std::optional<ULONG> taken;
    return folios::LockFolioCounter(MDOC.KVL02801.Clip(), MDOC.KVL02802, taken, failure);
  };
  tables_.after = [this](SaveFailure& failure) {
    // RemoveEmptyConcepts works on the concept rows, so their buffer is put back whether or not
    // the steps went well.
    const RecordCopy concepts = Access::KVL02820->SaveBuffer();
    const bool saved = SaveAfterLines(sets_, failure);
    Access::KVL02820->RestoreBuffer(concepts);
    return saved;
  };
  tables_.afterCommit = [this] { workshop::AfterWorkshopSave(sets_.doc, procedures_); };
}

void WarehouseCodes(std::vector<KVL02900>& lines, const KVL02800& doc) {
  ULONG code = 0;
  // Code 0 stands both for a document not posted to the warehouse and for a type not on file; all
  // lines get the same code.
  if (doc.KVL02829 != 0) {
    const RecordCopy kept = Access::KVL02100->SaveBuffer();
    if (Fetch(KVL02100::PKID_TIPODOCTO, doc.KVL02801.Clip())) code = TDOC.KVL02111;
    Access::KVL02100->RestoreBuffer(kept);
  }
  for (KVL02900& line : lines) line.KVL02925 = code;
}

bool WriteParametersNow(const ArticleSets& sets, SaveFailure& failure) {
  return workshop::WriteHeaderNow(
      {&*Access::KVL02800, &*Access::KVL02840, &*Access::KVL02900}, failure, [&](const KVL02800& doc) {
        if (sets.clientReplaced && !workshop::KeepOnlyClientName(doc, sets.doc.mod.RAZON.View(), failure))
          return false;
        FileManager& items = *Access::KVL02900;
        // Positions are gathered first, so that updating a line cannot disturb the walk through
        // the key.
        std::vector<std::int64_t> positions;
        items.ClearBuffer();
        DDOC.KVL02901 = doc.KVL02801;
        DDOC.KVL02902 = doc.KVL02802;
        if (items.SetAt(KVL02900::FKID_DOCTO) == Level::Benign)
          while (items.TryNext() == Level::Benign && DDOC.KVL02901 == doc.KVL02801 && DDOC.KVL02902 == doc.KVL02802)
            positions.push_back(items.Position());
        for (const std::int64_t at : positions) {
          if (items.TryReget(at) != Level::Benign) return folios::Notice(failure, kHeadersNotSaved);
          std::vector<KVL02900> one{DDOC};
          WarehouseCodes(one, doc);
          // A line that already has the code is not written again.
          if (one[0].KVL02925 == DDOC.KVL02925) continue;
          DDOC.KVL02925 = one[0].KVL02925;
          if (items.TryUpdate() != Level::Benign) return folios::Notice(failure, kHeadersNotSaved);
        }
        return true;
      });
}

}  // namespace kvl::artsales
