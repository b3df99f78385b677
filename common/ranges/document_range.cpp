#include "common/ranges/document_range.h"

#include <algorithm>

#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/browse/focus_highlight.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/abc/windows/file_drop.h"
#include "runtime/abc/windows/handled_window.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "tables/sales.h"

namespace kvl::ranges {

bool FoliosWrong(const DocumentRange& r) { return r.folioTo != 0 && r.folioTo < r.folioFrom; }
bool DatesWrong(const DocumentRange& r) { return r.dateTo != 0 && r.dateTo < r.dateFrom; }

void CorrectFolios(DocumentRange& r, End corrected) {
  if (corrected == End::From)
    r.folioFrom = r.folioTo;
  else
    r.folioTo = r.folioFrom;
}

void CorrectDates(DocumentRange& r, End corrected) {
  if (corrected == End::From)
    r.dateFrom = r.dateTo;
  else
    r.dateTo = r.dateFrom;
}

namespace d = ui::declare;

bool IdsWrong(const IdFilter& from, const IdFilter& to) { return to.id != 0 && to.id < from.id; }

std::vector<ui::Control> IdFilter::Controls(ui::ControlId first) {
  first_ = first;
  std::vector<ui::Control> c;
  if (!prompt.empty()) c.push_back(d::Prompt(first, prompt));
  c.push_back(d::Entry(Entry(), use, picture));
  c.push_back(d::Finder(Button(), buttonName, buttonTip));
  c.push_back(d::String(Description(), "", descriptionUse, "@s30"));
  return c;
}

void IdFilter::Enable(ui::Window& w, bool enabled) const {
  for (const ui::ControlId c : {Entry(), Button()})
    if (enabled)
      w.Enable(c);
    else
      w.Disable(c);
}

void IdFilter::Take(bool button) {
  if (!button && id == 0 && !typedZeroPicks) {
    description = zeroText;
    return;
  }
  const ULONG asked = button && !buttonKeepsId ? 0 : id;
  id = validate ? validate(asked) : static_cast<ULONG>(ValidaClave(asked, table, "", 0));
  description = id == 0 ? zeroText
                        : describe ? describe(id) : std::string(text::Clip(BuscaDescripcion(id, table)));
}

namespace {

constexpr const char* kCalendarTitle = "Selecciona Fecha";

// The document types by description: shown text, then the code.
std::vector<FileDropClass::Row> TypeRows(const std::function<bool(const KVL02100&)>& shown) {
  std::vector<FileDropClass::Row> rows;
  FileManager& types = *Access::KVL02100;
  const RecordCopy kept = types.SaveBuffer();
  types.ClearBuffer();
  if (types.Set(&KVL02100::AKDESCRIPCION) == Level::Benign)
    while (types.TryNext() == Level::Benign)
      if (!shown || shown(TDOC))
        rows.push_back({std::string(text::Clip(TDOC.KVL02102.View())), std::string(text::Clip(TDOC.KVL02101.View()))});
  types.RestoreBuffer(kept);
  return rows;
}

struct RangeWindow : HandledWindow {
  const Dialog* dialog = nullptr;
  DocumentRange range;
  FileDropClass types;
  std::vector<ui::ControlId> order;  // tab order: every control but prompts and the close button

  int Init() override {
    const int level = WindowManager::Init();
    if (level != Level::Benign) return level;
    if (!dialog->typeAndFolios) {
      Win->Display();
      if (dialog->opened) dialog->opened(*Win);
      return level;
    }
    types.Init(*Win, kType, [this] { return TypeRows(dialog->typeShown); });
    types.AddUpdateField(2, [this](const std::string& code) {
      range.type = code;
      // The chosen type is the thread's current document type; none when
      // it has gone meanwhile.
      if (!Fetch(KVL02100::PKID_TIPODOCTO, code)) {
        Access::KVL02100->ClearBuffer();
        return;
      }
      if (dialog->typeChosen) {
        dialog->typeChosen(range, *Win);
        Win->Display();
      }
    });
    AddItem(types);
    Win->Display();
    if (dialog->firstType) {
      types.Reset(false);
      Win->Set(kType, ui::Prop::Selected, std::int64_t{1});
      const FileDropClass::Row first = types.Selected();
      if (first.size() > 1) {
        range.type = first[1];
        if (!Fetch(KVL02100::PKID_TIPODOCTO, range.type))
          Access::KVL02100->ClearBuffer();
        else if (dialog->typeChosen)
          dialog->typeChosen(range, *Win);
        Win->Display();
      }
    }
    if (dialog->opened) dialog->opened(*Win);
    return level;
  }

  // Shows the message, corrects the field and gives it the focus. False
  // when the range was wrong.
  bool Check(bool wrong, const char* message, const std::function<void()>& correct, ui::ControlId field,
             const char* caption = kNotice) {
    if (!wrong) return true;
    ui::MESSAGE(message, caption, ui::MessageIcon::Exclamation);
    correct();
    Win->Display();  // the corrected value and, for an id, its description
    Win->Select(field);
    return false;
  }
  bool CheckFolios(End corrected) {
    return Check(FoliosWrong(range), kFolioRangeWrong, [&] { CorrectFolios(range, corrected); },
                 corrected == End::From ? kFolioFrom : kFolioTo);
  }
  bool Folios() const { return dialog->typeAndFolios || dialog->foliosAlone; }

  // A declared check of the run button.
  bool Check(const RangeCheck& c) {
    using Of = RangeCheck::Of;
    if (c.of == Of::Own) return !c.own || c.own(range, *Win);
    const bool wrong = c.of == Of::Folios ? FoliosWrong(range)
                       : c.of == Of::Dates ? DatesWrong(range)
                                           : c.from && c.to && IdsWrong(*c.from, *c.to);
    const std::string message =
        !c.message.empty() ? c.message : c.of == Of::Folios ? kFolioRangeWrong : kDateRangeWrong;
    const bool first = c.repair == Repair::FirstTakesLast;
    const ui::ControlId field = c.of == Of::Folios ? (first ? kFolioFrom : kFolioTo)
                                : c.of == Of::Dates ? (first ? kDateFrom : kDateTo)
                                : wrong ? (first ? c.from : c.to)->Entry() : 0;
    return Check(wrong, message.c_str(), [&] {
      if (c.of == Of::Ids) {
        switch (c.repair) {
          case Repair::FirstTakesLast: c.from->id = c.to->id; c.from->description = c.to->description; break;
          case Repair::LastTakesFirst: c.to->id = c.from->id; c.to->description = c.from->description; break;
          case Repair::LastZeroed: c.to->Reset(); break;
          case Repair::Nothing: break;
        }
        return;
      }
      LONG& last = c.of == Of::Folios ? range.folioTo : range.dateTo;
      switch (c.repair) {
        case Repair::FirstTakesLast:
        case Repair::LastTakesFirst:
          if (c.of == Of::Folios)
            CorrectFolios(range, first ? End::From : End::To);
          else
            CorrectDates(range, first ? End::From : End::To);
          break;
        case Repair::LastZeroed: last = 0; break;
        case Repair::Nothing: break;
      }
    }, field, c.caption.empty() ? kNotice : c.caption.c_str());
  }
  bool RunChecks() {
    if (dialog->checks.empty())
      return (!Folios() || CheckFolios(End::From)) && (!dialog->dates || CheckDates(End::From));
    for (const RangeCheck& c : dialog->checks)
      if (!Check(c)) return false;
    return true;
  }
  // An id filter's entry or button accepted: true when it was one.
  bool TakeId(ui::ControlId id) {
    for (IdFilter* f : dialog->ids) {
      if (id != f->Entry() && id != f->Button()) continue;
      if (id == f->Button()) Win->Update();
      const bool asked = id == f->Button() || f->id != 0 || f->typedZeroPicks;
      f->Take(id == f->Button());
      Win->Display();
      if (asked && f->id == 0 && f->emptyKeepsFocus) {
        Win->Select(f->Entry());
        return true;
      }
      Onward(true);
      return true;
    }
    return false;
  }
  bool CheckDates(End corrected) {
    if (dialog->singleDate) return true;
    return Check(DatesWrong(range), kDateRangeWrong, [&] { CorrectDates(range, corrected); },
                 corrected == End::From ? kDateFrom : kDateTo);
  }

  // With enterMovesOn, Enter after a right value selects the next control
  // of the tab order.
  void Onward(bool right) {
    if (!right || !dialog->enterMovesOn || Win->Keycode() != ui::key::Enter) return;
    auto at = std::find(order.begin(), order.end(), Field());
    if (at == order.end()) return;
    for (++at; at != order.end(); ++at)
      if (Win->Find(*at)) {
        Win->Select(*at);
        return;
      }
  }

  void Calendar(End end) {
    Win->Update();
    if (dialog->checkDatesOnLeaving && !CheckDates(end)) return;
    LONG& date = end == End::From ? range.dateFrom : range.dateTo;
    CalendarClass calendar;
    if (calendar.Ask(kCalendarTitle, date)) {
      date = calendar.SelectedDate;
      Win->Display(end == End::From ? kDateFrom : kDateTo);
    }
  }

  void RunPressed() {
    Win->Update();
    if (!RunChecks()) return;
    const bool close = dialog->run && dialog->run(range, *Win);
    SetResponse(Response::Completed);
    if (close) Win->Close();
  }

  // An id filter's controls and the dialog's own extras answer through the
  // dialog (their ids are theirs); the range's controls declare their steps.
  int TakeAccepted() override {
    if (TakeId(Field())) return Level::Notify;
    if (dialog->accepted && dialog->accepted(Field(), *Win)) return Level::Notify;
    return HandledWindow::TakeAccepted();
  }
};

}  // namespace

bool RowsToPrint(ui::Window& w, const std::function<std::size_t()>& fill, const char* nothing) {
  w.Set(0, ui::Prop::Cursor, std::int64_t{1});
  const std::size_t rows = fill();
  w.Set(0, ui::Prop::Cursor, std::int64_t{0});
  if (rows != 0) return true;
  ui::MESSAGE(nothing, kNotice, ui::MessageIcon::Exclamation);
  return false;
}

void RunDialog(const Dialog& dialog) {
  GLOBALREQUEST = 0;
  GLOBALRESPONSE = 0;
  RangeWindow w;
  w.dialog = &dialog;
  ui::WindowModel m;
  m.title = dialog.title;
  if (dialog.typeAndFolios)
    m.controls = {
        d::Prompt(kTypePrompt, "Tipo de Documento:"),
        d::Tip(d::DropList(kType, "LOC:TDOCTO", {}), "Descripción"),
        d::Prompt(kFolioFromPrompt, dialog.folioFromPrompt),
        w.Accepted(d::Entry(kFolioFrom, "LOC:FOLIOINI", dialog.folioPicture),
                   [&w] { w.Onward(!w.dialog->checkFoliosOnLeaving || w.CheckFolios(End::From)); }),
        d::Prompt(kFolioToPrompt, dialog.folioToPrompt),
        w.Accepted(d::Entry(kFolioTo, "LOC:FOLIOFIN", dialog.folioPicture),
                   [&w] { w.Onward(!w.dialog->checkFoliosOnLeaving || w.CheckFolios(End::To)); })};
  for (const ui::Control& c : dialog.leading) m.controls.push_back(c);
  if (!dialog.typeAndFolios && dialog.foliosAlone)
    for (ui::Control c :
         {d::Prompt(kFolioFromPrompt, dialog.folioFromPrompt),
          w.Accepted(d::Entry(kFolioFrom, "LOC:FOLIOINI", dialog.folioPicture),
                     [&w] { w.Onward(!w.dialog->checkFoliosOnLeaving || w.CheckFolios(End::From)); }),
          d::Prompt(kFolioToPrompt, dialog.folioToPrompt),
          w.Accepted(d::Entry(kFolioTo, "LOC:FOLIOFIN", dialog.folioPicture),
                     [&w] { w.Onward(!w.dialog->checkFoliosOnLeaving || w.CheckFolios(End::To)); })})
      m.controls.push_back(std::move(c));
  if (dialog.dates && dialog.singleDate)
    for (ui::Control c :
         {d::Prompt(kDateFromPrompt, dialog.dateFromPrompt),
          w.Accepted(d::Entry(kDateFrom, "LOC:FECHA", "@d06b"),
                     [&w] { w.Onward(!w.dialog->checkDatesOnLeaving || w.CheckDates(End::From)); }),
          w.Accepted(d::Tip(d::Named(d::Button(kDateFromCalendar, "..."), "?Calendario"), "Calendario"),
                     [&w] { w.Calendar(End::From); })})
      m.controls.push_back(std::move(c));
  else if (dialog.dates)
    for (ui::Control c :
         {d::Prompt(kDateFromPrompt, dialog.dateFromPrompt),
          w.Accepted(d::Entry(kDateFrom, "LOC:FECHAINI", "@d06b"),
                     [&w] { w.Onward(!w.dialog->checkDatesOnLeaving || w.CheckDates(End::From)); }),
          w.Accepted(d::Tip(d::Named(d::Button(kDateFromCalendar, "..."), "?CalendarioInicial"), "Calendario"),
                     [&w] { w.Calendar(End::From); }),
          d::Prompt(kDateToPrompt, dialog.dateToPrompt),
          w.Accepted(d::Entry(kDateTo, "LOC:FECHAFIN", "@d06b"),
                     [&w] { w.Onward(!w.dialog->checkDatesOnLeaving || w.CheckDates(End::To)); }),
          w.Accepted(d::Tip(d::Named(d::Button(kDateToCalendar, "..."), "?CalendarioFinal"), "Calendario"),
                     [&w] { w.Calendar(End::To); })})
      m.controls.push_back(std::move(c));
  for (const ui::Control& c : dialog.extras) m.controls.push_back(c);
  m.controls.push_back(w.Accepted(d::Tip(d::Button(kRun, dialog.runText, !dialog.enterMovesOn), dialog.runTip),
                                  [&w] { w.RunPressed(); }));
  m.controls.push_back(d::Tip(d::Button(kClose, dialog.closeText, false, ui::StdAction::Cancel), dialog.closeTip));
  ui::Window window(m);
  for (const ui::Control& c : m.controls)
    if (c.kind != ui::ControlKind::Prompt && c.id != kClose) w.order.push_back(c.id);
  w.range.dateFrom = w.range.dateTo = dialog.startDate.value_or(GLO.VENFECHA);
  if (dialog.startDateFrom) w.range.dateFrom = *dialog.startDateFrom;
  if (dialog.singleDate) w.range.dateTo = 0;
  if (dialog.typeAndFolios || dialog.foliosAlone) {
    window.Use(kFolioFrom, ui::Bind(w.range.folioFrom));
    window.Use(kFolioTo, ui::Bind(w.range.folioTo));
  }
  if (dialog.dates) {
    window.Use(kDateFrom, ui::Bind(w.range.dateFrom));
    if (!dialog.singleDate) window.Use(kDateTo, ui::Bind(w.range.dateTo));
  }
  for (IdFilter* f : dialog.ids) {
    window.Use(f->Entry(), ui::Bind(f->id));
    window.Use(f->Description(), ui::Bind(f->description));
  }
  if (dialog.bindExtras) dialog.bindExtras(window);
  w.Win = &window;
  w.Errors = dialog.errors;
  w.ProcedureName = dialog.procedure;
  w.CancelControl = kClose;
  w.FirstField = dialog.typeAndFolios ? kType : dialog.foliosAlone ? kFolioFrom : kDateFrom;
  if (!dialog.typeAndFolios)
    for (const ui::Control& c : dialog.dates ? dialog.leading : m.controls)
      if (c.kind != ui::ControlKind::Prompt) {
        w.FirstField = c.id;
        break;
      }
  std::vector<FileManager*> tables = dialog.tables;
  tables.push_back(Access::KVL02100);
  const OpenTables open(tables);
  FocusHighlightClass focus(w, BrowseColours::OddRow);
  w.Run();
}

}  // namespace kvl::ranges
