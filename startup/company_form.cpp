#include "startup/company_form.h"

#include <filesystem>

#include "common/services/lookup.h"
#include "common/services/lookup_support.h"
#include "data/frame/globals.h"
#include "kavrel_managers.h"
#include "runtime/abc/browse/form.h"
#include "runtime/core/path.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "startup/program.h"

namespace kvl {

namespace {

namespace d = ui::declare;

// The company fields holding one address, in the order the dialogs show them.
struct AddressFields {
  Str<40>& street;
  ULONG& number;
  Str<6>& interior;
  Str<40>& neighbourhood;
  Str<40>& locality;
  Str<30>& city;
  Str<30>& state;
  Str<30>& country;
  ULONG& postalCode;

  CompanyAddress Get() const {
    return {street, number, interior, neighbourhood, locality, city, state, country, postalCode};
  }
  void Set(const CompanyAddress& a) const {
    street = a.street;
    number = a.number;
    interior = a.interior;
    neighbourhood = a.neighbourhood;
    locality = a.locality;
    city = a.city;
    state = a.state;
    country = a.country;
    postalCode = a.postalCode;
  }
};

AddressFields Fiscal() {
  return {KAVREL.KVL00004, KAVREL.KVL00034, KAVREL.KVL00035, KAVREL.KVL00005, KAVREL.KVL00006,
          KAVREL.KVL00036, KAVREL.KVL00037, KAVREL.KVL00038, KAVREL.KVL00039};
}

AddressFields Issue() {
  return {KAVREL.KVL00040, KAVREL.KVL00041, KAVREL.KVL00042, KAVREL.KVL00043, KAVREL.KVL00044,
          KAVREL.KVL00045, KAVREL.KVL00046, KAVREL.KVL00047, KAVREL.KVL00048};
}

enum : ui::ControlId {
  aStreet = 2, aNumber = 4, aInterior = 6, aNeighbourhood = 8, aLocality = 10, aCity = 12, aState = 14,
  aCountry = 16, aPostalCode = 18, aOk = 20, aCancel = 21,
};

// One dialog for both addresses: it edits a copy and hands it back on "&Acepta".
bool CapturaDireccion(const std::string& title, CompanyAddress& address) {
  CompanyAddress edit = address;
  ui::WindowModel m;
  m.title = title;
  m.controls = {d::Prompt(1, "Calle:"),        d::Entry(aStreet, "LOC:Calle", "@s40"),
                d::Prompt(3, "Número:"),       d::Entry(aNumber, "LOC:Numero", "@n_6"),
                d::Prompt(5, "Interior:"),     d::Entry(aInterior, "LOC:Interior", "@s6"),
                d::Prompt(7, "Colonia:"),      d::Entry(aNeighbourhood, "LOC:Colonia", "@s40"),
                d::Prompt(9, "Localidad:"),    d::Entry(aLocality, "LOC:Localidad", "@s40"),
                d::Prompt(11, "Ciudad:"),      d::Entry(aCity, "LOC:Ciudad", "@s30"),
                d::Prompt(13, "Estado:"),      d::Entry(aState, "LOC:Estado", "@s30"),
                d::Prompt(15, "País:"),        d::Entry(aCountry, "LOC:Pais", "@s30"),
                d::Prompt(17, "C.P."),         d::Entry(aPostalCode, "LOC:CP", "@n_5"),
                d::Button(aOk, "&Acepta", true), d::Button(aCancel, "&Cancela")};
  const std::pair<ui::ControlId, const char*> tips[] = {
      {aStreet, "Dirección Uno"}, {aNeighbourhood, "Dirección Dos"}, {aLocality, "Dirección (Localidad)"},
      {aCity, "Clave Ciudad"},    {aState, "Clave Estado"},          {aCountry, "Identificador del País"},
      {aPostalCode, "Código postal"}};
  for (const auto& [id, tip] : tips) ui::FindControl(m.controls, id)->tip = tip;
  ui::Window window(m);
  window.Use(aStreet, ui::Bind(edit.street));
  window.Use(aNumber, ui::Bind(edit.number));
  window.Use(aInterior, ui::Bind(edit.interior));
  window.Use(aNeighbourhood, ui::Bind(edit.neighbourhood));
  window.Use(aLocality, ui::Bind(edit.locality));
  window.Use(aCity, ui::Bind(edit.city));
  window.Use(aState, ui::Bind(edit.state));
  window.Use(aCountry, ui::Bind(edit.country));
  window.Use(aPostalCode, ui::Bind(edit.postalCode));
  WindowManager dialog;
  dialog.Win = &window;
  dialog.OkControl = aOk;
  dialog.CancelControl = aCancel;
  dialog.FirstField = aStreet;
  // The form's own request and response stay as they were.
  const BYTE request = GLOBALREQUEST, response = GLOBALRESPONSE;
  GLOBALREQUEST = 0;
  const bool accepted = dialog.Run() == Response::Completed;
  GLOBALREQUEST = request;
  GLOBALRESPONSE = response;
  if (accepted) address = edit;
  return accepted;
}

}  // namespace

CompanyAddress FiscalAddress() { return Fiscal().Get(); }
void SetFiscalAddress(const CompanyAddress& address) { Fiscal().Set(address); }
CompanyAddress PlaceOfIssue() { return Issue().Get(); }
void SetPlaceOfIssue(const CompanyAddress& address) { Issue().Set(address); }

bool CapturaDFiscal(CompanyAddress& address) { return CapturaDireccion("Captura Dirección Fiscal", address); }
bool CapturaExpedicion(CompanyAddress& address) {
  return CapturaDireccion("Captura Lugar de Expedición", address);
}

namespace {

enum : ui::ControlId {
  fSheet = 100, fTabGeneral = 101, fTabNotes = 102,
  // first tab
  fGroupGeneral = 110, fId = 112, fGln = 114, fDenom = 116, fRazon = 118, fRfc = 120, fRep = 122, fRepRfc = 124,
  fCarrier = 126, fCurp = 128,
  fGroupPhones = 130, fArea = 132, fTel1 = 134, fTel2 = 136, fTel3 = 138, fTel4 = 140, fTel5 = 142, fFax = 144,
  fMail = 146, fFiscalBtn = 147, fIssueBtn = 148, fSecurity = 150, fSecurityBtn = 151,
  fGroupRegs = 152, fRegState = 154, fRegInfonavit = 156, fRegImss = 158, fRegChamber = 160,
  fCertFile = 162, fCertBtn = 163, fFolioFile = 165, fFolioBtn = 166, fScheme = 168,
  // second tab
  fData = 202, fDataBtn = 203, fVorn = 205, fVornBtn = 206, fUsesVorn = 207, fBackupPrompt = 208,
  fBackupUser = 209, fBackupName = 210, fBackupUserBtn = 211, fBackupFolderPrompt = 212, fBackupFolder = 213,
  fBackupFolderBtn = 214, fLogo = 216, fLogoBtn = 217, fLogoImage = 218, fNotes = 220,
  fOk = 250, fCancel = 251,
};

constexpr const char* kCollaborators = "KVL01600";

struct CompanyForm : FormManager {
  using FormManager::FormManager;

  std::string backupName;  // the backup user's name beside the id
  bool collaborators = false;

  void ShowBackupName() {
    backupName = KAVREL.KVL00032 == 0 ? std::string() : BuscaDescripcion(KAVREL.KVL00032, kCollaborators);
    Win->Display(fBackupName);
  }

  void ShowLogo() {
    const std::string logo(text::Clip(KAVREL.KVL00023.View()));
    if (!logo.empty()) Win->Set(fLogoImage, ui::Prop::File, logo);
  }

  void EnableUsesVorn() {
    if (KAVREL.KVL00030.Blank())
      Win->Disable(fUsesVorn);
    else
      Win->Enable(fUsesVorn);
  }

  int Init() override {
    const int level = FormManager::Init();
    if (level != Level::Benign) return level;
    if (Request == Request::Insert) {
      // A new company has no collaborator table yet.
      for (ui::ControlId c : {fBackupPrompt, fBackupUser, fBackupName, fBackupUserBtn, fBackupFolderPrompt,
                              fBackupFolder, fBackupFolderBtn})
        Win->Disable(c);
      Win->SetTitle("Insertando un registro");
    } else {
      // The company list has bound this company's files: its collaborators are there.
      collaborators = Access::KVL01600->Open() == Level::Benign;
      if (collaborators && Access::KVL01610->Open() != Level::Benign) {
        Access::KVL01600->Close();
        collaborators = false;
      }
      if (Request == Request::Change) Win->SetTitle("Editando un  registro");
      ShowLogo();
      if (collaborators) ShowBackupName();
    }
    EnableUsesVorn();
    return Level::Benign;
  }

  int Kill() override {
    if (collaborators) {
      Access::KVL01610->Close();
      Access::KVL01600->Close();
    }
    collaborators = false;
    return FormManager::Kill();
  }

  // The folder dialog on a folder field; a cancelled dialog beeps, keeps the
  // field and the focus stays on the button.
  bool ChooseFolder(auto& field, const char* title, ui::ControlId button) {
    std::string chosen(text::Clip(field.View()));
    if (!ui::FILEDIALOG(title, chosen, "", ui::file::Directory | ui::file::KeepDir)) {
      ui::BEEP();
      Win->Select(button);
      return false;
    }
    if (!chosen.empty() && !path::IsSeparator(chosen.back()))
      chosen += static_cast<char>(std::filesystem::path::preferred_separator);
    field = chosen;
    Win->Display();
    return true;
  }

  // The file dialog on a file field; a cancelled dialog keeps the stored path.
  bool ChooseFile(auto& field, const char* title, const char* masks) {
    std::string chosen(text::Clip(field.View()));
    if (!ui::FILEDIALOG(title, chosen, masks, ui::file::KeepDir) || chosen.empty()) return false;
    field = chosen;
    Win->Display();
    return true;
  }

  // The id when the collaborator exists (read in the alias, so the form's
  // own collaborator buffer is left alone); otherwise the one chosen in the
  // collaborator picker, 0 when it was cancelled.
  static ULONG ValidCollaborator(ULONG id) {
    Access::KVL01610->ClearBuffer();
    ACOL.KVL01601 = id;
    if (Access::KVL01610->TryFetch(KVL01610::PKID_COLABORADOR) == Level::Benign) return id;
    return lookup::Pick(kCollaboratorPicker) ? ACOL.KVL01601 : 0;
  }

  void PickBackupUser() {
    // While the collaborator list is not in the program nothing is shown,
    // so nothing changes.
    if (!collaborators || !ui::FindProcedure(kCollaboratorPicker)) return;
    KAVREL.KVL00032 = lookup::Pick(kCollaboratorPicker) ? ACOL.KVL01601 : 0;
    Win->Display(fBackupUser);
    ShowBackupName();
  }

  void ValidateBackupUser() {
    if (!collaborators) return;
    if (KAVREL.KVL00032 != 0) KAVREL.KVL00032 = ValidCollaborator(KAVREL.KVL00032);
    Win->Display(fBackupUser);
    ShowBackupName();
  }

  // The area code by the table's own rule, with its message.
  bool AreaFits() {
    if (File().ValidateField(File().FieldNumber("KVL00007")) == Level::Benign) return true;
    Win->Select(fArea);
    return false;
  }

  int TakeEvent() override {
    const bool history = Event() == ui::EventKind::AlertKey && Win->Keycode() == ui::key::CtrlH;
    const ui::ControlId field = Field();
    const int level = FormManager::TakeEvent();
    if (history) {
      // Values that show elsewhere follow a copied field.
      if (field == fLogo) ShowLogo();
      if (field == fVorn) EnableUsesVorn();
      if (field == fBackupUser && collaborators) ShowBackupName();
    }
    return level;
  }

  int TakeAccepted() override {
    switch (Field()) {
      case fFiscalBtn:
      case fIssueBtn: {
        const bool fiscal = Field() == fFiscalBtn;
        CompanyAddress address = fiscal ? FiscalAddress() : PlaceOfIssue();
        if (fiscal ? CapturaDFiscal(address) : CapturaExpedicion(address))
          fiscal ? SetFiscalAddress(address) : SetPlaceOfIssue(address);
        return Level::Notify;
      }
      case fDataBtn:
        ChooseFolder(KAVREL.KVL00025, "Seleccione Ruta de Archivos", fDataBtn);
        return Level::Notify;
      case fVornBtn:
        if (ChooseFolder(KAVREL.KVL00030, "Seleccione Ruta de Archivos", fVornBtn)) EnableUsesVorn();
        return Level::Notify;
      case fSecurityBtn:
        ChooseFolder(KAVREL.KVL00049, "Seleccione Ruta de Archivos", fSecurityBtn);
        return Level::Notify;
      case fBackupFolderBtn:
        ChooseFolder(KAVREL.KVL00033, "Seleccione Ruta de Respaldos", fBackupFolderBtn);
        return Level::Notify;
      case fCertBtn:
        ChooseFile(KAVREL.KVL00050, "Selecciona Archivo", "All Files|*.txt");
        return Level::Notify;
      case fFolioBtn:
        ChooseFile(KAVREL.KVL00051, "Selecciona Archivo", "All Files|*.txt");
        return Level::Notify;
      case fLogoBtn:
        if (ChooseFile(KAVREL.KVL00023, "Busca Archivo de Logotipo", "BMP|*.bmp|JPG|*.JPG|GIF|*.gif|JPEG|*.Jpeg"))
          ShowLogo();
        return Level::Notify;
      case fBackupUserBtn:
        PickBackupUser();
        return Level::Notify;
      case fBackupUser:
        ValidateBackupUser();
        return Level::Notify;
      case fArea:
        AreaFits();
        return Level::Notify;
      default:
        return FormManager::TakeAccepted();
    }
  }

  int TakeCompleted() override {
    if (Request != Request::View) {
      Update();
      if (!AreaFits()) return Level::Notify;
    }
    return FormManager::TakeCompleted();
  }
};

// An entry for a folder or file field: shown, set only through its button.
ui::Control Shown(ui::ControlId id, std::string use, std::string picture) {
  ui::Control c = d::Entry(id, std::move(use), std::move(picture));
  c.readOnly = true;
  return c;
}

}  // namespace

void UpdateKVL00000() {
  ui::Control logo = d::At(d::Image(fLogoImage, ""), 0, 0, 195, 127);
  logo.stretch = true;
  ui::Control notes = d::Text(fNotes, "KAVREL:KVL00026");
  ui::WindowModel m;
  m.title = "Actualiza KVL00000";
  m.controls = {
      d::Sheet(fSheet,
               {d::Tab(fTabGeneral, "&1) Datos Generales",
                       {d::Group(fGroupGeneral, "Datos Generales",
                                 {d::Prompt(111, "Identificador:"), Shown(fId, "KAVREL:KVL00001", "@n_7"),
                                  d::Prompt(113, "GLN:"), d::Entry(fGln, "KAVREL:KVL00053", "@s13"),
                                  d::Prompt(115, "Denominación:"), d::Entry(fDenom, "KAVREL:KVL00002", "@s20"),
                                  d::Prompt(117, "Razón social:"), d::Entry(fRazon, "KAVREL:KVL00003", "@s60"),
                                  d::Prompt(119, "R.F.C.:"), d::Entry(fRfc, "KAVREL:KVL00015", "@s20"),
                                  d::Prompt(121, "Rep. Legal:"), d::Entry(fRep, "KAVREL:KVL00020", "@s60"),
                                  d::Prompt(123, "R.F.C.:"), d::Entry(fRepRfc, "KAVREL:KVL00021", "@s20"),
                                  d::Prompt(125, "Porteador:"), d::Entry(fCarrier, "KAVREL:KVL00029", "@n_10"),
                                  d::Prompt(127, "C.U.R.P.:"), d::Entry(fCurp, "KAVREL:KVL00022", "@s20")}),
                        d::Group(fGroupPhones, "Telefónos",
                                 {d::Prompt(131, "Area:"), d::Entry(fArea, "KAVREL:KVL00007", "@n_5"),
                                  d::Prompt(133, "Tel.:"), d::Entry(fTel1, "KAVREL:KVL00008", "@n_10"),
                                  d::Prompt(135, "Tel.:"), d::Entry(fTel2, "KAVREL:KVL00009", "@n_10"),
                                  d::Prompt(137, "Tel.:"), d::Entry(fTel3, "KAVREL:KVL00010", "@n_10"),
                                  d::Prompt(139, "Tel.:"), d::Entry(fTel4, "KAVREL:KVL00011", "@n_10"),
                                  d::Prompt(141, "Tel.:"), d::Entry(fTel5, "KAVREL:KVL00012", "@n_10"),
                                  d::Prompt(143, "Fax:"), d::Entry(fFax, "KAVREL:KVL00013", "@n_10")}),
                        d::Prompt(145, "E-Mail:"), d::Entry(fMail, "KAVREL:KVL00014", "@s60"),
                        d::Tip(d::Button(fFiscalBtn, "Dirección Fiscal"), "Captura Dirección Fiscal"),
                        d::Tip(d::Button(fIssueBtn, "Lugar de Expedición"), "Captura Lugar de Expedición"),
                        d::Prompt(149, "Directorio de Utilerías de Seguridad:"),
                        Shown(fSecurity, "KAVREL:KVL00049", "@s100"),
                        d::Finder(fSecurityBtn, "?BuscaUtilerias", "Busca Directorio de Datos"),
                        d::Group(fGroupRegs, "Registros Empresariales",
                                 {d::Prompt(153, "Reg. de Ent.Fed.:"), d::Entry(fRegState, "KAVREL:KVL00016", "@s20"),
                                  d::Prompt(155, "Registro de INFONAVIT:"),
                                  d::Entry(fRegInfonavit, "KAVREL:KVL00017", "@s20"),
                                  d::Prompt(157, "Registro Patronal del IMSS:"),
                                  d::Entry(fRegImss, "KAVREL:KVL00018", "@s20"),
                                  d::Prompt(159, "Registro ante la cámara:"),
                                  d::Entry(fRegChamber, "KAVREL:KVL00019", "@s20")}),
                        d::Prompt(161, "Archivo de Certificados Aprobados:"),
                        Shown(fCertFile, "KAVREL:KVL00050", "@s100"),
                        d::Finder(fCertBtn, "?BuscaCertificados", "Busca Archivo"),
                        d::Prompt(164, "Archivo de Folios Aprobados:"), Shown(fFolioFile, "KAVREL:KVL00051", "@s100"),
                        d::Finder(fFolioBtn, "?BuscaFolios", "Busca Archivo"),
                        d::Prompt(167, "Esquema de Emisión de Comprobantes Fiscales:"),
                        d::Spin(fScheme, "KAVREL:KVL00052", 0, 9, "@n1")}),
                d::Tab(fTabNotes, "&2) Observaciones",
                       {d::Prompt(201, "Directorio de KAVREL:"), Shown(fData, "KAVREL:KVL00025", "@s80"),
                        d::Finder(fDataBtn, "?BuscaKavrel", "Busca Directorio de Datos"),
                        d::Prompt(204, "Directorio de Vorn:"), Shown(fVorn, "KAVREL:KVL00030", "@s100"),
                        d::Finder(fVornBtn, "?BuscaVorn", "Busca Directorio de Datos"),
                        d::Check(fUsesVorn, "¿ Usa Cartera de Vorn ?", "KAVREL:KVL00031"),
                        d::Prompt(fBackupPrompt, "Responsable de Respaldos:"),
                        d::Entry(fBackupUser, "KAVREL:KVL00032", "@n_7"),
                        d::String(fBackupName, "", "LOC:NombreRespaldo", "@s30"),
                        d::Finder(fBackupUserBtn, "?BuscaColaborador", "Busca Colaborador"),
                        d::Prompt(fBackupFolderPrompt, "Directorio de Respaldos:"),
                        Shown(fBackupFolder, "KAVREL:KVL00033", "@s100"),
                        d::Finder(fBackupFolderBtn, "?BuscaRespaldos", "Busca Directorio de Respaldo"),
                        d::Prompt(215, "Logotipo:"), Shown(fLogo, "KAVREL:KVL00023", "@s60"),
                        d::Finder(fLogoBtn, "?BuscaLogotipo", "Busca Archivo"), logo,
                        d::Prompt(219, "Observaciones:"), notes})}),
      d::Tip(d::Button(fOk, "&Aceptar", true), "Aceptar"), d::Tip(d::Button(fCancel, "&Cancelar"), "Cancelar")};
  ui::Window window(m);
  CompanyForm form(*Relate::KVL00000);
  const std::pair<ui::ControlId, const char*> fields[] = {
      {fId, "KVL00001"},           {fGln, "KVL00053"},         {fDenom, "KVL00002"},      {fRazon, "KVL00003"},
      {fRfc, "KVL00015"},          {fRep, "KVL00020"},         {fRepRfc, "KVL00021"},     {fCarrier, "KVL00029"},
      {fCurp, "KVL00022"},         {fArea, "KVL00007"},        {fTel1, "KVL00008"},       {fTel2, "KVL00009"},
      {fTel3, "KVL00010"},         {fTel4, "KVL00011"},        {fTel5, "KVL00012"},       {fFax, "KVL00013"},
      {fMail, "KVL00014"},         {fSecurity, "KVL00049"},    {fRegState, "KVL00016"},   {fRegInfonavit, "KVL00017"},
      {fRegImss, "KVL00018"},      {fRegChamber, "KVL00019"},  {fCertFile, "KVL00050"},   {fFolioFile, "KVL00051"},
      {fScheme, "KVL00052"},       {fData, "KVL00025"},        {fVorn, "KVL00030"},       {fUsesVorn, "KVL00031"},
      {fBackupUser, "KVL00032"},   {fBackupFolder, "KVL00033"}, {fLogo, "KVL00023"},      {fNotes, "KVL00026"},
  };
  FileManager& f = *Access::KVL00000;
  for (const auto& [control, label] : fields) {
    // The identifier is numbered by the table: Ctrl+H never copies another company's.
    const bool history = control != fId;
    // The area code has its own check, with its message.
    form.AddField(control, f.FieldNumber(label), control != fArea, history);
  }
  window.Use(fId, ui::Bind(KAVREL.KVL00001));
  window.Use(fGln, ui::Bind(KAVREL.KVL00053));
  window.Use(fDenom, ui::Bind(KAVREL.KVL00002));
  window.Use(fRazon, ui::Bind(KAVREL.KVL00003));
  window.Use(fRfc, ui::Bind(KAVREL.KVL00015));
  window.Use(fRep, ui::Bind(KAVREL.KVL00020));
  window.Use(fRepRfc, ui::Bind(KAVREL.KVL00021));
  window.Use(fCarrier, ui::Bind(KAVREL.KVL00029));
  window.Use(fCurp, ui::Bind(KAVREL.KVL00022));
  window.Use(fArea, ui::Bind(KAVREL.KVL00007));
  window.Use(fTel1, ui::Bind(KAVREL.KVL00008));
  window.Use(fTel2, ui::Bind(KAVREL.KVL00009));
  window.Use(fTel3, ui::Bind(KAVREL.KVL00010));
  window.Use(fTel4, ui::Bind(KAVREL.KVL00011));
  window.Use(fTel5, ui::Bind(KAVREL.KVL00012));
  window.Use(fFax, ui::Bind(KAVREL.KVL00013));
  window.Use(fMail, ui::Bind(KAVREL.KVL00014));
  window.Use(fSecurity, ui::Bind(KAVREL.KVL00049));
  window.Use(fRegState, ui::Bind(KAVREL.KVL00016));
  window.Use(fRegInfonavit, ui::Bind(KAVREL.KVL00017));
  window.Use(fRegImss, ui::Bind(KAVREL.KVL00018));
  window.Use(fRegChamber, ui::Bind(KAVREL.KVL00019));
  window.Use(fCertFile, ui::Bind(KAVREL.KVL00050));
  window.Use(fFolioFile, ui::Bind(KAVREL.KVL00051));
  window.Use(fScheme, ui::Bind(KAVREL.KVL00052));
  window.Use(fData, ui::Bind(KAVREL.KVL00025));
  window.Use(fVorn, ui::Bind(KAVREL.KVL00030));
  window.Use(fUsesVorn, ui::Bind(KAVREL.KVL00031));
  window.Use(fBackupUser, ui::Bind(KAVREL.KVL00032));
  window.Use(fBackupName, ui::Bind(form.backupName));
  window.Use(fBackupFolder, ui::Bind(KAVREL.KVL00033));
  window.Use(fLogo, ui::Bind(KAVREL.KVL00023));
  window.Use(fNotes, ui::Bind(KAVREL.KVL00026));
  form.Win = &window;
  form.Errors = &Program().errors;
  form.ProcedureName = "UpdateKVL00000";
  form.OkControl = fOk;
  form.CancelControl = fCancel;
  form.FirstField = fGln;
  form.Run();
}

}  // namespace kvl
