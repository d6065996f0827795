#pragma once
// The fuzz input as a file: the example host's loaders read paths only.

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzsupport
{

// Writes the bytes to a file of this process's own (the same path on every call) and answers its path.
std::string WriteInputFile(const uint8_t* data, std::size_t size, const char* suffix);

} // namespace fuzzsupport
