// Triggers on a table file: the callbacks a driver calls around each
// operation, and the trigger base class that turns them into hooks.
#include <functional>
#include <vector>

#include "data_fixture.h"
#include "runtime/abc/files/trigger_manager.h"
#include "tables/catalogs.h"

namespace kvl::test::trigger_test {

namespace {

// The defaults describe a plain operation outside any view. When seen is set, it receives a copy
// of the operation as the callback left it, and the caller keeps ownership of the target.
struct DriveOptions {
  bool partOfView = false;
  bool endOfView = false;
  FileOperation* seen = nullptr;
};

// What a driver does around an operation on a table with a callback.
bool Drive(storage::Table& table, FileOp op, const std::function<bool()>& action, DriveOptions options = {}) {
  FileOperation operation;
  operation.op = op;
  operation.partOfView = options.partOfView;
  operation.endOfView = options.endOfView;
  operation.position = table.position();
  // The short circuit is what makes a refusal effective: when the callback returns false, the
  // action never runs. The done callback follows only when both the callback and the action
  // succeeded.
  bool ok = FileFunctionCalled(table, operation) && action();
  if (ok) FileFunctionDone(table, operation);
  // Copied on failure too, since a refusing hook leaves its error code and message in the
  // operation.
  if (options.seen != nullptr) *options.seen = operation;
  return ok;
}

// Notes the hooks; refuses deletes; keeps the old text an update replaces.
class ReasonTrigger : public TriggerManager {
 public:
  // Only stores the arguments. Nothing is registered on the table until Init runs Setup, so a test
  // can work on the table before that without hooks.
  ReasonTrigger(storage::Table* file, void* buffer, bool save) : file_(file), buffer_(buffer), save_(save) {}
  std::vector<std::string> calls;
  std::string oldText;

 protected:
  // Hands the base class what it works with. A null File means that Init registers no callback,
  // and SavePreviousBuffer decides whether records read are copied for later comparison.
  void Setup() override {
    File = file_;
    Buffer = buffer_;
    SavePreviousBuffer = save_;
  }
  bool PreInsert(FileOperation&) override { return Note("PreInsert"); }
  bool PostInsert(FileOperation&) override { return Note("PostInsert"); }
  bool PreUpdate(FileOperation&) override {
    // The copy is empty when saving is off, so the cast below is reached only with a saved record.
    // It assumes a table of KVL00500 records.
    if (!PreviousBuffer.empty())
      oldText = std::string(static_cast<const KVL00500*>(PreviousBuffer.data())->KVL00502);
    return Note("PreUpdate");
  }
  bool PostUpdate(FileOperation&) override { return Note("PostUpdate"); }
  bool PreDelete(FileOperation& operation) override {
    // Noted before the refusal, so calls shows that the hook ran even though the delete did not.
    Note("PreDelete");
    operation.errorCode = "99";
    operation.errorMessage = "Motivo en uso";
    return false;
  }
  bool PostDelete(FileOperation&) override { return Note("PostDelete"); }

 private:
  // Returns true so that a hook can note itself and allow the operation in one statement.
  bool Note(const char* hook) {
    calls.emplace_back(hook);
    return true;
  }
  // Neither pointer is owned. The tests declare the record and the table before the trigger, so
  // both outlive it.
  storage::Table* file_;
  void* buffer_;
  bool save_;
};

}  // namespace

using TriggerTest = DataTest;

TEST_F(TriggerTest, HooksRunAroundChangesAndARefusingPreDeleteStopsTheDelete) {
  KVL00500 rec;
  storage::Table table(desc::KVL00500, &rec);
  ASSERT_TRUE(table.open());
  ReasonTrigger trigger(&table, &rec, true);
  trigger.Init();
  EXPECT_EQ(FileCallbackOf(table), &trigger);

  rec.KVL00501 = 1;
  rec.KVL00502 = "Renuncia";
  ASSERT_TRUE(Drive(table, FileOp::Add, [&] { return table.add(); }));
  // Clearing everything but the key value proves that "Renuncia" comes back from the file. The
  // read goes through Drive because the trigger takes its copy of the record during that call.
  storage::ClearRecord(desc::KVL00500, &rec);
  rec.KVL00501 = 1;
  ASSERT_TRUE(Drive(table, FileOp::Get, [&] { return table.get(KVL00500::PKID_MOTIVOBAJA); }));
  rec.KVL00502 = "Despido";
  ASSERT_TRUE(Drive(table, FileOp::Put, [&] { return table.put(); }));
  // The buffer already held "Despido" when PreUpdate ran, so the old text can only have come from
  // the trigger's copy.
  EXPECT_EQ(trigger.oldText, "Renuncia") << "the update sees the record as it was read";

  FileOperation refused;
  EXPECT_FALSE(Drive(table, FileOp::Delete, [&] { return table.remove(); }, {.seen = &refused}));
  EXPECT_EQ(refused.errorCode, "99");
  EXPECT_EQ(refused.errorMessage, "Motivo en uso");
  EXPECT_EQ(table.records(), 1) << "the refused delete removed nothing";
  // Add and Put give two entries each, Get gives none, and the refused Delete gives only its Pre
  // hook: five in all.
  EXPECT_EQ(trigger.calls,
            (std::vector<std::string>{"PreInsert", "PostInsert", "PreUpdate", "PostUpdate", "PreDelete"}));

  trigger.Kill();
  EXPECT_EQ(FileCallbackOf(table), nullptr);
  // The same delete on the same record now goes through, because with no callback registered Drive
  // goes straight to the action.
  EXPECT_TRUE(Drive(table, FileOp::Delete, [&] { return table.remove(); })) << "no trigger once killed";
  EXPECT_EQ(table.records(), 0);
}

TEST_F(TriggerTest, ASetupThatNamesNoFileRegistersNothing) {
  KVL00500 rec;
  storage::Table table(desc::KVL00500, &rec);
  ASSERT_TRUE(table.open());
  ReasonTrigger trigger(nullptr, &rec, true);
  trigger.Init();
  EXPECT_EQ(FileCallbackOf(table), nullptr);
  rec.KVL00501 = 1;
  EXPECT_TRUE(Drive(table, FileOp::Add, [&] { return table.add(); }));
  EXPECT_TRUE(Drive(table, FileOp::Delete, [&] { return table.remove(); }));
  EXPECT_TRUE(trigger.calls.empty());
}

// Four adds go through one trigger: the first opens a view, the second carries no flag but falls
// inside it, the third ends it, and the fourth stands alone.
TEST_F(TriggerTest, OperationsOfAViewSkipTheHooksUntilTheViewEnds) {
  KVL00500 rec;
  storage::Table table(desc::KVL00500, &rec);
  ASSERT_TRUE(table.open());
  ReasonTrigger trigger(&table, &rec, false);
  trigger.Init();
  rec.KVL00501 = 1;
  rec.KVL00502 = "Motivo 1";
  ASSERT_TRUE(Drive(table, FileOp::Add, [&] { return table.add(); }, {.partOfView = true}));
  rec.KVL00501 = 2;
  rec.KVL00502 = "Motivo 2";
  // No hook runs for this record although its options are the defaults, because the trigger itself
  // remembers that a view is open.
  ASSERT_TRUE(Drive(table, FileOp::Add, [&] { return table.add(); }));
  rec.KVL00501 = 3;
  rec.KVL00502 = "Motivo 3";
  ASSERT_TRUE(Drive(table, FileOp::Add, [&] { return table.add(); }, {.endOfView = true}));
  rec.KVL00501 = 4;
  rec.KVL00502 = "Motivo 4";
  ASSERT_TRUE(Drive(table, FileOp::Add, [&] { return table.add(); }));
  // The view's first operation runs its Pre hook; its end runs the Post hook.
  EXPECT_EQ(trigger.calls, (std::vector<std::string>{"PreInsert", "PostInsert", "PreInsert", "PostInsert"}));
  EXPECT_FALSE(trigger.InView);
}

TEST_F(TriggerTest, ABlankRecordReadLeavesABlankCopy) {
  KVL00500 rec;
  storage::Table table(desc::KVL00500, &rec);
  ASSERT_TRUE(table.open());
  // Added directly and before the trigger exists, so no hook is noted for it.
  ASSERT_TRUE(table.add());  // every field blank or zero
  ReasonTrigger trigger(&table, &rec, true);
  trigger.Init();
  ASSERT_TRUE(table.set());
  ASSERT_TRUE(Drive(table, FileOp::Next, [&] { return table.next(); }));
  // A copy of a blank record is still a copy: empty means that nothing was saved, not that the
  // saved fields are blank.
  ASSERT_FALSE(trigger.PreviousBuffer.empty());
  EXPECT_TRUE(trigger.PreviousBuffer.Equal(&rec));
  EXPECT_TRUE(trigger.calls.empty()) << "reads run no hook";
}

}  // namespace kvl::test
