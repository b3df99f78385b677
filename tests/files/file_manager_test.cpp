// The data-layer rules through the file manager: autonumbering, unique keys,
// field checks, primed values, concurrent changes, and their messages.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <thread>
#include <vector>

#include "files_fixture.h"
#include "runtime/core/text.h"
#include "runtime/core/datetime.h"

namespace kvl::files_schema::file_manager_test {
namespace {

namespace Level = kvl::Level;

// Drives inserts, reads, changes and deletions through the table managers and checks the level
// returned, the record buffers and the boxes caught by the sink. A test primes the buffer, sets
// its fields and then calls the manager, which takes the record from that buffer and leaves the
// assigned number in it. A box count of zero is how a test proves that an operation stayed silent.
// A second station is played by a thread with a dictionary of its own, joined before the test goes
// on. The later tests register a manager class for one table, which has to happen before the
// dictionary is built.
class FileManagerTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    OpenAll();
  }

  // Adds a client with the given name (and valid values elsewhere).
  int AddClient(std::string_view name, kvl::ULONG id = 0) {
    Access::FIL00100->PrimeRecord();
    // Replaces the number that priming has just given; with the default of 0 it is blank again and
    // Insert has to assign one.
    CLI.FIL00101 = id;
    CLI.FIL00102 = name;
    return Access::FIL00100->Insert();
  }

  // The client is set after priming, so the number primed for client 0 may not fit and Insert
  // settles it within this client. The final number is left in LIG.FIL00112.
  int AddLine(kvl::ULONG client, std::string_view text) {
    Access::FIL00110->PrimeRecord();
    LIG.FIL00111 = client;
    LIG.FIL00113 = text;
    return Access::FIL00110->Insert();
  }
};

TEST_F(FileManagerTest, AutonumberCountsWithinTheEarlierComponents) {
  ASSERT_EQ(AddClient("Uno"), Level::Benign) << LastText();
  EXPECT_EQ(CLI.FIL00101, 1u);
  ASSERT_EQ(AddClient("Dos"), Level::Benign) << LastText();
  EXPECT_EQ(CLI.FIL00101, 2u);

  struct Step {
    kvl::ULONG client;
    kvl::ULONG line;
  };
  // Each client's lines are numbered from 1, whatever the others hold.
  const Step steps[] = {{1, 1}, {1, 2}, {2, 1}, {1, 3}, {3, 1}, {2, 2}};
  // The fourth step returns to client 1 and must give 3; a counter shared by the whole table would
  // give 4, and one restarted at each change of client would give 1.
  for (const Step& s : steps) {
    ASSERT_EQ(AddLine(s.client, "x"), Level::Benign) << LastText();
    EXPECT_EQ(LIG.FIL00111, s.client);
    EXPECT_EQ(LIG.FIL00112, s.line) << "client " << s.client;
  }
  EXPECT_EQ(sink.Count(), 0u);
}

TEST_F(FileManagerTest, AutonumberTakesTheHighestNotTheCount) {
  for (int i = 0; i < 3; ++i) ASSERT_EQ(AddLine(1, "x"), Level::Benign);
  // Delete line 1: the next line is 4 (highest + 1), not 3.
  LIG.FIL00111 = 1;
  LIG.FIL00112 = 1;
  // The two components set above pick the row, and the fetch makes it the current record that
  // Delete then removes.
  ASSERT_EQ(Access::FIL00110->Fetch(FIL00110::PKLINEA), Level::Benign);
  ASSERT_EQ(Access::FIL00110->Delete(), Level::Benign);
  ASSERT_EQ(AddLine(1, "x"), Level::Benign);
  EXPECT_EQ(LIG.FIL00112, 4u);
}

TEST_F(FileManagerTest, AutonumberOnADescendingComponentWithinATextComponent) {
  struct Step {
    const char* document;
    kvl::USHORT version;
  };
  // The text component groups without regard to case, as the key compares.
  const Step steps[] = {{"A-1", 1}, {"A-1", 2}, {"b-7", 1}, {"a-1", 3}, {"B-7", 2}, {"A-10", 1}};
  // A-10 starts at 1 although it begins with A-1: the whole text makes the group, not a prefix of
  // it.
  for (const Step& s : steps) {
    Access::FIL00700->PrimeRecord();
    VER.FIL00701 = s.document;
    ASSERT_EQ(Access::FIL00700->Insert(), Level::Benign) << LastText();
    EXPECT_EQ(VER.FIL00702, s.version) << s.document;
  }
}

// Inside one transaction the numbers follow every change made meanwhile:
// deletes, other groups, and records changed through another instance.
TEST_F(FileManagerTest, AutonumberInsideOneTransactionFollowsTheChangesMadeMeanwhile) {
  // Starts the transaction that the commit near the end closes, naming both tables that are
  // numbered in between.
  ASSERT_TRUE(kvl::storage::logout(10, {&Access::FIL00110->File(), &Access::FIL00700->File()}))
      << kvl::storage::lastError().text;
  struct Step {
    kvl::ULONG client;
    kvl::ULONG line;
  };
  const Step steps[] = {{1, 1}, {1, 2}, {2, 1}, {1, 3}, {2, 2}};
  for (const Step& s : steps) {
    ASSERT_EQ(AddLine(s.client, "x"), Level::Benign) << LastText();
    EXPECT_EQ(LIG.FIL00112, s.line) << "client " << s.client;
  }
  // The highest line of client 1 goes: the next is 3 again.
  LIG.FIL00111 = 1;
  LIG.FIL00112 = 3;
  ASSERT_EQ(Access::FIL00110->Fetch(FIL00110::PKLINEA), Level::Benign);
  ASSERT_EQ(Access::FIL00110->Delete(), Level::Benign);
  ASSERT_EQ(AddLine(1, "x"), Level::Benign);
  EXPECT_EQ(LIG.FIL00112, 3u);
  // Line 7 of client 2 written through a second instance.
  kvl::storage::Table* scratch = Access::FIL00110->Scratch();
  ASSERT_NE(scratch, nullptr);
  auto& line = *static_cast<FIL00110*>(scratch->record());
  line.FIL00111 = 2;
  line.FIL00112 = 7;
  line.FIL00113 = "y";
  ASSERT_TRUE(scratch->add()) << scratch->error().text;
  ASSERT_EQ(AddLine(2, "x"), Level::Benign);
  EXPECT_EQ(LIG.FIL00112, 8u);
  // A text component groups without regard to case here too.
  struct Version {
    const char* document;
    kvl::USHORT version;
  };
  // The fourth entry ends in a blank, which does not count either: it joins the group of A-1 and
  // a-1 and gets version 3.
  const Version versions[] = {{"A-1", 1}, {"a-1", 2}, {"b-7", 1}, {"A-1 ", 3}, {"B-7", 2}};
  for (const Version& v : versions) {
    Access::FIL00700->PrimeRecord();
    VER.FIL00701 = v.document;
    ASSERT_EQ(Access::FIL00700->Insert(), Level::Benign) << LastText();
    EXPECT_EQ(VER.FIL00702, v.version) << v.document;
  }
  ASSERT_TRUE(kvl::storage::commit()) << kvl::storage::lastError().text;
  EXPECT_EQ(Count(Access::FIL00110), 7);
  EXPECT_EQ(sink.Count(), 0u);
}

TEST_F(FileManagerTest, NumberPrimedBeforeTheEarlierComponentsAreSetIsRenewed) {
  ASSERT_EQ(AddLine(1, "a"), Level::Benign);
  ASSERT_EQ(AddLine(1, "b"), Level::Benign);
  // Primed while the client is blank: line 1 of client 0.
  Access::FIL00110->PrimeRecord();
  EXPECT_EQ(LIG.FIL00112, 1u);
  LIG.FIL00111 = 1;
  ASSERT_EQ(Access::FIL00110->Insert(), Level::Benign) << LastText();
  EXPECT_EQ(LIG.FIL00112, 3u);
}

TEST_F(FileManagerTest, NumberTakenByAnotherStationIsRetried) {
  ASSERT_EQ(AddClient("Uno"), Level::Benign) << LastText();
  // Priming works out number 2 but does not reserve it, which is why the other station can be
  // given the same one.
  Access::FIL00100->PrimeRecord();
  ASSERT_EQ(CLI.FIL00101, 2u);
  CLI.FIL00102 = "Nuestro";
  // Another station adds number 2 first (through an instance of its own).
  std::thread other([this] {
    // The buffers are per thread, so the CLI used here is not the one primed outside, and the
    // thread sets up and ends its own dictionary.
    kvl::DictionaryInit();
    Access::FIL00100->Open();
    Access::FIL00100->PrimeRecord();
    CLI.FIL00102 = "Suyo";
    EXPECT_EQ(Access::FIL00100->Insert(), Level::Benign);
    EXPECT_EQ(CLI.FIL00101, 2u);
    kvl::DictionaryKill();
  });
  // Waiting here fixes the order: number 2 is stored before the insert below, which must then meet
  // the duplicate.
  other.join();
  ASSERT_EQ(Access::FIL00100->Insert(), Level::Benign) << LastText();
  EXPECT_EQ(CLI.FIL00101, 3u);
  EXPECT_EQ(sink.Count(), 0u);
}

// A station that keeps reading a number already taken.
class StaleNumbers : public kvl::FileManager {
 public:
  using FileManager::FileManager;
  int calls = 0;

 protected:
  // Gives 1 on each call and reports success, so while client 1 is stored no renumbering can help
  // and the manager has to give up by itself.
  bool NextAutoValue(std::int64_t& value, kvl::storage::Error&) override {
    ++calls;
    value = 1;
    return true;
  }
};

TEST_F(FileManagerTest, ThirdFailedNumberAsksWhetherToTryAgain) {
  ASSERT_EQ(AddClient("Uno"), Level::Benign) << LastText();
  // Kept so that SetAccess can put it back once stale is killed; the count at the end goes through
  // Access::FIL00100 again.
  kvl::FileManager* generic = Access::FIL00100;
  StaleNumbers stale(desc::FIL00100);
  stale.Init();
  ASSERT_EQ(stale.Open(), Level::Benign);
  // Asked twice: yes once (three more tries), then no.
  sink.Answer({kvl::Button::Yes, kvl::Button::No});
  stale.PrimeRecord();
  CLI.FIL00102 = "Dos";
  // Reset after priming, so that only the numberings made by Insert are counted.
  stale.calls = 0;
  EXPECT_EQ(stale.Insert(), Level::Notify);
  // One box for each group of three failed tries: the Yes to the first starts the second group,
  // the No to the second ends Insert with Notify.
  ASSERT_EQ(sink.Count(), 2u);
  EXPECT_EQ(sink.Shown()[0].title, "Error de autonumerado");
  EXPECT_EQ(sink.Shown()[0].buttons, kvl::Button::Yes | kvl::Button::No);
  EXPECT_TRUE(sink.Shown()[0].text.starts_with(
      "Los intentos de autonumerar el registro han fallado.  Error: "))
      << sink.Shown()[0].text;
  EXPECT_TRUE(sink.Shown()[0].text.ends_with(". Intentar de Nuevo?"));
  // The primed number and two renumberings fail, then three more.
  EXPECT_EQ(stale.calls, 5);
  stale.Kill();
  kvl::SetAccess(desc::FIL00100, generic);
  // Only Uno is there: none of the six tries wrote a row.
  EXPECT_EQ(Count(Access::FIL00100), 1);
}

TEST_F(FileManagerTest, UniqueKeyIgnoresLetterCaseAndAccents) {
  ASSERT_EQ(AddClient("Compañía"), Level::Benign) << LastText();
  struct Case {
    const char* name;
    bool refused;
  };
  const Case cases[] = {
      {"COMPAÑÍA", true}, {"compañía  ", true}, {"Compania", false}, {"Compañías", false}};
  // Letter case is ignored for accented letters too, but the accents themselves count: COMPAÑÍA is
  // refused, while Compania, with a plain n and i, is another name.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sink.Clear();
    const int level = AddClient(c.name);
    if (c.refused) {
      EXPECT_EQ(level, Level::Notify);
      ASSERT_EQ(sink.Count(), 1u);
      EXPECT_EQ(LastTitle(), "Error de llave duplicada");
      EXPECT_EQ(LastText(), "Agregar este registro crearía un duplicado en la llave: Por Nombre");
    } else {
      EXPECT_EQ(level, Level::Benign) << LastText();
      EXPECT_EQ(sink.Count(), 0u);
    }
  }
  // Compañía and the two accepted names, Compania and Compañías; the refused ones left no row.
  EXPECT_EQ(Count(Access::FIL00100), 3);
}

// Records added together keep the numbers they give; one whose number is
// taken is numbered anew, as TryInsert numbers it, and those after it still
// go in.
TEST_F(FileManagerTest, RecordsAddedTogetherKeepTheirNumbersAndATakenOneIsRenumbered) {
  LIG.FIL00111 = 1;
  LIG.FIL00112 = 2;
  LIG.FIL00113 = "stored";
  ASSERT_EQ(Access::FIL00110->Insert(), Level::Benign) << LastText();
  const struct {
    kvl::ULONG client, line;
    const char* text;
  } given[] = {{1, 1, "one"}, {1, 2, "taken"}, {1, 5, "five"}, {2, 1, "other"}};
  std::vector<FIL00110> records;
  for (const auto& g : given) {
    FIL00110& r = records.emplace_back();
    r.FIL00111 = g.client;
    r.FIL00112 = g.line;
    r.FIL00113 = g.text;
  }
  std::vector<const void*> pointers;
  // The pointers are taken in a loop of their own, after the vector has stopped growing; a later
  // emplace_back could move the records and leave earlier pointers dangling.
  for (const FIL00110& r : records) pointers.push_back(&r);
  std::size_t added = 0;
  ASSERT_EQ(Access::FIL00110->TryInsertRows(pointers, added), Level::Benign) << LastText();
  EXPECT_EQ(added, 4u);
  const struct {
    kvl::ULONG client, line;
    const char* text;
  } stored[] = {{1, 1, "one"}, {1, 2, "stored"}, {1, 3, "taken"}, {1, 5, "five"}, {2, 1, "other"}};
  for (const auto& e : stored) {
    SCOPED_TRACE(e.text);
    // Blanks what the previous row left, so that its text cannot pass for this one's.
    Access::FIL00110->ClearBuffer();
    LIG.FIL00111 = e.client;
    LIG.FIL00112 = e.line;
    ASSERT_EQ(Access::FIL00110->TryFetch(FIL00110::PKLINEA), Level::Benign);
    EXPECT_EQ(std::string(kvl::text::Clip(LIG.FIL00113.View())), e.text);
  }
  EXPECT_EQ(Count(Access::FIL00110), 5);
  EXPECT_EQ(sink.Count(), 0u);
}

TEST_F(FileManagerTest, TryInsertAndTryUpdateRefuseSilently) {
  ASSERT_EQ(AddClient("Uno"), Level::Benign) << LastText();
  ASSERT_EQ(AddClient("Dos"), Level::Benign) << LastText();
  Access::FIL00100->PrimeRecord();
  CLI.FIL00102 = "UNO";
  EXPECT_EQ(Access::FIL00100->TryInsert(), Level::Notify);
  // Silent does not mean without trace: the cause stays on the manager, where the caller can ask
  // for it.
  EXPECT_EQ(Access::FIL00100->GetError(),
            static_cast<long>(kvl::storage::ErrorCode::DuplicateKey));
  // Renaming "Dos" to "uno" collides too, on a change.
  CLI.FIL00101 = 2;
  // The refused insert left its own values in the buffer, so client 2 is read properly before it
  // is changed.
  ASSERT_EQ(Access::FIL00100->Fetch(FIL00100::PKID), Level::Benign);
  CLI.FIL00102 = "uno";
  EXPECT_EQ(Access::FIL00100->TryUpdate(), Level::Notify);
  EXPECT_EQ(sink.Count(), 0u);
  // The buffer still holds the refused name, so the same change sent through Update fails for the
  // same reason, this time with a box.
  EXPECT_EQ(Access::FIL00100->Update(), Level::Notify);
  EXPECT_EQ(LastText(), "Agregar este registro crearía un duplicado en la llave: Por Nombre");
}

TEST_F(FileManagerTest, PrimeRecordSetsThePrimedValuesAndTheNumber) {
  ASSERT_EQ(AddClient("Uno"), Level::Benign) << LastText();
  // These two fields have no primed value; what is left in them has to be cleared, not carried
  // into the new record.
  CLI.FIL00102 = "resto";
  CLI.FIL00105 = kvl::Decimal<9, 2>("12.50");
  Access::FIL00100->PrimeRecord();
  EXPECT_EQ(CLI.FIL00103.Get(), "Persona Moral");
  EXPECT_EQ(CLI.FIL00104, 30);
  EXPECT_EQ(CLI.FIL00106, kvl::Today());
  EXPECT_EQ(CLI.FIL00101, 2u);
  EXPECT_TRUE(CLI.FIL00102.Blank());
  EXPECT_EQ(CLI.FIL00105.Scaled(), 0);
}

TEST_F(FileManagerTest, FieldChecksAcceptAndRefuseWithTheirMessages) {
  kvl::FileManager& fm = *Access::FIL00100;
  // A field is found by its plain name or with the table's prefix, as the next line does. Numbers
  // start at 1, so anything above 0 means found.
  const int kind = fm.FieldNumber("FIL00103");
  const int days = fm.FieldNumber("CLI:FIL00104");
  const int limit = fm.FieldNumber("FIL00105");
  ASSERT_GT(kind, 0);
  ASSERT_GT(days, 0);
  ASSERT_GT(limit, 0);
  struct Case {
    int field;
    const char* value;
    const char* title;  // null: accepted
    const char* text;
  };
  const char* listText =
      "El valor de Tipo de Persona debe estar contenido en: 'Persona Física','Persona Moral'.";
  const char* rangeText = "El valor de Días de Crédito debe estar en el rango de 1 .. 999.";
  const char* maxText = "el valor de Límite debe ser menor que 999.";
  // Days are bounded at both ends, so 0 and 1000 fail while 1 and 999 pass. The limit has only a
  // top, so -1000 passes and 999.01 fails.
  const Case cases[] = {
      {kind, "Persona Física", nullptr, nullptr},
      {kind, "Persona Moral   ", nullptr, nullptr},  // trailing blanks removed
      {kind, "PERSONA MORAL", "Error de Valores", listText},  // case is exact
      {kind, "", "Error de Valores", listText},               // blank is not listed
      {kind, " Persona Moral", "Error de Valores", listText},
      {days, "0", "Error de rangos", rangeText},
      {days, "1", nullptr, nullptr},
      {days, "999", nullptr, nullptr},
      {days, "1000", "Error de rangos", rangeText},
      {days, "-5", "Error de rangos", rangeText},
      {limit, "999", nullptr, nullptr},  // the limit itself is accepted
      {limit, "999.01", "Error de rangos", maxText},
      {limit, "-1000", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.field) + " = '" + c.value + "'");
    // Starts each case from primed values, so that the value set by the case before does not
    // linger.
    fm.PrimeRecord();
    // The value goes in as text through the field's description, so one list of cases serves text
    // and number fields alike. Field numbers start at 1 and the array at 0, hence the - 1.
    ASSERT_TRUE(kvl::storage::setFieldText(fm.Stored().fields[c.field - 1], fm.Buffer(), c.value));
    sink.Clear();
    // Without messages: the level alone.
    EXPECT_EQ(fm.TryValidateField(c.field), c.title ? Level::Notify : Level::Benign);
    EXPECT_EQ(sink.Count(), 0u);
    EXPECT_EQ(fm.ValidateField(c.field), c.title ? Level::Notify : Level::Benign);
    if (c.title) {
      ASSERT_EQ(sink.Count(), 1u);
      EXPECT_EQ(LastTitle(), c.title);
      EXPECT_EQ(LastText(), c.text);
    } else {
      EXPECT_EQ(sink.Count(), 0u);
    }
  }
}

TEST_F(FileManagerTest, ValidateRecordStopsAtTheFirstFailingField) {
  kvl::FileManager& fm = *Access::FIL00100;
  fm.PrimeRecord();
  CLI.FIL00102 = "Uno";
  EXPECT_EQ(fm.ValidateRecord(), Level::Benign);
  // Two fields are made wrong at once. The single box carries the title of the list check, so
  // FIL00103 was refused and FIL00104 was not reported.
  CLI.FIL00103 = "otro";
  CLI.FIL00104 = 0;
  EXPECT_EQ(fm.ValidateRecord(), Level::Notify);
  ASSERT_EQ(sink.Count(), 1u);
  EXPECT_EQ(LastTitle(), "Error de Valores");
  EXPECT_EQ(fm.TryValidateRecord(), Level::Notify);
  EXPECT_EQ(sink.Count(), 1u);
}

TEST_F(FileManagerTest, ChangeOfARecordAnotherUserChangedIsRefused) {
  ASSERT_EQ(AddClient("Uno"), Level::Benign) << LastText();
  for (bool fromForm : {false, true}) {
    SCOPED_TRACE(fromForm);
    CLI.FIL00101 = 1;
    ASSERT_EQ(Access::FIL00100->Fetch(FIL00100::PKID), Level::Benign);
    // The other station changes the days and this one the name, so the refusal does not depend on
    // both having touched the same field.
    std::thread other([] {
      kvl::DictionaryInit();
      Access::FIL00100->Open();
      CLI.FIL00101 = 1;
      EXPECT_EQ(Access::FIL00100->Fetch(FIL00100::PKID), Level::Benign);
      CLI.FIL00104 = CLI.FIL00104 + 1;
      EXPECT_EQ(Access::FIL00100->Update(), Level::Benign);
      kvl::DictionaryKill();
    });
    other.join();
    CLI.FIL00102 = "Cambiado";
    sink.Clear();
    EXPECT_EQ(Access::FIL00100->Update(fromForm), Level::Notify);
    ASSERT_EQ(sink.Count(), 1u);
    EXPECT_EQ(LastTitle(), "El registro no fue actualizado");
    EXPECT_EQ(LastText(),
              fromForm ? "Este registro fue actualizado por otro usuario. Esos cambios no seran "
                         "mostrados. Use Ctrl+H para ver los cambios."
                       : "Este registro fue actualizado por otro usuario.");
  }
  // Read again, the change goes through.
  CLI.FIL00101 = 1;
  ASSERT_EQ(Access::FIL00100->Fetch(FIL00100::PKID), Level::Benign);
  // The primed 30 plus one from each of the two passes. The refused updates held the older values
  // 30 and 31 and did not write them back.
  EXPECT_EQ(CLI.FIL00104, 32);
  CLI.FIL00102 = "Cambiado";
  EXPECT_EQ(Access::FIL00100->Update(), Level::Benign);
}

TEST_F(FileManagerTest, FetchAndNavigation) {
  ASSERT_EQ(AddClient("Beta"), Level::Benign) << LastText();
  ASSERT_EQ(AddClient("alfa"), Level::Benign) << LastText();
  ASSERT_EQ(AddClient("Gamma"), Level::Benign) << LastText();
  kvl::FileManager& fm = *Access::FIL00100;
  CLI.FIL00101 = 9;
  CLI.FIL00102 = "queda";
  EXPECT_EQ(fm.Fetch(FIL00100::PKID), Level::Notify);  // not found: cleared, no box
  EXPECT_TRUE(CLI.FIL00102.Blank());
  EXPECT_EQ(sink.Count(), 0u);

  std::vector<std::string> names;
  // With only a key given, reading starts at the front of its order, so the loop below visits the
  // whole table until Next returns something other than Benign.
  ASSERT_EQ(fm.Set(&FIL00100::AKNOMBRE), Level::Benign);
  while (fm.Next() == Level::Benign) names.push_back(CLI.FIL00102.Get());
  // The order is that of the key, without regard to case; by character codes alfa would come last.
  EXPECT_EQ(names, (std::vector<std::string>{"alfa", "Beta", "Gamma"}));
  EXPECT_EQ(sink.Count(), 0u);

  CLI.FIL00101 = 3;
  ASSERT_EQ(fm.Fetch(FIL00100::PKID), Level::Benign);
  const std::int64_t position = fm.Position();
  CLI.FIL00102 = "otro";
  // The position alone finds the row again, and the stored text replaces the one changed in the
  // buffer.
  ASSERT_EQ(fm.Reget(position), Level::Benign);
  EXPECT_EQ(CLI.FIL00102.Get(), "Gamma");
}

TEST_F(FileManagerTest, UsingATableThatIsNotOpenIsReported) {
  kvl::FileManager& fm = *Access::FIL00600;
  // OpenAll opened the table once, so a single Close shuts it.
  ASSERT_EQ(fm.Close(), Level::Benign);
  EXPECT_FALSE(fm.Opened());
  SEQ.FIL00601 = 1;
  EXPECT_EQ(fm.Fetch(FIL00600::PKID), Level::Notify);
  ASSERT_EQ(sink.Count(), 1u);
  EXPECT_EQ(LastTitle(), "Error al usar el Archivo");
  // (A folder on a server: the table by its name there.)
  EXPECT_EQ(LastText(), "Intenta usar el archivo (" + kvl::storage::shownName(folder + "/FIL00600.Kdt") + ") antes de ser abierto");
  // The level is the same as from Fetch, but the box count stays at 1.
  EXPECT_EQ(fm.TryFetch(FIL00600::PKID), Level::Notify);
  EXPECT_EQ(sink.Count(), 1u);
}

TEST_F(FileManagerTest, OpensCountUses) {
  kvl::FileManager& fm = *Access::FIL00140;
  EXPECT_EQ(fm.UseCount(), 1);
  // The uses go from 1 to 2 here and back to 1 with the next Close, so the table stays open; the
  // Close after that brings them to 0 and shuts it.
  fm.Open();
  fm.Close();
  EXPECT_TRUE(fm.Opened());
  fm.Close();
  EXPECT_FALSE(fm.Opened());
  fm.Close();  // one close too many does nothing
  EXPECT_EQ(fm.UseCount(), 0);
}

TEST_F(FileManagerTest, DamagedKeysAreReportedAndRebuilt) {
  ASSERT_EQ(AddClient("Uno"), Level::Benign) << LastText();
  Relate::FIL00100->Close();
  // FIL90100 is an alias of the same stored table, so it is closed too before the database is
  // changed from outside, and the next Open looks at the keys afresh.
  Relate::FIL90100->Close();
  // The names key of the stored table is lost.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder + "/Kavrel.db").c_str(), &db), SQLITE_OK);
  std::vector<std::string> names;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE '%AKNOMBRE%'",
                     -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) {
    // Copied at once, because SQLite's text pointer is valid only until the next step or the
    // finalize.
    names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  }
  // Has to come before the drops: SQLite refuses to drop an index while a SELECT is still pending
  // on the same connection.
  sqlite3_finalize(st);
  // Without a match nothing would be dropped, and the rest of the test would run on an undamaged
  // key.
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    ASSERT_EQ(sqlite3_exec(db, ("DROP INDEX \"" + name + "\"").c_str(), nullptr, nullptr, nullptr),
              SQLITE_OK);
  }
  sqlite3_close(db);

  // The damage does not make the opening fail: it is reported in one box, the key is rebuilt and
  // the level is still Benign.
  EXPECT_EQ(Relate::FIL00100->Open(), Level::Benign);
  ASSERT_EQ(sink.Count(), 1u);
  EXPECT_EQ(LastTitle(), "LLave inválida");
  EXPECT_EQ(LastText(), kvl::storage::shownName(folder + "/FIL00100.Kdt") + " la llave es inválida, deberá ser reconstruida.");
  // The rebuilt key refuses a repeated name again.
  EXPECT_EQ(AddClient("UNO"), Level::Notify);
  EXPECT_EQ(LastTitle(), "Error de llave duplicada");
}

TEST_F(FileManagerTest, BlankSlotCannotBeOpened) {
  kvl::FileManager& fm = *Access::FIL00600;
  fm.Close();
  // Slot 6 is the one SetSlots fills with FIL00600.Kdt. The table is closed first, so that Open
  // has to use the emptied name.
  GLO.COM[6] = "";
  EXPECT_EQ(fm.Open(), Level::Notify);
  ASSERT_EQ(sink.Count(), 1u);
  EXPECT_EQ(LastTitle(), "Error al abrir archivo");
  EXPECT_FALSE(fm.Opened());
}

}  // namespace
}  // namespace kvl::files_schema

namespace kvl::files_schema::file_manager_test {
namespace {

namespace Level = kvl::Level;

// A table with a class of its own: its hooks leave errors behind, and notes
// that read "fija" cannot be deleted.
class OwnNotes : public kvl::FileManager {
 public:
  using FileManager::FileManager;
  // Leaves an error behind but returns Benign, so the insert goes on; the test checks that the
  // caller's error 7 outlasts this one and that of PostInsert.
  int PreInsert() override {
    SetError(99, "del gancho");
    return Level::Benign;
  }
  void PostInsert() override { SetError(98, "después"); }
  int PreDelete() override {
    // Buffer gives an untyped pointer, so the cast holds only while this class is registered for
    // FIL00140 and no other table.
    return static_cast<FIL00140*>(Buffer())->FIL00142.Clip() == "fija" ? Level::Notify
                                                                         : Level::Benign;
  }
};

class OwnClassTest : public FilesTest {
 protected:
  void SetUp() override {
    // Has to come before the base SetUp, which builds the dictionary with the managers registered
    // by then. The empty last argument leaves the relation manager at its default.
    kvl::RegisterManagers(
        desc::FIL00140,
        [](const kvl::storage::TableDesc& d) { return std::make_unique<OwnNotes>(d); }, {});
    FilesTest::SetUp();
    OpenAll();
  }
  void TearDown() override {
    FilesTest::TearDown();
    // The registration is not part of the dictionary and would outlive it, so it is taken back for
    // the tests that follow.
    kvl::RegisterManagers(desc::FIL00140, {}, {});
  }
};

TEST_F(OwnClassTest, RegisteredClassServesTheTableAndItsHooksKeepTheErrorState) {
  ASSERT_NE(dynamic_cast<OwnNotes*>(Access::FIL00140.get()), nullptr);
  EXPECT_EQ(dynamic_cast<OwnNotes*>(Access::FIL00100.get()), nullptr);
  kvl::FileManager& notes = *Access::FIL00140;
  for (const char* text : {"fija", "libre"}) {
    notes.PrimeRecord();
    NOT.FIL00141 = 1;
    NOT.FIL00142 = text;
    // Set anew for each insert, as the state that both hooks disturb and that must be back when
    // Insert returns.
    errors.SetError(7, "antes");
    ASSERT_EQ(notes.Insert(), Level::Benign);
    EXPECT_EQ(notes.GetError(), 7);
    EXPECT_EQ(notes.GetErrorText(), "antes");
  }
  // A hook that refuses stops the deletion.
  ASSERT_EQ(notes.Set(&FIL00140::FKCLIENTE), Level::Benign);
  int deleted = 0, refused = 0;
  while (notes.Next() == Level::Benign) {
    (Relate::FIL00140->Delete(false) == Level::Benign ? deleted : refused) += 1;
  }
  // The walk meets both notes whatever their order: libre is deleted, fija is refused, and neither
  // outcome ends the loop.
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(Count(Access::FIL00140), 1);
}

}  // namespace
}  // namespace kvl::files_schema
