/*
 * Builds a grey PNG as a byte string, without an image library. MakePng gathers each chunk's data
 * and hands it to Chunk, which frames it using Be32 and Crc. Everything is appended, so the calls
 * must follow the order the format wants.
 */
#include "report_fixture.h"

namespace kvl::test {

namespace {

std::uint32_t Crc(const std::string& bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return c ^ 0xFFFFFFFFu;
}

void Be32(std::string& s, std::uint32_t v) {
  for (int i = 3; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void Chunk(std::string& png, const std::string& type, const std::string& data) {
  Be32(png, static_cast<std::uint32_t>(data.size()));
  const std::string body = type + data;
  png += body;
  // The CRC covers type and data but not the length.
  Be32(png, Crc(body));
}

}  // namespace

std::string MakePng(int w, int h, int dpi) {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string ihdr;
  Be32(ihdr, static_cast<std::uint32_t>(w));
  Be32(ihdr, static_cast<std::uint32_t>(h));
  // The explicit 5 keeps the zero bytes, which would otherwise end the literal.
  ihdr += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit grey
  Chunk(png, "IHDR", ihdr);
  if (dpi > 0) {
    std::string phys;
    // Dots per inch to whole dots per metre, rounded down: 300 gives 11811.
    const std::uint32_t perMetre = static_cast<std::uint32_t>(dpi * 10000 / 254);
    Be32(phys, perMetre);
    Be32(phys, perMetre);
    phys.push_back('\x01');
    Chunk(png, "pHYs", phys);
  }
  // Raw rows (filter byte 0, grey 0x80) in stored deflate blocks.
  std::string raw;
  for (int y = 0; y < h; ++y) {
    raw.push_back('\0');
    raw.append(static_cast<std::size_t>(w), '\x80');
  }
  std::string z("\x78\x01", 2);
  // "at == 0" lets empty rows still produce one final block; a stored block holds at most 65535
  // bytes.
  for (std::size_t at = 0; at < raw.size() || at == 0;) {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    const bool last = at + n >= raw.size();
    z.push_back(last ? '\x01' : '\x00');
    z.push_back(static_cast<char>(n & 0xFF));
    z.push_back(static_cast<char>(n >> 8));
    z.push_back(static_cast<char>(~n & 0xFF));
    z.push_back(static_cast<char>((~n >> 8) & 0xFF));
    z += raw.substr(at, n);
    at += n;
    if (last) break;
  }
  // Adler-32 of the uncompressed rows, not of the blocks.
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  Be32(z, (b << 16) | a);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", "");
  return png;
}

}  // namespace kvl::test
