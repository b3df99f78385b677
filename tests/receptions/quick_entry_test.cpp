// The quick unit entry: what "&Acepta" refuses and in which order, the
// opening from plates found or unknown, the save of a new partner and unit,
// an existing unit that only takes its partner, and a failed unit write
// that leaves no partner behind; the window's cancel.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "maintenance/receptions/quick_entry.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "tests/receptions/receptions_fixture.h"

namespace kvl::test::quick_entry_test {
namespace {

using receptions::QuickEntry;
using receptions::QuickField;
using receptions::ReceptionValues;

// Exercises the quick entry mostly by calling FirstRefused, StartQuickEntry and SaveQuickEntry on
// a ReceptionValues and a QuickEntry that each test owns; only the cancel test goes through the
// window. Tests store rows, make the call, then compare the two structures and the tables, which
// Partners and Units read back as one string per row. SetUp stores city 1, client 7 and unit type
// 1, the ids that Filled refers to, so the two must change together.
class QuickEntryTest : public ReceptionsTest {
 protected:
  void SetUp() override {
    ReceptionsTest::SetUp();
    StoreCity(1, "Monterrey");
    StoreClient(7, "C7", "Fletes Unidos", 1);
    Store(Access::KVL03200, [] {
      TUNI.KVL03201 = 1;
      TUNI.KVL03202 = "Tractocamión";
    });
  }
  // Leaves IDUNI and SOCIO unset, so a save adds both a unit and a partner. Tests spoil or correct
  // single fields from this accepted state.
  static void Filled(ReceptionValues& v, QuickEntry& e) {
    v.PLACAS = "NEW001";
    e.NECONO = "T-50";
    e.TUNIDAD = 1;
    v.MODELO = 2020;
    v.MARCA = "Freightliner";
    v.TIPO = "Cascadia";
    v.MOTOR = "S-1";
    v.SNOM = "Ana Gómez";
    e.D1 = "Hidalgo 4";
    e.D2 = "Centro";
    e.CD = 1;
    v.STEL = 12345678;
    v.CLIENTE = 7;
    v.CLIENTEA = "C7";
  }
  // Id, name, then client number and client key with no space between: client 7 with key "C7"
  // reads "7C7", a partner without a client reads "0".
  std::vector<std::string> Partners() {
    return Rows<std::string>(Access::KVL03100, KVL03100::PKID_SOCIO, [] {
      return std::to_string(SOC.KVL03101) + " " + std::string(SOC.KVL03102.Clip()) + " " +
             std::to_string(SOC.KVL03118) + std::string(SOC.KVL03118A.Clip());
    });
  }
  // Id, economic number, plates, make and partner id, so the last number shows which partner the
  // unit points to.
  std::vector<std::string> Units() {
    return Rows<std::string>(Access::KVL03210, KVL03210::PKID_UNIDAD, [] {
      return std::to_string(UNI.KVL03211) + " " + std::string(UNI.KVL03212.Clip()) + " " +
             std::string(UNI.KVL03217.Clip()) + " " + std::string(UNI.KVL03215.Clip()) + " " +
             std::to_string(UNI.KVL03219);
    });
  }
};

TEST_F(QuickEntryTest, AcceptRefusesTheFirstMissingFieldInItsOrder) {
  struct Case {
    const char* what;
    std::function<void(ReceptionValues&, QuickEntry&)> spoil;
    QuickField refused;
  };
  // Cases with two faults fix the order: blank plates and a blank name must report the plates,
  // year 2101 without a phone must report the year. A single space counts as blank plates, and
  // 1900 and 2100 are the outermost years accepted.
  const std::vector<Case> cases = {
      {"complete", [](ReceptionValues&, QuickEntry&) {}, QuickField::None},
      {"no plates, no name", [](ReceptionValues& v, QuickEntry&) { v.PLACAS = " ", v.SNOM = ""; }, QuickField::Plates},
      {"no economic number, type 0", [](ReceptionValues&, QuickEntry& e) { e.NECONO = "", e.TUNIDAD = 0; },
       QuickField::EconomicNumber},
      {"type 0", [](ReceptionValues&, QuickEntry& e) { e.TUNIDAD = 0; }, QuickField::UnitType},
      {"year 1899", [](ReceptionValues& v, QuickEntry&) { v.MODELO = 1899; }, QuickField::Year},
      {"year 1900", [](ReceptionValues& v, QuickEntry&) { v.MODELO = 1900; }, QuickField::None},
      {"year 2100", [](ReceptionValues& v, QuickEntry&) { v.MODELO = 2100; }, QuickField::None},
      {"year 2101, no phone", [](ReceptionValues& v, QuickEntry&) { v.MODELO = 2101, v.STEL = 0; }, QuickField::Year},
      {"no partner name", [](ReceptionValues& v, QuickEntry&) { v.SNOM = ""; }, QuickField::PartnerName},
      {"no phone", [](ReceptionValues& v, QuickEntry&) { v.STEL = 0; }, QuickField::Phone},
  };
  for (const Case& c : cases) {
    // Fresh structures for each case, or one case's spoiled field would still be refused in the
    // next.
    ReceptionValues v;
    QuickEntry e;
    Filled(v, e);
    c.spoil(v, e);
    EXPECT_EQ(receptions::FirstRefused(v, e), c.refused) << c.what;
  }
}

TEST_F(QuickEntryTest, OpeningFromPlatesFoundOrUnknown) {
  StorePartner(3, "Juan Pérez", 1, 7, "C7");
  // The opening follows ids from here: plates to unit 5, unit to partner 3, partner to city 1 and
  // client 7.
  StorePlatedUnit(5, "T-05", "ABC123", 3);
  ReceptionValues v;
  QuickEntry e;
  v.PLACAS = "ABC123";
  receptions::StartQuickEntry(v, e);
  EXPECT_EQ(v.IDUNI, 5);
  EXPECT_EQ(e.NECONO + "|" + std::to_string(e.TUNIDAD) + "|" + e.DTUNI, "T-05|1|Tractocamión");
  EXPECT_EQ(v.SNOM + "|" + e.D1 + "|" + e.D2 + "|" + std::to_string(e.CD) + "|" + v.SCD + "|" + v.NOMBRE,
            "Juan Pérez|Calle 5 de Mayo 3|Las Flores|1|Monterrey|Fletes Unidos");
  // Unknown plates: everything blank but the plates, unit type 1.
  v.PLACAS = "ZZZ000";
  // v and e still hold the first unit's data, so the blanks checked below can only come from the
  // call clearing them.
  receptions::StartQuickEntry(v, e);
  EXPECT_EQ(v.PLACAS, "ZZZ000");
  // The joined text is empty only if each of the five parts is.
  EXPECT_EQ(v.SNOM + v.MARCA + v.NOMBRE + e.NECONO + e.D1, "");
  EXPECT_EQ(v.SOCIO, 0);
  EXPECT_EQ(e.TUNIDAD, 1u);
  EXPECT_EQ(e.DTUNI, "Tractocamión");
}

TEST_F(QuickEntryTest, ANewPartnerAndUnitAreSavedTogether) {
  ReceptionValues v;
  QuickEntry e;
  Filled(v, e);
  ASSERT_EQ(receptions::SaveQuickEntry(v, e), QuickField::None);
  EXPECT_EQ(Partners(), (std::vector<std::string>{"1 Ana Gómez 7C7"}));
  EXPECT_EQ(Units(), (std::vector<std::string>{"1 T-50 NEW001 Freightliner 1"}));
  // The ids given by the save come back in v, and the two address lines are joined into SDOMI with
  // a comma.
  EXPECT_EQ(v.SOCIO, 1);
  EXPECT_EQ(v.IDUNI, 1);
  EXPECT_EQ(v.SDOMI, "Hidalgo 4, Centro");
}

// Plates of a unit whose partner is gone: a new partner, and the unit
// takes it and nothing else of what the window shows.
TEST_F(QuickEntryTest, AnExistingUnitOnlyTakesItsPartner) {
  StorePartner(3, "Otro Socio", 1, 0);
  // The unit names partner 9, which is not stored; the new partner becomes 4, one above stored
  // partner 3.
  StorePlatedUnit(5, "T-05", "ABC123", 9);
  ReceptionValues v;
  QuickEntry e;
  v.PLACAS = "ABC123";
  receptions::StartQuickEntry(v, e);
  v.SNOM = "Ana Gómez";
  v.STEL = 12345678;
  v.MARCA = "Otra marca";
  // With no partner id the save has to add one from the name typed.
  v.SOCIO = 0;
  ASSERT_EQ(receptions::SaveQuickEntry(v, e), QuickField::None);
  EXPECT_EQ(Partners(), (std::vector<std::string>{"3 Otro Socio 0", "4 Ana Gómez 0"}));
  // The make stays Kenworth although the window held "Otra marca"; only the partner id moves, from
  // 9 to 4.
  EXPECT_EQ(Units(), (std::vector<std::string>{"5 T-05 ABC123 Kenworth 4"}));
  EXPECT_EQ(v.IDUNI, 5);
}

// A unit that cannot be written (its economic number repeats another
// unit's) undoes the partner written before it.
TEST_F(QuickEntryTest, AFailedUnitWriteLeavesNoPartner) {
  // Only the economic number collides with Filled's T-50; the plates differ.
  StorePlatedUnit(5, "T-50", "OTHER1", 0);
  ReceptionValues v;
  QuickEntry e;
  Filled(v, e);
  EXPECT_EQ(receptions::SaveQuickEntry(v, e), QuickField::Plates);
  EXPECT_TRUE(Partners().empty());
  EXPECT_EQ(Units(), (std::vector<std::string>{"5 T-50 OTHER1 Kenworth 0"}));
  // A kept id would make the next save link its unit to a partner that was undone.
  EXPECT_EQ(v.SOCIO, 0) << "the partner's id is not kept";
  EXPECT_EQ(v.IDUNI, 0);
  // Corrected, the second "&Acepta" saves both.
  e.NECONO = "T-51";
  EXPECT_EQ(receptions::SaveQuickEntry(v, e), QuickField::None);
  EXPECT_EQ(Partners().size(), 1u);
}

TEST_F(QuickEntryTest, CancelKeepsThePlatesAndBlanksTheRest) {
  StorePartner(3, "Juan Pérez", 1, 7, "C7");
  StorePlatedUnit(5, "T-05", "ABC123", 3);
  // The values belong to the window's thread.
  ReceptionValues v;
  ui::START([&v] {
    receptions::ReceptionPrint().values.PLACAS = "ABC123";
    // Returns once the window has closed, so the copy on the next line holds what the cancel left.
    // The test reads v only after WaitThreadsEnded, because this thread writes it.
    ui::FindProcedure("AgregaArchivo")();
    v = receptions::ReceptionPrint().values;
  });
  ASSERT_TRUE(server->WaitWindow("Agrega Registro"));
  ASSERT_TRUE(server->Settle());
  // Shows that the window had loaded the partner and client, so the blanks after the cancel are
  // its doing.
  EXPECT_EQ(Shown("Agrega Registro", "MOD:SNOM"), "Juan Pérez");
  EXPECT_EQ(Shown("Agrega Registro", "MOD:NOMBRE"), "Fletes Unidos");
  KVL_OK(server->Press("Agrega Registro", "&Cancela"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(20)));
  EXPECT_EQ(v.PLACAS, "ABC123");
  EXPECT_EQ(v.IDUNI, 0);
  EXPECT_EQ(v.SNOM + v.MARCA + v.NOMBRE, "");
}

}  // namespace
}  // namespace kvl::test
