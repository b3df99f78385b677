// The upkeep of the receivables ledger, without a window: the purge of paid
// parent movements with their dependants, and the review of client and
// parent balances against their movements with the repair of wrong ones.
//
// Both walk the clients of a range in the order of their key and work on the
// calling thread's buffers. Namespace kvl::maintenance.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/decimal.h"
#include "runtime/core/types.h"

namespace kvl::maintenance {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kNoticeBlank = "A V I S O ";

// A range of clients by number and key. A last number of 0 or a blank last
// key sets no upper end: every client from the first end on is in it.
struct ClientBounds {
  ULONG fromNumber = 0, toNumber = 0;
  std::string fromKey, toKey;

  // The client is within both ends (keys as the client key compares them).
  bool Holds(ULONG number, std::string_view key) const;
};

// Told once per client walked: how many so far and how many in the range.
using Progress = std::function<void(std::size_t done, std::size_t total)>;

// --- The purge -----------------------------------------------------------------

inline constexpr const char* kNothingToPurge = "No hay registros para eliminar . . .";
inline constexpr const char* kPurgeHeading = "Reporte de eliminación de información al ";
inline constexpr const char* kPurgeNotBegun =
    "No se pudo iniciar la eliminación: otra estación está grabando en cuentas por cobrar.|"
    "No se eliminó ningún registro; intente de nuevo . . .";
inline constexpr const char* kPurgeFailed =
    "No se pudo eliminar la información de cuentas por cobrar.|No se eliminó ningún registro . . .";
inline constexpr const char* kKeptHeading =
    "Movimientos saldados que se conservan porque los nombran recibos de ingreso:";
inline constexpr const char* kNoType = "NO DEFINIDO";

// One movement of the purge listing, child or parent.
struct PurgeRow {
  bool child = false;
  ULONG type = 0;           // the movement's own type
  ULONG client = 0;
  std::string key;          // the client's alphanumeric key
  std::string typeName;     // the type's name (20 characters) or "NO DEFINIDO"
  std::string series;       // blank for a child
  ULONG folio = 0;
  LONG date = 0;            // operation date
  std::string description;
  Number amount;
  LONG days = 0;            // a parent's process date minus due date; 0 for a child or no due date
};

struct PurgeRun {
  // The movements deleted (or, simulated, those that would be), each
  // parent after its children, in the order found.
  std::vector<PurgeRow> rows;
  // Paid parents that receipt lines name: kept with their children.
  std::vector<PurgeRow> kept;
  ULONG deleted = 0;  // parents and children deleted
  // Why nothing was deleted (the run was undone whole).
  std::optional<std::string> failure;
};

// The paid parents of the clients in the range (balance 0, operation date
// not after date) with their children. Simulated, nothing is written.
// Otherwise each parent is read again for the change inside one transaction
// and deleted through its relation manager with its children, follow-ups
// and classifier values when it still qualifies; the date of the last purge
// is stored in the same transaction when anything was deleted. A failure
// undoes the whole run.
PurgeRun Purge(const ClientBounds& bounds, LONG date, bool simulated, const Progress& progress = {});

// "Proceso Terminado" with the number of records deleted.
std::string PurgeDone(ULONG deleted);
// A kept parent as the user is told of it: type, series and folio.
std::string KeptLine(const PurgeRow& parent);

// --- The review ----------------------------------------------------------------

inline constexpr const char* kInconsistent =
    "Existe inconsistencia en los saldos de los clientes con sus movimientos . . . ";
inline constexpr const char* kReviewHeading =
    "Reporte de inconsistencia en la información de los Clientes con sus movimientos";
inline constexpr const char* kReviewDone = "Proceso Terminado . . . ";
inline constexpr const char* kMovementsNotSaved = "No se pudo actualizar de movimientos";
inline constexpr const char* kClientsNotSaved = "No se pudo actualizar archivo de clientes . . .";
// Followed by the database's reason: a movement of the client the review could not read.
inline constexpr const char* kLedgerNotRead = "No se pudieron leer todos los movimientos del cliente: ";
inline constexpr const char* kRepairNotBegun =
    "No se pudo iniciar la corrección: otra estación está grabando en cuentas por cobrar . . .";

// The longest finding text kept.
inline constexpr std::size_t kFindingWidth = 60;

struct Finding {
  ULONG client = 0;
  std::string key;
  std::string text;  // at most kFindingWidth characters
  Number stored;     // "Saldo Actual"
  Number computed;   // "Saldo Calculado"
};

struct ReviewRun {
  std::vector<Finding> findings;
  // The balances rewritten, each client's in a transaction of its own.
  std::size_t parentsRepaired = 0, clientsRepaired = 0;
  // The repair that failed: its message and the client whose balances, and
  // those of the clients after it, were not repaired.
  std::optional<std::string> failure;
  std::optional<std::string> unrepaired;
};

// Reviews each client of the range: every parent whose type exists counts
// with its amount and its children's, each by its own type's nature; the
// client's computed balance against its sales terms, each parent's against
// its stored balance. With correct, a client found wrong is repaired in one
// transaction that reads its movements again, so that a movement saved
// meanwhile counts; its terms row is added when it has none. The first
// failed repair ends the review. reviewed is told after each client is read,
// before its repair.
ReviewRun Review(const ClientBounds& bounds, bool correct, const Progress& reviewed = {});

// What a failed repair left: the message, then which balances stay wrong.
std::string ReviewFailure(const ReviewRun& run);

}  // namespace kvl::maintenance
