// The electronic-invoice design table: one row per XML attribute the
// invoice carries (its node, element, section and attribute, where its value
// comes from, its place in the original string and whether it is required).
// Its list, form and report are a catalog trio that keeps the list's plain
// colours, changes and deletes a row without holding it and asks no
// permission. The second tab lists only the rows that enter the original
// string, in their order there.
//
//   BrowseKVL02500, UpdateKVL02500, ReporteKVL02500
//
// Namespace kvl.
#pragma once

#include "common/catalog/catalog.h"

namespace kvl {

const catalog::Member& DisenoDeComprobante();

void BrowseKVL02500();
void UpdateKVL02500();
void ReporteKVL02500();

}  // namespace kvl
