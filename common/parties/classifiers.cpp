// Client classifiers: the classifier scheme over KVL01100 and KVL01110, the
// type form also editing the kind.
#include "common/parties/classifiers.h"

#include "common/catalog/classifiers.h"
#include "tables/catalogs.h"
#include "runtime/storage/text_search.h"

namespace kvl {

// The columns its "contains" locators search, answered from an index.
const storage::TextSearch kSearchedTypes{KVL01100::F::KVL01102};

using namespace catalog;

namespace {

// Shared by the scheme, the extra form entry and the picker's third column, so all three work on
// the same database column.
const FieldRef kKind{Access::KVL01100, KVL01100::F::KVL01104};

// Built on the first call and then shared by the three members below. The initialisers are
// positional and several neighbours have the same type, so two swapped field references would
// still compile and bind the wrong column. UpdateKVL01110 is handed over, not called: it opens the
// value form, which is itself built from this scheme.
const ClassifierScheme& Scheme() {
  static const ClassifierScheme s{Access::KVL01100,
                                  Access::KVL01110,
                                  Relate::KVL01100,
                                  Relate::KVL01110,
                                  {Access::KVL01100, KVL01100::F::KVL01101},
                                  {Access::KVL01100, KVL01100::F::KVL01102},
                                  {Access::KVL01100, KVL01100::F::KVL01103},
                                  kKind,
                                  {Access::KVL01110, KVL01110::F::KVL01111},
                                  {Access::KVL01110, KVL01110::F::KVL01112},
                                  {Access::KVL01110, KVL01110::F::KVL01113},
                                  &KVL01100::PKID_TIPOCLASIFICADOR,
                                  &KVL01100::AKDESCRIPCION,
                                  &KVL01110::PKMCLASIFICADOR,
                                  UpdateKVL01110};
  return s;
}

// The client type form also edits the kind.
void ClientTypeForm(Member& c) {
  // The third entry is addressed by position, so the member passed in must already hold at least
  // three form entries; reordering them in the shared builders would move this tip to another
  // field.
  c.form[2].tip = "Todo cliente debe llevar un valor de este tipo";
  c.form.push_back({"Tipo de Clasificador:", kKind, "s20", "General, Ventas o Cobranza", false, true, std::nullopt,
                    {"General", "Ventas", "Cobranza"}});
}

}  // namespace

const Member& Clasificadores() {
  static const Member m = [] {
    Member c = ClassifierList(Scheme());
    ClientTypeForm(c);
    return c;
  }();
  return m;
}

// A separate member from Clasificadores, so the kind entry has to be added to its form again.
const Member& TiposDeClasificador() {
  static const Member m = [] {
    Member c = ClassifierTypePicker(Scheme());
    ClientTypeForm(c);
    const ClassifierScheme& s = Scheme();
    c.columns = {{"Tipo", 25, ui::Align::Right, "n_3", s.typeId},
                 {"Descripción", 120, ui::Align::Left, "s30", s.typeDescription},
                 {"Tipo de Identificador", 80, ui::Align::Left, "s20", kKind},
                 {"¿ Es requerido ?", 0, ui::Align::Left, "n3", s.required}};
    return c;
  }();
  return m;
}

const Member& ValoresDeClasificador() {
  static const Member m = ClassifierValueForm(Scheme());
  return m;
}

KVL_CATALOG_PROCEDURES(Clasificadores, BrowseKVL01100, ReporteKVL01100, UpdateKVL01100);
void BrowseKVL01100A() { BrowseCatalog(TiposDeClasificador()); }
void UpdateKVL01110() { UpdateCatalog(ValoresDeClasificador()); }

// The accessor itself is passed, not its result, so this line does not by itself build the member
// during static initialisation.
static const Registration regPicker(TiposDeClasificador, {{"BrowseKVL01100A", BrowseKVL01100A}});
static const Registration regValues(ValoresDeClasificador, {{"UpdateKVL01110", UpdateKVL01110}});

}  // namespace kvl
