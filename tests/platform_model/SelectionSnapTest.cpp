// The selection and its event, snaps and the global snap settings.

#include "PlatformModelTestSupport.h"

#include "zorv/Graphics.h"
#include "zorv/Pick.h"
#include "zorv/Snap.h"

#include <vector>

namespace
{

using platform::testing::Scene;
using platform_model_test::Near;
using platform_model_test::WorldTest;
using zorv::Vector3d;

class SelectionSnapTest : public WorldTest
{
protected:
    Scene scene;
};

// Records the size of the selection each time it changes.
class RecordingSelectionHandler final : public zorv::ISelectionChangeEventHandler
{
public:
    // The size is read from the global selection and not from the arguments, so the recorded
    // values are right only if the event is raised after the selection has changed.
    void On(zorv::ISelectionChangeEventArgs* args) override
    {
        EXPECT_NE(args, nullptr);
        sizes.push_back(zorv::ISelection::Get()->GetGraphicsNodeReferences().size());
    }
    std::vector<std::size_t> sizes;
};

// Follows the selection through two elements, a null entry and empty, and checks the references as
// well as the number of events.
TEST_F(SelectionSnapTest, SelectNamesEachElementsFirstNodeAndRaisesTheEvent)
{
    RecordingSelectionHandler handler;
    zorv::ISelection* selection = zorv::ISelection::Get();
    // The handler is registered by address and lives on the stack, so it must be removed before
    // the test returns.
    selection->GetSelectionChangeEvent()->AddHandler(&handler);
    zorv::IElement* wall = scene.AddWall(Vector3d(), Vector3d(1000, 0, 0), 200.0);
    zorv::IElement* family = scene.AddFamily();

    Scene::Select({wall, family});
    // Selecting two elements at once raises one event, not one for each element.
    ASSERT_EQ(handler.sizes.size(), 1u);
    EXPECT_EQ(handler.sizes[0], 2u);
    const auto& references = selection->GetGraphicsNodeReferences();
    ASSERT_EQ(references.size(), 2u);
    EXPECT_EQ(references[0]->GetElementId(), wall->GetElementId());
    EXPECT_EQ(references[0]->GetGraphicsNode(), Scene::GetGraphicsNodes(wall).front());
    EXPECT_EQ(references[1]->GetElementId(), family->GetElementId());
    // The family has no graphics nodes, so its reference names the element and carries a null
    // node.
    EXPECT_EQ(references[1]->GetGraphicsNode(), nullptr);

    Scene::SelectNullEntry();
    ASSERT_EQ(selection->GetGraphicsNodeReferences().size(), 1u);
    // The list itself can hold a null entry, so readers must check the reference before asking for
    // its element.
    EXPECT_EQ(selection->GetGraphicsNodeReferences()[0], nullptr);
    Scene::ClearSelection();
    EXPECT_TRUE(selection->GetGraphicsNodeReferences().empty());
    EXPECT_EQ(handler.sizes, (std::vector<std::size_t>{2u, 1u, 0u}));

    selection->GetSelectionChangeEvent()->RemoveHandler(&handler);
    Scene::Select({wall});
    // Still three entries: the last selection was made after the handler was removed and is not
    // recorded.
    EXPECT_EQ(handler.sizes.size(), 3u);
}

// Checks what a snap on a wall refers to, and that a clone keeps working after its source is
// destroyed.
TEST_F(SelectionSnapTest, SnapsNameTheSnappedCurveNodeAndCloneIndependently)
{
    zorv::IElement* wall = scene.AddWall(Vector3d(), Vector3d(1000, 0, 0), 200.0);
    // The snap point (500, 0, 0) lies on the wall's line, while the context point (505, 3, 0) lies
    // beside it. The two are stored separately.
    zorv::OwnerPtr<zorv::ISnap> snap =
        Scene::MakeSnap(zorv::ISnap::OnCurve, Vector3d(500, 0, 0), Vector3d(505, 3, 0), wall, true);
    ASSERT_NE(snap, nullptr);
    EXPECT_EQ(snap->GetSnapType(), zorv::ISnap::OnCurve);
    EXPECT_TRUE(Near(snap->GetSnapPoint(), Vector3d(500, 0, 0)));
    ASSERT_NE(snap->GetSnapContext(), nullptr);
    EXPECT_TRUE(Near(snap->GetSnapContext()->GetPoint(), Vector3d(505, 3, 0)));
    ASSERT_EQ(snap->GetSnappedGraphicsNodeReference().size(), 1u);
    const zorv::IGraphicsNode* curveNode = Scene::GetGraphicsNodes(wall).front();
    // A wall also has face nodes; the snap names the curve node, which comes first.
    EXPECT_EQ(snap->GetSnappedGraphicsNodeReference()[0]->GetGraphicsNode(), curveNode);
    EXPECT_EQ(curveNode->GetNodeType(), zorv::IGraphicsNode::CurveNodeType);

    zorv::OwnerPtr<zorv::ISnap> copy = snap->Clone();
    // Once the source is reset this pointer dangles. It is used below only as an address, to show
    // that the clone made its own reference, and must not be dereferenced.
    const zorv::IGraphicsNodeReference* original = snap->GetSnappedGraphicsNodeReference()[0];
    snap.reset();
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetSnappedGraphicsNodeReference().size(), 1u);
    EXPECT_NE(copy->GetSnappedGraphicsNodeReference()[0], original);
    EXPECT_EQ(copy->GetSnappedGraphicsNodeReference()[0]->GetElementId(), wall->GetElementId());
    // The reference object is new, but it names the same node, which belongs to the wall and not
    // to the snap.
    EXPECT_EQ(copy->GetSnappedGraphicsNodeReference()[0]->GetGraphicsNode(), curveNode);
    EXPECT_TRUE(Near(copy->GetSnapContext()->GetPoint(), Vector3d(505, 3, 0)));
    EXPECT_EQ(copy->GetSnapType(), zorv::ISnap::OnCurve);

    // Without an element no node is named; without a context none is given; an element without curves is
    // named as a whole.
    zorv::OwnerPtr<zorv::ISnap> free =
        Scene::MakeSnap(zorv::ISnap::FreeInWorkPlane, Vector3d(1, 2, 0), nullptr, false);
    EXPECT_TRUE(free->GetSnappedGraphicsNodeReference().empty());
    EXPECT_EQ(free->GetSnapContext(), nullptr);
    EXPECT_EQ(free->Clone()->GetSnapContext(), nullptr);
    zorv::IElement* device = scene.AddDevice(Vector3d(5, 5, 0), Vector3d::UnitX);
    // No separate context point is passed here, and the context then repeats the snap point.
    zorv::OwnerPtr<zorv::ISnap> onDevice = Scene::MakeSnap(zorv::ISnap::EndPoint, Vector3d(5, 5, 0), device);
    ASSERT_EQ(onDevice->GetSnappedGraphicsNodeReference().size(), 1u);
    EXPECT_EQ(onDevice->GetSnappedGraphicsNodeReference()[0]->GetElementId(), device->GetElementId());
    EXPECT_EQ(onDevice->GetSnappedGraphicsNodeReference()[0]->GetGraphicsNode(), nullptr);
    EXPECT_TRUE(Near(onDevice->GetSnapContext()->GetPoint(), Vector3d(5, 5, 0)));
}

// The settings are one global object, so the pointer fetched at the start sees the later changes.
TEST_F(SelectionSnapTest, GlobalSnapSettingsAndTheirAvailability)
{
    zorv::ISnapSettings* settings = zorv::ISnapSettings::GetGlobalSnapSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->GetIncrementSnapEnabled());
    EXPECT_FALSE(settings->GetIncrementSnapDisabled());
    EXPECT_TRUE(settings->GetLengthIncrements().empty());

    // Enabled and disabled are two separate flags, and changing one is not shown to flip the
    // other: here both are passed. The increments keep the given order, 100 before 50.
    Scene::SetIncrementSnap(false, true, {100.0, 50.0});
    EXPECT_FALSE(settings->GetIncrementSnapEnabled());
    EXPECT_TRUE(settings->GetIncrementSnapDisabled());
    EXPECT_EQ(settings->GetLengthIncrements(), (std::vector<double>{100.0, 50.0}));

    zorv::ISnapSettings::SetGlobalSnapSettingsAvailable(false);
    // While the settings are unavailable the getter returns null, so callers must check it each
    // time.
    EXPECT_EQ(zorv::ISnapSettings::GetGlobalSnapSettings(), nullptr);
    zorv::ISnapSettings::SetGlobalSnapSettingsAvailable(true);
    // Making them available again brings back the same object, so the switch hides the settings
    // and does not recreate them.
    EXPECT_EQ(zorv::ISnapSettings::GetGlobalSnapSettings(), settings);
}

} // namespace
