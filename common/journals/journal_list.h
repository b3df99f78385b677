// The journal entries' list and report.
//
// Namespace: kvl.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/abc/files/dictionary.h"

namespace kvl {

namespace catalog {
struct Member;
}

namespace journals {
// The origin a journal stores for the one the list offers ("Cuentas por
// Cobrar" stands for "Cuentas por cobrar").
std::string StoredOrigin(std::string_view shown);
// The movement-type texts of the journals of an origin ("Todos": all):
// receivable movement types with an accounting definition, traffic kinds
// and settlement concepts with one, document types with one. alsoOpens:
// tables the caller keeps open (and closes), opened with their messages
// under the same read lock as the tables of the choices.
std::vector<std::string> MovementChoices(std::string_view origin, std::initializer_list<AccessRef> alsoOpens = {});
}  // namespace journals

const catalog::Member& PolizasDeLigas();
void BrowseKVL01880();
void ReporteKVL01880();

}  // namespace kvl
