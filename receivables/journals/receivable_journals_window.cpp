// "Generación de Pólizas": a period inside one month, the movement type and
// whether the type's earlier journals of the period go first; one run, its
// message, and the window closes unless the run could not begin.
#include <string>
#include <utility>
#include <vector>

#include "common/journals/generator_window.h"
#include "data/frame/globals.h"
#include "receivables/journals/receivable_journals.h"
#include "receivables/kvlcar.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"

namespace kvl {

namespace {

namespace d = ui::declare;
namespace j = journals;
namespace rj = rcvjournals;

constexpr const char* kProcedure = "GeneraPolizas";

enum : ui::ControlId {
  kTypePrompt = j::kOwnControls,
  kTypeId,
  kType,
};

// The movement type: its id and its name on the drop list, each showing
// the other.
struct TypeChoice {
  ULONG concepto = 0;  // LOC:CONCEPTO
  Str<30> nombre;      // the drop list's name
  std::vector<std::pair<ULONG, std::string>> types;

  void Start(ui::Window& win) {
    types = rj::TypesByName();
    std::vector<std::string> names;
    for (const auto& t : types) names.push_back(t.second);
    win.Set(kType, ui::Prop::Items, names);
    if (!types.empty()) {
      concepto = types.front().first;
      nombre = types.front().second;
    }
  }
  // The drop list shows the type of the id typed (blank for none).
  void IdTaken(ui::Window& win) {
    nombre.Clear();
    for (const auto& t : types)
      if (t.first == concepto) nombre = t.second;
    win.Display(kType);
  }
  void NameTaken(ui::Window& win) {
    const std::string chosen = text::Clipped(nombre.View());
    for (const auto& t : types)
      if (t.second == chosen) concepto = t.first;
    win.Display(kTypeId);
  }
};

}  // namespace

void GeneraPolizas() {
  TypeChoice type;
  j::GeneratorOptions o;
  o.title = "Generación de Pólizas";
  o.procedure = kProcedure;
  o.errors = KvlCarLoad().GlobalErrors();
  o.notice = rj::kNotice;
  o.finalBeforeFirst = rj::kFinalBeforeFirstTyped;
  o.noRecords = rj::kNoRecords;
  o.own = {d::At(d::Prompt(kTypePrompt, "Concepto:"), 10, 42, 60, 10),
           d::At(d::Entry(kTypeId, "LOC:CONCEPTO", "@n3b"), 76, 42, 30, 10),
           d::At(d::Tip(d::DropList(kType, "LOC:NOMBRE", {}), "Nombre del Tipo de Movimiento"), 110, 42, 116, 12)};
  o.bind = [&type](ui::Window& win) {
    win.Use(kTypeId, ui::Bind(type.concepto));
    win.Use(kType, ui::Bind(type.nombre));
  };
  o.start = [&type](ui::Window& win) { type.Start(win); };
  o.accepted = [&type](ui::ControlId id, ui::Window& win) {
    if (id != kTypeId && id != kType) return false;
    win.Update(id);
    if (id == kTypeId) type.IdTaken(win);
    else type.NameTaken(win);
    return true;
  };
  o.capture = GLO.CARFECHA;
  const auto request = [&type](const j::Period& p) {
    rj::Request r;
    r.type = type.concepto;
    r.first = p.first;
    r.last = p.last;
    r.deleteEarlier = p.deleteEarlier;
    return r;
  };
  o.check = [request](const j::Period& p) {
    const std::string refused = rj::Check(request(p));
    j::Refusal r;
    r.text = refused;
    if (refused == rj::kNoType) r.caption = rj::kNoTypeCaption;
    if (refused == rj::kFinalBeforeFirst) r.select = j::kFirst;
    return r;
  };
  o.generate = [request](const j::Period& p) {
    const rj::Outcome outcome = rj::Generate(request(p));
    return j::FromRun(outcome.empty, outcome.run);
  };
  j::RunGenerator(o);
}

namespace {
const ui::ProcedureRegistration registration(kProcedure, GeneraPolizas);
}  // namespace

}  // namespace kvl
