#pragma once
// Selection and picking.
//
// Contract: IPicker::PickByRectangle returns ONE pick carrying the node references of every accepted
// element. It calls the filter's SetPickTargetOption once, then AllowElement per element and
// AllowGraphicsNode per node, and keeps a node only when both accept. An empty pick is a non-null result
// whose IsEmpty is true.

#include "zorv/Event.h"
#include "zorv/Graphics.h"
#include "zorv/Identity.h"
#include "zorv/Math.h"
#include "zorv/ObjectModel.h"
#include "zorv/OwnerPtr.h"
#include "zorv/WeakPtr.h"

#include <string>
#include <vector>

namespace zorv
{

class IDocument;
class ICurve3d;

// Opaque switches of a pick; the calls are recorded in order ("A", "B", "C", "D").
class IPickTarget
{
public:
    virtual ~IPickTarget() = default;
    static OwnerPtr<IPickTarget> Create();
    virtual void EnableTargetA() = 0;
    virtual void EnableTargetB() = 0;
    virtual void EnableTargetC() = 0;
    virtual void EnableTargetD() = 0;
    // The switches in the order they were enabled, e.g. "ADC".
    virtual std::string GetEnabledTargets() const = 0;
};

class IPick
{
public:
    virtual ~IPick() = default;
    // In element order; entries may be null.
    virtual const std::vector<OwnerPtr<IGraphicsNodeReference>>& GetGraphicsNodeReferences() const = 0;
};

class IPickResult
{
public:
    virtual ~IPickResult() = default;
    virtual bool IsEmpty() const = 0;
    virtual const std::vector<OwnerPtr<IPick>>& GetAllPicks() const = 0;
    // Null when empty.
    virtual const IPick* GetFirstPick() const = 0;
};

class IPickFilter : public IObject, public WeakReferenceable
{
public:
    ZORV_DECLARE_CLASS_TYPE("zorv::IPickFilter")
    const char* ObjectKind() const override { return ClassType(); }
    void* QueryObject(const char* classType) const override
    {
        return IsSameClassType(classType, ClassType()) ? const_cast<IPickFilter*>(this) : nullptr;
    }
    virtual bool AllowElement(const ElementId& id) = 0;
    virtual bool AllowGraphicsNode(const IGraphicsNodeReference& nodeReference) = 0;
    virtual bool SetPickTargetOption(IPickTarget* target) = 0;
};

// Opaque records that a pick context carries unread.
struct PickViewData
{
    int viewId = 0;
};
struct PickViewerData
{
    int viewerId = 0;
};

class IRectPickContext
{
public:
    virtual ~IRectPickContext() = default;
    static OwnerPtr<IRectPickContext> Create();

    virtual void SetDocument(IDocument* document) = 0;
    virtual void SetViewerData(const PickViewerData& data) = 0;
    virtual void SetViewData(const PickViewData& data) = 0;
    virtual void SetRay(OwnerPtr<ICurve3d> ray) = 0;
    // The corners in either order; the rectangle lies in the frame's X and Y.
    virtual void SetRectangle(const Vector3d& corner2, const Vector3d& corner1,
                              const Coordinate3d& frame) = 0;
    virtual void SetPickOption(bool option) = 0;
    // Borrowed.
    virtual void SetPickFilter(IPickFilter* filter) = 0;

    virtual IDocument* GetDocument() const = 0;
    virtual const ICurve3d* GetRay() const = 0;
    virtual void GetRectangle(Vector3d& corner1, Vector3d& corner2, Coordinate3d& frame) const = 0;
    virtual IPickFilter* GetPickFilter() const = 0;
};

class IPicker
{
public:
    // The visible elements of the context's document whose geometry, in the rectangle's frame, overlaps the
    // rectangle, in ascending id order; null only for a null context.
    static OwnerPtr<IPickResult> PickByRectangle(IRectPickContext* context);
};

class ISelectionChangeEventArgs
{
public:
    virtual ~ISelectionChangeEventArgs() = default;
};

class SelectionChangeEventArgs final : public ISelectionChangeEventArgs
{
};

class ISelectionChangeEventHandler : public IObject, public WeakReferenceable
{
public:
    ZORV_DECLARE_CLASS_TYPE("zorv::ISelectionChangeEventHandler")
    const char* ObjectKind() const override { return ClassType(); }
    void* QueryObject(const char* classType) const override
    {
        return IsSameClassType(classType, ClassType()) ? const_cast<ISelectionChangeEventHandler*>(this)
                                                       : nullptr;
    }
    virtual void On(ISelectionChangeEventArgs* args) = 0;
};

using ISelectionChangeEvent = Event<ISelectionChangeEventHandler, ISelectionChangeEventArgs>;

class ISelection
{
public:
    virtual ~ISelection() = default;
    static ISelection* Get();
    // Exactly one entry selects one element; entries may be null.
    virtual const std::vector<OwnerPtr<IGraphicsNodeReference>>& GetGraphicsNodeReferences() const = 0;
    // Replaces the selection and raises the selection-change event.
    virtual void SetGraphicsNodeReferences(std::vector<OwnerPtr<IGraphicsNodeReference>> references) = 0;
    virtual ISelectionChangeEvent* GetSelectionChangeEvent() = 0;
};

} // namespace zorv
