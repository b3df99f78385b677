// How SQLite plans the page statements a list read on this thread: the
// statements its connections keep whose primary table is the one named,
// each with the lines of its query plan.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <string_view>
#include <vector>

#include "runtime/storage/session.h"

namespace kvl::test {

struct PagePlan {
  std::string sql;
  std::vector<std::string> lines;  // each step's detail, as EXPLAIN QUERY PLAN words it
};

// The page statements (a list's primary read as m, limited to a page) of
// table kept by the thread's connections, planned on the same connection.
inline std::vector<PagePlan> PagePlansOf(std::string_view table) {
  std::vector<PagePlan> plans;
  const std::string primary = "\"" + std::string(table) + "\" AS m";
  for (const auto& [file, db] : storage::internal::session().databases) {
    if (!db || !db->home) continue;
    sqlite3* conn = db->home->db;
    for (const auto& [sql, st] : db->home->statements) {
      if (sql.find(primary) == std::string::npos || sql.find(" LIMIT ") == std::string::npos) continue;
      PagePlan plan{sql, {}};
      sqlite3_stmt* explain = nullptr;
      const std::string text = "EXPLAIN QUERY PLAN " + sql;
      EXPECT_EQ(sqlite3_prepare_v2(conn, text.c_str(), -1, &explain, nullptr), SQLITE_OK) << sqlite3_errmsg(conn);
      while (explain && sqlite3_step(explain) == SQLITE_ROW) {
        const unsigned char* detail = sqlite3_column_text(explain, 3);
        plan.lines.emplace_back(detail ? reinterpret_cast<const char*>(detail) : "");
      }
      sqlite3_finalize(explain);
      plans.push_back(std::move(plan));
    }
  }
  return plans;
}

// Whether some line of plan holds text.
inline bool PlanSays(const PagePlan& plan, std::string_view text) {
  for (const std::string& line : plan.lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// The whole plan, a line a step, for a failure's message.
inline std::string PlanText(const PagePlan& plan) {
  std::string s = plan.sql;
  for (const std::string& line : plan.lines) s += "\n  " + line;
  return s;
}

}  // namespace kvl::test
