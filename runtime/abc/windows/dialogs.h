// SelectFileClass (file dialogs with masks) and CalendarClass (the date
// picker behind the "Selecciona Fecha" buttons).
//
// Namespace kvl.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "runtime/core/types.h"
#include "runtime/ui/window.h"

namespace kvl {

class SelectFileClass {
 public:
  virtual ~SelectFileClass() = default;
  virtual void Init();
  // Adds a mask ("JPEG", "*.JPG"); SetMask replaces them all with one.
  void AddMask(std::string description, std::string patterns);
  void SetMask(std::string description, std::string patterns);
  // Masks written "Description|*.A;*.B|Description|*.C".
  void SetMasks(const std::string& masks);
  // Asks for a file (a folder with ui::file::Directory in Flags); the chosen
  // path, blank when cancelled. The program's current folder is never
  // changed by the dialog.
  virtual std::string Ask(bool keepDir = true);

  std::string WindowTitle;
  std::string DefaultDirectory;
  std::string DefaultFile;
  int Flags = 0;  // ui::file::Save, LongName, Directory …
  const std::vector<ui::FileMask>& Masks() const { return masks_; }

 private:
  std::vector<ui::FileMask> masks_;
};

// A chosen path that `room` characters cannot hold whole is refused with a
// message (cut, it would name another folder or file); true when it fits.
bool ChosenPathFits(const std::string& chosen, std::size_t room);
template <class Field>
bool ChosenPathFits(const Field&, const std::string& chosen) {
  return ChosenPathFits(chosen, Field::kSize);
}

class CalendarClass {
 public:
  virtual ~CalendarClass() = default;
  // Shows the calendar on `date` (a day number; 0: today). True when a date
  // was chosen; it is then in SelectedDate.
  virtual bool Ask(const std::string& caption, LONG date = 0);
  LONG SelectedDate = 0;
};

}  // namespace kvl
