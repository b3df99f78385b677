// Every declaration the libraries hold names what exists: each field that a
// catalog member's list, report or form names is a field of its table, each
// key a key of its table, and every procedure a member starts (its report,
// form and look-up pickers) and every menu item's procedure is registered.
// A procedure not built yet is listed in unbuilt_procedures.txt: its menu
// items stay disabled, and the list can only shrink by intent.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/catalog/catalog.h"
#include "tables/catalogs.h"
#include "tables/collaborators.h"
#include "frame/main_menu.h"
#include "runtime/storage/text_search.h"
#include "runtime/ui/registry.h"
#include "tests/frame/program_started.h"

namespace kvl::declarations_test {
namespace {

using catalog::FieldRef;
using catalog::Member;

// The procedures not built yet, by name, with where each is named.
using Unbuilt = std::map<std::string, std::set<std::string>>;

std::set<std::string> CheckedInUnbuilt() {
  std::ifstream in(std::string(KAVREL_TEST_SOURCE) + "/declarations/unbuilt_procedures.txt");
  std::set<std::string> names;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') names.insert(line);
  return names;
}

class MemberWalk {
 public:
  MemberWalk(const Member& m, Unbuilt& unbuilt) : m_(m), unbuilt_(unbuilt) {}

  // The mistakes of the member, each naming where it is.
  std::vector<std::string> Mistakes() {
    const storage::TableDesc& own = m_.access.table().stored();
    std::vector<const storage::TableDesc*> shown{&own};
    std::vector<const storage::TableDesc*> joined;
    for (const catalog::Join& j : m_.joins) {
      Key(j.key, j.table.table(), "join " + std::string(j.table.table().label));
      // A join hanging off a joined row takes its links from a table joined before it.
      if (j.through && std::find(joined.begin(), joined.end(), &j.through->table()) == joined.end())
        Mistake("join " + std::string(j.table.table().label) + ": its links' table is not joined before it");
      for (const auto& [mine, theirs] : j.links) {
        Field({j.through ? *j.through : m_.access, mine}, "join link");
        Field({j.table, theirs}, "join link");
      }
      joined.push_back(&j.table.table());
      shown.push_back(&j.table.table().stored());
    }
    for (const catalog::ListColumn& c : m_.columns) {
      if (c.cell && c.source.field == nullptr) continue;
      Field(c.source, "column \"" + c.header + "\"");
      if (std::find(shown.begin(), shown.end(), &c.source.table.table().stored()) == shown.end())
        Mistake("column \"" + c.header + "\": its table is neither the member's nor joined");
    }
    for (const catalog::SortTab& t : m_.tabs) {
      Key(t.key, m_.access.table(), "tab \"" + t.caption + "\"");
      if (t.locator == catalog::LocatorKind::Contains) Searched(t);
      if (!t.chosen) continue;
      const std::string where = "chosen row of tab \"" + t.caption + "\"";
      Field(t.chosen->description, where);
      for (const auto& [mine, theirs] : t.chosen->links) {
        Field({m_.access, mine}, where);
        Field(theirs, where);
      }
    }
    for (const catalog::PrintField& p : m_.print) Field(p.source, std::string("print field ") + p.name);
    for (const catalog::ReportColumn& c : m_.reportColumns)
      if (m_.PrintIndex(c.field) < 0) Mistake(std::string("report column prints no print field: ") + c.field);
    // The queue of a report of columns holds only what the report prints.
    if (!m_.reportColumns.empty())
      for (std::size_t i = 0; i < m_.print.size(); ++i)
        if (!Printed(m_.print[i].name, i)) Mistake(std::string("print field printed nowhere: ") + m_.print[i].name);
    for (const catalog::FormField& f : m_.form) {
      const std::string where = "form field \"" + f.prompt + "\"";
      Field(f.field, where);
      if (&f.field.table.table().stored() != &own) Mistake(where + ": not a field of the member's table");
      if (!f.lookup) continue;
      Field({f.lookup->table, f.lookup->keyField}, where + " look-up");
      Field(f.lookup->shown, where + " look-up");
      Key(f.lookup->key, f.lookup->table.table(), where + " look-up");
    }
    for (const catalog::FormLines& l : m_.lines) {
      const AccessRef lines(l.table.table());
      Key(l.key, lines.table(), "form lines");
      for (const LineColumn& c : l.list.columns)
        if (!c.cell) Field({lines, c.field}, "line column \"" + c.header + "\"");
      for (const LineEditor& e : l.list.editors) Field({lines, e.field}, "line editor");
    }
    for (const std::string& name : m_.Calls())
      if (!ui::FindProcedure(name)) unbuilt_[name].insert("member " + Name());
    return mistakes_;
  }

 private:
  std::string Name() const { return m_.listProcedure + " (" + m_.access.table().label + ")"; }
  void Mistake(const std::string& what) { mistakes_.push_back(Name() + ": " + what); }
  void Field(const FieldRef& ref, const std::string& where) {
    if (ref.field == nullptr || ref.table.table().stored().findField(ref.field) < 0)
      Mistake(where + ": " + (ref.field ? std::string(ref.field.label()) : std::string("(none)")) + " is no field of " + ref.table.table().label);
  }
  // Whether the report prints the print field: in a column, a sum, the
  // block under the detail or (the first field) the group heading's break.
  bool Printed(std::string_view name, std::size_t index) const {
    // Print fields the title reads: the collaborator every entry of the
    // access log shares.
    static const std::set<std::pair<std::string, std::string>> inTitle = {{"BrowseKVL91300", "QCOLABORADOR"},
                                                                        {"BrowseKVL91300", "QNOMBRE"}};
    if (inTitle.count({m_.listProcedure, std::string(name)})) return true;
    const auto names = [&](const std::vector<catalog::ReportColumn>& columns) {
      return std::any_of(columns.begin(), columns.end(), [&](const catalog::ReportColumn& c) { return c.field == name; });
    };
    const auto read = [&](const catalog::ReportTotals::Text& t) {
      return std::find(t.reads.begin(), t.reads.end(), name) != t.reads.end();
    };
    return names(m_.reportColumns) || (m_.totals && names(m_.totals->sums)) ||
           (m_.totals && std::any_of(m_.totals->texts.begin(), m_.totals->texts.end(), read)) ||
           (m_.reportBlock && m_.reportBlock->field == name) || (m_.groupColumns != 0 && index == 0);
  }
  // A "contains" locator is answered from an index only where its field is
  // declared searched; without one every letter typed scans the table.
  void Searched(const catalog::SortTab& t) {
    const storage::TableDesc& own = m_.access.table().stored();
    if (t.key == nullptr || t.key->table != &own || t.key->parts.empty()) return;
    // A number is searched in its digits, through an index as a text is.
    const std::string column = own.fields[static_cast<std::size_t>(t.key->parts[0].field)].column;
    const std::vector<std::string> searched = storage::searchedColumns(own);
    if (std::find(searched.begin(), searched.end(), column) == searched.end())
      Mistake("tab \"" + t.caption + "\": " + column + " is not declared searched");
  }
  void Key(const storage::KeyDesc* key, const storage::TableDesc& table, const std::string& where) {
    if (key == nullptr || key->table != &table.stored())
      Mistake(where + ": " + (key ? key->name : "(none)") + " is no key of " + table.label);
  }

  const Member& m_;
  Unbuilt& unbuilt_;
  std::vector<std::string> mistakes_;
};

class Declarations : public ::testing::Test {
 protected:
  void SetUp() override { test::StartProgramOnce(); }
};

TEST_F(Declarations, EveryNameResolvesAndOnlyTheListedProceduresAreMissing) {
  Unbuilt unbuilt;
  const auto members = catalog::Members();
  ASSERT_GT(members.size(), 15u);  // every library's members registered themselves
  for (const auto member : members)
    for (const std::string& mistake : MemberWalk(member(), unbuilt).Mistakes()) ADD_FAILURE() << mistake;

  // Every item of the menu bar, in each layout: one without its procedure is
  // shown disabled.
  for (const MenuLayout layout : {MenuLayout{false, true, true}, MenuLayout{true, false, false}}) {
    const std::vector<ui::Control> bar = BuildMainMenu(layout);
    for (const MenuEntry& e : MainMenuEntries()) {
      if (e.kind != MenuKind::Item || e.standard != StdItem::None) continue;
      const ui::Control* line = ui::FindControl(bar, e.no);
      ASSERT_NE(line, nullptr) << e.caption;
      EXPECT_EQ(line->disabled, !MenuItemWorks(e)) << e.caption;
      if (!MenuItemWorks(e)) unbuilt[e.procedure].insert(std::string("menu item \"") + e.caption + "\"");
    }
  }

  std::set<std::string> found;
  std::cout << "Procedures not built yet (" << unbuilt.size() << "):\n";
  for (const auto& [name, where] : unbuilt) {
    found.insert(name);
    std::cout << "  " << name << " <-";
    for (const std::string& w : where) std::cout << " " << w << ";";
    std::cout << "\n";
  }
  const std::set<std::string> listed = CheckedInUnbuilt();
  for (const std::string& name : found)
    if (!listed.count(name)) ADD_FAILURE() << name << " is named but not registered, nor listed as not built yet";
  for (const std::string& name : listed)
    if (!found.count(name)) ADD_FAILURE() << name << " is built now (or named nowhere): take it off the list";
}

// The walk itself finds the mistakes it is there for.
TEST_F(Declarations, AMistypedNameIsFound) {
  Member bad = catalog::MakeIdDescription(Access::KVL00500, Relate::KVL00500,
                                          {.title = "Motivos de Baja", .entity = "Motivo de Baja", .reportTitle = "",
                                           .byId = &KVL00500::PKID_MOTIVOBAJA,
                                           .byDescription = &KVL00500::AKDESCRIPCION});
  bad.tabs[1].key = &KVL01300::AKDESCRIP;
  bad.tabs[0].locator = catalog::LocatorKind::Contains;
  bad.columns.push_back({"Otra", 10, ui::Align::Left, "s10", {Access::KVL00500, storage::FieldName("KVL00509")}});
  bad.columns.push_back({"Estado", 10, ui::Align::Left, "s10", {Access::KVL01300, KVL01300::F::KVL01302}});
  bad.reportColumns.push_back({"Otra", 0, 100, "s10", "QOTRA"});
  bad.form[0].lookup = catalog::Lookup{Access::KVL01300, KVL01300::F::KVL01301, &KVL01300::PKID_ESTADO, "BrowseKVL01399", "",
                                       {Access::KVL01300, KVL01300::F::KVL01302}, "s30"};
  bad.reportProcedure = "ReporteKVL00599";
  Unbuilt unbuilt;
  const std::vector<std::string> mistakes = MemberWalk(bad, unbuilt).Mistakes();
  const std::vector<std::string> expected{
      "BrowseKVL00500 (KVL00500): column \"Otra\": KVL00509 is no field of KVL00500",
      "BrowseKVL00500 (KVL00500): column \"Estado\": its table is neither the member's nor joined",
      "BrowseKVL00500 (KVL00500): tab \"&1) Por Identificador\": KVL00501 is not declared searched",
      "BrowseKVL00500 (KVL00500): tab \"&2) Por Descripción\": AKDESCRIP is no key of KVL00500",
      "BrowseKVL00500 (KVL00500): report column prints no print field: QOTRA"};
  EXPECT_EQ(mistakes, expected);
  EXPECT_EQ(unbuilt.count("ReporteKVL00599"), 1u);
  EXPECT_EQ(unbuilt.count("BrowseKVL01399"), 1u);
  EXPECT_EQ(unbuilt.count("UpdateKVL00500"), 0u);
}

// A "contains" tab over a column no list declares is found, a text's or a
// number's (the id tab of the same member).
TEST_F(Declarations, AContainsTabOverAnUndeclaredColumnIsFound) {
  Member scan = catalog::MakeIdDescription(Access::KVL01600, Relate::KVL01600,
                                           {.title = "Colaboradores", .entity = "Colaborador", .reportTitle = "",
                                            .byId = &KVL01600::PKID_COLABORADOR, .byDescription = &KVL01600::AKCORTO});
  scan.tabs[0].locator = catalog::LocatorKind::Contains;
  Unbuilt unbuilt;
  const std::vector<std::string> mistakes = MemberWalk(scan, unbuilt).Mistakes();
  const std::vector<std::string> expected{
      "BrowseKVL01600 (KVL01600): tab \"&1) Por Identificador\": KVL01601 is not declared searched",
      "BrowseKVL01600 (KVL01600): tab \"&2) Por Descripción\": KVL01604 is not declared searched"};
  EXPECT_EQ(mistakes, expected);
}

}  // namespace
}  // namespace kvl
