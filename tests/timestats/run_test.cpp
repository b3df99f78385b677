// Which documents a statistics run lists, with which movement, trip and
// document values, under which paying client, in which order; its title
// lines; the replaced document of a substitute.
#include <gtest/gtest.h>

#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "timestats/timestats_fixture.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/sales.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "tables/units.h"

namespace kvl::test::run_test {
namespace {

using timestats::Kind;

// Sets up what most runs need: CP as a listed type, FA as one that is not, and clients 10, 20 and
// 30. Client 99 is left out on purpose by the tests that expect an undefined one.
class RunTest : public TimesTest {
 protected:
  void SetUp() override {
    TimesTest::SetUp();
    TimesType("CP");
    TimesType("FA", 0);  // not in trip reports
    Client(10);
    Client(20);
    Client(30);
  }
  // Fills a new TimesData on each call, so a test can run several selections without rows of one
  // appearing in the next.
  timestats::TimesData Run(const timestats::Selection& s) {
    timestats::TimesData d;
    timestats::Fill(s, d);
    return d;
  }
};

TEST_F(RunTest, EachReportTypeSelectsByItsOwnEventDate) {
  // 1 loaded on kDay; 2 loaded earlier and unloaded on kDay; 3 arrived to
  // load on kDay, not loaded; 4 loaded earlier, arrived at the destination
  // on kDay, not unloaded; 5 arrived at the destination on kDay but its
  // loading has no end; 6 loaded on kDay but of a type not listed.
  for (ULONG f = 1; f <= 5; ++f) Document({.type = "CP", .folio = f});
  Document({.type = "FA", .folio = 6});
  Movement({.folio = 1, .arrival = kDay, .end = kDay});
  Movement({.folio = 2, .arrival = kDay - 2, .end = kDay - 2});
  Movement({.folio = 2, .kind = "Descarga", .arrival = kDay, .end = kDay});
  Movement({.folio = 3, .arrival = kDay});
  Movement({.folio = 4, .arrival = kDay - 3, .end = kDay - 3});
  Movement({.folio = 4, .kind = "Descarga", .arrival = kDay});
  Movement({.folio = 5, .arrival = kDay - 3});
  Movement({.folio = 5, .kind = "Descarga", .arrival = kDay});
  Movement({.type = "FA", .folio = 6, .arrival = kDay, .end = kDay});
  // Expected rows read "client:type folio". Loadings go by the end of the loading, so kDay - 3 to
  // kDay takes 1, 2 and 4, which ended on kDay, kDay - 2 and kDay - 3. Pending loadings go by the
  // arrival to load and need a missing end: 3 and 5. Pending unloadings go by the arrival at the
  // destination, but 5 is left out because its loading never ended. A missing end counts as date
  // 0, which is why the range 0 to 0 finds 3 and 5.
  const struct {
    Kind kind;
    LONG from, to;
    std::vector<std::string> listed;
  } cases[] = {
      {Kind::Loadings, kDay, kDay, {"10:CP1"}},
      {Kind::Loadings, kDay - 3, kDay, {"10:CP1", "10:CP2", "10:CP4"}},
      {Kind::Unloadings, kDay, kDay, {"10:CP2"}},
      {Kind::PendingLoading, kDay, kDay, {"10:CP3"}},
      {Kind::PendingLoading, kDay - 3, kDay, {"10:CP3", "10:CP5"}},
      {Kind::PendingUnloading, kDay, kDay, {"10:CP4"}},
      // Both dates blank: loadings without an end; a blank final date alone
      // closes the range.
      {Kind::Loadings, 0, 0, {"10:CP3", "10:CP5"}},
      {Kind::Loadings, kDay, 0, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Listed(Run(Range(c.kind, c.from, c.to))), c.listed)
        << static_cast<int>(c.kind) << " " << c.from << "-" << c.to;
}

TEST_F(RunTest, MovementsFillTheirEventsTheLaterOneOfAKindWinsAndTheTripGivesTheDeparture) {
  Document({.type = "CP", .folio = 1});
  // The stored document is fetched by its key and then updated, so only the two trip fields change
  // and the rest of the record stays as Document wrote it.
  Access::KVL02800->ClearBuffer();
  MDOC.KVL02801 = "CP";
  MDOC.KVL02802 = 1;
  ASSERT_EQ(Access::KVL02800->TryFetch(KVL02800::PKDOCUMENTO), Level::Benign);
  // These two values are the key of the trip stored next. The departure date and time reach the
  // row only through this link.
  MDOC.KVL02833 = "MTY";
  MDOC.KVL02834 = 77;
  ASSERT_EQ(Access::KVL02800->TryUpdate(), Level::Benign);
  Store(Access::KVL03910, [] {
    TVIA.KVL03911 = "MTY";
    TVIA.KVL03912 = 77;
    TVIA.KVL03915 = Date(3, 11, 2026);
    TVIA.KVL03929 = Time(6, 30);
  });
  // Ends one day before the range. If this movement won over the next one, the document would not
  // be listed at all, and its reference would be "R-OLD".
  Movement({.folio = 1, .arrival = kDay - 1, .end = kDay - 1, .refs = {"R-OLD"}});
  Movement({.folio = 1, .arrival = Date(3, 9, 2026), .arrivalTime = Time(8, 5), .entry = Date(3, 9, 2026),
            .entryTime = Time(9, 0), .end = kDay, .endTime = Time(11, 45), .appointment = Date(3, 9, 2026),
            .appointmentTime = Time(7, 0), .refs = {"R1", "R2", "", "", ""}, .shipment = "ENV-9", .unloadNo = 3});
  // No end is given, so the unloading has an arrival but its final date must stay blank.
  // References of a "Descarga" go to QCRA, those of a loading to QREMISION.
  Movement({.folio = 1, .kind = "Descarga", .arrival = Date(3, 12, 2026), .arrivalTime = Time(14, 0),
            .refs = {"CRA1", "CRA2"}, .rejected = 1, .rejectFolio = "RZ-1", .reason = "Caja dañada",
            .rejectedQty = "2.500", .rejectedWeight = "120", .place = "Bodega Sur"});
  const timestats::TimesData d = Run(Range(Kind::Loadings, kDay, kDay));
  // Fatal, because At(1) below needs a row; rows are numbered from 1.
  ASSERT_EQ(d.QRELACION.Records(), 1u);
  const timestats::TimesRow& r = d.QRELACION.At(1);
  EXPECT_EQ(std::string(r.QLCFECHA.View()), "09/03");
  EXPECT_EQ(r.QLCHORA, Time(8, 5));
  // The end date is kept twice: as a day/month text to show and, in QTCFFECHA, as a full date. The
  // text has no year, so only the second can be compared with a range.
  EXPECT_EQ(std::string(r.QTCFECHA.View()), "10/03");
  EXPECT_EQ(r.QTCFFECHA, kDay);
  EXPECT_EQ(text::Clipped(r.QREMISION[0].View()), "R1");
  EXPECT_EQ(text::Clipped(r.QENVIO.View()), "ENV-9");
  EXPECT_EQ(text::Clipped(r.QODESCARGA.View()), "3");
  EXPECT_EQ(std::string(r.QSDFECHA.View()), "11/03");
  EXPECT_EQ(r.QSDHORA, Time(6, 30));
  EXPECT_EQ(std::string(r.QLDFECHA.View()), "12/03");
  // The blanks are compared unclipped: the field must hold five of them.
  EXPECT_EQ(std::string(r.QTDFECHA.View()), "     ");
  EXPECT_EQ(text::Clipped(r.QCRA[1].View()), "CRA2");
  EXPECT_EQ(r.QRECHAZADO, 1);
  EXPECT_EQ(text::Clipped(r.QMRECHAZO.View()), "Caja dañada");
  EXPECT_EQ(r.QCANTRECHAZO.ToString(), "2.500");
  EXPECT_EQ(text::Clipped(r.QLENTREGA.View()), "Bodega Sur");
}

TEST_F(RunTest, RowsGoUnderThePayingClientSortedWithinItAndAnUnknownClientIsUndefined) {
  Store(Access::KVL00100, [] {
    CTE.KVL00101A = "ALFA";
    CTE.KVL00102 = "Cliente ALFA";
  });
  // Each document is given sender 20 and recipient 30, so the expected client follows from
  // whoPays. "Destinatario" puts CP1 under 30, "Remitente" puts CP2 under 20, and "Cliente" keeps
  // the document's own client, 20. A blank whoPays, CP6, goes to the recipient, 30. CP4 has no
  // waybill data and stays with its own client, 99.
  const struct {
    ULONG folio;
    const char* type;
    const char* whoPays;  // nullptr: no waybill data
    ULONG client;
  } docs[] = {{1, "CP", "Destinatario", 10}, {2, "CP", "Remitente", 10}, {3, "CP", "Cliente", 20},
              {4, "CP", nullptr, 99},         {5, "CQ", "Cliente", 20},  {6, "CP", "", 10}};
  // CQ has to be a listed type before the run, or document 5 would not appear.
  TimesType("CQ");
  for (const auto& c : docs) {
    Document({.type = c.type, .folio = c.folio, .client = c.client});
    if (c.whoPays) WaybillData(c.type, c.folio, c.whoPays, 20, 30);
    Movement({.type = c.type, .folio = c.folio, .end = kDay});
  }
  // Client number 0 with a key: this client is found by "ALFA", and the row shows the key in place
  // of a number. The number 0 puts it ahead of client 20.
  Document({.type = "CP", .folio = 7, .client = 0, .key = "ALFA"});
  Movement({.folio = 7, .end = kDay});
  timestats::TimesData d = Run(Range(Kind::Loadings, kDay, kDay));
  EXPECT_EQ(Listed(d), (std::vector<std::string>{"ALFA:CP7", "20:CP2", "20:CP3", "20:CQ5", "30:CP1", "30:CP6",
                                                 "99:CP4"}));
  // Row 2 is CP2. Its document names client 10, but the row must show the name of the one who
  // pays.
  EXPECT_EQ(text::Clipped(d.QRELACION.At(2).QNOMBRE.View()), "Cliente 20");
  EXPECT_EQ(text::Clipped(d.QRELACION.At(7).QNOMBRE.View()), "NO DEFINIDO");
  // The client range bounds the paying client.
  timestats::Selection s = Range(Kind::Loadings, kDay, kDay);
  // Both ends are included. The bounds drop ALFA, whose number is 0, and 99. CP1, CP2 and CP6 stay
  // although their documents name client 10, which lies outside.
  s.clientFrom = 20;
  s.clientTo = 30;
  EXPECT_EQ(Listed(Run(s)), (std::vector<std::string>{"20:CP2", "20:CP3", "20:CQ5", "30:CP1", "30:CP6"}));
  // A new selection, so the client bounds set above no longer apply. The key bound alone then
  // leaves out one of the seven rows, ALFA.
  s = Range(Kind::Loadings, kDay, kDay);
  s.keyTo = "AAAA";  // blank keys sort first, "ALFA" after
  EXPECT_EQ(Listed(Run(s)).size(), 6u);
}

TEST_F(RunTest, DocumentValuesGoodsAndCities) {
  City(5, "Monterrey");
  City(6, "Saltillo");
  Store(Access::KVL03210, [] {
    UNI.KVL03211 = 4;
    UNI.KVL03212 = "ECO-104";
  });
  Store(Access::KVL03600, [] {
    TOPE.KVL03601 = 8;
    TOPE.KVL03402 = "Juan Pérez";
  });
  Store(Access::KVL02400, [] {
    TEMB.KVL02401 = 2;
    TEMB.KVL02402 = "Tarimas de madera";
  });
  Document({.type = "CP", .folio = 1});
  WaybillData("CP", 1, "Cliente", 20, 30);
  // The waybill data must exist before this fetch, so WaybillData comes first. The fetched record
  // then gets unit 4 and driver 8, the keys of the two records stored above.
  Access::KVL02830->ClearBuffer();
  CPOR.KVL02831 = "CP";
  CPOR.KVL02832 = 1;
  ASSERT_EQ(Access::KVL02830->TryFetch(KVL02830::PKID_DOCUMENTO), Level::Benign);
  CPOR.KVL02838 = 4;
  CPOR.KVL02843 = 8;
  ASSERT_EQ(Access::KVL02830->TryUpdate(), Level::Benign);
  Header("CP", 1, "Origen", 5);
  Header("CP", 1, "Destino", 6);
  Goods("CP", 1, 1, "Sin peso", "5", "0");  // passed over: no weight
  // Packaging 2 is the "Tarimas de madera" stored above. Being the first goods line with a weight,
  // this one gives the row its product, quantity, tonnes and packaging.
  Goods("CP", 1, 2, "Cemento", "12.500", "24999", 2);
  Movement({.folio = 1, .end = kDay});
  const timestats::TimesData d = Run(Range(Kind::Loadings, kDay, kDay));
  ASSERT_EQ(d.QRELACION.Records(), 1u);
  const timestats::TimesRow& r = d.QRELACION.At(1);
  EXPECT_EQ(text::Clipped(r.QUNIDAD.View()), "ECO-104");
  EXPECT_EQ(text::Clipped(r.QOPERADOR.View()), "Juan Pérez");
  EXPECT_EQ(text::Clipped(r.QORIGEN.View()), "Monterrey");
  EXPECT_EQ(text::Clipped(r.QDESTINO.View()), "Saltillo");
  EXPECT_EQ(text::Clipped(r.QPRODUCTO.View()), "Cemento");
  EXPECT_EQ(r.QCANTIDAD.ToString(), "12.500");
  // 24999 / 1000 is 24.999; rounding would give 25.
  EXPECT_EQ(r.QTONELADAS, 24u);  // the fraction of a tonne dropped
  // The packaging name is cut to eight characters, and the eighth is the blank after "Tarimas".
  // Clipping the field before comparing would hide where it was cut.
  EXPECT_EQ(std::string(r.QEMBALAJE.View()), "Tarimas ");
}

TEST_F(RunTest, AReplacedDocumentWithoutMovementsGetsARowWithTheSubstitutesTimes) {
  Client(40);
  // Document 2 belongs to client 40 and its substitute, 1, to client 10, so the added row shows
  // whose client is used. Documents 1, 3 and 4 are all under client 10.
  for (ULONG f : {1u, 2u, 3u, 4u}) Document({.type = "CP", .folio = f, .client = f == 2 ? 40u : 10u});
  Document({.type = "CP", .folio = 5, .client = 40});
  Document({.type = "FA", .folio = 9, .client = 40});
  // 1 replaces 2 (no movements): two rows; the note's mark is not at its start.
  Notes("CP", 1, "Reexpedición.\r\nESTE DOCUMENTO CANCELA Y SUSTITUYE AL DOCUMENTO CP     2");
  Movement({.folio = 1, .end = kDay, .endTime = Time(10, 0)});
  // 3 replaces 5, which has its own movements: only its own row, by them.
  Notes("CP", 3, "ESTE DOCUMENTO CANCELA Y SUSTITUYE AL DOCUMENTO CP     5");
  Movement({.folio = 3, .end = kDay});
  // Ends outside the range. Document 5 has movements of its own, so it is judged by them and left
  // out, instead of borrowing the times of 3.
  Movement({.folio = 5, .end = kDay - 5});
  // 4 replaces a document of a type not listed.
  Notes("CP", 4, "ESTE DOCUMENTO CANCELA Y SUSTITUYE AL DOCUMENTO FA     9");
  Movement({.folio = 4, .end = kDay});
  const timestats::TimesData d = Run(Range(Kind::Loadings, kDay, kDay));
  EXPECT_EQ(Listed(d), (std::vector<std::string>{"10:CP1", "10:CP3", "10:CP4", "40:CP2"}));
  // Row 4 is CP2, which has no movement stored. Its end date and time can only come from document
  // 1, while its name is that of its own client, 40.
  const timestats::TimesRow& replaced = d.QRELACION.At(4);
  EXPECT_EQ(replaced.QTCFFECHA, kDay);
  EXPECT_EQ(replaced.QTCHORA, Time(10, 0));
  EXPECT_EQ(text::Clipped(replaced.QNOMBRE.View()), "Cliente 40");
}

// More documents than one batch reads: across the batches' edges every
// document the dates keep is listed once, with its own movements' values.
TEST_F(RunTest, ALongRunListsEveryDocumentOnceWithItsOwnMovements) {
  // Of the 1203 documents 120 have no movements and 154 more were loaded on the day before, which
  // leaves 929 to list. Passed-over documents are spread among the listed ones, so skipping them
  // is tested all through the run.
  constexpr ULONG kDocuments = 1203;
  // Folio f: no movements when f % 10 == 0, loaded on another day when
  // f % 7 == 0, else loaded on kDay; its time and remission tell it apart.
  const auto time = [](ULONG f) { return static_cast<LONG>(f * 100 + 1); };
  const auto remission = [](ULONG f) { return "R" + std::to_string(f); };
  std::vector<std::string> expected;
  // One transaction around all the writes to both files, committed before the run reads them.
  ASSERT_TRUE(storage::logout(10, {&Access::KVL02800->File(), &Access::KVL43920->File()}));
  for (ULONG f = 1; f <= kDocuments; ++f) {
    Document({.type = "CP", .folio = f});
    // Tested before the division by 7, so folio 70 has no movements instead of an earlier loading.
    if (f % 10 == 0) continue;
    const std::string ref = remission(f);
    const LONG end = f % 7 == 0 ? kDay - 1 : kDay;
    Movement({.folio = f, .end = end, .endTime = time(f), .refs = {ref.c_str(), "", "", "", ""}});
    // Gives each listed document an unloading arrival on kDay + 1, checked at the end: movements
    // of both kinds have to stay with their document.
    Movement({.folio = f, .kind = "Descarga", .arrival = end + 1});
    // All documents have the same client and type, so the order of creation is also the order the
    // list must have.
    if (end == kDay) expected.push_back("10:CP" + std::to_string(f));
  }
  ASSERT_TRUE(storage::commit()) << storage::lastError().text;
  const timestats::TimesData d = Run(Range(Kind::Loadings, kDay, kDay));
  // Fatal, since the loop below only makes sense for the right rows. Comparing the whole list
  // finds a document that is missing, repeated or out of order.
  ASSERT_EQ(Listed(d), expected);
  for (std::size_t i = 1; i <= d.QRELACION.Records(); ++i) {
    const timestats::TimesRow& r = d.QRELACION.At(i);
    SCOPED_TRACE(r.QFOLIO);
    EXPECT_EQ(r.QTCHORA, time(r.QFOLIO));
    EXPECT_EQ(text::Clipped(r.QREMISION[0].View()), remission(r.QFOLIO));
    EXPECT_EQ(r.QLDFFECHA, kDay + 1);
  }
}

// The mark may have other text before it. "CPTE123456" shows that a four-letter type ends by its
// width and not at a blank. In "FA     7" followed by a new line, the digits 12345 of that next
// line must not join the 7. A mark with nothing after it counts as not found.
TEST(TimesReference, TheReplacedDocumentIsReadAfterTheMarkWhereverItStands) {
  const struct {
    std::string notes;
    bool found;
    const char* type;
    ULONG folio;
  } cases[] = {
      {"ESTE DOCUMENTO CANCELA Y SUSTITUYE AL DOCUMENTO FA     5", true, "FA", 5},
      {"ESTE DOCUMENTO CANCELA Y SUSTITUYE AL DOCUMENTO CPTE123456", true, "CPTE", 123456},
      {"Nota previa. ESTE DOCUMENTO CANCELA Y SUSTITUYE AL DOCUMENTO CP    42 y más texto", true, "CP", 42},
      {"ESTE DOCUMENTO CANCELA Y SUSTITUYE AL DOCUMENTO FA     7\r\n12345", true, "FA", 7},
      {"Sin sustitución", false, "", 0},
      {"ESTE DOCUMENTO CANCELA Y SUSTITUYE AL DOCUMENTO ", false, "", 0},
  };
  for (const auto& c : cases) {
    std::string type;
    // Reset for each case, so a value left by the one before cannot pass for a result.
    ULONG folio = 0;
    EXPECT_EQ(timestats::ReplacedDocument(c.notes, type, folio), c.found) << c.notes;
    // When nothing is found, the two outputs are not examined, and callers should go by the
    // returned value.
    if (!c.found) continue;
    EXPECT_EQ(type, c.type) << c.notes;
    EXPECT_EQ(folio, c.folio) << c.notes;
  }
}

TEST(TimesTitles, TitleAndRangeLines) {
  // Month, day, year: 1 and 31 March, shown as 01/03/2026 and 31/03/2026.
  const LONG a = Date(3, 1, 2026), b = Date(3, 31, 2026);
  const std::string dates = "( 01/03/2026 - 31/03/2026 ), del Cliente";
  // A client number is right-aligned in six places after one blank, so 25 has five blanks before
  // it in all. An end with number 0 shows its key, and with a blank key too it reads "Inicial" or
  // "Final". Each end is decided separately, as the cases with one side given show.
  const struct {
    ULONG from, to;
    const char *keyFrom, *keyTo;
    std::string line;
  } cases[] = {
      {0, 0, "", "", dates + " Inicial al Final"},
      {25, 0, "", "", dates + "     25 al Final"},
      {25, 130, "", "", dates + "     25 al    130"},
      {0, 130, "", "", dates + " Inicial al    130"},
      {0, 0, "ALFA", "", dates + " ALFA al Final"},
      {0, 0, "", "BETA", dates + " Inicial al BETA"},
  };
  for (const auto& c : cases) {
    timestats::Selection s;
    s.dateFrom = a;
    s.dateTo = b;
    s.clientFrom = c.from;
    s.clientTo = c.to;
    s.keyFrom = c.keyFrom;
    s.keyTo = c.keyTo;
    EXPECT_EQ(timestats::RangeLine(s), c.line);
  }
  // The blanks after the order's name are dropped before the closing bracket; a fixed-length field
  // passed here would otherwise leave a gap.
  EXPECT_EQ(timestats::Title("Pendientes de Carga   "),
            "Estadístico de Tiempos de Arribo y Descarga de Unidades ( Pendientes de Carga )");
  const struct {
    const char* text;
    Kind kind;
  } kinds[] = {{"Cargas", Kind::Loadings}, {"Descargas", Kind::Unloadings},
               {"Pendientes de Carga", Kind::PendingLoading}, {"Pendientes de Descarga", Kind::PendingUnloading}};
  // The texts are the entries of the dialog's order list, so they must match to the letter.
  for (const auto& k : kinds) EXPECT_EQ(timestats::KindOf(k.text), k.kind) << k.text;
}

}  // namespace
}  // namespace kvl::test
