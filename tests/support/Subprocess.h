#pragma once
// Runs a program as a child process for tests that try the app as a person would: arguments, extra
// environment, standard output and error captured into files, signals, and the exit status.

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace vta::test {

class Subprocess {
 public:
  // Starts `program` with `args`; `env` entries ("NAME=value") are added to this process's environment.
  Subprocess(const std::string& program, const std::vector<std::string>& args,
             const std::vector<std::string>& env = {});
  ~Subprocess();  // kills a child that is still running
  Subprocess(const Subprocess&) = delete;
  Subprocess& operator=(const Subprocess&) = delete;

  void Signal(int signal) const;
  // Waits for the end; the exit code, or 128 + the signal that ended it.
  int Wait();
  bool Running();

  std::string Stdout() const;
  std::string Stderr() const;

 private:
  pid_t m_pid = -1;
  int m_status = -1;
  std::string m_dir;
};

// Runs to the end and returns the exit code.
int RunProgram(const std::string& program, const std::vector<std::string>& args, std::string* out = nullptr,
               std::string* err = nullptr, const std::vector<std::string>& env = {});

// The threads a program that ended every thread of its own has at exit (kThreadsOfAnEndedProgram), and
// what it says then with VTA_REPORT_EXIT_THREADS=1: its main thread, and under ThreadSanitizer the
// sanitizer's own background thread besides.
#if defined(__SANITIZE_THREAD__)
inline constexpr size_t kThreadsOfAnEndedProgram = 2;
inline constexpr const char* kOnlyMainThreadAtExit = "threads at exit: 2\n";
#else
inline constexpr size_t kThreadsOfAnEndedProgram = 1;
inline constexpr const char* kOnlyMainThreadAtExit = "threads at exit: 1\n";
#endif

}  // namespace vta::test
