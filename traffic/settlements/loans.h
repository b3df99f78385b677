// Driver loans: the list "Préstamos" (BrowseKVL03610) with its report
// (ReporteKVL03610), the loan form (UpdateKVL03610) that offers the
// promissory note after an insert or a change, and the note itself
// (ReportePagare), two copies of it over the print queue of the form that
// built it.
//
// A loan is recovered by instalments: trip movements of note series "P"
// whose note folio is the loan's number (written by the settlements). A loan
// that has any is never deleted: its number would be free for the next loan,
// which would count them as its own.
//
// Namespace kvl (procedures), kvl::loans (the note and the checks).
#pragma once

#include <string>

#include "common/catalog/catalog.h"
#include "runtime/core/decimal.h"
#include "runtime/core/queue.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"
#include "runtime/report/procedure.h"

namespace kvl {

const catalog::Member& Prestamos();
void BrowseKVL03610();
void ReporteKVL03610();
void UpdateKVL03610();
void ReportePagare();

namespace loans {

inline constexpr const char* kNoteQuestion = "¿ Desea imprimir el pagaré ?";
inline constexpr const char* kNoteCaption = "CONFIRMACION";
inline constexpr const char* kHasInstalments =
    "El préstamo tiene descuentos en liquidaciones y no se puede eliminar . . . ";
inline constexpr const char* kNotice = "A V I S O";

// One printed copy of the note.
struct NoteRow {
  BYTE QCOPIA = 0;
  LONG QFOLIO = 0;
  Decimal<11, 2> QIMPORTE;
  Str<50> QNOMBRE;
  Str<50> QDIRECCION;
  Str<30> QPOBLACION;
  LONG QTEL = 0;
  LONG QOPERADOR = 0;
  std::string QOBSERVA;  // the promissory text, up to 5,000 characters
};

// The note of one form: its copies and the place-and-date line.
struct NoteData {
  Queue<NoteRow> QPAGARE;
  Str<100> ENCAB;
};

// The note ReportePagare prints on this thread (null when none).
NoteData* CurrentNote();

// Makes a form's note the one ReportePagare reads, for the object's life.
class NoteInUse {
 public:
  explicit NoteInUse(NoteData& note);
  ~NoteInUse();
  NoteInUse(const NoteInUse&) = delete;
  NoteInUse& operator=(const NoteInUse&) = delete;

 private:
  NoteData* previous_;
};

// An amount as the promissory text writes it: two decimals with thousands
// separators, right-aligned in 10 positions; a wider amount is written whole.
std::string NoteAmount(const Number& amount);
// "5 de Enero de 2010"; blank for a day number that names no day.
std::string NoteDate(LONG date);

// Fills the note from the loan in the KVL03610 buffer: its driver, the
// driver's city and state, the company found by GLO:NOMBRE. The tables it
// reads are opened and closed here; their buffers are left as they were.
void BuildNote(NoteData& note);
// The note's copies printed through the dialogs and the printer given.
report::ReportRunResult PrintNote(NoteData& note, report::ReportUi& ui, report::PrinterDevice& printer);

// The loan has instalment movements (series "P", note folio = the loan
// number) under its chargeConcept or of its driver. The movements' table is open.
bool HasInstalments(ULONG loan, ULONG chargeConcept, ULONG driver);

// The loan form's fields and controls, declared on the list's member.
void DeclareForm(catalog::Member& member);

}  // namespace loans
}  // namespace kvl
