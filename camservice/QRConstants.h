#pragma once
// Keys and names of the camera service's QR scanning.

namespace vta {

struct QRConstants {
  // Prompt of the QR modules.
  static constexpr const char* PlaceQRCode = "QR_PLACE";
  static constexpr const char* DailySaved = "QR_DAILY_SAVED";
  static constexpr const char* DailyNotAllowed = "QR_DAILY_NOT_ALLOWED";
  // The daily code.
  static constexpr const char* QRDailyName = "dailyqrcode";
  // Message of a code used in the last 24 hours.
  static constexpr const char* QRUsed = "BELLOTARIO_QRCODE_ALREADY_USED";
};

}  // namespace vta
