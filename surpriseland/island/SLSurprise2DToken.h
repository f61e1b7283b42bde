#pragma once
// The model of a picture surprise on an island: the same flat token the AR view shows, its placeholder's
// "_MainTexture" showing the surprise's picture.

#include "camservice/argames/ARSurprise2DToken.h"

namespace vta {

class SLSurprise2DToken : public ARSurprise2DToken {};

}  // namespace vta
