// The service order form as a user meets it: the service type switching the
// order between collaborator and supplier; a tyre refused in its cell with
// the boxes of its checks, then a tyre that passes primed from the tyre and
// the header; a stored order keeping its dates; a delivered line neither
// changed nor removed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "tests/tservice/tservice_fixture.h"

namespace kvl::test::order_form_test {
namespace {

// Drives the service order window from the test thread while the form itself runs on a thread
// begun by ui::START. Each test first stores its records, then Open calls the form to insert or
// change, and the test types, presses, answers boxes and reads what is shown. Settle comes between
// an action and the reading of its effect, because the form works on the other thread. The form's
// answer comes back through the shared response, and only after Finished sees it are the tables
// read for what was saved.
const std::string kAdd = "Agrega Orden de Servicio", kChange = "Modifica Orden de Servicio";

class OrderForm : public ServiceTest {
 protected:
  // The records cover both sides of each check: an internal and an external service type with a
  // party for each, and one tyre in store beside one mounted.
  void SetUp() override {
    ServiceTest::SetUp();
    StoreSupplierKind("Numérica");
    StoreSupplier(5, "", "Llantera del Norte");
    Store(Access::KVL01600, [] {
      COL.KVL01601 = 3;
      COL.KVL01602 = "Juan Pérez";
    });
    StoreServiceType(1, "Reparación", "Cualquiera", "Interno");
    StoreServiceType(2, "Renovado", "En Almacén", "Externo");
    StoreUnit(4, "U-12");
    StoreTyre({.id = 1, .serial = "S-1", .economic = "E-1"});
    StoreTyre({.id = 2, .serial = "S-2", .economic = "E-2"});
    // Mounted on unit 4, stored above as "U-12", which is the name the refusal message must show.
    StoreMounting(2, "Unidad", 4);
    // Tyre 1's last measured depth.
    Access::KVL04100->Open();
    // The fetch brings tyre 1's record into LLAN, so that Update changes the depth alone and
    // leaves the rest as stored.
    ASSERT_TRUE(Fetch(KVL04100::PKID_LLANTA, {1}));
    LLAN.KVL04120 = 14;
    ASSERT_EQ(Access::KVL04100->Update(), Level::Benign);
    Access::KVL04100->Close();
  }
  // The order number counts only when the request is not an insert. The response goes back to -1
  // before the thread starts, so that Finished cannot take the answer of an earlier call.
  void Open(BYTE request, ULONG order = 0) {
    response = -1;
    // The request and the order are captured by value because Open returns while the form is still
    // running. The manager is looked up inside, since each thread has managers of its own.
    ui::START([this, request, order] {
      FileManager& orders = *Access::KVL04800;
      orders.Open();
      orders.ClearBuffer();
      if (request == Request::Insert) {
        orders.PrimeRecord();
      } else {
        MMOVL.KVL04801 = order;
        orders.TryFetch(KVL04800::PKORDEN);
      }
      response = CallWithRequest(request, UpdateKVL04800);
      orders.Close();
    });
  }
  // Waits up to about 5 seconds (500 rounds of 10 ms) and returns false if the form has not
  // answered by then.
  bool Finished() {
    for (int i = 0; i < 500 && response < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return response >= 0;
  }
  // False also when no state is found for the control, so a false answer alone does not show that
  // the control exists.
  bool Disabled(const std::string& title, const std::string& control) {
    auto s = server->State(title, control);
    return s && s->disabled;
  }
  // An ASSERT that fails here leaves only this helper; the calling test goes on.
  void Enter(const std::string& title, const std::string& cell, const std::string& value) {
    KVL_OK(server->Type(title, cell, value));
    KVL_OK(server->Key(title, ui::key::Enter, cell));
    ASSERT_TRUE(server->Settle());
  }
  // Written by the form's thread and read by the test's, hence atomic; -1 means no answer yet.
  std::atomic<int> response{-1};
};

TEST_F(OrderForm, TheTypeSwitchesThePartyAndATyreIsCheckedThenPrimed) {
  Open(Request::Insert);
  ASSERT_TRUE(server->WaitWindow(kAdd));
  ASSERT_TRUE(server->Settle());
  const std::string today = Format(GLO.KVLFECHA, Picture::Of("@d06b"));
  EXPECT_EQ(Shown(kAdd, "Fecha de Operación:"), today);
  EXPECT_EQ(Shown(kAdd, "Fecha de Promesa:"), today);
  // Internal: the collaborator is asked, the supplier closed.
  KVL_OK(server->Type(kAdd, "Tipo de Servicio:", "1", ui::key::Enter));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(Disabled(kAdd, "Colaborador:"));
  EXPECT_TRUE(Disabled(kAdd, "?Proveedor"));
  // Gives the switch to external something to clear: without the 3, the "0" expected below would
  // prove nothing.
  KVL_OK(server->Type(kAdd, "Colaborador:", "3", ui::key::Enter));
  ASSERT_TRUE(server->Settle());
  // External: the collaborator cleared and closed.
  KVL_OK(server->Type(kAdd, "Tipo de Servicio:", "2", ui::key::Enter));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(Disabled(kAdd, "Colaborador:"));
  EXPECT_FALSE(Disabled(kAdd, "?Proveedor"));
  EXPECT_EQ(Shown(kAdd, "Colaborador:"), "0");
  KVL_OK(server->Type(kAdd, "?Proveedor", "5", ui::key::Enter));
  KVL_OK(server->Type(kAdd, "Costo Unitario:", "250.50", ui::key::Enter));
  ASSERT_TRUE(server->Settle());

  // The supplier and the cost were taken with no box raised and no other window opened over the
  // form.
  ASSERT_FALSE(server->PendingMessage()) << Box().text;
  EXPECT_EQ(server->Titles(), std::vector<std::string>{kAdd});
  // The mounted tyre is refused in its cell; the one in store is primed.
  KVL_OK(server->Press(kAdd, "?Lista:Agrega"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Type(kAdd, "?EdLlanta", "2"));
  // The box stands while the cell is taken.
  (void)server->Key(kAdd, ui::key::Enter, "?EdLlanta");
  const ui::ShownMessage box = Box();
  EXPECT_EQ(box.text, "La llanta esta montada, Unidad U-12");
  EXPECT_EQ(box.caption, "A V I S O");
  ASSERT_TRUE(server->Settle());
  Enter(kAdd, "?EdLlanta", "1");
  // One row, not two: tyre 1 went into the cell that refused tyre 2.
  ASSERT_EQ(server->RowCount(kAdd, "?Lista"), 1);
  EXPECT_EQ(text::Trimmed(server->Cell(kAdd, "?Lista", 1, 3).text), "E-1");
  EXPECT_EQ(text::Trimmed(server->Cell(kAdd, "?Lista", 1, 4).text), "14") << "the tyre's last depth";
  EXPECT_EQ(text::Trimmed(server->Cell(kAdd, "?Lista", 1, 5).text), "250.50") << "the header's cost";
  // A changed depth stays when the tyre cell is taken again.
  KVL_OK(server->PickRow(kAdd, "?Lista", 1));
  KVL_OK(server->Press(kAdd, "?Lista:Modifica"));
  KVL_OK(server->Type(kAdd, "?EdProf", "11"));
  KVL_OK(server->Key(kAdd, ui::key::Enter, "?EdProf"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kAdd, "?Lista:Modifica"));
  // The same tyre again. If its depth were primed anew, the cell would go back from 11 to 14.
  Enter(kAdd, "?EdLlanta", "1");
  EXPECT_EQ(text::Trimmed(server->Cell(kAdd, "?Lista", 1, 4).text), "11");

  KVL_OK(server->Press(kAdd, "&Acepta"));
  // The form ends only after this question is answered, so Box comes before Finished.
  const ui::ShownMessage offer = Box("No");
  EXPECT_EQ(offer.text, "¿ Desea imprimir la orden de servicio ?");
  EXPECT_EQ(offer.caption, "CONFIRMACION");
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  // One text for each stored line: tyre, depth, cost, and 1 when the line's date is today's.
  const std::vector<std::string> lines = Rows<std::string>(Access::KVL04810, KVL04810::PKDETALLE, [] {
    return std::to_string(DMOVL.KVL04812) + " " + std::to_string(DMOVL.KVL04813) + " " +
           std::string(Format(DMOVL.KVL04814, Picture::Of("@n-14.2"))) + " " +
           std::to_string(DMOVL.KVL04815 == static_cast<ULONG>(GLO.KVLFECHA));
  });
  ASSERT_EQ(lines.size(), 1u);
  // The picture is 14 wide, so 250.50 has 8 blanks before it, and the separator makes 9.
  EXPECT_EQ(text::Trimmed(lines[0]), "1 11         250.50 1");
}

TEST_F(OrderForm, AStoredOrderKeepsItsDatesAndItsDeliveredLine) {
  StoreTyre({.id = 6, .serial = "S-6", .economic = "E-6"});
  StoreOrder(12, 1, 3);
  StoreLine(12, 1);
  // Tyre 6 is already delivered by receipt 1 and shows as row 2, the row both buttons are tried
  // on.
  StoreLine(12, 6, Date(3, 3, 2026), 1);
  Open(Request::Change, 12);
  ASSERT_TRUE(server->WaitWindow(kChange));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kChange, "Fecha de Operación:"), Format(Date(3, 1, 2026), Picture::Of("@d06b")));
  ASSERT_EQ(server->RowCount(kChange, "?Lista"), 2);
  for (const char* button : {"?Lista:Modifica", "?Lista:Elimina"}) {
    KVL_OK(server->PickRow(kChange, "?Lista", 2));
    KVL_OK(server->Press(kChange, button));
    EXPECT_EQ(Box().text, tservice::kDeliveredLine) << button;
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(server->RowCount(kChange, "?Lista"), 2);
  }
  KVL_OK(server->Press(kChange, "&Acepta"));
  EXPECT_EQ(Box("No").text, "¿ Desea imprimir la orden de servicio ?");
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  // Read back from the table: the dates must still be 1 and 5 March as StoreOrder wrote them, not
  // today's as on a new order.
  Access::KVL04800->Open();
  ASSERT_TRUE(Fetch(KVL04800::PKORDEN, {12}));
  EXPECT_EQ(MMOVL.KVL04802, static_cast<ULONG>(Date(3, 1, 2026)));
  EXPECT_EQ(MMOVL.KVL04803, static_cast<ULONG>(Date(3, 5, 2026)));
  Access::KVL04800->Close();
}

// A line goes after the standard question, answered no and then yes; the
// save shows "Grabando..." while it writes the lines.
TEST_F(OrderForm, ALineGoesAfterTheQuestionAndTheSaveShowsItsWindow) {
  StoreTyre({.id = 6, .serial = "S-6", .economic = "E-6"});
  StoreOrder(12, 1, 3);
  StoreLine(12, 1);
  // Not delivered this time, so the delete button reaches the question instead of the refusal.
  StoreLine(12, 6);
  Open(Request::Change, 12);
  ASSERT_TRUE(server->WaitWindow(kChange));
  ASSERT_TRUE(server->Settle());
  ASSERT_EQ(server->RowCount(kChange, "?Lista"), 2);
  // The "No" round must leave row 2 in place, since the "Yes" round picks it again.
  for (const char* answer : {"No", "Yes"}) {
    SCOPED_TRACE(answer);
    KVL_OK(server->PickRow(kChange, "?Lista", 2));
    KVL_OK(server->Press(kChange, "?Lista:Elimina"));
    const ui::ShownMessage question = Box(answer);
    EXPECT_EQ(question.text, "¿ Está seguro que desea eliminar el registro seleccionado ?");
    EXPECT_EQ(question.caption, "CONFIRMACION");
    ASSERT_TRUE(server->Settle());
  }
  EXPECT_EQ(server->RowCount(kChange, "?Lista"), 1);
  // Counted before the acceptance, so that only windows opened by the save are compared.
  const std::size_t opened = server->Opened().size();
  KVL_OK(server->Press(kChange, "&Acepta"));
  EXPECT_EQ(Box("No").text, "¿ Desea imprimir la orden de servicio ?");
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(SmallWindowsSince(*server, opened), (std::vector<std::string>{"Grabando..."}));
  EXPECT_EQ(Rows<ULONG>(Access::KVL04810, KVL04810::PKDETALLE, [] { return DMOVL.KVL04812; }),
            (std::vector<ULONG>{1}));
}

}  // namespace
}  // namespace kvl::test
