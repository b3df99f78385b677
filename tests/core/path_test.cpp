#include "runtime/core/path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/temp_folder.h"

namespace kvl::path::path_test {
namespace {

using test::TempFolder;
namespace fs = std::filesystem;

#ifndef _WIN32
TEST(PathNative, BothSeparatorsAndDriveLetters) {
  struct Case {
    const char* data;
    const char* native;
  };
  const Case cases[] = {
      {"C:\\Kavrel\\Datos\\", "/Kavrel/Datos/"},
      {"c:/Kavrel/Datos/KVL00100.Kdt", "/Kavrel/Datos/KVL00100.Kdt"},
      {"C:Datos\\", "Datos/"},
      {"Datos\\Sub/KVL01010.Kdt", "Datos/Sub/KVL01010.Kdt"},
      {"Datos\\\\KVL01010.Kdt", "Datos/KVL01010.Kdt"},  // folder + "\name"
      {"\\\\server\\share\\x", "/server/share/x"},
      {"/abs//x/", "/abs/x/"},
      {"Datos\\   ", "Datos/"},  // blanks of a fixed-width field
      {"Kavrel.INI", "Kavrel.INI"},
      {"   ", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Native(c.data).string(), c.native) << c.data;
}
#endif

TEST(PathJoin, AppendsLikeTheData) {
  struct Case {
    const char* folder;
    const char* name;
    const char* joined;
  };
  const Case cases[] = {
      {"C:\\Kavrel\\Datos\\", "KVL00100.Kdt", "C:\\Kavrel\\Datos\\KVL00100.Kdt"},
      {"C:\\Kavrel\\Datos", "KVL00100.Kdt", "C:\\Kavrel\\Datos\\KVL00100.Kdt"},
      {"Datos/", "x.txt", "Datos/x.txt"},
      {"Datos\\     ", "x.txt", "Datos\\x.txt"},
      {"Datos", "\\x.txt", "Datos\\x.txt"},
      {"", "x.txt", "x.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(Join(c.folder, c.name), c.joined) << c.folder;
}

TEST(PathResolve, FindsNamesWithoutRegardToCase) {
  TempFolder dir;
  dir.Write("Datos/KVL00100.Kdt", "x");
  dir.Write("Datos/Exact.kdt", "lower");
  dir.Write("Datos/EXACT.KDT", "upper");
  const std::string root = dir.Root().string();
  struct Case {
    std::string asked;
    fs::path found;
  };
  const Case cases[] = {
      {root + "\\DATOS\\KVL00100.KDT", dir.Root() / "Datos" / "KVL00100.Kdt"},
      {root + "/datos/kvl00100.kdt", dir.Root() / "Datos" / "KVL00100.Kdt"},
      {root + "\\Datos\\EXACT.KDT", dir.Root() / "Datos" / "EXACT.KDT"},  // exact first
      {root + "\\Datos\\Exact.kdt", dir.Root() / "Datos" / "Exact.kdt"},
      // missing file: its folder is matched, the name kept as given
      {root + "\\DATOS\\New.Kdt", dir.Root() / "Datos" / "New.Kdt"},
      {root + "\\Nada\\New.Kdt", dir.Root() / "Nada" / "New.Kdt"},
  };
  for (const Case& c : cases) EXPECT_EQ(Resolve(c.asked), c.found) << c.asked;
  EXPECT_TRUE(FileExists(root + "\\DATOS\\kvl00100.kdt"));
  EXPECT_TRUE(FolderExists(root + "\\DATOS\\"));
  EXPECT_FALSE(FileExists(root + "\\DATOS\\"));
  EXPECT_FALSE(Exists(root + "\\DATOS\\KVL00200.Kdt"));
}

// A missing name looked up again after the folder changed: the entry made
// since is found in any spelling, whether the folder's last change before
// the first look was long ago or within the same tick of the clock.
TEST(PathResolve, EntriesMadeAfterAMissFoundWithoutRegardToCase) {
  TempFolder dir;
  const fs::path folder = dir.Root() / "Ajustes";
  fs::create_directories(folder);
  const std::string asked = (folder / "KvlQuerys.INI").string();
  const auto hourAgo = fs::last_write_time(folder) - std::chrono::hours(1);

  // Long settled: the second look compares the folder's change time.
  fs::last_write_time(folder, hourAgo);
  EXPECT_EQ(Resolve(asked), folder / "KvlQuerys.INI");
  EXPECT_EQ(Resolve(asked), folder / "KvlQuerys.INI");
  dir.Write("Ajustes/kvlquerys.ini", "[x]");
  EXPECT_EQ(Resolve(asked), folder / "kvlquerys.ini");
  fs::remove(folder / "kvlquerys.ini");
  EXPECT_EQ(Resolve(asked), folder / "KvlQuerys.INI");

  // Changed just now: an entry made in the same tick (the change time put
  // back as it was) is still found.
  dir.Write("Ajustes/otro.txt", "x");
  const auto justNow = fs::last_write_time(folder);
  EXPECT_EQ(Resolve(asked), folder / "KvlQuerys.INI");
  dir.Write("Ajustes/KVLQUERYS.ini", "[x]");
  fs::last_write_time(folder, justNow);
  EXPECT_EQ(Resolve(asked), folder / "KVLQUERYS.ini");

  // A relative name after the working folder changed names the new one's entries.
  const fs::path before = fs::current_path();
  fs::last_write_time(folder, hourAgo);
  fs::last_write_time(dir.Root(), hourAgo);
  fs::current_path(folder);
  EXPECT_EQ(Resolve("kvlQUERYS.INI"), fs::path("KVLQUERYS.ini"));
  fs::current_path(dir.Root());
  EXPECT_EQ(Resolve("kvlQUERYS.INI"), fs::path("kvlQUERYS.INI"));
  fs::current_path(before);
}

// A run's lookups answer as Resolve and FileExists do: names found in any
// spelling, the exact spelling first, missing ones kept as given.
TEST(PathRunLookups, FindsWhatResolveFinds) {
  TempFolder dir;
  dir.Write("Xml/CP000001.xml", "x");
  dir.Write("Xml/cp000002.XML", "x");
  dir.Write("Xml/Exact.xml", "lower");
  dir.Write("Xml/EXACT.XML", "upper");
  dir.Write("Xml/Sub/CP000003.xml", "x");
  const fs::path xml = dir.Root() / "Xml";
  const std::string root = dir.Root().string();
  struct Case {
    std::string asked;
    bool file;
    fs::path found;
  };
  const Case cases[] = {
      {root + "\\Xml\\CP000001.xml", true, xml / "CP000001.xml"},
      {root + "\\XML\\cp000001.XML", true, xml / "CP000001.xml"},
      {root + "/xml/CP000002.xml", true, xml / "cp000002.XML"},
      {root + "\\Xml\\EXACT.XML", true, xml / "EXACT.XML"},  // exact first
      {root + "\\Xml\\Exact.xml", true, xml / "Exact.xml"},
      {root + "\\xml\\SUB\\cp000003.XML", true, xml / "Sub" / "CP000003.xml"},
      {root + "\\Xml\\CP000004.xml", false, xml / "CP000004.xml"},
      {root + "\\Xml\\CP00001.xml", false, xml / "CP00001.xml"},
      {root + "\\Xml\\sub", false, xml / "Sub"},  // a folder is not a file
      {root + "\\Nada\\CP000001.xml", false, dir.Root() / "Nada" / "CP000001.xml"},
      {"", false, fs::path()},
  };
  RunLookups run;
  for (int pass = 0; pass < 2; ++pass) {  // the second from the kept listings
    for (const Case& c : cases) {
      EXPECT_EQ(run.FileExists(c.asked), c.file) << c.asked << " pass " << pass;
      EXPECT_EQ(run.Resolve(c.asked), c.found) << c.asked << " pass " << pass;
      EXPECT_EQ(run.Resolve(c.asked), Resolve(c.asked)) << c.asked;
      EXPECT_EQ(run.FileExists(c.asked), FileExists(c.asked)) << c.asked;
    }
  }
}

// Files made and removed while a run looks: the exact spelling is always
// looked at on the disk, and an entry that moves the folder's change time
// has the folder listed again. A run's listings answer only that run.
TEST(PathRunLookups, FilesMadeDuringTheRun) {
  TempFolder dir;
  const fs::path folder = dir.Root() / "Xml";
  fs::create_directories(folder);
  dir.Write("Xml/otro.xml", "x");
  const std::string asked = (folder / "CP000001.xml").string();
  const auto hourAgo = fs::last_write_time(folder) - std::chrono::hours(1);
  fs::last_write_time(folder, hourAgo);

  RunLookups run;
  EXPECT_FALSE(run.FileExists(asked));
  // The exact spelling made with the folder's change time put back.
  dir.Write("Xml/CP000001.xml", "x");
  fs::last_write_time(folder, hourAgo);
  EXPECT_TRUE(run.FileExists(asked));
  fs::remove(folder / "CP000001.xml");
  EXPECT_FALSE(run.FileExists(asked));

  // Another spelling, moving the change time: found, and gone once removed.
  dir.Write("Xml/cp000001.XML", "x");
  EXPECT_TRUE(run.FileExists(asked));
  EXPECT_EQ(run.Resolve(asked), folder / "cp000001.XML");
  fs::remove(folder / "cp000001.XML");
  EXPECT_FALSE(run.FileExists(asked));

  // Made in the same tick as the run's listing (its change time put back):
  // the run answers from its listing, while other code and a new run find it.
  fs::last_write_time(folder, hourAgo);
  EXPECT_FALSE(run.FileExists(asked));
  dir.Write("Xml/Cp000001.Xml", "x");
  fs::last_write_time(folder, hourAgo);
  EXPECT_FALSE(run.FileExists(asked));
  EXPECT_TRUE(FileExists(asked));
  EXPECT_TRUE(RunLookups().FileExists(asked));
}

// A run's own writes: a new file is found by the run in any spelling, and a
// file there in another spelling is replaced, not joined by a second one.
TEST(PathRunLookups, WritesEnteredInTheRunsListing) {
  TempFolder dir;
  const fs::path folder = dir.Root() / "Xml";
  fs::create_directories(folder);
  dir.Write("Xml/cp000001.XML", "viejo");
  RunLookups run;
  std::string error;
  EXPECT_FALSE(run.FileExists((folder / "CP000002.xml").string()));
  ASSERT_TRUE(run.ReplaceFile((folder / "CP000002.xml").string(), "nuevo", error)) << error;
  EXPECT_TRUE(run.FileExists((folder / "cp000002.XML").string()));
  EXPECT_EQ(run.Resolve((folder / "cp000002.XML").string()), folder / "CP000002.xml");
  ASSERT_TRUE(run.ReplaceFile((folder / "CP000001.xml").string(), "nuevo", error)) << error;
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"CP000002.xml", "cp000001.XML"}));
  EXPECT_FALSE(run.ReplaceFile("", "x", error));
}

TEST(PathSafeFileName, KeepsWhatEverySystemTakesAndReplacesTheRest) {
  struct Case {
    const char* given;
    const char* safe;
  } cases[] = {
      {"CP-A-000123", "CP-A-000123"},
      {"F/A\\B-000001", "F_A_B-000001"},
      {"a:b*c?d\"e<f>g|h", "a_b_c_d_e_f_g_h"},
      {"tab\there", "tab_here"},
      {"  .Nota de Crédito. ", "Nota de Crédito"},
      {" . ", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SafeFileName(c.given), c.safe) << c.given;
}

TEST(PathList, MaskMatchedWithoutRegardToCase) {
  TempFolder dir;
  for (const char* f : {"b.xml", "A.XML", "c.txt", "d.xml.bak", "noext"}) dir.Write(f, "12345");
  fs::create_directories(dir.Root() / "sub.xml");
  struct Case {
    const char* mask;
    bool folders;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"*.xml", false, {"A.XML", "b.xml"}},
      {"*.XML", true, {"A.XML", "b.xml", "sub.xml"}},
      {"?.txt", false, {"c.txt"}},
      {"*.*", false, {"A.XML", "b.xml", "c.txt", "d.xml.bak", "noext"}},
      {"*", false, {"A.XML", "b.xml", "c.txt", "d.xml.bak", "noext"}},
      {"*.x*", false, {"A.XML", "b.xml", "d.xml.bak"}},
      {"z*", false, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (const FolderEntry& e : ListFolder(dir.Root().string() + "\\", c.mask, c.folders)) {
      got.push_back(e.name);
      if (!e.folder) {
        EXPECT_EQ(e.size, 5u);
      }
    }
    EXPECT_EQ(got, c.names) << c.mask;
  }
  EXPECT_TRUE(ListFolder(dir / "missing", "*").empty());
}

TEST(PathFiles, CreateCopyRenameDeleteRemove) {
  TempFolder dir;
  const std::string root = dir.Root().string();
  ASSERT_TRUE(CreateFolder(root + "\\Respaldo\\Lunes 05\\Datos\\"));
  EXPECT_TRUE(fs::is_directory(dir.Root() / "Respaldo" / "Lunes 05" / "Datos"));
  EXPECT_TRUE(CreateFolder(root + "\\respaldo\\"));  // already there

  dir.Write("a.Kdt", "abc");
  ASSERT_TRUE(CopyFile(root + "\\A.KDT", root + "\\RESPALDO\\Lunes 05\\Datos\\a.Kdt"));
  EXPECT_EQ(dir.Read("Respaldo/Lunes 05/Datos/a.Kdt"), "abc");
  dir.Write("a.Kdt", "changed");
  EXPECT_FALSE(CopyFile(root + "\\a.Kdt", root + "\\Respaldo\\Lunes 05\\Datos\\a.Kdt", false));
  EXPECT_EQ(dir.Read("Respaldo/Lunes 05/Datos/a.Kdt"), "abc");
  EXPECT_TRUE(CopyFile(root + "\\a.Kdt", root + "\\Respaldo\\Lunes 05\\Datos\\a.Kdt"));
  EXPECT_EQ(dir.Read("Respaldo/Lunes 05/Datos/a.Kdt"), "changed");
  EXPECT_FALSE(CopyFile(root + "\\missing.Kdt", root + "\\b.Kdt"));

  EXPECT_EQ(FileSize(root + "\\A.kdt"), 7u);
  EXPECT_FALSE(FileSize(root + "\\missing").has_value());
  const auto modified = ModifiedTime(root + "\\a.kdt");
  ASSERT_TRUE(modified.has_value());
  EXPECT_LT(std::chrono::abs(std::chrono::system_clock::now() - *modified), std::chrono::minutes(5));

  ASSERT_TRUE(Rename(root + "\\a.Kdt", root + "\\b.Kdt"));
  EXPECT_FALSE(fs::exists(dir.Root() / "a.Kdt"));
  EXPECT_EQ(dir.Read("b.Kdt"), "changed");
  EXPECT_FALSE(Rename(root + "\\a.Kdt", root + "\\c.Kdt"));

  EXPECT_TRUE(DeleteFile(root + "\\B.KDT"));
  EXPECT_FALSE(fs::exists(dir.Root() / "b.Kdt"));
  EXPECT_TRUE(DeleteFile(root + "\\b.Kdt"));  // already gone
  EXPECT_FALSE(DeleteFile(root + "\\Respaldo"));  // a folder is not a file

  EXPECT_FALSE(RemoveFolder(root + "\\Respaldo"));  // not empty
  EXPECT_TRUE(fs::exists(dir.Root() / "Respaldo" / "Lunes 05" / "Datos" / "a.Kdt"));
  EXPECT_TRUE(RemoveFolder(root + "\\RESPALDO\\", true));
  EXPECT_FALSE(fs::exists(dir.Root() / "Respaldo"));
  EXPECT_TRUE(RemoveFolder(root + "\\Respaldo", true));  // already gone
}

}  // namespace
}  // namespace kvl::path
