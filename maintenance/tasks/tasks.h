// The maintenance task catalogs: task types, task classifications and the
// maintenance tasks with their spare parts, each one's list (also its
// picker, request 4), report and form.
//
// Namespace kvl.
#pragma once

#include "common/catalog/catalog.h"

namespace kvl {

// Task types (KVL09200).
const catalog::Member& TiposDeTareas();
void BrowseKVL09200();
void ReporteKVL09200();
void UpdateKVL09200();

// Task classifications (KVL09300).
const catalog::Member& ClasificacionesDeTareas();
void BrowseKVL09300();
void ReporteKVL09300();
void UpdateKVL09300();

// Maintenance tasks (KVL09100) with their spare parts (KVL09130).
const catalog::Member& TareasDeMantenimiento();
void BrowseKVL09100();
void ReporteKVL09100();
void UpdateKVL09100();

namespace maintenance {

// The message of a part line whose article has a deregistration date.
inline constexpr const char* kDeregisteredPart = "La Refacción esta dada de Baja ...";
inline constexpr const char* kNotice = "A V I S O";

// A task's notice and tolerance of each measure (days, kilometres, hours)
// hold a value only while their switch is on and the measure's period is
// not 0: the task in TMTO is made so.
void KeepTaskMeasures();

}  // namespace maintenance

}  // namespace kvl
