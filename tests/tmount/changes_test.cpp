// The tyre changes window: the equipment's open mountings; "&Desmontaje"
// needs a date and a collaborator; a dismount alone closes the row; a
// change mounts the new tyre on the freed wheel position in the same save,
// so a new mounting that cannot be stored leaves the old one open; the new
// tyre is refused while mounted or written off; the report of the tyres.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tmount/mount_fixture.h"
#include "tyres/mountings/mountings.h"

namespace kvl::test::changes_test {
namespace {

const std::string kList = "Cambios de Llantas", kForm = "Desmontaje de Llantas";
const LONG kToday = Date(10, 3, 2026);

class ChangesTest : public MountTest {
 protected:
  void SetUp() override {
    MountTest::SetUp();
    StoreUnit(4, "U-12");
    StoreTrailer(4, "R-7");
    StoreCollaborator(3, "Juan Pérez");
    for (ULONG id = 1; id <= 4; ++id) StoreTyre({.id = id, .economic = "E-" + std::to_string(id)});
    StoreTyre({.id = 5, .economic = "E-5", .writtenOff = kToday - 1});
    StoreMount({.tyre = 1, .equipment = 4, .axle = "Trasero", .position = "Interior", .collaborator = 3,
                .kilometres = 900});
    StoreMount({.tyre = 2, .equipment = 4, .axle = "Delantero"});
    StoreMount({.tyre = 3, .kind = "Remolque", .equipment = 4});
  }
  void Open() {
    ui::START(Desmontajes);
    ASSERT_TRUE(server->WaitWindow(kList));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Type(kList, "LOC:EQUIPO", "4"));
    ASSERT_TRUE(server->Settle());
  }
  // The form on the list's row, the collaborator typed on the window.
  void Dismount(int row) {
    KVL_OK(server->Type(kList, "LOC:COLABORADOR", "3"));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->PickRow(kList, "?Browse:1", row));
    KVL_OK(server->Press(kList, "&Desmontaje"));
    ASSERT_TRUE(server->WaitWindow(kForm));
    ASSERT_TRUE(server->Settle());
  }
};

TEST_F(ChangesTest, ADismountNeedsTheDateAndTheCollaborator) {
  Open();
  EXPECT_EQ(Column(kList, 1), (std::vector<std::string>{"E-1", "E-2"})) << "the unit's open mountings";
  KVL_OK(server->PickRow(kList, "?Browse:1", 1));
  KVL_OK(server->Press(kList, "&Desmontaje"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->IsOpen(kForm));
  EXPECT_TRUE(server->HasFocus(kList, "LOC:COLABORADOR"));
  Finish(kList);
}

// A dismount alone closes the row with the window's date and collaborator;
// it leaves the list.
TEST_F(ChangesTest, ADismountClosesTheRow) {
  Open();
  Dismount(1);
  EXPECT_EQ(Shown(kForm, "Fecha de Desmontaje:"), Typed(kToday));
  KVL_OK(server->Type(kForm, "Motivo de Desmontaje:", "Desgaste"));
  KVL_OK(server->Type(kForm, "Kilometraje:", "1500"));
  KVL_OK(server->Press(kForm, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kList, 1), (std::vector<std::string>{"E-2"}));
  EXPECT_EQ(Mountings()[1], "Unidad 4 1 Trasero Izquierdo Interior " + Typed(Date(1, 2, 2026)) + " " + Typed(kToday) + " 900");
  Finish(kList);
}

// A change mounts the new tyre where the old one was, on the dismount
// date, by the dismount collaborator at the dismount kilometres.
TEST_F(ChangesTest, AChangeMountsTheNewTyreOnTheFreedPosition) {
  Open();
  Dismount(1);
  KVL_OK(server->Type(kForm, "Kilometraje:", "1500"));
  KVL_OK(server->Type(kForm, "Llanta Nueva:", "4"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kForm, "LOC:TXTLLANTA"), "E-4");
  KVL_OK(server->Press(kForm, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kList, 1), (std::vector<std::string>{"E-2", "E-4"}));
  const std::vector<std::string> rows = Mountings();
  EXPECT_EQ(rows[1], "Unidad 4 1 Trasero Izquierdo Interior " + Typed(Date(1, 2, 2026)) + " " + Typed(kToday) + " 900");
  EXPECT_EQ(rows[3], "Unidad 4 4 Trasero Izquierdo Interior " + Typed(kToday) + "  1500");
  Finish(kList);
}

// Refusals of the form: each keeps it open and writes nothing.
TEST_F(ChangesTest, ARefusedChangeWritesNothing) {
  struct Case {
    const char* what;
    const char* newTyre;
    const char* date;  // typed over the proposed one; blank: kept
    std::vector<std::string> boxes;
  };
  const Case cases[] = {
      {"the tyre coming off", "1", "", {"La llanta ya esta montada en Unidad U-12"}},
      {"a tyre on a trailer", "3", "", {"La llanta ya esta montada en Remolque R-7"}},
      {"a tyre written off before the dismount", "5", "",
       {"La llanta tiene fecha de baja anterior a la fecha de montaje ..."}},
      {"no dismount date", "", " ", {mountings::kNoDismountDate}},
      {"a dismount before the mount", "", "01/01/2026", {mountings::kEarlyDismount}},
  };
  Open();
  const std::vector<std::string> before = Mountings();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Dismount(1);
    if (*c.date) KVL_OK(server->Type(kForm, "Fecha de Desmontaje:", c.date));
    if (*c.newTyre) {
      KVL_OK(server->Type(kForm, "Llanta Nueva:", c.newTyre));
      EXPECT_EQ(Box().text, c.boxes[0]) << "told as the tyre is entered";
    }
    KVL_OK(server->Press(kForm, "&Acepta"));
    for (const std::string& box : c.boxes) EXPECT_EQ(Box().text, box);
    ASSERT_TRUE(server->Settle());
    EXPECT_TRUE(server->IsOpen(kForm));
    KVL_OK(server->Press(kForm, "&Cancela"));
    Box("Yes");
    ASSERT_TRUE(server->WaitWindow(kList));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Mountings(), before);
  }
  Finish(kList);
}

// The new mounting collides with a closed one of the same key: its insert
// fails and the dismount is undone with it.
TEST_F(ChangesTest, ANewMountingThatCannotBeStoredLeavesTheOldOneOpen) {
  StoreMount({.tyre = 4, .equipment = 4, .axle = "Trasero", .position = "Interior", .mounted = kToday,
              .dismounted = kToday});
  Open();
  const std::vector<std::string> before = Mountings();
  Dismount(1);
  KVL_OK(server->Type(kForm, "Llanta Nueva:", "4"));
  KVL_OK(server->Press(kForm, "&Acepta"));
  EXPECT_NE(Box().text.find("duplicado"), std::string::npos) << "the file layer's message";
  EXPECT_EQ(Box().text, "No se pudo actualizar tablas de montajes ...");
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kForm));
  KVL_OK(server->Press(kForm, "&Cancela"));
  Box("Yes");
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Mountings(), before);
  Finish(kList);
}

// The report prints the equipment's tyres under its noun and number.
TEST_F(ChangesTest, TheReportListsTheEquipmentsTyres) {
  Open();
  const std::vector<std::string> lines = PrintReport(kList);
  EXPECT_TRUE(Has(lines, "Reporte de llantas asignadas a Unidad U-12"));
  EXPECT_TRUE(Has(lines, "Juan Pérez"));
  EXPECT_TRUE(Has(lines, "TOTAL DE LLANTAS:"));
  Finish(kList);
}

// The dismount form only changes: an insert or a delete is refused with
// the file layer's message and opens no window.
TEST_F(ChangesTest, TheDismountFormNeitherAddsNorDeletes) {
  struct Case {
    BYTE request;
    const char* text;
  };
  for (const Case& c : {Case{Request::Insert, "Esta forma no puede ser usada para agregar un registro"},
                        Case{Request::Delete, "Esta forma no puede ser usada para eliminar un registro"}}) {
    SCOPED_TRACE(c.text);
    const std::vector<std::string> before = Mountings();
    OpenOver(UpdateDesmontajes, c.request, 1);
    EXPECT_EQ(Box().text, c.text);
    ASSERT_TRUE(Finished());
    EXPECT_EQ(response, Response::Cancelled);
    EXPECT_FALSE(server->IsOpen(kForm));
    EXPECT_EQ(Mountings(), before);
  }
}

}  // namespace
}  // namespace kvl::test
