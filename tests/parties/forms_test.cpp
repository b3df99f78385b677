// The contact-link and classifier line forms, driven headless as the lists of
// the client and supplier forms open them.
#include <gtest/gtest.h>

#include "common/parties/party_forms.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/receivables.h"
#include "tables/suppliers.h"
#include "tables/warehouse_movements.h"
#include "parties_fixture.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/text.h"
#include "runtime/ui/thread.h"

namespace kvl::test::forms_test {
namespace {

// One stored contact link, reduced to plain values so that a test can compare a whole table with
// one vector. Client and supplier links share it. The tests fill it by position, as in {15, "", 1,
// 81, 83451234, ""}: owner, key, type, area, phone, mail, so changing the member order changes
// what those lists mean.
struct Link {
  ULONG owner = 0;
  std::string key;
  ULONG type = 0, area = 0;
  LONG phone = 0;
  std::string mail;
  bool operator==(const Link&) const = default;
};
// GoogleTest finds this by argument-dependent lookup when it prints a failed comparison, so it has
// to stay in the namespace of Link. A phone link reads as 15/ type 1 (81) 83451234 ''.
std::ostream& operator<<(std::ostream& os, const Link& l) {
  return os << l.owner << "/" << l.key << " type " << l.type << " (" << l.area << ") " << l.phone << " '" << l.mail
            << "'";
}

// One stored classifier line, again filled by position: {15, "", 2, 1} is owner 15 with an empty
// key, type 2, value 1.
struct Line {
  ULONG owner = 0;
  std::string key;
  ULONG type = 0, value = 0;
  bool operator==(const Line&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Line& l) {
  return os << l.owner << "/" << l.key << " " << l.type << ":" << l.value;
}

// Which owner a form is opened for, and how.
struct Opening {
  // With these defaults an empty Opening, as in OpenClientLink({}), inserts a row for owner 15.
  BYTE request = Request::Insert;
  ULONG owner = 15;
  std::string key;
  // Name and city reach the form through this value. The tests vary it without touching the stored
  // client, and the form is expected to follow what was handed over.
  PartyOwner handed{"Transportes Quince", 7};
  std::int64_t position = 0;  // the row to change, view or delete
};

class LinkFormTest : public PartiesFormTest {
 protected:
  // The types cover both kinds of link: 1 is a phone, 2 an e-mail. City 7 has area code 81 and
  // city 8 has code 0; city 99, used by a test, is left out on purpose so that it is missing.
  void SetUp() override {
    PartiesFormTest::SetUp();
    SetKeyKinds("Numérica", "Numérica");
    AddLinkType(1, "Teléfono oficina", "Teléfono");
    AddLinkType(2, "Correo", "E-mail");
    AddCity(7, "Monterrey", 81);
    AddCity(8, "Saltillo", 0);
    AddClient(15, "", "Transportes Quince", 7);
    AddSupplier(15, "", "Refacciones Quince");
  }

  // Opens the form on a procedure thread of its own, as the owner's list
  // does: the buffer primed with the owner (insert) or read by position.
  template <typename Record>
  void Open(void (*form)(), const AccessRef& table, Record& (*buffer)(), const Opening& o,
            void (*prime)(Record&, ULONG, const std::string&)) {
    // Reset before the thread starts. Otherwise Finished would see the answer of the form opened
    // before and return at once.
    response = -1;
    const AccessRef* t = &table;
    // The lambda outlives this call, so the opening is captured by value (callers pass temporaries
    // such as {}) and the table by its address. Only this and the address t refer to anything
    // outside the lambda.
    ui::START([this, form, t, buffer, o, prime] {
      // The table is resolved and the buffer fetched inside the lambda, so both happen on the
      // form's own thread and not on the test's.
      FileManager& file = **t;
      file.Open();
      if (o.request == Request::Insert) {
        // Clearing comes before priming, so the new row starts with the owner's two key parts and
        // nothing left from an earlier read.
        file.ClearBuffer();
        prime(buffer(), o.owner, o.key);
      } else {
        file.TryReget(o.position);
      }
      // The owner has to be handed over before the form is called, because the form takes the name
      // it shows and the city for the area code from there.
      HandPartyOwner(o.handed);
      // CallWithRequest comes back when the form has ended; storing its result is what releases
      // Finished.
      response = CallWithRequest(o.request, form);
      file.Close();
    });
  }
  void OpenClientLink(const Opening& o) {
    // The record type is written out because template deduction does not convert a lambda to a
    // function pointer. The lambdas capture nothing, which is what allows that conversion.
    Open<KVL00110>(
        UpdateKVL00110, Access::KVL00110, []() -> KVL00110& { return ECTE; }, o,
        [](KVL00110& r, ULONG n, const std::string& k) {
          r.KVL00111 = n;
          r.KVL00111A = k;
        });
  }
  void OpenSupplierLink(const Opening& o) {
    Open<KVL00410>(
        UpdateKVL00410, Access::KVL00410, []() -> KVL00410& { return EPRO; }, o,
        [](KVL00410& r, ULONG n, const std::string& k) {
          r.KVL00411 = n;
          r.KVL00411A = k;
        });
  }

  // The stored links, in stored order.
  std::vector<Link> ClientLinks() {
    // The walk starts from Set without a key and ends at the first level other than Benign, so a
    // read error ends the list just as the end of the table does. Clip drops the padding of the
    // fixed-width fields, which lets an empty key compare equal to "".
    std::vector<Link> links;
    FileManager& f = *Access::KVL00110;
    f.Open();
    f.Set();
    while (f.TryNext() == Level::Benign)
      links.push_back({ECTE.KVL00111, std::string(ECTE.KVL00111A.Clip()), ECTE.KVL00112, ECTE.KVL00113, ECTE.KVL00114,
                       std::string(ECTE.KVL00115.Clip())});
    f.Close();
    return links;
  }
  // The supplier twin of ClientLinks, reading the other table and buffer into the same Link shape.
  std::vector<Link> SupplierLinks() {
    std::vector<Link> links;
    FileManager& f = *Access::KVL00410;
    f.Open();
    f.Set();
    while (f.TryNext() == Level::Benign)
      links.push_back({EPRO.KVL00411, std::string(EPRO.KVL00411A.Clip()), EPRO.KVL00412, EPRO.KVL00413, EPRO.KVL00414,
                       std::string(EPRO.KVL00415.Clip())});
    f.Close();
    return links;
  }
  // Adds a client link; its position.
  std::int64_t StoreClientLink(const Link& l) {
    FileManager& f = *Access::KVL00110;
    f.Open();
    // Clearing first keeps fields that are not assigned below from carrying values of an earlier
    // row.
    f.ClearBuffer();
    ECTE.KVL00111 = l.owner;
    ECTE.KVL00111A = l.key;
    ECTE.KVL00112 = l.type;
    ECTE.KVL00113 = l.area;
    ECTE.KVL00114 = l.phone;
    ECTE.KVL00115 = l.mail;
    // EXPECT and not ASSERT, since the fatal form needs a function that returns void.
    EXPECT_EQ(f.TryInsert(), Level::Benign);
    // The position is taken while the inserted row is still the current one, before the table is
    // closed. Tests pass it on as Opening::position.
    const std::int64_t at = f.Position();
    f.Close();
    return at;
  }
  // A control that is not found also gives false, so expecting false here does not prove that the
  // control exists.
  bool Disabled(const std::string& title, const std::string& control) {
    auto s = server->State(title, control);
    return s && s->disabled;
  }
  // As with Disabled, false can mean either that the control is not required or that it was not
  // found.
  bool Required(const std::string& title, const std::string& control) {
    auto s = server->State(title, control);
    return s && s->required;
  }
  // Closes the window and waits for the procedure to answer.
  bool Finished() {
    // Polls for at most 500 times 10 ms, about five seconds, so a form that stays open fails the
    // test and does not hang it.
    for (int i = 0; i < 500 && response < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return response >= 0;
  }

  // -1 while the form is running, otherwise its answer. Atomic because the form's thread writes it
  // while the test's thread polls it.
  std::atomic<int> response{-1};
};

// The title of the client form when inserting. The supplier form uses the singular "Agrega
// Enlace", so tests that cover both pick the title by owner.
const std::string kAdd = "Agrega Enlaces";

TEST_F(LinkFormTest, PhoneLinkOfAClientProposesTheCitysAreaCode) {
  OpenClientLink({});
  // ASSERT, because without the window each later step would fail for the same reason.
  ASSERT_TRUE(server->WaitWindow(kAdd));
  // No type yet: no phone.
  EXPECT_TRUE(Disabled(kAdd, "ECTE:KVL00113"));
  EXPECT_TRUE(Disabled(kAdd, "Teléfono:"));
  // Without a type the e-mail entry is already open; choosing a phone type is what closes it.
  EXPECT_FALSE(Disabled(kAdd, "e-mail:"));
  EXPECT_EQ(text::Clip(server->Text(kAdd, "?Nombre").text), "Transportes Quince");

  // Accepting type 1 applies its kind at once: area code and phone open, the phone becomes
  // required, the e-mail closes, and the focus moves to the area code, already filled with 81 from
  // city 7.
  KVL_OK(server->Type(kAdd, "Tipo de Enlace:", "1"));
  EXPECT_EQ(text::Clip(server->Text(kAdd, "TENL:KVL00202").text), "Teléfono oficina");
  EXPECT_FALSE(Disabled(kAdd, "Teléfono:"));
  EXPECT_TRUE(Required(kAdd, "Teléfono:"));
  EXPECT_TRUE(Disabled(kAdd, "e-mail:"));
  EXPECT_TRUE(server->HasFocus(kAdd, "ECTE:KVL00113"));
  // Looks for the digits inside the text, so padding around the number does not matter.
  EXPECT_NE(server->Text(kAdd, "ECTE:KVL00113").text.find("81"), std::string::npos);

  // The phone is required.
  KVL_OK(server->Press(kAdd, "&Acepta"));
  // The form should refuse and stay open, so there is no answer to wait for. Settling first makes
  // the checks below read the state that follows the press.
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kAdd));
  EXPECT_TRUE(server->HasFocus(kAdd, "Teléfono:"));

  KVL_OK(server->Type(kAdd, "Teléfono:", "83451234"));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  // The table is read after the form has answered, so the comparison sees the saved row.
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(ClientLinks(), (std::vector<Link>{{15, "", 1, 81, 83451234, ""}}));
  // The refusal of the empty phone is covered too: it moved the focus without showing a message.
  EXPECT_EQ(sink.Count(), 0u) << LastText();
}

// The code proposed for a new phone link: the client's city's, none when the
// client has no city, the city is missing or has no code, never a supplier's.
TEST_F(LinkFormTest, AreaCodeProposal) {
  // One form is opened per case. The city is changed in the handed owner alone, and the code is
  // checked on the saved row, not on the screen.
  struct Case {
    bool supplier;
    ULONG city;
    ULONG expected;
  };
  // In order: a city with code 81, no city, a city not in the table, a city whose code is 0, and a
  // supplier handed the city that gave the client 81.
  const Case cases[] = {{false, 7, 81}, {false, 0, 0}, {false, 99, 0}, {false, 8, 0}, {true, 7, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.supplier ? "supplier" : "client") + " city " + std::to_string(c.city));
    const std::string title = c.supplier ? "Agrega Enlace" : kAdd;
    Opening o;
    o.handed.city = c.city;
    c.supplier ? OpenSupplierLink(o) : OpenClientLink(o);
    ASSERT_TRUE(server->WaitWindow(title));
    KVL_OK(server->Type(title, "Tipo de Enlace:", "1"));
    // The phone is required for this kind, so it must be typed for the row to be saved. The area
    // code is left as proposed.
    KVL_OK(server->Type(title, "Teléfono:", "5551234"));
    KVL_OK(server->Press(title, "&Acepta"));
    ASSERT_TRUE(Finished());
    // Rows pile up from case to case, so the newest one is the last in stored order.
    const std::vector<Link> links = c.supplier ? SupplierLinks() : ClientLinks();
    ASSERT_FALSE(links.empty());
    EXPECT_EQ(links.back().area, c.expected);
  }
  // Four client cases and one supplier case each added a row. Three of the client rows hold the
  // same owner, type, area and phone, so equal links are not refused as duplicates.
  EXPECT_EQ(ClientLinks().size(), 4u);
  EXPECT_EQ(SupplierLinks().size(), 1u);
}

// Changing the kind of a link clears what the other kind keeps; a code
// already typed is kept.
TEST_F(LinkFormTest, ChangingTheKindOfALink) {
  // One row of each kind, so that the test can change each into the other.
  const std::int64_t phone = StoreClientLink({15, "", 1, 55, 12345678, ""});
  const std::int64_t mail = StoreClientLink({15, "", 2, 0, 0, "ventas@quince.mx"});
  const std::string title = "Modifica Enlaces";

  Opening o;
  o.request = Request::Change;
  o.position = phone;
  OpenClientLink(o);
  ASSERT_TRUE(server->WaitWindow(title));
  EXPECT_FALSE(Disabled(title, "Teléfono:")) << "the kind applied on opening";
  EXPECT_TRUE(Disabled(title, "e-mail:"));
  // Going from phone to e-mail closes the phone, opens and requires the address, and moves the
  // focus to it. The address is still empty, so the first accept below has to be refused.
  KVL_OK(server->Type(title, "Tipo de Enlace:", "2"));
  EXPECT_TRUE(Disabled(title, "Teléfono:"));
  EXPECT_TRUE(Required(title, "e-mail:"));
  EXPECT_TRUE(server->HasFocus(title, "e-mail:"));
  KVL_OK(server->Press(title, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(title)) << "an e-mail link needs its address";
  KVL_OK(server->Type(title, "e-mail:", "trafico@quince.mx"));
  KVL_OK(server->Press(title, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);

  // The same opening is used again; the request is still Change and only the row differs.
  o.position = mail;
  OpenClientLink(o);
  ASSERT_TRUE(server->WaitWindow(title));
  KVL_OK(server->Type(title, "Tipo de Enlace:", "1"));
  // Accepting type 1 on the line above proposes 81 from city 7, and this replaces it with 33. If
  // the repeated type proposed again, the saved code would be 81.
  KVL_OK(server->Type(title, "ECTE:KVL00113", "33"));
  KVL_OK(server->Type(title, "Tipo de Enlace:", "1"));  // accepted again: the typed code stays
  KVL_OK(server->Type(title, "Teléfono:", "87654321"));
  KVL_OK(server->Press(title, "&Acepta"));
  ASSERT_TRUE(Finished());

  // The first row lost its code 55 and phone 12345678, the second its address. Both keep their
  // places, since a change rewrites the row and adds none.
  EXPECT_EQ(ClientLinks(), (std::vector<Link>{{15, "", 2, 0, 0, "trafico@quince.mx"}, {15, "", 1, 33, 87654321, ""}}));
}

// A type that does not exist opens the link-type list; a closed list keeps
// the typed type, which is no link type and is not saved.
TEST_F(LinkFormTest, MissingTypeOpensTheList) {
  // Stands in for the link-type list: it counts its openings and records the request of each.
  PickerDouble picker("BrowseKVL00200", Access::KVL00200, KVL00200::PKID_TIPOENLACE);
  OpenClientLink({});
  ASSERT_TRUE(server->WaitWindow(kAdd));
  // The double is told how to answer before the type is entered, because the list opens while the
  // entry is being accepted.
  picker.Close();
  KVL_OK(server->Type(kAdd, "Tipo de Enlace:", "9"));
  EXPECT_EQ(picker.Calls(), 1);
  EXPECT_TRUE(server->HasFocus(kAdd, "Tipo de Enlace:"));
  EXPECT_EQ(text::Trimmed(server->Text(kAdd, "Tipo de Enlace:").text), "9");
  // With an address given, the unknown type is what is left to stop the save, and the focus
  // returning to the type confirms it.
  KVL_OK(server->Type(kAdd, "e-mail:", "x@y.mx"));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kAdd));
  EXPECT_TRUE(server->HasFocus(kAdd, "Tipo de Enlace:"));

  // The choice is made by filling the link-type buffer, as a list does with the row picked. The
  // form then takes the type from there.
  picker.Choose([] { TENL.KVL00201 = 2; });
  // Entering 9 again repeats the look-up, this time with a row chosen, so 9 turns into 2 and the
  // description follows.
  KVL_OK(server->Type(kAdd, "Tipo de Enlace:", "9"));
  EXPECT_EQ(text::Trimmed(server->Text(kAdd, "Tipo de Enlace:").text), "2");
  EXPECT_EQ(text::Clip(server->Text(kAdd, "TENL:KVL00202").text), "Correo");
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(Finished());
  // The address typed before the type was chosen is kept, because type 2 is an e-mail kind.
  EXPECT_EQ(ClientLinks(), (std::vector<Link>{{15, "", 2, 0, 0, "x@y.mx"}}));

  // The look-up button: the list positioned on the current type.
  OpenClientLink({});
  ASSERT_TRUE(server->WaitWindow(kAdd));
  picker.Choose([] { TENL.KVL00201 = 1; });
  // The button takes the same path as a typed type: the chosen type 1 also applies its kind, which
  // opens the phone.
  KVL_OK(server->Press(kAdd, "?BuscaTipo"));
  EXPECT_FALSE(Disabled(kAdd, "Teléfono:"));
  EXPECT_EQ(text::Trimmed(server->Text(kAdd, "Tipo de Enlace:").text), "1");
  // Both the typed type and the button must open the list to select a row, not to edit it.
  for (BYTE r : picker.Requests()) EXPECT_EQ(r, Request::Select);
}

TEST_F(LinkFormTest, CancelSavesNothing) {
  OpenClientLink({});
  ASSERT_TRUE(server->WaitWindow(kAdd));
  KVL_OK(server->Type(kAdd, "Tipo de Enlace:", "1"));
  KVL_OK(server->Type(kAdd, "Teléfono:", "83451234"));
  // The answer is queued before the press because the question is asked while Cancel is being
  // handled.
  sink.Answer({ui::button::No});
  KVL_OK(server->Press(kAdd, "&Cancela"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kAdd)) << "no keeps the form open";
  EXPECT_EQ(sink.Last().title, "Se perderán los cambios!");
  sink.Answer({ui::button::Yes});
  KVL_OK(server->Press(kAdd, "&Cancela"));
  // The form ends only after the second answer, Yes; the table must then still be empty.
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_TRUE(ClientLinks().empty());
}

TEST_F(LinkFormTest, DeleteAsksFirst) {
  const std::int64_t at = StoreClientLink({15, "", 1, 81, 12345678, ""});
  Opening o;
  o.request = Request::Delete;
  o.position = at;
  // Deleting puts its question right after the call, without a window, so the answer has to be
  // ready before the form is opened.
  sink.Answer({ui::button::No});
  OpenClientLink(o);
  ASSERT_TRUE(Finished());
  // No reports Cancelled and leaves the row, which is why the same position can be used again for
  // the second round.
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_EQ(sink.Last().title, "Confirmar Eliminación");
  EXPECT_EQ(ClientLinks().size(), 1u);
  EXPECT_TRUE(server->Titles().empty()) << "no window";

  sink.Answer({ui::button::Yes});
  OpenClientLink(o);
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_TRUE(ClientLinks().empty());
}

// View mode: nothing can change, nothing opens, nothing is written, even
// for a link whose stored fields do not fit its kind.
TEST_F(LinkFormTest, ViewChangesNothing) {
  PickerDouble picker("BrowseKVL00200", Access::KVL00200, KVL00200::PKID_TIPOENLACE);
  // A phone link that also holds an address. Applying the kind, as the change form does, would
  // clear the address, so finding the row intact shows that viewing skips that step.
  const Link odd{15, "", 1, 81, 12345678, "sobra@quince.mx"};
  Opening o;
  o.request = Request::View;
  o.position = StoreClientLink(odd);
  OpenClientLink(o);
  // In view mode the window has this title and not one of the form's own.
  ASSERT_TRUE(server->WaitWindow("View Record"));
  for (const char* entry : {"Tipo de Enlace:", "ECTE:KVL00113", "Teléfono:", "e-mail:"})
    EXPECT_TRUE(server->State("View Record", entry)->readOnly) << entry;
  EXPECT_TRUE(Disabled("View Record", "?BuscaTipo"));
  // Accept closes the form, but it answers Cancelled, which tells the caller that nothing was
  // changed.
  KVL_OK(server->Press("View Record", "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_EQ(picker.Calls(), 0);
  EXPECT_EQ(ClientLinks(), (std::vector<Link>{odd}));
}

// The owner's key part the installation uses, read-only, and the owner's name.
TEST_F(LinkFormTest, OwnerKeyByKind) {
  // The four cases pair each key kind with each owner. A client's kind is kept in one settings
  // table and a supplier's in another.
  struct Case {
    const char* kind;
    bool supplier;
  };
  for (const Case& c :
       {Case{"Numérica", false}, Case{"Alfanumérica", false}, Case{"Numérica", true}, Case{"Alfanumérica", true}}) {
    SCOPED_TRACE(std::string(c.kind) + (c.supplier ? " supplier" : " client"));
    // The first settings record holds the kind.
    FileManager& settings = c.supplier ? *Access::KVL06000 : *Access::KVL01000;
    settings.Open();
    settings.Set();
    // The first record is read into the buffer, so the update rewrites that record with a new kind
    // and its other fields as they were.
    ASSERT_EQ(settings.TryNext(), Level::Benign);
    (c.supplier ? CPRO.KVL06001 : CCAR.KVL01001) = c.kind;
    ASSERT_EQ(settings.TryUpdate(), Level::Benign);
    settings.Close();

    const std::string title = c.supplier ? "Agrega Enlace" : kAdd;
    // Completed by "1" or "1A" below: the client's number is ECTE:KVL00111 and its alphanumeric
    // key ECTE:KVL00111A.
    const std::string prefix = c.supplier ? "EPRO:KVL0041" : "ECTE:KVL0011";
    Opening o;
    // The owner keeps number 15 as well, so both key parts are filled and the kind alone decides
    // which is shown.
    o.key = "Q15";
    o.handed.name = "Quince";
    c.supplier ? OpenSupplierLink(o) : OpenClientLink(o);
    ASSERT_TRUE(server->WaitWindow(title));
    const bool numeric = std::string_view(c.kind) == "Numérica";
    EXPECT_EQ(server->State(title, prefix + "1")->hidden, !numeric);
    EXPECT_EQ(server->State(title, prefix + "1A")->hidden, numeric);
    EXPECT_TRUE(server->State(title, prefix + "1")->readOnly);
    EXPECT_TRUE(server->State(title, prefix + "1A")->readOnly);
    // Read in each case, even when the entry is hidden: hiding it does not empty it.
    EXPECT_EQ(text::Clip(server->Text(title, prefix + "1A").text), "Q15");
    EXPECT_EQ(text::Clip(server->Text(title, "?Nombre").text), "Quince");
    // Nothing was typed, so no answer is queued for the question about lost changes.
    KVL_OK(server->Press(title, "&Cancela"));
    ASSERT_TRUE(Finished());
  }
}

// ---------------------------------------------------------------------------

class ClassifierFormTest : public LinkFormTest {
 protected:
  // Values are numbered within their type: 1 exists under both Zona and Giro, 2 under Zona alone.
  // The tests below depend on that overlap.
  void SetUp() override {
    LinkFormTest::SetUp();
    AddClassifierType(1, "Zona");
    AddClassifierType(2, "Giro");
    AddClassifierValue(1, 1, "Norte");
    AddClassifierValue(1, 2, "Sur");
    AddClassifierValue(2, 1, "Comercio");
  }
  void OpenLine(const Opening& o) {
    Open<KVL00140>(
        UpdateKVL00140, Access::KVL00140, []() -> KVL00140& { return CCLA; }, o,
        [](KVL00140& r, ULONG n, const std::string& k) {
          r.KVL00141 = n;
          r.KVL00141A = k;
        });
  }
  std::vector<Line> Lines() {
    std::vector<Line> lines;
    FileManager& f = *Access::KVL00140;
    f.Open();
    // Reads by this key, unlike the link lists, so the expected vectors follow key order and not
    // the order of insertion.
    f.Set(&KVL00140::PKCLASIFICADOR);
    while (f.TryNext() == Level::Benign)
      lines.push_back({CCLA.KVL00141, std::string(CCLA.KVL00141A.Clip()), CCLA.KVL00142, CCLA.KVL00143});
    f.Close();
    return lines;
  }
  std::int64_t StoreLine(const Line& l) {
    FileManager& f = *Access::KVL00140;
    f.Open();
    f.ClearBuffer();
    CCLA.KVL00141 = l.owner;
    CCLA.KVL00141A = l.key;
    CCLA.KVL00142 = l.type;
    CCLA.KVL00143 = l.value;
    EXPECT_EQ(f.TryInsert(), Level::Benign);
    const std::int64_t at = f.Position();
    f.Close();
    return at;
  }
};

const std::string kAddLine = "Agrega Clasificadores";

// The value must be one of the line's type: a line whose type was changed
// after its value is refused until the value fits.
TEST_F(ClassifierFormTest, ValueOfAnotherTypeIsRefused) {
  OpenLine({});
  ASSERT_TRUE(server->WaitWindow(kAddLine));
  KVL_OK(server->Type(kAddLine, "Tipo de Clasificador:", "1"));
  EXPECT_EQ(text::Clip(server->Text(kAddLine, "TCLA:KVL01102").text), "Zona");
  KVL_OK(server->Type(kAddLine, "Clasificador:", "2"));
  EXPECT_EQ(text::Clip(server->Text(kAddLine, "MCLA:KVL01113").text), "Sur");
  // The value stays at 2 when the type changes, but its description goes blank because 2 exists
  // under type 1 and not under type 2. Accept must then refuse and point at the value.
  KVL_OK(server->Type(kAddLine, "Tipo de Clasificador:", "2"));
  EXPECT_EQ(text::Clip(server->Text(kAddLine, "MCLA:KVL01113").text), "") << "Giro has no value 2";
  KVL_OK(server->Press(kAddLine, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kAddLine));
  EXPECT_TRUE(server->HasFocus(kAddLine, "Clasificador:"));

  // Value 1 is Norte under type 1 and Comercio under type 2, so the description shows that the
  // look-up uses the current type.
  KVL_OK(server->Type(kAddLine, "Clasificador:", "1"));
  EXPECT_EQ(text::Clip(server->Text(kAddLine, "MCLA:KVL01113").text), "Comercio");
  KVL_OK(server->Press(kAddLine, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(Lines(), (std::vector<Line>{{15, "", 2, 1}}));
}

// A value missing for the type opens the value list: a chosen row sets type
// and value, a closed list leaves the line without type.
TEST_F(ClassifierFormTest, MissingValueOpensTheList) {
  // The value list; the type list has the same name with a final A.
  PickerDouble values("BrowseKVL01100", Access::KVL01110, KVL01110::PKMCLASIFICADOR);
  OpenLine({});
  ASSERT_TRUE(server->WaitWindow(kAddLine));
  KVL_OK(server->Type(kAddLine, "Tipo de Clasificador:", "1"));
  values.Close();
  KVL_OK(server->Type(kAddLine, "Clasificador:", "7"));
  EXPECT_EQ(values.Calls(), 1);
  // Closing the list resets the type to 0, although the user had entered 1.
  EXPECT_EQ(text::Trimmed(server->Text(kAddLine, "Tipo de Clasificador:").text), "0");
  EXPECT_TRUE(server->HasFocus(kAddLine, "Clasificador:"));

  // A chosen row brings both parts of its key, so the form ends with type 2 and value 1 whatever
  // was typed.
  values.Choose([] {
    MCLA.KVL01111 = 2;
    MCLA.KVL01112 = 1;
  });
  KVL_OK(server->Type(kAddLine, "Clasificador:", "7"));
  EXPECT_EQ(text::Trimmed(server->Text(kAddLine, "Tipo de Clasificador:").text), "2");
  EXPECT_EQ(text::Trimmed(server->Text(kAddLine, "Clasificador:").text), "1");
  EXPECT_EQ(text::Clip(server->Text(kAddLine, "TCLA:KVL01102").text), "Giro");
  KVL_OK(server->Press(kAddLine, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(Lines(), (std::vector<Line>{{15, "", 2, 1}}));
}

// A missing type opens the type list: a chosen type is taken, a closed list
// keeps the typed type with the focus on it.
TEST_F(ClassifierFormTest, MissingTypeOpensTheTypeList) {
  PickerDouble types("BrowseKVL01100A", Access::KVL01100, KVL01100::PKID_TIPOCLASIFICADOR);
  OpenLine({});
  ASSERT_TRUE(server->WaitWindow(kAddLine));
  types.Close();
  KVL_OK(server->Type(kAddLine, "Tipo de Clasificador:", "9"));
  EXPECT_EQ(text::Trimmed(server->Text(kAddLine, "Tipo de Clasificador:").text), "9");
  EXPECT_TRUE(server->HasFocus(kAddLine, "Tipo de Clasificador:"));
  types.Choose([] { TCLA.KVL01101 = 2; });
  KVL_OK(server->Type(kAddLine, "Tipo de Clasificador:", "9"));
  EXPECT_EQ(text::Trimmed(server->Text(kAddLine, "Tipo de Clasificador:").text), "2");
  EXPECT_EQ(text::Clip(server->Text(kAddLine, "TCLA:KVL01102").text), "Giro");
  types.Choose([] { TCLA.KVL01101 = 1; });
  KVL_OK(server->Press(kAddLine, "?BuscaTipo"));
  EXPECT_EQ(text::Clip(server->Text(kAddLine, "TCLA:KVL01102").text), "Zona");
  // One opening with the list closed, one with type 2 chosen, and one from the button.
  EXPECT_EQ(types.Calls(), 3);
  for (BYTE r : types.Requests()) EXPECT_EQ(r, Request::Select);
}

TEST_F(ClassifierFormTest, SecondLineOfATypeIsADuplicate) {
  // The stored line has value 1 and the new one value 2. They still clash, since the key covers
  // owner and type but not the value.
  StoreLine({15, "", 1, 1});
  OpenLine({});
  ASSERT_TRUE(server->WaitWindow(kAddLine));
  KVL_OK(server->Type(kAddLine, "Tipo de Clasificador:", "1"));
  KVL_OK(server->Type(kAddLine, "Clasificador:", "2"));
  KVL_OK(server->Press(kAddLine, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kAddLine));
  ASSERT_GT(sink.Count(), 0u);
  EXPECT_EQ(sink.Last().title, "Error de llave duplicada");
  // The message has to name the key that was violated.
  EXPECT_NE(sink.Last().text.find("Por Clasificador"), std::string::npos) << sink.Last().text;
  // This Yes is for the question about lost changes that Cancel is about to raise.
  sink.Answer({ui::button::Yes});
  KVL_OK(server->Press(kAddLine, "&Cancela"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(Lines(), (std::vector<Line>{{15, "", 1, 1}}));
}

TEST_F(ClassifierFormTest, ChangeDeleteAndView) {
  const std::int64_t at = StoreLine({15, "", 1, 1});
  Opening o;
  o.request = Request::Change;
  o.position = at;
  OpenLine(o);
  ASSERT_TRUE(server->WaitWindow("Modifica Clasificadores"));
  EXPECT_EQ(text::Clip(server->Text("Modifica Clasificadores", "MCLA:KVL01113").text), "Norte");
  // The type stays the same, so the row keeps its own key and must not be reported as a duplicate
  // of itself.
  KVL_OK(server->Type("Modifica Clasificadores", "Clasificador:", "2"));
  KVL_OK(server->Press("Modifica Clasificadores", "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(Lines(), (std::vector<Line>{{15, "", 1, 2}}));

  // The row was changed in place, so its position still serves for viewing and then for deleting.
  o.request = Request::View;
  OpenLine(o);
  ASSERT_TRUE(server->WaitWindow("View Record"));
  EXPECT_TRUE(server->State("View Record", "Clasificador:")->readOnly);
  EXPECT_TRUE(server->State("View Record", "Tipo de Clasificador:")->readOnly);
  EXPECT_TRUE(Disabled("View Record", "?BuscaTipo"));
  EXPECT_TRUE(Disabled("View Record", "?BuscaValor"));
  KVL_OK(server->Press("View Record", "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Cancelled);

  o.request = Request::Delete;
  // Queued before opening, as the question comes without a window.
  sink.Answer({ui::button::Yes});
  OpenLine(o);
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_TRUE(Lines().empty());
}

}  // namespace
}  // namespace kvl::test
