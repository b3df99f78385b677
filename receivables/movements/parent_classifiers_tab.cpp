/*
 * Builds the controls of one tab: four catalog entries bound to MPCAR, a two-column list and three
 * buttons. Each entry ties its look-up to a key, a browse and the buffer field shown beside it.
 * The collaborator entries share a key and a browse but go through separate accesses with separate
 * buffers, COL and ACOL, so that one name does not overwrite the other. The list is declared
 * without rows; the form fills it by the id kClassifiers.
 */
#include "receivables/movements/parent_classifiers_tab.h"

#include "runtime/ui/declare.h"
#include "tables/catalogs.h"
#include "tables/collaborators.h"
#include "tables/receivables.h"

namespace kvl::parenttab {

namespace d = ui::declare;

// editClassifier runs three times while the controls are being built, so it must only make a
// handler for its request, not edit anything.
std::vector<ui::Control> Controls(FormFields& f, const std::function<AcceptedHandler(BYTE request)>& editClassifier) {
  auto prompt = [&f](const char* text) { return f.Prompt(text); };
  return ::kvl::Controls(
      {prompt("Ciudad:"),
       f.Entry(kCity, MPCAR.KVL01819, "@n_4")
           .LookUp(Access::KVL01200, KVL01200::PKID_CIUDAD, "BrowseKVL01200", CCIU.KVL01202)
           .Button("Busca Ciudad", "?BuscaCiudad")
           .Shown("@s30"),
       prompt("Estado:"),
       f.Entry(kState, MPCAR.KVL01820, "@n_3")
           .LookUp(Access::KVL01300, KVL01300::PKID_ESTADO, "BrowseKVL01300", CEST.KVL01302)
           .Button("Busca Estado", "?BuscaEstado")
           .Shown("@s30"),
       prompt("Colaborador de Ventas"),
       f.Entry(kSales, MPCAR.KVL01817, "@n_4")
           .LookUp(Access::KVL01600, KVL01600::PKID_COLABORADOR, "BrowseKVL01500", COL.KVL01602)
           .Button("Busca Colaborador de Ventas", "?BuscaVentas")
           .Shown("@s30", "", 0, "LOC:TXTVENTAS"),
       prompt("Colaborador de Cobranza:"),
       f.Entry(kCollection, MPCAR.KVL01818, "@n_4")
           .LookUp(Access::KVL01610, KVL01600::PKID_COLABORADOR, "BrowseKVL01500", ACOL.KVL01602)
           .Button("Busca Colaborador de Cobranza", "?BuscaCobranza")
           .Shown("@s30", "", 0, "LOC:TXTCOBRANZA"),
       d::List(kClassifiers, {d::Col("Tipo de Clasificador", 120, "s30"), d::Col("Descripción", 120, "s30")},
               "?Clasificadores"),
       f.Accepted(d::Button(kClassAdd, "&Agrega"), editClassifier(Request::Insert), WhileViewing),
       f.Accepted(d::Button(kClassChange, "&Modifica"), editClassifier(Request::Change), WhileViewing),
       f.Accepted(d::Button(kClassDelete, "&Elimina"), editClassifier(Request::Delete), WhileViewing)});
}

}  // namespace kvl::parenttab
