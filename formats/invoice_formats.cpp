// The two electronic-invoice layouts. Nothing in them is conditional: a part
// prints empty when the queue left its fields blank or zero.
#include "formats/invoice_formats.h"

#include "formats/waybill_formats.h"

namespace kvl::formats {

namespace {

using report::HAlign;

constexpr HAlign kRight = HAlign::Right, kCentre = HAlign::Centre, kLeft = HAlign::Left;

// Builds the portrait layout. Item positions are relative to their band, so parts that line up on
// paper can have different numbers in different bands; add the band's own x and y before comparing
// them.
FormatLayout Invoice() {
  FormatLayout l;
  l.name = kFormatoCFDFactura;
  // Goes into the PDF document information, while the procedure and the print job keep l.name.
  l.reportName = "FormatoFactura";
  // The footing is fixed at page height 9000, inside a body that runs from 1500 to 10198 (1500 +
  // 8698), so the rows of a long invoice can reach its place. With this flag it then moves to a
  // new page and covers none of them.
  l.footingClearOfRows = true;
  l.orientation = report::Orientation::Portrait;
  l.body = {240, 1500, 8000, 8698};
  l.font.name = "Arial";
  l.font.size = 10;
  const report::Font bold8 = Trebuchet(8, true), bold10 = Trebuchet(10, true);

  l.pageHeader.at = {250, 500, 7990, 1250};
  l.pageHeader.font = Trebuchet(7, true);
  // A page band can show one document's type, folio and date because each document starts on a new
  // page. The hour has a blank-when-zero picture, as InvoicePart sets QHORA to 0 when the document
  // has no electronic-invoice record. The approval and place-of-issue texts carry their captions
  // inside the value, so they have no Caption here.
  l.pageHeader.items = {
      Field(CompanyName(), "s60", 42, 198, 6802, kCentre, Trebuchet(12, true)),
      Frame(6656, 271, 1198, 802),
      // The type's name in two lines over the line.
      TypeName(6700, 280, 1110, Trebuchet(7, true)),
      Field(Encab(1), "s100", 42, 406, 6802, kCentre),
      HLine(6656, 520, 1200),
      Field(Q(&QFACTURA::QTDOCTO), "s4", 6771, 545, 0, kLeft, bold10),
      Field(Q(&QFACTURA::QFOLIO), "n_6", 7146, 545, 0, kRight, bold10),
      Field(Encab(2), "s100", 42, 531, 6802, kCentre),
      Field(Encab(3), "s100", 42, 656, 6802, kCentre),
      HLine(6656, 750, 1200),
      Caption("Fecha:", 6771, 781),
      Field(Q(&DocumentValues::QFECHA), "d06b", 7146, 781, 0, kRight),
      Caption("Hora:", 6771, 896),
      Field(Q(&DocumentValues::QHORA), "t04b", 7292, 896, 0, kRight),
      Field(Q(&DocumentValues::QAPROBACION), "s100", 42, 948, 6802, kCentre),
      Field(Q(&DocumentValues::QEXPEDICION), "s50", 42, 1073, 6802, kCentre),
  };

  // The page heading's last item stands at 500 + 1073 = 1573, below the body's top of 1500. The
  // first 385 units of this band are left empty for that, which puts its frame at 1885.
  l.documentHeader.at.h = 2156;
  l.documentHeader.font = Trebuchet(8);
  // The column rules start at 1771 and are 302 long, ending at 2073, the bottom of the frame (385
  // + 1688). A change to the frame's height must be carried into them.
  l.documentHeader.items = {
      Frame(0, 385, 7906, 1688),
      Caption("Cliente:", 94, 427, 0, kLeft, bold8),
      Field(Q(&DocumentValues::QNOMCLI), "s100", 94, 594),
      Field(Q(&DocumentValues::QDIR1), "s40", 94, 750),
      Field(Q(&DocumentValues::QDIR2), "s40", 94, 906),
      Field(Q(&DocumentValues::QCDEDOCP), "s50", 94, 1063),
      Field(Q(&DocumentValues::QRFC), "s15", 94, 1219),
      Field(Q(&DocumentValues::QTEL), "s30", 1240, 1219),
      HLine(0, 1469, 7906),
      VLine(3750, 1469, 302),
      Caption("Condiciones de Venta:", 52, 1542, 0, kLeft, bold8),
      Field(Q(&DocumentValues::QCONDICIONES), "s30", 1354, 1542),
      Caption("Agente:", 3854, 1542, 0, kLeft, bold8),
      Field(Q(&DocumentValues::QAGENTE), "s30", 4427, 1542),
      HLine(0, 1771, 7906),
      VLine(1073, 1771, 302),
      VLine(1604, 1771, 302),
      VLine(4844, 1771, 302),
      VLine(6021, 1771, 302),
      VLine(6979, 1771, 302),
      Caption("Código", 635, 1844, 0, kLeft, bold8),
      Caption("U.de M.", 1135, 1844, 0, kLeft, bold8),
      Caption("Descripción", 1667, 1844, 0, kLeft, bold8),
      Caption("Precio Unitario", 5125, 1844, 0, kLeft, bold8),
      Caption("Cantidad", 6427, 1844, 0, kLeft, bold8),
      Caption("Importe", 7427, 1844, 0, kLeft, bold8),
  };

  l.detail.font = Trebuchet(8);
  // Item rows and seal rows share this one band. Item rows leave QCADENACARTA blank, and seal rows
  // have their line fields blanked, so the two never overprint. Outside waybill mode the queue
  // cuts the string and seal into slices of 160 characters, which s170 holds whole: 350 characters
  // give rows of 160, 160 and 30. A longer slice needs a wider picture.
  l.detail.items = {
      Field(Q(&QFACTURA::QCADENACARTA), "s170", 240, 0, 0, kLeft, Trebuchet(6)),
      Field(Q(&QFACTURA::QCODIGO), "N_15B", 63, 42, 0, kRight),
      Field(Q(&QFACTURA::QCODIGOALFA), "s15", 73, 42),
      Field(Q(&QFACTURA::QUDEM), "s5", 1135, 42),
      Field(Q(&QFACTURA::QDESCRIPCION), "s50", 1667, 42),
      Field(Q(&QFACTURA::QPRECIOVTA), "n-14.2B", 5115, 42, 0, kRight),
      Field(Q(&QFACTURA::QCANTIDAD), "n-14.3B", 6073, 42, 0, kRight),
      Field(Q(&QFACTURA::QIMPORTE), "n-14.2B", 7021, 42, 0, kRight),
  };

  l.documentFooter.at = {500, 9000, 8000, 2000};
  l.documentFooter.font = Trebuchet(8);
  // The negative x reaches left of the band: 500 - 115 puts the text at page x 385, still inside
  // the form's frame, which starts at 239. The amount pictures have no B, so a zero amount prints
  // as 0.00 and a zero tax rate as 0%.
  l.documentFooter.items = {
      Caption("Cantidad en letra:", -115, 83, 0, kLeft, bold8),
      Caption("Subtotal", 5771, 83, 0, kLeft, bold8),
      Field(Q(&DocumentValues::QSUBTOTAL), "n-14.2", 6760, 83, 0, kRight),
      Field(Q(&DocumentValues::QCANTLETRA), "s150", -115, 260, 0, kLeft, Trebuchet(6)),
      Caption("(-) Descuentos", 5771, 260, 0, kLeft, bold8),
      Field(Q(&DocumentValues::QDESCUENTOS), "n-14.2", 6760, 260, 0, kRight),
      Caption("(+) Otros Cargos", 5771, 438, 0, kLeft, bold8),
      Field(Q(&DocumentValues::QOCARGOS), "n-14.2", 6760, 438, 0, kRight),
      Caption("(+)", 5771, 625, 0, kLeft, bold8),
      Field(Q(&DocumentValues::QPIVA), "N_3~%~", 5938, 625, 0, kRight, bold8),
      Caption("I.V.A.", 6250, 625, 0, kLeft, bold8),
      Field(Q(&DocumentValues::QIVA), "n-14.2", 6760, 625, 0, kRight),
      Caption("T O T A L", 5771, 792, 0, kLeft, bold8),
      Field(Q(&DocumentValues::QTOTAL), "n-14.2", 6760, 792, 0, kRight),
  };

  l.pageFooter.at = {240, 10250, 8000, 250};
  l.pageForm.at = {260, 490, 7979, 9990};
  // The lower frame covers page heights 8990 to 9990 (490 + 8500, 1000 high) and encloses the
  // document footing, from its top at 9000 to the total at 9792. The divider at page x 6062 passes
  // left of the amount captions at 6271. Moving either band means moving the other.
  l.pageForm.items = {
      Logo(83, 156, 1000),
      Frame(-21, 3125, 7906, 5115),
      Caption("PAGO EN UNA SOLA EXHIBICION. EFECTOS FISCALES AL PAGO", 2833, 8344, 0, kLeft, Trebuchet(7)),
      Frame(-21, 8500, 7906, 1000),
      VLine(5802, 8500, 1000),
      Caption("ESTA ES UNA IMPRESION DE UN COMPROBANTE FISCAL DIGITAL", 2854, 9490, 0, kLeft, Trebuchet(7)),
  };
  return l;
}

// Builds the landscape layout, mostly from pieces declared in waybill_formats.h, and adds what the
// electronic invoice needs. With reportName left empty, the PDF information shows l.name.
FormatLayout Waybill() {
  FormatLayout l;
  l.name = kFormatoCFDCartaPorte;
  l.footingClearOfRows = true;
  // Must run before the assignments below, which replace whatever it puts in the same fields. The
  // body, the layout's font and the page heading's place are not set in this function and depend
  // on this call.
  PlainPaperWaybillPage(l);
  const report::Font bold12 = Trebuchet(12, true), small = Trebuchet(7);

  l.pageHeader.font = Trebuchet(9, true);
  l.pageHeader.items = {
      Field(CompanyName(), "s60", 104, 31, 8479, kCentre, bold12),
      TypeName(8750, 185, 1208, Trebuchet(8, true)),
      Field(Encab(1), "s100", 104, 240, 8479, kCentre),
      Field(Encab(2), "s100", 104, 385, 8479, kCentre),
      Field(Encab(3), "s100", 104, 542, 8479, kCentre),
      Field(Q(&DocumentValues::QAPROBACION), "s100", 104, 729, 8479, kCentre, Trebuchet(8)),
  };
  // Comes after the list above is assigned, since that assignment would discard items appended
  // earlier.
  AppendFolioBox(l.pageHeader.items, bold12, 0);

  l.documentHeader.font = Trebuchet(8);
  l.documentHeader.items = IssuePlaceAndRoute();
  // Refers to the band's own list, so everything appended through head lands in the layout.
  std::vector<Item>& head = l.documentHeader.items;
  head.push_back(Field(Q(&DocumentValues::QHORA), "t04b", 9448, 135, 0, kRight));
  // The parties' names take two lines each.
  AppendSideCaptions(head, "REMITENTE:", "DESTINATARIO:", 542);
  // OriginPart and DestinationPart split each name at 50 characters, the width of the s50 picture:
  // a name of 62 prints 50 on this line and 12 on the next.
  AppendSideFields(head, QAt(&DocumentValues::QREMCFD, 1), QAt(&DocumentValues::QDESCFD, 1), "s50", 531);
  AppendSideFields(head, QAt(&DocumentValues::QREMCFD, 2), QAt(&DocumentValues::QDESCFD, 2), "s50", 677);
  AppendSideCaptions(head, "R.F.C.:", "R.F.C.:", 802);
  AppendSideFields(head, Q(&DocumentValues::QORIGENRFC), Q(&DocumentValues::QDESTINORFC), "s20", 823);
  AppendSideCaptions(head, "DOMICILIO:", "DOMICILIO:", 958);
  AppendSideFields(head, Q(&DocumentValues::QORIGENDOMICILIO), Q(&DocumentValues::QDESTINODOMICILIO), "s64", 969);
  AppendSideFields(head, Q(&DocumentValues::QORIGENCOLONIA), Q(&DocumentValues::QDESTINOCOLONIA), "s68", 1115);
  AppendSideCaptions(head, "SE RECOGERA EN:", "SE ENTREGARA EN:", 1260);
  AppendSideFields(head, Q(&DocumentValues::QRECOGEREN), Q(&DocumentValues::QENTREGAREN), "s40", 1260, kPastPlaceCaption);
  AppendChargeTerms(head, {.line = 1448, .dividerHeight = 400, .unitCaption = 1479, .values = 1552, .perTon = 1594,
                           .split = 1698, .font = small});
  AppendGoodsColumnHeadings(head);

  // The weight, volume and estimated weight columns as wide as 14 figures.
  l.detail.font = Trebuchet(8);
  // The figures' width is measured in the font given to the band just above; change both together,
  // or the columns stop matching the text printed in them.
  l.detail.items = GoodsRow({.description = "s100", .descriptionX = 1833, .descriptionWidth = 0,
                             .figuresWidth = report::EstimatedTextWidth(Trebuchet(8), "00000000000000"),
                             .amount = "n-14.2b"});
  // Holds the string and seal in waybill mode, where the queue fills QCADENA2 in slices of 200
  // characters, just what s200 takes. Goods rows leave it blank.
  l.detail.items.push_back(Field(Q(&QFACTURA::QCADENA2), "s200", 146, 21, 0, kLeft, Trebuchet(6)));

  l.documentFooter.at = {500, 6000, 10396, 2104};
  l.documentFooter.font = Trebuchet(8);
  l.documentFooter.items = WaybillAmountsAndCrew(
      {.frameTop = 125, .frameHeight = 1802, .amountsDivider = 854, .crewDividers = 948, .vatCaptionX = 7917});
  // Each trailer's number shares a line with its own plates: QREMOLQUE with QPLACA1, QREMOLQUE2
  // with QPLACA2. A trailer that is not found has both cleared and leaves its line empty. Unlike
  // on the sales invoice, a tax rate of 0 prints blank here.
  l.documentFooter.items.insert(l.documentFooter.items.end(), {
      Caption("PAGO EN UNA SOLA EXHIBICION. EFECTOS FISCALES AL PAGO", 2833, -10, 3990, kCentre, small),
      Field(Q(&DocumentValues::QPIVA), "N_3~%~B", 7573, 417, 0, kRight),
      Field(Q(&DocumentValues::QUNIDAD), "s10", 177, 1198),
      Field(Q(&DocumentValues::QMARCA), "s10", 1031, 1198),
      Field(Q(&DocumentValues::QPLACAS), "s7", 1990, 1198),
      Caption("REMOLQUES:", 177, 1406),
      Field(Q(&DocumentValues::QREMOLQUE), "s10", 177, 1583),
      Field(Q(&DocumentValues::QPLACA1), "s7", 1990, 1583),
      Caption("FIRMA DEL DESTINATARIO", 2833, 1646, 3990, kCentre),
      Field(Q(&DocumentValues::QREMOLQUE2), "s10", 177, 1729),
      Field(Q(&DocumentValues::QPLACA2), "s7", 1990, 1729),
      Caption("ESTE DOCUMENTO ES UNA REPRESENTACION IMPRESA DE UN COMPROBANTE FISCAL DIGITAL", 115, 1917, 9844,
              kCentre, small),
  });
  return l;
}

// Exists for its constructor, which runs while the program's static objects are initialised. The
// lambdas ask for the layout at print time, so nothing is built while objects of other source
// files may still be uninitialised.
struct Registration {
  Registration() {
    RegisterFormat(kFormatoCFDFactura, [](const PrintQueue& q) { return RunFormat(CFDFacturaLayout(), q); });
    RegisterFormat(kFormatoCFDCartaPorte, [](const PrintQueue& q) { return RunFormat(CFDCartaPorteLayout(), q); });
  }
} registration;

}  // namespace

// Built on the first call and then shared by every later print, so the reference stays valid until
// the program ends. Values that change between runs must come through the items' value functions,
// not be read while the layout is built.
const FormatLayout& CFDFacturaLayout() {
  static const FormatLayout layout = Invoice();
  return layout;
}

const FormatLayout& CFDCartaPorteLayout() {
  static const FormatLayout layout = Waybill();
  return layout;
}

}  // namespace kvl::formats
