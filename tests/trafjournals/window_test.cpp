// "Genera Pólizas de Tráfico" driven as a user drives it: the kinds offered,
// the range proposed and kept inside one month, the four checks, a run
// with nothing to book, a run that writes and closes, one that fails and
// stays open.
#include <gtest/gtest.h>

#include <chrono>

#include "runtime/core/picture.h"
#include "runtime/ui/model.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "support/outcome.h"
#include "trafjournals/trafjournals_fixture.h"

namespace kvl::test::window_test {
namespace {

constexpr const char* kTitle = "Genera Pólizas de Tráfico";

class TrafficJournalsWindowTest : public TrafficJournalsTest {
 protected:
  void Open() {
    ui::START(GeneraPolizasTrafico);
    ASSERT_TRUE(server->WaitWindow(kTitle));
  }
  void ExpectClosed() {
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
    EXPECT_FALSE(server->IsOpen(kTitle));
  }
  static std::string Day(LONG date) { return Format(date, Picture::Of("@d06")); }
  std::string Shown(const char* control) {
    return std::string(text::Clip(text::TrimLeft(server->Text(kTitle, control).text)));
  }
  std::string Message() {
    const auto m = server->PendingMessage();
    return m ? m->text : "";
  }
  std::vector<std::string> Kinds() {
    std::vector<std::string> items;
    if (const std::optional<ui::WindowModel> m = server->Snapshot(kTitle))
      ui::ForEachControl(*m, [&](const ui::Control& c) {
        if (c.use != "LOC:MOVTO") return true;
        items = c.items;
        return false;
      });
    return items;
  }
  void FuelDefinition() {
    Header({.kind = 1004});
    Line({});
    Line({.number = 2, .nature = "Abono", .fixed = {2101, 0, 0, 0, 0}});
  }
};

TEST_F(TrafficJournalsWindowTest, OffersTheKindsWithADefinitionAndTheCaptureMonth) {
  EXPECT_TRUE(ui::FindProcedure("GeneraPolizasTrafico"));
  Concept(3, "Viáticos");
  Concept(2, "Casetas");
  Concept(4, "Sin definición");
  for (ULONG kind : {ULONG{1007}, ULONG{1006}, ULONG{3}, ULONG{2}}) Header({.kind = kind});
  // A leap February of a century year that is not a leap year.
  GLO.CARFECHA = Date(2, 10, 2100);
  Open();
  EXPECT_EQ(Kinds(), (std::vector<std::string>{"Llantas Compras", "Llantas Mantenimiento", "Casetas", "Viáticos"}));
  EXPECT_EQ(Shown("LOC:MOVTO"), "Llantas Compras");
  EXPECT_EQ(Shown("Concepto:"), "1006");
  EXPECT_EQ(Shown("Fecha Inicial:"), Day(Date(2, 1, 2100)));
  EXPECT_EQ(Shown("Fecha Final:"), Day(Date(2, 28, 2100)));
  KVL_OK(server->PickEntry(kTitle, "LOC:MOVTO", "Viáticos"));
  EXPECT_EQ(Shown("Concepto:"), "3");
  KVL_OK(server->PickEntry(kTitle, "LOC:MOVTO", "Llantas Mantenimiento"));
  EXPECT_EQ(Shown("Concepto:"), "1007");
  KVL_OK(server->Press(kTitle, "&Cierra"));
  ExpectClosed();
}

TEST_F(TrafficJournalsWindowTest, TheRangeStaysInsideOneMonth) {
  GLO.CARFECHA = Date(2, 10, 2024);
  Open();
  EXPECT_EQ(Shown("Fecha Final:"), Day(Date(2, 29, 2024)));
  // A first date of another month takes the final date to its month's end.
  KVL_OK(server->Type(kTitle, "Fecha Inicial:", Day(Date(4, 10, 2024))));
  EXPECT_EQ(Shown("Fecha Final:"), Day(Date(4, 30, 2024)));
  KVL_OK(server->Type(kTitle, "Fecha Final:", Day(Date(4, 20, 2024))));
  EXPECT_EQ(Message(), "");
  EXPECT_EQ(Shown("Fecha Final:"), Day(Date(4, 20, 2024)));
  // A final date before the first: the notice, and the first date goes to
  // the first day of the final's month.
  KVL_OK(server->Type(kTitle, "Fecha Final:", Day(Date(3, 15, 2024))));
  EXPECT_EQ(Message(), "Fecha Final no puede ser Menor a Fecha Inicial");
  KVL_OK(server->Answer("OK"));
  EXPECT_EQ(Shown("Fecha Inicial:"), Day(Date(3, 1, 2024)));
  EXPECT_EQ(Shown("Fecha Final:"), Day(Date(3, 15, 2024)));
  // A final date of a later month comes back to the first's month.
  KVL_OK(server->Type(kTitle, "Fecha Final:", Day(Date(5, 2, 2024))));
  EXPECT_EQ(Message(), "");
  EXPECT_EQ(Shown("Fecha Final:"), Day(Date(3, 31, 2024)));
  KVL_OK(server->Press(kTitle, "&Cierra"));
  ExpectClosed();
}

TEST_F(TrafficJournalsWindowTest, TheChecksOfGeneraKeepTheWindowOpen) {
  // No kind has a definition: the list is empty.
  Open();
  EXPECT_TRUE(Kinds().empty());
  KVL_OK(server->Press(kTitle, "&Genera"));
  EXPECT_EQ(Box().text, "El tipo de Movimiento es inválido ...");
  EXPECT_TRUE(server->HasFocus(kTitle, "LOC:MOVTO"));
  KVL_OK(server->Press(kTitle, "&Cierra"));
  ExpectClosed();

  Header({.kind = 1004});
  Open();
  KVL_OK(server->Press(kTitle, "&Genera"));
  EXPECT_EQ(Box().text, "No existe definición contable a detalle de Notas de Combustible ...");
  EXPECT_TRUE(server->IsOpen(kTitle));
  KVL_OK(server->Press(kTitle, "&Cierra"));
  ExpectClosed();

  EXPECT_EQ(tj::Check(RangeOf("Anticipos", 1002)), "No existe definición contable de Anticipos ...");
  EXPECT_EQ(tj::Check(RangeOf("Notas de Combustible", 1004, Mar(5), Mar(4))),
            "Fecha Final no puede ser Menor a Fecha Inicial ...");
  EXPECT_TRUE(Journals().empty());
}

TEST_F(TrafficJournalsWindowTest, NothingToBookSaysSoAndCloses) {
  FuelDefinition();
  Store(Access::KVL01880, [] {
    MCPOL.KVL01881 = "PL";
    MCPOL.KVL01882 = 1;
    MCPOL.KVL01883 = Mar(3);
    MCPOL.KVL01890 = "Tráfico";
    MCPOL.KVL01891 = "Notas de Combustible";
  });
  Open();
  KVL_OK(server->SetCheck(kTitle, "¿ Borra Pólizas ?", true));
  KVL_OK(server->Press(kTitle, "&Genera"));
  const ui::ShownMessage box = Box();
  EXPECT_EQ(box.text, "No hay registros para generar la póliza ...");
  EXPECT_EQ(box.caption, "A V I S O");
  ExpectClosed();
  EXPECT_EQ(Journals().size(), 1u) << "nothing deleted";
}

TEST_F(TrafficJournalsWindowTest, ARunWritesItsJournalsAndCloses) {
  FuelDefinition();
  Fuel({.folio = 1, .date = Mar(2)});
  Fuel({.folio = 2, .date = Mar(3)});
  Open();
  KVL_OK(server->Press(kTitle, "&Genera"));
  const ui::ShownMessage box = Box();
  EXPECT_EQ(box.text, "Proceso Terminado \nPólizas Generadas:  1");
  EXPECT_EQ(box.caption, "A V I S O");
  ExpectClosed();
  EXPECT_EQ(Journals(), (std::vector<std::string>{"PL1 31/03/2019 [Movimientos de 01/03/2019 - 31/03/2019] "
                                                  "232.00/232.00 t0 DI0 Tráfico:Notas de Combustible"}));
  EXPECT_EQ(Counter(), 1);
}

TEST_F(TrafficJournalsWindowTest, AFailedRunSaysNothingWasGeneratedAndStaysOpen) {
  FuelDefinition();
  Fuel({.folio = 1, .date = Mar(2)});
  ExecOwn("CREATE TRIGGER refused BEFORE INSERT ON KVL01880 BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  Open();
  KVL_OK(server->Press(kTitle, "&Genera"));
  const ui::ShownMessage box = Box();
  EXPECT_EQ(box.text.rfind("No se pudo generar movimiento ... ", 0), 0u) << box.text;
  EXPECT_NE(box.text.find(tj::kNothingGenerated), std::string::npos) << box.text;
  EXPECT_TRUE(server->IsOpen(kTitle));
  KVL_OK(server->Press(kTitle, "&Cierra"));
  ExpectClosed();
  EXPECT_TRUE(Journals().empty());
  EXPECT_TRUE(JournalLines().empty());
}

}  // namespace
}  // namespace kvl::test
