#pragma once
// A module's own save file, kept by the app's rule for saved data:
// - a file that is there but cannot be read (a read error) stays where it is, since it may well read again
//   at the next start; should this run save, it is first moved aside as "<file>.unreadable-<unix seconds>"
//   (and the owner says so in the log), so a save never overwrites what could not be read. A file whose
//   loss would cost what the child bought may instead refuse every save of this run (OnUnread::RefuseSaves):
//   it then reads again, whole, at the next start;
// - a file larger than the owner allows is refused before it is read, and set aside like one that does not
//   decode (SetAside, "<file><tag><unix seconds>"), so a stray giant costs no memory;
// - writes are atomic (Files::WriteAtomic): a failed save keeps the old bytes.
//
//   engine::SaveFile file(folder + "/db.json", "[Quiz]", 1 << 20);
//   if (std::optional<std::string> text = file.Read()) {
//     try { Decode(*text); } catch (const std::exception& e) { file.SetAside(".damaged-", e.what()); }
//   }
//   if (!file.Write(json)) ...  // logged; the file on disk is as it was

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class SaveFile {
 public:
  // What a module's save file may hold unless it says otherwise: far more than any progress record.
  static constexpr size_t DefaultMaxBytes = size_t{4} << 20;

  // What a save does to a file that could not be read.
  enum class OnUnread { MoveAsideBeforeSave, RefuseSaves };

  SaveFile() = default;
  // `owner` starts the file's log lines ("[VideoContentDatabase]").
  SaveFile(std::string path, std::string owner, size_t maxBytes = DefaultMaxBytes,
           OnUnread unread = OnUnread::MoveAsideBeforeSave);

  const std::string& Path() const { return m_path; }
  // The file's text; nullopt when there is none, when it cannot be read (logged, Unread() turns true) or when
  // it is too large (logged and set aside as ".toolarge-").
  std::optional<std::string> Read();
  // The file is there but could not be read by the last Read, and no save has moved it aside yet.
  bool Unread() const { return m_unread; }
  // The last Read refused the file as too large (and set it aside).
  bool TooLarge() const { return m_tooLarge; }
  // Moves a file that was read but does not decode aside as "<file><tag><unix seconds>" and logs why; the
  // new path, or empty when it could not be moved.
  std::string SetAside(const std::string& tag, const std::string& reason);
  // Replaces the file. False (logged) when it cannot: the unread file is to be kept this run or could not be
  // moved aside, or the write failed; the file on disk is then as it was.
  bool Write(const std::string& text);
  // The copies of this file that saves of earlier runs moved aside because they could not be read, oldest
  // first (full paths).
  std::vector<std::string> UnreadCopies() const;

 private:
  std::string m_path;
  std::string m_owner;
  size_t m_maxBytes = DefaultMaxBytes;
  OnUnread m_onUnread = OnUnread::MoveAsideBeforeSave;
  bool m_unread = false;
  bool m_tooLarge = false;
};

// Before a file that could not be read is replaced: moves it aside as "<path>.unreadable-<unix seconds>" and
// returns the new path (empty when there is nothing at `path`); throws std::runtime_error when it is there
// and cannot be moved, so that it is never overwritten.
std::string KeepUnreadAside(const std::string& path);

}  // namespace engine
