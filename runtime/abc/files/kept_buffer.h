// A table's record buffer kept while other rows are read into it, and put
// back as it was when the object ends.
//
// Namespace kvl.
#pragma once

#include "runtime/abc/files/file_manager.h"

namespace kvl {

class KeptBuffer {
 public:
  explicit KeptBuffer(FileManager& f) : f_(f), kept_(f.SaveBuffer()) {}
  ~KeptBuffer() { f_.RestoreBuffer(kept_); }
  KeptBuffer(const KeptBuffer&) = delete;
  KeptBuffer& operator=(const KeptBuffer&) = delete;

 private:
  FileManager& f_;
  RecordCopy kept_;
};

}  // namespace kvl
