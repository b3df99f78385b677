// The generic file manager: opening, reading, changes with autonumbering and
// unique keys, primed values and field checks, all from the declaration.
#include "runtime/abc/files/file_manager.h"

#include <algorithm>
#include <map>
#include <utility>

#include <string>
#include <typeinfo>

#include "runtime/abc/files/bound_names.h"
#include "runtime/abc/files/dictionary.h"
#include "runtime/core/datetime.h"
#include "runtime/core/decimal.h"
#include "runtime/core/text.h"
#include "runtime/storage/table_access.h"

namespace kvl {

using storage::ErrorCode;
using storage::FieldDesc;
using storage::KeyDesc;

namespace {

std::int64_t Unit(const FieldDesc& f) {
  std::int64_t unit = 1;
  if (f.type == storage::FieldType::Decimal) {
    for (int i = 0; i < f.places; ++i) unit *= 10;
  }
  return unit;
}

// The field's value as a number, or false for a text that is not one.
bool FieldNumberValue(const FieldDesc& f, const void* rec, Number& out) {
  if (storage::IsText(f.type)) {
    return Number::TryParse(text::Clip(f.getText(rec)), out) == DecimalStatus::Ok;
  }
  const int places = f.type == storage::FieldType::Decimal ? f.places : 0;
  out = Number::FromScaled(f.getInt(rec), places);
  return true;
}

// value <=> a bound of a check: numbers when both are numbers, else texts.
int CompareWithBound(const FieldDesc& f, const void* rec, const FileManager::Bound& bound) {
  // A numeric field and a bound of up to 19 digits: the stored integer and
  // the bound's digits brought to the same places compare exactly.
  constexpr Int128 kDigits19 = static_cast<Int128>(10'000'000'000'000'000'000ull);
  const int places = f.type == storage::FieldType::Decimal ? f.places : 0;
  const Int128 digits = bound.number.Mantissa();
  if (bound.isNumber && !storage::IsText(f.type) && digits > -kDigits19 && digits < kDigits19 &&
      bound.number.Scale() >= 0 && bound.number.Scale() - places <= 18 && places - bound.number.Scale() <= 18) {
    Int128 value = f.getInt(rec), limit = bound.number.Mantissa();
    for (int i = places; i < bound.number.Scale(); ++i) value *= 10;
    for (int i = bound.number.Scale(); i < places; ++i) limit *= 10;
    return value < limit ? -1 : (value > limit ? 1 : 0);
  }
  Number value;
  if (bound.isNumber && FieldNumberValue(f, rec, value)) {
    const auto c = value <=> bound.number;
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  return text::CompareClipped(f.getText(rec), bound.text);
}

bool PassesCheck(const storage::CheckDesc& check, const std::vector<FileManager::Bound>& bounds,
                 const FieldDesc& f, const void* rec) {
  switch (check.kind) {
    case storage::CheckKind::InList: {
      std::string number;
      std::string_view value;
      if (storage::IsText(f.type)) {
        value = text::Clip(f.getText(rec));
      } else {
        number = storage::fieldText(f, rec);
        value = number;
      }
      for (const char* listed : check.values) {
        if (value == listed) return true;
      }
      return false;
    }
    case storage::CheckKind::Max:
      return !bounds.empty() && CompareWithBound(f, rec, bounds[0]) <= 0;
    case storage::CheckKind::Range:
      return bounds.size() >= 2 && CompareWithBound(f, rec, bounds[0]) >= 0 &&
             CompareWithBound(f, rec, bounds[1]) <= 0;
  }
  return false;
}

int CheckMessage(storage::CheckKind kind) {
  switch (kind) {
    case storage::CheckKind::InList: return Msg::FieldNotInList;
    case storage::CheckKind::Max: return Msg::FieldOutOfRangeHigh;
    case storage::CheckKind::Range: return Msg::FieldOutOfRange;
  }
  return Msg::FieldNotInList;
}

}  // namespace

int FileManager::KeepingError(const std::function<int()>& hook) {
  // Written back only when the hook changed it.
  const ErrorState& now = ErrorStatusClass::Current().error;
  const ErrorState saved = now;
  const int level = hook();
  if (!(now == saved)) Errors().RestoreError(saved);
  return level;
}

FileManager::FileManager(const storage::TableDesc& desc, void* buffer)
    : desc_(desc), buffer_(buffer) {}

FileManager::~FileManager() {
  if (file_) file_->close();
  if (scratch_) scratch_->close();
}

// --- Set-up -------------------------------------------------------------------

void FileManager::Init() {
  if (buffer_ == nullptr) buffer_ = ThreadRecord(desc_);
  if (buffer_ == nullptr) {
    ownBuffer_ = RecordCopy(desc_);
    buffer_ = ownBuffer_.data();
  }
  if (errors_ == nullptr) errors_ = &ErrorsInUse();
  setUp_ = false;
  initialised_ = true;
  SetAccess(desc_, this);
}

void FileManager::Kill() {
  if (file_) file_->close();
  if (scratch_) scratch_->close();
  uses_ = 0;
  lazyUses_ = 0;
  lazyOpened_ = false;
  ClearAccess(desc_, this);
}

int FileManager::UseFile() {
  if (!initialised_) Init();
  setUp_ = true;
  if (!Opened() && lazyUses_ > 0 && !lazyOpened_ && OpenServer(false) == Level::Benign) {
    lazyOpened_ = true;
  }
  if (!Opened()) {
    storage::Error error{ErrorCode::NotOpen, std::string(storage::errorText(ErrorCode::NotOpen))};
    NoteError(error);
    return Level::Notify;
  }
  return Level::Benign;
}

void FileManager::BindFields() {
  if (desc_.isAlias()) return;  // an alias binds no names of its own
  for (int index : desc_.bound) {
    const FieldDesc& f = Stored().fields[static_cast<std::size_t>(index)];
    BindName(std::string(desc_.prefix) + ":" + f.label, f, buffer_);
  }
}

void FileManager::PrimeFields() {
  for (const storage::PrimeDesc& prime : Stored().primes) {
    const std::string value =
        prime.kind == storage::PrimeKind::Today ? std::to_string(Today()) : std::string(prime.value);
    storage::setFieldText(Stored().fields[static_cast<std::size_t>(prime.field)], buffer_, value);
  }
}

int FileManager::PreInsert() { return Level::Benign; }
void FileManager::PostInsert() {}
int FileManager::PreUpdate() { return Level::Benign; }
void FileManager::PostUpdate() {}
int FileManager::PreDelete() { return Level::Benign; }
void FileManager::PostDelete() {}

ErrorClass& FileManager::Errors() const { return errors_ ? *errors_ : ErrorsInUse(); }

storage::Table& FileManager::File() {
  if (!initialised_) Init();
  if (!file_) file_ = std::make_unique<storage::Table>(desc_, buffer_);
  return *file_;
}

FileManager* FileManager::Base() {
  if (!desc_.isAlias()) return nullptr;
  if (AliasedFile == nullptr) AliasedFile = AccessOf(*desc_.base);
  return AliasedFile;
}

std::string FileManager::FileName() const {
  if (file_ && file_->isOpen()) return file_->fileName();
  if (!openingAs_.empty()) return openingAs_;  // a failure to open under the caller's name names it
  return desc_.slotValue ? desc_.slotValue() : std::string();
}

std::string FileManager::MessageName() const {
  const std::string name = FileName();
  if (desc_.stored().driver != storage::Driver::Keyed) return name;
  // Finding whether the folder is on a database server reads the disk: the
  // name of a table open on a store is found once for that store (each read
  // that finds nothing notes its error, and with it this name).
  const void* store = file_ && file_->isOpen() ? storage::TableAccess::database(*file_) : nullptr;
  if (store == nullptr) return storage::shownName(name);
  thread_local std::map<std::pair<const void*, std::string>, std::string> shown;
  auto it = shown.find({store, name});
  if (it == shown.end()) {
    if (shown.size() >= 64) shown.clear();
    it = shown.emplace(std::pair{store, name}, storage::shownName(name)).first;
  }
  return it->second;
}

// --- Errors -------------------------------------------------------------------

void FileManager::SetError(long code, std::string_view text) { Errors().SetError(code, text); }
long FileManager::GetError() const { return Errors().GetError(); }
std::string FileManager::GetErrorText() const { return Errors().GetErrorText(); }

void FileManager::NoteError(const storage::Error& error) {
  Errors().SetError(error.number(), error.text);
  Errors().SetFile(MessageName());
}

int FileManager::ReportStorageError(Op op, const storage::Error& error, bool fromForm) {
  NoteError(error);
  ErrorClass& errors = Errors();
  switch (error.code) {
    case ErrorCode::NotOpen:
      return errors.Throw(Msg::UseClosedFile);
    case ErrorCode::AccessDenied:
      if (op != Op::Read && op != Op::Open) return errors.Throw(Msg::AccessDenied);
      break;
    case ErrorCode::DuplicateKey:
      errors.SetMessage(error.key ? error.key->description : "");
      return errors.Throw(Msg::DuplicateKey);
    case ErrorCode::ChangedByOther:
      if (op == Op::Put) {
        return errors.Throw(fromForm ? Msg::ConcurrencyFailedFromForm : Msg::ConcurrencyFailed);
      }
      break;
    case ErrorCode::RecordHeld:
      if (op == Op::Read) return errors.Throw(Msg::RecordHeldByAnother);
      break;
    case ErrorCode::KeysMustBeRebuilt:
      return errors.Throw(Msg::RebuildKey);
    case ErrorCode::LogoutFailed:
    case ErrorCode::LogoutActive:
      return errors.Throw(Msg::LogoutFailed);
    default:
      break;
  }
  switch (op) {
    case Op::Read: return errors.Throw(Msg::RetryRead);
    case Op::Add: return errors.Throw(Msg::AddFailed);
    case Op::Put: return errors.Throw(Msg::PutFailed);
    case Op::Delete: return errors.Throw(Msg::DeleteFailed);
    case Op::Open: return errors.Throw(Msg::OpenFailed);
  }
  return Level::Notify;
}

bool FileManager::EnsureUsable(bool messages, int& level) {
  level = UseFile();
  if (level == Level::Benign) return true;
  if (messages) level = Errors().Throw(Msg::UseClosedFile);
  return false;
}

// --- Opening ------------------------------------------------------------------

int FileManager::Open() { return OpenServer(true); }
int FileManager::TryOpen() { return OpenServer(false); }
int FileManager::Open(std::string_view fileName, bool readOnly) {
  const std::string name(fileName);
  return OpenServer(true, &name, readOnly);
}

int FileManager::OpenServer(bool messages, const std::string* fileName, bool readOnly) {
  if (!initialised_) Init();
  if (uses_ > 0) {
    ++uses_;
    return Level::Benign;
  }
  storage::Table& table = File();
  storage::OpenOptions options;
  options.readOnly = readOnly;
  const auto open = [&] { return fileName ? table.open(*fileName, options) : table.open(options); };
  struct Naming {
    std::string& as;
    ~Naming() { as.clear(); }
  } naming{openingAs_};
  if (fileName) openingAs_ = *fileName;
  if (!open()) {
    storage::Error error = table.error();
    if (error.code == ErrorCode::KeysMustBeRebuilt && AllowKeyRebuild) {
      NoteError(error);
      if (messages) Errors().Throw(Msg::RebuildKey);
      options.rebuildKeys = true;
      if (!open()) {
        NoteError(table.error());
        return messages ? Errors().Throw(Msg::RebuildFailed) : Level::Notify;
      }
    } else {
      if (!messages) {
        NoteError(error);
        return Level::Notify;
      }
      return ReportStorageError(Op::Open, error);
    }
  }
  uses_ = 1;
  UseFile();
  BindFields();
  return Level::Benign;
}

void FileManager::OpenLazily() { ++lazyUses_; }

void FileManager::CloseLazily() {
  if (lazyUses_ == 0 || --lazyUses_ > 0) return;
  if (lazyOpened_) {
    lazyOpened_ = false;
    Close();
  }
}

int FileManager::Close() {
  if (uses_ == 0) return Level::Benign;
  if (uses_ == 1) lazyOpened_ = false;
  if (--uses_ == 0) {
    if (file_) file_->close();
    if (scratch_) scratch_->close();
  }
  return Level::Benign;
}

bool FileManager::Opened() const { return uses_ > 0 && file_ && file_->isOpen(); }

// --- Reading ------------------------------------------------------------------

int FileManager::ReadResult(bool ok, bool messages, bool clearOnMiss) {
  if (ok) return Level::Benign;
  const storage::Error error = file_->error();
  if (error.code == ErrorCode::NotFound || error.code == ErrorCode::NotAvailable) {
    NoteError(error);
    if (clearOnMiss) ClearBuffer();
    return Level::Notify;
  }
  if (!messages) {
    NoteError(error);
    return Level::Notify;
  }
  return ReportStorageError(Op::Read, error);
}

int FileManager::Fetch(const KeyDesc& key) {
  int level;
  if (!EnsureUsable(true, level)) return level;
  return ReadResult(file_->get(key), true, true);
}

int FileManager::TryFetch(const KeyDesc& key) {
  int level;
  if (!EnsureUsable(false, level)) return level;
  return ReadResult(file_->get(key), false, true);
}

int FileManager::TryFetchForUpdate(const KeyDesc& key) {
  int level;
  if (!EnsureUsable(false, level)) return level;
  return ReadResult(file_->getForUpdate(key), false, true);
}

int FileManager::Set(const KeyDesc* key) {
  int level;
  if (!EnsureUsable(true, level)) return level;
  return ReadResult(file_->set(key), true, false);
}

int FileManager::SetAt(const KeyDesc& key) {
  int level;
  if (!EnsureUsable(true, level)) return level;
  return ReadResult(file_->setAt(key), true, false);
}

int FileManager::Next() {
  int level;
  if (!EnsureUsable(true, level)) return level;
  return ReadResult(file_->next(), true, false);
}

int FileManager::TryNext() {
  int level;
  if (!EnsureUsable(false, level)) return level;
  return ReadResult(file_->next(), false, false);
}

int FileManager::Previous() {
  int level;
  if (!EnsureUsable(true, level)) return level;
  return ReadResult(file_->previous(), true, false);
}

int FileManager::TryPrevious() {
  int level;
  if (!EnsureUsable(false, level)) return level;
  return ReadResult(file_->previous(), false, false);
}

std::int64_t FileManager::Position() const { return file_ ? file_->position() : 0; }

int FileManager::Reget(std::int64_t position) {
  int level;
  if (!EnsureUsable(true, level)) return level;
  return ReadResult(file_->getPosition(position), true, false);
}

int FileManager::TryReget(std::int64_t position) {
  int level;
  if (!EnsureUsable(false, level)) return level;
  return ReadResult(file_->getPosition(position), false, false);
}

int FileManager::Hold(int seconds) {
  int level;
  if (!EnsureUsable(false, level)) return level;
  if (file_->hold(seconds)) return Level::Benign;
  NoteError(file_->error());
  return Level::Notify;
}

void FileManager::Release() {
  if (file_) file_->release();
}

std::int64_t FileManager::Records() {
  int level;
  if (!EnsureUsable(false, level)) return 0;
  return file_->records();
}

// --- Autonumbering --------------------------------------------------------------

const KeyDesc* FileManager::AutoKey() const {
  for (const KeyDesc& key : Stored().keys) {
    if (key.autoPart >= 0) return &key;
  }
  return nullptr;
}

storage::Table* FileManager::Scratch() {
  if (!initialised_) Init();
  if (!scratch_) {
    scratchRecord_ = RecordCopy(desc_);
    scratch_ = std::make_unique<storage::Table>(desc_, scratchRecord_.data());
  }
  // Under the same file as the table itself, or its slot's value now.
  const bool tableOpen = file_ && file_->isOpen();
  if (scratch_->isOpen() && tableOpen && scratch_->fileName() == file_->fileName()) {
    return scratch_.get();
  }
  const std::string name = FileName();
  if (scratch_->isOpen() && scratch_->fileName() != name) scratch_->close();
  if (!scratch_->isOpen()) {
    storage::OpenOptions options;
    options.readOnly = file_ && file_->isOpen() && file_->readOnly();
    if (!scratch_->open(name, options)) return nullptr;
  }
  return scratch_.get();
}

bool FileManager::PrefixChanged(const KeyDesc& key, const void* a, const void* b) const {
  for (int i = 0; i < key.autoPart; ++i) {
    const FieldDesc& f = Stored().fields[static_cast<std::size_t>(key.parts[i].field)];
    if (storage::compareField(f, a, b, &key) != 0) return true;
  }
  return false;
}

// The highest value of the autonumbered component among the records that agree
// with the buffer in the components before it, plus one (1 when there is none).
bool FileManager::NextAutoValue(std::int64_t& value, storage::Error& error) {
  const KeyDesc* key = AutoKey();
  // The table itself reads without moving; a table not open yet is read
  // through the second instance.
  const bool own = file_ && file_->isOpen();
  storage::Table* table = own ? file_.get() : Scratch();
  if (key == nullptr || table == nullptr) {
    error = table == nullptr && scratch_ ? scratch_->error() : storage::lastError();
    return false;
  }
  const auto& fields = Stored().fields;
  if (!own) {
    // Only the key's components before the numbered one matter.
    for (int i = 0; i < key->autoPart; ++i) {
      const FieldDesc& f = fields[static_cast<std::size_t>(key->parts[i].field)];
      storage::copyField(f, table->record(), f, buffer_);
    }
  }
  const storage::KeyPart& part = key->parts[static_cast<std::size_t>(key->autoPart)];
  const FieldDesc& autoField = fields[static_cast<std::size_t>(part.field)];
  std::int64_t highest = 0;
  if (!table->highest(*key, key->autoPart, highest)) {
    if (table->error().code != ErrorCode::NotAvailable) {
      error = table->error();
      return false;
    }
    highest = 0;
  }
  const std::int64_t unit = Unit(autoField);
  if (highest > HighestValue(autoField) - unit) {
    error = storage::Error{ErrorCode::DriverError,
                           "El autonumerado llegó al valor más alto del campo", key};
    return false;
  }
  value = highest + unit;
  return true;
}

int FileManager::PrimeAutoInc() {
  const KeyDesc* key = AutoKey();
  primedAuto_ = false;
  if (key == nullptr || !Opened()) return Level::Benign;
  std::int64_t value = 0;
  storage::Error error;
  if (!NextAutoValue(value, error)) {
    NoteError(error);
    return Level::Notify;
  }
  const FieldDesc& f =
      Stored().fields[static_cast<std::size_t>(key->parts[static_cast<std::size_t>(key->autoPart)].field)];
  f.setInt(buffer_, value);
  primedAuto_ = true;
  primedValue_ = value;
  // The insert compares only the components before the numbered one.
  if (primedRecord_.empty()) primedRecord_ = RecordCopy(desc_);
  for (int i = 0; i < key->autoPart; ++i) {
    const FieldDesc& p = Stored().fields[static_cast<std::size_t>(key->parts[i].field)];
    storage::copyField(p, primedRecord_.data(), p, buffer_);
  }
  return Level::Benign;
}

// --- Changes --------------------------------------------------------------------

bool FileManager::AddOnce(bool renumber, storage::Error& error) {
  const KeyDesc* key = AutoKey();
  if (key == nullptr) {
    if (file_->add()) return true;
    error = file_->error();
    return false;
  }
  const FieldDesc& f =
      Stored().fields[static_cast<std::size_t>(key->parts[static_cast<std::size_t>(key->autoPart)].field)];
  const std::int64_t current = f.getInt(buffer_);
  const bool number = renumber || current == 0 ||
                      (primedAuto_ && current == primedValue_ &&
                       PrefixChanged(*key, primedRecord_.data(), buffer_));
  if (!number) {
    if (file_->add()) return true;
    error = file_->error();
    return false;
  }
  // Reading the highest number and adding the record are one transaction, so
  // no other station can take the number in between.
  const bool own = !storage::inTransaction();
  if (own && !storage::logout(LogoutSeconds, {file_.get()})) {
    error = storage::lastError();
    return false;
  }
  std::int64_t value = 0;
  bool ok = NextAutoValue(value, error);
  if (ok) {
    f.setInt(buffer_, value);
    ok = file_->add();
    if (!ok) error = file_->error();
  }
  if (own) {
    if (ok) {
      ok = storage::commit();
      if (!ok) error = storage::lastError();
    } else {
      storage::rollback();
    }
  }
  if (!ok && !renumber && current != 0) f.setInt(buffer_, current);
  return ok;
}

int FileManager::Insert() { return InsertServer(true); }
int FileManager::TryInsert() { return InsertServer(false); }

int FileManager::TryInsertRows(std::span<const void* const> records, std::size_t& added) {
  added = 0;
  int level;
  if (!EnsureUsable(false, level)) return level;
  const auto oneByOne = [&] {
    for (const void* rec : records.subspan(added)) {
      CopyRecord(desc_, buffer_, rec);
      if ((level = TryInsert()) != Level::Benign) return level;
      ++added;
    }
    return Level::Benign;
  };
  // Records whose numbered component is given are added as given (as
  // AddOnce adds them) unless their number is taken.
  const KeyDesc* autoKey = AutoKey();
  bool numbered = autoKey == nullptr;
  if (!numbered && !primedAuto_) {
    const FieldDesc& f =
        Stored().fields[static_cast<std::size_t>(autoKey->parts[static_cast<std::size_t>(autoKey->autoPart)].field)];
    numbered = std::all_of(records.begin(), records.end(), [&f](const void* rec) { return f.getInt(rec) != 0; });
  }
  if (typeid(*this) != typeid(FileManager) || !numbered) return oneByOne();
  if (file_->addRows(records, added)) return Level::Benign;
  const storage::Error& error = file_->error();
  // A number another record took: TryInsert numbers the record anew.
  if (autoKey != nullptr && error.code == ErrorCode::DuplicateKey && error.key == autoKey) return oneByOne();
  NoteError(error);
  return Level::Notify;
}

int FileManager::InsertServer(bool messages) {
  int level;
  if (!EnsureUsable(messages, level)) return level;
  level = KeepingError([this] { return PreInsert(); });
  if (level != Level::Benign) return level;
  const KeyDesc* autoKey = AutoKey();
  bool renumber = false;
  int failures = 0;
  for (;;) {
    storage::Error error;
    if (AddOnce(renumber, error)) {
      primedAuto_ = false;
      KeepingError([this] { PostInsert(); return Level::Benign; });
      return Level::Benign;
    }
    const bool numberTaken = autoKey != nullptr && error.code == ErrorCode::DuplicateKey &&
                             error.key == autoKey;
    if (!numberTaken) {
      if (!messages) {
        NoteError(error);
        return Level::Notify;
      }
      return ReportStorageError(Op::Add, error);
    }
    renumber = true;
    if (++failures < 3) continue;
    NoteError(error);
    if (!messages || Errors().Throw(Msg::RetryAutoInc) != Level::Benign) return Level::Notify;
    failures = 0;
  }
}

int FileManager::Update(bool fromForm) { return UpdateServer(true, fromForm); }
int FileManager::TryUpdate() { return UpdateServer(false, false); }

int FileManager::UpdateServer(bool messages, bool fromForm) {
  int level;
  if (!EnsureUsable(messages, level)) return level;
  level = KeepingError([this] { return PreUpdate(); });
  if (level != Level::Benign) return level;
  if (!file_->put()) {
    if (!messages) {
      NoteError(file_->error());
      return Level::Notify;
    }
    return ReportStorageError(Op::Put, file_->error(), fromForm);
  }
  KeepingError([this] { PostUpdate(); return Level::Benign; });
  return Level::Benign;
}

int FileManager::Delete() { return DeleteServer(true); }
int FileManager::TryDelete() { return DeleteServer(false); }

int FileManager::DeleteServer(bool messages) {
  int level;
  if (!EnsureUsable(messages, level)) return level;
  level = KeepingError([this] { return PreDelete(); });
  if (level != Level::Benign) return level;
  if (!file_->remove()) {
    if (!messages) {
      NoteError(file_->error());
      return Level::Notify;
    }
    return ReportStorageError(Op::Delete, file_->error());
  }
  KeepingError([this] { PostDelete(); return Level::Benign; });
  return Level::Benign;
}

// --- New records and checks --------------------------------------------------------

int FileManager::PrimeRecord(bool suppressClear) {
  if (!initialised_) Init();
  if (FileManager* base = Base()) {
    // The base primes (values and number) in its buffer; the alias takes the
    // result and the base's buffer is given back as it was.
    RecordCopy kept = base->SaveBuffer();
    if (suppressClear) CopyRecord(Stored(), base->Buffer(), buffer_);
    const int level = base->PrimeRecord(suppressClear);
    CopyRecord(Stored(), buffer_, base->Buffer());
    primedAuto_ = base->primedAuto_;
    primedValue_ = base->primedValue_;
    if (primedAuto_) primedRecord_ = RecordCopy(desc_, buffer_);
    base->primedAuto_ = false;
    base->RestoreBuffer(kept);
    return level;
  }
  if (!suppressClear) ClearBuffer();
  PrimeFields();
  return PrimeAutoInc();
}

int FileManager::ValidateFieldServer(int field, bool handleErrors) {
  if (FileManager* base = Base()) {
    RecordCopy kept = base->SaveBuffer();
    CopyRecord(Stored(), base->Buffer(), buffer_);
    const int level = base->ValidateFieldServer(field, handleErrors);
    base->RestoreBuffer(kept);
    return level;
  }
  return CheckField(field, handleErrors);
}

int FileManager::CheckField(int field, bool handleErrors) {
  const auto& fields = Stored().fields;
  if (field < 1 || static_cast<std::size_t>(field) > fields.size()) return Level::Benign;
  const auto& checks = Stored().checks;
  if (bounds_.size() != checks.size()) {
    // The limits are read once from the declaration's texts.
    bounds_.assign(checks.size(), {});
    for (std::size_t i = 0; i < checks.size(); ++i) {
      if (checks[i].kind == storage::CheckKind::InList) continue;
      for (const char* value : checks[i].values) {
        Bound bound;
        bound.text = value;
        bound.isNumber = Number::TryParse(value, bound.number) == DecimalStatus::Ok;
        bounds_[i].push_back(bound);
      }
    }
  }
  for (std::size_t i = 0; i < checks.size(); ++i) {
    const storage::CheckDesc& check = checks[i];
    if (check.field != field - 1) continue;
    const FieldDesc& f = fields[static_cast<std::size_t>(check.field)];
    Errors().SetField(check.caption);
    if (PassesCheck(check, bounds_[i], f, buffer_)) continue;
    if (!handleErrors) return Level::Notify;
    Errors().SetMessage(check.text);
    const int level = Errors().Throw(CheckMessage(check.kind));
    return level == Level::Benign ? Level::Notify : level;
  }
  return Level::Benign;
}

int FileManager::ValidateField(int field) { return ValidateFieldServer(field, true); }
int FileManager::TryValidateField(int field) { return ValidateFieldServer(field, false); }
int FileManager::ValidateRecord() { return ValidateRecordServer(true); }
int FileManager::TryValidateRecord() { return ValidateRecordServer(false); }

int FileManager::ValidateRecordServer(bool messages) {
  if (FileManager* base = Base()) {
    RecordCopy kept = base->SaveBuffer();
    CopyRecord(Stored(), base->Buffer(), buffer_);
    const int level = base->ValidateRecordServer(messages);
    base->RestoreBuffer(kept);
    return level;
  }
  const int count = static_cast<int>(Stored().fields.size());
  for (int field = 1; field <= count; ++field) {
    const int level = ValidateFieldServer(field, messages);
    if (level != Level::Benign) return level;
  }
  return Level::Benign;
}

int FileManager::FieldNumber(const storage::FieldName& field) const {
  if (auto id = field.id(); id && id->of(Stored())) return id->index + 1;
  return FieldNumber(std::string_view(field.label()));
}

int FileManager::FieldNumber(std::string_view label) const {
  // An alias's fields carry its own prefix; the base declares them.
  const std::string own = std::string(desc_.prefix) + ":";
  if (desc_.isAlias() && label.starts_with(own)) label.remove_prefix(own.size());
  return Stored().findField(label) + 1;
}

// --- Buffer -------------------------------------------------------------------------

RecordCopy FileManager::SaveBuffer() const { return RecordCopy(desc_, buffer_); }
void FileManager::RestoreBuffer(const RecordCopy& saved) { saved.CopyTo(buffer_); }
bool FileManager::EqualBuffer(const RecordCopy& saved) const { return saved.Equal(buffer_); }
void FileManager::ClearBuffer() { storage::ClearRecord(Stored(), buffer_); }

}  // namespace kvl
