// The look-up services over the tyre tables, the units and the trailers,
// named by table label.
#include <limits>

#include "common/catalog/fields.h"
#include "common/services/lookup_support.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/text.h"
#include "runtime/ui/registry.h"
#include "tables/drivers_routes.h"
#include "tables/tyres.h"
#include "tables/units.h"
#include "tyres/tyres.h"

namespace kvl {

namespace {

// Resolves a table label to its table, primary key, text field and picker, then answers two
// services from that entry: BuscaLlantas gives the text of an id, ValidaLlantas gives an accepted
// or picked id. Both go through Find and then Read, which loads the row into the table's shared
// record buffer. A caller that still needs the record held there must copy it first.
struct Served {
  const char* label;
  AccessRef table;
  const storage::KeyDesc* primary;
  storage::FieldName text;  // the economic number or the description
  std::size_t width;
  const char* picker;
};

const Served* Find(std::string_view label) {
  static const Served served[] = {
      {"KVL04100", Access::KVL04100, &KVL04100::PKID_LLANTA, KVL04100::F::KVL04103, 10, "BrowseKVL04100"},
      {"KVL04200", Access::KVL04200, &KVL04200::PKID_MARCA, KVL04200::F::KVL04202, 30, "BrowseKVL04200"},
      {"KVL04300", Access::KVL04300, &KVL04300::PKID_MODELO, KVL04300::F::KVL04302, 30, "BrowseKVL04300"},
      {"KVL04400", Access::KVL04400, &KVL04400::PKID_MEDIDA, KVL04400::F::KVL04402, 30, "BrowseKVL04400"},
      {"KVL04500", Access::KVL04500, &KVL04500::PKID_TPISO, KVL04500::F::KVL04502, 30, "BrowseKVL04500"},
      {"KVL03210", Access::KVL03210, &KVL03210::PKID_UNIDAD, KVL03210::F::KVL03212, 10, "BrowseKVL03210"},
      {"KVL03310", Access::KVL03310, &KVL03310::PKID_REMOLQUE, KVL03310::F::KVL03312, 10, "BrowseKVL03310"},
  };
  // Clipped first, so a label padded with trailing blanks still matches.
  label = text::Clip(label);
  for (const Served& s : served)
    if (label == s.label) return &s;
  return nullptr;
}

// The table's id field: the one component of its primary key.
const storage::FieldDesc& IdField(const Served& s) {
  return s.table.table().stored().fields[static_cast<std::size_t>(s.primary->parts[0].field)];
}

// Clears the buffer and reads the row of the id; false when there is none.
bool Read(const Served& s, std::int64_t id) {
  FileManager& f = *s.table;
  f.ClearBuffer();
  IdField(s).setInt(f.Buffer(), id);
  return f.Fetch(*s.primary) == Level::Benign;
}

}  // namespace

// An unknown label gives the empty result without touching a table. Otherwise the row read stays
// in the table's buffer after the text is returned.
std::string BuscaLlantas(double key, std::string_view label) {
  const Served* s = Find(label);
  std::int64_t id = 0;
  if (s == nullptr) return lookup::Fit("", 30);
  // WholeKey must come first: it fills the id that Read uses, and a key it refuses never reaches
  // the table. When either step fails, the buffer is cleared so it holds no half-filled or earlier
  // row.
  if (!lookup::WholeKey(key, std::numeric_limits<ULONG>::max(), id) || !Read(*s, id)) {
    s->table->ClearBuffer();
    return lookup::Fit("", 30);
  }
  const storage::FieldDesc& text = catalog::FieldOf({s->table, s->text});
  // Fitted twice: to the field's own width, 10 for an economic number or 30 for a description,
  // then to the common 30.
  return lookup::Fit(lookup::Fit(text.getText(s->table->Buffer()), s->width), 30);
}

// An unknown label returns the key unchecked. A key with no row opens the picker: cancelling gives
// 0, and a choice is read back from the table's buffer, so the picker must leave its row there.
ULONG ValidaLlantas(ULONG key, std::string_view label) {
  const Served* s = Find(label);
  if (s == nullptr) return key;
  if (Read(*s, key)) return key;
  if (!OpenPicker(s->picker)) return 0;
  return static_cast<ULONG>(IdField(*s).getInt(s->table->Buffer()));
}

namespace {
const ui::FunctionRegistration<std::string(double, std::string_view)> registerBusca("BuscaLlantas", BuscaLlantas);
const ui::FunctionRegistration<ULONG(ULONG, std::string_view)> registerValida("ValidaLlantas", ValidaLlantas);
}  // namespace

}  // namespace kvl
