/*
 * Lets a test decide what the behaviour-file lookup finds. A BehaviorFileDirectory redirects the
 * process-wide executable path while it lives, and Root and Record build the text to pass to its
 * Write. As the path is shared, only one such object should be alive at a time.
 */
#pragma once
// Points the behaviour-file lookup at a directory of this test process's own and writes the file there.

#include "platform/Os.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace strategiestest
{

// Converts char by char, which is right for ASCII text only.
inline std::wstring Widen(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

class BehaviorFileDirectory
{
public:
    BehaviorFileDirectory()
    {
        // The process id separates parallel test processes, the counter separates objects within
        // one process.
        static std::atomic<int> s_counter{0};
        m_directory =
            std::filesystem::temp_directory_path() /
            ("quil_behavior_config_" + std::to_string(::getpid()) + "_" + std::to_string(s_counter++));
        std::filesystem::create_directories(m_directory);
        // No such executable is created; only the directory part of the path matters.
        platform::os::SetProcessExecutablePathForTesting(Widen((m_directory / "test-host").string()));
    }

    ~BehaviorFileDirectory()
    {
        platform::os::ResetProcessExecutablePath();
        std::error_code error;
        std::filesystem::remove_all(m_directory, error);
    }

    // A copy would delete the directory and reset the path while the other object still uses them.
    BehaviorFileDirectory(const BehaviorFileDirectory&) = delete;
    BehaviorFileDirectory& operator=(const BehaviorFileDirectory&) = delete;

    // The directory with its trailing '/'.
    std::wstring GetDirectory() const { return Widen(m_directory.string() + "/"); }
    std::filesystem::path GetFilePath() const { return m_directory / "brask_behavior_config.xml"; }

    // Writes the file with these bytes (UTF-8 text, or any encoding).
    void Write(const std::string& bytes) const
    {
        // Binary mode keeps the bytes unchanged; the stream closes on return, so the next request
        // sees the whole content.
        std::ofstream file(GetFilePath(), std::ios::binary | std::ios::trunc);
        file << bytes;
    }

    void Remove() const
    {
        // With an error code, removing an absent file does not throw.
        std::error_code error;
        std::filesystem::remove(GetFilePath(), error);
    }

private:
    std::filesystem::path m_directory;
};

// The value is text, so tests can pass hexadecimal or non-numeric input; nothing is escaped.
inline std::string Record(const std::string& name, const std::string& value, const std::string& type = "0")
{
    return "<ConfigRecord type=\"" + type + "\" name=\"" + name + "\" value=\"" + value + "\"/>";
}

inline std::string Root(const std::string& records)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ConfigRoot>" + records + "</ConfigRoot>\n";
}

// Matched exactly, including case and blanks.
inline const std::string PointRecordName = "PointPositionTemporaryDimensionReferenceStrategy";
inline const std::string CurveRecordName = "CurvePositionTemporaryDimensionReferenceStrategy";
inline const std::string RiserRecordName = "RiserCurvePositionTemporaryDimensionReferenceStrategy";

} // namespace strategiestest
