// The two-list document form, declared.
#include "tests/browse/remision_form.h"

#include "runtime/abc/browse/field_binding.h"
#include "runtime/abc/error/request.h"
#include "runtime/ui/declare.h"
#include "tests/browse/browse_fixture.h"
#include "tests/browse/browse_procedures.h"

namespace kvl::browse_schema {

namespace {

namespace d = kvl::ui::declare;

// The item's type: none (0), one of the types, or one picked from their
// list; a cancelled list keeps the cell in edit.
bool ItemType(bool button) {
  // Zero passes as "no type" only when the cell is left by typing. The button skips this test, so
  // it can open the list from an empty cell.
  if (!button && PAR.BRW00515 == 0) return true;
  // The typed number goes into the key field of the types record first, because the fetch by
  // BRW00400::PKID takes its key from there.
  TIP.BRW00401 = PAR.BRW00515;
  // A typed number that is stored ends here and no list opens: 3 is accepted if type 3 exists,
  // while an unknown 99 falls through to the list.
  if (!button && Access::BRW00400->TryFetch(BRW00400::PKID) == Level::Benign) return true;
  // Returning before PAR is written leaves the typed number in the cell when the list is
  // cancelled.
  if (CallWithRequest(Request::Select, BrowseTipos) != Response::Completed) return false;
  PAR.BRW00515 = TIP.BRW00401;
  return true;
}

}  // namespace

const DocumentDeclaration& Remision() {
  // Built on the first call and kept for the rest of the run, so later calls return the same
  // object. Whatever a test changes between forms therefore has to be read inside the lambdas, not
  // while this initializer runs.
  static const DocumentDeclaration declaration = [] {
    DocumentDeclaration r(Relate::BRW00500);
    r.procedure = "UpdateRemision";
    r.entity = "Remisión";
    r.at = {0, 0, 320, 250};
    r.lines = {{Relate::BRW00510}, {Relate::BRW00520}};  // key and links: the header's relations
    r.further = {Access::BRW00400};
    // RemisionStep is looked up at each save. It is tested for empty first, since calling an empty
    // std::function throws; with none set the step counts as passed.
    r.within = [](SaveFailure& failure) { return !RemisionStep || RemisionStep(failure); };
    r.declare = [](ui::WindowModel& m) {
      m.controls.push_back(d::Prompt(10, "Remisión:"));
      m.controls.push_back(d::Entry(11, "REM:BRW00502", "@s30"));
    };
    // Control 11 is the same number in the entry, in this binding and in the fields list below;
    // all three must change together.
    r.bind = [](ui::Window& w) { w.Use(11, BindTableField(Access::BRW00500, BRW00500::F::BRW00502)); };
    r.fields = {{11, "BRW00502"}};
    // The columns for BRW00512 and BRW00522 have no editor, so those numbers are only shown. Unset
    // hooks answer true for offered and opening, but false for left.
    r.forms = {
        {"?Partidas",
         {0, 30, 300, 90},
         {{"Partida", 30, BRW00510::F::BRW00512, "n3"},
          {"Descripción", 100, BRW00510::F::BRW00513},
          {"Cantidad", 40, BRW00510::F::BRW00514, "n5"},
          {"Tipo", 30, BRW00510::F::BRW00515, "n3"}},
         {{BRW00510::F::BRW00513, "@s20", {}, {}, "?EdPartida"},
          {BRW00510::F::BRW00514, "@n5", {}, {}, "?EdCantidad"},
          {BRW00510::F::BRW00515, "@n3", {}, ItemType, "?EdTipo"}}},
        {"?Cargos",
         {0, 130, 300, 90},
         {{"Cargo", 30, BRW00520::F::BRW00522, "n3"}, {"Concepto", 100, BRW00520::F::BRW00523}, {"Importe", 50, BRW00520::F::BRW00524, "n9.2"}},
         {{.field = BRW00520::F::BRW00523,
           .picture = "@s20",
           .name = "?EdConcepto",
           .offered = [](bool newRow) { return !ConceptOffered || ConceptOffered(newRow); },
           .opening = [](ui::Window& w) { return !ConceptOpening || ConceptOpening(w); }},
          {.field = BRW00520::F::BRW00524,
           .picture = "@n9.2",
           .name = "?EdImporte",
           .left = [](ui::Window& w) { return AmountLeft && AmountLeft(w); }}}},
    };
    return r;
  }();
  return declaration;
}

void UpdateRemision() { UpdateDocument(Remision()); }

}  // namespace kvl::browse_schema
