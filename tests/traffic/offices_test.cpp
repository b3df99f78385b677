// Offices as a user keeps them: the identifier locates, the name limits the
// list to the names it begins; the report's title follows the tab; the form
// looks its collaborator up; a picker opened by a user without the option
// selects but refuses the rest; an office that a trip report, a local
// movement or a fuel voucher names is not deleted.
#include <gtest/gtest.h>

#include "runtime/abc/error/request.h"
#include "traffic/offices.h"
#include "traffic/traffic_fixture.h"
#include "tables/control.h"
#include "tables/driver_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"

namespace kvl::test::offices_test {
namespace {

const std::string kOffices = "Oficinas";

// Adds a reader of the printed report to the traffic fixture. Tests call it after PrintReport, so
// that the lines it compares come from the run just made.
class OfficesTest : public TrafficTest {
 protected:
  // The report's lines under its column captions, without the page footer.
  std::vector<std::string> Details() {
    // "Ultimo Folio" is the caption that the details follow. The footer is told by its start
    // alone: rfind with position 0 matches only a line that begins with "Kavrel ", so that word
    // further inside a detail does not remove it.
    std::vector<std::string> lines = PrintedAfter("Ultimo Folio");
    std::erase_if(lines, [](const std::string& l) { return l.rfind("Kavrel ", 0) == 0; });
    return lines;
  }
};

TEST_F(OfficesTest, TheNameTabShowsTheNamesItBeginsAndTheReportTitleFollowsTheTab) {
  // Stored in neither order, so both tabs have to sort. Identifiers put CEN before CNT, while
  // names put "Central Norte" before "Centro". "Acentos" holds the typed letters only inside, and
  // "Celaya" leaves them at the third, so a search that matched anywhere or on two letters would
  // show up.
  StoreOffice("NOR", "Norte", 40);
  StoreOffice("CEN", "Centro", 12);
  StoreOffice("CEL", "Celaya", 7);
  StoreOffice("ACE", "Acentos", 3);
  StoreOffice("CNT", "Central Norte", 9);
  ui::START(BrowseKVL03810);
  ASSERT_TRUE(server->WaitWindow(kOffices));
  // Started directly and not through a PickerRun, the list offers no selection; the picker test
  // below expects the same button to be shown.
  EXPECT_TRUE(server->State(kOffices, "&Selecciona")->hidden);
  EXPECT_EQ(Column(kOffices, 1), (std::vector<std::string>{"ACE", "CEL", "CEN", "CNT", "NOR"}));
  EXPECT_EQ(Column(kOffices, 3), (std::vector<std::string>{"3", "7", "12", "9", "40"}));
  {
    const std::vector<std::string> printed = PrintReport(kOffices);
    EXPECT_TRUE(Has(printed, "Reporte de oficinas en orden numérico"));
    EXPECT_TRUE(Has(printed, "Ultimo Folio"));
  }
  EXPECT_EQ(Details(),
            (std::vector<std::string>{"ACE Acentos 3", "CEL Celaya 7", "CEN Centro 12", "CNT Central Norte 9",
                                      "NOR Norte 40"}));

  KVL_OK(server->PickTab(kOffices, "&2) Por Nombre"));
  ASSERT_TRUE(server->Settle());
  // Typing "CEN" in capitals keeps "Central Norte" and "Centro", so the match disregards case. The
  // report printed next lists just these two, which shows that it follows the narrowed list and
  // not the whole table.
  KVL_OK(server->Type(kOffices, "Nombre:", "CEN"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kOffices, 2), (std::vector<std::string>{"Central Norte", "Centro"}));
  EXPECT_TRUE(Has(PrintReport(kOffices), "Reporte de oficinas en orden alfabético"));
  EXPECT_EQ(Details(), (std::vector<std::string>{"CNT Central Norte 9", "CEN Centro 12"}));
  // The report's right-click entry has its own text.
  const std::vector<std::string> menu = PopupOf(*server, kOffices);
  EXPECT_TRUE(Has(menu, "&Reporte»")) << testing::PrintToString(menu);
  Finish(kOffices);
}

TEST_F(OfficesTest, WithNoOfficesTheReportIsDisabledAndANewOfficeTakesItsCollaboratorFromThePicker) {
  // The only collaborator stored, so pressing &Selecciona in the picker can yield nothing but 4.
  StoreCollaborator(4, "Rosa Elena Treviño");
  ui::START(BrowseKVL03810);
  ASSERT_TRUE(server->WaitWindow(kOffices));
  // Checked again after the insertion, when the button must have become enabled without reopening
  // the list.
  EXPECT_TRUE(server->State(kOffices, "&Reporte")->disabled);
  KVL_OK(server->Press(kOffices, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow("Agrega Oficina"));
  KVL_OK(server->Type("Agrega Oficina", "Identificador:", "MTY"));
  KVL_OK(server->Type("Agrega Oficina", "Nombre:", "Monterrey"));
  KVL_OK(server->Type("Agrega Oficina", "Informes de Viaje:", "120"));
  KVL_OK(server->Type("Agrega Oficina", "Vales de Combustible:", "3500"));
  KVL_OK(server->Type("Agrega Oficina", "Movimientos Locales", "77"));
  // An id that names nobody opens the collaborators' list as a picker.
  KVL_OK(server->Type("Agrega Oficina", "Colaborador:", "9"));
  ASSERT_TRUE(server->WaitWindow("Colaboradores"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press("Colaboradores", "&Selecciona"));
  ASSERT_TRUE(server->WaitWindow("Agrega Oficina"));
  ASSERT_TRUE(server->Settle());
  // The 9 that was typed has been replaced by the identifier of the collaborator picked.
  EXPECT_EQ(Shown("Agrega Oficina", "Colaborador:"), "4");
  KVL_OK(server->Press("Agrega Oficina", "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kOffices));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->State(kOffices, "&Reporte")->disabled);
  Finish(kOffices);
  // Read from the table once the window is finished, so the values are the stored ones and not the
  // form's. The fields follow the table's order, not the typing order: 120, 3500, then
  // collaborator 4, then 77.
  const auto stored = Rows<std::string>(Access::KVL03810, KVL03810::PKID_OFICINA, [] {
    return std::string(TOFI.KVL03811.Clip()) + " " + std::string(TOFI.KVL03812.Clip()) + " " +
           std::to_string(TOFI.KVL03813) + " " + std::to_string(TOFI.KVL03814) + " " + std::to_string(TOFI.KVL03815) +
           " " + std::to_string(TOFI.KVL03816);
  });
  EXPECT_EQ(stored, (std::vector<std::string>{"MTY Monterrey 120 3500 4 77"}));
}

TEST_F(OfficesTest, APickerOfAUserWithoutTheOptionSelectsButRefusesTheRest) {
  StoreOffice("CEN", "Centro", 12);
  GLO.ENTROSUPER = 0;
  // The refused pass runs first, because a grant left by the other one could still be standing
  // when the refusal is expected.
  for (const bool granted : {false, true}) {
    SCOPED_TRACE(granted ? "granted" : "not granted");
    if (granted) Grant("Oficinas");
    PickerRun picker;
    // The function tells the run what to bring back from the selected office: its KVL03813, stored
    // as 12, which is compared with picker.chosen below.
    picker.Start(BrowseKVL03810, [] { return static_cast<long>(TOFI.KVL03813); });
    ASSERT_TRUE(server->WaitWindow(kOffices));
    EXPECT_FALSE(server->State(kOffices, "&Selecciona")->hidden);
    KVL_OK(server->Press(kOffices, "&Agrega"));
    if (granted) {
      ASSERT_TRUE(server->WaitWindow("Agrega Oficina"));
      KVL_OK(server->Press("Agrega Oficina", "&Cancela"));
      ASSERT_TRUE(server->WaitWindow(kOffices));
    } else {
      // The refusal is a message over the list, which stays open. Both branches therefore end in
      // the list, and the selection that follows must succeed with or without the grant.
      const ui::ShownMessage refused = Box();
      EXPECT_EQ(refused.text, "Verifique sus Permisos de Accesos...");
      EXPECT_EQ(refused.caption, "AVISO");
    }
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Press(kOffices, "&Selecciona"));
    ASSERT_TRUE(picker.Wait());
    EXPECT_EQ(picker.response, Response::Completed);
    EXPECT_EQ(picker.chosen, 12);
    // The picker lives for one pass only, so its threads have to end before it is destroyed and
    // the next pass opens the same window.
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  }
  // From the menu nothing is asked.
  Empty(Access::KVL91100);
  ui::START(BrowseKVL03810);
  ASSERT_TRUE(server->WaitWindow(kOffices));
  KVL_OK(server->Press(kOffices, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow("Agrega Oficina"));
  KVL_OK(server->Press("Agrega Oficina", "&Cancela"));
  ASSERT_TRUE(server->WaitWindow(kOffices));
  Finish(kOffices);
}

TEST_F(OfficesTest, AnOfficeNamedByATripAMovementOrAVoucherIsNotDeleted) {
  // One way of naming an office: the label for the trace, the table that holds the reference, and
  // the function that fills that table's buffer before the row is stored.
  struct Case {
    const char* what;
    AccessRef table;
    std::function<void()> names;
  };
  const Case cases[] = {
      {"a trip report", Access::KVL03910, [] { TVIA.KVL03911 = "CEN"; TVIA.KVL03912 = 1; TVIA.KVL03913 = "Cargado"; }},
      {"a local movement", Access::KVL43920, [] { MPAT.KVL43921 = "CEN"; MPAT.KVL43922 = 1; MPAT.KVL43929 = "Carga"; }},
      {"a fuel voucher", Access::KVL43940, [] { VCOM.KVL43941 = "CEN"; }},
  };
  StoreOffice("CEN", "Centro", 12);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Just one table names CEN at a time, since each pass empties its table at the end. A refusal
    // is thus due to the table of the trace, and the last deletion finds no reference left.
    Store(c.table, c.names, true);
    ui::START(BrowseKVL03810);
    ASSERT_TRUE(server->WaitWindow(kOffices));
    KVL_OK(server->Press(kOffices, "&Elimina"));
    // Two messages come in a fixed order: the confirmation, answered Yes, and only then the
    // refusal. Reading them the other way round would compare the wrong texts.
    const ui::ShownMessage asked = Box("Yes");
    EXPECT_EQ(asked.text, "Esta seguro que desea eliminar el registro seleccionado?");
    const ui::ShownMessage refused = Box();
    EXPECT_EQ(refused.caption, "Error de integridad referencial al eliminar un registro");
    // Only this sentence is looked for, so the rest of the message may vary with the table that
    // holds the reference.
    EXPECT_NE(refused.text.find("El registro no puede ser eliminado mientras exista esa referencia."), std::string::npos);
    ASSERT_TRUE(server->Settle());
    Finish(kOffices);
    EXPECT_EQ(Count(Access::KVL03810), 1);
    Empty(c.table);
  }
  // Named by nothing, it goes.
  ui::START(BrowseKVL03810);
  ASSERT_TRUE(server->WaitWindow(kOffices));
  KVL_OK(server->Press(kOffices, "&Elimina"));
  Box("Yes");
  ASSERT_TRUE(server->Settle());
  // The row must leave the list at once; the table itself is counted after the window closes.
  EXPECT_EQ(server->RowCount(kOffices, "?Browse:1"), 0);
  Finish(kOffices);
  EXPECT_EQ(Count(Access::KVL03810), 0);
}

}  // namespace
}  // namespace kvl::test
