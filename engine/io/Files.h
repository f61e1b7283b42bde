#pragma once
// File helpers for the app's data folders.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::Files {

bool Exists(const std::string& path);
bool IsDirectory(const std::string& path);
// The whole file, or nullopt when there is none or it cannot be read. Never throws: a read error (EIO, a
// folder where a file is expected, no permission) is told apart from a missing file through `error`, which
// is then set to the reason; it is left empty when the file does not exist.
std::optional<std::string> ReadText(const std::string& path, std::string* error = nullptr);
std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path, std::string* error = nullptr);
// Like ReadText, for a file that may be no larger than `maxBytes`: a larger one is refused before anything
// is read (and one that grows past it while read is stopped there), giving nullopt with `error` saying so
// and `tooLarge` set. A read error leaves `tooLarge` false.
std::optional<std::string> ReadTextAtMost(const std::string& path, size_t maxBytes, std::string* error = nullptr,
                                          bool* tooLarge = nullptr);
std::optional<std::vector<uint8_t>> ReadBytesAtMost(const std::string& path, size_t maxBytes, std::string* error = nullptr,
                                                     bool* tooLarge = nullptr);
// Test support: makes every read of the file at `path` fail with an I/O error after it was opened, as a bad
// sector would, while the file itself stays as it is. nullopt ends every read fault.
void FailReadsOf(std::optional<std::string> path);
// Test support: makes the next `reads` whole reads of the file at `path` fail so (beside any other file's
// fault); the reads after them read the file again.
void FailNextReadsOf(const std::string& path, int reads = 1);
// Plain writes; throw std::runtime_error when the file cannot be written.
void WriteText(const std::string& path, const std::string& text);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
// Writes a temporary file in the same folder, flushes it to disk and renames it over `path`, so a reader
// sees either the old content or the new one, never a part. Throws std::runtime_error on failure (a failed
// write, flush or close included; the old file is then untouched). When the file already holds exactly these bytes nothing is written.
void WriteAtomic(const std::string& path, const void* data, size_t size);
inline void WriteAtomic(const std::string& path, const std::string& text) { WriteAtomic(path, text.data(), text.size()); }
// Test support: makes the next atomic writes fail at the given step, as a full disk or a crash would, so
// callers can show that the old file survives. nullopt ends the fault.
enum class AtomicWriteStep { Create, Write, Flush, Close, Rename };
void FailAtomicWritesAt(std::optional<AtomicWriteStep> step);
// Removes the temporary files that atomic writes of processes no longer running left below `folder` (a
// save killed half-way leaves "<file>.tmp<pid>_<n>"); returns how many went. Files of running processes,
// this one included, are kept.
int RemoveStaleTemporaryFiles(const std::string& folder);
// Moves `path` aside as "<path><tag><unix seconds>" (with "-2", "-3", ... added when that name is taken),
// so that a file that could not be read is kept for inspection instead of being overwritten. Returns the
// new path, or empty when it could not be moved.
std::string KeepAside(const std::string& path, const std::string& tag);
bool Delete(const std::string& path);
bool DeleteTree(const std::string& path);
bool Copy(const std::string& from, const std::string& to);
bool Move(const std::string& from, const std::string& to);
void CreateDirectories(const std::string& path);
// Names (not paths) of the entries of a folder, sorted.
std::vector<std::string> List(const std::string& folder);
std::string Combine(const std::string& a, const std::string& b);
// Whether `path`, once its symbolic links and ".." are resolved, lies inside `folder` (resolved alike).
// Parts that do not exist yet resolve as written.
bool ResolvesInside(const std::string& folder, const std::string& path);
std::string Directory(const std::string& path);
std::string FileName(const std::string& path);
int64_t Size(const std::string& path);

}  // namespace engine::Files
