#pragma once
// User-interface documents and views, their events, and actions.
//
// Contracts:
// - IUiDocument::UpdateView raises no event (it only counts the calls);
// - a UI view raises the UI-view event 7 before it is destroyed;
// - UiViewUtility::ComputeWorldWidthFromPixel(view, n) is n times the view's world-per-pixel scale.
//
// UI-view event types: 0 view activated, 1 view resized, 2 view redrawn, 3 view deactivated, 7 view closing.

#include "zorv/Event.h"
#include "zorv/Geometry.h"
#include "zorv/Math.h"
#include "zorv/ObjectModel.h"
#include "zorv/OwnerPtr.h"
#include "zorv/Pick.h"
#include "zorv/WeakPtr.h"

#include <string>

namespace zorv
{

class IDocument;
class IModelView;
class IUiView;

class IUiDocument
{
public:
    virtual ~IUiDocument() = default;
    virtual IDocument* GetDbDocument() const = 0;
    virtual void UpdateView(bool flag) = 0;
    // Test hook: how many times UpdateView was called.
    virtual int GetUpdateViewCount() const = 0;
};

class ICamera
{
public:
    virtual ~ICamera() = default;
    // Unit viewing direction.
    virtual Vector3d GetDirection() const = 0;
    // Unit; the pick frame's X is direction x up.
    virtual Vector3d GetUpDirection() const = 0;
    // The point the camera looks at (the centre of the viewport).
    virtual Vector3d GetTarget() const = 0;
};

class IViewerContext
{
public:
    virtual ~IViewerContext() = default;
    virtual PickViewerData GetPickData() const = 0;
};

class ICameraChangedEventArgs
{
public:
    virtual ~ICameraChangedEventArgs() = default;
};

class CameraChangedEventArgs final : public ICameraChangedEventArgs
{
};

class ICameraChangedEventHandler : public WeakReferenceable
{
public:
    virtual void On(ICameraChangedEventArgs* args) = 0;
};

using ICameraChangedEvent = Event<ICameraChangedEventHandler, ICameraChangedEventArgs>;

class IUiViewEventArgs
{
public:
    virtual ~IUiViewEventArgs() = default;
    virtual int GetType() const = 0;
    virtual IUiView* GetUiView() const = 0;
};

class UiViewEventArgs final : public IUiViewEventArgs
{
public:
    UiViewEventArgs(int type, IUiView* view) : m_type(type), m_pView(view) {}
    int GetType() const override { return m_type; }
    IUiView* GetUiView() const override { return m_pView; }

private:
    int m_type;
    IUiView* m_pView;
};

class IUiViewEventHandler : public IObject, public WeakReferenceable
{
public:
    ZORV_DECLARE_CLASS_TYPE("zorv::IUiViewEventHandler")
    const char* ObjectKind() const override { return ClassType(); }
    void* QueryObject(const char* classType) const override
    {
        return IsSameClassType(classType, ClassType()) ? const_cast<IUiViewEventHandler*>(this) : nullptr;
    }
    virtual void On(IUiViewEventArgs* args) = 0;
};

using IUiViewEvent = Event<IUiViewEventHandler, IUiViewEventArgs>;

class IPropertyPanelEventArgs
{
public:
    virtual ~IPropertyPanelEventArgs() = default;
    virtual std::wstring GetItemName() const = 0;
};

class PropertyPanelEventArgs final : public IPropertyPanelEventArgs
{
public:
    explicit PropertyPanelEventArgs(std::wstring itemName) : m_itemName(std::move(itemName)) {}
    std::wstring GetItemName() const override { return m_itemName; }

private:
    std::wstring m_itemName;
};

class IPropertyPanelEventHandler : public WeakReferenceable
{
public:
    virtual void On(IPropertyPanelEventArgs* args) = 0;
};

using IPropertyPanelEvent = Event<IPropertyPanelEventHandler, IPropertyPanelEventArgs>;

class IUiView
{
public:
    virtual ~IUiView() = default;
    // 32-bit view id.
    virtual int GetId() const = 0;
    virtual IModelView* GetModelView() const = 0;
    virtual IUiDocument* GetUiDocument() const = 0;
    // Null: the view has no camera event.
    virtual ICameraChangedEvent* GetCameraChangedEvent() = 0;
    virtual ICamera* GetCamera() const = 0;
    // Pixels.
    virtual int GetViewportWidth() const = 0;
    virtual int GetViewportHeight() const = 0;
    virtual IViewerContext* GetViewerContext() const = 0;
    virtual PickViewData GetPickViewData() const = 0;
    // World units per pixel.
    virtual double GetWorldPerPixel() const = 0;
};

class IUiDocumentViewManager
{
public:
    virtual ~IUiDocumentViewManager() = default;
    static IUiDocumentViewManager* Get();

    // Null possible; settable by tests and hosts.
    virtual IUiView* GetCurrentUiView() const = 0;
    virtual IUiDocument* GetCurrentUiDocument() const = 0;
    virtual void SetCurrentUiView(IUiView* view) = 0;
    virtual void SetCurrentUiDocument(IUiDocument* document) = 0;

    virtual IUiViewEvent* GetUiViewEvent() = 0;
    virtual IPropertyPanelEvent* GetPropertyPanelEvent() = 0;
};

class UiDocumentViewUtils
{
public:
    // The same view as IUiDocumentViewManager's current view.
    static IUiView* GetCurrentUiView();
};

class UiViewUtility
{
public:
    // pixels times the view's world-per-pixel scale; 0 for a null view.
    static double ComputeWorldWidthFromPixel(const IUiView* view, int pixels);
    // The view's pick tolerance in world units (3 pixels); a default for a null view.
    static double GetPickTolerance(const IUiView* view);
    // Screen (0, 0) is the top-left corner, (width, height) the bottom-right one; depth 1.0 far, 0.0 near.
    static Vector3d ScreenPositionToWorldPosition(const IUiView* view, int x, int y, double depth);
    // A line along the view direction through the point; empty for a null view.
    static OwnerPtr<ICurve3d> WorldPositionToWorldRay(const IUiView* view, const Vector3d& point);
};

class IAction
{
public:
    virtual ~IAction() = default;
};

class IPickPointActionAuxiliary
{
public:
    virtual ~IPickPointActionAuxiliary() = default;
    virtual void Enable(bool enable) = 0;
    virtual bool IsEnabled() const = 0;
};

class IPickPointAction : public IAction
{
public:
    // Null possible.
    virtual IPickPointActionAuxiliary* GetAuxiliary() = 0;
};

class IActionManager
{
public:
    // Null when no action runs.
    static IAction* CurrentAction();
    // Test and host hook: the action that CurrentAction answers (borrowed).
    static void SetCurrentAction(IAction* action);
};

} // namespace zorv
