// The tyre form "Agrega / Modifica Llanta".
//
// The supplier is typed by number or by key, as the installation keys its
// suppliers; either key found or picked fills the other. A write-off date
// asks for its reason and is refused before the tyre's capture date or
// while the tyre is mounted; the save checks the mountings again inside its
// transaction. Opening never changes the stored capture date: a new tyre
// takes the working date.
#include <string>

#include "common/catalog/custom_form.h"
#include "common/catalog/catalog.h"
#include "common/nouns/nouns.h"
#include "data/frame/globals.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/calendar_date.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/suppliers.h"
#include "tables/traffic_aliases.h"
#include "tables/traffic_catalogs.h"
#include "tables/tyres.h"
#include "tables/units.h"
#include "tables/warehouse_movements.h"
#include "tyres/mounted.h"
#include "tyres/tyres.h"

namespace kvl {

namespace {

namespace d = ui::declare;

constexpr const char* kProcedure = "UpdateKVL04100";

enum : ui::ControlId {
  kOk = 10, kCancel,
  kId = 100, kSerial, kEconomic, kPart, kBrand, kBrandButton, kBrandName, kModel, kModelButton, kModelName, kSize,
  kSizeButton, kSizeName, kTread, kTreadButton, kTreadName, kPurchase, kPurchaseButton, kSupplierNumber,
  kSupplierKey, kSupplierButton, kSupplierName, kSeries, kFolio, kWriteOff, kWriteOffButton, kReason,
  kReasonButton, kReasonName, kCost, kMonths, kKilometres, kPartnerPrompt, kPartner, kPartnerButton, kPartnerName,
  kMinDepth, kMinPressure, kLastDepth, kLastDate, kLastDateButton, kRun, kNotes, kCapture,
  kUnnamed = 600,
};

// What the form keeps beside the record.
struct TyreValues {
  Str<50> supplierName;
  std::string refusal;  // why the save's own check refused it
};

DocumentTables TyreTables(TyreValues& values) {
  DocumentTables t(Relate::KVL04100);
  t.further = {Access::KVL04910, Access::KVL03210, Access::KVL03310};
  // A tyre mounted at another station since the date was accepted. Checked
  // once the tyre is written, its row held: a station mounting it either
  // waits for this save or has committed the mounting this check reads.
  t.within = [&values](SaveFailure& failure) {
    if (LLAN.KVL04122 == 0) return true;
    const std::optional<std::string> mounted = tyres::VALIDALLANTA(LLAN.KVL04101);
    if (!mounted) return true;
    values.refusal = *mounted;
    failure.reported = true;
    return false;
  };
  return t;
}

void Notice(const std::string& text) {
  ui::MESSAGE(text, tyres::kNotice, ui::MessageIcon::Exclamation, ui::button::Ok);
}

ui::WindowModel TyreWindow(FormFields& f, TyreValues& values);

class TyreForm : public DocumentForm {
  friend ui::WindowModel TyreWindow(FormFields& f, TyreValues& values);

 public:
  TyreForm(const DocumentTables& tables, FormFields& fields, TyreValues& values)
      : DocumentForm(tables), fields_(fields), values_(values) {}

  int Init() override {
    const int level = DocumentForm::Init();
    if (level != Level::Benign) return level;
    if (Request == Request::Insert) LLAN.KVL04111 = static_cast<ULONG>(GLO.KVLFECHA);
    byNumber_ = catalog::NumericKeys(Access::KVL06000, KVL06000::F::KVL06001);
    Win->Set(kSupplierNumber, ui::Prop::Hide, !byNumber_);
    Win->Set(kSupplierNumber, ui::Prop::Disable, !byNumber_);
    Win->Set(kSupplierKey, ui::Prop::Hide, byNumber_);
    Win->Set(kSupplierKey, ui::Prop::Disable, byNumber_);
    const std::string partner = Noun(4);
    Win->Set(kPartnerPrompt, ui::Prop::Text, partner + ":");
    Win->Set(kPartner, ui::Prop::Tip, "Identificador de " + partner);
    Win->Set(kPartnerButton, ui::Prop::Tip, "Busca " + partner);
    ApplyWriteOff();
    Refresh();
    return Level::Benign;
  }

  // Every accepted control ends in Refresh, a refused one too; a button
  // that ran on its own ends the event there.
  int TakeAccepted() override {
    after_ = After::Refresh;
    int level = DocumentForm::TakeAccepted();
    if (after_ == After::Nothing) return Level::Notify;
    if (after_ == After::Refused) level = Level::Notify;
    Refresh();
    return level;
  }

  // The steps the controls declare (TyreWindow).
  void Alone(void (TyreForm::*step)()) {
    (this->*step)();
    after_ = After::Nothing;
  }
  void PurchasePressed() { AskFormDate(*this, LLAN.KVL04112); }
  void LastDatePressed() { AskFormDate(*this, LLAN.KVL04119); }
  void WriteOffPressed() {
    // The rules apply to the date in the field, chosen or not.
    AskFormDate(*this, LLAN.KVL04122);
    WriteOffTaken(true);
    Refresh();
  }
  void SupplierTyped() {
    if (!SupplierTaken()) after_ = After::Refused;
  }
  void WriteOffTyped() {
    if (!WriteOffTaken(true)) after_ = After::Refused;
  }

  int TakeCompleted() override {
    if (Request == Request::View) return DocumentForm::TakeCompleted();
    Update();
    // The fields are taken again in window order: the supplier, then the
    // write-off date; the look-ups follow in the standard completion.
    if (!SupplierTaken() || !WriteOffTaken(false)) {
      Refresh();
      return Level::Notify;
    }
    Refresh();
    return DocumentForm::TakeCompleted();
  }

  int SaveRecord() override {
    values_.refusal.clear();
    const int level = DocumentForm::SaveRecord();
    if (level != Level::Benign && !values_.refusal.empty()) {
      Notice(values_.refusal);
      Win->Select(kWriteOff);
    }
    return level;
  }

 private:
  // The reason follows the write-off date: required and enabled with one,
  // 0 and disabled without.
  void ApplyWriteOff() {
    if (Request == Request::View) return;
    const bool dated = LLAN.KVL04122 != 0;
    if (FieldLookUp* reason = fields_.LookUpOf(kReason)) reason->keyRequired = dated;
    Win->Set(kReason, ui::Prop::Required, dated);
    for (ui::ControlId c : {kReason, kReasonButton}) Win->Set(c, ui::Prop::Disable, !dated);
    if (!dated) LLAN.KVL04123 = 0;
  }

  // The write-off date taken: false when refused (the focus on the date).
  bool WriteOffTaken(bool moveOn) {
    ApplyWriteOff();
    if (LLAN.KVL04122 == 0) return true;
    if (LLAN.KVL04122 < LLAN.KVL04111) {
      Notice(tyres::kEarlyWriteOff);
      Win->Select(kWriteOff);
      return false;
    }
    if (const std::optional<std::string> mounted = tyres::VALIDALLANTA(LLAN.KVL04101)) {
      Notice(*mounted);
      Win->Select(kWriteOff);
      return false;
    }
    if (moveOn) Win->Select(kReason);
    return true;
  }

  // The supplier typed, confirmed by the key in use; a missing one opens the
  // suppliers list. False when the list was cancelled (the focus kept).
  bool SupplierTaken() {
    if (byNumber_) {
      if (LLAN.KVL04113 == 0) {
        LLAN.KVL04113A = "";
        return true;
      }
      // Found by its number alone, whatever key the buffer held before.
      if (Fetch(KVL00400::AKNUM, {LLAN.KVL04113}) && PRO.KVL00401 == LLAN.KVL04113) {
        LLAN.KVL04113A = PRO.KVL00401A;
        return true;
      }
      if (PickedSupplier()) return true;
      LLAN.KVL04113A = "";
      Win->Select(kSupplierNumber);
      return false;
    }
    if (text::Clip(LLAN.KVL04113A.View()).empty()) {
      LLAN.KVL04113 = 0;
      return true;
    }
    if (Fetch(KVL00400::AKALFA, {LLAN.KVL04113A})) {
      LLAN.KVL04113 = PRO.KVL00401;
      LLAN.KVL04113A = PRO.KVL00401A;
      return true;
    }
    if (PickedSupplier()) return true;
    LLAN.KVL04113 = 0;
    Win->Select(kSupplierKey);
    return false;
  }

  // The suppliers list as a picker: a supplier chosen gives both keys.
  bool PickedSupplier() {
    PRO.KVL00401 = LLAN.KVL04113;
    PRO.KVL00401A = LLAN.KVL04113A;
    if (CallWithRequest(Request::Select, ui::FindProcedure("BrowseKVL00400")) != Response::Completed) return false;
    LLAN.KVL04113 = PRO.KVL00401;
    LLAN.KVL04113A = PRO.KVL00401A;
    return true;
  }

  void PickSupplier() {
    Update();
    PickedSupplier();
    Refresh();
  }

  void Refresh() {
    for (FieldLookUp* l : LookUps()) l->Fetch();
    const bool named = LLAN.KVL04113 != 0 || !text::Clip(LLAN.KVL04113A.View()).empty();
    values_.supplierName =
        named && Fetch(KVL00400::PKID_PROVEEDOR, {LLAN.KVL04113, LLAN.KVL04113A}) ? PRO.KVL00402.View() : "";
    Win->Display();
  }

  FormFields& fields_;
  TyreValues& values_;
  bool byNumber_ = true;
  enum class After { Refresh, Refused, Nothing };
  After after_ = After::Refresh;  // what the accepted control leaves to do
};

ui::WindowModel TyreWindow(FormFields& f, TyreValues& values) {
  const auto prompt = [&f](const std::string& text) { return f.Prompt(text); };
  using F = TyreForm;
  const auto alone = [](void (F::*step)()) { return Calls(&F::Alone, step); };
  const auto calendar = [&f, alone](ui::ControlId id, const char* name, void (F::*step)()) {
    return f.Accepted(d::Finder(id, name, "Calendario"), alone(step));
  };
  // A unit after an entry, on its row.
  const auto label = [&f](const char* text) { return d::String(f.NextId(), text); };
  // A catalog's code look-up: "Identificador " + of ("de la Marca"), "Busca " + name ("Marca").
  const auto lookUp = [&f](ui::ControlId id, auto& var, AccessRef table, const storage::KeyDesc& key,
                           const char* picker, auto& shown, const char* of, const char* name, ui::ControlId button,
                           ui::ControlId description) {
    return f.Entry(id, var, "@n_3")
        .Tip(std::string("Identificador ") + of)
        .LookUp(table, key, picker, shown)
        .Button(std::string("Busca ") + name, "", button)
        .Shown("@s30", "", description);
  };
  ui::WindowModel m;
  m.title = kProcedure;
  m.controls = Controls({
      prompt("Identificador:"), f.Entry(kId, LLAN.KVL04101, "@n_9").Tip("Identificador de la Llanta").ReadOnly().NoCheck(),
      prompt("Número de Serie:"), f.Entry(kSerial, LLAN.KVL04102, "@s20").Tip("Número de Serie"),
      prompt("Número de Económico:"), f.Entry(kEconomic, LLAN.KVL04103, "@s10").Tip("Número de Económico"),
      prompt("Número de Parte:"), f.Entry(kPart, LLAN.KVL04104, "@s20").Tip("Número de Parte"),
      prompt("Marca:"),
      lookUp(kBrand, LLAN.KVL04105, Access::KVL04200, KVL04200::PKID_MARCA, "BrowseKVL04200", LMAR.KVL04202,
             "de la Marca", "Marca", kBrandButton, kBrandName),
      prompt("Modelo:"),
      lookUp(kModel, LLAN.KVL04106, Access::KVL04300, KVL04300::PKID_MODELO, "BrowseKVL04300", LMOD.KVL04302,
             "del Modelo", "Modelo", kModelButton, kModelName),
      prompt("Medida:"),
      lookUp(kSize, LLAN.KVL04107, Access::KVL04400, KVL04400::PKID_MEDIDA, "BrowseKVL04400", LMED.KVL04402,
             "de la Medida", "Medida", kSizeButton, kSizeName),
      prompt("Tipo de Piso:"),
      lookUp(kTread, LLAN.KVL04108, Access::KVL04500, KVL04500::PKID_TPISO, "BrowseKVL04500", TPISO.KVL04502,
             "del Tipo de Piso", "Tipo de Piso", kTreadButton, kTreadName),
      prompt("Fecha de Compra:"), f.Entry(kPurchase, LLAN.KVL04112, "@d06b").Tip("Fecha de Compra"),
      calendar(kPurchaseButton, "?CalendarioCompra", &F::PurchasePressed),
      prompt("Proveedor:"),
      f.Entry(kSupplierNumber, LLAN.KVL04113, "@n_6")
          .Tip("Identificador del Proveedor")
          .Accepted(Calls(&F::SupplierTyped)),
      f.Entry(kSupplierKey, LLAN.KVL04113A, "@s6").Tip("Identificador del Proveedor").Accepted(Calls(&F::SupplierTyped)),
      f.Accepted(d::Tip(d::Named(d::Button(kSupplierButton, "..."), "?BuscaProveedor"), "Busca Proveedor"),
                 alone(&F::PickSupplier)),
      f.String(kSupplierName, values.supplierName, "@s50").Use("LOC:PROVEEDOR"),
      prompt("Documento:"), f.Entry(kSeries, LLAN.KVL04114, "@s4").Tip("Serie de la Factura"),
      f.Entry(kFolio, LLAN.KVL04115, "@n_6").Tip("Folio de la Factura"),
      prompt("Fecha de Baja:"),
      f.Entry(kWriteOff, LLAN.KVL04122, "@d06b").Tip("Fecha de Baja").Accepted(Calls(&F::WriteOffTyped)),
      calendar(kWriteOffButton, "?CalendarioBaja", &F::WriteOffPressed),
      prompt("Motivo de Baja:"),
      f.Entry(kReason, LLAN.KVL04123, "@n_3")
          .Tip("Identificador del Motivo de Baja")
          .LookUp(Access::KVL00500, KVL00500::PKID_MOTIVOBAJA, "BrowseKVL00500", MOT.KVL00502)
          .Button("Busca Motivo de Baja", "?BuscaMotivo", kReasonButton)
          .Shown("@s20", "", kReasonName),
      prompt("Costo:"), f.Entry(kCost, LLAN.KVL04116, "@n-14.2").Tip("Costo"),
      prompt("Garantía:"), f.Entry(kMonths, LLAN.KVL04117, "@n_3").Tip("Garantía en Meses"), label("Meses"),
      f.Entry(kKilometres, LLAN.KVL04118, "@n11").Tip("Garantía en Kilómetros"), label("Km."),
      d::Named(d::Prompt(kPartnerPrompt, "Socio:"), "?PromptSocio"),
      f.Entry(kPartner, LLAN.KVL04125, "@n_3")
          .Tip("Identificador de Socio")
          .LookUp(Access::KVL03100, KVL03100::PKID_SOCIO, "BrowseKVL03100", SOC.KVL03102)
          .Button("Busca Socio", "?BuscaSocio", kPartnerButton)
          .Shown("@s50", "", kPartnerName),
      f.Group("Valores Mínimos",
              {prompt("Profundidad:"), f.Entry(kMinDepth, LLAN.KVL04109, "@n_3").Tip("Profundidad Mínima en mm"),
               label("mm."), prompt("Presión:"),
               f.Entry(kMinPressure, LLAN.KVL04110, "@n_3").Tip("Presión Mínima en lbs."), label("lbs.")}),
      f.Group("Ultima Medición",
              {prompt("Profundidad:"), f.Entry(kLastDepth, LLAN.KVL04120, "@n_3").Tip("Profundidad de la Ultima Medición"),
               label("mm."), prompt("Fecha:"),
               f.Entry(kLastDate, LLAN.KVL04119, "@D06B").Tip("Fecha de Ultima Medición"),
               calendar(kLastDateButton, "?CalendarioMedicion", &F::LastDatePressed), prompt("Kilómetraje:"),
               f.Entry(kRun, LLAN.KVL04121, "@n11").Tip("Kilómetros Recorridos")}),
      prompt("Observaciones:"), f.Text(kNotes, LLAN.KVL04124).Tip("Observaciones"),
      prompt("Fecha de Captura"), f.String(kCapture, LLAN.KVL04111, "@d06b"),
      d::Tip(d::Button(kOk, "&Acepta", true), "Acepta"), d::Tip(d::Button(kCancel, "&Cancela"), "Cancela")});
  for (const auto& [id, width] : {std::pair{kSupplierNumber, 40}, std::pair{kSupplierKey, 40}, std::pair{kSeries, 30},
                                  std::pair{kFolio, 40}, std::pair{kMonths, 30}})
    if (ui::Control* c = ui::FindControl(m.controls, id)) *c = d::Sized(*c, width);
  return m;
}

}  // namespace

void UpdateKVL04100() {
  TyreValues values;
  const DocumentTables tables = TyreTables(values);
  FormFields fields(kUnnamed);
  ui::Window window(TyreWindow(fields, values));
  std::vector<FileManager*> reads;
  if (GLOBALREQUEST != Request::Delete)
    reads = {&*Access::KVL00400, &*Access::KVL06000, &*Access::KVL04910, &*Access::KVL03210, &*Access::KVL03310};
  OpenTables open(reads);
  TyreForm form(tables, fields, values);
  catalog::StartForm(form, fields, window, {kProcedure, "Llanta", kOk, kCancel});
  catalog::RunHighlighted(form);
}

namespace {
ui::ProcedureRegistration registerTyreForm(kProcedure, UpdateKVL04100);
}  // namespace

}  // namespace kvl
