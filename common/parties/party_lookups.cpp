/*
 * Reads a client, supplier or classifier row by its key and answers with fixed-width text or a
 * number. The fetch helpers clear the record buffer, prime the key and read; the Busca functions
 * turn the row into a description, while the Valida ones fall back on a picker and take the answer
 * from the buffer it leaves. Results travel through the thread's shared record buffers, so a call
 * replaces the row the caller had there. A classifier value can be read only after its type, whose
 * number it takes from the type's buffer.
 */
#include "common/parties/party_lookups.h"

#include <cmath>
#include <limits>

#include "common/services/lookup_support.h"
#include "runtime/abc/windows/window_manager.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/suppliers.h"
#include "runtime/core/text.h"

namespace kvl {

namespace {

constexpr std::size_t kKeyWidth = 6;
constexpr std::size_t kClientNameWidth = 50;
constexpr std::size_t kSupplierNameWidth = 40;
constexpr std::size_t kClassifierWidth = 40;
constexpr std::int64_t kHighestNumber = std::numeric_limits<ULONG>::max();

// The client with the number and key in the buffer; a number that is no key
// reads nothing and counts as not found.
bool FetchClient(double number, std::string_view key) {
  // Cleared before the number is judged, so a refused number leaves an empty buffer and not the
  // previous client.
  Access::KVL00100->ClearBuffer();
  std::int64_t whole = 0;
  if (!lookup::WholeKey(number, kHighestNumber, whole)) return false;
  CTE.KVL00101 = static_cast<ULONG>(whole);
  CTE.KVL00101A = key;
  return Access::KVL00100->Fetch(KVL00100::PKCLAVE) == Level::Benign;
}

bool FetchSupplier(LONG number, std::string_view key) {
  Access::KVL00400->ClearBuffer();
  // A negative number would wrap to a huge one in the cast below. Zero passes, because rows keyed
  // by text carry 0 as their number.
  if (number < 0) return false;
  PRO.KVL00401 = static_cast<ULONG>(number);
  PRO.KVL00401A = key;
  return Access::KVL00400->Fetch(KVL00400::PKID_PROVEEDOR) == Level::Benign;
}

// The classifier type of that description (30 characters) in its buffer.
bool FetchClassifierType(std::string_view description) {
  Access::KVL01100->ClearBuffer();
  TCLA.KVL01102 = description;
  return Access::KVL01100->Fetch(KVL01100::AKDESCRIPCION) == Level::Benign;
}

// The value of the type found with that number in its buffer.
bool FetchClassifierValue(double value) {
  Access::KVL01110->ClearBuffer();
  std::int64_t whole = 0;
  if (!lookup::WholeKey(value, kHighestNumber, whole)) return false;
  // The type number comes from the row FetchClassifierType left, so that call must have succeeded
  // first.
  MCLA.KVL01111 = TCLA.KVL01101;
  MCLA.KVL01112 = static_cast<ULONG>(whole);
  return Access::KVL01110->Fetch(KVL01110::PKMCLASIFICADOR) == Level::Benign;
}

// The key as text of the arguments: a number that is no key has no digits.
std::string ArgumentKeyText(double number, std::string_view key) {
  std::int64_t whole = 0;
  // With 0, KeyText falls back on the alphanumeric key.
  if (!lookup::WholeKey(number, kHighestNumber, whole)) whole = 0;
  return KeyText(static_cast<ULONG>(whole), key);
}

}  // namespace

std::string KeyText(ULONG number, std::string_view key) {
  // Number 0 with key A7 gives A7 and four blanks; number 1234 gives 1234 and two blanks, whatever
  // the key.
  if (number == 0) return lookup::Fit(key, kKeyWidth);
  return lookup::Fit(std::to_string(number), kKeyWidth);
}

std::string BuscaCliente(double number, std::string_view key) {
  return lookup::Fit(FetchClient(number, key) ? CTE.KVL00102.View() : "", kClientNameWidth);
}

std::string ValidaCliente(double number, std::string_view key) {
  const std::string result = ArgumentKeyText(number, key);
  if (FetchClient(number, key)) return result;
  if (!OpenPicker("BrowseKVL00100")) return lookup::Fit("", kKeyWidth);
  return KeyText(CTE.KVL00101, CTE.KVL00101A);
}

std::string BuscaProveedor(LONG number, std::string_view key) {
  return lookup::Fit(FetchSupplier(number, key) ? PRO.KVL00402.View() : "", kSupplierNameWidth);
}

std::optional<std::string> QuietSupplierName(LONG number, std::string_view key) {
  Access::KVL00400->ClearBuffer();
  // A settled answer without a read: blanks mean no such supplier, while the empty optional is
  // kept for a failed read.
  if (number < 0) return lookup::Fit("", kSupplierNameWidth);
  PRO.KVL00401 = static_cast<ULONG>(number);
  PRO.KVL00401A = key;
  switch (lookup::QuietFetch(*Access::KVL00400, KVL00400::PKID_PROVEEDOR)) {
    case lookup::Quiet::Found: return lookup::Fit(PRO.KVL00402.View(), kSupplierNameWidth);
    case lookup::Quiet::Missing: return lookup::Fit("", kSupplierNameWidth);
    case lookup::Quiet::Failed: break;
  }
  return std::nullopt;
}

std::string ValidaProveedor(LONG number, std::string_view key) {
  const std::string result = KeyText(number > 0 ? static_cast<ULONG>(number) : 0, key);
  if (FetchSupplier(number, key)) return result;
  if (!OpenPicker("BrowseKVL00400")) return lookup::Fit("", kKeyWidth);
  return KeyText(PRO.KVL00401, PRO.KVL00401A);
}

std::string BuscaClasificador(double value, std::string_view type) {
  if (!FetchClassifierType(type)) return lookup::Fit("", kClassifierWidth);
  return lookup::Fit(FetchClassifierValue(value) ? MCLA.KVL01113.View() : " *** NO DEFINIDO", kClassifierWidth);
}

double ValidaClasificador(double value, std::string_view type) {
  // 12.9 gives 12 and -3.7 gives -3; an infinite value or NaN gives 0.
  const double whole = std::isfinite(value) ? std::trunc(value) : 0;
  if (!FetchClassifierType(type)) return whole;
  if (FetchClassifierValue(value)) return whole;
  // Noted before the picker runs, since browsing there can leave another type's row in TCLA.
  const ULONG wanted = TCLA.KVL01101;
  if (!OpenPicker("BrowseKVL01100")) return 0;
  // The list shows the values of every type: one of another type is no
  // answer for this one.
  if (MCLA.KVL01111 != wanted) return 0;
  return MCLA.KVL01112;
}

}  // namespace kvl
