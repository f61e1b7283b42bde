#pragma once
// Whether a scanned code may give its surprise now.

namespace vta {

enum class QRCodeState : int { Valid = 0, Invalid = 1, Used = 2 };

}  // namespace vta
