#include "runtime/report/qt/page_render.h"

#include <cmath>

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QPrinterInfo>

#include "runtime/core/path.h"
#include "runtime/core/text.h"
#include "runtime/report/report.h"
#include "runtime/ui/qt/gui_thread.h"

namespace kvl::report::qt {

namespace {

using ui::qt::Q;
using ui::qt::S;

QColor Colour(Colour c, QColor fallback) {
  if (c == kNoColour) return fallback;
  return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

QFont ToQFont(const Font& f) {
  QFont font(Q(InstalledFamily(f.name)));
  font.setPointSizeF(f.size > 0 ? f.size : 10);
  font.setWeight(static_cast<QFont::Weight>(std::clamp(f.weight, 100, 900)));
  font.setItalic(f.italic);
  font.setUnderline(f.underline);
  return font;
}

// The metrics of a report font on a device of a thousand dots per inch: one
// dot a report unit. Needs a Qt application.
QFontMetricsF MetricsInUnits(const Font& f) {
  static const QImage device = [] {
    QImage image(1, 1, QImage::Format_ARGB32);
    image.setDotsPerMeterX(39370);
    image.setDotsPerMeterY(39370);
    return image;
  }();
  return QFontMetricsF(ToQFont(f), const_cast<QImage*>(&device));
}

QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

// Wrapped report texts are measured as this renderer draws them once a Qt
// application exists; before that the engine's estimate stands.
Units MeasuredWidth(const Font& f, std::string_view text) {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return EstimatedTextWidth(f, text);
  return static_cast<Units>(std::ceil(MetricsInUnits(f).horizontalAdvance(Utf8(text))));
}
Units MeasuredLineHeight(const Font& f) {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return EstimatedLineHeight(f);
  return static_cast<Units>(std::ceil(MetricsInUnits(f).height()));
}
[[maybe_unused]] const bool kMeasureInstalled = (SetTextMeasure(MeasuredWidth), SetLineMeasure(MeasuredLineHeight), true);

// The painter's font and pen, set only when a text needs another: each
// change is an operator in a PDF page and a font look-up on any device.
class TextPen {
 public:
  explicit TextPen(QPainter& p) : p_(p) {}

  void Use(const Font& f) {
    if (!hasFont_ || !(f == font_)) {
      p_.setFont(ToQFont(f));
      metrics_ = p_.fontMetrics();
      font_ = f;
      hasFont_ = true;
    }
    const QColor colour = Colour(f.colour, Qt::black);
    if (!hasColour_ || colour != colour_) {
      p_.setPen(colour);
      colour_ = colour;
      hasColour_ = true;
    }
  }
  const QFontMetricsF& Metrics() const { return metrics_; }
  // Pen and brush of lines and boxes leave the text's colour unknown.
  void Forget() { hasColour_ = false; }

 private:
  QPainter& p_;
  Font font_;
  bool hasFont_ = false;
  QColor colour_;
  bool hasColour_ = false;
  QFontMetricsF metrics_{QFont()};
};

// A single line placed in its box as Qt's aligned drawing places it, drawn
// at its baseline; clipped only where it does not fit its box.
void DrawText(QPainter& p, TextPen& pen, const TextItem& t, const QRectF& box) {
  pen.Use(t.font);
  const QFontMetricsF& m = pen.Metrics();
  const QString text = Utf8(AlignedText(t));
  const double width = m.horizontalAdvance(text);
  double x = box.x();
  if (t.align == HAlign::Right) x = box.right() - width;
  if (t.align == HAlign::Centre) x = box.x() + (box.width() - width) / 2;
  double top = box.y();
  if (t.valign == VAlign::Bottom) top = box.bottom() - m.height();
  if (t.valign == VAlign::Centre) top = box.y() + (box.height() - m.height()) / 2;
  const bool overflows = x < box.x() || x + width > box.right() || top < box.y() || top + m.height() > box.bottom();
  if (t.clip && overflows) {
    p.save();
    p.setClipRect(box);
    p.drawText(QPointF(x, top + m.ascent()), text);
    p.restore();
  } else {
    p.drawText(QPointF(x, top + m.ascent()), text);
  }
}

// Draws one page; dpi is the device's resolution, (0, 0) its top left.
void Paint(QPainter& p, const Page& page, double dpi) {
  auto px = [dpi](Units u) { return u * dpi / 1000.0; };
  auto rect = [&](const Rect& r) { return QRectF(px(r.x), px(r.y), px(r.w), px(r.h)); };
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  TextPen pen(p);
  for (const Item& item : page.Items()) {
    if (const auto* t = std::get_if<TextItem>(&item)) {
      if (t->text.empty()) continue;
      const QRectF box = rect(t->box);
      if (t->background != kNoColour) p.fillRect(box, Colour(t->background, Qt::white));
      DrawText(p, pen, *t, box);
    } else if (const auto* l = std::get_if<LineItem>(&item)) {
      QPen line(Colour(l->colour, Qt::black));
      line.setWidthF(std::max(px(l->width), 0.5));
      p.setPen(line);
      pen.Forget();
      p.drawLine(QPointF(px(l->x1), px(l->y1)), QPointF(px(l->x2), px(l->y2)));
    } else if (const auto* b = std::get_if<BoxItem>(&item)) {
      const QRectF box = rect(b->box);
      p.save();
      pen.Forget();
      if (b->border > 0) {
        QPen border(Colour(b->colour, Qt::black));
        border.setWidthF(std::max(px(b->border), 0.5));
        p.setPen(border);
      } else {
        p.setPen(Qt::NoPen);
      }
      p.setBrush(b->fill == kNoColour ? QBrush(Qt::NoBrush) : QBrush(Colour(b->fill, Qt::white)));
      if (b->rounded)
        p.drawEllipse(box);
      else
        p.drawRect(box);
      p.restore();
    } else if (const auto* i = std::get_if<ImageItem>(&item)) {
      if (i->path.empty()) continue;
      const QImage image(Q(path::Resolve(i->path).string()));
      if (!image.isNull()) p.drawImage(rect(i->box), image);
    }
  }
}

QPageSize SizeOf(const Page& page) {
  return QPageSize(QSizeF(page.Size().width / 1000.0, page.Size().height / 1000.0),
                   QPageSize::Inch, QString(), QPageSize::ExactMatch);
}

QPageLayout::Orientation OrientationOf(const Page& page) {
  return page.GetOrientation() == Orientation::Landscape ? QPageLayout::Landscape
                                                         : QPageLayout::Portrait;
}

// Draws pages on a paged device that is already sized for the first one.
template <class Device>
bool PaintPages(Device& device, const Pages& pages) {
  QPainter p;
  if (!p.begin(&device)) return false;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (i > 0) {
      device.setPageLayout(QPageLayout(SizeOf(pages[i]), OrientationOf(pages[i]), QMarginsF()));
      if (!device.newPage()) return false;
    }
    Paint(p, pages[i], device.resolution());
  }
  return p.end();
}


class QtPrinter : public PrinterDevice {
 public:
  QtPrinter(std::string name, std::string output) : name_(std::move(name)), output_(std::move(output)) {}

  bool SupportsCopies() const override {
    ui::qt::EnsureApplication();
    QPrinter printer;
    Setup(printer);
    return printer.supportsMultipleCopies();
  }
  int Copies() const override { return copies_; }
  void SetCopies(int n) override { copies_ = n > 0 ? n : 1; }
  std::string Name() const override {
    if (!output_.empty()) return output_;
    if (!name_.empty()) return name_;
    ui::qt::EnsureApplication();
    return S(QPrinterInfo::defaultPrinterName());
  }
  std::string FailureReason() const override { return failure_; }

  bool PrintJob(const Pages& pages, int copies, const std::string& jobName) override {
    failure_.clear();
    if (pages.empty()) return false;
    ui::qt::EnsureApplication();
    QPrinter printer(QPrinter::HighResolution);
    Setup(printer);
    // A printer that is not there is told by name, before the toolkit
    // refuses to begin without a word.
    if (output_.empty()) {
      const QStringList installed = QPrinterInfo::availablePrinterNames();
      if (installed.isEmpty()) {
        failure_ = "no hay ninguna impresora instalada en este equipo";
        return false;
      }
      if (!name_.empty() && !installed.contains(Q(name_))) {
        failure_ = "la impresora no está instalada en este equipo";
        return false;
      }
    }
    if (!printer.isValid()) {
      failure_ = "la impresora no está disponible";
      return false;
    }
    printer.setDocName(Q(jobName));
    printer.setFullPage(true);
    printer.setCopyCount(copies > 0 ? copies : 1);
    printer.setPageLayout(QPageLayout(SizeOf(pages[0]), OrientationOf(pages[0]), QMarginsF()));
    if (PaintPages(printer, pages)) return true;
    failure_ = output_.empty() ? "la impresora no aceptó el trabajo" : "no se pudo escribir el archivo";
    return false;
  }

 private:
  void Setup(QPrinter& printer) const {
    if (!output_.empty()) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(Q(path::Native(output_).string()));
    } else if (!name_.empty()) {
      printer.setPrinterName(Q(name_));
    }
  }

  std::string name_, output_;
  std::string failure_;
  int copies_ = 1;
};

}  // namespace

namespace {

QImage Draw(const Page& page, int dpi) {
  ui::qt::EnsureApplication();
  if (dpi <= 0) dpi = 96;
  const int w = static_cast<int>(static_cast<long long>(page.Width()) * dpi / 1000);
  const int h = static_cast<int>(static_cast<long long>(page.Height()) * dpi / 1000);
  QImage image(std::max(w, 1), std::max(h, 1), QImage::Format_ARGB32);
  const int perMetre = static_cast<int>(dpi / 0.0254 + 0.5);
  image.setDotsPerMeterX(perMetre);
  image.setDotsPerMeterY(perMetre);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    Paint(p, page, dpi);
  }
  return image;
}

}  // namespace

namespace {

// Where the letters of a text fall on the page: Qt places the text drawn
// (AlignedText), blanks and all, by its alignment; the letters are what
// lies between the blanks that start and end it. A clipped text is cut to
// its box.
struct Ink {
  QRectF letters;  // the text's letters, one line high
  QRectF shown;    // what of them the page shows
};

Ink InkOf(const TextItem& t) {
  const QFontMetricsF metrics = MetricsInUnits(t.font);
  const QString all = Utf8(AlignedText(t));
  qsizetype end = all.size();
  while (end > 0 && all[end - 1].isSpace()) --end;
  qsizetype start = 0;
  while (start < end && all[start].isSpace()) ++start;
  const double placed = metrics.horizontalAdvance(all);
  const double lead = metrics.horizontalAdvance(all.left(start));
  const double letters = metrics.horizontalAdvance(all.mid(start, end - start));
  double x = t.box.x;
  if (t.align == HAlign::Right) x = t.box.Right() - placed;
  if (t.align == HAlign::Centre) x = t.box.x + (t.box.w - placed) / 2;
  const double h = metrics.height();
  double y = t.box.y;
  if (t.valign == VAlign::Bottom) y = t.box.Bottom() - h;
  if (t.valign == VAlign::Centre) y = t.box.y + (t.box.h - h) / 2;
  Ink ink;
  ink.letters = QRectF(x + lead, y, letters, h);
  const QRectF box(t.box.x, t.box.y, t.box.w, t.box.h);
  ink.shown = t.clip ? ink.letters.intersected(box) : ink.letters;
  return ink;
}

std::string Measures(const QRectF& r) {
  auto n = [](double v) { return std::to_string(static_cast<long long>(std::lround(v))); };
  return "x " + n(r.x()) + " to " + n(r.right()) + ", y " + n(r.y()) + " to " + n(r.bottom());
}

}  // namespace

void MeasureTextsAsDrawn() { ui::qt::EnsureApplication(); }

namespace {

// A byte of UTF-8 that starts no whole character: what is left of a text
// cut by bytes.
bool CutInsideACharacter(std::string_view s) {
  for (std::size_t i = 0; i < s.size(); i += text::CharLen(s, i))
    if (static_cast<unsigned char>(s[i]) >= 0x80 && text::CharLen(s, i) == 1) return true;
  return false;
}

}  // namespace

std::vector<TextFitFault> TextFitFaults(const Pages& pages) {
  ui::qt::EnsureApplication();
  // Measures are rounded to report units: half a unit either way is no fault.
  constexpr double kSlack = 0.5;
  std::vector<TextFitFault> faults;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    std::vector<std::pair<const TextItem*, Ink>> texts;
    for (const Item& item : pages[p].Items()) {
      const auto* t = std::get_if<TextItem>(&item);
      if (t == nullptr || text::Clip(text::TrimLeft(t->text)).empty()) continue;
      if (CutInsideACharacter(t->text)) faults.push_back({p + 1, t->text, "holds a character cut in two"});
      const Ink ink = InkOf(*t);
      const std::string box = "box x " + std::to_string(t->box.x) + " to " + std::to_string(t->box.Right()) +
                              ", y " + std::to_string(t->box.y) + " to " + std::to_string(t->box.Bottom());
      if (ink.letters.left() < t->box.x - kSlack || ink.letters.right() > t->box.Right() + kSlack)
        faults.push_back({p + 1, t->text, "wider than its box: letters " + Measures(ink.letters) + ", " + box});
      if (ink.letters.top() < t->box.y - kSlack || ink.letters.bottom() > t->box.Bottom() + kSlack)
        faults.push_back({p + 1, t->text, "a line is higher than its box: letters " + Measures(ink.letters) + ", " + box});
      texts.emplace_back(t, ink);
    }
    for (std::size_t i = 0; i < texts.size(); ++i)
      for (std::size_t j = i + 1; j < texts.size(); ++j) {
        const QRectF both = texts[i].second.shown.intersected(texts[j].second.shown);
        // Lines may stand closer than their height by a tenth of it: that
        // edge of a line is the room for accents and descenders, which do
        // not meet there.
        const double lines = std::min(texts[i].second.letters.height(), texts[j].second.letters.height());
        if (both.width() > kSlack && both.height() > std::max(kSlack, lines / 10)) {
          faults.push_back({p + 1, texts[i].first->text,
                            "covers \"" + texts[j].first->text + "\" at " + Measures(both)});
          continue;
        }
        // Texts of one line read as one word when less than half a blank
        // apart.
        const QRectF &a = texts[i].second.shown, &b = texts[j].second.shown;
        const double sameLine = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
        const double gap = std::max(a.left(), b.left()) - std::min(a.right(), b.right());
        const double blank = std::min(MetricsInUnits(texts[i].first->font).horizontalAdvance(QLatin1Char(' ')),
                                      MetricsInUnits(texts[j].first->font).horizontalAdvance(QLatin1Char(' ')));
        if (sameLine > lines / 2 && gap >= -kSlack && gap < blank / 2)
          faults.push_back({p + 1, texts[i].first->text,
                            "runs into \"" + texts[j].first->text + "\": " +
                                std::to_string(static_cast<long long>(std::lround(gap))) + " apart, half a blank is " +
                                std::to_string(static_cast<long long>(std::lround(blank / 2)))});
      }
  }
  return faults;
}

Raster RenderPage(const Page& page, int dpi) {
  const QImage image = Draw(page, dpi);
  Raster r;
  r.width = image.width();
  r.height = image.height();
  r.pixels.reserve(static_cast<std::size_t>(r.width) * r.height);
  for (int y = 0; y < r.height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < r.width; ++x) r.pixels.push_back(line[x] & 0xFFFFFFu);
  }
  return r;
}

bool WritePng(const Page& page, const std::string& file, int dpi) {
  return Draw(page, dpi <= 0 ? 96 : dpi).save(Q(path::Native(file).string()), "PNG");
}

std::unique_ptr<PrinterDevice> MakePrinter(const std::string& printerName,
                                           const std::string& outputFile) {
  return std::make_unique<QtPrinter>(printerName, outputFile);
}

void InstallOffscreenReportOutputs() {
  if (QCoreApplication::instance() == nullptr) qputenv("QT_QPA_PLATFORM", "offscreen");
  MeasureTextsAsDrawn();
  SetPdfFactory([](const DocumentInfo& info) -> std::unique_ptr<FileGenerator> {
    return std::make_unique<PDFReportGenerator>(info);
  });
  SetPagePictureWriter([](const Page& page, const std::string& file, int dpi) { return WritePng(page, file, dpi); });
}

void InstallReportOutputs() {
  SetPrinterFactory([] { return MakePrinter(DefaultPrinterName()); });
  SetPdfFactory([](const DocumentInfo& info) -> std::unique_ptr<FileGenerator> {
    return std::make_unique<PDFReportGenerator>(info);
  });
  SetPagePictureWriter([](const Page& page, const std::string& file, int dpi) {
    return WritePng(page, file, dpi);
  });
}

}  // namespace kvl::report::qt
