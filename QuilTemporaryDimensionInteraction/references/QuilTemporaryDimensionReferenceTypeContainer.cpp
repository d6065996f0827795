/*
 * Keeps two lists of reference-type names, a built-in one fixed at construction and a customised
 * one that can be replaced. The single instance is made on the first Get(). The strategy manager
 * passes in the names of a newly set dispatcher, and they are filtered so that no name stands
 * twice across the two lists.
 */
#include "references/QuilTemporaryDimensionReferenceTypeContainer.h"

#include "QuilTemporaryDimensionInteractionDebug.h"
#include "TemporaryDimensionReferenceTypeNames.h"

#include "zorv/OwnerPtr.h"

#include <algorithm>

namespace
{

// The registry, made on first use and destroyed when the module unloads.
zorv::OwnerPtr<quil::ITemporaryDimensionReferenceTypeContainer> s_opReferenceTypeContainer;

// Compares whole strings, case included.
bool Contains(const std::vector<std::wstring>& names, const std::wstring& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

namespace quil
{

const char* ITemporaryDimensionReferenceTypeContainer::ClassType()
{
    static const char* const s_classType =
        zorv::UniqueString::Find("ITemporaryDimensionReferenceTypeContainer");
    return s_classType;
}

ITemporaryDimensionReferenceTypeContainer* ITemporaryDimensionReferenceTypeContainer::Get()
{
    if (!s_opReferenceTypeContainer)
    {
        s_opReferenceTypeContainer = zorv::OwnerPtr<ITemporaryDimensionReferenceTypeContainer>(
            new TemporaryDimensionReferenceTypeContainer());
    }
    return s_opReferenceTypeContainer.get();
}

// WallSideFace and WallBaseRefSection are not among the built-in names, so a dispatcher can bring
// them as customised types without a warning.
TemporaryDimensionReferenceTypeContainer::TemporaryDimensionReferenceTypeContainer()
    : m_builtInTypes{TemporaryDimensionReferenceTypeNames::PositionComponent,
                     TemporaryDimensionReferenceTypeNames::ElementEndPoint,
                     TemporaryDimensionReferenceTypeNames::SameCategory}
{
}

const char* TemporaryDimensionReferenceTypeContainer::ObjectKind() const
{
    return ClassType();
}

void* TemporaryDimensionReferenceTypeContainer::QueryObject(const char* classType) const
{
    if (zorv::IsSameClassType(classType, ClassType()))
    {
        return const_cast<TemporaryDimensionReferenceTypeContainer*>(this);
    }
    if (zorv::IsSameClassType(classType, ITemporaryDimensionReferenceTypeContainer::ClassType()))
    {
        return static_cast<ITemporaryDimensionReferenceTypeContainer*>(
            const_cast<TemporaryDimensionReferenceTypeContainer*>(this));
    }
    return nullptr;
}

void TemporaryDimensionReferenceTypeContainer::SetCustomizedReferenceTypes(
    const std::vector<std::wstring>& types)
{
    // Cleared before the loop, so that an empty argument removes the customised names.
    m_customizedTypes.clear();
    for (const std::wstring& type : types)
    {
        // Given SameCategory, WallSideFace, WallSideFace, the first is warned of and skipped, the
        // second is stored and the third is dropped silently.
        if (Contains(m_builtInTypes, type))
        {
            QUIL_WARN(L"定制类型与内置类型命名重复：" + type);
            continue;
        }
        if (Contains(m_customizedTypes, type))
        {
            continue;
        }
        m_customizedTypes.push_back(type);
    }
}

} // namespace quil
