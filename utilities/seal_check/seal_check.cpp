#include "utilities/seal_check/seal_check.h"

#include "common/cfd/design_check.h"
#include "common/cfd/original_string.h"
#include "common/cfd/value_sources.h"
#include "common/cfd/xml_file.h"
#include "common/ranges/documents_in_range.h"
#include "data/frame/globals.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/text.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/control.h"
#include "tables/documents.h"
#include "tables/sales.h"

namespace kvl::sealcheck {

namespace {

constexpr const char* kUpdateFailed = "No se pudo actualizar tabla de documentos ...";

using StringField = decltype(KVL02860::KVL02868);

// Every table the checks and the string's and file's makers read.
std::vector<FileManager*> Tables() {
  std::vector<FileManager*> tables = cfd::SourceTables();
  for (FileManager* t : {&*Access::KVL00000, &*Access::KVL02800, &*Access::KVL02100, &*Access::KVL02830,
                         &*Access::KVL02860})
    tables.push_back(t);
  return tables;
}

std::string Named(std::string_view type, ULONG folio, std::string_view what) {
  return ranges::DocumentLabel(type, folio) + ": " + std::string(what);
}

// Positions the open company, and the first electronic document of the range
// with its type, waybill and electronic-invoice data, the latter holding the
// type's present approval and certificate data. 0 when none qualifies.
ULONG PositionFirstElectronic(std::string_view type, LONG firstFolio, LONG lastFolio) {
  if (!Fetch(KVL00000::AKRAZON, GLO.NOMBRE.View())) KAVREL = KVL00000();
  // One folio, as the review asks: that document alone, without a scan.
  const std::vector<ULONG> folios = firstFolio == lastFolio && firstFolio > 0
                                        ? std::vector<ULONG>{static_cast<ULONG>(firstFolio)}
                                        : ranges::DocumentFolios({std::string(type), firstFolio, lastFolio});
  for (const ULONG folio : folios) {
    if (!Fetch(KVL02800::PKDOCUMENTO, type, folio)) continue;
    if (!Fetch(KVL02100::PKID_TIPODOCTO, MDOC.KVL02801) || TDOC.KVL02121.Blank()) continue;
    if (!Fetch(KVL02830::PKID_DOCUMENTO, MDOC.KVL02801, folio)) continue;
    if (!Fetch(KVL02860::PKID_DOCUMENTO, MDOC.KVL02801, folio)) continue;
    FEDOC.KVL02864 = TDOC.KVL02124;
    FEDOC.KVL02865 = TDOC.KVL02125.View();
    FEDOC.KVL02866 = TDOC.KVL02153.View();
    FEDOC.KVL02867 = TDOC.KVL02154.View();
    return folio;
  }
  return 0;
}

// Writes the electronic-invoice data in the buffer over the row read. A row
// another station changed since is refused (the file layer says so, message
// 7), as is every other failed write; the stored row stays as it was.
bool StoreRow(CheckOutcome& outcome) {
  if (Access::KVL02860->Update() != Level::Benign) {
    outcome.failures.push_back(kUpdateFailed);
    return false;
  }
  outcome.stored = true;
  return true;
}

// A rebuild stores only what the generator would seal: nothing while the
// design cannot give an invoice the authority takes.
bool DesignRefuses(CheckOutcome& outcome) {
  const cfd::DesignGaps gaps = cfd::CheckDesign();
  if (gaps.None()) return false;
  outcome.failures.push_back(cfd::DescribeGaps(gaps) + "|" +
                             Named(MDOC.KVL02801.View(), outcome.folio, "no se reconstruyó."));
  return true;
}

// The cause of the last signing failure shown on this thread.
thread_local std::string lastSealFailure;

void Show(const CheckOutcome& outcome) {
  if (!outcome.sealFailure.empty()) {
    if (outcome.sealFailure == lastSealFailure) return;
    lastSealFailure = outcome.sealFailure;
  }
  if (outcome.failures.empty()) return;
  std::string text;
  for (const std::string& f : outcome.failures) text += (text.empty() ? "" : "|") + f;
  ui::MESSAGE(text, "A V I S O", ui::MessageIcon::Exclamation);
}

}  // namespace

CheckOutcome CheckOriginalString(std::string_view type, LONG firstFolio, LONG lastFolio, bool update) {
  CheckOutcome outcome;
  const OpenTables open(Tables());
  outcome.folio = PositionFirstElectronic(type, firstFolio, lastFolio);
  if (outcome.folio == 0) return outcome;
  const std::string rebuilt = cfd::OriginalString();
  if (text::Clip(FEDOC.KVL02868.View()) == text::Clip(rebuilt)) return outcome;
  outcome.differs = 1;
  if (!update || DesignRefuses(outcome)) return outcome;
  // A string the field cannot hold whole is not stored cut.
  if (text::CharCount(text::Clip(rebuilt)) > StringField::kSize) {
    outcome.failures.push_back(Named(MDOC.KVL02801.View(), outcome.folio,
                                     "la cadena original tiene más de " + std::to_string(StringField::kSize) +
                                         " caracteres; no se guardó."));
    return outcome;
  }
  FEDOC.KVL02868 = text::Clip(rebuilt);
  StoreRow(outcome);
  return outcome;
}

CheckOutcome CheckSeal(std::string_view type, LONG firstFolio, LONG lastFolio, bool update,
                       const cfd::SealOptions& options) {
  CheckOutcome outcome;
  const OpenTables open(Tables());
  outcome.folio = PositionFirstElectronic(type, firstFolio, lastFolio);
  if (outcome.folio == 0) return outcome;
  const std::string original(text::Clip(FEDOC.KVL02868.View()));
  if (original.empty()) return outcome;
  const cfd::SealOutcome seal =
      cfd::Seal(original, TDOC.KVL02101.View(), TDOC.KVL02156.Clip(), MDOC.KVL02805, options);
  const std::string_view stored = text::Clip(FEDOC.KVL02869.View());
  if (stored != seal.seal) outcome.differs = 1;
  const std::string documentType(MDOC.KVL02801.View());
  if (!seal.Ok()) {
    // Without a new seal the stored one, its row and its file stay.
    outcome.sealFailure = seal.failure;
    outcome.failures.push_back(
        Named(documentType, outcome.folio, seal.failure + (update ? "|Se conserva el sello guardado." : "")));
    return outcome;
  }
  if (!update || DesignRefuses(outcome)) return outcome;
  FEDOC.KVL02869 = seal.seal;
  if (!StoreRow(outcome)) return outcome;
  std::string error;
  if (!cfd::GeneraXML(error)) outcome.failures.push_back(Named(documentType, outcome.folio, error));
  return outcome;
}

}  // namespace kvl::sealcheck

namespace kvl {

BYTE ValidaCadena(std::string_view type, LONG firstFolio, LONG lastFolio, BYTE update) {
  const sealcheck::CheckOutcome outcome = sealcheck::CheckOriginalString(type, firstFolio, lastFolio, update != 0);
  sealcheck::Show(outcome);
  return outcome.differs;
}

BYTE ValidaSello(std::string_view type, LONG firstFolio, LONG lastFolio, BYTE update) {
  const sealcheck::CheckOutcome outcome = sealcheck::CheckSeal(type, firstFolio, lastFolio, update != 0);
  sealcheck::Show(outcome);
  return outcome.differs;
}

namespace {

const ui::FunctionRegistration<CheckSignature> registerString("ValidaCadena", ValidaCadena);
const ui::FunctionRegistration<CheckSignature> registerSeal("ValidaSello", ValidaSello);

}  // namespace

}  // namespace kvl
