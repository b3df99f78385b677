// The generator refuses declarations that would make wrong tables, saying
// where and why.
#include <fstream>
#include <iterator>

#include "fixture.h"
#include "runtime/core/process.h"

namespace kvl::storage_schema::schemagen_test {
namespace {

// Runs the real kvl_schemagen executable as a child process on small declarations and judges it
// from outside, by its exit code, its error text and the files it leaves. The helper writes the
// source into the fixture's folder and launches the generator with an output folder beside it. One
// test feeds it a table of faulty texts, most of them built on a shared opening, while the others
// give it good ones and look at what was generated.
class Generator : public StorageTest {
 protected:
  kvl::process::Result run(const std::string& source) {
    // The stream is a temporary that closes at the end of this statement, so the whole text is on
    // disk before the generator starts. Each call overwrites the previous source, which lets one
    // test run many cases.
    std::ofstream(dir / "bad.kdd") << source;
    return kvl::process::Run(std::string(KAVREL_BIN_DIR) + "/kvl_schemagen",
                             {"--out", (dir / "out").string(), "--name", "bad", (dir / "bad.kdd").string()});
  }
};

constexpr const char* kParent =
    "TABLE PAD00100 PAD SLOT GLO:COM[1] VERSION 0\n"
    "  PAD00101 ULONG\n"
    "  PAD00102 STRING(20)\n";

TEST_F(Generator, ErrorsNameTheLineAndTheFault) {
  struct Case {
    std::string source;
    const char* message;
  } cases[] = {
      {std::string(kParent) + "  KEY PK PRIMARY \"x\" BY PAD00109\nEND\n", "bad.kdd:4: error: key component 'PAD00109' is not a field"},
      {std::string(kParent) + "  PAD00102 LONG\nEND\n", "field 'PAD00102' declared twice"},
      {std::string(kParent) + "  KEY AK UNIQUE \"x\" BY PAD00101 AUTO\nEND\n", "only a PRIMARY key is autonumbered"},
      {std::string(kParent) + "  KEY PK PRIMARY \"x\" BY PAD00102 AUTO\nEND\n", "an autonumbered component is a number"},
      {std::string(kParent) + "  REL HIJ00100 HIJ:FK CASCADE RESTRICT LINK PAD00101=HIJ00101\nEND\n", "dependant table HIJ00100 is not declared"},
      {std::string(kParent) + "  OTRO:PAD00103 BYTE\nEND\n", "does not carry the prefix PAD"},
      {std::string(kParent) + "  PAD00103 DECIMAL(20,2)\nEND\n", "at most 18 digits"},
      {std::string(kParent) + "  PAD00103 FLOAT\nEND\n", "unknown type 'FLOAT'"},
      {std::string(kParent) + "  CHECK PAD00102 \"Nombre\" MAX 10\nEND\n", "MAX and RANGE check numbers"},
      {std::string(kParent) + "  KEY PK PRIMARY \"x\" BY PAD00101\n", "without END"},
      {"TABLE PAD00100 PAD VERSION 0\n  PAD00101 ULONG\nEND\n", "has no SLOT"},
      {std::string(kParent) + "END\nTABLE HIJ00100 HIJ SLOT GLO:COM[2] VERSION 0\n  HIJ00101 STRING(4)\n"
                              "  KEY FK DUP \"x\" BY HIJ00101\nEND\nALIAS PAD90100 APAD OF PAD00100\n"
                              "  REL HIJ00100 HIJ:FK CASCADE CASCADE LINK PAD00101=HIJ00101\nEND\n",
       "linked fields PAD00101 and HIJ00101 are of different kinds"},
      {std::string(kParent) + "  PAD00103 BYTE \"1 = Impreso\" DIM(2)\nEND\n", "bad.kdd:4: error: after the type, DIM(n) and the meaning nothing may follow"},
      {std::string(kParent) + "  PAD00103 BYTE \"a\" \"b\"\nEND\n", "after the type, DIM(n) and the meaning nothing may follow"},
      {std::string(kParent) + "  PAD00103 STRING(4) \"ruta C:\\\"\nEND\n", "a field's meaning does not end in '\\'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    auto r = run(c.source);
    // A generator that could not be launched stops the test here, so it is not mistaken for a
    // refusal.
    ASSERT_TRUE(r.started) << r.error;
    EXPECT_EQ(r.exitCode, 1);
    // The message is only a part of the error output, so a case may leave out the file and line.
    EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
  }
}

TEST_F(Generator, AGoodDeclarationWritesItsSources) {
  auto r = run(std::string(kParent) + "  KEY PK PRIMARY \"Por Clave\" BY PAD00101 AUTO\nEND\n");
  ASSERT_TRUE(r.Ok()) << r.errors;
  // Only the header goes into the tables subfolder; the sources and the schema header sit directly
  // under out.
  EXPECT_TRUE(fs::exists(dir / "out" / "tables" / "bad.h"));
  EXPECT_TRUE(fs::exists(dir / "out" / "bad.cpp"));
  EXPECT_TRUE(fs::exists(dir / "out" / "bad_schema.h"));
  EXPECT_TRUE(fs::exists(dir / "out" / "bad_registry.cpp"));
}

// A field's meaning reaches the generated header as a comment beside its
// member, for plain fields, arrays and fields of a group alike; quotes, '#'
// and accented letters inside the text stay as written.
TEST_F(Generator, FieldMeaningsBecomeCommentsBesideTheMembers) {
  auto r = run(
      "TABLE PAD00100 PAD SLOT GLO:COM[1] VERSION 0\n"
      "  PAD00101 ULONG                    \"Identificador\"\n"
      "  PAD00102 BYTE                     \"1 = Impreso, 0 = No\"  # a comment after it\n"
      "  PAD00103 DECIMAL(11,2) DIM(3)     \"Importe por periodo (\"\"Saldo\"\") # 1..3\"\n"
      "  PAD00104 STRING(4)\n"
      "  GROUP SEG DIM(2)\n"
      "    PAD00105 LONG                   \"Fecha de operación\"\n"
      "    PAD00106 USHORT\n"
      "  END\n"
      "END\n");
  ASSERT_TRUE(r.Ok()) << r.errors;
  std::ifstream in(dir / "out" / "tables" / "bad.h");
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::string header((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Each text ends in a newline, so PAD00102 also shows that the '#' comment after its closing
  // quote is dropped, and PAD00104 that a field without a meaning gets no comment.
  for (const char* line : {
           "  kvl::ULONG PAD00101{};  // Identificador\n",
           "  kvl::BYTE PAD00102{};  // 1 = Impreso, 0 = No\n",
           "  kvl::Array<kvl::Decimal<11, 2>, 3> PAD00103{};  // Importe por periodo (\"Saldo\") # 1..3\n",
           "  kvl::Str<4> PAD00104{};\n",
           "    kvl::LONG PAD00105{};  // Fecha de operación\n",
           "    kvl::USHORT PAD00106{};\n",
       }) {
    EXPECT_NE(header.find(line), std::string::npos) << "missing: " << line << "in:\n" << header;
  }
}

}  // namespace
}  // namespace kvl::storage_schema
