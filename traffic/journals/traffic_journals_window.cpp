// "Genera Pólizas de Tráfico": the kind, a range inside one month and
// whether the kind's earlier journals of the range go first; one run, its
// message, and the window closes once something was generated or there was
// nothing to generate.
#include <cstdint>
#include <string>

#include "data/frame/globals.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "traffic/journals/traffic_journals.h"
#include "traffic/kvlliq.h"

namespace kvl {

namespace {

namespace d = ui::declare;
namespace tj = trafjournals;

constexpr const char* kProcedure = "GeneraPolizasTrafico";

enum : ui::ControlId {
  kFirstPrompt = 1,
  kFirst,
  kFirstCalendar,
  kLastPrompt,
  kLast,
  kLastCalendar,
  kKindPrompt,
  kKindId,
  kKind,
  kDelete,
  kGenerate,
  kClose,
};

struct TrafficJournalsWindow : WindowManager {
  LONG fechaInicial = 0, fechaFinal = 0;  // LOC:FECHAINICIAL, LOC:FECHAFINAL
  Str<30> movto;                          // LOC:MOVTO
  ULONG concepto = 0;                     // LOC:CONCEPTO
  BYTE borra = 0;                         // LOC:BORRA

  int Init() override {
    const int level = WindowManager::Init();
    if (level != Level::Benign) return level;
    const std::vector<std::string> names = tj::KindNames();
    Win->Set(kKind, ui::Prop::Items, names);
    movto = names.empty() ? std::string() : names.front();
    concepto = tj::KindId(movto.View());
    tj::ProposedRange(GLO.CARFECHA, fechaInicial, fechaFinal);
    Win->Display();
    return level;
  }

  static void Notice(const std::string& text) { ui::MESSAGE(text, tj::kNotice, ui::MessageIcon::Exclamation); }

  void FirstTaken() {
    fechaFinal = tj::FinalForFirst(fechaInicial, fechaFinal);
    Win->Display(kLast);
  }
  void LastTaken() {
    if (tj::AfterFinal(fechaInicial, fechaFinal)) Notice(tj::kFinalBeforeFirstTyped);
    Win->Display(kFirst);
    Win->Display(kLast);
  }
  bool PickDate(ui::ControlId entry, LONG& date) {
    Win->Update(entry);
    CalendarClass calendar;
    if (!calendar.Ask("Selecciona Fecha", date)) return false;
    date = calendar.SelectedDate;
    Win->Display(entry);
    return true;
  }

  void Generate() {
    Win->Update();
    tj::Request request;
    request.range = {text::Clipped(movto.View()), concepto, fechaInicial, fechaFinal};
    request.deleteEarlier = borra != 0;
    const std::string refused = tj::Check(request.range);
    if (!refused.empty()) {
      Notice(refused);
      if (refused == tj::kInvalidKind) Win->Select(kKind);
      else if (refused == tj::kFinalBeforeFirst) Win->Select(kFirst);
      return;
    }
    Win->Set(0, ui::Prop::Cursor, std::int64_t{1});
    const tj::Outcome outcome = tj::Generate(request);
    Win->Set(0, ui::Prop::Cursor, std::int64_t{0});
    if (outcome.empty) {
      Notice(tj::kNoRecords);
      Win->Close();
      return;
    }
    if (!outcome.kept) {
      Notice(outcome.failure + "|" + tj::kNothingGenerated);
      return;
    }
    Notice("Proceso Terminado |Pólizas Generadas:  " + std::to_string(outcome.written));
    SetResponse(Response::Completed);
    Win->Close();
  }

  int TakeAccepted() override {
    switch (Field()) {
      case kFirst:
        Win->Update(kFirst);
        FirstTaken();
        return Level::Notify;
      case kFirstCalendar:
        if (PickDate(kFirst, fechaInicial)) FirstTaken();
        Win->Select(kFirst);
        return Level::Notify;
      case kLast:
        Win->Update(kLast);
        LastTaken();
        return Level::Notify;
      case kLastCalendar:
        if (PickDate(kLast, fechaFinal)) LastTaken();
        Win->Select(kLast);
        return Level::Notify;
      case kKind:
        Win->Update(kKind);
        concepto = tj::KindId(movto.View());
        Win->Display(kKindId);
        return Level::Notify;
      case kGenerate:
        Generate();
        return Level::Notify;
      default:
        return WindowManager::TakeAccepted();
    }
  }
};

ui::WindowModel Model() {
  ui::WindowModel m;
  m.title = "Genera Pólizas de Tráfico";
  m.icon = "~Vorn.ico";
  // Dialog units: the dates, the kind and its id, the box, the buttons.
  m.at = {0, 0, 236, 112};
  m.controls = {
      d::At(d::Prompt(kFirstPrompt, "Fecha Inicial:"), 10, 10, 60, 10),
      d::At(d::Entry(kFirst, "LOC:FECHAINICIAL", "@d06b"), 76, 10, 60, 10),
      d::At(d::Finder(kFirstCalendar, "?CalendarioInicial", "Calendario"), 140, 9, 14, 12),
      d::At(d::Prompt(kLastPrompt, "Fecha Final:"), 10, 26, 60, 10),
      d::At(d::Entry(kLast, "LOC:FECHAFINAL", "@d06b"), 76, 26, 60, 10),
      d::At(d::Finder(kLastCalendar, "?CalendarioFinal", "Calendario"), 140, 25, 14, 12),
      d::At(d::Prompt(kKindPrompt, "Concepto:"), 10, 42, 60, 10),
      d::At(d::ReadOnly(d::Entry(kKindId, "LOC:CONCEPTO", "@n_5")), 76, 42, 30, 10),
      d::At(d::DropList(kKind, "LOC:MOVTO", {}), 110, 42, 116, 12),
      d::At(d::Check(kDelete, "¿ Borra Pólizas ?", "LOC:BORRA"), 76, 60, 100, 12),
      d::At(d::Tip(d::Button(kGenerate, "&Genera", true), "Genera Pólizas"), 116, 88, 52, 14),
      d::At(d::Tip(d::Button(kClose, "&Cierra"), "Cierra la Ventana"), 174, 88, 52, 14)};
  return m;
}

}  // namespace

void GeneraPolizasTrafico() {
  TrafficJournalsWindow wm;
  wm.ProcedureName = kProcedure;
  wm.Errors = KvlLiqLoad().GlobalErrors();
  wm.CancelControl = kClose;
  wm.FirstField = kFirst;
  ui::Window window(Model());
  window.Use(kFirst, ui::Bind(wm.fechaInicial));
  window.Use(kLast, ui::Bind(wm.fechaFinal));
  window.Use(kKindId, ui::Bind(wm.concepto));
  window.Use(kKind, ui::Bind(wm.movto));
  window.Use(kDelete, ui::Bind(wm.borra));
  wm.Win = &window;
  wm.Run();
}

namespace {
const ui::ProcedureRegistration registration(kProcedure, GeneraPolizasTrafico);
}  // namespace

}  // namespace kvl
