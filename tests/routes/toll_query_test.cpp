// The toll cost of a route: the sums per truck class, the booths read for a
// route, and the query window as a user sees it.
#include <gtest/gtest.h>

#include "runtime/abc/windows/window_manager.h"
#include "tests/routes/routes_fixture.h"

namespace kvl::test::toll_query_test {
namespace {

TollBooth Booth(ULONG id, bool tag, std::vector<std::string> fees) {
  TollBooth b;
  b.id = id;
  b.tag = tag;
  for (std::size_t k = 0; k < fees.size(); ++k) b.fees[k] = Number::Parse(fees[k]);
  return b;
}

std::vector<std::string> Texts(const Decimal<13, 2> (&sums)[kTollClasses]) {
  std::vector<std::string> out;
  for (const auto& s : sums) out.push_back(s.ToString());
  return out;
}

// Per class: untagged booths to cash, tagged ones to the tag, all to the
// total; a booth listed twice counts twice; the sums are exact and may pass
// what one booth's fee can hold.
TEST(TollSums, CashTagAndTotalPerClass) {
  struct Case {
    std::string name;
    std::vector<TollBooth> booths;
    std::vector<std::string> cash, tag, total;
  };
  const std::vector<std::string> zero(5, "0.00");
  const Case cases[] = {
      {"no booths", {}, zero, zero, zero},
      {"one in cash", {Booth(1, false, {"10.10", "20.20", "30.30", "40.40", "50.50"})},
       {"10.10", "20.20", "30.30", "40.40", "50.50"}, zero, {"10.10", "20.20", "30.30", "40.40", "50.50"}},
      {"one by tag", {Booth(1, true, {"10.10", "20.20", "30.30", "40.40", "50.50"})}, zero,
       {"10.10", "20.20", "30.30", "40.40", "50.50"}, {"10.10", "20.20", "30.30", "40.40", "50.50"}},
      {"a booth twice", {Booth(1, false, {"5", "6", "7", "8", "9"}), Booth(1, false, {"5", "6", "7", "8", "9"})},
       {"10.00", "12.00", "14.00", "16.00", "18.00"}, zero, {"10.00", "12.00", "14.00", "16.00", "18.00"}},
      {"mixed",
       {Booth(1, false, {"100", "0", "0.01", "1", "2"}), Booth(2, true, {"50", "1", "0.02", "0", "3"}),
        Booth(3, false, {"0.5", "0", "0", "0", "4"})},
       {"100.50", "0.00", "0.01", "1.00", "6.00"},
       {"50.00", "1.00", "0.02", "0.00", "3.00"},
       {"150.50", "1.00", "0.03", "1.00", "9.00"}},
      {"beyond one fee's width",
       {Booth(1, false, {"999999999.99"}), Booth(2, true, {"999999999.99"}), Booth(3, false, {"999999999.99"})},
       {"1999999999.98", "0.00", "0.00", "0.00", "0.00"},
       {"999999999.99", "0.00", "0.00", "0.00", "0.00"},
       {"2999999999.97", "0.00", "0.00", "0.00", "0.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TollCost cost = SumTolls(c.booths);
    EXPECT_EQ(cost.booths.size(), c.booths.size());
    EXPECT_EQ(Texts(cost.cash), c.cash);
    EXPECT_EQ(Texts(cost.tag), c.tag);
    EXPECT_EQ(Texts(cost.total), c.total);
  }
}

class TollQueryTest : public RoutesTest {};

// The booths of one route in the order linked, a booth linked twice read
// twice, a link to a booth no longer there skipped, another route's left
// out; only the fees of 5 to 9 axles are read.
TEST_F(TollQueryTest, ReadsTheRoutesStoredBoothsInLinkOrder) {
  StoreBooth(1, "C1", "Caseta Uno", false, {"1", "2", "3", "4", "5"});
  StoreBooth(2, "C2", "Caseta Dos", true, {"10", "20", "30", "40", "50"});
  StoreBooth(3, "C3", "Caseta Tres", false, {"100", "100", "100", "100", "100"});
  LinkBooth(7, 2);
  LinkBooth(8, 3);  // another route
  LinkBooth(7, 1);
  LinkBooth(7, 9);  // no such booth
  LinkBooth(7, 2);
  const TollCost cost = RouteTolls(7);
  std::vector<std::string> read;
  for (const TollBooth& b : cost.booths) read.push_back(std::to_string(b.id) + " " + b.key + " " + b.description);
  EXPECT_EQ(read, (std::vector<std::string>{"2 C2 Caseta Dos", "1 C1 Caseta Uno", "2 C2 Caseta Dos"}));
  EXPECT_EQ(Texts(cost.cash), (std::vector<std::string>{"1.00", "2.00", "3.00", "4.00", "5.00"}));
  EXPECT_EQ(Texts(cost.tag), (std::vector<std::string>{"20.00", "40.00", "60.00", "80.00", "100.00"}));
  EXPECT_EQ(Texts(cost.total), (std::vector<std::string>{"21.00", "42.00", "63.00", "84.00", "105.00"}));
  EXPECT_TRUE(RouteTolls(9).booths.empty());
}

// The window: the route named, one row per link with its five fees and
// "SI"/"NO", the three rows of sums ten wide with thousands grouped;
// "&Cierra", with its tip, closes it.
TEST_F(TollQueryTest, WindowShowsTheBoothsAndTheirSums) {
  StoreBooth(1, "C1", "Caseta Uno", false, {"1", "2", "3", "4", "1234.5"});
  StoreBooth(2, "C2", "Caseta Dos", true, {"10", "20", "30", "40", "50"});
  LinkBooth(7, 1);
  LinkBooth(7, 2);
  const std::string title = "Consulta Casetas de Cobro";
  ui::START([] { ConsultaCasetasCobro(7, "MTY", "Monterrey - Laredo"); });
  ASSERT_TRUE(server->WaitWindow(title));
  ASSERT_TRUE(server->Settle());
  ASSERT_EQ(server->RowCount(title, "?Casetas"), 2);
  EXPECT_EQ(ListCell(*server, title, 1, 3, "?Casetas"), "Caseta Uno");
  EXPECT_EQ(ListCell(*server, title, 1, 8, "?Casetas"), "1,234.50");
  EXPECT_EQ(ListCell(*server, title, 1, 9, "?Casetas"), "NO");
  EXPECT_EQ(ListCell(*server, title, 2, 9, "?Casetas"), "SI");
  EXPECT_EQ(Shown(title, "Efectivo:5"), "1.00");
  EXPECT_EQ(Shown(title, "IAVE:9"), "50.00");
  EXPECT_EQ(Shown(title, "TOTAL:9"), "1,284.50");
  EXPECT_EQ(Shown(title, "TOTAL:7"), "33.00");
  EXPECT_EQ(server->State(title, "Efectivo:5")->text, "      1.00");
  EXPECT_EQ(server->State(title, "TOTAL:9")->text, "  1,284.50") << "ten wide";
  std::string closeTip;
  ui::ForEachControl(*server->Snapshot(title), [&](const ui::Control& c) {
    if (c.text == "&Cierra") closeTip = c.tip;
    return closeTip.empty();
  });
  EXPECT_EQ(closeTip, "Cierra la Ventana");
  KVL_OK(server->Press(title, "&Cierra"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
}

}  // namespace
}  // namespace kvl::test
