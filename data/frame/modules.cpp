/*
 * Keeps the fixed order of the tables as twelve lists of labels and turns it into a list of table
 * declarations. DictionaryTableOrder walks kModules from front to back and resolves each label
 * through Declared, which searches the schema. The lists hold text alone, so a label takes effect
 * only if the schema declares a table with exactly that name.
 */
#include "data/frame/modules.h"

#include "kavrel_schema.h"

namespace kvl {

namespace {

// Position carries the meaning here: the labels are not in numeric order, and sorting them would
// change the order in which managers are built and disposed. A new table belongs at the place
// where its manager should be made.
constexpr const char* kModule1[] = {
    "KVL01900", "KVL91500", "KVL02510", "SBE0100",  "SBD0910",  "SBD0900",  "SBB5000",
    "KVL06400", "KVL00150", "SBD0100",  "SBC4100",  "KVL05600", "KVL05120", "KVL05500",
    "KVL30110", "KVL00160", "KVL02300", "KVL02000", "KVL30500", "KVL00400"};
constexpr const char* kModule2[] = {
    "KVL00410", "KVL00420", "KVL01840", "KVL01820", "KVL00440", "KVL30300", "KVL30200",
    "KVL01810", "KVL01800", "KVL09510", "KVL01700", "KVL02200", "KVL00900", "KVL02400",
    "KVL01600", "KVL01500", "KVL00800", "KVL00810", "KVL02840", "KVL00820"};
constexpr const char* kModule3[] = {
    "KVL03200", "KVL00000", "KVL00610", "KVL02120", "KVL01910", "KVL02130", "KVL02140",
    "KVL05200", "KVL05210", "KVL00600", "KVL01720", "KVL08100", "KVL08110", "KVL08120",
    "KVL01730", "KVL01740", "KVL30100", "KVL05100", "KVL05110", "KVL01300"};
constexpr const char* kModule4[] = {
    "KVL01200", "KVL02520", "KVL02500", "KVL01110", "KVL01100", "KVL05700", "KVL01000",
    "KVL01400", "KVL00500", "KVL00300", "KVL02860", "KVL02870", "KVL02880", "KVL00200",
    "KVL00140", "KVL02700", "KVL02710", "KVL00130", "KVL01850", "KVL00120"};
constexpr const char* kModule5[] = {
    "KVL00110", "KVL00100", "KVL03110", "KVL00700", "KVL02100", "KVL02110", "KVL02800",
    "KVL03120", "KVL02810", "KVL03430", "KVL03420", "KVL03230", "KVL04900", "KVL02820",
    "KVL03340", "KVL02910", "KVL03240", "KVL03640", "KVL07430", "KVL07420"};
constexpr const char* kModule6[] = {
    "KVL03620", "KVL02830", "KVL91400", "KVL20720", "KVL03410", "KVL03610", "KVL02900",
    "KVL03000", "KVL03100", "KVL20830", "KVL03300", "KVL03210", "KVL03800", "KVL03810",
    "KVL06110", "KVL06100", "KVL03820", "KVL03950", "KVL03960", "KVL03830"};
constexpr const char* kModule7[] = {
    "KVL04100", "KVL04200", "KVL04300", "KVL04500", "KVL04400", "KVL04700", "KVL04600",
    "KVL04820", "KVL04810", "KVL04800", "KVL05300", "KVL05140", "KVL05400", "KVL05510",
    "KVL05410", "KVL05610", "KVL03900", "KVL05420", "KVL03910", "KVL03920"};
// SBA0100 stands here, apart from the six other SB tables, which are in module 1. The order used
// for upgrade registration is a separate one, kept in registration.cpp.
constexpr const char* kModule8[] = {
    "KVL03930", "KVL03940", "KVL03400", "SBA0100",  "KVL03600", "KVL03310", "KVL05000",
    "KVL03500", "KVL03700", "KVL06300", "KVL06200", "KVL06000", "KVL05810", "KVL05800",
    "KVL07500", "KVL07410", "KVL09000", "KVL07400", "KVL07510", "KVL01880"};
constexpr const char* kModule9[] = {
    "KVL01890", "KVL09200", "KVL09130", "KVL09110", "KVL09120", "KVL09100", "KVL09410",
    "KVL09300", "KVL09400", "KVL09420", "KVL09600", "KVL09500", "KVL09700", "KVL09720",
    "KVL09610", "KVL09930", "KVL09920", "KVL09800", "KVL09900", "KVL20000"};
constexpr const char* kModule10[] = {
    "KVL20100", "KVL20200", "KVL20300", "KVL20400", "KVL20500", "KVL20600", "KVL20700",
    "KVL20850", "KVL20860", "KVL20870", "KVL20800", "KVL20810", "KVL20820", "KVL20900",
    "KVL30400", "KVL20910", "KVL43940", "KVL43400", "KVL43920", "KVL09910"};
// This list has 19 labels where the others have 20. That needs no filler, because the span in
// kModules takes its length from the array.
constexpr const char* kModule11[] = {
    "KVL91000", "KVL91100", "KVL91300", "KVL02540", "KVL02530", "KVL21500", "KVL90110",
    "KVL21900", "KVL21800", "KVL20710", "KVL09730", "KVL05710", "KVL05830", "KVL05820",
    "KVL18100", "KVL09710", "KVL13940", "KVL01210", "KVL02850"};
constexpr const char* kModule12[] = {
    "KVL91200", "KVL11890", "KVL90100", "KVL09630", "KVL09620", "KVL04830", "KVL04110",
    "KVL04910", "KVL13960", "KVL03220", "KVL13900", "KVL03970", "KVL03320", "KVL03990",
    "KVL02310", "KVL00910", "KVL01610", "KVL13910", "KVL01710", "KVL03980"};

// The walk follows the position in this array and does not look at the number, so the entries must
// stay in ascending order. Being constexpr, the table is ready before any static object is
// constructed; the load object in kvlgen.cpp relies on this, as its constructor already asks for
// the order.
constexpr DictionaryModule kModules[] = {
    {1, kModule1},   {2, kModule2},   {3, kModule3},   {4, kModule4},
    {5, kModule5},   {6, kModule6},   {7, kModule7},   {8, kModule8},
    {9, kModule9},   {10, kModule10}, {11, kModule11}, {12, kModule12}};

// The declaration of a label, looked up in this library's own tables (the
// process-wide registry may not be filled yet while the library loads).
const storage::TableDesc* Declared(std::string_view label) {
  // A plain scan for each label is enough, since the order is worked out as a whole and not per
  // file access. Null entries in the schema are stepped over, and the first exact match wins.
  for (const storage::TableDesc* table : schemaTables()) {
    if (table != nullptr && label == table->label) return table;
  }
  return nullptr;
}

}  // namespace

std::span<const DictionaryModule> DictionaryModules() { return kModules; }

std::vector<const storage::TableDesc*> DictionaryTableOrder() {
  std::vector<const storage::TableDesc*> order;
  for (const DictionaryModule& module : kModules) {
    for (const char* label : module.tables) {
      // A label without a declaration is dropped with no message, so a misspelt one leaves its
      // table out of the order. Repeats are not filtered: a label listed twice would appear twice.
      if (const storage::TableDesc* table = Declared(label)) order.push_back(table);
    }
  }
  return order;
}

}  // namespace kvl
