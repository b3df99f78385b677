// The movement form as a user drives it: a purchase entry with its supplier
// required, folio proposed and costs derived; an exit costed at the average
// and short stock refused, the form's other lines of the article counted; a
// posted entry changed, its change cancelled, deleted; a closed date
// refused by the save with the form left open.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>

#include "form_fixture.h"
#include "runtime/abc/error/request.h"
#include "runtime/ui/thread.h"
#include "support/outcome.h"
#include "tables/suppliers.h"
#include "tables/units.h"

namespace kvl {
void UpdateKVL05800();
}

namespace kvl::test::form_test {
namespace {

class MovementFormTest : public MovementFormFixture {
 protected:
  // The form with the request, the movement positioned, on a thread of its own.
  void Open(BYTE request, ULONG number = 0) {
    response = -1;
    ui::START([this, request, number] {
      const OpenTables open({Access::KVL05800});
      if (number && !Fetch(KVL05800::PKID_MOVIMIENTO, number)) return;
      GLOBALREQUEST = request;
      UpdateKVL05800();
      response = GLOBALRESPONSE;
    });
    ASSERT_TRUE(server->WaitWindow(Title(request)));
    ASSERT_TRUE(server->Settle());
  }
  static std::string Title(BYTE request) {
    return request == Request::Insert   ? "Agrega Registro"
           : request == Request::Change ? "Modifica Registro"
           : request == Request::View   ? "Consulta Movimientos"
                                        : "Actualiza KVL05800";
  }
  bool Closed() { return ui::activity::WaitThreadsEnded(std::chrono::seconds(10)); }
  std::string CellAt(const std::string& form, int row, int column) {
    return std::string(text::Clip(text::TrimLeft(server->Cell(form, "?Lista", row, column).text)));
  }
  void Line(const std::string& form, const char* article, const char* quantity, const char* unit = nullptr,
            const char* total = nullptr) {
    KVL_OK(server->Press(form, "&Insert"));
    KVL_OK(server->Type(form, "?EdRefaccion", article));
    KVL_OK(server->Type(form, "?EdCantidad", quantity));
    if (unit) KVL_OK(server->Type(form, "?EdCosto", unit));
    if (total) KVL_OK(server->Type(form, "?EdTotal", total));
    ASSERT_TRUE(server->Settle());
  }
  std::atomic<int> response{-1};
};

TEST_F(MovementFormTest, APurchaseEntryTakesItsSupplierFolioAndCosts) {
  const std::string form = "Agrega Registro";
  Open(Request::Insert);
  KVL_OK(server->Type(form, "AMMOV:KVL05802", "1"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(form, "AMMOV:KVL05807"), "42");
  EXPECT_EQ(server->State(form, "?Proveedor")->required, true);
  // Unit cost and total derive each other; a total typed sets the unit cost.
  Line(form, "5", "4", "10.00");
  EXPECT_EQ(server->Text(form, "?EdTotal").text.find("40.00") != std::string::npos, true);
  KVL_OK(server->Type(form, "?EdTotal", "130.00"));
  KVL_OK(server->Key(form, ui::key::Enter, "?EdTotal"));
  ASSERT_TRUE(server->Settle());
  ASSERT_EQ(server->RowCount(form, "?Lista"), 1);
  EXPECT_EQ(CellAt(form, 1, 5), "Refacción 5");
  EXPECT_EQ(CellAt(form, 1, 9), "32.50");
  EXPECT_EQ(Shown(form, "LOC:TOTAL"), "130.00");
  // The supplier is required by the type.
  KVL_OK(server->Press(form, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(form));
  KVL_OK(server->Type(form, "?Proveedor", "9"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(form, "LOC:TXTCLIENTE"), "Refaccionaria del Norte");
  KVL_OK(server->Press(form, "&Acepta"));
  ASSERT_TRUE(Closed());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(Flag(1), "1 folio 42");
  EXPECT_EQ(LastFolio(1), 42u);
  EXPECT_EQ(LineOf(1, 1), "4.000 32.50 130.00");
  EXPECT_EQ(StockOf(5, 0), "0.000/4.000/0.000 | 0.00/130.00/0.00");
  EXPECT_EQ(LastPurchase(5), "100 32.50 9/");
}

TEST_F(MovementFormTest, AnExitIsCostedAtTheAverageAndShortStockIsRefused) {
  SaveFailure failure;
  ASSERT_TRUE(Insert({.type = 1, .date = 90, .folio = 42, .supplier = 9}, {{5, "3", "10", "30"}}, failure));
  const std::string form = "Agrega Registro";
  Open(Request::Insert);
  KVL_OK(server->Type(form, "AMMOV:KVL05802", "2"));
  ASSERT_TRUE(server->Settle());
  // Quantity beyond the stock: told the stock, the quantity cleared.
  KVL_OK(server->Press(form, "&Insert"));
  KVL_OK(server->Type(form, "?EdRefaccion", "5"));
  KVL_OK(server->Type(form, "?EdCantidad", "4"));
  const ui::ShownMessage shortBox = Box();
  EXPECT_EQ(shortBox.text, "Existencia Actual      3.000, no hay suficiente existencia ...");
  EXPECT_EQ(shortBox.caption, "A V I S O");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(std::string(text::Clip(text::TrimLeft(server->Text(form, "?EdCantidad").text))), "0.000");
  KVL_OK(server->Type(form, "?EdCantidad", "2"));
  KVL_OK(server->Key(form, ui::key::Enter, "?EdCantidad"));
  ASSERT_TRUE(server->Settle());
  ASSERT_EQ(server->RowCount(form, "?Lista"), 1);
  EXPECT_EQ(CellAt(form, 1, 9), "10.00");
  EXPECT_EQ(CellAt(form, 1, 10), "20.00");
  // A second line of the article counts the first: 1 unit is left.
  KVL_OK(server->Press(form, "&Insert"));
  KVL_OK(server->Type(form, "?EdRefaccion", "5"));
  KVL_OK(server->Type(form, "?EdCantidad", "2"));
  EXPECT_EQ(Box().text, "Existencia Actual      1.000, no hay suficiente existencia ...");
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Key(form, ui::key::Esc, "?EdCantidad"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(form, "&Acepta"));
  ASSERT_TRUE(Closed());
  EXPECT_EQ(StockOf(5, 0), "0.000/3.000/2.000 | 0.00/30.00/20.00");
}

// Opening a posted movement writes nothing: closing it cancelled leaves the
// stock as it was, a change replaces its effect, a delete takes it out.
TEST_F(MovementFormTest, APostedEntryIsChangedCancelledAndDeletedThroughTheForm) {
  SaveFailure failure;
  ULONG entry = 0;
  ASSERT_TRUE(Insert({.type = 1, .date = 90, .folio = 42, .supplier = 9}, {{5, "10", "12", "120"}}, failure, &entry));
  ASSERT_TRUE(Insert({.type = 2, .date = 95}, {{5, "4", "0", "0"}}, failure));
  const std::string posted = "0.000/10.000/4.000 | 0.00/120.00/48.00";
  ASSERT_EQ(StockOf(5, 0), posted);

  const std::string form = "Modifica Registro";
  Open(Request::Change, entry);
  EXPECT_EQ(StockOf(5, 0), posted);  // nothing taken out while open
  EXPECT_EQ(server->State(form, "AMMOV:KVL05802")->disabled, true);
  ChangeFirstLine(form, "6", "15.00");
  EXPECT_EQ(CellAt(form, 1, 10), "90.00");
  // "&Insert" adds nothing to a stored movement.
  KVL_OK(server->Press(form, "&Insert"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->RowCount(form, "?Lista"), 1);
  KVL_OK(server->Press(form, "&Cancela"));
  if (server->PendingMessage()) Box("Yes");
  ASSERT_TRUE(Closed());
  EXPECT_NE(response, Response::Completed);
  EXPECT_EQ(StockOf(5, 0), posted);
  EXPECT_EQ(LineOf(entry, 1), "10.000 12.00 120.00");

  Open(Request::Change, entry);
  ChangeFirstLine(form, "6", "15.00");
  KVL_OK(server->Press(form, "&Acepta"));
  ASSERT_TRUE(Closed());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(LineOf(entry, 1), "6.000 15.00 90.00");
  EXPECT_EQ(StockOf(5, 0), "0.000/6.000/4.000 | 0.00/90.00/60.00");

  // A delete asks, then takes the effect out and re-costs the rest.
  response = -1;
  ui::START([this, entry] {
    const OpenTables open({Access::KVL05800});
    if (!Fetch(KVL05800::PKID_MOVIMIENTO, entry)) return;
    GLOBALREQUEST = Request::Delete;
    UpdateKVL05800();
    response = GLOBALRESPONSE;
  });
  ASSERT_TRUE(server->WaitDialog());
  Box("Yes");
  ASSERT_TRUE(Closed());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(Flag(entry), "none");
  EXPECT_EQ(StockOf(5, 0), "0.000/0.000/4.000 | 0.00/0.00/0.00");
}

TEST_F(MovementFormTest, TheSaveRefusesADateOnTheCloseAndTheFormStaysOpen) {
  Store(Access::KVL05300, [] {
    ALM.KVL05301 = 0;
    ALM.KVL05303 = 100;
  });
  const std::string form = "Agrega Registro";
  Open(Request::Insert);
  KVL_OK(server->Type(form, "AMMOV:KVL05802", "2"));
  KVL_OK(server->Press(form, "&Acepta"));
  const ui::ShownMessage closed = Box();
  EXPECT_EQ(closed.text, movement::kClosed);
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(form));
  KVL_OK(server->Press(form, "&Cancela"));
  if (server->PendingMessage()) Box("Yes");
  ASSERT_TRUE(Closed());
  EXPECT_EQ(Count(Access::KVL05800), 0);
}

// The type decides between supplier and equipment: a plain exit clears the
// supplier and opens the equipment kind; the drop list shows the nouns and
// the movement stores the fixed word; a unit written off is refused on a
// new movement with the noun in the message.
TEST_F(MovementFormTest, AnExitNamesAUnitByTheNounAndStoresTheFixedWord) {
  GLO.NOMBRES[1] = "Tractor";
  GLO.NOMBRES[2] = "Caja";
  StoreMovementType({.id = 3, .name = "Salida a unidad", .nature = "Salida", .values = 0, .order = 1});
  Store(Access::KVL03210, [] {
    UNI.KVL03211 = 7;
    UNI.KVL03212 = "T-07";
  });
  Store(Access::KVL03210, [] {
    UNI.KVL03211 = 8;
    UNI.KVL03212 = "T-08";
    UNI.KVL03232 = 90;
  });
  const std::string form = "Agrega Registro";
  Open(Request::Insert);
  KVL_OK(server->Type(form, "AMMOV:KVL05802", "1"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->State(form, "Tipo de Equipo:")->disabled);
  EXPECT_FALSE(server->State(form, "?Proveedor")->disabled);
  KVL_OK(server->Type(form, "?Proveedor", "9"));
  // A plain exit: no supplier, the kind open, the id closed until a kind.
  KVL_OK(server->Type(form, "AMMOV:KVL05802", "3"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->State(form, "?Proveedor")->disabled);
  EXPECT_EQ(Shown(form, "LOC:TXTCLIENTE"), "");
  EXPECT_FALSE(server->State(form, "Tipo de Equipo:")->disabled);
  EXPECT_TRUE(server->State(form, "AMMOV:KVL05812")->disabled);
  KVL_OK(server->PickEntry(form, "Tipo de Equipo:", "Tractor"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->State(form, "AMMOV:KVL05812")->disabled);
  KVL_OK(server->Type(form, "AMMOV:KVL05812", "8"));
  const ui::ShownMessage dropped = Box();
  EXPECT_EQ(dropped.text, "Tractor tiene asignada fecha de baja ...");
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Type(form, "AMMOV:KVL05812", "7"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(form, "LOC:TXTEQUIPO"), "T-07");
  KVL_OK(server->Press(form, "&Acepta"));
  ASSERT_TRUE(Closed());
  FileManager& f = *Access::KVL05800;
  f.Open();
  ASSERT_TRUE(Fetch(KVL05800::PKID_MOVIMIENTO, 1));
  EXPECT_EQ(std::string(AMMOV.KVL05811.Clip()), "Unidades");
  EXPECT_EQ(AMMOV.KVL05812, 7u);
  EXPECT_EQ(AMMOV.KVL05805, 0u);
  f.Close();
}

// With alphanumeric article keys the line takes the key in its own cell,
// and the stock record is the key's.
TEST_F(MovementFormTest, AlphanumericArticleKeysTakeTheKeyCell) {
  Empty(Access::KVL05000);
  Settings("Alfanumérica", 0, 0);
  StoreArticle(0, "FIL-1", "Filtro de aire");
  StoreMovementType({.id = 4, .name = "Ajuste", .nature = "Entrada", .order = 1});
  const std::string form = "Agrega Registro";
  Open(Request::Insert);
  KVL_OK(server->Type(form, "AMMOV:KVL05802", "4"));
  KVL_OK(server->Press(form, "&Insert"));
  EXPECT_FALSE(static_cast<bool>(server->Type(form, "?EdRefaccion", "1")));
  KVL_OK(server->Type(form, "?EdRefaccionAlfa", "FIL-1"));
  KVL_OK(server->Type(form, "?EdCantidad", "2"));
  KVL_OK(server->Type(form, "?EdCosto", "5.00"));
  KVL_OK(server->Key(form, ui::key::Enter, "?EdTotal"));
  ASSERT_TRUE(server->Settle());
  ASSERT_EQ(server->RowCount(form, "?Lista"), 1);
  EXPECT_EQ(CellAt(form, 1, 4), "FIL-1");
  EXPECT_EQ(CellAt(form, 1, 5), "Filtro de aire");
  KVL_OK(server->Press(form, "&Acepta"));
  ASSERT_TRUE(Closed());
  EXPECT_EQ(LineOf(1, 1), "2.000 5.00 10.00");
  EXPECT_EQ(StockOf(0, 0, "FIL-1"), "0.000/2.000/0.000 | 0.00/10.00/0.00");
}

// An article written off before the movement's date is refused as its
// cell is left, the editor kept on it; one written off on that date passes.
TEST_F(MovementFormTest, AWrittenOffArticleIsRefusedAsItsCellIsLeft) {
  StoreArticle(6, "", "Balata vieja", [] { ART.KVL05114 = 99; });
  StoreArticle(7, "", "Banda del día", [] { ART.KVL05114 = 100; });
  struct Case {
    const char* article;
    bool refused;
  };
  for (const Case& c : {Case{"6", true}, Case{"7", false}, Case{"5", false}}) {
    SCOPED_TRACE(c.article);
    const std::string form = "Agrega Registro";
    Open(Request::Insert);
    KVL_OK(server->Type(form, "AMMOV:KVL05802", "1"));
    KVL_OK(server->Press(form, "&Insert"));
    KVL_OK(server->Type(form, "?EdRefaccion", c.article));
    if (c.refused) {
      const ui::ShownMessage box = Box();
      EXPECT_EQ(box.text, "La refacción esta dada de baja ...");
      EXPECT_EQ(box.caption, "A V I S O");
    }
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(server->PendingMessage().has_value());
    EXPECT_EQ(server->HasFocus(form, "?EdRefaccion"), c.refused);
    KVL_OK(server->Key(form, ui::key::Esc, c.refused ? "?EdRefaccion" : "?EdCantidad"));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Press(form, "&Cancela"));
    if (server->PendingMessage()) Box("Yes");
    ASSERT_TRUE(Closed());
  }
}

// A movement viewed: "&Acepta" only closes the window, cancelled.
TEST_F(MovementFormTest, AcceptingAViewedMovementClosesIt) {
  SaveFailure failure;
  ULONG entry = 0;
  ASSERT_TRUE(Insert({.type = 1, .date = 90, .folio = 42, .supplier = 9}, {{5, "3", "10", "30"}}, failure, &entry));
  Open(Request::View, entry);
  EXPECT_TRUE(server->State("Consulta Movimientos", "&Insert")->disabled);
  KVL_OK(server->Press("Consulta Movimientos", "&Acepta"));
  ASSERT_TRUE(Closed());
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_EQ(LineOf(entry, 1), "3.000 10.00 30.00");
}

}  // namespace
}  // namespace kvl::test
