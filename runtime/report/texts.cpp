/*
 * Fills the report texts from a settings file over built-in defaults, and splits the "|" notation
 * those texts use. One table pairs each file key with its member, and loading walks it after the
 * report's own question and caption are in place, so the file can override those as well.
 */
#include "runtime/report/texts.h"

#include <utility>

#include "runtime/core/ini.h"

namespace kvl::report {

namespace {

// Each key with the member it fills.
template <class F>
void ForEachKey(ReportTexts& t, F f) {
  // The strings are the keys looked up in the file. A new text needs its pair here, or it keeps
  // its default whatever the file says.
  f("ProgWinTitlePrvw", t.progWinTitlePrvw);
  f("ProgWinTitlePrnt", t.progWinTitlePrnt);
  f("ProgWinPctText", t.progWinPctText);
  f("ProgWinUsrText", t.progWinUsrText);
  f("ProgWinRecText", t.progWinRecText);
  f("AskPrvwDialogTitle", t.askPrvwDialogTitle);
  f("AskPrvwDialogText", t.askPrvwDialogText);
  f("CancelAreYouSureTitle", t.cancelAreYouSureTitle);
  f("CancelAreYouSureText", t.cancelAreYouSureText);
  f("CancelPrvwPartialTitle", t.cancelPrvwPartialTitle);
  f("CancelPrvwPartialText", t.cancelPrvwPartialText);
  f("NothingToPrvwTitle", t.nothingToPrvwTitle);
  f("NothingToPrvwText", t.nothingToPrvwText);
  f("NothingToPrntTitle", t.nothingToPrntTitle);
  f("NothingToPrntText", t.nothingToPrntText);
  f("ButtonYesNoCancel", t.buttonYesNoCancel);
  f("ButtonYesNo", t.buttonYesNo);
  f("ButtonYesNoIgnore", t.buttonYesNoIgnore);
  f("ButtonOk", t.buttonOk);
  f("ButtonYes", t.buttonYes);
  f("PrinterDlgTitle", t.printerDlgTitle);
  f("NoDfltPrtrTitle", t.noDfltPrtrTitle);
  f("NoDfltPrtrText", t.noDfltPrtrText);
  f("AsciiOutTitle", t.asciiOutTitle);
  f("AsciiOutMasks", t.asciiOutMasks);
  f("DynLblErrTitle", t.dynLblErrTitle);
  f("DynLblErrText1", t.dynLblErrText1);
  f("DynLblErrText2", t.dynLblErrText2);
  f("PrvwTitle", t.prvwTitle);
  f("PrvwPrint", t.prvwPrint);
  f("PrvwFirst", t.prvwFirst);
  f("PrvwPrior", t.prvwPrior);
  f("PrvwNext", t.prvwNext);
  f("PrvwLast", t.prvwLast);
  f("PrvwZoomIn", t.prvwZoomIn);
  f("PrvwZoomOut", t.prvwZoomOut);
  f("PrvwCopies", t.prvwCopies);
  f("PrvwClose", t.prvwClose);
  f("PrvwPageOf", t.prvwPageOf);
}

}  // namespace

ReportTexts ReportTexts::Defaults(std::string_view askText, std::string_view askTitle) {
  ReportTexts t;
  t.askPrvwDialogText = std::string(askText);
  t.askPrvwDialogTitle = std::string(askTitle);
  return t;
}

ReportTexts ReportTexts::Load(std::string_view file, std::string_view askText,
                              std::string_view askTitle) {
  ReportTexts t = Defaults(askText, askTitle);
  ForEachKey(t, [&](std::string_view key, std::string& member) {
    // The member's present value is passed as the fallback, so a missing key leaves the default
    // standing. Defaults must therefore run first.
    member = ini::Get(file, kPreviewTextsSection, key, member);
  });
  return t;
}

// Empty parts are kept, so positions match the bars: "&Yes|&No" gives two captions, "&Ok|" gives
// "&Ok" and an empty one, and an empty text gives one empty caption.
std::vector<std::string> SplitButtons(std::string_view buttons) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = buttons.find('|', start);
    out.emplace_back(buttons.substr(start, bar == std::string_view::npos ? bar : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  return out;
}

// Each bar becomes one line break, so "Requested!||Preview" shows a blank line between the two
// parts.
std::string MessageLines(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '|') c = '\n';
  return out;
}

}  // namespace kvl::report
