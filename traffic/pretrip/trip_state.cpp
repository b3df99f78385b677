// What the pre-trip list and form write besides the form's own save: the
// confirmed trip state, the cancellation that frees the trip's waybills, and
// the request for the trip's waybill.
#include <string>
#include <vector>

#include "data/frame/globals.h"
#include "tables/documents.h"
#include "tables/trips.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "traffic/pretrip/pretrip.h"

namespace kvl::pretrip {

namespace {

bool ReadTrip(std::string_view office, ULONG number) {
  Access::KVL03910->ClearBuffer();
  TVIA.KVL03911 = office;
  TVIA.KVL03912 = number;
  // Locked for the transaction: another station's action at the trip waits
  // for this one and then reads what it wrote.
  return Access::KVL03910->TryFetchForUpdate(KVL03910::PKVIAJE) == Level::Benign;
}

// Frees the waybills stamped with the trip in the buffer and deletes its
// waybill lines; false when a waybill could not be written.
bool FreeWaybills() {
  FileManager& lines = *Access::KVL03920;
  FileManager& documents = *Access::KVL02800;
  const std::string office(TVIA.KVL03911.Clip());
  const ULONG number = TVIA.KVL03912;
  std::vector<std::int64_t> found;
  lines.ClearBuffer();
  DVIA.KVL03921 = office;
  DVIA.KVL03922 = number;
  if (lines.SetAt(KVL03920::FKID_VIAJE) == Level::Benign)
    while (lines.TryNext() == Level::Benign && DVIA.KVL03921.Clip() == office && DVIA.KVL03922 == number)
      found.push_back(lines.Position());
  for (const std::int64_t position : found) {
    if (lines.TryReget(position) != Level::Benign) return false;
    documents.ClearBuffer();
    MDOC.KVL02801 = DVIA.KVL03923;
    MDOC.KVL02802 = DVIA.KVL03924;
    // A waybill another trip has taken since keeps that trip's stamp.
    if (documents.TryFetchForUpdate(KVL02800::PKDOCUMENTO) == Level::Benign && MDOC.KVL02833.Clip() == office &&
        MDOC.KVL02834 == number) {
      MDOC.KVL02833.Clear();
      MDOC.KVL02834 = 0;
      if (documents.TryUpdate() != Level::Benign) return false;
    }
    if (lines.TryDelete() != Level::Benign) return false;
  }
  return true;
}

}  // namespace

std::string InSettlement(ULONG settlement) {
  return "El viaje ya esta incluido en la liquidación " + std::to_string(settlement) + " . . . ";
}

std::string TripName(std::string_view office, ULONG number) {
  return std::string(text::Clip(office)) + Format(number, Picture::Of("n_6"));
}

bool WriteTripState(std::string_view office, ULONG number, TripState state) {
  Transaction t({&*Access::KVL03910, &*Access::KVL03920, &*Access::KVL02800});
  if (!t.Begun()) return false;
  if (!ReadTrip(office, number)) {
    // Another station deleted it after the list was drawn.
    t.Rollback();
    ui::MESSAGE(kTripGone, kNotice, ui::MessageIcon::Asterisk);
    return false;
  }
  // Put into a settlement after the list was drawn: the list's buttons no
  // longer allow either action.
  if (TVIA.KVL03924 != 0) {
    const ULONG settlement = TVIA.KVL03924;
    t.Rollback();
    ui::MESSAGE(InSettlement(settlement), kNotice, ui::MessageIcon::Asterisk);
    return false;
  }
  switch (state) {
    case TripState::Terminated: TVIA.KVL03927 = 1; break;
    case TripState::Open: TVIA.KVL03927 = 0; break;
    case TripState::Reactivated: TVIA.KVL03926 = 0; break;
    case TripState::Cancelled:
      if (TVIA.KVL03926 == 0) {
        const RecordCopy trip = Access::KVL03910->SaveBuffer();
        const bool freed = FreeWaybills();
        Access::KVL03910->RestoreBuffer(trip);
        if (!freed) {
          t.Rollback();
          ui::MESSAGE(kDocumentsFailed, kNotice, ui::MessageIcon::Asterisk);
          return false;
        }
      }
      TVIA.KVL03926 = 1;
      break;
  }
  if (Access::KVL03910->TryUpdate() != Level::Benign) {
    t.Rollback();
    ui::MESSAGE(kTripFailed, kNotice, ui::MessageIcon::Asterisk);
    return false;
  }
  return t.Commit() == Level::Benign;
}

void GenerateWaybill(std::string_view office, ULONG number) {
  const ui::Procedure form = ui::FindProcedure("UpdateCartaPorte");
  if (!form) return;
  GLO.OFICINA = office;
  GLO.INFORME = static_cast<LONG>(number);
  // The caller's own answer is not the waybill form's.
  const BYTE response = GLOBALRESPONSE;
  CallWithRequest(Request::Insert, form);
  GLOBALRESPONSE = response;
  // A waybill saved later in this process is never linked to this trip.
  GLO.OFICINA.Clear();
  GLO.INFORME = 0;
}

}  // namespace kvl::pretrip
