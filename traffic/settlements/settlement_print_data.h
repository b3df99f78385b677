// The print data of a printed driver settlement: the queue of rows
// (QIMPRIME) and the values of the run (MOD:), filled by whoever asks for
// the printed settlement and read by it on the same thread. One set per
// thread: two stations' windows never share them.
//
// Every row carries the settlement's own values; QGRUPO and QENCAB give its
// group (1 "VIAJES", 2 "ANTICIPOS/ABONOS", 3 "COMBUSTIBLE", 4 "CONCEPTOS DE
// LIQUIDACION") and the row values of that group, the others blank or 0.
//
// Namespace kvl::settlements.
#pragma once

#include <string>
#include <vector>

#include "runtime/core/decimal.h"
#include "runtime/core/types.h"

namespace kvl::settlements {

struct SettlementPrintRow {
  // The settlement.
  ULONG QOPERADOR = 0;
  ULONG QLIQUIDACION = 0;
  std::string QNOMBRE;
  LONG QFALTA = 0;  // the driver's registration date
  std::string QLICENCIA, QCURP, QRFC, QAIMSS;
  ULONG QFINI = 0, QFFIN = 0, QFPAGO = 0;
  Decimal<11, 2> QTCOMISION, QABONOS, QCCOMPRO, QCSCOMPRO, QCOMBUSTIBLE, QISSS, QIMSS, QINFO, QTOTAL;
  std::string QCANTLETRA, QDOCUMENTO, QREFERENCIA;
  Decimal<11, 2> QDIFFAVOR, QDIFCONTRA;
  Decimal<11, 2> QIUTIL;
  Decimal<9, 2> QPUTIL;  // wide enough for a small income's percentage
  // The row.
  int QGRUPO = 0;
  std::string QENCAB;
  ULONG QFECHA = 0, QFLLEGADA = 0;
  std::string QVIAJE, QRUTA, QUNIDAD, QGUIA, QREM;
  Decimal<11, 3> QKMS;
  Decimal<11, 2> QIMPORTE, QCOMISION;
};

struct SettlementPrintValues {
  std::string ENCAB_1, ENCAB_2, ENCAB_3;
  std::string NCOMISION;  // the commission's name, 10 characters
  BYTE FLETE = 0, RENDIMIENTO = 0;
  std::string LEYENDA;
  std::string DIFPER, DIFDED;  // the caption of an expense difference in favour / against
};

inline std::vector<SettlementPrintRow>& SettlementPrintQueue() {
  thread_local std::vector<SettlementPrintRow> rows;
  return rows;
}
inline SettlementPrintValues& SettlementPrintMod() {
  thread_local SettlementPrintValues values;
  return values;
}

// The registered name of the printed settlement that reads them.
inline constexpr const char* kSettlementReport = "ReporteLiquidacion";

}  // namespace kvl::settlements
