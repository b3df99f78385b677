/*
 * Reads the stored lines of one owner into plain DefinitionLine values and holds the field tables
 * that tell it where each value lies. ReadLines works only through a LineFields descriptor, so one
 * loop serves document types, receivable movement types and traffic kinds alike. A descriptor
 * entry left nullptr flows through the small helpers as blank text or zero, which is how tables
 * with fewer columns share the same result type. The descriptors are function-local statics, built
 * on the first call and then returned by reference.
 */
#include "common/accounting/definition_lines.h"

#include <charconv>

#include "runtime/abc/files/read_pages.h"
#include "runtime/core/text.h"
#include "tables/document_accounting.h"
#include "tables/receivable_accounting.h"

namespace kvl::accounting {

namespace {

// The descriptor of a named field of the table; nullptr for none.
const storage::FieldDesc* DescOf(const storage::TableDesc& table, storage::FieldName field) {
  // A label the table does not know ends like a null one: findField counts from 0 and a negative
  // result becomes nullptr. A mistyped label therefore reads as blank or zero in TextOf and IntOf
  // instead of failing.
  if (!field) return nullptr;
  const int i = table.findField(field);
  return i >= 0 ? &table.stored().fields[static_cast<std::size_t>(i)] : nullptr;
}

std::string TextOf(const storage::TableDesc& table, storage::FieldName field, const void* rec) {
  const storage::FieldDesc* f = DescOf(table, field);
  return f ? text::Clipped(f->getText(rec)) : std::string();
}

std::int64_t IntOf(const storage::TableDesc& table, storage::FieldName field, const void* rec) {
  const storage::FieldDesc* f = DescOf(table, field);
  return f ? f->getInt(rec) : 0;
}

}  // namespace

std::vector<DefinitionLine> ReadLines(const LineFields& f, const storage::KeyDesc& order, std::string_view owner) {
  const storage::TableDesc& table = f.table.table();
  FileManager& file = *AccessRef(table);
  std::vector<DefinitionLine> lines;
  // The first callback puts the owner into the record buffer before the search, and the second
  // turns each row found into a line. The 1 limits the match to the first key part, so the
  // remaining parts of the key only order the lines.
  ReadEqual(file, order, 1, [&] {
    // f.owner must name a stored field of this table, because this descriptor is used without a
    // null test, unlike the optional ones.
    const storage::FieldDesc& o = *DescOf(table, f.owner);
    if (storage::IsText(o.type)) {
      o.setText(file.Buffer(), owner);
    } else {
      // from_chars leaves n alone when the text does not start with a number, so an empty owner
      // searches for 0. It skips no leading blanks and stops at the first non-digit: "12" and "12
      // " both give 12, while " 12" gives 0.
      std::int64_t n = 0;
      std::from_chars(owner.data(), owner.data() + owner.size(), n);
      o.setInt(file.Buffer(), n);
    }
  }, [&] {
    const void* rec = file.Buffer();
    const auto text = [&](storage::FieldName field) { return TextOf(table, field, rec); };
    DefinitionLine l;
    l.number = static_cast<USHORT>(IntOf(table, f.number, rec));
    l.nature = text(f.nature);
    l.reference = text(f.reference);
    l.autoDescription = static_cast<BYTE>(IntOf(table, f.autoDescription, rec));
    l.description = text(f.description);
    l.movement = text(f.movementKind);
    l.amount = text(f.amountKind);
    // The three arrays run in parallel: index i is the same account level in sources, fixed and
    // lookUp.
    for (std::size_t i = 0; i < 5; ++i) {
      l.sources[i] = text(f.sources[i]);
      l.fixed[i] = static_cast<ULONG>(IntOf(table, f.accounts[i], rec));
      l.lookUp[i] = static_cast<BYTE>(IntOf(table, f.searches[i], rec));
    }
    l.status = text(f.status);
    l.expense = text(f.expense);
    l.payment = text(f.payment);
    lines.push_back(std::move(l));
    return true;
  });
  return lines;
}

const LineFields& DocumentTypeLines() {
  // The values are matched to LineFields by position, so its member order and these lists must
  // change together. The list ends at the status field, leaving the default vocabulary and no
  // expense or payment field.
  static const LineFields f{
      Relate::KVL02130, KVL02130::F::KVL02131, KVL02130::F::KVL02132, KVL02130::F::KVL02133, KVL02130::F::KVL02134,
      KVL02130::F::KVL02135, KVL02130::F::KVL02136, KVL02130::F::KVL02137, KVL02130::F::KVL02138,
      {KVL02130::F::KVL021391, KVL02130::F::KVL021392, KVL02130::F::KVL021393, KVL02130::F::KVL021394,
       KVL02130::F::KVL021395},
      {KVL02130::F::KVL021401, KVL02130::F::KVL021402, KVL02130::F::KVL021403, KVL02130::F::KVL021404,
       KVL02130::F::KVL021405},
      {KVL02130::F::KVL021411, KVL02130::F::KVL021412, KVL02130::F::KVL021413, KVL02130::F::KVL021414,
       KVL02130::F::KVL021415},
      KVL02130::F::KVL02142};
  return f;
}

const LineFields& MovementTypeLines() {
  // The nullptr between description and amount kind stands for the movement kind and the later one
  // for the status, so ReadLines leaves both blank for these lines.
  static const LineFields f{
      Relate::KVL01730, KVL01730::F::KVL01731, KVL01730::F::KVL01732, KVL01730::F::KVL01733, KVL01730::F::KVL01734,
      KVL01730::F::KVL01735, KVL01730::F::KVL01736, nullptr, KVL01730::F::KVL01737,
      {KVL01730::F::KVL017381, KVL01730::F::KVL017382, KVL01730::F::KVL017383, KVL01730::F::KVL017384,
       KVL01730::F::KVL017385},
      {KVL01730::F::KVL017391, KVL01730::F::KVL017392, KVL01730::F::KVL017393, KVL01730::F::KVL017394,
       KVL01730::F::KVL017395},
      {KVL01730::F::KVL017401, KVL01730::F::KVL017402, KVL01730::F::KVL017403, KVL01730::F::KVL017404,
       KVL01730::F::KVL017405},
      nullptr, &MovementTypeVocabulary()};
  return f;
}

const LineFields& TrafficKindLines() {
  // The vocabulary is written out although it equals the default, because the expense and payment
  // fields come after it in the positional list.
  static const LineFields f{
      Relate::KVL08110, KVL08110::F::KVL08111, KVL08110::F::KVL08112, KVL08110::F::KVL08113, KVL08110::F::KVL08114,
      KVL08110::F::KVL08115, KVL08110::F::KVL08116, KVL08110::F::KVL08117, KVL08110::F::KVL08118,
      {KVL08110::F::KVL081191, KVL08110::F::KVL081192, KVL08110::F::KVL081193, KVL08110::F::KVL081194,
       KVL08110::F::KVL081195},
      {KVL08110::F::KVL081201, KVL08110::F::KVL081202, KVL08110::F::KVL081203, KVL08110::F::KVL081204,
       KVL08110::F::KVL081205},
      {KVL08110::F::KVL081211, KVL08110::F::KVL081212, KVL08110::F::KVL081213, KVL08110::F::KVL081214,
       KVL08110::F::KVL081215},
      nullptr, &DocumentVocabulary(), KVL08110::F::KVL08122, KVL08110::F::KVL08123};
  return f;
}

const DefinitionTables& TrafficKindAccounting() {
  // The line table named here is the one TrafficKindLines describes, so a change of table must be
  // made in both.
  static const DefinitionTables t{
      Access::KVL08100,
      &KVL08100::PKID_TMOVIMIENTO,
      KVL08100::F::KVL08101,
      {KVL08100::F::KVL08102, KVL08100::F::KVL08103, KVL08100::F::KVL08104, KVL08100::F::KVL08105,
       KVL08100::F::KVL08106, KVL08100::F::KVL08107, nullptr},
      LineTable{Relate::KVL08110, &KVL08110::PKDETALLEDEFINICION},
      LineTable{Relate::KVL08120, &KVL08120::PKPARAMETROCUENTA}};
  return t;
}

}  // namespace kvl::accounting
