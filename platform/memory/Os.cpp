// The operating-system seam: the executable's path.

#include "platform/Os.h"

#include <mutex>
#include <string>
#include <vector>

#include <unistd.h>

namespace platform
{
namespace os
{

namespace
{

// The flag is separate from the path so that an empty path can also be set as an override. Both
// are read and written under the mutex.
struct ExecutablePathOverride
{
    std::mutex mutex;
    bool active = false;
    std::wstring path;
};

ExecutablePathOverride& GetOverride()
{
    // Allocated once and not freed, so it stays usable during static destruction.
    static ExecutablePathOverride* const s_override = new ExecutablePathOverride();
    return *s_override;
}

// UTF-8 to UTF-32 wide characters; a byte that does not start a well-formed sequence becomes U+FFFD.
std::wstring WidenUtf8(const std::string& text)
{
    std::wstring result;
    result.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size())
    {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        int count = 0;
        char32_t code = 0;
        // The smallest code that needs this many bytes; it is used below to reject overlong forms.
        char32_t minimum = 0;
        if (lead < 0x80)
        {
            code = lead;
        }
        else if ((lead & 0xE0) == 0xC0)
        {
            count = 1;
            code = lead & 0x1F;
            minimum = 0x80;
        }
        else if ((lead & 0xF0) == 0xE0)
        {
            count = 2;
            code = lead & 0x0F;
            minimum = 0x800;
        }
        else if ((lead & 0xF8) == 0xF0)
        {
            count = 3;
            code = lead & 0x07;
            minimum = 0x10000;
        }
        else
        {
            result.push_back(static_cast<wchar_t>(0xFFFD));
            ++i;
            continue;
        }
        // Checks that the last continuation byte lies inside the text before any of them is read.
        bool valid = i + static_cast<std::size_t>(count) < text.size();
        for (int k = 1; valid && k <= count; ++k)
        {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
            {
                valid = false;
            }
            else
            {
                // Appends six payload bits per byte. For C3 A9 the lead gives 3, and 3 * 64 + 0x29
                // makes U+00E9.
                code = (code << 6) | (next & 0x3F);
            }
        }
        // Also rejects overlong forms, surrogates and codes beyond the Unicode range. C0 80
        // decodes to 0, which is below 0x80.
        if (!valid || code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        {
            result.push_back(static_cast<wchar_t>(0xFFFD));
            // Skips just the lead byte, so decoding resumes at the next one. A truncated E2 82
            // therefore yields two replacement characters.
            ++i;
            continue;
        }
        result.push_back(static_cast<wchar_t>(code));
        i += static_cast<std::size_t>(count) + 1;
    }
    return result;
}

// The target of /proc/self/exe, however long.
std::string ReadExecutableLink()
{
    std::vector<char> buffer(256);
    for (;;)
    {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
        {
            return std::string();
        }
        // readlink cuts long targets silently and adds no terminator. A completely filled buffer
        // may be a cut one, so it is doubled, from 256 to 512 and so on, and read again.
        if (static_cast<std::size_t>(length) < buffer.size())
        {
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace

// Returns the override if one is active, copied under the lock; the lock is released before the
// link is read. A failed read gives an empty string.
std::wstring GetProcessExecutablePath()
{
    {
        ExecutablePathOverride& state = GetOverride();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (state.active)
        {
            return state.path;
        }
    }
    return WidenUtf8(ReadExecutableLink());
}

void SetProcessExecutablePathForTesting(const std::wstring& path)
{
    ExecutablePathOverride& state = GetOverride();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.active = true;
    state.path = path;
}

// Makes GetProcessExecutablePath read the real link again; it has no effect when no override is
// set.
void ResetProcessExecutablePath()
{
    ExecutablePathOverride& state = GetOverride();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.active = false;
    state.path.clear();
}

} // namespace os
} // namespace platform
