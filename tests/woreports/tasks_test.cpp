// The tasks performed: which task lines its filters keep, the collaborator
// each line is grouped under, the hours and their signed difference, the
// order counts per collaborator and in all, the heading lines, and the
// window's checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "maintenance/reports/task_report.h"
#include "report/report_fixture.h"
#include "woreports/woreports_fixture.h"

namespace kvl::test::tasks_test {
namespace {

using woreports::TaskReport;
using woreports::TaskSelection;

const std::string kDialog = "Relación de Tareas de Mantenimiento";

class TasksPerformedTest : public WorkshopReportsTest {
 protected:
  static TaskSelection All() {
    TaskSelection s;
    s.kind = "Todos";
    return s;
  }
  // "order/task@collaborator" per queued line.
  static std::vector<std::string> Lines(const TaskReport& data) {
    std::vector<std::string> out;
    for (const woreports::TaskRow& r : data.QIMPRIME.Rows())
      out.push_back(std::to_string(r.QORDEN) + "/" + std::to_string(r.QTAREA) + "@" + r.QAPARAMETRO);
    return out;
  }
  // Order 1 (unit, collaborator 1) with tasks by mechanics 2 and 0, order
  // 2 (trailer, collaborator 3) with a delivered task, order 3 done by a
  // supplier, order 4 (unit 2, collaborator 0) with a task without mechanic.
  void Orders() {
    StoreOrder({.number = 1, .operation = 80000, .equipment = 1, .collaborator = 1});
    StoreWork(1, 11, 2, 0, "100.00", 3);
    StoreWork(1, 12, 0, 0, "50.00", 1);
    StoreOrder({.number = 2, .operation = 80005, .kind = "Remolque", .equipment = 1, .collaborator = 3});
    StoreWork(2, 13, 3, 80008, "70.00", 2);
    StoreOrder({.number = 3, .operation = 80005, .equipment = 1, .collaborator = 1, .supplier = 7});
    StoreWork(3, 14, 1, 0, "10.00", 1);
    StoreOrder({.number = 4, .operation = 80010, .equipment = 2, .collaborator = 0});
    StoreWork(4, 15, 0, 80011, "20.00", 0);
    // A line of an order that is not on file.
    StoreWork(9, 16, 1, 0, "1.00", 1);
  }
};

TEST_F(TasksPerformedTest, TheFiltersKeepTheirLines) {
  Orders();
  struct Case {
    const char* what;
    std::function<void(TaskSelection&)> set;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      // No mechanic: the order's collaborator; neither: group 0, first.
      {"everything", [](TaskSelection&) {}, {"4/15@0", "1/12@1", "1/11@2", "2/13@3"}},
      {"units", [](TaskSelection& s) { s.kind = "Unidad"; }, {"4/15@0", "1/12@1", "1/11@2"}},
      {"trailers", [](TaskSelection& s) { s.kind = "Remolque"; }, {"2/13@3"}},
      {"unit 2", [](TaskSelection& s) { s.kind = "Unidad", s.equipment = 2; }, {"4/15@0"}},
      {"orders 2 on", [](TaskSelection& s) { s.orderFrom = 2; }, {"4/15@0", "2/13@3"}},
      {"orders up to 1", [](TaskSelection& s) { s.orderTo = 1; }, {"1/12@1", "1/11@2"}},
      // The mechanic bounds a line that has one, the order's collaborator
      // one that has none.
      {"collaborators 2 to 3", [](TaskSelection& s) { s.collaboratorFrom = 2, s.collaboratorTo = 3; },
       {"1/11@2", "2/13@3"}},
      {"collaborators up to 1", [](TaskSelection& s) { s.collaboratorTo = 1; }, {"4/15@0", "1/12@1"}},
      {"collaborators from 1", [](TaskSelection& s) { s.collaboratorFrom = 1; }, {"1/12@1", "1/11@2", "2/13@3"}},
      // Delivered lines by their own delivery date; the others by the
      // order's operation date.
      {"delivered", [](TaskSelection& s) { s.status = "Terminadas"; }, {"4/15@0", "2/13@3"}},
      {"delivered up to 80010", [](TaskSelection& s) { s.status = "Terminadas", s.dateTo = 80010; }, {"2/13@3"}},
      {"pending", [](TaskSelection& s) { s.status = "Pendientes"; }, {"1/12@1", "1/11@2"}},
      {"all from 80005", [](TaskSelection& s) { s.dateFrom = 80005; }, {"4/15@0", "2/13@3"}},
      {"pending from 80001", [](TaskSelection& s) { s.status = "Pendientes", s.dateFrom = 80001; }, {}},
  };
  for (const Case& c : cases) {
    TaskSelection s = All();
    c.set(s);
    TaskReport data;
    woreports::Fill(s, data);
    EXPECT_EQ(Lines(data), c.lines) << c.what;
  }
}

// Hours against the estimate, the difference signed; a task not on file
// prints "NO DEFINIDA" with no estimate; names head the groups.
TEST_F(TasksPerformedTest, TheRowsCarryHoursAndNames) {
  StoreCollaborator(2, "Pedro Ruiz");
  StoreUnit(1, "T-01");
  StoreEstimate(11, "Afinación", 5);
  StoreOrder({.number = 1, .operation = 80000, .equipment = 1, .collaborator = 0});
  StoreWork(1, 11, 2, 0, "100.00", 3);
  StoreWork(1, 12, 0, 0, "50.00", 4);
  TaskReport data;
  woreports::Fill(All(), data);
  std::vector<std::string> rows;
  for (const woreports::TaskRow& r : data.QIMPRIME.Rows())
    rows.push_back(r.QTXTPARAMETRO + "|" + r.QNECONOMICO + "|" + r.QDESCRIPCION + "|" + std::to_string(r.QHRSEST) +
                   "|" + std::to_string(r.QHRSREAL) + "|" + std::to_string(r.QHRSDIF) + "|" + r.QTCOSTO.ToString());
  EXPECT_EQ(rows, (std::vector<std::string>{"NO ASIGNADO|T-01|NO DEFINIDA|0|4|4|50.00",
                                            "Pedro Ruiz|T-01|Afinación|5|3|-2|100.00"}));
}

// An order done by two mechanics counts once in each group and twice in
// the report; the sums add the signed differences.
TEST_F(TasksPerformedTest, ThePageCountsOrdersPerCollaborator) {
  StoreCollaborator(1, "Pedro Ruiz");
  StoreCollaborator(2, "Luis Mora");
  StoreEstimate(11, "Afinación", 5);
  StoreEstimate(12, "Frenos", 2);
  StoreEstimate(13, "Luces", 2);
  StoreOrder({.number = 1, .operation = 80000, .collaborator = 1});
  StoreWork(1, 11, 1, 0, "100.00", 3);
  StoreWork(1, 12, 1, 0, "40.00", 3);
  StoreWork(1, 13, 2, 0, "60.00", 4);
  StoreOrder({.number = 2, .operation = 80000, .collaborator = 1});
  StoreWork(2, 12, 0, 0, "10.00", 2);
  TaskReport data;
  woreports::Fill(All(), data);
  ScriptedUi ui;
  ui.answers = {1};
  RecordingPrinter printer;
  woreports::Print(data, ui, printer);
  const std::vector<std::string> lines = PageLines(ui.previewed);
  const auto has = [&](const std::string& t) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), t), lines.end()) << t;
  };
  has("Orden F.Operación F.Promesa F.Entrega Equipo N.Económico Tarea Horas Horas Dif. M. de Obra");
  has("Estimadas Reales");
  has("Total de Pedro Ruiz 2 9 8 -1 150.00");
  has("Total de Luis Mora 1 2 4 2 60.00");
  has("Total de Ordenes de Mantenimiento: 3 11 12 1 210.00");
}

TEST_F(TasksPerformedTest, TheHeadingNamesTheSelection) {
  struct Case {
    std::function<void(TaskSelection&)> set;
    std::string first, second;
  };
  const std::vector<Case> cases = {
      {[](TaskSelection&) {},
       "Relación de Tareas de Mantenimiento Realizadas del colaborador Inicial al colaborador Final",
       "( 00/00/0000  - 00/00/0000 ), de la orden Inicial a la orden Final, (Todas las ordenes)"},
      {[](TaskSelection& s) {
         s.collaboratorFrom = 5;
         s.collaboratorTo = 12;
         s.dateFrom = Date(3, 1, 2007);
         s.dateTo = Date(3, 31, 2007);
         s.orderFrom = 7;
         s.status = "Terminadas";
         s.equipment = 3;
         s.equipmentText = "T-03";
       },
       "Relación de Tareas de Mantenimiento Realizadas del colaborador   5 al colaborador  12",
       "( 01/03/2007 - 31/03/2007 ), de la orden         7 a la orden Final, (Ordenes Terminadas), de T-03"},
  };
  for (const Case& c : cases) {
    TaskSelection s = All();
    c.set(s);
    TaskReport data;
    woreports::FillHeading(s, data);
    EXPECT_EQ(data.ENCAB[0], c.first);
    EXPECT_EQ(data.ENCAB[1], c.second);
  }
}

// The window opens on the working month and refuses reversed ranges of
// collaborators, orders and dates in that order; a final collaborator 0
// has no upper bound.
TEST_F(TasksPerformedTest, TheWindowChecksItsRanges) {
  GLO.KVLFECHA = Date(3, 20, 2007);
  StoreCollaborator(3, "Luis Mora");
  StoreCollaborator(5, "Pedro Ruiz");
  ui::START(ParametrosTareas);
  ASSERT_TRUE(server->WaitWindow(kDialog));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kDialog, "LOC:FECHAINI"), "01/03/2007");
  EXPECT_EQ(Shown(kDialog, "LOC:FECHAFIN"), "20/03/2007");
  EXPECT_EQ(Shown(kDialog, "LOC:TXTCOLINICIAL"), "Inicial");
  EXPECT_EQ(Shown(kDialog, "LOC:TEQUIPO"), "Unidad");
  KVL_OK(server->Type(kDialog, "LOC:COLINI", "5"));
  KVL_OK(server->Type(kDialog, "LOC:COLFIN", "3"));
  KVL_OK(server->Type(kDialog, "LOC:FOLIOINI", "9"));
  KVL_OK(server->Type(kDialog, "LOC:FOLIOFIN", "2"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kDialog, "LOC:TXTCOLINICIAL"), "Pedro Ruiz");
  struct Step {
    const char* field;
    const char* value;
    const char* message;
  };
  for (const Step& step : {Step{"LOC:COLFIN", "0", "Rango de Colaboradores no procede ..."},
                           Step{"LOC:FOLIOFIN", "0", "Rango de ordenes de mantenimiento no procede ..."}}) {
    KVL_OK(server->Press(kDialog, "&Reporte"));
    const ui::ShownMessage box = Box();
    EXPECT_EQ(box.text, step.message);
    EXPECT_EQ(box.caption, "A V I S O");
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Type(kDialog, step.field, step.value));
    ASSERT_TRUE(server->Settle());
  }
  KVL_OK(server->Press(kDialog, "&Reporte"));
  EXPECT_EQ(Box().text, "No hay registros para imprimir ... ");
  ASSERT_TRUE(server->Settle());
  Finish(kDialog);
}

}  // namespace
}  // namespace kvl::test
