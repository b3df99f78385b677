// Pricing of a waybill without a window: the fees in force for its route and
// paying client (BuscaRuta), the CPAC charge per kilometre (CalculaCPAC),
// the totals (Importe), the freight of one goods line on the keys F9 (per
// trip), F10 (per ton) and F11 (per packaging), and the freight and VAT that
// editing a line gives.
//
// The routines work on the form's values (ModVariables, FreightVariables),
// the document header (a KVL02800, normally the thread's MDOC) and the
// goods and charge lines as records; they read the catalogs through the
// thread's managers (routes, client tariffs, packaging fees, sales concepts,
// VAT types, cities), which the caller has open, and write no table. The
// questions and notices go through a Dialogue, so a form shows them in boxes
// and a test answers them.
//
// Every amount is exact decimal arithmetic; a result is stored with the
// places of its field (rounded half away from zero).
//
// Namespace kvl::waybill.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "documents/waybill/form_values.h"
#include "runtime/ui/dialogue.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"

namespace kvl::waybill {

// How the routines ask and tell.
using ui::Dialogue;
// The system's boxes on the calling thread ("CONFIRMACION" questions,
// "A V I S O" notices).
Dialogue MessageBoxes();

// Notices of the freight keys.
inline constexpr const char* kNoTripFee = "No hay cuota para calcular el flete ... ";
inline constexpr const char* kNoWeight = "No hay peso para calcular el flete por tonelada ... ";
inline constexpr const char* kNoTonFee = "No hay cuota para calcular el flete por tonelada ... ";
inline constexpr const char* kNoPackageData = "No hay datos para calcular el flete por embalaje ... ";
inline constexpr const char* kNoPackageFee = "No hay cuota para calcular el flete por embalaje ... ";

// --- Paying party -------------------------------------------------------------

struct ClientKey {
  ULONG number = 0;
  std::string alpha;
};
// The client who pays by "Cobrar a:" (trimmed): the shipper, the consignee
// or the captured client; none (0, blank) for any other value.
ClientKey PayerKey(const ModVariables& mod, std::string_view cobrar);
// The paying party's person type, trimmed (blank for an unknown payer).
std::string PayerPersonType(const ModVariables& mod, std::string_view cobrar);
// The paying client's tariff on the document's route, when there is one.
std::optional<KVL00160> PayerTariff(const ModVariables& mod, const FreightVariables& loc);

// --- Fee chains ---------------------------------------------------------------

// The first value that is not 0, or the last when all others are 0.
Number FirstNonZero(std::initializer_list<Number> values);
// A route's fee per trip: its second tariff for FULL when that is not 0,
// else its first.
Number RouteTripFee(const KVL03400& route, bool full);
// The fee per trip after the client's tariff (when there is one): FULL
// (FULL, single, fee), else (single, fee).
Number TariffTripFee(Number fee, const KVL00160* tariff, bool full);
// The fee per ton after the client's tariff, the same way.
Number TariffTonFee(Number fee, const KVL00160* tariff, bool full);
// The fee per packaged unit of a packaging type on a route: the route's own
// fee, else the packaging type's. With zeroCounts a stored fee of 0 is
// taken as found; without it a 0 falls through.
std::optional<Number> PackagingFee(ULONG route, ULONG packaging, bool zeroCounts);

// --- The form's routines ------------------------------------------------------

// Loads the route of the document and the fees in force for it: origin and
// destination cities with their names, fee per ton (a typed one kept), fee
// per trip, kilometres, then the paying client's tariff. Nothing changes
// when the route is 0 or unknown. doc gives "Tarifas FULL".
void BuscaRuta(ModVariables& mod, FreightVariables& loc, const KVL02800& doc);

// Recomputes the document's totals from its goods lines (lines whose
// contents begin with "PEAJE" are tolls and left out) and charges: freight,
// discount (three percentages in cascade, or the typed amount), VAT,
// retention (on freight only for a "Persona Moral" payer; on charges whose
// concept is flagged for it) and total. A charge's VAT is re-rated to the
// document's percentage unless it is 0. Answers the charges whose VAT it
// changed (0-based), for the caller to store back.
std::vector<std::size_t> Importe(const ModVariables& mod, FreightVariables& loc, KVL02800& doc,
                                 const std::vector<KVL02910>& goods, std::vector<KVL02820>& charges);

// Offers the CPAC charge (factor × kilometres) on the charge line of its
// concept, asking first (and whether to add to an amount already there),
// then recomputes the totals. No line is added for it. Answers true when
// the totals were recomputed (the caller redisplays the charges); false
// when CPAC does not apply or comes to 0.
bool CalculaCPAC(const ModVariables& mod, FreightVariables& loc, KVL02800& doc,
                 const std::vector<KVL02910>& goods, std::vector<KVL02820>& charges, const Dialogue& dialogue);

// What a freight key leaves for the form to do.
struct KeyOutcome {
  bool store = false;    // put the line back, run Importe, redisplay the goods
  bool showFee = false;  // redisplay "C x Ton.:"
};
// F9: freight = the fee per trip of the line's own route, else the
// document's (route, FULL and client tariff).
KeyOutcome FeePerTrip(KVL02910& line, const ModVariables& mod, FreightVariables& loc, const KVL02800& doc,
                      const Dialogue& dialogue);
// F10: freight = fee per ton × weight / 1000, from the line's own route,
// else the document's (route and client tariff; the typed fee replaced).
KeyOutcome FeePerTon(KVL02910& line, const ModVariables& mod, FreightVariables& loc, const KVL02800& doc,
                     const Dialogue& dialogue);
// F11: freight = fee per packaged unit × quantity, from the document's
// route (never the line's own).
KeyOutcome FeePerPackage(KVL02910& line, FreightVariables& loc, const Dialogue& dialogue);

// --- Freight given while lines are edited or loaded ---------------------------

// The quantity of the first line typed: its freight becomes the fee per trip.
void FreightOfFirstLine(KVL02910& line, const FreightVariables& loc);
// After the weight editor: the estimated weight (weight / quantity) when 0,
// and the freight by the fee per ton when the freight is 0.
void AfterWeightEdit(KVL02910& line, const FreightVariables& loc);
// After the route ("Tramo") editor: blank contents take the route's
// description, a freight of 0 its fee per trip.
void AfterRouteEdit(KVL02910& line);
// The freight of a line loaded from a trip's detail row by its charge basis
// ("Flete", "Tonelada", "Embalaje"; any other gives 0). "Embalaje" first
// sets the fee per ton in force to the packaging fee, when there is one.
Number LoadedLineFreight(std::string_view basis, Number weight, Number quantity, ULONG packaging,
                         FreightVariables& loc);

// The VAT of a charge line while its amount is edited: the document's
// percentage when the concept's VAT type has one, else 0; unchanged when the
// concept or its VAT type is unknown.
void ChargeVatWhileEdited(KVL02820& line, const KVL02800& doc);

}  // namespace kvl::waybill
