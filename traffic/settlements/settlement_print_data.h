// The print data of the printed driver settlement: one row per printed line
// (a trip's waybill line, an advance or credit, a fuel note, a charge
// movement), each carrying its settlement's values, and the values of the
// run and of each settlement the report reads beside the rows. Whoever
// prints (the printing window, the settlement form) fills one PrintRun of
// its own and hands it to the report on its thread.
//
// Namespace kvl::settlements.
#pragma once

#include <memory>
#include <string>

#include "runtime/core/decimal.h"
#include "runtime/core/queue.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"

namespace kvl::settlements {

// The groups of a settlement's rows, in their printed order.
enum Group : LONG { kTrips = 1, kAdvances = 2, kFuel = 3, kCharges = 4 };
inline constexpr const char* kTripsTitle = "VIAJES";
inline constexpr const char* kAdvancesTitle = "ANTICIPOS/ABONOS";
inline constexpr const char* kFuelTitle = "COMBUSTIBLE";
inline constexpr const char* kChargesTitle = "CONCEPTOS DE LIQUIDACION";

// The values of one settlement that the report prints beside its rows.
struct SettlementCaptions {
  Str<20> DIFPER, DIFDED;  // beside QDIFFAVOR and QDIFCONTRA, blank when 0
  std::string LEYENDA;     // the settlement's legend, blank for none
};

struct SettlementRow {
  // The settlement's values, repeated on each of its rows.
  ULONG QOPERADOR = 0;
  ULONG QLIQUIDACION = 0;
  Str<60> QNOMBRE;
  LONG QFALTA = 0;
  Str<20> QCURP, QLICENCIA;
  LONG QFPAGO = 0;
  Str<20> QRFC, QAIMSS;
  LONG QFINI = 0, QFFIN = 0;
  Decimal<11, 2> QTCOMISION, QABONOS, QCCOMPRO, QCSCOMPRO, QCOMBUSTIBLE, QISSS, QIMSS, QINFO, QTOTAL;
  Str<30> QDOCUMENTO;
  Str<20> QREFERENCIA;
  // Wider than the other amounts: a small income gives a large percentage.
  Decimal<15, 2> QPUTIL;
  Decimal<11, 2> QIUTIL;
  Str<100> QCANTLETRA;
  Decimal<11, 2> QDIFFAVOR, QDIFCONTRA;
  // The row's own values.
  LONG QGRUPO = 0;
  Str<30> QENCAB;
  LONG QFECHA = 0;
  Decimal<11, 2> QIMPORTE;
  Str<10> QVIAJE;
  Str<20> QRUTA;
  Str<10> QUNIDAD;
  Str<20> QREM;
  LONG QFLLEGADA = 0;
  Decimal<9, 2> QKMS;
  Str<15> QGUIA;
  Decimal<11, 2> QCOMISION;
  // The captions and legend of the row's settlement (shared by its rows).
  std::shared_ptr<const SettlementCaptions> captions;
};

// One print run: its rows and the values of the whole run.
struct PrintRun {
  Str<100> ENCAB_1, ENCAB_2, ENCAB_3;  // the company lines
  Str<10> NCOMISION;                   // name of the commission
  BYTE FLETE = 0;                      // the trips show their freight
  BYTE RENDIMIENTO = 0;                // the summary shows the fuel yield
  Queue<SettlementRow> QIMPRIME;
};

// The run the report on this thread prints (each thread its own).
PrintRun& CurrentRun();

}  // namespace kvl::settlements
