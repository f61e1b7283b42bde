#pragma once
// The answer of the deferred deep-link request: the QR code waiting for this device, "-1" when none is.

#include <string>

#include "engine/io/Json.h"

namespace vta {

class QrCodeResult {
 public:
  std::string qr_code;

  VTA_FIELDS(qr_code)
};

}  // namespace vta
