// The per-thread table managers and the process-wide bindings they are built
// from.
#include "runtime/abc/files/dictionary.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kvl {

namespace {

struct Factories {
  FileManagerFactory fileManager;
  RelationManagerFactory relationManager;
};

// A declaration that names its thread's buffer itself needs no binding.
template <class Desc>
void* DeclaredRecord(const Desc& table) {
  if constexpr (requires { table.threadRecord; }) {
    return table.threadRecord != nullptr ? table.threadRecord() : nullptr;
  } else {
    return nullptr;
  }
}

// What every thread's dictionary is built from: the tables in the order
// their managers are made, with their buffers and classes, and each table's
// place in that order. Shared by the threads, never changed once made.
struct Plan {
  struct Table {
    const storage::TableDesc* desc;
    void* (*record)();  // the buffer's getter, or null
    Factories factories;
  };
  std::vector<Table> tables;
  std::unordered_map<const storage::TableDesc*, std::size_t> place;
};

// Written while the program starts (before its threads), read by every thread.
struct Bindings {
  std::mutex mutex;
  std::unordered_map<const storage::TableDesc*, void* (*)()> records;
  std::unordered_map<const storage::TableDesc*, Factories> factories;
  std::vector<const storage::TableDesc*> order;  // empty: registry order
  std::uint64_t changes = 0;  // of the above
  // The plan made from them, with the changes and registered tables it saw.
  std::shared_ptr<const Plan> plan;
  std::uint64_t planChanges = 0;
  std::size_t planTables = 0;
};

Bindings& Shared() {
  static Bindings bindings;
  return bindings;
}

// The plan for the bindings and registered tables as they stand: made again
// only when they have changed since.
std::shared_ptr<const Plan> CurrentPlan() {
  Bindings& shared = Shared();
  const auto all = storage::registry().all();
  std::lock_guard<std::mutex> lock(shared.mutex);
  if (shared.plan && shared.planChanges == shared.changes && shared.planTables == all.size()) return shared.plan;
  auto plan = std::make_shared<Plan>();
  // These tables first, then every other registered table, in registry order.
  std::vector<const storage::TableDesc*> tables = shared.order;
  tables.insert(tables.end(), all.begin(), all.end());
  plan->tables.reserve(tables.size());
  plan->place.reserve(tables.size());
  for (const storage::TableDesc* table : tables) {
    if (!plan->place.emplace(table, plan->tables.size()).second) continue;  // listed twice
    Plan::Table t{table, nullptr, {}};
    if (auto it = shared.records.find(table); it != shared.records.end()) t.record = it->second;
    if (auto it = shared.factories.find(table); it != shared.factories.end()) t.factories = it->second;
    plan->tables.push_back(std::move(t));
  }
  shared.plan = std::move(plan);
  shared.planChanges = shared.changes;
  shared.planTables = all.size();
  return shared.plan;
}

std::atomic<ErrorClass*> errorsInUse{nullptr};

ErrorClass& RuntimeErrors() {
  static ErrorClass errors;
  return errors;
}

struct Entry {
  FileManager* fileManager = nullptr;  // the managers made for the table
  RelationManager* relationManager = nullptr;
  std::unique_ptr<FileManager> ownFile;  // made by the table's own classes
  std::unique_ptr<RelationManager> ownRelation;
  FileManager* access = nullptr;
  RelationManager* relate = nullptr;
};

// The managers of a table with the generic classes, made side by side with
// those of the other such tables: one allocation for the whole dictionary.
struct Generic {
  FileManager file;
  RelationManager relation;
  Generic(const storage::TableDesc& desc, void* buffer) : file(desc, buffer), relation(file) {}
};

class ThreadDictionary {
 public:
  enum class State { Never, Building, Built, Killed };

  ~ThreadDictionary() {
    if (state == State::Built) Kill();
  }

  void Init() {
    if (state == State::Building || state == State::Built) return;
    state = State::Building;
    plan = CurrentPlan();
    const std::size_t n = plan->tables.size();
    built = std::vector<Entry>(n);
    generic = std::make_unique<std::optional<Generic>[]>(n);
    // A reference set before the dictionary was built stays in place.
    for (auto it = others.begin(); it != others.end();) {
      const auto at = plan->place.find(it->first);
      if (at == plan->place.end()) {
        ++it;
        continue;
      }
      built[at->second].access = it->second.access;
      built[at->second].relate = it->second.relate;
      it = others.erase(it);
    }
    for (std::size_t i = 0; i < n; ++i) {
      const Plan::Table& table = plan->tables[i];
      Entry& entry = built[i];
      const Factories& own = table.factories;
      if (!own.fileManager && !own.relationManager) {
        // The thread's buffer, as the manager's Init would ask for it.
        void* buffer = DeclaredRecord(*table.desc);
        if (buffer == nullptr && table.record != nullptr) buffer = table.record();
        Generic& made = generic[i].emplace(*table.desc, buffer);
        entry.fileManager = &made.file;
        entry.relationManager = &made.relation;
        continue;
      }
      entry.ownFile = own.fileManager ? own.fileManager(*table.desc) : std::make_unique<FileManager>(*table.desc);
      entry.ownRelation = own.relationManager ? own.relationManager(*entry.ownFile)
                                              : std::make_unique<RelationManager>(*entry.ownFile);
      entry.fileManager = entry.ownFile.get();
      entry.relationManager = entry.ownRelation.get();
    }
    // Every object exists before the first set-up; the Relate references are
    // in place before any Init runs.
    for (Entry& entry : built) entry.relate = entry.relationManager;
    for (Entry& entry : built) entry.relationManager->Init();
    state = State::Built;
  }

  void Kill() {
    if (state != State::Built) return;
    for (std::size_t i = 0; i < built.size(); ++i) {
      Entry& entry = built[i];
      if (entry.relationManager) entry.relationManager->Kill();
      entry.ownFile.reset();
      entry.ownRelation.reset();
      generic[i].reset();
      entry.fileManager = nullptr;
      entry.relationManager = nullptr;
      entry.access = nullptr;
      entry.relate = nullptr;
    }
    built.clear();
    generic.reset();
    others.clear();
    plan.reset();
    state = State::Killed;
  }

  Entry* Find(const storage::TableDesc& table) {
    if (plan) {
      const auto at = plan->place.find(&table);
      if (at != plan->place.end() && at->second < built.size()) return &built[at->second];
    }
    auto it = others.find(&table);
    return it == others.end() ? nullptr : &it->second;
  }

  // The table's entry, made when it has none.
  Entry& Slot(const storage::TableDesc& table) {
    if (Entry* entry = Find(table)) return *entry;
    return others[&table];
  }

  State state = State::Never;
  std::shared_ptr<const Plan> plan;  // what the dictionary was built from
  std::vector<Entry> built;          // by the plan's places
  std::unique_ptr<std::optional<Generic>[]> generic;  // by the same places
  std::unordered_map<const storage::TableDesc*, Entry> others;  // tables outside the plan
};

ThreadDictionary& Dictionary() {
  thread_local ThreadDictionary dictionary;
  return dictionary;
}

ThreadDictionary& BuiltDictionary() {
  ThreadDictionary& dictionary = Dictionary();
  if (dictionary.state == ThreadDictionary::State::Never) dictionary.Init();
  return dictionary;
}

}  // namespace

ErrorClass& ErrorsInUse() {
  ErrorClass* errors = errorsInUse.load();
  return errors != nullptr ? *errors : RuntimeErrors();
}

void SetErrorsInUse(ErrorClass* errors) { errorsInUse.store(errors); }

void BindRecord(const storage::TableDesc& table, void* (*getter)()) {
  Bindings& shared = Shared();
  std::lock_guard<std::mutex> lock(shared.mutex);
  shared.records[&table] = getter;
  ++shared.changes;
}

void* ThreadRecord(const storage::TableDesc& table) {
  if (void* record = DeclaredRecord(table)) return record;
  void* (*getter)() = nullptr;
  {
    Bindings& shared = Shared();
    std::lock_guard<std::mutex> lock(shared.mutex);
    auto it = shared.records.find(&table);
    if (it != shared.records.end()) getter = it->second;
  }
  return getter != nullptr ? getter() : nullptr;
}

void RegisterManagers(const storage::TableDesc& table, FileManagerFactory fileManager,
                      RelationManagerFactory relationManager) {
  Bindings& shared = Shared();
  std::lock_guard<std::mutex> lock(shared.mutex);
  shared.factories[&table] = Factories{std::move(fileManager), std::move(relationManager)};
  ++shared.changes;
}

void SetDictionaryOrder(std::vector<const storage::TableDesc*> tables) {
  Bindings& shared = Shared();
  std::lock_guard<std::mutex> lock(shared.mutex);
  shared.order = std::move(tables);
  ++shared.changes;
}

void DictionaryInit() { Dictionary().Init(); }
void DictionaryKill() { Dictionary().Kill(); }
bool DictionaryBuilt() { return Dictionary().state == ThreadDictionary::State::Built; }

void AttachErrors(ErrorClass& errors) {
  for (Entry& entry : Dictionary().built) {
    if (entry.fileManager) entry.fileManager->SetErrors(errors);
  }
}

FileManager* AccessOf(const storage::TableDesc& table) {
  Entry* entry = BuiltDictionary().Find(table);
  return entry != nullptr ? entry->access : nullptr;
}

RelationManager* RelateOf(const storage::TableDesc& table) {
  Entry* entry = BuiltDictionary().Find(table);
  return entry != nullptr ? entry->relate : nullptr;
}

void SetAccess(const storage::TableDesc& table, FileManager* manager) {
  Dictionary().Slot(table).access = manager;
}

void SetRelate(const storage::TableDesc& table, RelationManager* manager) {
  Dictionary().Slot(table).relate = manager;
}

void ClearAccess(const storage::TableDesc& table, const FileManager* manager) {
  if (Entry* entry = Dictionary().Find(table); entry != nullptr && entry->access == manager) {
    entry->access = nullptr;
  }
}

void ClearRelate(const storage::TableDesc& table, const RelationManager* manager) {
  if (Entry* entry = Dictionary().Find(table); entry != nullptr && entry->relate == manager) {
    entry->relate = nullptr;
  }
}

}  // namespace kvl
