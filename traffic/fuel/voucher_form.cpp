// The fuel voucher form. Choosing an office proposes its voucher counter + 1
// as folio and its authorising collaborator; a new voucher starts on the
// first office by code. A unit withdrawn before the capture date is refused
// and emptied; any other brings its assigned driver, also when "&Acepta" is
// pressed. A full tank takes no litres. Saving a new voucher raises its
// office's counter (never lowers it) in the save's transaction; a folio
// another station took is refused by the key and the form stays open. After
// every saved add or change the printed voucher is offered.
#include <algorithm>
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/catalog/custom_form.h"
#include "common/trips/trips.h"
#include "data/frame/globals.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/form.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/collaborators.h"
#include "tables/control.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/suppliers.h"
#include "tables/trip_movements.h"
#include "tables/units.h"
#include "tables/warehouse_movements.h"
#include "traffic/fuel/vouchers.h"

namespace kvl {

namespace {

namespace d = ui::declare;
using namespace vouchers;

enum : ui::ControlId {
  kOk = 10, kCancel,
  kSheet = 20, kTabGeneral, kTabFilling,
  kOffice = 100, kFolio, kCapture, kCapturer, kCapturerButton, kCapturerName, kAuthoriser, kAuthoriserButton,
  kAuthoriserName, kSupplierNumber, kSupplierKey, kSupplierButton, kSupplierName, kUnit, kUnitButton, kUnitName,
  kDriver, kDriverButton, kDriverName, kFullTank, kLitres,
  kFillCollaborator = 200, kFillDate, kNoteSeries, kNoteFolio, kNoteLitres, kNoteTotal,
  kUnnamed = 600,
};

// Every office code, in code order.
std::vector<std::string> OfficeCodes() {
  std::vector<std::string> codes;
  FileManager& offices = *Access::KVL03810;
  const RecordCopy kept = offices.SaveBuffer();
  offices.ClearBuffer();
  if (offices.Set(&KVL03810::PKID_OFICINA) == Level::Benign)
    while (offices.TryNext() == Level::Benign) codes.emplace_back(text::Clip(TOFI.KVL03811.View()));
  offices.RestoreBuffer(kept);
  return codes;
}

// The values the form shows beside the record.
struct FormValues {
  Str<50> supplierName;
};

ui::WindowModel VoucherWindow(FormFields& f, FormValues& v);

class VoucherForm : public DocumentForm {
  friend ui::WindowModel VoucherWindow(FormFields& f, FormValues& v);

 public:
  VoucherForm(const DocumentTables& tables, FormValues& v) : DocumentForm(tables), v_(v) { ReservesInsert = false; }

  int Init() override {
    const int level = DocumentForm::Init();
    if (level != Level::Benign || !Win) return level;
    numeric_ = catalog::NumericKeys(Access::KVL06000, KVL06000::F::KVL06001);
    // Only the part of the supplier's key the installation uses.
    Win->Set(numeric_ ? kSupplierKey : kSupplierNumber, ui::Prop::Hide, true);
    Win->Set(numeric_ ? kSupplierKey : kSupplierNumber, ui::Prop::Disable, true);
    const std::vector<std::string> offices = OfficeCodes();
    Win->Set(kOffice, ui::Prop::Items, offices);
    const std::string office(VCOM.KVL43941.Clip());
    if (!offices.empty() && std::find(offices.begin(), offices.end(), office) == offices.end())
      VCOM.KVL43941 = offices.front();
    if (Request == Request::Insert) {
      Win->Set(kTabFilling, ui::Prop::Hide, true);
      VCOM.KVL43943 = static_cast<ULONG>(GLO.KVLFECHA);
      VCOM.KVL43964 = GLO.USUACLAENTRO;
      VCOM.KVL43949 = 1;
      OfficeChosen();
    }
    FullTank();
    if (Request == Request::View)
      for (ui::ControlId c : {kOffice, kCapturerButton, kAuthoriserButton, kSupplierButton, kUnitButton, kDriverButton})
        Win->Disable(c);
    Refresh();
    return Level::Benign;
  }

  // Every accepted control of an edited voucher ends in Refresh; a control
  // without a step of its own stores the screen first. The supplier's button,
  // or a refused supplier, ends the event there.
  int TakeAccepted() override {
    after_ = After::UpdateAndRefresh;
    const int level = DocumentForm::TakeAccepted();
    if (after_ == After::Nothing) return Level::Notify;
    if (Request == Request::View || level != Level::Benign || completing_) return level;
    if (after_ == After::UpdateAndRefresh) Update();
    Refresh();
    return level;
  }

  // The steps the controls declare (VoucherWindow).
  // An entry's step, on the screen stored; Refresh follows.
  void Then(void (VoucherForm::*step)()) {
    if (completing_) return;
    Update();
    after_ = After::Refresh;
    (this->*step)();
  }
  // A look-up's button, once its picker closed.
  void Picked(void (VoucherForm::*step)()) {
    if (completing_) return;
    (this->*step)();
    Refresh();
  }
  void Nothing() {}
  void UnitChosen() { UnitTaken(); }
  void SupplierPressed() {
    PickSupplier();
    Refresh();
    after_ = After::Nothing;
  }
  void SupplierNumberTyped() {
    if (!SupplierNumberTaken()) after_ = After::Nothing;
  }
  void SupplierKeyTyped() {
    if (!SupplierKeyTaken()) after_ = After::Nothing;
  }

  // The final pass: the supplier and the unit checked again (the unit
  // bringing its driver), then the standard completion.
  int TakeCompleted() override {
    if (Request == Request::View || Request == Request::Delete) return DocumentForm::TakeCompleted();
    Update();
    if (numeric_ && VCOM.KVL43966 != 0 && !SupplierNumberTaken()) return Level::Notify;
    if (!numeric_ && !VCOM.KVL43966A.Blank() && !SupplierKeyTaken()) return Level::Notify;
    if (!UnitTaken()) {
      Refresh();
      Win->Select(kUnit);
      return Level::Notify;
    }
    Refresh();
    completing_ = true;
    const int level = DocumentForm::TakeCompleted();
    completing_ = false;
    return level;
  }

  // A new voucher raises its office's counter in the save's transaction.
  int SaveWithin(SaveFailure& failure) override {
    const int level = DocumentForm::SaveWithin(failure);
    if (level != Level::Benign || Request != Request::Insert) return level;
    return trips::RaiseOfficeCounter(VCOM.KVL43941.Clip(), &KVL03810::KVL03814, VCOM.KVL43942, failure)
               ? Level::Benign
               : Level::Notify;
  }

  // After a saved add or change, the printed voucher if the user wants it.
  void OfferPrint() {
    if (ui::MESSAGE(kPrintQuestion, kConfirm, ui::MessageIcon::Question, ui::button::Yes | ui::button::No,
                    ui::button::No) != ui::button::Yes)
      return;
    ReadShown();
    FillVoucherPrint(VoucherPrintOfThread());
    ReporteValeExterno();
  }

 private:
  void Notify(const std::string& text) { ui::MESSAGE(text, kNotice, ui::MessageIcon::Exclamation, ui::button::Ok); }

  // The chosen office's counter + 1 and its authorising collaborator.
  void OfficeChosen() {
    if (!Fetch(KVL03810::PKID_OFICINA, VCOM.KVL43941.Clip())) return;
    VCOM.KVL43942 = TOFI.KVL03814 + 1;
    VCOM.KVL43965 = TOFI.KVL03815;
  }

  // A unit withdrawn before the capture date is emptied (false); any other
  // stored unit brings its assigned driver.
  bool UnitTaken() {
    if (VCOM.KVL43947 == 0 || !Fetch(KVL03210::PKID_UNIDAD, VCOM.KVL43947)) return true;
    if (UNI.KVL03232 != 0 && UNI.KVL03232 < static_cast<LONG>(VCOM.KVL43943)) {
      Notify(kWithdrawnUnit);
      VCOM.KVL43947 = 0;
      return false;
    }
    VCOM.KVL43948 = UNI.KVL03220;
    return true;
  }

  // A full tank states no litres; otherwise they are required.
  void FullTank() {
    const bool full = VCOM.KVL43949 != 0;
    if (full) VCOM.KVL43950 = 0;
    if (Request == Request::View) return;
    Win->Set(kLitres, ui::Prop::Disable, full);
    Win->Set(kLitres, ui::Prop::Required, !full);
  }

  // A typed supplier number, checked with the key on the primary key: the
  // key follows the supplier found or the one chosen in the list; a
  // cancelled list clears it and keeps the focus.
  bool SupplierNumberTaken() {
    if (Fetch(KVL00400::PKID_PROVEEDOR, VCOM.KVL43966, VCOM.KVL43966A)) {
      VCOM.KVL43966A = PRO.KVL00401A.View();
      return true;
    }
    Access::KVL00400->ClearBuffer();
    PRO.KVL00401 = VCOM.KVL43966;
    if (ChooseSupplier()) return true;
    VCOM.KVL43966A = "";
    Win->Display();
    Win->Select(kSupplierNumber);
    return false;
  }

  // A typed supplier key, checked alone; the number is left as it is.
  bool SupplierKeyTaken() {
    if (Fetch(KVL00400::AKALFA, VCOM.KVL43966A)) return true;
    Access::KVL00400->ClearBuffer();
    PRO.KVL00401A = VCOM.KVL43966A.View();
    if (ChooseSupplier()) return true;
    Win->Display();
    Win->Select(kSupplierKey);
    return false;
  }

  void PickSupplier() {
    Update();
    Access::KVL00400->ClearBuffer();
    ChooseSupplier();
  }

  bool ChooseSupplier() {
    const ui::Procedure picker = ui::FindProcedure("BrowseKVL00400");
    if (!picker || CallWithRequest(Request::Select, picker) != Response::Completed) return false;
    if (numeric_) VCOM.KVL43966 = PRO.KVL00401;
    VCOM.KVL43966A = PRO.KVL00401A.View();
    return true;
  }

  // The rows the window shows beside the ids, read again: the collaborators,
  // the unit and its fuel type, the supplier and the driver (a missing one
  // leaves its buffer blank).
  void ReadShown() {
    for (FieldLookUp* l : LookUps()) l->Fetch();
    if (VCOM.KVL43947 == 0 || !Fetch(KVL03210::PKID_UNIDAD, VCOM.KVL43947)) Access::KVL03210->ClearBuffer();
    if (UNI.KVL03222 == 0 || !Fetch(KVL03820::PKID_COMBUSTIBLE, UNI.KVL03222)) Access::KVL03820->ClearBuffer();
    if (!Fetch(KVL00400::PKID_PROVEEDOR, VCOM.KVL43966, VCOM.KVL43966A)) Access::KVL00400->ClearBuffer();
    v_.supplierName = PRO.KVL00402.View();
  }

  void Refresh() {
    if (completing_) return;
    ReadShown();
    Win->Display();
  }

  FormValues& v_;
  bool numeric_ = false;  // suppliers keyed by number
  bool completing_ = false;
  enum class After { UpdateAndRefresh, Refresh, Nothing };
  After after_ = After::UpdateAndRefresh;  // what the accepted control leaves to do
};

ui::WindowModel VoucherWindow(FormFields& f, FormValues& v) {
  ui::WindowModel m;
  m.title = "UpdateKVL43940";
  const auto prompt = [&f](const std::string& text) { return f.Prompt(text); };
  using F = VoucherForm;
  const auto then = [](void (F::*step)()) { return Calls(&F::Then, step); };
  const auto picked = [](void (F::*step)()) { return Calls(&F::Picked, step); };
  m.controls = Controls({
      d::Sheet(kSheet,
               {d::Tab(kTabGeneral, "&1) Datos Generales",
                       Controls({
                           prompt("Folio del Vale:"),
                           f.DropList(kOffice, VCOM.KVL43941, {})
                               .NoCheck()
                               .Tip("Identificador de la Oficina")
                               .Accepted(then(&F::OfficeChosen)),
                           f.Entry(kFolio, VCOM.KVL43942, "@n_8").Tip("Folio de Vale de Combustible").Required(),
                           prompt("Fecha de Captura"),
                           f.Entry(kCapture, VCOM.KVL43943, "@d06b").Tip("Fecha de Captura"),
                           prompt("Capturó:"),
                           f.Entry(kCapturer, VCOM.KVL43964, "@n_3")
                               .Tip("Colaborador que Capturó el Vale")
                               .LookUp(Access::KVL01600, KVL01600::PKID_COLABORADOR, "BrowseKVL01500", COL.KVL01602)
                               .Button("Busca Colaborador", "?BuscaCapturo", kCapturerButton)
                               .Shown("@s30", "", kCapturerName)
                               .Pressed(picked(&F::Nothing)),
                           prompt("Autorizó:"),
                           f.Entry(kAuthoriser, VCOM.KVL43965, "@n_3")
                               .Tip("Colaborador que Autoriza el Vale")
                               .LookUp(Access::KVL01610, KVL01610::PKID_COLABORADOR, "BrowseKVL01610", ACOL.KVL01602)
                               .Button("Busca Colaborador", "?BuscaAutorizo", kAuthoriserButton)
                               .Shown("@s30", "", kAuthoriserName)
                               .Pressed(picked(&F::Nothing)),
                           prompt("Proveedor:"),
                           f.Entry(kSupplierNumber, VCOM.KVL43966, "@n_6")
                               .Tip("Identificador del Proveedor")
                               .Named("?ProveedorNumero")
                               .Accepted(then(&F::SupplierNumberTyped)),
                           f.Entry(kSupplierKey, VCOM.KVL43966A, "@s6")
                               .Tip("Identificador del Proveedor")
                               .Upper()
                               .Named("?ProveedorClave")
                               .Accepted(then(&F::SupplierKeyTyped)),
                           f.Accepted(d::Finder(kSupplierButton, "?BuscaProveedor", "Busca Proveedor"),
                                      Calls(&F::SupplierPressed)),
                           f.String(kSupplierName, v.supplierName, "@s50").Use("LOC:NombreProveedor"),
                           prompt("Unidad:"),
                           f.Entry(kUnit, VCOM.KVL43947, "@n_6")
                               .Tip("Identificador de la Unidad")
                               .LookUp(Access::KVL03210, KVL03210::PKID_UNIDAD, "BrowseKVL03210", UNI.KVL03212)
                               .Button("Busca Unidad", "?BuscaUnidad", kUnitButton)
                               .Shown("@s10", "", kUnitName)
                               .Accepted(then(&F::UnitChosen))
                               .Pressed(picked(&F::UnitChosen)),
                           prompt("Operador:"),
                           f.Entry(kDriver, VCOM.KVL43948, "@n_3")
                               .Tip("Identificador del Operador")
                               .LookUp(Access::KVL03600, KVL03600::PKID_OPERADOR, "BrowseKVL03600", TOPE.KVL03402)
                               .Button("Busca Operador", "?BuscaOperador", kDriverButton)
                               .Shown("@s60", "", kDriverName)
                               .Pressed(picked(&F::Nothing)),
                           f.Check(kFullTank, "¿ Tanque Lleno ?", VCOM.KVL43949).Accepted(then(&F::FullTank)),
                           prompt("Cantidad de Litros:"),
                           f.Entry(kLitres, VCOM.KVL43950, "@n-14.3").Tip("Cantidad de Litros"),
                       })),
                d::Tab(kTabFilling, "&2) Datos de Surtido",
                       Controls({
                           prompt("Colaborador:"),
                           f.Entry(kFillCollaborator, VCOM.KVL43951, "@n_3").Tip("Colaborador que Capturó la Nota"),
                           prompt("Fecha de Operación:"),
                           f.Entry(kFillDate, VCOM.KVL43952, "@d06b").Tip("Fecha de Operación"),
                           prompt("Nota:"),
                           f.Entry(kNoteSeries, VCOM.KVL43953, "@s4").Tip("Serie de la Nota").Upper(),
                           f.Entry(kNoteFolio, VCOM.KVL43954, "@n_6").Tip("Folio de la Nota"),
                           prompt("Cantidad de Litros:"),
                           f.Entry(kNoteLitres, VCOM.KVL43955, "@n-14.3").Tip("Cantidad de Litros"),
                           prompt("Total de la Nota:"),
                           f.Entry(kNoteTotal, VCOM.KVL43956, "@n-14.2").Tip("Total de la Nota"),
                       }))}),
      d::Button(kOk, "&Acepta", true),
      d::Button(kCancel, "&Cancela"),
  });
  return m;
}

}  // namespace

void UpdateKVL43940() {
  FormValues values;
  FormFields fields(kUnnamed);
  ui::Window window(VoucherWindow(fields, values));
  OpenTables open({&*Access::KVL03810, &*Access::KVL06000, &*Access::KVL00000, &*Access::KVL01600, &*Access::KVL01610,
                   &*Access::KVL00400, &*Access::KVL03210, &*Access::KVL03820, &*Access::KVL03600});
  DocumentTables tables{Relate::KVL43940};
  tables.further = {Access::KVL03810};
  VoucherForm* shown = nullptr;
  tables.afterCommit = [&shown] {
    if (shown) shown->OfferPrint();
  };
  VoucherForm form(tables, values);
  shown = &form;
  catalog::StartForm(form, fields, window, {"UpdateKVL43940", "Vale de Combustible", kOk, kCancel});
  catalog::RunHighlighted(form);
}

namespace {
ui::ProcedureRegistration registerVoucherForm("UpdateKVL43940", UpdateKVL43940);
}  // namespace

}  // namespace kvl
