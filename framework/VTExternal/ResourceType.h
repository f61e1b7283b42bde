#pragma once
// What a download through the host's resource cache is to become.

namespace VTExternal {

enum class ResourceType : int { TEXT = 0, TEXTURE = 1, AUDIO = 2, FOLDER = 3, GENERIC_FILE = 4 };

}  // namespace VTExternal
