// The two waybill layouts outside the electronic formats: the remission on
// plain paper (heading, legends, frame and logo) and the fields alone for
// stationery that has the form printed.
#include "formats/waybill_formats.h"

#include "formats/format_frame.h"

namespace kvl::formats {

namespace {

using report::HAlign;

constexpr HAlign kRight = HAlign::Right, kCentre = HAlign::Centre, kLeft = HAlign::Left;

// The weight, volume and estimated weight are texts the queue formatted
// already.
Item TextColumn(ItemValue value, report::Units x, report::Units y) { return Preformatted(std::move(value), x, y, 830); }

// Starts from the plain-paper page, then joins the shared pieces with the places that belong to
// this layout. The page helper comes first because it assigns the band positions and replaces the
// items of pageForm.
FormatLayout Remission() {
  FormatLayout l;
  l.name = "FormatoRemCartaPorte";
  PlainPaperWaybillPage(l);
  const report::Font big = Trebuchet(12, true);

  l.pageHeader.font = Trebuchet(10, true);
  // The centred lines share x 1490 and width 7094, so they have one axis at 5037. "REMISION"
  // stands apart, in the upper half of the folio box added next.
  l.pageHeader.items = {
      Field(CompanyName(), "s60", 1490, 31, 7094, kCentre, big),
      Caption("REMISION", 9010, 219, 0, kLeft, big),
      Field(Encab(1), "s100", 1490, 260, 7094, kCentre),
      Field(Encab(2), "s100", 1490, 427, 7094, kCentre),
      Field(Encab(3), "s100", 1490, 594, 7094, kCentre),
  };
  AppendFolioBox(l.pageHeader.items, big, 700);

  l.documentHeader.font = Trebuchet(8);
  l.documentHeader.items = IssuePlaceAndRoute();
  // A reference to the vector itself, not to its elements, so it stays valid when the appends
  // below make the vector grow.
  std::vector<Item>& head = l.documentHeader.items;
  AppendSideCaptions(head, "REMITENTE:", "DESTINATARIO:", 573);
  AppendSideFields(head, Q(&DocumentValues::QREMITENTE), Q(&DocumentValues::QDESTINATARIO), "s40", 573);
  AppendSideCaptions(head, "R.F.C.:", "R.F.C.:", 760);
  AppendSideFields(head, Q(&DocumentValues::QORIGENRFC), Q(&DocumentValues::QDESTINORFC), "s20", 760);
  AppendSideCaptions(head, "DOMICILIO:", "DOMICILIO:", 948);
  AppendSideFields(head, Q(&DocumentValues::QORIGENDOMICILIO), Q(&DocumentValues::QDESTINODOMICILIO), "s40", 948);
  AppendSideCaptions(head, "SE RECOGERA EN:", "SE ENTREGARA EN:", 1135);
  // These captions are longer than those above, so both values are moved right by
  // kPastPlaceCaption to clear them.
  AppendSideFields(head, Q(&DocumentValues::QRECOGEREN), Q(&DocumentValues::QENTREGAREN), "s40", 1135, kPastPlaceCaption);
  // The divider starts 10 below the line and ends at 1344 + 10 + 479 = 1833, inside the frame from
  // IssuePlaceAndRoute, which ends at 73 + 1792 = 1865.
  AppendChargeTerms(head, {.line = 1344, .dividerHeight = 479, .unitCaption = 1396, .values = 1510, .perTon = 1531,
                           .split = 1656, .font = std::nullopt});
  AppendGoodsColumnHeadings(head);

  l.detail.font = Trebuchet(8);
  // The description ends at 1969 + 2850 = 4819, just before the weight column at 4844.
  l.detail.items = GoodsRow({.description = "s50", .descriptionX = 1969, .descriptionWidth = 2850,
                             .figuresWidth = 830, .amount = "n-14.2"});

  // The band ends at 6000 + 2000 = 8000, where the page footer set by WaybillPage begins. A change
  // of either value calls for a look at the other.
  l.documentFooter.at = {500, 6000, 10396, 2000};
  l.documentFooter.font = Trebuchet(8);
  l.documentFooter.items = WaybillAmountsAndCrew(
      {.frameTop = 135, .frameHeight = 1800, .amountsDivider = 850, .crewDividers = 950, .vatCaptionX = 7573});
  // The shared block has the caption "UNIDAD:" but not its value, which is added here at 1365,
  // level with the operator. The signature caption goes just under the line at 1615.
  l.documentFooter.items.insert(l.documentFooter.items.end(),
                                {Field(Q(&DocumentValues::QUNIDAD), "s30", 177, 1365), Caption("FIRMA DEL DESTINATARIO", 4000, 1646)});
  return l;
}

// Holds values alone, with no caption, line, frame or logo, because the paper already has them.
// The coordinates must therefore follow the printed form and not the plain-paper layout, from
// which they differ in many places.
FormatLayout Stationery() {
  FormatLayout l;
  l.name = "FormatoCartaPorte";
  WaybillPage(l);
  // WaybillPage leaves these two bands unset, so they are placed here. The page header has no
  // height and the form no items.
  l.pageHeader.at = {500, 500, 9990, 0};
  l.pageForm.at = {500, 500, 10208, 7750};

  l.documentHeader.at.h = 2240;
  l.documentHeader.font = Trebuchet(8);
  l.documentHeader.items = {
      Field(Q(&QFACTURA::QTDOCTO), "s4", 8635, 31),
      Field(Q(&QFACTURA::QFOLIO), "n_6", 8927, 31, 0, kRight),
      Field(Q(&DocumentValues::QEXPEDICION), "s40", 2469, 448),
      Field(Q(&DocumentValues::QDIA), "s2", 5542, 448),
      Field(Q(&DocumentValues::QMES), "s20", 6531, 448),
      Field(Q(&DocumentValues::QANIO), "s4", 9052, 448),
      Field(Q(&DocumentValues::QORIGEN), "s40", 1198, 646),
      Field(Q(&DocumentValues::QDESTINO), "s40", 6406, 656),
      Field(Q(&DocumentValues::QREMITENTE), "s40", 1198, 833),
      Field(Q(&DocumentValues::QDESTINATARIO), "s40", 6406, 833),
      Field(Q(&DocumentValues::QORIGENRFC), "s20", 1198, 1021),
      Field(Q(&DocumentValues::QDESTINORFC), "s20", 6406, 1021),
      Field(Q(&DocumentValues::QORIGENDOMICILIO), "s50", 1198, 1208),
      Field(Q(&DocumentValues::QDESTINODOMICILIO), "s50", 6406, 1208),
      Field(Q(&DocumentValues::QRECOGEREN), "s40", 1635, 1396),
      Field(Q(&DocumentValues::QENTREGAREN), "s40", 6844, 1396),
      Field(Q(&DocumentValues::QCUOTATON), "n-14.2b", 1635, 1719),
      Field(Q(&DocumentValues::QVALORDECLARA), "n-14.2b", 4427, 1719),
      Field(Q(&DocumentValues::QCONDICIONES), "s30", 7542, 1719),
  };

  // The rows of the printed form: nine between the heading and the footing.
  l.detail.at.h = 144;
  l.detail.font = Trebuchet(8);
  // The values sit at y 52 in a row 144 high, lower than the 21 of GoodsRow. There is no QCONCEPTO
  // column here, and the figures have x values of their own, which is why GoodsRow is not used.
  l.detail.items = {
      Field(Q(&QFACTURA::QCANTIDAD), "n-14.3B", 146, 52, 0, kRight),
      Field(Q(&QFACTURA::QUDEM), "s8", 1083, 52),
      Field(Q(&QFACTURA::QDESCRIPCION), "s50", 1969, 52, 2850),
      TextColumn(Q(&QFACTURA::QPESO), 4844, 52),
      TextColumn(Q(&QFACTURA::QVOLUMEN), 5625, 52),
      TextColumn(Q(&QFACTURA::QPESOEST), 6375, 52),
      Field(Q(&QFACTURA::QIMPORTE), "n-14.2", 8969, 52, 0, kRight),
  };

  // The top follows from the rows above: the body starts at 1333, the heading adds 2240 and nine
  // rows of 144 add 1296, which ends at 4869, just above 4885. A tenth row would reach 5013.
  // Heading height, row height and this value must be changed together.
  l.documentFooter.at = {500, 4885, 10396, 3115};
  l.documentFooter.font = Trebuchet(8);
  l.documentFooter.items = {
      Field(Q(&DocumentValues::QSUBCARTA), "n-14.2", 8958, 21, 0, kRight),
      Field(Q(&DocumentValues::QIVA), "n-14.2", 8958, 219, 0, kRight),
      Field(Q(&DocumentValues::QRETENCION), "n-14.2", 8958, 604, 0, kRight),
      Field(Q(&DocumentValues::QTOTAL), "n-14.2", 8958, 875, 0, kRight),
      Wrapped(Q(&DocumentValues::QCANTLETRA), 2479, 1292, 5260, 156),
      Field(Q(&DocumentValues::QUNIDAD), "s30", 2479, 1875),
      Field(Q(&DocumentValues::QOPERADOR), "s30", 7021, 1875),
  };
  return l;
}

// Both layouts are built on the first call, whichever one is asked for, and are then shared
// unchanged. The references returned stay valid while the program runs.
const FormatLayout& Layout(bool stationery) {
  static const FormatLayout remission = Remission(), fields = Stationery();
  return stationery ? fields : remission;
}

// Constructing the static object below registers both formats at program start. The lambdas fetch
// the layout only when a format runs, so nothing is laid out during start-up.
struct Registration {
  Registration() {
    RegisterFormat(kFormatoRemCartaPorte, [](const PrintQueue& q) { return RunFormat(RemCartaPorteLayout(), q); });
    RegisterFormat("FormatoCartaPorte", [](const PrintQueue& q) { return RunFormat(CartaPorteLayout(), q); });
  }
} registration;

}  // namespace

// Sets what the waybill pages have in common and leaves name, page header and page form to the
// caller. It overwrites orientation, body, font and footer position, so call it before adjusting
// them.
void WaybillPage(FormatLayout& l) {
  l.orientation = report::Orientation::Landscape;
  l.body = {500, 1333, 10469, 6573};
  l.font.name = "Arial";
  l.font.size = 10;
  l.pageFooter.at = {500, 8000, 10000, 240};
}

void PlainPaperWaybillPage(FormatLayout& l) {
  WaybillPage(l);
  // The header ends at 500 + 833 = 1333, exactly where the body begins.
  l.pageHeader.at = {500, 500, 10458, 833};
  l.pageForm.at = {500, 333, 10208, 7917};
  // Assigns the list instead of appending, so items put in pageForm before this call are lost.
  l.pageForm.items = {Logo(188, 63, 800)};
}

// The box spans x 8719 to 9990 and its divider at 490 leaves the type code and folio in the lower
// half. The folio starts at 9260, so a folioWidth above 730 would cross the right edge; Remission
// passes 700.
void AppendFolioBox(std::vector<Item>& items, const report::Font& font, report::Units folioWidth) {
  items.insert(items.end(), {
      Frame(8719, 167, 1271, 656),
      HLine(8719, 490, 1271),
      Field(Q(&QFACTURA::QTDOCTO), "s4", 8823, 521, 0, kLeft, font),
      Field(Q(&QFACTURA::QFOLIO), "n_6", 9260, 521, folioWidth, kRight, font),
  });
}

// Returns a new list that the caller extends with the Append functions. Its frame runs from 73 to
// 1865, so it also encloses the parties and charge terms added later, and the line at x 5000
// divides origin from destination down to 1844.
std::vector<Item> IssuePlaceAndRoute() {
  return {
      Frame(135, 73, 9854, 1792),
      Caption("LUGAR Y FECHA DE EXPEDICION:", 208, 135),
      Field(Q(&DocumentValues::QEXPEDICION), "s40", 2469, 135),
      Field(Q(&DocumentValues::QDIA), "s2", 5542, 135),
      Caption("DE", 6000, 135),
      Field(Q(&DocumentValues::QMES), "s20", 6531, 135),
      Caption("DE", 8313, 135),
      Field(Q(&DocumentValues::QANIO), "s4", 9052, 135),
      HLine(135, 344, 9854),
      VLine(5000, 344, 1500),
      Caption("ORIGEN:", 208, 385),
      Field(Q(&DocumentValues::QORIGEN), "s40", 1135, 385),
      Caption("DESTINO:", 5063, 385),
      Field(Q(&DocumentValues::QDESTINO), "s40", 6052, 396),
  };
}

// The captions stand at 208 and 5063, on either side of the dividing line at 5000. Pass the same y
// to AppendSideFields to keep captions and values on one row.
void AppendSideCaptions(std::vector<Item>& items, std::string left, std::string right, report::Units y) {
  items.push_back(Caption(std::move(left), 208, y));
  items.push_back(Caption(std::move(right), 5063, y));
}

// The indent is added on both sides, so a value at 1135 and its partner at 6052 move by the same
// amount.
void AppendSideFields(std::vector<Item>& items, ItemValue left, ItemValue right, const std::string& picture,
                      report::Units y, report::Units indent) {
  items.push_back(Field(std::move(left), picture, 1135 + indent, y));
  items.push_back(Field(std::move(right), picture, 6052 + indent, y));
}

// Lines and texts take their y from the caller, while the x values are fixed. The declared value,
// the payment terms and the rate share p.values; the three caption lines of the rate have separate
// heights because the text is split around that row.
void AppendChargeTerms(std::vector<Item>& items, const ChargeTermsPlaces& p) {
  items.insert(items.end(), {
      HLine(135, p.line, 9854),
      VLine(2792, p.line + 10, p.dividerHeight),
      Caption("VALOR UNITARIO O CUOTA", 208, p.unitCaption, 0, kLeft, p.font),
      Field(Q(&DocumentValues::QCUOTATON), "n-14.2b", 1865, p.values, 0, kLeft, p.font),
      Caption("VALOR DECLARADO:", 2865, p.values, 0, kLeft, p.font),
      Field(Q(&DocumentValues::QVALORDECLARA), "n-14.2b", 4031, p.values, 0, kLeft, p.font),
      Caption("CONDICIONES DE PAGO:", 5063, p.values, 0, kLeft, p.font),
      Field(Q(&DocumentValues::QCONDICIONES), "s30", 6365, p.values, 0, kLeft, p.font),
      Caption("CONVENIDA POR TONELADA", 208, p.perTon, 0, kLeft, p.font),
      Caption("O CARGA FRACCIONADA", 208, p.split, 0, kLeft, p.font),
  });
}

// With a figuresWidth of 830 the three figure columns do not touch: 4844 + 830 = 5674 before 5698,
// and 5698 + 830 = 6528 before 6542. A width above 844 would make the last two overlap.
std::vector<Item> GoodsRow(const GoodsRowPlaces& p) {
  return {
      Field(Q(&QFACTURA::QCANTIDAD), "n-14.3B", 146, 21, 0, kRight),
      Field(Q(&QFACTURA::QUDEM), "s8", 1135, 21),
      Field(Q(&QFACTURA::QDESCRIPCION), p.description, p.descriptionX, 21, p.descriptionWidth),
      Preformatted(Q(&QFACTURA::QPESO), 4844, 21, p.figuresWidth),
      Preformatted(Q(&QFACTURA::QVOLUMEN), 5698, 21, p.figuresWidth),
      Preformatted(Q(&QFACTURA::QPESOEST), 6542, 21, p.figuresWidth),
      Field(Q(&QFACTURA::QCONCEPTO), "s20", 7573, 21),
      Field(Q(&QFACTURA::QIMPORTE), p.amount, 8969, 21, 0, kRight),
  };
}

// The four amounts are 177 apart, from 240 to 771, and their divider must end above the line at
// 990: with 850 it ends at 985. The amount in words stops at 177 + 7177 = 7354, short of that
// divider at 7448. The crew row lies below 990.
std::vector<Item> WaybillAmountsAndCrew(const AmountsPlaces& p) {
  return {
      Frame(104, p.frameTop, 9854, p.frameHeight),
      VLine(7448, 135, p.amountsDivider),
      Caption("CANTIDAD EN LETRA:", 177, 198),
      Caption("SUBTOTAL:", 7573, 240),
      Field(Q(&DocumentValues::QSUBCARTA), "n-14.2", 8969, 240, 0, kRight),
      Wrapped(Q(&DocumentValues::QCANTLETRA), 177, 385, 7177, 156),
      Caption("I.V.A.", p.vatCaptionX, 417),
      Field(Q(&DocumentValues::QIVA), "n-14.2", 8969, 417, 0, kRight),
      Caption("RETENCION I.V.A.", 7573, 594),
      Field(Q(&DocumentValues::QRETENCION), "n-14.2", 8969, 594, 0, kRight),
      Caption("T O T A L:", 7573, 771),
      Field(Q(&DocumentValues::QTOTAL), "n-14.2", 8969, 771, 0, kRight),
      HLine(104, 990, 9854),
      VLine(2708, 990, p.crewDividers),
      VLine(6948, 990, p.crewDividers),
      Caption("UNIDAD:", 177, 1052),
      Caption("RECIBI DE CONFORMIDAD", 2750, 1052),
      Caption("OPERADOR:", 7021, 1052),
      Field(Q(&DocumentValues::QOPERADOR), "s30", 7021, 1365),
      HLine(2823, 1615, 4000),
  };
}

// The frame, lines and captions over the goods columns of a waybill printed
// on plain paper, electronic or not.
void AppendGoodsColumnHeadings(std::vector<Item>& items) {
  // These y values are fixed and start below the frame of IssuePlaceAndRoute, which ends at 1865.
  // The left frame holds the goods, ending at 7437, and the right one the concept column from
  // 7479. The vertical lines at 1771, 4885 and 5781 must stay between the columns of GoodsRow.
  // Centred captions have a width that keeps them inside their column: 4917 + 833 = 5750, before
  // the line at 5781.
  items.insert(items.end(), {
      Frame(7479, 1906, 2510, 417),
      Frame(135, 1917, 7302, 417),
      Caption("BULTOS", 625, 1927),
      VLine(1771, 1927, 417),
      VLine(4885, 1927, 417),
      VLine(5781, 1927, 417),
      Caption("VOLUMEN", 6260, 1927),
      Caption("QUE SE DICE CONTIENEN", 1802, 2031, 3052, kCentre),
      Caption("PESO", 4917, 2031, 833, kCentre),
      Caption("CONCEPTO", 7573, 2031, 2323, kCentre),
      HLine(135, 2094, 1646),
      HLine(5792, 2094, 1646),
      Caption("NUMERO", 354, 2115),
      Caption("EMBALAJE", 1135, 2115),
      Caption("MTS", 5896, 2115, 646, kCentre),
      Caption("PESO EST.", 6604, 2115, 781, kCentre),
  });
}

// The flag is true for pre-printed stationery, so false picks the layout that draws its own form.
const FormatLayout& RemCartaPorteLayout() { return Layout(false); }
const FormatLayout& CartaPorteLayout() { return Layout(true); }

}  // namespace kvl::formats
