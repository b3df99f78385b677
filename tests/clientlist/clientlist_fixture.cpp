// The parties tests' fixture (dictionary, headless server, picker doubles),
// built into this program too.
#include "../parties/parties_fixture.cpp"

#include "clientlist_fixture.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "runtime/abc/xplore/queries.h"
#include "runtime/core/text.h"
#include "runtime/ui/thread.h"
#include "tables/clients.h"
#include "tables/suppliers.h"

namespace kvl::test {

// name_ is declared before saved_, so it is initialised first and the lookup uses the stored name,
// not the moved-from parameter.
FormDouble::FormDouble(std::string name, std::function<std::string()> seen)
    : name_(std::move(name)), saved_(ui::FindProcedure(name_)) {
  // The procedure captures this, so the double must outlive any thread that could still call it.
  ui::RegisterProcedure(name_, [this, seen] {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // The request and buffers are read on the calling thread, before the request is reset below.
      calls_.push_back({GLOBALREQUEST, seen()});
    }
    GLOBALREQUEST = 0;
    GLOBALRESPONSE = Response::Cancelled;
  });
}

// Whatever was registered before comes back, so doubles of one name can be nested.
FormDouble::~FormDouble() { ui::RegisterProcedure(name_, saved_); }

std::vector<FormDouble::Call> FormDouble::Calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

namespace {
std::filesystem::path g_savedDirectory;
}

// The base goes first because the server and folder are used here. Globals and working directory
// are saved before they change.
void PartyListTest::SetUp() {
  PartiesFormTest::SetUp();
  errors.SetSink(&boxes);
  savedGlobals = GLO;
  GLO.NOMBRE = "Transportes Uno";
  GLO.ENTROSUPER = 1;
  report::SetPrinterFactory([this] { return std::make_unique<CapturingPrinter>(printed); });
  // The lists' layouts and saved queries stay in the test's folder.
  g_savedDirectory = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  xplore::SetQueryStore(folder + "KvlQuerys.INI");
}

void PartyListTest::TearDown() {
  // The factory captures this fixture and must not remain after it.
  report::SetPrinterFactory(nullptr);
  GLO = savedGlobals;
  // The working directory belongs to the whole process, so it is put back before the base's
  // teardown.
  std::filesystem::current_path(g_savedDirectory);
  PartiesFormTest::TearDown();
}

void PartyListTest::Open(void (*list)(), const std::string& title) {
  ui::START(list);
  ASSERT_TRUE(server->WaitWindow(title));
  ASSERT_TRUE(server->Settle());
}

void PartyListTest::Close(const std::string& title) {
  KVL_OK(server->Press(title, "&Cierra"));
  // Waits up to five seconds for all window threads, so a second list left open would fail here.
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
}

void PartyListTest::StartPicker(PickerRun& run, void (*list)(), std::function<std::string()> chosen) {
  ui::START([&run, list, chosen] {
    GLOBALREQUEST = Request::Select;
    list();
    {
      std::lock_guard l(run.lock);
      run.chosen = chosen();
    }
    // Stored last: a response of 0 or more tells the waiting test that chosen is already written.
    run.response = GLOBALRESPONSE;
  });
}

bool PartyListTest::WaitResponse(const PickerRun& run) {
  // 500 rounds of 10 ms give about five seconds; -1 means no answer yet.
  for (int i = 0; i < 500 && run.response < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return run.response >= 0;
}

std::vector<std::string> PartyListTest::Column(const std::string& title, int column, const std::string& list) {
  std::vector<std::string> out;
  // Rows count from 1. Padding is cut on both sides, so right-aligned numbers compare as plain
  // text.
  for (int r = 1; r <= server->RowCount(title, list); ++r)
    out.emplace_back(text::Clip(text::TrimLeft(server->Cell(title, list, r, column).text)));
  return out;
}

std::vector<std::string> PartyListTest::PrintReport(const std::string& title) {
  return PrintListReport(*server, printed, title);
}

void PartyListTest::AddRow(const AccessRef& table, const std::function<void()>& fill) { Add(table, fill); }

void PartyListTest::AddClientLink(ULONG number, const std::string& key, ULONG type, ULONG area, LONG phone,
                                  const std::string& email) {
  Add(Access::KVL00110, [&] {
    ECTE.KVL00111 = number;
    ECTE.KVL00111A = key;
    ECTE.KVL00112 = type;
    ECTE.KVL00113 = area;
    ECTE.KVL00114 = phone;
    ECTE.KVL00115 = email;
  });
}

void PartyListTest::AddSupplierLink(ULONG number, const std::string& key, ULONG type, ULONG area, LONG phone,
                                    const std::string& email) {
  Add(Access::KVL00410, [&] {
    EPRO.KVL00411 = number;
    EPRO.KVL00411A = key;
    EPRO.KVL00412 = type;
    EPRO.KVL00413 = area;
    EPRO.KVL00414 = phone;
    EPRO.KVL00415 = email;
  });
}

}  // namespace kvl::test
