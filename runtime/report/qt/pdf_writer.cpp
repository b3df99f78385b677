// PDF files of page models, drawn with cairo: its PDF surface embeds subsets
// of the installed fonts and keeps every Spanish letter searchable. The texts
// that follow each other in one font and colour go to it as one run of
// glyphs, placed from a table of each font's glyphs: a text report comes out
// several times faster than through the toolkit's engine. Images are still
// decoded by the toolkit, which reads every format a logo comes in.
#include <cairo/cairo-pdf.h>
#include <cairo/cairo.h>

#include <QImage>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "runtime/core/path.h"
#include "runtime/core/shared_files.h"
#include "runtime/core/text.h"
#include "runtime/report/qt/page_render.h"
#include "runtime/report/report.h"
#include "runtime/ui/qt/gui_thread.h"

namespace kvl::report::qt {

namespace {

// Report units are thousandths of an inch; a PDF point is a 72nd.
constexpr double kPointsPerUnit = 72.0 / 1000.0;
constexpr double kUnitsPerPoint = 1000.0 / 72.0;
// The thinnest line the toolkit's printers draw: half a dot at 1,200 dpi.
constexpr double kThinnest = 1000.0 / 1200.0 / 2;
// How much wider than its box a clipped text may come out and still be drawn
// whole, its letters set closer.
constexpr double kMostCloseUp = 1.05;

struct Rgb {
  double r, g, b;
};
Rgb ToRgb(Colour c, Colour fallback) {
  const Colour v = c == kNoColour ? fallback : c;
  return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
}
constexpr Colour kBlack = 0x000000, kWhite = 0xFFFFFF;

// A byte sequence cairo would refuse as UTF-8 puts its whole drawing in error;
// such text is drawn with the replacement character instead, and a NUL is
// left out. Valid text is used as it is; a repaired copy goes to scratch.
std::string_view Drawable(std::string_view s, std::string& scratch) {
  if (text::InvalidAt(s) == std::string_view::npos) return s;
  scratch.assign(s);
  scratch.erase(std::remove(scratch.begin(), scratch.end(), '\0'), scratch.end());
  if (text::InvalidAt(scratch) != std::string_view::npos)
    scratch = QString::fromUtf8(scratch.data(), static_cast<qsizetype>(scratch.size())).toStdString();
  return scratch;
}

// A font as the pages draw it: cairo's scaled font, its measures, and the
// glyph and advance of each character met so far. cairo's own conversion
// asks the font file again for the characters of every text.
class DrawnFont {
 public:
  struct Glyph {
    unsigned long index = 0;
    double advance = 0;
    bool known = false;     // asked of the font
    bool drawable = false;  // the font gave one glyph for it
  };

  explicit DrawnFont(cairo_scaled_font_t* scaled) : scaled_(cairo_scaled_font_reference(scaled)) {
    cairo_scaled_font_extents(scaled_, &extents_);
  }
  ~DrawnFont() { cairo_scaled_font_destroy(scaled_); }
  DrawnFont(const DrawnFont&) = delete;
  DrawnFont& operator=(const DrawnFont&) = delete;

  cairo_scaled_font_t* Scaled() const { return scaled_; }
  const cairo_font_extents_t& Extents() const { return extents_; }

  // The glyph of one character (its UTF-8 bytes); null when the font cannot
  // draw it.
  const Glyph* Of(std::string_view character) {
    Glyph* g = nullptr;
    if (character.size() == 1) {
      g = &ascii_[static_cast<unsigned char>(character[0]) & 0x7F];
    } else {
      std::uint32_t key = 0;
      for (char c : character) key = (key << 8) | static_cast<unsigned char>(c);
      g = &others_[key];
    }
    if (!g->known) Learn(character, *g);
    return g->drawable ? g : nullptr;
  }

 private:
  void Learn(std::string_view character, Glyph& g) {
    g.known = true;
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    if (cairo_scaled_font_text_to_glyphs(scaled_, 0, 0, character.data(), static_cast<int>(character.size()),
                                         &glyphs, &count, nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
        count == 1) {
      cairo_text_extents_t e;
      cairo_scaled_font_glyph_extents(scaled_, glyphs, 1, &e);
      g.index = glyphs[0].index;
      g.advance = e.x_advance;
      g.drawable = true;
    }
    cairo_glyph_free(glyphs);
  }

  cairo_scaled_font_t* scaled_;
  cairo_font_extents_t extents_{};
  std::array<Glyph, 128> ascii_{};
  std::unordered_map<std::uint32_t, Glyph> others_;
};

// The texts that follow each other on a page in one font and colour, drawn
// with one call: cairo's cost is mostly per call (each is recorded, measured
// and replayed), hardly per letter.
struct GlyphRun {
  std::vector<cairo_glyph_t> glyphs;
  std::vector<cairo_text_cluster_t> clusters;
  std::string text;  // what the glyphs stand for, cluster by cluster
  report::Colour colour = kNoColour;
  bool Empty() const { return glyphs.empty(); }
  void Clear() {
    glyphs.clear();
    clusters.clear();
    text.clear();
  }
};

class PdfDrawing {
 public:
  explicit PdfDrawing(cairo_t* cr) : cr_(cr) {}
  ~PdfDrawing() {
    for (auto& [key, face] : faces_) cairo_font_face_destroy(face);
    for (auto& [file, image] : images_)
      if (image.surface != nullptr) cairo_surface_destroy(image.surface);
  }
  PdfDrawing(const PdfDrawing&) = delete;
  PdfDrawing& operator=(const PdfDrawing&) = delete;

  void Page(const report::Page& page) {
    cairo_save(cr_);
    cairo_scale(cr_, kPointsPerUnit, kPointsPerUnit);
    font_ = nullptr;  // the page's font ends with its state
    for (const Item& item : page.Items()) {
      if (const auto* t = std::get_if<TextItem>(&item)) {
        Text(*t);
        continue;
      }
      Flush();  // a later item covers the texts before it
      if (const auto* l = std::get_if<LineItem>(&item))
        Line(*l);
      else if (const auto* b = std::get_if<BoxItem>(&item))
        Box(*b);
      else if (const auto* i = std::get_if<ImageItem>(&item))
        Image(*i);
    }
    Flush();
    cairo_restore(cr_);
  }

 private:
  void Colour(report::Colour c, report::Colour fallback) {
    const Rgb rgb = ToRgb(c, fallback);
    cairo_set_source_rgb(cr_, rgb.r, rgb.g, rgb.b);
  }

  // Draws the pending texts in their font and colour, which are still the
  // context's: a change of either draws them first.
  void Flush() {
    if (run_.Empty()) return;
    Colour(run_.colour, kBlack);
    cairo_show_text_glyphs(cr_, run_.text.data(), static_cast<int>(run_.text.size()), run_.glyphs.data(),
                           static_cast<int>(run_.glyphs.size()), run_.clusters.data(),
                           static_cast<int>(run_.clusters.size()), cairo_text_cluster_flags_t{});
    run_.Clear();
  }

  void Use(const Font& f) {
    if (font_ != nullptr && f.name == fontOf_.name && f.size == fontOf_.size && f.weight == fontOf_.weight &&
        f.italic == fontOf_.italic)
      return;
    Flush();
    const bool bold = f.weight >= 600;
    const auto key = std::make_tuple(f.name, bold, f.italic);
    auto at = faces_.find(key);
    if (at == faces_.end()) {
      const std::string family = InstalledFamily(f.name);
      at = faces_
               .emplace(key, cairo_toy_font_face_create(family.c_str(),
                                                        f.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                                                        bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL))
               .first;
    }
    cairo_set_font_face(cr_, at->second);
    cairo_set_font_size(cr_, (f.size > 0 ? f.size : 10) * kUnitsPerPoint);
    cairo_scaled_font_t* scaled = cairo_get_scaled_font(cr_);
    auto& drawn = fonts_[std::make_tuple(f.name, f.size, bold, f.italic)];
    if (drawn == nullptr || drawn->Scaled() != scaled) drawn = std::make_unique<DrawnFont>(scaled);
    font_ = drawn.get();
    fontOf_ = f;
  }

  // The glyphs of letters into letters_ and letterClusters_, the first at x
  // on baseline 0, one a character; the x after the last, or nothing when
  // the font cannot draw one of them.
  std::optional<double> Convert(std::string_view letters, double x) {
    letters_.clear();
    letterClusters_.clear();
    for (std::size_t i = 0; i < letters.size();) {
      const std::size_t length =
          static_cast<unsigned char>(letters[i]) < 0x80 ? 1 : std::max<std::size_t>(text::CharLen(letters, i), 1);
      const DrawnFont::Glyph* g = font_->Of(letters.substr(i, length));
      if (g == nullptr) return std::nullopt;
      letters_.push_back({g->index, x, 0});
      letterClusters_.push_back({static_cast<int>(length), 1});
      x += g->advance;
      i += length;
    }
    return x;
  }

  // Placed in its box as the screen places it, at its baseline; clipped only
  // where it does not fit. The blanks at either end take their room but
  // draw nothing, so they are not drawn.
  void Text(const TextItem& t) {
    if (t.text.empty()) return;
    if (t.background != kNoColour) {
      Flush();
      Colour(t.background, kWhite);
      cairo_rectangle(cr_, t.box.x, t.box.y, t.box.w, t.box.h);
      cairo_fill(cr_);
    }
    Use(t.font);
    const std::string_view text = Drawable(AlignedText(t), repaired_);
    const std::size_t first = std::min(text.find_first_not_of(' '), text.size());
    const std::size_t end = std::max(text.find_last_not_of(' ') + 1, first);
    const DrawnFont::Glyph* blank = font_->Of(" ");
    const double blankAdvance = blank != nullptr ? blank->advance : 0;
    double lead = 0;
    for (std::size_t i = 0; i < first; ++i) lead += blankAdvance;
    // The letters become glyphs once: their advance places the text, then
    // they are drawn where it fell, with the text they stand for.
    const std::optional<double> after = Convert(text.substr(first, end - first), lead);
    if (!after) return;
    double width = *after;
    for (std::size_t i = end; i < text.size(); ++i) width += blankAdvance;
    // The page was laid out with the screen's kerned widths; a text that
    // comes out a little wider here closes up its letters to fit, rather than
    // losing its last one to the clip.
    if (t.clip && width > t.box.w && width <= t.box.w * kMostCloseUp) {
      const double factor = t.box.w / width;
      for (cairo_glyph_t& g : letters_) g.x *= factor;
      width = t.box.w;
    }
    const cairo_font_extents_t& extents = font_->Extents();
    const double height = extents.ascent + extents.descent;
    double x = t.box.x;
    if (t.align == HAlign::Right) x = t.box.Right() - width;
    if (t.align == HAlign::Centre) x = t.box.x + (t.box.w - width) / 2;
    double top = t.box.y;
    if (t.valign == VAlign::Bottom) top = t.box.Bottom() - height;
    if (t.valign == VAlign::Centre) top = t.box.y + (t.box.h - height) / 2;
    const bool overflows =
        x < t.box.x || x + width > t.box.Right() || top < t.box.y || top + height > t.box.Bottom();
    const bool clip = t.clip && overflows;
    const double baseline = top + extents.ascent;
    for (cairo_glyph_t& g : letters_) {
      g.x += x;
      g.y = baseline;
    }
    if (clip || run_.colour != t.font.colour) Flush();
    if (clip) {
      cairo_save(cr_);
      cairo_rectangle(cr_, t.box.x, t.box.y, t.box.w, t.box.h);
      cairo_clip(cr_);
    }
    run_.colour = t.font.colour;
    run_.glyphs.insert(run_.glyphs.end(), letters_.begin(), letters_.end());
    run_.clusters.insert(run_.clusters.end(), letterClusters_.begin(), letterClusters_.end());
    run_.text.append(text.substr(first, end - first));
    if (t.font.underline) {
      Flush();
      const double size = (t.font.size > 0 ? t.font.size : 10) * kUnitsPerPoint;
      Colour(t.font.colour, kBlack);
      cairo_set_line_width(cr_, std::max(size / 16, kThinnest));
      cairo_move_to(cr_, x, baseline + size / 9);
      cairo_line_to(cr_, x + width, baseline + size / 9);
      cairo_stroke(cr_);
    }
    if (clip) {
      Flush();
      cairo_restore(cr_);
    }
  }

  void Line(const LineItem& l) {
    Colour(l.colour, kBlack);
    cairo_set_line_width(cr_, std::max<double>(l.width, kThinnest));
    cairo_move_to(cr_, l.x1, l.y1);
    cairo_line_to(cr_, l.x2, l.y2);
    cairo_stroke(cr_);
  }

  void Outline(const BoxItem& b) {
    if (!b.rounded) {
      cairo_rectangle(cr_, b.box.x, b.box.y, b.box.w, b.box.h);
      return;
    }
    if (b.box.w <= 0 || b.box.h <= 0) return;
    cairo_save(cr_);
    cairo_translate(cr_, b.box.x + b.box.w / 2.0, b.box.y + b.box.h / 2.0);
    cairo_scale(cr_, b.box.w / 2.0, b.box.h / 2.0);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr_);
  }

  void Box(const BoxItem& b) {
    if (b.fill != kNoColour) {
      Outline(b);
      Colour(b.fill, kWhite);
      cairo_fill(cr_);
    }
    if (b.border > 0) {
      Outline(b);
      Colour(b.colour, kBlack);
      cairo_set_line_width(cr_, std::max<double>(b.border, kThinnest));
      cairo_stroke(cr_);
    }
  }

  // An image is decoded and embedded once however many pages show it.
  struct Decoded {
    QImage image;
    cairo_surface_t* surface = nullptr;
  };
  void Image(const ImageItem& i) {
    if (i.path.empty() || i.box.w <= 0 || i.box.h <= 0) return;
    auto at = images_.find(i.path);
    if (at == images_.end()) {
      Decoded d;
      d.image = QImage(ui::qt::Q(path::Resolve(i.path).string())).convertToFormat(QImage::Format_ARGB32_Premultiplied);
      if (!d.image.isNull())
        d.surface = cairo_image_surface_create_for_data(d.image.bits(), CAIRO_FORMAT_ARGB32, d.image.width(),
                                                        d.image.height(), static_cast<int>(d.image.bytesPerLine()));
      at = images_.emplace(i.path, std::move(d)).first;
    }
    const Decoded& d = at->second;
    if (d.surface == nullptr) return;
    cairo_save(cr_);
    cairo_translate(cr_, i.box.x, i.box.y);
    cairo_scale(cr_, static_cast<double>(i.box.w) / d.image.width(), static_cast<double>(i.box.h) / d.image.height());
    cairo_set_source_surface(cr_, d.surface, 0, 0);
    cairo_paint(cr_);
    cairo_restore(cr_);
  }

  cairo_t* cr_;
  std::map<std::tuple<std::string, bool, bool>, cairo_font_face_t*> faces_;
  std::map<std::string, Decoded> images_;
  std::map<std::tuple<std::string, int, bool, bool>, std::unique_ptr<DrawnFont>> fonts_;
  DrawnFont* font_ = nullptr;  // the context's, set by Use
  Font fontOf_;                // the report font it stands for
  GlyphRun run_;
  std::vector<cairo_glyph_t> letters_;  // of the text being placed
  std::vector<cairo_text_cluster_t> letterClusters_;
  std::string repaired_;
};

void SetMetadata(cairo_surface_t* surface, cairo_pdf_metadata_t what, const std::string& value) {
  std::string repaired;
  if (!value.empty()) cairo_pdf_surface_set_metadata(surface, what, std::string(Drawable(value, repaired)).c_str());
}

}  // namespace

bool WritePdf(const Pages& pages, const std::string& file, const DocumentInfo& info) {
  if (pages.empty()) return false;
  ui::qt::EnsureApplication();  // the toolkit resolves installed families and decodes images
  auto points = [](Units u) { return u * kPointsPerUnit; };
  cairo_surface_t* surface = cairo_pdf_surface_create(path::Native(file).string().c_str(),
                                                      points(pages[0].Width()), points(pages[0].Height()));
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> owned(surface, cairo_surface_destroy);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return false;
  SetMetadata(surface, CAIRO_PDF_METADATA_TITLE, info.title);
  SetMetadata(surface, CAIRO_PDF_METADATA_AUTHOR, info.author);
  SetMetadata(surface, CAIRO_PDF_METADATA_SUBJECT, info.subject);
  SetMetadata(surface, CAIRO_PDF_METADATA_KEYWORDS, info.keywords);
  SetMetadata(surface, CAIRO_PDF_METADATA_CREATOR, info.creator.empty() ? std::string("Kavrel") : info.creator);
  cairo_t* cr = cairo_create(surface);
  {
    PdfDrawing drawing(cr);
    for (const report::Page& page : pages) {
      cairo_pdf_surface_set_size(surface, points(page.Width()), points(page.Height()));
      drawing.Page(page);
      cairo_show_page(cr);
    }
  }
  const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  os::ShareWithFolder(path::Native(file).string());
  return drawn && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
}

}  // namespace kvl::report::qt
