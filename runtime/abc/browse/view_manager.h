#pragma once
// ViewManager: a view over a table (the primary) with related tables joined,
// a sort order, ranges and named filters. Only what is asked for is read: a
// page of rows after (or before) a mark in the order, in one statement that
// the table's indexes serve, so a page of a table of a million rows costs what
// a page of a hundred does.
//
// Rows are read into the primary table's buffer; for every joined table the
// row with the linked values is read into its buffer (a blank buffer when it
// has none). A list takes a page's rows in their cells instead (ReadCells),
// the buffers filled only for the rows something reads there. A view reads every field of its tables until fields are
// selected; then a page reads only those and the ones the view itself needs
// (see Select). A join's links come from the primary or from a table joined
// before it (a join hanging off a joined row); a missing row leaves the rows
// joined through it missing too. Joined tables that a statement on the
// primary's store reads as the thread does (storage::tableIn) are outer joins
// of the page statement, so one statement reads a page with every joined row;
// the others are read by key for each row. Ranges and compiled filters are
// conditions of the statement (values bound, never written into it);
// predicate filters are checked on each row read, with the joined rows in
// their buffers. The statement is written in the dialect of the primary's
// store (storage/statement.h) and run by that store.
//
// A mark is a row's place in the order: the values of the order's fields and
// the row's stored position. A mark with fewer values (a locator's) stands
// for the first row at or after those leading values.
//
// Namespace: kvl.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/abc/browse/row_source.h"
#include "runtime/abc/browse/view_filter.h"
#include "runtime/abc/files/file_manager.h"

namespace kvl {

// One field of an order: the primary table's field index, descending or not.
struct OrderPart {
  int field = 0;
  bool descending = false;
};

// A text top bound that means "no bound" (see AddRange).
bool OpenTopBound(const SqlValue& high);

class ViewManager : public ViewColumns, public RowSource {
 public:
  explicit ViewManager(FileManager& primary);
  ~ViewManager() override;
  ViewManager(const ViewManager&) = delete;
  ViewManager& operator=(const ViewManager&) = delete;

  FileManager& Primary() const { return primary_; }

  // --- Joined tables ----------------------------------------------------------
  // related is read by key, whose components take the values of the linked
  // fields (LinkDesc: parentField of the primary, dependantField of related),
  // in the order of the key's components.
  void AddJoin(FileManager& related, const storage::KeyDesc& key, std::vector<storage::LinkDesc> links);
  // The same with the links' parentField a field of `through`, a table
  // joined before. False (nothing joined) when through is not joined.
  bool AddJoin(FileManager& related, const storage::KeyDesc& key, std::vector<storage::LinkDesc> links,
               const FileManager& through);
  // Filters on the joined tables' fields become conditions of the page's
  // statement (the joined rows outer-joined in it) rather than checks of
  // every row read: a page of a large table then reads only its rows.
  void JoinedFiltersInStatement(bool on = true) { joinedInStatement_ = on; }

  // --- Rows each row holds ------------------------------------------------------
  // A one-to-many relation of the view's rows, for filters on their fields
  // (ViewColumns::Held): the first step is the rows of a table whose key's
  // leading components equal the primary's linked fields (LinkDesc:
  // parentField of the primary, dependantField of the step's table); each
  // further step a table read by key from the row of an earlier step
  // (parent, 0-based), its components the linked fields or blank, a missing
  // row reading blank and 0. Answers the relation's number.
  struct HeldStep {
    FileManager* file = nullptr;
    const storage::KeyDesc* key = nullptr;
    std::vector<storage::LinkDesc> links;
    int parent = -1;  // the step the links come from; -1 for the first
  };
  int AddHeldRows(std::vector<HeldStep> steps);
  std::optional<HeldField> Held(std::string_view label) const override;
  std::string HeldExists(int relation, const std::string& condition) const override;

  // --- Order --------------------------------------------------------------------
  // A key of the primary table, or a free order: "KVL00502, -KVL00501"
  // (labels with or without the prefix; "-" descending, "+" ascending). The
  // stored position always ends the order. False when a field is unknown.
  void SetOrder(const storage::KeyDesc& key);
  bool SetOrder(std::string_view expression) override;
  const storage::KeyDesc* OrderKey() const { return key_; }
  const std::vector<OrderPart>& Order() const { return order_; }

  // --- Ranges ---------------------------------------------------------------------
  // A field held to a value, or between two (both included). The values are
  // taken anew at every read. A top bound made only of the sentinel
  // characters the data uses for "the end" ("ÿÿÿ", any character from U+00FF
  // up, or the single byte 0xFF) is no bound: under a collation that folds
  // "ÿ" to "Y" it would otherwise leave out every row from "Z" on.
  using ValueFn = std::function<SqlValue()>;
  void AddRange(int field, ValueFn value);
  void AddRange(int field, ValueFn low, ValueFn high);
  void ClearRanges();

  // --- Filters ----------------------------------------------------------------------
  // Named filters; all must hold. Setting a name again replaces it (the
  // same filter object again keeps the condition written for it); an empty
  // filter removes it.
  void SetFilter(const std::string& name, FilterPtr filter);
  void SetFilter(const std::string& name, std::function<bool()> predicate) override;
  void ClearFilter(const std::string& name) override;
  bool HasFilter(const std::string& name) const override;

  // --- Fields read -----------------------------------------------------------------
  // Once a field is selected, a page reads only the fields selected, those the view itself needs (its order,
  // its ranges, the primary's links, the links of joins read by key; a joined key number equal to its parent's
  // is the parent's cell) and every field of a table selected whole; the others are left blank in
  // the buffers, or hold the unread mark while MarkUnread is on, so that a
  // column or a hook that reads one shows the mark. A predicate filter may
  // read any field: while one is in force a page reads every field. A read
  // by position (Reget) reads whole rows. False when file is not one of the
  // view's tables (nothing selected).
  bool Select(const FileManager& file, int field);
  bool SelectEvery(const FileManager& file);
  // Every field of every table again (as before any was selected).
  void SelectAll();
  bool Selecting() const { return selecting_; }
  // Whether a page reads the field (as the view stands now).
  bool Reads(const FileManager& file, int field) const;
  // The unread mark: a text field not read holds kUnreadText, a number
  // UnreadNumber (0x5A in each of its bytes; a decimal all nines). On in
  // the tests' processes (KAVREL_MARK_UNREAD set) and in builds without
  // NDEBUG.
  static void MarkUnread(bool on);
  static bool MarkingUnread();
  static constexpr const char* kUnreadText = "\x01";
  static std::int64_t UnreadNumber(const storage::FieldDesc& field);
  // What is done when a text holding the unread mark is seen where a user
  // would see it (a list's cell, a print queue's value): the handler given,
  // else the message on the standard error and the process ends, so that a
  // test fails where the field is read. The handler answers the previous one.
  using UnreadHandler = std::function<void(const std::string& what)>;
  static UnreadHandler OnUnreadMark(UnreadHandler handler);
  static void UnreadMarkSeen(const std::string& what);
  // Whether a text holds the unread mark.
  static bool HoldsUnreadMark(std::string_view text) { return text.find('\x01') != std::string_view::npos; }
  // How much work a read of a condition without its index may do before the
  // index takes over (ReadBudget steps; 0: the index at once); answers the
  // previous amount.
  static std::uint64_t SetScanSteps(std::uint64_t steps);

  // --- Reset fields -----------------------------------------------------------------
  // Values the view depends on: ResetFieldsChanged() is true once after any
  // of them changed.
  void AddResetField(std::function<std::string()> value);
  bool ResetFieldsChanged() override;

  // --- Reading ------------------------------------------------------------------------
  // Reads up to count rows in the order (backward: the reverse order), from
  // the start (from null or empty), after the mark (strictly), or at or after
  // it (atOrAfter). each() is called with the row in the buffers and its
  // mark, and answers false to stop. Answers the rows handed over; -1 when the
  // view could not be read (message 43 shown once).
  int Read(int count, bool backward, const ViewMark* from, bool atOrAfter,
           const std::function<bool(const ViewMark&)>& each) override;
  // A row of a page as ReadCells hands it over: its cells as the statement
  // read them (CellOf tells where a field stands among them), its mark and
  // Fill(), which puts the row in the buffers as Read does, once.
  class PageRow {
   public:
    const SqlValue* cells = nullptr;
    std::size_t width = 0;  // cells a row
    // The row's mark, written over m (whose room is used again).
    void MarkInto(ViewMark& m) const;
    bool Filled() const { return filled_; }
    void Fill() {
      if (!filled_) (*fill_)(cells);
      filled_ = true;
    }

   private:
    friend class ViewManager;
    const ViewManager* view_ = nullptr;
    const ViewMark* made_ = nullptr;  // the mark made already (rows in the buffers)
    const std::function<void(const SqlValue*)>* fill_ = nullptr;
    bool filled_ = false;
  };
  // Reads as Read does, each row handed over in its cells: a page's rows
  // are not put in the buffers one by one unless the taker fills them (or
  // the view needs them there: joins read by key, predicate filters), and
  // the last row handed over is in the buffers when the read ends, as after
  // Read. Answers as Read does.
  int ReadCells(int count, bool backward, const ViewMark* from, bool atOrAfter,
                const std::function<bool(PageRow&)>& each);
  // Where a field of one of the view's tables stands among the cells of a
  // row of the latest read; -1 when the statement does not read it (a
  // table joined by key, a field not selected).
  int CellOf(const FileManager& file, int field) const;
  // Where a joined table's row position stands among those cells (0: the
  // row is missing, its fields blank); -1 for the primary or a table not
  // joined in the statement.
  int RowCellOf(const FileManager& file) const;
  // Changes whenever the cells of a row are laid out anew.
  unsigned CellsLayout() const { return layoutSerial_; }
  // The mark of the row in the primary buffer (position: the stored one).
  ViewMark MarkOfBuffer(std::int64_t position) const;
  // A seek mark from the leading n order fields of the buffer.
  ViewMark SeekMark(int n) const;
  // Reads a row again by stored position, with its joined rows.
  bool Reget(std::int64_t position) override;
  // The same with only the joined rows of tables (and of the joins they
  // hang off); the other joined buffers are left as they are. False, with
  // nothing read, when a table is not joined in the view.
  bool Reget(std::int64_t position, const std::vector<const FileManager*>& tables);
  ViewMark CurrentMark() const override { return MarkOfBuffer(primary_.Position()); }
  // The first order field of the primary; a typed text as a whole number
  // (a DECIMAL scaled) for a number field.
  bool FirstOrderValue(SqlValue& out) const override;
  bool TypedValue(std::string_view typed, SqlValue& out) const override;
  bool TypedMark(std::size_t part, std::string_view typed, ViewMark& out) const override;
  // Loads the joined rows for the record in the primary buffer.
  void LoadJoins();
  // True when the row in the buffers passes the ranges and every filter.
  bool RowInView();

  // --- ViewColumns ----------------------------------------------------------------------
  const storage::FieldDesc* Field(std::string_view label) const override;
  std::optional<std::string> Column(std::string_view label) const override;
  // The dialect of the primary table's store.
  const storage::SqlDialect& Dialect() const override;
  // SQL expression of a primary field (the primary's alias is m).
  std::string ColumnOf(int field) const;
  // The value of a primary field in the buffer, as bound.
  SqlValue ValueOf(int field) const;

 private:
  struct Join;
  struct Range;
  struct Filter;
  struct Page;
  struct Plan;
  // The fields a page reads of the primary (join: -1) or of join i, as a
  // mask over the table's fields; empty: every field.
  std::vector<char> FieldsRead(int join) const;
  // The columns and cells of a page as the view stands (kept while nothing
  // they depend on changes).
  const Plan& PagePlan(bool everyField);
  // Whether the plan reads the fields a page reads now (the order and the
  // ranges name fields read too).
  bool ReadsAsPlanned(const Plan& plan, bool everyField) const;
  int KeyCellFromParent(const Plan& plan, std::size_t join, int field) const;
  std::optional<std::string> JoinedColumn(std::size_t join, int field) const;
  // Whether ColumnOf(field) is a folded text; the mark of a value compared with it.
  bool Folds(int field) const;
  std::string ValueMark(int field) const;
  // A typed text as a value of a primary field.
  bool TypedValueOf(int field, std::string_view typed, SqlValue& out) const;
  // The conditions of a read; with scan, those that have one in the form
  // that leans on no index. scanned says whether any has that form; orderAs
  // gets the order's columns the conditions let it read another way.
  bool Where(std::string& sql, std::vector<SqlValue>& values, bool scan = false, bool* scanned = nullptr,
             std::vector<std::pair<std::string, std::string>>* orderAs = nullptr);
  int FindPrimaryField(std::string_view label) const;
  // Joins in the page statement: join i can be (its table reached through
  // the primary's connection, its links comparable in SQL, its parent too).
  // named: each join's table as the primary's statements name it, found
  // already for a read (none: found here).
  bool Joinable(std::size_t join, const std::vector<std::string>* named = nullptr) const;
  std::string JoinTable(std::size_t join) const;
  std::string JoinOn(std::size_t join) const;
  // The statement of one read of a page, and its values.
  const std::string& PageStatement(const Page& page, std::vector<SqlValue>& values);
  static std::string PageShape(const Page& page);
  void PageParts(const Page& page, std::vector<SqlValue>& values, std::string* text);
  // Join i read by key from its parent's buffer (per-row joins).
  void LoadJoin(std::size_t join);
  int JoinOf(const FileManager& file) const;
  // The mark of a row from its cells (the order's fields as the buffer
  // would hold them), written over m.
  void MarkOfCells(const SqlValue* row, ViewMark& m) const;

  FileManager& primary_;
  const storage::KeyDesc* key_ = nullptr;
  std::vector<OrderPart> order_;
  std::vector<std::unique_ptr<Join>> joins_;
  std::vector<std::vector<HeldStep>> held_;
  // The table of step s of relation r as the primary's statements name it
  // (empty: they cannot).
  std::string HeldTable(std::size_t relation, std::size_t step) const;
  std::vector<std::unique_ptr<Range>> ranges_;
  std::map<std::string, std::unique_ptr<Filter>> filters_;
  std::vector<std::function<std::string()>> resetFields_;
  std::vector<std::string> resetValues_;
  bool reported_ = false;
  // Statement parts kept between reads.
  std::string cachedFile_;
  const storage::SqlDialect* dialect_ = nullptr;  // the one orderBy_ is written in
  bool joinedInStatement_ = false;
  // Selected fields: a mask per table (the primary, then each join), and
  // tables selected whole.
  bool selecting_ = false;
  std::vector<char> selectedPrimary_;
  bool everyPrimary_ = false;
  // Bumped by whatever changes the fields a page reads.
  unsigned planVersion_ = 0;
  std::unique_ptr<Plan> plan_;
  unsigned layoutSerial_ = 0;  // of the plan last made
  std::vector<SqlValue> keptCells_;  // room for a read's cells
  // Each join's table as the page statement names it (empty: it cannot), and
  // the primary's, found again when TableNamesChanged().
  std::vector<std::string> joinTables_;
  std::string primaryTable_;
  // What the names were found for: the thread's transaction, and each table
  // (the primary, then each join's; null when not in use) with its store and stem.
  struct NamedTable {
    const storage::Table* opened = nullptr;
    const void* store = nullptr;
    std::string storedAs;
  };
  std::vector<NamedTable> namedTables_;
  std::uint64_t namesTx_ = 0;
  bool namesKnown_ = false;
  bool TableNamesChanged();
  // What the columns filters name answer depends on (see ReadCells), and a
  // serial bumped when it changes (0: none yet).
  struct ColumnsStamp {
    const storage::SqlDialect* dialect = nullptr;
    bool joined = false;              // joinedInStatement_
    std::vector<bool> inStatement;    // each join's
    std::vector<int> exactFields;     // the order's key fields compared exactly
    std::vector<std::string> heldTables;  // each held step's table as named
    friend bool operator==(const ColumnsStamp&, const ColumnsStamp&) = default;
  };
  ColumnsStamp columns_;
  unsigned columnsSerial_ = 0;
  // The text of the key's rule and the ranges (see Where), by the form it
  // takes: the key, the dialect, then each range's field and bounds in use.
  struct FixedWhere {
    std::vector<std::int64_t> shape;
    std::string sql;
  };
  std::vector<FixedWhere> fixedWheres_;
  std::vector<std::int64_t> whereShape_;  // room for a read's form
  std::string orderBy_[2];  // forward, backward; empty when the order changed
  std::string orderKey_;    // the order and its key, as the kept statements were written for them
};

}  // namespace kvl
