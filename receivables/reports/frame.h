// The receivables report windows and their reports share one frame.
//
// The window: a declaration of what each report offers (WindowOptions) over
// one parameter window: the order with its group value ("Parámetro:" and
// its look-up), the client range (by number or key, as the receivables
// settings say), the report date or period, "¿ Recalcula Saldos ?", the
// currency and rate, the report kind and the movement type. "&Reporte"
// checks the client range, writes heading line 2 and hands the parameters
// to the member's fill; when rows were added it prints them, else it says
// "No hay registros para el reporte . . .". The window stays open.
//
// The walk (Walk) reads the clients of the range in key order and gives each
// row its group value: from the client (its city, state, terms, classifier)
// or, when the settings hold classifiers on movements, from each parent
// movement. An open upper end of the range is no bound.
//
// What a window hands its report (the rows, the heading lines, the copies of
// order and kind, the bucket headings) belongs to that window's thread: each
// member keeps it in its own thread-local data.
//
// Namespace kvl::rcvreports.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/ranges/client_range.h"
#include "common/services/lookup.h"
#include "runtime/abc/files/file_manager.h"
#include "runtime/core/decimal.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"
#include "runtime/ui/model.h"
#include "runtime/ui/window.h"
#include "tables/clients.h"
#include "tables/receivables.h"

namespace kvl::rcvreports {

inline constexpr const char* kNothing = "No hay registros para el reporte . . .";
inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kRangeWrong = "El cliente inicial debe ser menor o igual al cliente final . . . ";
inline constexpr const char* kRangeCaption = " A V I S O ";
inline constexpr const char* kUndefined = " *** NO DEFINIDO";
inline constexpr const char* kAll = "TODOS";

// The fixed orders; any other order is the description of a classifier type.
inline constexpr const char* kNumeric = "Numérico";
inline constexpr const char* kAlphabetic = "Alfabético";
inline constexpr const char* kCity = "Ciudad";
inline constexpr const char* kState = "Estado";
inline constexpr const char* kSalesCollaborator = "Colaborador de Ventas";
inline constexpr const char* kCollectionCollaborator = "Colaborador de Cobranza";

inline constexpr const char* kAllCurrencies = "Todas";
inline constexpr const char* kPesos = "Pesos";
inline constexpr const char* kDollars = "Dolares";
inline constexpr const char* kAllTypes = "Todos";
inline constexpr const char* kIncomes = "Ingresos";

enum class GroupKind { None, City, State, SalesCollaborator, CollectionCollaborator, Classifier };
// The kind of group value an order stands for.
GroupKind GroupOf(std::string_view order);
// The catalog label of a fixed group kind ("KVL01200"); "" for none and a classifier.
const char* GroupTable(GroupKind kind);
// The catalog of a fixed group kind; null for none and a classifier.
const storage::TableDesc* GroupCatalog(GroupKind kind);

enum class Dates { Report, Period, None };          // "Fecha del Reporte:", "Fecha Inicial:"/"Fecha Final:"
enum class MovementTypes { None, Parents, Every };  // the "Tipo de Movimiento:" list
enum class GroupFrom { Settings, Clients };         // where group values come from

// What one window offers and how it opens.
struct WindowOptions {
  std::string title;      // of the window
  std::string procedure;  // registered with the error manager
  std::string runTip;     // of "&Reporte"
  Dates dates = Dates::Report;
  bool recompute = false;            // "¿ Recalcula Saldos ?" (on at opening)
  std::optional<std::string> currency;  // value at opening; none: no currency list
  bool currencyNeedsDollars = false;    // disabled while dollar movements are off
  bool rate = false;                    // "Cotización del Dolar:"
  // "¿ Recalcula Saldos ?" off sets the currency to "Todas" and the rate to
  // 0 and disables both (stored balances are in every currency).
  bool currencyFollowsRecompute = false;
  // Report kinds under "Numérico" and "Alfabético", and under a grouping
  // order (empty: the same); no kinds: no "Tipo de Reporte:".
  std::vector<std::string> kinds;
  std::vector<std::string> groupingKinds;
  MovementTypes types = MovementTypes::None;
  bool incomesEntry = false;  // "Ingresos" after "Todos"
  GroupFrom group = GroupFrom::Settings;
  bool orders = true;  // "Orden:" with its parameter (false: the range alone)
  std::string runText = "&Reporte";
  // Said when fill gives no rows; empty: the member tells what its run did.
  std::string nothing = kNothing;
  // A member's own controls before the frame's (ids from kMemberControls on).
  std::vector<ui::Control> leading;
  // A member's own controls after the frame's (ids from kMemberControls on),
  // bound by bindExtras and answered by accepted (true: handled).
  std::vector<ui::Control> extras;
  std::function<void(ui::Window&)> bindExtras;
  std::function<bool(ui::ControlId, ui::Window&)> accepted;
};
// The first id a member's own controls may take.
inline constexpr ui::ControlId kMemberControls = 150;

// The receivables settings a window reads when it opens.
struct Settings {
  bool byNumber = true;                 // "Numérica" client keys
  bool dollars = false;                 // dollar movements handled
  bool classifiersOnMovements = false;  // "Movimientos"
  KVL01000 record{};                    // the whole record (day limits)
};
// The first record of KVL01000 (its table open).
Settings ReadSettings();

// A movement type of the list: its name and id.
struct TypeEntry {
  std::string name;
  ULONG id = 0;
};

// The values of the window when "&Reporte" runs.
struct Parameters {
  Settings settings;
  GroupFrom groupFrom = GroupFrom::Settings;
  std::string order = kNumeric;
  ULONG parameter = 0;  // the group value reported; 0: all
  std::string parameterText;
  ranges::ClientRange clients;
  LONG date = 0, dateFrom = 0, dateTo = 0;
  bool recompute = true;
  std::string currency;
  Decimal<13, 6> rate;
  std::string kind;
  std::string type = kAllTypes;  // the movement type chosen, by name
  ULONG typeId = 0;              // its id; 0 with "Todos" or "Ingresos"
  std::vector<TypeEntry> types;  // every entry offered after "Todos" (and "Ingresos")

  GroupKind Grouping() const { return GroupOf(order); }
  bool Grouped() const { return Grouping() != GroupKind::None; }
  // Group values from the parent movements rather than the clients.
  bool GroupByMovement() const {
    return Grouped() && groupFrom == GroupFrom::Settings && settings.classifiersOnMovements;
  }
};

// Heading line 2: the client range and the order.
std::string RangeLine(const Parameters& p);

// A row's group value and description.
struct Group {
  ULONG value = 0;
  std::string description;
};

// What a window hands its report on its thread: heading lines 1 to 3, the
// copies of the order and kind, the four bucket headings of the aging family.
struct Headings {
  std::array<std::string, 3> lines;
  std::string order, kind;
  std::array<std::string, 4> buckets;
};

// The clients of the range, each with its client-level group.
class Walk {
 public:
  explicit Walk(const Parameters& p) : p_(p) {}
  // Each client of the range in key order that the client-level group keeps,
  // with its group; the group is value 0 and blank under an ungrouped order
  // and when groups come from the movements (OfMovement then gives it).
  // With fields given, each client holds those, its key and what its group
  // reads, every other field blank (each() then names no other field and
  // reads nothing of the clients); with tables together as well, under an
  // ungrouped order (no group looked up), each page of clients and what
  // each() reads of them share one read lock of their database (ReadPages:
  // each() then reads only, and shows nothing).
  void Clients(const std::function<void(const KVL00100& client, const Group& group)>& each,
               std::span<const storage::FieldId> fields = {},
               const std::vector<FileManager*>& together = {}) const;
  // The group of a parent movement when groups come from the movements;
  // none when the parameter leaves it out.
  std::optional<Group> OfMovement(const KVL01800& parent) const;
  // The fields of a parent movement OfMovement reads.
  static std::span<const storage::FieldId> MovementGroupFields();
  // The group of a client; none when the parameter leaves it out.
  std::optional<Group> OfClient(const KVL00100& client) const;
  // The parent movements of the client, in key order.
  static std::vector<KVL01800> Parents(const KVL00100& client);
  // The children of a parent movement, in key order.
  static std::vector<KVL01820> Children(const KVL01800& parent);

 private:
  std::optional<Group> Kept(bool found, ULONG value) const;
  // The id of the classifier type the order names (0: none), read once.
  ULONG ClassifierType() const;
  const Parameters& p_;
  mutable std::optional<ULONG> classifierType_;
  // The groups' descriptions, each read once a walk (a run changes no catalog).
  mutable KeptDescriptions descriptions_;
  mutable std::unordered_map<ULONG, std::string> classifiers_;
};

// Whether the client's number and key lie within the range (an open end is no bound).
bool InRange(const ranges::ClientRange& r, ULONG number, std::string_view key);

// The client and group fields every queue row of these reports carries.
template <std::size_t NameWidth = 50>
struct ClientFields {
  Str<6> QCLIENTE;
  ULONG QCTENUM = 0, QCTENUMRES = 0;
  Str<6> QCTEALFA, QCTEALFARES;
  Str<NameWidth> QNOMBRE;
  Str<50> QNOMBRERES, QNOMBRETOT;
  Str<30> QNIVEL1;
  ULONG QNIVEL1C = 0;
  Str<40> QNIVEL1TOT;

  void SetClient(const KVL00100& c, bool byNumber) {
    QCLIENTE = byNumber ? std::to_string(c.KVL00101) : std::string(c.KVL00101A.View());
    QCTENUM = QCTENUMRES = c.KVL00101;
    QCTEALFA = QCTEALFARES = c.KVL00101A.View();
    QNOMBRE = QNOMBRERES = QNOMBRETOT = c.KVL00102.View();
  }
  // The group's fields; the totals label is the description alone in "Resumen".
  void SetGroup(const Group& g, std::string_view kind) {
    QNIVEL1 = g.description;
    QNIVEL1C = g.value;
    QNIVEL1TOT = GroupTotalLabel(g, kind);
  }
  static std::string GroupTotalLabel(const Group& g, std::string_view kind);
};

std::string GroupTotalText(const Group& g, std::string_view kind);
template <std::size_t N>
std::string ClientFields<N>::GroupTotalLabel(const Group& g, std::string_view kind) {
  return GroupTotalText(g, kind);
}

// A window: its options, the tables it keeps open, and what "&Reporte" does
// with sound parameters: fill writes the member's rows and its heading lines
// (line 2 is already there) and answers how many rows; print hands the
// headings to the member's report and runs it.
struct Window {
  WindowOptions options;
  std::vector<FileManager*> tables;
  std::function<std::size_t(Parameters&, Headings&)> fill;
  std::function<void(const Parameters&, const Headings&)> print;
  // An order chosen: what the member does to the kind (the aging family
  // sets "Detalle"); null: nothing.
  std::function<void(Parameters&)> orderChanged;
};

// The tables the report windows of the receivables keep open.
std::vector<FileManager*> ReportTables();

// Opens the window on the calling thread and returns when it closes.
void RunWindow(const Window& window);

// The report date as dd/mm/yyyy.
std::string DayText(LONG date);

}  // namespace kvl::rcvreports
