/*
 * Edits the company record held in KAVREL through a two-tab form, with a shared dialog for its two
 * addresses. UpdateKVL00000 declares the controls on the buffer's fields, ties the buttons to
 * CompanyForm's methods and runs the form. Folders and files are set through pickers, and the
 * addresses are edited on copies that go back to the buffer when accepted. For an existing company
 * the form also opens the collaborator tables, so the caller must have bound that company's files
 * beforehand.
 */
#include "startup/company_form.h"

#include <filesystem>

#include "data/frame/globals.h"
#include "tables/collaborators.h"
#include "tables/control.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/abc/browse/form.h"
#include "runtime/abc/browse/form_fields.h"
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
  // These are references into KAVREL, so copying the struct copies no address. Fiscal and Issue
  // fill them by position, so a change of order here must be made in both of them and in Get.
  Str<40>& street;
  ULONG& number;
  Str<6>& interior;
  Str<40>& neighbourhood;
  Str<40>& locality;
  Str<30>& city;
  Str<30>& state;
  Str<30>& country;
  ULONG& postalCode;

  // Takes the values out of the buffer, so the result can be edited without touching the record.
  CompanyAddress Get() const {
    return {street, number, interior, neighbourhood, locality, city, state, country, postalCode};
  }
  // It can be const because the references themselves don't change, only the fields they refer to.
  // The values reach the buffer and are stored later, when the form completes.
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

// The field numbers are not in a row: the street is KVL00004, the number KVL00034, and the
// neighbourhood goes back to KVL00005. Fields of the same type, such as KVL00005 and KVL00006,
// would compile just as well if swapped, so check the positions by hand.
AddressFields Fiscal() {
  return {KAVREL.KVL00004, KAVREL.KVL00034, KAVREL.KVL00035, KAVREL.KVL00005, KAVREL.KVL00006,
          KAVREL.KVL00036, KAVREL.KVL00037, KAVREL.KVL00038, KAVREL.KVL00039};
}

// Here the nine fields do run in order, from KVL00040 for the street to KVL00048 for the postal
// code.
AddressFields Issue() {
  return {KAVREL.KVL00040, KAVREL.KVL00041, KAVREL.KVL00042, KAVREL.KVL00043, KAVREL.KVL00044,
          KAVREL.KVL00045, KAVREL.KVL00046, KAVREL.KVL00047, KAVREL.KVL00048};
}

// The entries take the even numbers from 2 to 18; the odd numbers from 1 to 17 belong to their
// prompts, which are written as plain numbers in the window.
enum : ui::ControlId {
  aStreet = 2, aNumber = 4, aInterior = 6, aNeighbourhood = 8, aLocality = 10, aCity = 12, aState = 14,
  aCountry = 16, aPostalCode = 18, aOk = 20, aCancel = 21,
};

// One dialog for both addresses: it edits a copy and hands it back on "&Acepta".
bool CapturaDireccion(const std::string& title, CompanyAddress& address) {
  // The controls are bound to this copy, so a cancelled dialog leaves the caller's address as it
  // was. It is declared before the window, so it outlives the bindings to it.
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
  // The result is used without a test, so an id in the tip list must also be among the controls
  // above.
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
  // The dialog starts with no request instead of the form's pending insert, change or delete.
  GLOBALREQUEST = 0;
  // The outcome is kept in a local before the globals are put back, because restoring
  // GLOBALRESPONSE wipes out what the dialog left there.
  const bool accepted = dialog.Run() == Response::Completed;
  GLOBALREQUEST = request;
  GLOBALRESPONSE = response;
  if (accepted) address = edit;
  return accepted;
}

}  // namespace

// Fiscal() builds a temporary set of references and Get copies through it, so the result no longer
// depends on the buffer.
CompanyAddress FiscalAddress() { return Fiscal().Get(); }
void SetFiscalAddress(const CompanyAddress& address) { Fiscal().Set(address); }
CompanyAddress PlaceOfIssue() { return Issue().Get(); }
void SetPlaceOfIssue(const CompanyAddress& address) { Issue().Set(address); }

// Works on the address it is given and leaves KAVREL alone; the caller decides what to do with an
// accepted one.
bool CapturaDFiscal(CompanyAddress& address) { return CapturaDireccion("Captura Dirección Fiscal", address); }
bool CapturaExpedicion(CompanyAddress& address) {
  return CapturaDireccion("Captura Lugar de Expedición", address);
}

namespace {

// All of these ids stay below 300, the number FormFields is started with in UpdateKVL00000, and
// they must be unique across both tabs.
enum : ui::ControlId {
  fSheet = 100, fTabGeneral = 101, fTabNotes = 102,
  // first tab
  fGroupGeneral = 110, fId = 112, fGln = 114, fDenom = 116, fRazon = 118, fRfc = 120, fRep = 122, fRepRfc = 124,
  fCarrier = 126, fCurp = 128,
  fGroupPhones = 130, fArea = 132, fTel1 = 134, fTel2 = 136, fTel3 = 138, fTel4 = 140, fTel5 = 142, fFax = 144,
  fMail = 146, fFiscalBtn = 147, fIssueBtn = 148, fSecurity = 150, fSecurityBtn = 151,
  fGroupRegs = 152, fRegState = 154, fRegInfonavit = 156, fRegImss = 158, fRegChamber = 160,
  fCertFile = 162, fCertBtn = 163, fFolioFile = 165, fFolioBtn = 166, fScheme = 168, fColumnLeft = 169, fColumnRight = 170,
  // second tab
  fData = 202, fDataBtn = 203, fVorn = 205, fVornBtn = 206, fUsesVorn = 207, fBackupPrompt = 208,
  fBackupUser = 209, fBackupName = 210, fBackupUserBtn = 211, fBackupFolderPrompt = 212, fBackupFolder = 213,
  fBackupFolderBtn = 214, fLogo = 216, fLogoBtn = 217, fLogoImage = 218, fNotes = 220,
  fOk = 250, fCancel = 251,
};

// The form's life runs from Init, which opens the collaborator tables when they exist, through the
// button steps to TakeCompleted, which checks the area code before saving, and Kill, which closes
// what Init opened.
struct CompanyForm : FormManager {
  using FormManager::FormManager;

  // True only while both collaborator tables are open through this form; Kill relies on it to know
  // what to close.
  bool collaborators = false;

  // The image is not bound to the path field, so this is called at the start, after a file is
  // picked and after Ctrl+H copies a path.
  void ShowLogo() {
    const std::string logo(text::Clip(KAVREL.KVL00023.View()));
    if (!logo.empty()) Win->Set(fLogoImage, ui::Prop::File, logo);
  }

  // The check box needs a sibling folder to refer to, so it follows KVL00030: blank switches it
  // off, anything else switches it on.
  void EnableUsesVorn() {
    if (KAVREL.KVL00030.Blank())
      Win->Disable(fUsesVorn);
    else
      Win->Enable(fUsesVorn);
  }

  int Init() override {
    // A failure here returns before any collaborator table is opened, so the flag stays false and
    // Kill closes none.
    const int level = FormManager::Init();
    if (level != Level::Benign) return level;
    // The list binds nothing before an insert, so the slots may still name another company's
    // files. The backup user is chosen from those files, hence these controls are off until the
    // company exists.
    if (Request == Request::Insert) {
      // A new company has no collaborator table yet.
      for (ui::ControlId c : {fBackupPrompt, fBackupUser, fBackupName, fBackupUserBtn, fBackupFolderPrompt,
                              fBackupFolder, fBackupFolderBtn})
        Win->Disable(c);
      Win->SetTitle("Insertando un registro");
    } else {
      // The company list has bound this company's files: its collaborators are there.
      collaborators = Access::KVL01600->Open() == Level::Benign;
      // Both tables or neither: when the second one fails to open, the first is closed again, so a
      // false flag means there is nothing left to close. The form itself goes on without them.
      if (collaborators && Access::KVL01610->Open() != Level::Benign) {
        Access::KVL01600->Close();
        collaborators = false;
      }
      if (Request == Request::Change) Win->SetTitle("Editando un  registro");
      ShowLogo();
    }
    // Done for new and existing companies alike, so the check box matches the folder from the
    // start.
    EnableUsesVorn();
    return Level::Benign;
  }

  int Kill() override {
    if (collaborators) {
      // Closed in the reverse of the order in which they were opened.
      Access::KVL01610->Close();
      Access::KVL01600->Close();
    }
    // Cleared so that a second call doesn't close the tables again.
    collaborators = false;
    return FormManager::Kill();
  }

  // The folder dialog on a folder field; a cancelled dialog beeps, keeps the
  // field and the focus stays on the button.
  bool ChooseFolder(auto& field, const char* title, ui::ControlId button) {
    // The same string carries the current folder into the dialog and the chosen one out of it.
    std::string chosen(text::Clip(field.View()));
    if (!ui::FILEDIALOG(title, chosen, "", ui::file::Directory | ui::file::KeepDir)) {
      ui::BEEP();
      Win->Select(button);
      return false;
    }
    // Other code puts names straight after this folder, so it must end in a separator: on Windows
    // "D:\Uno" is stored as "D:\Uno\", while "D:\" stays as it is. An empty choice stays empty,
    // since a lone separator would mean the root. The cast is there because the preferred
    // separator is a wide character on Windows.
    if (!chosen.empty() && !path::IsSeparator(chosen.back()))
      chosen += static_cast<char>(std::filesystem::path::preferred_separator);
    // Tested with the separator already on, because it adds a character to the length. A refused
    // path leaves the field unchanged.
    if (!ChosenPathFits(field, chosen)) {
      Win->Select(button);
      return false;
    }
    field = chosen;
    // The field was changed in code and not through its control, so the window has to be redrawn
    // to show it.
    Win->Display();
    return true;
  }

  // The file dialog on a file field; a cancelled dialog keeps the stored path.
  bool ChooseFile(auto& field, const char* title, const char* masks) {
    std::string chosen(text::Clip(field.View()));
    // An empty choice counts as cancelled here. Unlike the folder picker, this one neither beeps
    // nor moves the focus, and the path is stored exactly as chosen.
    if (!ui::FILEDIALOG(title, chosen, masks, ui::file::KeepDir) || chosen.empty()) return false;
    if (!ChosenPathFits(field, chosen)) return false;
    field = chosen;
    Win->Display();
    return true;
  }

  // The area code by the table's own rule, with its message.
  bool AreaFits() {
    // The rule is applied to the value in the record buffer, so text still sitting in the control
    // must be moved there first; TakeCompleted calls Update for that reason.
    if (File().ValidateField(File().FieldNumber(KVL00000::F::KVL00007)) == Level::Benign) return true;
    Win->Select(fArea);
    return false;
  }

  int TakeEvent() override {
    // The key and the field are noted before the base call, which handles the event. The follow-up
    // steps come after it, because they need the value that was copied in.
    const bool history = Event() == ui::EventKind::AlertKey && Win->Keycode() == ui::key::CtrlH;
    const ui::ControlId field = Field();
    const int level = FormManager::TakeEvent();
    if (history) {
      // Values that show elsewhere follow a copied field.
      if (field == fLogo) ShowLogo();
      if (field == fVorn) EnableUsesVorn();
      // The user's name beside the number comes from a lookup, so a copied number needs a forced
      // reset to bring up the matching name.
      if (field == fBackupUser) Reset(true);
    }
    return level;
  }

  // The steps the controls declare (UpdateKVL00000); the buttons run while
  // viewing too.
  void AddressPressed(bool fiscal) {
    // The flag is chosen when the button is declared: true for the fiscal address, false for the
    // place of issue. The same flag picks where the values come from and where they go back, so
    // the two addresses can't be mixed up.
    CompanyAddress address = fiscal ? FiscalAddress() : PlaceOfIssue();
    if (fiscal ? CapturaDFiscal(address) : CapturaExpedicion(address))
      fiscal ? SetFiscalAddress(address) : SetPlaceOfIssue(address);
  }
  void DataPressed() { ChooseFolder(KAVREL.KVL00025, "Seleccione Ruta de Archivos", fDataBtn); }
  void VornPressed() {
    // A true result means a new folder was stored, so the check box is looked at again; after a
    // cancelled or refused choice the field is the same and nothing needs to change.
    if (ChooseFolder(KAVREL.KVL00030, "Seleccione Ruta de Archivos", fVornBtn)) EnableUsesVorn();
  }
  void SecurityPressed() { ChooseFolder(KAVREL.KVL00049, "Seleccione Ruta de Archivos", fSecurityBtn); }
  // The backup puts "Respaldo/" straight after this folder, so it depends on the separator that
  // ChooseFolder adds.
  void BackupFolderPressed() { ChooseFolder(KAVREL.KVL00033, "Seleccione Ruta de Respaldos", fBackupFolderBtn); }
  void CertPressed() { ChooseFile(KAVREL.KVL00050, "Selecciona Archivo", "All Files|*.txt"); }
  void FolioPressed() { ChooseFile(KAVREL.KVL00051, "Selecciona Archivo", "All Files|*.txt"); }
  void LogoPressed() {
    // The masks come in pairs of a label and a pattern, separated by bars. The picture changes
    // only when a path was stored.
    if (ChooseFile(KAVREL.KVL00023, "Busca Archivo de Logotipo", "BMP|*.bmp|JPG|*.JPG|GIF|*.gif|JPEG|*.Jpeg"))
      ShowLogo();
  }
  // The result is dropped because leaving the entry only needs the message and the focus;
  // TakeCompleted is what holds back the save.
  void AreaTaken() { AreaFits(); }

  int TakeCompleted() override {
    // Viewing stores nothing, so it skips the check. Otherwise the controls are first copied to
    // the buffer, and a failed area code returns before the base call, which leaves the form open
    // with the focus on that entry.
    if (Request != Request::View) {
      Update();
      if (!AreaFits()) return Level::Notify;
    }
    return FormManager::TakeCompleted();
  }
};

}  // namespace

// The caller must have the record in KAVREL and the request set in GLOBALREQUEST before calling.
// The controls edit the buffer directly, except for the addresses.
void UpdateKVL00000() {
  // Collects the prompts, entries and button steps as they are declared, and is tied to the window
  // and the form further down. It is declared first so that it outlives both.
  FormFields f(300);
  using F = CompanyForm;
  auto P = [&f](const char* text) { return f.Prompt(text); };
  // A folder or file field: shown, set only through its button.
  auto Shown = [&f](ui::ControlId id, auto& field, const char* picture) { return f.Entry(id, field, picture).ReadOnly(); };
  // Built ahead of the tree because its stretch flag has to be set on a finished control before it
  // is placed on the second tab.
  ui::Control logo = d::Sized(d::Image(fLogoImage, ""), 195, 127);
  logo.stretch = true;
  ui::WindowModel m;
  m.title = "Actualiza KVL00000";
  // The nesting follows the layout: a sheet with two tabs, and on the first tab two sized columns
  // with the folder and file rows after them. The steps name methods of CompanyForm although no
  // form exists yet; Attach supplies the object later.
  m.controls = Controls(
      {d::Sheet(
           fSheet,
           {d::Tab(
                fTabGeneral, "&1) Datos Generales",
                Controls(
                    // Two columns: the general data, the e-mail and the addresses beside the
                    // telephones and the registrations.
                    {d::Sized(
                         d::Group(
                             fColumnLeft, "",
                             Controls({d::Group(fGroupGeneral, "Datos Generales",
                                                // The identifier is numbered by the table: Ctrl+H never copies another
                                                // company's.
                                                Controls({P("Identificador:"),
                                                          Shown(fId, KAVREL.KVL00001, "@n_7").NoHistory(), P("GLN:"),
                                                          f.Entry(fGln, KAVREL.KVL00053, "@s13"), P("Denominación:"),
                                                          f.Entry(fDenom, KAVREL.KVL00002, "@s20"), P("Razón social:"),
                                                          f.Entry(fRazon, KAVREL.KVL00003, "@s60"), P("R.F.C.:"),
                                                          f.Entry(fRfc, KAVREL.KVL00015, "@s20"), P("Rep. Legal:"),
                                                          f.Entry(fRep, KAVREL.KVL00020, "@s60"), P("R.F.C.:"),
                                                          f.Entry(fRepRfc, KAVREL.KVL00021, "@s20"), P("Porteador:"),
                                                          f.Entry(fCarrier, KAVREL.KVL00029, "@n_10"), P("C.U.R.P.:"),
                                                          f.Entry(fCurp, KAVREL.KVL00022, "@s20")})),
                                       P("E-Mail:"), f.Entry(fMail, KAVREL.KVL00014, "@s60"),
                                       f.Accepted(d::Tip(d::Button(fFiscalBtn, "Dirección Fiscal"),
                                                         "Captura Dirección Fiscal"),
                                                  Calls(&F::AddressPressed, true), WhileViewing),
                                       f.Accepted(d::Tip(d::Button(fIssueBtn, "Lugar de Expedición"),
                                                         "Captura Lugar de Expedición"),
                                                  Calls(&F::AddressPressed, false), WhileViewing)})),
                         240),
                     // Beside them the telephones (the area code has its own check, with
                     // its message) above the company's registrations.
                     d::Sized(
                         d::Group(
                             fColumnRight, "",
                             {d::Group(
                                  fGroupPhones, "Telefónos",
                                  Controls(
                                      {P("Area:"),
                                       f.Entry(fArea, KAVREL.KVL00007, "@n_5").NoCheck().Accepted(Calls(&F::AreaTaken)),
                                       P("Tel.:"), f.Entry(fTel1, KAVREL.KVL00008, "@n_10"), P("Tel.:"),
                                       f.Entry(fTel2, KAVREL.KVL00009, "@n_10"), P("Tel.:"),
                                       f.Entry(fTel3, KAVREL.KVL00010, "@n_10"), P("Tel.:"),
                                       f.Entry(fTel4, KAVREL.KVL00011, "@n_10"), P("Tel.:"),
                                       f.Entry(fTel5, KAVREL.KVL00012, "@n_10"), P("Fax:"),
                                       f.Entry(fFax, KAVREL.KVL00013, "@n_10")})),
                              d::Group(
                                  fGroupRegs, "Registros Empresariales",
                                  Controls({P("Reg. de Ent.Fed.:"), f.Entry(fRegState, KAVREL.KVL00016, "@s20"),
                                            P("Registro de INFONAVIT:"),
                                            f.Entry(fRegInfonavit, KAVREL.KVL00017, "@s20"),
                                            P("Registro Patronal del IMSS:"),
                                            f.Entry(fRegImss, KAVREL.KVL00018, "@s20"), P("Registro ante la cámara:"),
                                            f.Entry(fRegChamber, KAVREL.KVL00019, "@s20")}))}),
                         200),
                     P("Directorio de Utilerías de Seguridad:"), Shown(fSecurity, KAVREL.KVL00049, "@s100"),
                     f.Accepted(d::Finder(fSecurityBtn, "?BuscaUtilerias", "Busca Directorio de Datos"),
                                Calls(&F::SecurityPressed), WhileViewing),
                     P("Archivo de Certificados Aprobados:"), Shown(fCertFile, KAVREL.KVL00050, "@s100"),
                     f.Accepted(d::Finder(fCertBtn, "?BuscaCertificados", "Busca Archivo"), Calls(&F::CertPressed),
                                WhileViewing),
                     P("Archivo de Folios Aprobados:"), Shown(fFolioFile, KAVREL.KVL00051, "@s100"),
                     f.Accepted(d::Finder(fFolioBtn, "?BuscaFolios", "Busca Archivo"), Calls(&F::FolioPressed),
                                WhileViewing),
                     P("Esquema de Emisión de Comprobantes Fiscales:"),
                     f.Spin(fScheme, KAVREL.KVL00052, 0, 9, "@n1")})),
            d::Tab(
                fTabNotes, "&2) Observaciones",
                Controls({P("Directorio de KAVREL:"), Shown(fData, KAVREL.KVL00025, "@s80"),
                          f.Accepted(d::Finder(fDataBtn, "?BuscaKavrel", "Busca Directorio de Datos"),
                                     Calls(&F::DataPressed), WhileViewing),
                          P("Directorio de Vorn:"), Shown(fVorn, KAVREL.KVL00030, "@s100"),
                          f.Accepted(d::Finder(fVornBtn, "?BuscaVorn", "Busca Directorio de Datos"),
                                     Calls(&F::VornPressed), WhileViewing),
                          f.Check(fUsesVorn, "¿ Usa Cartera de Vorn ?", KAVREL.KVL00031),
                          d::Prompt(fBackupPrompt, "Responsable de Respaldos:"),
                          // The collaborators of the company the list has bound; a list left is no user.
                          f.Entry(fBackupUser, KAVREL.KVL00032, "@n_7")
                              .LookUp(Access::KVL01610, KVL01610::PKID_COLABORADOR, kCollaboratorPicker, ACOL.KVL01602)
                              .Button("Busca Colaborador", "?BuscaColaborador", fBackupUserBtn)
                              .Shown("@s30", "", fBackupName, "LOC:NombreRespaldo")
                              .WhenCancelled(WhenCancelled::Clear)
                              .OpenedByForm(),
                          d::Prompt(fBackupFolderPrompt, "Directorio de Respaldos:"),
                          Shown(fBackupFolder, KAVREL.KVL00033, "@s100"),
                          f.Accepted(d::Finder(fBackupFolderBtn, "?BuscaRespaldos", "Busca Directorio de Respaldo"),
                                     Calls(&F::BackupFolderPressed), WhileViewing),
                          P("Logotipo:"), Shown(fLogo, KAVREL.KVL00023, "@s60"),
                          f.Accepted(d::Finder(fLogoBtn, "?BuscaLogotipo", "Busca Archivo"), Calls(&F::LogoPressed),
                                     WhileViewing),
                          logo, P("Observaciones:"), f.Text(fNotes, KAVREL.KVL00026)}))}),
       d::Tip(d::Button(fOk, "&Aceptar", true), "Aceptar"), d::Tip(d::Button(fCancel, "&Cancelar"), "Cancelar")});
  ui::Window window(m);
  CompanyForm form(*Relate::KVL00000);
  // Must come after both objects are made and before Run, since it connects the declared fields
  // and steps to this window and this form.
  f.Attach(window, form);
  form.Win = &window;
  form.Errors = &Program().errors;
  form.ProcedureName = "UpdateKVL00000";
  form.OkControl = fOk;
  form.CancelControl = fCancel;
  // The identifier comes earlier on the tab but can't be typed into, so the focus starts on the
  // next entry.
  form.FirstField = fGln;
  form.Run();
}

}  // namespace kvl
