// Referential rules through the relation manager, and alias tables.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "files_fixture.h"
#include "support/other_thread.h"

namespace kvl::files_schema::relation_manager_test {
namespace {

namespace Level = kvl::Level;

// How many records of each table name one client.
struct Counts {
  int clients, lines, details, documents, notes;
  bool operator==(const Counts&) const = default;
};

// Two clients; client 1 with links 1 and 2, each with two details, and a note;
// client 2 with link 1, one detail and a note.
class RelationsTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    OpenAll();
    AddClient("Uno");
    AddClient("Dos");
    for (kvl::ULONG line : {1u, 2u}) {
      AddLine(1, line);
      AddDetail(1, line);
      AddDetail(1, line);
    }
    AddLine(2, 1);
    AddDetail(2, 1);
    AddNote(1);
    AddNote(2);
    ASSERT_EQ(sink.Count(), 0u) << LastText();
  }

  void AddClient(std::string_view name) {
    Access::FIL00100->PrimeRecord();
    CLI.FIL00102 = name;
    ASSERT_EQ(Access::FIL00100->Insert(), Level::Benign) << LastText();
  }
  void AddLine(kvl::ULONG client, kvl::ULONG line) {
    Access::FIL00110->PrimeRecord();
    LIG.FIL00111 = client;
    LIG.FIL00112 = line;
    ASSERT_EQ(Access::FIL00110->Insert(), Level::Benign) << LastText();
  }
  void AddDetail(kvl::ULONG client, kvl::ULONG line) {
    Access::FIL00120->PrimeRecord();
    DET.FIL00121 = client;
    DET.FIL00122 = line;
    ASSERT_EQ(Access::FIL00120->Insert(), Level::Benign) << LastText();
  }
  void AddDocument(kvl::ULONG client, kvl::ULONG line) {
    Access::FIL00130->PrimeRecord();
    RES.FIL00131 = client;
    RES.FIL00132 = line;
    ASSERT_EQ(Access::FIL00130->Insert(), Level::Benign) << LastText();
  }
  void AddNote(kvl::ULONG client) {
    Access::FIL00140->PrimeRecord();
    NOT.FIL00141 = client;
    NOT.FIL00142 = "nota";
    ASSERT_EQ(Access::FIL00140->Insert(), Level::Benign) << LastText();
  }

  // Reads client id into the base buffer (or the alias's).
  void FetchClient(kvl::ULONG id, bool alias = false) {
    if (alias) {
      ACLI.FIL00101 = id;
      ASSERT_EQ(Access::FIL90100->Fetch(FIL90100::PKID), Level::Benign);
    } else {
      CLI.FIL00101 = id;
      ASSERT_EQ(Access::FIL00100->Fetch(FIL00100::PKID), Level::Benign);
    }
  }

  // Records of a table whose first field holds value.
  int CountOf(const kvl::AccessRef& table, std::int64_t value) {
    kvl::storage::Table* scratch = table->Scratch();
    const kvl::storage::FieldDesc& f = table->Stored().fields[0];
    int n = 0;
    scratch->set();
    while (scratch->next()) n += f.getInt(scratch->record()) == value ? 1 : 0;
    return n;
  }

  Counts Of(kvl::ULONG client) {
    return Counts{CountOf(Access::FIL00100, client), CountOf(Access::FIL00110, client),
                  CountOf(Access::FIL00120, client), CountOf(Access::FIL00130, client),
                  CountOf(Access::FIL00140, client)};
  }
};

std::ostream& operator<<(std::ostream& os, const Counts& c) {
  return os << "{" << c.clients << " " << c.lines << " " << c.details << " " << c.documents
            << " " << c.notes << "}";
}

TEST_F(RelationsTest, DeleteRemovesCascadingDependantsThreeLevelsDeep) {
  FetchClient(1);
  EXPECT_EQ(Relate::FIL00100->Delete(false), Level::Benign) << LastText();
  EXPECT_EQ(sink.Count(), 0u);
  // Client 1, its links and their details are gone; the note has no rule.
  EXPECT_EQ(Of(1), (Counts{0, 0, 0, 0, 1}));
  EXPECT_EQ(Of(2), (Counts{1, 1, 1, 0, 1}));
}

TEST_F(RelationsTest, RestrictingGrandchildUndoesTheWholeDeletion) {
  AddDocument(1, 2);
  FetchClient(1);
  EXPECT_EQ(Relate::FIL00100->Delete(false), Level::Notify);
  ASSERT_EQ(sink.Count(), 1u);
  EXPECT_EQ(LastTitle(), "Error de integridad referencial al eliminar un registro");
  EXPECT_EQ(LastText(), "Este registro tiene referencia al archivo " + kvl::storage::shownName(folder + "/FIL00130.Kdt") +
                            ". El registro no puede ser eliminado mientras exista "
                            "esa referencia.");
  // Link 1 and its details (reached before link 2) are back as well.
  EXPECT_EQ(Of(1), (Counts{1, 2, 4, 1, 1}));
  // The client can still be changed: its position and buffer are sound.
  CLI.FIL00102 = "Uno bis";
  EXPECT_EQ(Access::FIL00100->Update(), Level::Benign) << LastText();
}

TEST_F(RelationsTest, RefusalInsideTheCallersTransactionDeletesNothing) {
  AddDocument(1, 2);
  FetchClient(1);
  ASSERT_TRUE(kvl::storage::logout(5, {&Access::FIL00100->File()}));
  EXPECT_EQ(Relate::FIL00100->Delete(false), Level::Notify);
  EXPECT_EQ(LastTitle(), "Error de integridad referencial al eliminar un registro");
  // Even a caller that commits keeps everything.
  ASSERT_TRUE(kvl::storage::commit());
  EXPECT_EQ(Of(1), (Counts{1, 2, 4, 1, 1}));
}

// The quiet deletion tells a restricting dependant instead of showing it,
// and deletes nothing.
TEST_F(RelationsTest, TryDeleteTellsTheRestrictingDependantWithoutAMessage) {
  AddDocument(1, 2);
  FetchClient(1);
  kvl::RelationManager::UpdateFailure failure;
  EXPECT_EQ(Relate::FIL00100->TryDelete(failure), Level::Notify);
  EXPECT_EQ(failure.message, kvl::Msg::RestrictDelete);
  EXPECT_EQ(failure.file, kvl::storage::shownName(folder + "/FIL00130.Kdt"));
  EXPECT_EQ(sink.Count(), 0u);
  EXPECT_EQ(Of(1), (Counts{1, 2, 4, 1, 1}));
  FetchClient(2);
  EXPECT_EQ(Relate::FIL00100->TryDelete(failure), Level::Benign);
  EXPECT_EQ(Of(2), (Counts{0, 0, 0, 0, 1}));
}

// Inside a transaction a record read there is deleted with its own
// dependants, also when the buffer's linked field was changed since (the
// stored record decides, not the buffer).
TEST_F(RelationsTest, InsideATransactionTheStoredRecordDecidesTheDependants) {
  for (const bool changed : {true, false}) {
    SCOPED_TRACE(changed ? "buffer changed" : "buffer as read");
    const kvl::ULONG client = changed ? 1 : 2;
    ASSERT_TRUE(kvl::storage::logout(5, {&Access::FIL00100->File()}));
    FetchClient(client);
    if (changed) CLI.FIL00101 = 2;
    EXPECT_EQ(Relate::FIL00100->Delete(false), Level::Benign) << LastText();
    ASSERT_TRUE(kvl::storage::commit());
    EXPECT_EQ(Of(client), (Counts{0, 0, 0, 0, 1}));
  }
}

TEST_F(RelationsTest, DeleteAsksFirst) {
  struct Case {
    int press;
    int level;
    int clientsLeft;
  };
  for (const Case& c : {Case{kvl::Button::No, Level::Cancel, 1}, Case{kvl::Button::Yes, Level::Benign, 0}}) {
    sink.Clear();
    sink.Answer({c.press});
    FetchClient(2);
    EXPECT_EQ(Relate::FIL00100->Delete(), c.level);
    ASSERT_EQ(sink.Count(), 1u);
    EXPECT_EQ(LastTitle(), "Confirmar Eliminación");
    EXPECT_EQ(LastText(), "Esta seguro que desea eliminar el registro seleccionado?");
    EXPECT_EQ(Of(2).clients, c.clientsLeft);
    EXPECT_EQ(Of(2).lines, c.clientsLeft);
  }
}

TEST_F(RelationsTest, KeyChangeIsCarriedIntoTheDependants) {
  AddDocument(1, 2);
  FetchClient(1);
  CLI.FIL00101 = 7;
  EXPECT_EQ(Relate::FIL00100->Update(), Level::Benign) << LastText();
  EXPECT_EQ(sink.Count(), 0u);
  EXPECT_EQ(Of(1), (Counts{0, 0, 0, 0, 1}));  // the note's relation carries nothing
  EXPECT_EQ(Of(7), (Counts{1, 2, 4, 1, 0}));
  // The documents' line numbers came along unchanged.
  RES.FIL00131 = 7;
  RES.FIL00132 = 2;
  EXPECT_EQ(Access::FIL00130->Fetch(FIL00130::FKLINEA), Level::Benign);
}

TEST_F(RelationsTest, RefusedKeyChangeIsUndoneAndTheRecordGetsItsValuesBack) {
  // A link of client 9 already exists, so client 1's link 1 cannot become it.
  AddLine(9, 1);
  FetchClient(1);
  CLI.FIL00101 = 9;
  CLI.FIL00102 = "Nuevo nombre";
  EXPECT_EQ(Relate::FIL00100->Update(), Level::Notify);
  ASSERT_EQ(sink.Count(), 1u);
  EXPECT_EQ(LastTitle(), "Error de integridad referencial al actualizar un registro");
  EXPECT_EQ(LastText(), "Este registro tiene referencia al archivo " + kvl::storage::shownName(folder + "/FIL00110.Kdt") +
                            ". El registro no puede ser actualizado y se regresarán "
                            "los valores originales.");
  EXPECT_EQ(CLI.FIL00101, 1u);
  EXPECT_EQ(CLI.FIL00102.Get(), "Uno");
  EXPECT_EQ(Of(1), (Counts{1, 2, 4, 0, 1}));
  EXPECT_EQ(Of(9), (Counts{0, 1, 0, 0, 0}));
}

// Another station (a thread of its own) holding the second detail of client
// 1's link 2 until Release().
struct DetailHeldElsewhere : kvl::test::OtherThread {
  DetailHeldElsewhere()
      : OtherThread([]() -> std::function<void()> {
          kvl::DictionaryInit();
          Access::FIL00120->Open();
          DET.FIL00121 = 1;
          DET.FIL00122 = 2;
          DET.FIL00123 = 2;
          EXPECT_EQ(Access::FIL00120->Fetch(FIL00120::PKDETALLE), Level::Benign);
          EXPECT_TRUE(Access::FIL00120->File().hold(0));
          return [] {
            Access::FIL00120->File().release();
            kvl::DictionaryKill();
          };
        }) {}
};

// The dependants are carried in one write where nothing goes on from them;
// one held by another station stops the change as a write of it would, and
// nothing stays changed.
TEST_F(RelationsTest, KeyChangeStopsAtADependantHeldByAnotherStation) {
  DetailHeldElsewhere held;
  FetchClient(1);
  CLI.FIL00101 = 7;
  const int refused = Relate::FIL00100->Update();
  held.Release();
  EXPECT_EQ(refused, Level::Notify);
  EXPECT_EQ(Of(1), (Counts{1, 2, 4, 0, 1}));
  EXPECT_EQ(Of(7), (Counts{0, 0, 0, 0, 0}));
  sink.Clear();
  FetchClient(1);
  CLI.FIL00101 = 7;
  EXPECT_EQ(Relate::FIL00100->Update(), Level::Benign) << LastText();
  EXPECT_EQ(Of(7), (Counts{1, 2, 4, 0, 0}));
}

// The details go in one statement per link; one held by another station
// stops the deletion as a deletion of it would, and nothing is deleted.
TEST_F(RelationsTest, DeletionStopsAtADependantHeldByAnotherStation) {
  DetailHeldElsewhere held;
  FetchClient(1);
  const int refused = Relate::FIL00100->Delete(false);
  held.Release();
  EXPECT_EQ(refused, Level::Notify);
  EXPECT_EQ(LastTitle(), "El Registro no fue eliminado");
  EXPECT_NE(LastText().find(kvl::storage::shownName(folder + "/FIL00120.Kdt")), std::string::npos) << LastText();
  EXPECT_EQ(Of(1), (Counts{1, 2, 4, 0, 1}));
  sink.Clear();
  FetchClient(1);
  EXPECT_EQ(Relate::FIL00100->Delete(false), Level::Benign) << LastText();
  EXPECT_EQ(Of(1), (Counts{0, 0, 0, 0, 1}));
  EXPECT_EQ(Of(2), (Counts{1, 1, 1, 0, 1}));
}

TEST_F(RelationsTest, ChangeOfOtherFieldsLeavesTheDependants) {
  FetchClient(2);
  CLI.FIL00102 = "Dos bis";
  EXPECT_EQ(Relate::FIL00100->Update(), Level::Benign);
  EXPECT_EQ(Of(2), (Counts{1, 1, 1, 0, 1}));
}

TEST_F(RelationsTest, AliasAndBaseEachActOnTheirOwnRelations) {
  struct Case {
    bool alias;
    Counts left;
  };
  // The base owns the links; the alias owns the notes.
  const Case cases[] = {{false, Counts{0, 0, 0, 0, 1}}, {true, Counts{0, 2, 4, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alias ? "alias" : "base");
    FetchClient(1, c.alias);
    EXPECT_EQ((c.alias ? Relate::FIL90100 : Relate::FIL00100)->Delete(false), Level::Benign)
        << LastText();
    EXPECT_EQ(Of(1), c.left);
    // Put client 1 back as it was for the next case.
    kvl::storage::Table& t = Access::FIL00100->File();
    kvl::storage::ClearRecord(desc::FIL00100, &CLI);
    CLI.FIL00101 = 1;
    CLI.FIL00102 = "Uno";
    ASSERT_TRUE(t.add());
    Access::FIL00110->Scratch()->empty();
    Access::FIL00120->Scratch()->empty();
    Access::FIL00140->Scratch()->empty();
    for (kvl::ULONG line : {1u, 2u}) {
      AddLine(1, line);
      AddDetail(1, line);
      AddDetail(1, line);
    }
    AddNote(1);
  }
}

TEST_F(RelationsTest, AliasValidationUsesTheBaseChecksAndLeavesTheBaseBuffer) {
  FetchClient(2);
  const kvl::RecordCopy before = Access::FIL00100->SaveBuffer();
  kvl::FileManager& alias = *Access::FIL90100;
  const int kind = alias.FieldNumber("ACLI:FIL00103");
  ASSERT_GT(kind, 0);

  alias.PrimeRecord();
  ACLI.FIL00103 = "persona moral";
  EXPECT_EQ(alias.ValidateField(kind), Level::Notify);
  EXPECT_EQ(LastText(),
            "El valor de Tipo de Persona debe estar contenido en: 'Persona Física','Persona Moral'.");
  EXPECT_EQ(alias.ValidateRecord(), Level::Notify);
  EXPECT_TRUE(Access::FIL00100->EqualBuffer(before));

  // The alias's values are checked, not the base's.
  ACLI.FIL00103 = "Persona Física";
  CLI.FIL00103 = "no vale";
  const kvl::RecordCopy invalidBase = Access::FIL00100->SaveBuffer();
  sink.Clear();
  EXPECT_EQ(alias.ValidateRecord(), Level::Benign);
  EXPECT_EQ(sink.Count(), 0u);
  EXPECT_TRUE(Access::FIL00100->EqualBuffer(invalidBase));
}

TEST_F(RelationsTest, AliasPrimesThroughTheBase) {
  FetchClient(2);
  const kvl::RecordCopy before = Access::FIL00100->SaveBuffer();
  Access::FIL90100->PrimeRecord();
  EXPECT_EQ(ACLI.FIL00103.Get(), "Persona Moral");
  EXPECT_EQ(ACLI.FIL00104, 30);
  EXPECT_EQ(ACLI.FIL00101, 3u);  // numbered as the base numbers
  EXPECT_TRUE(Access::FIL00100->EqualBuffer(before));
  ACLI.FIL00102 = "Tres";
  EXPECT_EQ(Access::FIL90100->Insert(), Level::Benign) << LastText();
  FetchClient(3);
  EXPECT_EQ(CLI.FIL00102.Get(), "Tres");
}

TEST_F(RelationsTest, DeletionThatCannotBeginItsTransactionIsReportedAndChangesNothing) {
  std::promise<void> holding, done;
  std::thread other([&] {
    kvl::DictionaryInit();
    Access::FIL00110->Open();
    Access::FIL00110->PrimeRecord();
    LIG.FIL00111 = 5;
    // Another station writes in a transaction of its own.
    EXPECT_TRUE(kvl::storage::logout(5, {&Access::FIL00110->File()}));
    EXPECT_EQ(Access::FIL00110->Insert(), Level::Benign);
    holding.set_value();
    done.get_future().wait();
    kvl::storage::rollback();
    kvl::DictionaryKill();
  });
  holding.get_future().wait();
  FetchClient(1);
  Relate::FIL00100->LogoutSeconds = 1;
  const int level = Relate::FIL00100->Delete(false);
  done.set_value();
  other.join();
  EXPECT_EQ(level, Level::Notify);
  ASSERT_EQ(sink.Count(), 1u);
  EXPECT_EQ(LastTitle(), "Transacción Cancelada");
  EXPECT_TRUE(LastText().starts_with("Error: (")) << LastText();
  EXPECT_TRUE(LastText().ends_with(") en transacción del archivo " + kvl::storage::shownName(folder + "/FIL00100.Kdt") + "."))
      << LastText();
  EXPECT_EQ(Of(1), (Counts{1, 2, 4, 0, 1}));
}

TEST_F(RelationsTest, RelationsAreDeclaredOnBothSides) {
  const auto& parent = Relate::FIL00110->Relations();
  int asParent = 0, asDependant = 0;
  for (const auto& r : parent) {
    if (r.parentSide) {
      ++asParent;
    } else {
      ++asDependant;
      EXPECT_EQ(r.other, Relate::FIL00100.get());
    }
  }
  EXPECT_EQ(asParent, 2);
  EXPECT_EQ(asDependant, 1);
}

}  // namespace
}  // namespace kvl::files_schema

namespace kvl::files_schema::relation_manager_test {
namespace {

namespace Level = kvl::Level;
using RelatedTablesTest = FilesTest;

TEST_F(RelatedTablesTest, OpenRelationManagerLetsItsRelatedTablesOpenOnFirstUse) {
  ASSERT_EQ(Relate::FIL00110->Open(), Level::Benign);
  // Notes are reached through the clients; the sequence is not related.
  kvl::FileManager& notes = *Access::FIL00140;
  EXPECT_FALSE(notes.Opened());
  NOT.FIL00141 = 1;
  EXPECT_EQ(notes.Fetch(FIL00140::FKCLIENTE), Level::Notify);  // not found, but usable
  EXPECT_EQ(notes.GetError(), static_cast<long>(kvl::storage::ErrorCode::NotFound));
  EXPECT_TRUE(notes.Opened());
  EXPECT_EQ(sink.Count(), 0u);
  EXPECT_EQ(Access::FIL00600->TryFetch(FIL00600::PKID), Level::Notify);
  EXPECT_FALSE(Access::FIL00600->Opened());
  // A table opened on its own stays open when the relation manager closes.
  ASSERT_EQ(Access::FIL00120->Open(), Level::Benign);
  Relate::FIL00110->Close();
  EXPECT_FALSE(notes.Opened());
  EXPECT_FALSE(Access::FIL00110->Opened());
  EXPECT_TRUE(Access::FIL00120->Opened());
}

}  // namespace
}  // namespace kvl::files_schema
