// One trip waybill line edited on its own form: the line names the trip of
// the context; a loaded trip's waybill is checked (refusals as a table, each
// clearing the folio and keeping the focus on it) and, taken, brings its
// trailer, its freight in pesos and the fee (the route's, else the
// commission percentage of the freight); trailer two is shown from the
// waybill; an empty trip has no waybill and takes the route's empty fee; a
// trip to be documented requires a waybill but does not check a typed one.
#include <gtest/gtest.h>

#include "runtime/abc/error/request.h"
#include "traffic/trip_context.h"
#include "traffic/trip_line_form.h"
#include "tripform/trip_fixture.h"
#include "tables/documents.h"
#include "tables/sales.h"
#include "tables/trips.h"

namespace kvl::test::trip_line_form_test {
namespace {

const std::string kAdd = "Agrega Detalle de Viajes", kChange = "Modifica Detalle de Viajes";

class TripLineFormTest : public TripTest {
 protected:
  void SetUp() override {
    TripTest::SetUp();
    Office("CEN", 10);
    Route({.id = 3, .name = "Monterrey - Saltillo", .emptySingle = "300", .loadedSingle = "0"});
    Route({.id = 4, .name = "Con Cuota", .emptySingle = "0", .loadedSingle = "800"});
    Trailer(21, "RM-21");
    Trailer(22, "RM-22");
    Settings("12.50");
    Store(Access::KVL02100, [] {
      TDOC.KVL02101 = "CP";
      TDOC.KVL02102 = "Carta Porte";
      TDOC.KVL02112 = 1;
    });
    Trip("CEN", 11);
    Trip("NOR", 5);
    Office("NOR", 5);
  }
  // The form on a thread of its own for the trip CEN 11 (unit 7, driver 12).
  void Open(BYTE request, const char* tripType, ULONG route = 3) {
    ui::START([=] {
      traffic::TripContext& t = traffic::Mod();
      t.Oficina = "CEN";
      t.Viaje = 11;
      t.TipoViaje = tripType;
      t.Ruta = route;
      t.TXTRUTA = "Monterrey - Saltillo";
      t.Unidad = 7;
      t.Economico = "TR-07";
      t.Operador = 12;
      t.NomOperador = "Juan Pérez";
      Relate::KVL03920->Open();
      if (request != Request::Insert) {
        Access::KVL03920->ClearBuffer();
        DVIA.KVL03921 = "CEN";
        DVIA.KVL03922 = 11;
        Access::KVL03920->SetAt(KVL03920::FKID_VIAJE);
        Access::KVL03920->TryNext();
      }
      GLOBALREQUEST = request;
      UpdateKVL03920();
      Relate::KVL03920->Close();
    });
  }
  void Folio(const std::string& form, const std::string& folio) {
    KVL_OK(server->Type(form, "DVIA:KVL03923", "CP"));
    KVL_OK(server->Type(form, "DVIA:KVL03924", folio));
  }
  void Done() { ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10))); }
};

TEST_F(TripLineFormTest, ALoadedTripsWaybillIsRefusedForWhatDoesNotFitTheTrip) {
  Waybill({.folio = 1, .route = 3, .unit = 7, .driver = 12});
  Exec("UPDATE KVL02800 SET KVL02831 = 1 WHERE KVL02802 = 1");
  Waybill({.folio = 2, .route = 4, .unit = 7, .driver = 12});
  Waybill({.folio = 3, .route = 3, .unit = 8, .driver = 12});
  Waybill({.folio = 4, .route = 3, .unit = 7, .driver = 13});
  Waybill({.folio = 5, .route = 3, .unit = 7, .driver = 12});
  Line("NOR", 5, {.type = "CP", .folio = 5});
  struct Case {
    const char* folio;
    std::string message;
  };
  const Case cases[] = {
      {"99", "La Carta Porte no esta registrada . . . "},
      {"1", "La Carta Porte esta cancelada . . . "},
      {"2", "La Carta Porte no corresponde a la ruta Monterrey - Saltillo . . . "},
      {"3", "La Carta Porte no corresponde a la unidad TR-07 . . . "},
      {"4", "La Carta Porte no corresponde al operador Juan Pérez . . . "},
      {"5", "La Carta Porte esta asignada al viaje NOR     5 . . . "},
  };
  Open(Request::Insert, "Cargado");
  ASSERT_TRUE(server->WaitWindow(kAdd));
  EXPECT_EQ(Shown(kAdd, "DVIA:KVL03921"), "CEN");
  EXPECT_EQ(Shown(kAdd, "DVIA:KVL03922"), "11");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folio);
    Folio(kAdd, c.folio);
    const ui::ShownMessage refused = Box();
    EXPECT_EQ(refused.text, c.message);
    EXPECT_EQ(refused.caption, "A V I S O");
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Shown(kAdd, "DVIA:KVL03924"), "");
    EXPECT_TRUE(server->HasFocus(kAdd, "DVIA:KVL03924"));
  }
  // Accepted without a folio the form stays open on it.
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kAdd));
  EXPECT_TRUE(server->HasFocus(kAdd, "DVIA:KVL03924"));
  KVL_OK(server->Press(kAdd, "&Cancela"));
  if (server->PendingMessage()) Box("Yes");
  Done();
  EXPECT_EQ(Lines("CEN", 11), std::vector<std::string>{});
}

TEST_F(TripLineFormTest, ATakenWaybillBringsItsTrailersItsFreightInPesosAndTheFee) {
  struct Case {
    const char* what;
    ULONG route;
    const char* subtotal;
    const char* rate;
    std::string line;  // as stored
  };
  const Case cases[] = {
      {"no route fee: the commission percentage", 3, "10000", "0", "CP 1 21 Cargado 10000.00 1250.00 0.000"},
      {"a dollar waybill in pesos", 3, "1000", "17.25", "CP 1 21 Cargado 17250.00 2156.25 0.000"},
      {"the route's fee", 4, "10000", "0", "CP 1 21 Cargado 10000.00 800.00 0.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Empty(Access::KVL02800);
    Empty(Access::KVL02830);
    Empty(Access::KVL03920);
    Waybill({.folio = 1, .subtotal = c.subtotal, .rate = c.rate, .route = c.route, .unit = 7, .driver = 12, .one = 21,
             .two = 22});
    Open(Request::Insert, "Cargado", c.route);
    ASSERT_TRUE(server->WaitWindow(kAdd));
    Folio(kAdd, "1");
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Shown(kAdd, "DVIA:KVL03925"), "21");
    EXPECT_EQ(Shown(kAdd, "?RemolqueDos"), "22");
    EXPECT_EQ(Shown(kAdd, "?TxtRemolqueDos"), "RM-22");
    KVL_OK(server->Press(kAdd, "&Acepta"));
    Done();
    EXPECT_EQ(Lines("CEN", 11), std::vector<std::string>{c.line});
  }
  // Changed again without touching the waybill: its own line does not hold it.
  Open(Request::Change, "Cargado", 4);
  ASSERT_TRUE(server->WaitWindow(kChange));
  EXPECT_EQ(Shown(kChange, "?RemolqueDos"), "22");
  KVL_OK(server->Press(kChange, "&Acepta"));
  Done();
  EXPECT_EQ(Lines("CEN", 11), std::vector<std::string>{"CP 1 21 Cargado 10000.00 800.00 0.000"});
}

TEST_F(TripLineFormTest, AnEmptyTripHasNoWaybillAndATripToDocumentNeedsOneUnchecked) {
  Open(Request::Insert, "Vacio");
  ASSERT_TRUE(server->WaitWindow(kAdd));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->State(kAdd, "DVIA:KVL03924")->disabled);
  EXPECT_TRUE(server->State(kAdd, "Busca Carta Porte")->disabled);
  EXPECT_EQ(Shown(kAdd, "DVIA:KVL03928"), "300.00");
  KVL_OK(server->Press(kAdd, "&Acepta"));
  Done();
  EXPECT_EQ(Lines("CEN", 11), std::vector<std::string>{" 0 0 Vacio 0.00 300.00 0.000"});

  Empty(Access::KVL03920);
  Open(Request::Insert, "Por Documentar");
  ASSERT_TRUE(server->WaitWindow(kAdd));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->State(kAdd, "DVIA:KVL03924")->disabled);
  KVL_OK(server->Press(kAdd, "&Acepta"));  // no waybill yet: refused silently
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kAdd));
  Folio(kAdd, "77");  // not stored, not checked
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->PendingMessage());
  KVL_OK(server->Press(kAdd, "&Acepta"));
  Done();
  EXPECT_EQ(Lines("CEN", 11), std::vector<std::string>{"CP 77 0 Por Documentar 0.00 0.00 0.000"});
}

}  // namespace
}  // namespace kvl::test
