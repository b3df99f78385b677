#include "common/cfd/xml_file.h"

#include <cstdio>
#include <vector>

#include "common/cfd/document_lines.h"
#include "common/cfd/normalize.h"
#include "common/cfd/rows.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/einvoice_design.h"
#include "tables/sales.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/path.h"
#include "runtime/core/text.h"

namespace kvl::cfd {

namespace {

constexpr std::string_view kArticlesNode = "Articulos";
constexpr std::size_t kShortValue = 200;
constexpr std::size_t kWrapAt = 80;

// A row's value as an attribute's text. A value of the original string is
// normalised as the string's is, whatever its length, so that a parser reads
// the text that was sealed.
std::string AttributeText(const KVL02500& row, std::string_view value) {
  value = text::Clip(value);
  if (row.KVL02507 == 0 && text::CharCount(value) > kShortValue) return text::EscapeMarkup(value);
  return RowText(row, value, 0);
}

// The writer's state as the layout rules keep it.
class Writer {
 public:
  std::string Text() {
    std::string out;
    for (const std::string& line : lines_) out += line + "\r\n";
    return out;
  }

  void Main() {
    Emit("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>");
    line_ = "<Comprobante";
    const std::vector<KVL02500> rows = DesignRows(KVL02500::PKID_CFD);
    for (const KVL02500& row : rows) {
      const std::string node = text::Clipped(row.KVL02502), element = text::Clipped(row.KVL02504), section = text::Clipped(row.KVL02509);
      lastElement_ = element;
      if (node != node_) {
        CloseOpenElement();
        if (!node_.empty()) Emit("  </" + node_ + ">");
        else Emit(line_ + ">");
        // A first row that names an element closes the node's start tag;
        // the element is then opened as any later one is.
        TakeNode(node, "", element.empty() ? section : "");
        if (!node_.empty()) OpenNode("  <" + node_);
        if (!element.empty() || !section.empty()) CloseNodeTag();
      }
      if (element != element_) ChangeElement(element, section);
      if (section != section_) {
        Emit("   <" + element_ + ">");
        line_ = "    <" + section;
        section_ = section;
      }
      Indent(node, element, section);
      if (text::CharCount(text::Clip(line_)) > kWrapAt) EmitAndClear("");
      if (IsLineRow(row)) {
        if (!linesWritten_) {
          if (nodeOpen_) CloseNodeTag();  // lines node rows without an element
          LinesBlock(element);
        }
        continue;
      }
      const std::string value = DesignValue(row.KVL02503.View(), row.KVL02506.View());
      if (LeftOut(row.KVL02508.View(), value)) continue;
      Attribute(text::Clipped(row.KVL02505), AttributeText(row, value));
    }
    // What is open at the end is closed too, so the file is well formed
    // whatever the design's last rows are.
    if (node_.empty()) {
      Emit(line_ + ">");
    } else {
      CloseOpenElement();
      Emit("  </" + node_ + ">");
    }
  }

  void Addenda() {
    const Party paying = PayingParty();
    if (paying.kind.empty()) return;
    const OpenTables open({Access::KVL00120, Access::KVL02520});
    if (!Fetch(KVL00120::PKID_CLIENTE, paying.number, paying.alpha) || VCTE.KVL00128 == 0) return;
    line_ = " <Addenda>";
    TakeNode("", "", "");
    linesWritten_ = false;
    Access::KVL02520->ClearBuffer();
    DTADD.KVL02521 = VCTE.KVL00128;
    const std::vector<KVL02520> rows = RowsAt<KVL02520>(*Access::KVL02520, KVL02520::FKID_TADDENDA, 1);
    bool first = true;
    for (const KVL02520& row : rows) {
      const std::string node = text::Clipped(row.KVL02523), element = text::Clipped(row.KVL02525), section = text::Clipped(row.KVL02528),
                        attribute = text::Clipped(row.KVL02526);
      if (first && !(node.empty() && element.empty() && section.empty() && attribute.empty())) EmitAndClear("");
      first = false;
      if (node != node_) {
        if (!section_.empty()) {
          if (!line_.empty()) Emit(line_ + "/>");
          Emit("</" + element_ + ">");
        } else if (elementOpen_) {
          Emit("</" + element_ + ">");
        } else if (element_.empty()) {
          if (nodeOpen_) CloseNodeTag();
        } else if (count_ != 0) {
          Emit(line_ + "/>");
        }
        if (!node_.empty()) Emit("</" + node_ + ">");
        TakeNode(node, element, section);
        if (!node_.empty()) OpenNode("  <" + node_);
        if (!element_.empty()) {
          Emit(line_ + ">");
          nodeOpen_ = false;
          line_ = "  <" + element_;
        }
        if (!section_.empty()) EmitAndClear(">");
      }
      if (element != element_) ChangeElement(element, section);
      if (section != section_ && !line_.empty()) {
        EmitAndClear(">");
        section_ = section;
      }
      Indent(node, element, section);
      if (node == kArticlesNode) {
        if (!linesWritten_) {
          // The lines go inside the start tag still open on the line (the
          // node's, or its element's, closed after them).
          if (!line_.empty()) {
            elementOpen_ = !nodeOpen_ && !element_.empty() && section_.empty();
            CloseNodeTag();
          }
          LinesBlock(lastElement_);
        }
        continue;
      }
      const std::string value = text::EscapeMarkup(text::Clip(DesignValue(row.KVL02524.View(), row.KVL02527.View())));
      if (!attribute.empty() && attribute != section_) {
        Attribute(attribute, value);
        continue;
      }
      if (!attribute.empty()) {
        Emit(indent_ + "<" + attribute + ">" + value + "</" + attribute + ">");
        line_.clear();
      } else {
        if (count_ != 0) line_ += "|";
        line_ += value;
      }
      ++count_;
    }
    if (!node_.empty() || !element_.empty() || !section_.empty()) {
      if (!line_.empty()) Emit(line_ + (element_.empty() && !nodeOpen_ ? "/>" : ">"));
      if (!element_.empty()) Emit("   </" + element_ + ">");
      Emit("  </" + node_ + ">");
      line_ = " </Addenda>";
    } else {
      line_ += " </Addenda>";
    }
    Emit(line_);
  }

  void End() { Emit("</Comprobante>"); }

 private:
  void Emit(const std::string& line) { lines_.push_back(std::string(text::Clip(line))); }
  void EmitAndClear(const char* end) {
    Emit(line_ + end);
    line_.clear();
  }

  void TakeNode(const std::string& node, const std::string& element, const std::string& section) {
    node_ = node;
    element_ = element;
    section_ = section;
    count_ = 0;
    nodeOpen_ = elementOpen_ = false;
  }

  // A node's start tag begun on the line; it is closed by ">" before
  // anything inside it, attributes or none, since its end tag follows.
  void OpenNode(std::string tag) {
    line_ = std::move(tag);
    nodeOpen_ = true;
  }
  void CloseNodeTag() {
    EmitAndClear(">");
    nodeOpen_ = false;
  }

  // Closes the element (and its section) whose attributes are open, or the
  // start tag of a node that has only attributes of its own.
  void CloseOpenElement() {
    if (!section_.empty()) {
      Emit(line_ + "/>");
      Emit("   </" + element_ + ">");
    } else if (element_.empty()) {
      if (nodeOpen_) CloseNodeTag();
    } else if (count_ != 0) {
      Emit(line_ + "/>");
    }
  }

  void ChangeElement(const std::string& element, const std::string& section) {
    if (!section_.empty()) {
      Emit(line_ + "/>");
      Emit("   </" + element_ + ">");
    } else if (elementOpen_) {
      Emit("</" + element_ + ">");
      elementOpen_ = false;
    } else if (element_.empty() && nodeOpen_) {
      CloseNodeTag();
    } else if (count_ != 0) {
      Emit(line_ + (element_.empty() ? ">" : "/>"));
    }
    line_ = "   <" + element;
    if (!section.empty()) {
      Emit("   <" + element + ">");
      line_ = "    <" + section;
    }
    element_ = element;
    section_ = section;
    count_ = 0;
  }

  void Indent(const std::string& node, const std::string& element, const std::string& section) {
    if (section.empty()) indent_ = "    ";
    else if (element.empty()) indent_ = "   ";
    else if (node.empty()) indent_ = "  ";
  }

  void Attribute(const std::string& name, const std::string& text) {
    if (line_.empty()) line_ = indent_;
    line_ += " " + name + "=\"" + text + "\"";
    ++count_;
  }

  // The document's lines, then its sales concepts and discount.
  void LinesBlock(const std::string& element) {
    const std::vector<KVL02500> rows = LineRows();
    for (const Line& line : DocumentLines()) {
      line_ = "   <" + element;
      LineValues values(line);
      for (const KVL02500& row : rows) {
        const std::string value = values.Value(row.KVL02503.View(), row.KVL02506.View(), row.KVL02508.View());
        if (LeftOut(row.KVL02508.View(), value)) continue;
        line_ += " " + text::Clipped(row.KVL02505) + "=\"" + RowText(row, value, 0) + "\"";
        ++count_;
      }
      if (count_ != 0) Emit(line_ + "/>");
    }
    for (const ConceptEntry& e : ConceptEntries())
      Emit("   <Concepto cantidad=\"1\" unidad=\"" + e.unit + "\" descripcion=\"" + ImprimeCaracteres(e.description, 0) +
           "\" valorUnitario =\"" + e.amount + "\" importe=\"" + e.amount + "\" />");
    line_.clear();
    count_ = 0;
    linesWritten_ = true;
  }

  std::vector<std::string> lines_;
  std::string line_, node_, element_, section_, indent_, lastElement_;
  int count_ = 0;
  bool linesWritten_ = false;
  bool nodeOpen_ = false;     // the node's start tag is on the line, not closed
  bool elementOpen_ = false;  // the element holds the lines: its end tag is owed
};

}  // namespace

std::string XmlFileName() {
  char folio[16];
  std::snprintf(folio, sizeof folio, "%06u", static_cast<unsigned>(MDOC.KVL02802));
  // A folder typed or chosen without its final separator still holds the file.
  const std::string name = text::Clipped(TDOC.KVL02101) + folio + ".xml";
  return TDOC.KVL02132.Blank() ? name : path::Join(TDOC.KVL02132.View(), name);
}

std::string XmlText() {
  const OpenTables open(SourceTables());
  Writer w;
  w.Main();
  w.Addenda();
  w.End();
  return w.Text();
}

bool GeneraXML(std::string& error) { return WriteXmlFile(XmlFileName(), XmlText(), error); }

bool WriteXmlFile(const std::string& name, std::string_view text, std::string& error) {
  if (!path::ReplaceFile(name, text, error)) {
    error = "No se pudo escribir el archivo XML " + name + ": " + error;
    return false;
  }
  return true;
}

}  // namespace kvl::cfd
