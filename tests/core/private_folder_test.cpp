// Private work folders: made fresh, owner-only, gone afterwards.
#include "runtime/core/private_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "core/temp_folder.h"
#include "runtime/core/process.h"

namespace kvl::path::private_folder_test {
namespace {

namespace fs = std::filesystem;

// The system's temporary folder pointed at a folder of the test's own.
class TemporaryHere {
 public:
  explicit TemporaryHere(const fs::path& folder) {
    if (const char* t = std::getenv("TMPDIR")) saved_ = t;
    setenv("TMPDIR", folder.c_str(), 1);
  }
  ~TemporaryHere() {
    if (saved_.empty()) unsetenv("TMPDIR");
    else setenv("TMPDIR", saved_.c_str(), 1);
  }

 private:
  std::string saved_;
};

TEST(PrivateFolder, OwnerOnlyAndRemovedWithWhatItHolds) {
  test::TempFolder temp;
  TemporaryHere here(temp.Root());
  fs::path made;
  {
    PrivateFolder a("sello"), b("sello");
    ASSERT_TRUE(a.Made()) << a.Error();
    ASSERT_TRUE(b.Made()) << b.Error();
    EXPECT_NE(a.Folder(), b.Folder());
    EXPECT_EQ(a.Folder().parent_path(), temp.Root());
    EXPECT_EQ(a.Folder().filename().string().rfind("sello-", 0), 0u);
    EXPECT_EQ(fs::status(a.Folder()).permissions() & fs::perms::all, fs::perms::owner_all);
    const std::string bytes = std::string("dos\r\nlíneas\0fin", 16);
    ASSERT_TRUE(a.Write("datos.txt", bytes));
    std::ifstream in(a.File("datos.txt"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
    EXPECT_EQ(fs::status(a.File("datos.txt")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(b.Write("otro.txt", "x"));
    EXPECT_TRUE(b.Remove());
    EXPECT_FALSE(b.Made());
    EXPECT_FALSE(b.Write("otro.txt", "x")) << "a removed folder takes nothing";
    made = a.Folder();
  }
  EXPECT_FALSE(fs::exists(made));
  EXPECT_TRUE(fs::is_empty(temp.Root()));
}

// A process that ends with std::_Exit removes its folders first; the objects
// that still stand afterwards have nothing left to remove.
TEST(PrivateFolder, AllOfTheProcessRemovedAtOnce) {
  test::TempFolder temp;
  TemporaryHere here(temp.Root());
  PrivateFolder a("vista"), b("grafica");
  ASSERT_TRUE(a.Made() && b.Made());
  ASSERT_TRUE(a.Write("1.png", "x"));
  RemoveAllPrivateFolders();
  EXPECT_TRUE(fs::is_empty(temp.Root()));
  EXPECT_FALSE(a.Made());
  EXPECT_FALSE(b.Made());
  {
    PrivateFolder c("vista");
    ASSERT_TRUE(c.Made());
  }
  RemoveAllPrivateFolders();  // c is gone and no longer listed
  EXPECT_TRUE(fs::is_empty(temp.Root()));
}

TEST(PrivateFolder, AMissingTemporaryFolderIsSaid) {
  test::TempFolder temp;
  TemporaryHere here(temp.Root() / "no-existe");
  PrivateFolder f;
  EXPECT_FALSE(f.Made());
  EXPECT_FALSE(f.Error().empty());
  EXPECT_FALSE(f.Write("x", "y"));
}

TEST(ProcessExplain, WhyARunFailed) {
  process::Result notStarted;
  notStarted.error = "no such program";
  EXPECT_EQ(process::Explain(notStarted), "no such program");
  process::Result late;
  late.started = late.timedOut = true;
  EXPECT_EQ(process::Explain(late), "no terminó a tiempo");
  process::Result said;
  said.started = true;
  said.exitCode = 1;
  said.errors = "\r\n  \nuno  \r\ndos\ntres\ncuatro\n";
  EXPECT_EQ(process::Explain(said), "uno\ndos\ntres");
  said.errors.clear();
  EXPECT_EQ(process::Explain(said), "terminó con el código 1");
}

}  // namespace
}  // namespace kvl::path
