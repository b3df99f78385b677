// The look-up and form tests of clients' and suppliers' rows: the dictionary
// fixture (fresh table files, boxes of the file layer recorded), rows added
// on the test's thread, and lists stood in for by procedures of the test.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../data/data_fixture.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/dictionary.h"
#include "runtime/ui/headless.h"
#include "support/outcome.h"

namespace kvl::test {

// Stands in for a catalog list opened as a picker, under its name, for the
// life of the object (the list registered before is put back afterwards).
// On the calling thread it clears the table's buffer, lets `row` fill the key
// of the row the user chooses and reads that row by `key`; without `row` the
// user closes the list.
class PickerDouble {
 public:
  PickerDouble(std::string name, const AccessRef& table, const storage::KeyDesc& key);
  ~PickerDouble();
  PickerDouble(const PickerDouble&) = delete;
  PickerDouble& operator=(const PickerDouble&) = delete;

  void Choose(std::function<void()> fillKey);
  void Close() { Choose(nullptr); }
  int Calls() const { return calls_; }
  std::vector<BYTE> Requests() const;

 private:
  std::string name_;
  const storage::TableDesc* table_;
  const storage::KeyDesc* key_;
  ui::Procedure saved_;
  mutable std::mutex mutex_;
  std::function<void()> row_;
  std::vector<BYTE> requests_;
  std::atomic<int> calls_{0};
};

class PartiesTest : public DataTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Rows added through the test thread's managers (the other fields blank).
  void AddClient(ULONG number, const std::string& key, const std::string& name, ULONG city = 0);
  void AddSupplier(ULONG number, const std::string& key, const std::string& name);
  void AddClassifierType(ULONG id, const std::string& description);
  void AddClassifierValue(ULONG type, ULONG value, const std::string& description);
  void AddLinkType(ULONG id, const std::string& name, const std::string& kind);
  void AddCity(ULONG id, const std::string& name, ULONG areaCode);
  // The settings records' key kind ("Numérica" or "Alfanumérica").
  void SetKeyKinds(const std::string& clients, const std::string& suppliers);
};

// With the headless window server, for the forms.
class PartiesFormTest : public PartiesTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::shared_ptr<ui::HeadlessServer> server;
};

}  // namespace kvl::test
