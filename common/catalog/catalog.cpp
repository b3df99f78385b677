// The catalog list window and the catalog report.
#include "common/catalog/catalog.h"

#include <cstring>
#include <memory>

#include "common/catalog/fields.h"
#include "common/services/permission.h"
#include "data/frame/globals.h"
#include "data/frame/kvlgen.h"
#include "kavrel_managers.h"
#include "runtime/abc/browse/autosize.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/browse/focus_highlight.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/windows/popup.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"
#include "runtime/report/catalog.h"
#include "runtime/report/windows.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/window.h"

namespace kvl::catalog {

namespace {

namespace d = ui::declare;

enum : ui::ControlId {
  kSheet = 10, kTab1 = 11, kTab2 = 12, kPrompt1 = 13, kLocator1 = 14, kPrompt2 = 15, kLocator2 = 16,
  kList = 20, kSelect = 30, kInsert = 31, kChange = 32, kDelete = 33, kReport = 34, kClose = 35,
};

thread_local PrintData* t_print = nullptr;

// Makes a list window's print data the one its report reads, for the call.
class PrintInUse {
 public:
  explicit PrintInUse(PrintData& data) : previous_(t_print) { t_print = &data; }
  ~PrintInUse() { t_print = previous_; }
  PrintInUse(const PrintInUse&) = delete;
  PrintInUse& operator=(const PrintInUse&) = delete;

 private:
  PrintData* previous_;
};

struct CatalogWindow : WindowManager {
  const Member& member;
  BrowseClass* list = nullptr;
  std::vector<LocatorClass*> locators;  // per tab
  AutoSizeListBoxClass autosize;
  PopupClass popup;
  PrintData print;
  bool asked = false;
  BYTE allowed = 1;

  explicit CatalogWindow(const Member& m) : member(m) {}

  // The kept permission answer refuses the action (with the message).
  bool Refused() {
    if (GLO.ENTROSUPER == 1 || !list->SelectMode() || allowed == 1) return false;
    ui::MESSAGE(kRefusedText, kRefusedCaption, ui::MessageIcon::Exclamation, ui::button::Ok);
    return true;
  }

  int TakeWindowEvent() override {
    const int level = WindowManager::TakeWindowEvent();
    if (Event() == ui::EventKind::OpenWindow && !asked) {
      asked = true;
      // Asked once, and only of a picker: from the menu the menu entry is the guard.
      if (member.asksPermission && GLO.ENTROSUPER != 1 && list->SelectMode()) {
        Access::KVL91100->Open();
        Access::KVL91000->Open();
        allowed = ObtienePermiso(member.Option(), kPermissionGroup, std::to_string(GLO.USUACLAENTRO));
        Access::KVL91000->Close();
        Access::KVL91100->Close();
      }
    }
    return level;
  }

  // The action a current event asks for: the control pressed (0 when none).
  ui::ControlId ActionOf(const ui::Event& e) const {
    if (e.kind == ui::EventKind::Accepted) {
      for (ui::ControlId c : {kInsert, kChange, kDelete, kReport})
        if (e.control == c) return c;
      return 0;
    }
    if (e.kind == ui::EventKind::AlertKey && (e.control == kList || e.control == 0)) {
      if (e.key == ui::key::Insert) return kInsert;
      if (e.key == ui::key::CtrlEnter) return kChange;
      if (e.key == ui::key::Delete) return kDelete;
    }
    return 0;
  }

  int TakeEvent() override {
    if (autosize.TakeEvent() == 1) return Level::Notify;
    const ui::Event& e = Win->Current();
    if (e.kind == ui::EventKind::AlertKey && e.key == ui::key::MouseRight && e.control == kList) {
      popup.Ask();
      return Level::Notify;
    }
    if (const ui::ControlId action = ActionOf(e)) {
      Update();
      if (Refused()) {
        Win->Select(e.kind == ui::EventKind::Accepted ? action : kList);
        return Level::Notify;
      }
    }
    return WindowManager::TakeEvent();
  }

  int Kill() override {
    autosize.Kill();
    popup.Kill();
    return WindowManager::Kill();
  }

  // The report button: the print queue and title from the view, then the report.
  void Report() {
    print.QIMPRIME.Free();
    const bool alphabetic = list->CurrentOrder() == 2;
    print.ENCAB = std::string(text::Clip(member.reportTitle)) + (alphabetic ? kAlphabeticOrder : kNumericOrder);
    std::vector<const storage::FieldDesc*> fields;
    std::vector<const FileManager*> files;
    for (const PrintField& p : member.print) {
      files.push_back(&*p.source.table);
      fields.push_back(&FieldOf(p.source));
    }
    list->ReadAll([&] {
      print.QIMPRIME->values.clear();
      for (std::size_t i = 0; i < fields.size(); ++i)
        print.QIMPRIME->values.push_back(FieldValue(*fields[i], files[i]->Buffer(), member.print[i].width));
      print.QIMPRIME.Add();
      return true;
    });
    if (print.QIMPRIME.Records() == 0) {
      ui::MESSAGE(kNothingToPrint, "", ui::MessageIcon::None, ui::button::Ok);
      return;
    }
    PrintInUse use(print);
    if (member.reportFn) member.reportFn();
  }
};

// A step and a locator of a tab, owned by the list procedure.
struct TabParts {
  std::unique_ptr<StepClass> step;
  std::unique_ptr<LocatorClass> locator;
};

TabParts PartsFor(const Member& m, const SortTab& tab) {
  TabParts p;
  const bool text = !tab.key->parts.empty() &&
                    storage::IsText(m.access->Stored().fields[static_cast<std::size_t>(tab.key->parts[0].field)].type);
  if (text)
    p.step = std::make_unique<StepStringClass>();
  else
    p.step = std::make_unique<StepRealClass>();
  if (tab.locator == LocatorKind::Contains)
    p.locator = std::make_unique<FilterLocatorClass>();
  else
    p.locator = std::make_unique<IncrementalLocatorClass>();
  return p;
}

}  // namespace

int Member::PrintIndex(const char* name) const {
  for (std::size_t i = 0; i < print.size(); ++i)
    if (std::strcmp(print[i].name, name) == 0) return static_cast<int>(i);
  return -1;
}

PrintData* CurrentPrint() { return t_print; }

void BrowseCatalog(const Member& m) {
  ui::WindowModel model;
  model.title = m.title;
  model.icon = "~Vorn.ico";
  model.resizable = true;
  model.status = {ui::StatusZone{0, m.status}};
  std::vector<ui::Column> columns;
  for (const ListColumn& c : m.columns) {
    ui::Column col = d::Col(c.header, c.width, c.picture, c.align);
    col.hidden = c.width == 0;
    columns.push_back(col);
  }
  const ui::ControlId tabIds[] = {kTab1, kTab2};
  const ui::ControlId promptIds[] = {kPrompt1, kPrompt2};
  const ui::ControlId locatorIds[] = {kLocator1, kLocator2};
  std::vector<ui::Control> tabs;
  for (std::size_t i = 0; i < m.tabs.size() && i < 2; ++i) tabs.push_back(d::Tab(tabIds[i], m.tabs[i].caption));
  model.controls.push_back(d::Sheet(kSheet, tabs));
  for (std::size_t i = 0; i < m.tabs.size() && i < 2; ++i) {
    model.controls.push_back(d::Prompt(promptIds[i], m.tabs[i].prompt));
    model.controls.push_back(d::Entry(locatorIds[i], "?Locator" + std::to_string(i + 1), "@" + m.tabs[i].picture));
  }
  model.controls.push_back(d::At(d::List(kList, columns, "?Browse:1"), 0, 40, 300, 200));
  model.controls.push_back(d::Button(kSelect, m.selectCaption, true));
  model.controls.push_back(d::Button(kInsert, "&Agrega"));
  model.controls.push_back(d::Button(kChange, "&Modifica"));
  model.controls.push_back(d::Button(kDelete, "&Elimina"));
  model.controls.push_back(d::Button(kReport, "&Reporte"));
  model.controls.push_back(d::Button(kClose, "&Cierra", false, ui::StdAction::Close));
  const std::pair<ui::ControlId, const std::string*> tips[] = {
      {kInsert, &m.tipInsert}, {kChange, &m.tipChange}, {kDelete, &m.tipDelete},
      {kSelect, &m.tipSelect}, {kReport, &m.tipReport}, {kClose, &m.tipClose}};
  for (const auto& [id, tip] : tips) ui::FindControl(model.controls, id)->tip = *tip;

  ui::Window window(model);
  CatalogWindow wm(m);
  wm.Win = &window;
  wm.Errors = KvlGenLibrary().errorsInUse;
  wm.ProcedureName = m.listProcedure;
  wm.CancelControl = kClose;
  if (m.relate->Open() != Level::Benign) {
    GLOBALRESPONSE = Response::Cancelled;
    return;
  }
  for (const Join& j : m.joins) j.table->Open();
  {
    ViewManager view(*m.access);
    for (const Join& j : m.joins) {
      std::vector<storage::LinkDesc> links;
      for (const auto& [mine, theirs] : j.links)
        links.push_back({m.access->Stored().findField(mine), j.table->Stored().findField(theirs)});
      view.AddJoin(*j.table, *j.key, links);
    }
    BrowseClass list(view, wm, kList);
    wm.list = &list;
    for (const ListColumn& c : m.columns) list.AddField(*c.source.table, c.source.table->Stored().findField(c.source.field), c.picture);
    std::vector<TabParts> parts;
    for (std::size_t i = 0; i < m.tabs.size() && i < 2; ++i) {
      parts.push_back(PartsFor(m, m.tabs[i]));
      list.AddSortOrder(*m.tabs[i].key, parts.back().step.get());
      list.AddLocator(*parts.back().locator, locatorIds[i]);
      list.AddTab(tabIds[i], static_cast<int>(i) + 1);
    }
    list.Sheet = kSheet;
    list.SelectControl = kSelect;
    list.ReportControl = kReport;
    if (GLOBALREQUEST != Request::View) {
      list.InsertControl = kInsert;
      list.ChangeControl = kChange;
      list.DeleteControl = kDelete;
    }
    list.UpdateProcedure = m.formFn;
    list.ReportProcedure = [&wm] { wm.Report(); };
    wm.autosize.Init();
    wm.autosize.AddListBox(window, kList);
    wm.popup.Init(window);
    for (auto [text, button] : {std::pair{"&Selecciona", kSelect}, {"&Agrega", kInsert}, {"&Modifica", kChange},
                                {"&Elimina", kDelete}})
      wm.popup.AddItemMirror(wm.popup.AddItem(text), button);
    wm.popup.AddItem("-");
    wm.popup.AddItemMirror(wm.popup.AddItem("&Reporte"), kReport);
    window.Alert(ui::key::MouseRight);
    FocusHighlightClass focus(wm, BrowseColours::OddRow);
    wm.Run();
  }
  for (const Join& j : m.joins) j.table->Close();
  m.relate->Close();
}

void ReportCatalog(const Member& m) {
  PrintData* data = CurrentPrint();
  GLOBALRESPONSE = Response::Cancelled;
  if (data == nullptr || data->QIMPRIME.Records() == 0) return;
  std::vector<report::CatalogColumn> columns;
  for (const ReportColumn& c : m.reportColumns) {
    const int index = m.PrintIndex(c.field);
    if (index < 0) continue;
    const auto i = static_cast<std::size_t>(index);
    columns.push_back(report::Column<PrintRow>(
        c.caption, c.x, c.width, c.picture, [i](const PrintRow& r) { return r.values.at(i); }, c.align));
  }
  const report::CatalogHeading heading{std::string(text::Clip(GLO.NOMBRE.View())),
                                       std::string(text::Clip(data->ENCAB.View())),
                                       std::string(text::Clip(GLO.LOGO.View())), Today(), Clock()};
  report::ReportRunSettings settings;
  settings.procedure = m.reportProcedure;
  settings.askText = m.askText;
  settings.askTitle = m.askTitle;
  // The report prints the queue: its table is opened for the run, as every
  // report does, but not read.
  m.access->Open();
  const report::ReportRunResult result = report::RunCatalogReport(data->QIMPRIME, heading, columns, settings);
  m.access->Close();
  GLOBALRESPONSE = static_cast<BYTE>(result.response);
}

}  // namespace kvl::catalog
