#pragma once

#include "DriveObjectStatus.h"
#include "ITemporaryDimensionReferenceStrategyGroup.h"

#include "quil/TemporaryDimension.h"
#include "zorv/Identity.h"
#include "zorv/Math.h"
#include "zorv/Model.h"
#include "zorv/OwnerPtr.h"
#include "zorv/WeakPtr.h"

#include <cstddef>
#include <vector>

namespace quil
{

// One place in a drive object's dimension list. A dimension lives in its element, which the document owns and
// may delete behind the drive object's back (undo, a delete command): the place watches that element and
// reads as null once it is gone. A place made from null is an empty place.
class ListedTemporaryDimension
{
public:
    ListedTemporaryDimension() = default;
    ListedTemporaryDimension(std::nullptr_t) {}
    ListedTemporaryDimension(ITemporaryDimension* dimension);

    // The dimension; null for an empty place or one whose element was deleted.
    ITemporaryDimension* Get() const;
    // Whether it held a dimension whose element has since been deleted.
    bool IsGone() const;
    operator ITemporaryDimension*() const { return Get(); }
    ITemporaryDimension* operator->() const { return Get(); }

private:
    ITemporaryDimension* m_pDimension = nullptr;
    zorv::WeakPtr<zorv::IElement> m_wpElement;
    // False for a dimension without an element: nothing to watch, it is taken as it is.
    bool m_bWatched = false;
};

// The base of every drive object: strategy group, drive state, element type, the temporary dimensions
// made for it, and the dimension id and typed value it last accepted. Concrete drive objects derive from
// it first and from one exported drive-object interface second.
class TemporaryDimensionDriveObjectBase
{
public:
    static const char* ClassType();

    explicit TemporaryDimensionDriveObjectBase(TemporaryDimensionElementType elementType);
    TemporaryDimensionDriveObjectBase(const TemporaryDimensionDriveObjectBase&) = delete;
    TemporaryDimensionDriveObjectBase& operator=(const TemporaryDimensionDriveObjectBase&) = delete;

    virtual const char* ObjectKind() const;
    virtual void* QueryObject(const char* classType) const;
    virtual int GetPointCount() = 0;
    virtual zorv::Vector3d GetPoint(int index) = 0;
    virtual zorv::UniIdentity GetCategoryUid() = 0;
    virtual zorv::Vector3d GetObjectDir(const zorv::IModelView* modelView) = 0;
    virtual bool GetStartPoint(zorv::Vector3d& point) = 0;
    virtual bool GetEndPoint(zorv::Vector3d& point) = 0;
    virtual bool GetOnArcPoint(zorv::Vector3d& point) = 0;
    virtual bool GetCenterPoint(zorv::Vector3d& point) = 0;
    virtual bool IsOnHost();
    virtual zorv::ElementId GetHostId();
    virtual bool IsHostChanged();
    virtual void OnDriveObjectStatusChanged(DriveObjectStatus status);
    // The listed dimensions that are shown: not null and valid, in list order.
    virtual std::vector<ITemporaryDimension*> GetDisplayDimensions();
    // Records the dimension id and the typed value when the id names a listed dimension and the value is a
    // number; NaN and the infinities are refused.
    virtual bool Update(zorv::IModelView* modelView, const zorv::ElementId& dimensionId, double value);
    // Forgets the listed dimensions without deleting them; element type -1, id and value cleared.
    virtual bool Reset();
    // A drive object is destroyed whole through this base; its listed dimensions leave their documents.
    virtual ~TemporaryDimensionDriveObjectBase();

    void SetDriveObjectStatus(DriveObjectStatus status);
    void AddTemporaryDimension(ITemporaryDimension* dimension);
    std::vector<ListedTemporaryDimension>::iterator FindTemporaryDimensionById(const zorv::ElementId& id);
    ITemporaryDimension* GetTemporaryDimension(const zorv::ElementId& id);
    // A copy of the list, empty places included as null; dimensions deleted elsewhere are left out.
    std::vector<ITemporaryDimension*> GetTemporaryDimensions() const;
    int GetTemporaryDimensionCount() const;
    zorv::ElementId GetDimensionId() const;
    // Deletes every listed dimension from its document and empties the list.
    void ClearTemporaryDimensions();
    bool RemoveTemporaryDimension(ITemporaryDimension* dimension);
    bool RemoveInvalidTemporaryDimensions();

    zorv::OwnerPtr<ITemporaryDimensionReferenceStrategyGroup> m_opStrategyGroup;
    DriveObjectStatus m_driveObjectStatus = 0;
    std::vector<ListedTemporaryDimension> m_temporaryDimensions;
    zorv::ElementId m_dimensionId = zorv::ElementId::InvalidID;
    double m_dimensionValue = 0.0;
    TemporaryDimensionElementType m_elementType;
};

} // namespace quil
