// Grip points of temporary length dimensions: what a dragged grip may be dropped onto, the edge or face that
// a picked node stands for, and the rebinding of a dimension end that later rebuilds keep.

#include "InteractionTestSupport.h"

#include "driveobjects/QuilTemporaryDimensionInteractionInternalUtils.h"
#include "references/QuilTemporaryDimensionReferenceRelationshipManager.h"

#include "zorv/Graphics.h"
#include "zorv/Pick.h"

#include <utility>

namespace
{

using interactiontest::InteractionSceneTest;
using interactiontest::kEps;
using interactiontest::LengthAlong;
using interactiontest::Near;
using platform::testing::Scene;
using quil::ITemporaryDimensionGripPoint;
using quil::ITemporaryLengthDimension;
using quil::TemporaryDimensionInteractionInternalUtils;
using quil::TemporaryDimensionInteractionUtils;
using zorv::DebugMessageMgr;
using zorv::Vector3d;
namespace Categories = zorv::BuiltInCategoryUniIdentities;

// A grip point that the platform does not make: any type, reference, dimension id and document.
class FakeGripPoint final : public zorv::IElement, public ITemporaryDimensionGripPoint
{
public:
    // The reference is borrowed and not freed here, so it has to outlive the fake.
    // UpdateRefusalsLeaveTheDimensionAsItIs passes one that belongs to m_alongX.
    FakeGripPoint(zorv::IDocument* document, int type, const zorv::ElementId& dimensionId,
                  const quil::ITemporaryDimensionReference* reference)
        : m_pDocument(document), m_type(type), m_dimensionId(dimensionId), m_pReference(reference)
    {
    }

    const char* ObjectKind() const override { return zorv::IElement::ClassType(); }
    // Answers to the IElement class type alone; a query for another type gets null. The result
    // travels as a void pointer holding the address of the whole object, so IElement has to stay
    // the first base for a caller to read it back as an IElement.
    void* QueryObject(const char* classType) const override
    {
        return zorv::IsSameClassType(classType, zorv::IElement::ClassType())
                   ? const_cast<FakeGripPoint*>(this)
                   : nullptr;
    }
    // Every fake carries this same fixed id and none is added to the scene. The fakes therefore
    // suit calls that take the grip by pointer, such as UpdateTemporaryDimensionGripPoint, and not
    // the pick filter, which is given an element id.
    zorv::ElementId GetElementId() const override { return zorv::ElementId(424242); }
    zorv::IDocument* GetDocument() const override { return m_pDocument; }
    zorv::IElementBasicInformation* GetBasicInformation() override { return nullptr; }
    const zorv::IElementBasicInformation* GetBasicInformation() const override { return nullptr; }
    zorv::ElementId GetHostElementId() const override { return zorv::ElementId::InvalidID; }
    zorv::IElementPositionPoints* GetPositionPoints() override { return nullptr; }
    const zorv::IElementPositionPoints* GetPositionPoints() const override { return nullptr; }
    zorv::IElementPosition* GetElementPosition() override { return nullptr; }
    const zorv::IElementPosition* GetElementPosition() const override { return nullptr; }
    const zorv::IElementCutRelations* GetCutRelations() const override { return nullptr; }

    const quil::ITemporaryDimensionReference* GetReference() const override { return m_pReference; }
    // The id is handed back exactly as given, so a test can name an element that exists but is no
    // dimension and reach the check that comes after the grip itself has been accepted.
    zorv::ElementId GetDimensionId() const override { return m_dimensionId; }
    int GetGripPointType() const override { return m_type; }
    zorv::ElementId GetTargetElementId() const override { return zorv::ElementId::InvalidID; }
    bool Reset() override { return true; }
    int GetResetCount() const override { return 0; }

private:
    zorv::IDocument* m_pDocument;
    int m_type;
    zorv::ElementId m_dimensionId;
    const quil::ITemporaryDimensionReference* m_pReference;
};

// Builds a detached face node from a closed boundary of corner points. If the boundary makes no
// face, the result is an empty pointer, because the node is created from the dereferenced face.
// The caller owns the node until it moves it into an element with Scene::AddGraphicsNode.
zorv::OwnerPtr<zorv::IGraphicsNode> FaceNode(const std::vector<Vector3d>& boundary)
{
    zorv::OwnerPtr<zorv::IFace> face = zorv::IFace::Create(boundary);
    return face ? zorv::OwnerPtr<zorv::IGraphicsNode>(zorv::IGraphicsBRepFace::Create(*face))
                : zorv::OwnerPtr<zorv::IGraphicsNode>();
}

// Counterpart of FaceNode for a straight edge: an empty pointer comes back when the two points
// make no line, otherwise a detached curve node that the caller owns.
zorv::OwnerPtr<zorv::IGraphicsNode> EdgeNode(const Vector3d& start, const Vector3d& end)
{
    zorv::OwnerPtr<zorv::ILine3d> line = zorv::ILine3d::Create(start, end);
    return line ? zorv::OwnerPtr<zorv::IGraphicsNode>(zorv::IGraphicsCurve3d::Create(*line))
                : zorv::OwnerPtr<zorv::IGraphicsNode>();
}

// Walks the element's nodes in order and returns the match that follows `skip` earlier matches, or
// null if there are too few. With skip = 1 the first match compares 1 with 0 and lowers the
// counter, and the second compares 0 with 0 and is returned.
const zorv::IGraphicsNode* NodeOfType(const zorv::IElement* element, int type, int skip = 0)
{
    for (const zorv::IGraphicsNode* node : Scene::GetGraphicsNodes(element))
    {
        // The type test has to come first: short-circuiting keeps nodes of other types from using
        // up the counter.
        if (node->GetNodeType() == type && skip-- == 0)
        {
            return node;
        }
    }
    return nullptr;
}

// Both ends of a segment, in either order.
::testing::AssertionResult SegmentIs(const zorv::ICurve3d* curve, const Vector3d& a, const Vector3d& b)
{
    // Null is ruled out before the type query and the end points are read, so a test can hand over
    // the result of a failed lookup and get a readable failure instead of a crash.
    if (!curve)
    {
        return ::testing::AssertionFailure() << "no curve";
    }
    if (!zorv::Query<const zorv::ILine3d>(curve))
    {
        return ::testing::AssertionFailure() << "not a line";
    }
    const Vector3d s = curve->GetStartPoint();
    const Vector3d e = curve->GetEndPoint();
    // The direction of a cut or an edge is not part of what the tests promise, so start and end
    // may be swapped. Each end must match its own corner, which keeps a curve with both ends at
    // one point from passing.
    if ((Near(s, a, 1e-6) && Near(e, b, 1e-6)) || (Near(s, b, 1e-6) && Near(e, a, 1e-6)))
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << s.X << ", " << s.Y << ", " << s.Z << ") - (" << e.X << ", " << e.Y << ", " << e.Z << ")";
}

// A device at (1000, 1500) measured along x to a grid at x = 0 and along y to a grid at y = 0; a wall along
// y at x = -2000 (side faces at x = -2100 and -1900) and a wall along x at y = -2500, both farther away.
class GripPoints : public InteractionSceneTest
{
protected:
    // A fatal assertion here keeps the test body from running, so the tests use these members
    // without checking them again. The order matters: dimensions are built once the device, grids
    // and walls stand, and grips once the dimension along x is known.
    void SetUp() override
    {
        InteractionSceneTest::SetUp();
        m_device = m_scene->AddDevice(Vector3d(1000, 1500, 0), Vector3d::UnitX);
        m_gridX = m_scene->AddGrid(Vector3d(0, -3500, 0), Vector3d(0, 3500, 0));
        m_gridY = m_scene->AddGrid(Vector3d(-4500, 0, 0), Vector3d(4500, 0, 0));
        m_wallAlongY = m_scene->AddWall(Vector3d(-2000, -3000, 0), Vector3d(-2000, 3000, 0), 200.0);
        m_wallAlongX = m_scene->AddWall(Vector3d(-3000, -2500, 0), Vector3d(3000, -2500, 0), 200.0);
        m_drive = BuildDimensions(m_device, true, true);
        ASSERT_NE(m_drive, nullptr);
        m_alongX = LengthAlong(m_drive, ModelView(), Vector3d::UnitX);
        m_alongY = LengthAlong(m_drive, ModelView(), Vector3d::UnitY);
        ASSERT_NE(m_alongX, nullptr);
        ASSERT_NE(m_alongY, nullptr);
        // Later tests rely on this starting state: the dimension along x runs from the device at x
        // = 1000 to the grid at x = 0, so its value is 1000. The near face of the wall at x =
        // -1900 would give 2900, which makes a rebinding easy to tell from the default.
        ASSERT_EQ(m_alongX->GetOtherReference()->GetElementId(), m_gridX->GetElementId());
        ASSERT_NEAR(m_alongX->GetValue(), 1000.0, kEps);
        // Index 0 is the end at the measured element, read through GetTargetReference. Index 1 is
        // the far end, read through GetOtherReference. The update tests depend on this pairing.
        m_grip0 = ITemporaryDimensionGripPoint::Create(m_alongX, 0);
        m_grip1 = ITemporaryDimensionGripPoint::Create(m_alongX, 1);
        ASSERT_NE(m_grip0, nullptr);
        ASSERT_NE(m_grip1, nullptr);
        // Comes last so that whatever the setup reported is dropped and a test that expects no
        // warnings starts from an empty list.
        DebugMessageMgr::ClearWarnings();
    }

    // The filter gets the grip's id instead of the pointer, so it has to find the grip through the
    // document. A null grip is turned into the invalid id.
    zorv::OwnerPtr<zorv::IPickFilter> Filter(const zorv::IElement* grip) const
    {
        return TemporaryDimensionInteractionUtils::GetTemporaryDimensionGripPointPickFilter(
            Doc(), grip ? grip->GetElementId() : zorv::ElementId::InvalidID);
    }

    // `side` counts the wall's face nodes from 0. For m_wallAlongY side 1 is the face at x =
    // -1900, the one nearer the device; the expected values 2900 and x = -1900 further down depend
    // on that node order.
    const zorv::IGraphicsNode* WallFace(const zorv::IElement* wall, int side) const
    {
        return NodeOfType(wall, zorv::IGraphicsNode::BRepFaceNodeType, side);
    }

    // Takes the first curve node of the wall. For m_wallAlongY this is the centre line at x =
    // -2000 from y = -3000 to 3000, not an outline of a side face.
    const zorv::IGraphicsNode* WallEdge(const zorv::IElement* wall) const
    {
        return NodeOfType(wall, zorv::IGraphicsNode::CurveNodeType);
    }

    zorv::IElement* m_device = nullptr;
    zorv::IElement* m_gridX = nullptr;
    zorv::IElement* m_gridY = nullptr;
    zorv::IElement* m_wallAlongY = nullptr;
    zorv::IElement* m_wallAlongX = nullptr;
    quil::TemporaryDimensionDriveObjectBase* m_drive = nullptr;
    ITemporaryLengthDimension* m_alongX = nullptr;
    ITemporaryLengthDimension* m_alongY = nullptr;
    zorv::IElement* m_grip0 = nullptr;
    zorv::IElement* m_grip1 = nullptr;
};

// ---------------------------------------------------------------------------------------------------------------
// Pick filter

TEST_F(GripPoints, AllowElementByGripType)
{
    // Types 0 and 1 are the two ends of a dimension, so 2 yields a real grip element whose type
    // the filter does not know.
    zorv::IElement* grip2 = ITemporaryDimensionGripPoint::Create(m_alongX, 2);
    zorv::IElement* elevation =
        m_scene->AddPointElement(Categories::BICU_NEW_ELEVATION, Vector3d(0, 0, 0), Vector3d::UnitX);
    zorv::IElement* bare = m_scene->AddWall(Vector3d(3000, -3000, 0), Vector3d(3000, 3000, 0), 200.0);
    // Leaves a wall that is still found by its id but has no basic information, which separates
    // that refusal from the one for an id that finds nothing.
    Scene::RemoveBasicInformation(bare);
    DebugMessageMgr::ClearWarnings();

    struct Case
    {
        const char* name;
        zorv::IDocument* document;
        const zorv::IElement* grip;
        zorv::ElementId candidate;
        bool expected;
        const wchar_t* warning;
    };
    // Takes the dimension along y, so the refused candidate is a different dimension from the one
    // m_grip1 belongs to.
    const zorv::ElementId dimensionId = m_alongY->GetElementId();
    const Case cases[] = {
        {"first end: its element", Doc(), m_grip0, m_device->GetElementId(), true, nullptr},
        {"first end: a grid", Doc(), m_grip0, m_gridX->GetElementId(), false, nullptr},
        {"first end: a wall", Doc(), m_grip0, m_wallAlongY->GetElementId(), false, nullptr},
        {"second end: the first end's element", Doc(), m_grip1, m_device->GetElementId(), false, nullptr},
        {"second end: a wall", Doc(), m_grip1, m_wallAlongY->GetElementId(), true, nullptr},
        {"second end: a grid", Doc(), m_grip1, m_gridY->GetElementId(), true, nullptr},
        {"second end: a temporary dimension", Doc(), m_grip1, dimensionId, false, nullptr},
        {"second end: a grip point", Doc(), m_grip1, m_grip0->GetElementId(), false, nullptr},
        {"second end: an elevation", Doc(), m_grip1, elevation->GetElementId(), false, nullptr},
        {"second end: no such element", Doc(), m_grip1, zorv::ElementId(987654), false, L"pElement为空"},
        {"second end: no basic information", Doc(), m_grip1, bare->GetElementId(), false, L"pBasicInfo为空"},
        {"unknown grip type", Doc(), grip2, m_device->GetElementId(), false, L"未知的夹点类型"},
        {"no grip point", Doc(), m_device, m_device->GetElementId(), false, L"pGripPt为空"},
        {"no document", nullptr, m_grip0, m_device->GetElementId(), false, L"m_pDoc为空"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Cleared before the filter is made, so warnings from its creation would count as well.
        // Creating a filter with no document or with an id that is no grip still succeeds; the
        // refusal and its warning come when a candidate is tested.
        DebugMessageMgr::ClearWarnings();
        zorv::OwnerPtr<zorv::IPickFilter> filter =
            TemporaryDimensionInteractionUtils::GetTemporaryDimensionGripPointPickFilter(
                c.document, c.grip->GetElementId());
        ASSERT_TRUE(filter);
        EXPECT_EQ(filter->AllowElement(c.candidate), c.expected);
        // The whole list is compared, so a second warning fails the case too. The condition is
        // needed because a std::wstring must not be built from a null pointer; a null `warning`
        // stands for an empty list.
        EXPECT_EQ(DebugMessageMgr::GetWarningMessages(),
                  c.warning ? std::vector<std::wstring>{c.warning} : std::vector<std::wstring>{});
    }
}

TEST_F(GripPoints, AllowGraphicsNodeTakesEdgesAndFacesSquareToTheDimension)
{
    zorv::IElement* grip2 = ITemporaryDimensionGripPoint::Create(m_alongX, 2);
    zorv::IElement* holder = m_scene->AddWall(Vector3d(3000, -3000, 0), Vector3d(3000, 3000, 0), 200.0);
    // The corners rise from z = 0 at y = 2000 to z = 1000 at y = 3000, a slope of 45 degrees. The
    // wall is merely a host for this node and the hidden edge.
    const zorv::IGraphicsNode* sloped =
        Scene::AddGraphicsNode(holder, FaceNode({Vector3d(-3000, 2000, 0), Vector3d(-2000, 2000, 0),
                                                 Vector3d(-2000, 3000, 1000), Vector3d(-3000, 3000, 1000)}));
    zorv::OwnerPtr<zorv::IGraphicsNode> hiddenNode =
        EdgeNode(Vector3d(-1000, -1000, 0), Vector3d(-1000, 1000, 0));
    // Hidden before it is handed over, since the move leaves hiddenNode empty. The edge runs along
    // y at x = -1000, square to a dimension along x, so visibility is the one thing that sets it
    // apart from the accepted wall edge.
    hiddenNode->SetVisible(false);
    const zorv::IGraphicsNode* hidden = Scene::AddGraphicsNode(holder, std::move(hiddenNode));
    DebugMessageMgr::ClearWarnings();

    struct Case
    {
        const char* name;
        zorv::IDocument* document;
        const zorv::IElement* grip;
        const zorv::IElement* element;
        const zorv::IGraphicsNode* node;
        bool expected;
        const wchar_t* warning;
    };
    // The node check looks at direction, not at which element owns the node: the first end accepts
    // an edge of the wall here, although AllowElement refuses that wall for the same grip. An
    // unknown grip type is judged by direction too and raises no warning, unlike in AllowElement.
    const Case cases[] = {
        {"edge square to the dimension", Doc(), m_grip1, m_wallAlongY, WallEdge(m_wallAlongY), true, nullptr},
        {"edge along the dimension", Doc(), m_grip1, m_wallAlongX, WallEdge(m_wallAlongX), false, nullptr},
        {"upright face across the dimension", Doc(), m_grip1, m_wallAlongY, WallFace(m_wallAlongY, 1), true,
         nullptr},
        {"upright face along the dimension", Doc(), m_grip1, m_wallAlongX, WallFace(m_wallAlongX, 0), false,
         nullptr},
        {"sloped face", Doc(), m_grip1, holder, sloped, false, nullptr},
        {"hidden edge", Doc(), m_grip1, holder, hidden, false, nullptr},
        {"point node", Doc(), m_grip1, m_device, NodeOfType(m_device, zorv::IGraphicsNode::PointNodeType),
         false, nullptr},
        {"first end, square edge", Doc(), m_grip0, m_wallAlongY, WallEdge(m_wallAlongY), true, nullptr},
        {"unknown grip type, square edge", Doc(), grip2, m_wallAlongY, WallEdge(m_wallAlongY), true, nullptr},
        {"unknown grip type, edge along", Doc(), grip2, m_wallAlongX, WallEdge(m_wallAlongX), false, nullptr},
        {"no grip point", Doc(), m_device, m_wallAlongY, WallEdge(m_wallAlongY), false, L"pGripPt为空"},
        {"no document", nullptr, m_grip1, m_wallAlongY, WallEdge(m_wallAlongY), false, L"m_pDoc为空"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A null node would make a reference to the whole element, and a case that expects a
        // refusal could then pass for the wrong reason.
        ASSERT_NE(c.node, nullptr);
        DebugMessageMgr::ClearWarnings();
        zorv::OwnerPtr<zorv::IPickFilter> filter =
            TemporaryDimensionInteractionUtils::GetTemporaryDimensionGripPointPickFilter(
                c.document, c.grip->GetElementId());
        zorv::OwnerPtr<zorv::IGraphicsNodeReference> reference = Scene::MakeNodeReference(c.element, c.node);
        EXPECT_EQ(filter->AllowGraphicsNode(*reference), c.expected);
        EXPECT_EQ(DebugMessageMgr::GetWarningMessages(),
                  c.warning ? std::vector<std::wstring>{c.warning} : std::vector<std::wstring>{});
    }
}

// A pipe along y at x = 2500 measured to a grid at x = 3500: its dimensions count only the side they
// measure towards, so a second end behind the pipe is refused.
TEST_F(GripPoints, SecondEndOfASameDirectionDimensionStaysOnItsSide)
{
    zorv::IElement* pipe = m_scene->AddPipe(Vector3d(2500, 2000, 0), Vector3d(2500, 3500, 0));
    zorv::IElement* grid = m_scene->AddGrid(Vector3d(3500, 1800, 0), Vector3d(3500, 3800, 0));
    zorv::IElement* ahead = m_scene->AddWall(Vector3d(4500, 1800, 0), Vector3d(4500, 3800, 0), 200.0);
    zorv::IElement* behind = m_scene->AddWall(Vector3d(1800, 1800, 0), Vector3d(1800, 3800, 0), 200.0);
    // The pipe gets several possible dimensions, so the loop below picks the one whose far end is
    // the grid at x = 3500, by element id. Its length along x is 3500 - 2500 = 1000, measured
    // towards positive x.
    quil::TemporaryDimensionDriveObjectBase* drive = BuildDimensions(pipe, false, true);
    ITemporaryLengthDimension* toGrid = nullptr;
    for (ITemporaryLengthDimension* length :
         interactiontest::DimensionsOfKind<ITemporaryLengthDimension>(drive))
    {
        // A dimension may lack a far reference, so it is tested for null before its id is read.
        if (length->GetOtherReference() &&
            length->GetOtherReference()->GetElementId() == grid->GetElementId())
        {
            toGrid = length;
        }
    }
    ASSERT_NE(toGrid, nullptr);
    // The cases below say something about the side rule only if this dimension has it, so the flag
    // is checked as a precondition.
    ASSERT_TRUE(toGrid->IsSameDirectionOnly());
    zorv::IElement* grip1 = ITemporaryDimensionGripPoint::Create(toGrid, 1);
    zorv::IElement* grip0 = ITemporaryDimensionGripPoint::Create(toGrid, 0);
    DebugMessageMgr::ClearWarnings();

    struct Case
    {
        const char* name;
        const zorv::IElement* grip;
        const zorv::IElement* wall;
        bool expected;
    };
    // Seen from the pipe at x = 2500, the wall at 4500 lies on the same side as the grid at 3500,
    // and the wall at 1800 lies on the opposite side. The first end accepts that same wall edge,
    // so the rule binds the second end and not the edge.
    const Case cases[] = {
        {"second end, ahead", grip1, ahead, true},
        {"second end, behind", grip1, behind, false},
        {"first end, behind", grip0, behind, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        zorv::OwnerPtr<zorv::IPickFilter> filter = Filter(c.grip);
        EXPECT_EQ(filter->AllowGraphicsNode(*Scene::MakeNodeReference(c.wall, WallEdge(c.wall))), c.expected);
    }
    // Without the same-direction rule the device's second end takes an edge on either side.
    EXPECT_TRUE(Filter(m_grip1)->AllowGraphicsNode(*Scene::MakeNodeReference(behind, WallEdge(behind))));
    // The warnings were last cleared before the loop, so this covers all the cases and the device
    // check together: a refusal for the wrong side is silent.
    EXPECT_TRUE(DebugMessageMgr::GetWarnings().empty());
}

TEST_F(GripPoints, PickTargetOptions)
{
    zorv::OwnerPtr<zorv::IPickTarget> target =
        TemporaryDimensionInteractionUtils::GetTemporaryDimensionGripPointPickTarget();
    ASSERT_TRUE(target);
    EXPECT_EQ(target->GetEnabledTargets(), "ADC");

    // The filter has to write the same set into a target it is handed as the ready-made pick
    // target holds, so both ways of setting up a pick enable the same things. A null target is
    // tolerated and still answers true.
    zorv::OwnerPtr<zorv::IPickFilter> filter = Filter(m_grip1);
    zorv::OwnerPtr<zorv::IPickTarget> fresh = zorv::IPickTarget::Create();
    EXPECT_TRUE(filter->SetPickTargetOption(fresh.get()));
    EXPECT_EQ(fresh->GetEnabledTargets(), "ADC");
    EXPECT_TRUE(filter->SetPickTargetOption(nullptr));
}

// ---------------------------------------------------------------------------------------------------------------
// Curves of picked nodes

TEST_F(GripPoints, UprightFaceGivesItsCutWithTheWorkPlane)
{
    // A face in the plane y = 500, x from 0 to 2000, z from -1000 to 1000.
    zorv::IElement* holder = m_scene->AddWall(Vector3d(3000, -3000, 0), Vector3d(3000, 3000, 0), 200.0);
    const zorv::IGraphicsNode* face =
        Scene::AddGraphicsNode(holder, FaceNode({Vector3d(0, 500, -1000), Vector3d(2000, 500, -1000),
                                                 Vector3d(2000, 500, 1000), Vector3d(0, 500, 1000)}));
    // This face slopes at 45 degrees and does cross z = 0, along y = 500 from x = 0 to 1000. It
    // still has to give no line, so being upright is required in addition to meeting the work
    // plane.
    const zorv::IGraphicsNode* sloped =
        Scene::AddGraphicsNode(holder, FaceNode({Vector3d(0, 0, -500), Vector3d(1000, 0, -500),
                                                 Vector3d(1000, 1000, 500), Vector3d(0, 1000, 500)}));
    // Lifting the face by 400 moves its z range from -1000..1000 to -600..1400. It still crosses z
    // = 0, so the cut keeps the same end points as without the placement.
    const zorv::Matrix4d raised = zorv::Matrix4d::Translation(Vector3d(0, 0, 400));
    // Turns the face by 30 degrees about an axis along y through its centre, so it stays in the
    // plane y = 500 and remains upright while its sides lean.
    const zorv::Matrix4d tilted =
        zorv::Matrix4d::Rotation(Vector3d(1000, 500, 0), Vector3d::UnitY, 0.5235987755982988);
    // Half the length of the cut through the turned face. The cut leaves through the leaning
    // sides, 1000 from the centre in the face's own direction, so 1000 / cos 30° is about 1154.7.
    // There it is 1000 * tan 30°, about 577, from the middle of the side, within the half height
    // of 1000. The ends are therefore near x = -154.7 and 2154.7.
    const double reach = 1000.0 / std::cos(0.5235987755982988);
    DebugMessageMgr::ClearWarnings();

    struct Case
    {
        const char* name;
        const zorv::IElement* element;
        const zorv::IGraphicsNode* node;
        const zorv::Matrix4d* transform;
        bool hasLine;
        Vector3d a;
        Vector3d b;
    };
    const Case cases[] = {
        {"wall side face", m_wallAlongY, WallFace(m_wallAlongY, 1), nullptr, true, Vector3d(-1900, -3000, 0),
         Vector3d(-1900, 3000, 0)},
        {"face", holder, face, nullptr, true, Vector3d(0, 500, 0), Vector3d(2000, 500, 0)},
        {"face raised by its placement", holder, face, &raised, true, Vector3d(0, 500, 0),
         Vector3d(2000, 500, 0)},
        {"face turned in its plane by its placement", holder, face, &tilted, true,
         Vector3d(1000 - reach, 500, 0), Vector3d(1000 + reach, 500, 0)},
        {"sloped face", holder, sloped, nullptr, false, Vector3d(), Vector3d()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The node's geometry is in its own position and the transform in the reference places it,
        // so the face must be placed before it is cut. Cutting first and moving the line
        // afterwards would lift the raised case to z = 400.
        zorv::OwnerPtr<zorv::ICurve3d> curve =
            TemporaryDimensionInteractionInternalUtils::GetCurve3dByGNodeReference(
                Doc(), Scene::MakeNodeReference(c.element, c.node, c.transform).get());
        if (c.hasLine)
        {
            EXPECT_TRUE(SegmentIs(curve.get(), c.a, c.b));
        }
        else
        {
            // A sloped face is an ordinary refusal: no curve comes back, and the check after the
            // loop shows that no warning does either.
            EXPECT_FALSE(curve);
        }
    }
    EXPECT_TRUE(DebugMessageMgr::GetWarnings().empty());
}

TEST_F(GripPoints, EdgeIsPlacedByTheReferenceTransform)
{
    // The edge at x = -2000 has to come back at -2000 + 100 = -1900. The result must be a separate
    // curve, because transforming the node's own geometry would displace the wall's graphics.
    const zorv::Matrix4d shift = zorv::Matrix4d::Translation(Vector3d(100, 0, 0));
    zorv::OwnerPtr<zorv::ICurve3d> curve =
        TemporaryDimensionInteractionInternalUtils::GetCurve3dByGNodeReference(
            Doc(), Scene::MakeNodeReference(m_wallAlongY, WallEdge(m_wallAlongY), &shift).get());
    EXPECT_TRUE(SegmentIs(curve.get(), Vector3d(-1900, -3000, 0), Vector3d(-1900, 3000, 0)));
    // The node itself stays where it is.
    EXPECT_TRUE(SegmentIs(zorv::Query<const zorv::IGraphicsCurve3d>(WallEdge(m_wallAlongY))->GetGeometry(),
                          Vector3d(-2000, -3000, 0), Vector3d(-2000, 3000, 0)));
}

TEST_F(GripPoints, CurveOfANodeReferenceRefusals)
{
    const zorv::IGraphicsNode* face = WallFace(m_wallAlongY, 1);
    zorv::OwnerPtr<zorv::IGraphicsNodeReference> faceReference = Scene::MakeNodeReference(m_wallAlongY, face);
    zorv::OwnerPtr<zorv::IGraphicsNodeReference> pointReference =
        Scene::MakeNodeReference(m_device, NodeOfType(m_device, zorv::IGraphicsNode::PointNodeType));
    // A null node makes a reference that names the wall as a whole, which gives an element but
    // nothing to derive a curve from.
    zorv::OwnerPtr<zorv::IGraphicsNodeReference> wholeElement =
        Scene::MakeNodeReference(m_wallAlongY, nullptr);

    struct Case
    {
        const char* name;
        zorv::IDocument* document;
        const zorv::IGraphicsNodeReference* reference;
        bool withoutView;
        const wchar_t* warning;
    };
    // The first three cases fail at the inputs, one step further each time. A point node gets past
    // them and fails as a node that is neither a face nor a curve. The last uses a face that does
    // give a line elsewhere, so the absent view, which supplies the work plane, is the sole cause.
    const Case cases[] = {
        {"no document", nullptr, faceReference.get(), false, L"pDoc为空"},
        {"no node reference", Doc(), nullptr, false, L"pickNodeReference为空"},
        {"no node", Doc(), wholeElement.get(), false, L"pickNode为空"},
        {"point node", Doc(), pointReference.get(), false, L"opGCurve3d为空"},
        {"face without a current view", Doc(), faceReference.get(), true, L"空指针pUiView"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Set anew for each case, so a case without a view does not affect the next one.
        m_scene->SetCurrentView(c.withoutView ? nullptr : m_view);
        DebugMessageMgr::ClearWarnings();
        EXPECT_FALSE(
            TemporaryDimensionInteractionInternalUtils::GetCurve3dByGNodeReference(c.document, c.reference));
        EXPECT_EQ(DebugMessageMgr::GetWarningMessages(), std::vector<std::wstring>{c.warning});
    }
    // Gives the scene its view back for whatever runs after the loop. The checks in the loop are
    // non-fatal, so this line is reached even when a case fails.
    m_scene->SetCurrentView(m_view);
}

TEST_F(GripPoints, ConvertReferenceTakesEdgesAndFaces)
{
    // The original reference points at the grid, so the wall's id on the converted reference below
    // can come only from the picked node.
    const quil::ITemporaryDimensionReference* original = m_alongX->GetOtherReference();
    zorv::OwnerPtr<zorv::IGraphicsNodeReference> edge =
        Scene::MakeNodeReference(m_wallAlongY, WallEdge(m_wallAlongY));
    zorv::OwnerPtr<zorv::IGraphicsNodeReference> face =
        Scene::MakeNodeReference(m_wallAlongY, WallFace(m_wallAlongY, 0));
    for (const zorv::IGraphicsNodeReference* picked : {edge.get(), face.get()})
    {
        zorv::OwnerPtr<quil::ITemporaryDimensionReference> converted =
            TemporaryDimensionInteractionInternalUtils::ConvertReference(Doc(), original, picked);
        const auto* nodeReference =
            zorv::Query<const quil::ITemporaryDimensionGraphicsNodeReference>(converted.get());
        ASSERT_NE(nodeReference, nullptr);
        ASSERT_NE(nodeReference->GetGraphicsNodeReference(), nullptr);
        // The converted reference needs its own node reference, since the picked one belongs to
        // the caller and may go away after the pick. The graphics node behind it is shared, as the
        // next check shows.
        EXPECT_NE(nodeReference->GetGraphicsNodeReference(), picked);
        EXPECT_EQ(nodeReference->GetGraphicsNodeReference()->GetGraphicsNode(), picked->GetGraphicsNode());
        EXPECT_EQ(converted->GetElementId(), m_wallAlongY->GetElementId());
    }
    EXPECT_TRUE(DebugMessageMgr::GetWarnings().empty());

    zorv::OwnerPtr<zorv::IGraphicsNodeReference> point =
        Scene::MakeNodeReference(m_device, NodeOfType(m_device, zorv::IGraphicsNode::PointNodeType));
    zorv::OwnerPtr<zorv::IGraphicsNodeReference> wholeElement =
        Scene::MakeNodeReference(m_wallAlongY, nullptr);
    struct Case
    {
        const char* name;
        zorv::IDocument* document;
        const quil::ITemporaryDimensionReference* original;
        const zorv::IGraphicsNodeReference* picked;
        const wchar_t* warning;
    };
    // A point node is refused without a warning here. UpdateTemporaryDimensionGripPoint is the one
    // that reports it, as "opNewRef is null". The other refusals name the input that was null.
    const Case cases[] = {
        {"point node", Doc(), original, point.get(), nullptr},
        {"no document", nullptr, original, edge.get(), L"pDoc为空"},
        {"no original reference", Doc(), nullptr, edge.get(), L"originalRef为空"},
        {"no node reference", Doc(), original, nullptr, L"pickNodeReference为空"},
        {"no node", Doc(), original, wholeElement.get(), L"pGraphicsNode为空"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DebugMessageMgr::ClearWarnings();
        EXPECT_FALSE(
            TemporaryDimensionInteractionInternalUtils::ConvertReference(c.document, c.original, c.picked));
        EXPECT_EQ(DebugMessageMgr::GetWarningMessages(),
                  c.warning ? std::vector<std::wstring>{c.warning} : std::vector<std::wstring>{});
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Update and reset

// The record of the element's dimension along the view's x axis.
const quil::TemporaryDimensionReferenceRelation* RelationOf(const zorv::IElement* element)
{
    // Stays null when nothing matches, and the last match wins when several do. The direction may
    // point either way along x. The document's runtime id is compared as well, because an element
    // id by itself does not tell documents apart.
    const quil::TemporaryDimensionReferenceRelation* found = nullptr;
    for (const quil::TemporaryDimensionReferenceRelation& relation :
         quil::TemporaryDimensionReferenceRelationshipManager::Get()->GetRelations())
    {
        if (relation.GetElementId() == element->GetElementId() &&
            zorv::Vector3dUtils::IsParallel(relation.m_refDirection, Vector3d::UnitX) &&
            relation.m_documentId == element->GetDocument()->GetRuntimeId())
        {
            found = &relation;
        }
    }
    return found;
}

TEST_F(GripPoints, SecondEndRebindsToAPickedFaceThatRebuildsKeep)
{
    // Side 1 is the face at x = -1900, so the expected length is 1000 - (-1900) = 2900. Both
    // filter checks run first, as in a real pick, to show that the update is fed something the
    // filter lets through.
    zorv::OwnerPtr<zorv::IGraphicsNodeReference> picked =
        Scene::MakeNodeReference(m_wallAlongY, WallFace(m_wallAlongY, 1));
    ASSERT_TRUE(Filter(m_grip1)->AllowElement(m_wallAlongY->GetElementId()));
    ASSERT_TRUE(Filter(m_grip1)->AllowGraphicsNode(*picked));

    EXPECT_TRUE(TemporaryDimensionInteractionUtils::UpdateTemporaryDimensionGripPoint(m_grip1, picked.get()));

    const quil::ITemporaryDimensionReference* other = m_alongX->GetOtherReference();
    ASSERT_NE(zorv::Query<const quil::ITemporaryDimensionGraphicsNodeReference>(other), nullptr);
    EXPECT_EQ(other->GetElementId(), m_wallAlongY->GetElementId());
    // The new reference has to carry the id of the dimension it now serves, while the end at the
    // device stays as it was.
    EXPECT_EQ(other->GetDimensionId(), m_alongX->GetElementId());
    EXPECT_EQ(m_alongX->GetTargetReference()->GetElementId(), m_device->GetElementId());
    EXPECT_NEAR(m_alongX->GetValue(), 2900.0, kEps);
    // The change is also kept in the relationship manager, outside the dimension. Just the far end
    // is recorded as modified; the end at the device stays null, so a rebuild goes on choosing it
    // by itself.
    const quil::TemporaryDimensionReferenceRelation* relation = RelationOf(m_device);
    ASSERT_NE(relation, nullptr);
    ASSERT_NE(relation->GetModifiedOtherReference(), nullptr);
    EXPECT_EQ(relation->GetModifiedOtherReference()->GetElementId(), m_wallAlongY->GetElementId());
    EXPECT_EQ(relation->GetModifiedSelfReference(), nullptr);

    // Without the record a rebuild would go back to the nearer grid and a length of 1000. The
    // dimension is looked up again by direction afterwards, since a rebuild may replace the object
    // m_alongX points to.
    ASSERT_TRUE(RebuildReferenceDimensions(m_drive));
    ITemporaryLengthDimension* rebuilt = LengthAlong(m_drive, ModelView(), Vector3d::UnitX);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->GetOtherReference()->GetElementId(), m_wallAlongY->GetElementId());
    EXPECT_NEAR(rebuilt->GetValue(), 2900.0, kEps);
}

// A face of the device itself, parallel to its own reference and 100 ahead of it.
TEST_F(GripPoints, FirstEndRebindsToAParallelFaceOfItsElement)
{
    // An upright face at x = 1100 that crosses z = 0 and lies across the dimension. It is added to
    // the device because the first end accepts no element but its own. The length grows to 1100 -
    // 0 = 1100.
    const zorv::IGraphicsNode* face =
        Scene::AddGraphicsNode(m_device, FaceNode({Vector3d(1100, 1000, -500), Vector3d(1100, 2000, -500),
                                                   Vector3d(1100, 2000, 500), Vector3d(1100, 1000, 500)}));
    zorv::OwnerPtr<zorv::IGraphicsNodeReference> picked = Scene::MakeNodeReference(m_device, face);
    ASSERT_TRUE(Filter(m_grip0)->AllowElement(m_device->GetElementId()));
    ASSERT_TRUE(Filter(m_grip0)->AllowGraphicsNode(*picked));

    EXPECT_TRUE(TemporaryDimensionInteractionUtils::UpdateTemporaryDimensionGripPoint(m_grip0, picked.get()));

    const quil::ITemporaryDimensionReference* target = m_alongX->GetTargetReference();
    ASSERT_NE(zorv::Query<const quil::ITemporaryDimensionGraphicsNodeReference>(target), nullptr);
    EXPECT_EQ(target->GetElementId(), m_device->GetElementId());
    EXPECT_EQ(target->GetDimensionId(), m_alongX->GetElementId());
    EXPECT_EQ(m_alongX->GetOtherReference()->GetElementId(), m_gridX->GetElementId());
    EXPECT_NEAR(m_alongX->GetValue(), 1100.0, kEps);
    // Mirror image of the second-end test: the record now holds the modified end at the device and
    // leaves the far end null, so the two ends are kept independently.
    const quil::TemporaryDimensionReferenceRelation* relation = RelationOf(m_device);
    ASSERT_NE(relation, nullptr);
    ASSERT_NE(relation->GetModifiedSelfReference(), nullptr);
    EXPECT_EQ(relation->GetModifiedOtherReference(), nullptr);

    ASSERT_TRUE(RebuildReferenceDimensions(m_drive));
    ITemporaryLengthDimension* rebuilt = LengthAlong(m_drive, ModelView(), Vector3d::UnitX);
    ASSERT_NE(rebuilt, nullptr);
    // The element id cannot prove anything here, since the default reference and the picked face
    // both belong to the device. The kind of reference and the length of 1100 instead of 1000 show
    // that the face survived the rebuild.
    EXPECT_NE(
        zorv::Query<const quil::ITemporaryDimensionGraphicsNodeReference>(rebuilt->GetTargetReference()),
        nullptr);
    EXPECT_EQ(rebuilt->GetOtherReference()->GetElementId(), m_gridX->GetElementId());
    EXPECT_NEAR(rebuilt->GetValue(), 1100.0, kEps);
}

TEST_F(GripPoints, UpdateRefusalsLeaveTheDimensionAsItIs)
{
    zorv::OwnerPtr<zorv::IGraphicsNodeReference> face =
        Scene::MakeNodeReference(m_wallAlongY, WallFace(m_wallAlongY, 1));
    zorv::OwnerPtr<zorv::IGraphicsNodeReference> point =
        Scene::MakeNodeReference(m_device, NodeOfType(m_device, zorv::IGraphicsNode::PointNodeType));
    // Both pointers are kept so that the loop can compare identity: a refused update must not even
    // swap a reference for an equal one.
    const quil::ITemporaryDimensionReference* otherBefore = m_alongX->GetOtherReference();
    const quil::ITemporaryDimensionReference* targetBefore = m_alongX->GetTargetReference();
    // Each fake differs from a usable second-end grip in one respect, so it fails at one
    // particular step: no document, an id that belongs to the device instead of a dimension, or a
    // type that is neither 0 nor 1.
    FakeGripPoint noDocument(nullptr, 1, m_alongX->GetElementId(), otherBefore);
    FakeGripPoint noDimension(Doc(), 1, m_device->GetElementId(), otherBefore);
    FakeGripPoint unknownType(Doc(), 2, m_alongX->GetElementId(), otherBefore);

    // A grip of a dimension that is gone has no reference.
    zorv::IElement* pipe = m_scene->AddPipe(Vector3d(-1000, 5000, 0), Vector3d(1000, 5000, 0));
    ITemporaryLengthDimension* doomed = ITemporaryLengthDimension::Create(
        ModelView(), quil::ITemporaryDimensionPositioningReference::Create(pipe, 4, 1.0),
        quil::ITemporaryDimensionPositioningReference::Create(pipe, 4, 0.0), 10.0, 1, pipe->GetElementId(),
        true);
    ASSERT_NE(doomed, nullptr);
    // The grip has to be made while its dimension still exists. Deleting the dimension afterwards
    // leaves a grip element that can be passed in but no longer leads to a reference.
    zorv::IElement* orphan = ITemporaryDimensionGripPoint::Create(doomed, 1);
    m_scene->DeleteElement(doomed->GetElementId());

    struct Case
    {
        const char* name;
        zorv::IElement* grip;
        const zorv::IGraphicsNodeReference* picked;
        const wchar_t* warning;
    };
    const Case cases[] = {
        {"no grip", nullptr, face.get(), L"pGripPt为空"},
        {"no node reference", m_grip1, nullptr, L"pickNodeReference为空"},
        {"no document", &noDocument, face.get(), L"pDoc为空"},
        {"no grip point", m_device, face.get(), L"pOrginalGripPt为空"},
        {"no reference", orphan, face.get(), L"pOriginalRef为空"},
        {"point node", m_grip1, point.get(), L"opNewRef is null"},
        {"no dimension", &noDimension, face.get(), L"pDimension为空"},
        {"unknown grip type", &unknownType, face.get(), L"未知的临时尺寸夹点类型"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DebugMessageMgr::ClearWarnings();
        EXPECT_FALSE(TemporaryDimensionInteractionUtils::UpdateTemporaryDimensionGripPoint(c.grip, c.picked));
        EXPECT_EQ(DebugMessageMgr::GetWarningMessages(), std::vector<std::wstring>{c.warning});
        // Checked after every case, so a step that changed the dimension before a later check
        // failed would show up here. The value must still be the 1000 from SetUp.
        EXPECT_EQ(m_alongX->GetOtherReference(), otherBefore);
        EXPECT_EQ(m_alongX->GetTargetReference(), targetBefore);
        EXPECT_NEAR(m_alongX->GetValue(), 1000.0, kEps);
    }
}

TEST_F(GripPoints, ResetOnlyGripPoints)
{
    // The call has to reach the grip's own Reset, which the count of 1 confirms; the return value
    // alone would not.
    EXPECT_TRUE(TemporaryDimensionInteractionUtils::ResetTemporaryDimensionGripPoint(m_grip1));
    EXPECT_EQ(
        quil::QuilTemporaryDimensionCommonUtils::CastToTemporaryDimensionGripPoint(m_grip1)->GetResetCount(),
        1);
    EXPECT_FALSE(TemporaryDimensionInteractionUtils::ResetTemporaryDimensionGripPoint(m_device));
    EXPECT_FALSE(TemporaryDimensionInteractionUtils::ResetTemporaryDimensionGripPoint(nullptr));
    // Being handed an ordinary element or null is answered with false and no warning, unlike
    // UpdateTemporaryDimensionGripPoint, which reports both.
    EXPECT_TRUE(DebugMessageMgr::GetWarnings().empty());
}

} // namespace
