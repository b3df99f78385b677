// Saving an article document: every row of the one transaction, a failure
// anywhere undoing all of it, a concept row without amount kept only on a
// changed document, two stations with one proposed folio, and the print
// and post calls after the commit of a new document only.
#include "documents/article_sales/save.h"
#include "documents/article_sales/article_sale_document.h"

#include <gtest/gtest.h>

#include "data/frame/globals.h"

#include <memory>
#include <set>
#include <thread>
#include <string>
#include <vector>

#include "../data/data_fixture.h"
#include "common/folios/folios.h"
#include "documents/article_sales/lines.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "support/outside_sql.h"
#include "tables/documents.h"
#include "tables/sales.h"

namespace kvl::test::save_test {
namespace {

constexpr LONG kDay = 81000;

class ArticleSave : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    for (AccessRef t : {Access::KVL02000, Access::KVL02100, Access::KVL02800, Access::KVL02810, Access::KVL02820,
                        Access::KVL02840, Access::KVL02900})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
    ASSERT_EQ(Relate::KVL02800->Open(), Level::Benign);
    Store(Access::KVL02100, [] {
      TDOC.KVL02101 = "VA";
      TDOC.KVL02103 = 20;
      TDOC.KVL02105 = 41;
      TDOC.KVL02111 = 7;
    });
    sets.doc.MODO = Request::Insert;
    sets.doc.IMPRIME = 1;
    sets.doc.AFECTA = 1;
    sets.doc.mod.RAZON = "REFACCIONARIA DEL BAJIO";
    sets.doc.mod.DIRECCION1 = "AV. JUAREZ 120";
    sets.doc.mod.DIRECCION2 = "CENTRO";
    sets.doc.mod.CLAVECD = 5;
    sets.doc.mod.CP = 37000;
    sets.doc.mod.RFC = "RBA010101AB1";
    sets.doc.mod.NOMBRE = "SUCURSAL LEON";
    calls.llenadoDoctos = [this](std::string_view type, ULONG first, ULONG last, LONG from, LONG to,
                                 std::string_view which, int amounts) {
      log.push_back("LlenadoDoctos " + std::string(type) + " " + std::to_string(first) + " " + std::to_string(last) +
                    " " + std::to_string(from) + " " + std::to_string(to) + " " + std::string(which) + " " +
                    std::to_string(amounts));
    };
    calls.afectaDoctos = [this](std::string_view type, ULONG first, ULONG last, LONG from, LONG to) {
      log.push_back("AfectaDoctos " + std::string(type) + " " + std::to_string(first) + " " + std::to_string(last) +
                    " " + std::to_string(from) + " " + std::to_string(to));
    };
    calls.afectaCartera = [this](std::string_view type, ULONG first, ULONG last, LONG from, LONG to) {
      log.push_back("AfectaCartera " + std::string(type) + " " + std::to_string(first) + " " + std::to_string(last) +
                    " " + std::to_string(from) + " " + std::to_string(to));
    };
    calls.generaCFD = [this](std::string_view type, LONG first, LONG last) {
      log.push_back("GeneraCFD " + std::string(type) + " " + std::to_string(first) + " " + std::to_string(last));
    };
    GLO.CARVORN = 0;
  }
  void Exec(const std::string& sql) { ExecOutside(folder + "Kavrel.db", sql); }

  static void NewHeader(ULONG folio) {
    Access::KVL02800->ClearBuffer();
    MDOC.KVL02801 = "VA";
    MDOC.KVL02802 = folio;
    MDOC.KVL02803 = 7;
    MDOC.KVL02805 = kDay;
    MDOC.KVL02806 = kDay + 30;
    MDOC.KVL02832 = 16;
  }
  // An article line, a free line, a concept with an amount and one
  // without, a classifier value.
  static void FillLines(Document& doc) {
    KVL02900 items[2]{};
    items[0].KVL02904 = 11;
    items[0].KVL02905 = "BALATA";
    items[0].KVL02908 = 1;
    items[0].KVL02909 = "NO";
    items[0].KVL02910 = Decimal<13, 5>("350");
    items[0].KVL02911 = Decimal<11, 3>("2");
    items[1].KVL02905 = "MANO DE OBRA";
    items[1].KVL02909 = "NO";
    items[1].KVL02910 = Decimal<13, 5>("100");
    items[1].KVL02911 = Decimal<11, 3>("1");
    for (const KVL02900& line : items) doc.Add(artsales::kItems, &line);
    KVL02820 concepts[2]{};
    concepts[0].KVL02823 = 3;
    concepts[0].KVL02824 = Decimal<11, 2>("80");
    concepts[1].KVL02823 = 4;
    for (const KVL02820& c : concepts) doc.Add(artsales::kConcepts, &c);
    KVL02810 classifier{};
    classifier.KVL02813 = 2;
    classifier.KVL02814 = 9;
    doc.Add(artsales::kClassifiers, &classifier);
  }
  bool SaveNew(ULONG folio, SaveFailure& failure) {
    NewHeader(folio);
    Document doc(kind.Tables());
    FillLines(doc);
    return SaveDocument(doc, failure);
  }
  static ULONG Counter() {
    Access::KVL02100->ClearBuffer();
    TDOC.KVL02101 = "VA";
    EXPECT_EQ(Access::KVL02100->TryFetch(KVL02100::PKID_TIPODOCTO), Level::Benign);
    return TDOC.KVL02105;
  }
  void ExpectNothingStored() {
    for (AccessRef t : {Access::KVL02800, Access::KVL02810, Access::KVL02820, Access::KVL02840, Access::KVL02900})
      EXPECT_EQ(Count(t), 0) << t.table().label;
  }

  artsales::ArticleSets sets;
  waybill::AfterSaveProcedures calls;
  std::vector<std::string> log;
  artsales::ArticleSaleDocument kind{sets, {}};
};

// A new document: header, lines in their three tables, the counter raised
// to the folio, the empty concept row gone, the party header with the
// client data; then printed and posted, that folio only.
TEST_F(ArticleSave, ANewDocumentStoresEveryRowThenPrintsAndPosts) {
  artsales::ArticleSaleDocument withCalls(sets, calls);
  NewHeader(45);
  Document doc(withCalls.Tables());
  FillLines(doc);
  SaveFailure failure;
  ASSERT_TRUE(SaveDocument(doc, failure)) << failure.text;
  EXPECT_EQ(Counter(), 45u);
  EXPECT_EQ(Count(Access::KVL02900), 2);
  EXPECT_EQ(Count(Access::KVL02810), 1);
  EXPECT_EQ(Count(Access::KVL02820), 1) << "the concept without amount removed";
  ASSERT_TRUE(Fetch(KVL02840::PKENCABEZADO, "VA", 45, "Cliente"));
  EXPECT_EQ(std::string(ENCA.KVL02844.Clip()), "REFACCIONARIA DEL BAJIO");
  EXPECT_EQ(std::string(ENCA.KVL02846.Clip()), "CENTRO");
  EXPECT_EQ(ENCA.KVL02849, 37000u);
  EXPECT_EQ(std::string(ENCA.KVL02852.Clip()), "SUCURSAL LEON");
  ASSERT_TRUE(Fetch(KVL02800::PKDOCUMENTO, "VA", 45));
  EXPECT_EQ(MDOC.KVL02832, 16) << "the general VAT kept with the document";
  const std::string day = std::to_string(kDay);
  EXPECT_EQ(log, (std::vector<std::string>{"LlenadoDoctos VA 45 45 " + day + " " + day + " Pendientes 1",
                                           "AfectaDoctos VA 45 45 " + day + " " + day}));

  // Changed, it keeps an empty concept row, and is neither printed nor posted.
  log.clear();
  sets.doc.MODO = Request::Change;
  ASSERT_TRUE(Fetch(KVL02800::PKDOCUMENTO, "VA", 45));
  Document stored(withCalls.Tables());
  ASSERT_TRUE(stored.Load());
  KVL02820 empty{};
  empty.KVL02823 = 5;
  stored.Add(artsales::kConcepts, &empty);
  ASSERT_TRUE(SaveDocument(stored, failure)) << failure.text;
  EXPECT_EQ(Count(Access::KVL02820), 2);
  EXPECT_TRUE(log.empty());
}

// A smaller folio leaves the counter; the general counter is raised for a
// type that numbers from it.
TEST_F(ArticleSave, TheCounterIsOnlyRaised) {
  SaveFailure failure;
  ASSERT_TRUE(SaveNew(30, failure)) << failure.text;
  EXPECT_EQ(Counter(), 41u);
  Store(Access::KVL02000, [] { CVTA.KVL02015 = 500; });
  ASSERT_TRUE(Fetch(KVL02100::PKID_TIPODOCTO, "VA"));
  TDOC.KVL02104 = 1;
  ASSERT_EQ(Access::KVL02100->TryUpdate(), Level::Benign);
  ASSERT_TRUE(SaveNew(501, failure)) << failure.text;
  Access::KVL02000->Set();
  ASSERT_EQ(Access::KVL02000->TryNext(), Level::Benign);
  EXPECT_EQ(CVTA.KVL02015, 501u);
  EXPECT_EQ(Counter(), 41u);
}

struct RefusalCase {
  const char* what;
  const char* trigger;  // after "CREATE TRIGGER refused BEFORE "
  const char* notice;   // empty: the file layer's failure
};

TEST_F(ArticleSave, AFailureAnywhereLeavesNothingStoredNorCalled) {
  const RefusalCase cases[] = {
      {"a concept row", "INSERT ON KVL02820", ""},
      {"an item line", "INSERT ON KVL02900", ""},
      {"a classifier row", "INSERT ON KVL02810", ""},
      {"the counter", "UPDATE ON KVL02100", "No se actualizo consecutivo de documentos . . . "},
      {"the empty concept's removal", "DELETE ON KVL02820", ""},
      {"the party header", "INSERT ON KVL02840", "No se actualizo encabezado de documentos . . . "},
  };
  artsales::ArticleSaleDocument withCalls(sets, calls);
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    Exec(std::string("CREATE TRIGGER refused BEFORE ") + c.trigger + " BEGIN SELECT RAISE(ABORT, 'forzado'); END");
    NewHeader(42);
    Document doc(withCalls.Tables());
    FillLines(doc);
    SaveFailure failure;
    EXPECT_FALSE(SaveDocument(doc, failure));
    EXPECT_TRUE(failure);
    if (*c.notice) { EXPECT_EQ(failure.text, c.notice); }
    ExpectNothingStored();
    EXPECT_EQ(Counter(), 41u);
    EXPECT_TRUE(log.empty()) << "nothing printed or posted";
    Exec("DROP TRIGGER refused");
  }
}

// Both stations were offered 42: the second is refused by the duplicate
// key, its folio not replaced; it saves on 43 and the counter ends there.
TEST_F(ArticleSave, TwoStationsWithOneProposedFolio) {
  artsales::ArticleSets second = sets;
  artsales::ArticleSaleDocument secondKind(second, {});
  SaveFailure failure;
  ASSERT_TRUE(SaveNew(42, failure)) << failure.text;
  NewHeader(42);
  {
    Document doc(secondKind.Tables());
    FillLines(doc);
    EXPECT_FALSE(SaveDocument(doc, failure));
  }
  EXPECT_TRUE(failure);
  EXPECT_EQ(failure.file, &*Access::KVL02800) << "the header's own refusal";
  EXPECT_EQ(Count(Access::KVL02800), 1);
  EXPECT_EQ(Count(Access::KVL02900), 2) << "the first document's lines only";
  NewHeader(43);
  Document doc(secondKind.Tables());
  FillLines(doc);
  ASSERT_TRUE(SaveDocument(doc, failure)) << failure.text;
  EXPECT_EQ(Counter(), 43u);
  EXPECT_EQ(Count(Access::KVL02840), 2);
}

// Two stations, each a thread with its own connections and managers, save
// documents of one type at once on the folio each was offered (the
// counter + 1): a folio the other stored meanwhile is refused, and the
// clerk is offered the counter + 1 again.
TEST_F(ArticleSave, TwoStationsAtOnceNeverShareAFolioAndLeaveTheCounterAtTheHighest) {
  constexpr int kEach = 6;
  std::vector<ULONG> saved[2];
  auto station = [&](int s) {
    DictionaryInit();
    for (AccessRef t : {Access::KVL02000, Access::KVL02100, Access::KVL02800, Access::KVL02810, Access::KVL02820,
                        Access::KVL02840, Access::KVL02900})
      ASSERT_EQ(t->TryOpen(), Level::Benign);
    artsales::ArticleSets own = sets;
    artsales::ArticleSaleDocument ownKind(own, {});
    for (int n = 0; n < kEach; ++n) {
      bool done = false;
      ULONG folio = 0;
      for (int attempt = 0; attempt < 200 && !done; ++attempt) {
        ASSERT_TRUE(Fetch(KVL02100::PKID_TIPODOCTO, "VA"));
        folio = folios::NextFolio(TDOC, 0);
        NewHeader(folio);
        Document doc(ownKind.Tables());
        FillLines(doc);
        SaveFailure failure;
        done = SaveDocument(doc, failure);
      }
      ASSERT_TRUE(done) << "station " << s << " could not save";
      saved[s].push_back(folio);
    }
    DictionaryKill();
  };
  std::thread one(station, 0), two(station, 1);
  one.join();
  two.join();
  std::set<ULONG> all(saved[0].begin(), saved[0].end());
  all.insert(saved[1].begin(), saved[1].end());
  EXPECT_EQ(all.size(), 2u * kEach);
  EXPECT_EQ(Counter(), *all.rbegin());
  EXPECT_EQ(Count(Access::KVL02800), 2 * kEach);
  EXPECT_EQ(Count(Access::KVL02840), 2 * kEach);
  EXPECT_EQ(Count(Access::KVL02900), 4 * kEach);
}

// The parameters of a document only viewed: the header, the party header
// of the replaced client and the lines' "CAA" at once, or none of them.
TEST_F(ArticleSave, ParametersOfAViewedDocumentAreWrittenTogether) {
  SaveFailure failure;
  ASSERT_TRUE(SaveNew(42, failure)) << failure.text;
  ASSERT_TRUE(Fetch(KVL02800::PKDOCUMENTO, "VA", 42));
  MDOC.KVL02829 = 1;
  MDOC.KVL02831 = 1;
  MDOC.KVL02803 = 99;
  sets.clientReplaced = true;
  sets.doc.mod.RAZON = "DOCUMENTOS CANCELADOS";
  Exec("CREATE TRIGGER refused BEFORE UPDATE ON KVL02900 BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  EXPECT_FALSE(artsales::WriteParametersNow(sets, failure));
  ASSERT_TRUE(Fetch(KVL02800::PKDOCUMENTO, "VA", 42));
  EXPECT_EQ(MDOC.KVL02831, 0);
  Exec("DROP TRIGGER refused");
  MDOC.KVL02829 = 1;
  MDOC.KVL02831 = 1;
  MDOC.KVL02803 = 99;
  ASSERT_TRUE(artsales::WriteParametersNow(sets, failure)) << failure.text;
  ASSERT_TRUE(Fetch(KVL02800::PKDOCUMENTO, "VA", 42));
  EXPECT_EQ(MDOC.KVL02803, 99u);
  ASSERT_TRUE(Fetch(KVL02840::PKENCABEZADO, "VA", 42, "Cliente"));
  EXPECT_EQ(std::string(ENCA.KVL02844.Clip()), "DOCUMENTOS CANCELADOS");
  EXPECT_TRUE(ENCA.KVL02845.Blank());
  EXPECT_EQ(ENCA.KVL02849, 0u);
  ASSERT_TRUE(Fetch(KVL02900::PKDETALLE, "VA", 42, 1));
  EXPECT_EQ(Number(DDOC.KVL02925), Number(7)) << "the type's warehouse movement type";
}

// A type with a certificate has the saved document sealed, that folio
// only, before it is printed and posted.
TEST_F(ArticleSave, ACertifiedTypeSealsTheSavedDocumentFirst) {
  ASSERT_TRUE(Fetch(KVL02100::PKID_TIPODOCTO, "VA"));
  TDOC.KVL02121 = "ventas.cer";
  ASSERT_EQ(Access::KVL02100->TryUpdate(), Level::Benign);
  artsales::ArticleSaleDocument withCalls(sets, calls);
  NewHeader(46);
  Document doc(withCalls.Tables());
  FillLines(doc);
  SaveFailure failure;
  ASSERT_TRUE(SaveDocument(doc, failure)) << failure.text;
  const std::string day = std::to_string(kDay);
  EXPECT_EQ(log, (std::vector<std::string>{"GeneraCFD VA 46 46",
                                           "LlenadoDoctos VA 46 46 " + day + " " + day + " Pendientes 1",
                                           "AfectaDoctos VA 46 46 " + day + " " + day}));
}

// A new document is posted to the receivables the company keeps: its own
// (AfectaDoctos) or the sibling system's (AfectaCartera).
TEST_F(ArticleSave, ANewDocumentIsPostedWhereTheCompanyKeepsItsReceivables) {
  artsales::ArticleSaleDocument withCalls(sets, calls);
  sets.doc.IMPRIME = 0;
  const struct {
    BYTE sibling;
    const char* call;
  } cases[] = {{0, "AfectaDoctos"}, {1, "AfectaCartera"}};
  ULONG folio = 50;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    GLO.CARVORN = c.sibling;
    log.clear();
    NewHeader(++folio);
    Document doc(withCalls.Tables());
    FillLines(doc);
    SaveFailure failure;
    ASSERT_TRUE(SaveDocument(doc, failure)) << failure.text;
    const std::string day = std::to_string(kDay), f = std::to_string(folio);
    EXPECT_EQ(log, std::vector<std::string>{std::string(c.call) + " VA " + f + " " + f + " " + day + " " + day});
  }
  GLO.CARVORN = 0;
}

}  // namespace
}  // namespace kvl::test
