// What saving a waybill writes besides its header and lines, and the steps
// after the commit, without a window.
//
// SaveWaybillData runs inside the document's save transaction (the waybill's
// document kind, waybill_document.h), once the header and its three lists of
// lines are written: the folio counters and the
// removal of empty charges (new documents), the party headers, the waybill
// data, the electronic-invoice row, the client freight agreements (new
// documents) and the trip report the waybill belongs to. The first write
// that fails answers false with its notice in the failure, and the caller
// undoes the whole save (header and lines too).
//
// AfterWaybillSave runs once the save has committed, outside any
// transaction: the electronic invoice, the print question and the posting,
// then the document read again by its primary key.
//
// Both work on the thread's record buffers: the document in MDOC, the
// tables through the thread's managers.
//
// Namespace kvl::waybill.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "documents/waybill/form_values.h"
#include "documents/waybill/freight.h"
#include "tables/documents.h"
#include "runtime/abc/files/document.h"

namespace kvl::waybill {

// Notices of the save's writes (caption folios::kNotice).
inline constexpr const char* kShipperNotSaved = "No se actualizo origen en encabezado de documentos . . . ";
inline constexpr const char* kConsigneeNotSaved = "No se actualizo destino en encabezado de documentos . . . ";
inline constexpr const char* kClientNotSaved = "No se actualizo cliente en encabezado de documentos . . . ";
inline constexpr const char* kWaybillNotSaved = "No se actualizo carta porte . . . ";
inline constexpr const char* kAgreementNotSaved = "No se pudo actualizar tabla de convenios ...";
inline constexpr const char* kTripNotSaved = "No se pudo actualizar tabla de informes ...";
inline constexpr const char* kPrintQuestion = "¿ Desea imprimir el documento ?";

// The kinds of party header.
inline constexpr const char* kShipperKind = "Origen";
inline constexpr const char* kConsigneeKind = "Destino";
inline constexpr const char* kClientKind = "Cliente";

// The trip report that asked for the waybill (office and number), as the
// form took it when it opened; empty when none did.
struct PreTripRequest {
  std::string office;
  LONG number = 0;
  bool Empty() const;
};

// Cancellation data given in the document parameters while the form was
// open, kept in the electronic-invoice row by the save.
struct InvoiceCancellation {
  ULONG date = 0, time = 0;
  std::string reason;
};

// The form's values the save writes.
struct WaybillSaveValues {
  const ModVariables& mod;
  const FreightVariables& freight;
  const UnitVariables& unit;
  const CargoVariables& cargo;
  bool inserting = false;       // a new document
  PreTripRequest preTrip{};     // linked to the new document
  LONG time = 0;                // time of the save; 0: the clock now
  const InvoiceCancellation* cancellation = nullptr;  // none: not changed
};

// The tables SaveWaybillData writes or reads besides the header's and the
// lines' (the document kind's further tables).
std::vector<AccessRef> WaybillSaveFiles();

// Inside the save's transaction of a new waybill (the header in MDOC),
// before its header is written: under its type's counter lock a folio
// stored meanwhile is replaced by the highest stored for the type + 1. The
// folio the form offered is replaced in MDOC without a word; a folio typed
// by hand refuses the save with the taken-folio notice (caption
// folios::kNotice) and its replacement becomes the folio offered, for the
// form to show. A replacement outside the approved folios of a type that
// issues electronic invoices refuses with kOutsideApprovedFolios.
bool TakeWaybillFolio(ULONG& offeredFolio, SaveFailure& failure);

// The writes of the save after the lines (see above). Answers false with the
// failed write's notice (or the file layer's failure) in failure.
bool SaveWaybillData(const WaybillSaveValues& values, SaveFailure& failure);

// The document's electronic-invoice row (its type and folio), added when
// there is none with the time, the fiscal series and the cancellation given;
// a stored one changes only by the cancellation given. False with
// kWaybillNotSaved in failure.
bool SaveInvoiceRow(const KVL02800& doc, const std::string& series, LONG time,
                    const InvoiceCancellation* cancel, SaveFailure& failure);

// A party header is written only for a party with data.
bool ShipperHasData(const ModVariables& mod);
bool ConsigneeHasData(const ModVariables& mod);
bool ClientHasData(const ModVariables& mod);

// The driver's fee of a freight amount: freight × the traffic settings'
// driver percentage / 100, with 2 places (0 without settings).
Decimal<11, 2> DriverFee(const Number& freight, const Number& percent);

// --- After the commit ------------------------------------------------------------

// The procedures the steps after the commit call. An empty one is not
// available (its step is left out).
struct AfterSaveProcedures {
  std::function<void(std::string_view type, LONG firstFolio, LONG lastFolio)> generaCFD;
  std::function<void(std::string_view type, ULONG firstFolio, ULONG lastFolio, LONG fromDate, LONG toDate,
                     std::string_view which, int withAmounts)>
      llenadoDoctos;
  std::function<void(std::string_view type, ULONG firstFolio, ULONG lastFolio, LONG fromDate, LONG toDate)>
      afectaCartera, afectaDoctos;
};
// The procedures in use: GeneraCFD, the print run LlenadoDoctos and the
// postings AfectaCartera and AfectaDoctos, called directly.
AfterSaveProcedures& InstalledAfterSaveProcedures();

// The company keeps its receivables in the sibling system (GLO:CARVORN).
bool ReceivablesInSibling();
// The posting a saved document goes to: the sibling system's (AfectaCartera)
// when the company keeps its receivables there, else its own (AfectaDoctos).
template <class Post>
const Post& ReceivablesPosting(const Post& sibling, const Post& own) {
  return ReceivablesInSibling() ? sibling : own;
}

struct AfterSaveFlags {
  bool print = false;  // the type prints on line and the document was not printed
  bool post = false;   // the type posts on line and the document was not posted
};

// The steps after the commit of the document in MDOC: GeneraCFD when its
// type has a certificate; the print question (default Yes) and
// LlenadoDoctos(type, folio, folio, date, date, "Pendientes", 1) when
// flags.print and the stored document is still not printed;
// AfectaCartera (receivables in the sibling system) or AfectaDoctos with
// (type, folio, folio, date, date) when flags.post and the stored document
// is still not posted. Then MDOC holds the document read again by its key.
void AfterWaybillSave(const AfterSaveFlags& flags, const AfterSaveProcedures& procedures, const Dialogue& dialogue);

}  // namespace kvl::waybill
