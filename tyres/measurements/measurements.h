// Tyre measurements: the measurement form and the measurements list with
// its report. A measurement's state is stored as "Almacén" or the fixed
// word of its equipment's kind and shown with the noun in use.
//
// Namespace kvl.
#pragma once

#include "common/catalog/catalog.h"

namespace kvl {

// The measurement form over the MLLAN buffer: request 1, 2 or 6.
void UpdateKVL04600();
// The measurements list "Mediciones de Llantas" and its report.
const catalog::Member& MedicionesDeLlantas();
void BrowseKVL04600();
void ReporteKVL04600();

namespace measurements {
inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kAfterWriteOff = "La fecha de medición es posterior a la fecha de baja ...";
inline constexpr const char* kTyreNotUpdated = "No se pudo actualizar tabla de Llantas ...";
inline constexpr const char* kInWarehouse = "Almacén";
}  // namespace measurements

}  // namespace kvl
