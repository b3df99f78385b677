// The lists under a catalog list, each held to the row highlighted above it.
#include "common/catalog/detail_lists.h"

#include <algorithm>

#include "common/catalog/fields.h"
#include "common/nouns/nouns.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/abc/xplore/xplore.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"

namespace kvl::catalog {

namespace d = ui::declare;

// Runs a chain of lists in which each shows the rows linked to the row highlighted in the one
// above, the first standing under the member's list. The constructor opens the tables and ties
// each view's range to values kept in its Detail. Follow refills those values and reads the lists
// again from the top down, so one pass carries a change to the bottom. Act runs a list's form and
// then refreshes the lists on both sides of it. Control ids come from the index alone, so the
// static Declare and the event code agree on them.
DetailControls DetailControlsOf(std::size_t index) {
  // Above the member's, the main list's and the tabs' controls.
  const auto base = static_cast<ui::ControlId>(400 + 10 * index);
  // List 0 takes 400 to 404 and list 1 takes 410 to 414, so the ids of two lists do not meet.
  return {base, static_cast<ui::ControlId>(base + 1), static_cast<ui::ControlId>(base + 2),
          static_cast<ui::ControlId>(base + 3), static_cast<ui::ControlId>(base + 4)};
}

void AddJoins(ViewManager& view, const FileManager& primary, const std::vector<Join>& joins) {
  for (const Join& j : joins) {
    // The first field of each link belongs to the table joined through, or to the primary when
    // none is named, so its number is looked up in that table's layout.
    const FileManager& from = j.through ? **j.through : primary;
    std::vector<storage::LinkDesc> links;
    for (const auto& [mine, theirs] : j.links)
      links.push_back({from.Stored().findField(mine), j.table->Stored().findField(theirs)});
    if (j.through)
      view.AddJoin(*j.table, *j.key, links, from);
    else
      view.AddJoin(*j.table, *j.key, links);
  }
}

void AddHeldRows(ViewManager& view, const FileManager& primary, const std::vector<RowsHeld>& held) {
  for (const RowsHeld& h : held) {
    // Step 0 is the held table itself, its parent -1 standing for the view's primary; each later
    // step names its parent by index in this vector.
    std::vector<ViewManager::HeldStep> steps;
    const auto step = [&](const Join& j, const FileManager& from, int parent) {
      ViewManager::HeldStep s{&*j.table, j.key, {}, parent};
      for (const auto& [mine, theirs] : j.links)
        s.links.push_back({from.Stored().findField(mine), j.table->Stored().findField(theirs)});
      steps.push_back(std::move(s));
    };
    step(h.rows, primary, -1);
    for (const Join& j : h.joins) {
      // Read from the held rows' table, or from the join named by through.
      int parent = 0;
      const FileManager* from = &*h.rows.table;
      // Only steps already added are searched, so a join has to be declared after the one it goes
      // through. With held rows A, a join B and a join C through B, the steps are 0, 1 and 2, and
      // C gets parent 1.
      if (j.through)
        for (std::size_t i = 0; i < steps.size(); ++i)
          if (steps[i].file == &**j.through) {
            parent = static_cast<int>(i);
            from = steps[i].file;
          }
      step(j, *from, parent);
    }
    view.AddHeldRows(std::move(steps));
  }
}

namespace {

// List 0 is "?Browse:2", and its buttons carry the same number. Declare and the column layer's
// Init both take the name from here.
std::string ListName(std::size_t index) { return "?Browse:" + std::to_string(index + 2); }

}  // namespace

void DetailLists::Declare(const Member& m, ui::WindowModel& model) {
  for (std::size_t i = 0; i < m.details.size(); ++i) {
    const DetailList& l = m.details[i];
    const DetailControls c = DetailControlsOf(i);
    std::vector<ui::Column> columns;
    for (const ListColumn& col : l.columns) {
      ui::Column shown = d::Col(WithNouns(col.header), col.width, col.picture, col.align);
      // A column of width 0 is hidden, not dropped, so the columns still match one to one the
      // cells that the constructor adds.
      shown.hidden = col.width == 0;
      shown.group = col.group;
      columns.push_back(shown);
    }
    ui::Control list = d::List(c.list, columns, ListName(i));
    // A position fixes the list where it is declared; a size alone keeps that size but lets the
    // list flow with the other controls.
    if (l.at.x != 0 || l.at.y != 0) {
      list = d::At(std::move(list), l.at.x, l.at.y, l.at.w, l.at.h);
    } else if (l.at.w != 0 || l.at.h != 0) {
      list.at = l.at;
      list.flows = true;
    }
    model.controls.push_back(std::move(list));
    if (!l.shownPrompt.empty()) {
      // A caption, not a prompt: the text beside it is no entry to label.
      model.controls.push_back(d::String(c.prompt, l.shownPrompt));
      const std::string use = l.shownColumn < l.columns.size() ? l.columns[l.shownColumn].source.Use() : "";
      model.controls.push_back(d::String(c.shown, "", use));
    }
    // Without a form there are no buttons, and TakeEvent passes such a list over for the same
    // reason.
    if (!l.form.empty()) {
      ui::Control change = d::Named(d::Button(c.change, l.captionChange), "?Change:" + std::to_string(i + 2));
      change.tip = l.tipChange;
      model.controls.push_back(std::move(change));
      ui::Control remove = d::Named(d::Button(c.remove, l.captionDelete), "?Delete:" + std::to_string(i + 2));
      remove.tip = l.tipDelete;
      model.controls.push_back(std::move(remove));
    }
  }
}

struct DetailLists::Detail {
  const DetailList& declared;
  // Declared before the list built on it, so it is destroyed after that list.
  ViewManager view;
  std::unique_ptr<xplore::XploreBrowse> list;
  ui::Procedure form;
  // The linked values of the row above, and whether there is one.
  std::vector<SqlValue> values;
  bool hasRow = false;
  std::int64_t abovePosition = -2;  // of the row above listed (-1: none, -2: not yet)
  std::string shown;                // the cell shown under the list
  bool layer = false;

  Detail(const DetailList& l, WindowManager& wm, std::size_t index)
      : declared(l), view(*l.table), form(l.form.empty() ? ui::Procedure() : ui::FindProcedure(l.form)) {
    list = std::make_unique<xplore::XploreBrowse>(view, wm, DetailControlsOf(index).list);
  }
};

DetailLists::DetailLists(const Member& m, WindowManager& wm, BrowseClass& list, std::function<bool()> refused)
    : member_(m), wm_(wm), list_(list), refused_(std::move(refused)) {
  for (std::size_t i = 0; i < m.details.size(); ++i) {
    const DetailList& l = m.details[i];
    l.table->Open();
    for (const Join& j : l.joins) j.table->Open();
    auto detail = std::make_unique<Detail>(l, wm, i);
    Detail& dl = *detail;
    AddJoins(dl.view, *l.table, l.joins);
    // The layer needs the main list's ini file, so without a main list the columns are added
    // plainly.
    dl.layer = l.columnLayer && m.mainList;
    xplore::XploreClass& x = dl.list->Xplore;
    if (dl.layer) {
      x.Init(*dl.list, m.mainList->iniFile, m.listProcedure, ListName(i));
      x.SetTokens("<", ">");
      x.SortKeepsRange = true;
    }
    for (const ListColumn& c : l.columns) {
      const FileManager& table = *c.source.table;
      const int field = table.Stored().findField(c.source.field);
      if (dl.layer && !c.cell) {
        x.AddField(table, field, c.picture);
      } else if (dl.layer) {
        xplore::FilterField f;
        f.name = c.name;
        f.prompt = c.header;
        f.picture = c.picture;
        // An empty reads list is passed as no value at all, which keeps "not declared" apart from
        // "reads no fields".
        x.AddColumn(c.cell, std::move(f), "",
                    c.reads.empty() ? std::nullopt : std::optional<std::vector<FieldRef>>(c.reads));
      } else if (c.cell && !c.reads.empty()) {
        dl.list->AddField(c.cell, c.reads);
      } else if (c.cell) {
        dl.list->AddField(c.cell);
      } else {
        dl.list->AddField(table, field, c.picture);
      }
    }
    // Its order, held to the linked values of the row above.
    std::vector<int> fields;
    // The first field of a link is in this list's table, the second in the table above. The blank
    // or zero values only give each range its type until Follow fills them.
    for (const auto& [mine, theirs] : l.links) {
      fields.push_back(l.table->Stored().findField(mine));
      const storage::FieldDesc& f = FieldOf({l.table, mine});
      dl.values.push_back(storage::IsText(f.type) ? SqlValue(std::string()) : SqlValue(std::int64_t{0}));
    }
    // The Detail lives on the heap, so this pointer stays good when details_ grows and moves its
    // unique_ptrs.
    Detail* p = &dl;
    // Each range is given a function and not a value, so Follow can move the list to another row
    // by writing to values, with the sort order left as it is.
    dl.list->Sort(dl.list->AddSortOrder(*l.key)).ranges = [p, fields](ViewManager& v) {
      for (std::size_t k = 0; k < fields.size(); ++k) v.AddRange(fields[k], [p, k] { return p->values[k]; });
    };
    // With no row above, the filter turns every row away; the blank or zero values alone could
    // match rows whose linked fields are blank or zero.
    dl.view.SetFilter("0 Above", [p] { return p->hasRow; });
    details_.push_back(std::move(detail));
  }
}

DetailLists::~DetailLists() {
  // The lists and their views go first, while their tables are still open; the closes below then
  // pair with the constructor's opens.
  details_.clear();
  for (const DetailList& l : member_.details) {
    for (const Join& j : l.joins) j.table->Close();
    l.table->Close();
  }
}

void DetailLists::Ask() {
  for (const auto& dl : details_)
    if (dl->layer) dl->list->Xplore.GetBBSize();
}

void DetailLists::Kill() {
  for (const auto& dl : details_) {
    if (!dl->layer) continue;
    xplore::XploreClass& x = dl->list->Xplore;
    // Field 0 stands for no column sort, and the descending flag is stored only together with a
    // sort.
    const int prev = x.ColumnSortActive() ? x.SortField() : 0;
    const int ascDesc = prev != 0 && x.Descending() ? 1 : 0;
    x.GetColumnInfo();
    x.EraseVisual();
    x.PutIniX(prev, ascDesc);
  }
}

BrowseClass& DetailLists::Above(std::size_t index) const {
  return index == 0 ? list_ : *details_[index - 1]->list;
}

bool DetailLists::TakeEvent(const ui::Event& e) {
  for (std::size_t i = 0; i < details_.size(); ++i) {
    Detail& dl = *details_[i];
    const DetailControls c = DetailControlsOf(i);
    if (dl.layer && e.kind == ui::EventKind::AlertKey && e.key == ui::key::MouseRight && e.control == c.list) {
      dl.list->Xplore.InvokePopup();
      return true;
    }
    // The column menu is handled before this test, so a list without a form still has it.
    if (!dl.form) continue;
    if (e.kind == ui::EventKind::Accepted && (e.control == c.change || e.control == c.remove)) {
      Act(i, e.control == c.change ? Request::Change : Request::Delete);
      return true;
    }
    if (e.control != c.list) continue;
    if (e.kind == ui::EventKind::Accepted && (e.key == ui::key::MouseLeft2 || e.key == ui::key::Enter)) {
      // The event may carry the row it was made on; selecting it first makes Act work on that row.
      if (e.hasValue) dl.list->SetSelection(static_cast<int>(e.value));
      Act(i, Request::Change);
      return true;
    }
    if (e.kind == ui::EventKind::AlertKey && e.key == ui::key::Delete) {
      Act(i, Request::Delete);
      return true;
    }
  }
  return false;
}

void DetailLists::Act(std::size_t index, BYTE request) {
  Detail& dl = *details_[index];
  // Nothing happens on an empty list or in view mode, and these tests come before the permission
  // question so that the user is not told of a refusal for nothing.
  if (dl.list->Rows().empty() || dl.list->ViewMode()) return;
  wm_.Update();
  if (refused_ && refused_()) return;
  // The form works on the row as stored, read again by position (not held).
  if (!dl.list->FetchRow(false)) return;
  CallWithRequest(request, dl.form);
  // What the form wrote shows in the lists above too (a balance moved).
  for (std::size_t i = 0; i <= index; ++i) Above(i).Reset(true);
  dl.list->Reset(true);
  for (std::size_t i = index + 1; i < details_.size(); ++i) Follow(i, true);
  for (std::size_t i = index; i < details_.size(); ++i) ShowCell(i);
}

void DetailLists::Follow(const ui::Event& e) {
  if (!wm_.Win || details_.empty()) return;
  bool above = false;  // the list above was read again
  for (std::size_t i = 0; i < details_.size(); ++i) {
    // An event of this list or of one below it leaves it where it stands;
    // another may have changed the rows above (a form, a picker, a tab).
    bool own = false;
    for (std::size_t j = i; j < details_.size(); ++j) {
      const DetailControls c = DetailControlsOf(j);
      own = own || e.control == c.list || e.control == c.change || e.control == c.remove;
    }
    // With two lists, accepting the change button of list 1 forces neither, while that of list 0
    // forces list 1 only. Other events, such as a moved highlight, are left to the position test
    // in the other Follow.
    const bool force = above || e.kind == ui::EventKind::OpenWindow ||
                       (!own && (e.kind == ui::EventKind::AlertKey || e.kind == ui::EventKind::Accepted));
    // A list read again forces the next one, even if the row highlighted there keeps its position.
    above = Follow(i, force);
    ShowCell(i);
  }
}

bool DetailLists::Follow(std::size_t index, bool force) {
  Detail& dl = *details_[index];
  BrowseClass& above = Above(index);
  const int s = above.Selection();
  // Selection counts from 1, so 1 is Rows()[0]; 0 or a number past the rows counts as no row and
  // gives position -1.
  const bool any = s >= 1 && s <= static_cast<int>(above.Rows().size());
  const std::int64_t position = any ? above.Rows()[static_cast<std::size_t>(s - 1)].mark.position : -1;
  // The starting value -2 equals no position and not even -1, so the first call reads the list
  // also when there is no row above.
  if (position == dl.abovePosition && !force) return false;
  dl.abovePosition = position;
  // The row above read by position for its linked fields, its buffer kept.
  FileManager& table = above.View().Primary();
  const RecordCopy kept = table.SaveBuffer();
  // A row that can no longer be read counts as no row, which empties this list through its filter.
  dl.hasRow = position >= 0 && table.TryReget(position) == Level::Benign;
  for (std::size_t k = 0; k < dl.declared.links.size(); ++k) {
    const storage::FieldDesc& f = table.Stored().fields[static_cast<std::size_t>(
        table.Stored().findField(dl.declared.links[k].second))];
    if (!dl.hasRow)
      dl.values[k] = storage::IsText(f.type) ? SqlValue(std::string()) : SqlValue(std::int64_t{0});
    else if (storage::IsText(f.type))
      dl.values[k] = SqlValue(std::string(text::Clip(f.getText(table.Buffer()))));
    else
      dl.values[k] = SqlValue(f.getInt(table.Buffer()));
  }
  // The values were copied out before this, since restoring overwrites the record they came from.
  table.RestoreBuffer(kept);
  dl.list->ResetFromStart();
  return true;
}

void DetailLists::ShowCell(std::size_t index) {
  Detail& dl = *details_[index];
  if (dl.declared.shownPrompt.empty() || !wm_.Win) return;
  const BrowseClass& l = *dl.list;
  const int s = l.Selection();
  // Stays empty when no row is selected, which clears the text left by an earlier row.
  std::string cell;
  if (s >= 1 && s <= static_cast<int>(l.Rows().size())) {
    const std::vector<std::string>& cells = l.Rows()[static_cast<std::size_t>(s - 1)].cells;
    if (dl.declared.shownColumn < cells.size())
      cell = std::string(text::Clip(text::TrimLeft(cells[dl.declared.shownColumn])));
  }
  if (cell == dl.shown) return;
  dl.shown = cell;
  // Its caption as drawn and its value as read.
  wm_.Win->Set(DetailControlsOf(index).shown, ui::Prop::Text, cell);
  wm_.Win->Set(DetailControlsOf(index).shown, ui::Prop::Value, cell);
}

}  // namespace kvl::catalog
