/*
 * Adds the standard parts of a report to its bands: logo, company and title at the head, labelled
 * fields, and a footer with date, time and page. The places structures say where things go, and
 * the functions turn them into controls. Most of the controls that show values get a name by which
 * a report can find and adjust them later.
 */
#include "runtime/report/letterhead.h"

#include <utility>

namespace kvl::report {

Control& AddLogo(Band& band, Rect box, std::string path) {
  Control logo = Control::Img(box, Fixed(Value(std::move(path))));
  // The limit for the picture is the size of the box itself.
  logo.fitInto = Size{box.w, box.h};
  return band.Add(std::move(logo)).Named("Logo");
}

Control& AddCompany(Band& band, Rect at, std::string name, HAlign align) {
  return band.Add(Control::Str(at, Fixed(Value(std::move(name))), "s60", align)).Named("Company");
}

void AddLetterhead(Band& logoBand, Band& header, const Letterhead& text, const LetterheadPlaces& at) {
  AddLogo(logoBand, at.logo, text.logo);
  Control& company = AddCompany(header, at.company, text.company, at.align);
  if (at.companyFont) company.WithFont(*at.companyFont);
  // Without a place for the title none is printed, even when the letterhead has a title text.
  if (at.title) header.Add(Control::Str(*at.title, Fixed(Value(text.title)), "s100", at.align)).Named("Title");
}

void LabelledLines::Label(Units x, Units y, const char* text) const {
  band_.Add(Control::Txt({x, y, 1100, 170}, text)).WithFont(labelFont_);
}

void LabelledLines::Field(Units x, Units y, Units w, Value v, const char* picture, const char* name,
                          HAlign align) const {
  band_.Add(Control::Str({x, y, w, 170}, Fixed(std::move(v)), picture, align)).Named(name);
}

RunFooterPlaces RunFooterPlaces::Across(Units width, Units y) {
  RunFooterPlaces p;
  p.y = y;
  // The page part is measured from the right edge: a width of 7500 puts the label at 6500 and the
  // number at 6950.
  p.pageLabel = width - 1000;
  p.page = width - 550;
  return p;
}

RunFooterPlaces RunFooterPlaces::Packed(Units y) {
  RunFooterPlaces p;
  p.y = y;
  p.dateLabel = 1900;
  p.date = 2400;
  p.timeLabel = 3600;
  p.time = 4100;
  p.pageLabel = 5300;
  p.page = 5750;
  p.pageWidth = 500;
  return p;
}

void AddRunFooter(Band& footer, const RunFooterPlaces& at, Getter date, Getter time) {
  const Units y = at.y;
  Control& program = footer.Add(Control::Txt({0, y, 1200, 160}, "Kavrel"));
  if (at.programFont) program.WithFont(*at.programFont);
  footer.Add(Control::Txt({at.dateLabel, y, 500, 160}, "Fecha:"));
  footer.Add(Control::Str({at.date, y, 900, 160}, std::move(date), at.datePicture)).Named("RunDate");
  footer.Add(Control::Txt({at.timeLabel, y, 500, 160}, "Hora:"));
  footer.Add(Control::Str({at.time, y, 900, 160}, std::move(time), "T3")).Named("RunTime");
  footer.Add(Control::Txt({at.pageLabel, y, 450, 160}, "Pag.:"));
  footer.Add(Control::PageNo({at.page, y, at.pageWidth, 160}, "N4", HAlign::Right)).Named("Page");
}

void AddRunFooter(Band& footer, RunFooterPlaces at, const Font& font, Getter date, Getter time) {
  footer.SetFont(font);
  Font italic = font;
  italic.italic = true;
  // The places are taken by value, so this replaces the program font in the copy only. The band's
  // font serves the other controls.
  at.programFont = italic;
  AddRunFooter(footer, at, std::move(date), std::move(time));
}

}  // namespace kvl::report
