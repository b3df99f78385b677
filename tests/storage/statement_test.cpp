// The marks of a read statement's values as each store's parameters: only
// the marks outside quoted texts and names become parameters.
#include <gtest/gtest.h>

#include "runtime/storage/postgres/statements.h"
#include "runtime/storage/statement.h"

namespace kvl::storage::statement_test {
namespace {

TEST(StatementParams, MarksOutsideQuotesBecomeTheStoresParameters) {
  const pg::ServerDialect server("s");
  const struct {
    const char* sql;
    const char* numbered;
  } cases[] = {
      {"", ""},
      {"SELECT 1", "SELECT 1"},
      {"a = ? AND b < ? LIMIT ?", "a = $1 AND b < $2 LIMIT $3"},
      {"a = '?' AND b = ?", "a = '?' AND b = $1"},
      {"a = 'it''s ?' AND b = ?", "a = 'it''s ?' AND b = $1"},
      {"\"we?rd\" = ? AND \"q\"\"?\" = ?", "\"we?rd\" = $1 AND \"q\"\"?\" = $2"},
      {"a LIKE ? ESCAPE '\\' AND b = ?", "a LIKE $1 ESCAPE '\\' AND b = $2"},
      {"(?)||(?)", "($1)||($2)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(numberParams(c.sql, server), c.numbered);
    // SQLite's parameters are the marks themselves.
    EXPECT_EQ(numberParams(c.sql, sqliteDialect()), c.sql);
  }
}

}  // namespace
}  // namespace kvl::storage
