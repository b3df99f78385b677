// "Parametros de Horarios" on the headless server, as the waybill lists and
// the trip form open it: the order checks moving the focus without a
// message, what it shows of the waybill (and of the two waybills of a trip,
// under the paying client), and a save from the window.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>

#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "schedule_fixture.h"
#include "support/outcome.h"
#include "traffic/trip_context.h"
#include "traffic/trip_schedules.h"
#include "tables/trips.h"

namespace kvl::test::schedule_dialog_test {
namespace {

const std::string kTitle = "Parametros de Horarios";

class ScheduleDialogTest : public ScheduleTest {
 protected:
  void SetUp() override {
    ScheduleTest::SetUp();
    GLO.USUACLAENTRO = 7;
    // Office A's counters stand at 20 for trips and 10 for movements, so the first trip saved is A
    // 21 and the first movement 11. The expected keys below rest on these two numbers.
    OfficeWith("A", 20, 10);
    Settings("10");
    City(1, "Puebla");
    City(2, "Tlaxcala");
    State(1, "Puebla");
  }
  // The waybill lists' dialog on a thread of its own; what it leaves in the thread's values.
  void OpenForList(ULONG folio, const char* office = "", ULONG trip = 0) {
    // The body runs on the window's thread. The request belongs to that thread, so it is filled in
    // here and not by the test, and office is held as a string of its own.
    ui::START([this, folio, office = std::string(office), trip] {
      schedules::Request& r = schedules::Mod();
      r.TDOCTO = "CP";
      r.FOLIO = folio;
      r.TOFICINA = office;
      r.FOFICINA = trip;
      // The call returns only when the dialog has closed, so the lines after it read what the
      // dialog left in the request.
      ui::FindProcedure("ParametrosHorarios")();
      std::lock_guard lock(mutex);
      leftTrip = std::string(text::Clip(r.TOFICINA.View())) + " " + std::to_string(r.FOFICINA);
    });
    ASSERT_TRUE(server->WaitWindow(kTitle));
    ASSERT_TRUE(server->Settle());
  }
  // The trip form's entries take their waybills from the trip module's values, again set on the
  // window's own thread. A folio2 of 0 means there is no second waybill. The procedure name is
  // captured as a bare pointer, so callers pass literals.
  void OpenForTrip(const char* procedure, ULONG folio, ULONG folio2 = 0) {
    ui::START([procedure, folio, folio2] {
      traffic::TripModuleValues& v = traffic::ModValues();
      v.TDOCTO = "CP";
      v.FDOCTO = folio;
      v.TDOCTO2 = "CP";
      v.FDOCTO2 = folio2;
      ui::FindProcedure(procedure)();
    });
    ASSERT_TRUE(server->WaitWindow(kTitle));
    ASSERT_TRUE(server->Settle());
  }
  // Settles after each entry so that the next step meets the window at rest. A failed ASSERT in
  // here leaves only this helper, and the calling test goes on.
  void TypeIn(const std::string& control, const std::string& value) {
    KVL_OK(server->Type(kTitle, control, value));
    ASSERT_TRUE(server->Settle());
  }
  // True once the started threads have ended within ten seconds. Tests wait on it before they read
  // what a save wrote, and before they open another dialog under the same title.
  bool Ended() { return ui::activity::WaitThreadsEnded(std::chrono::seconds(10)); }

  // Guards leftTrip, which the window's thread writes and the test reads.
  std::mutex mutex;
  std::string leftTrip;
};

// "&Acepta" stops at the first check that fails, with the focus on its
// field and no message; an accepted date checks its own pair at once.
TEST_F(ScheduleDialogTest, OrderChecksMoveTheFocusWithoutAMessage) {
  Waybill({.folio = 1});
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> typed;
    const char* focus;
  } cases[] = {
      {"loading arrival after entry", {{"MOD:FCARGA_1", "05/03/2026"}, {"MOD:FCARGA_2", "04/03/2026"}},
       "MOD:FCARGA_1"},
      {"loading entry after exit", {{"MOD:FCARGA_2", "05/03/2026"}, {"MOD:FCARGA_3", "04/03/2026"}}, "MOD:FCARGA_2"},
      {"loading arrival time on the same day",
       {{"MOD:FCARGA_1", "05/03/2026"}, {"MOD:FCARGA_2", "05/03/2026"}, {"MOD:HCARGA_1", "10:00"},
        {"MOD:HCARGA_2", "09:00"}},
       "MOD:HCARGA_1"},
      {"trip departure after arrival", {{"MOD:FVIAJE_1", "05/03/2026"}, {"MOD:FVIAJE_2", "04/03/2026"}},
       "MOD:FVIAJE_1"},
      {"trip times on the same day",
       {{"MOD:FVIAJE_1", "05/03/2026"}, {"MOD:FVIAJE_2", "05/03/2026"}, {"MOD:HVIAJE_1", "10:00"},
        {"MOD:HVIAJE_2", "09:00"}},
       "MOD:HVIAJE_1"},
      {"loading before trip before unloading",
       {{"MOD:FDESCARGA_1", "05/03/2026"}, {"MOD:FDESCARGA_2", "04/03/2026"}, {"MOD:FVIAJE_1", "05/03/2026"},
        {"MOD:FVIAJE_2", "04/03/2026"}},
       "MOD:FVIAJE_1"},
      {"unloading entry time", {{"MOD:HDESCARGA_2", "10:00"}, {"MOD:HDESCARGA_3", "09:00"}}, "MOD:HDESCARGA_2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenForList(1);
    for (const auto& [control, value] : c.typed) TypeIn(control, value);
    KVL_OK(server->Press(kTitle, "&Acepta"));
    ASSERT_TRUE(server->Settle());
    EXPECT_TRUE(server->HasFocus(kTitle, c.focus));
    EXPECT_FALSE(server->WaitDialog(std::chrono::milliseconds(100))) << "no message";
    EXPECT_TRUE(Movements().empty()) << "nothing written";
    // A refused "&Acepta" leaves the dialog open, so it is cancelled here and the next case starts
    // from a new one.
    KVL_OK(server->Press(kTitle, "&Cancela"));
    ASSERT_TRUE(Ended());
  }
  // An accepted exit date before the entry sends the focus back at once.
  OpenForList(1);
  TypeIn("MOD:FCARGA_2", "05/03/2026");
  // Enter accepts the field, which runs the check of its pair without "&Acepta": an exit on 04/03
  // against an entry on 05/03.
  KVL_OK(server->Type(kTitle, "MOD:FCARGA_3", "04/03/2026", ui::key::Enter));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->HasFocus(kTitle, "MOD:FCARGA_2"));
  KVL_OK(server->Press(kTitle, "&Cancela"));
  ASSERT_TRUE(Ended());
  EXPECT_TRUE(Movements().empty());
}

TEST_F(ScheduleDialogTest, TheListsDialogShowsTheWaybillAndSavesItsTrip) {
  Driver({.id = 5, .name = "Juan Pérez", .single = "10"});
  Unit({.id = 4, .economic = "ECO-4"});
  Trailer(11, "T11");
  Waybill({.folio = 1, .subtotal = "1000", .unit = 4, .driver = 5, .one = 11});
  Header(1, "Origen", "Remite SA", 6000, 1, 1, 1);
  // The two zeros leave the postal line without city or state, while the closing 2 still makes
  // Tlaxcala the destination.
  Header(1, "Destino", "Recibe SA", 72000, 0, 0, 2);
  // A loading movement is already stored, so the save has only the unloading one to add.
  Movement(40, "CP", 1, "Carga", 0);
  OpenForList(1);
  EXPECT_EQ(Shown(kTitle, "MOD:RAZON"), "Remite SA");
  EXPECT_EQ(Shown(kTitle, "MOD:CPCDEDO"), "06000 - Puebla Puebla");
  EXPECT_EQ(Shown(kTitle, "MOD:DCPCDEDO"), "72000") << "the five digits alone without city or state";
  EXPECT_EQ(Shown(kTitle, "MOD:RECOGER"), "Andén Origen");
  EXPECT_EQ(Shown(kTitle, "MOD:TXTORIGEN"), "Puebla") << "without a route, the headers' cities";
  EXPECT_EQ(Shown(kTitle, "MOD:TXTDESTINO"), "Tlaxcala");
  EXPECT_EQ(Shown(kTitle, "LOC:TXTOPERADOR"), "Juan Pérez");
  EXPECT_EQ(Shown(kTitle, "LOC:TXTUNIDAD"), "ECO-4");
  EXPECT_EQ(Shown(kTitle, "LOC:TXTREMUNO"), "T11");
  EXPECT_EQ(Shown(kTitle, "LOC:FLETE"), "1,000.00");
  EXPECT_EQ(Shown(kTitle, "MOD:OCARGA"), "") << "\"0\" shows blank";

  TypeIn("MOD:FCARGA_1", "05/03/2026");
  TypeIn("MOD:FVIAJE_1", "06/03/2026");
  KVL_OK(server->Press(kTitle, "&Acepta"));
  ASSERT_TRUE(Ended());
  // The new unloading movement takes number 11 with driver 5 and unit 4. The stored loading
  // movement keeps its key 40 and its zeros for driver and unit.
  EXPECT_EQ(MovementKeys(), (std::vector<std::string>{"11 A CP 1 Descarga 5 4", "40 ZZ CP 1 Carga 0 0"}));
  EXPECT_EQ(Stamp("CP", 1), "A 21");
  // The line carries trailer 11, the subtotal as freight and a fee of 100.00, a tenth of the
  // 1,000.00.
  EXPECT_EQ(Lines("A", 21), (std::vector<std::string>{"CP 1 11 Cargado 1000.00 100.00 0.000"}));
  std::lock_guard lock(mutex);
  EXPECT_EQ(leftTrip, "A 21") << "the list's values name the new trip";
}

TEST_F(ScheduleDialogTest, TheTripFormsDialogsShowThePayingClientsAndWriteNoTrip) {
  Unit({.id = 4, .economic = "ECO-4"});
  Unit({.id = 8, .economic = "ECO-8"});
  Waybill({.folio = 1, .subtotal = "100", .unit = 4, .driver = 5});
  Waybill({.folio = 2, .subtotal = "200", .unit = 8, .driver = 9});
  // The payer picks the header shown for each waybill: the consignee of waybill 1 its "Destino"
  // one, the sender of waybill 2 its "Origen" one. That is why the origin below reads Tlaxcala,
  // city 2, and the destination Puebla, city 1.
  WhoPays(1, "Destinatario");
  WhoPays(2, "Remitente");
  Header(1, "Origen", "Origen Uno", 1, 0, 0, 1);
  Header(1, "Destino", "Destino Uno", 1, 0, 0, 2);
  Header(2, "Origen", "Origen Dos", 1, 0, 0, 1);
  Header(2, "Destino", "Destino Dos", 1, 0, 0, 2);
  OpenForTrip("ParametrosHorariosViaje", 1, 2);
  EXPECT_EQ(Shown(kTitle, "MOD:RAZON"), "Destino Uno") << "paid by the consignee: its destination header";
  EXPECT_EQ(Shown(kTitle, "MOD:TXTORIGEN"), "Tlaxcala") << "that header's city";
  EXPECT_EQ(Shown(kTitle, "MOD:DRAZON"), "Origen Dos");
  EXPECT_EQ(Shown(kTitle, "MOD:TXTDESTINO"), "Puebla");
  EXPECT_EQ(Shown(kTitle, "LOC:TXTUNIDAD"), "ECO-8") << "the second waybill's unit is shown";
  EXPECT_EQ(Shown(kTitle, "MOD:FLETE2"), "200.00");
  // A control the window does not have gives no state, so this checks that the field is absent and
  // not merely hidden.
  EXPECT_FALSE(server->State(kTitle, "MOD:FVIAJE_1")) << "no trip group";
  TypeIn("MOD:FDESCARGA_1", "05/03/2026");
  KVL_OK(server->Press(kTitle, "&Acepta"));
  ASSERT_TRUE(Ended());
  // One unloading date typed writes a loading and an unloading movement for each waybill, numbered
  // on from 10. All four carry driver 5 and unit 4 of the first waybill, though the window shows
  // the second one's unit.
  EXPECT_EQ(MovementKeys(), (std::vector<std::string>{"11 A CP 1 Carga 5 4", "12 A CP 1 Descarga 5 4",
                                                      "13 A CP 2 Carga 5 4", "14 A CP 2 Descarga 5 4"}));

  OpenForTrip("ParametrosHorariosDocto", 2);
  EXPECT_TRUE(server->State(kTitle, "Término:"));
  EXPECT_EQ(Shown(kTitle, "MOD:RAZON"), "Origen Dos");
  // The date was typed once, in the dialog for both waybills, and it comes back here for waybill 2
  // alone, so that save reached the movements of both.
  EXPECT_EQ(Shown(kTitle, "MOD:FDESCARGA_1"), "05/03/2026") << "its stored unloading movement";
  KVL_OK(server->Press(kTitle, "&Acepta"));
  ASSERT_TRUE(Ended());
  // A blank office and trip number 0 mean the waybill is tied to no trip, and the trips table is
  // still empty after both saves.
  EXPECT_EQ(Stamp("CP", 2), " 0") << "never a trip";
  EXPECT_EQ(Count(Access::KVL03910), 0);
}

}  // namespace
}  // namespace kvl::test
