// What the taxi office's lists share: no row held before a change (the form
// reads it again and the save reports a change made meanwhile), no
// permission asked, two row styles (dark blue for what is open, grey for
// what is settled) and the taxi box when a report finds no rows; and the
// tabs held to a driver, unit or collaborator: the selected row's when the
// tab is chosen, a picked one's after its button, named in the report's
// title, and starting an insert with it.
//
// Namespace kvl::taxis.
#pragma once

#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/catalog/main_list.h"

namespace kvl::taxis {

enum Style : int { kOpenStyle = 1, kClosedStyle = 2 };

void TaxiList(catalog::Member& m);

catalog::ChosenRow HeldTab(std::string button, std::string tip, std::string picker, FieldRef description,
                           storage::FieldName field, FieldRef id, std::string title);

// The collaborator's query fields (the password left out) under the alias
// KVL01610's prefix, for a second collaborator joined (authoriser, supervisor).
const std::vector<catalog::QueryField>& AliasCollaboratorQueryFields();

}  // namespace kvl::taxis
