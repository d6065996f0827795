/*
 * Ties the ITemporaryDimensionManager interface to TemporaryDimensionManager, so that callers
 * create and query it without including the concrete class.
 */
#include "ITemporaryDimensionManager.h"

#include "interaction/QuilTemporaryDimensionManager.h"

#include "zorv/ObjectModel.h"

namespace quil
{

const char* ITemporaryDimensionManager::ClassType()
{
    // The lookup runs on the first call only; later calls return the stored pointer.
    static const char* const s_classType = zorv::UniqueString::Find("ITemporaryDimensionManager");
    return s_classType;
}

zorv::OwnerPtr<ITemporaryDimensionManager> ITemporaryDimensionManager::Create()
{
    return zorv::OwnerPtr<ITemporaryDimensionManager>(new TemporaryDimensionManager());
}

const char* ITemporaryDimensionManager::ObjectKind() const
{
    return ITemporaryDimensionManager::ClassType();
}

void* ITemporaryDimensionManager::QueryObject(const char* classType) const
{
    if (zorv::IsSameClassType(classType, ITemporaryDimensionManager::ClassType()))
    {
        // The method is const but returns a mutable void*, so constness has to be cast away.
        return const_cast<ITemporaryDimensionManager*>(this);
    }
    return nullptr;
}

} // namespace quil
