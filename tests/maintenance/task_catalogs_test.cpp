// Task types and classifications as a user meets them: the list from the
// menu's procedure, adding, a repeated description refused, deleting a row a
// task names refused, an id changed in the form carried to the tasks, the
// report titled by the tab, the "contains" locator, a view answering
// "cancelled".
#include <gtest/gtest.h>

#include "tests/maintenance/maintenance_fixture.h"

namespace kvl::test::task_catalogs_test {
namespace {

struct Catalog {
  const char* name;
  void (*list)();
  std::string title, insertTitle, changeTitle, reportTitle;
  AccessRef table;
  ULONG KVL09100::*taskField;
};

class TaskCatalogsTest : public MaintenanceTest {
 protected:
  void StoreRow(const Catalog& c, ULONG id, const std::string& name) {
    if (c.table == Access::KVL09200) StoreType(id, name);
    else StoreClass(id, name);
  }
  ULONG TaskField(const Catalog& c, ULONG task) {
    EXPECT_TRUE(Fetch(KVL09100::PKID_TAREA, task));
    return TMTO.*c.taskField;
  }
};

const Catalog kCatalogs[] = {
    {"types", BrowseKVL09200, "Tipos de Tareas", "Agrega Tipo de Tarea", "Modifica Tipo de Tarea",
     "Reporte de tipos de tareas de mantenimiento", Access::KVL09200, &KVL09100::KVL09103},
    {"classifications", BrowseKVL09300, "Clasificación de Tareas", "Agrega Clasificación de Tareas",
     "Modifica Clasificación de Tareas", "Reporte de clasificaciones de tareas de mantenimiento", Access::KVL09300,
     &KVL09100::KVL09104},
};

TEST_F(TaskCatalogsTest, AddRefuseDeleteCarryAnIdAndReportByTab) {
  for (const Catalog& c : kCatalogs) {
    SCOPED_TRACE(c.name);
    for (const AccessRef& t : {Access::KVL09100, Access::KVL09200, Access::KVL09300}) Empty(t);
    StoreRow(c, 2, "Preventivo");
    StoreRow(c, 5, "Correctivo");
    StoreTask(1, "Cambio de aceite");
    StoreTask(3, "Afinación");
    // Both tasks name row 2.
    for (ULONG task : {1u, 3u}) {
      ASSERT_TRUE(FetchForUpdate(KVL09100::PKID_TAREA, task));
      TMTO.*c.taskField = 2;
      ASSERT_EQ(Access::KVL09100->TryUpdate(), Level::Benign);
    }
    ui::START(c.list);
    ASSERT_TRUE(server->WaitWindow(c.title));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(server->Tab(c.title).text, "&1) Por Identificador");
    EXPECT_EQ(Column(c.title, 1), (std::vector<std::string>{"2", "5"}));

    // A description another row has stays in the form; a new one is added.
    KVL_OK(server->Press(c.title, "&Agrega"));
    ASSERT_TRUE(server->WaitWindow(c.insertTitle));
    KVL_OK(server->Type(c.insertTitle, "Descripción:", "Preventivo"));
    KVL_OK(server->Press(c.insertTitle, "&Acepta"));
    const ui::ShownMessage duplicate = Box();
    EXPECT_EQ(duplicate.caption, "Error de llave duplicada");
    EXPECT_EQ(duplicate.text, "Agregar este registro crearía un duplicado en la llave: Por Descripción");
    ASSERT_TRUE(server->Settle());
    ASSERT_TRUE(server->IsOpen(c.insertTitle));
    KVL_OK(server->Type(c.insertTitle, "Descripción:", "Eléctrico"));
    KVL_OK(server->Press(c.insertTitle, "&Acepta"));
    ASSERT_TRUE(server->WaitWindow(c.title));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Column(c.title, 2), (std::vector<std::string>{"Preventivo", "Correctivo", "Eléctrico"}));

    // Row 2 is named by the tasks: its delete is refused.
    KVL_OK(server->PickRow(c.title, "?Browse:1", 1));
    KVL_OK(server->Press(c.title, "&Elimina"));
    Box("Yes");
    EXPECT_EQ(Box().caption, "Error de integridad referencial al eliminar un registro");
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Column(c.title, 1), (std::vector<std::string>{"2", "5", "6"}));

    // Its id changed in the form follows into both tasks.
    KVL_OK(server->PickRow(c.title, "?Browse:1", 1));
    KVL_OK(server->Press(c.title, "&Modifica"));
    ASSERT_TRUE(server->WaitWindow(c.changeTitle));
    KVL_OK(server->Type(c.changeTitle, "Identificador:", "9"));
    KVL_OK(server->Press(c.changeTitle, "&Acepta"));
    ASSERT_TRUE(server->WaitWindow(c.title));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(TaskField(c, 1), 9u);
    EXPECT_EQ(TaskField(c, 3), 9u);

    // The report in each order, titled by it.
    std::vector<std::string> texts = PrintReport(c.title);
    EXPECT_TRUE(Has(texts, c.reportTitle + " en orden numérico"));
    KVL_OK(server->PickTab(c.title, "&2) Por Descripción"));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Column(c.title, 2), (std::vector<std::string>{"Correctivo", "Eléctrico", "Preventivo"}));
    texts = PrintReport(c.title);
    EXPECT_TRUE(Has(texts, c.reportTitle + " en orden alfabético"));

    // The locator keeps the rows holding the text anywhere.
    KVL_OK(server->Type(c.title, "Descripción:", "ctr"));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Column(c.title, 2), (std::vector<std::string>{"Eléctrico"}));
    Finish(c.title);
  }
}

}  // namespace
}  // namespace kvl::test
