// Freight agreements: the client check of a new agreement against the
// sales restrictions (a change only asks that the client exists); a route
// typed fills and locks the cities and copies its fees, none unlocks them;
// opening an agreement takes its route's current cities and fees; counts typed while another
// station counts a document are refused; the list's tabs held to a picked
// client, route, origin or destination; the client key kind.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

#include "common/parties/client_checks.h"
#include "documents/agreements/agreements.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/storage/storage.h"
#include "sales_catalogs_fixture.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/drivers_routes.h"
#include "tables/freight_agreements.h"
#include "tables/receivables.h"
#include "tables/sales.h"

namespace kvl::test::agreements_test {
namespace {

// The captions of the list and of the form when adding and when changing; every server call below
// finds its window by one of them, or by the picker's own caption.
const std::string kTitle = "Captura Convenios", kAdd = "Agrega Convenio", kChange = "Modifica Convenio";
// Dates in the tests are offsets from this day: kToday - 1 is the day before it, kToday + 1 the
// day after.
constexpr LONG kToday = 80000;  // the sales capture date

using Money = Decimal<11, 2>;

// Fixture of the agreement tests. The Store helpers write rows straight to the tables, OpenAdd and
// OpenChange start the form, TypeIn and Disabled work on an open window, and Closed followed by
// Stored checks what was saved.
class AgreementsTest : public SalesCatalogsTest {
 protected:
  // Leaves clients 10 and 20, cities 1 to 3, route 5 from city 1 to 2, route 6 from city 2 to 3,
  // and concepts 1 and 2. The sales settings are not stored here; a test that needs them calls
  // Settings itself.
  void SetUp() override {
    SalesCatalogsTest::SetUp();
    GLO.VENFECHA = kToday;
    StoreClient(10, "", "Aceros del Norte");
    StoreClient(20, "", "Cementos Regios");
    StoreCity(1, "Monterrey");
    StoreCity(2, "Saltillo");
    StoreCity(3, "Torreón");
    StoreRoute(5, "Monterrey - Saltillo", 1, 2, "120.50", "8000.00");
    StoreRoute(6, "Saltillo - Torreón", 2, 3, "90.00", "6500.00");
    // The first pair is spelled out so that the list's element type can be deduced; the second
    // pair of braces is then converted to it.
    for (const auto& [id, name] : {std::pair<ULONG, const char*>{1, "Maniobras"}, {2, "Seguro"}})
      Store(Access::KVL02200, [id = id, name = name] {
        VCON.KVL02201 = id;
        VCON.KVL02202 = name;
      });
    // Numeric client keys are the default; a test that needs the other kind calls KeyKind again.
    KeyKind("Numérica");
  }
  // Empties the table before storing, so one row is left however often a test switches the kind.
  void KeyKind(const std::string& kind) {
    Empty(Access::KVL01000);
    Store(Access::KVL01000, [&] { CCAR.KVL01001 = kind; });
  }
  // All off by default. The order matters where a case writes {true, true, true} or a shorter
  // list: credit, overdue, deregistered.
  struct Restrictions {
    bool credit = false, overdue = false, deregistered = false;
  };
  // Replaces the settings row instead of adding one, so it can be called for each case. The
  // default 99 is a number no client in these tests has, which keeps the cancelled-sales check,
  // the one without a switch, from refusing anybody.
  void Settings(Restrictions r, ULONG cancelledClient = 99) {
    Empty(Access::KVL02000);
    Store(Access::KVL02000, [&] {
      CVTA.KVL02008 = r.credit;
      CVTA.KVL02009 = r.overdue;
      CVTA.KVL02011 = r.deregistered;
      CVTA.KVL02014 = cancelledClient;
      CVTA.KVL02016 = "Porcentaje";
    });
  }
  // The fee per ton comes before the fee per trip here, while Agreement names the trip first.
  // Route 5, given "120.50", "8000.00", costs 120.50 a ton and 8000.00 a trip.
  void StoreRoute(ULONG id, const std::string& name, ULONG origin, ULONG destination, const char* perTon,
                  const char* perTrip) {
    Store(Access::KVL03400, [&] {
      RUTA.KVL03401 = id;
      RUTA.KVL03402 = name;
      RUTA.KVL03403 = origin;
      RUTA.KVL03404 = destination;
      RUTA.KVL03408 = Decimal<7, 2>(perTon);
      RUTA.KVL03409 = Money(perTrip);
    });
  }
  // Meant for designated initializers: a test names only the fields it cares about. Route 0 stands
  // for no route, and the client is 10 unless given.
  struct Agreement {
    ULONG id = 0;
    std::string reference{};
    ULONG client = 10, route = 0, origin = 0, destination = 0;
    const char* perTrip = "0";
    const char* perTon = "0";
    ULONG shipments = 0;
  };
  // Writes the row without the form, so neither the client check nor the copy from the route takes
  // place. That lets a test store fees and cities that differ from those of the route.
  void StoreAgreement(const Agreement& a) {
    Store(Access::KVL02700, [&] {
      MCCTE.KVL02701 = a.id;
      MCCTE.KVL02702 = a.reference;
      MCCTE.KVL02703 = a.client;
      MCCTE.KVL02704 = a.route;
      MCCTE.KVL02705 = a.origin;
      MCCTE.KVL02706 = a.destination;
      MCCTE.KVL02714 = Money(a.perTrip);
      MCCTE.KVL02715 = Money(a.perTon);
      MCCTE.KVL02710 = a.shipments;
    });
  }
  // The stored agreement of that id (none when there is none).
  std::optional<KVL02700> Stored(ULONG id) {
    // Walks the whole table in id order and keeps the match. The lambda returns MCCTE by value, so
    // each row is a copy that later reads into the shared buffer cannot alter.
    std::optional<KVL02700> found;
    for (const KVL02700& a : Rows<KVL02700>(Access::KVL02700, KVL02700::PKID_CONVENIO, [] { return MCCTE; }))
      if (a.KVL02701 == id) found = a;
    return found;
  }
  // The lambda sets only the key in the buffer, and the form is opened on the row found by it. A
  // failed ASSERT in this or another helper returns from the helper alone; the calling test goes
  // on.
  void OpenChange(ULONG id) {
    OpenForm(UpdateKVL02700, Request::Change, Access::KVL02700, [id] { MCCTE.KVL02701 = id; },
             &KVL02700::PKID_CONVENIO);
    ASSERT_TRUE(server->WaitWindow(kChange));
    ASSERT_TRUE(server->Settle());
  }
  // Passes no key, since an insert has no stored row to look up.
  void OpenAdd() {
    OpenForm(UpdateKVL02700, Request::Insert, Access::KVL02700);
    ASSERT_TRUE(server->WaitWindow(kAdd));
    ASSERT_TRUE(server->Settle());
  }
  // Waits for the window to settle after typing, so that lookups set off by the entry are finished
  // before the next check. Where a message box is expected, the tests call Type directly and
  // answer the box first.
  void TypeIn(const std::string& title, const std::string& control, const std::string& value) {
    KVL_OK(server->Type(title, control, value));
    ASSERT_TRUE(server->Settle());
  }
  // False also when the control is not found. The route test covers this by expecting the same
  // four controls disabled before it expects them enabled.
  bool Disabled(const std::string& title, const std::string& control) {
    const auto s = server->State(title, control);
    return s && s->disabled;
  }
  // Waits up to ten seconds for the window threads to end. Tests call it before reading tables or
  // results, because the form runs on a thread of its own and may still be saving.
  bool Closed() { return ui::activity::WaitThreadsEnded(std::chrono::seconds(10)); }
};

// --- The client check ----------------------------------------------------------------

// Each restriction refuses only when it is on, the cancelled-sales client
// always; a change asks only that the client exists; the reasons come in
// one text in a fixed order.
TEST_F(AgreementsTest, ClientCheckOfANewAgreement) {
  // One receivable of client 30. A due date of 0 means that it has none.
  struct Movement {
    LONG due;
    const char* balance;
  };
  // The cases fill these fields by position and leave the rest at their defaults, so a new field
  // belongs at the end. Client 30 is built anew for each case, 31 is never stored, and 20 is
  // stored with nothing against it.
  struct Case {
    const char* what;
    Restrictions on;
    bool newSale = true;
    ULONG client = 30;
    LONG deregistered = 0;
    const char* limit = nullptr;  // of the sales terms; none: the client has none
    // Read only when a limit is given, so a case with a limit must give a balance too.
    const char* balance = nullptr;
    std::vector<Movement> movements{};
    bool cancelledClient = false;
    std::string expected{};
  };
  // Each reason after the first on a line of its own.
  const std::string all =
      "Cliente con fecha de baja anterior a la fecha de operación ...|"
      "Cliente definido para ventas canceladas ...|"
      "Cliente con linea de crédito excedida ...|"
      "Cliente con saldos vencidos ...";
  // Only the reasons that apply are joined, with no gap for those left out: here the client is
  // deregistered, but that restriction is off.
  const std::string two = "Cliente definido para ventas canceladas ...|Cliente con saldos vencidos ...";
  // The cases fix the boundaries. Credit refuses at the limit itself: 1000 of 1000 is refused,
  // 999.99 passes. Deregistration must lie before the date: kToday - 1 is refused, kToday passes.
  // Overdue goes by the net of the balances due up to the date: -50 is refused because it is not
  // zero, while 80 and -80 net to 0 and pass.
  const Case cases[] = {
      {"a client that is not registered", {}, true, 31, 0, nullptr, nullptr, {}, false, "Cliente no registrado ..."},
      {"not registered, on a change too", {}, false, 31, 0, nullptr, nullptr, {}, false, "Cliente no registrado ..."},
      {"nothing against the client", {true, true, true}, true, 30, 0, "1000", "10", {{kToday, "0"}}},
      {"deregistered before the date, restriction off", {}, true, 30, kToday - 1},
      {"deregistered before the date", {.deregistered = true}, true, 30, kToday - 1, nullptr, nullptr, {}, false,
       "Cliente con fecha de baja anterior a la fecha de operación ..."},
      {"deregistered on the date itself", {.deregistered = true}, true, 30, kToday},
      {"the cancelled-sales client, no restriction on", {}, true, 30, 0, nullptr, nullptr, {}, true,
       "Cliente definido para ventas canceladas ..."},
      {"credit reached, restriction off", {}, true, 30, 0, "1000", "1000"},
      {"credit reached", {.credit = true}, true, 30, 0, "1000", "1000", {}, false,
       "Cliente con linea de crédito excedida ..."},
      {"credit below the limit", {.credit = true}, true, 30, 0, "1000", "999.99"},
      {"a limit of 0 never blocks", {.credit = true}, true, 30, 0, "0", "5000"},
      {"no sales terms", {.credit = true}, true, 30},
      {"overdue, restriction off", {}, true, 30, 0, nullptr, nullptr, {{kToday - 5, "300"}}},
      {"overdue", {.overdue = true}, true, 30, 0, nullptr, nullptr, {{kToday - 5, "300"}}, false,
       "Cliente con saldos vencidos ..."},
      {"due on the date counts", {.overdue = true}, true, 30, 0, nullptr, nullptr, {{kToday, "10"}}, false,
       "Cliente con saldos vencidos ..."},
      {"a negative overdue balance counts", {.overdue = true}, true, 30, 0, nullptr, nullptr, {{kToday - 5, "-50"}}, false,
       "Cliente con saldos vencidos ..."},
      {"overdue balances that cancel out", {.overdue = true}, true, 30, 0, nullptr, nullptr, {{kToday - 5, "80"}, {kToday - 9, "-80"}}},
      {"not yet due, or without a due date", {.overdue = true}, true, 30, 0, nullptr, nullptr, {{kToday + 1, "80"}, {0, "40"}}},
      {"another client's overdue balance", {.overdue = true}, true, 20, 0, nullptr, nullptr, {{kToday - 5, "300"}}},
      {"every reason at once, in order", {true, true, true}, true, 30, kToday - 1, "500", "700",
       {{kToday - 5, "1"}}, true, all},
      {"two reasons, the first one missing", {.overdue = true}, true, 30, kToday - 1, nullptr, nullptr,
       {{kToday - 5, "1"}}, true, two},
      {"every reason on a change: only existence", {true, true, true}, false, 30, kToday - 1, "500", "700",
       {{kToday - 5, "1"}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Terms, movements and clients of the previous case must go, or its reasons would show up in
    // this one. Emptying the clients also removes those of SetUp, so client 20 is stored again for
    // the case that checks it.
    for (AccessRef t : {Access::KVL00120, Access::KVL01800}) Empty(t);
    Empty(Access::KVL00100);
    StoreClient(20, "", "Cementos Regios");
    Store(Access::KVL00100, [&] {
      CTE.KVL00101 = 30;
      CTE.KVL00102 = "Transportes Fiados";
      CTE.KVL00120 = c.deregistered;
    });
    // Without a limit no terms row is stored at all, which is a different case from a row whose
    // limit is 0.
    if (c.limit)
      Store(Access::KVL00120, [&] {
        VCTE.KVL00121 = 30;
        VCTE.KVL00123 = Money(c.limit);
        VCTE.KVL00124 = Money(c.balance);
      });
    // Restarts for each case and numbers its movements from 1, so two movements of the same client
    // differ in KVL01804.
    ULONG folio = 0;
    for (const Movement& m : c.movements)
      Store(Access::KVL01800, [&] {
        MPCAR.KVL01801 = 30;
        MPCAR.KVL01804 = ++folio;
        MPCAR.KVL01806 = m.due;
        MPCAR.KVL01813 = Money(m.balance);
      });
    Settings(c.on, c.cancelledClient ? 30 : 99);
    // The check is called here without a form, so the test itself has to have the tables open; the
    // object lives until the end of the iteration. The settings are stored before this because the
    // restrictions are read in the call below.
    OpenTables open({&*Access::KVL00100, &*Access::KVL00120, &*Access::KVL01800, &*Access::KVL02000});
    // DueOnDate::Overdue makes a balance due on the capture date itself count, as the case with
    // kToday and 10 expects. With newDocument false the remaining reasons are skipped and only the
    // client's existence matters.
    const party::ClientNotices r =
        party::CheckClient(c.client, "", party::ReadSalesRestrictions(),
                           {.newDocument = c.newSale, .pays = true, .captureDate = kToday,
                            .dueOnDate = party::DueOnDate::Overdue});
    EXPECT_EQ(r.Box(), c.expected);
    // Any must agree with the text: nothing expected means nothing reported.
    EXPECT_EQ(r.Any(), !c.expected.empty());
  }
}

// In the form: a refused client shows one box and is cleared, the focus
// back on the client; an accepted one shows its name. Opened to change,
// the same client passes.
TEST_F(AgreementsTest, TheFormRefusesAClientAndClearsIt) {
  // Client 30 breaks both restrictions turned on here: it was deregistered ten days before the
  // date and has a balance due three days before it. The balance is negative and still counts.
  Settings({.overdue = true, .deregistered = true});
  Store(Access::KVL00100, [] {
    CTE.KVL00101 = 30;
    CTE.KVL00102 = "Transportes Fiados";
    CTE.KVL00120 = kToday - 10;
  });
  Store(Access::KVL01800, [] {
    MPCAR.KVL01801 = 30;
    MPCAR.KVL01806 = kToday - 3;
    MPCAR.KVL01813 = Money("-12.50");
  });
  OpenAdd();
  // Numeric keys are in force from SetUp, so the number is the required entry and the alphanumeric
  // one stays hidden.
  EXPECT_TRUE(server->State(kAdd, "?Cliente")->required);
  EXPECT_TRUE(server->State(kAdd, "?ClienteAlfa")->hidden);
  // Type and not TypeIn, because the box has to be answered before the form can settle.
  KVL_OK(server->Type(kAdd, "?Cliente", "30"));
  const ui::ShownMessage box = Box();
  // The box shows each reason on its own line, where the text compared in the check above has a
  // bar between them.
  EXPECT_EQ(box.text, "Cliente con fecha de baja anterior a la fecha de operación ...\nCliente con saldos vencidos ...");
  EXPECT_EQ(box.caption, "A V I S O");
  EXPECT_EQ(box.icon, ui::MessageIcon::Asterisk);
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, "?Cliente"), "0");
  EXPECT_TRUE(server->HasFocus(kAdd, "?Cliente"));
  TypeIn(kAdd, "?Cliente", "10");
  // Still the one message from client 30: accepting client 10 added none.
  EXPECT_TRUE(server->Messages().size() == 1u);
  EXPECT_EQ(Shown(kAdd, "CTE:KVL00102"), "Aceros del Norte");
  TypeIn(kAdd, "Referencia:", "Acero");
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(Closed());
  ASSERT_TRUE(Stored(1));
  EXPECT_EQ(Stored(1)->KVL02703, 10u);

  // Stored directly, since the form would refuse client 30 on a new agreement. The client still
  // has both reasons against it, so the unchanged message count below shows that a change does not
  // look at them.
  StoreAgreement({.id = 2, .reference = "Viejo", .client = 30});
  OpenChange(2);
  TypeIn(kChange, "?Cliente", "30");
  EXPECT_EQ(server->Messages().size(), 1u);
  EXPECT_EQ(Shown(kChange, "CTE:KVL00102"), "Transportes Fiados");
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(Closed());
  EXPECT_EQ(Stored(2)->KVL02703, 30u);
}

// --- The route ------------------------------------------------------------------------

// A route fills origin, destination and both fees and locks the cities;
// route 0 unlocks them and keeps their values; another route copies its
// own. The agreement is saved with its concept lines.
TEST_F(AgreementsTest, ARouteFillsAndLocksTheCities) {
  Settings({});
  OpenAdd();
  TypeIn(kAdd, "?Cliente", "10");
  TypeIn(kAdd, "Referencia:", "Acero");
  // Before a route is typed the cities are free, so the lock seen below comes from the route.
  EXPECT_FALSE(Disabled(kAdd, "?Origen"));
  TypeIn(kAdd, "?Ruta", "5");
  EXPECT_EQ(Shown(kAdd, "LOC:Ruta"), "Monterrey - Saltillo");
  EXPECT_EQ(Shown(kAdd, "?Origen"), "1");
  EXPECT_EQ(Shown(kAdd, "?Destino"), "2");
  EXPECT_EQ(Shown(kAdd, "?Flete"), "8,000.00");
  EXPECT_EQ(Shown(kAdd, "?Tonelada"), "120.50");
  for (const char* c : {"?Origen", "?Destino", "?BuscaOrigen", "?BuscaDestino"}) EXPECT_TRUE(Disabled(kAdd, c)) << c;
  // The cities become free again but keep 1 and 2 from route 5. Clearing them here would make the
  // two checks after the loop fail.
  TypeIn(kAdd, "?Ruta", "0");
  for (const char* c : {"?Origen", "?Destino", "?BuscaOrigen", "?BuscaDestino"}) EXPECT_FALSE(Disabled(kAdd, c)) << c;
  EXPECT_EQ(Shown(kAdd, "?Origen"), "1");
  EXPECT_EQ(Shown(kAdd, "?Destino"), "2");
  // Typed over the values left from route 5, so the checks show that they are replaced: the trip
  // fee goes from 8,000.00 to 6,500.00.
  TypeIn(kAdd, "?Ruta", "6");
  EXPECT_EQ(Shown(kAdd, "?Origen"), "2");
  EXPECT_EQ(Shown(kAdd, "?Destino"), "3");
  EXPECT_EQ(Shown(kAdd, "?Flete"), "6,500.00");

  // Adds a concept line in the list itself; Enter in the amount, the last entry typed, completes
  // the row.
  KVL_OK(server->Press(kAdd, "?Conceptos:Agrega"));
  KVL_OK(server->Type(kAdd, "?EdConcepto", "2"));
  KVL_OK(server->Type(kAdd, "?EdImporte", "150.25"));
  KVL_OK(server->Key(kAdd, ui::key::Enter, "?EdImporte"));
  ASSERT_TRUE(server->Settle());
  ASSERT_EQ(server->RowCount(kAdd, "?Conceptos"), 1);
  // Only the number 2 was typed; the name is the one SetUp stored for that concept. Clip drops the
  // padding before the comparison.
  EXPECT_EQ(text::Clip(server->Cell(kAdd, "?Conceptos", 1, 3).text), "Seguro");
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(Closed());
  const std::optional<KVL02700> a = Stored(1);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->KVL02704, 6u);
  EXPECT_EQ(a->KVL02705, 2u);
  EXPECT_EQ(a->KVL02706, 3u);
  // ToString does not group thousands, unlike the form, which showed 6,500.00 for the same fee.
  EXPECT_EQ(a->KVL02714.ToString(), "6500.00");
  EXPECT_EQ(a->KVL02715.ToString(), "90.00");
  // In the expected "1/2/150.25" the 2 is the concept typed and 150.25 its amount.
  const auto lines = Rows<std::string>(Access::KVL02710, KVL02710::PKDETALLE, [] {
    return std::to_string(DCCTE.KVL02711) + "/" + std::to_string(DCCTE.KVL02712) + "/" + DCCTE.KVL02713.ToString();
  });
  EXPECT_EQ(lines, std::vector<std::string>{"1/2/150.25"});
}

// Opening an agreement whose route's cities and fees changed since shows the
// route's current ones (the cities still locked); saving stores them.
TEST_F(AgreementsTest, OpeningAnAgreementShowsItsRoutesCurrentFees) {
  Settings({});
  // Cities and fees all differ from route 5, which has cities 1 and 2 and fees 8000.00 and 120.50.
  // Each check therefore tells whether the value came from the route or from the stored agreement.
  StoreAgreement({.id = 4, .reference = "Acero", .route = 5, .origin = 3, .destination = 3, .perTrip = "7000.00",
                  .perTon = "100.00"});
  OpenChange(4);
  EXPECT_EQ(Shown(kChange, "?Flete"), "8,000.00");
  EXPECT_EQ(Shown(kChange, "?Tonelada"), "120.50");
  EXPECT_EQ(Shown(kChange, "?Origen"), "1");
  EXPECT_TRUE(Disabled(kChange, "?Origen"));
  // Only the reference is typed; the cities and fees saved below come from what the form took from
  // the route on opening.
  TypeIn(kChange, "Referencia:", "Acero 2");
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(Closed());
  const std::optional<KVL02700> a = Stored(4);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->KVL02714.ToString(), "8000.00");
  EXPECT_EQ(a->KVL02715.ToString(), "120.50");
  EXPECT_EQ(a->KVL02705, 1u);
  EXPECT_EQ(a->KVL02706, 2u);
}

// --- Two stations ---------------------------------------------------------------------

// While the form is open a waybill of another station counts a shipment;
// the count typed in the form is refused and the stored count stays.
TEST_F(AgreementsTest, TypedCountsDoNotUndoADocumentSavedMeanwhile) {
  Settings({});
  StoreAgreement({.id = 4, .reference = "Acero", .shipments = 4});
  OpenChange(4);
  // Plays the other station: a thread with its own table object and its own record, so the buffer
  // of the open form is not touched. The join makes sure the count of 5 is stored before anything
  // is typed.
  std::thread([] {
    KVL02700 agreement{};
    storage::Table agreements(desc::KVL02700, &agreement);
    ASSERT_TRUE(agreements.open());
    // The key goes into the record before get, which finds the row by it; put then writes the same
    // row back with the new count.
    agreement.KVL02701 = 4;
    ASSERT_TRUE(agreements.get(KVL02700::PKID_CONVENIO));
    agreement.KVL02710 = 5;
    ASSERT_TRUE(agreements.put());
  }).join();
  // Three counts are in play: the form opened with 4, the table now holds 5, and 2 is typed. After
  // the refusal 5 must remain, neither 2 nor 4.
  TypeIn(kChange, "?EmbarquesRealizados", "2");
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(server->WaitDialog());
  Box();
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kChange));
  EXPECT_EQ(Stored(4)->KVL02710, 5u);
  // The typed count is still unsaved, so cancelling asks for confirmation. The last check shows
  // that leaving the form this way writes nothing either.
  KVL_OK(server->Press(kChange, "&Cancela"));
  Box("Yes");
  ASSERT_TRUE(Closed());
  EXPECT_EQ(Stored(4)->KVL02710, 5u);
}

// --- The list -------------------------------------------------------------------------

// Each chosen-row tab shows the agreements of the row picked with its
// button; the destination, picked through the cities' second buffer,
// leaves the origin tab as it was; agreements without a route never show
// on the route tab.
TEST_F(AgreementsTest, TabsHeldToThePickedRows) {
  // The four rows are laid out so that the tabs give different lists: client 10 has A1 and A2,
  // route 5 has A1, origin 2 has A2 and A3, and destination 3 has A2, A3 and A4.
  StoreAgreement({.id = 1, .reference = "A1", .client = 10, .route = 5, .origin = 1, .destination = 2});
  StoreAgreement({.id = 2, .reference = "A2", .client = 10, .route = 0, .origin = 2, .destination = 3});
  StoreAgreement({.id = 3, .reference = "A3", .client = 20, .route = 6, .origin = 2, .destination = 3});
  StoreAgreement({.id = 4, .reference = "A4", .client = 20, .route = 0, .origin = 1, .destination = 3});
  // Each double takes the place of the picker window of that name and hands back the row set with
  // Choose. They are created before the list starts and live until the test ends.
  PickerDouble clients("BrowseKVL00100", Access::KVL00100, KVL00100::PKCLAVE);
  PickerDouble routes("BrowseKVL03400", Access::KVL03400, KVL03400::PKID_RUTA);
  PickerDouble origins("BrowseKVL01200", Access::KVL01200, KVL01200::PKID_CIUDAD);
  PickerDouble destinations("BrowseKVL01210", Access::KVL01210, KVL01210::PKID_CIUDAD);
  ui::START(BrowseKVL02700);
  ASSERT_TRUE(server->WaitWindow(kTitle));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kTitle, 2), (std::vector<std::string>{"A1", "A2", "A3", "A4"}));
  EXPECT_EQ(Cell(kTitle, 1, 7), "Monterrey - Saltillo");
  EXPECT_EQ(Cell(kTitle, 2, 11), "Torreón");
  const std::optional<ui::ListRow> first = server->Row(kTitle, "?Browse:1", 1);
  ASSERT_TRUE(first && !first->cells.empty());
  // The first row carries the even colour, so the alternation of colours starts with it.
  EXPECT_EQ(first->cells[0].background, BrowseColours::EvenRow);

  struct Step {
    const char* tab;
    const char* button;
    // A pointer, so that Choose acts on the double the list will meet and not on a copy.
    PickerDouble* picker;
    std::function<void()> row;
    std::vector<std::string> shown;
  };
  // The destination step sets its key in ACCIU and the origin step in CCIU. If both used one
  // buffer, picking destination 3 would overwrite origin 2.
  const Step steps[] = {
      {"&2) Por Cliente", "Selecciona Cliente", &clients, [] { CTE.KVL00101 = 10; }, {"A1", "A2"}},
      {"&3) Por Ruta", "Selecciona Ruta", &routes, [] { RUTA.KVL03401 = 5; }, {"A1"}},
      {"&4) Por Origen", "Selecciona Origen", &origins, [] { CCIU.KVL01201 = 2; }, {"A2", "A3"}},
      {"&5) Por Destino", "Selecciona Destino", &destinations, [] { ACCIU.KVL01201 = 3; }, {"A2", "A3", "A4"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.tab);
    KVL_OK(server->PickTab(kTitle, s.tab));
    ASSERT_TRUE(server->Settle());
    // The row must be chosen before the button is pressed, because the press is what opens the
    // picker.
    s.picker->Choose(s.row);
    KVL_OK(server->Press(kTitle, s.button));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Column(kTitle, 2), s.shown);
  }
  // Goes back without picking again: the tab must still be held to city 2 after the destination
  // was set to 3.
  KVL_OK(server->PickTab(kTitle, "&4) Por Origen"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kTitle, 2), (std::vector<std::string>{"A2", "A3"}));
  // Tab indexes count from 0, so 3 is the tab captioned "&4)" and 4 the one captioned "&5)".
  EXPECT_EQ(TextOf(kTitle, catalog::TabControlsOf(3).shown), "Saltillo");
  EXPECT_EQ(TextOf(kTitle, catalog::TabControlsOf(4).shown), "Torreón");
  Finish(kTitle);
}

// The installation's client key kind: the list shows that client column
// only; the form shows, enables and requires that client entry only.
TEST_F(AgreementsTest, ClientKeyKindPicksTheColumnAndTheEntry) {
  Settings({});
  // This client has no number, only its key, so the saved agreement shows which of the two entries
  // was used.
  StoreClient(0, "VID", "Vidrios del Bajío");
  StoreAgreement({.id = 1, .reference = "A1", .client = 10});
  struct Case {
    const char* kind;
    bool numeric;
  };
  for (const Case c : {Case{"Numérica", true}, Case{"Alfanumérica", false}}) {
    SCOPED_TRACE(c.kind);
    KeyKind(c.kind);
    ui::START(BrowseKVL02700);
    ASSERT_TRUE(server->WaitWindow(kTitle));
    ASSERT_TRUE(server->Settle());
    const std::optional<ui::WindowModel> shown = server->Snapshot(kTitle);
    ASSERT_TRUE(shown);
    const ui::Control* list = ui::FindControl(*shown, catalog::kListControl);
    ASSERT_TRUE(list);
    // Columns count from 0: the third holds the client's number and the fourth its key. Exactly
    // one of them is hidden for each kind.
    EXPECT_EQ(list->columns[2].hidden, !c.numeric);
    EXPECT_EQ(list->columns[3].hidden, c.numeric);
    // The list is closed before the form is opened, as Closed below waits for all window threads
    // to end.
    Finish(kTitle);

    OpenAdd();
    const char* entry = c.numeric ? "?Cliente" : "?ClienteAlfa";
    const char* other = c.numeric ? "?ClienteAlfa" : "?Cliente";
    EXPECT_FALSE(server->State(kAdd, entry)->hidden);
    EXPECT_TRUE(server->State(kAdd, entry)->required);
    EXPECT_TRUE(server->State(kAdd, other)->hidden);
    EXPECT_FALSE(server->State(kAdd, other)->required);
    TypeIn(kAdd, entry, c.numeric ? "20" : "VID");
    EXPECT_TRUE(server->Messages().empty());
    EXPECT_EQ(Shown(kAdd, "CTE:KVL00102"), c.numeric ? "Cementos Regios" : "Vidrios del Bajío");
    KVL_OK(server->Press(kAdd, "&Acepta"));
    ASSERT_TRUE(Closed());
  }
  const auto clients = Rows<std::string>(Access::KVL02700, KVL02700::PKID_CONVENIO, [] {
    return std::to_string(MCCTE.KVL02703) + "/" + std::string(text::Clip(MCCTE.KVL02703A.View()));
  });
  // The first agreement was stored by the test, the other two came from the form, one per key
  // kind. "0/VID" shows that with alphanumeric keys the key is saved and the number stays 0.
  EXPECT_EQ(clients, (std::vector<std::string>{"10/", "20/", "0/VID"}));
}

// --- The picker of the document forms ----------------------------------------------------

// The picker lists the caller's client's agreements only; its route,
// origin and destination tabs start from the rows the caller's buffers
// hold; an agreement added there and chosen comes back by its id; closed,
// nothing comes back.
TEST_F(AgreementsTest, PickerListsTheCallersClientAndGivesBackTheChosenId) {
  Settings({});
  StoreAgreement({.id = 1, .reference = "A1", .client = 10, .route = 5, .origin = 1, .destination = 2});
  StoreAgreement({.id = 2, .reference = "A2", .client = 10, .route = 6, .origin = 2, .destination = 3});
  StoreAgreement({.id = 3, .reference = "A3", .client = 20, .route = 6, .origin = 2, .destination = 3});
  StoreAgreement({.id = 4, .reference = "A4", .client = 20, .route = 0, .origin = 1, .destination = 3});
  const std::string kPicker = "Selecciona Convenios";
  // Written on the picker's thread and read on the test's, hence atomic. The -1 stays until the
  // picker returns.
  struct Run {
    std::atomic<int> response{-1};
    std::atomic<long> chosen{-1};
  };
  // The thread keeps a reference to run, so run must outlive it; the test waits with Closed before
  // it reads the results.
  const auto start = [](Run& run) {
    ui::START([&run] {
      OpenTables open({&*Access::KVL03400, &*Access::KVL01200, &*Access::KVL01210});
      // What the caller read last: route 6, origin 1, no destination.
      Access::KVL03400->ClearBuffer();
      RUTA.KVL03401 = 6;
      Access::KVL03400->TryFetch(KVL03400::PKID_RUTA);
      Access::KVL01200->ClearBuffer();
      CCIU.KVL01201 = 1;
      Access::KVL01200->TryFetch(KVL01200::PKID_CIUDAD);
      // Cleared and never fetched, so the destination tab starts with no city: a blank name and no
      // rows.
      Access::KVL01210->ClearBuffer();
      agreements::PickValues values;
      // NCONVENIO carries the caller's client and CONVENIO the agreement. The 77 is no stored id,
      // so afterwards a 5 means a choice was made and 77 that nothing came back.
      values.NCONVENIO = 20;
      values.CONVENIO = 77;
      // SeleccionaKVL02700 takes no arguments: it works with these values while this object lives,
      // and with the request set in GLOBALREQUEST. The response and the id are read right after it
      // returns, on the same thread.
      agreements::PickInUse use(values);
      GLOBALREQUEST = Request::Select;
      SeleccionaKVL02700();
      run.response = GLOBALRESPONSE;
      run.chosen = values.CONVENIO;
    });
  };

  Run first;
  start(first);
  ASSERT_TRUE(server->WaitWindow(kPicker));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kPicker, 2), (std::vector<std::string>{"A3", "A4"}));
  const std::optional<ui::ListRow> row = server->Row(kPicker, "?Browse:1", 1);
  ASSERT_TRUE(row && !row->cells.empty());
  EXPECT_EQ(row->cells[0].background, BrowseColours::EvenRow);
  struct Tab {
    const char* caption;
    std::size_t index;
    std::string shown;
    std::vector<std::string> rows;
  };
  // The client restriction holds on each tab. Route 6 also belongs to A2 and origin 1 to A1, but
  // those are agreements of client 10 and must not appear.
  const Tab tabs[] = {{"&2) Por Ruta", 1, "Saltillo - Torreón", {"A3"}},
                      {"&3) Por Origen", 2, "Monterrey", {"A4"}},
                      {"&4) Por Destino", 3, "", {}}};
  for (const Tab& t : tabs) {
    SCOPED_TRACE(t.caption);
    KVL_OK(server->PickTab(kPicker, t.caption));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Column(kPicker, 2), t.rows);
    EXPECT_EQ(TextOf(kPicker, catalog::TabControlsOf(t.index).shown), t.shown);
  }
  // Created only now, since the tabs above show the caller's rows without any picker. City 3 then
  // brings both agreements of client 20.
  PickerDouble destinations("BrowseKVL01210", Access::KVL01210, KVL01210::PKID_CIUDAD);
  destinations.Choose([] { ACCIU.KVL01201 = 3; });
  KVL_OK(server->Press(kPicker, "Selecciona Destino"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kPicker, 2), (std::vector<std::string>{"A3", "A4"}));

  // An agreement added from the picker, then chosen.
  KVL_OK(server->PickTab(kPicker, "&1) Por Convenio"));
  KVL_OK(server->Press(kPicker, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(kAdd));
  ASSERT_TRUE(server->Settle());
  // The new agreement needs client 20 as well, or the picker, held to that client, would not list
  // it.
  TypeIn(kAdd, "?Cliente", "20");
  TypeIn(kAdd, "Referencia:", "A5");
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kPicker, 2), (std::vector<std::string>{"A3", "A4", "A5"}));
  // Row 3 is the agreement just added. It got id 5, the next after the four stored, and that is
  // the id expected back.
  KVL_OK(server->PickRow(kPicker, "?Browse:1", 3));
  KVL_OK(server->Press(kPicker, "&Selecciona"));
  ASSERT_TRUE(Closed());
  EXPECT_EQ(first.response, Response::Completed);
  EXPECT_EQ(first.chosen, 5);

  // A fresh Run, so nothing from the first can pass for a result of this one. Closing the picker
  // must leave the caller's 77 as it was.
  Run second;
  start(second);
  ASSERT_TRUE(server->WaitWindow(kPicker));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kPicker, "&Cierra"));
  ASSERT_TRUE(Closed());
  EXPECT_EQ(second.response, Response::Cancelled);
  EXPECT_EQ(second.chosen, 77);
}

}  // namespace
}  // namespace kvl::test
