// The supervisor's administration lists, members of the catalog trio: the
// system options, the users' passwords and the access log with its purge.
// None of them asks a permission when opened, holds a row before a change or
// a deletion, or disables its report button; no list, form or report shows a
// password or its hash.
//
// Namespace kvl.
#pragma once

#include "common/catalog/catalog.h"

namespace kvl {

// System options (KVL91000): "Opciones del Sistema". Also the options picker
// (GLOBALREQUEST 4: "&Selecciona" leaves the option in the thread's OPC
// buffer with response 1), insert, change and delete staying available.
const catalog::Member& OpcionesDelSistema();
void BrowseKVL91000();
void ReporteKVL91000();
void UpdateKVL91000();

// The module names an option may belong to, in the form's order.
inline constexpr const char* kOptionModules[] = {
    "Archivo",       "Catálogos", "Cuentas por cobrar", "Ventas",  "Tráfico",  "Llantas",
    "Combustible",   "Taxis",     "Mantenimiento",      "Almacén", "Utilerías"};

// Users' passwords (KVL01600): "Actualiza Claves de Acceso"; its form is
// UpdateKVL01600PAS (frame/passwords.h).
const catalog::Member& ClavesDeAcceso();
void BrowseKVL01600PAS();
void ReporteClaveAcceso();

// Access log (KVL91300): "Bitácora de Accesos", with column layout and saved
// queries; "&Elimina" opens the purge.
const catalog::Member& BitacoraDeAccesos();
void BrowseKVL91300();
void ReporteKVL91300();

// "Elimina Bitácora": deletes every log entry dated on or before the cut-off
// date, after the user confirms. Refused to a user who is not a supervisor
// unless the permission of the "Bitácora de Accesos" menu item grants it.
void EliminaBitacora();

// The option the purge asks for, and its group.
inline constexpr const char* kLogOption = "Bitácora de Accesos";
inline constexpr const char* kLogGroup = "Utilerías";

}  // namespace kvl
