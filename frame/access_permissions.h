// Access permissions: the supervisor's list of the company's access rows
// (KVL91100: one collaborator, one system option, allowed or denied), its
// form and its report, a member of the catalog trio. The list has three
// tabs: every row by collaborator and option, the rows of one collaborator
// and the rows of one option; the collaborator and the option are those of
// the highlighted row when the tab is selected, or the ones chosen with the
// tab's button (the collaborator picker BrowseKVL01610, the options list
// BrowseKVL91000). Nothing here asks a permission: the menu shows the item
// to supervisors only.
//
// Namespace kvl.
#pragma once

#include "common/catalog/catalog.h"

namespace kvl {

const catalog::Member& PermisosDeAccesos();
void BrowseKVL91100();
void ReporteKVL91100();
void UpdateKVL91100();

}  // namespace kvl
