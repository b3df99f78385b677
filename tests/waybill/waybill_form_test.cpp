// The waybill form opened as its lists open it (insert, change, delete,
// view; from a pre-trip report): the types offered and the folio proposed,
// the charges a type switch keeps and brings, the goods of a trip report,
// a stored waybill's data, what each mode locks, the closing question,
// deletion, and the lines edited in place with their totals.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <optional>
#include <thread>

#include "../smallcatalogs/small_catalogs.h"
#include "common/folios/folios.h"
#include "data/frame/globals.h"
#include "documents/waybill/completion_checks.h"
#include "documents/waybill/unit_checks.h"
#include "documents/waybill/waybill_form.h"
#include "documents/waybill/waybill_save.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/thread.h"
#include "support/outcome.h"
#include "support/refused_cells.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "tables/trips.h"
#include "tables/units.h"

namespace kvl::test::waybill_form_test {
namespace {

const std::string kAdd = "Agrega Documento", kChange = "Modifica Documento", kView = "Consulta Documentos";
constexpr LONG kToday = 80000;
using Money = Decimal<11, 2>;

// Control names as the form's users and scenarios name them.
const std::string kTypeList = "LOC:TIPODOCTO", kFolio = "MDOC:KVL02802", kGoods = "?VISTADETALLE",
                  kCharges = "?CHILDLIST";

class WaybillFormTest : public SmallCatalogTest {
 protected:
  void SetUp() override {
    SmallCatalogTest::SetUp();
    waybill::Seams() = {};  // each test wires what it needs
    GLO.VENFECHA = kToday;
    Store(Access::KVL01000, [] { CCAR.KVL01001 = "Numérica"; });
    Store(Access::KVL02000, [] {
      CVTA.KVL02015 = 500;  // the general counter
      CVTA.KVL02016 = "Porcentaje";
      CVTA.KVL02006 = 10;
    });
    for (const auto& [id, name] : {std::pair<ULONG, const char*>{1, "Maniobras"}, {2, "Seguro"}, {3, "Fletes"}})
      Store(Access::KVL02200, [id = id, name = name] {
        VCON.KVL02201 = id;
        VCON.KVL02202 = name;
      });
  }
  void TearDown() override {
    waybill::Seams() = {};
    SmallCatalogTest::TearDown();
  }

  struct Type {
    const char* code;
    ULONG counter = 0;
    BYTE general = 0;
    std::vector<ULONG> concepts{};
    ULONG lines = 10;
    BYTE waybill = 0;
    const char* certificate = "";
    LONG validTo = 0;
    BYTE tramos = 0;
    BYTE posts = 0;
  };
  void StoreType(const Type& t) {
    Store(Access::KVL02100, [&] {
      TDOC.KVL02101 = t.code;
      TDOC.KVL02102 = std::string("Tipo ") + t.code;
      TDOC.KVL02116 = "Factura";
      TDOC.KVL02103 = t.lines;
      TDOC.KVL02104 = t.general;
      TDOC.KVL02105 = t.counter;
      TDOC.KVL02112 = t.waybill;
      TDOC.KVL02117 = t.tramos;
      TDOC.KVL02109 = t.posts;
      TDOC.KVL02121 = t.certificate;
      TDOC.KVL02127 = t.validTo;
      TDOC.KVL02129 = 999999;
    });
    for (ULONG c : t.concepts)
      Store(Access::KVL02110, [&] {
        CDOC.KVL02111 = t.code;
        CDOC.KVL02112 = c;
      });
  }
  struct Doc {
    const char* type = "CP";
    ULONG folio = 7;
    BYTE dollars = 0;
    const char* rate = "0";
    std::vector<const char*> goods{};             // contents of each goods line
    std::vector<std::pair<ULONG, const char*>> charges{};  // concept, amount
    ULONG collaborator = 0, documented = 0;
    BYTE printed = 0;
  };
  void StoreDoc(const Doc& d) {
    Store(Access::KVL02800, [&] {
      MDOC.KVL02801 = d.type;
      MDOC.KVL02802 = d.folio;
      MDOC.KVL02805 = kToday;
      MDOC.KVL02806 = kToday + 15;
      MDOC.KVL02811 = d.dollars;
      MDOC.KVL02812 = Decimal<11, 6>(d.rate);
      MDOC.KVL02809 = d.collaborator;
      MDOC.KVL02838 = d.documented;
      MDOC.KVL02828 = d.printed;
    });
    Store(Access::KVL02830, [&] {
      CPOR.KVL02831 = d.type;
      CPOR.KVL02832 = d.folio;
      CPOR.KVL02833 = 10;
      CPOR.KVL02834 = 20;
      CPOR.KVL02836 = "POL-1";
      CPOR.KVL02838 = 5;
      CPOR.KVL02843 = 6;
      CPOR.KVL02844 = 0;
      CPOR.KVL02847 = "Destinatario";
    });
    ULONG n = 0;
    for (const char* contents : d.goods)
      Store(Access::KVL02910, [&] {
        DCPOR.KVL02911 = d.type;
        DCPOR.KVL02912 = d.folio;
        DCPOR.KVL02913 = ++n;
        DCPOR.KVL02914 = contents;
        DCPOR.KVL02915 = Decimal<11, 3>("1");
      });
    for (const auto& [salesConcept, amount] : d.charges)
      Store(Access::KVL02820, [&, salesConcept = salesConcept, amount = amount] {
        VDOC.KVL02821 = d.type;
        VDOC.KVL02822 = d.folio;
        VDOC.KVL02823 = salesConcept;
        VDOC.KVL02824 = Money(amount);
      });
  }
  // Opens the form on a thread of its own as a list opens it; the answer
  // lands in response.
  void Open(BYTE request, const char* type = "", ULONG folio = 0) {
    response = -1;
    ui::START([this, request, type = std::string(type), folio] {
      OpenTables open({&*Access::KVL02800});
      if (request == Request::Insert) {
        Access::KVL02800->PrimeRecord();
      } else {
        Access::KVL02800->ClearBuffer();
        MDOC.KVL02801 = type;
        MDOC.KVL02802 = folio;
        Access::KVL02800->TryFetch(KVL02800::PKDOCUMENTO);
      }
      GLOBALREQUEST = request;
      form();
      response = GLOBALRESPONSE;
    });
  }
  void OpenAndWait(const std::string& title, BYTE request, const char* type = "", ULONG folio = 0) {
    Open(request, type, folio);
    ASSERT_TRUE(server->WaitWindow(title)) << title;
    ASSERT_TRUE(server->Settle());
  }
  bool Ended() { return ui::activity::WaitThreadsEnded(std::chrono::seconds(10)); }
  ui::ControlState StateOf(const std::string& title, const std::string& control) {
    const auto s = server->State(title, control);
    EXPECT_TRUE(s) << control;
    return s.value_or(ui::ControlState{});
  }
  // The choices of a drop list.
  std::vector<std::string> Items(const std::string& title, const std::string& use) {
    const std::optional<ui::WindowModel> m = server->Snapshot(title);
    std::vector<std::string> items;
    if (!m) return items;
    ui::ForEachControl(*m, [&](const ui::Control& c) {
      if (c.use != use) return true;
      items = c.items;
      return false;
    });
    return items;
  }
  std::string GoodsCell(const std::string& title, int row, int column) { return Cell(title, row, column, kGoods); }
  std::string Cell(const std::string& title, int row, int column, const std::string& list) {
    return std::string(text::Clip(text::TrimLeft(server->Cell(title, list, row, column).text)));
  }
  std::int64_t Stored(const AccessRef& table) { return Count(table); }

  std::atomic<int> response{-1};
  void (*form)() = &UpdateCartaPorte;  // the procedure Open calls
};

// --- Opening a new document ---------------------------------------------------------

// Types offered to a new document: a certified one out of its dates is left
// out; the first one offered is applied: its folio from its own counter or
// from the general one, its concepts as empty charge rows. The charge row
// edit the form begins by itself goes no further: the focus lands on the
// type list.
TEST_F(WaybillFormTest, NewDocumentOffersValidTypesAndProposesTheirFolio) {
  StoreType({.code = "CP", .counter = 41, .concepts = {1, 2}});
  StoreType({.code = "CPG", .counter = 3, .general = 1, .concepts = {3}});
  StoreType({.code = "CFD", .counter = 1, .certificate = "cfd.cer", .validTo = kToday - 1});
  OpenAndWait(kAdd, Request::Insert);
  EXPECT_EQ(Items(kAdd, kTypeList), (std::vector<std::string>{"CP", "CPG"}));
  EXPECT_EQ(Shown(kAdd, kTypeList), "CP");
  EXPECT_EQ(Shown(kAdd, kFolio), "42") << "the type's own counter + 1";
  EXPECT_EQ(server->RowCount(kAdd, kCharges), 2);
  EXPECT_EQ(Cell(kAdd, 1, 4, kCharges), "Maniobras");
  EXPECT_TRUE(server->HasFocus(kAdd, kTypeList));
  EXPECT_EQ(Shown(kAdd, "MDOC:KVL02818"), "10") << "prompt-payment days of the sales settings";

  // A typed amount stays through a type switch; the empty rows go, the new
  // type's concepts come.
  KVL_OK(server->Press(kAdd, "?CHILDLIST:Modifica"));
  KVL_OK(server->Type(kAdd, "?EdImporte", "250.00"));
  KVL_OK(server->Key(kAdd, ui::key::Enter, "?EdImporte"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->PickEntry(kAdd, kTypeList, "CPG"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, kFolio), "501") << "the general counter + 1";
  EXPECT_EQ(Shown(kAdd, "MDOC:KVL02801"), "CPG");
  ASSERT_EQ(server->RowCount(kAdd, kCharges), 2);
  EXPECT_EQ(Cell(kAdd, 1, 4, kCharges), "Maniobras");
  EXPECT_EQ(Cell(kAdd, 1, 5, kCharges), "250.00");
  EXPECT_EQ(Cell(kAdd, 2, 4, kCharges), "Fletes");
  EXPECT_EQ(Cell(kAdd, 2, 5, kCharges), "0.00");
  EXPECT_EQ(Shown(kAdd, "LOC:TCONCEPTO"), "250.00");

  KVL_OK(server->Press(kAdd, "&Cancela"));
  ASSERT_TRUE(server->Settle());
  if (server->PendingMessage()) Box("Yes");
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_EQ(Stored(Access::KVL02800), 0);
}

// More valid types than 200 characters hold: the drop list offers every one.
TEST_F(WaybillFormTest, EveryValidTypeIsOffered) {
  std::vector<std::string> codes;
  for (int i = 1; i <= 50; ++i) {
    codes.push_back("T" + std::string(i < 10 ? "00" : "0") + std::to_string(i));
    StoreType({.code = codes.back().c_str(), .counter = 1});
  }
  OpenAndWait(kAdd, Request::Insert);
  EXPECT_EQ(Items(kAdd, kTypeList), codes) << "50 codes of 4 need 249 characters";
  KVL_OK(server->Press(kAdd, "&Cancela"));
  ASSERT_TRUE(server->Settle());
  if (server->PendingMessage()) Box("Yes");
  ASSERT_TRUE(Ended());
}

// No type a new document may take: an empty choice, no folio.
TEST_F(WaybillFormTest, NoValidTypeLeavesTheChoiceEmpty) {
  StoreType({.code = "CFD", .counter = 1, .certificate = "cfd.cer", .validTo = kToday - 1});
  OpenAndWait(kAdd, Request::Insert);
  EXPECT_TRUE(Items(kAdd, kTypeList).empty());
  EXPECT_EQ(Shown(kAdd, kFolio), "0");
  KVL_OK(server->Press(kAdd, "&Cancela"));
  ASSERT_TRUE(Ended());
}

// A document asked for by a pre-trip report: the request is taken at once,
// the trip's unit, driver and route, one goods line per detail row with a
// quantity or a weight (the freight by each row's basis), the first two
// rows' trailers.
TEST_F(WaybillFormTest, PreTripReportGivesCrewRouteGoodsAndTrailers) {
  StoreType({.code = "CP", .counter = 1});
  Store(Access::KVL03400, [] {
    RUTA.KVL03401 = 4;
    RUTA.KVL03402 = "Monterrey - Saltillo";
    RUTA.KVL03408 = Decimal<7, 2>("150.00");
    RUTA.KVL03409 = Money("9000.00");
  });
  Store(Access::KVL03910, [] {
    TVIA.KVL03911 = "MTY";
    TVIA.KVL03912 = 12;
    TVIA.KVL03918 = 5;
    TVIA.KVL03919 = 4;
    TVIA.KVL03925 = 6;
  });
  struct Detail {
    ULONG trailer, quantity, quantity2;
    const char* weight;
    const char* weight2;
    const char* basis;
    const char* contents;
  };
  for (const Detail& r : {Detail{31, 10, 0, "20000", "0", "Tonelada", "Acero"},
                          Detail{32, 0, 0, "500", "0", "Flete", "Cajas"},
                          Detail{33, 0, 9, "0", "700", "Tonelada", "Sin cantidad ni peso"},
                          Detail{34, 4, 0, "0", "0", "Otro", "Tubos"}})
    Store(Access::KVL03920, [&] {
      DVIA.KVL03921 = "MTY";
      DVIA.KVL03922 = 12;
      DVIA.KVL03925 = r.trailer;
      DVIA.KVL03929 = r.quantity;
      DVIA.KVL03930 = r.quantity2;
      DVIA.KVL03933 = Decimal<11, 3>(r.weight);
      DVIA.KVL03934 = Decimal<11, 3>(r.weight2);
      DVIA.KVL03935 = r.basis;
      DVIA.KVL03932 = r.contents;
    });
  GLO.OFICINA = "MTY";
  GLO.INFORME = 12;
  OpenAndWait(kAdd, Request::Insert);
  EXPECT_TRUE(text::Clip(GLO.OFICINA.View()).empty()) << "taken and cleared at opening";
  EXPECT_EQ(GLO.INFORME, 0);
  EXPECT_EQ(Shown(kAdd, "MDOC:KVL02833"), "MTY");
  EXPECT_EQ(Shown(kAdd, "MDOC:KVL02834"), "12");
  EXPECT_EQ(Shown(kAdd, "LOC:UNIDAD"), "5");
  EXPECT_EQ(Shown(kAdd, "LOC:OPERADOR"), "6");
  EXPECT_EQ(Shown(kAdd, "LOC:RUTA"), "4");
  EXPECT_EQ(Shown(kAdd, "LOC:REMUNO"), "31");
  EXPECT_EQ(Shown(kAdd, "LOC:REMDOS"), "32");
  ASSERT_EQ(server->RowCount(kAdd, kGoods), 3) << "the row without quantity and first weight is left out";
  struct Expected {
    const char* contents;
    const char* quantity;
    const char* weight;
    const char* estimated;
    const char* freight;
  };
  const Expected lines[] = {{"Acero", "10.00", "20,000.00", "2,000.00", "3,000.00"},
                            {"Cajas", "", "500.00", "", "9,000.00"},
                            {"Tubos", "4.00", "", "", ""}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(lines[i].contents);
    EXPECT_EQ(GoodsCell(kAdd, i + 1, 8), lines[i].contents);
    EXPECT_EQ(GoodsCell(kAdd, i + 1, 4), lines[i].quantity);
    EXPECT_EQ(GoodsCell(kAdd, i + 1, 9), lines[i].weight);
    EXPECT_EQ(GoodsCell(kAdd, i + 1, 11), lines[i].estimated);
    EXPECT_EQ(GoodsCell(kAdd, i + 1, 12), lines[i].freight);
  }
  EXPECT_EQ(Shown(kAdd, "LOC:RENTOTAL"), "3");
  KVL_OK(server->Press(kAdd, "&Cancela"));
  ASSERT_TRUE(server->Settle());
  if (server->PendingMessage()) Box("Yes");
  ASSERT_TRUE(Ended());
  EXPECT_TRUE(text::Clip(GLO.OFICINA.View()).empty()) << "a cancelled form leaves no request behind";
}

// --- A stored document ----------------------------------------------------------------

// Change mode loads the waybill data and locks the type, folio and party
// keys; the exchange rate is open only for a dollar document.
TEST_F(WaybillFormTest, StoredWaybillLoadsItsDataAndLocksItsKeys) {
  StoreType({.code = "CP", .counter = 9});
  struct Case {
    ULONG folio;
    BYTE dollars;
    const char* rate;
    bool rateOpen;
  };
  for (const Case& c : {Case{7, 0, "0", false}, Case{8, 1, "17.5", true}}) {
    SCOPED_TRACE(c.folio);
    StoreDoc({.folio = c.folio, .dollars = c.dollars, .rate = c.rate, .goods = {"Cemento"}, .charges = {{1, "80"}}});
    OpenAndWait(kChange, Request::Change, "CP", c.folio);
    EXPECT_EQ(Shown(kChange, "MOD:NORIGEN"), "10");
    EXPECT_EQ(Shown(kChange, "MOD:NDESTINO"), "20");
    EXPECT_EQ(Shown(kChange, "LOC:POLIZA"), "POL-1");
    EXPECT_EQ(Shown(kChange, "LOC:UNIDAD"), "5");
    EXPECT_EQ(Shown(kChange, "LOC:OPERADOR"), "6");
    EXPECT_EQ(Shown(kChange, "LOC:COBRAR"), "Destinatario");
    EXPECT_EQ(Shown(kChange, "LOC:DIAS"), "15");
    EXPECT_EQ(server->RowCount(kChange, kGoods), 1);
    EXPECT_EQ(server->RowCount(kChange, kCharges), 1);
    for (const char* locked : {"MDOC:KVL02801", "LOC:TIPODOCTO", "MDOC:KVL02802", "MOD:NORIGEN", "MOD:NDESTINO"})
      EXPECT_TRUE(StateOf(kChange, locked).disabled) << locked;
    EXPECT_TRUE(StateOf(kChange, "?Convenio").hidden);
    EXPECT_EQ(!StateOf(kChange, "MDOC:KVL02812").disabled, c.rateOpen);
    KVL_OK(server->Press(kChange, "&Cancela"));
    ASSERT_TRUE(Ended());
    EXPECT_EQ(response, Response::Cancelled) << "unchanged: closed without asking";
  }
}

// View mode: nothing can be typed, no list button works, the form answers
// cancelled.
TEST_F(WaybillFormTest, ViewModeIsReadOnly) {
  StoreType({.code = "CP"});
  StoreDoc({.goods = {"Cemento"}});
  OpenAndWait(kView, Request::View, "CP", 7);
  for (const char* entry : {"MDOC:KVL02802", "LOC:UNIDAD", "LOC:POLIZA", "MOD:NORIGEN"})
    EXPECT_TRUE(StateOf(kView, entry).readOnly) << entry;
  for (const char* off : {"LOC:TIPODOCTO", "?VISTADETALLE:Agrega", "?CHILDLIST:Elimina", "?Acepta"})
    EXPECT_TRUE(StateOf(kView, off).disabled) << off;
  KVL_OK(server->Press(kView, "&Cancela"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Cancelled);
}

// Closing asks only after a change; deleting a goods line is one. No keeps
// the form, Yes closes it with nothing stored.
TEST_F(WaybillFormTest, ClosingAsksOnlyAfterAChange) {
  StoreType({.code = "CP", .counter = 1, .concepts = {1}});
  OpenAndWait(kAdd, Request::Insert);
  KVL_OK(server->Press(kAdd, "&Cancela"));
  ASSERT_TRUE(Ended()) << "a new document left as it opened closes at once";

  StoreDoc({.goods = {"Cemento", "Varilla"}});
  OpenAndWait(kChange, Request::Change, "CP", 7);
  KVL_OK(server->PickRow(kChange, kGoods, 2));
  KVL_OK(server->Press(kChange, "?VISTADETALLE:Elimina"));
  EXPECT_EQ(Box("Yes").text, "¿ Está seguro que desea eliminar el renglón ?");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->RowCount(kChange, kGoods), 1);
  EXPECT_EQ(Shown(kChange, "LOC:RENTOTAL"), "1");
  KVL_OK(server->Press(kChange, "&Cancela"));
  const ui::ShownMessage question = Box("No");
  EXPECT_EQ(question.caption, "Se perderán los cambios!");
  EXPECT_EQ(question.text, "¿Esta seguro de cancelar?");
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kChange));
  KVL_OK(server->Press(kChange, "&Cancela"));
  Box("Yes");
  ASSERT_TRUE(Ended());
  EXPECT_EQ(Stored(Access::KVL02910), 2) << "the deleted line is still stored";
}

// Deletion shows the document; its completion deletes it through the data
// layer with every dependant row.
TEST_F(WaybillFormTest, DeleteRemovesTheDocumentAndItsRows) {
  StoreType({.code = "CP"});
  StoreDoc({.goods = {"Cemento"}, .charges = {{1, "80"}}});
  Open(Request::Delete, "CP", 7);
  ASSERT_TRUE(server->WaitWindow(""));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->RowCount("", kGoods), 1);
  KVL_OK(server->Press("", "?Acepta"));
  ASSERT_TRUE(server->Settle());
  Box("Yes");
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Completed);
  for (AccessRef t : {Access::KVL02800, Access::KVL02830, Access::KVL02910, Access::KVL02820})
    EXPECT_EQ(Stored(t), 0) << t.table().label;
}

// --- Control actions ----------------------------------------------------------------

// A new document's controls: a route typed brings its fees (the first goods
// line starts with the fee per trip), the declared value offers insurance
// on the charge of its concept with that concept's VAT, credit days move the
// due date, and the dollar switch asks for a rate first.
TEST_F(WaybillFormTest, ControlActionsOfANewDocument) {
  Empty(Access::KVL02000);
  Store(Access::KVL02000, [] {
    CVTA.KVL02016 = "Porcentaje";
    CVTA.KVL02018 = 1;   // VAT of general application
    CVTA.KVL02021 = 5;   // insurance per thousand
    CVTA.KVL02024 = 2;   // on the concept "Seguro"
  });
  Store(Access::KVL00600, [] {
    IVA.KVL00601 = 1;
    IVA.KVL00602 = "IVA 16";
    IVA.KVL00603 = 16;
  });
  Empty(Access::KVL02200);
  Store(Access::KVL02200, [] {
    VCON.KVL02201 = 2;
    VCON.KVL02202 = "Seguro";
    VCON.KVL02203 = 1;
  });
  Store(Access::KVL03400, [] {
    RUTA.KVL03401 = 4;
    RUTA.KVL03402 = "Monterrey - Saltillo";
    RUTA.KVL03409 = Money("9000.00");
  });
  StoreType({.code = "CP", .counter = 1, .concepts = {2}});
  OpenAndWait(kAdd, Request::Insert);
  EXPECT_TRUE(StateOf(kAdd, "MDOC:KVL02812").disabled) << "a new document is in pesos: no rate";

  KVL_OK(server->Type(kAdd, "LOC:RUTA", "4"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kAdd, "?VISTADETALLE:Agrega"));
  EXPECT_EQ(Shown(kAdd, "?EdFlete"), "9,000.00") << "the first line starts with the fee per trip";
  KVL_OK(server->Key(kAdd, ui::key::Esc, "?EdFlete"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->RowCount(kAdd, kGoods), 0);

  KVL_OK(server->Type(kAdd, "LOC:VALOR", "100000"));
  ASSERT_TRUE(server->WaitDialog());
  EXPECT_EQ(Box("Yes").text, "¿ Desea aplicar el seguro al millar     $500.00?");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Cell(kAdd, 1, 5, kCharges), "500.00");
  EXPECT_EQ(Cell(kAdd, 1, 6, kCharges), "80.00");

  KVL_OK(server->Type(kAdd, "LOC:DIAS", "30"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, "MDOC:KVL02806"), std::string(text::Clip(text::TrimLeft(Format(kToday + 30, Picture::Of("@d6b"))))));
  KVL_OK(server->SetCheck(kAdd, "¿ Dólares ?", true));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(StateOf(kAdd, "MDOC:KVL02811").disabled) << "no rate yet: the switch waits for it";
  EXPECT_FALSE(StateOf(kAdd, "MDOC:KVL02812").disabled);
  EXPECT_TRUE(server->HasFocus(kAdd, "MDOC:KVL02812"));
  KVL_OK(server->Type(kAdd, "MDOC:KVL02812", "17.25"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(StateOf(kAdd, "MDOC:KVL02811").disabled);

  KVL_OK(server->Press(kAdd, "&Cancela"));
  Box("Yes");
  ASSERT_TRUE(Ended());
}

// A driver the licence checks refuse: the box, then the entry empty with the
// focus put on it; an accepted driver stays and the focus is left where it was.
TEST_F(WaybillFormTest, ARefusedDriverEmptiesTheEntryAndKeepsTheFocus) {
  Store(Access::KVL03000, [] { CTRA.KVL03005 = 1; });
  Store(Access::KVL03600, [] {
    TOPE.KVL03601 = 6;
    TOPE.KVL03402 = "DADO DE BAJA";
    TOPE.KVL03630 = kToday;
  });
  Store(Access::KVL03600, [] {
    TOPE.KVL03601 = 7;
    TOPE.KVL03402 = "VIGENTE";
    TOPE.KVL03630 = kToday + 1;
  });
  StoreType({.code = "CP", .counter = 1});
  OpenAndWait(kAdd, Request::Insert);
  ASSERT_TRUE(server->HasFocus(kAdd, kTypeList));

  KVL_OK(server->Type(kAdd, "LOC:OPERADOR", "7"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->PendingMessage());
  EXPECT_EQ(Shown(kAdd, "LOC:OPERADOR"), "7");
  EXPECT_TRUE(server->HasFocus(kAdd, kTypeList)) << "accepted: not selected again";

  KVL_OK(server->Type(kAdd, "LOC:OPERADOR", "6"));
  ASSERT_TRUE(server->WaitDialog());
  EXPECT_EQ(Box().text, "Verifique la fecha de baja del operador . . . ");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, "LOC:OPERADOR"), "");
  EXPECT_TRUE(server->HasFocus(kAdd, "LOC:OPERADOR"));

  KVL_OK(server->Press(kAdd, "&Cancela"));
  ASSERT_TRUE(server->Settle());
  if (server->PendingMessage()) Box("Yes");
  ASSERT_TRUE(Ended());
}

// --- Lines edited in place --------------------------------------------------------------

// A goods line added in place: its weight gives the estimated weight, the
// lines counted; a charge changed: the charges summed; the document type's
// limit of lines refuses more; the save writes the lines with the document
// and the save hook runs inside it.
TEST_F(WaybillFormTest, LinesEditedInPlaceKeepTheirTotals) {
  StoreType({.code = "CP", .lines = 2});
  StoreDoc({.goods = {"Cemento"}, .charges = {{1, "80"}, {2, "20"}}});
  bool within = false;
  waybill::Seams().saveWithin = [&within](waybill::WaybillSets& s, SaveFailure&) {
    within = s.loc.RENTOTAL == 2;
    return true;
  };
  OpenAndWait(kChange, Request::Change, "CP", 7);
  EXPECT_EQ(Shown(kChange, "LOC:TCONCEPTO"), "100.00");
  KVL_OK(server->Press(kChange, "?VISTADETALLE:Agrega"));
  KVL_OK(server->Type(kChange, "?EdCantidad", "4"));
  KVL_OK(server->Type(kChange, "?EdContiene", "Varilla"));
  KVL_OK(server->Type(kChange, "?EdPeso", "1000"));
  EXPECT_EQ(Shown(kChange, "?EdPesoEst"), "250.00") << "weight / quantity once the weight is left";
  KVL_OK(server->Key(kChange, ui::key::Enter, "?EdFlete"));
  ASSERT_TRUE(server->Settle());
  ASSERT_EQ(server->RowCount(kChange, kGoods), 2);
  EXPECT_EQ(GoodsCell(kChange, 2, 8), "Varilla");
  EXPECT_EQ(GoodsCell(kChange, 2, 11), "250.00");
  EXPECT_EQ(Shown(kChange, "LOC:RENTOTAL"), "2");

  KVL_OK(server->Press(kChange, "?VISTADETALLE:Agrega"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(StateOf(kChange, "?EdCantidad").hidden) << "two lines per document: no third";

  KVL_OK(server->PickRow(kChange, kCharges, 2));
  KVL_OK(server->Press(kChange, "?CHILDLIST:Modifica"));
  EXPECT_TRUE(StateOf(kChange, "?EdConcepto").hidden) << "a stored row keeps its concept";
  KVL_OK(server->Type(kChange, "?EdImporte", "45.50"));
  KVL_OK(server->Key(kChange, ui::key::Enter, "?EdImporte"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kChange, "LOC:TCONCEPTO"), "125.50");

  KVL_OK(server->Press(kChange, "?Acepta"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_TRUE(within);
  EXPECT_EQ(Stored(Access::KVL02910), 2);
  const auto amounts = Rows<std::string>(Access::KVL02820, KVL02820::FKID_DOCTO, [] { return VDOC.KVL02824.ToString(); });
  EXPECT_EQ(amounts, (std::vector<std::string>{"80.00", "45.50"}));
}

// The number cells of both line lists refuse what they cannot hold, each
// with its box and the focus kept; the rows abandoned and the form
// cancelled, the stored waybill keeps its lines.
TEST_F(WaybillFormTest, NumberCellsRefuseWhatTheyCannotHold) {
  StoreType({.code = "CP", .lines = 2});
  StoreDoc({.goods = {"Cemento"}, .charges = {{1, "80"}}});
  OpenAndWait(kChange, Request::Change, "CP", 7);
  KVL_OK(server->Press(kChange, "?VISTADETALLE:Agrega"));
  ExpectCellsRefuse(*server, kChange, {"?EdCantidad", "?EdPeso", "?EdCubicos", "?EdPesoEst", "?EdFlete"});
  KVL_OK(server->Key(kChange, ui::key::Esc, "?EdFlete"));
  KVL_OK(server->PickRow(kChange, kCharges, 1));
  KVL_OK(server->Press(kChange, "?CHILDLIST:Modifica"));
  ExpectCellsRefuse(*server, kChange, {"?EdImporte"});
  KVL_OK(server->Key(kChange, ui::key::Enter, "?EdImporte"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->PendingMessage());
  EXPECT_EQ(server->RowCount(kChange, kGoods), 1);
  KVL_OK(server->Press(kChange, "&Cancela"));
  if (server->PendingMessage()) Box("Yes");
  ASSERT_TRUE(Ended());
  EXPECT_EQ(Stored(Access::KVL02910), 1);
  const auto amounts = Rows<std::string>(Access::KVL02820, KVL02820::FKID_DOCTO, [] { return VDOC.KVL02824.ToString(); });
  EXPECT_EQ(amounts, (std::vector<std::string>{"80.00"}));
}

// A failed step of the save inside the transaction undoes it all and the
// form stays open.
TEST_F(WaybillFormTest, AFailedSaveStepKeepsNothing) {
  StoreType({.code = "CP"});
  StoreDoc({.goods = {"Cemento"}});
  waybill::Seams().saveWithin = [](waybill::WaybillSets&, SaveFailure& f) {
    f.text = "No se actualizo carta porte . . . ";
    return false;
  };
  OpenAndWait(kChange, Request::Change, "CP", 7);
  KVL_OK(server->PickRow(kChange, kGoods, 1));
  KVL_OK(server->Press(kChange, "?VISTADETALLE:Elimina"));
  Box("Yes");
  KVL_OK(server->Press(kChange, "?Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Box().text, "No se actualizo carta porte . . . ");
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kChange));
  EXPECT_EQ(Stored(Access::KVL02910), 1);
  KVL_OK(server->Press(kChange, "&Cancela"));
  Box("Yes");
  ASSERT_TRUE(Ended());
}

// --- Keys -----------------------------------------------------------------------------

// The window's keys on a stored waybill: F7 asks the permission (refused:
// the notice, nothing opens), its amounts give the total; F8's parameters
// wait for the save; a posting movement type stops F9 with its notice.
TEST_F(WaybillFormTest, WindowKeysOpenTheirDialogsWithPermission) {
  StoreType({.code = "CP"});
  StoreDoc({.goods = {"Cemento"}});
  bool allow = false;
  std::vector<std::string> asked, opened;
  waybill::WaybillSeams& seams = waybill::Seams();
  seams.permitted = [&](std::string_view option) {
    asked.emplace_back(option);
    return allow;
  };
  seams.taxes = [&](waybill::ModVariables& mod) {
    opened.push_back("taxes " + mod.IMPIVA.ToString());
    mod.IMPIVA = Money("16.00");
    mod.APORCENTAJES = 1;
  };
  seams.parameters = [&](waybill::ModVariables& mod) {
    opened.push_back("parameters " + std::to_string(mod.FECHA - kToday) + " " + std::to_string(mod.DCREDITO));
    mod.FECHA = kToday + 1;
    mod.CCAR = 5;
    mod.APARAMETROS = 1;
  };
  seams.editShipper = [&](waybill::ModVariables&) { opened.push_back("shipper"); };
  OpenAndWait(kChange, Request::Change, "CP", 7);
  const std::string kPolicy = "LOC:POLIZA";  // the folio is locked while changing

  KVL_OK(server->Key(kChange, ui::key::F(7), kPolicy));
  EXPECT_EQ(Box().text, "Verifique sus Permisos de Accesos...");
  allow = true;
  KVL_OK(server->Key(kChange, ui::key::F(7), kPolicy));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kChange, "MDOC:KVL02824"), "16.00");
  EXPECT_EQ(Shown(kChange, "MDOC:KVL02825"), "16.00") << "freight 0 + VAT typed";
  KVL_OK(server->Key(kChange, ui::key::F(8), kPolicy));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(asked, (std::vector<std::string>{"Importes de Impuestos", "Importes de Impuestos",
                                             "Parámetros de Documentos"}));
  const auto stored = [this] {
    return Rows<std::string>(Access::KVL02800, KVL02800::PKDOCUMENTO, [] {
      return std::to_string(MDOC.KVL02805 - kToday) + " " + std::to_string(MDOC.KVL02830);
    });
  };
  EXPECT_EQ(stored(), (std::vector<std::string>{"0 0"})) << "nothing written before the save";
  KVL_OK(server->Key(kChange, ui::key::F(9), kPolicy));
  EXPECT_EQ(Box().text, "El documento ya esta afectado a cuentas por cobrar ...");
  EXPECT_EQ(opened, (std::vector<std::string>{"taxes 0.00", "parameters 0 15"}));

  KVL_OK(server->Press(kChange, "?Acepta"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(stored(), (std::vector<std::string>{"1 5"}));
}

// The goods list's keys: F7 lays the detail text out again from line 2 on
// (line 1 and a line past the text untouched); F8 on a line without a route
// opens nothing.
TEST_F(WaybillFormTest, GoodsKeysRewriteTheDetailLines) {
  StoreType({.code = "CP"});
  StoreDoc({.goods = {"Cemento", "b", "c", "d", "Quinta"}});
  const std::string ten = "abcdefghij";
  std::string given;
  int trips = 0;
  waybill::Seams().lineDetail = [&](waybill::ModVariables& mod) {
    given = std::string(mod.RENGLONES.Clip());
    std::string text;
    for (int i = 0; i < 11; ++i) text += (i ? " " : "") + ten;
    mod.RENGLONES = text;
  };
  waybill::Seams().tripData = [&](waybill::WaybillSets&) { ++trips; };
  OpenAndWait(kChange, Request::Change, "CP", 7);
  KVL_OK(server->PickRow(kChange, kGoods, 1));
  KVL_OK(server->Key(kChange, ui::key::F(7), kGoods));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(given, "b c d Quinta");
  const std::string four = ten + " " + ten + " " + ten + " " + ten;
  const std::vector<std::string> expected{"Cemento", four, four, ten + " " + ten + " " + ten, "Quinta"};
  ASSERT_EQ(server->RowCount(kChange, kGoods), 5);
  for (int row = 1; row <= 5; ++row) EXPECT_EQ(GoodsCell(kChange, row, 8), expected[row - 1]) << row;
  KVL_OK(server->Key(kChange, ui::key::F(8), kGoods));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(trips, 0);
  KVL_OK(server->Press(kChange, "&Cancela"));
  Box("Yes");
  ASSERT_TRUE(Ended());
}

// What the window shows beside its keys follows the data: the collaborators'
// names as their keys change, "SI"/"NO" as the parameters change the
// printed and cancelled switches.
TEST_F(WaybillFormTest, ShownNamesAndSwitchesFollowTheData) {
  StoreType({.code = "CP"});
  StoreDoc({.collaborator = 3, .documented = 4, .printed = 1});
  for (const auto& [id, name] : {std::pair<ULONG, const char*>{3, "Ana Ruiz"}, {4, "Luis Peña"}})
    Store(Access::KVL01600, [id = id, name = name] {
      COL.KVL01601 = id;
      COL.KVL01602 = name;
      COL.KVL01604 = std::to_string(id);
    });
  waybill::WaybillSeams& seams = waybill::Seams();
  seams.permitted = [](std::string_view) { return true; };
  seams.parameters = [](waybill::ModVariables& mod) {
    mod.IMPRESO = 0;
    mod.CANCELA = 1;
    mod.APARAMETROS = 1;
  };
  OpenAndWait(kChange, Request::Change, "CP", 7);
  const auto shown = [this] {
    return Shown(kChange, "COL:KVL01602") + "|" + Shown(kChange, "ACOL:KVL01602") + "|" +
           Shown(kChange, "LOC:IMPRESO") + "|" + Shown(kChange, "LOC:CANCELA");
  };
  EXPECT_EQ(shown(), "Ana Ruiz|Luis Peña|SI|NO");
  KVL_OK(server->PickTab(kChange, "&2) Datos Adicionales y Descuentos"));
  KVL_OK(server->Type(kChange, "MDOC:KVL02809", "4"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(shown(), "Luis Peña|Luis Peña|SI|NO");
  KVL_OK(server->Key(kChange, ui::key::F(8), "MDOC:KVL02809"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(shown(), "Luis Peña|Luis Peña|NO|SI");
  KVL_OK(server->Press(kChange, "&Cancela"));
  Box("Yes");
  ASSERT_TRUE(Ended());
}

// F9, F10, F11 on the goods list price the selected line (after their
// question) per trip, per ton and per package; the other line and the
// totals follow.
TEST_F(WaybillFormTest, GoodsFeeKeysPriceTheSelectedLine) {
  StoreType({.code = "CP"});
  StoreDoc({.goods = {"Otra"}});
  Store(Access::KVL03400, [] {
    RUTA.KVL03401 = 4;
    RUTA.KVL03402 = "Monterrey - Saltillo";
    RUTA.KVL03408 = Decimal<7, 2>("150.00");
    RUTA.KVL03409 = Money("900.00");
  });
  Store(Access::KVL02400, [] {
    TEMB.KVL02401 = 2;
    TEMB.KVL02402 = "Tarima";
    TEMB.KVL02404 = Decimal<7, 2>("25.00");
  });
  Store(Access::KVL02910, [] {
    DCPOR.KVL02911 = "CP";
    DCPOR.KVL02912 = 7;
    DCPOR.KVL02913 = 2;
    DCPOR.KVL02914 = "Varilla";
    DCPOR.KVL02915 = Decimal<11, 3>("3");
    DCPOR.KVL02916 = 2;
    DCPOR.KVL02917 = Decimal<11, 3>("2000");
    DCPOR.KVL02921 = 4;
  });
  OpenAndWait(kChange, Request::Change, "CP", 7);
  ASSERT_EQ(server->RowCount(kChange, kGoods), 2);
  const struct {
    int key;
    const char* question;
    const char* freight;
  } cases[] = {{9, "¿ Desea cuota por viaje ?", "900.00"},
               {10, "¿ Desea cuota por tonelada ?", "300.00"},
               {11, "¿ Desea cuota por embalaje ?", "75.00"}};
  for (const auto& c : cases) {
    KVL_OK(server->PickRow(kChange, kGoods, 2));
    KVL_OK(server->Key(kChange, ui::key::F(c.key), kGoods));
    EXPECT_EQ(Box("Yes").text, c.question);
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(GoodsCell(kChange, 2, 12), c.freight) << c.key;
    EXPECT_EQ(GoodsCell(kChange, 1, 12), "") << c.key;
    EXPECT_EQ(Shown(kChange, "MDOC:KVL02821"), c.freight) << c.key;
    EXPECT_EQ(Shown(kChange, "MDOC:KVL02825"), c.freight) << c.key;
  }
  KVL_OK(server->Press(kChange, "&Cancela"));
  Box("Yes");
  ASSERT_TRUE(Ended());
  EXPECT_EQ((Rows<std::string>(Access::KVL02910, KVL02910::PKDETALLE,
                               [] { return DCPOR.KVL02920.ToString(); })),
            (std::vector<std::string>{"0.00", "0.00"}))
      << "cancelling keeps nothing";
}

// F10 and F11 on the window open the stored consignee's and the client's
// dialogs as the form is wired.
TEST_F(WaybillFormTest, WindowPartyKeysOpenTheWiredDialogs) {
  StoreType({.code = "CP"});
  StoreDoc({});
  const waybill::WaybillSeams wired = waybill::WiredSeams();
  waybill::Seams().editConsignee = wired.editConsignee;
  waybill::Seams().editClient = wired.editClient;
  OpenAndWait(kChange, Request::Change, "CP", 7);
  for (const auto& [key, dialog] : {std::pair<int, const char*>{10, "Modifica Destinatario"}, {11, "Captura Cliente"}}) {
    KVL_OK(server->Key(kChange, ui::key::F(key), "LOC:POLIZA"));
    ASSERT_TRUE(server->WaitWindow(dialog)) << dialog;
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Press(dialog, "&Cancela"));
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(server->IsOpen(dialog)) << dialog;
    EXPECT_TRUE(server->IsOpen(kChange)) << dialog;
  }
  KVL_OK(server->Press(kChange, "&Cancela"));
  while (server->PendingMessage()) Box("Yes");
  ASSERT_TRUE(Ended());
}

// F8's cancellation data reach the electronic-invoice row only when the
// dialog was accepted and the form saved.
TEST_F(WaybillFormTest, CancellationDataWaitForTheSave) {
  StoreType({.code = "CP"});
  StoreDoc({});
  Store(Access::KVL02860, [] {
    FEDOC.KVL02861 = "CP";
    FEDOC.KVL02862 = 7;
    FEDOC.KVL02863 = 900;
  });
  bool acceptDialog = false;
  waybill::WaybillSeams& seams = waybill::Seams();
  seams.saveWithin = waybill::WiredSeams().saveWithin;
  seams.permitted = [](std::string_view) { return true; };
  seams.parameters = [&acceptDialog](waybill::ModVariables& mod) {
    mod.FCANCELA = kToday;
    mod.HCANCELA = 4320001;  // 12:00:00
    mod.MCANCELA = "Error de captura";
    mod.APARAMETROS = acceptDialog ? 1 : 0;
  };
  const auto invoice = [this] {
    return Rows<std::string>(Access::KVL02860, KVL02860::PKID_DOCUMENTO, [] {
      return std::to_string(FEDOC.KVL02870) + " " + std::to_string(FEDOC.KVL02871) + " " +
             std::string(text::Clip(FEDOC.KVL02872.View()));
    });
  };
  const struct {
    bool accept, save;
    const char* stored;
  } cases[] = {{true, false, "0 0 "}, {false, true, "0 0 "}, {true, true, "80000 4320001 Error de captura"}};
  for (const auto& c : cases) {
    acceptDialog = c.accept;
    OpenAndWait(kChange, Request::Change, "CP", 7);
    KVL_OK(server->Key(kChange, ui::key::F(8), "LOC:POLIZA"));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(invoice(), (std::vector<std::string>{"0 0 "})) << "nothing before the save";
    if (c.save) {
      KVL_OK(server->Press(kChange, "?Acepta"));
    } else {
      KVL_OK(server->Press(kChange, "&Cancela"));
      while (server->PendingMessage()) Box("Yes");
    }
    ASSERT_TRUE(Ended());
    EXPECT_EQ(invoice(), (std::vector<std::string>{c.stored})) << c.accept << c.save;
  }
}

// A date or a number the form's entries cannot hold is refused as it is
// typed, with what the entry's picture takes; the focus stays on the entry
// and the "?Acepta" that left it saves nothing, so the document is never
// stored with the kept value in place of the one typed. A good value after
// the bad ones is taken and saved.
TEST_F(WaybillFormTest, AnEntryThatRefusesItsValueKeepsTheFocusAndTheSaveWaits) {
  StoreType({.code = "CP"});
  StoreDoc({});
  waybill::WaybillSeams& seams = waybill::Seams();
  seams.saveWithin = waybill::WiredSeams().saveWithin;
  seams.permitted = [](std::string_view) { return true; };
  const auto stored = [this] {
    std::vector<std::string> rows = Rows<std::string>(Access::KVL02800, KVL02800::PKDOCUMENTO, [] {
      return std::to_string(MDOC.KVL02805) + " " + std::to_string(MDOC.KVL02806) + " " +
             std::to_string(MDOC.KVL02832);
    });
    return rows.empty() ? std::string() : rows.front();
  };
  const std::string before = stored();
  ASSERT_EQ(before, std::to_string(kToday) + " " + std::to_string(kToday + 15) + " 0");
  const std::string date = "Escriba una fecha válida: dd/mm/aaaa.";
  const std::string fortyDigits(40, '7');
  const struct {
    const char* entry;
    std::string typed;
    std::string hint;
  } cases[] = {
      {"MDOC:KVL02805", "31/02/2026", date},
      {"MDOC:KVL02805", "00/00/0000", date},
      {"MDOC:KVL02806", "99/99/9999", date},
      {"MDOC:KVL02805", "-5/1/2026", date},
      {"MDOC:KVL02832", "-5", "Escriba un número sin signo de hasta 3 cifras."},
      {"MDOC:KVL02832", fortyDigits, "Escriba un número sin signo de hasta 3 cifras."},
      {"LOC:VALOR", fortyDigits, "Escriba un número de hasta 9 enteros y 2 decimales."},
      {"LOC:DIAS", "1" + fortyDigits, "Escriba un número de hasta 4 cifras."},
  };
  OpenAndWait(kChange, Request::Change, "CP", 7);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.entry) + " " + c.typed);
    const std::string kept = text::Trimmed(server->Text(kChange, c.entry).text);
    KVL_OK(server->TypeAndPress(kChange, c.entry, c.typed, "?Acepta"));
    const std::optional<ui::ShownMessage> box = server->PendingMessage();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, "Valor no válido");
    EXPECT_EQ(box->text, "El valor \"" + c.typed + "\" no es válido para este campo.\n" + c.hint + "\n" +
                             (kept.empty() ? std::string("El campo queda vacío.") : "Se conserva \"" + kept + "\"."));
    KVL_OK(server->Answer("OK"));
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(server->PendingMessage()) << server->PendingMessage()->text;
    EXPECT_TRUE(server->IsOpen(kChange)) << "the press that left the entry saved nothing";
    EXPECT_TRUE(server->HasFocus(kChange, c.entry));
    EXPECT_EQ(text::Trimmed(server->Text(kChange, c.entry).text), kept);
    EXPECT_EQ(stored(), before);
  }
  const LONG day = DateFromYmd(Ymd{2026, 1, 5});
  KVL_OK(server->TypeAndPress(kChange, "MDOC:KVL02805", "5/1/2026", "?Acepta"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(stored(), std::to_string(day) + " " + std::to_string(kToday + 15) + " 0");
}

// --- The whole road -----------------------------------------------------------------

// The form as a list opens it, every piece wired: a certified type, two
// catalog clients, a route, a unit with its driver and trailer. The steps
// after the commit record what they were called with.
class WaybillRoadTest : public WaybillFormTest {
 protected:
  void SetUp() override {
    WaybillFormTest::SetUp();
    waybill::Seams() = waybill::WiredSeams();
    kept_ = waybill::InstalledAfterSaveProcedures();
    waybill::AfterSaveProcedures& after = waybill::InstalledAfterSaveProcedures();
    after.generaCFD = [this](std::string_view type, LONG first, LONG last) {
      sealed.push_back(std::string(type) + " " + std::to_string(first) + "-" + std::to_string(last));
    };
    after.llenadoDoctos = {};
    after.afectaDoctos = [this](std::string_view type, ULONG first, ULONG last, LONG from, LONG to) {
      posted.push_back(std::string(type) + " " + std::to_string(first) + "-" + std::to_string(last) + " " +
                       std::to_string(from) + "-" + std::to_string(to));
    };
    after.afectaCartera = {};
    StoreType({.code = "CF", .counter = 41, .concepts = {1}, .certificate = "cf.cer", .validTo = kToday + 100,
               .posts = 1});
    Store(Access::KVL01200, [] {
      CCIU.KVL01201 = 1;
      CCIU.KVL01202 = "Monterrey";
    });
    for (const auto& [number, name] : {std::pair<ULONG, const char*>{10, "Aceros del Norte"}, {20, "Vidrios Saltillo"}})
      Store(Access::KVL00100, [number = number, name = name] {
        CTE.KVL00101 = number;
        CTE.KVL00102 = name;
        CTE.KVL00106 = "Av. Juárez";
        CTE.KVL00109 = 1;
        CTE.KVL00103 = "Persona Moral";
      });
    Store(Access::KVL03400, [] {
      RUTA.KVL03401 = 4;
      RUTA.KVL03402 = "Monterrey - Saltillo";
      RUTA.KVL03408 = Decimal<7, 2>("150.00");
      RUTA.KVL03409 = Money("9000.00");
    });
    Store(Access::KVL03210, [] {
      UNI.KVL03211 = 5;
      UNI.KVL03212 = "ECO-5";
    });
    Store(Access::KVL03600, [] {
      TOPE.KVL03601 = 6;
      TOPE.KVL03402 = "OPERADOR 6";
    });
    Store(Access::KVL03310, [] {
      REM.KVL03311 = 31;
      REM.KVL03312 = "CAJA 31";
    });
  }
  void TearDown() override {
    waybill::InstalledAfterSaveProcedures() = kept_;
    WaybillFormTest::TearDown();
  }

  // Everything a user gives a new waybill, up to pressing "&Acepta".
  void Capture(const char* offered = "42") {
    OpenAndWait(kAdd, Request::Insert);
    EXPECT_EQ(Shown(kAdd, kFolio), offered) << "the type's counter + 1";
    for (const auto& [entry, dialog, name] :
         {std::tuple<const char*, const char*, const char*>{"MOD:NORIGEN", "Captura Remitente", "Aceros del Norte"},
          {"MOD:NDESTINO", "Captura Destinatario", "Vidrios Saltillo"}}) {
      KVL_OK(server->Type(kAdd, entry, entry == std::string("MOD:NORIGEN") ? "10" : "20"));
      ASSERT_TRUE(server->WaitWindow(dialog)) << dialog;
      ASSERT_TRUE(server->Settle());
      EXPECT_EQ(Shown(dialog, entry == std::string("MOD:NORIGEN") ? "MOD:RAZON" : "MOD:DRAZON"), name)
          << "the catalog's data";
      KVL_OK(server->Press(dialog, "&Acepta"));
      ASSERT_TRUE(server->Settle());
    }
    KVL_OK(server->PickEntry(kAdd, "LOC:COBRAR", "Destinatario"));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Type(kAdd, "LOC:RUTA", "4"));
    ASSERT_TRUE(server->Settle());
    for (const auto& [entry, key] : {std::pair<const char*, const char*>{"LOC:UNIDAD", "5"},
                                     {"LOC:OPERADOR", "6"}, {"LOC:REMUNO", "31"}}) {
      KVL_OK(server->Type(kAdd, entry, key));
      ASSERT_TRUE(server->Settle());
      while (server->PendingMessage()) Box();  // a crew notice does not stop the capture
    }
    KVL_OK(server->Press(kAdd, "?VISTADETALLE:Agrega"));
    KVL_OK(server->Type(kAdd, "?EdCantidad", "4"));
    KVL_OK(server->Type(kAdd, "?EdContiene", "Varilla"));
    KVL_OK(server->Type(kAdd, "?EdPeso", "1000"));
    KVL_OK(server->Key(kAdd, ui::key::Enter, "?EdFlete"));
    ASSERT_TRUE(server->Settle());
    ASSERT_EQ(server->RowCount(kAdd, kGoods), 1);
  }
  void Exec(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder + "Kavrel.db").c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string text = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << text;
  }
  std::int64_t StoredDocumentRows() {
    std::int64_t rows = 0;
    for (AccessRef t : {Access::KVL02800, Access::KVL02910, Access::KVL02820, Access::KVL02830, Access::KVL02840,
                        Access::KVL02860})
      rows += Stored(t);
    return rows;
  }
  ULONG Counter() {
    const auto counters = Rows<ULONG>(Access::KVL02100, KVL02100::PKID_TIPODOCTO, [] { return TDOC.KVL02105; });
    return counters.empty() ? 0 : counters.front();
  }

  std::vector<std::string> sealed, posted;

 private:
  waybill::AfterSaveProcedures kept_;
};

TEST_F(WaybillRoadTest, ANewCertifiedWaybillIsSavedWhole) {
  Capture();
  const std::size_t opened = server->Opened().size();
  KVL_OK(server->Press(kAdd, "?Acepta"));
  ASSERT_TRUE(server->WaitDialog());
  EXPECT_EQ(Box("Yes").text, "Esta seguro que desea grabar el comprobante fiscal digital ?");
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Completed);
  // A small window says which lines are being written.
  EXPECT_EQ(SmallWindowsSince(*server, opened), (std::vector<std::string>{"Grabando Conceptos de Venta...", "Grabando Clasificadores...",
                                              "Grabando detalle carta porte"}));

  const auto headers = Rows<std::string>(Access::KVL02800, KVL02800::PKDOCUMENTO, [] {
    return std::string(MDOC.KVL02801.Clip()) + " " + std::to_string(MDOC.KVL02802) + " client " +
           std::to_string(MDOC.KVL02803) + " " + MDOC.KVL02821.ToString();
  });
  EXPECT_EQ(headers, (std::vector<std::string>{"CF 42 client 10 9000.00"}))
      << "the consignee pays: the header's client is the shipper";
  const auto goods = Rows<std::string>(Access::KVL02910, KVL02910::FKID_DOCUMENTO,
                                       [] { return std::string(DCPOR.KVL02914.Clip()); });
  EXPECT_EQ(goods, (std::vector<std::string>{"Varilla"}));
  const auto parties = Rows<std::string>(Access::KVL02840, KVL02840::PKENCABEZADO, [] {
    return std::string(ENCA.KVL02843.Clip()) + " " + std::string(ENCA.KVL02844.Clip());
  });
  EXPECT_EQ(parties, (std::vector<std::string>{"Destino Vidrios Saltillo", "Origen Aceros del Norte"}));
  const auto waybill = Rows<std::string>(Access::KVL02830, KVL02830::PKID_DOCUMENTO, [] {
    return std::to_string(CPOR.KVL02833) + ">" + std::to_string(CPOR.KVL02834) + " route " +
           std::to_string(CPOR.KVL02844) + " unit " + std::to_string(CPOR.KVL02838) + " driver " +
           std::to_string(CPOR.KVL02843) + " trailer " + std::to_string(CPOR.KVL02839) + " " +
           std::string(CPOR.KVL02847.Clip());
  });
  EXPECT_EQ(waybill, (std::vector<std::string>{"10>20 route 4 unit 5 driver 6 trailer 31 Destinatario"}));
  EXPECT_EQ(Stored(Access::KVL02860), 1) << "the electronic-invoice row";
  EXPECT_EQ(Counter(), 42u);
  EXPECT_EQ(sealed, (std::vector<std::string>{"CF 42-42"}));
  EXPECT_EQ(posted, (std::vector<std::string>{"CF 42-42 " + std::to_string(kToday) + "-" + std::to_string(kToday)}));
}

// Another station took the folio typed by hand meanwhile: the box names the
// next one, the form stays open with it and nothing of this document is
// stored.
TEST_F(WaybillRoadTest, ATakenFolioIsReplacedAndNothingSaved) {
  Capture();
  StoreDoc({.type = "CF", .folio = 42});
  StoreDoc({.type = "CF", .folio = 43});
  KVL_OK(server->Type(kAdd, kFolio, "43"));
  ASSERT_TRUE(server->Settle());
  const std::int64_t before = StoredDocumentRows();
  KVL_OK(server->Press(kAdd, "?Acepta"));
  ASSERT_TRUE(server->WaitDialog());
  EXPECT_EQ(Box("Yes").text, "Esta seguro que desea grabar el comprobante fiscal digital ?");
  ASSERT_TRUE(server->WaitDialog());
  EXPECT_EQ(Box().text, "El folio ya está registrado:  CF      43\n Folio Nuevo:         CF      44");
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kAdd));
  EXPECT_EQ(Shown(kAdd, kFolio), "44");
  EXPECT_TRUE(server->HasFocus(kAdd, kFolio));
  EXPECT_EQ(StoredDocumentRows(), before);
  EXPECT_EQ(Counter(), 41u);
  EXPECT_TRUE(sealed.empty());
  KVL_OK(server->Press(kAdd, "&Cancela"));
  Box("Yes");
  ASSERT_TRUE(Ended());
}

// Another station takes the folio of a new waybill meanwhile. The folio the
// form offered: the save takes the next free one without a box, sealed and
// posted under it. A folio typed by hand, taken after "&Acepta" checked it:
// one box with the folio and its replacement, which the folio entry then
// shows with the focus; the next press saves even when another station took
// that one too, without a second box.
TEST_F(WaybillRoadTest, AFolioTakenMeanwhileIsToldOnlyWhenTypedAndOnlyOnce) {
  static std::atomic<ULONG> takenAfterTheChecks{0};
  takenAfterTheChecks = 0;
  waybill::Seams().completionChecks = [](waybill::WaybillSets& s) {
    if (!waybill::WiredSeams().completionChecks(s)) return false;
    if (const ULONG folio = takenAfterTheChecks.exchange(0))
      std::thread([folio] {  // another station, with its own buffers
        DictionaryInit();
        EXPECT_EQ(Access::KVL02800->TryOpen(), Level::Benign);
        Access::KVL02800->ClearBuffer();
        MDOC.KVL02801 = "CF";
        MDOC.KVL02802 = folio;
        EXPECT_EQ(Access::KVL02800->TryInsert(), Level::Benign);
        DictionaryKill();
      }).join();
    return true;
  };
  Capture();
  StoreDoc({.type = "CF", .folio = 42});
  KVL_OK(server->Press(kAdd, "?Acepta"));
  ASSERT_TRUE(server->WaitDialog());
  EXPECT_EQ(Box("Yes").text, "Esta seguro que desea grabar el comprobante fiscal digital ?");
  ASSERT_TRUE(Ended());
  EXPECT_FALSE(server->PendingMessage()) << "no box for the folio offered";
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(sealed, (std::vector<std::string>{"CF 43-43"})) << "sealed under the folio taken";
  EXPECT_EQ(Counter(), 43u);

  Capture("44");
  KVL_OK(server->Type(kAdd, kFolio, "50"));
  ASSERT_TRUE(server->Settle());
  takenAfterTheChecks = 50;
  KVL_OK(server->Press(kAdd, "?Acepta"));
  ASSERT_TRUE(server->WaitDialog());
  EXPECT_EQ(Box("Yes").text, "Esta seguro que desea grabar el comprobante fiscal digital ?");
  ASSERT_TRUE(server->WaitDialog());
  const ui::ShownMessage box = Box();
  EXPECT_EQ(box.text, "El folio ya está registrado:  CF      50\n Folio Nuevo:         CF      51");
  EXPECT_EQ(box.caption, "A V I S O");
  EXPECT_EQ(box.icon, ui::MessageIcon::Asterisk) << "as the checks show it";
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kAdd));
  EXPECT_EQ(Shown(kAdd, kFolio), "51");
  EXPECT_TRUE(server->HasFocus(kAdd, kFolio));
  EXPECT_EQ(Counter(), 43u) << "nothing of the refused save";
  StoreDoc({.type = "CF", .folio = 51});
  KVL_OK(server->Press(kAdd, "?Acepta"));
  ASSERT_TRUE(server->WaitDialog());
  EXPECT_EQ(Box("Yes").text, "Esta seguro que desea grabar el comprobante fiscal digital ?");
  ASSERT_TRUE(Ended());
  EXPECT_FALSE(server->PendingMessage()) << "no second box";
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(sealed, (std::vector<std::string>{"CF 43-43", "CF 52-52"}));
  EXPECT_EQ(Counter(), 52u);
}

// A write refused in the middle of the save (the waybill data) undoes the
// header, lines, parties and counter; the form stays open with its data.
TEST_F(WaybillRoadTest, AWriteRefusedMidSaveKeepsNothing) {
  Capture();
  Exec("CREATE TRIGGER refused BEFORE INSERT ON KVL02830 BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  KVL_OK(server->Key(kAdd, ui::key::Enter, "LOC:POLIZA"));  // Enter presses "&Acepta"
  ASSERT_TRUE(server->WaitDialog());
  Box("Yes");
  ASSERT_TRUE(server->WaitDialog());
  // The form's own words, the storage's reason beside them.
  EXPECT_EQ(Box().text, "No se actualizo carta porte . . . \n\nLlave duplicada");
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kAdd));
  EXPECT_EQ(StoredDocumentRows(), 0);
  EXPECT_EQ(Counter(), 41u);
  EXPECT_TRUE(sealed.empty());
  EXPECT_TRUE(posted.empty());
  EXPECT_EQ(server->RowCount(kAdd, kGoods), 1);
  Exec("DROP TRIGGER refused");
  KVL_OK(server->Press(kAdd, "&Cancela"));
  Box("Yes");
  ASSERT_TRUE(Ended());
}

// --- The enquiry copy ---------------------------------------------------------------

class WaybillEnquiryTest : public WaybillRoadTest {
 protected:
  // A certified waybill captured and saved whole by the capture form; the
  // enquiry copy then opens on it.
  void SetUp() override {
    WaybillRoadTest::SetUp();
    Capture();
    KVL_OK(server->Press(kAdd, "?Acepta"));
    ASSERT_TRUE(server->WaitDialog());
    Box("Yes");
    ASSERT_TRUE(Ended());
    ASSERT_EQ(response, Response::Completed);
    sealed.clear();
    posted.clear();
    Store(Access::KVL02820, [] {
      VDOC.KVL02821 = "CF";
      VDOC.KVL02822 = 42;
      VDOC.KVL02823 = 1;
      VDOC.KVL02824 = Money("80");
    });
    stored = DocumentRows();
    form = &ConsultaCartaPorteForm;
  }
  // The stored rows of every table of a document, as text to compare.
  std::string DocumentRows() {
    std::string rows;
    const auto add = [&rows](const std::vector<std::string>& part) {
      for (const std::string& r : part) rows += r + "\n";
    };
    add(Rows<std::string>(Access::KVL02800, KVL02800::PKDOCUMENTO, [] {
      return std::string(MDOC.KVL02801.Clip()) + " " + std::to_string(MDOC.KVL02802) + " " +
             std::to_string(MDOC.KVL02803) + " " + MDOC.KVL02825.ToString() + " " + std::to_string(MDOC.KVL02805) +
             " " + std::to_string(MDOC.KVL02828) + std::to_string(MDOC.KVL02830);
    }));
    add(Rows<std::string>(Access::KVL02910, KVL02910::FKID_DOCUMENTO, [] {
      return std::string(DCPOR.KVL02914.Clip()) + " " + DCPOR.KVL02920.ToString();
    }));
    add(Rows<std::string>(Access::KVL02820, KVL02820::FKID_DOCTO, [] {
      return std::to_string(VDOC.KVL02823) + " " + VDOC.KVL02824.ToString();
    }));
    add(Rows<std::string>(Access::KVL02840, KVL02840::PKENCABEZADO,
                          [] { return std::string(ENCA.KVL02843.Clip()) + " " + std::string(ENCA.KVL02844.Clip()); }));
    add(Rows<std::string>(Access::KVL02830, KVL02830::PKID_DOCUMENTO, [] {
      return std::to_string(CPOR.KVL02833) + ">" + std::to_string(CPOR.KVL02834) + " " + std::string(CPOR.KVL02847.Clip());
    }));
    add(Rows<std::string>(Access::KVL02860, KVL02860::PKID_DOCUMENTO,
                          [] { return std::string(FEDOC.KVL02861.Clip()) + " " + std::to_string(FEDOC.KVL02862); }));
    return rows + "counter " + std::to_string(Counter());
  }
  std::string stored;
};

// The enquiry shows the stored waybill with its parties and lines, on four
// tabs with the parameters on the second, the streets as stored, no FULL
// switch, no cancellation and no electronic-invoice data; every field is
// read-only and closing asks nothing, writes nothing and runs no step of a
// save.
TEST_F(WaybillEnquiryTest, ViewShowsTheStoredWaybillAndChangesNothing) {
  OpenAndWait(kView, Request::View, "CF", 42);
  for (const auto& [control, value] : {std::pair<const char*, const char*>{"MDOC:KVL02801", "CF"},
                                       {kFolio.c_str(), "42"},
                                       {"MOD:NORIGEN", "10"},
                                       {"MOD:RAZON", "Aceros del Norte"},
                                       {"MOD:DIRECCION1", "Av. Juárez"},
                                       {"MOD:NDESTINO", "20"},
                                       {"MOD:DRAZON", "Vidrios Saltillo"},
                                       {"MOD:DDIRECCION1", "Av. Juárez"},
                                       {"LOC:COBRAR", "Destinatario"},
                                       {"LOC:RUTA", "4"},
                                       {"LOC:UNIDAD", "5"},
                                       {"LOC:REMUNO", "31"}})
    EXPECT_EQ(Shown(kView, control), value) << control;
  EXPECT_EQ(server->RowCount(kView, kGoods), 1);
  EXPECT_EQ(GoodsCell(kView, 1, 8), "Varilla");
  EXPECT_EQ(server->RowCount(kView, kCharges), 1);
  EXPECT_EQ(Shown(kView, "LOC:TCONCEPTO"), "80.00");
  EXPECT_EQ(Items(kView, "LOC:TIPODOCTO"), (std::vector<std::string>{"CF"})) << "every type, in key order";

  const std::optional<ui::WindowModel> m = server->Snapshot(kView);
  ASSERT_TRUE(m);
  std::vector<std::string> tabs, uses, texts;
  ui::ForEachControl(*m, [&](const ui::Control& c) {
    if (c.kind == ui::ControlKind::Tab) tabs.push_back(c.text);
    if (!c.use.empty()) uses.push_back(c.use);
    texts.push_back(c.text);
    return true;
  });
  EXPECT_EQ(tabs, (std::vector<std::string>{"&1) Datos Generales", "&2) Datos Adicionales y Descuentos",
                                            "&3) Clasificadores", "&4) Datos de Cliente"}));
  for (const char* absent : {"MDOC:KVL02829", "MOD:DIREC1", "MOD:DIREC2", "LOC:KVL02870", "LOC:KVL02871",
                             "LOC:KVL02872", "LOC:KVL02868", "LOC:KVL02869"})
    EXPECT_EQ(std::count(uses.begin(), uses.end(), absent), 0) << absent;
  for (const char* absent : {"Tarifas FULL", "Cancelación:", "Hora:", "Motivo:"})
    EXPECT_EQ(std::count(texts.begin(), texts.end(), absent), 0) << absent;
  for (const char* present : {"Parámetros del Documento", "Cuentas por Cobrar:", "Informe de Viaje:", "Referencia:"})
    EXPECT_EQ(std::count(texts.begin(), texts.end(), present), 1) << present;
  for (const char* entry : {"MDOC:KVL02805", "MDOC:KVL02802", "LOC:POLIZA", "MOD:NORIGEN", "MDOC:KVL02830"})
    EXPECT_TRUE(StateOf(kView, entry).readOnly) << entry;
  for (const char* off : {"LOC:TIPODOCTO", "?VISTADETALLE:Agrega", "?CHILDLIST:Elimina", "?Cliente"})
    EXPECT_TRUE(StateOf(kView, off).disabled) << off;

  KVL_OK(server->Key(kView, ui::key::Esc, "MDOC:KVL02805"));
  ASSERT_TRUE(Ended());
  EXPECT_FALSE(server->PendingMessage()) << "no question on closing";
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_EQ(DocumentRows(), stored);
  EXPECT_TRUE(sealed.empty());
  EXPECT_TRUE(posted.empty());
}

// Insert, change and delete are refused with the file layer's message before
// the window takes an event; the form ends cancelled and nothing changes.
TEST_F(WaybillEnquiryTest, OtherRequestsAreRefused) {
  struct Case {
    BYTE request;
    const char* text;
  };
  for (const Case& c : {Case{Request::Insert, "Esta forma no puede ser usada para agregar un registro"},
                        Case{Request::Change, "Esta forma no puede ser usada para modificar un registro"},
                        Case{Request::Delete, "Esta forma no puede ser usada para eliminar un registro"}}) {
    SCOPED_TRACE(c.text);
    Open(c.request, "CF", 42);
    ASSERT_TRUE(server->WaitDialog());
    const ui::ShownMessage box = Box();
    EXPECT_EQ(box.caption, "Operación Inválida");
    EXPECT_EQ(box.text, c.text);
    ASSERT_TRUE(Ended());
    EXPECT_EQ(response, Response::Cancelled);
    EXPECT_FALSE(server->IsOpen(kView));
    EXPECT_FALSE(server->PendingMessage()) << "no confirmation follows";
    EXPECT_EQ(DocumentRows(), stored);
  }
}

// The goods' detail text laid out again on lines of up to 50 characters.
TEST(WaybillDetailLines, WordsFillLinesTwoToTen) {
  const std::string ten = "abcdefghij";
  std::string eleven;
  for (int i = 0; i < 11; ++i) eleven += (i ? " " : "") + ten;
  const std::string fifty(50, 'x');
  const struct {
    const char* what;
    std::string text;
    std::vector<std::string> lines;  // 1 to 10, trailing blanks left out
  } cases[] = {
      {"eleven words of ten", eleven,
       {ten + " " + ten + " " + ten + " " + ten, ten + " " + ten + " " + ten + " " + ten, ten + " " + ten + " " + ten}},
      {"runs of spaces give nothing", "  uno   dos  ", {"uno dos"}},
      {"a word of fifty fills a line", fifty + " y", {fifty, "y"}},
      {"a longer word is cut", fifty + "zz", {fifty}},
      {"beyond ten lines is dropped", [&] {
         std::string t;
         for (int i = 0; i < 12; ++i) t += (i ? " " : "") + fifty;
         return t;
       }(),
       std::vector<std::string>(9, fifty)},
      {"nothing", "", {}},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> lines = waybill::DetailLines(c.text);
    ASSERT_EQ(lines.size(), 10u) << c.what;
    EXPECT_TRUE(lines[0].empty()) << c.what;
    std::vector<std::string> used(lines.begin() + 1, lines.end());
    while (!used.empty() && used.back().empty()) used.pop_back();
    EXPECT_EQ(used, c.lines) << c.what;
  }
}

}  // namespace
}  // namespace kvl::test
