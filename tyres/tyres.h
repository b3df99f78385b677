// The tyre register and its catalogs: the brand, model, size and tread-type
// catalogs, the tyre service types, the tyre form, the register list and
// report, the picker over the register's alias, and the look-up services
// other tyre windows call by table label.
//
// Namespace kvl.
#pragma once

#include <string>
#include <string_view>

#include "common/catalog/catalog.h"
#include "runtime/core/types.h"

namespace kvl {

// Tyre brands (KVL04200), models (KVL04300), sizes (KVL04400), tread types (KVL04500).
const catalog::Member& MarcasDeLlantas();
const catalog::Member& ModelosDeLlantas();
const catalog::Member& MedidasDeLlantas();
const catalog::Member& TiposDePiso();
void BrowseKVL04200();
void ReporteKVL04200();
void UpdateKVL04200();
void BrowseKVL04300();
void ReporteKVL04300();
void UpdateKVL04300();
void BrowseKVL04400();
void ReporteKVL04400();
void UpdateKVL04400();
void BrowseKVL04500();
void ReporteKVL04500();
void UpdateKVL04500();

// Tyre service types (KVL04700).
const catalog::Member& TiposDeServicioLlantas();
void BrowseKVL04700();
void ReporteKVL04700();
void UpdateKVL04700();

// The tyre form (KVL04100): request 1, 2, 3 or 6 over the LLAN buffer.
void UpdateKVL04100();

// The tyre register list (KVL04100) and its report.
const catalog::Member& RegistroDeLlantas();
void BrowseKVL04100();
void ReporteKVL04100();

// The tyre picker over the alias KVL04110 (ALLAN buffer).
const catalog::Member& LlantasAlias();
void BrowseKVL04110();

// The text of a tyre, tyre catalog, unit or trailer row by its table label
// ("KVL04100", "KVL04200" … "KVL04500", "KVL03210", "KVL03310"; trailing
// blanks ignored): the economic number or the description, in 30
// characters; blanks for another label or a key no row has. The key's
// fraction is dropped. The row read stays in the thread's buffer (cleared
// when missing).
std::string BuscaLlantas(double key, std::string_view label);
// The key when its row exists; otherwise the table's list opened as a
// picker and the chosen id, 0 when cancelled. Another label answers the key
// unchanged, reading nothing.
ULONG ValidaLlantas(ULONG key, std::string_view label);

}  // namespace kvl
