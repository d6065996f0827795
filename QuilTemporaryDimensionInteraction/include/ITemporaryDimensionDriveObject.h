/*
 * Root interface that lets a selected element and an element being drawn be handled alike: both
 * expose indexed reference points that can be read and moved. A caller that needs more asks
 * QueryObject for a specific class type.
 */
#pragma once

#include "QuilTemporaryDimensionInteractionExport.h"

#include "zorv/Math.h"

namespace quil
{

// What temporary dimensions are shown for: a selected element, or a proxy of an element being drawn.
class QUIL_TDI_EXPORT ITemporaryDimensionDriveObject
{
public:
    static const char* ClassType();

    ITemporaryDimensionDriveObject() = default;
    ITemporaryDimensionDriveObject(const ITemporaryDimensionDriveObject&) = default;
    ITemporaryDimensionDriveObject(ITemporaryDimensionDriveObject&&) = default;
    ITemporaryDimensionDriveObject& operator=(const ITemporaryDimensionDriveObject&) { return *this; }
    ITemporaryDimensionDriveObject& operator=(ITemporaryDimensionDriveObject&&) { return *this; }

    virtual const char* ObjectKind() const;
    virtual void* QueryObject(const char* classType) const;
    virtual void SetReferencePoint(int index, const zorv::Vector3d& point) = 0;
    virtual int GetReferencePointCount() = 0;
    virtual zorv::Vector3d GetReferencePoint(int index) = 0;
    virtual bool HasReferenceStrategy() = 0;

protected:
    // Protected because it is not virtual: a delete through this interface would skip the derived
    // destructor, so outside code must not compile with one.
    ~ITemporaryDimensionDriveObject() = default;
};

} // namespace quil
