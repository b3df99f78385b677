// The generic relation manager: relations from the declaration, deletion with
// its cascading dependants and key changes carried into them, in one
// transaction.
#include "runtime/abc/files/relation_manager.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "runtime/abc/files/dictionary.h"

namespace kvl {

using storage::ErrorCode;
using storage::FieldDesc;
using storage::Rule;

namespace {

// Deeper than this the relations run in a circle.
constexpr int kMaxDepth = 64;

// The declared relations between the registered tables, indexed once (again
// when more tables have been registered since), instead of every manager of
// every thread searching all relations of all tables.
struct DeclaredIndex {
  std::mutex lock;
  std::size_t indexed = static_cast<std::size_t>(-1);
  // The parents of each table, one entry per relation that names it as
  // dependant, in registration order.
  std::unordered_map<const storage::TableDesc*, std::vector<const storage::TableDesc*>> parents;
  // Every table reachable from a table, built on first use.
  std::unordered_map<const storage::TableDesc*, std::shared_ptr<const std::vector<const storage::TableDesc*>>> reach;

  // Called with the lock held.
  void Refresh() {
    const auto all = storage::registry().all();
    if (indexed == all.size()) return;
    parents.clear();
    reach.clear();
    for (const storage::TableDesc* parent : all)
      for (const storage::RelationDesc& rel : parent->relations) parents[rel.dependant].push_back(parent);
    indexed = all.size();
  }
};

DeclaredIndex& Declared() {
  static DeclaredIndex* index = new DeclaredIndex;  // threads may end after static destruction
  return *index;
}

std::vector<const storage::TableDesc*> ParentsOf(const storage::TableDesc& table) {
  DeclaredIndex& index = Declared();
  std::lock_guard guard(index.lock);
  index.Refresh();
  const auto found = index.parents.find(&table);
  return found == index.parents.end() ? std::vector<const storage::TableDesc*>{} : found->second;
}

// The tables reachable from table through the declared relations, on both
// sides, the table first, in the order a walk of the generic managers'
// relations reaches them (a relation without the dependant's key is declared
// on the parent side only).
std::shared_ptr<const std::vector<const storage::TableDesc*>> DeclaredReach(const storage::TableDesc& table) {
  DeclaredIndex& index = Declared();
  std::lock_guard guard(index.lock);
  index.Refresh();
  auto& known = index.reach[&table];
  if (known) return known;
  auto reached = std::make_shared<std::vector<const storage::TableDesc*>>();
  std::unordered_set<const storage::TableDesc*> seen{&table};
  reached->push_back(&table);
  const auto reach = [&](const storage::TableDesc* t) {
    if (seen.insert(t).second) reached->push_back(t);
  };
  for (std::size_t i = 0; i < reached->size(); ++i) {
    const storage::TableDesc* t = (*reached)[i];
    for (const storage::RelationDesc& rel : t->relations)
      if (rel.dependantKey != nullptr) reach(rel.dependant);
    if (const auto p = index.parents.find(t); p != index.parents.end())
      for (const storage::TableDesc* parent : p->second) reach(parent);
  }
  known = std::move(reached);
  return known;
}

// Whether a deletion of the manager's records reaches other tables.
bool ActsOnDelete(RelationManager& manager) {
  const auto& relations = manager.Relations();
  return std::any_of(relations.begin(), relations.end(), [](const RelationManager::Relation& r) {
    return r.parentSide && r.onDelete != Rule::None;
  });
}

const FieldDesc& FieldOf(const storage::TableDesc& t, int index) {
  return t.stored().fields[static_cast<std::size_t>(index)];
}

// Copies a linked value into a field of another table; texts and numbers meet
// through the value's text.
void CopyLinked(const FieldDesc& to, void* toRec, const FieldDesc& from, const void* fromRec) {
  if (storage::IsText(to.type) == storage::IsText(from.type) &&
      storage::copyField(to, toRec, from, fromRec)) {
    return;
  }
  storage::setFieldText(to, toRec, storage::fieldText(from, fromRec));
}

}  // namespace

RelationManager::RelationManager(FileManager& fileManager) : me_(&fileManager) {}

RelationManager::~RelationManager() = default;

void RelationManager::Own(std::unique_ptr<FileManager> fileManager) {
  owned_ = std::move(fileManager);
  if (owned_) me_ = owned_.get();
}

// --- Set-up ---------------------------------------------------------------------

void RelationManager::Init() {
  me_->Init();
  UseLogout = true;
  initialised_ = true;
  SetRelate(me_->Desc(), this);
  if (me_->Desc().isAlias() && aliasOf_ == nullptr) {
    if (RelationManager* base = RelateOf(*me_->Desc().base)) SetAlias(*base);
  }
}

void RelationManager::Kill() {
  opens_ = 0;
  related_.clear();
  me_->Kill();
  relations_.clear();
  relationsDeclared_ = false;
  ownRelations_ = false;
  ClearRelate(me_->Desc(), this);
}

void RelationManager::DeferedAddRelations() {
  const storage::TableDesc& desc = me_->Desc();
  for (const storage::RelationDesc& rel : desc.relations) {
    RelationManager* dependant = RelateOf(*rel.dependant);
    if (dependant == nullptr || rel.dependantKey == nullptr) continue;
    AddRelation(*dependant, rel.onChange, rel.onDelete, *rel.dependantKey);
    for (const storage::LinkDesc& link : rel.links) {
      AddRelationLink(link.parentField, link.dependantField);
    }
  }
  for (const storage::TableDesc* parent : ParentsOf(desc))
    if (RelationManager* manager = RelateOf(*parent)) AddRelation(*manager);
}

void RelationManager::AddRelation(RelationManager& dependant, Rule onChange, Rule onDelete,
                                  const storage::KeyDesc& dependantKey) {
  if (!declaring_) ownRelations_ = true;
  Relation relation;
  relation.other = &dependant;
  relation.parentSide = true;
  relation.onChange = onChange;
  relation.onDelete = onDelete;
  relation.key = &dependantKey;
  relations_.push_back(std::move(relation));
}

void RelationManager::AddRelation(RelationManager& parent) {
  if (!declaring_) ownRelations_ = true;
  Relation relation;
  relation.other = &parent;
  relations_.push_back(std::move(relation));
}

void RelationManager::AddRelationLink(int parentField, int dependantField) {
  if (relations_.empty() || !relations_.back().parentSide) return;
  relations_.back().links.push_back(storage::LinkDesc{parentField, dependantField});
}

void RelationManager::AddRelationLink(std::string_view parentField,
                                      std::string_view dependantField) {
  if (relations_.empty() || !relations_.back().parentSide) return;
  const int parent = me_->Stored().findField(parentField);
  const int dependant = relations_.back().other->Me().Stored().findField(dependantField);
  if (parent >= 0 && dependant >= 0) AddRelationLink(parent, dependant);
}

void RelationManager::EnsureRelations() {
  if (relationsDeclared_ || declaring_) return;
  declaring_ = true;
  DeferedAddRelations();
  declaring_ = false;
  relationsDeclared_ = true;
}

const std::vector<RelationManager::Relation>& RelationManager::Relations() {
  EnsureRelations();
  return relations_;
}

bool RelationManager::ReachDeclared(std::vector<RelationManager*>& reached) {
  const auto tables = DeclaredReach(me_->Desc());
  reached.clear();
  reached.reserve(tables->size());
  for (const storage::TableDesc* table : *tables) {
    RelationManager* manager = RelateOf(*table);
    if (reached.empty() && manager != this) return false;  // not the thread's manager of its table
    // Only generic managers hold just the declared relations.
    if (manager == nullptr || &manager->Me().Desc() != table || typeid(*manager) != typeid(RelationManager) ||
        manager->ownRelations_)
      return false;
    reached.push_back(manager);
  }
  return !reached.empty();
}

std::vector<FileManager*> RelationManager::DependantReach() {
  std::vector<RelationManager*> reached{this};
  std::unordered_set<RelationManager*> seen{this};
  for (std::size_t i = 0; i < reached.size(); ++i)
    for (const Relation& rel : reached[i]->Relations())
      if (rel.parentSide && rel.other && seen.insert(rel.other).second) reached.push_back(rel.other);
  std::vector<FileManager*> files;
  files.reserve(reached.size());
  for (RelationManager* r : reached) files.push_back(&r->Me());
  return files;
}

int RelationManager::Open() {
  if (!initialised_) Init();
  const int level = me_->Open();
  if (level != Level::Benign) return level;
  if (opens_++ == 0) {
    // Every table reachable through the relations opens on its first use.
    // Between generic managers the walk follows the declaration, known once
    // for the process; otherwise each manager's own relations.
    std::vector<RelationManager*> reached;
    if (!ReachDeclared(reached)) {
      reached.assign(1, this);
      std::unordered_set<RelationManager*> seen{this};
      for (std::size_t i = 0; i < reached.size(); ++i) {
        for (const Relation& rel : reached[i]->Relations()) {
          if (seen.insert(rel.other).second) reached.push_back(rel.other);
        }
      }
    }
    related_.reserve(reached.size());
    for (std::size_t i = 1; i < reached.size(); ++i) {
      reached[i]->Me().OpenLazily();
      related_.push_back(&reached[i]->Me());
    }
  }
  return Level::Benign;
}

int RelationManager::Close() {
  if (opens_ > 0 && --opens_ == 0) {
    for (FileManager* related : related_) related->CloseLazily();
    related_.clear();
  }
  return me_->Close();
}

// --- Referential actions ------------------------------------------------------------

// Every manager reached through the parent-side relations that act on a
// deletion (or on a change), this one first.
bool RelationManager::Collect(bool forDelete, std::vector<RelationManager*>& seen) {
  if (std::find(seen.begin(), seen.end(), this) != seen.end()) return true;
  seen.push_back(this);
  EnsureRelations();
  for (const Relation& rel : relations_) {
    if (!rel.parentSide) continue;
    const Rule rule = forDelete ? rel.onDelete : rel.onChange;
    if (rule == Rule::None) continue;
    rel.other->Collect(forDelete, seen);
  }
  return true;
}

int RelationManager::BeginLogout(const std::vector<RelationManager*>& managers, bool& begun, UpdateFailure* quiet) {
  begun = false;
  if (!UseLogout || storage::inTransaction()) return Level::Benign;
  std::vector<storage::Table*> tables{&me_->File()};
  for (RelationManager* manager : managers) {
    if (manager == this) continue;
    storage::Table* scratch = manager->Me().Scratch();
    if (scratch == nullptr) {
      manager->Me().SetError(storage::lastError().number(), storage::lastError().text);
      manager->Me().Errors().SetFile(manager->Me().MessageName());
      if (quiet) {
        quiet->message = Msg::OpenFailed;
        quiet->file = manager->Me().MessageName();
        return Level::Notify;
      }
      return manager->Me().Errors().Throw(Msg::OpenFailed);
    }
    tables.push_back(scratch);
  }
  if (!storage::logout(LogoutSeconds, tables)) {
    storage::Error error = storage::lastError();
    const storage::Error failure{ErrorCode::LogoutFailed, error.text, nullptr};
    if (quiet) {
      quiet->error = failure;
      return Level::Notify;
    }
    return me_->ReportStorageError(FileManager::Op::Delete, failure);
  }
  begun = true;
  return Level::Benign;
}

// The stored positions of the dependants of one relation that name the
// parent's record. A parent whose linked values are all blank or zero names
// none: blank means "no reference".
bool RelationManager::FindDependants(const Relation& rel, const void* parentRecord,
                                     std::vector<std::int64_t>& positions,
                                     storage::Error& error) {
  FileManager& dep = rel.other->Me();
  const storage::TableDesc& depDesc = dep.Stored();
  const storage::KeyDesc& key = *rel.key;
  bool allBlank = true;
  for (const storage::LinkDesc& link : rel.links) {
    if (!storage::fieldBlank(FieldOf(me_->Desc(), link.parentField), parentRecord)) {
      allBlank = false;
    }
  }
  if (allBlank) return true;
  storage::Table* scratch = dep.Scratch();
  if (scratch == nullptr) {
    error = storage::lastError();
    return false;
  }
  RecordCopy probe(depDesc);
  for (const storage::LinkDesc& link : rel.links) {
    CopyLinked(FieldOf(depDesc, link.dependantField), probe.data(),
               FieldOf(me_->Desc(), link.parentField), parentRecord);
  }
  // The components after the linked ones start at the lowest value of the
  // key's order; a descending text component has no such value, so the key
  // is read from its start.
  bool scan = false;
  for (std::size_t i = rel.links.size(); i < key.parts.size(); ++i) {
    const FieldDesc& f = FieldOf(depDesc, key.parts[i].field);
    if (storage::IsText(f.type)) {
      if (key.parts[i].descending) scan = true;
    } else {
      f.setInt(probe.data(), key.parts[i].descending ? HighestValue(f) : LowestValue(f));
    }
  }
  probe.CopyTo(scratch->record());
  // Links on the key's leading components in its order: one read of them all.
  bool leading = rel.links.size() <= key.parts.size();
  for (std::size_t i = 0; leading && i < rel.links.size(); ++i)
    leading = key.parts[i].field == rel.links[i].dependantField;
  if (leading) {
    scratch->readEqual(key, static_cast<int>(rel.links.size()), [&] {
      positions.push_back(scratch->position());
      return true;
    });
    if (!scratch->error() || scratch->error().code == ErrorCode::NotAvailable) return true;
    error = scratch->error();
    positions.clear();
    return false;
  }
  if (!(scan ? scratch->set(&key) : scratch->setAt(key))) {
    error = scratch->error();
    return false;
  }
  for (;;) {
    if (!scratch->next()) {
      if (scratch->error().code == ErrorCode::NotAvailable) return true;
      error = scratch->error();
      return false;
    }
    bool match = true;
    for (const storage::LinkDesc& link : rel.links) {
      const FieldDesc& f = FieldOf(depDesc, link.dependantField);
      if (storage::compareField(f, scratch->record(), probe.data(), &key) != 0) {
        match = false;
        break;
      }
    }
    if (match) {
      positions.push_back(scratch->position());
    } else if (!scan) {
      return true;  // past the dependants' range of the key
    }
  }
}

bool RelationManager::RemoveInOneWrite(const Relation& rel, const void* parentRecord, bool& done,
                                       storage::Error& error) {
  done = false;
  const storage::KeyDesc& key = *rel.key;
  if (rel.links.size() > key.parts.size()) return true;
  for (std::size_t i = 0; i < rel.links.size(); ++i)
    if (key.parts[i].field != rel.links[i].dependantField) return true;
  FileManager& dep = rel.other->Me();
  bool allBlank = true;
  for (const storage::LinkDesc& link : rel.links)
    if (!storage::fieldBlank(FieldOf(me_->Desc(), link.parentField), parentRecord)) allBlank = false;
  if (allBlank) {
    done = true;
    return true;
  }
  storage::Table* scratch = dep.Scratch();
  if (scratch == nullptr) {
    error = storage::lastError();
    return false;
  }
  for (const storage::LinkDesc& link : rel.links)
    CopyLinked(FieldOf(dep.Stored(), link.dependantField), scratch->record(), FieldOf(me_->Desc(), link.parentField),
               parentRecord);
  std::int64_t removed = 0;
  if (scratch->removeRange(key, static_cast<int>(rel.links.size()), removed)) {
    done = true;
    return true;
  }
  if (scratch->error().code == ErrorCode::NotSupported) return true;
  error = scratch->error();
  return false;
}

// Goes through the dependants of record (a record of this table, at position),
// theirs first. With remove, deletes them and then, with removeSelf, the
// record itself (read again through the scratch table); without, only looks
// for a restricting dependant. visited holds the records already reached, so
// relations that come back to a record end there. failedFile names the file
// where it stopped, failedMessage the message.
int RelationManager::DeleteWithin(const void* record, std::int64_t position, bool removeSelf,
                                  bool remove, Visited& visited, int depth,
                                  std::string& failedFile, int& failedMessage) {
  FileManager& fm = *me_;
  if (depth > kMaxDepth) {
    failedFile = fm.MessageName();
    failedMessage = Msg::DeleteFailed;
    fm.SetError(static_cast<long>(ErrorCode::DriverError), "relaciones circulares");
    return Level::Notify;
  }
  EnsureRelations();
  for (const Relation& rel : relations_) {
    if (!rel.parentSide || rel.onDelete == Rule::None) continue;
    // A dependant removed with the record that has none of its own to
    // consult holds no refusal: the search leaves it for the removal. A
    // refusal was searched for, within the same walk, before the removal.
    const bool leaf = !ActsOnDelete(*rel.other);
    if (!remove && leaf && rel.onDelete != Rule::Restrict) continue;
    if (remove && rel.onDelete == Rule::Restrict) continue;
    std::vector<std::int64_t> positions;
    storage::Error error;
    FileManager& dep = rel.other->Me();
    // A leaf's dependants go in one statement: those another station added
    // since the search go with them.
    if (remove && leaf) {
      bool done = false;
      if (!RemoveInOneWrite(rel, record, done, error)) {
        failedFile = dep.MessageName();
        failedMessage = Msg::DeleteFailed;
        dep.SetError(error.number(), error.text);
        return Level::Notify;
      }
      if (done) continue;
    }
    if (!FindDependants(rel, record, positions, error)) {
      failedFile = dep.MessageName();
      failedMessage = Msg::DeleteFailed;
      dep.SetError(error.number(), error.text);
      return Level::Notify;
    }
    if (positions.empty()) continue;
    if (rel.onDelete == Rule::Restrict) {
      failedFile = dep.MessageName();
      failedMessage = Msg::RestrictDelete;
      return Level::Notify;
    }
    for (std::int64_t pos : positions) {
      if (!visited.insert({rel.other, pos}).second) continue;
      storage::Table* scratch = dep.Scratch();
      // A leaf is removed straight away; inside the transaction the last
      // record the search found is still current, so it is not read again.
      const bool current = leaf && scratch != nullptr && scratch->position() == pos &&
                           storage::inTransactionWith(*scratch);
      if (scratch == nullptr || (!current && !scratch->getPosition(pos))) {
        if (scratch != nullptr && scratch->error().code == ErrorCode::NotAvailable) continue;
        failedFile = dep.MessageName();
        failedMessage = Msg::DeleteFailed;
        const storage::Error& e = scratch ? scratch->error() : storage::lastError();
        dep.SetError(e.number(), e.text);
        return Level::Notify;
      }
      if (leaf) {
        if (scratch->remove()) continue;
        dep.SetError(scratch->error().number(), scratch->error().text);
        failedFile = dep.MessageName();
        failedMessage = Msg::DeleteFailed;
        return Level::Notify;
      }
      RecordCopy depRecord(dep.Stored(), scratch->record());
      const int level = rel.other->DeleteWithin(depRecord.data(), pos, true, remove, visited,
                                                depth + 1, failedFile, failedMessage);
      if (level != Level::Benign) return level;
    }
  }
  if (!removeSelf || !remove) return Level::Benign;
  storage::Table* scratch = fm.Scratch();
  if (scratch != nullptr && scratch->getPosition(position) && scratch->remove()) {
    return Level::Benign;
  }
  const storage::Error& e = scratch ? scratch->error() : storage::lastError();
  fm.SetError(e.number(), e.text);
  failedFile = fm.MessageName();
  failedMessage = Msg::DeleteFailed;
  return Level::Notify;
}

int RelationManager::Delete(bool ask) { return DeleteServer(ask, nullptr); }

int RelationManager::TryDelete(UpdateFailure& failure) {
  failure = {};
  return DeleteServer(false, &failure);
}

// Delete, with its failures shown (quiet null) or noted in quiet.
int RelationManager::DeleteServer(bool ask, UpdateFailure* quiet) {
  if (!initialised_) Init();
  FileManager& fm = *me_;
  if (fm.UseFile() != Level::Benign) {
    if (!quiet) return fm.Errors().Throw(Msg::UseClosedFile);
    quiet->error = storage::Error{ErrorCode::NotOpen, std::string(storage::errorText(ErrorCode::NotOpen)), nullptr};
    return Level::Notify;
  }
  const std::int64_t position = fm.Position();
  if (position == 0) {
    const storage::Error none{ErrorCode::NotAvailable, std::string(storage::errorText(ErrorCode::NotAvailable)),
                              nullptr};
    if (!quiet) return fm.ReportStorageError(FileManager::Op::Delete, none);
    fm.SetError(none.number(), none.text);
    quiet->error = none;
    return Level::Notify;
  }
  if (ask && fm.Errors().Throw(Msg::ConfirmDelete) != Level::Benign) return Level::Cancel;
  int level = fm.KeepingError([&fm] { return fm.PreDelete(); });
  if (level != Level::Benign) return level;

  std::vector<RelationManager*> managers;
  Collect(true, managers);
  bool begun = false;
  // A record without dependants to consult is removed on its own.
  if (managers.size() > 1) level = BeginLogout(managers, begun, quiet);
  if (level != Level::Benign) return level;

  // The stored record, not the buffer, says which dependants there are: a
  // buffer that holds the current record as read inside the transaction
  // (nobody else may change it before the end) is it; otherwise it is read
  // again.
  RecordCopy record(fm.Desc(), fm.Buffer());
  const bool asStored = storage::inTransactionWith(fm.File()) && fm.File().position() == position &&
                        fm.File().bufferAsStored();
  if (storage::Table* scratch = asStored ? nullptr : fm.Scratch(); scratch != nullptr && scratch->getPosition(position)) {
    record.CopyFrom(scratch->record());
  }
  // First the whole chain is searched for a restricting dependant, so that a
  // refusal deletes nothing even inside a transaction of the caller's; then
  // the dependants are removed, theirs first.
  std::string failedFile;
  int failedMessage = Msg::DeleteFailed;
  for (bool remove : {false, true}) {
    Visited visited{{this, position}};
    level = DeleteWithin(record.data(), position, false, remove, visited, 0, failedFile,
                         failedMessage);
    if (level != Level::Benign) break;
  }
  storage::Error failure;
  if (level == Level::Benign && !fm.File().remove()) {
    failure = fm.File().error();
    level = Level::Notify;
    failedFile.clear();
  }
  if (level == Level::Benign && begun && !storage::commit()) {
    failure = storage::Error{ErrorCode::LogoutFailed, storage::lastError().text, nullptr};
    level = Level::Notify;
  }
  if (level != Level::Benign) {
    if (begun) storage::rollback();
    if (quiet) {
      if (failure) {
        fm.SetError(failure.number(), failure.text);
        quiet->error = failure;
      } else {
        quiet->message = failedMessage;
        quiet->file = failedFile;
      }
      return Level::Notify;
    }
    if (failure) return fm.ReportStorageError(FileManager::Op::Delete, failure);
    ErrorClass& errors = fm.Errors();
    errors.SetFile(failedFile);
    errors.Throw(failedMessage);
    return Level::Notify;
  }
  fm.KeepingError([&fm] {
    fm.PostDelete();
    return Level::Benign;
  });
  return Level::Benign;
}

// Writes the new values of the linked fields into the dependants whose rule is
// cascade, and on through theirs.
int RelationManager::CarryChange(const void* oldRecord, const void* newRecord, int depth,
                                 std::string& failedFile) {
  FileManager& fm = *me_;
  if (depth > kMaxDepth) {
    failedFile = fm.MessageName();
    return Level::Notify;
  }
  EnsureRelations();
  for (const Relation& rel : relations_) {
    if (!rel.parentSide || rel.onChange == Rule::None) continue;
    bool changed = false;
    for (const storage::LinkDesc& link : rel.links) {
      const FieldDesc& f = FieldOf(fm.Desc(), link.parentField);
      if (storage::compareField(f, oldRecord, newRecord, nullptr) != 0) changed = true;
    }
    if (!changed) continue;
    if (rel.onChange == Rule::Cascade) {
      bool done = false;
      const int level = CarryInOneWrite(rel, oldRecord, newRecord, done, failedFile);
      if (level != Level::Benign) return level;
      if (done) continue;
    }
    std::vector<std::int64_t> positions;
    storage::Error error;
    FileManager& dep = rel.other->Me();
    if (!FindDependants(rel, oldRecord, positions, error)) {
      dep.SetError(error.number(), error.text);
      failedFile = dep.MessageName();
      return Level::Notify;
    }
    if (positions.empty()) continue;
    if (rel.onChange == Rule::Restrict) {
      failedFile = dep.MessageName();
      return Level::Notify;
    }
    for (std::int64_t pos : positions) {
      storage::Table* scratch = dep.Scratch();
      if (scratch == nullptr || !scratch->getPosition(pos)) {
        const storage::Error& e = scratch ? scratch->error() : storage::lastError();
        dep.SetError(e.number(), e.text);
        failedFile = dep.MessageName();
        return Level::Notify;
      }
      RecordCopy depOld(dep.Stored(), scratch->record());
      for (const storage::LinkDesc& link : rel.links) {
        CopyLinked(FieldOf(dep.Stored(), link.dependantField), scratch->record(),
                   FieldOf(fm.Desc(), link.parentField), newRecord);
      }
      RecordCopy depNew(dep.Stored(), scratch->record());
      if (!scratch->put()) {
        dep.SetError(scratch->error().number(), scratch->error().text);
        failedFile = dep.MessageName();
        return Level::Notify;
      }
      const int level = rel.other->CarryChange(depOld.data(), depNew.data(), depth + 1, failedFile);
      if (level != Level::Benign) return level;
    }
  }
  return Level::Benign;
}

namespace {

bool Holds(const std::vector<int>& fields, int field) {
  return std::find(fields.begin(), fields.end(), field) != fields.end();
}

// Whether a relation with a rule is reached by a change of these fields.
bool Reached(const RelationManager::Relation& rel, const std::vector<int>& changed) {
  if (!rel.parentSide || rel.onChange == Rule::None) return false;
  return std::any_of(rel.links.begin(), rel.links.end(),
                     [&](const storage::LinkDesc& l) { return Holds(changed, l.parentField); });
}

}  // namespace

bool RelationManager::CanCarryRange(const std::vector<int>& range, const std::vector<int>& changed, int depth) {
  if (depth > kMaxDepth) return false;
  EnsureRelations();
  for (const Relation& rel : relations_) {
    if (!Reached(rel, changed)) continue;
    if (rel.onChange != Rule::Cascade || rel.links.size() < range.size()) return false;
    std::vector<int> nextRange, nextChanged;
    for (std::size_t i = 0; i < rel.links.size(); ++i) {
      const storage::LinkDesc& link = rel.links[i];
      if (i < range.size()) {
        if (!Holds(range, link.parentField)) return false;
        nextRange.push_back(link.dependantField);
      }
      if (Holds(changed, link.parentField)) nextChanged.push_back(link.dependantField);
    }
    if (!rel.other->CanCarryRange(nextRange, nextChanged, depth + 1)) return false;
  }
  return true;
}

int RelationManager::PutRange(const storage::KeyDesc& key, const std::vector<int>& range,
                              const std::vector<int>& changed, const void* oldRecord, const void* newRecord, int depth,
                              bool first, bool& done, std::string& failedFile) {
  FileManager& fm = *me_;
  const storage::TableDesc& desc = fm.Stored();
  storage::Table* scratch = fm.Scratch();
  auto failed = [&](const storage::Error& e) {
    fm.SetError(e.number(), e.text);
    failedFile = fm.MessageName();
    return Level::Notify;
  };
  if (scratch == nullptr) return failed(storage::lastError());
  RecordCopy(desc, oldRecord).CopyTo(scratch->record());
  std::int64_t written = 0;
  if (!scratch->putRange(key, static_cast<int>(range.size()), changed, newRecord, written)) {
    if (first && scratch->error().code == ErrorCode::RecordHeld) {
      done = false;
      return Level::Benign;
    }
    return failed(scratch->error());
  }
  done = true;
  if (written == 0) return Level::Benign;
  for (const Relation& rel : relations_) {
    if (!Reached(rel, changed)) continue;
    const storage::TableDesc& depDesc = rel.other->Me().Stored();
    RecordCopy depOld(depDesc), depNew(depDesc);
    std::vector<int> nextRange, nextChanged;
    for (std::size_t i = 0; i < rel.links.size(); ++i) {
      const storage::LinkDesc& link = rel.links[i];
      const FieldDesc& to = FieldOf(depDesc, link.dependantField);
      const FieldDesc& from = FieldOf(desc, link.parentField);
      if (i < range.size()) {
        CopyLinked(to, depOld.data(), from, oldRecord);
        nextRange.push_back(link.dependantField);
      }
      if (Holds(changed, link.parentField)) {
        CopyLinked(to, depNew.data(), from, newRecord);
        nextChanged.push_back(link.dependantField);
      }
    }
    bool below = false;
    const int level = rel.other->PutRange(*rel.key, nextRange, nextChanged, depOld.data(), depNew.data(), depth + 1,
                                          false, below, failedFile);
    if (level != Level::Benign) return level;
  }
  return Level::Benign;
}

int RelationManager::CarryInOneWrite(const Relation& rel, const void* oldRecord, const void* newRecord, bool& done,
                                     std::string& failedFile) {
  done = false;
  FileManager& dep = rel.other->Me();
  const storage::TableDesc& depDesc = dep.Stored();
  std::vector<int> range, changed;
  for (const storage::LinkDesc& link : rel.links) {
    range.push_back(link.dependantField);
    if (storage::compareField(FieldOf(me_->Desc(), link.parentField), oldRecord, newRecord, nullptr) != 0)
      changed.push_back(link.dependantField);
  }
  if (!rel.other->CanCarryRange(range, changed, 1)) return Level::Benign;
  // Dependants of a parent whose linked fields are all blank are none.
  bool allBlank = true;
  for (const storage::LinkDesc& link : rel.links)
    if (!storage::fieldBlank(FieldOf(me_->Desc(), link.parentField), oldRecord)) allBlank = false;
  if (allBlank) {
    done = true;
    return Level::Benign;
  }
  RecordCopy depOld(depDesc), depNew(depDesc);
  for (const storage::LinkDesc& link : rel.links) {
    CopyLinked(FieldOf(depDesc, link.dependantField), depOld.data(), FieldOf(me_->Desc(), link.parentField),
               oldRecord);
    CopyLinked(FieldOf(depDesc, link.dependantField), depNew.data(), FieldOf(me_->Desc(), link.parentField),
               newRecord);
  }
  return rel.other->PutRange(*rel.key, range, changed, depOld.data(), depNew.data(), 1, true, done, failedFile);
}

int RelationManager::Update(bool fromForm) { return UpdateServer(fromForm, nullptr); }

int RelationManager::TryUpdate(UpdateFailure& failure) {
  failure = {};
  return UpdateServer(false, &failure);
}

int RelationManager::Report(const UpdateFailure& failure, bool fromForm, FileManager::Op op) {
  FileManager& fm = *me_;
  if (failure.message != 0) {
    fm.Errors().SetFile(failure.file);
    return fm.Errors().Throw(failure.message);
  }
  if (failure.error) return fm.ReportStorageError(op, failure.error, fromForm);
  return Level::Notify;
}

// Update, with its failures shown (quiet null) or noted in quiet.
int RelationManager::UpdateServer(bool fromForm, UpdateFailure* quiet) {
  if (!initialised_) Init();
  FileManager& fm = *me_;
  if (fm.UseFile() != Level::Benign) {
    if (!quiet) return fm.Errors().Throw(Msg::UseClosedFile);
    quiet->error = storage::Error{ErrorCode::NotOpen, std::string(storage::errorText(ErrorCode::NotOpen)), nullptr};
    return Level::Notify;
  }
  auto plain = [&] {
    if (!quiet) return fm.Update(fromForm);
    const int level = fm.TryUpdate();
    if (level != Level::Benign) quiet->error = fm.File().error();
    return level;
  };
  // Only a change of linked fields with a rule needs the dependants.
  EnsureRelations();
  const bool hasRules = std::any_of(relations_.begin(), relations_.end(), [](const Relation& r) {
    return r.parentSide && r.onChange != Rule::None;
  });
  const std::int64_t position = fm.Position();
  storage::Table* scratch = hasRules && position != 0 ? fm.Scratch() : nullptr;
  if (scratch == nullptr || !scratch->getPosition(position)) return plain();
  RecordCopy stored(fm.Desc(), scratch->record());
  bool carries = false;
  for (const Relation& rel : relations_) {
    if (!rel.parentSide || rel.onChange == Rule::None) continue;
    for (const storage::LinkDesc& link : rel.links) {
      if (storage::compareField(FieldOf(fm.Desc(), link.parentField), stored.data(), fm.Buffer(),
                                nullptr) != 0) {
        carries = true;
      }
    }
  }
  if (!carries) return plain();

  std::vector<RelationManager*> managers;
  Collect(false, managers);
  bool begun = false;
  int level = BeginLogout(managers, begun, quiet);
  if (level != Level::Benign) return level;
  auto fail = [&](const storage::Error& failure) {
    if (!quiet) return fm.ReportStorageError(FileManager::Op::Put, failure, fromForm);
    quiet->error = failure;
    return Level::Notify;
  };
  RecordCopy changed(fm.Desc(), fm.Buffer());
  level = fm.TryUpdate();
  if (level != Level::Benign) {
    const storage::Error failure = fm.File().error();
    if (begun) storage::rollback();
    return fail(failure);
  }
  std::string failedFile;
  level = CarryChange(stored.data(), changed.data(), 0, failedFile);
  if (level == Level::Benign && begun && !storage::commit()) {
    const storage::Error failure{ErrorCode::LogoutFailed, storage::lastError().text, nullptr};
    fm.File().getPosition(position);
    return fail(failure);
  }
  if (level != Level::Benign) {
    if (begun) storage::rollback();
    // The record goes back to its stored values.
    if (!fm.File().getPosition(position)) stored.CopyTo(fm.Buffer());
    if (quiet) {
      quiet->message = Msg::RestrictUpdate;
      quiet->file = failedFile;
      return Level::Notify;
    }
    fm.Errors().SetFile(failedFile);
    fm.Errors().Throw(Msg::RestrictUpdate);
    return Level::Notify;
  }
  return Level::Benign;
}

}  // namespace kvl
