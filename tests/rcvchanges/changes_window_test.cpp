// The changes-and-deletions window driven headless: the client tabs by the
// key kind in use, the name prefix and the range tabs, the three lists kept
// in step, the change and delete requests on the highlighted parent, the
// lists read again after the form, and the layouts kept on closing.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "rcvmovements/rcvmovements_fixture.h"
#include "receivables/lists/lists.h"
#include "runtime/core/ini.h"
#include "support/list_driving.h"
#include "support/scoped_procedure.h"
#include "tables/collections.h"

namespace kvl::test::changes_window_test {
namespace {

// Drives the changes-and-deletions window through the server, with the window running on a thread
// of its own. The three lists form a chain: the highlighted client selects the parents, and the
// highlighted parent selects the children. SetUp stores the rows, Open starts the window and Close
// waits for its procedure to return. Since the window works on another thread, the helpers settle
// the server after an action and before anything is read. Pickers and the change form are replaced
// by ScopedProcedure where a test needs to see the request or decide the answer; the deletion test
// runs the real form.
const std::string kTitle = "Cambios y Bajas a Movimientos";
const std::string kClients = "?Browse:1", kParents = "?Browse:2", kChildren = "?Browse:3";
constexpr int kNameColumn = 3, kBalanceColumn = 4;
constexpr int kFolioColumn = 3, kParentBalanceColumn = 6, kChildFolioColumn = 2;
// The two tabs that search by client key. The key kind in the settings shows one and hides the
// other.
constexpr ui::ControlId kNumberTab = 11, kKeyTab = 12;

// One client as the tests need it. SetUp spreads it over two tables, the client's own row and the
// row with its balance.
struct Client {
  ULONG number;
  const char* key;
  const char* name;
  ULONG city, state, country, reason;
  const char* balance;
};
// The three orders all differ, so a list in the wrong order is noticed: by number 5, 7, 9; by key
// 7, 9, 5; by name 7, 5, 9. Cities, states and countries also divide the clients in three
// different ways, so a range tab that filters on the wrong one of these fields shows other names.
const Client kClientRows[] = {{5, "ZZZ", "Cementos Regios", 1, 1, 1, 4, "1000.00"},
                              {7, "AAA", "Aceros del Norte", 2, 2, 1, 3, "0.00"},
                              {9, "MMM", "Centro Textil", 1, 2, 2, 3, "250.00"}};

class ChangesWindowTest : public MovementFormTest {
 protected:
  void SetUp() override {
    MovementFormTest::SetUp();
    for (AccessRef t : {Access::KVL00500, Access::KVL01200, Access::KVL01300, Access::KVL01400, Access::KVL01710,
                        Access::KVL01810, Access::KVL01900, Access::KVL01910})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
    // The window starts from the numeric key kind; a test that needs the other kind sets it before
    // opening.
    Settings("Numérica");
    for (const Client& c : kClientRows) {
      Store(Access::KVL00100, [&] {
        CTE.KVL00101 = c.number;
        CTE.KVL00101A = c.key;
        CTE.KVL00102 = c.name;
        CTE.KVL00103 = "Persona Física";
        CTE.KVL00109 = c.city;
        CTE.KVL00110 = c.state;
        CTE.KVL00111 = c.country;
        CTE.KVL00121 = c.reason;
      });
      // The balance is kept apart from the client's row, under the same number and key, and the
      // client list shows it.
      Store(Access::KVL00120, [&] {
        VCTE.KVL00121 = c.number;
        VCTE.KVL00121A = c.key;
        VCTE.KVL00124 = Decimal<11, 2>(c.balance);
      });
    }
    for (const auto& [id, name] : {std::pair{1u, "Monterrey"}, {2u, "Saltillo"}})
      Store(Access::KVL01200, [&] {
        CCIU.KVL01201 = id;
        CCIU.KVL01202 = name;
      });
    for (const auto& [id, name] : {std::pair{1u, "Nuevo León"}, {2u, "Coahuila"}})
      Store(Access::KVL01300, [&] {
        CEST.KVL01301 = id;
        CEST.KVL01302 = name;
      });
    for (const auto& [id, name] : {std::pair{1u, "México"}, {2u, "Estados Unidos"}})
      Store(Access::KVL01400, [&] {
        PAIS.KVL01401 = id;
        PAIS.KVL01402 = name;
      });
    for (const auto& [id, name] : {std::pair{3u, "Cierre"}, {4u, "Venta"}})
      Store(Access::KVL00500, [&] {
        MOT.KVL00501 = id;
        MOT.KVL00502 = name;
      });
    MovementType(1, "Factura", "Cargo");
    MovementType(2, "Nota de Cargo", "Cargo");
    MovementType(10, "Pago", "Crédito", 0);
    // Client 5: two charges, the first paid in part twice; the others none.
    Parent(5, 1, 11, "600", "400");
    Parent(5, 2, 12, "400", "400");
    // The two payments explain the first charge: 150 + 50 is the 200 between its total of 600 and
    // its balance of 400.
    Child(1, 11, 10, 501, "150");
    Child(1, 11, 10, 502, "50");
  }

  // Keeps the settings table at one row. SetUp adds that row, and a later call finds it and
  // changes its kind instead of adding a second one.
  static void Settings(const char* kind) {
    FileManager& s = *Access::KVL01000;
    s.ClearBuffer();
    s.Set();
    if (s.TryNext() == Level::Benign) {
      CCAR.KVL01001 = kind;
      ASSERT_EQ(s.TryUpdate(), Level::Benign);
      return;
    }
    Store(Access::KVL01000, [&] { CCAR.KVL01001 = kind; });
  }
  // The parent carries both the number and the key of its client, so the keys chosen here have to
  // agree with kClientRows. The total goes into two fields, while the balance is given separately.
  static void Parent(ULONG client, ULONG type, ULONG folio, const char* total, const char* balance) {
    Store(Access::KVL01800, [&] {
      MPCAR.KVL01801 = client;
      MPCAR.KVL01801A = client == 5 ? "ZZZ" : client == 7 ? "AAA" : "MMM";
      MPCAR.KVL01802 = type;
      MPCAR.KVL01803 = "A";
      MPCAR.KVL01804 = folio;
      MPCAR.KVL01807 = "Flete";
      MPCAR.KVL01821 = Decimal<11, 2>(total);
      MPCAR.KVL01808 = Decimal<11, 2>(total);
      MPCAR.KVL01813 = Decimal<11, 2>(balance);
    });
  }
  // Children belong to client 5 only. Type, "A" and folio together name the parent, so they must
  // equal those of a stored parent for the child to be listed under it.
  static void Child(ULONG parentType, ULONG parentFolio, ULONG type, ULONG folio, const char* amount) {
    Store(Access::KVL01820, [&] {
      MHCAR.KVL01821 = 5;
      MHCAR.KVL01821A = "ZZZ";
      MHCAR.KVL01822 = parentType;
      MHCAR.KVL01823 = "A";
      MHCAR.KVL01824 = parentFolio;
      MHCAR.KVL01825 = type;
      MHCAR.KVL01826 = folio;
      MHCAR.KVL01829 = Decimal<11, 2>(amount);
    });
  }

  void Open() {
    // Cleared before the thread starts; cleared afterwards, it could wipe out the true that the
    // thread sets.
    done = false;
    ui::START([this] {
      GLOBALREQUEST = 0;
      CambiosyBajas();
      done = true;
    });
    ASSERT_TRUE(server->WaitWindow(kTitle));
    ASSERT_TRUE(server->Settle());
  }
  // Waits up to 500 times 10 ms, five seconds, for done. The flag is set only after CambiosyBajas
  // has returned, so whatever the window stores on closing is there to be read once this succeeds.
  // The thread also uses this fixture, which must therefore outlive it.
  void Close() {
    KVL_OK(server->Press(kTitle, "&Cierra"));
    for (int i = 0; i < 500 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(done);
  }
  // Rows count from 1. The wait lets the lists below follow the new highlight before the caller
  // reads them.
  void PickRow(const std::string& list, int row) {
    KVL_OK(server->PickRow(kTitle, list, row));
    ASSERT_TRUE(server->Settle());
  }
  // Finds the row by name because a client's row changes with the order of the current tab. The
  // index from 0 becomes a row from 1.
  void PickClient(const std::string& name) {
    const std::vector<std::string> names = ListColumn(*server, kTitle, kNameColumn, kClients);
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return PickRow(kClients, static_cast<int>(i + 1));
    ADD_FAILURE() << "no client " << name;
  }
  void Tab(const std::string& caption) {
    KVL_OK(server->PickTab(kTitle, caption));
    ASSERT_TRUE(server->Settle());
  }
  std::vector<std::string> Names() { return ListColumn(*server, kTitle, kNameColumn, kClients); }
  std::vector<std::string> Folios() { return ListColumn(*server, kTitle, kFolioColumn, kParents); }
  std::vector<std::string> ChildFolios() { return ListColumn(*server, kTitle, kChildFolioColumn, kChildren); }
  // A selected row below 1 means that nothing is highlighted, and gives an empty name.
  std::string Highlighted() {
    const int row = server->State(kTitle, kClients)->selected;
    return row < 1 ? std::string() : ListCell(*server, kTitle, row, kNameColumn, kClients);
  }
  // The pointer leads into snapshot, which the next call replaces, so it must not be kept across
  // another Control or TextOf call. It is null when the window or the control is not there.
  const ui::Control* Control(ui::ControlId id) {
    snapshot = server->Snapshot(kTitle);
    return snapshot ? ui::FindControl(*snapshot, id) : nullptr;
  }
  // Returns a copy, which stays valid after the next snapshot. A missing control gives "(none)",
  // so it cannot pass for a control with empty text.
  std::string TextOf(ui::ControlId id) {
    const ui::Control* c = Control(id);
    return c ? std::string(text::Clip(text::TrimLeft(c->text))) : "(none)";
  }

  // Written by the window's thread and read by the test's, hence atomic.
  std::atomic<bool> done{false};
  std::optional<ui::WindowModel> snapshot;
};

// The key kind decides the first tab and the client key column shown, and
// "Clave:" positions the list on the key typed.
TEST_F(ChangesWindowTest, TheKeyKindDecidesTheFirstTabAndTheKeyColumn) {
  const struct {
    const char* kind;
    ui::ControlId shownTab, hiddenTab;
    // Positions in list->columns, counted from 0: the number is in column 0 and the key in column
    // 1, and one of them is hidden.
    std::size_t shownColumn, hiddenColumn;
    const char* typed;
    std::vector<std::string> order;
    const char* found;
  } cases[] = {{"Numérica", kNumberTab, kKeyTab, 0, 1, "7", {"Cementos Regios", "Aceros del Norte", "Centro Textil"},
                "Aceros del Norte"},
               {"Alfanumérica", kKeyTab, kNumberTab, 1, 0, "MMM",
                {"Aceros del Norte", "Centro Textil", "Cementos Regios"}, "Centro Textil"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // The kind is stored before the window opens, and each case opens a window of its own to start
    // from it.
    Settings(c.kind);
    Open();
    ASSERT_NE(Control(c.hiddenTab), nullptr);
    EXPECT_TRUE(Control(c.hiddenTab)->hidden);
    EXPECT_FALSE(Control(c.shownTab)->hidden);
    // Fetched last, after the checks on the tabs, because each Control call replaces the snapshot
    // that the pointer refers to.
    const ui::Control* list = Control(catalog::kListControl);
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->columns.size(), 1u);
    EXPECT_EQ(list->columns[c.shownColumn].width, 32);
    EXPECT_FALSE(list->columns[c.shownColumn].hidden);
    EXPECT_TRUE(list->columns[c.hiddenColumn].hidden);
    EXPECT_EQ(Names(), c.order);
    // Typing the key moves the highlight and does not filter. "7" lands on client 7, the second
    // row by number, and "MMM" on client 9, the second row by key, so neither is where the list
    // opens.
    KVL_OK(server->Type(kTitle, "Clave:", c.typed, ui::key::Enter));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Highlighted(), c.found);
    Close();
  }
}

// "Razón Social:" keeps the clients whose name begins with the text typed;
// cleared, every client shows again.
TEST_F(ChangesWindowTest, TheNameTabKeepsTheNamesBeginningWithTheText) {
  Open();
  Tab("&2) Por Razón Social");
  const struct {
    const char* typed;
    // The names come back in name order. "ce" finds both "Cementos" and "Centro", so the case of
    // letters does not matter, and "Cem" tells the two apart.
    std::vector<std::string> names;
  } cases[] = {{"ce", {"Cementos Regios", "Centro Textil"}},
               {"Cem", {"Cementos Regios"}},
               {"Norte", {}},  // only at the start
               {"", {"Aceros del Norte", "Cementos Regios", "Centro Textil"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // The window stays open through the cases, so each text replaces the one before, and the empty
    // text at the end has to lift a filter that had left no rows.
    KVL_OK(server->Type(kTitle, "Razón Social:", c.typed, ui::key::Enter));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Names(), c.names);
  }
  Close();
}

// Each range tab first holds the clients of the highlighted client's row,
// then those of the row its picker leaves; a cancelled picker keeps it.
TEST_F(ChangesWindowTest, RangeTabsHoldTheHighlightedClientsRowThenThePickedOne) {
  const struct {
    const char* tab;
    const char* button;
    const char* picker;
    ui::ControlId shown;
    std::string first;
    std::vector<std::string> firstNames;
    // What the user's choice leaves behind: the picker loads the chosen row into the table's
    // record, and the window takes it from there.
    std::function<void()> pick;
    std::string picked;
    std::vector<std::string> pickedNames;
  } cases[] = {
      {"&3) Por Ciudad", "Selecciona Ciudad", "BrowseKVL01200", catalog::TabControlsOf(3).shown, "Saltillo", {"Aceros del Norte"},
       [] {
         CCIU.KVL01201 = 1;
         CCIU.KVL01202 = "Monterrey";
       },
       "Monterrey", {"Cementos Regios", "Centro Textil"}},
      {"&4) Por Estado", "Selecciona Estado", "BrowseKVL01300", catalog::TabControlsOf(4).shown, "Coahuila",
       {"Aceros del Norte", "Centro Textil"},
       [] {
         CEST.KVL01301 = 1;
         CEST.KVL01302 = "Nuevo León";
       },
       "Nuevo León", {"Cementos Regios"}},
      {"&5) Por País", "Selecciona País", "BrowseKVL01400", catalog::TabControlsOf(5).shown, "México",
       {"Cementos Regios", "Aceros del Norte"},
       [] {
         PAIS.KVL01401 = 2;
         PAIS.KVL01402 = "Estados Unidos";
       },
       "Estados Unidos", {"Centro Textil"}},
      {"&6) Por Motivo de Baja", "Selecciona Motivo de Baja", "BrowseKVL00500", catalog::TabControlsOf(6).shown, "Cierre",
       {"Aceros del Norte", "Centro Textil"},
       [] {
         MOT.KVL00501 = 4;
         MOT.KVL00502 = "Venta";
       },
       "Venta", {"Cementos Regios"}},
  };
  Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tab);
    // Each case goes back to the first tab and highlights client 7, since a range tab takes its
    // value from the client highlighted when it is entered. Without this the case would start from
    // whatever the previous picker left. For the city tab, client 7 gives city 2, "Saltillo", and
    // picking city 1 then shows clients 5 and 9.
    Tab("&1) Por Cliente");
    PickClient("Aceros del Norte");
    Tab(c.tab);
    EXPECT_EQ(TextOf(c.shown), c.first);
    EXPECT_EQ(Names(), c.firstNames);
    {
      // The replacement lasts as long as this block, so it is over before the next one takes the
      // same procedure name. A cancelled answer must leave both the name shown and the clients
      // listed as they were.
      ScopedProcedure cancelled(c.picker, [] { GLOBALRESPONSE = Response::Cancelled; });
      KVL_OK(server->Press(kTitle, c.button));
      ASSERT_TRUE(server->Settle());
      EXPECT_EQ(TextOf(c.shown), c.first);
      EXPECT_EQ(Names(), c.firstNames);
    }
    std::atomic<int> asked{0};
    ScopedProcedure picker(c.picker, [&] {
      // Keeps the request the window made; a picker has to be called to select, not to browse or
      // change. It is atomic because the picker runs on the window's thread.
      asked = GLOBALREQUEST;
      c.pick();
      GLOBALRESPONSE = Response::Completed;
    });
    KVL_OK(server->Press(kTitle, c.button));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(asked, Request::Select);
    EXPECT_EQ(TextOf(c.shown), c.picked);
    EXPECT_EQ(Names(), c.pickedNames);
  }
  Close();
}

// The parent list holds the highlighted client's movements and the child
// list the highlighted parent's children, each with its type's name below.
TEST_F(ChangesWindowTest, TheListsFollowTheHighlightedClientAndParent) {
  const ui::ControlId parentType = catalog::DetailControlsOf(0).shown, childType = catalog::DetailControlsOf(1).shown;
  Open();
  // The window opens with the first row highlighted, client 5 in number order, and the two lower
  // lists are already filled for it.
  EXPECT_EQ(Highlighted(), "Cementos Regios");
  EXPECT_EQ(Folios(), (std::vector<std::string>{"11", "12"}));
  EXPECT_EQ(ListCell(*server, kTitle, 1, kParentBalanceColumn, kParents), "400.00");
  EXPECT_EQ(ChildFolios(), (std::vector<std::string>{"501", "502"}));
  EXPECT_EQ(TextOf(parentType), "Factura");
  EXPECT_EQ(TextOf(childType), "Pago");

  // Folio 12 has no children, so the child list and the type name under it must empty and not keep
  // the rows of folio 11.
  PickRow(kParents, 2);
  EXPECT_EQ(TextOf(parentType), "Nota de Cargo");
  EXPECT_EQ(ChildFolios(), std::vector<std::string>{});
  EXPECT_EQ(TextOf(childType), "");

  PickRow(kParents, 1);
  EXPECT_EQ(ChildFolios(), (std::vector<std::string>{"501", "502"}));
  PickRow(kChildren, 2);
  EXPECT_EQ(TextOf(childType), "Pago");

  // A client without movements empties both lower lists and the parent's type name. Going back to
  // client 5 then shows that they fill again.
  PickClient("Aceros del Norte");
  EXPECT_EQ(Folios(), std::vector<std::string>{});
  EXPECT_EQ(ChildFolios(), std::vector<std::string>{});
  EXPECT_EQ(TextOf(parentType), "");

  PickClient("Cementos Regios");
  EXPECT_EQ(Folios(), (std::vector<std::string>{"11", "12"}));
  EXPECT_EQ(ChildFolios(), (std::vector<std::string>{"501", "502"}));
  Close();
}

// The buttons, Enter, a double click and the Delete key call the change
// form on the highlighted parent with request 2 or 3; nothing adds a row,
// and the children only show.
TEST_F(ChangesWindowTest, ChangeAndDeleteCallTheFormOnTheHighlightedParent) {
  std::atomic<int> request{-1};
  std::atomic<ULONG> folio{0};
  std::atomic<int> calls{0};
  // Takes the place of the change form, noting the request and the folio in the parent's record at
  // the time of the call. It answers Cancelled and stores nothing, so each case finds the same
  // rows.
  ScopedProcedure form("UpdateKVL01800CambiosyBajas", [&] {
    request = GLOBALREQUEST;
    folio = MPCAR.KVL01804;
    ++calls;
    GLOBALRESPONSE = Response::Cancelled;
  });
  Open();
  EXPECT_FALSE(server->State(kTitle, "&Agrega").has_value());
  const struct {
    const char* how;
    std::function<ui::Outcome()> act;
    int request;
  } cases[] = {
      {"&Modifica", [&] { return server->Press(kTitle, "&Modifica"); }, Request::Change},
      {"&Elimina", [&] { return server->Press(kTitle, "&Elimina"); }, Request::Delete},
      {"Enter", [&] { return server->Key(kTitle, ui::key::Enter, kParents); }, Request::Change},
      {"double click", [&] { return server->ActivateRow(kTitle, kParents, 2); }, Request::Change},
      {"Delete", [&] { return server->Key(kTitle, ui::key::Delete, kParents); }, Request::Delete},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    // Row 2 is chosen, folio 12, because the list opens on row 1: a call that ignored the
    // highlight would report folio 11.
    PickRow(kParents, 2);
    // Reset to a value that is no request, so a case whose action calls nothing cannot pass on the
    // answer of the case before.
    request = -1;
    KVL_OK(c.act());
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(request, c.request);
    EXPECT_EQ(folio, 12u);
  }
  // From here the actions must not reach the form: Insert on each of the three lists, then a
  // double click and the Delete key on a child. The count has to stay where the five cases above
  // left it.
  const int before = calls;
  for (const std::string& list : {kParents, kChildren, kClients}) {
    KVL_OK(server->Key(kTitle, ui::key::Insert, list));
    ASSERT_TRUE(server->Settle());
  }
  KVL_OK(server->ActivateRow(kTitle, kChildren, 1));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Key(kTitle, ui::key::Delete, kChildren));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(calls, before);
  EXPECT_FALSE(server->IsBlocked(kTitle));
  Close();
}

// After the form the lists are read again: the parent's new balance and the
// client's, and a deleted parent gone with its children.
TEST_F(ChangesWindowTest, TheListsAreReadAgainAfterTheForm) {
  // This form does change the tables, so the lists can only show the new values by reading them
  // again. It runs one branch for a change and the other for a deletion, then sets the client's
  // balance to suit.
  ScopedProcedure form("UpdateKVL01800CambiosyBajas", [] {
    // Copied before the fetch, which loads its row into the same MPCAR record that holds the
    // folio.
    const ULONG folio = MPCAR.KVL01804;
    if (GLOBALREQUEST == Request::Change) {
      ASSERT_TRUE(FetchForUpdate(KVL01800::PKMPASEFO, 1, "A", folio));
      MPCAR.KVL01813 = Decimal<11, 2>("600");
      ASSERT_EQ(Access::KVL01800->TryUpdate(), Level::Benign);
    } else {
      ASSERT_TRUE(Fetch(KVL01800::PKMPASEFO, 1, "A", folio));
      // The deletion goes through the relation and not through the table alone, since the parent
      // has children stored under it.
      ASSERT_EQ(Relate::KVL01800->Delete(false), Level::Benign);
    }
    ASSERT_TRUE(FetchForUpdate(KVL00120::PKID_CLIENTE, 5, "ZZZ"));
    // The balances are fixed figures, 1200 after the change and 600 after the deletion. Both
    // differ from the opening 1000, so an old figure on the screen is noticed.
    VCTE.KVL00124 = Decimal<11, 2>(GLOBALREQUEST == Request::Change ? "1200" : "600");
    ASSERT_EQ(Access::KVL00120->TryUpdate(), Level::Benign);
    GLOBALRESPONSE = Response::Completed;
  });
  Open();
  EXPECT_EQ(ListCell(*server, kTitle, 1, kBalanceColumn, kClients), "1,000.00");
  KVL_OK(server->Press(kTitle, "&Modifica"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(ListCell(*server, kTitle, 1, kParentBalanceColumn, kParents), "600.00");
  EXPECT_EQ(ListCell(*server, kTitle, 1, kBalanceColumn, kClients), "1,200.00");
  // Reading the client list again must not move the highlight, or the lists below would turn to
  // another client.
  EXPECT_EQ(Highlighted(), "Cementos Regios");

  KVL_OK(server->Press(kTitle, "&Elimina"));
  ASSERT_TRUE(server->Settle());
  // With folio 11 gone, folio 12 is the only parent left, and it has no children to show.
  EXPECT_EQ(Folios(), std::vector<std::string>{"12"});
  EXPECT_EQ(ChildFolios(), std::vector<std::string>{});
  EXPECT_EQ(ListCell(*server, kTitle, 1, kBalanceColumn, kClients), "600.00");
  Close();
}

// A deletion through the real form: refused while a receipt line names the
// parent, done with its children once it is gone, the client lowered by
// the parent's balance.
TEST_F(ChangesWindowTest, ADeletionRefusedByAReceiptLineThenDone) {
  // The receipt line names type 1, "A" and folio 11, the parent highlighted when the window opens.
  Store(Access::KVL01910, [] {
    DING.KVL01911 = 1;
    DING.KVL01912 = 1;
    DING.KVL01913 = "A";
    DING.KVL01914 = 11;
  });
  Open();
  KVL_OK(server->Press(kTitle, "&Elimina"));
  // The first message asks for confirmation and is answered with "Yes"; the refusal comes only
  // after that, as a second message.
  ui::ShownMessage m = Box("Yes");
  EXPECT_EQ(m.caption, "Confirmar Eliminación");
  m = Box();
  EXPECT_NE(m.text.find("El registro no puede ser eliminado"), std::string::npos) << m.text;
  ASSERT_TRUE(server->Settle());
  // A refused deletion leaves the two parents in the list and the client's balance at 1,000.00.
  EXPECT_EQ(Folios(), (std::vector<std::string>{"11", "12"}));
  EXPECT_EQ(ListCell(*server, kTitle, 1, kBalanceColumn, kClients), "1,000.00");

  {
    // Reads the one receipt line back and deletes it. TryNext has to come first, as TryDelete
    // works on the record just read.
    Access::KVL01910->ClearBuffer();
    Access::KVL01910->Set();
    ASSERT_EQ(Access::KVL01910->TryNext(), Level::Benign);
    ASSERT_EQ(Access::KVL01910->TryDelete(), Level::Benign);
  }
  KVL_OK(server->Press(kTitle, "&Elimina"));
  // Only the confirmation is answered this time, as no refusal follows.
  Box("Yes");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Folios(), std::vector<std::string>{"12"});
  EXPECT_EQ(ChildFolios(), std::vector<std::string>{});
  // The client goes down by the parent's balance of 400, from 1,000.00 to 600.00. Taking off its
  // total of 600 would have left 400.00.
  EXPECT_EQ(ListCell(*server, kTitle, 1, kBalanceColumn, kClients), "600.00");
  Close();
}

// Closing stores the client list's and the parent list's layouts under the
// window's procedure name.
TEST_F(ChangesWindowTest, ClosingKeepsTheLayoutsOfTheTwoLists) {
  Open();
  Close();
  // Read after Close, which returns once the window's procedure has ended. The section is the
  // procedure's name, and each list has an entry under its own control name.
  const ini::IniFile ini("KvlCar.INI");
  EXPECT_FALSE(ini.Get("CambiosyBajas", "XploreFormatString-?Browse:1").empty());
  EXPECT_FALSE(ini.Get("CambiosyBajas", "XploreFormatString-?Browse:2").empty());
  // The child list stores no layout, so its entry stays empty.
  EXPECT_TRUE(ini.Get("CambiosyBajas", "XploreFormatString-?Browse:3").empty());
}

}  // namespace
}  // namespace kvl::test
