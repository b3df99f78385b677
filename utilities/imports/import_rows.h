// What the import passes share for writing a row through a table's file
// manager: the field checks' refusal, the insert or update with the file
// layer's reason, the highest number stored.
//
// Namespace kvl::imports.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "runtime/abc/files/file_manager.h"
#include "runtime/core/types.h"

namespace kvl::imports {

// The caption of the first field check the buffer fails, as a reason
// ("valor no válido en «Año»"); blank when it passes them all. Checks of
// texts left blank are not applied: the import gives no value there.
std::string CheckFailure(FileManager& file);
// Inserts / writes back the buffer; false with the file layer's reason.
bool InsertChecked(FileManager& file, std::string& why);
bool UpdateChecked(FileManager& file, std::string& why);
// message, then the reason on a line of its own when there is one.
std::string WithReason(std::string_view message, std::string_view why);
// The highest number of the key's first component (a whole number): the
// row before the position past every number (0 when there is none); number
// is that component in the buffer. The buffer is given back as it was.
ULONG HighestNumber(FileManager& file, const storage::KeyDesc& key, ULONG& number);

}  // namespace kvl::imports
