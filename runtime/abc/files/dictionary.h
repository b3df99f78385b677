#pragma once
// The per-thread set of table managers.
//
// Every thread has, for every declared table (storage::registry()), one file
// manager and one relation manager. DictionaryInit builds the calling thread's
// (all objects first, in registry order, then the set-up of each: the relation
// manager's Init, which sets up the file manager); DictionaryKill kills and
// frees them in the same order. The order is the registry's unless the
// program puts tables of its own first (SetDictionaryOrder). A thread that uses a manager before its
// dictionary is built gets it built then; a thread that ends with its
// dictionary built has it killed.
//
// The references `Access:KVL00500` and `Relate:KVL00500` of the table code are
// Access::KVL00500 and Relate::KVL00500: constant objects that resolve to the
// calling thread's manager (null once the thread's dictionary is killed).
// Generated code declares them per table:
//
//   namespace Access { inline constexpr kvl::AccessRef KVL00500{desc::KVL00500}; }
//   namespace Relate { inline constexpr kvl::RelateRef KVL00500{desc::KVL00500}; }
//
// and binds each table's per-thread record buffer:
//
//   kvl::BindRecord(desc::KVL00500, [] () -> void* { return &MOT; });
//
// A table whose managers depart from the generic ones registers its classes
// (RegisterManagers) before the first thread's dictionary is built.
//
// Namespace: kvl.

#include <functional>
#include <memory>
#include <vector>

#include "runtime/abc/error/error_class.h"
#include "runtime/abc/files/file_manager.h"
#include "runtime/abc/files/relation_manager.h"
#include "runtime/storage/schema.h"

namespace kvl {

// The error manager handed to every file manager when it is set up. Until one
// is set, a manager of the runtime's own.
ErrorClass& ErrorsInUse();
void SetErrorsInUse(ErrorClass* errors);

// The calling thread's record buffer of a table: getter() is called on the
// thread that asks. Process-wide; bind before the managers are built.
void BindRecord(const storage::TableDesc& table, void* (*getter)());
// The calling thread's buffer of a table, or null when none is bound.
void* ThreadRecord(const storage::TableDesc& table);

// Classes of a table's own managers.
using FileManagerFactory = std::function<std::unique_ptr<FileManager>(const storage::TableDesc&)>;
using RelationManagerFactory = std::function<std::unique_ptr<RelationManager>(FileManager&)>;
// Either may be empty (the generic class).
void RegisterManagers(const storage::TableDesc& table, FileManagerFactory fileManager,
                      RelationManagerFactory relationManager);

// The order in which every thread's managers are made, set up and killed:
// these tables first, then every other registered table in registry order.
// Process-wide; set before the threads that use it start.
void SetDictionaryOrder(std::vector<const storage::TableDesc*> tables);

// The calling thread's dictionary.
void DictionaryInit();
void DictionaryKill();
bool DictionaryBuilt();
// Attaches an error manager to every file manager of the calling thread.
void AttachErrors(ErrorClass& errors);

// The calling thread's managers of a table (null when none). Builds the
// thread's dictionary when it was never built.
FileManager* AccessOf(const storage::TableDesc& table);
RelationManager* RelateOf(const storage::TableDesc& table);
// The references themselves, as the managers' Init and Kill set them.
void SetAccess(const storage::TableDesc& table, FileManager* manager);
void SetRelate(const storage::TableDesc& table, RelationManager* manager);
// Clears a reference when it still points at manager.
void ClearAccess(const storage::TableDesc& table, const FileManager* manager);
void ClearRelate(const storage::TableDesc& table, const RelationManager* manager);

// `Access:` + label.
class AccessRef {
 public:
  constexpr explicit AccessRef(const storage::TableDesc& table) : table_(&table) {}
  FileManager* get() const { return AccessOf(*table_); }
  FileManager* operator->() const { return get(); }
  FileManager& operator*() const { return *get(); }
  operator FileManager*() const { return get(); }  // NOLINT: a reference like the platform's
  const storage::TableDesc& table() const { return *table_; }

 private:
  const storage::TableDesc* table_;
};

// `Relate:` + label.
class RelateRef {
 public:
  constexpr explicit RelateRef(const storage::TableDesc& table) : table_(&table) {}
  RelationManager* get() const { return RelateOf(*table_); }
  RelationManager* operator->() const { return get(); }
  RelationManager& operator*() const { return *get(); }
  operator RelationManager*() const { return get(); }  // NOLINT
  const storage::TableDesc& table() const { return *table_; }

 private:
  const storage::TableDesc* table_;
};

}  // namespace kvl
