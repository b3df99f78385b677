// The depreciation data of a unit or a trailer: one KVL03230 row keyed by
// the equipment kind ("Unidad" or "Remolque", always these words whatever
// the configurable nouns) and the equipment's id, edited on one tab of the
// unit form and of the trailer form.
//
// The row is saved and deleted with its equipment, inside the equipment
// form's one transaction, so a failure anywhere leaves neither, and an id
// given again to new equipment never finds an old row. A row is made once
// something is entered; a stored row takes what the user left, also when
// every field was emptied. The account texts and the fixed-asset number of
// the sibling system (KVL03243, KVL03244, KVL03245) are never shown and
// keep what is stored.
//
// How a form uses it:
//   DepreciationTab depreciation(depreciation::kTrailer, kFirst);  // ids kFirst .. kFirst + 39
//   the tab's controls: depreciation.Controls(fields) (then the form's own);
//   its constructor: AddSaveFile(*Access::KVL03230) (Remove and Save write it);
//   Init, once the window is open: depreciation.Open(*this, id, insert);
//   TakeAccepted: if (depreciation.TakeAccepted(*this, Field())) return Level::Notify;
//   TakeCompleted, first: depreciation.Confirm(*this);
//   inside the save (SaveWithin or SaveAfterLines):
//     if (!depreciation.Save(id, failure)) return Level::Notify;
//   Init, first: if (GLOBALREQUEST == Request::Delete)
//     return depreciation::DeleteRequest(*this, kind, id);
//
// Namespace kvl::depreciation.
#pragma once

#include <string>
#include <vector>

#include "tables/units.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/files/document.h"
#include "runtime/ui/model.h"

namespace kvl {

class FormManager;
class RelationManager;

namespace depreciation {

inline constexpr const char* kUnit = "Unidad";
inline constexpr const char* kTrailer = "Remolque";
inline constexpr const char* kNotWritten = "No se pudo actualizar tabla de control de depreciaciones ...";
inline constexpr const char* kNotice = "A V I S O";

// Something entered: a date, supplier number, folio, account level or
// rate not 0, an amount not 0, a series, supplier key or account text not
// blank. The kind, the id and the fixed-asset number do not count.
bool HasValue(const KVL03230& row);

// The stored row of the equipment into row (true), or an empty row with
// its kind and id (false).
bool Read(const char* kind, ULONG equipment, KVL03230& row);

// Stores the values for the equipment: a stored row takes them (keeping its
// account texts and fixed-asset number), none is made while nothing is
// entered. newEquipment: the equipment has just been added, so a row found
// under its id was left by other equipment and goes first.
bool Write(const char* kind, ULONG equipment, const KVL03230& values, bool newEquipment, SaveFailure& failure);

// Removes the equipment's row, when there is one.
bool Remove(const char* kind, ULONG equipment, SaveFailure& failure);

// A delete request for the equipment positioned in its buffer: after the
// confirmation, the equipment under its referential rules and its row, in
// one transaction; a refusal or failure is shown once all is undone.
// Level::Benign when deleted.
int DeleteEquipment(RelationManager& equipment, const char* kind, ULONG id);

// A form's delete request, taken in its Init in place of the standard one:
// the form shows no window and answers completed when DeleteEquipment
// deleted the equipment positioned in its buffer, else cancelled.
int DeleteRequest(FormManager& form, const char* kind, ULONG id);

// The numeric supplier key is in use (the supplier settings say "Numérica").
bool NumericSuppliers();

// The tab of a form.
class DepreciationTab {
 public:
  DepreciationTab(const char* kind, ui::ControlId first);

  // Its prompts and entries, with calendar and supplier buttons.
  std::vector<ui::Control> Controls(FormFields& fields);
  // Reads the supplier key kind and the equipment's row (none for new
  // equipment) and shows it.
  void Open(FormManager& form, ULONG equipment, bool newEquipment);
  // A control of the tab accepted: true when it was one (handled).
  bool TakeAccepted(FormManager& form, ui::ControlId control);
  // The form completes: the supplier key is looked up once more, as when
  // it was typed (a missing one opens the suppliers' list).
  void Confirm(FormManager& form);
  // Inside the form's save.
  bool Save(ULONG equipment, SaveFailure& failure) const;
  // What the user changed since it was read.
  bool Changed() const;

  const KVL03230& Values() const { return row_; }
  KVL03230& Values() { return row_; }
  const std::string& SupplierName() const { return supplierName_; }
  ui::ControlId Supplier() const;  // the entry of the key in use

 private:
  void ShowSupplier(FormManager& form);
  void LookUpSupplier(FormManager& form);
  bool AskDate(FormManager& form, ULONG& date);

  const char* kind_;
  ui::ControlId first_;
  KVL03230 row_{}, loaded_{};
  std::string supplierName_;
  bool numeric_ = true, newEquipment_ = false;
};

}  // namespace depreciation
}  // namespace kvl
