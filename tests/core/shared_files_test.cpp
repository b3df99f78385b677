// Files and folders the program makes in a shared folder: the folder's
// group, read and write for the owner and the group, nothing for others.
#include "runtime/core/shared_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "core/temp_folder.h"
#include "runtime/core/ini.h"
#include "runtime/core/os_lock.h"
#include "runtime/core/path.h"
#include "support/shared_group.h"

namespace kvl::os::shared_files_test {
namespace {

namespace fs = std::filesystem;
using test::Access;
using test::AccessOf;

TEST(SharedFiles, WhatTheProgramCreatesBelongsToTheFoldersGroupAndNoOneElse) {
  const gid_t group = test::OtherGroup();
  if (group == static_cast<gid_t>(-1)) GTEST_SKIP() << "no second group to share with";
  test::TempFolder dir;
  const fs::path shared = dir.Root() / "Datos";
  fs::create_directories(shared);
  ASSERT_TRUE(test::GiveGroup(shared, group));
  const test::ProgramMask mask;
  // An outside file readable by all, as a copy's original may be.
  dir.Write("fuera.xml", "<Comprobante/>");
  fs::permissions(dir.Root() / "fuera.xml", fs::perms(0644));
  const std::string in = shared.string() + "/";
  std::string error;
  const struct Case {
    const char* what;
    const char* made;  // inside the shared folder
    std::function<bool()> make;
    mode_t mode;
  } cases[] = {
      {"a settings file", "KVL01010.Kdt", [&] { return ini::Put(in + "KVL01010.Kdt", "CUENTAS", "NIVELES", "3"); }, 0660},
      {"its lock file", "KVL01010.Kdt.lock", [] { return true; }, 0660},
      {"a lock file", "Otro.lock", [&] { const auto h = openLockFile(in + "Otro.lock"); closeLockFile(h); return h >= 0; },
       0660},
      {"folders and their parents", "Respaldo/Lunes 14", [&] { return path::CreateFolder(in + "Respaldo/Lunes 14"); },
       02770},
      {"the parent made with them", "Respaldo", [] { return true; }, 02770},
      {"a copy of a file others could read", "copia.xml",
       [&] { return path::CopyFile((dir.Root() / "fuera.xml").string(), in + "copia.xml"); }, 0660},
      {"a file written whole", "lista.txt", [&] { return path::ReplaceFile(in + "lista.txt", "x", error); }, 0660},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.make());
    EXPECT_EQ(AccessOf(shared / c.made), (Access{c.mode, group}));
  }
  // What is made inside a folder the program made takes its group too.
  std::ofstream(shared / "Respaldo" / "Lunes 14" / "otro.txt") << "x";
  EXPECT_EQ(AccessOf(shared / "Respaldo" / "Lunes 14" / "otro.txt"), (Access{0660, group}));
}

// A settings file rewritten keeps the group and permissions it was given,
// except any for others.
TEST(SharedFiles, ARewrittenSettingsFileKeepsItsGroupAndPermissions) {
  const gid_t group = test::OtherGroup();
  if (group == static_cast<gid_t>(-1)) GTEST_SKIP() << "no second group to share with";
  const test::ProgramMask mask;
  const struct Case {
    mode_t before, after;
  } cases[] = {{0640, 0640}, {0644, 0640}, {0666, 0660}, {0600, 0600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    test::TempFolder dir;
    dir.Write("KVL03111.Kdt", "[Tipo]\r\nGAS=Refinados\r\n");
    const fs::path file = dir.Root() / "KVL03111.Kdt";
    fs::permissions(file, fs::perms(c.before));
    ASSERT_TRUE(test::GiveGroup(file, group));
    ASSERT_TRUE(ini::Put(file.string(), "Tipo", "DIESEL", "Refinados"));
    EXPECT_EQ(AccessOf(file), (Access{c.after, group}));
  }
}

}  // namespace
}  // namespace kvl::os::shared_files_test
