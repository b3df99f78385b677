// What the parties' tests add to the dictionary fixture.
#include "parties_fixture.h"

#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/receivables.h"
#include "tables/suppliers.h"
#include "tables/warehouse_movements.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"

namespace kvl::test {

PickerDouble::PickerDouble(std::string name, const AccessRef& table, const storage::KeyDesc& key)
    : name_(std::move(name)), table_(&table.table()), key_(&key), saved_(ui::FindProcedure(name_)) {
  ui::RegisterProcedure(name_, [this] {
    ++calls_;
    std::function<void()> row;
    {
      // The lock covers the request log and the copying of row_. The copy runs after it is
      // released, so a fill function may itself call Choose or Requests without locking the mutex
      // twice.
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(GLOBALREQUEST);
      row = row_;
    }
    GLOBALREQUEST = 0;
    if (!row) {
      GLOBALRESPONSE = Response::Cancelled;
      return;
    }
    // The manager is looked up at each call, because the row must land in the buffer of the thread
    // that opened the picker.
    FileManager* access = AccessOf(*table_);
    access->ClearBuffer();
    row();
    // A key that matches no row answers like a closed list.
    GLOBALRESPONSE = access->TryFetch(*key_) == Level::Benign ? Response::Completed : Response::Cancelled;
  });
}

PickerDouble::~PickerDouble() { ui::RegisterProcedure(name_, saved_); }

// The choice stays in force for later calls until it is replaced.
void PickerDouble::Choose(std::function<void()> fillKey) {
  std::lock_guard<std::mutex> lock(mutex_);
  row_ = std::move(fillKey);
}

std::vector<BYTE> PickerDouble::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

namespace {
// Adds the buffer that fill set after the table's priming.
void Add(const AccessRef& table, const std::function<void()>& fill) {
  // The table is opened if need be and left open. Priming comes before fill, so the values of the
  // test override the primed ones. A failed ASSERT returns from Add alone; the caller runs on.
  FileManager* access = table.get();
  if (!access->Opened()) {
    ASSERT_EQ(access->TryOpen(), Level::Benign) << table.table().label;
  }
  ASSERT_EQ(access->PrimeRecord(), Level::Benign);
  fill();
  ASSERT_EQ(access->TryInsert(), Level::Benign) << table.table().label << ": " << access->GetErrorText();
}
}  // namespace

void PartiesTest::SetUp() { DataTest::SetUp(); }
void PartiesTest::TearDown() { DataTest::TearDown(); }

void PartiesTest::AddClient(ULONG number, const std::string& key, const std::string& name, ULONG city) {
  Add(Access::KVL00100, [&] {
    CTE.KVL00101 = number;
    CTE.KVL00101A = key;
    CTE.KVL00102 = name;
    CTE.KVL00103 = "Persona Moral";
    CTE.KVL00109 = city;
  });
}

void PartiesTest::AddSupplier(ULONG number, const std::string& key, const std::string& name) {
  Add(Access::KVL00400, [&] {
    PRO.KVL00401 = number;
    PRO.KVL00401A = key;
    PRO.KVL00402 = name;
    PRO.KVL00403 = "Persona Moral";
  });
}

void PartiesTest::AddClassifierType(ULONG id, const std::string& description) {
  Add(Access::KVL01100, [&] {
    TCLA.KVL01101 = id;
    TCLA.KVL01102 = description;
  });
}

void PartiesTest::AddClassifierValue(ULONG type, ULONG value, const std::string& description) {
  Add(Access::KVL01110, [&] {
    MCLA.KVL01111 = type;
    MCLA.KVL01112 = value;
    MCLA.KVL01113 = description;
  });
}

void PartiesTest::AddLinkType(ULONG id, const std::string& name, const std::string& kind) {
  Add(Access::KVL00200, [&] {
    TENL.KVL00201 = id;
    TENL.KVL00202 = name;
    TENL.KVL00203 = kind;
  });
}

void PartiesTest::AddCity(ULONG id, const std::string& name, ULONG areaCode) {
  Add(Access::KVL01200, [&] {
    CCIU.KVL01201 = id;
    CCIU.KVL01202 = name;
    CCIU.KVL01203 = areaCode;
  });
}

void PartiesTest::SetKeyKinds(const std::string& clients, const std::string& suppliers) {
  Add(Access::KVL01000, [&] { CCAR.KVL01001 = clients; });
  Add(Access::KVL06000, [&] { CPRO.KVL06001 = suppliers; });
}

void PartiesFormTest::SetUp() {
  PartiesTest::SetUp();
  server = std::make_shared<ui::HeadlessServer>();
  ui::SetWindowServer(server);
}

void PartiesFormTest::TearDown() {
  // Procedure threads must end before the server is detached and the base fixture goes.
  EXPECT_TRUE(server->Shutdown()) << "procedure threads still running";
  ui::SetWindowServer(nullptr);
  PartiesTest::TearDown();
}

}  // namespace kvl::test
