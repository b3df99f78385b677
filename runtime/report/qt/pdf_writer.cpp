// PDF files of page models, drawn with cairo: its PDF surface writes a text
// report about four times faster than the toolkit's engine, embeds subsets of
// the installed fonts and keeps every Spanish letter searchable. Images are
// still decoded by the toolkit, which reads every format a logo comes in.
#include <cairo/cairo-pdf.h>
#include <cairo/cairo.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "runtime/core/path.h"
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
// such text is drawn with the replacement character instead.
bool ValidUtf8(std::string_view s) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = byte(i);
    if (c < 0x80) {
      ++i;
      continue;
    }
    // The first continuation byte's range rules out overlong forms,
    // surrogates and code points past U+10FFFF.
    int more = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) more = 1;
    else if (c >= 0xE0 && c <= 0xEF) more = 2, low = c == 0xE0 ? 0xA0 : 0x80, high = c == 0xED ? 0x9F : 0xBF;
    else if (c >= 0xF0 && c <= 0xF4) more = 3, low = c == 0xF0 ? 0x90 : 0x80, high = c == 0xF4 ? 0x8F : 0xBF;
    else return false;
    if (i + more >= s.size()) return false;
    if (byte(i + 1) < low || byte(i + 1) > high) return false;
    for (int k = 2; k <= more; ++k)
      if ((byte(i + k) & 0xC0) != 0x80) return false;
    i += static_cast<std::size_t>(more) + 1;
  }
  return true;
}
std::string Drawable(std::string_view s) {
  std::string text(s);
  text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
  if (ValidUtf8(text)) return text;
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toStdString();
}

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
    hasFont_ = false;
    for (const Item& item : page.Items()) {
      if (const auto* t = std::get_if<TextItem>(&item))
        Text(*t);
      else if (const auto* l = std::get_if<LineItem>(&item))
        Line(*l);
      else if (const auto* b = std::get_if<BoxItem>(&item))
        Box(*b);
      else if (const auto* i = std::get_if<ImageItem>(&item))
        Image(*i);
    }
    cairo_restore(cr_);
  }

 private:
  void Colour(report::Colour c, report::Colour fallback) {
    const Rgb rgb = ToRgb(c, fallback);
    cairo_set_source_rgb(cr_, rgb.r, rgb.g, rgb.b);
  }

  void Use(const Font& f) {
    if (hasFont_ && f.name == font_.name && f.size == font_.size && f.weight == font_.weight &&
        f.italic == font_.italic)
      return;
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
    cairo_font_extents(cr_, &extents_);
    scaled_ = cairo_get_scaled_font(cr_);
    font_ = f;
    hasFont_ = true;
  }

  // Placed in its box as the screen places it, at its baseline; clipped only
  // where it does not fit.
  void Text(const TextItem& t) {
    if (t.text.empty()) return;
    if (t.background != kNoColour) {
      Colour(t.background, kWhite);
      cairo_rectangle(cr_, t.box.x, t.box.y, t.box.w, t.box.h);
      cairo_fill(cr_);
    }
    Use(t.font);
    const std::string text = Drawable(AlignedText(t));
    // The text becomes glyphs once: their advance places it, then they are
    // drawn where it fell, with the text they stand for.
    cairo_glyph_t* glyphs = nullptr;
    int glyphCount = 0;
    cairo_text_cluster_t* clusters = nullptr;
    int clusterCount = 0;
    cairo_text_cluster_flags_t flags{};
    if (cairo_scaled_font_text_to_glyphs(scaled_, 0, 0, text.data(), static_cast<int>(text.size()), &glyphs,
                                         &glyphCount, &clusters, &clusterCount, &flags) != CAIRO_STATUS_SUCCESS)
      return;
    double width = 0;
    if (glyphCount > 0) {
      cairo_text_extents_t last;
      cairo_scaled_font_glyph_extents(scaled_, &glyphs[glyphCount - 1], 1, &last);
      width = glyphs[glyphCount - 1].x + last.x_advance;
    }
    // The page was laid out with the screen's kerned widths; a text that
    // comes out a little wider here closes up its letters to fit, rather than
    // losing its last one to the clip.
    if (t.clip && width > t.box.w && width <= t.box.w * kMostCloseUp) {
      const double factor = t.box.w / width;
      for (int g = 0; g < glyphCount; ++g) glyphs[g].x *= factor;
      width = t.box.w;
    }
    const double height = extents_.ascent + extents_.descent;
    double x = t.box.x;
    if (t.align == HAlign::Right) x = t.box.Right() - width;
    if (t.align == HAlign::Centre) x = t.box.x + (t.box.w - width) / 2;
    double top = t.box.y;
    if (t.valign == VAlign::Bottom) top = t.box.Bottom() - height;
    if (t.valign == VAlign::Centre) top = t.box.y + (t.box.h - height) / 2;
    const bool overflows =
        x < t.box.x || x + width > t.box.Right() || top < t.box.y || top + height > t.box.Bottom();
    const bool clip = t.clip && overflows;
    if (clip) {
      cairo_save(cr_);
      cairo_rectangle(cr_, t.box.x, t.box.y, t.box.w, t.box.h);
      cairo_clip(cr_);
    }
    Colour(t.font.colour, kBlack);
    const double baseline = top + extents_.ascent;
    for (int g = 0; g < glyphCount; ++g) {
      glyphs[g].x += x;
      glyphs[g].y += baseline;
    }
    cairo_show_text_glyphs(cr_, text.data(), static_cast<int>(text.size()), glyphs, glyphCount, clusters,
                           clusterCount, flags);
    cairo_glyph_free(glyphs);
    cairo_text_cluster_free(clusters);
    if (t.font.underline) {
      const double size = (t.font.size > 0 ? t.font.size : 10) * kUnitsPerPoint;
      cairo_set_line_width(cr_, std::max(size / 16, kThinnest));
      cairo_move_to(cr_, x, baseline + size / 9);
      cairo_line_to(cr_, x + width, baseline + size / 9);
      cairo_stroke(cr_);
    }
    if (clip) cairo_restore(cr_);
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
  Font font_;
  bool hasFont_ = false;
  cairo_font_extents_t extents_{};
  cairo_scaled_font_t* scaled_ = nullptr;  // the context's, valid while its font stands
};

void SetMetadata(cairo_surface_t* surface, cairo_pdf_metadata_t what, const std::string& value) {
  if (!value.empty()) cairo_pdf_surface_set_metadata(surface, what, Drawable(value).c_str());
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
  return drawn && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
}

}  // namespace kvl::report::qt
