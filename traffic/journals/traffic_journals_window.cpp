// "Genera Pólizas de Tráfico": the kind, a range inside one month and
// whether the kind's earlier journals of the range go first; one run, its
// message, and the window closes once something was generated or there was
// nothing to generate.
#include <string>
#include <vector>

#include "common/journals/generator_window.h"
#include "data/frame/globals.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "traffic/journals/traffic_journals.h"
#include "traffic/kvlliq.h"

namespace kvl {

namespace {

namespace d = ui::declare;
namespace j = journals;
namespace tj = trafjournals;

constexpr const char* kProcedure = "GeneraPolizasTrafico";

enum : ui::ControlId {
  kKindPrompt = j::kOwnControls,
  kKindId,
  kKind,
};

}  // namespace

void GeneraPolizasTrafico() {
  Str<30> movto;      // LOC:MOVTO
  ULONG concepto = 0;  // LOC:CONCEPTO
  j::GeneratorOptions o;
  o.title = "Genera Pólizas de Tráfico";
  o.procedure = kProcedure;
  o.errors = KvlLiqLoad().GlobalErrors();
  o.notice = tj::kNotice;
  o.finalBeforeFirst = tj::kFinalBeforeFirstTyped;
  o.noRecords = tj::kNoRecords;
  o.own = {d::At(d::Prompt(kKindPrompt, "Concepto:"), 10, 42, 60, 10),
           d::At(d::ReadOnly(d::Entry(kKindId, "LOC:CONCEPTO", "@n_5")), 76, 42, 30, 10),
           d::At(d::DropList(kKind, "LOC:MOVTO", {}), 110, 42, 116, 12)};
  o.bind = [&](ui::Window& win) {
    win.Use(kKindId, ui::Bind(concepto));
    win.Use(kKind, ui::Bind(movto));
  };
  o.start = [&](ui::Window& win) {
    const std::vector<std::string> names = tj::KindNames();
    win.Set(kKind, ui::Prop::Items, names);
    movto = names.empty() ? std::string() : names.front();
    concepto = tj::KindId(movto.View());
  };
  o.accepted = [&](ui::ControlId id, ui::Window& win) {
    if (id != kKind) return false;
    win.Update(kKind);
    concepto = tj::KindId(movto.View());
    win.Display(kKindId);
    return true;
  };
  o.capture = GLO.CARFECHA;
  const auto request = [&](const j::Period& p) {
    tj::Request r;
    r.range = {text::Clipped(movto.View()), concepto, p.first, p.last};
    r.deleteEarlier = p.deleteEarlier;
    return r;
  };
  o.check = [request](const j::Period& p) {
    const std::string refused = tj::Check(request(p).range);
    j::Refusal r;
    r.text = refused;
    if (refused == tj::kInvalidKind) r.select = kKind;
    else if (refused == tj::kFinalBeforeFirst) r.select = j::kFirst;
    return r;
  };
  o.generate = [request](const j::Period& p) {
    const tj::Outcome outcome = tj::Generate(request(p));
    j::Generated g;
    g.empty = outcome.empty;
    g.kept = outcome.kept;
    g.written = outcome.written;
    // A failure that says so already is not followed by it again.
    g.failure = outcome.failure.rfind(j::kNotRead, 0) == 0 ? outcome.failure
                                                           : outcome.failure + "|" + tj::kNothingGenerated;
    return g;
  };
  j::RunGenerator(o);
}

namespace {
const ui::ProcedureRegistration registration(kProcedure, GeneraPolizasTrafico);
}  // namespace

}  // namespace kvl
