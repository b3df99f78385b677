// The XML file of a document: its bytes for a small design, read back by an
// XML parser, the addenda of the client who pays, and the file replaced whole.
#include "common/cfd/xml_file.h"

#include <gtest/gtest.h>

#include <QString>
#include <QXmlStreamReader>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "cfd/cfd_fixture.h"
#include "common/cfd/original_string.h"
#include "doctypes/certificate_fixture.h"
#include "tables/clients.h"
#include "tables/control.h"
#include "tables/documents.h"
#include "tables/einvoice_design.h"
#include "tables/sales.h"

namespace kvl::test::xml_file_test {
namespace {

namespace fs = std::filesystem;

// At 297 characters this is past the 200 up to which a value is normalised, so the Ñ and the
// double blank must come through unchanged. The closing &, < and > check that a value kept as
// stored is still escaped.
const std::string kCertificate = std::string(290, 'Q') + " Ñ  &<>";

// Each test starts from the same stored document, whose fields, goods lines, design rows and
// addenda together produce kHead, the certificado line and kBody. A figure changed in SetUp has to
// be changed in those expected lines too; tests that need another design empty the design table
// first and add their own rows.
class XmlFileTest : public CfdTest {
 protected:
  void SetUp() override {
    CfdTest::SetUp();
    PositionDocument();
    KAVREL.KVL00004 = "Av. Hidalgo 10";
    // Four digits on purpose: the number 6700 has to come out as codigoPostal="06700", with its
    // leading zero restored.
    KAVREL.KVL00039 = 6700;
    // Two design rows read this one amount, so 296.00 is expected both as
    // totalImpuestosTrasladados and as the importe of the Traslado.
    MDOC.KVL02824 = Decimal<11, 2>("296");
    FEDOC.KVL02866 = kCertificate;
    FEDOC.KVL02869 = "SELLO+/=";
    // Clients 20 and 30 differ in the addenda type that the terms rows below give them, which is
    // what the cases on who pays rely on.
    Add(Access::KVL00100, CTE, [](KVL00100& r) {
      r.KVL00101 = 20;
      r.KVL00102 = "Remitente";
    });
    Add(Access::KVL00100, CTE, [](KVL00100& r) {
      r.KVL00101 = 30;
      r.KVL00102 = "Destinatario";
    });
    // The one stored header is for the "Origen" side. The receiver is therefore filled when
    // "Remitente" pays and comes out with empty attributes when someone else does. The name holds
    // both an & and an ñ, and is expected as "Remitente &amp; Pena".
    Add(Access::KVL02840, ENCA, [](KVL02840& r) {
      r.KVL02841 = "CP";
      r.KVL02842 = 123;
      r.KVL02843 = "Origen";
      r.KVL02844 = "Remitente & Peña";
      r.KVL02845 = "Calle 5";
      r.KVL02851 = "REM010101AB1";
    });
    // Quantities are given without padding and come out with three places: "3" as 3.000 and "2.5"
    // as 2.500.
    GoodsLine(1, "Cemento", "3", 0, "1000");
    GoodsLine(2, "Cal", "2.5", 0, "500");
    // A concept amount is not laid out by the design rows. It gives a line of fixed form with
    // quantity 1 and unit SER, including the blank before the equals sign of valorUnitario, and
    // follows the goods lines.
    ConceptAmount(1, "Flete & Maniobras", "1500");
    // The order of the rows is the order of the attributes in the file. The position is a separate
    // matter: it concerns the original string, and sello, with position 0, is still written
    // between fecha and certificado. The descuento row is "Opcional" and its source is 0, so no
    // descuento appears in the expected text.
    const struct {
      const char *node, *source, *element, *attribute, *value;
      ULONG position;
      const char *use = "Requerido", *section = "";
    } rows[] = {
        {"", "Fijo", "", "version", "2.0", 1},
        {"", "Fijo", "", "serie", "A", 2},
        {"", "Maestro de Documentos", "", "folio", "Folio del Documento", 3},
        {"", "Maestro de Documentos", "", "fecha", "Fecha de Operación", 4},
        {"", "Maestro de Documentos", "", "sello", "Sello Digital", 0},
        {"", "Maestro de Documentos", "", "descuento", "Descuento", 0, "Opcional"},
        {"", "Maestro de Documentos", "", "certificado", "Certificado Digital", 0},
        {"Emisor", "Empresa", "", "rfc", "Reg.Fed.Contr.", 5},
        {"Emisor", "Empresa", "", "nombre", "Razón Social", 6},
        {"Emisor", "Empresa", "DomicilioFiscal", "calle", "Calle Fiscal", 7},
        {"Emisor", "Empresa", "DomicilioFiscal", "codigoPostal", "Código Postal Fiscal", 8},
        {"Receptor", "Cliente que Paga", "", "rfc", "Reg.Fed.Contr.", 9},
        {"Receptor", "Cliente que Paga", "", "nombre", "Razón Social", 10},
        {"Receptor", "Cliente que Paga", "Domicilio", "calle", "Calle", 11},
        {"Conceptos", "Detalle de Documentos", "Concepto", "cantidad", "Cantidad", 12},
        {"Conceptos", "Detalle de Documentos", "Concepto", "descripcion", "Dice que contiene", 13},
        {"Conceptos", "Detalle de Documentos", "Concepto", "importe", "Importe del Flete", 14},
        {"Impuestos", "Maestro de Documentos", "", "totalImpuestosTrasladados", "I.V.A.", 15},
        {"Impuestos", "Fijo", "Traslados", "impuesto", "IVA", 16, "Requerido", "Traslado"},
        {"Impuestos", "Maestro de Documentos", "Traslados", "importe", "I.V.A.", 17, "Requerido", "Traslado"},
    };
    // Design takes its arguments in another order than the fields of the row: value, position and
    // use come before element, attribute and section. They are all plain text or numbers, so a
    // swap of two texts would compile.
    for (const auto& r : rows) Design(r.node, r.source, r.value, r.position, r.use, r.element, r.attribute, r.section);
    // Two addenda types: one laid out in elements, one as a line of values.
    const auto addenda = [this](ULONG type, const char* node, const char* element, const char* attribute,
                                const char* source, const char* value) {
      // The lambda captures by reference, which holds because the fields are filled while this
      // call of addenda is still running and its arguments are alive.
      Add(Access::KVL02520, DTADD, [&](KVL02520& r) {
        r.KVL02521 = type;
        r.KVL02523 = node;
        r.KVL02524 = source;
        r.KVL02525 = element;
        r.KVL02526 = attribute;
        r.KVL02527 = value;
      });
    };
    // Type 1 covers an attribute on the node itself and two on an element inside it. The contact
    // has an apostrophe and an ampersand, so both escapes are exercised in the addenda.
    addenda(1, "Pedido", "", "numero", "Fijo", "PO-77");
    addenda(1, "Pedido", "Proveedor", "nombre", "Empresa", "Razón Social");
    addenda(1, "Pedido", "Proveedor", "contacto", "Fijo", "O'Brien & Co");
    // With no node, element or attribute the values are written as bare text, joined by a bar:
    // "ORDEN" and document number 123 give "ORDEN|123 ".
    addenda(2, "", "", "", "Fijo", "ORDEN");
    addenda(2, "", "", "", "Maestro de Documentos", "Folio del Documento");
    // This row is the link from a client to an addenda type. A client without one, such as 31 in
    // the cases below, gets no addenda at all.
    const auto terms = [this](ULONG client, ULONG type) {
      Add(Access::KVL00120, VCTE, [&](KVL00120& r) {
        r.KVL00121 = client;
        r.KVL00128 = type;
      });
    };
    terms(20, 1);
    terms(30, 2);
  }
};

// The second line has no closing ">" because the start tag goes on: the certificado attribute
// wraps to a line of its own, which Expected supplies.
const char* const kHead[] = {
    R"(<?xml version="1.0" encoding="UTF-8" ?>)",
    R"(<Comprobante version="2.0" serie="A" folio="123" fecha="2011-03-05T09:07:05" sello="SELLO+/=")",
};
// The short names have lost their accents here, "Ñandú" becoming "Nandu", while the rfc keeps its
// Ñ. The last Concepto differs in spacing from the two above it because it comes from the concept
// amount and not from the design.
const char* const kBody[] = {
    R"(  <Emisor rfc="TÑA0101011" nombre="Transportes Nandu, S.A. de C.V.">)",
    R"(   <DomicilioFiscal calle="Av. Hidalgo 10" codigoPostal="06700"/>)",
    R"(  </Emisor>)",
    R"(  <Receptor rfc="REM010101AB1" nombre="Remitente &amp; Pena">)",
    R"(   <Domicilio calle="Calle 5"/>)",
    R"(  </Receptor>)",
    R"(  <Conceptos>)",
    R"(   <Concepto cantidad="3.000" descripcion="Cemento" importe="1000.00"/>)",
    R"(   <Concepto cantidad="2.500" descripcion="Cal" importe="500.00"/>)",
    R"(   <Concepto cantidad="1" unidad="SER" descripcion="Flete &amp; Maniobras" valorUnitario ="1500.00" importe="1500.00" />)",
    R"(  </Conceptos>)",
    R"(  <Impuestos totalImpuestosTrasladados="296.00">)",
    R"(   <Traslados>)",
    R"(    <Traslado impuesto="IVA" importe="296.00"/>)",
    R"(   </Traslados>)",
    R"(  </Impuestos>)",
};

// The last line gets its CR LF as well, so the expected file ends with a line break after the
// closing root tag.
std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

// The certificado line is built here since its value is computed: five blanks of continuation
// indent, the accents and blanks as stored, and the three special characters escaped. The addenda
// go after the body and inside the root element; an empty list leaves no trace of them.
std::vector<std::string> Expected(const std::vector<std::string>& addenda) {
  std::vector<std::string> lines(std::begin(kHead), std::end(kHead));
  lines.push_back("     certificado=\"" + std::string(290, 'Q') + " Ñ  &amp;&lt;&gt;\">");
  lines.insert(lines.end(), std::begin(kBody), std::end(kBody));
  lines.insert(lines.end(), addenda.begin(), addenda.end());
  lines.push_back("</Comprobante>");
  return lines;
}

TEST_F(XmlFileTest, TheDesignLaysTheFileOutByteForByte) {
  // The provider's name keeps its accents here although the same source loses them in the Emisor
  // element. The element is also closed by a tag on its own line and not by "/>".
  const std::vector<std::string> pedido = {
      " <Addenda>",
      R"(  <Pedido numero="PO-77">)",
      R"(   <Proveedor nombre="Transportes Ñandú, S.A. de C.V." contacto="O&#39;Brien &amp; Co">)",
      "   </Proveedor>",
      "  </Pedido>",
      " </Addenda>",
  };
  // The payer and the client number are varied separately. Client 20 has addenda, yet with an
  // empty payer none are expected; "Cliente" with 31 has a payer but no terms row.
  struct Case {
    const char* pays;
    ULONG client;
    std::vector<std::string> addenda;
  } cases[] = {
      {"Remitente", 20, pedido},
      {"Cliente", 20, pedido},
      {"Destinatario", 30, {" <Addenda>ORDEN|123 </Addenda>"}},
      {"Cliente", 31, {}},
      {"", 20, {}},
  };
  for (const Case& c : cases) {
    CPOR.KVL02847 = c.pays;
    MDOC.KVL02803 = c.client;
    // The receiver is who pays; only the shipper's header is stored.
    std::vector<std::string> expected = Expected(c.addenda);
    // The receiver's attributes are required, so a missing header leaves them in place with empty
    // values. Comparing through string_view compares the text; comparing the two pointers would
    // not.
    if (std::string_view(c.pays) != "Remitente") {
      for (std::string& l : expected) {
        // rfind with start position 0 can match at the beginning of the line alone, so it serves
        // as a "starts with" test.
        if (l.rfind("  <Receptor", 0) == 0) l = R"(  <Receptor rfc="" nombre="">)";
        else if (l.rfind("   <Domicilio ", 0) == 0) l = R"(   <Domicilio calle=""/>)";
      }
    }
    EXPECT_EQ(cfd::XmlText(), Joined(expected)) << c.pays << " " << c.client;
  }
}

// Every element's attributes, as a parser reads them, by element name.
std::multimap<std::string, std::map<std::string, std::string>> Parsed(const std::string& text, std::string& error) {
  // A multimap because names such as Concepto repeat. Entries with equal keys keep the order of
  // insertion, so a walk through equal_range meets them in the order of the file.
  std::multimap<std::string, std::map<std::string, std::string>> elements;
  QXmlStreamReader xml(QByteArray::fromStdString(text));
  while (!xml.atEnd()) {
    // End tags, text and the declaration are passed over. Nesting is not recorded either, so a
    // caller can tell what an element holds but not where it stands.
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    std::map<std::string, std::string> attributes;
    for (const QXmlStreamAttribute& a : xml.attributes())
      attributes[a.name().toString().toStdString()] = a.value().toString().toStdString();
    elements.emplace(xml.name().toString().toStdString(), std::move(attributes));
  }
  // The error is written on failure and otherwise left alone, so the caller must pass in an empty
  // string for a later comparison with "" to mean success.
  if (xml.hasError()) error = xml.errorString().toStdString();
  return elements;
}

TEST_F(XmlFileTest, AParserReadsTheValuesOfTheirSources) {
  std::string error;
  const auto elements = Parsed(cfd::XmlText(), error);
  // A parse that failed midway would leave the map incomplete, and the lookups below dereference
  // what find returns, so the test has to stop here on an error.
  ASSERT_EQ(error, "");
  const auto& root = elements.find("Comprobante")->second;
  EXPECT_EQ(root.at("certificado"), kCertificate) << "a long value is kept exactly";
  EXPECT_EQ(root.at("sello"), "SELLO+/=");
  EXPECT_EQ(root.at("fecha"), "2011-03-05T09:07:05");
  EXPECT_EQ(root.count("descuento"), 0u) << "an optional 0 is left out";
  EXPECT_EQ(elements.find("Receptor")->second.at("nombre"), "Remitente & Pena");
  EXPECT_EQ(elements.count("Concepto"), 3u);
  const auto range = elements.equal_range("Concepto");
  // The trailing underscore avoids the C++20 keyword "concept".
  auto concept_ = range.first;
  EXPECT_EQ(concept_->second.at("descripcion"), "Cemento");
  // The increment inside the expectation moves the iterator on for the lines that follow: here to
  // the second line, then to the third, where valorUnitario is read without another step.
  EXPECT_EQ((++concept_)->second.at("cantidad"), "2.500");
  EXPECT_EQ((++concept_)->second.at("descripcion"), "Flete & Maniobras");
  EXPECT_EQ(concept_->second.at("valorUnitario"), "1500.00");
  EXPECT_EQ(elements.find("Proveedor")->second.at("contacto"), "O'Brien & Co");
  EXPECT_EQ(elements.find("Proveedor")->second.at("nombre"), "Transportes Ñandú, S.A. de C.V.");

  // A long stored text goes in whole, accents, blanks and all.
  std::string original = "||";
  // Each turn adds 14 characters, so the text reaches 5602 with the two opening bars. It has
  // double blanks, accents and characters to be escaped all the way through, so a cut or a
  // normalised stretch would show.
  for (int i = 0; i < 400; ++i) original += "Peña  & <Cía>|";
  FEDOC.KVL02866 = original;
  const auto again = Parsed(cfd::XmlText(), error);
  ASSERT_EQ(error, "");
  // The comparison is with what the field holds after clipping and not with the local string, so
  // it tests the writing of the value and not the storing of it.
  EXPECT_EQ(again.find("Comprobante")->second.at("certificado"), std::string(FEDOC.KVL02866.Clip()));
}

// The boundary lies between 200 and 201 and counts characters, not bytes: with 200 letters the ñ
// takes two bytes, making 201 bytes in UTF-8, and the value is still normalised to begin with "n".
TEST_F(XmlFileTest, ShortValuesAreNormalisedAndLongOnesKeptAsStored) {
  struct Case {
    std::size_t letters;  // "ñ" + letters - 1 blanks-free characters
    const char* first;    // how the "ñ" reads back
  } cases[] = {{150, "n"}, {200, "n"}, {201, "ñ"}, {1000, "ñ"}};
  for (const Case& c : cases) {
    const std::string value = "ñ" + std::string(c.letters - 1, 'x');
    FEDOC.KVL02869 = value;
    std::string error;
    const auto elements = Parsed(cfd::XmlText(), error);
    ASSERT_EQ(error, "") << c.letters;
    EXPECT_EQ(elements.find("Comprobante")->second.at("sello"), c.first + std::string(c.letters - 1, 'x'))
        << c.letters;
  }

  // A long value that enters the original string reads as the string has it.
  ASSERT_EQ(Access::KVL02500->Open(), Level::Benign);
  // This turns true when the sello row was found and its update succeeded. Without the check after
  // the loop, a design lacking that row would leave the rest of the test checking the wrong rule.
  bool moved = false;
  for (Access::KVL02500->Set(&KVL02500::PKID_CFD); Access::KVL02500->TryNext() == Level::Benign;)
    if (TCFD.KVL02505.Clip() == "sello") {
      // The highest position in the fixture's design is 17, so 99 makes the seal the last value of
      // the original string, where the final check looks for it.
      TCFD.KVL02507 = 99;
      moved = Access::KVL02500->TryUpdate() == Level::Benign;
      break;
    }
  Access::KVL02500->Close();
  ASSERT_TRUE(moved);
  const std::string xs(300, 'x');
  // With more than 200 characters this value would be kept as stored if it had stayed at position
  // 0. Now the ñ becomes n, the outer blanks go, and the run of tab, CR, LF and blank before the y
  // shrinks to one blank.
  FEDOC.KVL02869 = "  ñ" + xs + "\t\r\n y ";
  std::string error;
  const auto elements = Parsed(cfd::XmlText(), error);
  ASSERT_EQ(error, "");
  const std::string sealed = "n" + xs + " y";
  EXPECT_EQ(elements.find("Comprobante")->second.at("sello"), sealed);
  const std::string original = cfd::OriginalString();
  // The 3 counts the bars around the value: one before it and the two that end the string.
  EXPECT_EQ(original.substr(original.size() - sealed.size() - 3), "|" + sealed + "||");
}

// Designs whose last rows are in the root, a node's own attributes or an
// element without section: the element open at the end is closed.
TEST_F(XmlFileTest, EveryDesignEndGivesAWellFormedFile) {
  struct Row {
    const char *node, *element, *attribute;
  };
  const std::vector<std::vector<Row>> designs = {
      {{"", "", "version"}, {"", "", "sello"}},
      {{"", "", "version"}, {"Emisor", "", "rfc"}},
      {{"", "", "version"}, {"Emisor", "", "rfc"}, {"Emisor", "DomicilioFiscal", "calle"}},
  };
  for (const std::vector<Row>& design : designs) {
    // The fixture's design must go first, or its rows would be laid out along with these and the
    // design would not end where the case says.
    Empty(Access::KVL02500);
    for (const Row& r : design) Design(r.node, "Fijo", "X", 0, "Requerido", r.element, r.attribute);
    std::string error;
    const auto elements = Parsed(cfd::XmlText(), error);
    EXPECT_EQ(error, "") << design.back().attribute << "\n" << cfd::XmlText();
    const Row& last = design.back();
    // The attribute belongs to the innermost name given: the element if there is one, else the
    // node, else the root. For the three designs that gives Comprobante, Emisor and
    // DomicilioFiscal.
    const std::string holder = *last.element ? last.element : *last.node ? last.node : "Comprobante";
    ASSERT_EQ(elements.count(holder), 1u) << holder;
    EXPECT_EQ(elements.find(holder)->second.at(last.attribute), "X") << holder;
  }
}

// A final CR LF adds no empty line, so "a\r\nb\r\n" gives a and b. Text after the last CR LF is
// kept as a line of its own.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end - at));
    if (end == std::string::npos) break;
    at = end + 2;
  }
  return lines;
}

// Designs outside the usual pattern: a node whose first row names an
// element (with or without a section), a node of its own attributes only,
// a node whose own attribute is left out; long attributes wrap with the
// continuation indent.
TEST_F(XmlFileTest, NodesOutsideTheUsualPatternAreLaidOutWellFormed) {
  // Two values of 40 characters bring the Receptor line to 108 characters, after which calle is
  // expected on a continuation line. The rows hold plain pointers into these strings, so both must
  // outlive the cases.
  const std::string r40(40, 'R'), n40(40, 'N');
  struct Row {
    const char *node, *element, *attribute, *value, *use = "Requerido", *section = "";
  };
  struct Case {
    const char* what;
    std::vector<Row> rows;
    std::vector<std::string> lines;  // between the declaration and "</Comprobante>"
  } cases[] = {
      {"first row names an element; a node of attributes only, wrapped",
       {{"", "", "version", "2.0"},
        {"Emisor", "DomicilioFiscal", "calle", "C"},
        {"Emisor", "DomicilioFiscal", "numero", "5"},
        {"Receptor", "", "rfc", r40.c_str()},
        {"Receptor", "", "nombre", n40.c_str()},
        {"Receptor", "", "calle", "X"}},
       {R"(<Comprobante version="2.0">)", "  <Emisor>", R"(   <DomicilioFiscal calle="C" numero="5"/>)",
        "  </Emisor>", "  <Receptor rfc=\"" + r40 + "\" nombre=\"" + n40 + "\"", R"(     calle="X">)",
        "  </Receptor>"}},
      {"first row names an element and a section",
       {{"", "", "version", "2.0"},
        {"Impuestos", "Traslados", "impuesto", "IVA", "Requerido", "Traslado"},
        {"Impuestos", "Traslados", "tasa", "16", "Requerido", "Traslado"}},
       {R"(<Comprobante version="2.0">)", "  <Impuestos>", "   <Traslados>", R"(    <Traslado impuesto="IVA" tasa="16"/>)",
        "   </Traslados>", "  </Impuestos>"}},
      {"the node's own attribute left out",
       {{"", "", "version", "2.0"}, {"Emisor", "", "rfc", "", "Opcional"}, {"Emisor", "Domicilio", "calle", "C"}},
       {R"(<Comprobante version="2.0">)", "  <Emisor>", R"(   <Domicilio calle="C"/>)", "  </Emisor>"}},
  };
  CPOR.KVL02847 = "";  // no addenda
  for (const Case& c : cases) {
    Empty(Access::KVL02500);
    for (const Row& r : c.rows) Design(r.node, "Fijo", r.value, 0, r.use, r.element, r.attribute, r.section);
    std::vector<std::string> expected = {R"(<?xml version="1.0" encoding="UTF-8" ?>)"};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    expected.push_back("</Comprobante>");
    const std::string text = cfd::XmlText();
    EXPECT_EQ(SplitLines(text), expected) << c.what;
    std::string error;
    const auto elements = Parsed(text, error);
    EXPECT_EQ(error, "") << c.what << "\n" << text;
    for (const Row& r : c.rows) {
      // An optional attribute with an empty value is not written, so there is nothing to look up
      // for it.
      if (!*r.value) continue;
      // With a section, the element is merely the wrapper and the attribute sits on the inner
      // element: impuesto is looked for in Traslado, not in Traslados.
      const std::string holder = *r.section ? r.section : *r.element ? r.element : *r.node ? r.node : "Comprobante";
      ASSERT_EQ(elements.count(holder), 1u) << c.what << " " << holder;
      EXPECT_EQ(elements.find(holder)->second.at(r.attribute), r.value) << c.what << " " << holder;
    }
  }
}

// The document's lines inside the addenda: in the lines node itself, or in
// the element its row names, closed before the next node begins.
TEST_F(XmlFileTest, TheLinesInsideTheAddendaAreEnclosed) {
  // Types 3 and 4 are used since SetUp already has rows of types 1 and 2, which these would
  // otherwise be added to.
  const auto addenda = [this](ULONG type, const char* node, const char* element, const char* attribute,
                              const char* value) {
    Add(Access::KVL02520, DTADD, [&](KVL02520& r) {
      r.KVL02521 = type;
      r.KVL02523 = node;
      r.KVL02524 = "Fijo";
      r.KVL02525 = element;
      r.KVL02526 = attribute;
      r.KVL02527 = value;
    });
  };
  addenda(3, "Pedido", "", "numero", "PO-1");
  // A row for this node with no attribute and no value marks where the document's lines go. It
  // stands between two ordinary nodes, so both the close before the lines and the close after them
  // are checked.
  addenda(3, "Articulos", "", "", "");
  addenda(3, "Entrega", "", "fecha", "HOY");
  // Here the lines node comes first and names an element, so two tags have to be closed, Lista
  // before Articulos, before Pedido begins.
  addenda(4, "Articulos", "Lista", "", "");
  addenda(4, "Pedido", "", "numero", "PO-2");
  for (ULONG type : {3u, 4u})
    Add(Access::KVL00120, VCTE, [&](KVL00120& r) {
      // Clients 43 and 44, matching the number set in the document in the loop below.
      r.KVL00121 = 40 + type;
      r.KVL00128 = type;
    });
  // The lines take the element of the design's last row.
  const std::vector<std::string> lines = {
      R"(   <Traslados cantidad="3.000" descripcion="Cemento" importe="1000.00"/>)",
      R"(   <Traslados cantidad="2.500" descripcion="Cal" importe="500.00"/>)",
      R"(   <Concepto cantidad="1" unidad="SER" descripcion="Flete &amp; Maniobras" valorUnitario ="1500.00" importe="1500.00" />)",
  };
  // Puts the shared lines between what opens and what closes them. Both lists are taken by value,
  // so head can be extended and returned.
  const auto with = [&](std::vector<std::string> head, std::vector<std::string> tail) {
    head.insert(head.end(), lines.begin(), lines.end());
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  // The indentation is part of what is compared: the tags closed around the lines start at the
  // margin, while the last ordinary node closes with two blanks.
  struct Case {
    ULONG type;
    std::vector<std::string> addenda;
  } cases[] = {
      {3, with({" <Addenda>", R"(  <Pedido numero="PO-1">)", "</Pedido>", "  <Articulos>"},
               {"</Articulos>", R"(  <Entrega fecha="HOY">)", "  </Entrega>", " </Addenda>"})},
      {4, with({" <Addenda>", "  <Articulos>", "  <Lista>"},
               {"</Lista>", "</Articulos>", R"(  <Pedido numero="PO-2">)", "  </Pedido>", " </Addenda>"})},
  };
  CPOR.KVL02847 = "Cliente";
  for (const Case& c : cases) {
    MDOC.KVL02803 = 40 + c.type;
    const std::string text = cfd::XmlText();
    std::vector<std::string> got = SplitLines(text);
    // The comparison starts at the addenda, as the part above them is the fixture's usual
    // document. The assertion after this guards the range built from begin.
    const auto begin = std::find(got.begin(), got.end(), " <Addenda>");
    ASSERT_NE(begin, got.end()) << c.type;
    std::vector<std::string> expected = c.addenda;
    expected.push_back("</Comprobante>");
    EXPECT_EQ(std::vector<std::string>(begin, got.end()), expected) << c.type;
    std::string error;
    const auto elements = Parsed(text, error);
    EXPECT_EQ(error, "") << c.type << "\n" << text;
    EXPECT_EQ(elements.count("Traslados"), 3u) << c.type;  // the main pass's and the addenda's two lines
    // The main pass gives three, two goods lines and the concept amount; inside the addenda the
    // goods lines take another name, so just the concept amount adds a fourth.
    EXPECT_EQ(elements.count("Concepto"), 4u) << c.type;
  }
}

TEST_F(XmlFileTest, WithoutLinesTheConceptsGiveOneLineEach) {
  // Removes the two goods lines, which leaves the concept amount as the single source of Concepto
  // elements.
  Empty(Access::KVL02910);
  std::string error;
  const auto elements = Parsed(cfd::XmlText(), error);
  ASSERT_EQ(error, "");
  ASSERT_EQ(elements.count("Concepto"), 1u);
  EXPECT_EQ(elements.find("Concepto")->second.at("unidad"), "SER");
  EXPECT_EQ(elements.find("Concepto")->second.at("importe"), "1500.00");
}

TEST_F(XmlFileTest, TheFileIsReplacedWholeAndAFailureIsSaid) {
  const fs::path xml = fs::path(folder) / "xml";
  fs::create_directories(xml);
  TDOC.KVL02132 = xml.string() + "/";
  EXPECT_EQ(cfd::XmlFileName(), xml.string() + "/CP000123.xml");
  // The old file is far longer than the new text, so writing over its start without replacing the
  // rest would leave x's at the end and fail the byte comparison.
  std::ofstream(xml / "CP000123.xml") << std::string(100000, 'x');
  std::string error;
  ASSERT_TRUE(cfd::GeneraXML(error)) << error;
  // Binary mode keeps the CR LF pairs from being translated on platforms that do so, which would
  // make the comparison with XmlText fail.
  std::ifstream in(xml / "CP000123.xml", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(), cfd::XmlText());
  // The listing also shows that no temporary file stays behind in the folder.
  EXPECT_EQ(FilesUnder(xml), std::vector<std::string>{"CP000123.xml"});
  // A folder without its final separator holds the file all the same.
  TDOC.KVL02132 = xml.string();
  EXPECT_EQ(cfd::XmlFileName(), xml.string() + "\\CP000123.xml");
  ASSERT_TRUE(cfd::GeneraXML(error)) << error;
  EXPECT_EQ(FilesUnder(xml), std::vector<std::string>{"CP000123.xml"});

  // The folder does not exist, so the write must fail, and the message has to name the file. The
  // listing afterwards shows that the earlier file is still there and nothing was added beside it.
  TDOC.KVL02132 = (xml / "no-existe").string() + "/";
  EXPECT_FALSE(cfd::GeneraXML(error));
  EXPECT_NE(error.find("No se pudo escribir el archivo XML"), std::string::npos) << error;
  EXPECT_NE(error.find("CP000123.xml"), std::string::npos) << error;
  EXPECT_EQ(FilesUnder(xml), std::vector<std::string>{"CP000123.xml"});
}

}  // namespace
}  // namespace kvl::test
