// The article list as a user works it: the key part of the warehouse
// settings, the locators, the unit and VAT tabs with their chosen rows, the
// report titles by tab, grey dropped articles, and a saved query on a tab's
// range.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "../parties/parties_fixture.h"
#include "articles_fixture.h"
#include "common/catalog/catalog.h"
#include "runtime/abc/xplore/queries.h"
#include "tables/articles.h"
#include "tables/catalogs.h"
#include "tables/warehouse_movements.h"

namespace kvl::test::article_list_test {
namespace {

const std::string kTitle = "Refacciones";

// Compares whole texts, not parts of them: a page holding only "Balata trasera" does not count as
// having "Balata".
bool Has(const std::vector<std::string>& texts, const std::string& t) {
  return std::find(texts.begin(), texts.end(), t) != texts.end();
}

class ArticleListTest : public ArticlesTest {
 protected:
  // Units 1 and 2 and VAT types 1 (16%) and 2 (0%) are stored here because the articles refer to
  // them by number, and the report titles show their names or rates.
  void SetUp() override {
    ArticlesTest::SetUp();
    // The lists' layouts and saved queries stay in the test's folder.
    saved = std::filesystem::current_path();
    // The working directory belongs to the whole process, so the old one is kept first and
    // TearDown can put it back.
    std::filesystem::current_path(folder);
    xplore::SetQueryStore(folder + "KvlQuerys.INI");
    Store(Access::KVL00900, [] {
      UDEM.KVL00901 = 1;
      UDEM.KVL00902 = "Pieza";
    });
    Store(Access::KVL00900, [] {
      UDEM.KVL00901 = 2;
      UDEM.KVL00902 = "Litro";
    });
    Store(Access::KVL00600, [] {
      IVA.KVL00601 = 1;
      IVA.KVL00602 = "General";
      IVA.KVL00603 = 16;
    });
    Store(Access::KVL00600, [] {
      IVA.KVL00601 = 2;
      IVA.KVL00602 = "Tasa cero";
      IVA.KVL00603 = 0;
    });
  }
  void TearDown() override {
    // The process leaves the test's folder before the base class finishes with it.
    std::filesystem::current_path(saved);
    ArticlesTest::TearDown();
  }
  // The values give each tab its own answer: by number 1, 2, 3; by description 3, 2, 1; by bar
  // code 1, 3, 2; unit 2 holds articles 2 and 3; VAT type 1 holds 1 and 3. Changing a value here
  // changes the rows expected below.
  void Articles() {
    StoreArticle(1, "", "Filtro de aceite", [] {
      ART.KVL05102 = "750100";
      ART.KVL05106 = 1;
      ART.KVL05107 = 1;
    });
    StoreArticle(2, "", "Balata", [] {
      ART.KVL05102 = "750300";
      ART.KVL05106 = 2;
      ART.KVL05107 = 2;
    });
    StoreArticle(3, "", "Aceite de motor", [] {
      ART.KVL05102 = "750200";
      ART.KVL05106 = 2;
      ART.KVL05107 = 1;
      ART.KVL05114 = 80000;  // dropped
    });
  }
  // ASSERT_TRUE returns from the function it stands in, so this helper has to be void.
  void Open() {
    ui::START(BrowseKVL05100);
    ASSERT_TRUE(server->WaitWindow(kTitle));
    ASSERT_TRUE(server->Settle());
  }
  void Close() { CloseList(kTitle, "&Cierra"); }
  // The result points into the snapshot member, which the next call replaces, so use a control
  // before asking for another. Null when the window gives no snapshot.
  const ui::Control* Control(ui::ControlId id) {
    snapshot = server->Snapshot(kTitle);
    return snapshot ? ui::FindControl(*snapshot, id) : nullptr;
  }
  std::vector<std::string> Descriptions() {
    std::vector<std::string> out;
    // Rows and columns count from 1 here, so column 4 is the same description that the colour
    // checks read as cells[3].
    for (int r = 1; r <= server->RowCount(kTitle, "?Browse:1"); ++r)
      out.emplace_back(text::Clip(text::TrimLeft(server->Cell(kTitle, "?Browse:1", r, 4).text)));
    return out;
  }
  std::optional<ui::WindowModel> snapshot;
  std::filesystem::path saved;
};

TEST_F(ArticleListTest, KeyKindShowsOneIdentifierTabAndColumn) {
  struct Case {
    const char* kind;  // of the warehouse settings; null: no settings record
    bool numeric;
  };
  // Without a settings record the list must behave as with alphanumeric keys.
  const Case cases[] = {{"Numérica", true}, {"Alfanumérica", false}, {nullptr, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind ? c.kind : "no settings");
    // The settings of the previous case are deleted first, or the last case would still find a
    // record. Each turn starts again at the front and deletes the first record, until none can be
    // read.
    FileManager& settings = *Access::KVL05000;
    settings.Open();
    while (settings.Set() == Level::Benign && settings.TryNext() == Level::Benign) settings.TryDelete();
    settings.Close();
    if (c.kind) Settings(c.kind, 0, 0);
    // The article has both a number and a key, so whichever one shows tells which identifier is in
    // use.
    StoreArticle(97, "K9", "Tornillo");
    Open();
    EXPECT_EQ(Control(catalog::TabControlsOf(0).tab)->hidden, !c.numeric);
    EXPECT_EQ(Control(catalog::TabControlsOf(1).tab)->hidden, c.numeric);
    const ui::Control* list = Control(catalog::kListControl);
    ASSERT_TRUE(list);
    // The unused identifier column stays in the list with width 0; the other keeps its full width.
    EXPECT_EQ(list->columns[0].width, c.numeric ? 45 : 0);
    EXPECT_EQ(list->columns[1].width, c.numeric ? 0 : 65);
    // Either identifier tab prints in numeric order; the identifier column
    // prints the key in use, under its caption.
    const std::vector<std::string> page = PrintReport(kTitle);
    EXPECT_TRUE(Has(page, "Reporte de Refacciones en orden numérico"));
    EXPECT_EQ(Has(page, "97"), c.numeric);
    EXPECT_EQ(Has(page, "K9"), !c.numeric);
    // An exact count also catches a caption printed twice, once for each identifier column.
    EXPECT_EQ(std::count(page.begin(), page.end(), "Identificador"), 1);
    {
      // The lock is held while the page is referred to inside the shared jobs, and the block
      // releases it before the window is closed.
      std::lock_guard l(printed.lock);
      const report::Page& printedPage = printed.jobs.back().front();
      const auto find = [&](std::string_view shown) -> const report::TextItem* {
        for (const report::Item& item : printedPage.Items())
          if (const auto* t = std::get_if<report::TextItem>(&item); t && text::Clip(text::TrimLeft(t->text)) == shown)
            return t;
        return nullptr;
      };
      const report::TextItem* caption = find("Identificador");
      const report::TextItem* key = find(c.numeric ? "97" : "K9");
      ASSERT_TRUE(caption && key);
      EXPECT_EQ(key->box.x, caption->box.x) << "the identifier prints under its caption";
    }
    Close();
    // The articles go too, so the next case can store number 97 again.
    FileManager& articles = *Access::KVL05100;
    articles.Open();
    while (articles.Set() == Level::Benign && articles.TryNext() == Level::Benign) articles.TryDelete();
    articles.Close();
  }
}

TEST_F(ArticleListTest, LocatorsChosenRowsAndReportTitles) {
  Settings("Numérica", 0, 0);
  Articles();
  // The doubles answer in place of the unit and VAT lists when the buttons ask for a choice.
  PickerDouble units("BrowseKVL00900", Access::KVL00900, KVL00900::PKID_UDEM);
  PickerDouble taxes("BrowseKVL00600", Access::KVL00600, KVL00600::PKID_IVA);
  Open();
  EXPECT_EQ(Descriptions(), (std::vector<std::string>{"Filtro de aceite", "Balata", "Aceite de motor"}));
  // A dropped article stays, in grey.
  const auto dropped = server->Row(kTitle, "?Browse:1", 3), active = server->Row(kTitle, "?Browse:1", 1);
  ASSERT_TRUE(dropped && active);
  EXPECT_EQ(dropped->cells[3].textColour, ui::Rgb(192, 192, 192));
  EXPECT_EQ(active->cells[3].textColour, ui::Rgb(0, 0, 160));

  struct Case {
    const char* tab;
    std::function<void()> act;
    std::vector<std::string> rows;
    const char* title;
  };
  // The locators match inside the text: "ACEI" finds both "Aceite de motor" and "Filtro de aceite"
  // whatever the case of the letters, and "02" is found in 750200 but not in 750100 or 750300.
  const Case cases[] = {
      {"&3) Por Descripción",
       [&] { KVL_OK(server->Type(kTitle, "Descripción:", "ACEI")); },
       {"Aceite de motor", "Filtro de aceite"},
       "Reporte de Refacciones en orden alfabético"},
      {"&2) Por Código de Barras",
       [&] { KVL_OK(server->Type(kTitle, "Código de Barras:", "02")); },
       {"Aceite de motor"},
       "Reporte de Refacciones ordenado por código de barras"},
      {"&4) Por Unidad de Medida",
       [&] {
         // The answer has to be set before the button is pressed, since the press is what calls
         // the picker.
         units.Choose([] { UDEM.KVL00901 = 2; });
         KVL_OK(server->Press(kTitle, "Selecciona U.de M."));
       },
       {"Balata", "Aceite de motor"},
       "Reporte de Refacciones de la unidad de medida Litro"},
      {"&5) Por Tipo de I.V.A.",
       [&] {
         taxes.Choose([] { IVA.KVL00601 = 1; });
         KVL_OK(server->Press(kTitle, "Selecciona I.V.A."));
       },
       {"Filtro de aceite", "Aceite de motor"},
       "Reporte de Refacciones del tipo de I.V.A. 16%"},
  };
  // The cases share one open window, so each starts from the state the previous one left.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    KVL_OK(server->PickTab(kTitle, c.tab));
    ASSERT_TRUE(server->Settle());
    c.act();
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Descriptions(), c.rows);
    const std::vector<std::string> page = PrintReport(kTitle);
    EXPECT_TRUE(Has(page, c.title));
    for (const std::string& r : c.rows) EXPECT_TRUE(Has(page, r)) << r;
    // Printing reads the same range, so the rows are compared again to show that it leaves the
    // list's filter and order alone.
    EXPECT_EQ(Descriptions(), c.rows) << "the list as before the report";
  }
  // The report's line: number, bar code, description, unit and VAT.
  KVL_OK(server->PickTab(kTitle, "&4) Por Unidad de Medida"));
  ASSERT_TRUE(server->Settle());
  // No unit is chosen again after coming back to the tab: the report relies on unit 2 from the
  // loop. The texts are those of article 2, whose VAT type 2 gives 0%.
  const std::vector<std::string> page = PrintReport(kTitle);
  for (const char* t : {"2", "750300", "Balata", "Litro", "0%"}) EXPECT_TRUE(Has(page, t)) << t;
  Close();
}

// As a picker the list answers the chosen article in its buffer.
TEST_F(ArticleListTest, PickerAnswersTheChosenArticle) {
  Settings("Numérica", 0, 0);
  Articles();
  PickerRun run;
  // The function reads the article's number from the buffer once a choice is made, and its result
  // is checked as run.chosen.
  run.Start(BrowseKVL05100, [] { return static_cast<long>(ART.KVL05101); });
  ASSERT_TRUE(server->WaitWindow(kTitle));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->PickRow(kTitle, "?Browse:1", 2));
  KVL_OK(server->Press(kTitle, "&Selecciona"));
  // The response and the chosen number are read only after the picker has ended; its own button
  // closes the list, so Close is not called.
  ASSERT_TRUE(run.Wait());
  EXPECT_EQ(run.response, Response::Completed);
  EXPECT_EQ(run.chosen, 2);
}

// A saved query holds together with the chosen unit: the list and the
// report show only the unit's articles the query lets through.
TEST_F(ArticleListTest, SavedQueryOnTheUnitTab) {
  Settings("Numérica", 0, 0);
  Articles();
  // Article 4 has unit 1, so the unit alone keeps it out; article 3 has unit 2, so only the query
  // can remove it.
  StoreArticle(4, "", "Balata trasera", [] { ART.KVL05106 = 1; });
  PickerDouble units("BrowseKVL00900", Access::KVL00900, KVL00900::PKID_UDEM);
  Open();
  KVL_OK(server->PickTab(kTitle, "&4) Por Unidad de Medida"));
  units.Choose([] { UDEM.KVL00901 = 2; });
  KVL_OK(server->Press(kTitle, "Selecciona U.de M."));
  ASSERT_TRUE(server->Settle());
  // Fixes the rows before the query, so the later change can only come from the query.
  ASSERT_EQ(Descriptions(), (std::vector<std::string>{"Balata", "Aceite de motor"}));
  const std::string wizard = "Asistente de Consultas";
  KVL_OK(server->PickEntry(kTitle, "Querys:", "Crear Query..."));
  ASSERT_TRUE(server->IsOpen(wizard));
  // The condition is filled in completely before it is added, and the query gets its description
  // before it is saved.
  KVL_OK(server->PickEntry(wizard, "Campo:", "Descripción del Artículo"));
  KVL_OK(server->PickEntry(wizard, "Condición:", "Es Igual a"));
  KVL_OK(server->Type(wizard, "Valor:", "Balata"));
  KVL_OK(server->Choose(wizard, "Y"));
  KVL_OK(server->Press(wizard, "Agregar Condición"));
  KVL_OK(server->Type(wizard, "Descripción:", "balatas"));
  KVL_OK(server->Press(wizard, "Guardar"));
  ASSERT_TRUE(server->Settle());
  // Saving is enough to apply the query; it is not picked from the list of queries afterwards.
  EXPECT_EQ(Descriptions(), std::vector<std::string>{"Balata"});
  const std::vector<std::string> page = PrintReport(kTitle);
  EXPECT_TRUE(Has(page, "Balata"));
  EXPECT_FALSE(Has(page, "Balata trasera"));
  EXPECT_FALSE(Has(page, "Aceite de motor"));
  Close();
}

}  // namespace
}  // namespace kvl::test
