// The loan of tools to a staff member ("Préstamo") and the return capture
// of one loan: one window over the loan and its lines. The loan form adds
// and changes the lines whose tool is still out and refuses a tool of
// another open loan; once saved it offers the voucher. The return capture
// records each tool's return date and write-off reason, and the loan's
// return date once every tool is back.
#include <memory>
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/catalog/custom_form.h"
#include "data/frame/globals.h"
#include "maintenance/tools/tools.h"
#include "maintenance/tools/tool_return_document.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/eip.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/calendar_date.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/catalogs.h"
#include "tables/collaborators.h"
#include "tables/meters_and_tools.h"

namespace kvl::tools {

namespace {

namespace d = ui::declare;
using L = KVL09610::F;

// The cells number their look-up button as the editor plus 50, so 260 (kEdTool) and 263
// (kEdReason) are taken as well, though not listed. kUnnamed is the number handed to FormFields
// for controls without one; a new identifier must keep clear of these.
enum : ui::ControlId {
  kOk = 1, kCancel = 2,
  kLoan = 100, kCapture, kCaptureCalendar, kCalendar, kPromised, kCollaboratorButton, kCollaborator, kCollaboratorName,
  kReturnCalendar, kReturn, kNotes,
  kLines = 200, kInsert, kChange, kDelete,
  kEdTool = 210, kEdPromised, kEdReturn, kEdReason,
  kHeaderGroup = 300,
  kUnnamed = 400,
};

constexpr const char* kLineReturned = "La Herramienta ya está entregada ...";

// Reads the line's stored bytes as a loan line without copying. The reference points into the
// line, so it must not be kept after the line is changed or removed.
const KVL09610& LineOf(const Document::Line& l) { return *reinterpret_cast<const KVL09610*>(l.record.data()); }

// For columns that belong to the tool and not to the line: the line's KVL09612 is matched with the
// tool's KVL09501, and the field asked for is shown.
std::function<std::string(const void*)> ToolShows(storage::FieldName field) {
  return catalog::LineShows(Access::KVL09610, Access::KVL09500, &KVL09500::PKID_HERRAMIENTA,
                            {{L::KVL09612, KVL09500::F::KVL09501}}, field);
}

// The tool of a loan line: 0 beeps; a missing tool opens the tools' list;
// a tool in another open loan is refused with the loan named.
class ToolCell : public EditEntryLUClass {
 public:
  ToolCell(ui::ControlId control, int field)
      : EditEntryLUClass(control, ui::Bind(DPHER.KVL09612), field, "@n_9"),
        find_(catalog::LookUpLine({Access::KVL09610, L::KVL09612, Access::KVL09500, &KVL09500::PKID_HERRAMIENTA,
                                   KVL09500::F::KVL09501, "BrowseKVL09500"})) {
    // Must equal the number LoanModel gives the button beside the entry, kEdTool + 50; otherwise
    // pressing it would not reach this cell.
    LookUpButton = control + 50;
    LookUp = [this] { find_(true); };
  }
  // The tests run in a fixed order, and the first that fails keeps the user in the cell: the entry
  // itself, a number other than 0, a tool that exists, and last a tool that is free.
  bool Take(ui::Window& w) override {
    if (!EditEntryLUClass::Take(w)) return false;
    // Tested before the look-up, so an empty cell only beeps and does not open the tools' list.
    if (DPHER.KVL09612 == 0) {
      ui::BEEP();
      return false;
    }
    if (!find_(false)) {
      Refresh(w);
      return false;
    }
    // The current loan's number is passed so that its own lines do not count against it. If tool
    // 12 is out in loan 40 while loan 41 is being edited, the answer is 40: the user is told and
    // the cell goes back to 0. An answer of 0 means no other open loan has the tool.
    if (const ULONG other = OpenLoanOf(DPHER.KVL09612, MPHER.KVL09601); other != 0) {
      ui::MESSAGE(InOpenLoanText(other), kNotice, ui::MessageIcon::Exclamation);
      DPHER.KVL09612 = 0;
      Refresh(w);
      return false;
    }
    return true;
  }
  // Leaving the cell runs the same tests as accepting it, so a refused tool cannot get into the
  // line by moving on.
  bool Leave(ui::Window& w) override { return Take(w); }

 private:
  std::function<bool(bool)> find_;
};

// The write-off reason of a returned line: 0 is a tool back in service; a
// missing reason opens the reasons' list.
class ReasonCell : public EditEntryLUClass {
 public:
  ReasonCell(ui::ControlId control, int field)
      : EditEntryLUClass(control, ui::Bind(DPHER.KVL09615), field, "@n_3b"),
        find_(catalog::LookUpLine({Access::KVL09610, L::KVL09615, Access::KVL00500, &KVL00500::PKID_MOTIVOBAJA,
                                   KVL00500::F::KVL00501, "BrowseKVL00500", true})) {
    LookUpButton = control + 50;
    LookUp = [this] { find_(true); };
  }
  bool Take(ui::Window& w) override {
    if (!EditEntryLUClass::Take(w)) return false;
    // Accepted before the look-up, which would otherwise search the reasons for 0.
    if (DPHER.KVL09615 == 0) return true;
    if (find_(false)) return true;
    Refresh(w);
    return false;
  }
  bool Leave(ui::Window& w) override { return Take(w); }

 private:
  std::function<bool(bool)> find_;
};

// One class for both windows, with returns_ telling them apart: false is the loan form, true the
// return capture. LoanModel and RunLoanWindow get the same flag, and the three must agree, since
// controls and editors exist in one window and not in the other.
class LoanWindow : public DocumentForm {
 public:
  // The return document is borrowed, not owned: it is null for the loan form and has to outlive
  // this window in the return capture.
  LoanWindow(const DocumentTables& tables, bool returns, ToolReturnDocument* kind)
      : DocumentForm(tables), returns_(returns), kind_(kind) {
    AsksForLines = true;
    SavingText = "Grabando ...";
  }

  int Init() override {
    // Done before DocumentForm::Init, so the request is still read from GLOBALREQUEST; the code
    // after that call uses Request. Both the capture date and the promised date of a new loan are
    // given the current global date.
    if (!returns_ && GLOBALREQUEST == Request::Insert)
      MPHER.KVL09602 = MPHER.KVL09603 = static_cast<ULONG>(GLO.KVLFECHA);
    const int level = DocumentForm::Init();
    // Everything below uses Win without testing it, so a start that failed, ended or has no window
    // must leave here.
    if (level != Level::Benign || Dead || !Win) return level;
    if (returns_)
      Win->SetTitle(Request == Request::View ? "Consulta Préstamo de Herramienta" : "Devolución de Préstamos");
    else
      Win->SetTitle(Request == Request::Insert   ? "Agrega Préstamo"
                    : Request == Request::Change ? "Modifica Préstamo"
                                                 : "Consulta Préstamo de Herramienta");
    // The loan's number can be typed only while a new loan is being added.
    if (Request != Request::Insert || returns_) Win->Disable(kLoan);
    if (returns_) {
      for (ui::ControlId c : {kCaptureCalendar, kCalendar, kPromised, kCollaboratorButton, kCollaborator})
        Win->Disable(c);
      // Keeps each line's tool, return date and reason as they were read, before the user can
      // change them. The list is cleared first so that it holds this loan's lines only.
      if (kind_) {
        kind_->loaded.clear();
        for (const Line& l : Lines(0))
          kind_->loaded.push_back({LineOf(l).KVL09612, LineOf(l).KVL09614, LineOf(l).KVL09615});
      }
    }
    if (Request == Request::View)
      for (ui::ControlId c : {kCalendar, kCollaboratorButton, kReturnCalendar, kInsert, kChange, kDelete})
        Win->Disable(c);
    Refresh();
    return Level::Benign;
  }

  // A calendar button ends the event once its date is taken.
  int TakeAccepted() override {
    // Cleared before the base call because the calendar steps run inside it and may set the flag.
    // A step that took a date then turns the result into Level::Notify; for other controls the
    // base's own answer stands.
    alone_ = false;
    const int level = DocumentForm::TakeAccepted();
    return alone_ ? Level::Notify : level;
  }

  // The steps the controls declare (LoanModel).
  void PromiseCalendar() {
    if (returns_) return;
    AskFormDate(*this, MPHER.KVL09603);
    alone_ = true;
  }
  void ReturnCalendar() {
    if (!returns_) return;
    AskFormDate(*this, MPHER.KVL09604);
    // A date picked in the calendar goes through the same test as one that was typed.
    ReturnDateTaken();
    alone_ = true;
  }
  void ReturnTyped() {
    if (returns_) ReturnDateTaken();
  }

  int TakeEvent() override {
    const int level = DocumentForm::TakeEvent();
    // The event may have closed the window, so that is checked first. Refreshing after each event
    // lets the return date open or close as soon as the lines change.
    if (Win && Win->IsOpen()) Refresh();
    return level;
  }

  int TakeCompleted() override {
    if (returns_ && Request != Request::View) {
      // Brings what is on screen into the buffer, so the test below sees a date typed just before
      // accepting. If it is refused, the method leaves before DocumentForm::TakeCompleted and the
      // window stays with the cursor on the date.
      Update();
      if (ReturnDateTaken()) return Level::Notify;
    }
    // Copied before the base call, which may change Request while completing; the voucher depends
    // on what was asked for at the start.
    const BYTE request = Request;
    const int level = DocumentForm::TakeCompleted();
    // Asked after the base has finished, and only for a completed insert or change in the loan
    // form that has at least one line. A loan without tools gets no voucher.
    if (!returns_ && Response == Response::Completed && (request == Request::Insert || request == Request::Change) &&
        !Lines(0).empty())
      OfferVoucher();
    return level;
  }

 protected:
  // A line whose tool is back is neither changed nor deleted in the loan
  // form; the return capture neither adds nor deletes lines.
  bool LineActionStarts(std::size_t, BYTE request, int n) override {
    // Changing is the only action left in the return capture, where a change means entering the
    // return date and the reason.
    if (returns_) return request == Request::Change;
    // n counts from 1 and the vector from 0, hence the n - 1 below. An insert or a number outside
    // the list has no returned line to protect, so it goes through.
    if (request == Request::Insert || n < 1 || static_cast<std::size_t>(n) > Lines(0).size()) return true;
    if (LineOf(Lines(0)[static_cast<std::size_t>(n - 1)]).KVL09614 == 0) return true;
    ui::MESSAGE(kLineReturned, "");
    return false;
  }
  void LineActionEnded(std::size_t list, BYTE request, int n) override {
    // The base goes first so that the refresh counts the lines with the change already in them.
    DocumentForm::LineActionEnded(list, request, n);
    Refresh();
  }

 private:
  // The loan's return date against its lines: refused (told, cleared, the
  // cursor on it) when a line came back later. True when refused.
  bool ReturnDateTaken() {
    const ReturnBound b = BoundOf(Lines(0));
    // A date of 0 is not yet a return and passes, and so does one equal to the latest line. With
    // lines back on days 100 and 103, a loan date of 102 is refused and 103 is accepted.
    if (MPHER.KVL09604 == 0 || b.latest <= MPHER.KVL09604) return false;
    ui::MESSAGE(EarlyReturnText(b.latest), "");
    // Cleared before the display so that the screen shows the empty date when the cursor lands on
    // it.
    MPHER.KVL09604 = 0;
    Win->Display();
    Win->Select(kReturn);
    return true;
  }

  void Refresh() {
    if (returns_ && Request != Request::View) {
      // The loan's return date is entered only once every tool is back.
      const bool pending = BoundOf(Lines(0)).pending != 0;
      // This also undoes a date entered earlier: if the return date of a line is removed
      // afterwards, that tool is pending again and the loan's date goes back to 0.
      if (pending) MPHER.KVL09604 = 0;
      Win->Set(kReturn, ui::Prop::Disable, pending);
      Win->Set(kReturnCalendar, ui::Prop::Disable, pending);
    }
    Win->Display();
  }

  void OfferVoucher() {
    // Yes is the default button; any other answer leaves without printing.
    if (ui::MESSAGE("¿ Desea imprimir vale de préstamo ?", "CONFIRMACION", ui::MessageIcon::Question,
                    ui::button::Yes | ui::button::No, ui::button::Yes) != ui::button::Yes)
      return;
    Voucher voucher;
    Str<100> title;
    FillVoucher(voucher, title);
    // ReporteVale takes no arguments, so inUse has to stand while it runs. Declared after the
    // voucher and the title, it is also destroyed before them.
    VoucherInUse inUse(voucher, title);
    ReporteVale();
  }

  bool returns_;
  ToolReturnDocument* kind_;
  bool alone_ = false;  // the accepted control's step ends the event
};

// Declares the controls only; RunLoanWindow attaches the data. The columns listed here must match
// its AddLineColumn calls in number and order, seven in either window, or values appear under the
// wrong headers.
ui::WindowModel LoanModel(FormFields& f, bool returns) {
  const auto prompt = [&f](const char* text) { return f.Prompt(text); };
  using ui::Align;
  const auto col = [](const char* header, int width, const char* picture, Align a = Align::Left) {
    ui::Column c = d::Col(header, width, picture, a);
    // A width of 0 hides the column but keeps its place, so the positions stay in line with the
    // data columns.
    c.hidden = width == 0;
    return c;
  };
  std::vector<ui::Column> columns;
  std::vector<ui::Control> editors;
  if (returns) {
    columns = {col("Préstamo", 0, "n_9", Align::Right),  col("Iden.", 40, "n_9", Align::Right),
               col("Descripción", 160, "s50"),           col("F.Promesa", 0, "d06b", Align::Right),
               col("F.Entrega", 48, "d06b", Align::Right), col("", 20, "n_3b", Align::Right),
               col("", 100, "s30")};
    // Positions 5 and 6, the reason's number and its text, share one heading and so have blank
    // headers of their own.
    columns[5].group = columns[6].group = "Motivo de Baja";
    editors = {d::Hidden(d::Entry(kEdReturn, "", "@d06b"), "?EdEntrega"),
               d::Hidden(d::Entry(kEdReason, "", "@n_3b"), "?EdMotivo"),
               d::Hidden(d::Button(kEdReason + 50, "..."), "?EdMotivoBoton")};
  } else {
    columns = {col("Préstamo", 0, "n_9", Align::Right),        col("Iden.", 40, "n_9", Align::Right),
               col("Descripción", 160, "s50"),                 col("Número Económico", 0, "s10"),
               col("F.Promesa", 48, "d06b", Align::Right),     col("Fecha de Entrega", 0, "d06b", Align::Right),
               col("Identificador", 0, "n_3", Align::Right)};
    editors = {d::Hidden(d::Entry(kEdTool, "", "@n_9"), "?EdHerramienta"),
               d::Hidden(d::Button(kEdTool + 50, "..."), "?EdHerramientaBoton"),
               d::Hidden(d::Entry(kEdPromised, "", "@d06b"), "?EdPromesa")};
  }
  std::vector<ui::Control> lines = {d::Sized(d::Named(d::List(kLines, columns), "?Herramientas"), returns ? 390 : 320, 80)};
  const auto button = [](ui::ControlId id, const char* text, const char* name) {
    ui::Control b = d::Named(d::Button(id, text), name);
    // Skips the first character, the & of the shortcut: "&Agrega" gives the tip "Agrega Registro".
    // A text with the & elsewhere would lose a letter and keep the mark.
    b.tip = std::string(text + 1) + " Registro";
    return b;
  };
  // Left out for returns, in step with LineActionStarts and with the zeros RunLoanWindow passes to
  // SetLineButtons.
  if (!returns) lines.push_back(button(kInsert, "&Agrega", "?Herramientas:Agrega"));
  lines.push_back(button(kChange, "&Modifica", "?Herramientas:Modifica"));
  if (!returns) lines.push_back(button(kDelete, "&Elimina", "?Herramientas:Elimina"));
  lines.insert(lines.end(), editors.begin(), editors.end());

  std::vector<ui::Control> notes = Controls({f.Text(kNotes, MPHER.KVL09607).Tip("Observaciones")});
  notes.front() = d::Sized(notes.front(), 260, 40);
  std::vector<ui::Control> header;
  const auto add = [&header](Piece p) {
    for (ui::Control& c : p.controls) header.push_back(std::move(c));
  };
  add(prompt("Préstamo:"));
  add(f.Entry(kLoan, MPHER.KVL09601, "@n_9").Tip("Identificador de Préstamo"));
  add(prompt("Fecha de Captura"));
  add(f.String(kCapture, MPHER.KVL09602, "@d06b"));
  if (returns) add(d::Finder(kCaptureCalendar, "?CalendarioCaptura", "Calendario"));
  add(prompt("Fecha de Promesa:"));
  add(f.Entry(kPromised, MPHER.KVL09603, "@d06b").Tip("Fecha de Promesa de Entrega"));
  // The step is a LoanWindow method, so this model can only be run by a LoanWindow form.
  if (!returns) add(f.Accepted(d::Finder(kCalendar, "?Calendario", "Calendario"), Calls(&LoanWindow::PromiseCalendar)));
  add(prompt("Colaborador:"));
  add(f.Entry(kCollaborator, MPHER.KVL09605, "@n_3")
          .Tip("Identificador del Colaborador")
          .LookUp(Access::KVL01600, KVL01600::PKID_COLABORADOR, "BrowseKVL01500", COL.KVL01602)
          .Button("Busca Colaborador", "?BuscaColaborador", kCollaboratorButton)
          .Shown("@s30", "", kCollaboratorName));
  if (returns) {
    add(prompt("Fecha de Entrega:"));
    add(f.Entry(kReturn, MPHER.KVL09604, "@d06b").Tip("Fecha de Entrega").Accepted(Calls(&LoanWindow::ReturnTyped)));
    add(f.Accepted(d::Finder(kReturnCalendar, "?CalendarioEntrega", "Calendario"), Calls(&LoanWindow::ReturnCalendar)));
  }
  add(prompt("Observaciones"));
  add(notes);

  ui::WindowModel m;
  m.title = returns ? "Devolución de Préstamos" : "Préstamo";
  m.controls = {d::Group(kHeaderGroup, "", std::move(header))};
  for (ui::Control& c : lines) m.controls.push_back(std::move(c));
  m.controls.push_back(d::Button(kOk, "&Acepta", true));
  m.controls.push_back(d::Button(kCancel, "&Cancela"));
  return m;
}

std::vector<FileManager*> LoanWindowTables() {
  return {&*Access::KVL09600, &*Access::KVL09610, &*Access::KVL09620, &*Access::KVL09630,
          &*Access::KVL09500, &*Access::KVL01600, &*Access::KVL00500};
}

void RunLoanWindow(const DocumentTables& tables, bool returns, ToolReturnDocument* kind, const char* procedure) {
  // Declared first, so it is destroyed last and the tables stay open while the window and the form
  // are being taken down.
  OpenTables open(LoanWindowTables());
  FormFields fields(kUnnamed);
  ui::Window window(LoanModel(fields, returns));
  LoanWindow form(tables, returns, kind);
  catalog::StartForm(form, fields, window, {procedure, "Préstamo", kOk, kCancel});
  form.FirstField = returns ? kReturn : kPromised;
  FileManager& lines = form.LineFile(0);
  const auto field = [&lines](storage::FieldName label) { return lines.FieldNumber(label); };
  form.SetLinesList(0, kLines);
  // AddLineColumn is given the field number less one, while the line editors further down are
  // given it as FieldNumber returns it. Mixing the two up would shift a column or an editor to the
  // neighbouring field.
  form.AddLineColumn(0, field(L::KVL09611) - 1, "n_9");
  form.AddLineColumn(0, field(L::KVL09612) - 1, "n_9");
  form.AddLineColumn(0, ToolShows(KVL09500::F::KVL09503));
  // The form is given these editors by reference, so they are kept here until RunHighlighted has
  // returned.
  std::unique_ptr<EditClass> first, second;
  if (returns) {
    form.AddLineColumn(0, field(L::KVL09613) - 1, "d06b");
    form.AddLineColumn(0, field(L::KVL09614) - 1, "d06b");
    form.AddLineColumn(0, field(L::KVL09615) - 1, "n_3b");
    form.AddLineColumn(0, catalog::LineShows(Access::KVL09610, Access::KVL00500, &KVL00500::PKID_MOTIVOBAJA,
                                             {{L::KVL09615, KVL00500::F::KVL00501}}, KVL00500::F::KVL00502));
    // Only the change button exists in this window; 0 stands for the missing insert and delete.
    form.SetLineButtons(0, 0, kChange, 0);
    first = std::make_unique<EditEntryClass>(kEdReturn, ui::Bind(DPHER.KVL09614), field(L::KVL09614), "@d06b");
    second = std::make_unique<ReasonCell>(kEdReason, field(L::KVL09615));
  } else {
    form.AddLineColumn(0, ToolShows(KVL09500::F::KVL09502));
    form.AddLineColumn(0, field(L::KVL09613) - 1, "d06b");
    form.AddLineColumn(0, field(L::KVL09614) - 1, "d06b");
    form.AddLineColumn(0, field(L::KVL09615) - 1, "n_3");
    form.SetLineButtons(0, kInsert, kChange, kDelete);
    auto tool = std::make_unique<ToolCell>(kEdTool, field(L::KVL09612));
    // A new line starts with the loan's promised date.
    tool->Opening = [](ui::Window&) {
      // Only a line with neither date is filled, so reopening one that has its own promised date
      // leaves that date alone.
      if (DPHER.KVL09613 == 0 && DPHER.KVL09614 == 0) DPHER.KVL09613 = MPHER.KVL09603;
      return true;
    };
    // Opening is set while the pointer still has the cell's own type; from here on it is held as a
    // plain EditClass.
    first = std::move(tool);
    second = std::make_unique<EditEntryClass>(kEdPromised, ui::Bind(DPHER.KVL09613), field(L::KVL09613), "@d06b");
  }
  // Added in the order the user goes through them: tool then promised date, or return date then
  // reason.
  form.AddLineEditor(0, *first);
  form.AddLineEditor(0, *second);
  catalog::RunHighlighted(form);
}

}  // namespace

}  // namespace kvl::tools

namespace kvl {

void UpdateKVL09600() { tools::RunLoanWindow(tools::LoanTables(), false, nullptr, "UpdateKVL09600"); }

void CapturaDevolucion() {
  // Supplies the tables and receives the lines as loaded, so it is created before the window runs
  // and lives until it closes.
  tools::ToolReturnDocument kind;
  tools::RunLoanWindow(kind.Tables(), true, &kind, "CapturaDevolucion");
}

namespace {
ui::ProcedureRegistration registerLoan("UpdateKVL09600", UpdateKVL09600);
ui::ProcedureRegistration registerReturn("CapturaDevolucion", CapturaDevolucion);
}  // namespace

}  // namespace kvl
