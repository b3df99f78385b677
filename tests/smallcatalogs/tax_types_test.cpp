// VAT types, IEPS types and price lists as a user meets them: titles, tabs,
// columns, forms, report titles and columns, the duplicate refusals of
// every key, the permission of the VAT picker alone, and an id change
// carried to every table that names the row.
#include <gtest/gtest.h>

#include "common/catalogs/catalogs.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/storage/storage.h"
#include "tests/smallcatalogs/small_catalogs.h"
#include "tables/catalogs.h"
#include "tables/clients.h"

namespace kvl::test::tax_types_test {
namespace {

// These strings are both the window titles passed to the server and the values later code compares
// c.title with to pick a rate, a table or a report name. Changing one therefore changes which
// branch a case takes, not only what is looked up.
const std::string kVat = "Tipos de IVA", kIeps = "Tipos de IEPS", kPrices = "Listas de Precios";

class TaxTypesTest : public SmallCatalogTest {
 protected:
  // The VAT percentage is a whole LONG, while the IEPS and price list rates below arrive as text
  // and go through Number::Parse. That is why the report shows 16% here but 160.50% for IEPS.
  void StoreVat(ULONG id, const std::string& name, LONG percentage) {
    Store(Access::KVL00600, [&] {
      IVA.KVL00601 = id;
      IVA.KVL00602 = name;
      IVA.KVL00603 = percentage;
    });
  }
  void StoreIeps(ULONG id, const std::string& name, const std::string& percentage) {
    Store(Access::KVL00610, [&] {
      IEPS.KVL00611 = id;
      IEPS.KVL00612 = name;
      IEPS.KVL00613 = Number::Parse(percentage);
    });
  }
  void StorePriceList(ULONG id, const std::string& name, const std::string& margin, const std::string& commission) {
    Store(Access::KVL00700, [&] {
      LTA.KVL00701 = id;
      LTA.KVL00702 = name;
      LTA.KVL00703 = Number::Parse(margin);
      LTA.KVL00704 = Number::Parse(commission);
    });
  }
  // A window that is not open yields an empty vector, so the caller's comparison fails instead of
  // the test crashing. Columns are gathered from all List controls visited, so a second list in
  // the window would lengthen the result.
  std::vector<std::string> Headers(const std::string& title) {
    std::vector<std::string> headers;
    if (const auto list = server->Snapshot(title))
      ui::ForEachControl(*list, [&](const ui::Control& k) {
        if (k.kind == ui::ControlKind::List)
          for (const ui::Column& col : k.columns) headers.push_back(col.header);
        return true;
      });
    return headers;
  }
  // The tip of the control bound to use ("IVA:KVL00603").
  std::string TipOf(const std::string& title, const std::string& use) {
    // The starting value tells a missing window or control apart from a control whose tip is
    // blank. If several controls share the same use, the last one visited wins.
    std::string tip = "<none>";
    if (const auto w = server->Snapshot(title))
      ui::ForEachControl(*w, [&](const ui::Control& k) {
        if (k.use == use) tip = k.tip;
        return true;
      });
    return tip;
  }
};

// One entry drives a whole pass of the first test. byPercentage decides three things together:
// whether the third tab must exist, whether a repeated rate is tried as a duplicate, and which
// prompt the rate is typed into.
struct Catalog {
  void (*list)();
  std::string title, entity, report;
  std::vector<std::string> headers;
  bool byPercentage;
  std::string rateUse, rateTip;  // the first rate's field and tip in the form
};

// The entries copy kVat, kIeps and kPrices while being built, so those strings must stay defined
// above. Objects at namespace scope in one file are initialized in order of definition.
const Catalog kCatalogs[] = {
    {BrowseKVL00600, kVat, "Tipo de I.V.A.", "Reporte de Tipos de IVA", {"Iden.", "Descripción", "Porcentaje"}, true,
     "IVA:KVL00603", "Porcentaje de I.V.A."},
    {BrowseKVL00610, kIeps, "Tipo de I.E.P.S.", "Reporte de Tipos de IEPS", {"Iden.", "Descripción", "Porcentaje"},
     true, "IEPS:KVL00613", "Porcentaje de I.E.P.S."},
    {BrowseKVL00700, kPrices, "Lista de Precios", "Reporte de Listas de Precios",
     {"Iden.", "Descripción", "M.de U.", "Comisión"}, false, "LTA:KVL00703", "Margen de Utilidad"},
};

// Each list: title, tabs, columns, report titles of every tab; its form
// opens on id 0 and refuses a repeated id, description (any case) and
// percentage, naming the key, with what was typed kept.
TEST_F(TaxTypesTest, EachListTabsReportsFormAndEveryDuplicateKey) {
  // The rows are chosen so that the orders differ: by id "Tasa General" comes first, by
  // description and by percentage "Frontera" does. A tab that failed to re-sort would show up in
  // column 2.
  StoreVat(1, "Tasa General", 16);
  StoreVat(2, "Frontera", 11);
  StoreIeps(1, "Tasa General", "26.5");
  StoreIeps(2, "Frontera", "8");
  StorePriceList(1, "Tasa General", "30", "2.5");
  StorePriceList(2, "Frontera", "-12.75", "0");
  for (const Catalog& c : kCatalogs) {
    SCOPED_TRACE(c.title);
    ui::START(c.list);
    ASSERT_TRUE(server->WaitWindow(c.title));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(server->Tab(c.title).text, "&1) Por Identificador");
    EXPECT_TRUE(server->State(c.title, "&2) Por Descripción"));
    // Comparing has_value() with the flag checks both directions: the tab must be there for VAT
    // and IEPS and must be absent for price lists.
    EXPECT_EQ(server->State(c.title, "&3) Por Porcentaje").has_value(), c.byPercentage);
    EXPECT_EQ(Headers(c.title), c.headers);
    EXPECT_EQ(Column(c.title, 2), (std::vector<std::string>{"Tasa General", "Frontera"}));

    // The report title depends on the tab in front, so the report is printed again after each
    // PickTab and its heading compared with that order.
    EXPECT_TRUE(Has(PrintReport(c.title), c.report + " en orden numérico"));
    KVL_OK(server->PickTab(c.title, "&2) Por Descripción"));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Column(c.title, 2), (std::vector<std::string>{"Frontera", "Tasa General"}));
    EXPECT_TRUE(Has(PrintReport(c.title), c.report + " en orden alfabético"));
    if (c.byPercentage) {
      KVL_OK(server->PickTab(c.title, "&3) Por Porcentaje"));
      ASSERT_TRUE(server->Settle());
      EXPECT_EQ(Column(c.title, 2), (std::vector<std::string>{"Frontera", "Tasa General"}));
      EXPECT_TRUE(Has(PrintReport(c.title), c.report + " ordenado por porcentaje"));
      // Type-ahead on the percentage goes to the first row not below it.
      KVL_OK(server->Type(c.title, "Porcentaje:", "12"));
      ASSERT_TRUE(server->Settle());
      // The optional has to hold a value before the next line dereferences it.
      ASSERT_TRUE(server->State(c.title, "?Browse:1"));
      // In percentage order VAT reads 11, 16 and IEPS reads 8, 26.5. Typing 12 passes the first
      // row in both, so row 2 is selected, counting from 1.
      EXPECT_EQ(server->State(c.title, "?Browse:1")->selected, 2);
    }
    // Going back to the id order matters for the last check on column 1. Once row 3 is added with
    // rate 5, the percentage order would give 3, 2, 1 and the description order 2, 3, 1.
    KVL_OK(server->PickTab(c.title, "&1) Por Identificador"));
    ASSERT_TRUE(server->Settle());

    const std::string add = "Agrega " + c.entity;
    KVL_OK(server->Press(c.title, "&Agrega"));
    ASSERT_TRUE(server->WaitWindow(add));
    EXPECT_EQ(Shown(add, "Identificador:"), "0");
    EXPECT_EQ(TipOf(add, c.rateUse), c.rateTip);
    struct Typed {
      std::string id, description, key;
    };
    // The rate typed below repeats row 2's in every VAT and IEPS case, so these two cases break
    // the percentage key as well. The message is expected to name the id or the description, which
    // also pins down the order in which the keys are reported.
    std::vector<Typed> typed = {{"1", "Nueva", "Por Clave"}, {"3", "FRONTERA", "Por Descripción"}};
    // Here id 3 and "Nueva" are both free, so the rate is the only clash left.
    if (c.byPercentage) typed.push_back({"3", "Nueva", "Por Porcentaje"});
    for (const Typed& t : typed) {
      SCOPED_TRACE(t.key);
      KVL_OK(server->Type(add, "Identificador:", t.id));
      KVL_OK(server->Type(add, "Descripción:", t.description));
      // The rate of the row with id 2 (a percentage 11 or 8).
      KVL_OK(server->Type(add, c.byPercentage ? "Porcentaje:" : "Margen de Utilidad:",
                          c.title == kVat ? "11" : "8"));
      KVL_OK(server->Press(add, "&Acepta"));
      const ui::ShownMessage duplicate = Box();
      EXPECT_EQ(duplicate.caption, "Error de llave duplicada");
      EXPECT_EQ(duplicate.text, "Agregar este registro crearía un duplicado en la llave: " + t.key);
      ASSERT_TRUE(server->Settle());
      // The next case types over the same open form, so a closed form has to stop the test here.
      ASSERT_TRUE(server->IsOpen(add));
      EXPECT_EQ(Shown(add, "Descripción:"), t.description);
    }
    // A fresh id, description and rate are taken.
    KVL_OK(server->Type(add, "Identificador:", "3"));
    KVL_OK(server->Type(add, "Descripción:", "Nueva"));
    // A rate of 5 matches no stored row: VAT holds 16 and 11, IEPS 26.5 and 8.
    KVL_OK(server->Type(add, c.byPercentage ? "Porcentaje:" : "Margen de Utilidad:", "5"));
    KVL_OK(server->Press(add, "&Acepta"));
    ASSERT_TRUE(server->WaitWindow(c.title));
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(server->IsOpen(add));
    EXPECT_EQ(Column(c.title, 1), (std::vector<std::string>{"1", "2", "3"}));
    Finish(c.title);
  }
}

// The reports print each row's rates under their headings.
TEST_F(TaxTypesTest, ReportsPrintTheRatesOfEachRow) {
  StoreVat(1, "Tasa General", 16);
  StoreIeps(1, "Tabacos", "160.5");
  StorePriceList(1, "Mayoreo", "30", "2.5");
  StorePriceList(2, "Remate", "-12.75", "0");
  struct Case {
    void (*list)();
    std::string title, heading;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {BrowseKVL00600, kVat, "Porcentaje", {"1 Tasa General 16%"}},
      {BrowseKVL00610, kIeps, "Porcentaje", {"1 Tabacos 160.50%"}},
      {BrowseKVL00700, kPrices, "M.Utilidad", {"1 Mayoreo 30.00 2.50", "2 Remate -12.75 0.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    ui::START(c.list);
    ASSERT_TRUE(server->WaitWindow(c.title));
    ASSERT_TRUE(server->Settle());
    PrintReport(c.title);
    const std::vector<std::string> lines = PrintedAfter(c.heading);
    // Without this guard the range below could run past the end of a short report, which is
    // undefined behaviour.
    ASSERT_GE(lines.size(), c.lines.size());
    // Only the leading lines are compared, so anything printed after the rows does not matter.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(c.lines.size())), c.lines);
    Finish(c.title);
  }
}

// Only the VAT picker asks its option of a user who is no supervisor; the
// refused actions change nothing, and selecting still answers the row.
TEST_F(TaxTypesTest, OnlyTheVatPickerAsksItsOption) {
  // Id 4 differs from both a zeroed buffer and the row's position 1, so the final check on the
  // chosen id cannot pass by accident.
  StoreVat(4, "Tasa General", 16);
  StoreIeps(4, "Tabacos", "160");
  StorePriceList(4, "Mayoreo", "30", "2");
  GLO.ENTROSUPER = 0;
  struct Case {
    void (*list)();
    std::string title, entity;
    bool asks;
    std::function<long()> chosen;
  };
  const Case cases[] = {
      {BrowseKVL00600, kVat, "Tipo de I.V.A.", true, [] { return static_cast<long>(IVA.KVL00601); }},
      {BrowseKVL00610, kIeps, "Tipo de I.E.P.S.", false, [] { return static_cast<long>(IEPS.KVL00611); }},
      {BrowseKVL00700, kPrices, "Lista de Precios", false, [] { return static_cast<long>(LTA.KVL00701); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    PickerRun picker;
    picker.Start(c.list, c.chosen);
    ASSERT_TRUE(server->WaitWindow(c.title));
    ASSERT_TRUE(server->Settle());
    for (const char* button : {"&Agrega", "&Modifica", "&Elimina", "&Reporte"}) {
      SCOPED_TRACE(button);
      // The report is not refused for these lists, and PrintReport takes the place of the plain
      // button press and form handling below, hence the early continue.
      if (!c.asks && std::string(button) == "&Reporte") {
        EXPECT_TRUE(Has(PrintReport(c.title), std::string(c.title == kIeps ? "Reporte de Tipos de IEPS" : "Reporte de Listas de Precios") + " en orden numérico"));
        continue;
      }
      KVL_OK(server->Press(c.title, button));
      // For VAT all four buttons, the report included, must end in the refusal, and the message
      // has to be answered before the next button is pressed.
      if (c.asks) {
        const ui::ShownMessage refused = Box();
        EXPECT_EQ(refused.text, "Verifique sus Permisos de Accesos...");
        EXPECT_EQ(refused.caption, "AVISO");
        ASSERT_TRUE(server->Settle());
        continue;
      }
      const std::string button_(button);
      // Forms are cancelled and the deletion below is answered "No", so the count of 1 after the
      // loop holds for the lists that do not ask as well.
      if (button_ == "&Agrega" || button_ == "&Modifica") {
        const std::string form = (button_ == "&Agrega" ? "Agrega " : "Modifica ") + c.entity;
        ASSERT_TRUE(server->WaitWindow(form));
        KVL_OK(server->Press(form, "&Cancela"));
      } else if (button_ == "&Elimina") {
        EXPECT_EQ(Box("No").caption, "Confirmar Eliminación");
      }
      ASSERT_TRUE(server->WaitWindow(c.title));
      ASSERT_TRUE(server->Settle());
    }
    EXPECT_EQ(Count(c.title == kVat ? Access::KVL00600 : c.title == kIeps ? Access::KVL00610 : Access::KVL00700), 1);
    KVL_OK(server->Press(c.title, "&Selecciona"));
    ASSERT_TRUE(picker.Wait());
    EXPECT_EQ(picker.response, Response::Completed);
    EXPECT_EQ(picker.chosen, 4);
    // The list's thread must be gone before the next pass starts another picker.
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  }
}

// A changed id moves every row of every table related to it, in the one
// save; while any of them names the row it cannot be deleted.
TEST_F(TaxTypesTest, AChangedIdIsCarriedToEveryDependantAndADependantKeepsTheRow) {
  struct Case {
    void (*list)();
    std::string title, entity;
    AccessRef table;
    // The lambdas capture the fixture to reach its Store helpers, so a plain function pointer, as
    // used for list, would not do.
    std::function<void()> store;
  };
  const Case cases[] = {
      {BrowseKVL00600, kVat, "Tipo de I.V.A.", Access::KVL00600, [&] { StoreVat(1, "Tasa General", 16); }},
      {BrowseKVL00610, kIeps, "Tipo de I.E.P.S.", Access::KVL00610, [&] { StoreIeps(1, "Tabacos", "160"); }},
      {BrowseKVL00700, kPrices, "Lista de Precios", Access::KVL00700, [&] { StorePriceList(1, "Mayoreo", "30", "2"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    c.store();
    const storage::TableDesc& parent = c.table.table().stored();
    // The dependants must name id 1 before the delete is tried, since they are what makes it fail
    // and what the later id change has to move.
    StoreDependants(parent, 1);
    ui::START(c.list);
    ASSERT_TRUE(server->WaitWindow(c.title));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Press(c.title, "&Elimina"));
    // Two messages follow one another: "Yes" answers the confirmation, and only then does the
    // refusal appear for the next Box to read.
    Box("Yes");
    const ui::ShownMessage refused = Box();
    EXPECT_EQ(refused.caption, "Error de integridad referencial al eliminar un registro");
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Count(c.table), 1);

    const std::string change = "Modifica " + c.entity;
    KVL_OK(server->Press(c.title, "&Modifica"));
    ASSERT_TRUE(server->WaitWindow(change));
    KVL_OK(server->Type(change, "Identificador:", "9"));
    KVL_OK(server->Press(change, "&Acepta"));
    ASSERT_TRUE(server->WaitWindow(c.title));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Column(c.title, 1), (std::vector<std::string>{"9"}));
    Finish(c.title);
    // The whole set is compared with the one expected when every dependant holds 9, so a single
    // relation left at 1 fails the test.
    EXPECT_EQ(DependantIds(parent), DependantIdsAll(parent, 9));
  }
}

}  // namespace
}  // namespace kvl::test
