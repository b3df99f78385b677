// The rows of the daily movements report: one per parent or child movement
// of a client dated in the period, with its subtotal, VAT and retention, the
// VAT and retention collected by monetary credits apart from those of other
// movements, and the sorted place the report prints it in.
//
// Namespace kvl::rcvreports.
#pragma once

#include <string>
#include <vector>

#include "receivables/reports/movement_reading.h"
#include "runtime/core/decimal.h"
#include "runtime/core/queue.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"

namespace kvl::rcvreports {

inline constexpr const char* kDailyDetail = "Detalle";
inline constexpr const char* kDailyByDate = "Resumen por Fecha";
inline constexpr const char* kDailyByType = "Resumen por Concepto";
inline constexpr const char* kDailyAll = "Todos";
inline constexpr const char* kDailyIncomes = "Ingresos";

// Amounts in 15 digits: a quotient by a small rate never overflows the row.
using DailyAmount = Decimal<15, 2>;

struct DailyRow {
  ULONG QCTENUM = 0;
  Str<6> QCTEALFA;
  Str<40> QNOMBRE;
  ULONG QTMOV = 0;
  Str<30> QREFER;
  Str<4> QSERIE;
  ULONG QFOLIO = 0;
  ULONG QMOVPADRE = 0;
  Str<4> QSERIEPADRE;
  ULONG QFOLIOPADRE = 0;
  LONG QFOPER = 0;
  LONG QDVEN = 0;
  Str<20> QDESCRIP;
  Str<100> QFECHALARGA, QFECHALARGARES;
  DailyAmount QIMPORTE;
  DailyAmount QCARGOS, QCREDITOS;
  DailyAmount QSUBTOTAL, QIVA, QRETENCION;
  DailyAmount QSALDO, QSALDOSUB, QSALDOIVA, QSALDORET;
  DailyAmount QSUBCAR, QIVACAR, QSUBCRE, QIVACRE;
  DailyAmount QCREMON, QIVAMON, QRETMON, QIVAOMOV, QRETOMOV;
  ULONG QNIVEL1C = 0;
  Str<30> QNIVEL1;
  Str<40> QNIVEL1TOT;
};

// The amounts of one movement as stored.
struct MovementAmounts {
  Number pesos{};      // T: MPCAR:KVL01808, MHCAR:KVL01829
  Number dollars{};    // MPCAR:KVL01810, MHCAR:KVL01838
  Number rate{};       // MPCAR:KVL01809, MHCAR:KVL01837
  Number vat{};        // V: MPCAR:KVL01815, MHCAR:KVL01830
  Number retention{};  // W: MPCAR:KVL01822, MHCAR:KVL01841
};

// The amount fields of a row from its movement: a parent (parent null) or a
// child applied to parent (the parent's pesos, VAT and retention give a
// payment without its own its share). Every value is held with two
// decimals; a quotient by 0 is 0.
void DailyValues(DailyRow& row, const TypeOf& type, Currency currency, const MovementAmounts& own,
                 const MovementAmounts* parent);

// "Lun 5 de Enero de 2009"; blank for no date.
std::string DailyLongDate(LONG date);

// The window's choices for one run.
struct DailyChoice {
  LONG from = 0, to = 0;  // 0: no bound at that end
  ULONG type = 0;         // one movement type by id, 0: every type
  bool incomes = false;   // only children that come from an income receipt
  Currency currency = Currency::All;
  std::string order = "Numérico";  // LOC:FILTRO
  std::string kind = kDailyDetail;  // LOC:TIPO
};

// An entry of "Tipo de Movimiento:": its text and the type it filters by
// (0 for "Todos" and "Ingresos").
struct DailyConcept {
  std::string text;
  ULONG type = 0;
};

// Adds the client's rows to queue at their sorted places: its parents (none
// with "Ingresos") and its children, as the choice filters them. group is
// the client's group; byMovement, when given, takes each parent's group
// instead (a child's from its parent) and leaves out a movement outside it.
void AddDailyRows(const ClientOf& client, const Group& group, const ParentGroup* byMovement,
                  const DailyChoice& choice, Types& types, Parents& parents, Queue<DailyRow>& queue);

// Adds row to queue at its place in the order and report kind of choice.
void AddDailyOrdered(Queue<DailyRow>& queue, const DailyRow& row, const DailyChoice& choice);

// The first heading line: "Reporte Diario de Movimientos, (Detalle), ( 05/01/2009 - 05/01/2009 )";
// "Reporte Diario de" and the type's name when one type is chosen.
std::string DailyHeading(const DailyConcept& entry, std::string_view kind, LONG from, LONG to);

}  // namespace kvl::rcvreports
