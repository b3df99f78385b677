#pragma once
// FileManager: a table's file manager (`Access:` + label), one per table and
// per thread.
//
// It works on the table's declaration (storage::TableDesc): keys, primed
// values and field checks are read from it, so a table needs no class of its
// own; a table whose rules depart derives from FileManager and overrides the
// virtual operations (Init, Kill, UseFile, BindFields, PrimeFields,
// ValidateFieldServer and the insert, update and delete hooks).
//
// Operations answer with the error manager's levels (Level::Benign on
// success). The plain forms report a failure through the error manager with
// the file layer's message and answer Level::Notify (or what the message
// answers); the Try forms report nothing. Every failure leaves the storage's
// error code and text in the error manager (GetError, GetErrorText).
//
// Field numbers are 1-based positions in the declaration's field list (an
// element of a DIM field or group counts as one field); FieldNumber() finds
// one by label.
//
// Namespace: kvl.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/abc/error/error_class.h"
#include "runtime/abc/files/record.h"
#include "runtime/core/decimal.h"
#include "runtime/storage/schema.h"
#include "runtime/storage/storage.h"

namespace kvl {

class FileManager {
 public:
  // desc: the table's declaration. buffer: the record buffer to work on; null
  // takes the calling thread's buffer bound to the table (BindRecord in
  // dictionary.h), or a buffer of the manager's own when none is bound.
  explicit FileManager(const storage::TableDesc& desc, void* buffer = nullptr);
  virtual ~FileManager();
  FileManager(const FileManager&) = delete;
  FileManager& operator=(const FileManager&) = delete;

  // --- Set-up (virtual operations a table may override) ---------------------
  // Gives the manager its buffer and the error manager in use, names the base
  // table's manager for an alias, and points the thread's Access reference of
  // the table at this manager.
  virtual void Init();
  // Closes the table and clears the thread's Access reference.
  virtual void Kill();
  // Called before every use of the table; completes the set-up on the first
  // call and opens a table that may open lazily. Answers Level::Notify when
  // the table is not open (the callers then show message 42).
  virtual int UseFile();
  // Binds the declared bound fields under "PREFIX:FIELD" (bound_names.h).
  virtual void BindFields();
  // Sets the declared primed values in the buffer.
  virtual void PrimeFields();
  // The check of one field: Level::Benign or Level::Notify; with handleErrors
  // the failed check's message is shown and its answer returned.
  virtual int ValidateFieldServer(int field, bool handleErrors);
  // Hooks around the changes: a Pre hook that answers other than Benign stops
  // the change; the base hooks do nothing. The error code and text are kept
  // across a hook, so the operation's own failure is reported unchanged.
  virtual int PreInsert();
  virtual void PostInsert();
  virtual int PreUpdate();
  virtual void PostUpdate();
  virtual int PreDelete();
  virtual void PostDelete();

  // --- Opening ---------------------------------------------------------------
  // Open and Close count uses: the table is opened on the first Open and
  // closed on the last Close.
  int Open();
  int TryOpen();
  // Opens under a file name of the caller's own instead of the name slot's
  // value (one run's work file, such as a text file chosen by the user); the
  // slot is left as it is. readOnly: a missing file is reported, not made.
  // Counted as Open is; a table already open stays under its own name.
  int Open(std::string_view fileName, bool readOnly = false);
  int Close();
  bool Opened() const;
  int UseCount() const { return uses_; }
  // Lets the table open itself on its first use, as the related tables of an
  // opened relation manager do; the last CloseLazily closes what it opened.
  void OpenLazily();
  void CloseLazily();

  // --- Reading ----------------------------------------------------------------
  // Reads the record whose key values equal those in the buffer. Not found:
  // the buffer is cleared and Level::Notify answered, without a message.
  int Fetch(const storage::KeyDesc& key);
  int TryFetch(const storage::KeyDesc& key);
  // TryFetch for a change inside the thread's transaction: the record stays
  // this station's until the transaction ends (storage::Table::getForUpdate).
  int TryFetchForUpdate(const storage::KeyDesc& key);
  // Positions at the start of key's order (null: stored order), or at the key
  // values held in the buffer.
  int Set(const storage::KeyDesc* key = nullptr);
  int SetAt(const storage::KeyDesc& key);
  // Next/previous record; Level::Notify at the end without a message.
  int Next();
  int TryNext();
  int Previous();
  int TryPrevious();
  // Stored position of the current record, and reading a record again by it.
  std::int64_t Position() const;
  int Reget(std::int64_t position);
  int TryReget(std::int64_t position);
  // Holds the current record (waiting up to seconds) and releases it.
  int Hold(int seconds);
  void Release();
  std::int64_t Records();

  // --- Changes ----------------------------------------------------------------
  // Adds the buffer as a new record, numbering the autonumbered component
  // (retried when another station took the number; after the third failure
  // the user is asked whether to try again). A repeated unique key is refused
  // (message 15 naming the key's description).
  int Insert();
  int TryInsert();
  // TryInsert of each record given (laid out as the buffer is), in order,
  // in few statements (storage::Table::addRows) where the table numbers no
  // component and the manager is of no class of its own (whose hooks act
  // record by record). added: the records written; on a failure those
  // before the one that failed stay written and the failure is left as
  // TryInsert leaves it.
  int TryInsertRows(std::span<const void* const> records, std::size_t& added);
  // Writes the buffer over the current record. A record another user changed
  // since it was read is refused with message 7 (8 when fromForm).
  int Update(bool fromForm = false);
  int TryUpdate();
  // Deletes the current record alone (the relation manager's Delete applies
  // the referential rules).
  int Delete();
  int TryDelete();

  // --- New records and checks --------------------------------------------------
  // Clears the buffer (unless suppressClear), sets the primed values and
  // numbers the autonumbered component (when the table is open; otherwise
  // Insert numbers it). For an alias the base table's manager primes in its
  // buffer, the result is copied into the alias's buffer and the base's
  // buffer is given back as it was.
  int PrimeRecord(bool suppressClear = false);
  // Numbers the autonumbered component from the values of the components
  // before it in the buffer (Level::Benign also when the table has none).
  int PrimeAutoInc();
  int ValidateField(int field);
  int TryValidateField(int field);
  // The checks of every field in order, with messages, stopping at the first
  // that fails. For an alias: the base table's checks on the alias's values,
  // with the base's buffer given back as it was.
  int ValidateRecord();
  int TryValidateRecord();
  // 1-based number of a field by label (with or without the prefix); 0 if none.
  int FieldNumber(std::string_view label) const;
  int FieldNumber(const char* label) const { return FieldNumber(std::string_view(label)); }
  // A named field: a descriptor of this table (or of its base) by its index.
  int FieldNumber(const storage::FieldName& field) const;

  // --- Buffer -----------------------------------------------------------------
  RecordCopy SaveBuffer() const;
  void RestoreBuffer(const RecordCopy& saved);
  bool EqualBuffer(const RecordCopy& saved) const;
  void ClearBuffer();

  // --- Errors -----------------------------------------------------------------
  void SetErrors(ErrorClass& errors) { errors_ = &errors; }
  ErrorClass& Errors() const;
  // The last failure (storage error code and text), kept in the error
  // manager's status of the calling thread.
  void SetError(long code, std::string_view text = {});
  long GetError() const;
  std::string GetErrorText() const;

  // --- Particulars --------------------------------------------------------------
  const storage::TableDesc& Desc() const { return desc_; }
  // The declaration that owns fields and keys (the base for an alias).
  const storage::TableDesc& Stored() const { return desc_.stored(); }
  void* Buffer() const { return buffer_; }
  storage::Table& File();
  // The table label.
  std::string FileNameValue() const { return desc_.label; }
  // The file the table is opened under, or its name slot's value now.
  std::string FileName() const;
  // The name messages give the table: its file's name, or its name on the
  // database server that keeps its folder's tables.
  std::string MessageName() const;
  // Rebuilds damaged keys when opening (after message 30).
  bool AllowKeyRebuild = true;
  // Alias tables: the base table's file manager (set by Init from the thread's
  // managers, or by the caller).
  FileManager* AliasedFile = nullptr;

  // --- For the relation manager ---------------------------------------------------
  // A second instance of the table on a record of the manager's own, for
  // reading and changing dependants without moving this manager's position or
  // touching its buffer. Opened under the same file; null when it cannot be.
  storage::Table* Scratch();
  // The operations whose failures have messages of their own.
  enum class Op { Read, Add, Put, Delete, Open };
  // Leaves a storage failure in the error manager and shows its message;
  // answers what the message answers.
  int ReportStorageError(Op op, const storage::Error& error, bool fromForm = false);
  // Runs a hook; the error code and text are as they were before it.
  int KeepingError(const std::function<int()>& hook);
  // Seconds a transaction of the manager's own (an autonumbered insert made
  // outside any transaction) waits to begin.
  int LogoutSeconds = 10;

  // A limit of a field check, read from the declaration's text.
  struct Bound {
    std::string_view text;
    bool isNumber = false;
    Number number;
  };

 protected:
  // The number the autonumbered component of the record in the buffer gets:
  // the highest among the stored records that agree with it in the components
  // before it, plus one (1 when there is none). False with error when it
  // cannot be read or no number is left.
  virtual bool NextAutoValue(std::int64_t& value, storage::Error& error);

 private:
  bool AddOnce(bool renumber, storage::Error& error);
  FileManager* Base();
  const storage::KeyDesc* AutoKey() const;
  int OpenServer(bool messages, const std::string* fileName = nullptr, bool readOnly = false);
  int ReadResult(bool ok, bool messages, bool clearOnMiss);
  int InsertServer(bool messages);
  int UpdateServer(bool messages, bool fromForm);
  int DeleteServer(bool messages);
  int ValidateRecordServer(bool messages);
  int CheckField(int field, bool handleErrors);
  bool EnsureUsable(bool messages, int& level);
  void NoteError(const storage::Error& error);
  bool PrefixChanged(const storage::KeyDesc& key, const void* a, const void* b) const;

  const storage::TableDesc& desc_;
  void* buffer_ = nullptr;
  RecordCopy ownBuffer_;
  ErrorClass* errors_ = nullptr;
  std::unique_ptr<storage::Table> file_;
  std::string openingAs_;  // the caller's file name while opening under it
  std::unique_ptr<storage::Table> scratch_;
  RecordCopy scratchRecord_;
  int uses_ = 0;
  int lazyUses_ = 0;
  bool lazyOpened_ = false;  // one of uses_ is the lazy opening's
  bool setUp_ = false;
  bool initialised_ = false;
  // The autonumbered value PrimeRecord gave, with the values of the components
  // before it at that moment: when they have changed by the insert, the
  // component is numbered again.
  bool primedAuto_ = false;
  std::int64_t primedValue_ = 0;
  RecordCopy primedRecord_;
  std::vector<std::vector<Bound>> bounds_;  // per check of the declaration
};

}  // namespace kvl
