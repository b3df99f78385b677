/*
 * Turns finished report pages into one HTML text and writes it beside a folder with their
 * pictures. Each page gets an anchor and a navigation bar, then its body, either as absolutely
 * placed blocks or as a table of its texts. The small helpers at the top turn units, colours and
 * fonts into CSS. The anchors, the links and the page selector depend on the same 1-based "Page_"
 * names, and the picture folder's name must agree between the copying and the markup.
 */
#include "runtime/report/html.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>

#include "runtime/core/path.h"
#include "runtime/core/text.h"

namespace kvl::report {

namespace {


// Inches with three places: positions are thousandths of an inch.
std::string In(Units u) {
  char buf[32];
  // The sign is written apart from the digits because integer division would lose it: -50 gives 0
  // whole inches and prints as -0.050in, while 1500 prints as 1.500in.
  std::snprintf(buf, sizeof buf, "%s%d.%03din", u < 0 ? "-" : "", (u < 0 ? -u : u) / 1000,
                (u < 0 ? -u : u) % 1000);
  return buf;
}

std::string Css(Colour c) {
  char buf[16];
  // The mask keeps 24 bits, so the result has exactly six digits, padded with zeros: 0xFF becomes
  // #0000FF.
  std::snprintf(buf, sizeof buf, "#%06X", static_cast<unsigned>(c) & 0xFFFFFFu);
  return buf;
}

// Keeps what follows the last separator; a path without one comes back whole. WriteHtml and
// Positioned both use it, so the copied file and the src attribute carry the same name.
std::string FileName(std::string_view p) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < p.size(); ++i)
    if (path::IsSeparator(p[i])) start = i + 1;
  return std::string(p.substr(start));
}

std::string FontCss(const Font& f) {
  // The browser tries these families in order: the font the report asked for, the one
  // InstalledFamily gives for it, then a generic one.
  std::string s = "font-family:'" + text::EscapeMarkup(f.name) + "','" + text::EscapeMarkup(InstalledFamily(f.name)) +
                  "',sans-serif;font-size:" + std::to_string(f.size) + "pt;";
  if (f.weight >= 600) s += "font-weight:bold;";
  if (f.italic) s += "font-style:italic;";
  if (f.underline) s += "text-decoration:underline;";
  if (f.colour != kNoColour) s += "color:" + Css(f.colour) + ";";
  return s;
}

void Navigation(std::string& out, std::size_t page, std::size_t count) {
  // A link that is off becomes plain text, so the first page never points to page 0 nor the last
  // page past the end. On page 1 of 3, First and Prior are text, Next goes to 2 and Last to 3.
  auto link = [&](std::string_view caption, std::size_t to, bool on) {
    if (on)
      out += "<a href=\"#Page_" + std::to_string(to) + "\">" + std::string(caption) + "</a> ";
    else
      out += "<span>" + std::string(caption) + "</span> ";
  };
  out += "<div class=\"nav\">";
  link("First", 1, page != 1);
  link("Prior", page - 1, page > 1);
  link("Next", page + 1, page < count);
  link("Last", count, page != count);
  // Every page has its own selector, so the id carries the page number to stay unique in the
  // document. The button puts the chosen option's value in the address fragment, and that value
  // must equal an anchor's id.
  out += "<label>Select Page <select id=\"sel_" + std::to_string(page) + "\">";
  for (std::size_t i = 1; i <= count; ++i)
    out += "<option value=\"Page_" + std::to_string(i) + "\"" + (i == page ? " selected" : "") +
           ">" + std::to_string(i) + "</option>";
  out += "</select></label> <button type=\"button\" onclick=\"location.hash=document."
         "getElementById('sel_" + std::to_string(page) + "').value\">Load Page</button>";
  out += "</div>\n";
}

void Positioned(std::string& out, const Page& page, std::string_view images) {
  // This block is the origin of the coordinates below: the stylesheet makes it relative and its
  // items absolute. Items are written in page order, so later ones lie over earlier ones where
  // they overlap.
  out += "<div class=\"page\" style=\"width:" + In(page.Width()) + ";height:" +
         In(page.Height()) + "\">\n";
  for (const Item& item : page.Items()) {
    if (const auto* t = std::get_if<TextItem>(&item)) {
      // The text its alignment places, set in its box as the PDF sets it:
      // across and down by the alignments, cut by the box only when clipped.
      const std::string_view shown = AlignedText(*t);
      if (shown.empty()) continue;
      out += "<div class=\"t\" style=\"left:" + In(t->box.x) + ";top:" + In(t->box.y) +
             ";width:" + In(t->box.w) + ";height:" + In(t->box.h) + ";" + FontCss(t->font);
      // Left and top need no rule, since the stylesheet's flex box already starts there.
      if (t->align == HAlign::Centre) out += "justify-content:center;";
      if (t->align == HAlign::Right) out += "justify-content:flex-end;";
      if (t->valign == VAlign::Centre) out += "align-items:center;";
      if (t->valign == VAlign::Bottom) out += "align-items:flex-end;";
      // The stylesheet hides overflow for every placed item, so a text that is not clipped has to
      // lift that itself.
      if (!t->clip) out += "overflow:visible;";
      if (t->background != kNoColour) out += "background:" + Css(t->background) + ";";
      out += "\">" + text::EscapeMarkup(shown) + "</div>\n";
    } else if (const auto* b = std::get_if<BoxItem>(&item)) {
      out += "<div class=\"b\" style=\"left:" + In(b->box.x) + ";top:" + In(b->box.y) +
             ";width:" + In(b->box.w) + ";height:" + In(b->box.h) + ";";
      // A border of 0 draws none, and one without a colour is black. The stylesheet's border-box
      // sizing keeps the border inside the box's width and height.
      if (b->border > 0)
        out += "border:" + In(b->border) + " solid " +
               (b->colour == kNoColour ? std::string("#000000") : Css(b->colour)) + ";";
      if (b->fill != kNoColour) out += "background:" + Css(b->fill) + ";";
      out += "\"></div>\n";
    } else if (const auto* l = std::get_if<LineItem>(&item)) {
      const Units x = std::min(l->x1, l->x2), y = std::min(l->y1, l->y2);
      // The ends may come in either order, and the thickness is the least extent each way, or a
      // level line would have no height. From x 1000 to 200 with width 10, the block starts at
      // 0.200in, is 0.800in wide and 0.010in high.
      const Units w = std::max<Units>(std::abs(l->x2 - l->x1), l->width);
      const Units h = std::max<Units>(std::abs(l->y2 - l->y1), l->width);
      out += "<div class=\"b\" style=\"left:" + In(x) + ";top:" + In(y) + ";width:" + In(w) +
             ";height:" + In(h) + ";background:" +
             (l->colour == kNoColour ? std::string("#000000") : Css(l->colour)) + "\"></div>\n";
    } else if (const auto* i = std::get_if<ImageItem>(&item)) {
      out += "<img class=\"b\" alt=\"\" src=\"" + text::EscapeMarkup(std::string(images) + FileName(i->path)) +
             "\" style=\"left:" + In(i->box.x) + ";top:" + In(i->box.y) + ";width:" +
             In(i->box.w) + ";height:" + In(i->box.h) + "\">\n";
    }
  }
  out += "</div>\n";
}

// Only texts that show something enter the table; boxes, lines and pictures are left out. The map
// orders the rows from top to bottom by exact position, so texts whose tops differ by a single
// unit land in separate rows.
void Table(std::string& out, const Page& page) {
  // Rows by the top of the texts, cells left to right.
  std::map<Units, std::vector<const TextItem*>> rows;
  for (const Item& item : page.Items())
    if (const auto* t = std::get_if<TextItem>(&item); t && !AlignedText(*t).empty())
      rows[t->box.y].push_back(t);
  out += "<table class=\"page\">\n";
  for (auto& [y, cells] : rows) {
    // Texts with the same left edge keep the order they have on the page.
    std::stable_sort(cells.begin(), cells.end(),
                     [](const TextItem* a, const TextItem* b) { return a->box.x < b->box.x; });
    out += "<tr>";
    for (const TextItem* t : cells) {
      out += "<td style=\"" + FontCss(t->font);
      if (t->align == HAlign::Right) out += "text-align:right;";
      if (t->align == HAlign::Centre) out += "text-align:center;";
      out += "\">" + text::EscapeMarkup(AlignedText(*t)) + "</td>";
    }
    out += "</tr>\n";
  }
  out += "</table>\n";
}

}  // namespace

std::string PagesToHtml(const Pages& pages, const HtmlOptions& options,
                        std::string_view imageFolder) {
  std::string out =
      "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" +
      text::EscapeMarkup(options.title) +
      "</title>\n<style>\n.page{position:relative;margin:0 auto 0.2in auto;"
      "border:1px solid #888;background:#fff}\n.t,.b{position:absolute;overflow:hidden;"
      "white-space:pre;margin:0;box-sizing:border-box}\n.t{display:flex;align-items:flex-start}\n.nav{text-align:center;margin:0.1in}\n"
      "table.page{border:none}\n</style>\n</head>\n<body>\n";
  for (std::size_t i = 0; i < pages.size(); ++i) {
    // Navigation's links and selector point at this id, so both must count pages from 1.
    out += "<a id=\"Page_" + std::to_string(i + 1) + "\"></a>\n";
    Navigation(out, i + 1, pages.size());
    if (options.layout == HtmlLayout::Table)
      Table(out, pages[i]);
    else
      Positioned(out, pages[i], imageFolder);
  }
  out += "</body>\n</html>\n";
  return out;
}

bool WriteHtml(const Pages& pages, std::string_view file, const HtmlOptions& options) {
  const std::filesystem::path target = path::Native(file);
  if (target.empty()) return false;
  const std::filesystem::path images = target.parent_path() / "_Images";
  bool anyImage = false;
  for (const Page& p : pages)
    for (const Item& item : p.Items())
      if (const auto* i = std::get_if<ImageItem>(&item)) {
        // The folder is made at the first picture found, so a report without pictures creates
        // none.
        if (!anyImage) path::CreateFolder(images.string());
        anyImage = true;
        path::CopyFile(i->path, (images / FileName(i->path)).string(), true);
      }
  // Binary mode keeps line ends and UTF-8 bytes as built, and truncation replaces an earlier file.
  std::ofstream f(target, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  const std::string html = PagesToHtml(pages, options, "_Images/");
  f.write(html.data(), static_cast<std::streamsize>(html.size()));
  // Closing flushes what is still buffered, so the check must follow it to notice a disk that
  // fills up at the end.
  f.close();
  return !f.fail();
}

}  // namespace kvl::report
