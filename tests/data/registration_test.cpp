// The registration of the keyed tables for structure upgrade, and the
// dictionary modules the managers are built in.
#include <map>
#include <set>

#include "data/frame/modules.h"
#include "data/frame/registration.h"
#include "data_fixture.h"
#include "kavrel_schema.h"

namespace kvl::test::registration_test {

TEST(Registration, EveryKeyedTableOnceWithItsVersionSiblingsFirstThenByLabel) {
  auto registered = UpgradeRegistrations();
  ASSERT_FALSE(registered.empty()) << "registered while the library loads";
  EXPECT_FALSE(RegisterTablesForUpgrade()) << "once per process";

  std::set<std::string> declared, seen;
  for (const storage::TableDesc* table : schemaTables())
    if (table->driver == storage::Driver::Keyed) declared.insert(table->label);
  EXPECT_EQ(declared.size(), 237u);
  std::map<int, int> perVersion;
  for (const UpgradeRegistration& r : registered) {
    EXPECT_TRUE(seen.insert(r.label).second) << r.label << " twice";
    EXPECT_EQ(r.prefix, r.table->prefix);
    EXPECT_EQ(r.version, r.table->stored().version) << r.label << ": an alias has its base's version";
    ++perVersion[r.version];
  }
  EXPECT_EQ(seen, declared);
  EXPECT_FALSE(seen.count("KVL91400"));
  EXPECT_FALSE(seen.count("KVL91500"));
  // The collaborator table and its alias moved from version 2 to 3 when the
  // password field was widened for the salted hash; the electronic-invoice
  // data from 5 to 6 when the original string was widened to be kept whole;
  // the trip waybill lines and their alias from 4 to 5 when the line's trip
  // type took the trip's "Por Documentar"; the electronic-invoice data from 6
  // to 7 when it took the mark of a file still to be written; the documents
  // and their alias from 14 to 15 and the work orders from 5 to 6 when they
  // took the keys their pickers open on.
  const std::map<int, int> expected = {{0, 97}, {1, 16}, {2, 45}, {3, 30}, {4, 13}, {5, 11},
                                       {6, 13}, {7, 5},  {10, 2}, {11, 1}, {13, 2}, {15, 2}};
  EXPECT_EQ(perVersion, expected);

  std::vector<std::string> first;
  for (std::size_t i = 0; i < 7; ++i) first.push_back(registered[i].label);
  EXPECT_EQ(first, (std::vector<std::string>{"SBB5000", "SBA0100", "SBC4100", "SBE0100",
                                             "SBD0100", "SBD0900", "SBD0910"}));
  EXPECT_EQ(registered[7].label, "KVL00000");
  EXPECT_EQ(registered.back().label, "KVL91300");
  for (std::size_t i = 8; i < registered.size(); ++i)
    EXPECT_LT(registered[i - 1].label, registered[i].label);
}

TEST(Registration, EachAliasPairsEveryFieldWithItsBaseField) {
  const std::map<std::string, std::pair<std::string, std::size_t>> aliases = {
      {"KVL00910", {"KVL00900", 3}},  {"KVL01210", {"KVL01200", 5}},  {"KVL01610", {"KVL01600", 9}},
      {"KVL01710", {"KVL01700", 13}}, {"KVL02310", {"KVL02300", 12}}, {"KVL02530", {"KVL02500", 9}},
      {"KVL02540", {"KVL02520", 8}},  {"KVL02850", {"KVL02800", 47}}, {"KVL03220", {"KVL03210", 31}},
      {"KVL03320", {"KVL03310", 19}}, {"KVL03970", {"KVL03950", 12}}, {"KVL03980", {"KVL03930", 19}},
      {"KVL03990", {"KVL03920", 15}}, {"KVL04110", {"KVL04100", 26}}, {"KVL04830", {"KVL04810", 10}},
      {"KVL04910", {"KVL04900", 18}}, {"KVL05710", {"KVL05700", 13}}, {"KVL05820", {"KVL05800", 13}},
      {"KVL05830", {"KVL05810", 10}}, {"KVL09620", {"KVL09600", 6}},  {"KVL09630", {"KVL09610", 5}},
      {"KVL09710", {"KVL09700", 9}},  {"KVL09730", {"KVL09720", 13}}, {"KVL11890", {"KVL01890", 14}},
      {"KVL13900", {"KVL03900", 20}}, {"KVL13910", {"KVL03910", 24}}, {"KVL13940", {"KVL03940", 25}},
      {"KVL13960", {"KVL03960", 33}}, {"KVL18100", {"KVL08100", 7}},  {"KVL20710", {"KVL20700", 4}},
      {"KVL21500", {"KVL20500", 12}}, {"KVL21800", {"KVL20800", 15}}, {"KVL21900", {"KVL20900", 8}},
      {"KVL90100", {"KVL00100", 29}}, {"KVL90110", {"KVL00100", 29}}, {"KVL91200", {"KVL91000", 3}}};
  std::set<std::string> declaredAliases;
  for (const storage::TableDesc* table : schemaTables())
    if (table->isAlias()) declaredAliases.insert(table->label);
  EXPECT_EQ(declaredAliases.size(), aliases.size());
  for (const auto& [label, base] : aliases) {
    SCOPED_TRACE(label);
    const storage::TableDesc* table = storage::registry().find(label);
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->isAlias());
    EXPECT_EQ(std::string(table->base->label), base.first);
    const UpgradeRegistration* r = FindUpgradeRegistration(*table);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->alternateNames.size(), base.second);
    for (const auto& [alias, original] : r->alternateNames) {
      // "ACOL:KVL01601" stands for "COL:KVL01601".
      EXPECT_EQ(alias.substr(0, alias.find(':')), table->prefix);
      EXPECT_EQ(original.substr(0, original.find(':')), table->base->prefix);
      EXPECT_EQ(alias.substr(alias.find(':')), original.substr(original.find(':')));
    }
  }
  // The memo of the collaborator comes first, where its base declares it.
  const UpgradeRegistration* acol = FindUpgradeRegistration(*storage::registry().find("KVL01610"));
  ASSERT_NE(acol, nullptr);
  EXPECT_EQ(acol->alternateNames.front(), (std::pair<std::string, std::string>{"ACOL:KVL01606", "COL:KVL01606"}));
}

TEST(Modules, EveryTableInExactlyOneModuleInTheGivenOrder) {
  auto modules = DictionaryModules();
  ASSERT_EQ(modules.size(), 12u);
  std::map<std::string, int> moduleOf;
  for (std::size_t i = 0; i < modules.size(); ++i) {
    EXPECT_EQ(modules[i].number, static_cast<int>(i) + 1);
    for (const char* label : modules[i].tables)
      EXPECT_TRUE(moduleOf.emplace(label, modules[i].number).second) << label << " in two modules";
  }
  std::set<std::string> declared;
  for (const storage::TableDesc* table : schemaTables()) declared.insert(table->label);
  std::set<std::string> listed;
  for (auto& [label, module] : moduleOf) listed.insert(label);
  EXPECT_EQ(listed, declared);
  // Samples of the given order: the first and last of a few modules.
  EXPECT_STREQ(modules[0].tables.front(), "KVL01900");
  EXPECT_STREQ(modules[0].tables.back(), "KVL00400");
  EXPECT_STREQ(modules[7].tables[3], "SBA0100");
  EXPECT_EQ(modules[10].tables.size(), 19u);
  EXPECT_STREQ(modules[10].tables.back(), "KVL02850");
  EXPECT_STREQ(modules[11].tables.back(), "KVL03980");

  // The managers are built in that order.
  std::vector<const storage::TableDesc*> order = DictionaryTableOrder();
  ASSERT_EQ(order.size(), declared.size());
  EXPECT_STREQ(order.front()->label, "KVL01900");
  EXPECT_STREQ(order[20]->label, "KVL00410");
  EXPECT_STREQ(order.back()->label, "KVL03980");
}

}  // namespace kvl::test
