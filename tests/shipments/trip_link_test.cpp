// Shipments saved through their list and form: a new one opens a trip at
// the first office (created when there is none), a second one of the same
// unit and day joins it on the second trailer with the link line, a change
// carries its data and its freight difference, a delete takes its freight
// out; a failure at any trip write leaves nothing of the save; invoiced and
// settled shipments are only viewed and take their credit note with F8.
#include <gtest/gtest.h>

#include "runtime/abc/files/open_tables.h"
#include "shipments_fixture.h"
#include "traffic/shipments/shipments.h"

namespace kvl::test::trip_link_test {
namespace {

class TripLinkTest : public ShipmentsTest {
 protected:
  struct In {
    ULONG number = 1;
    ULONG unit = 1;
    int trailer = 1;
    const char* volume = "20000";
  };
  void OpenList() {
    ui::START(BrowseKVL03960);
    ASSERT_TRUE(server->WaitWindow(kShipments));
    ASSERT_TRUE(server->Settle());
  }
  // The form filled as a user fills it; left open.
  void Fill(const In& in) {
    KVL_OK(server->Press(kShipments, "&Agrega"));
    ASSERT_TRUE(server->WaitWindow(kAddShipment));
    KVL_OK(server->Type(kAddShipment, "EMB:KVL03961", std::to_string(in.number)));
    KVL_OK(server->Type(kAddShipment, "EMB:KVL03992", "10"));
    KVL_OK(server->Type(kAddShipment, "EMB:KVL03962", std::to_string(in.unit)));
    if (in.trailer != 1) KVL_OK(server->Type(kAddShipment, "EMB:KVL03983", std::to_string(in.trailer)));
    KVL_OK(server->Type(kAddShipment, "EMB:KVL03967", "GAS"));
    KVL_OK(server->Type(kAddShipment, "EMB:KVL03964", "7"));
    KVL_OK(server->Type(kAddShipment, "EMB:KVL03969", in.volume));
  }
  void Add(const In& in) {
    Fill(in);
    KVL_OK(server->Press(kAddShipment, "&Acepta"));
    ASSERT_TRUE(server->WaitWindow(kShipments));
    ASSERT_TRUE(server->Settle());
  }
  static std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    for (const KVL03920& l : All<KVL03920>(Access::KVL03920))
      lines.push_back(std::string(text::Clip(l.KVL03921.View())) + "/" + std::to_string(l.KVL03922) + " " +
                      std::to_string(l.KVL03924) + " " + std::to_string(l.KVL03925) + " " +
                      std::string(text::Clip(l.KVL03926.View())) + " " + l.KVL03927.ToString() + " " +
                      l.KVL03928.ToString());
    return lines;
  }
  static std::vector<std::string> Trips() {
    std::vector<std::string> trips;
    for (const KVL03910& t : All<KVL03910>(Access::KVL03910))
      trips.push_back(std::string(text::Clip(t.KVL03911.View())) + "/" + std::to_string(t.KVL03912) + " " +
                      t.KVL03922.ToString() + " " + t.KVL03923.ToString());
    return trips;
  }
  static std::vector<std::string> Links() {
    std::vector<std::string> links;
    for (const KVL03960& s : All<KVL03960>(Access::KVL03960))
      links.push_back(std::to_string(s.KVL03961) + ":" + std::string(text::Clip(s.KVL03981.View())) + "/" +
                      std::to_string(s.KVL03982) + " " + s.KVL03977.ToString());
    return links;
  }
};

// The first shipment opens a terminated "Cargado" trip at office "1", made
// for it, with the unit's odometer, the route's distance and the
// percentage commission; the second, on trailer two, joins it with its line
// and the link trailer's; a change carries the freight difference.
TEST_F(TripLinkTest, ShipmentsOpenJoinAndChangeTheirTrip) {
  OpenList();
  Add({.number = 1});
  const std::vector<KVL03810> offices = All<KVL03810>(Access::KVL03810);
  ASSERT_EQ(offices.size(), 1u);
  EXPECT_EQ(text::Clip(offices[0].KVL03811.View()), "1");
  EXPECT_EQ(text::Clip(offices[0].KVL03812.View()), "Oficina");
  EXPECT_EQ(offices[0].KVL03813, 1u);
  const std::vector<KVL03910> trips = All<KVL03910>(Access::KVL03910);
  ASSERT_EQ(trips.size(), 1u);
  const KVL03910& t = trips[0];
  EXPECT_EQ(text::Clip(t.KVL03913.View()), "Cargado");
  EXPECT_EQ(t.KVL03914, kDay);
  EXPECT_EQ(t.KVL03915, kDay);
  EXPECT_EQ(t.KVL03918, 1u);
  EXPECT_EQ(t.KVL03919, 7u);
  EXPECT_EQ(t.KVL03925, 5u);
  EXPECT_EQ(t.KVL03920, 1000u);
  EXPECT_EQ(t.KVL03921, 1450u);
  EXPECT_EQ(t.KVL03927, 1);
  EXPECT_EQ(t.KVL03924, 0u);
  EXPECT_EQ(Trips(), (std::vector<std::string>{"1/1 1000.00 100.00"}));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"1/1 1 21 Cargado 1000.00 100.00"}));
  EXPECT_EQ(Links(), (std::vector<std::string>{"1:1/1 1000.00"}));

  Add({.number = 2, .trailer = 2, .volume = "10000"});
  EXPECT_EQ(Trips(), (std::vector<std::string>{"1/1 1500.00 150.00"}));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"1/1 1 21 Cargado 1000.00 100.00", "1/1 2 23 Cargado 500.00 50.00",
                                               "1/1 2 22 Enlace 0.00 0.00"}));
  EXPECT_EQ(Links(), (std::vector<std::string>{"1:1/1 1000.00", "2:1/1 500.00"}));
  EXPECT_EQ(All<KVL03810>(Access::KVL03810)[0].KVL03813, 1u);

  // The change adds its difference to the trip, which carries both.
  KVL_OK(server->PickRow(kShipments, "?Browse:1", 1));
  KVL_OK(server->Press(kShipments, "&Modifica"));
  ASSERT_TRUE(server->WaitWindow(kChangeShipment));
  KVL_OK(server->Type(kChangeShipment, "EMB:KVL03969", "22000"));
  KVL_OK(server->Press(kChangeShipment, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kShipments));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Trips(), (std::vector<std::string>{"1/1 1600.00 160.00"}));
  EXPECT_EQ(Lines()[0], "1/1 1 21 Cargado 1100.00 110.00");

  // Deleted through its window, the shipment shown read-only: cancelled it
  // stays; accepted and confirmed, it takes its freight and lines with it.
  KVL_OK(server->PickRow(kShipments, "?Browse:1", 2));
  for (const char* button : {"&Cancela", "&Acepta"}) {
    KVL_OK(server->Press(kShipments, "&Elimina"));
    ASSERT_TRUE(server->WaitWindow(kDeleteShipment));
    ASSERT_TRUE(server->Settle());
    EXPECT_TRUE(server->State(kDeleteShipment, "EMB:KVL03969")->readOnly);
    EXPECT_EQ(Shown(kDeleteShipment, "EMB:KVL03969"), "10,000.000");
    KVL_OK(server->Press(kDeleteShipment, button));
    if (std::string(button) == "&Acepta") Box("Yes");
    ASSERT_TRUE(server->WaitWindow(kShipments));
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(server->IsOpen(kDeleteShipment));
    if (std::string(button) == "&Cancela") EXPECT_EQ(Links().size(), 2u);
  }
  EXPECT_EQ(Trips(), (std::vector<std::string>{"1/1 1100.00 110.00"}));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"1/1 1 21 Cargado 1100.00 110.00"}));
  EXPECT_EQ(Links(), (std::vector<std::string>{"1:1/1 1100.00"}));
  Finish(kShipments);
}

// A trip with two loaded lines is full: a new shipment of that unit and day
// opens another trip, numbered past the office's counter; the route's fee
// per loaded trip is the commission.
TEST_F(TripLinkTest, AFullTripIsNotJoinedAndTheRoutesFeeIsTheCommission) {
  StoreRow(Access::KVL03810, [] {
    TOFI.KVL03811 = "MTY";
    TOFI.KVL03812 = "Monterrey";
    TOFI.KVL03813 = 40;
  });
  StoreRow(Access::KVL03910, [] {
    TVIA.KVL03911 = "MTY";
    TVIA.KVL03912 = 41;  // stored past the counter by another station
    TVIA.KVL03913 = "Cargado";
    TVIA.KVL03915 = kDay;
    TVIA.KVL03918 = 1;
  });
  for (ULONG trailer : {21u, 23u})
    StoreRow(Access::KVL03920, [trailer] {
      DVIA.KVL03921 = "MTY";
      DVIA.KVL03922 = 41;
      DVIA.KVL03925 = trailer;
      DVIA.KVL03926 = "Cargado";
    });
  Empty(Access::KVL03400);
  Route(7, "Monterrey - Saltillo", "350");
  OpenList();
  Add({.number = 1});
  EXPECT_EQ(Trips(), (std::vector<std::string>{"MTY/41 0.00 0.00", "MTY/42 1000.00 350.00"}));
  EXPECT_EQ(All<KVL03810>(Access::KVL03810)[0].KVL03813, 42u);
  EXPECT_EQ(Links(), (std::vector<std::string>{"1:MTY/42 1000.00"}));
  Finish(kShipments);
}

// A failure at any write of the trip undoes the whole save: no shipment,
// office, counter, trip or line; the form stays open with the notice.
TEST_F(TripLinkTest, AFailedTripWriteLeavesNothingOfTheSave) {
  struct Case {
    const char* what;
    const char* trigger;
    const char* notice;
  } cases[] = {
      {"the office", "INSERT ON KVL03810", "No se pudo actualizar tabla de oficinas . . . "},
      {"the counter", "UPDATE ON KVL03810", "No se pudo actualizar tabla de oficinas . . . "},
      {"the trip", "INSERT ON KVL03910", "No se pudo actualizar tabla de viajes . . . "},
      {"a line", "INSERT ON KVL03920", "No se pudo actualizar tabla de viajes . . . "},
      {"the link", "UPDATE ON KVL03960", "No se pudo actualizar tabla de viajes . . . "},
  };
  // The tables made before their triggers.
  (void)All<KVL03810>(Access::KVL03810);
  (void)All<KVL03910>(Access::KVL03910);
  (void)All<KVL03920>(Access::KVL03920);
  (void)All<KVL03960>(Access::KVL03960);
  OpenList();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Exec(std::string("CREATE TRIGGER refused BEFORE ") + c.trigger + " BEGIN SELECT RAISE(ABORT, 'forzado'); END");
    Fill({.number = 1});
    KVL_OK(server->Press(kAddShipment, "&Acepta"));
    const ui::ShownMessage box = Box();
    EXPECT_EQ(box.text, c.notice);
    EXPECT_EQ(box.caption, "A V I S O");
    ASSERT_TRUE(server->Settle());
    EXPECT_TRUE(server->State(kAddShipment, "&Acepta")) << "the form stays open";
    EXPECT_TRUE(All<KVL03960>(Access::KVL03960).empty());
    EXPECT_TRUE(All<KVL03910>(Access::KVL03910).empty());
    EXPECT_TRUE(All<KVL03920>(Access::KVL03920).empty());
    const std::vector<KVL03810> offices = All<KVL03810>(Access::KVL03810);
    EXPECT_TRUE(offices.empty() || offices[0].KVL03813 == 0);
    KVL_OK(server->Press(kAddShipment, "&Cancela"));
    Box("Yes");
    ASSERT_TRUE(server->WaitWindow(kShipments));
    Exec("DROP TRIGGER refused");
    // The office the case before stored stays for the next.
    if (std::string(c.what) == "the office") {
      StoreRow(Access::KVL03810, [] {
        TOFI.KVL03811 = "1";
        TOFI.KVL03812 = "Oficina";
      });
    }
  }
  Add({.number = 1});
  EXPECT_EQ(Links(), (std::vector<std::string>{"1:1/1 1000.00"}));
  Finish(kShipments);
}

// Invoiced and settled shipments open only for viewing, with the notice;
// there F8 records the credit note, written through the file.
TEST_F(TripLinkTest, LockedShipmentsAreViewedAndTakeTheirCreditNoteWithF8) {
  OpenList();
  Add({.number = 1});
  Add({.number = 2, .unit = 2});
  {
    OpenTables tables({Access::KVL03960, Access::KVL03910});
    ASSERT_TRUE(Fetch(KVL03960::AKEMBARQUE, ULONG{1}));
    EMB.KVL03978 = "FAC";
    EMB.KVL03979 = 12;
    ASSERT_EQ(Access::KVL03960->TryUpdate(), Level::Benign);
    ASSERT_TRUE(Fetch(KVL03910::PKVIAJE, "1", ULONG{2}));
    TVIA.KVL03924 = 8;
    ASSERT_EQ(Access::KVL03910->TryUpdate(), Level::Benign);
  }
  struct Case {
    int row;
    const char* notice;
  } cases[] = {{1, "El Embarque está incluido en el documento FAC    12 ... "},
               {2, "El Embarque está incluido en la liquidación      8 ... "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    KVL_OK(server->PickRow(kShipments, "?Browse:1", c.row));
    KVL_OK(server->Press(kShipments, "&Modifica"));
    const ui::ShownMessage box = Box();
    EXPECT_EQ(box.text, c.notice);
    EXPECT_EQ(box.caption, "A V I S O");
    ASSERT_TRUE(server->WaitWindow(kViewShipment));
    KVL_OK(server->Key(kViewShipment, ui::key::F(8)));
    ASSERT_TRUE(server->WaitWindow("Nota de Crédito"));
    KVL_OK(server->Type("Nota de Crédito", "MOD:SERIE", "NC"));
    KVL_OK(server->Type("Nota de Crédito", "MOD:FOLIO", std::to_string(30 + c.row)));
    KVL_OK(server->Press("Nota de Crédito", "&Acepta"));
    ASSERT_TRUE(server->WaitWindow(kViewShipment));
    KVL_OK(server->Press(kViewShipment, "&Acepta"));
    ASSERT_TRUE(server->WaitWindow(kShipments));
    ASSERT_TRUE(server->Settle());
  }
  const std::vector<KVL03960> stored = All<KVL03960>(Access::KVL03960);
  ASSERT_EQ(stored.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(text::Clip(stored[i].KVL03987.View()), "NC");
    EXPECT_EQ(stored[i].KVL03988, 31u + i);
  }
  Finish(kShipments);
}

}  // namespace
}  // namespace kvl::test
