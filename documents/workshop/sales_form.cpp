/*
 * User entries on a sales document are turned into changes to MDOC, its lines and the shown
 * values, then repriced and redisplayed. Handlers that read typed values call Update first, so the
 * buffers hold what is on screen. Recalculate is the common end of client, currency and line
 * changes: the derived form prices a copy of the items and only altered lines are written back.
 * The dialogs exchange values through the shared sets_.mod, with an acceptance flag cleared before
 * the call and tested for 1 after it.
 */
#include "documents/workshop/sales_form.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/parties/party_lookups.h"
#include "data/frame/globals.h"
#include "documents/waybill/parties.h"
#include "documents/workshop/dialogs.h"
#include "documents/workshop/form.h"
#include "documents/workshop/lines.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/core/text.h"
#include "runtime/ui/registry.h"
#include "tables/clients.h"
#include "tables/collaborators.h"

namespace kvl::workshop {

namespace {

constexpr const char* kNotice = "A V I S O";

const char* YesNo(BYTE flag) { return flag ? "SI" : "NO"; }

}  // namespace

SalesForm::SalesForm(const DocumentTables& tables, WorkshopSets& sets, SalesShown& shown, SalesControls controls)
    : DocumentForm(tables), sets_(sets), shown_(shown), controls_(controls) {
  DeleteLineQuestion = "¿ Está seguro de borrar este registro ?";
  ReservesInsert = false;
  LineSavingTexts = {"Grabando Conceptos de Venta...", "Grabando Detalle ...", "Grabando Clasificadores..."};
}

// --- The client and collaborator ---------------------------------------------

void SalesForm::ClientTaken(bool button) {
  Update();
  // At most one half of the key is passed: with numeric_ set, client 125 goes as 125 and a blank
  // text; otherwise the number is 0 and the text is sent. The button passes both blank, ignoring
  // what was typed.
  const ULONG number = button ? 0 : (numeric_ ? MDOC.KVL02803 : 0);
  const std::string alpha = button ? std::string() : (numeric_ ? std::string() : std::string(MDOC.KVL02803A.Clip()));
  const std::string key = ValidaCliente(number, alpha);
  if (text::Clip(key).empty()) {
    ShowAll();
    Win->Select(numeric_ ? controls_.client : controls_.clientAlpha);
    return;
  }
  // Both halves are taken from CTE, whichever was typed, so number and text belong to the same
  // client.
  MDOC.KVL02803 = CTE.KVL00101;
  MDOC.KVL02803A = CTE.KVL00101A;
  if (BUSCACLIENTE(false)) Recalculate();
  ShowAll();
}

void SalesForm::CollaboratorTaken(bool button) {
  Update();
  // A collaborator of 0 is accepted as none. The picker opens for the button or for a number not
  // on file, and leaving it without a choice returns the focus to the entry.
  if (button || (MDOC.KVL02809 != 0 && !Fetch(KVL01600::PKID_COLABORADOR, MDOC.KVL02809))) {
    const ui::Procedure picker = ui::FindProcedure("BrowseKVL01500");
    if (!picker || CallWithRequest(Request::Select, picker) != Response::Completed) {
      ShowAll();
      Win->Select(controls_.collaborator);
      return;
    }
    MDOC.KVL02809 = COL.KVL01601;
  }
  ShowAll();
}

// --- Dates, currency and totals ----------------------------------------------

void SalesForm::DueFromDays() {
  MDOC.KVL02806 = MDOC.KVL02805 + shown_.DIAS;
  ShowAll();
}

void SalesForm::DollarSwitch() {
  if (MDOC.KVL02811) {
    Win->Enable(controls_.rate);
    Win->Set(controls_.rate, ui::Prop::Required, true);
    // Without a rate the totals can't be converted, so they are left alone and the switch is
    // locked. RateTyped unlocks it and recalculates once the rate is not zero.
    if (Number(MDOC.KVL02812).IsZero()) {
      Win->Disable(controls_.dollars);
      Win->Select(controls_.rate);
      return;
    }
  } else {
    // Clearing the rate makes the next switch to dollars ask for it again.
    MDOC.KVL02812 = Number();
    Win->Disable(controls_.rate);
    Win->Set(controls_.rate, ui::Prop::Required, false);
    Win->Enable(controls_.dollars);
  }
  Recalculate();
  CurrencySwitched();
}

void SalesForm::RateTyped() {
  if (MDOC.KVL02811 && Number(MDOC.KVL02812).IsZero()) {
    Win->Disable(controls_.dollars);
    Win->Select(controls_.rate);
    return;
  }
  Win->Enable(controls_.dollars);
  Recalculate();
}

void SalesForm::Recalculate() {
  std::vector<KVL02900> items = LinesAs<KVL02900>(*this, kItems);
  const std::vector<KVL02900> before = items;
  const std::optional<Decimal<11, 2>> concepts = PriceTotals(items);
  // Set before the overflow test, because LineActionStarts compares this count with the line limit
  // even when the amounts don't fit.
  shown_.RENTOTAL = static_cast<ULONG>(items.size());
  // Returning here leaves the stored lines and the concepts' total as they were, since pricing
  // worked on a copy.
  if (!concepts) {
    ui::MESSAGE(kAmountTooLarge, kNotice, ui::MessageIcon::Asterisk);
    return;
  }
  shown_.TCONCEPTO = *concepts;
  // Vector positions count from 0 and list lines from 1, hence the added 1.
  for (std::size_t i = 0; i < items.size(); ++i)
    if (std::memcmp(&items[i], &before[i], sizeof(KVL02900)) != 0) ChangeLine(kItems, static_cast<int>(i) + 1, &items[i]);
  if (Win) ShowAll();
}

void SalesForm::Reset(bool force) {
  shown_.IMPRESO = YesNo(MDOC.KVL02828);
  shown_.AALM = YesNo(MDOC.KVL02829);
  shown_.CANCELA = YesNo(MDOC.KVL02831);
  // This lookup reloads COL on each reset; a number not on file shows a blank name.
  shown_.TXTCOLABORADOR = MDOC.KVL02809 != 0 && Fetch(KVL01600::PKID_COLABORADOR, MDOC.KVL02809)
                              ? std::string(COL.KVL01602.View())
                              : std::string();
  DocumentForm::Reset(force);
}

bool SalesForm::LineActionStarts(std::size_t list, BYTE request, int) {
  if (Request == Request::View) return false;
  // With a limit of 20, an item can be added while there are 19 and is refused at 20. Other lists
  // have no limit here.
  if (list == kItems && request == Request::Insert) return shown_.RENTOTAL < sets_.RENGLONES;
  return true;
}

// --- Keys and dialogs --------------------------------------------------------

void SalesForm::SetAlerts() {
  DocumentForm::SetAlerts();
  if (!Win || !KeysOffered()) return;
  for (int n = 8; n <= 10; ++n) Win->Alert(ui::key::F(n));
}

int SalesForm::TakeEvent() {
  if (KeysOffered() && Win && Event() == ui::EventKind::AlertKey) {
    const int key = Win->Current().key;
    if (key >= ui::key::F(8) && key <= ui::key::F(10)) {
      WindowKey(key);
      // Returning now keeps these keys from the base form's handling.
      return Level::Notify;
    }
  }
  return DocumentForm::TakeEvent();
}

std::optional<DocumentParameters> SalesForm::AskParameters(const CancellationData* lent) {
  if (!Dialogs().parameters) return std::nullopt;
  if (!Dialogs().permitted || !Dialogs().permitted("Parámetros de Documentos")) {
    ui::MESSAGE("Verifique sus Permisos de Accesos...", "AVISO", ui::MessageIcon::Asterisk);
    return std::nullopt;
  }
  Update();
  waybill::ModVariables& mod = sets_.mod;
  // Cleared first, so a 1 left by an earlier use can't pass for acceptance.
  mod.APARAMETROS = 0;
  mod.FECHA = MDOC.KVL02805;
  // DCREDITO is unsigned: -5 days goes in as 0 instead of wrapping to a huge number.
  mod.DCREDITO = static_cast<ULONG>(std::max<LONG>(shown_.DIAS, 0));
  mod.VFECHA = MDOC.KVL02806;
  mod.IMPRESO = MDOC.KVL02828;
  mod.CANCELA = MDOC.KVL02831;
  mod.CCAR = MDOC.KVL02830;
  if (lent) {
    mod.FCANCELA = static_cast<LONG>(lent->date);
    mod.HCANCELA = static_cast<LONG>(lent->time);
    mod.MCANCELA = lent->reason;
  }
  Dialogs().parameters(mod);
  if (mod.APARAMETROS != 1) {
    ShowAll();
    return std::nullopt;
  }
  DocumentParameters p;
  p.date = mod.FECHA;
  p.dueDate = mod.VFECHA;
  p.printed = mod.IMPRESO;
  p.cancelled = mod.CANCELA;
  // The dialog does not ask for this mark, so the document's own value is carried through. MDOC is
  // not changed here; the caller gets the accepted values.
  p.warehouse = MDOC.KVL02829;
  p.receivableType = mod.CCAR;
  if (lent)
    p.cancellation = {static_cast<ULONG>(mod.FCANCELA), static_cast<ULONG>(mod.HCANCELA),
                      std::string(mod.MCANCELA.Clip())};
  shown_.DIAS = static_cast<LONG>(mod.DCREDITO);
  return p;
}

bool SalesForm::HasValues(const KVL02900& line) const {
  return line.KVL02904 != 0 || !Number(line.KVL02910).IsZero() || !Number(line.KVL02911).IsZero();
}

int SalesForm::SelectedItem() {
  const int n = Win ? static_cast<int>(Win->Selected(controls_.itemList)) : 0;
  // The list counts from 1, so 0 can mean no window, no selection or a line without values.
  if (n < 1 || n > static_cast<int>(Lines(kItems).size())) return 0;
  KVL02900 line{};
  Lines(kItems)[static_cast<std::size_t>(n - 1)].record.CopyTo(&line);
  return HasValues(line) ? n : 0;
}

void SalesForm::LineValues() {
  const int n = SelectedItem();
  if (n == 0 || !Dialogs().lineValues) return;
  KVL02900 line{};
  Lines(kItems)[static_cast<std::size_t>(n - 1)].record.CopyTo(&line);
  waybill::ModVariables& mod = sets_.mod;
  mod.APORCENTAJES = 0;
  mod.DESCUENTO = Number(line.KVL02912);
  mod.IVA = static_cast<LONG>(line.KVL02913);
  mod.COSTO = line.KVL02923;
  Dialogs().lineValues(mod);
  if (mod.APORCENTAJES != 1) return;
  line.KVL02912 = Number(mod.DESCUENTO);
  line.KVL02913 = static_cast<ULONG>(std::max<LONG>(mod.IVA, 0));
  line.KVL02923 = mod.COSTO;
  ChangeLine(kItems, n, &line);
  // Must follow ChangeLine, because the totals are worked out from the stored lines.
  Recalculate();
}

}  // namespace kvl::workshop
