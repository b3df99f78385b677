// The contact-link forms of clients and suppliers (one form, two tables) and
// the client classifier line form.
#include "common/parties/party_forms.h"

#include <initializer_list>
#include <vector>

#include "common/kvlcom.h"
#include "common/services/lookup_support.h"
#include "kavrel_managers.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/browse/form.h"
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
  return kind.Clip() == "Numérica";
}

// The owner's key and name at the top of every form: the part of the key the
// installation uses is shown, the other hidden; both read-only.
std::vector<ui::Control> OwnerControls(const char* prompt, const std::string& numberUse, const std::string& keyUse) {
  std::vector<ui::Control> c = {d::Prompt(kOwnerPrompt, prompt), d::Entry(kOwnerNumber, numberUse, "@n_6"),
                                d::Entry(kOwnerKey, keyUse, "@s6"),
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

// A picker opened from a form: nothing opens in view mode.
bool PickFor(BYTE request, const char* picker) {
  if (request == Request::View) return false;
  return lookup::Pick(picker);
}

// ---------------------------------------------------------------------------
// Contact links

// What tells a client's links from a supplier's.
struct LinkTable {
  const storage::TableDesc& table;
  const char* procedure;
  const char* prefix;  // of the record, for the USE names
  const char* field;   // label of the fields without their last digit ("KVL0011")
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

  int TakeAccepted() override {
    if (Request != Request::View) {
      switch (Field()) {
        case kType:
          if (TypeAccepted() != Level::Benign) return Level::Notify;
          break;
        case kTypeButton:
          if (PickType()) row_.type = TENL.KVL00201;
          FetchType();
          Win->Display();
          ApplyKind(true);
          return Level::Notify;
        default:
          break;
      }
    }
    return FormManager::TakeAccepted();
  }

  int TakeCompleted() override {
    if (Request != Request::View && Win != nullptr) {
      Update();
      // A phone shown under its layout reads "0" as no phone.
      if (phoneLink_ && row_.phone == 0) {
        Win->Select(kPhone);
        return Level::Notify;
      }
      // A typed type whose picker was cancelled is no link type: not saved.
      if (IncompleteField(*Win) == 0 && row_.type != 0 && !FetchType()) {
        Win->Select(kType);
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

  // The link-type list, positioned on the current type.
  bool PickType() {
    TENL.KVL00201 = row_.type;
    return PickFor(Request, "BrowseKVL00200");
  }

  int TypeAccepted() {
    if (row_.type == 0) return Level::Benign;  // not required: nothing to look up
    if (!FetchType()) {
      if (!PickType()) {
        FetchType();
        Win->Display();
        ApplyKind(false);
        Win->Select(kType);
        return Level::Notify;
      }
      row_.type = TENL.KVL00201;
    }
    Win->Display();
    ApplyKind(true);
    return Level::Benign;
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
  OpenTables reads({Access::KVL00200, t.client ? Access::KVL01200.get() : nullptr, t.settings});
  const bool numeric = NumericKeys(*t.settings, *t.keyKind);
  const std::string use = std::string(t.prefix) + ":" + t.field;
  ui::WindowModel m;
  m.controls = OwnerControls(t.ownerPrompt, use + "1", use + "1A");
  for (ui::Control c :
       {d::Prompt(kTypePrompt, "Tipo de Enlace:"), d::Entry(kType, use + "2", "@n2"),
        d::Named(d::Button(kTypeButton, "..."), "?BuscaTipo"), d::String(kTypeName, "", "TENL:KVL00202", "@s30"),
        d::String(kTypeKind, "", "TENL:KVL00203", "@s10"), d::Entry(kArea, use + "3", t.areaPicture),
        d::Prompt(kPhonePrompt, "Teléfono:"), d::Entry(kPhone, use + "4", "@P<<##-##-##P"),
        d::Prompt(kMailPrompt, "e-mail:"), d::Entry(kMail, use + "5", "@s50"), d::Button(kOk, "&Acepta", true),
        d::Button(kCancel, "&Cancela")})
    m.controls.push_back(std::move(c));
  SetTip(m, kTypeButton, t.typeTip);
  SetTip(m, kArea, "Clave de Larga Distancia");
  SetTip(m, kMail, "Dirección de correo electrónico");
  SetTip(m, kOk, t.okTip);
  SetTip(m, kCancel, t.cancelTip);

  std::string ownerName = HandedPartyOwner().name;
  ui::Window window(m);
  window.Use(kOwnerNumber, ui::Bind(row.owner));
  window.Use(kOwnerKey, ui::Bind(row.ownerKey));
  window.Use(kOwnerName, ui::Bind(ownerName));
  window.Use(kType, ui::Bind(row.type));
  window.Use(kTypeName, ui::Bind(TENL.KVL00202));
  window.Use(kTypeKind, ui::Bind(TENL.KVL00203));
  window.Use(kArea, ui::Bind(row.area));
  window.Use(kPhone, ui::Bind(row.phone));
  window.Use(kMail, ui::Bind(row.mail));

  LinkForm form(t, row, numeric);
  form.Win = &window;
  form.Errors = KvlComLoad().GlobalErrors();
  form.ProcedureName = t.procedure;
  form.Entity = t.entity;
  form.OkControl = kOk;
  form.CancelControl = kCancel;
  form.FirstField = kType;
  FileManager& file = form.File();
  for (auto [control, digit] : {std::pair{kType, "2"}, {kArea, "3"}, {kPhone, "4"}, {kMail, "5"}})
    form.AddField(control, file.FieldNumber(std::string(t.field) + digit), true, true);
  form.Run();
}

// ---------------------------------------------------------------------------
// Classifier lines

class ClassifierForm : public FormManager {
 public:
  explicit ClassifierForm(bool numeric) : FormManager(*Relate::KVL00140), numeric_(numeric) {}

  int Init() override {
    const int level = FormManager::Init();
    if (level != Level::Benign) return level;
    ShowOwnerKey(*Win, numeric_);
    Describe();
    return Level::Benign;
  }

  int TakeAccepted() override {
    if (Request != Request::View) {
      switch (Field()) {
        case kClassType:
          if (TypeAccepted() != Level::Benign) return Level::Notify;
          break;
        case kValue:
          if (ValueAccepted() != Level::Benign) return Level::Notify;
          break;
        case kClassTypeButton:
          if (PickType()) CCLA.KVL00142 = TCLA.KVL01101;
          Describe();
          return Level::Notify;
        case kValueButton:
          if (PickValue()) TakeChosenValue();
          Describe();
          return Level::Notify;
        default:
          break;
      }
    }
    return FormManager::TakeAccepted();
  }

  int TakeCompleted() override {
    if (Request != Request::View && Win != nullptr) {
      Update();
      // The value must be one of the line's classifier type.
      if (IncompleteField(*Win) == 0 && !FetchValue()) {
        Describe();
        Win->Select(kValue);
        return Level::Notify;
      }
    }
    return FormManager::TakeCompleted();
  }

 private:
  bool FetchType() {
    Access::KVL01100->ClearBuffer();
    TCLA.KVL01101 = CCLA.KVL00142;
    return Access::KVL01100->Fetch(KVL01100::PKID_TIPOCLASIFICADOR) == Level::Benign;
  }
  bool FetchValue() {
    Access::KVL01110->ClearBuffer();
    MCLA.KVL01111 = CCLA.KVL00142;
    MCLA.KVL01112 = CCLA.KVL00143;
    return Access::KVL01110->Fetch(KVL01110::PKMCLASIFICADOR) == Level::Benign;
  }
  // The descriptions beside the type and the value.
  void Describe() {
    FetchType();
    FetchValue();
    Win->Display();
  }

  bool PickType() {
    TCLA.KVL01101 = CCLA.KVL00142;
    return PickFor(Request, "BrowseKVL01100A");
  }
  bool PickValue() {
    MCLA.KVL01111 = CCLA.KVL00142;
    MCLA.KVL01112 = CCLA.KVL00143;
    return PickFor(Request, "BrowseKVL01100");
  }
  void TakeChosenValue() {
    CCLA.KVL00142 = MCLA.KVL01111;
    CCLA.KVL00143 = MCLA.KVL01112;
  }

  int TypeAccepted() {
    if (CCLA.KVL00142 != 0 && !FetchType()) {
      if (!PickType()) {
        Describe();
        Win->Select(kClassType);
        return Level::Notify;
      }
      CCLA.KVL00142 = TCLA.KVL01101;
    }
    Describe();
    return Level::Benign;
  }

  int ValueAccepted() {
    if (CCLA.KVL00143 != 0) {
      if (FetchValue()) {
        CCLA.KVL00142 = MCLA.KVL01111;
      } else if (PickValue()) {
        TakeChosenValue();
      } else {
        CCLA.KVL00142 = 0;
        Describe();
        Win->Select(kValue);
        return Level::Notify;
      }
    }
    Describe();
    return Level::Benign;
  }

  bool numeric_;
};

}  // namespace

void HandPartyOwner(const PartyOwner& owner) { handedOwner = owner; }
const PartyOwner& HandedPartyOwner() { return handedOwner; }

void UpdateKVL00110() {
  const LinkTable t{desc::KVL00110, "UpdateKVL00110", "ECTE",  "KVL0011", "Enlaces",        "Cliente:",    "Busca",
                    "@p(<<#)p",     nullptr,          nullptr, true,      Access::KVL01000, &CCAR.KVL01001};
  RunLinkForm(t, {ECTE.KVL00111, ECTE.KVL00111A, ECTE.KVL00112, ECTE.KVL00113, ECTE.KVL00114, ECTE.KVL00115});
}

void UpdateKVL00410() {
  const LinkTable t{desc::KVL00410, "UpdateKVL00410",       "EPRO",        "KVL0041", "Enlace",
                    "Proveedor:",   "Busca Tipo de Enlace", "@P(<<#)PB",   "Grabar",  "Cancelar",
                    false,          Access::KVL06000,       &CPRO.KVL06001};
  RunLinkForm(t, {EPRO.KVL00411, EPRO.KVL00411A, EPRO.KVL00412, EPRO.KVL00413, EPRO.KVL00414, EPRO.KVL00415});
}

void UpdateKVL00140() {
  OpenTables reads({Access::KVL01100, Access::KVL01110, Access::KVL01000});
  const bool numeric = NumericKeys(*Access::KVL01000, CCAR.KVL01001);
  ui::WindowModel m;
  m.controls = OwnerControls("Cliente:", "CCLA:KVL00141", "CCLA:KVL00141A");
  for (ui::Control c :
       {d::Prompt(kClassTypePrompt, "Tipo de Clasificador:"), d::Entry(kClassType, "CCLA:KVL00142", "@n_3"),
        d::Named(d::Button(kClassTypeButton, "..."), "?BuscaTipo"),
        d::String(kClassTypeName, "", "TCLA:KVL01102", "@s30"), d::Prompt(kValuePrompt, "Clasificador:"),
        d::Entry(kValue, "CCLA:KVL00143", "@n_3"), d::Named(d::Button(kValueButton, "..."), "?BuscaValor"),
        d::String(kValueName, "", "MCLA:KVL01113", "@s30"), d::Button(kOk, "&Acepta", true),
        d::Button(kCancel, "&Cancela")})
    m.controls.push_back(std::move(c));
  SetTip(m, kClassTypeButton, "Busca");
  SetTip(m, kValueButton, "Busca");

  std::string ownerName = HandedPartyOwner().name;
  ui::Window window(m);
  window.Use(kOwnerNumber, ui::Bind(CCLA.KVL00141));
  window.Use(kOwnerKey, ui::Bind(CCLA.KVL00141A));
  window.Use(kOwnerName, ui::Bind(ownerName));
  window.Use(kClassType, ui::Bind(CCLA.KVL00142));
  window.Use(kClassTypeName, ui::Bind(TCLA.KVL01102));
  window.Use(kValue, ui::Bind(CCLA.KVL00143));
  window.Use(kValueName, ui::Bind(MCLA.KVL01113));

  ClassifierForm form(numeric);
  form.Win = &window;
  form.Errors = KvlComLoad().GlobalErrors();
  form.ProcedureName = "UpdateKVL00140";
  form.Entity = "Clasificadores";
  form.OkControl = kOk;
  form.CancelControl = kCancel;
  form.FirstField = kClassType;
  FileManager& file = form.File();
  for (auto [control, label] : {std::pair{kClassType, "KVL00142"}, {kValue, "KVL00143"}})
    form.AddField(control, file.FieldNumber(label), true, true);
  form.Run();
}

namespace {
ui::ProcedureRegistration registerClientLinks("UpdateKVL00110", UpdateKVL00110);
ui::ProcedureRegistration registerSupplierLinks("UpdateKVL00410", UpdateKVL00410);
ui::ProcedureRegistration registerClassifierLines("UpdateKVL00140", UpdateKVL00140);
}  // namespace

}  // namespace kvl
