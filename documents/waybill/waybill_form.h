// The waybill form UpdateCartaPorte: one document (KVL02800, the thread's
// MDOC) with its goods lines, classifier values and charges, captured,
// changed, deleted or viewed by GLOBALREQUEST (1, 2, 3, 6).
//
// The form owns one of each value set (form_values.h and its own
// FormVariables); the pieces it calls take them by reference. What the
// form leaves to other pieces is reached through WaybillSeams, wired once
// to this library's pieces (WiredSeams). A blank seam (a test's) does
// nothing: a blank completion check passes, a blank save step writes
// nothing more, a key whose dialog is blank does nothing, and a control
// whose action is blank stays disabled.
//
// Namespace kvl::waybill.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "documents/waybill/form_values.h"
#include "documents/waybill/parties.h"
#include "tables/documents.h"
#include "runtime/abc/files/document.h"
#include "runtime/core/decimal.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"

namespace kvl::waybill {

// The form's own values (those no shared set holds).
struct FormVariables {
  ULONG MODO = 0;            // the request the form was opened with
  Str<4> TIPODOCTO;          // the type chosen in the drop list
  Str<200> TXTKVL02101;      // its choices, "|" between codes
  ULONG CONSECUTIVO = 0;     // general counter + 1 at opening
  ULONG GENERAL = 0;         // the general counter as read at opening
  BYTE IMPRIME = 0, AFECTA = 0;  // print / post after the save
  ULONG RENGLONES = 0;       // goods lines allowed
  ULONG RENTOTAL = 0;        // goods lines captured
  ULONG LISTA = 0;           // price list in force
  BYTE TRAMOS = 0;           // the type controls route segments
  BYTE PCONCEPTO = 0;        // the form began the first row's edit itself
  BYTE CMODO = 0;            // request of the last charge row action
  BYTE SWINFORMES = 0;       // trip data already offered for the goods row
  ULONG IVAGRAL = 0;         // general VAT percentage
  BYTE LIMITE = 0, SALDOS = 0, EXIST = 0, BAJAS = 0;  // sales restrictions
  ULONG CCON = 0, CCAN = 0;  // cash-sale and cancelled-sales clients
  Str<6> CCONALFA, CCANALFA;
  LONG FACTOR = 0;           // insurance factor per thousand
  ULONG CSEGURO = 0;         // insurance sales concept
  Decimal<11, 2> SEGURO;     // insurance offered
  BYTE VLICENCIA = 0, VSEGURO = 0;  // licence and insurance checks
  BYTE ENTRAR = 0;           // permission answer of the F-key dialogs
  BYTE CONSULTA = 0;         // opened as the enquiry copy (views only)
  BYTE PARAMETROS = 0;       // the parameters dialog was accepted: the save keeps its cancellation data
  Str<50> DETALLE[10];       // work area of the goods' detail text (F7 on the goods list)
  Str<2> IMPRESO, CANCELA;   // "SI" / "NO"
  // The electronic-invoice data of a stored document.
  ULONG KVL02863 = 0, KVL02864 = 0;
  Str<10> KVL02865;
  Str<5000> KVL02866, KVL02867, KVL02869;
  Str<50000> KVL02868;  // the original string, whole
  ULONG KVL02870 = 0, KVL02871 = 0;
  Str<1000> KVL02872;
  // The pre-trip report that asked for the document (office, number), taken
  // from GLO:OFICINA / GLO:INFORME at opening; the save links it.
  Str<4> OFICINA;
  LONG INFORME = 0;
  // Descriptions shown.
  Str<30> TXTCOLABORADOR, TXTDOCUMENTO;
};

// Every set one open form owns.
struct WaybillSets {
  ModVariables mod;
  FormVariables loc;
  UnitVariables unit;
  FreightVariables freight;
  CargoVariables cargo;
  LONG saveTime = 0;  // the time the save stamps; 0: the clock then
  // The folio the form offered the new document: the counter + 1 of the type
  // chosen, or the replacement of a taken folio. Any other was typed by hand.
  ULONG offeredFolio = 0;
};

// The pieces the form calls that are built apart; blank ones do nothing.
struct WaybillSeams {
  // The completion checks before the save: false keeps the form open.
  std::function<bool(WaybillSets&)> completionChecks;
  // Inside the document's transaction before the header is written (the
  // folio of a new document taken): false undoes the whole save, as failure
  // says.
  std::function<bool(WaybillSets&, SaveFailure&)> saveBefore;
  // The rest of the save, inside the document's transaction after the lines
  // (waybill_document.h): false undoes the whole save, as failure says.
  std::function<bool(WaybillSets&, SaveFailure&)> saveWithin;
  // After the commit (seal, print, post), the window still open.
  std::function<void(WaybillSets&)> afterCommit;
  // The trip data dialog of a goods line (MOD:TRAMO, MOD:INFORMEUNO,
  // MOD:INFORMEDOS, answer in MOD:ACEPTA).
  std::function<void(WaybillSets&)> tripData;
  // The shipper, consignee or stored client resolved once its key was
  // taken (or loaded with a stored waybill), over copies of the form's
  // lines; the form applies the outcome to its lists and window.
  using PartySeam = std::function<PartyOutcome(WaybillSets&, const PartyLines&)>;
  PartySeam shipper, consignee, client;
  // The paying client captured and checked, its terms applied and the
  // amounts recomputed ("Cliente" button).
  PartySeam clientCapture;
  // The dialogs of the form's keys, each over the form's shared values:
  // taxes (F7), parameters (F8), the stored shipper, consignee and client
  // (F9, F10, F11) and a goods line's detail text (F7 on the goods list).
  std::function<void(ModVariables&)> taxes, parameters, editShipper, editConsignee, editClient, lineDetail;
  // The permission of a key's dialog ("Importes de Impuestos",
  // "Parámetros de Documentos"; group "Ventas") for the session's user.
  std::function<bool(std::string_view option)> permitted;
};
// The seams of every waybill form opened on this program: the pieces of
// this library, wired once at first use (a test may replace any of them).
WaybillSeams& Seams();
// Every seam wired to the pieces of this library.
WaybillSeams WiredSeams();

// --- The form's steps without a window --------------------------------------

// The document types a new document may take: every code (the drop list
// offers them all), the whole codes that fit in 200 characters with "|"
// between them, and the first code (blank when none).
struct OfferedTypes {
  std::vector<std::string> codes;
  std::string choices, first;
};
OfferedTypes NewDocumentTypes(LONG date, ULONG generalCounter);

// The goods' detail text laid out again as lines 1 to 10 (0-based; the
// first stays blank): its words, one space apart, up to 50 characters a
// line (a longer word cut to 50); what does not fit in ten is dropped.
std::vector<std::string> DetailLines(std::string_view detail);

// A goods line and the trailer of one detail row of a pre-trip report.
struct TripReportLine {
  KVL02910 line;
  ULONG trailer = 0;
};
// The detail rows of trip report office/number that carry a quantity or a
// weight, as goods lines of the document (type and folio of doc), in key
// order; freight by each row's basis (may set the fee per ton in force).
std::vector<TripReportLine> TripReportGoods(std::string_view office, ULONG number, const KVL02800& doc,
                                            FreightVariables& freight);

// Loads the stored waybill data of doc into the sets; false when none.
bool LoadWaybillData(const KVL02800& doc, WaybillSets& sets);

// The electronic-invoice copies of doc into loc; false when there is none.
bool LoadInvoiceData(const KVL02800& doc, FormVariables& loc);

// The client a document's agreements are listed for, by who pays.
struct AgreementClient {
  ULONG number = 0;
  std::string key;
};
AgreementClient AgreementClientOf(const ModVariables& mod, std::string_view cobrar);
// The client's agreements in force: those whose agreed shipments or tons,
// when given, are not yet reached (dates are not tested).
int AgreementsInForce(const AgreementClient& client);
// Applies the agreement in the MCCTE buffer: route, cities, description,
// relation number, representative and fee per ton into the document, the
// amounts of its concepts into the charges of the same concept (with their
// VAT); answers the goods line its contents give (none when blank).
std::optional<KVL02910> ApplyAgreement(WaybillSets& s, KVL02800& doc, std::vector<KVL02820>& charges);

// "SI" or "NO".
inline const char* YesNo(BYTE flag) { return flag ? "SI" : "NO"; }

}  // namespace kvl::waybill

namespace kvl {
// The waybill form (no arguments: GLOBALREQUEST, the MDOC buffer).
void UpdateCartaPorte();
// Its read-only copy for the enquiry list: views the document in MDOC;
// insert, change and delete are refused with the file layer's messages.
void ConsultaCartaPorteForm();
}  // namespace kvl
