// The window "Aplicación de  Movimientos" driven headless: the header checks,
// the fill, the proposals and "R E S T O:", both types on dollar documents,
// an application completed, the refusals, cancel and the report.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "receivables/applications/payments_print.h"
#include "receivables/kvlcar.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/ui/thread.h"
#include "support/catalog_fixture.h"
#include "support/outcome.h"
#include "support/outside_sql.h"
#include "receivables/applications/payments_on_account.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/receivables.h"

namespace kvl::test::payments_window_test {
namespace {

// Runs the payment window's procedure on a UI thread of its own while the test's thread types,
// presses buttons by caption and reads controls back through the shared server. SetUp leaves one
// client, the settings and the movement types in the tables; a test then adds its documents, calls
// Open, fills the header, lists the documents and edits row amounts. Message boxes are taken with
// Box before the test goes on. The procedure's result passes between the threads through the
// atomic response, so the tables are compared once Finished has seen it.
const std::string kTitle = "Aplicación de  Movimientos";
const std::string kList = "?List";

class PaymentsWindowTest : public CatalogWindowsTest {
 protected:
  void SetUp() override {
    CatalogWindowsTest::SetUp();
    // The tables are opened here for the test's own thread, since the stores below and the later
    // fetches work on them directly. The first one that does not open stops SetUp with its label.
    for (AccessRef t : {Access::KVL01000, Access::KVL00600, Access::KVL00100, Access::KVL00120, Access::KVL01700,
                        Access::KVL01710, Access::KVL01800, Access::KVL01820})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
    // The process date the documents are measured against: 1040 is still listed and 1041 is not.
    GLO.CARFECHA = 1040;
    // The library's confirmations as boxes the test answers.
    carErrors = KvlCarLoad().GlobalErrors();
    // The sink in use is remembered before it is replaced, so TearDown can put it back. Without an
    // error class both steps are skipped.
    if (carErrors) {
      carSink = &carErrors->Sink();
      carErrors->SetSink(&boxes);
    }
    Store(Access::KVL00600, [] {
      IVA.KVL00601 = 3;
      IVA.KVL00602 = "General";
      IVA.KVL00603 = 16;
    });
    // Types 20 and 21, named here by number, are stored further down as well. The gain child of
    // the dollar test comes out with type 20, the number held in KVL01020.
    Store(Access::KVL01000, [] {
      CCAR.KVL01001 = "Numérica";
      CCAR.KVL01011 = 3;
      CCAR.KVL01018 = 1;
      CCAR.KVL01019 = 21;
      CCAR.KVL01020 = 20;
    });
    Store(Access::KVL00100, [] {
      CTE.KVL00101 = 10;
      CTE.KVL00102 = "Cliente 10";
    });
    // The client starts owing 2000, a figure set on its own and not the sum of the documents a
    // test stores. Applying 600 must bring it to 1400.
    Store(Access::KVL00120, [] {
      VCTE.KVL00121 = 10;
      VCTE.KVL00124 = Decimal<11, 2>("2000");
    });
    // Types 1 and 2 are parent charges, in pesos and in dollars. Type 5 is a peso credit that
    // numbers its children after 7, so the next ones are 8 and 9. Type 6 is a dollar credit
    // without numbering, and its children keep folio 0.
    Type(1, "Cargo", 1);
    Type(2, "Cargo", 1, 1);
    Type(5, "Crédito", 0, 0, 1, 7);
    Type(6, "Crédito", 0, 1);
    Type(20, "Cargo", 0);
    Type(21, "Crédito", 0);
  }

  // The sink goes back before the base class tears down, so the error class is not left pointing
  // at the test's boxes.
  void TearDown() override {
    if (carErrors) carErrors->SetSink(carSink);
    CatalogWindowsTest::TearDown();
  }

  static void Type(ULONG id, const char* nature, BYTE parent, BYTE dollars = 0, BYTE consecutive = 0, ULONG last = 0) {
    Store(Access::KVL01700, [&] {
      TMCAR.KVL01701 = id;
      TMCAR.KVL01702 = ("Movimiento " + std::to_string(id)).c_str();
      TMCAR.KVL01703 = nature;
      TMCAR.KVL01704 = parent;
      TMCAR.KVL01710 = dollars;
      TMCAR.KVL01711 = consecutive;
      TMCAR.KVL01712 = last;
    });
  }
  // The balance is written both as the amount and as what is still owed, so a new document has
  // nothing paid. The dollar figure is not derived from the rate: the caller must pass a matching
  // set, such as 1000 pesos, rate 20 and 50 dollars.
  static void Document(ULONG type, ULONG folio, const char* balance, LONG date = 1000, const char* rate = "0",
                       const char* dollars = "0") {
    Store(Access::KVL01800, [&] {
      MPCAR.KVL01801 = 10;
      MPCAR.KVL01802 = type;
      MPCAR.KVL01803 = "A";
      MPCAR.KVL01804 = folio;
      MPCAR.KVL01805 = date;
      MPCAR.KVL01806 = date + 30;
      MPCAR.KVL01808 = Decimal<11, 2>(balance);
      MPCAR.KVL01809 = Decimal<11, 6>(rate);
      MPCAR.KVL01810 = Decimal<11, 2>(dollars);
      MPCAR.KVL01813 = Decimal<11, 2>(balance);
    });
  }
  // Reads KVL01813, the balance an application lowers, from the record buffer that Fetch fills. A
  // document that is not found gives "none", which cannot be mistaken for a balance of 0.00.
  static std::string ParentBalance(ULONG type, ULONG folio) {
    return Fetch(KVL01800::PKMPASEFO, type, "A", folio) ? MPCAR.KVL01813.ToString() : "none";
  }
  static std::string ClientBalance() {
    return Fetch(KVL00120::PKID_CLIENTE, 10, "") ? VCTE.KVL00124.ToString() : "none";
  }
  // The children stored, as "type folio total description".
  static std::vector<std::string> Children() {
    std::vector<std::string> out;
    FileManager& f = *Access::KVL01820;
    // Clearing the buffer and setting the file without a key starts the walk at the first record.
    // Any level other than Benign ends it, so the list is complete only if no read fails.
    f.ClearBuffer();
    f.Set();
    while (f.TryNext() == Level::Benign)
      out.push_back(std::to_string(MHCAR.KVL01825) + " " + std::to_string(MHCAR.KVL01826) + " " +
                    MHCAR.KVL01829.ToString() + " " + std::string(MHCAR.KVL01828.Clip()));
    return out;
  }

  void Open() {
    // Must come before the thread starts. A test that opens the window twice would otherwise find
    // the first run's result here, and Finished would return at once.
    response = -1;
    // The result is copied on the window's thread as soon as the procedure returns, which makes a
    // response of 0 or more mean that the run is over.
    ui::START([this] {
      AplCuenta();
      response = GLOBALRESPONSE;
    });
    ASSERT_TRUE(server->WaitWindow(kTitle));
  }
  // Polls 500 times at 10 ms, about five seconds, and then answers false instead of hanging the
  // test. It relies on the response codes not being negative.
  bool Finished() {
    for (int i = 0; i < 500 && response < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return response >= 0;
  }
  // A null argument leaves its field as it stands, which lets a test complete the header one field
  // at a time. A failed assertion here leaves only this method, not the test that called it.
  void Header(const char* client, const char* type, const char* amount, const char* rate = nullptr) {
    if (client) KVL_OK(server->Type(kTitle, "LOC:CLIENTEN", client));
    if (type) KVL_OK(server->Type(kTitle, "LOC:CONCEPTO", type));
    if (rate) KVL_OK(server->Type(kTitle, "LOC:CAMBIO", rate));
    if (amount) KVL_OK(server->Type(kTitle, "LOC:IMPORTE", amount));
    ASSERT_TRUE(server->Settle());
  }
  // Edits a row's amount: the proposal shown, then what is typed (none:
  // the proposal kept).
  std::string EditRow(int row, const char* typed = nullptr) {
    // Expectations are used because a fatal assertion needs a function that returns void. The
    // proposal is read after the editor has settled and before anything is typed over it.
    EXPECT_TRUE(server->PickRow(kTitle, kList, row).ok);
    EXPECT_TRUE(server->Press(kTitle, "&Modifica").ok);
    EXPECT_TRUE(server->Settle());
    const std::string proposal = Shown(kTitle, "?EdImporte");
    if (typed) { EXPECT_TRUE(server->Type(kTitle, "?EdImporte", typed).ok); }
    EXPECT_TRUE(server->Key(kTitle, ui::key::Enter, "?EdImporte").ok);
    EXPECT_TRUE(server->Settle());
    return proposal;
  }
  // A control the server does not find counts as not disabled.
  bool Disabled(const std::string& control) {
    const auto s = server->State(kTitle, control);
    return s && s->disabled;
  }

  // Written by the window's thread and polled by the test's, hence atomic; -1 means still running.
  std::atomic<int> response{-1};
  ErrorClass* carErrors = nullptr;
  MessageSink* carSink = nullptr;
};

// The header checks in their order, then the fill: open documents up to the
// process date; proposals by the remainder; "&Acepta" only at a remainder of
// 0; the application writes consecutive children and lowers the balances.
TEST_F(PaymentsWindowTest, ChecksFillsProposesAndApplies) {
  // Against a process date of 1040, folios 1 and 2 qualify, folio 3 owes nothing and folio 4 is
  // dated a day late. That gives two rows and a total of 500 + 300 = 800.
  Document(1, 1, "500");
  Document(1, 2, "300", 1040);
  Document(1, 3, "0");
  Document(1, 4, "200", 1041);
  Open();
  struct Step {
    const char* client;
    const char* type;
    const char* amount;
    const char* message;
  };
  // Each step supplies just the field the previous message asked for, so the sequence proves the
  // order of the checks: client, then type, then amount.
  const Step steps[] = {{nullptr, nullptr, nullptr, "La clave del cliente no puede quedar en cero ..."},
                        {"10", nullptr, nullptr, "El concepto de aplicación no puede quedar en cero ..."},
                        {nullptr, "5", nullptr, "El Importe a aplicar no puede ser cero ..."}};
  for (const Step& s : steps) {
    Header(s.client, s.type, s.amount);
    KVL_OK(server->Press(kTitle, "&Busca Movimientos"));
    const ui::ShownMessage box = Box();
    EXPECT_EQ(box.text, s.message);
    EXPECT_EQ(box.caption, "A V I S O");
  }
  EXPECT_EQ(Shown(kTitle, "LOC:NOMBRE"), "Cliente 10");
  EXPECT_EQ(Shown(kTitle, "LOC:STRCON"), "Movimiento 5");
  Header(nullptr, nullptr, "600");
  KVL_OK(server->Press(kTitle, "&Busca Movimientos"));
  ASSERT_TRUE(server->Settle());
  ASSERT_EQ(server->RowCount(kTitle, kList), 2);
  EXPECT_EQ(ListCell(*server, kTitle, 1, 6, kList), "1");
  EXPECT_EQ(ListCell(*server, kTitle, 2, 6, kList), "2");
  EXPECT_EQ(ListCell(*server, kTitle, 1, 9, kList), "500.00");
  EXPECT_EQ(Shown(kTitle, "LOC:SALTOTAL"), "800.00");
  EXPECT_EQ(Shown(kTitle, "LOC:RESTAN"), "600.00");
  EXPECT_TRUE(Disabled("LOC:CLIENTEN"));
  EXPECT_TRUE(Disabled("&Acepta"));
  // The first proposal is the smaller of 500 and 600, which leaves 100. The second is the smaller
  // of 300 and that 100.
  EXPECT_EQ(EditRow(1), "500.00");
  EXPECT_EQ(Shown(kTitle, "LOC:RESTAN"), "100.00");
  EXPECT_TRUE(Disabled("&Acepta"));
  EXPECT_EQ(EditRow(2), "100.00") << "the smaller of the balance and the remainder";
  EXPECT_EQ(Shown(kTitle, "LOC:TOTAL"), "600.00");
  EXPECT_EQ(Shown(kTitle, "LOC:RESTAN"), "0.00");
  EXPECT_EQ(EditRow(2), "0.00") << "no remainder left: 0 proposed";
  // Keeping the proposed 0 replaced the 100 already applied to the row, so that 100 is again to be
  // shared out and must be typed by hand.
  EXPECT_EQ(Shown(kTitle, "LOC:RESTAN"), "100.00");
  EditRow(2, "100");
  ASSERT_FALSE(Disabled("&Acepta"));
  KVL_OK(server->Press(kTitle, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  // Type 5 last used 7, so the two children take 8 and 9. The blank at the end of each text is the
  // separator before an empty description.
  EXPECT_EQ(Children(), (std::vector<std::string>{"5 8 500.00 ", "5 9 100.00 "}));
  EXPECT_EQ(ParentBalance(1, 1), "0.00");
  EXPECT_EQ(ParentBalance(1, 2), "200.00");
  EXPECT_EQ(ClientBalance(), "1400.00");
}

// A value above the payment is refused and set to 0, the editor kept; a
// deleted row leaves its document out; "&Cancela" clears a filled list and
// closes an empty one, nothing written.
TEST_F(PaymentsWindowTest, RefusesAboveThePaymentAndCancels) {
  Document(1, 1, "500");
  Document(1, 2, "300");
  Open();
  Header("10", "5", "900");
  KVL_OK(server->Press(kTitle, "&Busca Movimientos"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->PickRow(kTitle, kList, 1));
  KVL_OK(server->Press(kTitle, "&Modifica"));
  ASSERT_TRUE(server->Settle());
  // The payment is 900, so 1000 is refused, while 900 is accepted below although the document owes
  // only 500.
  KVL_OK(server->Type(kTitle, "?EdImporte", "1000"));
  KVL_OK(server->Key(kTitle, ui::key::Enter, "?EdImporte"));
  const ui::ShownMessage box = Box();
  EXPECT_EQ(box.text, "El importe aplicado es mayor al sugerido...");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kTitle, "?EdImporte"), "0.00");
  KVL_OK(server->Type(kTitle, "?EdImporte", "900"));
  KVL_OK(server->Key(kTitle, ui::key::Enter, "?EdImporte"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(ListCell(*server, kTitle, 1, 10, kList), "900.00") << "not compared with the balance";
  KVL_OK(server->PickRow(kTitle, kList, 2));
  KVL_OK(server->Press(kTitle, "&Elimina"));
  Box("Yes");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->RowCount(kTitle, kList), 1);
  KVL_OK(server->Press(kTitle, "&Cancela"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->RowCount(kTitle, kList), 0);
  EXPECT_EQ(Shown(kTitle, "LOC:NOMBRE"), "");
  EXPECT_FALSE(Disabled("LOC:CLIENTEN"));
  EXPECT_TRUE(server->IsOpen(kTitle));
  KVL_OK(server->Press(kTitle, "&Cancela"));
  ASSERT_TRUE(Finished());
  EXPECT_TRUE(Children().empty());
  EXPECT_EQ(ParentBalance(1, 1), "500.00");
}

// Dollar documents: a dollar type lists only them, in dollars, and needs the
// rate; paid at a higher rate a gain child is written. A pesos type asks for
// the rate at "&Acepta".
TEST_F(PaymentsWindowTest, DollarDocumentsByBothTypes) {
  Document(2, 1, "1000", 1000, "20", "50");
  Document(1, 2, "300");
  Open();
  Header("10", "6", "50");
  KVL_OK(server->Press(kTitle, "&Busca Movimientos"));
  EXPECT_EQ(Box().text, "La cotización de dólar no puede ser cero ...");
  Header(nullptr, nullptr, nullptr, "21");
  KVL_OK(server->Press(kTitle, "&Busca Movimientos"));
  ASSERT_TRUE(server->Settle());
  ASSERT_EQ(server->RowCount(kTitle, kList), 1);
  EXPECT_EQ(ListCell(*server, kTitle, 1, 9, kList), "50.00");
  EXPECT_EQ(EditRow(1), "50.00");
  KVL_OK(server->Press(kTitle, "&Acepta"));
  ASSERT_TRUE(Finished());
  // The payment of 50 dollars at 21 is 1050 pesos, but the document was worth 1000 at 20. The 50
  // over goes to a child of its own, and the document ends at 0.00 instead of below it.
  EXPECT_EQ(Children(), (std::vector<std::string>{"6 0 1050.00 ", "20 0 50.00 Utilidad Cambiaria"}));
  EXPECT_EQ(ParentBalance(2, 1), "0.00");

  // A pesos type over a dollar document.
  Document(2, 3, "400", 1000, "20", "20");
  Open();
  Header("10", "5", "100");
  KVL_OK(server->Press(kTitle, "&Busca Movimientos"));
  ASSERT_TRUE(server->Settle());
  // The dollar document paid in the first run has no balance left, so only the peso document and
  // the new dollar one are listed.
  ASSERT_EQ(server->RowCount(kTitle, kList), 2);
  EXPECT_TRUE(Disabled("LOC:CAMBIO"));
  EditRow(2);  // the dollar document, after the pesos one
  KVL_OK(server->Press(kTitle, "&Acepta"));
  EXPECT_EQ(Box().text, "Registre la cotización de dólar ...");
  ASSERT_TRUE(server->Settle());
  // The rate was closed for a peso type and opens only once "&Acepta" meets an amount on a dollar
  // document without a rate.
  EXPECT_FALSE(Disabled("LOC:CAMBIO"));
  KVL_OK(server->Type(kTitle, "LOC:CAMBIO", "25"));
  KVL_OK(server->Press(kTitle, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  // |100 - 100 / 25 × 20| = 20, a gain: the document lowered by 80.
  EXPECT_EQ(ParentBalance(2, 3), "320.00");
}

// A write refused at the last document: its message, the window closed and
// nothing of the run written.
TEST_F(PaymentsWindowTest, AFailedApplicationShowsItsMessageAndLeavesNothing) {
  Document(1, 1, "500");
  Document(1, 2, "300");
  // The trigger fires for the child of folio 2, when that of folio 1 has already been inserted.
  // SQLite's ABORT undoes only the failing statement, so the empty table expected below shows that
  // the application rolls back its whole run.
  ExecOutside(folder + "Kavrel.db",
              "CREATE TRIGGER refused BEFORE INSERT ON KVL01820 WHEN NEW.KVL01824 = 2 "
              "BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  Open();
  // 800 is exactly 500 + 300. Keeping both proposals therefore leaves no remainder, without which
  // "&Acepta" would stay disabled.
  Header("10", "5", "800");
  KVL_OK(server->Press(kTitle, "&Busca Movimientos"));
  ASSERT_TRUE(server->Settle());
  EditRow(1);
  EditRow(2);
  KVL_OK(server->Press(kTitle, "&Acepta"));
  const ui::ShownMessage box = Box();
  EXPECT_EQ(box.text, "No se pudo actualizar la tabla de movimientos hijos ...");
  EXPECT_EQ(box.caption, "A V I S O");
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_TRUE(Children().empty());
  EXPECT_EQ(ParentBalance(1, 1), "500.00");
  EXPECT_EQ(ClientBalance(), "2000.00");
}

// The report prints the rows with an amount, the payment and the totals.
TEST_F(PaymentsWindowTest, TheReportPrintsTheAppliedRows) {
  Document(1, 1, "500");
  Document(1, 2, "300");
  Open();
  Header("10", "5", "200");
  KVL_OK(server->Press(kTitle, "&Busca Movimientos"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kTitle, "&Reporte"));
  EXPECT_EQ(Box().text, "No hay registros para imprimir  .. ");
  ASSERT_TRUE(server->Settle());
  // The proposal is the smaller of 300 and the payment of 200, so the printed row carries a
  // balance of 300.00 and an amount of 200.00.
  EditRow(2);
  const std::vector<std::string> texts = PrintReport(kTitle);
  EXPECT_TRUE(Has(texts, "Reporte de Aplicación de Movimientos del Cliente Cliente 10"));
  EXPECT_TRUE(Has(texts, "Importe Aplicado:"));
  EXPECT_TRUE(Has(texts, "200.00"));
  EXPECT_TRUE(Has(texts, "Totales:"));
  EXPECT_TRUE(Has(texts, "300.00"));
  EXPECT_FALSE(Has(texts, "500.00")) << "a row without an amount is not printed";
  // The first press empties the filled list and the second closes the window, which lets its
  // thread end before TearDown.
  KVL_OK(server->Press(kTitle, "&Cancela"));
  KVL_OK(server->Press(kTitle, "&Cancela"));
  ASSERT_TRUE(Finished());
}

}  // namespace
}  // namespace kvl::test
