// Collaborators (the staff, who are also the system's users) and their
// types: the type catalog with its own list (the picker other modules open),
// the collaborators window with the types above their collaborators, and
// the collaborator picker over the second buffer of the collaborator table.
//
// Namespace kvl.
#pragma once

#include <vector>

#include "common/catalog/catalog.h"

namespace kvl {

// Collaborator types (KVL01500): the form, and the list other modules open
// as a picker with its report.
const catalog::Member& TiposDeColaborador();
void BrowseKVL01500A();
void ReporteKVL01500A();
void UpdateKVL01500();

// Collaborators (KVL01600): the window of the types and, beside them, the
// collaborators of the highlighted type (also the collaborator picker of the
// forms, request 4); every type with its collaborators in the report.
const catalog::Member& Colaboradores();
void BrowseKVL01500();
void ReporteKVL01500();
void UpdateKVL01600();

// The collaborator picker over KVL01610 (ACOL): every collaborator, chosen
// without touching the buffer of KVL01600.
const catalog::Member& SelectorDeColaboradores();
void BrowseKVL01610();

// Every field of the collaborator as the saved queries offer it, the
// password left out: it is never shown nor queried.
const std::vector<catalog::QueryField>& CollaboratorQueryFields();

// Texts of the collaborators window.
inline constexpr const char* kCollaboratorsTitle = "Colaboradores";
inline constexpr const char* kCollaboratorsHeading = "Maestro de Colaboradores";

}  // namespace kvl
