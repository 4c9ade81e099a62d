// Another run of the program beside the tests: file_layer_child
// (tests/processes/FileLayerChild.cpp, built beside core_tests) started as
// a process of its own, so that nothing of the test process's memory (the
// folders swept so far, the test switches, the wrapped rename) goes with it.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

struct TOtherRun {
  int Exit = -1;      // its exit code; -1 when it did not end by itself
  std::string Error;  // what it printed as its error
};

// Runs file_layer_child with the arguments (see its file) and waits for it.
inline TOtherRun RunOtherProgram(const std::vector<std::string>& arguments) {
  const std::string program =
      (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "file_layer_child")
          .string();
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int pipe[2];
  TOtherRun run;
  if (::pipe(pipe) != 0) return run;
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pipe[1], 2);
    ::close(pipe[0]);
    ::close(pipe[1]);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(pipe[1]);
  char buffer[512];
  for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) run.Error.append(buffer, n);
  ::close(pipe[0]);
  int status = 0;
  if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status))
    run.Exit = WEXITSTATUS(status);
  return run;
}
