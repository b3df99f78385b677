// Saved queries: the store, the field definitions, and the query drop list of
// a list window with the query editor, driven on the headless server.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "runtime/abc/windows/window_manager.h"
#include "runtime/abc/xplore/query_editor.h"
#include "runtime/abc/xplore/queries.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "ui/headless_fixture.h"

namespace kvl::xplore::queries_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Removes the file left by an earlier run, so a test starts with an empty store and predictable
// numbers. The path returned names a file that does not exist yet; removing a missing file is no
// error, and the folder is created on first use.
std::string TempStore(const char* name) {
  const fs::path dir = fs::path(KAVREL_TEST_OUTPUT) / "xplore";
  fs::create_directories(dir);
  const fs::path file = dir / name;
  fs::remove(file);
  return file.string();
}

// Number 0 asks Save for a new number, and a result of 0 means refused. Numbers come from one
// sequence shared by the lists, so the query of BROWSEKVL00200 gets a + 3. List names match
// whatever their case, as the three spellings here show.
TEST(QueryStoreTest, SavesListsByDescriptionAndDeletes) {
  QueryStore store(TempStore("store.ini"));
  const LONG a = store.Save("BrowseKVL00100", 0, "zapatos", "CTE:KVL00102 ~= 'zap'");
  const LONG b = store.Save("BROWSEKVL00100", 0, "Acme", "'x' = CTE:KVL00102 OR CTE:KVL00102 = 'y'");
  const LONG c = store.Save("BROWSEKVL00100", 0, "acme", "  CTE:KVL00101 = 1  ");
  const LONG other = store.Save("BROWSEKVL00200", 0, "Otra", "PRO:KVL00201 = 2");
  ASSERT_GT(a, 0);
  EXPECT_EQ(b, a + 1);
  EXPECT_EQ(c, a + 2);
  EXPECT_EQ(other, a + 3);

  // sorted by the description in capitals; "Acme" and "acme" together
  std::vector<SavedQuery> list = store.List("browsekvl00100");
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(text::Upper(list[0].description), "ACME");
  EXPECT_EQ(text::Upper(list[1].description), "ACME");
  EXPECT_EQ(list[2].description, "zapatos");
  // texts read back exactly, with quotes and blanks at their ends
  EXPECT_EQ(store.Get(b)->filter, "'x' = CTE:KVL00102 OR CTE:KVL00102 = 'y'");
  EXPECT_EQ(store.Get(c)->filter, "  CTE:KVL00101 = 1  ");

  // editing keeps the number; a query of another list cannot be written over
  EXPECT_EQ(store.Save("BROWSEKVL00100", a, "Zapatos y botas", "CTE:KVL00102 ~= 'bot'"), a);
  EXPECT_EQ(store.Get(a)->description, "Zapatos y botas");
  EXPECT_EQ(store.Save("BROWSEKVL00100", other, "robada", "X = 1"), 0);
  EXPECT_EQ(store.Get(other)->description, "Otra");

  // deleted numbers are not given again
  EXPECT_TRUE(store.Delete(c));
  EXPECT_FALSE(store.Delete(c));
  EXPECT_FALSE(store.Get(c));
  EXPECT_EQ(store.List("BROWSEKVL00100").size(), 2u);
  EXPECT_EQ(store.Save("BROWSEKVL00100", 0, "nueva", "A = 1"), a + 4);
  EXPECT_EQ(store.Save("BROWSEKVL00100", c, "revive", "A = 1"), 0);
}

// The store is kept in an .ini file, where a line break in a filter or description could start a
// section or key of its own, such as [Query1], so it is refused. A filter over 1024 characters is
// refused whole, since a shortened one would select other rows; a long description is only cut to
// kDescriptionChars.
TEST(QueryStoreTest, RefusesWhatItCannotKeep) {
  QueryStore store(TempStore("refuse.ini"));
  EXPECT_EQ(store.Save("BROWSEKVL00100", 0, "larga", std::string(1025, 'a')), 0);
  EXPECT_EQ(store.Save("BROWSEKVL00100", 0, "salto", "A = 1\n[Query1]"), 0);
  EXPECT_EQ(store.Save("BROWSEKVL00100", 0, "salto\nClase=X", "A = 1"), 0);
  EXPECT_EQ(store.Save("", 0, "sin lista", "A = 1"), 0);
  EXPECT_TRUE(store.List("BROWSEKVL00100").empty());
  const LONG n = store.Save("BROWSEKVL00100", 0, std::string(70, 'd'), std::string(1024, 'b'));
  ASSERT_GT(n, 0);
  EXPECT_EQ(text::CharCount(store.Get(n)->description), kDescriptionChars);
  EXPECT_EQ(store.Get(n)->filter.size(), 1024u);
}

TEST(FieldDefinitionsTest, ReadsTheListsDefinitionText) {
  // « ends a field and ¦ separates its parts. As the checks below show, the first part is the
  // caption with its table prefix, the third the label, the fourth the picture, the sixth the type
  // (1 text, 2 number), the seventh the control (2 check box, 3 drop list) and the ninth the
  // choices, split at |.
  const std::string text =
      "ACC:Identificador del Colaborador¦0¦ACC:KVL91101¦@n03¦4¦2¦1¦¦¦«ACC:Identificador¦0¦ACC:KVL91102¦@n-14¦4¦2¦1¦¦¦"
      "«ACC:¿Accesa?¦0¦ACC:KVL91103¦@n1¦1¦2¦2¦¦¿Accesa?¦«CTE:Tipo de Cliente¦0¦CTE:KVL00104¦@s15¦15¦1¦3¦¦Persona "
      "Física|Persona Moral¦«";
  TCQW_FIELDSQUEUE q;
  LONG error = -1;
  TC_ADDFIELDSQUEUEDATA(q, error, text);
  TC_INITFIELDSQUEUE(q, "BrowseKVL91100");
  EXPECT_EQ(error, 0);
  EXPECT_EQ(q.className, "BROWSEKVL91100");
  ASSERT_EQ(q.fields.size(), 4u);
  EXPECT_EQ(q.fields[0].prompt, "Identificador del Colaborador");
  EXPECT_EQ(q.fields[0].label, "ACC:KVL91101");
  EXPECT_EQ(q.fields[0].picture, "@n03");
  EXPECT_EQ(q.fields[0].kind, FieldKind::Number);
  EXPECT_EQ(q.fields[2].control, ValueControl::Check);
  EXPECT_EQ(q.fields[2].choices, std::vector<std::string>{"¿Accesa?"});
  EXPECT_EQ(q.fields[3].control, ValueControl::DropList);
  EXPECT_EQ(q.fields[3].kind, FieldKind::Text);
  EXPECT_EQ(q.fields[3].choices, (std::vector<std::string>{"Persona Física", "Persona Moral"}));

  struct Bad {
    const char* text;
    LONG error;
  };
  // Code 2 reports an unknown type, code 1 the other faults. In the first text the bad field comes
  // second, so a valid field ahead of it does not hide the error.
  const Bad bad[] = {
      {"A:Uno¦0¦A:F1¦@s5¦5¦1¦1¦¦¦«A:Dos¦0¦A:F2¦@s5¦5¦7¦1¦¦¦«", 2},  // type 7
      {"A:Uno¦0¦A:F1¦@s5¦5¦1¦9¦¦¦«", 1},                           // control 9
      {"A:Uno¦0¦¦@s5¦5¦1¦1¦¦¦«", 1},                                 // no label
      {"A:Uno¦0¦A:F1¦@s5«", 1},                                      // too few fields
  };
  for (const Bad& b : bad) {
    TCQW_FIELDSQUEUE f;
    TC_ADDFIELDSQUEUEDATA(f, error, b.text);
    EXPECT_EQ(error, b.error) << b.text;
  }
}

// --- A list window with the query drop list --------------------------------------

struct Item {
  LONG id;
  std::string name;
  std::string kind;
};
const std::vector<Item>& Items() {
  static const std::vector<Item> items = {
      {1, "Acme Transportes", "Persona Moral"}, {2, "Juan Pérez", "Persona Física"},
      {3, "Acme del Norte", "Persona Moral"},   {4, "María López", "Persona Física"}};
  return items;
}

// Three fields for the window: a number, a typed text and a text with a fixed choice list. Their
// labels must equal the names in QueryList::Fields, through which Read finds the value for each.
const char* kDefinitions =
    "DEM:Identificador¦0¦DEM:ID¦@n_6¦4¦2¦1¦¦¦«DEM:Nombre¦0¦DEM:NOMBRE¦@s30¦30¦1¦1¦¦¦«"
    "DEM:Tipo¦0¦DEM:TIPO¦@s15¦15¦1¦3¦¦Persona Física|Persona Moral¦«";

// What the list showed last, for the test thread.
struct Seen {
  // The window runs outside the test thread and writes here in Read while the test reads, so
  // filter and reads are touched only under this lock.
  std::mutex mutex;
  std::string filter;
  int reads = 0;
};
// One object for the whole process: reads is not reset between tests, so compare two readings
// rather than expect a fixed count.
Seen& TheSeen() {
  static Seen s;
  return s;
}

enum : ui::ControlId { kList = 1, kQuery = 2, kEdit = 3, kDelete = 4, kClose = 5, kShown = 6 };

struct QueryList : WindowManager {
  ui::Window window;
  QueryDropList queries;
  const Item* current = nullptr;
  std::string definitions;

  // Connects the drop list to the controls by id. ResetList is the way a changed query reaches the
  // rows: QueryDropList calls it and Read filters again. It captures this, so the object must not
  // be moved or copied afterwards.
  explicit QueryList(std::string defs) : window(Model()), definitions(std::move(defs)) {
    Win = &window;
    ProcedureName = "BrowseDemoQuery";
    CancelControl = kClose;
    queries.Win = &window;
    queries.DropList = kQuery;
    queries.EditButton = kEdit;
    queries.DeleteButton = kDelete;
    queries.ResetList = [this] { Read(); };
  }
  static ui::WindowModel Model() {
    namespace d = ui::declare;
    ui::WindowModel m;
    m.title = "Lista con Consultas";
    m.controls = {d::List(kList, {d::Col("Id", 20), d::Col("Nombre", 80), d::Col("Tipo", 60)}),
                  d::Prompt(7, "Querys:"), d::DropList(kQuery, "", {}),
                  d::Button(kEdit, "Modifica"), d::Button(kDelete, "Elimina"),
                  d::Button(kClose, "&Cierra"), d::String(kShown, "")};
    return m;
  }
  // The definition text says what the fields are but cannot say where a row's value comes from;
  // these callbacks supply that. Read takes only the value of each entry, matched by name, and the
  // callbacks read the item that current points to.
  std::vector<FilterField> Fields() {
    std::vector<FilterField> f(3);
    f[0].name = "DEM:ID";
    f[0].kind = FieldKind::Number;
    f[0].value = [this] { return FieldValue{{}, Number(current->id)}; };
    f[1].name = "DEM:NOMBRE";
    f[1].value = [this] { return FieldValue{current->name, {}}; };
    f[2].name = "DEM:TIPO";
    f[2].value = [this] { return FieldValue{current->kind, {}}; };
    return f;
  }
  // The rows that pass the query in force.
  void Read() {
    // The parser's fields come from the definitions held by queries.Fields, so queries.Init must
    // have run first. With an empty FilterText the filter passes every item, which is how the full
    // list of four rows appears.
    std::vector<FilterField> all = FilterFields(queries.Fields.fields);
    std::vector<FilterField> own = Fields();
    for (FilterField& f : all)
      for (const FilterField& g : own)
        if (f.name == g.name) f.value = g.value;
    const Filter filter = Filter::Parse(queries.FilterText, all);
    std::vector<ui::ListRow> rows;
    for (const Item& i : Items()) {
      current = &i;
      if (filter.Matches()) rows.push_back(ui::declare::Row({std::to_string(i.id), i.name, i.kind}));
    }
    window.SetRows(kList, rows);
    window.Set(kShown, ui::Prop::Value, queries.FilterText);
    Seen& s = TheSeen();
    std::lock_guard lock(s.mutex);
    s.filter = queries.FilterText;
    ++s.reads;
  }
  // The order matters: queries.Init loads the definitions and the saved queries, and only after
  // that can Read build its filter fields and fill the list for the first time.
  int Init() override {
    const int level = WindowManager::Init();
    queries.Init(definitions, "BrowseDemoQuery");
    Read();
    return level;
  }
  // Both get the event: the drop list acts if the field is its own, and the base class follows in
  // either case, unlike the two methods below, which stop once the drop list has handled the
  // event.
  int TakeNewSelection() override {
    queries.TakeNewSelection(Field());
    return WindowManager::TakeNewSelection();
  }
  int TakeAccepted() override {
    if (queries.TakeAccepted(Field())) return Level::Benign;
    return WindowManager::TakeAccepted();
  }
  int TakeFieldEvent() override {
    if (queries.TakeFieldEvent(Field(), Event(), window.Keycode())) return Level::Benign;
    return WindowManager::TakeFieldEvent();
  }
};

class QueryDropListTest : public ui::HeadlessFixture {
 protected:
  static constexpr const char* kList = "Lista con Consultas";
  static constexpr const char* kWizard = "Asistente de Consultas";

  void SetUp() override {
    // A store of each test's own: ctest runs the tests side by side.
    const std::string name = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".ini";
    // Set before any window opens, because the drop list loads from this store and Queries() in
    // the tests reaches the same one.
    SetQueryStore(TempStore(name.c_str()));
    HeadlessFixture::SetUp();
  }
  // Starts the list and returns once its window is up, while Run goes on until the window is
  // closed. The definitions are captured by value because the lambda outlives this call. Tests end
  // by pressing Cierra so that Run can return.
  void Open(std::string defs = kDefinitions) {
    ui::START([defs] {
      QueryList l(defs);
      l.Run();
    });
    ASSERT_TRUE(server->WaitWindow(kList));
  }
  std::vector<std::string> Entries() {
    std::optional<ui::WindowModel> m = server->Snapshot(kList);
    return ui::FindControl(*m, ui::ControlId{2})->items;
  }
  // Counts from 1: entry 1 is (Ninguna), 2 is (Nueva Consulta...), and saved queries start at 3.
  int Entry() { return server->State(kList, "Querys:")->selected; }
  bool Enabled(const char* button) { return !server->State(kList, button)->disabled; }
  std::string Filter() {
    Seen& s = TheSeen();
    std::lock_guard lock(s.mutex);
    return s.filter;
  }
  int Reads() {
    Seen& s = TheSeen();
    std::lock_guard lock(s.mutex);
    return s.reads;
  }
  // In the editor: one condition, added with the join given.
  void Condition(const char* field, const char* op, const char* value, const char* join = "Y") {
    // The field is picked first, since it decides which conditions are offered and whether the
    // value is typed or, as for Tipo, picked from its choices.
    KVL_OK(server->PickEntry(kWizard, "Campo:", field));
    KVL_OK(server->PickEntry(kWizard, "Condición:", op));
    if (std::string(field) == "Tipo")
      KVL_OK(server->PickEntry(kWizard, "?ValorLista", value));
    else
      KVL_OK(server->Type(kWizard, "Valor:", value));
    // Y joins with AND and O with OR. The join is chosen for the first condition too but leaves no
    // trace there, as there is nothing before it to join.
    KVL_OK(server->Choose(kWizard, join));
    KVL_OK(server->Press(kWizard, "Agregar Condición"));
  }
};

// One saved query is followed through its life in a single window, so each block depends on the
// selection and store left by the one before. Entries, Entry, Filter and the row count are checked
// together, since the drop list, the filter in force and the rows shown must change as one.
TEST_F(QueryDropListTest, NewQuerySavedAppliedEditedAndDeleted) {
  Open();
  EXPECT_EQ(Entries(), (std::vector<std::string>{"(Ninguna)", "(Nueva Consulta...)"}));
  EXPECT_EQ(Entry(), 1);
  EXPECT_FALSE(Enabled("Modifica"));
  EXPECT_FALSE(Enabled("Elimina"));
  EXPECT_EQ(server->RowCount(kList, ""), 4);

  // entry 2: a new query, saved
  KVL_OK(server->PickEntry(kList, "Querys:", "(Nueva Consulta...)"));
  ASSERT_TRUE(server->IsOpen(kWizard));
  Condition("Nombre", "Contiene", "acme");
  EXPECT_EQ(server->Text(kWizard, "Consulta:").text, "DEM:NOMBRE ~= 'acme'");
  // saving asks for a description
  KVL_OK(server->Press(kWizard, "Guardar"));
  ASSERT_TRUE(server->PendingMessage());
  EXPECT_EQ(server->PendingMessage()->text, "Escriba la descripción de la consulta.");
  KVL_OK(server->Answer("OK"));
  KVL_OK(server->Type(kWizard, "Descripción:", "Clientes Acme"));
  KVL_OK(server->Press(kWizard, "Guardar"));
  EXPECT_FALSE(server->IsOpen(kWizard));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"(Ninguna)", "(Nueva Consulta...)", "Clientes Acme"}));
  EXPECT_EQ(Entry(), 3);
  EXPECT_TRUE(Enabled("Modifica"));
  EXPECT_TRUE(Enabled("Elimina"));
  EXPECT_EQ(Filter(), "DEM:NOMBRE ~= 'acme'");
  EXPECT_EQ(server->RowCount(kList, ""), 2);
  // The store knows the list by its name in capitals and cut to 14 characters, so BrowseDemoQuery,
  // which has 15, is found as BROWSEDEMOQUER.
  const std::vector<SavedQuery> saved = Queries().List("BROWSEDEMOQUER");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].filter, "DEM:NOMBRE ~= 'acme'");

  // entry 2 applied without saving: the filter holds, entry 2 stays, no buttons
  KVL_OK(server->PickEntry(kList, "Querys:", "(Nueva Consulta...)"));
  Condition("Tipo", "Igual a", "Persona Física");
  Condition("Identificador", "Mayor que", "3", "O");
  KVL_OK(server->Press(kWizard, "Aplicar"));
  EXPECT_EQ(Filter(), "DEM:TIPO = 'Persona Física' OR DEM:ID > '3'");
  EXPECT_EQ(Entry(), 2);
  EXPECT_FALSE(Enabled("Modifica"));
  EXPECT_EQ(server->RowCount(kList, ""), 2);  // Juan and María
  EXPECT_EQ(Queries().List("BROWSEDEMOQUER").size(), 1u);

  // entry 2 cancelled: no query, entry 1
  KVL_OK(server->PickEntry(kList, "Querys:", "(Nueva Consulta...)"));
  KVL_OK(server->Press(kWizard, "Cancelar"));
  EXPECT_EQ(Filter(), "");
  EXPECT_EQ(Entry(), 1);
  EXPECT_EQ(server->RowCount(kList, ""), 4);

  // the saved query chosen again; Ctrl+Enter edits it; cancelling reads nothing again
  KVL_OK(server->PickEntry(kList, "Querys:", "Clientes Acme"));
  EXPECT_EQ(Filter(), "DEM:NOMBRE ~= 'acme'");
  // Taken after the saved query was applied, so an equal count later shows that cancelling an edit
  // does not run Read again, unlike cancelling a new query, which goes back to no filter.
  const int reads = Reads();
  KVL_OK(server->Key(kList, ui::key::CtrlEnter, "Querys:"));
  ASSERT_TRUE(server->IsOpen(kWizard));
  EXPECT_EQ(server->Text(kWizard, "Consulta:").text, "DEM:NOMBRE ~= 'acme'");
  EXPECT_EQ(server->Text(kWizard, "Descripción:").text, "Clientes Acme");
  KVL_OK(server->Press(kWizard, "Cancelar"));
  EXPECT_EQ(Reads(), reads);
  EXPECT_EQ(Entry(), 3);

  // edited and applied without saving: entry 2 with the edited filter in force
  KVL_OK(server->Press(kList, "Modifica"));
  Condition("Identificador", "Igual a", "3");
  KVL_OK(server->Press(kWizard, "Aplicar"));
  EXPECT_EQ(Filter(), "DEM:NOMBRE ~= 'acme' AND DEM:ID = '3'");
  EXPECT_EQ(Entry(), 2);
  EXPECT_EQ(server->RowCount(kList, ""), 1);
  EXPECT_EQ(Queries().Get(saved[0].number)->filter, "DEM:NOMBRE ~= 'acme'");

  // edited and saved under a new description: the row takes its new place
  KVL_OK(server->PickEntry(kList, "Querys:", "Clientes Acme"));
  KVL_OK(server->Press(kList, "Modifica"));
  KVL_OK(server->Press(kWizard, "Limpiar"));
  Condition("Tipo", "Diferente de", "Persona Moral");
  KVL_OK(server->Type(kWizard, "Descripción:", "Alfa físicas"));
  KVL_OK(server->Press(kWizard, "Guardar"));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"(Ninguna)", "(Nueva Consulta...)", "Alfa físicas"}));
  EXPECT_EQ(Entry(), 3);
  EXPECT_EQ(Filter(), "DEM:TIPO <> 'Persona Moral'");
  EXPECT_EQ(Queries().Get(saved[0].number)->description, "Alfa físicas");

  // saved as a new query from the editor of this one: both are kept
  KVL_OK(server->Press(kList, "Modifica"));
  KVL_OK(server->Type(kWizard, "Descripción:", "Beta copia"));
  KVL_OK(server->Press(kWizard, "Guardar como Nueva"));
  EXPECT_EQ(Entries(),
            (std::vector<std::string>{"(Ninguna)", "(Nueva Consulta...)", "Alfa físicas", "Beta copia"}));
  EXPECT_EQ(Entry(), 4);
  EXPECT_EQ(Queries().List("BROWSEDEMOQUER").size(), 2u);
  // Deletes the entry selected, which is the copy just saved, and falls back to entry 1. Picking
  // Alfa físicas next shows that the original survived.
  KVL_OK(server->Press(kList, "Elimina"));
  EXPECT_EQ(Entry(), 1);
  KVL_OK(server->PickEntry(kList, "Querys:", "Alfa físicas"));

  // Delete on the drop list deletes it
  KVL_OK(server->Key(kList, ui::key::Delete, "Querys:"));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"(Ninguna)", "(Nueva Consulta...)"}));
  EXPECT_EQ(Entry(), 1);
  EXPECT_EQ(Filter(), "");
  EXPECT_EQ(server->RowCount(kList, ""), 4);
  EXPECT_TRUE(Queries().List("BROWSEDEMOQUER").empty());
  KVL_OK(server->Press(kList, "&Cierra"));
}

// The queries are stored before Open because the drop list is filled when the window starts. Five
// entries are the two fixed ones and three of this list; Alfa belongs to OTRALISTA and must not
// appear. Beta and beta are equal in capitals, so their order is left open.
TEST_F(QueryDropListTest, SavedQueriesOfTheListShowSortedWhenItOpens) {
  Queries().Save("BROWSEDEMOQUER", 0, "zeta", "DEM:ID = 1");
  Queries().Save("BROWSEDEMOQUER", 0, "Beta", "DEM:ID = 2");
  Queries().Save("BROWSEDEMOQUER", 0, "beta", "DEM:ID = 3");
  Queries().Save("OTRALISTA", 0, "Alfa", "DEM:ID = 4");
  Open();
  const std::vector<std::string> e = Entries();
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(text::Upper(e[2]), "BETA");
  EXPECT_EQ(text::Upper(e[3]), "BETA");
  EXPECT_EQ(e[4], "zeta");
  KVL_OK(server->PickEntry(kList, "Querys:", "zeta"));
  EXPECT_EQ(server->RowCount(kList, ""), 1);
  KVL_OK(server->Press(kList, "&Cierra"));
}

TEST(QueryConditionsTest, EveryConditionBecomesFilterTextThatParses) {
  auto field = [](const char* label, const char* picture, FieldKind kind, ValueControl control) {
    QueryField f;
    f.prompt = label;
    f.label = label;
    f.picture = picture;
    f.kind = kind;
    f.control = control;
    return f;
  };
  const QueryField name = field("DEM:NOMBRE", "@s30", FieldKind::Text, ValueControl::Entry);
  const QueryField amount = field("DEM:SALDO", "@n-14.2", FieldKind::Number, ValueControl::Entry);
  const QueryField day = field("DEM:ALTA", "@d6", FieldKind::Number, ValueControl::Entry);
  const QueryField check = field("DEM:ACTIVO", "@n1", FieldKind::Number, ValueControl::Check);
  const QueryField kind = field("DEM:TIPO", "@s15", FieldKind::Text, ValueControl::DropList);
  EXPECT_EQ(ConditionsFor(name).size(), 12u);
  EXPECT_EQ(ConditionsFor(amount).size(), 12u);
  EXPECT_EQ(ConditionsFor(day).size(), 16u);  // and the parts of a date
  // A check box is either on or off and a drop list has fixed choices, so ranges and part matches
  // are not offered for them.
  EXPECT_EQ(ConditionsFor(check), (std::vector<Condition>{Condition::Selected, Condition::NotSelected}));
  EXPECT_EQ(ConditionsFor(kind), (std::vector<Condition>{Condition::Equal, Condition::NotEqual}));

  using C = Condition;
  // upper is filled in for the two range conditions alone. A range becomes one parenthesised pair,
  // so a NOT in front negates both bounds and an OR beside it cannot split them. Parts of a date
  // are written as bare numbers, other values in quotes. An empty text means the value was
  // refused.
  const struct {
    const QueryField& f;
    Condition c;
    const char* value;
    const char* upper;
    const char* text;
  } cases[] = {
      {name, C::Equal, "Acme", "", "DEM:NOMBRE = 'Acme'"},
      {name, C::NotEqual, "O'Brien", "", "DEM:NOMBRE <> 'O''Brien'"},
      {amount, C::Greater, "1,000.00", "", "DEM:SALDO > '1,000.00'"},
      {amount, C::Less, "5", "", "DEM:SALDO < '5'"},
      {amount, C::GreaterEqual, "5", "", "DEM:SALDO >= '5'"},
      {amount, C::LessEqual, "5", "", "DEM:SALDO <= '5'"},
      {name, C::StartsWith, "Ac", "", "DEM:NOMBRE ^= 'Ac'"},
      {name, C::Contains, "me", "", "DEM:NOMBRE ~= 'me'"},
      {name, C::NotStartsWith, "Ac", "", "NOT DEM:NOMBRE ^= 'Ac'"},
      {name, C::NotContains, "me", "", "NOT DEM:NOMBRE ~= 'me'"},
      {check, C::Selected, "", "", "DEM:ACTIVO = '1'"},
      {check, C::NotSelected, "", "", "DEM:ACTIVO <> '1'"},
      {day, C::Between, "01/03/2024", "31/03/2024", "(DEM:ALTA >= '01/03/2024' AND DEM:ALTA <= '31/03/2024')"},
      {amount, C::NotBetween, "0", "100", "NOT (DEM:SALDO >= '0' AND DEM:SALDO <= '100')"},
      {day, C::WeekDay, "1", "", "DIASEMANA(DEM:ALTA) = 1"},
      {day, C::MonthDay, "15", "", "DIAMES(DEM:ALTA) = 15"},
      {day, C::Year, "2024", "", "ANIO(DEM:ALTA) = 2024"},
      {day, C::Month, "3", "", "MES(DEM:ALTA) = 3"},
      {day, C::Month, "marzo", "", ""},  // a part of a date takes a whole number
      {day, C::Year, "2024.5", "", ""},
  };
  const std::vector<FilterField> fields = FilterFields({name, amount, day, check, kind});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string text = ConditionText(c.f, c.c, c.value, c.upper);
    EXPECT_EQ(text, c.text);
    if (!text.empty()) {
      EXPECT_TRUE(Filter::Parse(text, fields).ok()) << Filter::Parse(text, fields).error();
    }
  }
}

TEST_F(QueryDropListTest, ARangeAsksForItsUpperEnd) {
  Open();
  KVL_OK(server->PickEntry(kList, "Querys:", "(Nueva Consulta...)"));
  ASSERT_TRUE(server->IsOpen(kWizard));
  KVL_OK(server->PickEntry(kWizard, "Campo:", "Identificador"));
  EXPECT_TRUE(server->State(kWizard, "hasta:")->hidden);
  KVL_OK(server->PickEntry(kWizard, "Condición:", "Entre"));
  EXPECT_FALSE(server->State(kWizard, "hasta:")->hidden);
  KVL_OK(server->Type(kWizard, "Valor:", "2"));
  KVL_OK(server->Type(kWizard, "hasta:", "x"));
  // The lower bound 2 is valid and x is not, so the whole condition must be refused. The text
  // checked after the correction holds one range, which shows that nothing had been added on the
  // first press.
  KVL_OK(server->Press(kWizard, "Agregar Condición"));
  ASSERT_TRUE(server->PendingMessage());
  EXPECT_EQ(server->PendingMessage()->text, "El valor \"x\" no es válido para Identificador.");
  KVL_OK(server->Answer("OK"));
  KVL_OK(server->Type(kWizard, "hasta:", "3"));
  KVL_OK(server->Press(kWizard, "Agregar Condición"));
  EXPECT_EQ(server->Text(kWizard, "Consulta:").text, "(DEM:ID >= '2' AND DEM:ID <= '3')");
  KVL_OK(server->PickEntry(kWizard, "Condición:", "No comienza con"));
  // The upper box follows the condition picked, and changing the condition leaves the text already
  // built alone: the range is still what Aplicar puts in force.
  EXPECT_TRUE(server->State(kWizard, "hasta:")->hidden);
  KVL_OK(server->Press(kWizard, "Aplicar"));
  EXPECT_EQ(Filter(), "(DEM:ID >= '2' AND DEM:ID <= '3')");
  KVL_OK(server->Press(kList, "&Cierra"));
}

// Two tables' fields of one caption are told apart by their prefix; a
// caption of one field stays as it is.
TEST_F(QueryDropListTest, ACaptionTwoTablesShareShowsItsPrefix) {
  Open(std::string(kDefinitions) + "OTR:Nombre¦0¦OTR:NOMBRE¦@s30¦30¦1¦1¦¦¦«");
  KVL_OK(server->PickEntry(kList, "Querys:", "(Nueva Consulta...)"));
  ASSERT_TRUE(server->IsOpen(kWizard));
  EXPECT_FALSE(server->PickEntry(kWizard, "Campo:", "Nombre").ok);
  KVL_OK(server->PickEntry(kWizard, "Campo:", "Identificador"));
  KVL_OK(server->PickEntry(kWizard, "Campo:", "OTR:Nombre"));
  KVL_OK(server->PickEntry(kWizard, "Condición:", "Contiene"));
  KVL_OK(server->Type(kWizard, "Valor:", "acme"));
  KVL_OK(server->Press(kWizard, "Agregar Condición"));
  EXPECT_EQ(server->Text(kWizard, "Consulta:").text, "OTR:NOMBRE ~= 'acme'");
  KVL_OK(server->PickEntry(kWizard, "Campo:", "DEM:Nombre"));
  KVL_OK(server->Press(kWizard, "Cancelar"));
  KVL_OK(server->Press(kList, "&Cierra"));
}

TEST_F(QueryDropListTest, BadDefinitionsShowTheBoxAndTheListStillOpens) {
  // Open cannot be used here: the error box comes before the list window, and Open would wait for
  // the window while the box waits for its answer.
  ui::START([] {
    QueryList l("DEM:Nombre¦0¦DEM:NOMBRE¦@s30¦30¦1¦1¦¦¦«DEM:Mal¦0¦DEM:X¦@s3¦3¦5¦1¦¦¦«");
    l.Run();
  });
  ASSERT_TRUE(server->WaitDialog());
  ASSERT_TRUE(server->PendingMessage());
  EXPECT_EQ(server->PendingMessage()->caption, "Query Wizard Error# 2");
  EXPECT_EQ(server->PendingMessage()->text, "An error has prevented the Query Wizard from initializing.");
  KVL_OK(server->Answer("OK"));
  ASSERT_TRUE(server->WaitWindow(kList));
  // After the failure the drop list holds just its two fixed entries and no filter is in force, so
  // the four items show.
  EXPECT_EQ(Entries().size(), 2u);
  EXPECT_EQ(server->RowCount(kList, ""), 4);
  KVL_OK(server->Press(kList, "&Cierra"));
}

}  // namespace
}  // namespace kvl::xplore
