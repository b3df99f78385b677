// The driver-pay catalogs and the packaging types as a user meets them:
// each list's title, tabs, columns, form, report titles, permission as a
// picker, duplicate and referential refusals; the wage areas' history in
// their form and report; the wage in force at a date; the bank form.
#include <gtest/gtest.h>

#include "common/catalogs/catalogs.h"
#include "common/catalogs/driver_pay.h"
#include "common/fleet/fleet_catalogs.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/core/datetime.h"
#include "tests/smallcatalogs/small_catalogs.h"
#include "tables/collections.h"
#include "tables/control.h"
#include "tables/documents.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/sales.h"
#include "tables/traffic_catalogs.h"

namespace kvl::test::driver_pay_test {
namespace {

const std::string kDriverTypes = "Tipos de Operadores", kAreas = "Areas Geográficas", kPackaging = "Tipos de Embalaje";

class DriverPayTest : public SmallCatalogTest {
 protected:
  void StoreDriverType(ULONG id, const std::string& name, const std::string& times) {
    Store(Access::KVL03620, [&] {
      TCTA.KVL03621 = id;
      TCTA.KVL03622 = name;
      TCTA.KVL03623 = Number::Parse(times);
    });
  }
  void StoreArea(ULONG id, const std::string& name) {
    Store(Access::KVL07420, [&] {
      TAGE.KVL07421 = id;
      TAGE.KVL07422 = name;
    });
  }
  void StoreWage(ULONG area, LONG date, const std::string& wage) {
    Store(Access::KVL07430, [&] {
      SAGE.KVL07431 = area;
      SAGE.KVL07432 = date;
      SAGE.KVL07433 = Number::Parse(wage);
    });
  }
  void StorePackaging(ULONG id, const std::string& name) {
    Store(Access::KVL02400, [&] {
      TEMB.KVL02401 = id;
      TEMB.KVL02402 = name;
    });
  }
  // A driver of type, area and bank.
  void StoreDriver(ULONG number, ULONG type, ULONG area, ULONG bank) {
    Store(
        Access::KVL03600,
        [&] {
          TOPE.KVL03601 = number;
          TOPE.KVL03402 = "Operador " + std::to_string(number);
          TOPE.KVL03643 = type;
          TOPE.KVL03644 = area;
          TOPE.KVL03625 = bank;
        },
        true);
  }
  // The history stored: "area date wage" per line, in key order.
  std::vector<std::string> History() {
    return Rows<std::string>(Access::KVL07430, KVL07430::PKSALARIO, [] {
      return std::to_string(SAGE.KVL07431) + " " + std::to_string(Year(SAGE.KVL07432)) + " " +
             SAGE.KVL07433.ToString();
    });
  }
  std::vector<ULONG> DriverAreas() {
    return Rows<ULONG>(Access::KVL03600, KVL03600::FKID_AREA, [] { return TOPE.KVL03644; });
  }
};

// Each list: its title, tabs and columns; its form's title; the report
// titles of both tabs; a repeated description refused naming its key, and a
// delete refused while a dependant names the row.
TEST_F(DriverPayTest, EachListTitlesTabsFormReportDuplicateAndReference) {
  struct Case {
    void (*list)();
    std::string title;
    std::vector<std::string> headers;
    std::string idTab, insertTitle, report;
    std::function<void()> storeTwo;          // ids 1 and 2, "Cajas" and "Bultos"
    std::function<void()> dependantOfOne;    // a row of another table naming id 1
    std::string dependantFile;
  };
  const Case cases[] = {
      {BrowseKVL03620, kDriverTypes, {"Iden.", "Descripción", "Veces SMAG"}, "&1) Por Identificador",
       "Agrega Tipo de Operador", "Reporte de tipos de operadores",
       [&] {
         StoreDriverType(1, "Cajas", "1.5");
         StoreDriverType(2, "Bultos", "2");
       },
       [&] { StoreDriver(10, 1, 0, 0); }, "KVL03600"},
      {BrowseKVL07420, kAreas, {"Iden.", "Descripción"}, "&1) Por Identificador", "Agrega Area Geográfica",
       "Reporte de areas geográficas",
       [&] {
         StoreArea(1, "Cajas");
         StoreArea(2, "Bultos");
       },
       [&] { StoreDriver(11, 0, 1, 0); }, "KVL03600"},
      {BrowseKVL02400, kPackaging, {"Iden.", "Descripción"}, "&1) Por Identificador", "Agrega Tipo de Embalaje",
       "Reporte de tipos de embalaje",
       [&] {
         StorePackaging(1, "Cajas");
         StorePackaging(2, "Bultos");
       },
       [&] {
         Store(Access::KVL03420, [] {
           CEMB.KVL03421 = 4;
           CEMB.KVL03422 = 1;
         });
       },
       "KVL03420"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    c.storeTwo();
    c.dependantOfOne();
    ui::START(c.list);
    ASSERT_TRUE(server->WaitWindow(c.title));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(*server->Tab(c.title).text.data(), '&');
    EXPECT_EQ(server->Tab(c.title).text, c.idTab);
    EXPECT_TRUE(server->State(c.title, "&2) Por Descripción"));
    const auto list = server->Snapshot(c.title);
    ASSERT_TRUE(list);
    std::vector<std::string> headers;
    ui::ForEachControl(*list, [&](const ui::Control& k) {
      if (k.kind == ui::ControlKind::List)
        for (const ui::Column& col : k.columns) headers.push_back(col.header);
      return true;
    });
    EXPECT_EQ(headers, c.headers);
    EXPECT_EQ(Column(c.title, 2), (std::vector<std::string>{"Cajas", "Bultos"}));

    // The report of either tab, its title naming the order.
    EXPECT_TRUE(Has(PrintReport(c.title), c.report + " en orden numérico"));
    KVL_OK(server->PickTab(c.title, "&2) Por Descripción"));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Column(c.title, 2), (std::vector<std::string>{"Bultos", "Cajas"}));
    EXPECT_TRUE(Has(PrintReport(c.title), c.report + " en orden alfabético"));
    // The description locator keeps the rows holding the text, any case.
    KVL_OK(server->Type(c.title, "Descripción:", "JA"));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Column(c.title, 2), (std::vector<std::string>{"Cajas"}));
    KVL_OK(server->Type(c.title, "Descripción:", ""));
    ASSERT_TRUE(server->Settle());

    // A description repeated in another case is refused, the form kept.
    KVL_OK(server->Press(c.title, "&Agrega"));
    ASSERT_TRUE(server->WaitWindow(c.insertTitle));
    EXPECT_EQ(Shown(c.insertTitle, "Identificador:"), "3");
    KVL_OK(server->Type(c.insertTitle, "Descripción:", "CAJAS"));
    KVL_OK(server->Press(c.insertTitle, "&Acepta"));
    const ui::ShownMessage duplicate = Box();
    EXPECT_EQ(duplicate.caption, "Error de llave duplicada");
    EXPECT_EQ(duplicate.text, "Agregar este registro crearía un duplicado en la llave: Por Descripción");
    ASSERT_TRUE(server->Settle());
    EXPECT_TRUE(server->IsOpen(c.insertTitle));
    KVL_OK(server->Press(c.insertTitle, "&Cancela"));
    Box("Yes");
    ASSERT_TRUE(server->WaitWindow(c.title));

    // The row a dependant names stays; the other goes.
    KVL_OK(server->PickTab(c.title, "&1) Por Identificador"));
    KVL_OK(server->PickRow(c.title, "?Browse:1", 1));
    KVL_OK(server->Press(c.title, "&Elimina"));
    EXPECT_EQ(Box("Yes").caption, "Confirmar Eliminación");
    const ui::ShownMessage refused = Box();
    EXPECT_EQ(refused.caption, "Error de integridad referencial al eliminar un registro");
    EXPECT_NE(refused.text.find(c.dependantFile), std::string::npos) << refused.text;
    KVL_OK(server->PickRow(c.title, "?Browse:1", 2));
    KVL_OK(server->Press(c.title, "&Elimina"));
    Box("Yes");
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Column(c.title, 2), (std::vector<std::string>{"Cajas"}));
    Finish(c.title);
  }
}

// As a picker a user who is no supervisor needs the list's option; from the
// menu nothing is asked.
TEST_F(DriverPayTest, APickerAsksItsOptionAndTheMenuListAsksNothing) {
  struct Case {
    void (*list)();
    std::string title, option, insertTitle;
  };
  const Case cases[] = {
      {BrowseKVL03620, kDriverTypes, "Tipos de Operadores", "Agrega Tipo de Operador"},
      {BrowseKVL07420, kAreas, "Areas Geográficas", "Agrega Area Geográfica"},
      {BrowseKVL02400, kPackaging, "Tipos de Embalaje", "Agrega Tipo de Embalaje"},
      {BrowseKVL03820, "Tipos de Combustible", "Tipos de Combustible", "Agrega Tipo de Combustible"},
      {BrowseKVL03120, "Tipos de Trámites", "Tipos de Trámites", "Agrega Tipo de Trámite"},
  };
  GLO.ENTROSUPER = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // From the menu: allowed without the option.
    ui::START(c.list);
    ASSERT_TRUE(server->WaitWindow(c.title));
    KVL_OK(server->Press(c.title, "&Agrega"));
    ASSERT_TRUE(server->WaitWindow(c.insertTitle));
    KVL_OK(server->Press(c.insertTitle, "&Cancela"));
    ASSERT_TRUE(server->WaitWindow(c.title));
    Finish(c.title);
    for (const bool granted : {false, true}) {
      SCOPED_TRACE(granted ? "granted" : "not granted");
      if (granted) Grant(c.option);
      PickerRun picker;
      picker.Start(c.list, [] { return 0L; });
      ASSERT_TRUE(server->WaitWindow(c.title));
      KVL_OK(server->Press(c.title, "&Agrega"));
      if (granted) {
        ASSERT_TRUE(server->WaitWindow(c.insertTitle));
        KVL_OK(server->Press(c.insertTitle, "&Cancela"));
        ASSERT_TRUE(server->WaitWindow(c.title));
      } else {
        const ui::ShownMessage refused = Box();
        EXPECT_EQ(refused.text, "Verifique sus Permisos de Accesos...");
        EXPECT_EQ(refused.caption, "AVISO");
        ASSERT_TRUE(server->Settle());
        EXPECT_FALSE(server->IsOpen(c.insertTitle));
      }
      KVL_OK(server->Press(c.title, "&Cierra"));
      ASSERT_TRUE(picker.Wait());
      EXPECT_EQ(picker.response, Response::Cancelled);
    }
    // The next list starts without the grant.
    Access::KVL91000->Open();
    Access::KVL91100->Open();
    while (Access::KVL91100->Set() == Level::Benign && Access::KVL91100->TryNext() == Level::Benign)
      Access::KVL91100->TryDelete();
    while (Access::KVL91000->Set() == Level::Benign && Access::KVL91000->TryNext() == Level::Benign)
      Access::KVL91000->TryDelete();
    Access::KVL91100->Close();
    Access::KVL91000->Close();
  }
}

// The driver-type list names the drivers as the installation does.
TEST_F(DriverPayTest, DriverTypeTitleFollowsTheDriverNoun) {
  const std::pair<const char*, const char*> cases[] = {
      {"Operador", "Tipos de Operadores"}, {"Chofer", "Tipos de Choferes"}, {"Conductora", "Tipos de Conductoras"}};
  for (const auto& [noun, title] : cases) {
    SCOPED_TRACE(noun);
    GLO.NOMBRES[3] = noun;
    ui::START(BrowseKVL03620);
    ASSERT_TRUE(server->WaitWindow(title));
    Finish(title);
  }
}

// Each area prints with its history, oldest first; only its first line
// names it; an area without history prints once with no date or wage.
TEST_F(DriverPayTest, AreaReportNamesEachAreaOnItsFirstLineOnly) {
  StoreArea(1, "Area A");
  StoreArea(2, "Area B");
  StoreArea(3, "Area C");
  StoreWage(1, Date(1, 1, 2011), "59.82");
  StoreWage(1, Date(1, 1, 2010), "57.46");
  StoreWage(3, Date(6, 15, 2012), "62.33");
  ui::START(BrowseKVL07420);
  ASSERT_TRUE(server->WaitWindow(kAreas));
  PrintReport(kAreas);
  const std::vector<std::string> lines = PrintedAfter("Salario");
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
            (std::vector<std::string>{"1 Area A 01/01/2010 57.46", "01/01/2011 59.82", "2 Area B",
                                      "3 Area C 15/06/2012 62.33"}));
  Finish(kAreas);
}

// The history in the area's form: listed in the order stored, not by date,
// edited with the area and saved with it; a line needs its date and wage.
TEST_F(DriverPayTest, AreaFormEditsTheHistoryListedInStoredOrderInOneSave) {
  StoreArea(1, "Area A");
  StoreWage(1, Date(1, 1, 2011), "59.82");
  StoreWage(1, Date(1, 1, 2010), "57.46");
  StoreDriver(10, 0, 1, 0);
  const std::string change = "Modifica Area Geográfica";
  ui::START(BrowseKVL07420);
  ASSERT_TRUE(server->WaitWindow(kAreas));
  KVL_OK(server->Press(kAreas, "&Modifica"));
  ASSERT_TRUE(server->WaitWindow(change));
  ASSERT_EQ(server->RowCount(change, "?Salarios"), 2);
  EXPECT_EQ(text::Clip(server->Cell(change, "?Salarios", 1, 2).text), " 1/01/2011");
  EXPECT_EQ(text::Clip(server->Cell(change, "?Salarios", 2, 2).text), " 1/01/2010");

  // A new line without a wage is not taken: a beep, the wage kept in edit.
  const int beeps = server->Beeps();
  KVL_OK(server->Press(change, "&Agrega"));
  KVL_OK(server->Type(change, "?EdFecha", "01/01/2012"));
  KVL_OK(server->Key(change, ui::key::Enter, "?EdSalario"));
  ASSERT_TRUE(server->Settle());
  EXPECT_GT(server->Beeps(), beeps);
  EXPECT_EQ(server->RowCount(change, "?Salarios"), 2);
  KVL_OK(server->Type(change, "?EdSalario", "62.33"));
  KVL_OK(server->Key(change, ui::key::Enter, "?EdSalario"));
  ASSERT_TRUE(server->Settle());
  ASSERT_EQ(server->RowCount(change, "?Salarios"), 3);

  // The identifier changed with it: lines and driver follow in the save.
  KVL_OK(server->Type(change, "Identificador:", "7"));
  const std::size_t opened = server->Opened().size();
  KVL_OK(server->Press(change, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kAreas));
  ASSERT_TRUE(server->Settle());
  ASSERT_FALSE(server->IsOpen(change));
  EXPECT_EQ(SmallWindowsSince(*server, opened), (std::vector<std::string>{"Saving..."}));
  EXPECT_EQ(History(), (std::vector<std::string>{"7 2010 57.46", "7 2011 59.82", "7 2012 62.33"}));
  EXPECT_EQ(DriverAreas(), (std::vector<ULONG>{7}));

  // A second line of one date refuses the whole save.
  KVL_OK(server->Press(kAreas, "&Modifica"));
  ASSERT_TRUE(server->WaitWindow(change));
  KVL_OK(server->Type(change, "Descripción:", "Area Siete"));
  KVL_OK(server->Press(change, "&Agrega"));
  KVL_OK(server->Type(change, "?EdFecha", "01/01/2011"));
  KVL_OK(server->Type(change, "?EdSalario", "1"));
  KVL_OK(server->Key(change, ui::key::Enter, "?EdSalario"));
  KVL_OK(server->Press(change, "&Acepta"));
  const ui::ShownMessage duplicate = Box();
  EXPECT_EQ(duplicate.text, "Agregar este registro crearía un duplicado en la llave: Por Salario");
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(change));
  EXPECT_EQ(History(), (std::vector<std::string>{"7 2010 57.46", "7 2011 59.82", "7 2012 62.33"}));
  EXPECT_EQ(Column(kAreas, 2), (std::vector<std::string>{"Area A"}));

  // Cancelled, the history stays as stored.
  KVL_OK(server->Press(change, "&Cancela"));
  Box("Yes");
  ASSERT_TRUE(server->WaitWindow(kAreas));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(History().size(), 3u);
  Finish(kAreas);
}

// Viewed, the area shows its history with the line buttons disabled.
TEST_F(DriverPayTest, AreaViewedShowsItsHistoryAndOffersNoLineButtons) {
  StoreArea(1, "Area A");
  StoreWage(1, Date(1, 1, 2010), "57.46");
  ui::START([] {
    Access::KVL07420->Open();
    Access::KVL07420->ClearBuffer();
    TAGE.KVL07421 = 1;
    Access::KVL07420->TryFetch(KVL07420::PKID_AREA);
    CallWithRequest(Request::View, UpdateKVL07420);
    Access::KVL07420->Close();
  });
  ASSERT_TRUE(server->WaitWindow("View Record"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->RowCount("View Record", "?Salarios"), 1);
  for (const char* button : {"&Agrega", "&Modifica", "&Elimina"}) {
    SCOPED_TRACE(button);
    ASSERT_TRUE(server->State("View Record", button));
    EXPECT_TRUE(server->State("View Record", button)->disabled);
  }
  KVL_OK(server->Press("View Record", "&Cancela"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
}

// Deleting an area takes its history; one a driver names stays whole.
TEST_F(DriverPayTest, DeletingAnAreaTakesItsHistoryUnlessADriverNamesIt) {
  StoreArea(1, "Area A");
  StoreArea(2, "Area B");
  StoreWage(1, Date(1, 1, 2010), "57.46");
  StoreWage(2, Date(1, 1, 2010), "55.84");
  StoreDriver(10, 0, 2, 0);
  ui::START(BrowseKVL07420);
  ASSERT_TRUE(server->WaitWindow(kAreas));
  for (const int row : {2, 1}) {
    KVL_OK(server->PickRow(kAreas, "?Browse:1", row));
    KVL_OK(server->Press(kAreas, "&Elimina"));
    Box("Yes");
    if (row == 2) {
      EXPECT_EQ(Box().caption, "Error de integridad referencial al eliminar un registro");
    }
    ASSERT_TRUE(server->Settle());
  }
  EXPECT_EQ(Column(kAreas, 2), (std::vector<std::string>{"Area B"}));
  EXPECT_EQ(History(), (std::vector<std::string>{"2 2010 55.84"}));
  Finish(kAreas);
}

// The wage in force at a date is the area's latest line not after it.
TEST_F(DriverPayTest, WageInForceAtADate) {
  StoreWage(1, Date(1, 1, 2011), "59.82");
  StoreWage(1, Date(1, 1, 2010), "57.46");
  StoreWage(1, Date(6, 1, 2012), "62.33");
  StoreWage(2, Date(1, 1, 2009), "40.00");
  struct Case {
    ULONG area;
    LONG date;
    std::optional<std::string> wage;
  };
  const Case cases[] = {
      {1, Date(12, 31, 2009), std::nullopt},  // before the first line
      {1, Date(1, 1, 2010), "57.46"},         // on a line's date
      {1, Date(12, 31, 2010), "57.46"},
      {1, Date(1, 1, 2011), "59.82"},  // stored after a later line, still found by date
      {1, Date(5, 31, 2012), "59.82"},
      {1, Date(1, 1, 2030), "62.33"},  // after the last
      {2, Date(1, 1, 2030), "40.00"},  // another area's lines are not this one's
      {3, Date(1, 1, 2030), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.area) + " " + std::to_string(c.date));
    const std::optional<Decimal<7, 2>> wage = MinimumWageAt(c.area, c.date);
    ASSERT_EQ(wage.has_value(), c.wage.has_value());
    if (wage) {
      EXPECT_EQ(wage->ToString(), *c.wage);
    }
  }
}

// The bank form needs both fields; a bank an income receipt names stays.
TEST_F(DriverPayTest, BankFormNeedsBothFieldsAndABankInUseStays) {
  const std::string add = "Agrega Banco de Depósito";
  std::atomic<int> response{-1};
  ui::START([&] {
    Access::KVL03700->Open();
    Access::KVL03700->PrimeRecord();
    response = CallWithRequest(Request::Insert, UpdateKVL03700);
    Access::KVL03700->Close();
  });
  ASSERT_TRUE(server->WaitWindow(add));
  EXPECT_EQ(Shown(add, "Identificador:"), "1");
  KVL_OK(server->Press(add, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(add)) << "no description";
  EXPECT_TRUE(server->HasFocus(add, "Descripción:"));
  KVL_OK(server->Type(add, "Identificador:", "0"));
  KVL_OK(server->Type(add, "Descripción:", "Banco del Norte"));
  KVL_OK(server->Press(add, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(add)) << "no identifier";
  EXPECT_TRUE(server->HasFocus(add, "Identificador:"));
  KVL_OK(server->Type(add, "Identificador:", "4"));
  KVL_OK(server->Press(add, "&Acepta"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(Rows<std::string>(Access::KVL03700, KVL03700::PKID_BANCO,
                              [] { return std::to_string(BDEP.KVL03701) + " " + std::string(text::Clip(BDEP.KVL03702.View())); }),
            (std::vector<std::string>{"4 Banco del Norte"}));

  Store(Access::KVL01900, [] { MING.KVL01905 = 4; }, true);
  response = -1;
  ui::START([&] {
    Access::KVL03700->Open();
    Access::KVL03700->ClearBuffer();
    BDEP.KVL03701 = 4;
    Access::KVL03700->TryFetch(KVL03700::PKID_BANCO);
    response = CallWithRequest(Request::Delete, UpdateKVL03700);
    Access::KVL03700->Close();
  });
  EXPECT_EQ(Box("Yes").caption, "Confirmar Eliminación");
  const ui::ShownMessage refused = Box();
  EXPECT_EQ(refused.caption, "Error de integridad referencial al eliminar un registro");
  EXPECT_NE(refused.text.find("KVL01900"), std::string::npos) << refused.text;
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_EQ(Count(Access::KVL03700), 1);
}

// A packaging type's form holds weight and fee, zero accepted; a changed id
// moves the route fees and waybill goods lines that name it.
TEST_F(DriverPayTest, PackagingFormAndAnIdChangeCarriedToItsDependants) {
  StorePackaging(1, "Cajas");
  Store(Access::KVL03420, [] {
    CEMB.KVL03421 = 4;
    CEMB.KVL03422 = 1;
  });
  Store(Access::KVL02910, [] { DCPOR.KVL02916 = 1; }, true);
  ui::START(BrowseKVL02400);
  ASSERT_TRUE(server->WaitWindow(kPackaging));
  KVL_OK(server->Press(kPackaging, "&Modifica"));
  const std::string change = "Modifica Tipo de Embalaje";
  ASSERT_TRUE(server->WaitWindow(change));
  std::string feeTip = "<none>";
  if (const auto form = server->Snapshot(change))
    ui::ForEachControl(*form, [&](const ui::Control& k) {
      if (k.use == "TEMB:KVL02404") feeTip = k.tip;
      return true;
    });
  EXPECT_EQ(feeTip, "Cuota por Unidad");
  KVL_OK(server->Type(change, "Identificador:", "9"));
  KVL_OK(server->Type(change, "Peso Estimado:", "0"));
  KVL_OK(server->Type(change, "Cuota:", "12.50"));
  KVL_OK(server->Press(change, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kPackaging));
  ASSERT_TRUE(server->Settle());
  ASSERT_FALSE(server->IsOpen(change));
  EXPECT_EQ(Rows<std::string>(Access::KVL02400, KVL02400::PKID_EMBALAJE,
                              [] {
                                return std::to_string(TEMB.KVL02401) + " " + TEMB.KVL02403.ToString() + " " +
                                       TEMB.KVL02404.ToString();
                              }),
            (std::vector<std::string>{"9 0.00 12.50"}));
  EXPECT_EQ(Rows<ULONG>(Access::KVL03420, KVL03420::FKID_EMBALAJE, [] { return CEMB.KVL03422; }),
            (std::vector<ULONG>{9}));
  EXPECT_EQ(Rows<ULONG>(Access::KVL02910, KVL02910::FKID_EMBALAJE, [] { return DCPOR.KVL02916; }),
            (std::vector<ULONG>{9}));
  // The report prints id and description only.
  PrintReport(kPackaging);
  const std::vector<std::string> lines = PrintedAfter("Descripción");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "9 Cajas");
  Finish(kPackaging);
}

}  // namespace
}  // namespace kvl::test
