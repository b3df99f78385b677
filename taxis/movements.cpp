// "Movimientos de Operadores": the driver debt ledger (KVL20600) listed and
// corrected by hand. A row is a driver's account of one movement type; an
// account with a balance is drawn dark blue, a settled one grey.
//
// The form stores the amounts as typed. It refuses a row without driver or
// movement type and a second account of one driver and type (postings would
// count it twice); the save checks the account again inside its
// transaction, so two stations never open it twice.
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/catalog/main_list.h"
#include "common/catalog/row_styles.h"
#include "common/catalog/save_writes.h"
#include "common/catalogs/collaborators.h"
#include "common/drivers/driver_list.h"
#include "common/nouns/nouns.h"
#include "data/frame/globals.h"
#include "runtime/abc/browse/form.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/decimal.h"
#include "tables/collaborators.h"
#include "tables/drivers_routes.h"
#include "tables/taxis.h"
#include "taxis/movements.h"
#include "taxis/taxi_lists.h"
#include "taxis/taxi_reports.h"

namespace kvl {

using namespace catalog;

namespace taxis {

std::string MissingAccountText() { return "Indique el " + Noun(3) + " y el tipo de movimiento ..."; }
std::string SecondAccountText() { return "El " + Noun(3) + " ya tiene una cuenta de ese tipo de movimiento ..."; }

// The driver's rows are walked along the driver key and compared by type. With driver 12, type 3
// and id 40, a stored row 41 of type 3 counts as taken, while row 40 is the account being edited
// and is passed over.
bool AccountTaken(ULONG driver, ULONG type, ULONG id) {
  FileManager& rows = *Access::KVL20600;
  OpenTables open({&rows});
  // The form and the save call this while TSADE holds the row being edited, and the scan reads
  // into that same buffer. Without this copy, put back before returning, the typed values would be
  // replaced by the last row read.
  const KVL20600 shown = TSADE;
  bool taken = false;
  // Clearing first removes the edited row's other values, so that the driver alone is set when the
  // scan is positioned.
  rows.ClearBuffer();
  TSADE.KVL20605 = driver;
  // The loop ends at the first match, at the first row of another driver or when no further row
  // can be read. Testing the driver after each read is what keeps the scan within his accounts.
  if (rows.SetAt(KVL20600::FKID_OPERADOR) == Level::Benign)
    while (!taken && rows.TryNext() == Level::Benign && TSADE.KVL20605 == driver)
      taken = TSADE.KVL20606 == type && TSADE.KVL20601 != id;
  TSADE = shown;
  return taken;
}

// The missing values are tested first, so a row without driver or type is refused without reading
// the table. The form and the save both call this and therefore apply the same rule with the same
// texts.
std::string AccountRefusal(ULONG driver, ULONG type, ULONG id) {
  if (driver == 0 || type == 0) return MissingAccountText();
  if (AccountTaken(driver, type, id)) return SecondAccountText();
  return {};
}

}  // namespace taxis

namespace {

// The balance cells (0-based): initial balance, charges, credits.
enum Cell : std::size_t { kInitialCell = 10, kChargesCell = 11, kCreditsCell = 12 };

// The list is built on the first call and kept, so the returned reference stays valid. The
// definitions in MovimientosDeOperadores take its address.
const std::vector<QueryField>& MovementQueryFields() {
  using F = KVL20600::F;
  static const std::vector<QueryField> fields =
      SizedQueryFields(desc::KVL20600, {{"TSADE:Identificador del Movimiento", F::KVL20601, "@n_6", 0},
                                        {"TSADE:Fecha de Operación", F::KVL20602, "@d06b", 0},
                                        {"TSADE:Documentó", F::KVL20603, "@n_3", 0},
                                        {"TSADE:Colaborador que Autorizó", F::KVL20604, "@n_3", 0},
                                        {"TSADE:Identificador del Operador", F::KVL20605, "@n_3", 0},
                                        {"TSADE:Identificador del Tipo de Movimiento", F::KVL20606, "@n_3", 0},
                                        {"TSADE:Observaciones", F::KVL20607, "@s255", 0},
                                        {"TSADE:Saldo Inicial", F::KVL20608, "@n-15.2", 0},
                                        {"TSADE:Cargos", F::KVL20609, "@n-15.2", 0},
                                        {"TSADE:Créditos", F::KVL20610, "@n-15.2", 0}});
  return fields;
}

// Kept for the life of the program like the movement fields, and for the same reason: its address
// is taken when the definitions are joined.
const std::vector<QueryField>& MovementTypeQueryFields() {
  using F = KVL20700::F;
  static const std::vector<QueryField> fields =
      SizedQueryFields(desc::KVL20700, {{"TTMOV:Identificador del Tipo de Movimiento", F::KVL20701, "@n_3", 0},
                                        {"TTMOV:Descripción del Tipo de Movimiento", F::KVL20702, "@s30", 0},
                                        {"TTMOV:Naturaleza del Movimiento", F::KVL20703, "@s10", 0, "Cargo|Crédito"},
                                        {"TTMOV:¿ Controla Saldo ?", F::KVL20704, "@n3", 0, "¿ Controla Saldo ?", true}});
  return fields;
}

// Short form for a field of the ledger itself, as opposed to one of the joined tables.
FieldRef Own(storage::FieldName f) { return {Access::KVL20600, f}; }

// The form's fields, in window order (indexes of the entries).
enum FormIndex : std::size_t { kIdField, kDateField, kDocumentedField, kAuthoriserField, kDriverField, kTypeField };

// The first six entries of the form must stay in the order of FormIndex, because the refusal step
// turns those indexes into the control it selects.
void DeclareForm(Member& c) {
  using F = KVL20600::F;
  c.insertTitle = "Agrega Movimientos de {Operadores}";
  c.changeTitle = "Modifica Movimientos de {Operadores}";
  // A small builder for look-ups: the table, its key field and key, the list that picks from it,
  // and the field shown beside the number.
  const auto lookup = [](AccessRef table, storage::FieldName keyField, const storage::KeyDesc* key, std::string picker,
                         std::string tip, FieldRef shown, std::string picture) {
    return Lookup{table, keyField, key, std::move(picker), std::move(tip), shown, std::move(picture)};
  };
  FormField id{"Identificador:", Own(F::KVL20601), "n_6", "Identificador del Movimiento"};
  // The identifier is shown without being typed, and it is also what AccountTaken uses to leave
  // the row itself out of the comparison.
  id.readOnly = true;
  id.history = false;
  FormField date{"Fecha de Operación", Own(F::KVL20602), "d06b", "Fecha de Operación"};
  date.readOnly = true;
  date.history = false;
  // Who documented is shown, never changed.
  FormField documented{"Documentó:", Own(F::KVL20603), "n_3", ""};
  // The number itself stays hidden; the collaborator's name, found by the look-up, is what
  // appears. The look-up has an empty picker name, since this value comes from the signed-in user
  // and not from a choice.
  documented.hidden = true;
  documented.history = false;
  documented.lookup = lookup(Access::KVL01600, KVL01600::F::KVL01601, &KVL01600::PKID_COLABORADOR, "", "",
                             {Access::KVL01600, KVL01600::F::KVL01602}, "s30");
  FormField authoriser{"Autorizó:", Own(F::KVL20604), "n_3", "Colaborador que Autorizó"};
  // The authoriser is read through KVL01610 and the documenting collaborator through KVL01600. Two
  // separate buffers are needed because one movement shows both names at once.
  authoriser.lookup = lookup(Access::KVL01610, KVL01600::F::KVL01601, &KVL01610::PKID_COLABORADOR, "BrowseKVL01610",
                             "Busca Colaborador", {Access::KVL01610, KVL01600::F::KVL01602}, "s30");
  FormField driver{"Operador:", Own(F::KVL20605), "n_3", "Identificador del Operador"};
  driver.lookup = lookup(Access::KVL03600, KVL03600::F::KVL03601, &KVL03600::PKID_OPERADOR, "BrowseKVL03600",
                         "Busca Operador", {Access::KVL03600, KVL03600::F::KVL03402}, "s60");
  FormField type{"Tipo de Movimiento:", Own(F::KVL20606), "n_3", "Identificador del Tipo de Movimiento"};
  type.lookup = lookup(Access::KVL20700, KVL20700::F::KVL20701, &KVL20700::PKID_TMOVTO, "BrowseKVL20700",
                       "Busca Tipo de Movimiento", {Access::KVL20700, KVL20700::F::KVL20702}, "s30");
  // A field inserted among the first six must also be inserted in FormIndex, or a refusal would
  // select the wrong control. The amounts and observations after them are not indexed.
  c.form = {id,
            date,
            documented,
            authoriser,
            driver,
            type,
            {"Saldo Inicial:", Own(F::KVL20608), taxis::kAmountPicture, "Saldo Inicial"},
            {"Cargos:", Own(F::KVL20609), taxis::kAmountPicture, "Cargos"},
            {"Créditos:", Own(F::KVL20610), taxis::kAmountPicture, "Créditos"},
            {"Observaciones:", Own(F::KVL20607), "", "Observaciones"}};
  // The step acts on the call that carries no field and leaves calls for a single field alone, so
  // later edits do not run through it again.
  c.formPart.react = [](FormManager& form, std::optional<std::size_t> field) {
    // A new movement is dated on the working date and documented by whoever
    // captures it, whatever the list's tab primed.
    if (field || form.Request != Request::Insert) return;
    TSADE.KVL20602 = static_cast<ULONG>(GLO.KVLFECHA);
    TSADE.KVL20603 = GLO.USUACLAENTRO;
    // The documenting user has just been assigned in code, so the look-ups are fetched again to
    // bring the matching name into view.
    for (FieldLookUp* l : form.LookUps()) l->Fetch();
  };
  // This first check lets the user correct the row while the form is still open. It cannot see an
  // account another station opens afterwards, which is why the save repeats it.
  c.formPart.completing = [](FormManager& form) {
    const std::string refusal = taxis::AccountRefusal(TSADE.KVL20605, TSADE.KVL20606, TSADE.KVL20601);
    if (refusal.empty()) return true;
    ui::MESSAGE(refusal, taxis::kNotice, ui::MessageIcon::Asterisk);
    // The selected control follows the reason: no driver selects the driver, no type selects the
    // type. When both are present the refusal is a second account, and the driver is selected.
    form.Win->Select(FormEntry(TSADE.KVL20605 == 0 ? kDriverField : TSADE.KVL20606 == 0 ? kTypeField : kDriverField));
    return false;
  };
}

}  // namespace

const Member& MovimientosDeOperadores() {
  // The member is built on the first call and shared by the list, the report and the form, so the
  // three work from one declaration.
  static const Member m = [] {
    Member c{Access::KVL20600, Relate::KVL20600};
    c.title = "Movimientos de {Operadores}";
    c.entity = "Movimientos de {Operadores}";
    c.listProcedure = "BrowseKVL20600";
    c.reportProcedure = "ReporteKVL20600";
    c.formProcedure = "UpdateKVL20600";
    taxis::TaxiList(c);
    using F = KVL20600::F;
    const FieldRef type{Access::KVL20700, KVL20700::F::KVL20702}, driver{Access::KVL03600, KVL03600::F::KVL03402},
        documented{Access::KVL01600, KVL01600::F::KVL01602}, authoriser{Access::KVL01610, KVL01600::F::KVL01602};
    // One join for each name the list shows. The two collaborators go through different tables, so
    // the documenting person and the authoriser do not overwrite each other.
    c.joins = {Related(Access::KVL20700, KVL20600::FKID_TMOVTO), Related(Access::KVL03600, KVL20600::FKID_OPERADOR),
               Related(Access::KVL01600, KVL20600::FKID_COLABORADOR), Related(Access::KVL01610, KVL20600::FKID_AUTORIZO)};
    using ui::Align;
    // Columns of width 0 take no room but still count as cells. The row style finds the amounts by
    // position: the initial balance is the eleventh column, cell 10, followed by charges in 11 and
    // credits in 12. Adding or moving a column before them means changing Cell as well.
    c.columns = {{"Iden.", 32, Align::Right, "n_6", Own(F::KVL20601)},
                 {"F.Operación", 50, Align::Right, "d06b", Own(F::KVL20602)},
                 {"Documentó", 0, Align::Right, "n_3", Own(F::KVL20603)},
                 {"Tipo de Movimiento", 0, Align::Right, "n_3", Own(F::KVL20606)},
                 {"Operador", 0, Align::Right, "n_3", Own(F::KVL20605)},
                 {"Tipo de Movimiento", 120, Align::Left, "s30", type},
                 {"{Operador}", 240, Align::Left, "s60", driver},
                 {"Documentó", 120, Align::Left, "s30", documented},
                 {"Autorizó", 0, Align::Right, "n_3", Own(F::KVL20604)},
                 {"Autorizó", 120, Align::Left, "s30", authoriser},
                 {"Saldo Inicial", 52, Align::Right, "n-14.2", Own(F::KVL20608)},
                 {"Cargos", 52, Align::Right, "n-14.2", Own(F::KVL20609)},
                 {"Créditos", 52, Align::Right, "n-14.2", Own(F::KVL20610)}};
    using taxis::HeldTab;
    // The position of a tab is the order number that titleSuffix receives, counted from 1. The
    // last four tabs hold the list to one chosen type, driver or collaborator, and each names the
    // ledger field to match, the key field of the picked record and the words for the title.
    c.tabs = {{"&1) Por Identificador", &KVL20600::PKID_MOVIMIENTO, "Identificador:", "n_6b", LocatorKind::Incremental},
              {"&2) Por Fecha de Operación", &KVL20600::AKFOPER, "", "", LocatorKind::Step},
              {"&3) Por Tipo de Movimiento", &KVL20600::FKID_TMOVTO, "", "", LocatorKind::Step, {},
               HeldTab("Selecciona T.Movimiento", "Busca Tipo de Movimiento", "BrowseKVL20700", type, F::KVL20606,
                       {Access::KVL20700, KVL20700::F::KVL20701}, " del tipo de movimiento ")},
              {"&4) Por {Operador}", &KVL20600::FKID_OPERADOR, "", "", LocatorKind::Step, {},
               HeldTab("Selecciona {Operador}", "Busca {Operador}", "BrowseKVL03600", driver, F::KVL20605,
                       {Access::KVL03600, KVL03600::F::KVL03601}, " del operador ")},
              {"&5) Por Colaborador", &KVL20600::FKID_COLABORADOR, "", "", LocatorKind::Step, {},
               HeldTab("Selecciona Colaborador", "Busca Colaborador", "BrowseKVL01500", documented, F::KVL20603,
                       {Access::KVL01600, KVL01600::F::KVL01601}, " del Colaborador ")},
              {"&6) Por Autorización", &KVL20600::FKID_AUTORIZO, "", "", LocatorKind::Step, {},
               HeldTab("Selecciona Colaborador", "Busca Colaborador", "BrowseKVL01610", authoriser, F::KVL20604,
                       {Access::KVL01610, KVL01600::F::KVL01601}, " del Supervisor ")}};
    // An account with a balance stands out; a settled one is greyed.
    c.rowStyle = [](const std::vector<std::string>& cells) {
      // With an initial balance of 500.00, charges of 200.00 and credits of 700.00 the result is 0
      // and the row is settled. With credits of 650.00 it is 50.00 and the row is open. A negative
      // balance counts as open too, since the test is for a difference from zero.
      const Number balance =
          CellAmount(cells, kInitialCell) + CellAmount(cells, kChargesCell) - CellAmount(cells, kCreditsCell);
      return balance != Number(0) ? taxis::kOpenStyle : taxis::kClosedStyle;
    };
    taxis::MovementReport(c);
    // The identifier and date tabs get their wording here; the held tabs return an empty text,
    // having brought their own words in HeldTab.
    c.titleSuffix = [](int order, const ListWindow&) {
      return std::string(order == 2 ? " por fecha de operación" : order == 1 ? kNumericOrder : "");
    };
    // The definitions are joined once, when the member is first built, and the main list receives
    // the finished text.
    static const std::string definitions = [] {
      // The collaborators' fields leave the password out.
      std::vector<QueryField> fields = CollaboratorQueryFields();
      const std::vector<QueryField> authoriser = taxis::AliasCollaboratorQueryFields();
      fields.insert(fields.end(), authoriser.begin(), authoriser.end());
      // The loop goes over pointers, so the three lists are read in place and not copied into the
      // initialiser.
      for (const auto* more : {&DriverQueryFields(), &MovementQueryFields(), &MovementTypeQueryFields()})
        fields.insert(fields.end(), more->begin(), more->end());
      return QueryDefinitions(fields);
    }();
    c.mainList = MainList{"BROWSEKVL20600", definitions, "KvlTax.INI", "Query:"};
    DeclareForm(c);
    return c;
  }();
  // The account checked again inside the save, over what is stored.
  static const bool declared = [] {
    // The check is declared against the finished member, hence after m exists. The static flag
    // makes this happen a single time, although MovimientosDeOperadores is called for every list,
    // report and form.
    DeclareSaveWrites(m, {{Access::KVL20600, Access::KVL03600}, [](bool, SaveFailure& failure) {
                            // The driver's row held until the save ends: a station
                            // opening the same account waits, then sees this one.
                            if (TSADE.KVL20605 != 0) {
                              // Reading the driver for update replaces the shared TOPE buffer, so
                              // what it held is put back straight afterwards. The hold on the
                              // stored row does not depend on the buffer.
                              const KVL03600 shown = TOPE;
                              // An account that does not exist yet has no row of its own to hold,
                              // so the driver's row stands in for it. The read must come before
                              // AccountRefusal; taken after it, two stations could both find the
                              // account free.
                              FetchForUpdate(KVL03600::PKID_OPERADOR, TSADE.KVL20605);
                              TOPE = shown;
                            }
                            // The values are those about to be stored. A refusal passes its text
                            // and caption to the save through failure, and returning false makes
                            // the save fail.
                            const std::string refusal =
                                taxis::AccountRefusal(TSADE.KVL20605, TSADE.KVL20606, TSADE.KVL20601);
                            if (refusal.empty()) return true;
                            failure.text = refusal;
                            failure.caption = taxis::kNotice;
                            return false;
                          }});
    return true;
  }();
  (void)declared;
  return m;
}

void BrowseKVL20600() { BrowseCatalog(MovimientosDeOperadores()); }
void ReporteKVL20600() { ReportCatalog(MovimientosDeOperadores()); }
void UpdateKVL20600() { UpdateCatalog(MovimientosDeOperadores()); }

namespace {
// The names are the ones the look-ups and list procedures use as text, so they must match the
// strings declared in the member.
const Registration registration(MovimientosDeOperadores, {{"BrowseKVL20600", BrowseKVL20600},
                                                          {"ReporteKVL20600", ReporteKVL20600},
                                                          {"UpdateKVL20600", UpdateKVL20600}});

}  // namespace

}  // namespace kvl
