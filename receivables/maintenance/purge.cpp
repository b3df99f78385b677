// The purge of paid parent movements: a read of the range first (all that a
// simulation does), then one transaction that reads each candidate again for
// the change and deletes it through its relation manager, so that its
// children, follow-ups and classifier values go with it, or nothing does.
#include <memory>

#include "common/ledger/ledger.h"
#include "receivables/maintenance/maintenance.h"
#include "receivables/maintenance/walk.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/abc/files/relation_manager.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "tables/clients.h"
#include "tables/collections.h"

namespace kvl::maintenance {

namespace {

bool Paid(const KVL01800& parent, LONG date) { return Number(parent.KVL01813).IsZero() && parent.KVL01805 <= date; }

// A receipt line names the parent: the receipt would lose its movement.
bool NamedByReceipts(const KVL01800& parent) {
  bool named = false;
  ReadEqual(
      *Access::KVL01910, KVL01910::FKID_MOVIMIENTO, 3,
      [&] {
        DING.KVL01912 = parent.KVL01802;
        DING.KVL01913 = parent.KVL01803;
        DING.KVL01914 = parent.KVL01804;
      },
      [&] {
        named = true;
        return false;
      });
  return named;
}

std::string Concept(Types& types, ULONG type) {
  const std::optional<Types::Type>& t = types.Of(type);
  return t ? std::string(text::Truncate(t->name, 20)) : std::string(kNoType);
}

PurgeRow ChildRow(const KVL01820& c, Types& types) {
  PurgeRow r;
  r.child = true;
  r.type = c.KVL01825;
  r.client = c.KVL01821;
  r.key = std::string(text::Clip(c.KVL01821A.View()));
  r.typeName = Concept(types, c.KVL01825);
  r.folio = c.KVL01826;
  r.date = c.KVL01827;
  r.description = std::string(c.KVL01828.View());
  r.amount = Number(c.KVL01829);
  return r;
}

PurgeRow ParentRow(const KVL01800& p, LONG date, Types& types) {
  PurgeRow r;
  r.type = p.KVL01802;
  r.client = p.KVL01801;
  r.key = std::string(text::Clip(p.KVL01801A.View()));
  r.typeName = Concept(types, p.KVL01802);
  r.series = std::string(p.KVL01803.View());
  r.folio = p.KVL01804;
  r.date = p.KVL01805;
  r.description = std::string(p.KVL01807.View());
  r.amount = Number(p.KVL01808);
  r.days = p.KVL01806 != 0 ? date - p.KVL01806 : 0;  // no due date: no days
  return r;
}

// Keeps the parent relation manager open for the run.
struct RelateOpen {
  RelateOpen() { Relate::KVL01800->Open(); }
  ~RelateOpen() { Relate::KVL01800->Close(); }
  RelateOpen(const RelateOpen&) = delete;
  RelateOpen& operator=(const RelateOpen&) = delete;
};

// The date of the last purge in the settings record, read for the change.
bool StorePurgeDate(LONG date) {
  FileManager& settings = *Access::KVL01000;
  if (settings.Set() != Level::Benign || settings.TryNext() != Level::Benign)
    return settings.Records() == 0;  // an installation without settings keeps no date
  CCAR.KVL01012 = date;
  return settings.TryUpdate() == Level::Benign;
}

// Deletes the candidates still paid inside one transaction; the failure's
// message when anything went wrong (then nothing was deleted).
std::optional<std::string> DeletePaid(const std::vector<KVL01800>& candidates, LONG date, Types& types,
                                      PurgeRun& run) {
  std::vector<FileManager*> files = Relate::KVL01800->DependantReach();
  for (FileManager* f : {&*Access::KVL00100, &*Access::KVL00120, &*Access::KVL01000, &*Access::KVL01910})
    files.push_back(f);
  Transaction t(files, Transaction::kDefaultSeconds, false);
  if (!t.Begun()) return std::string(kPurgeNotBegun);
  const auto failed = [&t] {
    t.Rollback();
    return std::optional<std::string>(kPurgeFailed);
  };
  for (const KVL01800& candidate : candidates) {
    const ULONG type = candidate.KVL01802, folio = candidate.KVL01804;
    const std::string series(candidate.KVL01803.View());
    if (!FetchForUpdate(KVL01800::PKMPASEFO, type, series, folio)) {
      if (Access::KVL01800->GetError() == static_cast<long>(storage::ErrorCode::NotFound)) continue;  // gone meanwhile
      return failed();
    }
    const KVL01800 parent = MPCAR;
    // A movement saved to it meanwhile leaves it open: kept with all its children.
    if (!Paid(parent, date)) continue;
    if (NamedByReceipts(parent)) {
      run.kept.push_back(ParentRow(parent, date, types));
      continue;
    }
    const std::vector<KVL01820> children = ChildrenOf(parent);
    // The client keeps the ledger's rule: lowered by the balance as re-read.
    if (ledger::DeletedParentEffects(type, series, folio)) return failed();
    if (!Fetch(KVL01800::PKMPASEFO, type, series, folio) || Relate::KVL01800->Delete(false) != Level::Benign)
      return failed();
    for (const KVL01820& c : children) run.rows.push_back(ChildRow(c, types));
    run.rows.push_back(ParentRow(parent, date, types));
    run.deleted += static_cast<ULONG>(children.size()) + 1;
  }
  if (run.deleted != 0 && !StorePurgeDate(date)) return failed();
  if (t.Commit() != Level::Benign) return std::string(kPurgeFailed);
  return std::nullopt;
}

}  // namespace

PurgeRun Purge(const ClientBounds& bounds, LONG date, bool simulated, const Progress& progress) {
  PurgeRun run;
  OpenTables open({&*Access::KVL00100, &*Access::KVL00120, &*Access::KVL01000, &*Access::KVL01700,
                   &*Access::KVL01800, &*Access::KVL01810, &*Access::KVL01820, &*Access::KVL01840,
                   &*Access::KVL01910});
  const RelateOpen relate;
  Types types;
  const std::vector<Client> clients = ClientsIn(bounds);
  std::vector<KVL01800> candidates;
  for (std::size_t i = 0; i < clients.size(); ++i) {
    for (const KVL01800& parent : ParentsOf(clients[i])) {
      if (!Paid(parent, date)) continue;
      if (!simulated) {
        candidates.push_back(parent);
        continue;
      }
      if (NamedByReceipts(parent)) {
        run.kept.push_back(ParentRow(parent, date, types));
        continue;
      }
      for (const KVL01820& c : ChildrenOf(parent)) run.rows.push_back(ChildRow(c, types));
      run.rows.push_back(ParentRow(parent, date, types));
    }
    if (progress) progress(i + 1, clients.size());
  }
  if (simulated || candidates.empty()) return run;
  if (std::optional<std::string> failure = DeletePaid(candidates, date, types, run)) {
    run = PurgeRun{};
    run.failure = std::move(failure);
  }
  return run;
}

std::string PurgeDone(ULONG deleted) {
  return "    Proceso Terminado |Registros eliminados: " + Format(deleted, Picture::Of("@n_6"));
}

std::string KeptLine(const PurgeRow& parent) {
  return std::to_string(parent.type) + " " + std::string(text::Clip(parent.series)) + " " +
         std::to_string(parent.folio) + "  " + std::string(text::Clip(parent.typeName));
}

}  // namespace kvl::maintenance
