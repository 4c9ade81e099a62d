// Another run of the program, for the file layer's tests: a process of its
// own, started afresh, that does one thing to a folder as the program does
// it (nothing of the test process's memory comes with it: the folders swept
// so far, the test switches).
//   save PATH DATA                  saves DATA as PATH (WriteFileAtomic)
//   batch FOLDER STEM DATA          what a batch does in a folder: sweeps it for
//                                   leftovers, then writes a new file STEM.vesk
//   start CONFIG                    the start-up rule of the options file
// Prints the error of a failure and exits 1; exits 0 when done.
#include <cstdio>
#include <exception>
#include <string>

#include "files/AtomicSave.h"
#include "files/Config.h"
#include "files/NewFiles.h"
#include "files/TemporaryFiles.h"

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  try {
    if (what == "save" && argc == 4) {
      WriteFileAtomic(argv[2], argv[3]);
    } else if (what == "batch" && argc == 5) {
      std::string folder = argv[2];
      if (folder.back() != '/') folder += '/';
      temporary_files::RemoveLeftovers(folder, ".vesk");
      WriteNewFileAtomic(folder, argv[3], ".vesk", argv[4]);
    } else if (what == "start" && argc == 3) {
      StartupConfig(argv[2]);
    } else {
      std::fprintf(stderr, "usage: save PATH DATA | batch FOLDER STEM DATA | start CONFIG\n");
      return 2;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
