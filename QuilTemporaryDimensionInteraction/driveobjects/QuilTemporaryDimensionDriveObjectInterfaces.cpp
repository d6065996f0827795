// The exported drive-object interfaces: class types, their own object-model answers and the factories.

#include "ITemporaryDimensionArcProxyDriveObject.h"
#include "ITemporaryDimensionDriveObject.h"
#include "ITemporaryDimensionLinearProxyDriveObject.h"
#include "ITemporaryDimensionPointProxyDriveObject.h"
#include "ITemporaryDimensionProxyDriveObject.h"
#include "ITemporaryDimensionSelectedDriveObject.h"
#include "driveobjects/QuilTemporaryDimensionArcBy3PtsProxyDriveObject.h"
#include "driveobjects/QuilTemporaryDimensionArcByCenterEndPtProxyDriveObject.h"
#include "driveobjects/QuilTemporaryDimensionLinearProxyDriveObject.h"
#include "driveobjects/QuilTemporaryDimensionPointProxyDriveObject.h"
#include "driveobjects/QuilTemporaryDimensionSelectedDriveObject.h"

#include "zorv/ObjectModel.h"

namespace quil
{

// ITemporaryDimensionDriveObject

const char* ITemporaryDimensionDriveObject::ClassType()
{
    // Looked up once, on the first call, and the same pointer is returned from then on. The other
    // ClassType methods here work the same way.
    static const char* const s_classType = zorv::UniqueString::Find("ITemporaryDimensionDriveObject");
    return s_classType;
}

// Reports the interface's own type. A derived class that does not override this is reported as the
// interface and not as itself.
const char* ITemporaryDimensionDriveObject::ObjectKind() const
{
    return ClassType();
}

// End of the chain: the QueryObject of each other interface here arrives at this one when no type
// on the way matched, and null then means the object does not answer to the requested type.
void* ITemporaryDimensionDriveObject::QueryObject(const char* classType) const
{
    if (zorv::IsSameClassType(classType, ITemporaryDimensionDriveObject::ClassType()))
    {
        // The cast goes through this interface's own pointer type. In an object with several bases
        // the interface can lie at another address than the object itself, so the caller must cast
        // the void* back to exactly this type.
        return static_cast<void*>(const_cast<ITemporaryDimensionDriveObject*>(this));
    }
    return nullptr;
}

// ITemporaryDimensionProxyDriveObject

const char* ITemporaryDimensionProxyDriveObject::ClassType()
{
    static const char* const s_classType = zorv::UniqueString::Find("ITemporaryDimensionProxyDriveObject");
    return s_classType;
}

const char* ITemporaryDimensionProxyDriveObject::ObjectKind() const
{
    return ClassType();
}

// Compares its own type first and then asks the parent. A request for
// ITemporaryDimensionDriveObject fails here and succeeds one level up.
void* ITemporaryDimensionProxyDriveObject::QueryObject(const char* classType) const
{
    if (zorv::IsSameClassType(classType, ITemporaryDimensionProxyDriveObject::ClassType()))
    {
        return static_cast<void*>(const_cast<ITemporaryDimensionProxyDriveObject*>(this));
    }
    // The class name in front makes this a direct call to the parent's version. Without it the
    // virtual call would land in the most derived override again and recurse without end.
    return ITemporaryDimensionDriveObject::QueryObject(classType);
}

// ITemporaryDimensionPointProxyDriveObject

const char* ITemporaryDimensionPointProxyDriveObject::ClassType()
{
    static const char* const s_classType =
        zorv::UniqueString::Find("ITemporaryDimensionPointProxyDriveObject");
    return s_classType;
}

const char* ITemporaryDimensionPointProxyDriveObject::ObjectKind() const
{
    return ClassType();
}

void* ITemporaryDimensionPointProxyDriveObject::QueryObject(const char* classType) const
{
    if (zorv::IsSameClassType(classType, ITemporaryDimensionPointProxyDriveObject::ClassType()))
    {
        return static_cast<void*>(const_cast<ITemporaryDimensionPointProxyDriveObject*>(this));
    }
    // Passing through the proxy interface, and not straight to the drive object, is what lets a
    // point proxy answer to all three types.
    return ITemporaryDimensionProxyDriveObject::QueryObject(classType);
}

// Makes the proxy from a category alone, with no element given. The caller owns the result, here
// and in the other factories.
zorv::OwnerPtr<ITemporaryDimensionPointProxyDriveObject>
ITemporaryDimensionPointProxyDriveObject::Create(const zorv::UniIdentity& category)
{
    return zorv::OwnerPtr<ITemporaryDimensionPointProxyDriveObject>(
        new TemporaryDimensionPointProxyDriveObject(category));
}

// Overload for a proxy made from an existing element, which is taken as const. The argument type
// alone chooses between the two constructors.
zorv::OwnerPtr<ITemporaryDimensionPointProxyDriveObject>
ITemporaryDimensionPointProxyDriveObject::Create(const zorv::IElement* element)
{
    return zorv::OwnerPtr<ITemporaryDimensionPointProxyDriveObject>(
        new TemporaryDimensionPointProxyDriveObject(element));
}

// ITemporaryDimensionLinearProxyDriveObject

const char* ITemporaryDimensionLinearProxyDriveObject::ClassType()
{
    static const char* const s_classType =
        zorv::UniqueString::Find("ITemporaryDimensionLinearProxyDriveObject");
    return s_classType;
}

const char* ITemporaryDimensionLinearProxyDriveObject::ObjectKind() const
{
    return ClassType();
}

void* ITemporaryDimensionLinearProxyDriveObject::QueryObject(const char* classType) const
{
    if (zorv::IsSameClassType(classType, ITemporaryDimensionLinearProxyDriveObject::ClassType()))
    {
        return static_cast<void*>(const_cast<ITemporaryDimensionLinearProxyDriveObject*>(this));
    }
    // Same chain as for the point proxy: linear, then proxy, then drive object. A request for the
    // point interface matches none of these and ends in null.
    return ITemporaryDimensionProxyDriveObject::QueryObject(classType);
}

// The caller gets the interface while the concrete class stays hidden behind it; reaching that
// class again takes a query on the object.
zorv::OwnerPtr<ITemporaryDimensionLinearProxyDriveObject>
ITemporaryDimensionLinearProxyDriveObject::Create(const zorv::UniIdentity& category)
{
    return zorv::OwnerPtr<ITemporaryDimensionLinearProxyDriveObject>(
        new TemporaryDimensionLinearProxyDriveObject(category));
}

// ITemporaryDimensionArcProxyDriveObject

const char* ITemporaryDimensionArcProxyDriveObject::ClassType()
{
    static const char* const s_classType = zorv::UniqueString::Find("ITemporaryDimensionArcProxyDriveObject");
    return s_classType;
}

const char* ITemporaryDimensionArcProxyDriveObject::ObjectKind() const
{
    return ClassType();
}

// The arc objects from both factories below share this step, so a query for this interface doesn't
// tell which of the two kinds it met.
void* ITemporaryDimensionArcProxyDriveObject::QueryObject(const char* classType) const
{
    if (zorv::IsSameClassType(classType, ITemporaryDimensionArcProxyDriveObject::ClassType()))
    {
        return static_cast<void*>(const_cast<ITemporaryDimensionArcProxyDriveObject*>(this));
    }
    return ITemporaryDimensionProxyDriveObject::QueryObject(classType);
}

// The choice of factory fixes the concrete class for the object's lifetime. Both arc factories
// return the same interface type, so callers can treat the results alike.
zorv::OwnerPtr<ITemporaryDimensionArcProxyDriveObject>
ITemporaryDimensionArcProxyDriveObject::CreateArcBy3PtS(const zorv::UniIdentity& category)
{
    return zorv::OwnerPtr<ITemporaryDimensionArcProxyDriveObject>(
        new TemporaryDimensionArcBy3PtsProxyDriveObject(category));
}

zorv::OwnerPtr<ITemporaryDimensionArcProxyDriveObject>
ITemporaryDimensionArcProxyDriveObject::CreateArcByCenterAndEnd(const zorv::UniIdentity& category)
{
    return zorv::OwnerPtr<ITemporaryDimensionArcProxyDriveObject>(
        new TemporaryDimensionArcByCenterEndPtProxyDriveObject(category));
}

// ITemporaryDimensionSelectedDriveObject

const char* ITemporaryDimensionSelectedDriveObject::ClassType()
{
    static const char* const s_classType = zorv::UniqueString::Find("ITemporaryDimensionSelectedDriveObject");
    return s_classType;
}

const char* ITemporaryDimensionSelectedDriveObject::ObjectKind() const
{
    return ClassType();
}

void* ITemporaryDimensionSelectedDriveObject::QueryObject(const char* classType) const
{
    if (zorv::IsSameClassType(classType, ITemporaryDimensionSelectedDriveObject::ClassType()))
    {
        return static_cast<void*>(const_cast<ITemporaryDimensionSelectedDriveObject*>(this));
    }
    // Goes straight to the drive object interface, as a selected object is not a proxy. A request
    // for ITemporaryDimensionProxyDriveObject therefore finds no match along this chain and gives
    // null.
    return ITemporaryDimensionDriveObject::QueryObject(classType);
}

// Takes a non-const element, unlike the point proxy's factory. The element is not checked here,
// and the dimension creators test the object's element for null before they use it.
zorv::OwnerPtr<ITemporaryDimensionSelectedDriveObject>
ITemporaryDimensionSelectedDriveObject::Create(zorv::IElement* element)
{
    return zorv::OwnerPtr<ITemporaryDimensionSelectedDriveObject>(
        new TemporaryDimensionSelectedDriveObject(element));
}

} // namespace quil
