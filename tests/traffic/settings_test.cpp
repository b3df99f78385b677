// The traffic settings form and the traffic capture date: an empty table
// gets its record (today's date, everything else zero) and the form opens on
// it whatever request it was given; the form writes what was typed and
// keeps the fields it does not show; the capture date is written in its
// record, or a new one, before GLO.KVLFECHA takes it.
#include <gtest/gtest.h>

#include "runtime/abc/error/request.h"
#include "support/outside_sql.h"
#include "runtime/core/datetime.h"
#include "traffic/settings.h"
#include "traffic/traffic_fixture.h"
#include "tables/traffic_catalogs.h"

namespace kvl::test::settings_test {
namespace {

const std::string kSettings = "Parametros del Sistema", kDate = "Fecha de Captura";

class SettingsTest : public TrafficTest {};

TEST_F(SettingsTest, AnEmptyTableGetsItsRecordAndTheFormChangesItWhateverTheRequest) {
  for (const BYTE request : {Request::Insert, Request::Delete}) {
    SCOPED_TRACE(static_cast<int>(request));
    Empty(Access::KVL03000);
    ui::START([request] {
      GLOBALREQUEST = request;
      UpdateKVL03000();
    });
    ASSERT_TRUE(server->WaitWindow(kSettings));
    ASSERT_TRUE(server->Settle());
    ASSERT_TRUE(StoredSettings());
    EXPECT_EQ(CTRA.KVL03001, Today());
    EXPECT_EQ(CTRA.KVL03003, 0u);
    EXPECT_EQ(Number(CTRA.KVL03004), Number(0));
    EXPECT_EQ(Count(Access::KVL03000), 1);
    EXPECT_EQ(Shown(kSettings, "Fecha de Captura:"), Format(Today(), Picture::Of("@d06b")));
    KVL_OK(server->Press(kSettings, "&Cancela"));
    if (server->PendingMessage()) Box("Yes");
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  }
}

TEST_F(SettingsTest, TheFormWritesItsSevenFieldsAndKeepsTheOthers) {
  Store(Access::KVL03000, [] {
    CTRA.KVL03001 = Date(3, 1, 2024);
    CTRA.KVL03009 = Number::Parse("7.5");
    CTRA.KVL03019 = "SIN CAMBIO";
  });
  ui::START([] {
    GLOBALREQUEST = Request::Insert;
    UpdateKVL03000();
  });
  ASSERT_TRUE(server->WaitWindow(kSettings));
  KVL_OK(server->Type(kSettings, "Ultimo Folio de Liquidaciones:", "321"));
  KVL_OK(server->Type(kSettings, "% Operador:", "12.5"));
  KVL_OK(server->Type(kSettings, "Fecha de Captura:", "15/02/2024"));
  KVL_OK(server->Type(kSettings, "Fecha de U.Eliminación:", "01/01/2023"));
  KVL_OK(server->SetCheck(kSettings, "¿ Valida vencimiento de seguros ?", true));
  KVL_OK(server->Press(kSettings, "&Acepta"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  ASSERT_TRUE(StoredSettings());
  EXPECT_EQ(Count(Access::KVL03000), 1);
  EXPECT_EQ(CTRA.KVL03003, 321u);
  EXPECT_EQ(CTRA.KVL03004.ToString(), "12.50");
  EXPECT_EQ(CTRA.KVL03001, Date(2, 15, 2024));
  EXPECT_EQ(CTRA.KVL03002, Date(1, 1, 2023));
  EXPECT_EQ(CTRA.KVL03005, 0);
  EXPECT_EQ(CTRA.KVL03006, 1);
  EXPECT_EQ(CTRA.KVL03009.ToString(), "7.50");
  EXPECT_EQ(std::string(CTRA.KVL03019.Clip()), "SIN CAMBIO");
}

TEST_F(SettingsTest, TheCaptureDateIsWrittenBeforeTheProgramTakesIt) {
  struct Case {
    const char* what;
    bool stored;       // a record before
    std::string typed;  // blank: accepted empty
    const char* button;
    LONG kept;         // GLO.KVLFECHA and the stored date after
    int records;
  };
  const LONG before = Date(6, 1, 2024);
  const Case cases[] = {
      {"a later date", true, "10/06/2024", "&Aceptar", Date(6, 10, 2024), 1},
      {"an earlier date", true, "01/01/2020", "&Aceptar", Date(1, 1, 2020), 1},
      {"an empty table gets its record", false, "10/06/2024", "&Aceptar", Date(6, 10, 2024), 1},
      {"cancelled", true, "10/06/2024", "&Cancelar", before, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Empty(Access::KVL03000);
    if (c.stored) StoreSettings(before);
    GLO.KVLFECHA = before;
    ui::START(ActualizaFechaTrafico);
    ASSERT_TRUE(server->WaitWindow(kDate));
    EXPECT_EQ(Shown(kDate, "Fecha de Captura:"), "01/06/2024");
    KVL_OK(server->Type(kDate, "Fecha de Captura:", c.typed));
    KVL_OK(server->Press(kDate, c.button));
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
    EXPECT_EQ(GLO.KVLFECHA, c.kept);
    EXPECT_EQ(Count(Access::KVL03000), c.records);
    ASSERT_TRUE(StoredSettings());
    EXPECT_EQ(CTRA.KVL03001, c.kept);
  }
  // A write that fails is told, and both dates stay as they were.
  ExecOutside(folder + "Kavrel.db",
              "CREATE TRIGGER refused BEFORE UPDATE ON KVL03000 BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  GLO.KVLFECHA = before;
  ui::START(ActualizaFechaTrafico);
  ASSERT_TRUE(server->WaitWindow(kDate));
  KVL_OK(server->Type(kDate, "Fecha de Captura:", "10/06/2024"));
  KVL_OK(server->Press(kDate, "&Aceptar"));
  const ui::ShownMessage failed = Box();
  EXPECT_EQ(failed.text, "No se pudo actualizar fecha de captura . . . ");
  EXPECT_EQ(failed.caption, "AVISO");
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  EXPECT_EQ(GLO.KVLFECHA, before);
  ASSERT_TRUE(StoredSettings());
  EXPECT_EQ(CTRA.KVL03001, before);
  ExecOutside(folder + "Kavrel.db", "DROP TRIGGER refused");

  // Accepted empty, the entry keeps the focus and nothing is written.
  ui::START(ActualizaFechaTrafico);
  ASSERT_TRUE(server->WaitWindow(kDate));
  KVL_OK(server->Type(kDate, "Fecha de Captura:", ""));
  KVL_OK(server->Press(kDate, "&Aceptar"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kDate));
  EXPECT_TRUE(server->HasFocus(kDate, "Fecha de Captura:"));
  KVL_OK(server->Press(kDate, "&Cancelar"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  EXPECT_EQ(GLO.KVLFECHA, before);
}

}  // namespace
}  // namespace kvl::test
