// "Generación de Pólizas": a period inside one month, the movement type and
// whether the type's earlier journals of the period go first; one run, its
// message, and the window closes unless the run could not begin.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/frame/globals.h"
#include "receivables/journals/receivable_journals.h"
#include "receivables/kvlcar.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"

namespace kvl {

namespace {

namespace d = ui::declare;
namespace rj = rcvjournals;

constexpr const char* kProcedure = "GeneraPolizas";

enum : ui::ControlId {
  kFirstPrompt = 1,
  kFirst,
  kFirstCalendar,
  kLastPrompt,
  kLast,
  kLastCalendar,
  kTypePrompt,
  kTypeId,
  kType,
  kDelete,
  kGenerate,
  kClose,
};

struct ReceivableJournalsWindow : WindowManager {
  LONG fechaInicial = 0, fechaFinal = 0;  // LOC:FECHAINICIAL, LOC:FECHAFINAL
  ULONG concepto = 0;                     // LOC:CONCEPTO
  Str<30> nombre;                         // the drop list's name
  BYTE borra = 0;                         // LOC:BORRA
  std::vector<std::pair<ULONG, std::string>> types;

  int Init() override {
    const int level = WindowManager::Init();
    if (level != Level::Benign) return level;
    types = rj::TypesByName();
    std::vector<std::string> names;
    for (const auto& t : types) names.push_back(t.second);
    Win->Set(kType, ui::Prop::Items, names);
    if (!types.empty()) {
      concepto = types.front().first;
      nombre = types.front().second;
    }
    journals::ProposedRange(GLO.CARFECHA, fechaInicial, fechaFinal);
    Win->Display();
    return level;
  }

  static void Notice(const std::string& text, const char* caption = rj::kNotice) {
    ui::MESSAGE(text, caption, ui::MessageIcon::Exclamation);
  }

  void FirstTaken() {
    fechaFinal = journals::FinalForFirst(fechaInicial, fechaFinal);
    Win->Display(kLast);
  }
  void LastTaken() {
    if (journals::AfterFinal(fechaInicial, fechaFinal)) Notice(rj::kFinalBeforeFirstTyped);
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
  // The drop list shows the type of the id typed (blank for none).
  void IdTaken() {
    nombre.Clear();
    for (const auto& t : types)
      if (t.first == concepto) nombre = t.second;
    Win->Display(kType);
  }
  void NameTaken() {
    const std::string chosen = text::Clipped(nombre.View());
    for (const auto& t : types)
      if (t.second == chosen) concepto = t.first;
    Win->Display(kTypeId);
  }

  void Generate() {
    Win->Update();
    rj::Request request;
    request.type = concepto;
    request.first = fechaInicial;
    request.last = fechaFinal;
    request.deleteEarlier = borra != 0;
    const std::string refused = rj::Check(request);
    if (!refused.empty()) {
      Notice(refused, refused == rj::kNoType ? rj::kNoTypeCaption : rj::kNotice);
      if (refused == rj::kFinalBeforeFirst) Win->Select(kFirst);
      return;
    }
    Win->Set(0, ui::Prop::Cursor, std::int64_t{1});
    const rj::Outcome outcome = rj::Generate(request);
    Win->Set(0, ui::Prop::Cursor, std::int64_t{0});
    if (outcome.empty) {
      Notice(rj::kNoRecords);
      Win->Close();
      return;
    }
    if (!outcome.run.kept) {
      Notice(outcome.run.failure);
      // A run that could not begin may be tried again.
      if (outcome.run.begun) Win->Close();
      return;
    }
    Notice("Proceso Terminado |Pólizas Generadas:  " + std::to_string(outcome.run.written));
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
      case kTypeId:
        Win->Update(kTypeId);
        IdTaken();
        return Level::Notify;
      case kType:
        Win->Update(kType);
        NameTaken();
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
  m.title = "Generación de Pólizas";
  m.icon = "~Vorn.ico";
  // Dialog units: the dates, the type and its id, the box, the buttons.
  m.at = {0, 0, 236, 112};
  m.controls = {
      d::At(d::Prompt(kFirstPrompt, "Fecha Inicial:"), 10, 10, 60, 10),
      d::At(d::Entry(kFirst, "LOC:FECHAINICIAL", "@d06b"), 76, 10, 60, 10),
      d::At(d::Finder(kFirstCalendar, "?CalendarioInicial", "Calendario"), 140, 9, 14, 12),
      d::At(d::Prompt(kLastPrompt, "Fecha Final:"), 10, 26, 60, 10),
      d::At(d::Entry(kLast, "LOC:FECHAFINAL", "@d06b"), 76, 26, 60, 10),
      d::At(d::Finder(kLastCalendar, "?CalendarioFinal", "Calendario"), 140, 25, 14, 12),
      d::At(d::Prompt(kTypePrompt, "Concepto:"), 10, 42, 60, 10),
      d::At(d::Entry(kTypeId, "LOC:CONCEPTO", "@n3b"), 76, 42, 30, 10),
      d::At(d::Tip(d::DropList(kType, "LOC:NOMBRE", {}), "Nombre del Tipo de Movimiento"), 110, 42, 116, 12),
      d::At(d::Check(kDelete, "¿ Borra Pólizas ?", "LOC:BORRA"), 76, 60, 100, 12),
      d::At(d::Tip(d::Button(kGenerate, "&Genera", true), "Genera Pólizas"), 116, 88, 52, 14),
      d::At(d::Tip(d::Button(kClose, "&Cierra"), "Cierra la Ventana"), 174, 88, 52, 14)};
  return m;
}

}  // namespace

void GeneraPolizas() {
  ReceivableJournalsWindow wm;
  wm.ProcedureName = kProcedure;
  wm.Errors = KvlCarLoad().GlobalErrors();
  wm.CancelControl = kClose;
  wm.FirstField = kFirst;
  ui::Window window(Model());
  window.Use(kFirst, ui::Bind(wm.fechaInicial));
  window.Use(kLast, ui::Bind(wm.fechaFinal));
  window.Use(kTypeId, ui::Bind(wm.concepto));
  window.Use(kType, ui::Bind(wm.nombre));
  window.Use(kDelete, ui::Bind(wm.borra));
  wm.Win = &window;
  wm.Run();
}

namespace {
const ui::ProcedureRegistration registration(kProcedure, GeneraPolizas);
}  // namespace

}  // namespace kvl
