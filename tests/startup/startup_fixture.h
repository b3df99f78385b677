// The fixture of the start-up tests: a working, control and data folder in a
// temporary directory, the headless server, the program's objects, and the
// steps that bring the company list up and add a company through the form.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "data/frame/globals.h"
#include "tables/collaborators.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/password.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/registry.h"
#include "runtime/scenario/scenario.h"
#include "startup/companies.h"
#include "startup/program.h"
#include "support/outcome.h"
#include "support/fresh_folder.h"

namespace kvl::test {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Whether the collaborator table can hold a whole password hash yet.
inline bool HashFits() {
  const storage::TableDesc& t = desc::KVL01600;
  const int f = t.findField("KVL01607");
  return f >= 0 && static_cast<std::size_t>(t.fields[static_cast<std::size_t>(f)].size) >= password::HashLength();
}

inline std::atomic<int> g_frames{0};  // main frames run

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = FreshFolder("kvs");
    fs::create_directories(root / "Trabajo");
    fs::create_directories(root / "Control");
    fs::create_directories(root / "Datos");
    saved = fs::current_path();
    fs::current_path(root / "Trabajo");
    server = std::make_shared<ui::HeadlessServer>();
    ui::SetWindowServer(server);
    UseWindowMessageSink();
    Program().errors.SetHaltHandler([](int) {});
    ProgramStart();
    g_frames = 0;
    SetFrameProcedure([] { ++g_frames; });
    savedGlobals = GLO;
  }
  void TearDown() override {
    EXPECT_TRUE(server->Shutdown()) << "procedure threads still running";
    SetFrameProcedure(nullptr);
    GLO = savedGlobals;
    fs::current_path(saved);
    fs::remove_all(root);
  }
  std::string Control() const { return (root / "Control").string() + "/"; }
  std::string Data() const { return (root / "Datos").string() + "/"; }

  // The first-start scenario, with the control folder filled in.
  void RunFirstStart() {
    std::string text = ReadFile(fs::path(KAVREL_TEST_SOURCE) / "startup" / "first_start.scn");
    text.replace(text.find("{control}"), 9, Control());
    const std::vector<std::string> failures = scenario::RunScenario(text, "first_start.scn", *server);
    for (const std::string& f : failures) ADD_FAILURE() << f;
  }

  // Adds a company through the form; the list is open.
  void AddCompany(const std::string& shortName, const std::string& legalName) {
    KVL_OK(server->Press("Empresas", "&Agrega"));
    ASSERT_TRUE(server->WaitWindow("Insertando un registro"));
    KVL_OK(server->Type("Insertando un registro", "Denominación:", shortName));
    KVL_OK(server->Type("Insertando un registro", "Razón social:", legalName));
    // The area code is checked by the table's own rule when it is left.
    KVL_OK(server->Type("Insertando un registro", "Area:", "12345"));
    ASSERT_TRUE(server->WaitDialog());
    EXPECT_EQ(server->PendingMessage()->text, "el valor de Area debe ser menor que 9999.");
    KVL_OK(server->Answer("OK"));
    EXPECT_TRUE(server->HasFocus("Insertando un registro", "Area:"));
    KVL_OK(server->Type("Insertando un registro", "Area:", "55"));
    KVL_OK(server->PickTab("Insertando un registro", "&2) Observaciones"));
    // A new company has no users yet: no backup user or folder to set.
    EXPECT_TRUE(server->State("Insertando un registro", "Responsable de Respaldos:")->disabled);
    EXPECT_TRUE(server->State("Insertando un registro", "?BuscaRespaldos")->disabled);
    KVL_OK(server->Press("Insertando un registro", "?BuscaKavrel"));
    KVL_OK(server->AnswerFile(Data()));
    KVL_OK(server->Press("Insertando un registro", "&Aceptar"));
    ASSERT_TRUE(server->WaitWindow("Empresas"));
  }

  fs::path root, saved;
  std::shared_ptr<ui::HeadlessServer> server;
  Globals savedGlobals;
};

}  // namespace kvl::test
