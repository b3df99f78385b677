// One-way copies of the system's master data into the sibling systems'
// tables: clients into SBA0100, suppliers into SBD0100, the depreciation data
// of units and trailers into the fixed assets SBC4100 (each new asset's
// number written back into KVL03230) and spare parts into SBE0100.
//
// One run serves the four kinds; a kind is a mapping of values: its source
// table and order, its sibling table and key, the fields it fills on a new
// row and those it overwrites on an existing one when replacing.
//
//   const sync::Outcome o = sync::Copy(sync::Clients(), replace, progress);
//   if (!o.kept) ... o.failure says what failed; nothing of the run remains
//
// Namespace kvl::sync.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/abc/files/dictionary.h"
#include "runtime/abc/files/field_ref.h"
#include "runtime/storage/schema.h"

namespace kvl::sync {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kDone = "Proceso Terminado ...";
inline constexpr const char* kNotBegun =
    "No se pudo iniciar la copia: otra estación ocupa las tablas; intente más tarde . . . ";
inline constexpr const char* kNothingKept = "No se guardó nada de esta copia.";

// A sibling field and the source field it takes; replace: also overwritten
// on an existing row when the kind's replace flag is set.
struct FieldCopy {
  storage::FieldId target;
  FieldRef source;
  bool replace = true;
};

// A table read beside the source row by a key whose components take the
// values of `from`; its fields go to the sibling row only when found.
struct Beside {
  AccessRef table;
  const storage::KeyDesc* key;
  std::vector<FieldRef> from;  // one per key component, in order
  std::vector<FieldCopy> fields;
  bool required = false;  // not found: the source row is passed over
  // When set, the table is read only for source rows it answers true for.
  std::function<bool()> applies{};
};

// The contact links of a client or supplier: phones into six slots (the
// first one's long-distance code too), the first link without a phone gives
// the e-mail address.
struct Links {
  AccessRef table;
  const storage::KeyDesc* key;  // owner number, owner key
  storage::FieldId ownerNumber, ownerKey, code, phone, email;
  storage::FieldId siblingCode;
  std::vector<storage::FieldId> siblingPhones;  // slots 1 to 6
  storage::FieldId siblingEmail;
};

struct Mapping {
  const char* name;     // "Clientes": the kind, as a closing message names it
  const char* prompt;   // the worker window's prompt
  const char* failure;  // shown when a write fails
  AccessRef source;
  const storage::KeyDesc* order;
  AccessRef sibling;
  const storage::KeyDesc* siblingKey;
  std::vector<FieldCopy> keys;  // the sibling key from the source row
  std::vector<FieldCopy> fields;
  std::vector<Beside> beside;  // read for new rows only unless a field replaces
  std::optional<Links> links;
  // Fixed or composed values, for a new row (replacing false) or a replaced one.
  std::function<void(bool replacing)> compose{};
  // Assets: the number comes from the run and is written back into the
  // source row (its field) when the asset is new.
  std::optional<storage::FieldId> numberBack;
};

const Mapping& Clients();
const Mapping& Suppliers();
const Mapping& Assets();
const Mapping& SpareParts();

struct Outcome {
  bool kept = true;             // committed (or nothing to do)
  std::string failure;          // why not, with the file layer's words
  std::int64_t read = 0;        // source rows read
  std::int64_t inserted = 0, replaced = 0, skipped = 0;
  double lockSeconds = 0;       // how long the run's transaction was held
};

// Progress: rows read so far, of total.
using Progress = std::function<void(std::int64_t done, std::int64_t total)>;

// Copies the kind in one transaction begun with a wait of waitSeconds; the
// first failed write rolls back everything the run wrote.
Outcome Copy(const Mapping& kind, bool replace, const Progress& progress = {}, int waitSeconds = 1);

// Copies one field's value: texts cut to the target's width, numbers moved
// to the target's decimal places.
void CopyValue(const storage::FieldDesc& to, void* toRecord, const storage::FieldDesc& from, const void* fromRecord);

}  // namespace kvl::sync
