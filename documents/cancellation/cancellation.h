// Cancelling a document with every reversal its cancellation needs, without
// a window: the receivables it was posted to (the company's own or the
// sibling system's), the client balance, the links of shipments, trip
// reports, local movements, work orders and referring documents, the freight
// agreement counters, and optionally a substitute: a copy under a new type
// and folio that takes over the cancelled document's links.
//
// One transaction per document (begun within a second): the document is read
// again inside it and a document cancelled meanwhile is refused; its rows are
// copied before anything changes; the first write that fails undoes every
// write and names what failed. The substitute takes the first free folio from
// the one proposed and its counter only rises; a type that issues electronic
// invoices is sealed after the commit (a seal that fails is reported and left
// for the next run of the generator).
//
// Three cascades share these steps:
// - Kind::Dialog, the cancellation dialog of the company's own receivables;
// - Kind::Function, CancelaDoctos, for the consolidation of documents;
// - Kind::Sibling, the dialog of a company that keeps its receivables in the
//   sibling system (no substitute).
//
// The dialogs' values (document, date, movement types, reason) belong to the
// calling thread: a list sets them just before it opens a dialog.
//
// Namespace kvl::cancellation; the procedures in kvl.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/str.h"
#include "runtime/core/types.h"

namespace kvl::cancellation {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kConfirm = "CONFIRMACION";

// Refusals before anything is written.
inline constexpr const char* kAccounting = "El documento esta afectado a contabilidad . . .";
inline constexpr const char* kChildren = "El documento tiene movimientos hijos registrados . . .";
inline constexpr const char* kOnTrip = "El documento asignado en un informe de viaje . . .";
inline constexpr const char* kAlreadyCancelled = "El documento ya está cancelado . . .";
inline constexpr const char* kNotBegun =
    "No se pudo iniciar la cancelación: otra estación ocupa las tablas; intente más tarde . . . ";
// The workshop document form is not in the program.
inline constexpr const char* kWorkshopFormMissing = "La forma de documentos de taller no está disponible . . .";
inline constexpr const char* kSiblingMissing = "No se pudieron abrir las tablas de cuentas por cobrar . . . ";

// Writes that failed (the cancellation is undone).
inline constexpr const char* kClientsNotSaved = "No se pudo actualizar tabla de clientes";
inline constexpr const char* kMovementsNotSaved = "No se pudo actualizar tabla de movimientos";
inline constexpr const char* kMovementTypesNotSaved = "No se pudo actualizar tabla de tipos de movimientos . . . ";
inline constexpr const char* kParentNotSaved =
    "No se pudo actualizar tabla de movimientos de cuentas por cobrar . . .";
inline constexpr const char* kDocumentsNotSaved = "No se pudo actualizar tabla de documentos ...";
inline constexpr const char* kReferencesNotSaved = "No se pudo actualizar tabla de documentos . . .";
inline constexpr const char* kPartiesNotSaved = "No se pudo actualizar tabla de encabezado de documentos . . .";
inline constexpr const char* kShipmentsNotSaved = "No se pudo actualizar tabla de embarques ...";
inline constexpr const char* kAgreementsNotSaved = "No se pudo actualizar tabla de convenios ...";
inline constexpr const char* kTripsNotSaved = "No se pudo actualizar tabla de informes ...";
inline constexpr const char* kLocalNotSaved = "No se pudo actualizar tabla de movimientos locales ...";
inline constexpr const char* kWorkOrdersNotSaved = "No se pudo actualizar tabla de mantenimientos ...";
inline constexpr const char* kDocumentTypesNotSaved = "No se pudo actualizar tabla de tipos de documentos ...";
inline constexpr const char* kLinesNotDeleted = "No se pudieron borrar las partidas del documento . . .";
inline constexpr const char* kSubstituteNotSaved = "No se pudo registrar el documento sustituto . . .";

// "El tipo de documento FA no esta registrado . . . "
std::string TypeMissing(std::string_view type);
// The cancellation movement type is not a child receivable movement type.
std::string NotChildType(ULONG movementType);
// The substitute's folio lies outside its type's approved folios.
std::string OutsideApproved(std::string_view type, ULONG folio);
// "El documento está asignado en el informe " office trip ", desea Continuar ?"
std::string TripQuestion(std::string_view office, ULONG trip);

enum class Kind { Dialog, Function, Sibling };

struct Request {
  std::string type;
  ULONG folio = 0;
  ULONG movementType = 0;  // cancellation receivable movement type; 0: the parent is zeroed
  // The client for cancelled sales (0 and blank: none) and its name.
  ULONG client = 0;
  std::string clientKey, clientName;
  LONG date = 0;       // cancellation date
  std::string reason;  // kept with the electronic-invoice data (dialog)
  bool substitute = false;
  std::string substituteType;
  ULONG proposedFolio = 0;  // the first free folio from it up is taken
};

struct Options {
  int waitSeconds = 1;  // for the transaction to begin
};

struct Outcome {
  bool kept = false;      // the document is cancelled (and its substitute written), committed
  std::string failure;    // why not: a refusal or the failed write's message
  std::string document;   // type and folio of the document asked for
  std::string substituteType;
  ULONG substituteFolio = 0;  // 0: none written
  std::vector<std::string> notices;  // after the commit (a seal that failed)
};

// The whole cascade; shows nothing.
Outcome Cancel(const Request& request, Kind kind, const Options& options = {});

// The checks a dialog makes before it cancels, without a cancellation
// movement type: the document's parent movement linked to accounting or
// carrying child movements (own receivables), child rows in the sibling
// system. Nothing when the document may go on.
std::optional<std::string> ReceivablesRefusal(std::string_view type, ULONG folio);
std::optional<std::string> SiblingRefusal(std::string_view type, ULONG folio);

// The trip report the document belongs to, when it has one.
struct TripLink {
  std::string office;
  ULONG trip = 0;
  bool preTrip = false;
};
std::optional<TripLink> TripOf(std::string_view type, ULONG folio);

// The values a list sets for the cancellation dialogs, one set per thread.
struct ModValues {
  Str<4> TDOCTO;
  ULONG FOLIO = 0;
  BYTE SUSTITUYE = 0;  // 1: the substitution is locked on
  BYTE IALM = 0;       // 1: called from a waybill list
  LONG FECHA = 0;
  ULONG CTMOV = 0, ATMOV = 0;  // kept from one cancellation to the next
  Str<5000> MOTIVO;
};
ModValues& Mod();

}  // namespace kvl::cancellation

namespace kvl {

// Cancels one document without a window, in a transaction of its own (see
// above); shows nothing and asks nothing. Refused, writing nothing: a
// missing or cancelled document, a movement type that is not a child
// receivable movement type, a transaction that cannot begin.
cancellation::Outcome CancelaDoctos(std::string_view type, LONG folio, std::string_view substituteType,
                                    LONG proposedFolio, LONG movementType, BYTE substitute, LONG client, LONG date,
                                    std::string_view clientKey);

// The dialogs "Cancelación de Documentos" on the calling thread, for the
// document named by the thread's values (Mod()).
void ParametrosCancelacion();
void ParametrosCancelacionCxC();

}  // namespace kvl
