// Where the test programs find the project's sources, the program folder
// and the helper programs they start. The build writes the paths into one
// file of each test program (vesk_test_paths in CMakeLists.txt) rather than
// into a definition every test file is compiled with, so a build in another
// folder compiles only that file anew and finds the rest in the compiler's
// cache.
#pragma once

// The project's source folder, without a "/" at its end.
const char* VeskSourceDir();
// The program folder the build lays out (bin), without a "/" at its end.
const char* VeskProgramDir();
// The drag_source program (tests/processes/DragSource.cpp); "" where the
// test program has no use for it.
const char* VeskDragSource();
