/*
 * Decides whether a waybill may complete and which action follows. On an insert, the type is read
 * first, then the electronic checks run, then the folio is tested; the first refusal returns at
 * once, before the paying client is written to the header. The other modes go straight to the
 * client and the answer.
 */
#include "documents/waybill/completion_checks.h"

#include <optional>
#include <string>

#include "common/folios/folios.h"
#include "runtime/core/text.h"
#include "tables/documents.h"
#include "tables/sales.h"

namespace kvl::waybill {

namespace {

constexpr ULONG kInsert = 1;
constexpr ULONG kDelete = 3;
constexpr ULONG kView = 6;

// The document type by its code, read without leaving it in TDOC.
std::optional<KVL02100> ReadType(std::string_view code) {
  FileManager& types = *Access::KVL02100;
  if (types.UseFile() != Level::Benign) return std::nullopt;
  // TDOC is shared by the thread, so its row is saved before the clear and put back after a failed
  // fetch too.
  const KVL02100 kept = TDOC;
  types.ClearBuffer();
  TDOC.KVL02101 = code;
  std::optional<KVL02100> found;
  if (types.TryFetch(KVL02100::PKID_TIPODOCTO) == Level::Benign) found = TDOC;
  TDOC = kept;
  return found;
}

// The four checks of a type that issues electronic invoices; false refuses.
bool ElectronicChecks(const KVL02100& type, const KVL02800& doc, const Dialogue& dialogue) {
  if (!dialogue.ask(kConfirmElectronic, true)) return false;
  if (!folios::WithinValidity(type, doc.KVL02805)) {
    dialogue.notify(kOutsideValidity);
    return false;
  }
  if (!folios::WithinApprovedFolios(type, doc.KVL02802)) {
    dialogue.notify(kOutsideApprovedFolios);
    return false;
  }
  const std::int64_t last = type.KVL02130;
  // A last date of 0 skips this question and an equal date passes. A later one only asks, where
  // the two checks above refuse outright.
  if (last != 0 && last > doc.KVL02805 && !dialogue.ask(kBeforeLastDocument, false)) return false;
  return true;
}

}  // namespace

void SetPayingClient(std::string_view cobrar, const ModVariables& mod, KVL02800& doc) {
  const std::string_view who = text::Clip(text::TrimLeft(cobrar));
  if (who == "Cliente") {
    doc.KVL02803 = mod.NCLIENTE;
    doc.KVL02803A = mod.ACLIENTE;
  } else if (who == "Remitente" || who == "Destinatario") {
    doc.KVL02803 = mod.NORIGEN;
    doc.KVL02803A = mod.AORIGEN;
  }
}

Completion CheckCompletion(const CompletionInput& in, const ModVariables& mod, KVL02800& doc,
                           const Dialogue& dialogue) {
  if (in.mode == kInsert) {
    // A type that cannot be read skips the electronic checks, but the folio test below still runs.
    if (const std::optional<KVL02100> type = ReadType(in.typeCode); type && folios::IsCertified(*type))
      if (!ElectronicChecks(*type, doc, dialogue)) return Completion::Refused;
    const std::string code(doc.KVL02801.Clip());
    const bool offered = in.offeredFolio != nullptr && *in.offeredFolio == doc.KVL02802;
    if (const std::optional<ULONG> next = offered ? std::nullopt : folios::TakenFolioReplacement(code, doc.KVL02802)) {
      dialogue.notify(folios::TakenFolioNotice(code, doc.KVL02802, *next));
      // Header and offered folio get the same number, so the next attempt treats it as offered. If
      // 120 is taken and 135 is free, both become 135 and a second accept passes this test.
      doc.KVL02802 = *next;
      if (in.offeredFolio != nullptr) *in.offeredFolio = *next;
      return Completion::Refused;
    }
  }
  SetPayingClient(in.cobrar, mod, doc);
  if (in.mode == kView) return Completion::Close;
  return in.mode == kDelete ? Completion::Delete : Completion::Save;
}

}  // namespace kvl::waybill
