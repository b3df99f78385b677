/*
 * Reads the tyre lines of a receipt, totals them and writes a form's edits back to order lines,
 * tyres and order headers. A receipt has no line table of its own: an order line belongs to it
 * when the line's KVL04820 holds the receipt's number. ReceiptTables hooks WriteReceipt into the
 * save. Scans go through the alias buffer ADMLAN and writes through DMOVL, so a scan doesn't
 * overwrite the row being written. Apart from this, a pointer per thread gives a form's windows
 * access to its values.
 */
#include "tyres/service/receipts.h"

#include <set>

#include "runtime/abc/files/fetch.h"
#include "tables/traffic_aliases.h"
#include "tables/tyres.h"

namespace kvl::tservice {

namespace {

thread_local HandOver* current = nullptr;

SaveFailure Refusal(const std::string& text) {
  SaveFailure f;
  f.text = text;
  f.caption = "A V I S O";
  return f;
}

std::string Named(const ReceivedLine& l) {
  return "La llanta " + std::to_string(l.tyre) + " de la orden " + std::to_string(l.order);
}

}  // namespace

HandOver& CurrentHandOver() {
  // The blank lives as long as the thread, so the reference returned is valid even with no form
  // open.
  static thread_local HandOver blank;
  return current ? *current : blank;
}
// The previous pointer is kept and put back by the destructor, so a form opened from another gives
// the outer one its values again. Scopes must end in the reverse order of their start.
HandOverScope::HandOverScope(HandOver& values) : kept_(current) { current = &values; }
HandOverScope::~HandOverScope() { current = kept_; }

std::vector<ReceivedLine> LinesOfReceipt(ULONG receipt) {
  std::vector<ReceivedLine> lines;
  if (receipt == 0) return lines;
  FileManager& f = *Access::KVL04830;
  f.ClearBuffer();
  ADMLAN.KVL04820 = receipt;
  if (f.SetAt(KVL04810::FKID_RECIBO) != Level::Benign) return lines;
  while (f.TryNext() == Level::Benign && ADMLAN.KVL04820 == receipt) {
    ReceivedLine l;
    l.order = ADMLAN.KVL04811;
    l.tyre = ADMLAN.KVL04812;
    l.depthSent = ADMLAN.KVL04813;
    l.cost = ADMLAN.KVL04814;
    l.promised = ADMLAN.KVL04815;
    l.delivered = ADMLAN.KVL04816;
    l.depthAfter = ADMLAN.KVL04817;
    l.days = ADMLAN.KVL04818;
    l.km = ADMLAN.KVL04819;
    l.stored = true;
    lines.push_back(l);
  }
  for (ReceivedLine& l : lines)
    l.economic = Fetch(KVL04100::PKID_LLANTA, l.tyre) ? std::string(LLAN.KVL04103.View()) : std::string();
  return lines;
}

Number ReceiptAmount(const std::vector<ReceivedLine>& lines) {
  Number sum;
  for (const ReceivedLine& l : lines) sum = sum + Number(l.cost);
  return sum;
}

bool WriteReceipt(ULONG receipt, ULONG date, const ReceiptEdits& edits, SaveFailure& failure) {
  FileManager& lines = *Access::KVL04810;
  std::set<ULONG> orders, reopened;
  // Lines taken off are handled first. A line taken off and then added again is thus cleared here
  // and claimed afresh by the next loop. A row that is gone or no longer carries this receipt's
  // number is passed over.
  for (const ReceivedLine& l : edits.removed) {
    if (!FetchForUpdate(KVL04810::PKDETALLE, l.order, l.tyre) || DMOVL.KVL04820 != receipt) continue;
    DMOVL.KVL04816 = DMOVL.KVL04817 = DMOVL.KVL04818 = DMOVL.KVL04819 = DMOVL.KVL04820 = 0;
    if (!SaveWrite(lines, true, failure)) return false;
    reopened.insert(l.order);
  }
  for (const ReceivedLine& l : edits.lines) {
    if (!FetchForUpdate(KVL04810::PKDETALLE, l.order, l.tyre)) {
      failure = Refusal(Named(l) + " ya no existe ...");
      return false;
    }
    // With receipt 12, a row holding 12 is rewritten and a row holding 0 with no delivery is
    // taken, but a row holding 9 is refused, as is one delivered without a receipt.
    const bool ours = DMOVL.KVL04820 == receipt;
    if (!ours && (DMOVL.KVL04820 != 0 || DMOVL.KVL04816 != 0)) {
      failure = Refusal(Named(l) + " ya fue recibida en el recibo " + std::to_string(DMOVL.KVL04820) + " ...");
      return false;
    }
    DMOVL.KVL04814 = l.cost;
    DMOVL.KVL04816 = l.delivered;
    DMOVL.KVL04817 = l.depthAfter;
    DMOVL.KVL04818 = l.days;
    DMOVL.KVL04819 = l.km;
    DMOVL.KVL04820 = receipt;
    if (!SaveWrite(lines, true, failure)) return false;
    orders.insert(l.order);
    // The tyre's last measurement only moves forward.
    if (l.delivered != 0 && FetchForUpdate(KVL04100::PKID_LLANTA, l.tyre) && LLAN.KVL04119 < l.delivered) {
      LLAN.KVL04119 = l.delivered;
      LLAN.KVL04120 = l.depthAfter;
      if (!SaveWrite(*Access::KVL04100, true, failure)) return false;
    }
  }
  FileManager& header = *Access::KVL04800;
  // An order that also has held lines is left to the next loop, which works out its date from all
  // its lines.
  for (ULONG order : reopened) {
    if (orders.count(order) || !FetchForUpdate(KVL04800::PKORDEN, order) || MMOVL.KVL04804 == 0) continue;
    MMOVL.KVL04804 = 0;
    if (!SaveWrite(header, true, failure)) return false;
  }
  for (ULONG order : orders) {
    bool all = true;
    FileManager& others = *Access::KVL04830;
    others.ClearBuffer();
    ADMLAN.KVL04811 = order;
    if (others.SetAt(KVL04810::FKID_ORDEN) == Level::Benign)
      while (all && others.TryNext() == Level::Benign && ADMLAN.KVL04811 == order) all = ADMLAN.KVL04816 != 0;
    if (!FetchForUpdate(KVL04800::PKORDEN, order)) continue;
    // Lines delivered on days 10, 11 and 0 leave all false, so the order's date becomes 0. Once
    // the third is delivered the order takes the receipt's date, unless it already has one, which
    // is kept.
    const ULONG wanted = all ? (MMOVL.KVL04804 != 0 ? MMOVL.KVL04804 : date) : 0;
    if (wanted == MMOVL.KVL04804) continue;
    MMOVL.KVL04804 = wanted;
    if (!SaveWrite(header, true, failure)) return false;
  }
  return true;
}

DocumentTables ReceiptTables(const ReceiptEdits& edits) {
  DocumentTables t(Relate::KVL04820);
  t.further = {Access::KVL04810, Access::KVL04830, Access::KVL04800, Access::KVL04100};
  // The receipt's number and date are read when the save runs this, not when the tables are built.
  // The edits are captured by reference and must outlive the returned object.
  t.within = [&edits](SaveFailure& failure) {
    return WriteReceipt(RMLAN.KVL04801, RMLAN.KVL04802, edits, failure);
  };
  return t;
}

}  // namespace kvl::tservice
