// The settlement concepts' list, report and form.
#include "traffic/settlements/settlement_concepts.h"

#include "runtime/abc/browse/form.h"
#include "runtime/abc/error/request.h"
#include "runtime/core/text.h"
#include "runtime/storage/text_search.h"
#include "runtime/ui/window.h"
#include "tables/driver_catalogs.h"

namespace kvl {

// The columns its "contains" locators search, answered from an index.
const storage::TextSearch kSearchedDescriptions{KVL03800::F::KVL03802};

using namespace catalog;

namespace settlements {

std::string CreditTypeRefusal(ULONG type) {
  return type != 0 && type > kLastCreditType ? "El concepto de crédito debe ser menor a 500 ..." : "";
}

std::string ChargeTypeRefusal(ULONG type) {
  return type != 0 && type <= kLastCreditType ? "El concepto de cargo debe ser mayor a 500 ..." : "";
}

}  // namespace settlements

namespace {

using F = KVL03800::F;
using namespace settlements;

// The form's fields, in window order.
enum : std::size_t {
  kId, kName, kNature, kVoucher, kLimit, kLimitKind, kVat, kPayment, kCreditType, kChargeType, kAffects, kWithTaxes
};

constexpr const char* kNotice = "A V I S O";

bool PaidOnCredit() { return text::Clip(CLIQ.KVL03808.View()) == kOnCredit; }

// A cash concept posted as a credit to the supplier also posts its payment.
bool NeedsChargeType() { return CLIQ.KVL03809 != 0 && !PaidOnCredit(); }

void Enable(FormManager& form, std::size_t field, bool on) { form.Win->Set(FormEntry(field), ui::Prop::Disable, !on); }

void ShowLimitKind(FormManager& form) {
  Enable(form, kLimitKind, !Number(CLIQ.KVL03805).IsZero());
}

// A payables type out of its range: said, and the focus back on it.
bool Refused(FormManager& form, std::size_t field, const std::string& refusal) {
  if (refusal.empty()) return false;
  ui::MESSAGE(refusal, kNotice, ui::MessageIcon::Exclamation);
  form.Win->Select(FormEntry(field));
  return true;
}

void React(FormManager& form, std::optional<std::size_t> field) {
  if (!field) {
    // A new concept is a charge paid in cash.
    if (form.Request == Request::Insert) {
      if (text::Clip(CLIQ.KVL03803.View()).empty()) CLIQ.KVL03803 = kCharge;
      if (text::Clip(CLIQ.KVL03808.View()).empty()) CLIQ.KVL03808 = kCash;
    }
    Enable(form, kWithTaxes, CLIQ.KVL03811 != 0);
    ShowLimitKind(form);
    Enable(form, kChargeType, !PaidOnCredit());
    form.Win->Set(FormEntry(kChargeType), ui::Prop::Required, NeedsChargeType());
    return;
  }
  switch (*field) {
    case kPayment:
      Enable(form, kChargeType, !PaidOnCredit());
      form.Win->Set(FormEntry(kChargeType), ui::Prop::Required, NeedsChargeType());
      break;
    case kLimit:
      if (Number(CLIQ.KVL03805).IsZero()) {
        CLIQ.KVL03806 = "";
        ShowLimitKind(form);
      } else {
        ShowLimitKind(form);
        if (text::Clip(CLIQ.KVL03806.View()).empty()) CLIQ.KVL03806 = "Por Viaje";
        form.Win->Select(FormEntry(kLimitKind));
      }
      break;
    case kCreditType:
      if (!Refused(form, kCreditType, CreditTypeRefusal(CLIQ.KVL03809)))
        form.Win->Set(FormEntry(kChargeType), ui::Prop::Required, NeedsChargeType());
      break;
    case kChargeType:
      Refused(form, kChargeType, ChargeTypeRefusal(CLIQ.KVL03810));
      break;
    case kAffects:
      // The box keeps its value; it only counts while the concept affects the commission.
      Enable(form, kWithTaxes, CLIQ.KVL03811 != 0);
      break;
    default:
      break;
  }
}

// The last look before the save: the payables types in range and the
// charge type a cash concept with a credit type needs.
bool Completing(FormManager& form) {
  if (Refused(form, kCreditType, CreditTypeRefusal(CLIQ.KVL03809))) return false;
  if (!PaidOnCredit() && Refused(form, kChargeType, ChargeTypeRefusal(CLIQ.KVL03810))) return false;
  form.Win->Set(FormEntry(kChargeType), ui::Prop::Required, NeedsChargeType());
  Enable(form, kChargeType, !PaidOnCredit());
  return true;
}

}  // namespace

const Member& ConceptosDeLiquidacion() {
  static const Member m = [] {
    Member c{Access::KVL03800, Relate::KVL03800};
    c.title = "Conceptos de Liquidación";
    const auto field = [](storage::FieldName f) { return FieldRef{Access::KVL03800, f}; };
    const FieldRef id = field(F::KVL03801), name = field(F::KVL03802), nature = field(F::KVL03803),
                   voucher = field(F::KVL03804), limit = field(F::KVL03805), kind = field(F::KVL03806),
                   vat = field(F::KVL03807);
    c.columns = {{"Iden.", 25, ui::Align::Right, "n_3", id},
                 {"Descripción", 130, ui::Align::Left, "s30", name},
                 {"Tipo de Concepto", 80, ui::Align::Left, "s20", nature},
                 {"¿ Requiere comprobante ?", 0, ui::Align::Right, "n1", voucher},
                 {"Limite Autorizado", 0, ui::Align::Right, "n-14.2", limit},
                 {"Tipo de Limite", 0, ui::Align::Left, "s20", kind},
                 {"¿ Contiene I.V.A.?", 0, ui::Align::Right, "n1", vat}};
    c.tabs = {{"&1) Por Identificador", &KVL03800::PKID_CONCEPTO, "Identificador:", "n_3b", LocatorKind::Incremental},
              {"&2) Por Descripción", &KVL03800::AKDESCRIPCION, "Descripción:", "s30", LocatorKind::Contains}};
    c.reportTitle = "Reporte de conceptos de liquidación";
    c.print = {{"QIDENTIFICADOR", id},
               {"QDESCRIPCION", name, 30},
               {"QTIPO", nature, 20},
               {"QCOMPROBANTE", voucher, 2, [] { return report::Value(std::string(CLIQ.KVL03804 == 1 ? "SI" : "NO")); },
                {voucher}},
               {"QLIMITE", limit},
               {"QTLIMITE", kind, 20}};
    c.reportColumns = {{"Iden.", 0, 600, "n_3", "QIDENTIFICADOR", report::HAlign::Right},
                       {"Descripción", 800, 3000, "s30", "QDESCRIPCION"},
                       {"Tipo", 3900, 1200, "s20", "QTIPO"},
                       {"R.C.", 5200, 500, "s2", "QCOMPROBANTE"},
                       {"Tipo de Limite", 5800, 1400, "s20", "QTLIMITE"},
                       {"Limite Autorizado", 7300, 1400, "n-14.2b", "QLIMITE", report::HAlign::Right}};

    c.entity = "Concepto de Liquidación";
    c.viewTitle = "View Record";
    const auto box = [&](const char* prompt, storage::FieldName f) {
      return FormField{.prompt = prompt, .field = field(f), .checkBox = true};
    };
    c.form = {{"Identificador:", id, "n_3", "Identificador del Concepto", true},
              {"Descripción:", name, "s30", "Descripción del Concepto"},
              {.prompt = "Tipo de Concepto:", .field = nature, .picture = "s20", .tip = "Tipo de Concepto",
               .choices = {kCharge, kCredit}},
              box("¿ Requiere comprobante ?", F::KVL03804),
              {"Limite Autorizado:", limit, "n-14.2", "Limite Autorizado"},
              {.prompt = "Tipo de Limite:", .field = kind, .picture = "s20", .tip = "Tipo de Limite",
               .choices = {"Por Tonelada", "Por Kilometro", "Por Día", "Por Viaje"}},
              box("¿ Contiene I.V.A.?", F::KVL03807),
              {.prompt = "Forma de Pago:", .field = field(F::KVL03808), .picture = "s10", .tip = "Forma de Pago",
               .choices = {kCash, kOnCredit}},
              {"Crédito a Proveedores:", field(F::KVL03809), "n_3", "Concepto de Crédito a Proveedores"},
              {"Cargo a Proveedores:", field(F::KVL03810), "n_3", "Concepto de Cargo a Proveedores"},
              box("¿ Afecta Comisión ?", F::KVL03811),
              box("¿ Incluye Impuestos ?", F::KVL03812)};
    c.primeInsert = [](ListWindow&) {
      CLIQ.KVL03803 = kCharge;
      CLIQ.KVL03808 = kCash;
    };
    c.formPart.react = React;
    c.formPart.completing = Completing;
    return c;
  }();
  return m;
}

KVL_CATALOG_PROCEDURES(ConceptosDeLiquidacion, BrowseKVL03800, ReporteKVL03800, UpdateKVL03800);

}  // namespace kvl
