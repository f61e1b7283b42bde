#pragma once
// Atomic writes handed to a writer thread, for a save that must not hold up the frame that asks for it (the
// flush to disk alone can take milliseconds). The writes of a path happen in the order they were asked for,
// and every read, write, move or deletion of that path through engine::Files (and its Exists and Size)
// waits for them first, so nothing in the process sees the file older than the last write asked for.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine::Files {

// Files::WriteAtomic (temporary file, flush, rename) on the writer thread; returns at once. When the write
// fails the file is as it was, and `failed` is called on the writer thread with the reason (it must not
// touch the file: that would wait for itself).
void WriteAtomicInBackground(const std::string& path, std::vector<uint8_t> bytes,
                             std::function<void(const std::string& reason)> failed = {});
// Waits until every background write asked for so far is done. An engine's end waits so, and so does the
// end of the process.
void FinishBackgroundWrites();

}  // namespace engine::Files
