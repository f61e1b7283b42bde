#pragma once

namespace Tessant::StudioKit {

// The two forms of a module's save file.
enum class SaveType { Binary = 0, Json = 1 };

}  // namespace Tessant::StudioKit
