// The settlement form as its user drives it from "&Agrega": the folio and
// period proposed, the refusal of a driver with an open settlement, the
// automatic inclusion with the loan question, the pickers, the exclusion
// refusals and F5, the printed settlement and the close offer, the save and
// its failure undone, a cancel that frees exactly its own rows, a change
// abandoned, and two stations creating settlements at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "settlements/settlement_fixture.h"
#include "support/scoped_procedure.h"
#include "tables/traffic_aliases.h"
#include "traffic/settlements/settlement_batch.h"
#include "traffic/settlements/settlement_form.h"
#include "traffic/settlements/settlement_print_data.h"
#include "traffic/settlements/settlement_save.h"

namespace kvl::test::settlement_form_test {
namespace {

const std::string kAdd = "Agrega Liquidación", kChange = "Modifica Liquidación", kView = "Consulta Liquidación";
const std::string kDriver = "LIQ:KVL03902", kFolio = "LIQ:KVL03901", kFrom = "LIQ:KVL03913", kTo = "LIQ:KVL03914";

std::string Day(LONG d) { return Format(d, "@d06b"); }

class SettlementFormTest : public SettlementTest {
 protected:
  void SetUp() override {
    SettlementTest::SetUp();
    Store(Access::KVL03000, [] {
      CTRA.KVL03003 = 41;
      CTRA.KVL03004 = Number::Parse("10");
    });
    StoreCollaborator(5, "Ana Ruiz");
    GLO.USUACLAENTRO = 5;
    SetDriver(1, 80000);  // last settled on day 80000: the period starts the day after
    // A terminated trip of the period with its movement, fuel note and advance,
    // and rows without trip.
    StoreTrip({.number = 1, .freight = "1000.00"});
    StoreLine("MTY", 1, "Cargado", "CP", 77);
    StoreMovement({.office = "MTY", .trip = 1, .folio = 1});
    StoreFuel({.office = "MTY", .trip = 1, .folio = 1});
    StoreAdvance({.office = "MTY", .trip = 1, .folio = 1, .total = "300.00"});
    StoreMovement({.folio = 2, .date = 80020});
    StoreAdvance({.folio = 2, .date = 80021, .total = "50.00"});
  }

  void SetDriver(ULONG id, ULONG lastEnd) {
    FileManager& f = *Access::KVL03600;
    f.Open();
    ASSERT_TRUE(Fetch(KVL03600::PKID_OPERADOR, id));
    TOPE.KVL03642 = lastEnd;
    TOPE.KVL03636 = "Ninguno";
    ASSERT_EQ(f.TryUpdate(), Level::Benign);
    f.Close();
  }

  // The form on a thread of its own, as the list opens it: a new
  // settlement, or the stored one of folio.
  std::shared_ptr<std::atomic<int>> Open(BYTE request, const std::string& title, ULONG folio = 0) {
    auto response = std::make_shared<std::atomic<int>>(-1);
    ui::START([request, folio, response] {
      Relate::KVL03900->Open();
      Access::KVL03900->ClearBuffer();
      if (folio != 0) Fetch(KVL03900::PKID_LIQUIDACION, folio);
      *response = CallWithRequest(request, UpdateKVL03900);
      Relate::KVL03900->Close();
    });
    if (!title.empty()) {
      EXPECT_TRUE(server->WaitWindow(title)) << title;
      EXPECT_TRUE(server->Settle());
    }
    last = response;
    return response;
  }
  int Ended(const std::shared_ptr<std::atomic<int>>& r) {
    for (int i = 0; i < 1000 && *r < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return *r;
  }
  void TypeIn(const std::string& title, const std::string& control, const std::string& value) {
    KVL_OK(server->Type(title, control, value, ui::key::Enter));
    ASSERT_TRUE(server->Settle());
  }
  void Press(const std::string& title, const std::string& button) {
    KVL_OK(server->Press(title, button));
    ASSERT_TRUE(server->Settle());
  }
  // The boxes shown until the window settles, each answered in turn.
  std::vector<std::string> Answered(std::vector<std::string> answers) {
    std::vector<std::string> texts;
    for (const std::string& a : answers) {
      if (!server->WaitDialog()) break;
      texts.push_back(Box(a).text);
      EXPECT_TRUE(server->Settle());
    }
    return texts;
  }
  std::string Told() {
    if (!server->PendingMessage()) return {};
    return Box().text;
  }
  // The driver entered in a new form: the loan question answered when it comes.
  void EnterDriver(ULONG driver, const std::string& loans = "") {
    TypeIn(kAdd, kDriver, std::to_string(driver));
    if (!loans.empty()) {
      EXPECT_EQ(Answered({loans}), std::vector<std::string>{"¿ Desea aplicar los préstamos pendientes ?"});
    }
  }
  std::vector<std::string> Trips(const std::string& title) { return ListColumn(*server, title, 1, "?ListViajes"); }
  std::vector<std::string> ListOf(const std::string& title, const std::string& list, int column) {
    return ListColumn(*server, title, column, list);
  }
  ULONG Counter() {
    EXPECT_TRUE(StoredSettings());
    return CTRA.KVL03003;
  }
  // The settlements stored, "folio driver end termination".
  std::vector<std::string> Settlements() {
    return Rows<std::string>(Access::KVL03900, KVL03900::PKID_LIQUIDACION, [] {
      return std::to_string(LIQ.KVL03901) + " " + std::to_string(LIQ.KVL03902) + " " + std::to_string(LIQ.KVL03914) +
             " " + std::to_string(LIQ.KVL03912);
    });
  }
  std::vector<std::string> Instalments() {
    return Rows<std::string>(Access::KVL03930, KVL03930::AKNOTA, [] {
      if (MVIA.KVL03936.Clip() != "P") return std::string();
      return "P" + std::to_string(MVIA.KVL03937) + "=" + std::to_string(MVIA.KVL03945);
    });
  }
  std::shared_ptr<std::atomic<int>> last;
};

// The rows the printed settlement was handed on this thread.
std::vector<settlements::SettlementRow> Printed() {
  settlements::PrintRun& run = settlements::CurrentRun();
  std::vector<settlements::SettlementRow> rows;
  for (std::size_t i = 1; i <= run.QIMPRIME.Records(); ++i) {
    run.QIMPRIME.Get(i);
    rows.push_back(*run.QIMPRIME);
  }
  return rows;
}

std::vector<std::string> NonBlank(std::vector<std::string> v) {
  std::erase(v, std::string());
  return v;
}

// "&Agrega": the folio after the counter, the period from the day after the
// driver's last settlement to the capture date, everything pending stamped
// with the folio (the trip with its reference), the pending loan asked and
// applied, the counter raised before the first stamp; "&Acepta" saves.
TEST_F(SettlementFormTest, ANewSettlementProposesIncludesAsksTheLoansAndSaves) {
  StoreLoan(1, "1000.00", "200.00");
  StoreDocument("CP", 77, 0, "");
  Open(Request::Insert, kAdd);
  EXPECT_EQ(Shown(kAdd, kFolio), "42");
  EnterDriver(1, "Yes");
  EXPECT_EQ(Shown(kAdd, kFrom), Day(80001));
  EXPECT_EQ(Shown(kAdd, kTo), Day(80040));
  EXPECT_EQ(Counter(), 42u) << "the folio is taken before the first stamp";
  EXPECT_EQ(Trips(kAdd), (std::vector<std::string>{"MTY      1"}));
  EXPECT_EQ(ListCell(*server, kAdd, 1, 4, "?ListViajes"), "CP    77");
  EXPECT_EQ(Sorted(Stamps()), Sorted({"viaje MTY1=42", "mov A1=42", "mov A2=42", "mov P1=42", "comb 1=42", "ant 1=42",
                                      "ant 2=42"}));
  EXPECT_EQ(Shown(kAdd, "LIQ:KVL03905"), "350.00") << "both advances";
  Press(kAdd, "&Acepta");
  EXPECT_EQ(Ended(last), Response::Completed);
  EXPECT_EQ(Settlements(), (std::vector<std::string>{"42 1 80040 0"}));
  EXPECT_EQ(Counter(), 42u);
}

TEST_F(SettlementFormTest, ADriverWithAnOpenSettlementIsRefusedAndNothingIsStamped) {
  Store(Access::KVL03900, [] {
    LIQ.KVL03901 = 7;
    LIQ.KVL03902 = 1;
  });
  const std::vector<std::string> before = Stamps();
  Open(Request::Insert, kAdd);
  KVL_OK(server->Type(kAdd, kDriver, "1", ui::key::Enter));
  EXPECT_EQ(Box().text, "El operador tiene la liquidación      7 pendiente ...");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, kDriver), "0");
  EXPECT_TRUE(server->HasFocus(kAdd, kDriver));
  EXPECT_EQ(Stamps(), before);
  EXPECT_EQ(Counter(), 41u) << "no folio taken";
  Press(kAdd, "&Cancela");
  if (server->PendingMessage()) Box("Yes");
  EXPECT_EQ(Ended(last), Response::Cancelled);
}

// Declining the loans writes none; a cancel frees every row of its folio and
// nothing of another settlement's, and deletes the instalments it inserted.
TEST_F(SettlementFormTest, ACancelledNewSettlementFreesExactlyItsOwnRows) {
  StoreLoan(1, "1000.00", "200.00");
  StoreMovement({.folio = 3, .date = 80022, .settlement = 30});  // another settlement's
  const std::vector<std::string> before = Sorted(Stamps());
  Open(Request::Insert, kAdd);
  EnterDriver(1, "Yes");
  EXPECT_EQ(NonBlank(Instalments()), (std::vector<std::string>{"P1=42"}));
  EXPECT_TRUE(Has(Stamps(), "mov A3=30"));
  Press(kAdd, "&Cancela");
  if (server->PendingMessage()) Box("Yes");
  EXPECT_EQ(Ended(last), Response::Cancelled);
  EXPECT_EQ(Sorted(Stamps()), before);
  EXPECT_TRUE(NonBlank(Instalments()).empty()) << "the abandoned instalment would charge the loan twice";
  EXPECT_TRUE(Settlements().empty());
  EXPECT_EQ(Counter(), 42u) << "the counter is never lowered";
}

// The period checked, and the automatic inclusion again for a new period.
TEST_F(SettlementFormTest, ThePeriodIsCheckedAndANewPeriodIncludesAgain) {
  Open(Request::Insert, kAdd);
  EnterDriver(1);
  KVL_OK(server->Type(kAdd, kTo, Day(79990), ui::key::Enter));
  EXPECT_EQ(Box().text, "El rango de fechas no procede ...");
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->HasFocus(kAdd, kTo));
  TypeIn(kAdd, kTo, Day(80020));
  EXPECT_EQ(Sorted(Stamps()), Sorted({"viaje MTY1=42", "mov A1=42", "mov A2=42", "comb 1=42", "ant 1=42", "ant 2=0"}))
      << "the advance of day 80021 lies after the new period";
  Press(kAdd, "&Cancela");
  if (server->PendingMessage()) Box("Yes");
  Ended(last);
}

// A moved end takes the applied instalment with it: it stays in the
// settlement and its loan is not offered a second time.
TEST_F(SettlementFormTest, AMovedEndKeepsTheAppliedInstalmentOnce) {
  StoreLoan(1, "1000.00", "200.00");
  Open(Request::Insert, kAdd);
  EnterDriver(1, "Yes");
  TypeIn(kAdd, kTo, Day(80035));
  EXPECT_FALSE(server->PendingMessage()) << "the loan is asked once";
  const std::vector<std::string> dated = Rows<std::string>(Access::KVL03930, KVL03930::AKNOTA, [] {
    if (MVIA.KVL03936.Clip() != "P") return std::string();
    return std::to_string(MVIA.KVL03940) + "=" + std::to_string(MVIA.KVL03945);
  });
  EXPECT_EQ(NonBlank(dated), (std::vector<std::string>{"80035=42"}));
  Press(kAdd, "&Cancela");
  while (server->PendingMessage()) Box("Yes");
  Ended(last);
  EXPECT_TRUE(NonBlank(Instalments()).empty());
}

// Each tab's "&Excluye": a trip's rows are refused alone, a row without trip
// is freed, no selected row frees nothing; the trip frees its rows.
TEST_F(SettlementFormTest, ExclusionsRefuseATripsRowsAndFreeTheRest) {
  Open(Request::Insert, kAdd);
  EnterDriver(1);
  const struct {
    const char* tab;
    const char* list;
    int row;
    const char* told;
  } refused[] = {{"&2) Anticipos", "Anticipos", 1, "Para excluir el anticipo debe excluir el viaje ..."},
                 {"&3) Movimientos de Viaje", "Movimientos", 1, "Para excluir la nota debe excluir el viaje ..."},
                 {"&4) Notas de Combustible", "Combustible", 1, "Para excluir la nota debe excluir el viaje ..."}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.tab);
    KVL_OK(server->PickTab(kAdd, c.tab));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->PickRow(kAdd, std::string("?List") + c.list, c.row));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Press(kAdd, std::string("?Excluye") + c.list));
    EXPECT_EQ(Box().text, c.told);
    ASSERT_TRUE(server->Settle());
  }
  const std::vector<std::string> all = Sorted(Stamps());
  EXPECT_EQ(Sorted({"viaje MTY1=42", "mov A1=42", "mov A2=42", "comb 1=42", "ant 1=42", "ant 2=42"}), all);
  // The advance without trip, then the movement without trip.
  KVL_OK(server->PickTab(kAdd, "&2) Anticipos"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->PickRow(kAdd, "?ListAnticipos", 2));
  Press(kAdd, "?ExcluyeAnticipos");
  EXPECT_TRUE(Has(Stamps(), "ant 2=0"));
  EXPECT_EQ(ListOf(kAdd, "?ListAnticipos", 1), (std::vector<std::string>{"1"}));
  EXPECT_EQ(Shown(kAdd, "LIQ:KVL03905"), "300.00");
  // The trip: its rows with it.
  KVL_OK(server->PickTab(kAdd, "&1) Informes de Viajes"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->PickRow(kAdd, "?ListViajes", 1));
  Press(kAdd, "?ExcluyeViajes");
  EXPECT_EQ(Sorted(Stamps()), Sorted({"viaje MTY1=0", "mov A1=0", "mov A2=42", "comb 1=0", "ant 1=0", "ant 2=0"}));
  EXPECT_TRUE(Trips(kAdd).empty());
  // With no row left "&Excluye" frees nothing.
  const std::vector<std::string> now = Stamps();
  Press(kAdd, "?ExcluyeViajes");
  EXPECT_EQ(Told(), "");
  EXPECT_EQ(Stamps(), now);
  Press(kAdd, "&Cancela");
  if (server->PendingMessage()) Box("Yes");
  Ended(last);
}

// F5 in each withholding asks first; "No" leaves the amount as typed.
TEST_F(SettlementFormTest, F5AsksBeforeComputingAWithholding) {
  Open(Request::Insert, kAdd);
  EnterDriver(1);
  const struct {
    const char* field;
    const char* question;
  } cases[] = {{"LIQ:KVL03909", "¿Desea cacular el ISSS?"}, {"LIQ:KVL03910", "¿Desea cacular el IMSS?"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    TypeIn(kAdd, c.field, "12.50");
    KVL_OK(server->Key(kAdd, ui::key::F(5), c.field));
    const ui::ShownMessage m = Box("No");
    EXPECT_EQ(m.text, c.question);
    EXPECT_EQ(m.caption, "CONFIRMACION");
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Shown(kAdd, c.field), "12.50");
  }
  // "Ninguno" credit: INFONAVIT is 0 and takes no input.
  EXPECT_TRUE(server->State(kAdd, "LIQ:KVL03911")->disabled);
  Press(kAdd, "&Cancela");
  if (server->PendingMessage()) Box("Yes");
  Ended(last);
}

// "&Incluye" opens the tab's picker with the settlement's driver, folio and
// period; a row outside the period is refused without a word, one inside is
// stamped and listed.
TEST_F(SettlementFormTest, ThePickersIncludeARowOfThePeriodOnly) {
  Open(Request::Insert, kAdd);
  EnterDriver(1);
  StoreAdvance({.folio = 5, .date = 80041});  // after the period
  StoreAdvance({.folio = 6, .date = 80030});  // stored after the automatic inclusion
  KVL_OK(server->PickTab(kAdd, "&2) Anticipos"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kAdd, "?IncluyeAnticipos"));
  const std::string picker = "Selecciona Anticipos";
  ASSERT_TRUE(server->WaitWindow(picker));
  const std::size_t boxes = server->Messages().size();
  const auto choose = [&](const std::string& id) {
    const std::vector<std::string> ids = ListColumn(*server, picker, 1);
    const auto at = std::find(ids.begin(), ids.end(), id);
    ASSERT_NE(at, ids.end()) << id;
    KVL_OK(server->PickRow(picker, "?Browse:1", static_cast<int>(at - ids.begin()) + 1));
    KVL_OK(server->Press(picker, "&Selecciona"));
    ASSERT_TRUE(server->Settle());
  };
  choose("5");
  EXPECT_TRUE(server->IsOpen(picker));
  EXPECT_EQ(server->Messages().size(), boxes) << "the period refusal says nothing";
  choose("6");
  EXPECT_FALSE(server->IsOpen(picker));
  EXPECT_TRUE(Has(Stamps(), "ant 6=42"));
  EXPECT_TRUE(Has(Stamps(), "ant 5=0"));
  EXPECT_EQ(Sorted(ListOf(kAdd, "?ListAnticipos", 1)), Sorted({"1", "2", "6"}));
  Press(kAdd, "&Cancela");
  if (server->PendingMessage()) Box("Yes");
  Ended(last);
  EXPECT_TRUE(Has(Stamps(), "ant 6=0"));
}

// "&Reporte" fills the print data from the form's lists and calls the
// printed settlement; then it offers to close: "Yes" terminates on the period
// end, and the save moves the driver's last settlement.
TEST_F(SettlementFormTest, TheReportPrintsTheListsAndOffersToClose) {
  std::vector<settlements::SettlementRow> printed;
  ScopedProcedure report("ReporteLiquidacion", [&printed] { printed = Printed(); });
  Open(Request::Insert, kAdd);
  EnterDriver(1);
  KVL_OK(server->Press(kAdd, "&Reporte"));
  const ui::ShownMessage close = Box("Yes");
  EXPECT_EQ(close.text, "¿ Desea cerrar la liquidación ?");
  ASSERT_TRUE(server->Settle());
  std::vector<std::string> groups;
  for (const auto& r : printed) groups.push_back(std::to_string(r.QGRUPO) + " " + std::string(r.QENCAB.Clip()) + " " + std::string(r.QVIAJE.Clip()));
  EXPECT_EQ(groups, (std::vector<std::string>{"1 VIAJES MTY     1", "2 ANTICIPOS/ABONOS MTY     1",
                                              "2 ANTICIPOS/ABONOS ", "3 COMBUSTIBLE MTY     1",
                                              "4 CONCEPTOS DE LIQUIDACION MTY     1",
                                              "4 CONCEPTOS DE LIQUIDACION "}));
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(printed[0].QLIQUIDACION, 42u);
  EXPECT_EQ(printed[0].QNOMBRE.Clip(), "Juan Pérez");
  EXPECT_EQ(Shown(kAdd, "LIQ:KVL03912"), Day(80040));
  Press(kAdd, "&Acepta");
  EXPECT_EQ(Ended(last), Response::Completed);
  EXPECT_EQ(Settlements(), (std::vector<std::string>{"42 1 80040 80040"}));
  const std::vector<std::string> driver = Rows<std::string>(Access::KVL03600, KVL03600::PKID_OPERADOR, [] {
    return std::to_string(TOPE.KVL03601) + " " + std::to_string(TOPE.KVL03641) + " " + std::to_string(TOPE.KVL03642);
  });
  EXPECT_EQ(driver, (std::vector<std::string>{"1 42 80040", "2 0 0"}));
}

// The settlement's values in the print data: the commission or the base
// salary, the expense difference with its caption, and the utility over
// the freight (0 % without freight).
TEST_F(SettlementFormTest, ThePrintDataCarriesTheDifferenceAndTheUtility) {
  std::vector<settlements::SettlementRow> printed;
  ScopedProcedure report("ReporteLiquidacion", [&] { printed = Printed(); });
  {
    FileManager& f = *Access::KVL03000;
    f.Open();
    f.ClearBuffer();
    ASSERT_EQ(f.Set(), Level::Benign);
    ASSERT_EQ(f.TryNext(), Level::Benign);
    CTRA.KVL03028 = 1;
    CTRA.KVL03036 = "Diferencia";
    ASSERT_EQ(f.TryUpdate(), Level::Benign);
    f.Close();
  }
  const struct {
    const char* freight;  // as stored: in cents
    const char* utility;
    const char* percentage;
  } cases[] = {{"100000", "600.00", "60.00"}, {"0", "-400.00", "0.00"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.freight);
    Exec(std::string("UPDATE KVL03920 SET KVL03927 = ") + c.freight);
    Open(Request::Insert, kAdd);
    EnterDriver(1);
    KVL_OK(server->Press(kAdd, "&Reporte"));
    Box("No");
    ASSERT_TRUE(server->Settle());
    ASSERT_FALSE(printed.empty());
    const settlements::SettlementRow& r = printed.front();
    EXPECT_EQ(r.QTCOMISION.ToString(), "100.00") << "10 % of the trip's freight";
    EXPECT_EQ(r.QDIFCONTRA.ToString(), "50.00") << "350.00 of advances against 200.00 of charges and 100.00 of fuel";
    EXPECT_EQ(r.QDIFFAVOR.ToString(), "0.00");
    ASSERT_TRUE(r.captions);
    EXPECT_EQ(r.captions->DIFDED.Clip(), "Diferencia");
    EXPECT_EQ(r.captions->DIFPER.Clip(), "");
    EXPECT_EQ(r.QIUTIL.ToString(), c.utility);
    EXPECT_EQ(r.QPUTIL.ToString(), c.percentage);
    EXPECT_EQ(Shown(kAdd, "LIQ:KVL03912"), "") << "declined: still open";
    Press(kAdd, "&Cancela");
    while (server->PendingMessage()) Box("Yes");
    Ended(last);
  }
}

// The same rows are paid the same by a new settlement of the form and by the
// batch generation: the base less the deductions of a trip's movement and
// fuel note that lower it; a trip's own commission paid once, and given up
// for its freight when one of its rows lowers the base; a cancelled or open
// trip left out of both.
TEST_F(SettlementFormTest, TheFormAndTheBatchPayTheSameForTheSameRows) {
  std::vector<settlements::SettlementRow> printed;
  ScopedProcedure report("ReporteLiquidacion", [&printed] { printed = Printed(); });
  struct Case {
    const char* what;
    std::function<void()> store;
    const char* amount;  // LIQ:KVL03904
    const char* net;     // LOC:TOTAL
    std::vector<std::string> trips;
  };
  const Case cases[] = {
      {"the deductions of a movement and a fuel note of the trip",
       [&] {
         StoreTrip({.number = 1, .freight = "1500.50"});
         StoreMovement({.office = "MTY", .trip = 1, .folio = 1, .total = "58.00", .charge = 2, .subtotal = "50.00"});
         StoreFuel({.office = "MTY", .trip = 1, .folio = 1, .total = "58.00", .subtotal = "50.00"});
       },
       "140.05", "256.05", {"viaje MTY1=F"}},
      {"a trip with its own commission",
       [&] {
         StoreTrip({.number = 1, .freight = "1000.00", .commission = "200.00"});
         StoreMovement({.office = "MTY", .trip = 1, .folio = 1, .total = "58.00"});  // lowers nothing
       },
       "200.00", "258.00", {"viaje MTY1=F"}},
      {"a trip whose own commission gives way to a deduction",
       [&] {
         StoreTrip({.number = 1, .freight = "1000.00", .commission = "200.00"});
         StoreMovement({.office = "MTY", .trip = 1, .folio = 1, .total = "58.00", .charge = 2, .subtotal = "50.00"});
       },
       "95.00", "153.00", {"viaje MTY1=F"}},
      {"a cancelled and an open trip",
       [&] {
         StoreTrip({.number = 1, .cancelled = 1, .freight = "1000.00"});
         StoreTrip({.number = 2, .arrival = 80006, .terminated = 0, .freight = "700.00"});
         StoreTrip({.number = 3, .freight = "500.00"});
         StoreLine("MTY", 3, "Cargado", "CP", 77);  // a trip prints by its lines
       },
       "50.00", "50.00", {"viaje MTY1=0", "viaje MTY2=0", "viaje MTY3=F"}},
  };
  const auto world = [this](const Case& c) {
    for (const AccessRef t : {Access::KVL03800, Access::KVL03900, Access::KVL03910, Access::KVL03920,
                              Access::KVL03930, Access::KVL03940, Access::KVL03950, Access::KVL03610})
      Empty(t);
    Empty(Access::KVL03000);
    Store(Access::KVL03000, [] {
      CTRA.KVL03003 = 41;
      CTRA.KVL03004 = Number::Parse("10");
      CTRA.KVL03031 = 1;  // fuel lowers the base, without its taxes
    });
    StoreConcept({});
    StoreConcept({.id = 2, .voucher = 0, .affects = 1});
    c.store();
  };
  // The trips' stamps.
  const auto trips = [this] {
    std::vector<std::string> out;
    for (const std::string& t : Stamps())
      if (t.rfind("viaje ", 0) == 0) out.push_back(t);
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> expectedTrips;
    for (std::string t : c.trips) {
      if (t.back() == 'F') t.replace(t.size() - 1, 1, "42");
      expectedTrips.push_back(t);
    }
    // The form: a new settlement of the driver, its window and its printed page.
    world(c);
    Open(Request::Insert, kAdd);
    EnterDriver(1);
    EXPECT_EQ(text::Clip(text::TrimLeft(Shown(kAdd, "LIQ:KVL03904"))), c.amount);
    EXPECT_EQ(text::Clip(text::TrimLeft(Shown(kAdd, "LOC:TOTAL"))), c.net);
    EXPECT_EQ(trips(), expectedTrips);
    KVL_OK(server->Press(kAdd, "&Reporte"));
    Box("No");
    ASSERT_TRUE(server->Settle());
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed.front().QTCOMISION.ToString(), c.amount);
    EXPECT_EQ(printed.front().QTOTAL.ToString(), c.net);
    Press(kAdd, "&Cancela");
    while (server->PendingMessage()) Box("Yes");
    Ended(last);

    // The batch over the same rows, stored again.
    world(c);
    auto outcome = std::make_shared<settlements::batch::Outcome>();
    auto done = std::make_shared<std::atomic<bool>>(false);
    ui::START([outcome, done] {
      *outcome = settlements::batch::Generate({.driverFrom = 1, .driverTo = 1, .cutoff = 80040});
      *done = true;
    });
    for (int i = 0; i < 2000 && !*done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(*done);
    EXPECT_FALSE(server->PendingMessage());
    ASSERT_EQ(outcome->folios, std::vector<ULONG>{42});
    EXPECT_EQ(Rows<std::string>(Access::KVL03900, KVL03900::PKID_LIQUIDACION,
                                [] { return std::to_string(LIQ.KVL03913) + " " + LIQ.KVL03904.ToString(); }),
              std::vector<std::string>{"80001 " + std::string(c.amount)});
    EXPECT_EQ(trips(), expectedTrips);
  }
}

TEST_F(SettlementFormTest, ASettlementWithoutRowsPrintsNothingAndAsksNothing) {
  bool called = false;
  ScopedProcedure report("ReporteLiquidacion", [&called] { called = true; });
  Open(Request::Insert, kAdd);
  EnterDriver(2);
  KVL_OK(server->Press(kAdd, "&Reporte"));
  EXPECT_EQ(Box().text, "No hay registros para imprimir . . . ");
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->PendingMessage());
  EXPECT_FALSE(called);
  Press(kAdd, "&Cancela");
  if (server->PendingMessage()) Box("Yes");
  Ended(last);
}

// A loan total that cannot be written undoes the whole save: no settlement,
// the counter and the driver as they were, the form still open and told.
TEST_F(SettlementFormTest, AFailureMidSaveLeavesTheTablesAsTheyWere) {
  StoreLoan(1, "1000.00", "200.00");
  Open(Request::Insert, kAdd);
  EnterDriver(1, "Yes");
  TypeIn(kAdd, "LIQ:KVL03912", Day(80040));
  Exec("CREATE TRIGGER refused BEFORE UPDATE ON KVL03610 BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  KVL_OK(server->Press(kAdd, "&Acepta"));
  const ui::ShownMessage told = Box();
  EXPECT_EQ(told.text, "No se pudo actualizar tabla de préstamos ...\n" + std::string(settlements::kNothingSaved));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kAdd));
  EXPECT_TRUE(Settlements().empty());
  EXPECT_EQ(Counter(), 42u);
  const std::vector<std::string> driver = Rows<std::string>(Access::KVL03600, KVL03600::PKID_OPERADOR, [] {
    return std::to_string(TOPE.KVL03641) + " " + std::to_string(TOPE.KVL03642);
  });
  EXPECT_EQ(driver.front(), "0 80000");
  Exec("DROP TRIGGER refused");
  Press(kAdd, "&Acepta");
  EXPECT_EQ(Ended(last), Response::Completed);
  EXPECT_EQ(Settlements(), (std::vector<std::string>{"42 1 80040 80040"}));
}

// Opening an existing settlement writes nothing (no loan offered); a change
// abandoned puts the stamps back as they were opened.
TEST_F(SettlementFormTest, OpeningWritesNothingAndAnAbandonedChangeRestoresTheStamps) {
  StoreLoan(1, "1000.00", "200.00");
  Store(Access::KVL03900, [] {
    LIQ.KVL03901 = 20;
    LIQ.KVL03902 = 1;
    LIQ.KVL03913 = 80001;
    LIQ.KVL03914 = 80031;
  });
  Exec("UPDATE KVL03910 SET KVL03924 = 20");
  Exec("UPDATE KVL03930 SET KVL03945 = 20 WHERE KVL03932 = 1");
  Exec("UPDATE KVL03940 SET KVL03960 = 20");
  Exec("UPDATE KVL03950 SET KVL03960 = 20 WHERE KVL03953 = 1");
  const std::vector<std::string> before = Sorted(Stamps());
  for (const auto& [request, title] : {std::pair{Request::View, kView}, std::pair{Request::Change, kChange}}) {
    SCOPED_TRACE(title);
    Open(request, title, 20);
    EXPECT_FALSE(server->PendingMessage()) << "no loan offered on opening";
    EXPECT_EQ(Trips(title).size(), 1u);
    if (request == Request::View) {
      EXPECT_TRUE(server->State(title, "&Reporte")->disabled);
      Press(title, "&Acepta");
    } else {
      // The period moved: the rows of the new one are taken, the loan asked.
      KVL_OK(server->Type(title, kTo, Day(80035), ui::key::Enter));
      EXPECT_EQ(Answered({"Yes"}), std::vector<std::string>{"¿ Desea aplicar los préstamos pendientes ?"});
      EXPECT_TRUE(Has(Stamps(), "ant 2=20"));
      Press(title, "&Cancela");
      if (server->PendingMessage()) Box("Yes");
    }
    Ended(last);
    EXPECT_TRUE(NonBlank(Instalments()).empty());
    EXPECT_EQ(Sorted(Stamps()), before);
  }
}

// Deleting a settlement frees its rows with it.
TEST_F(SettlementFormTest, ADeletedSettlementFreesItsRows) {
  Store(Access::KVL03900, [] {
    LIQ.KVL03901 = 20;
    LIQ.KVL03902 = 1;
  });
  Exec("UPDATE KVL03910 SET KVL03924 = 20");
  Exec("UPDATE KVL03950 SET KVL03960 = 20");
  Open(Request::Delete, "", 20);
  Box("Yes");
  EXPECT_EQ(Ended(last), Response::Completed);
  EXPECT_TRUE(Settlements().empty());
  EXPECT_TRUE(Has(Stamps(), "viaje MTY1=0"));
  EXPECT_TRUE(Has(Stamps(), "ant 1=0"));
  EXPECT_TRUE(Has(Stamps(), "ant 2=0"));
}


// An amount too large for its field is told by name and the form goes on.
TEST_F(SettlementFormTest, AnAmountTooLargeIsToldAndTheFormGoesOn) {
  StoreMovement({.folio = 4, .date = 80025, .total = "999999999.00"});
  StoreMovement({.folio = 5, .date = 80026, .total = "999999999.00"});
  Open(Request::Insert, kAdd);
  KVL_OK(server->Type(kAdd, kDriver, "1", ui::key::Enter));
  ASSERT_TRUE(server->WaitDialog());
  const std::string told = Box().text;
  EXPECT_EQ(told,
            "El importe de Anticipos/Abonos, Cargos o Combustible es demasiado grande . . .\n"
            "No se modificó ningún registro.");
  while (server->PendingMessage()) Box();
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kAdd));
  Press(kAdd, "&Cancela");
  while (server->PendingMessage()) Box("Yes");
  EXPECT_EQ(Ended(last), Response::Cancelled);
  for (const std::string& s : Stamps()) EXPECT_EQ(s.back(), '0') << s;
}

// Two stations: two new settlements proposed the same folio, two of one
// driver, and the folio taken by both at the same moment.
class SettlementFormStations : public SettlementFormTest {};

TEST_F(SettlementFormStations, TwoNewSettlementsProposedOneFolioStampDistinctFolios) {
  StoreAdvance({.folio = 9, .driver = 2, .date = 80040});  // his first settlement: the capture day
  const auto second = Open(Request::Insert, kAdd);  // the other station's form, proposing 42 too
  const auto first = Open(Request::Insert, kAdd);
  EXPECT_EQ(Shown(kAdd, kFolio), "42");
  EnterDriver(1);
  Press(kAdd, "&Acepta");
  EXPECT_EQ(Ended(first), Response::Completed);
  // The other form, opened on 42, takes the next folio when it stamps.
  EnterDriver(2);
  EXPECT_EQ(Shown(kAdd, kFolio), "43");
  Press(kAdd, "&Acepta");
  EXPECT_EQ(Ended(second), Response::Completed);
  EXPECT_EQ(Settlements(), (std::vector<std::string>{"42 1 80040 0", "43 2 80040 0"}));
  EXPECT_EQ(Sorted(Stamps()), Sorted({"viaje MTY1=42", "mov A1=42", "mov A2=42", "comb 1=42", "ant 1=42", "ant 2=42",
                                      "ant 9=43"}));
  EXPECT_EQ(Counter(), 43u);
}

// A second station creates a settlement for the driver while the first is
// still open: the first one's save finds it and saves nothing.
TEST_F(SettlementFormStations, TwoSettlementsOfOneDriverTheLaterSaveIsRefused) {
  const auto first = Open(Request::Insert, kAdd);
  EnterDriver(1);
  const auto second = Open(Request::Insert, kAdd);
  EnterDriver(1);
  EXPECT_EQ(Shown(kAdd, kFolio), "43");
  Press(kAdd, "&Acepta");
  EXPECT_EQ(Ended(second), Response::Completed);
  KVL_OK(server->Press(kAdd, "&Acepta"));
  EXPECT_EQ(Box().text, "El operador tiene la liquidación     43 pendiente ...");
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kAdd));
  EXPECT_EQ(Settlements(), (std::vector<std::string>{"43 1 80040 0"}));
  Press(kAdd, "&Cancela");
  if (server->PendingMessage()) Box("Yes");
  EXPECT_EQ(Ended(first), Response::Cancelled);
  for (const std::string& s : Stamps()) EXPECT_EQ(s.back(), '0') << s;
}

// Two stations taking a folio at the same moment, round after round: each
// gets its own, and the counter ends at the higher.
TEST_F(SettlementFormStations, FoliosTakenAtOnceAreDistinct) {
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    const ULONG before = Counter();
    std::atomic<int> ready{0};
    std::atomic<ULONG> got[2] = {0, 0};
    std::atomic<int> done{0};
    for (int s = 0; s < 2; ++s)
      ui::START([&, s, before] {
        ++ready;
        while (ready < 2) std::this_thread::yield();
        got[s] = settlements::ReserveFolio(before + 1);
        ++done;
      });
    for (int i = 0; i < 3000 && done < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(done, 2);
    EXPECT_NE(got[0].load(), 0u);
    EXPECT_NE(got[0].load(), got[1].load());
    EXPECT_EQ(Counter(), std::max(got[0].load(), got[1].load()));
  }
}

}  // namespace
}  // namespace kvl::test
