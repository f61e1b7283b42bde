/*
 * Reads a record from the newest usable file among the live one and its set-aside copies, and
 * replaces the live one on saving. Read() starts by clearing the state of the previous read, then
 * notes where the text came from and whether the live file failed. SetAside() and Write() act on
 * those notes, so Read() has to come before them for the protection of an unread file to work.
 */
#include "engine/io/SaveFile.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace engine {

namespace {

// When the file at `path` was last written; the oldest time when that cannot be told.
std::filesystem::file_time_type WrittenAt(const std::string& path) {
  // With an error code the call does not throw, so a file that vanishes or cannot be examined
  // merely sorts last.
  std::error_code ec;
  const auto time = std::filesystem::last_write_time(path, ec);
  return ec ? std::filesystem::file_time_type::min() : time;
}

}  // namespace

SaveFile::SaveFile(std::string path, std::string owner, size_t maxBytes)
    : m_path(std::move(path)), m_owner(std::move(owner)), m_maxBytes(maxBytes) {}

std::optional<std::string> SaveFile::Read() {
  m_unread = false;
  m_tooLarge = false;
  m_readFrom.clear();
  // Newest first, by when each was last written; the live file wins a tie.
  std::vector<std::string> candidates{m_path};
  for (std::string& copy : UnreadCopies()) candidates.push_back(std::move(copy));
  std::vector<std::filesystem::file_time_type> written;
  for (const std::string& c : candidates) written.push_back(WrittenAt(c));
  std::vector<size_t> order(candidates.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Indices are sorted by times fetched once beforehand. The live file has index 0 and the sort is
  // stable, which is what lets it win a tie: with the live file at 10 and copies at 12 and 10, the
  // order is copy 12, live, copy 10.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return written[a] > written[b]; });
  std::vector<std::string> sorted;
  for (size_t i : order) sorted.push_back(candidates[i]);
  candidates = std::move(sorted);
  for (const std::string& candidate : candidates) {
    std::string error;
    bool tooLarge = false;
    std::optional<std::string> text = Files::ReadTextAtMost(candidate, m_maxBytes, &error, &tooLarge);
    if (text) {
      m_readFrom = candidate;
      if (candidate != m_path)
        Log::Warning(m_owner + " " + m_path + ": the record was read from " + candidate +
                     ", the newest copy that could be read");
      return text;
    }
    if (tooLarge) {
      // Set for the moment so that SetAside() moves this candidate and not the live file by
      // default. The search ends here: older copies are not tried in place of a newer record that
      // is too large.
      m_readFrom = candidate;
      m_tooLarge = true;
      SetAside(".toolarge-", error);
      m_readFrom.clear();
      return std::nullopt;
    }
    if (error.empty()) continue;  // not there
    if (candidate == m_path) {
      // Stays true even if a copy is read next, so a caller can get a text from Read() and still
      // have its saves refused.
      m_unread = true;
      Log::Error(m_owner + " " + m_path + " is there but could not be read (" + error +
                 "); it is left in place and nothing is saved over it in this run, so that it is read again at the "
                 "next start");
    } else {
      Log::Warning(m_owner + " " + candidate + " could not be read either (" + error + ")");
    }
  }
  return std::nullopt;
}

std::string SaveFile::SetAside(const std::string& tag, const std::string& reason) {
  // A reference, possibly to m_readFrom itself, so that member may be cleared only after the last
  // use of `from`.
  const std::string& from = m_readFrom.empty() ? m_path : m_readFrom;
  if (from == m_path && m_unread) return {};
  const std::string aside = Files::KeepAside(from, tag);
  Log::Error(m_owner + " " + from + " could not be read (" + reason + "); " +
             (aside.empty() ? std::string("it could not be moved aside") : "it is kept as " + aside) +
             " and a new record starts");
  // The file is no longer at that path; a further call would fall back to the live file.
  if (!aside.empty() && from == m_readFrom) m_readFrom.clear();
  return aside;
}

bool SaveFile::Write(const std::string& text) {
  if (m_unread) {
    // Only a debug line, since Read() has already logged the error and saves may be frequent.
    Log::Debug(m_owner + " " + m_path + " was not saved: it could not be read at the start of this run");
    return false;
  }
  try {
    Files::WriteAtomic(m_path, text);
    return true;
  } catch (const std::exception& e) {
    Log::Error(m_owner + " " + m_path + " was not saved: " + e.what());
    return false;
  }
}

std::vector<std::string> SaveFile::UnreadCopies() const {
  std::vector<std::string> copies;
  if (m_path.empty()) return copies;
  const std::string folder = Files::Directory(m_path);
  // For "db.json" this matches names such as "db.json.unreadable-1700000000"; copies set aside
  // under other tags are not candidates for reading.
  const std::string prefix = Files::FileName(m_path) + UnreadTag;
  for (const std::string& name : Files::List(folder))
    if (name.compare(0, prefix.size(), prefix) == 0) copies.push_back(Files::Combine(folder, name));
  return copies;
}

}  // namespace engine
