/*
 * Turns a check's verdict into changes to the form's values: a refusal empties the entry, and an
 * accepted unit overwrites the crew fields. The verdict comes first, because the unit step then
 * reads the record the check left in the thread's UNI buffer. The caller redisplays and moves the
 * focus according to what is returned.
 */
#include "documents/waybill/unit_checks.h"

#include <string>

#include "common/services/lookup.h"
#include "runtime/core/text.h"
#include "tables/documents.h"
#include "tables/traffic_catalogs.h"
#include "tables/units.h"

namespace kvl::waybill {

namespace {

std::string Described(ULONG key, std::string_view label) {
  // Key 0 gives an empty text without a lookup, so a unit with no second trailer also clears the
  // previous one's description.
  return key == 0 ? std::string() : BuscaDescripcion(key, label);
}

}  // namespace

const char* NoticeOf(UnitVerdict verdict) {
  switch (verdict) {
    case UnitVerdict::Deregistered: return kUnitDeregistered;
    case UnitVerdict::OpenWorkOrder: return nullptr;
    default: return fleet::UnitNotice(verdict);
  }
}

const char* NoticeOf(DriverVerdict verdict) { return fleet::DriverNotice(verdict); }

UnitStepOutcome UnitStep(UnitVariables& crew, const CrewCheckSettings& settings, const ModVariables& mod,
                         FreightVariables& loc, KVL02800& doc, const std::vector<KVL02910>& goods,
                         std::vector<KVL02820>& charges, const Dialogue& dialogue) {
  UnitStepOutcome outcome;
  const UnitVerdict verdict = CheckUnit(crew.UNIDAD, settings);
  if (verdict == UnitVerdict::Unknown) return outcome;
  if (verdict != UnitVerdict::Accepted) {
    // The verdict decides the refusal, not the notice: OpenWorkOrder yields null, so nothing is
    // shown, yet UNIDAD still becomes 0 and refused true.
    if (const char* notice = NoticeOf(verdict)) dialogue.notify(notice);
    crew.UNIDAD = 0;
    crew.TXTUNIDAD = "";
    outcome.refused = true;
    return outcome;
  }
  const KVL03210 u = UNI;
  crew.OPERADOR = u.KVL03220;
  crew.REMUNO = u.KVL03235;
  crew.REMDOS = u.KVL03237;
  crew.TXTOPERADOR = Described(crew.OPERADOR, "KVL03600");
  crew.TXTREMUNO = Described(crew.REMUNO, "KVL03310");
  crew.TXTREMDOS = Described(crew.REMDOS, "KVL03310");
  // Zeroed first so that a previous unit's factor does not survive when the type cannot be read;
  // CalculaCPAC below receives it through loc.
  loc.FCPAC = Decimal<11, 2>();
  FileManager& types = *Access::KVL03200;
  if (types.UseFile() == Level::Benign) {
    types.ClearBuffer();
    TUNI.KVL03201 = u.KVL03213;
    if (types.TryFetch(KVL03200::PKID_TUNIDAD) == Level::Benign) loc.FCPAC = Number(TUNI.KVL03207);
  }
  outcome.chargesRecomputed = CalculaCPAC(mod, loc, doc, goods, charges, dialogue);
  return outcome;
}

bool DriverStep(UnitVariables& crew, const CrewCheckSettings& settings, const Dialogue& dialogue) {
  if (crew.OPERADOR == 0 || !settings.checkLicences) return false;
  const char* notice = NoticeOf(CheckDriver(crew.OPERADOR, settings.salesDate));
  // Here, unlike in UnitStep, the notice decides: a verdict without one lets the driver stay.
  if (notice == nullptr) return false;
  dialogue.notify(notice);
  crew.OPERADOR = 0;
  crew.TXTOPERADOR = "";
  return true;
}

}  // namespace kvl::waybill
