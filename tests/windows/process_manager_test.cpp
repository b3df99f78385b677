// The timer-driven process: slices of items per tick, the percentage shown,
// how it ends (completed, nothing to do, items missing), Cancel and Pause.
#include <gtest/gtest.h>

#include "runtime/abc/windows/process_manager.h"
#include "runtime/ui/declare.h"
#include "ui/headless_fixture.h"

namespace kvl::process_manager_test {
namespace {

using namespace std::chrono_literals;
namespace d = ui::declare;

struct Row {
  int n = 0;
};

enum : ui::ControlId { kText = 1, kBar, kCancel, kPause };

ui::WindowModel ProgressModel() {
  ui::WindowModel m;
  m.title = "Proceso";
  m.controls = {d::String(kText, ""), d::Progress(kBar), d::Button(kCancel, "&Cancela"),
                d::Button(kPause, "&Pausa")};
  return m;
}

struct Counting : QueueProcessManagerClass<Row> {
  std::vector<std::string> ends;
  int taken = 0;
  void TakeRecord() override { ++taken; }
  void TakeCompleted() override {
    ends.push_back("completed");
    QueueProcessManagerClass::TakeCompleted();
  }
  void TakeNoRecords() override {
    ends.push_back("none");
    QueueProcessManagerClass::TakeNoRecords();
  }
  void TakeCancelled() override {
    ends.push_back("cancelled");
    QueueProcessManagerClass::TakeCancelled();
  }
};

Queue<Row> Rows(int n) {
  Queue<Row> q;
  for (int i = 1; i <= n; ++i) q.Add(Row{i});
  return q;
}

void Start(Counting& job, ui::Window& w, Queue<Row>& q, LONG perCycle) {
  job.SetWindow(&w);
  job.Init(q);
  job.SetProgressLimits(10, perCycle);
  job.SetControls("Procesado", kBar, kCancel, kText, kPause);
  job.Run();
}

TEST(QProcessManager, SlicesPerTickShowThePercentageAndEndCompleted) {
  ui::Window w(ProgressModel());
  Queue<Row> q = Rows(25);
  Counting job;
  Start(job, w, q, 10);
  std::vector<std::string> shown;
  std::vector<std::int64_t> bar;
  for (int tick = 0; tick < 3; ++tick) {
    job.Ask();
    shown.push_back(w.Value(kText));
    bar.push_back(w.Find(kBar)->progress);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"40% Procesado", "80% Procesado", "100% Procesado"}));
  EXPECT_EQ(bar, (std::vector<std::int64_t>{40, 80, 100}));
  EXPECT_EQ(job.ends, (std::vector<std::string>{"completed"}));
  EXPECT_EQ(job.taken, 25);
  EXPECT_EQ(job.ProgressCancelled, 1);
  job.Ask();  // ended: nothing more
  EXPECT_EQ(job.ends.size(), 1u);
}

TEST(QProcessManager, EmptyQueueAndLostRowsEndTheirOwnWay) {
  {
    ui::Window w(ProgressModel());
    Queue<Row> q;
    Counting job;
    Start(job, w, q, 10);
    job.Ask();
    EXPECT_EQ(job.ends, (std::vector<std::string>{"none"}));
    EXPECT_EQ(w.Value(kText), "0% Procesado");
  }
  {
    ui::Window w(ProgressModel());
    Queue<Row> q = Rows(25);
    Counting job;
    Start(job, w, q, 10);
    job.Ask();
    for (int i = 0; i < 10; ++i) q.Delete(1);  // the queue loses rows meanwhile
    job.Ask();
    EXPECT_EQ(job.ends, (std::vector<std::string>{"cancelled"}));
    EXPECT_LT(job.RecordsProcessed, job.RecordsToProcess);
  }
}

TEST(QProcessManager, ValidateRecordSkipsItemsButCountsThem) {
  struct Odd : Counting {
    int ValidateRecord() override { return Q->operator*().n % 2 == 0 ? 1 : 0; }
  };
  ui::Window w(ProgressModel());
  Queue<Row> q = Rows(6);
  Odd job;
  Start(job, w, q, 100);
  job.Ask();
  EXPECT_EQ(job.taken, 3);
  EXPECT_EQ(job.RecordsProcessed, 6);
  EXPECT_EQ(job.ends, (std::vector<std::string>{"completed"}));
}

class ProcessWindowTest : public ui::HeadlessFixture {};

TEST_F(ProcessWindowTest, RunsOnTheWindowTimerAndClosesAtTheEnd) {
  std::vector<std::string> ends;
  std::vector<std::string> texts;
  ui::START([&] {
    ui::Window w(ProgressModel());
    Queue<Row> q = Rows(25);
    Counting job;
    w.Open();
    Start(job, w, q, 10);
    job.SetTimer(1);
    job.Open();
    while (w.Accept()) {
      job.TakeEvent();
      if (w.Event() == ui::EventKind::Timer) texts.push_back(w.Value(kText));
    }
    ends = job.ends;
  });
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(5s));
  EXPECT_EQ(ends, (std::vector<std::string>{"completed"}));
  EXPECT_EQ(texts, (std::vector<std::string>{"40% Procesado", "80% Procesado", "100% Procesado"}));
}

TEST_F(ProcessWindowTest, PauseTwiceStaysPausedAndCancelEndsTheJob) {
  bool paused = false;
  std::vector<std::string> ends;
  ui::START([&] {
    ui::Window w(ProgressModel());
    Queue<Row> q = Rows(1000);
    Counting job;
    job.SetCloseWindow(false);
    w.Open();
    Start(job, w, q, 1);
    job.CloseWindowAtEnd = 0;
    job.SetTimer(100);
    job.Open();
    while (w.Accept()) {
      job.TakeEvent();
      paused = job.IsPaused();
      ends = job.ends;
    }
  });
  ASSERT_TRUE(server->WaitWindow("Proceso"));
  KVL_OK(server->Press("Proceso", "&Pausa"));
  KVL_OK(server->Press("Proceso", "&Pausa"));
  EXPECT_TRUE(paused);
  KVL_OK(server->Press("Proceso", "&Cancela"));
  EXPECT_EQ(ends, (std::vector<std::string>{"cancelled"}));
  KVL_OK(server->CloseBox("Proceso"));
}

}  // namespace
}  // namespace kvl
