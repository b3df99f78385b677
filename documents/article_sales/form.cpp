// The article sales document form: its window of three tabs over the
// document, its three line lists, what each control does once accepted, its
// keys and the procedure that opens it.
#include "documents/article_sales/form.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/catalog/custom_form.h"
#include "common/folios/folios.h"
#include "common/parties/client_checks.h"
#include "common/parties/party_lookups.h"
#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "documents/article_sales/lines.h"
#include "documents/article_sales/pricing.h"
#include "documents/article_sales/save.h"
#include "documents/article_sales/article_sale_document.h"
#include "documents/waybill/waybill_lines.h"
#include "documents/workshop/dialogs.h"
#include "documents/workshop/form.h"
#include "documents/workshop/form_steps.h"
#include "documents/workshop/sales_form.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/either_entry.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/articles.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/documents.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "tables/warehouse_movements.h"

namespace kvl::artsales {

namespace {

namespace d = ui::declare;
using waybill::ModVariables;
using workshop::Dialogs;

constexpr const char* kNotice = "A V I S O";
constexpr const char* kCancelledSalesName = "DOCUMENTOS CANCELADOS";
// The refusals of a new document's client, as this form words them.
constexpr party::RefusalTexts kArticleClientRefusals{
    .deregistered = "Cliente con fecha de baja anterior a la fecha de operación . . .",
    .cancelledSales = "Cliente definido para ventas canceladas . . .",
    .creditLimit = "Cliente con linea de crédito excedida . . .",
    .overdue = "Cliente con saldos vencidos . . ."};

// The sheet, tabs and named entries count up from 100. kUnnamed is the number FormFields starts
// from when NextId hands out ids for strings and prompts, so named ids have to stay below 400.
enum : ui::ControlId {
  kOk = kDocumentOk, kCancel = kDocumentCancel, kSheet = 100, kTabGeneral, kTabDiscounts, kTabNotes,
  kDate, kDue, kTypeCode, kTypeList, kFolio, kRefType, kRefFolio, kRefButton, kClient, kClientAlpha, kClientButton,
  kConsignee, kConsigneeButton, kDays, kWarehouse, kVat, kDollars, kRate, kCollaborator, kCollaboratorButton,
  kDiscount1, kDiscount2, kDiscount3, kDiscountAmountPrompt, kDiscountAmount, kPercent1, kPercent2, kDays1, kDays2,
  kDescription, kNotesText, kUnnamed = 400,
};
// Every line list owns a block of 100 ids that starts at its own base. Window sorts the declared
// controls by comparing against these bases, so the concept block must lie lowest and the
// classifier block highest.
constexpr ui::ControlId kConceptList = kLineControls + 100 * kConcepts, kItemList = kLineControls + 100 * kItems,
                        kClassifierList = kLineControls + 100 * kClassifiers;

// What the window shows beside the record buffers, the shared sets and
// what both sales forms show.
struct Shown : workshop::SalesShown {
  // Filled by ReadSettings from the settings row; Parameters hands it to ApplyParameters and takes
  // the displayed name from it when the document's client is replaced.
  workshop::CancelledSalesClient cancelled;
  party::SalesRestrictions restrictions;
  // The counter from the settings row, passed to folios::NextFolio together with the type when a
  // folio is proposed.
  ULONG generalCounter = 0;
  // The rate the prices were last converted at.
  Decimal<11, 6> rateInForce;
};

// The postal code, city and state line of the client display.
std::string PostalLine(ULONG postal, std::string_view city, std::string_view state) {
  // Pads the code to five digits, so 6700 gives "06700". The min keeps the unsigned subtraction
  // from wrapping when a code has more than five digits. A zero code counts as none and adds
  // nothing.
  std::string out = postal != 0 ? std::string(5 - std::min<std::size_t>(5, std::to_string(postal).size()), '0') +
                                      std::to_string(postal)
                                : std::string();
  // With 6700, "Roma" and "DF" the parts join as "06700 - Roma, DF".
  if (!text::Clip(city).empty() || !text::Clip(state).empty()) out += " - ";
  out += text::Clip(city);
  if (!text::Clip(state).empty()) out += ", " + std::string(text::Clip(state));
  // Cut to the 40 characters that the control showing MOD:CPCDEDO has room for.
  return std::string(text::Truncate(out, 40));
}

// The form fills in the hooks of SalesForm (client lookup, pricing, keys, currency change, what
// counts as a filled line) and adds document types and consignees. It owns neither the sets nor
// the shown values nor the line defaults: RunArticleForm does, and they must outlive both form and
// window.
class ArticleForm : public workshop::SalesForm {
 public:
  // The ids given to the base are the controls its shared client, collaborator and currency steps
  // work on, in the order SalesForm expects.
  ArticleForm(ArticleSaleDocument& doc, ArticleSets& s, Shown& v, LineDefaults& defaults)
      : SalesForm(doc.Tables(), s.doc, v, {kClient, kClientAlpha, kCollaborator, kDollars, kRate, kItemList}),
        s_(s),
        v_(v),
        defaults_(defaults) {}
  // Static because the window is built before the form exists. Controls are bound to the objects
  // passed by reference, and handlers are given as member functions to be called on the form
  // later.
  static ui::WindowModel Window(FormFields& f, ArticleSets& s, Shown& v, LineDefaults& defaults,
                                const DeclaredLines& lines);

  int Init() override;

  void TypeTyped();
  void TypeChosen();
  // button is true when the finder button was pressed and false when a number was typed in the
  // entry.
  void ConsigneeTaken(bool button);
  bool BUSCACONSIGNATARIO();
  void SourceDocument();

 protected:
  // opening is true while a stored document is being loaded; the client is then shown without
  // checks, and the saved terms and classifiers stay as they are.
  bool BUSCACLIENTE(bool opening) override;
  std::optional<Decimal<11, 2>> PriceTotals(std::vector<KVL02900>& items) override;
  void WindowKey(int key) override;
  void CurrencySwitched() override;
  // A line with no article still has values when either of its two figures is not zero.
  bool HasValues(const KVL02900& line) const override {
    return HasArticle(line) || !line.KVL02910.IsZero() || !line.KVL02911.IsZero();
  }

 private:
  void ViewOnly();
  void ReadSettings();
  void OfferTypes(bool forNew);
  void PrimeNew();
  void LoadStored();
  void BUSCATDOCTO(const std::string& code);
  void ShowConsignee();
  void Parameters();
  void ToggleCurrency();

  ArticleSets& s_;
  Shown& v_;
  // The same object is bound to the warehouse entry and given to ItemLines, so the warehouse,
  // price list and discount mode set here are the ones held there.
  LineDefaults& defaults_;
  // The codes in the drop list, in key order. TypeTyped accepts no code outside it, and PrimeNew
  // starts a new document on the first.
  std::vector<std::string> types_;
};

ui::WindowModel ArticleForm::Window(FormFields& f, ArticleSets& s, Shown& v, LineDefaults& defaults,
                                    const DeclaredLines& lines) {
  ModVariables& mod = s.doc.mod;
  const auto prompt = [&f](const char* text) { return f.Prompt(text); };
  const auto group = [&f](const char* text, std::initializer_list<Piece> children) { return f.Group(text, children); };
  const auto finder = [](ui::ControlId id, const char* name, const char* tip) { return d::Finder(id, name, tip); };
  const auto shown = [&f](FieldVar var, const char* picture, const char* use) {
    return f.String(f.NextId(), var, picture).Use(use);
  };
  const AcceptedHandler recalc = Calls(&ArticleForm::Recalculate);

  // The line lists first declare their controls into a scratch model, because this window spreads
  // them out: classifiers go to the second tab, items sit under the sheet, and the concept rows
  // surround the totals.
  ui::WindowModel declared;
  lines.Declare(declared);
  std::vector<ui::Control> concepts, items, classifiers;
  for (ui::Control& c : declared.controls) {
    // Tested from the highest base down, since an id in the classifier block is also above the
    // item base. Reversing the tests would put classifier controls among the items.
    if (c.id >= kClassifierList) classifiers.push_back(std::move(c));
    else if (c.id >= kItemList) items.push_back(std::move(c));
    else concepts.push_back(std::move(c));
  }

  // The type appears twice, bound to two variables: the entry to the record's own column, the drop
  // list to TIPODOCTO. BUSCATDOCTO sets both, which keeps them in step. Credit days and warehouse
  // are not bound to header columns; the days are worked out from the two dates when a document is
  // loaded.
  std::vector<ui::Control> general = Controls({
      d::Sized(group("", {prompt("F.Oper.:"), f.Entry(kDate, MDOC.KVL02805, "@d6b").Tip("Fecha de Operación"),
                          prompt("F.Ven.:"), f.Entry(kDue, MDOC.KVL02806, "@d6b").Tip("Fecha de Vencimiento"),
                          prompt("Documento:"),
                          f.Bound(d::Sized(d::Entry(kTypeCode, "", "@s4"), 30), MDOC.KVL02801).Upper()
                              .Tip("Tipo de Documento").Accepted(Calls(&ArticleForm::TypeTyped)),
                          f.Bound(d::Sized(d::DropList(kTypeList, "", {}), 60), s.doc.TIPODOCTO)
                              .Use("LOC:TIPODOCTO").NoHistory().NoCheck().Accepted(Calls(&ArticleForm::TypeChosen)),
                          f.Bound(d::Sized(d::Entry(kFolio, "", "@n_6"), 40), MDOC.KVL02802).Tip("Folio"),
                          prompt("Documento Origen:"),
                          f.Entry(kRefType, MDOC.KVL02807, "@s4").Tip("Tipo de Documento Origen"),
                          f.Entry(kRefFolio, MDOC.KVL02808, "@n_6").Tip("Folio del Documento Origen"),
                          f.Accepted(finder(kRefButton, "?BuscaDocumento", "Busca Documento Origen"),
                                     Calls(&ArticleForm::SourceDocument))}),
               330),
      d::Sized(group("", {prompt("Cliente:"),
                          f.Entry(kClient, MDOC.KVL02803, "@n_6").Accepted(Calls(&ArticleForm::ClientTaken, false)),
                          f.Entry(kClientAlpha, MDOC.KVL02803A, "@s6").Upper()
                              .Accepted(Calls(&ArticleForm::ClientTaken, false)),
                          f.Accepted(finder(kClientButton, "?BuscaCliente", "Busca Cliente"),
                                     Calls(&ArticleForm::ClientTaken, true)),
                          shown(mod.RAZON, "@s50", "MOD:RAZON"), shown(mod.DIRECCION1, "@s40", "MOD:DIRECCION1"),
                          shown(mod.DIRECCION2, "@s40", "MOD:DIRECCION2"), shown(mod.CPCDEDO, "@s40", "MOD:CPCDEDO"),
                          shown(mod.RFC, "@s15", "MOD:RFC")}),
               330),
      d::Sized(group("", {prompt("Consignatario:"),
                          f.Entry(kConsignee, MDOC.KVL02804, "@n_4b").Tip("Consignatario")
                              .Accepted(Calls(&ArticleForm::ConsigneeTaken, false)),
                          f.Accepted(finder(kConsigneeButton, "?BuscaConsignatario", "Busca Consignatario"),
                                     Calls(&ArticleForm::ConsigneeTaken, true)),
                          shown(mod.NOMBRE, "@s40", "MOD:NOMBRE"), shown(s.RESPONSABLE, "@s40", "MOD:RESPONSABLE"),
                          shown(mod.DIREC1, "@s40", "MOD:DIREC1"), shown(mod.DIREC2, "@s40", "MOD:DIREC2"),
                          shown(mod.DIREC3, "@s40", "MOD:DIREC3")}),
               330),
      d::Sized(group("", {prompt("D.Crédito:"),
                          f.Entry(kDays, v.DIAS, "@n6").Use("LOC:DIAS").Tip("Días de Crédito")
                              .Accepted(Calls(&ArticleForm::DueFromDays)),
                          prompt("Almacén:"),
                          f.Entry(kWarehouse, defaults.warehouse, "@n_3").Use("LOC:ALMACEN").Tip("Almacén"),
                          prompt("I.V.A.:"),
                          f.Entry(kVat, MDOC.KVL02832, "@N_3~%~").Tip("Porcentaje de I.V.A.").Accepted(recalc),
                          f.Check(kDollars, "¿ Dólares ?", MDOC.KVL02811).Tip("¿ Documento en Dolares ?")
                              .Accepted(Calls(&ArticleForm::DollarSwitch)),
                          prompt("Cotización:"),
                          f.Entry(kRate, MDOC.KVL02812, "@n-13.6").Tip("Cotización del Dolar")
                              .Accepted(Calls(&ArticleForm::RateTyped)),
                          prompt("Colaborador:"),
                          f.Entry(kCollaborator, MDOC.KVL02809, "@n_3")
                              .Tip("Identificador del Colaborador de Ventas")
                              .Accepted(Calls(&ArticleForm::CollaboratorTaken, false)),
                          f.Accepted(finder(kCollaboratorButton, "?BuscaColaborador", "Busca"),
                                     Calls(&ArticleForm::CollaboratorTaken, true)),
                          f.String(f.NextId(), v.TXTCOLABORADOR, "@s30").Use(KVL01600::F::KVL01602),
                          prompt("Renglones:"), shown(v.RENTOTAL, "@n02", "LOC:RENTOTAL"),
                          shown(s.doc.RENGLONES, "@n02", "LOC:RENGLONES")}),
               330),
  });

  // Percentages and discount amount are both declared here, and Init hides whichever the discount
  // mode does not use. The amount entry is bound to the same column that the totals panel shows
  // under "Descuentos:".
  std::vector<ui::Control> discounts = Controls({
      d::Sized(group("Descuentos:", {f.Entry(kDiscount1, MDOC.KVL02813, "@n-7.2").Tip("Porcentaje de Descuento").Accepted(recalc),
                                      f.Entry(kDiscount2, MDOC.KVL02814, "@n-7.2").Tip("Porcentaje de Descuento").Accepted(recalc),
                                      f.Entry(kDiscount3, MDOC.KVL02815, "@n-7.2").Tip("Porcentaje de Descuento").Accepted(recalc),
                                      d::Prompt(kDiscountAmountPrompt, "Importe de Descuento:"),
                                      f.Entry(kDiscountAmount, MDOC.KVL02822, "@n-14.2").Tip("Descuento")
                                          .Accepted(recalc)}),
               330),
      d::Sized(group("Pronto Pago", {prompt("Primer periodo:"), f.Entry(kDays1, MDOC.KVL02818, "@n_3"),
                                      f.Entry(kPercent1, MDOC.KVL02816, "@n-7.2").Tip("Porcentaje de Descuento por Pronto Pago"),
                                      prompt("Segundo Periodo:"), f.Entry(kDays2, MDOC.KVL02819, "@n_3"),
                                      f.Entry(kPercent2, MDOC.KVL02817, "@n-7.2").Tip("Porcentaje de Descuento por Pronto Pago")}),
               330),
  });
  // The classifier controls go in between the discount groups and the description, so the order of
  // these two loops is the order on the tab.
  for (ui::Control& c : classifiers) discounts.push_back(std::move(c));
  for (ui::Control& c : Controls({prompt("Descripción del Documento:"), f.Entry(kDescription, MDOC.KVL02810, "@s40")}))
    discounts.push_back(std::move(c));

  std::vector<ui::Control> notes = Controls({
      d::Sized(group("", {prompt("Observaciones:"), f.Text(kNotesText, MDOC.KVL02820)}), 330),
      d::Sized(group("Parámetros del Documento",
                     {prompt("¿ Documento Impreso ?"), shown(v.IMPRESO, "@s2", "LOC:IMPRESO"),
                      prompt("¿ Documento Cancelado ?"), shown(v.CANCELA, "@s2", "LOC:CANCELA"),
                      prompt("¿ Afectado al Almacén ?"), shown(v.AALM, "@s2", "LOC:AALM"),
                      prompt("Cuentas por Cobrar:"), f.String(f.NextId(), MDOC.KVL02830, "@n_3b"),
                      prompt("Costo de Documento:"), f.String(f.NextId(), MDOC.KVL02826, "@n-14.2b"),
                      prompt("Importe de Comisión:"), f.String(f.NextId(), MDOC.KVL02827, "@n-14.2b")}),
               330),
  });

  ui::WindowModel m;
  m.at = {0, 0, 680, 0};
  m.title = "UpdateKVL02800";
  m.controls.push_back(d::Sheet(kSheet, {d::Tab(kTabGeneral, "&1) Datos Generales", std::move(general)),
                                         d::Tab(kTabDiscounts, "&2) Clasificadores y Descuentos", std::move(discounts)),
                                         d::Tab(kTabNotes, "&3) Observaciones", std::move(notes))}));
  for (ui::Control& c : items) m.controls.push_back(std::move(c));
  // The concept list itself is taken out to stand right below the items, while its remaining
  // controls follow the totals. It is erased after the move so that the emptied control is not
  // added a second time.
  const auto list = std::find_if(concepts.begin(), concepts.end(),
                                 [](const ui::Control& c) { return c.kind == ui::ControlKind::List; });
  if (list != concepts.end()) {
    m.controls.push_back(std::move(*list));
    concepts.erase(list);
  }
  m.controls.push_back(d::Sized(
      group("", {prompt("Subtotal:"), f.String(f.NextId(), MDOC.KVL02821, "@n-14.2"),
                 prompt("Descuentos:"), f.String(f.NextId(), MDOC.KVL02822, "@n-14.2"),
                 prompt("O.Cargos:"), shown(v.TCONCEPTO, "@n-14.2", "LOC:TCONCEPTO")}),
      130));
  m.controls.push_back(d::Sized(
      group("", {prompt("I.E.P.S.:"), f.String(f.NextId(), MDOC.KVL02823, "@n-14.2"),
                 prompt("I.V.A.:"), f.String(f.NextId(), MDOC.KVL02824, "@n-14.2"),
                 prompt("T O T A L:"), f.String(f.NextId(), MDOC.KVL02825, "@n-14.2")}),
      130));
  for (ui::Control& c : concepts) m.controls.push_back(std::move(c));
  // Last, so that they stay in view when the form scrolls.
  m.controls.push_back(d::Tip(d::Button(kOk, "&Aceptar", true), "Aceptar"));
  m.controls.push_back(d::Button(kCancel, "&Cancelar"));
  return m;
}

int ArticleForm::Init() {
  // Read before the base Init runs, so the test below does not depend on what that Init leaves in
  // the global.
  const BYTE asked = GLOBALREQUEST;
  const int level = DocumentForm::Init();
  // A deletion, or a base Init that did not succeed, ends here with the base's result; nothing
  // below is filled in or shown.
  if (level != Level::Benign || asked == Request::Delete) return level;
  // BUSCACLIENTE and Parameters decide by MODO whether the document is new, so it has to be set
  // before a document is primed or loaded.
  s_.doc.MODO = OriginalRequest;
  // Clients are keyed either by number or by text. The answer picks which of the two client
  // entries is used, and later which one regains the focus after a refusal.
  numeric_ = catalog::NumericKeys(Access::KVL01000, KVL01000::F::KVL01001);
  ui::ShowEitherEntry(*Win, numeric_ ? kClient : kClientAlpha, numeric_ ? kClientAlpha : kClient,
                      Request == Request::Insert, false);
  // Must come before the steps below: the discount mode, the client restrictions, the general VAT
  // and the cash client are all taken from the settings.
  ReadSettings();
  const bool amount = s_.doc.mode == DiscountMode::Amount;
  for (ui::ControlId c : {kDiscount1, kDiscount2, kDiscount3}) Win->Set(c, ui::Prop::Hide, amount);
  for (ui::ControlId c : {kDiscountAmountPrompt, kDiscountAmount}) Win->Set(c, ui::Prop::Hide, !amount);
  // With discounts by amount the percentages are out of sight, so they are zeroed as well;
  // otherwise they would go into the pricing unseen.
  if (amount) MDOC.KVL02813 = MDOC.KVL02814 = MDOC.KVL02815 = Decimal<5, 2>();
  s_.doc.mod.TDESCTO = amount ? 0 : 1;
  if (Request == Request::Insert) PrimeNew();
  else LoadStored();
  // Type, folio and client are fixed once a document is stored. The party header, for one, is
  // looked up by type and folio.
  if (Request == Request::Change)
    for (ui::ControlId c : {kTypeCode, kTypeList, kFolio, kClient, kClientAlpha, kClientButton}) Win->Disable(c);
  if (Request == Request::View) ViewOnly();
  Recalculate();
  switch (OriginalRequest) {
    case Request::Insert: Win->SetTitle("Insertando un registro"); break;
    case Request::Change: Win->SetTitle("Editando un registro"); break;
    default: Win->SetTitle("Consulta Documentos"); break;
  }
  // The baselines are taken after priming or loading and after Recalculate, so that values the
  // form itself filled in belong to the starting state and do not look like edits.
  original_ = File().SaveBuffer();
  LinesAsOpened();
  ShowAll();
  // A stored document starts on the date, because its type list is disabled both when changing and
  // when viewing.
  Win->Select(Request == Request::Insert ? kTypeList : kDate);
  return Level::Benign;
}

void ArticleForm::ViewOnly() {
  // Entries become read-only, while the buttons, the drop list, the check box and OK below are
  // disabled outright. F8 still works in this mode, through WindowKey.
  for (ui::ControlId c : {kDate, kDue, kTypeCode, kFolio, kRefType, kRefFolio, kClient, kClientAlpha, kConsignee, kDays,
                          kWarehouse, kVat, kRate, kCollaborator, kDiscount1, kDiscount2, kDiscount3, kDiscountAmount,
                          kPercent1, kPercent2, kDays1, kDays2, kDescription, kNotesText})
    Win->Set(c, ui::Prop::ReadOnly, true);
  for (ui::ControlId c : {kTypeList, kRefButton, kClientButton, kConsigneeButton, kCollaboratorButton, kDollars, kOk})
    Win->Disable(c);
  // The buttons of the line lists have no names here, so they are found by kind and id. They are
  // collected first and disabled after the walk, which leaves the controls untouched while they
  // are being visited.
  std::vector<ui::ControlId> listButtons;
  ui::ForEachControl(Win->Model(), [&](const ui::Control& c) {
    if (c.kind == ui::ControlKind::Button && c.id >= kLineControls) listButtons.push_back(c.id);
    return true;
  });
  for (ui::ControlId c : listButtons) Win->Disable(c);
}

void ArticleForm::ReadSettings() {
  // The settings are the first row of the table. If there is none to read, the buffer is cleared
  // and every setting below is taken from a blank record.
  FileManager& sales = *Access::KVL02000;
  sales.ClearBuffer();
  if (sales.Set() == Level::Benign && sales.TryNext() != Level::Benign) sales.ClearBuffer();
  // Copied because the client and VAT lookups below run while the settings are still needed. The
  // copy goes back into CVTA at the end, since PrimeNew reads the prompt payment days from there.
  const KVL02000 settings = CVTA;
  v_.restrictions = party::RestrictionsOf(settings);
  v_.CCON = settings.KVL02003;
  v_.CCONALFA = settings.KVL02003A;
  v_.generalCounter = settings.KVL02015;
  v_.cancelled.number = settings.KVL02014;
  v_.cancelled.alpha = settings.KVL02014A.Clip();
  if (v_.cancelled.Set()) {
    v_.cancelled.name = BuscaCliente(v_.cancelled.number, v_.cancelled.alpha);
    // A client that is set but has no name on file still needs something to show once it replaces
    // the document's own client.
    if (text::Clip(v_.cancelled.name).empty()) v_.cancelled.name = kCancelledSalesName;
  }
  // These are starting values. BUSCATDOCTO overrides the warehouse and the price list when the
  // document type names its own.
  defaults_.warehouse = 0;
  defaults_.list = settings.KVL02017;
  // A whole percentage; 0 when the VAT row the settings point to is not found.
  v_.IVAGRAL = Fetch(KVL00600::PKID_IVA, settings.KVL02018) ? static_cast<ULONG>(IVA.KVL00603) : 0;
  s_.doc.mode = workshop::DiscountModeOf(settings.KVL02016.View());
  defaults_.mode = s_.doc.mode;
  CVTA = settings;
}

// The types a document may take: never a waybill type; a new document no
// type that issues electronic invoices either, which this form does not seal.
void ArticleForm::OfferTypes(bool forNew) {
  types_.clear();
  FileManager& types = *Access::KVL02100;
  // When the table cannot be opened or positioned the list stays empty, and PrimeNew then leaves
  // the document without a type.
  if (types.UseFile() == Level::Benign)
    if (storage::Table* t = types.Scratch(); t && t->setAt(KVL02100::PKID_TIPODOCTO))
      while (t->next()) {
        const auto* type = static_cast<const KVL02100*>(t->record());
        if (type->KVL02112 != 0 || (forNew && folios::IsCertified(*type))) continue;
        types_.emplace_back(text::Clip(type->KVL02101.View()));
      }
  Win->Set(kTypeList, ui::Prop::Items, types_);
}

void ArticleForm::PrimeNew() {
  // Comes first because the last step picks the first type offered.
  OfferTypes(true);
  MDOC.KVL02818 = CVTA.KVL02006;
  MDOC.KVL02819 = CVTA.KVL02007;
  MDOC.KVL02832 = static_cast<BYTE>(v_.IVAGRAL);
  // Both dates start equal, which means no credit days; accepting a client with terms moves the
  // due date.
  MDOC.KVL02805 = MDOC.KVL02806 = GLO.VENFECHA;
  v_.rateInForce = 0;
  Win->Disable(kRate);
  // Runs after the defaults so that the type's folio, warehouse, price list and concept rows come
  // on top of them, and its Recalculate already sees the VAT.
  if (!types_.empty()) BUSCATDOCTO(types_.front());
}

void ArticleForm::LoadStored() {
  OfferTypes(false);
  s_.doc.TIPODOCTO = MDOC.KVL02801;
  // The type record is not fetched for a stored document, so the line limit is the general default
  // instead of the type's own.
  s_.doc.RENGLONES = workshop::kDefaultLinesAllowed;
  for (ui::ControlId c : {kRefType, kRefFolio, kRefButton}) Win->Disable(c);
  // Passing true shows the client, and for a cash sale the buyer saved with it, without checking
  // the client again or replacing saved discounts and classifiers.
  BUSCACLIENTE(true);
  // The days are the distance between the two dates: a document of the 1st due on the 31st of the
  // same month gives 30.
  v_.DIAS = MDOC.KVL02806 - MDOC.KVL02805;
  Win->Set(kRate, ui::Prop::Disable, MDOC.KVL02811 == 0 || Request == Request::View);
  // The saved prices already stand at the saved rate. Recording it before Init calls Recalculate
  // lets the pricing start from that rate instead of from zero.
  v_.rateInForce = MDOC.KVL02812;
  // The general VAT as saved; none once a line carries its own.
  MDOC.KVL02832 = static_cast<BYTE>(GeneralVatInForce(workshop::LinesAs<KVL02900>(*this, kItems), MDOC.KVL02832));
  ShowConsignee();
}

// --- The document type ----------------------------------------------------

void ArticleForm::BUSCATDOCTO(const std::string& code) {
  // An unknown code changes nothing: type, folio and concept rows stay as they were.
  if (!Fetch(KVL02100::PKID_TIPODOCTO, code)) return;
  const KVL02100 type = TDOC;
  s_.doc.TIPODOCTO = type.KVL02101;
  MDOC.KVL02801 = type.KVL02101;
  // Set before the concept rows are built, because TypeConcepts receives the new folio.
  MDOC.KVL02802 = folios::NextFolio(type, v_.generalCounter);
  s_.doc.RENGLONES = type.KVL02103;
  // Zero in the type means it has no warehouse or price list of its own, and the current value
  // stays.
  if (type.KVL02106 != 0) defaults_.warehouse = type.KVL02106;
  if (type.KVL02107 != 0) defaults_.list = type.KVL02107;
  s_.doc.IMPRIME = type.KVL02108;
  s_.doc.AFECTA = type.KVL02109;
  // The present rows are read before any is deleted, since TypeConcepts works out the wanted rows
  // from them.
  const std::vector<KVL02820> now = workshop::LinesAs<KVL02820>(*this, kConcepts);
  const std::vector<KVL02820> wanted = TypeConcepts(now, type.KVL02101.Clip(), MDOC.KVL02802);
  // Deleted from the last to the first, because line numbers close up after a deletion: three rows
  // go as 3, 2, 1. Counting upwards would skip rows.
  for (int n = static_cast<int>(now.size()); n >= 1; --n) DeleteLine(kConcepts, n, false);
  for (const KVL02820& row : wanted) AddLine(kConcepts, &row);
  // The concept rows enter the pricing, so the totals have to follow the change of type.
  Recalculate();
}

void ArticleForm::TypeTyped() {
  const std::string typed(text::Clip(MDOC.KVL02801.View()));
  // A typed code that is not on offer falls back to the type in force, which TIPODOCTO still holds
  // because the entry writes to another variable.
  const bool offered = std::find(types_.begin(), types_.end(), typed) != types_.end();
  BUSCATDOCTO(offered ? typed : std::string(s_.doc.TIPODOCTO.Clip()));
  // If the fetch found nothing, the record would still hold the typed code; this puts back the
  // type in force.
  MDOC.KVL02801 = s_.doc.TIPODOCTO;
  ShowAll();
}

void ArticleForm::TypeChosen() {
  // The drop list has already written the choice to TIPODOCTO.
  BUSCATDOCTO(std::string(s_.doc.TIPODOCTO.Clip()));
  ShowAll();
  Win->Select(kFolio);
}

// --- The client and consignee -----------------------------------------------

// The client in MDOC shown (a new document's checked first, its terms and
// classifiers applied); false when refused.
bool ArticleForm::BUSCACLIENTE(bool opening) {
  ModVariables& mod = s_.doc.mod;
  // Checks, the cash client dialog and the client's terms apply to a client taken for a new
  // document, not to one shown while loading.
  const bool inserting = s_.doc.MODO == Request::Insert && !opening;
  const ULONG number = MDOC.KVL02803;
  const std::string alpha(MDOC.KVL02803A.Clip());
  if (inserting) {
    // Checked before anything of the client is shown or applied, so a refused client leaves no
    // terms or classifiers in the document.
    const party::ClientNotices notices =
        party::CheckClient(number, alpha, v_.restrictions, {true, true, GLO.VENFECHA, party::DueOnDate::Overdue, kArticleClientRefusals});
    if (notices.Any()) {
      ui::MESSAGE(notices.Box(), kNotice, ui::MessageIcon::Asterisk);
      MDOC.KVL02803 = 0;
      MDOC.KVL02803A.Clear();
      mod.RAZON.Clear();
      ShowAll();
      // The entry in use depends on the key kind, and the false result tells the caller that no
      // client was taken.
      Win->Select(numeric_ ? kClient : kClientAlpha);
      return false;
    }
  }
  mod.RAZON = BuscaCliente(number, alpha);
  // BuscaCliente leaves the client's record in CTE. It is copied before the city and state lookups
  // that follow.
  const KVL00100 client = CTE;
  mod.DIRECCION1 = client.KVL00106;
  mod.DIRECCION2 = client.KVL00108;
  mod.CLAVECD = client.KVL00109;
  mod.CLAVEEDO = client.KVL00110;
  mod.CIUDAD = client.KVL00109 != 0 ? BuscaDescripcion(client.KVL00109, "KVL01200") : std::string();
  mod.ESTADO = client.KVL00110 != 0 ? BuscaDescripcion(client.KVL00110, "KVL01300") : std::string();
  mod.CP = client.KVL00112;
  mod.CPCDEDO = PostalLine(client.KVL00112, mod.CIUDAD.View(), mod.ESTADO.View());
  mod.RFC = client.KVL00113;
  mod.TELEFONO1 = 0;  // only the cash-client dialog gives one
  mod.CLIENTE = number;
  mod.CLIENTEALFA = alpha;
  // Both parts of the key must match the cash client of the settings; the text part is compared
  // without regard to case.
  const bool cash = number == v_.CCON && text::CompareFolded(alpha, v_.CCONALFA.Clip()) == 0;
  if (cash && inserting) {
    // The dialog receives the shared values and can replace the buyer's details in them. Without
    // an installed dialog the details of the client record remain.
    if (Dialogs().cashClient) Dialogs().cashClient(mod);
  } else if (cash) {
    // The buyer of a stored cash sale is the one its party header names.
    if (Fetch(KVL02840::PKENCABEZADO, MDOC.KVL02801, MDOC.KVL02802, kClientKind)) {
      mod.RAZON = ENCA.KVL02844.View();
      mod.DIRECCION1 = ENCA.KVL02845.View();
      mod.DIRECCION2 = ENCA.KVL02846.View();
      mod.CLAVECD = ENCA.KVL02847;
      mod.CLAVEEDO = ENCA.KVL02848;
      mod.CP = ENCA.KVL02849;
      mod.TELEFONO1 = ENCA.KVL02850;
      mod.RFC = ENCA.KVL02851.View();
      mod.CIUDAD = mod.CLAVECD != 0 ? BuscaDescripcion(mod.CLAVECD, "KVL01200") : std::string();
      mod.ESTADO = mod.CLAVEEDO != 0 ? BuscaDescripcion(mod.CLAVEEDO, "KVL01300") : std::string();
      mod.CPCDEDO = PostalLine(mod.CP, mod.CIUDAD.View(), mod.ESTADO.View());
    }
  }
  // A stored document stops here, so its own due date, collaborator, discounts and classifiers are
  // kept.
  if (!inserting) return true;
  if (!Fetch(KVL00120::PKID_CLIENTE, number, alpha)) {
    MDOC.KVL02809 = 0;
    v_.DIAS = 0;
  } else {
    const KVL00120 terms = VCTE;
    v_.DIAS = static_cast<LONG>(terms.KVL00122);
    // The due date follows from the client's days: a document dated the 1st with 30 days falls due
    // on the 31st, or in the next month when the month is shorter.
    MDOC.KVL02806 = MDOC.KVL02805 + v_.DIAS;
    MDOC.KVL02809 = terms.KVL00126;
    const bool found = Fetch(KVL00300::PKID_TIPODESCUENTO, terms.KVL00127);
    // If the discount type is not found, a blank record stands in, so all five percentages become
    // zero instead of keeping those of a client entered earlier.
    const KVL00300 discount = found ? DCTO : KVL00300{};
    MDOC.KVL02813 = discount.KVL00303;
    MDOC.KVL02814 = discount.KVL00304;
    MDOC.KVL02815 = discount.KVL00305;
    MDOC.KVL02816 = discount.KVL00306;
    MDOC.KVL02817 = discount.KVL00307;
    // Discounts by amount do not use the three percentages just copied. The two prompt payment
    // percentages stay.
    if (s_.doc.mode == DiscountMode::Amount) MDOC.KVL02813 = MDOC.KVL02814 = MDOC.KVL02815 = Decimal<5, 2>();
  }
  // The classifiers of a client entered earlier are removed, last row first as the numbers shift,
  // before those of the new client are added.
  for (int n = static_cast<int>(Lines(kClassifiers).size()); n >= 1; --n) DeleteLine(kClassifiers, n, false);
  for (const KVL02810& row : ClientClassifiers(number, alpha, MDOC.KVL02801.Clip(), MDOC.KVL02802))
    AddLine(kClassifiers, &row);
  return true;
}

void ArticleForm::ShowConsignee() {
  ModVariables& mod = s_.doc.mod;
  // Cleared first, so a document without a consignee, or with one not on file, shows blanks and
  // not the previous consignee.
  mod.NOMBRE.Clear();
  s_.RESPONSABLE.Clear();
  mod.DIREC1.Clear();
  mod.DIREC2.Clear();
  mod.DIREC3.Clear();
  if (MDOC.KVL02804 == 0 || !Fetch(KVL02300::PKID_CONSIGNA, MDOC.KVL02803, MDOC.KVL02803A.Clip(), MDOC.KVL02804))
    return;
  mod.NOMBRE = text::Truncate(CNSG.KVL02303.Clip(), 40);
  s_.RESPONSABLE = CNSG.KVL02304;
  mod.DIREC1 = CNSG.KVL02305;
  mod.DIREC2 = CNSG.KVL02306;
  mod.DIREC3 = CNSG.KVL02307;
}

void ArticleForm::ConsigneeTaken(bool button) {
  // Brings what was typed into the record before it is read.
  Update();
  // The button leads to the picker even when a valid number is present. A typed number that exists
  // is taken as it is, one that does not exist opens the picker, and a typed zero clears the
  // consignee.
  const bool found = !button && MDOC.KVL02804 != 0 &&
                     Fetch(KVL02300::PKID_CONSIGNA, MDOC.KVL02803, MDOC.KVL02803A.Clip(), MDOC.KVL02804);
  if (!button && MDOC.KVL02804 == 0) {
    ShowConsignee();
    ShowAll();
    return;
  }
  if (!found) {
    if (!BUSCACONSIGNATARIO()) {
      // Leaving the picker without a choice drops the number, so that an unknown consignee does
      // not stay in the document.
      MDOC.KVL02804 = 0;
      ShowConsignee();
      ShowAll();
      Win->Select(kConsignee);
      return;
    }
    // The picker leaves the chosen row in CNSG.
    MDOC.KVL02804 = CNSG.KVL02302;
  }
  ShowConsignee();
  ShowAll();
}

// The consignee picker over the document's client; true when one was chosen.
bool ArticleForm::BUSCACONSIGNATARIO() {
  // Set just before the call, as the picker takes no arguments and the client in the shared values
  // may differ from the one in the record.
  s_.doc.mod.CLIENTE = MDOC.KVL02803;
  s_.doc.mod.CLIENTEALFA = MDOC.KVL02803A;
  const ui::Procedure picker = ui::FindProcedure("BrowseKVL02300A");
  // A picker that is not registered counts as no choice, so callers need no separate test.
  return picker && CallWithRequest(Request::Select, picker) == Response::Completed;
}

// --- Other fields -------------------------------------------------------------

void ArticleForm::SourceDocument() {
  // Must precede the copy below, or values typed but not yet stored in the record would be lost
  // when it is put back.
  Update();
  const ui::Procedure documents = ui::FindProcedure("SeleccionaDocumento");
  if (!documents) return;
  // The list is only consulted: the document keeps its source fields.
  const KVL02800 kept = MDOC;
  CallWithRequest(Request::Select, documents);
  MDOC = kept;
  ShowAll();
}

// A line in the other currency than the document's is pointed at.
void ArticleForm::CurrencySwitched() {
  // The document holds its currency as a number and the lines as the text "SI" or "NO", so the
  // flag is translated before comparing. The first line that differs moves the focus to the check
  // box; the lines themselves are not changed here.
  const char* currency = MDOC.KVL02811 ? "SI" : "NO";
  for (const KVL02900& line : workshop::LinesAs<KVL02900>(*this, kItems))
    if (text::Clip(line.KVL02909.View()) != currency) {
      Win->Select(kDollars);
      break;
    }
}

std::optional<Decimal<11, 2>> ArticleForm::PriceTotals(std::vector<KVL02900>& items) {
  // The item rows belong to the caller and can be repriced in place. The concept rows are read
  // afresh on each call, so rows just added or deleted already count.
  return PriceDocument(MDOC, items, workshop::LinesAs<KVL02820>(*this, kConcepts), s_.doc.mode, v_.rateInForce);
}

// --- Keys ---------------------------------------------------------------------

// F8 the document's parameters on a stored document; F9 and F10 on the
// item list the line's values and currency while the document may change.
void ArticleForm::WindowKey(int key) {
  if (key == ui::key::F(8)) {
    // A new document has no stored parameters to change. Viewing is allowed because Parameters
    // writes the change at once in that mode.
    if (s_.doc.MODO == Request::Change || s_.doc.MODO == Request::View) Parameters();
    return;
  }
  if (Field() != kItemList || Request == Request::View) return;
  // Any key other than F8 and F9 that gets this far toggles the currency, so another key for the
  // window needs its own test before this one.
  if (key == ui::key::F(9)) LineValues();
  else ToggleCurrency();
}

void ArticleForm::Parameters() {
  Update();
  // Kept so that the header can be put back if writing fails while viewing.
  const KVL02800 before = MDOC;
  std::optional<workshop::DocumentParameters> p = AskParameters();
  if (!p) return;
  ModVariables& mod = s_.doc.mod;
  // True when the document's client gave way to the one for cancelled sales.
  const bool replaced = workshop::ApplyParameters(*p, v_.cancelled, s_.doc);
  s_.doc.cancellation.reset();
  if (replaced) {
    s_.clientReplaced = true;
    // Address, tax data and telephone belonged to the former client, so the replacement is shown
    // by name alone.
    mod.RAZON = v_.cancelled.name;
    mod.DIRECCION1.Clear();
    mod.DIRECCION2.Clear();
    mod.CIUDAD.Clear();
    mod.ESTADO.Clear();
    mod.CPCDEDO.Clear();
    mod.RFC.Clear();
    mod.CLAVECD = mod.CLAVEEDO = mod.CP = 0;
    mod.TELEFONO1 = 0;
  }
  std::vector<KVL02900> items = workshop::LinesAs<KVL02900>(*this, kItems);
  // Works on copies of the item lines, using the header as the new parameters left it; the loop at
  // the end puts the copies back into the list.
  WarehouseCodes(items, MDOC);
  // When viewing, OK is disabled and nothing would be saved later, so the parameters are written
  // now and a failure restores the header. When changing, they wait to be saved with the document.
  if (s_.doc.MODO == Request::View) {
    SaveFailure failure;
    if (!WriteParametersNow(s_, failure)) {
      MDOC = before;
      ReportSaveFailure(failure);
    }
  } else {
    for (std::size_t i = 0; i < items.size(); ++i) ChangeLine(kItems, static_cast<int>(i) + 1, &items[i]);
  }
  ShowAll();
}

void ArticleForm::ToggleCurrency() {
  const int n = SelectedItem();
  // Zero means no line is selected.
  if (n == 0) return;
  KVL02900 line{};
  Lines(kItems)[static_cast<std::size_t>(n - 1)].record.CopyTo(&line);
  // Whatever is not "SI", blank included, becomes "SI".
  line.KVL02909 = text::Clip(line.KVL02909.View()) == "SI" ? "NO" : "SI";
  ChangeLine(kItems, n, &line);
  ShowAll();
}

void RunArticleForm() {
  // Opened before anything else, because priming a new record just below needs the table.
  OpenTables header({&*Access::KVL02800});
  // Opened by name without a list's request: a new document.
  if (GLOBALREQUEST == 0) {
    GLOBALREQUEST = Request::Insert;
    Access::KVL02800->PrimeRecord();
  }
  // Created before the window and the form, and so destroyed after them; both hold references to
  // these objects.
  auto sets = std::make_unique<ArticleSets>();
  auto shownValues = std::make_unique<Shown>();
  auto defaults = std::make_unique<LineDefaults>();
  workshop::LendValues lent(sets->doc.mod);
  {
    // The lines' columns follow the discount mode and the article key kind.
    OpenTables settings({&*Access::KVL02000, &*Access::KVL05000});
    // Read here as well as in ReadSettings, since the columns are declared before the form and its
    // Init exist.
    FileManager& sales = *Access::KVL02000;
    sales.ClearBuffer();
    if (sales.Set() == Level::Benign && sales.TryNext() != Level::Benign) sales.ClearBuffer();
    sets->doc.mode = workshop::DiscountModeOf(CVTA.KVL02016.View());
    defaults->mode = sets->doc.mode;
    defaults->numericArticles = catalog::NumericKeys(Access::KVL05000, KVL05000::F::KVL05001);
  }
  const std::vector<LineListForm> forms = {workshop::ConceptLines(true), ItemLines(*defaults),
                                           waybill::ClassifierLines()};
  // Handed to Window to number and bind the controls and then to StartForm, so the same object has
  // to last through both.
  FormFields fields(kUnnamed);
  DeclaredLines lines(forms);
  ui::Window window(ArticleForm::Window(fields, *sets, *shownValues, *defaults, lines));
  // Declared before the document and the form, so the tables close after both are gone.
  OpenTables open({&*Access::KVL00100, &*Access::KVL00120, &*Access::KVL00140, &*Access::KVL00300, &*Access::KVL00600,
                   &*Access::KVL00610, &*Access::KVL00700, &*Access::KVL00900, &*Access::KVL01000, &*Access::KVL01100,
                   &*Access::KVL01110, &*Access::KVL01200, &*Access::KVL01300, &*Access::KVL01600, &*Access::KVL01800,
                   &*Access::KVL02000, &*Access::KVL02100, &*Access::KVL02110, &*Access::KVL02200, &*Access::KVL02300,
                   &*Access::KVL02810, &*Access::KVL02820, &*Access::KVL02840, &*Access::KVL02900, &*Access::KVL05000,
                   &*Access::KVL05100, &*Access::KVL05110});
  ArticleSaleDocument document(*sets);
  ArticleForm form(document, *sets, *shownValues, *defaults);
  // The name, the button ids and the window have to be in place before the line lists are attached
  // to the form.
  catalog::StartForm(form, fields, window, {"UpdateKVL02800", "Documento", kOk, kCancel});
  lines.Attach(form);
  form.FirstField = kTypeList;
  form.AsksForLines = true;
  catalog::RunHighlighted(form);
}

}  // namespace

}  // namespace kvl::artsales

namespace kvl {

void UpdateKVL02800() { artsales::RunArticleForm(); }

namespace {
// Registered when the program's static objects are constructed, so that the form can be opened by
// name. The name must match the one callers look up.
ui::ProcedureRegistration registerForm("UpdateKVL02800", UpdateKVL02800);
}  // namespace

}  // namespace kvl
