// The contact-link forms of clients and suppliers (one form, two tables) and
// the client classifier line form.
#include "common/parties/party_forms.h"

#include <initializer_list>
#include <vector>

#include "common/catalog/custom_form.h"
#include "common/kvlcom.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/receivables.h"
#include "tables/suppliers.h"
#include "tables/warehouse_movements.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/browse/form.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"

namespace kvl {

namespace {

namespace d = ui::declare;

thread_local PartyOwner handedOwner;

enum : ui::ControlId {
  kOwnerPrompt = 1,
  kOwnerNumber,
  kOwnerKey,
  kOwnerName,
  kOk,
  kCancel,
  // contact link
  kTypePrompt = 20,
  kType,
  kTypeButton,
  kTypeName,
  kTypeKind,
  kArea,
  kPhonePrompt,
  kPhone,
  kMailPrompt,
  kMail,
  // classifier line
  kClassTypePrompt = 40,
  kClassType,
  kClassTypeButton,
  kClassTypeName,
  kValuePrompt,
  kValue,
  kValueButton,
  kValueName,
};

// Whether the installation keys the owners by number: the key kind in the
// first record of the settings table (kind is that table's field).
bool NumericKeys(FileManager& settings, const Str<20>& kind) {
  if (settings.Set() != Level::Benign || settings.Next() != Level::Benign) return false;
  return catalog::NumericKind(kind.View());
}

// The owner's key and name at the top of every form: the part of the key the
// installation uses is shown, the other hidden; both read-only.
std::vector<ui::Control> OwnerControls(const char* prompt, const FieldRef& numberUse, const FieldRef& keyUse) {
  std::vector<ui::Control> c = {d::Prompt(kOwnerPrompt, prompt), d::Entry(kOwnerNumber, numberUse.Use(), "@n_6"),
                                d::Entry(kOwnerKey, keyUse.Use(), "@s6"),
                                d::Named(d::String(kOwnerName, "", "", "@s50"), "?Nombre")};
  c[1].readOnly = c[2].readOnly = true;
  return c;
}

void ShowOwnerKey(ui::Window& w, bool numeric) {
  w.Set(numeric ? kOwnerKey : kOwnerNumber, ui::Prop::Hide, true);
  w.Set(numeric ? kOwnerNumber : kOwnerKey, ui::Prop::Hide, false);
}

void SetTip(ui::WindowModel& m, ui::ControlId id, const char* tip) {
  if (tip != nullptr) ui::FindControl(m.controls, id)->tip = tip;
}

// ---------------------------------------------------------------------------
// Contact links

// What tells a client's links from a supplier's.
struct LinkTable {
  const storage::TableDesc& table;
  const char* procedure;
  storage::FieldId ownerNumber, ownerKey;  // the link's owner, shown by USE name
  const char* entity;
  const char* ownerPrompt;
  const char* typeTip;
  const char* areaPicture;
  const char* okTip;  // nullptr: none
  const char* cancelTip;
  bool client;  // proposes the city's long-distance code and moves the focus
  FileManager* settings;
  const Str<20>* keyKind;
};

// The link's fields in its table's buffer.
struct LinkRow {
  ULONG& owner;
  Str<6>& ownerKey;
  ULONG& type;
  ULONG& area;
  LONG& phone;
  Str<50>& mail;
};

class LinkForm : public FormManager {
 public:
  LinkForm(const LinkTable& table, const LinkRow& row, bool numeric)
      : FormManager(*RelateOf(table.table)), table_(table), row_(row), numeric_(numeric) {}

  int Init() override {
    const int level = FormManager::Init();
    if (level != Level::Benign) return level;
    ShowOwnerKey(*Win, numeric_);
    if (Request == Request::Insert) {
      // No type chosen yet.
      Win->Disable(kArea);
      Win->Disable(kPhone);
      Win->Enable(kMail);
    } else {
      FetchType();
      ApplyKind(false);
    }
    Win->Display();
    return Level::Benign;
  }

  // The link's kind follows its type: taken or picked, the focus moves on
  // to what the kind asks for; refused, it stays on the type.
  void TypeTaken() {
    if (row_.type != 0) ApplyKind(true);
  }
  void TypeRefused() {
    if (row_.type != 0) ApplyKind(false);
  }
  void TypePicked() { ApplyKind(true); }

  int TakeCompleted() override {
    if (Request != Request::View && Win != nullptr) {
      Update();
      // A phone shown under its layout reads "0" as no phone.
      if (phoneLink_ && row_.phone == 0) {
        Win->Select(kPhone);
        return Level::Notify;
      }
    }
    return FormManager::TakeCompleted();
  }

 private:
  // The link type of the row in its buffer (cleared when there is none).
  bool FetchType() {
    Access::KVL00200->ClearBuffer();
    TENL.KVL00201 = row_.type;
    return Access::KVL00200->Fetch(KVL00200::PKID_TIPOENLACE) == Level::Benign;
  }

  // Phone links take a long-distance code and a phone, the others an e-mail.
  void ApplyKind(bool moveFocus) {
    phoneLink_ = text::Clip(TENL.KVL00203.View()) == "Teléfono";
    if (phoneLink_) {
      Win->Enable(kArea);
      Win->Enable(kPhone);
      Win->Set(kPhone, ui::Prop::Required, true);
      row_.mail = "";
      Win->Disable(kMail);
      Win->Set(kMail, ui::Prop::Required, false);
      if (table_.client) {
        if (row_.area == 0) ProposeAreaCode();
        if (moveFocus) Win->Select(kArea);
      }
    } else {
      row_.area = 0;
      row_.phone = 0;
      Win->Disable(kArea);
      Win->Disable(kPhone);
      Win->Set(kPhone, ui::Prop::Required, false);
      Win->Enable(kMail);
      Win->Set(kMail, ui::Prop::Required, true);
      if (table_.client && moveFocus) Win->Select(kMail);
    }
    Win->Display();
  }

  // The long-distance code of the client's city; the caller's city buffer is
  // given back as it was.
  void ProposeAreaCode() {
    const ULONG city = HandedPartyOwner().city;
    if (city == 0) return;
    FileManager& cities = *Access::KVL01200;
    const RecordCopy keep = cities.SaveBuffer();
    cities.ClearBuffer();
    CCIU.KVL01201 = city;
    if (cities.Fetch(KVL01200::PKID_CIUDAD) == Level::Benign) row_.area = CCIU.KVL01203;
    cities.RestoreBuffer(keep);
  }

  const LinkTable& table_;
  LinkRow row_;
  bool numeric_;
  bool phoneLink_ = false;
};

void RunLinkForm(const LinkTable& t, const LinkRow& row) {
  OpenTables reads({t.client ? Access::KVL01200.get() : nullptr, t.settings});
  const bool numeric = NumericKeys(*t.settings, *t.keyKind);
  std::string ownerName = HandedPartyOwner().name;
  FormFields f(kClassTypePrompt);
  ui::WindowModel m;
  m.controls = OwnerControls(t.ownerPrompt, t.ownerNumber, t.ownerKey);
  for (ui::Control c : Controls(
           {d::Prompt(kTypePrompt, "Tipo de Enlace:"),
            f.Entry(kType, row.type, "@n2")
                .LookUp(Access::KVL00200, KVL00200::PKID_TIPOENLACE, "BrowseKVL00200", TENL.KVL00202)
                .Button(t.typeTip, "?BuscaTipo", kTypeButton)
                .Shown("", "", kTypeName)
                .RefusedOnOk()
                .Accepted(Calls(&LinkForm::TypeTaken))
                .Refused(Calls(&LinkForm::TypeRefused))
                .Pressed(Calls(&LinkForm::TypePicked)),
            f.String(kTypeKind, TENL.KVL00203, "@s10"),
            f.Entry(kArea, row.area, t.areaPicture).Tip("Clave de Larga Distancia"),
            d::Prompt(kPhonePrompt, "Teléfono:"), f.Entry(kPhone, row.phone, "@P<<##-##-##P"),
            d::Prompt(kMailPrompt, "e-mail:"),
            f.Entry(kMail, row.mail, "@s50").Tip("Dirección de correo electrónico"), d::Button(kOk, "&Acepta", true),
            d::Button(kCancel, "&Cancela")}))
    m.controls.push_back(std::move(c));
  SetTip(m, kOk, t.okTip);
  SetTip(m, kCancel, t.cancelTip);

  ui::Window window(m);
  window.Use(kOwnerNumber, ui::Bind(row.owner));
  window.Use(kOwnerKey, ui::Bind(row.ownerKey));
  window.Use(kOwnerName, ui::Bind(ownerName));
  LinkForm form(t, row, numeric);
  catalog::StartForm(form, f, window, {t.procedure, t.entity, kOk, kCancel});
  form.FirstField = kType;
  form.Run();
}

// ---------------------------------------------------------------------------
// Classifier lines

class ClassifierForm : public FormManager {
 public:
  ClassifierForm(bool numeric, FieldLookUp& value) : FormManager(*Relate::KVL00140), numeric_(numeric), value_(value) {}

  int Init() override {
    const int level = FormManager::Init();
    if (level != Level::Benign) return level;
    ShowOwnerKey(*Win, numeric_);
    return Level::Benign;
  }

  int TakeCompleted() override {
    if (Request != Request::View && Win != nullptr) {
      Update();
      // The value must be one of the line's classifier type.
      if (IncompleteField(*Win) == 0 && !value_.Fetch()) {
        Reset(true);
        Win->Select(kValue);
        return Level::Notify;
      }
    }
    return FormManager::TakeCompleted();
  }

 private:
  bool numeric_;
  FieldLookUp& value_;
};

}  // namespace

void HandPartyOwner(const PartyOwner& owner) { handedOwner = owner; }
const PartyOwner& HandedPartyOwner() { return handedOwner; }

void UpdateKVL00110() {
  const LinkTable t{desc::KVL00110, "UpdateKVL00110", KVL00110::F::KVL00111, KVL00110::F::KVL00111A, "Enlaces", "Cliente:", "Busca",
                    "@p(<<#)p",     nullptr,          nullptr, true,      Access::KVL01000, &CCAR.KVL01001};
  RunLinkForm(t, {ECTE.KVL00111, ECTE.KVL00111A, ECTE.KVL00112, ECTE.KVL00113, ECTE.KVL00114, ECTE.KVL00115});
}

void UpdateKVL00410() {
  const LinkTable t{desc::KVL00410, "UpdateKVL00410", KVL00410::F::KVL00411, KVL00410::F::KVL00411A, "Enlace",
                    "Proveedor:",   "Busca Tipo de Enlace", "@P(<<#)PB",   "Grabar",  "Cancelar",
                    false,          Access::KVL06000,       &CPRO.KVL06001};
  RunLinkForm(t, {EPRO.KVL00411, EPRO.KVL00411A, EPRO.KVL00412, EPRO.KVL00413, EPRO.KVL00414, EPRO.KVL00415});
}

void UpdateKVL00140() {
  OpenTables reads({Access::KVL01000});
  const bool numeric = NumericKeys(*Access::KVL01000, CCAR.KVL01001);
  std::string ownerName = HandedPartyOwner().name;
  FormFields f(kValueName + 1);
  ui::WindowModel m;
  m.controls = OwnerControls("Cliente:", KVL00140::F::KVL00141, KVL00140::F::KVL00141A);
  // A value chosen in the list brings its type; a list left leaves the line
  // without one.
  for (ui::Control c : Controls(
           {d::Prompt(kClassTypePrompt, "Tipo de Clasificador:"),
            f.Entry(kClassType, CCLA.KVL00142, "@n_3")
                .LookUp(Access::KVL01100, KVL01100::PKID_TIPOCLASIFICADOR, "BrowseKVL01100A", TCLA.KVL01102)
                .Button("Busca", "?BuscaTipo", kClassTypeButton)
                .Shown("", "", kClassTypeName)
                .RefusedOnOk(),
            d::Prompt(kValuePrompt, "Clasificador:"),
            f.Entry(kValue, CCLA.KVL00143, "@n_3")
                .LookUp(Access::KVL01110, KVL01110::PKMCLASIFICADOR, "BrowseKVL01100", MCLA.KVL01113)
                .Within(CCLA.KVL00142)
                .Button("Busca", "?BuscaValor", kValueButton)
                .Shown("", "", kValueName)
                .WhenCancelled(WhenCancelled::ClearAndRefuse)
                .RefusedOnOk(),
            d::Button(kOk, "&Acepta", true), d::Button(kCancel, "&Cancela")}))
    m.controls.push_back(std::move(c));

  ui::Window window(m);
  window.Use(kOwnerNumber, ui::Bind(CCLA.KVL00141));
  window.Use(kOwnerKey, ui::Bind(CCLA.KVL00141A));
  window.Use(kOwnerName, ui::Bind(ownerName));
  ClassifierForm form(numeric, *f.LookUpOf(kValue));
  catalog::StartForm(form, f, window, {"UpdateKVL00140", "Clasificadores", kOk, kCancel});
  form.FirstField = kClassType;
  form.Run();
}

namespace {
ui::ProcedureRegistration registerClientLinks("UpdateKVL00110", UpdateKVL00110);
ui::ProcedureRegistration registerSupplierLinks("UpdateKVL00410", UpdateKVL00410);
ui::ProcedureRegistration registerClassifierLines("UpdateKVL00140", UpdateKVL00140);
}  // namespace

}  // namespace kvl
