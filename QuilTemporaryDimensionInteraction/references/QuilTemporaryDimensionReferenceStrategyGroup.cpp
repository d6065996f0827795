/*
 * Keeps the reference-type names of a strategy group in levels and hands them out as one object.
 * The factory returns a group without names, SetStrategies fills it, and callers then read the
 * levels or ask whether a name is there at all. QueryObject gives the same object back under
 * either of its two class types.
 */
#include "references/QuilTemporaryDimensionReferenceStrategyGroup.h"

namespace quil
{

const char* ITemporaryDimensionReferenceStrategyGroup::ClassType()
{
    static const char* const s_classType =
        zorv::UniqueString::Find("ITemporaryDimensionReferenceStrategyGroup");
    return s_classType;
}

zorv::OwnerPtr<ITemporaryDimensionReferenceStrategyGroup> ITemporaryDimensionReferenceStrategyGroup::Create()
{
    return zorv::OwnerPtr<ITemporaryDimensionReferenceStrategyGroup>(
        new TemporaryDimensionReferenceStrategyGroup());
}

const char* TemporaryDimensionReferenceStrategyGroup::ObjectKind() const
{
    return ClassType();
}

void* TemporaryDimensionReferenceStrategyGroup::QueryObject(const char* classType) const
{
    if (zorv::IsSameClassType(classType, ClassType()))
    {
        return const_cast<TemporaryDimensionReferenceStrategyGroup*>(this);
    }
    if (zorv::IsSameClassType(classType, ITemporaryDimensionReferenceStrategyGroup::ClassType()))
    {
        return static_cast<ITemporaryDimensionReferenceStrategyGroup*>(
            const_cast<TemporaryDimensionReferenceStrategyGroup*>(this));
    }
    return nullptr;
}

bool TemporaryDimensionReferenceStrategyGroup::HasStrategy() const
{
    // The number of levels says nothing here: {{}, {}} gives false, while {{}, {L"SameCategory"}}
    // gives true at the second level.
    for (const std::vector<std::wstring>& level : m_strategies)
    {
        if (!level.empty())
        {
            return true;
        }
    }
    return false;
}

void TemporaryDimensionReferenceStrategyGroup::SetStrategies(
    const TemporaryDimensionStrategyLevels& strategies)
{
    m_strategies = strategies;
}

// The reference lives no longer than the group, and a later SetStrategies changes what it shows.
const TemporaryDimensionStrategyLevels& TemporaryDimensionReferenceStrategyGroup::GetStrategies() const
{
    return m_strategies;
}

} // namespace quil
