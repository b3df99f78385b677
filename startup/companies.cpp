/*
 * Shows the companies in two sort orders and runs the program for the one chosen. Choosing a row
 * fills the globals and binds the files, asks for the login, makes the backup when it is due and
 * then runs the main frame, all on this thread. The order matters: the login comes after the
 * binding, and the backup test compares the company's backup user with the user who entered. When
 * the frame returns, the list comes back for another choice.
 */
#include "startup/companies.h"

#include "data/frame/globals.h"
#include "frame/ventas.h"
#include "tables/control.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/windows/handled_window.h"
#include "runtime/core/datetime.h"
#include "runtime/core/path.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "startup/backup.h"
#include "startup/binding.h"
#include "startup/company_form.h"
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
  // The remainder keeps the index inside the seven names, with 0 for Sunday: a weekday of 3 gives
  // "Miercoles", and both 0 and 7 give "Domingo".
  std::string name = kDays[DayOfWeek(date) % 7];
  // Day 5 gets " 0" and then "5", making " 05"; day 12 gets " " and "12".
  name += day < 10 ? " 0" : " ";
  name += std::to_string(day);
  return name;
}

bool BackupDue(LONG today) {
  // Tested before anything touches the disk, so another user's login or a company with no backup
  // folder creates no folder.
  if (KAVREL.KVL00032 != GLO.USUACLAENTRO || KAVREL.KVL00033.Blank()) return false;
  const std::string root = std::string(text::Clip(KAVREL.KVL00033.View())) + "Respaldo/";
  // Created before it is listed, so that a first backup finds an empty folder and counts as due.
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
  // Runs after the base call, which brings the rows up to date; with no row to choose, the select
  // button is switched off.
  void ShowPage() override {
    BrowseClass::ShowPage();
    if (Rows().empty())
      Window().Win->Disable(kSelect);
    else
      Window().Win->Enable(kSelect);
  }
};

struct CompanyWindow : HandledWindow {
  CompanyList* list = nullptr;

  int Init() override {
    const int level = WindowManager::Init();
    // This table lives in the working folder, not with a company, and its element is not in
    // CompanySlots, so changing company leaves it alone.
    if (level == Level::Benign) GLO.COM[24] = WorkingFolder() + "/KVL91300.Kdt";
    return level;
  }

  void Choose() {
    // With no row, or a row that can't be fetched, the globals and the binding stay as they were.
    if (list->Rows().empty() || !list->FetchRow(false)) return;
    TakeCompanyGlobals();
    AsignaArchivosEmpresa();
    // Cleared first, so an earlier accepted login can't pass for this one.
    LoginAccepted = 0;
    Password_Acceso();
    if (!LoginAccepted) {
      Win->Select(kList);
      return;
    }
    Win->Hide(0);
    // The login has run since the row was fetched, so the record is read again by its name. The
    // buffer is emptied first to leave the key as its only value.
    Access::KVL00000->ClearBuffer();
    KAVREL.KVL00003 = GLO.NOMBRE;
    if (Access::KVL00000->TryFetch(KVL00000::AKRAZON) == Level::Benign && BackupDue(Today())) Respaldo();
    if (g_frame) g_frame();
    Win->Unhide(0);
    list->ResetFromStart();
  }
};

}  // namespace

void BrowseKVL00000() {
  CompanyWindow wm;
  ui::WindowModel m;
  m.title = "Empresas";
  m.controls = {// Each tab's locator on its tab.
                d::Sheet(kSheet, {d::Tab(kTabRazon, "&1) Por Razón Social",
                                         {d::Prompt(13, "Razón Social:"), d::Entry(kLocRazon, "?LocRazon", "@s60")}),
                                  d::Tab(kTabDenom, "&2) Por Denominación",
                                         {d::Prompt(15, "Denominación:"), d::Entry(kLocDenom, "?LocDenom", "@s20")})}),
                d::At(d::List(kList,
                              {d::Col("Identificador", 0), d::Col("Denominación", 80), d::Col("Razón social", 200),
                               d::Col("Dirección", 140), d::Col("Dirección", 140), d::Col("Dirección", 140),
                               d::Col("Area", 30, "(<<<)"), d::Col("Teléfono", 50, "<#-##-##-##"),
                               d::Col("Teléfono", 50, "<#-##-##-##"), d::Col("¿ Usa Cartera de Vorn ?", 0)},
                              "?Browse:1"),
                      0, 40, 400, 200),
                d::Button(kAdd, "&Agrega"),
                d::Button(kChange, "&Modifica"),
                d::Button(kDelete, "&Elimina"),
                wm.Accepted(d::Button(kSelect, "&Selecciona", true), [&wm] { wm.Choose(); }),
                d::Button(kClose, "Cierra", false, ui::StdAction::Close)};
  const std::pair<ui::ControlId, const char*> tips[] = {{kAdd, "Agrega un registro"},
                                                         {kChange, "Modifica el registro"},
                                                         {kDelete, "Elimina un registro"},
                                                         {kSelect, "Selecciona Empresa"},
                                                         {kClose, "Cierra la ventana"}};
  for (const auto& [id, tip] : tips) ui::FindControl(m.controls, id)->tip = tip;
  // A width of 0 marks a hidden column. It stays in the list because the ten fields added below
  // match the ten columns by position.
  for (ui::Column& c : ui::FindControl(m.controls, kList)->columns) c.hidden = c.width == 0;
  ui::Window window(m);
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
    for (storage::FieldId field : {KVL00000::F::KVL00001, KVL00000::F::KVL00002, KVL00000::F::KVL00003, KVL00000::F::KVL00004, KVL00000::F::KVL00005, KVL00000::F::KVL00006})
      list.AddField(f, f.FieldNumber(field) - 1);
    list.AddField(f, f.FieldNumber(KVL00000::F::KVL00007) - 1, "(<<<)");
    list.AddField(f, f.FieldNumber(KVL00000::F::KVL00008) - 1, "<#-##-##-##");
    list.AddField(f, f.FieldNumber(KVL00000::F::KVL00009) - 1, "<#-##-##-##");
    list.AddField(f, f.FieldNumber(KVL00000::F::KVL00031) - 1);
    StepStringClass byRazon, byDenom;
    IncrementalLocatorClass razonLocator, denomLocator;
    // The order of these calls ties things together: the first key goes with the first locator and
    // tab 1, the second key with the second locator and tab 2.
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
      // A change or delete binds the row's company first, because the form opens that company's
      // collaborator tables. An insert has no folders to bind yet.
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

}  // namespace kvl
