// Menu permissions of the logged-in user. A system option (KVL91000) names
// a menu item by its text; the user's access rows (KVL91100) enable or
// disable the items of the options they name, and an option whose
// description equals its module stands for every option of that module.
// Only the controls numbered 1 to 200 are subject to options.
//
// Namespace: kvl.
#pragma once

#include <string>
#include <string_view>

#include "runtime/ui/window.h"

namespace kvl {

// The highest control number that options enable or disable.
inline constexpr int kLastOptionControl = 200;

// A caption as options compare it: "&", digits and dots left out, runs of
// blanks made one, a blank in front when the caption starts with a left-out
// character ("&Salir" gives " Salir").
std::string NormalizedCaption(std::string_view caption);

// Enables (action 'H') or disables ('D') every scanned control that matches
// the option text in the KVL91000 buffer.
void Rutina_Habilita_Deshabilita_KVL91000(ui::Window& frame, char action);
// The same for the option text in the KVL91200 buffer, on the first matching
// control only.
void Rutina_Habilita_Deshabilita_KVL91200(ui::Window& frame, char action);

// Applies the logged-in user's permissions to the frame's menu. A supervisor
// sees the administration items and every item matching an option enabled;
// anyone else has the administration items hidden, every item matching an
// option disabled, then each access row enables or disables its option's
// items, the later row deciding. An item whose procedure is not built stays
// disabled whatever the rows say.
void Usuarios(ui::Window& frame);

}  // namespace kvl
