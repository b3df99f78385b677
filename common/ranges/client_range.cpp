#include "common/ranges/client_range.h"

#include "common/parties/party_lookups.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"

namespace kvl::ranges {

namespace {

namespace d = ui::declare;

// Offsets of the controls from the first id.
enum : ui::ControlId { kFromPrompt, kFromNumber, kFromKey, kFromButton, kFromName,
                       kToPrompt, kToNumber, kToKey, kToButton, kToName, kCount };

}  // namespace

std::vector<ui::Control> ClientRange::Controls(ui::ControlId first, const Uses& from, const Uses& to) {
  first_ = first;
  const auto entry = [&](ui::ControlId number, ui::ControlId key, const Uses& u) {
    ui::Control c = byNumber ? d::Entry(first + number, u.number, numberPicture) : d::Entry(first + key, u.key, keyPicture);
    return *u.tip ? d::Tip(std::move(c), u.tip) : c;
  };
  return {d::Prompt(first + kFromPrompt, noun + " Inicial:"),
          entry(kFromNumber, kFromKey, from),
          d::Finder(first + kFromButton, buttonStem + "Inicial", buttonTip),
          d::String(first + kFromName, "", from.name, namePicture),
          d::Prompt(first + kToPrompt, noun + " Final:"),
          entry(kToNumber, kToKey, to),
          d::Finder(first + kToButton, buttonStem + "Final", buttonTip),
          d::String(first + kToName, "", to.name, namePicture)};
}

void ClientRange::Bind(ui::Window& w) {
  if (byNumber) {
    w.Use(first_ + kFromNumber, ui::Bind(fromNumber));
    w.Use(first_ + kToNumber, ui::Bind(toNumber));
  } else {
    w.Use(first_ + kFromKey, ui::Bind(fromKey));
    w.Use(first_ + kToKey, ui::Bind(toKey));
  }
  w.Use(first_ + kFromName, ui::Bind(fromName));
  w.Use(first_ + kToName, ui::Bind(toName));
}

void ClientRange::Take(bool from, bool button, ui::Window& w) {
  ULONG& number = from ? fromNumber : toNumber;
  Str<15>& key = from ? fromKey : toKey;
  const auto validated = [this](double n, std::string_view k) { return validate ? validate(n, k) : ValidaCliente(n, k); };
  const auto described = [this](double n, std::string_view k) { return describe ? describe(n, k) : BuscaCliente(n, k); };
  std::string& name = from ? fromName : toName;
  const char* none = from ? "Inicial" : "Final";
  const bool blank = byNumber ? number == 0 : text::Clipped(key.View()).empty();
  if (!button && blank) {
    name = none;
  } else {
    const std::string chosen = text::Clipped(byNumber ? validated(button ? 0 : number, "")
                                             : validated(0, button ? std::string() : text::Clipped(key.View())));
    if (chosen.empty()) {
      if (!button || buttonCancelClears) {
        number = 0;
        key = "";
        name = none;
      }
    } else {
      if (byNumber)
        number = static_cast<ULONG>(std::stoul(chosen));
      else
        key = chosen;
      name = text::Clipped(described(byNumber ? number : 0, byNumber ? std::string() : text::Clipped(key.View())));
    }
  }
  w.Display();
}

bool ClientRange::Accepted(ui::ControlId id, ui::Window& w) {
  if (id < first_ || id >= first_ + kCount) return false;
  switch (id - first_) {
    case kFromNumber: case kFromKey: Take(true, false, w); return true;
    case kToNumber: case kToKey: Take(false, false, w); return true;
    case kFromButton: Take(true, true, w); return true;
    case kToButton: Take(false, true, w); return true;
    default: return false;
  }
}

bool ClientRange::Check(ui::Window& w) {
  const bool wrong = byNumber ? toNumber != 0 && fromNumber > toNumber
                              : !text::Clipped(toKey.View()).empty() && text::CompareClipped(fromKey.View(), toKey.View()) > 0;
  if (!wrong) return true;
  ui::MESSAGE(wrongText, kClientRangeCaption, wrongIcon);
  toNumber = 0;
  toKey = "";
  toName = "Final";
  w.Display();
  w.Select(first_ + (byNumber ? kToNumber : kToKey));
  return false;
}

std::string ClientRange::KeyFrom() const { return byNumber ? std::string() : text::Clipped(fromKey.View()); }
std::string ClientRange::KeyTo() const { return byNumber ? std::string() : text::Clipped(toKey.View()); }

}  // namespace kvl::ranges
