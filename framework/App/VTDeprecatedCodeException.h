#pragma once
// Thrown by the host's retired operations: a module must no longer call them.

#include <exception>
#include <stdexcept>
#include <string>

namespace vta {

class VTDeprecatedCodeException : public std::runtime_error {
 public:
  VTDeprecatedCodeException() : std::runtime_error("Deprecated code") {}
  explicit VTDeprecatedCodeException(const std::string& message) : std::runtime_error(message) {}
  // With the exception that led to this one.
  VTDeprecatedCodeException(const std::string& message, std::exception_ptr innerException)
      : std::runtime_error(message), m_InnerException(std::move(innerException)) {}

  // The exception of a retired operation: its name followed by " is deprecated".
  static VTDeprecatedCodeException ForOperation(const std::string& operationName) {
    return VTDeprecatedCodeException(operationName + " is deprecated");
  }

  const std::exception_ptr& InnerException() const { return m_InnerException; }

 private:
  std::exception_ptr m_InnerException;
};

}  // namespace vta
