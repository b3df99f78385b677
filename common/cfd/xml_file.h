// The XML file of an electronic invoice, laid out by the design rows: one
// attribute per row in the rows' order, consecutive rows of one node,
// element and section sharing an element; the document's lines under the
// lines' node; the addenda of the client who pays; "</Comprobante>". For the
// document in this thread's buffers (master, type, waybill data,
// electronic-invoice data with its new original string and seal, company).
//
// The file is real UTF-8 with CR LF line ends. Every value is escaped for
// XML and written whole on its line, normalised as the original string's
// values are, so that the attributes a parser reads give the sealed string
// again; only a value longer than 200 characters that is not in the string
// (the certificate, the seal, the original string) is kept exactly as stored.
//
// Namespace kvl::cfd.
#pragma once

#include <string>
#include <string_view>

namespace kvl::cfd {

// The type's XML folder, the type code, the folio in 6 digits, ".xml".
std::string XmlFileName();

// The file's text.
std::string XmlText();

// Writes the file, replacing a former one whole; false, with error saying
// why, when it cannot be written (a former file then stays as it was).
bool GeneraXML(std::string& error);
// The same for a text made before (named by XmlFileName then).
bool WriteXmlFile(const std::string& name, std::string_view text, std::string& error);

}  // namespace kvl::cfd
