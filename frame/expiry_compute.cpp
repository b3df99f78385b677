// The computation of the expiry notices (Llena) and the tables it reads.
//
// Differences of dates, meter readings and folios are taken as signed
// numbers, and what has elapsed since a service is never below 0: a capture
// date before the last service, or a meter reading below the reading of that
// service, counts as nothing elapsed yet instead of wrapping round to a huge
// elapsed value.
#include <array>
#include <cstdint>
#include <string>

#include "common/fleet/equipment_kind.h"
#include "data/frame/globals.h"
#include "frame/expiry.h"

#include "runtime/storage/read_together.h"
#include "tables/articles.h"
#include "tables/control.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/maintenance_plans.h"
#include "tables/sales.h"
#include "tables/stock.h"
#include "tables/traffic_catalogs.h"
#include "tables/units.h"
#include "tables/warehouse_movements.h"
#include "runtime/core/text.h"

namespace kvl {

namespace {

using Num = std::int64_t;

bool Same(std::string_view a, std::string_view b) { return text::Clip(a) == text::Clip(b); }

ULONG NotBelowZero(Num v) { return v > 0 ? static_cast<ULONG>(v) : 0; }

// What has elapsed from a last reading to the current one.
Num Since(Num now, Num last) { return now > last ? now - last : 0; }

// A settings table's first record into its buffer; a cleared buffer when the
// table holds none.
void FirstRecord(FileManager& f) {
  f.ClearBuffer();
  f.Set();
  // The second clear discards whatever a failed read left in the buffer, so that it is not taken
  // for settings. Callers get no signal that the table was empty.
  if (f.TryNext() != Level::Benign) f.ClearBuffer();
}

// One measure of a maintenance item: elapsed since the last service, the
// periodicity and the anticipation; tried tells whether notice mode tries it.
struct Measure {
  Num elapsed = 0;
  // 0 means the item has no periodicity in this measure: a query passes over it and fills no
  // remaining amount for it.
  ULONG period = 0;
  ULONG anticipation = 0;
  // Ignored by queries. Each caller sets its own condition: plans ask for an anticipation besides
  // the periodicity, unit tasks for a last reading instead.
  bool tried = false;
};

// The status of a rule that holds: past the limit or not yet.
const char* StatusOf(Num overshoot) { return overshoot < 1 ? "Por vencer" : "Vencido"; }

// One filling of the list. The sections read records into global buffers (UNI, PMTO, TMTO and so
// on) through shared file managers, so a helper that reads a table also changes what its caller
// sees in that buffer. A nested read must stay off any table that an enclosing loop is walking.
class Filler {
 public:
  // Both filters are clipped and copied once here, so later comparisons need no clipping. The list
  // is kept by reference and must outlive the object.
  Filler(QValida& list, ExpiryMode mode, std::string_view clasifica, std::string_view estatus)
      : list_(list), query_(mode == ExpiryMode::Query), clasifica_(text::Clip(clasifica)),
        estatus_(text::Clip(estatus)) {}

  void Run() {
    list_.Free();
    const ExpiryAreas areas = UserExpiryAreas();
    // The sections take their settings from these buffers without reading the tables again: CTRA
    // for insurance and licences, CALM for spare parts, CVTA for the folio counter.
    FirstRecord(*Access::KVL03000);
    FirstRecord(*Access::KVL05000);
    FirstRecord(*Access::KVL02000);
    const std::string units(text::Clip(GLO.NOMBRES[1].View()));
    const std::string trailers(text::Clip(GLO.NOMBRES[2].View()));
    const std::string drivers(text::Clip(GLO.NOMBRES[3].View()));
    const bool maintenance = areas.maintenance && Shows("Mantenimientos");
    const bool insurance = areas.traffic && Shows("Seguros");

    // The date must be nonzero as well: DateRow would take a due date of 0 for one long past and
    // list it as Vencido. The insurance and licence dates below are tested for the same reason.
    if (insurance && CTRA.KVL03015 != 0 && CTRA.KVL03021 != 0)
      DateRow("Seguro", CTRA.KVL03021, CTRA.KVL03017, "Póliza Global");

    if (maintenance || insurance) {
      FileManager& f = *Access::KVL03210;
      f.ClearBuffer();
      f.Set(&KVL03210::PKID_UNIDAD);
      // UNI holds the unit in hand for the whole turn, and UnitTasks takes the meter readings
      // straight from it. Nothing called in this loop may read KVL03210, or the walk would lose
      // its place.
      while (f.TryNext() == Level::Benign) {
        if (UNI.KVL03232 != 0) continue;
        const std::string what = Described(units, UNI.KVL03212.View());
        if (maintenance) {
          Plans(UNI.KVL03211, what, true, GLO.VENFECHA, UNI.KVL03238, UNI.KVL03239);
          UnitTasks(UNI.KVL03211, what);
        }
        if (insurance && UNI.KVL03229 != 0) DateRow("Seguro", UNI.KVL03229, CTRA.KVL03017, what);
      }
    }
    if (maintenance || insurance) {
      FileManager& f = *Access::KVL03310;
      f.ClearBuffer();
      f.Set(&KVL03310::PKID_REMOLQUE);
      while (f.TryNext() == Level::Benign) {
        if (REM.KVL03324 != 0) continue;
        const std::string what = Described(trailers, REM.KVL03312.View());
        if (maintenance) {
          // A trailer has no kilometre reading, so 0 is passed; Plans ignores it together with the
          // plan's kilometre periodicity.
          Plans(REM.KVL03311, what, false, GLO.KVLFECHA, 0, REM.KVL03328);
          TrailerTasks(REM.KVL03311, what);
        }
        if (insurance && REM.KVL03322 != 0) DateRow("Seguro", REM.KVL03322, CTRA.KVL03017, what);
      }
    }
    if (areas.traffic && Shows("Licencias")) {
      FileManager& f = *Access::KVL03600;
      f.ClearBuffer();
      f.Set(&KVL03600::PKID_OPERADOR);
      while (f.TryNext() == Level::Benign) {
        if (TOPE.KVL03630 != 0) continue;
        const std::string what = Described(drivers, TOPE.KVL03402.View());
        // The two licences are judged apart with the same anticipation, so one driver can give two
        // rows, one or none.
        if (TOPE.KVL03621 != 0) DateRow("Licencia Estatal", TOPE.KVL03621, CTRA.KVL03016, what);
        if (TOPE.KVL03624 != 0) DateRow("Licencia Federal", TOPE.KVL03624, CTRA.KVL03016, what);
      }
    }
    // Paperwork fetches units, trailers and drivers through the same managers that the loops above
    // walk, so it can start only after those loops have ended.
    if (areas.traffic && Shows("Trámites")) Paperwork(units, trailers, drivers);
    if (areas.warehouse && Shows("Refacciones") && CALM.KVL05013 != 0) SpareParts();
    if (areas.sales && Shows("Tipos de Documentos")) DocumentTypes();
  }

 private:
  // The match is exact, accents and capitals included, so the names used in Run must stay equal to
  // the filter texts that callers pass.
  bool Shows(std::string_view own) const { return clasifica_ == "Todos" || clasifica_ == own; }
  bool Passes(std::string_view status) const { return estatus_ == "Todos" || estatus_ == status; }

  static fleet::EquipmentKind KindOf(bool unit) {
    return unit ? fleet::EquipmentKind::Unit : fleet::EquipmentKind::Trailer;
  }

  static std::string Described(const std::string& noun, std::string_view name) {
    return noun + " " + std::string(text::Clip(name));
  }

  // Spare parts pass false because their qEstatus holds a kind of limit, such as Mínimo, which a
  // status filter such as Vencido would reject.
  void Add(Vencimiento& row, bool filtered = true) {
    if (filtered && !Passes(text::Clip(row.qEstatus.View()))) return;
    list_.Add(row);
  }

  // A row under the date rule: listed once fewer than the anticipation's days
  // remain before the due date.
  void DateRow(std::string_view tipo, Num due, Num anticipation, std::string_view what) {
    const Num left = due - GLO.VENFECHA;
    // Equivalent to left >= anticipation. With a due date of 1010 and an anticipation of 10, day
    // 1000 has 10 days left and gives no row, while day 1001 has 9 and gives one. An anticipation
    // of 0 lists a date only from the day after it. The test applies in query mode too.
    if (-left <= -anticipation) return;
    Vencimiento row;
    row.qTipo = tipo;  // cut to the field's width
    row.qFecha = static_cast<ULONG>(due);
    // On the due date itself the overshoot is 0 and the row still reads Por vencer; one day later
    // it is 1 and reads Vencido.
    row.qEstatus = StatusOf(-left);
    row.qDescripcion = what;
    if (query_ && due != 0) row.qDias = NotBelowZero(left);
    Add(row);
  }

  // The maintenance row of a plan or task, or nothing. measures: days,
  // kilometres, hours.
  void MaintenanceRow(const char* tipo, const Measure (&m)[3], ULONG dueDate, ULONG dueKm, ULONG dueHours,
                      std::string_view what, std::string_view observation) {
    const Measure* rule = nullptr;
    // The first measure whose rule holds decides, and the status comes from it alone. In a query
    // on an item with day and kilometre periodicities, the days set the status even if the
    // kilometres are further along.
    for (const Measure& x : m) {
      // A query accepts the first measure with a periodicity, however far off the limit is. A
      // notice needs the anticipation to be reached: period 30, anticipation 5 and elapsed 26 give
      // -4 > -5, which holds; elapsed 25 gives -5 > -5, which does not. The casts matter because
      // negating a ULONG would yield a huge positive number.
      if (query_ ? x.period != 0 : x.tried && x.elapsed - Num(x.period) > -Num(x.anticipation)) {
        rule = &x;
        break;
      }
    }
    if (!rule) return;
    Vencimiento row;
    row.qTipo = tipo;
    row.qFecha = dueDate;
    row.qKilometraje = dueKm;
    row.qHoras = dueHours;
    row.qEstatus = StatusOf(rule->elapsed - Num(rule->period));
    row.qDescripcion = what;
    row.qObservaciones = text::Clip(observation);
    if (query_) {
      // The remainder is filled for each measure with a periodicity, not just for the one that set
      // the status. A measure without a last reading has elapsed 0 and shows its whole period; one
      // past its limit shows 0.
      if (m[0].period) row.qDias = NotBelowZero(Num(m[0].period) - m[0].elapsed);
      if (m[1].period) row.qKms = NotBelowZero(Num(m[1].period) - m[1].elapsed);
      if (m[2].period) row.qHoras1 = NotBelowZero(Num(m[2].period) - m[2].elapsed);
    }
    Add(row);
  }

  // The plans of one unit (km tracked) or trailer.
  // The plans of the equipment's kind associated with it.
  void Plans(ULONG id, const std::string& what, bool unit, Num reference, Num km, Num hours) {
    // Walks the associations of one piece of equipment and reads the plan of each. PMEPO must keep
    // the association in hand, so Covered, which also reads KVL09420, must not be called from this
    // loop.
    FileManager& f = *Access::KVL09420;
    f.ClearBuffer();
    // The key value goes in after the clear and before SetAt, which positions the reading by it.
    // The other keyed walks in this class keep the same order.
    PMEPO.KVL09422 = id;
    if (f.SetAt(KVL09420::FKID_EQUIPO) != Level::Benign) return;
    while (f.TryNext() == Level::Benign && PMEPO.KVL09422 == id) {
      Access::KVL09400->ClearBuffer();
      PMTO.KVL09401 = PMEPO.KVL09421;
      if (Access::KVL09400->TryFetch(KVL09400::PKID_PLAN) != Level::Benign) continue;
      // Units and trailers are numbered in separate tables, so one id can belong to a unit and to
      // a trailer. The plan's kind tells which of them the association is for.
      if (fleet::KindOfEquipment(PMTO.KVL09403.View()) != KindOf(unit)) continue;
      const Num lastDate = PMEPO.KVL09423, lastKm = unit ? PMEPO.KVL09424 : 0, lastHours = PMEPO.KVL09425;
      if (PMEPO.KVL09423 == 0 && PMEPO.KVL09424 == 0 && lastHours == 0) continue;
      // The order is the one MaintenanceRow expects. For a trailer the kilometre period is 0,
      // which keeps that measure out of queries, and tried is false, which keeps it out of
      // notices.
      const Measure m[3] = {
          {lastDate ? Since(reference, lastDate) : 0, PMTO.KVL09405, PMTO.KVL09408, PMTO.KVL09405 && PMTO.KVL09408},
          {unit && lastKm ? Since(km, lastKm) : 0, unit ? PMTO.KVL09406 : 0u, PMTO.KVL09409,
           unit && PMTO.KVL09406 && PMTO.KVL09409},
          {lastHours ? Since(hours, lastHours) : 0, PMTO.KVL09411, PMTO.KVL09412, PMTO.KVL09411 && PMTO.KVL09412}};
      // The due reading is the last one plus the period: 80000 and 10000 give 90000. With no last
      // reading the sum is the bare period, which a query shows as it is and a unit's notice
      // replaces by 0 below.
      ULONG dueKm = unit ? static_cast<ULONG>(lastKm + PMTO.KVL09406) : 0;
      ULONG dueHours = static_cast<ULONG>(lastHours + PMTO.KVL09411);
      if (unit && !query_) {
        if (!lastKm) dueKm = 0;
        if (!lastHours) dueHours = 0;
      }
      MaintenanceRow("Plan Mantenimiento", m, lastDate ? static_cast<ULONG>(lastDate + PMTO.KVL09405) : 0, dueKm,
                     dueHours, what, PMTO.KVL09402.View());
    }
  }

  // A task is covered when a plan of the equipment's kind that gives notices
  // includes it and is associated with this equipment.
  static bool Covered(ULONG task, ULONG id, bool unit) {
    // Goes from the task to the plans that include it, then looks up the pair of plan and
    // equipment. It moves KVL09410, KVL09400 and KVL09420, so PMTO and PMEPO can hold other
    // records after the call.
    FileManager& f = *Access::KVL09410;
    f.ClearBuffer();
    TPMTO.KVL09423 = task;
    if (f.SetAt(KVL09410::FKID_TAREA) != Level::Benign) return false;
    while (f.TryNext() == Level::Benign && TPMTO.KVL09423 == task) {
      Access::KVL09400->ClearBuffer();
      PMTO.KVL09401 = TPMTO.KVL09422;
      if (Access::KVL09400->TryFetch(KVL09400::PKID_PLAN) != Level::Benign) continue;
      if (fleet::KindOfEquipment(PMTO.KVL09403.View()) != KindOf(unit) || PMTO.KVL09407 == 0) continue;
      Access::KVL09420->ClearBuffer();
      PMEPO.KVL09421 = PMTO.KVL09401;
      PMEPO.KVL09422 = id;
      if (Access::KVL09420->TryFetch(KVL09420::PKPLANEQUIPO) == Level::Benign) return true;
    }
    return false;
  }

  // The task of the last-service record in hand; false when it is missing.
  static bool ReadTask(ULONG task) {
    // On success the record stays in TMTO, where the callers pick up the periodicities,
    // anticipations and description.
    Access::KVL09100->ClearBuffer();
    TMTO.KVL09101 = task;
    return Access::KVL09100->TryFetch(KVL09100::PKID_TAREA) == Level::Benign;
  }

  // Lists the tasks followed on their own for one unit. A task that Covered finds in one of the
  // unit's plans is dropped, so the same work is not listed both under the plan and as a task.
  void UnitTasks(ULONG id, const std::string& what) {
    FileManager& f = *Access::KVL09110;
    f.ClearBuffer();
    TMUNI.KVL09112 = id;
    if (f.SetAt(KVL09110::FKID_UNIDAD) != Level::Benign) return;
    while (f.TryNext() == Level::Benign && TMUNI.KVL09112 == id) {
      const Num lastDate = TMUNI.KVL09113, lastKm = TMUNI.KVL09114, lastHours = TMUNI.KVL09115;
      if (!lastDate && !lastKm && !lastHours) continue;
      const ULONG task = TMUNI.KVL09111;
      if (!ReadTask(task) || TMTO.KVL09111 == 0) continue;
      const ULONG pd = TMTO.KVL09105, pk = TMTO.KVL09106, ph = TMTO.KVL09115;
      // Unlike in Plans, a notice here needs a last reading and can do without an anticipation.
      // With an anticipation of 0 and a period of 30, elapsed 30 gives nothing and elapsed 31
      // gives Vencido.
      const Measure m[3] = {{pd && lastDate ? Since(GLO.VENFECHA, lastDate) : 0, pd, TMTO.KVL09112, pd && lastDate},
                            {pk && lastKm ? Since(UNI.KVL03238, lastKm) : 0, pk, TMTO.KVL09113, pk && lastKm},
                            {ph && lastHours ? Since(UNI.KVL03239, lastHours) : 0, ph, TMTO.KVL09116, ph && lastHours}};
      const std::string description(text::Clip(TMTO.KVL09102.View()));
      if (Covered(task, id, true)) continue;
      ULONG dueKm = static_cast<ULONG>(lastKm + pk), dueHours = static_cast<ULONG>(lastHours + ph);
      if (!query_) {
        if (!lastKm) dueKm = 0;
        if (!lastHours) dueHours = 0;
      }
      MaintenanceRow("Tarea Mantenimiento", m, lastDate ? static_cast<ULONG>(lastDate + pd) : 0, dueKm, dueHours,
                     what, description);
    }
  }

  void TrailerTasks(ULONG id, const std::string& what) {
    FileManager& f = *Access::KVL09120;
    f.ClearBuffer();
    TMREM.KVL09112 = id;
    if (f.SetAt(KVL09120::FKID_REMOLQUE) != Level::Benign) return;
    while (f.TryNext() == Level::Benign && TMREM.KVL09112 == id) {
      const Num lastDate = TMREM.KVL09113, lastHours = TMREM.KVL09115;
      // The date is required here, so a record with hours alone is passed over, whereas UnitTasks
      // goes on with any of its three readings.
      if (!lastDate) continue;
      const ULONG task = TMREM.KVL09111;
      if (!ReadTask(task) || TMTO.KVL09111 == 0) continue;
      const ULONG pd = TMTO.KVL09105, ph = TMTO.KVL09115;
      // The empty second entry keeps the hours at index 2, where MaintenanceRow looks for them.
      // Its zero period and false tried mean that neither mode picks it.
      const Measure m[3] = {{Since(GLO.VENFECHA, lastDate), pd, TMTO.KVL09112, pd && TMTO.KVL09112},
                            {0, 0, 0, false},
                            {lastHours ? Since(REM.KVL03328, lastHours) : 0, ph, TMTO.KVL09116, ph && TMTO.KVL09116}};
      const std::string description(text::Clip(TMTO.KVL09102.View()));
      if (Covered(task, id, false)) continue;
      MaintenanceRow("Tarea Mantenimiento", m, static_cast<ULONG>(lastDate + pd), 0,
                     static_cast<ULONG>(lastHours + ph), what, description);
    }
  }

  // Pending paperwork of one kind of holder for the type in hand.
  template <typename Holder>
  void PaperworkOf(FileManager& f, const storage::KeyDesc& byType, ULONG& type, const ULONG& holder,
                   const ULONG& promise, const ULONG& done, Holder find) {
    // The parameters type, holder, promise and done refer to fields of the buffer that f fills, so
    // they change with each TryNext. Passed by value they would keep what they held before the
    // call. The copy in id gives the loop a fixed value to compare type with.
    const ULONG id = TTRA.KVL03121;
    f.ClearBuffer();
    type = id;
    if (f.SetAt(byType) != Level::Benign) return;
    while (f.TryNext() == Level::Benign && type == id) {
      if (done != 0) continue;
      std::string what;
      if (!find(holder, what)) continue;
      DateRow(TTRA.KVL03122.View(), promise, TTRA.KVL03127, what);
    }
  }

  void Paperwork(const std::string& units, const std::string& trailers, const std::string& drivers) {
    // The three finders share one contract: read the holder by id, put its description in what and
    // return true, or return false and leave what alone when the read fails.
    auto unit = [&](ULONG id, std::string& what) {
      Access::KVL03210->ClearBuffer();
      UNI.KVL03211 = id;
      if (Access::KVL03210->TryFetch(KVL03210::PKID_UNIDAD) != Level::Benign) return false;
      what = Described(units, UNI.KVL03212.View());
      return true;
    };
    auto trailer = [&](ULONG id, std::string& what) {
      Access::KVL03310->ClearBuffer();
      REM.KVL03311 = id;
      if (Access::KVL03310->TryFetch(KVL03310::PKID_REMOLQUE) != Level::Benign) return false;
      what = Described(trailers, REM.KVL03312.View());
      return true;
    };
    auto driver = [&](ULONG id, std::string& what) {
      Access::KVL03600->ClearBuffer();
      TOPE.KVL03601 = id;
      if (Access::KVL03600->TryFetch(KVL03600::PKID_OPERADOR) != Level::Benign) return false;
      what = Described(drivers, TOPE.KVL03402.View());
      return true;
    };
    FileManager& types = *Access::KVL03120;
    types.ClearBuffer();
    types.Set(&KVL03120::PKID_TTRAMITE);
    // The rows of one type come together: units, then trailers, then drivers. TTRA must stay on
    // the type in hand, since PaperworkOf takes the name and the anticipation from it.
    while (types.TryNext() == Level::Benign) {
      PaperworkOf(*Access::KVL03240, KVL03240::FKID_TTRAMITE, TTUNI.KVL03242, TTUNI.KVL03243, TTUNI.KVL03245,
                  TTUNI.KVL03246, unit);
      PaperworkOf(*Access::KVL03340, KVL03340::FKID_TTRAMITE, TTREM.KVL03342, TTREM.KVL03343, TTREM.KVL03345,
                  TTREM.KVL03346, trailer);
      PaperworkOf(*Access::KVL03640, KVL03640::FKID_TTRAMITE, TTOPE.KVL03642, TTOPE.KVL03643, TTOPE.KVL03645,
                  TTOPE.KVL03646, driver);
    }
  }

  // Compares stock with the limit that the article's kind names. Each stock record is judged on
  // its own, so an article held in two warehouses can give two rows.
  void SpareParts() {
    FileManager& articles = *Access::KVL05100;
    articles.ClearBuffer();
    articles.Set(&KVL05100::PKID_ARTICULO);
    while (articles.TryNext() == Level::Benign) {
      const std::string kind(text::Clip(ART.KVL05121.View()));
      if (kind.empty() || kind == "Ninguno") continue;
      const std::string alpha(text::Clip(ART.KVL05101A.View()));
      const std::string what =
          (alpha.empty() ? std::to_string(ART.KVL05101) : alpha) + " " + std::string(text::Clip(ART.KVL05103.View()));
      FileManager& stock = *Access::KVL05400;
      stock.ClearBuffer();
      // An article is identified by both codes together, so both go into the key and both are
      // compared in the loop.
      EXIS.KVL05401 = ART.KVL05101;
      EXIS.KVL05401A = ART.KVL05101A;
      if (stock.SetAt(KVL05400::PKARTICULO_ALMACEN) != Level::Benign) continue;
      while (stock.TryNext() == Level::Benign && EXIS.KVL05401 == ART.KVL05101 &&
             Same(EXIS.KVL05401A.View(), ART.KVL05101A.View())) {
        Vencimiento row;
        row.qTipo = "Refacciones";
        row.qEstatus = kind;
        row.qDescripcion = what;
        const Number onHand = Number(EXIS.KVL05411) + Number(EXIS.KVL05412) - Number(EXIS.KVL05413);
        // Another kind has no limit to compare with; its row is added as it is, without an
        // observation.
        const bool known = kind == "Mínimo" || kind == "Punto de Reorden" || kind == "Máximo";
        if (known) {
          const Number limit = Number(kind == "Mínimo" ? EXIS.KVL05403
                                      : kind == "Máximo" ? EXIS.KVL05404
                                                          : EXIS.KVL05421);
          // Stock must be strictly below the limit, for Máximo too. Quantities of 10, 5 and 12
          // leave 3 on hand: a limit of 8 reports 5 missing, a limit of 3 gives no row.
          if (!(onHand < limit)) continue;
          row.qObservaciones = "Necesita " + text::Right((limit - onHand).ToString(3), 13) + " para llegar al " + kind;
        }
        Add(row, false);
      }
    }
  }

  void DocumentTypes() {
    FileManager& f = *Access::KVL02100;
    f.ClearBuffer();
    f.Set(&KVL02100::PKID_TIPODOCTO);
    while (f.TryNext() == Level::Benign) {
      if (TDOC.KVL02158 == 0) continue;
      const std::string what = "Tipo de Documento " + text::Left(TDOC.KVL02101.View(), 4);
      const Num due = TDOC.KVL02127;
      const Num left = due - GLO.VENFECHA;
      Vencimiento row;
      row.qTipo = "Tipos de Documentos";
      row.qFecha = TDOC.KVL02127;
      row.qDescripcion = what;
      // The rule of DateRow, written out here because the folio check must follow when it does not
      // hold. When it holds, the work on this type ends, even if Add then drops the row because of
      // its status.
      if (-left > -Num(TDOC.KVL02159)) {
        row.qEstatus = StatusOf(-left);
        if (query_) row.qDias = NotBelowZero(left);
        Add(row);
        continue;
      }
      // With KVL02104 set the type uses the general counter from the settings, otherwise its own.
      const Num counter = TDOC.KVL02104 ? CVTA.KVL02015 : TDOC.KVL02105;
      const Num last = TDOC.KVL02129;
      // With a last folio of 500 and an anticipation of 20, counter 480 gives -20 <= -20 and is
      // skipped; 481 goes on with 19 folios left. Counter 500 still counts as 0 left, and 501 is
      // the first one exceeded.
      if (counter - last <= -Num(TDOC.KVL02160)) continue;
      if (counter > last) {
        row.qEstatus = "Vencido";
        row.qObservaciones = "Se ha excedido " + std::to_string(counter - last) + " folios del último folio aprobado";
        Add(row);
      } else {
        if (estatus_ == "Vencido") continue;
        row.qEstatus = estatus_ == "Todos" ? "Por Vencer" : "Por vencer";
        row.qObservaciones = "Le quedan " + std::to_string(last - counter) + " folios para llegar al último folio aprobado";
        list_.Add(row);
      }
    }
  }

  QValida& list_;
  // True for ExpiryMode::Query; another mode is handled as notices, where the anticipation decides
  // and the remaining amounts stay unfilled.
  bool query_;
  std::string clasifica_, estatus_;
};

}  // namespace

// Collects the areas from the user's rights records. An area stays false unless a granted option
// names it, so a user without records gets none.
ExpiryAreas UserExpiryAreas() {
  ExpiryAreas a;
  if (GLO.ENTROSUPER != 0) return {true, true, true, true};
  const ULONG user = GLO.USUACLAENTRO;
  FileManager& rights = *Access::KVL91100;
  rights.ClearBuffer();
  ACC.KVL91101 = user;
  if (rights.SetAt(KVL91100::FKCOLABORADOR) != Level::Benign) return a;
  while (rights.TryNext() == Level::Benign && ACC.KVL91101 == user) {
    if (ACC.KVL91103 == 0) continue;
    Access::KVL91000->ClearBuffer();
    OPC.KVL91001 = ACC.KVL91102;
    if (Access::KVL91000->TryFetch(KVL91000::PKIDENTIFICADOR) != Level::Benign) continue;
    const std::string_view module = text::Clip(OPC.KVL91002.View());
    // An option counts for an area only when its two texts are equal. The view points into the OPC
    // buffer and is used up before the next fetch replaces the record.
    if (module != text::Clip(OPC.KVL91003.View())) continue;
    if (module == "Tráfico") a.traffic = true;
    else if (module == "Almacén") a.warehouse = true;
    else if (module == "Mantenimiento") a.maintenance = true;
    else if (module == "Ventas") a.sales = true;
  }
  return a;
}

// Refills the list from the start. The tables must be open on the calling thread, as they are
// while an ExpiryTables built on it exists.
void Llena(QValida& list, ExpiryMode mode, std::string_view clasifica, std::string_view estatus) {
  Filler(list, mode, clasifica, estatus).Run();
}

namespace {

// The tables read on their own (the relation managers open the rest), as the
// calling thread's managers.
std::array<FileManager*, 15> FileTables() {
  // Together with the six relations opened in the constructor, these are the tables read above. A
  // table added to a section must join one of the two lists; KVL09420 and KVL91000 are absent here
  // because their relations are opened.
  return {Access::KVL03210, Access::KVL03310, Access::KVL03600, Access::KVL09100, Access::KVL09400,
          Access::KVL09410, Access::KVL09110, Access::KVL09120, Access::KVL03120, Access::KVL03240,
          Access::KVL03340, Access::KVL03640, Access::KVL05100, Access::KVL05400, Access::KVL91100};
}

}  // namespace

ExpiryTables::ExpiryTables() {
  // Opened together: a new company's tables are made at one commit.
  const storage::OpenTogether together;
  Relate::KVL02000->Open();
  Relate::KVL02100->Open();
  Relate::KVL03000->Open();
  Relate::KVL05000->Open();
  Relate::KVL09420->Open();
  Relate::KVL91000->Open();
  for (FileManager* f : FileTables()) f->Open();
}

// Closes the single tables first and then the relations from last to first. FileTables is asked
// again, so the object must be destroyed on the thread that built it, or another thread's managers
// would be closed.
ExpiryTables::~ExpiryTables() {
  for (FileManager* f : FileTables()) f->Close();
  Relate::KVL91000->Close();
  Relate::KVL09420->Close();
  Relate::KVL05000->Close();
  Relate::KVL03000->Close();
  Relate::KVL02100->Close();
  Relate::KVL02000->Close();
}

}  // namespace kvl
