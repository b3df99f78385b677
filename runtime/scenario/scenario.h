// Scenarios: a small text of user actions and expectations run against
// procedures through a user at the desk: the headless server, or the hand on
// the Qt widgets (the format is in docs/scenarios.md).
//
//   start DemoList
//   wait "Elementos"
//   press "&Agrega"
//   type "Nombre:" "Tuerca"
//   expect rows 4
//
// A scenario is read whole first (its includes too) and checked word by
// word; only a scenario that reads cleanly is run.
//
// Test support (KvlTestSupport): the program's runtime does not carry it.
//
// Namespace kvl::scenario.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ui/desk.h"

namespace kvl::scenario {

// "Ctrl+Enter", "Alt+F12", "F5", "Insert", "Esc", "Ctrl+H", "A" …; nothing
// when the name is not a key.
std::optional<int> ParseKey(const std::string& name);

struct Word {
  std::string text;
  bool quoted = false;
};

enum class Op : int;

// One command as read: where it stands ("<name>:<line>"), what it does and
// the values it was given (its fixed words left out).
struct Step {
  std::string where;
  Op op{};
  std::string verb;  // the command's word ("press", "enabled" …)
  std::vector<Word> values;
};

struct Script {
  std::vector<Step> steps;
  std::string error;  // "<name>:<line>: <what>" when it could not be read
  bool Ok() const { return error.empty(); }
};

// Reads a scenario. `name` names it in messages; includes are read from
// `folder` (the folder of the file the text comes from).
Script Parse(const std::string& text, const std::string& name, const std::filesystem::path& folder);
// Reads a scenario file, named by its file name in messages.
Script ParseFile(const std::filesystem::path& file);

// Runs a script and returns one line per failure, each
// "<name>:<line>: <what failed>". An action that cannot be done ends the
// scenario (what follows depends on it); a failed expectation does not.
// Leaves the procedures running; the caller shuts the server down.
// With a picture folder, each failure saves what the user sees then (on a
// desk that has pictures) as "<prefix><name>-<line>.png" there and names the
// file in its line.
struct Pictures {
  std::filesystem::path folder;  // empty: no pictures
  std::string prefix;
  int most = 5;  // pictures a run saves at most
};
std::vector<std::string> Run(const Script& script, ui::Desk& desk, const Pictures& pictures = {});

// Parse and Run; a scenario that cannot be read gives its one error line.
std::vector<std::string> RunScenario(const std::string& text, const std::string& name, ui::Desk& desk);

}  // namespace kvl::scenario
