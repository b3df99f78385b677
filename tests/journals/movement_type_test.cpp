// Receivable movement types: the save of a type with its accounting
// definition, the form's switches and locks, and the list as a user works it.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "common/accounting/definition.h"
#include "common/catalog/catalog.h"
#include "common/receivable_types/movement_type_form.h"
#include "common/receivable_types/movement_type_save.h"
#include "journals/journals_fixture.h"
#include "support/scoped_procedure.h"
#include "tables/receivable_accounting.h"
#include "tables/receivables.h"

namespace kvl::test::movement_type_test {
namespace {

// Writes of the accounting headers can be made to fail, as a full disk or a
// lost connection would, to see that a type's save is all or nothing. The
// managers are the table's own for every thread built after this.
std::atomic<bool> headerFails{false};

// The flag is read at each insert or update, so a test can make one save fail and let the next one
// through without building the manager again. With the flag down both hooks answer Benign, and the
// write goes ahead.
class FailingHeader : public FileManager {
 public:
  using FileManager::FileManager;
  int PreInsert() override { return headerFails ? Level::Notify : Level::Benign; }
  int PreUpdate() override { return headerFails ? Level::Notify : Level::Benign; }
};

// The initialiser runs with this file's static initialisation, as the test registrations do, so
// the failing manager is in place before a test body runs. The bool only gives the registration
// something to initialise.
const bool kFailingRegistered = [] {
  RegisterManagers(desc::KVL01720, [](const storage::TableDesc& t) { return std::make_unique<FailingHeader>(t); }, {});
  return true;
}();

// The server helpers find a window by its title, so these texts must match the titles the windows
// show, accents included.
constexpr const char* kAdd = "Agrega Tipo de Movimiento";
constexpr const char* kChange = "Modifica Tipo de Movimiento";
constexpr const char* kLineAdd = "Agrega Definición Contable";
constexpr const char* kList = "Tipos de Movimientos";

class MovementTypeTest : public JournalsTest {
 protected:
  // `more` runs after the four basic fields are set and inside the same Store, so it can add
  // fields or replace these. The second lock case uses this to turn the stored "Cargo" into
  // "Crédito".
  static void StoreType(ULONG id, const char* name, const char* nature, BYTE parent,
                        const std::function<void()>& more = {}) {
    Store(Access::KVL01700, [&] {
      TMCAR.KVL01701 = id;
      TMCAR.KVL01702 = name;
      TMCAR.KVL01703 = nature;
      TMCAR.KVL01704 = parent;
      if (more) more();
    });
  }
  // Each call stores a settings record, so a test that calls it in a loop has to empty KVL01000
  // first, as the lock test does.
  static void Settings(ULONG retention, BYTE dollars) {
    Store(Access::KVL01000, [&] {
      CCAR.KVL01001 = "Numérica";
      CCAR.KVL01023 = retention;
      CCAR.KVL01017 = dollars;
    });
  }
  // Brings the stored record into TMCAR for the thread that calls it. The result of the fetch is
  // not reported, so callers pass an id they know is stored.
  static void Position(ULONG id) {
    Access::KVL01700->ClearBuffer();
    TMCAR.KVL01701 = id;
    Access::KVL01700->TryFetch(KVL01700::PKID_TIPOMOVIMIENTO);
  }
  // The record is chosen in a callback because Run opens the table and clears its buffer first, on
  // the window's thread; anything put in the buffer earlier would be wiped. An insert primes a
  // fresh record and ignores the id.
  void Open(BYTE request, ULONG id = 0) {
    Run(UpdateKVL01700, request, Access::KVL01700, [request, id] {
      if (request != Request::Insert) Position(id);
      else Access::KVL01700->PrimeRecord();
    });
  }
  // A definition line of the type in the line table's buffer.
  static void Line(ULONG type, USHORT number) {
    // Only the buffer is filled and nothing is written: the caller hands the buffer to the
    // document. Clearing first keeps fields of the previous line out of this one.
    Access::KVL01730->ClearBuffer();
    DCCON.KVL01731 = type;
    DCCON.KVL01732 = number;
    DCCON.KVL01733 = "Cargo";
    DCCON.KVL01734 = "Ninguna";
    DCCON.KVL01737 = "Total en Pesos";
    for (Str<30>* level : {&DCCON.KVL017381, &DCCON.KVL017382, &DCCON.KVL017383, &DCCON.KVL017384, &DCCON.KVL017385})
      *level = "Cuenta";
  }
};

// The type, its lines and its header are stored together or not at all.
TEST_F(MovementTypeTest, TheHeaderIsWrittenInTheTypesTransactionWhenItNamesAJournalType) {
  // `saved` and `header` are expected results, kept apart because a blank journal type saves the
  // type and its lines yet writes no header.
  struct Case {
    const char* what;
    const char* journalType;
    std::vector<USHORT> lines;
    std::vector<const char*> parameters;  // kinds of parameter accounts for client 1
    const char* otherName;                // a type 9 stored first with this name
    bool failHeader;                      // the header's write fails
    bool saved;
    bool header;
  } cases[] = {
      {"a header with a journal type", "DI", {1, 2}, {"Cliente", "Ciudad"}, nullptr, false, true, true},
      {"a blank journal type writes no header", "", {1}, {}, nullptr, false, true, false},
      {"a header that cannot be written undoes the type and its lines", "DI", {1, 2}, {"Cliente"}, nullptr, true,
       false, false},
      {"a repeated parameter account, written after the header, undoes it all", "DI", {1}, {"Ciudad", "Ciudad"},
       nullptr, false, false, false},
      {"a name another type holds stores nothing", "DI", {1}, {}, "Factura", false, false, false},
  };
  // Set starts again from the front before each TryNext, so each pass deletes the first record
  // left. The loop ends when TryNext finds none, which also makes it harmless on an empty table.
  const auto clean = [] {
    for (AccessRef t : {Access::KVL01700, Access::KVL01720, Access::KVL01730, Access::KVL01740})
      while (t->Set() == Level::Benign && t->TryNext() == Level::Benign) t->TryDelete();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clean();
    // The clash is on the name alone: type 9 and the new type 5 have different ids, so a check of
    // ids would let the save through.
    if (c.otherName) StoreType(9, c.otherName, "Cargo", 0);
    Access::KVL01700->ClearBuffer();
    TMCAR.KVL01701 = 5;
    TMCAR.KVL01702 = "Factura";
    TMCAR.KVL01703 = "Cargo";
    Document doc(receivables::MovementTypeTables());
    for (USHORT n : c.lines) {
      Line(5, n);
      doc.Add(receivables::kDefinitionLines, Access::KVL01730->Buffer());
    }
    // In the repeated case this adds two rows alike in type 5, kind "Ciudad" and client 1. The
    // second must be refused, and by then the header has already been written.
    for (const char* kind : c.parameters) {
      Access::KVL01740->ClearBuffer();
      PCCON.KVL01741 = 5;
      PCCON.KVL01742 = kind;
      PCCON.KVL01743 = 1;
      doc.Add(receivables::kParameterAccounts, Access::KVL01740->Buffer());
    }
    accounting::HeaderValues header;
    header.perMovement = 1;
    header.registerType = c.journalType;
    header.numbering = "Folio";
    SaveFailure failure;
    // The flag is up for this one call. The check after it is an EXPECT, which does not leave the
    // test on failure, so the flag is lowered again in any event and cannot spoil the next case.
    headerFails = c.failHeader;
    EXPECT_EQ(receivables::SaveMovementType(doc, header, failure), c.saved);
    headerFails = false;
    // A type stored beforehand must survive a refused save. In the last case nothing is saved and
    // type 9 stays, which gives 0 + 1 = 1.
    EXPECT_EQ(Count(Access::KVL01700), (c.saved ? 1 : 0) + (c.otherName ? 1 : 0));
    EXPECT_EQ(Count(Access::KVL01730), c.saved ? static_cast<std::int64_t>(c.lines.size()) : 0);
    EXPECT_EQ(Count(Access::KVL01740), c.saved ? static_cast<std::int64_t>(c.parameters.size()) : 0);
    EXPECT_EQ(Count(Access::KVL01720), c.header ? 1 : 0);
    if (c.header) {
      const accounting::HeaderValues stored = accounting::ReadHeader(receivables::MovementTypeAccounting(), "5");
      EXPECT_EQ(stored.registerType, "DI");
      EXPECT_EQ(stored.numbering, "Folio");
      EXPECT_EQ(stored.perMovement, 1);
    }
  }
  // A blank journal type leaves a stored header as it was.
  clean();
  // The save below is given a default HeaderValues, so it takes the blank journal type path again,
  // this time with a header already stored. "IN" has to come back unchanged, neither blanked nor
  // deleted.
  StoreType(5, "Factura", "Cargo", 0);
  Store(Access::KVL01720, [] {
    ECCON.KVL01721 = 5;
    ECCON.KVL01724 = "IN";
    ECCON.KVL01725 = "Contable";
  });
  Position(5);
  Document doc(receivables::MovementTypeTables());
  ASSERT_TRUE(doc.Load());
  SaveFailure failure;
  ASSERT_TRUE(receivables::SaveMovementType(doc, accounting::HeaderValues{}, failure));
  EXPECT_EQ(accounting::ReadHeader(receivables::MovementTypeAccounting(), "5").registerType, "IN");
}

TEST_F(MovementTypeTest, OpeningLocksWhatTheSettingsAndTheTypesMovementsForbid) {
  // `type` changes the stored type after its defaults, and an empty `movement` stores none. The
  // two lists name just the controls a case is about, so a control in neither list is not checked.
  struct Case {
    const char* what;
    ULONG retention;
    BYTE dollars;
    std::function<void()> type;      // of the stored type 7 (after the defaults)
    std::function<void()> movement;  // a movement of type 7 stored, or nothing
    std::vector<const char*> disabled, enabled;
  } cases[] = {
      {"retention needs a percentage and VAT",
       0, 1, [] { TMCAR.KVL01705 = 1; }, {},
       {"¿Aplica Retención de I.V.A.?", "¿Es Crédito Monetario?", "¿Afecta Est. Costo de Vtas. Net.?"},
       {"¿Aplica I.V.A.?", "¿Movimento en Dólares?", "TMCAR:KVL01703"}},
      {"with both, retention opens; a credit opens the monetary box",
       10, 0,
       [] {
         // The settings are the reverse of the first case: a percentage of 10 in place of 0 opens
         // retention, and dollars 0 in place of 1 locks the dollar box.
         TMCAR.KVL01705 = 1;
         TMCAR.KVL01703 = "Crédito";
         TMCAR.KVL01707 = 1;
       },
       {}, {"¿Movimento en Dólares?"},
       {"¿Aplica Retención de I.V.A.?", "¿Es Crédito Monetario?", "¿Afecta Est. Costo de Vtas. Net.?"}},
      {"a child type with child movements",
       10, 1, [] { TMCAR.KVL01705 = 1; },
       [] {
         // The link to the type is KVL01825 = 7. One such row is enough to lock the nature, the
         // parent switch and the tax and dollar boxes, while the statistics box stays open.
         Store(Access::KVL01820, [] {
           MHCAR.KVL01821 = 1;
           MHCAR.KVL01825 = 7;
         });
       },
       {"TMCAR:KVL01703", "¿Es Movimiento Padre?", "¿Aplica I.V.A.?", "¿Aplica Retención de I.V.A.?",
        "¿Movimento en Dólares?"},
       {"¿Controla IVA?", "¿Afecta Estadisticas de Ventas?"}},
      {"a parent type with parent movements",
       10, 1, [] { TMCAR.KVL01704 = 1; },
       [] {
         // For a type with the parent switch on, the row that locks is in KVL01800 and names the
         // type in KVL01802.
         Store(Access::KVL01800, [] {
           MPCAR.KVL01801 = 1;
           MPCAR.KVL01802 = 7;
         });
       },
       {"TMCAR:KVL01703", "¿Es Movimiento Padre?", "¿Aplica I.V.A.?", "¿Movimento en Dólares?"}, {}},
      {"a parent type whose movements are children is free",
       10, 1, [] { TMCAR.KVL01704 = 1; },
       [] {
         // The same child row that locked the child type above must lock nothing here, because the
         // type now has the parent switch on. The form has to look in the movement table that goes
         // with the switch, not in both.
         Store(Access::KVL01820, [] {
           MHCAR.KVL01821 = 1;
           MHCAR.KVL01825 = 7;
         });
       },
       {}, {"TMCAR:KVL01703", "¿Es Movimiento Padre?", "¿Aplica I.V.A.?", "¿Movimento en Dólares?"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The movement tables are emptied along with the types and settings. Otherwise the KVL01800
    // row of the fourth case would still be there in the fifth and lock a type that is expected to
    // be free.
    for (AccessRef t : {Access::KVL01700, Access::KVL01000, Access::KVL01800, Access::KVL01820})
      while (t->Set() == Level::Benign && t->TryNext() == Level::Benign) t->TryDelete();
    Settings(c.retention, c.dollars);
    StoreType(7, "Nota", "Cargo", 0, c.type);
    if (c.movement) c.movement();
    Open(Request::Change, 7);
    ASSERT_TRUE(server->WaitWindow(kChange));
    for (const char* control : c.disabled) EXPECT_TRUE(Disabled(kChange, control)) << control;
    for (const char* control : c.enabled) EXPECT_FALSE(Disabled(kChange, control)) << control;
    // Nothing was edited, so the cancel brings no question to answer. Finished then waits until
    // the procedure has returned and closed its table, before the next case deletes the records.
    KVL_OK(server->Press(kChange, "&Cancela"));
    ASSERT_TRUE(Finished());
  }
}

TEST_F(MovementTypeTest, SwitchesFollowEachOtherAsTheyAreAccepted) {
  Settings(10, 1);
  // The type starts with its switches on and a counter of 40, so that each step below has
  // something to turn off.
  StoreType(7, "Nota", "Cargo", 0, [] {
    TMCAR.KVL01711 = 1;
    TMCAR.KVL01712 = 40;
    TMCAR.KVL01707 = 1;
    TMCAR.KVL01708 = 1;
    TMCAR.KVL01705 = 1;
    TMCAR.KVL01713 = 1;
  });
  Open(Request::Change, 7);
  ASSERT_TRUE(server->WaitWindow(kChange));
  EXPECT_FALSE(Disabled(kChange, "TMCAR:KVL01712"));
  KVL_OK(server->SetCheck(kChange, "¿Desea Folio Consecutivo?", false));
  EXPECT_TRUE(Disabled(kChange, "TMCAR:KVL01712"));
  // Turning off the sales statistics must both lock the cost box and untick it. A box that was
  // locked while still ticked would be stored as 1.
  KVL_OK(server->SetCheck(kChange, "¿Afecta Estadisticas de Ventas?", false));
  EXPECT_TRUE(Disabled(kChange, "¿Afecta Est. Costo de Vtas. Net.?"));
  EXPECT_FALSE(Checked(kChange, "¿Afecta Est. Costo de Vtas. Net.?"));
  KVL_OK(server->SetCheck(kChange, "¿Aplica I.V.A.?", false));
  EXPECT_TRUE(Disabled(kChange, "¿Aplica Retención de I.V.A.?"));
  KVL_OK(server->PickEntry(kChange, "TMCAR:KVL01703", "Crédito"));
  // The pick changes other controls, so the test waits for the form to settle before it reads
  // their state.
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(Disabled(kChange, "¿Es Crédito Monetario?"));
  // The box is ticked only so that going back to "Cargo" has something to clear. The check of
  // KVL01706 at the end shows that the tick was not stored.
  KVL_OK(server->SetCheck(kChange, "¿Es Crédito Monetario?", true));
  KVL_OK(server->PickEntry(kChange, "TMCAR:KVL01703", "Cargo"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(Disabled(kChange, "¿Es Crédito Monetario?"));
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(Finished());
  // The form worked on a thread of its own, so the record is read again here before its fields are
  // checked.
  Position(7);
  // What was locked is also stored as zero: the counter goes from 40 to 0, though no step typed
  // into it.
  EXPECT_EQ(TMCAR.KVL01712, 0u);
  EXPECT_EQ(TMCAR.KVL01711, 0);
  EXPECT_EQ(TMCAR.KVL01708, 0);
  EXPECT_EQ(TMCAR.KVL01713, 0);
  EXPECT_EQ(TMCAR.KVL01706, 0);
}

TEST_F(MovementTypeTest, ANewTypeTakesItsDefinitionWithItOrNothingWhenCancelled) {
  // The cancelled run comes first. It must leave the tables empty, so the counts of 1, 4 and 1
  // after the accepted run can only be that run's own records.
  for (const char* ending : {"&Cancela", "&Acepta"}) {
    SCOPED_TRACE(ending);
    Open(Request::Insert);
    ASSERT_TRUE(server->WaitWindow(kAdd));
    KVL_OK(server->Type(kAdd, "TMCAR:KVL01702", "Factura"));
    KVL_OK(server->PickTab(kAdd, "&2) Definición Contable"));
    EXPECT_EQ(Items(kAdd, "LOC:KVL01725"), (std::vector<std::string>{"Contable", "Concepo+Mes", "Mes+Concepto"}));
    KVL_OK(server->SetCheck(kAdd, "¿ Póliza por Movimiento ?", true));
    EXPECT_TRUE(Disabled(kAdd, "LOC:KVL01723"));
    // Ticking one journal per movement changes the choices for the numbering from the three
    // entries above to these two, and locks KVL01723.
    EXPECT_EQ(Items(kAdd, "LOC:KVL01725"), (std::vector<std::string>{"Contable", "Folio"}));
    KVL_OK(server->Type(kAdd, "LOC:KVL01724", "DI"));
    KVL_OK(server->SetCheck(kAdd, "¿ Descripción Automática ?", true));
    EXPECT_TRUE(Disabled(kAdd, "LOC:KVL01727"));
    // Lines numbered 1, 2 and 5 propose 6 next.
    for (const char* number : {"", "", "5", ""}) {
      KVL_OK(server->Press(kAdd, "?AgregaPartida"));
      ASSERT_TRUE(server->WaitWindow(kLineAdd));
      // An empty number accepts the proposal. The third pass types 5 and leaves a gap, so the 6
      // proposed next shows that the number follows the last line; the row count plus one would
      // give 4.
      if (*number) KVL_OK(server->Type(kLineAdd, "DCCON:KVL01732", number));
      // The row count tells which pass this is, since a line joins the list only when its form is
      // accepted: 3 rows mean the fourth pass and 0 rows the first.
      if (server->RowCount(kAdd, "?Partidas") == 3) { EXPECT_EQ(Shown(kLineAdd, "Partida:"), "6"); }
      if (server->RowCount(kAdd, "?Partidas") == 0) {
        // The type is not stored yet, but its id is already set and must reach the line form. The
        // next check rules out both forms merely showing 0.
        EXPECT_EQ(Shown(kLineAdd, "DCCON:KVL01731"), Shown(kAdd, "TMCAR:KVL01701")) << "the type handed over";
        EXPECT_NE(Shown(kLineAdd, "DCCON:KVL01731"), "0");
        EXPECT_EQ(Shown(kLineAdd, "Partida:"), "1");
        EXPECT_EQ(Shown(kLineAdd, "DCCON:KVL01737"), "Total en Pesos");
        EXPECT_EQ(Items(kLineAdd, "DCCON:KVL01734"), (std::vector<std::string>{"Ninguna", "Serie y Folio", "Cliente"}));
      }
      KVL_OK(server->Press(kLineAdd, "&Acepta"));
      ASSERT_TRUE(server->Settle());
    }
    ASSERT_EQ(server->RowCount(kAdd, "?Partidas"), 4);
    EXPECT_EQ(Count(Access::KVL01730), 0) << "the lines wait for the type's save";
    KVL_OK(server->Press(kAdd, ending));
    // Cancelling an edited form asks first. Left unanswered, the procedure would not return and
    // Finished would give up after 6000 waits of 10 ms, about a minute.
    if (std::string(ending) == "&Cancela") Box("Yes");
    ASSERT_TRUE(Finished());
    const bool saved = std::string(ending) == "&Acepta";
    EXPECT_EQ(Count(Access::KVL01700), saved ? 1 : 0);
    EXPECT_EQ(Count(Access::KVL01730), saved ? 4 : 0);
    EXPECT_EQ(Count(Access::KVL01720), saved ? 1 : 0);
  }
  // The id was assigned by the form and is not known here, so the one record in each table is read
  // by position and the two are compared.
  Access::KVL01720->Set();
  ASSERT_EQ(Access::KVL01720->TryNext(), Level::Benign);
  Access::KVL01700->Set();
  ASSERT_EQ(Access::KVL01700->TryNext(), Level::Benign);
  EXPECT_EQ(ECCON.KVL01721, TMCAR.KVL01701);
  EXPECT_EQ(ECCON.KVL01724.Clip(), "DI");
  // The two boxes ticked on the second tab arrive as 1 in the stored header.
  EXPECT_EQ(ECCON.KVL01722, 1);
  EXPECT_EQ(ECCON.KVL01726, 1);
}

TEST_F(MovementTypeTest, AHeaderThatCannotBeWrittenKeepsTheFormOpenWithNothingStored) {
  StoreType(7, "Nota", "Cargo", 0);
  Open(Request::Change, 7);
  ASSERT_TRUE(server->WaitWindow(kChange));
  KVL_OK(server->Type(kChange, "TMCAR:KVL01702", "Nota de crédito"));
  KVL_OK(server->PickTab(kChange, "&2) Definición Contable"));
  KVL_OK(server->Type(kChange, "LOC:KVL01724", "DI"));
  KVL_OK(server->Press(kChange, "?AgregaPartida"));
  ASSERT_TRUE(server->WaitWindow(kLineAdd));
  KVL_OK(server->Press(kLineAdd, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  // The flag goes up only after the line form has been accepted, and down once the notices are
  // answered, so it covers just the first save of the type.
  headerFails = true;
  KVL_OK(server->Press(kChange, "&Acepta"));
  // The data layer's report first, then the form's own notice.
  ui::ShownMessage shown = Box();
  // One or two boxes may come up. The second is waited for only when the first was not the form's
  // own notice, otherwise the test would wait for a box that never opens.
  if (shown.text != "No se pudo actulizar tabla de definición contable ...") shown = Box();
  EXPECT_EQ(shown.text, "No se pudo actulizar tabla de definición contable ...");
  EXPECT_EQ(shown.caption, "A V I S O");
  headerFails = false;
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kChange));
  Position(7);
  // The store still has the old name while the open form holds the new one. The second accept
  // types nothing again, so it also proves that the form kept the name, the journal type and the
  // line.
  EXPECT_EQ(TMCAR.KVL01702.Clip(), "Nota");
  EXPECT_EQ(Count(Access::KVL01730), 0);
  EXPECT_EQ(Count(Access::KVL01720), 0);
  // Saved again, it all goes in.
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(Finished());
  Position(7);
  EXPECT_EQ(TMCAR.KVL01702.Clip(), "Nota de crédito");
  EXPECT_EQ(Count(Access::KVL01730), 1);
  EXPECT_EQ(Count(Access::KVL01720), 1);
}

TEST_F(MovementTypeTest, TheListDrawsParentsApartAndPicksAnyType) {
  StoreType(1, "Factura", "Cargo", 1);
  StoreType(2, "Abono", "Crédito", 0);
  StoreType(3, "Intereses", "Cargo", 0);
  PickerRun picker;
  picker.Start(BrowseKVL01700, [] { return static_cast<long>(TMCAR.KVL01701); });
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  ASSERT_EQ(server->RowCount(kList, "?Browse:1"), 3);
  for (int row = 1; row <= 3; ++row) {
    const auto r = server->Row(kList, "?Browse:1", row);
    ASSERT_TRUE(r);
    // Type 1 is the only one stored with the parent switch on and comes first in the list, so only
    // row 1 has the parent colour. Every cell of a row is checked, not just the first.
    const ui::Colour expected = row == 1 ? ui::Rgb(128, 0, 128) : ui::Rgb(0, 0, 160);
    for (const ui::Cell& c : r->cells) EXPECT_EQ(c.textColour, expected) << row;
  }
  // A child credit is offered to a caller that wants a parent charge: its
  // own check comes after the pick.
  KVL_OK(server->PickRow(kList, "?Browse:1", 2));
  KVL_OK(server->Press(kList, "&Selecciona"));
  ASSERT_TRUE(picker.Wait());
  EXPECT_EQ(picker.response, Response::Completed);
  EXPECT_EQ(picker.chosen, 2);
}

// The list is started directly and not through Run, so `response` is never set and the test ends
// by closing the list instead of waiting on Finished.
TEST_F(MovementTypeTest, TheReportPrintsTheNamesTheSecondTabKeeps) {
  StoreType(1, "Factura", "Cargo", 1);
  StoreType(2, "Abono", "Crédito", 0);
  StoreType(3, "Nota de cargo", "Cargo", 0);
  ui::START(BrowseKVL01700);
  ASSERT_TRUE(server->WaitWindow(kList));
  KVL_OK(server->PickTab(kList, "&2) Por Descripción"));
  // The text is from the middle of a word: "ota" keeps "Nota de cargo" and drops "Factura" and
  // "Abono", so the filter looks inside the name and not just at its start.
  KVL_OK(server->Type(kList, "Descripción:", "ota"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kList, 2), (std::vector<std::string>{"Nota de cargo"}));
  const std::vector<std::string> printed = PrintReport(kList, "PRELIMINAR");
  // The comparison is with a whole printed text, so a name counts as printed only when it stands
  // as an item of its own.
  const auto has = [&](const std::string& t) { return std::find(printed.begin(), printed.end(), t) != printed.end(); };
  EXPECT_TRUE(has("Reporte de tipos de movimientos de cuentas por cobrar en orden alfabético"));
  EXPECT_TRUE(has("Nota de cargo"));
  EXPECT_FALSE(has("Abono"));
  CloseList(kList, "&Cierra");
}

}  // namespace
}  // namespace kvl::test
