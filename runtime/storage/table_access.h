// The storage's own access to a table's state (its current record's place),
// for the storage's parts and the views that read a table's rows themselves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/storage/storage.h"

namespace kvl::storage {

namespace internal {
struct Database;
}

struct TableAccess {
  static internal::Database* database(Table& t);
  // The stored table of an open keyed table ("KVL00100"; empty for any other).
  static const std::string& stored(Table& t);
  static void restore(Table& t, std::int64_t pos, std::int64_t chg);
  // The current record is the row at pos (0: none), its buffer filled in
  // part by a read of its own and its change counter not read: put() and
  // remove() fail with NotSupported until the record is read whole.
  static void restoreInPart(Table& t, std::int64_t pos);
  // The current record's position and change counter.
  static std::int64_t position(const Table& t) { return t.pos_; }
  static std::int64_t change(const Table& t) { return t.chg_; }
  // The table's own state, for its work area.
  static std::int64_t& pos(Table& t) { return t.pos_; }
  static std::int64_t& chg(Table& t) { return t.chg_; }
  static std::int64_t& heldPos(Table& t) { return t.heldPos_; }
  static Error& error(Table& t) { return t.error_; }

  // The reads of the open table t after it fetch only the fields given
  // (their places in the declaration) and the fields of its keys; every
  // other field reads blank. Empty: every field again (as on each open). A
  // record read so is not written back: put() fails with NotSupported until
  // the record is read whole (the fields not read would be lost). A driver
  // may read every field all the same.
  //
  // With alone, the reads fetch the fields given and only what the table
  // needs to keep its place: next(), previous() and a page also the fields
  // of the key they go by, readEqual() those of its key after the
  // components it holds equal; get() and getPosition() nothing more. A key
  // field outside that reads blank, so setAtCurrent() on a key whose fields
  // the current record lacks fails with NotSupported (put() as above).
  // Inside each() of a read handing records over, a field outside them is
  // blank unless each() wrote it itself.
  static void readFields(Table& t, std::vector<int> fields, bool alone = false);
  // The fields of readFields() in force (empty: every field), and whether
  // they are read alone.
  static std::vector<int> fieldsRead(Table& t);
  static bool fieldsAlone(Table& t);
  // Inside each() of a read that hands records over: how many it hands over
  // in all; 0 outside one, or when the driver does not say.
  static std::size_t handing(Table& t);
};

}  // namespace kvl::storage
