// The two electronic-invoice layouts. Nothing in them is conditional: a part
// prints empty when the queue left its fields blank or zero.
#include "formats/invoice_formats.h"

#include "formats/waybill_formats.h"

namespace kvl::formats {

namespace {

using report::HAlign;

constexpr HAlign kRight = HAlign::Right, kCentre = HAlign::Centre, kLeft = HAlign::Left;

FormatLayout Invoice() {
  FormatLayout l;
  l.name = kFormatoCFDFactura;
  l.reportName = "FormatoFactura";
  l.footingClearOfRows = true;
  l.orientation = report::Orientation::Portrait;
  l.body = {240, 1500, 8000, 8698};
  l.font.name = "Arial";
  l.font.size = 10;
  const report::Font bold8 = Trebuchet(8, true), bold10 = Trebuchet(10, true);

  l.pageHeader.at = {250, 500, 7990, 1250};
  l.pageHeader.font = Trebuchet(7, true);
  l.pageHeader.items = {
      Field(CompanyName(), "s60", 42, 198, 6802, kCentre, Trebuchet(12, true)),
      Frame(6656, 271, 1198, 802),
      Field(Q(&QFACTURA::QDDOCTO), "s10", 6781, 292, 938, kCentre, bold10),
      Field(Encab(1), "s100", 42, 406, 6802, kCentre),
      HLine(6656, 490, 1200),
      Field(Q(&QFACTURA::QTDOCTO), "s4", 6771, 521, 0, kLeft, bold10),
      Field(Q(&QFACTURA::QFOLIO), "n_6", 7146, 521, 0, kRight, bold10),
      Field(Encab(2), "s100", 42, 531, 6802, kCentre),
      Field(Encab(3), "s100", 42, 656, 6802, kCentre),
      HLine(6656, 750, 1200),
      Caption("Fecha:", 6771, 781),
      Field(Q(&QFACTURA::QFECHA), "d06b", 7146, 781, 0, kRight),
      Caption("Hora:", 6771, 896),
      Field(Q(&QFACTURA::QHORA), "t04b", 7292, 896, 0, kRight),
      Field(Q(&QFACTURA::QAPROBACION), "s100", 42, 948, 6802, kCentre),
      Field(Q(&QFACTURA::QEXPEDICION), "s50", 42, 1073, 6802, kCentre),
  };

  l.documentHeader.at.h = 2156;
  l.documentHeader.font = Trebuchet(8);
  l.documentHeader.items = {
      Frame(0, 385, 7906, 1688),
      Caption("Cliente:", 94, 427, 0, kLeft, bold8),
      Field(Q(&QFACTURA::QNOMCLI), "s100", 94, 594),
      Field(Q(&QFACTURA::QDIR1), "s40", 94, 750),
      Field(Q(&QFACTURA::QDIR2), "s40", 94, 906),
      Field(Q(&QFACTURA::QCDEDOCP), "s50", 94, 1063),
      Field(Q(&QFACTURA::QRFC), "s15", 94, 1219),
      Field(Q(&QFACTURA::QTEL), "s30", 1240, 1219),
      HLine(0, 1469, 7906),
      VLine(3750, 1469, 302),
      Caption("Condiciones de Venta:", 52, 1542, 0, kLeft, bold8),
      Field(Q(&QFACTURA::QCONDICIONES), "s30", 1354, 1542),
      Caption("Agente:", 3854, 1542, 0, kLeft, bold8),
      Field(Q(&QFACTURA::QAGENTE), "s30", 4427, 1542),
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
  l.documentFooter.items = {
      Caption("Cantidad en letra:", -115, 83, 0, kLeft, bold8),
      Caption("Subtotal", 5771, 83, 0, kLeft, bold8),
      Field(Q(&QFACTURA::QSUBTOTAL), "n-14.2", 6760, 83, 0, kRight),
      Field(Q(&QFACTURA::QCANTLETRA), "s150", -115, 260, 0, kLeft, Trebuchet(6)),
      Caption("(-) Descuentos", 5771, 260, 0, kLeft, bold8),
      Field(Q(&QFACTURA::QDESCUENTOS), "n-14.2", 6760, 260, 0, kRight),
      Caption("(+) Otros Cargos", 5771, 438, 0, kLeft, bold8),
      Field(Q(&QFACTURA::QOCARGOS), "n-14.2", 6760, 438, 0, kRight),
      Caption("(+)", 5771, 625, 0, kLeft, bold8),
      Field(Q(&QFACTURA::QPIVA), "N_3~%~", 5938, 625, 0, kRight, bold8),
      Caption("I.V.A.", 6250, 625, 0, kLeft, bold8),
      Field(Q(&QFACTURA::QIVA), "n-14.2", 6760, 625, 0, kRight),
      Caption("T O T A L", 5771, 792, 0, kLeft, bold8),
      Field(Q(&QFACTURA::QTOTAL), "n-14.2", 6760, 792, 0, kRight),
  };

  l.pageFooter.at = {240, 10250, 8000, 250};
  l.pageForm.at = {260, 490, 7979, 9990};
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

FormatLayout Waybill() {
  FormatLayout l;
  l.name = kFormatoCFDCartaPorte;
  l.footingClearOfRows = true;
  l.orientation = report::Orientation::Landscape;
  l.body = {500, 1333, 10469, 6573};
  l.font.name = "Arial";
  l.font.size = 10;
  const report::Font bold12 = Trebuchet(12, true), small = Trebuchet(7);

  l.pageHeader.at = {500, 500, 10458, 833};
  l.pageHeader.font = Trebuchet(9, true);
  l.pageHeader.items = {
      Field(CompanyName(), "s60", 104, 31, 8479, kCentre, bold12),
      Frame(8719, 167, 1271, 656),
      Field(Q(&QFACTURA::QDDOCTO), "s10", 8750, 219, 1208, kCentre, bold12),
      Field(Encab(1), "s100", 104, 240, 8479, kCentre),
      Field(Encab(2), "s100", 104, 385, 8479, kCentre),
      HLine(8719, 490, 1271),
      Field(Q(&QFACTURA::QTDOCTO), "s4", 8823, 521, 0, kLeft, bold12),
      Field(Q(&QFACTURA::QFOLIO), "n_6", 9260, 521, 0, kRight, bold12),
      Field(Encab(3), "s100", 104, 542, 8479, kCentre),
      Field(Q(&QFACTURA::QAPROBACION), "s100", 104, 729, 8479, kCentre, Trebuchet(8)),
  };

  l.documentHeader.font = Trebuchet(8);
  l.documentHeader.items = {
      Frame(135, 73, 9854, 1792),
      Caption("LUGAR Y FECHA DE EXPEDICION:", 208, 135),
      Field(Q(&QFACTURA::QEXPEDICION), "s40", 2469, 135),
      Field(Q(&QFACTURA::QDIA), "s2", 5542, 135),
      Caption("DE", 6000, 135),
      Field(Q(&QFACTURA::QMES), "s20", 6531, 135),
      Caption("DE", 8313, 135),
      Field(Q(&QFACTURA::QANIO), "s4", 9052, 135),
      Field(Q(&QFACTURA::QHORA), "t04b", 9448, 135, 0, kRight),
      HLine(135, 344, 9854),
      VLine(5000, 344, 1500),
      Caption("ORIGEN:", 208, 385),
      Field(Q(&QFACTURA::QORIGEN), "s30", 1135, 385),
      Caption("DESTINO:", 5063, 385),
      Field(Q(&QFACTURA::QDESTINO), "s30", 6052, 396, 2042),
      Field(QAt(&QFACTURA::QREMCFD, 1), "s50", 1135, 531),
      Field(QAt(&QFACTURA::QDESCFD, 1), "s50", 6052, 531),
      Caption("REMITENTE:", 208, 542),
      Caption("DESTINATARIO:", 5063, 542),
      Field(QAt(&QFACTURA::QREMCFD, 2), "s50", 1135, 677),
      Field(QAt(&QFACTURA::QDESCFD, 2), "s50", 6052, 677),
      Caption("R.F.C.:", 208, 802),
      Caption("R.F.C.:", 5063, 802),
      Field(Q(&QFACTURA::QORIGENRFC), "s20", 1135, 823),
      Field(Q(&QFACTURA::QDESTINORFC), "s20", 6052, 823),
      Caption("DOMICILIO:", 208, 958),
      Caption("DOMICILIO:", 5063, 958),
      Field(Q(&QFACTURA::QORIGENDOMICILIO), "s64", 1135, 969),
      Field(Q(&QFACTURA::QDESTINODOMICILIO), "s64", 6052, 969),
      Field(Q(&QFACTURA::QORIGENCOLONIA), "s68", 1135, 1115),
      Field(Q(&QFACTURA::QDESTINOCOLONIA), "s68", 6052, 1115),
      Caption("SE RECOGERA EN:", 208, 1260),
      Field(Q(&QFACTURA::QRECOGEREN), "s30", 1135, 1260),
      Caption("SE ENTREGARA EN:", 5063, 1260),
      Field(Q(&QFACTURA::QENTREGAREN), "s30", 6052, 1260),
      HLine(135, 1448, 9854),
      VLine(2792, 1458, 400),
      Caption("VALOR UNITARIO O CUOTA", 208, 1479, 0, kLeft, small),
      Field(Q(&QFACTURA::QCUOTATON), "n-14.2b", 1865, 1552, 0, kLeft, small),
      Caption("VALOR DECLARADO:", 2865, 1552, 0, kLeft, small),
      Field(Q(&QFACTURA::QVALORDECLARA), "n-14.2b", 4031, 1552, 0, kLeft, small),
      Caption("CONDICIONES DE PAGO:", 5063, 1552, 0, kLeft, small),
      Field(Q(&QFACTURA::QCONDICIONES), "s30", 6365, 1552, 0, kLeft, small),
      Caption("CONVENIDA POR TONELADA", 208, 1594, 0, kLeft, small),
      Caption("O CARGA FRACCIONADA", 208, 1698, 0, kLeft, small),
  };
  AppendGoodsColumnHeadings(l.documentHeader.items);

  // The weight, volume and estimated weight columns as wide as 14 figures.
  const report::Units figures = report::EstimatedTextWidth(Trebuchet(8), "00000000000000");
  l.detail.font = Trebuchet(8);
  l.detail.items = {
      Field(Q(&QFACTURA::QCANTIDAD), "n-14.3B", 146, 21, 0, kRight),
      Field(Q(&QFACTURA::QCADENA2), "s200", 146, 21, 0, kLeft, Trebuchet(6)),
      Field(Q(&QFACTURA::QUDEM), "s8", 1135, 21),
      Field(Q(&QFACTURA::QDESCRIPCION), "s100", 1833, 21),
      Preformatted(Q(&QFACTURA::QPESO), 4844, 21, figures),
      Preformatted(Q(&QFACTURA::QVOLUMEN), 5698, 21, figures),
      Preformatted(Q(&QFACTURA::QPESOEST), 6542, 21, figures),
      Field(Q(&QFACTURA::QCONCEPTO), "s20", 7573, 21),
      Field(Q(&QFACTURA::QIMPORTE), "n-14.2b", 8969, 21, 0, kRight),
  };

  l.documentFooter.at = {500, 6000, 10396, 2104};
  l.documentFooter.font = Trebuchet(8);
  l.documentFooter.items = {
      Caption("PAGO EN UNA SOLA EXHIBICION. EFECTOS FISCALES AL PAGO", 2833, -10, 3990, kCentre, small),
      Frame(104, 125, 9854, 1802),
      VLine(7448, 135, 854),
      Caption("CANTIDAD EN LETRA:", 177, 198),
      Caption("SUBTOTAL:", 7573, 240),
      Field(Q(&QFACTURA::QSUBCARTA), "n-14.2", 8969, 240, 0, kRight),
      Wrapped(Q(&QFACTURA::QCANTLETRA), 177, 385, 7177, 156),
      Field(Q(&QFACTURA::QPIVA), "N_3~%~B", 7573, 417, 0, kRight),
      Caption("I.V.A.", 7854, 417),
      Field(Q(&QFACTURA::QIVA), "n-14.2", 8969, 417, 0, kRight),
      Caption("RETENCION I.V.A.", 7573, 594),
      Field(Q(&QFACTURA::QRETENCION), "n-14.2", 8969, 594, 0, kRight),
      Caption("T O T A L:", 7573, 771),
      Field(Q(&QFACTURA::QTOTAL), "n-14.2", 8969, 771, 0, kRight),
      HLine(104, 990, 9854),
      VLine(2708, 990, 948),
      VLine(6948, 990, 948),
      Caption("UNIDAD:", 177, 1052),
      Caption("RECIBI DE CONFORMIDAD", 2750, 1052),
      Caption("OPERADOR:", 7021, 1052),
      Field(Q(&QFACTURA::QUNIDAD), "s10", 177, 1198),
      Field(Q(&QFACTURA::QMARCA), "s10", 1031, 1198),
      Field(Q(&QFACTURA::QPLACAS), "s7", 1990, 1198),
      Field(Q(&QFACTURA::QOPERADOR), "s30", 7021, 1365),
      Caption("REMOLQUES:", 177, 1406),
      Field(Q(&QFACTURA::QREMOLQUE), "s10", 177, 1583),
      Field(Q(&QFACTURA::QPLACA1), "s7", 1990, 1583),
      HLine(2823, 1615, 4000),
      Caption("FIRMA DEL DESTINATARIO", 2833, 1646, 3990, kCentre),
      Field(Q(&QFACTURA::QREMOLQUE2), "s10", 177, 1729),
      Field(Q(&QFACTURA::QPLACA2), "s7", 1990, 1729),
      Caption("ESTE DOCUMENTO ES UNA REPRESENTACION IMPRESA DE UN COMPROBANTE FISCAL DIGITAL", 115, 1917, 9844,
              kCentre, small),
  };

  l.pageFooter.at = {500, 8000, 10000, 240};
  l.pageForm.at = {500, 333, 10208, 7917};
  l.pageForm.items = {Logo(188, 63, 800)};
  return l;
}

struct Registration {
  Registration() {
    RegisterFormat(kFormatoCFDFactura, [](const PrintQueue& q) { return RunFormat(CFDFacturaLayout(), q); });
    RegisterFormat(kFormatoCFDCartaPorte, [](const PrintQueue& q) { return RunFormat(CFDCartaPorteLayout(), q); });
  }
} registration;

}  // namespace

const FormatLayout& CFDFacturaLayout() {
  static const FormatLayout layout = Invoice();
  return layout;
}

const FormatLayout& CFDCartaPorteLayout() {
  static const FormatLayout layout = Waybill();
  return layout;
}

}  // namespace kvl::formats
