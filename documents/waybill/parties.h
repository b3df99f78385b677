// The parties of a waybill without a window: the shipper (BuscaRemitente),
// the consignee (BuscaDestinatario) and the third client of a stored
// waybill (BuscaCliente, the form's routine, not the client look-up).
//
// A routine checks the party against the client catalog (and, for a new
// waybill, against the sales restrictions) and shows one box for what it
// finds. A new waybill's party takes its catalog data while its name is
// blank, then its capture dialog opens; when it pays, its terms (credit
// days, collaborator, discounts, classifier lines, CPAC, VAT of its catalog
// city) go on the document and the totals, route and CPAC charge are
// recomputed. A stored waybill's party comes back from its party header as
// captured; a stored party that left the catalog is warned about and kept.
// Last, "Cobrar a:" sets the document's client.
//
// The routines read the thread's catalog, settings, receivables and header
// tables (open by the caller) and write none; they change the form's sets,
// the document header given (normally the thread's MDOC) and the form's
// line lists given.
//
// Namespace kvl::waybill.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/parties/client_checks.h"
#include "documents/waybill/form_values.h"
#include "documents/waybill/freight.h"
#include "tables/documents.h"

namespace kvl::waybill {

enum class Party { Shipper, Consignee, Client };

// The words of a party: who pays in "Cobrar a:", and its party header kind.
const char* PayerWord(Party party);    // "Remitente", "Destinatario", "Cliente"
const char* HeaderKind(Party party);   // "Origen", "Destino", "Cliente"

// One party's variables in a form's set. The client has no route city and
// no place (null).
struct PartyFields {
  ULONG* number;
  Str<6>* alpha;
  Str<100>* name;
  Str<40>* street;
  ULONG* exterior;
  Str<6>* interior;
  Str<40>* between;
  Str<40>* colony;
  Str<40>* locality;
  ULONG* city;
  Str<30>* cityName;
  ULONG* state;
  Str<30>* stateName;
  Str<15>* rfc;
  Str<20>* person;
  ULONG* postalCode;
  LONG* phone;
  ULONG* routeCity;          // origin of the shipper, destination of the consignee
  Str<30>* routeCityName;
  Str<40>* place;            // "Recoger en" / "Entregar en"
  Str<60>* addressLine;      // shown on the form
  Str<40>* postalLine;       // postal code, city and state, shown on the form
  Decimal<7, 2>* vatRate;    // VAT percentage of the party's city
};
PartyFields FieldsOf(ModVariables& mod, Party party);
// The VAT type of the party's city (0: none) in the form's work values.
ULONG& VatTypeOf(FreightVariables& loc, Party party);

// The display lines: street, exterior number ("n_6b") and "-" interior
// number when there is one; postal code ("n05"), " - " when a city or state
// name is set, the city name, a blank and the state name.
std::string AddressLine(std::string_view street, ULONG exterior, std::string_view interior);
std::string PostalLine(ULONG postalCode, std::string_view cityName, std::string_view stateName);

// The city and state names of a party (blank for 0 or unknown), its route
// city's name and its two display lines, from its ids and address.
void DescribeParty(const PartyFields& f);

// The client's name for documents: its invoicing name when that is set,
// else its catalog name (50 characters). Leaves the client in CTE (cleared
// when it does not exist).
std::string DocumentName(ULONG number, std::string_view alpha);
// Copies the client in CTE into the party: address, numbers, locality, city,
// state, postal code, RFC and person type (not the name nor the telephone).
void CopyCatalogAddress(const PartyFields& f);

// What the routines compare and apply, taken when the form opens.
struct PartySettings {
  bool newDocument = false;       // the form was opened to add
  party::SalesRestrictions restrictions;
  ULONG generalVat = 0;           // percentage of the VAT type of general application
  bool numericKeys = false;       // the installation keys its clients by number
  LONG captureDate = 0;           // the sales capture date
  // Whether a movement due on the capture date counts as overdue (the
  // enquiry copy's check counts it).
  party::DueOnDate dueOnDate = party::DueOnDate::NotYet;
};
// From the thread's sales and receivables settings (first records), the
// general VAT type and the session's capture date.
PartySettings ReadPartySettings(bool newDocument);

// The form's line lists the routines read or replace.
struct PartyLines {
  const std::vector<KVL02910>* goods;
  std::vector<KVL02820>* charges;
  std::vector<KVL02810>* classifiers;
};

// How the routines show their box and open a party's capture dialog.
struct PartyCalls {
  Dialogue dialogue;
  std::function<void(Party, ModVariables&)> capture;
};
// The system's boxes and the capture dialogs CapturaRemitente and
// CapturaDestinatario.
PartyCalls FormPartyCalls();

enum class KeyField { None, Number, Alpha };

struct PartyOutcome {
  bool rejected = false;   // box shown, key and name blank; nothing else changed
  KeyField focus = KeyField::None;  // the key entry that takes the focus
  bool warned = false;     // a stored party no longer in the catalog: kept as stored
  bool termsApplied = false;  // the paying party's terms went on the document
  bool classifiersReplaced = false;  // redisplay the classifier lines
  bool cpacRecomputed = false;       // CalculaCPAC recomputed the totals
  std::vector<std::size_t> vatChanged;  // charges whose VAT Importe changed
};

PartyOutcome BuscaRemitente(ModVariables& mod, FreightVariables& loc, KVL02800& doc, const PartySettings& settings,
                            const PartyLines& lines, const PartyCalls& calls);
PartyOutcome BuscaDestinatario(ModVariables& mod, FreightVariables& loc, KVL02800& doc,
                               const PartySettings& settings, const PartyLines& lines, const PartyCalls& calls);
// The third client; the form calls it for a stored waybill only.
PartyOutcome BuscaCliente(ModVariables& mod, FreightVariables& loc, KVL02800& doc, const PartySettings& settings,
                          const PartyLines& lines, const PartyCalls& calls);

// The client captured by the form's "Cliente" button, checked (a new
// waybill also against the sales restrictions, a balance due on the capture
// date counting as overdue; one box for what is found,
// then its keys blank and nothing applied), and its terms applied as a
// paying party's.
PartyOutcome CheckCapturedClient(ModVariables& mod, FreightVariables& loc, KVL02800& doc,
                                 const PartySettings& settings, const PartyLines& lines, const Dialogue& dialogue);

// The document's client by "Cobrar a:": the captured client when "Cliente"
// pays, the shipper when the shipper or the consignee pays, unchanged
// otherwise.
void SetDocumentClient(const ModVariables& mod, std::string_view cobrar, KVL02800& doc);

}  // namespace kvl::waybill
