#include "runtime/core/shared_files.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#endif

namespace kvl::os {

#ifndef _WIN32

namespace {

constexpr mode_t kOthers = S_IRWXO;

// Gives path the group gid when it has another; a group its owner is not a
// member of is refused by the system and left as it was.
void TakeGroup(const std::string& path, const struct stat& st, gid_t gid) {
  if (st.st_gid != gid) (void)::chown(path.c_str(), static_cast<uid_t>(-1), gid);
}

}  // namespace

void ShareCreatedFilesWithGroup() { ::umask(kOthers); }

bool ShareWithFolder(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return false;
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) folder = ".";
  struct stat parent {};
  if (::stat(folder.c_str(), &parent) == 0) TakeGroup(path, st, parent.st_gid);
  const mode_t owner = st.st_mode & S_IRWXU;
  mode_t mode = owner | (owner >> 3);
  if (S_ISDIR(st.st_mode)) mode |= S_ISGID;
  // A change of group may have cleared the set-group-ID bit: set it again.
  return ::chmod(path.c_str(), mode) == 0;
}

bool ShareLike(const std::string& path, const std::string& model) {
  struct stat st {}, like {};
  if (::stat(path.c_str(), &st) != 0 || ::stat(model.c_str(), &like) != 0) return false;
  TakeGroup(path, st, like.st_gid);
  return ::chmod(path.c_str(), like.st_mode & 0777 & ~kOthers) == 0;
}

#else

void ShareCreatedFilesWithGroup() {}
bool ShareWithFolder(const std::string&) { return true; }
bool ShareLike(const std::string&, const std::string&) { return true; }

#endif

}  // namespace kvl::os
