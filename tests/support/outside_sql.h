// SQL run straight on a database file, as another program would run it:
// its own connection, opened and closed around the statements.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace kvl::test {

// Runs sql on the database in file; the test fails with SQLite's message
// when the file does not open or the SQL fails.
inline void ExecOutside(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK) << file;
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  const std::string text = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << sql << ": " << text;
}

}  // namespace kvl::test
