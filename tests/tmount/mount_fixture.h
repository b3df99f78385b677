// The mounting windows' tests: a small fleet (units and trailers with
// their types' tyre counts), tyres and mountings stored as another station
// stores them, and the mount form opened over a row.
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/picture.h"
#include "tables/traffic_aliases.h"
#include "tests/tyres/tyres_fixture.h"

namespace kvl::test {

inline std::string Typed(LONG date) { return date == 0 ? std::string() : Format(date, Picture::Of("@d06b")); }

// A mounting as the tests store it.
struct Mount {
  ULONG tyre = 0;
  std::string kind = "Unidad";
  ULONG equipment = 0;
  std::string axle = "Delantero", side = "Izquierdo", position = "Exterior";
  LONG mounted = 0, dismounted = 0;
  ULONG collaborator = 0, kilometres = 0;
};

class MountTest : public TyresTest {
 protected:
  // A unit or trailer of a type with that many tyres.
  void StoreUnitOfType(ULONG id, const std::string& economic, ULONG type, USHORT tyres) {
    Store(Access::KVL03200, [&] {
      TUNI.KVL03201 = type;
      TUNI.KVL03202 = "Tipo " + std::to_string(type);
      TUNI.KVL03205 = tyres;
    });
    Store(Access::KVL03210, [&] {
      UNI.KVL03211 = id;
      UNI.KVL03212 = economic;
      UNI.KVL03213 = type;
    });
  }
  void StoreTrailerOfType(ULONG id, const std::string& economic, ULONG type, USHORT tyres) {
    Store(Access::KVL03300, [&] {
      TREM.KVL03301 = type;
      TREM.KVL03302 = "Tipo " + std::to_string(type);
      TREM.KVL03304 = tyres;
    });
    Store(Access::KVL03310, [&] {
      REM.KVL03311 = id;
      REM.KVL03312 = economic;
      REM.KVL03314 = type;
    });
  }
  void StoreCollaborator(ULONG id, const std::string& name) {
    Store(Access::KVL01600, [&] {
      COL.KVL01601 = id;
      COL.KVL01602 = name;
    });
  }
  void StoreMount(const Mount& m) {
    Store(Access::KVL04900, [&] {
      LMON.KVL04901 = m.kind;
      LMON.KVL04902 = m.equipment;
      LMON.KVL04903 = m.tyre;
      LMON.KVL04904 = m.axle;
      LMON.KVL04905 = m.side;
      LMON.KVL04906 = m.position;
      LMON.KVL04907 = static_cast<ULONG>(m.mounted ? m.mounted : Date(1, 2, 2026));
      LMON.KVL04908 = m.collaborator;
      LMON.KVL04909 = m.kilometres;
      LMON.KVL04910 = static_cast<ULONG>(m.dismounted);
    });
  }
  // Every mounting: "kind equipment tyre axle side position mount dismount km".
  std::vector<std::string> Mountings() {
    return Rows<std::string>(Access::KVL04900, KVL04900::PKMOVIMIENTO, [] {
      return std::string(text::Clip(LMON.KVL04901.View())) + " " + std::to_string(LMON.KVL04902) + " " +
             std::to_string(LMON.KVL04903) + " " + std::string(text::Clip(LMON.KVL04904.View())) + " " +
             std::string(text::Clip(LMON.KVL04905.View())) + " " + std::string(text::Clip(LMON.KVL04906.View())) +
             " " + Typed(static_cast<LONG>(LMON.KVL04907)) + " " + Typed(static_cast<LONG>(LMON.KVL04910)) + " " +
             std::to_string(LMON.KVL04909);
    });
  }

  // Runs a procedure on a thread of its own over the mounting of the tyre
  // (a primed record on insert), as the list calls it.
  void OpenOver(void (*procedure)(), BYTE request, ULONG tyre = 0) {
    response = -1;
    ui::START([this, procedure, request, tyre] {
      FileManager& rows = *Access::KVL04900;
      rows.Open();
      rows.ClearBuffer();
      if (request == Request::Insert) {
        rows.PrimeRecord();
      } else {
        Fetch(KVL04900::FKID_LLANTA, {tyre});
      }
      response = CallWithRequest(request, procedure);
      rows.Close();
    });
  }
  bool Finished() {
    for (int i = 0; i < 500 && response < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return response >= 0;
  }
  std::atomic<int> response{-1};
};

}  // namespace kvl::test
