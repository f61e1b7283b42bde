/*
 * Forks and executes a program with its output sent to two files in a temporary folder, so the
 * parent has no pipes to drain while the child runs. Wait and Running both collect the exit status
 * into m_status, which stays -1 until then. The folder lives as long as the object, so output must
 * be read before destruction.
 */
#include "tests/support/Subprocess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "engine/io/Files.h"
#include "tests/support/EngineFixture.h"

extern char** environ;

namespace vta::test {

Subprocess::Subprocess(const std::string& program, const std::vector<std::string>& args,
                       const std::vector<std::string>& env)
    : m_dir(MakeTempDir("vta-process-")) {
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) environment.emplace_back(*e);
  environment.insert(environment.end(), env.begin(), env.end());
  // These arrays hold pointers into the strings above, and execve needs a null at the end of each.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (auto& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string out = m_dir + "/stdout", err = m_dir + "/stderr";
  // Everything is allocated before the fork: in a child of a threaded process only
  // async-signal-safe calls may run before execve.
  m_pid = ::fork();
  if (m_pid < 0) throw std::runtime_error("fork failed");
  // Reached past execve only if it failed; _exit then gives 127 without running the parent's exit
  // handlers.
  if (m_pid == 0) {
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int in = ::open("/dev/null", O_RDONLY);
    ::dup2(o, STDOUT_FILENO);
    ::dup2(e, STDERR_FILENO);
    ::dup2(in, STDIN_FILENO);
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
}

Subprocess::~Subprocess() {
  if (Running()) {
    ::kill(m_pid, SIGKILL);
    // Collects the killed child, so no zombie is left.
    Wait();
  }
  engine::Files::DeleteTree(m_dir);
}

void Subprocess::Signal(int signal) const { ::kill(m_pid, signal); }

int Subprocess::Wait() {
  // A child can be collected only once, so later calls answer from the stored status.
  if (m_status < 0) {
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0) {
    }
    // An exit code of 3 stays 3; an end by SIGKILL (9) gives 137.
    m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  return m_status;
}

bool Subprocess::Running() {
  if (m_status >= 0) return false;
  int status = 0;
  // With WNOHANG, waitpid returns 0 while the child still runs.
  if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
    m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
  }
  return true;
}

std::string Subprocess::Stdout() const { return engine::Files::ReadText(m_dir + "/stdout").value_or(""); }
std::string Subprocess::Stderr() const { return engine::Files::ReadText(m_dir + "/stderr").value_or(""); }

int RunProgram(const std::string& program, const std::vector<std::string>& args, std::string* out,
               std::string* err, const std::vector<std::string>& env) {
  Subprocess process(program, args, env);
  const int code = process.Wait();
  if (out) *out = process.Stdout();
  if (err) *err = process.Stderr();
  return code;
}

}  // namespace vta::test
