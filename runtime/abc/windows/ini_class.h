// INIClass: a library's settings file, with the window positions the
// windows keep in it (one section per procedure).
//
// Namespace kvl.
#pragma once

#include <string>
#include <string_view>

#include "runtime/core/ini.h"
#include "runtime/ui/window.h"

namespace kvl {

class INIClass {
 public:
  INIClass() = default;
  explicit INIClass(std::string file) { Init(std::move(file)); }
  virtual ~INIClass() = default;

  virtual void Init(std::string file) { file_.SetFile(std::move(file)); }
  virtual void Kill() {}
  const std::string& FileName() const { return file_.File(); }

  // A value, or the default when the key is missing.
  virtual std::string Fetch(std::string_view section, std::string_view key,
                            std::string_view fallback = {}) const;
  virtual std::int64_t FetchLong(std::string_view section, std::string_view key,
                                 std::int64_t fallback = 0) const;
  // A value, or blank when the key is missing.
  std::string TryFetch(std::string_view section, std::string_view key) const {
    return Fetch(section, key);
  }
  // Writes a value; false when the file could not be written.
  virtual bool Update(std::string_view section, std::string_view key, std::string_view value);
  bool Update(std::string_view section, std::string_view key, std::int64_t value);

  // The window's position and size saved under the procedure's name
  // (keys XPos, YPos, Width, Height, Maximize). Fetch leaves a window with
  // nothing saved where it is; false then.
  virtual bool Fetch(std::string_view procedure, ui::Window& window) const;
  virtual bool Update(std::string_view procedure, const ui::Window& window);

 private:
  ini::IniFile file_;
};

}  // namespace kvl
