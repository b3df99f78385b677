// The collection follow-up: a movement's status by its last entry, the
// rebuild (open movements only, filters, days), the window's choices and
// its form (entries for the row's own movement, uncollectable).
#include <gtest/gtest.h>

#include "rcvfollowup/rcvfollowup_fixture.h"
#include "support/list_driving.h"

namespace kvl::test::followup_list_test {
namespace {

const std::string kTitle = "Seguimiento de Cobranza";
const std::string kForm = "Modifica Registro";
const std::string kAdd = "Agrega Registro";

TEST(FollowupStatus, ByTheKindAndSecondDateOfTheLastEntry) {
  struct Case {
    const char* kind;
    LONG second;
    const char* status;
  };
  const Case cases[] = {
      {"", 0, "Por Entregar"},
      {"Entrega de documento", 0, "Por Entregar"},
      {"Entrega de documento", 80000, "Por Confirmar"},
      {"Labor de cobranza", 0, "Por Confirmar"},
      {"Labor de cobranza", 80000, "Por Confirmar"},
      {"Cobranza Detenida", 80000, "Por Confirmar"},
      {"Confirmación de pago", 0, "Por Cobrar"},
      {"Confirmación de pago", 80000, "Por Cobrar"},
      {"Cobranza Detenida", 0, "Detenido"},
  };
  for (const Case& c : cases) EXPECT_EQ(followup::Status(c.kind, c.second), c.status) << c.kind << " " << c.second;
}

class FollowupListTest : public FollowupTest {
 protected:
  void SetUp() override {
    FollowupTest::SetUp();
    for (AccessRef t : {Access::KVL01850, Access::KVL01200})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
  }
  // The working rows of a rebuild, as "series folio".
  static std::vector<std::string> Rows(const followup::Selection& s) {
    Queue<KVL01850> rows;
    followup::Rebuild(rows, s, GLO.CARFECHA);
    std::vector<std::string> out;
    for (std::size_t i = 1; i <= rows.Records(); ++i) {
      rows.Get(i);
      out.push_back(std::string(rows->KVL01853.Clip()) + " " + std::to_string(rows->KVL01854));
    }
    return out;
  }
  static void Change(const char* series, ULONG folio, const std::function<void()>& change) {
    ASSERT_TRUE(Fetch(KVL01800::PKMPASEFO, 3, series, folio));
    change();
    ASSERT_EQ(Access::KVL01800->TryUpdate(), Level::Benign);
  }
};

// Open movements only (a negative balance counts), by the last entry alone;
// days to the capture date, negative before the due date.
TEST_F(FollowupListTest, TheRebuildTakesOpenMovementsByTheirLastEntry) {
  Parent(3, "A", 1);
  Parent(3, "A", 2, "-50.00");
  Parent(3, "A", 3, "0.00");
  Parent(3, "A", 4);
  Parent(3, "A", 5);
  Change("A", 4, [] { MPCAR.KVL01827 = 1; });
  Change("A", 1, [] { MPCAR.KVL01806 = GLO.CARFECHA + 5; });
  // 5: delivered with a review date, then a collection call.
  Entry(3, "A", 5, "Entrega de documento", GLO.CARFECHA);
  Entry(3, "A", 5, "Labor de cobranza");
  EXPECT_EQ(Rows({"Por Entregar"}), (std::vector<std::string>{"A 1", "A 2"}));
  EXPECT_EQ(Rows({"Por Confirmar"}), (std::vector<std::string>{"A 5"}));
  EXPECT_TRUE(Rows({"Detenido"}).empty());
  Queue<KVL01850> rows;
  followup::Rebuild(rows, {"Por Entregar"}, GLO.CARFECHA);
  rows.Get(1);
  EXPECT_EQ(rows->KVL01862, -5);
  EXPECT_EQ(Count(Access::KVL01850), 0) << "the rows are the caller's own";
}

// Statuses by each movement's own last entry whatever the order of the
// series (key order and byte order disagree on "a" and "B"), entries of one
// movement stored apart, and long runs of movements without entries.
TEST_F(FollowupListTest, EachMovementTakesItsOwnLastEntryInAnyOrder) {
  for (ULONG folio = 1; folio <= 21; ++folio) Parent(3, "a", folio);
  Parent(3, "B", 1);
  Parent(3, "B", 2);
  Parent(4, "A", 1);
  Entry(3, "B", 1, "Entrega de documento", GLO.CARFECHA);
  Entry(3, "a", 2, "Labor de cobranza");
  Entry(4, "A", 1, "Confirmación de pago");
  Entry(3, "a", 21, "Cobranza Detenida");
  Entry(3, "a", 1, "Labor de cobranza");
  Entry(3, "a", 2, "Cobranza Detenida");
  Entry(3, "B", 1, "Labor de cobranza");
  Entry(3, "a", 21, "Cobranza Detenida", GLO.CARFECHA);
  Entry(3, "B", 2, "Entrega de documento");
  EXPECT_EQ(Rows({"Por Confirmar"}), (std::vector<std::string>{"a 1", "a 21", "B 1"}));
  EXPECT_EQ(Rows({"Detenido"}), (std::vector<std::string>{"a 2"}));
  EXPECT_EQ(Rows({"Por Cobrar"}), (std::vector<std::string>{"A 1"}));
  std::vector<std::string> waiting{"a 3", "a 4", "a 5", "a 6", "a 7", "a 8", "a 9", "a 10", "a 11",
                                   "a 12", "a 13", "a 14", "a 15", "a 16", "a 17", "a 18", "a 19", "a 20", "B 2"};
  EXPECT_EQ(Rows({"Por Entregar"}), waiting);
}

// Filters: a fixed field against the value (0 keeps those without it), a
// classifier on the clients or, by the settings, on the movements.
TEST_F(FollowupListTest, FiltersKeepTheMovementsWithTheValue) {
  Parent(3, "A", 1);
  Parent(3, "A", 2);
  Change("A", 1, [] { MPCAR.KVL01819 = 110; });
  EXPECT_EQ(Rows({"Por Entregar", "Ciudad", 110}), (std::vector<std::string>{"A 1"}));
  EXPECT_EQ(Rows({"Por Entregar", "Ciudad", 0}), (std::vector<std::string>{"A 2"}));
  Store(Access::KVL00140, [] {
    CCLA.KVL00141 = 10;
    CCLA.KVL00142 = 1;
    CCLA.KVL00143 = 2;
  });
  Store(Access::KVL01840, [] {
    CMOV.KVL01841 = 3;
    CMOV.KVL01842 = "A";
    CMOV.KVL01843 = 2;
    CMOV.KVL01844 = 1;
    CMOV.KVL01845 = 1;
  });
  EXPECT_EQ(Rows({"Por Entregar", "Zona", 2}), (std::vector<std::string>{"A 1", "A 2"})) << "on the client";
  EXPECT_TRUE(Rows({"Por Entregar", "Giro", 0}).empty()) << "no value of that type";
  Store(Access::KVL01000, [] { CCAR.KVL01021 = "Movimientos"; });
  EXPECT_EQ(Rows({"Por Entregar", "Zona", 1}), (std::vector<std::string>{"A 2"})) << "on the movement";
  const std::vector<std::string> choices = followup::FilterChoices();
  ASSERT_EQ(choices.size(), 7u);
  EXPECT_EQ(choices[5], "Zona");
  EXPECT_EQ(choices[6], "Giro");
}

// A movement stands in a status by the entries of its own series alone,
// case included: entries of a series that differs only in case (stored
// between its own), or of no movement, give it nothing. The rows come in
// key order (series without regard to case), open ones only, and a fixed
// filter holds for every status.
TEST_F(FollowupListTest, EveryStatusTakesTheMovementsItsOwnEntriesGive) {
  Parent(3, "a", 1);
  Parent(3, "a", 2);
  Parent(3, "B", 1);
  Parent(3, "b", 5, "-20.00");
  Parent(3, "B", 6);
  Parent(3, "c", 3);
  Parent(3, "C", 4, "0.00");
  Parent(4, "A", 1);
  Change("c", 3, [] { MPCAR.KVL01827 = 1; });
  Change("B", 6, [] { MPCAR.KVL01819 = 110; });
  Entry(3, "a", 1, "Labor de cobranza");
  Entry(3, "A", 1, "Cobranza Detenida");
  Entry(3, "a", 1, "Confirmación de pago");
  Entry(3, "A", 2, "Labor de cobranza");
  Entry(3, "B", 6, "Labor de cobranza");
  Entry(3, "b", 5, "Labor de cobranza");
  Entry(3, "B", 1, "Entrega de documento", GLO.CARFECHA);
  Entry(3, "c", 3, "Labor de cobranza");
  Entry(3, "C", 4, "Labor de cobranza");
  Entry(3, "Z", 9, "Labor de cobranza");
  Entry(4, "A", 1, "Cobranza Detenida");
  struct Case {
    followup::Selection selection;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {{"Por Confirmar"}, {"B 1", "b 5", "B 6"}},
      {{"Por Cobrar"}, {"a 1"}},
      {{"Detenido"}, {"A 1"}},
      {{"Por Entregar"}, {"a 2"}},
      {{"Por Confirmar", "Ciudad", 110}, {"B 6"}},
      {{"Por Confirmar", "Ciudad", 0}, {"B 1", "b 5"}},
      {{"Detenido", "Ciudad", 110}, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Rows(c.selection), c.rows) << c.selection.status << " " << c.selection.filter << " "
                                         << c.selection.parameter;
}

// A working row carries its movement's fields whether the movement has
// entries or not.
TEST_F(FollowupListTest, ARowCarriesItsMovementsFields) {
  for (ULONG folio : {1u, 2u}) {
    Parent(3, "A", folio, "75.50");
    Change("A", folio, [] {
      MPCAR.KVL01801A = "X9";
      MPCAR.KVL01805 = GLO.CARFECHA - 30;
      MPCAR.KVL01806 = GLO.CARFECHA - 3;
      MPCAR.KVL01807 = "Flete Monterrey";
      MPCAR.KVL01808 = Decimal<11, 2>("120.25");
      MPCAR.KVL01809 = Decimal<11, 6>("17.123456");
      MPCAR.KVL01810 = Decimal<11, 2>("7.02");
      MPCAR.KVL01817 = 21;
      MPCAR.KVL01818 = 22;
      MPCAR.KVL01819 = 23;
      MPCAR.KVL01820 = 24;
    });
  }
  Entry(3, "A", 2, "Labor de cobranza");
  const auto fields = [](const KVL01850& r) {
    return std::to_string(r.KVL01851) + "|" + std::string(r.KVL01851A.Clip()) + "|" + std::to_string(r.KVL01852) +
           "|" + std::string(r.KVL01853.Clip()) + "|" + std::to_string(r.KVL01855 - GLO.CARFECHA) + "|" +
           std::to_string(r.KVL01856 - GLO.CARFECHA) + "|" + std::string(r.KVL01857.Clip()) + "|" +
           r.KVL01858.ToString() + "|" + r.KVL01859.ToString() + "|" +
           r.KVL01860.ToString() + "|" + r.KVL01861.ToString() + "|" + std::to_string(r.KVL01862) +
           "|" + std::to_string(r.KVL01863) + "|" + std::to_string(r.KVL01864) + "|" + std::to_string(r.KVL01865) +
           "|" + std::to_string(r.KVL01866);
  };
  const std::string expected = "10|X9|3|A|-30|-3|Flete Monterrey|120.25|17.123456|7.02|75.50|3|21|22|23|24";
  for (const auto& [status, folio] : {std::pair{"Por Entregar", 1u}, std::pair{"Por Confirmar", 2u}}) {
    Queue<KVL01850> rows;
    followup::Rebuild(rows, {status}, GLO.CARFECHA);
    ASSERT_EQ(rows.Records(), 1u) << status;
    rows.Get(1);
    EXPECT_EQ(rows->KVL01854, folio) << status;
    EXPECT_EQ(fields(*rows), expected) << status;
  }
}

// The window: a status fills its own rows; one with none disables the
// filter; the form opens the entry form for its row's movement and marks
// it uncollectable, which the next rebuild leaves out.
TEST_F(FollowupListTest, TheWindowListsAStatusAndItsFormMarksUncollectable) {
  Parent(3, "A", 1);
  Parent(3, "B", 2);
  Entry(3, "B", 2, "Confirmación de pago");
  Start([] {
    BrowseKVL01850();
    return 1;
  });
  ASSERT_TRUE(server->WaitWindow(kTitle));
  EXPECT_EQ(server->RowCount(kTitle, "?Documentos"), 0) << "nothing until a status is chosen";
  KVL_OK(server->PickEntry(kTitle, "LOC:ESTATUS", "Detenido"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->RowCount(kTitle, "?Documentos"), 0);
  EXPECT_TRUE(StateOf(kTitle, "LOC:FILTRO").disabled);
  KVL_OK(server->PickEntry(kTitle, "LOC:ESTATUS", "Por Cobrar"));
  ASSERT_TRUE(server->Settle());
  ASSERT_EQ(server->RowCount(kTitle, "?Documentos"), 1);
  EXPECT_EQ(ListCell(*server, kTitle, 1, 2, "?Documentos"), "Transportes del Norte");
  EXPECT_EQ(ListCell(*server, kTitle, 1, 6, "?Documentos"), "B 2");
  EXPECT_FALSE(StateOf(kTitle, "LOC:FILTRO").disabled);
  EXPECT_EQ(server->RowCount(kTitle, "?Seguimientos"), 1);
  EXPECT_EQ(ListCell(*server, kTitle, 1, 3, "?Seguimientos"), "Ana Ruiz");
  // Another window's rows do not touch these.
  EXPECT_EQ(Rows({"Por Entregar"}), (std::vector<std::string>{"A 1"}));

  KVL_OK(server->Press(kTitle, "&Modifica"));
  ASSERT_TRUE(server->WaitWindow(kForm));
  EXPECT_EQ(Shown(kForm, "TMCAR:KVL01702"), "Factura");
  KVL_OK(server->Press(kForm, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(kAdd));
  KVL_OK(server->PickEntry(kAdd, "SEG:KVL01815", "Labor de cobranza"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->RowCount(kForm, "?Seguimientos"), 2);
  KVL_OK(server->SetCheck(kForm, "¿Es cuenta incobrable?", true));
  KVL_OK(server->Press(kForm, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->RowCount(kTitle, "?Seguimientos"), 2);
  EXPECT_EQ(server->RowCount(kTitle, "?Documentos"), 1) << "until the next rebuild";
  KVL_OK(server->PickEntry(kTitle, "LOC:ESTATUS", "Por Confirmar"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->RowCount(kTitle, "?Documentos"), 0);
  KVL_OK(server->Press(kTitle, "&Cierra"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(Entries(), (std::vector<std::string>{"3 B 2 Confirmación de pago", "3 B 2 Labor de cobranza"}));
  ASSERT_TRUE(Fetch(KVL01800::PKMPASEFO, 3, "B", 2));
  EXPECT_EQ(MPCAR.KVL01827, 1);
  ASSERT_TRUE(Fetch(KVL01800::PKMPASEFO, 3, "A", 1));
  EXPECT_EQ(MPCAR.KVL01827, 0);
}

// The entries and notes beneath follow the row chosen; a double click opens
// the form on that row.
TEST_F(FollowupListTest, WhatIsShownBeneathFollowsTheRowChosen) {
  Parent(3, "A", 1);
  Parent(3, "C", 3);
  Entry(3, "C", 3, "Entrega de documento");
  ASSERT_TRUE(Fetch(KVL01810::PKID_SEGUIMIENTO, 1));
  SEG.KVL01816 = "Entregado en ventanilla";
  ASSERT_EQ(Access::KVL01810->TryUpdate(), Level::Benign);
  Start([] {
    BrowseKVL01850();
    return 1;
  });
  ASSERT_TRUE(server->WaitWindow(kTitle));
  KVL_OK(server->PickEntry(kTitle, "LOC:ESTATUS", "Por Entregar"));
  ASSERT_TRUE(server->Settle());
  ASSERT_EQ(server->RowCount(kTitle, "?Documentos"), 2);
  EXPECT_EQ(server->RowCount(kTitle, "?Seguimientos"), 0);
  KVL_OK(server->PickRow(kTitle, "?Documentos", 2));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->RowCount(kTitle, "?Seguimientos"), 1);
  EXPECT_EQ(Shown(kTitle, "LOC:OBSERVACIONES"), "Entregado en ventanilla");
  KVL_OK(server->ActivateRow(kTitle, "?Documentos", 2));
  ASSERT_TRUE(server->WaitWindow(kForm));
  EXPECT_EQ(Shown(kForm, "SCOB:KVL01853"), "C");
  KVL_OK(server->Press(kForm, "&Cancela"));
  if (server->WaitDialog(std::chrono::milliseconds(300))) Box("Yes");
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kTitle, "&Cierra"));
  ASSERT_TRUE(Finished());
}

}  // namespace
}  // namespace kvl::test
