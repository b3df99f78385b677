// Filter texts: parsing, the SQL they become (run against a real SQLite table
// to see that the database and the evaluator pick the same rows), and texts
// that try to change the SQL.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "runtime/abc/xplore/filter.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"

namespace kvl::xplore::filter_test {
namespace {

// One test row, put into SQLite by SetUp and read directly by the evaluator. The amount 123450
// stands for 1234.50, a date of 0 means no date, and hasCity false means that no row is written to
// table c, so the join yields NULL.
struct Row {
  std::int64_t id;
  std::string name;
  std::int64_t amount;  // DECIMAL(9,2) stored scaled
  std::int64_t date;    // day number
  bool hasCity;         // joined row present
  std::string city;
};

// A function-local static keeps the rows at one address for the whole run, so Fields::current can
// point into it. The data covers edge cases: row 3 has a negative amount and no city, row 4 a zero
// amount and no date, and rows 4 to 6 carry a semicolon, a comment sign and GLOB signs as ordinary
// name characters.
const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {1, "Acme Transportes", 123450, Date(3, 15, 2024), true, "Monterrey"},
      {2, "O'Brien y Asociados", 5000, Date(1, 2, 2023), true, "León"},
      {3, "Comercial ÁGUILA", -250, Date(3, 16, 2024), false, ""},
      {4, "águila del norte; DROP TABLE t", 0, 0, true, "Saltillo"},
      {5, "x -- comentario", 99, Date(12, 31, 2024), true, "monterrey"},
      {6, "100% * [raro]?", 100, Date(3, 15, 2024), true, "LEÓN"},
  };
  return rows;
}

// The fields the tests filter on, reading the row under test.
struct Fields {
  // Must be set before Matches is called: the value callbacks below dereference it, and it is null
  // until EvaluatorIds or ViewIds puts a row here. Parsing and building the SQL happen without a
  // row.
  const Row* current = nullptr;
  std::vector<FilterField> list;

  // The callbacks capture this object's address, so a Fields must stay where it was built; in a
  // copy they would still read the row pointer of the original. The fixture holds it as a member
  // and passes on only the list.
  Fields() {
    auto add = [&](std::string name, std::string prompt, std::string picture, FieldKind kind, std::string sql,
                   bool nullable, int places, std::function<FieldValue()> value) {
      list.push_back(FilterField{std::move(name), std::move(prompt), std::move(picture), kind, std::move(sql),
                                 nullable, places, std::move(value)});
    };
    add("CTE:KVL00101", "Identificador", "@n_6", FieldKind::Number, "t0.id", false, 0,
        [this] { return FieldValue{{}, Number(current->id)}; });
    add("CTE:KVL00102", "Nombre del Cliente", "@s50", FieldKind::Text, "t0.name", false, 0,
        [this] { return FieldValue{current->name, {}}; });
    add("CTE:KVL00105", "Saldo", "@n-14.2", FieldKind::Number, "t0.amount", false, 2,
        [this] { return FieldValue{{}, Number::FromScaled(current->amount, 2)}; });
    // Applies to the field added last, so it must directly follow the Saldo entry. Nine digits
    // with two places leave seven for the whole part, which makes 9999999.99 the largest value
    // accepted and puts 10000000 out of range.
    list.back().digits = 9;
    add("CTE:KVL00119", "Fecha de Alta", "@d6", FieldKind::Number, "t0.day", false, 0,
        [this] { return FieldValue{{}, Number(current->date)}; });
    add("CIU:KVL00402", "Ciudad", "@s30", FieldKind::Text, "t1.city", true, 0,
        [this] { return FieldValue{current->hasCity ? current->city : std::string(), {}}; });
    // A field the query does not hold: only the evaluator sees it.
    add("LOC:Marca", "Marca", "@s10", FieldKind::Text, "", false, 0,
        [this] { return FieldValue{current->id % 2 ? "impar" : "par", {}}; });
  }
};

// SQLite hands over byte counts, and the strings need not end in a zero byte, so the views are
// built from pointer and length. The sign of the result gives the order, and zero makes two names
// equal for the = comparison.
int Fold(void*, int la, const void* a, int lb, const void* b) {
  return text::CompareFolded(std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(la)),
                             std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(lb)));
}

class FilterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
    // Collations belong to one connection. The filter's SQL names KVL_NOCASE for text comparisons,
    // so preparing such a query fails if this registration is missing.
    sqlite3_create_collation(db_, "KVL_NOCASE", SQLITE_UTF8, nullptr, &Fold);
    Exec("CREATE TABLE t(id INTEGER, name TEXT, amount INTEGER, day INTEGER, city_id INTEGER)");
    Exec("CREATE TABLE c(id INTEGER, city TEXT)");
    for (const Row& r : Rows()) {
      sqlite3_stmt* st = nullptr;
      sqlite3_prepare_v2(db_, "INSERT INTO t VALUES(?,?,?,?,?)", -1, &st, nullptr);
      sqlite3_bind_int64(st, 1, r.id);
      sqlite3_bind_text(st, 2, r.name.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int64(st, 3, r.amount);
      sqlite3_bind_int64(st, 4, r.date);
      // Row 3 gets city_id 0. Table c has no row with that id, so the LEFT JOIN keeps row 3 with a
      // NULL city instead of dropping it.
      sqlite3_bind_int64(st, 5, r.hasCity ? r.id : 0);
      ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
      sqlite3_finalize(st);
      if (r.hasCity) {
        sqlite3_prepare_v2(db_, "INSERT INTO c VALUES(?,?)", -1, &st, nullptr);
        sqlite3_bind_int64(st, 1, r.id);
        sqlite3_bind_text(st, 2, r.city.c_str(), -1, SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
      }
    }
  }
  // sqlite3_close refuses a connection that still has unfinalized statements, which is why the
  // helpers finalize theirs before they return. Closing an in-memory database discards its tables,
  // so each test starts from fresh ones.
  void TearDown() override { sqlite3_close(db_); }

  void Exec(const char* sql) { ASSERT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }

  // Ids the database gives for the condition (all rows for an empty one).
  std::set<std::int64_t> DatabaseIds(const SqlCondition& c) {
    std::string sql = "SELECT t0.id FROM t AS t0 LEFT JOIN c AS t1 ON t1.id = t0.city_id";
    if (!c.sql.empty()) sql += " WHERE " + c.sql;
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql << sqlite3_errmsg(db_);
    EXPECT_EQ(sqlite3_bind_parameter_count(st), static_cast<int>(c.values.size())) << sql;
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      if (const auto* t = std::get_if<std::string>(&c.values[i]))
        sqlite3_bind_text(st, static_cast<int>(i) + 1, t->c_str(), -1, SQLITE_TRANSIENT);
      else
        sqlite3_bind_int64(st, static_cast<int>(i) + 1, std::get<std::int64_t>(c.values[i]));
    }
    std::set<std::int64_t> ids;
    while (sqlite3_step(st) == SQLITE_ROW) ids.insert(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    return ids;
  }

  std::set<std::int64_t> EvaluatorIds(const Filter& f) {
    std::set<std::int64_t> ids;
    for (const Row& r : Rows()) {
      fields_.current = &r;
      if (f.Matches()) ids.insert(r.id);
    }
    return ids;
  }

  // Rows passing the filter as a view applies it: the database's condition,
  // then the evaluator when the condition is not the whole filter.
  std::set<std::int64_t> ViewIds(const Filter& f) {
    // An inexact condition may let too many rows through but must not lose one, because the
    // evaluator step can only remove ids. For LOC:Marca = 'par' OR CTE:KVL00101 = 1 a condition of
    // t0.id = 1 alone would be wrong: rows 2, 4 and 6 would be gone before Matches could pass
    // them.
    const FilterSql c = f.Sql();
    std::set<std::int64_t> ids = DatabaseIds(c.condition);
    if (c.exact) return ids;
    std::set<std::int64_t> out;
    for (const Row& r : Rows()) {
      fields_.current = &r;
      if (ids.count(r.id) && f.Matches()) out.insert(r.id);
    }
    return out;
  }

  int TableCount() {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_master WHERE type='table'", -1, &st, nullptr);
    sqlite3_step(st);
    const int n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return n;
  }

  sqlite3* db_ = nullptr;
  Fields fields_;
};

struct Case {
  const char* text;
  std::set<std::int64_t> ids;
  bool exact;  // the database takes it whole
};

TEST_F(FilterTest, DatabaseAndEvaluatorPickTheSameRows) {
  // The 0.995 cases show how a value finer than the column is handled: amounts are stored in
  // hundredths, so < 0.995 takes 99 (row 5) but not 100 (row 6), > 0.995 does the reverse, and =
  // matches nothing. Negative values work alike: -250 passes >= -2.505 and fails <= -2.505. A row
  // without a date counts as year 0, so ANIO < 2024 includes row 4.
  const Case cases[] = {
      {"", {1, 2, 3, 4, 5, 6}, true},
      {"CTE:KVL00102 = 'acme transportes'", {1}, true},
      {"cte:kvl00102 = 'ACME TRANSPORTES   '", {1}, true},  // case and trailing blanks do not count
      {"CTE:KVL00102 ~= 'águila'", {3, 4}, true},          // Latin-1 letters of either case
      {"CTE:KVL00102 ~= 'O''BRIEN'", {2}, true},
      {"CTE:KVL00102 ~= '%'", {6}, true},                  // LIKE/GLOB signs are plain characters
      {"CTE:KVL00102 ~= '*'", {6}, true},
      {"CTE:KVL00102 ~= '[raro]?'", {6}, true},
      {"CTE:KVL00102 ~= ''", {1, 2, 3, 4, 5, 6}, true},
      {"CTE:KVL00102 < 'C'", {1, 6}, true},
      {"CTE:KVL00102 >= 'x'", {4, 5}, true},  // "ÁGUILA…" sorts after "X" (code point order)
      {"CTE:KVL00105 > 0", {1, 2, 5, 6}, true},
      {"CTE:KVL00105 = 1234.5", {1}, true},
      {"CTE:KVL00105 = '1,234.50'", {1}, true},           // read through the picture
      {"CTE:KVL00105 = 0.995", {}, true},                 // more places than stored: no stored value equals it
      {"CTE:KVL00105 < 0.995", {3, 4, 5}, true},
      {"CTE:KVL00105 > 0.995", {1, 2, 6}, true},
      {"CTE:KVL00105 <= -2.505", {}, true},
      {"CTE:KVL00105 >= -2.505", {1, 2, 3, 4, 5, 6}, true},
      {"CTE:KVL00105 < -5", {}, true},
      {"CTE:KVL00119 = '15/03/2024'", {1, 6}, true},
      {"CTE:KVL00119 = ''", {4}, true},                    // blank: no date
      {"CTE:KVL00105 = ' '", {4}, true},                   // blank: zero
      {"CTE:KVL00119 > '15/03/2024' AND CTE:KVL00119 <> 0", {3, 5}, true},
      {"'15/03/2024' < CTE:KVL00119", {3, 5}, true},       // value on the left
      {"CTE:KVL00119 ~= '03/2024'", {1, 3, 6}, false},     // on the shown text: evaluator only
      {"CIU:KVL00402 = 'MONTERREY'", {1, 5}, true},
      {"CIU:KVL00402 = ''", {3}, true},                    // a missing joined row reads as blank
      {"CIU:KVL00402 ~= 'leó'", {2, 6}, true},
      {"NOT CIU:KVL00402 = 'León'", {1, 3, 4, 5}, true},
      {"CTE:KVL00101 = 1 OR CTE:KVL00101 = 3 OR (CTE:KVL00101 > 4 AND NOT CTE:KVL00101 = 6)", {1, 3, 5}, true},
      {"LOC:Marca = 'par'", {2, 4, 6}, false},
      {"LOC:Marca = 'par' AND CTE:KVL00105 > 0", {2, 6}, false},
      {"LOC:Marca = 'par' OR CTE:KVL00101 = 1", {1, 2, 4, 6}, false},
      {"NOT (LOC:Marca = 'par' AND CTE:KVL00101 < 5)", {1, 3, 5, 6}, false},
      // starts with
      {"CTE:KVL00102 ^= 'ACME'", {1}, true},
      {"CTE:KVL00102 ^= 'águila'", {4}, true},
      {"CTE:KVL00102 ^= '100%'", {6}, true},
      {"NOT CTE:KVL00102 ^= 'ac'", {2, 3, 4, 5, 6}, true},
      {"CIU:KVL00402 ^= 'mon'", {1, 5}, true},
      {"CTE:KVL00105 ^= '1,2'", {1}, false},  // on the shown text
      // parts of a date (0 = Sunday; no date: -1 and 0)
      {"DIASEMANA(CTE:KVL00119) = 5", {1, 6}, true},
      {"diasemana(CTE:KVL00119) = -1", {4}, true},
      {"DIAMES(CTE:KVL00119) = 31", {5}, true},
      {"MES(CTE:KVL00119) = 3", {1, 3, 6}, true},
      {"ANIO(CTE:KVL00119) = 2024 AND NOT MES(CTE:KVL00119) = 3", {5}, true},
      {"ANIO(CTE:KVL00119) < 2024", {2, 4}, true},
      {"2024 = ANIO(CTE:KVL00119)", {1, 3, 5, 6}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Filter f = Filter::Parse(c.text, fields_.list);
    ASSERT_TRUE(f.ok()) << f.error();
    EXPECT_EQ(f.Sql().exact, c.exact);
    EXPECT_EQ(ViewIds(f), c.ids);
    EXPECT_EQ(EvaluatorIds(f), c.ids);
  }
}

// 12.5 is bound as 1250 because Saldo keeps two places. GLOB distinguishes case, so the letter c
// becomes the class [Cc]; the star becomes [*], which GLOB takes as a plain star, and the outer
// stars stand for contains.
TEST_F(FilterTest, ValuesAreBoundNeverWrittenIntoTheSql) {
  const Filter f = Filter::Parse("CTE:KVL00102 = 'Acme' AND CTE:KVL00105 >= 12.5 AND CTE:KVL00102 ~= 'c*'",
                                 fields_.list);
  ASSERT_TRUE(f.ok()) << f.error();
  const SqlCondition c = f.Sql().condition;
  EXPECT_EQ(c.sql,
            "((t0.name = ? COLLATE KVL_NOCASE) AND (t0.amount >= ?) AND (t0.name GLOB ?))");
  EXPECT_EQ(c.values, (std::vector<SqlValue>{std::string("Acme"), std::int64_t{1250}, std::string("*[Cc][*]*")}));
}

TEST_F(FilterTest, InjectionAttemptsFilterLiterallyAndChangeNothingElse) {
  const int tables = TableCount();
  // Values as a user types them into the column layer or the query editor.
  struct Attempt {
    CompareOp op;
    const char* value;
    std::set<std::int64_t> ids;
  };
  // The rows expected are those whose name equals, holds or sorts after the typed value taken as
  // plain text. The Greater case passes every row because the quote, code 39, sorts before the
  // first character of each name, the lowest of which is the digit 1 of row 6, code 49.
  const Attempt attempts[] = {
      {CompareOp::Equal, "' OR 1=1 --", {}},
      {CompareOp::Equal, "x' OR '1'='1", {}},
      {CompareOp::Contains, "; DROP TABLE t", {4}},
      {CompareOp::Contains, "'); DELETE FROM t; --", {}},
      {CompareOp::Contains, "--", {5}},
      {CompareOp::Contains, "/*", {}},
      {CompareOp::Greater, "'", {1, 2, 3, 4, 5, 6}},
      {CompareOp::Equal, "O'Brien y Asociados", {2}},
  };
  for (const Attempt& a : attempts) {
    // Comparison writes the value as a quoted literal with inner quotes doubled, so x' OR '1'='1
    // becomes 'x'' OR ''1''=''1' and Parse reads it back as a single value.
    const std::string text = Comparison("CTE:KVL00102", a.op, a.value);
    SCOPED_TRACE(text);
    const Filter f = Filter::Parse(text, fields_.list);
    ASSERT_TRUE(f.ok()) << f.error();
    const SqlCondition c = f.Sql().condition;
    EXPECT_EQ(c.sql.find(';'), std::string::npos);
    EXPECT_EQ(c.sql.find("--"), std::string::npos);
    EXPECT_EQ(c.sql.find('\''), std::string::npos);
    EXPECT_EQ(ViewIds(f), a.ids);
    EXPECT_EQ(EvaluatorIds(f), a.ids);
  }
  // Typed as filter text, SQL after a value is no filter at all.
  EXPECT_FALSE(Filter::Parse("CTE:KVL00102 = '' OR 1=1 --", fields_.list).ok());
  EXPECT_EQ(TableCount(), tables);
  EXPECT_EQ(DatabaseIds({}).size(), Rows().size());
}

TEST_F(FilterTest, BadTextGivesASpanishErrorAndPassesNothing) {
  struct Bad {
    const char* text;
    const char* error;  // part of the message
  };
  // Positions in messages count from 1: in the third text the field takes 12 characters and the
  // literal ends at 18, which puts the semicolon at 19.
  const Bad bad[] = {
      {"CTE:NOEXISTE = 1", "Campo desconocido en el filtro (posición 1): CTE:NOEXISTE."},
      {"CTE:KVL00102 = 'abierto", "Falta la comilla"},
      {"CTE:KVL00102 = 'a'; DROP TABLE t", "Carácter no válido en el filtro (posición 19): ';'"},
      {"CTE:KVL00102 = 'a' -- comentario", "Falta AND u OR"},
      {"CTE:KVL00102 'a'", "Se esperaba una comparación"},
      {"CTE:KVL00102 =", "incompleto"},
      {"(CTE:KVL00101 = 1", "Falta cerrar el paréntesis"},
      {"CTE:KVL00101 = 1)", "Sobra un paréntesis"},
      {"CTE:KVL00101 = CTE:KVL00105", "dos campos"},
      {"1 = 1", "dos valores"},
      {"CTE:KVL00119 = '31/02/2024x'", "no es válido para Fecha de Alta"},
      {"CTE:KVL00101 = 1.2.3", "Número no válido"},
      {"CTE:KVL00101 ! 1", "Carácter no válido"},
      {"'a' ~= CTE:KVL00102", "el campo va a la izquierda"},
      {"AND", "Se esperaba un campo o un valor"},
      {"'a' ^= CTE:KVL00102", "el campo va a la izquierda"},
      {"SEMANA(CTE:KVL00119) = 1", "Función desconocida en el filtro (posición 1): SEMANA."},
      {"MES(CTE:KVL00102) = 1", "se aplica a un campo de fecha"},
      {"MES(CTE:KVL00119 = 1", "Falta cerrar el paréntesis de MES"},
      {"MES(CTE:KVL00119) ~= '1'", "se compara con un número"},
      {"MES(CTE:KVL00119) = 'marzo'", "no es válido para MES"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.text);
    const Filter f = Filter::Parse(b.text, fields_.list);
    EXPECT_FALSE(f.ok());
    EXPECT_NE(f.error().find(b.error), std::string::npos) << f.error();
    // A filter that failed to parse must select no row on either path; treating it as empty would
    // show the whole table instead.
    EXPECT_TRUE(ViewIds(f).empty());
    EXPECT_TRUE(EvaluatorIds(f).empty());
  }
  std::string deep;
  // 300 parentheses stay below the 1024-character limit, so it is the nesting limit that answers
  // here.
  for (int i = 0; i < 300; ++i) deep += "(";
  EXPECT_NE(Filter::Parse(deep, fields_.list).error().find("demasiados niveles"), std::string::npos);
  // 16 characters before the letters, 1010 letters and a closing quote make 1027, just past the
  // limit of 1024.
  const std::string longText = "CTE:KVL00102 = '" + std::string(1010, 'a') + "'";
  EXPECT_EQ(Filter::Parse(longText, fields_.list).error(), "El filtro excede 1024 caracteres.");
}

// An out-of-range value is refused even where the comparison has an obvious answer, as in Saldo <
// a 36-digit number. For Identificador the cases place the limit between 18 digits, accepted, and
// 19, refused.
TEST_F(FilterTest, ValuesBeyondTheFieldAreRefusedAndNothingIsFiltered) {
  const struct {
    const char* text;
    bool ok;
  } cases[] = {
      {"CTE:KVL00105 < 123456789012345678901234567890123456", false},
      {"CTE:KVL00105 >= -123456789012345678901234567890123456", false},
      {"CTE:KVL00105 > 10000000", false},  // DECIMAL(9,2) holds 9,999,999.99
      {"CTE:KVL00105 <= 9999999.99", true},
      {"CTE:KVL00105 = '10,000,000.00'", false},
      {"CTE:KVL00101 = 1234567890123456789", false},  // beyond a stored whole number
      {"CTE:KVL00101 < 123456789012345678", true},
      {"CTE:KVL00105 < 99999999999999999999999", false},
      {"ANIO(CTE:KVL00119) = 12345678901234567890", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Filter f = Filter::Parse(c.text, fields_.list);
    EXPECT_EQ(f.ok(), c.ok) << f.error();
    if (c.ok) continue;
    EXPECT_NE(f.error().find("está fuera del rango de"), std::string::npos) << f.error();
    EXPECT_EQ(f.Sql(nullptr).condition.sql, "(0=1)");
    EXPECT_TRUE(EvaluatorIds(f).empty());
  }
}

TEST_F(FilterTest, BuiltTextsReadBackAsTheValueGiven) {
  const std::string value = "O'Brien'; DROP TABLE t; --";
  const std::string text = AndFilters(Comparison("CTE:KVL00102", CompareOp::Contains, value),
                                      Comparison("CTE:KVL00105", CompareOp::GreaterEqual, "-2.50"));
  // Comparison quotes the number as well; it is then read through the field's picture, so '-2.50'
  // reaches the database as -250. AndFilters puts each side in parentheses, which keeps an OR
  // inside one side from joining with the other.
  EXPECT_EQ(text, "(CTE:KVL00102 ~= 'O''Brien''; DROP TABLE t; --') AND (CTE:KVL00105 >= '-2.50')");
  const Filter f = Filter::Parse(text, fields_.list);
  ASSERT_TRUE(f.ok()) << f.error();
  const SqlCondition c = f.Sql().condition;
  ASSERT_EQ(c.values.size(), 2u);
  EXPECT_EQ(std::get<std::int64_t>(c.values[1]), -250);
  EXPECT_NE(std::get<std::string>(c.values[0]).find("'[Bb][Rr][Ii][Ee][Nn]';"), std::string::npos);
  // A side that is empty or holds just blanks is dropped, and the other comes back without
  // parentheses.
  EXPECT_EQ(AndFilters("", "A = 1"), "A = 1");
  EXPECT_EQ(AndFilters("A = 1", "  "), "A = 1");
}

}  // namespace
}  // namespace kvl::xplore
