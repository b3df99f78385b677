/*
 * Describes the catalog member for the design rows of the electronic invoice: one table shown by
 * file order or by position in the original string, with a report and an edit form. The member is
 * built once, on first use, and the three procedures at the end work from it. The form takes its
 * data sources from design_names and hands the source and value entries to ValueControl, which is
 * told to work with the invoice's names.
 */
#include "common/cfd/design_table.h"

#include <limits>

#include "common/cfd/design_names.h"
#include "common/cfd/value_control.h"
#include "tables/einvoice_design.h"
#include "runtime/abc/browse/view_manager.h"

namespace kvl {

using namespace catalog;

namespace {


}  // namespace

const Member& DisenoDeComprobante() {
  static const Member m = [] {
    Member c{Access::KVL02500, Relate::KVL02500};
    c.title = "Diseño de Comprobante Fiscal Digital";
    c.asksPermission = false;
    c.holdsRow = false;
    c.rowColours = false;
    using ui::Align;
    // The section, KVL02509, appears neither here nor in the report, only in the form. Two rows
    // that look alike in the list may therefore differ in it.
    c.columns = {{"Orden", 24, Align::Right, "n_3", KVL02500::F::KVL02501},
                 {"Nodo", 60, Align::Left, "s15", KVL02500::F::KVL02502},
                 {"Elemento", 60, Align::Left, "s15", KVL02500::F::KVL02504},
                 {"Atributo", 60, Align::Left, "s15", KVL02500::F::KVL02505},
                 {"Origen de Datos", 70, Align::Left, "s21", KVL02500::F::KVL02503},
                 {"Valor", 90, Align::Left, "s25", KVL02500::F::KVL02506},
                 {"C.O.", 20, Align::Right, "n_3", KVL02500::F::KVL02507},
                 {"Tipo de Uso", 40, Align::Left, "s9", KVL02500::F::KVL02508}};
    // The place of a tab is its order number, and titleSuffix below tests for order 2. Swapping
    // the tabs would swap the report titles.
    c.tabs = {{"&1) Por Orden", &KVL02500::PKID_CFD, "", "", LocatorKind::Incremental},
              {"&2) Por Cadena Original", &KVL02500::AKCO, "", "", LocatorKind::Incremental,
               // A row whose position is 0 is not part of the original string.
               [](ViewManager& view, const ListWindow&) {
                 // The range runs from 1 to the largest ULONG, so a row at position 0 drops out
                 // while positions 1 and 12 both stay. Both bounds are widened to signed 64-bit
                 // values.
                 view.AddRange(Access::KVL02500->Stored().findField(KVL02500::F::KVL02507), [] { return SqlValue(std::int64_t{1}); },
                               [] { return SqlValue(std::int64_t{std::numeric_limits<ULONG>::max()}); });
               }}};

    // Deliberately incomplete: the suffix finishes it, as in "Reporte de Diseño de" plus " Cadena
    // Original". The suffixes begin with a space for that reason.
    c.reportTitle = "Reporte de Diseño de";
    c.titleSuffix = [](int order, const ListWindow&) {
      return std::string(order == 2 ? " Cadena Original" : " Comprobante Fiscal Digital");
    };
    // Each name here is repeated in reportColumns to place its value, so a field added to the
    // report needs an entry in both lists.
    c.print = {{"QORDEN", KVL02500::F::KVL02501},    {"QNODO", KVL02500::F::KVL02502},     {"QORIGEN", KVL02500::F::KVL02503},
               {"QELEMENTO", KVL02500::F::KVL02504}, {"QATRIBUTO", KVL02500::F::KVL02505}, {"QVALOR", KVL02500::F::KVL02506},
               {"QCADENA", KVL02500::F::KVL02507},   {"QUSO", KVL02500::F::KVL02508}};
    c.landscape = true;
    using report::HAlign;
    // Each column starts at least 50 past the end of the previous one: the value runs from 6450 to
    // 8500 and the next begins at 8550. The last ends at 9050 + 950 = 10000, so widening one means
    // shifting those after it.
    c.reportColumns = {{"Orden", 0, 450, "n_3", "QORDEN", HAlign::Right},
                       {"Nodo", 550, 1400, "s40", "QNODO"},
                       {"Elemento", 2000, 1400, "s40", "QELEMENTO"},
                       {"Atributo", 3450, 1400, "s40", "QATRIBUTO"},
                       {"Origen de Datos", 4900, 1500, "s25", "QORIGEN"},
                       {"Valor", 6450, 2050, "s100", "QVALOR"},
                       {"C.O.", 8550, 400, "n_3", "QCADENA", HAlign::Right},
                       {"Tipo de Uso", 9050, 950, "s20", "QUSO"}};

    c.entity = "Registro";
    c.insertTitle = "Agrega Registro";
    c.changeTitle = "Modifica Registro";
    const std::vector<std::string> sources = cfd::DataSources();
    // CheckDesign reads what is typed here: a row with blank node and element belongs to the root,
    // and outside the concept lines a row with a section is not counted towards a required
    // attribute. Names must match exactly, including case.
    c.form = {{"Orden:", KVL02500::F::KVL02501, "n_3", "Orden del atributo en el archivo XML"},
              {"Nodo:", KVL02500::F::KVL02502, "s40", "Nodo"},
              {"Elemento:", KVL02500::F::KVL02504, "s40", "Elemento"},
              {"Sección", KVL02500::F::KVL02509, "s40", "Sección"},
              {"Atributo:", KVL02500::F::KVL02505, "s40", "Atributo"},
              {.prompt = "Origen de Datos:", .field = KVL02500::F::KVL02503, .picture = "s25", .tip = "Origen de Datos",
               .choices = sources, .proposed = cfd::kFixed},
              {"Valor a Motrar:", KVL02500::F::KVL02506, "s100", "Valor a mostrar"},
              {"Orden en la Cadena Original:", KVL02500::F::KVL02507, "n_3", "Orden en la Cadena Original (0: no entra)"},
              {.prompt = "Tipo de Uso:", .field = KVL02500::F::KVL02508, .picture = "s20", .tip = "Tipo de Uso",
               .choices = {"Requerido", "Opcional"}, .proposed = "Requerido"}};
    // 5 and 6 are the zero-based places of the data source and the value in the form list above.
    // They must be adjusted if an entry is inserted before them; the addenda row form, with its
    // extra first entry, uses 6 and 7.
    c.formPart = cfd::ValueControl({5, 6, KVL02500::F::KVL02503, KVL02500::F::KVL02506, cfd::DesignKind::Invoice});
    return c;
  }();
  return m;
}

KVL_CATALOG_PROCEDURES(DisenoDeComprobante, BrowseKVL02500, ReporteKVL02500, UpdateKVL02500);

}  // namespace kvl
