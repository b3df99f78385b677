// The charge and credit line forms of a remittance or provisional ticket:
// one form, four tables. The line is edited in its table's buffer only and
// handed back to the paper's form, which keeps it with the document until
// the paper is saved. A type of the nature the form refuses is cleared; a
// charge line's final balance follows its amount; a credit line carries
// the authoriser and observations of the authorisation that allowed it.
#include <string>

#include "common/catalog/custom_form.h"
#include "runtime/abc/browse/form.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/window.h"
#include "tables/taxi_receipts.h"
#include "tables/taxis.h"
#include "taxis/credit_lines.h"
#include "taxis/paper_form.h"
#include "taxis/taxi_reports.h"

namespace kvl::taxis {

namespace {

namespace d = ui::declare;

// A line's amounts: sign, thousands and two decimals in 14 positions.
constexpr const char* kLineAmount = "@n-14.2";

// The button and field identifiers are passed to the catalog helpers and to Win->Select, so each
// must stay distinct within the window. Controls without a name of their own are given to
// FormFields from 600 upwards, clear of the named ones.
enum : ui::ControlId {
  kOk = 10, kCancel,
  kNumber = 100, kType, kTypeButton, kTypeName, kInitial, kAmount, kFinal, kAuthoriser, kNotes,
  kUnnamed = 600,
};

// The fields of one line table's buffer.
struct LineFields {
  // The members are references into the table's own buffer, so assigning through them changes the
  // record the form shows, and a copy of the struct still points at that same buffer.
  RelationManager& table;
  ULONG& number;
  ULONG& type;
  Decimal<11, 2>&initial, &amount, &final_;
  ULONG& authoriser;
  Str<1000>& notes;
};

class LineForm : public FormManager {
 public:
  // The form keeps its own copy of the field references, so TypeTaken and AmountTaken work on the
  // buffer that EditPaperLine loaded before creating it.
  LineForm(Paper paper, bool charge, LineFields fields)
      : FormManager(fields.table), paper_(paper), charge_(charge), f_(fields) {
    InMemory = true;
  }

  int Init() override {
    const int level = FormManager::Init();
    if (level != Level::Benign) return level;
    const std::string words = std::string(charge_ ? "Cargos" : "Créditos") +
                              (paper_ == Paper::Remittance ? " de Remisiones" : " de Tickets");
    // StartForm is given the plain wording for the other requests; viewing puts its own title over
    // it.
    if (Request == Request::View) Win->SetTitle("Consulta " + words);
    Win->Display();
    return Level::Benign;
  }

  // Both field steps run again here, so a line can't complete with an unchecked type or an old
  // balance even if neither field raised its own event. A type of zero, left empty or cleared by
  // TypeTaken, keeps the form open.
  int TakeCompleted() override {
    if (Request != Request::View) {
      Update();
      TypeTaken();
      if (f_.type == 0) return Level::Notify;
      AmountTaken();
    }
    return FormManager::TakeCompleted();
  }

  void TypeTaken() {
    Update();
    // An empty text means the type suits the nature of the line. Otherwise the type goes back to
    // zero, which is also what stops TakeCompleted.
    const std::string refusal = NatureRefusal(charge_, f_.type);
    if (!refusal.empty()) {
      ui::MESSAGE(refusal, kNotice, ui::MessageIcon::Asterisk);
      f_.type = 0;
      // The look-ups are fetched again so that the description of the refused type does not stay
      // beside the cleared number.
      for (FieldLookUp* l : LookUps()) l->Fetch();
      Win->Display();
      Win->Select(kType);
    }
  }

  void AmountTaken() {
    Update();
    // The charge balance depends on the type as well as the amount. TypeTaken does not recompute
    // it, so a type changed after the amount is caught up when the line completes. A credit line
    // keeps the final balance it was opened with.
    if (charge_) f_.final_ = ChargeFinalBalance(paper_, f_.type, f_.initial, f_.amount);
    Win->Display();
  }

 private:
  Paper paper_;
  bool charge_;
  LineFields f_;
};

template <class R>
LineFields ChargeFields(RelationManager& table, R& r) {
  // The values fill LineFields by position. The initial, amount and final fields share one type,
  // so swapping two of them would still compile and mix up the balances.
  return {table, r.KVL20821, r.KVL20822, r.KVL20823, r.KVL20824, r.KVL20825, r.KVL20826, r.KVL20827};
}
template <class R>
LineFields CreditFields(RelationManager& table, R& r) {
  return {table, r.KVL20811, r.KVL20812, r.KVL20813, r.KVL20814, r.KVL20815, r.KVL20816, r.KVL20817};
}

// Each pair of paper and nature has its own relation and its own buffer, and the two must be
// chosen together.
LineFields FieldsOf(Paper paper, bool charge) {
  if (paper == Paper::Remittance)
    return charge ? ChargeFields(*Relate::KVL20820, DAREM) : CreditFields(*Relate::KVL20810, DCREM);
  return charge ? ChargeFields(*Relate::KVL20870, PDAREM) : CreditFields(*Relate::KVL20860, PDCREM);
}

}  // namespace

bool EditPaperLine(Paper paper, bool charge, BYTE request, ULONG number, Line& line,
                   const Authorisation* authorisation) {
  LineFields lf = FieldsOf(paper, charge);
  // The buffer may still hold another line, so it is cleared before the fields are loaded one by
  // one.
  lf.table.Me().ClearBuffer();
  lf.number = number;
  lf.type = line.type;
  lf.initial = line.initial;
  lf.amount = line.amount;
  lf.final_ = line.final_;
  lf.authoriser = line.authoriser;
  lf.notes = line.notes;
  // Every credit line carries the authorisation of this very action.
  if (!charge && authorisation) {
    // The authorisation replaces whatever authoriser and notes the line brought, also when an
    // existing credit line is changed.
    lf.authoriser = authorisation->authoriser;
    lf.notes = authorisation->notes;
  }
  const bool remittance = paper == Paper::Remittance;
  const std::string procedure = remittance ? (charge ? "UpdateKVL20820" : "UpdateKVL20810")
                                           : (charge ? "UpdateKVL20870" : "UpdateKVL20860");
  const std::string words =
      std::string(charge ? "Cargos" : "Créditos") + (remittance ? " de Remisiones" : " de Tickets");
  FormFields f(kUnnamed);
  // Charges look their type up through the second table and its ATTMOV buffer, credits through the
  // first and TTMOV. The look-up table and the description field below must belong to the same
  // pair.
  const AccessRef types = charge ? Access::KVL20710 : Access::KVL20700;
  ui::WindowModel m;
  m.title = procedure;
  std::vector<ui::Control> controls;
  const auto put = [&controls](const Piece& p) { controls.insert(controls.end(), p.controls.begin(), p.controls.end()); };
  for (const Piece& p : std::initializer_list<Piece>{
      f.Prompt(remittance ? "Remisión:" : "Ticket:"),
      f.String(kNumber, lf.number, "@n_6")
          .Tip(remittance ? "Identificador de la Remisión"
                          : (charge ? "Identificador de la Ticket" : "Identificador del Ticket")),
      f.Prompt("Tipo de Movimiento:"),
      f.Entry(kType, lf.type, "@n_3")
          .Tip("Tipo de Movimiento")
          .LookUp(types, KVL20700::PKID_TMOVTO, charge ? "BrowseKVL20710" : "BrowseKVL20700",
                  charge ? ATTMOV.KVL20702 : TTMOV.KVL20702)
          .Button("Busca Tipo de Movimiento", "?BuscaTipo", kTypeButton)
          .Shown("@s30", "", kTypeName)
          .Accepted(Calls(&LineForm::TypeTaken)),
      f.Prompt("Saldo Inicial:"),
      f.String(kInitial, lf.initial, kLineAmount),
      f.Prompt("Importe:"),
      f.Entry(kAmount, lf.amount, kLineAmount).Tip("Importe").Accepted(Calls(&LineForm::AmountTaken)),
      f.Prompt("Saldo Final:"),
      f.String(kFinal, lf.final_, kLineAmount)})
    put(p);
  if (!charge) {
    put(f.Prompt("Autorizó:"));
    put(f.String(kAuthoriser, lf.authoriser, "@n_3").Tip("Colaborador que Autorizo"));
    put(f.Prompt("Observaciones:"));
    put(f.Text(kNotes, lf.notes).Tip("Observaciones"));
  }
  put(d::Tip(d::Button(kOk, "&Acepta", true), "Acepta"));
  put(d::Tip(d::Button(kCancel, "&Cancela"), "Cancela"));
  m.controls = std::move(controls);
  ui::Window window(m);
  OpenTables open({&*types});
  LineForm form(paper, charge, lf);
  // This form runs inside the paper's form, which has a request of its own. The global is put back
  // before the response is examined, so a cancelled line restores it too.
  const BYTE saved = GLOBALREQUEST;
  GLOBALREQUEST = request;
  catalog::StartForm(form, f, window, {procedure, words, kOk, kCancel});
  catalog::RunHighlighted(form);
  GLOBALREQUEST = saved;
  if (form.Response != Response::Completed) return false;
  // The caller's line is replaced as a whole after completion; on cancel it is left as it was. The
  // paper's number is not handed back, because the line does not hold it.
  line = {lf.type, lf.initial, lf.amount, lf.final_, lf.authoriser, std::string(lf.notes.Clip())};
  return true;
}

}  // namespace kvl::taxis
