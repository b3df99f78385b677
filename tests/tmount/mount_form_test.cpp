// The mount form as a user meets it: the defaults of a new mounting; the
// four refusals (a full equipment, a tyre written off before the mount
// date, a tyre mounted elsewhere, a wheel position taken) each with its
// box and cursor and nothing stored; a change recognised by its opening
// values; kinds stored as the fixed words under other nouns; and a
// mounting stored at another station while the form is open refusing the
// save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "tests/tmount/mount_fixture.h"
#include "tyres/mountings/mountings.h"

namespace kvl::test::mount_form_test {
namespace {

const std::string kAdd = "Agrega Montaje de Llanta", kChange = "Modifica Montaje de Llanta";
const LONG kToday = Date(10, 3, 2026);

class MountFormTest : public MountTest {
 protected:
  void SetUp() override {
    MountTest::SetUp();
    StoreUnitOfType(4, "U-12", 1, 3);
    StoreTrailerOfType(4, "R-7", 2, 2);
    StoreCollaborator(3, "Juan Pérez");
    StoreTyres(0);
  }
  // Tyres 1 to 6, the first written off on that day (0: in service).
  void StoreTyres(LONG firstWrittenOff) {
    for (ULONG id = 1; id <= 6; ++id)
      StoreTyre({.id = id, .economic = "E-" + std::to_string(id), .writtenOff = id == 1 ? firstWrittenOff : 0});
  }
  // A new mounting typed: equipment, tyre, wheel position, collaborator.
  void TypeMounting(const std::string& equipment, const std::string& tyre,
                    const std::string& position = "Interior") {
    KVL_OK(server->Type(kAdd, "Equipo:", equipment));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Type(kAdd, "Llanta:", tyre));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->PickEntry(kAdd, "Posición:", position));
    KVL_OK(server->Type(kAdd, "Colaborador:", "3"));
    ASSERT_TRUE(server->Settle());
  }
};

// A new form proposes the unit noun, the working date and the first axle,
// side and inner position; a mounting saved so is stored with them.
TEST_F(MountFormTest, ANewMountingStartsFromTheDefaults) {
  OpenOver(UpdateKVL04900, Request::Insert);
  ASSERT_TRUE(server->WaitWindow(kAdd));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, "Tipo de Equipo:"), "Unidad");
  EXPECT_EQ(Shown(kAdd, "Fecha de Asignación:"), Typed(kToday));
  EXPECT_EQ(Shown(kAdd, "Eje:"), "Delantero");
  EXPECT_EQ(Shown(kAdd, "Lado:"), "Izquierdo");
  EXPECT_EQ(Shown(kAdd, "Posición:"), "Interior");
  KVL_OK(server->Type(kAdd, "Equipo:", "4"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, "LOC:TXTEQUIPO"), "U-12");
  KVL_OK(server->Type(kAdd, "Llanta:", "1"));
  KVL_OK(server->Type(kAdd, "Colaborador:", "3"));
  KVL_OK(server->Type(kAdd, "Kilometraje:", "1500"));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(Mountings(), (std::vector<std::string>{"Unidad 4 1 Delantero Izquierdo Interior " + Typed(kToday) + "  1500"}));
}

// Each refusal shows its box, leaves the cursor where the Part of the form
// that refused is, and stores nothing; the form stays open.
TEST_F(MountFormTest, EachCheckRefusesTheSaveWithItsBox) {
  struct Case {
    const char* what;
    std::vector<Mount> stored;
    LONG writtenOff;  // of tyre 1
    const char* kind;
    const char* position;
    std::vector<std::string> boxes;
    const char* cursor;
  };
  const Case cases[] = {
      {"the unit's three places taken",
       {{.tyre = 2, .equipment = 4, .position = "Exterior"},
        {.tyre = 3, .equipment = 4, .axle = "Trasero"},
        {.tyre = 5, .equipment = 4, .axle = "Medio"}},
       0, "Unidad", "Interior", {"Unidad ya tiene todas sus llantas montadas ... "}, "Equipo:"},
      {"written off the day before the mount date", {}, kToday - 1, "Unidad", "Interior",
       {"La llanta tiene fecha de baja anterior a la fecha de montaje ..."}, "Fecha de Asignación:"},
      {"the tyre on a trailer of the same id", {{.tyre = 1, .kind = "Remolque", .equipment = 4}}, 0, "Unidad",
       "Interior", {"La llanta ya esta montada, Remolque R-7"}, "Llanta:"},
      {"the tyre on two trailers", {{.tyre = 1, .kind = "Remolque", .equipment = 4},
                                    {.tyre = 1, .kind = "Remolque", .equipment = 4, .side = "Derecho"}},
       0, "Unidad", "Interior", {"La llanta ya esta montada, Remolque R-7", "La llanta ya esta montada, Remolque R-7"},
       "Llanta:"},
      {"the wheel position taken", {{.tyre = 2, .equipment = 4, .position = "Interior"}}, 0, "Unidad", "Interior",
       {"Unidad U-12 ya tiene una llanta montada en la misma posición ... "}, "Llanta:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Empty(Access::KVL04900);
    for (const Mount& m : c.stored) StoreMount(m);
    Empty(Access::KVL04100);
    StoreTyres(c.writtenOff);
    const std::vector<std::string> before = Mountings();
    OpenOver(UpdateKVL04900, Request::Insert);
    ASSERT_TRUE(server->WaitWindow(kAdd));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Type(kAdd, "Equipo:", "4"));
    ASSERT_TRUE(server->Settle());
    // A full equipment is told as its id is typed, and again on OK.
    if (std::string(c.cursor) == "Equipo:") { EXPECT_EQ(Box().text, c.boxes[0]); }
    KVL_OK(server->Type(kAdd, "Llanta:", "1"));
    ASSERT_TRUE(server->Settle());
    if (c.writtenOff) { EXPECT_EQ(Box().text, c.boxes[0]) << "told as the tyre is entered"; }
    KVL_OK(server->PickEntry(kAdd, "Posición:", c.position));
    KVL_OK(server->Press(kAdd, "&Acepta"));
    for (const std::string& box : c.boxes) {
      const ui::ShownMessage shown = Box();
      EXPECT_EQ(shown.text, box);
      EXPECT_EQ(shown.caption, "A V I S O");
    }
    ASSERT_TRUE(server->Settle());
    EXPECT_TRUE(server->IsOpen(kAdd));
    EXPECT_TRUE(server->HasFocus(kAdd, c.cursor)) << server->Focused(kAdd);
    KVL_OK(server->Press(kAdd, "&Cancela"));
    Box("Yes");
    ASSERT_TRUE(Finished());
    EXPECT_EQ(Mountings(), before);
  }
  // Written off on the mount date itself: accepted.
  Empty(Access::KVL04900);
  Empty(Access::KVL04100);
  StoreTyres(kToday);
  OpenOver(UpdateKVL04900, Request::Insert);
  ASSERT_TRUE(server->WaitWindow(kAdd));
  ASSERT_TRUE(server->Settle());
  TypeMounting("4", "1");
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(Mountings().size(), 1u);
}

// Dismounted rows and mountings of a trailer with the unit's id leave room:
// the unit of three takes its third tyre.
TEST_F(MountFormTest, OnlyOpenMountingsOfTheKindFillTheEquipment) {
  StoreMount({.tyre = 2, .equipment = 4, .position = "Exterior"});
  StoreMount({.tyre = 3, .equipment = 4, .axle = "Trasero"});
  StoreMount({.tyre = 5, .equipment = 4, .axle = "Medio", .dismounted = Date(2, 2, 2026)});
  StoreMount({.tyre = 6, .kind = "Remolque", .equipment = 4});
  OpenOver(UpdateKVL04900, Request::Insert);
  ASSERT_TRUE(server->WaitWindow(kAdd));
  ASSERT_TRUE(server->Settle());
  TypeMounting("4", "1");
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
}

// A change of the kilometres or of the mount date passes the tyre check:
// the row is recognised by the values it opened with.
TEST_F(MountFormTest, AChangeRecognisesItsOwnRow) {
  StoreMount({.tyre = 1, .equipment = 4, .position = "Interior", .kilometres = 100});
  for (const auto& [prompt, value] : {std::pair{"Kilometraje:", "250"}, std::pair{"Fecha de Asignación:", "05/02/2026"}}) {
    SCOPED_TRACE(prompt);
    OpenOver(UpdateKVL04900, Request::Change, 1);
    ASSERT_TRUE(server->WaitWindow(kChange));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Shown(kChange, "LOC:TXTEQUIPO"), "U-12");
    EXPECT_TRUE(server->State(kChange, "Equipo:")->disabled) << "the equipment of a mounting is fixed";
    KVL_OK(server->Type(kChange, prompt, value));
    KVL_OK(server->Press(kChange, "&Acepta"));
    ASSERT_TRUE(Finished());
    EXPECT_EQ(response, Response::Completed);
  }
  EXPECT_EQ(Mountings(), (std::vector<std::string>{"Unidad 4 1 Delantero Izquierdo Interior 05/02/2026  250"}));
}

// Under other nouns the form offers and shows them, stores the fixed
// words the table admits and names the nouns in its boxes.
TEST_F(MountFormTest, OtherNounsAreShownWhileTheFixedWordsAreStored) {
  GLO.NOMBRES[1] = "Tractor";
  GLO.NOMBRES[2] = "Caja";
  StoreMount({.tyre = 2, .kind = "Remolque", .equipment = 4});
  OpenOver(UpdateKVL04900, Request::Insert);
  ASSERT_TRUE(server->WaitWindow(kAdd));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, "Tipo de Equipo:"), "Tractor");
  KVL_OK(server->PickEntry(kAdd, "Tipo de Equipo:", "Caja"));
  TypeMounting("4", "2");
  KVL_OK(server->Press(kAdd, "&Acepta"));
  EXPECT_EQ(Box().text, "La llanta ya esta montada, Caja R-7");
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Type(kAdd, "Llanta:", "1"));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  const std::vector<std::string> rows = Mountings();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].substr(0, 13), "Remolque 4 1 ");
}

// Two stations mount one tyre: the other station holds the tyre and stores
// its mounting while this form's OK pass sees none; the save waits for the
// tyre, then sees the committed mounting and refuses.
class MountStations : public MountFormTest {};

TEST_F(MountStations, OneTyreMountedAtTwoStationsIsMountedOnce) {
  StoreUnitOfType(5, "U-20", 3, 3);
  OpenOver(UpdateKVL04900, Request::Insert);
  ASSERT_TRUE(server->WaitWindow(kAdd));
  ASSERT_TRUE(server->Settle());
  TypeMounting("4", "1");

  std::atomic<bool> holding{false}, release{false}, mounted{false};
  ui::START([&] {
    OpenTables open({&*Access::KVL04100, &*Access::KVL04900});
    Transaction t({&*Access::KVL04100, &*Access::KVL04900}, 10);
    if (!t.Begun()) return;
    if (FetchForUpdate(KVL04100::PKID_LLANTA, {1})) {
      Access::KVL04900->PrimeRecord();
      LMON.KVL04901 = "Unidad";
      LMON.KVL04902 = 5;
      LMON.KVL04903 = 1;
      LMON.KVL04904 = "Trasero";
      LMON.KVL04905 = "Derecho";
      LMON.KVL04906 = "Exterior";
      LMON.KVL04907 = static_cast<ULONG>(kToday);
      mounted = Access::KVL04900->TryInsert() == Level::Benign;
    }
    holding = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (t.Commit() != Level::Benign) mounted = false;
  });
  for (int i = 0; i < 500 && !holding; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(holding);
  ASSERT_TRUE(mounted);
  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    release = true;
  });
  KVL_OK(server->Press(kAdd, "&Acepta"));
  releaser.join();
  EXPECT_EQ(Box().text, "La llanta ya esta montada, Unidad U-20");
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kAdd));
  KVL_OK(server->Press(kAdd, "&Cancela"));
  Box("Yes");
  ASSERT_TRUE(Finished());
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  const std::vector<std::string> rows = Mountings();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].substr(0, 9), "Unidad 5 ");
}

}  // namespace
}  // namespace kvl::test
