// The journal entry form: a journal's header and its lines, each line's
// account entered by levels as the company's account structure lays them
// out.
#include "common/journals/journal_form.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "common/catalog/custom_form.h"
#include "common/journals/journal_rules.h"
#include "common/kvlcom.h"
#include "tables/control.h"
#include "tables/journals.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/eip.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"

namespace kvl {

namespace {

namespace d = ui::declare;

enum : ui::ControlId {
  // The five level editors take consecutive ids from kEdLevels, 210 to 214, computed as kEdLevels
  // + i, so that range must stay free.
  kOk = 1, kCancel = 2,
  kType = 100, kNumber, kAccountingType, kAccountingNumber, kDate, kConcept, kTransferred, kDebits, kCredits,
  kDifference,
  kLines = 200, kInsert, kChange, kDelete, kEdLevels = 210, kEdDescription = 220, kEdReference, kEdDebit, kEdCredit,
  kUnnamed = 300,
};

constexpr const char* kAmount = "@n-17.2b";
// The same picture as kAmount without the "@": list columns are given pictures in this form,
// entries with the sign.
constexpr const char* kAmountCell = "n-17.2b";

// What the editors of one line share: the structure read as the form
// opened and the levels of the line edited.
struct LineEdit {
  AccountStructure structure;
  journals::LineAccount account;
  // Borrowed pointers to editors owned by UpdateKVL01880. Locks and AmountLocks follow them
  // without a test, so all must be set before the form runs.
  std::array<EditClass*, 5> levels{};
  EditClass *debit = nullptr, *credit = nullptr;

  // Gives the five separate level fields of the line buffer as one zero-based array. It returns a
  // reference into the buffer, so assigning to the result changes the line itself.
  static ULONG& Level(std::size_t i) {
    static_assert(sizeof(DCPOL.KVL018941) == sizeof(ULONG));
    ULONG* const fields[] = {&DCPOL.KVL018941, &DCPOL.KVL018942, &DCPOL.KVL018943, &DCPOL.KVL018944, &DCPOL.KVL018945};
    return *fields[i];
  }
  // Copies the levels and the trimmed code but not account.closed, which therefore carries over
  // from one call to the next until the first level cell resets it.
  void Read() {
    for (std::size_t i = 0; i < 5; ++i) account.levels[i] = Level(i);
    account.code = std::string(text::Clip(DCPOL.KVL01894.View()));
  }
  void Write() {
    for (std::size_t i = 0; i < 5; ++i) Level(i) = account.levels[i];
    DCPOL.KVL01894 = account.code;
  }
  // The level editors enabled as the rules leave them, showing the levels.
  void Locks(ui::Window& w) {
    for (std::size_t i = 0; i < 5; ++i) {
      // The rules count levels from 1 and the array from 0, hence i + 1.
      w.Set(levels[i]->Control, ui::Prop::Disable, !journals::LevelEditable(account, static_cast<int>(i + 1), structure));
      levels[i]->Refresh(w);
    }
  }
  // A line has a debit or a credit: the other stays closed while one is set.
  void AmountLocks(ui::Window& w) const {
    // With a debit of 150.00 and no credit, the credit closes and the debit stays open; clearing
    // the debit to zero opens both again.
    w.Set(debit->Control, ui::Prop::Disable, !DCPOL.KVL01898.IsZero());
    w.Set(credit->Control, ui::Prop::Disable, !DCPOL.KVL01897.IsZero());
  }
};

// Edits one account level. The cell is bound straight to the line buffer, while the rules work on
// edit_.account, so each step reads the buffer into the account, applies a rule and writes the
// result back. All five cells share one LineEdit, which is how accepting one level can change the
// others.
class LevelCell : public EditEntryClass {
 public:
  LevelCell(LineEdit& edit, int level, ui::ControlId control, int field)
      : EditEntryClass(control, ui::Bind(LineEdit::Level(static_cast<std::size_t>(level - 1))), field, "@n_5b"),
        edit_(edit), level_(level) {}

  void Show(ui::Window& w, ui::CellPlace at) override {
    EditEntryClass::Show(w, at);
    // Showing the first level prepares the account for the line being edited: the closed state
    // left by the previous line is dropped before the buffer is read. One cell does this for all
    // five, so what OpenLevelOne sets is not redone by each.
    if (level_ == 1) {
      edit_.account.closed = {};
      edit_.Read();
      journals::OpenLevelOne(edit_.account, edit_.structure);
      edit_.Write();
    }
    w.Set(Control, ui::Prop::Disable,
          !journals::LevelEditable(edit_.account, level_, edit_.structure));
  }

  bool Leave(ui::Window& w) override {
    if (!Take(w)) return false;
    // Take has put the typed value in the buffer, so Read brings it into the account before the
    // rule judges it.
    edit_.Read();
    if (!journals::AcceptLevel(edit_.account, level_, LineEdit::Level(static_cast<std::size_t>(level_ - 1)),
                               edit_.structure)) {
      // A refusal keeps the cursor in the cell and skips Write, so nothing AcceptLevel did to the
      // account reaches the buffer.
      ui::BEEP();
      return false;
    }
    // Write precedes Locks because Locks refreshes the editors, and they show the buffer's fields
    // rather than the account.
    edit_.Write();
    edit_.Locks(w);
    return true;
  }

 private:
  LineEdit& edit_;
  int level_;
};

// The description may not stay blank.
class DescriptionCell : public EditEntryClass {
 public:
  using EditEntryClass::EditEntryClass;
  // The base class takes the text first, since the blank test looks at the buffer and not at the
  // screen. Leave goes through the same test, so moving off the cell is refused too.
  bool Take(ui::Window& w) override {
    if (!EditEntryClass::Take(w)) return false;
    if (!DCPOL.KVL01895.Blank()) return true;
    ui::BEEP();
    return false;
  }
  bool Leave(ui::Window& w) override { return Take(w); }
};

// Refreshes the debit and credit locks both when shown and when left: the first sets them for the
// line just opened, the second after an amount was typed or cleared.
class AmountCell : public EditEntryClass {
 public:
  AmountCell(LineEdit& edit, ui::ControlId control, ui::Binding binding, int field)
      : EditEntryClass(control, std::move(binding), field, kAmount), edit_(edit) {}
  void Show(ui::Window& w, ui::CellPlace at) override {
    EditEntryClass::Show(w, at);
    edit_.AmountLocks(w);
  }
  bool Leave(ui::Window& w) override {
    if (!Take(w)) return false;
    edit_.AmountLocks(w);
    return true;
  }

 private:
  LineEdit& edit_;
};

// The difference has no field in the journal's table, so it lives here, shared by the window's
// control and the form that computes it.
struct Shown {
  Decimal<15, 2> difference;
};

class JournalForm : public DocumentForm {
 public:
  JournalForm(LineEdit& edit, Shown& shown)
      : DocumentForm(journals::JournalTables()), edit_(edit), shown_(shown) {
    AsksForLines = true;
  }

  int Init() override {
    // Read ahead of the base Init so that the structure is ready before any line is edited; a
    // deletion leaves it default-built.
    if (GLOBALREQUEST != Request::Delete) edit_.structure = ReadAccountStructure(AccountStructureFile());
    const int level = DocumentForm::Init();
    // A deletion goes no further, so the title, the buttons and the totals are left to the base
    // class here.
    if (level != Level::Benign || Request == Request::Delete) return level;
    if (Request == Request::Insert) Win->SetTitle("Agrega Póliza");
    else if (Request == Request::Change) Win->SetTitle("Modifica Póliza");
    // Covers a transferred journal too, since UpdateKVL01880 turns its Change into View.
    if (Request == Request::View)
      for (ui::ControlId c : {kInsert, kChange, kDelete}) Win->Disable(c);
    Totals();
    return Level::Benign;
  }

  int TakeEvent() override {
    const int level = DocumentForm::TakeEvent();
    // The event just handled may have closed the window, and Totals may display it, so it is
    // tested first.
    if (Win && Win->IsOpen()) Totals();
    return level;
  }

 private:
  // The header's totals and their difference follow the lines.
  void Totals() {
    // Sums the form's own lines in memory, so lines not yet saved count. Lines of 100.00 debit and
    // 40.00 credit give totals of 100.00 and 40.00 and a difference of 60.00.
    Number debits, credits;
    for (const Line& l : Lines()) {
      const auto* line = static_cast<const KVL01890*>(l.record.data());
      debits = debits + Number(line->KVL01897);
      credits = credits + Number(line->KVL01898);
    }
    // The old values are kept so that the window is redrawn only on a change; this runs after
    // every event. The comparison reads the fields back after assigning, so it sees what they
    // actually hold and not the raw sums.
    const Number before = Number(MCPOL.KVL01885), beforeCredits = Number(MCPOL.KVL01886);
    const Number beforeDifference = Number(shown_.difference);
    (void)MCPOL.KVL01885.Assign(debits);
    (void)MCPOL.KVL01886.Assign(credits);
    (void)shown_.difference.Assign(debits - credits);
    if (!(before == Number(MCPOL.KVL01885)) || !(beforeCredits == Number(MCPOL.KVL01886)) ||
        !(beforeDifference == Number(shown_.difference)))
      Win->Display();
  }

  LineEdit& edit_;
  Shown& shown_;
};

ui::WindowModel Window(FormFields& f, Shown& s) {
  auto prompt = [&f](const char* text) { return f.Prompt(text); };
  // These thirteen columns must stay in the order of the AddLineColumn calls in UpdateKVL01880,
  // which supply the data by position.
  std::vector<ui::Column> columns = {d::Col("Ti´po de Póliza", 30, "s2"), d::Col("Consecutivo", 34, "n_6", ui::Align::Right),
                                     d::Col("Rengón", 24, "n_3", ui::Align::Right), d::Col("Cuenta", 80, "s20")};
  for (int i = 0; i < 5; ++i) {
    ui::Column level = d::Col("Nivel " + std::to_string(i + 1), 28, "n_5b", ui::Align::Right);
    level.group = "Cuenta Contable";
    columns.push_back(level);
  }
  for (ui::Column c : {d::Col("Descripción", 140, "s40"), d::Col("Refer.", 30, "s7"),
                       d::Col("Cargo", 60, kAmountCell, ui::Align::Right), d::Col("Abono", 60, kAmountCell, ui::Align::Right)})
    columns.push_back(c);
  // The editors are declared hidden and without a binding; the edit classes made in UpdateKVL01880
  // take them over by control id.
  std::vector<ui::Control> editors;
  for (int i = 0; i < 5; ++i)
    editors.push_back(d::Hidden(d::Entry(static_cast<ui::ControlId>(kEdLevels + i), "", "@n_5b"),
                                "?EdNivel" + std::to_string(i + 1)));
  editors.push_back(d::Hidden(d::Entry(kEdDescription, "", "@s40"), "?EdDescripcion"));
  editors.push_back(d::Hidden(d::Entry(kEdReference, "", "@s7"), "?EdReferencia"));
  editors.push_back(d::Hidden(d::Entry(kEdDebit, "", kAmount), "?EdCargo"));
  editors.push_back(d::Hidden(d::Entry(kEdCredit, "", kAmount), "?EdAbono"));

  ui::WindowModel m;
  m.title = "UpdateKVL01880";
  m.controls = Controls(
      {prompt("Póliza de Ligas:"), f.Entry(kType, MCPOL.KVL01881, "@s2").Tip("Tipo de Póliza de Ligas"),
       f.Entry(kNumber, MCPOL.KVL01882, "@n_6").Tip("Consecutivo de Poliza de Ligas"), prompt("Póliza Contable:"),
       f.Entry(kAccountingType, MCPOL.KVL01888, "@s2").Tip("Tipo de Póliza Contable"),
       f.Entry(kAccountingNumber, MCPOL.KVL01889, "@n_6").Tip("Consecutivo Contable"), prompt("Fecha:"),
       f.Entry(kDate, MCPOL.KVL01883, "@d06b").Tip("Fecha de la Póliza"), prompt("Concepto:"),
       f.Entry(kConcept, MCPOL.KVL01884, "@s40"),
       f.Check(kTransferred, "¿ Transferida ?", MCPOL.KVL01887).Tip("¿ Transferida en TXT ?"),
       prompt("Total de Cargos:"), f.Entry(kDebits, MCPOL.KVL01885, kAmount), prompt("Total de Créditos:"),
       f.Entry(kCredits, MCPOL.KVL01886, kAmount), prompt("Diferencia:"),
       f.String(kDifference, s.difference, kAmount).Use("LOC:DIFERENCIA")});
  m.controls.push_back(d::List(kLines, columns, "?Partidas"));
  m.controls.push_back(d::Named(d::Button(kInsert, "&Insert"), "?Insert"));
  m.controls.push_back(d::Named(d::Button(kChange, "&Change"), "?Change"));
  m.controls.push_back(d::Named(d::Button(kDelete, "&Delete"), "?Delete"));
  m.controls.insert(m.controls.end(), editors.begin(), editors.end());
  m.controls.push_back(d::Button(kOk, "&Acepta", true));
  m.controls.push_back(d::Button(kCancel, "&Cancela"));
  return m;
}

// The stored journal of the buffer's type and number, read again: what
// the list showed may be older than what another station did since.
bool Transferred() {
  FileManager& journals = *Access::KVL01880;
  // The fetch takes its key from the buffer and reads into it. A row found stays there, so the
  // form opens on the stored values; a row not found brings back the copy, and the answer is
  // false.
  const RecordCopy shown = journals.SaveBuffer();
  const bool found = journals.TryFetch(KVL01880::PKID_POLIZA) == Level::Benign;
  const bool transferred = found && MCPOL.KVL01887 != 0;
  if (!found) journals.RestoreBuffer(shown);
  return transferred;
}

}  // namespace

namespace journals {
const DocumentTables& JournalTables() {
  // Built on the first call and kept for the life of the program, so callers may hold the
  // reference.
  static const DocumentTables t = [] {
    DocumentTables d{Relate::KVL01880};
    d.lines = {LineTable{Relate::KVL01890, &KVL01890::PKPOLIZA}};
    return d;
  }();
  return t;
}
}  // namespace journals

void UpdateKVL01880() {
  // Opened before Transferred reads the journal and held until the procedure ends, including the
  // early return below.
  OpenTables open({&*Access::KVL01880, &*Access::KVL01890, &*Access::KVL00000});
  // A journal already transferred is only shown: the accounting product
  // holds it as it was sent.
  if (GLOBALREQUEST == Request::Change || GLOBALREQUEST == Request::Delete) {
    if (Transferred()) {
      if (GLOBALREQUEST == Request::Delete) {
        ui::MESSAGE(journals::kTransferredRefused, "A V I S O", ui::MessageIcon::Exclamation);
        // Tells the caller that nothing was deleted, as no form runs to set a response.
        GLOBALRESPONSE = Response::Cancelled;
        return;
      }
      GLOBALREQUEST = Request::View;
    }
  }
  // The form keeps references to shown and edit, and the window shows a field of shown, so both
  // are declared first and outlive them.
  Shown shown;
  LineEdit edit;
  FormFields fields(kUnnamed);
  ui::Window window(Window(fields, shown));
  JournalForm form(edit, shown);
  catalog::StartForm(form, fields, window, {"UpdateKVL01880", "Póliza", kOk, kCancel});
  form.FirstField = kType;
  form.SavingText = "Grabando ...";
  form.DeleteLineQuestion = "¿ Esta seguro que desea eliminar el registro ?";

  FileManager& lines = form.LineFile();
  const auto field = [&lines](storage::FieldName label) { return lines.FieldNumber(label); };
  form.SetLinesList(0, kLines);
  for (const auto& [label, picture] : std::vector<std::pair<storage::FieldName, const char*>>{
           {KVL01890::F::KVL01891, "s2"}, {KVL01890::F::KVL01892, "n_6"}, {KVL01890::F::KVL01893, "n_3"}, {KVL01890::F::KVL01894, "s20"},
           {KVL01890::F::KVL018941, "n_5b"}, {KVL01890::F::KVL018942, "n_5b"}, {KVL01890::F::KVL018943, "n_5b"}, {KVL01890::F::KVL018944, "n_5b"},
           {KVL01890::F::KVL018945, "n_5b"}, {KVL01890::F::KVL01895, "s40"}, {KVL01890::F::KVL01896, "s7"}, {KVL01890::F::KVL01897, kAmountCell},
           {KVL01890::F::KVL01898, kAmountCell}})
    form.AddLineColumn(0, field(label) - 1, picture);
  form.SetLineButtons(0, kInsert, kChange, kDelete);
  // Owns the editors; the form and edit only refer to them, so the vector has to live until Run
  // returns.
  std::vector<std::unique_ptr<EditClass>> editors;
  const storage::FieldId levelFields[] = {KVL01890::F::KVL018941, KVL01890::F::KVL018942, KVL01890::F::KVL018943, KVL01890::F::KVL018944, KVL01890::F::KVL018945};
  for (int i = 0; i < 5; ++i) {
    editors.push_back(std::make_unique<LevelCell>(edit, i + 1, static_cast<ui::ControlId>(kEdLevels + i),
                                                  field(levelFields[i])));
    edit.levels[static_cast<std::size_t>(i)] = editors.back().get();
  }
  editors.push_back(std::make_unique<DescriptionCell>(kEdDescription, ui::Bind(DCPOL.KVL01895), field(KVL01890::F::KVL01895), "@s40"));
  editors.push_back(std::make_unique<EditEntryClass>(kEdReference, ui::Bind(DCPOL.KVL01896), field(KVL01890::F::KVL01896), "@s7"));
  editors.push_back(std::make_unique<AmountCell>(edit, kEdDebit, ui::Bind(DCPOL.KVL01897), field(KVL01890::F::KVL01897)));
  edit.debit = editors.back().get();
  editors.push_back(std::make_unique<AmountCell>(edit, kEdCredit, ui::Bind(DCPOL.KVL01898), field(KVL01890::F::KVL01898)));
  edit.credit = editors.back().get();
  // Added in the order built: the levels from 1 to 5, description, reference, debit and credit.
  for (const auto& e : editors) form.AddLineEditor(0, *e);
  form.Run();
}

namespace {
// Registers the procedure under its name during static initialization, before any call by that
// name.
ui::ProcedureRegistration registerForm("UpdateKVL01880", UpdateKVL01880);
}  // namespace

}  // namespace kvl
