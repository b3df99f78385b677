// The server's statements of a keyed table, run raw against the test server:
// folding, keys and their indexes, keyset pages, highest and sum, change
// counters, holds and the numbering lock.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <span>
#include <string>
#include <vector>

#include <filesystem>
#include <fstream>

#include "postgres_test_schema.h"
#include "runtime/storage/backup.h"
#include "runtime/core/text.h"
#include "runtime/storage/internal.h"
#include "runtime/storage/postgres/driver.h"
#include "runtime/storage/postgres/statements.h"
#include "support/pg_server.h"

namespace kvl::postgres_schema::statements_test {
namespace {

namespace pg = kvl::storage::pg;
namespace st = kvl::storage;
using st::ErrorCode;

class PgStatements : public kvl::test::ServerTest {
 protected:
  void SetUp() override {
    kvl::test::ServerTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(conn.exec(pg::schemaSetupSql(schema), err)) << err.text;
    ASSERT_TRUE(create(emp));
    ASSERT_TRUE(create(mov));
  }
  bool create(const pg::TableSql& t) {
    if (!conn.exec(t.createTable(), err)) return false;
    for (const st::KeyDesc& k : t.name() == "PGT00100" ? desc::PGT00100.keys : desc::PGT00200.keys)
      if (!conn.exec(t.createIndex(k), err)) return false;
    return true;
  }
  // Adds a company; false with err when the server refuses it.
  bool addEmp(ULONG id, std::string_view name, std::string_view tipo = "", std::int64_t saldo = 0, std::string_view clave = "") {
    EMP = PGT00100{};
    EMP.PGT00101 = id;
    EMP.PGT00102 = name;
    EMP.PGT00103 = tipo;
    desc::PGT00100.fields[3].setInt(&EMP, saldo);
    EMP.PGT00106 = clave;
    pg::Params p;
    emp.bindFields(p, &EMP);
    pg::Result r;
    if (!conn.run(emp.insert(), p, &r, err)) return false;
    lastPos = r.integer(0, 0);
    return true;
  }
  // The ids of a page of key k from mark (its values taken from EMP).
  std::string pageIds(const st::KeyDesc* k, pg::Mark mark, bool reverse, int count, std::int64_t markPos = 0) {
    std::vector<pg::KeyValue> vals;
    if (k)
      for (const st::KeyPart& part : k->parts) vals.push_back(st::internal::keyValue(desc::PGT00100.fields[part.field], &EMP));
    pg::Params p;
    emp.bindPage(p, k, mark, vals, markPos);
    pg::Result r;
    if (!conn.run(emp.page(k, mark, reverse, count), p, &r, err)) {
      ADD_FAILURE() << err.text;
      return "";
    }
    std::string out;
    for (int i = 0; i < r.rows(); ++i) {
      std::int64_t pos = 0, chg = 0;
      PGT00100 rec;
      emp.load(r, i, &rec, pos, chg);
      out += (out.empty() ? "" : ",") + std::to_string(rec.PGT00101);
    }
    return out;
  }
  std::string plan(const std::string& sql, const pg::Params& p) {
    pg::Result r;
    EXPECT_TRUE(conn.run("EXPLAIN " + sql, p, &r, err)) << err.text;
    std::string s;
    for (int i = 0; i < r.rows(); ++i) s += std::string(r.text(i, 0)) + "\n";
    return s;
  }
  pg::TableSql emp{desc::PGT00100, schema, "PGT00100"};
  pg::TableSql mov{desc::PGT00200, schema, "PGT00200"};
  std::int64_t lastPos = 0;
};

TEST(PgFold, TheServerFoldsAndOrdersAsTheProgram) {
  kvl::storage::pg::ServerPlace place;
  if (!kvl::test::testServer(place)) GTEST_SKIP() << "sin servidor de prueba";
  const std::string s = "t_PgFold";
  place.schema = s;
  pg::Connection c;
  st::Error err;
  ASSERT_TRUE(c.open(place, err)) << err.text;
  ASSERT_TRUE(c.exec("DROP SCHEMA IF EXISTS " + pg::quoteName(s) + " CASCADE", err));
  ASSERT_TRUE(c.exec(pg::schemaSetupSql(s), err)) << err.text;
  ASSERT_TRUE(c.exec(pg::schemaSetupSql(s), err)) << "again: " << err.text;
  std::vector<std::string> texts = {"compañía", "COMPAÑÍA", "Compañía   ", " Compañía", "Compania", "árbol", "Árbol", "zeta",
                                    "ÿ", "Ÿ", "ß", "÷×", "æøå", "ÆØÅ", "abc", "ABD", "", "  ", "ñu", "Ñu", "nu", "o", "ö",
                                    "~", "€uro", "a b", "a"};
  for (const std::string& t : texts) {
    SCOPED_TRACE(t);
    pg::Result r;
    ASSERT_TRUE(c.run("SELECT " + pg::quoteName(s, "kvl_fold") + "($1)", pg::Params().add(t), &r, err)) << err.text;
    EXPECT_EQ(r.text(0, 0), kvl::text::Fold(t));
  }
  // The order of a folded column is CompareFolded's.
  ASSERT_TRUE(c.exec("CREATE TABLE " + pg::quoteName(s, "o") + "(v text COLLATE \"C\")", err));
  for (const std::string& t : texts)
    ASSERT_TRUE(c.run("INSERT INTO " + pg::quoteName(s, "o") + " VALUES($1)", pg::Params().add(t), nullptr, err));
  pg::Result r;
  ASSERT_TRUE(c.run("SELECT v FROM " + pg::quoteName(s, "o") + " ORDER BY " + pg::quoteName(s, "kvl_fold") + "(v), v", &r, err));
  std::vector<std::string> server;
  for (int i = 0; i < r.rows(); ++i) server.emplace_back(r.text(i, 0));
  std::vector<std::string> program = texts;
  std::sort(program.begin(), program.end(), [](const std::string& a, const std::string& b) {
    const int f = kvl::text::CompareFolded(a, b);
    return f != 0 ? f < 0 : a < b;
  });
  EXPECT_EQ(server, program);
}

// The bodies of kvl_fold that older programs set their schemas up with (and
// put back when they open a schema): the first translated every letter, the
// second upper-cased a text of ASCII alone, the third translated the letters
// beyond ASCII alone.
const std::string kAllLetters[2] = {"abcdefghijklmnopqrstuvwxyzàáâãäåæçèéêëìíîïðñòóôõöøùúûüýþÿ",
                                    "ABCDEFGHIJKLMNOPQRSTUVWXYZÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞŸ"};
const std::string kOlderFolds[] = {
    "SELECT translate(rtrim($1, ' '), '" + kAllLetters[0] + "', '" + kAllLetters[1] + "')",
    " SELECT CASE WHEN octet_length($1) = char_length($1) THEN upper(rtrim($1, ' ') COLLATE \"C\") ELSE translate(rtrim($1, "
    "' '), '" + kAllLetters[0] + "', '" + kAllLetters[1] + "') END ",
    " SELECT CASE WHEN octet_length($1) = char_length($1) THEN upper(rtrim($1, ' ') COLLATE \"C\") ELSE "
    "translate(upper(rtrim($1, ' ') COLLATE \"C\"), '" + kAllLetters[0].substr(26) + "', '" + kAllLetters[1].substr(26) +
        "') END ",
};

// The collations a fold may use, as foldCollation() takes them.
std::vector<std::string> foldCollationNames() {
  const auto names = pg::foldCollations();
  return {names.begin(), names.end()};
}

// The folds a schema on the test server may be given: the one of no
// collation, and one of each collation the server has that folds alike.
std::vector<std::string> serverFolds(pg::Connection& c) {
  std::vector<std::string> bodies = {pg::foldBody()};
  for (const std::string& name : foldCollationNames())
    if (!pg::foldCollation(c, std::span(&name, 1)).empty()) bodies.push_back(pg::foldBody(name));
  return bodies;
}

// The statement that makes name in schema fold with body (the first one was
// declared STRICT).
std::string foldWith(const std::string& schema, const std::string& name, const std::string& body) {
  return "CREATE OR REPLACE FUNCTION " + pg::quoteName(schema, name) + "(text) RETURNS text LANGUAGE sql IMMUTABLE " +
         (body == kOlderFolds[0] ? "STRICT" : "CALLED ON NULL INPUT") + " PARALLEL SAFE AS $kvl$" + body + "$kvl$";
}

// Every character (but the surrogates, which no text holds) alone, and two
// of the characters of the Latin alphabets and a few others together, with
// blanks before, between and after: the current fold gives each what every
// older fold gave, so an index any of them built finds its records with any
// of them, and what the program's own fold gives.
TEST_F(PgStatements, TheFoldGivesEveryTextWhatTheOlderFoldsAndTheProgramGive) {
  for (std::size_t i = 0; i < std::size(kOlderFolds); ++i)
    ASSERT_TRUE(conn.exec(foldWith(schema, "older_fold" + std::to_string(i), kOlderFolds[i]), err)) << err.text;
  const std::string texts = pg::quoteName(schema, "texts");
  ASSERT_TRUE(conn.exec("CREATE TABLE " + texts + "(v text COLLATE \"C\")", err)) << err.text;
  ASSERT_TRUE(conn.exec("INSERT INTO " + texts + " SELECT chr(i) FROM generate_series(1, 1114111) i WHERE i NOT BETWEEN 55296 AND 57343; "
                        "INSERT INTO " + texts + " VALUES (NULL), (''), ('   ')",
                        err))
      << err.text;
  const std::string some =
      "(SELECT chr(i) AS c FROM generate_series(32, 126) i UNION ALL SELECT chr(i) FROM generate_series(160, 383) i "
      "UNION ALL SELECT chr(i) FROM unnest(ARRAY[913, 945, 1046, 1078, 7838, 8364, 65313, 65345, 128512]) i)";
  ASSERT_TRUE(conn.exec("INSERT INTO " + texts + " SELECT x.c || y.c FROM " + some + " x, " + some + " y; INSERT INTO " + texts +
                            " SELECT ' ' || x.c || ' ' || y.c || '  ' FROM " + some + " x, " + some + " y",
                        err))
      << err.text;
  const std::string fold = pg::quoteName(schema, "kvl_fold");
  for (const std::string& body : serverFolds(conn)) {
    SCOPED_TRACE("the fold " + body);
    ASSERT_TRUE(conn.exec(foldWith(schema, "kvl_fold", body), err)) << err.text;
    for (std::size_t i = 0; i < std::size(kOlderFolds); ++i) {
      SCOPED_TRACE("older fold " + std::to_string(i));
      const std::string older = pg::quoteName(schema, "older_fold" + std::to_string(i));
      EXPECT_EQ(value("SELECT count(*) FROM " + texts + " WHERE " + fold + "(v) IS DISTINCT FROM " + older + "(v)"), "0");
      EXPECT_EQ(value("SELECT string_agg(v, '|') FROM (SELECT v FROM " + texts + " WHERE " + fold +
                      "(v) IS DISTINCT FROM " + older + "(v) LIMIT 10) d"),
                "");
    }
    pg::Result r;
    ASSERT_TRUE(conn.run("SELECT v, " + fold + "(v) FROM " + texts + " WHERE v IS NOT NULL", &r, err)) << err.text;
    ASSERT_GT(r.rows(), 1100000);
    int differing = 0;
    for (int i = 0; i < r.rows() && differing < 10; ++i) {
      const std::string v(r.text(i, 0));
      if (r.text(i, 1) != kvl::text::Fold(v)) {
        ++differing;
        ADD_FAILURE() << "\"" << v << "\": the server gives \"" << r.text(i, 1) << "\"";
      }
    }
    EXPECT_EQ(value("SELECT " + fold + "(NULL) IS NULL"), "t");
  }
}

// A collation is taken for the fold only where its upper() gives every
// character up to U+00FF but µ what the fold gives: one that upper-cases ASCII
// alone, or a name the server lacks, is passed over for the next.
TEST_F(PgStatements, TheFoldTakesACollationOnlyWhereItFoldsAlike) {
  const bool utf8 = value("SELECT count(*) FROM pg_collation WHERE collname = 'C.utf8'") != "0";
  struct Case {
    std::vector<std::string> names;
    std::string taken;
  };
  const Case cases[] = {
      {{}, ""},
      {{"C"}, ""},
      {{"POSIX", "ucs_basic"}, ""},
      {{"kvl_no_such"}, ""},
      {{"C", "kvl_no_such", "C.utf8", "POSIX"}, utf8 ? "C.utf8" : ""},
  };
  for (const Case& c : cases) {
    std::string names;
    for (const std::string& n : c.names) names += n + " ";
    SCOPED_TRACE(names);
    EXPECT_EQ(pg::foldCollation(conn, c.names), c.taken);
  }
  // The connection is still usable after the names it lacked.
  EXPECT_EQ(value("SELECT 1"), "1");
}

// Key indexes built under one fold and read under another: an older
// program's, which a station replaces by the current one as it opens the
// schema; or the current one, which a station of an older program puts back
// to its own while this one has the schema open. Either way the key indexes
// find every record and give the program's order.
TEST_F(PgStatements, KeysBuiltUnderOneFoldServeUnderAnother) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    std::string built;        // the fold the indexes were built with
    const std::string* back;  // the fold put back once the table is open (nullptr: none)
  };
  // The fold a store's open gives the schema: the one of the first collation
  // the server has that folds alike.
  const std::string current = pg::foldBody(pg::foldCollation(conn, foldCollationNames()));
  const Case cases[] = {
      {"built under the first fold", kOlderFolds[0], nullptr},
      {"built under the second fold", kOlderFolds[1], nullptr},
      {"built under the third fold", kOlderFolds[2], nullptr},
      {"the first fold put back", current, &kOlderFolds[0]},
      {"the second fold put back", current, &kOlderFolds[1]},
      {"the third fold put back", current, &kOlderFolds[2]},
  };
  const std::vector<std::string> names = {"compañía", "Árbol", "zeta   ", "ÿ final", "ABC", "abd", "Ñu", "nu", "o", "ö", "€uro"};
  std::vector<std::string> program(names.begin(), names.end());
  std::sort(program.begin(), program.end(), [](const std::string& a, const std::string& b) {
    return kvl::text::CompareFolded(a, b) < 0;
  });
  for (std::string& n : program) n = std::string(kvl::text::Clip(n));
  ASSERT_TRUE(conn.run(emp.recordVersion(),
                       pg::Params().add("PGT00100").add(std::int64_t{desc::PGT00100.version}).add(pg::layoutText(desc::PGT00100)),
                       nullptr, err))
      << err.text;
  st::internal::registerServerDriver(&pg::serverDriver());
  struct Unregister {
    ~Unregister() { st::internal::registerServerDriver(nullptr); }
  } unregister;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(conn.exec(foldWith(schema, "kvl_fold", c.built) + "; TRUNCATE " + emp.qualified() + "; REINDEX TABLE " +
                              emp.qualified(),
                          err))
        << err.text;
    for (std::size_t i = 0; i < names.size(); ++i) ASSERT_TRUE(addEmp(static_cast<ULONG>(i + 1), names[i])) << err.text;
    // A folder of its own: the store is opened, and its fold looked at, anew.
    const fs::path folder = fs::path(KAVREL_TEST_OUTPUT) / "pg" / (schema + "_" + std::to_string(++n));
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    {
      std::ofstream out(folder / "Kavrel.conexion");
      out << "[Servidor]\nhost=" << place.host << "\nport=" << place.port << "\ndatabase=" << place.database
          << "\nschema=" << schema << "\nuser=" << place.user << "\n";
    }
    PGT00100 rec{};
    st::Table t(desc::PGT00100, &rec);
    ASSERT_TRUE(t.open((folder / "PGT00100.Kdt").string())) << t.error().text;
    const auto folding = [&] {
      return value("SELECT f.prosrc FROM pg_proc f JOIN pg_namespace n ON n.oid = f.pronamespace WHERE n.nspname = $1 "
                   "AND f.proname = 'kvl_fold'",
                   pg::Params().add(schema));
    };
    EXPECT_EQ(folding(), current);
    EXPECT_TRUE(t.checkKeys()) << t.error().text;
    if (c.back) {
      ASSERT_TRUE(conn.exec(foldWith(schema, "kvl_fold", *c.back), err)) << err.text;
      EXPECT_EQ(folding(), *c.back);
    }

    for (std::size_t i = 0; i < names.size(); ++i) {
      SCOPED_TRACE(names[i]);
      rec = PGT00100{};
      rec.PGT00102 = kvl::text::Upper(names[i]);
      ASSERT_TRUE(t.get(PGT00100::AKNOMBRE)) << t.error().text;
      EXPECT_EQ(rec.PGT00101, i + 1);
    }
    std::vector<std::string> read;
    t.set(&PGT00100::AKNOMBRE);
    t.nextPage(100, [&] {
      read.emplace_back(kvl::text::Clip(rec.PGT00102.Get()));
      return true;
    });
    EXPECT_EQ(read, program);
  }
}

TEST_F(PgStatements, UniqueKeysCollideAsTheProgramComparesThem) {
  ASSERT_TRUE(addEmp(1, "Compañía", "Moral", 0, "X1")) << err.text;
  struct Case {
    const char* what;
    ULONG id;
    const char* name;
    const char* tipo;
    const char* clave;
    const char* repeats;  // the key a refused add repeats, nullptr when added
  };
  const Case cases[] = {
      {"capitals fold", 10, "COMPAÑÍA", "", "", "AKNOMBRE"},
      {"trailing spaces never count", 11, "Compañía   ", "", "", "AKNOMBRE"},
      {"accents are letters of their own", 12, "Compania", "", "", nullptr},
      {"leading spaces count", 13, " Compañía", "", "", nullptr},
      {"the primary key", 1, "Otra", "", "", "PKID"},
      {"a blank code is left out", 14, "Sin clave 1", "", "", nullptr},
      {"another blank code", 15, "Sin clave 2", "", "", nullptr},
      {"a code repeated", 16, "Con clave", "", "x1", "AKCLAVE"},
      {"a case-sensitive duplicate key allows repeats", 17, "Tipo igual", "Moral", "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool added = addEmp(c.id, c.name, c.tipo, 0, c.clave);
    EXPECT_EQ(added, c.repeats == nullptr) << err.text;
    if (added) continue;
    EXPECT_EQ(err.code, ErrorCode::DuplicateKey) << err.text;
    // Which key: the probe of each unique key finds the other record.
    std::string found;
    for (const st::KeyDesc& k : desc::PGT00100.keys) {
      if (!k.unique()) continue;
      if (k.excludeBlank && st::internal::keyValue(desc::PGT00100.fields[k.parts[0].field], &EMP).s.empty()) continue;
      pg::Params p;
      p.add(std::int64_t{0});
      for (const st::KeyPart& part : k.parts) pg::TableSql::bindKey(p, desc::PGT00100.fields[part.field], &EMP);
      pg::Result r;
      ASSERT_TRUE(conn.run(emp.probe(k), p, &r, err)) << err.text;
      if (r.rows() > 0) found = k.name;
    }
    EXPECT_EQ(found, c.repeats);
  }
  // get() by a folded key, the first in stored order.
  EMP = PGT00100{};
  EMP.PGT00102 = "compañía ";
  pg::Params p;
  pg::TableSql::bindKey(p, desc::PGT00100.fields[1], &EMP);
  pg::Result r;
  ASSERT_TRUE(conn.run(emp.get(PGT00100::AKNOMBRE), p, &r, err)) << err.text;
  ASSERT_EQ(r.rows(), 1);
  EXPECT_EQ(r.integer(0, 2), 1);
}

// The insert that skips a repeated key: a repeat of any unique key (folded,
// the primary one, a code beside blank ones) adds nothing and answers no row,
// and the transaction goes on to commit what was added.
TEST_F(PgStatements, ARepeatedKeySkippedLeavesTheTransactionUsable) {
  ASSERT_TRUE(addEmp(1, "Compañía", "Moral", 0, "X1")) << err.text;
  struct Case {
    const char* what;
    ULONG id;
    const char* name;
    const char* clave;
    bool added;
  };
  const Case cases[] = {
      {"a folded name", 10, "COMPAÑÍA  ", "", false},
      {"the primary key", 1, "Otra", "", false},
      {"a code repeated", 11, "Con clave", "x1", false},
      {"a blank code", 12, "Sin clave 1", "", true},
      {"another blank code", 13, "Sin clave 2", "", true},
      {"a new name and code", 14, "Nueva", "X2", true},
  };
  const std::string insert = emp.insert(true);
  EXPECT_NE(insert, emp.insert());
  ASSERT_TRUE(conn.exec("BEGIN", err));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EMP = PGT00100{};
    EMP.PGT00101 = c.id;
    EMP.PGT00102 = c.name;
    EMP.PGT00106 = c.clave;
    pg::Params p;
    emp.bindFields(p, &EMP);
    pg::Result r;
    ASSERT_TRUE(conn.run(insert, p, &r, err)) << err.text;
    EXPECT_EQ(r.rows(), c.added ? 1 : 0);
  }
  EXPECT_FALSE(conn.transactionFailed());
  // The numbered insert skips a repeat the same way.
  const std::uint32_t id = static_cast<std::uint32_t>(std::stoll(value(pg::TableSql::tableId(), pg::Params().add(mov.qualified()))));
  for (const bool added : {true, false}) {
    MOV = PGT00200{};
    MOV.PGT00201 = 1;
    MOV.PGT00203 = 7;
    pg::Params p;
    mov.bindFields(p, &MOV);
    p.add(pg::numberKey(id, desc::PGT00200, PGT00200::PKNUMERO, 1, &MOV));
    pg::Result r;
    ASSERT_TRUE(conn.run(mov.insertNumbered(true), p, &r, err)) << err.text;
    EXPECT_EQ(r.rows(), added ? 1 : 0);
  }
  ASSERT_TRUE(conn.exec("COMMIT", err)) << err.text;
  EXPECT_EQ(value(emp.count()), "4");
  EXPECT_EQ(value(mov.count()), "1");
}

TEST_F(PgStatements, PagesFollowEachKeysOrderBothWays) {
  struct Emp {
    ULONG id;
    const char* name;
    const char* tipo;
    std::int64_t saldo;
    const char* clave;
  };
  const Emp rows[] = {{1, "beta", "B", 500, ""},   {2, "Alfa", "A", 500, "k2"}, {3, "ñandú", "B", -20, ""},
                      {4, "Ómnibus", "a", 900, "k4"}, {5, "delta", "B", 0, ""}, {6, "Zeta", "A", 500, ""}};
  for (const Emp& e : rows) ASSERT_TRUE(addEmp(e.id, e.name, e.tipo, e.saldo, e.clave)) << err.text;
  struct Case {
    const st::KeyDesc* key;
    const char* forward;
  };
  const Case cases[] = {
      {nullptr, "1,2,3,4,5,6"},
      {&PGT00100::AKNOMBRE, "2,1,5,6,3,4"},         // Ñ and Ó after Z, as the program folds them
      {&PGT00100::AKTIPO, "2,6,1,3,5,4"},           // case-sensitive: "a" after "B"
      {&PGT00100::AKSALDO, "4,2,1,6,5,3"},          // highest balance first, then by name
      {&PGT00100::AKCLAVE, "2,4"},                  // blank codes left out
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key ? c.key->name : "stored order");
    EXPECT_EQ(pageIds(c.key, pg::Mark::Start, false, 10), c.forward);
    std::string backward = c.forward;
    std::vector<std::string> parts;
    for (std::size_t i = 0; i <= backward.size();) {
      std::size_t e = backward.find(',', i);
      if (e == std::string::npos) e = backward.size();
      parts.push_back(backward.substr(i, e - i));
      i = e + 1;
    }
    std::reverse(parts.begin(), parts.end());
    std::string expected;
    for (auto& s : parts) expected += (expected.empty() ? "" : ",") + s;
    EXPECT_EQ(pageIds(c.key, pg::Mark::Start, true, 10), expected);
    // Record by record from each one read: the rest of the order.
    const std::string all = c.forward;
    std::string walked;
    std::int64_t pos = 0;
    std::string page = pageIds(c.key, pg::Mark::Start, false, 1);
    while (!page.empty()) {
      walked += (walked.empty() ? "" : ",") + page;
      // Load that record into EMP as the mark.
      pg::Result r;
      ASSERT_TRUE(conn.run("SELECT " + emp.columns() + " FROM " + emp.qualified() + " WHERE \"PGT00101\" = $1",
                           pg::Params().add(std::int64_t{std::stoi(page)}), &r, err));
      std::int64_t chg = 0;
      emp.load(r, 0, &EMP, pos, chg);
      page = pageIds(c.key, pg::Mark::Record, false, 1, pos);
    }
    EXPECT_EQ(walked, all);
  }
  // At key values: from the first at or after them.
  EMP = PGT00100{};
  EMP.PGT00102 = "CH";
  EXPECT_EQ(pageIds(&PGT00100::AKNOMBRE, pg::Mark::At, false, 3), "5,6,3");
  EXPECT_EQ(pageIds(&PGT00100::AKNOMBRE, pg::Mark::At, true, 3), "1,2");
  desc::PGT00100.fields[3].setInt(&EMP, 500);
  EMP.PGT00102 = "B";
  EXPECT_EQ(pageIds(&PGT00100::AKSALDO, pg::Mark::At, false, 10), "1,6,5,3");
}

TEST_F(PgStatements, KeyReadsUseTheKeysIndex) {
  for (ULONG i = 1; i <= 50; ++i) ASSERT_TRUE(addEmp(i, "Nombre " + std::to_string(i), i % 2 ? "A" : "B", i * 10, ""));
  ASSERT_TRUE(conn.exec("ANALYZE " + emp.qualified() + "; SET enable_seqscan = off", err));
  EMP.PGT00102 = "nombre 7";
  desc::PGT00100.fields[3].setInt(&EMP, 70);
  for (const st::KeyDesc& k : desc::PGT00100.keys) {
    SCOPED_TRACE(k.name);
    for (pg::Mark mark : {pg::Mark::Start, pg::Mark::At, pg::Mark::Record}) {
      std::vector<pg::KeyValue> vals;
      for (const st::KeyPart& part : k.parts) vals.push_back(st::internal::keyValue(desc::PGT00100.fields[part.field], &EMP));
      pg::Params p;
      emp.bindPage(p, &k, mark, vals, 7);
      const std::string text = plan(emp.page(&k, mark, false, 20), p);
      EXPECT_NE(text.find(emp.indexName(k)), std::string::npos) << text;
      EXPECT_EQ(text.find("Sort"), std::string::npos) << "the index gives the order: " << text;
    }
  }
}

// The server plans a page read once for every mark it is read from (the
// count is in the text): a statement it planned anew at every read cost more
// than the read itself.
TEST_F(PgStatements, APageReadIsPlannedOnceForEveryMark) {
  for (ULONG i = 1; i <= 300; ++i)
    ASSERT_TRUE(addEmp(i, "Nombre " + std::to_string(i), i % 3 ? "A" : "B", (i % 40) * 10, "C" + std::to_string(i)));
  ASSERT_TRUE(conn.exec("ANALYZE " + emp.qualified() + "; SET enable_seqscan = off", err));
  constexpr int kReads = 12;
  for (const st::KeyDesc& k : desc::PGT00100.keys) {
    for (pg::Mark mark : {pg::Mark::Start, pg::Mark::At, pg::Mark::Record}) {
      SCOPED_TRACE(std::string(k.name) + " mark " + std::to_string(static_cast<int>(mark)));
      const std::string text = emp.page(&k, mark, false, 20);
      for (int i = 1; i <= kReads; ++i) {
        EMP = PGT00100{};
        EMP.PGT00101 = static_cast<ULONG>(i * 20);
        EMP.PGT00102 = "Nombre " + std::to_string(i * 20);
        EMP.PGT00103 = i % 2 ? "A" : "B";
        desc::PGT00100.fields[3].setInt(&EMP, (i % 40) * 10);
        EMP.PGT00106 = "C" + std::to_string(i * 20);
        std::vector<pg::KeyValue> vals;
        for (const st::KeyPart& part : k.parts) vals.push_back(st::internal::keyValue(desc::PGT00100.fields[part.field], &EMP));
        pg::Params p;
        emp.bindPage(p, &k, mark, vals, i * 20);
        pg::Result r;
        ASSERT_TRUE(conn.run(text, p, &r, err)) << err.text;
      }
      pg::Result plans;
      ASSERT_TRUE(conn.run("SELECT generic_plans, custom_plans FROM pg_prepared_statements WHERE statement = $1",
                           pg::Params().add(text), &plans, err))
          << err.text;
      ASSERT_EQ(plans.rows(), 1);
      EXPECT_GE(plans.integer(0, 0), kReads - 5) << "reads on the statement's one plan";
      EXPECT_LE(plans.integer(0, 1), 5) << "reads planned for their own values";
    }
  }
}

// A view's text search on the server: the text taken literally (no
// character of it is a pattern's), folded as the keys fold, anywhere or at
// the start; a start also bounds the read on the name key's index.
TEST_F(PgStatements, TheDialectsTextSearchIsLiteralAndFolded) {
  const struct {
    ULONG id;
    const char* name;
  } rows[] = {{1, "Ñandú Uno"}, {2, "ñandu dos"}, {3, "100% algodón"}, {4, "100 algodon"}, {5, "A_B"},
              {6, "AXB"},       {7, "a*b"},       {8, "Zeta ÿ"},       {9, "ZETA Ÿ2"},     {10, "O'Brien"}};
  for (const auto& r : rows) ASSERT_TRUE(addEmp(r.id, r.name)) << err.text;
  const pg::ServerDialect dialect(schema);
  const auto ids = [&](std::string_view text, bool anywhere) {
    std::vector<std::string> values;
    const std::string sql = st::numberParams("SELECT \"PGT00101\" FROM " + emp.qualified() + " WHERE " +
                                                 dialect.contains("\"PGT00102\"", text, anywhere, values) + " ORDER BY 1",
                                             dialect);
    pg::Params p;
    for (const std::string& v : values) p.add(v);
    pg::Result r;
    EXPECT_TRUE(conn.run(sql, p, &r, err)) << sql << ": " << err.text;
    std::string out;
    for (int i = 0; i < r.rows(); ++i) out += (out.empty() ? "" : ",") + std::string(r.text(i, 0));
    return out;
  };
  const struct {
    const char* text;
    bool anywhere;
    const char* ids;
  } cases[] = {
      {"ñandú", true, "1"},        {"ÑANDU", true, "2"},       {"nand", true, ""},       {"and", true, "1,2"},
      {"100%", true, "3"},         {"%", true, "3"},           {"_", true, "5"},         {"*", true, "7"},
      {"algodón", true, "3"},      {"ALGODON", true, "4"},     {"'", true, "10"},        {"o'b", true, "10"},
      {"ÿ", true, "8,9"},          {"", true, "1,2,3,4,5,6,7,8,9,10"},
      {"ñandú", false, "1"},       {"ñ", false, "1,2"},        {"100", false, "3,4"},    {"100 ", false, "3,4"},
      {"a_", false, "5"},          {"a", false, "5,6,7"},      {"zeta ÿ", false, "8,9"}, {"zeta ÿ2", false, "9"},
      {"b", false, ""},            {"algodón", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.anywhere ? " anywhere" : " at the start"));
    EXPECT_EQ(ids(c.text, c.anywhere), c.ids);
  }
  // A start reads a range of the name key's index, also in the plan kept for
  // any text (a prepared statement's generic plan).
  for (int i = 11; i <= 60; ++i) ASSERT_TRUE(addEmp(static_cast<ULONG>(i), "Nombre " + std::to_string(i)));
  std::vector<std::string> values;
  const std::string sql = st::numberParams(
      "SELECT _pos FROM " + emp.qualified() + " WHERE " + dialect.contains("\"PGT00102\"", "nombre 4", false, values),
      dialect);
  ASSERT_EQ(values.size(), 3u);
  ASSERT_TRUE(conn.exec("ANALYZE " + emp.qualified() +
                            "; SET enable_seqscan = off; SET plan_cache_mode = force_generic_plan; PREPARE kvl_start AS " + sql,
                        err))
      << err.text;
  pg::Result r;
  ASSERT_TRUE(conn.run("EXPLAIN EXECUTE kvl_start('nombre 4', 'nombre 4', 'nombre 4')", &r, err)) << err.text;
  std::string text;
  for (int i = 0; i < r.rows(); ++i) text += std::string(r.text(i, 0)) + "\n";
  EXPECT_NE(text.find(emp.indexName(PGT00100::AKNOMBRE)), std::string::npos) << text;
  EXPECT_NE(text.find("Index Cond"), std::string::npos) << text;
  EXPECT_NE(text.find("$1"), std::string::npos) << "the generic plan: " << text;
}

TEST_F(PgStatements, StoredIndexesCarryTheirDefinitions) {
  pg::Result r;
  ASSERT_TRUE(conn.run(pg::TableSql::storedIndexes(), pg::Params().add(emp.qualified()), &r, err)) << err.text;
  ASSERT_EQ(r.rows(), static_cast<int>(desc::PGT00100.keys.size()));
  for (const st::KeyDesc& k : desc::PGT00100.keys) {
    bool seen = false;
    for (int i = 0; i < r.rows(); ++i)
      if (r.text(i, 0) == emp.indexName(k)) {
        seen = true;
        EXPECT_EQ(r.text(i, 1), emp.indexDefinition(k));
        EXPECT_EQ(r.text(i, 2), "t");
      }
    EXPECT_TRUE(seen) << k.name;
  }
  EXPECT_EQ(emp.indexDefinition(PGT00100::AKSALDO), "(\"PGT00104\" DESC, kvl_fold(\"PGT00102\"), _pos)");
  EXPECT_EQ(emp.indexDefinition(PGT00100::AKCLAVE), "UNIQUE (kvl_fold(\"PGT00106\")) WHERE (\"PGT00106\" <> '')");
  // A missing table has no id; a present one has.
  EXPECT_EQ(value(pg::TableSql::tableId(), pg::Params().add(pg::quoteName(schema, "NADA"))), "");
  EXPECT_NE(value(pg::TableSql::tableId(), pg::Params().add(emp.qualified())), "");
  // Versions and layouts.
  ASSERT_TRUE(conn.run(emp.recordVersion(), pg::Params().add("PGT00100").add(std::int64_t{1}).add("x"), nullptr, err)) << err.text;
  ASSERT_TRUE(conn.run(emp.recordVersion(),
                       pg::Params().add("PGT00100").add(std::int64_t{2}).add(pg::layoutText(desc::PGT00100)), nullptr, err));
  ASSERT_TRUE(conn.run(emp.selectVersion(), pg::Params().add("PGT00100"), &r, err));
  ASSERT_EQ(r.rows(), 1);
  EXPECT_EQ(r.integer(0, 0), 2);
  EXPECT_EQ(r.text(0, 1), "PGT00101:ULONG;PGT00102:STRING(30);PGT00103:STRING(20);PGT00104:DECIMAL(9,2);PGT00106:STRING(10)");
}

TEST_F(PgStatements, HighestSumAndChangeCounters) {
  const auto addMov = [&](ULONG empresa, LONG fecha, ULONG numero, std::int64_t importe) {
    MOV = PGT00200{};
    MOV.PGT00201 = empresa;
    MOV.PGT00202 = fecha;
    MOV.PGT00203 = numero;
    desc::PGT00200.fields[3].setInt(&MOV, importe);
    pg::Params p;
    mov.bindFields(p, &MOV);
    return conn.run(mov.insert(), p, nullptr, err);
  };
  ASSERT_TRUE(addMov(1, 100, 1, 1050));
  ASSERT_TRUE(addMov(1, 101, 2, 200));
  ASSERT_TRUE(addMov(1, 102, 7, -50));
  ASSERT_TRUE(addMov(2, 100, 3, 999));
  struct Case {
    ULONG empresa;
    const char* highest;  // "" when the group has no record
    const char* sumAll;
    const char* sumFrom101;
  };
  const Case cases[] = {{1, "7", "1200", "150"}, {2, "3", "999", "0"}, {3, "", "0", "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.empresa);
    MOV.PGT00201 = c.empresa;
    pg::Params p;
    pg::TableSql::bindKey(p, desc::PGT00200.fields[0], &MOV);
    EXPECT_EQ(value(mov.highest(PGT00200::PKNUMERO, 1), p), c.highest);
    EXPECT_EQ(value(mov.sum(PGT00200::AKFECHA, 1, 3, -1), p), c.sumAll);
    pg::Params ranged = p;
    ranged.add(std::int64_t{101}).add(std::int64_t{200});
    EXPECT_EQ(value(mov.sum(PGT00200::AKFECHA, 1, 3, 1), ranged), c.sumFrom101);
  }
  EXPECT_EQ(value(mov.highest(PGT00200::PKNUMERO, 0)), "2") << "the highest company";
  EXPECT_EQ(value(mov.count()), "4");

  // A write over a record changed since it was read changes nothing.
  ASSERT_TRUE(addEmp(1, "Uno")) << err.text;
  const std::int64_t pos = lastPos;
  const auto put = [&](std::int64_t chg) {
    EMP.PGT00102 = "Uno bis";
    pg::Params p;
    emp.bindFields(p, &EMP);
    p.add(pos).add(chg);
    pg::Result r;
    EXPECT_TRUE(conn.run(emp.update(), p, &r, err)) << err.text;
    return r.changed();
  };
  EXPECT_EQ(put(0), 1);
  EXPECT_EQ(put(0), 0) << "read with counter 0, now 1";
  EXPECT_EQ(value(emp.changeOf(), pg::Params().add(pos)), "1");
  pg::Result r;
  ASSERT_TRUE(conn.run(emp.remove(), pg::Params().add(pos).add(std::int64_t{0}), &r, err));
  EXPECT_EQ(r.changed(), 0);
  ASSERT_TRUE(conn.run(emp.remove(), pg::Params().add(pos).add(std::int64_t{1}), &r, err));
  EXPECT_EQ(r.changed(), 1);
  EXPECT_EQ(value(emp.changeOf(), pg::Params().add(pos)), "") << "gone";
  // A position is never given again.
  ASSERT_TRUE(addEmp(2, "Dos")) << err.text;
  EXPECT_GT(lastPos, pos);
  ASSERT_TRUE(conn.run(emp.empty(), nullptr, err));
  EXPECT_EQ(value(emp.count()), "0");
}

TEST_F(PgStatements, HoldsWaitRunOutAndEndWithTheirConnection) {
  const std::uint32_t id = static_cast<std::uint32_t>(std::stoll(value(pg::TableSql::tableId(), pg::Params().add(emp.qualified()))));
  const pg::HoldKey key = pg::holdKey(id, 42), otherKey = pg::holdKey(id, 43);
  pg::Params p, q;
  pg::bindHold(p, key);
  pg::bindHold(q, otherKey);
  auto other = std::make_unique<pg::Connection>();
  ASSERT_TRUE(other->open(place, err)) << err.text;
  const auto ask = [&](pg::Connection& c, const char* sql, const pg::Params& params) {
    pg::Result r;
    st::Error e;
    EXPECT_TRUE(c.run(sql, params, &r, e)) << e.text;
    return std::string(r.text(0, 0));
  };
  EXPECT_EQ(ask(*other, pg::kTryHoldSql, p), "t");
  EXPECT_EQ(ask(conn, pg::kTryHoldSql, p), "f") << "held by the other station";
  EXPECT_EQ(ask(conn, pg::kHeldHereSql, p), "f") << "the other station's hold";
  EXPECT_EQ(ask(*other, pg::kHeldHereSql, p), "t") << "its own hold";
  EXPECT_EQ(ask(*other, pg::kTryHoldSql, p), "t") << "still its own after the check";
  EXPECT_EQ(ask(*other, pg::kHeldHereSql, q), "f") << "another record";
  EXPECT_EQ(ask(conn, pg::kHeldHereSql, q), "f") << "another record";
  EXPECT_EQ(ask(*other, pg::kTryHoldSql, q), "t") << "the check kept nothing";
  // A wait that runs out is "busy".
  ask(conn, pg::kLockTimeoutSql, pg::Params().add("200"));
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_FALSE(conn.run(pg::kHoldSql, p, nullptr, err));
  const auto waited = std::chrono::steady_clock::now() - t0;
  EXPECT_TRUE(pg::isBusy(err)) << err.text;
  EXPECT_GE(waited, std::chrono::milliseconds(150));
  EXPECT_LT(waited, std::chrono::seconds(5));
  // The station's connection ends: its holds with it.
  other.reset();
  ask(conn, pg::kLockTimeoutSql, pg::Params().add("5000"));
  EXPECT_TRUE(conn.run(pg::kHoldSql, p, nullptr, err)) << err.text;
  EXPECT_EQ(ask(conn, pg::kReleaseSql, p), "t");
  // Positions wrap at 2^32 onto the same pair; different tables never share.
  EXPECT_EQ(pg::holdKey(id, 42 + (std::int64_t{1} << 32)).position, key.position);
  EXPECT_NE(pg::holdKey(id + 1, 42).table, key.table);
}

// The guarded writes of a record not held, outside a transaction and inside
// one, against a station holding it (a session lock of another connection),
// one's own hold, a stale counter and a missing record; and while one
// station's guarded write is in its open transaction: another's write is not
// refused as held, a hold is, and the pair is not kept taken.
TEST_F(PgStatements, AGuardedWriteWritesOnlyWhileNoOtherConnectionHoldsTheRecord) {
  const std::uint32_t id = static_cast<std::uint32_t>(std::stoll(value(pg::TableSql::tableId(), pg::Params().add(emp.qualified()))));
  pg::Connection other;
  ASSERT_TRUE(other.open(place, err)) << err.text;
  ASSERT_TRUE(addEmp(1, "Uno")) << err.text;
  const std::int64_t pos = lastPos;
  const auto hold = [&](pg::Connection& c, const char* sql, std::int64_t at) {
    pg::Params p;
    pg::bindHold(p, pg::holdKey(id, at));
    pg::Result r;
    EXPECT_TRUE(c.run(sql, p, &r, err)) << err.text;
    return std::string(r.text(0, 0));
  };
  // The hold of the record, as a station takes it.
  const auto holdRecord = [&](pg::Connection& c, std::int64_t at) {
    pg::Params p;
    pg::bindHold(p, pg::holdKey(id, at));
    p.add(at);
    pg::Result r;
    EXPECT_TRUE(c.run(emp.hold(), p, &r, err)) << err.text;
    return std::string(r.text(0, 0));
  };
  // Runs the guarded update (or remove) of position at read with counter
  // chg on c (inTx: the statements for inside a transaction): "free/written".
  const auto guarded = [&](pg::Connection& c, bool remove, std::int64_t at, std::int64_t chg, bool inTx = false) {
    pg::Params p;
    if (!remove) {
      EMP.PGT00102 = "Uno bis";
      emp.bindFields(p, &EMP);
    }
    p.add(at).add(chg);
    pg::bindHold(p, pg::holdKey(id, at));
    pg::Result r;
    const std::string sql = inTx ? (remove ? emp.removeIfFree() : emp.updateIfFree())
                                 : (remove ? emp.removeUnlessHeld() : emp.updateUnlessHeld());
    if (!c.run(sql, p, &r, err)) {
      ADD_FAILURE() << err.text;
      return std::string();
    }
    EXPECT_EQ(r.rows(), 1);
    return std::string(r.text(0, 0)) + "/" + std::string(r.text(0, 1));
  };
  const auto chg = [&] { return value(emp.changeOf(), pg::Params().add(pos)); };
  enum class Holder { Nobody, Other, Writer };
  struct Case {
    const char* what;
    Holder holder;
    bool remove;
    std::int64_t at;    // 0: the record
    std::int64_t read;  // the counter read; -1: the stored one
    const char* answer;
    bool writes;
  };
  const Case cases[] = {
      {"a free record is written", Holder::Nobody, false, 0, -1, "t/1", true},
      {"held by another station: nothing written", Holder::Other, false, 0, -1, "f/0", false},
      {"held by the writer itself", Holder::Writer, false, 0, -1, "t/1", true},
      {"changed since it was read", Holder::Nobody, false, 0, 0, "t/0", false},
      {"held, and changed since it was read", Holder::Other, false, 0, 0, "f/0", false},
      {"no such record", Holder::Nobody, false, pos + 100, 0, "t/0", false},
      {"a remove of a record another station holds", Holder::Other, true, 0, -1, "f/0", false},
      {"a remove of a stale read", Holder::Nobody, true, 0, 0, "t/0", false},
  };
  for (const bool inTx : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (inTx ? ", inside a transaction" : ""));
      const std::int64_t at = c.at ? c.at : pos;
      const std::string before = chg();
      pg::Connection& holder = c.holder == Holder::Other ? other : conn;
      if (c.holder != Holder::Nobody) {
        ASSERT_EQ(hold(holder, pg::kTryHoldSql, at), "t");
      }
      if (inTx) ASSERT_TRUE(conn.exec("BEGIN", err));
      EXPECT_EQ(guarded(conn, c.remove, at, c.read < 0 ? std::stoll(before) : c.read, inTx), c.answer);
      if (inTx) ASSERT_TRUE(conn.exec("COMMIT", err));
      EXPECT_EQ(chg() != before, c.writes) << "counter " << before << " -> " << chg();
      if (c.holder != Holder::Nobody) {
        EXPECT_EQ(hold(holder, pg::kReleaseSql, at), "t");
      }
      EXPECT_EQ(hold(other, pg::kTryHoldSql, at), "t") << "the write left nothing taken";
      EXPECT_EQ(hold(other, pg::kReleaseSql, at), "t");
    }
  // Inside an open transaction the write keeps the row's lock, not the pair:
  // another station's write is not refused as held (its stale read writes
  // nothing), the pair itself is free, but a hold waits for the commit.
  ASSERT_TRUE(conn.exec("BEGIN", err));
  EXPECT_EQ(guarded(conn, false, pos, std::stoll(chg()), true), "t/1");
  EXPECT_EQ(guarded(other, false, pos, 0), "t/0");
  EXPECT_EQ(value("SELECT count(*) FROM pg_locks WHERE pid = $1::int4 AND locktype = 'advisory'",
                  pg::Params().add(std::int64_t{conn.serverProcess()})),
            "0")
      << "the write keeps no pair";
  EXPECT_EQ(holdRecord(other, pos), "f") << "a hold waits for the write's transaction";
  EXPECT_EQ(hold(other, pg::kTryHoldSql, pos), "t") << "the refused hold kept nothing";
  EXPECT_EQ(hold(other, pg::kReleaseSql, pos), "t");
  ASSERT_TRUE(conn.exec("COMMIT", err));
  EXPECT_EQ(holdRecord(other, pos), "t");
  EXPECT_EQ(hold(other, pg::kReleaseSql, pos), "t");
  EXPECT_EQ(guarded(conn, true, pos, std::stoll(chg())), "t/1");
  EXPECT_EQ(chg(), "") << "removed";
}

// A hold is taken only while nobody else holds the record, no other
// transaction has its row locked (a write or a locked read under way) and
// no range write of its table is under way on another connection; a hold
// refused keeps nothing taken.
TEST_F(PgStatements, AHoldWaitsForTheTransactionsThatHaveTheRecord) {
  const std::uint32_t id = static_cast<std::uint32_t>(std::stoll(value(pg::TableSql::tableId(), pg::Params().add(emp.qualified()))));
  pg::Connection station, other;
  ASSERT_TRUE(station.open(place, err)) << err.text;
  ASSERT_TRUE(other.open(place, err)) << err.text;
  ASSERT_TRUE(addEmp(1, "Uno")) << err.text;
  const std::int64_t pos = lastPos;
  ASSERT_TRUE(addEmp(2, "Dos")) << err.text;
  const std::int64_t neighbour = lastPos;
  const auto run = [&](pg::Connection& c, const std::string& sql, const pg::Params& p) {
    pg::Result r;
    EXPECT_TRUE(c.run(sql, p, &r, err)) << sql << ": " << err.text;
    return r.rows() > 0 ? std::string(r.text(0, 0)) : std::string();
  };
  const auto pair = [&](std::int64_t at) {
    pg::Params p;
    pg::bindHold(p, pg::holdKey(id, at));
    return p;
  };
  const auto holdParams = [&](std::int64_t at) { return pair(at).add(at); };
  const std::string t = emp.qualified();
  struct Case {
    const char* what;
    // Run on other (inside a transaction when it starts with BEGIN) before
    // the station's hold; $1 the record's position.
    std::vector<std::string> before;
    bool pairHeld;  // other holds the record's pair
    std::int64_t at;  // 0: the record
    const char* answer;
  };
  const std::string range = "SELECT pg_advisory_xact_lock_shared(" + std::to_string(pg::holdKey(id, 0).table) + ", 0)";
  const Case cases[] = {
      {"nobody has it", {}, false, 0, "t"},
      {"another station holds it", {}, true, 0, "f"},
      {"another transaction has its row locked", {"BEGIN", "SELECT 1 FROM " + t + " WHERE _pos = $1 FOR UPDATE"}, false, 0, "f"},
      {"another transaction changed it", {"BEGIN", "UPDATE " + t + " SET _chg = _chg + 1 WHERE _pos = $1"}, false, 0, "f"},
      {"another transaction removed it", {"BEGIN", "DELETE FROM " + t + " WHERE _pos = $1"}, false, 0, "f"},
      {"another transaction changed another record", {"BEGIN", "UPDATE " + t + " SET _chg = _chg + 1 WHERE _pos = $1"},
       false, neighbour, "t"},
      {"a range write of the table under way", {"BEGIN", range}, false, 0, "f"},
      {"a range write ended", {range}, false, 0, "t"},
      {"no such record", {}, false, pos + 100, "t"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& sql : c.before) {
      if (sql == "BEGIN") {
        ASSERT_TRUE(other.exec(sql, err)) << err.text;
        continue;
      }
      const bool takesPosition = sql.find("$1") != std::string::npos;
      run(other, sql, takesPosition ? pg::Params().add(c.at ? c.at : pos) : pg::Params());
    }
    // The record (or the one the case changed, when it is another).
    const std::int64_t at = c.at == neighbour ? pos : c.at ? c.at : pos;
    if (c.pairHeld) ASSERT_EQ(run(other, pg::kTryHoldSql, pair(at)), "t");
    EXPECT_EQ(run(station, emp.hold(), holdParams(at)), c.answer);
    if (std::string(c.answer) == "t") {
      EXPECT_EQ(run(station, pg::kHeldHereSql, pair(at)), "t") << "held";
      EXPECT_EQ(run(station, pg::kReleaseSql, pair(at)), "t");
    } else {
      EXPECT_EQ(value("SELECT count(*) FROM pg_locks WHERE pid = $1::int4 AND locktype = 'advisory'",
                      pg::Params().add(std::int64_t{station.serverProcess()})),
                "0")
          << "the refused hold kept nothing";
    }
    if (c.pairHeld) EXPECT_EQ(run(other, pg::kReleaseSql, pair(at)), "t");
    if (other.inTransaction()) ASSERT_TRUE(other.exec("ROLLBACK", err)) << err.text;
  }
  // Inside the holder's own transaction its own locks never stop it.
  ASSERT_TRUE(station.exec("BEGIN", err));
  run(station, "UPDATE " + t + " SET _chg = _chg + 1 WHERE _pos = $1", pg::Params().add(pos));
  run(station, range, pg::Params());
  EXPECT_EQ(run(station, emp.hold(), holdParams(pos)), "t") << "its own write and range";
  EXPECT_EQ(run(station, pg::kReleaseSql, pair(pos)), "t");
  ASSERT_TRUE(station.exec("COMMIT", err));
}

// A range write writes nothing while another station holds one of its
// records, whatever the others; inside a transaction it keeps one pair of
// its table, not one per record, and a hold of any record of the table
// waits for its commit.
TEST_F(PgStatements, ARangeWriteIsRefusedByAHoldInItAndMakesHoldsWait) {
  const std::uint32_t id = static_cast<std::uint32_t>(std::stoll(value(pg::TableSql::tableId(), pg::Params().add(emp.qualified()))));
  pg::Connection other;
  ASSERT_TRUE(other.open(place, err)) << err.text;
  std::vector<std::int64_t> inRange;
  for (ULONG i = 1; i <= 50; ++i) {
    ASSERT_TRUE(addEmp(i, "E" + std::to_string(i), "A")) << err.text;
    inRange.push_back(lastPos);
  }
  ASSERT_TRUE(addEmp(99, "Fuera", "B")) << err.text;
  const std::int64_t outside = lastPos;
  const auto pair = [&](std::int64_t at) {
    pg::Params p;
    pg::bindHold(p, pg::holdKey(id, at));
    return p;
  };
  const auto ask = [&](pg::Connection& c, const std::string& sql, const pg::Params& p) {
    pg::Result r;
    EXPECT_TRUE(c.run(sql, p, &r, err)) << err.text;
    return r.rows() ? std::string(r.text(0, 0)) + (r.columns() > 1 ? "/" + std::string(r.text(0, 1)) : "") : "";
  };
  // The balance of every record of kind "A" set to saldo: "held/written".
  const int fields[] = {3};
  const std::string range = emp.updateRangeUnlessHeld(PGT00100::AKTIPO, 1, fields);
  const auto write = [&](pg::Connection& c, std::int64_t saldo) {
    return ask(c, range, pg::Params().add(saldo).add("A").add(std::int64_t{pg::holdKey(id, 0).table}));
  };
  const std::string total = "SELECT sum(\"PGT00104\") FROM " + emp.qualified() + " WHERE \"PGT00103\" = 'A'";
  struct Case {
    const char* what;
    std::int64_t heldByOther;  // 0: none
    const char* answer;
  };
  const Case cases[] = {
      {"nothing held", 0, "0/50"},
      {"the first record held", inRange.front(), "1/0"},
      {"the last record held", inRange.back(), "1/0"},
      {"a record outside the range held", outside, "0/50"},
  };
  std::int64_t saldo = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = value(total);
    if (c.heldByOther) ASSERT_EQ(ask(other, pg::kTryHoldSql, pair(c.heldByOther)), "t");
    EXPECT_EQ(write(conn, ++saldo), c.answer);
    EXPECT_EQ(value(total) != before, std::string(c.answer).ends_with("/50"));
    if (c.heldByOther) EXPECT_EQ(ask(other, pg::kReleaseSql, pair(c.heldByOther)), "t");
  }
  // Inside a transaction: the table's pair alone is kept, and holds wait.
  ASSERT_TRUE(conn.exec("BEGIN", err));
  EXPECT_EQ(write(conn, ++saldo), "0/50");
  EXPECT_EQ(write(conn, ++saldo), "0/50");
  EXPECT_EQ(value("SELECT count(*) FROM pg_locks WHERE pid = $1::int4 AND locktype = 'advisory'",
                  pg::Params().add(std::int64_t{conn.serverProcess()})),
            "1");
  EXPECT_EQ(ask(other, emp.hold(), pair(inRange[7]).add(inRange[7])), "f") << "a record the range wrote";
  EXPECT_EQ(ask(other, emp.hold(), pair(outside).add(outside)), "f") << "another record of the table";
  ASSERT_TRUE(conn.exec("COMMIT", err));
  EXPECT_EQ(ask(other, emp.hold(), pair(outside).add(outside)), "t") << "free after the commit";
  EXPECT_EQ(ask(other, pg::kReleaseSql, pair(outside)), "t");
}

TEST_F(PgStatements, NumberingOfOneGroupWaitsForTheTransactionThatTookIt) {
  const std::uint32_t id = static_cast<std::uint32_t>(std::stoll(value(pg::TableSql::tableId(), pg::Params().add(mov.qualified()))));
  MOV = PGT00200{};
  MOV.PGT00201 = 1;
  const std::int64_t group1 = pg::numberKey(id, desc::PGT00200, PGT00200::PKNUMERO, 1, &MOV);
  MOV.PGT00201 = 2;
  const std::int64_t group2 = pg::numberKey(id, desc::PGT00200, PGT00200::PKNUMERO, 1, &MOV);
  EXPECT_NE(group1, group2);
  pg::Connection other;
  ASSERT_TRUE(other.open(place, err)) << err.text;
  ASSERT_TRUE(other.exec("BEGIN", err));
  ASSERT_TRUE(other.run(pg::kNumberLockSql, pg::Params().add(group1), nullptr, err)) << err.text;
  ASSERT_TRUE(conn.run(pg::kLockTimeoutSql, pg::Params().add("100"), nullptr, err));
  ASSERT_TRUE(conn.exec("BEGIN", err));
  EXPECT_TRUE(conn.run(pg::kNumberLockSql, pg::Params().add(group2), nullptr, err)) << "another group: " << err.text;
  EXPECT_FALSE(conn.run(pg::kNumberLockSql, pg::Params().add(group1), nullptr, err));
  EXPECT_TRUE(pg::isBusy(err)) << err.text;
  ASSERT_TRUE(conn.exec("ROLLBACK", err));
  // An add outside any transaction waits for the group's numbering too.
  const auto addNumbered = [&](ULONG empresa, ULONG numero) {
    MOV = PGT00200{};
    MOV.PGT00201 = empresa;
    MOV.PGT00203 = numero;
    pg::Params p;
    mov.bindFields(p, &MOV);
    p.add(pg::numberKey(id, desc::PGT00200, PGT00200::PKNUMERO, 1, &MOV));
    return conn.run(mov.insertNumbered(), p, nullptr, err);
  };
  EXPECT_FALSE(addNumbered(1, 1));
  EXPECT_TRUE(pg::isBusy(err)) << err.text;
  EXPECT_TRUE(addNumbered(2, 1)) << err.text;
  EXPECT_EQ(value(mov.count()), "1");
  ASSERT_TRUE(other.exec("COMMIT", err));
  ASSERT_TRUE(conn.exec("BEGIN", err));
  EXPECT_TRUE(conn.run(pg::kNumberLockSql, pg::Params().add(group1), nullptr, err)) << "free after the commit: " << err.text;
  ASSERT_TRUE(conn.exec("COMMIT", err));
  EXPECT_TRUE(addNumbered(1, 1)) << err.text;
  EXPECT_EQ(value(mov.count()), "2");
}

// The tables a server folder holds, as the copy tools ask for them.
TEST_F(PgStatements, AServerFolderTellsItsTables) {
  namespace fs = std::filesystem;
  // A folder's tables are told by its driver: the server's, as the program registers it.
  st::internal::registerServerDriver(&pg::serverDriver());
  struct Unregister {
    ~Unregister() { st::internal::registerServerDriver(nullptr); }
  } unregister;
  const fs::path folder = fs::path(KAVREL_TEST_OUTPUT) / "pg" / schema;
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder);
  const auto conexion = [&](const std::string& s) {
    std::ofstream out(folder / "Kavrel.conexion");
    out << "[Servidor]\nhost=" << place.host << "\nport=" << place.port << "\ndatabase=" << place.database
        << "\nschema=" << s << "\nuser=" << place.user << "\n";
  };
  conexion(schema);
  EXPECT_TRUE(st::storedTables(folder.string()).empty()) << "nothing recorded yet";
  for (const char* name : {"PGT00200", "PGT00100"})
    ASSERT_TRUE(conn.run(emp.recordVersion(), pg::Params().add(name).add(std::int64_t{0}).add(""), nullptr, err)) << err.text;
  EXPECT_EQ(st::storedTables(folder.string()), (std::vector<std::string>{"PGT00100", "PGT00200"}));
  struct Case {
    const char* file;
    bool exists;
  };
  const Case cases[] = {{"PGT00100.Kdt", true}, {"pgt00200.KDT", true}, {"PGT00300.Kdt", false}, {"Kavrel.conexion", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(st::tableExists((folder / c.file).string()), c.exists);
  }
  conexion("esquema_que_no_hay");
  EXPECT_TRUE(st::storedTables(folder.string()).empty());
  EXPECT_FALSE(st::tableExists((folder / "PGT00100.Kdt").string()));
}

}  // namespace
}  // namespace kvl::postgres_schema
