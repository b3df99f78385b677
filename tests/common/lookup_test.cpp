// Description look-up and key validation over every served catalog label,
// with the pickers stood in for by procedures of the test.
#include <gtest/gtest.h>

#include <thread>

#include "../data/data_fixture.h"
#include "common/services/lookup.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/dictionary.h"
#include "runtime/core/text.h"
#include "runtime/storage/table_access.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"

namespace kvl::test::lookup_test {
namespace {

// The served catalogs as the look-ups must know them.
struct Served {
  const char* label;
  const char* keyField;
  const char* descriptionField;
  int width;           // of the description field
  const char* picker;  // nullptr: the key is not validated
};

const Served kServed[] = {
    {"KVL00200", "KVL00201", "KVL00202", 30, nullptr},
    {"KVL00300", "KVL00301", "KVL00302", 30, "BrowseKVL00300"},
    {"KVL00500", "KVL00501", "KVL00502", 30, nullptr},
    {"KVL00600", "KVL00601", "KVL00602", 20, "BrowseKVL00600"},
    {"KVL00700", "KVL00701", "KVL00702", 30, "BrowseKVL00700"},
    {"KVL00900", "KVL00901", "KVL00902", 30, "BrowseKVL00900"},
    {"KVL01200", "KVL01201", "KVL01202", 30, "BrowseKVL01200"},
    {"KVL01300", "KVL01301", "KVL01302", 30, "BrowseKVL01300"},
    {"KVL01400", "KVL01401", "KVL01402", 30, "BrowseKVL01400"},
    {"KVL01600", "KVL01601", "KVL01602", 30, "BrowseKVL01500"},
    {"KVL01700", "KVL01701", "KVL01702", 30, "BrowseKVL01700"},
    {"KVL02400", "KVL02401", "KVL02402", 30, "BrowseKVL02400"},
    {"KVL02510", "KVL02511", "KVL02512", 30, "BrowseKVL02510"},
    {"KVL03100", "KVL03101", "KVL03102", 50, "BrowseKVL03100"},
    {"KVL03200", "KVL03201", "KVL03202", 30, "BrowseKVL03200"},
    {"KVL03210", "KVL03211", "KVL03212", 10, "BrowseKVL03210"},
    {"KVL03300", "KVL03301", "KVL03302", 30, "BrowseKVL03300"},
    {"KVL03310", "KVL03311", "KVL03312", 10, "BrowseKVL03310"},
    {"KVL03400", "KVL03401", "KVL03402", 60, "BrowseKVL03400"},
    {"KVL03500", "KVL03501", "KVL03502", 40, "BrowseKVL03500"},
    {"KVL03600", "KVL03601", "KVL03402", 60, "BrowseKVL03600"},
    {"KVL05700", "KVL05701", "KVL05702", 30, "BrowseKVL05700"},
    {"KVL07420", "KVL07421", "KVL07422", 30, "BrowseKVL07420"},
    {"KVL09100", "KVL09101", "KVL09102", 80, nullptr},
    {"KVL20200", "KVL20201", "KVL20202", 20, "BrowseKVL20200"},
    {"KVL20300", "KVL20301", "KVL20302", 20, "BrowseKVL20300"},
    {"KVL20700", "KVL20701", "KVL20702", 30, "BrowseKVL20700"},
};

// Long enough for the widest description, with accented letters (one
// character, two bytes) so that cutting counts characters.
const std::string kLong =
    "Ñandú Ávila Pérez — camión de carga número cinco con remolque y caja seca de cuarenta pies";

const std::string kBlanks(30, ' ');

std::string Padded(std::string_view text) {
  std::string s(text);
  s.append(30 - text::CharCount(s), ' ');
  return s;
}

// Stands in for a catalog's list during a test: answers the picker call
// with a row chosen by id (or a cancel), and puts the list back afterwards.
class FakePicker {
 public:
  FakePicker(const Served& served, const storage::TableDesc& table)
      : name_(served.picker), saved_(ui::FindProcedure(served.picker)) {
    ui::RegisterProcedure(name_, [this, &table, &served] {
      ++calls;
      requests.push_back(GLOBALREQUEST);
      FileManager* access = AccessOf(table);
      const storage::TableDesc& t = table.stored();
      if (silent) return;
      if (choose == 0) {
        GLOBALRESPONSE = Response::Cancelled;
        return;
      }
      access->ClearBuffer();
      t.fields[static_cast<std::size_t>(t.findField(served.keyField))].setInt(access->Buffer(), choose);
      GLOBALRESPONSE = access->TryFetch(*PrimaryOf(t)) == Level::Benign ? Response::Completed : Response::Cancelled;
    });
  }
  ~FakePicker() { ui::RegisterProcedure(name_, saved_); }
  FakePicker(const FakePicker&) = delete;
  FakePicker& operator=(const FakePicker&) = delete;

  static const storage::KeyDesc* PrimaryOf(const storage::TableDesc& t) {
    for (const storage::KeyDesc& k : t.keys)
      if (k.kind == storage::KeyKind::Primary) return &k;
    return nullptr;
  }

  std::int64_t choose = 0;  // the id the user picks, 0: closes the list
  bool silent = false;      // returns without an answer
  int calls = 0;
  std::vector<BYTE> requests;

 private:
  std::string name_;
  ui::Procedure saved_;
};

// Stands for a catalog whose list is not in the program.
class NoPicker {
 public:
  explicit NoPicker(const char* name) : name_(name), saved_(ui::FindProcedure(name)) {
    ui::RegisterProcedure(name_, ui::Procedure());
  }
  ~NoPicker() { ui::RegisterProcedure(name_, saved_); }
  NoPicker(const NoPicker&) = delete;
  NoPicker& operator=(const NoPicker&) = delete;

 private:
  std::string name_;
  ui::Procedure saved_;
};

class LookupTest : public DataTest {
 protected:
  const storage::TableDesc& Table(const char* label) { return *storage::registry().find(label); }
  const storage::FieldDesc& Field(const storage::TableDesc& t, const char* label) {
    const int i = t.stored().findField(label);
    EXPECT_GE(i, 0) << t.label << " " << label;
    return t.stored().fields[static_cast<std::size_t>(i)];
  }
  // Adds a row with the id and description; the other fields as primed.
  void Add(const Served& s, std::int64_t id, std::string_view description,
           std::initializer_list<std::pair<const char*, std::string>> texts = {},
           std::initializer_list<std::pair<const char*, std::int64_t>> numbers = {}) {
    const storage::TableDesc& t = Table(s.label);
    FileManager* access = AccessOf(t);
    if (!access->Opened()) {
      ASSERT_EQ(access->TryOpen(), Level::Benign) << s.label;
    }
    ASSERT_EQ(access->PrimeRecord(), Level::Benign);
    // Other unique keys (a collaborator's short name, a VAT percentage) take
    // a value of the id.
    const int descriptionIndex = t.stored().findField(s.descriptionField);
    for (const storage::KeyDesc& key : t.stored().keys) {
      if (key.kind != storage::KeyKind::Unique) continue;
      for (const storage::KeyPart& part : key.parts) {
        const storage::FieldDesc& f = t.stored().fields[static_cast<std::size_t>(part.field)];
        if (part.field == descriptionIndex) continue;
        if (storage::IsText(f.type)) {
          f.setText(access->Buffer(), "k" + std::to_string(id));
        } else {
          f.setInt(access->Buffer(), id);
        }
      }
    }
    ASSERT_TRUE(Field(t, s.keyField).setInt(access->Buffer(), id));
    Field(t, s.descriptionField).setText(access->Buffer(), description);
    for (const auto& [label, value] : texts) Field(t, label).setText(access->Buffer(), value);
    for (const auto& [label, value] : numbers) ASSERT_TRUE(Field(t, label).setInt(access->Buffer(), value));
    ASSERT_EQ(access->TryInsert(), Level::Benign) << s.label << ": " << access->GetErrorText();
  }
  std::int64_t BufferKey(const Served& s) {
    const storage::TableDesc& t = Table(s.label);
    return Field(t, s.keyField).getInt(AccessOf(t)->Buffer());
  }
  const Served& Of(const char* label) {
    for (const Served& s : kServed)
      if (std::string_view(s.label) == label) return s;
    throw std::logic_error(label);
  }
};

// Every served label: the description of a present key (cut or padded to 30
// characters, the fraction of the key dropped), blanks for a missing or zero
// key; the key validated when present, a missing key answered as a cancelled
// pick while no list is in the program; labels without a list answer the key.
TEST_F(LookupTest, EveryServedCatalog) {
  for (const Served& s : kServed) {
    SCOPED_TRACE(s.label);
    Add(s, 5, kLong);
    Add(s, 7, "Corta");
    const std::string five = Padded(text::Truncate(kLong, std::min(30, s.width)));

    EXPECT_EQ(BuscaDescripcion(5, s.label), five);
    EXPECT_EQ(BufferKey(s), 5) << "the row read stays in the buffer";
    EXPECT_EQ(BuscaDescripcion(5.9, s.label), five);
    EXPECT_EQ(BuscaDescripcion(7, s.label), Padded("Corta"));
    EXPECT_EQ(BuscaDescripcion(6, s.label), kBlanks);
    EXPECT_EQ(BufferKey(s), 0) << "a missing key leaves the buffer cleared";
    EXPECT_EQ(BuscaDescripcion(0, s.label), kBlanks);
    EXPECT_EQ(BuscaDescripcion(-5, s.label), kBlanks) << "a negative key is no id";
    EXPECT_EQ(BuscaDescripcion(5, std::string(s.label) + "   "), five) << "trailing blanks of the label";
    for (const double key : {5.0, 5.9, 7.0, 6.0, 0.0, -5.0})
      EXPECT_EQ(QuietDescription(key, s.label), BuscaDescripcion(key, s.label)) << "read showing nothing, key " << key;
    for (const bool quiet : {true, false}) {
      KeptDescriptions kept;
      kept.quiet = quiet;
      EXPECT_EQ(kept.Of(Table(s.label), 5), text::Clipped(five)) << "kept, quiet " << quiet;
      EXPECT_EQ(kept.Of(Table(s.label), 7), "Corta");
      EXPECT_EQ(kept.Of(Table(s.label), 6), "");
      EXPECT_FALSE(kept.failed);
      EXPECT_TRUE(storage::TableAccess::fieldsRead(AccessOf(Table(s.label))->File()).empty())
          << "whole rows are read again after a kept description";
    }

    if (s.picker == nullptr) {
      EXPECT_EQ(ValidaClave(6.8, s.label, "", 0), 6) << "not validated: the key as a whole number";
      continue;
    }
    NoPicker absent(s.picker);
    EXPECT_EQ(ValidaClave(5, s.label, "", 0), 5);
    EXPECT_EQ(ValidaClave(7.9, s.label, "", 0), 7) << "the fraction is dropped before the read";
    EXPECT_EQ(ValidaClave(6, s.label, "", 0), 0) << "no list yet: a missing key is a cancelled pick";
    EXPECT_EQ(ValidaClave(0, s.label, "", 0), 0);
  }
  EXPECT_EQ(sink.Count(), 0u) << "no error box: " << LastText();
}

TEST_F(LookupTest, LabelsNotServed) {
  Add(Of("KVL01200"), 1, "Monterrey");
  const char* labels[] = {"kvl01200", " KVL01200", "KVL0120", "KVL01210", "KVL99999", ""};
  for (const char* label : labels) {
    SCOPED_TRACE(std::string("'") + label + "'");
    EXPECT_EQ(BuscaDescripcion(1, label), kBlanks);
    EXPECT_EQ(QuietDescription(1, label), kBlanks);
    EXPECT_EQ(ValidaClave(1, label, "", 0), 1);
    EXPECT_EQ(ValidaClave(3.7, label, "", 0), 3);
  }
}

// A missing key opens the catalog's list under the select request; the row
// chosen gives the answer, closing the list gives 0.
TEST_F(LookupTest, MissingKeyOpensThePicker) {
  const Served& states = Of("KVL01300");
  Add(states, 12, "Nuevo León");
  FakePicker picker(states, Table(states.label));

  EXPECT_EQ(ValidaClave(12, states.label, "", 0), 12);
  EXPECT_EQ(picker.calls, 0) << "a present key opens nothing";

  picker.choose = 0;
  EXPECT_EQ(ValidaClave(0, states.label, "", 0), 0);
  picker.choose = 12;
  EXPECT_EQ(ValidaClave(0, states.label, "", 0), 12);
  EXPECT_EQ(BufferKey(states), 12) << "the chosen row is in the buffer";
  picker.choose = 12;
  EXPECT_EQ(ValidaClave(40.5, states.label, "", 0), 12);
  EXPECT_EQ(picker.calls, 3);
  EXPECT_EQ(picker.requests, (std::vector<BYTE>{Request::Select, Request::Select, Request::Select}));

  // A list that leaves no answer: the answer of an earlier window is not
  // taken for a choice.
  picker.silent = true;
  GLOBALRESPONSE = Response::Completed;
  EXPECT_EQ(ValidaClave(40, states.label, "", 0), 0);
}

// A warehouse movement type chosen in the list must be of the kind asked
// for; one found by its key is taken as it is.
TEST_F(LookupTest, WarehouseMovementKind) {
  const Served& types = Of("KVL05700");
  Add(types, 30, "Venta", {{"KVL05703", "Salida"}});
  Add(types, 31, "Compra", {{"KVL05703", "Entrada"}});
  FakePicker picker(types, Table(types.label));

  struct Case {
    double key;
    const char* kind;
    std::int64_t choose;
    double expected;
    const char* why;
  };
  const Case cases[] = {
      {30, "Entrada", 0, 30, "a present key is not checked"},
      {99, "Entrada", 30, 0, "a chosen type of another kind"},
      {99, "Entrada", 31, 31, "a chosen type of the kind"},
      {99, "Entrada  ", 31, 31, "the kind's trailing blanks"},
      {99, "", 30, 30, "no kind asked for"},
      {99, "Entrada", 0, 0, "the list closed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    picker.choose = c.choose;
    EXPECT_EQ(ValidaClave(c.key, types.label, c.kind, 0), c.expected);
  }
  EXPECT_EQ(sink.Count(), 0u);
}

// Receivable movement types: nature and parent switch, the warning naming
// the type wanted, then the list.
class MovementTypeTest : public LookupTest {
 protected:
  void SetUp() override {
    LookupTest::SetUp();
    server = std::make_shared<ui::HeadlessServer>();
    ui::SetWindowServer(server);
  }
  void TearDown() override {
    ui::SetWindowServer(nullptr);
    LookupTest::TearDown();
  }
  // ValidaClave with every box it shows answered with OK.
  double Validate(double key, const char* kind, BYTE parent) {
    std::atomic<bool> done{false};
    std::thread answerer([&] {
      while (!done) {
        if (server->WaitDialog(std::chrono::milliseconds(20))) server->Answer("OK");
      }
    });
    const double result = ValidaClave(key, "KVL01700", kind, parent);
    done = true;
    answerer.join();
    return result;
  }
  std::shared_ptr<ui::HeadlessServer> server;
};

TEST_F(MovementTypeTest, NatureAndParent) {
  const Served& types = Of("KVL01700");
  Add(types, 20, "Nota de crédito", {{"KVL01703", "Crédito"}}, {{"KVL01704", 0}});
  Add(types, 21, "Factura", {{"KVL01703", "Cargo"}}, {{"KVL01704", 1}});
  Add(types, 22, "Pago", {{"KVL01703", "Crédito"}}, {{"KVL01704", 1}});
  Add(types, 23, "Cargo por intereses", {{"KVL01703", "Cargo"}}, {{"KVL01704", 0}});
  FakePicker picker(types, Table(types.label));

  struct Case {
    double key;
    const char* kind;
    BYTE parent;
    std::int64_t choose;
    double expected;
    const char* warning;  // "" when none
    int opens;            // times the list opens
  };
  const Case cases[] = {
      {20, "Cargo", 1, 22, 0, "Seleccione un tipo de movimiento Cargo Padre", 1},
      {20, "Cargo", 1, 21, 21, "Seleccione un tipo de movimiento Cargo Padre", 1},
      {20, "Cargo", 1, 0, 0, "Seleccione un tipo de movimiento Cargo Padre", 1},
      {21, "Cargo", 0, 23, 23, "Seleccione un tipo de movimiento Cargo Hijo", 1},
      {23, "Cargo", 0, 0, 23, "", 0},
      {22.6, "Crédito", 1, 0, 22, "", 0},
      {21, "", 0, 0, 21, "", 0},
      {99, "", 0, 20, 20, "", 1},
      {99, "", 0, 0, 0, "", 1},
      {99, "Crédito   ", 0, 20, 20, "Seleccione un tipo de movimiento Crédito Hijo", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.key) + " '" + c.kind + "' " + std::to_string(c.parent) + " pick " +
                 std::to_string(c.choose));
    picker.choose = c.choose;
    picker.calls = 0;
    const std::size_t before = server->Messages().size();
    EXPECT_EQ(Validate(c.key, c.kind, c.parent), c.expected);
    const std::vector<ui::ShownMessage> shown = server->Messages();
    if (*c.warning == '\0') {
      EXPECT_EQ(shown.size(), before);
    } else {
      ASSERT_EQ(shown.size(), before + 1);
      EXPECT_EQ(shown.back().text, c.warning);
      EXPECT_EQ(shown.back().caption, "A V I S O");
      EXPECT_EQ(shown.back().icon, ui::MessageIcon::Exclamation);
      EXPECT_EQ(shown.back().buttons, ui::button::Ok);
    }
    EXPECT_EQ(picker.calls, c.opens);
  }
}

}  // namespace
}  // namespace kvl::test
