// The print tests' fixture: fresh tables per test with one company and the
// waybill type "CP" current, the headless window server, and helpers that
// store documents with their lines, headers, concepts and electronic data.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "formats/print_queue.h"
#include "formats/print_run.h"
#include "support/catalog_fixture.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/sales.h"

namespace kvl::test {

class PrintTest : public CatalogWindowsTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Adds a row: the buffer cleared, filled by fill, inserted.
  template <class Rec, class Fill>
  void Add(const AccessRef& table, Rec& buffer, Fill fill) {
    FileManager& t = *table;
    ASSERT_EQ(t.Open(), Level::Benign) << t.GetErrorText();
    t.ClearBuffer();
    fill(buffer);
    EXPECT_EQ(t.Insert(), Level::Benign) << t.GetErrorText();
    t.Close();
  }

  // Deletes every row of the table.
  void Empty(const AccessRef& table);
  // The type "CP" ("Carta Porte Nacional", format "Remisión", a waybill
  // type) stored and made current, as its form leaves it.
  void CurrentType(std::function<void(KVL02100&)> change = {});
  // A document of type CP dated kDate, client 20 (stored), subtotal 1000,
  // discount 100, VAT 144, total 1044.
  void Document(ULONG folio, std::function<void(KVL02800&)> change = {});
  // Client number stored (or changed when it is).
  void Client(ULONG number, std::function<void(KVL00100&)> change = {});
  void Header(ULONG folio, const char* kind, std::function<void(KVL02840&)> fill);
  void GoodsLines(ULONG folio, int count, const char* firstAmount = "500");
  void ItemLines(ULONG folio, int count);
  // Sales concept id with its description.
  void Concept(ULONG id, const char* description);
  void Allowed(ULONG concept_);
  void ConceptAmount(ULONG folio, ULONG concept_, const char* amount);
  void Invoice(ULONG folio, const std::string& original, const std::string& seal);
  void Waybill(ULONG folio, std::function<void(KVL02830&)> fill);
  void City(ULONG id, const char* name, ULONG state);
  void State(ULONG id, const char* name, const char* abbreviation);

  // Fills the queue with the stored document, as the print run does; false
  // when the document was dropped.
  bool Fill(ULONG folio, BYTE tarifas);
  // The printed mark of a stored document.
  BYTE Printed(ULONG folio);

  static constexpr LONG kDate = 80000;
  formats::PrintQueue queue;
  const formats::QFACTURA& Row(std::size_t i) { return queue.rows.At(i); }
};

// A procedure body run on its own thread with the type "CP" current there,
// as a document form has it.
std::function<void()> OnTypeThread(std::function<void()> body);

// A format put in place of the one registered under the name for the
// length of a test.
class ScopedFormat {
 public:
  ScopedFormat(std::string name, formats::FormatProcedure procedure);
  ~ScopedFormat();
  ScopedFormat(const ScopedFormat&) = delete;
  ScopedFormat& operator=(const ScopedFormat&) = delete;

 private:
  std::string name_;
  formats::FormatProcedure previous_;
};

// A format that records the queues it was given and answers printed or not.
class FakeFormat {
 public:
  FakeFormat(std::string name, bool printed);
  int runs = 0;
  std::vector<ULONG> folios;  // of the last queue, one per document
  bool printed;

 private:
  ScopedFormat scope_;
};

}  // namespace kvl::test
