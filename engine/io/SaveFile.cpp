#include "engine/io/SaveFile.h"

#include <filesystem>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace engine {

namespace {
const std::string kUnreadTag = ".unreadable-";
}  // namespace

SaveFile::SaveFile(std::string path, std::string owner, size_t maxBytes, OnUnread unread)
    : m_path(std::move(path)), m_owner(std::move(owner)), m_maxBytes(maxBytes), m_onUnread(unread) {}

std::optional<std::string> SaveFile::Read() {
  m_unread = false;
  std::string error;
  std::optional<std::string> text = Files::ReadTextAtMost(m_path, m_maxBytes, &error, &m_tooLarge);
  if (text) return text;
  if (m_tooLarge) {
    SetAside(".toolarge-", error);
  } else if (!error.empty()) {
    m_unread = true;
    Log::Error(m_owner + " " + m_path + " is there but could not be read (" + error + "); it is left in place" +
               (m_onUnread == OnUnread::RefuseSaves ? " and not saved over in this run"
                                                  : " and kept aside before anything replaces it"));
  }
  return std::nullopt;
}

std::string SaveFile::SetAside(const std::string& tag, const std::string& reason) {
  const std::string aside = Files::KeepAside(m_path, tag);
  Log::Error(m_owner + " " + m_path + " could not be read (" + reason + "); " +
             (aside.empty() ? std::string("it could not be moved aside") : "it is kept as " + aside) +
             " and a new record starts");
  return aside;
}

bool SaveFile::Write(const std::string& text) {
  if (m_unread && m_onUnread == OnUnread::RefuseSaves) {
    Log::Error(m_owner + " " + m_path + " was not saved: the file there could not be read and is kept as it is");
    return false;
  }
  try {
    if (m_unread) {
      const std::string aside = KeepUnreadAside(m_path);
      m_unread = false;
      if (!aside.empty())
        Log::Warning(m_owner + " " + m_path + " could not be read; it was kept as " + aside + " before this save");
    }
    Files::WriteAtomic(m_path, text);
    return true;
  } catch (const std::exception& e) {
    Log::Error(m_owner + " " + m_path + " was not saved: " + e.what());
    return false;
  }
}

std::vector<std::string> SaveFile::UnreadCopies() const {
  std::vector<std::string> copies;
  const std::string folder = Files::Directory(m_path);
  const std::string prefix = Files::FileName(m_path) + kUnreadTag;
  for (const std::string& name : Files::List(folder))
    if (name.compare(0, prefix.size(), prefix) == 0) copies.push_back(Files::Combine(folder, name));
  return copies;
}

std::string KeepUnreadAside(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found) return {};
  const std::string aside = Files::KeepAside(path, kUnreadTag);
  if (aside.empty())
    throw std::runtime_error(path + " could not be read and cannot be moved aside; it is not overwritten");
  return aside;
}

}  // namespace engine
