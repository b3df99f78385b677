/*
 * Runs a few small windows over one in-memory item store, for the headless UI tests to drive.
 * DemoList shows sorted copies of the items, opens DemoForm to add or change one and writes the
 * accepted result back. DemoSecondList posts a notice to the window whose id is in list_window,
 * and DemoClock records the moment of each timer event. The store's mutex is held just while items
 * are copied or changed, and never while a form or a message waits for the user.
 */
#include "demo_procedures.h"

#include <algorithm>

#include "runtime/core/picture.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"

namespace kvl::demo {

namespace d = ui::declare;

std::atomic<ui::WindowId> list_window{0};
// Read once as DemoClock starts, so a new value takes effect at the next clock opened.
std::atomic<int> clock_period{5};

namespace {
std::vector<Item> StandardItems() {
  return {{1, "Tornillo", 40, true}, {2, "Arandela", 15, false}, {3, "Llave", 3, true}};
}
}  // namespace

Store& TheStore() {
  // Built on first use and never freed, so a window thread still running at program exit does not
  // find it destroyed.
  static Store* s = [] {
    auto* store = new Store;
    store->items = StandardItems();
    store->next_id = 4;
    return store;
  }();
  return *s;
}

void ResetStore() {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  s.items = StandardItems();
  // Reset together with the items: one past the largest standard id, so the next item added gets
  // 4.
  s.next_id = 4;
}

Ticks& TheTicks() {
  static Ticks t;
  return t;
}

namespace {

enum : ui::ControlId {
  // Unset enumerators count on from the one before: kInsert is 11 and kClose 14. Ids inserted
  // after kClose must stay below 20, where the menu begins.
  kSheet = 1, kTabId, kTabName, kList = 10, kInsert, kChange, kDelete, kClose,
  kMenuFile = 20, kMenuRefresh, kMenuSep, kMenuExit,
};

const ui::Colour kOddRow = ui::Rgb(238, 242, 255);
const ui::Colour kTabSelected = ui::Rgb(0, 0, 160);

std::vector<ui::ListRow> Rows(bool byName) {
  Store& s = TheStore();
  std::vector<Item> items;
  {
    std::lock_guard lock(s.mutex);
    items = s.items;
  }
  // The copy is sorted after the lock is released. By name the standard items come as Arandela,
  // Llave, Tornillo, that is ids 2, 3, 1; items with equal names may come in either order.
  std::sort(items.begin(), items.end(), [byName](const Item& a, const Item& b) {
    return byName ? a.name < b.name : a.id < b.id;
  });
  std::vector<ui::ListRow> rows;
  for (const Item& it : items) {
    ui::ListRow r = d::Row({Format(it.id, "@n_3"), Format(it.name, "@s30"),
                            Format(it.quantity, "@n_6")});
    r.cells[0].icon = std::to_string(it.id);  // carries the id for the procedure
    // The size is taken before the row is added, so rows 1, 3, 5 and so on get the tint.
    if (rows.size() % 2 == 0)
      for (ui::Cell& c : r.cells) c.background = kOddRow;
    rows.push_back(std::move(r));
  }
  return rows;
}

ui::WindowModel ListModel() {
  ui::WindowModel m;
  m.title = "Elementos";
  m.kind = ui::WindowKind::MdiChild;
  m.controls = {
      d::Sheet(kSheet, {d::Tab(kTabId, "&1) Por Identificador"), d::Tab(kTabName, "&2) Por Nombre")}),
      d::List(kList, {d::Col("Iden.", 20, "@n_3", ui::Align::Right), d::Col("Nombre", 120, "@s30"),
                      d::Col("Cantidad", 30, "@n_6", ui::Align::Right)},
              "?Browse:1"),
      d::Button(kInsert, "&Agrega"), d::Button(kChange, "&Modifica"),
      d::Button(kDelete, "&Elimina"), d::Button(kClose, "&Cierra", false, ui::StdAction::Close)};
  m.menubar = {d::Menu(kMenuFile, "&Archivo",
                       {d::Item(kMenuRefresh, "&Actualiza", ui::key::F(5)), d::Separator(kMenuSep),
                        d::Item(kMenuExit, "&Salir")})};
  // The first part holds the record count written by reload, the second the count of notices.
  m.status = {{80, ""}, {0, ""}};
  return m;
}

void PaintTabs(ui::Window& w) {
  // This is the tab's position counted from 1, not its control id: kTabName has id 3 but is
  // position 2.
  const int selected = w.Selected(kSheet);
  for (ui::ControlId tab : {kTabId, kTabName}) {
    const bool on = (tab == kTabId && selected == 1) || (tab == kTabName && selected == 2);
    // Both tabs are set each time, since the one just left would otherwise keep its blue and bold.
    w.Set(tab, ui::Prop::Fore, std::int64_t{on ? kTabSelected : ui::Rgb(0, 0, 0)});
    w.Set(tab, ui::Prop::FontWeight, std::int64_t{on ? 700 : 400});
  }
}

long SelectedId(ui::Window& w) {
  const int row = w.Selected(kList);
  const auto& rows = w.Rows(kList);
  // List rows count from 1 and the vector from 0. Returning 0 for no selection is unambiguous
  // because item ids start at 1.
  if (row < 1 || row > static_cast<int>(rows.size())) return 0;
  return std::stol(rows[row - 1].cells[0].icon);
}

}  // namespace

void DemoList() {
  ui::Window w(ListModel());
  int notices = 0;
  auto reload = [&] {
    w.SetRows(kList, Rows(w.Selected(kSheet) == 2));
    // A filled list without a selection gets row 1, so change and delete have a record to act on;
    // an empty list stays at 0.
    if (w.Selected(kList) == 0 && !w.Rows(kList).empty()) w.Set(kList, ui::Prop::Selected, 1);
    w.SetStatus(1, "Registros: " + std::to_string(w.Rows(kList).size()));
  };
  auto edit = [&](bool insert) {
    Item item;
    if (!insert) {
      const long id = SelectedId(w);
      Store& s = TheStore();
      std::lock_guard lock(s.mutex);
      auto it = std::find_if(s.items.begin(), s.items.end(), [id](const Item& x) { return x.id == id; });
      if (it == s.items.end()) return;
      item = *it;
    }
    // The form edits a copy with the store unlocked, since it runs its own event loop and holding
    // the lock would stall other windows that read the store.
    if (DemoForm(insert, item)) {
      Store& s = TheStore();
      std::lock_guard lock(s.mutex);
      if (insert) {
        // The number is taken only once the form is accepted, so a cancelled insert uses none.
        item.id = s.next_id++;
        s.items.push_back(item);
      } else {
        // The item is looked up again by id, as the store may have changed while the form was
        // open; if it is gone, nothing is written.
        for (Item& x : s.items)
          if (x.id == item.id) x = item;
      }
    }
    reload();
  };
  w.Open();
  // Set after Open and cleared when the loop ends, so that notices go to a list that is open.
  list_window = w.Id();
  while (w.Accept()) {
    switch (w.Event()) {
      case ui::EventKind::OpenWindow:
        w.Alert(ui::key::Insert);
        w.Alert(ui::key::Delete);
        PaintTabs(w);
        reload();
        break;
      case ui::EventKind::NewSelection:
        if (w.Field() == kSheet) {
          PaintTabs(w);
          reload();
        }
        break;
      case ui::EventKind::AlertKey:
        if (w.Keycode() == ui::key::Insert) edit(true);
        // Posting the button's event sends the key through the same confirmation as a press of the
        // button.
        if (w.Keycode() == ui::key::Delete) w.Post(ui::EventKind::Accepted, kDelete);
        break;
      case ui::EventKind::Accepted:
        switch (w.Field()) {
          case kInsert: edit(true); break;
          case kChange: edit(false); break;
          case kList:
            if (w.Keycode() == ui::key::MouseLeft2) edit(false);
            break;
          case kDelete: {
            const long id = SelectedId(w);
            // With no row selected the id is 0 and the question is not asked. The erase goes by id
            // rather than by row, because the rows shown are a copy that may lag behind the store.
            if (id != 0 && ui::MESSAGE("¿ Está seguro que desea eliminar el registro seleccionado ?",
                                       "CONFIRMACION", ui::MessageIcon::Question,
                                       ui::button::Yes | ui::button::No,
                                       ui::button::No) == ui::button::Yes) {
              Store& s = TheStore();
              std::lock_guard lock(s.mutex);
              std::erase_if(s.items, [id](const Item& x) { return x.id == id; });
            }
            reload();
            break;
          }
          case kMenuRefresh: reload(); break;
          case kMenuExit: w.Post(ui::EventKind::CloseWindow); break;
          default: break;
        }
        break;
      default:
        // The notice also makes the list read the store again, which picks up changes made by
        // other windows.
        if (w.Event() == kNotice) {
          ++notices;
          w.SetStatus(2, "Avisos: " + std::to_string(notices));
          reload();
        }
        break;
    }
  }
  list_window = 0;
}

bool DemoForm(bool insert, Item& item) {
  enum : ui::ControlId { kName = 2, kQuantity = 4, kActive = 5, kOk = 6, kCancel = 7 };
  ui::WindowModel m;
  m.title = insert ? "Agrega Elemento" : "Modifica Elemento";
  m.controls = {d::Prompt(1, "&Nombre:"), d::Entry(kName, "ELE:Nombre", "@s30"),
                d::Prompt(3, "&Cantidad:"), d::Entry(kQuantity, "ELE:Cantidad", "@n_6"),
                d::Check(kActive, "&Activo", "ELE:Activo"), d::Button(kOk, "&Acepta", true),
                d::Button(kCancel, "&Cancela", false, ui::StdAction::Cancel)};
  // The controls are bound to this copy, so cancelling leaves the caller's item untouched. It is
  // declared before the window so that it outlives the bindings.
  Item edited = item;
  ui::Window w(std::move(m));
  w.Use(kName, ui::Bind(edited.name));
  w.Use(kQuantity, ui::Bind(edited.quantity));
  w.Use(kActive, ui::Bind(edited.active));
  bool saved = false;
  w.Open();
  while (w.Accept()) {
    if (w.Event() == ui::EventKind::OpenWindow) w.Display();
    if (w.Event() == ui::EventKind::Accepted && w.Field() == kOk) {
      // Brings the typed text into the copy before the name is tested; an empty name keeps the
      // form open with nothing saved.
      w.Update();
      if (edited.name.empty()) {
        ui::MESSAGE("Capture el nombre", "AVISO", ui::MessageIcon::Exclamation);
        w.Select(kName);
        continue;
      }
      item = edited;
      saved = true;
      w.Post(ui::EventKind::CloseWindow);
    }
  }
  return saved;
}

void DemoSecondList() {
  enum : ui::ControlId { kList2 = 1, kAsk, kNotify, kClose2 };
  ui::WindowModel m;
  m.title = "Segunda Lista";
  m.controls = {d::List(kList2, {d::Col("Iden.", 20, "@n_3"), d::Col("Nombre", 120, "@s30")}),
                d::Button(kAsk, "&Pregunta"), d::Button(kNotify, "&Avisa"),
                d::Button(kClose2, "&Cierra", false, ui::StdAction::Close)};
  m.status = {{0, ""}};
  ui::Window w(std::move(m));
  w.Open();
  while (w.Accept()) {
    // The rows are read once, at opening; later changes to the store do not appear here.
    if (w.Event() == ui::EventKind::OpenWindow) w.SetRows(kList2, Rows(false));
    if (w.Event() != ui::EventKind::Accepted) continue;
    if (w.Field() == kAsk) {
      const int answer = ui::MESSAGE("¿Desea continuar?|Segunda línea", "Pregunta",
                                     ui::MessageIcon::Question, ui::button::Yes | ui::button::No,
                                     ui::button::No);
      w.SetStatus(1, answer == ui::button::Yes ? "Respuesta: Sí" : "Respuesta: No");
    } else if (w.Field() == kNotify) {
      ui::Event e;
      e.kind = kNotice;
      // The status tells whether the post was taken; without an open list the id is 0.
      w.SetStatus(1, ui::PostToWindow(list_window, e) ? "Aviso enviado" : "Sin destinatario");
    }
  }
}

void DemoClock() {
  ui::WindowModel m;
  m.title = "Reloj";
  m.controls = {d::String(1, "0"), d::Button(2, "&Cierra", false, ui::StdAction::Close)};
  ui::Window w(std::move(m));
  w.SetTimer(clock_period);
  int ticks = 0;
  w.Open();
  while (w.Accept()) {
    if (w.Event() != ui::EventKind::Timer) continue;
    {
      std::lock_guard lock(TheTicks().mutex);
      // Ticks add up across clocks, as neither this procedure nor ResetStore clears them, while
      // the number shown starts again at 1.
      TheTicks().at.push_back(std::chrono::steady_clock::now());
    }
    w.Set(1, ui::Prop::Value, std::to_string(++ticks));
  }
}

namespace {
// These objects register the procedures by name during static initialization, before main.
// DemoForm is left out: it needs arguments and is called directly.
const ui::ProcedureRegistration reg_list("DemoList", [] { DemoList(); });
const ui::ProcedureRegistration reg_second("DemoSecondList", [] { DemoSecondList(); });
const ui::ProcedureRegistration reg_clock("DemoClock", [] { DemoClock(); });
}  // namespace

}  // namespace kvl::demo
