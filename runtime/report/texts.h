// Texts of the report dialogs, the progress window and the previewer, read
// from the previewer texts file ("Prevesp.ini", section "DISPLAY STRINGS
// 2.0") just before a report runs; every key missing from the file (or the
// whole file) gives its default. The preview question's text and caption
// have no fixed default: the report gives its own.
//
// Namespace kvl::report.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kvl::report {

inline constexpr std::string_view kPreviewTextsFile = "Prevesp.ini";
inline constexpr std::string_view kPreviewTextsSection = "DISPLAY STRINGS 2.0";

struct ReportTexts {
  std::string progWinTitlePrvw = "Generating Report";
  std::string progWinTitlePrnt = "Printing Report";
  std::string progWinPctText = "% Completed";
  std::string progWinUsrText;
  std::string progWinRecText;
  std::string askPrvwDialogTitle;
  std::string askPrvwDialogText;
  std::string cancelAreYouSureTitle = "Question";
  std::string cancelAreYouSureText = "Are you sure you want to CANCEL this Report?";
  std::string cancelPrvwPartialTitle = "Question";
  std::string cancelPrvwPartialText =
      "Report Cancellation Requested!||Preview Report generated so far?";
  std::string nothingToPrvwTitle = "NOTE...";
  std::string nothingToPrvwText = "Nothing to Preview.";
  std::string nothingToPrntTitle = "NOTE...";
  std::string nothingToPrntText = "Nothing to Print.";
  std::string buttonYesNoCancel = "&Yes|&No|&Cancel";
  std::string buttonYesNo = "&Yes|&No";
  std::string buttonYesNoIgnore = "&Yes|&No|&Ignore";
  std::string buttonOk = "&Ok";
  std::string buttonYes = "&Yes";
  std::string printerDlgTitle;
  std::string noDfltPrtrTitle;
  std::string noDfltPrtrText;
  std::string asciiOutTitle;
  std::string asciiOutMasks;
  std::string dynLblErrTitle;
  std::string dynLblErrText1;
  std::string dynLblErrText2;
  // The previewer window: the platform's own, so Spanish unless the file
  // gives other texts.
  std::string prvwTitle = "Presentación preliminar";
  std::string prvwPrint = "&Imprimir";
  std::string prvwFirst = "&Primera";
  std::string prvwPrior = "&Anterior";
  std::string prvwNext = "&Siguiente";
  std::string prvwLast = "&Última";
  std::string prvwZoomIn = "A&mpliar";
  std::string prvwZoomOut = "&Reducir";
  std::string prvwCopies = "Copias:";
  std::string prvwClose = "&Cerrar";
  std::string prvwPageOf = "Página {page} de {pages}";

  // The texts with the report's preview question (most reports give
  // "¿ Desea ver presentación preliminar ?" and "Preliminar").
  static ReportTexts Defaults(std::string_view askText, std::string_view askTitle);
  // Defaults, then every key the file's section gives. A bare file name is a
  // file of the current folder.
  static ReportTexts Load(std::string_view file, std::string_view askText,
                          std::string_view askTitle);
};

// The spanish preview question most reports give, and its caption.
inline constexpr std::string_view kAskPreviewText = "¿ Desea ver presentación preliminar ?";
inline constexpr std::string_view kAskPreviewTitle = "Preliminar";

// Button captions written as one text with "|" between them
// ("&Yes|&No|&Cancel").
std::vector<std::string> SplitButtons(std::string_view buttons);
// A message text with "|" as line breaks.
std::string MessageLines(std::string_view text);

}  // namespace kvl::report
