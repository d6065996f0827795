#pragma once
// Reads the records of the building-services behaviour file. The only place of the module that talks to
// pugixml: names and values cross into the module as wide strings.

#include <string>
#include <vector>

namespace brask
{

// One ConfigRecord of the behaviour file.
struct BraskBehaviorConfigRecord
{
    // The "type" attribute (empty when absent); read but not interpreted.
    std::wstring type;
    // The "name" attribute (empty when absent).
    std::wstring name;
    // The "value" attribute as an integer (0 when absent or not a number).
    int value = 0;
};

class BraskBehaviorConfigReader
{
public:
    // Loads the file with the parser's default options and automatic encoding detection and gives the
    // records of ConfigRoot/ConfigRecord in document order. False, with no records, when the file fails to
    // load (missing, empty or malformed).
    static bool ReadRecords(const std::wstring& path, std::vector<BraskBehaviorConfigRecord>& records);
};

} // namespace brask
