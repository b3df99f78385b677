// What a reception prints: the checklist of the reception plan for several
// plan shapes, the vehicle values from a unit, its partner and the
// partner's client, the company's line, the service order page and the
// reception list's report.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "maintenance/receptions/reception_print.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/core/text.h"
#include "runtime/report/page.h"
#include "tests/receptions/receptions_fixture.h"
#include "tests/report/report_fixture.h"

namespace kvl::test::print_test {
namespace {

using receptions::ChecklistLine;

// A text of the page, its padding left out.
bool Shows(const report::Page& page, const std::string& text) {
  for (const std::string& t : page.Texts())
    if (text::Clipped(text::TrimLeft(t)) == text) return true;
  return false;
}

// Turns a checklist into short texts and lends the tests its tables; the printing tests below fill
// their values by hand instead.
class ReceptionPrintTest : public ReceptionsTest {
 protected:
  // "type:heading:task" per checklist line, blanks counted as "blank×n".
  static std::vector<std::string> Lines(const Queue<ChecklistLine>& list) {
    std::vector<std::string> out;
    int blanks = 0;
    for (const ChecklistLine& l : list.Rows()) {
      // A line counts as blank only when type, heading and task are all empty.
      if (l.QIDEN == 0 && l.QENCAB.empty() && l.QDESC.empty()) {
        ++blanks;
        continue;
      }
      out.push_back(std::to_string(l.QIDEN) + ":" + l.QENCAB + ":" + l.QDESC);
    }
    // Blanks are summed over the whole list and reported last, so this text tells how many there
    // are but not where they stand.
    if (blanks) out.push_back("blank×" + std::to_string(blanks));
    return out;
  }
  std::vector<std::string> Checklist(ULONG plan) {
    // The tables stay open until the function returns, which covers the fill; the result is made
    // of plain strings and outlives them.
    OpenTables open({Access::KVL09410, Access::KVL09100, Access::KVL09200});
    Queue<ChecklistLine> list;
    receptions::FillChecklist(plan, list);
    return Lines(list);
  }
};

TEST_F(ReceptionPrintTest, TheChecklistFollowsThePlanByTaskType) {
  // Plan 1 lists a type 2 task first, yet the Motor task must come out on top. Within type 2,
  // "Cambio de aceite" stays ahead of "Afinación", so tasks are not sorted by their text. Tasks 13
  // and 99 leave no line at all, not even a blank.
  StoreType(1, "Motor");
  StoreType(2, "Frenos y suspensión de la unidad");  // cut to 20
  StoreTypedTask(10, "Cambio de aceite", 2);
  StoreTypedTask(11, "Revisión de balatas delanteras y traseras", 1);  // cut to 30
  StoreTypedTask(12, "Afinación", 2);
  StoreTypedTask(13, "Luces", 9);  // its type is not on file
  StorePlan(1, "Unidad", {10, 11, 12, 13, 99});  // 99: no such task
  StorePlan(2, "Unidad", {});
  std::vector<ULONG> many;
  for (ULONG t = 100; t < 165; ++t) {
    // Even task numbers get type 1 and odd ones type 2. The temporary string lives until the call
    // ends, so the pointer handed over is valid throughout it.
    StoreTypedTask(t, ("Tarea " + std::to_string(t)).c_str(), t % 2 + 1);
    many.push_back(t);
  }
  StorePlan(3, "Unidad", many);
  struct Case {
    const char* what;
    ULONG plan;
    std::vector<std::string> lines;
  };
  std::vector<std::string> sixty;
  // The plan holds 65 tasks, 100 to 164, and the last five are dropped. That leaves 30 even tasks
  // under Motor, then 30 odd ones under the second type; with 2 headings they make 62 lines, past
  // the 61 that shorter lists are filled up to.
  for (ULONG t = 100; t < 160; t += 2) sixty.push_back("1:Motor:Tarea " + std::to_string(t));
  for (ULONG t = 101; t < 160; t += 2) sixty.push_back("2:Frenos y suspensión:Tarea " + std::to_string(t));
  const std::vector<Case> cases = {
      {"no reception plan", 0, {}},
      // 2 headings and 3 tasks: 56 blank lines make 61.
      {"three tasks of two types", 1,
       {"1:Motor:Revisión de balatas delanteras", "2:Frenos y suspensión:Cambio de aceite", "2:Frenos y suspensión:Afinación",
        "blank×56"}},
      {"a plan without tasks", 2, {"blank×61"}},
      // The first 60 readable tasks, by type; 62 lines: no blanks.
      {"more than sixty tasks", 3, sixty},
  };
  // Plan 0 gives an empty list without blanks, unlike plan 2, which exists but has no tasks and
  // gives 61 blanks.
  for (const Case& c : cases) EXPECT_EQ(Checklist(c.plan), c.lines) << c.what;
}

TEST_F(ReceptionPrintTest, TheVehicleValuesComeFromTheUnitItsPartnerAndTheirOwnCities) {
  // Partner and client live in different cities, so a client's city written over the partner's, or
  // the reverse, would show.
  StoreCity(1, "Monterrey");
  StoreCity(2, "Saltillo");
  StoreClient(7, "C7", "Fletes Unidos", 2);
  StorePartner(3, "Juan Pérez", 1, 7, "C7");
  StorePlatedUnit(5, "T-05", "ABC123", 3);
  StorePlatedUnit(6, "T-06", "XYZ999", 4);  // no such partner
  OpenTables open({Access::KVL03210});
  receptions::ReceptionValues v;
  // FillVehicleFromUnit takes no unit number: it works on the unit that this fetch leaves in the
  // record buffer.
  ASSERT_TRUE(Fetch(KVL03210::PKID_UNIDAD, {5}));
  EXPECT_TRUE(receptions::FillVehicleFromUnit(v));
  EXPECT_EQ(v.IDUNI, 5);
  // Joined with bars so that one comparison covers six fields and a value in the wrong field still
  // fails.
  EXPECT_EQ(v.PLACAS + "|" + v.MARCA + "|" + v.TIPO + "|" + std::to_string(v.MODELO) + "|" + v.MOTOR + "|" + v.COLOR,
            "ABC123|Kenworth|T800|2018|SER123|Blanco con franjas a");
  EXPECT_EQ(v.SNOM + "|" + v.SDOMI + "|" + v.SCD + "|" + std::to_string(v.STEL) + "|" + v.SRFC,
            "Juan Pérez|Calle 5 de Mayo 3, Las Flores|Monterrey|83451234|SOC010101BBB");
  EXPECT_EQ(v.NOMBRE + "|" + v.CCALLE + "|" + v.CCD + "|" + v.CRFC, "Fletes Unidos|Av. Juárez 10, Centro|Saltillo|CLI010101AAA");
  // A partner not on file leaves partner and client blank.
  ASSERT_TRUE(Fetch(KVL03210::PKID_UNIDAD, {6}));
  // The same values object is used again, still holding Juan Pérez and Fletes Unidos. The fill
  // must clear them, or this unit's order would print another partner's data.
  EXPECT_FALSE(receptions::FillVehicleFromUnit(v));
  EXPECT_EQ(v.MARCA, "Kenworth");
  EXPECT_EQ(v.SNOM + v.SCD + v.NOMBRE + v.CCD, "");
}

TEST_F(ReceptionPrintTest, TheCompanyLineAndItsAbsence) {
  receptions::ReceptionValues v;
  // A marker to show that a failed FillCompany leaves the earlier text as it was.
  v.DATOS = "antes";
  EXPECT_FALSE(receptions::FillCompany(v)) << "no company of that name";
  EXPECT_EQ(v.DATOS, "antes");
  StoreCompany();
  ASSERT_TRUE(receptions::FillCompany(v));
  // Trailing padding is clipped before comparing; the double spaces inside the line are part of
  // the expected text.
  EXPECT_EQ(text::Clipped(v.DATOS), "Carretera Nacional 100 Km 5, Monterrey, N.L.,  TEL.  8-33-30-00");
  EXPECT_EQ(v.RFC, "R.F.C. TNO010101CCC");
  EXPECT_EQ(v.EMAIL, "E-mail:taller@norte.mx");
}

TEST_F(ReceptionPrintTest, TheServiceOrderPrintsItsBlocksAndTheChecklist) {
  receptions::ServiceOrder order;
  // Everything printed for the order is set here by hand, so no unit, partner or plan has to be
  // stored.
  order.values.FOLIO = 417;
  order.values.SNOM = "Juan Pérez";
  order.values.MARCA = "Kenworth";
  order.values.PLACAS = "ABC123";
  order.values.RECIBE = "No definido";
  order.values.SERVICIO = "Cambiar aceite";
  order.QFORMATO.Add({1, "Motor", "Afinación"});
  order.QFORMATO.Add({2, "Frenos", "Balatas"});
  // Two blank lines follow the two types, and they form a group of their own under a single
  // heading.
  order.QFORMATO.Add({});
  order.QFORMATO.Add({});
  ScriptedUi ui;
  // Answers the preview question, after which the page lands in ui.previewed, where the test can
  // read it.
  ui.answers = {1};
  RecordingPrinter printer;
  receptions::PrintServiceOrder(order, ui, printer);
  ASSERT_EQ(ui.asked.size(), 1u);
  EXPECT_EQ(ui.asked[0].text, "¿Deseas ver vista preliminar?");
  EXPECT_EQ(ui.asked[0].caption, "Preliminar");
  // Checked with ASSERT because front() on an empty list is undefined.
  ASSERT_EQ(ui.previewed.size(), 1u);
  const report::Page& page = ui.previewed.front();
  for (const char* text : {"Orden de Servicio", "TRANSPORTES DEL NORTE SA DE CV", "Juan Pérez", "Kenworth", "ABC123",
                           "No definido", "Cambiar aceite", "Motor", "Afinación", "Frenos", "Balatas",
                           "Ralenti", "HC-PPM", "Refacciones Utilizadas", "La Empresa", "TOTAL"})
    EXPECT_TRUE(Shows(page, text)) << text;
  // One heading per type, the blank lines under one empty heading.
  int revisado = 0;
  for (const std::string& t : page.Texts()) revisado += t == "Revisado";
  // Motor, Frenos and the group of blanks: 3 headings for 4 lines.
  EXPECT_EQ(revisado, 3);
  // The folio's digits stand one under another in its narrow boxes.
  const report::TextItem* four = page.FindText("4");
  const report::TextItem* one = page.FindText("1");
  // Both pointers are used below, so a digit that is not found has to stop the test here. Folio
  // 417 is printed digit by digit: "4" and "1" share the same x, and "4" has the smaller y, so it
  // stands higher.
  ASSERT_TRUE(four && one);
  EXPECT_EQ(four->box.x, one->box.x);
  EXPECT_LT(four->box.y, one->box.y);
  EXPECT_EQ(page.FindText("Pag.:"), nullptr) << "no run footer";
}

TEST_F(ReceptionPrintTest, TheListReportTicksCancelledReceptionsAndCountsThem) {
  receptions::ReceptionList list;
  list.ENCAB = "Reporte de Recepción de Unidades por folio";
  // The last field marks a cancelled reception and is set only in the third row. The 14 in the
  // second row, one field earlier, must not produce a tick.
  list.QREPORTE.Add({1, 80000, "Pedro Ruiz", "T-01", 80002, 0, 0});
  list.QREPORTE.Add({2, 80001, "Luis Mora", "T-02", 80003, 14, 0});
  list.QREPORTE.Add({3, 80001, "Luis Mora", "T-02", 80003, 0, 1});
  ScriptedUi ui;
  ui.answers = {1};
  RecordingPrinter printer;
  receptions::PrintReceptionList(list, ui, printer);
  // at() throws when no question was asked, which fails the test instead of reading past the end.
  EXPECT_EQ(ui.asked.at(0).text, "¿ Desea ver presentación preliminar ?");
  ASSERT_EQ(ui.previewed.size(), 1u);
  const report::Page& page = ui.previewed.front();
  EXPECT_TRUE(Shows(page, "Reporte de Recepción de Unidades por folio"));
  const std::string text = report::ReadingText(page);
  // The count is 3, so the cancelled reception is included in it.
  EXPECT_NE(text.find("Ordenes de Mantenimiento: 3"), std::string::npos) << text;
  int ticked = 0;
  for (const std::string& t : page.Texts()) ticked += t == "X";
  // Exactly one text equal to "X": the cancelled row is ticked and the other two are not.
  EXPECT_EQ(ticked, 1);
}

}  // namespace
}  // namespace kvl::test
