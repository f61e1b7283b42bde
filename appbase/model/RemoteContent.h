#pragma once
// The app server's content-version table: for each module the builds it offers (one per code version),
// the content the play room may focus and the content ids available in the requesting country.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vta {

class RemoteContentVersionItem {
 public:
  RemoteContentVersionItem() = default;
  RemoteContentVersionItem(int codeVersion, int assetVersion, std::string url, std::string resourceUrl)
      : m_CodeVersion(codeVersion),
        m_AssetVersion(assetVersion),
        m_URL(std::move(url)),
        m_ResourceURL(std::move(resourceUrl)) {}

  int CodeVersion() const { return m_CodeVersion; }
  int AssetVersion() const { return m_AssetVersion; }
  // Address of the main bundle.
  const std::string& Url() const { return m_URL; }
  // Address of the resources bundle; may be empty.
  const std::string& ResourceUrl() const { return m_ResourceURL; }

  template <class V>
  void Fields(V& v) {
    v("_CodeVersion", m_CodeVersion);
    v("_AssetVersion", m_AssetVersion);
    v("_URL", m_URL);
    v("_ResourceURL", m_ResourceURL);
  }

 private:
  int m_CodeVersion = 0;
  int m_AssetVersion = 0;
  std::string m_URL;
  std::string m_ResourceURL;
};

class RemoteContentInfo {
 public:
  int m_ContentID = 0;
  std::vector<RemoteContentVersionItem> m_VersionList;

  int ContentID() const { return m_ContentID; }
  // CodeVersion -> build, made on first use: of two builds for one code version the one with the higher
  // asset version counts (the earlier one on a tie).
  const std::map<int, RemoteContentVersionItem>& VersionTable() const;

  template <class V>
  void Fields(V& v) {
    v("_ContentID", m_ContentID);
    v("_VersionList", m_VersionList);
    m_versionTable.reset();
  }

 private:
  mutable std::shared_ptr<std::map<int, RemoteContentVersionItem>> m_versionTable;
};

class RemoteContent {
 public:
  std::vector<RemoteContentInfo> m_ContentList;
  int m_FocusedContent = 0;
  std::vector<int> m_ContentInCountry;

  int FocusedContent() const { return m_FocusedContent; }
  const std::vector<int>& ContentInCountry() const { return m_ContentInCountry; }
  // ContentID -> entry, made on first use; for a repeated id the first entry counts.
  const std::map<int, RemoteContentInfo>& RemoteContentList() const;

  // A fixed developer table: focused content 5000 and one module 5000 with code version 1, asset version 2
  // and placeholder addresses.
  static RemoteContent CreateDebug();

  template <class V>
  void Fields(V& v) {
    v("_ContentList", m_ContentList);
    v("_FocusedContent", m_FocusedContent);
    v("_ContentInCountry", m_ContentInCountry);
    m_contentTable.reset();
  }

 private:
  mutable std::shared_ptr<std::map<int, RemoteContentInfo>> m_contentTable;
};

}  // namespace vta
