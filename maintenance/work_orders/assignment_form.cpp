// "Asignación de Recursos": one order's part lines edited in place, its
// header shown. Opening writes nothing; the save writes the part lines (and
// takes out what an unposted line had posted) in one transaction.
#include <string>
#include <vector>

#include "common/articles/articles.h"
#include "common/catalog/catalog.h"
#include "common/catalog/custom_form.h"
#include "common/fleet/equipment_kind.h"
#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "maintenance/work_orders/assignment.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/articles.h"
#include "tables/collaborators.h"
#include "tables/drivers_routes.h"
#include "tables/units.h"
#include "tables/stock.h"
#include "tables/warehouse_movements.h"
#include "tables/work_orders.h"

namespace kvl {

namespace {

namespace d = ui::declare;
using F = KVL09900::F;

enum : ui::ControlId {
  // These two take the document form's own ids, so DocumentForm recognises the buttons.
  kOk = kDocumentOk, kCancel = kDocumentCancel,
  kOrder = 100, kDate, kKind, kEconomic, kEquipment, kCollaborator, kCollaboratorName, kTotal,
  kUnnamed = 300,
};

constexpr const char* kProcedure = "UpdateAsignaRecursos";

// What the form shows and does not store.
struct Shown {
  // Filled by ShowHeader and Retotal and read by the window's controls; none of it goes to a
  // table.
  Str<10> economic;
  Str<30> collaborator;
  Decimal<15, 2> total;
};

const FieldRef kArticleName{Access::KVL05100, KVL05100::F::KVL05103};

// Describes the list of part lines. The article can be keyed by number or by text, so both columns
// and both editors are declared and the setting chooses which pair is seen. Total and stamp have
// columns but no editor: Retotal computes the one, and F8 clears the other.
LineListForm PartLines() {
  const auto description = catalog::LineShows(Access::KVL09900, Access::KVL05100, &KVL05100::PKID_ARTICULO,
                                              {{F::KVL09903, KVL05100::F::KVL05101}, {F::KVL09903A, KVL05100::F::KVL05101A}},
                                              KVL05100::F::KVL05103);
  // The two conditions are exact opposites, so one article column and its editor are shown at a
  // time.
  const auto numeric = [] { return NumericArticleKeys(); };
  const auto alphanumeric = [] { return !NumericArticleKeys(); };
  LineListForm l;
  l.name = "?Lista";
  l.at = {0, 0, 530, 120};
  l.columns = {{"Orden de Mantenimiento", 0, F::KVL09901, "n_9", ui::Align::Right},
               {"Tarea", 0, F::KVL09902, "n_3", ui::Align::Right},
               {"Refacción", 45, F::KVL09903, "n_9", ui::Align::Right, {}, {}, numeric},
               {"Refacción", 65, F::KVL09903A, "s15", ui::Align::Left, {}, {}, alphanumeric},
               {"Descripción", 180, {}, "s50", ui::Align::Left, description},
               {"Cantidad", 48, F::KVL09904, "n-14.3", ui::Align::Right},
               {"Costo Unitario", 48, F::KVL09905, "n-14.2", ui::Align::Right},
               {"Costo Total", 50, F::KVL09906, "n-14.2", ui::Align::Right},
               {"A.A.", 12, F::KVL09907, "n_3", ui::Align::Right}};
  // Each look-up also names the other article key, so that a line holds both keys whichever one
  // was typed.
  l.editors = {{.field = F::KVL09903,
                .picture = "@n_9",
                .lookUp = catalog::LookUpLine({Access::KVL09900, F::KVL09903, Access::KVL05100, &KVL05100::PKID_ARTICULO,
                                               KVL05100::F::KVL05101, "BrowseKVL05100", false,
                                               {{F::KVL09903A, KVL05100::F::KVL05101A}}}),
                .name = "?EdRefaccion",
                .required = true,
                .shownWhen = numeric},
               {.field = F::KVL09903A,
                .picture = "@s15",
                .lookUp = catalog::LookUpLine({Access::KVL09900, F::KVL09903A, Access::KVL05100,
                                               &KVL05100::AKID_ARTICULOALFA, KVL05100::F::KVL05101A, "BrowseKVL05100",
                                               false, {{F::KVL09903, KVL05100::F::KVL05101}}}),
                .name = "?EdRefaccionAlfa",
                .required = true,
                .shownWhen = alphanumeric},
               {.field = F::KVL09904, .picture = "@n-14.3", .name = "?EdCantidad"},
               {.field = F::KVL09905, .picture = "@n-14.2", .name = "?EdCosto"}};
  l.buttons = LineButtons{};
  return l;
}

const DocumentTables& AssignmentTables() {
  static const DocumentTables t = [] {
    DocumentTables d{Relate::KVL09800};
    d.lines = {LineTable{Relate::KVL09900, &KVL09900::FKID_ORDEN}};
    // TakeOut deletes from the movement tables inside the save, so they are named here along with
    // the order and its lines.
    d.further = {Access::KVL05800, Access::KVL05810, Access::KVL05400};
    return d;
  }();
  return t;
}

// Edits the lines in memory and notes each unposting in `unposted_`. The warehouse is left alone
// until SaveWithin, so cancelling the form after F8 leaves the posting as it was.
class AssignmentForm : public DocumentForm {
 public:
  AssignmentForm(const DocumentTables& tables, Shown& shown) : DocumentForm(tables), s_(shown) {
    DeleteLineQuestion = "¿ Está seguro que desea eliminar el registro seleccionado ?";
  }

  int Init() override {
    const BYTE asked = GLOBALREQUEST;
    // Parts are assigned to an order that exists, so inserting and deleting are refused before the
    // base form starts. The request is cleared so that it is not left for the next procedure, and
    // the caller gets Cancelled.
    if (asked == Request::Insert || asked == Request::Delete) {
      Request = OriginalRequest = asked;
      GLOBALREQUEST = 0;
      File().Errors().Throw(asked == Request::Insert ? Msg::InsertIllegal : Msg::DeleteIllegal);
      SetResponse(Response::Cancelled);
      Dead = true;
      return Level::Notify;
    }
    const int level = DocumentForm::Init();
    if (level != Level::Benign) return level;
    Win->SetTitle(Request == Request::View ? "Consulta Asignación de Recursos" : "Asignación de Recursos");
    // The equipment's id is declared in the window but hidden; the economic number stands for it.
    Win->Hide(kEquipment);
    ShowHeader();
    Retotal();
    // Comes after Retotal, so that a total corrected while opening is part of the opening state
    // and not an edit by the user.
    LinesAsOpened();
    if (Request == Request::View) Win->Disable(kOk);
    Win->Display();
    return Level::Benign;
  }

  void SetAlerts() override {
    DocumentForm::SetAlerts();
    // F8 must be alerted for TakeEvent to receive it as an AlertKey event.
    if (Win) Win->Alert(ui::key::F(8));
  }

  int TakeEvent() override {
    if (Win && Win->Current().kind == ui::EventKind::AlertKey && Win->Current().key == ui::key::F(8)) {
      Unpost();
      // The key is used up here and does not reach the base form.
      return Level::Notify;
    }
    return DocumentForm::TakeEvent();
  }

 protected:
  // A posted line is neither changed nor deleted until it is unposted.
  bool LineActionStarts(std::size_t, BYTE request, int n) override {
    // Inserting is free, and a position outside the list is left to the base form. For other lines
    // FetchLine brings line n into RMAN, where a stamp other than 0 means posted.
    if (request == Request::Insert || n < 1 || n > static_cast<int>(Lines().size())) return true;
    if (!FetchLine(n) || RMAN.KVL09907 == 0) return true;
    ui::BEEP();
    return false;
  }
  void LineActionEnded(std::size_t, BYTE, int) override {
    // An insert, change or delete can alter the sum, so it is worked out again from all the lines.
    Retotal();
    Win->Display();
  }

  // The lines are saved first and the postings taken out after, within the same transaction. If a
  // TakeOut fails, the level returned makes the whole save fail, so a line cannot lose its stamp
  // while its movement remains.
  int SaveWithin(SaveFailure& failure) override {
    const int level = DocumentForm::SaveWithin(failure);
    if (level != Level::Benign) return level;
    for (const assignment::Posted& p : unposted_)
      if (!assignment::TakeOut(p, failure)) return Level::Notify;
    return Level::Benign;
  }

 private:
  void ShowHeader() {
    // The kind of equipment decides which catalogue the id is looked up in. An id of 0 gives a
    // blank text without a look-up.
    const bool unit = fleet::KindOfEquipment(EMAN.KVL09805.View()) == fleet::EquipmentKind::Unit;
    s_.economic = EMAN.KVL09806 == 0 ? std::string()
                                     : std::string(text::Truncate(BuscaDescripcion(EMAN.KVL09806, unit ? "KVL03210" : "KVL03310"), 10));
    s_.collaborator = EMAN.KVL09808 == 0 ? std::string() : BuscaDescripcion(EMAN.KVL09808, "KVL01600");
  }

  // Every line's total from its quantity and unit cost, and the form's sum.
  void Retotal() {
    Number sum;
    const int count = static_cast<int>(Lines().size());
    for (int n = 1; n <= count; ++n) {
      if (!FetchLine(n)) continue;
      const Number total = assignment::LineTotal(Number(RMAN.KVL09904), Number(RMAN.KVL09905));
      // Only a line whose total differs is changed, so the others are not marked as edited. A
      // quantity of 3 at 12.50 gives 37.50; if 37.50 is already there, the line is left and still
      // counts in the sum.
      if (Number(RMAN.KVL09906) != total) {
        RMAN.KVL09906 = total;
        ChangeLine(n, Access::KVL09900->Buffer());
      }
      sum = sum + total;
    }
    s_.total = sum;
  }

  // F8 on the selected line: a posted line, once confirmed, is unposted in
  // the form; the save takes its posting out.
  void Unpost() {
    const int n = Win->Selected(LinesList);
    // FetchLine also loads the line into RMAN, which the rest of the method uses. Nothing happens
    // without a selection or on a line not posted.
    if (n < 1 || n > static_cast<int>(Lines().size()) || !FetchLine(n) || RMAN.KVL09907 == 0) return;
    if (ui::MESSAGE(assignment::kUnpostQuestion, "CONFIRMACION", ui::MessageIcon::Exclamation,
                    ui::button::Yes | ui::button::No) != ui::button::Yes)
      return;
    // As posted: a posted line is never edited before it is unposted.
    unposted_.push_back({RMAN.KVL09901, RMAN.KVL09903, std::string(RMAN.KVL09903A.View()), Number(RMAN.KVL09904),
                         Number(RMAN.KVL09906), RMAN.KVL09907});
    // With the stamp at 0, LineActionStarts lets the line be changed or deleted.
    RMAN.KVL09907 = 0;
    ChangeLine(n, Access::KVL09900->Buffer());
    ShowLines();
    Win->Display();
  }

  Shown& s_;
  // Postings to take out on saving, in the order they were unposted. A failed save does not empty
  // the list, so another attempt takes out the same ones.
  std::vector<assignment::Posted> unposted_;
};

// Runs before the form has loaded anything: the controls are tied to the buffers and to `s`, and
// show what is put there later.
ui::WindowModel AssignmentWindow(FormFields& f, Shown& s, const DeclaredLines& lines) {
  const auto prompt = [&f](const std::string& text) { return f.Prompt(text); };
  ui::WindowModel m;
  m.title = "Asignación de Recursos";
  m.at = {0, 0, 550, 240};
  m.controls = Controls({
      d::Sized(f.Group("", {prompt("Orden de Mantenimiento:"), f.String(kOrder, EMAN.KVL09801, "@n_9"),
                            prompt("Fecha de Operación"), f.String(kDate, EMAN.KVL09802, "@d06b"),
                            prompt("Equipo:"), f.String(kKind, fleet::KindShownAsNoun(FieldVar(EMAN.KVL09805)), "@s10"),
                            f.String(kEconomic, s.economic, "@s10").Use("LOC:TXTUNIDAD"),
                            f.String(kEquipment, EMAN.KVL09806, "@n_6"),
                            prompt("Colaborador:"), f.String(kCollaborator, EMAN.KVL09808, "@n_3b"),
                            f.String(kCollaboratorName, s.collaborator, "@s30").Use(KVL01600::F::KVL01602)}),
               530),
  });
  // Declared between the header and the total, so the list takes that place in the order of the
  // controls.
  lines.Declare(m);
  for (ui::Control c : Controls({prompt("COSTO TOTAL:"), f.String(kTotal, s.total, "@n-14.2").Use("LOC:TOTAL")}))
    m.controls.push_back(std::move(c));
  m.controls.push_back(d::Button(kOk, "&Acepta", true));
  m.controls.push_back(d::Button(kCancel, "&Cancela"));
  return m;
}

}  // namespace

void UpdateAsignaRecursos() {
  static const std::vector<LineListForm> forms = {PartLines()};
  // Declared ahead of the window and the form because both refer to it, and so destroyed after
  // them. The form comes last and is the first to go, while its window and tables are still open.
  Shown shown;
  FormFields fields(kUnnamed);
  DeclaredLines lines(forms);
  ui::Window window(AssignmentWindow(fields, shown, lines));
  OpenTables open({Access::KVL09900, Access::KVL05000, Access::KVL05100, Access::KVL05700, Access::KVL05710,
                   Access::KVL05800, Access::KVL05810, Access::KVL05820, Access::KVL05830, Access::KVL05400,
                   Access::KVL01600, Access::KVL03210, Access::KVL03310});
  AssignmentForm form(AssignmentTables(), shown);
  catalog::StartForm(form, fields, window, {kProcedure, "Asignación de Recursos", kOk, kCancel});
  // The lines are attached after StartForm has joined form, fields and window, and before the form
  // runs.
  lines.Attach(form);
  catalog::RunWithLines(form);
}

namespace {
// Registers the procedure under its name during program start, so it can be started by name.
ui::ProcedureRegistration registration(kProcedure, UpdateAsignaRecursos);
}  // namespace

}  // namespace kvl
