// Addenda types: a block of XML of a client's own that the electronic
// invoices of the clients naming the type carry. The type's list is a
// catalog trio member (also the picker of addenda types); the type's form
// keeps the type's design rows as its detail lines, each edited in the
// addenda row form, and writes the type and its rows in its one save. A
// new type has its identifier as soon as its form opens; cancelling the form
// stores nothing of it.
//
//   BrowseKVL02510, UpdateKVL02510, ReporteKVL02510, UpdateKVL02520
//
// Namespace kvl.
#pragma once

#include "common/catalog/catalog.h"

namespace kvl {

const catalog::Member& TiposDeAddendas();
const catalog::Member& RenglonDeAddenda();

void BrowseKVL02510();
void UpdateKVL02510();
void ReporteKVL02510();
void UpdateKVL02520();

}  // namespace kvl
