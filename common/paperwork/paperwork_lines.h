// The periodic paperwork of a unit, a trailer or a driver, kept as detail
// lines of its form: the tables KVL03240, KVL03340 and KVL03640 share one
// layout (identifier, paperwork type, owner, operation date, promised date,
// date done, responsible collaborator, cost, notes: fields 41 to 49 of the
// table's number), so one piece edits any of them, given the table and the
// owner's key.
//
// A new line is primed from its type as soon as the type is accepted: what
// is still empty takes the traffic capture date of the traffic settings
// (read afresh) as operation date, the operation date plus the type's
// periodicity as promised date, and the type's collaborator, cost and notes.
// A promised date before the operation date becomes the operation date plus
// the periodicity, a date done before it 0 (the cell keeps the focus); a type,
// operation date or promised date of 0 is refused with a beep. The type and
// the operation date are edited on a new line only. Lines are drawn grey
// when done, red when their promised date is before the capture date
// GLO.KVLFECHA, blue otherwise.
//
// Namespace kvl::paperwork.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "runtime/abc/browse/document_form.h"

namespace kvl::paperwork {

// --- The rules ----------------------------------------------------------------------
// The values of a line the rules act on (cost in hundredths).
struct LineValues {
  ULONG type = 0;
  LONG operation = 0, promised = 0, done = 0;
  ULONG collaborator = 0;
  std::int64_t cost = 0;
  std::string notes;
};

// What a paperwork type gives a new line.
struct TypeValues {
  ULONG periodicity = 0;  // days
  ULONG collaborator = 0;
  std::int64_t cost = 0;
  std::string notes;
};

// Fills what is still empty (0 or blank) in a new line from its type.
void Prime(LineValues& line, const TypeValues& type, LONG captureDate);

// A date as typed: taken, refused (a beep, the value kept), or replaced
// (the cell keeps the focus on the new value).
enum class DateCheck { Taken, Refused, Replaced };
DateCheck CheckOperation(const LineValues& line);
DateCheck CheckPromised(LineValues& line, ULONG periodicity);
DateCheck CheckDone(LineValues& line);

// The style of a line: done, overdue (promised before today), pending.
inline constexpr int kPending = 1, kDone = 2, kOverdue = 3;
int LineStyle(LONG promised, LONG done, LONG today);
std::vector<ui::ListStyle> LineStyles();

// --- The piece ------------------------------------------------------------------------
// The print fields of a paperwork report over one of the tables, those the
// report prints: QIDEN (type), QDESCRIP (its description), QID_COLABORA,
// QCOLABORADOR (the collaborator's name), QCOSTO, QFOPER, QFPROMESA and
// QFTRAMITE. Fill makes the entries in this order.
std::vector<catalog::PrintField> PrintFieldsOf(AccessRef table);

// The report of one owner's paperwork, printing the queue its caller
// filled with PrintFieldsOf's fields: the type and its description, the
// collaborator and name, the cost and the three dates, one line an entry;
// then "TOTAL DE TRAMITES" and the number of lines (the costs are not added
// up). The pictures of the collaborator, the cost and the count differ
// between owners.
struct ReportPictures {
  std::string collaborator = "n_3", cost = "n-14.2b", count = "n-6";
};
catalog::Member PaperworkReport(AccessRef table, RelateRef relate, const ReportPictures& pictures = {});

// How a form shows its lines.
struct LinesLook {
  std::string owner = "Unidad";  // heading of the hidden owner column
  bool report = true;            // the "&Reporte" button
  bool coloured = true;          // lines drawn as done, overdue or pending
  std::string promised = "F.Promesa";  // heading of the promised date
};

class PaperworkLines {
 public:
  // The lines' table and the owner's key that orders them; the piece's
  // controls are numbered from first (up to first + 30).
  PaperworkLines(RelateRef table, const storage::KeyDesc& ownerKey, ui::ControlId first, LinesLook look = {});
  ~PaperworkLines();
  PaperworkLines(const PaperworkLines&) = delete;
  PaperworkLines& operator=(const PaperworkLines&) = delete;

  // The form's table of lines (for its DocumentTables).
  LineTable Table() const { return {table_, &ownerKey_}; }
  // The list, its buttons "&Reporte", "&Agrega", "&Modifica", "&Elimina"
  // and the hidden cell editors.
  std::vector<ui::Control> Controls() const;
  // The same, the report button passed through report (which declares what
  // it does: FormFields::Accepted).
  std::vector<ui::Control> Controls(const std::function<ui::Control(ui::Control)>& report) const;
  ui::ControlId List() const { return first_; }
  ui::ControlId ReportButton() const { return first_ + 1; }
  // Joins list `list` of the form: columns, styles, editors and buttons.
  void Attach(DocumentForm& form, std::size_t list);
  // The lines shown as they are now (their type's and collaborator's
  // names read again); the report button follows whether there are any.
  void Show();
  // The form's lines into the print queue, in list order; false when there
  // are none.
  bool Fill(catalog::PrintData& print) const;

 private:
  class Cell;
  int Field(int n) const;  // index of field 41 .. 49
  LineValues Values(const void* record) const;
  void SetValues(void* record, const LineValues& v) const;

  RelateRef table_;
  const storage::KeyDesc& ownerKey_;
  ui::ControlId first_;
  LinesLook look_;
  std::string base_;  // "KVL036"
  DocumentForm* form_ = nullptr;
  std::size_t list_ = 0;
  std::vector<std::unique_ptr<EditClass>> editors_;
};

// The type's values (its row read into the KVL03120 buffer); false when
// there is no such type.
bool ReadType(ULONG type, TypeValues& values);
// The traffic capture date stored in the traffic settings, read now.
LONG StoredCaptureDate();

}  // namespace kvl::paperwork
