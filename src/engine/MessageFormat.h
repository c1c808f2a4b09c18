// printf-style filling of the engine's message texts (%d, %s and the like).
#pragma once

#include <string>

namespace vlm {

std::string formatMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace vlm
