// The transfer of journal entries to the accounting products' import files.
#include "common/journals/journal_transfer.h"

#include <algorithm>
#include <fstream>
#include <tuple>

#include "common/journals/journal_list.h"
#include "data/frame/globals.h"
#include "tables/journals.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/datetime.h"
#include "runtime/core/error_text.h"
#include "runtime/core/ini.h"
#include "runtime/core/path.h"
#include "runtime/core/codepage.h"
#include "runtime/core/text.h"
#include "runtime/storage/storage.h"

namespace kvl::journals {

namespace {

// Pads with zeros but never cuts: 7 in width 2 is "07", 123 stays "123". A caller that needs an
// exact width has to test the size, as AppendOlvanix does for the account levels.
std::string Digits(std::uint64_t v, std::size_t width) {
  std::string s = std::to_string(v);
  return s.size() < width ? std::string(width - s.size(), '0') + s : s;
}

// s cut to width characters and padded with blanks to it.
std::string Fixed(std::string_view s, std::size_t width) {
  std::string out(text::Truncate(s, width));
  // Padding counts characters, not bytes: the text is still UTF-8 here, and an accented letter
  // becomes a single byte once TransferJournals encodes the records. Padding by bytes would shift
  // the columns after it.
  const std::size_t n = text::CharCount(out);
  if (n < width) out.append(width - n, ' ');
  return out;
}

// The integer digits of a text grouped by commas in thousands.
std::string Grouped(const std::string& plain) {
  const std::size_t point = plain.find('.');
  const std::string whole = plain.substr(0, point);
  // The sign is set aside so that it does not count as a digit: "-123456" becomes "-123,456", not
  // "-,123,456".
  const bool negative = !whole.empty() && whole[0] == '-';
  const std::string digits = negative ? whole.substr(1) : whole;
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever the digits still to come are a multiple of three: in "1234567.50"
    // before the 2 (six left) and the 5 (three left), giving "1,234,567.50".
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return (negative ? "-" : "") + out + (point == std::string::npos ? "" : plain.substr(point));
}

// The amount with two decimals and no trailing zeros nor a bare point.
std::string PlainAmount(const Number& n) {
  // "1500.00" becomes "1500" and "0.50" becomes "0.5". The stripping relies on the decimals being
  // there: on a text without a point it would eat the zeros of the whole part.
  std::string s = n.ToString(2);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

// Right-aligned in width; false when it does not fit.
bool FitRight(const std::string& s, std::size_t width, std::string& out) {
  // A text too long leaves out untouched, so the caller can name the field and give up; digits are
  // refused rather than cut.
  if (s.size() > width) return false;
  out += std::string(width - s.size(), ' ') + s;
  return true;
}

std::string Ym(const Ymd& d) { return Digits(static_cast<unsigned>(d.year), 4) + Digits(static_cast<unsigned>(d.month), 2); }

// The time is fixed at midnight: 5 March 2024 gives "2024-03-05-00.00.00.000000".
std::string Stamp(const Ymd& d) {
  return Digits(static_cast<unsigned>(d.year), 4) + "-" + Digits(static_cast<unsigned>(d.month), 2) + "-" +
         Digits(static_cast<unsigned>(d.day), 2) + "-00.00.00.000000";
}

// The debit wins when it is not zero, the same test that picks the debit or credit sign in both
// formats, so sign and amount agree.
const Number& LineAmount(const TransferLine& l) { return l.debit.IsZero() ? l.credit : l.debit; }

}  // namespace

std::string FinalDateError(LONG first, LONG final) {
  if (final < first) return "La Fecha Final debe ser mayor a la Fecha Inicial . . . ";
  // The month is compared before the year, so the last test is reached by equal months of
  // different years, such as March 2023 and March 2024.
  if (Month(final) != Month(first)) return "La fechas deben corresponder al mismo mes . . . ";
  if (Year(final) != Year(first)) return "La fechas deben corresponder al mismo ejercicio . . . ";
  return {};
}

// Builds one fixed-column record per line, without separators, so each field must keep its exact
// width. Records gather in a local text and join out after the last line fits; on a refusal out is
// unchanged and error names the field.
bool AppendVorn(const TransferHeader& h, const std::vector<TransferLine>& lines, std::string& out,
                std::string& error) {
  const Ymd d = ToYmd(h.date);
  std::string records;
  for (const TransferLine& l : lines) {
    std::string r = Digits(static_cast<unsigned>(d.year), 4) + Digits(static_cast<unsigned>(d.month), 2) +
                    Digits(static_cast<unsigned>(d.day), 2) + Fixed(h.accountingType, 2);
    if (!FitRight(std::to_string(h.accountingNumber), 4, r)) {
      error = "Póliza Contable";
      return false;
    }
    r += Fixed(l.account, 12) + Fixed(l.description, 36) + Fixed(l.reference, 7);
    // T marks a debit and F a credit; the amount that follows is written without thousands commas.
    r += l.debit.IsZero() ? "F" : "T";
    if (!FitRight(LineAmount(l).ToString(2), 13, r)) {
      error = "Importe";
      return false;
    }
    r += "  0FPL";
    // The grouping comma takes a column too: 999 fits in the four, while 1000 becomes "1,000" and
    // is refused.
    if (!FitRight(Grouped(std::to_string(h.number)), 4, r)) {
      error = "Número de Póliza";
      return false;
    }
    records += r + "  \r\n";
  }
  out += records;
  return true;
}

// Writes a "0" record for the journal and a "1" record per line, fields split by "|". Both kinds
// repeat longId and shortId, which tie the lines to their journal. As in AppendVorn, out grows on
// success alone.
bool AppendOlvanix(const TransferHeader& h, const std::vector<TransferLine>& lines, const OlvanixCompany& company,
                   ULONG sequence, std::string& out, std::string& error) {
  const Ymd d = ToYmd(h.date);
  // The journal's own accounting number comes first; sequence serves when that is 0. The limit
  // below keeps the number within the six digits that both ids give it.
  const ULONG n = h.accountingNumber != 0 ? h.accountingNumber : sequence;
  if (n > 999999) {
    error = "Póliza Contable";
    return false;
  }
  const std::string t = Fixed(h.accountingType, 2);
  const std::string number = Digits(n, 6);
  // Type "PD", March 2024 and number 42 give "PD 202403  0PD000042", padded to 40, and the short
  // id "0PD000042", exactly its nine characters.
  const std::string longId = Fixed(text::Clipped(t + " " + Ym(d) + "  0" + t) + number, 40);
  const std::string shortId = Fixed(text::Clipped("0" + t) + number, 9);
  const std::string code = text::Clipped(company.code);
  const std::string stamp = Stamp(d);
  std::string totals[2];
  const Number* sums[2] = {&h.debits, &h.credits};
  // Totals are grouped before they are measured, so the largest that fits in 14 is 999,999,999.99.
  for (int i = 0; i < 2; ++i)
    if (!FitRight(Grouped(sums[i]->ToString(2)), 14, totals[i])) {
      error = i == 0 ? "Total de Cargos" : "Total de Créditos";
      return false;
    }
  // A text holding the separator would shift every later field.
  if (!SeparatorIn(h, lines).empty()) {
    error = "Separador";
    return false;
  }
  std::string records = "0|" + code + "|" + longId + "|" + t + "|" + shortId + "|" + Ym(d) + "|" + stamp + "|" +
                        text::Clipped(h.description) + "|" + std::to_string(company.user) + "|" + totals[0] + "|" +
                        totals[1] + "|0|MN|1|IMP|0|0| \r\n";
  // Line numbers are written with two digits, so a journal of 100 lines is refused whole.
  if (lines.size() > 99) {
    error = "Renglón";
    return false;
  }
  // Four levels make 15 digits, and the 21 zeros added after them bring the account to 36. Levels
  // 1101, 2, 30 and 0 begin it as "110100200300000".
  constexpr std::size_t kWidths[4] = {4, 3, 4, 4};
  int lineNumber = 0;
  for (const TransferLine& l : lines) {
    std::string account;
    for (std::size_t k = 0; k < 4; ++k) {
      const std::string level = Digits(l.levels[k], kWidths[k]);
      // Digits leaves a long value whole, so a size above the width shows that the level does not
      // fit: 1000 in the second level, three digits wide, is refused as "Nivel 2".
      if (level.size() > kWidths[k]) {
        error = "Nivel " + std::to_string(k + 1);
        return false;
      }
      account += level;
    }
    account += std::string(21, '0');
    // Here the sign is a number, -1 for a debit and 1 for a credit, and the amount itself goes
    // without trailing zeros.
    records += "1|" + code + "|" + longId + "|" + Digits(static_cast<unsigned>(++lineNumber), 2) + "|" + account + "|" +
               t + "|" + shortId + "|" + stamp + "|" + text::Clipped(l.reference) + "|0|||0|REF-AUX|" +
               text::Clipped(l.description) + "|" + (l.debit.IsZero() ? "1" : "-1") + "|" + PlainAmount(LineAmount(l)) +
               "|0|MN|1|0|0| \r\n";
  }
  out += records;
  return true;
}

// Returns a description of the first text holding the bar: the concept, then line by line the
// reference and the description, lines counted from 1. Empty means none was found, which both
// callers test for.
std::string SeparatorIn(const TransferHeader& h, const std::vector<TransferLine>& lines) {
  // Named with the bar shown as a broken bar: a message breaks its lines at "|".
  const auto shown = [](std::string_view what, const std::string& t) {
    std::string s;
    for (char c : text::Clipped(t)) s += c == '|' ? std::string("\u00A6") : std::string(1, c);
    return std::string(what) + " «" + s + "»";
  };
  const auto holds = [](const std::string& t) { return t.find('|') != std::string::npos; };
  if (holds(h.description)) return shown("el concepto", h.description);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    if (holds(lines[i].reference)) return shown("la referencia del renglón " + n, lines[i].reference);
    if (holds(lines[i].description)) return shown("la descripción del renglón " + n, lines[i].description);
  }
  return {};
}

// Tests all but the dates, which TransferJournals bounds by walking the date key. A journal
// already marked is refused first, so a later run does not send it again.
bool Selected(const TransferSelection& s, std::string_view origin, std::string_view movement, ULONG number,
              bool transferred) {
  if (transferred) return false;
  // The list's wording is turned into the stored one before comparing, else an origin whose two
  // wordings differ would match nothing.
  if (s.origin != "Todos" && StoredOrigin(s.origin) != text::Clip(origin)) return false;
  if (text::Clip(s.movement) != "Todos" && text::Clip(s.movement) != text::Clip(movement)) return false;
  // A last number of 0 leaves the range open up to 999999: first 10 and last 0 take 10 to 999999.
  const ULONG last = s.lastNumber == 0 ? 999999 : s.lastNumber;
  return number >= s.firstNumber && number <= last;
}

// Vorn has one fixed name, so each run replaces the last file in that folder; the other format is
// named by the first date, as in "CO20240301". The extension is added by the caller.
std::string TransferFileName(TransferFormat format, LONG firstDate) {
  if (format == TransferFormat::Vorn) return "Ligas";
  const Ymd d = ToYmd(firstDate);
  return "CO" + Digits(static_cast<unsigned>(d.year), 4) + Digits(static_cast<unsigned>(d.month), 2) +
         Digits(static_cast<unsigned>(d.day), 2);
}

namespace {

// The lines of the journal in the header's buffer, by their key and account.
std::vector<TransferLine> ReadLines(const std::string& type, ULONG number) {
  FileManager& f = *Access::KVL01890;
  struct Keyed {
    ULONG key;
    std::string account;
    TransferLine line;
  };
  std::vector<Keyed> read;
  f.ClearBuffer();
  // These two values are the key that both SetAt and readEqual use, so they are set after the
  // buffer is cleared.
  DCPOL.KVL01891 = type;
  DCPOL.KVL01892 = number;
  // Read in one statement; a line whose type differs from the header's but
  // for case ends them, as the header's type is written exactly.
  if (f.SetAt(KVL01890::FKPOLIZA) == Level::Benign)
    f.File().readEqual(KVL01890::FKPOLIZA, 2, [&] {
      if (text::Clip(DCPOL.KVL01891.View()) != text::Clip(type) || DCPOL.KVL01892 != number) return false;
      TransferLine l;
      // Texts are copied out of the record buffer because the next record read overwrites it.
      l.account = std::string(DCPOL.KVL01894.View());
      l.levels = {DCPOL.KVL018941, DCPOL.KVL018942, DCPOL.KVL018943, DCPOL.KVL018944};
      l.description = std::string(DCPOL.KVL01895.View());
      l.reference = std::string(DCPOL.KVL01896.View());
      l.debit = Number(DCPOL.KVL01897);
      l.credit = Number(DCPOL.KVL01898);
      read.push_back({DCPOL.KVL01899, text::Clipped(l.account), l});
      return true;
    });
  // The sort is stable, so lines equal in key and account keep the order in which they were read.
  std::stable_sort(read.begin(), read.end(), [](const Keyed& a, const Keyed& b) {
    return std::tie(a.key, a.account) < std::tie(b.key, b.account);
  });
  std::vector<TransferLine> lines;
  for (Keyed& k : read) lines.push_back(std::move(k.line));
  return lines;
}

bool WriteWhole(const std::string& name, const std::string& bytes) {
  // Binary mode keeps the "\r\n" of the records as it is; text mode on Windows would add a second
  // "\r".
  std::ofstream out(path::Native(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closed before the state is tested, since buffered bytes may fail to reach the disk only at
  // this point.
  out.close();
  return static_cast<bool>(out);
}

// The character (UTF-8) at index i of s, counted in characters.
std::string CharacterAt(const std::string& s, std::size_t i) {
  // Bytes of the form 10xxxxxx continue a character and are skipped with it: index 1 of "Año"
  // gives both bytes of "ñ". An index past the end gives an empty text.
  std::size_t p = 0, seen = 0;
  while (p < s.size() && seen < i) {
    ++p;
    while (p < s.size() && (static_cast<unsigned char>(s[p]) & 0xC0) == 0x80) ++p;
    ++seen;
  }
  std::size_t end = p < s.size() ? p + 1 : p;
  while (end < s.size() && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) ++end;
  return s.substr(p, end - p);
}

// Works on a copy of the result, keeping name and path but setting marked to 0, since marks made
// in the transaction do not outlast a rollback.
TransferResult Fail(TransferResult r, std::string text) {
  r.done = false;
  r.marked = 0;
  r.failure = std::move(text);
  return r;
}

}  // namespace

namespace {

// A journal chosen for the transfer.
struct Chosen {
  // Just the key is kept; the record itself is fetched again when its turn comes.
  std::string type;
  ULONG number;
};

// What the transfer says when a journal stopped it (its window adds that
// none was transferred).
std::string Stopped(const Chosen& c, const std::string& why) {
  return "No se pudo transferir la póliza " + text::Clipped(c.type) + " " + std::to_string(c.number) + ":|" + why;
}

}  // namespace

// Chooses the journals by date, then builds each one's records in memory and marks its header, all
// in one transaction. The bytes go to a side file before the commit and take the final name after
// it, so a failure up to the commit leaves neither marks nor a file under that name.
TransferResult TransferJournals(const TransferRequest& request) {
  const TransferSelection& s = request.selection;
  TransferResult result;
  result.name = TransferFileName(request.format, s.firstDate);
  result.path = path::Join(request.folder, result.name + ".txt");
  // These entries are written before the transaction starts, so they remain even when the transfer
  // fails later.
  if (request.format == TransferFormat::Olvanix) {
    const std::string ini = path::Join(request.folder, "Empresas.Ini");
    if (!ini::Put(ini, "Empresas", request.companyName, text::Clipped(request.company.code)) ||
        !ini::Put(ini, "Usuario", request.companyName, std::to_string(request.company.user)))
      return Fail(result, "No se pudo escribir el archivo " + ini);
  }
  // The earlier file goes first, so that after a failed run it cannot be taken for the new one.
  if (!path::DeleteFile(result.path)) return Fail(result, "No se pudo borrar el archivo " + result.path);

  FileManager& headers = *Access::KVL01880;
  // Declared before the transaction and therefore destroyed after it. The lines table is opened
  // but left out of the transaction's list, as it is just read.
  OpenTables open({&headers, &*Access::KVL01890});
  Transaction t({&headers}, 1, false);
  if (!t.Begun()) return Fail(result, kBeginFailed);
  // A journal or line the database failed to read would be a file short of
  // it, with its journal marked as sent: nothing is kept then.
  const storage::FailureWatch reads;
  // To be called when reads.first() is known to hold an error, since its text is used without a
  // test.
  const auto notRead = [&] {
    t.Rollback();
    return Fail(result, kNotTransferred + reads.first()->text);
  };
  // Chosen in date order first, then written and marked one by one.
  std::vector<Chosen> chosen;
  headers.ClearBuffer();
  // The walk starts from this date in the date key, so earlier journals are not visited.
  MCPOL.KVL01883 = s.firstDate;
  // A page at a time, up to the last date.
  constexpr int kPage = 256;
  // Tested apart from the page count, so the walk ends at the first later date whatever count that
  // page returns; a short page ends it as well.
  bool pastLast = false;
  const auto choose = [&] {
    if (MCPOL.KVL01883 > s.lastDate) {
      pastLast = true;
      return false;
    }
    if (Selected(s, MCPOL.KVL01890.View(), MCPOL.KVL01891.View(), MCPOL.KVL01882, MCPOL.KVL01887 == 1))
      chosen.push_back({std::string(MCPOL.KVL01881.View()), MCPOL.KVL01882});
    return true;
  };
  if (headers.SetAt(KVL01880::AKFECHA) == Level::Benign)
    while (!pastLast && headers.File().nextPage(kPage, choose) == kPage) {
    }
  if (reads.first()) return notRead();

  std::string bytes, encoded;
  // Counts the journals without an accounting number: 12, 0, 0 are written as 12, 1, 2.
  ULONG sequence = 0;
  // Progress is reported about a hundred times: every 2 journals for 250. The minimum of 1 avoids
  // a remainder by zero below 100 journals.
  const std::size_t step = std::max<std::size_t>(1, chosen.size() / 100);
  // The journal being written, named when an error stops the transfer.
  const Chosen* at = nullptr;
  try {
    for (const Chosen& c : chosen) {
      at = &c;
      if (request.progress && result.marked % step == 0) request.progress(static_cast<std::size_t>(result.marked), chosen.size());
      // The walk left the buffer at another record, so the header is read again by its key.
      if (!Fetch(KVL01880::PKID_POLIZA, c.type, c.number)) {
        t.Rollback();
        return Fail(result, Stopped(c, kUpdateFailed));
      }
      TransferHeader h;
      h.type = c.type;
      h.number = c.number;
      h.date = MCPOL.KVL01883;
      h.description = std::string(MCPOL.KVL01884.View());
      h.debits = Number(MCPOL.KVL01885);
      h.credits = Number(MCPOL.KVL01886);
      h.accountingType = std::string(MCPOL.KVL01888.View());
      h.accountingNumber = MCPOL.KVL01889;
      // Kept so that the update writes the header as fetched, whatever the buffer holds after the
      // lines are read.
      const auto saved = headers.SaveBuffer();
      const std::vector<TransferLine> lines = ReadLines(c.type, c.number);
      if (reads.first()) return notRead();
      std::string error;
      if (request.format == TransferFormat::Olvanix)
        if (const std::string held = SeparatorIn(h, lines); !held.empty()) {
          t.Rollback();
          return Fail(result, Stopped(c, "Lleva la barra vertical, que separa los campos del archivo: " + held));
        }
      // Where this journal's records begin in bytes; encoding from here makes the index of a bad
      // character relative to this journal.
      const std::size_t from = bytes.size();
      const bool ok = request.format == TransferFormat::Vorn
                          ? AppendVorn(h, lines, bytes, error)
                          : AppendOlvanix(h, lines, request.company, h.accountingNumber == 0 ? ++sequence : 0, bytes,
                                          error);
      if (!ok) {
        t.Rollback();
        return Fail(result, Stopped(c, "El valor no cabe en el archivo: " + error));
      }
      // Each journal's records in the file's code page, so that a character
      // it has no byte for names its journal.
      std::string coded;
      std::size_t bad = 0;
      if (!text::ToWindows1252(std::string_view(bytes).substr(from), coded, bad)) {
        t.Rollback();
        return Fail(result, Stopped(c, "El texto tiene el carácter «" + CharacterAt(bytes.substr(from), bad) +
                                           "», que el archivo no admite"));
      }
      encoded += coded;
      headers.RestoreBuffer(saved);
      // Set after the restore, which would otherwise put the old value back. It is the same value
      // that the choosing step reads as already transferred.
      MCPOL.KVL01887 = 1;
      if (headers.TryUpdate() != Level::Benign) {
        t.Rollback();
        return Fail(result, Stopped(c, kUpdateFailed));
      }
      ++result.marked;
    }
  } catch (...) {
    // at is set first in each round, so it points to the journal in hand whenever something in the
    // loop throws.
    t.Rollback();
    return Fail(result, Stopped(*at, HandledErrorText()));
  }
  if (reads.first()) return notRead();
  // Nothing to send counts as done, with no file written and the earlier one already deleted.
  if (result.marked == 0) {
    t.Rollback();
    result.done = true;
    return result;
  }
  // Written beside its place before the commit, moved in after it.
  const std::string beside = result.path + ".nuevo";
  // A failed write can still undo the marks, because the commit has not happened yet.
  if (!WriteWhole(beside, encoded)) {
    path::DeleteFile(beside);
    t.Rollback();
    return Fail(result, "No se pudo escribir el archivo " + result.path);
  }
  if (t.Commit() != Level::Benign) {
    path::DeleteFile(beside);
    return Fail(result, kUpdateFailed);
  }
  // The rename comes last, so the final name never holds journals whose marks failed to commit.
  // From here a failure does not go through Fail, as the marks stand and the count must too.
  if (!path::Rename(beside, result.path)) {
    // The journals stay marked: the file is left beside its place.
    result.failure = "No se pudo escribir el archivo " + result.path + "|Está en " + beside;
    return result;
  }
  // The path is published after everything has succeeded.
  GLO.RUTA[1] = result.path;
  result.done = true;
  return result;
}

bool CopyTransferFile(const std::string& source, const std::string& folder, const std::string& name) {
  const std::string target = path::Join(text::Clipped(folder), text::Clipped(name) + ".Txt");
  // When both native paths are equal the file is already in place, and the answer is true without
  // a copy.
  if (path::Native(target) == path::Native(source)) return true;
  return path::CopyFile(source, target);
}

}  // namespace kvl::journals
