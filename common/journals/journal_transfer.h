// Journal entries written to the import file of an accounting product and
// marked transferred: the records of both file layouts, the selection of the
// journals and the run over the stored journals, all without a window.
//
// Namespace kvl::journals.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/journals/journal_period.h"
#include "runtime/core/decimal.h"
#include "runtime/core/types.h"

namespace kvl::journals {

// The two targets.
enum class TransferFormat { Vorn, Olvanix };

// The notice a final date accepted gets (empty when it is right).
std::string FinalDateError(LONG first, LONG final);

// What one journal brings to the file.
struct TransferHeader {
  std::string type;  // journal type (written in neither layout)
  ULONG number = 0;
  LONG date = 0;
  std::string description;  // the journal's concept
  Number debits, credits;
  std::string accountingType;
  ULONG accountingNumber = 0;
};
struct TransferLine {
  std::string account;
  std::array<ULONG, 4> levels{};
  std::string description;
  std::string reference;
  Number debit, credit;
};

// The company and user of the outside product.
struct OlvanixCompany {
  std::string code;
  ULONG user = 0;
};

// The records of a journal appended to out, each ended by CR LF. A value
// that does not fit its field leaves out as it was and answers false with
// the field's name in error. sequence is the run's number for a journal
// without an accounting number (outside product only).
bool AppendVorn(const TransferHeader& h, const std::vector<TransferLine>& lines, std::string& out,
                std::string& error);
bool AppendOlvanix(const TransferHeader& h, const std::vector<TransferLine>& lines, const OlvanixCompany& company,
                   ULONG sequence, std::string& out, std::string& error);

// The first text of the journal (concept, then each line's reference and
// description) that holds the outside product's field separator "|", named
// with its text ("el concepto «A¦B»"); blank when none does. AppendOlvanix
// refuses such a journal.
std::string SeparatorIn(const TransferHeader& h, const std::vector<TransferLine>& lines);

// Which journals a run takes.
struct TransferSelection {
  std::string origin = "Todos";    // as offered: "Cuentas por Cobrar" stands for the stored text
  std::string movement = "Todos";
  ULONG firstNumber = 0;
  ULONG lastNumber = 0;            // 0: to 999999
  LONG firstDate = 0;
  LONG lastDate = 0;
};
// A journal not yet transferred with this origin, movement type and number.
bool Selected(const TransferSelection& s, std::string_view origin, std::string_view movement, ULONG number,
              bool transferred);

// The file of a run: "Ligas" or "CO" + yyyymmdd of the first date.
std::string TransferFileName(TransferFormat format, LONG firstDate);

struct TransferRequest {
  TransferSelection selection;
  TransferFormat format = TransferFormat::Vorn;
  std::string folder;       // where the file and "Empresas.Ini" go
  std::string companyName;  // key of the company in "Empresas.Ini"
  OlvanixCompany company;
  // Told now and then how many of the chosen journals are done.
  std::function<void(std::size_t done, std::size_t total)> progress;
};
struct TransferResult {
  bool done = false;    // committed and the file in place
  int marked = 0;       // journals marked transferred
  std::string path;     // the file
  std::string name;     // its name without extension
  std::string failure;  // what stopped the run, for a notice
};

// Marks and writes the selected journals in date order in one transaction
// over the journal headers. The file is written beside its place before the
// commit and takes its name after it; any failure rolls back, leaves no file
// and is told in failure. Nothing selected: nothing is written.
TransferResult TransferJournals(const TransferRequest& request);

// The file copied into a folder as name + ".Txt" (not when the target is the
// source itself); false when it cannot be copied.
bool CopyTransferFile(const std::string& source, const std::string& folder, const std::string& name);

// The windows: "Transferencia de Pólizas", and "Copiar Información" on the
// file of the last run of this thread.
void TransfierePolizas();
void CopiaLigas();

inline constexpr const char* kUpdateFailed = "No se pudo actualizar tabla de pólizas ...";
inline constexpr const char* kBeginFailed = "Otra estación está transfiriendo pólizas; intente más tarde ...";
// Followed by the database's reason: a journal or line the run could not read.
inline constexpr const char* kNotTransferred =
    "No se pudieron leer todas las pólizas del periodo, no se transfirió ninguna: ";

}  // namespace kvl::journals
