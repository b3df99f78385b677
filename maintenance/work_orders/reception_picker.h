// What the reception lists share: whether a work order names a reception,
// the select button kept from a reception an order took (also a double
// click or Enter on it), and the fields of the receptions' saved queries.
//
// Namespace kvl::workorders.
#pragma once

#include <vector>

#include "common/catalog/catalog.h"
#include "common/catalog/main_list.h"
#include "runtime/core/types.h"

namespace kvl::workorders {

bool NamedByAnOrder(ULONG folio);
// In select mode: "&Selecciona" disabled on a reception an order names.
void GuardSelect(catalog::ListWindow& w);
// A choice of such a reception refused with a beep (true: taken).
bool RefusesTakenReception(catalog::ListWindow& w, const ui::Event& e);

// The joined fields the reception lists show: the unit, the receiving
// collaborator and the diagnosing one (the alias).
struct ReceptionView {
  FieldRef unitId, unitNumber, plates, receiverId, receiver, diagnoserId, diagnoser;
};
const ReceptionView& ReceptionViewFields();
// The columns the reception lists share, `named` the collaborator a list
// names after the receiver's id and `tail` its own after the promised
// time; then, hidden, the ids the rows carry for the tabs' chosen rows.
std::vector<catalog::ListColumn> ReceptionColumns(catalog::ListColumn named, std::vector<catalog::ListColumn> tail);

// The reception's fields, and the receiving and diagnosing collaborators'.
const std::vector<catalog::QueryField>& ReceptionQueryFields();
std::vector<catalog::QueryField> ReceptionCollaboratorQueryFields();

}  // namespace kvl::workorders
