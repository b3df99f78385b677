// The tables a relation manager's opening lets open on first use: those its
// managers' relations reach, whether the relations are the declared ones,
// come from a table's own manager class or were added by the program.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "files_fixture.h"

namespace kvl::files_schema::related_reach_test {
namespace {

namespace Level = kvl::Level;

// A client manager that declares none of the clients' relations.
class ClientsWithoutRelations : public kvl::RelationManager {
 public:
  using RelationManager::RelationManager;
  void DeferedAddRelations() override {}
};

class RelatedReachTest : public FilesTest {
 protected:
  void TearDown() override {
    kvl::RegisterManagers(desc::FIL00100, {}, {});
    FilesTest::TearDown();
  }

  // The tables usable after the details were opened, by label.
  std::map<std::string, bool> UsableAfterOpeningDetails() {
    std::map<std::string, bool> usable;
    EXPECT_EQ(Relate::FIL00120->Open(), Level::Benign);
    for (const kvl::AccessRef* a : {&Access::FIL00100, &Access::FIL90100, &Access::FIL00110, &Access::FIL00130,
                                    &Access::FIL00140, &Access::FIL00600, &Access::FIL00700})
      usable[(*a)->FileNameValue()] = (*a)->UseFile() == Level::Benign;
    Relate::FIL00120->Close();
    for (const kvl::AccessRef* a : {&Access::FIL00100, &Access::FIL90100, &Access::FIL00110, &Access::FIL00120,
                                    &Access::FIL00130, &Access::FIL00140})
      EXPECT_FALSE((*a)->Opened()) << (*a)->FileNameValue() << " stayed open";
    return usable;
  }
};

TEST_F(RelatedReachTest, TheTablesReachedAreThoseOfTheManagersRelations) {
  struct Case {
    const char* what;
    bool ownClientClass;                    // the clients' manager declares nothing
    std::function<void()> before{};         // run on the new dictionary
    std::map<std::string, bool> usable;     // after the details were opened
  } cases[] = {
      {"the declared relations, on both sides", false, {},
       {{"FIL00100", true}, {"FIL90100", true}, {"FIL00110", true}, {"FIL00130", true},
        {"FIL00140", true}, {"FIL00600", false}, {"FIL00700", false}}},
      {"nothing beyond a manager that declares no relations", true, {},
       {{"FIL00100", true}, {"FIL90100", false}, {"FIL00110", true}, {"FIL00130", true},
        {"FIL00140", false}, {"FIL00600", false}, {"FIL00700", false}}},
      {"the declared relations again once the class is gone", false, {},
       {{"FIL00100", true}, {"FIL90100", true}, {"FIL00110", true}, {"FIL00130", true},
        {"FIL00140", true}, {"FIL00600", false}, {"FIL00700", false}}},
      {"a relation the program added", false, [] { Relate::FIL00130->AddRelation(*Relate::FIL00600); },
       {{"FIL00100", true}, {"FIL90100", true}, {"FIL00110", true}, {"FIL00130", true},
        {"FIL00140", true}, {"FIL00600", true}, {"FIL00700", false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.ownClientClass)
      kvl::RegisterManagers(desc::FIL00100, {}, [](kvl::FileManager& file) {
        return std::make_unique<ClientsWithoutRelations>(file);
      });
    else
      kvl::RegisterManagers(desc::FIL00100, {}, {});
    kvl::DictionaryKill();
    kvl::DictionaryInit();
    ASSERT_EQ(dynamic_cast<ClientsWithoutRelations*>(Relate::FIL00100.get()) != nullptr, c.ownClientClass);
    if (c.before) c.before();
    EXPECT_EQ(UsableAfterOpeningDetails(), c.usable);
    EXPECT_EQ(sink.Count(), 0u);
  }
}

}  // namespace
}  // namespace kvl::files_schema
