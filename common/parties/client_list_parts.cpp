// The shared part of the client and supplier lists.
#include "common/parties/client_list_parts.h"

#include <memory>

#include "common/catalog/fields.h"
#include "common/catalog/key_kind.h"
#include "common/services/lookup.h"
#include "runtime/abc/browse/autosize.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/xplore/xplore.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"

namespace kvl::parties {

using namespace catalog;

namespace {

namespace d = ui::declare;


// Reads whatever row the table's buffer holds; the field is chosen at run time so that one code
// serves clients and suppliers.
std::int64_t IntOf(AccessRef table, storage::FieldName field) {
  return FieldOf({table, field}).getInt(table->Buffer());
}
// Trailing blanks are cut, so keys can be compared as plain strings and a blank key becomes "".
std::string TextOf(AccessRef table, storage::FieldName field) {
  return std::string(text::Clip(FieldOf({table, field}).getText(table->Buffer())));
}

// One open party list window of the thread.
struct PartyWindow {
  const PartyListValues& values;
  ui::Window& window;
  // The highlighted party, which the links follow.
  bool hasParty = false;
  std::int64_t number = 0;
  std::string key;
  // -2 means nothing followed yet, -1 that no row is highlighted. Keeping them apart makes the
  // first Follow run even on an empty list.
  std::int64_t partyPosition = -2;
  ViewManager linksView;
  BrowseClass links;
  AutoSizeListBoxClass autosize;  // of the links' columns

  PartyWindow(const PartyListValues& v, ListWindow& w)
      : values(v), window(w.window), linksView(*v.links),
        links(linksView, w.list.Window(), kLinksList) {
    // FieldNumber counts from 1 and the view from 0, hence the - 1 here and below.
    FileManager& l = *v.links;
    linksView.AddJoin(*v.linkTypes, *v.linkTypesKey,
                      {{l.FieldNumber(v.linkType) - 1, v.linkTypes->FieldNumber(v.linkTypeId) - 1}});
    for (const auto& cell : v.linkCells) links.AddField(cell);
    const int owner = l.FieldNumber(v.linkNumber) - 1, ownerKey = l.FieldNumber(v.linkKey) - 1;
    // The ranges read number and key through this when the view asks for them, so Follow just
    // changes the members and resets the list. The object must therefore stay at its address,
    // which the unique_ptr in t_windows ensures.
    links.Sort(links.AddSortOrder(*v.linksKey)).ranges = [this, owner, ownerKey](ViewManager& view) {
      view.AddRange(owner, [this] { return SqlValue(number); });
      view.AddRange(ownerKey, [this] { return SqlValue(key); });
    };
    // Without a party the ranges would hold 0 and "", which could match links with a blank key;
    // this filter shuts them out.
    linksView.SetFilter("0 Party", [this] { return hasParty; });
    autosize.Init();
    autosize.AddListBox(window, kLinksList);
  }
  ~PartyWindow() { autosize.Kill(); }

  // The tab showing, 0-based.
  std::size_t Tab() const {
    const int t = window.Selected(kTabSheet);
    // Selected counts from 1; anything lower counts as the first tab.
    return t < 1 ? 0 : static_cast<std::size_t>(t - 1);
  }

  // Follows the highlighted party: its detail and its links (read again
  // when forced, after an action that may have changed them).
  void Follow(BrowseClass& list, bool force) {
    const int s = list.Selection();
    const bool any = s >= 1 && s <= static_cast<int>(list.Rows().size());
    const std::int64_t position = any ? list.Rows()[static_cast<std::size_t>(s - 1)].mark.position : -1;
    // Called after each event, so an unchanged row returns here without reading anything.
    if (position == partyPosition && !force) return;
    partyPosition = position;
    FileManager& p = *values.party;
    // Reading the row again overwrites the party's buffer, which the list also uses, so its
    // content is put back once the detail is made.
    const RecordCopy kept = p.SaveBuffer();
    // A row that can no longer be read counts as no party: the detail texts and the links list are
    // emptied.
    hasParty = position >= 0 && p.TryReget(position) == Level::Benign;
    number = hasParty ? IntOf(values.party, values.number) : 0;
    key = hasParty ? TextOf(values.party, values.key) : std::string();
    // The detail is made with the party's row in its buffer.
    static const std::vector<std::string> kNone;
    const std::vector<std::string>& cells = hasParty ? list.Rows()[static_cast<std::size_t>(s - 1)].cells : kNone;
    for (std::size_t i = 0; i < values.detail.size(); ++i)
      window.Set(static_cast<ui::ControlId>(kDetailText + 2 * i + 1), ui::Prop::Text,
                 hasParty ? values.detail[i].value(cells) : std::string());
    p.RestoreBuffer(kept);
    // Must follow the assignment of number, key and hasParty, which the ranges and the filter
    // read.
    links.ResetFromStart();
  }

  // The key part of the settings: the other part's tab and column hidden.
  void ShowKeyKind(const ListWindow& w) {
    ShowKeyPart(w, NumericKeys(values.settings, values.kindField),
                {values.numberTab, values.keyTab, values.numberColumn, values.keyColumn, values.keyWidth,
                 values.keyWidth});
  }
};

// One per open party list of the thread (a list may open above another).
thread_local std::vector<std::unique_ptr<PartyWindow>> t_windows;

// The innermost open list, or null when none is open, as can happen for a report title.
PartyWindow* Current() { return t_windows.empty() ? nullptr : t_windows.back().get(); }

// The line of the report being made, read by the print fields.
struct PrintLine {
  std::int64_t number = 0;
  std::string key, name, linkType, email;
  std::int64_t area = 0, phone = 0;
};
// The print functions take no arguments, so PartyEntries passes each line to them through this
// variable.
thread_local PrintLine t_line;

// The entries of the party in the buffers: one per contact link.
void PartyEntries(const PartyListValues& v, const std::function<void()>& add) {
  t_line = PrintLine{};
  t_line.number = IntOf(v.party, v.number);
  t_line.key = TextOf(v.party, v.key);
  t_line.name = TextOf(v.party, v.name);
  FileManager& links = *v.links;
  // Copies, because t_line loses its number and key after the first link while the loop still
  // compares with them.
  const std::int64_t number = t_line.number;
  const std::string key = t_line.key;
  links.ClearBuffer();
  FieldOf({v.links, v.linkNumber}).setInt(links.Buffer(), number);
  FieldOf({v.links, v.linkKey}).setText(links.Buffer(), key);
  bool any = false;
  if (links.SetAt(*v.linksKey) == Level::Benign)
    while (links.TryNext() == Level::Benign && IntOf(v.links, v.linkNumber) == number &&
           TextOf(v.links, v.linkKey) == key) {
      // For party 12 with two links the first line carries 12 and the name, the second has 0 and
      // empty texts; the "n_6b" picture prints the 0 as blank.
      if (any) {
        // The key and name print on the party's first line only.
        t_line.number = 0;
        t_line.key.clear();
        t_line.name.clear();
      }
      any = true;
      t_line.linkType = std::string(text::Truncate(
          text::Clip(BuscaDescripcion(static_cast<double>(IntOf(v.links, v.linkType)), v.linkTypes->Stored().label)),
          20));
      t_line.area = IntOf(v.links, v.linkArea);
      t_line.phone = IntOf(v.links, v.linkPhone);
      t_line.email = std::string(text::Truncate(TextOf(v.links, v.linkEmail), 40));
      add();
    }
  // A party without links still gets its line, with key and name and the link part empty.
  if (!any) {
    t_line.linkType.clear();
    t_line.email.clear();
    t_line.area = t_line.phone = 0;
    add();
  }
}

}  // namespace

std::vector<PrintField> PartyPrintFields(const PartyListValues& v) {
  return {{"QIDENTIFICADOR", {v.party, v.number}, 0, [] { return report::Value(t_line.number); }},
          {"QIDENTALFA", {v.party, v.key}, 0, [] { return report::Value(t_line.key); }},
          {"QNOMBRE", {v.party, v.name}, 0, [] { return report::Value(t_line.name); }},
          {"QTIPOENLACE", {v.links, v.linkType}, 0, [] { return report::Value(t_line.linkType); }},
          {"QAREA", {v.links, v.linkArea}, 0, [] { return report::Value(t_line.area); }},
          {"QTELEFONO", {v.links, v.linkPhone}, 0, [] { return report::Value(t_line.phone); }},
          {"QEMAIL", {v.links, v.linkEmail}, 0, [] { return report::Value(t_line.email); }}};
}

// The names must match those in PartyPrintFields. Number and key share the place at 0, so a party
// with one of them prints just that one.
std::vector<ReportColumn> PartyReportColumns() {
  return {{"Iden.", 0, 600, "n_6b", "QIDENTIFICADOR", report::HAlign::Right},
          {"", 0, 600, "s6", "QIDENTALFA"},
          {"Razón Social", 700, 3000, "s50", "QNOMBRE"},
          {"Enlaces", 3800, 1300, "s20", "QTIPOENLACE"},
          {"", 5150, 550, "p(<<#)pb", "QAREA"},
          {"", 5750, 800, "p<<<#-##-##pb", "QTELEFONO"},
          {"", 6600, 1900, "s40", "QEMAIL"}};
}

void MakePartyList(Member& m, const PartyListValues& values) {
  // The hooks keep this pointer, so values must outlive the member.
  const PartyListValues* v = &values;
  m.addControls = [v](ui::WindowModel& model) {
    for (std::size_t i = 0; i < v->detail.size(); ++i) {
      model.controls.push_back(d::Prompt(static_cast<ui::ControlId>(kDetailText + 2 * i), v->detail[i].prompt));
      model.controls.push_back(d::String(static_cast<ui::ControlId>(kDetailText + 2 * i + 1), ""));
    }
    // The contact links below the list, beside its buttons and the details;
    // the list takes the width. The window stays inside a 1024 by 720 frame:
    // a lower list leaves the details their rows.
    model.controls.push_back(d::At(d::List(kLinksList, v->linkColumns, "?Browse:2"), 280, 210, 246, 95));
    model.at.w = std::max(model.at.w, 530);
    model.at.h = std::max(model.at.h, 300);
    if (ui::Control* list = ui::FindControl(model.controls, kListControl)) {
      list->at.w = 525;
      list->at.h = 160;
    }
  };
  // The link tables are opened before the PartyWindow that works on them; closing goes in reverse
  // order.
  m.opened = [v](ListWindow& w) {
    v->links->Open();
    v->linkTypes->Open();
    t_windows.push_back(std::make_unique<PartyWindow>(*v, w));
  };
  m.takeEvent = [](ListWindow&, const ui::Event&) { return Current()->autosize.TakeEvent() == 1; };
  m.afterEvent = [](ListWindow& w, const ui::Event& e) {
    PartyWindow& pw = *Current();
    // Runs once per window, since the Follow below replaces the -2.
    if (e.kind == ui::EventKind::OpenWindow && pw.partyPosition == -2) pw.ShowKeyKind(w);
    // An event from the links list itself does not force a new reading, which would send that list
    // back to its start.
    const bool acted = e.kind == ui::EventKind::OpenWindow || e.kind == ui::EventKind::AlertKey ||
                       (e.kind == ui::EventKind::Accepted && e.control != kLinksList);
    pw.Follow(w.list, acted);
  };
  m.closing = [v](ListWindow&) {
    t_windows.pop_back();
    v->linkTypes->Close();
    v->links->Close();
  };
  m.print = PartyPrintFields(values);
  m.printRows = [v](const std::function<void()>& add) { PartyEntries(*v, add); };
  m.reportColumns = PartyReportColumns();
  m.titleSuffix = [v](int, const ListWindow&) {
    const PartyWindow* w = Current();
    // Without an open window the title of tab 0 is used; a tab beyond the titles gives an empty
    // text.
    const std::size_t tab = w ? w->Tab() : 0;
    return tab < v->orderTitles.size() ? v->orderTitles[tab] : std::string();
  };
}

}  // namespace kvl::parties
