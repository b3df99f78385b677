// The guarantor's data copied from the driver's taxi data and its texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "taxiday/day_fixture.h"
#include "taxis/guarantor.h"

namespace kvl::test::guarantor_test {
namespace {

// Checks two functions separately: GuarantorOf builds a Guarantor from the stored rows of a
// driver, and GuarantorTexts turns a Guarantor into nine display texts. The first test fills the
// struct by hand, so the layout is checked without tables; the second stores rows first and reads
// them back by driver number.
TEST(GuarantorTexts, Pictures) {
  struct Case {
    ULONG postcode, area;
    LONG phone;
    std::string postLine, phoneLine;
  };
  // The phone splits from the right into 2, 2 and up to 4 digits, padded with blanks: 345678 gives
  // 34-56-78. A zero phone and area leave 16 blanks, the width of the full picture.
  for (const Case& c : {Case{3400, 55, 345678, "03400 Toluca", "( 55)   34-56-78"},
                        Case{0, 0, 0, "      Toluca", std::string(16, ' ')},
                        Case{64000, 818, 83451234, "64000 Toluca", "(818) 8345-12-34"}}) {
    SCOPED_TRACE(c.postLine);
    taxis::Guarantor g{.city = "Toluca"};
    g.postcode = c.postcode;
    g.area = c.area;
    g.phone = c.phone;
    const std::vector<std::string> texts = taxis::GuarantorTexts(g);
    ASSERT_EQ(texts.size(), 9u);
    EXPECT_EQ(texts[4], c.postLine);
    EXPECT_EQ(texts[6], c.phoneLine);
  }
}

class GuarantorTest : public DayTest {};

TEST_F(GuarantorTest, CopiedFromTheTaxiDataWithCityAndState) {
  Store(Access::KVL01200, [] {
    CCIU.KVL01201 = 4;
    CCIU.KVL01202 = "Monterrey";
  });
  Store(Access::KVL20400, [] {
    DAOPE.KVL20401 = 1;
    DAOPE.KVL20412 = "Rosa Aval";
    DAOPE.KVL20413 = "Hidalgo 12";
    // This 4 matches the city row stored above, which is how the copy comes to say Monterrey.
    DAOPE.KVL20416 = 4;
    DAOPE.KVL20418 = 3400;
    DAOPE.KVL20423 = "Factura";
  });
  const taxis::Guarantor g = taxis::GuarantorOf(1);
  EXPECT_EQ(g.name, "Rosa Aval");
  EXPECT_EQ(g.street, "Hidalgo 12");
  EXPECT_EQ(g.city, "Monterrey");
  EXPECT_EQ(g.state, "");
  EXPECT_EQ(g.document, "Factura");
  const taxis::Guarantor none = taxis::GuarantorOf(2);
  EXPECT_EQ(taxis::GuarantorTexts(none)[0], "") << "a driver without taxi data";
  EXPECT_EQ(none.postcode, 0u);
}

}  // namespace
}  // namespace kvl::test
