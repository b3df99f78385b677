// "Genera Pólizas de Documentos" driven as a user drives it: the types by
// description and the three statuses, the checks that keep the window
// open, a run of one status that writes and closes with its count, and a
// failed run that closes telling why.
#include <gtest/gtest.h>

#include <chrono>

#include "runtime/core/picture.h"
#include "runtime/ui/model.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "support/outcome.h"
#include "docjournals/docjournals_fixture.h"

namespace kvl::test::window_test {
namespace {

constexpr const char* kTitle = "Generación de Pólizas";

class DocJournalsWindowTest : public DocJournalsTest {
 protected:
  // The procedure runs on a thread of its own, so the window has to be awaited before a test can
  // touch it.
  void Open() {
    ui::START(GeneraPolizasDoctos);
    ASSERT_TRUE(server->WaitWindow(kTitle));
  }
  // Waits for the thread first; asking at once whether the window is open could catch it still
  // closing.
  void ExpectClosed() {
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
    EXPECT_FALSE(server->IsOpen(kTitle));
  }
  // Strips the padding on both sides, so that tests compare the value alone.
  std::string Shown(const char* control) {
    return std::string(text::Clip(text::TrimLeft(server->Text(kTitle, control).text)));
  }
  // Finds the control by its use variable and stops the walk there. The list is empty when the
  // window or the control is not found.
  std::vector<std::string> Items(const char* use) {
    std::vector<std::string> items;
    if (const std::optional<ui::WindowModel> m = server->Snapshot(kTitle))
      ui::ForEachControl(*m, [&](const ui::Control& c) {
        if (c.use != use) return true;
        items = c.items;
        return false;
      });
    return items;
  }
  // Charge and credit lines for the default type, with cancellations going to a journal type of
  // their own, "CA".
  void Definition() {
    DocHeader({.cancelType = "CA"});
    DocLine({});
    DocLine({.number = 2, .nature = "Abono", .fixed = {4101, 0, 0, 0, 0}});
  }
};

TEST_F(DocJournalsWindowTest, OffersTheTypesAndStatusesAndChecksTheRequest) {
  EXPECT_TRUE(ui::FindProcedure("GeneraPolizasDoctos"));
  // The two added types fail at different checks: "AB" has no definition at all, while "NC" has a
  // header but no lines.
  Type("NC", "Nota de Crédito");
  Type("AB", "Abono sin Definición");
  DocHeader({.type = "NC"});
  Open();
  // The list is expected in order of description, not in the order the types were stored.
  EXPECT_EQ(Items("LOC:CONCEPTO"),
            (std::vector<std::string>{"Abono sin Definición", "Factura de Flete", "Nota de Crédito"}));
  EXPECT_EQ(Items("LOC:ESTATUS"), (std::vector<std::string>{"Todos", "Vigentes", "Cancelados"}));
  EXPECT_EQ(Shown("LOC:ESTATUS"), "Todos");
  EXPECT_EQ(Shown("Fecha Inicial:"), "01/03/2019");
  EXPECT_EQ(Shown("Fecha Final:"), "31/03/2019");
  struct Case {
    const char* type;
    std::string box;
  } cases[] = {
      {"Abono sin Definición", "No existe definición contable de Abono sin Definición ..."},
      {"Nota de Crédito", "No existe definición contable a detalle de Nota de Crédito ..."},
  };
  for (const Case& c : cases) {
    KVL_OK(server->PickEntry(kTitle, "LOC:CONCEPTO", c.type));
    KVL_OK(server->Press(kTitle, "&Genera"));
    EXPECT_EQ(Box().text, c.box);
    EXPECT_TRUE(server->IsOpen(kTitle));
  }
  KVL_OK(server->Press(kTitle, "&Cierra"));
  ExpectClosed();
  EXPECT_TRUE(Journals().empty());
  // A definition whose type is gone.
  DocHeader({.type = "ZZ"});
  DocLine({}, "ZZ");
  dj::Request r;
  r.type = "ZZ";
  r.first = kMar1;
  r.last = kMar31;
  EXPECT_EQ(dj::Check(r), "No existe concepto ...");
  r.type = "FA";
  // A day before the first date. "FA" has no definition yet at this point either, so getting the
  // date message proves which check comes first.
  r.last = Mar(0);
  EXPECT_EQ(dj::Check(r), "Fecha Final no puede ser Menor a Fecha Inicial ...") << "the dates are checked first";
  r.last = kMar31;
  EXPECT_EQ(dj::Check(r), "No existe definición contable de Factura de Flete ...");
  Definition();
  EXPECT_EQ(dj::Check(r), "");
}

TEST_F(DocJournalsWindowTest, ARunOfTheCancellationsWritesThemAndCloses) {
  Definition();
  // Cancelled on a later day than its own date, both within the range. The second document is
  // still valid and must stay out, so the journal below holds 1160.00, a single document.
  Doc({.folio = 1, .date = Mar(2), .cancelled = 1, .cancelledOn = Mar(9)});
  Doc({.folio = 2, .date = Mar(3)});
  Open();
  KVL_OK(server->PickEntry(kTitle, "LOC:CONCEPTO", "Factura de Flete"));
  KVL_OK(server->PickEntry(kTitle, "LOC:ESTATUS", "Cancelados"));
  KVL_OK(server->Press(kTitle, "&Genera"));
  const ui::ShownMessage box = Box();
  EXPECT_EQ(box.text, "Proceso Terminado \nPólizas Generadas:  1");
  EXPECT_EQ(box.caption, "A V I S O");
  ExpectClosed();
  EXPECT_EQ(Journals(), (std::vector<std::string>{"PL1 31/03/2019 [Movimientos de 01/03/2019 - 31/03/2019] "
                                                  "1160.00/1160.00 t0 CA0 Documentos:Factura de Flete"}));
}

TEST_F(DocJournalsWindowTest, AFailedRunTellsWhyAndCloses) {
  Definition();
  Doc({.folio = 1, .date = Mar(2)});
  // Makes SQLite refuse each insert into this table, so the run passes its checks and fails while
  // writing.
  ExecOwn("CREATE TRIGGER refused BEFORE INSERT ON KVL01880 BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  Open();
  KVL_OK(server->PickEntry(kTitle, "LOC:CONCEPTO", "Factura de Flete"));
  KVL_OK(server->Press(kTitle, "&Genera"));
  const ui::ShownMessage box = Box();
  // Only the start of the message is compared, because the reason for the failure follows it.
  EXPECT_EQ(box.text.rfind("No se pudo generar movimiento ... ", 0), 0u) << box.text;
  ExpectClosed();
  // A failed run must leave neither journals nor loose lines behind.
  EXPECT_TRUE(Journals().empty());
  EXPECT_TRUE(JournalLines().empty());
}

}  // namespace
}  // namespace kvl::test
