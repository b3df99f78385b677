// The cash cut of a working day: what it gathers (every remittance and
// office expense no cut has taken in, whatever its date, the credit lines of
// those remittances, and the drivers who owed rent that day and paid none)
// and its closing, in one transaction: the cut row, the date stamped into
// what it took in, the pending-rent lines, the absences and the rent charged
// to each driver's ledger. The gathering writes nothing; the closing checks
// the date and every pending rent again over what is stored then, so a
// driver who paid meanwhile is not charged and a date is cut once.
// Callable without a window.
//
// Namespace kvl::taxis.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/abc/files/document.h"
#include "runtime/core/decimal.h"
#include "runtime/core/types.h"
#include "tables/taxi_receipts.h"

namespace kvl::taxis {

// A payment: remittance, driver's name, total paid.
struct CutPayment {
  ULONG QREMISION = 0;
  std::string QOPERADOR;  // 30 characters, "NO DEFINIDO" when missing
  Number QIMPORTE;
};
// An office expense: id, note, concept, total.
struct CutExpense {
  ULONG QMOVTO = 0;
  std::string QNOTA, QCONCEPTO;
  Number QIMPORTE;
};
// A credit line of a gathered remittance.
struct CutCredit {
  ULONG QREMISION = 0, QFECHA = 0, QTMOVTO = 0;
  std::string QDESCRIP;
  Number QIMPORTE;
  std::string QAUTORIZO, QMOTIVO;
};
struct CutRent {
  ULONG date = 0, driver = 0;
  Number rent;
  ULONG absences = 0;
  Number debt;
  friend bool operator==(const CutRent&, const CutRent&) = default;
};

struct CutDay {
  ULONG date = 0;
  std::string refusal;  // the date cannot be cut ("" when it can)
  std::vector<CutPayment> QREMISIONES;
  std::vector<CutExpense> QGASTOS;
  std::vector<CutCredit> QCREDITOS;
  std::vector<CutRent> rents;  // in driver order
  Number paymentsTotal, expensesTotal, pendingTotal;
  // The pending total counted again from the lines, after they are edited.
  void CountPending();
};

// Why the date cannot be cut: it has a cut, or the settings mark its
// weekday as no rent day ("" when it can).
std::string CutRefusal(ULONG date);

// The driver's pending rent of the date, when he rents a taxi (has taxi
// data), the date is one of his rent days and he paid no rent that day.
std::optional<CutRent> PendingRent(ULONG driver, ULONG date);

// The refusal of a cut some of whose data the database failed to read; the
// database's reason follows.
inline constexpr const char* kCutNotRead = "No se pudieron leer todos los datos del corte: ";

// Reads what the cut of the date takes in; nothing is written.
CutDay BUSCADATOS(ULONG date);
// A saved cut as stored: its payments, expenses, credits and lines.
CutDay Stored(ULONG date);

// Payments minus expenses; cash counted minus that.
Number Calculated(const CutDay& day);
Number Difference(const CutDay& day, const Number& counted);

// The closing of the cut in TMCOR's buffer (date, collaborator, supervisor,
// cash counted) with the gathered day, in one transaction; the buffer then
// holds the stored cut (its pending total that of the rents charged). The
// lines are those handed in (the form may have changed them); a line of a
// driver who paid meanwhile is dropped. A remittance or expense another cut
// took in meanwhile is left to it: the cut's payments, expenses, credits and
// totals are those of the rows it stamps, as stored when stamped. False,
// with the failure, when the date cannot be cut or a write fails: nothing is
// stored.
bool CloseCut(CutDay& day, SaveFailure& failure);

inline constexpr const char* kPendingNotUpdated = "No se pudo actualizar tabla de operadores sin renta ...";

}  // namespace kvl::taxis
