// What a unit reception prints: the values of the vehicle, its owner and
// the client to invoice, of the saved reception and of the company, the
// checklist of the reception plan's tasks by task type, the service order
// page ("Orden de Servicio", FormatoRecepUnidad) and the reception list's
// report (ReporteKVL09920).
//
// The values and the checklist belong to the thread of the reception form
// that fills them: the quick unit entry and the service order it calls on
// that thread see them; a form on another thread keeps its own.
//
// Namespace kvl.
#pragma once

#include <string>

#include "runtime/core/decimal.h"
#include "runtime/core/queue.h"
#include "runtime/core/types.h"
#include "runtime/report/procedure.h"

namespace kvl {

void FormatoRecepUnidad();
void ReporteKVL09920();

namespace receptions {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kNothingToPrint = "No hay registros para imprimir . . . ";
inline constexpr const char* kNoReceiver = "No definido";

// The print values of a reception (MOD:).
struct ReceptionValues {
  std::string PLACAS;  // 7
  LONG IDUNI = 0;      // the unit the quick entry found or saved; 0 when cancelled
  std::string MARCA;   // 30
  std::string TIPO;    // 20, the model name
  LONG MODELO = 0;     // the model year
  std::string MOTOR;   // 20, the serial number
  std::string COLOR;   // 20, the start of the unit's notes
  LONG SOCIO = 0;
  std::string SNOM, SDOMI, SCD;  // 50, 80, 30
  LONG STEL = 0;
  std::string SRFC;  // 15
  LONG CLIENTE = 0;
  std::string CLIENTEA;                    // 6
  std::string NOMBRE, CCALLE, CCD, CRFC;   // 50, 80, 30, 15
  LONG FOLIO = 0, FECHA = 0, HORA = 0, FECHAP = 0, HORAP = 0, KM = 0;
  Decimal<11, 2> PRESUPUESTO{};
  std::string RECIBE;                 // 30
  std::string SERVICIO, COMENTARIOS;  // 255 each
  std::string DATOS;                  // 500
  std::string RFC;                    // 20
  std::string EMAIL;                  // 30
};

// One line of the checklist: a task under its type; all blank: a blank line.
struct ChecklistLine {
  LONG QIDEN = 0;
  std::string QENCAB;  // 20
  std::string QDESC;   // 30
};

struct ServiceOrder {
  ReceptionValues values;
  Queue<ChecklistLine> QFORMATO;
};

// This thread's reception print values and checklist.
ServiceOrder& ReceptionPrint();

// The vehicle, partner and client values blanked (the plates kept).
void ClearVehicle(ReceptionValues& v);
// The partner's values from the partner buffer (its city read).
void TakePartner(ReceptionValues& v);
// The client's values from the client buffer (its own city read).
void TakeClient(ReceptionValues& v);
// The unit's own values from the unit buffer (its partner's id among them).
void TakeUnit(ReceptionValues& v);
// The values of the unit in the unit buffer, its partner and the partner's
// client; what cannot be read is left blank. Answers whether the partner
// was found.
bool FillVehicleFromUnit(ReceptionValues& v);
// The company's address line, RFC and e-mail, from the company named by
// GLO:NOMBRE; not found: the three kept as they were.
bool FillCompany(ReceptionValues& v);

// The checklist of a plan: its first 60 readable tasks (task and task type
// on file) by task type, tasks of one type in plan order, then blank lines
// so that tasks, one heading per type and blanks make 61 lines (none when
// the tasks and headings reach 60). Plan 0 leaves the list empty.
inline constexpr std::size_t kChecklistTasks = 60;
void FillChecklist(ULONG plan, Queue<ChecklistLine>& list);
// The lines the checklist takes: its rows plus one heading per change of type.
std::size_t ChecklistLines(const Queue<ChecklistLine>& list);

// The service order page over the values and the checklist.
report::ReportRunResult PrintServiceOrder(ServiceOrder& order, report::ReportUi& ui, report::PrinterDevice& printer);

// The reception list's printed rows and title.
struct ReceptionListRow {
  ULONG QKVL09921 = 0, QKVL09922 = 0;
  std::string QKVL01602;  // 30
  std::string QKVL03212;  // 10
  ULONG QKVL09928 = 0, QKVL09935 = 0;
  BYTE QKVL09936 = 0;
};
struct ReceptionList {
  Queue<ReceptionListRow> QREPORTE;
  std::string ENCAB;  // 100
};
report::ReportRunResult PrintReceptionList(ReceptionList& list, report::ReportUi& ui, report::PrinterDevice& printer);

// Makes the list the one ReporteKVL09920 prints on this thread, for the
// object's life.
class ReceptionListInUse {
 public:
  explicit ReceptionListInUse(ReceptionList& list);
  ~ReceptionListInUse();
  ReceptionListInUse(const ReceptionListInUse&) = delete;
  ReceptionListInUse& operator=(const ReceptionListInUse&) = delete;

 private:
  ReceptionList* previous_;
};

}  // namespace receptions
}  // namespace kvl
