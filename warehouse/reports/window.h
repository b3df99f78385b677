// The selection controls of a warehouse report window on the range dialog:
// the order drop list with its parameter (a supplier key beside the number
// where suppliers are keyed so), the article range with its look-ups, and
// the run button's checks (articles, dates, the last close). A window gives
// its own controls as the dialog's extras and its gathering as run.
//
// Namespace kvl::whreports.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/ranges/document_range.h"
#include "runtime/ui/window.h"
#include "warehouse/reports/selection.h"

namespace kvl::whreports {

enum : ui::ControlId {
  kOrderPrompt = ranges::kFirstExtra, kOrder, kParameterButton, kParameterPrompt, kParameter, kSupplierKey,
  kParameterText, kFromPrompt, kFrom, kFromKey, kToPrompt, kToKey, kTo, kToButton, kToText, kFromButton,
  kFromText, kFirstOwn = 80
};

struct SelectionWindow {
  Selection s;
  std::vector<std::string> orders;  // the drop list's choices
  std::string orderPrompt = "Orden del Reporte:";
  std::string parameterPicture = "@n_6";
  bool suppliersNumeric = true;
  std::string parameterText, fromText = "Inicial", toText = "Final";

  std::vector<ui::Control> Controls() const;
  void Bind(ui::Window& w);
  // The range entries by the article key kind; the parameter by the order.
  void Opened(ui::Window& w);
  // The selection's own controls accepted (true: handled).
  bool Accepted(ui::ControlId id, ui::Window& w);
  // A wrong article range is told, its final end cleared and focused.
  bool ArticlesRight(ui::Window& w);
  // A cut-off on or before the last close is told and moved past it.
  bool CutOffRight(LONG& date, ui::Window& w, ui::ControlId field);

 private:
  void ShowOrder(ui::Window& w);
  void TakeParameter(ui::Window& w);
  void TakeArticle(ui::Window& w, bool last, bool button);
};

// The range dialog of a report window over dates: the selection's controls
// before the dates, the checks in order (articles, dates, the last close),
// the dates at the capture date. The caller adds its extras and its run
// and may chain bindExtras, opened and accepted after the selection's.
ranges::Dialog DatedDialog(SelectionWindow& w, std::string title, std::string procedure);
// The same without dates: the selection's controls as the first extras.
ranges::Dialog UndatedDialog(SelectionWindow& w, std::string title, std::string procedure);

// A unit of measure or classifier value through its catalog (the picker
// for 0) and its text, "TODOS" for 0.
void TakeArticleGroup(Kind kind, const std::string& order, ULONG& parameter, std::string& text);

// The run's dates into the selection.
void TakeDates(Selection& s, const ranges::DocumentRange& range);

}  // namespace kvl::whreports
