/*
 * Two filter objects each own the values behind a group of dialog controls: a dialog collects the
 * controls with AddControls, ties them to members with Bind and offers accepted ids to Accepted,
 * which answers false for an id it does not handle. The supplier filter settles in its constructor
 * whether suppliers go by number or by key, and Opened and Take follow that choice. The equipment
 * filter switches its lookup table when the kind changes. Because controls are bound to members, a
 * filter has to outlive its window.
 */
#include "maintenance/dialog_filters.h"

#include "common/fleet/equipment_kind.h"

#include <algorithm>

#include "common/catalog/catalog.h"
#include "common/nouns/nouns.h"
#include "common/parties/party_lookups.h"
#include "common/services/lookup.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "tables/suppliers.h"
#include "tables/warehouse_movements.h"

namespace kvl::maintenance {

namespace d = ui::declare;

namespace {
constexpr const char* kAny = "( 0 = TODOS )";
}  // namespace

SupplierFilter::SupplierFilter(ui::ControlId first)
    : first_(first), numeric_(catalog::NumericKeys(Access::KVL06000, KVL06000::F::KVL06001)), text_(kAny) {}

void SupplierFilter::AddControls(std::vector<ui::Control>& to) const {
  for (ui::Control c : {d::Prompt(first_, "Proveedor:"), d::Tip(d::Entry(first_ + 1, "LOC:NPROVEE", "@n_6"), "Proveedor"),
                        d::Tip(d::Entry(first_ + 2, "LOC:APROVEE", "@s6"), "Proveedor"),
                        d::Finder(first_ + 3, "?BuscaProveedor", "Busca Proveedor"),
                        d::String(first_ + 4, "", "LOC:TXTPROVEEDOR", "@s50")})
    to.push_back(std::move(c));
}

void SupplierFilter::Bind(ui::Window& w) {
  w.Use(first_ + 1, ui::Bind(number_));
  w.Use(first_ + 2, ui::Bind(key_));
  w.Use(first_ + 4, ui::Bind(text_));
}

void SupplierFilter::Opened(ui::Window& w) const {
  const ui::ControlId shown = numeric_ ? first_ + 1 : first_ + 2;
  const ui::ControlId hidden = numeric_ ? first_ + 2 : first_ + 1;
  w.Unhide(shown);
  w.Enable(shown);
  w.Hide(hidden);
  w.Disable(hidden);
}

// The button starts the lookup from no supplier, so a typed value plays no part; an entry hands
// over its value to be checked. Both members are blanked before the answer is stored, so an empty
// answer widens the filter to any supplier.
void SupplierFilter::Take(ui::Window& w, bool button) {
  if (button) w.Update();
  const std::string chosen(text::Clip(button ? ValidaProveedor(0, "") : ValidaProveedor(number_, key_)));
  number_ = 0;
  key_.clear();
  if (numeric_) {
    // stol throws on text that does not begin with a number and on one out of range; both end as
    // 0, which means any supplier.
    try {
      number_ = chosen.empty() ? 0 : static_cast<LONG>(std::stol(chosen));
    } catch (const std::exception&) {
      number_ = 0;
    }
  } else {
    key_ = chosen;
  }
  text_ = number_ != 0 || !key_.empty() ? std::string(text::Clip(BuscaProveedor(number_, key_))) : kAny;
  w.Display();
}

bool SupplierFilter::Accepted(ui::ControlId id, ui::Window& w) {
  if (id == first_ + 3) {
    Take(w, true);
    return true;
  }
  if (id != first_ + 1 && id != first_ + 2) return false;
  // A cleared supplier means every supplier; anything else is looked up.
  if ((id == first_ + 1 && number_ == 0) || (id == first_ + 2 && text::Clip(key_).empty())) {
    number_ = 0;
    key_.clear();
    text_ = kAny;
    w.Display();
  } else {
    Take(w, false);
  }
  return true;
}

EquipmentFilter::EquipmentFilter(ui::ControlId kind, ui::ControlId equipment)
    : kindId_(kind),
      equipmentId_(equipment),
      unit_(Noun(1)),
      trailer_(Noun(2)),
      kind_(fleet::StoredWord(fleet::EquipmentKind::Unit)) {
  equipment_.prompt = "Equipo:";
  equipment_.use = "LOC:EQUIPO";
  equipment_.descriptionUse = "LOC:TXTEQUIPO";
  equipment_.buttonName = "?BuscaEquipo";
  equipment_.buttonTip = "Busca Equipo";
  equipment_.zeroText = "";
  equipment_.table = "KVL03210";
  // The table is read at the time of the call, so a change of kind redirects the description
  // without a new lambda. It captures this: a copied or moved filter would still describe through
  // the old object.
  equipment_.describe = [this](ULONG id) {
    const std::string text = BuscaDescripcion(id, equipment_.table);
    return std::string(text::Clip(text::Truncate(text, 10)));
  };
  equipment_.Reset();
}

void EquipmentFilter::AddControls(std::vector<ui::Control>& to) {
  to.push_back(d::Prompt(kindId_, "Tipo de Equipo:"));
  to.push_back(d::Tip(d::DropList(kindId_ + 1, "LOC:TEQUIPO", {"Todos", unit_, trailer_}), "Tipo de Equipo"));
  for (ui::Control c : equipment_.Controls(equipmentId_))
    to.push_back(c.id == equipment_.Entry() ? d::Tip(std::move(c), "Identificador del Equipo") : std::move(c));
}

// The kind held as the stored word, shown as the noun.
void EquipmentFilter::Bind(ui::Window& w) { w.Use(kindId_ + 1, fleet::KindShownAsNoun(ui::Bind(kind_))); }

bool EquipmentFilter::Accepted(ui::ControlId id, ui::Window& w) {
  if (id != kindId_ + 1) return false;
  const fleet::EquipmentKind chosen = fleet::KindOfEquipment(kind_);
  if (chosen == fleet::EquipmentKind::None) {
    equipment_.Reset();
    equipment_.Enable(w, false);
  } else {
    // The table has to change before Take: an id 15 entered for a unit is then taken again as
    // trailer 15 from KVL03310 instead of keeping the unit's text.
    equipment_.table = chosen == fleet::EquipmentKind::Unit ? "KVL03210" : "KVL03310";
    equipment_.Enable(w, true);
    if (equipment_.id != 0) equipment_.Take(false);
  }
  w.Display();
  return true;
}

}  // namespace kvl::maintenance
