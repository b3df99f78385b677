// Discount types and link types: two catalog trios with their values. The
// discount types show their five percentages under two column groups; the
// link types keep their kind in a drop-down list.
#include "common/parties/discount_link_types.h"

#include "tables/clients.h"
#include "runtime/storage/text_search.h"

namespace kvl {

// The columns its "contains" locators search, answered from an index.
const storage::TextSearch kSearchedDescriptions{KVL00300::F::KVL00302};
const storage::TextSearch kSearchedNames{KVL00200::F::KVL00202};

using namespace catalog;

const Member& TiposDeDescuento() {
  // The lambda runs on the first call only; later calls return a reference to the same
  // description, which lives until the program ends.
  static const Member m = [] {
    Member c{Access::KVL00300, Relate::KVL00300};
    c.title = "Tipos de Descuento";
    c.option = "Tipos de Descuentos";  // the menu item's text
    const FieldRef id{Access::KVL00300, KVL00300::F::KVL00301}, description{Access::KVL00300, KVL00300::F::KVL00302};
    const FieldRef discount[] = {{Access::KVL00300, KVL00300::F::KVL00303}, {Access::KVL00300, KVL00300::F::KVL00304},
                                 {Access::KVL00300, KVL00300::F::KVL00305}};
    const FieldRef prompt[] = {{Access::KVL00300, KVL00300::F::KVL00306}, {Access::KVL00300, KVL00300::F::KVL00307}};
    // Signed, two decimals and a literal percent sign: 12.5 reads 12.50%. The list and the form
    // share it, so both show a value alike.
    const char* percent = "N-7.2~%~";
    c.columns = {{"Ident.", 25, ui::Align::Right, "n_3", id}, {"Descripción", 120, ui::Align::Left, "s30", description}};
    // Each column's own heading is empty, since the group text stands over all three. The push
    // order fixes the display order: identifier, description, three discounts, then the two
    // prompt-payment ones.
    for (const FieldRef& f : discount) c.columns.push_back({"", 30, ui::Align::Right, percent, f, {}, "Descuentos"});
    for (const FieldRef& f : prompt) c.columns.push_back({"", 30, ui::Align::Right, percent, f, {}, "Desctos por P.P."});
    // Each tab pairs a key of the table with the locator typed into it. The trailing b in the
    // identifier's picture keeps a zero blank, so an unused locator shows no 0.
    c.tabs = {{"&1) Por Identificador", &KVL00300::PKID_TIPODESCUENTO, "Identificador:", "n_3b", LocatorKind::Incremental},
              {"&2) Por Descripción", &KVL00300::AKDESCRIP, "Descrpción:", "s30", LocatorKind::Contains}};
    c.reportTitle = "Reporte de tipos de descuento";
    // The Q names tie these values to the report columns below: QDESCUENTOS1 takes discount[0]
    // here and is placed there. A name changed on one side alone breaks that tie.
    c.print = {{"QIDENTIFICADOR", id},         {"QDESCRIPCION", description, 30}, {"QDESCUENTOS1", discount[0]},
               {"QDESCUENTOS2", discount[1]}, {"QDESCUENTOS3", discount[2]},      {"QDESCTOPP1", prompt[0]},
               {"QDESCTOPP2", prompt[1]}};
    // The discounts under "- - Descuentos - - ", the prompt-payment ones
    // under "- - Pronto Pago - -"; a zero prints blank.
    const char* printed = "N-7.2~%~B";
    // The two numbers are where a column starts and how wide it is. The discounts touch, 3500 +
    // 700 = 4200 and 4200 + 700 = 4900, and end at 5600; the prompt-payment pair starts at 5800,
    // so a gap of 200 parts the groups. Only the first column of each group carries the heading.
    c.reportColumns = {{"Iden.", 0, 600, "n_3", "QIDENTIFICADOR", report::HAlign::Right},
                       {"Descripción", 800, 2600, "s30", "QDESCRIPCION"},
                       {"- - Descuentos - - ", 3500, 700, printed, "QDESCUENTOS1", report::HAlign::Right},
                       {"", 4200, 700, printed, "QDESCUENTOS2", report::HAlign::Right},
                       {"", 4900, 700, printed, "QDESCUENTOS3", report::HAlign::Right},
                       {"- - Pronto Pago - -", 5800, 700, printed, "QDESCTOPP1", report::HAlign::Right},
                       {"", 6500, 700, printed, "QDESCTOPP2", report::HAlign::Right}};
    c.entity = "Tipo de Descuento";
    // An empty prompt leaves the entry under the caption before it, so the second and third
    // discounts read as part of "Descuentos:".
    c.form = {{"Clave:", id, "n_3", "Identificador del Tipo de Descuento"},
              {"Descripción:", description, "s30", "Descripción del Tipo de Descuento"},
              {"Descuentos:", discount[0], percent, "Primer Descuento"},
              {"", discount[1], percent, "Segundo Descuento"},
              {"", discount[2], percent, "Tercer Descuento"},
              {"Descuentos por Pronto Pago:", prompt[0], percent, "Primer Descuento por Pronto Pago"},
              {"", prompt[1], percent, "Segundo Descuento por Pronto Pago"}};
    return c;
  }();
  return m;
}

KVL_CATALOG_PROCEDURES(TiposDeDescuento, BrowseKVL00300, ReporteKVL00300, UpdateKVL00300);

const Member& TiposDeEnlace() {
  static const Member m = [] {
    Member c{Access::KVL00200, Relate::KVL00200};
    c.title = "Tipos de Enlace";
    const FieldRef id{Access::KVL00200, KVL00200::F::KVL00201}, name{Access::KVL00200, KVL00200::F::KVL00202},
        kind{Access::KVL00200, KVL00200::F::KVL00203};
    c.columns = {{"Iden.", 20, ui::Align::Right, "n2", id},
                 {"Descripción", 120, ui::Align::Left, "s30", name},
                 {"Tipo de Enlace", 45, ui::Align::Left, "s10", kind}};
    c.tabs = {{"&1) Por Identificador", &KVL00200::PKID_TIPOENLACE, "Identificador:", "n2b", LocatorKind::Incremental},
              {"&2) Por Descripción", &KVL00200::AKNOMBRE, "Descripción:", "s30", LocatorKind::Contains}};
    c.reportTitle = "Reporte de tipos de enlace";
    c.print = {{"QIDENTIFICADOR", id}, {"QDESCRIPCION", name, 30}, {"QTIPOENLACE", kind, 10}};
    c.reportColumns = {{"Iden.", 0, 600, "n_3", "QIDENTIFICADOR", report::HAlign::Right},
                       {"Descripción", 800, 2800, "s30", "QDESCRIPCION"},
                       {"Tipo de Enlace", 3800, 1200, "s10", "QTIPOENLACE"}};
    c.entity = "Tipo de Enlace";
    // The drop-down texts are also data: the contact-link form compares the stored kind with
    // "Teléfono" and treats anything else as an e-mail link. Changing that text here alone would
    // make phone types ask for an e-mail.
    c.form = {{"Identificador:", id, "n2", "Identificador del Tipo de Enlace"},
              {"Descripción:", name, "s30", "Nombre del Tipo de Enlace"},
              {"Tipo de Enlace:", kind, "s10", "Teléfono o E-mail", false, true, std::nullopt,
               {"Teléfono", "E-mail"}}};
    return c;
  }();
  return m;
}

// The contact-link form opens BrowseKVL00200 by that name as text, so a rename here must be made
// there too.
KVL_CATALOG_PROCEDURES(TiposDeEnlace, BrowseKVL00200, ReporteKVL00200, UpdateKVL00200);

}  // namespace kvl
