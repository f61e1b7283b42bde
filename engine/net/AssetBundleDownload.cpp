/*
 * Turns an address into an opened bundle, taken from a local file, the versioned disk cache or an
 * HTTP fetch. Start settles local and cached bundles at once and otherwise sends a request, whose
 * answer is taken up only when a caller polls IsDone or Progress. Finish then writes the body to
 * disk, since bundles are opened from files, and leaves either a bundle or an error text. The
 * cache uses a folder per hashed address and a file per version.
 */
#include "engine/net/AssetBundleDownload.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/device/system/Application.h"
#include "engine/io/AssetBundle.h"
#include "engine/io/Files.h"
#include "engine/net/WebRequest.h"
#include "engine/util/TextCase.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

bool IsFileUrl(const std::string& url) { return TextCase::StartsWithIgnoreCase(url, "file://"); }

// A stable name for an address (FNV-1a, 64 bits, in hexadecimal).
std::string AddressKey(const std::string& url) {
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : url) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

std::string AddressFolder(const std::string& url) { return Files::Combine(AssetBundleCache::Folder(), AddressKey(url)); }

}  // namespace

std::shared_ptr<AssetBundleDownload> AssetBundleDownload::Get(const std::string& url) {
  std::shared_ptr<AssetBundleDownload> download(new AssetBundleDownload());
  download->m_url = url;
  download->Start();
  return download;
}

std::shared_ptr<AssetBundleDownload> AssetBundleDownload::GetCached(const std::string& url, uint32_t version) {
  std::shared_ptr<AssetBundleDownload> download(new AssetBundleDownload());
  download->m_url = url;
  download->m_cached = true;
  download->m_version = version;
  download->Start();
  return download;
}

void AssetBundleDownload::Start() {
  if (IsFileUrl(m_url)) {
    m_bundle = AssetBundle::LoadFromFile(m_url.substr(7));
    if (!m_bundle) m_error = "Cannot open the bundle at " + m_url;
    m_done = true;
    return;
  }
  if (m_cached && AssetBundleCache::IsVersionCached(m_url, m_version)) {
    const std::string path = AssetBundleCache::PathFor(m_url, m_version);
    if ((m_bundle = AssetBundle::LoadFromFile(path))) {
      AssetBundleCache::MarkAsUsed(m_url, m_version);
      m_done = true;
      return;
    }
    // A damaged cached copy is fetched again.
    Files::Delete(path);
  }
  m_request = WebRequest::Get(m_url);
  m_request->SetMaxBodyBytes(AssetBundle::MaxBundleFileBytes());
  m_request->Send();
}

// Polling drives the completion: Finish runs in the first call that sees the request ended, which
// is why the result fields are mutable. Bundle and Error stay empty until then.
bool AssetBundleDownload::IsDone() const {
  if (!m_done && m_request && m_request->IsDone()) Finish();
  return m_done;
}

float AssetBundleDownload::Progress() const {
  if (IsDone()) return 1.0f;
  return m_request ? m_request->Progress() : 0.0f;
}

void AssetBundleDownload::Finish() const {
  // Set first, so every early return below still counts as done and Finish does not run again.
  m_done = true;
  if (m_request->Result() != WebResult::Success) {
    m_error = m_request->Error().empty() ? ToString(m_request->Result()) : m_request->Error();
    return;
  }
  // Only 200 is accepted; a 204 or 206 ends as an error too.
  if (m_request->ResponseCode() != 200) {
    m_error = m_request->StatusLine().empty() ? "HTTP status " + std::to_string(m_request->ResponseCode())
                                              : m_request->StatusLine();
    return;
  }
  const std::vector<uint8_t>& bytes = m_request->Bytes();
  // Both forms open the bundle from a file: the cache's, or a temporary one removed once it is read.
  std::string path;
  try {
    if (m_cached) {
      const std::string folder = AddressFolder(m_url);
      Files::CreateDirectories(folder);
      // Storing version 5 clears out 4.bundle, so the address keeps one version.
      for (const std::string& older : Files::List(folder)) Files::Delete(Files::Combine(folder, older));
      path = AssetBundleCache::PathFor(m_url, m_version);
    } else {
      const std::string folder = Files::Combine(Application::TemporaryCachePath(), "AssetBundleDownloads");
      Files::CreateDirectories(folder);
      // The object's address in the name keeps two live downloads of one URL from sharing a file.
      path = Files::Combine(folder, AddressKey(m_url) + "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    }
    Files::WriteAtomic(path, bytes.data(), bytes.size());
  } catch (const std::exception& e) {
    m_error = std::string("The bundle could not be stored: ") + e.what();
    return;
  }
  m_bundle = AssetBundle::LoadFromFile(path);
  if (!m_bundle) {
    m_error = "The data at " + m_url + " is not a bundle";
    // In the cached form, a file left here would count as this version on the next GetCached.
    Files::Delete(path);
  } else if (!m_cached) {
    Files::Delete(path);
  }
  // `bytes` refers into the request, so letting go of it has to come last.
  m_request.reset();
}

namespace AssetBundleCache {

std::string Folder() { return Files::Combine(Application::TemporaryCachePath(), "AssetBundles"); }

std::string PathFor(const std::string& url, uint32_t version) {
  return Files::Combine(AddressFolder(url), std::to_string(version) + ".bundle");
}

bool IsVersionCached(const std::string& url, uint32_t version) {
  const std::string path = PathFor(url, version);
  return Files::Exists(path) && !Files::IsDirectory(path);
}

void MarkAsUsed(const std::string& url, uint32_t version) {
  std::error_code ec;
  // The error_code overload does not throw, so a missing file is passed over quietly.
  fs::last_write_time(PathFor(url, version), fs::file_time_type::clock::now(), ec);
}

// A folder that does not exist counts as cleared.
bool ClearCache() { return Files::DeleteTree(Folder()) || !Files::Exists(Folder()); }

}  // namespace AssetBundleCache

}  // namespace engine
