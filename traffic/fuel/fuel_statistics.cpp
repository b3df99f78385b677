/*
 * Adapts the fuel notes to the statistics pattern: a member reads KVL03940, filters it and turns
 * each note into an entry, and the pattern's Build gathers those entries into rows. A selection
 * enters through Build, which makes a new member for the run; the filled statistics are then
 * charted by DrawChart or printed by Print. Records pass through the shared table buffers (CVIA,
 * UNI, TOPE, SOC), so the values needed later are copied out first. The report prints the calling
 * thread's Data(), which has to be filled before the procedure runs.
 */
#include "traffic/fuel/fuel_statistics.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "common/catalog/catalog.h"
#include "common/statistics/sources.h"
#include "data/frame/globals.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"
#include "runtime/report/report_procedure.h"
#include "runtime/ui/thread.h"
#include "tables/drivers_routes.h"
#include "tables/suppliers.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/units.h"
#include "tables/warehouse_movements.h"
#include "traffic/kvlliq.h"
#include "traffic/reports/report_page.h"

namespace kvl::fuelstats {

namespace {

using statistics::Entity;
using statistics::Entry;
using statistics::Parameters;
using statistics::Visit;

using statistics::ForEachRecord;

constexpr const char* kReportName = "ReporteEstaCombustible";

// The readings become Number before the subtraction, so a last reading below the first gives a
// negative count instead of wrapping: 1000 to 1500 counts 501, 1000 to 900 counts -99.
Entry EntryOf(const KVL03940& n) {
  // The note's kilometres count its last reading too (+1).
  return {static_cast<LONG>(n.KVL03955), Number(n.KVL03947), Number(n.KVL03949) - Number(n.KVL03948) + 1,
          Number(n.KVL03945)};
}

// One run's view of the notes. All and OnDay apply the whole selection through Passes; Entities
// leaves the choice of notes to each entity's own key and filters only by type.
class FuelMember : public statistics::Member {
 public:
  explicit FuelMember(std::string type) : type_(std::move(type)) {}

  std::string TitleBase() const override {
    if (type_ == kInternal) return "Consumo de Combustible Interno";
    if (type_ == kExternal) return "Consumo de Combustible Externo";
    return "Consumo de Combustible";
  }

  std::string DescriptionPrefix(const Parameters& p) const override {
    return text::Clip(p.selection) == "Unidad" ? "Unidad " : "";
  }

  // The yield: kilometres per litre, 0 without litres.
  void Derive(statistics::Row& r) const override {
    // With 501 kilometres on 100 litres the yield is 5.01. It is taken from the row's totals, so
    // it is not an average of the single notes' yields.
    r.QMDEO = r.QREFAC.IsZero() ? Number(0) : Number(r.QGASTOS) / Number(r.QREFAC);
  }

  std::string EntityLabel(const Parameters& p) const override {
    const std::string_view s = text::Clip(p.selection);
    if (s == "Operador") return "Operadores";
    if (s == "Proveedor") return "Proveedor";
    if (s == "Socio") return "Socios";
    return "Unidades";
  }

  // Prepare has to run before the first note, because Passes looks up the partner map for "Socio".
  void All(const Parameters& p, const Visit& visit) override {
    Prepare(p);
    ForEachRecord(*Access::KVL03940, KVL03940::PKNOTA, [&] {
      if (Passes(p, CVIA)) visit(EntryOf(CVIA));
    });
  }

  void OnDay(const Parameters& p, LONG day, const Visit& visit) override {
    Prepare(p);
    // Only the key's first part is fixed, so the read covers the notes of that day whatever their
    // other key values.
    ReadEqual(*Access::KVL03940, KVL03940::AKFOPERACION, 1, [&] { CVIA.KVL03955 = static_cast<ULONG>(day); },
              [&] {
                if (Passes(p, CVIA)) visit(EntryOf(CVIA));
                return true;
              });
  }

  // A selection that matches none of the three names falls to the units, as EntityLabel does, so
  // heading and rows stay in step.
  void Entities(const Parameters& p, const statistics::EntityVisit& visit) override {
    const std::string_view s = text::Clip(p.selection);
    if (s == "Operador")
      Drivers(visit);
    else if (s == "Proveedor")
      Suppliers(visit);
    else if (s == "Socio")
      Partners(visit);
    else
      Units(visit);
  }

 private:
  bool TypePasses(const KVL03940& n) const {
    if (type_ == kInternal) return n.KVL03963 != 0;
    if (type_ == kExternal) return n.KVL03963 == 0;
    return true;
  }

  // The partner of every unit, read once when the selection is "Socio".
  void Prepare(const Parameters& p) {
    // OnDay comes here for each day asked, so the flag keeps the units table from being read again
    // every time.
    if (text::Clip(p.selection) != "Socio" || partnersRead_) return;
    partnersRead_ = true;
    ForEachRecord(*Access::KVL03210, KVL03210::PKID_UNIDAD, [&] { partnerOf_[UNI.KVL03211] = UNI.KVL03219; });
  }

  bool Passes(const Parameters& p, const KVL03940& n) const {
    if (!TypePasses(n)) return false;
    const std::string_view s = text::Clip(p.selection);
    if (s == "Socio") {
      // A note whose unit is not in the units table is dropped even when all partners are asked
      // for (key 0).
      const auto it = partnerOf_.find(n.KVL03956);
      return it != partnerOf_.end() && (p.key == 0 || it->second == p.key);
    }
    if (s == "Proveedor") {
      // Number and alpha key are tested independently, and an unset one is skipped. A supplier
      // known only by its alpha key thus arrives with key 0 and is matched by the alpha key alone.
      if (p.key != 0 && n.KVL03951 != p.key) return false;
      const std::string_view alpha = text::Clip(p.alphaKey);
      return alpha.empty() || text::Clip(n.KVL03952.View()) == alpha;
    }
    // For drivers and units key 0 stands for all; with key 12 only the notes of driver or unit 12
    // pass.
    if (p.key == 0) return true;
    if (s == "Operador") return n.KVL03957 == p.key;
    return n.KVL03956 == p.key;
  }

  // The notes of the key's leading values that pass the type.
  std::function<void(const Visit&)> NotesBy(const storage::KeyDesc& key, int parts, std::function<void()> fill) {
    // The function returned keeps a reference to the key and a pointer to this member, so both
    // must outlive it. The keys passed here are members of KVL03940 itself; the entities must not
    // be used after the member is gone.
    return [this, &key, parts, fill = std::move(fill)](const Visit& visit) {
      ReadEqual(*Access::KVL03940, key, parts, fill, [&] {
        if (TypePasses(CVIA)) visit(EntryOf(CVIA));
        return true;
      });
    };
  }

  std::function<void(const Visit&)> NotesOfUnit(ULONG unit) {
    return NotesBy(KVL03940::FKID_UNIDAD, 1, [unit] { CVIA.KVL03956 = unit; });
  }

  void Units(const statistics::EntityVisit& visit) {
    std::vector<Entity> units;
    // The units are copied out before the first visit, so no visitor runs while this read is still
    // moving through the table and its buffer.
    ForEachRecord(*Access::KVL03210, KVL03210::PKID_UNIDAD, [&] {
      units.push_back({UNI.KVL03211, text::Clipped(UNI.KVL03212.View()), UNI.KVL03232 == 0, {}});
    });
    for (Entity& u : units) {
      u.entries = NotesOfUnit(u.key);
      visit(u);
    }
  }

  void Drivers(const statistics::EntityVisit& visit) {
    std::vector<Entity> drivers;
    ForEachRecord(*Access::KVL03600, KVL03600::PKID_OPERADOR, [&] {
      // The name is cut to 50 characters, the width of the report's description column.
      drivers.push_back({TOPE.KVL03601, text::Clipped(text::Truncate(TOPE.KVL03402.View(), 50)), TOPE.KVL03630 == 0, {}});
    });
    for (Entity& d : drivers) {
      const ULONG id = d.key;
      d.entries = NotesBy(KVL03940::FKID_OPERADOR, 1, [id] { CVIA.KVL03957 = id; });
      visit(d);
    }
  }

  // Suppliers keyed by number; one without a number has a key of its own.
  void Suppliers(const statistics::EntityVisit& visit) {
    for (const statistics::Supplier& s : statistics::Suppliers()) {
      Entity e{s.key, s.name, false, {}};
      // Both key parts are needed: two suppliers with number 0 and alpha keys "AB" and "CD" would
      // otherwise share each other's notes. The values are captured by copy, so the function does
      // not depend on the list being walked.
      e.entries = NotesBy(KVL03940::FKID_PROVEEDOR, 2, [number = s.number, alpha = s.alpha] {
        CVIA.KVL03951 = number;
        CVIA.KVL03952 = alpha;
      });
      visit(e);
    }
  }

  void Partners(const statistics::EntityVisit& visit) {
    std::vector<Entity> partners;
    ForEachRecord(*Access::KVL03100, KVL03100::PKID_SOCIO, [&] {
      partners.push_back({SOC.KVL03101, text::Clipped(SOC.KVL03102.View()), false, {}});
    });
    for (Entity& e : partners) {
      const ULONG partner = e.key;
      // A note carries no partner of its own here: it counts for the partner its unit belongs to
      // now, so moving a unit to another partner moves its old notes too. A partner without units
      // yields no entries.
      e.entries = [this, partner](const Visit& v) {
        std::vector<ULONG> units;
        ReadEqual(*Access::KVL03210, KVL03210::FKID_SOCIO, 1, [partner] { UNI.KVL03219 = partner; }, [&] {
          units.push_back(UNI.KVL03211);
          return true;
        });
        // The unit numbers are gathered first, so the notes are read only after the read of the
        // units has ended.
        for (ULONG unit : units) NotesOfUnit(unit)(v);
      };
      visit(e);
    }
  }

  std::string type_;
  bool partnersRead_ = false;
  // Unit to partner; filled by Prepare, and only for "Socio".
  std::unordered_map<ULONG, ULONG> partnerOf_;
};

}  // namespace

void Build(const Selection& s, statistics::Statistics& out) {
  // The type is clipped because TypePasses compares it exactly. The member lives for this call
  // alone, so every build reads the partners afresh.
  FuelMember member(std::string(text::Clip(s.type)));
  statistics::Build(member, s.p, out);
}

const statistics::Chart& Chart() {
  using report::Rgb;
  using statistics::Field;
  // Built once and never changed, which lets ChartSeries return a reference into it. The key at
  // the end of the order settles ties between rows with equal figures.
  static const statistics::Chart chart{
      .series = {{"Importe", Rgb(0, 0, 255), [](const statistics::Row& r) { return Number(r.QIMPORTE); }},
                 {"Litros", Rgb(255, 255, 0), [](const statistics::Row& r) { return Number(r.QREFAC); }},
                 {"Kms.", Rgb(0, 128, 0), [](const statistics::Row& r) { return Number(r.QGASTOS); }}},
      .order = {{Field::Amount, true}, {Field::Quantity, true}, {Field::Count, true}, {Field::Key, false}},
      .valueTitle = "Importe"};
  return chart;
}

const std::vector<statistics::Series>& ChartSeries() { return Chart().series; }

void DrawChart(report::GraphClass& chart, const statistics::Statistics& s) {
  statistics::DrawChart(chart, s, Chart());
}

statistics::Statistics& Data() {
  // Each thread has its own instance, so a report printing on one thread is not disturbed by a
  // build on another.
  thread_local statistics::Statistics data;
  return data;
}

namespace {

const report::ReportProcedure kReport{kReportName, [] { return KvlLiqLoad().GlobalErrors(); },
                                      [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                        return Print(Data(), ui, printer);
                                      }};

statistics::ReportSettings Settings() {
  statistics::ReportSettings settings;
  settings.name = kReportName;
  settings.captionsY = traffic::kBelowHeadings + 70;
  settings.page = [](report::ReportEngine& report, const statistics::Statistics& s) {
    traffic::RunPage page = traffic::ThisRun(text::Clipped(s.ENCAB.View()));
    page.below = 300;
    return traffic::BuildRunPage(report, page);
  };
  settings.columns = [](const std::string& label) {
    using report::HAlign;
    using report::TotalKind;
    using statistics::ColumnValue;
    using statistics::Field;
    // Each column starts 100 units after the end of the one before: 0 + 700 leads to 800, 800 +
    // 3300 to 4200, and so on up to 8400. A wider column means moving those to its right. The
    // yield has no total, since yields of 5 and 3 do not add up to 8.
    return std::vector<report::Column>{
        {label, 0, 700, "n_6b", ColumnValue(Field::Key), HAlign::Right, TotalKind::None, "", 0, HAlign::Left},
        {"", 800, 3300, "s50", statistics::DescriptionValue()},
        {"Importe", 4200, 1100, "n-14.2", ColumnValue(Field::Amount), HAlign::Right, TotalKind::Sum, "Importe"},
        {"Litros", 5400, 1100, "n-14.3", ColumnValue(Field::Quantity), HAlign::Right, TotalKind::Sum, "Litros"},
        {"Kms.", 6600, 700, "n-8", ColumnValue(Field::Count), HAlign::Right, TotalKind::Sum, "Kms"},
        {"Rendimiento", 7400, 1000, "n-13.4", ColumnValue(Field::Derived), HAlign::Right}};
  };
  return settings;
}

}  // namespace

report::Band& BuildReport(report::Report<statistics::Row>& report, const statistics::Statistics& s) {
  return statistics::BuildReport(report, s, Settings());
}

report::ReportRunResult Print(const statistics::Statistics& s, report::ReportUi& ui,
                              report::PrinterDevice& printer) {
  return statistics::PrintReport(s, Settings(), ui, printer, kReport.Settings());
}

int StartReport(const statistics::Statistics& s) {
  // Data is handed over as a function, not as an object, because it names a different instance on
  // each thread.
  return statistics::StartReport(s, Data, ReporteEstaCombustible, kReportName);
}

}  // namespace kvl::fuelstats

namespace kvl {

void ReporteEstaCombustible() { fuelstats::kReport.Run(); }

}  // namespace kvl
