// The collaborators window as a user works it: types on the left, the
// collaborators of the highlighted type on the right, their forms, the
// report of every type with its collaborators; the window as a picker; the
// type list other modules open; the collaborator picker over the second
// buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "collaborators_fixture.h"
#include "common/catalogs/collaborators.h"
#include "tables/collaborators.h"
#include "runtime/abc/error/request.h"
#include "runtime/core/text.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"

namespace kvl::test::collaborators_test {
namespace {

const std::string kWindow = "Colaboradores";
const std::string kTypes = "?Browse:1", kPeople = "?Browse:2";
const std::string kAdd = "Agrega Colaborador", kChange = "Modifica Colaborador";

bool Has(const std::vector<std::string>& texts, const std::string& t) {
  return std::find(texts.begin(), texts.end(), t) != texts.end();
}
long Occurrences(const std::vector<std::string>& texts, const std::string& t) {
  return std::count(texts.begin(), texts.end(), t);
}

// Three types (the third without collaborators) and a collaborator whose
// type does not exist.
class CollaboratorsWindowTest : public CollaboratorsTest {
 protected:
  void SetUp() override {
    CollaboratorsTest::SetUp();
    AddType(1, "Chofer");
    AddType(2, "Mecánico");
    AddType(3, "Vacante");
    AddCollaborator(1, "Ana Luisa", 1, "ANALUISA10");
    AddCollaborator(2, "Beto", 2, "BETO");
    AddCollaborator(3, "Carla", 1, "CARLA");
    AddCollaborator(4, "Darío", 9, "DARIO");
  }
};

TEST_F(CollaboratorsWindowTest, TheCollaboratorsFollowTheHighlightedType) {
  ui::START(BrowseKVL01500);
  ASSERT_TRUE(server->WaitWindow(kWindow));
  EXPECT_EQ(Column(kWindow, kTypes, 2), (std::vector<std::string>{"Chofer", "Mecánico", "Vacante"}));
  EXPECT_EQ(Column(kWindow, kPeople, 2), (std::vector<std::string>{"Ana Luisa", "Carla"}));
  // The short name shows its first four characters only.
  EXPECT_EQ(Cell(kWindow, kPeople, 1, 3), "ANAL");
  EXPECT_TRUE(server->State(kWindow, "&Selecciona")->hidden);
  EXPECT_EQ(Occurrences(Column(kWindow, kPeople, 2), "Darío"), 0);

  KVL_OK(server->PickRow(kWindow, kTypes, 2));
  EXPECT_EQ(Column(kWindow, kPeople, 2), (std::vector<std::string>{"Beto"}));
  KVL_OK(server->PickRow(kWindow, kTypes, 3));
  EXPECT_EQ(server->RowCount(kWindow, kPeople), 0);
  // The description filter of tab 2 matches anywhere; the collaborators follow.
  KVL_OK(server->PickTab(kWindow, "&2) Por Descripción"));
  KVL_OK(server->Type(kWindow, "Descripción:", "cán"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kWindow, kTypes, 2), (std::vector<std::string>{"Mecánico"}));
  EXPECT_EQ(Column(kWindow, kPeople, 2), (std::vector<std::string>{"Beto"}));
  KVL_OK(server->Press(kWindow, "&Cierra"));
  ASSERT_TRUE(ThreadsEnded());
}

TEST_F(CollaboratorsWindowTest, AddChangeAndDeleteCollaboratorsAndTypes) {
  ui::START(BrowseKVL01500);
  ASSERT_TRUE(server->WaitWindow(kWindow));
  KVL_OK(server->PickRow(kWindow, kTypes, 3));

  // Added under the highlighted type; the id is the next one.
  KVL_OK(server->Press(kWindow, "?InsertColaborador"));
  ASSERT_TRUE(server->WaitWindow(kAdd));
  EXPECT_EQ(text::TrimLeft(server->Text(kAdd, "Identificador:").text), "5");
  EXPECT_EQ(text::TrimLeft(server->Text(kAdd, "Tipo de Colaborador:").text), "3");
  EXPECT_EQ(Shown(kAdd, "TCOL:KVL01502"), "Vacante");
  KVL_OK(server->Type(kAdd, "Nombre:", "Elena"));
  KVL_OK(server->Type(kAdd, "Nombre Corto:", "ELE"));
  // The description follows the typed type; a type that does not exist is
  // kept with a blank description and no list opens.
  KVL_OK(server->Type(kAdd, "Tipo de Colaborador:", "2"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, "TCOL:KVL01502"), "Mecánico");
  KVL_OK(server->Type(kAdd, "Tipo de Colaborador:", "8"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, "TCOL:KVL01502"), "");
  EXPECT_EQ(server->Titles().size(), 2u);
  KVL_OK(server->Type(kAdd, "Observaciones:", "Turno nocturno"));
  // The photo dialog cancelled on a new collaborator: no photo.
  KVL_OK(server->Press(kAdd, "Busca Fotografía"));
  ASSERT_TRUE(server->WaitDialog());
  EXPECT_EQ(server->PendingDialog(), "file");
  KVL_OK(server->AnswerFile(std::nullopt));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kWindow));
  ASSERT_TRUE(server->Settle());
  ASSERT_FALSE(server->IsOpen(kAdd));
  EXPECT_EQ(Stored(5, "KVL01602"), "Elena");
  EXPECT_EQ(Stored(5, "KVL01603"), "8");
  EXPECT_EQ(Stored(5, "KVL01606"), "Turno nocturno");
  EXPECT_EQ(Stored(5, "KVL01605"), "");

  // A repeated short name is refused; the form stays open.
  KVL_OK(server->PickRow(kWindow, kTypes, 1));
  KVL_OK(server->Press(kWindow, "?InsertColaborador"));
  ASSERT_TRUE(server->WaitWindow(kAdd));
  KVL_OK(server->Type(kAdd, "Nombre:", "Fernando"));
  KVL_OK(server->Type(kAdd, "Nombre Corto:", "BETO"));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  const ui::ShownMessage duplicate = Box();
  EXPECT_EQ(duplicate.caption, "Error de llave duplicada");
  EXPECT_NE(duplicate.text.find("Por Nombre Corto"), std::string::npos) << duplicate.text;
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kAdd));
  KVL_OK(server->Press(kAdd, "&Cancela"));
  Box("Yes");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Stored(6, "KVL01602"), "<none>");

  // Changed: a photo chosen is shown and stored, cut to 80 characters; a
  // later cancelled dialog keeps it.
  KVL_OK(server->PickRow(kWindow, kPeople, 2));
  KVL_OK(server->Press(kWindow, "?ChangeColaborador"));
  ASSERT_TRUE(server->WaitWindow(kChange));
  EXPECT_EQ(text::Clip(server->Text(kChange, "Nombre:").text), "Carla");
  const std::string photo = "/fotos/" + std::string(80, 'c') + ".jpg";
  KVL_OK(server->Press(kChange, "Busca Fotografía"));
  ASSERT_TRUE(server->WaitDialog());
  KVL_OK(server->AnswerFile(photo));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(text::Clip(server->Text(kChange, "?Fotografia").text), photo.substr(0, 28));
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kWindow));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Stored(3, "KVL01605"), photo.substr(0, 80));
  KVL_OK(server->Press(kWindow, "?ChangeColaborador"));
  ASSERT_TRUE(server->WaitWindow(kChange));
  KVL_OK(server->Press(kChange, "Busca Fotografía"));
  ASSERT_TRUE(server->WaitDialog());
  KVL_OK(server->AnswerFile(std::nullopt));
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kWindow));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Stored(3, "KVL01605"), photo.substr(0, 80));

  // A type its collaborators refer to is not deleted.
  KVL_OK(server->PickRow(kWindow, kTypes, 1));
  KVL_OK(server->Press(kWindow, "?DeleteTipo"));
  EXPECT_EQ(Box("Yes").caption, "Confirmar Eliminación");
  const ui::ShownMessage refused = Box();
  EXPECT_EQ(refused.caption, "Error de integridad referencial al eliminar un registro");
  EXPECT_NE(refused.text.find("KVL01600"), std::string::npos) << refused.text;
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(StoredType(1), "Chofer");

  // A changed type id is carried to its collaborators, which stay beside it.
  KVL_OK(server->Press(kWindow, "?ChangeTipo"));
  ASSERT_TRUE(server->WaitWindow("Modifica Tipo de Colaborador"));
  KVL_OK(server->Type("Modifica Tipo de Colaborador", "Tipo de Colaborador:", "7"));
  KVL_OK(server->Press("Modifica Tipo de Colaborador", "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kWindow));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Stored(1, "KVL01603"), "7");
  EXPECT_EQ(Stored(3, "KVL01603"), "7");
  EXPECT_EQ(Column(kWindow, kTypes, 2), (std::vector<std::string>{"Mecánico", "Vacante", "Chofer"}));
  KVL_OK(server->PickRow(kWindow, kTypes, 3));
  EXPECT_EQ(Column(kWindow, kPeople, 2), (std::vector<std::string>{"Ana Luisa", "Carla"}));

  // A collaborator deleted from its list: confirmed once, gone.
  KVL_OK(server->PickRow(kWindow, kPeople, 1));
  KVL_OK(server->Press(kWindow, "?DeleteColaborador"));
  EXPECT_EQ(Box("Yes").caption, "Confirmar Eliminación");
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->PendingMessage());
  EXPECT_EQ(Stored(1, "KVL01602"), "<none>");
  EXPECT_EQ(Column(kWindow, kPeople, 2), (std::vector<std::string>{"Carla"}));
  KVL_OK(server->Press(kWindow, "&Cierra"));
  ASSERT_TRUE(ThreadsEnded());
}

TEST_F(CollaboratorsWindowTest, ReportPrintsEveryTypeOfTheViewWithItsCollaborators) {
  ui::START(BrowseKVL01500);
  ASSERT_TRUE(server->WaitWindow(kWindow));
  std::vector<std::string> page = PrintReport(kWindow);
  EXPECT_TRUE(Has(page, "Reporte de colaboradores en orden numérico"));
  EXPECT_TRUE(Has(page, "Transportes Uno"));
  // One heading per type, its collaborators under it; the type without
  // collaborators prints its heading with a blank line (no id 0); the
  // collaborator of a missing type is in no group.
  EXPECT_EQ(Occurrences(page, "Chofer"), 1);
  const auto chofer = std::find(page.begin(), page.end(), "Chofer");
  const auto ana = std::find(page.begin(), page.end(), "Ana Luisa");
  const auto carla = std::find(page.begin(), page.end(), "Carla");
  const auto mecanico = std::find(page.begin(), page.end(), "Mecánico");
  const auto beto = std::find(page.begin(), page.end(), "Beto");
  ASSERT_TRUE(ana != page.end() && carla != page.end() && beto != page.end() && mecanico != page.end());
  EXPECT_LT(chofer, ana);
  EXPECT_LT(ana, mecanico);
  EXPECT_LT(carla, mecanico);
  EXPECT_LT(mecanico, beto);
  EXPECT_TRUE(Has(page, "Vacante"));
  EXPECT_FALSE(Has(page, "Darío"));
  EXPECT_FALSE(Has(page, "0"));

  // Tab 2 with a filter: only the types that pass it, in description order.
  KVL_OK(server->PickTab(kWindow, "&2) Por Descripción"));
  KVL_OK(server->Type(kWindow, "Descripción:", "n"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kWindow, kTypes, 2), (std::vector<std::string>{"Mecánico", "Vacante"}));
  page = PrintReport(kWindow);
  EXPECT_TRUE(Has(page, "Reporte de colaboradores en orden alfabético"));
  EXPECT_TRUE(Has(page, "Beto"));
  EXPECT_FALSE(Has(page, "Chofer"));
  EXPECT_FALSE(Has(page, "Ana Luisa"));
  // The collaborators shown are those of the highlighted type again.
  EXPECT_EQ(Column(kWindow, kPeople, 2), (std::vector<std::string>{"Beto"}));
  KVL_OK(server->Press(kWindow, "&Cierra"));
  ASSERT_TRUE(ThreadsEnded());
}

// Opened as a picker by a user without permission the seven guarded buttons
// refuse, while the select button still returns a collaborator; from the
// menu nothing is refused.
TEST_F(CollaboratorsWindowTest, PickerGuardsItsButtonsAndReturnsTheChosenCollaborator) {
  GLO.ENTROSUPER = 0;
  {
    ui::START(BrowseKVL01500);
    ASSERT_TRUE(server->WaitWindow(kWindow));
    KVL_OK(server->Press(kWindow, "?InsertTipo"));
    ASSERT_TRUE(server->WaitWindow("Agrega Tipo de Colaborador"));
    KVL_OK(server->Press("Agrega Tipo de Colaborador", "&Cancela"));
    ASSERT_TRUE(server->WaitWindow(kWindow));
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(server->PendingMessage());
    KVL_OK(server->Press(kWindow, "&Cierra"));
    ASSERT_TRUE(ThreadsEnded());
  }
  ProcedureRun run;
  ui::START([&run] {
    GLOBALREQUEST = Request::Select;
    BrowseKVL01500();
    run.chosen = static_cast<long>(COL.KVL01601);
    run.response = GLOBALRESPONSE;
  });
  ASSERT_TRUE(server->WaitWindow(kWindow));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->State(kWindow, "&Selecciona")->hidden);
  for (const char* button : {"?InsertTipo", "?ChangeTipo", "?DeleteTipo", "?InsertColaborador",
                             "?ChangeColaborador", "?DeleteColaborador", "&Reporte"}) {
    SCOPED_TRACE(button);
    KVL_OK(server->Press(kWindow, button));
    ASSERT_TRUE(server->Settle());
    const auto box = server->PendingMessage();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, "Verifique sus Permisos de Accesos...");
    EXPECT_EQ(box->caption, "AVISO");
    KVL_OK(server->Answer("OK"));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(server->Titles().size(), 1u);
  }
  // A double click on a type chooses nothing.
  KVL_OK(server->ActivateRow(kWindow, kTypes, 2));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kWindow));
  KVL_OK(server->PickRow(kWindow, kPeople, 1));
  KVL_OK(server->Press(kWindow, "&Selecciona"));
  ASSERT_TRUE(run.Wait());
  EXPECT_EQ(run.response, Response::Completed);
  EXPECT_EQ(run.chosen, 2);
  ASSERT_TRUE(ThreadsEnded());
}

// Only the type row is held before a change: a type another station holds
// is busy, a collaborator another station holds still opens its form.
TEST_F(CollaboratorsWindowTest, OnlyTheTypeRowIsHeldBeforeAChange) {
  struct Case {
    const char* name;
    AccessRef table;
    const storage::KeyDesc* key;
    const char* button;
    bool busy;
  };
  const Case cases[] = {
      {"type", Access::KVL01500, &KVL01500::PKID_TIPOCOLABORADOR, "?ChangeTipo", true},
      {"collaborator", Access::KVL01600, &KVL01600::PKID_COLABORADOR, "?ChangeColaborador", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::START(BrowseKVL01500);
    ASSERT_TRUE(server->WaitWindow(kWindow));
    c.table->Open();
    c.table->ClearBuffer();
    TCOL.KVL01501 = 1;
    COL.KVL01601 = 1;
    ASSERT_EQ(c.table->TryFetch(*c.key), Level::Benign);
    ASSERT_EQ(c.table->Hold(0), Level::Benign);
    KVL_OK(server->Press(kWindow, c.button));
    if (c.busy) {
      const ui::ShownMessage busy = Box();
      EXPECT_EQ(busy.text, "El Registro está ocupado por otro usuario ...");
      EXPECT_EQ(busy.caption, "A V I S O");
      ASSERT_TRUE(server->Settle());
      EXPECT_EQ(server->Titles().size(), 1u);
    } else {
      ASSERT_TRUE(server->WaitWindow(kChange));
      EXPECT_EQ(text::Clip(server->Text(kChange, "Nombre:").text), "Ana Luisa");
      KVL_OK(server->Press(kChange, "&Cancela"));
      ASSERT_TRUE(server->WaitWindow(kWindow));
    }
    c.table->Release();
    c.table->Close();
    KVL_OK(server->Press(kWindow, "&Cierra"));
    ASSERT_TRUE(ThreadsEnded());
  }
}

// The type list other modules open: every user may edit it; a type added
// there is one of the collaborators window's types; a type a tyre service
// type uses is not deleted.
TEST_F(CollaboratorsWindowTest, TypePickerEditsTheSameTypesForEveryUser) {
  GLO.ENTROSUPER = 0;
  AddTyreServiceType(3);
  const std::string list = "Tipos de Colaboradores", add = "Agrega Tipo de Colaborador";
  ProcedureRun run;
  ui::START([&run] {
    GLOBALREQUEST = Request::Select;
    BrowseKVL01500A();
    run.chosen = static_cast<long>(TCOL.KVL01501);
    run.response = GLOBALRESPONSE;
  });
  ASSERT_TRUE(server->WaitWindow(list));
  KVL_OK(server->Press(list, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(add));
  EXPECT_EQ(text::TrimLeft(server->Text(add, "Tipo de Colaborador:").text), "4");
  KVL_OK(server->Type(add, "Descripción:", "Auxiliar"));
  KVL_OK(server->Press(add, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(list));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(StoredType(4), "Auxiliar");

  // Used by a tyre service type only: refused.
  KVL_OK(server->PickRow(list, "?Browse:1", 3));
  KVL_OK(server->Press(list, "&Elimina"));
  EXPECT_EQ(Box("Yes").caption, "Confirmar Eliminación");
  const ui::ShownMessage refused = Box();
  EXPECT_EQ(refused.caption, "Error de integridad referencial al eliminar un registro");
  EXPECT_NE(refused.text.find("KVL04700"), std::string::npos) << refused.text;
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(StoredType(3), "Vacante");

  const std::vector<std::string> page = PrintReport(list);
  EXPECT_TRUE(Has(page, "Reporte de Tipos de Colaboradores en orden numérico"));
  EXPECT_TRUE(Has(page, "Auxiliar"));

  KVL_OK(server->PickRow(list, "?Browse:1", 4));
  KVL_OK(server->Press(list, "&Selecciona"));
  ASSERT_TRUE(run.Wait());
  EXPECT_EQ(run.response, Response::Completed);
  EXPECT_EQ(run.chosen, 4);
  ASSERT_TRUE(ThreadsEnded());

  ui::START(BrowseKVL01500);
  ASSERT_TRUE(server->WaitWindow(kWindow));
  EXPECT_TRUE(Has(Column(kWindow, kTypes, 2), "Auxiliar"));
  KVL_OK(server->Press(kWindow, "&Cierra"));
  ASSERT_TRUE(ThreadsEnded());
}

TEST_F(CollaboratorsWindowTest, ViewModeOffersNoEditing) {
  ui::START([] {
    GLOBALREQUEST = Request::View;
    BrowseKVL01500();
  });
  ASSERT_TRUE(server->WaitWindow(kWindow));
  ASSERT_TRUE(server->Settle());
  for (const char* button : {"?InsertTipo", "?ChangeTipo", "?DeleteTipo", "?InsertColaborador",
                             "?ChangeColaborador", "?DeleteColaborador"})
    EXPECT_TRUE(server->State(kWindow, button)->hidden) << button;
  KVL_OK(server->ActivateRow(kWindow, kPeople, 1));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->Titles().size(), 1u);
  KVL_OK(server->Press(kWindow, "&Cierra"));
  ASSERT_TRUE(ThreadsEnded());
}

// The collaborator picker: every collaborator through the second buffer.
class CollaboratorPickerTest : public CollaboratorsTest {};

void StartPicker(ProcedureRun& run) {
  ui::START([&run] {
    COL.KVL01601 = 99;  // the caller's own collaborator
    GLOBALREQUEST = Request::Select;
    BrowseKVL01610();
    run.chosen = COL.KVL01601 == 99 ? static_cast<long>(ACOL.KVL01601) : -1;
    run.response = GLOBALRESPONSE;
  });
}

TEST_F(CollaboratorPickerTest, EmptyPickerOnlyCloses) {
  ProcedureRun run;
  StartPicker(run);
  ASSERT_TRUE(server->WaitWindow(kWindow));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->State(kWindow, "&Selecciona")->disabled);
  for (const char* absent : {"&Agrega", "&Modifica", "&Elimina", "&Reporte"})
    EXPECT_FALSE(server->State(kWindow, absent)) << absent;
  KVL_OK(server->Press(kWindow, "&Cierra"));
  ASSERT_TRUE(run.Wait());
  EXPECT_EQ(run.response, Response::Cancelled);
  ASSERT_TRUE(ThreadsEnded());
}

TEST_F(CollaboratorPickerTest, NameFilterMatchesAnywhereAndTheCallersBufferIsKept) {
  AddCollaborator(1, "Ana Luisa", 1, "ANA");
  AddCollaborator(2, "Beto", 2, "BETO");
  AddCollaborator(3, "Mariana", 0, "MAR");
  ProcedureRun run;
  StartPicker(run);
  ASSERT_TRUE(server->WaitWindow(kWindow));
  EXPECT_EQ(Column(kWindow, kTypes, 2), (std::vector<std::string>{"Ana Luisa", "Beto", "Mariana"}));
  KVL_OK(server->PickTab(kWindow, "&2) Por Nombre"));
  KVL_OK(server->Type(kWindow, "Nombre:", "ian"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kWindow, kTypes, 2), (std::vector<std::string>{"Mariana"}));
  KVL_OK(server->PickRow(kWindow, kTypes, 1));
  KVL_OK(server->Press(kWindow, "&Selecciona"));
  ASSERT_TRUE(run.Wait());
  EXPECT_EQ(run.response, Response::Completed);
  EXPECT_EQ(run.chosen, 3);
  ASSERT_TRUE(ThreadsEnded());
}

TEST(CollaboratorProcedures, RegisteredUnderTheNamesOtherWindowsCall) {
  for (const char* name : {"BrowseKVL01500", "BrowseKVL01500A", "BrowseKVL01610"})
    EXPECT_TRUE(ui::FindProcedure(name)) << name;
}

}  // namespace
}  // namespace kvl::test
