// "Concentrado de Documentos": the parameter window and the two windows that
// edit the header and the footer text of the summary.
#include <string>

#include "common/catalog/catalog.h"
#include "common/parties/party_lookups.h"
#include "common/ranges/client_range.h"
#include "common/ranges/document_range.h"
#include "data/frame/globals.h"
#include "documents/kvldoc.h"
#include "documents/review/summary.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/handled_window.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "runtime/ui/window.h"

namespace kvl {

namespace {

namespace d = ui::declare;

// --- The text windows ------------------------------------------------------------

enum : ui::ControlId { kTextField = 1, kAccept, kLeave };

// One window serves both texts: field says which one is saved and value holds what the edit
// control is bound to. Win and the other inherited members are set by EditText before Run.
struct TextWindow : HandledWindow {
  storage::FieldId field{};
  std::string value;

  int Init() override {
    const int level = WindowManager::Init();
    // The window is shown only when the base set-up succeeded; otherwise its level goes straight
    // back to the caller.
    if (level == Level::Benign) Win->Display();
    return level;
  }
  // Update comes first because SaveText writes value, the variable behind the edit control. When
  // saving fails, the return comes before the close is posted, so the window stays open with the
  // typed text.
  void Accept() {
    Update();
    if (!summary::SaveText(field, value)) {
      ui::MESSAGE(summary::kTextNotSaved, summary::kNotice, ui::MessageIcon::Exclamation);
      return;
    }
    SetResponse(Response::Completed);
    Win->Post(ui::EventKind::CloseWindow);
  }
  void Leave() {
    SetResponse(Response::Cancelled);
    Win->Post(ui::EventKind::CloseWindow);
  }
};

// The window on one text of the sales settings, read as it opens; "Acepta"
// writes that text alone.
void EditText(const char* title, const char* procedure, storage::FieldId field, const char* leave) {
  // Starts as cancelled, so the response reads as completed only after something sets it so.
  GLOBALRESPONSE = Response::Cancelled;
  // A local SummaryData and not Data(), so that editing a text leaves the thread's summary rows
  // and titles untouched.
  summary::SummaryData read;
  summary::ReadTexts(read);
  TextWindow w;
  w.field = field;
  // Any field other than KVL02022 means the footer, the same choice SaveText makes; the two must
  // stay in step or a text would be saved over the other one.
  w.value = field == KVL02000::F::KVL02022 ? read.ENCABEZADO : read.PIE;
  ui::WindowModel m;
  m.title = title;
  m.controls = {d::Sized(d::Text(kTextField, FieldRef(field).Use()), 300, 150),
                w.Accepted(d::Tip(d::Button(kAccept, "Acepta", true), "Acepta"), [&w] { w.Accept(); }),
                w.Accepted(d::Button(kLeave, leave, false, ui::StdAction::Cancel), [&w] { w.Leave(); })};
  ui::Window window(m);
  // The window holds a binding to w.value, and the button handlers hold w by reference; w is
  // declared before the window and so is destroyed after it.
  window.Use(kTextField, ui::Bind(w.value));
  w.Win = &window;
  w.Errors = KvlDocLoad().GlobalErrors();
  w.ProcedureName = procedure;
  w.CancelControl = kLeave;
  w.FirstField = kTextField;
  w.Run();
}

// --- The parameter window ----------------------------------------------------------

enum : ui::ControlId { kOrderPrompt = ranges::kFirstExtra, kOrder, kHeader, kFooter, kClients };

struct Parameters {
  // The default has to be one of the two words in the drop list set up below.
  std::string order = "Fecha";
  ranges::ClientRange clients;
};

}  // namespace

void EncabezadoConcentrado() {
  EditText("Encabezado de Concentrado", "EncabezadoConcentrado", KVL02000::F::KVL02022, "&Cancela");
}

void PieConcentrado() { EditText("Pie de Concentrado", "PieConcentrado", KVL02000::F::KVL02023, "&Cierra"); }

// Fills in the description of a shared range dialog and runs it. The callbacks capture p by
// reference, so p has to live until RunDialog returns.
void ParametrosConcentrado() {
  Parameters p;
  {
    // The table is open just for this block; byNumber then settles whether the run reads client
    // numbers or keys.
    const OpenTables open({Access::KVL01000});
    p.clients.byNumber = catalog::NumericKeys(Access::KVL01000, KVL01000::F::KVL01001);
  }
  ranges::Dialog dialog;
  dialog.title = "Concentrado de Documentos";
  dialog.procedure = "ParametrosConcentrado";
  dialog.errors = KvlDocLoad().GlobalErrors();
  dialog.typeAndFolios = false;
  dialog.runText = "Reporte";
  dialog.runTip = "Imprime Reporte";
  dialog.leading = {d::Prompt(kOrderPrompt, "Orden del Reporte:"),
                    d::DropList(kOrder, "LOC:ORDEN", {"Fecha", "Documento"})};
  dialog.extras = p.clients.Controls(kClients, {"LOC:CLIENTEINI", "LOC:CLIENTEINIA", "LOC:NOMBREINI"},
                                     {"LOC:CLIENTEFIN", "LOC:CLIENTEFINA", "LOC:NOMBREFIN"});
  dialog.extras.push_back(d::Tip(d::Button(kHeader, "Encab."), "Modifica Encabezado de Página"));
  dialog.extras.push_back(d::Tip(d::Button(kFooter, "Pie"), "Modifica Pie de Página"));
  dialog.bindExtras = [&p](ui::Window& w) {
    w.Use(kOrder, ui::Bind(p.order));
    p.clients.Bind(w);
  };
  dialog.accepted = [&p](ui::ControlId id, ui::Window& w) {
    // The client controls get the first chance at an event; false means that neither they nor the
    // buttons below handled it.
    if (p.clients.Accepted(id, w)) return true;
    switch (id) {
      // The text windows are started on threads of their own. A text saved there shows up in the
      // next report, because each run reads the texts again.
      case kHeader: ui::START(EncabezadoConcentrado, 25000); return true;
      case kFooter: ui::START(PieConcentrado, 25000); return true;
      default: return false;
    }
  };
  dialog.tables = {Access::KVL00100, Access::KVL01000, Access::KVL02000, Access::KVL02800, Access::KVL02820,
                   Access::KVL02830, Access::KVL02840, Access::KVL01200, Access::KVL01300};
  dialog.run = [&p](const ranges::DocumentRange& r, ui::Window& w) {
    // A client range that fails the check ends the run before the thread's rows and texts are
    // touched.
    if (!p.clients.Check(w)) return false;
    summary::SummaryData& data = summary::Data();
    summary::ReadTexts(data);
    // Any value other than "Documento" gives the order by date.
    const summary::Order order = text::Clipped(p.order) == "Documento" ? summary::Order::Document : summary::Order::Date;
    data.ENCAB_1 = summary::Title(order);
    data.ENCAB_2 = summary::DatesLine(r.dateFrom, r.dateTo);
    summary::Selection s;
    s.order = order;
    s.dateFrom = r.dateFrom;
    s.dateTo = r.dateTo;
    // Only one kind of bound is set; the other keeps its 0 or blank, which Fill takes as no bound.
    if (p.clients.byNumber) {
      s.clientFrom = p.clients.fromNumber;
      s.clientTo = p.clients.toNumber;
    } else {
      s.keyFrom = p.clients.KeyFrom();
      s.keyTo = p.clients.KeyTo();
    }
    w.Set(0, ui::Prop::Cursor, std::int64_t{1});
    summary::Fill(s, data);
    // The cursor is put back before the message or the report appears, not after it.
    w.Set(0, ui::Prop::Cursor, std::int64_t{0});
    if (data.QRELACION.Records() == 0)
      ui::MESSAGE(summary::kNothingToPrint, summary::kNotice, ui::MessageIcon::Exclamation);
    else
      ConcentradoCartas();
    return false;
  };
  ranges::RunDialog(dialog);
}

namespace {
// These objects register the procedures by name when they are constructed at program start.
const ui::ProcedureRegistration registerParameters("ParametrosConcentrado", ParametrosConcentrado);
const ui::ProcedureRegistration registerHeader("EncabezadoConcentrado", EncabezadoConcentrado);
const ui::ProcedureRegistration registerFooter("PieConcentrado", PieConcentrado);
}  // namespace

}  // namespace kvl
