// The pre-trip form opened as the pre-trip list opens it and driven as a
// user drives it: the number offered and a taken one replaced, a unit over
// trailers bringing them, the fees of loaded and empty trailers, the goods
// and their unloading fields, the rule that one trailer travels loaded, the
// save with its lines, stamps and counter, and the questions that follow.
#include <gtest/gtest.h>

#include <mutex>

#include "data/frame/globals.h"
#include "runtime/abc/error/request.h"
#include "support/outcome.h"
#include "support/scoped_procedure.h"
#include "tests/tripform/trip_form_driving.h"
#include "traffic/pretrip/pretrip.h"
#include "traffic/trip_context.h"
#include "traffic/trip_printouts.h"
#include "tables/collaborators.h"
#include "tables/maintenance_plans.h"
#include "tables/trips.h"
#include "tables/work_orders.h"

namespace kvl::test::pretrip_form_test {
namespace {

const std::string kAdd = "Agrega Informe de Viaje Previo", kChange = "Modifica Informe de Viaje Previo",
                  kView = "Consulta Informe de Viaje Previo";

class PreTripFormTest : public TripFormDriving {
 protected:
  PreTripFormTest() : TripFormDriving(UpdateKVL03910Previo) {}
  // The goods of the trip's lines: "fee packaging contents qty1/qty2 weight1".
  std::vector<std::string> Goods(const char* office, ULONG trip) {
    return Rows<std::string>(Access::KVL03920, KVL03920::FKID_VIAJE, [office, trip] {
      if (DVIA.KVL03922 != trip || DVIA.KVL03921.Clip() != office) return std::string("other");
      return std::string(DVIA.KVL03935.Clip()) + " " + std::to_string(DVIA.KVL03931) + " " +
             std::string(DVIA.KVL03932.Clip()) + " " + std::to_string(DVIA.KVL03929) + "/" +
             std::to_string(DVIA.KVL03930) + " " + Number(DVIA.KVL03933).ToString(3);
    });
  }
};

TEST_F(PreTripFormTest, ANewPreTripOffersTheCounterAndReplacesATakenNumber) {
  for (ULONG n = 42; n <= 45; ++n) Trip("OF1", n);
  OpenAndWait(kAdd, Request::Insert);
  EXPECT_EQ(Shown(kAdd, kNumber), "42");
  EXPECT_EQ(Shown(kAdd, "TVIA:KVL03913"), "Cargado");
  EXPECT_EQ(Shown(kAdd, "TVIA:KVL03917"), "7");
  EXPECT_FALSE(StateOf(kAdd, "Flete").hidden) << "no unit yet: no trailers";
  EXPECT_TRUE(StateOf(kAdd, "Primer Remolque").hidden);
  TypeIn(kAdd, kRouteEntry, "3");
  TypeIn(kAdd, kUnitEntry, "6");
  EXPECT_EQ(Shown(kAdd, kDriverEntry), "5") << "the unit's driver";
  EXPECT_EQ(Shown(kAdd, "LOC:TCUOTA[3]"), "Flete");
  // A number typed by hand that is taken: the box and the next free one.
  TypeIn(kAdd, kNumber, "43");
  KVL_OK(server->Press(kAdd, "&Acepta"));
  EXPECT_EQ(Told(), "El folio ya está registrado:  OF1     43\n Folio Nuevo:         OF1     46");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, kNumber), "46");
  EXPECT_TRUE(server->HasFocus(kAdd, kNumber));
  EXPECT_FALSE(StoredTrip("OF1", 46)) << "nothing saved yet";
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Completed);
  const auto trip = StoredTrip("OF1", 46);
  ASSERT_TRUE(trip);
  EXPECT_EQ(trip->KVL03931, 1) << "a pre-trip";
  EXPECT_EQ(Counter("OF1"), 46u);
  // A unit without trailers: one line of the trip's type, with no fee of
  // its own (the route's fees price trailers only).
  EXPECT_EQ(Lines("OF1", 46), (std::vector<std::string>{" 0 0 Cargado 0.00 0.00 0.000"}));
}

// Over trailers: the unit's trailers, each priced loaded or empty from the
// route; the goods of a loaded trailer; at least one trailer loaded; the
// unloaded fields once arrived; the lines of the three trailers; then
// termination and the waybill form with the trip handed over.
TEST_F(PreTripFormTest, TrailersGoodsFeesAndTheQuestionsAfterTheSave) {
  std::mutex lock;
  std::vector<std::string> waybillForm;
  ScopedProcedure waybill("UpdateCartaPorte", [&] {
    std::lock_guard l(lock);
    waybillForm.push_back(std::to_string(GLOBALREQUEST) + ":" + std::string(GLO.OFICINA.Clip()) +
                          std::to_string(GLO.INFORME));
    GLOBALRESPONSE = Response::Cancelled;
  });
  OpenAndWait(kAdd, Request::Insert);
  TypeIn(kAdd, kRouteEntry, "3");
  TypeIn(kAdd, kUnitEntry, "4");
  EXPECT_TRUE(StateOf(kAdd, "?TabFlete").hidden);
  EXPECT_FALSE(StateOf(kAdd, "Primer Remolque").hidden);
  {
    // The second tab keeps its caption; the noun names it in its tip.
    const std::optional<ui::WindowModel> shown = server->Snapshot(kAdd);
    ASSERT_TRUE(shown);
    std::string tip = "(no tab)";
    ui::ForEachControl(*shown, [&](const ui::Control& c) {
      if (c.kind == ui::ControlKind::Tab && c.text == "Segundo Remolque") tip = c.tip;
      return true;
    });
    EXPECT_EQ(tip, "Segundo Remolque");
  }
  EXPECT_EQ(Shown(kAdd, "LOC:REMUNO"), "11");
  EXPECT_EQ(Shown(kAdd, "LOC:REMDOS"), "12");
  EXPECT_EQ(Shown(kAdd, "LOC:REMENLACE"), "13");
  EXPECT_EQ(Shown(kAdd, "LOC:COMUNO"), "400.00");
  EXPECT_EQ(Shown(kAdd, "LOC:COMDOS"), "400.00");
  EXPECT_EQ(Shown(kAdd, "LOC:TCUOTA[1]"), "Flete");

  // Both empty on a loaded trip: refused, again when completing.
  KVL_OK(server->PickEntry(kAdd, "LOC:TIPOUNO", "Vacio"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, "LOC:COMUNO"), "150.00");
  EXPECT_TRUE(StateOf(kAdd, "LOC:CANTIDAD[1,1]").disabled) << "an empty trailer carries no goods";
  KVL_OK(server->PickTab(kAdd, "Segundo Remolque"));
  KVL_OK(server->PickEntry(kAdd, "LOC:TIPODOS", "Vacio"));
  EXPECT_EQ(Told(), "Por lo menos un remolque deber ir cargado ...");
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kAdd, "&Acepta"));
  EXPECT_EQ(Told(), "Por lo menos un remolque deber ir cargado ...");
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(StoredTrip("OF1", 42));
  KVL_OK(server->PickTab(kAdd, "Primer Remolque"));
  KVL_OK(server->PickEntry(kAdd, "LOC:TIPOUNO", "Cargado"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->PendingMessage());

  // The first trailer's goods; unloading waits for the arrival.
  TypeIn(kAdd, "LOC:AFIRMA[1]", "Cemento");
  TypeIn(kAdd, "LOC:CANTIDAD[1,1]", "20");
  TypeIn(kAdd, "LOC:PESO[1,1]", "25.5");
  EXPECT_TRUE(StateOf(kAdd, "LOC:CANTIDAD[1,2]").disabled);
  TypeIn(kAdd, kArrival, "01/01/2000");
  EXPECT_EQ(Told(), "La fecha de llegada es incorrecta . . . ");
  ASSERT_TRUE(server->Settle());
  TypeIn(kAdd, kArrival, Shown(kAdd, "TVIA:KVL03915"));
  EXPECT_FALSE(server->PendingMessage());
  EXPECT_FALSE(StateOf(kAdd, "LOC:CANTIDAD[1,2]").disabled);
  EXPECT_FALSE(StateOf(kAdd, "LOC:PESO[1,2]").disabled);
  TypeIn(kAdd, "LOC:CANTIDAD[1,2]", "19");
  EXPECT_EQ(Shown(kAdd, "TVIA:KVL03923"), "550.00") << "the trip's commission";

  KVL_OK(server->Press(kAdd, "&Acepta"));
  const ui::ShownMessage terminate = Box("Yes");
  EXPECT_EQ(terminate.text, "¿ Desea dar por terminado el viaje ?");
  EXPECT_EQ(terminate.caption, "CONFIRMACION");
  EXPECT_EQ(Box("Yes").text, "¿ Desea generar el documento ?");
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Completed) << "whatever the waybill form answered";
  const auto trip = StoredTrip("OF1", 42);
  ASSERT_TRUE(trip);
  EXPECT_EQ(trip->KVL03927, 1);
  EXPECT_EQ(Number(trip->KVL03923).ToString(2), "550.00");
  EXPECT_EQ(Counter("OF1"), 42u);
  EXPECT_EQ(Lines("OF1", 42), (std::vector<std::string>{" 0 11 Cargado 0.00 400.00 25.500",
                                                         " 0 12 Vacio 0.00 150.00 0.000",
                                                         " 0 13 Enlace 0.00 0.00 0.000"}));
  EXPECT_EQ(Goods("OF1", 42)[0], "Flete 0 Cemento 20/19 25.500");
  {
    std::lock_guard l(lock);
    EXPECT_EQ(waybillForm, (std::vector<std::string>{"1:OF142"}));
  }
  EXPECT_TRUE(GLO.OFICINA.Blank()) << "the request withdrawn once the waybill form returned";
  EXPECT_EQ(GLO.INFORME, 0);
}

// Units and drivers refused with their notices (the field cleared, the
// focus back on it); overdue maintenance told once for every overdue plan
// of the task.
TEST_F(PreTripFormTest, UnitsAndDriversAreRefusedWithTheirNotices) {
  Driver({.id = 30, .name = "Baja", .dropped = kSales});
  Driver({.id = 31, .name = "Dos licencias", .state = kSales, .federal = kSales});
  Driver({.id = 32, .name = "Federal", .federal = kSales});
  Unit({.id = 20, .economic = "BAJA", .dropped = kTraffic});
  Unit({.id = 22, .economic = "TALLER"});
  Store(Access::KVL09800, [] {
    EMAN.KVL09806 = 22;
    EMAN.KVL09805 = "Unidad";
    EMAN.KVL09802 = kTraffic;  // on the departure date
  });
  Unit({.id = 23, .economic = "SERVICIO", .odometer = 5000});
  Store(Access::KVL09100, [] {
    TMTO.KVL09101 = 1;
    TMTO.KVL09102 = "Afinación";
  });
  Store(Access::KVL09110, [] {
    TMUNI.KVL09111 = 1;
    TMUNI.KVL09112 = 23;
    TMUNI.KVL09113 = kTraffic - 100;
    TMUNI.KVL09114 = 1000;
  });
  for (ULONG plan : {1u, 2u}) {
    Store(Access::KVL09400, [plan] {
      PMTO.KVL09401 = plan;
      PMTO.KVL09402 = "Plan " + std::to_string(plan);
      PMTO.KVL09403 = "Unidad";
      PMTO.KVL09405 = 90;
      PMTO.KVL09407 = 1;
      PMTO.KVL09408 = 5;
    });
    Store(Access::KVL09410, [plan] {
      TPMTO.KVL09411 = plan;
      TPMTO.KVL09422 = plan;
      TPMTO.KVL09423 = 1;
    });
  }
  Unit({.id = 24, .economic = "LICENCIA", .driver = 31});
  struct Case {
    const char* what;
    std::string entry, value;
    std::vector<std::string> notices;
    std::string cleared;
  } cases[] = {
      {"unit dropped on the traffic date", kUnitEntry, "20", {"Verifique fecha de baja de la unidad . . . "},
       kUnitEntry},
      {"open work order", kUnitEntry, "22", {"La unidad es encuentra en mantenimiento, verifique . . . "}, kUnitEntry},
      {"two overdue plans of one task", kUnitEntry, "23",
       {"Verifique los mantenimientos que le corresponden a la unidad . . . ",
        "Verifique los mantenimientos que le corresponden a la unidad . . . "},
       kUnitEntry},
      {"the unit's driver, both licences expired", kUnitEntry, "24",
       {"Verifique licencia estatal del operador . . . "}, kDriverEntry},
      {"driver dropped on the sales date", kDriverEntry, "30", {"Verifique la fecha de baja del operador . . . "},
       kDriverEntry},
      {"federal licence", kDriverEntry, "32", {"Verifique licencia federal del operador . . . "}, kDriverEntry},
  };
  OpenAndWait(kAdd, Request::Insert);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KVL_OK(server->Type(kAdd, c.entry, c.value, ui::key::Enter));
    for (const std::string& notice : c.notices) EXPECT_EQ(Told(), notice);
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(server->PendingMessage());
    EXPECT_EQ(text::Clip(text::TrimLeft(Shown(kAdd, c.cleared))), "0");
    EXPECT_TRUE(server->HasFocus(kAdd, c.cleared));
  }
  Abandon(kAdd);
}

// "&Reporte" prints the letter of the trip on screen: the trailers with
// their types, or "S/REMOLQUE" and the trip's type for a unit without.
TEST_F(PreTripFormTest, TheLetterTakesTheScreensValues) {
  std::mutex lock;
  std::vector<std::string> printed;
  ScopedProcedure letter("ReporteViaje", [&] {
    std::lock_guard l(lock);
    Queue<TripLetter>& q = TripLetters();
    for (std::size_t i = 1; q.Get(i); ++i)
      printed.push_back(std::string(traffic::ModValues().ENCAB.Clip()) + "|" + std::string(q->QOFICINA.Clip()) +
                        std::to_string(q->QFOLIO) + "|" + std::string(q->QNUM_ECONOMICO.Clip()) + "|" +
                        std::string(q->QNOPERADOR.Clip()) + "|" + std::string(q->QREMUNO.Clip()) + "|" +
                        std::string(q->QTVIAJEUNO.Clip()) + "|" + std::string(q->QREMDOS.Clip()) + "|" +
                        std::string(q->QTVIAJEDOS.Clip()) + "|" + std::string(q->QCOLABORADOR.Clip()));
  });
  Store(Access::KVL01600, [] {
    COL.KVL01601 = 8;
    COL.KVL01602 = "Beatriz";
    COL.KVL01604 = "BEATRIZ";
  });
  GLO.USUACLAENTRO = 8;
  struct Case {
    const char* unit;
    std::string expected;
  } cases[] = {
      {"6", "CARTA DE INSTRUCCIONES DE VIAJE|OF142|ECO-6|Juan Pérez|S/REMOLQUE|Cargado|||BEAT"},
      {"4", "CARTA DE INSTRUCCIONES DE VIAJE|OF142|ECO-4|Juan Pérez|T11|Cargado|T12|Cargado|BEAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    OpenAndWait(kAdd, Request::Insert);
    TypeIn(kAdd, kRouteEntry, "3");
    TypeIn(kAdd, kUnitEntry, c.unit);
    KVL_OK(server->Press(kAdd, "&Reporte"));
    ASSERT_TRUE(server->Settle());
    {
      std::lock_guard l(lock);
      EXPECT_EQ(printed, (std::vector<std::string>{c.expected}));
      printed.clear();
    }
    Abandon(kAdd);
  }
}

// Changing a stored pre-trip: the office and number stay, the user becomes
// its documenting collaborator, the counter is left; a report not
// terminated that has no arrival asks nothing.
TEST_F(PreTripFormTest, ChangeKeepsTheNumberAndCounterAndViewChangesNothing) {
  Store(Access::KVL01600, [] {
    COL.KVL01601 = 9;
    COL.KVL01602 = "Otro";
    COL.KVL01604 = "OTRO";
  });
  Store(Access::KVL03910, [] {
    TVIA.KVL03911 = "OF1";
    TVIA.KVL03912 = 50;
    TVIA.KVL03913 = "Cargado";
    TVIA.KVL03915 = kTraffic;
    TVIA.KVL03917 = 9;
    TVIA.KVL03918 = 6;
    TVIA.KVL03919 = 3;
    TVIA.KVL03925 = 5;
    TVIA.KVL03931 = 1;
  });
  OpenAndWait(kView, Request::View, "OF1", 50);
  EXPECT_TRUE(StateOf(kView, "&Acepta").disabled);
  EXPECT_EQ(Shown(kView, "TVIA:KVL03917"), "7");
  KVL_OK(server->Press(kView, "&Cancela"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(StoredTrip("OF1", 50)->KVL03917, 9u) << "viewing writes nothing";

  OpenAndWait(kChange, Request::Change, "OF1", 50);
  EXPECT_TRUE(StateOf(kChange, kNumber).disabled);
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(Ended());
  EXPECT_FALSE(server->PendingMessage());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(StoredTrip("OF1", 50)->KVL03917, 7u);
  EXPECT_EQ(Counter("OF1"), 41u);
}

}  // namespace
}  // namespace kvl::test
