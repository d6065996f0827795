/*
 * Declares the module's entry point, which ties together host events, user input and the current
 * drive object. The host connects the manager to its selection, view and property-panel events; a
 * drawing tool hands over a drive object through Init or Reset, reports the placement stage with
 * SetDriveObjectStatus and forwards clicks, keys and mouse moves. Clients learn of typed values
 * through the handlers they add.
 */
#pragma once

#include "DriveObjectStatus.h"
#include "ITemporaryDimensionDriveObject.h"
#include "ITemporaryDimensionEventHandler.h"
#include "QuilTemporaryDimensionInteractionExport.h"

#include "zorv/Math.h"
#include "zorv/OwnerPtr.h"
#include "zorv/Pick.h"
#include "zorv/Snap.h"
#include "zorv/Ui.h"

namespace quil
{

// The object through which the host and the drawing tools use the module.
class QUIL_TDI_EXPORT ITemporaryDimensionManager
{
public:
    static const char* ClassType();
    // A new manager on every call.
    static zorv::OwnerPtr<ITemporaryDimensionManager> Create();

    ITemporaryDimensionManager() = default;
    ITemporaryDimensionManager(const ITemporaryDimensionManager&) = default;
    ITemporaryDimensionManager(ITemporaryDimensionManager&&) = default;
    ITemporaryDimensionManager& operator=(const ITemporaryDimensionManager&) = default;
    ITemporaryDimensionManager& operator=(ITemporaryDimensionManager&&) = default;

    virtual const char* ObjectKind() const;
    virtual void* QueryObject(const char* classType) const;
    // The three Add calls have Remove counterparts that take the same event source; keep them
    // paired.
    virtual void AddToSelectionChangeEvent(zorv::ISelectionChangeEvent* pSelectionEvent) = 0;
    virtual void RemoveFromSelectionChangeEvent(zorv::ISelectionChangeEvent* pSelectionEvent) = 0;
    virtual void AddToUiViewEvent(zorv::IUiViewEvent* pUiViewEvent) = 0;
    virtual void RemoveFromUiViewEvent(zorv::IUiViewEvent* pUiViewEvent) = 0;
    virtual void AddPropertyPanelEvent(zorv::IPropertyPanelEvent* pPropertyPanelEvent) = 0;
    virtual void RemoveFromPropertyPanelEvent(zorv::IPropertyPanelEvent* pPropertyPanelEvent) = 0;
    // The answer comes back in clickedDimension, not as a result, so the caller has to read it
    // after the call.
    virtual void MouseClick(zorv::IUiView* pCurrentView, const zorv::Vector3d& point,
                            bool& clickedDimension) = 0;
    virtual void InitBySelection() = 0;
    // The OwnerPtr is passed by value, so ownership goes in with the call, whether or not Init
    // succeeds.
    virtual bool Init(zorv::IUiView* pCurrentView,
                      zorv::OwnerPtr<ITemporaryDimensionDriveObject> driveObject) = 0;
    virtual void Reset(zorv::OwnerPtr<ITemporaryDimensionDriveObject> driveObject) = 0;
    virtual void ClearTemporaryDimensions() = 0;
    virtual void Clear() = 0;
    // The first argument is not read.
    virtual bool ProcessKeyEvent(zorv::IUiView* pCurrentView, int key) = 0;
    // The incoming point is const; a different point can reach the caller only through pointOut.
    virtual bool ProcessMouseMove(zorv::IUiView* pCurrentView, const zorv::Vector3d& point,
                                  const zorv::ISnap* snap, zorv::Vector3d* pointOut) = 0;
    // For example, a tool passes SelectingSecondPoint (2) while its second point is being placed.
    // The type is a plain uint32_t, so the compiler does not reject other numbers.
    virtual void SetDriveObjectStatus(DriveObjectStatus status) = 0;
    // Borrowed pointer: do not keep it across Init, Reset or Clear, which may replace or drop the
    // object.
    virtual ITemporaryDimensionDriveObject* GetDriveObject() = 0;
    virtual void AddDimensionEventHandler(ITemporaryDimensionEventHandler* pHandler) = 0;
    virtual bool AddHorizontalOrVerticalIndicator(zorv::IUiView* pCurrentView, bool sameCategory) = 0;

protected:
    ~ITemporaryDimensionManager() = default;
};

} // namespace quil
