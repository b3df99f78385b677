#include "runtime/abc/windows/ini_class.h"

namespace kvl {

std::string INIClass::Fetch(std::string_view section, std::string_view key,
                            std::string_view fallback) const {
  return file_.Get(section, key, fallback);
}

std::int64_t INIClass::FetchLong(std::string_view section, std::string_view key,
                                 std::int64_t fallback) const {
  return file_.GetLong(section, key, fallback);
}

bool INIClass::Update(std::string_view section, std::string_view key, std::string_view value) {
  return file_.Put(section, key, value);
}

bool INIClass::Update(std::string_view section, std::string_view key, std::int64_t value) {
  return file_.PutLong(section, key, value);
}

bool INIClass::Fetch(std::string_view procedure, ui::Window& window) const {
  constexpr std::int64_t kMissing = INT64_MIN;
  const std::int64_t x = FetchLong(procedure, "XPos", kMissing);
  const std::int64_t y = FetchLong(procedure, "YPos", kMissing);
  if (x == kMissing || y == kMissing) return false;
  ui::Rect at = window.Model().at;
  at.x = static_cast<int>(x);
  at.y = static_cast<int>(y);
  // a saved size of 0 keeps the declared size
  if (std::int64_t w = FetchLong(procedure, "Width"); w > 0) at.w = static_cast<int>(w);
  if (std::int64_t h = FetchLong(procedure, "Height"); h > 0) at.h = static_cast<int>(h);
  window.Set(0, ui::Prop::At, at);
  window.Declaration().centred = false;
  window.Declaration().maximized = FetchLong(procedure, "Maximize") != 0;
  return true;
}

bool INIClass::Update(std::string_view procedure, const ui::Window& window) {
  const ui::Rect& at = window.Model().at;
  return Update(procedure, "XPos", std::int64_t{at.x}) &&
         Update(procedure, "YPos", std::int64_t{at.y}) &&
         Update(procedure, "Width", std::int64_t{at.w}) &&
         Update(procedure, "Height", std::int64_t{at.h}) &&
         Update(procedure, "Maximize", std::int64_t{window.Model().maximized ? 1 : 0});
}

}  // namespace kvl
