// Text-file tables (internal to the storage): a comma-delimited file (each line
// a record, the n-th value in the n-th field, quoted values allowed and going
// on across line breaks) and a plain line file (one field holding the line). A
// record's position is the byte offset of its first line + 1. No file stays
// open between calls.
#pragma once

#include <cstdint>
#include <fstream>
#include <istream>
#include <string>

#include "runtime/storage/storage.h"

namespace kvl::storage::internal {

class TextFile {
 public:
  TextFile(const TableDesc& desc, void* record) : desc_(desc), record_(record) {}

  // Opens name (created empty when missing and the declaration allows it).
  bool open(const std::string& name, bool readOnly, Error& err);
  void rewind() { next_ = 0; }
  // Reads the line after the position into the record; pos gets its position.
  bool next(std::int64_t& pos, Error& err);
  // Reads the line at a position (from an earlier read).
  bool at(std::int64_t position, std::int64_t& pos, Error& err);
  // Appends the record as a line.
  bool append(Error& err);
  std::int64_t count(Error& err);
  bool truncate(Error& err);

  // One line into the record's fields / the record as one line.
  void parse(const std::string& line);
  std::string format() const;

 private:
  bool readAt(std::uint64_t offset, std::int64_t& pos, Error& err);
  // Reads the record at the stream's position, byte offset of the file
  // (without its final line break); size gets the bytes it took. False with
  // NotAvailable at the end, or with DriverError naming the line where a
  // comma-delimited record opens a quote that the file never closes.
  bool readRecord(std::istream& in, std::uint64_t offset, std::string& record, std::uint64_t& size, Error& err) const;
  // The 1-based line of the file at byte offset.
  std::uint64_t lineAt(std::uint64_t offset) const;
  // Closes the kept reader: the next read opens the file again.
  void dropReader() { readerAt_ = kNoReader; }
  const TableDesc& desc_;
  void* record_;
  std::string file_;
  std::uint64_t next_ = 0;  // offset of the line next() reads
  // The stream of the last read, kept while reads go on where it stopped and
  // the file keeps its size and change time: a walk reads each line without
  // opening the file again.
  static constexpr std::uint64_t kNoReader = ~std::uint64_t{0};
  std::ifstream reader_;
  std::uint64_t readerAt_ = kNoReader;
  std::int64_t readerSize_ = -1, readerTime_ = -1;
};

// Text as UTF-8: valid UTF-8 is kept, anything else is read as Windows-1252.
std::string toUtf8(std::string_view bytes);

}  // namespace kvl::storage::internal
