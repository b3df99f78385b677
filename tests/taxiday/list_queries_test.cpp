// The saved queries of the remittance, ticket and cash cut lists offer the
// fields of the tables each list joins, table by table in the order the
// users know, then the list's own, never a collaborator's password; a query
// over a joined table's field narrows the list.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/catalog/catalog.h"
#include "runtime/abc/xplore/queries.h"
#include "support/list_driving.h"
#include "taxiday/day_fixture.h"
#include "tables/collaborators.h"
#include "tables/taxi_receipts.h"

namespace kvl::test::list_queries_test {
namespace {

// Tests saved queries at two levels. The first test works on the catalog alone: it cuts the
// definitions text of a list into prompt and field pairs and compares their table prefixes with a
// fixed order. The second opens the real list windows, picks saved filters one after the other and
// compares the first column with the rows expected. The two share no state, but in the second the
// query store must be set before a filter is saved.
struct Offered {
  std::string prompt, field;
};

// The (prompt, field) of each definition of the member's saved queries.
std::vector<Offered> QueryFieldsOf(const std::string& listProcedure) {
  for (const auto member : catalog::Members()) {
    const catalog::Member& m = member();
    // A member may share the procedure name without having a main list, so both conditions are
    // needed before mainList is dereferenced.
    if (m.listProcedure != listProcedure || !m.mainList) continue;
    std::vector<Offered> out;
    const std::string& text = m.mainList->definitions;
    // The separators are two-byte UTF-8 sequences, so the steps below add size() instead of 1.
    const std::string record = "\xC2\xAB", field = "\xC2\xA6";
    // Each record must end with the separator to be read; text after the last one is ignored.
    for (std::size_t at = 0, end; (end = text.find(record, at)) != std::string::npos; at = end + record.size()) {
      const std::string one = text.substr(at, end - at);
      // The third part of a record is the field name. In A¦B¦C¦D the separators start at bytes 1,
      // 4 and 7, so the field is taken from byte 6 with length 7 - 4 - 2 = 1, which is C.
      const std::size_t p1 = one.find(field), p2 = one.find(field, p1 + field.size()),
                        p3 = one.find(field, p2 + field.size());
      out.push_back({one.substr(0, p1), one.substr(p2 + field.size(), p3 - p2 - field.size())});
    }
    return out;
  }
  ADD_FAILURE() << "no main list " << listProcedure;
  return {};
}

std::string Prefix(const std::string& field) { return field.substr(0, field.find(':')); }

TEST(TaxiListQueries, JoinedTablesFirstOwnFieldsLastNoPassword) {
  struct Case {
    const char* list;
    std::vector<std::string> tables;  // the prefixes, in the order offered
    const char* firstOwn;             // the prompt of the list's own first field
  };
  const Case cases[] = {
      {"BrowseKVL20800", {"COL", "UNI", "TOPE", "MREM"}, "MREM:Identificador de la Remisión"},
      {"BrowseKVL20850", {"COL", "UNI", "TOPE", "PMREM"}, "PMREM:Observaciones"},
      {"BrowseKVL20900", {"COL", "ACOL", "TMCOR"}, "TMCOR:Fecha del Corte"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    const std::vector<Offered> fields = QueryFieldsOf(c.list);
    std::vector<std::string> tables;
    for (const Offered& f : fields) {
      EXPECT_EQ(Prefix(f.prompt), Prefix(f.field)) << f.prompt;
      // A prefix is added when it differs from the one before it, so COL, COL, UNI gives COL, UNI.
      // A table whose fields came in two separate runs would appear twice and fail the comparison.
      if (tables.empty() || tables.back() != Prefix(f.field)) tables.push_back(Prefix(f.field));
      EXPECT_NE(f.field.substr(f.field.find(':') + 1), "KVL01607") << "a password offered: " << f.field;
    }
    EXPECT_EQ(tables, c.tables);
    for (const Offered& f : fields)
      if (Prefix(f.field) == c.tables.back()) {
        EXPECT_EQ(f.prompt, c.firstOwn);
        break;
      }
  }
  // The supervisor's fields are the collaborator's, under its alias.
  std::vector<std::string> collaborator, supervisor;
  for (const Offered& f : QueryFieldsOf("BrowseKVL20900")) {
    // The rest starts at the colon, which drops the differing prefixes COL and ACOL and leaves
    // prompts that can be compared.
    const std::string rest = f.prompt.substr(f.prompt.find(':'));
    if (Prefix(f.field) == "COL") collaborator.push_back(rest);
    if (Prefix(f.field) == "ACOL") supervisor.push_back(rest);
  }
  EXPECT_EQ(supervisor, collaborator);
  // Two empty lists would also compare equal above; the fixed count rules that out.
  EXPECT_EQ(collaborator.size(), 8u);
}

class TaxiListQueriesOnScreen : public DayTest {
 protected:
  // The list's first column after each saved query is applied.
  void ExpectNarrowed(const char* procedure, const std::string& title, const char* queriesClass,
                      const std::vector<std::pair<const char*, std::vector<std::string>>>& cases) {
    // One string serves as both last arguments of Save, which lets the loop below pick each entry
    // by its filter text.
    for (const auto& [filter, rows] : cases) ASSERT_GT(xplore::Queries().Save(queriesClass, 0, filter, filter), 0);
    ui::START(ui::FindProcedure(procedure));
    ASSERT_TRUE(server->WaitWindow(title));
    ASSERT_TRUE(server->Settle());
    for (const auto& [filter, rows] : cases) {
      SCOPED_TRACE(filter);
      KVL_OK(server->PickEntry(title, "Query:", filter));
      ASSERT_TRUE(server->Settle());
      // Looked at before the rows, so that a message box is reported with its own text and not as
      // a puzzling difference in the rows.
      ASSERT_FALSE(server->PendingMessage()) << server->PendingMessage()->text;
      std::vector<std::string> shown;
      for (const std::string& cell : ListColumn(*server, title, 1)) shown.emplace_back(text::Clip(text::TrimLeft(cell)));
      EXPECT_EQ(shown, rows);
    }
    CloseListWith(*server, title, "&Cierra");
  }
};

TEST_F(TaxiListQueriesOnScreen, AQueryOverAJoinedFieldNarrowsTheList) {
  // Must come before ExpectNarrowed saves its queries, so that they go to the folder of this test.
  xplore::SetQueryStore(folder + "KvlQuerys.INI");
  StoreDriver(1, "JUAN PEREZ");
  StoreDriver(2, "PEDRO LOPEZ");
  Store(Access::KVL01600, [] {
    COL.KVL01601 = 8;
    COL.KVL01602 = "LUIS SUPERVISOR";
    COL.KVL01604 = "LUIS";
  });
  StoreRemittance({.number = 1, .driver = 1, .paid = "100"});
  StoreRemittance({.number = 2, .driver = 2, .paid = "200"});
  // The second filter brings back both rows after the first had left one, so a picked query
  // replaces the previous one and does not add to it.
  ExpectNarrowed("BrowseKVL20800", "Captura Remisiones", "BROWSEKVL20800",
                 {{"TOPE:KVL03402 = 'PEDRO LOPEZ'", {"2"}}, {"COL:KVL01602 = 'Ana Ruiz'", {"1", "2"}}});
  // The second cut has supervisor 0, which matches no collaborator. It must drop out under the
  // supervisor filter yet still be listed under the collaborator filter.
  for (const auto& [date, supervisor] : {std::pair{kTuesday, 8u}, std::pair{kTuesday + 7, 0u}})
    Store(Access::KVL20900, [&, date = date, supervisor = supervisor] {
      TMCOR.KVL20901 = static_cast<ULONG>(date);
      TMCOR.KVL20902 = 7;
      TMCOR.KVL20903 = supervisor;
    });
  ExpectNarrowed("BrowseKVL20900", "Cortes de Caja", "BROWSEKVL20900",
                 {{"ACOL:KVL01602 = 'LUIS SUPERVISOR'", {"14/12/2027"}}, {"COL:KVL01602 = 'Ana Ruiz'", {"14/12/2027", "21/12/2027"}}});
}

}  // namespace
}  // namespace kvl::test
