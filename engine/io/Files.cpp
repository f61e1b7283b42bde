#include "engine/io/Files.h"
#include "engine/io/BackgroundWrites.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "engine/core/Time.h"

namespace engine::Files {
namespace fs = std::filesystem;

namespace {

void WriteAtomicNow(const std::string& path, const void* data, size_t size);

// The writer thread of WriteAtomicInBackground and the paths it has still to write.
class BackgroundWriter {
 public:
  ~BackgroundWriter() {
    {
      std::lock_guard lock(m_mutex);
      m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable()) m_thread.join();  // after the writes still queued
  }
  void Add(std::string path, std::vector<uint8_t> bytes, std::function<void(const std::string&)> failed) {
    std::lock_guard lock(m_mutex);
    m_pending.insert(path);
    s_pending.fetch_add(1);
    m_jobs.push_back({std::move(path), std::move(bytes), std::move(failed)});
    if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
    m_changed.notify_all();
  }
  // Until no write of `path` (of any path when null) is queued or under way.
  void WaitFor(const std::string* path) {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return path ? m_pending.count(*path) == 0 : m_pending.empty(); });
  }
  // Whether any write is queued or under way (no lock: a cheap test before waiting).
  static bool Busy() { return s_pending.load() > 0; }

 private:
  struct Job {
    std::string path;
    std::vector<uint8_t> bytes;
    std::function<void(const std::string&)> failed;
  };
  void Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
      m_changed.wait(lock, [&] { return m_stopping || !m_jobs.empty(); });
      if (m_jobs.empty()) return;
      Job job = std::move(m_jobs.front());
      m_jobs.pop_front();
      lock.unlock();
      std::string reason;
      try {
        WriteAtomicNow(job.path, job.bytes.data(), job.bytes.size());
      } catch (const std::exception& e) {
        reason = e.what();
      }
      if (!reason.empty() && job.failed) job.failed(reason);
      lock.lock();
      m_pending.erase(m_pending.find(job.path));
      s_pending.fetch_sub(1);
      m_changed.notify_all();
    }
  }

  static inline std::atomic<int> s_pending{0};
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<Job> m_jobs;
  std::multiset<std::string> m_pending;
  std::thread m_thread;
  bool m_stopping = false;
};

BackgroundWriter& Writer() {
  static BackgroundWriter writer;
  return writer;
}

// Before a file is read, written, moved or deleted: its background writes first.
void AfterWritesOf(const std::string& path) {
  if (BackgroundWriter::Busy()) Writer().WaitFor(&path);
}

}  // namespace

void WriteAtomicInBackground(const std::string& path, std::vector<uint8_t> bytes,
                             std::function<void(const std::string& reason)> failed) {
  Writer().Add(path, std::move(bytes), std::move(failed));
}

void FinishBackgroundWrites() {
  if (BackgroundWriter::Busy()) Writer().WaitFor(nullptr);
}

bool Exists(const std::string& path) {
  AfterWritesOf(path);
  std::error_code ec;
  return fs::exists(path, ec);
}

bool IsDirectory(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

namespace {

// The files whose reads fail (test support): how many more reads fail, or -1 for every one.
std::mutex g_readFaultMutex;
std::map<std::string, int> g_failingReads;

std::string FaultKey(const std::string& path) { return fs::path(path).lexically_normal().string(); }

// Whether this read of `path` fails, counting it against the fault.
bool ReadFails(const std::string& path) {
  std::lock_guard lock(g_readFaultMutex);
  if (g_failingReads.empty()) return false;
  auto found = g_failingReads.find(FaultKey(path));
  if (found == g_failingReads.end()) return false;
  if (found->second > 0 && --found->second == 0) g_failingReads.erase(found);
  return true;
}

// Reads the whole file with plain system calls, so that a read error is reported rather than thrown. More
// than `maxBytes` is refused (`tooLarge` set) before the rest is read.
template <class Buffer>
std::optional<Buffer> ReadAll(const std::string& path, std::string* error, size_t maxBytes = std::numeric_limits<size_t>::max(),
                              bool* tooLarge = nullptr, bool faultable = true) {
  if (error) error->clear();
  if (tooLarge) *tooLarge = false;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (error && errno != ENOENT && errno != ENOTDIR) *error = std::strerror(errno);
    return std::nullopt;
  }
  auto refuse = [&]() -> std::optional<Buffer> {
    ::close(fd);
    if (error) *error = "the file is larger than " + std::to_string(maxBytes) + " bytes";
    if (tooLarge) *tooLarge = true;
    return std::nullopt;
  };
  Buffer data;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    if (static_cast<uint64_t>(info.st_size) > maxBytes) return refuse();
    data.reserve(static_cast<size_t>(info.st_size));
  }
  char chunk[65536];
  bool failing = faultable && ReadFails(path);
  for (;;) {
    ssize_t n = failing ? (errno = EIO, -1) : ::read(fd, chunk, sizeof chunk);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      if (error) *error = std::strerror(errno);
      ::close(fd);
      return std::nullopt;
    }
    if (static_cast<size_t>(n) > maxBytes - data.size()) return refuse();
    data.insert(data.end(), chunk, chunk + n);
  }
  ::close(fd);
  return data;
}

}  // namespace

std::optional<std::string> ReadText(const std::string& path, std::string* error) {
  AfterWritesOf(path);
  return ReadAll<std::string>(path, error);
}

std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path, std::string* error) {
  AfterWritesOf(path);
  return ReadAll<std::vector<uint8_t>>(path, error);
}

std::optional<std::string> ReadTextAtMost(const std::string& path, size_t maxBytes, std::string* error, bool* tooLarge) {
  AfterWritesOf(path);
  return ReadAll<std::string>(path, error, maxBytes, tooLarge);
}

std::optional<std::vector<uint8_t>> ReadBytesAtMost(const std::string& path, size_t maxBytes, std::string* error,
                                                     bool* tooLarge) {
  AfterWritesOf(path);
  return ReadAll<std::vector<uint8_t>>(path, error, maxBytes, tooLarge);
}

void FailReadsOf(std::optional<std::string> path) {
  std::lock_guard lock(g_readFaultMutex);
  g_failingReads.clear();
  if (path) g_failingReads[FaultKey(*path)] = -1;
}

void FailNextReadsOf(const std::string& path, int reads) {
  std::lock_guard lock(g_readFaultMutex);
  if (reads > 0) g_failingReads[FaultKey(path)] = reads;
}

void WriteText(const std::string& path, const std::string& text) {
  AfterWritesOf(path);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("Could not open " + path + " for writing");
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!out) throw std::runtime_error("Could not write " + path);
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  AfterWritesOf(path);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("Could not open " + path + " for writing");
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("Could not write " + path);
}

namespace {
// A temporary file of an atomic write is "<file>.tmp<pid>_<n>".
const std::string kTemporaryMark = ".tmp";
std::atomic<int> g_failAt{-1};
bool FailsAt(AtomicWriteStep step) { return g_failAt.load() == static_cast<int>(step); }
}  // namespace

void FailAtomicWritesAt(std::optional<AtomicWriteStep> step) { g_failAt = step ? static_cast<int>(*step) : -1; }

namespace {
// Whether the file at `path` already holds exactly these bytes. Only a regular file of the same size is read.
bool HoldsAlready(const std::string& path, const void* data, size_t size) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || static_cast<size_t>(info.st_size) != size)
    return false;
  // A check of our own, not a read of the file's owner: an injected read fault is left for the owner.
  const std::optional<std::vector<uint8_t>> held =
      ReadAll<std::vector<uint8_t>>(path, nullptr, std::numeric_limits<size_t>::max(), nullptr, /*faultable=*/false);
  return held && held->size() == size && (size == 0 || std::memcmp(held->data(), data, size) == 0);
}
}  // namespace

namespace {

void WriteAtomicNow(const std::string& path, const void* data, size_t size) {
  static std::atomic<unsigned> counter{0};
  // A record saved again unchanged (start-up saves each store it opens) costs no write and no flush: the
  // bytes on disk were flushed by the write that put them there.
  if (g_failAt.load() < 0 && HoldsAlready(path, data, size)) return;
  if (FailsAt(AtomicWriteStep::Create)) throw std::runtime_error("Could not create a temporary file for " + path);
  const std::string tmp = path + kTemporaryMark + std::to_string(::getpid()) + "_" + std::to_string(counter++);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("Could not create " + tmp + ": " + std::strerror(errno));
  const char* p = static_cast<const char*>(data);
  size_t left = size;
  if (FailsAt(AtomicWriteStep::Write)) {
    // Half the bytes reach the temporary file, then the write fails.
    [[maybe_unused]] ssize_t partial = ::write(fd, p, size / 2);
    ::close(fd);
    ::unlink(tmp.c_str());
    throw std::runtime_error("Could not write " + tmp + ": injected fault");
  }
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      ::unlink(tmp.c_str());
      throw std::runtime_error("Could not write " + tmp + ": " + std::strerror(err));
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (FailsAt(AtomicWriteStep::Flush) || ::fsync(fd) != 0) {
    int err = errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    throw std::runtime_error("Could not flush " + tmp + ": " + std::strerror(err));
  }
  // A file system that reports a deferred write error at close (network and some FUSE file systems do) has
  // not kept the bytes: the save fails.
  if (::close(fd) != 0 || FailsAt(AtomicWriteStep::Close)) {
    int err = FailsAt(AtomicWriteStep::Close) ? EIO : errno;
    ::unlink(tmp.c_str());
    throw std::runtime_error("Could not close " + tmp + ": " + std::strerror(err));
  }
  if (FailsAt(AtomicWriteStep::Rename) || ::rename(tmp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    throw std::runtime_error("Could not replace " + path + ": " + std::strerror(err));
  }
  // The rename lives in the folder's entry: until the folder is flushed too, a power cut can bring the old
  // file back (the save lost, though nothing is torn). A file system that cannot flush a folder says EINVAL
  // or EROFS; a failing device says EIO, and then the save is not known to be kept.
  const std::string folder = fs::path(path).parent_path().empty() ? "." : fs::path(path).parent_path().string();
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    const int flushed = ::fsync(dir);
    const int err = errno;
    ::close(dir);
    if (flushed != 0 && err == EIO) throw std::runtime_error("Could not flush the folder of " + path + ": " + std::strerror(err));
  }
}

}  // namespace

void WriteAtomic(const std::string& path, const void* data, size_t size) {
  AfterWritesOf(path);
  WriteAtomicNow(path, data, size);
}

namespace {

// The writer's process id when `name` is a temporary file of an atomic write.
std::optional<pid_t> TemporaryFileOwner(const std::string& name) {
  const size_t mark = name.rfind(kTemporaryMark);
  if (mark == std::string::npos || mark == 0) return std::nullopt;
  const std::string_view rest = std::string_view(name).substr(mark + kTemporaryMark.size());
  const size_t underscore = rest.find('_');
  if (underscore == std::string_view::npos || underscore == 0 || underscore + 1 == rest.size()) return std::nullopt;
  auto digits = [](std::string_view s) { return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }); };
  const std::string_view pid = rest.substr(0, underscore);
  if (!digits(pid) || !digits(rest.substr(underscore + 1)) || pid.size() > 9) return std::nullopt;
  return static_cast<pid_t>(std::stol(std::string(pid)));
}

bool ProcessRuns(pid_t pid) { return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

int RemoveStaleTemporaryFiles(const std::string& folder) {
  std::vector<fs::path> stale;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
    auto owner = TemporaryFileOwner(it->path().filename().string());
    if (owner && !ProcessRuns(*owner)) stale.push_back(it->path());
  }
  int removed = 0;
  for (const fs::path& path : stale) removed += fs::remove(path, ec) ? 1 : 0;
  return removed;
}

std::string KeepAside(const std::string& path, const std::string& tag) {
  AfterWritesOf(path);
  const std::string base = path + tag + std::to_string(Clock::UnixSeconds());
  std::string aside = base;
  std::error_code ec;
  for (int n = 2; fs::symlink_status(aside, ec).type() != fs::file_type::not_found; ++n)
    aside = base + "-" + std::to_string(n);
  fs::rename(path, aside, ec);
  return ec ? std::string() : aside;
}

bool Delete(const std::string& path) {
  AfterWritesOf(path);
  std::error_code ec;
  return fs::remove(path, ec);
}

bool DeleteTree(const std::string& path) {
  FinishBackgroundWrites();  // the folder may hold files still to be written
  std::error_code ec;
  return fs::remove_all(path, ec) > 0 && !ec;
}

bool Copy(const std::string& from, const std::string& to) {
  AfterWritesOf(from);
  AfterWritesOf(to);
  std::error_code ec;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  return !ec;
}

bool Move(const std::string& from, const std::string& to) {
  AfterWritesOf(from);
  AfterWritesOf(to);
  std::error_code ec;
  fs::rename(from, to, ec);
  return !ec;
}

void CreateDirectories(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
}

std::vector<std::string> List(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string Combine(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  if (a.back() == '/') return a + b;
  return a + "/" + b;
}

bool ResolvesInside(const std::string& folder, const std::string& path) {
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(folder, ec);
  if (ec) return false;
  const fs::path target = fs::weakly_canonical(path, ec);
  if (ec) return false;
  auto r = root.begin();
  auto t = target.begin();
  for (; r != root.end() && !r->empty(); ++r, ++t)
    if (t == target.end() || *r != *t) return false;
  return t != target.end();
}

std::string Directory(const std::string& path) { return fs::path(path).parent_path().string(); }
std::string FileName(const std::string& path) { return fs::path(path).filename().string(); }

int64_t Size(const std::string& path) {
  AfterWritesOf(path);
  std::error_code ec;
  auto s = fs::file_size(path, ec);
  return ec ? -1 : static_cast<int64_t>(s);
}

}  // namespace engine::Files
