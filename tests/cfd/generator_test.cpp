// The electronic-invoice generator over a range of documents: what it seals,
// stores and writes, what it leaves alone, and what a failure leaves.
#include "common/cfd/generator.h"

#include <gtest/gtest.h>


#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "cfd/cfd_fixture.h"
#include "common/cfd/seal.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/storage/storage.h"
#include "support/outside_sql.h"
#include "tables/documents.h"
#include "tables/einvoice_design.h"
#include "tables/sales.h"

namespace kvl::test::generator_test {
namespace {

namespace fs = std::filesystem;

using Folios = std::vector<ULONG>;

struct Stored {
  bool found = false;
  ULONG year = 0;
  std::string number, certificate, original, seal;
};

class GeneratorTest : public SigningTest {
 protected:
  void SetUp() override {
    SigningTest::SetUp();
    xml_ = fs::path(folder) / "xml";
    fs::create_directories(xml_);
    // The type issues electronic invoices: a certificate file and its folder.
    ASSERT_EQ(Access::KVL02100->Open(), Level::Benign);
    TDOC.KVL02101 = "CP";
    ASSERT_EQ(Access::KVL02100->TryFetch(KVL02100::PKID_TIPODOCTO), Level::Benign);
    TDOC.KVL02121 = "cp.cer";
    TDOC.KVL02124 = 2010;
    TDOC.KVL02125 = "12345";
    TDOC.KVL02153 = "CERTIFICADO";
    TDOC.KVL02154 = "00001000000100000800";
    TDOC.KVL02132 = xml_.string() + "/";
    ASSERT_EQ(Access::KVL02100->TryUpdate(), Level::Benign);
    Access::KVL02100->Close();

    Design(AuthorityDesign());
  }

  // A saved document: master, waybill data and electronic-invoice data.
  void Document(ULONG folio, LONG date, bool waybill = true, bool invoice = true, const char* type = "CP",
                const char* approval = "") {
    Add(Access::KVL02800, MDOC, [&](KVL02800& r) {
      r.KVL02801 = type;
      r.KVL02802 = folio;
      r.KVL02805 = date;
    });
    if (waybill)
      Add(Access::KVL02830, CPOR, [&](KVL02830& r) {
        r.KVL02831 = type;
        r.KVL02832 = folio;
        r.KVL02847 = "Remitente";
      });
    if (invoice)
      Add(Access::KVL02860, FEDOC, [&](KVL02860& r) {
        r.KVL02861 = type;
        r.KVL02862 = folio;
        r.KVL02863 = static_cast<ULONG>(Time(9, 0, 0));
        r.KVL02865 = approval;
      });
  }

  Stored Read(ULONG folio, const char* type = "CP") {
    const OpenTables open({Access::KVL02860});
    FEDOC.KVL02861 = type;
    FEDOC.KVL02862 = folio;
    Stored s;
    s.found = Access::KVL02860->TryFetch(KVL02860::PKID_DOCUMENTO) == Level::Benign;
    s.year = FEDOC.KVL02864;
    s.number = FEDOC.KVL02865.Get();
    s.certificate = FEDOC.KVL02866.Get();
    s.original = FEDOC.KVL02868.Get();
    s.seal = FEDOC.KVL02869.Get();
    return s;
  }

  fs::path Xml(ULONG folio) {
    char name[32];
    std::snprintf(name, sizeof name, "CP%06u.xml", static_cast<unsigned>(folio));
    return xml_ / name;
  }
  std::string FileText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Marks every XML file, to see which ones the next call rewrites.
  void MarkFiles() {
    for (const auto& e : fs::directory_iterator(xml_)) std::ofstream(e.path(), std::ios::binary) << "marca";
  }

  // Each stored seal verifies over its stored string with the digest of its
  // document's date, and its XML file carries both.
  void ExpectSealed(ULONG folio, LONG date) {
    const Stored s = Read(folio);
    ASSERT_TRUE(s.found) << folio;
    EXPECT_FALSE(s.seal.empty()) << folio;
    EXPECT_NE(s.original.find("|" + std::to_string(folio) + "|"), std::string::npos) << s.original;
    EXPECT_TRUE(Verifies(s.seal, s.original, cfd::DigestOption(date))) << folio;
    const std::string xml = FileText(Xml(folio));
    EXPECT_NE(xml.find("sello=\"" + s.seal + "\""), std::string::npos) << xml;
  }

  // A trigger in the data folder's database that refuses writes, as a full
  // disk or a broken file would.
  void Refuse(const std::string& sql) {
    ExecOutside(folder + "Kavrel.db", sql);
  }

  fs::path xml_;
};

const LONG kOld = Date(12, 31, 2010), kNew = Date(1, 1, 2011);

TEST_F(GeneratorTest, TheRangeAndTheSkippedDocuments) {
  Document(2, kOld, true, true, "CP", "77777");
  Document(3, kNew);
  Document(5, kNew, false);         // no waybill data
  Document(6, kNew, true, false);   // no electronic-invoice data
  Document(7, kNew);
  Document(9, kNew);
  Document(1, kNew, true, true, "FA");  // another type, no certificate file
  struct Case {
    LONG first, last;
    Folios sealed;
  } cases[] = {
      {1, 2, {2}},     // the first folio missing: from the next one
      {3, 3, {3}},
      {4, 0, {7, 9}},  // 0: to the type's last folio, skipping 5 and 6
      {8, 8, {}},
  };
  for (const Case& c : cases) {
    const cfd::GenerateOutcome o = cfd::Generate("CP", c.first, c.last);
    EXPECT_EQ(o.sealed, c.sealed) << c.first << "-" << c.last;
    EXPECT_TRUE(o.failures.empty()) << o.failures.front();
  }
  ExpectSealed(2, kOld);
  ExpectSealed(3, kNew);
  ExpectSealed(7, kNew);
  EXPECT_FALSE(Read(6).found);
  EXPECT_TRUE(Read(5).seal.empty() && Read(5).original.empty());
  EXPECT_FALSE(fs::exists(Xml(5)));
  // Approval data: its own kept, a blank one the type's.
  EXPECT_EQ(Read(2).number, "77777");
  EXPECT_NE(Read(2).original.find("|77777|"), std::string::npos);
  EXPECT_EQ(Read(3).number, "12345");
  EXPECT_EQ(Read(3).year, 2010u);
  EXPECT_EQ(Read(3).certificate, "CERTIFICADO");

  // A type without a certificate file does nothing.
  EXPECT_TRUE(cfd::Generate("FA", 1, 1).sealed.empty());
  EXPECT_TRUE(Read(1, "FA").seal.empty());
  EXPECT_TRUE(TempEmpty()) << "no key file remains";
}

TEST_F(GeneratorTest, UnchangedDocumentsAreUntouchedAndADesignChangeReseals) {
  for (ULONG f = 1; f <= 3; ++f) Document(f, f == 1 ? kOld : kNew);
  EXPECT_EQ(cfd::Generate("CP", 1, 3).sealed, Folios({1, 2, 3}));
  const Stored before = Read(2);

  MarkFiles();
  const cfd::GenerateOutcome again = cfd::Generate("CP", 1, 0);
  EXPECT_TRUE(again.sealed.empty());
  EXPECT_EQ(again.unchanged, Folios({1, 2, 3}));
  EXPECT_EQ(FileText(Xml(2)), "marca") << "the file is not rewritten";
  EXPECT_EQ(Read(2).seal, before.seal);

  // A design row of the string changes: every document is sealed again.
  ASSERT_EQ(Access::KVL02500->Open(), Level::Benign);
  ASSERT_EQ(Access::KVL02500->Set(&KVL02500::PKID_CFD), Level::Benign);
  ASSERT_EQ(Access::KVL02500->TryNext(), Level::Benign);
  ASSERT_EQ(TCFD.KVL02506.Clip(), "2.0");
  TCFD.KVL02506 = "3.0";
  ASSERT_EQ(Access::KVL02500->TryUpdate(), Level::Benign);
  Access::KVL02500->Close();
  EXPECT_EQ(cfd::Generate("CP", 1, 3).sealed, Folios({1, 2, 3}));
  for (ULONG f = 1; f <= 3; ++f) {
    ExpectSealed(f, f == 1 ? kOld : kNew);
    EXPECT_EQ(Read(f).original.rfind("||3.0|", 0), 0u) << Read(f).original;
  }
  EXPECT_NE(Read(2).seal, before.seal);
}

// Documents of one run differ in their lines: goods lines (one left out for
// being empty), item lines only, sales concepts, nothing. Sealed together
// or one at a time, each gets the same string, seal and file, with only its
// own lines.
TEST_F(GeneratorTest, ARunOverManyDocumentsGivesEachWhatItAloneGets) {
  struct Lines {
    std::vector<const char*> goods;  // contents of each goods line; "" an empty line
    std::vector<const char*> items;
    bool concept_ = false;
  };
  const std::vector<Lines> documents = {
      {{"Caja uno", "", "Caja tres"}, {}, false},
      {{}, {"Tornillo"}, false},
      {{"Tarima"}, {"Ignorada"}, true},
      {{}, {}, false},
      {{}, {"Tuerca", "Rondana"}, true},
  };
  for (ULONG f = 1; f <= documents.size(); ++f) {
    const Lines& l = documents[f - 1];
    Document(f, f % 2 ? kOld : kNew);
    for (ULONG n = 1; n <= l.goods.size(); ++n)
      Add(Access::KVL02910, DCPOR, [&](KVL02910& r) {
        r.KVL02911 = "CP";
        r.KVL02912 = f;
        r.KVL02913 = n;
        r.KVL02914 = l.goods[n - 1];
        if (*l.goods[n - 1] != '\0') {
          r.KVL02915 = Decimal<11, 3>(std::to_string(n) + ".5");
          r.KVL02920 = Decimal<11, 2>(std::to_string(100 * f + n) + ".25");
        }
      });
    for (ULONG n = 1; n <= l.items.size(); ++n)
      Add(Access::KVL02900, DDOC, [&](KVL02900& r) {
        r.KVL02901 = "CP";
        r.KVL02902 = f;
        r.KVL02903 = n;
        r.KVL02905 = l.items[n - 1];
        r.KVL02911 = Decimal<11, 3>(std::to_string(n));
        r.KVL02918 = Decimal<11, 2>(std::to_string(10 * f + n));
      });
    if (l.concept_)
      Add(Access::KVL02820, VDOC, [&](KVL02820& r) {
        r.KVL02821 = "CP";
        r.KVL02822 = f;
        r.KVL02823 = static_cast<ULONG>(f);
        r.KVL02824 = Decimal<11, 2>(std::to_string(f) + "0.00");
      });
  }
  const Folios all = {1, 2, 3, 4, 5};
  ASSERT_EQ(cfd::Generate("CP", 1, 0).sealed, all);
  std::vector<Stored> together;
  std::vector<std::string> files;
  for (const ULONG f : all) {
    together.push_back(Read(f));
    files.push_back(FileText(Xml(f)));
  }

  // The stored strings and files cleared: each sealed again on its own.
  {
    const OpenTables open({Access::KVL02860});
    for (const ULONG f : all) {
      FEDOC.KVL02861 = "CP";
      FEDOC.KVL02862 = f;
      ASSERT_EQ(Access::KVL02860->TryFetch(KVL02860::PKID_DOCUMENTO), Level::Benign);
      FEDOC.KVL02868 = "";
      FEDOC.KVL02869 = "";
      ASSERT_EQ(Access::KVL02860->TryUpdate(), Level::Benign);
    }
  }
  for (const ULONG f : all) fs::remove(Xml(f));
  for (const ULONG f : all) {
    ASSERT_EQ(cfd::Generate("CP", f, f).sealed, Folios({f}));
    const Stored alone = Read(f);
    EXPECT_EQ(alone.original, together[f - 1].original) << f;
    EXPECT_EQ(alone.seal, together[f - 1].seal) << f;
    EXPECT_EQ(FileText(Xml(f)), files[f - 1]) << f;
    ExpectSealed(f, f % 2 ? kOld : kNew);
  }
  // Each string has its own lines and no other document's.
  const auto has = [&](ULONG f, const char* text) { return together[f - 1].original.find(text) != std::string::npos; };
  EXPECT_TRUE(has(1, "|Caja uno|") && has(1, "|Caja tres|"));
  EXPECT_FALSE(has(2, "Caja") || has(4, "Caja") || has(4, "Tornillo"));
  EXPECT_TRUE(has(3, "|Tarima|"));
  EXPECT_FALSE(has(3, "Ignorada"));
  EXPECT_FALSE(has(5, "Tornillo"));
}

TEST_F(GeneratorTest, AFailedWriteMidRangeLeavesNothingStoredOrWritten) {
  for (ULONG f = 1; f <= 3; ++f) Document(f, kNew);
  Refuse("CREATE TRIGGER refuse_third BEFORE UPDATE ON KVL02860 WHEN NEW.KVL02862 = 3"
         " BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  const cfd::GenerateOutcome failed = cfd::Generate("CP", 1, 3);
  EXPECT_FALSE(failed.stored);
  EXPECT_TRUE(failed.sealed.empty());
  ASSERT_FALSE(failed.failures.empty());
  EXPECT_EQ(failed.failures.back(), "No se pudo actualizar tabla de documentos ...");
  EXPECT_GE(sink.Count(), 1u) << "the file layer reports the write";
  for (ULONG f = 1; f <= 3; ++f) {
    EXPECT_TRUE(Read(f).original.empty() && Read(f).seal.empty()) << f;
    EXPECT_FALSE(fs::exists(Xml(f))) << f;
  }
  EXPECT_TRUE(fs::is_empty(xml_));

  Refuse("DROP TRIGGER refuse_third");
  EXPECT_EQ(cfd::Generate("CP", 1, 3).sealed, Folios({1, 2, 3}));
  for (ULONG f = 1; f <= 3; ++f) ExpectSealed(f, kNew);
}

// Lines the database fails to read would be a string without them, sealed
// as the document's: that document is not sealed, the run says why, and
// the next run seals it whole.
TEST_F(GeneratorTest, LinesTheDatabaseCannotReadAreNotSealedWithout) {
  for (ULONG f = 1; f <= 2; ++f) {
    Document(f, kNew);
    Add(Access::KVL02910, DCPOR, [&](KVL02910& r) {
      r.KVL02911 = "CP";
      r.KVL02912 = f;
      r.KVL02913 = 1;
      r.KVL02914 = "Caja uno";
      r.KVL02915 = Decimal<11, 3>("1.5");
      r.KVL02920 = Decimal<11, 2>("100.25");
    });
  }
  // Another program takes the goods lines' table away beneath the open one,
  // and puts it back after.
  ASSERT_EQ(Access::KVL02910->TryOpen(), Level::Benign);
  Refuse("ALTER TABLE \"KVL02910\" RENAME TO \"KVL02910_away\"");
  const cfd::GenerateOutcome failed = cfd::Generate("CP", 1, 2);
  Refuse("ALTER TABLE \"KVL02910_away\" RENAME TO \"KVL02910\"");
  EXPECT_TRUE(failed.sealed.empty());
  ASSERT_EQ(failed.failures.size(), 2u);
  for (const std::string& f : failed.failures) EXPECT_NE(f.find(cfd::kNotRead), std::string::npos) << f;
  for (ULONG f = 1; f <= 2; ++f) {
    EXPECT_TRUE(Read(f).original.empty() && Read(f).seal.empty()) << Read(f).original;
    EXPECT_FALSE(fs::exists(Xml(f))) << f;
  }

  EXPECT_EQ(cfd::Generate("CP", 1, 2).sealed, Folios({1, 2}));
  for (ULONG f = 1; f <= 2; ++f) {
    ExpectSealed(f, kNew);
    EXPECT_NE(Read(f).original.find("Caja uno"), std::string::npos) << Read(f).original;
  }
  Access::KVL02910->Close();
}

TEST_F(GeneratorTest, AFailedSealIsReportedAndTheNextCallSeals) {
  Document(1, kNew);
  Document(2, kNew);
  setenv("PATH", "", 1);
  const cfd::GenerateOutcome failed = cfd::Generate("CP", 1, 2);
  setenv("PATH", savedPath_.c_str(), 1);
  EXPECT_TRUE(failed.sealed.empty());
  ASSERT_EQ(failed.failures.size(), 2u);
  EXPECT_EQ(failed.failures[0].rfind("CP 1: No se pudo sellar el documento", 0), 0u) << failed.failures[0];
  for (ULONG f = 1; f <= 2; ++f) {
    EXPECT_TRUE(Read(f).original.empty() && Read(f).seal.empty()) << "nothing stored empty";
    EXPECT_FALSE(fs::exists(Xml(f)));
  }
  EXPECT_TRUE(TempEmpty());
  EXPECT_EQ(cfd::Generate("CP", 1, 2).sealed, Folios({1, 2}));
  ExpectSealed(1, kNew);
  ExpectSealed(2, kNew);
}

// While the design cannot give the invoice's required parts, nothing is
// signed, stored or written, and the user is told what the design lacks;
// once it is mended the same documents are sealed.
TEST_F(GeneratorTest, ADesignThatCannotGiveAnInvoiceSealsNothingUntilMended) {
  Document(1, kNew);
  Document(2, kNew);
  const std::vector<DesignRow> full = AuthorityDesign();
  std::vector<DesignRow> noReceiver = full;
  std::erase_if(noReceiver, [](const DesignRow& r) { return r.node == std::string_view("Receptor"); });
  struct Case {
    const char* what;
    std::vector<DesignRow> design;
    LONG first, last;
    std::string failure;
  } cases[] = {
      {"empty", {}, 1, 1, "El diseño del comprobante está vacío.|El documento no fue sellado."},
      {"no receiver", noReceiver, 1, 2,
       "El diseño del comprobante no incluye: Receptor (rfc).|Los 2 documentos no fueron sellados."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Empty(Access::KVL02500);
    Design(c.design);
    const cfd::GenerateOutcome o = cfd::Generate("CP", c.first, c.last);
    EXPECT_TRUE(o.sealed.empty());
    EXPECT_EQ(o.refused.size(), static_cast<std::size_t>(c.last - c.first + 1));
    EXPECT_EQ(o.failures, std::vector<std::string>{c.failure});
    for (ULONG f = 1; f <= 2; ++f) {
      const Stored s = Read(f);
      EXPECT_TRUE(s.original.empty() && s.seal.empty() && s.number.empty()) << f << ": " << s.original;
    }
    EXPECT_TRUE(fs::is_empty(xml_));
    EXPECT_TRUE(TempEmpty()) << "openssl never ran";
  }

  Empty(Access::KVL02500);
  Design(full);
  const cfd::GenerateOutcome mended = cfd::Generate("CP", 1, 2);
  EXPECT_EQ(mended.sealed, Folios({1, 2}));
  EXPECT_TRUE(mended.failures.empty()) << mended.failures.front();
  ExpectSealed(1, kNew);
  ExpectSealed(2, kNew);
  EXPECT_NE(Read(1).seal, Read(2).seal);
}

TEST_F(GeneratorTest, ALongStringIsKeptWholeAndNotSealedAgain) {
  // Certificate and serial number at the end of the string: far past 8,000
  // characters.
  Empty(Access::KVL02500);
  std::vector<DesignRow> design = AuthorityDesign();
  for (DesignRow& r : design)
    if (r.attribute == std::string_view("noCertificado")) r.position = 999;
  design.insert(design.begin() + 1, {"", "Maestro de Documentos", "Certificado Digital", 998, "Requerido", "", "certificado"});
  Design(design);
  ASSERT_EQ(Access::KVL02100->Open(), Level::Benign);
  TDOC.KVL02101 = "CP";
  ASSERT_EQ(Access::KVL02100->TryFetch(KVL02100::PKID_TIPODOCTO), Level::Benign);
  TDOC.KVL02153 = std::string(4900, 'C');
  TDOC.KVL02154 = std::string(4900, 'N');
  ASSERT_EQ(Access::KVL02100->TryUpdate(), Level::Benign);
  Access::KVL02100->Close();
  Document(1, kNew);
  EXPECT_EQ(cfd::Generate("CP", 1, 1).sealed, Folios({1}));
  const Stored s = Read(1);
  EXPECT_GT(s.original.size(), 9800u);
  EXPECT_EQ(s.original.substr(s.original.size() - 6), "NNNN||");
  ExpectSealed(1, kNew);
  MarkFiles();
  const cfd::GenerateOutcome again = cfd::Generate("CP", 1, 1);
  EXPECT_EQ(again.unchanged, Folios({1}));
  EXPECT_EQ(FileText(Xml(1)), "marca");
}

// A data folder of an older installation, whose electronic-invoice data
// held strings of at most 5,000 characters: opened, it is converted with its
// rows, and a changed document is sealed with its string whole.
TEST_F(GeneratorTest, AnOlderFolderIsWidenedWithItsRows) {
  std::vector<storage::FieldDesc> fields(desc::KVL02860.fields.begin(), desc::KVL02860.fields.end());
  for (storage::FieldDesc& f : fields)
    if (std::string_view(f.label) == "KVL02868") f.size = 5000;
  storage::TableDesc older = desc::KVL02860;
  older.version = 5;
  older.fields = fields;
  {
    auto rec = std::make_unique<KVL02860>();
    storage::Table table(older, rec.get());
    ASSERT_TRUE(table.open(std::string(GLO.VEN[17]))) << table.error().text;
    rec->KVL02861 = "CP";
    rec->KVL02862 = 1;
    rec->KVL02865 = "55555";
    rec->KVL02868 = std::string(5000, 'V');
    ASSERT_TRUE(table.add()) << table.error().text;
    table.close();
  }
  Document(1, kNew, true, false);
  EXPECT_EQ(Read(1).number, "55555");
  EXPECT_EQ(Read(1).original, std::string(5000, 'V'));
  EXPECT_EQ(cfd::Generate("CP", 1, 1).sealed, Folios({1}));
  ExpectSealed(1, kNew);
  EXPECT_EQ(Read(1).number, "55555");
}

TEST_F(GeneratorTest, TwoThreadsSealingAtOnceBothVerify) {
  for (ULONG f = 1; f <= 8; ++f) Document(f, f % 2 ? kOld : kNew);
  cfd::GenerateOutcome outcomes[2];
  const auto run = [&outcomes](int i, LONG first, LONG last) {
    DictionaryInit();
    outcomes[i] = cfd::Generate("CP", first, last, {{}, 30});
    DictionaryKill();
  };
  std::thread a(run, 0, 1, 4), b(run, 1, 5, 8);
  a.join();
  b.join();
  EXPECT_EQ(outcomes[0].sealed, Folios({1, 2, 3, 4}));
  EXPECT_EQ(outcomes[1].sealed, Folios({5, 6, 7, 8}));
  for (ULONG f = 1; f <= 8; ++f) ExpectSealed(f, f % 2 ? kOld : kNew);
  EXPECT_TRUE(TempEmpty());
}


// A document sealed while its type's XML folder is missing keeps its seal and
// is named with the folder; once the folder is back, the next run writes its
// file from what is stored, without sealing it again.
TEST_F(GeneratorTest, AFileThatCouldNotBeWrittenIsWrittenByTheNextRun) {
  for (ULONG f = 1; f <= 3; ++f) Document(f, kNew);
  fs::remove_all(xml_);
  const std::string missing = "No se pudieron escribir los archivos XML en la carpeta \"" + xml_.string() +
                              "/\", que no existe, de:|CP 1|CP 2|CP 3|Quedan por escribir: se escribirán la "
                              "próxima vez que se generen . . . ";
  const cfd::GenerateOutcome first = cfd::Generate("CP", 1, 3);
  EXPECT_EQ(first.sealed, Folios({1, 2, 3}));
  EXPECT_EQ(first.failures, std::vector<std::string>{missing});
  std::string seals[4];
  for (ULONG f = 1; f <= 3; ++f) {
    seals[f] = Read(f).seal;
    EXPECT_FALSE(seals[f].empty()) << f;
  }
  // Still missing: the same documents are named again, none sealed anew.
  const cfd::GenerateOutcome second = cfd::Generate("CP", 1, 0);
  EXPECT_TRUE(second.sealed.empty());
  EXPECT_EQ(second.unchanged, Folios({1, 2, 3}));
  EXPECT_TRUE(second.rewritten.empty());
  EXPECT_EQ(second.failures, std::vector<std::string>{missing});

  // The folder back: a run over another document writes every file still to
  // be written, its own first; nothing is sealed again.
  fs::create_directories(xml_);
  const cfd::GenerateOutcome third = cfd::Generate("CP", 3, 3);
  EXPECT_TRUE(third.sealed.empty());
  EXPECT_EQ(third.unchanged, Folios({3}));
  EXPECT_EQ(third.rewritten, Folios({3, 1, 2}));
  EXPECT_TRUE(third.failures.empty()) << third.failures.front();
  for (ULONG f = 1; f <= 3; ++f) {
    EXPECT_EQ(Read(f).seal, seals[f]) << "sealed once";
    ExpectSealed(f, kNew);
  }
  // Written, nothing is left to write: a later run over one document
  // writes only its own missing file, and a file that is there is left alone.
  MarkFiles();
  fs::remove(Xml(1));
  EXPECT_TRUE(cfd::Generate("CP", 2, 2).rewritten.empty());
  EXPECT_FALSE(fs::exists(Xml(1)));
  const cfd::GenerateOutcome fourth = cfd::Generate("CP", 1, 3);
  EXPECT_EQ(fourth.rewritten, Folios({1}));
  EXPECT_EQ(FileText(Xml(2)), "marca");
  ExpectSealed(1, kNew);
  EXPECT_EQ(Read(1).seal, seals[1]);
}

// A document's file is there when its name differs only in letter case;
// only the files missing in every spelling are written again, each once.
TEST_F(GeneratorTest, FilesFoundWithoutRegardToCaseAreNotWrittenAgain) {
  for (ULONG f = 1; f <= 4; ++f) Document(f, kNew);
  EXPECT_EQ(cfd::Generate("CP", 1, 4).sealed, Folios({1, 2, 3, 4}));
  MarkFiles();
  const fs::path upper = xml_ / "cp000002.XML";
  fs::rename(Xml(2), upper);
  fs::remove(Xml(1));
  fs::remove(Xml(4));
  const cfd::GenerateOutcome o = cfd::Generate("CP", 1, 4);
  EXPECT_TRUE(o.sealed.empty());
  EXPECT_EQ(o.rewritten, Folios({1, 4}));
  EXPECT_EQ(FileText(upper), "marca");
  EXPECT_FALSE(fs::exists(Xml(2))) << "no second file beside the one found";
  EXPECT_EQ(FileText(Xml(3)), "marca");
  ExpectSealed(1, kNew);
  ExpectSealed(4, kNew);
  EXPECT_TRUE(cfd::Generate("CP", 1, 4).rewritten.empty());
}

// A folder that exists but takes no file (here: a file stands in its place
// under the name the document's file needs) names the folder without
// saying it is missing; the other documents' files are written.
TEST_F(GeneratorTest, AFileThatCannotBeReplacedIsNamedWithItsFolder) {
  for (ULONG f = 1; f <= 2; ++f) Document(f, kNew);
  fs::create_directories(Xml(2));  // a folder where the file should go
  const cfd::GenerateOutcome o = cfd::Generate("CP", 1, 2);
  EXPECT_EQ(o.sealed, Folios({1, 2}));
  EXPECT_EQ(o.failures, std::vector<std::string>{"No se pudieron escribir los archivos XML en la carpeta \"" +
                                                 xml_.string() + "/\", de:|CP 2|Quedan por escribir: se escribirán "
                                                 "la próxima vez que se generen . . . "});
  ExpectSealed(1, kNew);
  fs::remove(Xml(2));
  EXPECT_EQ(cfd::Generate("CP", 1, 2).rewritten, Folios({2}));
  ExpectSealed(2, kNew);
}

}  // namespace
}  // namespace kvl::test
