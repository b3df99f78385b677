/*
 * Fills and prices the item lines of an article sale and builds the rows that a document type or a
 * client brings with it. An article key leads to the article's texts and taxes, then to its price
 * on a list, and RENGLON works out the line's amounts last. The editors work on the line in DDOC
 * and the header in MDOC, buffers of the thread that must hold the right records when an editor's
 * step runs. Lookups move the catalog buffers; ClientClassifiers puts back the one it walks.
 */
#include "documents/article_sales/lines.h"

#include <algorithm>

#include "common/catalog/catalog.h"
#include "documents/waybill/document_type.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/file_manager.h"
#include "runtime/core/text.h"
#include "tables/articles.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/sales.h"

namespace kvl::artsales {

bool HasArticle(const KVL02900& line) { return line.KVL02904 != 0 || !line.KVL02904A.Blank(); }

namespace {

// A line with just an alphanumeric key is looked up by that key; with a number, the whole two-part
// key is used. Number 0 with "A-10" goes by AKID_ARTICULOALFA, number 7 with "A-10" by
// PKID_ARTICULO. ART holds the article afterwards.
bool FetchArticle(const KVL02900& line) {
  if (line.KVL02904 != 0 || line.KVL02904A.Blank()) return Fetch(KVL05100::PKID_ARTICULO, line.KVL02904, line.KVL02904A.Clip());
  return Fetch(KVL05100::AKID_ARTICULOALFA, line.KVL02904A.Clip());
}

// The price record of the line's article on list; its values into the line.
bool TakeListPrice(KVL02900& line, ULONG list) {
  // Nothing in the line changes before the price record is found, so a false answer leaves it
  // whole and the caller decides what to clear.
  if (!Fetch(KVL05110::PKPRECIOS, line.KVL02904, line.KVL02904A.Clip(), list)) return false;
  const KVL05110 price = PART;
  // A price without a unit, or with one not on file, keeps the unit the line already shows.
  if (price.KVL05115 != 0 && Fetch(KVL00900::PKID_UDEM, price.KVL05115)) line.KVL02906 = UDEM.KVL00902.Clip();
  line.KVL02909 = price.KVL05116.Blank() ? std::string_view("NO") : price.KVL05116.Clip();
  line.KVL02910 = price.KVL05113;
  line.KVL02915 = price.KVL05118;
  line.KVL02908 = list;
  return true;
}

// The article's own texts, as a line of it shows them.
void ArticleTexts(KVL02900& line) {
  if (!FetchArticle(line)) return;
  const KVL05100 article = ART;
  // Both parts of the key are stored, so a line found by its alphanumeric key alone also gets the
  // article's number, which the price key needs.
  line.KVL02904 = article.KVL05101;
  line.KVL02904A = article.KVL05101A;
  line.KVL02905 = article.KVL05103.Clip();
  line.KVL02906 = Fetch(KVL00900::PKID_UDEM, article.KVL05106) ? std::string(UDEM.KVL00902.Clip()) : std::string();
  // The list's unit wins over the article's, as in TakeListPrice; the price itself is not touched
  // here.
  if (line.KVL02908 != 0 && Fetch(KVL05110::PKPRECIOS, line.KVL02904, line.KVL02904A.Clip(), line.KVL02908) &&
      PART.KVL05115 != 0 && Fetch(KVL00900::PKID_UDEM, PART.KVL05115))
    line.KVL02906 = UDEM.KVL00902.Clip();
}

}  // namespace

void SUGIERERENGLON(KVL02900& line, const LineDefaults& defaults) {
  if (!HasArticle(line) || !FetchArticle(line)) return;
  const KVL05100 article = ART;
  ArticleTexts(line);
  line.KVL02913 = Fetch(KVL00600::PKID_IVA, article.KVL05107) ? static_cast<ULONG>(IVA.KVL00603) : 0;
  line.KVL02914 = Fetch(KVL00610::PKID_IEPS, article.KVL05108) ? Number(IEPS.KVL00613) : Number();
  // A line with price 25.00 on list 3 is read again from list 3; with price 0 it takes the
  // proposed list, whatever list it had.
  const ULONG list = !line.KVL02910.IsZero() ? line.KVL02908 : defaults.list;
  if (Fetch(KVL00700::PKID_LISTA, list) && !TakeListPrice(line, list)) {
    line.KVL02908 = 0;
    line.KVL02909 = "NO";
    line.KVL02910 = 0;
    line.KVL02915 = 0;
  }
  line.KVL02916 = defaults.warehouse;
}

void ReadListPrice(KVL02900& line) {
  if (!TakeListPrice(line, line.KVL02908)) line.KVL02908 = 0;
}

LineListForm ItemLines(const LineDefaults& defaults) {
  using F = KVL02900::F;
  LineListForm l;
  l.name = "?Partidas";
  l.at = {0, 0, 0, 50};
  // The lambdas keep pointers into defaults, so they see a setting changed while the form is open,
  // and defaults must outlive the returned form.
  const bool* numeric = &defaults.numericArticles;
  const DiscountMode* mode = &defaults.mode;
  l.columns = {
      {"Tipo de Documento", 0, F::KVL02901, "s4"},
      {"Consecutivo", 0, F::KVL02902, "n_6", ui::Align::Right},
      {"Renglón", 0, F::KVL02903, "n_2", ui::Align::Right},
      {"Artículo", 45, F::KVL02904, "n_9b", ui::Align::Right, {}, {}, [numeric] { return *numeric; }},
      {"Artículo", 65, F::KVL02904A, "s15", ui::Align::Left, {}, {}, [numeric] { return !*numeric; }},
      {"U.de M.", 24, F::KVL02906, "s5"},
      {"Descripción", 120, F::KVL02905, "s50"},
      {"Lista", 20, F::KVL02908, "n_3b", ui::Align::Right},
      {"¿Dlls?", 20, F::KVL02909, "s2"},
      {"Precio Unitario", 52, F::KVL02910, "n-17.5B", ui::Align::Right},
      {"Cantidad", 40, F::KVL02911, "n-14.3B", ui::Align::Right},
      {"Descto", 30, F::KVL02912, "N_6.2~%~", ui::Align::Right, {}, {},
       [mode] { return *mode == DiscountMode::Percentage; }},
      {"Descto", 30, F::KVL02912, "n7.2", ui::Align::Right, {}, {}, [mode] { return *mode == DiscountMode::Amount; }},
      {"I.V.A.", 20, F::KVL02913, "N_3~%~", ui::Align::Right},
      {"I.E.P.S.", 28, F::KVL02914, "N_6.2~%~", ui::Align::Right},
      {"Comisión", 28, F::KVL02915, "N_6.2~%~", ui::Align::Right},
      {"Almacén", 20, F::KVL02916, "n_3", ui::Align::Right},
      {"SubTotal", 48, F::KVL02918, "n-14.2B", ui::Align::Right},
      {"Descuento", 44, F::KVL02919, "n-14.2B", ui::Align::Right},
      {"I.E.P.S.", 44, F::KVL02920, "n-14.2B", ui::Align::Right},
      {"I.V.A.", 44, F::KVL02921, "n-14.2B", ui::Align::Right},
      {"T O T A L", 48, F::KVL02922, "n-14.2B", ui::Align::Right},
      {"Costo", 44, F::KVL02923, "n-14.2B", ui::Align::Right},
      {"CAA", 20, F::KVL02925, "n_3", ui::Align::Right},
  };
  const LineDefaults* d = &defaults;
  // Every editor leaves the line consistent with its kind, then priced.
  const auto settle = [d](ui::Window&) {
    // The order matters: the texts complete the article key, the key finds the list price, and
    // RENGLON needs the final price. A price typed on a line with a list gives way to the list's.
    if (HasArticle(DDOC)) ArticleTexts(DDOC);
    if (DDOC.KVL02908 != 0) ReadListPrice(DDOC);
    if (DDOC.KVL02909.Blank()) DDOC.KVL02909 = "NO";
    RENGLON(DDOC, d->mode, MDOC);
    return true;
  };
  const auto suggest = [d](ui::Window&) {
    // Leaving an article key proposes the line anew, with taxes, list price and warehouse; settle
    // leaves the taxes and the warehouse as they are.
    SUGIERERENGLON(DDOC, *d);
    if (DDOC.KVL02909.Blank()) DDOC.KVL02909 = "NO";
    RENGLON(DDOC, d->mode, MDOC);
    return true;
  };
  // A line is in pesos unless told otherwise.
  const auto inPesos = [](ui::Window&) {
    if (DDOC.KVL02909.Blank()) DDOC.KVL02909 = "NO";
    return true;
  };
  const auto newOr = [](bool (*when)(const KVL02900&)) {
    // The condition reads DDOC when it is asked, not when the form is built; a new row passes
    // whatever the condition says.
    return [when](bool newRow) { return newRow || when(DDOC); };
  };
  const catalog::LineLookup byNumber{Access::KVL02900, F::KVL02904, Access::KVL05100, &KVL05100::PKID_ARTICULO,
                                     KVL05100::F::KVL05101, "BrowseKVL05100", true};
  const catalog::LineLookup byAlpha{Access::KVL02900, F::KVL02904A, Access::KVL05100, &KVL05100::AKID_ARTICULOALFA,
                                    KVL05100::F::KVL05101A, "BrowseKVL05100", true};
  // A picked article's whole key goes into the line.
  const auto article = [](const catalog::LineLookup& by) {
    return [look = catalog::LookUpLine(by)](bool button) {
      if (!look(button)) return false;
      // A pick through the button copies both key parts here; a typed key is completed when
      // suggest runs.
      if (button) {
        DDOC.KVL02904 = ART.KVL05101;
        DDOC.KVL02904A = ART.KVL05101A;
      }
      return true;
    };
  };
  l.editors = {
      {.field = F::KVL02904, .picture = "@n_9b", .lookUp = article(byNumber), .name = "?EdArticulo",
       .shownWhen = [numeric] { return *numeric; }, .opening = inPesos, .left = suggest},
      {.field = F::KVL02904A, .picture = "@s15", .lookUp = article(byAlpha), .name = "?EdArticuloAlfa",
       .shownWhen = [numeric] { return !*numeric; }, .opening = inPesos, .left = suggest},
      {.field = F::KVL02906, .picture = "@s5", .name = "?EdUnidad",
       .offered = newOr([](const KVL02900& x) { return !HasArticle(x); }), .left = settle},
      {.field = F::KVL02905, .picture = "@s50", .name = "?EdDescripcion",
       .offered = newOr([](const KVL02900& x) { return !HasArticle(x); }), .left = settle},
      {.field = F::KVL02908, .picture = "@n_3b",
       .lookUp = catalog::LookUpLine({Access::KVL02900, F::KVL02908, Access::KVL00700, &KVL00700::PKID_LISTA,
                                      KVL00700::F::KVL00701, "BrowseKVL00700", true}),
       .name = "?EdLista", .offered = newOr(HasArticle), .left = settle},
      {.field = F::KVL02909, .choices = {"NO", "SI"}, .name = "?EdDolares",
       .offered = newOr([](const KVL02900& x) { return x.KVL02908 == 0; }), .opening = inPesos, .left = settle},
      {.field = F::KVL02910, .picture = "@n-17.5B", .name = "?EdPrecio",
       .offered = newOr([](const KVL02900& x) { return x.KVL02908 == 0; }), .left = settle},
      {.field = F::KVL02911, .picture = "@n-14.3B", .name = "?EdCantidad", .left = settle},
  };
  l.buttons = LineButtons{"&Insertar", "&Editar", "&Borrar", "Insertar un registro", "Editar un registro",
                          "Borrar un registro"};
  return l;
}

std::vector<KVL02820> TypeConcepts(const std::vector<KVL02820>& rows, std::string_view type, ULONG folio) {
  std::vector<KVL02820> out = rows;
  waybill::ChargeRowsForType(out, type, folio);
  std::vector<KVL02820> kept;
  for (const KVL02820& row : out) {
    // The first row of a concept stays even at 0; a later one needs an amount. Concept 5 with
    // 100.00 followed by concept 5 with 0 keeps the first, while 100.00 and 40.00 keep both.
    const bool present = std::any_of(kept.begin(), kept.end(), [&](const KVL02820& k) { return k.KVL02823 == row.KVL02823; });
    if (!present || !Number(row.KVL02824).IsZero()) kept.push_back(row);
  }
  return kept;
}

std::vector<KVL02810> ClientClassifiers(ULONG number, std::string_view alpha, std::string_view type, ULONG folio) {
  std::vector<KVL02810> rows;
  FileManager& values = *Access::KVL00140;
  if (values.UseFile() != Level::Benign) return rows;
  const RecordCopy kept = values.SaveBuffer();
  // With the rest of the key cleared, the walk starts at the client's first value; it ends at the
  // first row of another client.
  values.ClearBuffer();
  CCLA.KVL00141 = number;
  CCLA.KVL00141A = alpha;
  if (values.SetAt(KVL00140::PKCLASIFICADOR) == Level::Benign)
    while (values.TryNext() == Level::Benign && CCLA.KVL00141 == number &&
           text::CompareFolded(CCLA.KVL00141A.View(), alpha) == 0) {
      KVL02810 row{};
      row.KVL02811 = type;
      row.KVL02812 = folio;
      row.KVL02813 = CCLA.KVL00142;
      row.KVL02814 = CCLA.KVL00143;
      rows.push_back(row);
    }
  // Whoever was using the classifier buffer finds its record again, also when the client had no
  // values.
  values.RestoreBuffer(kept);
  return rows;
}

}  // namespace kvl::artsales
