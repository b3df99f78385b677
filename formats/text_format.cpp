/*
 * Turns a print queue into lines of fixed columns and sends them to a printer port. PrintAsText
 * drives the run: TextLines lays out each document through Header, Detail and Footer, TextBytes
 * encodes the lines, and the bytes go through a work file to the port that TypePort reports. The
 * type and company records are shared buffers, so the order of fetching, reading and restoring
 * them matters. A failure on the way ends in a warning and an outcome not marked as printed.
 */
#include "formats/text_format.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "data/frame/globals.h"
#include "tables/control.h"
#include "tables/sales.h"
#include "runtime/core/codepage.h"
#include "runtime/core/path.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/window.h"

namespace kvl::formats {

namespace {

std::string Blanks(std::size_t n) { return std::string(n, ' '); }

// text cut at n characters and padded to n.
std::string Field(std::string_view text, std::size_t n) { return report::FixedLine(text, n); }

template <std::size_t N>
std::string Field(const Str<N>& s, std::size_t n) {
  return Field(s.View(), n);
}

// One control character each, placed inside the lines. It takes a place in the string but no
// column on paper.
const std::string kSI(1, report::kCondensedOn);
const std::string kDC2(1, report::kCondensedOff);

// Writes twenty lines. The first five carry DC2 because Footer ends without switching condensed
// print off, so the next document has to do it.
void Header(report::TextDocument& out, const QFACTURA& q) {
  const DocumentValues& d = q.Document();
  for (int i = 0; i < 5; ++i) out.Normal(kDC2);
  out.Normal(Blanks(65) + Format(q.QFOLIO, "n_6"));
  out.Normal("");
  out.Normal("");
  out.Normal(Blanks(14) + Field(d.QEXPEDICION, 23) + Blanks(3) + Field(d.QDIA, 2) + Blanks(6) +
             Field(d.QMES, 11) + Blanks(8) + Field(d.QANIO, 4));
  out.Condensed(kSI + Blanks(10) + Field(d.QORIGEN, 40) + Blanks(26) + Field(d.QDESTINO, 40));
  // Blanks and widths add up to a fixed second column: 5 + 64 + 7 = 76 here, 10 + 40 + 26 = 76 in
  // the lines around it. Change one number and another must make up for it.
  out.Condensed(Blanks(5) + Field(d.QREMITENTE, 64) + Blanks(7) + Field(d.QDESTINATARIO, 64));
  out.Condensed(Blanks(10) + Field(d.QORIGENRFC, 40) + Blanks(26) + Field(d.QDESTINORFC, 40));
  out.Condensed(Blanks(5) + Field(d.QORIGENDOMICILIO, 64) + Blanks(7) + Field(d.QDESTINODOMICILIO, 64));
  out.Condensed(Field(d.QORIGENCOLONIA, 68) + Blanks(2) + Field(d.QDESTINOCOLONIA, 68));
  out.Condensed(Blanks(10) + Field(d.QRECOGEREN, 40) + Blanks(26) + Field(d.QENTREGAREN, 40));
  out.Normal("");
  out.Normal(kDC2 + Blanks(10) + Format(d.QCUOTATON, "n-14.2B") + Blanks(10) + Format(d.QVALORDECLARA, "n-14.2B") +
             Blanks(10) + std::string(d.QCONDICIONES.View()));
  for (int i = 0; i < 3; ++i) out.Normal("");
}

void Detail(report::TextDocument& out, const QFACTURA& q) {
  // The scaled quantity counts thousandths: 2.000 gives 2000, remainder 0, and prints whole; 2.500
  // leaves 500 and prints with decimals. Both forms fill seven columns (1 + 6 or 2 + 5), so the
  // unit column stays in place.
  const bool fraction = q.QCANTIDAD.Scaled() % 1000 != 0;
  std::string line = fraction ? kSI + Blanks(1) + Format(q.QCANTIDAD, "n-6.2B")
                              : kSI + Blanks(2) + Format(q.QCANTIDAD, "n-5B");
  line += Blanks(8) + Field(q.QUDEM, 8) + Blanks(6) + Field(q.QDESCRIPCION, 44) + Field(q.QPESO, 11) +
          Field(q.QVOLUMEN, 10) + Field(q.QPESOEST, 10) + Blanks(17) + Format(q.QIMPORTE, "n-14.2b");
  out.Condensed(line);
}

// The footer, from the values of the document's last row.
void Footer(report::TextDocument& out, const QFACTURA& q, std::size_t count, std::size_t lines) {
  const DocumentValues& d = q.Document();
  for (std::size_t k = 1; count + k <= lines + 1; ++k) out.Normal("");
  // Worked out here rather than read from QTOTAL: 1000.00 + 160.00 - 40.00 gives 1120.00.
  const Number total = Number(d.QSUBCARTA) + Number(d.QIVA) - Number(d.QRETENCION);
  out.Condensed(Blanks(121) + Format(d.QSUBCARTA, "n-14.2b"));
  out.Condensed(Blanks(108) + Format(d.QPIVA, "n2") + "%" + Blanks(10) + Format(d.QIVA, "n-14.2b"));
  out.Condensed(Blanks(121) + Format(d.QRETENCION, "n-14.2b"));
  out.Condensed(Blanks(121) + Format(total, "n-14.2b"));
  out.Normal("");
  out.Condensed(Blanks(34) + std::string(text::Truncate(d.QCANTLETRA.View(), 150)));
  out.Condensed(Blanks(34) + "N.Eco. " + Field(d.QUNIDAD, 5) + " Mar: " + Field(d.QMARCA, 10) + " Mod: " +
                Field(d.QMODELO, 4) + " P: " + Field(d.QPLACAS, 7) + " Rem1: " + Field(d.QREMOLQUE, 3) +
                " P: " + Field(d.QPLACA1, 7) + " Dolly: " + Field(d.QDOLLY, 3) + "Rem2: " + Field(d.QREMOLQUE2, 3) +
                " P: " + Field(d.QPLACA2, 7));
  out.Normal("");
  out.Normal("");
  // The caption starts at column 40 + 30 + 33 + 1 = 104, right above the operator's name on the
  // next line, and is left out when there is no operator.
  out.Condensed(Blanks(40) + Field(d.QNOMBREDOC, 30) + Blanks(33) + " " + (d.QOPERADOR.Blank() ? "" : "Operador:"));
  out.Condensed(Blanks(104) + Field(d.QOPERADOR, 33));
  out.Condensed("");
  out.Condensed("");
  for (int i = 0; i < 8; ++i) out.Normal("");
}

// A work file of its own for each run, so that runs side by side never
// share one.
std::string WorkFile() {
  // The counter is atomic, so two threads that ask at once get different numbers. Only the path is
  // made here; PrintAsText creates and deletes the file.
  static std::atomic<unsigned> runs{0};
  const std::size_t thread = std::hash<std::thread::id>{}(std::this_thread::get_id());
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  return (dir / ("kavrel-factura-" + std::to_string(thread % 1000000) + "-" + std::to_string(++runs) + ".txt"))
      .string();
}

void Warn(const std::string& message) { ui::MESSAGE(message, "A V I S O", ui::MessageIcon::Exclamation); }

}  // namespace

// Rows of one document must be adjacent, since a change of folio starts a new one. Folios 7, 7, 8
// give a header, two details and a footer, then a header, one detail and a footer. An empty queue
// gives no lines.
report::TextDocument TextLines(const PrintQueue& queue, std::size_t lines) {
  report::TextDocument out;
  const std::size_t rows = queue.rows.Records();
  std::size_t count = 0;
  for (std::size_t i = 1; i <= rows; ++i) {
    const QFACTURA& q = queue.rows.At(i);
    if (i == 1 || q.QFOLIO != queue.rows.At(i - 1).QFOLIO) {
      // Closes the previous document with its own last row and count, so this must come before
      // count is reset.
      if (i > 1) Footer(out, queue.rows.At(i - 1), count, lines);
      Header(out, q);
      count = 0;
    }
    Detail(out, q);
    ++count;
  }
  if (rows > 0) Footer(out, queue.rows.At(rows), count, lines);
  return out;
}

bool TextBytes(const report::TextDocument& document, std::string& bytes, std::string& bad) {
  std::string all;
  for (const std::string& line : document.Lines()) {
    std::string coded;
    std::size_t at = 0;
    if (!text::ToWindows1252(line, coded, at)) {
      // The character at index `at` (counted in characters).
      std::size_t seen = 0, p = 0;
      // The index counts characters but the line is UTF-8, so this walks to the byte offset,
      // skipping continuation bytes (10xxxxxx). In "ñ→" the arrow has index 1 but starts at byte 2
      // and takes 3 bytes.
      while (p < line.size() && seen < at) {
        ++p;
        while (p < line.size() && (static_cast<unsigned char>(line[p]) & 0xC0) == 0x80) ++p;
        ++seen;
      }
      std::size_t end = p + 1;
      while (end < line.size() && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) ++end;
      bad = line.substr(p, end - p);
      return false;
    }
    all += coded;
    all += "\r\n";
  }
  // Assigned only after the last line is encoded, so on failure the caller's bytes are left as
  // they were.
  bytes = std::move(all);
  return true;
}

// Reads the port from TDOC, so the wanted type must be in that buffer before the call. The result
// may be empty; PrintAsText tests for that.
std::string TypePort() {
  KAVREL = KVL00000();
  KAVREL.KVL00003 = GLO.NOMBRE.View();
  if (Access::KVL00000->UseFile() != Level::Benign ||
      Access::KVL00000->TryFetch(KVL00000::AKRAZON) != Level::Benign)
    return "LPT1";
  return std::string(text::Truncate(TDOC.KVL02151.Clip(), 100));
}

std::string PortFailedText(const std::string& port) {
  return "No se pudo enviar la impresión al puerto \"" + port +
         "\":|no se imprimió ni se marcó ningún documento . . .";
}

std::string BadCharacterText(const std::string& character) {
  return "El carácter \"" + character +
         "\" no se puede imprimir en modo texto:|no se imprimió ni se marcó ningún documento . . .";
}

PrintOutcome PrintAsText(const PrintQueue& queue) {
  // The run's type, read again: an unreadable one gets the longer detail area.
  const KVL02100 current = TDOC;
  std::size_t lines = kUnknownTypeLines;
  FileManager& types = *Access::KVL02100;
  if (types.UseFile() == Level::Benign && types.TryFetch(KVL02100::PKID_TIPODOCTO) == Level::Benign)
    lines = kTypeLines;
  else
    TDOC = current;
  // Must come before the restore below, because a successful fetch has just put the type's stored
  // record in TDOC. The restore then gives the caller back the buffer it had.
  const std::string port = TypePort();
  TDOC = current;

  std::string bytes, bad;
  // Encoding and port are checked before a file is created, so these two failures leave nothing to
  // clean up.
  if (!TextBytes(TextLines(queue, lines), bytes, bad)) {
    Warn(BadCharacterText(bad));
    return {};
  }
  if (port.empty()) {
    Warn(kNoPort);
    return {};
  }
  const std::string file = WorkFile();
  bool written = false;
  {
    // Binary mode keeps the CR LF pairs as they are; text mode on Windows would write a second CR.
    std::ofstream f(path::Native(file), std::ios::binary | std::ios::trunc);
    if (f) {
      f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      // Closing flushes the buffer, so an error such as a full disk may show only now. Hence
      // fail() is asked after close().
      f.close();
      written = !f.fail();
    }
  }
  if (!written) {
    path::DeleteFile(file);
    Warn(kWorkFileFailed);
    return {};
  }
  const bool copied = report::CopyToPort(file, port);
  // The work file goes whether or not the copy succeeded, so the result is kept in copied first.
  path::DeleteFile(file);
  if (!copied) {
    Warn(PortFailedText(port));
    return {};
  }
  PrintOutcome outcome;
  outcome.printed = true;
  return outcome;
}

namespace {
struct Registration {
  Registration() {
    RegisterFormat(kTextPrint, [](const PrintQueue& q) { return PrintAsText(q); });
  }
} registration;
}  // namespace

}  // namespace kvl::formats
