#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/frame/globals.h"
#include "data/frame/kvlgen.h"
#include "frame/kvlven.h"
#include "startup/program.h"
#include "tests/frame/program_started.h"

namespace kvl::startup_chain_test {
namespace {

TEST(StartupChain, FirstCallsFollowTheLinkOrderAndAdoptTheProgramsObjects) {
  const std::vector<std::string> expected = {"KvlGen", "KvlVen", "KvlCom", "KvlFor",
                                             "KvlLiq", "KvlDoc", "KvlMan", "KvlLan",
                                             "KvlCar", "KvlInv", "KvlTax"};
  EXPECT_EQ(test::StartProgramOnce(), expected);
  EXPECT_EQ(KvlGenLibrary().errorsInUse, &Program().errors);
  for (LibraryLoad* load : LibraryLoads()) {
    SCOPED_TRACE(load->Name());
    EXPECT_TRUE(load->InitCalled());
    EXPECT_EQ(load->GlobalErrors(), &Program().errors);
    EXPECT_EQ(load->INIMgr(), &Program().settings);
    // Its own settings store stays on the library's own file.
    EXPECT_EQ(load->LocalINIMgr().FileName(), load->Name() + ".INI");
  }
}

TEST(StartupChain, VersionTextStringsTheAboutEntriesTogether) {
  // KvlGen 14, KvlCom 8, "11", KvlCar 6, KvlDoc 1, KvlFor 30, KvlLiq 12,
  // KvlLan 5, KvlTax 1, KvlMan 5, KvlInv 1.
  EXPECT_EQ(KavrelVersion(), "140811-060130-120501-0501");
  EXPECT_EQ(KavrelVersion().size(), 25u);
}

// A small chain of libraries of the test's own: Top starts Left and Right,
// Left starts Right too, so Right is reached twice.
LibraryLoad& Top() {
  static LibraryLoad load("Top", false);
  return load;
}
LibraryLoad& Left() {
  static LibraryLoad load("Left", false);
  return load;
}
LibraryLoad& Right() {
  static LibraryLoad load("Right", false);
  return load;
}
std::vector<std::string> g_trace;
void RightInit(ErrorClass* e, INIClass* s) { Right().Init(e, s, {}); }
void LeftInit(ErrorClass* e, INIClass* s) { Left().Init(e, s, {RightInit}); }
void TopInit(ErrorClass* e, INIClass* s) { Top().Init(e, s, {LeftInit, RightInit}); }
void RightKill() {
  g_trace.push_back("kill Right");
  Right().Kill({});
}
void LeftKill() {
  g_trace.push_back("kill Left");
  Left().Kill({RightKill});
}
void TopKill() {
  g_trace.push_back("kill Top");
  Top().Kill({LeftKill, RightKill});
}

TEST(LibraryLoad, ChainActsOnceKeepsOwnObjectsForNullAndShutDownFirstIsHarmless) {
  for (LibraryLoad* l : {&Top(), &Left(), &Right()}) {
    l->Construct();
    l->onFirstInit = [](const std::string& name) { g_trace.push_back("init " + name); };
  }
  // Shut-down before start-up: each acts once and the start-up still runs.
  TopKill();
  TopKill();
  EXPECT_EQ(g_trace, (std::vector<std::string>{"kill Top", "kill Left", "kill Right", "kill Right",
                                               "kill Top"}));
  g_trace.clear();

  ErrorClass otherErrors;
  INIClass otherSettings("Other.INI");
  TopInit(nullptr, &otherSettings);  // a null error manager keeps each library's own
  TopInit(&otherErrors, nullptr);    // a second start-up changes nothing
  EXPECT_EQ(g_trace, (std::vector<std::string>{"init Top", "init Left", "init Right"}));
  for (LibraryLoad* l : {&Top(), &Left(), &Right()}) {
    SCOPED_TRACE(l->Name());
    EXPECT_EQ(l->GlobalErrors(), &l->LocalErrors());
    EXPECT_EQ(l->INIMgr(), &otherSettings);
    l->onFirstInit = nullptr;
    // The unload leaves nothing referenced.
    l->Destruct();
    EXPECT_EQ(l->GlobalErrors(), nullptr);
    EXPECT_EQ(l->INIMgr(), nullptr);
  }
}

}  // namespace
}  // namespace kvl
