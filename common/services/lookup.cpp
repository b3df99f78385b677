/*
 * Finds a row of a catalog by table label and numeric key, and answers its description or a
 * checked key. Find turns the label into a Bound, and the other functions work through that
 * Bound's file manager and record buffer, so each read replaces the row held there. Description
 * reads go straight to the result, while ValidaClave falls back to the catalog's picker and takes
 * the id from the buffer afterwards. KeptDescriptions sits on top and stores the texts by table
 * and id, so a repeated request does not touch the buffer.
 */
#include "common/services/lookup.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>

#include "common/services/lookup_support.h"
#include "runtime/abc/files/read_fields.h"
#include "runtime/abc/windows/window_manager.h"
#include "tables/articles.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/einvoice_design.h"
#include "tables/maintenance_plans.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "tables/taxis.h"
#include "tables/traffic_catalogs.h"
#include "tables/units.h"
#include "runtime/abc/error/request.h"
#include "runtime/core/text.h"
#include "runtime/ui/window.h"

namespace kvl {

namespace {

constexpr std::size_t kDescriptionWidth = 30;

// One served table. The label finds the table in the storage registry, and the two field ids are
// resolved against that table each time Find runs.
struct Catalog {
  const char* label;
  storage::FieldId keyField;
  storage::FieldId descriptionField;
  // Without a picker ValidaClave accepts a key unread, while the description reads work as for the
  // other catalogs.
  const char* picker;  // the catalog's list, nullptr when none
};

// Every catalog's key is a ULONG id, the one component of its primary key.
constexpr Catalog kCatalogs[] = {
    {"KVL00200", KVL00200::F::KVL00201, KVL00200::F::KVL00202, nullptr},
    {"KVL00300", KVL00300::F::KVL00301, KVL00300::F::KVL00302, "BrowseKVL00300"},
    {"KVL00500", KVL00500::F::KVL00501, KVL00500::F::KVL00502, nullptr},
    {"KVL00600", KVL00600::F::KVL00601, KVL00600::F::KVL00602, "BrowseKVL00600"},
    {"KVL00700", KVL00700::F::KVL00701, KVL00700::F::KVL00702, "BrowseKVL00700"},
    {"KVL00900", KVL00900::F::KVL00901, KVL00900::F::KVL00902, "BrowseKVL00900"},
    {"KVL01200", KVL01200::F::KVL01201, KVL01200::F::KVL01202, "BrowseKVL01200"},
    {"KVL01300", KVL01300::F::KVL01301, KVL01300::F::KVL01302, "BrowseKVL01300"},
    {"KVL01400", KVL01400::F::KVL01401, KVL01400::F::KVL01402, "BrowseKVL01400"},
    {"KVL01600", KVL01600::F::KVL01601, KVL01600::F::KVL01602, "BrowseKVL01500"},
    {"KVL01700", KVL01700::F::KVL01701, KVL01700::F::KVL01702, "BrowseKVL01700"},
    {"KVL02400", KVL02400::F::KVL02401, KVL02400::F::KVL02402, "BrowseKVL02400"},
    {"KVL02510", KVL02510::F::KVL02511, KVL02510::F::KVL02512, "BrowseKVL02510"},
    {"KVL03100", KVL03100::F::KVL03101, KVL03100::F::KVL03102, "BrowseKVL03100"},
    {"KVL03200", KVL03200::F::KVL03201, KVL03200::F::KVL03202, "BrowseKVL03200"},
    {"KVL03210", KVL03210::F::KVL03211, KVL03210::F::KVL03212, "BrowseKVL03210"},
    {"KVL03300", KVL03300::F::KVL03301, KVL03300::F::KVL03302, "BrowseKVL03300"},
    {"KVL03310", KVL03310::F::KVL03311, KVL03310::F::KVL03312, "BrowseKVL03310"},
    {"KVL03400", KVL03400::F::KVL03401, KVL03400::F::KVL03402, "BrowseKVL03400"},
    {"KVL03500", KVL03500::F::KVL03501, KVL03500::F::KVL03502, "BrowseKVL03500"},
    {"KVL03600", KVL03600::F::KVL03601, KVL03600::F::KVL03402, "BrowseKVL03600"},
    {"KVL05700", KVL05700::F::KVL05701, KVL05700::F::KVL05702, "BrowseKVL05700"},
    {"KVL07420", KVL07420::F::KVL07421, KVL07420::F::KVL07422, "BrowseKVL07420"},
    {"KVL09100", KVL09100::F::KVL09101, KVL09100::F::KVL09102, nullptr},
    {"KVL20200", KVL20200::F::KVL20201, KVL20200::F::KVL20202, "BrowseKVL20200"},
    {"KVL20300", KVL20300::F::KVL20301, KVL20300::F::KVL20302, "BrowseKVL20300"},
    {"KVL20700", KVL20700::F::KVL20701, KVL20700::F::KVL20702, "BrowseKVL20700"},
};

// The catalog's table and the fields and key the services use.
struct Bound {
  // The mark that binding succeeded: Find sets it last, once the manager, both fields and the
  // primary key are all there. The other pointers may be set while this is still null, so test
  // this one before using them.
  const Catalog* catalog = nullptr;
  const storage::TableDesc* table = nullptr;
  FileManager* access = nullptr;
  const storage::FieldDesc* key = nullptr;
  const storage::FieldDesc* description = nullptr;
  const storage::KeyDesc* primary = nullptr;

  // Null when the table has no such field, since findField then answers a negative index.
  const storage::FieldDesc* Field(storage::FieldName field) const {
    const int i = table->stored().findField(field);
    return i < 0 ? nullptr : &table->stored().fields[static_cast<std::size_t>(i)];
  }
  void* Buffer() const { return access->Buffer(); }
  // A field the table lacks reads as empty text here and as 0 in Number, so a comparison on it
  // needs no null check.
  std::string Text(storage::FieldName field) const {
    const storage::FieldDesc* f = Field(field);
    return f ? std::string(text::Clip(f->getText(Buffer()))) : std::string();
  }
  std::int64_t Number(storage::FieldName field) const {
    const storage::FieldDesc* f = Field(field);
    return f ? f->getInt(Buffer()) : 0;
  }
};

// The served catalog of a label (trailing blanks ignored, case as it is),
// bound to the calling thread's manager; catalog null when not served.
Bound Find(std::string_view label) {
  Bound b;
  label = text::Clip(label);
  for (const Catalog& c : kCatalogs) {
    if (label != c.label) continue;
    b.table = storage::registry().find(c.label);
    // A listed label whose table is not registered comes back with catalog null, just like a label
    // that is not listed.
    if (b.table == nullptr) return b;
    b.access = AccessOf(*b.table);
    b.key = b.Field(c.keyField);
    b.description = b.Field(c.descriptionField);
    // Key parts refer to fields by index, so the key field's index is needed to recognise the
    // primary key.
    const int keyIndex = b.table->stored().findField(c.keyField);
    // Only a primary key made of the key field alone will do: FetchKey sets that one component and
    // nothing else.
    for (const storage::KeyDesc& k : b.table->stored().keys)
      if (k.kind == storage::KeyKind::Primary && k.parts.size() == 1 && k.parts[0].field == keyIndex) b.primary = &k;
    if (b.access && b.key && b.description && b.primary) b.catalog = &c;
    return b;
  }
  return b;
}

// Clears the catalog's buffer and reads the row with the key; a key that is
// no id reads nothing and counts as not found.
bool FetchKey(const Bound& b, double key) {
  // Cleared before the key is checked, so a refused key leaves an empty buffer and not the row of
  // an earlier read.
  b.access->ClearBuffer();
  std::int64_t id = 0;
  if (!lookup::WholeKey(key, std::numeric_limits<ULONG>::max(), id)) return false;
  // The id goes in after the clearing, because the fetch takes its key value from the buffer.
  b.key->setInt(b.Buffer(), id);
  return b.access->Fetch(*b.primary) == Level::Benign;
}

// Needs a catalog with a picker; ValidaClave has ruled out a null one before any call gets here.
bool Pick(const Bound& b) { return OpenPicker(b.catalog->picker); }

// Reads the key of whatever row the buffer holds, so it is valid only right after a successful
// pick and before another read of this table.
double ChosenId(const Bound& b) { return static_cast<double>(b.key->getInt(b.Buffer())); }

// A receivable movement type of the nature and parent switch asked for (any
// type when no nature is asked for).
bool MovementTypeFits(const Bound& b, std::string_view kind, BYTE parentFlag) {
  // An empty kind accepts any row, and the parent flag is then not looked at. The kind must arrive
  // clipped, since Text clips the stored side; ValidaClave does that.
  if (kind.empty()) return true;
  return b.Text(KVL01700::F::KVL01703) == kind && b.Number(KVL01700::F::KVL01704) == parentFlag;
}

// The typed key gets one try and the picker another. A key of 12.7 whose row 12 fits answers 12; a
// picked row that does not fit answers 0, without opening the list again.
double ValidaMovimientoCartera(const Bound& b, double key, std::string_view kind, BYTE parentFlag) {
  if (FetchKey(b, key) && MovementTypeFits(b, kind, parentFlag)) return std::trunc(key);
  // The message says which type is wanted, so with no kind the list opens directly.
  if (!kind.empty()) {
    ui::MESSAGE("Seleccione un tipo de movimiento " + std::string(kind) + " " + (parentFlag == 1 ? "Padre" : "Hijo"),
                "A V I S O", ui::MessageIcon::Exclamation, ui::button::Ok);
  }
  if (Pick(b) && MovementTypeFits(b, kind, parentFlag)) return ChosenId(b);
  return 0;
}

}  // namespace

namespace {

std::string Description(const Bound& b, double key) {
  // The null check has to come first, because FetchKey uses the manager and key of the Bound at
  // once.
  if (b.catalog != nullptr && FetchKey(b, key))
    return lookup::Fit(b.description->getText(b.Buffer()), kDescriptionWidth);
  return lookup::Fit("", kDescriptionWidth);
}

// Blanks are a final answer here (unserved label, impossible key or missing row); no value at all
// means only that the read failed and may be tried again.
std::optional<std::string> QuietDescription(const Bound& b, double key) {
  if (b.catalog == nullptr) return lookup::Fit("", kDescriptionWidth);
  // The same steps as FetchKey, but ending in QuietFetch: FetchKey's yes or no could not tell a
  // missing row from a failed read.
  b.access->ClearBuffer();
  std::int64_t id = 0;
  if (!lookup::WholeKey(key, std::numeric_limits<ULONG>::max(), id)) return lookup::Fit("", kDescriptionWidth);
  b.key->setInt(b.Buffer(), id);
  switch (lookup::QuietFetch(*b.access, *b.primary)) {
    case lookup::Quiet::Found: return lookup::Fit(b.description->getText(b.Buffer()), kDescriptionWidth);
    case lookup::Quiet::Missing: return lookup::Fit("", kDescriptionWidth);
    case lookup::Quiet::Failed: break;
  }
  return std::nullopt;
}

}  // namespace

std::string BuscaDescripcion(double key, std::string_view label) { return Description(Find(label), key); }

std::optional<std::string> QuietDescription(double key, std::string_view label) {
  return QuietDescription(Find(label), key);
}

// The answer is a reference into the map. Elements of an unordered_map stay where they are when
// others are added, so it remains valid while more descriptions are read.
const std::string& KeptDescriptions::Of(const storage::TableDesc& catalog, ULONG id) {
  static const std::string blank;
  // Id 0 is answered before the map is touched, so it causes no read and no entry.
  if (id == 0) return blank;
  std::unordered_map<ULONG, std::string>& known = kept_[&catalog];
  if (const auto at = known.find(id); at != known.end()) return at->second;
  // A kept text needs no more of the row than its key and description.
  const Bound b = Find(catalog.label);
  // Optional because it needs a bound catalog. It is declared at function level so that it is
  // still in force during the read below.
  std::optional<ReadFieldsOnly> only;
  if (b.catalog != nullptr)
    only.emplace(*b.access, std::initializer_list{b.catalog->keyField, b.catalog->descriptionField});
  // Outside quiet there is always a text, as Description gives blanks when it finds nothing. Those
  // blanks are clipped and kept as an empty text, so a missing id is not read again.
  const std::optional<std::string> text = quiet ? QuietDescription(b, id) : std::optional(Description(b, id));
  if (!text) {
    // Nothing in this class sets the flag back, so it stays raised through later successful reads.
    failed = true;
    return blank;
  }
  return known.emplace(id, text::Clipped(*text)).first->second;
}

// Emplace leaves an existing entry alone, so references already handed out by Of do not change
// their text.
void KeptDescriptions::Keep(const storage::TableDesc& catalog, ULONG id, std::string_view text) {
  kept_[&catalog].emplace(id, text::Clipped(text));
}

double ValidaClave(double key, std::string_view label, std::string_view kind, BYTE parentFlag) {
  const Bound b = Find(label);
  // The key is answered with its fraction dropped and its existence unchecked: 7.9 gives 7.
  if (b.catalog == nullptr || b.catalog->picker == nullptr) return std::trunc(key);
  kind = text::Clip(kind);
  // Receivable movement types branch off before the plain fetch, because there an existing row is
  // not enough: it must also fit the kind and parent flag.
  if (b.table->stored().label == std::string_view("KVL01700")) return ValidaMovimientoCartera(b, key, kind, parentFlag);
  if (FetchKey(b, key)) return std::trunc(key);
  if (!Pick(b)) return 0;
  // Only a picked row is compared with the kind; a typed key that exists has already been answered
  // above.
  if (b.table->stored().label == std::string_view("KVL05700") && !kind.empty() && b.Text(KVL05700::F::KVL05703) != kind) return 0;
  return ChosenId(b);
}

}  // namespace kvl
