/*
 * Writes a fuzz input to a temporary file named from the process id and the suffix, so each call
 * with the same suffix overwrites the last input, and a static set deletes the files at normal
 * exit.
 */
#include "FuzzInputFile.h"

#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

namespace fuzzsupport
{

namespace
{

// The files written, removed when the process ends.
struct WrittenFiles
{
    ~WrittenFiles()
    {
        for (const std::string& path : paths)
        {
            // The error_code overload keeps a failed removal from throwing out of the destructor.
            std::error_code error;
            std::filesystem::remove(path, error);
        }
    }
    std::set<std::string> paths;
};

WrittenFiles& Written()
{
    static WrittenFiles s_written;
    return s_written;
}

} // namespace

std::string WriteInputFile(const uint8_t* data, std::size_t size, const char* suffix)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("quil_fuzz_input_" + std::to_string(::getpid()) + suffix);
    {
        // The inner scope closes the stream, flushing the bytes before the caller opens the path.
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Written().paths.insert(path.string());
    return path.string();
}

} // namespace fuzzsupport
