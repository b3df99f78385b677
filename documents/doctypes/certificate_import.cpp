#include "documents/doctypes/certificate_import.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <sstream>

#include "runtime/core/datetime.h"
#include "runtime/core/path.h"
#include "runtime/core/process.h"
#include "runtime/core/text.h"

namespace kvl::doctypes {

namespace {

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

bool Blank(std::string_view s) { return text::Clip(s).empty(); }

// A line holds its n-th field (a short line lacks the trailing ones).
bool HasField(std::string_view line, std::size_t n) {
  return static_cast<std::size_t>(std::count(line.begin(), line.end(), '|')) + 1 >= n;
}

// The fields of a line split at "|"; the last runs to the end of the line.
std::vector<std::string_view> Fields(std::string_view line, std::size_t count) {
  std::vector<std::string_view> fields;
  while (fields.size() + 1 < count) {
    const std::size_t bar = line.find('|');
    if (bar == std::string_view::npos) break;
    fields.push_back(line.substr(0, bar));
    line.remove_prefix(bar + 1);
  }
  fields.push_back(line);
  fields.resize(count);
  return fields;
}

// Leading decimal digits as a number (0 without any).
ULONG Number(std::string_view s) {
  ULONG n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') break;
    n = n * 10 + static_cast<ULONG>(c - '0');
  }
  return n;
}

bool ReadText(const std::string& name, std::string& text) {
  std::ifstream in(path::Resolve(name), std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

struct Runner {
  const ImportSources& sources;
  std::vector<std::string>& failures;

  // The program's output of one step; nothing (the failure noted) when it failed.
  std::optional<std::string> Run(const char* step, const std::vector<std::string>& arguments,
                                 std::optional<std::string> input, std::string_view expect) {
    process::Options options;
    options.input = std::move(input);
    options.timeout = std::chrono::seconds(60);
    process::Result r = process::Run(sources.program, arguments, options);
    if (options.input) std::fill(options.input->begin(), options.input->end(), '\0');
    if (r.Ok() && r.output.find(expect) != std::string::npos) return std::move(r.output);
    failures.push_back("No se pudo " + std::string(step) + ":\n" + process::Explain(r));
    return std::nullopt;
  }
};

}  // namespace

std::optional<std::string> PasswordOf(std::string_view fileText) {
  std::optional<std::string> password;
  for (std::string_view line : Lines(fileText)) {
    const std::size_t eq = line.find('=');
    if (eq != std::string_view::npos) password = std::string(line.substr(eq + 1));
  }
  return password;
}

std::string PemBody(std::string_view text) {
  std::string body;
  bool inside = false;
  for (std::string_view line : Lines(text)) {
    if (line.substr(0, 11) == "-----BEGIN ") {
      inside = true;
      continue;
    }
    if (line.substr(0, 9) == "-----END ") return inside ? body : std::string();
    if (inside) body += text::Clip(line);
  }
  return {};
}

std::optional<LONG> OpensslDate(std::string_view line) {
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  std::istringstream in{std::string(line.substr(eq + 1))};
  std::string month, time, zone;
  int day = 0, year = 0;
  if (!(in >> month >> day >> time >> year)) return std::nullopt;
  static constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (int m = 1; m <= 12; ++m)
    if (month == kMonths[static_cast<std::size_t>(m - 1)]) {
      if (year < 1801 || day < 1 || day > DaysInMonth(year, m)) return std::nullopt;
      return Date(m, day, year);
    }
  return std::nullopt;
}

std::string CertificateNumber(std::string_view line) {
  const auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  // The digits after "=", up to the line end.
  const std::size_t eq = line.find('=');
  std::string_view hex = text::TrimLeft(eq == std::string_view::npos ? line : line.substr(eq + 1));
  std::size_t n = 0;
  while (n < hex.size() && digit(hex[n]) >= 0) ++n;
  hex = hex.substr(0, n);
  std::string ascii;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    const int c = digit(hex[i]) * 16 + digit(hex[i + 1]);
    if (c < 0x21 || c > 0x7E) return std::string(hex);  // not a number written in ASCII
    ascii += static_cast<char>(c);
  }
  return hex.size() % 2 == 0 ? ascii : std::string(hex);
}

bool ApprovedActive(std::string_view text, std::string_view serial, std::string_view rfc) {
  bool active = false;
  for (std::string_view line : Lines(text)) {
    if (Blank(line)) continue;
    const std::vector<std::string_view> f = Fields(line, 5);
    if (!HasField(line, 5) || Blank(f[0]) || Blank(f[3])) continue;
    if (text::Clip(f[0]) == text::Clip(serial) && text::Clip(f[3]) == text::Clip(rfc))
      active = text::Clip(Fields(f[4], 2)[0]) == "A";
  }
  return active;
}

std::optional<Approval> ApprovedFolios(std::string_view text, std::string_view rfc, std::string_view series) {
  std::optional<Approval> found;
  for (std::string_view line : Lines(text)) {
    if (Blank(line)) continue;
    const std::vector<std::string_view> f = Fields(line, 6);
    if (!HasField(line, 4) || Blank(f[0]) || text::Clip(f[0]) != text::Clip(rfc) || text::Clip(f[3]) != text::Clip(series)) continue;
    found = Approval{std::string(text::Clip(f[1])), Number(f[2]), Number(f[4]), Number(f[5])};
  }
  return found;
}

ImportOutcome ImportCertificate(const ImportSources& sources, ImportValues& values) {
  ImportOutcome outcome;
  if (Blank(sources.certificateFile) || !path::FileExists(sources.certificateFile)) return outcome;
  outcome.ran = true;
  std::vector<std::string>& failures = outcome.failures;
  Runner run{sources, failures};

  // The key and its password first: without them nothing is converted.
  std::optional<std::string> password;
  if (Blank(sources.keyFile) || !path::FileExists(sources.keyFile)) {
    failures.push_back("No existe el archivo de llave privada: " + std::string(text::Clip(sources.keyFile)));
  } else {
    std::string text;
    if (Blank(sources.passwordFile) || !ReadText(sources.passwordFile, text))
      failures.push_back("No existe el archivo de contraseña: " + std::string(text::Clip(sources.passwordFile)));
    else if (!(password = PasswordOf(text)))
      failures.push_back("El archivo de contraseña no tiene una línea con \"=\": " +
                         std::string(text::Clip(sources.passwordFile)));
    std::fill(text.begin(), text.end(), '\0');
  }

  if (failures.empty()) {
    const std::string certificate = path::Resolve(sources.certificateFile).string();
    const std::string key = path::Resolve(sources.keyFile).string();
    ImportValues got = values;
    const std::optional<std::string> pem =
        run.Run("convertir el certificado digital", {"x509", "-inform", "DER", "-outform", "PEM", "-in", certificate},
                std::nullopt, "-----BEGIN CERTIFICATE-----");
    if (pem) {
      got.certificate = PemBody(*pem);
      const auto date = [&](const char* step, const char* option, LONG& into) {
        const std::optional<std::string> line = run.Run(step, {"x509", "-noout", option}, *pem, "=");
        if (!line) return;
        if (const std::optional<LONG> d = OpensslDate(*line)) into = *d;
        else failures.push_back("No se pudo " + std::string(step) + ":\n" + std::string(text::Clip(*line)));
      };
      date("leer la fecha de inicio de vigencia", "-startdate", got.start);
      date("leer la fecha de termino de vigencia", "-enddate", got.end);
      if (const std::optional<std::string> pub =
              run.Run("leer la llave pública", {"x509", "-noout", "-pubkey"}, *pem, "-----BEGIN PUBLIC KEY-----"))
        got.publicKey = PemBody(*pub);
      if (const std::optional<std::string> serial =
              run.Run("leer el número de serie del certificado", {"x509", "-noout", "-serial"}, *pem, "serial="))
        got.serial = CertificateNumber(*serial);
    }
    std::optional<std::string> prikey =
        run.Run("convertir la llave privada", {"pkcs8", "-inform", "DER", "-in", key, "-passin", "stdin"},
                *password + "\n", "-----BEGIN PRIVATE KEY-----");
    if (prikey) got.privateKey = std::move(*prikey);
    // A certificate that the company's approved-certificates file does not
    // list as active for its RFC is not taken.
    std::string approved;
    if (failures.empty() && !Blank(sources.approvedCertificates)) {
      if (!ReadText(sources.approvedCertificates, approved))
        failures.push_back("No existe el archivo de certificados aprobados: " +
                           std::string(text::Clip(sources.approvedCertificates)));
      else if (!ApprovedActive(approved, got.serial, sources.rfc))
        failures.push_back("El certificado " + got.serial + " no está aprobado y activo para el R.F.C. " +
                           std::string(text::Clip(sources.rfc)) + " en " +
                           std::string(text::Clip(sources.approvedCertificates)));
    }
    if (failures.empty()) values = std::move(got);
    std::fill(got.privateKey.begin(), got.privateKey.end(), '\0');
  }
  if (password) std::fill(password->begin(), password->end(), '\0');

  // The approval of the series, from the company's file: a file missing
  // changes nothing.
  std::string text;
  if (!Blank(sources.approvedFolios) && ReadText(sources.approvedFolios, text)) {
    if (const std::optional<Approval> a = ApprovedFolios(text, sources.rfc, sources.series)) {
      values.approvalNumber = a->number;
      values.approvalYear = a->year;
      values.firstFolio = a->firstFolio;
      values.lastFolio = a->lastFolio;
    } else {
      failures.push_back("No hay folios aprobados del R.F.C. " + std::string(text::Clip(sources.rfc)) +
                         " y la serie \"" + std::string(text::Clip(sources.series)) + "\" en " +
                         std::string(text::Clip(sources.approvedFolios)));
    }
  }
  return outcome;
}

}  // namespace kvl::doctypes
