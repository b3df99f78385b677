#include "formats/reprint_dialog.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "data/frame/globals.h"
#include "formats/kvlfor.h"
#include "formats/print_run.h"
#include "kavrel_managers.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/abc/windows/file_drop.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"

namespace kvl {

namespace {

namespace d = ui::declare;
using formats::RangeWrong;

enum : ui::ControlId {
  kTypePrompt = 1, kType, kFolioIniPrompt, kFolioIni, kFolioFinPrompt, kFolioFin, kFechaIniPrompt, kFechaIni,
  kCalIni, kFechaFinPrompt, kFechaFin, kCalFin, kStatusPrompt, kStatus, kOmit, kPrint, kClose
};

struct Variant {
  const char* procedure;
  bool waybillTypes;  // waybill types offered too, and "¿ Omite Importes ?"
  const char* closeText;
  const char* closeTip;
};

constexpr Variant kCartasPorte{"ParametrosCartasPorte", true, "&Cierra", "Cierra la Ventana"};
constexpr Variant kDoctos{"ParametrosDoctos", false, "&Salir", "Salir de la Ventana"};

// The document types in description order: description and id.
std::vector<FileDropClass::Row> TypeRows(bool waybillTypes) {
  std::vector<FileDropClass::Row> rows;
  FileManager& types = *Access::KVL02100;
  const RecordCopy kept = types.SaveBuffer();
  types.ClearBuffer();
  if (types.Set(&KVL02100::AKDESCRIPCION) == Level::Benign)
    while (types.TryNext() == Level::Benign)
      if (waybillTypes || TDOC.KVL02112 == 0)
        rows.push_back({std::string(TDOC.KVL02102.Clip()), std::string(TDOC.KVL02101.Clip())});
  types.RestoreBuffer(kept);
  return rows;
}

struct ReprintWindow : WindowManager {
  const Variant* variant = nullptr;
  Str<4> tdocto;             // LOC:TDOCTO
  LONG folioIni = 0;         // LOC:FOLIOINI
  LONG folioFin = 0;         // LOC:FOLIOFIN
  LONG fechaIni = 0;         // LOC:FECHAINI
  LONG fechaFin = 0;         // LOC:FECHAFIN
  Str<20> estatus;           // LOC:ESTATUS
  BYTE tarifas = 0;          // LOC:TARIFAS: 1 omits the amounts
  FileDropClass types;

  int Init() override {
    const int level = WindowManager::Init();
    if (level != Level::Benign) return level;
    fechaIni = fechaFin = GLO.VENFECHA;
    estatus = "Pendientes";
    types.Init(*Win, kType, [this] { return TypeRows(variant->waybillTypes); });
    types.AddUpdateField(2, [this](const std::string& id) { ChooseType(id); });
    AddItem(types);
    types.ResetQueue();
    Win->Display();
    return level;
  }

  // The type chosen becomes the thread's current document type.
  void ChooseType(const std::string& id) {
    tdocto = id;
    Access::KVL02100->ClearBuffer();
    TDOC.KVL02101 = id;
    if (Access::KVL02100->TryFetch(KVL02100::PKID_TIPODOCTO) != Level::Benign) Access::KVL02100->ClearBuffer();
  }

  // The range message; the field corrected, shown and given the focus.
  void Wrong(const char* message, ui::ControlId field, LONG& value, LONG correct) {
    ui::MESSAGE(message, "A V I S O", ui::MessageIcon::Exclamation);
    value = correct;
    Win->Display(field);
    Win->Select(field);
  }

  bool FoliosRight(ui::ControlId corrected) {
    if (!RangeWrong(folioIni, folioFin)) return true;
    if (corrected == kFolioIni) Wrong(formats::kFolioRangeWrong, kFolioIni, folioIni, folioFin);
    else Wrong(formats::kFolioRangeWrong, kFolioFin, folioFin, folioIni);
    return false;
  }

  bool DatesRight(ui::ControlId corrected) {
    if (!RangeWrong(fechaIni, fechaFin)) return true;
    if (corrected == kFechaIni) Wrong(formats::kDateRangeWrong, kFechaIni, fechaIni, fechaFin);
    else Wrong(formats::kDateRangeWrong, kFechaFin, fechaFin, fechaIni);
    return false;
  }

  void Calendar(ui::ControlId date, LONG& value) {
    Win->Update();
    if (!DatesRight(date)) return;
    CalendarClass calendar;
    if (calendar.Ask("Selecciona Fecha", value)) {
      value = calendar.SelectedDate;
      Win->Display(date);
    }
  }

  // Enter on a right value moves on as Tab does.
  void Onward(bool right) {
    static constexpr ui::ControlId kOrder[] = {kType, kFolioIni, kFolioFin, kFechaIni, kCalIni,
                                               kFechaFin, kCalFin, kStatus, kOmit, kPrint};
    if (!right || Win->Keycode() != ui::key::Enter) return;
    const ui::ControlId* at = std::find(std::begin(kOrder), std::end(kOrder), Field());
    for (++at; at < std::end(kOrder); ++at)
      if (Win->Find(*at)) {
        Win->Select(*at);
        return;
      }
  }

  int TakeAccepted() override {
    switch (Field()) {
      case kFolioIni:
      case kFolioFin:
        Win->Update(Field());
        Onward(FoliosRight(Field()));
        return Level::Notify;
      case kFechaIni:
      case kFechaFin:
        Win->Update(Field());
        Onward(DatesRight(Field()));
        return Level::Notify;
      case kCalIni:
        Calendar(kFechaIni, fechaIni);
        return Level::Notify;
      case kCalFin:
        Calendar(kFechaFin, fechaFin);
        return Level::Notify;
      case kPrint:
        Win->Update();
        if (!FoliosRight(kFolioIni) || !DatesRight(kFechaIni)) return Level::Notify;
        LlenadoDoctos(tdocto.View(), folioIni, folioFin, fechaIni, fechaFin, estatus.View(),
                      variant->waybillTypes && tarifas != 0 ? BYTE{0} : BYTE{1});
        SetResponse(Response::Completed);
        return Level::Notify;
      default:
        return WindowManager::TakeAccepted();
    }
  }
};

void RunReprint(const Variant& variant) {
  ui::WindowModel m;
  m.title = "Impresión de Documentos";
  m.controls = {d::Prompt(kTypePrompt, "Tipo de Documento:"),
                d::Tip(d::DropList(kType, "LOC:TDOCTO", {}), "Descripción"),
                d::Prompt(kFolioIniPrompt, "Folio Inicial:"),
                d::Entry(kFolioIni, "LOC:FOLIOINI", "@n_6"),
                d::Prompt(kFolioFinPrompt, "Folio Final:"),
                d::Entry(kFolioFin, "LOC:FOLIOFIN", "@n_6"),
                d::Prompt(kFechaIniPrompt, "Fecha Inicial:"),
                d::Entry(kFechaIni, "LOC:FECHAINI", "@d06b"),
                d::Tip(d::Button(kCalIni, "..."), "Calendario"),
                d::Prompt(kFechaFinPrompt, "Fecha Final:"),
                d::Entry(kFechaFin, "LOC:FECHAFIN", "@d06b"),
                d::Tip(d::Button(kCalFin, "..."), "Calendario"),
                d::Prompt(kStatusPrompt, "Estatus de Documentos:"),
                d::DropList(kStatus, "LOC:ESTATUS", {"Pendientes", "Impresos", "Todos"})};
  if (variant.waybillTypes) m.controls.push_back(d::Check(kOmit, "¿ Omite Importes ?", "LOC:TARIFAS"));
  // No default button: Enter moves between the fields.
  m.controls.push_back(d::Tip(d::Button(kPrint, "Imprimir"), "Impresion de Documentos"));
  m.controls.push_back(d::Tip(d::Button(kClose, variant.closeText, false, ui::StdAction::Cancel), variant.closeTip));
  ui::Window window(m);
  ReprintWindow w;
  w.variant = &variant;
  window.Use(kFolioIni, ui::Bind(w.folioIni));
  window.Use(kFolioFin, ui::Bind(w.folioFin));
  window.Use(kFechaIni, ui::Bind(w.fechaIni));
  window.Use(kFechaFin, ui::Bind(w.fechaFin));
  window.Use(kStatus, ui::Bind(w.estatus));
  if (variant.waybillTypes) window.Use(kOmit, ui::Bind(w.tarifas));
  w.Win = &window;
  w.Errors = KvlForLoad().GlobalErrors();
  w.ProcedureName = variant.procedure;
  w.CancelControl = kClose;
  w.FirstField = kType;
  OpenTables tables({Access::KVL02100});
  w.Run();
}

const ui::ProcedureRegistration regCartasPorte("ParametrosCartasPorte", ParametrosCartasPorte);
const ui::ProcedureRegistration regDoctos("ParametrosDoctos", ParametrosDoctos);

}  // namespace

void ParametrosCartasPorte() { RunReprint(kCartasPorte); }
void ParametrosDoctos() { RunReprint(kDoctos); }

}  // namespace kvl
