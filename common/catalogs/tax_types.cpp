// VAT types, IEPS types and price lists: id/description catalogs with one or
// two rates each; the two tax catalogs also sort and locate by their
// percentage. Only the VAT list, a picker of many forms, asks its option.
#include "common/catalogs/catalogs.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "runtime/storage/text_search.h"

namespace kvl {

// The columns its "contains" locators search, answered from an index.
const storage::TextSearch kSearchedVatTypes{KVL00600::F::KVL00602};
// Each of the three searched columns is the description, the same column the second tab of its
// catalog orders by.
const storage::TextSearch kSearchedIepsTypes{KVL00610::F::KVL00612};
const storage::TextSearch kSearchedPriceLists{KVL00700::F::KVL00702};

using namespace catalog;

namespace {

inline constexpr const char* kByPercentage = " ordenado por porcentaje";

// A rate of the catalog: its list column, report column and form field.
struct Rate {
  storage::FieldName field;
  const char* printName;
  std::string header;  // of the list
  int width;
  std::string picture;  // of the list and the report
  std::string reportHeader, prompt, formPicture, tip;
};

// Settings of one catalog that MakeRateCatalog lays over the id/description base. A member left
// out of an initializer keeps the default here: the IEPS catalog names no descriptionPicture and
// gets "s20", while the price lists replace it with "s30".
struct RateCatalog {
  IdDescription base;
  std::string idTip;
  int descriptionWidth = 110;
  std::string descriptionPicture = "s20";
  std::vector<Rate> rates;
  // The percentage's key, shown as a third tab with this locator picture.
  const storage::KeyDesc* byPercentage = nullptr;
  // Read only when byPercentage is set, so a catalog without that key can leave it empty.
  std::string percentageLocator{};
  bool asksPermission = false;
  std::string tipChange = "Modifica un registro", tipDelete = "Elimina un registro",
              tipSelect = "Selecciona el registro";
};

// Starts from the common id/description member, overwrites its texts and description settings,
// then appends one entry per rate to the list, the print fields, the report and the form. The
// result is a finished value that the functions below store once.
Member MakeRateCatalog(AccessRef table, RelateRef relate, const RateCatalog& v) {
  Member c = MakeIdDescription(table, relate, v.base);
  c.asksPermission = v.asksPermission;
  c.tipChange = v.tipChange;
  c.tipDelete = v.tipDelete;
  c.tipSelect = v.tipSelect;
  // Index 0 is the identifier and index 1 the description in columns, tabs and form alike. The
  // indexing is unchecked, so MakeIdDescription must have filled at least two entries in each
  // before this point.
  c.columns[1].width = v.descriptionWidth;
  c.columns[1].picture = v.descriptionPicture;
  c.tabs[1].picture = v.descriptionPicture;
  c.form[0].tip = v.idTip;
  c.form[1].picture = v.descriptionPicture;
  c.form[1].tip = "Descripción";
  // Left edge of the first rate in the report. Each rate is 1000 wide and the next starts 1200
  // further on: in the price lists the margin takes 5200 to 6200 and the commission 6400 to 7400,
  // leaving 200 between them.
  report::Units x = 5200;
  for (const Rate& r : v.rates) {
    const FieldRef f{table, r.field};
    c.columns.push_back({r.header, r.width, ui::Align::Right, r.picture, f});
    // The report column below finds its value through this same printName, so the two entries must
    // carry the same name, and two rates of one catalog need different ones.
    c.print.push_back({r.printName, f});
    c.reportColumns.push_back({r.reportHeader, x, 1000, r.picture, r.printName, report::HAlign::Right});
    c.form.push_back({r.prompt, f, r.formPicture, r.tip});
    x += 1200;
  }
  // The price lists leave the key null: they get no third tab and keep the title suffix that
  // MakeIdDescription gave them.
  if (v.byPercentage) {
    // The suffix below recognises this tab as order 3, so it has to follow exactly two base tabs.
    // A tab added before it would shift the titles.
    c.tabs.push_back({"&3) Por Porcentaje", v.byPercentage, "Porcentaje:", v.percentageLocator,
                      LocatorKind::Incremental});
    c.titleSuffix = [](int order, const ListWindow&) {
      // Any order other than 3 or 2 falls through to the numeric text.
      return std::string(order == 3 ? kByPercentage : order == 2 ? kAlphabeticOrder : kNumericOrder);
    };
  }
  return c;
}

}  // namespace

// Built on the first call and returned by reference from then on, so later calls neither rebuild
// the member nor get a copy.
const Member& TiposDeIva() {
  static const Member m = MakeRateCatalog(
      Access::KVL00600, Relate::KVL00600,
      {.base = {.title = "Tipos de IVA", .entity = "Tipo de I.V.A.", .reportTitle = "Reporte de Tipos de IVA",
                .byId = &KVL00600::PKID_IVA, .byDescription = &KVL00600::AKDESCRIP, .idPicture = "n_3",
                .idWidth = 25, .checkId = false},
       .idTip = "Identificador del Tipo de IVA",
       .rates = {{KVL00600::F::KVL00603, "QPORCENTAJE", "Porcentaje", 80, "N3~%~", "Porcentaje", "Porcentaje:", "N_3~%~",
                  "Porcentaje de I.V.A."}},
       .byPercentage = &KVL00600::AKPORCEN,
       .percentageLocator = "n_2b",
       .asksPermission = true,
       .tipChange = "Modifica el registro",
       .tipDelete = "Elimina el registro"});
  return m;
}

// Differs from VAT in its rate pictures, which have a decimal part (6.2 against 3), and in leaving
// asksPermission at false.
const Member& TiposDeIeps() {
  static const Member m = MakeRateCatalog(
      Access::KVL00610, Relate::KVL00610,
      {.base = {.title = "Tipos de IEPS", .entity = "Tipo de I.E.P.S.", .reportTitle = "Reporte de Tipos de IEPS",
                .byId = &KVL00610::PKID_IEPS, .byDescription = &KVL00610::AKDESCRIP, .idPicture = "n_3",
                .idWidth = 24, .checkId = false},
       .idTip = "Identificador del Tipo de IEPS",
       .descriptionWidth = 130,
       .rates = {{KVL00610::F::KVL00613, "QPORCENTAJE", "Porcentaje", 20, "N6.2~%~", "Porcentaje", "Porcentaje:", "N_6.2~%~",
                  "Porcentaje de I.E.P.S."}},
       .byPercentage = &KVL00610::AKPORCEN,
       .percentageLocator = "n_5.2b"});
  return m;
}

// The one catalog here with two rates. Their order in the list sets their order in the browse, the
// report and the form.
const Member& ListasDePrecios() {
  static const Member m = MakeRateCatalog(
      Access::KVL00700, Relate::KVL00700,
      {.base = {.title = "Listas de Precios", .entity = "Lista de Precios",
                .reportTitle = "Reporte de Listas de Precios", .byId = &KVL00700::PKID_LISTA,
                .byDescription = &KVL00700::AKDESCRIP, .idPicture = "n_3", .idWidth = 25, .checkId = false},
       .idTip = "Identificador de la Lista de Precios",
       .descriptionWidth = 129,
       .descriptionPicture = "s30",
       .rates = {{KVL00700::F::KVL00703, "QUTILIDAD", "M.de U.", 36, "n-7.2", "M.Utilidad", "Margen de Utilidad:", "n-7.2",
                  "Margen de Utilidad"},
                 {KVL00700::F::KVL00704, "QCOMISION", "Comisión", 36, "n-7.2", "Comisión", "Comisión:", "n-7.2",
                  "Porcentaje de Comisión"}},
       .tipSelect = "Selecciona un registro"});
  return m;
}

KVL_CATALOG_PROCEDURES(TiposDeIva, BrowseKVL00600, ReporteKVL00600, UpdateKVL00600);
KVL_CATALOG_PROCEDURES(TiposDeIeps, BrowseKVL00610, ReporteKVL00610, UpdateKVL00610);
KVL_CATALOG_PROCEDURES(ListasDePrecios, BrowseKVL00700, ReporteKVL00700, UpdateKVL00700);

}  // namespace kvl
