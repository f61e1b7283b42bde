#pragma once
// The credential kinds of the app server's requests, and how each is sent.

namespace vta {

enum class TokenType : int {
  NONE = 0,     // no credential; the request bypasses the queue
  DEVICE = 1,   // "X-Quenmar-Token": signed by the device after device registration
  SESSION = 2,  // "X-Quenmar-Token": signed by the device after a session start
  USER = 3,     // "X-Quenmar-Token": taken from the login answer's headers
  IP = 4,       // "Authorization": the initial access token of the build
  PUSH = 5,     // never sent: the push-messaging registration id, once registered
};

}  // namespace vta
