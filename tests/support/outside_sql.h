// SQL run straight on a database file, as another program would run it:
// its own connection, opened and closed around the statements.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <string_view>

#include "runtime/storage/internal.h"

namespace kvl::test {

// Runs sql on the database in file; the test fails with SQLite's message
// when the file does not open or the SQL fails.
inline void ExecOutside(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK) << file;
  // Every station has the collation of the keys: a write that keeps them
  // (a delete a trigger makes go row by row) needs it.
  sqlite3_create_collation_v2(
      db, "KVL_NOCASE", SQLITE_UTF8, nullptr,
      +[](void*, int la, const void* a, int lb, const void* b) {
        return storage::internal::compareNoCase(std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(la)),
                                                std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(lb)));
      },
      nullptr);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  const std::string text = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << sql << ": " << text;
}

// The values of the first column of the rows sql answers on the database in
// file, joined by commas (a null as "null").
inline std::string ValuesOutside(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string out;
  EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK) << file;
  sqlite3_stmt* st = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql << ": " << sqlite3_errmsg(db);
  int rc = SQLITE_DONE;
  for (bool first = true; st && (rc = sqlite3_step(st)) == SQLITE_ROW; first = false) {
    const unsigned char* v = sqlite3_column_text(st, 0);
    out += (first ? "" : ",") + std::string(v ? reinterpret_cast<const char*>(v) : "null");
  }
  EXPECT_EQ(rc, SQLITE_DONE) << sql << ": " << sqlite3_errmsg(db);
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

}  // namespace kvl::test
