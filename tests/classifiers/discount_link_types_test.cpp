// Discount types and link types kept through their lists, forms and reports:
// percentages of any sign and size, the link kind's choices, duplicates and
// deletions refused, a changed id carried to what refers to it, the pickers.
#include <gtest/gtest.h>

#include "catalog_fixture.h"
#include "common/parties/discount_link_types.h"
#include "tables/clients.h"
#include "tables/control.h"
#include "tables/suppliers.h"

namespace kvl::test::discount_link_types_test {
namespace {

const std::string kDiscounts = "Tipos de Descuento", kLinks = "Tipos de Enlace";

// The helpers put rows in through the test thread's own managers, so a test can set up a catalog
// and the rows that refer to it without driving the forms.
class DiscountLinkTypesTest : public ClassifierWindowsTest {
 protected:
  // Sets only the first of the five percentages, read from decimal text. The insert is expected to
  // succeed, so an id or description already stored fails the test here and not later.
  void StoreDiscount(ULONG id, const std::string& description, const char* first = "0") {
    Store(Access::KVL00300, [&] {
      DCTO.KVL00301 = id;
      DCTO.KVL00302 = description;
      DCTO.KVL00303 = Decimal<5, 2>(first);
    });
  }
  void StoreLinkType(ULONG id, const std::string& name, const std::string& kind) {
    Store(Access::KVL00200, [&] {
      TENL.KVL00201 = id;
      TENL.KVL00202 = name;
      TENL.KVL00203 = kind;
    });
  }
  // A row of table whose field refers to id (its other fields filled).
  void StoreReferring(const AccessRef& table, const char* field, ULONG id) {
    Store(table, [&] {
      FileManager& f = *table;
      // Filling comes first because it writes the whole record; done after setInt, it would
      // overwrite the reference this row exists for.
      FillRecord(f.Desc(), f.Buffer());
      // FieldNumber counts from 1 and the fields vector from 0, hence the minus one. Going by
      // field name lets one helper serve tables with different layouts.
      f.Stored().fields[static_cast<std::size_t>(f.FieldNumber(field) - 1)].setInt(f.Buffer(), id);
    });
  }
  // How many rows of table refer to id through field.
  int Referring(const AccessRef& table, const char* field, ULONG id) {
    FileManager& f = *table;
    f.Open();
    int n = 0;
    const storage::FieldDesc& d = f.Stored().fields[static_cast<std::size_t>(f.FieldNumber(field) - 1)];
    // Each comparison adds 1 or 0. The scan stops at the first result that is not Benign, normally
    // the end of the table, and the id is widened so that both sides compare as signed 64-bit
    // numbers.
    for (f.Set(); f.TryNext() == Level::Benign;) n += d.getInt(f.Buffer()) == static_cast<std::int64_t>(id);
    f.Close();
    return n;
  }
};

TEST_F(DiscountLinkTypesTest, DiscountPercentagesOfAnySignShownWithPercentAndBlankWhenZeroInTheReport) {
  ui::START(BrowseKVL00300);
  ASSERT_TRUE(server->WaitWindow(kDiscounts));
  // The five percentages stand under two column groups.
  const auto model = server->Snapshot(kDiscounts);
  ASSERT_TRUE(model);
  const ui::Control* list = ui::FindControl(model->controls, catalog::kListControl);
  ASSERT_TRUE(list);
  std::vector<std::string> groups;
  for (const ui::Column& c : list->columns) groups.push_back(c.group);
  // One entry per column: two columns outside any group, then three percentages under the first
  // heading and two under the second.
  EXPECT_EQ(groups, (std::vector<std::string>{"", "", "Descuentos", "Descuentos", "Descuentos", "Desctos por P.P.",
                                              "Desctos por P.P."}));

  const std::string add = "Agrega Tipo de Descuento";
  KVL_OK(server->Press(kDiscounts, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(add));
  EXPECT_EQ(Shown(add, "Clave:"), "1");
  // An untouched percentage shows as 0.00% in the form, unlike in the report further down, where a
  // zero prints blank.
  for (const char* f : {"DCTO:KVL00303", "DCTO:KVL00304", "DCTO:KVL00305", "DCTO:KVL00306", "DCTO:KVL00307"})
    EXPECT_EQ(Shown(add, f), "0.00%") << f;
  KVL_OK(server->Type(add, "Descripción:", "Mayoreo"));
  // A negative value and, next, one above 100 are typed to show that neither is refused or
  // clipped. KVL00305 is left alone, to be stored as zero.
  KVL_OK(server->Type(add, "DCTO:KVL00303", "-5.5"));
  KVL_OK(server->Type(add, "DCTO:KVL00304", "150"));
  KVL_OK(server->Type(add, "DCTO:KVL00307", "2.25"));
  KVL_OK(server->Press(add, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kDiscounts));
  ASSERT_TRUE(server->Settle());
  // A refused record leaves its form open, as the duplicate below does, so a closed form shows
  // that this one was accepted.
  ASSERT_FALSE(server->IsOpen(add));
  // Read leaves the record it found in DCTO, and the checks that follow look at those fields.
  // Another read or store on this table in between would replace them.
  ASSERT_TRUE(Read(Access::KVL00300, KVL00300::PKID_TIPODESCUENTO, [] { DCTO.KVL00301 = 1; }));
  EXPECT_EQ(DCTO.KVL00303.ToString(), "-5.50");
  EXPECT_EQ(DCTO.KVL00304.ToString(), "150.00");
  EXPECT_EQ(DCTO.KVL00305.ToString(), "0.00");
  EXPECT_EQ(DCTO.KVL00307.ToString(), "2.25");
  // Columns 1 and 2 hold no percentage, so KVL00303 stands in column 3, KVL00304 in column 4 and
  // KVL00305 in column 5.
  EXPECT_EQ(Cell(kDiscounts, "?Browse:1", 1, 3), "-5.50%");
  EXPECT_EQ(Cell(kDiscounts, "?Browse:1", 1, 4), "150.00%");
  EXPECT_EQ(Cell(kDiscounts, "?Browse:1", 1, 5), "0.00%");

  // A repeated description is refused naming its key.
  KVL_OK(server->Press(kDiscounts, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(add));
  KVL_OK(server->Type(add, "Descripción:", "Mayoreo"));
  KVL_OK(server->Press(add, "&Acepta"));
  const ui::ShownMessage duplicate = Box();
  EXPECT_EQ(duplicate.text, "Agregar este registro crearía un duplicado en la llave: Por Descripción");
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(add, "&Cancela"));
  // Cancelling a form with typed text may ask for confirmation, so the box is answered only when
  // there is one.
  if (server->PendingMessage()) KVL_OK(server->Answer("Yes"));
  ASSERT_TRUE(server->WaitWindow(kDiscounts));
  ASSERT_TRUE(server->Settle());

  const std::vector<std::string> page = PrintReport(kDiscounts, "Preliminar");
  EXPECT_TRUE(Has(page, "Reporte de tipos de descuento en orden numérico"));
  EXPECT_TRUE(Has(page, "-5.50%"));
  EXPECT_TRUE(Has(page, "150.00%"));
  EXPECT_TRUE(Has(page, "2.25%"));
  // This counts on Has comparing whole texts: 150.00% is on the same page and ends in 0.00%, so a
  // search for part of a text would find it.
  EXPECT_FALSE(Has(page, "0.00%")) << "zero percentages print blank";
  Close(kDiscounts);
}

// Deleting a catalog row something refers to is refused naming that file;
// a changed id is carried to the rows that refer to it.
TEST_F(DiscountLinkTypesTest, ReferredRowsStayAndTakeAChangedId) {
  struct Case {
    const char* what;
    // Kept as a plain function pointer, so a case can both start its list and be told apart by
    // comparing it.
    void (*list)();
    std::string title, change;
    AccessRef referring;
    const char* field;
    const char* file;
  };
  const Case cases[] = {
      {"discount type in a client's terms", BrowseKVL00300, kDiscounts, "Modifica Tipo de Descuento",
       Access::KVL00120, "KVL00127", "KVL00120"},
      {"link type of a client's link", BrowseKVL00200, kLinks, "Modifica Tipo de Enlace", Access::KVL00110,
       "KVL00112", "KVL00110"},
      {"link type of a supplier's link", BrowseKVL00200, kLinks, "Modifica Tipo de Enlace", Access::KVL00410,
       "KVL00412", "KVL00410"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one database, and an earlier one leaves its catalog row under id 7 with a
    // row referring to it. Clearing all five tables keeps the counts and the single list row
    // exact.
    Empty({Access::KVL00300, Access::KVL00200, Access::KVL00120, Access::KVL00110, Access::KVL00410});
    StoreDiscount(1, "Mayoreo");
    StoreLinkType(1, "Oficina", "Teléfono");
    StoreReferring(c.referring, c.field, 1);
    ui::START(c.list);
    ASSERT_TRUE(server->WaitWindow(c.title));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Press(c.title, "&Elimina"));
    EXPECT_EQ(Box("Yes").caption, "Confirmar Eliminación");
    // Two boxes come in turn: the confirmation, answered Yes above, and then the refusal. Reading
    // them in the other order would check the wrong caption.
    const ui::ShownMessage refused = Box();
    EXPECT_EQ(refused.caption, "Error de integridad referencial al eliminar un registro");
    EXPECT_NE(refused.text.find(c.file), std::string::npos) << refused.text;
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(server->RowCount(c.title, "?Browse:1"), 1);

    KVL_OK(server->Press(c.title, "&Modifica"));
    ASSERT_TRUE(server->WaitWindow(c.change));
    // The two forms label their id differently, so the prompt depends on the list under test.
    KVL_OK(server->Type(c.change, c.list == BrowseKVL00300 ? "Clave:" : "Identificador:", "7"));
    KVL_OK(server->Press(c.change, "&Acepta"));
    ASSERT_TRUE(server->WaitWindow(c.title));
    ASSERT_TRUE(server->Settle());
    // Two of the cases open a list with the same title, so this one is closed before the next
    // starts; otherwise the wait for the window could find the old one.
    Close(c.title);
    // One row under 7 and none under 1 together prove that the reference was moved, not copied or
    // left behind.
    EXPECT_EQ(Referring(c.referring, c.field, 7), 1);
    EXPECT_EQ(Referring(c.referring, c.field, 1), 0);
  }
}

TEST_F(DiscountLinkTypesTest, LinkTypeKindChosenFromItsListAndReportedInTheListsOrder) {
  StoreLinkType(1, "Oficina", "Teléfono");
  StoreLinkType(2, "Correo", "E-mail");
  ui::START(BrowseKVL00200);
  ASSERT_TRUE(server->WaitWindow(kLinks));
  const std::string add = "Agrega Tipo de Enlace";
  KVL_OK(server->Press(kLinks, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(add));
  // Ids 1 and 2 are taken, so the form proposes 3.
  EXPECT_EQ(Shown(add, "Identificador:"), "3");
  EXPECT_EQ(Shown(add, "Tipo de Enlace:"), "Teléfono");
  KVL_OK(server->Type(add, "Descripción:", "Facturas"));
  KVL_OK(server->PickEntry(add, "Tipo de Enlace:", "E-mail"));
  KVL_OK(server->Press(add, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kLinks));
  ASSERT_TRUE(server->Settle());
  ASSERT_FALSE(server->IsOpen(add));
  ASSERT_TRUE(Read(Access::KVL00200, KVL00200::PKID_TIPOENLACE, [] { TENL.KVL00201 = 3; }));
  EXPECT_EQ(text::Clip(TENL.KVL00203.View()), "E-mail");
  // In id order the kinds belong to Oficina, Correo and the new Facturas.
  EXPECT_EQ(Column(kLinks, "?Browse:1", 3), (std::vector<std::string>{"Teléfono", "E-mail", "E-mail"}));

  // A name already taken is refused, whatever the kind.
  KVL_OK(server->Press(kLinks, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(add));
  // Correo is stored as E-mail while a new form starts at Teléfono, so the kinds differ and the
  // name alone causes the refusal.
  KVL_OK(server->Type(add, "Descripción:", "Correo"));
  KVL_OK(server->Press(add, "&Acepta"));
  EXPECT_EQ(Box().text, "Agregar este registro crearía un duplicado en la llave: Por Nombre");
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(add, "&Cancela"));
  if (server->PendingMessage()) KVL_OK(server->Answer("Yes"));
  ASSERT_TRUE(server->WaitWindow(kLinks));

  // Second tab with a filter: the rows it lets through, by name.
  KVL_OK(server->PickTab(kLinks, "&2) Por Descripción"));
  KVL_OK(server->Type(kLinks, "Descripción:", "c"));
  ASSERT_TRUE(server->Settle());
  // The filter matches anywhere in the name and ignores case: the C of Correo, the c inside
  // Facturas and Oficina. The order is by name, where by id it would be Oficina, Correo, Facturas.
  EXPECT_EQ(Column(kLinks, "?Browse:1", 2), (std::vector<std::string>{"Correo", "Facturas", "Oficina"}));
  // Only Facturas contains these letters, so the report can be checked for leaving out the other
  // two rows.
  KVL_OK(server->Type(kLinks, "Descripción:", "ur"));
  ASSERT_TRUE(server->Settle());
  const std::vector<std::string> page = PrintReport(kLinks, "Preliminar");
  EXPECT_TRUE(Has(page, "Reporte de tipos de enlace en orden alfabético"));
  EXPECT_TRUE(Has(page, "Facturas"));
  EXPECT_FALSE(Has(page, "Oficina"));
  EXPECT_FALSE(Has(page, "Correo"));
  Close(kLinks);
}

// As pickers opened by a user who is no supervisor: the option asked is the
// menu item's text; refused, select and close still work.
TEST_F(DiscountLinkTypesTest, PickersAskTheMenuItemsOptionAndHandTheRowBack) {
  struct Case {
    const char* what;
    void (*list)();
    std::string title;
    const char* granted;  // option granted; null: none
    bool refused;
  };
  // The first two cases differ only in the final s of the granted option, which shows that the
  // text must match the menu item and not the window title.
  const Case cases[] = {
      {"discounts, granted by the menu item's text", BrowseKVL00300, kDiscounts, "Tipos de Descuentos", false},
      {"discounts, the window title is no option", BrowseKVL00300, kDiscounts, "Tipos de Descuento", true},
      {"links, not granted", BrowseKVL00200, kLinks, nullptr, true},
      {"links, granted", BrowseKVL00200, kLinks, "Tipos de Enlace", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The permission tables are emptied too; otherwise the option granted in the first case would
    // still be there in the second, which expects a refusal.
    Empty({Access::KVL00300, Access::KVL00200, Access::KVL91000, Access::KVL91100});
    GLO.ENTROSUPER = 0;
    // Ids 4 and 5 differ from the row numbers 1 and 2, so a picker that handed back the row's
    // position would answer 2 instead of 5.
    StoreDiscount(4, "Mayoreo");
    StoreDiscount(5, "Menudeo");
    StoreLinkType(4, "Oficina", "Teléfono");
    StoreLinkType(5, "Correo", "E-mail");
    if (c.granted) Grant(c.granted);
    PickerRun run;
    const bool discounts = c.list == BrowseKVL00300;
    // The flag is captured by value, so the reader does not depend on this variable. It takes the
    // id from the record buffer of the table being picked from.
    run.Start(c.list, [discounts] { return static_cast<long>(discounts ? DCTO.KVL00301 : TENL.KVL00201); });
    ASSERT_TRUE(server->WaitWindow(c.title));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Press(c.title, "&Reporte"));
    if (c.refused) {
      EXPECT_EQ(Box().text, "Verifique sus Permisos de Accesos...");
    } else {
      ASSERT_TRUE(server->WaitWindow("Preliminar"));
      // The preview is closed first, so both branches go on from the list.
      KVL_OK(server->Press("Preliminar", "&Cancel"));
    }
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->PickRow(c.title, "?Browse:1", 2));
    KVL_OK(server->Press(c.title, "&Selecciona"));
    ASSERT_TRUE(run.Wait());
    EXPECT_EQ(run.response, Response::Completed);
    EXPECT_EQ(run.chosen, 5);
    // The picker's thread has to end before the next round empties the tables and run goes out of
    // scope.
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  }
}

}  // namespace
}  // namespace kvl::test
