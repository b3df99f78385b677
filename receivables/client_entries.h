// The client of a receivable form, entered by number or by key: two entries
// that each look the client up and open the clients' list when it is
// missing; the form shows the one of the installation's key kind.
//
// Namespace kvl::receivables.
#pragma once

#include <functional>
#include <string>

#include "runtime/abc/browse/form_fields.h"
#include "runtime/ui/window.h"

namespace kvl::receivables {

struct ClientEntryIds {
  ui::ControlId number, key, numberButton, numberName, keyButton, keyName;
};

// Both entries with their search buttons and the client's name; taken runs
// when a client is found or picked, missing when the entry is cleared.
Piece ClientEntries(FormFields& f, FieldVar number, FieldVar key, const ClientEntryIds& ids,
                    const std::string& buttonText, std::function<void()> taken, std::function<void()> missing);

// The pair of the key kind in use shown and required, the other one hidden
// and disabled with its button and name. Returns the entry shown.
ui::ControlId ShowClientEntries(ui::Window& w, bool numeric, const ClientEntryIds& ids);

}  // namespace kvl::receivables
