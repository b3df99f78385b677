// The collaborators tests' fixture, over the dictionary tests' one.
#include "collaborators_fixture.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "../common/services_fixture.cpp"
#include "kavrel_managers.h"
#include "runtime/core/text.h"
#include "runtime/ui/thread.h"

namespace kvl::test {

namespace {

class CapturingPrinter : public report::PrinterDevice {
 public:
  explicit CapturingPrinter(PrintedJobs& jobs) : jobs_(jobs) {}
  bool SupportsCopies() const override { return true; }
  int Copies() const override { return copies_; }
  void SetCopies(int copies) override { copies_ = copies; }
  bool PrintJob(const report::Pages& pages, int, const std::string&) override {
    std::lock_guard l(jobs_.lock);
    jobs_.jobs.push_back(pages);
    return true;
  }

 private:
  PrintedJobs& jobs_;
  int copies_ = 1;
};

std::string Clipped(std::string_view s) { return std::string(text::Clip(text::TrimLeft(s))); }

}  // namespace

bool ProcedureRun::Wait() const {
  for (int i = 0; i < 500 && response < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return response >= 0;
}

void CollaboratorsTest::SetUp() {
  DataTest::SetUp();
  errors.SetSink(&boxes);
  server = std::make_shared<ui::HeadlessServer>();
  ui::SetWindowServer(server);
  savedGlobals = GLO;
  GLO.NOMBRE = "Transportes Uno";
  GLO.USUACLAENTRO = 7;
  GLO.ENTROSUPER = 1;
  report::SetPrinterFactory([this] { return std::make_unique<CapturingPrinter>(printed); });
}

void CollaboratorsTest::TearDown() {
  EXPECT_TRUE(server->Shutdown()) << "procedure threads still running";
  ui::SetWindowServer(nullptr);
  report::SetPrinterFactory(nullptr);
  GLO = savedGlobals;
  DataTest::TearDown();
}

void CollaboratorsTest::AddType(ULONG id, const std::string& description) {
  Access::KVL01500->Open();
  Access::KVL01500->ClearBuffer();
  TCOL.KVL01501 = id;
  TCOL.KVL01502 = description;
  ASSERT_EQ(Access::KVL01500->TryInsert(), Level::Benign);
  Access::KVL01500->Close();
}

void CollaboratorsTest::AddCollaborator(ULONG id, const std::string& name, ULONG type, const std::string& shortName) {
  Access::KVL01600->Open();
  Access::KVL01600->ClearBuffer();
  COL.KVL01601 = id;
  COL.KVL01602 = name;
  COL.KVL01603 = type;
  COL.KVL01604 = shortName;
  ASSERT_EQ(Access::KVL01600->TryInsert(), Level::Benign);
  Access::KVL01600->Close();
}

void CollaboratorsTest::AddTyreServiceType(ULONG type) {
  FileManager& f = *Access::KVL04700;
  f.Open();
  f.ClearBuffer();
  FillRecord(f.Desc(), f.Buffer());
  f.Stored().fields[static_cast<std::size_t>(f.FieldNumber("KVL04705") - 1)].setInt(f.Buffer(), type);
  ASSERT_EQ(f.TryInsert(), Level::Benign);
  f.Close();
}

std::string CollaboratorsTest::Stored(ULONG id, const char* field) {
  FileManager& f = *Access::KVL01600;
  f.Open();
  f.ClearBuffer();
  COL.KVL01601 = id;
  std::string value = "<none>";
  if (f.TryFetch(KVL01600::PKID_COLABORADOR) == Level::Benign) {
    const storage::FieldDesc& d = f.Stored().fields[static_cast<std::size_t>(f.FieldNumber(field) - 1)];
    value = storage::IsText(d.type) ? std::string(text::Clip(d.getText(f.Buffer()))) : std::to_string(d.getInt(f.Buffer()));
  }
  f.Close();
  return value;
}

std::string CollaboratorsTest::StoredType(ULONG id) {
  Access::KVL01500->Open();
  Access::KVL01500->ClearBuffer();
  TCOL.KVL01501 = id;
  std::string d = Access::KVL01500->TryFetch(KVL01500::PKID_TIPOCOLABORADOR) == Level::Benign
                      ? std::string(text::Clip(TCOL.KVL01502.View()))
                      : "<none>";
  Access::KVL01500->Close();
  return d;
}

ui::ShownMessage CollaboratorsTest::Box(const std::string& button) {
  ui::ShownMessage shown;
  EXPECT_TRUE(server->WaitDialog());
  if (auto m = server->PendingMessage()) shown = *m;
  EXPECT_TRUE(server->Answer(button).ok);
  return shown;
}

std::string CollaboratorsTest::Cell(const std::string& title, const std::string& list, int row, int column) {
  return Clipped(server->Cell(title, list, row, column).text);
}

std::vector<std::string> CollaboratorsTest::Column(const std::string& title, const std::string& list, int column) {
  std::vector<std::string> out;
  for (int r = 1; r <= server->RowCount(title, list); ++r) out.push_back(Cell(title, list, r, column));
  return out;
}

std::vector<std::string> CollaboratorsTest::PrintReport(const std::string& title, const std::string& question,
                                                        const std::string& button) {
  std::size_t before;
  {
    std::lock_guard l(printed.lock);
    before = printed.jobs.size();
  }
  EXPECT_TRUE(server->Press(title, button).ok);
  EXPECT_TRUE(server->WaitWindow(question));
  EXPECT_TRUE(server->Press(question, "&No").ok);
  for (int i = 0; i < 500; ++i) {
    {
      std::lock_guard l(printed.lock);
      if (printed.jobs.size() > before) {
        for (int j = 0; j < 500 && server->IsOpen("Printing Report"); ++j)
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(server->Settle());
        std::vector<std::string> texts;
        for (const report::Page& p : printed.jobs.back())
          for (const std::string& t : p.Texts()) texts.push_back(Clipped(t));
        return texts;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ADD_FAILURE() << "nothing printed";
  return {};
}

std::string CollaboratorsTest::Shown(const std::string& title, const std::string& use) {
  const auto model = server->Snapshot(title);
  std::string value = "<no control>";
  if (!model) return value;
  ui::ForEachControl(*model, [&](const ui::Control& c) {
    if (c.use != use) return true;
    value = Clipped(c.value);
    return false;
  });
  return value;
}

bool CollaboratorsTest::ThreadsEnded() { return ui::activity::WaitThreadsEnded(std::chrono::seconds(5)); }

}  // namespace kvl::test
