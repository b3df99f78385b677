// The workshop reports' tests: orders with their task and part lines, and
// the catalogs they name, stored as another station stores them; the tables
// the runs read open on the test's thread; the lines of printed pages.
#pragma once

#include <string>
#include <vector>

#include "runtime/abc/files/open_tables.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"
#include "runtime/report/page.h"
#include "tables/articles.h"
#include "wolist/wolist_fixture.h"

namespace kvl::test {

class WorkshopReportsTest : public WorkOrdersTest {
 protected:
  void SetUp() override {
    WorkOrdersTest::SetUp();
    for (AccessRef t : kTables) ASSERT_EQ(t->TryOpen(), Level::Benign);
  }
  void TearDown() override {
    for (AccessRef t : kTables) t->Close();
    WorkOrdersTest::TearDown();
  }
  static constexpr AccessRef kTables[] = {Access::KVL09800, Access::KVL09910, Access::KVL09900,
                                          Access::KVL09100, Access::KVL05100, Access::KVL01600,
                                          Access::KVL03210, Access::KVL03310, Access::KVL00400};

  // A task line with its mechanic, dates, labour and recorded hours.
  void StoreWork(ULONG order, ULONG task, ULONG mechanic, ULONG delivered, const char* labour, ULONG hours) {
    Store(Access::KVL09910, [&] {
      TMAN.KVL09911 = order;
      TMAN.KVL09912 = task;
      TMAN.KVL09913 = mechanic;
      TMAN.KVL09914 = 80010;
      TMAN.KVL09915 = delivered;
      TMAN.KVL09916 = Number::Parse(labour);
      TMAN.KVL09917 = hours;
    });
  }
  void StoreParts(ULONG order, ULONG article, const char* key, const char* quantity, const char* cost,
                  const char* total) {
    Store(Access::KVL09900, [&] {
      RMAN.KVL09901 = order;
      RMAN.KVL09903 = article;
      RMAN.KVL09903A = key;
      RMAN.KVL09904 = Number::Parse(quantity);
      RMAN.KVL09905 = Number::Parse(cost);
      RMAN.KVL09906 = Number::Parse(total);
    });
  }
  void StoreArticle(ULONG number, const char* key, const char* name) {
    Store(Access::KVL05100, [&] {
      ART.KVL05101 = number;
      ART.KVL05101A = key;
      ART.KVL05103 = name;
    });
  }
  void StoreEstimate(ULONG id, const char* name, ULONG hours) {
    Store(Access::KVL09100, [&] {
      TMTO.KVL09101 = id;
      TMTO.KVL09102 = name;
      TMTO.KVL09108 = hours;
    });
  }
};

// The pages' lines, blanks between words squeezed to one.
inline std::vector<std::string> PageLines(const report::Pages& pages) {
  std::vector<std::string> out;
  for (const report::Page& p : pages) {
    const std::string page = report::ReadingText(p);
    std::size_t from = 0;
    while (from <= page.size()) {
      const std::size_t end = std::min(page.find('\n', from), page.size());
      std::string line;
      for (char c : page.substr(from, end - from))
        if (c != ' ' || (!line.empty() && line.back() != ' ')) line += c;
      line = std::string(text::Clip(line));
      from = end + 1;
      if (!line.empty()) out.push_back(line);
    }
  }
  return out;
}

}  // namespace kvl::test
