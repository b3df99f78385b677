// "Estadístico de Tiempos" driven as a user drives it: the range messages
// and what they correct, a cancelled client picker clearing its end, and a
// run to "Archivo" that writes the file and says it could not be opened.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "data/frame/globals.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "timestats/timestats_fixture.h"
#include "tables/receivables.h"

namespace kvl::test::dialog_test {
namespace {

constexpr const char* kTitle = "Estadístico de Tiempos";

class DialogTest : public TimesTest {
 protected:
  void SetUp() override {
    TimesTest::SetUp();
    GLO.VENFECHA = kDay;
    Store(Access::KVL01000, [] { CCAR.KVL01001 = "Numérica"; });
    TimesType("CP");
    Client(10);
    Client(20);
  }
  void Open() {
    ui::START(ParametrosTiempos);
    ASSERT_TRUE(server->WaitWindow(kTitle));
  }
  void Close() {
    ASSERT_TRUE(server->Press(kTitle, "&Cierra").ok);
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  }
};

TEST_F(DialogTest, RangeMessagesCorrectTheirFieldAndACancelledPickerClearsTheClient) {
  Open();
  EXPECT_EQ(Shown(kTitle, "LOC:ORDEN"), "Cargas");
  EXPECT_EQ(Shown(kTitle, "LOC:DISPOSITIVO"), "Impresora");
  EXPECT_EQ(Shown(kTitle, "LOC:CTEINITXT"), "Inicial");
  EXPECT_EQ(Shown(kTitle, "LOC:CTEFINTXT"), "Final");
  const std::string day = Format(kDay, Picture::Of("@d06"));
  EXPECT_EQ(Shown(kTitle, "LOC:FECHAINI"), day);
  // A final date before the initial one: the final date typed takes the initial.
  ASSERT_TRUE(server->Type(kTitle, "LOC:FECHAFIN", Format(kDay - 5, Picture::Of("@d06"))).ok);
  ui::ShownMessage m = Box();
  EXPECT_EQ(m.text, "El rango de fechas no procede . . .");
  EXPECT_EQ(m.caption, "A V I S O");
  EXPECT_EQ(Shown(kTitle, "LOC:FECHAFIN"), day);
  EXPECT_TRUE(server->HasFocus(kTitle, "LOC:FECHAFIN"));
  // Clients the wrong way round: the final client cleared, "Final" shown.
  ASSERT_TRUE(server->Type(kTitle, "LOC:CTEINI", "20").ok);
  EXPECT_EQ(Shown(kTitle, "LOC:CTEINITXT"), "Cliente 20");
  ASSERT_TRUE(server->Type(kTitle, "LOC:CTEFIN", "10").ok);
  EXPECT_EQ(Shown(kTitle, "LOC:CTEFINTXT"), "Cliente 10");
  ASSERT_TRUE(server->Press(kTitle, "Reporte").ok);
  m = Box();
  EXPECT_EQ(m.text, "El rango de clientes no procede . . . ");
  EXPECT_EQ(m.caption, " A V I S O ");
  EXPECT_EQ(Shown(kTitle, "LOC:CTEFIN"), "");
  EXPECT_EQ(Shown(kTitle, "LOC:CTEFINTXT"), "Final");
  EXPECT_TRUE(server->HasFocus(kTitle, "LOC:CTEFIN"));
  // "Busca Cliente" with the picker cancelled clears the initial client.
  ASSERT_TRUE(server->Press(kTitle, "?BuscaClienteInicial").ok);
  ASSERT_TRUE(server->WaitWindow("Clientes"));
  ASSERT_TRUE(server->Press("Clientes", "&Cierra").ok);
  ASSERT_TRUE(server->WaitWindow(kTitle));
  EXPECT_EQ(Shown(kTitle, "LOC:CTEINI"), "");
  EXPECT_EQ(Shown(kTitle, "LOC:CTEINITXT"), "Inicial");
  ASSERT_TRUE(server->Press(kTitle, "Reporte").ok);
  EXPECT_EQ(Box().text, "No hay registros para imprimir . . .");
  Close();
}

TEST_F(DialogTest, ARunToTheFileWritesItWholeAndSaysWhenItCannotBeOpened) {
  Document({.type = "CP", .folio = 1, .client = 10});
  Movement({.folio = 1, .end = kDay});
  { std::ofstream("Tiempos.csv", std::ios::binary) << "an earlier file"; }
  // No program to open files with.
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", "", 1);
  Open();
  ASSERT_TRUE(server->PickEntry(kTitle, "LOC:DISPOSITIVO", "Archivo").ok);
  ASSERT_TRUE(server->Press(kTitle, "Reporte").ok);
  const ui::ShownMessage m = Box();
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(m.text, "Se generó el archivo Tiempos.csv, pero no se pudo abrir con su programa . . .");
  std::ifstream in("Tiempos.csv", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(bytes.rfind("\"", 0), 0u);
  EXPECT_NE(bytes.find("\r\nCP     1,\"Cliente 10\","), std::string::npos) << bytes;
  EXPECT_EQ(bytes.find("an earlier file"), std::string::npos);
  Close();
}

}  // namespace
}  // namespace kvl::test
