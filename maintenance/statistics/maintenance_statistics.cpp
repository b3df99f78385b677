/*
 * Turns delivered maintenance orders into entries of date, amount, workshop days and parts, and
 * hands them to the shared statistics code, which totals, charts and prints them. Build makes one
 * member per run; the statistics code calls back into it for the orders as a whole, for one day or
 * per entity. On these paths the orders are filtered first and the part lines are read afterwards,
 * for the orders that passed. The totals sit in a per-thread object, so a report running on its
 * own thread prints from its own Data().
 */
#include "maintenance/statistics/maintenance_statistics.h"

#include <unordered_map>
#include <utility>

#include "common/fleet/equipment_kind.h"
#include "common/nouns/nouns.h"
#include "common/statistics/sources.h"
#include "data/frame/globals.h"
#include "maintenance/kvlman.h"
#include "maintenance/report_parts.h"
#include "runtime/abc/files/read_fields.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/core/text.h"
#include "runtime/report/report_procedure.h"
#include "tables/collaborators.h"
#include "tables/drivers_routes.h"
#include "tables/suppliers.h"
#include "tables/traffic_catalogs.h"
#include "tables/units.h"
#include "tables/work_orders.h"

namespace kvl::mstats {

namespace {

using fleet::EquipmentKind;
using statistics::Entity;
using statistics::Entry;
using statistics::ForEachRecord;
using statistics::Parameters;
using statistics::Visit;

constexpr const char* kReportName = "ReporteEstaMtto";

enum class Chosen { Unit, Trailer, Supplier, Collaborator, Partner };

// Matches the selection's text against the nouns in use, trailing blanks removed. Partner is the
// fallback, not a match of its own: an empty or unknown text also ends there.
Chosen ChosenOf(const Parameters& p) {
  const std::string_view s = text::Clip(p.selection);
  if (s == Noun(1)) return Chosen::Unit;
  if (s == Noun(2)) return Chosen::Trailer;
  if (s == kSupplier) return Chosen::Supplier;
  if (s == kCollaborator) return Chosen::Collaborator;
  return Chosen::Partner;
}

// What the filter and the row take of one order.
struct Order {
  ULONG id = 0;
  // Dates are held signed, unlike the table's fields, so that their difference in EntryOf can be
  // taken without wrapping.
  LONG operation = 0;
  LONG delivery = 0;
  EquipmentKind kind = EquipmentKind::None;
  ULONG equipment = 0, collaborator = 0, supplier = 0;
  std::string supplierKey;
  Number amount;
};

// Copies what is needed out of the shared record buffer, so orders can be kept in a list while the
// buffer moves on. The values are positional: their order must follow the fields of Order.
Order OrderOf(const KVL09800& o) {
  return {o.KVL09801,
          static_cast<LONG>(o.KVL09802),
          static_cast<LONG>(o.KVL09804),
          fleet::KindOfEquipment(o.KVL09805.View()),
          o.KVL09806,
          o.KVL09808,
          o.KVL09809,
          text::Clipped(o.KVL09809A.View()),
          Number(o.KVL09814)};
}

// What OrderOf takes: the order walks read only these fields.
using O = KVL09800::F;
// Keep in step with OrderOf: a field used there but not listed here would not be read by the
// walks.
const storage::FieldId kOrderFields[] = {O::KVL09801, O::KVL09802, O::KVL09804, O::KVL09805, O::KVL09806,
                                         O::KVL09808, O::KVL09809, O::KVL09809A, O::KVL09814};

// The sum of the part lines' total costs of an order.
Number Desglose(ULONG order) {
  Number sum;
  const ReadFieldsOnly only(*Access::KVL09900, {KVL09900::F::KVL09906});
  // Walks the lines whose order number equals the given one; an order without part lines gives 0.
  ReadEqual(*Access::KVL09900, KVL09900::FKID_ORDEN, 1, [order] { RMAN.KVL09901 = order; }, [&] {
    sum = sum + Number(RMAN.KVL09906);
    return true;
  });
  return sum;
}

// The maintenance side of the statistics pattern. One object serves one Build; it holds the
// maintenance kind and the partner maps, while the parameters arrive with each call.
class MaintenanceMember : public statistics::Member {
 public:
  explicit MaintenanceMember(std::string type) : type_(std::move(type)) {}

  std::string TitleBase() const override {
    if (type_ == kInternal) return "Mantenimiento Interno";
    if (type_ == kExternal) return "Mantenimiento Externo";
    return "Mantenimiento";
  }

  // The unit, trailer and partner descriptions follow their noun.
  std::string DescriptionPrefix(const Parameters& p) const override {
    const Chosen c = ChosenOf(p);
    if (c == Chosen::Supplier || c == Chosen::Collaborator) return "";
    return std::string(text::Clip(p.selection)) + " ";
  }

  // Labour: what the amount leaves after the parts, never below 0.
  void Derive(statistics::Row& r) const override {
    // Amount 1000 with parts of 300 leaves 700 of labour; amount 200 with parts of 300 gives 0,
    // not -100.
    const Number labour = Number(r.QIMPORTE) - Number(r.QREFAC);
    r.QMDEO = labour < Number(0) ? Number(0) : labour;
  }

  std::string EntityLabel(const Parameters& p) const override {
    const Chosen c = ChosenOf(p);
    if (c == Chosen::Supplier) return kSupplier;
    if (c == Chosen::Collaborator) return kCollaborator;
    return std::string(text::Clip(p.selection));
  }

  void All(const Parameters& p, const Visit& visit) override {
    Prepare(p);
    // The walk over the orders is finished before EntryOf reads part lines, so no second table is
    // read in the middle of it and rejected orders cost no part reads.
    std::vector<Order> counted;
    const ReadFieldsOnly only(*Access::KVL09800, kOrderFields);
    ForEachRecord(*Access::KVL09800, KVL09800::PKID_ORDEN, [&] {
      const Order o = OrderOf(EMAN);
      if (Passes(p, o)) counted.push_back(o);
    });
    for (const Order& o : counted) {
      const Entry e = EntryOf(o);
      // Drops an entry only when both amount and days are 0. An order delivered on its operation
      // day counts 1 day, so it stays even with amount 0.
      if (e.amount.IsZero() && e.count.IsZero()) continue;
      visit(e);
    }
  }

  void OnDay(const Parameters& p, LONG day, const Visit& visit) override {
    Prepare(p);
    std::vector<Order> counted;
    const ReadFieldsOnly only(*Access::KVL09800, kOrderFields);
    // Goes through the operation date key, so just the orders of that day are read. It filters
    // with Passes as All does, but hands on entries of 0 as well.
    ReadEqual(*Access::KVL09800, KVL09800::AKFOPERACION, 1, [day] { EMAN.KVL09802 = static_cast<ULONG>(day); },
              [&] {
                const Order o = OrderOf(EMAN);
                if (Passes(p, o)) counted.push_back(o);
                return true;
              });
    for (const Order& o : counted) visit(EntryOf(o));
  }

  // Gives the visitor one entity per row together with a function that produces its entries. These
  // paths filter with Counts and the entity's own key, not with Passes, so a single chosen entity
  // plays no part here.
  void Entities(const Parameters& p, const statistics::EntityVisit& visit) override {
    switch (ChosenOf(p)) {
      case Chosen::Unit: return Units(p, visit);
      case Chosen::Trailer: return Trailers(p, visit);
      case Chosen::Supplier: return Suppliers(p, visit);
      case Chosen::Collaborator: return Collaborators(p, visit);
      case Chosen::Partner: return Partners(p, visit);
    }
  }

 private:
  // Suppliers may be identified by number or by alphanumeric key; either one filled in makes the
  // order external.
  static bool External(const Order& o) { return o.supplier != 0 || !o.supplierKey.empty(); }

  static Entry EntryOf(const Order& o) {
    // Worked case: an external order stored at 500 with 200 of parts becomes amount 700, from
    // which Derive gets back 500 of labour. An internal order stored at 700 with the same parts
    // stays 700. Operation on day 100 and delivery on day 102 give 3 days.
    const Number parts = Desglose(o.id);
    // A supplier's order stores the supplier's document, its labour alone;
    // the workshop's parts it took count in its amount as they do in an
    // order of the workshop, so amount, parts and labour add up.
    const Number amount = External(o) ? o.amount + parts : o.amount;
    // Days in the workshop count the day of delivery too (+1).
    return {o.operation, amount, Number(o.delivery - o.operation + 1), parts};
  }

  bool KindPasses(const Order& o) const {
    const bool external = External(o);
    if (type_ == kInternal) return !external;
    if (type_ == kExternal) return external;
    return true;
  }

  // Delivered, of the maintenance kind and of the selection's equipment.
  bool Counts(const Parameters& p, const Order& o) const {
    // Delivery 0 means not delivered. Testing it here keeps such orders away from EntryOf, where
    // the subtraction would give a large negative number of days.
    if (o.delivery == 0 || !KindPasses(o)) return false;
    const Chosen c = ChosenOf(p);
    if (c == Chosen::Unit) return o.kind == EquipmentKind::Unit;
    if (c == Chosen::Trailer) return o.kind == EquipmentKind::Trailer;
    return true;
  }

  // The partner of every unit and trailer, read once for the partner selection.
  void Prepare(const Parameters& p) {
    // Does nothing for the other selections, which don't use the maps. The flag makes repeated
    // calls, such as OnDay for day after day, read the two tables once; the next Build starts with
    // a new member and so reads them again.
    if (ChosenOf(p) != Chosen::Partner || partnersRead_) return;
    partnersRead_ = true;
    ForEachRecord(*Access::KVL03210, KVL03210::PKID_UNIDAD, [&] { unitPartner_[UNI.KVL03211] = UNI.KVL03219; });
    ForEachRecord(*Access::KVL03310, KVL03310::PKID_REMOLQUE,
                  [&] { trailerPartner_[REM.KVL03311] = REM.KVL03317; });
  }

  bool Passes(const Parameters& p, const Order& o) const {
    // The cheap general test comes first; what follows narrows down to the chosen entity.
    if (!Counts(p, o)) return false;
    const Chosen c = ChosenOf(p);
    if (c == Chosen::Partner) {
      // An order whose unit or trailer is not found never counts.
      const auto& of = o.kind == EquipmentKind::Unit ? unitPartner_ : trailerPartner_;
      const auto it = of.find(o.equipment);
      // Partner key 0 stands for any partner, but the equipment must still be found in the map.
      return it != of.end() && (p.key == 0 || it->second == p.key);
    }
    // With no entity chosen, every order that counts passes.
    if (!p.EntityGiven()) return true;
    switch (c) {
      case Chosen::Unit:
      case Chosen::Trailer: return o.equipment == p.key;
      case Chosen::Collaborator: return o.collaborator == p.key;
      case Chosen::Supplier: {
        const std::string_view alpha = text::Clip(p.alphaKey);
        // Either identification is enough, but an empty one never matches: without these guards
        // key 0 would take in the orders that have no supplier number, internal ones included.
        return (p.key != 0 && o.supplier == p.key) || (!alpha.empty() && o.supplierKey == alpha);
      }
      // Already answered above; the case is listed so the switch covers the whole enum.
      case Chosen::Partner: break;
    }
    return false;
  }

  // The entries of the orders a key's leading values find that count and
  // fall in the period; parts are read for those alone.
  std::function<void(const Visit&)> OrdersBy(const Parameters& p, const storage::KeyDesc& key, int parts,
                                             std::function<void()> fill, std::function<bool(const Order&)> mine) {
    // Nothing is read yet: the period is worked out now, and the returned function reads when it
    // is called. It copies the parameters but keeps this member and the key by reference, so both
    // must outlive it.
    const statistics::Range range = statistics::RangeOf(p);
    return [this, p, range, &key, parts, fill = std::move(fill), mine = std::move(mine)](const Visit& visit) {
      std::vector<Order> counted;
      const ReadFieldsOnly only(*Access::KVL09800, kOrderFields);
      // The fill sets the key's leading values in the record buffer, and parts says how many of
      // them must match.
      ReadEqual(*Access::KVL09800, key, parts, fill, [&] {
        const Order o = OrderOf(EMAN);
        // The record is checked again with mine because the key may be wider than the entity. Both
        // ends of the period are included.
        if (mine(o) && Counts(p, o) && o.operation >= range.from && o.operation <= range.to) counted.push_back(o);
        return true;
      });
      for (const Order& o : counted) visit(EntryOf(o));
    };
  }

  std::function<void(const Visit&)> OrdersOfEquipment(const Parameters& p, ULONG id, EquipmentKind kind) {
    // The key holds the equipment number without its kind, so unit 12 and trailer 12 share it. The
    // kind test keeps the trailer's orders out of the unit's row.
    return OrdersBy(p, KVL09800::FKID_EQUIPO, 1, [id] { EMAN.KVL09806 = id; },
                    [kind](const Order& o) { return o.kind == kind; });
  }

  void Units(const Parameters& p, const statistics::EntityVisit& visit) {
    // The list is complete before the first visit, so whatever the visitor reads cannot disturb
    // this walk. The other entity methods do the same.
    std::vector<Entity> units;
    ForEachRecord(*Access::KVL03210, KVL03210::PKID_UNIDAD, [&] {
      units.push_back({UNI.KVL03211, text::Clipped(UNI.KVL03212.View()), UNI.KVL03232 == 0, {}});
    });
    for (Entity& u : units) {
      u.entries = OrdersOfEquipment(p, u.key, EquipmentKind::Unit);
      visit(u);
    }
  }

  void Trailers(const Parameters& p, const statistics::EntityVisit& visit) {
    std::vector<Entity> trailers;
    ForEachRecord(*Access::KVL03310, KVL03310::PKID_REMOLQUE, [&] {
      trailers.push_back({REM.KVL03311, text::Clipped(REM.KVL03312.View()), REM.KVL03324 == 0, {}});
    });
    for (Entity& t : trailers) {
      t.entries = OrdersOfEquipment(p, t.key, EquipmentKind::Trailer);
      visit(t);
    }
  }

  // Each supplier its own row, also where suppliers have alphanumeric keys.
  void Suppliers(const Parameters& p, const statistics::EntityVisit& visit) {
    for (const statistics::Supplier& s : statistics::Suppliers()) {
      // The row's key and the supplier's number are separate values: the first identifies the row,
      // the second goes with the alphanumeric key to find the orders.
      Entity e{s.key, s.name, false, {}};
      const std::string alpha(text::Clip(s.alpha));
      // Both key parts must agree here, whereas Passes accepts either. Suppliers that share number
      // 0 are thus told apart by their alphanumeric key, and no order falls in two such rows.
      e.entries = OrdersBy(
          p, KVL09800::FKID_PROVEEDOR, 2,
          [number = s.number, alpha] {
            EMAN.KVL09809 = number;
            EMAN.KVL09809A = alpha;
          },
          [number = s.number, alpha](const Order& o) { return o.supplier == number && o.supplierKey == alpha; });
      visit(e);
    }
  }

  void Collaborators(const Parameters& p, const statistics::EntityVisit& visit) {
    std::vector<Entity> collaborators;
    ForEachRecord(*Access::KVL01600, KVL01600::PKID_COLABORADOR, [&] {
      // Cut to 50 characters, the length of the report's description picture.
      collaborators.push_back({COL.KVL01601, text::Clipped(text::Truncate(COL.KVL01602.View(), 50)), false, {}});
    });
    for (Entity& e : collaborators) {
      // Copied, because the functions below keep the id and may run after the loop has moved on.
      const ULONG id = e.key;
      e.entries = OrdersBy(p, KVL09800::FKID_COLABORADOR, 1, [id] { EMAN.KVL09808 = id; },
                           [id](const Order& o) { return o.collaborator == id; });
      visit(e);
    }
  }

  // A partner's units and their unit orders, then its trailers and their
  // trailer orders.
  void Partners(const Parameters& p, const statistics::EntityVisit& visit) {
    std::vector<Entity> partners;
    ForEachRecord(*Access::KVL03100, KVL03100::PKID_SOCIO, [&] {
      partners.push_back({SOC.KVL03101, text::Clipped(text::Truncate(SOC.KVL03102.View(), 50)), false, {}});
    });
    for (Entity& e : partners) {
      const ULONG partner = e.key;
      // The partner's equipment is looked up when the entries are asked for. Both lists are filled
      // before any order is read, and the kind test in OrdersOfEquipment keeps a unit and a
      // trailer with the same number from counting each other's orders.
      e.entries = [this, p, partner](const Visit& v) {
        std::vector<ULONG> units, trailers;
        ReadEqual(*Access::KVL03210, KVL03210::FKID_SOCIO, 1, [partner] { UNI.KVL03219 = partner; }, [&] {
          units.push_back(UNI.KVL03211);
          return true;
        });
        ReadEqual(*Access::KVL03310, KVL03310::FKID_SOCIO, 1, [partner] { REM.KVL03317 = partner; }, [&] {
          trailers.push_back(REM.KVL03311);
          return true;
        });
        for (ULONG unit : units) OrdersOfEquipment(p, unit, EquipmentKind::Unit)(v);
        for (ULONG trailer : trailers) OrdersOfEquipment(p, trailer, EquipmentKind::Trailer)(v);
      };
      visit(e);
    }
  }

  std::string type_;
  bool partnersRead_ = false;
  // Equipment number to partner key, in two maps because units and trailers are numbered
  // separately.
  std::unordered_map<ULONG, ULONG> unitPartner_, trailerPartner_;
};

}  // namespace

// ChosenOf must recognise these texts. The first four are compared there by name; the partner's
// noun is reached as what remains, so a new choice needs its own test there or it would be treated
// as a partner.
std::vector<statistics::SelectionChoice> Selections() {
  return {{Noun(1), "KVL03210"}, {Noun(2), "KVL03310"}, {kSupplier, ""}, {kCollaborator, "KVL01600"},
          {Noun(4), "KVL03100"}};
}

void Build(const Selection& s, statistics::Statistics& out) {
  // The type is clipped once here, so the member can compare it directly with the kind constants.
  MaintenanceMember member(std::string(text::Clip(s.type)));
  statistics::Build(member, s.p, out);
}

const statistics::Chart& AmountChart() {
  using report::Rgb;
  using statistics::Field;
  // Built on the first call and shared from then on; callers get a reference to the same constant
  // chart.
  static const statistics::Chart chart{
      .choice = kAmountChart,
      .series = {{"Mantenimiento", Rgb(0, 0, 255), [](const statistics::Row& r) { return Number(r.QIMPORTE); }},
                 // Money, at its cents (the rows keep more places), as the tips show it.
                 {"Refacciones", Rgb(255, 255, 0), [](const statistics::Row& r) { return Round(Number(r.QREFAC), 2); }},
                 {"Mano de Obra", Rgb(0, 128, 0), [](const statistics::Row& r) { return Round(Number(r.QMDEO), 2); }}},
      .order = {{Field::Amount, true}, {Field::Quantity, true}, {Field::Key, false}, {Field::Derived, true}},
      .valueTitle = "Importe",
      .tip = statistics::NodeTip::Value};
  return chart;
}

const statistics::Chart& DaysChart() {
  using report::Rgb;
  using statistics::Field;
  static const statistics::Chart chart{
      .choice = kDaysChart,
      .series = {{"Días", Rgb(255, 255, 0), [](const statistics::Row& r) { return Number(r.QGASTOS); }}},
      .order = {{Field::Count, true}, {Field::Key, false}},
      .valueTitle = "Días Taller",
      .valuePicture = "@N4",
      .tip = statistics::NodeTip::SeriesNodeAndValue};
  return chart;
}

statistics::Statistics& Data() {
  // One object per thread: the window's totals and those of a running report don't overwrite each
  // other.
  thread_local statistics::Statistics data;
  return data;
}

namespace {

using report::Control;
using report::Units;
constexpr Units kWidth = 10000, kLogo = 750, kFooterY = 7800, kBoxY = 520, kBoxH = 230;

// The totals are fetched when the report runs, not when this object is built, so it prints those
// of the thread that calls Run.
const report::ReportProcedure kReport{kReportName, [] { return KvlManLoad().GlobalErrors(); },
                                      [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                        return Print(Data(), ui, printer);
                                      }};

// The company and the title over the captions' box, the logo at the right,
// the run's footer.
Units Page(report::ReportEngine& report, const statistics::Statistics& s) {
  using maintenance::Trebuchet;
  return statistics::BuildPage(report, s,
                               {.orientation = report::Orientation::Landscape,
                                .width = kWidth,
                                .footerY = kFooterY,
                                .boxY = kBoxY,
                                .boxH = kBoxH,
                                .logo = kLogo,
                                .body = Trebuchet(8),
                                .heading = Trebuchet(9, true),
                                .footer = maintenance::AddRunFooter});
}

statistics::ReportSettings Settings() {
  using maintenance::Trebuchet;
  statistics::ReportSettings settings;
  settings.name = kReportName;
  // Captions start 40 units inside the top edge of the box, at 560.
  settings.captionsY = kBoxY + 40;
  settings.page = Page;
  settings.font = Trebuchet(7);
  settings.bold = Trebuchet(7, true);
  settings.rule = kWidth;
  // The first caption is passed in, since it names whichever entity or period the rows stand for.
  settings.columns = [](const std::string& label) {
    using report::HAlign;
    using report::TotalKind;
    using statistics::ColumnValue;
    using statistics::Field;
    // Position and width leave a gap of 100 between neighbours: days run from 4500 to 5400, labour
    // starts at 5500. The last column ends at 9900, inside the page width of 10000, so widening
    // one means moving those to its right. The four figures are summed; key and description are
    // not.
    return std::vector<report::Column>{
        {label, 0, 700, "n_6b", ColumnValue(Field::Key), HAlign::Right, TotalKind::None, "", 0, HAlign::Left},
        {"", 800, 3600, "s50", statistics::DescriptionValue()},
        {"Días Taller", 4500, 900, "n-8", ColumnValue(Field::Count), HAlign::Right, TotalKind::Sum, "Dias"},
        {"Mano de Obra", 5500, 1400, "n-14.2", ColumnValue(Field::Derived), HAlign::Right, TotalKind::Sum,
         "ManoDeObra"},
        {"Refacciones", 7000, 1400, "n-14.2", ColumnValue(Field::Quantity), HAlign::Right, TotalKind::Sum,
         "Refacciones"},
        {"Importe", 8500, 1400, "n-14.2", ColumnValue(Field::Amount), HAlign::Right, TotalKind::Sum, "Importe"}};
  };
  return settings;
}

}  // namespace

report::Band& BuildReport(report::Report<statistics::Row>& report, const statistics::Statistics& s) {
  // Uses the same settings as Print, so the layout built here and the printed one stay alike.
  return statistics::BuildReport(report, s, Settings());
}

report::ReportRunResult Print(const statistics::Statistics& s, report::ReportUi& ui,
                              report::PrinterDevice& printer) {
  // Two different settings meet here: the layout from the local Settings function, and the
  // procedure's own from kReport.
  return statistics::PrintReport(s, Settings(), ui, printer, kReport.Settings());
}

int StartReport(const statistics::Statistics& s) {
  // Data is passed as a function, not as an object, so that it can be called on the new thread and
  // yield that thread's own statistics.
  return statistics::StartReport(s, Data, ReporteEstaMtto, kReportName);
}

}  // namespace kvl::mstats

namespace kvl {

void ReporteEstaMtto() { mstats::kReport.Run(); }

}  // namespace kvl
