// Substitution notes: the replaced document is the one the substitute's
// note names, of any type and folio width; texts in another form are
// listed and change nothing; a rerun gives the same notes; a failed save
// leaves no note of the run.
#include <gtest/gtest.h>

#include "cleanup/cleanup_fixture.h"
#include "runtime/core/picture.h"

namespace kvl::test::substitution_test {
namespace {

namespace cu = cleanup;

std::string Substitutes(const std::string& type, ULONG folio) {
  return "ESTE DOCUMENTO CANCELA Y SUSTITUYE AL DOCUMENTO " + type + Format(folio, Picture::Of("n_6"));
}

class SubstitutionTest : public CleanupTest {
 protected:
  void SetUp() override {
    CleanupTest::SetUp();
    Type("F", "Factura");
    Type("FB", "Factura de Servicio");
  }
};

TEST_F(SubstitutionTest, TheNoteNamesTheReplacedDocumentWhateverItsTypeAndWidth) {
  Doc({.type = "F", .folio = 123, .date = Jan(4), .cancelled = 1, .details = false});
  Doc({.type = "FB", .folio = 7, .date = Jan(5), .details = false});
  Doc({.type = "F", .folio = 123456, .date = Jan(6), .cancelled = 1, .details = false});
  Doc({.type = "F", .folio = 12345, .date = Jan(6), .details = false});  // what five digits of 123456 name
  Doc({.type = "FA", .folio = 456, .notes = Substitutes("F", 123) + " POR ERROR", .details = false});
  Doc({.type = "FA", .folio = 457, .notes = Substitutes("FB", 7), .details = false});
  Doc({.type = "FA", .folio = 458, .notes = Substitutes("F", 123456), .details = false});
  const cu::SubstitutionRun run = cu::WriteSubstitutionNotes();
  ASSERT_TRUE(run.failure.empty()) << run.failure;
  EXPECT_EQ(Notes("F", 123), cu::SubstitutedText("FA", 456));
  EXPECT_EQ(Notes("F", 123), "ESTE DOCUMENTO FUE SUSTITUIDO POR EL DOCUMENTO FA   456");
  EXPECT_EQ(Notes("FB", 7), cu::SubstitutedText("FA", 457));
  EXPECT_EQ(Notes("F", 123456), cu::SubstitutedText("FA", 458));
  EXPECT_EQ(Notes("F", 12345), "") << "no five-digit guess";
  ASSERT_EQ(run.updated.size(), 3u);
  // In substituted type and folio order, with the cancelled flag.
  const auto row = [](const cu::SubstitutedDocument& d) {
    return d.type + " " + std::to_string(d.folio) + " " + d.byType + " " + std::to_string(d.byFolio) + " " +
           d.cancelled;
  };
  EXPECT_EQ(row(run.updated[0]), "F 123 FA 456 SI");
  EXPECT_EQ(row(run.updated[1]), "F 123456 FA 458 SI");
  EXPECT_EQ(row(run.updated[2]), "FB 7 FA 457 NO");
  EXPECT_EQ(run.updated[0].date, Jan(4));
  EXPECT_TRUE(run.unread.empty());
  // A second run writes the same notes and lists the same documents.
  const cu::SubstitutionRun again = cu::WriteSubstitutionNotes();
  ASSERT_EQ(again.updated.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(row(again.updated[i]), row(run.updated[i]));
  EXPECT_EQ(Notes("F", 123), cu::SubstitutedText("FA", 456));
}

TEST_F(SubstitutionTest, TextsInAnotherFormAreListedAndChangeNothing) {
  Doc({.type = "F", .folio = 12, .notes = "ORIGINAL", .details = false});
  Doc({.type = "F", .folio = 99, .notes = "ORIGINAL", .details = false});
  struct Case {
    ULONG folio;
    std::string notes;
    const char* goods;  // a goods line, or none
    bool listed;
  };
  const Case cases[] = {
      {1, "CANCELA A LA FACTURA 12", nullptr, true},             // digits, no note: never guessed
      {2, "se cancela y sustituye al documento F 12", nullptr, false},  // lower case: not searched
      {3, Substitutes("F", 55), nullptr, true},                  // names a document not stored
      {4, "", "CANCELA F 12", true},                              // a goods line in another form
      {5, "CANCELA 99", "CANCELA F 12", true},                    // the notes hold the word: lines not read
  };
  for (const Case& c : cases) {
    Doc({.folio = c.folio, .notes = c.notes, .details = false});
    if (c.goods) GoodsLine("FA", c.folio, c.goods);
  }
  const cu::SubstitutionRun run = cu::WriteSubstitutionNotes();
  ASSERT_TRUE(run.failure.empty()) << run.failure;
  EXPECT_TRUE(run.updated.empty());
  std::vector<std::string> listed;
  for (const Case& c : cases)
    if (c.listed) listed.push_back("FA " + std::to_string(c.folio));
  EXPECT_EQ(run.unread, listed);
  EXPECT_EQ(Notes("F", 12), "ORIGINAL");
  EXPECT_EQ(Notes("F", 99), "ORIGINAL");
}

TEST_F(SubstitutionTest, AFailedSaveLeavesNoNoteOfTheRun) {
  Doc({.type = "F", .folio = 10, .notes = "A", .details = false});
  Doc({.type = "F", .folio = 11, .notes = "B", .details = false});
  Doc({.type = "FA", .folio = 1, .notes = Substitutes("F", 10), .details = false});
  Doc({.type = "FA", .folio = 2, .notes = Substitutes("F", 11), .details = false});
  ExecOwn("CREATE TRIGGER refused BEFORE UPDATE ON KVL02800 WHEN NEW.KVL02802 = 11 "
          "BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  const cu::SubstitutionRun run = cu::WriteSubstitutionNotes();
  ExecOwn("DROP TRIGGER refused");
  EXPECT_NE(run.failure.find("No se pudo actualizar tabla de documentos (F 11)"), std::string::npos) << run.failure;
  EXPECT_NE(run.failure.find("No se guardó ninguna nota."), std::string::npos);
  EXPECT_TRUE(run.updated.empty());
  EXPECT_EQ(Notes("F", 10), "A");
  EXPECT_EQ(Notes("F", 11), "B");
}

}  // namespace
}  // namespace kvl::test
