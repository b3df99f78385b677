// "Concentrado de Documentos": the parameter window and the two windows that
// edit the header and the footer text of the summary.
#include <string>

#include "common/catalog/catalog.h"
#include "common/parties/party_lookups.h"
#include "common/ranges/document_range.h"
#include "data/frame/globals.h"
#include "documents/kvldoc.h"
#include "documents/review/summary.h"
#include "kavrel_managers.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "runtime/ui/window.h"

namespace kvl {

namespace {

namespace d = ui::declare;

std::string Clip(std::string_view s) { return std::string(text::Clip(s)); }

// --- The text windows ------------------------------------------------------------

enum : ui::ControlId { kTextField = 1, kAccept, kLeave };

struct TextWindow : WindowManager {
  const char* field = nullptr;
  std::string value;

  int Init() override {
    const int level = WindowManager::Init();
    if (level == Level::Benign) Win->Display();
    return level;
  }
  int TakeAccepted() override {
    if (Field() == kAccept) {
      Update();
      if (!summary::SaveText(field, value)) {
        ui::MESSAGE(summary::kTextNotSaved, summary::kNotice, ui::MessageIcon::Exclamation);
        return Level::Notify;
      }
      SetResponse(Response::Completed);
      Win->Post(ui::EventKind::CloseWindow);
      return Level::Notify;
    }
    if (Field() == kLeave) {
      SetResponse(Response::Cancelled);
      Win->Post(ui::EventKind::CloseWindow);
      return Level::Notify;
    }
    return WindowManager::TakeAccepted();
  }
};

// The window on one text of the sales settings, read as it opens; "Acepta"
// writes that text alone.
void EditText(const char* title, const char* procedure, const char* field, const char* leave) {
  GLOBALRESPONSE = Response::Cancelled;
  summary::SummaryData read;
  summary::ReadTexts(read);
  TextWindow w;
  w.field = field;
  w.value = std::string_view(field) == "KVL02022" ? read.ENCABEZADO : read.PIE;
  ui::WindowModel m;
  m.title = title;
  m.controls = {d::Sized(d::Text(kTextField, std::string("CVTA:") + field), 300, 150),
                d::Tip(d::Button(kAccept, "Acepta", true), "Acepta"),
                d::Button(kLeave, leave, false, ui::StdAction::Cancel)};
  ui::Window window(m);
  window.Use(kTextField, ui::Bind(w.value));
  w.Win = &window;
  w.Errors = KvlDocLoad().GlobalErrors();
  w.ProcedureName = procedure;
  w.CancelControl = kLeave;
  w.FirstField = kTextField;
  w.Run();
}

// --- The parameter window ----------------------------------------------------------

enum : ui::ControlId {
  kOrderPrompt = ranges::kFirstExtra, kOrder, kFromPrompt, kFromNumber, kFromKey, kFromButton, kFromName,
  kToPrompt, kToNumber, kToKey, kToButton, kToName, kHeader, kFooter
};

struct Parameters {
  std::string order = "Fecha";
  ULONG fromNumber = 0, toNumber = 0;
  Str<6> fromKey, toKey;
  std::string fromName = "Inicial", toName = "Final";
  bool byNumber = true;
};

// A client typed or looked up at one end of the range.
void TakeClient(Parameters& p, bool from, bool button, ui::Window& w) {
  ULONG& number = from ? p.fromNumber : p.toNumber;
  Str<6>& key = from ? p.fromKey : p.toKey;
  std::string& name = from ? p.fromName : p.toName;
  const char* none = from ? "Inicial" : "Final";
  const bool blank = p.byNumber ? number == 0 : Clip(key.View()).empty();
  if (!button && blank) {
    name = none;
  } else {
    const std::string chosen = Clip(p.byNumber ? ValidaCliente(button ? 0 : number, "")
                                               : ValidaCliente(0, button ? std::string() : Clip(key.View())));
    if (chosen.empty()) {
      if (!button) {
        number = 0;
        key = "";
        name = none;
      }
    } else {
      if (p.byNumber)
        number = static_cast<ULONG>(std::stoul(chosen));
      else
        key = chosen;
      name = Clip(BuscaCliente(p.byNumber ? number : 0, p.byNumber ? std::string() : Clip(key.View())));
    }
  }
  w.Display();
}

}  // namespace

void EncabezadoConcentrado() {
  EditText("Encabezado de Concentrado", "EncabezadoConcentrado", "KVL02022", "&Cancela");
}

void PieConcentrado() { EditText("Pie de Concentrado", "PieConcentrado", "KVL02023", "&Cierra"); }

void ParametrosConcentrado() {
  Parameters p;
  {
    const OpenTables open({Access::KVL01000});
    p.byNumber = catalog::KeysByNumber(Access::KVL01000, "KVL01001");
  }
  const auto entries = [&p](ui::ControlId number, ui::ControlId key, const char* use) {
    return p.byNumber ? d::Entry(number, std::string("LOC:") + use, "@n_6b")
                      : d::Entry(key, std::string("LOC:") + use + "A", "@s6");
  };
  ranges::Dialog dialog;
  dialog.title = "Concentrado de Documentos";
  dialog.procedure = "ParametrosConcentrado";
  dialog.errors = KvlDocLoad().GlobalErrors();
  dialog.typeAndFolios = false;
  dialog.runText = "Reporte";
  dialog.runTip = "Imprime Reporte";
  dialog.leading = {d::Prompt(kOrderPrompt, "Orden del Reporte:"),
                    d::DropList(kOrder, "LOC:ORDEN", {"Fecha", "Documento"})};
  dialog.extras = {d::Prompt(kFromPrompt, "Cliente Inicial:"),
                   entries(kFromNumber, kFromKey, "CLIENTEINI"),
                   d::Finder(kFromButton, "?BuscaClienteInicial", "Busca Cliente"),
                   d::String(kFromName, "", "LOC:NOMBREINI", "@s40"),
                   d::Prompt(kToPrompt, "Cliente Final:"),
                   entries(kToNumber, kToKey, "CLIENTEFIN"),
                   d::Finder(kToButton, "?BuscaClienteFinal", "Busca Cliente"),
                   d::String(kToName, "", "LOC:NOMBREFIN", "@s40"),
                   d::Tip(d::Button(kHeader, "Encab."), "Modifica Encabezado de Página"),
                   d::Tip(d::Button(kFooter, "Pie"), "Modifica Pie de Página")};
  dialog.bindExtras = [&p](ui::Window& w) {
    w.Use(kOrder, ui::Bind(p.order));
    if (p.byNumber) {
      w.Use(kFromNumber, ui::Bind(p.fromNumber));
      w.Use(kToNumber, ui::Bind(p.toNumber));
    } else {
      w.Use(kFromKey, ui::Bind(p.fromKey));
      w.Use(kToKey, ui::Bind(p.toKey));
    }
    w.Use(kFromName, ui::Bind(p.fromName));
    w.Use(kToName, ui::Bind(p.toName));
  };
  dialog.accepted = [&p](ui::ControlId id, ui::Window& w) {
    switch (id) {
      case kFromNumber: case kFromKey: TakeClient(p, true, false, w); return true;
      case kToNumber: case kToKey: TakeClient(p, false, false, w); return true;
      case kFromButton: TakeClient(p, true, true, w); return true;
      case kToButton: TakeClient(p, false, true, w); return true;
      case kHeader: ui::START(EncabezadoConcentrado, 25000); return true;
      case kFooter: ui::START(PieConcentrado, 25000); return true;
      default: return false;
    }
  };
  dialog.tables = {Access::KVL00100, Access::KVL01000, Access::KVL02000, Access::KVL02800, Access::KVL02820,
                   Access::KVL02830, Access::KVL02840, Access::KVL01200, Access::KVL01300};
  dialog.run = [&p](const ranges::DocumentRange& r, ui::Window& w) {
    const bool wrong = p.byNumber ? p.toNumber != 0 && p.fromNumber > p.toNumber
                                  : !Clip(p.toKey.View()).empty() && text::CompareClipped(p.fromKey.View(), p.toKey.View()) > 0;
    if (wrong) {
      ui::MESSAGE(summary::kClientRangeWrong, summary::kClientRangeCaption, ui::MessageIcon::Exclamation);
      if (p.byNumber)
        p.toNumber = 0;
      else
        p.toKey = "";
      w.Display();
      w.Select(p.byNumber ? kToNumber : kToKey);
      return false;
    }
    summary::SummaryData& data = summary::Data();
    summary::ReadTexts(data);
    const summary::Order order = Clip(p.order) == "Documento" ? summary::Order::Document : summary::Order::Date;
    data.ENCAB_1 = summary::Title(order);
    data.ENCAB_2 = summary::DatesLine(r.dateFrom, r.dateTo);
    summary::Selection s;
    s.order = order;
    s.dateFrom = r.dateFrom;
    s.dateTo = r.dateTo;
    if (p.byNumber) {
      s.clientFrom = p.fromNumber;
      s.clientTo = p.toNumber;
    } else {
      s.keyFrom = Clip(p.fromKey.View());
      s.keyTo = Clip(p.toKey.View());
    }
    w.Set(0, ui::Prop::Cursor, std::int64_t{1});
    summary::Fill(s, data);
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
const ui::ProcedureRegistration registerParameters("ParametrosConcentrado", ParametrosConcentrado);
const ui::ProcedureRegistration registerHeader("EncabezadoConcentrado", EncabezadoConcentrado);
const ui::ProcedureRegistration registerFooter("PieConcentrado", PieConcentrado);
}  // namespace

}  // namespace kvl
