// The classifier values of a parent movement: chosen by description, a
// value only among its type's, kept with the movement its opener handed
// over; written to the table, or kept by an opener that saves them itself.
#include <gtest/gtest.h>

#include "rcvmovements/rcvmovements_fixture.h"

namespace kvl::test::classifier_form_test {
namespace {

const std::string kAdd = "Agrega Registro";
const std::string kChange = "Modifica Registro";
const std::string kView = "View Record";

class ClassifierFormTest : public MovementFormTest {
 protected:
  void SetUp() override {
    MovementFormTest::SetUp();
    MovementType(3, "Factura");
  }
  // The form on the row stored at position (0: a new row), for movement
  // 3 A 12; rows handed: the opener keeps them.
  void Open(BYTE request, std::int64_t position = 0, const std::vector<KVL01840>* kept = nullptr) {
    Start([request, position, kept] {
      FileManager& f = *Access::KVL01840;
      f.Open();
      f.ClearBuffer();
      if (position) f.TryReget(position);
      HandParentMovement({3, "A", 12}, kept);
      const int r = CallWithRequest(request, UpdateKVL01840);
      kept_ = CMOV;
      f.Close();
      return r;
    });
  }
  static std::int64_t StoreRow(ULONG type, const char* series, ULONG folio, ULONG classifier, ULONG value) {
    Store(Access::KVL01840, [&] {
      CMOV.KVL01841 = type;
      CMOV.KVL01842 = series;
      CMOV.KVL01843 = folio;
      CMOV.KVL01844 = classifier;
      CMOV.KVL01845 = value;
    });
    return Access::KVL01840->Position();
  }
  static inline KVL01840 kept_{};
};

// A value is offered only once its type is chosen, and only that type's;
// OK without either keeps the form open on the missing choice.
TEST_F(ClassifierFormTest, AValueIsChosenAmongItsTypesAfterTheType) {
  Open(Request::Insert);
  ASSERT_TRUE(server->WaitWindow(kAdd));
  EXPECT_EQ(Shown(kAdd, "TMCAR:KVL01702"), "Factura");
  EXPECT_EQ(Shown(kAdd, "CMOV:KVL01842"), "A");
  EXPECT_FALSE(server->PickEntry(kAdd, "CMOV:KVL01845", "Norte").ok) << "no value before the type";
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->HasFocus(kAdd, "CMOV:KVL01844"));

  KVL_OK(server->PickEntry(kAdd, "CMOV:KVL01844", "Giro"));
  EXPECT_FALSE(server->PickEntry(kAdd, "CMOV:KVL01845", "Norte").ok) << "a value of Zona";
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kAdd));
  EXPECT_TRUE(server->HasFocus(kAdd, "CMOV:KVL01845"));

  KVL_OK(server->PickEntry(kAdd, "CMOV:KVL01844", "Zona"));
  KVL_OK(server->PickEntry(kAdd, "CMOV:KVL01845", "Sur"));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(ClassifierRows(), (std::vector<std::string>{"3 A 12 1:2"}));
}

// A changed row takes the handed movement; a repeated key is refused by the
// table; view mode changes nothing.
TEST_F(ClassifierFormTest, AChangedRowStaysWithTheMovementAndViewChangesNothing) {
  StoreRow(3, "A", 12, 2, 1);
  const std::int64_t other = StoreRow(3, "B", 4, 1, 1);
  Open(Request::Change, other);
  ASSERT_TRUE(server->WaitWindow(kChange));
  EXPECT_EQ(StateOf(kChange, "CMOV:KVL01844").selected, 2) << "Zona, after Giro by description";
  EXPECT_EQ(StateOf(kChange, "CMOV:KVL01845").selected, 1);
  KVL_OK(server->PickEntry(kChange, "CMOV:KVL01844", "Giro"));
  KVL_OK(server->PickEntry(kChange, "CMOV:KVL01845", "Comercio"));
  KVL_OK(server->Press(kChange, "&Acepta"));
  const ui::ShownMessage box = Box();
  EXPECT_EQ(box.caption, "Error de llave duplicada");
  KVL_OK(server->PickEntry(kChange, "CMOV:KVL01844", "Zona"));
  KVL_OK(server->PickEntry(kChange, "CMOV:KVL01845", "Norte"));
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(ClassifierRows(), (std::vector<std::string>{"3 A 12 1:1", "3 A 12 2:1"}));

  Open(Request::View, other);
  ASSERT_TRUE(server->WaitWindow(kView));
  EXPECT_TRUE(StateOf(kView, "CMOV:KVL01844").disabled);
  EXPECT_TRUE(StateOf(kView, "CMOV:KVL01845").disabled);
  KVL_OK(server->Press(kView, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(ClassifierRows(), (std::vector<std::string>{"3 A 12 1:1", "3 A 12 2:1"}));
}

// Rows its opener keeps: the form writes nothing, leaves the row in CMOV and
// refuses a type another kept row has.
TEST_F(ClassifierFormTest, RowsTheOpenerKeepsAreNotWritten) {
  KVL01840 zona{};
  zona.KVL01841 = 3;
  zona.KVL01842 = "A";
  zona.KVL01843 = 12;
  zona.KVL01844 = 1;
  zona.KVL01845 = 1;
  const std::vector<KVL01840> kept{zona};
  Open(Request::Insert, 0, &kept);
  ASSERT_TRUE(server->WaitWindow(kAdd));
  KVL_OK(server->PickEntry(kAdd, "CMOV:KVL01844", "Zona"));
  KVL_OK(server->PickEntry(kAdd, "CMOV:KVL01845", "Sur"));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  const ui::ShownMessage box = Box();
  EXPECT_EQ(box.caption, "Error de llave duplicada");
  EXPECT_TRUE(server->IsOpen(kAdd));
  KVL_OK(server->PickEntry(kAdd, "CMOV:KVL01844", "Giro"));
  KVL_OK(server->PickEntry(kAdd, "CMOV:KVL01845", "Comercio"));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_TRUE(ClassifierRows().empty());
  EXPECT_EQ(kept_.KVL01843, 12u);
  EXPECT_EQ(kept_.KVL01844, 2u);
  EXPECT_EQ(kept_.KVL01845, 1u);
}

}  // namespace
}  // namespace kvl::test
