#pragma once

#include "ITemporaryDimensionEditor.h"
#include "ITemporaryDimensionEventHandler.h"
#include "ITemporaryDimensionInputEventArgs.h"
#include "ITemporaryDimensionInputEventHandler.h"
#include "ITemporaryDimensionManager.h"

#include "zorv/Math.h"
#include "zorv/Model.h"
#include "zorv/OwnerPtr.h"
#include "zorv/Pick.h"
#include "zorv/Snap.h"
#include "zorv/Ui.h"

#include <memory>
#include <vector>

class TemporaryDimensionInputEventHandler;
class TemporaryDimensionSelectionChangeEventHandler;
class TemporaryDimensionUiViewEventHandler;
class TemporaryDimensionPropertyPanelEventHandler;
class TemporaryDimensionCameraEventHandler;

namespace quil
{

class ITemporaryDimensionCreator;
class TemporaryDimensionDriveObjectBase;
class TemporaryDimensionReferenceSelector;

class TemporaryDimensionManager final : public ITemporaryDimensionManager
{
public:
    static const char* ClassType();

    TemporaryDimensionManager();
    ~TemporaryDimensionManager();
    TemporaryDimensionManager(const TemporaryDimensionManager&) = delete;
    TemporaryDimensionManager& operator=(const TemporaryDimensionManager&) = delete;

    const char* ObjectKind() const override;
    void* QueryObject(const char* classType) const override;
    void AddToSelectionChangeEvent(zorv::ISelectionChangeEvent* pSelectionEvent) override;
    void RemoveFromSelectionChangeEvent(zorv::ISelectionChangeEvent* pSelectionEvent) override;
    void AddToUiViewEvent(zorv::IUiViewEvent* pUiViewEvent) override;
    void RemoveFromUiViewEvent(zorv::IUiViewEvent* pUiViewEvent) override;
    void AddPropertyPanelEvent(zorv::IPropertyPanelEvent* pPropertyPanelEvent) override;
    void RemoveFromPropertyPanelEvent(zorv::IPropertyPanelEvent* pPropertyPanelEvent) override;
    void MouseClick(zorv::IUiView* pCurrentView, const zorv::Vector3d& point,
                    bool& clickedDimension) override;
    void InitBySelection() override;
    bool Init(zorv::IUiView* pCurrentView,
              zorv::OwnerPtr<ITemporaryDimensionDriveObject> driveObject) override;
    void Reset(zorv::OwnerPtr<ITemporaryDimensionDriveObject> driveObject) override;
    void ClearTemporaryDimensions() override;
    void Clear() override;
    bool ProcessKeyEvent(zorv::IUiView* pCurrentView, int key) override;
    bool ProcessMouseMove(zorv::IUiView* pCurrentView, const zorv::Vector3d& point, const zorv::ISnap* snap,
                          zorv::Vector3d* pointOut) override;
    void SetDriveObjectStatus(DriveObjectStatus status) override;
    ITemporaryDimensionDriveObject* GetDriveObject() override;
    void AddDimensionEventHandler(ITemporaryDimensionEventHandler* pHandler) override;
    bool AddHorizontalOrVerticalIndicator(zorv::IUiView* pCurrentView, bool sameCategory) override;

    // Camera handler on a view's camera-changed event source.
    void AddCameraEvent(zorv::ICameraChangedEvent* pCameraEvent);
    void RemoveFromCameraEvent(zorv::ICameraChangedEvent* pCameraEvent);
    // Input handler on the value editor's input event source.
    void AddToInputEvent(ITemporaryDimensionInputEvent* pInputEvent);
    void RemoveFromInputEvent(ITemporaryDimensionInputEvent* pInputEvent);

    // Builds the dimensions of the selected drive object.
    bool ProcessSelectedStatus(zorv::IUiView* pCurrentView);
    // Asks the current view's UI document to refresh.
    void UpdateView();

    // Value editor and typed input.
    bool EditTemporaryDimension(const zorv::IElement* pElement);
    void OnTemporaryDimensionInputEvent(ITemporaryDimensionInputEventArgs* pArguments);
    void OnDimensionValueChanged();
    void OnDimensionEnterFinished();
    void OnUiViewEvent(zorv::IUiViewEventArgs* pArgs);
    void OnPropertyPanelEvent(zorv::IPropertyPanelEventArgs* pArgs);
    // The camera rule: re-collects the reference candidates while a drawing state is active.
    void OnCameraChanged();

    // Drawing mode.
    bool ProcessSelectingFirstPointStatus(zorv::IUiView* pCurrentView, const zorv::Vector3d& point,
                                          const zorv::ISnap* snap, zorv::Vector3d* pointOut);
    bool ProcessSelectingSecondPointStatus(zorv::IUiView* pCurrentView, const zorv::Vector3d& point,
                                           const zorv::ISnap* snap);
    bool ProcessSelectingThirdPointStatus(zorv::IUiView* pCurrentView, const zorv::Vector3d& point,
                                          const zorv::ISnap* snap);
    bool NeedUpdateSelector();
    // A new selector for the drive object, taking over what the previous one kept for its searches.
    void RenewReferenceSelector(zorv::IDocument* pDoc);

private:
    // Calls every client handler while the drive object that took the value is still the current one.
    void NotifyDimensionEventHandlers(bool enterFinished);
    // Whether the drive object is still the one of that generation.
    bool IsCurrentDriveObject(const TemporaryDimensionDriveObjectBase* pDriveObject,
                              unsigned generation) const;
    // Moves the camera handler off the tracked source when the view about to be bound has another one.
    void UntrackCameraEventOtherThan(const zorv::ICameraChangedEvent* pCameraEvent);
    // Unhooks the input handler from the editor's input event, then releases the editor.
    void ReleaseDimensionEditor();
    // Whether the text boxes of the dimensions are drawn as model lines when clicked.
    static bool IsDimensionBoxDebugOn();

    zorv::IUiView* m_uiView = nullptr;
    zorv::OwnerPtr<ITemporaryDimensionEditor> m_dimensionEditor;
    zorv::OwnerPtr<TemporaryDimensionDriveObjectBase> m_opDriveObject;
    zorv::OwnerPtr<ITemporaryDimensionCreator> m_opTemporaryDimensionCreator;
    zorv::OwnerPtr<TemporaryDimensionReferenceSelector> m_opTemporaryDimensionReferenceSelector;
    // What the last selector kept for its searches, for the next one (opaque here).
    std::shared_ptr<void> m_spKeptSearches;
    zorv::OwnerPtr<TemporaryDimensionInputEventHandler> m_opInputEventHandler;
    zorv::OwnerPtr<TemporaryDimensionSelectionChangeEventHandler> m_opSelectionChangeEventHandler;
    zorv::OwnerPtr<TemporaryDimensionUiViewEventHandler> m_opUiViewEventHandler;
    std::vector<ITemporaryDimensionEventHandler*> m_dimensionEventHandlers;
    zorv::OwnerPtr<TemporaryDimensionPropertyPanelEventHandler> m_opPropertyPanelEventHandler;
    zorv::OwnerPtr<TemporaryDimensionCameraEventHandler> m_opCameraEventHandler;
    // The camera source the camera handler is registered on (borrowed), or null.
    zorv::ICameraChangedEvent* m_pCameraEvent = nullptr;
    // Counts the releases of drive objects, so that a replaced drive object is told from its successor
    // even when the successor takes its address.
    unsigned m_driveObjectGeneration = 0;
};

} // namespace quil

// The manager's handlers of the host's events and of the value editor's input event.

class TemporaryDimensionInputEventHandler final : public quil::ITemporaryDimensionInputEventHandler
{
public:
    explicit TemporaryDimensionInputEventHandler(quil::TemporaryDimensionManager* pManager);
    ~TemporaryDimensionInputEventHandler() override;
    void On(quil::ITemporaryDimensionInputEventArgs* args) override;

    quil::TemporaryDimensionManager* m_pManager;
};

class TemporaryDimensionSelectionChangeEventHandler final : public zorv::ISelectionChangeEventHandler
{
public:
    explicit TemporaryDimensionSelectionChangeEventHandler(quil::TemporaryDimensionManager* pManager);
    ~TemporaryDimensionSelectionChangeEventHandler() override;
    void On(zorv::ISelectionChangeEventArgs* args) override;

    quil::TemporaryDimensionManager* m_pManager;
};

class TemporaryDimensionUiViewEventHandler final : public zorv::IUiViewEventHandler
{
public:
    explicit TemporaryDimensionUiViewEventHandler(quil::TemporaryDimensionManager* pManager);
    ~TemporaryDimensionUiViewEventHandler() override;
    void On(zorv::IUiViewEventArgs* args) override;

    quil::TemporaryDimensionManager* m_pManager;
};

class TemporaryDimensionPropertyPanelEventHandler final : public zorv::IPropertyPanelEventHandler
{
public:
    explicit TemporaryDimensionPropertyPanelEventHandler(quil::TemporaryDimensionManager* pManager);
    ~TemporaryDimensionPropertyPanelEventHandler() override;
    void On(zorv::IPropertyPanelEventArgs* args) override;

    quil::TemporaryDimensionManager* m_pManager;
};

class TemporaryDimensionCameraEventHandler final : public zorv::ICameraChangedEventHandler
{
public:
    explicit TemporaryDimensionCameraEventHandler(quil::TemporaryDimensionManager* pManager);
    ~TemporaryDimensionCameraEventHandler() override;
    void On(zorv::ICameraChangedEventArgs* args) override;

    quil::TemporaryDimensionManager* m_pManager;
};
