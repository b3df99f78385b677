// The toll-tag statement import: a comma-delimited statement of IAVE
// crossings read into a list of crossings (unit, driver and booth
// recognised where the catalogs know them), the rows corrected one by one,
// and one trip movement written per crossing not yet recorded, all in one
// transaction. The window "Importación de Movimientos IAVE", its row
// correction "Modifica Movimientos IAVE" and the import log; and the rules
// they follow, callable without a window.
//
// The list, the correction values and the log's title belong to the window
// that uses them: they live on its thread (Module()), and the log prints a
// copy of the list taken when it starts.
//
// Namespace kvl (procedures), kvl::iave (rules).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "runtime/core/decimal.h"
#include "runtime/core/queue.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"

namespace kvl {

// The import window (the trip movement list starts it on its own thread),
// the correction of one row (on the import window's thread, through
// Module().MOD) and the import log of Module().QIAVE under Module().ENCAB.
void ImportaIAVE();
void ModificaIAVE();
void ReporteImportaIAVE();

namespace iave {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kLogTitle = "Bitácora de Importación de Movimientos de Casetas IAVE";
inline constexpr const char* kNoConcept = "Debe indicar el concepto con el que se afectarán las notas ...";
inline constexpr const char* kIncomplete =
    "Existen registros incompletos, revise unidades, operadores y casetas de cobro ...";
inline constexpr const char* kNotUpdated = "No se pudo actualizar tabla de Movimientos de Viaje ...";
inline constexpr const char* kNothingSaved =
    "No se grabó ningún movimiento; la lista queda como estaba para intentarlo de nuevo . . .";
inline constexpr const char* kDone = "Proceso Terminado ...";

// One crossing of the statement (a row of the import list).
struct Crossing {
  ULONG QUNIDAD = 0;           // unit id; 0 when none was recognised
  Str<10> QNECONOMICO;         // the unit as the statement names it, or the chosen unit's number
  ULONG QOPERADOR = 0;         // the unit's assigned driver; 0 when none
  Str<60> QTXTOPERADOR;        // that driver's name
  LONG QFECHA = 0;             // crossing date; 0 when the statement's is impossible
  LONG QHORA = 0;              // crossing time; 0 when the statement's is impossible
  ULONG QCASETA = 0;           // toll booth id; 0 when none was recognised
  Str<50> QTXTCASETA;          // the booth as the statement names it, or the chosen booth's description
  Str<30> QTXTCASETA2;         // the recognised (or chosen) booth's description
  Decimal<11, 2> QCUOTA;       // crossing amount, never 0, with its sign
};
using Crossings = Queue<Crossing>;

// The values the correction window works on, and whether it was accepted.
struct Correction {
  ULONG OPERADOR = 0;
  Str<60> TXTOPERADOR;
  ULONG UNIDAD = 0;
  Str<10> TXTUNIDAD;
  ULONG CASETA = 0;
  Str<60> TXTCASETA;
  Str<60> boothDescription;  // the catalog's description of the booth (blank when none)
  bool accepted = false;
};

// What an import window shares with its correction window and its log.
struct ImportModule {
  Crossings QIAVE;
  Correction MOD;
  Str<100> ENCAB;
};
// This thread's (each import window runs on a thread of its own).
ImportModule& Module();

// The statement's texts read the fixed way: the date "dd/mm/yyyy" and the
// time "hh:mm:ss" with every blank removed (the separators' places are not
// examined); 0 for a date or time that does not exist (31/02, 25:61).
LONG StatementDate(std::string_view text);
LONG StatementTime(std::string_view text);
// The amount: digits and the decimal point kept, currency signs, thousands
// separators and blanks dropped; a minus sign makes it negative. 2 places.
Decimal<11, 2> StatementAmount(std::string_view text);

// A crossing that cannot be written: no unit, driver, booth, date or time.
bool Incomplete(const Crossing& row);

// Reads the statement at path into list (emptied first): lines whose first
// field is blank or whose amount reads 0 are left out. Units, drivers and
// booths are recognised in the catalogs, which must be usable on this
// thread. The statement opens under its own path; a file that cannot be
// opened is reported and reads as empty. Answers the rows read.
std::size_t ReadStatement(const std::string& path, Crossings& list);

// How the crossings are written.
struct PostSettings {
  ULONG chargeConcept = 0;
  bool containsVat = false;  // the concept's "¿ Contiene I.V.A.?"
  long defaultRate = 0;      // the sales settings' general rate
  LONG captureDate = 0;
  int waitSeconds = 10;      // for the transaction to begin
};

struct PostResult {
  enum Kind { Written, NotBegun, Failed } kind = Written;
  std::size_t written = 0, skipped = 0;
};

// Writes one movement per crossing whose booth, date and time no movement
// holds yet, in list order, in one transaction over the movements; the
// crossings' booths are held while it runs so that two stations writing the
// same crossings at once write each once. A failed insert rolls everything
// back (Failed; nothing shown while the tables are locked); NotBegun has
// been reported by the file layer.
PostResult PostCrossings(const Crossings& list, const PostSettings& settings);

}  // namespace iave

}  // namespace kvl
