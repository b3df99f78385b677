/*
 * Builds the two functions through which a control shows and stores one field of a table. The
 * first turns the stored value into text; the second takes the typed text back and returns false
 * when it is no number or does not fit, before the buffer is touched.
 */
#include "runtime/abc/browse/field_binding.h"

#include <cstdint>
#include <stdexcept>
#include <string>

#include "runtime/core/picture.h"
#include "runtime/core/text.h"

namespace kvl {

ui::Binding BindTableField(AccessRef table, int field) {
  const storage::FieldDesc* f = &table.table().stored().fields[static_cast<std::size_t>(field)];
  return {[f, table](const std::string& picture) -> std::string {
            const void* buf = table->Buffer();
            if (storage::IsText(f->type))
              return picture.empty() ? std::string(text::Clip(f->getText(buf))) : Format(f->getText(buf), Picture::Of(picture));
            // Numbers are stored as scaled integers: 12345 with two places is shown as 123.45.
            const Number n = Number::FromScaled(f->getInt(buf), f->places);
            return picture.empty() ? n.ToString() : Format(n, Picture::Of(picture));
          },
          [f, table](const std::string& typed, const std::string& picture) {
            void* buf = table->Buffer();
            if (storage::IsText(f->type)) {
              // If the picture shows only ABCDE of a stored ABCDEFG, getting ABCDE back must not
              // cut off FG.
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
            // The range is tested in 128 bits, since the cast below would lose the high part.
            if (scaled < INT64_MIN || scaled > INT64_MAX) return false;
            return f->setInt(buf, static_cast<std::int64_t>(scaled));
          }};
}

ui::Binding BindTableField(AccessRef table, storage::FieldName label) {
  const int field = table.table().stored().findField(label);
  if (field < 0) throw std::logic_error(std::string("no field ") + label.label() + " in " + table.table().stored().label);
  return BindTableField(table, field);
}

}  // namespace kvl
