// The load of the library, its entry points and every thread's managers.
// KVLGEN_INIT acts once per process, so each scenario runs in a process of
// its own.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <iostream>

#include "data/frame/globals.h"
#include "data/frame/kvlgen.h"
#include "data/frame/modules.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/traffic_aliases.h"
#include "runtime/ui/thread.h"

namespace kvl::test::lifecycle_test {

namespace {

// Ends the scenario's process: 0 when every check held.
[[noreturn]] void Finish(bool ok) { std::exit(ok ? 0 : 1); }

#define REQUIRE(cond)                                         \
  do {                                                        \
    if (!(cond)) {                                            \
      std::cerr << __LINE__ << ": failed: " #cond << std::endl; \
      Finish(false);                                          \
    }                                                         \
  } while (0)

// The error manager of a table's file manager on the calling thread.
ErrorClass* ErrorsOfThisThread() { return &Access::KVL00500->Errors(); }

// What a thread started now sees of its own managers while it runs, after
// waiting for go.
struct ThreadView {
  std::promise<void> started;
  std::shared_future<void> go;
  std::atomic<ErrorClass*> errors{nullptr};
  std::atomic<FileManager*> manager{nullptr};
  std::atomic<bool> nullAfterKill{false};
};

void StartWatcher(ThreadView& view) {
  ui::START([&view] {
    view.manager = Access::KVL00500.get();
    view.started.set_value();
    view.go.wait();
    view.errors = ErrorsOfThisThread();
    DictionaryThreadKill();
    view.nullAfterKill = Access::KVL00500.get() == nullptr && Relate::KVL00500.get() == nullptr;
  });
  view.started.get_future().wait();
}

void WaitThreads() { REQUIRE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10))); }

}  // namespace

void ScenarioTheLoadLeavesTheLibrarysOwnObjectsInUse() {
  DllInitializer& load = KvlGenLoad();
  REQUIRE(KvlGenLibrary().errorsInUse == &load.OwnErrors());
  REQUIRE(KvlGenLibrary().settingsInUse == &load.OwnSettings());
  REQUIRE(load.OwnSettings().FileName().ends_with("KvlGen.INI"));
  REQUIRE(!KvlGenLibrary().initialised);
  REQUIRE(ui::THREAD() == 1);
  // Thread 1's managers exist and take the library's error manager;
  // its thread hooks build nothing again.
  FileManager* before = Access::KVL00500.get();
  REQUIRE(before != nullptr);
  REQUIRE(ErrorsOfThisThread() == &load.OwnErrors());
  DictionaryThreadInit();
  REQUIRE(Access::KVL00500.get() == before);
  // The fuzzy matcher ignores case and matches inside words.
  REQUIRE(load.Fuzzy().Match("TRACTOCAMION Kenworth", "camion") == 100);
  GLO.VERSION = 3;
  AcercaDeKvlGen();
  REQUIRE(GLO.VERSION == 14);
  AcercaDeKvlGen();
  REQUIRE(GLO.VERSION == 14);
  Finish(true);
}

void ScenarioTheFirstInitHandsOverTheProgramsObjectsOnce() {
  ErrorClass program, other;
  INIClass settings("Kavrel.INI"), otherSettings("Otro.INI");
  // A thread started before the first initialisation.
  std::promise<void> go;
  ThreadView early;
  early.go = go.get_future().share();
  StartWatcher(early);
  REQUIRE(early.manager.load() != nullptr);

  KVLGEN_KILL();  // a shut-down first does not stop the initialisation
  KVLGEN_INIT(&program, &settings);
  REQUIRE(KvlGenLibrary().initialised);
  REQUIRE(KvlGenLibrary().shutDown);
  REQUIRE(KvlGenLibrary().errorsInUse == &program);
  REQUIRE(KvlGenLibrary().settingsInUse == &settings);
  REQUIRE(ErrorsOfThisThread() == &program);
  REQUIRE(&Access::KVL90100->Errors() == &program);

  KVLGEN_INIT(&other, &otherSettings);  // later calls change nothing
  REQUIRE(KvlGenLibrary().errorsInUse == &program);
  REQUIRE(KvlGenLibrary().settingsInUse == &settings);
  REQUIRE(ErrorsOfThisThread() == &program);

  // A thread started after it takes the program's.
  std::promise<void> go2;
  ThreadView late;
  late.go = go2.get_future().share();
  StartWatcher(late);
  go.set_value();
  go2.set_value();
  WaitThreads();
  REQUIRE(early.errors.load() == &KvlGenLoad().OwnErrors());
  REQUIRE(late.errors.load() == &program);
  REQUIRE(late.manager.load() != early.manager.load());
  REQUIRE(early.nullAfterKill && late.nullAfterKill);
  // Thread 1's managers are untouched by the others' ends.
  REQUIRE(Access::KVL00500.get() != nullptr);
  REQUIRE(ErrorsOfThisThread() == &program);
  Finish(true);
}

void ScenarioAnInitWithNoObjectsKeepsTheLibrarysOwn() {
  ErrorClass program;
  KVLGEN_INIT(nullptr, nullptr);
  REQUIRE(KvlGenLibrary().initialised);
  REQUIRE(KvlGenLibrary().errorsInUse == &KvlGenLoad().OwnErrors());
  REQUIRE(KvlGenLibrary().settingsInUse == &KvlGenLoad().OwnSettings());
  REQUIRE(ErrorsOfThisThread() == &KvlGenLoad().OwnErrors());
  KVLGEN_INIT(&program, nullptr);  // acted already
  REQUIRE(KvlGenLibrary().errorsInUse == &KvlGenLoad().OwnErrors());
  Finish(true);
}

// Records the order the relation managers are set up and killed in.
std::vector<const storage::TableDesc*> setUp, killed;
bool lastExistedAtFirstSetUp = false;

class RecordingRelations : public RelationManager {
 public:
  using RelationManager::RelationManager;
  void Init() override {
    if (setUp.empty()) lastExistedAtFirstSetUp = Relate::KVL03980.get() != nullptr;
    setUp.push_back(&Me().Desc());
    RelationManager::Init();
  }
  void Kill() override {
    killed.push_back(&Me().Desc());
    RelationManager::Kill();
  }
};

void ScenarioManagersAreBuiltAndKilledModuleByModule() {
  std::vector<const storage::TableDesc*> order = DictionaryTableOrder();
  for (const storage::TableDesc* table : order)
    RegisterManagers(*table, nullptr,
                     [](FileManager& file) { return std::make_unique<RecordingRelations>(file); });
  DictionaryKill();
  setUp.clear();
  DictionaryInit();
  REQUIRE(setUp == order);
  // Every relation manager existed before the first set-up ran: the first
  // table set up already finds the last table's manager.
  REQUIRE(lastExistedAtFirstSetUp);
  DictionaryKill();
  REQUIRE(killed == order);  // the order of set-up, not reversed
  REQUIRE(Access::KVL00500.get() == nullptr && Relate::KVL00500.get() == nullptr);

  // A started thread builds its own at its start and its end disposes them;
  // this thread's managers are untouched.
  DictionaryInit();
  FileManager* mine = Access::KVL00500.get();
  setUp.clear();
  killed.clear();
  ui::START([] {});
  WaitThreads();
  REQUIRE(setUp == order);
  REQUIRE(killed == order);
  REQUIRE(Access::KVL00500.get() == mine);
  Finish(true);
}

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(LifecycleTest, TheLoadLeavesTheLibrarysOwnObjectsInUse) {
  EXPECT_EXIT(ScenarioTheLoadLeavesTheLibrarysOwnObjectsInUse(), ::testing::ExitedWithCode(0), "");
}

TEST_F(LifecycleTest, TheFirstInitHandsOverTheProgramsObjectsOnce) {
  EXPECT_EXIT(ScenarioTheFirstInitHandsOverTheProgramsObjectsOnce(), ::testing::ExitedWithCode(0), "");
}

TEST_F(LifecycleTest, AnInitWithNoObjectsKeepsTheLibrarysOwn) {
  EXPECT_EXIT(ScenarioAnInitWithNoObjectsKeepsTheLibrarysOwn(), ::testing::ExitedWithCode(0), "");
}

TEST_F(LifecycleTest, ManagersAreBuiltAndKilledModuleByModule) {
  EXPECT_EXIT(ScenarioManagersAreBuiltAndKilledModuleByModule(), ::testing::ExitedWithCode(0), "");
}

}  // namespace kvl::test
