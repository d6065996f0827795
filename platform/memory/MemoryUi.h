#pragma once
// The in-memory user interface: UI documents, UI views with their cameras, and the manager of the current
// ones.

#include "zorv/Math.h"
#include "zorv/Model.h"
#include "zorv/Ui.h"
#include "zorv/WeakPtr.h"

#include <memory>

namespace platform
{
namespace memory
{

class MemoryModelView;

class MemoryUiDocument final : public zorv::IUiDocument
{
public:
    explicit MemoryUiDocument(zorv::IDocument* document) : m_pDocument(document) {}
    zorv::IDocument* GetDbDocument() const override { return m_pDocument; }
    // Counts; raises nothing.
    void UpdateView(bool) override { ++m_updateViewCount; }
    int GetUpdateViewCount() const override { return m_updateViewCount; }

private:
    zorv::IDocument* m_pDocument;
    int m_updateViewCount = 0;
};

class MemoryCamera final : public zorv::ICamera
{
public:
    MemoryCamera(const zorv::Vector3d& direction, const zorv::Vector3d& up, const zorv::Vector3d& target)
        : m_direction(direction.GetNormalized()), m_up(up.GetNormalized()), m_target(target)
    {
    }
    zorv::Vector3d GetDirection() const override { return m_direction; }
    zorv::Vector3d GetUpDirection() const override { return m_up; }
    zorv::Vector3d GetTarget() const override { return m_target; }

private:
    zorv::Vector3d m_direction;
    zorv::Vector3d m_up;
    zorv::Vector3d m_target;
};

class MemoryViewerContext final : public zorv::IViewerContext
{
public:
    explicit MemoryViewerContext(int viewerId) { m_data.viewerId = viewerId; }
    zorv::PickViewerData GetPickData() const override { return m_data; }

private:
    zorv::PickViewerData m_data;
};

// A UI view over a model view, held weakly (no model view once that element is deleted). Its camera looks
// along the view direction with the view's up direction, at the target in the middle of the viewport. Before
// it is destroyed it raises the UI-view event 7 through the manager, and stops being the current view.
class MemoryUiView final : public zorv::IUiView
{
public:
    MemoryUiView(MemoryModelView* modelView, MemoryUiDocument* uiDocument, const zorv::Vector3d& target,
                 double worldPerPixel, int width, int height, bool hasCameraEvent);
    ~MemoryUiView() override;
    MemoryUiView(const MemoryUiView&) = delete;
    MemoryUiView& operator=(const MemoryUiView&) = delete;

    int GetId() const override { return m_id; }
    zorv::IModelView* GetModelView() const override;
    zorv::IUiDocument* GetUiDocument() const override { return m_pUiDocument; }
    zorv::ICameraChangedEvent* GetCameraChangedEvent() override { return m_cameraEvent.get(); }
    zorv::ICamera* GetCamera() const override { return m_camera.get(); }
    int GetViewportWidth() const override { return m_width; }
    int GetViewportHeight() const override { return m_height; }
    zorv::IViewerContext* GetViewerContext() const override { return m_viewerContext.get(); }
    zorv::PickViewData GetPickViewData() const override;
    double GetWorldPerPixel() const override { return m_worldPerPixel; }

    MemoryModelView* GetMemoryModelView() const { return m_modelView.Get(); }
    void SetWorldPerPixel(double worldPerPixel) { m_worldPerPixel = worldPerPixel; }
    void FireCameraChanged();

private:
    int m_id;
    zorv::WeakPtr<MemoryModelView> m_modelView;
    MemoryUiDocument* m_pUiDocument;
    double m_worldPerPixel;
    int m_width;
    int m_height;
    std::unique_ptr<MemoryCamera> m_camera;
    std::unique_ptr<MemoryViewerContext> m_viewerContext;
    std::unique_ptr<zorv::ICameraChangedEvent> m_cameraEvent;
};

class MemoryUiDocumentViewManager final : public zorv::IUiDocumentViewManager
{
public:
    // Made on first use and never destroyed.
    static MemoryUiDocumentViewManager* Instance();

    zorv::IUiView* GetCurrentUiView() const override { return m_pCurrentView; }
    zorv::IUiDocument* GetCurrentUiDocument() const override { return m_pCurrentDocument; }
    void SetCurrentUiView(zorv::IUiView* view) override { m_pCurrentView = view; }
    void SetCurrentUiDocument(zorv::IUiDocument* document) override { m_pCurrentDocument = document; }
    zorv::IUiViewEvent* GetUiViewEvent() override { return &m_uiViewEvent; }
    zorv::IPropertyPanelEvent* GetPropertyPanelEvent() override { return &m_propertyPanelEvent; }

private:
    MemoryUiDocumentViewManager() = default;

    zorv::IUiView* m_pCurrentView = nullptr;
    zorv::IUiDocument* m_pCurrentDocument = nullptr;
    zorv::IUiViewEvent m_uiViewEvent;
    zorv::IPropertyPanelEvent m_propertyPanelEvent;
};

} // namespace memory
} // namespace platform
