// The rent and savings rules, the debt ledger and the save of a remittance
// or provisional ticket.
#include "taxis/rent_rules.h"
#include "taxis/rent_paper_document.h"

#include <algorithm>

#include "common/nouns/nouns.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "tables/drivers_routes.h"
#include "tables/units.h"

namespace kvl::taxis {

// Maps a day number to 0 (Domingo) through 6 (Sábado). The second +7 and % 7 are for negative
// values, where C++ gives a negative remainder: 8 gives 1, and -1 gives -1 + 7 = 6.
int Weekday(std::int64_t date) { return static_cast<int>(((date % 7) + 7) % 7); }

std::string WeekdayName(int weekday) {
  static const char* const names[] = {"Domingo", "Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado"};
  // Reduced through Weekday again, so an index outside 0 to 6 cannot run past the table.
  return names[Weekday(weekday)];
}

std::string DateText(ULONG date) { return Format(static_cast<std::int64_t>(date), Picture::Of("d06")); }

// Returns the first settings row, or a blank record when none can be read. With its day flags at
// zero a blank record makes RentDay false for each date, so InsertRefusal then turns new papers
// down. TCTRL is overwritten and not put back, unlike the buffers other readers here save.
KVL20000 ReadSettings() {
  FileManager& f = *Access::KVL20000;
  OpenTables open({&f});
  f.ClearBuffer();
  if (f.Set() != Level::Benign || f.TryNext() != Level::Benign) return KVL20000{};
  return TCTRL;
}

bool RentDay(const KVL20000& s, ULONG date) {
  // The flags must stay in Sunday-first order to match Weekday: a date whose remainder is 1 reads
  // KVL20002.
  const BYTE days[] = {s.KVL20001, s.KVL20002, s.KVL20003, s.KVL20004, s.KVL20005, s.KVL20006, s.KVL20007};
  return days[Weekday(date)] != 0;
}

bool SavingsDay(const KVL20000& s, ULONG date) {
  const BYTE days[] = {s.KVL20012, s.KVL20013, s.KVL20014, s.KVL20015, s.KVL20016, s.KVL20017, s.KVL20018};
  return days[Weekday(date)] != 0;
}

// Gives a copy of the driver's row, or nothing for driver 0 or a driver without one. DAOPE is put
// back afterwards, so callers may ask while that buffer is in use.
std::optional<KVL20400> DriverTaxi(ULONG driver) {
  OpenTables open({&*Access::KVL20400});
  const KVL20400 shown = DAOPE;
  std::optional<KVL20400> found;
  if (driver != 0 && Fetch(KVL20400::PKID_OPERADOR, driver)) found = DAOPE;
  DAOPE = shown;
  return found;
}

// The driver's own rent days, used by RentDue to decide whether he owes. RentDay reads the general
// calendar instead, which decides whether a paper may be entered at all.
bool DriverRentDay(const KVL20400& t, ULONG date) {
  const BYTE days[] = {t.KVL20403, t.KVL20404, t.KVL20405, t.KVL20406, t.KVL20407, t.KVL20408, t.KVL20409};
  return days[Weekday(date)] != 0;
}

namespace {

// A remittance made from a provisional ticket whose rent settled the rent
// the cash cut of the ticket's date found unpaid.
bool SettlesCutRent(ULONG remittance, ULONG driver) {
  FileManager& tickets = *Access::KVL20850;
  OpenTables open({&tickets, &*Access::KVL20910});
  const KVL20850 shown = PMREM;
  const KVL20910 line = TDCOR;
  bool settles = false;
  // Walks the tickets whose closing value is this remittance. The cut row is looked up by the
  // ticket's date, not the remittance's, and TDCOR is looked at just when that fetch succeeds.
  // Returning !settles ends the walk at the first match.
  ReadEqual(tickets, KVL20850::FKID_FCIERRE, 1, [remittance] { PMREM.KVL20815 = remittance; }, [&] {
    settles = PMREM.KVL20804 == driver && Number(PMREM.KVL20809) != Number(0) &&
              Fetch(KVL20910::PKCORTE, PMREM.KVL20802, driver) && Number(TDCOR.KVL20913) != Number(0);
    return !settles;
  });
  PMREM = shown;
  TDCOR = line;
  return settles;
}

// The first remittance of the driver and date (not leaveOut) whose amount
// (rent or savings) is not 0 and counts for that day.
ULONG PaidBy(ULONG driver, ULONG date, ULONG leaveOut, bool rent) {
  // Reads through KVL21800 and its buffer AMREM, which leaves the header being edited in MREM
  // untouched.
  FileManager& all = *Access::KVL21800;
  OpenTables open({&all});
  std::vector<ULONG> candidates;
  ReadEqual(all, KVL21800::FKID_OPERADOR, 1, [driver] { AMREM.KVL20804 = driver; }, [&] {
    // leaveOut keeps a remittance that is being saved again from being found as its own earlier
    // payment.
    if (AMREM.KVL20802 != date || AMREM.KVL20801 == leaveOut) return true;
    if (Number(rent ? AMREM.KVL20809 : AMREM.KVL20810) != Number(0)) candidates.push_back(AMREM.KVL20801);
    return true;
  });
  // Candidates are tested after the scan, so the reads SettlesCutRent makes do not run inside it.
  // For rent, if 41 and 57 both carry an amount but 41 settled a cut's rent, the answer is 57. For
  // savings the first candidate is taken as it is; 0 means nobody paid.
  for (ULONG r : candidates)
    if (!rent || !SettlesCutRent(r, driver)) return r;
  return 0;
}

}  // namespace

ULONG RentPaidBy(ULONG driver, ULONG date, ULONG leaveOut) { return PaidBy(driver, date, leaveOut, true); }
ULONG SavingsPaidBy(ULONG driver, ULONG date, ULONG leaveOut) { return PaidBy(driver, date, leaveOut, false); }

// The most specific nonzero amount wins: settings first, then the unit, then the driver's row.
// With 300 in the settings and 350 on the unit, a driver amount of 0 gives 350 and one of 400
// gives 400. Zero therefore means "not set" and cannot express a free unit.
Number DailyRent(const KVL20000& settings, const std::optional<KVL20400>& taxi, ULONG unit) {
  Number rent = settings.KVL20008;
  if (unit != 0) {
    OpenTables open({&*Access::KVL20100});
    const KVL20100 shown = DAUNI;
    if (Fetch(KVL20100::PKID_UNIDAD, unit) && Number(DAUNI.KVL20102) != Number(0)) rent = DAUNI.KVL20102;
    DAUNI = shown;
  }
  if (taxi && Number(taxi->KVL20411) != Number(0)) rent = taxi->KVL20411;
  return rent;
}

// Two results carry no money but differ: {} says no rent applies that day, {true, 0} says it
// applies and was already paid. `charged` turns on the search for that earlier payment; BuscaRenta
// sets it for remittances and not for tickets.
Due RentDue(const KVL20000& settings, ULONG driver, ULONG unit, ULONG date, bool charged) {
  const std::optional<KVL20400> taxi = DriverTaxi(driver);
  if (!taxi || !DriverRentDay(*taxi, date)) return {};
  if (charged && RentPaidBy(driver, date) != 0) return {true, Number(0)};
  return {true, DailyRent(settings, taxi, unit)};
}

// Savings need a driver row with KVL20402 set and follow the general savings calendar, not the
// driver's rent days. The driver's own amount is used when nonzero, otherwise the one in the
// settings.
Due SavingsDue(const KVL20000& settings, ULONG driver, ULONG date, bool charged) {
  const std::optional<KVL20400> taxi = DriverTaxi(driver);
  if (!taxi || taxi->KVL20402 == 0 || !SavingsDay(settings, date)) return {};
  if (charged && SavingsPaidBy(driver, date) != 0) return {true, Number(0)};
  return {true, Number(taxi->KVL20410) != Number(0) ? Number(taxi->KVL20410) : Number(settings.KVL20009)};
}

namespace {

// Opening balance plus charges minus credits: 500 + 200 - 150 gives 550. Post changes the last two
// fields on an existing row and leaves the opening one alone.
Number Balance(const KVL20600& row) { return Number(row.KVL20608) + Number(row.KVL20609) - Number(row.KVL20610); }

// Calls each(row, position) for every ledger row of the driver in key order.
template <class F>
void EachRow(ULONG driver, F each) {
  FileManager& rows = *Access::KVL20600;
  OpenTables open({&rows});
  // The callback returns true to go on and false to stop. Its row is the shared TSADE buffer, so
  // anything needed after the next read must be copied, and TSADE is left changed when the walk
  // ends.
  ReadEqual(rows, KVL20600::FKID_OPERADOR, 1, [driver] { TSADE.KVL20605 = driver; },
            [&] { return each(static_cast<const KVL20600&>(TSADE), rows.Position()); });
}

}  // namespace

// The last nonzero balance of the type, not a sum: rows of 120, 0, 80 and 0 give 80, where
// AccountBalance gives 200. Zero when no row has a balance.
Number PreviousBalance(ULONG driver, ULONG type) {
  Number last;
  EachRow(driver, [&](const KVL20600& row, std::int64_t) {
    if (row.KVL20606 == type && Balance(row) != Number(0)) last = Balance(row);
    return true;
  });
  return last;
}

std::optional<std::int64_t> Account(ULONG driver, ULONG type) {
  std::optional<std::int64_t> found;
  KVL20600 first{};
  EachRow(driver, [&](const KVL20600& row, std::int64_t position) {
    if (row.KVL20606 != type) return true;
    found = position;
    first = row;
    return false;
  });
  // Post takes the row's key from TSADE after this call, so the buffer is set to the row that was
  // found, whatever the walk left in it.
  if (found) TSADE = first;
  return found;
}

Number AccountBalance(ULONG driver, ULONG type) {
  Number sum;
  EachRow(driver, [&](const KVL20600& row, std::int64_t) {
    if (row.KVL20606 == type) sum = sum + Balance(row);
    return true;
  });
  return sum;
}

// An unknown type answers false, the same as a credit type. The stored word is clipped first
// because trailing blanks would spoil the comparison.
bool ChargeType(ULONG type) {
  OpenTables open({&*Access::KVL20700});
  const KVL20700 shown = TTMOV;
  const bool charge = Fetch(KVL20700::PKID_TMOVTO, type) && text::Clip(TTMOV.KVL20703.View()) == "Cargo";
  TTMOV = shown;
  return charge;
}

namespace {

// The line of the type in lines, added when missing.
Line& LineOf(std::vector<Line>& lines, ULONG type) {
  // The reference points into the vector and dies with the next push_back that reallocates, so
  // finish with one line before asking for another.
  for (Line& l : lines)
    if (l.type == type) return l;
  lines.push_back(Line{.type = type});
  return lines.back();
}

}  // namespace

// Proposes one line per movement type that still has a balance, unpaid as yet: initial and final
// are both that balance. Types without a KVL20700 row are left out. Only the two lists are reset;
// p.rent and p.savings keep their values.
void BuscaAdeudos(ULONG driver, Proposal& p) {
  p.charges.clear();
  p.credits.clear();
  OpenTables open({&*Access::KVL20700});
  const KVL20700 shown = TTMOV;
  EachRow(driver, [&](const KVL20600& row, std::int64_t) {
    const Number balance = Balance(row);
    if (balance == Number(0)) return true;
    const ULONG type = row.KVL20606;
    if (!Fetch(KVL20700::PKID_TMOVTO, type)) return true;
    std::vector<Line>& list = text::Clip(TTMOV.KVL20703.View()) == "Cargo" ? p.charges : p.credits;
    // The first nonzero row of a type in key order sets its line and later ones are passed over:
    // rows of 0, 150 and 90 propose 150.
    for (const Line& l : list)
      if (l.type == type) return true;
    list.push_back(Line{.type = type, .initial = balance, .final_ = balance});
    return true;
  });
  TTMOV = shown;
}

// For a ticket, the cut's row for that date and driver decides alone when it exists, even with a
// rent of zero. Without one, and for a remittance, the rent comes from RentDue.
void BuscaRenta(Paper paper, ULONG driver, ULONG unit, ULONG date, Proposal& p) {
  const KVL20000 settings = ReadSettings();
  const ULONG rentType = settings.KVL20010;
  if (paper == Paper::Ticket) {
    OpenTables open({&*Access::KVL20910});
    const KVL20910 shown = TDCOR;
    const bool fromCut = Fetch(KVL20910::PKCORTE, date, driver);
    if (fromCut) {
      const Number rent = TDCOR.KVL20913;
      p.rent = rent;
      if (rent != Number(0)) {
        Line& l = LineOf(p.charges, rentType);
        // TDCOR still holds the cut's row here; it is restored below, before the early return.
        // With KVL20915 at 900 and a rent of 300 the line ends at 600.
        l.initial = TDCOR.KVL20915;
        l.amount = rent;
        l.final_ = l.initial - rent;
      }
    }
    TDCOR = shown;
    if (fromCut) return;
  }
  const Due rent = RentDue(settings, driver, unit, date, paper == Paper::Remittance);
  if (rent.due) {
    p.rent = rent.amount;
    if (rent.amount != Number(0)) {
      Line& l = LineOf(p.charges, rentType);
      // Replaces the figures BuscaAdeudos may have put on this line, so the old debt is not
      // counted twice: a previous 200 plus a rent of 300 gives initial 500, amount 300 and final
      // 200.
      l.initial = PreviousBalance(driver, rentType) + rent.amount;
      l.amount = rent.amount;
      l.final_ = l.initial - rent.amount;
    }
  }
}

void BuscaAhorro(Paper paper, ULONG driver, ULONG date, Proposal& p) {
  const KVL20000 settings = ReadSettings();
  const ULONG savingsType = settings.KVL20011;
  const Due savings = SavingsDue(settings, driver, date, paper == Paper::Remittance);
  if (savings.due) {
    p.savings = savings.amount;
    if (savings.amount != Number(0)) {
      Line& l = LineOf(p.charges, savingsType);
      const Number previous = PreviousBalance(driver, savingsType);
      l.amount = savings.amount;
      // On a remittance the savings raise the balance, on a ticket they are charged and paid at
      // once. From a previous 100 and savings of 50, a remittance goes 100 to 150 and a ticket 150
      // to 100. Post applies the same split to the ledger.
      if (paper == Paper::Remittance) {
        l.initial = previous;
        l.final_ = previous + savings.amount;
      } else {
        l.initial = previous + savings.amount;
        l.final_ = l.initial - savings.amount;
      }
    }
  }
}

Proposal Propose(Paper paper, ULONG driver, ULONG unit, ULONG date) {
  Proposal p;
  // Must run first: it empties both lists, and the two steps after it reuse or add lines in what
  // it leaves.
  BuscaAdeudos(driver, p);
  BuscaRenta(paper, driver, unit, date, p);
  BuscaAhorro(paper, driver, date, p);
  return p;
}

Totals Total(const std::vector<Line>& charges, const std::vector<Line>& credits) {
  Totals t;
  for (const Line& l : charges) t.charges = t.charges + l.amount;
  for (const Line& l : credits) t.credits = t.credits + l.amount;
  // Charges of 500 with credits of 120 give 380; the result goes negative when the credits are
  // larger.
  t.paid = t.charges - t.credits;
  return t;
}

namespace {

template <class H>
Header HeaderFrom(const H& h) {
  // Filled by position, so this order must match the member order of Header, and HeaderTo must be
  // kept in step with it.
  return {h.KVL20801, h.KVL20802, h.KVL20803, h.KVL20804, h.KVL20805, h.KVL20806,
          h.KVL20807, h.KVL20808, h.KVL20809, h.KVL20810, h.KVL20811, h.KVL20815};
}
// Writes just the fields Header carries. KVL20812, KVL20813 and KVL20814 are not among them and
// keep whatever the buffer holds.
template <class H>
void HeaderTo(H& h, const Header& v) {
  h.KVL20801 = v.number;
  h.KVL20802 = v.date;
  h.KVL20803 = v.collaborator;
  h.KVL20804 = v.driver;
  h.KVL20805 = v.unit;
  h.KVL20806 = v.charges;
  h.KVL20807 = v.credits;
  h.KVL20808 = v.paid;
  h.KVL20809 = v.rent;
  h.KVL20810 = v.savings;
  h.KVL20811 = v.printed;
  h.KVL20815 = v.closed;
}

template <class R>
void ChargeTo(R& r, ULONG number, const Line& l) {
  r.KVL20821 = number;
  r.KVL20822 = l.type;
  r.KVL20823 = l.initial;
  r.KVL20824 = l.amount;
  r.KVL20825 = l.final_;
  r.KVL20826 = l.authoriser;
  r.KVL20827 = l.notes;
}
// The field names repeat with other meanings: KVL20811 is the paper number in a credit record but
// the printed flag in a header, and KVL20815 is a final balance here but the closing value there.
// Do not pass a header to this template.
template <class R>
void CreditTo(R& r, ULONG number, const Line& l) {
  r.KVL20811 = number;
  r.KVL20812 = l.type;
  r.KVL20813 = l.initial;
  r.KVL20814 = l.amount;
  r.KVL20815 = l.final_;
  r.KVL20816 = l.authoriser;
  r.KVL20817 = l.notes;
}
template <class R>
Line ChargeFrom(const R& r) {
  return {r.KVL20822, r.KVL20823, r.KVL20824, r.KVL20825, r.KVL20826, std::string(r.KVL20827.Clip())};
}
template <class R>
Line CreditFrom(const R& r) {
  return {r.KVL20812, r.KVL20813, r.KVL20814, r.KVL20815, r.KVL20816, std::string(r.KVL20817.Clip())};
}

// Reads the lines of a paper through a key on its number.
template <class R>
std::vector<Line> LinesOf(AccessRef table, const storage::KeyDesc& key, R& buffer, ULONG R::*number, ULONG value,
                          Line (*from)(const R&)) {
  FileManager& f = *table;
  OpenTables open({&f});
  std::vector<Line> lines;
  // The buffer may belong to a line someone is working on, so it is copied before the scan and put
  // back after it.
  const R shown = buffer;
  ReadEqual(f, key, 1, [&] { buffer.*number = value; }, [&] {
    lines.push_back(from(buffer));
    return true;
  });
  buffer = shown;
  return lines;
}

}  // namespace

Header ReadHeader(Paper paper) { return paper == Paper::Remittance ? HeaderFrom(MREM) : HeaderFrom(PMREM); }

void WriteHeader(Paper paper, const Header& header) {
  if (paper == Paper::Remittance)
    HeaderTo(MREM, header);
  else
    HeaderTo(PMREM, header);
}

RecordCopy LineRecord(Paper paper, bool charge, ULONG number, const Line& line) {
  if (paper == Paper::Remittance) {
    if (charge) {
      KVL20820 r{};
      ChargeTo(r, number, line);
      return RecordCopy(desc::KVL20820, &r);
    }
    KVL20810 r{};
    CreditTo(r, number, line);
    return RecordCopy(desc::KVL20810, &r);
  }
  if (charge) {
    KVL20870 r{};
    ChargeTo(r, number, line);
    return RecordCopy(desc::KVL20870, &r);
  }
  KVL20860 r{};
  CreditTo(r, number, line);
  return RecordCopy(desc::KVL20860, &r);
}

// The pointer is cast on the word of `paper` and `charge`, so both must match the kind of record
// behind it; nothing can check that here.
Line LineFromRecord(Paper paper, bool charge, const void* record) {
  if (paper == Paper::Remittance)
    return charge ? ChargeFrom(*static_cast<const KVL20820*>(record)) : CreditFrom(*static_cast<const KVL20810*>(record));
  return charge ? ChargeFrom(*static_cast<const KVL20870*>(record)) : CreditFrom(*static_cast<const KVL20860*>(record));
}

// Sets the printed flag in a transaction of its own, reading the stored row afresh under lock. On
// success the header buffer holds that stored row; on failure it gets back what it held before.
// The failure details are dropped and the caller learns just true or false.
bool MarkPrinted(Paper paper, ULONG number) {
  FileManager& f = paper == Paper::Remittance ? *Access::KVL20800 : *Access::KVL20850;
  OpenTables open({&f});
  const RecordCopy kept = f.SaveBuffer();
  Transaction t({&f}, 1, false);
  bool done = t.Begun();
  if (done) {
    SaveFailure quiet;
    if (paper == Paper::Remittance) {
      done = FetchForUpdate(KVL20800::PKID_REMISION, number);
      // Set even when the fetch failed, which has no effect: `done` then stops the write and the
      // buffer is restored below.
      MREM.KVL20811 = 1;
    } else {
      done = FetchForUpdate(KVL20850::PKID_REMISION, number);
      PMREM.KVL20811 = 1;
    }
    done = done && SaveWrite(f, true, quiet) && t.Commit() == Level::Benign;
    if (!done) t.Rollback();
  }
  if (!done) f.RestoreBuffer(kept);
  return done;
}

std::vector<Line> StoredLines(Paper paper, bool charges, ULONG number) {
  if (paper == Paper::Remittance)
    return charges ? LinesOf(Access::KVL20820, KVL20820::PKMOVIMIENTO, DAREM, &KVL20820::KVL20821, number,
                             &ChargeFrom<KVL20820>)
                   : LinesOf(Access::KVL20810, KVL20810::PKMOVIMIENTO, DCREM, &KVL20810::KVL20811, number,
                             &CreditFrom<KVL20810>);
  return charges ? LinesOf(Access::KVL20870, KVL20870::PKMOVIMIENTO, PDAREM, &KVL20870::KVL20821, number,
                           &ChargeFrom<KVL20870>)
                 : LinesOf(Access::KVL20860, KVL20860::PKMOVIMIENTO, PDCREM, &KVL20860::KVL20811, number,
                           &CreditFrom<KVL20860>);
}

// Carries the charge lines of a new paper into the driver's ledger. It opens no transaction
// itself; it runs from tables_.after, and false with `failure` filled reports that a write did not
// go through.
bool Post(Paper paper, const Header& h, const std::vector<Line>& charges, SaveFailure& failure) {
  const auto failed = [&failure](const char* text) {
    failure = {};
    failure.text = text;
    failure.caption = "A V I S O";
    return false;
  };
  FileManager& ledger = *Access::KVL20600;
  FileManager& taxi = *Access::KVL20400;
  OpenTables open({&ledger, &taxi, &*Access::KVL20910});
  const KVL20000 settings = ReadSettings();
  // A driver without a KVL20400 row is passed over, while a row that is found but cannot be
  // written fails the posting.
  if (Number(h.rent) != Number(0) && FetchForUpdate(KVL20400::PKID_OPERADOR, h.driver)) {
    DAOPE.KVL20425 = 0;
    SaveFailure quiet;
    if (!SaveWrite(taxi, true, quiet)) return failed(kDriversNotUpdated);
  }
  // A ticket's rent that settles the cut's unpaid rent was charged by the cut.
  bool rentCharged = false;
  if (paper == Paper::Ticket) {
    const KVL20910 shown = TDCOR;
    rentCharged = Fetch(KVL20910::PKCORTE, h.date, h.driver) && Number(TDCOR.KVL20913) != Number(0);
    TDCOR = shown;
  }
  std::vector<Line> ordered = charges;
  // Sorting a copy leaves the caller's order alone and makes saves take ledger rows in the same
  // type order, which lowers the chance of two stations each holding a row the other waits for.
  std::sort(ordered.begin(), ordered.end(), [](const Line& a, const Line& b) { return a.type < b.type; });
  for (const Line& l : ordered) {
    // Both must be zero to skip. A line with nothing paid but a final balance goes on, so that it
    // can open an account.
    if (l.amount == Number(0) && l.final_ == Number(0)) continue;
    if (const std::optional<std::int64_t> at = Account(h.driver, l.type)) {
      // Account has left the found row in TSADE; its key is used to read the row again, now for
      // update, so the sums start from current figures.
      if (!FetchForUpdate(KVL20600::PKID_MOVIMIENTO, TSADE.KVL20601)) return failed(kDebtsNotUpdated);
      Number charged = TSADE.KVL20609, credited = TSADE.KVL20610;
      // The rent is added as a charge and the line's amount as a credit. From a balance of 200, a
      // rent of 300 with 300 paid ends at 200, with 250 paid at 250. When the cut already charged
      // the rent, the payment alone is posted.
      if (l.type == settings.KVL20010 && !rentCharged) charged = charged + h.rent;
      if (l.type == settings.KVL20011) charged = charged + h.savings;
      // Savings on a remittance are not credited, so the balance grows: 100 with savings of 50
      // becomes 150. On a ticket both sides move and it stays at 100.
      if (l.type != settings.KVL20011 || paper == Paper::Ticket) credited = credited + l.amount;
      TSADE.KVL20609 = charged;
      TSADE.KVL20610 = credited;
      SaveFailure quiet;
      if (!SaveWrite(ledger, true, quiet)) return failed(kDebtsNotUpdated);
    } else if (l.final_ != Number(0)) {
      // Clears what the ledger walk left in TSADE. The new row opens with the remainder, not the
      // charge: 500 charged and 200 paid opens at 300. A line paid in full with no account creates
      // no row.
      ledger.ClearBuffer();
      TSADE.KVL20602 = h.date;
      TSADE.KVL20603 = h.collaborator;
      TSADE.KVL20604 = 0;
      TSADE.KVL20605 = h.driver;
      TSADE.KVL20606 = l.type;
      TSADE.KVL20607 = std::string(paper == Paper::Remittance ? "saldo de la remisión " : "saldo del ticket ") +
                       Format(static_cast<std::int64_t>(h.number), Picture::Of("n_6"));
      TSADE.KVL20608 = l.final_;
      SaveFailure quiet;
      if (!SaveWrite(ledger, false, quiet)) return failed(kDebtsNotUpdated);
    }
  }
  return true;
}

// An empty string means the paper may be added. The cut is tested before the weekday, so a date
// failing both gets the message about the cut.
std::string InsertRefusal(Paper paper, ULONG date) {
  OpenTables open({&*Access::KVL21900});
  const bool cut = Fetch(Access::KVL21900, KVL20900::PKFCORTE, date);
  if (paper == Paper::Remittance && cut) return "Ya realizó el corte del día " + DateText(date) + " ...";
  if (paper == Paper::Ticket && !cut) return "No ha realizado el corte del día " + DateText(date) + " ...";
  if (!RentDay(ReadSettings(), date))
    return std::string(paper == Paper::Remittance ? "No puede registrar remisiones en " : "No puede registrar Tickets en ") +
           WeekdayName(Weekday(date)) + " ...";
  return "";
}

// Closed is tested before printed, so a paper that is both reports the closing. The value is a
// date for a remittance, shown as one, and a remittance number for a ticket.
std::string ChangeRefusal(Paper paper, const Header& stored) {
  if (paper == Paper::Remittance) {
    if (stored.closed != 0) return "La remisión ya esta incluida en el corte del día " + DateText(stored.closed) + " ...";
    if (stored.printed != 0) return "La remisión ya esta impresa ...";
    return "";
  }
  if (stored.closed != 0)
    return "El ticket ya esta incluido en la remisión " + std::to_string(stored.closed) + " ...";
  if (stored.printed != 0) return "El ticket ya esta impreso ...";
  return "";
}

RentPaperDocument::RentPaperDocument(Paper paper)
    : paper_(paper), tables_(paper == Paper::Remittance ? Relate::KVL20800 : Relate::KVL20850) {
  // Charges are list 0 and credits list 1; Save adds its records by those numbers, so the order
  // here must not change alone.
  if (paper == Paper::Remittance)
    tables_.lines = {LineTable{Relate::KVL20820, &KVL20820::PKMOVIMIENTO}, LineTable{Relate::KVL20810, &KVL20810::PKMOVIMIENTO}};
  else
    tables_.lines = {LineTable{Relate::KVL20870, &KVL20870::PKMOVIMIENTO}, LineTable{Relate::KVL20860, &KVL20860::PKMOVIMIENTO}};
  tables_.further = {Access::KVL20600, Access::KVL20400, Access::KVL21800, Access::KVL21900, Access::KVL20000,
                     Access::KVL03600, Access::KVL20910, Access::KVL20100, Access::KVL20700};
  // The rent check of a remittance reads tickets through SettlesCutRent. A ticket's document has
  // KVL20850 as its main table already.
  if (paper == Paper::Remittance) tables_.further.push_back(Access::KVL20850);
  tables_.logoutSeconds = 1;
  // The day and the stored row as they are now; the driver's row held so
  // that a second station saving for him waits and then sees this one.
  tables_.before = [this](SaveFailure& failure) {
    // The checks below read through shared buffers, so the header is held in h and written back on
    // each way out, refused or accepted.
    Header h = ReadHeader(paper_);
    const auto refuse = [&](std::string text) {
      WriteHeader(paper_, h);
      refusal_ = std::move(text);
      failure.text = refusal_;
      failure.caption = "A V I S O";
      return false;
    };
    if (h.driver != 0) {
      const KVL03600 shown = TOPE;
      // The result is not looked at: a driver without a row does not stop the save. TOPE gets its
      // former contents back.
      FetchForUpdate(KVL03600::PKID_OPERADOR, h.driver);
      TOPE = shown;
    }
    if (inserting_) {
      if (const std::string why = InsertRefusal(paper_, h.date); !why.empty()) return refuse(why);
    } else {
      Header now;
      if (paper_ == Paper::Remittance) {
        // KVL21800 brings the stored remittance into AMREM, so the edited one in MREM survives. A
        // ticket has no such second buffer here, hence the copy of PMREM around its fetch.
        if (Fetch(Access::KVL21800, KVL20800::PKID_REMISION, h.number)) now = HeaderFrom(AMREM);
      } else {
        const KVL20850 shown = PMREM;
        if (Fetch(KVL20850::PKID_REMISION, h.number)) now = HeaderFrom(PMREM);
        PMREM = shown;
      }
      if (const std::string why = ChangeRefusal(paper_, now); !why.empty()) return refuse(why);
    }
    // Passing h.number leaves this remittance out of the search, so changing it does not collide
    // with its own rent. Tickets skip this test.
    if (paper_ == Paper::Remittance && Number(h.rent) != Number(0))
      if (const ULONG other = RentPaidBy(h.driver, h.date, h.number); other != 0)
        return refuse("La renta del día " + DateText(h.date) + " ya fue cobrada en la remisión " +
                      std::to_string(other) + " ...");
    WriteHeader(paper_, h);
    return true;
  };
  tables_.after = [this](SaveFailure& failure) {
    // A change to an existing paper posts nothing; posting again would charge the ledger twice.
    if (!inserting_) return true;
    const Header h = ReadHeader(paper_);
    // The charge lines are read back from the tables under the saved number, so the ledger follows
    // what was stored.
    return Post(paper_, h, StoredLines(paper_, true, h.number), failure);
  };
}

// Expects the header in MREM or PMREM, filled in by the caller. The totals there are replaced by
// those of the lines, and position 0 marks a new paper, which is what makes the after step post.
bool RentPaperDocument::Save(std::int64_t position, const std::vector<Line>& charges, const std::vector<Line>& credits,
                     SaveFailure& failure) {
  refusal_.clear();
  inserting_ = position == 0;
  Header h = ReadHeader(paper_);
  const Totals t = Total(charges, credits);
  h.charges = t.charges;
  h.credits = t.credits;
  h.paid = t.paid;
  WriteHeader(paper_, h);
  Document document(tables_);
  document.HeaderPosition = position;
  document.LogoutSeconds = 1;
  if (position != 0) {
    if (!document.Load()) {
      failure.text = kCannotRegetLine;
      return false;
    }
    document.HeaderPosition = position;
    // The given lines replace the stored ones completely. Removing entry 1 until the list is empty
    // works because the rest move up; the loops below then add the new set.
    for (std::size_t list = 0; list < 2; ++list)
      while (!document.Lines(list).empty()) document.Remove(list, 1);
  }
  for (const Line& l : charges) {
    if (paper_ == Paper::Remittance) {
      KVL20820 r{};
      ChargeTo(r, h.number, l);
      document.Add(0, &r);
    } else {
      KVL20870 r{};
      ChargeTo(r, h.number, l);
      document.Add(0, &r);
    }
  }
  for (const Line& l : credits) {
    if (paper_ == Paper::Remittance) {
      KVL20810 r{};
      CreditTo(r, h.number, l);
      document.Add(1, &r);
    } else {
      KVL20860 r{};
      CreditTo(r, h.number, l);
      document.Add(1, &r);
    }
  }
  return SaveDocument(document, failure);
}

}  // namespace kvl::taxis
