// The office's shared folders in tests: a folder given a group other than
// the process's own, and the file-creation mask the program sets at its start.
#pragma once

#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/core/shared_files.h"

namespace kvl::test {

// A group the process may give its files other than its own: any group for
// the superuser, else one of its supplementary groups; -1 when there is none.
inline gid_t OtherGroup() {
  const gid_t own = getegid();
  if (geteuid() == 0) return own == 100 ? 101 : 100;
  std::vector<gid_t> groups(static_cast<std::size_t>(getgroups(0, nullptr)) + 1);
  const int n = getgroups(static_cast<int>(groups.size()), groups.data());
  for (int i = 0; i < n; ++i)
    if (groups[static_cast<std::size_t>(i)] != own) return groups[static_cast<std::size_t>(i)];
  return static_cast<gid_t>(-1);
}

// The program's creation mask while it lives (the caller's afterwards).
class ProgramMask {
 public:
  // From the common default, which lets others read.
  ProgramMask() : saved_(::umask(022)) { os::ShareCreatedFilesWithGroup(); }
  ~ProgramMask() { ::umask(saved_); }
  ProgramMask(const ProgramMask&) = delete;
  ProgramMask& operator=(const ProgramMask&) = delete;

 private:
  mode_t saved_;
};

// A file's permission bits (with set-group-ID) and group.
struct Access {
  mode_t mode = 0;
  gid_t group = 0;
  bool operator==(const Access&) const = default;
};
inline Access AccessOf(const std::filesystem::path& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return {static_cast<mode_t>(-1), static_cast<gid_t>(-1)};
  return {static_cast<mode_t>(st.st_mode & 07777), st.st_gid};
}
inline void PrintTo(const Access& a, std::ostream* os) {
  *os << std::oct << "0" << a.mode << std::dec << " group " << a.group;
}

// Gives a folder the group; false when it cannot.
inline bool GiveGroup(const std::filesystem::path& folder, gid_t group) {
  return ::chown(folder.c_str(), static_cast<uid_t>(-1), group) == 0;
}

}  // namespace kvl::test
