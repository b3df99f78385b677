// What the client list and the supplier list share, on top of the catalog
// trio's main list: a party (number and alphanumeric key) with its contact
// links.
//
// - The key kind of the installation's settings record (its first field,
//   "Numérica" or anything else) hides the tab and the column of the key
//   part not in use when the window opens.
// - Under the list the detail of the highlighted party and the list of its
//   contact links (their own order, held to the party's keys).
// - The report's entries: one per contact link, the party's key and name on
//   the first only; a party without links gives one entry. The title follows
//   the tab showing.
//
// A member fills PartyListValues once (static) and hands it to
// MakePartyList, which sets the member's overrides.
//
// Namespace kvl::parties.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/catalog/catalog.h"

namespace kvl::parties {

// A text of the detail panel: its prompt and its value for the party shown,
// made with the party's row in its buffer and the highlighted row's cells
// (in column order) at hand for the joined tables' values.
struct DetailLine {
  std::string prompt;
  std::function<std::string(const std::vector<std::string>& cells)> value;
};

struct PartyListValues {
  PartyListValues(AccessRef partyTable, AccessRef settingsTable, AccessRef linksTable, AccessRef linkTypesTable)
      : party(partyTable), settings(settingsTable), links(linksTable), linkTypes(linkTypesTable) {}

  AccessRef party;
  storage::FieldName number{};  // KVL00100::F::KVL00101
  storage::FieldName key{};     // KVL00100::F::KVL00101A
  storage::FieldName name{};    // KVL00100::F::KVL00102
  // The settings record and its key-kind field.
  AccessRef settings;
  storage::FieldName kindField{};
  // Tabs (0-based) and list columns of the number and of the key; the
  // width of the one shown.
  std::size_t numberTab = 0, keyTab = 0;
  std::size_t numberColumn = 0, keyColumn = 1;
  int keyWidth = 32;
  // Title words of the tabs by tab, up to the chosen-row tabs (which are
  // the member's own: catalog::ChosenRow).
  std::vector<std::string> orderTitles;
  // The contact links: table, its key by party, the fields tying it to the
  // party, the link type, area code, phone and e-mail; the link types'
  // table, its key and id.
  AccessRef links;
  const storage::KeyDesc* linksKey = nullptr;
  storage::FieldName linkNumber{}, linkKey{}, linkType{}, linkArea{}, linkPhone{}, linkEmail{};
  AccessRef linkTypes;
  const storage::KeyDesc* linkTypesKey = nullptr;
  storage::FieldName linkTypeId{};
  std::vector<ui::Column> linkColumns;
  std::vector<std::function<std::string()>> linkCells;  // from the link and link type buffers
  std::vector<DetailLine> detail;
};

// Sets the member's overrides for a party list: its own controls, the key
// kind when the window opens, the detail and links under the list, the
// report's entries and its title.
void MakePartyList(catalog::Member& member, const PartyListValues& values);

// The print queue of a party list; the report of both lists prints it.
std::vector<catalog::PrintField> PartyPrintFields(const PartyListValues& values);
std::vector<catalog::ReportColumn> PartyReportColumns();

// The saved queries' fields, as every main list offers them.
using catalog::QueryDefinitions;
using catalog::QueryField;

// The control ids of the lower list and the detail texts.
inline constexpr ui::ControlId kLinksList = catalog::kMemberControls + 10;
inline constexpr ui::ControlId kDetailText = catalog::kMemberControls + 20;    // + line

}  // namespace kvl::parties
