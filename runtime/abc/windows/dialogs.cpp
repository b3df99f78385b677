#include "runtime/abc/windows/dialogs.h"

#include "runtime/core/datetime.h"
#include "runtime/core/text.h"

namespace kvl {

void SelectFileClass::Init() {
  masks_.clear();
  WindowTitle.clear();
  DefaultDirectory.clear();
  DefaultFile.clear();
  Flags = 0;
}

void SelectFileClass::AddMask(std::string description, std::string patterns) {
  masks_.push_back({std::move(description), std::move(patterns)});
}

void SelectFileClass::SetMask(std::string description, std::string patterns) {
  masks_.clear();
  AddMask(std::move(description), std::move(patterns));
}

void SelectFileClass::SetMasks(const std::string& masks) { masks_ = ui::ParseMasks(masks); }

std::string SelectFileClass::Ask(bool /*keepDir*/) {
  std::string file = DefaultFile;
  if (!DefaultDirectory.empty() && file.find_first_of("\\/") == std::string::npos) {
    const char last = DefaultDirectory.back();
    file = DefaultDirectory + (last == '\\' || last == '/' ? "" : "\\") + file;
  }
  std::string text;
  for (const ui::FileMask& m : masks_) {
    if (!text.empty()) text += '|';
    text += m.description + '|' + m.patterns;
  }
  if (!ui::FILEDIALOG(WindowTitle, file, text, Flags)) return {};
  return file;
}

bool CalendarClass::Ask(const std::string& caption, LONG date) {
  const LONG shown = date != 0 && IsValidDate(date) ? date : Today();
  const Ymd ymd = ToYmd(shown);
  std::optional<ui::CivilDate> chosen = ui::PickDate(caption, {ymd.year, ymd.month, ymd.day});
  if (!chosen) return false;
  const LONG picked = DateFromYmd({chosen->year, chosen->month, chosen->day});
  if (!IsValidDate(picked)) return false;
  SelectedDate = picked;
  return true;
}

bool ChosenPathFits(const std::string& chosen, std::size_t room) {
  const std::size_t length = text::CharCount(chosen);
  if (length <= room) return true;
  ui::MESSAGE("La ruta elegida tiene " + std::to_string(length) + " caracteres y aquí caben " +
                  std::to_string(room) + ":|" + chosen + "|Elija una ruta más corta.",
              "A V I S O", ui::MessageIcon::Exclamation);
  return false;
}

}  // namespace kvl
