// Referential rules of the dictionary, with the messages the user sees.
#include "data_fixture.h"

#include "tables/catalogs.h"
#include "tables/documents.h"
#include "tables/work_orders.h"

namespace kvl::test::relations_test {

namespace {

const storage::TableDesc& Table(std::string_view label) { return *storage::registry().find(label); }

const storage::KeyDesc* Primary(const storage::TableDesc& table) {
  for (const storage::KeyDesc& key : table.stored().keys)
    if (key.kind == storage::KeyKind::Primary) return &key;
  return nullptr;
}

const storage::RelationDesc* RelationOf(const storage::TableDesc& parent, std::string_view dependant,
                                        std::string_view key) {
  for (const storage::RelationDesc& r : parent.relations)
    if (dependant == r.dependant->label && key == r.dependantKey->name) return &r;
  return nullptr;
}

class RelationsTest : public DataTest {
 protected:
  // Adds a record of generic values; keeps it in the table's buffer.
  void Add(const storage::TableDesc& table) {
    FileManager* access = AccessOf(table);
    ASSERT_EQ(access->PrimeRecord(), Level::Benign);
    FillRecord(table.stored(), access->Buffer());
    ASSERT_EQ(access->TryInsert(), Level::Benign) << table.label << ": " << access->GetErrorText();
  }
  // Adds a record of the dependant that refers to the parent's record in
  // its buffer through the relation.
  void AddDependant(const storage::TableDesc& parent, const storage::RelationDesc& relation) {
    FileManager* dep = AccessOf(*relation.dependant);
    ASSERT_EQ(dep->PrimeRecord(), Level::Benign);
    FillRecord(relation.dependant->stored(), dep->Buffer());
    for (const storage::LinkDesc& link : relation.links) {
      ASSERT_TRUE(storage::copyField(relation.dependant->stored().fields[link.dependantField], dep->Buffer(),
                                     parent.stored().fields[link.parentField], AccessOf(parent)->Buffer()));
    }
    ASSERT_EQ(dep->TryInsert(), Level::Benign) << relation.dependant->label << ": " << dep->GetErrorText();
  }
  // Reads the parent's record again by its primary key.
  void Reread(const storage::TableDesc& table) {
    ASSERT_EQ(AccessOf(table)->TryFetch(*Primary(table)), Level::Benign) << table.label;
  }
  void OpenAll(std::initializer_list<const char*> labels) {
    for (const char* label : labels)
      ASSERT_EQ(AccessOf(Table(label))->TryOpen(), Level::Benign) << label;
  }
};

struct RuleCase {
  const char* parent;
  const char* dependant;
  const char* key;  // the dependant's key of the relation
};

}  // namespace

// A parent that a dependant refers to under a restricting rule is not
// deleted: message 33 names the dependant's file and both records stay.
TEST_F(RelationsTest, ReferredRecordsAreNotDeleted) {
  const RuleCase cases[] = {
      {"KVL00100", "KVL01800", "FKID_CLIENTE"},   // a client of a receivable parent movement
      {"KVL03400", "KVL03910", "FKID_RUTA"},      // a route of a trip report
      {"KVL03310", "KVL02830", "FKID_REMOLQUE"},  // a trailer of a waybill
      {"KVL02800", "KVL02880", "FKID_DOCUMENTO"}, // a document named by a review batch
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(std::string(c.parent) + " -> " + c.dependant);
    const storage::TableDesc& parent = Table(c.parent);
    const storage::RelationDesc* relation = RelationOf(parent, c.dependant, c.key);
    ASSERT_NE(relation, nullptr);
    EXPECT_EQ(relation->onDelete, storage::Rule::Restrict);
    OpenAll({c.parent, c.dependant});
    Add(parent);
    AddDependant(parent, *relation);
    Reread(parent);
    sink.Clear();
    EXPECT_NE(RelateOf(parent)->Delete(false), Level::Benign);
    ASSERT_EQ(sink.Count(), 1u);
    EXPECT_EQ(LastTitle(), "Error de integridad referencial al eliminar un registro");
    EXPECT_EQ(LastText(), "Este registro tiene referencia al archivo " + storage::shownName(folder + c.dependant + ".Kdt") +
                              ". El registro no puede ser eliminado mientras exista esa referencia.");
    EXPECT_EQ(AccessOf(parent)->Scratch()->records(), 1);
    EXPECT_EQ(AccessOf(*relation->dependant)->Scratch()->records(), 1);
  }
}

// A change of the parent's linked number is carried into its dependants.
TEST_F(RelationsTest, ChangedNumbersAreCarriedIntoDependants) {
  const RuleCase cases[] = {
      {"KVL01400", "KVL00100", "FKID_PAIS"},  // a country's clients
      {"KVL03400", "KVL03910", "FKID_RUTA"},  // a route's trip reports
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(std::string(c.parent) + " -> " + c.dependant);
    const storage::TableDesc& parent = Table(c.parent);
    const storage::RelationDesc* relation = RelationOf(parent, c.dependant, c.key);
    ASSERT_NE(relation, nullptr);
    EXPECT_EQ(relation->onChange, storage::Rule::Cascade);
    OpenAll({c.parent, c.dependant});
    Add(parent);
    AddDependant(parent, *relation);
    Reread(parent);
    const storage::FieldDesc& parentField = parent.fields[relation->links[0].parentField];
    const storage::FieldDesc& depField = relation->dependant->fields[relation->links[0].dependantField];
    void* parentRec = AccessOf(parent)->Buffer();
    ASSERT_TRUE(parentField.setInt(parentRec, 77));
    ASSERT_EQ(RelateOf(parent)->Update(), Level::Benign) << LastText();
    FileManager* dep = AccessOf(*relation->dependant);
    dep->ClearBuffer();
    ASSERT_EQ(dep->Set(), Level::Benign);
    ASSERT_EQ(dep->TryNext(), Level::Benign);
    EXPECT_EQ(depField.getInt(dep->Buffer()), 77);
  }
}

// Records owned by their header go with it, all in one transaction.
TEST_F(RelationsTest, OwnedRecordsAreDeletedWithTheirHeader) {
  struct Case {
    const char* parent;
    std::vector<std::pair<const char*, const char*>> owned;  // dependant, key
  };
  const Case cases[] = {
      {"KVL02800",
       {{"KVL02810", "FKID_DOCUMENTO"}, {"KVL02820", "FKID_DOCTO"}, {"KVL02830", "PKID_DOCUMENTO"},
        {"KVL02840", "FKID_DOCUMENTO"}, {"KVL02860", "PKID_DOCUMENTO"}, {"KVL02900", "FKID_DOCTO"},
        {"KVL02910", "FKID_DOCUMENTO"}}},
      {"KVL09800", {{"KVL09910", "FKID_ORDEN"}, {"KVL09900", "FKID_ORDEN"}}},  // a work order's tasks and parts
      {"KVL01600", {{"KVL91100", "FKCOLABORADOR"}}},  // a collaborator's access rights
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parent);
    const storage::TableDesc& parent = Table(c.parent);
    ASSERT_EQ(RelateOf(parent)->Open(), Level::Benign);
    Add(parent);
    for (auto [dependant, key] : c.owned) {
      const storage::RelationDesc* relation = RelationOf(parent, dependant, key);
      ASSERT_NE(relation, nullptr) << dependant;
      EXPECT_EQ(relation->onDelete, storage::Rule::Cascade) << dependant;
      ASSERT_EQ(AccessOf(Table(dependant))->TryOpen(), Level::Benign);
      AddDependant(parent, *relation);
    }
    Reread(parent);
    EXPECT_EQ(RelateOf(parent)->Delete(false), Level::Benign) << LastText();
    EXPECT_EQ(AccessOf(parent)->Scratch()->records(), 0);
    for (auto [dependant, key] : c.owned)
      EXPECT_EQ(AccessOf(Table(dependant))->Scratch()->records(), 0) << dependant;
  }
}

// A restricting dependant of the header undoes the whole deletion: the
// owned rows stay with their header.
TEST_F(RelationsTest, ARefusedDeletionLeavesTheOwnedRecords) {
  const storage::TableDesc& doc = Table("KVL02800");
  ASSERT_EQ(RelateOf(doc)->Open(), Level::Benign);
  OpenAll({"KVL02810", "KVL02900", "KVL02880"});
  Add(doc);
  AddDependant(doc, *RelationOf(doc, "KVL02810", "FKID_DOCUMENTO"));
  AddDependant(doc, *RelationOf(doc, "KVL02900", "FKID_DOCTO"));
  AddDependant(doc, *RelationOf(doc, "KVL02880", "FKID_DOCUMENTO"));
  Reread(doc);
  EXPECT_NE(RelateOf(doc)->Delete(false), Level::Benign);
  EXPECT_EQ(Access::KVL02800->Scratch()->records(), 1);
  EXPECT_EQ(Access::KVL02810->Scratch()->records(), 1);
  EXPECT_EQ(Access::KVL02900->Scratch()->records(), 1);
}

TEST_F(RelationsTest, CaseInsensitiveUniqueDescriptionsCollideAcrossLetterCase) {
  ASSERT_EQ(Access::KVL00500->TryOpen(), Level::Benign);
  Access::KVL00500->PrimeRecord();
  MOT.KVL00502 = "Baja por jubilación";
  ASSERT_EQ(Access::KVL00500->TryInsert(), Level::Benign);
  Access::KVL00500->PrimeRecord();
  MOT.KVL00502 = "BAJA POR JUBILACIÓN";
  sink.Clear();
  EXPECT_NE(Access::KVL00500->Insert(), Level::Benign);
  ASSERT_EQ(sink.Count(), 1u);
  EXPECT_EQ(LastTitle(), "Error de llave duplicada");
  EXPECT_EQ(LastText(), "Agregar este registro crearía un duplicado en la llave: Por Descripción");
  EXPECT_EQ(Count(Access::KVL00500), 1);
}

// The work-order task's collaborator key is over a whole number alone: its
// letter case can change no comparison, whatever the key's case flag says.
TEST(KeyKinds, TheWorkOrderTaskCollaboratorKeyComparesANumber) {
  const storage::KeyDesc& key = KVL09910::FKID_COLABORADOR;
  ASSERT_EQ(key.parts.size(), 1u);
  const storage::FieldDesc& field = desc::KVL09910.fields[key.parts[0].field];
  EXPECT_STREQ(field.label, "KVL09913");
  EXPECT_EQ(field.type, storage::FieldType::ULong);
  EXPECT_EQ(key.kind, storage::KeyKind::Duplicates);
}

}  // namespace kvl::test
