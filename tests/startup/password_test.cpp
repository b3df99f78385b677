// Salted password hashes: what is stored reveals neither the password nor a
// plain digest of it, differs per user, and verifies only the exact text.
#include <gtest/gtest.h>

#include <string>

#include "runtime/core/password.h"

namespace {

using kvl::password::Hash;
using kvl::password::Verify;

TEST(PasswordHash, StoresNeitherTheTextNorAPlainDigestAndIsSalted) {
  const std::string a = Hash("PRYVE").value();
  const std::string b = Hash("PRYVE").value();
  EXPECT_EQ(a.find("PRYVE"), std::string::npos);
  EXPECT_EQ(a.rfind("$argon2id$", 0), 0u) << a;
  // A plain digest would be the same every time: two users with one password
  // store different texts.
  EXPECT_NE(a, b);
  EXPECT_EQ(a.size(), kvl::password::HashLength());
  EXPECT_TRUE(Verify(a, "PRYVE"));
  EXPECT_TRUE(Verify(b, "PRYVE"));
}

TEST(PasswordHash, VerifiesOnlyTheExactPassword) {
  const std::string stored = Hash("Clave10").value();
  struct Case {
    const char* typed;
    bool ok;
  } cases[] = {{"Clave10", true}, {"clave10", false}, {"CLAVE10", false}, {"Clave1", false},
               {"Clave10 ", false}, {"", false}};
  for (const Case& c : cases) EXPECT_EQ(Verify(stored, c.typed), c.ok) << "'" << c.typed << "'";
}

TEST(PasswordHash, StoredTextThatIsNoHashNeverVerifies) {
  const std::string good = Hash("PRYVE").value();
  for (const std::string& stored : {std::string(), std::string("PRYVE"), good.substr(0, 10),
                                    good.substr(0, good.size() - 1), std::string(200, 'x')})
    EXPECT_FALSE(Verify(stored, "PRYVE")) << stored;
}

}  // namespace
