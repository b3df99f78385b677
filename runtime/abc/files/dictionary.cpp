// The per-thread table managers and the process-wide bindings they are built
// from.
#include "runtime/abc/files/dictionary.h"

#include <atomic>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kvl {

namespace {

struct Factories {
  FileManagerFactory fileManager;
  RelationManagerFactory relationManager;
};

// Written while the program starts (before its threads), read by every thread.
struct Bindings {
  std::mutex mutex;
  std::unordered_map<const storage::TableDesc*, void* (*)()> records;
  std::unordered_map<const storage::TableDesc*, Factories> factories;
  std::vector<const storage::TableDesc*> order;  // empty: registry order
};

Bindings& Shared() {
  static Bindings bindings;
  return bindings;
}

std::atomic<ErrorClass*> errorsInUse{nullptr};

ErrorClass& RuntimeErrors() {
  static ErrorClass errors;
  return errors;
}

struct Entry {
  std::unique_ptr<FileManager> fileManager;
  std::unique_ptr<RelationManager> relationManager;
  FileManager* access = nullptr;
  RelationManager* relate = nullptr;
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
    order.clear();
    std::vector<const storage::TableDesc*> tables;
    {
      Bindings& shared = Shared();
      std::lock_guard<std::mutex> lock(shared.mutex);
      tables = shared.order;
    }
    // Then every other registered table, in registry order.
    for (const storage::TableDesc* table : storage::registry().all()) tables.push_back(table);
    for (const storage::TableDesc* table : tables) {
      if (Entry* made = Find(*table); made != nullptr && made->fileManager) continue;  // listed twice
      Factories factories;
      {
        Bindings& shared = Shared();
        std::lock_guard<std::mutex> lock(shared.mutex);
        auto it = shared.factories.find(table);
        if (it != shared.factories.end()) factories = it->second;
      }
      Entry& entry = entries[table];
      entry.fileManager = factories.fileManager ? factories.fileManager(*table)
                                                : std::make_unique<FileManager>(*table);
      entry.relationManager = factories.relationManager
                                  ? factories.relationManager(*entry.fileManager)
                                  : std::make_unique<RelationManager>(*entry.fileManager);
      order.push_back(table);
    }
    // Every object exists before the first set-up; the Relate references are
    // in place before any Init runs.
    for (const storage::TableDesc* table : order) {
      entries[table].relate = entries[table].relationManager.get();
    }
    for (const storage::TableDesc* table : order) entries[table].relationManager->Init();
    state = State::Built;
  }

  void Kill() {
    if (state != State::Built) return;
    for (const storage::TableDesc* table : order) {
      Entry& entry = entries[table];
      if (entry.relationManager) entry.relationManager->Kill();
      entry.fileManager.reset();
      entry.relationManager.reset();
      entry.access = nullptr;
      entry.relate = nullptr;
    }
    order.clear();
    entries.clear();
    state = State::Killed;
  }

  Entry* Find(const storage::TableDesc& table) {
    auto it = entries.find(&table);
    return it == entries.end() ? nullptr : &it->second;
  }

  State state = State::Never;
  std::unordered_map<const storage::TableDesc*, Entry> entries;
  std::vector<const storage::TableDesc*> order;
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
}

namespace {

// A declaration that names its thread's buffer itself needs no binding.
template <class Desc>
void* DeclaredRecord(const Desc& table) {
  if constexpr (requires { table.threadRecord; }) {
    return table.threadRecord != nullptr ? table.threadRecord() : nullptr;
  } else {
    return nullptr;
  }
}

}  // namespace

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
}

void SetDictionaryOrder(std::vector<const storage::TableDesc*> tables) {
  Bindings& shared = Shared();
  std::lock_guard<std::mutex> lock(shared.mutex);
  shared.order = std::move(tables);
}

void DictionaryInit() { Dictionary().Init(); }
void DictionaryKill() { Dictionary().Kill(); }
bool DictionaryBuilt() { return Dictionary().state == ThreadDictionary::State::Built; }

void AttachErrors(ErrorClass& errors) {
  for (auto& [table, entry] : Dictionary().entries) {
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
  Dictionary().entries[&table].access = manager;
}

void SetRelate(const storage::TableDesc& table, RelationManager* manager) {
  Dictionary().entries[&table].relate = manager;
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
