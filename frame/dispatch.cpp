/*
 * Maps two dispatcher names to list procedures, chosen by GLO.SIS[3], and calls them through the
 * registry by name. The mode is read on each call, so the same menu item can open another list
 * once it changes. The contacts procedure only reports an error and cancels.
 */
#include "frame/dispatch.h"

#include <string>

#include "data/frame/globals.h"
#include "frame/kvlven.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/ui/registry.h"

namespace kvl {

namespace {

bool WaybillMode() { return GLO.SIS[3] == 1; }

void CallTarget(std::string_view dispatcher) {
  if (ui::Procedure list = ui::FindProcedure(std::string(DispatchTarget(dispatcher)))) list();
}

const ui::ProcedureRegistration reg("BrowseKVL30100", BrowseKVL30100);

}  // namespace

std::string_view DispatchTarget(std::string_view dispatcher) {
  if (dispatcher == "EjecutaCapturaDoctos") return WaybillMode() ? "BrowseCartaPorte" : "BrowseTaller";
  if (dispatcher == "EjecutaConsultaDoctos") return WaybillMode() ? "ConsultaCartaPorte" : "ConsultaTaller";
  return {};
}

// Answers the dispatcher itself, not the list, so the mode is resolved again when it runs. A
// non-empty target means one of two names, hence the untested last return.
ui::Procedure DocumentDispatcher(std::string_view dispatcher) {
  const std::string_view target = DispatchTarget(dispatcher);
  if (target.empty() || !ui::FindProcedure(std::string(target))) return {};
  if (dispatcher == "EjecutaCapturaDoctos") return EjecutaCapturaDoctos;
  return EjecutaConsultaDoctos;
}

void EjecutaCapturaDoctos() { CallTarget("EjecutaCapturaDoctos"); }

void EjecutaConsultaDoctos() { CallTarget("EjecutaConsultaDoctos"); }

void BrowseKVL30100() {
  if (ErrorClass* errors = KvlVenLoad().GlobalErrors())
    errors->ThrowMessage(Msg::ProcedureNotDefined, "BrowseKVL30100");
  GLOBALRESPONSE = Response::Cancelled;
}

}  // namespace kvl
