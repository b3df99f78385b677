/*
 * Builds and runs the dialog in which the user picks a range of documents to print again. Both
 * public procedures go through RunReprint, which fills a ranges::Dialog from a Variant and hands
 * it to ranges::RunDialog. The lambdas set there bind the extra controls to local variables and
 * start LlenadoDoctos with the chosen ranges, status and amounts flag.
 */
#include "formats/reprint_dialog.h"

#include "common/ranges/document_range.h"
#include "formats/kvlfor.h"
#include "formats/print_run.h"
#include "tables/sales.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"

namespace kvl {

namespace {

namespace d = ui::declare;

enum : ui::ControlId { kStatusPrompt = ranges::kFirstExtra, kStatus, kOmit };

struct Variant {
  const char* procedure;
  bool waybillTypes;  // waybill types offered too, and "¿ Omite Importes ?"
  const char* closeText;
  const char* closeTip;
};

constexpr Variant kCartasPorte{"ParametrosCartasPorte", true, "&Cierra", "Cierra la Ventana"};
constexpr Variant kDoctos{"ParametrosDoctos", false, "&Salir", "Salir de la Ventana"};

void RunReprint(const Variant& variant) {
  Str<20> estatus;                 // LOC:ESTATUS
  estatus = "Pendientes";
  BYTE tarifas = 0;                // LOC:TARIFAS: 1 omits the amounts
  ranges::Dialog dialog;
  dialog.title = "Impresión de Documentos";
  dialog.procedure = variant.procedure;
  dialog.errors = KvlForLoad().GlobalErrors();
  dialog.runText = "Imprimir";
  dialog.runTip = "Impresion de Documentos";
  dialog.closeText = variant.closeText;
  dialog.closeTip = variant.closeTip;
  dialog.enterMovesOn = true;
  if (!variant.waybillTypes) dialog.typeShown = [](const KVL02100& type) { return type.KVL02112 == 0; };
  dialog.extras = {d::Prompt(kStatusPrompt, "Estatus de Documentos:"),
                   d::DropList(kStatus, "LOC:ESTATUS", {"Pendientes", "Impresos", "Todos"})};
  if (variant.waybillTypes) dialog.extras.push_back(d::Check(kOmit, "¿ Omite Importes ?", "LOC:TARIFAS"));
  // Both lambdas below hold estatus and tarifas by reference, so they may be called only while
  // RunReprint is still running. kOmit is bound under the same test that adds it to extras; the
  // two tests must change together.
  dialog.bindExtras = [&](ui::Window& window) {
    window.Use(kStatus, ui::Bind(estatus));
    if (variant.waybillTypes) window.Use(kOmit, ui::Bind(tarifas));
  };
  // The window stays open for further runs.
  dialog.run = [&](const ranges::DocumentRange& r, ui::Window&) {
    // A ticked box sets tarifas to 1 and passes 0, which omits the amounts. An unticked box, or
    // the variant without the box, passes 1.
    LlenadoDoctos(r.type, r.folioFrom, r.folioTo, r.dateFrom, r.dateTo, estatus.View(),
                  variant.waybillTypes && tarifas != 0 ? BYTE{0} : BYTE{1});
    return false;
  };
  ranges::RunDialog(dialog);
}

const ui::ProcedureRegistration regCartasPorte("ParametrosCartasPorte", ParametrosCartasPorte);
const ui::ProcedureRegistration regDoctos("ParametrosDoctos", ParametrosDoctos);

}  // namespace

void ParametrosCartasPorte() { RunReprint(kCartasPorte); }
void ParametrosDoctos() { RunReprint(kDoctos); }

}  // namespace kvl
