// The 40-column ticket files of the taxi office: a remittance's ("R" and
// its number), a provisional ticket's ("T") and a cash cut's ("C" and the
// date as yymmdd), each ".Txt" in the working folder. Every line is 40
// characters and CR LF, written in the ticket printer's single-byte code
// page (Windows-1252), so 42 bytes. The lines are composed first and the file is then
// written whole beside its name and renamed over it, so a failure leaves
// the old file as it was and is reported.
//
// Namespace kvl::taxis.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/types.h"
#include "taxis/cash_cut.h"
#include "taxis/rent_rules.h"

namespace kvl::taxis {

inline constexpr std::size_t kTicketColumns = 40;

// The text cut or padded to 40 columns; right-aligned; centred.
std::string TicketLine(std::string_view text);
std::string TicketRight(std::string_view text);
std::string TicketCentre(std::string_view text);
// "----------- Datos de Operador ----------", cut at 40 columns.
std::string TicketHeading(std::string_view noun);

std::string TicketName(Paper paper, ULONG number);
std::string CutTicketName(ULONG date);

// What a remittance's or ticket's ticket shows besides its lines.
struct TicketData {
  Paper paper = Paper::Remittance;
  Header header;
  std::vector<Line> charges, credits;
  std::string driverName, economic, brand, plates, frequency, taximeter, collaborator;
  ULONG model = 0;
  LONG time = 0;  // the clock when printed
};
// The driver, unit, its taxi data and the collaborator of the header.
TicketData ReadTicketData(Paper paper, const Header& header, const std::vector<Line>& charges,
                          const std::vector<Line>& credits);
std::vector<std::string> PaperTicket(const TicketData& data);

// The cut in TMCOR's buffer with what it took in; the names of its
// collaborator and supervisor.
struct CutTicketData {
  ULONG date = 0;
  Number payments, expenses, counted, difference, pending;
  CutDay day;
  std::vector<std::string> rentNames;  // one per line of day.rents, 17 characters
  std::string collaborator, supervisor;
  LONG time = 0;
};
CutTicketData ReadCutTicketData(const CutDay& day);
std::vector<std::string> CutTicket(const CutTicketData& data);

// Writes the lines to the file; false with error when it cannot, or when a
// line holds a character the printer's code page lacks (the file is then as
// it was).
bool WriteTicket(std::string_view name, const std::vector<std::string>& lines, std::string& error);

}  // namespace kvl::taxis
