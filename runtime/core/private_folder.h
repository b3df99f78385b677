// A private work folder: made fresh for one run under the system's folder for
// temporary files, readable and writable by its owner alone, and removed with
// everything in it when the object goes. Two runs, on two threads or two
// stations, never share one.
//
// Namespace kvl::path.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kvl::path {

class PrivateFolder {
 public:
  // Makes the folder (its name starts with prefix); Made() tells whether it
  // could be made, Error() why not.
  explicit PrivateFolder(const std::string& prefix = "kavrel");
  ~PrivateFolder();
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  bool Made() const { return !folder_.empty(); }
  const std::string& Error() const { return error_; }
  const std::filesystem::path& Folder() const { return folder_; }
  // The full name of a file in the folder.
  std::filesystem::path File(const std::string& name) const { return folder_ / name; }
  // Writes a file of the folder (owner-only) with exactly these bytes.
  bool Write(const std::string& name, std::string_view bytes) const;
  // Removes the folder and everything in it now; true when it is gone.
  bool Remove();

 private:
  std::filesystem::path folder_;
  std::string error_;
};

// Removes now every private folder of this process still standing, for a
// process that ends with std::_Exit (which runs no destructors).
void RemoveAllPrivateFolders();

}  // namespace kvl::path
