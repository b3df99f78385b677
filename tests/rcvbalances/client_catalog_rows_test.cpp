// The client catalog's lines: the period by kind, heading line 1, one line
// per link with the client's values on the first only, the "Enlaces" text,
// the queue order, and the links read from the tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/data_fixture.h"
#include "receivables/reports/client_catalog_rows.h"
#include "runtime/core/datetime.h"
#include "tables/clients.h"

namespace kvl::test::client_catalog_rows_test {
namespace {

using client_catalog::Line;
using client_catalog::Link;

// Checks the catalog's building blocks one at a time, first on plain values and then on tables.
// InPeriod selects a client by date, TitleLine words the period, LinesOf turns a client and its
// links into queue lines, ContactText and PhoneText word a line's contact, and Before orders the
// lines. LinksOf, which reads the links that LinesOf takes, is tested last through a fixture that
// opens the tables. Zero has a meaning throughout: an open end of the period, a missing date, area
// or phone, or a client known by its key instead of a number.
TEST(ClientCatalogPeriod, ByKindAndEnds) {
  struct Case {
    const char* kind;
    // Small day numbers are enough, since only their order matters. Both ends of the period belong
    // to it, and 0 in first or last removes that end.
    LONG registered, deregistered, first, last;
    bool in;
  };
  const std::vector<Case> cases = {
      {"Altas", 100, 0, 100, 200, true},    // on the first day
      {"Altas", 200, 0, 100, 200, true},    // on the last day
      {"Altas", 99, 0, 100, 200, false},
      {"Altas", 201, 0, 100, 200, false},
      {"Altas", 0, 0, 0, 0, true},          // no bounds: every client, dated or not
      {"Altas", 50, 0, 0, 100, true},       // no lower bound
      {"Altas", 500, 0, 100, 0, true},      // no upper bound
      {"Altas", 0, 0, 100, 0, false},       // undated, with a lower bound
      {"Bajas", 100, 0, 0, 0, false},       // never deregistered
      {"Bajas", 100, 150, 0, 0, true},
      {"Bajas", 100, 150, 150, 150, true},
      {"Bajas", 150, 149, 150, 200, false},  // the registration date does not count
      {"Bajas", 150, 201, 150, 200, false},
      {"Otro", 100, 150, 100, 200, true},    // any kind but "Altas" is by deregistration
  };
  for (const Case& c : cases)
    EXPECT_EQ(client_catalog::InPeriod(c.kind, c.registered, c.deregistered, c.first, c.last), c.in)
        << c.kind << " " << c.registered << " " << c.deregistered << " " << c.first << ".." << c.last;
}

TEST(ClientCatalogHeading, TitleLine) {
  // Date takes month, day, year, while the heading prints the day first. The first of December
  // shows a swap of the two: it has to read 01/12/2010.
  const LONG first = Date(12, 1, 2010), last = Date(12, 31, 2010);
  EXPECT_EQ(client_catalog::TitleLine("Altas", first, last),
            "Catálogo de Clientes, (Altas), ( 01/12/2010 - 31/12/2010 )");
  // Each open end is replaced by its own words, independently of the other.
  EXPECT_EQ(client_catalog::TitleLine("Bajas", 0, last), "Catálogo de Clientes, (Bajas), ( Fecha Inicial - 31/12/2010 )");
  EXPECT_EQ(client_catalog::TitleLine("Altas", first, 0), "Catálogo de Clientes, (Altas), ( 01/12/2010 - Fecha Final )");
  EXPECT_EQ(client_catalog::TitleLine("Altas", 0, 0), "Catálogo de Clientes, (Altas), ( Fecha Inicial - Fecha Final )");
}

// Both dates, the group and the name are set, so a line that drops one of them can be told from a
// line that carries it.
client_catalog::Client Acme() {
  return {.number = 25, .key = "", .name = "Acme", .registered = 100, .deregistered = 300, .group = 4,
          .groupText = "Norte"};
}

TEST(ClientCatalogLines, FirstLineCarriesTheClient) {
  // The link of unknown type stands between good ones, so the test shows that it is skipped
  // without ending the walk: four links give three lines.
  const std::vector<Link> links = {{1, true, "Teléfono oficina", 55, 55551234, ""},
                                   {9, false, "", 0, 1, ""},  // its type does not exist
                                   {2, true, "Correo", 0, 0, "ventas@acme.mx"},
                                   {1, true, "Teléfono oficina", 81, 1234567, ""}};
  const std::vector<Line> lines = client_catalog::LinesOf(Acme(), links);
  ASSERT_EQ(lines.size(), 3u);
  ULONG count = 0;
  for (const Line& l : lines) {
    // QCLIENTE is 1 on a client's first line and 0 on the rest, so its sum counts clients, not
    // lines: here 1 + 0 + 0.
    count += l.QCLIENTE;
    // The group, QNIDEN and QNNOMBRE are repeated on each line of the client. The sort reads them,
    // so without them the later lines would drift away from the first.
    EXPECT_EQ(l.QNIVEL1C, 4u);
    EXPECT_EQ(l.QNIVEL.Clip(), "Norte");
    EXPECT_EQ(l.QNIDEN, 25u);
    EXPECT_EQ(l.QNNOMBRE.Clip(), "Acme");
  }
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(lines[0].QIDENTIFICADOR, 25u);
  EXPECT_EQ(lines[0].QNOMBRE.Clip(), "Acme");
  EXPECT_EQ(lines[0].QFALTA, 100u);
  EXPECT_EQ(lines[0].QFBAJA, 300u);
  EXPECT_EQ(lines[0].QAREA, 55);
  // The fields blank on the later lines are the client's number, name and dates, which keeps them
  // from being repeated under the first line.
  for (const Line* l : {&lines[1], &lines[2]}) {
    EXPECT_EQ(l->QIDENTIFICADOR, 0u);
    EXPECT_TRUE(l->QNOMBRE.Blank());
    EXPECT_EQ(l->QFALTA, 0u);
    EXPECT_EQ(l->QFBAJA, 0u);
  }
  // The second line comes from the third link, as the one before it was skipped.
  EXPECT_EQ(lines[1].QEMAIL.Clip(), "ventas@acme.mx");
  EXPECT_EQ(lines[2].QTELEFONO, 1234567);
}

// A client whose links are all of unknown type is treated like one with no links: it still gets a
// line, so it is still listed and counted once. Nothing of the skipped link shows, neither its
// phone 1 nor its address x@y.
TEST(ClientCatalogLines, WithoutLinksOneLineOfItsOwn) {
  for (const std::vector<Link>& links : {std::vector<Link>{}, std::vector<Link>{{9, false, "", 55, 1, "x@y"}}}) {
    const std::vector<Line> lines = client_catalog::LinesOf(Acme(), links);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].QCLIENTE, 1u);
    EXPECT_EQ(lines[0].QIDENTIFICADOR, 25u);
    EXPECT_TRUE(lines[0].QTIPOENLACE.Blank());
    EXPECT_EQ(lines[0].QTELEFONO, 0);
    EXPECT_TRUE(lines[0].QEMAIL.Blank());
  }
}

TEST(ClientCatalogLines, LongTextsCutToTheirFields) {
  const std::string email = "una.direccion.de.correo.muy.larga@ejemplo.com.mx";  // 48 characters
  const std::vector<Line> lines =
      client_catalog::LinesOf(Acme(), {{1, true, "Teléfono de la oficina central", 0, 0, email}});
  ASSERT_EQ(lines.size(), 1u);
  // View is compared here instead of Clip because the cut text fills the field to its end: 40
  // characters for the address and 20 for the link type.
  EXPECT_EQ(lines[0].QEMAIL.View(), email.substr(0, 40));
  EXPECT_EQ(lines[0].QTIPOENLACE.View(), "Teléfono de la ofici");
  // The text is made from the line's field, so it carries the cut address, not the one the link
  // had.
  EXPECT_EQ(client_catalog::ContactText(lines[0]), email.substr(0, 40));
}

// The area in parentheses, the phone and the address are joined by one blank. A part that is 0 or
// empty is left out together with its blank, so three empty parts give an empty text.
TEST(ClientCatalogLines, ContactText) {
  struct Case {
    LONG area, phone;
    const char* email;
    const char* text;
  };
  const std::vector<Case> cases = {
      {55, 55551234, "", "(55) 5555-12-34"},
      {0, 1234567, "", "123-45-67"},
      {81, 0, "", "(81)"},
      {0, 0, "a@b.mx", "a@b.mx"},
      {33, 12345678, "a@b.mx", "(33) 1234-56-78 a@b.mx"},
      {0, 0, "", ""},
  };
  for (const Case& c : cases) {
    Line l;
    l.QAREA = c.area;
    l.QTELEFONO = c.phone;
    l.QEMAIL = c.email;
    EXPECT_EQ(client_catalog::ContactText(l), c.text);
  }
  EXPECT_EQ(client_catalog::PhoneText(0), "");
  // The last four digits form two pairs and whatever is left goes in front, without padding. 4567
  // leaves nothing in front, which prints as 0; 1234567 leaves 123.
  EXPECT_EQ(client_catalog::PhoneText(4567), "0-45-67");
}

TEST(ClientCatalogLines, QueueOrderKeepsAClientsFirstLineFirst) {
  // The last argument becomes QCLIENTE: 1 for a client's first line, 0 for a later one.
  auto line = [](ULONG group, const char* name, ULONG number, ULONG first) {
    Line l;
    l.QNIVEL1C = group;
    l.QNNOMBRE = name;
    l.QNIDEN = number;
    l.QCLIENTE = first;
    return l;
  };
  // As added: by number, the walk's order; each client's lines together.
  const std::vector<Line> added = {line(2, "Zeta", 1, 1), line(2, "Zeta", 1, 0), line(1, "Beta", 2, 1),
                                   line(2, "Alfa", 3, 1), line(2, "Alfa", 3, 0), line(1, "Gama", 4, 1)};
  struct Case {
    const char* order;
    std::vector<ULONG> numbers;
  };
  // By name the clients run Alfa 3, Beta 2, Gama 4, Zeta 1. By group, group 1 holds Beta and Gama
  // and group 2 holds Alfa and Zeta, so the name decides within each group.
  const std::vector<Case> cases = {{"Numérico", {1, 1, 2, 3, 3, 4}},
                                   {"Alfabético", {3, 3, 2, 4, 1, 1}},
                                   {"Ciudad", {2, 4, 3, 3, 1, 1}}};
  for (const Case& c : cases) {
    std::vector<Line> sorted = added;
    // The two lines of client 1 differ only in QCLIENTE. If Before ranks them equal, the stable
    // sort keeps them as added, where a plain std::sort could swap them.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const Line& a, const Line& b) { return client_catalog::Before(c.order, a, b); });
    std::vector<ULONG> numbers;
    for (const Line& l : sorted) numbers.push_back(l.QNIDEN);
    EXPECT_EQ(numbers, c.numbers) << c.order;
    for (std::size_t i = 1; i < sorted.size(); ++i) {
      // Two neighbours with the same number are one client, and the lower of them must not be its
      // first line. A line marked 1 there would put the client's name under its own contacts.
      if (sorted[i].QNIDEN == sorted[i - 1].QNIDEN) {
        EXPECT_EQ(sorted[i].QCLIENTE, 0u) << c.order;
      }
    }
  }
}

// Opens the client, link and link type tables for LinksOf and stores links under a number or a
// key.
class ClientCatalogReadTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    for (AccessRef t : {Access::KVL00100, Access::KVL00110, Access::KVL00200})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
  }
  static void LinkType(ULONG id, const char* name) {
    Store(Access::KVL00200, [&] {
      TENL.KVL00201 = id;
      TENL.KVL00202 = name;
    });
  }
  // A link names its client by number and by key; the tests fill one and leave the other 0 or
  // empty.
  static void ContactLink(ULONG client, const char* key, ULONG type, ULONG area, LONG phone, const char* email) {
    Store(Access::KVL00110, [&] {
      ECTE.KVL00111 = client;
      ECTE.KVL00111A = key;
      ECTE.KVL00112 = type;
      ECTE.KVL00113 = area;
      ECTE.KVL00114 = phone;
      ECTE.KVL00115 = email;
    });
  }
};

// LinksOf keeps a link whose type is missing and marks it with typeFound false; leaving it out is
// the work of LinesOf. The links come back in the order they were stored.
TEST_F(ClientCatalogReadTest, LinksOfOneClientWithTheirTypes) {
  LinkType(1, "Teléfono");
  LinkType(2, "Correo");
  ContactLink(10, "", 1, 55, 55551234, "");
  ContactLink(10, "", 7, 0, 1, "");  // no such type
  ContactLink(10, "", 2, 0, 0, "a@b.mx");
  ContactLink(11, "", 1, 81, 1, "");
  // Both of these have number 0 and keys that differ in the last letter only, so a search by
  // number alone, or by the start of the key, would return two links instead of one.
  ContactLink(0, "ABC", 2, 0, 0, "c@d.mx");
  ContactLink(0, "ABD", 2, 0, 0, "e@f.mx");

  const std::vector<Link> ten = client_catalog::LinksOf(10, "");
  ASSERT_EQ(ten.size(), 3u);
  std::vector<std::string> names;
  for (const Link& l : ten) names.push_back(l.typeFound ? l.typeName : "?");
  EXPECT_EQ(names, (std::vector<std::string>{"Teléfono", "?", "Correo"}));
  EXPECT_EQ(ten[0].phone, 55551234);
  EXPECT_EQ(ten[2].email, "a@b.mx");

  const std::vector<Link> abc = client_catalog::LinksOf(0, "ABC");
  ASSERT_EQ(abc.size(), 1u);
  EXPECT_EQ(abc[0].email, "c@d.mx");
  // A client without links yields an empty list, which LinesOf turns into a line of its own.
  EXPECT_TRUE(client_catalog::LinksOf(12, "").empty());
}

}  // namespace
}  // namespace kvl::test
