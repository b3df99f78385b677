#include "traffic/settings.h"

#include "common/catalog/catalog.h"
#include "data/frame/globals.h"
#include "kavrel_managers.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/datetime.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "traffic/kvlliq.h"

namespace kvl {

namespace {

namespace d = ui::declare;
using namespace catalog;

const char* const kNotSaved = "Parámetros del sistema no actualizados . . . ";
const char* const kDateFailed = "No se pudo actualizar fecha de captura . . . ";

// The capture date dialog's controls.
enum : ui::ControlId { kPrompt = 1, kDate, kCalendar, kAccept, kCancel };

// The settings form: the seven fields of the record shown on the catalog's
// form, always a change of the record read.
const Member& Parametros() {
  static const Member m = [] {
    Member c{Access::KVL03000, Relate::KVL03000};
    c.entity = "Parametros del Sistema";
    c.changeTitle = "Parametros del Sistema";
    const auto f = [](const char* label) { return FieldRef{Access::KVL03000, label}; };
    c.form = {{"Ultimo Folio de Liquidaciones:", f("KVL03003"), "n_6", "Ultimo Folio de Liquidaciones"},
              {"% Operador:", f("KVL03004"), "n-7.2", "Porcentaje de comisión de operadores"},
              {"Fecha de Captura:", f("KVL03001"), "d06b", "Fecha de Captura"},
              {"Fecha de U.Eliminación:", f("KVL03002"), "d06b", "Fecha de Ultima Eliminación"},
              {.prompt = "¿ Valida vencimiento de licencias ?", .field = f("KVL03005"), .picture = "",
               .tip = "¿ Valida vencimiento de licencias ?", .checkBox = true},
              {.prompt = "¿ Valida vencimiento de seguros ?", .field = f("KVL03006"), .picture = "",
               .tip = "¿ Valida vencimiento de seguros ?", .checkBox = true},
              {.prompt = "¿ Valida limite de depósitos ?", .field = f("KVL03007"), .picture = "",
               .tip = "¿ Valida limite de depósitos ?", .checkBox = true}};
    return c;
  }();
  return m;
}

struct DateWindow : WindowManager {
  LONG fecha = 0;  // LOC:FECHA

  int Init() override {
    const int level = WindowManager::Init();
    if (level != Level::Benign) return level;
    fecha = GLO.KVLFECHA;
    Win->Display();
    return level;
  }

  int TakeAccepted() override {
    switch (Field()) {
      case kCalendar: {
        Win->Update(kDate);
        CalendarClass calendar;
        if (calendar.Ask("Selecciona Fecha", fecha)) {
          fecha = calendar.SelectedDate;
          Win->Display(kDate);
        }
        return Level::Notify;
      }
      case kAccept:
        Win->Update(kDate);
        if (fecha == 0) {
          Win->Select(kDate);
          return Level::Notify;
        }
        SetResponse(SaveTrafficDate(fecha) ? Response::Completed : Response::Cancelled);
        Win->Close();
        return Level::Notify;
      default:
        return WindowManager::TakeAccepted();
    }
  }
};

}  // namespace

bool ReadTrafficSettings() {
  FileManager& settings = *Access::KVL03000;
  settings.Set();
  return settings.TryNext() == Level::Benign;
}

bool SaveTrafficDate(LONG date) {
  FileManager& settings = *Access::KVL03000;
  bool ok = false;
  {
    Transaction t({Access::KVL03000});
    if (t.Begun()) {
      if (ReadTrafficSettings()) {
        CTRA.KVL03001 = date;
        ok = settings.TryUpdate() == Level::Benign;
      } else {
        settings.ClearBuffer();
        CTRA.KVL03001 = date;
        ok = settings.TryInsert() == Level::Benign;
      }
      if (ok)
        ok = t.Commit() == Level::Benign;
      else
        t.Rollback();
    }
  }
  if (!ok) {
    ui::MESSAGE(kDateFailed, "AVISO", ui::MessageIcon::Asterisk);
    return false;
  }
  GLO.KVLFECHA = date;
  return true;
}

void UpdateKVL03000() {
  FileManager& settings = *Access::KVL03000;
  if (settings.Open() != Level::Benign) return;
  if (!ReadTrafficSettings()) {
    settings.ClearBuffer();
    CTRA.KVL03001 = Today();
    if (settings.TryInsert() != Level::Benign || !ReadTrafficSettings()) {
      ui::MESSAGE(kNotSaved, "A V I S O ", ui::MessageIcon::Asterisk, ui::button::Ok);
      settings.Close();
      return;
    }
  }
  GLOBALREQUEST = Request::Change;
  UpdateCatalog(Parametros());
  settings.Close();
}

void ActualizaFechaTrafico() {
  ui::WindowModel m;
  m.title = "Fecha de Captura";
  m.controls = {d::Prompt(kPrompt, "Fecha de Captura:"), d::Entry(kDate, "LOC:FECHA", "@d06b"),
                d::Button(kCalendar, "..."), d::Button(kAccept, "&Aceptar", true),
                d::Button(kCancel, "&Cancelar", false, ui::StdAction::Cancel)};
  ui::FindControl(m.controls, kDate)->tip = "Fecha de Captura";
  ui::FindControl(m.controls, kCalendar)->tip = "Calendario";
  ui::Window window(m);
  DateWindow w;
  window.Use(kDate, ui::Bind(w.fecha));
  w.Win = &window;
  w.Errors = KvlLiqLoad().GlobalErrors();
  w.ProcedureName = "ActualizaFechaTrafico";
  w.CancelControl = kCancel;
  w.FirstField = kDate;
  FileManager& settings = *Access::KVL03000;
  if (settings.Open() != Level::Benign) return;
  w.Run();
  settings.Close();
}

namespace {
const ui::ProcedureRegistration settingsRegistration("UpdateKVL03000", UpdateKVL03000);
const ui::ProcedureRegistration dateRegistration("ActualizaFechaTrafico", ActualizaFechaTrafico);
}  // namespace

}  // namespace kvl
