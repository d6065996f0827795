#pragma once
// The example host: it owns a loaded scene and one temporary-dimension manager, hooks the manager into the
// host's events as a host does, plays a drawing tool and a client module, runs script steps and prints,
// after each step, the temporary dimensions of the document and the warnings raised. Given a picture folder,
// it also draws the scene and each step there.

#include "ExamplePageWriter.h"
#include "ExampleSceneLoader.h"
#include "ExampleScript.h"
#include "ExampleSnapshot.h"
#include "ExampleValueEditor.h"

#include "ITemporaryDimensionEventHandler.h"
#include "ITemporaryDimensionManager.h"

#include "quil/TemporaryDimension.h"
#include "zorv/OwnerPtr.h"

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

class ExampleHost final : public ExampleValueEditorListener
{
public:
    // `pictures` may be null: nothing is drawn.
    ExampleHost(ExampleScene& scene, std::ostream& out, ExamplePictureFolder* pictures = nullptr);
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
    // Hands the block printed since the last one to the output, and draws it.
    void EndBlock(const std::string& name, const std::string& heading);
    void Release();
    zorv::IUiView* ActiveView();
    // The dimension of that index in the list printed last, or null (told).
    const quil::ITemporaryDimension* DimensionAt(int index);
    // Reads the document's dimensions into m_snapshot and prints them.
    void PrintDimensions();
    void ReadPictureState();
    void PrintWarnings();
    void PrintHeard(const char* what, quil::ITemporaryDimensionDriveObject* driveObject);
    void ApplyTypedValue(zorv::IUiView* view, quil::ITemporaryDimensionDriveObject* driveObject);
    std::string DescribeDimensionId(const zorv::ElementId& id) const;
    std::string DescribeReference(const quil::ITemporaryDimensionReference* reference,
                                  const zorv::IModelView* modelView) const;

    ExampleScene& m_scene;
    std::ostream& m_sink;
    ExamplePictureFolder* m_pPictures;
    // What the current block prints, handed to m_sink as each block ends.
    std::ostringstream m_out;
    ClientHandler m_clientHandler;
    zorv::OwnerPtr<quil::ITemporaryDimensionManager> m_opManager;
    std::string m_activeView;
    std::vector<zorv::ElementId> m_printedDimensions;
    ExampleSnapshot m_snapshot;
    // The drawing tool's proxy shape and its last cursor position.
    std::string m_proxyShape;
    bool m_hasCursor = false;
    zorv::Vector3d m_cursor;
};
