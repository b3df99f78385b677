// The fields each table offers the saved queries, declared once beside the
// table's windows, and the waybill lists built from them: every field of
// the table once, with its size and kind, the password and the private key
// never; each list offering only the tables its view reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "common/catalog/main_list.h"
#include "common/catalogs/collaborators.h"
#include "common/ledger/movement_fields.h"
#include "common/parties/client_list.h"
#include "common/trips/trip_fields.h"
#include "documents/doctypes/doctype_list.h"
#include "documents/review/review.h"
#include "documents/waybill/document_fields.h"
#include "documents/waybill_lists/waybill_lists.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/documents.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "tables/trips.h"
#include "tables/collections.h"
#include "runtime/abc/xplore/queries.h"
#include "traffic/trips/trip_queries.h"

namespace kvl::test::query_fields_test {
namespace {

using catalog::QueryField;

std::string PrefixOf(const std::string& field) { return field.substr(0, field.find(':')); }
std::string LabelOf(const std::string& field) { return field.substr(field.find(':') + 1); }

// The size the saved queries give a field of its type.
int SizeOf(const storage::FieldDesc& d) {
  switch (d.type) {
    case storage::FieldType::String:
    case storage::FieldType::Memo: return d.size;
    case storage::FieldType::Decimal: return d.digits;
    case storage::FieldType::Byte: return 1;
    default: return 4;
  }
}

TEST(QueryFieldDeclarations, EachTableOffersEveryFieldOnceWithItsSizeAndKindButItsSecrets) {
  struct Case {
    const char* prefix;
    const std::vector<QueryField>& fields;
    const storage::TableDesc& table;
    std::set<std::string> leftOut;
  };
  const std::vector<QueryField> batchList = BatchListQueryFields();
  const Case cases[] = {
      {"CTE", ClientQueryFields(), desc::KVL00100, {}},
      {"ECTE", ClientQueryFields(), desc::KVL00110, {}},
      {"COL", CollaboratorQueryFields(), desc::KVL01600, {"KVL01607"}},
      {"TDOC", DocumentTypeQueryFields(), desc::KVL02100, {"KVL02156"}},
      {"MDOC", DocumentQueryFields(), desc::KVL02800, {}},
      {"CPOR", WaybillDataQueryFields(), desc::KVL02830, {}},
      {"TVIA", TripQueryFields(), desc::KVL03910, {}},
      {"DVIA", TripLineQueryFields(), desc::KVL03920, {}},
      {"MPCAR", ParentMovementQueryFields(), desc::KVL01800, {}},
      {"VCTE", SalesTermsQueryFields(), desc::KVL00120, {}},
      {"TMCAR", MovementTypeQueryFields(), desc::KVL01700, {}},
      {"SEG", FollowUpQueryFields(), desc::KVL01810, {}},
      {"MHCAR", ChildMovementQueryFields(), desc::KVL01820, {}},
      {"CMOV", MovementClassifierQueryFields(), desc::KVL01840, {}},
      {"EDREV", batchList, desc::KVL02870, {}},
      {"DDREV", batchList, desc::KVL02880, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    std::vector<std::string> offered;
    for (const QueryField& f : c.fields) {
      if (PrefixOf(f.field) != c.prefix) continue;
      SCOPED_TRACE(f.field);
      EXPECT_EQ(PrefixOf(f.prompt), c.prefix);
      const int i = c.table.stored().findField(LabelOf(f.field));
      ASSERT_GE(i, 0) << "no such field";
      const storage::FieldDesc& d = c.table.stored().fields[static_cast<std::size_t>(i)];
      EXPECT_EQ(f.size, SizeOf(d));
      // A text picture makes the editor compare as text: only on a text field.
      const std::string picture = f.picture;
      EXPECT_EQ(picture.size() > 1 && (picture[1] == 's' || picture[1] == 'S'), storage::IsText(d.type)) << picture;
      if (f.checkBox) {
        EXPECT_EQ(d.type, storage::FieldType::Byte);
      }
      offered.push_back(LabelOf(f.field));
    }
    std::set<std::string> expected;
    for (const storage::FieldDesc& d : c.table.stored().fields)
      if (!c.leftOut.count(d.label)) expected.insert(d.label);
    const std::set<std::string> once(offered.begin(), offered.end());
    EXPECT_EQ(once.size(), offered.size()) << "a field offered twice";
    EXPECT_EQ(once, expected);
  }
}

// The tables of a definition text in the order they come, and its labels.
struct Offered {
  std::vector<std::string> tables;
  std::vector<std::string> labels;
};
Offered Parse(const std::string& definitions) {
  std::vector<xplore::QueryField> fields;
  EXPECT_EQ(xplore::ParseFieldDefinitions(definitions, fields), 0);
  Offered o;
  for (const xplore::QueryField& f : fields) {
    o.labels.push_back(f.label);
    if (o.tables.empty() || o.tables.back() != PrefixOf(f.label)) o.tables.push_back(PrefixOf(f.label));
  }
  return o;
}

TEST(QueryFieldDeclarations, EachWaybillListOffersTheTablesItsViewReadsInOrder) {
  using waybill_lists::Variant;
  struct Case {
    Variant variant;
    std::vector<std::string> tables;
    std::size_t count;
  };
  // The capture list reads neither the parent movement nor the trip.
  const Case cases[] = {
      {Variant::Capture, {"CTE", "COL", "TDOC", "MDOC", "CPOR"}, 29 + 8 + 64 + 47 + 19},
      {Variant::Enquiry, {"CTE", "COL", "MPCAR", "TDOC", "MDOC", "CPOR", "TVIA"}, 29 + 8 + 28 + 64 + 47 + 19 + 24},
  };
  for (const Case& c : cases) {
    const catalog::Member& list = waybill_lists::WaybillList(c.variant);
    SCOPED_TRACE(list.title);
    ASSERT_TRUE(list.mainList);
    EXPECT_EQ(list.mainList->className, "BROWSECARTAPORTE");
    const Offered o = Parse(list.mainList->definitions);
    EXPECT_EQ(o.tables, c.tables);
    EXPECT_EQ(o.labels.size(), c.count);
    for (const char* secret : {"COL:KVL01607", "TDOC:KVL02156"})
      EXPECT_EQ(std::count(o.labels.begin(), o.labels.end(), secret), 0) << secret;
  }
  // The trip lists take the document's and the trip's from the same place.
  const Offered trips = Parse(TripQueryDefinitions());
  EXPECT_EQ(trips.tables, (std::vector<std::string>{"MDOC", "TVIA", "DVIA"}));
  EXPECT_EQ(trips.labels.size(), 86u);
}

// The review batch list offers every field of the tables its unposting
// reads, not only those of its view, with the drop lists and check boxes
// of their fields.
TEST(QueryFieldDeclarations, TheReviewBatchListOffersEveryFieldOfItsTables) {
  const catalog::Member& list = DocumentosARevision();
  ASSERT_TRUE(list.mainList);
  EXPECT_EQ(list.mainList->className, "BROWSEKVL02870");
  EXPECT_EQ(list.mainList->queryPrompt, "Query:");
  std::vector<xplore::QueryField> fields;
  ASSERT_EQ(xplore::ParseFieldDefinitions(list.mainList->definitions, fields), 0);
  const Offered o = Parse(list.mainList->definitions);
  EXPECT_EQ(o.tables,
            (std::vector<std::string>{"CTE", "VCTE", "TMCAR", "MPCAR", "SEG", "MHCAR", "CMOV", "EDREV", "DDREV"}));
  EXPECT_EQ(fields.size(), 131u);
  const auto find = [&fields](const char* label) -> const xplore::QueryField* {
    for (const xplore::QueryField& f : fields)
      if (f.label == label) return &f;
    return nullptr;
  };
  struct Choice {
    const char* label;
    xplore::ValueControl control;
    std::vector<std::string> choices;
  };
  const Choice choices[] = {
      {"CTE:KVL00103", xplore::ValueControl::DropList, {"Persona Física", "Persona Moral"}},
      {"TMCAR:KVL01703", xplore::ValueControl::DropList, {"Cargo", "Crédito"}},
      {"SEG:KVL01815",
       xplore::ValueControl::DropList,
       {"Entrega de documento", "Labor de cobranza", "Confirmación de pago", "Cobranza Detenida"}},
      {"EDREV:KVL02876", xplore::ValueControl::Check, {"¿ Afectado a Cuentas por Cobrar ?"}},
      {"TMCAR:KVL01704", xplore::ValueControl::Check, {"¿Es Movimiento Padre?"}},
  };
  for (const Choice& c : choices) {
    SCOPED_TRACE(c.label);
    const xplore::QueryField* f = find(c.label);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->control, c.control);
    EXPECT_EQ(f->choices, c.choices);
  }
  const xplore::QueryField* days = find("EDREV:KVL02875");
  ASSERT_NE(days, nullptr);
  EXPECT_EQ(days->prompt, "Días de Crédito");
  EXPECT_EQ(days->kind, xplore::FieldKind::Number);
}

}  // namespace
}  // namespace kvl::test
