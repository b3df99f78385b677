#include "common/cfd/generator.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "common/cfd/design_check.h"
#include "common/cfd/document_lines.h"
#include "common/cfd/original_string.h"
#include "common/cfd/value_sources.h"
#include "common/cfd/xml_file.h"
#include "common/ranges/documents_in_range.h"
#include "data/frame/globals.h"
#include "tables/control.h"
#include "tables/documents.h"
#include "tables/sales.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/error_text.h"
#include "runtime/core/path.h"
#include "runtime/core/text.h"
#include "runtime/storage/read_together.h"
#include "runtime/ui/window.h"

namespace kvl::cfd {

namespace {

constexpr const char* kUpdateFailed = "No se pudo actualizar tabla de documentos ...";

// What one changed document stores and writes.
struct Sealed {
  ULONG folio = 0;
  std::string storedString;  // the string read, to see that nobody sealed it meanwhile
  ULONG year = 0;
  std::string number, certificate, certificateNumber, original, seal;
  std::string xmlName, xmlText;
  bool markedPending = false;  // an earlier run could not write its file
};

std::string DocumentName(std::string_view type, ULONG folio) { return ranges::DocumentLabel(type, folio) + ": "; }

bool FetchDocument(std::string_view type, ULONG folio) {
  return Fetch(KVL02800::PKDOCUMENTO, type, folio) && Fetch(KVL02830::PKID_DOCUMENTO, MDOC.KVL02801, folio);
}

// The document's own approval and certificate data, else the type's.
void FillFromType() {
  if (FEDOC.KVL02864 == 0) FEDOC.KVL02864 = TDOC.KVL02124;
  if (FEDOC.KVL02865.Blank()) FEDOC.KVL02865 = TDOC.KVL02125.View();
  if (FEDOC.KVL02866.Blank()) FEDOC.KVL02866 = TDOC.KVL02153.View();
  if (FEDOC.KVL02867.Blank()) FEDOC.KVL02867 = TDOC.KVL02154.View();
}

void PositionCompany() {
  KAVREL = KVL00000();
  KAVREL.KVL00003 = GLO.NOMBRE.View();
  if (Access::KVL00000->TryFetch(KVL00000::AKRAZON) != Level::Benign) KAVREL = KVL00000();
}

using StringField = decltype(KVL02860::KVL02868);

bool WriteFile(const Sealed& s, path::RunLookups& lookups) {
  std::string error;
  return lookups.ReplaceFile(s.xmlName, s.xmlText, error);
}

// The files a run could not write: where, and of which documents.
std::string FilesNotWritten(const std::string& folder, const std::vector<std::string>& documents) {
  std::string text = "No se pudieron escribir los archivos XML en la carpeta " +
                     (folder.empty() ? std::string("de trabajo") : "\"" + folder + "\"") +
                     (folder.empty() || path::FolderExists(folder) ? "" : ", que no existe") + ", de:";
  for (const std::string& d : documents) text += "|" + d;
  return text + "|Quedan por escribir: se escribirán la próxima vez que se generen . . . ";
}

// The sealed documents of the type whose files an earlier run could not
// write, outside [first, last] (0: no end).
std::vector<ULONG> PendingFiles(std::string_view type, LONG first, LONG last) {
  std::vector<ULONG> pending;
  ReadEqual(*Access::KVL02860, KVL02860::AKXMLPENDIENTE, 1, [] { FEDOC.KVL02874 = 1; }, [&] {
    const LONG folio = static_cast<LONG>(FEDOC.KVL02862);
    if (text::Clip(FEDOC.KVL02861.View()) == text::Clip(type) && (folio < first || (last != 0 && folio > last)))
      pending.push_back(FEDOC.KVL02862);
    return true;
  });
  return pending;
}

// Marks the documents whose files are still to be written and clears the
// mark of those written, in one transaction. A mark that cannot be written
// (or a stop before it is) leaves the file to a run over its document.
void MarkPendingFiles(std::string_view type, const std::vector<ULONG>& pending, const std::vector<ULONG>& written,
                      int waitSeconds) {
  FileManager& rows = *Access::KVL02860;
  Transaction t({&rows}, waitSeconds);
  if (!t.Begun()) return;
  auto mark = [&](ULONG folio, BYTE value) {
    if (!Fetch(KVL02860::PKID_DOCUMENTO, type, folio) || FEDOC.KVL02874 == value) return true;
    FEDOC.KVL02874 = value;
    return rows.TryUpdate() == Level::Benign;
  };
  for (ULONG f : pending)
    if (!mark(f, 1)) return t.Rollback();
  for (ULONG f : written)
    if (!mark(f, 0)) return t.Rollback();
  t.Commit();
}

}  // namespace

GenerateOutcome Generate(std::string_view type, LONG firstFolio, LONG lastFolio, const GenerateOptions& options) {
  GenerateOutcome outcome;
  std::vector<FileManager*> tables = SourceTables();
  for (FileManager* t : {&*Access::KVL02800, &*Access::KVL02830, &*Access::KVL02860}) tables.push_back(t);
  // The documents' reads, apart from the type and the company read once.
  std::vector<storage::Table*> documentTables;
  for (FileManager* t : {&*Access::KVL02100, &*Access::KVL00000}) tables.push_back(t);
  const OpenTables open(tables);
  for (FileManager* t : tables)
    if (t != &*Access::KVL02100 && t != &*Access::KVL00000 && t->UseFile() == Level::Benign)
      documentTables.push_back(&t->File());
  // The design is the same for every document of the run.
  const DesignReadOnce design;

  if (!Fetch(KVL02100::PKID_TIPODOCTO, type) || TDOC.KVL02121.Blank())
    return outcome;
  PositionCompany();
  const std::string folder = text::Clipped(TDOC.KVL02132.View());
  // A design that cannot give a valid invoice seals nothing.
  const DesignGaps gaps = CheckDesign();

  // The strings, seals and files, read only. A sealed document whose file
  // is missing gets its file again, made from what is stored.
  std::vector<Sealed> changed, unwritten;
  ULONG visiting = 0;
  std::vector<ULONG> folios, pending, done;  // marks to set, marks to clear
  for (const ULONG folio : ranges::DocumentFolios({std::string(type), firstFolio, lastFolio})) folios.push_back(folio);
  const std::size_t inRange = folios.size();
  // Files earlier runs could not write come along: unchanged documents only.
  for (const ULONG folio : PendingFiles(type, firstFolio, lastFolio)) folios.push_back(folio);
  // A folder is listed once for the run's files, however many are missing
  // or written.
  path::RunLookups lookups;
  const std::optional<std::string> thrown = ErrorThrownBy([&] {
    // The documents are read inside one read transaction, left only while
    // a document is sealed (a program run, not a read).
    std::optional<storage::ReadTogether> together(std::in_place, documentTables);
    for (std::size_t i = 0; i < folios.size(); ++i) {
      const ULONG folio = folios[i];
      const bool pendingOnly = i >= inRange;
      visiting = folio;
      // A read the database failed would be a string short of what it
      // reads, sealed as the document's: such a document is not sealed.
      const storage::FailureWatch reads;
      const auto notRead = [&] {
        const storage::Error* e = reads.first();
        if (e) outcome.failures.push_back(DocumentName(type, folio) + kNotRead + e->text);
        return e != nullptr;
      };
      if (!FetchDocument(type, folio) || !Fetch(KVL02860::PKID_DOCUMENTO, type, folio)) {
        notRead();
        continue;
      }
      Sealed s;
      s.folio = folio;
      s.markedPending = FEDOC.KVL02874 != 0;
      s.storedString = text::Clipped(FEDOC.KVL02868.View());
      FillFromType();
      const std::string original = OriginalString();
      if (notRead()) continue;
      if (text::Clip(original) == s.storedString) {
        if (!pendingOnly) outcome.unchanged.push_back(folio);
        s.xmlName = XmlFileName();
        if (!s.storedString.empty() && !lookups.FileExists(s.xmlName)) {
          s.xmlText = XmlText();
          if (notRead()) continue;
          unwritten.push_back(std::move(s));
        } else if (s.markedPending) {
          done.push_back(folio);  // written meanwhile
        }
        continue;
      }
      if (pendingOnly) continue;  // changed since: sealed again by a run over it
      if (!gaps.None()) {
        outcome.refused.push_back(folio);
        continue;
      }
      if (text::CharCount(original) > StringField::kSize) {
        outcome.failures.push_back(DocumentName(type, folio) + "la cadena original tiene más de " +
                                   std::to_string(StringField::kSize) + " caracteres.");
        continue;
      }
      together.reset();
      const SealOutcome seal = Seal(original, TDOC.KVL02101.View(), TDOC.KVL02156.Clip(), MDOC.KVL02805, options.seal);
      together.emplace(documentTables);
      if (!seal.Ok()) {
        outcome.failures.push_back(DocumentName(type, folio) + seal.failure);
        continue;
      }
      FEDOC.KVL02868 = original;
      FEDOC.KVL02869 = seal.seal;
      s.year = FEDOC.KVL02864;
      s.number = FEDOC.KVL02865.Get();
      s.certificate = FEDOC.KVL02866.Get();
      s.certificateNumber = FEDOC.KVL02867.Get();
      s.original = original;
      s.seal = seal.seal;
      s.xmlName = XmlFileName();
      s.xmlText = XmlText();
      if (notRead()) continue;
      changed.push_back(std::move(s));
    }
  });
  if (thrown) {
    // Nothing is stored yet: the run ends with nothing sealed or written.
    outcome.unchanged.clear();
    outcome.refused.clear();
    outcome.failures.push_back("No se pudo sellar el documento " + ranges::DocumentLabel(type, visiting) + ":|" +
                               *thrown + "|No se selló ningún documento . . . ");
    return outcome;
  }
  if (!outcome.refused.empty()) {
    const std::size_t n = outcome.refused.size();
    outcome.failures.push_back(DescribeGaps(gaps) + "|" +
                               (n == 1 ? std::string("El documento no fue sellado.")
                                       : "Los " + std::to_string(n) + " documentos no fueron sellados."));
  }
  // Every changed row in one transaction.
  FileManager& rows = *Access::KVL02860;
  std::vector<Sealed*> written;
  if (!changed.empty()) {
    Transaction t({&rows}, options.waitSeconds);
    if (!t.Begun()) {
      outcome.stored = false;
      outcome.failures.push_back(kUpdateFailed);
      return outcome;
    }
    for (Sealed& s : changed) {
      if (!Fetch(KVL02860::PKID_DOCUMENTO, type, s.folio)) continue;  // deleted meanwhile
      // Sealed meanwhile by another run, which writes its own file.
      if (text::Clipped(FEDOC.KVL02868.View()) != s.storedString) continue;
      FEDOC.KVL02864 = s.year;
      FEDOC.KVL02865 = s.number;
      FEDOC.KVL02866 = s.certificate;
      FEDOC.KVL02867 = s.certificateNumber;
      FEDOC.KVL02868 = s.original;
      FEDOC.KVL02869 = s.seal;
      if (rows.TryUpdate() != Level::Benign) {
        const storage::Error error = rows.File().error();
        t.Rollback();
        rows.ReportStorageError(FileManager::Op::Put, error);
        outcome.stored = false;
        outcome.failures.push_back(kUpdateFailed);
        return outcome;
      }
      written.push_back(&s);
    }
    if (t.Commit() != Level::Benign) {
      outcome.stored = false;
      outcome.failures.push_back(kUpdateFailed);
      return outcome;
    }
  }

  // The files, once the rows are committed.
  std::vector<std::string> notWritten;
  auto write = [&](const Sealed& s) {
    if (WriteFile(s, lookups)) {
      if (s.markedPending) done.push_back(s.folio);
      return true;
    }
    notWritten.push_back(ranges::DocumentLabel(type, s.folio));
    if (!s.markedPending) pending.push_back(s.folio);
    return false;
  };
  for (const Sealed* s : written) {
    write(*s);
    outcome.sealed.push_back(s->folio);
  }
  for (const Sealed& s : unwritten)
    if (write(s)) outcome.rewritten.push_back(s.folio);
  if (!pending.empty() || !done.empty()) MarkPendingFiles(type, pending, done, options.waitSeconds);
  if (!notWritten.empty()) outcome.failures.push_back(FilesNotWritten(folder, notWritten));
  return outcome;
}

}  // namespace kvl::cfd

namespace kvl {

void GeneraCFD(std::string_view type, LONG firstFolio, LONG lastFolio) {
  const cfd::GenerateOutcome outcome = cfd::Generate(type, firstFolio, lastFolio);
  if (outcome.failures.empty()) return;
  std::string text;
  for (const std::string& f : outcome.failures) text += (text.empty() ? "" : "|") + f;
  ui::MESSAGE(text, "A V I S O", ui::MessageIcon::Exclamation);
}

}  // namespace kvl
