// "Cancelación de Documentos": the document a list names cancelled from one
// window, with or without a substitute (own receivables), or undone in the
// sibling receivables system. One window serves both; the sibling one has no
// substitute and no reason.
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/folios/folios.h"
#include "common/parties/party_lookups.h"
#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "documents/cancellation/cancellation.h"
#include "documents/kvldoc.h"
#include "documents/waybill/waybill_form.h"
#include "tables/articles.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "tables/traffic_aliases.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/abc/windows/handled_window.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "runtime/ui/window.h"

namespace kvl {

namespace {

namespace d = ui::declare;

// The workshop's document form, in a library this one does not link.
const ui::CallByName<void()> workshopForm("UpdateTaller");
using cancellation::Kind;
using cancellation::kConfirm;
using cancellation::kNotice;
using cancellation::kOnTrip;
using cancellation::ModValues;
using cancellation::Outcome;
using cancellation::TripLink;

constexpr const char* kTitle = "Cancelación de Documentos";

// Numbering starts at 1 because Accept passes 0 to Win->Set when it changes the cursor of the
// window itself. The controls from kSubstitute to kReason are declared only in the window for the
// own receivables, so code that also runs for the sibling window has to test sibling before it
// touches them.
enum : ui::ControlId {
  kDocPrompt = 1, kDocType, kDocFolio, kClientPrompt, kClient, kClientAlpha, kClientLookup, kClientName,
  kDatePrompt, kDate, kCalendar, kMovementPrompt, kMovement, kMovementLookup, kMovementName, kSubstitute,
  kNewPrompt, kNewType, kNewFolio, kReasonPrompt, kReason, kStockPrompt, kStock, kStockLookup, kStockName,
  kAccept, kClose
};

// The dialog's own values.
struct Values {
  ULONG CCAN = 0;
  Str<6> CCANALFA;
  Str<40> TXTCTE;
  Str<20> TXTCTMOV, TXTATMOV;
  // The sibling window has no check box that could clear this default, so it stays true there.
  // Accept and MayGoOn therefore test sibling before they read it.
  bool SUSTITUYE = true;
  Str<4> SERIE;
  // The folio for the substitute; the folio being cancelled is mod->FOLIO. While a substitute is
  // wanted, 0 keeps Accept from going on.
  ULONG FOLIO = 0;
  // The side the lookups offer: with 1 they ask for "Crédito" and "Entrada", with 0 for "Cargo"
  // and "Salida". RunCancellation sets them opposite to the document type's own movements.
  BYTE CREDITO = 0, ENTRADA = 0;
  bool numericClients = true;
};

// The folio proposed for a new document of the type (TDOC after).
ULONG ProposedFolio(std::string_view type) {
  // A type that is not registered yields 0, which MayGoOn treats as no folio. The first settings
  // row supplies the general number handed to NextFolio, or 0 when there is no row. TDOC is
  // overwritten here, so a caller that still needs another type's row must have copied it.
  Access::KVL02100->ClearBuffer();
  TDOC.KVL02101 = type;
  if (Access::KVL02100->TryFetch(KVL02100::PKID_TIPODOCTO) != Level::Benign) return 0;
  FileManager& settings = *Access::KVL02000;
  settings.ClearBuffer();
  settings.Set();
  const ULONG general = settings.TryNext() == Level::Benign ? CVTA.KVL02015 : 0;
  return folios::NextFolio(TDOC, general);
}

// Reads the whole table through TDOC in identifier order, so the row a caller had in that buffer
// is gone afterwards. If the order cannot be set the list comes back empty.
std::vector<std::string> TypeCodes() {
  std::vector<std::string> codes;
  FileManager& types = *Access::KVL02100;
  types.ClearBuffer();
  if (types.Set(&KVL02100::PKID_TIPODOCTO) == Level::Benign)
    while (types.TryNext() == Level::Benign) codes.emplace_back(text::Clip(TDOC.KVL02101.View()));
  return codes;
}

// RunCancellation binds the controls to fields of mod and loc: Win->Update brings what was typed
// into them and Win->Display shows what they hold. A handler therefore updates before it reads a
// field and displays after it writes one. What is in mod outlives the window; loc goes with it.
struct CancelWindow : HandledWindow {
  bool sibling = false;
  ModValues* mod = nullptr;
  Values loc;

  std::string ClientKey() const { return loc.numericClients ? "" : std::string(text::Clip(loc.CCANALFA.View())); }
  void ShowClientName() {
    loc.TXTCTE = loc.CCAN != 0 || !loc.CCANALFA.Blank() ? BuscaCliente(loc.CCAN, loc.CCANALFA.View()) : "";
    Win->Display(kClientName);
  }
  // The client typed (or, with an empty key, picked).
  void TakeClient(bool pick) {
    Win->Update();
    // Clearing the field skips the lookup, and ShowClientName then blanks the name. The button
    // passes 0 and an empty key whatever the field holds, so that a client is picked instead of
    // the typed one being checked.
    if (pick || loc.CCAN != 0 || !loc.CCANALFA.Blank()) {
      const std::string key(text::Clip(ValidaCliente(pick ? 0 : loc.CCAN, pick ? "" : loc.CCANALFA.View())));
      if (loc.numericClients) {
        // strtoul gives 0 for an empty key, so a lookup that returns nothing leaves no client and
        // a blank name.
        loc.CCAN = static_cast<ULONG>(std::strtoul(key.c_str(), nullptr, 10));
      } else {
        loc.CCANALFA = key;
      }
    }
    Win->Display(kClient);
    Win->Display(kClientAlpha);
    ShowClientName();
  }
  void TakeMovement(bool pick) {
    Win->Update();
    // A typed 0 is left alone, because no movement type is a valid choice that makes MayGoOn run
    // the receivables checks. For an invoice type whose own movement is "Cargo", CREDITO is 1 and
    // the lookup is limited to "Crédito", the movement that offsets it.
    if (pick || mod->CTMOV != 0)
      mod->CTMOV = static_cast<ULONG>(
          ValidaClave(pick ? 0 : mod->CTMOV, "KVL01700", loc.CREDITO == 1 ? "Crédito" : "Cargo", 0));
    loc.TXTCTMOV = mod->CTMOV != 0 ? BuscaDescripcion(mod->CTMOV, "KVL01700") : "";
    Win->Display(kMovement);
    Win->Display(kMovementName);
  }
  void TakeStock(bool pick) {
    Win->Update();
    // Works as TakeMovement does, over the stock movement types: a document type that takes goods
    // out ("Salida") has ENTRADA 1 and is offered "Entrada".
    if (pick || mod->ATMOV != 0)
      mod->ATMOV = static_cast<ULONG>(
          ValidaClave(pick ? 0 : mod->ATMOV, "KVL05700", loc.ENTRADA == 1 ? "Entrada" : "Salida", 0));
    loc.TXTATMOV = mod->ATMOV != 0 ? BuscaDescripcion(mod->ATMOV, "KVL05700") : "";
    Win->Display(kStock);
    Win->Display(kStockName);
  }
  void Propose() {
    loc.FOLIO = ProposedFolio(loc.SERIE.View());
    Win->Display(kNewType);
    Win->Display(kNewFolio);
  }
  void SubstitutionChanged() {
    // Only the check box is read, since the type and folio are about to be replaced anyway.
    // Ticking it again starts over from the cancelled document's own type and a freshly proposed
    // folio; a type chosen earlier is not restored.
    Win->Update(kSubstitute);
    if (loc.SUSTITUYE) {
      Win->Enable(kNewType);
      Win->Enable(kNewFolio);
      loc.SERIE = mod->TDOCTO.View();
      Propose();
    } else {
      loc.SERIE = "";
      loc.FOLIO = 0;
      Win->Disable(kNewType);
      Win->Disable(kNewFolio);
      Win->Display(kNewType);
      Win->Display(kNewFolio);
    }
  }

  // The checks before the cascade; false leaves the window open.
  bool MayGoOn() {
    const std::string type(text::Clip(mod->TDOCTO.View()));
    // A substitute without a folio is sent back to its field with no message. This happens when
    // the chosen type gave no proposal or the user cleared the number.
    if (!sibling && loc.SUSTITUYE && loc.FOLIO == 0) {
      Win->Select(kNewFolio);
      return false;
    }
    // These checks apply only without a cancellation movement type, when the parent movement would
    // be zeroed rather than offset by a new one.
    if (mod->CTMOV == 0) {
      const std::optional<std::string> refused =
          sibling ? cancellation::SiblingRefusal(type, mod->FOLIO) : cancellation::ReceivablesRefusal(type, mod->FOLIO);
      if (refused) {
        ui::MESSAGE(*refused, kNotice, ui::MessageIcon::Exclamation);
        return false;
      }
    }
    // The two windows treat a trip differently. The sibling one refuses a document on a trip
    // report but lets a pre-trip pass without a word; the own one asks in both cases, with Yes as
    // the default button, and any other answer leaves the window open.
    if (const std::optional<TripLink> trip = cancellation::TripOf(type, mod->FOLIO)) {
      if (sibling) {
        if (!trip->preTrip) {
          ui::MESSAGE(kOnTrip, kNotice, ui::MessageIcon::Exclamation);
          return false;
        }
      } else if (ui::MESSAGE(cancellation::TripQuestion(trip->office, trip->trip), kConfirm, ui::MessageIcon::Question,
                             ui::button::Yes | ui::button::No, ui::button::Yes) != ui::button::Yes) {
        return false;
      }
    }
    return true;
  }

  void Accept() {
    Win->Update();
    if (!MayGoOn()) return;
    cancellation::Request r;
    r.type = text::Clip(mod->TDOCTO.View());
    r.folio = mod->FOLIO;
    r.movementType = mod->CTMOV;
    // With alphanumeric keys the number is sent as 0 and the key alone names the client; with
    // numeric ones ClientKey is blank instead. The request thus carries one of the two at most.
    r.client = loc.numericClients ? loc.CCAN : 0;
    r.clientKey = ClientKey();
    r.clientName = text::Clip(loc.TXTCTE.View());
    r.date = mod->FECHA;
    r.reason = text::Clip(mod->MOTIVO.View());
    r.substitute = !sibling && loc.SUSTITUYE;
    r.substituteType = text::Clip(loc.SERIE.View());
    r.proposedFolio = loc.FOLIO;
    Win->Set(0, ui::Prop::Cursor, std::int64_t{1});
    const Outcome o = cancellation::Cancel(r, sibling ? Kind::Sibling : Kind::Dialog);
    Win->Set(0, ui::Prop::Cursor, std::int64_t{0});
    // A failure also ends the dialog: the message is shown, the response becomes Cancelled and the
    // window closes, so another attempt means opening it again from the list.
    if (!o.kept) ui::MESSAGE(o.failure, kNotice, ui::MessageIcon::Exclamation);
    std::string notices;
    for (const std::string& n : o.notices) notices += (notices.empty() ? "" : "|") + n;
    if (!notices.empty()) ui::MESSAGE(notices, kNotice, ui::MessageIcon::Exclamation);
    SetResponse(o.kept ? Response::Completed : Response::Cancelled);
    Win->Close();
    // The form opens only after this window has closed and Cancel has committed, so whatever
    // happens in it cannot undo the cancellation.
    if (o.kept && o.substituteFolio != 0) OpenSubstitute(o.substituteType, o.substituteFolio);
  }

  // The substitute opened for change in the form of the system's mode.
  static void OpenSubstitute(const std::string& type, ULONG folio) {
    // The fetch leaves the substitute's row in MDOC, the record the form is to change. If the row
    // cannot be read, nothing opens and the cancellation stands.
    const OpenTables open({Access::KVL02800});
    Access::KVL02800->ClearBuffer();
    MDOC.KVL02801 = type;
    MDOC.KVL02802 = folio;
    if (Access::KVL02800->TryFetch(KVL02800::PKDOCUMENTO) != Level::Benign) return;
    ui::Procedure form;
    if (GLO.SIS[3] == 1) {
      form = UpdateCartaPorte;
    } else {
      // The workshop form is looked up by name at run time, first among the registered procedures
      // and then through workshopForm, because this library does not link it. Both can come back
      // empty, hence the test before the call.
      form = ui::FindProcedure(workshopForm.Name());
      if (!form) form = workshopForm.Find();
    }
    if (!form) {
      ui::MESSAGE(cancellation::kWorkshopFormMissing, kNotice, ui::MessageIcon::Exclamation);
      return;
    }
    GLOBALREQUEST = Request::Change;
    form();
  }

  int Init() override {
    const int level = WindowManager::Init();
    if (level != Level::Benign) return level;
    // Exactly one of the two client fields stays usable, in step with the FirstField chosen in
    // RunCancellation.
    Win->Hide(loc.numericClients ? kClientAlpha : kClient);
    Win->Disable(loc.numericClients ? kClientAlpha : kClient);
    if (mod->IALM == 1) {
      Win->Disable(kStock);
      Win->Disable(kStockLookup);
    }
    // The check box starts ticked, so disabling it locks the substitution on. The sibling window
    // does not declare this control.
    if (!sibling && mod->SUSTITUYE == 1) Win->Disable(kSubstitute);
    Win->Display();
    return level;
  }

  void CalendarPressed() {
    // Reading the field first makes the calendar open on a date just typed; closing the calendar
    // without a choice leaves that date as it is.
    Win->Update(kDate);
    CalendarClass calendar;
    if (calendar.Ask("Selecciona Fecha", mod->FECHA)) {
      mod->FECHA = calendar.SelectedDate;
      Win->Display(kDate);
    }
  }
};

void RunCancellation(bool sibling) {
  GLOBALREQUEST = 0;
  GLOBALRESPONSE = 0;
  ModValues& mod = cancellation::Mod();
  const OpenTables open({Access::KVL02100, Access::KVL02000, Access::KVL01000, Access::KVL01700, Access::KVL05700,
                         Access::KVL00100, Access::KVL02800, Access::KVL02850});
  Access::KVL02100->ClearBuffer();
  TDOC.KVL02101 = mod.TDOCTO.View();
  if (Access::KVL02100->TryFetch(KVL02100::PKID_TIPODOCTO) != Level::Benign) {
    ui::MESSAGE(cancellation::TypeMissing(mod.TDOCTO.View()), kNotice);
    return;
  }
  // A copy, because ProposedFolio and TypeCodes below read other rows into TDOC.
  const KVL02100 type = TDOC;
  CancelWindow w;
  w.sibling = sibling;
  w.mod = &mod;
  Values& loc = w.loc;
  // Every run starts from GLO.VENFECHA whatever FECHA held before, while CTMOV and ATMOV keep
  // their values from the previous cancellation.
  mod.FECHA = GLO.VENFECHA;
  Access::KVL01700->ClearBuffer();
  TMCAR.KVL01701 = type.KVL02110;
  if (Access::KVL01700->TryFetch(KVL01700::PKID_TIPOMOVIMIENTO) == Level::Benign)
    loc.CREDITO = text::Clip(TMCAR.KVL01703.View()) == "Cargo" ? 1 : 0;
  Access::KVL05700->ClearBuffer();
  TMALM.KVL05701 = type.KVL02111;
  if (Access::KVL05700->TryFetch(KVL05700::PKID_TMALMACEN) == Level::Benign)
    loc.ENTRADA = text::Clip(TMALM.KVL05703.View()) == "Salida" ? 1 : 0;
  Access::KVL02000->ClearBuffer();
  Access::KVL02000->Set();
  if (Access::KVL02000->TryNext() == Level::Benign) {
    loc.CCAN = CVTA.KVL02014;
    loc.CCANALFA = CVTA.KVL02014A.View();
  }
  if (sibling ? loc.CCAN != 0 : (loc.CCAN != 0 || !loc.CCANALFA.Blank()))
    loc.TXTCTE = BuscaCliente(loc.CCAN, loc.CCANALFA.View());
  Access::KVL01000->ClearBuffer();
  Access::KVL01000->Set();
  // The first row's key kind decides for the whole window, and without a row the keys count as
  // alphanumeric. It has to be known before Init hides one of the client fields.
  loc.numericClients =
      Access::KVL01000->TryNext() == Level::Benign && catalog::NumericKind(CCAR.KVL01001.View());
  loc.TXTCTMOV = mod.CTMOV != 0 ? BuscaDescripcion(mod.CTMOV, "KVL01700") : "";
  loc.TXTATMOV = mod.ATMOV != 0 ? BuscaDescripcion(mod.ATMOV, "KVL05700") : "";
  if (!sibling) {
    loc.SUSTITUYE = true;
    loc.SERIE = mod.TDOCTO.View();
    loc.FOLIO = ProposedFolio(loc.SERIE.View());
  }

  ui::WindowModel m;
  m.title = kTitle;
  // The handlers capture w by reference. It is declared before the window and so outlives it.
  m.controls = {d::Prompt(kDocPrompt, "Documento:"),
                d::Tip(d::ReadOnly(d::Entry(kDocType, "MOD:TDOCTO", "@s4")), "Tipo de Documento"),
                d::Tip(d::ReadOnly(d::Entry(kDocFolio, "MOD:FOLIO", "@n_6")), "Folio del Documento"),
                d::Prompt(kClientPrompt, "Cliente:"),
                w.Accepted(d::Entry(kClient, "LOC:CCAN", "@n_6"), [&w] { w.TakeClient(false); }),
                w.Accepted(d::Entry(kClientAlpha, "LOC:CCANALFA", "@s6"), [&w] { w.TakeClient(false); }),
                w.Accepted(d::Tip(d::Named(d::Button(kClientLookup, "..."), "?BuscaCliente"), "Busca Cliente"),
                           [&w] { w.TakeClient(true); }),
                d::ReadOnly(d::Entry(kClientName, "LOC:TXTCTE", "@s40")),
                d::Prompt(kDatePrompt, "Fecha de Operación:"),
                d::Entry(kDate, "MOD:FECHA", "@d06b"),
                w.Accepted(d::Tip(d::Named(d::Button(kCalendar, "..."), "?Calendario"), "Calendario"),
                           [&w] { w.CalendarPressed(); }),
                d::Prompt(kMovementPrompt, "Cuentas por Cobrar:"),
                w.Accepted(d::Tip(d::Entry(kMovement, "MOD:CTMOV", "@n_3"), "Tipo de Movimiento de Cuentas por Cobrar"),
                           [&w] { w.TakeMovement(false); }),
                w.Accepted(d::Tip(d::Named(d::Button(kMovementLookup, "..."), "?BuscaMovimiento"),
                                  "Busca Tipo de Movimiento de Cuentas por Cobrar"),
                           [&w] { w.TakeMovement(true); }),
                d::ReadOnly(d::Entry(kMovementName, "LOC:TXTCTMOV", "@s20"))};
  if (!sibling) {
    m.controls.push_back(
        w.Accepted(d::Check(kSubstitute, "¿ Sustituye ?", "LOC:SUSTITUYE"), [&w] { w.SubstitutionChanged(); }));
    m.controls.push_back(d::Prompt(kNewPrompt, "Documento Nuevo:"));
    m.controls.push_back(w.Accepted(d::DropList(kNewType, "LOC:SERIE", TypeCodes()), [&w] {
      w.Win->Update(kNewType);
      w.Propose();
    }));
    m.controls.push_back(d::Entry(kNewFolio, "LOC:FOLIO", "@n_6"));
    m.controls.push_back(d::Prompt(kReasonPrompt, "Motivo de Cancelación:"));
    m.controls.push_back(d::Text(kReason, "MOD:MOTIVO"));
  }
  for (ui::Control c :
       {d::Prompt(kStockPrompt, "Almacén:"),
        w.Accepted(d::Tip(d::Entry(kStock, "MOD:ATMOV", "@n_3"), "Tipo de Movimiento de Almacén"),
                   [&w] { w.TakeStock(false); }),
        w.Accepted(d::Tip(d::Named(d::Button(kStockLookup, "..."), "?BuscaAlmacen"),
                          "Busca Tipo de Movimiento de Cuentas por Cobrar"),
                   [&w] { w.TakeStock(true); }),
        d::ReadOnly(d::Entry(kStockName, "LOC:TXTATMOV", "@s20")),
        w.Accepted(d::Tip(d::Button(kAccept, "Acepta", true), "Cancelación de Documentos"), [&w] { w.Accept(); }),
        d::Tip(d::Button(kClose, "&Cierra", false, ui::StdAction::Cancel), "Cierra la Ventana")})
    m.controls.push_back(c);
  // Controls are bound by id, so the substitute and reason fields are bound under the same
  // condition that declared them.
  ui::Window window(m);
  window.Use(kDocType, ui::Bind(mod.TDOCTO));
  window.Use(kDocFolio, ui::Bind(mod.FOLIO));
  window.Use(kClient, ui::Bind(loc.CCAN));
  window.Use(kClientAlpha, ui::Bind(loc.CCANALFA));
  window.Use(kClientName, ui::Bind(loc.TXTCTE));
  window.Use(kDate, ui::Bind(mod.FECHA));
  window.Use(kMovement, ui::Bind(mod.CTMOV));
  window.Use(kMovementName, ui::Bind(loc.TXTCTMOV));
  window.Use(kStock, ui::Bind(mod.ATMOV));
  window.Use(kStockName, ui::Bind(loc.TXTATMOV));
  if (!sibling) {
    window.Use(kSubstitute, ui::Bind(loc.SUSTITUYE));
    window.Use(kNewType, ui::Bind(loc.SERIE));
    window.Use(kNewFolio, ui::Bind(loc.FOLIO));
    window.Use(kReason, ui::Bind(mod.MOTIVO));
  }
  // Init and the handlers reach the window through Win, so it must be set before Run.
  w.Win = &window;
  w.Errors = KvlDocLoad().GlobalErrors();
  w.ProcedureName = sibling ? "ParametrosCancelacionCxC" : "ParametrosCancelacion";
  w.CancelControl = kClose;
  w.FirstField = loc.numericClients ? kClient : kClientAlpha;
  w.Run();
}

const ui::ProcedureRegistration registerOwn("ParametrosCancelacion", ParametrosCancelacion);
const ui::ProcedureRegistration registerSibling("ParametrosCancelacionCxC", ParametrosCancelacionCxC);

}  // namespace

void ParametrosCancelacion() { RunCancellation(false); }
void ParametrosCancelacionCxC() { RunCancellation(true); }

}  // namespace kvl
