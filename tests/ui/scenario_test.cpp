// Scenarios run against the demo procedures: what passes, and the lines a
// failing scenario prints.
#include <gtest/gtest.h>

#include "demo_fixture.h"
#include "runtime/ui/scenario.h"

namespace kvl::ui {
namespace {

TEST_F(HeadlessTest, ScenarioOfTheListAndItsFormPasses) {
  const std::string text = R"(
start DemoList
wait "Elementos"
press "&Agrega"
wait "Agrega Elemento"
type "Nombre:" "Tuerca \"grande\""
type "ELE:Cantidad" "7"
press "Acepta"
expect no window "Agrega Elemento"
in "Elementos"
expect rows 4
expect cell 4 2 "Tuerca \"grande\""
expect cell 4 3 "     7"
expect disabled "&Agrega"    # wrong on purpose: it is enabled
expect status 1 "Registros: 4"
close
expect titles
)";
  std::vector<std::string> failures = RunScenario(text, "t.scn", *server);
  EXPECT_EQ(failures, (std::vector<std::string>{
                          "t.scn:14: expected \"&Agrega\" in \"Elementos\" to be disabled"}));
}

TEST_F(HeadlessTest, ScenarioAnswersBoxesAndFollowsTheFocus) {
  const std::string text = R"(
start DemoList
wait "Elementos"
press "Agrega"
wait "Agrega Elemento"
key Enter
expect caption "AVISO"
expect message "Capture el nombre"
answer OK
expect focus "Nombre:"
expect focus "Cantidad:"
select "Cantidad:"
expect focus "Cantidad:"
key Esc
expect no window "Agrega Elemento"
)";
  EXPECT_EQ(RunScenario(text, "f.scn", *server),
            (std::vector<std::string>{
                "f.scn:11: expected the focus on \"Cantidad:\" in \"Agrega Elemento\", it is on "
                "\"ELE:Nombre\""}));
}

TEST_F(HeadlessTest, ScenarioFailureLinesNameTheLineAndWhatWasSeen) {
  struct Case {
    std::string text;
    std::string failure;
  } cases[] = {
      {"start DemoList\nwait \"Elementos\"\nexpect cell 1 2 \"Martillo\"",
       "s:3: expected cell 1,2 of \"Elementos\" to be \"Martillo\", got \"Tornillo\""},
      {"start DemoList\nwait \"Elementos\"\npress \"&Imprime\"",
       "s:3: press \"&Imprime\": no control \"&Imprime\" in \"Elementos\""},
      {"start NoSuch", "s:1: no procedure is registered as \"NoSuch\""},
      {"wait \"Nunca\" 0", "s:1: no window \"Nunca\" opened within 0 s"},
      {"start DemoList\nwait \"Elementos\"\nfly away", "s:3: unknown command \"fly\""},
      {"start DemoList\nwait \"Elementos\"\nexpect rows 9", "s:3: expected 9 rows in \"Elementos\", got 3"},
      {"start DemoList\nwait \"Elementos\"\ntype \"Nombre:\" \"x", "s:3: a quoted text is not closed"},
      {"start DemoSecondList\nwait \"Segunda Lista\"\npress \"&Pregunta\"\nexpect message \"¿Desea continuar?|Otra\"",
       "s:4: expected the message's message to be \"¿Desea continuar?|Otra\", got "
       "\"¿Desea continuar?|Segunda línea\""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> failures = RunScenario(c.text, "s", *server);
    ASSERT_FALSE(failures.empty()) << c.text;
    EXPECT_EQ(failures.front(), c.failure);
    EXPECT_TRUE(server->Shutdown());
  }
}

TEST(ScenarioKeys, NamesWithModifiers) {
  struct Case {
    const char* name;
    std::optional<int> key;
  } cases[] = {
      {"Enter", key::Enter},          {"Ctrl+Enter", key::CtrlEnter}, {"ctrl+h", key::CtrlH},
      {"Alt+F12", key::Alt(key::F(12))}, {"F5", key::F(5)},         {"Insert", key::Insert},
      {"Alt+R", key::Alt('R')},       {"Shift+Tab", key::Shift(key::Tab)},
      {"F13", std::nullopt},          {"Hyper+X", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseKey(c.name), c.key) << c.name;
}

}  // namespace
}  // namespace kvl::ui
