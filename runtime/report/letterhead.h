// What printed documents put at the top and bottom of their pages: the
// company's logo and name (and a title) as the letterhead, and the footer
// line with the program's name, the run's date and time and the page
// number. Each document places them where its page has room for them.
//
// Namespace kvl::report.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "runtime/report/report.h"

namespace kvl::report {

// The logo (a picture file; blank prints none) at its natural size fitted
// into box, named "Logo".
Control& AddLogo(Band& band, Rect box, std::string path);

// The company's name under "s60", named "Company".
Control& AddCompany(Band& band, Rect at, std::string name, HAlign align);

struct Letterhead {
  std::string company, logo, title;
};

// Where the letterhead stands: the logo in its band, the company name and
// the title (under "s100", named "Title") in the page header.
struct LetterheadPlaces {
  Rect logo, company;
  HAlign align = HAlign::Centre;  // of the name and the title
  std::optional<Font> companyFont{};  // none: the header's
  std::optional<Rect> title{};        // none: no title line
};

// The logo, then the name, then the title when it has a place.
void AddLetterhead(Band& logoBand, Band& header, const Letterhead& text, const LetterheadPlaces& at);

// The labels and values of a heading box, one line 170 high each: a
// label 1100 wide in the label font, a value under its picture, named.
class LabelledLines {
 public:
  LabelledLines(Band& band, Font labelFont) : band_(band), labelFont_(std::move(labelFont)) {}
  void Label(Units x, Units y, const char* text) const;
  void Field(Units x, Units y, Units w, Value v, const char* picture, const char* name,
             HAlign align = HAlign::Left) const;

 private:
  Band& band_;
  Font labelFont_;
};

// Where the footer line's pieces stand, each 160 high on line y: the
// program's name (1200 wide at 0), "Fecha:" and the date, "Hora:" and the
// time (labels 500 wide, values 900), "Pag.:" (450) and the page number.
struct RunFooterPlaces {
  Units y = 150;
  Units dateLabel = 2400, date = 2900, timeLabel = 4200, time = 4700, pageLabel = 0, page = 0;
  Units pageWidth = 550;
  std::string datePicture = "D06";
  std::optional<Font> programFont{};  // none: the band's

  // Spread over a body `width` wide, the page number at its right end.
  static RunFooterPlaces Across(Units width, Units y);
  // Packed to the left, the page number ending at 6250.
  static RunFooterPlaces Packed(Units y);
};

// The footer line on a band already placed; the date ("RunDate", T3 for
// the time "RunTime") and the page number ("Page", N4) as named controls.
void AddRunFooter(Band& footer, const RunFooterPlaces& at, Getter date, Getter time);
// As above, the band in font and the program's name in its italic.
void AddRunFooter(Band& footer, RunFooterPlaces at, const Font& font, Getter date, Getter time);

}  // namespace kvl::report
