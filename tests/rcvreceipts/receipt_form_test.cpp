// The income receipt form driven headless: the search of the client's open
// movements, the in-place editors' proposals and refusals, a partial receipt
// accepted and posted, a posted receipt changed or deleted then cancelled
// (nothing moves), changed and accepted, and deleted.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "receivables/receipts/receipt_form.h"
#include "receivables/receipts/receipts.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/core/text.h"
#include "runtime/ui/thread.h"
#include "support/catalog_fixture.h"
#include "support/outcome.h"
#include "support/outside_sql.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/collections.h"
#include "tables/drivers_routes.h"
#include "tables/receivables.h"

namespace kvl::test::receipt_form_test {
namespace {

// The current day of the tests, put into GLO.CARFECHA; movements are dated on either side of it so
// that the search's date limit shows.
constexpr LONG kToday = 80000;
// Types stored by SetUp as credits that are not parents. Only kPayment is monetary, which the
// search demands of a payment type.
constexpr ULONG kPayment = 10, kCredit = 11;

// The form runs inside ui::START while the test drives it through server by window title. Each
// test calls Open first, which sets the title that the other helpers use, and ends by pressing
// "&Acepta" or "&Cancela" and waiting in Finished. Stored results are read back from the tables
// only after that, except where a test checks that nothing has been saved yet.
class ReceiptFormTest : public CatalogWindowsTest {
 protected:
  void SetUp() override {
    CatalogWindowsTest::SetUp();
    for (AccessRef t : {Access::KVL01000, Access::KVL00100, Access::KVL00120, Access::KVL01600, Access::KVL03700,
                        Access::KVL01700, Access::KVL01710, Access::KVL01800, Access::KVL01820, Access::KVL01900,
                        Access::KVL01910})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
    GLO.CARFECHA = kToday;
    // With "Numérica" the form takes the client by number, which Header relies on when it types
    // 10.
    Store(Access::KVL01000, [] { CCAR.KVL01001 = "Numérica"; });
    // The only collaborator stored here; a new receipt is expected to show this 7 in
    // MING:KVL01903.
    Store(Access::KVL01600, [] {
      COL.KVL01601 = 7;
      COL.KVL01602 = "Ana Ruiz";
    });
    Type(1, "Factura", "Cargo", true, false);
    Type(kPayment, "Pago", "Crédito", false, true);
    Type(kCredit, "Nota de Crédito", "Crédito", false, false);
    Store(Access::KVL00100, [] {
      CTE.KVL00101 = 10;
      CTE.KVL00102 = "Cliente 10";
    });
    // The opening balance is the sum of movements 1 and 2, 250 + 150. The balances expected later
    // are 400 less the payments posted.
    Store(Access::KVL00120, [] {
      VCTE.KVL00121 = 10;
      VCTE.KVL00124 = Decimal<11, 2>("400");
    });
    Parent(1, 250, kToday - 10);
    Parent(2, 150, kToday - 5);
    Parent(3, 0, kToday - 5);   // paid: not offered
    Parent(4, 90, kToday + 1);  // dated after the receipt: not offered
  }

  // The two flags decide whether a type may pay: the search accepts kPayment (credit, not parent,
  // monetary) and refuses type 1, which is a charge and a parent.
  static void Type(ULONG id, const char* name, const char* nature, bool parent, bool monetary) {
    Store(Access::KVL01700, [&] {
      TMCAR.KVL01701 = id;
      TMCAR.KVL01702 = name;
      TMCAR.KVL01703 = nature;
      TMCAR.KVL01704 = parent;
      TMCAR.KVL01706 = monetary;
    });
  }
  static void Parent(ULONG folio, int balance, LONG date) {
    Store(Access::KVL01800, [&] {
      MPCAR.KVL01801 = 10;
      MPCAR.KVL01802 = 1;
      MPCAR.KVL01803 = "A";
      MPCAR.KVL01804 = folio;
      MPCAR.KVL01805 = date;
      MPCAR.KVL01806 = date + 30;
      // A movement with no balance still gets a total of 100, so that it reads as paid off and not
      // as one that never had an amount.
      MPCAR.KVL01808 = Decimal<11, 2>(std::to_string(balance == 0 ? 100 : balance).c_str());
      MPCAR.KVL01813 = Decimal<11, 2>(std::to_string(balance).c_str());
    });
  }

  // A receipt of income on client 10, its lines' payments as given, posted.
  static void Posted(const char* income, const std::vector<std::pair<ULONG, const char*>>& payments) {
    Store(Access::KVL01900, [&] {
      MING.KVL01901 = 1;
      MING.KVL01904 = kToday;
      MING.KVL01906 = 10;
      MING.KVL01907 = kPayment;
      MING.KVL01909 = "Depósito";
      MING.KVL01910 = Decimal<11, 2>(income);
    });
    for (const auto& [folio, payment] : payments)
      Store(Access::KVL01910, [&] {
        DING.KVL01911 = 1;
        DING.KVL01912 = 1;
        DING.KVL01913 = "A";
        DING.KVL01914 = folio;
        // The line carries its parent's balance, 250 for folio 1 and 150 for any other, so
        // payments should name folios 1 and 2 only.
        DING.KVL01916 = folio == 1 ? Decimal<11, 2>("250") : Decimal<11, 2>("150");
        DING.KVL01917 = Decimal<11, 2>(payment);
      });
    // Post returns an empty optional on success, hence the false. Being an ASSERT inside a helper,
    // a failure leaves only the helper and the test goes on.
    ASSERT_FALSE(receipts::Post(1));
  }

  void Open(BYTE request) {
    // Reset before the form starts, since Finished takes any value from 0 up as the end of the
    // form; a value left by an earlier Open would end the wait at once.
    response = -1;
    title = request == Request::Insert   ? "Agrega Ingreso"
            : request == Request::Change ? "Modifica Ingreso"
            : request == Request::Delete ? "Elimina Ingreso"
                                         : "Consulta Ingreso";
    // The lambda keeps a pointer to the fixture and writes to it when the form closes, so a test
    // has to see Finished succeed before it ends.
    ui::START([this, request] {
      Access::KVL01900->TryOpen();
      // A new receipt starts from an empty buffer; the other requests need receipt 1 fetched
      // first, as the form works on the record in the buffer.
      if (request == Request::Insert) Access::KVL01900->ClearBuffer();
      else Fetch(KVL01900::PKID_INGRESO, ULONG{1});
      response = CallWithRequest(request, UpdateKVL01900);
    });
    ASSERT_TRUE(server->WaitWindow(title));
  }
  bool Finished() {
    // Polls for up to 500 x 10 ms, about five seconds, so a form that stays open gives a failed
    // test and not a hang.
    for (int i = 0; i < 500 && response < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return response >= 0;
  }
  void TypeIn(const std::string& control, const std::string& value) {
    KVL_OK(server->Type(title, control, value, ui::key::Enter));
    ASSERT_TRUE(server->Settle());
  }
  void Header(const char* income, const char* credit = "0") {
    // The income is typed last, after the client and the types. A credit of "0" means that no
    // credit note type is chosen.
    TypeIn("MING:KVL01906", "10");
    TypeIn("MING:KVL01907", std::to_string(kPayment));
    TypeIn("MING:KVL01908", credit);
    TypeIn("MING:KVL01909", "Depósito");
    TypeIn("MING:KVL01910", income);
  }
  void Search() {
    KVL_OK(server->Press(title, "&Busca Movimientos"));
    ASSERT_TRUE(server->Settle());
  }
  // Begins the in-place change of a line: the payment proposed.
  std::string EditLine(int row) {
    // EXPECT and not ASSERT, because ASSERT can only be used in a function returning void and this
    // one returns the proposed text.
    EXPECT_TRUE(server->PickRow(title, "?Lineas", row).ok);
    EXPECT_TRUE(server->Key(title, ui::key::CtrlEnter, "?Lineas").ok);
    EXPECT_TRUE(server->Settle());
    return Shown(title, "?EdPago");
  }
  void Enter(const std::string& editor, const std::string& value) {
    KVL_OK(server->Type(title, editor, value, ui::key::Enter));
    ASSERT_TRUE(server->Settle());
  }

  // A row that is not found gives "none", so the comparison fails plainly and does not use
  // whatever the buffer last held.
  static std::string ClientBalance() { return Fetch(KVL00120::PKID_CLIENTE, 10, "") ? VCTE.KVL00124.ToString() : "none"; }
  static std::string ParentBalance(ULONG folio) {
    return Fetch(KVL01800::PKMPASEFO, 1, "A", folio) ? MPCAR.KVL01813.ToString() : "none";
  }
  // The receipt's child movements as "parent folio/type/total".
  static std::vector<std::string> Children() {
    // Walks the table from its start until a read is not Benign; a row reads "1/10/60.00" for
    // 60.00 paid with type 10 on folio 1.
    std::vector<std::string> rows;
    Access::KVL01820->Set();
    while (Access::KVL01820->TryNext() == Level::Benign)
      rows.push_back(std::to_string(MHCAR.KVL01824) + "/" + std::to_string(MHCAR.KVL01825) + "/" +
                     MHCAR.KVL01829.ToString());
    return rows;
  }
  static int Count(AccessRef table) {
    int n = 0;
    table->Set();
    while (table->TryNext() == Level::Benign) ++n;
    return n;
  }

  ui::ControlState StateOf(const std::string& control) {
    // A control that is not found fails the test here, and the default state returned lets the
    // caller read its members without touching an empty optional.
    const auto s = server->State(title, control);
    EXPECT_TRUE(s) << control;
    return s.value_or(ui::ControlState{});
  }

  std::string LineCell(int row, int column) { return ListCell(*server, title, row, column, "?Lineas"); }

  std::string title;
  // Written by the form's side and polled by the test, hence atomic; -1 means that the form has
  // not returned.
  std::atomic<int> response{-1};
};

// A new receipt: the header checked before the search, the search twice
// offering each open movement once, the payment proposed as the unapplied
// income up to the balance, a partial receipt accepted and posted.
TEST_F(ReceiptFormTest, PartialReceiptIsSearchedEditedAndPosted) {
  Open(Request::Insert);
  EXPECT_EQ(Shown(title, "MING:KVL01903"), "7");
  Search();
  EXPECT_EQ(Box().text, "La clave del cliente no puede quedar en cero ...");
  TypeIn("MING:KVL01906", "10");
  Search();
  EXPECT_EQ(Box().text, "El tipo de movimiento de pago no puede quedar en cero ...");
  // Type 1 exists but is a parent charge, so it passes the zero check and meets the next one.
  TypeIn("MING:KVL01907", "1");
  TypeIn("MING:KVL01910", "100");
  Search();
  EXPECT_EQ(Box().text, "Verifique el tipo de movimiento de pago, debe estar definido como crédito monetario hijo ...");
  Header("100");
  Search();
  // The second search must find the lines of the first and add none again.
  Search();
  // Folio 3 has no balance and folio 4 is dated a day after the receipt, so neither is offered.
  ASSERT_EQ(server->RowCount(title, "?Lineas"), 2) << "folios 1 and 2, each once";
  EXPECT_EQ(LineCell(1, 4), "1");
  EXPECT_EQ(LineCell(2, 4), "2");

  EXPECT_EQ(EditLine(1), "100.00") << "the income, under the balance of 250";
  Enter("?EdPago", "60");
  EXPECT_EQ(Shown(title, "MING:KVL01911"), "60.00");
  // 100 received less the 60 already on this line leaves 40.
  EXPECT_EQ(EditLine(1), "40.00") << "what is left, this line's own payment counted as applied";
  KVL_OK(server->Key(title, ui::key::Esc, "?EdPago"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Count(Access::KVL01910), 0) << "the lines stay in the form until it is accepted";

  KVL_OK(server->Press(title, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(Children(), (std::vector<std::string>{"1/10/60.00"}));
  EXPECT_EQ(ParentBalance(1), "190.00");
  EXPECT_EQ(ParentBalance(2), "150.00");
  EXPECT_EQ(ClientBalance(), "340.00");
  EXPECT_EQ(Count(Access::KVL01910), 1) << "the line without amounts was dropped by the posting";
}

// The editors' refusals: a payment above the balance or the income, a
// payment and credit note above the balance; a line paid whole passes the
// credit note over; more applied than received is refused.
TEST_F(ReceiptFormTest, EditorsRefuseAmountsOverTheirLimits) {
  Open(Request::Insert);
  // A credit note type is chosen here, which is what makes the credit note editor appear on the
  // lines.
  Header("200", std::to_string(kCredit).c_str());
  Search();
  ASSERT_EQ(server->RowCount(title, "?Lineas"), 2);
  EditLine(1);
  EXPECT_EQ(Shown(title, "MING:KVL01908"), "11");
  EXPECT_FALSE(StateOf("?EdNotaCredito").hidden);
  // 300 exceeds the balance of 250. The refused amount is set back to zero and the editor stays
  // open for another try.
  Enter("?EdPago", "300");
  EXPECT_EQ(Box().text, "El importe del pago es mayor al saldo...");
  EXPECT_EQ(Shown(title, "?EdPago"), "0.00");
  // 220 fits the balance of 250 but not the income of 200, so this reaches the second limit.
  Enter("?EdPago", "220");
  EXPECT_EQ(Box().text, "El importe del pago es mayor al ingreso...");
  Enter("?EdPago", "50");
  // 50 + 210 is 260, over the balance of 250; the 30 entered next makes 80 and is taken.
  Enter("?EdNotaCredito", "210");
  EXPECT_EQ(Box().text, "La suma del importe del pago y la nota de crédito exceden el saldo ...");
  EXPECT_EQ(Shown(title, "?EdNotaCredito"), "0.00");
  Enter("?EdNotaCredito", "30");
  EXPECT_EQ(LineCell(1, 10), "30.00");

  EXPECT_EQ(EditLine(2), "150.00") << "the unapplied 150, the whole balance";
  Enter("?EdPago", "150");
  EXPECT_TRUE(StateOf("?EdNotaCredito").hidden) << "paid whole: the row is taken without a credit note";
  EXPECT_EQ(Shown(title, "MING:KVL01911"), "200.00");
  // Lowering the income after 50 + 150 were applied gets past the editors' limits, so the check on
  // accept has to catch 200 against 120.
  TypeIn("MING:KVL01910", "120");
  KVL_OK(server->Press(title, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Box().text, "El importe aplicado es mayor al ingreso ...");
  EXPECT_EQ(response, -1) << "the form stays open";
  KVL_OK(server->Press(title, "&Cancela"));
  ASSERT_TRUE(server->Settle());
  // Cancelling may ask for confirmation; left unanswered, the question would keep the form open
  // and Finished would time out.
  if (server->PendingMessage()) KVL_OK(server->Answer(ui::button::Yes));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(Count(Access::KVL01900), 0) << "a cancelled new receipt leaves nothing";
  EXPECT_EQ(Count(Access::KVL01910), 0);
  EXPECT_TRUE(Children().empty());
}

// Under a client key setting other than "Numérica" the client is taken by
// its key: the number is hidden and a blank key stops the search.
TEST_F(ReceiptFormTest, ClientByKeyUnderTheOtherSetting) {
  // The setting is changed before Open so that the form starts under it. TryNext brings the stored
  // row into the buffer, and TryUpdate then rewrites that row.
  Access::KVL01000->Set();
  ASSERT_EQ(Access::KVL01000->TryNext(), Level::Benign);
  CCAR.KVL01001 = "Alfanumérica";
  ASSERT_EQ(Access::KVL01000->TryUpdate(), Level::Benign);
  Open(Request::Insert);
  EXPECT_TRUE(StateOf("MING:KVL01906").hidden);
  EXPECT_FALSE(StateOf("MING:KVL01906A").hidden);
  Search();
  EXPECT_EQ(Box().text, "La clave del cliente no puede quedar en blanco ...");
  KVL_OK(server->Press(title, "&Cancela"));
  ASSERT_TRUE(server->Settle());
  if (server->PendingMessage()) KVL_OK(server->Answer(ui::button::Yes));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(Count(Access::KVL01900), 0);
}

// A posted receipt changed or deleted, then cancelled, moves nothing;
// changed and accepted it is posted afresh; deleted, everything is given
// back.
TEST_F(ReceiptFormTest, PostedReceiptChangedOrDeleted) {
  // Applies the whole 300, leaving folio 1 with 50, folio 2 with 50 and the client with 100.
  Posted("300", {{1, "200"}, {2, "100"}});
  ASSERT_EQ(ClientBalance(), "100.00");
  const std::vector<std::string> posted{"1/10/200.00", "2/10/100.00"};
  ASSERT_EQ(Children(), posted);

  Open(Request::Change);
  EditLine(1);
  Enter("?EdPago", "150");
  KVL_OK(server->Press(title, "&Cancela"));
  ASSERT_TRUE(server->Settle());
  if (server->PendingMessage()) KVL_OK(server->Answer(ui::button::Yes));
  ASSERT_TRUE(Finished());
  // The cancelled 150 must leave no trace: the child is still 200 and folio 1 still owes 50.
  EXPECT_EQ(Children(), posted);
  EXPECT_EQ(ParentBalance(1), "50.00");
  EXPECT_EQ(ClientBalance(), "100.00");

  Open(Request::Delete);
  // Nothing was edited, so the form is expected to close without a question to answer.
  KVL_OK(server->Press(title, "&Cancela"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(Children(), posted);
  EXPECT_EQ(ClientBalance(), "100.00");

  Open(Request::Change);
  EditLine(1);
  Enter("?EdPago", "150");
  KVL_OK(server->Press(title, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  // The new amounts replace the old ones: folio 1 owes 250 - 150 = 100 and the client 400 - 250 =
  // 150. Adding to the earlier posting would lower both further.
  EXPECT_EQ(Children(), (std::vector<std::string>{"1/10/150.00", "2/10/100.00"}));
  EXPECT_EQ(ParentBalance(1), "100.00");
  EXPECT_EQ(ClientBalance(), "150.00");

  Open(Request::Delete);
  KVL_OK(server->Press(title, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  // Deleting takes out the children as well as the receipt and its lines, and the balances return
  // to those of SetUp.
  EXPECT_TRUE(Children().empty());
  EXPECT_EQ(ParentBalance(1), "250.00");
  EXPECT_EQ(ParentBalance(2), "150.00");
  EXPECT_EQ(ClientBalance(), "400.00");
  EXPECT_EQ(Count(Access::KVL01900), 0);
  EXPECT_EQ(Count(Access::KVL01910), 0);
}

// A posting that fails on accept is shown and undoes the save: the
// receipt keeps its stored lines and children, and the form stays open.
TEST_F(ReceiptFormTest, AFailedPostingLeavesTheReceiptAsItWas) {
  Posted("300", {{1, "200"}});
  Open(Request::Change);
  EditLine(1);
  Enter("?EdPago", "150");
  // The trigger goes in only now because Posted itself has to update KVL00120. It makes the
  // client's update fail during the accept, so whatever the save and the posting wrote by then has
  // to be undone.
  ExecOutside(folder + "Kavrel.db",
              "CREATE TRIGGER refused BEFORE UPDATE ON KVL00120 BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  KVL_OK(server->Press(title, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Box().text, "No se pudo actualizar tabla de Clientes . . . ");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(response, -1) << "the form stays open";
  // Dropped before the form is cancelled, so that the checks below see the effect of the failed
  // accept alone.
  ExecOutside(folder + "Kavrel.db", "DROP TRIGGER refused");
  KVL_OK(server->Press(title, "&Cancela"));
  ASSERT_TRUE(server->Settle());
  if (server->PendingMessage()) KVL_OK(server->Answer(ui::button::Yes));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(Children(), (std::vector<std::string>{"1/10/200.00"}));
  EXPECT_EQ(ParentBalance(1), "50.00");
  EXPECT_EQ(ClientBalance(), "200.00");
  // Reads the stored line itself, since unchanged balances would not show that the edited 150 had
  // been kept in it.
  ASSERT_TRUE(Fetch(KVL01910::FKID_INGRESO, ULONG{1}));
  EXPECT_EQ(DING.KVL01917.ToString(), "200.00") << "the line as stored before";
}

}  // namespace
}  // namespace kvl::test
