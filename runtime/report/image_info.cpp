/*
 * Reads the start of a picture file, recognises its format by the leading bytes and hands the
 * buffer to that format's parser. The parsers take the pixel size and, where the header has one,
 * the resolution, checking lengths before they read. ReadImageInfo then refuses sizes that are not
 * positive, and Natural turns pixels and resolution into report units.
 */
#include "runtime/report/image_info.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/core/path.h"
#include "runtime/core/text.h"

namespace kvl::report {

namespace {

// PNG and JPEG store numbers with the high byte first, GIF and BMP with the low byte first. None
// of these readers checks bounds; the caller must have done so.
std::uint32_t Be16(const unsigned char* p) { return (p[0] << 8) | p[1]; }
std::uint32_t Be32(const unsigned char* p) {
  return (std::uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}
std::uint32_t Le16(const unsigned char* p) { return p[0] | (p[1] << 8); }
std::int32_t Le32(const unsigned char* p) {
  return static_cast<std::int32_t>(std::uint32_t(p[0]) | (p[1] << 8) | (p[2] << 16) |
                                   (std::uint32_t(p[3]) << 24));
}

int DpiFromPerMetre(std::uint32_t perMetre) {
  // An inch is 0.0254 m, and adding 5000 rounds to the nearest: 3780 per metre gives 965120 /
  // 10000, which is 96. Zero stays 0, which callers take as unknown.
  return perMetre ? static_cast<int>((perMetre * 254 + 5000) / 10000) : 0;
}

std::optional<ImageInfo> Png(const std::vector<unsigned char>& b) {
  // 33 bytes are the 8-byte signature and the whole IHDR chunk: length, type, 13 bytes of data and
  // checksum.
  if (b.size() < 33 || Be32(&b[12]) != 0x49484452) return std::nullopt;  // IHDR
  ImageInfo info;
  info.pixelsWide = static_cast<int>(Be32(&b[16]));
  info.pixelsHigh = static_cast<int>(Be32(&b[20]));
  // Walk the chunks for pHYs (unit 1 = metre) before the image data.
  std::size_t p = 8;
  while (p + 12 <= b.size()) {
    const std::uint32_t len = Be32(&b[p]);
    const std::uint32_t type = Be32(&b[p + 4]);
    if (type == 0x49444154) break;  // IDAT
    // The unit byte follows the two 4-byte densities, so all 9 data bytes must be in the buffer
    // before it is read. Any other unit gives only an aspect ratio, and the default resolution
    // stays.
    if (type == 0x70485973 && len >= 9 && p + 8 + 9 <= b.size() && b[p + 16] == 1) {
      const int x = DpiFromPerMetre(Be32(&b[p + 8]));
      const int y = DpiFromPerMetre(Be32(&b[p + 12]));
      if (x > 0 && y > 0) { info.dpiX = x; info.dpiY = y; }
      break;
    }
    // The 12 bytes are the length, type and checksum around the chunk's data.
    p += 12 + static_cast<std::size_t>(len);
  }
  return info;
}

std::optional<ImageInfo> Jpeg(const std::vector<unsigned char>& b) {
  ImageInfo info;
  std::size_t p = 2;
  while (p + 4 <= b.size()) {
    if (b[p] != 0xFF) return std::nullopt;
    const unsigned marker = b[p + 1];
    // A marker may be preceded by extra 0xFF fill bytes, so the walk moves on one byte only.
    if (marker == 0xFF) { ++p; continue; }
    // These markers stand alone, with no length after them.
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) { p += 2; continue; }
    const std::uint32_t len = Be16(&b[p + 2]);
    // The length counts its own two bytes but not the marker, hence the least value of 2 and the
    // step of 2 + len below.
    if (len < 2 || p + 2 + len > b.size()) return std::nullopt;
    const unsigned char* seg = &b[p + 4];
    if (marker == 0xE0 && len >= 16 && std::string(reinterpret_cast<const char*>(seg), 5) == std::string("JFIF\0", 5)) {
      const unsigned units = seg[7];
      const int x = static_cast<int>(Be16(seg + 8)), y = static_cast<int>(Be16(seg + 10));
      if (units == 1 && x > 0 && y > 0) { info.dpiX = x; info.dpiY = y; }
      // Unit 2 is dots per centimetre: 118 gives (29972 + 50) / 100, which is 300 per inch.
      if (units == 2 && x > 0 && y > 0) { info.dpiX = (x * 254 + 50) / 100; info.dpiY = (y * 254 + 50) / 100; }
    }
    // C4, C8 and CC lie in the range of frame headers but are not frames. A frame stores the
    // height before the width.
    const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                     marker != 0xCC;
    if (sof && len >= 7) {
      info.pixelsHigh = static_cast<int>(Be16(seg + 1));
      info.pixelsWide = static_cast<int>(Be16(seg + 3));
      return info;
    }
    p += 2 + len;
  }
  return std::nullopt;
}

std::optional<ImageInfo> Gif(const std::vector<unsigned char>& b) {
  if (b.size() < 10) return std::nullopt;
  ImageInfo info;
  info.pixelsWide = static_cast<int>(Le16(&b[6]));
  info.pixelsHigh = static_cast<int>(Le16(&b[8]));
  return info;
}

std::optional<ImageInfo> Bmp(const std::vector<unsigned char>& b) {
  if (b.size() < 26) return std::nullopt;
  ImageInfo info;
  const std::uint32_t header = static_cast<std::uint32_t>(Le32(&b[14]));
  // The old 12-byte header has 16-bit sizes and no resolution.
  if (header == 12) {
    info.pixelsWide = static_cast<int>(Le16(&b[18]));
    info.pixelsHigh = static_cast<int>(Le16(&b[20]));
    return info;
  }
  info.pixelsWide = Le32(&b[18]);
  const std::int32_t h = Le32(&b[22]);
  // A negative height marks rows stored from the top down; the size is the same.
  info.pixelsHigh = h < 0 ? -h : h;
  if (header >= 40 && b.size() >= 46) {
    const int x = DpiFromPerMetre(static_cast<std::uint32_t>(Le32(&b[38])));
    const int y = DpiFromPerMetre(static_cast<std::uint32_t>(Le32(&b[42])));
    if (x > 0 && y > 0) { info.dpiX = x; info.dpiY = y; }
  }
  return info;
}

}  // namespace

Size ImageInfo::Natural() const {
  if (pixelsWide <= 0 || pixelsHigh <= 0 || dpiX <= 0 || dpiY <= 0) return {};
  // Half the divisor is added to round: 100 pixels at 96 dpi give 100048 / 96, which is 1042. The
  // 64-bit product keeps large pixel counts from overflowing.
  return {static_cast<Units>((std::int64_t(pixelsWide) * 1000 + dpiX / 2) / dpiX),
          static_cast<Units>((std::int64_t(pixelsHigh) * 1000 + dpiY / 2) / dpiY)};
}

std::optional<ImageInfo> ReadImageInfo(std::string_view file) {
  if (text::Clip(text::TrimLeft(file)).empty() || !path::FileExists(file)) return std::nullopt;
  std::ifstream in(path::Resolve(file), std::ios::binary);
  if (!in) return std::nullopt;
  // Headers sit at the start; 64 KiB covers JPEG files with large metadata.
  std::vector<unsigned char> b(64 * 1024);
  in.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(b.size()));
  // Cut to the bytes really read, so that the parsers' length checks hold for short files.
  b.resize(static_cast<std::size_t>(in.gcount()));
  std::optional<ImageInfo> info;
  if (b.size() >= 8 && Be32(&b[0]) == 0x89504E47) info = Png(b);
  else if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8) info = Jpeg(b);
  else if (b.size() >= 6 && (std::string(b.begin(), b.begin() + 6) == "GIF87a" ||
                             std::string(b.begin(), b.begin() + 6) == "GIF89a")) info = Gif(b);
  else if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M') info = Bmp(b);
  if (!info || info->pixelsWide <= 0 || info->pixelsHigh <= 0) return std::nullopt;
  return info;
}

}  // namespace kvl::report
