// The catalog list window and the catalog report.
#include "common/catalog/catalog.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "common/catalog/detail_lists.h"
#include "common/catalog/fields.h"
#include "common/catalog/list_report.h"
#include "common/catalog/tab_children.h"
#include "common/catalog/row_styles.h"
#include "common/nouns/nouns.h"
#include "common/services/permission.h"
#include "data/frame/globals.h"
#include "data/frame/kvlgen.h"
#include "tables/control.h"
#include "runtime/abc/browse/autosize.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/browse/focus_highlight.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/windows/popup.h"
#include "runtime/abc/windows/resize.h"
#include "runtime/abc/windows/toolbar.h"
#include "runtime/abc/files/record.h"
#include "runtime/core/picture.h"
#include "runtime/storage/read_together.h"
#include "runtime/ui/registry.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"
#include "runtime/report/report_procedure.h"
#include "runtime/report/windows.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/window.h"

namespace kvl::catalog {

Number CellAmount(const std::vector<std::string>& cells, std::size_t column) {
  if (column >= cells.size()) return Number(0);
  const std::string& cell = cells[column];
  // A shown amount as it is read back: the thousands' commas and the padding
  // left out, a sign first, one point. Up to 18 digits fit a 64-bit whole
  // number; longer ones are read as any typed number is.
  const char* p = cell.data();
  const char* const end = p + cell.size();
  // The padding before the amount, eight spaces at a time.
  while (end - p >= 8 && std::memcmp(p, "        ", 8) == 0) p += 8;
  while (p != end && (*p == ' ' || *p == ',')) ++p;
  const bool negative = p != end && *p == '-';
  if (p != end && (*p == '-' || *p == '+')) ++p;
  std::int64_t mantissa = 0;
  int digits = 0, places = 0;
  bool point = false;
  for (; p != end; ++p) {
    const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
    if (digit < 10) {
      if (++digits > 18) break;
      mantissa = mantissa * 10 + digit;
      places += point;
    } else if (*p == '.' && !point) {
      point = true;
    } else if (*p != ',' && *p != ' ') {
      return Number(0);
    }
  }
  if (digits <= 18) return digits == 0 ? Number(0) : Number::FromScaled(negative ? -mantissa : mantissa, places);
  std::string kept;
  kept.reserve(cell.size());
  for (const char ch : cell)
    if (ch != ',' && ch != ' ') kept.push_back(ch);
  Number amount;
  return Number::TryParse(kept, amount) == DecimalStatus::Ok ? amount : Number(0);
}

bool StyleShown(std::vector<ui::ListRow>& shown, const BrowseClass& list, const std::vector<ui::ListStyle>& styles,
                const std::function<int(const std::vector<std::string>&)>& rowStyle) {
  if (!rowStyle) return false;
  bool styled = false;
  for (std::size_t i = 0; i < shown.size() && i < list.Rows().size(); ++i) {
    const int number = rowStyle(list.Rows()[i].cells);
    const auto style = std::find_if(styles.begin(), styles.end(),
                                    [number](const ui::ListStyle& s) { return s.number == number; });
    if (style == styles.end()) continue;
    for (ui::Cell& c : shown[i].cells) {
      c.style = number;
      if (style->text != ui::None) c.textColour = style->text;
      if (style->selectedBackground != ui::None) c.selectedBackground = style->selectedBackground;
    }
    styled = true;
  }
  return styled;
}

void StyleRows(ui::Window& w, const BrowseClass& list, const std::vector<ui::ListStyle>& styles,
               const std::function<int(const std::vector<std::string>&)>& rowStyle) {
  if (!rowStyle) return;
  std::vector<ui::ListRow> shown = w.Rows(list.ListControl());
  if (!StyleShown(shown, list, styles, rowStyle)) return;
  const int selected = list.Selection();
  w.SetRows(list.ListControl(), std::move(shown));
  w.Set(list.ListControl(), ui::Prop::Selected, std::int64_t{selected});
}

namespace {

namespace d = ui::declare;

enum : ui::ControlId {
  kSheet = 10, kTab1 = 11, kTab2 = 12, kPrompt1 = 13, kLocator1 = 14, kPrompt2 = 15, kLocator2 = 16,
  kTab3 = 17, kPrompt3 = 18, kLocator3 = 19, kList = 20, kSelect = 30, kInsert = 31, kChange = 32, kDelete = 33, kReport = 34, kClose = 35,
};

static_assert(kSheet == kTabSheet, "the tab sheet members reach");
static_assert(kList == kListControl && kSelect == kSelectControl, "the list and select button members reach");

thread_local PrintData* t_print = nullptr;

// The designed size of the list window, also its smallest.
constexpr ui::Rect kListWindow{0, 0, 320, 270};

// The toolbar's record buttons move the list.
class ListToolbar : public ToolbarTarget {
 public:
  BrowseClass* list = nullptr;

  bool Handles(int action) const override {
    switch (action) {
      case Toolbar::Top: case Toolbar::Bottom: case Toolbar::PageUp: case Toolbar::PageDown:
      case Toolbar::Up: case Toolbar::Down:
        return list != nullptr;
      default:
        return false;
    }
  }

  bool TakeToolbar(int action) override {
    if (!Handles(action)) return false;
    switch (action) {
      case Toolbar::Top: list->ScrollEnd(false); break;
      case Toolbar::Bottom: list->ScrollEnd(true); break;
      case Toolbar::PageUp: list->ScrollPage(false); break;
      case Toolbar::PageDown: list->ScrollPage(true); break;
      case Toolbar::Up: list->ScrollOne(false); break;
      default: list->ScrollOne(true); break;
    }
    return true;
  }
};

struct CatalogWindow : WindowManager {
  const Member& member;
  BrowseClass* list = nullptr;
  std::vector<LocatorClass*> locators;  // per tab
  AutoSizeListBoxClass autosize;
  PopupClass popup;
  ToolbarClass toolbar;
  ListToolbar toolbarTarget;
  WindowResizeClass resizer;
  PrintData print;
  bool asked = false;
  bool printReadsGiven = false;  // member.printReads are among the list's reads
  PickerPermission permission;

  MainListLayers* layers = nullptr;  // a main list's column layer and queries
  DetailLists* details = nullptr;    // the lists under the list
  ui::Procedure form, report;        // the member's, found when the list opens
  std::unique_ptr<WindowState> state;

  // The row chosen for each chosen-row tab: the values its range holds the
  // list's fields to, its description and the row itself.
  struct Held {
    std::vector<SqlValue> values;
    std::string description, title;
    std::optional<RecordCopy> row;
  };
  std::vector<Held> chosen;

  explicit CatalogWindow(const Member& m) : member(m), form(m.Form()), report(m.Report()), chosen(m.tabs.size()) {
    for (std::size_t i = 0; i < m.tabs.size(); ++i)
      if (m.tabs[i].chosen) {
        for (const auto& [mine, theirs] : m.tabs[i].chosen->links) {
          const storage::FieldDesc& f = FieldOf({m.access, mine});
          chosen[i].values.push_back(storage::IsText(f.type) ? SqlValue(std::string()) : SqlValue(std::int64_t{0}));
        }
        if (m.tabs[i].chosen->fromBuffer) Hold(i);
      }
  }

  // The tab held to the row in its table's buffer.
  void Hold(std::size_t tab) {
    const ChosenRow& c = *member.tabs[tab].chosen;
    Held& held = chosen[tab];
    for (std::size_t k = 0; k < c.links.size(); ++k) {
      const FieldRef& theirs = c.links[k].second;
      const storage::FieldDesc& f = FieldOf(theirs);
      held.values[k] = storage::IsText(f.type) ? SqlValue(std::string(text::Clip(f.getText(theirs.table->Buffer()))))
                                               : SqlValue(f.getInt(theirs.table->Buffer()));
    }
    held.description = DescriptionOf(c.description, c.picture);
    held.title = c.titled ? DescriptionOf(*c.titled, c.titledPicture) : held.description;
    // The room of the row held before serves again.
    if (held.row)
      held.row->CopyFrom(c.description.table->Buffer());
    else
      held.row = c.description.table->SaveBuffer();
  }

  // A chosen-row tab's button: its table's list as a picker; a row chosen
  // there holds the tab.
  void Choose(std::size_t tab) {
    const ChosenRow& c = *member.tabs[tab].chosen;
    Update();
    if (const ui::Procedure picker = ui::FindProcedure(c.picker);
        picker && CallWithRequest(Request::Select, picker) == Response::Completed) {
      Hold(tab);
      Win->Set(TabControlsOf(tab).shown, ui::Prop::Text, chosen[tab].description);
    }
    if (c.links.empty()) {
      // A choice that holds no field is only shown: the list stays where it is.
      list->Reset(true);
      return;
    }
    list->ResetSort(true);
    list->ResetFromStart();
  }

  static std::string DescriptionOf(const FieldRef& field, const std::string& picture) {
    const storage::FieldDesc& f = FieldOf(field);
    const void* buf = field.table->Buffer();
    if (picture.empty()) return std::string(text::Clip(text::TrimLeft(storage::fieldText(f, buf))));
    if (storage::IsText(f.type)) return Format(f.getText(buf), Picture::Of(picture));
    return std::string(text::TrimLeft(Format(Number::FromScaled(f.getInt(buf), f.places), Picture::Of(picture))));
  }

  // A new record on a tab that primes its inserts takes the chosen row's values.
  void PrimeFromChosen() {
    const int order = list->CurrentOrder();
    if (order < 1 || static_cast<std::size_t>(order) > member.tabs.size()) return;
    const auto tab = static_cast<std::size_t>(order - 1);
    const std::optional<ChosenRow>& c = member.tabs[tab].chosen;
    if (!c || !c->primesInsert) return;
    void* record = member.access->Buffer();
    for (std::size_t k = 0; k < c->links.size(); ++k) {
      const storage::FieldDesc& f = FieldOf({member.access, c->links[k].first});
      if (const auto* t = std::get_if<std::string>(&chosen[tab].values[k]))
        f.setText(record, *t);
      else if (const auto* n = std::get_if<std::int64_t>(&chosen[tab].values[k]))
        f.setInt(record, *n);
    }
  }

  // The chosen rows back in their tables' buffers (after the report read them).
  void RestoreChosen() {
    for (std::size_t i = 0; i < chosen.size(); ++i)
      if (chosen[i].row) member.tabs[i].chosen->description.table->RestoreBuffer(*chosen[i].row);
  }

  // The tab's range: the member's own and a chosen row's.
  std::function<void(ViewManager&)> TabRanges(std::size_t tab) {
    const SortTab& t = member.tabs[tab];
    if (!t.chosen && !t.ranges) return {};
    std::vector<int> fields;
    if (t.chosen)
      for (const auto& [mine, theirs] : t.chosen->links) fields.push_back(member.access->Stored().findField(mine));
    return [this, tab, fields, own = t.ranges](ViewManager& view) {
      if (own) own(view, Context());
      for (std::size_t k = 0; k < fields.size(); ++k)
        view.AddRange(fields[k], [this, tab, k] { return chosen[tab].values[k]; });
    };
  }

  int Init() override {
    const int level = WindowManager::Init();
    if (level == Level::Benign && layers) layers->Init();
    return level;
  }
  void Ask() override {
    if (layers) layers->Ask();
    if (details) details->Ask();
    WindowManager::Ask();
  }
  int TakeAccepted() override {
    if (layers && layers->TakeAccepted(Field())) return Level::Benign;
    return WindowManager::TakeAccepted();
  }
  int TakeNewSelection() override {
    if (layers) layers->TakeNewSelection(Field());
    return WindowManager::TakeNewSelection();
  }
  int TakeFieldEvent() override {
    if (layers && layers->TakeFieldEvent(Field(), Event(), Win->Keycode())) return Level::Benign;
    return WindowManager::TakeFieldEvent();
  }

  // The kept permission answer refuses the action (with the message).
  bool Refused() { return permission.Refused(list->SelectMode(), member.refusedText); }

  int TakeWindowEvent() override {
    const int level = WindowManager::TakeWindowEvent();
    if (Event() == ui::EventKind::OpenWindow && !asked) {
      asked = true;
      for (std::size_t i = 0; i < member.tabs.size() && i < kMaxTabs; ++i)
        if (member.tabs[i].chosen && member.tabs[i].chosen->fromBuffer)
          Win->Set(TabControlsOf(i).shown, ui::Prop::Text, chosen[i].description);
      if (member.asksPermission) permission.Ask(member.Option(), list->SelectMode());
      if (member.asksPermission && member.warnsOnOpen) permission.Refused(list->SelectMode(), member.refusedText);
    }
    return level;
  }

  // Change or delete through the form without holding the row first.
  void AskUnheld(BYTE request) {
    if (list->Rows().empty() || !form) return;
    if (!list->FetchRow(false)) return;
    // The member may change the request for the row read, or clear it.
    if (member.beforeForm) {
      GLOBALREQUEST = request;
      ListWindow context = Context();
      member.beforeForm(context);
      if (GLOBALREQUEST == 0) return;
      request = GLOBALREQUEST;
    }
    const BYTE response = CallWithRequest(request, form);
    if (response == Response::Completed && request != Request::Delete)
      list->ResetFromMark(list->View().MarkOfBuffer(member.access->Position()));
    else
      list->ResetFromStart();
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

  // The highlighted row read again with only the joined rows the chosen
  // row's fields come from; false when the view cannot (a table it does
  // not join, a failed read).
  bool RegetForHold(const ChosenRow& c) {
    const int row = list->Selection();
    if (!list->HasView() || row < 1 || row > static_cast<int>(list->Rows().size())) return false;
    std::vector<const FileManager*> tables{c.description.table.get()};
    for (const auto& link : c.links) tables.push_back(link.second.table.get());
    if (c.titled) tables.push_back(c.titled->table.get());
    return list->View().Reget(list->Rows()[static_cast<std::size_t>(row - 1)].mark.position, tables);
  }

  // A tab held to the highlighted row's: that row read again, its joined
  // row of the chosen table holds the tab.
  void HoldHighlighted() {
    const int t = Win->Selected(kSheet);
    if (t < 1 || static_cast<std::size_t>(t) > member.tabs.size()) return;
    const auto tab = static_cast<std::size_t>(t - 1);
    const std::optional<ChosenRow>& c = member.tabs[tab].chosen;
    if (!c || !c->fromHighlighted || list->Rows().empty()) return;
    // The row read again and the tab's first page under one read of the
    // database: the row held and the rows shown are of one moment, and the
    // database is locked once. Not when a hook of the member's takes the
    // event before the list (it may write): the list then reads its page as
    // it takes the event. The member's hook on the rows shown runs once the
    // read has ended.
    const bool pageToo = !member.takeEvent;
    {
      std::optional<storage::ReadTogether> together;
      if (pageToo) together.emplace(ListTables());
      const RowsShownLater later(*this, pageToo);
      if (!(RegetForHold(*c) || list->FetchRow(false))) return;
      Hold(tab);
      Win->Set(TabControlsOf(tab).shown, ui::Prop::Text, chosen[tab].description);
      if (pageToo && list->ResetSort(false)) list->ResetFromStart();
    }
    if (std::exchange(rowsShownDue, false) && Win) {
      ListWindow context = Context();
      member.rowsShown(context);
    }
  }

  // While it lives, a page shown leaves the member's hook on the rows shown
  // due instead of running it.
  bool rowsShownLater = false, rowsShownDue = false;
  struct RowsShownLater {
    CatalogWindow& w;
    RowsShownLater(CatalogWindow& window, bool on) : w(window) { w.rowsShownLater = on; }
    ~RowsShownLater() { w.rowsShownLater = false; }
    RowsShownLater(const RowsShownLater&) = delete;
    RowsShownLater& operator=(const RowsShownLater&) = delete;
  };

  // The list's table and the tables it joins, those open.
  std::vector<storage::Table*> ListTables() const {
    std::vector<storage::Table*> tables;
    if (member.access->UseFile() == Level::Benign) tables.push_back(&member.access->File());
    for (const Join& j : member.joins)
      if (j.table->UseFile() == Level::Benign) tables.push_back(&j.table->File());
    return tables;
  }

  int TakeEvent() override {
    const ui::Event e = Win->Current();
    if (details && details->TakeEvent(e)) return Level::Notify;
    const int level = TakeListEvent();
    // The lists under it follow the row now highlighted.
    if (details && Win && !Dead) details->Follow(e);
    return level;
  }

  int TakeListEvent() {
    if (autosize.TakeEvent() == 1) return Level::Notify;
    const ui::Event& e = Win->Current();
    if (e.kind == ui::EventKind::NewSelection && e.control == kSheet) HoldHighlighted();
    if ((layers || member.popupMenu) && e.kind == ui::EventKind::AlertKey && e.key == ui::key::MouseRight &&
        e.control == kList) {
      if (layers)
        layers->Popup();
      else
        popup.Ask();
      return Level::Notify;
    }
    if (e.kind == ui::EventKind::Accepted)
      for (std::size_t i = 0; i < member.tabs.size() && i < kMaxTabs; ++i)
        if (member.tabs[i].chosen && e.control == TabControlsOf(i).button) {
          Choose(i);
          return Level::Notify;
        }
    if (const ui::ControlId action = ActionOf(e)) {
      Update();
      if (Refused()) {
        Win->Select(e.kind == ui::EventKind::Accepted ? action : kList);
        return Level::Notify;
      }
      if (action == kDelete && member.deleteAction) {
        // The button only: the Delete key on the list does not start it.
        if (e.kind == ui::EventKind::Accepted && member.canDelete) {
          member.deleteAction();
          list->ResetFromStart();
        }
        return Level::Notify;
      }
      if ((action == kChange || action == kDelete) && !member.holdsRow) {
        if (!list->ViewMode() && (action == kChange ? member.canChange : member.canDelete))
          AskUnheld(action == kChange ? Request::Change : Request::Delete);
        return Level::Notify;
      }
      if (action == kReport && member.reportAlwaysEnabled) {
        Report();
        list->Reset(true);
        return Level::Notify;
      }
    }
    if (e.kind == ui::EventKind::Accepted && e.control >= kRowButtons &&
        e.control < kRowButtons + static_cast<ui::ControlId>(member.rowButtons.size())) {
      Update();
      if (!list->Rows().empty() && list->FetchRow(false)) {
        ListWindow context = Context();
        member.rowButtons[static_cast<std::size_t>(e.control - kRowButtons)].action(context);
      }
      list->Reset(true);
      return Level::Notify;
    }
    if (member.takeEvent) {
      ListWindow context = Context();
      if (member.takeEvent(context, e)) return Level::Notify;
    }
    const int level = WindowManager::TakeEvent();
    if (member.rowsShown && e.kind == ui::EventKind::NewSelection && e.control == kList) {
      ListWindow context = Context();
      member.rowsShown(context);
    }
    if (member.afterEvent) {
      ListWindow context = Context();
      member.afterEvent(context, e);
    }
    return level;
  }

  ListWindow Context() {
    return ListWindow{*Win, *list, print, [this] { return Refused(); }, state.get()};
  }

  int Kill() override {
    if (layers && Opened) layers->Kill();
    if (details && Opened) details->Kill();
    autosize.Kill();
    popup.Kill();
    return WindowManager::Kill();
  }

  // The report button: the print queue and title from the view, then the report.
  void Report() {
    struct Restore {
      CatalogWindow& w;
      ~Restore() { w.RestoreChosen(); }
    } restore{*this};
    print.QIMPRIME.Free();
    if (member.printStarts) member.printStarts();
    std::vector<const storage::FieldDesc*> fields;
    std::vector<const FileManager*> files;
    for (const PrintField& p : member.print) {
      files.push_back(&*p.source.table);
      fields.push_back(&FieldOf(p.source));
    }
    if (!member.printReads.empty() && !printReadsGiven) {
      list->Reads(member.printReads);
      printReadsGiven = true;
    }
    bool repeat = false;  // an entry after the first of the row read
    const bool marking = ViewManager::MarkingUnread();
    const std::function<void()> add = [&] {
      print.QIMPRIME->values.clear();
      for (std::size_t i = 0; i < fields.size(); ++i) {
        const PrintField& p = member.print[i];
        report::Value v = p.value ? p.value() : FieldValue(*fields[i], files[i]->Buffer(), p.width);
        if (repeat && i < member.blankRepeats) v = v.isNumber ? report::Value(Number()) : report::Value(std::string());
        if (marking && !v.isNumber && ViewManager::HoldsUnreadMark(v.text))
          ViewManager::UnreadMarkSeen(std::string("print field ") + p.name + " of a list reads a field its view does not read");
        print.QIMPRIME->values.push_back(std::move(v));
      }
      print.QIMPRIME.AddFromBuffer();
      repeat = true;
    };
    list->ReadAll([&] {
      repeat = false;
      if (member.printRows)
        member.printRows(add);
      else
        add();
      return true;
    });
    const int order = list->CurrentOrder();
    const auto tab = static_cast<std::size_t>(std::max(order, 1) - 1);
    const std::string suffix = tab < member.tabs.size() && member.tabs[tab].chosen && member.tabs[tab].chosen->inTitle
                                   ? WithNouns(member.tabs[tab].chosen->title) + chosen[tab].title
                               : member.titleSuffix ? member.titleSuffix(order, Context())
                                                    : std::string(order == 2 ? kAlphabeticOrder : kNumericOrder);
    print.ENCAB = std::string(text::Clip(WithNouns(member.reportTitle))) + suffix;
    if (print.QIMPRIME.Records() == 0) {
      ui::MESSAGE(member.nothingText, member.nothingCaption, member.nothingIcon, ui::button::Ok);
      return;
    }
    PrintInUse use(print);
    if (report) report();
  }
};

// The list with the member's row styles over the standard colours.
class CatalogList : public xplore::XploreBrowse {
 public:
  CatalogList(ViewManager& view, WindowManager& window, ui::ControlId list, const Member& m)
      : XploreBrowse(view, window, list), member_(m) {}

 protected:
  void ShapeShown(std::vector<ui::ListRow>& rows) override {
    XploreBrowse::ShapeShown(rows);
    StyleShown(rows, *this, member_.styles, member_.rowStyle);
  }

  void ShowPage() override {
    XploreBrowse::ShowPage();
    ui::Window* w = Window().Win;
    // A row button's state is sent when it changes, not again with every page.
    if (w)
      for (std::size_t i = 0; i < member_.rowButtons.size(); ++i)
        if (const auto button = static_cast<ui::ControlId>(kRowButtons + i); w->Disabled(button) != Rows().empty())
          w->Set(button, ui::Prop::Disable, Rows().empty());
    if (member_.rowsShown && w) {
      CatalogWindow& window = static_cast<CatalogWindow&>(Window());
      if (window.rowsShownLater) {
        window.rowsShownDue = true;
        return;
      }
      ListWindow context = window.Context();
      member_.rowsShown(context);
    }
  }

 private:
  const Member& member_;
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
  switch (tab.locator) {
    case LocatorKind::Contains:
    case LocatorKind::Prefix: {
      auto filter = std::make_unique<FilterLocatorClass>();
      filter->FloatRight = tab.locator == LocatorKind::Contains;
      p.locator = std::move(filter);
      break;
    }
    case LocatorKind::Step: p.locator = std::make_unique<StepLocatorClass>(); break;
    case LocatorKind::Entry: p.locator = std::make_unique<EntryLocatorClass>(); break;
    case LocatorKind::Incremental: p.locator = std::make_unique<IncrementalLocatorClass>(); break;
  }
  p.locator->Part = tab.locatorPart;
  return p;
}

}  // namespace

PrintInUse::PrintInUse(PrintData& data) : previous_(t_print) { t_print = &data; }
PrintInUse::~PrintInUse() { t_print = previous_; }

void PickerPermission::Ask(const std::string& option, bool selecting) {
  // Only a picker asks: from the menu the menu entry is the guard.
  if (GLO.ENTROSUPER == 1 || !selecting) return;
  allowed_ = ObtienePermiso(option, kPermissionGroup, std::to_string(GLO.USUACLAENTRO));
}

bool PickerPermission::Refused(bool selecting, const std::string& text) const {
  if (GLO.ENTROSUPER == 1 || !selecting || allowed_ == 1) return false;
  ui::MESSAGE(text, kRefusedCaption, ui::MessageIcon::Exclamation, ui::button::Ok);
  return true;
}

int Member::PrintIndex(const char* name) const {
  for (std::size_t i = 0; i < print.size(); ++i)
    if (std::strcmp(print[i].name, name) == 0) return static_cast<int>(i);
  return -1;
}

PrintData* CurrentPrint() { return t_print; }

std::vector<ui::Control>& TabChildren(ui::WindowModel& model, std::size_t index) {
  ui::Control* tab = ui::FindControl(model.controls, TabControlsOf(index).tab);
  return tab && tab->kind == ui::ControlKind::Tab ? tab->children : model.controls;
}

TabControls TabControlsOf(std::size_t index) {
  // A chosen-row tab's button and description above every other control.
  const auto button = static_cast<ui::ControlId>(300 + 2 * index);
  const auto shown = static_cast<ui::ControlId>(button + 1);
  constexpr ui::ControlId first[][3] = {{kTab1, kPrompt1, kLocator1}, {kTab2, kPrompt2, kLocator2}, {kTab3, kPrompt3, kLocator3}};
  if (index < 3) return {first[index][0], first[index][1], first[index][2], button, shown};
  // Further tabs above the member's and the main list's controls.
  const auto base = static_cast<ui::ControlId>(200 + 3 * (index - 3));
  return {base, static_cast<ui::ControlId>(base + 1), static_cast<ui::ControlId>(base + 2), button, shown};
}

namespace {

// The fields read from the rows besides the columns: the print fields and
// what the member's hooks name; a computed value or a hook that names
// nothing may read any field, and the list then reads them all.
void ReadsOfRows(const Member& m, BrowseClass& list) {
  for (const PrintField& p : m.print) {
    if (!p.value)
      list.Reads({p.source});
    else if (!p.reads.empty())
      list.Reads(p.reads);
    else
      return list.ReadsEveryField();
  }
  if (m.reads)
    list.Reads(*m.reads);
  else if (m.printRows || m.rowsShown)
    list.ReadsEveryField();
}

}  // namespace

void BrowseCatalog(const Member& m) {
  ui::WindowModel model;
  model.title = WithNouns(m.title);
  model.icon = "~Vorn.ico";
  model.resizable = true;
  model.at = kListWindow;
  model.status = {ui::StatusZone{0, m.status}};
  DeclareRecordButtons(model);
  std::vector<ui::Column> columns;
  for (const ListColumn& c : m.columns) {
    ui::Column col = d::Col(WithNouns(c.header), c.width, c.picture, c.align);
    col.hidden = c.width == 0;
    col.group = c.group;
    columns.push_back(col);
  }
  // Each tab holds its own locator; a tab without a prompt locates by keys
  // typed on the list only.
  std::vector<ui::Control> tabs;
  for (std::size_t i = 0; i < m.tabs.size() && i < kMaxTabs; ++i) {
    std::vector<ui::Control> locator;
    if (!m.tabs[i].prompt.empty())
      locator = {d::Prompt(TabControlsOf(i).prompt, WithNouns(m.tabs[i].prompt)),
                 d::Entry(TabControlsOf(i).locator, "?Locator" + std::to_string(i + 1), "@" + m.tabs[i].picture)};
    if (const std::optional<ChosenRow>& c = m.tabs[i].chosen) {
      // The button that chooses the tab's row and the row's description.
      ui::Control b = d::Button(TabControlsOf(i).button, WithNouns(c->button));
      b.tip = WithNouns(c->tip.empty() ? c->button : c->tip);
      locator.push_back(std::move(b));
      locator.push_back(d::String(TabControlsOf(i).shown, ""));
    }
    tabs.push_back(d::Tab(TabControlsOf(i).tab, WithNouns(m.tabs[i].caption), std::move(locator)));
  }
  model.controls.push_back(d::Sheet(kSheet, tabs));
  model.controls.push_back(d::At(d::List(kList, columns, "?Browse:1"), 0, 40, 300, 200));
  model.controls.back().styles = m.styles;
  model.controls.push_back(d::Button(kSelect, m.selectCaption, true));
  if (m.canInsert) model.controls.push_back(d::Button(kInsert, m.captionInsert));
  if (m.canChange) model.controls.push_back(d::Button(kChange, m.captionChange));
  if (m.canDelete) model.controls.push_back(d::Button(kDelete, m.captionDelete));
  if (!m.selectOnly && m.canReport) model.controls.push_back(d::Button(kReport, m.captionReport));
  model.controls.push_back(d::Button(kClose, m.captionClose, false, ui::StdAction::Close));
  for (std::size_t i = 0; i < m.rowButtons.size(); ++i) {
    ui::Control b = d::Button(static_cast<ui::ControlId>(kRowButtons + i), m.rowButtons[i].caption);
    b.tip = m.rowButtons[i].tip;
    model.controls.push_back(std::move(b));
  }
  if (m.mainList) {
    // The query row and its buttons flow under the list's buttons.
    MainListLayers::Declare(*m.mainList, model.controls);
    if (m.mainList->queries) model.at.h = std::max(model.at.h, kListWindow.h + 80);
  }
  DetailLists::Declare(m, model);
  const std::pair<ui::ControlId, const std::string*> tips[] = {
      {kInsert, &m.tipInsert}, {kChange, &m.tipChange}, {kDelete, &m.tipDelete},
      {kSelect, &m.tipSelect}, {kReport, &m.tipReport}, {kClose, &m.tipClose}};
  for (const auto& [id, tip] : tips)
    if (ui::Control* c = ui::FindControl(model.controls, id)) c->tip = WithNouns(*tip);
  // Insert, change and delete stay disabled while the form they open is not
  // built (a delete action of the member's own needs none).
  const bool formBuilt = static_cast<bool>(m.Form());
  if (!formBuilt)
    for (const ui::ControlId id : {kInsert, kChange, kDelete})
      if (ui::Control* c = ui::FindControl(model.controls, id); c && !(id == kDelete && m.deleteAction))
        c->disabled = true;
  if (m.addControls) m.addControls(model);

  ui::Window window(std::move(model));
  CatalogWindow wm(m);
  wm.Win = &window;
  wm.Errors = KvlGenLibrary().errorsInUse;
  wm.ProcedureName = m.listProcedure;
  wm.CancelControl = kClose;
  if (m.state) wm.state = m.state();
  {
    // The list's tables checked under one read lock as they open.
    const storage::OpenTogether together;
    if (m.relate->Open() != Level::Benign) {
      GLOBALRESPONSE = Response::Cancelled;
      return;
    }
    for (const Join& j : m.joins) j.table->Open();
    for (const RowsHeld& h : m.held) {
      h.rows.table->Open();
      for (const Join& j : h.joins) j.table->Open();
    }
  }
  {
    ViewManager view(*m.access);
    AddJoins(view, *m.access, m.joins);
    AddHeldRows(view, *m.access, m.held);
    CatalogList list(view, wm, kList, m);
    wm.list = &list;
    std::optional<MainListLayers> layers;
    if (m.mainList) {
      layers.emplace(m, wm, list);
      layers->AddColumns(kReport);
      wm.layers = &*layers;
    } else {
      for (const ListColumn& c : m.columns) {
        if (c.cell && !c.reads.empty())
          list.AddField(c.cell, c.reads);
        else if (c.cell)
          list.AddField(c.cell);
        else
          list.AddField(*c.source.table, c.source.table->Stored().findField(c.source.field), c.picture);
      }
    }
    std::vector<TabParts> parts;
    for (std::size_t i = 0; i < m.tabs.size() && i < kMaxTabs; ++i) {
      parts.push_back(PartsFor(m, m.tabs[i]));
      const int order = list.AddSortOrder(*m.tabs[i].key, parts.back().step.get());
      list.Sort(order).ranges = wm.TabRanges(i);
      list.AddLocator(*parts.back().locator, m.tabs[i].prompt.empty() ? 0 : TabControlsOf(i).locator);
      list.AddTab(TabControlsOf(i).tab, static_cast<int>(i) + 1);
    }
    list.Sheet = kSheet;
    list.SelectControl = kSelect;
    ReadsOfRows(m, list);
    list.RowColours = m.rowColours;
    if (!m.selectOnly && m.canReport && !m.reportAlwaysEnabled) list.ReportControl = kReport;
    // The list's own insert, change and delete; the window takes over the
    // ones that depart (the member's delete action, no hold).
    if (GLOBALREQUEST != Request::View && !m.selectOnly && formBuilt) {
      if (m.canInsert) list.InsertControl = kInsert;
      if (m.canChange && m.holdsRow) list.ChangeControl = kChange;
      if (m.canDelete && m.holdsRow && !m.deleteAction) list.DeleteControl = kDelete;
    }
    // A list opened to view offers no insert, change or delete.
    if (GLOBALREQUEST == Request::View)
      for (const ui::ControlId id : {kInsert, kChange, kDelete})
        if (ui::FindControl(window.Model().controls, id)) window.Set(id, ui::Prop::Hide, true);
    list.UpdateProcedure = wm.form;
    const bool primesFromChosen =
        std::any_of(m.tabs.begin(), m.tabs.end(), [](const SortTab& t) { return t.chosen && t.chosen->primesInsert; });
    if ((m.primeInsert || m.beforeForm || primesFromChosen) && wm.form)
      list.UpdateProcedure = [&wm, &m] {
        ListWindow context = wm.Context();
        if (GLOBALREQUEST == Request::Insert) wm.PrimeFromChosen();
        if (m.primeInsert && GLOBALREQUEST == Request::Insert) m.primeInsert(context);
        if (m.beforeForm) m.beforeForm(context);
        // A request the member cleared opens no form.
        if (GLOBALREQUEST == 0) {
          GLOBALRESPONSE = Response::Cancelled;
          return;
        }
        wm.form();
      };
    list.ReportProcedure = [&wm] { wm.Report(); };
    wm.toolbar.Init(window);
    wm.toolbar.AddRecordButtons();
    wm.toolbarTarget.list = &list;
    wm.toolbar.SetTarget(&wm.toolbarTarget);
    wm.AddItem(wm.toolbar);
    wm.resizer.Init(window, ResizeStrategy::Spread, true);
    wm.AddItem(wm.resizer);
    if (m.autoSize) {
      wm.autosize.Init();
      wm.autosize.AddListBox(window, kList);
    }
    if (m.popupMenu) {
      wm.popup.Init(window);
      for (auto [text, button] : {std::pair{&m.selectCaption, kSelect}, {&m.captionInsert, kInsert},
                                  {&m.captionChange, kChange}, {&m.captionDelete, kDelete}})
        wm.popup.AddItemMirror(wm.popup.AddItem(*text), button);
      if (!m.selectOnly && m.canReport) {
        wm.popup.AddItem("-");
        wm.popup.AddItemMirror(
            wm.popup.AddItem(m.captionReportMenu.empty() ? m.captionReport : m.captionReportMenu), kReport);
      }
      for (std::size_t i = 0; i < m.rowButtons.size(); ++i)
        if (m.rowButtons[i].inMenu)
          wm.popup.AddItemMirror(wm.popup.AddItem(m.rowButtons[i].caption),
                                 static_cast<ui::ControlId>(kRowButtons + i));
      window.Alert(ui::key::MouseRight);
    }
    if (m.mainList && !m.popupMenu) window.Alert(ui::key::MouseRight);  // the column layer's menu
    std::optional<DetailLists> details;
    if (!m.details.empty()) {
      details.emplace(m, wm, list, [&wm] { return wm.Refused(); });
      wm.details = &*details;
    }
    if (m.opened) {
      ListWindow context = wm.Context();
      m.opened(context);
    }
    FocusHighlightClass focus(wm, BrowseColours::OddRow);
    wm.Run();
    if (m.closing) {
      ListWindow context = wm.Context();
      m.closing(context);
    }
    wm.state.reset();
    wm.details = nullptr;
  }
  for (const Join& j : m.joins) j.table->Close();
  for (const RowsHeld& h : m.held) {
    h.rows.table->Close();
    for (const Join& j : h.joins) j.table->Close();
  }
  m.relate->Close();
}

namespace {

// A print field of the entry printed (none before the first).
report::Getter PrintValue(std::size_t i) {
  return [i](const void* r) { return r ? static_cast<const PrintRow*>(r)->values.at(i) : report::Value(); };
}

// The report column of a member's column: its value the entry's print field.
std::optional<report::Column> Declared(const Member& m, const ReportColumn& c) {
  const int index = m.PrintIndex(c.field);
  if (index < 0) return std::nullopt;
  return report::Column{c.caption, c.x, c.width, c.picture, PrintValue(static_cast<std::size_t>(index)), c.align};
}

}  // namespace

// The totals band: a rule across, the captioned sums each on a line of its
// own, then the count after its caption; the other sums under their columns.
// On the page foot the band stands above the foot's own line, the body
// shortened by its height, and its totals run on over the pages.
static void AddTotals(report::ReportEngine& rep, const Member& m, const ReportTotals& t, const FittedColumns& fitted) {
  constexpr report::Units top = 150, h = 180;
  const auto captioned = std::count_if(t.sums.begin(), t.sums.end(), [](const ReportColumn& s) { return !s.caption.empty(); });
  const report::Units height = std::max<report::Units>(400, top + static_cast<report::Units>(captioned) * h + h + 70);
  report::Band& end = t.onPageFoot ? rep.PageFooter() : rep.ReportFooter();
  const std::size_t firstAdded = end.Controls().size();
  if (t.onPageFoot) {
    for (report::Control& c : end.Controls()) c.at.y += height;
    const report::Rect at = end.At();
    end.SetAt({at.x, at.y - height, at.w, at.h + height});
    const report::Rect body = rep.Body();
    rep.SetBody({body.x, body.y, body.w, body.h - height});
  } else if (t.font) {
    end.SetFont(t.font);
  }
  end.Add(report::Control::HLine(0, 60, rep.Body().w));
  report::Units y = top;
  // A total at its own place on the band's line at y.
  const auto total = [&](report::Column c, report::Units x, report::Units width, report::Units y) {
    c.x = x;
    c.width = width;
    end.Add(report::TotalOf(c, {y, h}, t.onPageFoot ? t.font.value_or(fitted.DetailFont()) : rep.DefaultFont()));
  };
  for (const ReportColumn& s : m.reportColumns) {
    std::optional<report::Column> c = Declared(m, s);
    if (s.total == report::TotalKind::None || !c) continue;
    c->total = s.total;
    c->name = std::string(s.total == report::TotalKind::Sum ? "Sum" : "Total") + s.field;
    const auto [x, width] = fitted.Span(s.x, s.width);
    total(*c, x, width, top);
  }
  for (const ReportColumn& s : t.sums) {
    std::optional<report::Column> c = Declared(m, s);
    if (!s.caption.empty()) end.Add(report::Control::Txt({t.captionX, y, t.countX - t.captionX, h}, s.caption));
    if (c) {
      c->total = report::TotalKind::Sum;
      c->name = std::string("Sum") + s.field;
      if (s.caption.empty()) {
        const auto [x, width] = fitted.Span(s.x, s.width);
        total(*c, x, width, top);
      } else {
        total(*c, t.countX, t.countWidth, y);
      }
    }
    if (!s.caption.empty()) y += h;
  }
  if (!t.countCaption.empty()) {
    end.Add(report::Control::Txt({t.captionX, y, t.countX - t.captionX, h}, t.countCaption));
    total({.picture = t.countPicture,
           .value = [](const void*) { return report::Value(); },
           .align = report::HAlign::Right,
           .total = report::TotalKind::Count,
           .name = "Count"},
          t.countX, t.countWidth, y);
  }
  if (!t.onPageFoot && !t.texts.empty()) {
    const PrintData* data = CurrentPrint();
    for (const ReportTotals::Text& shown : t.texts) {
      const auto [x, width] = fitted.Span(shown.x, shown.width);
      end.Add(report::Control::Txt({x, y, width, h}, data && shown.text ? shown.text(data->QIMPRIME) : std::string(),
                                   shown.align));
    }
  }
  // Uncaptioned sums under a caption of their own: at its place, or when
  // nothing is counted where the count would stand.
  if (!t.sumsCaption.empty() && (t.sumsCaptionX || t.countCaption.empty())) {
    report::Units x = t.captionX, right = t.countX;
    if (t.sumsCaptionX) {
      // From its place to the first of the sums it names.
      x = fitted.X(*t.sumsCaptionX);
      const auto first = std::find_if(t.sums.begin(), t.sums.end(), [](const ReportColumn& s) { return s.caption.empty(); });
      right = first == t.sums.end() ? x + 1500 : fitted.Span(first->x, first->width).first;
    }
    end.Add(report::Control::Txt({x, top, std::max<report::Units>(right - x, 0), h}, t.sumsCaption));
  }
  if (!t.onPageFoot) {
    end.SetHeight(height);
    return;
  }
  // The foot's band font is its own line's: the totals print in the details'.
  for (std::size_t i = firstAdded; i < end.Controls().size(); ++i) {
    report::Control& c = end.Controls()[i];
    if (!c.font) c.font = t.font.value_or(fitted.DetailFont());
    c.running = true;
  }
}

report::Band& BuildCatalogReport(report::Report<PrintRow>& rep, const Member& declared, const Heading& heading) {
  // The columns printed: of those declared at one place, the one in use,
  // asked once for the run.
  Member m = declared;
  std::erase_if(m.reportColumns, [](const ReportColumn& c) { return c.printed && !c.printed(); });
  std::vector<LayoutColumn> columns;
  for (const ReportColumn& c : m.reportColumns) {
    std::optional<report::Column> column = Declared(m, c);
    if (!column) continue;
    column->caption = WithNouns(c.caption);
    // A check box's column prints its caption only; the box is drawn below.
    if (c.checkBox) column->value = [](const void*) { return report::Value(); };
    columns.push_back(std::move(*column));
  }
  const report::Orientation orientation = m.landscape ? report::Orientation::Landscape : report::Orientation::Portrait;
  const FittedColumns fitted(columns, BodyWidth(orientation));
  report::Band& detail = BuildListReport(rep, heading, fitted, orientation);
  for (const ReportColumn& c : m.reportColumns) {
    const std::optional<report::Column> column = Declared(m, c);
    if (!c.checkBox || !column) continue;
    constexpr report::Units side = 120;
    const auto [x, width] = fitted.Span(c.x, c.width);
    detail.Add(report::Control::CheckBox({x + (width - side) / 2, (kDetailHeight - side) / 2, width, side}, column->value));
  }
  if (m.groupColumns != 0 && m.groupColumns < columns.size()) {
    // The leading columns move to a group heading printed when the first
    // print field changes.
    report::Break& group = rep.AddBreak("Group", PrintValue(0));
    report::Band& header = rep.AddGroupHeader(group, "GroupHeader", kDetailHeight);
    header.SetFont(m.groupFont ? m.groupFont : detail.GetFont());
    std::vector<report::Control>& shown = detail.Controls();
    const auto moved = shown.begin() + static_cast<std::ptrdiff_t>(m.groupColumns);
    for (auto c = shown.begin(); c != moved; ++c) header.Add(*c);
    shown.erase(shown.begin(), moved);
  }
  if (m.reportBlock) {
    // The block's lines under the detail line, to the right edge of the body.
    const int index = m.PrintIndex(m.reportBlock->field);
    if (index >= 0) {
      const report::Units x = fitted.X(m.reportBlock->x);
      detail.Add(report::Control::Wrap({x, kDetailHeight, rep.Body().w - x, 140}, PrintValue(static_cast<std::size_t>(index))));
    }
  }
  const bool columnTotals = std::any_of(m.reportColumns.begin(), m.reportColumns.end(),
                                        [](const ReportColumn& c) { return c.total != report::TotalKind::None; });
  if (m.totals || columnTotals) AddTotals(rep, m, m.totals.value_or(ReportTotals{}), fitted);
  return detail;
}

void ReportCatalog(const Member& m) {
  PrintData* data = CurrentPrint();
  GLOBALRESPONSE = Response::Cancelled;
  if (data == nullptr || data->QIMPRIME.Records() == 0) return;
  const Heading heading{std::string(text::Clip(GLO.NOMBRE.View())), std::string(text::Clip(data->ENCAB.View())),
                        std::string(text::Clip(GLO.LOGO.View())), Today(), Clock(), m.overCaptions};
  report::ReportRunSettings settings;
  settings.procedure = m.reportProcedure;
  settings.askText = m.askText;
  settings.askTitle = m.askTitle;
  settings.fileName = m.pdfName;
  report::DocumentInfo info;
  info.title = info.subject = heading.title;
  const std::unique_ptr<report::FileGenerator> pdf = m.offersPdf ? report::MakePdfGenerator(info) : nullptr;
  if (pdf) settings.fileTargets = {pdf.get()};
  // The report prints the queue: its table is opened for the run, as every
  // report does, but not read.
  if (m.reportOpensTable) m.access->Open();
  report::Report<PrintRow> rep;
  report::Band& detail = BuildCatalogReport(rep, m, heading);
  report::RunOnWindows(nullptr, m.reportProcedure, [&](report::ReportUi& ui, report::PrinterDevice& printer) {
    return report::RunQueueReport(rep, detail, data->QIMPRIME, ui, printer, settings);
  });
  if (m.reportOpensTable) m.access->Close();
}

Join Related(AccessRef table, const storage::KeyDesc& dependantKey, std::optional<AccessRef> through) {
  const storage::TableDesc& parent = table.table();
  const storage::RelationDesc* relation = storage::FindRelation(parent, dependantKey);
  if (relation == nullptr)
    throw std::logic_error(std::string("no relation of ") + parent.label + " over " + dependantKey.table->label + ":" +
                           dependantKey.name);
  const storage::TableDesc& joined = parent.stored();
  const storage::TableDesc& from = *dependantKey.table;
  Join join{table, nullptr, {}, through};
  for (const storage::LinkDesc& l : relation->links)
    join.links.emplace_back(storage::FieldId{&from.stored(), l.dependantField}, storage::FieldId{&joined, l.parentField});
  for (const storage::KeyDesc& k : joined.keys) {
    if (k.parts.size() != relation->links.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < k.parts.size() && same; ++i) same = k.parts[i].field == relation->links[i].parentField;
    if (same && k.unique()) {
      join.key = &k;
      break;
    }
  }
  if (join.key == nullptr)
    throw std::logic_error(std::string("no key of ") + joined.label + " reads the relation over " + dependantKey.name);
  return join;
}

Join HeldBy(AccessRef listTable, AccessRef table, const storage::KeyDesc& dependantKey) {
  const storage::TableDesc& parent = listTable.table();
  const storage::RelationDesc* relation = storage::FindRelation(parent, dependantKey);
  if (relation == nullptr)
    throw std::logic_error(std::string("no relation of ") + parent.label + " over " + dependantKey.table->label + ":" +
                           dependantKey.name);
  Join join{table, &dependantKey, {}};
  for (const storage::LinkDesc& l : relation->links)
    join.links.emplace_back(storage::FieldId{&parent.stored(), l.parentField},
                            storage::FieldId{&dependantKey.table->stored(), l.dependantField});
  return join;
}

}  // namespace kvl::catalog
