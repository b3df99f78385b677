// A new, empty folder under the temporary folder for one test. Its name is
// made by mkdtemp, so tests running at the same moment in other processes
// never share (or delete) each other's folder.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace kvl::test {

inline std::filesystem::path FreshFolder(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) {
    ADD_FAILURE() << "no se pudo crear la carpeta temporal " << pattern << ": " << std::strerror(errno);
    return {};
  }
  return std::filesystem::path(name.data());
}

}  // namespace kvl::test
