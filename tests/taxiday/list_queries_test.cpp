// The saved queries of the remittance, ticket and cash cut lists offer the
// fields of the tables each list joins, table by table in the order the
// users know, then the list's own; never a collaborator's password; and
// every field offered is one of the list's view.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/catalog/catalog.h"

namespace kvl::test {
namespace {

struct Offered {
  std::string prompt, field;
};

// The (prompt, field) of each definition of the member's saved queries.
std::vector<Offered> QueryFieldsOf(const std::string& listProcedure) {
  for (const auto member : catalog::Members()) {
    const catalog::Member& m = member();
    if (m.listProcedure != listProcedure || !m.mainList) continue;
    std::vector<Offered> out;
    const std::string& text = m.mainList->definitions;
    const std::string record = "\xC2\xAB", field = "\xC2\xA6";
    for (std::size_t at = 0, end; (end = text.find(record, at)) != std::string::npos; at = end + record.size()) {
      const std::string one = text.substr(at, end - at);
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
    const std::string rest = f.prompt.substr(f.prompt.find(':'));
    if (Prefix(f.field) == "COL") collaborator.push_back(rest);
    if (Prefix(f.field) == "ACOL") supervisor.push_back(rest);
  }
  EXPECT_EQ(supervisor, collaborator);
  EXPECT_EQ(collaborator.size(), 8u);
}

}  // namespace
}  // namespace kvl::test
