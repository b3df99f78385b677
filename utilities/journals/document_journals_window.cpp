// "Generación de Pólizas" of documents: a period inside one month, the
// document type, the status of the documents taken and whether the type's
// earlier journals of the period go first; one run, its message, and the
// window closes unless the run could not begin.
#include <string>
#include <utility>
#include <vector>

#include "common/journals/generator_window.h"
#include "data/frame/globals.h"
#include "frame/kvlven.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "utilities/journals/document_journals.h"

namespace kvl {

namespace {

namespace d = ui::declare;
namespace j = journals;
namespace dj = docjournals;

constexpr const char* kProcedure = "GeneraPolizasDoctos";

enum : ui::ControlId {
  kTypePrompt = j::kOwnControls,
  kType,
  kStatusPrompt,
  kStatus = j::kMoreOwnControls,
};

// The document type chosen by its description.
struct TypeChoice {
  Str<30> descripcion;  // the drop list's description
  Str<20> estatus;      // LOC:ESTATUS
  std::vector<std::pair<std::string, std::string>> types;

  void Start(ui::Window& win) {
    types = dj::TypesByDescription();
    std::vector<std::string> names;
    for (const auto& t : types) names.push_back(t.second);
    win.Set(kType, ui::Prop::Items, names);
    win.Set(kStatus, ui::Prop::Items, std::vector<std::string>{dj::kAll, dj::kCurrent, dj::kCancelled});
    estatus = dj::kAll;
    // The list shows its first type: that one is chosen.
    if (!types.empty()) descripcion = types.front().second;
  }
  // LOC:CONCEPTO: the id of the description chosen; blank for none.
  std::string Concepto() const {
    const std::string chosen = text::Clipped(descripcion.View());
    for (const auto& t : types)
      if (t.second == chosen) return t.first;
    return {};
  }
};

}  // namespace

void GeneraPolizasDoctos() {
  TypeChoice type;
  j::GeneratorOptions o;
  o.title = "Generación de Pólizas";
  o.procedure = kProcedure;
  o.errors = KvlVenLoad().GlobalErrors();
  o.notice = dj::kNotice;
  o.finalBeforeFirst = dj::kFinalBeforeFirstTyped;
  o.noRecords = dj::kNoRecords;
  o.own = {d::At(d::Prompt(kTypePrompt, "Tipo de Documento."), 10, 42, 74, 10),
           d::At(d::Tip(d::DropList(kType, "LOC:CONCEPTO", {}), "Descripción"), 86, 42, 140, 12),
           d::At(d::Prompt(kStatusPrompt, "Estatus:"), 10, 58, 60, 10),
           d::At(d::DropList(kStatus, "LOC:ESTATUS", {}), 86, 58, 70, 12)};
  o.ownHeight = 16;
  o.bind = [&type](ui::Window& win) {
    win.Use(kType, ui::Bind(type.descripcion));
    win.Use(kStatus, ui::Bind(type.estatus));
  };
  o.start = [&type](ui::Window& win) { type.Start(win); };
  o.capture = GLO.CARFECHA;
  const auto request = [&type](const j::Period& p) {
    dj::Request r;
    r.type = type.Concepto();
    r.status = text::Clipped(type.estatus.View());
    r.first = p.first;
    r.last = p.last;
    r.deleteEarlier = p.deleteEarlier;
    return r;
  };
  o.check = [request](const j::Period& p) {
    const std::string refused = dj::Check(request(p));
    j::Refusal r;
    r.text = refused;
    if (refused == dj::kNoType) r.caption = dj::kNoTypeCaption;
    if (refused == dj::kFinalBeforeFirst) r.select = j::kFirst;
    return r;
  };
  o.generate = [request](const j::Period& p) {
    const dj::Outcome outcome = dj::Generate(request(p));
    return j::FromRun(outcome.empty, outcome.run);
  };
  j::RunGenerator(o);
}

namespace {
const ui::ProcedureRegistration registration(kProcedure, GeneraPolizasDoctos);
}  // namespace

}  // namespace kvl
