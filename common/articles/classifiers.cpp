// Article classifiers: the classifier scheme over KVL05200 and KVL05210. The
// forms are titled "Agrega Registro" and "Modifica Registro"; the kind is
// shown by the list and set by the table only.
#include "common/articles/classifiers.h"

#include "common/catalog/classifiers.h"
#include "tables/articles.h"
#include "runtime/storage/text_search.h"

namespace kvl {

// The columns its "contains" locators search, answered from an index.
const storage::TextSearch kSearchedTypes{KVL05200::F::KVL05202};

using namespace catalog;

namespace {

// The members are filled by position, and many neighbours share a type, so two fields swapped by
// mistake would still compile and the windows would show or store the wrong column. Being a local
// static, the scheme is built when first asked for and then shared by the three members below.
const ClassifierScheme& Scheme() {
  static const ClassifierScheme s{Access::KVL05200,
                                  Access::KVL05210,
                                  Relate::KVL05200,
                                  Relate::KVL05210,
                                  {Access::KVL05200, KVL05200::F::KVL05201},
                                  {Access::KVL05200, KVL05200::F::KVL05202},
                                  {Access::KVL05200, KVL05200::F::KVL05203},
                                  {Access::KVL05200, KVL05200::F::KVL05204},
                                  {Access::KVL05210, KVL05210::F::KVL05211},
                                  {Access::KVL05210, KVL05210::F::KVL05212},
                                  {Access::KVL05210, KVL05210::F::KVL05213},
                                  &KVL05200::PKID_TIPOCLASIFICADOR,
                                  &KVL05200::AKDESCRIPCION,
                                  &KVL05210::PKMCLASIFICADOR,
                                  UpdateKVL05210};
  return s;
}

void Titles(Member& c) {
  c.insertTitle = "Agrega Registro";
  c.changeTitle = "Modifica Registro";
}

}  // namespace

const Member& ClasificadoresDeArticulos() {
  static const Member m = [] {
    Member c = ClassifierList(Scheme());
    Titles(c);
    // These indexes rely on the column order that ClassifierList produces; a change there has to
    // be carried over here. The edits touch this copy and not the scheme's other windows.
    c.columns[2].width = 60;
    c.columns[2].picture = "n1";
    c.columns[3].width = 80;
    c.reportTitle = "Reporte de clasificadores de artículos";
    return c;
  }();
  return m;
}

const Member& TiposDeClasificadorDeArticulos() {
  static const Member m = [] {
    Member c = ClassifierTypePicker(Scheme());
    Titles(c);
    const ClassifierScheme& s = Scheme();
    // The whole column set is replaced, with the fields taken from the scheme so that they stay
    // the same as in the other windows.
    c.columns = {{"Iden.", 25, ui::Align::Right, "n_3", s.typeId},
                 {"Descripción", 120, ui::Align::Left, "s30", s.typeDescription},
                 {"¿ Es requerido ?", 60, ui::Align::Left, "n1", s.required}};
    c.tabs[0].caption = "&1) Por Identificador";
    c.tabs[0].prompt = "Identificador:";
    return c;
  }();
  return m;
}

const Member& ValoresDeClasificadorDeArticulos() {
  static const Member m = [] {
    Member c = ClassifierValueForm(Scheme());
    Titles(c);
    // The type primed by the list is shown, its description beside it.
    c.form[0].hidden = false;
    // Both flags are needed: shown but read-only, the type could not be altered in the form.
    c.form[0].readOnly = false;
    return c;
  }();
  return m;
}

// Supplies the three procedures of the main list; the picker and the value form have one each,
// written out below.
KVL_CATALOG_PROCEDURES(ClasificadoresDeArticulos, BrowseKVL05200, ReporteKVL05200, UpdateKVL05200);
void BrowseKVL05200A() { BrowseCatalog(TiposDeClasificadorDeArticulos()); }
// The scheme also holds this function directly, so the form is reached both through that pointer
// and through its registered name.
void UpdateKVL05210() { UpdateCatalog(ValoresDeClasificadorDeArticulos()); }

static const Registration regPicker(TiposDeClasificadorDeArticulos, {{"BrowseKVL05200A", BrowseKVL05200A}});
// The function is passed, not its result, so the member itself need not be built at this point.
static const Registration regValues(ValoresDeClasificadorDeArticulos, {{"UpdateKVL05210", UpdateKVL05210}});

}  // namespace kvl
