// The statistics window every member declares as values: the parameter
// panel (its controls in window order, with their prompts and places), the
// choices of kind and selection, the charts (a chart choice picks one when
// there are several), the list of the rows when there is one, and the
// buttons "Gráfica", "&Reporte" and "Cierra". It builds when it opens and on
// "Gráfica"; "&Reporte" prints the last build on a thread of its own.
//
// Namespace kvl::statistics.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/statistics/statistics.h"
#include "runtime/abc/files/dictionary.h"
#include "runtime/ui/model.h"

namespace kvl {
class ErrorClass;
}

namespace kvl::statistics {

// What a control of the panel holds.
enum class Role { Chart, Period, Kind, Month, Year, Selection, Parameter, AlphaParameter, Find, Description };

struct Place {
  int x = 0, y = 0, w = 0, h = 0;
};

struct PanelControl {
  Role role;
  std::string prompt;  // blank: none
  Place promptAt;
  Place at;
  std::string tip;  // blank: none
};

// Where the entities of a choice of "Selección:" are looked up.
enum class Pick {
  Label,    // the catalog of the label; blank: the suppliers, by number or by key as their settings say
  Clients,  // the clients, by number or by key as the receivables settings say
  Nothing,  // no entity: the parameter and its search stay disabled
};

// A choice of "Selección:" and the catalog its entities come from.
struct SelectionChoice {
  std::string name;
  std::string label;
  Pick pick = Pick::Label;
};

// One column of the list of rows.
struct ListColumn {
  ui::Column column;
  std::function<std::string(const Row&)> text;
};

// What one build takes from the window.
struct Chosen {
  Parameters p;
  std::string kind;   // the choice of the kind drop list
  std::string chart;  // the choice of the chart drop list (blank: none)
};

struct WindowDeclaration {
  std::string procedure, title;
  int width = 440, height = 300;
  std::vector<PanelControl> panel;
  std::vector<std::string> periods{kNone, kMonthly, kYearly};  // of "Periodo:"
  std::vector<std::string> kinds;                             // the first at opening unless firstKind
  std::string firstKind;                                      // the kind at opening (blank: the first)
  bool chartByKind = false;                                   // the kind chosen picks the chart
  std::function<std::vector<SelectionChoice>()> selections;  // read at opening; the first at opening
  std::vector<Chart> charts;                                 // the first at opening
  Place chartAt;
  std::vector<ListColumn> list;  // none: no list
  Place listAt;
  Place buildAt, reportAt, closeAt;
  std::string nonePicked;        // the description after a cancelled catalog picker
  bool alphaKeyLookedUp = true;  // the typed supplier key validated and described
  std::vector<AccessRef> tables;  // open while the window is
  std::function<ErrorClass*()> errors;
  std::function<void(const Chosen&, Statistics&)> build;
  std::function<void(const Statistics&)> startReport;
};

// The chart of a choice (the first when none matches).
// With chartByKind the window shows the chart whose choice is the kind.
const Chart& ChartOf(const WindowDeclaration& d, const std::string& choice);

// Opens the window and runs it until it closes.
void RunWindow(const WindowDeclaration& d);

}  // namespace kvl::statistics
