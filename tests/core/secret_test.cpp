#include "runtime/core/secret.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "core/temp_folder.h"

namespace kvl::secret::secret_test {
namespace {

const std::string kPem =
    "-----BEGIN PRIVATE KEY-----\nMIIEvQIBADANBgkqhkiG9w0BAQEFAASC\nBKcwggSjAgEAAoIBAQC7\n-----END PRIVATE KEY-----\n";

Key MustLoad(const std::string& file) {
  std::string error;
  std::optional<Key> key = LoadKey(file, true, error);
  EXPECT_TRUE(key) << error;
  return key.value_or(Key{});
}

TEST(Secret, SealedTextOpensOnlyUnderItsKeyAndUnaltered) {
  test::TempFolder dir;
  const Key mine = MustLoad(dir / "mine.key"), other = MustLoad(dir / "other.key");
  const std::string sealed = Seal(kPem, mine);
  ASSERT_TRUE(IsSealed(sealed));
  EXPECT_EQ(sealed.find("PRIVATE"), std::string::npos);
  EXPECT_EQ(sealed.size(), SealedLength(kPem.size()));
  EXPECT_EQ(Open(sealed, mine), kPem);
  EXPECT_NE(Seal(kPem, mine), sealed) << "a fresh nonce each time";

  std::string flipped = sealed;
  flipped[sealed.size() / 2] = flipped[sealed.size() / 2] == 'A' ? 'B' : 'A';
  struct Case {
    const char* what;
    std::string text;
    const Key* key;
  } cases[] = {
      {"another key", sealed, &other},
      {"one character changed", flipped, &mine},
      {"cut short", sealed.substr(0, sealed.size() - 4), &mine},
      {"only the prefix", sealed.substr(0, 5), &mine},
      {"clear text", kPem, &mine},
  };
  for (const Case& c : cases) EXPECT_FALSE(Open(c.text, *c.key)) << c.what;
  EXPECT_EQ(Seal("", mine), "");
  EXPECT_EQ(Open("", mine), "");
}

TEST(Secret, KeyFileIsMadeOnceForItsOwnerAndThenRead) {
  test::TempFolder dir;
  const std::string file = dir / "Kavrel.key";
  std::string error;
  EXPECT_FALSE(LoadKey(file, false, error));
  EXPECT_FALSE(error.empty());
  const Key first = MustLoad(file);
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const Key again = MustLoad(file);
  EXPECT_EQ(Open(Seal("x", first), again), "x") << "the same key is read back, not made anew";
}

TEST(Secret, DamagedKeyFileIsRefusedNotReplaced) {
  test::TempFolder dir;
  for (const std::string& text : {std::string("not base64 at all!"), std::string("c2hvcnQ=\n"), std::string()}) {
    dir.Write("bad.key", text);
    std::string error;
    EXPECT_FALSE(LoadKey(dir / "bad.key", true, error)) << text;
    EXPECT_FALSE(error.empty());
    std::ifstream in(dir / "bad.key", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text) << "kept as it was";
  }
}

TEST(Secret, FourThousandBitKeyFitsAFiveThousandCharacterMemo) {
  // A 4096-bit RSA key in PKCS#8 PEM is about 3,300 characters.
  EXPECT_LT(SealedLength(3300), 5000u);
}

}  // namespace
}  // namespace kvl::secret
