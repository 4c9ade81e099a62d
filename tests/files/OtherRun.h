// Child processes of the file tests. RunOtherProgram starts another run of
// the program beside the tests: file_layer_child
// (tests/processes/FileLayerChild.cpp, built beside core_tests), a process
// of its own, so that nothing of the test process's memory (the folders
// swept so far, the test switches, the wrapped rename) goes with it.
// RunInChild runs a part of a test in a forked child, so that what it
// changes of its process (its user, its limits, its mounts) stays there.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

struct TOtherRun {
  int Exit = -1;      // its exit code; -1 when it did not end by itself
  std::string Error;  // what it wrote back (the program: its error output)
};

// Forks; the child runs child(out), which writes what it has to say into
// out and never returns; the parent reads it all and waits for the child.
template <typename Child>
TOtherRun RunChild(Child child) {
  int pipe[2];
  TOtherRun run;
  if (::pipe(pipe) != 0) return run;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipe[0]);
    child(pipe[1]);
    ::_exit(127);
  }
  ::close(pipe[1]);
  char buffer[512];
  for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) run.Error.append(buffer, n);
  ::close(pipe[0]);
  int status = 0;
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    run.Exit = WEXITSTATUS(status);
  return run;
}

// Runs file_layer_child with the arguments (see its file) and waits for it.
inline TOtherRun RunOtherProgram(const std::vector<std::string>& arguments) {
  const std::string program =
      (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "file_layer_child")
          .string();
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return RunChild([&](int out) {
    ::dup2(out, 2);
    ::close(out);
    ::execv(program.c_str(), argv.data());
  });
}

// Runs body in a forked child; what it returns comes back as Error, and
// Exit is 0 once it was all written.
template <typename Body>
TOtherRun RunInChild(Body body) {
  return RunChild([&](int out) {
    const std::string said = body();
    std::size_t done = 0;
    for (ssize_t n; done < said.size() && (n = ::write(out, said.data() + done, said.size() - done)) > 0;)
      done += static_cast<std::size_t>(n);
    ::_exit(done == said.size() ? 0 : 1);
  });
}
