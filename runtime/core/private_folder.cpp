/*
 * Makes a uniquely named working folder under the system's temporary directory, writes files into
 * it and deletes it with its contents. The constructor reports failure through error_ and leaves
 * folder_ empty, which Write answers with false and Remove with true. Folders made are also listed
 * in a process-wide set under one mutex, so that RemoveAllPrivateFolders can delete those whose
 * destructors have not run.
 */
#include "runtime/core/private_folder.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>
#include <random>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kvl::path {

namespace fs = std::filesystem;

namespace {

// The folders standing, so that a process ending without destructors can
// still remove them.
std::mutex& StandingMutex() {
  static std::mutex m;
  return m;
}
std::set<PrivateFolder*>& Standing() {
  static std::set<PrivateFolder*> folders;
  return folders;
}

}  // namespace

PrivateFolder::PrivateFolder(const std::string& prefix) {
  std::error_code ec;
  const fs::path base = fs::temp_directory_path(ec);
  if (ec) {
    error_ = "no hay carpeta de archivos temporales: " + ec.message();
    return;
  }
#ifndef _WIN32
  // mkdtemp makes the folder with mode 0700 in one step.
  std::string pattern = (base / (prefix + "-XXXXXX")).string();
  // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) {
    error_ = "no se pudo crear la carpeta de trabajo en " + base.string() + ": " + std::strerror(errno);
    return;
  }
  folder_ = fs::path(name.data());
  std::lock_guard lock(StandingMutex());
  Standing().insert(this);
#else
  std::random_device random;
  for (int attempt = 0; attempt < 100 && folder_.empty(); ++attempt) {
    const fs::path candidate = base / (prefix + "-" + std::to_string(random()) + std::to_string(random()));
    // A name already taken gives false, and the loop draws another.
    if (fs::create_directory(candidate, ec)) {
      fs::permissions(candidate, fs::perms::owner_all, fs::perm_options::replace, ec);
      folder_ = candidate;
    }
  }
  if (folder_.empty()) error_ = "no se pudo crear la carpeta de trabajo en " + base.string();
  std::lock_guard lock(StandingMutex());
  if (!folder_.empty()) Standing().insert(this);
#endif
}

PrivateFolder::~PrivateFolder() {
  {
    // Once erased here, the object can't be reached by RemoveAllPrivateFolders.
    std::lock_guard lock(StandingMutex());
    Standing().erase(this);
  }
  Remove();
}

void RemoveAllPrivateFolders() {
  std::lock_guard lock(StandingMutex());
  // Remove must not lock StandingMutex, which is held here and isn't recursive. Entries stay
  // listed; a later destructor finds folder_ empty.
  for (PrivateFolder* folder : Standing()) folder->Remove();
}

bool PrivateFolder::Write(const std::string& name, std::string_view bytes) const {
  if (folder_.empty()) return false;
  const fs::path file = File(name);
#ifndef _WIN32
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) return false;
  std::size_t written = 0;
  while (written < bytes.size()) {
    // May accept only part: if 4096 of 10000 bytes go, the next pass sends 5904 from offset 4096.
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  // Closing can still report a failed write.
  return ::close(fd) == 0;
#else
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Flushes the buffer, so the state tested next covers the last bytes.
  out.close();
  return static_cast<bool>(out);
#endif
}

bool PrivateFolder::Remove() {
  if (folder_.empty()) return true;
  std::error_code ec;
  fs::remove_all(folder_, ec);
  const bool gone = !fs::exists(folder_, ec);
  // Kept while the folder exists, so another call can retry.
  if (gone) folder_.clear();
  return gone;
}

}  // namespace kvl::path
