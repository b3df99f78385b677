// "Captura Inventario Físico": the count table brought up to date from the
// stock records as the list opens, listed with the differences between the
// theoretical and the physical stock (all rows, or "&Diferencias" only);
// its form records a count into the stock record in the same save, and its
// report prints the rows the list shows.
#include <memory>
#include <string>

#include "common/articles/articles.h"
#include "common/catalog/catalog.h"
#include "common/catalog/key_kind.h"
#include "common/catalog/main_list.h"
#include "common/catalog/save_writes.h"
#include "data/frame/globals.h"
#include "runtime/abc/browse/view_filter.h"
#include "runtime/abc/browse/view_manager.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/text.h"
#include "runtime/storage/text_search.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/articles.h"
#include "tables/warehouse_movements.h"
#include "tables/stock.h"
#include "warehouse/periodic/count.h"
#include "warehouse/periodic/windows.h"

namespace kvl {

// The columns its "contains" locators search, answered from an index.
const storage::TextSearch kSearchedIds{KVL05420::F::KVL05421A};
// Serves the "&2) Por Descripción" tab, as the one above serves the tab of the text key.
const storage::TextSearch kSearchedDescriptions{KVL05420::F::KVL05422};

using namespace catalog;

namespace {

namespace d = ui::declare;
using F = KVL05420::F;

// The two buttons can share one id because this one is added to the list window and kSearch to the
// form.
constexpr ui::ControlId kDifferences = kMemberControls;
constexpr ui::ControlId kSearch = kMemberControls;
constexpr const char* kShowAll = "Todos";
constexpr const char* kShowDifferences = "Diferencias";
// The place of the description tab in c.tabs counted from 1, after the two key tabs. It must
// follow any change in their order, or the report title names the wrong one.
constexpr int kDescriptionOrder = 3;

FieldRef Own(storage::FieldName f) { return {Access::KVL05420, f}; }

// Whether the window lists only the rows with a difference.
struct Shown : WindowState {
  // Starts false, so the list opens with all rows, in agreement with the button's first caption,
  // "Diferencias".
  bool onlyDifferences = false;
};

// The rows of the window: every one, or those whose difference is not 0.
void Differences(ViewManager& view, const ListWindow& w) {
  // The filter is cleared and set under one name, so the two texts must stay the same for the
  // button to be able to undo it.
  if (!w.State<Shown>().onlyDifferences) {
    view.ClearFilter("Diferencias");
    return;
  }
  view.SetFilter("Diferencias", std::make_shared<SqlFilter>([](const ViewColumns& columns, SqlCondition& out) {
                   const std::optional<std::string> difference = columns.Column(Own(F::KVL05428));
                   // A view that cannot supply the column gets no condition from this filter.
                   if (!difference) return false;
                   out.sql = *difference + " <> 0";
                   return true;
                 }));
}

// Built at the first call and kept, so the reference stays good for later callers. The first two
// entries share a caption: one is the numeric key, the other the text key.
const std::vector<QueryField>& QueryFields() {
  static const std::vector<QueryField> fields = {
      {"EFIS:Identificador del Artículo", F::KVL05421, "@n_9", 4},
      {"EFIS:Identificador del Artículo", F::KVL05421A, "@s15", 15},
      {"EFIS:Descripción del Artículo", F::KVL05422, "@s50", 50},
      {"EFIS:Identificador del Almacen", F::KVL05423, "@n_3", 4},
      {"EFIS:Fecha de Corte", F::KVL05424, "@d06b", 4},
      {"EFIS:Existencia Teórica", F::KVL05425, "@n-14.3", 10},
      {"EFIS:Existencia Física", F::KVL05426, "@n-14.3", 10},
      {"EFIS:¿ Acumula Existencia Física ?", F::KVL05427, "@n1", 1},
      {"EFIS:Diferencia", F::KVL05428, "@n-14.3", 10}};
  return fields;
}

// The form's fields, in window order.
enum FormIndex : std::size_t { kNumber, kKey, kDescription, kDate, kTheoretical, kPhysical, kAccumulates };

// With neither number nor text key there is nothing to look up and the description is blanked. The
// text goes into the count row's own field, so it is saved with the row.
void ShowDescription() {
  const bool any = EFIS.KVL05421 != 0 || !text::Clip(EFIS.KVL05421A.View()).empty();
  EFIS.KVL05422 = any ? BuscaArticulo(EFIS.KVL05421, EFIS.KVL05421A.View()) : std::string();
}

// An article typed or picked: kept as the installation keys articles.
void TakeArticle(const std::string& chosen) {
  // The key is taken from ART's buffer and not from the chosen text, so ValidaArticulo must have
  // run just before. An empty answer clears the key. Only the key part in use is set; the other is
  // left as it was.
  const std::string clipped = text::Clipped(chosen);
  if (NumericArticleKeys()) {
    EFIS.KVL05421 = clipped.empty() ? 0 : ART.KVL05101;
  } else {
    EFIS.KVL05421A = clipped.empty() ? std::string() : text::Clipped(ART.KVL05101A.View());
  }
}

// Declares both article entries and lets the key setting choose, then hooks up the search button
// and the reactions to changed fields. The hooks work on EFIS's buffer, the same one WriteCount
// reads during the save.
void DeclareForm(Member& c) {
  c.insertTitle = "Agrega Existencia Física";
  c.changeTitle = "Modifica Existencia Física";
  c.viewTitle = "View Record";
  FormField number{"Refacción", Own(F::KVL05421), "n_9", "Refacción"};
  // The opposite of the test on the text key below, so one of the two entries shows.
  number.shownWhen = [] { return NumericArticleKeys(); };
  FormField key{"Refacción", Own(F::KVL05421A), "s15", "Refacción"};
  key.shownWhen = [] { return !NumericArticleKeys(); };
  FormField description{"", Own(F::KVL05422), "s50", ""};
  // ShowDescription fills it from the article chosen, so it is not typed.
  description.readOnly = true;
  FormField accumulates{"¿ Acumula Existencia ?", Own(F::KVL05427), "", "¿ Acumula Existencia ?"};
  accumulates.checkBox = true;
  // The order must match FormIndex: FormEntry and the switch in react find the fields by these
  // positions.
  c.form = {number,
            key,
            description,
            {"Fecha de Corte:", Own(F::KVL05424), "d06b", "Fecha de Corte"},
            {"Existencia Teórica:", Own(F::KVL05425), "n-14.3", "Existencia Teórica"},
            {"Existencia Física:", Own(F::KVL05426), "n-14.3", "Existencia Física"},
            accumulates};
  c.formPart.declare = [](ui::WindowModel& model) {
    ui::Control button = d::Button(kSearch, "...");
    button.name = "?BuscaRefaccion";
    button.tip = "Busca Refacción";
    model.controls.push_back(std::move(button));
  };
  c.formPart.disabledInView = {kSearch};
  // The stock records the save writes, and the articles it looks up, open for the form's life.
  c.formPart.attach = [](FormManager&, ui::Window&) -> std::shared_ptr<void> {
    return std::make_shared<OpenTables>(std::vector<FileManager*>{&*Access::KVL05400, &*Access::KVL05100,
                                                                  &*Access::KVL05000});
  };
  // Update first takes in what was typed in the other entries, which Display would otherwise
  // overwrite with the older buffer values. False passes other controls on.
  c.formPart.accepted = [](FormManager& form) {
    if (form.Field() != kSearch) return false;
    form.Update();
    TakeArticle(ValidaArticulo(0, ""));
    ShowDescription();
    form.Win->Display();
    return true;
  };
  // Called without a field it prepares the form; with one, it follows a change to that field.
  c.formPart.react = [](FormManager& form, std::optional<std::size_t> field) {
    if (!field) {
      // A new row starts with today's working date from GLO and its flag off. The check box is
      // disabled, so WriteCount puts the typed count in place of the stored one instead of adding
      // to it.
      if (form.Request == Request::Insert) {
        EFIS.KVL05424 = static_cast<ULONG>(GLO.KVLFECHA);
        EFIS.KVL05427 = 0;
        form.Win->Set(FormEntry(kAccumulates), ui::Prop::Disable, true);
      } else {
        // The article identifies the row and the stock record to be written. Changing it here
        // would send the count to another article, so its entries and the search button are
        // disabled.
        for (ui::ControlId c : {FormEntry(kNumber), FormEntry(kKey), kSearch}) form.Win->Set(c, ui::Prop::Disable, true);
      }
      return;
    }
    switch (*field) {
      case kNumber:
        // A number of 0 is not validated; the description is still refreshed, so clearing the
        // number clears the old text unless a text key remains.
        if (EFIS.KVL05421 != 0) TakeArticle(ValidaArticulo(EFIS.KVL05421, ""));
        ShowDescription();
        break;
      case kKey:
        if (!text::Clip(EFIS.KVL05421A.View()).empty()) TakeArticle(ValidaArticulo(0, EFIS.KVL05421A.View()));
        ShowDescription();
        break;
      // The difference is a stored field that the list, its filter and the report read, so it must
      // follow both figures: 10 theoretical and 12.5 physical give -2.5.
      case kTheoretical:
      case kPhysical:
        // Either figure changed: the difference follows.
        if (EFIS.KVL05428.Assign(Number(EFIS.KVL05425) - Number(EFIS.KVL05426)) != DecimalStatus::Ok)
          EFIS.KVL05428 = Decimal<11, 3>();
        break;
      default: break;
    }
  };
}

}  // namespace

// The one definition that list, form and report share, built at the first call. What differs
// between open windows belongs in Shown and not here.
const Member& InventarioFisico() {
  static const Member m = [] {
    Member c{Access::KVL05420, Relate::KVL05420};
    c.title = "Captura Inventario Físico";
    c.entity = "Existencia Física";
    c.listProcedure = "BrowseKVL05420";
    c.reportProcedure = "ReporteKVL05420";
    c.formProcedure = "UpdateKVL05420";
    c.asksPermission = false;
    using ui::Align;
    // The number and the text key are columns 0 and 1; ShowKeyPart below refers to them by
    // position.
    c.columns = {{"Refacción", 40, Align::Right, "n_9", Own(F::KVL05421)},
                 {"Refacción", 0, Align::Left, "s15", Own(F::KVL05421A)},
                 {"Descripción", 130, Align::Left, "s50", Own(F::KVL05422)},
                 {"Fecha", 48, Align::Right, "d06b", Own(F::KVL05424)},
                 {"Existencia Teórica", 56, Align::Right, "n-14.3", Own(F::KVL05425)},
                 {"Existencia Física", 56, Align::Right, "n-14.3", Own(F::KVL05426)},
                 {"Diferencia", 56, Align::Right, "n-14.3", Own(F::KVL05428)},
                 {"¿ Acumula ?", 40, Align::Right, "n1", Own(F::KVL05427)},
                 {"Almacen", 0, Align::Right, "n_3", Own(F::KVL05423)}};
    // The first two tabs look the same to the user: one sorts by number, the other by text key,
    // and the key setting decides which is used.
    c.tabs = {{"&1) Por Refacción", &KVL05420::AKID_NREFACCION, "Identificador:", "n_9b", LocatorKind::Incremental},
              {"&1) Por Refacción", &KVL05420::AKID_AREFACCION, "Identificador:", "s15", LocatorKind::Contains},
              {"&2) Por Descripción", &KVL05420::AKDESCRIPCION, "Descripción:", "s50", LocatorKind::Contains}};
    // Set on all tabs, so that changing the order does not lose the differences filter.
    for (SortTab& t : c.tabs) t.ranges = Differences;
    // Gives a list window its own switch, since the definition itself is shared.
    c.state = [] { return std::make_unique<Shown>(); };
    c.addControls = [](ui::WindowModel& model) {
      ui::Control button = d::Button(kDifferences, std::string("&") + kShowDifferences);
      button.tip = "Ver Todos o Solo Diferencias";
      model.controls.push_back(std::move(button));
    };
    c.takeEvent = [](ListWindow& w, const ui::Event& e) {
      if (e.kind != ui::EventKind::Accepted || e.control != kDifferences) return false;
      Shown& shown = w.State<Shown>();
      shown.onlyDifferences = !shown.onlyDifferences;
      // The caption names what the next press shows.
      w.window.Set(kDifferences, ui::Prop::Text,
                   std::string("&") + (shown.onlyDifferences ? kShowAll : kShowDifferences));
      // A view already built gets the filter at once. The list is then read again from its start,
      // because the current row may have no difference and drop out.
      if (w.list.HasView()) Differences(w.list.View(), w);
      w.list.ResetSort(true);
      w.list.ResetFromStart();
      return true;
    };
    c.afterEvent = [](ListWindow& w, const ui::Event& e) {
      if (e.kind != ui::EventKind::OpenWindow) return;
      // Done when the window opens, as it changes controls that must exist by then. The positions
      // depend on the order of the columns and tabs above and must change with them.
      ShowKeyPart(w, NumericArticleKeys(), {0, 1, 0, 1, 40, 64});
      // Never a picker: nothing to select.
      w.window.Set(kSelectControl, ui::Prop::Hide, true);
    };
    c.reportTitle = physical::kTitle;
    // Cuts the common title off the full one. In description order with only differences, what
    // remains is " en orden alfabético, sólo diferencias".
    c.titleSuffix = [](int order, const ListWindow& w) -> std::string {
      const std::string title = physical::ReportTitle(order == kDescriptionOrder, w.State<Shown>().onlyDifferences);
      return title.substr(std::string(physical::kTitle).size());
    };
    c.nothingText = physical::kNothingToPrint;
    c.nothingCaption = physical::kNotice;
    c.nothingIcon = ui::MessageIcon::Exclamation;
    // The names tie each value to a report column below, so a name changed here must be changed
    // there too.
    c.print = {{"QARTNUM", Own(F::KVL05421)},   {"QARTALFA", Own(F::KVL05421A), 15},
               {"QDESCRIP", Own(F::KVL05422), 50},
               {"QFECHA", Own(F::KVL05424)},    {"QTEORICA", Own(F::KVL05425)},
               {"QFISICA", Own(F::KVL05426)},   {"QDIFER", Own(F::KVL05428)}};
    using report::HAlign;
    // Both key columns stand at position 0 with the same width; their opposite conditions let one
    // print.
    c.reportColumns = {{"Refacción", 0, 1100, "n_9b", "QARTNUM", HAlign::Right, false, report::TotalKind::None,
                        [] { return NumericArticleKeys(); }},
                       {"", 0, 1100, "s15", "QARTALFA", HAlign::Left, false, report::TotalKind::None,
                        [] { return !NumericArticleKeys(); }},
                       {"Descripción", 1200, 3200, "s50", "QDESCRIP"},
                       {"Fecha", 4450, 750, "d06b", "QFECHA", HAlign::Right},
                       {"Teórica", 5250, 1100, "n-14.3", "QTEORICA", HAlign::Right},
                       {"Físico", 6400, 1100, "n-14.3", "QFISICA", HAlign::Right},
                       {"Diferencia", 7550, 1100, "n-14.3", "QDIFER", HAlign::Right}};
    c.totals = ReportTotals{.countCaption = "TOTAL DE REFACCIONES:", .captionX = 0, .countX = 2500,
                            .countWidth = 900, .countPicture = "n_9"};
    // Static, so that the text lasts as long as the definition that uses it.
    static const std::string definitions = QueryDefinitions(QueryFields());
    c.mainList = MainList{"BROWSEKVL05420", definitions, "KvlInv.INI", "Query:"};
    DeclareForm(c);
    return c;
  }();
  // The count goes into the stock record in the save's one transaction.
  static const bool declared = [] {
    // Runs once, however often this function is called, and after m, which it needs. The two
    // tables are those WriteCount writes. The callback ignores its first argument, so every kind
    // of save it is called for writes the stock the same way.
    DeclareSaveWrites(m, {{Access::KVL05400, Access::KVL05420},
                          [](bool, SaveFailure& failure) { return physical::WriteCount(failure); }});
    return true;
  }();
  (void)declared;
  return m;
}

// The refresh comes before the list so that the first page shown has current figures. A failure is
// only reported: the list still opens, on the rows as they were.
void BrowseKVL05420() {
  const physical::RefreshRun refreshed = physical::Refresh();
  if (refreshed.failure) ui::MESSAGE(*refreshed.failure, physical::kNotice, ui::MessageIcon::Exclamation);
  BrowseCatalog(InventarioFisico());
}
// The form and the report do not refresh; they work on the count rows as they stand.
void UpdateKVL05420() { UpdateCatalog(InventarioFisico()); }
void ReporteKVL05420() { ReportCatalog(InventarioFisico()); }

namespace {
// The names repeat those given to the definition as its list, form and report procedures, and the
// two sets must agree.
const Registration registration(InventarioFisico, {{"BrowseKVL05420", BrowseKVL05420},
                                                   {"UpdateKVL05420", UpdateKVL05420},
                                                   {"ReporteKVL05420", ReporteKVL05420}});
}  // namespace

}  // namespace kvl
