// The workshop capture and enquiry lists and the article document list:
// row styles by state, the client column by the key kind, the request
// guard, "&Cancela" and the substitution it forces, the report by tab, the
// enquiry list's read-only requests, the article list's waybill types left
// out, and two lists on two threads keeping their own values.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "documents/article_sales/list.h"
#include "documents/cancellation/cancellation.h"
#include "documents/reports/document_list.h"
#include "documents/waybill_lists/waybill_lists.h"
#include "documents/workshop/list.h"
#include "support/procedure_double.h"
#include "wslists/wslists_fixture.h"

namespace kvl::test::workshop_lists_test {
namespace {

using workshop_lists::Variant;

// The title is held by reference, which works because the titles bound here are namespace-scope
// constants that live for the whole run; a temporary string would leave it dangling.
struct ListOf {
  void (*procedure)();
  const std::string& title;
  Variant variant;
};
// The order counts: the cancelling tests take entries 0 and 2 as the two lists with a cancel
// button. Those two also share one window title, so a test has to close the first before it opens
// the other.
const ListOf kLists[] = {{BrowseTaller, kCapture, Variant::Capture},
                         {ConsultaTaller, kEnquiry, Variant::Enquiry},
                         {BrowseKVL02800, kCapture, Variant::Article}};

// Used just for trace messages; any variant other than the two tested falls through to the article
// list's name.
const char* NameOf(Variant v) {
  return v == Variant::Capture ? "BrowseTaller" : v == Variant::Enquiry ? "ConsultaTaller" : "BrowseKVL02800";
}

// Needs no window or table, since the style follows from the variant and two flags alone.
// Cancelled wins over posted: both set gives 2 everywhere, while posted alone gives 3 in the
// workshop lists but leaves the article list at 1.
TEST(WorkshopListStyles, StyleByState) {
  struct Case {
    bool cancelled, posted;
    int workshop, article;
  };
  const Case cases[] = {{false, false, 1, 1}, {true, false, 2, 2}, {false, true, 3, 1}, {true, true, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.cancelled << c.posted);
    EXPECT_EQ(workshop_lists::StyleOf(Variant::Capture, c.cancelled, c.posted), c.workshop);
    EXPECT_EQ(workshop_lists::StyleOf(Variant::Enquiry, c.cancelled, c.posted), c.workshop);
    EXPECT_EQ(workshop_lists::StyleOf(Variant::Article, c.cancelled, c.posted), c.article);
  }
}

// Adds nothing to the base fixture, whose setup already allows cancelling and sets the numeric
// client key. Tests that need other settings must empty those tables first.
class WorkshopListsTest : public WsListsTest {};

// The guard on the document in the buffers, as a table: per variant the
// request change and delete reach the form with (0: refused with the box).
TEST_F(WorkshopListsTest, ChangeAndDeleteOfAFinishedDocumentBecomeAViewAndAnElectronicDeleteIsRefused) {
  struct Case {
    const char* what;
    ULONG posted;
    BYTE cancelled, warehouse;
    bool electronic;
    BYTE captureChange, captureDelete, articleChange, articleDelete;
  };
  constexpr BYTE C = Request::Change, D = Request::Delete, V = Request::View;
  // The rows show the precedence. A cancelled electronic document is viewed without a refusal, as
  // cancelled is decided first. The warehouse flag counts for the article list alone, so an
  // electronic document in the warehouse is refused for deletion in the capture list but merely
  // viewed in the article list.
  const Case cases[] = {
      {"open", 0, 0, 0, false, C, D, C, D},
      {"posted", 5, 0, 0, false, V, V, V, V},
      {"cancelled", 0, 1, 0, false, V, V, V, V},
      {"posted to the warehouse", 0, 0, 1, false, C, D, V, V},
      {"electronic", 0, 0, 0, true, C, 0, C, 0},
      {"electronic cancelled", 0, 1, 0, true, V, V, V, V},
      {"electronic in the warehouse", 0, 0, 1, true, C, 0, V, V},
  };
  // Counted from the table so that the boxes awaited below match it: two for the open electronic
  // document and one for the electronic one in the warehouse, three in all.
  int refusals = 0;
  for (const Case& c : cases) refusals += (c.captureDelete == 0) + (c.articleDelete == 0);
  // The guard runs on a thread of its own because a refusal shows a box that this test thread
  // takes further down. The thread reads the table by reference, so the table has to outlive it.
  ui::START([&cases] {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      // Both buffers start blank for each case. The certificate is only ever set, never cleared,
      // so without this an electronic case would make the following ones electronic too.
      MDOC = KVL02800();
      TDOC = KVL02100();
      MDOC.KVL02830 = c.posted;
      MDOC.KVL02831 = c.cancelled;
      MDOC.KVL02829 = c.warehouse;
      // A document counts as electronic through the certificate of its type, not through a field
      // of its own, so the type's buffer must be filled as well as the document's.
      if (c.electronic) TDOC.KVL02121 = "sello.cer";
      EXPECT_EQ(workshop_lists::GuardedRequest(Variant::Capture, Request::Change), c.captureChange);
      EXPECT_EQ(workshop_lists::GuardedRequest(Variant::Capture, Request::Delete), c.captureDelete);
      EXPECT_EQ(workshop_lists::GuardedRequest(Variant::Article, Request::Change), c.articleChange);
      EXPECT_EQ(workshop_lists::GuardedRequest(Variant::Article, Request::Delete), c.articleDelete);
      // The enquiry list views whatever it is asked; insert passes everywhere.
      EXPECT_EQ(workshop_lists::GuardedRequest(Variant::Enquiry, Request::Delete), Request::View);
      EXPECT_EQ(workshop_lists::GuardedRequest(Variant::Enquiry, Request::Change), Request::View);
      EXPECT_EQ(workshop_lists::GuardedRequest(Variant::Capture, Request::Insert), Request::Insert);
    }
  });
  for (int i = 0; i < refusals; ++i) {
    const ui::ShownMessage box = Box();
    EXPECT_EQ(box.text, "Un comprobante fiscal digital no puede ser eliminado ...");
    EXPECT_EQ(box.caption, "A V I S O");
    EXPECT_EQ(box.icon, ui::MessageIcon::Exclamation);
  }
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
}

// Each list's rows: newest operation date first, the "SI"/"NO" columns and
// the style of the state; "&Cancela" disabled on a cancelled row.
TEST_F(WorkshopListsTest, RowsShowTheDocumentsStateNewestFirst) {
  Type("FA", "Factura A");
  struct Case {
    Doc doc;
    int workshopStyle, articleStyle;
    const char* di;
    const char* dc;
    const char* aa;
  };
  // Dates fall as folios rise, so newest first puts folio n on row n and the table can be indexed
  // by row. Sorting by ascending date would show folio 4 first.
  const Case cases[] = {
      {{.folio = 1, .date = 80004}, 1, 1, "NO", "NO", "NO"},
      {{.folio = 2, .date = 80003, .cancelled = 1, .posted = 5}, 2, 2, "NO", "SI", "NO"},
      {{.folio = 3, .date = 80002, .printed = 1, .posted = 5}, 3, 1, "SI", "NO", "NO"},
      {{.folio = 4, .date = 80001, .warehouse = 1}, 1, 1, "NO", "NO", "SI"},
  };
  for (const Case& c : cases) Document(c.doc);
  for (const ListOf& l : kLists) {
    SCOPED_TRACE(NameOf(l.variant));
    Open(l.procedure, l.title);
    // Stops here on a wrong count, since the loop below reads four fixed rows.
    ASSERT_EQ(server->RowCount(l.title, kList), 4);
    for (int row = 1; row <= 4; ++row) {
      const Case& c = cases[row - 1];
      EXPECT_EQ(Cell(l.title, row, 3), std::to_string(c.doc.folio));
      EXPECT_EQ(RowStyle(l.title, row), l.variant == Variant::Article ? c.articleStyle : c.workshopStyle) << row;
      // Columns 9, 10 and 11 follow the printed, cancelled and warehouse flags. Each flag is set
      // on a different row, so two swapped columns would fail the comparison.
      EXPECT_EQ(Cell(l.title, row, 9), c.di);
      EXPECT_EQ(Cell(l.title, row, 10), c.dc);
      EXPECT_EQ(Cell(l.title, row, 11), c.aa);
    }
    // The enquiry list is left out because its cancel button is hidden. The caption differs
    // between the other two, and so does that of the close button.
    if (l.variant != Variant::Enquiry) {
      const std::string cancel = l.variant == Variant::Article ? "&Cancelar" : "&Cancela";
      KVL_OK(server->PickRow(l.title, kList, 2));
      EXPECT_TRUE(Disabled(l.title, cancel));
      KVL_OK(server->PickRow(l.title, kList, 3));
      EXPECT_FALSE(Disabled(l.title, cancel)) << "a posted document may still be cancelled";
    }
    Close(l.title, l.variant == Variant::Article ? "&Cerrar" : "&Cierra");
  }
}

// The client is shown by number or by key as the receivables settings say.
TEST_F(WorkshopListsTest, TheClientColumnFollowsTheKeyKind) {
  Document({.folio = 1, .client = 15, .key = "AC15"});
  struct Case {
    const char* kind;  // null: no settings record
    bool number;
  };
  // Only the exact numeric word selects the number; the other word, an empty one and a missing
  // record all fall back to the key.
  const Case cases[] = {{"Numérica", true}, {"Alfanumérica", false}, {"", false}, {nullptr, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind ? c.kind : "no settings");
    // Setup has already stored a numeric record, so it must go first; otherwise the case without
    // settings would still find it.
    Empty(Access::KVL01000);
    if (c.kind) Store(Access::KVL01000, [&c] { CCAR.KVL01001 = c.kind; });
    for (const ListOf& l : kLists) {
      SCOPED_TRACE(NameOf(l.variant));
      Open(l.procedure, l.title);
      // The control pointer below points into this snapshot, so the snapshot has to stay in scope
      // while the columns are read.
      const std::optional<ui::WindowModel> m = server->Snapshot(l.title);
      const ui::Control* list = m ? ui::FindControl(*m, catalog::kListControl) : nullptr;
      ASSERT_TRUE(list);
      ASSERT_GT(list->columns.size(), 5u);
      // The model's columns count from 0 and the cell positions from 1, so columns[3] is cell 4.
      // Both cells are filled whatever the setting is; the unwanted one merely gets width 0.
      EXPECT_EQ(list->columns[3].width, c.number ? 32 : 0);
      EXPECT_EQ(list->columns[4].width, c.number ? 0 : 32);
      EXPECT_EQ(Cell(l.title, 1, 4), "15");
      EXPECT_EQ(Cell(l.title, 1, 5), "AC15");
      Close(l.title, l.variant == Variant::Article ? "&Cerrar" : "&Cierra");
    }
  }
}

// Without the sales settings' switch no cancel button is shown; with it,
// the button is disabled on an empty list.
TEST_F(WorkshopListsTest, CancellingIsHiddenUnlessTheSalesSettingsAllowIt) {
  for (const BYTE allowed : {BYTE{0}, BYTE{1}}) {
    Empty(Access::KVL02000);
    Store(Access::KVL02000, [allowed] { CVTA.KVL02013 = allowed; });
    for (const ListOf& l : {kLists[0], kLists[2]}) {
      SCOPED_TRACE(::testing::Message() << NameOf(l.variant) << " " << int(allowed));
      const std::string cancel = l.variant == Variant::Article ? "&Cancelar" : "&Cancela";
      // The previous round left a document behind, and the first half of each round needs an empty
      // list.
      Empty(Access::KVL02800);
      Open(l.procedure, l.title);
      EXPECT_EQ(Hidden(l.title, cancel), allowed == 0);
      EXPECT_TRUE(Disabled(l.title, cancel)) << "empty list";
      Close(l.title, l.variant == Variant::Article ? "&Cerrar" : "&Cierra");
      Document({.folio = 1});
      Open(l.procedure, l.title);
      KVL_OK(server->PickRow(l.title, kList, 1));
      EXPECT_EQ(Hidden(l.title, cancel), allowed == 0);
      // With a row selected the switch alone decides: the button is both hidden and disabled at 0,
      // and neither at 1.
      EXPECT_EQ(Disabled(l.title, cancel), allowed == 0);
      Close(l.title, l.variant == Variant::Article ? "&Cerrar" : "&Cierra");
    }
  }
}

// The requests the workshop form gets from the capture list's buttons.
TEST_F(WorkshopListsTest, TheCaptureListHandsItsGuardedRequestsToTheForm) {
  Type("FA", "Factura A");
  Type("FE", "Factura Electrónica", 0, "sello.cer");
  Document({.folio = 1, .date = 80003});
  Document({.folio = 2, .date = 80002, .posted = 5});
  Document({.type = "FE", .folio = 3, .date = 80001});
  // Takes the place of the real form and records the request of each call, so the list's own guard
  // is tested without any document being changed.
  ProcedureDouble form("UpdateTaller");
  Open(BrowseTaller, kCapture);
  KVL_OK(server->PickRow(kCapture, kList, 1));
  KVL_OK(server->Press(kCapture, "&Modifica"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->PickRow(kCapture, kList, 2));
  KVL_OK(server->Press(kCapture, "&Elimina"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->PickRow(kCapture, kList, 2));
  KVL_OK(server->Press(kCapture, "&Consulta"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->PickRow(kCapture, kList, 3));
  KVL_OK(server->Press(kCapture, "&Elimina"));
  // The refusal has to be taken before the list can settle and accept the next button.
  const ui::ShownMessage box = Box();
  EXPECT_EQ(box.text, "Un comprobante fiscal digital no puede ser eliminado ...");
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kCapture, "&Agrega"));
  ASSERT_TRUE(server->Settle());
  // Five presses give four requests. Deleting the posted row 2 arrives as a view, and the refused
  // delete on row 3 never reaches the form.
  EXPECT_EQ(form.Requests(), (std::vector<BYTE>{Request::Change, Request::View, Request::View, Request::Insert}));
  EXPECT_EQ(server->RowCount(kCapture, kList), 3) << "nothing deleted";
  Close(kCapture);
}

// The enquiry list views on Enter, a double click, the Delete key and
// "&Consulta"; Insert does nothing and no button changes anything.
TEST_F(WorkshopListsTest, TheEnquiryListOnlyViews) {
  Type("FE", "Factura Electrónica", 0, "sello.cer");
  // An electronic document is chosen because deleting it from the capture list would raise the
  // refusal box; here the Delete key must simply view it.
  Document({.type = "FE", .folio = 1});
  ProcedureDouble form("ConsultaTallerForm");
  ProcedureDouble capture("UpdateTaller");
  Open(ConsultaTaller, kEnquiry);
  for (const char* hidden : {"&Agrega", "&Modifica", "&Elimina", "&Cancela"})
    EXPECT_TRUE(Hidden(kEnquiry, hidden)) << hidden;
  EXPECT_FALSE(Hidden(kEnquiry, "&Consulta"));
  KVL_OK(server->PickRow(kEnquiry, kList, 1));
  const std::vector<std::string> menu = PopupOf(*server, kEnquiry);
  EXPECT_TRUE(Has(menu, "&Reporte»")) << ::testing::PrintToString(menu);
  KVL_OK(server->Key(kEnquiry, ui::key::Enter, kList));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->ActivateRow(kEnquiry, kList, 1));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Key(kEnquiry, ui::key::Delete, kList));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Key(kEnquiry, ui::key::Insert, kList));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kEnquiry, "&Consulta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->PendingMessage()) << "no certificate message in the enquiry list";
  // Enter, the double click, Delete and the button make four views; the Insert key adds none.
  EXPECT_EQ(form.Requests(), std::vector<BYTE>(4, Request::View));
  EXPECT_TRUE(capture.Requests().empty());
  EXPECT_EQ(server->RowCount(kEnquiry, kList), 1);
  Close(kEnquiry);
}

// "&Cancela" opens the cancellation dialog on the row with the warehouse
// entry free; substitution is forced without the permission or on a
// trip's document, as a table.
TEST_F(WorkshopListsTest, CancellingForcesSubstitutionByPermissionAndTrip) {
  Type("FA", "Factura A");
  Document({.folio = 1, .date = 80002});
  // The later folio has the earlier date, so folio and row number agree and the folio can be used
  // to pick the row.
  Document({.folio = 2, .date = 80001, .trip = 12});
  struct Case {
    BYTE supervisor;
    int granted;  // -1: no row for the option
    ULONG folio;
    bool forced;
  };
  // Substitution is forced when the document has a trip, or when the user is no supervisor and
  // holds no granted permission. So {0, 1, 1} is free, while {0, 1, 2} is forced by trip 12 alone.
  const Case cases[] = {
      {1, -1, 1, false}, {1, -1, 2, true},  // a supervisor: only the trip forces
      {0, 1, 1, false},  {0, 1, 2, true},   // granted
      {0, 0, 1, true},   {0, 0, 2, true},   // refused
      {0, -1, 1, true},                     // no permission at all
  };
  const std::string dialog = "Cancelación de Documentos";
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "supervisor " << int(c.supervisor) << " granted " << c.granted << " folio "
                                      << c.folio);
    // Clears the option and its grant left by the previous case, so that -1 really means no row in
    // either table.
    Empty(Access::KVL91000);
    Empty(Access::KVL91100);
    if (c.granted >= 0) GrantCancelling(static_cast<BYTE>(c.granted));
    GLO.ENTROSUPER = c.supervisor;
    for (const ListOf& l : {kLists[0], kLists[2]}) {
      SCOPED_TRACE(NameOf(l.variant));
      Open(l.procedure, l.title);
      KVL_OK(server->PickRow(l.title, kList, static_cast<int>(c.folio)));
      KVL_OK(server->Press(l.title, l.variant == Variant::Article ? "&Cancelar" : "&Cancela"));
      ASSERT_TRUE(server->WaitWindow(dialog)) << (server->PendingMessage() ? server->PendingMessage()->text : "");
      ASSERT_TRUE(server->Settle());
      EXPECT_EQ(Shown(dialog, "MOD:FOLIO"), std::to_string(c.folio));
      const auto substitute = server->State(dialog, "¿ Sustituye ?");
      ASSERT_TRUE(substitute);
      // The box starts checked in every case. Forcing only disables it, so the user can't clear
      // it.
      EXPECT_TRUE(substitute->checked);
      EXPECT_EQ(substitute->disabled, c.forced);
      EXPECT_FALSE(Disabled(dialog, "MOD:ATMOV")) << "the lists hand over no warehouse lock";
      KVL_OK(server->Press(dialog, "&Cierra"));
      // The list must be back in front before its close button is pressed, because the dialog was
      // opened from it on the same thread.
      ASSERT_TRUE(server->WaitWindow(l.title));
      Close(l.title, l.variant == Variant::Article ? "&Cerrar" : "&Cierra");
    }
  }
}

// A company that keeps its receivables in the sibling system cancels
// through the sibling system's dialog, which has no substitute.
TEST_F(WorkshopListsTest, CancellingFollowsTheReceivablesTheCompanyPostsTo) {
  Type("FA", "Factura A");
  Document({.folio = 1, .posted = 5});
  GLO.CARVORN = 1;
  Open(BrowseTaller, kCapture);
  KVL_OK(server->PickRow(kCapture, kList, 1));
  KVL_OK(server->Press(kCapture, "&Cancela"));
  // Both systems' dialogs carry this title, so the title can't tell which one opened; the absent
  // substitute box checked below does.
  const std::string dialog = "Cancelación de Documentos";
  ASSERT_TRUE(server->WaitWindow(dialog)) << (server->PendingMessage() ? server->PendingMessage()->text : "");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(dialog, "MOD:FOLIO"), "1");
  EXPECT_FALSE(server->State(dialog, "¿ Sustituye ?")) << "the sibling system's dialog";
  KVL_OK(server->Press(dialog, "&Cierra"));
  ASSERT_TRUE(server->WaitWindow(kCapture));
  Close(kCapture);
}

}  // namespace
}  // namespace kvl::test
