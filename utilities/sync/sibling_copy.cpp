#include "utilities/sync/sibling_copy.h"

#include <algorithm>
#include <chrono>

#include "runtime/abc/files/file_manager.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/error_text.h"
#include "runtime/core/text.h"

namespace kvl::sync {

namespace {

void* BufferOf(AccessRef table) { return table->Buffer(); }

// The source field's description, by its label in its table (a descriptor
// of the base serves an alias).
const storage::FieldDesc& SourceDesc(const FieldRef& f) {
  const FileManager& m = *f.table;
  const int n = m.FieldNumber(f.field);
  return f.table.table().stored().fields[static_cast<std::size_t>(n - 1)];
}

void Take(const FieldCopy& c, AccessRef sibling) {
  CopyValue(c.target.desc(), BufferOf(sibling), SourceDesc(c.source), BufferOf(c.source.table));
}

std::string Failed(const char* what, FileManager& f) {
  std::string why(text::Clip(f.File().error().text));
  if (why.empty()) why = text::Clipped(f.GetErrorText());
  return why.empty() ? std::string(what) : std::string(what) + "|" + why;
}

// The value of a number field of a record.
std::int64_t IntOf(const storage::FieldId& f, AccessRef table) { return f.desc().getInt(BufferOf(table)); }

// Reads a table beside the source row; false when it is not there.
bool ReadBeside(const Beside& b) {
  b.table->ClearBuffer();
  void* rec = BufferOf(b.table);
  for (std::size_t i = 0; i < b.from.size() && i < b.key->parts.size(); ++i) {
    const storage::FieldDesc& to = b.table.table().stored().fields[static_cast<std::size_t>(b.key->parts[i].field)];
    CopyValue(to, rec, SourceDesc(b.from[i]), BufferOf(b.from[i].table));
  }
  if (b.table->TryFetch(*b.key) == Level::Benign) return true;
  b.table->ClearBuffer();
  return false;
}

// The owner's links, in their key's order, read in one statement: those
// whose owner number and key are the owner's exactly (a key that differs in
// letter case ends them, as a walk of the key does).
void ReadLinks(const Links& l, const Mapping& kind, std::vector<RecordCopy>& links, std::size_t& count) {
  count = 0;
  FileManager& table = *l.table;
  void* rec = BufferOf(l.table);
  const void* owner = BufferOf(kind.source);
  std::int64_t number = 0;
  std::string key;
  ReadEqual(
      table, *l.key, 2,
      [&] {
        CopyValue(l.ownerNumber.desc(), rec, SourceDesc(kind.keys[0].source), owner);
        CopyValue(l.ownerKey.desc(), rec, SourceDesc(kind.keys[1].source), owner);
        number = l.ownerNumber.desc().getInt(rec);
        key = text::Clip(l.ownerKey.desc().getText(rec));
      },
      [&] {
        if (l.ownerNumber.desc().getInt(rec) != number || text::Clip(l.ownerKey.desc().getText(rec)) != key)
          return false;
        if (count == links.size()) links.emplace_back(table.Desc());
        links[count++].CopyFrom(rec);
        return true;
      });
}

// Phones and e-mail of the owner's links into the sibling row. On a replaced
// row, slots without a phone found and the e-mail without a link keep what
// is stored.
void TakeLinks(const Links& l, const Mapping& kind, const std::vector<RecordCopy>& links, std::size_t count) {
  void* sib = BufferOf(kind.sibling);
  std::size_t phones = 0;
  bool email = false;
  for (std::size_t i = 0; i < count; ++i) {
    const void* rec = links[i].data();
    const std::int64_t phone = l.phone.desc().getInt(rec);
    if (phone != 0) {
      if (phones == 0) CopyValue(l.siblingCode.desc(), sib, l.code.desc(), rec);
      if (phones < l.siblingPhones.size()) CopyValue(l.siblingPhones[phones].desc(), sib, l.phone.desc(), rec);
      ++phones;
    } else if (!email) {
      CopyValue(l.siblingEmail.desc(), sib, l.email.desc(), rec);
      email = true;
    }
  }
}

// A source row and what the copy reads beside it, kept from the page's
// reads (under one read lock of their database) to its writes.
struct RowRead {
  RecordCopy source;
  std::int64_t position = 0;
  std::vector<char> found;         // per beside table: read and there
  std::vector<RecordCopy> beside;  // per beside table, as found
  std::vector<RecordCopy> links;
  std::size_t linkCount = 0;
  bool missing = false;  // a required beside row is not there
};

// Reads beside the source row in its buffer what its copy may take.
void ReadRow(const Mapping& kind, RowRead& r) {
  if (r.source.empty()) r.source = RecordCopy(kind.source->Desc());
  r.source.CopyFrom(BufferOf(kind.source));
  r.position = kind.source->Position();
  r.found.assign(kind.beside.size(), 0);
  r.beside.resize(kind.beside.size());
  r.missing = false;
  r.linkCount = 0;
  for (std::size_t i = 0; i < kind.beside.size(); ++i) {
    const Beside& b = kind.beside[i];
    if (b.applies && !b.applies()) continue;
    r.found[i] = ReadBeside(b);
    if (r.found[i]) {
      if (r.beside[i].empty()) r.beside[i] = RecordCopy(b.table->Desc());
      r.beside[i].CopyFrom(BufferOf(b.table));
    } else if (b.required) {
      r.missing = true;  // the row is passed over: nothing else is read
      return;
    }
  }
  if (kind.links) ReadLinks(*kind.links, kind, r.links, r.linkCount);
}

// Gives a beside table's buffer the row its read found.
void Restore(const Beside& b, const RowRead& r, std::size_t i) { r.beside[i].CopyTo(BufferOf(b.table)); }

// The fields of a new row, or the replaced ones of an existing row.
void Fill(const Mapping& kind, bool replacing, const std::vector<bool>& found, const RowRead& r) {
  for (const FieldCopy& c : kind.fields)
    if (!replacing || c.replace) Take(c, kind.sibling);
  for (std::size_t i = 0; i < kind.beside.size(); ++i) {
    if (!found[i]) continue;
    for (const FieldCopy& c : kind.beside[i].fields)
      if (!replacing || c.replace) Take(c, kind.sibling);
  }
  if (kind.links) TakeLinks(*kind.links, kind, r.links, r.linkCount);
  if (kind.compose) kind.compose(replacing);
}

// The first asset number no asset and no depreciation row holds, read
// inside the run's transaction (on the server the sibling's numbering stays
// this station's until the commit).
bool FirstFreeNumber(const Mapping& kind, std::int64_t& next, std::string& failure) {
  std::int64_t highest = 0;
  storage::Table& assets = kind.sibling->File();
  kind.sibling->ClearBuffer();
  if (!assets.highest(*kind.siblingKey, 0, highest)) {
    if (assets.error().code != storage::ErrorCode::NotAvailable) {
      failure = Failed(kind.failure, *kind.sibling);
      return false;
    }
    highest = 0;
  }
  FileManager& source = *kind.source;
  source.Set(kind.order);
  ReadOn(source, [&] {
    highest = std::max(highest, IntOf(*kind.numberBack, kind.source));
    return true;
  });
  next = highest + 1;
  return true;
}

}  // namespace

void CopyValue(const storage::FieldDesc& to, void* toRecord, const storage::FieldDesc& from, const void* fromRecord) {
  if (fromRecord == nullptr) return;
  if (storage::IsText(to.type)) {
    if (storage::IsText(from.type)) to.setText(toRecord, from.getText(fromRecord));
    return;
  }
  if (storage::IsText(from.type)) return;
  std::int64_t v = from.getInt(fromRecord);
  const int fromPlaces = from.type == storage::FieldType::Decimal ? from.places : 0;
  const int toPlaces = to.type == storage::FieldType::Decimal ? to.places : 0;
  for (int p = fromPlaces; p < toPlaces; ++p) v *= 10;
  for (int p = toPlaces; p < fromPlaces; ++p) v /= 10;
  to.setInt(toRecord, v);
}

Outcome Copy(const Mapping& kind, bool replace, const Progress& progress, int waitSeconds) {
  Outcome out;
  // The sibling table first: one its system has not stored as a table is
  // told as the kind's failure.
  if (kind.sibling->TryOpen() != Level::Benign) {
    out.kept = false;
    out.failure = Failed(kind.failure, *kind.sibling);
    return out;
  }
  struct Closing {
    FileManager& f;
    ~Closing() { f.Close(); }
  } closing{*kind.sibling};
  std::vector<FileManager*> used{kind.source};
  for (const Beside& b : kind.beside) used.push_back(b.table);
  if (kind.links) used.push_back(kind.links->table);
  const OpenTables open(used);
  std::vector<FileManager*> files{kind.sibling};
  if (kind.numberBack) files.push_back(kind.source);
  const auto began = std::chrono::steady_clock::now();
  Transaction t(files, waitSeconds, false);
  if (!t.Begun()) {
    out.kept = false;
    out.failure = kNotBegun;
    return out;
  }
  FileManager& source = *kind.source;
  FileManager& sibling = *kind.sibling;
  const std::int64_t total = source.Records();
  if (progress) progress(0, total);
  std::int64_t next = 0;
  std::optional<std::string> failure;
  if (kind.numberBack) {
    std::string why;
    if (!FirstFreeNumber(kind, next, why)) failure = why;
  }
  // The writes of one row read: its source row and the rows read beside it
  // back in their buffers.
  const auto step = [&](const RowRead& r) -> std::optional<std::string> {
    r.source.CopyTo(BufferOf(kind.source));
    const bool numbered = kind.numberBack.has_value();
    const std::int64_t stored = numbered ? IntOf(*kind.numberBack, kind.source) : 0;
    if (r.missing) {
      ++out.skipped;
      return std::nullopt;
    }
    // The required rows read beside were found; the others count when the
    // row is new or they replace a field.
    std::vector<bool> found(kind.beside.size(), false);
    for (std::size_t i = 0; i < kind.beside.size(); ++i)
      if (kind.beside[i].required) found[i] = r.found[i];
    const auto takeOthers = [&](bool replacing) {
      for (std::size_t i = 0; i < kind.beside.size(); ++i) {
        const Beside& b = kind.beside[i];
        if (b.required || (b.applies && !b.applies())) continue;
        if (replacing && std::none_of(b.fields.begin(), b.fields.end(), [](const FieldCopy& c) { return c.replace; }))
          continue;
        found[i] = r.found[i];
      }
      for (std::size_t i = 0; i < kind.beside.size(); ++i)
        if (found[i]) Restore(kind.beside[i], r, i);
    };
    // The sibling row by its key.
    const auto key = [&](std::int64_t number) {
      sibling.ClearBuffer();
      if (numbered)
        kind.sibling.table().stored().fields[static_cast<std::size_t>(kind.siblingKey->parts[0].field)].setInt(
            BufferOf(kind.sibling), number);
      for (const FieldCopy& c : kind.keys) Take(c, kind.sibling);
    };
    std::int64_t number = stored != 0 ? stored : next;
    key(number);
    bool exists = sibling.TryFetch(*kind.siblingKey) == Level::Benign;
    // A new number another asset holds is never taken over.
    while (numbered && stored == 0 && exists) {
      number = ++next;
      key(number);
      exists = sibling.TryFetch(*kind.siblingKey) == Level::Benign;
    }
    if (exists) {
      if (!replace) {
        ++out.skipped;
        return std::nullopt;
      }
      takeOthers(true);
      Fill(kind, true, found, r);
      if (sibling.TryUpdate() != Level::Benign) return Failed(kind.failure, sibling);
      ++out.replaced;
      return std::nullopt;
    }
    takeOthers(false);
    key(number);
    Fill(kind, false, found, r);
    if (sibling.TryInsert() != Level::Benign) return Failed(kind.failure, sibling);
    ++out.inserted;
    if (numbered && stored == 0) {
      // The source row read again by its position becomes the one written.
      if (source.TryReget(r.position) != Level::Benign) return Failed(kind.failure, source);
      kind.numberBack->desc().setInt(BufferOf(kind.source), number);
      if (source.TryUpdate() != Level::Benign) return Failed(kind.failure, source);
      next = number + 1;
    }
    return std::nullopt;
  };
  if (!failure) {
    // A page of source rows and their reads beside under one read lock, then
    // their writes (a page short enough that its copies stay small).
    constexpr int kPage = 100;
    std::vector<FileManager*> read{kind.source};
    for (const Beside& b : kind.beside) read.push_back(b.table);
    if (kind.links) read.push_back(kind.links->table);
    std::vector<RowRead> rows;
    std::size_t pending = 0;
    source.Set(kind.order);
    ReadPages(
        read, kPage,
        [&] {
          pending = 0;
          if (failure) return 0;
          return source.File().nextPage(kPage, [&] {
            if (pending == rows.size()) rows.emplace_back();
            RowRead& r = rows[pending++];
            const std::optional<std::string> thrown = ErrorThrownBy([&] { ReadRow(kind, r); });
            if (thrown) failure = std::string(kind.failure) + "|" + *thrown;
            return !failure;
          });
        },
        [&] {
          for (std::size_t i = 0; i < pending && !failure; ++i) {
            ++out.read;
            if (progress) progress(out.read, total);
            const std::optional<std::string> thrown = ErrorThrownBy([&] { failure = step(rows[i]); });
            if (thrown) failure = std::string(kind.failure) + "|" + *thrown;
          }
          pending = 0;
        });
  }
  if (failure) {
    t.Rollback();
    out.kept = false;
    out.failure = *failure;
  } else if (t.Commit() != Level::Benign) {
    out.kept = false;
    out.failure = Failed(kind.failure, sibling);
  }
  out.lockSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  if (!out.kept) out.inserted = out.replaced = 0;
  return out;
}

}  // namespace kvl::sync
