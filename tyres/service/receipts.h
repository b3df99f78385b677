// Receipts of tyre service orders: the lines a receipt form holds until
// "&Acepta", the values it hands to its tyre windows and picker, and the
// writes of its acceptance, all inside the receipt's save transaction.
//
// Namespace kvl::tservice.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "runtime/abc/files/document.h"
#include "runtime/core/decimal.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"

namespace kvl::tservice {

// A line of a service order as a receipt holds it.
struct ReceivedLine {
  ULONG order = 0, tyre = 0;
  Str<10> economic;
  ULONG depthSent = 0;
  Decimal<11, 2> cost;
  ULONG promised = 0, delivered = 0, depthAfter = 0, days = 0, km = 0;
  bool stored = false;  // on the receipt when the form opened
};

// What the receipt form hands to its tyre windows and picker: one set per
// open form, reached through the form's thread.
struct HandOver {
  ULONG collaborator = 0, supplier = 0;
  Str<6> supplierKey;
  Str<13> kind;          // "Colaborador:" or "Proveedor:"
  Str<50> description;   // the collaborator's or supplier's name
  ULONG order = 0, tyre = 0;
  Str<20> economic;
  ULONG delivered = 0;
  Decimal<11, 2> cost;
  ULONG depth = 0, days = 0, km = 0;
  BYTE accepted = 0;
  // Lines the form holds (not offered again) and lines it took off (offered
  // again): (order, tyre).
  std::vector<std::pair<ULONG, ULONG>> held, offered;
};
// The hand-over of the receipt form open on this thread (none: a blank one).
HandOver& CurrentHandOver();
class HandOverScope {
 public:
  explicit HandOverScope(HandOver& values);
  ~HandOverScope();
  HandOverScope(const HandOverScope&) = delete;
  HandOverScope& operator=(const HandOverScope&) = delete;

 private:
  HandOver* kept_;
};

// What the form holds: the receipt's lines as edited and those taken off.
struct ReceiptEdits {
  std::vector<ReceivedLine> lines;
  std::vector<ReceivedLine> removed;
};

// The stored lines of a receipt (key FKID_RECIBO), with their tyres'
// economic numbers. Reads the line alias (ADMLAN) and the tyre buffer.
std::vector<ReceivedLine> LinesOfReceipt(ULONG receipt);
// The sum of the lines' costs.
Number ReceiptAmount(const std::vector<ReceivedLine>& lines);

// Inside the save's transaction, once the receipt is saved: each held line
// written on its stored row (refused when it is gone or another receipt
// took it), each line taken off put back at service (its order's delivery
// date cleared), each tyre's last measurement moved forward to its delivery
// and each order all of whose lines are delivered given the receipt's date.
bool WriteReceipt(ULONG receipt, ULONG date, const ReceiptEdits& edits, SaveFailure& failure);

// The receipt kind over KVL04820 whose save runs WriteReceipt on the edits.
DocumentTables ReceiptTables(const ReceiptEdits& edits);

inline constexpr const char* kLinesNotWritten = "No se pudo actualizar tabla de detalle ...";

}  // namespace kvl::tservice

namespace kvl {
void UpdateKVL04820();
void AgregaRecibo();
void ModificaRecibo();
void BrowseKVL04810();
void ReciboOrdenes();
void BrowseKVL04820();
}  // namespace kvl
