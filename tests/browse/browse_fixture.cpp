// Fixture of the list and form tests.
#include "tests/browse/browse_fixture.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>

#include "runtime/abc/files/dictionary.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/storage/storage.h"
#include "support/pg_server.h"

namespace kvl::browse_schema {

namespace {
const char* kWords[] = {"ACEITE", "BALATA", "CADENA", "DISCO", "EMBRAGUE", "FILTRO", "GATO", "HULE",
                        "JUNTA", "LLANTA", "MANGUERA", "NIPLE", "ÑANDÚ", "PERNO", "QUINCE", "RESORTE",
                        "SELLO", "TUERCA", "UNIÓN", "VÁLVULA", "ZAPATA"};
constexpr int kWordCount = sizeof(kWords) / sizeof(kWords[0]);

// The test runner starts each test in its own process, several at once: the one
// that finds the shared folder incomplete fills it while the others wait, instead
// of reading it half-filled or emptying it under them.
class FolderLock {
 public:
  explicit FolderLock(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_CREAT, 0644)) {
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_;
};
}  // namespace

std::string ArticleName(int i) {
  // Names sort apart from the ids: a word, then a number scattered by i.
  char num[16];
  std::snprintf(num, sizeof num, "%07d", static_cast<int>((static_cast<long long>(i) * 7919) % 1000003));
  return std::string(kWords[(i * 13) % kWordCount]) + " " + num;
}

int ArticleFamily(int i) { return i % kFamilies + 1; }

void BindTestRecords() {
  static std::once_flag once;
  std::call_once(once, [] {
    kvl::BindRecord(desc::BRW00100, []() -> void* { return &ART; });
    kvl::BindRecord(desc::BRW00200, []() -> void* { return &FAM; });
    kvl::BindRecord(desc::BRW00300, []() -> void* { return &DOC; });
    kvl::BindRecord(desc::BRW00310, []() -> void* { return &LIN; });
    kvl::BindRecord(desc::BRW00400, []() -> void* { return &TIP; });
    kvl::BindRecord(desc::BRW00500, []() -> void* { return &REM; });
    kvl::BindRecord(desc::BRW00510, []() -> void* { return &PAR; });
    kvl::BindRecord(desc::BRW00520, []() -> void* { return &CAR; });
  });
}

void SetSlots(const std::string& folder) {
  const char* files[] = {"BRW00100.Kdt", "BRW00200.Kdt", "BRW00300.Kdt", "BRW00310.Kdt",
                         "BRW00400.Kdt", "BRW00500.Kdt", "BRW00510.Kdt", "BRW00520.Kdt"};
  for (int i = 0; i < 8; ++i) GLO.COM[i + 1] = folder + "/" + files[i];
}

const std::string& BigFolder() {
  static std::string folder = [] {
    // On the test server (the "pg." run) a folder of its own, whose schema
    // lives as long as the server.
    const bool server = test::onServer();
    std::string f = std::string(KAVREL_TEST_OUTPUT) + (server ? "/browse-million-pg" : "/browse-million");
    std::filesystem::create_directories(f);
    FolderLock lock(f + ".lock");
    if (server) {
      test::keepOnServer(f, "browse_million");
      if (::testing::Test::HasFatalFailure()) return f;
    }
    BRW00100 art;
    BRW00200 fam;
    storage::Table a(desc::BRW00100, &art), m(desc::BRW00200, &fam);
    if (!a.open(f + "/BRW00100.Kdt") || !m.open(f + "/BRW00200.Kdt")) return f;
    if (a.records() == kBigRows && m.records() == kFamilies) return f;
    a.empty();
    m.empty();
    storage::logout(60, {&a, &m});
    for (int i = 1; i <= kFamilies; ++i) {
      fam.BRW00201 = static_cast<ULONG>(i);
      fam.BRW00202 = "FAMILIA " + std::to_string(i);
      m.add();
    }
    if (server) {
      // On the server a thousand articles a statement: one add at a time is
      // a round trip each, minutes for the million.
      storage::commit();
      storage::pg::ServerPlace place;
      storage::pg::Connection c;
      storage::Error err;
      bool ok = storage::pg::readConnectionFile(f, place, err) && c.open(place, err) && c.exec("BEGIN", err);
      const std::string head = "INSERT INTO " + storage::pg::quoteName(place.schema, "BRW00100") +
                               "(\"BRW00101\", \"BRW00102\", \"BRW00103\", \"BRW00104\") VALUES ";
      constexpr int kBatch = 1000;
      for (int from = 1; ok && from <= kBigRows; from += kBatch) {
        std::string sql = head;
        storage::pg::Params p;
        int n = 0;
        for (int i = from; i < from + kBatch && i <= kBigRows; ++i, ++n) {
          if (n) sql += ", ";
          sql += "($" + std::to_string(4 * n + 1) + "::int8, $" + std::to_string(4 * n + 2) + "::text, $" +
                 std::to_string(4 * n + 3) + "::int8, $" + std::to_string(4 * n + 4) + "::int8)";
          p.add(std::int64_t{i}).add(ArticleName(i)).add(std::int64_t{ArticleFamily(i)}).add(std::int64_t{i % 999900});
        }
        ok = c.run(sql, p, nullptr, err);
      }
      ok = ok && c.exec("COMMIT", err) &&
           c.exec("VACUUM (ANALYZE) " + storage::pg::quoteName(place.schema, "BRW00100") + ", " +
                      storage::pg::quoteName(place.schema, "BRW00200"),
                  err);
      EXPECT_TRUE(ok) << err.text;
      return f;
    }
    for (int i = 1; i <= kBigRows; ++i) {
      art.BRW00101 = static_cast<ULONG>(i);
      art.BRW00102 = ArticleName(i);
      art.BRW00103 = static_cast<ULONG>(ArticleFamily(i));
      art.BRW00104.SetScaled(i % 999900);
      a.add();
      if (i % 100000 == 0) {
        storage::commit();
        storage::logout(60, {&a, &m});
      }
    }
    storage::commit();
    return f;
  }();
  return folder;
}

void BrowseTest::SetUp() {
  BindTestRecords();
  server = std::make_shared<ui::HeadlessServer>();
  ui::SetWindowServer(server);
  kvl::UseWindowMessageSink();
  errors.SetHaltHandler([](int) {});
  kvl::SetErrorsInUse(&errors);
  kvl::DictionaryInit();
  folder = OwnFolder();
  if (HasFatalFailure()) return;
  SetSlots(folder);
}

void BrowseTest::TearDown() {
  EXPECT_TRUE(server->Shutdown()) << "procedure threads still running";
  ui::SetWindowServer(nullptr);
  kvl::DictionaryKill();
  kvl::SetErrorsInUse(nullptr);
}

std::string BrowseTest::OwnFolder() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string f = kvl::test::testOutput() + "/browse/" + info->test_suite_name() + "." + info->name();
  std::filesystem::remove_all(f);
  std::filesystem::create_directories(f);
  // On the test server (the "pg." run) the folder's tables live in a fresh
  // schema of their own.
  if (test::onServer()) test::putOnServer(f);
  return f;
}

}  // namespace kvl::browse_schema
