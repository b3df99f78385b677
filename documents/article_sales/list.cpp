#include "documents/article_sales/list.h"

#include <memory>

#include "documents/workshop/list.h"
#include "runtime/abc/browse/view_filter.h"
#include "runtime/abc/browse/view_manager.h"
#include "tables/sales.h"

namespace kvl::article_sales {

using namespace catalog;

namespace {

// Documents of waybill types are never listed, on any tab: the condition
// is one of the page statement (a document of a type not on file counts as
// of no waybill type). One filter for every tab and window: set again on a
// tab change, the view keeps the condition it wrote for it.
void NoWaybillTypes(ViewManager& view, const ListWindow&) {
  static const FilterPtr filter = std::make_shared<SqlFilter>(
      [](const ViewColumns& columns, SqlCondition& out) {
        const auto column = columns.Column(KVL02100::F::KVL02112);
        if (!column) return false;
        out.sql = "COALESCE(" + *column + ", 0) = 0";
        return true;
      },
      SqlFilter::Writes::SameForSameColumns);
  view.JoinedFiltersInStatement();
  view.SetFilter("Tipo", filter);
}

Member Build() {
  Member c = workshop_lists::MakeList(workshop_lists::Variant::Article);
  c.listProcedure = "BrowseKVL02800";
  c.formProcedure = kFormName;
  c.captionInsert = "&Insertar";
  c.captionChange = "&Editar";
  c.captionDelete = "&Borrar";
  c.captionClose = "&Cerrar";
  c.tipClose = "Cerrar la Ventana";
  c.rowButtons[0].caption = "&Ver";
  c.rowButtons[1].caption = "&Cancelar";
  c.rowButtons[1].tip = "Cancelar el documento";
  for (SortTab& t : c.tabs) t.ranges = NoWaybillTypes;
  c.mainList.reset();  // the plain catalog list
  return c;
}

}  // namespace

const Member& ArticleDocumentList() {
  static const Member m = Build();
  return m;
}

}  // namespace kvl::article_sales

namespace kvl {

void BrowseKVL02800() { catalog::BrowseCatalog(article_sales::ArticleDocumentList()); }

namespace {
const catalog::Registration registration(article_sales::ArticleDocumentList, {{"BrowseKVL02800", BrowseKVL02800}});
}  // namespace

}  // namespace kvl
