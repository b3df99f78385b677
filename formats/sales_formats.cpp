// The sales-document layouts: all portrait, their page bands empty, every
// band in Trebuchet MS.
#include "formats/sales_formats.h"

#include <array>

#include "runtime/core/picture.h"
#include "runtime/core/text.h"

namespace kvl::formats {

namespace {

using report::HAlign;

constexpr HAlign kRight = HAlign::Right;

// Digits the telephone pattern holds.
constexpr std::size_t kTelephoneDigits = 8;

// The lambda reads the telephone from the row it is given at print time, not when the layout is
// built, so the one shared layout can serve different queues.
ItemValue Telephone() {
  return [](const QFACTURA& row, const PrintQueue&) { return report::Value(TelephoneText(row.Document().QTEL.View())); };
}

// The bands of a portrait layout without page bands.
FormatLayout Portrait(const char* name, report::Rect body) {
  // Page header, footer and form get a height of 0 and no items. They still take x and width from
  // body, so a caller that changes the body here keeps the bands in line with it.
  FormatLayout l;
  l.name = name;
  l.orientation = report::Orientation::Portrait;
  l.footingClearOfRows = true;
  l.body = body;
  l.font.name = "Arial";
  l.font.size = 10;
  l.pageHeader.at = {body.x, 500, body.w, 0};
  l.pageFooter.at = {body.x, body.Bottom(), body.w, 0};
  l.pageForm.at = {body.x, 500, body.w, 0};
  return l;
}

// The sales layout; without IEPS the invoice's totals block.
FormatLayout Sales(const char* name, bool ieps) {
  // Three layouts are built with ieps true and the invoice with false. The flag touches the footer
  // alone; header and detail are the same for all four.
  FormatLayout l = Portrait(name, {500, 1500, 7500, 8750});
  const report::Font font = Trebuchet(8);

  // Built apart from the list because its height is set by hand to 198 after Field has made it.
  Item consignee = Field(Q(&DocumentValues::QNOMCON), "s40", 3854, 604, 2042);
  consignee.at.h = 198;
  l.documentHeader.at.h = 2156;
  l.documentHeader.font = font;
  // The client stands on the left from x 94 and the consignee on the right from 3854, on shared y
  // values. The telephone has an empty picture because TelephoneText has already formatted it, so
  // its width is estimated from a sample of the full pattern.
  l.documentHeader.items = {
      Caption("Documento:", 5969, 21),
      Field(Q(&QFACTURA::QTDOCTO), "s4", 6740, 21),
      Field(Q(&QFACTURA::QFOLIO), "n_6", 7021, 21, 0, kRight),
      Caption("Fecha:", 5969, 208),
      Field(Q(&DocumentValues::QFECHA), "d06b", 6771, 208),
      Caption("Cliente:", 94, 427),
      Caption("Consignatario:", 3854, 427),
      Field(Q(&DocumentValues::QNOMCLI), "s50", 94, 594),
      consignee,
      Field(Q(&DocumentValues::QDIR1), "s40", 94, 771),
      Field(Q(&DocumentValues::QDIR1CON), "s40", 3854, 771),
      Field(Q(&DocumentValues::QDIR2), "s40", 94, 948),
      Field(Q(&DocumentValues::QDIR2CON), "s40", 3854, 948),
      Field(Q(&DocumentValues::QCDEDOCP), "s50", 94, 1104),
      Field(Q(&DocumentValues::QDIR3CON), "s40", 3854, 1104),
      Field(Q(&DocumentValues::QRFC), "s15", 94, 1260),
      Field(Telephone(), "", 1240, 1260, report::EstimatedTextWidth(font, "0000-00-00")),
      Field(Q(&DocumentValues::QDIR4CON), "s40", 3854, 1260),
      Frame(0, 1458, 7500, 615),
      VLine(3750, 1469, 300),
      Caption("Condiciones de Venta:", 52, 1542),
      Field(Q(&DocumentValues::QCONDICIONES), "s30", 1354, 1542),
      Caption("Agente:", 3854, 1542),
      Field(Q(&DocumentValues::QAGENTE), "s30", 4427, 1542),
      HLine(0, 1770, 7500),
      VLine(1073, 1770, 300),
      VLine(1604, 1771, 300),
      VLine(4844, 1771, 300),
      VLine(5729, 1771, 300),
      VLine(6604, 1771, 300),
      Caption("Código", 708, 1844),
      Caption("U.deM.", 1135, 1844),
      Caption("Descripción", 1667, 1844),
      Caption("P.Unitario", 5177, 1844),
      Caption("Cantidad", 6104, 1844),
      Caption("Importe", 7031, 1844),
  };

  l.detail.font = font;
  // The x values follow the vertical lines and captions at the foot of documentHeader, so a column
  // must be moved in both lists. QCODIGO and QCODIGOALFA share the column "Código".
  l.detail.items = {
      Field(Q(&QFACTURA::QCODIGO), "N_15B", 63, 42, 0, kRight),
      Field(Q(&QFACTURA::QCODIGOALFA), "s15", 73, 42),
      Field(Q(&QFACTURA::QUDEM), "s5", 1135, 42),
      Field(Q(&QFACTURA::QDESCRIPCION), "s50", 1667, 42),
      Field(Q(&QFACTURA::QPRECIOVTA), "n-14.2B", 4865, 42, 0, kRight),
      Field(Q(&QFACTURA::QCANTIDAD), "n-14.3B", 5729, 42, 0, kRight),
      Field(Q(&QFACTURA::QIMPORTE), "n-14.2B", 6604, 42, 0, kRight),
  };

  // The rows of the totals block from "(+) I.V.A." on move up where the
  // invoice has no IEPS row; its amount in words stands higher too.
  const report::Units words = ieps ? 125 : 83, wordsValue = ieps ? 302 : 260;
  // With IEPS the rows run 438, 615 (IEPS), 792 (I.V.A.), 958 (total). Without it they run 438,
  // 625, 792, which closes the gap.
  const report::Units vat = ieps ? 792 : 625, total = ieps ? 958 : 792;
  l.documentFooter.at = {500, 8000, 7500, 2000};
  l.documentFooter.font = font;
  l.documentFooter.items = {
      HLine(0, 31, 7500),
      Caption("Subtotal", 5240, 83),
      Field(Q(&DocumentValues::QSUBTOTAL), "n-14.2", 6594, 83, 0, kRight),
      Caption("Cantidad en letra:", 83, words),
      Caption("(-) Descuentos", 5240, 260),
      Field(Q(&DocumentValues::QDESCUENTOS), "n-14.2", 6594, 260, 0, kRight),
      Field(Q(&DocumentValues::QCANTLETRA), "s80", 83, wordsValue),
      Caption("(+) Otros Cargos", 5240, 438),
      Field(Q(&DocumentValues::QOCARGOS), "n-14.2", 6594, 438, 0, kRight),
      Caption("(+) I.V.A.", 5240, vat),
      Field(Q(&DocumentValues::QIVA), "n-14.2", 6594, vat, 0, kRight),
      Caption("T O T A L", 5240, total),
      Field(Q(&DocumentValues::QTOTAL), "n-14.2", 6594, total, 0, kRight),
  };
  // The position comes from the coordinates, so the row can be appended last and still print
  // between "(+) Otros Cargos" at 438 and "(+) I.V.A." at 792. Added without the flag, it would
  // land on the I.V.A. row at 625.
  if (ieps) {
    l.documentFooter.items.push_back(Caption("(+) I.E.P.S.", 5240, 615));
    l.documentFooter.items.push_back(Field(Q(&DocumentValues::QIEPS), "n-14.2", 6594, 615, 0, kRight));
  }
  return l;
}

// There are no captions, lines or frames here, so every coordinate has to agree with the form
// already printed on the paper; shifting one value misplaces it there.
FormatLayout CreditNote() {
  FormatLayout l = Portrait(kFormatoNota, {500, 938, 7500, 4042});
  const report::Font font = Trebuchet(9);

  l.documentHeader.at.h = 1542;
  l.documentHeader.font = font;
  l.documentHeader.items = {
      Field(Q(&QFACTURA::QTDOCTO), "s4", 5052, 21),
      Field(Q(&QFACTURA::QFOLIO), "n_6", 5333, 21, 0, kRight),
      Field(Q(&DocumentValues::QDIA), "s2", 6177, 281),
      Field(Q(&DocumentValues::QMES), "s3", 6573, 281),
      Field(Q(&DocumentValues::QANIO), "s4", 7000, 281),
      Field(Q(&DocumentValues::QREMITENTE), "s40", 500, 594),
      Field(Q(&DocumentValues::QDIRECCION), "s120", 500, 792),
      Field(Q(&DocumentValues::QCDEDOCP), "s50", 500, 990),
      Field(Q(&DocumentValues::QORIGENRFC), "s20", 5552, 990),
  };

  l.detail.font = font;
  l.detail.items = {
      Field(Q(&QFACTURA::QDESCRIPCION), "s50", 63, 42),
      Field(Q(&QFACTURA::QIMPORTE), "n-14.2B", 6438, 42, 0, kRight),
  };

  l.documentFooter.at = {500, 3750, 7500, 1500};
  l.documentFooter.font = font;
  l.documentFooter.items = {
      Field(Q(&DocumentValues::QCANTLETRA), "s80", 83, 167),
      Field(Q(&DocumentValues::QSUBTOTAL), "n-14.2", 6438, 438, 0, kRight),
      Field(Q(&DocumentValues::QIVA), "n-14.2", 6438, 677, 0, kRight),
      Field(Q(&DocumentValues::QNOMBREDOC), "s30", 1792, 740),
      Field(Q(&DocumentValues::QTOTAL), "n-14.2", 6438, 927, 0, kRight),
  };
  return l;
}

struct Named {
  const char* name;
  FormatLayout layout;
};

// The array is built once, on the first call, and then stays unchanged. The pointers that
// SalesLayout returns point into it and so remain valid while the program runs.
const std::array<Named, 5>& Layouts() {
  static const std::array<Named, 5> layouts{{
      {kFormatoPedido, Sales(kFormatoPedido, true)},
      {kFormatoCotiza, Sales(kFormatoCotiza, true)},
      {kFormatoRemision, Sales(kFormatoRemision, true)},
      {kFormatoFactura, Sales(kFormatoFactura, false)},
      {kFormatoNota, CreditNote()},
  }};
  return layouts;
}

// Constructing the static object below registers the formats at program start. Each lambda looks
// its layout up only when it runs, so the layouts are not built during start-up. The result is
// dereferenced without a test, so a name added to this loop needs an entry in Layouts() as well.
struct Registration {
  Registration() {
    for (const char* name : {kFormatoPedido, kFormatoCotiza, kFormatoRemision, kFormatoFactura, kFormatoNota})
      RegisterFormat(name, [name](const PrintQueue& q) { return RunFormat(*SalesLayout(name), q); });
  }
} registration;

}  // namespace

// Both names pass through text::Fold before they are compared. The caller does not own the layout
// returned.
const FormatLayout* SalesLayout(std::string_view name) {
  for (const Named& n : Layouts())
    if (text::Fold(name) == text::Fold(n.name)) return &n.layout;
  return nullptr;
}

// Separators are dropped and the digits set anew: "12 34 56 78" becomes "1234-56-78".
std::string TelephoneText(std::string_view telephone) {
  const std::string_view shown = text::Clip(text::TrimLeft(telephone));
  std::string digits;
  for (const char c : shown)
    if (c >= '0' && c <= '9') digits.push_back(c);
  // Finds nothing both when there are no digits and when all are zeros, so "000" prints as empty
  // text.
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return {};
  // Leading zeros go before the length test, so they do not count towards the eight: "0012345678"
  // still fits and gives "1234-56-78".
  digits.erase(0, first);
  // Ten digits such as "55 1234 5678" would not fit the pattern, so the text is returned with its
  // own separators, without the blanks around it.
  if (digits.size() > kTelephoneDigits) return std::string(shown);
  return Format(std::string_view(digits), Picture::Of("P<###-##-##PB"));
}

}  // namespace kvl::formats
