// "Transferencia de Pólizas": the journals chosen by origin, movement type,
// numbers and dates of one month written to the file of an accounting
// product and marked transferred; "Copiar Información": the file of the run
// copied into a folder the user picks.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/journals/generator_window.h"
#include "common/journals/journal_list.h"
#include "common/journals/journal_transfer.h"
#include "data/frame/globals.h"
#include "common/kvlcom.h"
#include "tables/document_accounting.h"
#include "tables/driver_catalogs.h"
#include "tables/journals.h"
#include "tables/receivable_accounting.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/abc/windows/handled_window.h"
#include "runtime/core/datetime.h"
#include "runtime/core/ini.h"
#include "runtime/core/path.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"

namespace kvl::journals {

namespace {

namespace d = ui::declare;

constexpr const char* kNotice = "A V I S O";
constexpr const char* kFinished = "   Proceso Terminado ";
// Sits in the working folder. Init reads the code and the user of the outside product from it
// under the company's name, and the request passes the same folder and name on.
constexpr const char* kIniFile = "Empresas.Ini";

// The working folder, ending in a separator.
std::string WorkingFolder() {
  // The error_code overload reports a failure without throwing and gives back an empty path, so
  // the test below must check for empty before it calls back().
  std::error_code ec;
  std::string here = std::filesystem::current_path(ec).string();
  if (here.empty() || !path::IsSeparator(here.back()))
    here += static_cast<char>(std::filesystem::path::preferred_separator);
  return here;
}

// The file of the last run of this thread and its name without extension:
// the copy window takes them, whatever other threads transfer meanwhile.
thread_local std::string lastPath, lastName;

// PeriodControls gets just kFirstDatePrompt, and TransferModel matches its controls to handlers by
// id, so the six ids from kFirstDatePrompt to kLastCalendar must stay together in this order. 0
// stays free because Transfer uses it to set the cursor.
enum : ui::ControlId {
  kOriginPrompt = 1,
  kOrigin,
  kMovementPrompt,
  kMovement,
  kFirstNumberPrompt,
  kFirstNumber,
  kFirstLabel,
  kLastNumberPrompt,
  kLastNumber,
  kLastLabel,
  kFirstDatePrompt,
  kFirstDate,
  kFirstCalendar,
  kLastDatePrompt,
  kLastDate,
  kLastCalendar,
  kFormatPrompt,
  kFormat,
  kCompanyPrompt,
  kCompany,
  kUserPrompt,
  kUser,
  kProgress,
  kAccept,
  kClose,
};

std::vector<std::string> MovementList(std::string_view origin) {
  std::vector<std::string> list = {"Todos"};
  for (std::string& m : MovementChoices(origin)) list.push_back(std::move(m));
  return list;
}

// TransfierePolizas binds the fields to the controls: Win->Update brings what was typed into them
// and Win->Display shows what the code put there. A handler therefore updates before it reads and
// displays after it writes.
struct TransferWindow : HandledWindow {
  Str<20> origen;      // LOC:ORIGEN
  Str<30> tmovto;      // LOC:TMOVTO
  // A final number of 0 sets no limit of its own; the selection then runs to 999999.
  ULONG numeroInicial = 0, numeroFinal = 0;
  LONG fechaInicial = 0, fechaFinal = 0;
  Str<10> formato;     // LOC:FORMATO
  Str<5> empresa;      // LOC:EMPRESA
  ULONG usuario = 0;   // LOC:USUARIO

  int Init() override {
    const int level = WindowManager::Init();
    // Any other level goes straight back to the caller, before the fields are filled or the window
    // is shown.
    if (level != Level::Benign) return level;
    const Ymd capture = ToYmd(GLO.CARFECHA);
    // The period starts as the whole month of the capture date: 15 March gives 1 March here and 31
    // March below. Without a capture date the first date stays 0, which Transfer does not accept.
    fechaInicial = capture.year == 0 ? 0 : Date(capture.month, 1, capture.year);
    fechaFinal = MonthEnd(fechaInicial);
    origen = "Todos";
    // Reads origen, so it must follow the assignment above; EnableOutside depends on formato in
    // the same way.
    SetMovements();
    formato = "VORN";
    const std::string ini = WorkingFolder() + kIniFile;
    const std::string company = text::Clipped(GLO.NOMBRE.View());
    empresa = ini::Get(ini, "Empresas", company);
    usuario = static_cast<ULONG>(ini::GetLong(ini, "Usuario", company));
    EnableOutside();
    Win->Display();
    return level;
  }

  void SetMovements() {
    Win->Set(kMovement, ui::Prop::Items, MovementList(text::Clipped(origen.View())));
    tmovto = "Todos";
    Win->Display(kMovement);
  }

  // The company and user of the outside product are asked for it alone.
  void EnableOutside() {
    for (ui::ControlId c : {kCompany, kUserPrompt, kUser}) {
      // Disabling a control leaves its field alone: the company and user read from the ini file
      // are still there when the user returns to "OLVANIX".
      if (text::Clipped(formato.View()) == "OLVANIX") Win->Enable(c);
      else Win->Disable(c);
    }
  }

  void FirstDateTaken() {
    // A change of the first date may move the final one. When it stays the same nothing is redrawn
    // and the focus is left where it is.
    const LONG final = FinalForFirst(fechaInicial, fechaFinal);
    if (final == fechaFinal) return;
    fechaFinal = final;
    Win->Display(kLastDate);
    Win->Select(kFirstDate);
  }

  void LastDateTaken() {
    const std::string error = FinalDateError(fechaInicial, fechaFinal);
    if (error.empty()) return;
    ui::MESSAGE(error, kNotice, ui::MessageIcon::Asterisk);
    // A refused final date falls back to the first date, which leaves a period of one day, and the
    // focus returns to the field to be corrected.
    fechaFinal = fechaInicial;
    Win->Display(kLastDate);
    Win->Select(kLastDate);
  }

  void Transfer() {
    // Brings in the value of a field still being edited, which its own handler may not have taken
    // yet.
    Win->Update();
    // Without a first date nothing is run; the window stays open with the focus on the missing
    // date.
    if (fechaInicial == 0) {
      Win->Select(kFirstDate);
      return;
    }
    TransferRequest request;
    request.selection.origin = text::Clipped(origen.View());
    request.selection.movement = text::Clipped(tmovto.View());
    request.selection.firstNumber = numeroInicial;
    request.selection.lastNumber = numeroFinal;
    request.selection.firstDate = fechaInicial;
    request.selection.lastDate = fechaFinal;
    // Whatever is not exactly "OLVANIX" is written in the Vorn layout.
    request.format = text::Clipped(formato.View()) == "OLVANIX" ? TransferFormat::Olvanix : TransferFormat::Vorn;
    request.folder = WorkingFolder();
    request.companyName = text::Clipped(GLO.NOMBRE.View());
    request.company = {text::Clipped(empresa.View()), usuario};
    Win->Set(0, ui::Prop::Cursor, std::int64_t{1});
    Win->Set(kProgress, ui::Prop::Progress, std::int64_t{0});
    Win->Unhide(kProgress);
    request.progress = [this](std::size_t done, std::size_t total) {
      // Whole-number percentage: 3 of 7 journals gives 300 / 7 = 42. A total of 0 counts as
      // finished, which also avoids dividing by zero.
      Win->Set(kProgress, ui::Prop::Progress, static_cast<std::int64_t>(total == 0 ? 100 : done * 100 / total));
    };
    const TransferResult result = TransferJournals(request);
    Win->Set(kProgress, ui::Prop::Progress, std::int64_t{100});
    Win->Set(0, ui::Prop::Cursor, std::int64_t{0});
    if (!result.failure.empty()) {
      // The second sentence is added just when the result counts no journal as marked.
      ui::MESSAGE(result.failure + (result.marked == 0 ? "|No se transfirió ninguna póliza." : ""), kNotice,
                  ui::MessageIcon::Exclamation);
    } else {
      // A run that selected nothing has no file to copy and goes straight to the closing notice.
      // Otherwise the path and name must be stored before CopiaLigas, which takes them from these
      // variables.
      if (result.marked != 0) {
        lastPath = result.path;
        lastName = result.name;
        CopiaLigas();
      }
      ui::MESSAGE(kFinished, kNotice, ui::MessageIcon::Asterisk);
    }
    // The window closes after a failure too, so another attempt means opening it again; the
    // response tells the caller which of the two happened.
    SetResponse(result.done ? Response::Completed : Response::Cancelled);
    Win->Close();
  }

  // The steps the controls declare (TransferModel).
  void FirstNumberTaken() {
    Win->Update(kFirstNumber);
    if (numeroInicial != 0) Win->Hide(kFirstLabel);
  }
  void LastNumberTaken() {
    Win->Update(kLastNumber);
    // A final number below the first is dropped, not refused: first 500 and final 120 gives 0, no
    // limit, and the label "Final" stays. Equal numbers are kept and choose that single number.
    if (numeroFinal != 0 && numeroFinal < numeroInicial) {
      numeroFinal = 0;
      Win->Display(kLastNumber);
    }
    if (numeroFinal != 0) Win->Hide(kLastLabel);
  }
};

// The handlers hold w by reference, so it must outlive the window made from this model. They use
// w.Win when an event arrives, which lets the model be built before that pointer is set.
ui::WindowModel TransferModel(TransferWindow& w) {
  ui::WindowModel m;
  m.title = "Transferencia de Pólizas";
  m.controls = {
      d::Prompt(kOriginPrompt, "Origen de Pólizas:"),
      w.Accepted(d::DropList(kOrigin, "LOC:ORIGEN", {"Todos", "Cuentas por Cobrar", "Tráfico", "Documentos"}),
                 [&w] {
                   w.Win->Update(kOrigin);
                   w.SetMovements();
                 }),
      d::Prompt(kMovementPrompt, "Tipo de Movimiento:"),
      d::DropList(kMovement, "LOC:TMOVTO", {"Todos"}),
      d::Prompt(kFirstNumberPrompt, "Número Inicial:"),
      w.Accepted(d::Entry(kFirstNumber, "LOC:NUMEROINICIAL", "@n6"), [&w] { w.FirstNumberTaken(); }),
      d::String(kFirstLabel, "Inicial"),
      d::Prompt(kLastNumberPrompt, "Número Final:"),
      w.Accepted(d::Entry(kLastNumber, "LOC:NUMEROFINAL", "@n6"), [&w] { w.LastNumberTaken(); }),
      d::String(kLastLabel, "Final"),
  };
  // The period controls come ready made from PeriodControls, so their handlers are kept by id and
  // joined to them in the loop below.
  const std::map<ui::ControlId, std::function<void()>> period = {{kFirstDate,
                                                                  [&w] {
                                                                    w.Win->Update(kFirstDate);
                                                                    w.FirstDateTaken();
                                                                  }},
                                                                 {kFirstCalendar,
                                                                  [&w] {
                                                                    if (PickDate(*w.Win, kFirstDate, w.fechaInicial))
                                                                      w.FirstDateTaken();
                                                                  }},
                                                                 {kLastDate,
                                                                  [&w] {
                                                                    w.Win->Update(kLastDate);
                                                                    w.LastDateTaken();
                                                                  }},
                                                                 {kLastCalendar, [&w] {
                                                                    if (PickDate(*w.Win, kLastDate, w.fechaFinal))
                                                                      w.LastDateTaken();
                                                                  }}};
  for (ui::Control& c : PeriodControls(kFirstDatePrompt, false)) {
    const auto handler = period.find(c.id);
    // A control with no entry in the map, such as a prompt, is added as it came.
    m.controls.push_back(handler == period.end() ? std::move(c) : w.Accepted(std::move(c), handler->second));
  }
  // Taken by value because the elements of a braced list are const and could not be moved from;
  // the copy can.
  for (ui::Control c :
       {d::Prompt(kFormatPrompt, "Formato del Archivo:"),
        w.Accepted(d::DropList(kFormat, "LOC:FORMATO", {"VORN", "OLVANIX"}),
                   [&w] {
                     w.Win->Update(kFormat);
                     w.EnableOutside();
                   }),
        d::Prompt(kCompanyPrompt, "Empresa:"),
        d::Tip(d::Entry(kCompany, "LOC:EMPRESA", "@s5"), "Identificador de la Empresa"),
        d::Prompt(kUserPrompt, "Usuario:"), d::Tip(d::Entry(kUser, "LOC:USUARIO", "@n4"), "Usuario OLVANIX"),
        d::Hidden(d::Progress(kProgress, 0, 100), "?Avance"),
        w.Accepted(d::Tip(d::Button(kAccept, "&Acepta", true), "Transfiere Pólizas"), [&w] { w.Transfer(); }),
        d::Button(kClose, "&Cierra", false, ui::StdAction::Cancel)})
    m.controls.push_back(std::move(c));
  return m;
}

// Ids of the copy window, counted from 1 again because each window has its own. The prefix differs
// since both enums are unscoped and share this namespace.
enum : ui::ControlId { cFilePrompt = 1, cFile, cFind, cPathPrompt, cPath, cAccept, cCancel };

struct CopyWindow : HandledWindow {
  std::string archivo;  // LOC:ARCHIVO
  std::string ruta2;    // LOC:RUTA2: the whole folder, however long
  // Full path of the file to copy. The window shows archivo, the name without extension, in its
  // place.
  std::string source;

  int Init() override {
    const int level = WindowManager::Init();
    if (level != Level::Benign) return level;
    Win->Display();
    return level;
  }

  void FindFolder() {
    std::string chosen = text::Clipped(ruta2);
    // The dialog starts from the folder now shown and writes the choice into chosen. When it
    // answers false, ruta2 keeps its value.
    if (!ui::FILEDIALOG("Seleccione Ruta", chosen, "", ui::file::Directory | ui::file::KeepDir)) {
      ui::BEEP();
      Win->Select(cFind);
      return;
    }
    // Keeps the folder in the form WorkingFolder gives: "C:\Datos" becomes "C:\Datos\".
    if (!chosen.empty() && !path::IsSeparator(chosen.back()))
      chosen += static_cast<char>(std::filesystem::path::preferred_separator);
    ruta2 = chosen;
    Win->Display(cPath);
  }

  void Accept() {
    Win->Update();
    if (text::Clipped(ruta2).empty()) {
      Win->Select(cFind);
      return;
    }
    // A failed copy is told and the window still closes; the file of the run remains in its own
    // folder. Accepting the folder offered at the start copies nothing when the file is already
    // there.
    if (!CopyTransferFile(source, ruta2, archivo))
      ui::MESSAGE("No se pudo copiar el archivo ...", kNotice, ui::MessageIcon::Exclamation);
    SetResponse(Response::Completed);
    Win->Close();
  }
};

// Built during static initialization, which ties the procedure to its name without a direct call
// from here.
const ui::ProcedureRegistration reg("TransfierePolizas", TransfierePolizas);

}  // namespace

void TransfierePolizas() {
  // Declared before the window, and so destroyed after it, because the controls are bound to its
  // fields and the handlers refer to it.
  TransferWindow w;
  ui::Window window(TransferModel(w));
  window.Use(kOrigin, ui::Bind(w.origen));
  window.Use(kMovement, ui::Bind(w.tmovto));
  window.Use(kFirstNumber, ui::Bind(w.numeroInicial));
  window.Use(kLastNumber, ui::Bind(w.numeroFinal));
  window.Use(kFirstDate, ui::Bind(w.fechaInicial));
  window.Use(kLastDate, ui::Bind(w.fechaFinal));
  window.Use(kFormat, ui::Bind(w.formato));
  window.Use(kCompany, ui::Bind(w.empresa));
  window.Use(kUser, ui::Bind(w.usuario));
  w.Win = &window;
  w.Errors = KvlComLoad().GlobalErrors();
  w.ProcedureName = "TransfierePolizas";
  w.CancelControl = kClose;
  w.FirstField = kOrigin;
  // A local, so it lives until Run has returned and the transfer started from the window is over.
  OpenTables tables({Access::KVL01700, Access::KVL01880, Access::KVL01890, Access::KVL01720, Access::KVL08100,
                     Access::KVL03800, Access::KVL02100, Access::KVL02120});
  w.Run();
}

void CopiaLigas() {
  CopyWindow w;
  ui::WindowModel m;
  m.title = "Copiar Información";
  m.controls = {d::Prompt(cFilePrompt, "Archivo:"),
                d::String(cFile, "", "LOC:ARCHIVO"),
                w.Accepted(d::Button(cFind, "Busca Ruta"), [&w] { w.FindFolder(); }),
                d::Prompt(cPathPrompt, "Ruta:"),
                d::Entry(cPath, "LOC:RUTA2", "@s255"),
                w.Accepted(d::Tip(d::Button(cAccept, "&Acepta", true), "Copia Archivo"), [&w] { w.Accept(); }),
                d::Button(cCancel, "&Cancela", false, ui::StdAction::Cancel)};
  ui::Window window(m);
  // Copies of this thread's last run, both empty if the thread has not transferred anything. They
  // are set before Run, as is the folder offered first.
  w.source = lastPath;
  w.archivo = lastName;
  w.ruta2 = WorkingFolder();
  window.Use(cFile, ui::Bind(w.archivo));
  window.Use(cPath, ui::Bind(w.ruta2));
  w.Win = &window;
  w.Errors = KvlComLoad().GlobalErrors();
  w.ProcedureName = "CopiaLigas";
  w.CancelControl = cCancel;
  w.FirstField = cFind;
  w.Run();
}

}  // namespace kvl::journals
