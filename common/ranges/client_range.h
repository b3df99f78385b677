// A first and last client for a parameter dialog, typed by number or by
// six-character key (the receivables settings' client-key mode), each with
// its "Busca Cliente" button and the client's name beside it ("Inicial" and
// "Final" while the end is open). A number 0 or a blank key sets no bound.
//
// Namespace kvl::ranges.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/str.h"
#include "runtime/core/types.h"
#include "runtime/ui/model.h"
#include "runtime/ui/window.h"

namespace kvl::ranges {

inline constexpr const char* kClientRangeWrong = "El rango de clientes no procede . . . ";
inline constexpr const char* kClientRangeCaption = " A V I S O ";

struct ClientRange {
  ULONG fromNumber = 0, toNumber = 0;
  Str<15> fromKey, toKey;
  std::string fromName = "Inicial", toName = "Final";
  bool byNumber = true;
  // A cancelled picker after "Busca Cliente" clears the end (else it stays).
  bool buttonCancelClears = false;
  // Another two-part reference in place of the client (the articles): its
  // noun in the prompts ("Artículo Inicial:"), its button's tip and label
  // stem, the entries' and the name's pictures, and its look-ups (none:
  // ValidaCliente and BuscaCliente).
  std::string noun = "Cliente", buttonTip = "Busca Cliente", buttonStem = "?BuscaCliente";
  std::string numberPicture = "@n_6b", keyPicture = "@s6", namePicture = "@s40";
  std::function<std::string(double, std::string_view)> validate{}, describe{};
  // The message of a wrong range (caption kClientRangeCaption) and its icon.
  const char* wrongText = kClientRangeWrong;
  ui::MessageIcon wrongIcon = ui::MessageIcon::Exclamation;

  // The names of one end's fields: the number, the key, the client's name;
  // the entry's tooltip (none when empty).
  struct Uses {
    const char* number;
    const char* key;
    const char* name;
    const char* tip = "";
  };
  // The controls, ids from first on: prompt, entry, button, name for each end.
  std::vector<ui::Control> Controls(ui::ControlId first, const Uses& from, const Uses& to);
  void Bind(ui::Window& w);
  // A control of the range accepted; false when the id is none of them.
  bool Accepted(ui::ControlId id, ui::Window& w);
  // When the last client is set and sorts before the first: the message,
  // the last end cleared (its name "Final") and focused; false then.
  bool Check(ui::Window& w);
  std::string KeyFrom() const;
  std::string KeyTo() const;

 private:
  ui::ControlId first_ = 0;
  void Take(bool from, bool button, ui::Window& w);
};

}  // namespace kvl::ranges
