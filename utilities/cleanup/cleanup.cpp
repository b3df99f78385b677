#include "utilities/cleanup/cleanup.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

#include "common/folios/folios.h"
#include "common/parties/party_lookups.h"
#include "common/ranges/documents_in_range.h"
#include "data/frame/globals.h"
#include "documents/time_statistics/time_statistics.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/read_fields.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/abc/files/relation_manager.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "tables/documents.h"
#include "tables/traffic_aliases.h"

namespace kvl::cleanup {

namespace {

using Steady = std::chrono::steady_clock;

std::chrono::milliseconds Since(Steady::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - start);
}

std::string Label(std::string_view type, ULONG folio) { return text::Clipped(type) + " " + std::to_string(folio); }

// The file layer's words for a failed write of a manager.
std::string Why(FileManager& file) {
  const std::string text = text::Clipped(file.File().error().text);
  return text.empty() ? std::string() : ": " + text;
}

std::string BeginFailure(const Transaction& t, const char* what) {
  std::string text = std::string("No se pudo iniciar ") + what;
  const std::string why = text::Clipped(t.Failure().text);
  if (!why.empty()) text += ": " + why;
  return text;
}

constexpr std::size_t kNamedAtMost = 10;

}  // namespace

// --- Deletion of documents --------------------------------------------------

bool Affected(const KVL02800& d) { return d.KVL02831 != 0 || (d.KVL02829 != 0 && d.KVL02830 != 0); }

std::string NamedDocuments(const std::vector<std::string>& labels) {
  std::string named;
  for (std::size_t i = 0; i < labels.size() && i < kNamedAtMost; ++i) named += (i ? ", " : "") + labels[i];
  if (labels.size() > kNamedAtMost) named += " ...";
  return named;
}

std::string KeptNote(const std::vector<std::string>& kept) {
  if (kept.empty()) return {};
  return "Se conservan " + std::to_string(kept.size()) +
         (kept.size() == 1 ? " documento que otros registros ocupan: " : " documentos que otros registros ocupan: ") +
         NamedDocuments(kept);
}

std::string DeletionRangeLine(const DeletionRequest& r, const std::string& typeDescription) {
  std::string line = std::string(r.protectAffected ? "Documentos afectados" : "Todos los documentos") + ", " +
                     text::Clipped(typeDescription);
  line += " del Folio " + (r.folioFrom == 0 ? std::string("Inicial") : Format(r.folioFrom, Picture::Of("n_6")));
  line += " al " + (r.folioTo == 0 ? std::string("Final") : Format(r.folioTo, Picture::Of("n_6")));
  return std::string(text::Truncate(line, 100));
}

// The documents a deletion reads and removes, with their detail rows and the
// tables a restriction is searched in, and the sales settings.
std::vector<FileManager*> DeletionTables() {
  std::vector<FileManager*> tables = Relate::KVL02800->DependantReach();
  for (FileManager* t : {static_cast<FileManager*>(Access::KVL02880), static_cast<FileManager*>(Access::KVL02000)})
    if (std::find(tables.begin(), tables.end(), t) == tables.end()) tables.push_back(t);
  return tables;
}

std::vector<FileManager*> SubstitutionTables() { return {Access::KVL02800, Access::KVL02850, Access::KVL02910}; }

namespace {

// The last deletion date raised to the cutoff, never lowered; a missing
// settings record is added with it.
bool RaiseLastDeletion(LONG cutoff) {
  FileManager& settings = *Access::KVL02000;
  settings.ClearBuffer();
  if (settings.Set() != Level::Benign) return false;
  if (settings.TryNext() != Level::Benign) {
    if (settings.PrimeRecord() != Level::Benign) return false;
    CVTA.KVL02002 = cutoff;
    return settings.TryInsert() == Level::Benign;
  }
  if (CVTA.KVL02002 >= cutoff) return true;
  CVTA.KVL02002 = cutoff;
  return settings.TryUpdate() == Level::Benign;
}

// Whether a restricting relation of another table still names the document
// in MDOC (a review batch): the documents' details have no relations of
// their own, so the document's relations are all there is to search.
bool Restricted() {
  FileManager& documents = *Access::KVL02800;
  for (const RelationManager::Relation& rel : Relate::KVL02800->Relations()) {
    if (!rel.parentSide || rel.onDelete != storage::Rule::Restrict || rel.key == nullptr) continue;
    FileManager& dependant = rel.other->Me();
    bool found = false;
    ReadEqual(
        dependant, *rel.key, static_cast<int>(rel.links.size()),
        [&] {
          for (const storage::LinkDesc& l : rel.links)
            storage::copyField(dependant.Desc().fields[static_cast<std::size_t>(l.dependantField)], dependant.Buffer(),
                               documents.Desc().fields[static_cast<std::size_t>(l.parentField)], documents.Buffer());
        },
        [&] {
          found = true;
          return false;
        });
    if (found) return true;
  }
  return false;
}

}  // namespace

DeletionRun DeleteDocuments(const DeletionRequest& rq, const Progress& progress) {
  DeletionRun run;
  const std::string type = text::Clipped(rq.type);
  if (type.empty() || rq.cutoff == 0) return run;
  const Steady::time_point start = Steady::now();
  std::optional<Transaction> t;
  if (rq.real) {
    t.emplace(DeletionTables(), rq.waitSeconds, false);
    if (!t->Begun()) {
      run.failure = BeginFailure(*t, "la eliminación de documentos") + "|No se eliminó ningún documento.";
      return run;
    }
  }
  // The range is read inside the transaction, so the documents deleted are
  // those stored now.
  const ranges::DocumentRange range{type, static_cast<LONG>(rq.folioFrom), static_cast<LONG>(rq.folioTo), 0,
                                    rq.cutoff};
  std::vector<DeletedDocument> taken;
  // Where each document is stored: read again whole by its position.
  std::vector<std::int64_t> positions;
  {
    // The walk reads what it lists, alone (it goes on by the documents' key
    // alone); each document is read whole before its deletion.
    using D = KVL02800::F;
    const ReadFieldsOnly only(*Access::KVL02800,
                              {D::KVL02801, D::KVL02802, D::KVL02803, D::KVL02803A, D::KVL02805, D::KVL02825,
                               D::KVL02829, D::KVL02830, D::KVL02831},
                              ReadFieldsOnly::Alone);
    ranges::DocumentFolios(range, [&](const KVL02800& d) {
      if (rq.protectAffected && Affected(d)) return false;
      DeletedDocument row;
      row.clientKey = text::Clipped(d.KVL02803A.View());
      row.clientNumber = d.KVL02803;
      row.date = d.KVL02805;
      row.type = text::Clipped(d.KVL02801.View());
      row.folio = d.KVL02802;
      row.total = static_cast<Number>(d.KVL02825);
      taken.push_back(std::move(row));
      positions.push_back(Access::KVL02800->Position());
      return false;
    });
  }
  RelationManager& documents = *Relate::KVL02800;
  for (std::size_t i = 0; i < taken.size(); ++i) {
    DeletedDocument& row = taken[i];
    if (progress) progress(i + 1, taken.size());
    if (Access::KVL02800->TryReget(positions[i]) != Level::Benign) continue;
    // A real run's deletion searches the restricting relations itself and
    // deletes nothing of a document they hold.
    if (!rq.real && Restricted()) {
      run.kept.push_back(Label(row.type, row.folio));
      continue;
    }
    if (rq.real) {
      RelationManager::UpdateFailure refused;
      if (documents.TryDelete(refused) != Level::Benign) {
        if (refused.message == Msg::RestrictDelete) {
          run.kept.push_back(Label(row.type, row.folio));
          continue;
        }
        // The file layer tells a failed deletion itself; the run is undone.
        documents.Report(refused, false, FileManager::Op::Delete);
        run.failure = "No se pudo eliminar el documento " + Label(row.type, row.folio) +
                      "|No se eliminó ningún documento.";
        break;
      }
    }
    if (!rq.real) {
      const std::string name = text::Clipped(BuscaCliente(row.clientNumber, row.clientKey));
      row.name = name.empty() ? "NO DEFINIDO" : std::string(text::Truncate(name, 40));
    }
    run.documents.push_back(row);
  }
  if (!rq.real) return run;
  if (run.failure.empty() && !RaiseLastDeletion(rq.cutoff))
    run.failure = "No se pudo actualizar tabla de parámetros de ventas" + Why(*Access::KVL02000) +
                  "|No se eliminó ningún documento.";
  if (run.failure.empty() && t->Commit() != Level::Benign)
    run.failure = "No se pudo guardar la eliminación de documentos: " + text::Clipped(t->Failure().text) +
                  "|No se eliminó ningún documento.";
  if (!run.failure.empty()) {
    if (t->Begun()) t->Rollback();
    run.documents.clear();
    run.kept.clear();
  } else {
    run.deleted = run.documents.size();
  }
  run.lockHeld = Since(start);
  return run;
}

// --- Substitution notes -----------------------------------------------------

std::string SubstitutedText(const std::string& byType, ULONG byFolio) {
  return kSubstitutedNote + text::Clipped(byType) + Format(byFolio, Picture::Of("n_6"));
}

namespace {

constexpr std::string_view kCancelWord = "CANCELA";

struct Walked {
  std::string type;
  ULONG folio = 0;
  std::vector<std::string> texts;  // the notes, else the goods lines holding the word
};

// The goods-line descriptions holding the word, by document, in one walk of
// the goods lines.
std::map<std::pair<std::string, ULONG>, std::vector<std::string>> GoodsTexts() {
  std::map<std::pair<std::string, ULONG>, std::vector<std::string>> texts;
  FileManager& lines = *Access::KVL02910;
  lines.ClearBuffer();
  if (lines.Set(&KVL02910::FKID_DOCUMENTO) != Level::Benign) return texts;
  constexpr int kPage = 256;
  using G = KVL02910::F;
  const ReadFieldsOnly only(lines, {G::KVL02911, G::KVL02912, G::KVL02914}, ReadFieldsOnly::Alone);
  while (lines.File().nextPage(kPage, [&] {
    std::string line = text::Clipped(DCPOR.KVL02914.View());
    if (line.find(kCancelWord) != std::string::npos)
      texts[{text::Clipped(DCPOR.KVL02911.View()), DCPOR.KVL02912}].push_back(std::move(line));
    return true;
  }) == kPage) {
  }
  return texts;
}

}  // namespace

SubstitutionRun WriteSubstitutionNotes(const Progress& progress, int waitSeconds) {
  SubstitutionRun run;
  const Steady::time_point start = Steady::now();
  Transaction t(std::vector<FileManager*>{Access::KVL02850}, waitSeconds, false);
  if (!t.Begun()) {
    run.failure = BeginFailure(t, "la actualización de documentos sustituidos") + "|No se guardó ninguna nota.";
    return run;
  }
  // The substitutes first, a page at a time; their goods lines after.
  std::vector<Walked> walked;
  FileManager& documents = *Access::KVL02800;
  const std::size_t total = static_cast<std::size_t>(std::max<std::int64_t>(documents.Records(), 0));
  std::size_t read = 0;
  documents.ClearBuffer();
  if (documents.Set(&KVL02800::PKDOCUMENTO) == Level::Benign) {
    constexpr int kPage = 256;
    // The walk reads only what it looks at, alone (it goes on by the
    // documents' key alone); notes are written through the alias.
    using D = KVL02800::F;
    const ReadFieldsOnly only(documents, {D::KVL02801, D::KVL02802, D::KVL02820}, ReadFieldsOnly::Alone);
    const auto visit = [&] {
      ++read;
      const std::string_view notes = MDOC.KVL02820.View();
      Walked w{text::Clipped(MDOC.KVL02801.View()), MDOC.KVL02802, {}};
      if (text::Clip(notes).find(kCancelWord) != std::string_view::npos)
        w.texts.emplace_back(text::Clip(notes));
      walked.push_back(std::move(w));
      return true;
    };
    while (documents.File().nextPage(kPage, visit) == kPage)
      if (progress) progress(read, total);
  }
  const auto goods = GoodsTexts();
  for (Walked& w : walked)
    if (w.texts.empty())
      if (const auto found = goods.find({w.type, w.folio}); found != goods.end()) w.texts = found->second;
  FileManager& replaced = *Access::KVL02850;
  for (const Walked& w : walked) {
    if (w.texts.empty()) continue;
    bool named = false;
    for (const std::string& text : w.texts) {
      std::string type;
      ULONG folio = 0;
      if (!timestats::ReplacedDocument(text, type, folio)) continue;
      replaced.ClearBuffer();
      AMDOC.KVL02801 = type;
      AMDOC.KVL02802 = folio;
      if (replaced.TryFetch(KVL02800::PKDOCUMENTO) != Level::Benign) continue;
      named = true;
      AMDOC.KVL02820 = SubstitutedText(w.type, w.folio);
      if (replaced.TryUpdate() != Level::Benign) {
        run.failure = "No se pudo actualizar tabla de documentos (" + Label(type, folio) + ")" + Why(replaced) +
                      "|No se guardó ninguna nota.";
        break;
      }
      run.updated.push_back({text::Clipped(AMDOC.KVL02801.View()), AMDOC.KVL02802, AMDOC.KVL02805, w.type, w.folio,
                             AMDOC.KVL02831 != 0 ? "SI" : "NO"});
      break;
    }
    if (!run.failure.empty()) break;
    if (!named) run.unread.push_back(Label(w.type, w.folio));
  }
  if (run.failure.empty() && t.Commit() != Level::Benign)
    run.failure = "No se pudo guardar la actualización: " + text::Clipped(t.Failure().text) +
                  "|No se guardó ninguna nota.";
  if (!run.failure.empty()) {
    if (t.Begun()) t.Rollback();
    run.updated.clear();
    run.unread.clear();
  }
  run.lockHeld = Since(start);
  std::stable_sort(run.updated.begin(), run.updated.end(), [](const auto& a, const auto& b) {
    return std::tie(a.type, a.folio) < std::tie(b.type, b.folio);
  });
  if (progress) progress(total, total);
  return run;
}

// --- Cancellation of unused folios -----------------------------------------

std::optional<FolioRefusal> CheckFolios(const FolioRequest& r, const KVL02100& type) {
  using Field = FolioRefusal::Field;
  if (!folios::WithinApprovedFolios(type, r.folioFrom)) return FolioRefusal{kFolioFromOutside, Field::FolioFrom};
  if (!folios::WithinApprovedFolios(type, r.folioTo)) return FolioRefusal{kFolioToOutside, Field::FolioTo};
  if (r.folioTo < r.folioFrom) return FolioRefusal{"El rango de folios de documentos no procede . . .", Field::FolioTo};
  if (r.clientNumber == 0 && text::Clipped(r.clientKey).empty()) return FolioRefusal{"", Field::Client};
  // A type without validity dates refuses every date.
  if (r.date == 0 || r.date < static_cast<LONG>(type.KVL02126) || r.date > static_cast<LONG>(type.KVL02127))
    return FolioRefusal{kDateOutside, Field::Date};
  return std::nullopt;
}

std::vector<FileManager*> FolioTables() {
  return {Access::KVL02000, Access::KVL02100, Access::KVL02800, Access::KVL02860, Access::KVL02820,
          Access::KVL02830, Access::KVL02840, Access::KVL02900, Access::KVL02910};
}

namespace {

constexpr const char* kDocumentsNotSaved = "No se pudo actualizar tabla de documentos ...";

// The four rows of one cancelled document, into the tables' buffers; the
// type's certificate data in TDOC.
void FillCancelled(const FolioRequest& r, const std::string& type, ULONG folio, LONG& stamped) {
  const bool certified = folios::IsCertified(TDOC);
  Access::KVL02800->ClearBuffer();
  MDOC.KVL02801 = type;
  MDOC.KVL02802 = folio;
  MDOC.KVL02803 = r.clientNumber;
  MDOC.KVL02803A = r.clientKey;
  MDOC.KVL02805 = r.date;
  MDOC.KVL02806 = r.date;
  MDOC.KVL02828 = 1;
  MDOC.KVL02831 = 1;
  MDOC.KVL02838 = r.user;
  Access::KVL02830->ClearBuffer();
  CPOR.KVL02831 = type;
  CPOR.KVL02832 = folio;
  CPOR.KVL02833 = r.clientNumber;
  CPOR.KVL02833A = r.clientKey;
  CPOR.KVL02847 = "Remitente";
  Access::KVL02840->ClearBuffer();
  ENCA.KVL02841 = type;
  ENCA.KVL02842 = folio;
  ENCA.KVL02843 = "Origen";
  ENCA.KVL02844 = text::Truncate(r.clientName, 50);
  Access::KVL02860->ClearBuffer();
  FEDOC.KVL02861 = type;
  FEDOC.KVL02862 = folio;
  stamped = Clock();
  FEDOC.KVL02863 = static_cast<ULONG>(stamped);
  if (certified) {
    FEDOC.KVL02864 = TDOC.KVL02124;
    FEDOC.KVL02865 = TDOC.KVL02125;
    FEDOC.KVL02866 = TDOC.KVL02153.View();
    FEDOC.KVL02867 = TDOC.KVL02154.View();
  }
  FEDOC.KVL02870 = static_cast<ULONG>(r.date);
  FEDOC.KVL02871 = static_cast<ULONG>(Clock());
  FEDOC.KVL02872 = text::Truncate(r.reason, 1000);
}

// The tables of a cancelled document, in the order its rows are written.
std::array<FileManager*, 4> CancelledTables() {
  return {Access::KVL02800, Access::KVL02830, Access::KVL02840, Access::KVL02860};
}

// Folios whose documents are written together, a table at a time.
constexpr std::size_t kFoliosAtOnce = 64;

// The cancelled documents of folios, kFoliosAtOnce at a time, each group's
// rows of a table in one write. A refused row names the folio where writing
// document by document would have stopped: the first refused in a table
// bounds the folios the later tables are written for, and the lowest bound
// is that folio (the run is then undone whole). The folios written go into
// written.
std::string WriteCancelledFolios(const FolioRequest& r, const std::string& type, const std::vector<ULONG>& folios,
                                 LONG& stamped, std::vector<ULONG>& written, const Progress& progress,
                                 std::size_t total) {
  const std::array<FileManager*, 4> tables = CancelledTables();
  std::array<std::vector<RecordCopy>, 4> rows;
  std::array<std::vector<const void*>, 4> records;
  for (std::size_t from = 0; from < folios.size(); from += kFoliosAtOnce) {
    const std::size_t count = std::min(kFoliosAtOnce, folios.size() - from);
    for (std::size_t t = 0; t < tables.size(); ++t) {
      while (rows[t].size() < count) rows[t].emplace_back(tables[t]->Desc());
      records[t].clear();
    }
    for (std::size_t i = 0; i < count; ++i) {
      FillCancelled(r, type, folios[from + i], stamped);
      for (std::size_t t = 0; t < tables.size(); ++t) {
        rows[t][i].CopyFrom(tables[t]->Buffer());
        records[t].push_back(rows[t][i].data());
      }
    }
    std::size_t bound = count;
    for (std::size_t t = 0; t < tables.size() && bound > 0; ++t) {
      std::size_t added = 0;
      if (tables[t]->TryInsertRows(std::span<const void* const>(records[t]).first(bound), added) == Level::Benign)
        continue;
      bound = added;
      // Only a refused row leaves the transaction to write on.
      if (tables[t]->GetError() != static_cast<long>(storage::ErrorCode::DuplicateKey)) break;
    }
    if (bound < count) return std::string(kDocumentsNotSaved) + " (" + Label(type, folios[from + bound]) + ")";
    for (std::size_t i = 0; i < count; ++i) {
      written.push_back(folios[from + i]);
      if (progress) progress(written.size(), total);
    }
  }
  return {};
}

}  // namespace

FolioRun CancelFolios(const FolioRequest& r, const Progress& progress) {
  FolioRun run;
  const std::string type = text::Clipped(r.type);
  if (type.empty() || r.folioTo < r.folioFrom) return run;
  const Steady::time_point start = Steady::now();
  // The folio check reads through the documents' alias.
  const OpenTables alias({Access::KVL02850});
  Transaction t(FolioTables(), r.waitSeconds, false);
  if (!t.Begun()) {
    run.failure = BeginFailure(t, "la cancelación de folios") + "|No se canceló ningún folio.";
    return run;
  }
  // The counter's row locked and the type read again inside the
  // transaction: another station over the same range waits, then finds the
  // folios taken.
  std::optional<ULONG> replacement;
  SaveFailure locked;
  if (!folios::LockFolioCounter(type, r.folioFrom, replacement, locked)) {
    run.failure = "No se pudo bloquear el consecutivo de documentos: " + text::Clipped(locked.text) +
                  "|No se canceló ningún folio.";
    return run;
  }
  if (!Fetch(KVL02100::PKID_TIPODOCTO, type)) {
    run.failure = "El tipo de documento " + type + " ya no existe.|No se canceló ningún folio.";
    return run;
  }
  const std::size_t total = r.folioTo - r.folioFrom + 1;
  LONG stamped = 0;
  // The folios of the range already taken, in one read of the documents'
  // key (the counter's lock keeps other stations' cancellations out).
  const ranges::DocumentRange range{type, static_cast<LONG>(r.folioFrom), static_cast<LONG>(r.folioTo), 0, 0};
  const std::vector<ULONG> taken = ranges::DocumentFolios(
      range, [&](const KVL02800& d) { return d.KVL02802 <= r.folioTo; });
  FileManager& documents = *Access::KVL02800;
  const storage::ErrorCode read = documents.File().error().code;
  if (read != storage::ErrorCode::None && read != storage::ErrorCode::NotAvailable && read != storage::ErrorCode::NotFound)
    run.failure = kDocumentsNotSaved + Why(documents);
  std::vector<ULONG> free;
  auto next = taken.begin();
  for (ULONG folio = r.folioFrom; run.failure.empty(); ++folio) {
    while (next != taken.end() && *next < folio) ++next;
    if (next == taken.end() || *next != folio) free.push_back(folio);
    if (folio == r.folioTo) break;
  }
  if (run.failure.empty()) run.failure = WriteCancelledFolios(r, type, free, stamped, run.folios, progress, total);
  if (run.failure.empty() && !run.folios.empty()) {
    folios::SavedDocument saved{type, run.folios.back(), r.date, stamped, true};
    saved.typeNotSaved = "No se pudo actualizar tabla de tipos de documentos ...";
    saved.settingsNotSaved = "No se pudo actualizar consecutivo general de documentos ...";
    SaveFailure failure;
    if (!folios::RaiseFolioCounter(saved, failure)) run.failure = ShownText(failure);
  }
  if (run.failure.empty() && t.Commit() != Level::Benign)
    run.failure = "No se pudo guardar la cancelación de folios: " + text::Clipped(t.Failure().text);
  if (!run.failure.empty()) {
    if (t.Begun()) t.Rollback();
    run.failure += "|No se canceló ningún folio.";
    run.folios.clear();
  }
  run.written = run.folios.size();
  run.lockHeld = Since(start);
  return run;
}

}  // namespace kvl::cleanup
