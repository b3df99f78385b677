/*
 * Runs the two forms that edit an accounting definition's lines and parameter accounts, and
 * supplies the wording for each kind of owner. The caller fills OwnerHandOver() and sets the
 * global request before calling an Edit function on the same thread. That function builds the
 * window from the field labels it is given, primes the record on an insert and runs a MemoryForm
 * over the table's buffer. Rules read the buffer, write corrected values back and lock controls. A
 * Vocabulary decides which lists, catalogs and prompts appear.
 */
#include "common/accounting/definition_forms.h"

#include <charconv>

#include "common/accounting/definition_rules.h"
#include "common/catalog/custom_form.h"
#include "common/kvlcom.h"
#include "common/parties/party_lookups.h"
#include "common/services/lookup.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/drivers_routes.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "tables/suppliers.h"
#include "tables/warehouse_movements.h"
#include "tables/traffic_catalogs.h"
#include "tables/units.h"
#include "runtime/abc/browse/form.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/either_entry.h"
#include "runtime/ui/window.h"

namespace kvl::accounting {

namespace {

namespace d = ui::declare;

constexpr std::size_t kListLimit = 1000;  // characters of a drop list's items

// Every description of a table in the order of a key, after the fixed items,
// as long as the items fit the drop list.
std::vector<std::string> WithDescriptions(std::vector<std::string> items, AccessRef table,
                                          const storage::KeyDesc& key, storage::FieldName field) {
  FileManager& f = *table;
  // A table that was closed is opened here and closed again at the end; one the caller already had
  // open stays open.
  const bool opened = !f.Opened();
  if (opened && f.TryOpen() != Level::Benign) return items;
  std::size_t length = 0;
  // Each item counts one character more than its text, for a separator: "Cuenta" takes 7.
  for (const std::string& i : items) length += i.size() + 1;
  const int n = f.FieldNumber(field);
  f.ClearBuffer();
  if (n > 0 && f.Set(&key) == Level::Benign)
    while (f.TryNext() == Level::Benign) {
      std::string d(text::Clip(text::TrimLeft(table.table().fields[static_cast<std::size_t>(n - 1)].getText(f.Buffer()))));
      // Stops at the first description that doesn't fit, even if a later one would, so the list is
      // an unbroken run in key order. At 990 characters used, one of 9 still fits and one of 10
      // ends the list.
      if (length + d.size() + 1 > kListLimit) break;
      length += d.size() + 1;
      items.push_back(std::move(d));
    }
  if (opened) f.Close();
  return items;
}

std::vector<std::string> WithClassifiers(std::vector<std::string> items) {
  return WithDescriptions(std::move(items), Access::KVL01100, KVL01100::AKDESCRIPCION, KVL01100::F::KVL01102);
}

// An unknown label gives -1, and the helpers below use the index unchecked. Labels that a table
// may lack have to be tested for null before they get here.
int Index(AccessRef t, storage::FieldName label) { return t->FieldNumber(label) - 1; }
FieldVar Var(AccessRef t, storage::FieldName label) { return FieldVar(t, Index(t, label)); }
std::string TextOf(AccessRef t, storage::FieldName label) {
  return std::string(text::Clip(t.table().fields[static_cast<std::size_t>(Index(t, label))].getText(t->Buffer())));
}
std::int64_t IntOf(AccessRef t, storage::FieldName label) {
  return t.table().fields[static_cast<std::size_t>(Index(t, label))].getInt(t->Buffer());
}
// A text into a field; a number field takes the number the text holds
// (an owner's code handed over as text).
void SetText(AccessRef t, storage::FieldName label, std::string_view v) {
  const storage::FieldDesc& f = t.table().fields[static_cast<std::size_t>(Index(t, label))];
  if (storage::IsText(f.type)) {
    f.setText(t->Buffer(), v);
    return;
  }
  // Stays 0 when the text doesn't begin with a number.
  std::int64_t n = 0;
  std::from_chars(v.data(), v.data() + v.size(), n);
  f.setInt(t->Buffer(), n);
}
void SetInt(AccessRef t, storage::FieldName label, std::int64_t v) {
  t.table().fields[static_cast<std::size_t>(Index(t, label))].setInt(t->Buffer(), v);
}

// A form whose record lives in its table's buffer only.
struct MemoryForm : FormManager {
  using FormManager::FormManager;
  // Hooks to be set before Run(): opened runs once the base has initialised, then rules; accepted
  // returns true when the window has to be drawn again.
  std::function<void()> opened, rules;
  std::function<bool(ui::ControlId)> accepted;
  std::string viewTitle;

  int Init() override {
    // Set ahead of the base Init(), so that the base already sees it.
    InMemory = true;
    const int level = FormManager::Init();
    if (level == Level::Benign) {
      if (Request == Request::View && !viewTitle.empty()) Win->SetTitle(viewTitle);
      // The opening hook goes first, so the rules work on values it may have changed, and the
      // display comes after both.
      if (opened) opened();
      if (rules) rules();
      Win->Display();
    }
    return level;
  }
  // The base deals with the entry first and its result is returned unchanged. In a view the hook
  // isn't called, so nothing is recalculated.
  int TakeAccepted() override {
    const int level = FormManager::TakeAccepted();
    if (accepted && Request != Request::View && accepted(Field())) Win->Display();
    return level;
  }
};

// --- The line form ------------------------------------------------------------------

enum : ui::ControlId {
  // These run from 10 to 21 and must stay below lLevels; an entry added here shifts the ones after
  // it.
  lOwner = 10, lOwnerName, lNumber, lNature, lReference, lAuto, lDescription, lMovement, lAmount, lStatus, lExpense,
  lPayment,
  // Level 2 has i = 1 and so takes 33, 34 and 35; the five levels end at 44, below lUnnamed.
  lLevels = 30,  // source, search, account of each level: 30 + 3 * i
  lOk = 1, lCancel = 2, lUnnamed = 100,
};

const char* const kLevelNames[] = {"uno", "dos", "tres", "cuatro", "cinco"};

}  // namespace

// One area per thread: it has to be filled on the thread that opens the form. The forms take a
// copy as they start.
HandOver& OwnerHandOver() {
  thread_local HandOver area;
  return area;
}

// Built on the first call and shared afterwards, so callers may keep the reference.
const Vocabulary& DocumentVocabulary() {
  static const Vocabulary w = [] {
    Vocabulary v;
    v.ownerPrompt = "Tipo de Documento:";
    v.parameterOwnerPrompt = "Tipo de Documento";
    v.ownerPicture = "@s4";
    v.lineEntity = "Registro";
    v.sources = {"Cuenta", "Cliente", "Operador", "Unidad", "Centro de Costo", "Ruta", "Socio", "Colaborador de Ventas"};
    v.references = {"Ninguna", "Documento", "Cliente", "Operador", "Unidad", "Centro de Costo", "Ruta", "Socio",
                    "Colaborador de Ventas"};
    v.parameterKinds = {"Cliente", "Operador", "Unidad", "Ruta", "Socio", "Ciudad", "Estado", "Colaborador de Ventas"};
    // Kinds listed here are looked up in the named table. The party's own kind has its own lookup,
    // and a kind found in neither place is treated as a classifier.
    v.catalogs = {{"Operador", "KVL03600"}, {"Unidad", "KVL03210"}, {"Ruta", "KVL03400"}, {"Socio", "KVL03100"},
                  {"Ciudad", "KVL01200"},   {"Estado", "KVL01300"}, {"Colaborador de Ventas", "KVL01600"}};
    v.amountKinds = [](std::string_view kind) { return AmountKinds(kind); };
    v.primedAmount = "Total";
    v.primedMovement = "Documento";
    return v;
  }();
  return w;
}

// Differs from the document wording in its fixed reference list and in an amount list that doesn't
// depend on the movement kind.
const Vocabulary& MovementTypeVocabulary() {
  static const Vocabulary w = [] {
    Vocabulary v;
    v.ownerPrompt = v.parameterOwnerPrompt = "Tipo de Movimiento:";
    v.ownerPicture = "@n_3";
    v.lineEntity = "Definición Contable";
    v.sources = {"Cuenta", "Cliente", "Ciudad", "Estado", "Colaborador de Ventas", "Colaborador de Cobranza"};
    v.references = {"Ninguna", "Serie y Folio", "Cliente"};
    v.referencesWithClassifiers = false;
    v.parameterKinds = {"Cliente", "Ciudad", "Estado", "Colaborador de Ventas", "Colaborador de Cobranza"};
    // Two kinds share one table, so the search goes by kind name and not by label.
    v.catalogs = {{"Ciudad", "KVL01200"},
                  {"Estado", "KVL01300"},
                  {"Colaborador de Ventas", "KVL01600"},
                  {"Colaborador de Cobranza", "KVL01600"}};
    v.amountKinds = [](std::string_view) -> std::vector<std::string> {
      return {"Total en Pesos",    "Total en Dolares",  "Complementario",     "Subtotal",          "I.V.A.",
              "Retención de I.V.A.", "Total Utilidad",  "Subtotal Utilidad",  "I.V.A. Utilidad",   "Retención Utilidad",
              "Total Perdida",     "Subtotal Perdida",  "I.V.A. Perdida",     "Retención Perdida"};
    };
    v.primedAmount = "Total en Pesos";
    return v;
  }();
  return w;
}

// Reads the classifier table anew on each call, so callers needing the list several times should
// keep the result.
std::vector<std::string> LevelSources(const Vocabulary& w) {
  return w.sourcesWithClassifiers ? WithClassifiers(w.sources) : w.sources;
}
std::vector<std::string> References(const Vocabulary& w) {
  return w.referencesWithClassifiers ? WithClassifiers(w.references) : w.references;
}
std::vector<std::string> MovementKinds() {
  return WithDescriptions({"General", "Documento", "Otros Cargos"}, Access::KVL02200, KVL02200::AKDESCRIPCION,
                          KVL02200::F::KVL02202);
}
std::vector<std::string> ParameterKinds(const Vocabulary& w) {
  return w.parameterKindsWithClassifiers ? WithClassifiers(w.parameterKinds) : w.parameterKinds;
}

std::string PartyKind(Party party) { return party == Party::Supplier ? "Proveedor" : "Cliente"; }

// An empty result tells the parameter form to treat the kind as a classifier.
std::string CatalogOfKind(std::string_view kind, const Vocabulary& w) {
  for (const auto& [name, label] : w.catalogs)
    if (kind == name) return label;
  return {};
}

// Edits one line in the table's buffer, with f.words required. Labels for movement kind, expense
// and status may be null, and their controls are then left out. A table with an expense label must
// also have the payment and movement kind labels, because the expense rules read them unchecked.
void EditDefinitionLine(const LineFields& f, const std::string& procedure) {
  const AccessRef t(f.table.table());
  const Vocabulary& w = *f.words;
  const HandOver owner = OwnerHandOver();
  // A local copy that the window shows and the hooks capture by reference; it lives until Run()
  // has returned.
  std::string ownerName = owner.ownerName;
  FormFields fields(lUnnamed);
  ui::WindowModel m;
  m.title = procedure;
  std::vector<ui::Control> c = Controls(
      {fields.Prompt(w.ownerPrompt), fields.Entry(lOwner, Var(t, f.owner), w.ownerPicture).ReadOnly().NoCheck(),
       fields.String(lOwnerName, ownerName, "@s30").Use("LOC:DescripcionTipo"), fields.Prompt("Partida:"),
       fields.Entry(lNumber, Var(t, f.number), "@n_3"), fields.Prompt("Naturaleza:"),
       fields.DropList(lNature, Var(t, f.nature), {"Cargo", "Abono"}), fields.Prompt("Referencia"),
       fields.DropList(lReference, Var(t, f.reference), References(w)),
       fields.Check(lAuto, "¿ Descripción Automática ?", Var(t, f.autoDescription)).Tip("¿ Aplica Descripción Automática ?"),
       fields.Prompt("Descripción:"), fields.Entry(lDescription, Var(t, f.description), "@s40")});
  // When the wording fixes the movement kind for this owner, the owner's name itself is the kind,
  // and the control is locked on opening.
  const bool fixedMovement = w.movementFixed && w.movementFixed(ownerName);
  if (f.movementKind) {
    const std::vector<std::string> kinds = w.movementKinds ? w.movementKinds(ownerName) : MovementKinds();
    std::vector<ui::Control> kind =
        Controls({fields.Prompt("Tipo de Movimiento:"), fields.DropList(lMovement, Var(t, f.movementKind), kinds).Required(w.movementRequired)});
    c.insert(c.end(), kind.begin(), kind.end());
  }
  {
    // Starts with the amounts for "General"; where the line has a movement kind, the rules replace
    // them with those of the actual kind.
    std::vector<ui::Control> amount = Controls(
        {fields.Prompt("Tipo de Importe:"), fields.DropList(lAmount, Var(t, f.amountKind), w.amountKinds("General"))});
    c.insert(c.end(), amount.begin(), amount.end());
  }
  // Fetched once, outside the loop, because all five levels offer the same list and building it
  // may read a table.
  const std::vector<std::string> sources = LevelSources(w);
  for (std::size_t i = 0; i < 5; ++i) {
    const ui::ControlId at = static_cast<ui::ControlId>(lLevels + 3 * i);
    const std::string name = std::string("Nivel ") + kLevelNames[i];
    std::vector<ui::Control> level = Controls(
        {fields.Prompt(name + ":"), fields.DropList(at, Var(t, f.sources[i]), sources).Tip(name),
         fields.Check(at + 1, "¿ Busca Cuenta ?", Var(t, f.searches[i])).Tip("¿ Busca cuenta segun parámetro ?"),
         fields.Prompt("Cuenta:"), fields.Entry(at + 2, Var(t, f.accounts[i]), "@n_5b")});
    c.insert(c.end(), level.begin(), level.end());
  }
  if (f.expense) {
    std::vector<ui::Control> tail =
        Controls({fields.Prompt("Tipo de Gasto:"),
                  fields.DropList(lExpense, Var(t, f.expense), {"Todos", "Interno", "Externo"}),
                  fields.Prompt("Forma de Pago:"),
                  fields.DropList(lPayment, Var(t, f.payment), {"Todas", "Contado", "Crédito"})});
    c.insert(c.end(), tail.begin(), tail.end());
  }
  if (f.status) {
    std::vector<ui::Control> tail = Controls({fields.Prompt("Estatus del Documento:"),
                                              fields.DropList(lStatus, Var(t, f.status), {"Registro", "Cancelación"})});
    c.insert(c.end(), tail.begin(), tail.end());
  }
  c.push_back(d::Button(lOk, "&Acepta", true));
  c.push_back(d::Button(lCancel, "&Cancela"));
  m.controls = std::move(c);
  ui::Window window(m);

  // Defaults go straight into the buffer before the form starts. The buffer is cleared first so
  // that nothing remains of the line edited before.
  if (GLOBALREQUEST == Request::Insert) {
    t->ClearBuffer();
    SetText(t, f.owner, owner.owner);
    // The caller proposes the number; it can still be changed, as the number is the form's first
    // field.
    SetInt(t, f.number, owner.proposedLine);
    SetText(t, f.nature, "Cargo");
    if (f.status) SetText(t, f.status, "Registro");
    SetText(t, f.reference, "Ninguna");
    SetInt(t, f.autoDescription, 1);
    if (f.movementKind) SetText(t, f.movementKind, fixedMovement ? ownerName : w.primedMovement);
    SetText(t, f.amountKind, w.primedAmount);
    // Every level starts from an account typed by hand instead of one derived from a party or a
    // classifier.
    for (const storage::FieldName& s : f.sources) SetText(t, s, "Cuenta");
    if (f.expense) {
      SetText(t, f.expense, "Todos");
      SetText(t, f.payment, "Todas");
    }
  }
  // A line of a fixed kind is of its owner's kind, whatever it held.
  if (f.movementKind && fixedMovement && GLOBALREQUEST != Request::View) SetText(t, f.movementKind, ownerName);
  MemoryForm form(*f.table);
  // Declared outside the hooks because the locks carry over: what one accepted field sets is still
  // needed when the next is handled.
  ExpenseLocks expenseLocks;
  const auto expenseValues = [&] { return ExpenseValues{TextOf(t, f.expense), TextOf(t, f.payment)}; };
  // Writes both values back and applies both locks together, so that the buffer and the controls
  // can't drift apart.
  const auto showExpense = [&](const ExpenseValues& v) {
    SetText(t, f.expense, v.expense);
    SetText(t, f.payment, v.payment);
    window.Set(lExpense, ui::Prop::Disable, !expenseLocks.expenseEnabled);
    window.Set(lPayment, ui::Prop::Disable, !expenseLocks.paymentEnabled);
  };
  if (f.expense)
    form.opened = [&] {
      if (fixedMovement) window.Disable(lMovement);
      // A view keeps the stored expense values untouched and only has the fixed kind locked.
      if (form.Request == Request::View) return;
      ExpenseValues v = expenseValues();
      const std::string kind = TextOf(t, f.movementKind);
      ApplyOpeningExpenseRules(w.paymentOffered && w.paymentOffered(ownerName, kind), kind, v,
                               expenseLocks.expenseEnabled, expenseLocks.paymentEnabled);
      showExpense(v);
    };
  else if (fixedMovement)
    form.opened = [&] { window.Disable(lMovement); };
  // Runs on opening and again after the movement kind or a level's source is accepted. It can be
  // repeated freely, since it derives everything from the buffer.
  const auto rules = [&] {
    if (IntOf(t, f.autoDescription)) {
      // An automatic description excludes a typed one, so the text is emptied as well as locked.
      SetText(t, f.description, "");
      window.Disable(lDescription);
    } else {
      window.Enable(lDescription);
    }
    // The amount kind stays when the offer changes.
    if (f.movementKind) window.Set(lAmount, ui::Prop::Items, w.amountKinds(TextOf(t, f.movementKind)));
    for (std::size_t i = 0; i < 5; ++i) {
      const ui::ControlId at = static_cast<ui::ControlId>(lLevels + 3 * i);
      // Taken into locals of the types the rule works on, corrected there and then written back.
      BYTE search = static_cast<BYTE>(IntOf(t, f.searches[i]));
      ULONG account = static_cast<ULONG>(IntOf(t, f.accounts[i]));
      const LevelLocks locks = ApplyLevelRule(TextOf(t, f.sources[i]), search, account);
      SetInt(t, f.searches[i], search);
      SetInt(t, f.accounts[i], account);
      window.Set(at + 1, ui::Prop::Disable, !locks.searchEnabled);
      window.Set(at + 2, ui::Prop::Disable, !locks.accountEnabled);
    }
  };
  form.rules = rules;
  form.accepted = [&](ui::ControlId id) {
    // True only for the source lists: 30, 33, 36, 39 and 42. Control 34 is level 2's search box,
    // since (34 - 30) % 3 is 1.
    const bool level = id >= lLevels && id < lLevels + 15 && (id - lLevels) % 3 == 0;
    // A required kind left empty sends the user back to the list, before any rule works with an
    // empty kind.
    if (id == lMovement && w.movementRequired && TextOf(t, f.movementKind).empty()) {
      window.Select(lMovement);
      return true;
    }
    // Doesn't return, because a new kind also changes the amounts offered and has to go on to
    // rules() below.
    if (f.expense && id == lMovement) {
      ExpenseValues v = expenseValues();
      ApplyKindExpenseRule(TextOf(t, f.movementKind), v, expenseLocks.expenseEnabled, expenseLocks.paymentEnabled);
      showExpense(v);
    }
    // Only the payment form depends on the expense type, so the level rules aren't run again.
    if (f.expense && id == lExpense) {
      ExpenseValues v = expenseValues();
      ApplyExpenseAccepted(v, expenseLocks.paymentEnabled);
      showExpense(v);
      return true;
    }
    if (id != lMovement && !level) return false;
    rules();
    return true;
  };
  form.viewTitle = w.lineViewTitle;
  catalog::StartForm(form, fields, window, {procedure, w.lineEntity, lOk, lCancel});
  form.FirstField = lNumber;
  // Opened only now; the lists above were filled earlier, when WithDescriptions opened and closed
  // the tables itself if needed.
  OpenTables open({&*Access::KVL01100, &*Access::KVL02200});
  form.Run();
}

// --- The parameter-account form ---------------------------------------------------------

namespace {
// The account segments take pAccounts + i, which is 20 to 24.
enum : ui::ControlId {
  pOwner = 10, pOwnerName, pKind, pAlpha, pId, pButton, pName, pAccounts = 20, pOk = 1, pCancel = 2, pUnnamed = 100,
};

// The party's settings say its keys are numbers.
bool NumericKeys(Party party) {
  // Clients and suppliers each have their own settings table; only its first record is read.
  FileManager& settings = party == Party::Supplier ? *Access::KVL06000 : *Access::KVL01000;
  const bool opened = !settings.Opened();
  // Without readable settings the keys count as text.
  if (opened && settings.TryOpen() != Level::Benign) return false;
  const bool read = settings.Set() == Level::Benign && settings.TryNext() == Level::Benign;
  // The read flag is tested first, so an empty table never has its buffer interpreted. The answer
  // is worked out before the table is closed.
  const bool numeric =
      read && catalog::NumericKind(party == Party::Supplier ? CPRO.KVL06001.View() : CCAR.KVL01001.View());
  if (opened) settings.Close();
  return numeric;
}
}  // namespace

// Edits one parameter account: a kind, the identifier of a party, catalog entry or classifier, and
// five account segments. The kind decides which identifier is shown, where it is checked and how
// it is described; the helpers below each read it from the buffer when called.
void EditParameterAccount(const ParameterFields& f, const std::string& procedure) {
  const AccessRef t(f.table.table());
  const Vocabulary& w = *f.words;
  const HandOver owner = OwnerHandOver();
  std::string ownerName = owner.ownerName;
  Str<40> description;
  // Read once, as the form's layout and checks assume that the key type stays the same while it is
  // open.
  const bool numeric = NumericKeys(w.party);
  const std::string partyKind = PartyKind(w.party);
  FormFields fields(pUnnamed);
  ui::WindowModel m;
  m.title = procedure;
  std::vector<ui::Control> c = Controls(
      {fields.Prompt(w.parameterOwnerPrompt),
       fields.Entry(pOwner, Var(t, f.owner), w.ownerPicture).ReadOnly().NoCheck().Tip("Identificador del Tipo de Movimiento"),
       fields.String(pOwnerName, ownerName, "@s30").Use("LOC:DescripcionTipo"), fields.Prompt("Tipo de Parámetro:"),
       fields.DropList(pKind, Var(t, f.kind), ParameterKinds(w)).Tip("Tipo de Parámetro"), fields.Prompt("Parámetro:"),
       fields.Entry(pAlpha, Var(t, f.alpha), "@s6")
           .Tip(w.party == Party::Supplier ? "Identificador del Proveedor" : "Identificador del Cliente"),
       fields.Entry(pId, Var(t, f.id), "@n_6").Tip("Identificador del Parámetro"),
       fields.String(pName, description, "@s40").Use("LOC:DescripcionParametro")});
  // The search beside the parameter, the account's segments under their prompt.
  c.push_back(d::Button(pButton, "Busca Parámetro"));
  c.push_back(fields.Prompt("Cuenta Contable:"));
  for (std::size_t i = 0; i < 5; ++i) {
    std::vector<ui::Control> level =
        Controls({fields.Entry(static_cast<ui::ControlId>(pAccounts + i), Var(t, f.accounts[i]), "@n_5b")});
    c.insert(c.end(), level.begin(), level.end());
  }
  c.push_back(d::Button(pOk, "&Acepta", true));
  c.push_back(d::Button(pCancel, "&Cancela"));
  m.controls = std::move(c);
  ui::Window window(m);
  // A new parameter starts with the party's kind, so the identifier shown first is the party's.
  if (GLOBALREQUEST == Request::Insert) {
    t->ClearBuffer();
    SetText(t, f.owner, owner.owner);
    SetText(t, f.kind, partyKind);
  }
  MemoryForm form(*f.table);
  const auto kind = [&] { return TextOf(t, f.kind); };
  // The text identifier serves only the party's kind with non-numeric keys; every other case uses
  // the number.
  const auto alphaShown = [&] { return kind() == partyKind && !numeric; };
  // Only the identifier the kind uses is shown and required.
  const auto showIdentifier = [&] {
    const bool alpha = alphaShown();
    ui::ShowEitherEntry(window, alpha ? pAlpha : pId, alpha ? pId : pAlpha, true, form.Request != Request::View);
  };
  // Works from the buffer and changes nothing but the description. A missing identifier gives an
  // empty text without any lookup.
  const auto describe = [&] {
    const std::string k = kind();
    const ULONG id = static_cast<ULONG>(IntOf(t, f.id));
    const std::string alpha = TextOf(t, f.alpha);
    if (k == partyKind)
      description = id == 0 && alpha.empty()             ? std::string()
                    : w.party == Party::Supplier ? BuscaProveedor(static_cast<LONG>(id), alpha)
                                                 : BuscaCliente(id, alpha);
    else if (!CatalogOfKind(k, w).empty()) description = id != 0 ? BuscaDescripcion(id, CatalogOfKind(k, w)) : std::string();
    else description = id != 0 ? BuscaClasificador(id, k) : std::string();
  };
  // The identifier checked against the kind's catalog (its list when missing).
  const auto validate = [&](bool picker) {
    // Takes the kind once, so the whole check follows one branch.
    const std::string k = kind();
    if (k == partyKind) {
      // The search button passes 0 and an empty key, as if nothing had been typed. Otherwise just
      // one of the two is filled: with numeric keys 25 goes as the number, with text keys "A7"
      // goes as the text.
      const std::int64_t number = picker ? 0 : (numeric ? IntOf(t, f.id) : 0);
      const std::string alpha = picker || numeric ? std::string() : TextOf(t, f.alpha);
      const std::string key = w.party == Party::Supplier ? ValidaProveedor(static_cast<LONG>(number), alpha)
                                                         : ValidaCliente(static_cast<double>(number), alpha);
      // The identifier not in use is emptied, so a record never keeps both. An empty key becomes 0
      // before std::stoll, which throws on text without digits.
      if (numeric) {
        SetText(t, f.alpha, "");
        SetInt(t, f.id, text::Clip(key).empty() ? 0 : std::stoll(key));
      } else {
        SetInt(t, f.id, 0);
        SetText(t, f.alpha, key);
      }
    } else if (!CatalogOfKind(k, w).empty()) {
      SetInt(t, f.id, static_cast<std::int64_t>(ValidaClave(picker ? 0 : IntOf(t, f.id), CatalogOfKind(k, w), "", 0)));
    } else {
      SetInt(t, f.id, static_cast<std::int64_t>(ValidaClasificador(picker ? 0 : IntOf(t, f.id), k)));
    }
    // Comes last because the check may have replaced the identifier.
    describe();
  };
  // Only a change checks the stored identifier on opening. An insert has none yet and a view must
  // not alter the record, so these just show the description.
  form.opened = [&] {
    showIdentifier();
    if (form.Request == Request::Change) validate(false);
    else describe();
  };
  form.accepted = [&](ui::ControlId id) {
    // The entry is swapped before the check, which may take the identifier typed for the old kind
    // and look it up under the new one.
    if (id == pKind) {
      showIdentifier();
      validate(false);
    } else if (id == pId || id == pAlpha) {
      // A typed client key is checked as a typed number is.
      validate(false);
    } else if (id == pButton) {
      validate(true);
    } else {
      // Account segments and the remaining controls affect nothing else, so no redraw is asked
      // for.
      return false;
    }
    return true;
  };
  catalog::StartForm(form, fields, window, {procedure, "Definición Contable", pOk, pCancel});
  form.FirstField = pKind;
  std::vector<FileManager*> tables{&*Access::KVL01100, &*Access::KVL01110, &*Access::KVL03600, &*Access::KVL03210,
                                   &*Access::KVL03400, &*Access::KVL03100, &*Access::KVL01200, &*Access::KVL01300,
                                   &*Access::KVL01600};
  // The party's settings and its own table join the catalogs; the other party's tables stay out.
  if (w.party == Party::Supplier) tables.insert(tables.end(), {&*Access::KVL06000, &*Access::KVL00400});
  else tables.insert(tables.end(), {&*Access::KVL01000, &*Access::KVL00100});
  // Declared right before Run() and alive until the function ends, so the lookups made by the
  // hooks find their tables open.
  OpenTables open(tables);
  form.Run();
}

}  // namespace kvl::accounting
