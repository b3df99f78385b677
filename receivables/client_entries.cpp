/*
 * Builds a client entry by number and one by key, both looking in the same table and sharing the
 * same callbacks, and later shows one of them. ClientEntries puts the controls of both into one
 * piece; ShowClientEntries then needs the same ids to switch between them.
 */
#include "receivables/client_entries.h"

#include <utility>
#include <vector>

#include "runtime/ui/either_entry.h"
#include "tables/clients.h"

namespace kvl::receivables {

Piece ClientEntries(FormFields& f, FieldVar number, FieldVar key, const ClientEntryIds& ids,
                    const std::string& buttonText, std::function<void()> taken, std::function<void()> missing) {
  Piece both = f.Entry(ids.number, number, "@n_6")
                   .LookUp(Access::KVL00100, KVL00100::AKNUM, "BrowseKVL00100", CTE.KVL00102)
                   .Button(buttonText, "?BuscaCliente", ids.numberButton)
                   .Shown("@s50", "", ids.numberName)
                   .WhenCancelled(WhenCancelled::ClearAndRefuse)
                   .Then(taken)
                   .Cleared(missing);
  // The callbacks were copied into the number entry above and can be moved here; moving them there
  // would leave this entry with empty ones.
  Piece byKey = f.Entry(ids.key, key, "@s6")
                    .LookUp(Access::KVL00100, KVL00100::AKALFA, "BrowseKVL00100", CTE.KVL00102)
                    .Button(buttonText, "?BuscaClienteAlfa", ids.keyButton)
                    .Shown("@s50", "", ids.keyName)
                    .WhenCancelled(WhenCancelled::ClearAndRefuse)
                    .Then(std::move(taken))
                    .Cleared(std::move(missing));
  for (ui::Control& c : byKey.controls) both.controls.push_back(std::move(c));
  return both;
}

ui::ControlId ShowClientEntries(ui::Window& w, bool numeric, const ClientEntryIds& ids) {
  // By number, the key entry is hidden along with keyButton and keyName.
  ui::ShowEitherEntry(w, numeric ? ids.number : ids.key, numeric ? ids.key : ids.number, true, true,
                      numeric ? std::vector<ui::ControlId>{ids.keyButton, ids.keyName}
                              : std::vector<ui::ControlId>{ids.numberButton, ids.numberName});
  return numeric ? ids.number : ids.key;
}

}  // namespace kvl::receivables
