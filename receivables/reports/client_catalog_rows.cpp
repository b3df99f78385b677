/*
 * Builds the lines of the client catalog report and the texts printed from them. LinksOf reads a
 * client's contact links and looks up their types, LinesOf turns the client and those links into
 * lines, and Before gives the place of a line among the others. InPeriod decides from the dates
 * whether a client belongs in the report. PhoneText and ContactText format the contact data of a
 * finished line, so the lines themselves keep plain numbers.
 */
#include "receivables/reports/client_catalog_rows.h"

#include <cstdlib>
#include <cstdint>

#include "runtime/abc/browse/scan_rows.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "tables/clients.h"

namespace kvl::client_catalog {

namespace {

// Trailing blanks of the line go before the piece is added, so a blank added by one call is lost
// in the next: "( " keeps its blank only because TitleLine adds the date with +=.
void Join(std::string& line, std::string_view piece) {
  line = text::Clipped(line);
  line += piece;
}

std::string DateText(LONG date) { return Format(date, Picture::Of("@d06")); }

bool Numeric(std::string_view order) { return text::Clip(order) == "Numérico"; }
bool Alphabetic(std::string_view order) { return text::Clip(order) == "Alfabético"; }

}  // namespace

bool InPeriod(std::string_view kind, LONG registered, LONG deregistered, LONG first, LONG last) {
  // A bound of 0 is open and both ends count as inside: with first 0 and last 100, the dates 100
  // and below pass.
  if (text::Clip(kind) == "Altas") return (first == 0 || registered >= first) && (last == 0 || registered <= last);
  if (deregistered == 0) return false;
  return (first == 0 || deregistered >= first) && (last == 0 || deregistered <= last);
}

std::string TitleLine(std::string_view kind, LONG first, LONG last) {
  std::string line = "Catálogo de Clientes ";
  Join(line, ", (");
  Join(line, kind);
  Join(line, ")");
  Join(line, ", ( ");
  if (first != 0) {
    line += DateText(first);
    Join(line, " -");
  } else {
    line += "Fecha Inicial -";
  }
  Join(line, " ");
  line += last != 0 ? DateText(last) + " )" : std::string("Fecha Final )");
  return line;
}

std::vector<Line> LinesOf(const Client& client, const std::vector<Link>& links) {
  Line line;
  line.QNIVEL1C = client.group;
  line.QNIVEL = client.groupText;
  line.QNNOMBRE = client.name;
  line.QNIDEN = client.number;
  line.QNALFA = client.key;
  line.QIDENTIFICADOR = client.number;
  line.QIDENTALFA = client.key;
  line.QNOMBRE = client.name;
  line.QFALTA = static_cast<ULONG>(client.registered);
  line.QFBAJA = static_cast<ULONG>(client.deregistered);
  line.QCLIENTE = 1;

  std::vector<Line> lines;
  for (const Link& link : links) {
    if (!link.typeFound) continue;
    line.QTIPOENLACE = link.typeName;
    line.QAREA = static_cast<LONG>(link.area);
    line.QTELEFONO = link.phone;
    line.QEMAIL = link.email;
    lines.push_back(line);
    // Only the client's first line carries what is printed once.
    line.QIDENTIFICADOR = 0;
    line.QIDENTALFA = "";
    line.QNOMBRE = "";
    line.QFALTA = 0;
    line.QFBAJA = 0;
    line.QCLIENTE = 0;
  }
  // Blanking happens only after a line is stored, so a client whose links were all left out still
  // gets its name, dates and count of 1 here.
  if (lines.empty()) lines.push_back(line);
  return lines;
}

std::vector<Link> LinksOf(ULONG client, std::string_view key) {
  std::vector<Link> links;
  using F = KVL00110::F;
  const std::string wanted = text::Fold(text::Clip(key));
  ScanRows(*Access::KVL00110, KVL00110::FKID_CLIENTE, {F::KVL00111, F::KVL00111A, F::KVL00112, F::KVL00113, F::KVL00114, F::KVL00115},
           std::vector<ScanRange>{{F::KVL00111, std::int64_t{client}, std::int64_t{client}}}, [&] {
             const KVL00110& e = ECTE;
             // The scan is limited by number alone; clients that share a number are told apart by
             // the folded key.
             if (text::Fold(e.KVL00111A.Clip()) != wanted) return;
             Link& link = links.emplace_back();
             link.type = e.KVL00112;
             link.area = e.KVL00113;
             link.phone = e.KVL00114;
             link.email = std::string(e.KVL00115.Clip());
           });
  // The types are read once the scan is over.
  for (Link& link : links) {
    link.typeFound = Fetch(KVL00200::PKID_TIPOENLACE, link.type);
    link.typeName = link.typeFound ? std::string(TENL.KVL00202.Clip()) : std::string();
  }
  return links;
}

std::string PhoneText(LONG phone) {
  if (phone == 0) return {};
  // Widening comes first so that the lowest LONG has an absolute value. Padding to five digits
  // leaves at least one before the first dash: 5551234 gives "555-12-34" and 123 gives "0-01-23".
  const std::string digits = std::to_string(std::llabs(static_cast<long long>(phone)));
  const std::string padded = digits.size() < 5 ? std::string(5 - digits.size(), '0') + digits : digits;
  const std::size_t n = padded.size();
  std::string text = std::string(phone < 0 ? "-" : "") + padded.substr(0, n - 4) + "-" + padded.substr(n - 4, 2) + "-" +
                     padded.substr(n - 2);
  return text;
}

std::string ContactText(const Line& line) {
  std::string text;
  const auto add = [&text](std::string_view part) {
    if (part.empty()) return;
    if (!text.empty()) text += " ";
    text += part;
  };
  if (line.QAREA != 0) add("(" + std::to_string(line.QAREA) + ")");
  add(PhoneText(line.QTELEFONO));
  add(line.QEMAIL.Clip());
  return text;
}

bool Before(std::string_view order, const Line& a, const Line& b) {
  if (Numeric(order)) {
    // The key decides only among equal numbers, so the lines with number 0 come first, in key
    // order.
    if (a.QNIDEN != b.QNIDEN) return a.QNIDEN < b.QNIDEN;
    return text::CompareClipped(a.QNALFA.View(), b.QNALFA.View()) < 0;
  }
  if (!Alphabetic(order) && a.QNIVEL1C != b.QNIVEL1C) return a.QNIVEL1C < b.QNIVEL1C;
  return text::CompareClipped(a.QNNOMBRE.View(), b.QNNOMBRE.View()) < 0;
}

}  // namespace kvl::client_catalog
