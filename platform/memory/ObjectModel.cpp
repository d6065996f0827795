// Interned class types and their comparison.

#include "zorv/ObjectModel.h"

#include <cstring>
#include <mutex>
#include <set>
#include <string>

namespace zorv
{

namespace
{

// Made on first use and never destroyed, so that class types stay valid during static destruction.
struct InternTable
{
    std::mutex mutex;
    std::set<std::string> names;
};

InternTable& GetInternTable()
{
    static InternTable* const s_table = new InternTable();
    return *s_table;
}

} // namespace

const char* UniqueString::Find(const char* name)
{
    if (!name)
    {
        return nullptr;
    }
    InternTable& table = GetInternTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    // Set nodes never move, so the stored string's buffer is stable.
    return table.names.insert(std::string(name)).first->c_str();
}

bool IsSameClassType(const char* a, const char* b)
{
    if (!a || !b)
    {
        return false;
    }
    return a == b || std::strcmp(a, b) == 0;
}

} // namespace zorv
