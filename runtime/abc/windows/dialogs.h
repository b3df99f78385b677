// SelectFileClass (file dialogs with masks) and CalendarClass (the date
// picker behind the "Selecciona Fecha" buttons).
//
// Namespace kvl.
#pragma once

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

class CalendarClass {
 public:
  virtual ~CalendarClass() = default;
  // Shows the calendar on `date` (a day number; 0: today). True when a date
  // was chosen; it is then in SelectedDate.
  virtual bool Ask(const std::string& caption, LONG date = 0);
  LONG SelectedDate = 0;
};

}  // namespace kvl
