// Time and peak heap of reading the large data files: 1,000,000-row add-on
// files of skill rows and of spell rows, a 63.5 MB add-on file of the
// smallest rows the reader accepts (read once, then read again unchanged, as
// a second Generate does), 63.5 MB files of short texts and of skill rows
// whose formulas all differ (read, and read then used by a first Generate)
// and a 50 MB Names.dat, each beside the former way
// of reading them (the whole file, then a vector of its lines) on the same
// file in the same run. The counters give the peak heap in MB, the file's
// size in MB and their ratio. A program of its own: its operator new counts
// every allocation.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "files/AddonFile.h"
#include "files/AtomicSave.h"
#include "files/Config.h"
#include "files/ProgramFolder.h"
#include "files/TextLines.h"
#include "generation/Generator.h"
#include "generation/NameGenerator.h"
#include "model/AddonRows.h"
#include "model/CharacterRecord.h"
#include "model/Messages.h"
#include "model/Random.h"
#include "rules/SkillBases.h"

// Heap in use and its peak, through every operator new of this program.
namespace {
std::size_t g_heapNow = 0;
std::size_t g_heapPeak = 0;
}  // namespace

void* operator new(std::size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  g_heapNow += malloc_usable_size(p);
  if (g_heapNow > g_heapPeak) g_heapPeak = g_heapNow;
  return p;
}
// Not inlined: the compiler would take the free of a pointer it saw come from
// operator new for a mismatch.
[[gnu::noinline]] void operator delete(void* p) noexcept {
  if (!p) return;
  g_heapNow -= malloc_usable_size(p);
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

std::string BenchFolder() {
  static const std::string folder = [] {
    std::string f = (std::filesystem::temp_directory_path() /
                     ("vesk_bench_files_" + std::to_string(::getpid())))
                        .string();
    std::filesystem::create_directories(f);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(BenchFolder(), ec);
    });
    return f + "/";
  }();
  return folder;
}

// An add-on file of the bench folder made of 1,000,000 rows row(i), CR LF.
template <typename F>
std::string MillionRowFile(const char* name, std::size_t bytes, F row) {
  std::string text;
  text.reserve(bytes);
  for (int i = 0; i < 1000000; ++i) text += row(i) + "\r\n";
  const std::string p = BenchFolder() + name;
  WriteFileAtomic(p, text);
  return p;
}

// 1,000,000 valid skill rows with a formula and a sunsign list, CR LF.
const std::string& MillionRowAddonFile() {
  static const std::string path = MillionRowFile("Million.add", 48u << 20, [](int i) {
    const std::string n = std::to_string(12 + i % 39);
    return "1|" + n + "|2|Skill " + n + "|{(STR+DEX)/2}|NAD+2, HIR+1|||";
  });
  return path;
}

// 1,000,000 valid spell rows (about 50 MB, CR LF): a name, formulas for
// fatigue, range and duration and a time.
const std::string& MillionSpellRowAddonFile() {
  static const std::string path = MillionRowFile("MillionSpells.add", 52u << 20, [](int i) {
    const std::string n = std::to_string(1 + i % 750);
    return "5|" + n + "|" + std::to_string(1 + i % 6) + "|Spell " + n +
           "|{ML/10}|1 rd|{SI*5} ft|{LVL} min|";
  });
  return path;
}

// 63.5 MB of the smallest row: eight bars (category, number and value 0,
// every text empty), CR LF. Dated an hour back, as a file not just written.
const std::string& MinimalRowAddonFile() {
  static const std::string path = [] {
    const std::string row = "||||||||\r\n";
    const std::size_t size = 63u * (1u << 20) + (1u << 19);
    std::string text;
    text.reserve(size);
    while (text.size() + row.size() <= size) text += row;
    const std::string p = BenchFolder() + "Minimal.add";
    WriteFileAtomic(p, text);
    std::filesystem::last_write_time(
        p, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    return p;
  }();
  return path;
}

// A file of the bench folder of the given size made of rows row(i), CR LF,
// dated an hour back as a file not just written.
template <typename F>
std::string FileOfSize(const std::string& name, std::size_t size, F row) {
  std::string text;
  text.reserve(size);
  for (int i = 0;; ++i) {
    const std::string line = row(i) + "\r\n";
    if (text.size() + line.size() > size) break;
    text += line;
  }
  const std::string p = BenchFolder() + name;
  WriteFileAtomic(p, text);
  std::filesystem::last_write_time(
      p, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  return p;
}

// The largest add-on file the reader takes, near enough: 63.5 MB.
constexpr std::size_t kLargestFile = 63u * (1u << 20) + (1u << 19);

template <typename F>
std::string SixtyThreeMegabyteFile(const char* name, F row) {
  return FileOfSize(name, kLargestFile, row);
}

// 63.5 MB of short spell rows, one text of one character each.
const std::string& ShortTextRowAddonFile() {
  static const std::string path =
      SixtyThreeMegabyteFile("ShortTexts.add", [](int) { return std::string("5|1|1|x|||||"); });
  return path;
}

// 63.5 MB of skill rows as people write them, each formula with a constant
// of its own (about 750,000 formulas, all different), a name and one of two
// sunsign lists; on built-in combat skills and extra craft skills.
// Row i of such a file, its constant shifted by shift.
std::string VariedFormulaRow(int i, int shift) {
  const int number = i % 4 == 0 ? 551 + (i / 8) % 66 : 422 + (i / 8) % 120;
  return "1|" + std::to_string(number) + "|3|Skill " + std::to_string(i) +
         "|{ (STR + DEX + AGL) / 3 + " + std::to_string(i + shift) + " / 10000000 }|" +
         (i % 16 < 8 ? "LAD+3, MAS+1, NAD+1" : "HIR+2, TAR+1") + "|||";
}

const std::string& VariedFormulaAddonFile() {
  static const std::string path =
      SixtyThreeMegabyteFile("VariedFormulas.add", [](int i) { return VariedFormulaRow(i, 0); });
  return path;
}

// Skill rows whose formulas the lookups cannot pass over (a square root and a
// power, whose range they do not work out), so that every row of a skill a
// character has is applied for every character: three shapes taking turns,
// on built-in combat skills and extra craft skills, each with a constant.
// Distinct: every row's constant differs; pooled: the rows draw their
// constants from a pool of 4,000, so 12,000 formulas serve the whole file.
// The constants are written at one width, so the two files are of one size
// and of the same shapes. Dated an hour back, as a file not just written.
std::string FormulaShapeText(int i, bool pooled) {
  const int number = i % 4 == 0 ? 551 + (i / 8) % 66 : 422 + (i / 8) % 120;
  char constant[16];
  std::snprintf(constant, sizeof constant, "0.%07d", pooled ? i % 4000 : i % 10000000);
  static const char* const kShapes[3][2] = {{"{ sqrt(STR * DEX) / 2 + ", " }"},
                                            {"{ (AGL + WIL) ^ 0.5 * 3 + ", " }"},
                                            {"{ (STR + END + INT) / 3 - ", " }"}};
  const auto& shape = kShapes[i % 3];
  return "1|" + std::to_string(number) + "|3|Skill " + std::to_string(number) + "|" + shape[0] +
         constant + shape[1] + "|" + (i % 16 < 8 ? "LAD+3, MAS+1, NAD+1" : "HIR+2, TAR+1") + "|||";
}

// The size of the formula files: 16 MB, or 63.5 MB with VESK_BENCH_LARGE=1
// set (the largest file the reader takes; minutes rather than seconds).
std::size_t FormulaFileSize() {
  const char* large = std::getenv("VESK_BENCH_LARGE");
  return large && std::string(large) == "1" ? kLargestFile : 16u << 20;
}

const std::string& DistinctFormulaFile() {
  static const std::string path = FileOfSize("Distinct.add", FormulaFileSize(),
                                             [](int i) { return FormulaShapeText(i, false); });
  return path;
}

const std::string& PooledFormulaFile() {
  static const std::string path =
      FileOfSize("Pooled.add", FormulaFileSize(), [](int i) { return FormulaShapeText(i, true); });
  return path;
}

// About 50 MB of name fragments: the four groups, six blocks each.
const std::string& FiftyMegabyteNamesFile() {
  static const std::string path = [] {
    std::string text;
    text.reserve(51u << 20);
    const char* groups[] = {"Human", "Sindarin", "Khuzdul", "Gargun"};
    const char* blocks[] = {"MaleBegin",   "MaleMiddle",   "MaleEnd",
                            "FemaleBegin", "FemaleMiddle", "FemaleEnd"};
    const std::size_t perBlock = (50u << 20) / 24;
    unsigned k = 1;
    for (const char* g : groups) {
      text += std::string("[START ") + g + "]\r\n";
      for (const char* b : blocks) {
        text += std::string("[BEGIN ") + b + "]\r\n";
        const std::size_t end = text.size() + perBlock;
        while (text.size() < end) {
          k = k * 1103515245u + 12345u;
          text += std::string("ka") + static_cast<char>('a' + (k >> 16) % 26) +
                  static_cast<char>('a' + (k >> 8) % 26) + "r\r\n";
        }
        text += std::string("[END ") + b + "]\r\n";
      }
      text += std::string("[END ") + g + "]\r\n";
    }
    const std::string p = BenchFolder() + "Names.dat";
    WriteFileAtomic(p, text);
    return p;
  }();
  return path;
}

// Messages are not shown while measuring.
class QuietSink : public MessageSink {
 public:
  void Show(MessageKind, const std::string&) override {}
};

void Report(benchmark::State& state, std::size_t peak, const std::string& path) {
  const double fileMb = static_cast<double>(std::filesystem::file_size(path)) / (1 << 20);
  const double peakMb = static_cast<double>(peak) / (1 << 20);
  state.counters["file_MB"] = fileMb;
  state.counters["peak_heap_MB"] = peakMb;
  state.counters["peak_per_file"] = peakMb / fileMb;
}

// Reads the add-on file at every iteration. Fresh: as a first read, with no
// rows of an earlier read kept (the reader keeps the table of the file it
// read last); else as a second Generate with the file unchanged, its rows of
// the Generate before still in use.
void ReadAddonFileEachIteration(benchmark::State& state, const std::string& path, bool fresh) {
  QuietSink quiet;
  MessageSink* previous = SetMessageSink(&quiet);
  if (!fresh) ReadAddonFile(path);
  std::size_t peak = 0;
  for (auto _ : state) {
    if (fresh) {
      ReadAddonFile(BenchFolder() + "missing.add");  // drops the kept rows
      AddonRows = addontab();
    }
    g_heapPeak = g_heapNow;
    const std::size_t base = g_heapNow;
    ReadAddonFile(path);
    peak = std::max(peak, g_heapPeak - base);
    benchmark::DoNotOptimize(AddonRows.size());
  }
  state.counters["rows"] = static_cast<double>(AddonRows.size());
  AddonRows = addontab();
  SetMessageSink(previous);
  Report(state, peak, path);
}

void BM_ReadAddonFile_MillionRows(benchmark::State& state) {
  ReadAddonFileEachIteration(state, MillionRowAddonFile(), true);
}
BENCHMARK(BM_ReadAddonFile_MillionRows)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadAddonFile_MillionSpellRows(benchmark::State& state) {
  ReadAddonFileEachIteration(state, MillionSpellRowAddonFile(), true);
}
BENCHMARK(BM_ReadAddonFile_MillionSpellRows)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadAddonFile_MinimalRows63MB(benchmark::State& state) {
  ReadAddonFileEachIteration(state, MinimalRowAddonFile(), true);
}
BENCHMARK(BM_ReadAddonFile_MinimalRows63MB)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ReadAddonFileAgainUnchanged_MinimalRows63MB(benchmark::State& state) {
  ReadAddonFileEachIteration(state, MinimalRowAddonFile(), false);
}
BENCHMARK(BM_ReadAddonFileAgainUnchanged_MinimalRows63MB)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

void BM_ReadAddonFile_ShortTextRows63MB(benchmark::State& state) {
  ReadAddonFileEachIteration(state, ShortTextRowAddonFile(), true);
}
BENCHMARK(BM_ReadAddonFile_ShortTextRows63MB)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ReadAddonFile_VariedFormulas63MB(benchmark::State& state) {
  ReadAddonFileEachIteration(state, VariedFormulaAddonFile(), true);
}
BENCHMARK(BM_ReadAddonFile_VariedFormulas63MB)->Unit(benchmark::kMillisecond)->Iterations(2);

// The name fragments and options a generation needs; false (and the
// benchmark skipped) when Names.dat is not found.
bool PrepareGeneration(benchmark::State& state) {
  SetDefaultConfig();
  if (!LoadNameFile(GetProgramDir() + "../bin/Names.dat")) {
    state.SkipWithError("Names.dat not found");
    return false;
  }
  return true;
}

TCharacterRecord& BenchRecord() {
  static TCharacterRecord rec;
  rec.Edition = 2;
  rec.SpellEdition = 2;
  rec.PlayerCharacter = 1;
  return rec;
}

// The first Generate with the varied file: reading it, then one character
// made with its rows, as the window does. Counters read_s and generate_s
// split the time.
void BM_ReadAndFirstGenerate_VariedFormulas63MB(benchmark::State& state) {
  const std::string& path = VariedFormulaAddonFile();
  if (!PrepareGeneration(state)) return;
  QuietSink quiet;
  MessageSink* previous = SetMessageSink(&quiet);
  TCharacterRecord& rec = BenchRecord();
  std::size_t peak = 0;
  double readSeconds = 0, generateSeconds = 0;
  for (auto _ : state) {
    ReadAddonFile(BenchFolder() + "missing.add");  // drops the kept rows
    AddonRows = addontab();
    g_heapPeak = g_heapNow;
    const std::size_t base = g_heapNow;
    const auto start = std::chrono::steady_clock::now();
    ReadAddonFile(path);
    const auto read = std::chrono::steady_clock::now();
    GenerateInto(rec, "VariedFormulas.add");
    const auto made = std::chrono::steady_clock::now();
    readSeconds += std::chrono::duration<double>(read - start).count();
    generateSeconds += std::chrono::duration<double>(made - read).count();
    peak = std::max(peak, g_heapPeak - base);
  }
  state.counters["read_s"] = readSeconds / static_cast<double>(state.iterations());
  state.counters["generate_s"] = generateSeconds / static_cast<double>(state.iterations());
  AddonRows = addontab();
  NameUtFinalization();
  SetMessageSink(previous);
  Report(state, peak, path);
}
BENCHMARK(BM_ReadAndFirstGenerate_VariedFormulas63MB)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Per character, side by side: the same characters (the same seeds) with the
// file of distinct formulas and with the pooled one, each read once and its
// first character made before the timing. Counters distinct_ms and pooled_ms
// per character, ratio distinct / pooled.
void BM_PerCharacter_DistinctToPooledFormulas(benchmark::State& state) {
  if (!PrepareGeneration(state)) return;
  QuietSink quiet;
  MessageSink* previous = SetMessageSink(&quiet);
  TCharacterRecord& rec = BenchRecord();
  addontab distinct, pooled;
  ReadAddonFile(DistinctFormulaFile());
  GenerateInto(rec, "Distinct.add");
  distinct.swap(AddonRows);
  ReadAddonFile(PooledFormulaFile());
  GenerateInto(rec, "Pooled.add");
  pooled.swap(AddonRows);
  constexpr int kCharacters = 8;
  double distinctSeconds = 0, pooledSeconds = 0;
  RandomState = 1;
  for (auto _ : state) {
    const uint32_t seed = RandomState;
    auto run = [&](addontab& rows, const char* name) {
      AddonRows.swap(rows);
      const auto start = std::chrono::steady_clock::now();
      for (int k = 0; k < kCharacters; ++k) GenerateInto(rec, name);
      const auto end = std::chrono::steady_clock::now();
      AddonRows.swap(rows);
      return std::chrono::duration<double>(end - start).count();
    };
    pooledSeconds += run(pooled, "Pooled.add");
    RandomState = seed;
    const double t = run(distinct, "Distinct.add");
    distinctSeconds += t;
    state.SetIterationTime(t / kCharacters);
  }
  const double perCharacter = 1000.0 / kCharacters / static_cast<double>(state.iterations());
  state.counters["distinct_ms"] = distinctSeconds * perCharacter;
  state.counters["pooled_ms"] = pooledSeconds * perCharacter;
  state.counters["ratio"] = distinctSeconds / pooledSeconds;
  state.counters["rows"] = static_cast<double>(distinct.size());
  state.counters["file_MB"] =
      static_cast<double>(std::filesystem::file_size(DistinctFormulaFile())) / (1 << 20);
  AddonRows = addontab();
  NameUtFinalization();
  SetMessageSink(previous);
}
BENCHMARK(BM_PerCharacter_DistinctToPooledFormulas)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(40);

// Peak heap of a first read of the file and the first characters made with
// it, with no table of an earlier read kept, and then of the skill bases of
// every skill for the last of them (as if a character had every skill): the
// rows, their index and lookups, and the parsed form of every row applied.
// Counters read_s, first_s (the first character), later_ms (each of the next
// three), held_MB (what stays).
void ReadAndGenerate(benchmark::State& state, const std::string& path) {
  if (!PrepareGeneration(state)) return;
  QuietSink quiet;
  MessageSink* previous = SetMessageSink(&quiet);
  TCharacterRecord& rec = BenchRecord();
  RandomState = 1;
  std::size_t peak = 0;
  using Clock = std::chrono::steady_clock;
  auto seconds = [](Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
  };
  for (auto _ : state) {
    ReadAddonFile(BenchFolder() + "missing.add");  // drops the kept rows
    AddonRows = addontab();
    g_heapPeak = g_heapNow;
    const std::size_t base = g_heapNow;
    const auto start = Clock::now();
    ReadAddonFile(path);
    const auto read = Clock::now();
    GenerateInto(rec, "Formulas.add");
    const auto first = Clock::now();
    for (int k = 0; k < 3; ++k) GenerateInto(rec, "Formulas.add");
    const auto later = Clock::now();
    for (int skill = 1; skill <= kSkillCount; ++skill)
      benchmark::DoNotOptimize(ComputeSkillBase(skill, rec));
    peak = std::max(peak, g_heapPeak - base);
    state.counters["read_s"] = seconds(start, read);
    state.counters["first_s"] = seconds(read, first);
    state.counters["later_ms"] = seconds(first, later) * 1000 / 3;
    state.counters["held_MB"] =
        (static_cast<double>(g_heapNow) - static_cast<double>(base)) / (1 << 20);
  }
  AddonRows = addontab();
  ReadAddonFile(BenchFolder() + "missing.add");
  NameUtFinalization();
  SetMessageSink(previous);
  Report(state, peak, path);
}

void BM_ReadAndGenerate_DistinctFormulas(benchmark::State& state) {
  ReadAndGenerate(state, DistinctFormulaFile());
}
BENCHMARK(BM_ReadAndGenerate_DistinctFormulas)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReadAndGenerate_PooledFormulas(benchmark::State& state) {
  ReadAndGenerate(state, PooledFormulaFile());
}
BENCHMARK(BM_ReadAndGenerate_PooledFormulas)->Unit(benchmark::kMillisecond)->Iterations(1);

// A Generate that reads a changed file: the rows of the file read before, and
// what the characters made with them worked out, are still held by the
// window (which puts them back should the new read fail) while the new file
// is read and a character made with it. The file is replaced by another of
// the same shapes and size between the Generates. Peak heap over no table at
// all, against the file's size.
void ReadChangedFile(benchmark::State& state, const std::string& first, const std::string& second) {
  if (!PrepareGeneration(state)) return;
  QuietSink quiet;
  MessageSink* previous = SetMessageSink(&quiet);
  TCharacterRecord& rec = BenchRecord();
  const std::string path = BenchFolder() + "Changed.add";
  auto replaceWith = [&path](const std::string& source) {
    const std::string link = path + ".new";
    std::filesystem::remove(link);
    std::filesystem::create_hard_link(source, link);
    std::filesystem::rename(link, path);
  };
  ReadAddonFile(BenchFolder() + "missing.add");
  AddonRows = addontab();
  const std::size_t base = g_heapNow;
  replaceWith(first);
  ReadAddonFile(path);
  GenerateInto(rec, "Changed.add");
  std::size_t peak = 0;
  bool toSecond = true;
  for (auto _ : state) {
    replaceWith(toSecond ? second : first);
    toSecond = !toSecond;
    g_heapPeak = g_heapNow;
    {
      const addontab kept = AddonRows;  // the window's rollback
      ReadAddonFile(path);
      GenerateInto(rec, "Changed.add");
    }
    peak = std::max(peak, g_heapPeak - base);
  }
  AddonRows = addontab();
  ReadAddonFile(BenchFolder() + "missing.add");
  NameUtFinalization();
  SetMessageSink(previous);
  Report(state, peak, path);
}

void BM_ReadChangedFile_DistinctFormulas(benchmark::State& state) {
  ReadChangedFile(state, DistinctFormulaFile(), PooledFormulaFile());
}
BENCHMARK(BM_ReadChangedFile_DistinctFormulas)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same with the 63.5 MB file of formulas the lookups pass over, and a
// second file like it whose constants differ.
const std::string& VariedFormulaAddonFileChanged() {
  static const std::string path =
      SixtyThreeMegabyteFile("VariedFormulas2.add", [](int i) { return VariedFormulaRow(i, 7); });
  return path;
}

void BM_ReadChangedFile_VariedFormulas63MB(benchmark::State& state) {
  ReadChangedFile(state, VariedFormulaAddonFile(), VariedFormulaAddonFileChanged());
}
BENCHMARK(BM_ReadChangedFile_VariedFormulas63MB)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same with the 63.5 MB file of the smallest rows, replaced by one of
// rows as small of another category.
const std::string& MinimalRowAddonFileChanged() {
  static const std::string path =
      SixtyThreeMegabyteFile("Minimal2.add", [](int) { return std::string("7||||||||"); });
  return path;
}

void BM_ReadChangedFile_MinimalRows63MB(benchmark::State& state) {
  ReadChangedFile(state, MinimalRowAddonFile(), MinimalRowAddonFileChanged());
}
BENCHMARK(BM_ReadChangedFile_MinimalRows63MB)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_LoadNameFile_FiftyMegabytes(benchmark::State& state) {
  const std::string& path = FiftyMegabyteNamesFile();
  QuietSink quiet;
  MessageSink* previous = SetMessageSink(&quiet);
  std::size_t peak = 0;
  for (auto _ : state) {
    NameUtFinalization();
    g_heapPeak = g_heapNow;
    const std::size_t base = g_heapNow;
    LoadNameFile(path);
    peak = std::max(peak, g_heapPeak - base);
  }
  NameUtFinalization();
  SetMessageSink(previous);
  Report(state, peak, path);
}
BENCHMARK(BM_LoadNameFile_FiftyMegabytes)->Unit(benchmark::kMillisecond)->Iterations(3);

// The former way, for comparison: the whole file in memory and a vector of
// its lines beside it (before any row or fragment is built).
void WholeFileAndLines(benchmark::State& state, const std::string& path) {
  std::size_t peak = 0;
  for (auto _ : state) {
    g_heapPeak = g_heapNow;
    const std::size_t base = g_heapNow;
    {
      std::vector<std::string> lines;
      SplitLines(ReadWholeFile(path), lines);
      benchmark::DoNotOptimize(lines.size());
    }
    peak = std::max(peak, g_heapPeak - base);
  }
  Report(state, peak, path);
}

void BM_WholeFileAndLines_MillionRowAddon(benchmark::State& state) {
  WholeFileAndLines(state, MillionRowAddonFile());
}
BENCHMARK(BM_WholeFileAndLines_MillionRowAddon)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WholeFileAndLines_FiftyMegabyteNames(benchmark::State& state) {
  WholeFileAndLines(state, FiftyMegabyteNamesFile());
}
void BM_WholeFileAndLines_MinimalRows63MB(benchmark::State& state) {
  WholeFileAndLines(state, MinimalRowAddonFile());
}
BENCHMARK(BM_WholeFileAndLines_MinimalRows63MB)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK(BM_WholeFileAndLines_FiftyMegabyteNames)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
