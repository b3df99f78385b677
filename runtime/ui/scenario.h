// Scenarios: a small text of user actions and expectations run against
// procedures on the headless server (the format is in docs/scenarios.md).
//
//   start DemoList
//   wait "Elementos"
//   press "&Agrega"
//   type "Nombre:" "Tuerca"
//   expect rows 4
//
// Namespace kvl::ui.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/ui/headless.h"

namespace kvl::ui {

// "Ctrl+Enter", "Alt+F12", "F5", "Insert", "Esc", "Ctrl+H", "A" …; nothing
// when the name is not a key.
std::optional<int> ParseKey(const std::string& name);

// Runs a scenario and returns one line per failure, each
// "<name>:<line>: <what failed>". An action that cannot be done ends the
// scenario (what follows depends on it); a failed expectation does not.
// Leaves the procedures running; the caller shuts the server down.
std::vector<std::string> RunScenario(const std::string& text, const std::string& name,
                                     HeadlessServer& server);

}  // namespace kvl::ui
