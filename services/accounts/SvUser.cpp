/*
 * Turns an answer body into an SvUser, or into nullopt when the text is not a JSON object.
 */
#include "services/accounts/SvUser.h"

namespace vta {

std::optional<SvUser> SvUser::FromJson(const std::string& body) {
  auto node = engine::JsonNode::TryParse(body);
  if (!node || !node->IsObject()) return std::nullopt;
  SvUser user;
  engine::json::Read(*node, user);
  return user;
}

}  // namespace vta
