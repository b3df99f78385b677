// Many stations capturing new waybills of one type at once, each as a clerk
// does on the form: the folio offered when the form opens (the type's
// counter + 1, or the general counter's), the checks of "&Acepta", then the
// save through the waybill's document kind; a refused press is pressed
// again with what the form then shows. Every station is a thread with its
// own connections and managers, in child processes of their own; the
// presses and the boxes of all of them are counted in memory the processes
// share.
#pragma once

#include <sys/mman.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "common/folios/folios.h"
#include "documents/waybill/completion_checks.h"
#include "documents/waybill/waybill_document.h"
#include "documents/waybill/waybill_save.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/dictionary.h"
#include "runtime/abc/files/document.h"
#include "runtime/core/decimal.h"
#include "support/child_process.h"
#include "tables/documents.h"
#include "tables/freight_agreements.h"
#include "tables/sales.h"
#include "tables/traffic_aliases.h"
#include "tables/traffic_catalogs.h"
#include "tables/trips.h"

namespace kvl::test {

struct FolioStationsRun {
  int processes = 16, threads = 4, each = 3;
  // Every station whose number (process × threads + thread) is a multiple
  // of this types its folio by hand (the counter + 1 as read when its form
  // opened); 0: none does.
  int typingEvery = 0;
};

struct FolioStationsOutcome {
  bool finished = false;  // every station saved all of its waybills
  int saves = 0;
  int presses = 0;        // of "&Acepta", over every save
  int mostPresses = 0;    // of one save
  int boxes = 0;          // taken-folio boxes, over every save
  int mostBoxes = 0;      // of one save
};

namespace folio_stations {

struct Shared {
  std::atomic<int> saves, presses, mostPresses, boxes, mostBoxes;
};

inline void Raise(std::atomic<int>& most, int value) {
  int now = most.load();
  while (value > now && !most.compare_exchange_weak(now, value)) {
  }
}

inline bool Fail(const std::string& why) {
  std::fprintf(stderr, "station: %s\n", why.c_str());
  return false;
}

// One station: its tables opened, then `each` waybills captured and saved.
inline bool Station(const FolioStationsRun& run, int number, Shared& shared) {
  for (AccessRef t : {Access::KVL02000, Access::KVL02100, Access::KVL02700, Access::KVL02800, Access::KVL02810,
                      Access::KVL02820, Access::KVL02830, Access::KVL02840, Access::KVL02850, Access::KVL02860,
                      Access::KVL02910, Access::KVL03000, Access::KVL03910, Access::KVL03920})
    if (t->TryOpen() != Level::Benign) return Fail(std::string("open ") + t.table().label);
  if (Relate::KVL02800->Open() != Level::Benign) return Fail("open the documents' relations");
  const bool typing = run.typingEvery > 0 && number % run.typingEvery == 0;
  waybill::WaybillSets sets;
  sets.loc.MODO = Request::Insert;
  sets.mod.RAZON = "Remitente " + std::to_string(number);
  waybill::WaybillSeams steps;
  steps.saveBefore = waybill::WiredSeams().saveBefore;
  steps.saveWithin = waybill::WiredSeams().saveWithin;
  const waybill::WaybillDocument kind(sets, steps);
  int boxes = 0;
  waybill::Dialogue dialogue;
  dialogue.ask = [](const std::string&, bool yes) { return yes; };
  dialogue.notify = [&boxes](const std::string&) { ++boxes; };
  for (int n = 0; n < run.each; ++n) {
    // The form opens: the type chosen and its folio offered.
    Access::KVL02000->Set();
    const ULONG general = Access::KVL02000->TryNext() == Level::Benign ? CVTA.KVL02015 : 0;
    Access::KVL02100->ClearBuffer();
    TDOC.KVL02101 = "CP";
    if (Access::KVL02100->TryFetch(KVL02100::PKID_TIPODOCTO) != Level::Benign) return Fail("type CP");
    Access::KVL02800->ClearBuffer();
    MDOC.KVL02801 = "CP";
    MDOC.KVL02802 = folios::NextFolio(TDOC, general);
    MDOC.KVL02805 = 80000;
    sets.offeredFolio = typing ? 0 : MDOC.KVL02802;
    boxes = 0;
    int presses = 0;
    bool saved = false;
    while (!saved && presses < 400) {
      ++presses;
      const waybill::CompletionInput in{Request::Insert, "CP", "Remitente", &sets.offeredFolio};
      if (waybill::CheckCompletion(in, sets.mod, MDOC, dialogue) == waybill::Completion::Refused) continue;
      Document doc(kind.Tables());
      KVL02910 goods{};
      goods.KVL02914 = "CAJAS";
      goods.KVL02920 = Decimal<11, 2>("100");
      doc.Add(waybill::kGoods, &goods);
      const ULONG offered = sets.offeredFolio;
      SaveFailure failure;
      saved = SaveDocument(doc, failure);
      if (saved) break;
      if (sets.offeredFolio == offered)
        return Fail("save of folio " + std::to_string(MDOC.KVL02802) + ": " + failure.text + failure.error.text);
      // The typed folio was taken: the form shows the box and the new folio.
      ++boxes;
      MDOC.KVL02802 = sets.offeredFolio;
    }
    if (!saved) return Fail("no save after " + std::to_string(presses) + " presses");
    ++shared.saves;
    shared.presses += presses;
    shared.boxes += boxes;
    Raise(shared.mostPresses, presses);
    Raise(shared.mostBoxes, boxes);
  }
  return true;
}

}  // namespace folio_stations

// Runs the stations at once (the caller's tables hold the type CP and
// whatever counters the case needs) and answers what they counted.
inline FolioStationsOutcome RunFolioStations(const FolioStationsRun& run) {
  void* memory = mmap(nullptr, sizeof(folio_stations::Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS,
                      -1, 0);
  if (memory == MAP_FAILED) return {};
  auto& shared = *new (memory) folio_stations::Shared{};
  std::vector<std::unique_ptr<Child>> children;
  for (int p = 0; p < run.processes; ++p)
    children.push_back(std::make_unique<Child>(
        [&run, &shared, p] {
          std::atomic<int> failed{0};
          std::vector<std::thread> threads;
          for (int t = 0; t < run.threads; ++t)
            threads.emplace_back([&, t] {
              DictionaryInit();
              if (!folio_stations::Station(run, p * run.threads + t, shared)) ++failed;
              DictionaryKill();
            });
          for (std::thread& t : threads) t.join();
          return failed == 0;
        },
        false));
  FolioStationsOutcome outcome;
  outcome.finished = true;
  for (auto& c : children) outcome.finished = c->finished() && outcome.finished;
  outcome.saves = shared.saves;
  outcome.presses = shared.presses;
  outcome.mostPresses = shared.mostPresses;
  outcome.boxes = shared.boxes;
  outcome.mostBoxes = shared.mostBoxes;
  munmap(memory, sizeof(folio_stations::Shared));
  return outcome;
}

}  // namespace kvl::test
