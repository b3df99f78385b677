/*
 * Runs a receivables report window from its declaration and walks the client range behind its
 * rows. RunWindow builds the dialog from the options and binds its controls to one Parameters
 * object; running the report completes that object and passes it to the member's fill, then to
 * print when rows came back. A Walk over the same Parameters reads clients in key order, filters
 * them and works out the group value of a client or parent movement. Reads land in shared global
 * record buffers, so values are taken or copied before a later read replaces them.
 */
#include "receivables/reports/frame.h"

#include <algorithm>

#include "common/catalog/catalog.h"
#include "common/parties/party_lookups.h"
#include "common/ranges/document_range.h"
#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "receivables/kvlcar.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/read_fields.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/window.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/receivables.h"

namespace kvl::rcvreports {

// Text that matches no fixed name counts as a classifier type, so a new fixed order must be tested
// here or it would be looked up among the classifier types. Blank text groups nothing, like the
// numeric and alphabetic orders.
GroupKind GroupOf(std::string_view order) {
  const std::string o = text::Clipped(order);
  if (o.empty() || o == kNumeric || o == kAlphabetic) return GroupKind::None;
  if (o == kCity) return GroupKind::City;
  if (o == kState) return GroupKind::State;
  if (o == kSalesCollaborator) return GroupKind::SalesCollaborator;
  if (o == kCollectionCollaborator) return GroupKind::CollectionCollaborator;
  return GroupKind::Classifier;
}

// Both collaborator kinds share one catalog; they differ in the field or table OfClient and
// OfMovement take the id from. Kept relies on the null to skip the description look-up.
const storage::TableDesc* GroupCatalog(GroupKind kind) {
  switch (kind) {
    case GroupKind::City: return &desc::KVL01200;
    case GroupKind::State: return &desc::KVL01300;
    case GroupKind::SalesCollaborator:
    case GroupKind::CollectionCollaborator: return &desc::KVL01600;
    default: return nullptr;
  }
}

const char* GroupTable(GroupKind kind) {
  const storage::TableDesc* catalog = GroupCatalog(kind);
  return catalog ? catalog->label : "";
}

// Covers the clients, the parent and child movements and the tables Walk looks groups up in. A
// look-up added to Walk needs its table here too.
std::vector<FileManager*> ReportTables() {
  return {Access::KVL00100, Access::KVL01000, Access::KVL01800, Access::KVL00120, Access::KVL01820,
          Access::KVL01700, Access::KVL01100, Access::KVL00140, Access::KVL01840, Access::KVL00130,
          Access::KVL01110, Access::KVL01200, Access::KVL01300, Access::KVL01600};
}

Settings ReadSettings() {
  Settings s;
  FileManager& f = *Access::KVL01000;
  f.ClearBuffer();
  // When no record can be read, s.record keeps its defaults and the flags below are worked out
  // from those, not left as Settings initialises them.
  if (f.Set() == Level::Benign && f.TryNext() == Level::Benign) s.record = CCAR;
  s.byNumber = catalog::NumericKind(s.record.KVL01001.View());
  s.dollars = s.record.KVL01017 != 0;
  s.classifiersOnMovements = text::Clipped(s.record.KVL01021.View()) == "Movimientos";
  return s;
}

// A 0 or blank end is worded as open: 5 to 0 by city gives "Del Cliente 5 al Final ordenado por
// Ciudad", and 0 to 20 in numeric order gives "Del Cliente Inicial al 20 en orden Numérico".
std::string RangeLine(const Parameters& p) {
  std::string line;
  if (p.settings.byNumber) {
    line = p.clients.fromNumber == 0 ? "Del Cliente Inicial" : "Del Cliente " + std::to_string(p.clients.fromNumber);
    line += p.clients.toNumber == 0 ? " al Final" : " al " + std::to_string(p.clients.toNumber);
  } else {
    const std::string from = text::Clipped(p.clients.fromKey.View()), to = text::Clipped(p.clients.toKey.View());
    line = from.empty() ? "Del Cliente Inicial" : "Del Cliente " + from;
    line += to.empty() ? " al Final" : " al " + to;
  }
  line += p.Grouped() ? " ordenado por " : " en orden ";
  return line + text::Clipped(p.order);
}

std::string GroupTotalText(const Group& g, std::string_view kind) {
  const std::string d = text::Clipped(g.description);
  // Value 0 alone does not mean ungrouped: the undefined group also has value 0 but carries a
  // description, so it still gets its total. Both must be empty for a blank label.
  if (g.value == 0 && d.empty()) return {};
  return text::Clipped(kind) == "Resumen" ? d : "Total de " + d;
}

std::string DayText(LONG date) { return date == 0 ? std::string() : Format(date, Picture::Of("@d06")); }

// Both ends are inclusive. By number, 10 to 0 keeps 10 and everything above it; a lower end of 0
// needs no test because the number is unsigned. By key, the clipped texts are compared and the
// number is ignored.
bool InRange(const ranges::ClientRange& r, ULONG number, std::string_view key) {
  if (r.byNumber) return number >= r.fromNumber && (r.toNumber == 0 || number <= r.toNumber);
  const std::string from = text::Clipped(r.fromKey.View()), to = text::Clipped(r.toKey.View());
  return text::CompareClipped(key, from) >= 0 && (to.empty() || text::CompareClipped(key, to) <= 0);
}

// --- The walk ------------------------------------------------------------------

std::optional<Group> Walk::Kept(bool found, ULONG value) const {
  // A client or movement without a group row joins those whose stored value is 0, under the
  // undefined description. With a parameter chosen it is left out instead. Since parameter 0 means
  // all groups, the undefined group cannot be asked for alone.
  if (!found) {
    if (p_.parameter != 0) return std::nullopt;
    value = 0;
  }
  // With parameter 7, value 7 goes on and value 9 returns no group, which tells the caller to
  // leave the row out.
  if (p_.parameter != 0 && value != p_.parameter) return std::nullopt;
  Group g;
  g.value = value;
  const GroupKind kind = p_.Grouping();
  if (value == 0) {
    g.description = kUndefined;
  } else if (kind == GroupKind::Classifier) {
    // The cache is keyed by value alone, which holds only while the order stays the same. A Walk
    // keeps a reference to its Parameters, so the order must not change during its life; the
    // cached classifier type depends on this too.
    auto at = classifiers_.find(value);
    if (at == classifiers_.end())
      at = classifiers_.emplace(value, text::Clipped(BuscaClasificador(value, text::Clipped(p_.order)))).first;
    g.description = at->second;
  } else if (const storage::TableDesc* catalog = GroupCatalog(kind)) {
    g.description = descriptions_.Of(*catalog, value);
  }
  return g;
}

ULONG Walk::ClassifierType() const {
  // The optional tells "not read yet" from a stored 0, so an order that names no type is looked up
  // once and not again for each client.
  if (!classifierType_)
    classifierType_ = Fetch(KVL01100::AKDESCRIPCION, text::Clipped(p_.order)) ? TCLA.KVL01101 : 0;
  return *classifierType_;
}

// City and state are in the client record itself; the other groups need a look-up by the client's
// two-part key. An empty optional means the client is left out, while a Group with value 0 means
// it stays, ungrouped or undefined.
std::optional<Group> Walk::OfClient(const KVL00100& c) const {
  switch (p_.Grouping()) {
    case GroupKind::None: return Group{};
    case GroupKind::City: return Kept(true, c.KVL00109);
    case GroupKind::State: return Kept(true, c.KVL00110);
    case GroupKind::SalesCollaborator: {
      // Fetch fills the table's global buffer, so the value is read from VCTE right after it, and
      // only on success: after a miss the buffer says nothing about this client.
      const bool found = Fetch(KVL00120::PKID_CLIENTE, c.KVL00101, c.KVL00101A);
      return Kept(found, found ? VCTE.KVL00126 : 0);
    }
    case GroupKind::CollectionCollaborator: {
      const bool found = Fetch(KVL00130::PKID_CLIENTE, c.KVL00101, c.KVL00101A);
      return Kept(found, found ? CCLI.KVL00132 : 0);
    }
    case GroupKind::Classifier: {
      const ULONG type = ClassifierType();
      // Type 0 skips the look-up and counts as not found. Every client then falls in the undefined
      // group, or is left out when a parameter is set.
      const bool found = type != 0 && Fetch(KVL00140::PKCLASIFICADOR, c.KVL00101, c.KVL00101A, type);
      return Kept(found, found ? CCLA.KVL00143 : 0);
    }
  }
  return Group{};
}

std::span<const storage::FieldId> Walk::MovementGroupFields() {
  using F = KVL01800::F;
  // The first three fields are the movement's key for the classifier look-up; the other four are
  // the values the switch in OfMovement returns. A field newly read there must be added here, or a
  // caller reading only these fields would group by a blank. The array is static, so the returned
  // span stays valid.
  static constexpr storage::FieldId kFields[] = {F::KVL01802, F::KVL01803, F::KVL01804, F::KVL01817,
                                                 F::KVL01818, F::KVL01819, F::KVL01820};
  return kFields;
}

// Unlike OfClient, the collaborators come straight from the record, so only the classifier needs a
// look-up. The caller must supply the fields of MovementGroupFields.
std::optional<Group> Walk::OfMovement(const KVL01800& m) const {
  switch (p_.Grouping()) {
    case GroupKind::None: return Group{};
    case GroupKind::City: return Kept(true, m.KVL01819);
    case GroupKind::State: return Kept(true, m.KVL01820);
    case GroupKind::SalesCollaborator: return Kept(true, m.KVL01817);
    case GroupKind::CollectionCollaborator: return Kept(true, m.KVL01818);
    case GroupKind::Classifier: {
      const ULONG type = ClassifierType();
      const bool found =
          type != 0 && Fetch(KVL01840::PKCLASIFICADORMOVIMIENTO, m.KVL01802, m.KVL01803, m.KVL01804, type);
      return Kept(found, found ? CMOV.KVL01845 : 0);
    }
  }
  return Group{};
}

namespace {

// Also the end test of the walk: a page that hands over fewer rows than this is taken as the last.
constexpr int kPage = 256;

// The rows whose first parts of key equal those set in the buffer, in key order.
template <class Rec>
std::vector<Rec> RowsEqual(FileManager& table, const storage::KeyDesc& key, int parts) {
  std::vector<Rec> rows;
  // The position comes from the key fields in the table's buffer, so the caller clears it and sets
  // the first parts before calling. If positioning fails, the result is empty, the same as for no
  // matching rows.
  if (table.SetAt(key) == Level::Benign)
    table.File().readEqual(key, parts, [&] {
      // Each row is copied out because the next one reuses the buffer. Rec must be the record type
      // of table, since the cast is unchecked.
      rows.push_back(*static_cast<const Rec*>(table.Buffer()));
      return true;
    });
  return rows;
}

}  // namespace

// Returns copies, so a caller can read children or look up groups while looping over them. The
// call overwrites MPCAR.
std::vector<KVL01800> Walk::Parents(const KVL00100& c) {
  FileManager& f = *Access::KVL01800;
  f.ClearBuffer();
  MPCAR.KVL01801 = c.KVL00101;
  MPCAR.KVL01801A = c.KVL00101A.View();
  return RowsEqual<KVL01800>(f, KVL01800::FKID_CLIENTE, 2);
}

std::vector<KVL01820> Walk::Children(const KVL01800& parent) {
  FileManager& f = *Access::KVL01820;
  f.ClearBuffer();
  // The three fields that identify the parent are copied into the child's matching fields, and all
  // three take part in the match, so children of another series or folio stay out.
  MHCAR.KVL01822 = parent.KVL01802;
  MHCAR.KVL01823 = parent.KVL01803.View();
  MHCAR.KVL01824 = parent.KVL01804;
  return RowsEqual<KVL01820>(f, KVL01820::FKID_MOVIMIENTO, 3);
}

// Positions once, then reads page by page through visit, which decides whether a client is
// skipped, handed to each() or ends the walk. With fields given, clients are handed over straight
// from the buffer; without them, from a copied page.
void Walk::Clients(const std::function<void(const KVL00100&, const Group&)>& each,
                   std::span<const storage::FieldId> fields, const std::vector<FileManager*>& together) const {
  FileManager& clients = *Access::KVL00100;
  clients.ClearBuffer();
  // A numeric range starts at its first number; an open upper end is no bound.
  const bool numbered = p_.clients.byNumber;
  int at = Level::Benign;
  // A numeric range of 100 to 200 starts at 100. A range by key has no such start: it reads from
  // the first client and leaves the filtering to InRange.
  if (numbered && p_.clients.fromNumber != 0) {
    CTE.KVL00101 = p_.clients.fromNumber;
    at = clients.SetAt(KVL00100::PKCLAVE);
  } else {
    at = clients.Set(&KVL00100::PKCLAVE);
  }
  if (at != Level::Benign) return;
  // A client past the numeric range ends the walk.
  const auto visit = [&](const KVL00100& c) {
    // False stops the walk, true goes on. Stopping is right only by number, where key order puts
    // every later client past the end too; a client outside a key range is just skipped.
    if (numbered && p_.clients.toNumber != 0 && c.KVL00101 > p_.clients.toNumber) return false;
    if (!InRange(p_.clients, c.KVL00101, c.KVL00101A.View())) return true;
    // The blank group here means "not decided yet": each() has to ask OfMovement for every parent
    // movement.
    if (p_.GroupByMovement())
      each(c, Group{});
    else if (const std::optional<Group> g = OfClient(c))
      each(c, *g);
    return true;
  };
  if (!fields.empty()) {
    // Read alone, the pages bring the fields asked for and those OfClient
    // reads (its look-ups go by the key, which the page's walk brings); each
    // client is visited as its page hands it over, each() reading nothing
    // of the clients.
    std::vector<storage::FieldId> read(fields.begin(), fields.end());
    read.insert(read.end(), {KVL00100::F::KVL00101, KVL00100::F::KVL00101A, KVL00100::F::KVL00109,
                             KVL00100::F::KVL00110});
    // The restriction is tied to this object's lifetime, so it must stay in scope until the last
    // page is read.
    const ReadFieldsOnly only(clients, read, ReadFieldsOnly::Alone);
    bool past = false;
    const auto page = [&] {
      // The inner assignment notes that visit asked to stop, and its negation tells nextPage
      // whether to go on.
      const int handed = clients.File().nextPage(kPage, [&] { return !(past = !visit(CTE)); });
      // Answering 0 after a stop keeps it from passing for a full page, which would make the loop
      // read on beyond the range.
      return past ? 0 : handed;
    };
    // A group's description may show a message: the lock is shared only
    // while the walk looks up none.
    if (together.empty() || p_.Grouped()) {
      // With 600 clients the pages give 256, 256 and 88, and the 88 ends the loop. With exactly
      // 512, a third call that gives 0 ends it.
      while (page() == kPage) {
      }
    } else {
      std::vector<FileManager*> tables = together;
      // The caller lists only what each() reads, so the clients are added for the lock to cover
      // the pages themselves.
      tables.push_back(&clients);
      ReadPages(tables, kPage, page);
    }
    return;
  }
  // Whole, a page is kept apart first: each() may read the clients again.
  std::vector<KVL00100> page;
  page.reserve(kPage);
  for (;;) {
    page.clear();
    const int read = clients.File().nextPage(kPage, [&] {
      page.push_back(CTE);
      return true;
    });
    for (const KVL00100& c : page)
      if (!visit(c)) return;
    // Tested after the visits, so the clients of a short last page are still handled.
    if (read < kPage) return;
  }
}

// --- The window ------------------------------------------------------------------

namespace {

namespace d = ui::declare;

// The id blocks must not overlap, as the accepted handler tells controls apart by id alone. The
// run from 90 ends with kType at 104, below kMemberControls (150), which leaves room for more of
// the frame's controls.
enum : ui::ControlId {
  kOrderPrompt = ranges::kFirstExtra, kOrder, kParameterPrompt, kParameter = 60,  // an id filter: 60..63
  kClients = 70,                                                                  // 70..79
  kDatePrompt = 90, kDate, kDateCalendar, kDateToPrompt, kDateTo, kDateToCalendar,
  kRecompute, kCurrencyPrompt, kCurrency, kRatePrompt, kRate, kKindPrompt, kKind, kTypePrompt, kType
};

std::vector<std::string> Orders() {
  std::vector<std::string> orders{kNumeric, kAlphabetic, kCity, kState, kSalesCollaborator, kCollectionCollaborator};
  FileManager& types = *Access::KVL01100;
  types.ClearBuffer();
  // The text added here becomes p.order when chosen. GroupOf takes it for a classifier, and
  // ClassifierType finds its id again by that same description.
  if (types.Set(&KVL01100::PKID_TIPOCLASIFICADOR) == Level::Benign)
    while (types.TryNext() == Level::Benign) orders.push_back(text::Clipped(TCLA.KVL01102.View()));
  return orders;
}

// Entries come in the order of the name key. Parents keeps the types whose KVL01704 is not 0;
// Every keeps them all.
std::vector<TypeEntry> Types(MovementTypes which) {
  std::vector<TypeEntry> entries;
  if (which == MovementTypes::None) return entries;
  FileManager& types = *Access::KVL01700;
  types.ClearBuffer();
  if (types.Set(&KVL01700::AKNOMBRE) == Level::Benign)
    while (types.TryNext() == Level::Benign)
      if (which == MovementTypes::Every || TMCAR.KVL01704 != 0)
        entries.push_back({text::Clipped(TMCAR.KVL01702.View()), TMCAR.KVL01701});
  return entries;
}

// Returns a reference into the options, so these must outlive its use. Without separate grouping
// kinds, a grouped order shows the ordinary ones.
const std::vector<std::string>& KindsFor(const WindowOptions& o, bool grouped) {
  return grouped && !o.groupingKinds.empty() ? o.groupingKinds : o.kinds;
}

}  // namespace

// The dialog's callbacks capture p, parameter and the options by reference. That holds because
// RunDialog, the last call, returns only when the window closes, so these locals outlive every
// callback.
void RunWindow(const Window& win) {
  const WindowOptions& o = win.options;
  Parameters p;
  p.groupFrom = o.group;
  std::vector<std::string> orders;
  {
    const OpenTables open({Access::KVL01000, Access::KVL01100, Access::KVL01700});
    p.settings = ReadSettings();
    orders = Orders();
    p.types = Types(o.types);
  }
  p.clients.byNumber = p.settings.byNumber;
  p.clients.buttonCancelClears = true;
  p.clients.wrongText = kRangeWrong;
  p.clients.wrongIcon = ui::MessageIcon::Asterisk;
  // All dates start at the same day, so a period opens as that single day.
  p.date = p.dateFrom = p.dateTo = GLO.CARFECHA;
  p.currency = o.currency.value_or(kAllCurrencies);
  p.kind = o.kinds.empty() ? std::string() : o.kinds.front();
  std::vector<std::string> typeNames{kAllTypes};
  // "Ingresos" is added to the shown names but not to p.types, so choosing it leaves typeId at 0
  // and fill has to recognise it by p.type.
  if (o.incomesEntry) typeNames.push_back(kIncomes);
  for (const TypeEntry& t : p.types) typeNames.push_back(t.name);

  // The group value: a catalog's id or a classifier value, by the order.
  ranges::IdFilter parameter;
  parameter.use = "LOC:PARAMETRO";
  parameter.picture = "@n_4";
  parameter.descriptionUse = "LOC:TXTPARAMETRO";
  parameter.buttonName = "?BuscaParametro";
  parameter.buttonTip = "Busca Parámetro";
  parameter.zeroText = kAll;
  parameter.typedZeroPicks = true;
  // The group kind is worked out at each call, not once, because this one control serves whichever
  // order is chosen at the time.
  parameter.validate = [&p](ULONG v) -> ULONG {
    const GroupKind k = p.Grouping();
    if (k == GroupKind::None) return 0;
    if (k == GroupKind::Classifier) return static_cast<ULONG>(ValidaClasificador(v, text::Clipped(p.order)));
    return static_cast<ULONG>(ValidaClave(v, GroupTable(k), "", 0));
  };
  parameter.describe = [&p](ULONG v) -> std::string {
    const GroupKind k = p.Grouping();
    if (k == GroupKind::Classifier) return text::Clipped(BuscaClasificador(v, text::Clipped(p.order)));
    return text::Clipped(BuscaDescripcion(v, GroupTable(k)));
  };
  parameter.id = 0;
  parameter.description = "";

  ranges::Dialog dialog;
  dialog.title = o.title;
  dialog.procedure = o.procedure;
  dialog.errors = KvlCarLoad().GlobalErrors();
  dialog.typeAndFolios = false;
  dialog.dates = false;
  dialog.runText = o.runText;
  dialog.runTip = o.runTip;
  dialog.closeTip = "Cierra la ventana";
  if (o.orders) {
    dialog.leading = {d::Prompt(kOrderPrompt, "Orden:"), d::DropList(kOrder, "LOC:FILTRO", orders),
                      d::Prompt(kParameterPrompt, "Parámetro:")};
    for (const ui::Control& c : parameter.Controls(kParameter)) dialog.leading.push_back(c);
    dialog.ids = {&parameter};
  }
  for (const ui::Control& c : o.leading) dialog.leading.push_back(c);
  dialog.extras = p.clients.Controls(kClients, {"LOC:CTEINI", "LOC:ACTEINI", "LOC:CTEINITXT"},
                                     {"LOC:CTEFIN", "LOC:ACTEFIN", "LOC:CTEFINTXT"});
  const auto add = [&dialog](ui::Control c) { dialog.extras.push_back(std::move(c)); };
  // A report date and the start of a period share the same control ids; the binding and the
  // calendar button choose between p.date and p.dateFrom by the same option.
  if (o.dates == Dates::Report) {
    add(d::Prompt(kDatePrompt, "Fecha del Reporte:"));
    add(d::Entry(kDate, "LOC:FECHA", "@d06"));
    add(d::Tip(d::Named(d::Button(kDateCalendar, "..."), "?Calendario"), "Calendario"));
  } else if (o.dates == Dates::Period) {
    add(d::Prompt(kDatePrompt, "Fecha Inicial:"));
    add(d::Entry(kDate, "LOC:FINI", "@d06"));
    add(d::Tip(d::Named(d::Button(kDateCalendar, "..."), "?CalendarioInicial"), "Calendario"));
    add(d::Prompt(kDateToPrompt, "Fecha Final:"));
    add(d::Entry(kDateTo, "LOC:FFIN", "@d06"));
    add(d::Tip(d::Named(d::Button(kDateToCalendar, "..."), "?CalendarioFinal"), "Calendario"));
  }
  if (o.recompute) add(d::Check(kRecompute, "¿ Recalcula Saldos ?", "LOC:CORTE"));
  if (o.currency) {
    add(d::Prompt(kCurrencyPrompt, "Tipo de Moneda"));
    add(d::DropList(kCurrency, "LOC:TIPOMONEDA", {kAllCurrencies, kPesos, kDollars}));
  }
  if (o.rate) {
    add(d::Prompt(kRatePrompt, "Cotización del Dolar:"));
    add(d::Entry(kRate, "LOC:CDOLAR", "@n-13.6"));
  }
  if (!o.kinds.empty()) {
    add(d::Prompt(kKindPrompt, "Tipo de Reporte:"));
    add(d::DropList(kKind, "LOC:TIPO", o.kinds));
  }
  if (o.types != MovementTypes::None) {
    add(d::Prompt(kTypePrompt, "Tipo de Movimiento:"));
    add(d::DropList(kType, "LOC:CONCEPTO", typeNames));
  }
  for (const ui::Control& c : o.extras) add(c);

  // The rate follows the currency: only "Todas" revalues.
  const auto rateByCurrency = [&p, &o](ui::Window& w) {
    if (!o.rate) return;
    if (text::Clipped(p.currency) == kAllCurrencies) {
      w.Enable(kRate);
    } else {
      // Cleared as well as disabled, so a rate typed earlier does not reach fill.
      p.rate = 0;
      w.Disable(kRate);
    }
  };
  // Turning the check off and on again does not bring back the earlier choices: the currency stays
  // at "Todas" and the rate at 0, though both can be edited again.
  const auto currencyByRecompute = [&p, &o, &rateByCurrency](ui::Window& w) {
    if (p.recompute) {
      w.Enable(kCurrency);
      rateByCurrency(w);
      return;
    }
    p.currency = kAllCurrencies;
    p.rate = 0;
    w.Disable(kCurrency);
    if (o.rate) w.Disable(kRate);
  };
  // Each condition matches the one that added the control above; change both together, or a
  // binding would name a control the window does not have.
  dialog.bindExtras = [&](ui::Window& w) {
    if (o.orders) w.Use(kOrder, ui::Bind(p.order));
    p.clients.Bind(w);
    if (o.dates != Dates::None) w.Use(kDate, ui::Bind(o.dates == Dates::Report ? p.date : p.dateFrom));
    if (o.dates == Dates::Period) w.Use(kDateTo, ui::Bind(p.dateTo));
    if (o.recompute) w.Use(kRecompute, ui::Bind(p.recompute));
    if (o.currency) w.Use(kCurrency, ui::Bind(p.currency));
    if (o.rate) w.Use(kRate, ui::Bind(p.rate));
    if (!o.kinds.empty()) w.Use(kKind, ui::Bind(p.kind));
    if (o.types != MovementTypes::None) w.Use(kType, ui::Bind(p.type));
    if (o.bindExtras) o.bindExtras(w);
  };
  dialog.opened = [&](ui::Window& w) {
    // The window opens in numeric order, which has no group value to enter.
    if (o.orders) parameter.Enable(w, false);
    if (o.currency && o.currencyNeedsDollars && !p.settings.dollars) w.Disable(kCurrency);
    rateByCurrency(w);
    w.Display();
  };
  const auto calendar = [](ui::Window& w, LONG& date, const char* title, ui::ControlId entry) {
    // Takes in what was typed in the window first, so the calendar starts from the date on screen.
    // A cancelled calendar leaves the date as it was.
    w.Update();
    CalendarClass c;
    if (c.Ask(title, date)) {
      date = c.SelectedDate;
      w.Display(entry);
    }
  };
  // The client range is asked first, then the frame's own ids, and anything else goes to the
  // member's handler. True means handled.
  dialog.accepted = [&](ui::ControlId id, ui::Window& w) {
    if (p.clients.Accepted(id, w)) return true;
    switch (id) {
      case kOrder: {
        // A group value belongs to one order: city 3 says nothing about state 3, so a change of
        // order goes back to all groups.
        parameter.id = 0;
        parameter.description = "";
        const bool grouped = p.Grouped();
        // Only a window whose kinds differ by order refills its list: a
        // refilled list shows its first entry.
        if (!o.groupingKinds.empty()) w.Set(kKind, ui::Prop::Items, KindsFor(o, grouped));
        // Runs before Display, so a kind the member sets here shows at once.
        if (win.orderChanged) win.orderChanged(p);
        parameter.Enable(w, grouped);
        w.Display();
        if (grouped) {
          parameter.Take(false);
          w.Display();
        }
        return true;
      }
      case kCurrency: rateByCurrency(w); w.Display(); return true;
      case kRecompute:
        // Unless the currency follows this check, the event is the member's to answer.
        if (!o.currencyFollowsRecompute || !o.currency) return o.accepted && o.accepted(id, w);
        currencyByRecompute(w);
        w.Display();
        return true;
      case kDateCalendar:
        calendar(w, o.dates == Dates::Report ? p.date : p.dateFrom, "Seleccione la Fecha", kDate);
        return true;
      case kDateToCalendar: calendar(w, p.dateTo, "Selecciona la Fecha", kDateTo); return true;
      default: return o.accepted && o.accepted(id, w);
    }
  };
  dialog.tables = win.tables;
  dialog.run = [&](const ranges::DocumentRange&, ui::Window& w) {
    if (!p.clients.Check(w)) return false;
    // An ungrouped order always sends 0, so that no group filters the rows.
    p.parameter = p.Grouped() ? parameter.id : 0;
    p.parameterText = parameter.description;
    p.typeId = 0;
    for (const TypeEntry& t : p.types)
      if (t.name == text::Clipped(p.type)) p.typeId = t.id;
    Headings headings;
    // Set before fill runs, which adds its own lines to the same headings.
    headings.lines[1] = RangeLine(p);
    w.Set(0, ui::Prop::Cursor, std::int64_t{1});
    // A window without fill counts as having no rows.
    const std::size_t rows = win.fill ? win.fill(p, headings) : 0;
    w.Set(0, ui::Prop::Cursor, std::int64_t{0});
    if (rows == 0) {
      if (!o.nothing.empty()) ui::MESSAGE(o.nothing, kNotice, ui::MessageIcon::Asterisk);
      return false;
    }
    if (win.print) win.print(p, headings);
    return false;
  };
  ranges::RunDialog(dialog);
}

}  // namespace kvl::rcvreports
