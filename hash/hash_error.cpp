// The engine's error type and its default messages.
#include "hash_error.h"

namespace {

std::string MessageFor(int32_t Code, const std::string& Message) {
  if (!Message.empty()) return Message;
  if (Code >= 0 && static_cast<size_t>(Code) < DefaultErrorTexts.size())
    return std::string(DefaultErrorTexts[static_cast<size_t>(Code)]);
  return {};
}

}  // namespace

EHashError::EHashError(int32_t Code, const std::string& Message)
    : std::runtime_error(MessageFor(Code, Message)), Code_(Code) {}
