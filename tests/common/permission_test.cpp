// The permission check: the user's row for the action decides, else the
// rows for its group, else refused.
#include <gtest/gtest.h>

#include "../data/data_fixture.h"
#include "common/services/permission.h"
#include "tables/control.h"

namespace kvl::test::permission_test {
namespace {

// Stores option and permission rows in the database, then asks ObtienePermiso for a user's right
// and compares the answer with 0 or 1. SetUp opens both tables after the base fixture has run;
// Option and Row then fill the shared record buffers and insert one record per call. The texts
// given to the check are matched with stored descriptions, while permission rows refer to options
// by number, so a test stores both kinds of row before it asks. Results depend on the order in
// which a user's rows were added, so the order of the Row calls is part of the test data.
class PermissionTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    ASSERT_EQ(Access::KVL91000->TryOpen(), Level::Benign);
    ASSERT_EQ(Access::KVL91100->TryOpen(), Level::Benign);
  }
  // The buffer is cleared first so that no field of the previous record is carried into this one.
  // A failed ASSERT here leaves just this helper: the test is marked as failed but its body goes
  // on.
  void Option(LONG id, const char* description) {
    Access::KVL91000->ClearBuffer();
    OPC.KVL91001 = id;
    OPC.KVL91002 = "Catálogos";
    OPC.KVL91003 = description;
    ASSERT_EQ(Access::KVL91000->TryInsert(), Level::Benign) << Access::KVL91000->GetErrorText();
  }
  // The flag is stored as given, not reduced to 0 or 1, which lets user 16 hold a 2.
  void Row(ULONG user, LONG option, BYTE flag) {
    Access::KVL91100->ClearBuffer();
    ACC.KVL91101 = user;
    ACC.KVL91102 = option;
    ACC.KVL91103 = flag;
    ASSERT_EQ(Access::KVL91100->TryInsert(), Level::Benign) << Access::KVL91100->GetErrorText();
  }
};

// Two descriptions are each shared by two ids: 1 and 6 are "Clientes", 2 and 5 are "Catálogos". No
// option is stored for 99, so a row that names it has no description to match.
enum Options : LONG {
  kClientes = 1, kCatalogos = 2, kCancelacion = 3, kVentas = 4, kCatalogosOtra = 5,
  kClientesOtra = 6, kEstados = 7, kBorrada = 99,
};

struct Case {
  const char* user;
  const char* option;
  const char* group;
  BYTE expected;
  const char* why;
};

TEST_F(PermissionTest, OptionRowFirstThenGroupRows) {
  Option(kClientes, "Clientes");
  Option(kCatalogos, "Catálogos");
  Option(kCancelacion, "Cancelación de Documentos");
  Option(kVentas, "Ventas");
  Option(kCatalogosOtra, "Catálogos");
  Option(kClientesOtra, "Clientes");
  Option(kEstados, "Estados   ");
  // Rows of several users, added out of user order so that one user's rows
  // lie between others'.
  Row(12, kClientes, 0);
  Row(11, kCatalogos, 1);
  Row(13, kCatalogos, 1);
  Row(12, kCatalogos, 1);
  Row(13, kCatalogosOtra, 0);
  // User 14 gets option 5 with flag 0 and then option 2 with flag 1, and the expected answer is 1.
  // Reading by option number would end on the 0, so swapping these two calls would change the
  // result.
  Row(14, kCatalogosOtra, 0);
  Row(14, kCatalogos, 1);
  Row(15, kBorrada, 1);
  Row(16, kClientes, 2);
  // Option 6 is added before option 1 on purpose: both read "Clientes", and the first one added,
  // flag 1, is the answer expected.
  Row(17, kClientesOtra, 1);
  Row(17, kClientes, 0);
  Row(18, kBorrada, 0);
  Row(18, kCatalogos, 1);
  Row(20, kVentas, 1);
  Row(20, kClientes, 1);

  const Case cases[] = {
      {"10", "Clientes", "Catálogos", 0, "no rows at all (other users' rows follow)"},
      {"19", "Clientes", "Catálogos", 0, "no rows, between two users that have them"},
      {"11", "Clientes", "Catálogos", 1, "only the group row, allowed"},
      {"11", "Países", "Catálogos", 1, "the group stands for every catalog"},
      {"11", "Cancelación de Documentos", "Ventas", 0, "the other group is not granted"},
      {"12", "Clientes", "Catálogos", 0, "the option's row refuses, over the group's grant"},
      {"12", "Estados", "Catálogos", 1, "no row for the option: the group's grant"},
      {"13", "Clientes", "Catálogos", 0, "two group rows: the last read (refuses) decides"},
      {"14", "Clientes", "Catálogos", 1, "two group rows: the last read (grants) decides"},
      {"15", "Clientes", "Catálogos", 0, "the only row names a deleted option"},
      {"18", "Clientes", "Catálogos", 1, "a row of a deleted option is skipped"},
      {"16", "Clientes", "Catálogos", 0, "a flag other than 1 refuses"},
      {"17", "Clientes", "Catálogos", 1, "two options of one text: the first row read decides"},
      {"20", "Cancelación de Documentos", "Ventas", 1, "the document group"},
      {"11", "Clientes", "Catálogos   ", 1, "trailing blanks are ignored"},
      {"12", "Estados", "Catálogos", 1, "a stored description with trailing blanks"},
      {"11", "Clientes", "catálogos", 0, "case is compared as it is"},
      {"11", "Clientes", "Catalogos", 0, "accents are compared as they are"},
      {"11", "Clientes", " Catálogos", 0, "leading blanks are not removed"},
      {" 11", "Clientes", "Catálogos", 1, "the user id read as a number"},
      {"abc", "Clientes", "Catálogos", 0, "a user text that is no number"},
      {"", "Clientes", "Catálogos", 0, "no user"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.why) + " (user '" + c.user + "', " + c.option + ")");
    EXPECT_EQ(ObtienePermiso(c.option, c.group, c.user), c.expected);
  }
  // This covers the whole loop, so a user text such as "abc" or an empty one must be refused
  // without a message too.
  EXPECT_EQ(sink.Count(), 0u) << "the check shows nothing";
}

// The supervisor switch is the callers' business: a supervisor without rows
// is refused by the check itself.
TEST_F(PermissionTest, SupervisorSwitchIsNotLookedAt) {
  Option(kCatalogos, "Catálogos");
  const BYTE saved = GLO.ENTROSUPER;
  // The flag is global and outlives the test, so it is put back below. The check in between is an
  // EXPECT, which lets the restoring line run even when it fails.
  GLO.ENTROSUPER = 1;
  EXPECT_EQ(ObtienePermiso("Clientes", "Catálogos", "1"), 0);
  GLO.ENTROSUPER = saved;
}

}  // namespace
}  // namespace kvl::test
