// Binding the table files to a company: every name slot that follows the
// company gets the company's data folder (or its sibling-systems folder) and
// the slot's file name. The control-folder slots, the access log and the text
// work files are named elsewhere and are left alone.
//
// Namespace kvl.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/frame/globals.h"

namespace kvl {

// One slot the binding sets: GLO.<array>[element] = folder + file.
struct CompanySlot {
  const char* array;  // "COM"
  int element;        // 1-based
  const char* file;   // "KVL00100.Kdt", "Ordel\SBA0100.Kdt"
  bool sibling;       // under the sibling-systems folder, not the data folder
};

// Every slot the binding sets, in the order it sets them.
const std::vector<CompanySlot>& CompanySlots();

// Binds the slots to a data folder and a sibling-systems folder; both are
// clipped and used as plain prefixes (no separator is added, nothing is
// tested or opened).
void BindCompanyFiles(std::string_view dataFolder, std::string_view siblingFolder);

// AsignaArchivosEmpresa: binds the slots to the company in this thread's
// KAVREL buffer.
void AsignaArchivosEmpresa();

// GLO.NOMBRE, GLO.LOGO and GLO.CARVORN from the company in KAVREL.
void TakeCompanyGlobals();

}  // namespace kvl
