/*
 * Shows a window that asks for a date range, lets a generator's callbacks check and run it, and
 * tells the outcome. RunGenerator builds the window object, the control model and the bindings in
 * that order, then runs the loop until the window closes. The date entries and their calendars
 * both end in the same two steps, FirstTaken and LastTaken, while the generate button leads to
 * Generate. Both dates and the delete flag live in the window object and are bound to the
 * controls, so they must be updated from the screen before code reads them and displayed after
 * code changes them.
 */
#include "common/journals/generator_window.h"

#include <cstdint>
#include <functional>
#include <map>

#include "common/journals/journal_period.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/abc/windows/handled_window.h"
#include "runtime/ui/declare.h"

namespace kvl::journals {

namespace {

namespace d = ui::declare;

struct GeneratorWindow : HandledWindow {
  explicit GeneratorWindow(const GeneratorOptions& options) : o(options) {}

  // Held by reference, so the options must outlive the window; RunGenerator keeps to this because
  // it returns only after Run.
  const GeneratorOptions& o;
  LONG fechaInicial = 0, fechaFinal = 0;  // LOC:FECHAINICIAL, LOC:FECHAFINAL
  BYTE borra = 0;                         // LOC:BORRA

  int Init() override {
    const int level = WindowManager::Init();
    if (level != Level::Benign) return level;
    // The generator's start comes first, so the range proposed next overwrites dates that start
    // put on the entries.
    if (o.start) o.start(*Win);
    ProposedRange(o.capture, fechaInicial, fechaFinal);
    Win->Display();
    return level;
  }

  void Notice(const std::string& text, const std::string& caption) {
    ui::MESSAGE(text, caption, ui::MessageIcon::Exclamation);
  }

  // Taking a first date always recomputes the final one, so only the final entry needs showing
  // again.
  void FirstTaken() {
    fechaFinal = FinalForFirst(fechaInicial, fechaFinal);
    Win->Display(kLast);
  }
  void LastTaken() {
    // The notice leaves the window open and both entries are shown again either way; refusing a
    // request is left to the check in Generate.
    if (AfterFinal(fechaInicial, fechaFinal)) Notice(o.finalBeforeFirst, o.notice);
    Win->Display(kFirst);
    Win->Display(kLast);
  }

  void Generate() {
    // Update must precede the Period, which copies the bound fields; a date typed just before the
    // button would otherwise be missed.
    Win->Update();
    const Period period{fechaInicial, fechaFinal, borra != 0};
    const Refusal refused = o.check(period);
    if (!refused.text.empty()) {
      Notice(refused.text, refused.caption.empty() ? o.notice : refused.caption);
      if (refused.select != 0) Win->Select(refused.select);
      return;
    }
    Win->Set(0, ui::Prop::Cursor, std::int64_t{1});
    const Generated outcome = o.generate(period);
    Win->Set(0, ui::Prop::Cursor, std::int64_t{0});
    // Tested before kept, because an empty outcome may carry kept at its default of false and
    // would then be told as a failure.
    if (outcome.empty) {
      Notice(o.noRecords, o.notice);
      Win->Close();
      return;
    }
    if (!outcome.kept) {
      Notice(outcome.failure, o.notice);
      if (outcome.closeOnFailure) Win->Close();
      return;
    }
    Notice("Proceso Terminado |Pólizas Generadas:  " + std::to_string(outcome.written), o.notice);
    // Only this path sets Completed; the other paths that close the window leave the response as
    // it was.
    SetResponse(Response::Completed);
    Win->Close();
  }

  // The generator's own controls answer through its options (their ids are
  // theirs); the dates and the button declare their steps (Model).
  int TakeAccepted() override {
    // The generator is asked first, and an answer of true ends the event here, so the steps
    // declared in Model do not run for it.
    if (o.accepted && o.accepted(Field(), *Win)) return Level::Notify;
    return HandledWindow::TakeAccepted();
  }
};

// The steps capture w by reference and use w.Win only when an event fires, so the model can be
// built before Win is set.
ui::WindowModel Model(GeneratorWindow& w, const GeneratorOptions& o) {
  ui::WindowModel m;
  m.title = o.title;
  m.icon = "~Vorn.ico";
  // Dialog units: the dates, the generator's own row, the box, the buttons.
  const int more = o.ownHeight;
  // Everything under the generator's own row moves down by ownHeight: with 16 the window is 128
  // high, the box sits at 76 and the buttons at 104.
  m.at = {0, 0, 236, 112 + more};
  const std::map<ui::ControlId, std::function<void()>> period = {{kFirst,
                                                                  [&w] {
                                                                    w.Win->Update(kFirst);
                                                                    w.FirstTaken();
                                                                  }},
                                                                 {kFirstCalendar,
                                                                  [&w] {
                                                                    // PickDate has already stored and shown the date, so
                                                                    // only the follow-up step remains; leaving the
                                                                    // calendar skips it but still returns to the entry.
                                                                    if (PickDate(*w.Win, kFirst, w.fechaInicial))
                                                                      w.FirstTaken();
                                                                    w.Win->Select(kFirst);
                                                                  }},
                                                                 {kLast,
                                                                  [&w] {
                                                                    w.Win->Update(kLast);
                                                                    w.LastTaken();
                                                                  }},
                                                                 {kLastCalendar, [&w] {
                                                                    if (PickDate(*w.Win, kLast, w.fechaFinal))
                                                                      w.LastTaken();
                                                                    w.Win->Select(kLast);
                                                                  }}};
  for (ui::Control& c : PeriodControls(kFirstPrompt, true)) {
    const auto step = period.find(c.id);
    // Prompts have no entry in the map and pass through unchanged.
    m.controls.push_back(step == period.end() ? std::move(c) : w.Accepted(std::move(c), step->second));
  }
  m.controls.insert(m.controls.end(), o.own.begin(), o.own.end());
  m.controls.push_back(d::At(d::Check(kDelete, "¿ Borra Pólizas ?", "LOC:BORRA"), 76, 60 + more, 100, 12));
  m.controls.push_back(
      w.Accepted(d::At(d::Tip(d::Button(kGenerate, "&Genera", true), "Genera Pólizas"), 116, 88 + more, 52, 14),
                 [&w] { w.Generate(); }));
  m.controls.push_back(d::At(d::Tip(d::Button(kCloseWindow, "&Cierra"), "Cierra la Ventana"), 174, 88 + more, 52, 14));
  return m;
}

}  // namespace

std::vector<ui::Control> PeriodControls(ui::ControlId first, bool placed) {
  // The offsets must follow the order of the period ids in the header: from kFirstPrompt = 1,
  // first + 1 is kFirst and first + 4 is kLast.
  std::vector<ui::Control> c = {d::Prompt(first, "Fecha Inicial:"),
                                d::Entry(first + 1, "LOC:FECHAINICIAL", "@d06b"),
                                d::Finder(first + 2, "?CalendarioInicial", "Calendario"),
                                d::Prompt(first + 3, "Fecha Final:"),
                                d::Entry(first + 4, "LOC:FECHAFINAL", "@d06b"),
                                d::Finder(first + 5, "?CalendarioFinal", "Calendario")};
  if (!placed) return c;
  return {d::At(c[0], 10, 10, 60, 10), d::At(c[1], 76, 10, 60, 10), d::At(c[2], 140, 9, 14, 12),
          d::At(c[3], 10, 26, 60, 10), d::At(c[4], 76, 26, 60, 10), d::At(c[5], 140, 25, 14, 12)};
}

bool PickDate(ui::Window& window, ui::ControlId entry, LONG& date) {
  window.Update(entry);
  CalendarClass calendar;
  if (!calendar.Ask("Selecciona Fecha", date)) return false;
  date = calendar.SelectedDate;
  window.Display(entry);
  return true;
}

Generated FromRun(bool empty, const RunOutcome& run) {
  Generated g;
  g.empty = empty;
  g.kept = run.kept;
  g.written = run.written;
  g.failure = run.failure;
  g.closeOnFailure = run.begun;
  return g;
}

void RunGenerator(const GeneratorOptions& options) {
  GeneratorWindow wm(options);
  wm.ProcedureName = options.procedure;
  wm.Errors = options.errors;
  wm.CancelControl = kCloseWindow;
  // The window is declared after wm, whose fields it binds, and so is destroyed before them.
  wm.FirstField = kFirst;
  ui::Window window(Model(wm, options));
  window.Use(kFirst, ui::Bind(wm.fechaInicial));
  window.Use(kLast, ui::Bind(wm.fechaFinal));
  if (options.bind) options.bind(window);
  window.Use(kDelete, ui::Bind(wm.borra));
  wm.Win = &window;
  wm.Run();
}

}  // namespace kvl::journals
