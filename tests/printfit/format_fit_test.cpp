// Every document format printed for a document of one line with the values
// a clerk types: each text inside its box at its font, as the printer draws
// it, none over another, and the document on one page.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formats/format_pages.h"
#include "formats/invoice_formats.h"
#include "formats/print_fixture.h"
#include "formats/sales_formats.h"
#include "formats/waybill_formats.h"
#include "printfit/text_fit.h"
#include "tables/catalogs.h"
#include "tables/documents.h"
#include "tables/sales.h"

namespace kvl::test::format_fit_test {
namespace {

using formats::FormatLayout;

// An original string as the seal signs it, and a seal in base 64.
std::string OriginalString() {
  // The adjacent literals join into one text with no line break in it, so whatever box prints it
  // has to break the lines itself.
  return "||3.2|2026-12-18T10:15:00|ingreso|PAGO EN UNA SOLA EXHIBICION|1000.00|1044.00|TUN010101AB1|"
         "TRANSPORTES UNO|AV. JUAREZ|120|CENTRO|CUAUHTEMOC|MEXICO|CDMX|MEXICO|06600|CLI010101XY1|"
         "CLIENTE 20|REFORMA|45|JUAREZ|06600|1.000|VIAJE|FLETE CELAYA MONTERREY|1000.00|1000.00|IVA|16.00|"
         "144.00|144.00|CALLE PONIENTE 12|PARQUE INDUSTRIAL|CELAYA|GUANAJUATO|38010|BLVD DIAZ ORDAZ 1520|"
         "PARQUE INDUSTRIAL|MONTERREY|NUEVO LEON|64000|1.000|MANIOBRAS|350.00|350.00|1.000|SEGURO|120.50|120.50||";
}
std::string Seal() {
  // The seal is pseudo-random but the same on every run, so its measured width never varies.
  // Unsigned arithmetic wraps at 32 bits, and the index comes from the upper half of the state
  // because the low bits of such a generator repeat quickly. The first step gives state
  // 3554416254; shifted by 16 that is 54236, and modulo 64 it is 28, the letter "c".
  const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string seal;
  unsigned state = 12345;
  for (int i = 0; i < 172; ++i) {
    state = state * 1103515245u + 12345u;
    seal += digits[(state >> 16) % 64];
  }
  return seal + "==";
}

// Stores a complete document and leaves it in the queue that each test hands to Preview. The tests
// differ in the layout, the waybill mode, the seal and the length of the places, which are the
// helper's arguments; everything else about the document stays equal between formats.
class FormatFitTest : public PrintTest {
 protected:
  MeasuredAsDrawn measured;
  // Document 1 of one line, with both parties, three concepts of its type
  // (two with amounts), a concept of another type and, when sealed, its
  // original string and seal.
  void OneLineDocument(bool waybillMode, bool sealed, const char* pickUp = "ANDEN 4 BODEGA NORTE",
                       const char* delivery = "PATIO DE MANIOBRAS", const char* originCity = "Celaya") {
    GLO.SIS[3] = waybillMode ? 1 : 0;
    // A type's name as long as its field.
    CurrentType([](KVL02100& t) { t.KVL02102 = "Carta Porte Electrónica Fletes"; });
    State(11, "Guanajuato", "GTO");
    State(19, "Nuevo León", "NL");
    // The city and state numbers must agree with those given to the two parties below: city 1 with
    // state 11 for the origin, city 2 with state 19 for the destination.
    City(1, originCity, 11);
    City(2, "Monterrey", 19);
    Concept(1, "FLETE");
    Concept(2, "Maniobras");
    Concept(3, "Seguro");
    Concept(4, "Estadías");
    Concept(5, "Refacciones");
    for (ULONG c : {2, 3, 4}) Allowed(c);
    Document(1, [](KVL02800& r) { r.KVL02832 = 16; });
    // Concepts 2 and 3 get the amounts that the original string also lists, 350.00 and 120.50.
    // Concept 4 is allowed but gets none, so a concept without an amount is stored too.
    ConceptAmount(1, 2, "350");
    ConceptAmount(1, 3, "120.50");
    // Returns the function that fills one party's record. It captures by value because it runs
    // after party has returned, when references to the parameters would dangle. Only the pointers
    // are copied, so the texts behind them must outlive the Header call.
    const auto party = [](const char* name, const char* street, ULONG city, ULONG state, const char* place) {
      return [=](KVL02840& r) {
        r.KVL02844 = name;
        r.KVL02845 = street;
        r.KVL02855 = 1520;
        r.KVL02846 = "Parque Industrial";
        r.KVL02847 = city;
        r.KVL02848 = state;
        r.KVL02849 = 38010;
        r.KVL02850 = 6123456;
        r.KVL02851 = "AAA-010101-AB1";
        r.KVL02858 = city;
        r.KVL02859 = place;
      };
    };
    Header(1, "Origen", party("EMPAQUES Y CARTONES DEL BAJIO SA DE CV", "Av. Tecnológico", 1, 11, pickUp));
    Header(1, "Destino", party("DISTRIBUIDORA REGIOMONTANA SA DE CV", "Blvd. Díaz Ordaz", 2, 19, delivery));
    Waybill(1, [](KVL02830& r) {
      r.KVL02835 = Decimal<11, 2>("250000");
      r.KVL02837 = Decimal<11, 2>("1000");
      r.KVL02846 = Decimal<11, 2>("40");
    });
    if (waybillMode)
      GoodsLines(1, 1);
    else
      ItemLines(1, 1);
    if (sealed) Invoice(1, OriginalString(), Seal());
    // Comes last, once all the document's rows are stored. ASSERT needs a function returning void
    // and leaves only this helper, not the test that called it.
    ASSERT_TRUE(Fill(1, 1));
  }
};

TEST_F(FormatFitTest, EveryFormatPrintsADocumentOfOneLineOnOnePageWithEveryTextReadable) {
  struct Case {
    const char* name;
    // The waybill and invoice layouts come from their own functions, while the sales layouts are
    // looked up by name and dereferenced, so each of those names must be one that SalesLayout
    // knows.
    const FormatLayout& layout;
    bool waybillMode, sealed;
  } cases[] = {
      {"FormatoRemCartaPorte", formats::RemCartaPorteLayout(), true, false},
      {"FormatoCartaPorte", formats::CartaPorteLayout(), true, false},
      {"FormatoCFDCartaPorte", formats::CFDCartaPorteLayout(), true, true},
      {"FormatoCFDFactura", formats::CFDFacturaLayout(), false, true},
      {"FormatoPedido", *formats::SalesLayout("FormatoPedido"), false, false},
      {"FormatoCotiza", *formats::SalesLayout("FormatoCotiza"), false, false},
      {"FormatoRemision", *formats::SalesLayout("FormatoRemision"), false, false},
      {"FormatoFactura", *formats::SalesLayout("FormatoFactura"), false, false},
      {"FormatoNota", *formats::SalesLayout("FormatoNota"), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases run in one fixture object and each stores document 1 again. Without clearing the
    // queue and these tables, a later case would meet the rows of the case before it.
    queue.Clear();
    for (const AccessRef* table : {&Access::KVL02800, &Access::KVL02900, &Access::KVL02910, &Access::KVL02860,
                                   &Access::KVL02840, &Access::KVL02830, &Access::KVL02820, &Access::KVL02200,
                                   &Access::KVL02110, &Access::KVL01200, &Access::KVL01300})
      Empty(*table);
    OneLineDocument(c.waybillMode, c.sealed);
    const report::Pages pages = Preview(c.layout, queue);
    // EXPECT rather than ASSERT, so a format that runs to a second page still has its texts
    // checked and its PDF written.
    EXPECT_EQ(pages.size(), 1u);
    ExpectTextsFit(pages);
    // For a person to look at.
    report::qt::WritePdf(pages, OutputFile(std::string(c.name) + ".pdf"));
  }
}

// The places of a waybill as long as their fields (a pick-up place of 40
// characters, a city of 30 with its state) print whole on every waybill
// format, each inside its box.
TEST_F(FormatFitTest, WaybillPlacesAsLongAsTheirFieldsPrintWhole) {
  const std::string pickUp = "AV. ADOLFO RUIZ CORTINES 1520 NAVE 4 PTA";
  const std::string delivery = "CENTRO DE DISTRIBUCION INTERNACIONAL NTE";
  // The city of 30 characters followed by ", " and the short name "GTO" that the helper gives
  // state 11, 35 characters in all; the format has to join them in just this way.
  const std::string origin = "Aeropuerto Internacional Bajío, GTO";
  struct Case {
    const char* name;
    const FormatLayout& layout;
    bool sealed;
  } cases[] = {{"FormatoRemCartaPorte", formats::RemCartaPorteLayout(), false},
               {"FormatoCartaPorte", formats::CartaPorteLayout(), false},
               {"FormatoCFDCartaPorte", formats::CFDCartaPorteLayout(), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    queue.Clear();
    // The same tables as in the test above are emptied, for the same reason: document 1 is stored
    // anew for each format.
    for (const AccessRef* table : {&Access::KVL02800, &Access::KVL02900, &Access::KVL02910, &Access::KVL02860,
                                   &Access::KVL02840, &Access::KVL02830, &Access::KVL02820, &Access::KVL02200,
                                   &Access::KVL02110, &Access::KVL01200, &Access::KVL01300})
      Empty(*table);
    OneLineDocument(true, c.sealed, pickUp.c_str(), delivery.c_str(), "Aeropuerto Internacional Bajío");
    const report::Pages pages = Preview(c.layout, queue);
    // Fatal, because pages[0] is read next. Only the first page is searched for the places.
    ASSERT_FALSE(pages.empty());
    std::vector<std::string> printed;
    for (const report::Item& item : pages[0].Items())
      if (const auto* t = std::get_if<report::TextItem>(&item)) printed.emplace_back(text::Clip(t->text));
    // A place counts as printed only if one text item equals it exactly after Clip. A place cut
    // short, or split over two items, is therefore reported as cut.
    for (const std::string& whole : {pickUp, delivery, origin})
      EXPECT_NE(std::find(printed.begin(), printed.end(), whole), printed.end()) << "\"" << whole << "\" is cut";
    ExpectTextsFit(pages);
    // The suffix keeps this PDF from overwriting the one the first test writes for the same
    // format.
    report::qt::WritePdf(pages, OutputFile(std::string(c.name) + "_long_places.pdf"));
  }
}

}  // namespace
}  // namespace kvl::test
