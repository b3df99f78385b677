// Several keys of one section of a settings file (runtime/core/ini.h) in one
// write: a window's layout stored whole.
//
// Namespace kvl::ini.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kvl::ini {

// The keys written in their order as Put writes each, the file read,
// changed and replaced once under its lock; nothing is written when one of
// them would be refused.
using KeyValue = std::pair<std::string, std::string>;
bool PutAll(std::string_view file, std::string_view section, const std::vector<KeyValue>& values);

}  // namespace kvl::ini
