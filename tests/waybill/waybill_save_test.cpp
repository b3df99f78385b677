// The waybill's save after its header and lines: counters, party headers,
// waybill data, electronic-invoice row, agreements and the trip report, all
// inside the document's transaction; and the steps after the commit.
#include "documents/waybill/waybill_save.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <set>
#include <thread>

#include "common/cfd/rows.h"
#include "common/folios/folios.h"
#include "documents/waybill/waybill_document.h"
#include "runtime/abc/error/request.h"
#include "runtime/core/datetime.h"
#include "support/outside_sql.h"
#include "waybill_fixture.h"
#include "tables/documents.h"
#include "tables/freight_agreements.h"
#include "tables/sales.h"
#include "tables/traffic_aliases.h"
#include "tables/traffic_catalogs.h"
#include "tables/trips.h"

namespace kvl::test::waybill_save_test {
namespace {


// Both dates and times are plain numbers here: kDay - 1 is the day before. Times count from 1 with
// 360000 to the hour, so kNine < kEleven < kOne, kOne being hour 13. The counter cases depend on
// that order.
const LONG kDay = Date(3, 12, 2026);
constexpr LONG kNine = 9 * 360000 + 1, kEleven = 11 * 360000 + 1, kOne = 13 * 360000 + 1;
constexpr ULONG kClient = 7;

using waybill::kCharges;
using waybill::kGoods;

// The save's own writes as the program wires them; the steps after the
// commit are tried apart (AfterWaybillSave) with procedures of the test's.
waybill::WaybillSeams SaveSteps() {
  // Only saveWithin is taken from the wired set. The other seams keep what a default WaybillSeams
  // holds, so a save in these tests does not start the program's own steps after the commit.
  waybill::WaybillSeams steps;
  steps.saveWithin = waybill::WiredSeams().saveWithin;
  return steps;
}

// Reads the rows whose first `parts` key fields match the buffer. The key values travel through
// the buffer, not as arguments, so `buffer` must be the record buffer that belongs to `table`; a
// mismatched pair would search on cleared values.
template <class Rec>
std::vector<Rec> Rows(FileManager& table, Rec& buffer, const storage::KeyDesc& key, std::size_t parts,
                      const std::function<void(Rec&)>& set = {}) {
  // Cleared first, so that fields left from an earlier read or insert do not become part of the
  // search. Without `set` the search runs on a blank key.
  table.ClearBuffer();
  if (set) set(buffer);
  return cfd::RowsAt<Rec>(table, key, parts);
}

class WaybillSave : public WaybillTest {
 protected:
  // The base set-up comes first, and the tables opened here are added to it. An ASSERT that fails
  // in SetUp keeps the test body from running, so no test starts with one of these tables closed.
  void SetUp() override {
    WaybillTest::SetUp();
    for (AccessRef t : {Access::KVL02700, Access::KVL02810, Access::KVL02820, Access::KVL02830, Access::KVL02840,
                        Access::KVL02860, Access::KVL02910, Access::KVL03000, Access::KVL03910, Access::KVL03920})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
    ASSERT_EQ(Relate::KVL02800->Open(), Level::Benign);
  }

  // Stores a document type whose last document is kDay at kEleven, the starting point for the date
  // and time checks in the counter test. KVL02105 is the type's own counter, and a nonzero
  // KVL02104 makes the save raise the general counter instead. KVL02161 is the series that the
  // invoice row later shows in KVL02873.
  static void AddType(const char* code, ULONG counter, BYTE general = 0, const char* certificate = "") {
    Access::KVL02100->ClearBuffer();
    TDOC.KVL02101 = code;
    TDOC.KVL02102 = "Carta porte";
    TDOC.KVL02116 = "Factura";
    TDOC.KVL02104 = general;
    TDOC.KVL02105 = counter;
    TDOC.KVL02121 = certificate;
    TDOC.KVL02130 = static_cast<ULONG>(kDay);
    TDOC.KVL02131 = static_cast<ULONG>(kEleven);
    TDOC.KVL02161 = "SERIE-A";
    ASSERT_EQ(Access::KVL02100->TryInsert(), Level::Benign);
  }
  static void SetDriverPercent(const char* percent) {
    Access::KVL03000->ClearBuffer();
    CTRA.KVL03004 = Decimal<5, 2>(percent);
    ASSERT_EQ(Access::KVL03000->TryInsert(), Level::Benign);
  }

  // A new waybill of type CP in the header's buffer.
  static void NewHeader(ULONG folio) {
    // Fills the buffer only; nothing is stored until the save. The clear also drops a trip link or
    // amounts left by an earlier header, so tests set their extra MDOC fields after this call.
    // Client, KVL02805 and KVL02810 are what the agreements are matched on, and KVL02836 = 9 is
    // the relation number they may be raised to.
    Access::KVL02800->ClearBuffer();
    MDOC.KVL02801 = "CP";
    MDOC.KVL02802 = folio;
    MDOC.KVL02803 = kClient;
    MDOC.KVL02805 = kDay;
    MDOC.KVL02810 = "RUTA NORTE";
    MDOC.KVL02836 = 9;
  }
  static void AddGoods(Document& doc, const char* estimated, const char* freight) {
    KVL02910 line{};
    line.KVL02914 = "CAJAS";
    line.KVL02919 = Decimal<11, 3>(estimated);
    line.KVL02920 = Decimal<11, 2>(freight);
    doc.Add(kGoods, &line);
  }
  static void AddCharge(Document& doc, ULONG conceptId, const char* amount) {
    // The line's document type and folio stay blank. The test that reads charges back by "CP" and
    // 1 shows that the save fills them from the header.
    KVL02820 line{};
    line.KVL02823 = conceptId;
    line.KVL02824 = Decimal<11, 2>(amount);
    doc.Add(kCharges, &line);
  }
  // The stored document of folio in the header's buffer, its lines loaded.
  std::unique_ptr<Document> Stored(ULONG folio) {
    // Leaves the stored header in MDOC as well as returning the lines, because a save of a change
    // takes the header from that buffer. Call it again before each further change, so that the
    // document and the buffer both start from what is stored. EXPECT is used since a function that
    // returns a value cannot contain ASSERT.
    Access::KVL02800->ClearBuffer();
    MDOC.KVL02801 = "CP";
    MDOC.KVL02802 = folio;
    EXPECT_EQ(Access::KVL02800->TryFetch(KVL02800::PKDOCUMENTO), Level::Benign);
    auto doc = std::make_unique<Document>(kind.Tables());
    EXPECT_TRUE(doc->Load());
    return doc;
  }

  // The save of the form's document kind, the form's values set from the
  // test's.
  bool Save(Document& doc, bool inserting, SaveFailure& failure) {
    // The form's values are copied from the fixture's members at each call, so a test can change
    // saveTime, preTrip or cancellation between two saves. PARAMETROS = 1 tells the save that
    // cancellation data is present; the three cancellation fields are written only in that case.
    sets.loc.MODO = inserting ? Request::Insert : Request::Change;
    sets.loc.OFICINA = preTrip.office;
    sets.loc.INFORME = preTrip.number;
    sets.saveTime = saveTime;
    sets.loc.PARAMETROS = cancellation ? 1 : 0;
    if (cancellation) {
      sets.loc.KVL02870 = cancellation->date;
      sets.loc.KVL02871 = cancellation->time;
      sets.loc.KVL02872 = cancellation->reason;
    }
    return SaveDocument(doc, failure);
  }
  // The shortest path to a stored waybill: a fresh header and one goods line of 1.600 with freight
  // 1000, with the party, unit and cargo values taken from whatever the test has put in `sets`.
  bool SaveNew(ULONG folio, SaveFailure& failure) {
    NewHeader(folio);
    Document doc(kind.Tables());
    AddGoods(doc, "1.600", "1000");
    return Save(doc, true, failure);
  }

  static std::vector<KVL02840> Headers(ULONG folio) {
    return Rows<KVL02840>(*Access::KVL02840, ENCA, KVL02840::FKID_DOCUMENTO, 2, [folio](KVL02840& h) {
      h.KVL02841 = "CP";
      h.KVL02842 = folio;
    });
  }
  // Finds the party by the text in KVL02843: "Origen", "Destino" or "Cliente". Returns nullopt
  // when the waybill has no header for that party.
  static std::optional<KVL02840> Header(ULONG folio, const char* kind) {
    for (const KVL02840& h : Headers(folio))
      if (h.KVL02843.Clip() == kind) return h;
    return std::nullopt;
  }
  // Returns a copy of the buffer, so the values stay as read while later saves reuse CPOR.
  static std::optional<KVL02830> Waybill(ULONG folio) {
    Access::KVL02830->ClearBuffer();
    CPOR.KVL02831 = "CP";
    CPOR.KVL02832 = folio;
    if (Access::KVL02830->TryFetch(KVL02830::PKID_DOCUMENTO) != Level::Benign) return std::nullopt;
    return CPOR;
  }
  // Leaves the row it finds in FEDOC instead of returning it. Tests read its fields there, and one
  // changes the row there and updates it, so no other access to KVL02860 may come between this
  // call and that use.
  static bool InvoiceRow(ULONG folio) {
    Access::KVL02860->ClearBuffer();
    FEDOC.KVL02861 = "CP";
    FEDOC.KVL02862 = folio;
    return Access::KVL02860->TryFetch(KVL02860::PKID_DOCUMENTO) == Level::Benign;
  }
  // Adds an agreement with 3 shipments in KVL02710 and 10 in KVL02712. Starting above zero shows
  // whether a save adds to the figures or overwrites them. A `from` or `to` of 0 leaves that end
  // of the period open. The key in KVL02701 is not set here but read back from the buffer after
  // the insert.
  static ULONG AddAgreement(const char* reference, ULONG client, ULONG from, ULONG to, ULONG relation = 0) {
    EXPECT_EQ(Access::KVL02700->PrimeRecord(), Level::Benign);
    MCCTE.KVL02702 = reference;
    MCCTE.KVL02703 = client;
    MCCTE.KVL02707 = from;
    MCCTE.KVL02708 = to;
    MCCTE.KVL02710 = 3;
    MCCTE.KVL02712 = 10;
    MCCTE.KVL02717 = relation;
    EXPECT_EQ(Access::KVL02700->TryInsert(), Level::Benign);
    return MCCTE.KVL02701;
  }
  static KVL02700 Agreement(ULONG id) {
    Access::KVL02700->ClearBuffer();
    MCCTE.KVL02701 = id;
    EXPECT_EQ(Access::KVL02700->TryFetch(KVL02700::PKID_CONVENIO), Level::Benign);
    return MCCTE;
  }
  static void AddTrip(const char* office, ULONG number) {
    Access::KVL03910->ClearBuffer();
    TVIA.KVL03911 = office;
    TVIA.KVL03912 = number;
    TVIA.KVL03913 = "Cargado";
    ASSERT_EQ(Access::KVL03910->TryInsert(), Level::Benign);
  }
  // A row carries load when its quantity or its weight is not zero: 2 and "0" counts, so does 0
  // and "500", while 0 and "0" does not. The save leaves the last kind untouched.
  static void AddTripRow(const char* office, ULONG number, ULONG quantity, const char* weight) {
    Access::KVL03920->ClearBuffer();
    DVIA.KVL03921 = office;
    DVIA.KVL03922 = number;
    DVIA.KVL03926 = "Cargado";
    DVIA.KVL03929 = quantity;
    DVIA.KVL03933 = Decimal<11, 3>(weight);
    ASSERT_EQ(Access::KVL03920->TryInsert(), Level::Benign);
  }
  // Gives the rows of one trip report by office and number. The tests index the result directly,
  // expecting the rows in the order they were added.
  static std::vector<KVL03920> TripRows(const char* office, ULONG number) {
    return Rows<KVL03920>(*Access::KVL03920, DVIA, KVL03920::FKID_VIAJE, 2, [&](KVL03920& r) {
      r.KVL03921 = office;
      r.KVL03922 = number;
    });
  }
  static KVL03910 Trip(const char* office, ULONG number) {
    Access::KVL03910->ClearBuffer();
    TVIA.KVL03911 = office;
    TVIA.KVL03912 = number;
    EXPECT_EQ(Access::KVL03910->TryFetch(KVL03910::PKVIAJE), Level::Benign);
    return TVIA;
  }
  // Runs the statement on the database file itself and not through the file managers, which is how
  // the refusal test puts a trigger in the way of a write and removes it again.
  void Exec(const std::string& sql) {
    ExecOutside(folder + "Kavrel.db", sql);
  }

  // Declaration order matters, since members are initialised in it: `sets` must come before the
  // references bound to its parts, and both `sets` and `steps` before `kind`, which is built from
  // them. Writing to mod, freight, unit or cargo changes the very values the save reads.
  waybill::WaybillSets sets;
  waybill::ModVariables& mod = sets.mod;
  waybill::FreightVariables& freight = sets.freight;
  waybill::UnitVariables& unit = sets.unit;
  waybill::CargoVariables& cargo = sets.cargo;
  waybill::PreTripRequest preTrip;
  LONG saveTime = kNine;
  // Not owned. Null means that no cancellation is given; otherwise the object must outlive the
  // saves that use it.
  const waybill::InvoiceCancellation* cancellation = nullptr;
  const waybill::WaybillSeams steps = SaveSteps();
  const waybill::WaybillDocument kind{sets, steps};
};

struct CounterCase {
  const char* what;
  bool inserting;
  BYTE general;
  ULONG folio;
  LONG date, time;
  ULONG ownAfter, generalAfter;
  LONG lastDate, lastTime;
};

TEST_F(WaybillSave, ANewWaybillRaisesItsCounterAndStampsTheLastDocument) {
  // Each case starts from own counter 41, general counter 10 and last document kDay at kEleven.
  // Folio 42 raises the own counter to 42, but folio 40 leaves 41, so a counter never goes down.
  // The date and time are compared as a pair: kDay + 1 at kNine replaces both although the hour is
  // earlier, and kDay - 2 at kOne replaces neither although the hour is later.
  const CounterCase cases[] = {
      {"own counter raised to the folio", true, 0, 42, kDay + 1, kNine, 42, 10, kDay + 1, kNine},
      {"a free gap below keeps the own counter", true, 0, 40, kDay, kOne, 41, 10, kDay, kOne},
      {"the general counter raised, the own untouched", true, 1, 12, kDay, kNine, 41, 12, kDay, kEleven},
      {"an earlier day keeps the last date and time", true, 0, 43, kDay - 2, kOne, 43, 10, kDay, kEleven},
      {"the same day at an earlier hour keeps the time", true, 0, 44, kDay, kNine, 44, 10, kDay, kEleven},
      {"a stored waybill changed moves nothing", false, 0, 50, kDay + 5, kOne, 41, 10, kDay, kEleven},
  };
  for (const CounterCase& c : cases) {
    SCOPED_TRACE(c.what);
    // empty() deletes the rows rather than testing for them. Without it the second round would
    // meet the type "CP" and the counters left by the first.
    for (AccessRef t : {Access::KVL02000, Access::KVL02100, Access::KVL02800}) ASSERT_TRUE(t->File().empty());
    AddType("CP", 41, c.general);
    SetGeneralCounter(10);
    NewHeader(c.folio);
    // Set after NewHeader, which puts kDay in this field.
    MDOC.KVL02805 = c.date;
    // A change needs a stored waybill, so the header is inserted directly, without a save that
    // would itself move the counters. Stored then reads it back.
    if (!c.inserting) {
      ASSERT_EQ(Access::KVL02800->TryInsert(), Level::Benign);
    }
    auto doc = c.inserting ? std::make_unique<Document>(kind.Tables()) : Stored(c.folio);
    saveTime = c.time;
    SaveFailure failure;
    ASSERT_TRUE(Save(*doc, c.inserting, failure)) << failure.text;
    const KVL02100 type = StoredType("CP");
    EXPECT_EQ(type.KVL02105, c.ownAfter);
    EXPECT_EQ(StoredGeneralCounter(), c.generalAfter);
    EXPECT_EQ(type.KVL02130, static_cast<ULONG>(c.lastDate));
    EXPECT_EQ(type.KVL02131, static_cast<ULONG>(c.lastTime));
  }
}

TEST_F(WaybillSave, EmptyChargesAreDroppedFromANewWaybillOnly) {
  AddType("CP", 0);
  NewHeader(1);
  Document doc(kind.Tables());
  // One charge with an amount and two of zero: only concept 1 may reach the table.
  AddCharge(doc, 1, "250.00");
  AddCharge(doc, 2, "0");
  AddCharge(doc, 3, "0");
  SaveFailure failure;
  ASSERT_TRUE(Save(doc, true, failure)) << failure.text;
  auto charges = [] {
    std::vector<ULONG> concepts;
    for (const KVL02820& c : Rows<KVL02820>(*Access::KVL02820, VDOC, KVL02820::FKID_DOCTO, 2, [](KVL02820& v) {
           v.KVL02821 = "CP";
           v.KVL02822 = 1;
         }))
      concepts.push_back(c.KVL02823);
    return concepts;
  };
  EXPECT_EQ(charges(), (std::vector<ULONG>{1}));

  // On a change the zero charge for concept 4 is kept, so the rows become 1 and 4. Dropping empty
  // charges belongs to new waybills alone.
  auto stored = Stored(1);
  AddCharge(*stored, 4, "0");
  ASSERT_TRUE(Save(*stored, false, failure)) << failure.text;
  EXPECT_EQ(charges(), (std::vector<ULONG>{1, 4})) << "a changed waybill keeps its rows";

  // A type no longer stored moves no counter; the rest of the save runs.
  NewHeader(2);
  // No row of KVL02100 has this code, so the save has no type from which to take a counter or a
  // series.
  MDOC.KVL02801 = "XX";
  Document orphan(kind.Tables());
  AddCharge(orphan, 5, "0");
  ASSERT_TRUE(Save(orphan, true, failure)) << failure.text;
  // The two rows are concepts 1 and 4 of the first waybill, so the orphan's only charge was not
  // stored.
  EXPECT_EQ(Count(Access::KVL02820), 2) << "its empty charge dropped too";
  Access::KVL02860->ClearBuffer();
  FEDOC.KVL02861 = "XX";
  FEDOC.KVL02862 = 2;
  ASSERT_EQ(Access::KVL02860->TryFetch(KVL02860::PKID_DOCUMENTO), Level::Benign);
  // A "SERIE-A" here would mean that the series came from the type buffer of the previous save
  // rather than from this document's own type.
  EXPECT_TRUE(FEDOC.KVL02873.Blank());
  EXPECT_EQ(Count(Access::KVL02100), 1);
}

struct PartyCase {
  const char* what;
  std::function<void(waybill::ModVariables&)> set;
  bool shipper, consignee, client;
};

TEST_F(WaybillSave, APartyHasDataByItsNameAddressOrPlace) {
  using M = waybill::ModVariables;
  // A single field is enough to give a party data, and which fields count differs by party: the
  // RFC counts for the client but not for the shipper, and a telephone or a catalog key alone
  // counts for neither side tested with it. A route point, by contrast, counts even without a
  // name.
  const PartyCase cases[] = {
      {"nothing", [](M&) {}, false, false, false},
      {"shipper name", [](M& m) { m.RAZON = "A"; }, true, false, false},
      {"shipper street", [](M& m) { m.DIRECCION1 = "A"; }, true, false, false},
      {"shipper neighbourhood", [](M& m) { m.DIRECCION3 = "A"; }, true, false, false},
      {"pick-up place", [](M& m) { m.RECOGER = "MISMO"; }, true, false, false},
      {"route origin", [](M& m) { m.ORIGEN = 4; }, true, false, false},
      {"shipper RFC and telephone alone", [](M& m) { m.RFC = "X"; m.TELEFONO1 = 5; }, false, false, false},
      {"consignee name", [](M& m) { m.DRAZON = "B"; }, false, true, false},
      {"delivery place", [](M& m) { m.ENTREGAR = "B"; }, false, true, false},
      {"route destination", [](M& m) { m.DESTINO = 4; }, false, true, false},
      {"consignee key alone", [](M& m) { m.NDESTINO = 8; }, false, false, false},
      {"client RFC", [](M& m) { m.CRFC = "C"; }, false, false, true},
      {"client neighbourhood", [](M& m) { m.CDIRECCION3 = "C"; }, false, false, true},
      {"client telephone alone", [](M& m) { m.CTELEFONO = 5; }, false, false, false},
  };
  for (const PartyCase& c : cases) {
    // A new set of variables for each case, so that a value from the case before cannot give a
    // party data.
    M m;
    c.set(m);
    EXPECT_EQ(waybill::ShipperHasData(m), c.shipper) << c.what;
    EXPECT_EQ(waybill::ConsigneeHasData(m), c.consignee) << c.what;
    EXPECT_EQ(waybill::ClientHasData(m), c.client) << c.what;
  }
}

TEST_F(WaybillSave, PartyHeadersAreWrittenForPartiesWithDataAndUpdatedInPlace) {
  AddType("CP", 0);
  // Each field gets a distinct value, so that two swapped assignments in the save would show up in
  // the checks below.
  mod.RAZON = "REMITENTE SA";
  mod.DIRECCION1 = "Calle 1";
  mod.DIRECCION2 = "Entre A y B";
  mod.DIRECCION3 = "Centro";
  mod.LOCALIDAD = "Loc";
  mod.NUMEXTERIOR = 12;
  mod.NUMINTERIOR = "4B";
  mod.CLAVECD = 3;
  mod.CLAVEEDO = 2;
  mod.CP = 64000;
  mod.TELEFONO1 = 5551234;
  mod.RFC = "RSA010101AAA";
  mod.RPERSONA = "Persona Moral";
  mod.ORIGEN = 30;
  mod.RECOGER = "MISMO";
  SaveFailure failure;
  ASSERT_TRUE(SaveNew(1, failure)) << failure.text;
  ASSERT_EQ(Headers(1).size(), 1u) << "no consignee or client data: no header";
  const KVL02840 origin = *Header(1, "Origen");
  EXPECT_EQ(origin.KVL02844.Clip(), "REMITENTE SA");
  EXPECT_EQ(origin.KVL02845.Clip(), "Calle 1");
  EXPECT_EQ(origin.KVL02846.Clip(), "Centro");
  EXPECT_EQ(origin.KVL02847, 3u);
  EXPECT_EQ(origin.KVL02848, 2u);
  EXPECT_EQ(origin.KVL02849, 64000u);
  EXPECT_EQ(origin.KVL02850, 5551234);
  EXPECT_EQ(origin.KVL02851.Clip(), "RSA010101AAA");
  EXPECT_EQ(origin.KVL02853.Clip(), "Entre A y B");
  EXPECT_EQ(origin.KVL02854.Clip(), "Loc");
  EXPECT_EQ(origin.KVL02855, 12u);
  EXPECT_EQ(origin.KVL02856.Clip(), "4B");
  EXPECT_EQ(origin.KVL02858, 30u);
  EXPECT_EQ(origin.KVL02859.Clip(), "MISMO");
  EXPECT_EQ(origin.KVL02860.Clip(), "Persona Moral");

  // A field the form does not write stays as stored.
  Access::KVL02840->ClearBuffer();
  // The key of a header is type, folio and party together, so all three are set before the fetch.
  // The update then stores a value that no form variable feeds, and the later save must leave it
  // alone.
  ENCA.KVL02841 = "CP";
  ENCA.KVL02842 = 1;
  ENCA.KVL02843 = "Origen";
  ASSERT_EQ(Access::KVL02840->TryFetch(KVL02840::PKENCABEZADO), Level::Benign);
  ENCA.KVL02852 = "CORREO";
  ASSERT_EQ(Access::KVL02840->TryUpdate(), Level::Benign);

  // Changed later with a consignee and a client: their headers are added,
  // the shipper's is updated where it is.
  auto doc = Stored(1);
  mod.RAZON = "REMITENTE NUEVO";
  mod.DRAZON = "DESTINATARIO SA";
  mod.DESTINO = 31;
  mod.ENTREGAR = "Bodega 2";
  mod.CNOMBRE = "TERCERO";
  mod.CCIUDAD = 9;
  mod.CRFC = "TER010101BBB";
  ASSERT_TRUE(Save(*doc, false, failure)) << failure.text;
  ASSERT_EQ(Headers(1).size(), 3u);
  EXPECT_EQ(Header(1, "Origen")->KVL02844.Clip(), "REMITENTE NUEVO");
  EXPECT_EQ(Header(1, "Origen")->KVL02852.Clip(), "CORREO");
  const KVL02840 destination = *Header(1, "Destino");
  EXPECT_EQ(destination.KVL02844.Clip(), "DESTINATARIO SA");
  EXPECT_EQ(destination.KVL02858, 31u);
  EXPECT_EQ(destination.KVL02859.Clip(), "Bodega 2");
  const KVL02840 client = *Header(1, "Cliente");
  EXPECT_EQ(client.KVL02844.Clip(), "TERCERO");
  EXPECT_EQ(client.KVL02847, 9u);
  EXPECT_EQ(client.KVL02851.Clip(), "TER010101BBB");
  // The client has no route point or place of its own. The form still holds ORIGEN = 30 and
  // RECOGER = "MISMO" for the shipper, and these must not carry over into the client's row.
  EXPECT_EQ(client.KVL02858, 0u);
  EXPECT_TRUE(client.KVL02859.Blank());

  // A party left without data keeps its stored header.
  mod.DRAZON = "";
  mod.DESTINO = 0;
  mod.ENTREGAR = "";
  doc = Stored(1);
  ASSERT_TRUE(Save(*doc, false, failure)) << failure.text;
  EXPECT_EQ(Header(1, "Destino")->KVL02844.Clip(), "DESTINATARIO SA");
}

TEST_F(WaybillSave, TheWaybillDataTakesTheFormsValuesAndKeepsStoredPartyKeys) {
  AddType("CP", 0);
  mod.NORIGEN = 15;
  mod.AORIGEN = "R15";
  mod.NDESTINO = 16;
  mod.ADESTINO = "D16";
  cargo.VALOR = Decimal<11, 2>("150000.50");
  cargo.POLIZA = "POL-9";
  cargo.CONUNO = "CONT-1";
  cargo.CONDOS = "CONT-2";
  freight.CUOTA = Decimal<11, 2>("150.00");
  freight.RUTA = 21;
  freight.RETENCION = 4;
  freight.IRETENCION = Decimal<11, 2>("40.00");
  freight.COBRAR = "Destinatario";
  unit.UNIDAD = 101;
  unit.REMUNO = 201;
  unit.REMDOS = 202;
  unit.OPERADOR = 301;
  SaveFailure failure;
  ASSERT_TRUE(SaveNew(1, failure)) << failure.text;
  const KVL02830 w = *Waybill(1);
  EXPECT_EQ(w.KVL02833, 15u);
  EXPECT_EQ(w.KVL02833A.Clip(), "R15");
  EXPECT_EQ(w.KVL02834, 16u);
  EXPECT_EQ(w.KVL02834A.Clip(), "D16");
  EXPECT_EQ(w.KVL02835.ToString(), "150000.50");
  EXPECT_EQ(w.KVL02836.Clip(), "POL-9");
  EXPECT_EQ(w.KVL02837.ToString(), "150.00");
  EXPECT_EQ(w.KVL02838, 101u);
  EXPECT_EQ(w.KVL02839, 201u);
  EXPECT_EQ(w.KVL02840, 202u);
  EXPECT_EQ(w.KVL02841.Clip(), "CONT-1");
  EXPECT_EQ(w.KVL02842.Clip(), "CONT-2");
  EXPECT_EQ(w.KVL02843, 301u);
  EXPECT_EQ(w.KVL02844, 21u);
  EXPECT_EQ(w.KVL02845.ToString(), "4.00");
  EXPECT_EQ(w.KVL02846.ToString(), "40.00");
  EXPECT_EQ(w.KVL02847.Clip(), "Destinatario");

  // Changed after the consignee left the catalog (its keys come back blank):
  // the stored keys stay; every other value is the form's.
  mod.NDESTINO = 0;
  mod.ADESTINO = "";
  unit.UNIDAD = 102;
  freight.COBRAR = "Remitente";
  auto doc = Stored(1);
  ASSERT_TRUE(Save(*doc, false, failure)) << failure.text;
  const KVL02830 changed = *Waybill(1);
  EXPECT_EQ(changed.KVL02834, 16u);
  EXPECT_EQ(changed.KVL02834A.Clip(), "D16");
  EXPECT_EQ(changed.KVL02833, 15u);
  EXPECT_EQ(changed.KVL02838, 102u);
  EXPECT_EQ(changed.KVL02847.Clip(), "Remitente");
  // The change updated the existing row; a second insert would make this 2.
  EXPECT_EQ(Count(Access::KVL02830), 1);
}

TEST_F(WaybillSave, TheInvoiceRowIsAddedOnlyWhenMissing) {
  AddType("CP", 0);
  saveTime = kNine;
  SaveFailure failure;
  ASSERT_TRUE(SaveNew(1, failure)) << failure.text;
  ASSERT_TRUE(InvoiceRow(1));
  EXPECT_EQ(FEDOC.KVL02863, static_cast<ULONG>(kNine));
  EXPECT_EQ(FEDOC.KVL02873.Clip(), "SERIE-A");
  // A mark written outside the save. It shows in the next two saves whether the row was rewritten
  // as a whole.
  FEDOC.KVL02869 = "SELLO";
  ASSERT_EQ(Access::KVL02860->TryUpdate(), Level::Benign);

  saveTime = kOne;
  auto doc = Stored(1);
  ASSERT_TRUE(Save(*doc, false, failure)) << failure.text;
  ASSERT_TRUE(InvoiceRow(1));
  EXPECT_EQ(FEDOC.KVL02863, static_cast<ULONG>(kNine)) << "a stored row is not touched";
  EXPECT_EQ(FEDOC.KVL02869.Clip(), "SELLO");

  // Cancellation data given in the document's parameters reach the row with
  // the save.
  const waybill::InvoiceCancellation cancelled{static_cast<ULONG>(kDay), static_cast<ULONG>(kOne), "Error de captura"};
  // Points at the local object above, which lives until the end of this test and so through the
  // save that reads it. Only the cancellation fields may change; the mark in KVL02869 has to
  // survive.
  cancellation = &cancelled;
  doc = Stored(1);
  ASSERT_TRUE(Save(*doc, false, failure)) << failure.text;
  ASSERT_TRUE(InvoiceRow(1));
  EXPECT_EQ(FEDOC.KVL02870, static_cast<ULONG>(kDay));
  EXPECT_EQ(FEDOC.KVL02871, static_cast<ULONG>(kOne));
  EXPECT_EQ(FEDOC.KVL02872.Clip(), "Error de captura");
  EXPECT_EQ(FEDOC.KVL02869.Clip(), "SELLO");
  EXPECT_EQ(Count(Access::KVL02860), 1);
}

TEST_F(WaybillSave, ANewWaybillRaisesTheClientsAgreementsInForceOnItsReference) {
  AddType("CP", 0);
  // The first two agreements are in force on kDay. The second starts and ends on that very day, so
  // both ends of the period are inclusive. The next two miss it by one day on either side, and the
  // last two differ only in reference or in client.
  const ULONG open = AddAgreement("RUTA NORTE", kClient, 0, 0, 5);
  const ULONG bounded = AddAgreement("RUTA NORTE", kClient, kDay, kDay, 20);
  const ULONG expired = AddAgreement("RUTA NORTE", kClient, 0, kDay - 1);
  const ULONG later = AddAgreement("RUTA NORTE", kClient, kDay + 1, 0);
  const ULONG other = AddAgreement("RUTA SUR", kClient, 0, 0);
  const ULONG stranger = AddAgreement("RUTA NORTE", kClient + 1, 0, 0);
  NewHeader(1);
  Document doc(kind.Tables());
  // The lines add up to 1.600 + 2.300 = 3.900, so 10 becomes 13.9 and is stored as 13, where
  // rounding would give 14. KVL02710 goes from 3 to 4, one for the waybill and not one for each
  // line.
  AddGoods(doc, "1.600", "1000");
  AddGoods(doc, "2.300", "0");
  SaveFailure failure;
  ASSERT_TRUE(Save(doc, true, failure)) << failure.text;
  for (const ULONG id : {open, bounded}) {
    const KVL02700 a = Agreement(id);
    EXPECT_EQ(a.KVL02710, 4u) << id;
    EXPECT_EQ(a.KVL02712, 13u) << "10 + 3.9 cut, not rounded";
  }
  EXPECT_EQ(Agreement(open).KVL02717, 9u) << "raised to the document's relation number";
  EXPECT_EQ(Agreement(bounded).KVL02717, 20u) << "never lowered";
  for (const ULONG id : {expired, later, other, stranger}) {
    EXPECT_EQ(Agreement(id).KVL02710, 3u) << id;
    EXPECT_EQ(Agreement(id).KVL02712, 10u) << id;
  }

  auto stored = Stored(1);
  ASSERT_TRUE(Save(*stored, false, failure)) << failure.text;
  EXPECT_EQ(Agreement(open).KVL02710, 4u) << "a changed waybill raises nothing";
  EXPECT_EQ(Agreement(open).KVL02712, 13u);
}

TEST_F(WaybillSave, ThePreTripRowsTakeThePricedLinesThenTheDocumentsFreight) {
  AddType("CP", 0);
  // With 10 percent, the expected driver fees are a tenth of the freight in each row.
  SetDriverPercent("10.00");
  AddTrip("OF1", 100);
  AddTripRow("OF1", 100, 2, "0");
  AddTripRow("OF1", 100, 0, "0");  // carries no load
  AddTripRow("OF1", 100, 0, "500");
  auto save = [&](ULONG folio, bool onTrip) {
    NewHeader(folio);
    // Freight less discount is 2300.00 - 300.00 = 2000.00. This matters only when the waybill is
    // on the trip; otherwise the rows take the freight of the goods lines.
    MDOC.KVL02821 = Decimal<11, 2>("2300.00");
    MDOC.KVL02822 = Decimal<11, 2>("300.00");
    if (onTrip) {
      MDOC.KVL02833 = "OF1";
      MDOC.KVL02834 = 100;
    }
    Document doc(kind.Tables());
    // The priced lines are 1000, 500 and 800, and two trip rows carry load. The first takes 1000
    // and the other 500; 800 finds no row and stays out of the trip's total of 1500.00.
    for (const char* f : {"1000", "0", "500", "800"}) AddGoods(doc, "1", f);
    SaveFailure failure;
    EXPECT_TRUE(Save(doc, true, failure)) << failure.text;
  };
  // The link alone (the document not on the trip): rows by priced lines.
  preTrip = {"OF1", 100};
  save(1, false);
  std::vector<KVL03920> rows = TripRows("OF1", 100);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].KVL03923.Clip(), "CP");
  EXPECT_EQ(rows[0].KVL03924, 1u);
  EXPECT_EQ(rows[0].KVL03927.ToString(), "1000.00");
  EXPECT_EQ(rows[0].KVL03928.ToString(), "100.00");
  EXPECT_TRUE(rows[1].KVL03923.Blank()) << "a row without load is left as it is";
  EXPECT_EQ(rows[2].KVL03927.ToString(), "500.00") << "the unpriced line is not counted";
  EXPECT_EQ(rows[2].KVL03928.ToString(), "50.00");
  KVL03910 trip = Trip("OF1", 100);
  EXPECT_EQ(trip.KVL03922.ToString(), "1500.00");
  EXPECT_EQ(trip.KVL03923.ToString(), "150.00");
  EXPECT_EQ(trip.KVL03932.Clip(), "CP");
  EXPECT_EQ(trip.KVL03933, 1u);

  // Opened from the trip report: linked, then the document's freight less
  // discount on its first row and 0 on the other.
  save(2, true);
  // The same rows are written again: the link moves from folio 1 to 2 and the amounts are
  // replaced, not added, which is why the trip's total is 2000.00 and not 3500.00.
  rows = TripRows("OF1", 100);
  EXPECT_EQ(rows[0].KVL03924, 2u);
  EXPECT_EQ(rows[0].KVL03927.ToString(), "2000.00");
  EXPECT_EQ(rows[0].KVL03928.ToString(), "200.00");
  EXPECT_EQ(rows[2].KVL03924, 2u);
  EXPECT_EQ(rows[2].KVL03927.ToString(), "0.00");
  EXPECT_EQ(rows[2].KVL03928.ToString(), "0.00");
  trip = Trip("OF1", 100);
  EXPECT_EQ(trip.KVL03922.ToString(), "2000.00");
  EXPECT_EQ(trip.KVL03923.ToString(), "200.00");
  EXPECT_EQ(trip.KVL03933, 2u);

  // A request for a trip report that does not exist writes nothing.
  preTrip = {"OF9", 7};
  save(3, false);
  EXPECT_EQ(Trip("OF1", 100).KVL03933, 2u);
  EXPECT_EQ(Count(Access::KVL03910), 1);
}

TEST_F(WaybillSave, TheDriversFeeIsExactAndRoundedToCents) {
  const struct {
    const char *freight, *percent, *fee;
  } cases[] = {
      {"1000.00", "10.00", "100.00"},
      {"333.33", "7.50", "25.00"},  // 24.99975
      {"0.05", "10.00", "0.01"},    // half a cent rounds away from zero
      {"0.04", "10.00", "0.00"},
      {"1234.56", "0.00", "0.00"},  // no driver percentage
  };
  for (const auto& c : cases)
    EXPECT_EQ(waybill::DriverFee(Number::Parse(c.freight), Number::Parse(c.percent)).ToString(), c.fee) << c.freight;
}

struct RefusalCase {
  const char* what;
  const char* trigger;  // after "CREATE TRIGGER refused BEFORE "
  const char* notice;
};

TEST_F(WaybillSave, AnyRefusedWriteUndoesTheWholeSave) {
  // The cases follow the stages of the save up to its last write, so a later refusal has more
  // earlier writes to undo. The three header cases share a table and are told apart by KVL02843 in
  // the trigger's condition. The waybill data and the invoice row give the same notice.
  const RefusalCase cases[] = {
      {"counter", "UPDATE ON KVL02100", "No se actualizo consecutivo de documentos . . . "},
      {"shipper header", "INSERT ON KVL02840 WHEN NEW.KVL02843 = 'Origen'",
       "No se actualizo origen en encabezado de documentos . . . "},
      {"consignee header", "INSERT ON KVL02840 WHEN NEW.KVL02843 = 'Destino'",
       "No se actualizo destino en encabezado de documentos . . . "},
      {"client header", "INSERT ON KVL02840 WHEN NEW.KVL02843 = 'Cliente'", waybill::kClientNotSaved},
      {"waybill data", "INSERT ON KVL02830", "No se actualizo carta porte . . . "},
      {"invoice row", "INSERT ON KVL02860", "No se actualizo carta porte . . . "},
      {"agreement", "UPDATE ON KVL02700", "No se pudo actualizar tabla de convenios ..."},
      {"trip row", "UPDATE ON KVL03920", "No se pudo actualizar tabla de informes ..."},
      {"trip report, the last write", "UPDATE ON KVL03910", "No se pudo actualizar tabla de informes ..."},
  };
  AddType("CP", 41);
  const ULONG agreement = AddAgreement("RUTA NORTE", kClient, 0, 0);
  AddTrip("OF1", 100);
  AddTripRow("OF1", 100, 1, "0");
  // A name for each of the three parties, so that the three header inserts really take place and
  // their triggers can fire.
  mod.RAZON = "R";
  mod.DRAZON = "D";
  mod.CNOMBRE = "C";
  preTrip = {"OF1", 100};
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    // In SQLite, RAISE(ABORT) takes back only the statement that fired the trigger and leaves the
    // transaction open with its earlier changes. The empty tables checked below therefore depend
    // on the save rolling back by itself.
    Exec(std::string("CREATE TRIGGER refused BEFORE ") + c.trigger + " BEGIN SELECT RAISE(ABORT, 'forzado'); END");
    // Folio 42 is above the counter of 41, so the save has to update KVL02100 and the "counter"
    // case gets its write to refuse.
    NewHeader(42);
    MDOC.KVL02833 = "OF1";
    MDOC.KVL02834 = 100;
    Document doc(kind.Tables());
    AddCharge(doc, 1, "100");
    AddCharge(doc, 2, "0");
    AddGoods(doc, "1", "1000");
    SaveFailure failure;
    // EXPECT rather than ASSERT, so that a failed check does not leave the loop before the trigger
    // is dropped.
    EXPECT_FALSE(Save(doc, true, failure));
    EXPECT_EQ(failure.text, c.notice);
    EXPECT_EQ(failure.caption, "A V I S O");
    EXPECT_EQ(Count(Access::KVL02800), 0);
    for (AccessRef t : {Access::KVL02820, Access::KVL02910, Access::KVL02830, Access::KVL02840, Access::KVL02860})
      EXPECT_EQ(Count(t), 0) << t.table().label;
    EXPECT_EQ(StoredType("CP").KVL02105, 41u);
    EXPECT_EQ(Agreement(agreement).KVL02710, 3u);
    EXPECT_TRUE(TripRows("OF1", 100)[0].KVL03923.Blank());
    EXPECT_EQ(Trip("OF1", 100).KVL03933, 0u);
    // The next round creates a trigger with the same name and would fail while this one exists.
    Exec("DROP TRIGGER refused");
  }
  // With nothing refused the same save stores all of it.
  NewHeader(42);
  Document doc(kind.Tables());
  AddGoods(doc, "1", "1000");
  SaveFailure failure;
  ASSERT_TRUE(Save(doc, true, failure)) << failure.text;
  EXPECT_EQ(Count(Access::KVL02840), 3);
  EXPECT_EQ(StoredType("CP").KVL02105, 42u);
  EXPECT_EQ(Agreement(agreement).KVL02710, 4u);
}

// Two stations, each on a thread with its own connections and managers,
// save new waybills of one type on one client agreement at once: a folio the
// other stored meanwhile is refused by the key and the user completes again.
TEST_F(WaybillSave, TwoStationsGetDistinctFoliosTheHigherCounterAndEveryShipmentCounted) {
  AddType("CP", 0);
  const ULONG agreement = AddAgreement("RUTA NORTE", kClient, 0, 0);
  constexpr int kEach = 8;
  std::vector<ULONG> saved[2];
  // The body of one station. Buffers and file managers belong to the thread, so it starts its own
  // dictionary and opens its own tables; those opened by the fixture serve only the test's thread.
  auto station = [&](int s) {
    DictionaryInit();
    for (AccessRef t : {Access::KVL02000, Access::KVL02100, Access::KVL02700, Access::KVL02800, Access::KVL02810,
                        Access::KVL02820, Access::KVL02830, Access::KVL02840, Access::KVL02850, Access::KVL02860,
                        Access::KVL02910, Access::KVL03000, Access::KVL03910, Access::KVL03920})
      ASSERT_EQ(t->TryOpen(), Level::Benign);
    // The station's own form values and document kind. The fixture's `sets` and its Save helper
    // would be shared by both threads; of the fixture's members only `steps` is used here, and it
    // is const.
    waybill::WaybillSets own;
    own.mod.RAZON = "R";
    own.loc.MODO = Request::Insert;
    const waybill::WaybillDocument ownKind(own, steps);
    for (int n = 0; n < kEach; ++n) {
      Access::KVL02100->ClearBuffer();
      TDOC.KVL02101 = "CP";
      ASSERT_EQ(Access::KVL02100->TryFetch(KVL02100::PKID_TIPODOCTO), Level::Benign);
      // A proposal from the counter as just read. The other station may read the same counter and
      // propose the same folio, which the loop below has to sort out.
      ULONG folio = folios::NextFolio(TDOC, 0);
      bool done = false;
      // A save can fail because the other station stored the folio after the check, so header and
      // document are built anew for each attempt. The limit of 200 turns endless refusals into a
      // failed test instead of a hang.
      for (int attempt = 0; attempt < 200 && !done; ++attempt) {
        if (auto replacement = folios::TakenFolioReplacement("CP", folio)) folio = *replacement;
        NewHeader(folio);
        Document doc(ownKind.Tables());
        AddGoods(doc, "1.5", "100");
        SaveFailure failure;
        done = SaveDocument(doc, failure);
      }
      ASSERT_TRUE(done) << "station " << s << " could not save";
      // `folio` is the one of the attempt that succeeded. Each thread writes only its own vector,
      // and both are read after the joins, so no lock is needed.
      saved[s].push_back(folio);
    }
    DictionaryKill();
  };
  std::thread one(station, 0), two(station, 1);
  one.join();
  two.join();
  std::set<ULONG> all(saved[0].begin(), saved[0].end());
  all.insert(saved[1].begin(), saved[1].end());
  // Eight waybills from each station give 16 distinct folios; a folio saved twice would make the
  // set smaller.
  EXPECT_EQ(all.size(), 2u * kEach);
  EXPECT_EQ(StoredType("CP").KVL02105, *all.rbegin());
  EXPECT_EQ(Count(Access::KVL02830), 2 * kEach);
  EXPECT_EQ(Count(Access::KVL02840), 2 * kEach);
  EXPECT_EQ(Agreement(agreement).KVL02710, 3u + 2 * kEach) << "no shipment lost";
  // Each save goes 10 + 1.5 = 11.5, stored as 11, so 16 saves end at 26. An update based on a
  // figure read before the other station's save would leave less.
  EXPECT_EQ(Agreement(agreement).KVL02712, 10u + kEach * 2) << "each save adds 1.5 cut to 1";
}

// --- After the commit -------------------------------------------------------------

struct AfterCase {
  // `print` and `post` are the options given to the steps; `printed` and `posted` are the state
  // already stored in the header. `answer` is the user's reply to the print question, and `calls`
  // the procedures expected, in order.
  const char* what;
  const char* certificate;
  bool print, printed, answer;
  bool post, posted;
  BYTE sibling;
  std::vector<std::string> calls;
};

TEST_F(WaybillSave, TheStepsAfterTheCommitSealPrintAndPostInOrder) {
  const std::string d = std::to_string(kDay);
  // GeneraCFD runs only for a type with a certificate, and before the others. LlenadoDoctos needs
  // printing on, a document not yet printed and a yes from the user. The posting goes to
  // AfectaDoctos or, when `sibling` is 1, to AfectaCartera. The first and last folio are both 5
  // and both dates kDay, so the range covers this document alone.
  const AfterCase cases[] = {
      {"sealed, printed and posted here", "c.cer", true, false, true, true, false, 0,
       {"GeneraCFD CP 5 5", "LlenadoDoctos CP 5 5 " + d + " " + d + " Pendientes 1", "AfectaDoctos CP 5 5 " + d + " " + d}},
      {"no certificate, print off, posted in the sibling system", "", false, false, true, true, false, 1,
       {"AfectaCartera CP 5 5 " + d + " " + d}},
      {"print declined", "", true, false, false, false, false, 0, {}},
      {"already printed: not asked again", "", true, true, true, false, false, 0, {}},
      {"already posted: not posted again", "", false, false, true, true, true, 0, {}},
  };
  for (const AfterCase& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Access::KVL02100->File().empty());
    ASSERT_TRUE(Access::KVL02800->File().empty());
    AddType("CP", 0, 0, c.certificate);
    NewHeader(5);
    MDOC.KVL02828 = c.printed;
    // Any nonzero value will do for a posted document; the case that uses it expects no posting
    // call.
    MDOC.KVL02830 = c.posted ? 3 : 0;
    ASSERT_EQ(Access::KVL02800->TryInsert(), Level::Benign);
    // Chooses the posting procedure. GLO is not part of the form's `sets`, so the value is put
    // back to 0 after the loop.
    GLO.CARVORN = c.sibling;
    std::vector<std::string> calls;
    auto dates = [](LONG from, LONG to) { return " " + std::to_string(from) + " " + std::to_string(to); };
    waybill::AfterSaveProcedures procedures;
    // The procedures only record their calls, except that this one also spoils the header's
    // buffer. Only the first case has a certificate, so it is the one that proves the header is
    // read again at the end.
    procedures.generaCFD = [&](std::string_view type, LONG first, LONG last) {
      calls.push_back("GeneraCFD " + std::string(type) + " " + std::to_string(first) + " " + std::to_string(last));
      MDOC.KVL02810 = "TOCADO";  // the procedures work on the thread's buffers
    };
    procedures.llenadoDoctos = [&](std::string_view type, ULONG first, ULONG last, LONG from, LONG to,
                                   std::string_view which, int amounts) {
      calls.push_back("LlenadoDoctos " + std::string(type) + " " + std::to_string(first) + " " +
                      std::to_string(last) + dates(from, to) + " " + std::string(which) + " " +
                      std::to_string(amounts));
    };
    procedures.afectaCartera = [&](std::string_view type, ULONG first, ULONG last, LONG from, LONG to) {
      calls.push_back("AfectaCartera " + std::string(type) + " " + std::to_string(first) + " " +
                      std::to_string(last) + dates(from, to));
    };
    procedures.afectaDoctos = [&](std::string_view type, ULONG first, ULONG last, LONG from, LONG to) {
      calls.push_back("AfectaDoctos " + std::string(type) + " " + std::to_string(first) + " " +
                      std::to_string(last) + dates(from, to));
    };
    ScriptedDialogue dialogue;
    dialogue.answers = {c.answer};
    waybill::AfterWaybillSave({c.print, c.post}, procedures, dialogue.Get());
    EXPECT_EQ(calls, c.calls);
    // The question appears only when printing is on and the document is not yet printed. In the
    // other cases the scripted answer must stay unused.
    const bool asked = c.print && !c.printed;
    EXPECT_EQ(dialogue.asked, asked ? std::vector<std::string>{"¿ Desea imprimir el documento ?"}
                                    : std::vector<std::string>{});
    EXPECT_EQ(MDOC.KVL02810.Clip(), "RUTA NORTE") << "the header is read again";
    EXPECT_EQ(MDOC.KVL02802, 5u);
  }
  GLO.CARVORN = 0;
}

}  // namespace
}  // namespace kvl::test
