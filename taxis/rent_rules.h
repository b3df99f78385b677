// The taxi office's daily rules: on which weekdays a driver owes rent and
// the savings contribution and how much, whether the day's rent was already
// paid, a driver's debt ledger (one account per driver and movement type,
// balance = initial + charges - credits), the lines proposed for a new
// remittance or provisional ticket, its totals, and its save: header, lines
// and the ledger posting in one transaction, the day's checks made again
// inside it. Callable without a window.
//
// A remittance and a provisional ticket share one layout; `Paper` says
// which tables one works on (KVL20800 with KVL20820/KVL20810, or KVL20850
// with KVL20870/KVL20860).
//
// The rent of a day is paid once: a remittance of the date with rent other
// than 0 counts, whichever of the driver's remittances of that date it is,
// except one made from a provisional ticket whose rent settled the rent a
// cash cut had found unpaid (that rent belongs to the cut's day). Such a
// ticket's rent was charged by the cut, so its posting credits what was
// paid and charges nothing again.
//
// The save itself is the document kind RentPaperDocument (rent_paper_document.h).
//
// Namespace kvl::taxis.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/abc/files/document.h"
#include "runtime/abc/files/record.h"
#include "runtime/core/decimal.h"
#include "runtime/core/types.h"
#include "tables/taxi_receipts.h"
#include "tables/taxis.h"

namespace kvl::taxis {

enum class Paper { Remittance, Ticket };

// 0 Sunday .. 6 Saturday: the day number modulo 7, made non-negative.
int Weekday(std::int64_t date);
// "Domingo" .. "Sábado".
std::string WeekdayName(int weekday);
// dd/mm/yyyy.
std::string DateText(ULONG date);

// The settings record (cleared when there is none: no rent day at all).
KVL20000 ReadSettings();
bool RentDay(const KVL20000& settings, ULONG date);
bool SavingsDay(const KVL20000& settings, ULONG date);
// The driver's taxi data; nothing when he has none.
std::optional<KVL20400> DriverTaxi(ULONG driver);
bool DriverRentDay(const KVL20400& taxi, ULONG date);

// The remittance of the driver and date (not `leaveOut`) whose rent counts
// as that day's rent; 0 when none.
ULONG RentPaidBy(ULONG driver, ULONG date, ULONG leaveOut = 0);
// The same for the savings contribution.
ULONG SavingsPaidBy(ULONG driver, ULONG date, ULONG leaveOut = 0);

// The daily rent: the driver's own, else the unit's, else the general one.
Number DailyRent(const KVL20000& settings, const std::optional<KVL20400>& taxi, ULONG unit);

// A proposed amount: none when the day is not due (the field keeps its
// value), else the amount (0 when already paid that day).
struct Due {
  bool due = false;
  Number amount;
};
// charged: the day's payment is tested (remittances); tickets do not.
Due RentDue(const KVL20000& settings, ULONG driver, ULONG unit, ULONG date, bool charged = true);
Due SavingsDue(const KVL20000& settings, ULONG driver, ULONG date, bool charged = true);

// Balance of the driver's last ledger row of the type whose balance is not
// 0; 0 when none.
Number PreviousBalance(ULONG driver, ULONG type);
// The driver's account of the type: his first ledger row of it; none when
// he has none. Read into TSADE.
std::optional<std::int64_t> Account(ULONG driver, ULONG type);
// Sum of the balances of the driver's rows of the type.
Number AccountBalance(ULONG driver, ULONG type);

// One line of a remittance or ticket.
struct Line {
  ULONG type = 0;
  Number initial, amount, final_;
  ULONG authoriser = 0;
  std::string notes;
  friend bool operator==(const Line&, const Line&) = default;
};

// What a new paper proposes when its driver is chosen.
struct Proposal {
  std::vector<Line> charges, credits;
  std::optional<Number> rent, savings;  // set: the field takes it
};
// Open debts (one line per type with a balance, its nature deciding the
// list), then the rent line and the savings line. A ticket's rent comes
// from the cash-cut line of its date and driver when there is one.
Proposal Propose(Paper paper, ULONG driver, ULONG unit, ULONG date);
// The three steps of a proposal, in that order. BuscaAdeudos replaces both
// lists with the open debts; BuscaRenta and BuscaAhorro set the field and
// put their charge line when the day is due.
void BuscaAdeudos(ULONG driver, Proposal& p);
void BuscaRenta(Paper paper, ULONG driver, ULONG unit, ULONG date, Proposal& p);
void BuscaAhorro(Paper paper, ULONG driver, ULONG date, Proposal& p);
// A charge type: its nature, without trailing blanks, is "Cargo".
bool ChargeType(ULONG type);

struct Totals {
  Number charges, credits, paid;
  friend bool operator==(const Totals&, const Totals&) = default;
};
Totals Total(const std::vector<Line>& charges, const std::vector<Line>& credits);

// The paper's header as plain values (read from and written to its buffer).
struct Header {
  ULONG number = 0, date = 0, collaborator = 0, driver = 0, unit = 0;
  Number charges, credits, paid, rent, savings;
  BYTE printed = 0;
  ULONG closed = 0;  // a remittance's cut date; a ticket's remittance
};
Header ReadHeader(Paper paper);
void WriteHeader(Paper paper, const Header& header);

// The posting of a new paper's charge lines to the driver's ledger (each
// account posted once) and of its rent to his absences. Inside the caller's
// transaction; false, with the failure's text, when a write fails.
bool Post(Paper paper, const Header& header, const std::vector<Line>& charges, SaveFailure& failure);

// Why a new paper cannot be captured on the date ("" when it can).
std::string InsertRefusal(Paper paper, ULONG date);
// Why the stored paper cannot be changed or deleted ("" when it can).
std::string ChangeRefusal(Paper paper, const Header& stored);

// A line as a record of its table (charge or credit line of the paper)
// and back.
RecordCopy LineRecord(Paper paper, bool charge, ULONG number, const Line& line);
Line LineFromRecord(Paper paper, bool charge, const void* record);

// Marks the stored paper printed, in a transaction of its own; false when
// it cannot.
bool MarkPrinted(Paper paper, ULONG number);

// Lines of a stored paper, in key order.
std::vector<Line> StoredLines(Paper paper, bool charges, ULONG number);

// Texts.
inline constexpr const char* kDebtsNotUpdated = "No se pudo actualizar tabla de adeudos ...";
inline constexpr const char* kDriversNotUpdated = "No se pudo actualizar tabla de operadores ...";

}  // namespace kvl::taxis
