#include "demo_windows.h"

#include <algorithm>

#include "runtime/core/picture.h"
#include "runtime/ui/declare.h"

namespace kvl::demo {

namespace d = ui::declare;

thread_local DemoRecord DEM;

ErrorClass& DemoErrors() {
  static ErrorClass errors;
  return errors;
}

DemoTable& TheDemoTable() {
  static DemoTable t;
  return t;
}

void ResetDemoTable() {
  DemoTable& t = TheDemoTable();
  std::lock_guard lock(t.mutex);
  t.rows = {{1, "Uno"}, {2, "Dos"}};
}

CallerSaw& TheCallerSaw() {
  static CallerSaw s;
  return s;
}

namespace {

enum : ui::ControlId {
  kList = 1, kInsert, kChange, kView, kSelect, kClose, kWho,
  kName = 20, kOk, kCancel, kFormWho,
};

std::vector<ui::ListRow> TableRows() {
  DemoTable& t = TheDemoTable();
  std::lock_guard lock(t.mutex);
  std::vector<ui::ListRow> rows;
  for (const DemoRecord& r : t.rows) rows.push_back(d::Row({Format(r.id, "@n_3"), r.name}));
  return rows;
}

struct BrowseWindow : WindowManager {
  ui::Window window;
  BrowseWindow() : window(Model()) {
    Win = &window;
    Errors = &DemoErrors();
    ProcedureName = "BrowseDemo";
    CancelControl = kClose;
  }
  static ui::WindowModel Model() {
    ui::WindowModel m;
    m.title = "Demo Catálogo";
    m.controls = {d::List(kList, {d::Col("Iden.", 20, "@n_3"), d::Col("Nombre", 100, "@s30")}),
                  d::Button(kInsert, "&Agrega"), d::Button(kChange, "&Modifica"),
                  d::Button(kView, "&Ver"), d::Button(kSelect, "&Selecciona"),
                  d::Button(kClose, "&Cierra"), d::String(kWho, "")};
    m.status = {{60, ""}, {0, ""}};
    return m;
  }
  void Refresh() {
    window.SetRows(kList, TableRows());
    if (window.Selected(kList) == 0 && !window.Rows(kList).empty())
      window.Set(kList, ui::Prop::Selected, 1);
    window.Set(kWho, ui::Prop::Value, DemoErrors().GetProcedureName());
  }
  // Puts the highlighted row into the thread's buffer.
  bool Fetch() {
    const int row = window.Selected(kList);
    DemoTable& t = TheDemoTable();
    std::lock_guard lock(t.mutex);
    if (row < 1 || row > static_cast<int>(t.rows.size())) return false;
    DEM = t.rows[row - 1];
    return true;
  }
  void Call(BYTE request) {
    if (request == Request::Insert) {
      DEM = DemoRecord{};
    } else if (!Fetch()) {
      return;
    }
    const BYTE response = CallWithRequest(request, UpdateDemo);
    window.SetStatus(1, "Respuesta: " + std::to_string(response));
    Refresh();
  }
  int TakeWindowEvent() override {
    if (Event() == ui::EventKind::OpenWindow) {
      if (Request != Request::Select) window.Hide(kSelect);
      if (Request == Request::View) {
        window.Disable(kInsert);
        window.Disable(kChange);
      }
      Refresh();
    }
    return WindowManager::TakeWindowEvent();
  }
  int TakeAccepted() override {
    switch (Field()) {
      case kInsert: Call(Request::Insert); break;
      case kChange: Call(Request::Change); break;
      case kView: Call(Request::View); break;
      case kSelect:
        if (Fetch()) {
          SetResponse(Response::Completed);
          window.Post(ui::EventKind::CloseWindow);
        }
        break;
      default: break;
    }
    return WindowManager::TakeAccepted();
  }
};

struct UpdateWindow : WindowManager {
  ui::Window window;
  DemoRecord saved;
  UpdateWindow() : window(Model()) {
    Win = &window;
    Errors = &DemoErrors();
    ProcedureName = "UpdateDemo";
    OkControl = kOk;
    CancelControl = kCancel;
    FirstField = kName;
    window.Use(kName, ui::Bind(DEM.name));
  }
  static ui::WindowModel Model() {
    ui::WindowModel m;
    ui::Control name = d::Entry(kName, "DEM:Nombre", "@s30");
    name.required = true;
    m.controls = {d::Prompt(19, "&Nombre:"), name, d::Button(kOk, "&Acepta", true),
                  d::Button(kCancel, "&Cancela"), d::String(kFormWho, "")};
    return m;
  }
  int Init() override {
    const int level = WindowManager::Init();
    window.SetTitle(Request == Request::View     ? "View Record"
                    : Request == Request::Insert ? "Agrega Demo"
                                                 : "Modifica Demo");
    if (Request == Request::View) {
      window.Set(kName, ui::Prop::ReadOnly, true);
      window.Hide(kOk);
    }
    window.Set(kFormWho, ui::Prop::Value, DemoErrors().GetProcedureName());
    return level;
  }
  int TakeCompleted() override {
    const int level = WindowManager::TakeCompleted();
    if (Response == Response::Completed) {
      DemoTable& t = TheDemoTable();
      std::lock_guard lock(t.mutex);
      if (Request == Request::Insert) {
        DEM.id = t.rows.empty() ? 1 : t.rows.back().id + 1;
        t.rows.push_back(DEM);
      } else {
        for (DemoRecord& r : t.rows)
          if (r.id == DEM.id) r = DEM;
      }
    }
    return level;
  }
};

}  // namespace

void BrowseDemo() {
  BrowseWindow w;
  w.Run();
}

void UpdateDemo() {
  UpdateWindow w;
  w.Run();
}

void CallBrowseDemo(BYTE request) {
  const BYTE response = CallWithRequest(request, BrowseDemo);
  CallerSaw& s = TheCallerSaw();
  std::lock_guard lock(s.mutex);
  s.seen.done = true;
  s.seen.response = response;
  s.seen.name = DEM.name;
  s.seen.procedureAfter = DemoErrors().GetProcedureName();
}

}  // namespace kvl::demo
