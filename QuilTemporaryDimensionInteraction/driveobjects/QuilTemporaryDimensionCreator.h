/*
 * Puts the building of temporary dimensions behind one interface, with an implementation per
 * element shape. The factory turns an integer element type into an owned creator, and the caller
 * then asks that creator for self or reference dimensions, passing the view, selector and drive
 * object each time. The creators declare no data members, so whatever carries over from one call
 * to the next lives in those arguments. Two shared non-virtual builders sit in the base, and
 * static helpers create single dimensions from a line direction.
 */
#pragma once

#include "quil/TemporaryDimension.h"
#include "zorv/Math.h"
#include "zorv/OwnerPtr.h"
#include "zorv/Ui.h"

namespace quil
{

// Forward declarations are enough here because both types appear only as pointers; code that
// dereferences them needs their full definitions.
class TemporaryDimensionDriveObjectBase;
class TemporaryDimensionReferenceSelector;

// Builds the temporary dimensions of a drive object: its own dimensions and its reference dimensions.
class ITemporaryDimensionCreator
{
public:
    // Must stay virtual: the factory hands out creators as owning pointers to this base, so they
    // are destroyed through it.
    virtual ~ITemporaryDimensionCreator() = default;
    virtual bool CreateReferenceDimension(zorv::IUiView* pCurrentView,
                                          TemporaryDimensionReferenceSelector* pSelector,
                                          TemporaryDimensionDriveObjectBase* pDriveObject) = 0;
    // Separate from the reference call, so either kind can be requested alone. The non-virtual
    // builders below are inherited by each creator and can serve as the body of an override.
    virtual bool CreateSelfDimension(zorv::IUiView* pCurrentView,
                                     TemporaryDimensionReferenceSelector* pSelector,
                                     TemporaryDimensionDriveObjectBase* pDriveObject) = 0;

    // Length and angle dimensions of a drive object with two points.
    bool CreateSelfDimensionAsLinear(zorv::IUiView* pCurrentView,
                                     TemporaryDimensionReferenceSelector* pSelector,
                                     TemporaryDimensionDriveObjectBase* pDriveObject);
    // Arc-by-three-points and radius dimensions of a drive object with three points.
    bool CreateSelfDimensionAsArc(zorv::IUiView* pCurrentView, TemporaryDimensionReferenceSelector* pSelector,
                                  TemporaryDimensionDriveObjectBase* pDriveObject);
};

// Being final, it cannot be specialised further; a new shape needs its own class derived from the
// interface and its own number in the factory.
class TemporaryDimensionPointCreator final : public ITemporaryDimensionCreator
{
public:
    bool CreateReferenceDimension(zorv::IUiView* pCurrentView, TemporaryDimensionReferenceSelector* pSelector,
                                  TemporaryDimensionDriveObjectBase* pDriveObject) override;
    bool CreateSelfDimension(zorv::IUiView* pCurrentView, TemporaryDimensionReferenceSelector* pSelector,
                             TemporaryDimensionDriveObjectBase* pDriveObject) override;
};

class TemporaryDimensionLinearCreator final : public ITemporaryDimensionCreator
{
public:
    bool CreateReferenceDimension(zorv::IUiView* pCurrentView, TemporaryDimensionReferenceSelector* pSelector,
                                  TemporaryDimensionDriveObjectBase* pDriveObject) override;
    bool CreateSelfDimension(zorv::IUiView* pCurrentView, TemporaryDimensionReferenceSelector* pSelector,
                             TemporaryDimensionDriveObjectBase* pDriveObject) override;
};

class TemporaryDimensionArcCreator final : public ITemporaryDimensionCreator
{
public:
    bool CreateReferenceDimension(zorv::IUiView* pCurrentView, TemporaryDimensionReferenceSelector* pSelector,
                                  TemporaryDimensionDriveObjectBase* pDriveObject) override;
    bool CreateSelfDimension(zorv::IUiView* pCurrentView, TemporaryDimensionReferenceSelector* pSelector,
                             TemporaryDimensionDriveObjectBase* pDriveObject) override;
};

class TemporaryDimensionRectCreator final : public ITemporaryDimensionCreator
{
public:
    bool CreateReferenceDimension(zorv::IUiView* pCurrentView, TemporaryDimensionReferenceSelector* pSelector,
                                  TemporaryDimensionDriveObjectBase* pDriveObject) override;
    bool CreateSelfDimension(zorv::IUiView* pCurrentView, TemporaryDimensionReferenceSelector* pSelector,
                             TemporaryDimensionDriveObjectBase* pDriveObject) override;
};

// The result can be empty, so test it before calling through it. For example, Create(2) gives an
// arc creator, while Create(-1) and Create(4) both give nothing and differ only in the warning.
class TemporaryDimensionCreatorFactory
{
public:
    // -1: empty, silently; 0 point, 1 linear, 2 arc, 3 rectangle; anything else: warning and empty.
    static zorv::OwnerPtr<ITemporaryDimensionCreator> Create(int elementType);
};

// Stateless helpers that need no creator instance. Both take the line direction from the caller
// instead of leaving it to be implied by the drive object.
class TemporaryDimensionCreatorUtils
{
public:
    static ITemporaryLengthDimension*
    CreateLengthDimensionForLinear(zorv::IUiView* pUiView, TemporaryDimensionDriveObjectBase* pDriveObject,
                                   const zorv::Vector3d& lineDir);
    // Same inputs as the length helper, but the result is an arc dimension, a different interface,
    // so the two results are not interchangeable.
    static ITemporaryArcDimension*
    CreateArcDimensionForLinear(zorv::IUiView* pUiView, TemporaryDimensionDriveObjectBase* pDriveObject,
                                const zorv::Vector3d& lineDir);
};

} // namespace quil
