#pragma once
// The AR game of a surprise.

namespace vta {

enum class ARGameType : int { Unknown = 0, Letters = 1 };

}  // namespace vta
