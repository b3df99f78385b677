#pragma once
// RelationManager: a table's relation manager (`Relate:` + label), one per
// table and per thread.
//
// It keeps the table's file manager and the table's relations: those declared
// on it as the parent (with the dependant's relation manager, the rules for a
// change of the linked fields and for a deletion, the dependant's key and the
// linked field pairs) and, on the dependant side, the parents alone. The
// relations are declared once per thread, the first time they are needed
// (DeferedAddRelations), from the table's declaration.
//
// Delete removes the current record and all its cascading dependants in one
// transaction, dependants first; a restricting dependant anywhere in that
// chain refuses all of it (message 33 naming the dependant's file): the chain
// is searched before anything is deleted, so nothing is left half done even
// inside a transaction of the caller's. Inside such a transaction other
// failures are the caller's to roll back, as they are for Update. Update
// writes the record and carries a change of the linked fields into the
// dependants whose rule is cascade, in one transaction; when a dependant
// cannot take it everything is undone, the buffer gets its stored values back
// and message 34 names the dependant's file.
//
// The relations of an alias act only through the alias's own relation
// manager; the base's relations only through the base's.
//
// Namespace: kvl.

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "runtime/abc/files/file_manager.h"

namespace kvl {

class RelationManager {
 public:
  // A relation as this manager holds it.
  struct Relation {
    RelationManager* other = nullptr;  // the dependant (or, on the dependant side, the parent)
    bool parentSide = false;           // declared here as the parent
    storage::Rule onChange = storage::Rule::None;
    storage::Rule onDelete = storage::Rule::None;
    const storage::KeyDesc* key = nullptr;  // the dependant's key
    std::vector<storage::LinkDesc> links;   // parent's field, dependant's field
  };

  // fileManager: the table's file manager (not owned unless Own() is called).
  explicit RelationManager(FileManager& fileManager);
  virtual ~RelationManager();
  RelationManager(const RelationManager&) = delete;
  RelationManager& operator=(const RelationManager&) = delete;

  // --- Set-up (virtual operations a table may override) ---------------------
  // Sets up the file manager (its Init), switches transactions on for the
  // referential actions, points the thread's Relate reference at this manager
  // and, for an alias, names the base table's relation manager (SetAlias).
  virtual void Init();
  // Kills the file manager and clears the thread's Relate reference.
  virtual void Kill();
  // Declares the table's relations from its declaration: as the parent every
  // relation it declares, as the dependant every table that declares one on
  // it (the other managers are the calling thread's).
  virtual void DeferedAddRelations();

  // Declaring relations. As the parent: the dependant, the rules and the
  // dependant's key, then one AddRelationLink per linked pair in the order of
  // that key's components. As the dependant: the parent alone.
  void AddRelation(RelationManager& dependant, storage::Rule onChange, storage::Rule onDelete,
                   const storage::KeyDesc& dependantKey);
  void AddRelation(RelationManager& parent);
  // Field indexes (0-based, into the two tables' field lists) or labels.
  void AddRelationLink(int parentField, int dependantField);
  void AddRelationLink(std::string_view parentField, std::string_view dependantField);
  void SetAlias(RelationManager& base) { aliasOf_ = &base; }
  RelationManager* AliasOf() const { return aliasOf_; }
  const std::vector<Relation>& Relations();

  // --- Operations -------------------------------------------------------------
  // Opens and closes the table (through its file manager). While open, the
  // tables reachable through its relations open themselves on first use.
  int Open();
  int Close();
  // Deletes the current record under the referential rules. With ask, the
  // user first confirms (message 11); no answers Level::Cancel.
  int Delete(bool ask = true);
  // Writes the buffer over the current record and carries a change of the
  // linked fields into the dependants.
  int Update(bool fromForm = false);
  // What a quiet update could not do: the storage error of this table, or a
  // message of the file layer (RestrictUpdate) naming the dependant's file.
  struct UpdateFailure {
    storage::Error error;
    int message = 0;
    std::string file;
  };
  // Update without messages (Level::Benign, else what failed in failure);
  // Report shows it afterwards, e.g. once the caller's transaction is undone.
  int TryUpdate(UpdateFailure& failure);
  // Delete(false) without messages: what failed in failure (a restricting
  // dependant: message RestrictDelete naming its file, nothing deleted).
  int TryDelete(UpdateFailure& failure);
  // op: the operation whose message a storage error gets.
  int Report(const UpdateFailure& failure, bool fromForm = false, FileManager::Op op = FileManager::Op::Put);

  FileManager& Me() const { return *me_; }
  // The tables a change or a deletion of this table's records may reach:
  // this table, then its dependants and theirs through the relations held
  // as the parent, each once, in the order the walk meets them. A save that
  // writes the table opens its transaction over these.
  std::vector<FileManager*> DependantReach();
  // Runs the referential actions inside one transaction (on by default).
  bool UseLogout = true;
  // Seconds a transaction waits to begin.
  int LogoutSeconds = 10;
  // Makes this manager own its file manager (freed with it).
  void Own(std::unique_ptr<FileManager> fileManager);

 private:
  struct Step;
  void EnsureRelations();
  // The managers reachable through the declared relations, this one first;
  // false when one of them may hold other relations.
  bool ReachDeclared(std::vector<RelationManager*>& reached);
  bool Collect(bool forDelete, std::vector<RelationManager*>& seen);
  using Visited = std::set<std::pair<const RelationManager*, std::int64_t>>;
  int DeleteWithin(const void* record, std::int64_t position, bool removeSelf, bool remove,
                   Visited& visited, int depth, std::string& failedFile, int& failedMessage);
  int CarryChange(const void* oldRecord, const void* newRecord, int depth, std::string& failedFile);
  // Carries a cascade to the dependants of relation, and on through theirs,
  // with one write per table where every level is a range of leading key
  // components (see CanCarryRange); done false when the dependants must be
  // carried one by one instead (nothing written then).
  int CarryInOneWrite(const Relation& relation, const void* oldRecord, const void* newRecord, bool& done,
                      std::string& failedFile);
  // Whether a change of the fields changed of this table's records whose
  // fields range hold given values can go on to every dependant it reaches
  // as such a range: each relation it reaches cascades and links the range's
  // fields to the leading components of its key.
  bool CanCarryRange(const std::vector<int>& range, const std::vector<int>& changed, int depth);
  // Writes the new values of changed (from newRecord) into this table's
  // records whose range fields (key's leading components) hold those of
  // oldRecord, then on through the dependants it reaches. Both records are
  // of this table's stored layout. first: nothing has been written yet, so a
  // held record may still be left to the writes one by one (done false).
  int PutRange(const storage::KeyDesc& key, const std::vector<int>& range, const std::vector<int>& changed,
               const void* oldRecord, const void* newRecord, int depth, bool first, bool& done,
               std::string& failedFile);
  bool FindDependants(const Relation& relation, const void* parentRecord,
                      std::vector<std::int64_t>& positions, storage::Error& error);
  // Deletes the dependants of relation that name parentRecord in one
  // statement when its links are the leading components of the dependant's
  // key; done false when they must be deleted one by one (nothing deleted).
  bool RemoveInOneWrite(const Relation& relation, const void* parentRecord, bool& done, storage::Error& error);
  int BeginLogout(const std::vector<RelationManager*>& managers, bool& begun, UpdateFailure* quiet = nullptr);
  int UpdateServer(bool fromForm, UpdateFailure* quiet);
  int DeleteServer(bool ask, UpdateFailure* quiet);

  FileManager* me_;
  std::unique_ptr<FileManager> owned_;
  RelationManager* aliasOf_ = nullptr;
  std::vector<Relation> relations_;
  bool relationsDeclared_ = false;
  bool declaring_ = false;
  bool ownRelations_ = false;  // relations added besides the declared ones
  bool initialised_ = false;
  int opens_ = 0;
  std::vector<FileManager*> related_;  // made to open lazily by Open
};

}  // namespace kvl
