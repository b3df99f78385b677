/*
 * Describes a small window as a model in code, binds the version text to it and runs it through
 * the window manager. AcercadeKavrel builds the model and hands the window to AboutWindow, whose
 * Init fills in what is only known at run time and whose TakeWindowEvent ends the run. The
 * procedure is also registered under its name.
 */
#include "frame/about.h"

#include <string>

#include "frame/kvlven.h"
#include "runtime/abc/windows/handled_window.h"
#include "runtime/core/process.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"

namespace kvl {

namespace {

namespace d = ui::declare;

enum : ui::ControlId { kLogo = 1, kPrompt = 2, kVersion = 3, kMail = 4, kMailArea = 5 };

// Installation values: the logo picture and the supplier's contact address.
const char* const kLogoFile = "Kavrel.jpg";
const char* const kSupplierMail = "soporte@kavrel.com.mx";
// Closes by itself after this many hundredths of a second.
constexpr int kShownFor = 3000;

struct AboutWindow : HandledWindow {
  std::string version;  // LOC:Version

  int Init() override {
    const int level = WindowManager::Init();
    if (level != Level::Benign) return level;
    version = KavrelVersion();
    // The text was computed after the control was bound to it, so it reaches the screen only
    // through this call.
    Win->Display();
    // The mouse-sensitive area lies over the address line.
    if (const ui::Control* line = Win->Find(kMail)) Win->Set(kMailArea, ui::Prop::At, line->at);
    Win->SetTimer(kShownFor);
    return level;
  }

  int TakeWindowEvent() override {
    if (Event() == ui::EventKind::Timer || Event() == ui::EventKind::LoseFocus) {
      SetResponse(Response::Completed);
      Win->Close();
      return Level::Notify;
    }
    return WindowManager::TakeWindowEvent();
  }
};

const ui::ProcedureRegistration reg("AcercadeKavrel", AcercadeKavrel);

}  // namespace

void AcercadeKavrel() {
  AboutWindow about;
  ui::WindowModel m;
  m.title = "Acerca de Kavrel";
  m.controls = {
      d::Image(kLogo, kLogoFile), d::Prompt(kPrompt, "Versión:"), d::String(kVersion, "", "LOC:Version", "@s25"),
      d::At(d::String(kMail, kSupplierMail), 10, 80, 120, 10),
      about.Accepted(d::Region(kMailArea), [] { process::OpenDocument(std::string("mailto:") + kSupplierMail); })};
  ui::Window window(m);
  // The control is bound to the member itself, so about must outlive window; declared first, it is
  // destroyed last.
  window.Use(kVersion, ui::Bind(about.version));
  about.Win = &window;
  about.Errors = KvlVenLoad().GlobalErrors();
  about.ProcedureName = "AcercadeKavrel";
  about.Run();
}

}  // namespace kvl
