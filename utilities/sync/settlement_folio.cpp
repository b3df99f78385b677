#include "utilities/sync/settlement_folio.h"

#include <chrono>
#include <optional>
#include <vector>

#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/file_manager.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/error_text.h"
#include "runtime/core/text.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_aliases.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "traffic/settings.h"

namespace kvl::settlementfolio {

namespace {

std::string Failed(FileManager& f) {
  const std::string why(text::Clip(f.File().error().text));
  return why.empty() ? std::string("No se pudo actualizar tabla de ") + f.File().desc().label + " ..." : why;
}

// A record that carries the settlement folio, by its settlement key.
struct Carrier {
  AccessRef table;
  const storage::KeyDesc* key;
  storage::FieldId folio;
};

// Gives every record of the old folio the new one: the first record still
// holding the old folio is read again after each change, so the key being
// changed never moves the read past a record.
std::optional<std::string> Renumber(const Carrier& c, ULONG folio, ULONG nuevo, int& records) {
  FileManager& f = *c.table;
  const storage::FieldDesc& field = c.folio.desc();
  for (;;) {
    f.ClearBuffer();
    field.setInt(f.Buffer(), folio);
    f.SetAt(*c.key);
    if (f.TryNext() != Level::Benign) return std::nullopt;
    if (field.getInt(f.Buffer()) != static_cast<std::int64_t>(folio)) return std::nullopt;
    field.setInt(f.Buffer(), nuevo);
    if (f.TryUpdate() != Level::Benign) return Failed(f);
    ++records;
  }
}

// The tables a change reads and writes, open for its scope.
std::vector<FileManager*> Used() {
  return {Access::KVL03000, Access::KVL03900, Access::KVL13900, Access::KVL03910, Access::KVL03930,
          Access::KVL03940, Access::KVL03950, Access::KVL03960, Access::KVL03600};
}

bool Taken(ULONG nuevo) { return Fetch(Access::KVL13900, KVL03900::PKID_LIQUIDACION, {nuevo}); }

}  // namespace

std::string Refusal(ULONG nuevo) {
  const OpenTables open(Used());
  if (nuevo == 0) return kZero;
  if (Taken(nuevo)) return kTaken;
  return {};
}

Outcome Change(ULONG folio, ULONG nuevo, int waitSeconds) {
  Outcome out;
  const OpenTables open(Used());
  if (nuevo == 0) {
    out.result = Result::Zero;
    return out;
  }
  if (Taken(nuevo)) {
    out.result = Result::Taken;
    return out;
  }
  const auto began = std::chrono::steady_clock::now();
  Transaction t({Access::KVL03000, Access::KVL03900, Access::KVL03910, Access::KVL03930, Access::KVL03940,
                 Access::KVL03950, Access::KVL03960},
                waitSeconds, false);
  const auto finish = [&](Result r) {
    if (r == Result::Changed) {
      if (t.Commit() != Level::Benign) {
        r = Result::FailedOwn;
        out.failure = Failed(*Access::KVL03900);
      }
    } else {
      t.Rollback();
    }
    out.result = r;
    if (r != Result::Changed) out.records = 0;
    out.lockSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return out;
  };
  if (!t.Begun()) {
    out.result = Result::NotBegun;
    return out;
  }
  // The settlements' highest folio read under the transaction: on the server
  // a second station renumbering waits here until this change ends, then
  // finds the new folio taken.
  std::int64_t highest = 0;
  Access::KVL03900->ClearBuffer();
  (void)Access::KVL03900->File().highest(KVL03900::PKID_LIQUIDACION, 0, highest);
  if (Taken(nuevo)) return finish(Result::Taken);
  if (!FetchForUpdate(KVL03900::PKID_LIQUIDACION, {folio})) return finish(Result::Gone);
  const Carrier carriers[] = {{Access::KVL03910, &KVL03910::FKID_LIQUIDACION, KVL03910::F::KVL03924},
                              {Access::KVL03930, &KVL03930::FKID_LIQUIDACION, KVL03930::F::KVL03945},
                              {Access::KVL03940, &KVL03940::FKID_LIQUIDACION, KVL03940::F::KVL03960},
                              {Access::KVL03950, &KVL03950::FKID_LIQUIDACION, KVL03950::F::KVL03960},
                              {Access::KVL03960, &KVL03960::FKID_LIQUIDACION, KVL03960::F::KVL03980}};
  for (const Carrier& c : carriers) {
    std::optional<std::string> failure;
    const std::optional<std::string> thrown = ErrorThrownBy([&] { failure = Renumber(c, folio, nuevo, out.records); });
    if (thrown) failure = thrown;
    if (failure) {
      out.failure = *failure;
      return finish(Result::Failed);
    }
  }
  LIQ.KVL03901 = nuevo;
  if (Access::KVL03900->TryUpdate() != Level::Benign) {
    out.failure = Failed(*Access::KVL03900);
    return finish(Result::FailedOwn);
  }
  // The last settlement folio is only raised; the settings record is read
  // for the change, and only that field differs from what is stored.
  if (ReadTrafficSettings()) {
    if (!Access::KVL03000->File().lockCurrent()) {
      out.failure = Failed(*Access::KVL03000);
      return finish(Result::FailedOwn);
    }
    if (CTRA.KVL03003 < nuevo) {
      CTRA.KVL03003 = nuevo;
      if (Access::KVL03000->TryUpdate() != Level::Benign) {
        out.failure = Failed(*Access::KVL03000);
        return finish(Result::FailedOwn);
      }
    }
  }
  return finish(Result::Changed);
}

std::string DriverName(ULONG driver) {
  const OpenTables open({Access::KVL03600});
  if (!Fetch(KVL03600::PKID_OPERADOR, {driver})) return kNoDriver;
  return std::string(text::Clip(text::Truncate(TOPE.KVL03402.View(), 40)));
}

}  // namespace kvl::settlementfolio
