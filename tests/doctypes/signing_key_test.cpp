#include "common/signing/signing_key.h"

#include <gtest/gtest.h>

namespace kvl::signing::signing_key_test {
namespace {

TEST(SigningKey, APastedKeyTakesThePemFormTheSealNeeds) {
  const std::string body(100, 'A');
  const std::string pem = "-----BEGIN PRIVATE KEY-----\n" + body.substr(0, 64) + "\n" + body.substr(64) +
                          "\n-----END PRIVATE KEY-----\n";
  struct Case {
    const char* what;
    std::string typed;
    std::optional<std::string> stored;
  } cases[] = {
      {"as openssl writes it", pem, pem},
      {"line breaks lost in a one-line box",
       "-----BEGIN PRIVATE KEY----- " + body.substr(0, 30) + " " + body.substr(30) + " -----END PRIVATE KEY-----", pem},
      {"CR LF and blanks around", "  \r\n-----BEGIN PRIVATE KEY-----\r\n" + body + "\r\n-----END PRIVATE KEY-----\r\n",
       pem},
      {"an RSA key", "-----BEGIN RSA PRIVATE KEY-----\nQUJD\n-----END RSA PRIVATE KEY-----",
       "-----BEGIN RSA PRIVATE KEY-----\nQUJD\n-----END RSA PRIVATE KEY-----\n"},
      {"no END line", "-----BEGIN PRIVATE KEY-----\nQUJD\n", std::nullopt},
      {"a password-protected key",
       "-----BEGIN ENCRYPTED PRIVATE KEY-----\nQUJD\n-----END ENCRYPTED PRIVATE KEY-----\n", std::nullopt},
      {"a certificate", "-----BEGIN CERTIFICATE-----\nQUJD\n-----END CERTIFICATE-----\n", std::nullopt},
      {"foreign characters", "-----BEGIN PRIVATE KEY-----\nQU*D\n-----END PRIVATE KEY-----\n", std::nullopt},
      {"an empty body", "-----BEGIN PRIVATE KEY-----\n-----END PRIVATE KEY-----\n", std::nullopt},
      {"nothing", "", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(NormalizedPrivateKey(c.typed), c.stored) << c.what;
}

}  // namespace
}  // namespace kvl::signing
