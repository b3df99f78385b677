/*
 * Decides whether a tyre may go on a service order, resolves service types and suppliers, and
 * builds the tables an order is saved with. The save calls RequiredStatus once and then CheckTyre
 * for each stored tyre newly put on the order, stopping at the first refusal. These functions
 * answer through shared record buffers: the type stays in LTMOV, and CheckTyre moves ADMLAN, AMON
 * and the unit or trailer buffer, so a caller can't count on finding its own rows there
 * afterwards.
 */
#include "tyres/service/service_orders.h"

#include "common/fleet/equipment_kind.h"
#include "common/nouns/nouns.h"
#include "common/parties/party_lookups.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/core/text.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_aliases.h"
#include "tables/tyres.h"
#include "tables/units.h"

namespace kvl::tservice {

namespace {

// "n_9B": nine positions, right aligned.
std::string Nine(ULONG n) {
  // A longer number is returned whole, never cut; 4512 gets five spaces before it.
  std::string s = std::to_string(n);
  return s.size() >= 9 ? s : std::string(9 - s.size(), ' ') + s;
}

// The record is raw storage, so the cast holds only for lines of KVL04810, the single line table
// OrderTables declares.
const KVL04810& LineOf(const Document::Line& l) { return *static_cast<const KVL04810*>(l.record.data()); }

}  // namespace

TyreCheck CheckTyre(ULONG tyre, ULONG order, std::string_view status) {
  TyreCheck check;
  FileManager& lines = *Access::KVL04830;
  lines.ClearBuffer();
  ADMLAN.KVL04812 = tyre;
  // A line blocks the tyre when it belongs to another order and has no delivery date. With tyre 80
  // undelivered on order 12, a check for order 15 is refused while one for order 12 ignores that
  // line. Each blocking line adds its own box.
  if (lines.SetAt(KVL04810::FKID_LLANTA) == Level::Benign)
    while (lines.TryNext() == Level::Benign && ADMLAN.KVL04812 == tyre)
      if (ADMLAN.KVL04811 != order && ADMLAN.KVL04816 == 0)
        check.boxes.push_back("La llanta esta incluida en la orden " + Nine(ADMLAN.KVL04811));
  // An open line elsewhere already settles the answer, and a blank status or "Cualquiera" asks
  // nothing about mountings, so the second scan is skipped.
  if (!check.boxes.empty() || status.empty() || status == kAnyStatus) {
    check.refused = !check.boxes.empty();
    return check;
  }
  bool mounted = false;
  FileManager& mountings = *Access::KVL04910;
  mountings.ClearBuffer();
  AMON.KVL04903 = tyre;
  if (mountings.SetAt(KVL04900::FKID_LLANTA) == Level::Benign)
    while (mountings.TryNext() == Level::Benign && AMON.KVL04903 == tyre) {
      // Only mountings with KVL04910 at 0 count as open; the others are past ones and say nothing
      // about where the tyre is now.
      if (AMON.KVL04910 != 0) continue;
      mounted = true;
      if (status != kInStore) continue;
      // Set before the equipment is looked up, so the refusal stands even when neither fetch below
      // finds a row to describe.
      check.refused = true;
      const bool unit = fleet::KindOfEquipment(AMON.KVL04901.View()) == fleet::EquipmentKind::Unit;
      const ULONG equipment = AMON.KVL04902;
      if (unit && Fetch(KVL03210::PKID_UNIDAD, equipment))
        check.boxes.push_back("La llanta esta montada, " + Noun(1) + " " + std::string(text::Clip(UNI.KVL03212.View())));
      else if (!unit && Fetch(KVL03310::PKID_REMOLQUE, equipment))
        check.boxes.push_back("La llanta esta montada, " + Noun(2) + " " + std::string(text::Clip(REM.KVL03312.View())));
    }
  // This can only be judged after the whole scan, since an open mounting may be the last row read.
  if (status == kMounted && !mounted) {
    check.refused = true;
    check.boxes.push_back(kMustBeMounted);
  }
  return check;
}

std::string RequiredStatus(ULONG type) {
  if (!Fetch(KVL04700::PKID_TSERVICIO, type)) return kAnyStatus;
  return std::string(text::Clip(LTMOV.KVL04703.View()));
}

// A type that isn't stored counts as not internal, because the failed fetch ends the test before
// the buffer is read.
bool InternalService(ULONG type) {
  return Fetch(KVL04700::PKID_TSERVICIO, type) && text::Clip(LTMOV.KVL04704.View()) == "Interno";
}

namespace {
void TakeSupplier(bool numeric, const std::string& chosen, ULONG& number, Str<6>& key) {
  // An empty answer must become 0 here, because std::stoul throws on an empty string. Only the
  // value in use is changed: the key is untouched in numeric mode, the number otherwise.
  if (numeric) number = chosen.empty() ? 0 : static_cast<ULONG>(std::stoul(chosen));
  else key = chosen;
}
}  // namespace

void SupplierTyped(bool numeric, ULONG& number, Str<6>& key) {
  // With nothing typed, both values stay as they are and the supplier isn't validated.
  if (numeric ? number != 0 : !key.Blank())
    TakeSupplier(numeric, text::Clipped(ValidaProveedor(static_cast<LONG>(number), key.View())), number, key);
}

void SupplierPicked(bool numeric, ULONG& number, Str<6>& key) {
  TakeSupplier(numeric, text::Clipped(ValidaProveedor(0, "")), number, key);
}

std::string SupplierName(ULONG number, const Str<6>& key) {
  if (number == 0 && key.Blank()) return "";
  return BuscaProveedor(static_cast<LONG>(number), key.View());
}

DocumentTables OrderTables() {
  DocumentTables t(Relate::KVL04800);
  t.lines = {LineTable{Relate::KVL04810, &KVL04810::FKID_ORDEN}};
  t.further = {Access::KVL04100, Access::KVL04830, Access::KVL04910, Access::KVL04700, Access::KVL03210,
               Access::KVL03310};
  // The row checks read without locks: inside the save, each tyre put on the
  // order is locked and checked again, so two stations cannot both put it on
  // an order.
  t.checks = [](const Document& doc, SaveFailure& failure) {
    const std::string status = MMOVL.KVL04805 == 0 ? std::string() : RequiredStatus(MMOVL.KVL04805);
    for (const Document::Line& l : doc.Lines(0)) {
      const KVL04810& line = LineOf(l);
      if (l.state == Document::Line::State::Changed) {
        // Delivery is judged on the line as it was loaded, so clearing the date in the form
        // doesn't make a delivered line editable.
        const auto& was = *static_cast<const KVL04810*>(l.original.data());
        if (was.KVL04816 != 0) {
          failure.text = kDeliveredLine;
          failure.caption = kNotice;
          return false;
        }
        // An edit that keeps its tyre needs no new check; replacing tyre 80 with 95 has 95 locked
        // and checked.
        if (was.KVL04812 == line.KVL04812) continue;
      } else if (l.state != Document::Line::State::Added) {
        continue;
      }
      if (!Fetch(KVL04100::PKID_LLANTA, line.KVL04812)) continue;
      SaveFailure locked;
      if (!SaveLock(*Access::KVL04100, locked)) {
        failure = locked;
        return false;
      }
      const TyreCheck check = CheckTyre(line.KVL04812, MMOVL.KVL04801, status);
      if (check.refused) {
        // A refusal may carry no box, as for a tyre mounted on equipment that can't be found, so a
        // general text is made for it. Of several boxes only the first is reported.
        failure.text = check.boxes.empty() ? "La llanta " + std::to_string(line.KVL04812) + " no se puede incluir en la orden ..."
                                           : check.boxes.front();
        failure.caption = kNotice;
        return false;
      }
    }
    return true;
  };
  return t;
}

}  // namespace kvl::tservice
