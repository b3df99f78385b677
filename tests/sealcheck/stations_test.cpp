// The checks beside other stations of one company: a row changed by another
// station while it was being signed, and two reviews rebuilding at once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "runtime/ui/thread.h"
#include "sealcheck/sealcheck_fixture.h"

namespace kvl::test::stations_test {
namespace {

namespace fs = std::filesystem;
using sealcheck::CheckOutcome;

// Runs the seal checks while another thread works on the same company: once to change a row in the
// middle of a signing, once to rebuild other documents at the same time. Both tests issue
// documents under approval number 12345 and then store 99999 in the type, so the check finds a
// difference to rebuild. Threads begun with ui::START play the other stations, and
// WaitThreadsEnded must return before the results are read.
class SealCheckStations : public SealCheckTest {
 protected:
  // An openssl that, before it signs, says so by the file "waiting" in gate
  // and waits for the file "go" there.
  std::string GatedOpenssl(const fs::path& gate) {
    fs::create_directories(gate);
    const fs::path program = gate / "openssl";
    // Only the "dgst" call is held; other calls pass straight on to the openssl found on the path.
    // The wait ends after 600 turns of 0.1 s, about 60 s, even if "go" never comes. The temporary
    // stream closes with this statement, so the script is complete before it is made executable.
    std::ofstream(program) << "#!/bin/sh\n"
                              "if [ \"$1\" = dgst ]; then\n"
                              "  : > '" << (gate / "waiting").string() << "'\n"
                              "  n=0\n"
                              "  while [ ! -f '" << (gate / "go").string() << "' ] && [ $n -lt 600 ]; do\n"
                              "    sleep 0.1; n=$((n+1))\n"
                              "  done\n"
                              "fi\n"
                              "exec openssl \"$@\"\n";
    fs::permissions(program, fs::perms::owner_all);
    return program.string();
  }
};

TEST_F(SealCheckStations, ARowChangedWhileItIsSignedIsNotOverwritten) {
  Document(1, kNew);
  Issue(1, 1);
  ChangeType([](KVL02100& t) { t.KVL02125 = "99999"; });
  MarkFiles();
  const fs::path gate = fs::path(folder) / "gate";
  const std::string program = GatedOpenssl(gate);
  std::atomic<bool> changed{false};
  ui::START([&] {
    for (int i = 0; i < 600 && !fs::exists(gate / "waiting"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Reached once "waiting" exists, when the check has already started signing, so this update
    // lands before the check stores its result.
    const OpenTables open({Access::KVL02860});
    if (Fetch(KVL02860::PKID_DOCUMENTO, "CP", 1)) {
      FEDOC.KVL02872 = "CAMBIO DE OTRA ESTACION";
      changed = Access::KVL02860->TryUpdate() == Level::Benign;
    }
    // Written even when the row was not found or not updated; otherwise the signing would stay
    // held until the script's own limit.
    std::ofstream(gate / "go") << "";
  });
  const std::size_t shown = sink.Count();
  const CheckOutcome seal = sealcheck::CheckSeal("CP", 1, 1, true, {program});
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(90)));
  ASSERT_TRUE(changed);
  EXPECT_FALSE(seal.stored);
  EXPECT_EQ(seal.failures, std::vector<std::string>{"No se pudo actualizar tabla de documentos ..."});
  ASSERT_EQ(sink.Count(), shown + 1);
  EXPECT_EQ(LastText(), "Este registro fue actualizado por otro usuario.");
  // The old number 12345 beside the other station's reason shows that nothing of the check's
  // result was stored, and "marca" that the XML file was not rewritten.
  const StoredInvoice s = Read(1);
  EXPECT_EQ(s.reason, "CAMBIO DE OTRA ESTACION");
  EXPECT_EQ(s.number, "12345");
  EXPECT_EQ(FileText(Xml(1)), "marca");
  EXPECT_TRUE(KeyFilesLeft().empty());
}

// Two reviews rebuilding the documents of one company at once: every
// document carries its own string and a seal that verifies over it.
TEST_F(SealCheckStations, TwoRebuildsAtOnceBothVerify) {
  // Odd folios get the 2010 date and even ones the 2011 date, so each thread's range mixes both.
  for (ULONG f = 1; f <= 6; ++f) Document(f, f % 2 ? kOld : kNew);
  Issue(1, 6);
  ChangeType([](KVL02100& t) { t.KVL02125 = "99999"; });
  std::atomic<int> ready{0}, stored{0}, failed{0};
  const auto review = [&](ULONG first, ULONG last) {
    ++ready;
    while (ready < 2) std::this_thread::yield();
    for (ULONG f = first; f <= last; ++f) {
      const LONG folio = static_cast<LONG>(f);
      // The string is rebuilt before the seal, because the seal is made over the stored string.
      const CheckOutcome string = sealcheck::CheckOriginalString("CP", folio, folio, true);
      const CheckOutcome seal = sealcheck::CheckSeal("CP", folio, folio, true);
      if (string.stored && seal.stored && string.differs && seal.differs) ++stored;
      failed += static_cast<int>(string.failures.size() + seal.failures.size());
    }
  };
  ui::START([&] { review(1, 3); });
  ui::START([&] { review(4, 6); });
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(120)));
  EXPECT_EQ(stored, 6);
  EXPECT_EQ(failed, 0);
  for (ULONG f = 1; f <= 6; ++f) {
    SCOPED_TRACE(f);
    const StoredInvoice s = Read(f);
    EXPECT_EQ(s.number, "99999");
    EXPECT_NE(s.original.find("|" + std::to_string(f) + "|"), std::string::npos) << s.original;
    ExpectSealed(f, f % 2 ? kOld : kNew);
  }
  EXPECT_TRUE(KeyFilesLeft().empty());
  EXPECT_TRUE(TempEmpty());
}

}  // namespace
}  // namespace kvl::test
