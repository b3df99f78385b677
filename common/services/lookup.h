// Description look-up and key validation over the shared catalogs, named by
// their table label ("KVL01200"): any window shows a catalog key's
// description, or makes sure a typed key exists, without knowing the table.
//
// Both read through the calling thread's record buffer and file manager of
// the catalog, which the caller's window has open, and leave the row read
// there (cleared when the key was not found) or the row a picker left.
//
// Namespace kvl.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "runtime/core/types.h"

namespace kvl {

namespace storage {
struct TableDesc;
}

// The description of the catalog row with `key` (its fraction dropped), in
// 30 characters: cut when wider, padded with blanks. Blanks when the label is
// not a served catalog or no row has that key.
std::string BuscaDescripcion(double key, std::string_view label);
// The same read showing nothing (under a read lock); none when the read
// failed, for BuscaDescripcion to read again with its message.
std::optional<std::string> QuietDescription(double key, std::string_view label);

// Catalog descriptions of one run (a run changes no catalog), each read the
// first time it is asked and kept clipped. While quiet (under a read lock) a
// description is read showing nothing and one whose read failed is not kept
// (failed tells): asked again out of quiet, it is read with its message.
class KeptDescriptions {
 public:
  bool quiet = false, failed = false;
  // Blank for id 0 and for a quiet read that failed; the text stays valid
  // for the run.
  const std::string& Of(const storage::TableDesc& catalog, ULONG id);
  // Keeps a description the run read itself (clipped), unless one is kept.
  void Keep(const storage::TableDesc& catalog, ULONG id, std::string_view text);

 private:
  std::map<const storage::TableDesc*, std::unordered_map<ULONG, std::string>> kept_;
};

// `key` (as a whole number) when the row exists; otherwise the catalog's list
// is opened as a picker (request 4) and the chosen row's id is the answer, 0
// when cancelled. A catalog whose list is not in the program answers a
// missing key as a cancelled pick. Receivable movement types ("KVL01700")
// must also have the nature `kind` and the parent switch `parentFlag` when
// `kind` is not blank (a warning names the wanted type before the list
// opens); a warehouse movement type ("KVL05700") chosen in the list must be
// of `kind` when it is not blank. A label without a list answers the key
// unchanged, reading nothing.
double ValidaClave(double key, std::string_view label, std::string_view kind, BYTE parentFlag);

}  // namespace kvl
