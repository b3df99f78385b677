// The line forms' rules and the check of a credit's authoriser.
#include "taxis/credit_lines.h"

#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/password.h"
#include "runtime/core/text.h"
#include "tables/collaborators.h"
#include "tables/maintenance_plans.h"
#include "tables/taxis.h"

namespace kvl::taxis {

// The two type rules read TTMOV and the authoriser check reads COL, buffers a calling form may be
// showing, so each lookup copies the buffer first and puts it back before returning. A type or
// login that is not found is an ordinary answer here, not an error: no refusal, a zero balance,
// not authorised.
std::string NatureRefusal(bool chargeForm, ULONG type) {
  if (type == 0) return "";
  OpenTables open({&*Access::KVL20700});
  const KVL20700 shown = TTMOV;
  const bool refused = Fetch(KVL20700::PKID_TMOVTO, type) &&
                       text::Clip(TTMOV.KVL20703.View()) == (chargeForm ? "Crédito" : "Cargo");
  TTMOV = shown;
  return refused ? kWrongNature : "";
}

Number ChargeFinalBalance(Paper paper, ULONG type, const Number& initial, const Number& amount) {
  OpenTables open({&*Access::KVL20700});
  const KVL20700 shown = TTMOV;
  const bool keeps = Fetch(KVL20700::PKID_TMOVTO, type) && TTMOV.KVL20704 != 0;
  TTMOV = shown;
  if (!keeps) return Number(0);
  // With initial 500 and amount 100, the savings line of a remittance ends at 600; every other
  // line that keeps a balance ends at 400.
  if (paper == Paper::Remittance && type == ReadSettings().KVL20011) return initial + amount;
  return initial - amount;
}

Authorisation CheckAuthoriser(std::string_view login, std::string_view typed) {
  Authorisation a;
  if (text::Clip(login).empty()) return a;
  OpenTables open({&*Access::KVL01600, &*Access::KVL09000});
  const KVL01600 shown = COL;
  ULONG maintenance = 0;
  {
    FileManager& settings = *Access::KVL09000;
    settings.ClearBuffer();
    if (settings.Set() == Level::Benign && settings.TryNext() == Level::Benign) maintenance = MCTRL.KVL09006;
  }
  // COL may be read only after Fetch has filled it, so the order of the conditions matters. The
  // test of maintenance against 0 stops an unset supervisor from matching a collaborator numbered
  // 0.
  if (Fetch(KVL01600::AKCORTO, std::string(text::Clip(login))) &&
      password::Verify(text::Clip(COL.KVL01607.View()), typed) &&
      (COL.KVL01608 != 0 || (maintenance != 0 && COL.KVL01601 == maintenance))) {
    a.authorised = true;
    a.authoriser = COL.KVL01601;
    a.name = std::string(COL.KVL01602.Clip());
  }
  COL = shown;
  return a;
}

}  // namespace kvl::taxis
