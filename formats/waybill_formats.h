// The waybill layouts printed by FormatoRemCartaPorte (a waybill remission
// on plain paper, with its heading, legends, frame and the company logo
// fitted into 800 × 800) and FormatoCartaPorte (the same values alone, for
// stationery with the form printed on it). Both register as formats of the
// print run under those names.
//
// Namespace kvl::formats.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "formats/format_frame.h"

namespace kvl::formats {

const FormatLayout& RemCartaPorteLayout();
const FormatLayout& CartaPorteLayout();

// The pieces every waybill layout, electronic or not, is built of.

// The page: landscape, the body, the font and the page footing's place; on
// plain paper also the page heading's place and the page form with the logo.
void WaybillPage(FormatLayout& l);
void PlainPaperWaybillPage(FormatLayout& l);

// The box at the right of the page heading: its frame and line, the series
// and the folio in that font (the folio right-aligned in folioWidth).
void AppendFolioBox(std::vector<Item>& items, const report::Font& font, report::Units folioWidth);

// The document heading's frame with the place and date of issue, the line
// under it, the middle divider, origin and destination.
std::vector<Item> IssuePlaceAndRoute();
// Captions at the left of each half of the heading, and fields after them.
void AppendSideCaptions(std::vector<Item>& items, std::string left, std::string right, report::Units y);
// indent moves both fields right, past a long caption.
// The pick-up and delivery places start past "SE ENTREGARA EN:".
inline constexpr report::Units kPastPlaceCaption = 100;
void AppendSideFields(std::vector<Item>& items, ItemValue left, ItemValue right, const std::string& picture,
                      report::Units y, report::Units indent = 0);

// The band of unit rate, declared value and payment terms under the parties.
struct ChargeTermsPlaces {
  report::Units line = 0;           // the line over it; its divider starts just under
  report::Units dividerHeight = 0;
  report::Units unitCaption = 0;    // "VALOR UNITARIO O CUOTA"
  report::Units values = 0;         // the values and their captions
  report::Units perTon = 0, split = 0;  // the two lines under the first caption
  std::optional<report::Font> font;     // none: the band's
};
void AppendChargeTerms(std::vector<Item>& items, const ChargeTermsPlaces& places);

// Adds the frame, lines and captions over the goods columns.
void AppendGoodsColumnHeadings(std::vector<Item>& items);

// A goods row: quantity, unit, description, the weight, volume and estimated
// weight as the queue formatted them, the concept and its amount.
struct GoodsRowPlaces {
  std::string description;  // its picture
  report::Units descriptionX = 0, descriptionWidth = 0;
  report::Units figuresWidth = 0;
  std::string amount;  // its picture
};
std::vector<Item> GoodsRow(const GoodsRowPlaces& places);

// The footing's box: the amount in words, subtotal, VAT, withholding and
// total beside it; under them the unit, receipt and driver captions with the
// driver's name and the consignee's signature line.
struct AmountsPlaces {
  report::Units frameTop = 0, frameHeight = 0;
  report::Units amountsDivider = 0;  // the divider's height beside the amounts
  report::Units crewDividers = 0;    // the dividers' height under them
  report::Units vatCaptionX = 0;
};
std::vector<Item> WaybillAmountsAndCrew(const AmountsPlaces& places);

}  // namespace kvl::formats
