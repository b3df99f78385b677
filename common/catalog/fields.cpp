// Fields of a catalog's tables reached by label.
#include "common/catalog/fields.h"

#include <stdexcept>

#include "runtime/core/picture.h"
#include "runtime/core/text.h"

namespace kvl::catalog {

const storage::FieldDesc& FieldOf(const FieldRef& ref) {
  const storage::TableDesc& stored = ref.table.table().stored();
  const int i = stored.findField(ref.field);
  if (i < 0) throw std::logic_error(std::string("no field ") + ref.field + " in " + stored.label);
  return stored.fields[static_cast<std::size_t>(i)];
}

int FieldNumber(const FieldRef& ref) { return ref.table.table().stored().findField(ref.field) + 1; }

report::Value FieldValue(const storage::FieldDesc& field, const void* record, std::size_t width) {
  if (storage::IsText(field.type)) {
    std::string_view t = text::Clip(field.getText(record));
    if (width > 0) t = text::Truncate(t, width);
    return report::Value(std::string(t));
  }
  return report::Value(Number::FromScaled(field.getInt(record), field.places));
}

ui::Binding BindField(const FieldRef& ref) {
  const storage::FieldDesc* f = &FieldOf(ref);
  const AccessRef table = ref.table;
  return {[f, table](const std::string& picture) -> std::string {
            const void* buf = table->Buffer();
            if (storage::IsText(f->type))
              return picture.empty() ? std::string(text::Clip(f->getText(buf))) : Format(f->getText(buf), Picture::Of(picture));
            const Number n = Number::FromScaled(f->getInt(buf), f->places);
            return picture.empty() ? n.ToString() : Format(n, Picture::Of(picture));
          },
          [f, table](const std::string& typed, const std::string& picture) {
            void* buf = table->Buffer();
            if (storage::IsText(f->type)) {
              // A text longer than the entry shows is kept unless the user changed it.
              if (!picture.empty() &&
                  text::Clip(typed) == text::Clip(Format(f->getText(buf), Picture::Of(picture))))
                return true;
              f->setText(buf, typed);
              return true;
            }
            std::optional<Number> n = Deformat(typed, Picture::Of(picture));
            if (!n) return false;
            Int128 scaled = 0;
            if (!n->ToScaled(f->places, Number::kMaxDigits, scaled)) return false;
            if (scaled < INT64_MIN || scaled > INT64_MAX) return false;
            return f->setInt(buf, static_cast<std::int64_t>(scaled));
          }};
}

}  // namespace kvl::catalog
