// Client, supplier and classifier look-ups, with the lists stood in for by
// procedures of the test.
#include <gtest/gtest.h>

#include "common/parties/party_lookups.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/suppliers.h"
#include "parties_fixture.h"
#include "runtime/core/text.h"
#include "runtime/ui/registry.h"

namespace kvl::test::lookups_test {
namespace {

// Pads by characters, not bytes, so accented names get the right width; "Norte" at 40 gets 35
// blanks. The text must not be longer than the width: the subtraction is unsigned and would wrap
// to a huge count.
std::string Fit(const std::string& text, std::size_t width) {
  return text + std::string(width - text::CharCount(text), ' ');
}

// Clients and suppliers share the shape of their look-ups.
struct Party {
  // Names the party in failure traces and also decides which branch Add and the supplier-only
  // check take.
  const char* what;
  // The look-up returns exactly this many characters, cut or padded.
  std::size_t nameWidth;
  std::string (*busca)(double, std::string_view);
  std::string (*valida)(double, std::string_view);
  const char* picker;
  const AccessRef& table;
  const storage::KeyDesc& key;
  // Puts a key in the party's buffer (the row a picker chooses).
  void (*choose)(ULONG, const char*);
  // The key in the party's buffer.
  std::string (*inBuffer)();
};

// The client functions take the number as a double and are used directly. The supplier ones take a
// LONG, so lambdas adapt them, and the cast drops the fraction before the call: 15.9 arrives as
// 15.
const Party kParties[] = {
    {"clients", 50, BuscaCliente, ValidaCliente, "BrowseKVL00100", Access::KVL00100, KVL00100::PKCLAVE,
     [](ULONG n, const char* k) {
       CTE.KVL00101 = n;
       CTE.KVL00101A = k;
     },
     [] { return std::to_string(CTE.KVL00101) + "/" + std::string(CTE.KVL00101A.Clip()); }},
    {"suppliers", 40, [](double n, std::string_view k) { return BuscaProveedor(static_cast<LONG>(n), k); },
     [](double n, std::string_view k) { return ValidaProveedor(static_cast<LONG>(n), k); }, "BrowseKVL00400",
     Access::KVL00400, KVL00400::PKID_PROVEEDOR,
     [](ULONG n, const char* k) {
       PRO.KVL00401 = n;
       PRO.KVL00401A = k;
     },
     [] { return std::to_string(PRO.KVL00401) + "/" + std::string(PRO.KVL00401A.Clip()); }},
};

class PartyLookupTest : public PartiesTest {
 protected:
  void Add(const Party& p, ULONG n, const std::string& k, const std::string& name) {
    if (std::string_view(p.what) == "clients") {
      AddClient(n, k, name);
    } else {
      AddSupplier(n, k, name);
    }
  }
};

// A 50-character name with accented letters (one character, two bytes).
const std::string kLongName = "Transportes Ñandú y Hermanos del Norte, Señor Ávila de Monterrey";

TEST_F(PartyLookupTest, NamesByBothPartsOfTheKey) {
  for (const Party& p : kParties) {
    SCOPED_TRACE(p.what);
    // Cut to 50 characters, the name ends in "Ávil" and takes 54 bytes, as four of its letters
    // need two. Counting bytes would cut it too early. Suppliers, at 40, get it only up to "Norte,
    // ".
    const std::string longName = std::string(text::Truncate(kLongName, 50));
    ASSERT_EQ(text::CharCount(longName), 50u);
    Add(p, 15, "", longName);
    Add(p, 0, "ABC", "Alfa");
    Add(p, 27, "", "Veintisiete");

    struct Case {
      double number;
      const char* key;
      std::string name;  // "" when no such party
    };
    // Both key parts must match: 15 with "ABC" finds nothing although 15 and "ABC" each exist
    // alone. A fraction is dropped, and zero with an empty key or a negative number names nobody.
    const Case cases[] = {
        {15, "", longName}, {15.9, "", longName}, {0, "ABC", "Alfa"}, {27, "", "Veintisiete"}, {16, "", ""},
        {0, "", ""},        {15, "ABC", ""},      {0, "ABD", ""},     {-15, "", ""},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.number) + " '" + c.key + "'");
      // For a missing party the name is empty, so a full width of blanks is expected.
      const std::string expected = Fit(std::string(text::Truncate(c.name, p.nameWidth)), p.nameWidth);
      EXPECT_EQ(p.busca(c.number, c.key), expected);
      if (std::string_view(p.what) == "suppliers") {
        EXPECT_EQ(QuietSupplierName(static_cast<LONG>(c.number), c.key), expected) << "read showing nothing";
      }
      // For suppliers this follows the quiet read, so it checks what that read leaves behind.
      // Number 15 gives "15/", key ABC gives "0/ABC" and a miss gives "0/".
      EXPECT_EQ(p.inBuffer(), c.name.empty() ? "0/" : std::to_string(static_cast<ULONG>(c.number)) + "/" + c.key)
          << "the row read stays in the buffer, cleared when missing";
    }
  }
  EXPECT_EQ(sink.Count(), 0u) << LastText();
}

TEST_F(PartyLookupTest, KeyValidatedOrChosenInTheList) {
  for (const Party& p : kParties) {
    SCOPED_TRACE(p.what);
    Add(p, 15, "", "Quince");
    Add(p, 27, "", "Veintisiete");
    Add(p, 0, "ABC", "Alfa");
    Add(p, 0, "X9", "Equis");
    PickerDouble picker(p.picker, p.table, p.key);

    // The last three members say what the list does and what must come of it: the row chosen, the
    // six-character key returned, and how many times the list opens.
    struct Case {
      double number;
      const char* key;
      ULONG chooseNumber;  // the row chosen in the list; both 0/"": the list is closed
      const char* chooseKey;
      const char* expected;
      int opens;
    };
    // A key that exists comes back without the list. Otherwise the chosen row's key is returned,
    // number or text, or six blanks if the list is closed. Number 15 with "ABC" opens the list
    // too, as no row has both.
    const Case cases[] = {
        {15, "", 0, "", "15    ", 0},  {15.7, "", 0, "", "15    ", 0},   {0, "ABC", 0, "", "ABC   ", 0},
        {16, "", 27, "", "27    ", 1}, {16, "", 0, "X9", "X9    ", 1},   {16, "", 0, "", "      ", 1},
        {0, "", 0, "", "      ", 1},   {15, "ABC", 15, "", "15    ", 1}, {0, "ZZZ", 0, "ABC", "ABC   ", 1},
        {-4, "", 27, "", "27    ", 1},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.number) + " '" + c.key + "' chooses " + std::to_string(c.chooseNumber) + "/" +
                   c.chooseKey);
      if (c.chooseNumber == 0 && *c.chooseKey == '\0') {
        picker.Close();
      } else {
        // Copied into locals so that the lambda holds its own values; it runs later, when the
        // look-up opens the list.
        const ULONG n = c.chooseNumber;
        const char* k = c.chooseKey;
        auto choose = p.choose;
        picker.Choose([=] { choose(n, k); });
      }
      // The double counts over all cases, so each case compares the difference.
      const int before = picker.Calls();
      EXPECT_EQ(p.valida(c.number, c.key), c.expected);
      EXPECT_EQ(picker.Calls() - before, c.opens);
    }
    for (BYTE r : picker.Requests()) EXPECT_EQ(r, Request::Select);

    // A list that leaves no answer is no choice, whatever an earlier window answered.
    ui::RegisterProcedure(p.picker, [] {});
    // A leftover Completed is planted just before the call. The list registered above does
    // nothing, so a look-up that trusted the old answer would return a key here and not blanks.
    GLOBALRESPONSE = Response::Completed;
    EXPECT_EQ(p.valida(16, ""), "      ");
  }
  EXPECT_EQ(sink.Count(), 0u) << LastText();
}

// While the lists are not in the program a missing key is a cancelled pick.
TEST_F(PartyLookupTest, NoListInTheProgram) {
  for (const Party& p : kParties) {
    SCOPED_TRACE(p.what);
    Add(p, 15, "", "Quince");
    // The registry is shared by the program, so the entry is put back at the end of each round.
    // The checks in between are EXPECTs, which do not leave the function and skip that.
    const ui::Procedure saved = ui::FindProcedure(p.picker);
    ui::RegisterProcedure(p.picker, ui::Procedure());
    EXPECT_EQ(p.valida(15, ""), "15    ");
    EXPECT_EQ(p.valida(16, ""), "      ");
    EXPECT_EQ(GLOBALREQUEST, 0) << "no request left for the next window";
    ui::RegisterProcedure(p.picker, saved);
  }
}

// A number other than zero wins over the key, and the result is left-aligned in six characters.
// 999999 fills them exactly.
TEST(PartyKeyText, NumberOrAlphanumericKey) {
  EXPECT_EQ(KeyText(15, ""), "15    ");
  EXPECT_EQ(KeyText(15, "ABC"), "15    ");
  EXPECT_EQ(KeyText(0, "AB"), "AB    ");
  EXPECT_EQ(KeyText(0, " AB"), " AB   ") << "the key unchanged";
  EXPECT_EQ(KeyText(0, ""), "      ");
  EXPECT_EQ(KeyText(999999, ""), "999999");
}

class ClassifierLookupTest : public PartiesTest {
 protected:
  // Value 1 exists under two types, 5 under Giro but not under Zona, and type 3 has no values, so
  // each way a look-up can miss has its own data.
  void SetUp() override {
    PartiesTest::SetUp();
    AddClassifierType(1, "Zona");
    AddClassifierType(2, "Giro");
    AddClassifierType(3, "Sin valores");
    AddClassifierValue(1, 1, "Norte");
    AddClassifierValue(1, 2, "Sur");
    AddClassifierValue(2, 1, "Comercio");
    AddClassifierValue(2, 5, "Industria");
  }
};

TEST_F(ClassifierLookupTest, Descriptions) {
  // The text starts with a blank and has 16 characters, so 24 more fill the width.
  const std::string undefined = Fit(" *** NO DEFINIDO", 40);
  struct Case {
    double value;
    const char* type;
    std::string expected;
  };
  // Types are found by description, trailing blanks ignored. A known type without the value gives
  // the undefined text, while an unknown or empty type gives plain blanks. 2.6 is looked up as 2.
  const Case cases[] = {
      {1, "Zona", Fit("Norte", 40)},       {2.6, "Zona", Fit("Sur", 40)}, {1, "Giro", Fit("Comercio", 40)},
      {1, "Giro   ", Fit("Comercio", 40)}, {5, "Zona", undefined},        {0, "Zona", undefined},
      {1, "Sin valores", undefined},       {-1, "Zona", undefined},       {3, "Nada", std::string(40, ' ')},
      {1, "", std::string(40, ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " '" + c.type + "'");
    EXPECT_EQ(BuscaClasificador(c.value, c.type), c.expected);
  }
  EXPECT_EQ(sink.Count(), 0u) << LastText();
}

TEST_F(ClassifierLookupTest, ValueValidatedOrChosenInTheList) {
  PickerDouble picker("BrowseKVL01100", Access::KVL01110, KVL01110::PKMCLASIFICADOR);
  struct Case {
    double value;
    const char* type;
    ULONG chooseType, chooseValue;  // 0: the list is closed
    double expected;
    int opens;
    const char* why;
  };
  // With a known type, a missing value opens the list, and the choice counts only if it belongs to
  // that type: picking 5 of Giro for Zona returns 0, as closing the list does. An unknown type
  // returns the value without opening anything.
  const Case cases[] = {
      {2, "Zona", 0, 0, 2, 0, "present"},
      {2.9, "Zona", 0, 0, 2, 0, "the fraction dropped"},
      {3, "Nada", 0, 0, 3, 0, "no such type: the value as it is"},
      {5, "Zona", 1, 2, 2, 1, "missing: chosen in the list"},
      {5, "Zona", 0, 0, 0, 1, "missing: the list closed"},
      {0, "Zona", 1, 1, 1, 1, "zero is no value"},
      {5, "Zona", 2, 5, 0, 1, "a value of another type chosen"},
      {9, "Giro", 2, 5, 5, 1, "a value of the type chosen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    if (c.chooseType == 0) {
      picker.Close();
    } else {
      // Both parts of the key go into the value buffer, which is how the look-up can tell that a
      // row belongs to another type.
      const ULONG type = c.chooseType, value = c.chooseValue;
      picker.Choose([=] {
        MCLA.KVL01111 = type;
        MCLA.KVL01112 = value;
      });
    }
    const int before = picker.Calls();
    EXPECT_EQ(ValidaClasificador(c.value, c.type), c.expected);
    EXPECT_EQ(picker.Calls() - before, c.opens);
  }
  for (BYTE r : picker.Requests()) EXPECT_EQ(r, Request::Select);
  EXPECT_EQ(sink.Count(), 0u) << LastText();
}

}  // namespace
}  // namespace kvl::test
