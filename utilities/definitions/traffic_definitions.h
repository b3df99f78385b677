// The accounting definitions of the traffic movement kinds, which the
// traffic journal run reads: the window of all of them with the lines of
// the one highlighted, the form of one (its header, lines and parameter
// accounts, saved together in one transaction), and the line and
// parameter-account forms, members of the shared definition editor.
//
// Namespace kvl.
#pragma once

#include "common/accounting/definition_forms.h"
#include "runtime/abc/files/document.h"

namespace kvl {

// "Definición Contable": the definitions and the lines of the one highlighted.
void UpdateKVL22000();
// The form of one definition (GLOBALREQUEST, the header in ETCON).
void UpdateKVL08100();
// A line of the definition being edited (DTCON), kept with its form.
void UpdateKVL08110();
// A parameter account of it (PTCON), kept with its form.
void UpdateKVL08120();

namespace trafficdefs {
// What the line and parameter-account forms offer for a traffic kind.
const accounting::Vocabulary& TrafficVocabulary();
// The tables of a definition: its header, its lines and its parameter accounts.
const DocumentTables& DefinitionTables();
inline constexpr std::size_t kLines = 0, kParameters = 1;
}  // namespace trafficdefs

}  // namespace kvl
