// The movement lines of one article with what their header and type say of
// them, read in one statement per page: the lines through the alias
// KVL05830 in the order of the article key, their headers (KVL05820)
// joined, and their types (KVL05710) looked up among those a reader reads
// once, under its first page's read lock, and keeps while it lives; so a
// caller walking the base tables keeps its positions and buffers.
//
// Namespace: kvl::stock.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "common/stock/stock.h"
#include "runtime/storage/schema.h"

namespace kvl {
class FileManager;
}

namespace kvl::stock {

struct ArticleLine {
  Article article;
  ULONG movement = 0, line = 0;
  Units quantity;
  Money unitCost, total;
  // The header and its type were both found; without them the fields below
  // are blank and the line counts nothing.
  bool found = false;
  ULONG date = 0, warehouse = 0, type = 0;
  std::string nature;
  ULONG order = 0;       // "Orden para el recosteo:"
  bool computes = false;  // "¿ Desea Cálculo del Costo ?"
  // What the header says, whenever the header was found (its type or not).
  struct Header {
    bool found = false;
    ULONG date = 0, type = 0, supplier = 0, folio = 0, equipment = 0;
    std::string supplierKey, documentType, description, equipmentKind;
  } header;
  std::string typeName;  // the type's description (blank when missing)
};

// Reads the lines of one article after another through one statement, the
// tables held open while it lives and their buffers given back as they were
// when it ends: a walk over thousands of articles pays for opening,
// planning and keeping the buffers once. With fields given (of the headers
// KVL05800 and types KVL05700: those the caller uses), the others of the
// header and type are not read and stay blank in ArticleLine; with fields
// of the lines KVL05810 among them, the same for the line's own (its
// movement and article are always read).
class LineReader {
 public:
  explicit LineReader(std::span<const storage::FieldId> uses = {});
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;
  // Calls each with every line of the article (number and key both equal),
  // in the order of the lines' article key (then stored order).
  void Read(const Article& article, const std::function<void(const ArticleLine&)>& each);
  // From now on reads only the lines whose header is dated from `from` to
  // `to` (both included; a line without a header counts as dated 0), the
  // others left out by the statement.
  void OnlyDated(LONG from, LONG to);
  // The tables it reads, for a walk that holds one read lock over its reads.
  static std::vector<FileManager*> Tables();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// Calls each with every line of the article (number and key both equal),
// in the order of the lines' article key (then stored order).
void ArticleLines(const Article& article, const std::function<void(const ArticleLine&)>& each);
// The same for every line of every article, in the order of the lines'
// article key, read in pages; with fields given, as LineReader reads them.
void EveryLine(const std::function<void(const ArticleLine&)>& each, std::span<const storage::FieldId> uses = {});

}  // namespace kvl::stock
