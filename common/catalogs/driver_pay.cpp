// Driver types, wage areas with their wage history, and the deposit-bank form.
#include "common/catalogs/driver_pay.h"

#include "common/catalog/dated_lines.h"
#include "data/frame/globals.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "runtime/core/text.h"
#include "runtime/storage/text_search.h"

namespace kvl {

// The columns its "contains" locators search, answered from an index.
const storage::TextSearch kSearchedDriverTypes{KVL03620::F::KVL03622};
const storage::TextSearch kSearchedAreas{KVL07420::F::KVL07422};
const storage::TextSearch kSearchedBanks{KVL03700::F::KVL03702};

using namespace catalog;

namespace {

const FieldRef kArea{Access::KVL07420, KVL07420::F::KVL07421}, kAreaName{Access::KVL07420, KVL07420::F::KVL07422};
const FieldRef kWageDate{Access::KVL07430, KVL07430::F::KVL07432}, kWage{Access::KVL07430, KVL07430::F::KVL07433};

// The entries of an area: one per history line, oldest first; the area alone
// (date and wage blank) when it has none.
void AreaWithHistory(const std::function<void()>& add) {
  EachLineOrNone(*Access::KVL07430, KVL07430::PKSALARIO, TAGE.KVL07421, add);
}

}  // namespace

const Member& TiposDeOperador() {
  static const Member m = [] {
    Member c = MakeIdDescription(Access::KVL03620, Relate::KVL03620, {.title = "Tipos de {Operadores}",
        .entity = "Tipo de Operador", .reportTitle = "Reporte de tipos de operadores",
        .byId = &KVL03620::PKID_TOPERA, .byDescription = &KVL03620::AKDESCRIPCION, .idPicture = "n_3",
        .idWidth = 25, .checkId = false});
    // The window names the drivers by the noun the installation uses; the
    // permission keeps the option's name.
    const FieldRef times{Access::KVL03620, KVL03620::F::KVL03623};
    c.columns[1].width = 185;
    c.columns.push_back({"Veces SMAG", 32, ui::Align::Right, "n-8.3", times});
    c.print.push_back({"QVECES", times});
    c.reportColumns.push_back({"Veces SMAG", 5200, 1000, "N-8.3B", "QVECES", report::HAlign::Right});
    c.form[0].tip = c.form[1].tip = "";
    c.form.push_back({"Veces SMAG:", times, "n-8.3", "Veces SMAG"});
    return c;
  }();
  return m;
}

const Member& AreasGeograficas() {
  static const Member m = [] {
    Member c = MakeIdDescription(Access::KVL07420, Relate::KVL07420, {.title = "Areas Geográficas",
        .entity = "Area Geográfica", .reportTitle = "Reporte de areas geográficas", .byId = &KVL07420::PKID_AREA,
        .byDescription = &KVL07420::AKDESCRIPCION, .idPicture = "n_3", .idWidth = 25, .checkId = false});
    c.columns[1].width = 120;
    c.print = {{"QIDENTIFICADOR", kArea}, {"QDESCRIPCION", kAreaName, 30}, {"QFECHA", kWageDate}, {"QSALARIO", kWage}};
    c.printRows = AreaWithHistory;
    c.blankRepeats = 2;  // the area named on its first line only
    c.reportColumns = {{"Iden.", 0, 800, "n_3b", "QIDENTIFICADOR", report::HAlign::Right},
                       {"Descripción", 1000, 3000, "s30", "QDESCRIPCION"},
                       {"Fecha", 4200, 1100, "d06b", "QFECHA", report::HAlign::Right},
                       {"Salario", 5500, 1200, "n-9.2b", "QSALARIO", report::HAlign::Right}};
    c.form[0].tip = c.form[1].tip = "";
    // The history, listed in the order its lines were stored.
    LineListForm history{"?Salarios",
                         {10, 46, 200, 100},
                         {{"Identificador", 0, KVL07430::F::KVL07431, "n_3"},
                          {"Fecha", 50, KVL07430::F::KVL07432, "d6", ui::Align::Right},
                          {"Salario Mínimo", 40, KVL07430::F::KVL07433, "n-10.2", ui::Align::Right}},
                         {{KVL07430::F::KVL07432, "@d6", {}, {}, "?EdFecha", true},
                          {KVL07430::F::KVL07433, "@n-10.2", {}, {}, "?EdSalario", true}},
                         LineButtons{"&Agrega", "&Modifica", "&Elimina", "Agrega Registro", "Modifica Registro",
                                     "Elimina Registro"}};
    c.lines = {FormLines{Relate::KVL07430, &KVL07430::FKID_AREA, std::move(history)}};
    c.savingText = "Saving...";
    return c;
  }();
  return m;
}

const Member& BancosDeDeposito() {
  static const Member m = [] {
    Member c = MakeIdDescription(Access::KVL03700, Relate::KVL03700, {.title = "Banco de Depósito",
        .entity = "Banco de Depósito", .reportTitle = "Reporte de bancos de depósito", .byId = &KVL03700::PKID_BANCO,
        .byDescription = &KVL03700::AKDESCRIPCION, .idPicture = "n_3", .idWidth = 24, .checkId = false});
    // The title is singular; the permission option is the menu item's text.
    c.option = "Bancos de Depósito";
    c.warnsOnOpen = true;
    c.columns[1].width = 120;
    c.form[0].tip = "Identificador del Banco";
    c.form[1].tip = "Descripción del Banco";
    for (FormField& f : c.form) f.required = true;
    return c;
  }();
  return m;
}

KVL_CATALOG_PROCEDURES(TiposDeOperador, BrowseKVL03620, ReporteKVL03620, UpdateKVL03620);
KVL_CATALOG_PROCEDURES(AreasGeograficas, BrowseKVL07420, ReporteKVL07420, UpdateKVL07420);
KVL_CATALOG_PROCEDURES(BancosDeDeposito, BrowseKVL03700, ReporteKVL03700, UpdateKVL03700);

std::optional<Decimal<7, 2>> MinimumWageAt(ULONG area, LONG date) {
  if (!LineInForce(*Access::KVL07430, KVL07430::PKSALARIO, area, date)) return std::nullopt;
  return SAGE.KVL07433;
}

}  // namespace kvl
