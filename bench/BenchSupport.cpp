/*
 * Sets up the shared state the benchmarks depend on and the tools they measure with.
 * PrepareGeneration resets the options, add-on rows, locks and name fragments before a benchmark
 * generates. BenchAddonText builds add-on text row by row, with the category chosen by the row's
 * index. TScratchFolder gives each run its own folder that is removed afterwards. TSideBySide adds
 * up the two sides' times for Report to turn into counters, and RatioBenchmark sets up the
 * registrations that use it.
 */
#include "BenchSupport.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "files/Config.h"
#include "generation/Generator.h"
#include "generation/NameGenerator.h"
#include "model/AddonRows.h"
#include "files/ProgramFolder.h"
#include "model/Random.h"

namespace fs = std::filesystem;

bool PrepareGeneration() {
  // Each call resets the global options, add-on rows and locks, so nothing left by an earlier
  // benchmark in the same process changes the characters.
  SetDefaultConfig();
  AddonRows.clear();
  std::memset(&LockRecord, 0, sizeof LockRecord);
  // When Names.dat is missing, the program folder is moved to ../bin/ for good, so later calls
  // find the file on their first try.
  if (!CanOpenFile(GetProgramDir() + "Names.dat")) SetProgramDir(GetProgramDir() + "../bin/");
  return LoadNameFile(GetProgramDir() + "Names.dat");
}

bool PrepareGeneration(benchmark::State& state) {
  if (PrepareGeneration()) return true;
  state.SkipWithError("Names.dat not found");
  return false;
}

void CallerSettings(TCharacterRecord& rec) {
  rec.Edition = 2;
  rec.SpellEdition = 2;
  rec.ConvocationalSB = 0;
  rec.PlayerCharacter = 1;
}

std::string BenchAddonText(int rows, TBenchRows kind) {
  const bool varied = kind == TBenchRows::Varied;
  std::string text = "; benchmark add-on file\r\n";
  for (int i = 0; i < rows; ++i) {
    std::string n = std::to_string(i);
    // Each run of eight rows has two skills, one weapon, one protection or armour piece, two
    // spells and two incantations, so skills are a quarter of the rows.
    switch (i % 8) {
      case 0:
      case 1: {
        // For example, i = 8 gives 551 + 1 = 552 and i = 9 gives 422 + 1 = 423; every 200th row (i
        // = 0, 200, …) is forced to 74.
        int number = i % 4 == 0 ? 551 + (i / 8) % 66 : 422 + (i / 8) % 120;
        if (i % 200 == 0) number = 74;
        if (kind == TBenchRows::DistinctSunsigns) {
          // Three different signs, each with a bonus of 1 to 9: a list per
          // row of the 250,000 skill rows of a million.
          static const char* const kSigns[12] = {"LAD", "ULA", "ARA", "FEN", "AHN", "ANG",
                                                 "NAD", "HIR", "TAR", "TAI", "SKO", "MAS"};
          // The skill rows i = 8m and 8m + 1 give k = 2m and 2m + 1, so k takes each whole number
          // once.
          const int k = i / 4 + i % 2;
          // b's offset from a is between 1 and 11, so b never equals a.
          const int a = k % 12, b = (a + 1 + (k / 12) % 11) % 12;
          int c = 0;  // the (k / 132 % 10)-th sign that is neither a nor b
          // This loop only counts down on signs that are neither a nor b. For k = 0 (a = 0, b = 1,
          // left = 0) it skips 0 and 1 and stops at c = 2.
          for (int left = (k / 132) % 10; c == a || c == b || left-- > 0;) ++c;
          // The three bonuses are the base-9 digits of k / 1320, each plus 1.
          const int bonus = k / 1320;
          text += "1|" + std::to_string(number) + "|3|Skill " + n + "|{ (STR + DEX + AGL) / 3 + " +
                  std::to_string(i % 7) + " }|" + kSigns[a] + "+" + std::to_string(1 + bonus % 9) +
                  ", " + kSigns[b] + "+" + std::to_string(1 + (bonus / 9) % 9) + ", " + kSigns[c] +
                  "+" + std::to_string(1 + (bonus / 81) % 9) + "|||\r\n";
        } else if (kind == TBenchRows::Repeating) {
          // Both skill rows of a run of eight share a list, since (i / 2) % 3 gives the same value
          // for i = 8m and 8m + 1.
          static const char* const kLists[3] = {"LAD+3, MAS+1, NAD+1", "HIR+2, TAR+1",
                                                "ULA+1, SKO+2"};
          text += "1|" + std::to_string(number) + "|3|Skill " + n + "|{ (STR + DEX + AGL) / 3 + " +
                  std::to_string(i % 7) + " }|" + kLists[(i / 2) % 3] + "|||\r\n";
        } else if (!varied)
          text += "1|" + std::to_string(number) + "|3|Skill " + n +
                  "|{ (STR + DEX + AGL) / 3 }|LAD+3, MAS+1, NAD+1|||\r\n";
        else
          text += "1|" + std::to_string(number) + "|3|Skill " + n + "|{ (STR + DEX + AGL) / 3 + " +
                  std::to_string(i % 9973) + " / 10000 }|" +
                  (i % 16 < 8 ? "LAD+3, MAS+1, NAD+1" : "HIR+2, TAR+1") + "|||\r\n";
        break;
      }
      case 2:
        text += "2|" + std::to_string(1 + i % 53) + "|;Weapon|4.5|12|3,2|-10|4,6,3|100\r\n";
        break;
      case 3:
        // 400 is a multiple of 8, so this case gives one protection row per 400 rows, and every
        // other row here is a piece.
        if (i % 400 == 3)
          text +=
              "3||;Protection|1,1,1,1,5,3,2,4,2,4,3,3,4,5,4,3,3,6,4,3,2,8,5,1,5,9,4,5,6,10,6,2"
              "|||||\r\n";
        else
          text += "4|" + std::to_string(1 + i % 63) + "|;Piece|2.5|60||||\r\n";
        break;
      case 4:
      case 5:
        text += "5|" + std::to_string(1 + (i * 7) % 750) + "|3|Spell " + n +
                "|{(15-SI)*0.5}|1 min|{ML*2} ft|{LVL} hours|Explanation\r\n";
        break;
      default:
        text += "6|" + std::to_string(1 + (i * 13) % 1650) + "|2|Incantation " + n +
                "|{RSI+SI}|1 min|10 ft|1 hour|Text\r\n";
        break;
    }
  }
  return text;
}

TScratchFolder::TScratchFolder(const std::string& what) {
  const char* env = std::getenv("VESK_BENCH_DIR");
  fs::path base = env && *env ? fs::path(env) : fs::temp_directory_path();
  // The process id in the name keeps concurrent runs apart, and removing first clears anything
  // left under the same name.
  fs::path root = base / ("vesk_bench_" + what + "_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  path_ = root.string() + "/";
}

TScratchFolder::~TScratchFolder() {
  std::error_code ec;
  // The error_code overload reports failures through ec and does not throw from the destructor.
  fs::remove_all(path_, ec);
}

double DrawsPerCharacter() {
  // The static is computed on the first call only. That call leaves RandomState advanced, so
  // callers reseed after it.
  static const double draws = [] {
    // The draws of a character are the steps of the random source from its
    // state before to its state after.
    static TCharacterRecord rec;
    std::memset(&rec, 0, sizeof rec);
    CallerSettings(rec);
    constexpr int kSample = 2000;
    RandomState = 12345;
    uint64_t total = 0;
    for (int i = 0; i < kSample; ++i) {
      uint32_t before = RandomState;
      GenerateInto(rec, "");
      // Counts the steps between the states before and after one character by stepping a copy of
      // the state with the recurrence until it matches.
      for (uint32_t s = before; s != RandomState; s = s * 134775813u + 1u) ++total;
    }
    return static_cast<double>(total) / kSample;
  }();
  return draws;
}

void TSideBySide::Report(benchmark::State& state, int ops) const {
  double n = static_cast<double>(state.iterations()) * ops;
  // A run with no iterations reports no counters instead of dividing by zero.
  if (n == 0) return;
  // For example, 3 iterations of 32 operations with 96,000 ns in total give 1,000 ns per
  // operation.
  double subject = static_cast<double>(subject_.count()) / n;
  double baseline = static_cast<double>(baseline_.count()) / n;
  state.counters["subject_ns"] = subject;
  state.counters["baseline_ns"] = baseline;
  state.counters["ratio"] = baseline > 0 ? subject / baseline : 0;
}

void RatioBenchmark(benchmark::internal::Benchmark* b) {
  auto least = [](const std::vector<double>& v) {
    return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
  };
  auto most = [](const std::vector<double>& v) {
    return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
  };
  // The times come from SetIterationTime. Five repetitions are reported only as aggregates, with
  // min and max added, and an empty sample gives 0.
  b->UseManualTime()
      ->Unit(benchmark::kMicrosecond)
      ->Repetitions(5)
      ->ComputeStatistics("min", least)
      ->ComputeStatistics("max", most)
      ->ReportAggregatesOnly(true);
}

int64_t WalkAndRead(const std::string& folder, char* buffer, std::size_t bytes) {
  int64_t read = 0;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  while (const dirent* entry = ::readdir(dir)) {
    const char* name = entry->d_name;
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
    // Only entries the system reports as folders are entered. Every other entry is opened as a
    // file relative to the open folder.
    if (entry->d_type == DT_DIR) {
      read += WalkAndRead(folder + name + "/", buffer, bytes);
      continue;
    }
    const int fd = ::openat(::dirfd(dir), name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    // A file shorter than bytes, or one that cannot be opened, is not counted.
    if (::read(fd, buffer, bytes) == static_cast<ssize_t>(bytes)) ++read;
    ::close(fd);
  }
  ::closedir(dir);
  return read;
}
