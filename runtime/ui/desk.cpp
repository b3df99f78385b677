/*
 * Turns a question window into the message-box form and translates between button codes and their
 * names, with no state beyond a constant table.
 */
#include "runtime/ui/desk.h"

#include "runtime/core/text.h"
#include "runtime/ui/model.h"

namespace kvl::ui {

std::optional<ShownMessage> AsQuestion(const WindowModel& model) {
  if (!model.question) return std::nullopt;
  ShownMessage m;
  m.caption = model.title;
  ForEachControl(model, [&](const Control& c) {
    // Hidden strings are left out, and the current value is used rather than the declared text.
    // Lines are joined in the order of the walk.
    if (c.kind == ControlKind::String && !c.hidden) m.text += (m.text.empty() ? "" : "\n") + c.value;
    return true;
  });
  return m;
}

std::string ButtonName(int b) {
  switch (b) {
    case button::Ok: return "OK";
    case button::Yes: return "Yes";
    case button::No: return "No";
    case button::Abort: return "Abort";
    case button::Retry: return "Retry";
    case button::Ignore: return "Ignore";
    case button::Cancel: return "Cancel";
    case button::Help: return "Help";
    default: return "?";
  }
}

// Takes English and Spanish names, reduced by PlainCaption first, so "&Aceptar" can match
// "aceptar". An unknown name gives 0, which callers have to test for.
int ButtonFromName(const std::string& name) {
  static const std::pair<const char*, int> names[] = {
      {"ok", button::Ok},         {"aceptar", button::Ok},   {"yes", button::Yes},
      {"si", button::Yes},        {"sí", button::Yes},       {"no", button::No},
      {"abort", button::Abort},   {"anular", button::Abort}, {"retry", button::Retry},
      {"reintentar", button::Retry}, {"ignore", button::Ignore}, {"omitir", button::Ignore},
      {"cancel", button::Cancel}, {"cancelar", button::Cancel}, {"help", button::Help},
      {"ayuda", button::Help}};
  const std::string n = PlainCaption(name);
  for (const auto& [text, b] : names)
    if (text::CompareFolded(n, text) == 0) return b;
  return 0;
}

}  // namespace kvl::ui
