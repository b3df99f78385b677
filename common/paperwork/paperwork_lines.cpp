// The paperwork lines of a unit, trailer or driver form.
#include "common/paperwork/paperwork_lines.h"

#include <stdexcept>
#include <utility>

#include "common/catalog/fields.h"
#include "data/frame/globals.h"
#include "tables/collaborators.h"
#include "tables/traffic_catalogs.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"

namespace kvl::paperwork {

namespace d = ui::declare;

// --- The rules ----------------------------------------------------------------------

void Prime(LineValues& line, const TypeValues& type, LONG captureDate) {
  // Only blank values are filled, so what the user typed stays. The operation date comes first
  // because the promise is counted from it: with operation 80000 and a periodicity of 30 days, a
  // blank promise becomes 80030. A periodicity of 0 leaves the promise blank.
  if (line.operation == 0) line.operation = captureDate;
  // No operation date yet (none stored in the settings): no promise from it.
  if (line.promised == 0 && type.periodicity != 0 && line.operation != 0)
    line.promised = line.operation + static_cast<LONG>(type.periodicity);
  if (line.collaborator == 0) line.collaborator = type.collaborator;
  if (line.cost == 0) line.cost = type.cost;
  if (text::Clip(line.notes).empty()) line.notes = type.notes;
}

DateCheck CheckOperation(const LineValues& line) {
  return line.operation == 0 ? DateCheck::Refused : DateCheck::Taken;
}

// A promise before the operation date is replaced, not refused: with operation 80000, promise
// 79990 and periodicity 30 it becomes 80030. The same day is accepted, and a periodicity of 0
// gives the operation date itself. The line is changed in place, so the caller must store it when
// the answer is Replaced.
DateCheck CheckPromised(LineValues& line, ULONG periodicity) {
  if (line.promised == 0) return DateCheck::Refused;
  if (line.promised >= line.operation) return DateCheck::Taken;
  line.promised = line.operation + static_cast<LONG>(periodicity);
  return DateCheck::Replaced;
}

// A blank date is valid and means the paperwork is still pending. A date before the operation is
// cleared back to that state, since no other date can be derived for it.
DateCheck CheckDone(LineValues& line) {
  if (line.done == 0 || line.done >= line.operation) return DateCheck::Taken;
  line.done = 0;
  return DateCheck::Replaced;
}

// The done date is tested first, so paperwork finished after its promise shows as done and not as
// overdue. A promise for today is still pending; it turns overdue the day after. Without a promise
// a line never becomes overdue.
int LineStyle(LONG promised, LONG done, LONG today) {
  if (done != 0) return kDone;
  if (promised != 0 && promised < today) return kOverdue;
  return kPending;
}

// The style numbers are the values LineStyle returns, so a state added there needs its entry here.
std::vector<ui::ListStyle> LineStyles() {
  std::vector<ui::ListStyle> styles;
  for (const auto& [number, colour] : {std::pair{kPending, ui::Rgb(0, 0, 160)}, std::pair{kDone, ui::Rgb(192, 192, 192)},
                                       std::pair{kOverdue, ui::Rgb(255, 0, 0)}}) {
    ui::ListStyle s;
    s.number = number;
    s.text = colour;
    // The selected row takes the state's colour as its background, so the state can still be told
    // while the row is selected.
    s.selectedBackground = colour;
    s.fontWeight = 400;
    styles.push_back(s);
  }
  return styles;
}

// Besides filling values, this leaves the type's record in TTRA, which TypeName and Fill then
// read. On failure TTRA is blanked, so no earlier type's name shows through, and values keeps what
// it held. Type 0 counts as none and is not looked up.
bool ReadType(ULONG type, TypeValues& values) {
  FileManager& types = *Access::KVL03120;
  if (type == 0 || !Fetch(KVL03120::PKID_TTRAMITE, type)) {
    types.ClearBuffer();
    return false;
  }
  values.periodicity = TTRA.KVL03125;
  values.collaborator = TTRA.KVL03128;
  // The cost travels as the decimal's scaled integer, the form in which the line's own cost field
  // is read and written, so no rounding takes place.
  values.cost = static_cast<std::int64_t>(TTRA.KVL03129.Scaled());
  values.notes = std::string(TTRA.KVL03124.View());
  return true;
}

// Reads the first settings record and gives its date, or 0 when there is no record or it cannot be
// read; Prime then sets no promise. The file is closed only when the open here succeeded, which
// keeps opens and closes paired for other users of the file.
LONG StoredCaptureDate() {
  FileManager& settings = *Access::KVL03000;
  const bool opened = settings.Open() == Level::Benign;
  LONG date = 0;
  settings.ClearBuffer();
  if (settings.Set() == Level::Benign && settings.TryNext() == Level::Benign) date = CTRA.KVL03001;
  if (opened) settings.Close();
  return date;
}

namespace {

// An id of 0 names no collaborator; none found leaves a blank record.
bool FetchCollaborator(ULONG id) {
  if (id != 0 && Fetch(KVL01600::PKID_COLABORADOR, id)) return true;
  Access::KVL01600->ClearBuffer();
  return false;
}

// Called for its side effect too: afterwards TTRA holds the type, or a blank record when there is
// none.
std::string TypeName(ULONG type) {
  TypeValues ignored;
  return ReadType(type, ignored) ? std::string(TTRA.KVL03122.Clip()) : std::string();
}

std::string CollaboratorName(ULONG id) {
  return FetchCollaborator(id) ? std::string(COL.KVL01602.Clip()) : std::string();
}

// Control ids after the list and the report button.
enum Offset : ui::ControlId {
  // The ids are added to the piece's first id. With first 100 the add button is 102, the type cell
  // 110 and the cost cell 117, so the form must keep 100 to 117 free for the piece.
  kAdd = 2, kChange, kDelete,
  kEdType = 10, kEdTypeButton, kEdOperation, kEdPromised, kEdDone, kEdCollaborator, kEdCollaboratorButton, kEdCost,
};

}  // namespace

// --- The cells ----------------------------------------------------------------------

// A cell of the line: what is typed is taken and checked when the user
// leaves it and again when the line is taken.
class PaperworkLines::Cell : public EditEntryLUClass {
 public:
  enum class Kind { Type, Operation, Promised, Done, Collaborator, Cost };
  // The field index counts from 0, as Field() gives it, while the base class is passed the number
  // counted from 1.
  Cell(PaperworkLines& piece, Kind kind, ui::ControlId control, int field, std::string picture)
      : EditEntryLUClass(control, FieldVar(AccessRef(piece.table_.table()), field).Bind(), field + 1,
                         std::move(picture)),
        piece_(piece),
        kind_(kind) {}

  bool Leave(ui::Window& w) override { return Take(w); }

  bool Take(ui::Window& w) override {
    // The base class goes first: it takes the typed text into the bound field, and the values read
    // from the buffer below must already include it.
    if (!EditEntryLUClass::Take(w)) return false;
    void* line = piece_.table_->Me().Buffer();
    LineValues v = piece_.Values(line);
    switch (kind_) {
      case Kind::Type: {
        if (v.type == 0) return Refuse();
        TypeValues type;
        if (!ReadType(v.type, type)) {
          // ReadType has just blanked TTRA, so the typed number is put back for the picker to
          // start from. Leaving the picker without a choice keeps the user in the cell.
          TTRA.KVL03121 = v.type;
          if (!OpenPicker("BrowseKVL03120")) return false;
          v.type = TTRA.KVL03121;
          // The chosen type is read again to load its periodicity, collaborator, cost and notes
          // for Prime.
          if (!ReadType(v.type, type)) return false;
        }
        // The new line takes from its type what it still lacks.
        Prime(v, type, StoredCaptureDate());
        piece_.SetValues(line, v);
        // Prime may have filled several fields at once, so every cell is redrawn and not just this
        // one.
        for (const auto& e : piece_.editors_) e->Refresh(w);
        return true;
      }
      case Kind::Operation:
        return CheckOperation(v) == DateCheck::Taken || Refuse();
      case Kind::Promised: {
        TypeValues type;
        ReadType(v.type, type);
        // The check may correct v, and Apply must store the corrected values. This works because
        // Apply takes v by reference; a copy could be made before the check has run.
        return Apply(w, line, v, CheckPromised(v, type.periodicity));
      }
      case Kind::Done:
        return Apply(w, line, v, CheckDone(v));
      case Kind::Collaborator:
        // A collaborator is optional: 0 is accepted without a lookup, whereas a type of 0 is
        // refused.
        if (v.collaborator == 0 || FetchCollaborator(v.collaborator)) return true;
        COL.KVL01601 = v.collaborator;
        if (!OpenPicker("BrowseKVL01500")) return false;
        v.collaborator = COL.KVL01601;
        piece_.SetValues(line, v);
        Refresh(w);
        return true;
      case Kind::Cost:
        return true;
    }
    return true;
  }

 private:
  static bool Refuse() {
    ui::BEEP();
    return false;
  }
  // A replaced date is stored and shown, but the cell is not left, so the user sees the
  // correction. The next attempt passes, because the corrected value meets its own check: a
  // promise now on or after the operation date, or a blank done date.
  bool Apply(ui::Window& w, void* line, const LineValues& v, DateCheck check) {
    if (check == DateCheck::Refused) return Refuse();
    if (check == DateCheck::Replaced) {
      piece_.SetValues(line, v);
      Refresh(w);
      return false;
    }
    return true;
  }

  PaperworkLines& piece_;
  Kind kind_;
};

// --- The piece ------------------------------------------------------------------------

PaperworkLines::PaperworkLines(RelateRef table, const storage::KeyDesc& ownerKey, ui::ControlId first, LinesLook look)
    : table_(table),
      ownerKey_(ownerKey),
      first_(first),
      look_(std::move(look)),
      base_(text::Truncate(table.table().label, 6)) {}

PaperworkLines::~PaperworkLines() = default;

// Field names are the first six characters of the table's label plus a two-digit number, so one
// piece serves each table laid out this way. FieldNumber counts from 1, the descriptors from 0.
int PaperworkLines::Field(int n) const { return table_->Me().FieldNumber(base_ + std::to_string(n)) - 1; }

// Reads from the record given, not from the table's buffer, so it serves both the line being
// edited and the lines the form holds. Fields 41 and 43, shown in the hidden columns, are not part
// of the values, and SetValues leaves them as they are.
LineValues PaperworkLines::Values(const void* record) const {
  const auto& fields = table_.table().stored().fields;
  const auto at = [&](int n) -> const storage::FieldDesc& { return fields[static_cast<std::size_t>(Field(n))]; };
  LineValues v;
  v.type = static_cast<ULONG>(at(42).getInt(record));
  v.operation = static_cast<LONG>(at(44).getInt(record));
  v.promised = static_cast<LONG>(at(45).getInt(record));
  v.done = static_cast<LONG>(at(46).getInt(record));
  v.collaborator = static_cast<ULONG>(at(47).getInt(record));
  v.cost = at(48).getInt(record);
  v.notes = std::string(at(49).getText(record));
  return v;
}

void PaperworkLines::SetValues(void* record, const LineValues& v) const {
  const auto& fields = table_.table().stored().fields;
  const auto at = [&](int n) -> const storage::FieldDesc& { return fields[static_cast<std::size_t>(Field(n))]; };
  at(42).setInt(record, v.type);
  at(44).setInt(record, v.operation);
  at(45).setInt(record, v.promised);
  at(46).setInt(record, v.done);
  at(47).setInt(record, v.collaborator);
  at(48).setInt(record, v.cost);
  at(49).setText(record, v.notes);
}

// Lets the form put its own control in place of the report button. Without a report in the look
// there is no such button and report is never called.
std::vector<ui::Control> PaperworkLines::Controls(const std::function<ui::Control(ui::Control)>& report) const {
  std::vector<ui::Control> controls = Controls();
  for (ui::Control& c : controls)
    if (c.id == ReportButton()) c = report(std::move(c));
  return controls;
}

std::vector<ui::Control> PaperworkLines::Controls() const {
  // The columns pair by position with the AddLineColumn calls in Attach, eleven in each. One
  // added, dropped or moved here must be changed there too, or values appear under the wrong
  // heading.
  ui::Control list = d::List(first_,
                             {d::Col("Trámite", 0, "n_6"), d::Col("Trámite", 30, "n_3", ui::Align::Right),
                              d::Col("Descripción", 120, "s30"), d::Col(look_.owner, 0, "n_6"),
                              d::Col("F.Operación", 50, "d06b", ui::Align::Right),
                              d::Col(look_.promised, 50, "d06b", ui::Align::Right),
                              d::Col("F.Trámite", 50, "d06b", ui::Align::Right),
                              d::Col("Colaborador", 30, "n_3b", ui::Align::Right), d::Col("Colaborador", 120, "s30"),
                              d::Col("Costo", 56, "n-14.2", ui::Align::Right), d::Col("Observaciones", 1020, "s255")},
                             "?ListaTramites");
  if (look_.coloured) list.styles = LineStyles();
  // A width of 0 marks a column that keeps its place in the order but is not shown.
  for (ui::Column& c : list.columns) c.hidden = c.width == 0;
  const auto button = [&](ui::ControlId id, const char* caption, const char* tip, const char* name) {
    ui::Control b = d::Named(d::Button(id, caption), name);
    b.tip = tip;
    return b;
  };
  const ui::ControlId f = first_;
  std::vector<ui::Control> controls{list};
  if (look_.report) controls.push_back(button(ReportButton(), "&Reporte", "Imprime Reporte de Trámites", "?ReporteTramites"));
  for (ui::Control& c : std::vector<ui::Control>{
          button(f + kAdd, "&Agrega", "Agrega Registro", "?AgregaTramite"),
          button(f + kChange, "&Modifica", "Modifica Registro", "?ModificaTramite"),
          button(f + kDelete, "&Elimina", "Elimina Registro", "?EliminaTramite"),
          d::Hidden(d::Entry(f + kEdType, "", "@n_3"), "?EdTramite"),
          d::Hidden(d::Button(f + kEdTypeButton, "..."), "?EdBuscaTramite"),
          d::Hidden(d::Entry(f + kEdOperation, "", "@d06b"), "?EdFOperacion"),
          d::Hidden(d::Entry(f + kEdPromised, "", "@d06b"), "?EdFPromesa"),
          d::Hidden(d::Entry(f + kEdDone, "", "@d06b"), "?EdFTramite"),
          d::Hidden(d::Entry(f + kEdCollaborator, "", "@n_3b"), "?EdColaborador"),
          d::Hidden(d::Button(f + kEdCollaboratorButton, "..."), "?EdBuscaColaborador"),
          d::Hidden(d::Entry(f + kEdCost, "", "@n-14.2"), "?EdCosto")})
    controls.push_back(std::move(c));
  return controls;
}

// Must run before Show and Fill, which do nothing without a form. The columns, the style and the
// lookups capture this piece, so it must stay at its address for as long as the form uses them.
void PaperworkLines::Attach(DocumentForm& form, std::size_t list) {
  form_ = &form;
  list_ = list;
  form.SetLinesList(list, first_);
  const auto field = [this](int n) { return Field(n); };
  form.AddLineColumn(list, field(41), "n_6");
  form.AddLineColumn(list, field(42), "n_3");
  // Getting the name moves TTRA to that row's type, so code that draws the list must not count on
  // TTRA staying where it was.
  form.AddLineColumn(list, [this](const void* line) { return TypeName(Values(line).type); });
  form.AddLineColumn(list, field(43), "n_6");
  form.AddLineColumn(list, field(44), "d06b");
  form.AddLineColumn(list, field(45), "d06b");
  form.AddLineColumn(list, field(46), "d06b");
  form.AddLineColumn(list, field(47), "n_3b");
  form.AddLineColumn(list, [this](const void* line) { return CollaboratorName(Values(line).collaborator); });
  form.AddLineColumn(list, field(48), "n-14.2");
  form.AddLineColumn(list, [this](const void* line) { return std::string(text::Truncate(text::Clip(Values(line).notes), 255)); });
  if (look_.coloured)
    form.SetLineStyle(list, [this](const void* line) {
      const LineValues v = Values(line);
      return LineStyle(v.promised, v.done, GLO.KVLFECHA);
    });
  form.SetLineButtons(list, first_ + kAdd, first_ + kChange, first_ + kDelete);

  using Kind = Cell::Kind;
  auto type = std::make_unique<Cell>(*this, Kind::Type, first_ + kEdType, field(42), "@n_3");
  type->LookUpButton = first_ + kEdTypeButton;
  // Only the type is written back after the pick; the periodicity, cost and other defaults follow
  // when Take runs on the cell and calls Prime.
  type->LookUp = [this] {
    TTRA.KVL03121 = Values(table_->Me().Buffer()).type;
    if (!OpenPicker("BrowseKVL03120")) return;
    LineValues v = Values(table_->Me().Buffer());
    v.type = TTRA.KVL03121;
    SetValues(table_->Me().Buffer(), v);
  };
  type->OnlyNew = true;
  auto operation = std::make_unique<Cell>(*this, Kind::Operation, first_ + kEdOperation, field(44), "@d06b");
  operation->OnlyNew = true;
  auto collaborator =
      std::make_unique<Cell>(*this, Kind::Collaborator, first_ + kEdCollaborator, field(47), "@n_3b");
  collaborator->LookUpButton = first_ + kEdCollaboratorButton;
  collaborator->LookUp = [this] {
    COL.KVL01601 = Values(table_->Me().Buffer()).collaborator;
    if (!OpenPicker("BrowseKVL01500")) return;
    LineValues v = Values(table_->Me().Buffer());
    v.collaborator = COL.KVL01601;
    SetValues(table_->Me().Buffer(), v);
  };
  editors_.push_back(std::move(type));
  editors_.push_back(std::move(operation));
  editors_.push_back(std::make_unique<Cell>(*this, Kind::Promised, first_ + kEdPromised, field(45), "@d06b"));
  editors_.push_back(std::make_unique<Cell>(*this, Kind::Done, first_ + kEdDone, field(46), "@d06b"));
  editors_.push_back(std::move(collaborator));
  editors_.push_back(std::make_unique<Cell>(*this, Kind::Cost, first_ + kEdCost, field(48), "@n-14.2"));
  // The form receives references while editors_ owns the cells. Each cell is allocated separately,
  // so growth of the vector does not move it.
  for (const auto& e : editors_) form.AddLineEditor(list, *e);
}

void PaperworkLines::Show() {
  if (!form_ || !form_->Win) return;
  const bool none = form_->Lines(list_).empty();
  // The property is set only when the state really changes, and a form without the report button
  // is passed over.
  if (form_->Win->Find(ReportButton()) && form_->Win->Find(ReportButton())->disabled != none)
    form_->Win->Set(ReportButton(), ui::Prop::Disable, none);
}

std::vector<catalog::PrintField> PrintFieldsOf(AccessRef table) {
  // The paperwork tables lay their fields out alike: KVLnnn42 the type, ...
  const storage::TableDesc& stored = table.table().stored();
  const std::string base(text::Truncate(stored.label, 6));
  const auto field = [&](int n) {
    const int index = stored.findField(base + std::to_string(n));
    // A table that lacks one of the numbered fields stops here by exception, before a report could
    // print a wrong column.
    if (index < 0) throw std::logic_error("no field " + base + std::to_string(n) + " in " + stored.label);
    return FieldRef{table, storage::FieldId{&stored, index}};
  };
  // The names on the left are the keys that the report's columns refer to, so both must change
  // together. The two descriptions come from the type and collaborator tables and not from the
  // line.
  return {{"QIDEN", field(42)},
          {"QDESCRIP", {Access::KVL03120, KVL03120::F::KVL03122}, 30},
          {"QID_COLABORA", field(47)},
          {"QCOLABORADOR", {Access::KVL01600, KVL01600::F::KVL01602}, 30},
          {"QCOSTO", field(48)},
          {"QFOPER", field(44)},
          {"QFPROMESA", field(45)},
          {"QFTRAMITE", field(46)}};
}

catalog::Member PaperworkReport(AccessRef table, RelateRef relate, const ReportPictures& pictures) {
  using catalog::ReportColumn;
  catalog::Member c = catalog::QueueReport(table, relate);
  c.print = PrintFieldsOf(table);
  // After each heading come the column's left edge and width. The first starts at 83 and is 230
  // wide, ending at 313, just before the next at 323; a widened column must not run into its
  // neighbour.
  c.reportColumns = {{"Tipo de Trámite", 83, 230, "n_3", "QIDEN", report::HAlign::Right},
                     {"", 323, 1800, "s30", "QDESCRIP"},
                     {"Colaborador", 2135, 240, pictures.collaborator, "QID_COLABORA", report::HAlign::Right},
                     {"", 2385, 1650, "s30", "QCOLABORADOR"},
                     {"Costo", 4052, 1000, pictures.cost, "QCOSTO", report::HAlign::Right},
                     {"F.Oper", 5688, 590, "d06b", "QFOPER", report::HAlign::Right},
                     {"F.Promesa", 6292, 570, "d06b", "QFPROMESA", report::HAlign::Right},
                     {"F.Trámite", 6875, 620, "d06b", "QFTRAMITE", report::HAlign::Right}};
  c.totals = catalog::ReportTotals{"TOTAL DE TRAMITES", 83, 2135, 800, pictures.count};
  return c;
}

bool PaperworkLines::Fill(catalog::PrintData& print) const {
  // Rows of an earlier print are dropped first, even when there is no form to read from.
  print.QIMPRIME.Free();
  if (!form_) return false;
  const AccessRef table(table_.table());
  const std::vector<catalog::PrintField> fields = PrintFieldsOf(table);
  // The rows come from the lines the form holds in memory, so the print follows what the list
  // contains and not what the table has stored.
  for (const DocumentForm::Line& l : form_->Lines(list_)) {
    const void* record = l.record.data();
    const LineValues v = Values(record);
    // The type and the collaborator read into their buffers for their names.
    TypeName(v.type);
    CollaboratorName(v.collaborator);
    print.QIMPRIME->values.clear();
    for (const catalog::PrintField& p : fields) {
      // Fields of the paperwork table are read from this line's record, the names from the buffers
      // just loaded. Both lookups must therefore run for each line before this loop; an id not
      // found leaves a blank buffer and prints a blank name, not the previous line's.
      const void* from = &p.source.table.table() == &table.table() ? record : p.source.table->Buffer();
      print.QIMPRIME->values.push_back(catalog::FieldValue(catalog::FieldOf(p.source), from, p.width));
    }
    print.QIMPRIME.Add();
  }
  // False tells the caller that there is nothing to print.
  return print.QIMPRIME.Records() != 0;
}

}  // namespace kvl::paperwork
