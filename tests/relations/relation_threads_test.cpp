// Two relations run at once on two threads, as two windows of the menu run
// them: each fills and prints its own rows and heading lines, whatever the
// other does meanwhile.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "relations/relation_fixture.h"
#include "report/report_fixture.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/ui/thread.h"

namespace kvl::test::relation_threads_test {
namespace {

// Each thread opens its own tables, fills a relation from its selection, waits until the other has
// filled too, and only then prints to a scripted screen and recording printer, copying the printed
// texts and the row count into its ThreadRun. The wait makes both lists exist at once, so rows or
// headings shared between threads would show up in the wrong run. The test's thread reads the two
// runs only after the done counter reaches 2.
struct ThreadRun {
  relations::Selection selection;
  std::vector<std::string> texts;  // what its relation printed
  std::size_t rows = 0;
};

TEST_F(RelationTest, TwoRunsOnTwoThreadsKeepTheirRowsAndHeadings) {
  Movement({.office = "MTY", .trip = 1, .total = "100.00"});
  Movement({.office = "MTY", .trip = 2, .total = "200.00"});
  Advance(7, kDay, 2, "300.00", "Viáticos");
  ThreadRun expenses{.selection = {.kind = "Gastos", .payment = "Todos"}};
  ThreadRun advances{.selection = {.kind = "Anticipos", .grouping = "Operador", .state = "Pendientes"}};
  // Empties the list on the test's own thread, so that the closing check of 0 records can only
  // fail through rows the two runs put there.
  relations::Data().QIMPRIME.Free();
  std::atomic<int> filled{0}, done{0};
  for (ThreadRun* run : {&expenses, &advances})
    ui::START([run, &filled, &done] {
      {
        const OpenTables open({Access::KVL03910, Access::KVL03920, Access::KVL03930, Access::KVL03940,
                               Access::KVL03950, Access::KVL03800, Access::KVL03820, Access::KVL03600,
                               Access::KVL03210, Access::KVL03310, Access::KVL03400, Access::KVL03100,
                               Access::KVL00400});
        relations::Fill(run->selection, relations::Data());
        // Both lists filled before either prints.
        ++filled;
        while (filled < 2) std::this_thread::yield();
        ScriptedUi ui;
        ui.answers = {1};
        RecordingPrinter printer;
        relations::Print(relations::Data(), ui, printer);
        run->rows = relations::Data().QIMPRIME.Records();
        for (const report::Page& p : ui.previewed)
          for (const std::string& t : p.Texts()) run->texts.emplace_back(text::Clip(text::TrimLeft(t)));
      }
      // Counted after the inner block has ended, so the tables are closed and the run's texts are
      // complete before the test's thread sees 2.
      ++done;
    });
  // Waits at most 1000 times 10 ms, about ten seconds, so a run that hangs fails the test instead
  // of blocking it.
  for (int i = 0; i < 1000 && done < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(done, 2);
  const auto has = [](const ThreadRun& r, const std::string& t) { return std::count(r.texts.begin(), r.texts.end(), t); };
  EXPECT_EQ(expenses.rows, 2u);
  EXPECT_EQ(has(expenses, "Relación de Gastos ordenado por Fecha ( Todos )"), 1);
  EXPECT_EQ(has(expenses, "300.00"), 2) << "the day's sum and the grand total of the two movements";
  // The text belongs to the advance alone; finding it here would mean the other thread's row was
  // printed.
  EXPECT_EQ(has(expenses, "Viáticos"), 0);
  EXPECT_EQ(advances.rows, 1u);
  EXPECT_EQ(has(advances, "Relación de Anticipos ordenado por Operador ( Pendientes )"), 1);
  EXPECT_EQ(has(advances, "(2) Pedro López"), 1);
  EXPECT_EQ(has(advances, "Viáticos"), 1);
  EXPECT_EQ(has(advances, "100.00"), 0);
  // The test's own thread has rows of neither.
  EXPECT_EQ(relations::Data().QIMPRIME.Records(), 0u);
}

}  // namespace
}  // namespace kvl::test
