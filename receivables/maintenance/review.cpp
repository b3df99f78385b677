// The review of the receivables ledger: the movements of a few clients at a
// time read under one read lock and checked; a client found wrong, with
// correction, is read again and repaired inside a transaction of its own, so
// that a movement another station saved in between is counted and never
// overwritten.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "receivables/maintenance/maintenance.h"
#include "receivables/maintenance/walk.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/read_fields.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/text.h"
#include "runtime/storage/read_together.h"
#include "runtime/storage/storage.h"
#include "tables/clients.h"

namespace kvl::maintenance {

namespace {

// The series as stored, four characters with its trailing blanks.
std::string Series(std::string_view series) {
  std::string s(series);
  for (std::size_t n = text::CharCount(s); n < 4; ++n) s += ' ';
  return s;
}

std::string Movement(ULONG type, std::string_view series, ULONG folio) {
  return std::to_string(type) + Series(series) + std::to_string(folio);
}

bool SameClient(ULONG a, std::string_view aKey, ULONG b, std::string_view bKey) {
  return a == b && text::CompareFolded(aKey, bKey) == 0;
}

// Amounts and balances are summed exactly as their stored cents: every one
// has the same places.
constexpr int kPlaces = decltype(KVL01800::KVL01808)::kPlaces;
static_assert(decltype(KVL01800::KVL01813)::kPlaces == kPlaces && decltype(KVL01820::KVL01829)::kPlaces == kPlaces &&
              decltype(KVL00120::KVL00124)::kPlaces == kPlaces);

struct ParentSum {
  KVL01800 parent;
  Int128 cents = 0;  // the computed balance
  Number Computed() const { return Number::FromScaled(cents, kPlaces); }
  bool Agrees() const { return cents == parent.KVL01813.Scaled(); }
};

// A client's movements as read: the totals, each counted parent and what
// the reading noted.
struct Ledger {
  Number stored;  // the terms' balance, 0 without terms
  Int128 charges = 0, credits = 0;
  std::vector<ParentSum> parents;
  std::vector<Finding> notes;
  // 0 without places while no parent counts.
  Number Computed() const { return parents.empty() ? Number() : Number::FromScaled(charges - credits, kPlaces); }
};

// Clients whose movements are read under one read lock: another station's
// commit waits while it lasts (about a millisecond).
constexpr std::size_t kClientsTogether = 16;

class Reviewer {
 public:
  Reviewer(bool correct, ReviewRun& run) : correct_(correct), run_(run) {}

  // Reviews clients [from, to) of clients; false when a repair failed.
  bool Clients(const std::vector<maintenance::Client>& clients, std::size_t from, std::size_t to,
               const Progress& reviewed) {
    std::vector<Ledger> read(to - from);
    {
      // A movement not read would be a balance found wrong, and rewritten
      // wrong: the run stops at the first client of the group instead.
      const storage::FailureWatch reads;
      std::vector<storage::Table*> tables;
      for (FileManager* f : {&*Access::KVL00120, &*Access::KVL01700, &*Access::KVL01800, &*Access::KVL01820})
        tables.push_back(&f->File());
      const storage::ReadTogether lock(tables);
      // The check reads the fields it sums and names, by equal reads alone
      // (it places no table from what it reads); a repair reads whole
      // records again. A parent's client is the one its read holds equal.
      const ReadFieldsOnly termsFields(*Access::KVL00120, {KVL00120::F::KVL00124}, ReadFieldsOnly::Alone);
      const ReadFieldsOnly parentFields(*Access::KVL01800,
                                        {KVL01800::F::KVL01802, KVL01800::F::KVL01803, KVL01800::F::KVL01804,
                                         KVL01800::F::KVL01808, KVL01800::F::KVL01813},
                                        ReadFieldsOnly::Alone);
      const ReadFieldsOnly childFields(*Access::KVL01820,
                                       {KVL01820::F::KVL01821, KVL01820::F::KVL01821A, KVL01820::F::KVL01825,
                                        KVL01820::F::KVL01826, KVL01820::F::KVL01829},
                                       ReadFieldsOnly::Alone);
      for (std::size_t i = from; i < to; ++i) {
        client_ = &clients[i];
        read[i - from] = Read(true);
      }
      if (const storage::Error* e = reads.first()) {
        client_ = &clients[from];
        return Fail(kLedgerNotRead + e->text);
      }
    }
    for (std::size_t i = from; i < to; ++i) {
      client_ = &clients[i];
      if (!Client(read[i - from], reviewed, i + 1, clients.size())) return false;
    }
    return true;
  }

 private:
  // Checks one client as read; false when its repair failed.
  bool Client(Ledger& read, const Progress& reviewed, std::size_t done, std::size_t total) {
    for (Finding& f : read.notes) run_.findings.push_back(std::move(f));
    bool wrong = false;
    for (const ParentSum& p : read.parents) {
      if (p.Agrees()) continue;
      wrong = true;
      if (!correct_)
        Add(run_.findings,
            "El Saldo del Movimiento " + Movement(p.parent.KVL01802, p.parent.KVL01803.View(), p.parent.KVL01804) +
                " no checa con sus hijos",
            Number(p.parent.KVL01813), p.Computed());
    }
    if (read.Computed() != read.stored) {
      wrong = true;
      if (!correct_)
        Add(run_.findings, "El Saldo del Cliente no checa con sus Movimientos", read.stored, read.Computed());
    }
    if (reviewed) reviewed(done, total);
    if (!correct_ || !wrong) return true;
    return Repair();
  }

  void Add(std::vector<Finding>& to, const std::string& text, const Number& stored, const Number& computed) {
    to.push_back({client_->number, client_->key, std::string(text::Truncate(text, kFindingWidth)), stored, computed});
  }

  // The client's ledger as stored now; the findings of its movements noted
  // when asked.
  Ledger Read(bool note) {
    Ledger l;
    if (Fetch(KVL00120::PKID_CLIENTE, client_->number, client_->key)) l.stored = Number(VCTE.KVL00124);
    const std::vector<KVL01800> parents = ParentsOf(*client_);
    // Every parent is held once, without the copies of a growing vector.
    l.parents.reserve(parents.size());
    for (const KVL01800& parent : parents) {
      // Named only in a finding.
      const auto movement = [&parent] { return Movement(parent.KVL01802, parent.KVL01803.View(), parent.KVL01804); };
      const std::optional<Types::Type>& type = types_.Of(parent.KVL01802);
      if (!type) {
        // Neither it nor its children count.
        if (note)
          Add(l.notes,
              "El Tipo de Movimiento " + std::to_string(parent.KVL01802) + " del movimiento " + movement() +
                  " no esta registrado",
              Number(), Number());
        continue;
      }
      const Int128 amount = parent.KVL01808.Scaled();
      Int128 computed = type->sign > 0 ? amount : -amount;
      (type->sign > 0 ? l.charges : l.credits) += amount;
      EachChild(parent, [&](const KVL01820& child) {
        if (note && !SameClient(child.KVL01821, child.KVL01821A.View(), client_->number, client_->key))
          Add(l.notes,
              "El cliente del movimiento hijo " + std::to_string(child.KVL01825) + std::to_string(child.KVL01826) +
                  " no corresponde al del movimiento padre " + movement(),
              Number(), Number());
        const std::optional<Types::Type>& own = types_.Of(child.KVL01825);
        if (!own && note)
          Add(l.notes,
              "El Tipo de Movimiento " + std::to_string(child.KVL01825) + " del movimiento " + movement() +
                  " no esta registrado",
              Number(), Number());
        const Int128 c = child.KVL01829.Scaled();
        if (own && own->sign > 0) {
          l.charges += c;
          computed += c;
        } else {
          l.credits += c;
          computed -= c;
        }
      });
      l.parents.push_back({parent, computed});
    }
    return l;
  }

  // Reads the client again inside its own transaction and writes the
  // balances that differ; false, with the failure noted, when one was not
  // written (the client's repair then undone whole).
  bool Repair() {
    Transaction t({&*Access::KVL01800, &*Access::KVL00120}, Transaction::kDefaultSeconds, false);
    if (!t.Begun()) return Fail(kRepairNotBegun);
    const storage::FailureWatch reads;
    const Ledger now = Read(false);
    if (const storage::Error* e = reads.first()) return Fail(kLedgerNotRead + e->text);
    std::size_t parents = 0;
    for (const ParentSum& p : now.parents) {
      if (p.Agrees()) continue;
      if (!FetchForUpdate(KVL01800::PKMPASEFO, p.parent.KVL01802, p.parent.KVL01803.View(), p.parent.KVL01804) ||
          MPCAR.KVL01813.Assign(p.Computed()) != DecimalStatus::Ok || Access::KVL01800->TryUpdate() != Level::Benign)
        return Fail(kMovementsNotSaved);
      ++parents;
    }
    bool client = false;
    if (now.Computed() != now.stored) {
      if (FetchForUpdate(KVL00120::PKID_CLIENTE, client_->number, client_->key)) {
        if (VCTE.KVL00124.Assign(now.Computed()) != DecimalStatus::Ok || Access::KVL00120->TryUpdate() != Level::Benign)
          return Fail(kClientsNotSaved);
        client = true;
      } else if (Access::KVL00120->GetError() != static_cast<long>(storage::ErrorCode::NotFound)) {
        return Fail(kClientsNotSaved);
      } else if (!now.Computed().IsZero()) {
        // Terms holding only the client's keys and the balance.
        Access::KVL00120->ClearBuffer();
        VCTE.KVL00121 = client_->number;
        VCTE.KVL00121A = client_->key;
        if (VCTE.KVL00124.Assign(now.Computed()) != DecimalStatus::Ok || Access::KVL00120->TryInsert() != Level::Benign)
          return Fail(kClientsNotSaved);
        client = true;
      }
    }
    if (t.Commit() != Level::Benign) return Fail(kClientsNotSaved);
    run_.parentsRepaired += parents;
    if (client) ++run_.clientsRepaired;
    return true;
  }

  bool Fail(std::string message) {
    run_.failure = std::move(message);
    run_.unrepaired = Label(client_->number, client_->key);
    return false;
  }

  bool correct_;
  ReviewRun& run_;
  Types types_;
  const maintenance::Client* client_ = nullptr;
};

}  // namespace

ReviewRun Review(const ClientBounds& bounds, bool correct, const Progress& reviewed) {
  ReviewRun run;
  OpenTables open({&*Access::KVL00100, &*Access::KVL00120, &*Access::KVL01700, &*Access::KVL01800,
                   &*Access::KVL01820});
  const std::vector<Client> clients = ClientsIn(bounds);
  Reviewer reviewer(correct, run);
  for (std::size_t i = 0; i < clients.size(); i += kClientsTogether)
    if (!reviewer.Clients(clients, i, std::min(clients.size(), i + kClientsTogether), reviewed)) break;
  return run;
}

std::string ReviewFailure(const ReviewRun& run) {
  if (!run.failure) return {};
  return *run.failure + "|Los saldos del cliente " + run.unrepaired.value_or("") +
         " no se corrigieron, ni se revisaron los clientes que le siguen; los clientes anteriores quedaron "
         "corregidos.";
}

}  // namespace kvl::maintenance
