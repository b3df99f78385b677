/*
 * Stores the rows one printed document needs and turns them into a print queue. SetUp leaves a
 * company, client 20 and the type "CP"; the helpers add rows keyed by "CP" and a folio, so lines,
 * headers and amounts belong to the Document with the same folio. Fill loads that document into
 * the global MDOC buffer and calls AddDocument, which is given no folio, so everything a test
 * wants printed must be stored first. ScopedFormat and FakeFormat replace a registered format for
 * as long as they live.
 */
#include "formats/print_fixture.h"

#include "runtime/abc/files/open_tables.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/control.h"
#include "tables/documents.h"
#include "tables/sales.h"

namespace kvl::test {

void PrintTest::SetUp() {
  CatalogWindowsTest::SetUp();
  // File errors are recorded, not shown: a test that trips one fails on it
  // rather than waiting for the box to be answered.
  errors.SetSink(&sink);
  // 1 selects waybill mode, in which goods lines are printed; tests of the workshop mode set 0 and
  // store item lines instead.
  GLO.SIS[3] = 1;
  GLO.VENFECHA = kDate;
  Add(Access::KVL00000, KAVREL, [](KVL00000& r) {
    r.KVL00003 = "Transportes Uno";
    r.KVL00004 = "Av. Juárez";
    r.KVL00034 = 120;
    r.KVL00035 = "B";
    r.KVL00005 = "Centro";
    r.KVL00039 = 6600;
    r.KVL00006 = "Cuauhtémoc";
    r.KVL00036 = "México";
    r.KVL00037 = "CDMX";
    r.KVL00038 = "México";
    r.KVL00007 = 55;
    r.KVL00008 = 55123456;
    r.KVL00015 = "TUN-010101-AB1";
  });
  Client(20);
  CurrentType();
}

void PrintTest::TearDown() {
  // Checked before the base fixture is taken down, so a recorded file error fails the test even
  // when all its own expectations held.
  EXPECT_EQ(sink.Count(), 0u) << LastText();
  CatalogWindowsTest::TearDown();
}

// Each pass goes back to the start with Set and deletes the first row it reads, so no position has
// to survive a deletion. The loop ends when no row can be read.
void PrintTest::Empty(const AccessRef& table) {
  FileManager& t = *table;
  ASSERT_EQ(t.Open(), Level::Benign);
  while (t.Set() == Level::Benign && t.TryNext() == Level::Benign) ASSERT_EQ(t.Delete(), Level::Benign);
  t.Close();
}

// Inserts the type with its defaults or, when it is already stored, updates it. In the second case
// the defaults are not applied again, so fields changed by an earlier call keep their values. TDOC
// still holds the record after the table is closed.
void PrintTest::CurrentType(std::function<void(KVL02100&)> change) {
  FileManager& types = *Access::KVL02100;
  ASSERT_EQ(types.Open(), Level::Benign);
  types.ClearBuffer();
  TDOC.KVL02101 = "CP";
  const bool stored = types.TryFetch(KVL02100::PKID_TIPODOCTO) == Level::Benign;
  if (!stored) {
    types.ClearBuffer();
    TDOC.KVL02101 = "CP";
    TDOC.KVL02102 = "Carta Porte Nacional";
    TDOC.KVL02116 = "Remisión";
    TDOC.KVL02112 = 1;
  }
  if (change) change(TDOC);
  EXPECT_EQ(stored ? types.Update() : types.Insert(), Level::Benign) << types.GetErrorText();
  types.Close();
}

// The default amounts agree with each other: 1000 less 100 is 900, and 900 plus 144 is 1044. The
// two equal dates print as "CONTADO"; moving KVL02806 30 days on gives "CREDITO 30 DIAS". The
// change runs last, so it can replace any default.
void PrintTest::Document(ULONG folio, std::function<void(KVL02800&)> change) {
  Add(Access::KVL02800, MDOC, [&](KVL02800& r) {
    r.KVL02801 = "CP";
    r.KVL02802 = folio;
    r.KVL02803 = 20;
    r.KVL02805 = kDate;
    r.KVL02806 = kDate;
    r.KVL02821 = Decimal<11, 2>("1000");
    r.KVL02822 = Decimal<11, 2>("100");
    r.KVL02824 = Decimal<11, 2>("144");
    r.KVL02825 = Decimal<11, 2>("1044");
    if (change) change(r);
  });
}

// Works like CurrentType: defaults go only into a new client, and the change is applied to either.
// Calling it for client 20 therefore alters the row SetUp stored and keeps its name and address.
void PrintTest::Client(ULONG number, std::function<void(KVL00100&)> change) {
  FileManager& clients = *Access::KVL00100;
  ASSERT_EQ(clients.Open(), Level::Benign);
  clients.ClearBuffer();
  CTE.KVL00101 = number;
  const bool stored = clients.TryFetch(KVL00100::PKCLAVE) == Level::Benign;
  if (!stored) {
    clients.ClearBuffer();
    CTE.KVL00101 = number;
    CTE.KVL00102 = "Cliente " + std::to_string(number);
    CTE.KVL00106 = "Reforma";
    CTE.KVL00126 = 45;
    CTE.KVL00108 = "Juárez";
    CTE.KVL00112 = 6600;
    CTE.KVL00113 = "CLI-010101-XY1";
  }
  if (change) change(CTE);
  EXPECT_EQ(stored ? clients.Update() : clients.Insert(), Level::Benign) << clients.GetErrorText();
  clients.Close();
}

// Unlike the optional change of Document, fill is called unconditionally, so it must not be an
// empty function.
void PrintTest::Header(ULONG folio, const char* kind, std::function<void(KVL02840&)> fill) {
  Add(Access::KVL02840, ENCA, [&](KVL02840& r) {
    r.KVL02841 = "CP";
    r.KVL02842 = folio;
    r.KVL02843 = kind;
    fill(r);
  });
}

void PrintTest::GoodsLines(ULONG folio, int count, const char* firstAmount) {
  for (int i = 1; i <= count; ++i)
    Add(Access::KVL02910, DCPOR, [&](KVL02910& r) {
      r.KVL02911 = "CP";
      r.KVL02912 = folio;
      r.KVL02913 = static_cast<ULONG>(i);
      r.KVL02914 = "Mercancía " + std::to_string(i);
      r.KVL02915 = i;
      // Odd lines get a whole figure and even ones a fraction, so both forms occur from two lines
      // on.
      r.KVL02917 = Decimal<11, 3>(i % 2 ? "1500" : "1500.25");
      r.KVL02920 = i == 1 ? Decimal<11, 2>(firstAmount) : Decimal<11, 2>(std::to_string(i));
    });
}

void PrintTest::ItemLines(ULONG folio, int count) {
  for (int i = 1; i <= count; ++i)
    Add(Access::KVL02900, DDOC, [&](KVL02900& r) {
      r.KVL02901 = "CP";
      r.KVL02902 = folio;
      r.KVL02903 = static_cast<ULONG>(i);
      r.KVL02905 = "Refacción " + std::to_string(i);
      r.KVL02906 = "PZA";
      r.KVL02911 = i;
      r.KVL02910 = Decimal<13, 5>("12.34567");
      r.KVL02918 = Decimal<11, 2>(std::to_string(i * 100));
    });
}

void PrintTest::Concept(ULONG id, const char* description) {
  Add(Access::KVL02200, VCON, [&](KVL02200& r) {
    r.KVL02201 = id;
    r.KVL02202 = description;
  });
}

void PrintTest::Allowed(ULONG concept_) {
  Add(Access::KVL02110, CDOC, [&](KVL02110& r) {
    r.KVL02111 = "CP";
    r.KVL02112 = concept_;
  });
}

void PrintTest::ConceptAmount(ULONG folio, ULONG concept_, const char* amount) {
  Add(Access::KVL02820, VDOC, [&](KVL02820& r) {
    r.KVL02821 = "CP";
    r.KVL02822 = folio;
    r.KVL02823 = concept_;
    r.KVL02824 = Decimal<11, 2>(amount);
  });
}

void PrintTest::Invoice(ULONG folio, const std::string& original, const std::string& seal) {
  Add(Access::KVL02860, FEDOC, [&](KVL02860& r) {
    r.KVL02861 = "CP";
    r.KVL02862 = folio;
    r.KVL02868 = original;
    r.KVL02869 = seal;
  });
}

void PrintTest::Waybill(ULONG folio, std::function<void(KVL02830&)> fill) {
  Add(Access::KVL02830, CPOR, [&](KVL02830& r) {
    r.KVL02831 = "CP";
    r.KVL02832 = folio;
    r.KVL02847 = "Cliente";
    fill(r);
  });
}

void PrintTest::City(ULONG id, const char* name, ULONG state) {
  Add(Access::KVL01200, CCIU, [&](KVL01200& r) {
    r.KVL01201 = id;
    r.KVL01202 = name;
    r.KVL01204 = state;
  });
}

void PrintTest::State(ULONG id, const char* name, const char* abbreviation) {
  Add(Access::KVL01300, CEST, [&](KVL01300& r) {
    r.KVL01301 = id;
    r.KVL01302 = name;
    r.KVL01303 = abbreviation;
  });
}

// Rows are added to whatever the queue holds, so a test that fills the same folio again clears the
// queue first. The document table is opened besides those of FillTables because the record is
// looked up here. EXPECT is used since ASSERT cannot leave a function that returns a value.
bool PrintTest::Fill(ULONG folio, BYTE tarifas) {
  std::vector<FileManager*> tables = formats::FillTables();
  tables.push_back(Access::KVL02800);
  const OpenTables open(tables);
  Access::KVL02800->ClearBuffer();
  MDOC.KVL02801 = "CP";
  MDOC.KVL02802 = folio;
  EXPECT_EQ(Access::KVL02800->TryFetch(KVL02800::PKDOCUMENTO), Level::Benign);
  return formats::AddDocument(queue, tarifas);
}

BYTE PrintTest::Printed(ULONG folio) {
  FileManager& documents = *Access::KVL02800;
  EXPECT_EQ(documents.Open(), Level::Benign);
  documents.ClearBuffer();
  MDOC.KVL02801 = "CP";
  MDOC.KVL02802 = folio;
  EXPECT_EQ(documents.TryFetch(KVL02800::PKDOCUMENTO), Level::Benign) << folio;
  // Copied out of the shared buffer before the table is closed.
  const BYTE mark = MDOC.KVL02828;
  documents.Close();
  return mark;
}

// The earlier procedure is looked up before the new one replaces it. The lookup uses name_, which
// is declared first and so already holds the moved name. Two scopes on one name must end in
// reverse order to restore the first procedure.
ScopedFormat::ScopedFormat(std::string name, formats::FormatProcedure procedure)
    : name_(std::move(name)), previous_(formats::FindFormat(name_)) {
  formats::RegisterFormat(name_, std::move(procedure));
}

ScopedFormat::~ScopedFormat() { formats::RegisterFormat(name_, previous_); }

// The registered procedure captures this, so the object has to stay where it was built. scope_ is
// the last member and is destroyed first, which takes the procedure out of use before folios goes.
// Reading this->printed lets a test change the answer between runs.
FakeFormat::FakeFormat(std::string name, bool printed)
    : printed(printed), scope_(std::move(name), [this](const formats::PrintQueue& q) {
        ++runs;
        folios.clear();
        // Only neighbouring repeats are merged: rows of folios 1, 1, 2, 2 give 1, 2.
        for (const formats::QFACTURA& row : q.rows.Rows())
          if (folios.empty() || folios.back() != row.QFOLIO) folios.push_back(row.QFOLIO);
        return formats::PrintOutcome{this->printed};
      }) {}

// The table is opened and the type fetched inside the returned function, so both happen on the
// thread that runs it. The type must be stored by then, as SetUp does.
std::function<void()> OnTypeThread(std::function<void()> body) {
  return [body] {
    const OpenTables open({Access::KVL02100});
    Access::KVL02100->ClearBuffer();
    TDOC.KVL02101 = "CP";
    EXPECT_EQ(Access::KVL02100->TryFetch(KVL02100::PKID_TIPODOCTO), Level::Benign);
    body();
  };
}

}  // namespace kvl::test
