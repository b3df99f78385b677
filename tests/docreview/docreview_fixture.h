// The document review: the posting fixture with the review's tables open,
// builders of item lines, goods lines, party headers and receivable parent
// movements, and a run that answers its rows as "text|actual|computed".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "posting/posting_fixture.h"
#include "runtime/abc/files/fetch.h"
#include "tables/control.h"
#include "utilities/document_review/document_review.h"

namespace kvl::test {

namespace dr = docreview;

// An item line: price × quantity, its percentages and its stored amounts
// (by default the line of the default document: 1000.00 + 16% VAT).
struct LineAt {
  ULONG folio = 1;
  ULONG number = 1;
  const char* price = "100";
  const char* quantity = "10";
  const char* discountPct = "0";
  ULONG vatPct = 16;
  const char* iepsPct = "0";
  const char* subtotal = "1000.00";
  const char* discount = "0";
  const char* ieps = "0";
  const char* vat = "160.00";
  const char* total = "1160.00";
};

class DocReviewTest : public PostingTest {
 protected:
  void SetUp() override {
    PostingTest::SetUp();
    for (AccessRef t : {Access::KVL00000, Access::KVL02840, Access::KVL02860, Access::KVL02900, Access::KVL02910})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
    Type("FA", 0, 0, 0, 0, "Factura de Flete");
    Store(Access::KVL02000, [] {
      CVTA.KVL02003 = 99;
      CVTA.KVL02016 = "Porcentaje";
    });
    GLO.VENFECHA = kDay;
  }

  static void Line(const LineAt& l) {
    Store(Access::KVL02900, [&] {
      DDOC.KVL02901 = "FA";
      DDOC.KVL02902 = l.folio;
      DDOC.KVL02903 = l.number;
      DDOC.KVL02910 = Decimal<13, 5>(l.price);
      DDOC.KVL02911 = Decimal<11, 3>(l.quantity);
      DDOC.KVL02912 = Decimal<5, 2>(l.discountPct);
      DDOC.KVL02913 = l.vatPct;
      DDOC.KVL02914 = Decimal<5, 2>(l.iepsPct);
      DDOC.KVL02918 = Decimal<11, 2>(l.subtotal);
      DDOC.KVL02919 = Decimal<11, 2>(l.discount);
      DDOC.KVL02920 = Decimal<11, 2>(l.ieps);
      DDOC.KVL02921 = Decimal<11, 2>(l.vat);
      DDOC.KVL02922 = Decimal<11, 2>(l.total);
    });
  }
  // The default document with its default line.
  static void Sound(ULONG folio, LONG date = kDay) {
    Document({.folio = folio, .date = date});
    Line({.folio = folio});
  }
  static void Goods(ULONG folio, ULONG number, const char* description, const char* amount) {
    Store(Access::KVL02910, [&] {
      DCPOR.KVL02911 = "FA";
      DCPOR.KVL02912 = folio;
      DCPOR.KVL02913 = number;
      DCPOR.KVL02914 = description;
      DCPOR.KVL02920 = Decimal<11, 2>(amount);
    });
  }
  static void PartyHeader(ULONG folio, const char* kind) {
    Store(Access::KVL02840, [&] {
      ENCA.KVL02841 = "FA";
      ENCA.KVL02842 = folio;
      ENCA.KVL02843 = kind;
    });
  }
  static void Parent(ULONG movementType, ULONG folio, const char* amount, const char* vat, const char* retention) {
    Store(Access::KVL01800, [&] {
      MPCAR.KVL01802 = movementType;
      MPCAR.KVL01803 = "FA";
      MPCAR.KVL01804 = folio;
      MPCAR.KVL01808 = Decimal<11, 2>(amount);
      MPCAR.KVL01815 = Decimal<11, 2>(vat);
      MPCAR.KVL01822 = Decimal<11, 2>(retention);
    });
  }
  // A stored document changed through its file manager.
  static void Change(ULONG folio, const std::function<void()>& change) {
    ASSERT_TRUE(Fetch(KVL02800::PKDOCUMENTO, {"FA", folio}));
    change();
    ASSERT_EQ(Access::KVL02800->TryUpdate(), Level::Benign);
  }
  // The document's three discount percentages.
  static void Discounts(ULONG folio, const char* first, const char* second, const char* third) {
    Change(folio, [&] {
      MDOC.KVL02813 = Decimal<5, 2>(first);
      MDOC.KVL02814 = Decimal<5, 2>(second);
      MDOC.KVL02815 = Decimal<5, 2>(third);
    });
  }

  // The review of the range's FA documents, rows as "text|actual|computed".
  std::vector<std::string> Review(dr::Request request = {}, const dr::InvoiceChecks& checks = {}) {
    if (request.range.type.empty()) request.range.type = "FA";
    Queue<dr::QIMPRIME> rows;
    dr::Run(request, dr::ReadSettings(), checks, rows);
    std::vector<std::string> out;
    for (std::size_t i = 1; i <= rows.Records(); ++i) {
      rows.Get(i);
      out.push_back(rows->QDESCRIPCION + "|" + rows->QRIMPORTE.ToString() + "|" + rows->QCIMPORTE.ToString());
    }
    return out;
  }
};

}  // namespace kvl::test
