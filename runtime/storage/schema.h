// Table descriptors: what a table declaration (.kdd) says, as plain data.
//
// The generator (tools/schemagen) emits one TableDesc per declared table, with
// its fields (each a stored column with accessors into the record buffer), keys,
// relations, field checks, primed values and bound names. The storage uses the
// fields and keys; the file and relation managers interpret the relations,
// checks and primes. Nothing here is built by hand for the system's tables.
//
// Namespace kvl::storage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kvl::storage {

struct TableDesc;
class FieldName;

// Type of a stored field.
enum class FieldType : std::uint8_t {
  Byte,     // BYTE
  Short,    // SHORT
  UShort,   // USHORT
  Long,     // LONG (dates and times too)
  ULong,    // ULONG
  Decimal,  // DECIMAL(digits, places): stored as the value scaled by 10^places
  String,   // STRING(size)
  Memo,     // MEMO(size): a long text stored beside the record
};

// True for the types that hold text (STRING, MEMO).
constexpr bool IsText(FieldType t) { return t == FieldType::String || t == FieldType::Memo; }

// One stored field (column). A DIM field or a field of a DIM group has one
// FieldDesc per element.
struct FieldDesc {
  const char* label;   // "KVL00501"; DIM elements "KVL00501[2]", groups "SEG[2].KVL01739"
  const char* column;  // stored column: "KVL00501", "KVL00501_2", "SEG_2_KVL01739"
  FieldType type;
  int size;    // STRING/MEMO: characters; numbers: bytes of the platform's record
  int digits;  // DECIMAL: digits
  int places;  // DECIMAL: places
  // Accessors into the record buffer. Whole numbers and decimals use the
  // integer pair (a decimal as its scaled value); texts the text pair.
  std::int64_t (*getInt)(const void* rec);
  // Stores v; false when v does not fit the field (the field is left as it was).
  bool (*setInt)(void* rec, std::int64_t v);
  std::string_view (*getText)(const void* rec);  // as held (trailing spaces kept)
  void (*setText)(void* rec, std::string_view v);  // cut to the field's size
  // The member itself in the record buffer (a form binds a control to it).
  const void* (*address)(const void* rec);
};

// One component of a key.
struct KeyPart {
  int field;        // index into TableDesc::fields
  bool descending;  // orders from the highest value down
};

enum class KeyKind : std::uint8_t { Primary, Unique, Duplicates };

struct KeyDesc {
  const char* name;         // "PKID_MOTIVOBAJA"
  const char* description;  // "Por Identificador": sort-order name and %Message of message 15
  KeyKind kind;
  bool caseSensitive;   // string components compared exactly
  bool excludeBlank;    // records whose components are all blank or zero are left out
  int autoPart;         // index into parts of the autonumbered component, or -1
  std::span<const KeyPart> parts;
  const TableDesc* table;  // the table that declares the key (the base for an alias)
  int index;               // position of the key in TableDesc::keys

  bool unique() const { return kind != KeyKind::Duplicates; }
};

// Referential rules.
enum class Rule : std::uint8_t { None, Cascade, Restrict };

// A pair of linked fields: the parent's field and the dependant's field.
struct LinkDesc {
  int parentField;     // index into the parent's fields
  int dependantField;  // index into the dependant's fields
};

// A relation declared on the parent.
struct RelationDesc {
  const TableDesc* dependant;
  const KeyDesc* dependantKey;  // the dependant's key the links follow
  Rule onChange;                // Cascade or None
  Rule onDelete;                // Cascade, Restrict or None
  std::span<const LinkDesc> links;  // in the order of the dependant key's components
};

enum class CheckKind : std::uint8_t {
  InList,  // value, trailing spaces removed, equals one of values exactly (message 17)
  Max,     // value <= values[0] (message 19)
  Range,   // values[0] <= value <= values[1] (message 18)
};

struct CheckDesc {
  int field;            // index into fields
  const char* caption;  // %Field
  CheckKind kind;
  std::span<const char* const> values;  // list values, the limit, or low and high, as text
  const char* text;     // %Message: "'Persona Física','Persona Moral'", "9999", "1 .. 9999"
};

enum class PrimeKind : std::uint8_t {
  Value,  // the text in value
  Today,  // today's date (a day number)
};

// A value a new record starts with, as text ("1", "Persona Moral"), or today.
struct PrimeDesc {
  int field;
  const char* value;  // "" for Today
  PrimeKind kind = PrimeKind::Value;
};

enum class Driver : std::uint8_t {
  Keyed,  // a keyed table in the folder's database
  Csv,    // comma-delimited text file
  Lines,  // plain text file, one line per record
};

struct TableDesc {
  const char* label;   // "KVL00500" (for an alias its own label, "KVL90100")
  const char* prefix;  // "MOT"
  const char* title;   // optional text of the declaration, "" when none
  const char* slotName;        // "GLO:COM[12]"
  std::string (*slotValue)();  // the slot's value now (the file name to open)
  bool create;                 // a missing table is created empty when opened
  int version;                 // structure version of the layout
  int recordSize;              // size the declaration gives (documentation)
  std::size_t bufferSize;      // sizeof the record type
  Driver driver;
  std::span<const FieldDesc> fields;
  std::span<const KeyDesc> keys;
  std::span<const RelationDesc> relations;  // declared on this table as the parent
  std::span<const CheckDesc> checks;
  std::span<const PrimeDesc> primes;
  std::span<const int> bound;  // fields bound under "PREFIX:FIELD"
  const TableDesc* base;       // an alias's base table, nullptr otherwise

  bool isAlias() const { return base != nullptr; }
  // The declaration that owns fields and keys: the base for an alias.
  const TableDesc& stored() const { return base ? *base : *this; }
  // Field index by label ("KVL00501", with or without the prefix); -1 when none.
  int findField(std::string_view label) const;
  int findField(const char* label) const { return findField(std::string_view(label)); }
  // A named field: a descriptor of this table (or of its base) by its index,
  // else by its label.
  int findField(const FieldName& field) const;
  // Key by name ("PKID_MOTIVOBAJA", with or without the prefix); nullptr when none.
  const KeyDesc* findKey(std::string_view name) const;
};

// A stored field named in code: the generated descriptors
// (`KVL00500::F::KVL00501`) are these, so a misspelt field does not compile.
// `table` is the declaring table; an alias shares its base's fields, so an
// index serves the base and its aliases alike.
struct FieldId {
  const TableDesc* table = nullptr;
  int index = -1;

  const FieldDesc& desc() const { return table->fields[static_cast<std::size_t>(index)]; }
  const char* label() const { return desc().label; }    // "KVL00501", "KVL00501[2]", "SEG[2].KVL01739"
  const char* column() const { return desc().column; }  // the stored column
  // Whether the field belongs to `t` (the table itself or an alias of it).
  bool of(const TableDesc& t) const { return table == &t.stored(); }
  friend constexpr bool operator==(const FieldId& a, const FieldId& b) { return a.table == b.table && a.index == b.index; }
};

// The fields of a DIM(n) field, indexed 1..n as the record's array is.
struct FieldArray {
  const TableDesc* table = nullptr;
  int first = -1, count = 0;
  constexpr FieldId operator[](int i) const { return FieldId{table, first + i - 1}; }
};

// A field as an interface takes it: a generated descriptor, read by its
// label so that the same descriptor serves the base table and its aliases.
class FieldName {
 public:
  FieldName() = default;                                   // no field
  FieldName(std::nullptr_t) {}                             // NOLINT: no field
  FieldName(FieldId id) : id_(id), label_(id.label()) {}  // NOLINT: a descriptor is a name
  explicit FieldName(const char* label) : label_(label) {}  // a label read at run time
  operator const char*() const { return label_; }          // NOLINT
  const char* label() const { return label_; }
  // The descriptor, when named by one.
  std::optional<FieldId> id() const { return id_.table ? std::optional<FieldId>(id_) : std::nullopt; }

 private:
  FieldId id_{};
  const char* label_ = nullptr;
};

// The relation declared on `parent` (or on the alias itself) whose dependant
// key is `dependantKey`; nullptr when none is declared.
const RelationDesc* FindRelation(const TableDesc& parent, const KeyDesc& dependantKey);

// Every table the program declares, by label. Generated code registers its
// tables at start-up; the first registration of a label wins.
class Registry {
 public:
  void add(const TableDesc& t);
  const TableDesc* find(std::string_view label) const;  // case-insensitive
  std::span<const TableDesc* const> all() const;        // in registration order
};
Registry& registry();

// Sets every field of a record of table t blank or zero.
void ClearRecord(const TableDesc& t, void* rec);

}  // namespace kvl::storage
