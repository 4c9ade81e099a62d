// Soak test of the whole generator: N characters from consecutive seeds with
// random options, locks and (for part of the run) random add-on files. Every
// generation must end, show no message, raise nothing but a GenerationError
// the options explain, and give a record that satisfies the invariants of
// CheckGeneratedRecord. A sample is generated twice, from different previous
// records and with the rolled race and sex locked, and must come out the same.
//
// usage: vesk_soak [N] [--first SEED] [--verbose] [--hang SECONDS] [--slow MS]
//        vesk_soak --addon SEED   (prints the add-on file used for SEED)
// Prints one summary line; exits 1 when anything failed, 3 on a hang.
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "SoakCase.h"
#include "files/AddonFile.h"
#include "generation/Generator.h"
#include "generation/NameGenerator.h"
#include "model/AddonRows.h"
#include "files/AtomicSave.h"
#include "files/ProgramFolder.h"
#include "model/Messages.h"
#include "model/Random.h"

namespace {

using Clock = std::chrono::steady_clock;

// Every message the core shows during the run is a fault: generation shows
// none, and the soak's add-on files hold no row the reader refuses.
class TCountingSink : public MessageSink {
 public:
  void Show(MessageKind, const std::string& text) override {
    ++count;
    last = text;
  }
  bool Ask(const std::string& text) override {
    ++count;
    last = text;
    return false;
  }
  long count = 0;
  std::string last;
};

// The watchdog: a generation that runs longer than the limit is a hang; the
// case is printed and the process ends.
std::atomic<int64_t> gStartedNs{0};  // 0 while no generation runs
std::atomic<uint32_t> gSeed{0};
std::atomic<bool> gDone{false};
std::string gCaseText;  // written only between generations
std::atomic<bool> gCaseReady{false};

void Watchdog(int limitSeconds) {
  while (!gDone.load()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    int64_t started = gStartedNs.load();
    if (started == 0) continue;
    int64_t now = Clock::now().time_since_epoch().count();
    if (now - started > int64_t(limitSeconds) * 1000000000) {
      std::fprintf(stderr, "HANG: generation of seed %u still running after %d s\n", gSeed.load(),
                   limitSeconds);
      if (gCaseReady.load()) std::fprintf(stderr, "  %s\n", gCaseText.c_str());
      std::fflush(stderr);
      std::_Exit(3);
    }
  }
}

long ResidentKb() {
  long pages = 0;
  long resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

bool FindNames() {
  for (const std::string& dir :
       {GetProgramDir(), GetProgramDir() + "../bin/", std::string(VESK_PROGRAM_DIR) + "/"}) {
    if (CanOpenFile(dir + "Names.dat")) {
      SetProgramDir(dir);
      return LoadNameFile(dir + "Names.dat");
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  long count = 200000;
  uint32_t first = 1;
  bool verbose = false;
  int hangSeconds = 10;
  double slowMs = 100.0;  // a generation slower than this is reported and fails the run
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--first" && i + 1 < argc)
      first = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    else if (a == "--verbose")
      verbose = true;
    else if (a == "--hang" && i + 1 < argc)
      hangSeconds = std::atoi(argv[++i]);
    else if (a == "--slow" && i + 1 < argc)
      slowMs = std::atof(argv[++i]);
    else if (a == "--addon" && i + 1 < argc) {
      // Prints the add-on file the run uses for the seed's block.
      long block = (std::strtol(argv[++i], nullptr, 10) - 1) / 250;
      TSoakRandom r(static_cast<uint64_t>(block));
      int rows = r.Between(1, 400);
      std::fputs(MakeSoakAddonText(block, rows).c_str(), stdout);
      return 0;
    } else if (!a.empty() && a[0] != '-')
      count = std::strtol(a.c_str(), nullptr, 10);
    else {
      std::fprintf(
          stderr,
          "usage: %s [N] [--first SEED] [--verbose] [--hang SECONDS] [--slow MS] | --addon SEED\n",
          argv[0]);
      return 2;
    }
  }

  TCountingSink sink;
  SetMessageSink(&sink);
  if (!FindNames()) {
    std::fprintf(stderr, "soak: Names.dat not found\n");
    return 2;
  }
  // The add-on files live in a scratch folder; the record gets the bare name.
  std::filesystem::path addonDir =
      std::filesystem::temp_directory_path() / ("vesk_soak_" + std::to_string(::getpid()));
  std::filesystem::create_directories(addonDir);

  std::thread watchdog(Watchdog, hangSeconds);

  // Blocks of 250 seeds; every third block reads a fresh random add-on file.
  constexpr long kBlock = 250;
  long failures = 0, refused = 0, withAddon = 0, over100 = 0, messages = 0, twice = 0;
  double slowestMs = 0.0;
  uint32_t slowestSeed = 0;
  long rssEarly = 0;
  static TCharacterRecord rec;    // carries over from one character to the next, as in a batch
  static TCharacterRecord again;  // the sample's second generation
  std::memset(&rec, 0, sizeof rec);
  std::string currentAddon;
  uint64_t digest = 0xCBF29CE484222325ull;

  auto fail = [&](const TSoakCase& k, const std::string& what) {
    ++failures;
    if (failures <= 30 || verbose)
      std::fprintf(stderr, "FAIL %s\n  %s\n", what.c_str(), DescribeSoakCase(k).c_str());
  };

  for (long i = 0; i < count; ++i) {
    uint32_t seed = first + static_cast<uint32_t>(i);
    long block = (static_cast<long>(seed) - 1) / kBlock;
    std::string addonName;
    if (block % 3 == 2) {
      addonName = "soak_" + std::to_string(block) + ".add";
      if (addonName != currentAddon) {
        TSoakRandom r(static_cast<uint64_t>(block));
        int rows = r.Between(1, 400);
        WriteFileAtomic((addonDir / addonName).string(), MakeSoakAddonText(block, rows));
        long before = sink.count;
        ReadAddonFile((addonDir / addonName).string());
        if (sink.count != before)
          std::fprintf(stderr, "FAIL add-on file %s refused a row: %s\n", addonName.c_str(),
                       sink.last.c_str()),
              ++failures;
        currentAddon = addonName;
      }
      ++withAddon;
    } else if (!currentAddon.empty()) {
      AddonRows.clear();
      currentAddon.clear();
    }

    TSoakCase k = MakeSoakCase(seed);
    k.AddonName = addonName;
    ApplySoakCase(k, rec);
    gCaseReady = false;
    gCaseText = DescribeSoakCase(k);
    gCaseReady = true;
    gSeed = seed;

    RandomState = seed;
    long messagesBefore = sink.count;
    auto t0 = Clock::now();
    gStartedNs = t0.time_since_epoch().count();
    bool generated = false;
    try {
      GenerateInto(rec, addonName);
      generated = true;
    } catch (const GenerationError& e) {
      ++refused;
      // Only class limits no occupation meets may be refused.
      const TConfigRecord& o = k.Options;
      bool explained = o.PlayerLow > o.PlayerHigh || o.ParentLow > o.ParentHigh ||
                       std::string(e.what()).find("class limits") != std::string::npos;
      if (!explained) fail(k, std::string("refused: ") + e.what());
      if (verbose) std::fprintf(stderr, "refused seed %u: %s\n", seed, e.what());
    } catch (const std::exception& e) {
      fail(k, std::string("exception: ") + e.what());
    }
    auto t1 = Clock::now();
    gStartedNs = 0;
    double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
    if (ms > slowestMs) {
      slowestMs = ms;
      slowestSeed = seed;
    }
    if (ms > slowMs) {
      ++over100;
      std::fprintf(stderr, "SLOW %.1f ms\n  %s\n", ms, DescribeSoakCase(k).c_str());
    }
    if (sink.count != messagesBefore) {
      ++messages;
      fail(k, "message shown: " + sink.last);
    }
    if (!generated) continue;

    {
      // The digest of every generated record, less what the seed does not
      // decide: two builds that give the same digest gave the same characters.
      TCharacterRecord n = NormalisedRecord(rec);
      const auto* bytes = reinterpret_cast<const unsigned char*>(&n);
      for (std::size_t b = 0; b < sizeof n; ++b) digest = (digest ^ bytes[b]) * 0x100000001B3ull;
    }
    std::vector<std::string> problems = CheckGeneratedRecord(rec, k);
    if (!problems.empty()) {
      std::string text;
      for (const auto& p : problems) text += (text.empty() ? "" : "; ") + p;
      fail(k, text);
    }

    // Every 16th seed again from a different previous record and with the
    // rolled race and sex locked: the same character, stamps, reserved bytes
    // and stale text bytes aside.
    if (seed % 16 == 0) {
      ++twice;
      std::memset(&again, seed & 0xFF, sizeof again);
      ApplySoakCase(k, again);
      // A race or sex locked to the value that was rolled changes nothing:
      // the lock is applied after the roll.
      if (LockRecord.Race == 0) LockRecord.Race = rec.Race;
      if (LockRecord.Sex == 0) LockRecord.Sex = rec.Sex;
      RandomState = seed;
      try {
        GenerateInto(again, addonName);
        TCharacterRecord a = NormalisedRecord(rec);
        TCharacterRecord b = NormalisedRecord(again);
        if (std::memcmp(&a, &b, sizeof a) != 0) {
          std::size_t at = 0;
          auto* pa = reinterpret_cast<const unsigned char*>(&a);
          auto* pb = reinterpret_cast<const unsigned char*>(&b);
          while (pa[at] == pb[at]) ++at;
          fail(k, "not reproducible: first difference at offset " + std::to_string(at));
        }
      } catch (const std::exception& e) {
        fail(k, std::string("second generation failed: ") + e.what());
      }
    }
    if (i == 999) rssEarly = ResidentKb();
  }
  gDone = true;
  watchdog.join();
  long rssEnd = ResidentKb();
  std::filesystem::remove_all(addonDir);
  SetMessageSink(nullptr);

  std::printf(
      "soak: %ld characters (seeds %u..%u, %ld with add-on rows, %ld generated twice), %ld "
      "failures, "
      "%ld refused by class limits, %ld with messages, slowest %.2f ms (seed %u), %ld over %.0f "
      "ms, "
      "resident %ld kB after 1000 and %ld kB at the end, digest %016llx\n",
      count, first, first + static_cast<uint32_t>(count) - 1, withAddon, twice, failures, refused,
      messages, slowestMs, slowestSeed, over100, slowMs, rssEarly, rssEnd,
      static_cast<unsigned long long>(digest));
  return failures == 0 && over100 == 0 ? 0 : 1;
}
