// Suppliers' tax classes: third party types, operation types, and the
// operation types valid for each third party type. The pair list opens from
// a third party type's row and keeps that type for its life: it lists only
// its pairs and a pair added there starts with it. A pair names both types.
#include "common/catalogs/catalogs.h"
#include "tables/suppliers.h"
#include "runtime/core/text.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/browse/view_manager.h"
#include "runtime/storage/text_search.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/window.h"

namespace kvl {

// The columns its "contains" locators search, answered from an index.
const storage::TextSearch kSearchedThirdParties{KVL00800::F::KVL00802};
const storage::TextSearch kSearchedOperations{KVL00810::F::KVL00812};

using namespace catalog;

namespace {

namespace d = ui::declare;

const FieldRef kThirdParty{Access::KVL00800, KVL00800::F::KVL00801}, kThirdPartyName{Access::KVL00800, KVL00800::F::KVL00802};
const FieldRef kOperation{Access::KVL00810, KVL00810::F::KVL00811}, kOperationName{Access::KVL00810, KVL00810::F::KVL00812};
// A pair's own two ids. The descriptions shown beside them come from the joined type tables.
const FieldRef kPairThirdParty{Access::KVL00820, KVL00820::F::KVL00821}, kPairOperation{Access::KVL00820, KVL00820::F::KVL00822};

// Builds what the two type catalogs share, with description as the picture of the text in list,
// locator, report and form. Indexes 0 and 1 are the id and the description as MakeIdDescription
// lays them out. Callers adjust the result afterwards, so their settings win.
Member TaxClass(AccessRef table, RelateRef relate, IdDescription values, const char* description) {
  // Set before MakeIdDescription because it builds the member from these values; the remaining
  // changes are made on the finished member.
  values.idPicture = "n02";
  values.checkId = false;
  Member c = MakeIdDescription(table, relate, values);
  c.asksPermission = false;
  c.columns[1].width = 120;
  c.columns[1].picture = description;
  c.tabs[1].picture = description;
  c.reportColumns[0].picture = "n02";
  c.reportColumns[1].picture = description;
  c.reportColumns[1].width = 6200;
  c.print[1].width = 0;
  c.askText = "Do you wish to PREVIEW this Report?";
  c.askTitle = "Preview";
  c.form[0].picture = "n_2";
  c.form[1].picture = description;
  c.form[0].tip = c.form[1].tip = "";
  return c;
}

// The third party type a pair list was opened for.
struct PairWindow : WindowState {
  // Stays 0 until the list's opened step copies in the id of the type it was opened from.
  ULONG thirdParty = 0;
};
// Ids for the member's own controls count up from kMemberControls; another control needs the next
// free one, as these two are taken.
inline constexpr ui::ControlId kHeadingPrompt = kMemberControls, kHeading = kMemberControls + 1;

}  // namespace

const Member& TiposDeTerceros() {
  static const Member m = [] {
    Member c = TaxClass(Access::KVL00800, Relate::KVL00800,
                        {.title = "Tipos de Terceros", .entity = "Tipo de Tercero",
                         .reportTitle = "Reporte de tipos de terceros", .byId = &KVL00800::PKID_TIPOTERCEROS,
                         .byDescription = &KVL00800::AKDESCRIPCION, .idWidth = 26},
                        "s40");
    // BrowseKVL00820 takes no argument, so the chosen type travels in the record buffer TTER: the
    // pair list takes its heading and its filter from there.
    c.rowButtons.push_back({"&Operaciones", "Tipos de Operaciones Válidas", [](ListWindow&) {
                              // The row under the cursor is in the buffer the pair list reads.
                              BrowseKVL00820();
                            }});
    return c;
  }();
  return m;
}

const Member& TiposDeOperaciones() {
  static const Member m = [] {
    Member c = TaxClass(Access::KVL00810, Relate::KVL00810,
                        {.title = "Tipos de Operaciones", .entity = "Tipo de Operación",
                         .reportTitle = "Reporte de tipos de operaciones", .byId = &KVL00810::PKID_TIPOOPERACION,
                         .byDescription = &KVL00810::AKDESCRIPCION, .idWidth = 25},
                        "s60");
    // Replaces the locator picture that came with the shared settings, so it has to follow the
    // TaxClass call.
    c.tabs[0].picture = "n_2B";
    c.captionInsert = "&Insertar";
    c.captionChange = "&Editar";
    c.captionDelete = "&Borrar";
    c.selectCaption = "Ele&gir";
    c.captionClose = "&Salir";
    return c;
  }();
  return m;
}

const Member& OperacionesValidas() {
  static const Member m = [] {
    Member c{Access::KVL00820, Relate::KVL00820};
    c.title = "Tipos de Operaciones Válidas";
    c.asksPermission = false;
    c.canReport = false;
    // The first join supplies the operation's description for the list, the second the third party
    // type's.
    c.joins = {Related(Access::KVL00810, KVL00820::FKID_TIPOOPERACION),
               Related(Access::KVL00800, KVL00820::FKID_TIPOTERCEROS)};
    // The id shown is the operation's, as the third party type is the same on every row. That
    // type's id and name are still carried along, in columns of width 0.
    c.columns = {{"Iden.", 24, ui::Align::Right, "n02", kPairOperation},
                 {"Descripción", 120, ui::Align::Left, "s60", kOperationName},
                 {"Tipo de Tercero", 0, ui::Align::Right, "n02", kPairThirdParty},
                 {"Tercero", 0, ui::Align::Left, "s40", kThirdPartyName}};
    // The only tab, so the list has no order in which the limit to one third party type is
    // missing.
    SortTab byThirdParty{"&1) Por Tipo de Terceros", &KVL00820::FKID_TIPOTERCEROS};
    byThirdParty.ranges = [](ViewManager& v, const ListWindow& w) {
      // The range keeps a pointer to the window's state, not a copy of the id, so it reads the
      // value current when the filter is evaluated. With a copy, a range set up before the opened
      // step would stay at 0. The pointer is good only while the window's state lives.
      const PairWindow* pairs = &w.State<PairWindow>();
      v.AddRange(Access::KVL00820->Stored().findField(KVL00820::F::KVL00821),
                 [pairs] { return SqlValue(std::int64_t{pairs->thirdParty}); });
    };
    c.tabs = {byThirdParty};
    // Gives each opened list a state of its own. The range, opened and primeInsert all ask for it
    // as PairWindow, so the type made here must stay the same.
    c.state = [] { return std::make_unique<PairWindow>(); };
    c.addControls = [](ui::WindowModel& model) {
      model.controls.push_back(d::At(d::Prompt(kHeadingPrompt, "Tipo de Tercero:"), 8, 26, 60, 10));
      // The type is the one in the buffer of the list that opened this one.
      model.controls.push_back(d::At(d::String(kHeading, std::string(text::Clip(TTER.KVL00802.View()))), 70, 26, 220, 10));
      model.controls.back().name = "?Tercero";
    };
    c.opened = [](ListWindow& w) {
      // Copied once, because the list itself joins KVL00800 and the filter should not depend on
      // what TTER holds later. Opened from type 4, the window keeps 4: it lists the pairs whose
      // KVL00821 is 4, and a new pair starts with 4.
      w.State<PairWindow>().thirdParty = TTER.KVL00801;
      // Has to follow the assignment: reloading first would filter by the initial 0.
      w.list.ResetFromStart();
    };
    // Takes the id from the window's state rather than from TTER, so a new pair agrees with the
    // list's filter.
    c.primeInsert = [](ListWindow& w) { TOPTE.KVL00821 = w.State<PairWindow>().thirdParty; };
    c.entity = "Operaciones";
    // Each lookup names its picker by text, "BrowseKVL00800" or "BrowseKVL00810", so those names
    // must stay equal to the procedures declared below.
    c.form = {{"Tipo de Tercero:", kPairThirdParty, "n02", "", false, true,
               Lookup{Access::KVL00800, KVL00800::F::KVL00801, &KVL00800::PKID_TIPOTERCEROS, "BrowseKVL00800",
                      "Busca Tipo de Tercero", kThirdPartyName, "s40", true}},
              {"Tipo de Operación:", kPairOperation, "n02", "", false, true,
               Lookup{Access::KVL00810, KVL00810::F::KVL00811, &KVL00810::PKID_TIPOOPERACION, "BrowseKVL00810",
                      "Busca Tipo de Operación", kOperationName, "s60", true}}};
    return c;
  }();
  return m;
}

KVL_CATALOG_PROCEDURES(TiposDeTerceros, BrowseKVL00800, ReporteKVL00800, UpdateKVL00800);
KVL_CATALOG_PROCEDURES(TiposDeOperaciones, BrowseKVL00810, ReporteKVL00810, UpdateKVL00810);
// Written out instead of using the macro, which also takes a report procedure; the pair list has
// none, in line with its canReport being false.
void BrowseKVL00820() { BrowseCatalog(OperacionesValidas()); }
void UpdateKVL00820() { UpdateCatalog(OperacionesValidas()); }
static const Registration regPairs(OperacionesValidas,
                                   {{"BrowseKVL00820", BrowseKVL00820}, {"UpdateKVL00820", UpdateKVL00820}});

}  // namespace kvl
