/*
 * Checks reading, writing, deleting and counting in INI-style settings files by running the real
 * functions on files in a temporary folder. The read tests put each question both to the path and
 * to a snapshot taken once, and the write tests compare the resulting file byte for byte, so line
 * ends, comments and key spelling count as results. Tests build their own folder and share only
 * the sample text and the folder-listing helpers, so they can run in any order. The last ones add
 * threads, killed processes and a hand-made writer to check locking and the replacement through a
 * temporary file.
 */
#include "runtime/core/ini.h"
#include "runtime/core/ini_keys.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/temp_folder.h"
#include "runtime/core/os_lock.h"
#include "support/child_process.h"

namespace kvl::ini::ini_test {
namespace {

using test::TempFolder;

// Files in the folder besides the settings files' kept lock files.
int FilesBesideLocks(const std::filesystem::path& dir) {
  int files = 0;
  // Only the last suffix is compared, so "f.ini.lock" is left out while "f.ini.~x.tmp" counts. A
  // result of 1 therefore rules out both a second settings file and a forgotten temporary one.
  // Subfolders are not entered.
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().extension() != ".lock") ++files;
  return files;
}

// Begins with a UTF-8 byte order mark directly before the first header. If the mark were taken as
// part of that line, the first section would go unrecognised and the later [control] would answer
// RUTA with "second copy of the section". The hex escape ends at "[", which is no hex digit; a
// letter from A to F there would be swallowed by it.
const char* const kSample =
    "\xEF\xBB\xBF[Control]\r\n"
    "; the control folder\r\n"
    "RUTA = C:\\Kavrel\\Control\\ \r\n"
    "Formula=a=b=c\r\n"
    "Vacio=\r\n"
    "Quoted=\"  with blanks  \"\r\n"
    "Single='x'\r\n"
    "Half=\"open\r\n"
    "\r\n"
    "[ Empresas ]\r\n"
    "COMPAÑÍA DEL NORTE=ABC01\r\n"
    "ruta=other section\r\n"
    "[control]\r\n"
    "RUTA=second copy of the section\r\n"
    "Extra=only here\r\n";

TEST(IniRead, SectionsAndKeysIgnoreCaseAndBlanks) {
  TempFolder dir;
  dir.Write("KvlCon.dll", kSample);
  const std::string file = dir / "KvlCon.dll";
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  };
  // "<default>" occurs nowhere in the sample, so it tells a missing key from an empty one. The
  // order matters for Formula: it is asked in Control first and then in Empresas, which would
  // expose a lookup that kept answering from the previous section.
  const Case cases[] = {
      {"CONTROL", "RUTA", "C:\\Kavrel\\Control\\"},  // blanks around trimmed
      {"control", "ruta", "C:\\Kavrel\\Control\\"},  // first section wins
      {" Control ", " Ruta ", "C:\\Kavrel\\Control\\"},
      {"Control", "Formula", "a=b=c"},          // value runs past later "="
      {"Empresas", "Formula", "<default>"},     // not the section asked for before
      {"Control", "Vacio", ""},                 // present but empty: not the default
      {"Control", "Quoted", "  with blanks  "}, // one pair of quotes removed
      {"Control", "Single", "x"},
      {"Control", "Half", "\"open"},            // unmatched quote kept
      {"Empresas", "compañía del norte", "ABC01"},  // accented letters fold too
      {"EMPRESAS", "RUTA", "other section"},
      {"Control", "Extra", "<default>"},        // only in the ignored duplicate
      {"Control", "; the control folder", "<default>"},
      {"Missing", "RUTA", "<default>"},
      {"Control", "Missing", "<default>"},
  };
  // The file read once answers as each read of it does.
  const Snapshot once(file);
  for (const Case& c : cases) {
    EXPECT_EQ(Get(file, c.section, c.key, "<default>"), c.expected)
        << c.section << " / " << c.key;
    EXPECT_EQ(once.Get(c.section, c.key, "<default>"), c.expected)
        << "read once: " << c.section << " / " << c.key;
  }
}

TEST(IniRead, MissingFileGivesDefaults) {
  TempFolder dir;
  const std::string file = dir / "Prevesp.ini";
  EXPECT_EQ(Get(file, "DISPLAY STRINGS 2.0", "AskPrvwDialogText", "Preview?"), "Preview?");
  EXPECT_EQ(GetLong(file, "CUENTAS", "NIVELES", 4), 4);
  const Snapshot once(file);
  EXPECT_EQ(once.Get("DISPLAY STRINGS 2.0", "AskPrvwDialogText", "Preview?"), "Preview?");
  EXPECT_EQ(once.GetLong("CUENTAS", "NIVELES", 4), 4);
  // Reading must not create the file, neither through the path nor through the snapshot.
  EXPECT_FALSE(std::filesystem::exists(dir.Root() / "Prevesp.ini"));
}

TEST(IniRead, WholeNumbers) {
  TempFolder dir;
  dir.Write("KVL01010.Kdt",
            "[CUENTAS]\nA=12\nB= -7 \nC=abc\nD=12abc\nE=\nF=+5\n"
            "G=99999999999999999999\nH=-99999999999999999999\nI=-9223372036854775808\n");
  const std::string file = dir / "KVL01010.Kdt";
  struct Case {
    const char* key;
    std::int64_t expected;
  };
  const Case cases[] = {
      {"A", 12}, {"B", -7}, {"C", 0}, {"D", 12}, {"E", 0}, {"F", 5},
      {"G", INT64_MAX}, {"H", INT64_MIN}, {"I", INT64_MIN}, {"Missing", 77},
  };
  const Snapshot once(file);
  for (const Case& c : cases) {
    EXPECT_EQ(GetLong(file, "cuentas", c.key, 77), c.expected) << c.key;
    EXPECT_EQ(once.GetLong("cuentas", c.key, 77), c.expected) << "read once: " << c.key;
  }
}

TEST(IniWrite, ChangesOnlyWhatIsWritten) {
  struct Case {
    const char* name;
    const char* before;  // nullptr: no file
    const char* section;
    const char* key;
    const char* value;
    const char* after;
  };
  // Each row gives the whole file before and after, so a change to any other byte fails. New lines
  // take the line end the file already uses, and a last line without one gets it before anything
  // is added: "[A]\nX=1" plus a section B becomes "[A]\nX=1\n[B]\nY=2\n".
  const Case cases[] = {
      {"replace keeps other lines and the file's key spelling",
       "; head\r\n[A]\r\nKey=old\r\n; note\r\n\r\n[B]\r\nkey=b\r\n", "a", "KEY", "new",
       "; head\r\n[A]\r\nKey=new\r\n; note\r\n\r\n[B]\r\nkey=b\r\n"},
      {"new key after the section's last line, before blank lines",
       "[A]\r\nX=1\r\n\r\n[B]\r\nY=2\r\n", "A", "Z", "3",
       "[A]\r\nX=1\r\nZ=3\r\n\r\n[B]\r\nY=2\r\n"},
      {"new key in an empty section", "[A]\n[B]\nY=2\n", "A", "Z", "3",
       "[A]\nZ=3\n[B]\nY=2\n"},
      {"new section at the end of a file with no last line end", "[A]\nX=1", "B", "Y", "2",
       "[A]\nX=1\n[B]\nY=2\n"},
      {"new key at the end without a last line end", "[A]\r\nX=1", "A", "Y", "2",
       "[A]\r\nX=1\r\nY=2\r\n"},
      {"LF file keeps LF", "[A]\nX=1\n", "A", "X", "2", "[A]\nX=2\n"},
      {"new file gets CRLF", nullptr, "CONTROL", "RUTA", "C:\\Kavrel\\", "[CONTROL]\r\nRUTA=C:\\Kavrel\\\r\n"},
      {"value stored as given", "[A]\r\n", "A", "K", "  \"q\" ; not a comment ",
       "[A]\r\nK=  \"q\" ; not a comment \r\n"},
      {"empty value", "[A]\r\nK=1\r\n", "A", "K", "", "[A]\r\nK=\r\n"},
      {"byte order mark and mixed line ends kept", "\xEF\xBB\xBF[A]\r\nX=1\nY=2\r\n", "A",
       "Y", "3", "\xEF\xBB\xBF[A]\r\nX=1\nY=3\r\n"},
  };
  for (const Case& c : cases) {
    // A fresh folder for each row, so that the row without a file really starts with none.
    TempFolder dir;
    if (c.before) dir.Write("f.ini", c.before);
    ASSERT_TRUE(Put(dir / "f.ini", c.section, c.key, c.value)) << c.name;
    EXPECT_EQ(dir.Read("f.ini"), c.after) << c.name;
  }
}

TEST(IniWrite, ValuesReadBackAndNumbersRoundTrip) {
  TempFolder dir;
  // The same key text is used in two sections, and the second number is written in capitals with
  // accented letters. Only the [Usuario] line may change, from 17 to -3, and it keeps the spelling
  // of the first write.
  const IniFile ini(dir / "Empresas.Ini");
  ASSERT_TRUE(ini.Put("Empresas", "Compañía del Norte", "ABC01"));
  ASSERT_TRUE(ini.PutLong("Usuario", "Compañía del Norte", 17));
  ASSERT_TRUE(ini.PutLong("Usuario", "COMPAÑÍA DEL NORTE", -3));  // same key
  EXPECT_EQ(ini.Get("EMPRESAS", "compañía del norte"), "ABC01");
  EXPECT_EQ(ini.GetLong("usuario", "Compañía del Norte"), -3);
  EXPECT_EQ(dir.Read("Empresas.Ini"),
            "[Empresas]\r\nCompañía del Norte=ABC01\r\n[Usuario]\r\nCompañía del Norte=-3\r\n");
  EXPECT_FALSE(Put(dir / "missing/Empresas.Ini", "Empresas", "X", "1")) << "no folder is created";
}

TEST(IniWrite, FileNameFoundWithoutRegardToCase) {
  TempFolder dir;
  dir.Write("KVL03111.KDT", "[Tipo]\r\nDIESEL=Refinados\r\n");
  // Differs from the file on disk only in the case of its extension. A write that used this name
  // as given could create a second file where names are case-sensitive, leaving the first without
  // GAS.
  const std::string asNamed = dir / "KVL03111.Kdt";
  EXPECT_EQ(Get(asNamed, "Tipo", "diesel"), "Refinados");
  ASSERT_TRUE(Put(asNamed, "Tipo", "GAS", "Gases"));
  EXPECT_EQ(dir.Read("KVL03111.KDT"), "[Tipo]\r\nDIESEL=Refinados\r\nGAS=Gases\r\n");
  EXPECT_EQ(FilesBesideLocks(dir.Root()), 1);  // no second file beside it
}

TEST(IniWrite, DeletesKeysAndSections) {
  struct Case {
    const char* name;
    const char* section;
    const char* key;  // nullptr: the whole section
    const char* after;
  };
  // Also serves as the expected text of the rows that find nothing to delete: those succeed and
  // leave the file alone. Deleting the key Y keeps the blank line after it, whereas deleting
  // section A takes that blank line along and leaves the comment above the header.
  const char* before = "; top\r\n[A]\r\nX=1\r\nY=2\r\n\r\n[B]\r\nZ=3\r\n[C]\r\nW=4\r\n";
  const Case cases[] = {
      {"key", "a", "y", "; top\r\n[A]\r\nX=1\r\n\r\n[B]\r\nZ=3\r\n[C]\r\nW=4\r\n"},
      {"missing key", "A", "Q", before},
      {"missing section", "Q", "X", before},
      {"section with its blank lines", "A", nullptr, "; top\r\n[B]\r\nZ=3\r\n[C]\r\nW=4\r\n"},
      {"middle section", "b", nullptr, "; top\r\n[A]\r\nX=1\r\nY=2\r\n\r\n[C]\r\nW=4\r\n"},
      {"missing section whole", "Q", nullptr, before},
  };
  for (const Case& c : cases) {
    TempFolder dir;
    dir.Write("f.ini", before);
    const bool ok = c.key ? DeleteKey(dir / "f.ini", c.section, c.key)
                          : DeleteSection(dir / "f.ini", c.section);
    EXPECT_TRUE(ok) << c.name;
    EXPECT_EQ(dir.Read("f.ini"), c.after) << c.name;
  }
  TempFolder dir;
  // Deleting from a file that does not exist succeeds, since the key is already absent, and must
  // not create the file.
  EXPECT_TRUE(DeleteKey(dir / "none.ini", "A", "X"));
  EXPECT_FALSE(std::filesystem::exists(dir.Root() / "none.ini"));
}

TEST(IniWrite, RefusesTextThatWouldBreakTheFile) {
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  };
  // Each row holds text that would read back as something else. The key "K=V" with value "1" would
  // give the line "K=V=1", which is read as key K with value "V=1" because the first "=" divides
  // them. A line break in a value would start a new line, and a key "[B]" would look like a
  // header.
  const Case cases[] = {
      {"A", "K", "one\r\n[Injected]\r\nX=1"},
      {"A", "K", "line\nbreak"},
      {"A", "K=V", "1"},
      {"A", "", "1"},
      {"A", "[B]", "1"},
      {"A]\r\n[B", "K", "1"},
      {"A]", "K", "1"},
  };
  TempFolder dir;
  const char* before = "[A]\r\nK=0\r\n";
  dir.Write("f.ini", before);
  for (const Case& c : cases) {
    EXPECT_FALSE(Put(dir / "f.ini", c.section, c.key, c.value)) << c.section << "/" << c.key;
    // Compared after each refusal, not once at the end, so a partial write is pinned to the row
    // that caused it.
    EXPECT_EQ(dir.Read("f.ini"), before);
  }
}

TEST(IniWrite, SeveralKeysOfASectionInOneWrite) {
  TempFolder dir;
  dir.Write("f.ini", "[Lista]\r\nAncho-=10\r\n; nota\r\n\r\n[Otra]\r\nAncho-=1\r\n");
  // Keys kept in their spelling, new ones after the section's last line, a
  // key given twice takes the last value.
  ASSERT_TRUE(PutAll(dir / "f.ini", "LISTA", {{"ancho-", "20"}, {"Alto-", "5"}, {"Fuente-", "Arial"}, {"Alto-", "6"}}));
  // "ancho-" replaces the value on its own line, and the comment counts as the section's last
  // line, so new keys follow "; nota" and precede the blank line. Alto- is given as 5 and later 6
  // but yields one line, placed where it was first given, ahead of Fuente-. The Ancho- in [Otra]
  // stays 1.
  EXPECT_EQ(dir.Read("f.ini"), "[Lista]\r\nAncho-=20\r\n; nota\r\nAlto-=6\r\nFuente-=Arial\r\n\r\n[Otra]\r\nAncho-=1\r\n");
  // A new file and section.
  ASSERT_TRUE(PutAll(dir / "new.ini", "Lista", {{"A", "1"}, {"B", "2"}}));
  EXPECT_EQ(dir.Read("new.ini"), "[Lista]\r\nA=1\r\nB=2\r\n");
  // One value that would break the file: nothing is written, not even the others.
  const std::string before = dir.Read("f.ini");
  // The valid pair comes first in both lists, so a write that checked pairs one at a time while
  // storing them would leave Ancho- at 30.
  EXPECT_FALSE(PutAll(dir / "f.ini", "Lista", {{"Ancho-", "30"}, {"Fuente-", "Arial\r\n[X]"}}));
  EXPECT_FALSE(PutAll(dir / "f.ini", "Lista", {{"Ancho-", "30"}, {"K=V", "1"}}));
  EXPECT_EQ(dir.Read("f.ini"), before);
}

// A write that leaves every value as the file holds it does not replace the
// file (a list closed with its layout unchanged); one that changes a value does.
TEST(IniWrite, AWriteThatChangesNothingLeavesTheFileAsItWas) {
  TempFolder dir;
  const std::string text = "[Lista]\r\nAncho-=10\r\nAlto-=5\r\n";
  dir.Write("f.ini", text);
  const std::filesystem::path file = dir.Root() / "f.ini";
  // Set back an hour so that a replaced file shows a clearly different time. With the time just
  // written, a replacement within the same clock tick could pass for no write at all.
  const auto old = std::filesystem::last_write_time(file) - std::chrono::hours(1);
  std::filesystem::last_write_time(file, old);
  // "lista" and "ancho-" differ in case from the file, which alone is no reason to rewrite it:
  // only the values decide.
  ASSERT_TRUE(PutAll(dir / "f.ini", "lista", {{"ancho-", "10"}, {"Alto-", "5"}}));
  ASSERT_TRUE(Put(dir / "f.ini", "Lista", "Alto-", "5"));
  EXPECT_EQ(dir.Read("f.ini"), text);
  EXPECT_EQ(std::filesystem::last_write_time(file), old);
  ASSERT_TRUE(PutAll(dir / "f.ini", "Lista", {{"Ancho-", "10"}, {"Alto-", "6"}}));
  EXPECT_EQ(dir.Read("f.ini"), "[Lista]\r\nAncho-=10\r\nAlto-=6\r\n");
  EXPECT_NE(std::filesystem::last_write_time(file), old);
  EXPECT_EQ(FilesBesideLocks(dir.Root()), 1);
}

TEST(IniWrite, ConcurrentWritersLoseNothingAndLeaveNoTemporaries) {
  TempFolder dir;
  const std::string file = dir / "KvlCom.INI";
  // Makes 320 keys spread over two sections, with four threads sharing each section. The value t *
  // 1000 + k is different for every key, up to 7039, so a value stored under the wrong key shows
  // as well as a lost one.
  constexpr int kThreads = 8, kKeys = 40;
  std::vector<std::thread> threads;
  // The thread number is captured by value because the loop changes t while earlier threads still
  // run. The rest is captured by reference, which holds because all threads are joined before the
  // folder goes away.
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int k = 0; k < kKeys; ++k)
        Put(file, "S" + std::to_string(t % 2), "K" + std::to_string(t) + "_" + std::to_string(k),
            std::to_string(t * 1000 + k));
    });
  for (auto& th : threads) th.join();
  for (int t = 0; t < kThreads; ++t)
    for (int k = 0; k < kKeys; ++k)
      ASSERT_EQ(GetLong(file, "S" + std::to_string(t % 2),
                        "K" + std::to_string(t) + "_" + std::to_string(k), -1),
                t * 1000 + k);
  EXPECT_EQ(FilesBesideLocks(dir.Root()), 1);
}

TEST(IniRaise, RaisesTheNumberAsGetLongReadsIt) {
  struct Case {
    const char* before;  // nullptr: no file
    std::int64_t by;
    bool ok;
    std::int64_t value;
    const char* after;  // the file after (nullptr: as before)
  };
  // Text that is no number counts as 0, so "abc" raised by 1 gives 1, and the quoted "40" raised
  // by 5 is written back as 45 without quotes. At the highest 64-bit value the raise fails instead
  // of wrapping round. A row may leave "before" or "after" null but not both, since one of them is
  // the text compared at the end.
  const Case cases[] = {
      {nullptr, 1, true, 1, "[Cuentas]\r\nCONSECUTIVO=1\r\n"},
      {"[CUENTAS]\nconsecutivo = 17 \n", 1, true, 18, "[CUENTAS]\nconsecutivo=18\n"},
      {"[Cuentas]\r\nCONSECUTIVO=\"40\"\r\nOtra=1\r\n", 5, true, 45,
       "[Cuentas]\r\nCONSECUTIVO=45\r\nOtra=1\r\n"},
      {"[Cuentas]\r\nCONSECUTIVO=abc\r\n", 1, true, 1, "[Cuentas]\r\nCONSECUTIVO=1\r\n"},
      {"[Cuentas]\r\nCONSECUTIVO=9223372036854775807\r\n", 1, false, -7, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before ? c.before : "(no file)");
    TempFolder dir;
    if (c.before) dir.Write("KvlCon.INI", c.before);
    // A marker no successful row produces: finding -7 afterwards shows that a failed raise leaves
    // the caller's variable untouched.
    std::int64_t value = -7;
    EXPECT_EQ(Raise(dir / "KvlCon.INI", "Cuentas", "CONSECUTIVO", value, c.by), c.ok);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(dir.Read("KvlCon.INI"), c.after ? c.after : c.before);
  }
  TempFolder dir;
  std::int64_t value = 0;
  EXPECT_FALSE(Raise(dir / "KvlCon.INI", "Cuentas", "A=B", value));
  EXPECT_FALSE(Raise(dir / "missing/KvlCon.INI", "Cuentas", "CONSECUTIVO", value));
}

// Several stations raise one counter and write keys of their own into the
// same file at once: no number is taken twice, none is skipped, no key lost.
TEST(IniRaise, StationsNeverTakeOneNumber) {
  TempFolder dir;
  const std::string file = dir / "KvlCon.INI";
  constexpr int kStations = 4, kRaises = 120;
  std::vector<std::unique_ptr<test::Child>> stations;
  for (int s = 0; s < kStations; ++s)
    stations.push_back(std::make_unique<test::Child>(
        [&, s] {
          // Each station records its numbers in a file of its own, which the checks read once the
          // station has finished. The stream closes when the function returns, so the numbers are
          // flushed by then.
          std::ofstream taken(dir / ("taken" + std::to_string(s)), std::ios::binary);
          for (int i = 0; i < kRaises; ++i) {
            std::int64_t n = 0;
            if (!Raise(file, "Cuentas", "CONSECUTIVO", n)) return false;
            taken << n << "\n";
            if (!PutLong(file, "Estaciones", "E" + std::to_string(s) + "_" + std::to_string(i), n)) return false;
          }
          return true;
        },
        false));
  for (auto& s : stations) EXPECT_TRUE(s->finished());
  // One slot for each number from 1 to 480, with slot 0 unused. The range is asserted before a
  // number is used as an index, so a wrong one cannot write outside the vector.
  std::vector<int> seen(kStations * kRaises + 1, 0);
  for (int s = 0; s < kStations; ++s) {
    std::ifstream in(dir.Root() / ("taken" + std::to_string(s)));
    for (std::int64_t n = 0; in >> n;) {
      ASSERT_TRUE(n >= 1 && n <= kStations * kRaises) << n;
      ++seen[static_cast<std::size_t>(n)];
    }
    for (int i = 0; i < kRaises; ++i)
      EXPECT_NE(GetLong(file, "Estaciones", "E" + std::to_string(s) + "_" + std::to_string(i), 0), 0);
  }
  for (int n = 1; n <= kStations * kRaises; ++n) EXPECT_EQ(seen[static_cast<std::size_t>(n)], 1) << n;
  // The counter ends at 480, the number of raises. Together with each number seen exactly once,
  // this shows that no raise was lost or counted twice.
  EXPECT_EQ(GetLong(file, "Cuentas", "CONSECUTIVO"), kStations * kRaises);
}

// The names in a folder.
std::set<std::string> Names(const std::filesystem::path& dir) {
  // A set puts the names in order, as a directory listing comes in no fixed order; whole listings
  // can then be compared with ==.
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

bool IsTemporaryOf(const std::string& name, const std::string& file) {
  return name.starts_with(file + ".~") && name.ends_with(".tmp");
}

// A journal run raising the counter of the account structure file is killed
// again and again at the moment its write has a temporary file out: the file
// is always whole (the old one or the new one), and the next write leaves
// nothing of the dead writer behind. Another file's temporary file and other
// files of the folder stay.
TEST(IniWrite, AWriterKilledMidWriteLeavesNoLitter) {
  TempFolder dir;
  const std::string file = dir / "KVL01010.Kdt";
  // Large enough that a write takes a while to make.
  std::vector<KeyValue> levels;
  for (int i = 0; i < 4000; ++i) levels.emplace_back("NIVEL" + std::to_string(i), std::string(40, 'x'));
  ASSERT_TRUE(PutAll(file, "CUENTAS", levels));
  ASSERT_TRUE(PutLong(file, "CUENTAS", "CONSECUTIVO", 0));
  dir.Write("KVL03111.Kdt.~other.tmp", "another file's write");
  dir.Write("KVL01010.Kdt.bak", "kept");
  // Taken after the first writes, so the lock file they leave is part of the expected listing,
  // along with the two foreign files.
  const std::set<std::string> settled = Names(dir.Root());
  int caught = 0;
  std::int64_t last = 0;
  // A kill may land just after the rename and prove nothing, so rounds repeat until three have
  // left a temporary file, with 200 as the limit.
  for (int round = 0; round < 200 && caught < 3; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child must never fall back into the test code, or two processes would go on with the
      // same test and folder. It loops until killed, and _exit skips the exit handlers and stdio
      // buffers copied from the parent.
      for (;;) {
        std::int64_t n = 0;
        if (!Raise(file, "CUENTAS", "CONSECUTIVO", n)) _exit(1);
      }
    }
    // Killed as soon as a temporary file of its write shows.
    bool mid = false;
    // The time limit keeps a round from hanging if no temporary file is ever seen; the child is
    // killed either way.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!mid && std::chrono::steady_clock::now() < until) {
      for (const std::string& name : Names(dir.Root()))
        if (IsTemporaryOf(name, "KVL01010.Kdt")) mid = true;
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // Listed again after waitpid, when the child can no longer touch the folder. Having seen a
    // temporary file earlier is not enough, because the rename may have finished before the signal
    // arrived.
    bool litter = false;
    for (const std::string& name : Names(dir.Root())) litter = litter || IsTemporaryOf(name, "KVL01010.Kdt");
    caught += litter ? 1 : 0;
    // The file is whole: every level there, the counter never behind.
    const Snapshot after(file);
    // The counter was added after all the levels, so a file cut short would lose it first and give
    // -1, which is below any earlier value. The number may have risen by many since the last
    // round, as the child raises it repeatedly until killed.
    const std::int64_t n = after.GetLong("CUENTAS", "CONSECUTIVO", -1);
    ASSERT_GE(n, last);
    ASSERT_EQ(after.Get("CUENTAS", "NIVEL3999"), std::string(40, 'x'));
    last = n;
    // The next write takes the next number and removes the dead writer's file.
    std::int64_t next = 0;
    ASSERT_TRUE(Raise(file, "CUENTAS", "CONSECUTIVO", next));
    EXPECT_EQ(next, n + 1);
    last = next;
    EXPECT_EQ(Names(dir.Root()), settled) << "round " << round;
  }
  // Without this the test could pass although no round ever left anything to remove.
  EXPECT_GT(caught, 0) << "no kill landed while a temporary file was out";
  EXPECT_EQ(dir.Read("KVL03111.Kdt.~other.tmp"), "another file's write");
}

// Another station in the middle of its write (holding the file's write lock,
// its temporary file out) keeps its temporary file: a write here waits for
// it and then builds on the file it renamed into place.
TEST(IniWrite, ALiveWritersTemporaryFileIsLeftAlone) {
  TempFolder dir;
  const std::string file = dir / "KVL01010.Kdt";
  ASSERT_TRUE(Put(file, "CUENTAS", "NIVELES", "2"));
  const std::string temp = file + ".~estacion2.tmp";
  // The pipe lets the parent wait until the station holds the lock and its temporary file is
  // complete; starting earlier, the write below might get the lock first.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t station = fork();
  ASSERT_GE(station, 0);
  if (station == 0) {
    const std::intptr_t lock = os::openLockFile(file + ".lock");
    if (lock < 0 || !os::tryLock(lock, 0)) _exit(1);
    {
      // The inner block closes the stream, so the full text is in the file before the parent is
      // told and before the rename.
      std::ofstream out(temp, std::ios::binary);
      out << "[CUENTAS]\r\nNIVELES=2\r\nCONSECUTIVO=7\r\n";
    }
    (void)!write(ready[1], "y", 1);
    // Gives the parent time to reach its own write while the lock is still held.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    std::error_code ec;
    // Renamed before the lock is released: the other way round, the waiting write could start from
    // the old file. The error code form does not throw, so a failure still reaches the unlock and
    // is reported by the exit status.
    std::filesystem::rename(temp, file, ec);
    os::unlock(lock, 0);
    _exit(ec ? 1 : 0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  close(ready[0]);
  close(ready[1]);
  EXPECT_TRUE(Put(file, "CUENTAS", "NIVEL1", "3"));
  int status = 0;
  ASSERT_EQ(waitpid(station, &status, 0), station);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the station's rename failed";
  // CONSECUTIVO=7 exists only in the station's version, so its presence shows that the write here
  // read the file after getting the lock. Content read before the wait would give NIVELES and
  // NIVEL1 alone.
  EXPECT_EQ(dir.Read("KVL01010.Kdt"), "[CUENTAS]\r\nNIVELES=2\r\nCONSECUTIVO=7\r\nNIVEL1=3\r\n");
  EXPECT_EQ(FilesBesideLocks(dir.Root()), 1);
}

}  // namespace
}  // namespace kvl::ini
