// "Contains" over a column with a text index: the rows and order the same
// condition gives without the index, for texts of every kind, and the index
// kept in step by adds, changes, deletes and a transaction rolled back.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "fixture.h"
#include "runtime/storage/statement.h"
#include "runtime/storage/text_search.h"
#include "runtime/storage/text_search_weight.h"

namespace kvl::storage_schema::text_search_test {
namespace {

const st::TextSearch kGroupsSearched{TST00900::F::TST00901};
const st::TextSearch kGroupNumbersSearched{TST00900::F::TST00902};

class TextSearchTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    ASSERT_TRUE(grp.open()) << grp.error().text;
  }
  // A row added to the group's table (or to on, another table of its buffer).
  void add(const char* code, const char* label, st::Table* on = nullptr) {
    st::Table& t = on ? *on : grp;
    GRP = TST00900{};
    GRP.TST00901 = code;
    GRP.TST00903 = label;
    ASSERT_TRUE(t.add()) << t.error().text;
  }
  // 300 rows coded "<word> <middle> <n>", the words in turn and n rising
  // every three rows, labelled by their number; on the server the table's
  // statistics are taken.
  void addCodes(const char* const (&words)[3], const char* middle) {
    ASSERT_TRUE(st::logout(5, {&grp})) << st::lastError().text;
    for (int i = 0; i < 300; ++i)
      ASSERT_NO_FATAL_FAILURE(
          add((std::string(words[i % 3]) + " " + middle + " " + std::to_string(i / 3)).c_str(), std::to_string(i).c_str()));
    ASSERT_TRUE(st::commit()) << st::lastError().text;
    if (onServer()) storedValue(dir, "ANALYZE \"TST00900\"");
  }
  // The labels of the rows whose code holds text anywhere, in the order of
  // their positions: through the index, or by the same condition alone.
  std::string found(const std::string& text, bool indexed) {
    return read(text, indexed ? Form::Indexed : Form::Alone, "m._pos");
  }
  // The same in the order of the codes as their key folds them: by the form
  // of the condition a walk of that order reads, or by the condition alone.
  std::string inOrder(const std::string& text, bool walked) {
    return read(text, walked ? Form::Walked : Form::Alone,
                st::dialectOf(grp)->folded("m.\"TST00901\"") + ", m._pos");
  }
  enum class Form { Alone, Indexed, Walked };
  // On the table on (grp when none).
  // The rows of on holding text, read through its index as the scan reads
  // them, are labels.
  void sameAsScan(const char* text, const char* labels, st::Table& on) {
    SCOPED_TRACE(text);
    const std::string scanned = read(text, Form::Alone, "m._pos", &on);
    EXPECT_EQ(scanned, labels);
    EXPECT_EQ(read(text, Form::Indexed, "m._pos", &on), scanned);
  }
  std::string read(const std::string& text, Form form, const std::string& order, st::Table* on = nullptr) {
    st::Table& t = on ? *on : grp;
    const std::string table = st::tableIn(t, t);
    const auto index = st::textSearchIndex(t, 0, "m._pos");
    EXPECT_TRUE(index.has_value()) << "the column's index is there";
    std::vector<std::string> values;
    const st::SqlDialect& dialect = *st::dialectOf(t);
    const std::string column = "m.\"TST00901\"";
    const std::string cond = form == Form::Walked && index
                                 ? dialect.containsInOrder(column, text, true, values, *index)
                                 : dialect.contains(column, text, true, values, form == Form::Indexed && index ? &*index : nullptr);
    const std::string sql =
        st::numberParams("SELECT m.\"TST00903\" FROM " + table + " AS m WHERE " + cond + " ORDER BY " + order, dialect);
    std::vector<st::SqlValue> params(values.begin(), values.end());
    const st::Cell shape[] = {st::Cell::Text};
    std::vector<st::SqlValue> cells;
    st::Error err;
    EXPECT_TRUE(st::readRows(t, sql, params, shape, cells, err)) << sql << ": " << err.text;
    std::string out;
    for (const st::SqlValue& c : cells) out += (out.empty() ? "" : ",") + std::string(text::Clip(std::get<std::string>(c)));
    return out;
  }
  // The labels of the rows whose number (TST00902, read as text as a
  // "contains" condition reads a number) holds digits anywhere or at its
  // start, in the numbers' order: through the index, by the form of the
  // condition a walk of that order reads, or by the condition alone.
  std::string numbered(const std::string& digits, Form form, bool anywhere = true) {
    const auto index = st::textSearchIndex(grp, 1, "m._pos");
    EXPECT_TRUE(index && index->number) << "the numbers' index is there";
    std::vector<std::string> values;
    const st::SqlDialect& dialect = *st::dialectOf(grp);
    const std::string column = "CAST(m.\"TST00902\" AS TEXT)";
    const std::string cond = form == Form::Walked && index
                                 ? dialect.containsInOrder(column, digits, anywhere, values, *index)
                                 : dialect.contains(column, digits, anywhere, values, form == Form::Indexed && index ? &*index : nullptr);
    const std::string sql = st::numberParams("SELECT m.\"TST00903\" FROM " + st::tableIn(grp, grp) + " AS m WHERE " + cond +
                                                 " ORDER BY m.\"TST00902\", m._pos",
                                             dialect);
    std::vector<st::SqlValue> params(values.begin(), values.end());
    const st::Cell shape[] = {st::Cell::Text};
    std::vector<st::SqlValue> cells;
    st::Error err;
    EXPECT_TRUE(st::readRows(grp, sql, params, shape, cells, err)) << sql << ": " << err.text;
    std::string out;
    for (const st::SqlValue& c : cells) out += (out.empty() ? "" : ",") + std::string(text::Clip(std::get<std::string>(c)));
    return out;
  }
  // Digits give through the index, and as a walk reads them, what they give
  // without it, and what is expected.
  void expectNumbers(const std::vector<std::pair<const char*, const char*>>& cases, bool anywhere = true) {
    for (const auto& [digits, labels] : cases) {
      SCOPED_TRACE(std::string("\"") + digits + (anywhere ? "\" anywhere" : "\" at the start"));
      const std::string scanned = numbered(digits, Form::Alone, anywhere);
      EXPECT_EQ(scanned, labels);
      EXPECT_EQ(numbered(digits, Form::Indexed, anywhere), scanned);
      EXPECT_EQ(numbered(digits, Form::Walked, anywhere), scanned);
    }
  }
  // A row added to the group's table with a number.
  void addNumbered(const char* code, long number) {
    GRP = TST00900{};
    GRP.TST00901 = code;
    GRP.TST00902 = number;
    GRP.TST00903 = code;
    ASSERT_TRUE(grp.add()) << grp.error().text;
  }
  // The index agrees with the table, row for row (SQLite's own check of a
  // trigram table against the rows it indexes): the codes' and the numbers'.
  void indexInStep() {
    if (onServer()) return;  // the server keeps its index with its rows
    for (const std::string fts : {"TST00900__fts_TST00901", "TST00900__fts_TST00902"}) {
      SCOPED_TRACE(fts);
      EXPECT_EQ(storedValue(dir, "SELECT count(*) FROM " + fts), storedValue(dir, "SELECT count(*) FROM TST00900"));
      sqlite3* h = nullptr;
      ASSERT_EQ(sqlite3_open((dir / "Kavrel.db").string().c_str(), &h), SQLITE_OK);
      char* message = nullptr;
      const std::string check = "INSERT INTO " + fts + "(" + fts + ", rank) VALUES('integrity-check', 1)";
      const int rc = sqlite3_exec(h, check.c_str(), nullptr, nullptr, &message);
      EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
      sqlite3_free(message);
      sqlite3_close(h);
    }
  }
  // Every text gives through the index what it gives without, and what is
  // expected.
  void expectFound(const std::vector<std::pair<const char*, const char*>>& cases) {
    for (const auto& [text, labels] : cases) {
      SCOPED_TRACE(std::string("\"") + text + "\"");
      const std::string scanned = found(text, false);
      EXPECT_EQ(scanned, labels);
      EXPECT_EQ(found(text, true), scanned);
    }
  }
  st::Table grp{desc::TST00900, &GRP};
};

TEST_F(TextSearchTest, TheIndexGivesTheRowsAndOrderOfTheScan) {
  const std::pair<const char*, const char*> rows[] = {
      {"Núñez", "a"},      {"NUÑEZ", "b"},     {"nuñez", "c"},  {"Nunez", "d"},   {"señor", "e"},
      {"50% off", "f"},    {"a_b_c", "g"},     {"500 off", "h"}, {"  lado", "i"},  {"lado  ", "j"},
      {"ÁRBOL", "k"},      {"árbol", "l"},     {"arbol", "m"},   {"x\"y\"z", "n"}, {"ab", "o"},
      {"Ñ", "p"},          {"", "q"},          {"a\\b\\c", "r"}, {"aab", "s"},
  };
  for (const auto& [code, label] : rows) ASSERT_NO_FATAL_FAILURE(add(code, label));
  expectFound({
      {"ñez", "a,b,c"},      // Ñ and ñ fold; n is another letter
      {"ÑEZ", "a,b,c"},
      {"nez", "d"},
      {"ÚÑE", "a"},          // accents are kept
      {"Árb", "k,l"},
      {"rbol", "k,l,m"},
      {"0% o", "f"},         // % and _ are the text's own characters
      {"% o", "f"},
      {"_b_", "g"},
      {"a_b", "g"},
      {"\\b\\", "r"},
      {"00 o", "h"},
      {"  la", "i"},         // blanks leading the text count
      {"lado", "i,j"},
      {"lado   ", "i,j"},    // blanks ending it do not, as in the keys
      {"\"y\"", "n"},
      {"y\"z", "n"},
      {"ab", "o,s"},         // shorter than three characters: the scan alone
      {"b", "g,k,l,m,o,r,s"},
      {"ñ", "a,b,c,e,p"},
      {"Ñe", "a,b,c"},
      {"aab", "s"},
      {"xyz", ""},
      {"zzzz", ""},
  });
}

// Texts whose trigrams are held by many rows, by a few, or by rows that do
// not hold the text: whichever trigrams the index is read by, the rows and
// order are the scan's.
TEST_F(TextSearchTest, CommonAndRareTrigramsGiveTheRowsOfTheScan) {
  for (int i = 0; i < 400; ++i)
    ASSERT_NO_FATAL_FAILURE(add(("Ca " + std::to_string(1000 + i)).c_str(), ("r" + std::to_string(i)).c_str()));
  for (const auto& [code, label] : {std::pair{"Xa 1234", "x"}, {"Ca 12 34", "y"}, {"ca 1234", "z"}, {"CA 1239", "w"},
                                    {"a 1 Ca 123", "v"}})
    ASSERT_NO_FATAL_FAILURE(add(code, label));
  expectFound({{"Ca 1234", "r234,z"}, {"a 1234", "r234,x,z"}, {"12 34", "y"}, {"Ca 12 3", "y"}, {"zz 1", ""},
               {"Ca 1399", "r399"}, {"1 Ca", "v"}});
  for (const char* text : {"Ca 1", "a 12", "Ca 12", "CA 13", "a 1"}) {
    SCOPED_TRACE(text);
    const std::string scanned = found(text, false);
    EXPECT_GE(std::count(scanned.begin(), scanned.end(), ','), 99);
    EXPECT_EQ(found(text, true), scanned);
  }
}

// A text whose rarest trigram (" 12") many rows hold is narrowed by one of
// another word ("Sur"), though that one is held by more rows: the index
// gives about the rows that hold the text, not every row of " 12".
TEST_F(TextSearchTest, ACommonTrigramOfAnotherWordNarrowsTheRows) {
  if (onServer()) GTEST_SKIP() << "the server weighs its index itself";
  const char* words[] = {"Norte", "Sur", "Este", "Oeste"};
  ASSERT_TRUE(st::logout(5, {&grp})) << st::lastError().text;
  for (int i = 0; i < 2000; ++i)
    ASSERT_NO_FATAL_FAILURE(add((std::string(words[i % 4]) + " " + std::to_string(i)).c_str(), std::to_string(i).c_str()));
  ASSERT_TRUE(st::commit()) << st::lastError().text;
  for (const char* text : {"Sur 12", "este 15", "Oeste 19"}) {
    SCOPED_TRACE(text);
    const std::string scanned = found(text, false);
    const auto holding = static_cast<std::int64_t>(std::count(scanned.begin(), scanned.end(), ',') + 1);
    st::takeIndexRows();
    EXPECT_EQ(found(text, true), scanned);
    const std::int64_t expected = st::takeIndexRows();
    EXPECT_GE(expected, holding);
    EXPECT_LE(expected, 2 * holding);
  }
}

// Texts whose trigrams were weighed before rows holding them were added are
// expected to give those rows too: what the index gave before is not taken
// for what it gives now.
TEST_F(TextSearchTest, AWeighingFollowsTheRowsAdded) {
  if (onServer()) GTEST_SKIP() << "the server weighs its index itself";
  ASSERT_TRUE(st::logout(5, {&grp})) << st::lastError().text;
  for (int i = 0; i < 1000; ++i)
    ASSERT_NO_FATAL_FAILURE(add(("Norte " + std::to_string(i)).c_str(), std::to_string(i).c_str()));
  ASSERT_TRUE(st::commit()) << st::lastError().text;
  struct Step {
    const char* text;  // sharing its trigrams with the one before
    int added;         // rows holding it added before it is looked for
    int holding;       // rows holding it then
  };
  int next = 0;
  for (const Step step : {Step{"zuri", 0, 0}, Step{"zur", 100, 100}, Step{"uri", 150, 250}}) {
    SCOPED_TRACE(step.text);
    ASSERT_TRUE(st::logout(5, {&grp})) << st::lastError().text;
    for (int i = 0; i < step.added; ++i, ++next)
      ASSERT_NO_FATAL_FAILURE(add(("Zuri " + std::to_string(next)).c_str(), ("z" + std::to_string(next)).c_str()));
    ASSERT_TRUE(st::commit()) << st::lastError().text;
    st::takeIndexRows();
    const std::string rows = found(step.text, true);
    const std::int64_t expected = st::takeIndexRows();
    EXPECT_EQ(rows, found(step.text, false));
    EXPECT_GE(expected, step.holding);
    EXPECT_LE(expected, 2 * step.holding);
  }
}

// Once the store has statistics of the column, a word every row holds
// (" Ñox") is left to the condition and the index is read for the others
// alone; the rows and order stay the scan's, whichever words are left out.
TEST_F(TextSearchTest, AWordEveryRowHoldsIsLeftToTheCondition) {
  ASSERT_NO_FATAL_FAILURE(addCodes({"Sur", "Par", "Ola"}, "Ñox"));
  if (onServer()) {
    const auto index = st::textSearchIndex(grp, 0, "m._pos");
    ASSERT_TRUE(index.has_value());
    std::vector<std::string> values;
    EXPECT_NE(st::dialectOf(grp)->contains("m.\"TST00901\"", "Sur Ñox 12", true, values, &*index).find("strpos("),
              std::string::npos)
        << "the common word is left to the condition";
  }
  // Two rare words apart ("Sur", " 12"), one beside the common one, blanks
  // doubled, words cut short.
  for (const char* text : {"Sur Ñox 12", "ñox 19", "Par ÑOX 1", "Ñox  12", "r Ñox 7", "Ola Ñox 99", "Sur Ñox 1x", "x 12"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(found(text, true), found(text, false));
  }
  EXPECT_EQ(found("Sur Ñox 12", true), "36");
  EXPECT_EQ(found("x 12", true), "36,37,38");
}

// Once the store has statistics of the column, a word many rows hold is asked
// of the index by three of its letters that the sampled codes hold only where
// they hold the word ("uta" of "Ruta": "Rut" is also "Bruto"'s). Rows added
// since hold those letters without the word, or the word with other letters
// around it: the condition leaves them out, so the rows and their order
// (codes that fold alike in stored order) are the scan's, with the text at the
// start of a code, inside it or at its end.
TEST_F(TextSearchTest, AWordManyRowsHoldIsAskedForByThreeOfItsLetters) {
  ASSERT_NO_FATAL_FAILURE(addCodes({"Ruta", "Bruto", "Sol"}, "Ñ"));
  if (onServer()) {
    const auto index = st::textSearchIndex(grp, 0, "m._pos");
    ASSERT_TRUE(index.has_value());
    std::vector<std::string> values;
    st::dialectOf(grp)->contains("m.\"TST00901\"", "Ruta Ñ 12", true, values, &*index);
    EXPECT_NE(std::find(values.begin(), values.end(), "uta"), values.end()) << "the word is asked for by three letters";
  }
  ASSERT_TRUE(st::logout(5, {&grp})) << st::lastError().text;
  for (const auto& [code, label] : {std::pair{"RUTA Ñ 12", "a"}, {"ruta ñ 12", "b"}, {"12 Ruta", "c"}, {"Lutar 12", "d"},
                                    {"Rutas Ñ 12", "e"}, {"xRuta Ñ 1", "f"}, {"Brutal 12", "g"}, {"Ruta", "h"}})
    ASSERT_NO_FATAL_FAILURE(add(code, label));
  ASSERT_TRUE(st::commit()) << st::lastError().text;
  const std::string byCode = st::dialectOf(grp)->folded("m.\"TST00901\"") + ", m._pos";
  struct Case {
    const char* text;
    const char* labels;  // in the codes' order; nullptr: many
  };
  const Case cases[] = {
      {"Ruta Ñ 12", "36,a,b"},
      {"uta Ñ 12", "36,a,b"},
      {"ruta ñ 1", "3,30,33,36,a,b,39,42,45,48,51,54,57,f"},
      {"Bruto Ñ 12", "37"},
      {"ruto Ñ 9", "28,271,274,277,280,283,286,289,292,295,298"},
      {"12 Ruta", "c"},
      {"2 Ruta", "c"},
      {"x Ruta", ""},
      {"Rutas", "e"},
      {"Ruta", nullptr},
      {"Lutar 12", "d"},
      {"utal 12", "g"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    const std::string alone = read(c.text, Form::Alone, byCode);
    if (c.labels) {
      EXPECT_EQ(alone, c.labels);
    } else {
      EXPECT_GT(std::count(alone.begin(), alone.end(), ','), 100);
    }
    EXPECT_EQ(read(c.text, Form::Indexed, byCode), alone);
    EXPECT_EQ(found(c.text, true), found(c.text, false));
  }
}

// Once the store has statistics of the column, the rows of a text few rows
// hold may be sorted by the server's stored fold instead of folding each:
// they come in the fold's order all the same, codes that fold alike in stored
// order, a code whose fold is not its upper case ("ş" is left as it is) where
// the fold puts it. A text many rows hold, or one the statistics cannot
// weigh, keeps the order as written (its index serves it).
TEST_F(TextSearchTest, TheRowsOfARareTextSortedByTheStoredFoldComeInTheFoldsOrder) {
  ASSERT_NO_FATAL_FAILURE(addCodes({"Ruta", "Bruto", "Sol"}, "x"));
  ASSERT_TRUE(st::logout(5, {&grp})) << st::lastError().text;
  for (const auto& [code, label] : {std::pair{"şuta x 12", "a"}, {"RUTA X 12", "b"}, {"Şuta x 12", "c"},
                                    {"ruta x 12", "d"}, {"xRuta x 12", "e"}, {"Ruta x 1", "f"}})
    ASSERT_NO_FATAL_FAILURE(add(code, label));
  ASSERT_TRUE(st::commit()) << st::lastError().text;
  const auto index = st::textSearchIndex(grp, 0, "m._pos");
  ASSERT_TRUE(index.has_value());
  const st::SqlDialect& dialect = *st::dialectOf(grp);
  const std::string column = "m.\"TST00901\"";
  const std::string byFold = dialect.folded(column) + ", m._pos";
  struct Case {
    const char* text;
    bool sorted;         // by the stored fold, on the server
    const char* labels;  // in the fold's order
  };
  const Case cases[] = {
      {"uta x 12", true, "36,b,d,e,c,a"},
      {"Ruta x 12", true, "36,b,d,e"},
      {"Ruta", false, nullptr},  // a third of the rows
      {"x 12", true, "37,36,b,d,38,e,c,a"},  // " 12" asked for, "x" left to the condition
      {"12", false, "37,36,b,d,38,e,c,a"},   // one word: the whole text asked for
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    const std::string as = dialect.orderedAs(column, c.text, *index);
    EXPECT_EQ(as, c.sorted && onServer() ? "m.\"_fold_TST00901\"" : "");
    const std::string alone = read(c.text, Form::Alone, byFold);
    if (c.labels) {
      EXPECT_EQ(alone, c.labels);
    } else {
      EXPECT_GT(std::count(alone.begin(), alone.end(), ','), 90);
    }
    EXPECT_EQ(read(c.text, Form::Indexed, as.empty() ? byFold : as + ", m._pos"), alone);
    const std::string backward = as.empty() ? dialect.folded(column) + " DESC, m._pos DESC" : as + " DESC, m._pos DESC";
    EXPECT_EQ(read(c.text, Form::Indexed, backward), read(c.text, Form::Alone, dialect.folded(column) + " DESC, m._pos DESC"));
  }
  // Not beside a column that is not the searched one, nor for a start.
  EXPECT_EQ(dialect.orderedAs("m.\"TST00903\"", "uta x 12", *index), "");
  EXPECT_EQ(dialect.orderedAs("m.\"xTST00901\"", "uta x 12", *index), "");
}

// The walk of the codes' order starts where the first row holding the text
// may be: rows holding it at their start in any case, after blanks, further
// in with a code before or after those, at the start and again further in;
// then more rows holding it further in than are looked up before the walk,
// the one with the lowest code added last. Whatever the start, the rows and
// order are the condition's alone.
TEST_F(TextSearchTest, TheWalkOfTheOrderStartsWhereTheTextMayFirstBe) {
  const std::pair<const char*, const char*> rows[] = {
      {"Ola 10", "a"},  {"ola 11", "b"}, {"OLA 12", "c"}, {"Olaola 1", "d"}, {"Olas 1", "e"}, {"Bola 1", "f"},
      {"  ola 1", "g"}, {"Zola 19", "h"}, {"Ol a 1", "i"}, {"Mola", "j"},    {"Óla 1", "k"},  {"1 ola", "l"},
  };
  for (const auto& [code, label] : rows) ASSERT_NO_FATAL_FAILURE(add(code, label));
  struct Case {
    const char* text;
    const char* labels;  // in the codes' order
  };
  const Case cases[] = {
      {"ola 1", "g,f,a,b,c,d,h"},
      {"OLA 12", "c"},
      {"ola 12", "c"},  // typed in another case than the rows hold it
      {"la 1", "g,f,a,b,c,d,h,k"},
      {"ola", "g,l,f,j,a,b,c,d,e,h"},
      {"  ol", "g"},
      {"1 o", "l"},
      {"Óla", "k"},  // not ASCII: walked from the order's start
      {"zzz", ""},
      {"ola 19", "h"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    const std::string alone = inOrder(c.text, false);
    EXPECT_EQ(alone, c.labels);
    EXPECT_EQ(inOrder(c.text, true), alone);
  }
  ASSERT_TRUE(st::logout(5, {&grp})) << st::lastError().text;
  for (int i = 0; i < 70; ++i)
    ASSERT_NO_FATAL_FAILURE(add(("Cola 1" + std::to_string(10 + i)).c_str(), ("c" + std::to_string(i)).c_str()));
  ASSERT_NO_FATAL_FAILURE(add("  Aola 1", "z"));
  ASSERT_TRUE(st::commit()) << st::lastError().text;
  for (const Case& c : {Case{"ola 1", "z,g,"}, Case{"ola 12", "c10,"}, Case{"la 17", "c60,"}}) {
    SCOPED_TRACE(c.text);
    const std::string alone = inOrder(c.text, false);
    EXPECT_EQ(alone.substr(0, std::string(c.labels).size()), c.labels);
    EXPECT_EQ(inOrder(c.text, true), alone);
  }
}

TEST_F(TextSearchTest, TheIndexFollowsAddsChangesDeletesAndRollbacks) {
  ASSERT_NO_FATAL_FAILURE(add("Norte", "a"));
  ASSERT_NO_FATAL_FAILURE(add("Sur", "b"));
  ASSERT_NO_FATAL_FAILURE(add("Noreste", "c"));
  expectFound({{"nor", "a,c"}, {"sur", "b"}});
  indexInStep();

  // A changed text is found by its new text only.
  GRP.TST00901 = "Sur";
  ASSERT_TRUE(grp.get(TST00900::AKGRUPO)) << grp.error().text;
  GRP.TST00901 = "Sureste";
  ASSERT_TRUE(grp.put()) << grp.error().text;
  expectFound({{"sur", "b"}, {"este", "b,c"}});
  // A change of another field leaves the text where it was.
  GRP.TST00903 = "B";
  ASSERT_TRUE(grp.put()) << grp.error().text;
  expectFound({{"sur", "B"}});
  indexInStep();

  GRP.TST00901 = "Norte";
  ASSERT_TRUE(grp.get(TST00900::AKGRUPO)) << grp.error().text;
  ASSERT_TRUE(grp.remove()) << grp.error().text;
  expectFound({{"nor", "c"}, {"orte", ""}});
  indexInStep();

  // Written inside a transaction and rolled back: as before it.
  ASSERT_TRUE(st::logout(2, {&grp})) << st::lastError().text;
  ASSERT_NO_FATAL_FAILURE(add("Poniente", "d"));
  GRP.TST00901 = "Noreste";
  ASSERT_TRUE(grp.get(TST00900::AKGRUPO)) << grp.error().text;
  ASSERT_TRUE(grp.remove()) << grp.error().text;
  expectFound({{"nor", ""}, {"nien", "d"}});  // the transaction sees its own writes
  ASSERT_TRUE(st::rollback());
  expectFound({{"nor", "c"}, {"nien", ""}});
  indexInStep();

  // And committed.
  ASSERT_TRUE(st::logout(2, {&grp})) << st::lastError().text;
  ASSERT_NO_FATAL_FAILURE(add("Poniente", "d"));
  ASSERT_TRUE(st::commit()) << st::lastError().text;
  expectFound({{"nien", "d"}});
  indexInStep();
}

// A number is searched in its digits as the condition reads them (the
// number cast to text): through its index, and as a walk of the numbers'
// order reads it, the rows and order are the scan's, for digits leading a
// number, inside it or ending it, with its sign, more digits than any number
// holds, one or two digits (the scan alone), a pattern's characters taken
// literally, and held to a number's start; adds, changes, deletes and a
// rollback are followed.
TEST_F(TextSearchTest, ANumberIsFoundInItsDigitsAsTheScanFindsIt) {
  const std::pair<const char*, long> rows[] = {
      {"a", 0},      {"b", 7},       {"c", 12},    {"d", 123},   {"e", 1234},   {"f", 12345},       {"g", 51234},
      {"h", -12},    {"i", -123},    {"j", -1234}, {"k", 4711},  {"l", 47110},  {"m", 94711},       {"n", 123},
      {"o", 100},    {"p", 1000},    {"q", 2147483647},          {"r", -2147483647 - 1},
  };
  for (const auto& [code, number] : rows) ASSERT_NO_FATAL_FAILURE(addNumbered(code, number));
  expectNumbers({
      {"123", "j,i,d,n,e,f,g"},
      {"1234", "j,e,f,g"},
      {"12345", "f"},
      {"123456789012", ""},  // longer than any number
      {"-12", "j,i,h"},
      {"-123", "j,i"},
      {"471", "k,l,m"},
      {"4711", "k,l,m"},
      {"2147483647", "q"},
      {"-2147483648", "r"},
      {"000", "p"},
      {"00", "o,p"},         // two digits
      {"7", "r,b,k,l,m,q"},  // one
      {"12", "j,i,h,c,d,n,e,f,g"},
      {"1%4", ""},           // % and _ are the text's own characters
      {"1_3", ""},
      {"12a", ""},
      {" 12", ""},
      {"123 ", "j,i,d,n,e,f,g"},  // blanks ending it do not count
  });
  expectNumbers({{"123", "d,n,e,f"}, {"-12", "j,i,h"}, {"471", "k,l"}, {"12", "c,d,n,e,f"}, {"94711", "m"}, {"1%", ""}},
                false);
  indexInStep();

  // A changed number is found by its new digits only; a change of another
  // field leaves it where it was.
  GRP.TST00901 = "e";
  GRP.TST00902 = 1234;
  ASSERT_TRUE(grp.get(TST00900::AKGRUPO)) << grp.error().text;
  GRP.TST00902 = 98765;
  ASSERT_TRUE(grp.put()) << grp.error().text;
  GRP.TST00903 = "E";
  ASSERT_TRUE(grp.put()) << grp.error().text;
  expectNumbers({{"1234", "j,f,g"}, {"876", "E"}, {"987", "E"}});
  GRP.TST00901 = "g";
  GRP.TST00902 = 51234;
  ASSERT_TRUE(grp.get(TST00900::AKGRUPO)) << grp.error().text;
  ASSERT_TRUE(grp.remove()) << grp.error().text;
  expectNumbers({{"1234", "j,f"}, {"512", ""}});
  indexInStep();

  // Written inside a transaction and rolled back: as before it.
  ASSERT_TRUE(st::logout(2, {&grp})) << st::lastError().text;
  ASSERT_NO_FATAL_FAILURE(addNumbered("s", 312345));
  GRP.TST00901 = "f";
  GRP.TST00902 = 12345;
  ASSERT_TRUE(grp.get(TST00900::AKGRUPO)) << grp.error().text;
  ASSERT_TRUE(grp.remove()) << grp.error().text;
  expectNumbers({{"2345", "s"}});  // the transaction sees its own writes
  ASSERT_TRUE(st::rollback());
  expectNumbers({{"2345", "f"}, {"3123", ""}});
  indexInStep();
}

// On the server the index is on the number cast to text, as the condition
// reads it: the server can answer the condition from it (with a scan not to
// be had, so the table's size does not decide).
TEST_F(TextSearchTest, TheServerAnswersANumbersConditionFromItsIndex) {
  if (!onServer()) GTEST_SKIP() << "the server's index";
  ASSERT_NO_FATAL_FAILURE(addNumbered("a", 4711));
  const auto index = st::textSearchIndex(grp, 1, "m._pos");
  ASSERT_TRUE(index && index->number);
  const st::SqlDialect& dialect = *st::dialectOf(grp);
  const st::Cell shape[] = {st::Cell::Text};
  std::vector<st::SqlValue> cells;
  st::Error err;
  ASSERT_TRUE(st::readRows(grp, "SET enable_seqscan = off", {}, {}, cells, err)) << err.text;
  for (const bool anywhere : {true, false}) {
    SCOPED_TRACE(anywhere ? "anywhere" : "at the start");
    std::vector<std::string> values;
    const std::string cond = dialect.contains("CAST(m.\"TST00902\" AS TEXT)", "4711", anywhere, values, &*index);
    const std::string sql =
        st::numberParams("EXPLAIN SELECT m._pos FROM " + st::tableIn(grp, grp) + " AS m WHERE " + cond, dialect);
    std::vector<st::SqlValue> params(values.begin(), values.end());
    cells.clear();
    ASSERT_TRUE(st::readRows(grp, sql, params, shape, cells, err)) << sql << ": " << err.text;
    std::string plan;
    for (const st::SqlValue& c : cells) plan += std::get<std::string>(c) + "\n";
    EXPECT_NE(plan.find("TST00900__trgm_TST00902"), std::string::npos) << plan;
  }
  ASSERT_TRUE(st::readRows(grp, "RESET enable_seqscan", {}, {}, cells, err)) << err.text;
}

// A table with rows before its column was searched gets the index of those
// rows at its next open.
TEST_F(TextSearchTest, ATableOpenedAgainIndexesTheRowsItHolds) {
  ASSERT_NO_FATAL_FAILURE(add("Oriente", "a"));
  if (!onServer()) {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "Kavrel.db").string().c_str(), &h), SQLITE_OK);
    for (const char* column : {"TST00901", "TST00902"})
      for (const std::string& sql :
           {std::string("DROP TRIGGER TST00900__fts_") + column + "_ai", std::string("DROP TRIGGER TST00900__fts_") + column + "_ad",
            std::string("DROP TRIGGER TST00900__fts_") + column + "_au", std::string("DROP TABLE TST00900__fts_") + column})
        ASSERT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(h);
  }
  // Added while the table has no index.
  ASSERT_NO_FATAL_FAILURE(add("Occidente", "b"));
  ASSERT_NO_FATAL_FAILURE(addNumbered("c", 4711));
  ASSERT_NO_FATAL_FAILURE(addNumbered("d", -94711));
  grp.close();
  ASSERT_TRUE(grp.open()) << grp.error().text;
  expectFound({{"ente", "a,b"}, {"cci", "b"}});
  expectNumbers({{"471", "d,c"}, {"-94", "d"}});
  indexInStep();
}

// A table whose index is on the fold of the column (as an older program built
// it, and as an open inside a transaction still builds it, a rollback being
// able to take a new column away) is brought to the stored folded column by
// its next open outside a transaction; the rows added before and after are
// found through either index as the scan finds them.
TEST_F(TextSearchTest, AnIndexOnTheFoldIsBroughtToTheFoldedColumn) {
  if (!onServer()) GTEST_SKIP() << "the server's index";
  st::Table late(desc::TST00900, &GRP);
  const std::string name = file("TST00900B.Kdt");
  const auto layout = [&] {
    const std::string table = "'" + st::tableIn(late, late) + "'";
    return storedValue(dir, "SELECT count(*) FROM pg_attribute WHERE attrelid = to_regclass(" + table +
                                ") AND attname = '_fold_TST00901' AND NOT attisdropped") +
           " " +
           storedValue(dir, "SELECT string_agg(pg_get_indexdef(indexrelid), ' ') FROM pg_index WHERE indrelid = "
                            "to_regclass(" + table + ") AND pg_get_indexdef(indexrelid) LIKE '%gin%'");
  };
  ASSERT_TRUE(st::logout(5, {&grp})) << st::lastError().text;
  ASSERT_TRUE(late.open(name)) << late.error().text;
  for (const auto& [code, label] : {std::pair{"Oriente", "a"}, {"Occidente", "b"}, {"ORIENTAL", "c"}})
    ASSERT_NO_FATAL_FAILURE(add(code, label, &late));
  {
    const auto index = st::textSearchIndex(late, 0, "m._pos");
    ASSERT_TRUE(index.has_value());
    EXPECT_EQ(index->folded, "");
  }
  sameAsScan("rient", "a,c", late);
  ASSERT_TRUE(st::commit()) << st::lastError().text;
  const std::string before = layout();
  EXPECT_EQ(before.substr(0, 2), "0 ") << before;
  EXPECT_NE(before.find("kvl_fold"), std::string::npos) << before;

  late.close();
  ASSERT_TRUE(late.open(name)) << late.error().text;
  const std::string after = layout();
  EXPECT_EQ(after.substr(0, 2), "1 ") << after;
  EXPECT_NE(after.find("_fold_TST00901"), std::string::npos) << after;
  EXPECT_EQ(after.find("kvl_fold"), std::string::npos) << after;
  {
    const auto index = st::textSearchIndex(late, 0, "m._pos");
    ASSERT_TRUE(index.has_value());
    EXPECT_EQ(index->folded, "\"_fold_TST00901\"");
  }
  ASSERT_NO_FATAL_FAILURE(add("Suroriente", "d", &late));
  GRP.TST00901 = "Occidente";
  ASSERT_TRUE(late.get(TST00900::AKGRUPO)) << late.error().text;
  GRP.TST00901 = "Orient Sur";
  ASSERT_TRUE(late.put()) << late.error().text;
  sameAsScan("rient", "a,b,c,d", late);
  sameAsScan("ORIENTE", "a,d", late);
  sameAsScan("idente", "", late);
  sameAsScan("t sur", "b", late);
}

// The server's index keeps few entries pending (every search reads them
// all): so it is built inside a transaction and out of it, and an index
// built on the folded column without that bound (by an earlier program) is
// brought to it by an open outside a transaction, the entries pending put in
// place; rows written since leave no more pending than the bound. The rows
// found through it stay the scan's.
TEST_F(TextSearchTest, TheIndexKeepsFewEntriesPending) {
  if (!onServer()) GTEST_SKIP() << "the server's index";
  st::Table late(desc::TST00900, &GRP);
  const std::string name = file("TST00900B.Kdt");
  const std::string index = "to_regclass('\"TST00900B__trgm_TST00901\"')";
  const auto options = [&] {
    return storedValue(dir, "SELECT coalesce(array_to_string(reloptions, ','), '') FROM pg_class WHERE oid = " + index);
  };
  const auto pendingPages = [&] { return storedValue(dir, "SELECT gin_clean_pending_list(" + index + ")"); };
  // Opened inside a transaction: the index on the fold of the column.
  ASSERT_TRUE(st::logout(5, {&grp})) << st::lastError().text;
  ASSERT_TRUE(late.open(name)) << late.error().text;
  ASSERT_TRUE(st::commit()) << st::lastError().text;
  EXPECT_EQ(options(), "gin_pending_list_limit=64");
  // As an earlier program left it: on the folded column, keeping entries
  // pending, some of them there.
  const std::string ops =
      storedValue(dir, "SELECT quote_ident(n.nspname) || '.gin_trgm_ops' FROM pg_extension e JOIN pg_namespace n ON "
                       "n.oid = e.extnamespace WHERE e.extname = 'pg_trgm'");
  ASSERT_FALSE(ops.empty());
  storedValue(dir, "ALTER TABLE \"TST00900B\" ADD COLUMN \"_fold_TST00901\" text COLLATE \"C\" GENERATED ALWAYS AS "
                   "(kvl_fold(\"TST00901\")) STORED");
  storedValue(dir, "DROP INDEX \"TST00900B__trgm_TST00901\"");
  storedValue(dir, "CREATE INDEX \"TST00900B__trgm_TST00901\" ON \"TST00900B\" USING gin (\"_fold_TST00901\" " + ops + ")");
  EXPECT_EQ(options(), "");
  for (const auto& [code, label] : {std::pair{"Oriente", "a"}, {"Occidente", "b"}, {"ORIENTAL", "c"}})
    ASSERT_NO_FATAL_FAILURE(add(code, label, &late));
  late.close();
  ASSERT_TRUE(late.open(name)) << late.error().text;
  EXPECT_EQ(options(), "gin_pending_list_limit=64");
  EXPECT_EQ(pendingPages(), "0") << "the entries pending were put in place by the open";
  // About 150 kB of entries: without the bound all of them would wait.
  ASSERT_TRUE(st::logout(5, {&late})) << st::lastError().text;
  for (int i = 0; i < 1000; ++i) ASSERT_NO_FATAL_FAILURE(add(("Zq" + std::to_string(i * 7919 % 100003)).c_str(), "z", &late));
  ASSERT_TRUE(st::commit()) << st::lastError().text;
  EXPECT_LE(std::stoi(pendingPages()), 9) << "the entries wait 64 kB at most";
  ASSERT_NO_FATAL_FAILURE(add("Suroriente", "d", &late));
  sameAsScan("rient", "a,c,d", late);
  sameAsScan("cciden", "b", late);
}

// A read within a budget stops once its statement has done that much work
// and says so; a store that cannot count reads whole; without a budget, or
// with enough, the rows are all there.
TEST_F(TextSearchTest, AReadWithinABudgetGivesUpWhenItRunsOut) {
  for (int i = 0; i < 200; ++i) ASSERT_NO_FATAL_FAILURE(add(("C" + std::to_string(i)).c_str(), "x"));
  const std::string sql = "SELECT m.\"TST00901\" FROM " + st::tableIn(grp, grp) + " AS m ORDER BY m._pos";
  const st::Cell shape[] = {st::Cell::Text};
  const bool counts = st::dialectOf(grp)->readsWithinBudget();
  EXPECT_EQ(counts, !onServer());
  struct Case {
    std::uint64_t steps;  // 0: no budget
    bool gives;
  };
  for (const Case c : {Case{0, true}, Case{1, !counts}, Case{100, !counts}, Case{10000000, true}}) {
    SCOPED_TRACE("steps " + std::to_string(c.steps));
    std::optional<st::ReadBudget> budget;
    if (c.steps) budget.emplace(c.steps);
    std::vector<st::SqlValue> cells;
    st::Error err;
    EXPECT_EQ(st::readRows(grp, sql, {}, shape, cells, err), c.gives) << err.text;
    if (c.gives) { EXPECT_EQ(cells.size(), 200u); }
    if (budget) { EXPECT_EQ(budget->spent(), !c.gives); }
    EXPECT_EQ(st::ReadBudget::current(), budget ? &*budget : nullptr);
  }
  EXPECT_EQ(st::ReadBudget::current(), nullptr);
  // A read after a spent budget is whole again.
  std::vector<st::SqlValue> cells;
  st::Error err;
  EXPECT_TRUE(st::readRows(grp, sql, {}, shape, cells, err)) << err.text;
  EXPECT_EQ(cells.size(), 200u);
}

}  // namespace
}  // namespace kvl::storage_schema
