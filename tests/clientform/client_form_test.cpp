// The client form driven headless as the client list opens it: a client
// added with its links, classifier lines, terms and tariffs; the key kinds and
// the number proposal; a save that fails half way; the logo dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../parties/parties_fixture.h"
#include "common/parties/client_form.h"
#include "data/frame/globals.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/drivers_routes.h"
#include "tables/einvoice_design.h"
#include "tables/receivables.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/thread.h"

namespace kvl::test::client_form_test {
namespace {

// These captions are how the tests find the form's window on the server: an insert opens under
// kAdd, a change under kChange. AddLink and AddClassifier press buttons on kAdd, so they work only
// while the form is open for an insert.
const std::string kAdd = "Agrega Cliente";
const std::string kChange = "Modifica Cliente";

// Runs the form on a thread of its own while the test thread types, presses and reads through
// server. A test stores its settings and rows first, calls Open, waits for the window, drives it,
// and waits for Finished before it reads what was saved. The stored rows are then read back
// through the tables' global record buffers, so each read replaces what the previous one left
// there.
class ClientFormTest : public PartiesFormTest {
 protected:
  void SetUp() override {
    PartiesFormTest::SetUp();
    GLO.SIS[3] = 1;  // waybill mode: the tariffs show
    AddLinkType(1, "Teléfono oficina", "Teléfono");
    AddLinkType(2, "Correo", "E-mail");
    AddCity(7, "Monterrey", 81);
    // AddCity has just stored city 7, so this call uses the key form of Store to change that row:
    // it gives the city state 12, the state stored next. The tests rely on that link when a typed
    // city fills an empty state.
    Store(Access::KVL01200, [] { CCIU.KVL01204 = 12; }, [] { CCIU.KVL01201 = 7; }, &KVL01200::PKID_CIUDAD);
    Store(Access::KVL01300, [] {
      CEST.KVL01301 = 12;
      CEST.KVL01302 = "Nuevo León";
    });
    // Route 5 here and discount type 3 below are the ids that the tests type where a look-up must
    // succeed without opening a list.
    Store(Access::KVL03400, [] {
      RUTA.KVL03401 = 5;
      RUTA.KVL03402 = "Monterrey - Saltillo";
    });
    Store(Access::KVL00300, [] {
      DCTO.KVL00301 = 3;
      DCTO.KVL00302 = "Pronto pago";
    });
  }
  void TearDown() override {
    // GLO outlives the fixture object, so the mode is put back here. Otherwise a later test in the
    // same process could start in waybill mode.
    GLO.SIS[3] = 0;
    PartiesFormTest::TearDown();
  }

  // Adds a row primed by its table and filled by fill; with key, changes the
  // stored row found by that key instead.
  void Store(const AccessRef& table, const std::function<void()>& fill, const std::function<void()>& key = nullptr,
             const storage::KeyDesc* by = nullptr) {
    // A failed ASSERT in this helper returns from the helper alone. The failure is recorded, but
    // the calling test runs on, so the first message in a failed run is the one to read.
    FileManager& f = *table;
    if (!f.Opened()) {
      ASSERT_EQ(f.TryOpen(), Level::Benign);
    }
    if (key) {
      // The buffer is cleared before key sets the key fields, so a part of the key that the
      // callback leaves out is looked up empty. The row is read before fill runs, so the fields
      // that fill doesn't touch keep their stored values. Whenever key is given, by must be given
      // too, because it is dereferenced here.
      f.ClearBuffer();
      key();
      ASSERT_EQ(f.TryFetch(*by), Level::Benign);
      fill();
      ASSERT_EQ(f.TryUpdate(), Level::Benign) << f.GetErrorText();
      return;
    }
    // Priming comes before fill, so that what fill sets wins over the primed values.
    ASSERT_EQ(f.PrimeRecord(), Level::Benign);
    fill();
    ASSERT_EQ(f.TryInsert(), Level::Benign) << table.table().label << ": " << f.GetErrorText();
  }

  // The receivables settings: key kind, number proposal switch, last number.
  void Settings(const std::string& kind, BYTE proposes, ULONG last) {
    // Call this once at the start of a test, before the form is opened. It inserts a row each
    // time, while the helpers below take the first row they find.
    Store(Access::KVL01000, [&] {
      CCAR.KVL01001 = kind;
      CCAR.KVL01002 = proposes;
      CCAR.KVL01003 = last;
    });
  }
  void ChangeSettings(const std::function<void()>& change) {
    FileManager& f = *Access::KVL01000;
    // The settings row is found by position, not by key: Set starts at the beginning and TryNext
    // takes the first row. The row is read afresh before the change, so setting one field keeps
    // what the form has written to the others, for example a last number that it raised.
    f.Set();
    ASSERT_EQ(f.TryNext(), Level::Benign);
    change();
    ASSERT_EQ(f.TryUpdate(), Level::Benign);
  }
  void SetProposal(BYTE proposes) {
    ChangeSettings([&] { CCAR.KVL01002 = proposes; });
  }
  void SetLast(ULONG last) {
    ChangeSettings([&] { CCAR.KVL01003 = last; });
  }
  ULONG LastNumber() {
    FileManager& f = *Access::KVL01000;
    f.Set();
    // Zero stands both for a stored last number of 0 and for settings that can't be read.
    return f.TryNext() == Level::Benign ? CCAR.KVL01003 : 0;
  }

  // Opens the form on a thread of its own as the client list does: the
  // buffer cleared for an insert, else the client read by its key.
  void Open(BYTE request, ULONG number = 0, const std::string& key = "") {
    // Reset before the thread starts, or Finished would see the result of the previous opening and
    // return at once when a test opens the form more than once.
    response = -1;
    // Number and key are captured by value because Open returns while the thread still needs them.
    // The fixture is captured by pointer and has to outlive the thread, which is why the tests end
    // the form and wait for Finished.
    ui::START([this, request, number, key] {
      FileManager& clients = *Access::KVL00100;
      clients.Open();
      clients.ClearBuffer();
      if (request != Request::Insert) {
        // Both halves of the key are set: a client with a numeric key has an empty alphanumeric
        // part, and one with an alphanumeric key has the number 0.
        CTE.KVL00101 = number;
        CTE.KVL00101A = key;
        clients.TryFetch(KVL00100::PKCLAVE);
      }
      // This assignment is the signal that Finished waits for; it comes only when the form has
      // returned.
      response = CallWithRequest(request, UpdateKVL00100);
      clients.Close();
    });
  }
  bool Finished() {
    // Polls every 10 ms for up to 500 rounds, about five seconds, so that a form that stays open
    // fails the test instead of hanging it. A response of 0 or more counts as finished, whether
    // the form was completed or cancelled.
    for (int i = 0; i < 500 && response < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return response >= 0;
  }

  // The box shown next, answered with button.
  ui::ShownMessage Box(const std::string& button = "OK") {
    // The message is copied before the answer is given, because the answer lets the form go on. If
    // no box came, an empty message is returned and the caller's comparison of text and caption
    // fails as well.
    ui::ShownMessage shown;
    EXPECT_TRUE(server->WaitDialog());
    if (auto m = server->PendingMessage()) shown = *m;
    EXPECT_TRUE(server->Answer(button).ok);
    return shown;
  }

  // The stored client with that key.
  std::optional<KVL00100> Client(ULONG number, const std::string& key = "") {
    // Returns a copy of the buffer, so a test can keep the client while later reads change CTE. An
    // empty result means that no client has this key, which the tests also use to prove that
    // nothing was saved or that a client is gone.
    FileManager& f = *Access::KVL00100;
    if (!f.Opened()) f.TryOpen();
    f.ClearBuffer();
    CTE.KVL00101 = number;
    CTE.KVL00101A = key;
    if (f.TryFetch(KVL00100::PKCLAVE) != Level::Benign) return std::nullopt;
    return CTE;
  }
  // A row of a table keyed by client, read into its buffer.
  template <typename Number, typename Key>
  bool ClientRow(const AccessRef& table, const storage::KeyDesc& key, Number& n, Key& k, ULONG number,
                 const std::string& alpha = "") {
    // The references n and k must be the two key fields in the table's own buffer, such as
    // FCTE.KVL00151 and FCTE.KVL00151A. They are assigned after ClearBuffer, which would wipe
    // them. On success the caller reads the other fields from the same buffer. Where a client has
    // several rows, this shows only that one exists; Count gives the number.
    FileManager& f = *table;
    if (!f.Opened()) f.TryOpen();
    f.ClearBuffer();
    n = number;
    k = alpha;
    return f.TryFetch(key) == Level::Benign;
  }

  bool Hidden(const std::string& title, const std::string& control) {
    // A control for which the server reports no state counts as not hidden.
    auto s = server->State(title, control);
    return s && s->hidden;
  }
  std::string Shown(const std::string& title, const std::string& control) {
    return text::Trimmed(server->Text(title, control).text);
  }

  // A tariff line typed into the cell editors and taken with Enter.
  void TypeTariff(const std::string& title, const std::string& route, const std::string& rates) {
    // The rates are one string cut at each bar, in the order of the cells. With
    // "120.50|3500|110|6400" the first bar is at 6, so the first cell gets "120.50" and the next
    // search starts at 7. The last piece has no bar and runs to the end. If there are fewer than
    // four pieces, the remaining cells are typed empty.
    KVL_OK(server->Press(title, "?AgregaTarifa"));
    KVL_OK(server->Type(title, "?EdRuta", route));
    const std::string cells[] = {"?EdTonSencillo", "?EdViajeSencillo", "?EdTonFull", "?EdViajeFull"};
    std::size_t from = 0;
    for (const std::string& cell : cells) {
      const std::size_t bar = rates.find('|', from);
      KVL_OK(server->Type(title, cell, rates.substr(from, bar - from)));
      from = bar == std::string::npos ? rates.size() : bar + 1;
    }
    // Enter in the last cell offers the line to the list. A refused line stays in the cell
    // editors, so callers check RowCount to learn whether it was taken.
    KVL_OK(server->Key(title, ui::key::Enter, "?EdViajeFull"));
  }

  // A link added through its form, from the client form's link list.
  void AddLink(const std::string& type, const std::string& control, const std::string& value) {
    // The control to fill depends on the link type: type 1 is typed into "Teléfono:", type 2 into
    // "e-mail:". That the link form has closed after settling shows that it accepted the link.
    KVL_OK(server->Press(kAdd, "?AgregaEnlace"));
    ASSERT_TRUE(server->WaitWindow("Agrega Enlaces"));
    KVL_OK(server->Type("Agrega Enlaces", "Tipo de Enlace:", type));
    KVL_OK(server->Type("Agrega Enlaces", control, value));
    KVL_OK(server->Press("Agrega Enlaces", "&Acepta"));
    ASSERT_TRUE(server->Settle());
    ASSERT_FALSE(server->IsOpen("Agrega Enlaces"));
  }
  void AddClassifier(const std::string& type, const std::string& value) {
    // Type and value are both typed as ids: "1", "1" is the value Autotransporte of the type Giro.
    KVL_OK(server->Press(kAdd, "?AgregaClasificador"));
    ASSERT_TRUE(server->WaitWindow("Agrega Clasificadores"));
    KVL_OK(server->Type("Agrega Clasificadores", "Tipo de Clasificador:", type));
    KVL_OK(server->Type("Agrega Clasificadores", "Clasificador:", value));
    KVL_OK(server->Press("Agrega Clasificadores", "&Acepta"));
    ASSERT_TRUE(server->Settle());
    ASSERT_FALSE(server->IsOpen("Agrega Clasificadores"));
  }

  // Atomic because the form's thread writes it while the test thread polls it; -1 means that the
  // form hasn't returned yet.
  std::atomic<int> response{-1};
};

// A new client with two links, two classifier lines (the second of two
// required types missing first), terms and a tariff line; everything stored
// under the proposed number, and the counter raised to it.
TEST_F(ClientFormTest, AddsAClientWithEverythingThatBelongsToIt) {
  // With a last number of 41 and the proposal on, the form has to offer 42, and saving that number
  // has to raise the counter to 42.
  Settings("Numérica", 1, 41);
  AddClassifierType(1, "Giro");
  AddClassifierType(2, "Región");
  // The 1 in KVL01103 makes a type required. Both types get it, so that the save below can be
  // stopped by the one that has no line yet.
  Store(Access::KVL01100, [] { TCLA.KVL01103 = 1; }, [] { TCLA.KVL01101 = 1; }, &KVL01100::PKID_TIPOCLASIFICADOR);
  Store(Access::KVL01100, [] { TCLA.KVL01103 = 1; }, [] { TCLA.KVL01101 = 2; }, &KVL01100::PKID_TIPOCLASIFICADOR);
  AddClassifierValue(1, 1, "Autotransporte");
  AddClassifierValue(2, 4, "Norte");

  Open(Request::Insert);
  ASSERT_TRUE(server->WaitWindow(kAdd));
  EXPECT_EQ(Shown(kAdd, "CTE:KVL00101"), "42");
  EXPECT_TRUE(Hidden(kAdd, "CTE:KVL00101A"));
  EXPECT_TRUE(server->State(kAdd, "CTE:KVL00101")->required);
  EXPECT_EQ(Shown(kAdd, "CTE:KVL00103"), "Persona Moral");
  EXPECT_TRUE(server->State(kAdd, "Motivo de Baja:")->disabled);

  // No name yet: the lists open nothing.
  KVL_OK(server->PickTab(kAdd, "&2) Clasificadores y Enlaces"));
  // The proposed number 42 is already in place, so it is the missing name alone that stops the
  // link form from opening.
  KVL_OK(server->Press(kAdd, "?AgregaEnlace"));
  const ui::ShownMessage early = Box();
  EXPECT_EQ(early.text, "Teclee identificador y nombre del cliente . . . ");
  EXPECT_EQ(early.caption, "A V I S O");
  EXPECT_FALSE(server->IsOpen("Agrega Enlaces"));

  const std::string name = "Transportes y Distribuciones del Norte de Mexico, Sociedad Anonima";  // 66 characters
  KVL_OK(server->PickTab(kAdd, "&1) Datos Generales"));
  KVL_OK(server->Type(kAdd, "Nombre del Cliente:", name));
  KVL_OK(server->Type(kAdd, "Ciudad:", "7"));
  EXPECT_EQ(Shown(kAdd, "CCIU:KVL01202"), "Monterrey");
  EXPECT_EQ(Shown(kAdd, "CTE:KVL00110"), "12") << "the city's state fills an empty state";
  EXPECT_EQ(Shown(kAdd, "CEST:KVL01302"), "Nuevo León");

  KVL_OK(server->PickTab(kAdd, "&2) Clasificadores y Enlaces"));
  AddLink("1", "Teléfono:", "83451234");
  AddLink("2", "e-mail:", "trafico@norte.mx");
  // The server counts list rows from 1, while the cells of a fetched row are a container indexed
  // from 0. Row 1 therefore has the odd colour and cells[0] is its first cell.
  ASSERT_EQ(server->RowCount(kAdd, "?Enlaces"), 2);
  EXPECT_EQ(text::Trimmed(server->Cell(kAdd, "?Enlaces", 1, 2).text), "Teléfono oficina");
  EXPECT_EQ(text::Trimmed(server->Cell(kAdd, "?Enlaces", 2, 4).text), "trafico@norte.mx");
  const auto odd = server->Row(kAdd, "?Enlaces", 1), even = server->Row(kAdd, "?Enlaces", 2);
  ASSERT_TRUE(odd && even);
  EXPECT_EQ(odd->cells[0].background, BrowseColours::OddRow);
  EXPECT_EQ(even->cells[0].background, BrowseColours::EvenRow);
  EXPECT_EQ(odd->cells[0].textColour, BrowseColours::Text);

  // Only type 1 gets a line here; type 2 stays open on purpose for the refused save further down.
  AddClassifier("1", "1");
  ASSERT_EQ(server->RowCount(kAdd, "?Clasificadores"), 1);
  EXPECT_EQ(text::Trimmed(server->Cell(kAdd, "?Clasificadores", 1, 2).text), "Autotransporte");

  KVL_OK(server->PickTab(kAdd, "&3) Ventas y Cobranza"));
  EXPECT_FALSE(Hidden(kAdd, "?Tarifas")) << "waybill mode shows the tariffs";
  KVL_OK(server->Type(kAdd, "Días de Crédito:", "30"));
  KVL_OK(server->Type(kAdd, "Limite de Crédito:", "15000.50"));
  KVL_OK(server->Type(kAdd, "Tipo de Descuento:", "3"));
  EXPECT_EQ(Shown(kAdd, "LOC:DescripcionDescuento"), "Pronto pago");
  KVL_OK(server->SetCheck(kAdd, "¿ Aplica CPAC ?", true));
  TypeTariff(kAdd, "5", "120.50|3500|110|6400");
  ASSERT_EQ(server->RowCount(kAdd, "?Tarifas"), 1);
  EXPECT_EQ(text::Trimmed(server->Cell(kAdd, "?Tarifas", 1, 2).text), "Monterrey - Saltillo");

  // The second required type has no line yet.
  KVL_OK(server->PickTab(kAdd, "&2) Clasificadores y Enlaces"));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  // The box names the missing type by its description in capitals, accented letter included:
  // "Región" becomes "REGIÓN".
  const ui::ShownMessage missing = Box();
  EXPECT_EQ(missing.text, "Falta por definir REGIÓN. . . ");
  EXPECT_EQ(missing.caption, "A V I S O");
  // The form moves the focus only after the box has been answered, so it must settle before the
  // focus is checked.
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kAdd));
  EXPECT_TRUE(server->HasFocus(kAdd, "?Clasificadores"));
  EXPECT_FALSE(Client(42)) << "nothing saved while the form stays open";

  AddClassifier("2", "4");
  KVL_OK(server->Press(kAdd, "&Acepta"));
  // The tables are read only after the form has returned, when its writes are complete.
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);

  const auto client = Client(42);
  ASSERT_TRUE(client);
  // The client's own name field keeps 50 characters. The cut falls just after the space behind
  // "Mexico,", so the piece ends in a blank and both sides are compared without it: 49 characters
  // remain.
  EXPECT_EQ(client->KVL00102.Clip(), text::Trimmed(name.substr(0, 50)));
  EXPECT_EQ(client->KVL00109, 7u);
  EXPECT_EQ(client->KVL00110, 12u);
  EXPECT_EQ(client->KVL00103.Clip(), "Persona Moral");
  EXPECT_EQ(client->KVL00116, Today());
  ASSERT_TRUE(ClientRow(Access::KVL00150, KVL00150::PKID_CLIENTE, FCTE.KVL00151, FCTE.KVL00151A, 42));
  EXPECT_EQ(FCTE.KVL00156.Clip(), name) << "the full name is kept whole for invoicing";
  EXPECT_EQ(FCTE.KVL00152, 1);
  EXPECT_EQ(FCTE.KVL00157, 1);
  ASSERT_TRUE(ClientRow(Access::KVL00120, KVL00120::PKID_CLIENTE, VCTE.KVL00121, VCTE.KVL00121A, 42));
  EXPECT_EQ(VCTE.KVL00122, 30);
  EXPECT_EQ(VCTE.KVL00123.ToString(), "15000.50");
  // The balance isn't typed on the form, so a new client's terms start with zero.
  EXPECT_TRUE(VCTE.KVL00124.IsZero());
  EXPECT_EQ(VCTE.KVL00127, 3u);
  EXPECT_TRUE(ClientRow(Access::KVL00130, KVL00130::PKID_CLIENTE, CCLI.KVL00131, CCLI.KVL00131A, 42));
  ASSERT_TRUE(ClientRow(Access::KVL00160, KVL00160::FKID_CLIENTE, TCTE.KVL00161, TCTE.KVL00161A, 42));
  EXPECT_EQ(TCTE.KVL00162, 5u);
  EXPECT_EQ(TCTE.KVL00163.ToString(), "120.50");
  // The fourth rate typed, 6400, comes back with the two decimals of its field, which shows that
  // the four cells reach the row in order.
  EXPECT_EQ(TCTE.KVL00166.ToString(), "6400.00");
  EXPECT_EQ(Count(Access::KVL00110), 2);
  EXPECT_TRUE(ClientRow(Access::KVL00110, KVL00110::FKID_CLIENTE, ECTE.KVL00111, ECTE.KVL00111A, 42));
  // One line for each of the two required types: the first was added before the refused save, the
  // second after it, and neither was lost or doubled.
  EXPECT_EQ(Count(Access::KVL00140), 2);
  EXPECT_EQ(LastNumber(), 42u);
  EXPECT_EQ(sink.Count(), 0u) << LastText();
}

// The number proposed from the settings, and the settings' last number,
// which only a greater saved number raises.
TEST_F(ClientFormTest, NumberProposalAndCounter) {
  // Each case is one opening and save of the form. Saved is the number under which the client must
  // be found, and last is the counter after the save.
  struct Case {
    const char* name;
    BYTE proposes;
    const char* typed;  // nullptr: the proposal is kept
    const char* shown;  // on opening
    ULONG saved, last;
    ULONG meanwhile = 0;  // another station's client number, stored while the form is open
  };
  // The order matters, because each case starts from the counter that the one before it left. It
  // goes from 41 to 42, stays at 42 when 30 is saved, and rises to 90. With the proposal off, 95
  // leaves it at 90 although it is greater. The last case then proposes 91 and must keep the 120
  // set in between.
  const Case cases[] = {
      {"proposed and kept", 1, nullptr, "42", 42, 42},
      {"a lower number typed", 1, "30", "43", 30, 42},
      {"a greater number typed", 1, "90", "43", 90, 90},
      {"no proposal", 0, "95", "", 95, 90},
      {"raised meanwhile by another station", 1, nullptr, "91", 91, 120, 120},
  };
  Settings("Numérica", 1, 41);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetProposal(c.proposes);
    Open(Request::Insert);
    ASSERT_TRUE(server->WaitWindow(kAdd));
    const std::string shown = Shown(kAdd, "CTE:KVL00101");
    // A number field without a proposal may show nothing or a 0; both count as empty here.
    EXPECT_EQ(shown == "0" ? std::string() : shown, c.shown);
    // The change comes after the form has made its proposal and before it saves. The save must
    // therefore compare with the counter as stored now: 91 is below 120, so 120 stays.
    if (c.meanwhile) SetLast(c.meanwhile);
    if (c.typed) KVL_OK(server->Type(kAdd, "CTE:KVL00101", c.typed));
    KVL_OK(server->Type(kAdd, "Nombre del Cliente:", c.name));
    KVL_OK(server->Press(kAdd, "&Acepta"));
    ASSERT_TRUE(Finished());
    EXPECT_EQ(response, Response::Completed);
    EXPECT_TRUE(Client(c.saved));
    EXPECT_EQ(LastNumber(), c.last);
  }
}

// With alphanumeric keys the number is hidden and not proposed, the key is
// required, and the counter is left alone.
TEST_F(ClientFormTest, AlphanumericKeys) {
  // The proposal switch is on and a last number is stored, so it is the key kind alone that keeps
  // the form from proposing 42.
  Settings("Alfanumérica", 1, 41);
  Open(Request::Insert);
  ASSERT_TRUE(server->WaitWindow(kAdd));
  EXPECT_TRUE(Hidden(kAdd, "CTE:KVL00101"));
  EXPECT_FALSE(Hidden(kAdd, "CTE:KVL00101A"));
  EXPECT_TRUE(server->State(kAdd, "CTE:KVL00101A")->required);
  KVL_OK(server->Type(kAdd, "Nombre del Cliente:", "Fletes Alfa"));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  // The form is expected to stay open, so the test waits for it to settle; Finished would run into
  // its time limit.
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kAdd)) << "the key is required";
  EXPECT_TRUE(server->HasFocus(kAdd, "CTE:KVL00101A"));
  KVL_OK(server->Type(kAdd, "CTE:KVL00101A", "FAL01"));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  // Clients with alphanumeric keys are stored under the number 0, and their terms carry the same
  // pair of key fields.
  const auto client = Client(0, "FAL01");
  ASSERT_TRUE(client);
  EXPECT_EQ(client->KVL00102.Clip(), "Fletes Alfa");
  EXPECT_TRUE(ClientRow(Access::KVL00120, KVL00120::PKID_CLIENTE, VCTE.KVL00121, VCTE.KVL00121A, 0, "FAL01"));
  EXPECT_EQ(LastNumber(), 41u);
}

// A write that fails after the client, its terms and the counter were
// written (a second tariff line of the same route) undoes all of them; the
// form stays open, and cancelled leaves nothing behind.
TEST_F(ClientFormTest, AFailedSaveLeavesNothingOfIt) {
  Settings("Numérica", 1, 41);
  Open(Request::Insert);
  ASSERT_TRUE(server->WaitWindow(kAdd));
  KVL_OK(server->Type(kAdd, "Nombre del Cliente:", "Carga Pesada"));
  KVL_OK(server->PickTab(kAdd, "&3) Ventas y Cobranza"));
  KVL_OK(server->Type(kAdd, "Días de Crédito:", "15"));
  TypeTariff(kAdd, "5", "1|2|3|4");
  TypeTariff(kAdd, "5", "5|6|7|8");
  // The list takes both lines of route 5. The duplicate is refused only when the lines are
  // written, which is what makes the save fail late.
  ASSERT_EQ(server->RowCount(kAdd, "?Tarifas"), 2);
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kAdd));
  ASSERT_GE(sink.Count(), 1u);
  EXPECT_NE(LastText().find("Por Cliente"), std::string::npos) << LastText();
  // The counts cover what was written before the failure, including the first tariff line, which
  // went in without a clash. The counter is back at 41, so the number 42 isn't used up by a failed
  // save.
  EXPECT_EQ(Count(Access::KVL00100), 0);
  EXPECT_EQ(Count(Access::KVL00120), 0);
  EXPECT_EQ(Count(Access::KVL00130), 0);
  EXPECT_EQ(Count(Access::KVL00150), 0);
  EXPECT_EQ(Count(Access::KVL00160), 0);
  EXPECT_EQ(LastNumber(), 41u);

  // The question about losing changes goes to the sink, not to a box on the server, so its answer
  // has to be in place before the button is pressed.
  sink.Answer({ui::button::Yes});  // lose the changes
  KVL_OK(server->Press(kAdd, "&Cancela"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_EQ(Count(Access::KVL00100), 0);
  EXPECT_EQ(Count(Access::KVL00160), 0);
}

// A cancelled logo dialog keeps the stored path; a chosen file replaces it.
TEST_F(ClientFormTest, CancellingTheLogoDialogKeepsThePath) {
  Settings("Numérica", 0, 0);
  AddClient(15, "", "Transportes Quince");
  // The path is written into the client that AddClient has stored, since that helper is given only
  // the key and the name.
  Store(Access::KVL00100, [] { CTE.KVL00114 = "logos/quince.bmp"; },
        [] {
          CTE.KVL00101 = 15;
          CTE.KVL00101A = "";
        },
        &KVL00100::PKCLAVE);
  Open(Request::Change, 15);
  ASSERT_TRUE(server->WaitWindow(kChange));
  KVL_OK(server->PickTab(kChange, "&4) Observaciones y Logotipo"));
  KVL_OK(server->Press(kChange, "?BuscaLogo"));
  ASSERT_TRUE(server->WaitDialog());
  // An empty optional answers the file dialog as cancelled. The form is then saved as well, to
  // show that the path is kept in the table and not just on the screen.
  KVL_OK(server->AnswerFile(std::nullopt));
  EXPECT_EQ(Shown(kChange, "CTE:KVL00114"), "logos/quince.bmp");
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(Client(15)->KVL00114.Clip(), "logos/quince.bmp");

  Open(Request::Change, 15);
  ASSERT_TRUE(server->WaitWindow(kChange));
  KVL_OK(server->PickTab(kChange, "&4) Observaciones y Logotipo"));
  KVL_OK(server->Press(kChange, "?BuscaLogo"));
  ASSERT_TRUE(server->WaitDialog());
  KVL_OK(server->AnswerFile("logos/nuevo.jpg"));
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(Client(15)->KVL00114.Clip(), "logos/nuevo.jpg");

  // A path longer than the field holds is refused, not stored cut.
  Open(Request::Change, 15);
  ASSERT_TRUE(server->WaitWindow(kChange));
  KVL_OK(server->PickTab(kChange, "&4) Observaciones y Logotipo"));
  KVL_OK(server->Press(kChange, "?BuscaLogo"));
  ASSERT_TRUE(server->WaitDialog());
  // The path has 6 + 90 + 4 = 100 characters and the field holds 80, the two numbers that the
  // message must name.
  KVL_OK(server->AnswerFile("logos/" + std::string(90, 'x') + ".jpg"));
  ASSERT_TRUE(server->WaitDialog());
  // Searching backwards from position 0 can match only at the start, so this checks how the
  // message begins and leaves the rest of its text open.
  EXPECT_EQ(server->PendingMessage()->text.rfind("La ruta elegida tiene 100 caracteres y aquí caben 80:", 0), 0u)
      << server->PendingMessage()->text;
  KVL_OK(server->Answer("OK"));
  EXPECT_EQ(Shown(kChange, "CTE:KVL00114"), "logos/nuevo.jpg");
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(Client(15)->KVL00114.Clip(), "logos/nuevo.jpg");
}

// Opening a stored client: without invoicing data its name is the full name;
// a change keeps the stored balance of its sales terms.
TEST_F(ClientFormTest, ChangingAClientKeepsItsBalance) {
  Settings("Numérica", 0, 0);
  AddClient(15, "", "Transportes Quince");
  Store(Access::KVL00120, [] {
    VCTE.KVL00121 = 15;
    VCTE.KVL00122 = 10;
    // The scaled value counts hundredths: 50025 is 500.25, the amount that must still be there
    // after the change.
    VCTE.KVL00124 = Decimal<11, 2>::FromScaled(50025);
  });
  Open(Request::Change, 15);
  ASSERT_TRUE(server->WaitWindow(kChange));
  EXPECT_EQ(Shown(kChange, "Nombre del Cliente:"), "Transportes Quince");
  KVL_OK(server->PickTab(kChange, "&3) Ventas y Cobranza"));
  EXPECT_EQ(Shown(kChange, "Días de Crédito:"), "10");
  KVL_OK(server->Type(kChange, "Días de Crédito:", "45"));
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  ASSERT_TRUE(ClientRow(Access::KVL00120, KVL00120::PKID_CLIENTE, VCTE.KVL00121, VCTE.KVL00121A, 15));
  EXPECT_EQ(VCTE.KVL00122, 45);
  EXPECT_EQ(VCTE.KVL00124.ToString(), "500.25");
  // The client had no invoicing row when it was opened. Saving creates one, with the client's own
  // name as the full name.
  ASSERT_TRUE(ClientRow(Access::KVL00150, KVL00150::PKID_CLIENTE, FCTE.KVL00151, FCTE.KVL00151A, 15));
  EXPECT_EQ(FCTE.KVL00156.Clip(), "Transportes Quince");
}

// The look-ups of the address and the terms: a missing id opens the
// catalog's list; what a cancelled list leaves.
TEST_F(ClientFormTest, LookUps) {
  Settings("Numérica", 1, 0);
  Store(Access::KVL01300, [] {
    CEST.KVL01301 = 3;
    CEST.KVL01302 = "Coahuila";
  });
  // Each double takes the place of the catalog list of that name. Calls counts the openings;
  // Choose and Close set how the list ends, and without either it ends as closed. They are set up
  // before the form opens and live until it has finished.
  PickerDouble cities("BrowseKVL01200", Access::KVL01200, KVL01200::PKID_CIUDAD);
  PickerDouble discounts("BrowseKVL00300", Access::KVL00300, KVL00300::PKID_TIPODESCUENTO);
  PickerDouble addenda("BrowseKVL02510", Access::KVL02510, KVL02510::PKID_TADDENDA);
  Open(Request::Insert);
  ASSERT_TRUE(server->WaitWindow(kAdd));

  // A missing city, the list closed: the typed value stays, with the focus.
  KVL_OK(server->Type(kAdd, "Ciudad:", "99"));
  EXPECT_EQ(cities.Calls(), 1);
  EXPECT_EQ(Shown(kAdd, "CTE:KVL00109"), "99");
  EXPECT_TRUE(server->HasFocus(kAdd, "Ciudad:"));
  // Chosen in the list: the city, and its state for the empty state.
  cities.Choose([] { CCIU.KVL01201 = 7; });
  // The city picked in the list, 7, replaces the typed 98, and its state 12 goes into the state
  // field, which is still empty.
  KVL_OK(server->Type(kAdd, "Ciudad:", "98"));
  EXPECT_EQ(Shown(kAdd, "CTE:KVL00109"), "7");
  EXPECT_EQ(Shown(kAdd, "CTE:KVL00110"), "12");
  // A state already given stays.
  KVL_OK(server->Type(kAdd, "Estado:", "3"));
  // City 7 belongs to state 12, but the field already holds 3. The look-up fills an empty state
  // and doesn't replace one that was given.
  KVL_OK(server->Type(kAdd, "Ciudad:", "7"));
  EXPECT_EQ(Shown(kAdd, "CTE:KVL00110"), "3");
  EXPECT_EQ(Shown(kAdd, "CEST:KVL01302"), "Coahuila");

  KVL_OK(server->PickTab(kAdd, "&3) Ventas y Cobranza"));
  KVL_OK(server->Type(kAdd, "Tipo de Descuento:", "3"));
  EXPECT_EQ(Shown(kAdd, "LOC:DescripcionDescuento"), "Pronto pago");
  discounts.Close();
  // A closed list is treated differently here: a missing city keeps the typed 99, while a missing
  // discount type is reset to 0 and the description found before is cleared.
  KVL_OK(server->Type(kAdd, "Tipo de Descuento:", "8"));
  EXPECT_EQ(discounts.Calls(), 1);
  EXPECT_EQ(Shown(kAdd, "LOC:TipoDescuento"), "0") << "a cancelled list leaves no discount type";
  EXPECT_EQ(Shown(kAdd, "LOC:DescripcionDescuento"), "");
  addenda.Close();
  KVL_OK(server->Press(kAdd, "?BuscaAddenda"));
  EXPECT_EQ(addenda.Calls(), 1) << "the button opens the list at once";
  EXPECT_EQ(Shown(kAdd, "LOC:TipoAddenda"), "0");

  sink.Answer({ui::button::Yes});
  KVL_OK(server->Press(kAdd, "&Cancela"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Cancelled);
}

// Tariff lines of a stored client changed, removed and added in the form,
// written with the client when its number changes too: all under the new
// number, the removed line gone.
TEST_F(ClientFormTest, TariffLinesWithAChangedNumber) {
  Settings("Numérica", 0, 0);
  AddClient(15, "", "Transportes Quince");
  // Routes 6 and 7 join route 5 from SetUp. The client starts with lines for 5 and 6, and 7 is
  // kept for the line added in the form.
  for (ULONG id : {6u, 7u})
    Store(Access::KVL03400, [id] {
      RUTA.KVL03401 = id;
      RUTA.KVL03402 = "Ruta " + std::to_string(id);
    });
  for (ULONG route : {5u, 6u})
    Store(Access::KVL00160, [route] {
      TCTE.KVL00161 = 15;
      TCTE.KVL00162 = route;
      TCTE.KVL00164 = Decimal<11, 2>::FromScaled(100000);
    });
  Open(Request::Change, 15);
  ASSERT_TRUE(server->WaitWindow(kChange));
  // The number is changed before any line is touched, so the save has to carry the changed, the
  // removed and the new line over from 15 to 16.
  KVL_OK(server->Type(kChange, "CTE:KVL00101", "16"));
  KVL_OK(server->PickTab(kChange, "&3) Ventas y Cobranza"));
  ASSERT_EQ(server->RowCount(kChange, "?Tarifas"), 2);

  KVL_OK(server->PickRow(kChange, "?Tarifas", 1));
  KVL_OK(server->Press(kChange, "?ModificaTarifa"));
  KVL_OK(server->Type(kChange, "?EdViajeSencillo", "1500"));
  KVL_OK(server->Key(kChange, ui::key::Enter, "?EdViajeFull"));
  KVL_OK(server->PickRow(kChange, "?Tarifas", 2));
  KVL_OK(server->Press(kChange, "?EliminaTarifa"));
  // This confirmation is a box on the server, unlike the question about losing changes, so Box
  // answers it after the press.
  const ui::ShownMessage asked = Box("Yes");
  EXPECT_EQ(asked.caption, "CONFIRMACION");
  EXPECT_EQ(asked.text, "¿ Esta seguro que desea eliminar el registro seleccionado ?");
  ASSERT_EQ(server->RowCount(kChange, "?Tarifas"), 1);

  // A line needs a route that exists; a closed route list keeps the cell in edit.
  PickerDouble routes("BrowseKVL03400", Access::KVL03400, KVL03400::PKID_RUTA);
  // Route 0 is refused without opening the route list: the next look-up is the first call counted.
  // The line stays in the cell editors with its rates, so the following steps type only the route.
  TypeTariff(kChange, "0", "1|2|3|4");
  EXPECT_EQ(server->RowCount(kChange, "?Tarifas"), 1);
  KVL_OK(server->Type(kChange, "?EdRuta", "77"));
  KVL_OK(server->Key(kChange, ui::key::Enter, "?EdViajeFull"));
  EXPECT_EQ(routes.Calls(), 1);
  EXPECT_EQ(server->RowCount(kChange, "?Tarifas"), 1);
  // The same Enter is given again, and this time the list returns route 7. The line is taken with
  // the rates typed at the first attempt, of which the second, 2, is checked in the stored row.
  routes.Choose([] { RUTA.KVL03401 = 7; });
  KVL_OK(server->Key(kChange, ui::key::Enter, "?EdViajeFull"));
  ASSERT_EQ(server->RowCount(kChange, "?Tarifas"), 2);
  EXPECT_EQ(text::Trimmed(server->Cell(kChange, "?Tarifas", 2, 2).text), "Ruta 7");

  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_FALSE(Client(15));
  EXPECT_TRUE(Client(16));
  std::vector<std::string> stored;
  FileManager& lines = *Access::KVL00160;
  // The whole table is read, not just the rows of client 16, so a line left under 15 or a
  // surviving line of route 6 would show up. The rows are sorted because the comparison shouldn't
  // depend on the order of reading.
  lines.Set();
  while (lines.TryNext() == Level::Benign)
    stored.push_back(std::to_string(TCTE.KVL00161) + "|" + std::to_string(TCTE.KVL00162) + "|" +
                     TCTE.KVL00164.ToString());
  std::sort(stored.begin(), stored.end());
  EXPECT_EQ(stored, (std::vector<std::string>{"16|5|1500.00", "16|7|2.00"}));
  EXPECT_TRUE(ClientRow(Access::KVL00150, KVL00150::PKID_CLIENTE, FCTE.KVL00151, FCTE.KVL00151A, 16));
  EXPECT_EQ(sink.Count(), 0u) << LastText();
}

// The deregistration date asks for a reason and may not fall before the
// registration date; cleared, it clears and disables the reason.
TEST_F(ClientFormTest, DeregistrationDateAndReason) {
  Settings("Numérica", 0, 0);
  Store(Access::KVL00500, [] {
    MOT.KVL00501 = 2;
    MOT.KVL00502 = "Cierre";
  });
  AddClient(15, "", "Transportes Quince");
  // Date takes month, day and year, so this is 1 March 2020. The result counts days, and
  // registered - 1 is 29 February 2020, the last day that must be refused.
  const LONG registered = Date(3, 1, 2020);
  Store(Access::KVL00100, [&] { CTE.KVL00116 = registered; },
        [] {
          CTE.KVL00101 = 15;
          CTE.KVL00101A = "";
        },
        &KVL00100::PKCLAVE);
  // Turns a date into the text to type into the field. A 0 means no date and becomes an empty
  // string, which clears the field.
  auto typed = [](LONG date) { return date == 0 ? std::string() : Format(date, Picture::Of("@d06b")); };
  Open(Request::Change, 15);
  ASSERT_TRUE(server->WaitWindow(kChange));
  EXPECT_TRUE(server->State(kChange, "Motivo de Baja:")->disabled);
  EXPECT_FALSE(server->State(kChange, "Motivo de Baja:")->required);

  KVL_OK(server->Type(kChange, "Fecha de Baja:", typed(registered - 1)));
  const ui::ShownMessage early = Box();
  EXPECT_EQ(early.text, "Fecha de Baja incorrecta ...");
  EXPECT_EQ(early.caption, "A V I S O");
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->HasFocus(kChange, "Fecha de Baja:"));
  // The date is refused, yet it stands in the field, and that is enough to enable the reason and
  // make it required.
  EXPECT_FALSE(server->State(kChange, "Motivo de Baja:")->disabled);
  EXPECT_TRUE(server->State(kChange, "Motivo de Baja:")->required);

  KVL_OK(server->Type(kChange, "Fecha de Baja:", typed(registered)));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->PendingMessage()) << "the registration day itself is accepted";
  KVL_OK(server->Type(kChange, "Motivo de Baja:", "2"));
  EXPECT_EQ(Shown(kChange, "MOT:KVL00502"), "Cierre");

  // Reason 2 was entered just before, so this shows that clearing the date removes a reason
  // already given, not merely that an empty one stays empty.
  KVL_OK(server->Type(kChange, "Fecha de Baja:", typed(0)));
  EXPECT_TRUE(server->State(kChange, "Motivo de Baja:")->disabled);
  EXPECT_EQ(Shown(kChange, "MOT:KVL00502"), "");

  // The calendar sets the date as typing it does; a cancelled one changes nothing.
  KVL_OK(server->Press(kChange, "?CalendarioBaja"));
  ASSERT_TRUE(server->WaitDialog());
  EXPECT_EQ(server->PendingDialog(), "date");
  KVL_OK(server->AnswerDate(std::nullopt));
  EXPECT_TRUE(server->State(kChange, "Motivo de Baja:")->disabled);
  KVL_OK(server->Press(kChange, "?CalendarioBaja"));
  ASSERT_TRUE(server->WaitDialog());
  KVL_OK(server->AnswerDate(ui::CivilDate{2021, 6, 30}));
  EXPECT_EQ(Shown(kChange, "Fecha de Baja:"), typed(Date(6, 30, 2021)));
  EXPECT_TRUE(server->State(kChange, "Motivo de Baja:")->required);
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->HasFocus(kChange, "Motivo de Baja:")) << "a dated deregistration needs its reason";
  // With a date and no reason the form doesn't save. Clearing the date lifts the requirement, and
  // both fields must then be stored as 0.
  KVL_OK(server->Type(kChange, "Fecha de Baja:", typed(0)));
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  const auto client = Client(15);
  ASSERT_TRUE(client);
  EXPECT_EQ(client->KVL00120, 0);
  EXPECT_EQ(client->KVL00121, 0u);
}

// Viewing changes nothing and opens nothing; in workshop mode the tariffs
// are hidden and the stored ones stay as they are on saving.
TEST_F(ClientFormTest, ViewAndWorkshopMode) {
  Settings("Numérica", 0, 0);
  AddClient(15, "", "Transportes Quince");
  Store(Access::KVL00160, [] {
    TCTE.KVL00161 = 15;
    TCTE.KVL00162 = 5;
    TCTE.KVL00164 = Decimal<11, 2>::FromScaled(250000);
  });
  const std::string view = "View Record";
  Open(Request::View, 15);
  ASSERT_TRUE(server->WaitWindow(view));
  EXPECT_TRUE(server->State(view, "Nombre del Cliente:")->readOnly);
  EXPECT_TRUE(server->State(view, "?BuscaCiudad")->disabled);
  KVL_OK(server->PickTab(view, "&2) Clasificadores y Enlaces"));
  EXPECT_TRUE(server->State(view, "?AgregaEnlace")->disabled);
  KVL_OK(server->PickTab(view, "&3) Ventas y Cobranza"));
  EXPECT_EQ(server->RowCount(view, "?Tarifas"), 1);
  // Accepting a view only closes it, so the form reports Cancelled: nothing was written. A change
  // would have left an invoicing row even if nothing had been typed.
  KVL_OK(server->Press(view, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_EQ(Count(Access::KVL00150), 0) << "viewing writes no terms";

  // The mode is switched between two openings, so the second one shows the same client and the
  // same stored tariff in workshop mode.
  GLO.SIS[3] = 0;
  Open(Request::Change, 15);
  ASSERT_TRUE(server->WaitWindow(kChange));
  KVL_OK(server->PickTab(kChange, "&3) Ventas y Cobranza"));
  EXPECT_TRUE(Hidden(kChange, "?Tarifas"));
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  // Saving with the list hidden must neither delete the stored line nor write it again. The rate
  // is still 2500.00, from the scaled 250000, and the count is still one.
  ASSERT_TRUE(ClientRow(Access::KVL00160, KVL00160::FKID_CLIENTE, TCTE.KVL00161, TCTE.KVL00161A, 15));
  EXPECT_EQ(TCTE.KVL00164.ToString(), "2500.00");
  EXPECT_EQ(Count(Access::KVL00160), 1);

  // A delete request shows no window: confirmed, the client goes with its tariffs.
  sink.Answer({ui::button::Yes});
  Open(Request::Delete, 15);
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_FALSE(Client(15));
  EXPECT_EQ(Count(Access::KVL00160), 0);
}

}  // namespace
}  // namespace kvl::test
