// Invoicing bulk shipments: the dialog's values, the plan of documents made
// from a client's uninvoiced shipments (by unit or by route), the client
// look-up with its freight agreement, the search checks and the editing of a
// planned document's shortage discount. No window: the dialog
// (GeneraDocumentos), the writing of the plan and the tests share it.
//
// Every amount is exact decimal arithmetic; each amount is rounded to its
// field's places once, where it is computed (Money), and sums add those
// rounded amounts, so a document's figures are the sums of its shipments'.
//
// The routines read the catalogs through the thread's managers, which the
// caller has open (PlanTables), and write nothing.
//
// Namespace kvl::shipments.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tables/catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/trips.h"
#include "runtime/core/decimal.h"
#include "runtime/core/queue.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"
#include "runtime/ui/dialogue.h"

namespace kvl::shipments {

using Money = Decimal<11, 2>;

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kAll = "( 0 = TODOS )";
inline constexpr const char* kRoute = "Ruta";
inline constexpr const char* kFreight = "Flete";
inline constexpr const char* kToll = "Peaje";
inline constexpr const char* kNoDiscountConcept = "No hay concepto definido para generar el descuento ...";

// The dialog's values (LOC: of the window), hidden ones included.
struct Values {
  Str<4> TDOCTO;
  ULONG FOLIO = 0;
  LONG FECHA = 0, FVEN = 0;
  ULONG NCLIENTE = 0;
  Str<6> ACLIENTE;
  Str<50> TXTCLIENTE;
  Str<30> CONVENIO;
  Str<40> DESCRIPCION;
  Str<10> CEDULA;
  ULONG RELACION = 0;
  ULONG DOCUMENTO = 0;  // product grouping value; 0 = all
  ULONG DIAS = 0;
  Str<20> TIPO;  // the unit noun or "Ruta"
  LONG FECHAINI = 0, FECHAFIN = 0;
  ULONG UNIDAD = 0;
  Str<20> TXTUNIDAD;
  ULONG RUTA = 0;
  Str<20> TXTRUTA;
  ULONG IVA = 0;
  BYTE DESCUENTO = 0;  // apply the shipments' shortage discounts
  Decimal<5, 2> PDESCTO;
  ULONG MDESCTO = 0;
  BYTE APEAJE = 0;  // charge tolls
  ULONG CPEAJE = 0;
  Str<20> TXTPEAJE;
  BYTE REFACTURA = 0;
  // Hidden.
  Decimal<7, 2> PIVA, PRETENCION, IVAPEAJE;
  ULONG CPDESCTO = 0, CMDESCTO = 0;

  bool ByRoute() const { return TIPO.Clip() == kRoute; }
};

// One planned document (QFACTURAS).
struct PlannedDocument {
  Str<4> QTDOCTO;
  ULONG QFOLIO = 0;
  ULONG QRELACION = 0;
  ULONG QNUMCLIENTE = 0;
  Str<6> QALFACLIENTE;
  LONG QFOPER = 0, QFVEN = 0;
  Str<40> QDESCRIP;
  Money QSUBTOTAL, QDESCUENTO, QPORDESCTO, QMILDESCTO, QPEAJE, QIVA;
  Decimal<5, 2> QPORRETENCION;
  Money QIMPRETENCION, QTOTAL;
  BYTE QACOMODO = 0;
  Money QIVAPEAJE;
  USHORT QREGISTROS = 0;
  ULONG QUNIDAD = 0;
  Str<50> QDETALLE;
  Str<20> QPRODUCTO;
};

// One qualifying shipment (QEMBARQUES).
struct PlannedShipment {
  ULONG QFOLIO = 0;  // shipment number
  Str<4> QSFACTURA;
  ULONG QFFACTURA = 0;
  ULONG QORIGEN = 0, QDESTINO = 0;
  Str<10> QPRODUCTO;
  ULONG QFECHA = 0;
  ULONG QVOLUMEN = 0;
  Decimal<13, 8> QTARIFA;
  Money QFLETE, QDESCUENTO, QPORDESCTO, QMILDESCTO;
  Str<10> QUNIDAD;  // economic number of the unit
  Money QPEAJE;
  ULONG QRUTA = 0;
  BYTE QINCLUIDO = 0;
  ULONG unit = 0;  // the unit's id (for the goods lines)
};

// One line of a route (QDETALLE), planning by route.
struct RouteLine {
  ULONG QDRUTA = 0;
  Str<10> QDTIPO;  // "Flete" or "Peaje"
  Decimal<11, 3> QDCANTIDAD;
  Str<50> QDDESCRIP;
  Money QDPRECIO, QDIMPORTE;
  Str<4> QDSERIE;
  ULONG QDFOLIO = 0;
  Money QDFALTANTE;
};

using QFACTURAS = Queue<PlannedDocument>;
using QEMBARQUES = Queue<PlannedShipment>;
using QDETALLE = Queue<RouteLine>;

struct Plan {
  QFACTURAS facturas;
  QEMBARQUES embarques;
  QDETALLE detalle;
  void Free();
};

// The tables the dialog, the plan and its writing read.
std::vector<FileManager*> PlanTables();

// --- The dialog's look-ups ------------------------------------------------------

// The next folio of the type: the general counter + 1 or the type's own.
// False when the type does not exist (folio 0).
ULONG NextFolioOf(std::string_view type);
// The first document type in key order (blank when none).
std::string FirstDocumentType();
// The percentage of the sales settings' general VAT type (0 when missing).
Decimal<7, 2> GeneralVat();

// After a client was named: the retention, credit days, the last valid
// agreement in key order (reference, relation, representative, licence,
// discounts with their concepts) and the VAT of the client's city, all
// cleared first (nothing more when the client is missing).
void LookUpClient(Values& v);

// The toll conceptId typed: true when it exists (then the conceptId, its text and
// its VAT percentage are taken); false leaves them as they were.
bool TakeTollConcept(Values& v, ULONG conceptId);
void ClearTollConcept(Values& v);

// --- The search -----------------------------------------------------------------

// Where a failed check puts the focus.
enum class Focus { None, TollConcept, PercentDiscount, ThousandDiscount, Client, Folio, Date, Representative, Type };

// How the checks ask and tell.
using ui::Dialogue;

// The search checks in order; the first that fails answers its field (its
// notice or question through dialogue). Focus::None: the search may run.
Focus CheckSearch(const Values& v, const Dialogue& dialogue);

// What the planning reads of a bulk shipment (KVL03960), by the table's
// field names.
struct Shipment {
  ULONG KVL03961 = 0, KVL03962 = 0, KVL03964 = 0, KVL03965 = 0, KVL03966 = 0;  // number, unit, route, origin, destination
  Str<10> KVL03967;                                                         // product
  ULONG KVL03968 = 0;                                                       // departure date
  Decimal<11, 3> KVL03969, KVL03975;  // natural volume at departure, corrected at arrival
  Decimal<13, 8> KVL03976;            // fee per litre
  Money KVL03977;                     // freight
  Str<4> KVL03981;                    // trip office
  ULONG KVL03982 = 0;                 // trip
  BYTE KVL03983 = 0;                  // trailer number
  Money KVL03986;                     // shortage discount
  static Shipment Of(const KVL03960& record);
};

// A shipment not yet invoiced (re-invoicing: credited and not re-invoiced).
bool Qualifies(const KVL03960& shipment, bool reinvoicing);
// The client's qualifying shipments in departure-date order.
std::vector<Shipment> QualifyingShipments(const Values& v);

// The client's qualifying shipments planned into documents (replaces plan).
// The checks are the caller's.
void MakePlan(const Values& v, Plan& plan);

// The shortage discount of a planned document replaced, its VAT, retention
// and total computed again.
void ChangeDiscount(PlannedDocument& doc, const Number& discount, const Values& v);

// The total of a planned document from its parts.
Money DocumentTotal(const PlannedDocument& doc);

// The product-type file of the open company's data folder ("KVL03111.Kdt",
// INI text: section "Tipo", key the product); none when the company record
// (GLO:NOMBRE) is not found.
std::optional<std::string> ProductTypesFile();

// The product type of a product, from the product-type file of the data
// folder (blank when none).
std::string ProductType(std::string_view product);

// Writes the product's type into the product-type file (the product's line
// added or replaced, the others kept). false when the company record is not
// found or the file cannot be written.
bool StoreProductType(std::string_view product, std::string_view type);

}  // namespace kvl::shipments
