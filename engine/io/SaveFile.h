#pragma once
// A module's own save file, kept by the app's rule for saved data:
// - a file that is there but cannot be read (a read error) is never replaced in that run: every save of the
//   run is refused, and the log says so once, when the read fails. The record is read again at the next
//   start, whole, since a read error (a bad sector, a busy card) often passes;
// - a read takes the newest readable of the live file and the copies that earlier runs set aside because
//   they could not be read ("<file>.unreadable-<unix seconds>"), newest by when each was last written; so a
//   record whose live file cannot be read at all is still found in a copy;
// - a file larger than the owner allows is refused before it is read, and set aside like one that does not
//   decode (SetAside, "<file><tag><unix seconds>"), so a stray giant costs no memory;
// - writes are atomic (Files::WriteAtomic): a failed save keeps the old bytes.
//
//   engine::SaveFile file(folder + "/db.json", "[Quiz]", 1 << 20);
//   if (std::optional<std::string> text = file.Read()) {
//     try { Decode(*text); } catch (const std::exception& e) { file.SetAside(".damaged-", e.what()); }
//   }
//   if (!file.Write(json)) ...  // logged (or refused, told at the read); the file on disk is as it was

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class SaveFile {
 public:
  // What a module's save file may hold unless it says otherwise: far more than any progress record.
  static constexpr size_t DefaultMaxBytes = size_t{4} << 20;
  // The tag of the copies set aside because they could not be read.
  static constexpr const char* UnreadTag = ".unreadable-";

  SaveFile() = default;
  // `owner` starts the file's log lines ("[VideoContentDatabase]").
  SaveFile(std::string path, std::string owner, size_t maxBytes = DefaultMaxBytes);

  const std::string& Path() const { return m_path; }
  // The record's text: the newest readable of the live file and its unread copies; nullopt when there is
  // none, when none can be read, or when the newest is too large (logged and set aside as ".toolarge-").
  // When the live file could not be read (logged), Unread() turns true and saves are refused this run.
  std::optional<std::string> Read();
  // The live file is there but could not be read by the last Read: no save replaces it in this run.
  bool Unread() const { return m_unread; }
  // The last Read refused the file as too large (and set it aside).
  bool TooLarge() const { return m_tooLarge; }
  // Where the last Read's text came from: the live file or one of its unread copies; empty when none.
  const std::string& ReadFrom() const { return m_readFrom; }
  // Moves the file the last Read's text came from (the live file unless that was a copy) aside as
  // "<file><tag><unix seconds>" because it does not decode, and logs why; the new path, or empty when it
  // could not be moved. The live file is never moved while it could not be read.
  std::string SetAside(const std::string& tag, const std::string& reason);
  // Replaces the live file. False when it cannot: the live file could not be read this run (refused, told
  // once at the read), or the write failed (logged); the file on disk is then as it was.
  bool Write(const std::string& text);
  // The copies of this file that earlier runs set aside because they could not be read, oldest first
  // (full paths).
  std::vector<std::string> UnreadCopies() const;

 private:
  std::string m_path;
  std::string m_owner;
  size_t m_maxBytes = DefaultMaxBytes;
  bool m_unread = false;
  bool m_tooLarge = false;
  std::string m_readFrom;
};

}  // namespace engine
