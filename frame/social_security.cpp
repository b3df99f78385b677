/*
 * Edits one social-security branch together with the list of its rates, in a single form.
 * UpdateKVL07500 describes the window, binds the header entries to the RIMS buffer and the rate
 * cells to DIMS, and hands both to a BranchForm, which leaves the storing to DocumentForm and adds
 * the buttons, the colours and the saving notice. RuleCell keeps a rate row from being taken while
 * a required value is missing. The rates table is opened before the form and closed after it.
 */
#include "frame/social_security.h"

#include <functional>

#include "frame/kvlven.h"
#include "tables/payroll.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/eip.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/core/picture.h"
#include "runtime/ui/declare.h"

namespace kvl {

namespace {

namespace d = ui::declare;

enum : ui::ControlId {
  // The prompts in UpdateKVL07500 use the literal numbers 1, 3 and 7, so a new control must avoid
  // those as well as the ones named here.
  kId = 2, kName = 4, kAbsences = 5, kDisabilities = 6, kQuota = 8, kRates = 10,
  kAdd = 11, kChange = 12, kDelete = 13, kOk = 14, kCancel = 15,
  kEdFrom = 20, kEdTo = 21, kEdSurplus = 22, kEdPercent = 23, kEdCap = 24,
  kUnnamed = 30,
};

constexpr ui::Colour kText = ui::Rgb(0, 0, 160);
constexpr ui::Colour kBack = ui::Rgb(238, 242, 255);

// A rate cell with a rule: while the rule is broken the cell keeps the
// focus, and the row cannot be taken.
class RuleCell : public EditEntryClass {
 public:
  // The base is given column 0 for now; the real column is set just before the cell is added to
  // the form.
  RuleCell(ui::ControlId control, ui::Binding binding, std::string picture, std::function<bool()> rule)
      : EditEntryClass(control, std::move(binding), 0, std::move(picture)), rule_(std::move(rule)) {}

  // The base takes the entry first because the rules read the bound DIMS field, not the text on
  // the screen. A cell without a rule accepts whatever the base accepts.
  bool Take(ui::Window& w) override { return EditEntryClass::Take(w) && (!rule_ || rule_()); }

  bool TakeEvent(ui::Window& w, const ui::Event& e) override {
    // Returning false leaves the event to the usual handling: that covers other events, other
    // controls and a value that passed. Only a refused value is consumed here, with a beep and the
    // focus put back.
    if (e.kind != ui::EventKind::Accepted || e.control != Control || Take(w)) return false;
    ui::BEEP();
    w.Select(Control);  // leaving is refused
    return true;
  }

 private:
  std::function<bool()> rule_;
};

struct BranchForm : DocumentForm {
  using DocumentForm::DocumentForm;

  // Every cell in the list's colours, the selected row with them swapped.
  void Paint() {
    // Runs after every event, so it must be cheap when nothing is new: cells already in kText are
    // taken as painted, and the list is written back only if some cell was not. Rows the form has
    // filled again arrive in other colours and are caught by the same test.
    std::vector<ui::ListRow> rows = Win->Rows(kRates);
    bool changed = false;
    for (ui::ListRow& r : rows)
      for (ui::Cell& c : r.cells)
        if (c.textColour != kText) {
          c.textColour = kText;
          c.background = kBack;
          c.selectedText = kBack;
          c.selectedBackground = kText;
          changed = true;
        }
    if (!changed) return;
    // The selection is read before the rows are replaced and set again afterwards, so repainting
    // does not move the user off his row; 0 means no row was selected.
    const int selected = Win->Selected(kRates);
    Win->SetRows(kRates, std::move(rows));
    if (selected > 0) Win->Set(kRates, ui::Prop::Selected, std::int64_t{selected});
  }

  int Init() override {
    // Copied before the base runs, so the test below does not depend on what Init leaves in the
    // global.
    const BYTE request = GLOBALREQUEST;
    const int level = DocumentForm::Init();
    if (level != Level::Benign) return level;
    // The rates are linked by the branch id: it is not changed once stored.
    if (request == Request::Change) Win->Set(kId, ui::Prop::ReadOnly, true);
    Paint();
    return level;
  }

  int TakeEvent() override {
    const int level = DocumentForm::TakeEvent();
    // The event just handled may have closed the window, and then there is no list left to paint.
    if (Win && Win->IsOpen()) Paint();
    return level;
  }

  // A rate button ends the event (a viewed branch's does nothing more).
  int TakeAccepted() override {
    // Cleared before the base calls the button's handler, which sets it. If it is set afterwards
    // the answer becomes Notify in place of the base's level; for other controls the base's level
    // passes through.
    alone_ = false;
    const int level = DocumentForm::TakeAccepted();
    return alone_ ? Level::Notify : level;
  }

  // The rate buttons: a new rate, the selected one changed or deleted.
  void AddPressed() {
    // Set before the viewing test, so that the button ends the event even when it does nothing.
    alone_ = true;
    if (Request == Request::View) return;
    // Brings what is typed on the window into the bound fields before a line is edited. Row 0 then
    // asks for a new rate, while changing and deleting pass a row from 1 up.
    Win->Update();
    EditLine(0);
  }
  void ChangePressed() {
    alone_ = true;
    if (Request == Request::View) return;
    Win->Update();
    if (const int row = Win->Selected(kRates); row > 0) EditLine(row);
  }
  void DeletePressed() {
    alone_ = true;
    if (Request == Request::View) return;
    Win->Update();
    // With no rate selected the row is 0 and the button has no effect.
    if (const int row = Win->Selected(kRates); row > 0) DeleteLine(row);
  }

  int SaveRecord() override {
    ui::WindowModel m;
    m.controls = {d::String(1, "Grabando...")};
    ui::Window saving(m);
    // The notice only frames the base's work: it is closed whether or not the record was stored,
    // and the result goes back unchanged.
    saving.Open();
    const int level = DocumentForm::SaveRecord();
    saving.Close();
    return level;
  }

  bool alone_ = false;  // the accepted control's step ends the event
};

}  // namespace

void UpdateKVL07500() {
  FormFields f(kUnnamed);
  ui::WindowModel m;
  ui::Column idCol = d::Col("Id_Ramo", 0, "n_3");
  idCol.hidden = true;
  ui::Column from = d::Col("", 40, "d6b"), to = d::Col("", 40, "d6B");
  from.group = to.group = "Periodo de Vigencia";
  m.controls = {
      d::Prompt(1, "Identificador:"), d::Entry(kId, FieldRef(KVL07500::F::KVL07501).Use(), "@n_3"),
      d::Prompt(3, "Ramo del IMSS:"), d::Entry(kName, FieldRef(KVL07500::F::KVL07502).Use(), "@s50"),
      d::Check(kAbsences, "¿ Considera Faltas ?", FieldRef(KVL07500::F::KVL07503).Use()),
      d::Check(kDisabilities, "¿ Considera Incapacidades ?", FieldRef(KVL07500::F::KVL07504).Use()),
      d::Prompt(7, "Tipo de Cuota:"), d::DropList(kQuota, FieldRef(KVL07500::F::KVL07505).Use(), {"Patrón", "Trabajador"}),
      // The rates below the header's five rows.
      d::At(d::List(kRates, {idCol, from, to, d::Col("Excedente", 40, "n_3b"), d::Col("Porcentaje", 50, "N10.6"),
                             d::Col("Tope", 30, "n02")},
                    "?List"),
            0, 88, 220, 80),
      f.Accepted(d::Button(kAdd, "&Agrega"), Calls(&BranchForm::AddPressed), WhileViewing),
      f.Accepted(d::Button(kChange, "&Modifica"), Calls(&BranchForm::ChangePressed), WhileViewing),
      f.Accepted(d::Button(kDelete, "&Elimina"), Calls(&BranchForm::DeletePressed), WhileViewing),
      d::Button(kOk, "&Acepta", true), d::Button(kCancel, "&Cancela"),
      d::Hidden(d::Entry(kEdFrom, "", "@d6b"), "?EdDesde"), d::Hidden(d::Entry(kEdTo, "", "@d6B"), "?EdHasta"),
      d::Hidden(d::Entry(kEdSurplus, "", "@n_3b"), "?EdExcedente"),
      d::Hidden(d::Entry(kEdPercent, "", "@N10.6"), "?EdPorcentaje"), d::Hidden(d::Entry(kEdCap, "", "@n02"), "?EdTope")};
  const std::pair<ui::ControlId, const char*> tips[] = {{kId, "Identificador del Ramo del IMSS"},
                                                         {kName, "Descripción del Ramo del IMSS"},
                                                         {kQuota, "Tipo de Cuota"},
                                                         {kAdd, "Agrega Registro"},
                                                         {kChange, "Modifica Registro"},
                                                         {kDelete, "Elimina Registro"}};
  // The result of the search is used without a test, so every id in the tips must be among the
  // controls above. The tips are set before the window is made from the model.
  for (const auto& [id, tip] : tips) ui::FindControl(m.controls, id)->tip = tip;
  ui::Window window(m);
  window.Use(kId, ui::Bind(RIMS.KVL07501));
  window.Use(kName, ui::Bind(RIMS.KVL07502));
  window.Use(kAbsences, ui::Bind(RIMS.KVL07503));
  window.Use(kDisabilities, ui::Bind(RIMS.KVL07504));
  window.Use(kQuota, ui::Bind(RIMS.KVL07505));

  Relate::KVL07510->Open();
  {
    // The inner block makes the form end before the rates table it works on is closed.
    BranchForm form(*Relate::KVL07500, *Relate::KVL07510, KVL07510::FKID_RAMO, {{0, 0}});
    form.Win = &window;
    form.Errors = KvlVenLoad().GlobalErrors();
    form.Entity = "Ramos del IMSS";
    form.ProcedureName = "UpdateKVL07500";
    form.OkControl = kOk;
    form.CancelControl = kCancel;
    form.FirstField = kName;
    f.Attach(window, form);
    form.LinesList = kRates;
    form.AsksForLines = true;  // changed rates ask as a changed header does
    FileManager& header = *Access::KVL07500;
    for (auto [control, field] : {std::pair{kId, KVL07500::F::KVL07501}, {kName, KVL07500::F::KVL07502}, {kAbsences, KVL07500::F::KVL07503},
                                  {kDisabilities, KVL07500::F::KVL07504}, {kQuota, KVL07500::F::KVL07505}})
      form.AddField(control, header.FieldNumber(field), true, true);
    FileManager& rates = form.LineFile();
    // Field numbers count from 1 and line columns from 0, hence the - 1. The columns must be added
    // in the order of the list's own columns, starting with the hidden branch id.
    form.AddLineColumn(rates.FieldNumber(KVL07510::F::KVL07511) - 1, "n_3");
    form.AddLineColumn(rates.FieldNumber(KVL07510::F::KVL07512) - 1, "d6b");
    form.AddLineColumn(rates.FieldNumber(KVL07510::F::KVL07513) - 1, "d6B");
    form.AddLineColumn(rates.FieldNumber(KVL07510::F::KVL07514) - 1, "n_3b");
    // Formatted by hand to add the sign after the number: a stored 0.375 is shown as 0.375000%.
    // The editor for this column works on the bare number.
    form.AddLineColumn([](const void* line) {
      return Format(static_cast<const KVL07510*>(line)->KVL07515, Picture::Of("N10.6")) + "%";
    });
    form.AddLineColumn(rates.FieldNumber(KVL07510::F::KVL07516) - 1, "n02");
    // A rate needs a starting date, a percentage and a cap, all different from zero. The end date
    // and the surplus have no rule, so a row with surplus 0, percentage 0.25 and cap 25 is
    // accepted.
    RuleCell fromCell(kEdFrom, ui::Bind(DIMS.KVL07512), "@d6b", [] { return DIMS.KVL07512 != 0; });
    RuleCell toCell(kEdTo, ui::Bind(DIMS.KVL07513), "@d6B", nullptr);
    RuleCell surplusCell(kEdSurplus, ui::Bind(DIMS.KVL07514), "@n_3b", nullptr);
    RuleCell percentCell(kEdPercent, ui::Bind(DIMS.KVL07515), "@N10.6", [] { return !DIMS.KVL07515.IsZero(); });
    RuleCell capCell(kEdCap, ui::Bind(DIMS.KVL07516), "@n02", [] { return DIMS.KVL07516 != 0; });
    // Over the columns after the hidden id, in their order.
    int column = 1;
    for (EditClass* e : std::initializer_list<EditClass*>{&fromCell, &toCell, &surplusCell, &percentCell, &capCell}) {
      // Raised before use, so the starting date gets column 2 and the cap column 6; column 1 is
      // the hidden id. A cell added out of order would edit another column's value.
      e->Column = ++column;
      form.AddLineEditor(*e);
    }
    form.Run();
  }
  Relate::KVL07510->Close();
}

}  // namespace kvl
