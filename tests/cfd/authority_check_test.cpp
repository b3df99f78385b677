// Invoices as the tax authority checks them, on a path of their own: the XML
// file the generator wrote is read by Qt's XML parser, the original string
// is rebuilt from the parsed attributes in the authority's order (each value
// as its transform's normalize-space reads it), compared byte for byte with
// the stored string, and the seal in the file is verified over the rebuilt
// string by openssl with the public key of the certificate in the file.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QXmlStreamReader>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "cfd/cfd_fixture.h"
#include "common/cfd/generator.h"
#include "data/frame/globals.h"
#include "runtime/abc/files/open_tables.h"
#include "tables/clients.h"
#include "tables/control.h"
#include "tables/documents.h"
#include "tables/sales.h"

namespace kvl::test::authority_check_test {
namespace {

namespace fs = std::filesystem;

// An element as the parser reads it.
struct Element {
  std::string name;
  // Keyed by name, so the order in the file is lost. The field order of the rebuilt string comes
  // from AuthorityString alone.
  std::map<std::string, std::string> attributes;
  std::vector<Element> children;

  // Looks at direct children and gives the first match, or null. The pointer leads into this
  // element's vector, so it holds only while the element lives unchanged.
  const Element* Child(const std::string& n) const {
    for (const Element& c : children)
      if (c.name == n) return &c;
    return nullptr;
  }
  // Keeps the order of the file, which matters for the invoice lines because their fields are
  // joined in that order.
  std::vector<const Element*> Children(const std::string& n) const {
    std::vector<const Element*> found;
    for (const Element& c : children)
      if (c.name == n) found.push_back(&c);
    return found;
  }
};

// Builds the tree with a stack of open elements under a nameless document node. On malformed text
// it sets error and may return a partial tree, so callers check error before using the result. On
// success error is left as it was.
Element Parse(const std::string& text, std::string& error) {
  QXmlStreamReader xml(QByteArray::fromStdString(text));
  Element document;
  // The pointers on this stack stay valid although the vectors grow. A vector gains an element
  // only while its owner is the innermost one open, so whatever moves has already been closed and
  // popped.
  std::vector<Element*> open{&document};
  // Qt also reports the end after a parse error, so malformed text ends the loop.
  while (!xml.atEnd()) {
    const QXmlStreamReader::TokenType token = xml.readNext();
    if (token == QXmlStreamReader::StartElement) {
      Element e;
      e.name = xml.name().toString().toStdString();
      for (const QXmlStreamAttribute& a : xml.attributes())
        e.attributes[a.name().toString().toStdString()] = a.value().toString().toStdString();
      open.back()->children.push_back(std::move(e));
      // The address is taken from the stored element, since the local one was moved from and its
      // children must land in the tree.
      open.push_back(&open.back()->children.back());
    } else if (token == QXmlStreamReader::EndElement) {
      open.pop_back();
    }
  }
  if (xml.hasError()) error = xml.errorString().toStdString();
  // Text without a root element gives an empty Element instead of reading the front of an empty
  // vector.
  return document.children.empty() ? Element{} : document.children.front();
}

// XPath's normalize-space: whitespace runs made one blank, trimmed.
std::string NormalizeSpace(const std::string& s) {
  // Extraction skips any run of whitespace, so "  Cajas\tde   cemento" becomes "Cajas de cemento"
  // and a text of blanks alone becomes empty.
  std::istringstream words(s);
  std::string word, out;
  while (words >> word) out += (out.empty() ? "" : " ") + word;
  return out;
}

// The authority's original string (version 2.0) of a parsed invoice: a
// required attribute always gives a field, an optional one only when present.
class AuthorityString {
 public:
  // Walks the invoice in the authority's order and appends to text_. The order of the calls is the
  // order of the fields, so moving one changes the string and breaks both the comparison and the
  // seal.
  explicit AuthorityString(const Element& invoice) {
    const Element& c = invoice;
    Required(&c, "version");
    Optional(&c, "serie");
    for (const char* a : {"folio", "fecha", "noAprobacion", "anoAprobacion", "tipoDeComprobante", "formaDePago"})
      Required(&c, a);
    Optional(&c, "condicionesDePago");
    Required(&c, "subTotal");
    Optional(&c, "descuento");
    Required(&c, "total");
    const Element* issuer = c.Child("Emisor");
    Required(issuer, "rfc");
    Required(issuer, "nombre");
    // A missing issuer or address is passed on as null. Required then still writes its empty
    // fields, so the gap shows up as a difference instead of a crash.
    const Element* fiscal = issuer ? issuer->Child("DomicilioFiscal") : nullptr;
    Required(fiscal, "calle");
    for (const char* a : {"noExterior", "noInterior", "colonia", "localidad", "referencia"}) Optional(fiscal, a);
    for (const char* a : {"municipio", "estado", "pais", "codigoPostal"}) Required(fiscal, a);
    // An optional address is skipped as a whole when absent. Calling Address with null would add
    // an empty field for the country.
    if (const Element* issued = issuer ? issuer->Child("ExpedidoEn") : nullptr) Address(issued);
    const Element* receiver = c.Child("Receptor");
    Required(receiver, "rfc");
    Optional(receiver, "nombre");
    if (const Element* address = receiver ? receiver->Child("Domicilio") : nullptr) Address(address);
    if (const Element* concepts = c.Child("Conceptos"))
      for (const Element* line : concepts->Children("Concepto")) {
        Required(line, "cantidad");
        Optional(line, "unidad");
        Optional(line, "noIdentificacion");
        for (const char* a : {"descripcion", "valorUnitario", "importe"}) Required(line, a);
      }
    if (const Element* taxes = c.Child("Impuestos")) {
      if (const Element* withheld = taxes->Child("Retenciones"))
        for (const Element* r : withheld->Children("Retencion")) {
          Required(r, "impuesto");
          Required(r, "importe");
        }
      // The total is an attribute of the enclosing element, yet it follows the fields of its
      // children. The same holds for the transferred taxes below.
      Optional(taxes, "totalImpuestosRetenidos");
      if (const Element* transferred = taxes->Child("Traslados"))
        for (const Element* t : transferred->Children("Traslado")) {
          Required(t, "impuesto");
          Required(t, "tasa");
          Required(t, "importe");
        }
      Optional(taxes, "totalImpuestosTrasladados");
    }
    // Each field brought its own leading bar, so one more in front and two behind close the
    // string: "|2.0|A" becomes "||2.0|A||".
    text_ = "|" + text_ + "||";
  }
  const std::string& Text() const { return text_; }

 private:
  // Here the country is the one required field, unlike the issuer's fiscal address, which also
  // requires street, municipality, state and postal code and so is written out separately.
  void Address(const Element* e) {
    for (const char* a : {"calle", "noExterior", "noInterior", "colonia", "localidad", "referencia", "municipio",
                          "estado"})
      Optional(e, a);
    Required(e, "pais");
    Optional(e, "codigoPostal");
  }
  void Required(const Element* e, const char* name) {
    // The default iterator only stands in for a null element. The next line tests the element
    // first, so it is never compared or dereferenced.
    const auto it = e ? e->attributes.find(name) : std::map<std::string, std::string>::const_iterator();
    // A missing element or attribute still adds its bar with nothing after it, so the fields that
    // follow keep their places.
    text_ += "|" + (e && it != e->attributes.end() ? NormalizeSpace(it->second) : std::string());
  }
  void Optional(const Element* e, const char* name) {
    // An absent attribute adds not even a bar, while one that is present but empty adds a bar
    // alone.
    if (e && e->attributes.count(name)) text_ += "|" + NormalizeSpace(e->attributes.at(name));
  }
  std::string text_;
};

// The text a hexadecimal serial encodes.
std::string FromHex(const std::string& hex) {
  std::string out;
  // Each pair of digits gives one character: "3230" is 0x32 and 0x30, the text "20". An odd digit
  // at the end is ignored, and a pair that does not start with a hexadecimal digit makes stoi
  // throw.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

// The authority's design with the optional discount, the receiver's address
// and the withheld tax, each where the authority's order puts it, and the
// certificate in the file.
std::vector<DesignRow> InvoiceDesign() {
  const char* master = "Maestro de Documentos";
  std::vector<DesignRow> design;
  for (DesignRow r : AuthorityDesign()) {
    // Multiplying by ten opens gaps between the existing rows. The added rows use the new scale:
    // 95 falls between the old 9 and 10, 215 and 216 between 21 and 22, and 255 to 257 between 25
    // and 26.
    r.position *= 10;
    const std::string attribute = r.attribute, node = r.node;
    // The withheld total goes in ahead of the transferred one and after the withheld tax at 255
    // and 256, as AuthorityString reads them.
    if (attribute == "totalImpuestosTrasladados")
      design.push_back({"Impuestos", master, "Retención", 257, "Opcional", "", "totalImpuestosRetenidos"});
    if (attribute == "impuesto") {
      design.push_back({"Impuestos", "Fijo", "IVA", 255, "Requerido", "Retenciones", "impuesto", "Retencion"});
      design.push_back({"Impuestos", master, "Retención", 256, "Requerido", "Retenciones", "importe", "Retencion"});
    }
    design.push_back(r);
    if (attribute == "subTotal") design.push_back({"", master, "Descuento", 95, "Opcional", "", "descuento"});
    // The certificate has position 0 and AuthorityString never reads it: it is in the file but not
    // part of the sealed string.
    if (attribute == "noCertificado") design.push_back({"", master, "Certificado Digital", 0, "Requerido", "", "certificado"});
    if (node == "Receptor" && attribute == "nombre") {
      design.push_back({"Receptor", "Cliente que Paga", "Calle", 215, "Opcional", "Domicilio", "calle"});
      design.push_back({"Receptor", "Fijo", "México", 216, "Requerido", "Domicilio", "pais"});
    }
  }
  return design;
}

// Prepares a document type, an issuer and a client once per test. Store then writes one invoice,
// and StoredString and FileText read back the two results that the test compares.
class AuthorityCheckTest : public SigningTest {
 protected:
  void SetUp() override {
    SigningTest::SetUp();
    xml_ = fs::path(folder) / "xml";
    fs::create_directories(xml_);
    ASSERT_EQ(Access::KVL02100->Open(), Level::Benign);
    TDOC.KVL02101 = "CP";
    // The existing "CP" row is fetched first and then updated, so the fields not set here keep
    // their values.
    ASSERT_EQ(Access::KVL02100->TryFetch(KVL02100::PKID_TIPODOCTO), Level::Benign);
    TDOC.KVL02121 = "cp.cer";
    TDOC.KVL02124 = 2010;
    TDOC.KVL02125 = "12345";
    // The certificate and its number come from the same set of files. The test later reads the
    // number back out of the certificate with openssl.
    TDOC.KVL02153 = files_.certificateBody;
    TDOC.KVL02154 = files_.number;
    TDOC.KVL02157 = "ingreso";
    // The generator writes to this folder and FileText reads from it. The path is stored with its
    // closing slash.
    TDOC.KVL02132 = xml_.string() + "/";
    ASSERT_EQ(Access::KVL02100->TryUpdate(), Level::Benign);
    Access::KVL02100->Close();
    Design(InvoiceDesign());

    // The issuer: a legal name with blanks and a tab, an RFC with "Ñ".
    GLO.NOMBRE = "  Transportes  Ñandú,\tS.A. de C.V.";
    Add(Access::KVL00000, KAVREL, [](KVL00000& r) {
      r.KVL00003 = GLO.NOMBRE.View();
      r.KVL00015 = "PEÑ-800101-XY2";
      r.KVL00004 = " Av.\tJuárez   Norte";
      r.KVL00034 = 1200;
      r.KVL00005 = "Centro";
      r.KVL00036 = "Monterrey";
      r.KVL00037 = "Nuevo León";
      r.KVL00038 = "México";
      r.KVL00039 = 6700;
    });
    // Client 20 is the one that Store writes into each waybill row.
    Add(Access::KVL00100, CTE, [](KVL00100& r) { r.KVL00101 = 20; });
  }

  // One document of the case, stored as the waybill save leaves it.
  struct Invoice {
    const char* what;
    const char* receiver;      // name in the party header
    const char* receiverRfc;   // as stored
    const char* street;
    const char* contents;      // the goods line's description
    const char* quantity;
    const char* freight;
    const char* salesConcept;       // a sales concept's description
    const char* amount;
    const char* discount;
    const char* vat;
    const char* withheld;
    // The amounts of a case must agree: amount less discount plus VAT less withheld tax. In the
    // discount case that is 1000 - 50 + 152 - 38 = 1064.
    const char* total;
  };

  // Empties the seven tables before writing, so the generator finds one document at a time. The
  // XML files of earlier folios stay on disk, and the end of the test depends on that.
  void Store(ULONG folio, const Invoice& c) {
    for (const AccessRef* t : {&Access::KVL02800, &Access::KVL02830, &Access::KVL02860, &Access::KVL02840,
                               &Access::KVL02910, &Access::KVL02820, &Access::KVL02200})
      Empty(*t);
    Add(Access::KVL02800, MDOC, [&](KVL02800& r) {
      r.KVL02801 = "CP";
      r.KVL02802 = folio;
      r.KVL02805 = Date(3, 5, 2011);
      r.KVL02822 = Decimal<11, 2>(c.discount);
      r.KVL02824 = Decimal<11, 2>(c.vat);
      r.KVL02825 = Decimal<11, 2>(c.total);
      r.KVL02832 = 16;
    });
    Add(Access::KVL02830, CPOR, [&](KVL02830& r) {
      r.KVL02831 = "CP";
      r.KVL02832 = folio;
      r.KVL02833 = 20;
      r.KVL02847 = "Remitente";
      r.KVL02846 = Decimal<11, 2>(c.withheld);
    });
    Add(Access::KVL02860, FEDOC, [&](KVL02860& r) {
      r.KVL02861 = "CP";
      r.KVL02862 = folio;
      r.KVL02863 = static_cast<ULONG>(Time(9, 7, 5));
      r.KVL02873 = "A";
    });
    Add(Access::KVL02840, ENCA, [&](KVL02840& r) {
      r.KVL02841 = "CP";
      r.KVL02842 = folio;
      r.KVL02843 = "Origen";
      r.KVL02844 = c.receiver;
      r.KVL02845 = c.street;
      r.KVL02851 = c.receiverRfc;
    });
    Add(Access::KVL02910, DCPOR, [&](KVL02910& r) {
      r.KVL02911 = "CP";
      r.KVL02912 = folio;
      r.KVL02913 = 1;
      r.KVL02914 = c.contents;
      r.KVL02915 = Decimal<11, 3>(c.quantity);
      // Each case gives this the same value as the concept amount stored in VDOC below, and the
      // expected subtotal counts it once.
      r.KVL02920 = Decimal<11, 2>(c.freight);
    });
    Add(Access::KVL02200, VCON, [&](KVL02200& r) {
      r.KVL02201 = 1;
      r.KVL02202 = c.salesConcept;
    });
    Add(Access::KVL02820, VDOC, [&](KVL02820& r) {
      r.KVL02821 = "CP";
      r.KVL02822 = folio;
      r.KVL02823 = 1;
      r.KVL02824 = Decimal<11, 2>(c.amount);
    });
  }

  std::string StoredString(ULONG folio) {
    const OpenTables open({Access::KVL02860});
    FEDOC.KVL02861 = "CP";
    FEDOC.KVL02862 = folio;
    // EXPECT is used because the ASSERT macros return without a value, which a function returning
    // a string does not allow.
    EXPECT_EQ(Access::KVL02860->TryFetch(KVL02860::PKID_DOCUMENTO), Level::Benign);
    return FEDOC.KVL02868.Get();
  }

  std::string FileText(ULONG folio) {
    char name[32];
    // The folio is padded to six digits, so folio 1 is read from CP000001.xml.
    std::snprintf(name, sizeof name, "CP%06u.xml", static_cast<unsigned>(folio));
    // Read as binary so that the parser gets the exact bytes written. A missing file gives an
    // empty string here.
    std::ifstream in(xml_ / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // The certificate of the file as PEM.
  static std::string Pem(const std::string& body) {
    std::string pem = "-----BEGIN CERTIFICATE-----\n";
    // PEM wants the base64 text in lines of 64 characters. A body of 130 would give lines of 64,
    // 64 and 2, as substr stops at the end of the text.
    for (std::size_t i = 0; i < body.size(); i += 64) pem += body.substr(i, 64) + "\n";
    return pem + "-----END CERTIFICATE-----\n";
  }

  fs::path xml_;
};

// Seals one invoice per case and checks the string, the certificate, the seal and the amounts
// against the file. A second pass then compares the texts with values written out by hand, since a
// text garbled alike in the file and the string would pass the first.
TEST_F(AuthorityCheckTest, TheStringRebuiltFromTheParsedFileIsTheSealedOne) {
  // Kept in a named string because the case below holds a pointer to its characters.
  const std::string longContents = "  Cajas\tde   cemento gris\r\nde 50 kg, paletizadas y  ";
  const Invoice cases[] = {
      {"leading blanks", "    Comercial   del Norte", "CNO-900101-AB1", "   Calle  Uno", "Cemento", "2", "1000.25",
       "Flete", "1000.25", "0", "160.04", "40", "1120.29"},
      {"tabs", "\tComercial\t\tdel Norte\t", "CNO900101AB1", "Calle\tDos", "Cemento\ten\tsacos", "12.5", "750",
       "Maniobras\t\tde carga", "750", "0", "120", "30", "840"},
      {"line breaks", "Comercial\r\ndel\nNorte\r\n", "CNO900101AB1", "Calle\r\nTres", "Varilla\r\ncorrugada",
       "1", "1500", "Flete\r\nForaneo", "1500", "0", "240", "60", "1680"},
      {"entities typed", "Juan &amp; Hijos &lt;S.A.&gt; \"El Águila\"", "JUA900101AB1", "O'Higgins & Cía",
       "Tubos <PVC> & \"codos\"", "3", "200.5", "Flete &amp; seguro", "200.5", "0", "32.08", "8.02", "224.56"},
      {"a long concept description", "Comercial del Norte", "CNO900101AB1", "", longContents.c_str(), "100",
       "1750.5", " Servicio  de\tflete completo", "1750.5", "0", "280.08", "70.02", "1960.56"},
      {"RFC with Ñ and &", "Ñoño & Asociados", "Ñ&AB-800101-AB1", "Calle Cuatro", "Cemento", "1", "40", "Flete",
       "40", "0", "6.4", "1.6", "44.8"},
      {"a discount", "Comercial del Norte", "CNO900101AB1", "Calle Cinco", "Cemento", "1", "1000", "Flete",
       "1000", "50", "152", "38", "1064"},
  };
  ULONG folio = 0;
  for (const Invoice& c : cases) {
    SCOPED_TRACE(c.what);
    Store(++folio, c);
    // First and last folio are the same, so each call covers just the document stored above.
    const cfd::GenerateOutcome o = cfd::Generate("CP", static_cast<LONG>(folio), static_cast<LONG>(folio));
    ASSERT_EQ(o.sealed, std::vector<ULONG>{folio}) << (o.failures.empty() ? "" : o.failures.front());

    std::string error;
    const Element invoice = Parse(FileText(folio), error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(invoice.name, "Comprobante");
    const std::string rebuilt = AuthorityString(invoice).Text();
    EXPECT_EQ(rebuilt, StoredString(folio));

    // The certificate in the file: its number and its key.
    const std::string pem = Pem(invoice.attributes.at("certificado"));
    const std::string serial = RunOpenssl({"x509", "-noout", "-serial"}, pem);
    ASSERT_EQ(serial.rfind("serial=", 0), 0u) << serial;
    // The openssl output starts with "serial=", seven characters, and ends in a line break. Both
    // have to go before the digits are decoded.
    EXPECT_EQ(invoice.attributes.at("noCertificado"), FromHex(NormalizeSpace(serial.substr(7))));
    const std::string publicKey = (fs::path(folder) / "file_key.pem").string();
    // The temporary stream is closed at the end of this statement, so the key is fully on disk
    // before the check below opens the file.
    std::ofstream(publicKey) << RunOpenssl({"x509", "-noout", "-pubkey"}, pem);
    // Verified over the rebuilt string with the key taken from the file, so the seal, the
    // certificate and the visible attributes must all belong together.
    EXPECT_TRUE(Verifies(invoice.attributes.at("sello"), rebuilt, "-sha1", publicKey));

    // Every amount with the places of its field; the RFCs whole.
    const Element& issuer = *invoice.Child("Emisor");
    EXPECT_EQ(issuer.attributes.at("rfc"), "PEÑ800101XY2");
    EXPECT_EQ(issuer.attributes.at("nombre"), "Transportes Nandu, S.A. de C.V.");
    // The subtotal expected is net of the discount: 1000 less 50 reads as 950.00.
    const Number subtotal = Number::Parse(c.amount) - Number::Parse(c.discount);
    EXPECT_EQ(invoice.attributes.at("subTotal"), subtotal.ToString(2));
    EXPECT_EQ(invoice.attributes.at("total"), Number::Parse(c.total).ToString(2));
    const Element& taxes = *invoice.Child("Impuestos");
    EXPECT_EQ(taxes.attributes.at("totalImpuestosTrasladados"), Number::Parse(c.vat).ToString(2));
    EXPECT_EQ(taxes.attributes.at("totalImpuestosRetenidos"), Number::Parse(c.withheld).ToString(2));
    // The goods line comes first. Quantities have three places, so 12.5 reads as 12.500.
    EXPECT_EQ(invoice.Child("Conceptos")->Child("Concepto")->attributes.at("cantidad"),
              Number::Parse(c.quantity).ToString(3));
    // A zero discount must leave the attribute out, because a value of 0.00 would add a field to
    // the string.
    if (Number::Parse(c.discount).IsZero()) EXPECT_EQ(invoice.attributes.count("descuento"), 0u);
    else EXPECT_EQ(invoice.attributes.at("descuento"), Number::Parse(c.discount).ToString(2));
  }

  // What the cases' texts read as in the files and strings.
  struct Read {
    // Folios follow the order of the cases above, starting at 1, so 4 is the case with typed
    // entities and 6 the RFC with "Ñ" and "&".
    ULONG folio;
    const char* receiver;
    const char* rfc;
    const char* contents;
    const char* salesConcept;
  } reads[] = {
      {1, "Comercial del Norte", "CNO900101AB1", "Cemento", "Flete"},
      {4, "Juan &amp; Hijos &lt;S.A.&gt; \"El Aguila\"", "JUA900101AB1", "Tubos <PVC> & \"codos\"",
       "Flete &amp; seguro"},
      {5, "Comercial del Norte", "CNO900101AB1", "Cajas de cemento gris de 50 kg, paletizadas y",
       "Servicio de flete completo"},
      {6, "Nono & Asociados", "Ñ&AB800101AB1", "Cemento", "Flete"},
  };
  for (const Read& r : reads) {
    SCOPED_TRACE(r.folio);
    std::string error;
    // An entity typed by the user is plain text: "&amp;" must be escaped once more in the file to
    // come back from the parser as "&amp;". Names lose their accents, so "Ñoño" reads "Nono",
    // while the RFC keeps its "Ñ".
    const Element invoice = Parse(FileText(r.folio), error);
    ASSERT_EQ(error, "");
    const Element& receiver = *invoice.Child("Receptor");
    EXPECT_EQ(receiver.attributes.at("nombre"), r.receiver);
    EXPECT_EQ(receiver.attributes.at("rfc"), r.rfc);
    const std::vector<const Element*> lines = invoice.Child("Conceptos")->Children("Concepto");
    // The goods line and the sales concept, in that order. ASSERT stops here if one is missing,
    // before the indexing below.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->attributes.at("descripcion"), r.contents);
    EXPECT_EQ(lines[1]->attributes.at("descripcion"), r.salesConcept);
  }
}

}  // namespace
}  // namespace kvl::test
