// The loan voucher: two copies of the loan, each with its heading, one row
// per stored line (eight rows at least, blank ones ruled), and the
// signatures closing each copy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/report_fixture.h"
#include "runtime/report/page.h"
#include "tests/tools/tools_fixture.h"

namespace kvl::test::voucher_test {
namespace {

class VoucherTest : public ToolsTest {
 protected:
  void SetUp() override {
    ToolsTest::SetUp();
    StoreCollaborator(3, "Juan Pérez");
    for (ULONG t = 1; t <= 12; ++t) StoreTool(t, "Llave española " + std::to_string(t));
  }
  tools::Voucher Fill(ULONG loan, Str<100>& title) {
    OpenTables open(CribTables());
    EXPECT_TRUE(Fetch(KVL09600::PKID_PRESTAMO, {loan}));
    tools::Voucher v;
    tools::FillVoucher(v, title);
    return v;
  }
  // Each row "copy.row tool economic", the loan's values checked on every one.
  static std::vector<std::string> Rows(const tools::Voucher& v, ULONG loan) {
    std::vector<std::string> out;
    for (const tools::VoucherRow& r : v.Rows()) {
      EXPECT_EQ(r.QPRESTAMO, loan);
      EXPECT_EQ(r.QNCOLABORA, 3u);
      EXPECT_EQ(r.QACOLABORA.View(), "Juan Pérez");
      out.push_back(std::to_string(r.QTIPO) + "." + std::to_string(r.QRENGLON) + " " + std::to_string(r.QHERRAMIENTA) +
                    " " + std::string(r.QNECONOMICO.Clip()));
    }
    return out;
  }
  static std::vector<std::string> Expected(const std::vector<std::string>& lines, std::size_t rows) {
    std::vector<std::string> out;
    for (int copy = 1; copy <= 2; ++copy)
      for (std::size_t i = 0; i < rows; ++i)
        out.push_back(std::to_string(copy) + "." + std::to_string(i + 1) + " " + (i < lines.size() ? lines[i] : "0 "));
    return out;
  }
};

// Three lines and five blank rows a copy; a line whose tool is gone keeps
// its id; more than eight lines all print, none cut.
TEST_F(VoucherTest, EveryLineInBothCopiesAndBlankRowsUpToEight) {
  StoreLoan(7, 0, 80010, 3, {{1, 80010}, {99, 80011}, {2, 80012, 80005, 2}});
  std::vector<LineRow> many;
  for (ULONG t = 1; t <= 10; ++t) many.push_back({t, 80020});
  StoreLoan(8, 0, 80020, 3, many);
  const struct {
    const char* what;
    ULONG loan;
    std::vector<std::string> lines;
    std::size_t rows;
  } cases[] = {
      {"three lines", 7, {"1 E-1", "99 ", "2 E-2"}, 8},
      {"ten lines", 8, {"1 E-1", "2 E-2", "3 E-3", "4 E-4", "5 E-5", "6 E-6", "7 E-7", "8 E-8", "9 E-9", "10 E-10"}, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Str<100> title;
    const tools::Voucher v = Fill(c.loan, title);
    EXPECT_EQ(title.View(), "Vale de Prestamos de Herramientas");
    EXPECT_EQ(Rows(v, c.loan), Expected(c.lines, c.rows));
  }
}

// Printed: both copies with the same heading, each closed by its signatures.
TEST_F(VoucherTest, ThePagesHoldTwoSignedCopies) {
  std::vector<LineRow> lines;
  for (ULONG t = 1; t <= 12; ++t) lines.push_back({t, 80020});
  StoreLoan(9, 0, 80020, 3, lines);
  for (std::size_t count : {std::size_t{3}, std::size_t{12}}) {
    SCOPED_TRACE(count);
    Empty(Access::KVL09610);
    for (std::size_t i = 0; i < count; ++i) StoreLine(9, lines[i]);
    Str<100> title;
    tools::Voucher v = Fill(9, title);
    ScriptedUi ui;
    ui.answers = {1};
    RecordingPrinter printer;
    tools::PrintVoucher(v, std::string(title.Clip()), ui, printer);
    ASSERT_FALSE(ui.previewed.empty());
    int headings = 0, signatures = 0, toolRows = 0;
    for (const report::Page& page : ui.previewed)
      for (const std::string& t : page.Texts()) {
        headings += text::Clip(t) == "Vale de Prestamos de Herramientas";
        signatures += text::Clip(t) == "Recibió";
        toolRows += t.rfind("Llave española ", 0) == 0;
      }
    EXPECT_EQ(headings, 2);
    EXPECT_EQ(signatures, 2);
    EXPECT_EQ(toolRows, static_cast<int>(2 * count));
    if (count <= 8) { EXPECT_EQ(ui.previewed.size(), 1u) << "both copies on one page"; }
  }
}

}  // namespace
}  // namespace kvl::test
