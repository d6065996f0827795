#pragma once
// The example host: it owns a loaded scene and one temporary-dimension manager, hooks the manager into the
// host's events as a host does, plays a drawing tool and a client module, runs script steps and prints,
// after each step, the temporary dimensions of the document and the warnings raised.

#include "ExampleSceneLoader.h"
#include "ExampleScript.h"
#include "ExampleValueEditor.h"

#include "ITemporaryDimensionEventHandler.h"
#include "ITemporaryDimensionManager.h"

#include "quil/TemporaryDimension.h"
#include "zorv/OwnerPtr.h"

#include <ostream>
#include <string>
#include <vector>

class ExampleHost final : public ExampleValueEditorListener
{
public:
    ExampleHost(ExampleScene& scene, std::ostream& out);
    // Unhooks and releases the manager (before the scene goes).
    ~ExampleHost();
    ExampleHost(const ExampleHost&) = delete;
    ExampleHost& operator=(const ExampleHost&) = delete;

    void Run(const std::vector<ExampleStep>& steps);

    void OnEditorOpened(const std::vector<zorv::ElementId>& dimensionIds,
                        const std::wstring& initialText) override;
    void OnEditorClosed() override;

private:
    // A client module's handler: prints what it hears.
    class ClientHandler final : public quil::ITemporaryDimensionEventHandler
    {
    public:
        explicit ClientHandler(ExampleHost* pHost) : m_pHost(pHost) {}
        void OnEnterFinished(zorv::IUiView* view, quil::ITemporaryDimensionDriveObject* driveObject) override;
        void OnValueChanged(zorv::IUiView* view, quil::ITemporaryDimensionDriveObject* driveObject) override;

    private:
        ExampleHost* m_pHost;
    };

    void RunStep(const ExampleStep& step);
    void Release();
    zorv::IUiView* ActiveView();
    // The dimension of that index in the list printed last, or null (told).
    const quil::ITemporaryDimension* DimensionAt(int index);
    void PrintDimensions();
    void PrintWarnings();
    void PrintHeard(const char* what, quil::ITemporaryDimensionDriveObject* driveObject);
    void ApplyTypedValue(zorv::IUiView* view, quil::ITemporaryDimensionDriveObject* driveObject);
    std::string DescribeDimensionId(const zorv::ElementId& id) const;
    std::string DescribeReference(const quil::ITemporaryDimensionReference* reference,
                                  const zorv::IModelView* modelView) const;

    ExampleScene& m_scene;
    std::ostream& m_out;
    ClientHandler m_clientHandler;
    zorv::OwnerPtr<quil::ITemporaryDimensionManager> m_opManager;
    std::string m_activeView;
    std::vector<zorv::ElementId> m_printedDimensions;
};
