// Reasons for leaving stored and read back as another station would, through
// the calling thread's own managers.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tables/catalogs.h"
#include "runtime/core/text.h"

namespace kvl::test {

inline void StoreReason(ULONG id, const std::string& description) {
  Access::KVL00500->Open();
  Access::KVL00500->ClearBuffer();
  MOT.KVL00501 = id;
  MOT.KVL00502 = description;
  EXPECT_EQ(Access::KVL00500->TryInsert(), Level::Benign) << id;
  Access::KVL00500->Close();
}

// The stored description of reason id, "<none>" when there is no such row.
inline std::string StoredReason(ULONG id) {
  Access::KVL00500->Open();
  Access::KVL00500->ClearBuffer();
  MOT.KVL00501 = id;
  std::string d = Access::KVL00500->TryFetch(KVL00500::PKID_MOTIVOBAJA) == Level::Benign
                      ? std::string(text::Clip(MOT.KVL00502.View()))
                      : "<none>";
  Access::KVL00500->Close();
  return d;
}

}  // namespace kvl::test
