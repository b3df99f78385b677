// The main frame Ventas: the multi-document frame with the menu bar and the
// status bar (zone 1 the highlighted item's message, 2 the login name, 3 the
// time, 4 the date, kept by a one-second timer). Opening adds the login's
// row to the access log KVL91300, starts the seeding of empty catalogs
// beside it, lays out the menu, applies the user's menu permissions, reads
// the company's nouns and the capture dates of the settings records, shows
// the expiry notices and then offers "Fecha de Captura" when the working date
// is not today; closing stores the exit time in that row.
//
// Namespace: kvl.
#pragma once

#include <string>

#include "runtime/core/types.h"

namespace kvl {

// Runs the frame on the caller's thread until it closes.
void Ventas();

// The default nouns for unit, trailer, driver and partner.
inline constexpr const char* kDefaultNouns[4] = {"Unidad", "Remolque", "Operador", "Socio"};
// Reads the nouns of KVL09000 into GLO.NOMBRES (the defaults when it is empty).
void ReadNouns();

// "Configura Impresora": the printer set-up; the printer chosen is the one
// reports go to, kept in the program's settings (section "Impresora", entry
// "Nombre") and taken again when the frame opens.
inline constexpr const char* kPrinterSection = "Impresora";
inline constexpr const char* kPrinterKey = "Nombre";
void ConfiguraImpresora();

}  // namespace kvl
