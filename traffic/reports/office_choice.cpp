/*
 * Loads the offices into two parallel lists and translates the name picked in a drop list into its
 * code. Load() has to come before Controls(), which builds the list from the names, and Controls()
 * before Bind() and Accepted(), which use the ids and the flag it stores.
 */
#include "traffic/reports/office_choice.h"

#include "runtime/abc/files/open_tables.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "tables/driver_catalogs.h"

namespace kvl::traffic {

namespace d = ui::declare;

void OfficeChoice::Load() {
  names.clear();
  codes.clear();
  FileManager& offices = *Access::KVL03810;
  const OpenTables open({&offices});
  offices.ClearBuffer();
  if (offices.Set(&KVL03810::AKNOMBRE) == Level::Benign)
    while (offices.TryNext() == Level::Benign) {
      names.emplace_back(text::Clip(TOFI.KVL03812.View()));
      codes.emplace_back(text::Clip(TOFI.KVL03811.View()));
    }
  // With no offices the name is blank and Code() finds nothing, so the code is blank too.
  name = names.empty() ? std::string() : names.front();
  code_ = Code();
}

std::vector<ui::Control> OfficeChoice::Controls(ui::ControlId first, bool showCode) {
  first_ = first;
  showCode_ = showCode;
  std::vector<ui::Control> c = {d::Prompt(first, "Oficina:"),
                                d::Tip(d::DropList(first + 1, "LOC:NOMBREOFICINA", names), "Nombre de la Oficina")};
  if (showCode) c.push_back(d::String(first + 2, "", "LOC:OFICINA", "@s4"));
  return c;
}

void OfficeChoice::Bind(ui::Window& w) {
  w.Use(first_ + 1, ui::Bind(name));
  if (showCode_) w.Use(first_ + 2, ui::Bind(code_));
}

bool OfficeChoice::Accepted(ui::ControlId id, ui::Window& w) {
  if (id != first_ + 1) return false;
  w.Update();
  code_ = Code();
  if (showCode_) w.Display(first_ + 2);
  return true;
}

std::string OfficeChoice::Code() const {
  // Matches by clipped name; when two offices share a name, the first one read gives the code.
  for (std::size_t i = 0; i < names.size(); ++i)
    if (text::Clip(names[i]) == text::Clip(name)) return codes[i];
  return "";
}

}  // namespace kvl::traffic
