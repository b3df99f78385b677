// The waybill form's seams wired to the pieces of this library: the parties,
// the completion checks, the folio taken and the save's writes inside the
// document's transaction, the steps after the commit, and the dialogs of the
// form's keys.
#include <string>

#include "common/services/permission.h"
#include "data/frame/globals.h"
#include "documents/waybill/completion_checks.h"
#include "documents/waybill/parties.h"
#include "documents/waybill/party_dialogs.h"
#include "documents/waybill/side_dialogs.h"
#include "documents/waybill/waybill_form.h"
#include "documents/waybill/waybill_save.h"
#include "runtime/abc/error/request.h"
#include "tables/documents.h"

namespace kvl::waybill {

namespace {

// The enquiry copy counts a movement due on the capture date as overdue.
PartySettings Settings(const WaybillSets& s) {
  PartySettings settings = ReadPartySettings(s.loc.MODO == Request::Insert);
  if (s.loc.CONSULTA != 0) settings.dueOnDate = party::DueOnDate::Overdue;
  return settings;
}

using Routine = PartyOutcome (*)(ModVariables&, FreightVariables&, KVL02800&, const PartySettings&,
                                 const PartyLines&, const PartyCalls&);

// Adapts a party routine to the seam's signature by keeping the function pointer in the closure.
// The settings are read again on every call, so they follow the form's mode and CONSULTA at that
// moment, and the result goes into the global MDOC as well as the form's own sets.
WaybillSeams::PartySeam Resolver(Routine routine) {
  return [routine](WaybillSets& s, const PartyLines& lines) {
    return routine(s.mod, s.freight, MDOC, Settings(s), lines, FormPartyCalls());
  };
}

}  // namespace

WaybillSeams WiredSeams() {
  WaybillSeams w;
  w.completionChecks = [](WaybillSets& s) {
    // The folio goes by address: it is the same s.offeredFolio that saveBefore passes to
    // TakeWaybillFolio, so both steps work on one value.
    const CompletionInput in{s.loc.MODO, s.loc.TIPODOCTO.View(), s.freight.COBRAR.View(), &s.offeredFolio};
    return CheckCompletion(in, s.mod, MDOC, MessageBoxes()) != Completion::Refused;
  };
  w.saveBefore = [](WaybillSets& s, SaveFailure& failure) {
    // A document being changed keeps its folio: the test short-circuits to success and
    // TakeWaybillFolio runs for an insert alone.
    return s.loc.MODO != Request::Insert || TakeWaybillFolio(s.offeredFolio, failure);
  };
  w.saveWithin = [](WaybillSets& s, SaveFailure& failure) {
    // Built on every save, but handed over by pointer only when PARAMETROS is set; otherwise the
    // save gets null. It must stay a local declared ahead of the values, since the pointer has to
    // hold through SaveWaybillData.
    const InvoiceCancellation cancellation{s.loc.KVL02870, s.loc.KVL02871, std::string(s.loc.KVL02872.Clip())};
    const WaybillSaveValues values{s.mod,
                                   s.freight,
                                   s.unit,
                                   s.cargo,
                                   s.loc.MODO == Request::Insert,
                                   {std::string(s.loc.OFICINA.Clip()), s.loc.INFORME},
                                   s.saveTime,
                                   s.loc.PARAMETROS != 0 ? &cancellation : nullptr};
    return SaveWaybillData(values, failure);
  };
  w.afterCommit = [](WaybillSets& s) {
    AfterWaybillSave({s.loc.IMPRIME != 0, s.loc.AFECTA != 0}, InstalledAfterSaveProcedures(), MessageBoxes());
  };
  w.tripData = [](WaybillSets& s) { MInformes(s.mod); };
  w.shipper = Resolver(&BuscaRemitente);
  w.consignee = Resolver(&BuscaDestinatario);
  w.client = Resolver(&BuscaCliente);
  w.clientCapture = [](WaybillSets& s, const PartyLines& lines) {
    // The capture comes first because the check that follows reads the s.mod it was given, and its
    // outcome is what the form receives.
    CapturaCliente(s.mod);
    return CheckCapturedClient(s.mod, s.freight, MDOC, Settings(s), lines, MessageBoxes());
  };
  w.taxes = MImpuestos;
  w.parameters = MParametros;
  w.editShipper = ModificaRemitente;
  w.editConsignee = ModificaDestinatario;
  w.editClient = CapturaCliente;
  w.lineDetail = DetalleRenglones;
  w.permitted = [](std::string_view option) {
    // A nonzero ENTROSUPER settles the answer without a permission lookup. Otherwise a result of
    // exactly 1 grants the option, and any other result refuses it.
    return GLO.ENTROSUPER != 0 || ObtienePermiso(option, "Ventas", std::to_string(GLO.USUACLAENTRO)) == 1;
  };
  return w;
}

}  // namespace kvl::waybill
