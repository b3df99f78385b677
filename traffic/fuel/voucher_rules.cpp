// The rules the voucher windows share: a voucher's state, the cancel write,
// the company's address line and the printed voucher's row.
#include <string>

#include "data/frame/globals.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/file_manager.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/window.h"
#include "tables/collaborators.h"
#include "tables/control.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/suppliers.h"
#include "tables/units.h"
#include "traffic/fuel/vouchers.h"

namespace kvl::vouchers {

// Decides what state a voucher is in and carries that decision through the cancel write, the
// messages about it and the printed row. WriteCancel reads the stored row again and judges it with
// StateOf before changing the flag; its result goes to TellCancelWrite. FillVoucherPrint works
// from the shared record buffers, so the voucher and its related rows must be loaded before it is
// called. The cancel flag is tested ahead of the litres, so a cancelled voucher that holds litres
// is Cancelled, and can be reactivated.
State StateOf(const KVL43940& voucher) {
  if (voucher.KVL43957 != 0) return State::Cancelled;
  if (!voucher.KVL43955.IsZero()) return State::Filled;
  return State::Open;
}

std::string CancelQuestion(std::string_view office, ULONG folio, bool cancelled) {
  return std::string("¿ Desea ") + (cancelled ? "Reactivar" : "Cancelar") + " el Vale " +
         std::string(text::Clip(office)) + Format(folio, "n_8") + " ?";
}

std::string SelectRefusal(State state) {
  switch (state) {
    case State::Cancelled: return "El vale está  cancelado  ...";
    case State::Filled: return "El vale está  surtido  ...";
    case State::Open: break;
  }
  return {};
}

CancelWrite WriteCancel(std::string_view office, ULONG folio, bool cancel) {
  FileManager& file = *Access::KVL43940;
  const RecordCopy kept = file.SaveBuffer();
  // Puts the caller's record back on every return path, Done included, so the caller does not see
  // the new flag in its buffer. Declared before the tables and the transaction, it is destroyed
  // after both.
  struct Restore {
    FileManager& f;
    const RecordCopy& k;
    ~Restore() { f.RestoreBuffer(k); }
  } restore{file, kept};
  OpenTables open({&file});
  Transaction t({&file});
  // The file layer has said why it could not begin.
  if (!t.Begun()) return CancelWrite::Failed;
  // Locked until the commit: another station's write waits and then reads this one's.
  if (!FetchForUpdate(KVL43940::PKID_VALE, office, folio)) {
    t.Rollback();
    return CancelWrite::Gone;
  }
  const State state = StateOf(VCOM);
  if (state == State::Filled) {
    t.Rollback();
    return CancelWrite::Filled;
  }
  // Only Open and Cancelled get this far. Cancelling a Cancelled voucher compares true with true,
  // and reactivating an Open one false with false; both mean there is nothing left to change.
  if ((state == State::Cancelled) == cancel) {
    t.Rollback();
    return CancelWrite::Meanwhile;
  }
  VCOM.KVL43957 = cancel ? 1 : 0;
  if (file.TryUpdate() != Level::Benign) {
    // Rolled back before the box is shown, so the row is not kept locked while the user reads it.
    t.Rollback();
    ui::MESSAGE(kVoucherNotSaved, kNotice, ui::MessageIcon::Exclamation);
    return CancelWrite::Failed;
  }
  if (t.Commit() != Level::Benign) return CancelWrite::Failed;
  return CancelWrite::Done;
}

void TellCancelWrite(CancelWrite what, bool cancel) {
  switch (what) {
    case CancelWrite::Filled: ui::MESSAGE(SelectRefusal(State::Filled), kNotice, ui::MessageIcon::Exclamation); break;
    case CancelWrite::Meanwhile:
      ui::MESSAGE(cancel ? kCancelledMeanwhile : kReactivatedMeanwhile, kNotice, ui::MessageIcon::Exclamation);
      break;
    // A failed write was told as it failed; a voucher deleted meanwhile is
    // left alone and the list shows it gone.
    case CancelWrite::Failed:
    case CancelWrite::Gone:
    case CancelWrite::Done: break;
  }
}

std::string CompanyAddress() {
  FileManager& companies = *Access::KVL00000;
  OpenTables open({&companies});
  // The fetch replaces the company record in KAVREL, and the line is built from there.
  if (!Fetch(KVL00000::AKRAZON, GLO.NOMBRE)) return {};
  std::string line = text::Clipped(KAVREL.KVL00004.View());
  if (KAVREL.KVL00034 != 0) line += " " + Format(KAVREL.KVL00034, "n_6");
  if (!KAVREL.KVL00035.Blank()) line += " " + text::Clipped(KAVREL.KVL00035.View());
  line += " " + text::Clipped(KAVREL.KVL00036.View()) + " " + text::Clipped(KAVREL.KVL00037.View());
  // Padded with zeros to five digits: 6700 gives " C.P. 06700".
  if (KAVREL.KVL00039 != 0) line += " C.P. " + Format(KAVREL.KVL00039, "n05");
  return line;
}

VoucherPrint& VoucherPrintOfThread() {
  // Built at the thread's first call and kept until the thread ends; the reference must not
  // outlive it.
  thread_local VoucherPrint print;
  return print;
}

void FillVoucherPrint(VoucherPrint& print) {
  // Emptied first, so the queue ends with exactly one row however often the form prints.
  print.QCOMBUSTIBLE.Free();
  print.DOMICILIO = CompanyAddress();
  PrintedVoucher& row = *print.QCOMBUSTIBLE;
  row = PrintedVoucher{};
  row.QFOLIO = VCOM.KVL43942;
  row.QFECHA = Format(VCOM.KVL43943, "d06b");
  row.QTCOMBUSTBLE = TCOM.KVL03822.View();
  // A voucher with this flag set prints the word in place of a quantity; otherwise the litres show
  // three decimals.
  row.QLITROS = VCOM.KVL43949 != 0 ? std::string(kFilled) : Format(VCOM.KVL43950, "n12.3");
  // The numeric supplier key wins; the text key is printed only when the number is 0.
  row.QCPROVEE = VCOM.KVL43966 != 0 ? Format(VCOM.KVL43966, "n06") : text::Clipped(VCOM.KVL43966A.View());
  row.QNPROVEE = PRO.KVL00402.View();
  row.QMARCA = text::Clipped(UNI.KVL03215.View()) + " " + text::Clipped(UNI.KVL03216.View());
  row.QUNIDAD = UNI.KVL03212.View();
  row.QRECIBIO = TOPE.KVL03402.View();
  row.QPLACAS = UNI.KVL03217.View();
  row.QDOCUMENTO = ACOL.KVL01602.View();
  print.QCOMBUSTIBLE.Add();
}

}  // namespace kvl::vouchers
