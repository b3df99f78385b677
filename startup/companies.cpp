#include "startup/companies.h"

#include <filesystem>

#include "data/frame/globals.h"
#include "frame/ventas.h"
#include "kavrel_managers.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/browse/form.h"
#include "runtime/core/datetime.h"
#include "runtime/core/path.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "startup/backup.h"
#include "startup/binding.h"
#include "startup/login.h"
#include "startup/program.h"

namespace kvl {

namespace {

std::function<void()> g_frame = Ventas;  // the main frame, unless a test sets another
namespace d = ui::declare;

enum : ui::ControlId {
  kSheet = 10, kTabRazon = 11, kTabDenom = 12, kLocRazon = 14, kLocDenom = 16,
  kList = 20, kAdd = 30, kChange = 31, kDelete = 32, kSelect = 33, kClose = 34,
};

}  // namespace

std::string BackupFolderName(LONG date) {
  static const char* const kDays[] = {"Domingo", "Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado"};
  const int day = Day(date);
  std::string name = kDays[DayOfWeek(date) % 7];
  name += day < 10 ? " 0" : " ";
  name += std::to_string(day);
  return name;
}

bool BackupDue(LONG today) {
  if (KAVREL.KVL00032 != GLO.USUACLAENTRO || KAVREL.KVL00033.Blank()) return false;
  const std::string root = std::string(text::Clip(KAVREL.KVL00033.View())) + "Respaldo/";
  path::CreateFolder(root);
  const std::string name = BackupFolderName(today);
  for (const path::FolderEntry& e : path::ListFolder(root, "*", true))
    if (e.name == name) return false;
  return true;
}

void SetFrameProcedure(std::function<void()> frame) { g_frame = std::move(frame); }

namespace {

class CompanyList : public BrowseClass {
 public:
  using BrowseClass::BrowseClass;

 protected:
  void ShowPage() override {
    BrowseClass::ShowPage();
    if (Rows().empty())
      Window().Win->Disable(kSelect);
    else
      Window().Win->Enable(kSelect);
  }
};

struct CompanyWindow : WindowManager {
  CompanyList* list = nullptr;

  int Init() override {
    const int level = WindowManager::Init();
    if (level == Level::Benign) GLO.COM[24] = WorkingFolder() + "/KVL91300.Kdt";
    return level;
  }

  void Choose() {
    if (list->Rows().empty() || !list->FetchRow(false)) return;
    TakeCompanyGlobals();
    AsignaArchivosEmpresa();
    LoginAccepted = 0;
    Password_Acceso();
    if (!LoginAccepted) {
      Win->Select(kList);
      return;
    }
    Win->Hide(0);
    Access::KVL00000->ClearBuffer();
    KAVREL.KVL00003 = GLO.NOMBRE;
    if (Access::KVL00000->TryFetch(KVL00000::AKRAZON) == Level::Benign && BackupDue(Today())) Respaldo();
    if (g_frame) g_frame();
    Win->Unhide(0);
    list->ResetFromStart();
  }

  int TakeAccepted() override {
    if (Field() == kSelect) {
      Choose();
      return Level::Notify;
    }
    return WindowManager::TakeAccepted();
  }
};

}  // namespace

void BrowseKVL00000() {
  ui::WindowModel m;
  m.title = "Empresas";
  m.controls = {
      d::Sheet(kSheet, {d::Tab(kTabRazon, "&1) Por Razón Social"), d::Tab(kTabDenom, "&2) Por Denominación")}),
      d::Prompt(13, "Razón Social:"), d::Entry(kLocRazon, "?LocRazon", "@s60"),
      d::Prompt(15, "Denominación:"), d::Entry(kLocDenom, "?LocDenom", "@s20"),
      d::At(d::List(kList,
                    {d::Col("Identificador", 0), d::Col("Denominación", 80), d::Col("Razón social", 200),
                     d::Col("Dirección", 140), d::Col("Dirección", 140), d::Col("Dirección", 140),
                     d::Col("Area", 30, "(<<<)"), d::Col("Teléfono", 50, "<#-##-##-##"),
                     d::Col("Teléfono", 50, "<#-##-##-##"), d::Col("¿ Usa Cartera de Vorn ?", 0)},
                    "?Browse:1"),
            0, 40, 400, 200),
      d::Button(kAdd, "&Agrega"), d::Button(kChange, "&Modifica"), d::Button(kDelete, "&Elimina"),
      d::Button(kSelect, "&Selecciona", true), d::Button(kClose, "Cierra", false, ui::StdAction::Close)};
  const std::pair<ui::ControlId, const char*> tips[] = {{kAdd, "Agrega un registro"},
                                                         {kChange, "Modifica el registro"},
                                                         {kDelete, "Elimina un registro"},
                                                         {kSelect, "Selecciona Empresa"},
                                                         {kClose, "Cierra la ventana"}};
  for (const auto& [id, tip] : tips) ui::FindControl(m.controls, id)->tip = tip;
  for (ui::Column& c : ui::FindControl(m.controls, kList)->columns) c.hidden = c.width == 0;
  ui::Window window(m);
  CompanyWindow wm;
  wm.Win = &window;
  wm.Errors = &Program().errors;
  wm.ProcedureName = "Empresas";
  wm.CancelControl = kClose;
  Relate::KVL00000->Open();
  {
    ViewManager view(*Access::KVL00000);
    CompanyList list(view, wm, kList);
    wm.list = &list;
    FileManager& f = *Access::KVL00000;
    for (const char* field : {"KVL00001", "KVL00002", "KVL00003", "KVL00004", "KVL00005", "KVL00006"})
      list.AddField(f, f.FieldNumber(field) - 1);
    list.AddField(f, f.FieldNumber("KVL00007") - 1, "(<<<)");
    list.AddField(f, f.FieldNumber("KVL00008") - 1, "<#-##-##-##");
    list.AddField(f, f.FieldNumber("KVL00009") - 1, "<#-##-##-##");
    list.AddField(f, f.FieldNumber("KVL00031") - 1);
    StepStringClass byRazon, byDenom;
    IncrementalLocatorClass razonLocator, denomLocator;
    list.AddSortOrder(KVL00000::AKRAZON, &byRazon);
    list.AddLocator(razonLocator, kLocRazon);
    list.AddSortOrder(KVL00000::AKDENOMIN, &byDenom);
    list.AddLocator(denomLocator, kLocDenom);
    list.Sheet = kSheet;
    list.AddTab(kTabRazon, 1);
    list.AddTab(kTabDenom, 2);
    list.InsertControl = kAdd;
    list.ChangeControl = kChange;
    list.DeleteControl = kDelete;
    list.UpdateProcedure = [] {
      if (GLOBALREQUEST == Request::Change || GLOBALREQUEST == Request::Delete) {
        TakeCompanyGlobals();
        AsignaArchivosEmpresa();
      }
      UpdateKVL00000();
    };
    wm.Run();
  }
  Relate::KVL00000->Close();
}

namespace {

enum : ui::ControlId {
  fId = 102, fDenom = 104, fRazon = 106, fRfc = 108, fData = 110, fDataBtn = 111, fVorn = 113, fVornBtn = 114,
  fUsesVorn = 115, fBackupUser = 117, fBackupFolder = 119, fBackupBtn = 120, fArea = 122, fTel1 = 124,
  fTel2 = 126, fMail = 128, fLogo = 133, fLogoBtn = 134, fOk = 130, fCancel = 131,
};

struct CompanyForm : FormManager {
  using FormManager::FormManager;

  int Init() override {
    const int level = FormManager::Init();
    if (level != Level::Benign) return level;
    if (Request == Request::Insert) {
      for (ui::ControlId c : {fBackupUser, fBackupFolder, fBackupBtn}) Win->Disable(c);
    } else if (Request == Request::Change) {
      Win->SetTitle("Editando un  registro");
    }
    if (Request == Request::Insert) Win->SetTitle("Insertando un registro");
    if (KAVREL.KVL00030.Blank()) Win->Disable(fUsesVorn);
    return Level::Benign;
  }

  bool ChooseFolder(auto& field) {
    std::string chosen(text::Clip(field.View()));
    if (!ui::FILEDIALOG("Seleccione Directorio", chosen, "", ui::file::Directory)) return false;
    if (!chosen.empty() && !path::IsSeparator(chosen.back()))
      chosen += static_cast<char>(std::filesystem::path::preferred_separator);
    field = chosen;
    Win->Display();
    return true;
  }

  int TakeAccepted() override {
    switch (Field()) {
      case fDataBtn:
        ChooseFolder(KAVREL.KVL00025);
        return Level::Notify;
      case fVornBtn:
        if (ChooseFolder(KAVREL.KVL00030)) Win->Enable(fUsesVorn);
        return Level::Notify;
      case fBackupBtn:
        ChooseFolder(KAVREL.KVL00033);
        return Level::Notify;
      case fLogoBtn: {
        // A cancelled choice leaves no logo.
        std::string file(text::Clip(KAVREL.KVL00023.View()));
        if (!ui::FILEDIALOG("Seleccione Logotipo", file, "Imágenes|*.JPG;*.JPEG;*.BMP;*.PNG|Todos|*.*")) file.clear();
        KAVREL.KVL00023 = file;
        Win->Display();
        return Level::Notify;
      }
      default:
        return FormManager::TakeAccepted();
    }
  }
};

}  // namespace

void UpdateKVL00000() {
  ui::WindowModel m;
  m.title = "Actualiza KVL00000";
  m.controls = {
      d::Sheet(100, {d::Tab(98, "&1) Datos Generales"), d::Tab(99, "&2) Observaciones")}),
      d::Prompt(101, "Identificador:"), d::Entry(fId, "KAVREL:KVL00001", "@n_7"),
      d::Prompt(103, "Denominación:"), d::Entry(fDenom, "KAVREL:KVL00002", "@s20"),
      d::Prompt(105, "Razón social:"), d::Entry(fRazon, "KAVREL:KVL00003", "@s60"),
      d::Prompt(107, "R.F.C.:"), d::Entry(fRfc, "KAVREL:KVL00015", "@s20"),
      d::Prompt(121, "Area:"), d::Entry(fArea, "KAVREL:KVL00007", "@n_5"),
      d::Prompt(123, "Tel.:"), d::Entry(fTel1, "KAVREL:KVL00008", "@n_10"),
      d::Prompt(125, "Tel.:"), d::Entry(fTel2, "KAVREL:KVL00009", "@n_10"),
      d::Prompt(127, "E-Mail:"), d::Entry(fMail, "KAVREL:KVL00014", "@s60"),
      d::Prompt(109, "Directorio de KAVREL:"), d::Entry(fData, "KAVREL:KVL00025", "@s80"),
      d::Button(fDataBtn, "...", false),
      d::Prompt(112, "Directorio de Vorn:"), d::Entry(fVorn, "KAVREL:KVL00030", "@s100"),
      d::Button(fVornBtn, "....", false),
      d::Check(fUsesVorn, "¿ Usa Cartera de Vorn ?", "KAVREL:KVL00031"),
      d::Prompt(116, "Responsable de Respaldos:"), d::Entry(fBackupUser, "KAVREL:KVL00032", "@n_7"),
      d::Prompt(118, "Directorio de Respaldos:"), d::Entry(fBackupFolder, "KAVREL:KVL00033", "@s100"),
      d::Button(fBackupBtn, ".....", false),
      d::Prompt(132, "Logotipo:"), d::Entry(fLogo, "KAVREL:KVL00023", "@s60"), d::Button(fLogoBtn, "......", false),
      d::Button(fOk, "&Aceptar", true), d::Button(fCancel, "&Cancelar")};
  for (ui::ControlId c : {fId, fData, fVorn, fBackupFolder, fLogo}) ui::FindControl(m.controls, c)->readOnly = true;
  ui::FindControl(m.controls, fLogoBtn)->tip = "Busca Archivo";
  ui::FindControl(m.controls, fDataBtn)->tip = "Busca Directorio de Datos";
  ui::FindControl(m.controls, fVornBtn)->tip = "Busca Directorio de Datos";
  ui::FindControl(m.controls, fBackupBtn)->tip = "Busca Directorio de Respaldo";
  ui::FindControl(m.controls, fOk)->tip = "Aceptar";
  ui::FindControl(m.controls, fCancel)->tip = "Cancelar";
  ui::Window window(m);
  window.Use(fId, ui::Bind(KAVREL.KVL00001));
  window.Use(fDenom, ui::Bind(KAVREL.KVL00002));
  window.Use(fRazon, ui::Bind(KAVREL.KVL00003));
  window.Use(fRfc, ui::Bind(KAVREL.KVL00015));
  window.Use(fData, ui::Bind(KAVREL.KVL00025));
  window.Use(fVorn, ui::Bind(KAVREL.KVL00030));
  window.Use(fUsesVorn, ui::Bind(KAVREL.KVL00031));
  window.Use(fBackupUser, ui::Bind(KAVREL.KVL00032));
  window.Use(fBackupFolder, ui::Bind(KAVREL.KVL00033));
  window.Use(fArea, ui::Bind(KAVREL.KVL00007));
  window.Use(fTel1, ui::Bind(KAVREL.KVL00008));
  window.Use(fTel2, ui::Bind(KAVREL.KVL00009));
  window.Use(fMail, ui::Bind(KAVREL.KVL00014));
  window.Use(fLogo, ui::Bind(KAVREL.KVL00023));
  CompanyForm form(*Relate::KVL00000);
  form.Win = &window;
  form.Errors = &Program().errors;
  form.ProcedureName = "UpdateKVL00000";
  form.OkControl = fOk;
  form.CancelControl = fCancel;
  form.FirstField = fDenom;
  FileManager& f = *Access::KVL00000;
  for (auto [control, field] : {std::pair{fDenom, "KVL00002"}, {fRazon, "KVL00003"}, {fRfc, "KVL00015"},
                                {fArea, "KVL00007"}, {fTel1, "KVL00008"}, {fTel2, "KVL00009"}, {fMail, "KVL00014"}})
    form.AddField(control, f.FieldNumber(field), true, true);
  form.Run();
}

}  // namespace kvl
