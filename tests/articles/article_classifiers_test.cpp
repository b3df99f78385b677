// The article classifiers through the classifier scheme the client
// classifiers use: the forms titled "Agrega Registro", values numbered
// within their type, the list as a value picker, the type picker, the report
// titles, and a value an article carries kept from deletion.
#include <gtest/gtest.h>

#include <algorithm>

#include "articles_fixture.h"
#include "common/articles/classifiers.h"
#include "common/catalog/catalog.h"
#include "tables/articles.h"

namespace kvl::test::article_classifiers_test {
namespace {

// Both BrowseKVL05200 and BrowseKVL05200A open under this title, and the server finds windows by
// title. The picker test therefore waits for the first picker to end before it starts the second.
const std::string kList = "Clasificadores";

// Matches a whole text exactly. A printed line that merely contains the words, or carries extra
// padding, does not count.
bool Has(const std::vector<std::string>& texts, const std::string& t) {
  return std::find(texts.begin(), texts.end(), t) != texts.end();
}

class ArticleClassifiersTest : public ArticlesTest {};

TEST_F(ArticleClassifiersTest, TypesAndValuesKeptAndPrinted) {
  ui::START(BrowseKVL05200);
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kList, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow("Agrega Registro"));
  // No type is stored yet, so the first number proposed is 1.
  EXPECT_EQ(Shown("Agrega Registro", "Identificador:"), "1");
  EXPECT_FALSE(server->State("Agrega Registro", "ATCLA:KVL05204")) << "the kind is not on the form";
  KVL_OK(server->Type("Agrega Registro", "Descripción:", "Marca"));
  KVL_OK(server->SetCheck("Agrega Registro", "¿ Es requerido ?", true));
  KVL_OK(server->Press("Agrega Registro", "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Cell(kList, 1, 3), "1") << "the required switch shown";
  EXPECT_EQ(Cell(kList, 1, 4), "General") << "the kind the table primes";

  for (const char* value : {"Acme", "Bosch"}) {
    // The value form is opened from the second list while type 1 is the only type. The form must
    // already show that type and its description, as nothing here types them in.
    KVL_OK(server->Press(kList, "?Insert:2"));
    ASSERT_TRUE(server->WaitWindow("Agrega Registro"));
    EXPECT_EQ(Shown("Agrega Registro", "Tipo de Clasificador"), "1");
    EXPECT_EQ(Shown("Agrega Registro", "ATCLA:KVL05202"), "Marca");
    KVL_OK(server->Type("Agrega Registro", "Descripción:", value));
    KVL_OK(server->Press("Agrega Registro", "&Acepta"));
    ASSERT_TRUE(server->WaitWindow(kList));
  }
  ASSERT_TRUE(server->Settle());
  ASSERT_EQ(server->RowCount(kList, "?Browse:2"), 2);
  // The cell is trimmed on both sides before comparing, so column padding does not matter. Bosch,
  // added second under type 1, must carry number 2.
  EXPECT_EQ(text::Clip(text::TrimLeft(server->Cell(kList, "?Browse:2", 2, 2).text)), "2");

  const std::vector<std::string> page = PrintReport(kList, "Preview");
  EXPECT_TRUE(Has(page, "Reporte de clasificadores de artículos en orden numérico"));
  EXPECT_TRUE(Has(page, "Acme"));
  EXPECT_TRUE(Has(page, "Bosch"));

  // A value an article carries is not deleted.
  Store(Access::KVL05140, [] {
    // The line links article 7 to type 1, value 2, which is Bosch, the row picked below. This test
    // stores no article 7, so the line alone has to block the deletion.
    ACLA.KVL05141 = 7;
    ACLA.KVL05142 = 1;
    ACLA.KVL05143 = 2;
  });
  KVL_OK(server->PickRow(kList, "?Browse:2", 2));
  KVL_OK(server->Press(kList, "?Delete:2"));
  // Two boxes follow in order: the question, answered Yes, and then the refusal, whose text must
  // name the table holding the line. Both values must remain afterwards.
  Box("Yes");
  const ui::ShownMessage refused = Box();
  EXPECT_NE(refused.text.find("KVL05140"), std::string::npos) << refused.text;
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Count(Access::KVL05210), 2);
  CloseList(kList, "&Cierra");
}

TEST_F(ArticleClassifiersTest, PickersAnswerAValueOrAType) {
  StoreType(1, "Zona");
  StoreType(2, "Marca", 1);
  StoreValue(2, 1, "Acme");
  PickerRun values;
  // Type and value are packed into one number so that a single comparison checks both: type 2,
  // value 1 gives 2 * 100 + 1 = 201.
  values.Start(BrowseKVL05200, [] { return static_cast<long>(AMCLA.KVL05211 * 100 + AMCLA.KVL05212); });
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  // Type 1 has no values here, so the row of type 2 is picked, and the window must settle before
  // selecting.
  KVL_OK(server->PickRow(kList, "?Browse:1", 2));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kList, "&Selecciona"));
  ASSERT_TRUE(values.Wait());
  EXPECT_EQ(values.response, Response::Completed);
  EXPECT_EQ(values.chosen, 201);

  PickerRun types;
  types.Start(BrowseKVL05200A, [] { return static_cast<long>(ATCLA.KVL05201); });
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->Tab(kList).text, "&1) Por Identificador");
  const auto model = server->Snapshot(kList);
  // The ASSERT checks end the test before a missing snapshot, a missing list or a short column set
  // is dereferenced or indexed.
  ASSERT_TRUE(model);
  const ui::Control* list = ui::FindControl(model->controls, catalog::kListControl);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->columns.size(), 3u);
  EXPECT_EQ(list->columns[0].header, "Iden.");
  EXPECT_EQ(list->columns[2].header, "¿ Es requerido ?");
  EXPECT_TRUE(Has(PrintReport(kList, "Preview"), "Reporte de clasificadores en orden numérico"));
  KVL_OK(server->PickRow(kList, "?Browse:1", 1));
  KVL_OK(server->Press(kList, "&Selecciona"));
  ASSERT_TRUE(types.Wait());
  EXPECT_EQ(types.response, Response::Completed);
  EXPECT_EQ(types.chosen, 1);
}

}  // namespace
}  // namespace kvl::test
