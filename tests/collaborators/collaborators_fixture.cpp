// The collaborators tests' fixture, over the dictionary tests' one.
#include "collaborators_fixture.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "tables/collaborators.h"
#include "tables/tyres.h"
#include "runtime/core/text.h"
#include "runtime/ui/thread.h"

namespace kvl::test {

namespace {

}  // namespace

// Sets up and drives the collaborators' windows for the tests, which run on threads of their own
// while the test thread presses, types and reads through one headless server. SetUp installs that
// server, the message sink and a capturing printer and fills in the globals; TearDown stops the
// server before it takes them away. The storing and reading helpers go straight to the tables, so
// a test can compare what a window shows with what was saved.
bool ProcedureRun::Wait() const {
  // Gives up after 500 waits of 10 ms, about 5 seconds. The response starts at -1, so any value
  // from 0 up means the procedure has returned.
  for (int i = 0; i < 500 && response < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return response >= 0;
}

void CollaboratorsTest::SetUp() {
  DataTest::SetUp();
  errors.SetSink(&boxes);
  server = std::make_shared<ui::HeadlessServer>();
  ui::SetWindowServer(server);
  // Saved before the lines below change the globals, so that TearDown can put back what the test
  // found.
  savedGlobals = GLO;
  GLO.NOMBRE = "Transportes Uno";
  GLO.USUACLAENTRO = 7;
  GLO.ENTROSUPER = 1;
  // The factory keeps a pointer to this fixture, so TearDown must clear it before the fixture is
  // destroyed.
  report::SetPrinterFactory([this] { return std::make_unique<CapturingPrinter>(printed); });
}

void CollaboratorsTest::TearDown() {
  // Comes first because procedure threads may still be using the server. A failure here is
  // reported, but the clean-up below still runs.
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
  // The buffer is cleared before the fields are set, never after, or the new values would be lost.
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
  // Set after FillRecord so the filler does not overwrite the type. Field numbers start at 1 and
  // the array at 0, hence the subtraction.
  f.Stored().fields[static_cast<std::size_t>(f.FieldNumber("KVL04705") - 1)].setInt(f.Buffer(), type);
  ASSERT_EQ(f.TryInsert(), Level::Benign);
  f.Close();
}

std::string CollaboratorsTest::Stored(ULONG id, const char* field) {
  FileManager& f = *Access::KVL01600;
  f.Open();
  f.ClearBuffer();
  COL.KVL01601 = id;
  // Stays only when the fetch fails, so a test can tell a missing row from a stored blank field,
  // which gives an empty string.
  std::string value = "<none>";
  if (f.TryFetch(KVL01600::PKID_COLABORADOR) == Level::Benign) {
    const storage::FieldDesc& d = f.Stored().fields[static_cast<std::size_t>(f.FieldNumber(field) - 1)];
    // Text comes back clipped and numbers as decimal digits, so callers compare strings for either
    // kind, such as "8" for a type.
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

ui::ShownMessage CollaboratorsTest::Box(const std::string& button) { return AnswerBox(*server, button); }

std::string CollaboratorsTest::Cell(const std::string& title, const std::string& list, int row, int column) {
  return ListCell(*server, title, row, column, list);
}

std::vector<std::string> CollaboratorsTest::Column(const std::string& title, const std::string& list, int column) {
  return ListColumn(*server, title, column, list);
}

std::vector<std::string> CollaboratorsTest::PrintReport(const std::string& title, const std::string& question,
                                                        const std::string& button) {
  return PrintListReport(*server, printed, title, question, button);
}

std::string CollaboratorsTest::Shown(const std::string& title, const std::string& use) {
  const auto model = server->Snapshot(title);
  // Returned both when the window is not there and when no control is bound to the variable; a
  // control showing a blank gives an empty string.
  std::string value = "<no control>";
  if (!model) return value;
  ui::ForEachControl(*model, [&](const ui::Control& c) {
    // Returning true goes on to the next control and false ends the walk, so the first control
    // bound to the variable supplies the value.
    if (c.use != use) return true;
    value = text::Trimmed(c.value);
    return false;
  });
  return value;
}

bool CollaboratorsTest::ThreadsEnded() { return ui::activity::WaitThreadsEnded(std::chrono::seconds(5)); }

}  // namespace kvl::test
