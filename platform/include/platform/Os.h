#pragma once
// The operating-system seam.

#include <string>

namespace platform
{
namespace os
{

// The full path of the running executable (the target of /proc/self/exe, widened); empty when the OS gives
// nothing. Tests can override it.
std::wstring GetProcessExecutablePath();
void SetProcessExecutablePathForTesting(const std::wstring& path);
void ResetProcessExecutablePath();

} // namespace os
} // namespace platform
