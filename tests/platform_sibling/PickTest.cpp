// Picking in the in-memory host: node references, pick targets, the rectangle picker and the pick of linked
// walls' side faces along a ray.

#include "SiblingTestSupport.h"

#include "brask/Brask.h"
#include "zorv/Graphics.h"
#include "zorv/Pick.h"

#include <set>
#include <vector>

namespace
{

using platform::testing::Scene;
using sibling_test::NearVector;
using zorv::ElementId;
using zorv::Vector3d;

// Records how the picker consults it; refuses the elements and node types it is told to.
class RecordingFilter final : public zorv::IPickFilter
{
public:
    // Refused ids are logged as well, so a test sees which elements reached the filter and in what
    // order. The log is not cleared between picks, and a filter used for two picks holds the ids
    // of both.
    bool AllowElement(const ElementId& id) override
    {
        askedElements.push_back(id);
        return refusedElements.count(id) == 0;
    }
    // The question is counted before it is answered, so refused nodes are part of askedNodes. A
    // reference without a node is allowed, because there is no type to compare.
    bool AllowGraphicsNode(const zorv::IGraphicsNodeReference& nodeReference) override
    {
        ++askedNodes;
        const zorv::IGraphicsNode* node = nodeReference.GetGraphicsNode();
        return !(node && node->GetNodeType() == refusedNodeType);
    }
    // The count rises even when no target is passed, and the answer is true either way, so this
    // call does not stop a pick.
    bool SetPickTargetOption(zorv::IPickTarget* target) override
    {
        ++targetOptions;
        if (target)
        {
            target->EnableTargetA();
        }
        return true;
    }

    std::vector<ElementId> askedElements;
    std::set<ElementId> refusedElements;
    // With the default of -1 both curve and face nodes get through, as the count of five asked and
    // five kept nodes in the rectangle test shows.
    int refusedNodeType = -1;
    int askedNodes = 0;
    int targetOptions = 0;
};

class PickTest : public sibling_test::PlanSceneTest
{
protected:
    // A rectangle pick over [-1000, 5000] x [-1000, 3000] of the plan, corners given second first.
    zorv::OwnerPtr<zorv::IPickResult> PickPlan(zorv::IPickFilter* filter)
    {
        zorv::OwnerPtr<zorv::IRectPickContext> context = zorv::IRectPickContext::Create();
        context->SetDocument(Document());
        // The frame sits at the centre of the rectangle: (-1000 + 5000) / 2 = 2000 and (-1000 +
        // 3000) / 2 = 1000.
        const zorv::Coordinate3d frame(Vector3d(2000.0, 1000.0, 0.0), Vector3d(1.0, 0.0, 0.0),
                                       Vector3d(0.0, 1.0, 0.0));
        // The corners are world positions, not frame coordinates. The first has the larger x but
        // the smaller y, so a picker that took one corner as the minimum and the other as the
        // maximum without sorting each axis would find nothing.
        context->SetRectangle(Vector3d(5000.0, -1000.0, -500.0), Vector3d(-1000.0, 3000.0, 500.0), frame);
        context->SetPickOption(true);
        // The filter is passed as a plain pointer and stays with the caller, who reads its records
        // after the pick.
        context->SetPickFilter(filter);
        return zorv::IPicker::PickByRectangle(context.get());
    }

    // Gives one id for each node reference, not for each element, so an element picked by three
    // nodes appears three times in a row. Only the first pick is read. An empty result gives an
    // empty list, and a null reference shows up as InvalidID instead of being skipped.
    static std::vector<ElementId> PickedIds(const zorv::IPickResult& result)
    {
        std::vector<ElementId> ids;
        if (const zorv::IPick* pick = result.GetFirstPick())
        {
            for (const auto& reference : pick->GetGraphicsNodeReferences())
            {
                ids.push_back(reference ? reference->GetElementId() : ElementId::InvalidID);
            }
        }
        return ids;
    }
};

TEST_F(PickTest, NodeReferencesNameAnElementAndANode)
{
    zorv::IElement* pipe = m_scene->AddPipe(Vector3d::Zero, Vector3d(1000.0, 0.0, 0.0));
    const zorv::IGraphicsNode* edge = Scene::GetGraphicsNodes(pipe).front();

    // A reference created without arguments is an object in its own right, but it is invalid and
    // names no element until it is filled.
    zorv::OwnerPtr<zorv::IGraphicsNodeReference> empty = zorv::IGraphicsNodeReference::Create();
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->IsValid());
    EXPECT_EQ(empty->GetElementId(), ElementId::InvalidID);

    // Without a transform the reference is valid and returns the edge, yet its node-and-transform
    // record stays empty. The record is therefore no substitute for GetGraphicsNode.
    zorv::OwnerPtr<zorv::IGraphicsNodeReference> plain =
        zorv::IGraphicsNodeReference::Create(pipe->GetElementId(), edge);
    EXPECT_TRUE(plain->IsValid());
    EXPECT_EQ(plain->GetGraphicsNode(), edge);
    EXPECT_EQ(plain->GetNodeAndTransform().m_wpGraphicsNode.Get(), nullptr);
    EXPECT_FALSE(plain->GetNodeAndTransform().m_opTransform);
    // An element id alone does not make a reference valid; the node is needed too.
    EXPECT_FALSE(zorv::IGraphicsNodeReference::Create(pipe->GetElementId(), nullptr)->IsValid());

    const zorv::Matrix4d shift = zorv::Matrix4d::Translation(Vector3d(0.0, 5.0, 0.0));
    zorv::OwnerPtr<zorv::IGraphicsNodeReference> placed =
        zorv::IGraphicsNodeReference::Create(pipe->GetElementId(), edge, &shift);
    // The record is read from the clone, so this checks in one go that a transform fills the
    // record and that cloning carries it along. The shift takes the zero point to (0, 5, 0).
    zorv::OwnerPtr<zorv::IGraphicsNodeReference> copy = placed->Clone();
    zorv::GraphicsNodeAndTransform record = copy->GetNodeAndTransform();
    EXPECT_EQ(record.m_wpGraphicsNode.Get(), edge);
    ASSERT_TRUE(record.m_opTransform);
    EXPECT_TRUE(NearVector(record.m_opTransform->TransformPoint(Vector3d::Zero), Vector3d(0.0, 5.0, 0.0)));

    // A node rebuilt by a change of the element's position expires the references to it.
    zorv::IElementPositionPoints* points = pipe->GetPositionPoints();
    ASSERT_NE(points, nullptr);
    // Moving the second end from x = 1000 to x = 2000 rebuilds the pipe's nodes. From here on the
    // raw edge pointer is not used again; the reference reports the loss by returning null.
    ASSERT_TRUE(points->SetPoint(1, Vector3d(2000.0, 0.0, 0.0)));
    EXPECT_FALSE(plain->IsValid());
    EXPECT_EQ(plain->GetGraphicsNode(), nullptr);
}

TEST_F(PickTest, PickTargetRecordsItsSwitchesInOrder)
{
    zorv::OwnerPtr<zorv::IPickTarget> target = zorv::IPickTarget::Create();
    ASSERT_TRUE(target);
    target->EnableTargetA();
    target->EnableTargetD();
    target->EnableTargetC();
    // The string follows the order of the calls. A sorted record would read ACD.
    EXPECT_EQ(target->GetEnabledTargets(), "ADC");
}

TEST_F(PickTest, RectangleGivesOnePickOfTheAcceptedVisibleElementsInIdOrder)
{
    zorv::IElement* pipe = m_scene->AddPipe(Vector3d(0.0, 0.0, 0.0), Vector3d(1000.0, 0.0, 0.0));
    // Runs from x = 4000 to x = 9000 and crosses the rectangle's edge at x = 5000, so touching the
    // rectangle is enough and full containment is not required.
    zorv::IElement* partlyInside =
        m_scene->AddPipe(Vector3d(4000.0, 2000.0, 0.0), Vector3d(9000.0, 2000.0, 0.0));
    // Starts at x = 6000, beyond the edge at x = 5000, so geometry alone rules it out.
    zorv::IElement* outside = m_scene->AddPipe(Vector3d(6000.0, 0.0, 0.0), Vector3d(7000.0, 0.0, 0.0));
    // Lies wholly inside the rectangle, so its visibility is the only thing that keeps it out.
    zorv::IElement* hidden = m_scene->AddPipe(Vector3d(0.0, 1000.0, 0.0), Vector3d(1000.0, 1000.0, 0.0));
    Scene::SetVisible(hidden, false);
    zorv::IElement* device = m_scene->AddDevice(Vector3d(2000.0, 2000.0, 0.0), Vector3d(1.0, 0.0, 0.0));
    zorv::IElement* wall = m_scene->AddWall(Vector3d(0.0, -500.0, 0.0), Vector3d(3000.0, -500.0, 0.0), 200.0);
    // A dimension is no pick candidate.
    ASSERT_NE(quil::ITemporaryLengthDimension::Create(m_modelView, Proxy(Vector3d::Zero, Vector3d::UnitX),
                                                      Proxy(Vector3d(10.0, 0.0, 0.0), Vector3d::UnitX), 1.0,
                                                      2, ElementId::InvalidID, true),
              nullptr);

    RecordingFilter filter;
    // The device is inside and visible, which leaves the filter as the only reason for its absence
    // from the result.
    filter.refusedElements.insert(device->GetElementId());
    zorv::OwnerPtr<zorv::IPickResult> result = PickPlan(&filter);
    ASSERT_TRUE(result);
    ASSERT_FALSE(result->IsEmpty());
    ASSERT_EQ(result->GetAllPicks().size(), 1u);

    // The target option is asked once for the whole pick, not once for each element or node.
    EXPECT_EQ(filter.targetOptions, 1);
    // The outside and the hidden pipe are missing here, so the filter is asked only about elements
    // that have passed the geometry and visibility tests. The refused device is present, since it
    // had to be asked about. The ids come in the order in which the elements were added.
    EXPECT_EQ(filter.askedElements,
              (std::vector<ElementId>{pipe->GetElementId(), partlyInside->GetElementId(),
                                      device->GetElementId(), wall->GetElementId()}));
    // The wall gives its curve node and its two side faces.
    EXPECT_EQ(PickedIds(*result),
              (std::vector<ElementId>{pipe->GetElementId(), partlyInside->GetElementId(),
                                      wall->GetElementId(), wall->GetElementId(), wall->GetElementId()}));
    // One node for each of the two pipes and three for the wall make five. The device's nodes are
    // not asked about once the element itself is refused.
    EXPECT_EQ(filter.askedNodes, 5);
    (void)outside;
}

TEST_F(PickTest, RefusedNodesAreDroppedAndNothingKeptIsAnEmptyResult)
{
    zorv::IElement* wall = m_scene->AddWall(Vector3d(0.0, 0.0, 0.0), Vector3d(3000.0, 0.0, 0.0), 200.0);
    RecordingFilter filter;
    // Refusing the faces leaves one of the wall's three nodes, its curve, so the element stays in
    // the result with a single reference.
    filter.refusedNodeType = zorv::IGraphicsNode::BRepFaceNodeType;
    zorv::OwnerPtr<zorv::IPickResult> result = PickPlan(&filter);
    ASSERT_TRUE(result);
    EXPECT_EQ(PickedIds(*result), (std::vector<ElementId>{wall->GetElementId()}));
    EXPECT_EQ(result->GetFirstPick()->GetGraphicsNodeReferences().front()->GetGraphicsNode()->GetNodeType(),
              zorv::IGraphicsNode::CurveNodeType);

    // The same filter still refuses faces. Refusing the element as well leaves nothing to keep.
    filter.refusedElements.insert(wall->GetElementId());
    zorv::OwnerPtr<zorv::IPickResult> empty = PickPlan(&filter);
    // A pick that keeps nothing still returns a result object, with no picks in its list and a
    // null first pick. Callers must test IsEmpty and not only the pointer.
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->IsEmpty());
    EXPECT_TRUE(empty->GetAllPicks().empty());
    EXPECT_EQ(empty->GetFirstPick(), nullptr);

    // A missing context is the case that gives no result object at all.
    EXPECT_FALSE(zorv::IPicker::PickByRectangle(nullptr));
}

// Which elements a small square pick of the given half size around a point touches, seen in a frame.
struct OverlapCase
{
    // Shown by SCOPED_TRACE when a check fails, so the failing row of the table can be told from
    // the others.
    const char* name;
    Vector3d centre;
    std::vector<int> picked; // indices into the scene's elements
};

// The rows between distant parts guard against a test by bounding box. The group's members span x
// 0..6000 and y 2000..4000, so the point (3000, 3000) is inside their common box but on neither
// pipe, and must pick nothing.
TEST_F(PickTest, OnlyTheElementsWhoseOwnGeometryMeetsTheRectangleArePicked)
{
    // 0: a pipe that runs across the whole square from far outside; 1: a group of two pipes far apart;
    // 2: a pipe that carries a second, distant node; 3: a wall along x at y = -3000, 200 thick.
    std::vector<zorv::IElement*> elements;
    // Both ends are thousands of units away from the small square, so a picker that looked only at
    // end points would miss the pipe.
    elements.push_back(m_scene->AddPipe(Vector3d(-20000.0, 0.0, 0.0), Vector3d(20000.0, 0.0, 0.0)));
    zorv::IElement* left = m_scene->AddPipe(Vector3d(0.0, 2000.0, 0.0), Vector3d(1000.0, 2000.0, 0.0));
    zorv::IElement* right = m_scene->AddPipe(Vector3d(5000.0, 4000.0, 0.0), Vector3d(6000.0, 4000.0, 0.0));
    // The members are hidden so that a hit on their geometry can only be reported under the id of
    // the group.
    Scene::SetVisible(left, false);
    Scene::SetVisible(right, false);
    elements.push_back(m_scene->AddGroup({left->GetElementId(), right->GetElementId()}));
    zorv::IElement* marked = m_scene->AddPipe(Vector3d(0.0, 6000.0, 0.0), Vector3d(1000.0, 6000.0, 0.0));
    // The box around the pipe and this point covers x 0..9000 and y 6000..9000. The row at (5000,
    // 7500) lies inside that box but on neither node.
    Scene::AddGraphicsNode(marked, zorv::IGraphicsPoint::Create(Vector3d(9000.0, 9000.0, 0.0)));
    elements.push_back(marked);
    // The side faces are at y = -2900 and y = -3100. The square around y = -2950 covers
    // -2960..-2940 and so misses both the faces and the axis at -3000.
    elements.push_back(m_scene->AddWall(Vector3d(0.0, -3000.0, 0.0), Vector3d(4000.0, -3000.0, 0.0), 200.0));

    const OverlapCase cases[] = {
        {"across the long pipe", Vector3d(500.0, 0.0, 0.0), {0}},
        {"at a group member's end", Vector3d(1000.0, 2000.0, 0.0), {1}},
        {"between the group's members", Vector3d(3000.0, 3000.0, 0.0), {}},
        {"at the distant node", Vector3d(9000.0, 9000.0, 0.0), {2}},
        {"between a pipe and its distant node", Vector3d(5000.0, 7500.0, 0.0), {}},
        {"on the wall's side face", Vector3d(2000.0, -2900.0, 0.0), {3}},
        {"between the wall's faces, off its axis", Vector3d(2000.0, -2950.0, 0.0), {}},
    };
    for (const OverlapCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        zorv::OwnerPtr<zorv::IRectPickContext> context = zorv::IRectPickContext::Create();
        context->SetDocument(Document());
        const zorv::Coordinate3d frame(c.centre, Vector3d(1.0, 0.0, 0.0), Vector3d(0.0, 1.0, 0.0));
        // Ten units to each side of the centre give a square of 20 by 20. The larger corner comes
        // first, and both corners have the same z.
        context->SetRectangle(c.centre + Vector3d(10.0, 10.0, 0.0), c.centre - Vector3d(10.0, 10.0, 0.0),
                              frame);
        zorv::OwnerPtr<zorv::IPickResult> result = zorv::IPicker::PickByRectangle(context.get());
        ASSERT_TRUE(result);
        // Compared as sets, because a wall may be picked by more than one of its nodes and the
        // number of nodes is not the point here.
        std::set<ElementId> expected;
        for (int index : c.picked)
        {
            expected.insert(elements[static_cast<std::size_t>(index)]->GetElementId());
        }
        const std::vector<ElementId> picked = PickedIds(*result);
        EXPECT_EQ(std::set<ElementId>(picked.begin(), picked.end()), expected);
    }
}

TEST_F(PickTest, AFaceSeenHeadOnIsPickedWhereItCoversTheRectangle)
{
    // In an elevation frame (X along x, Y along z) the wall's side faces cover x 0..4000, z 0..3000.
    zorv::IElement* wall =
        m_scene->AddWall(Vector3d(0.0, 0.0, 0.0), Vector3d(4000.0, 0.0, 0.0), 200.0, 3000.0);
    RecordingFilter filter;
    // With the curve refused, each id left in the result stands for one side face and can be
    // counted.
    filter.refusedNodeType = zorv::IGraphicsNode::CurveNodeType;
    struct Case
    {
        Vector3d centre;
        std::size_t faces;
    };
    // The frame is 5000 in front of the wall, yet both faces count, the rear one included, so
    // depth along the view does not limit the pick. The first square covers x 1990..2010 and z
    // 1490..1510, well inside the face and away from its edges, so a test of edges alone would
    // miss it. The second is centred at x = 5000, past the wall's end at 4000.
    const Case cases[] = {{Vector3d(2000.0, -5000.0, 1500.0), 2u}, {Vector3d(5000.0, -5000.0, 1500.0), 0u}};
    for (const Case& c : cases)
    {
        zorv::OwnerPtr<zorv::IRectPickContext> context = zorv::IRectPickContext::Create();
        context->SetDocument(Document());
        context->SetPickFilter(&filter);
        const zorv::Coordinate3d frame(c.centre, Vector3d(1.0, 0.0, 0.0), Vector3d(0.0, 0.0, 1.0));
        // The offsets run along x and z, the two axes of this elevation frame. An offset in y
        // would only change the depth.
        context->SetRectangle(c.centre + Vector3d(10.0, 0.0, 10.0), c.centre - Vector3d(10.0, 0.0, 10.0),
                              frame);
        zorv::OwnerPtr<zorv::IPickResult> result = zorv::IPicker::PickByRectangle(context.get());
        ASSERT_TRUE(result);
        // Builds a list with the wall's id repeated once for each expected face. For zero faces
        // the list is empty.
        EXPECT_EQ(PickedIds(*result), std::vector<ElementId>(c.faces, wall->GetElementId()));
    }
}

TEST_F(PickTest, RectangleContextKeepsWhatItIsGiven)
{
    zorv::OwnerPtr<zorv::IRectPickContext> context = zorv::IRectPickContext::Create();
    RecordingFilter filter;
    context->SetDocument(Document());
    context->SetPickFilter(&filter);
    context->SetRay(zorv::UiViewUtility::WorldPositionToWorldRay(m_view, Vector3d::Zero));
    const zorv::Coordinate3d frame(Vector3d(1.0, 2.0, 3.0), Vector3d::UnitZ);
    // The larger corner goes in first on purpose: the getter is expected to return the smaller one
    // first, so the corners do not come back in the order given.
    context->SetRectangle(Vector3d(5.0, 5.0, 0.0), Vector3d(-5.0, -5.0, 0.0), frame);
    Vector3d corner1;
    Vector3d corner2;
    zorv::Coordinate3d stored;
    context->GetRectangle(corner1, corner2, stored);
    EXPECT_TRUE(NearVector(corner1, Vector3d(-5.0, -5.0, 0.0)));
    EXPECT_TRUE(NearVector(corner2, Vector3d(5.0, 5.0, 0.0)));
    // A tolerance of zero asks for the stored frame to be exactly the one passed in.
    EXPECT_TRUE(zorv::Coordinate3dUtils::IsEqual(stored, frame, 0.0));
    EXPECT_EQ(context->GetDocument(), Document());
    EXPECT_EQ(context->GetPickFilter(), &filter);
    EXPECT_NE(context->GetRay(), nullptr);
}

// A linked wall along x at y = 1000, 200 thick: side faces at y = 1100 (left) and y = 900 (right), z 0..3000.
class LinkedWallPickTest : public PickTest
{
protected:
    void SetUp() override
    {
        // Must run first, because the base creates the scene to which the wall is added.
        PickTest::SetUp();
        m_wall =
            m_scene->AddLinkedWall(Vector3d(0.0, 1000.0, 0.0), Vector3d(4000.0, 1000.0, 0.0), 200.0, 3000.0);
        // The pick takes this list by address, so a test changes the candidates by editing m_ids
        // before it calls PickFrom.
        m_ids.push_back(m_wall->GetElementId());
    }

    zorv::OwnerPtr<zorv::IPickResult> PickFrom(zorv::IUiView* view, const Vector3d& from,
                                               const Vector3d& direction, double tolerance = 30.0)
    {
        // The start point is handed over by address, and a local copy keeps the caller's constant
        // vector out of the call.
        Vector3d point = from;
        zorv::OwnerPtr<zorv::IPickTarget> target = zorv::IPickTarget::Create();
        return brask::IVONDRAWall::GetPickedLinkWallResult(view, direction, tolerance, &point, target.get(),
                                                           &m_ids, 2);
    }

    // The y of the face the first node names; NaN-free: -1 when nothing was hit.
    double HitFaceY(const zorv::IPickResult& result) const
    {
        const zorv::IPick* pick = result.GetFirstPick();
        if (!pick || pick->GetGraphicsNodeReferences().empty())
        {
            return -1.0;
        }
        const zorv::IGraphicsNodeReference* reference = pick->GetGraphicsNodeReferences().front().get();
        // These checks run on each hit, so every test that asks for a face also confirms that the
        // reference is valid and names the linked wall.
        EXPECT_EQ(reference->GetElementId(), m_wall->GetElementId());
        EXPECT_TRUE(reference->IsValid());
        const auto* face = dynamic_cast<const zorv::IGraphicsBRepFace*>(reference->GetGraphicsNode());
        // The y of the face centre tells the sides apart: 900 for the right one, 1100 for the left
        // one. A node that is not a face also gives -1, so tests that must tell this from a miss
        // check IsEmpty as well.
        return face ? face->GetFace()->GetCenter().Y : -1.0;
    }

    zorv::IElement* m_wall = nullptr;
    std::vector<ElementId> m_ids;
};

struct RayCase
{
    const char* name;
    Vector3d from;
    Vector3d direction;
    double tolerance;
    // The real faces have positive y, so a negative value cannot be mistaken for one.
    double faceY; // -1: no hit
};

TEST_F(LinkedWallPickTest, TheNearestSideFaceAlongTheRay)
{
    // From the axis at y = 1000 each face is 100 away, and the direction decides which is hit.
    // Facing away from the wall gives nothing, so faces behind the start do not count. The
    // direction of length 5 must give the same answer as a unit vector. A ray at x = 4100 passes
    // the wall's end by 100, which a tolerance of 30 rejects and one of 150 accepts.
    const RayCase cases[] = {
        {"from below along +y", Vector3d(2000.0, 0.0, 1000.0), Vector3d(0.0, 1.0, 0.0), 30.0, 900.0},
        {"from below along -y", Vector3d(2000.0, 0.0, 1000.0), Vector3d(0.0, -1.0, 0.0), 30.0, -1.0},
        {"from the axis along +y", Vector3d(2000.0, 1000.0, 1000.0), Vector3d(0.0, 1.0, 0.0), 30.0, 1100.0},
        {"from the axis along -y", Vector3d(2000.0, 1000.0, 1000.0), Vector3d(0.0, -1.0, 0.0), 30.0, 900.0},
        {"from above along -y, unnormalised", Vector3d(100.0, 3000.0, 10.0), Vector3d(0.0, -5.0, 0.0), 30.0,
         1100.0},
        {"along the wall", Vector3d(-500.0, 1000.0, 1000.0), Vector3d(1.0, 0.0, 0.0), 30.0, -1.0},
        {"past the wall's end", Vector3d(4100.0, 0.0, 1000.0), Vector3d(0.0, 1.0, 0.0), 30.0, -1.0},
        {"past the end within the tolerance", Vector3d(4100.0, 0.0, 1000.0), Vector3d(0.0, 1.0, 0.0), 150.0,
         900.0},
        {"zero direction", Vector3d(2000.0, 0.0, 1000.0), Vector3d::Zero, 30.0, -1.0},
    };
    for (const RayCase& ray : cases)
    {
        SCOPED_TRACE(ray.name);
        zorv::OwnerPtr<zorv::IPickResult> result = PickFrom(m_view, ray.from, ray.direction, ray.tolerance);
        ASSERT_TRUE(result);
        // Checks that the result is empty exactly for the rows that expect no hit; the next line
        // then checks the face, or -1 for a miss.
        EXPECT_EQ(result->IsEmpty(), ray.faceY < 0.0);
        EXPECT_NEAR(HitFaceY(*result), ray.faceY, 1e-6);
    }
}

TEST_F(LinkedWallPickTest, OnlyListedLinkedWallsAndANullViewIsTolerated)
{
    // Without a view the current one serves.
    EXPECT_NEAR(HitFaceY(*PickFrom(nullptr, Vector3d(2000.0, 0.0, 1000.0), Vector3d(0.0, 1.0, 0.0))), 900.0,
                1e-6);

    // Its faces at y = 400 and y = 600 lie on the ray before the linked wall's face at 900. Being
    // listed does not help it, since it is not a linked wall, and the linked wall is no longer
    // listed.
    zorv::IElement* ownWall =
        m_scene->AddWall(Vector3d(0.0, 500.0, 0.0), Vector3d(4000.0, 500.0, 0.0), 200.0);
    m_ids = {ownWall->GetElementId()};
    EXPECT_TRUE(PickFrom(m_view, Vector3d(2000.0, 0.0, 1000.0), Vector3d(0.0, 1.0, 0.0))->IsEmpty());

    // The linked wall is still in the scene and on the ray, so an empty list means no candidates
    // and not all walls.
    m_ids.clear();
    EXPECT_TRUE(PickFrom(m_view, Vector3d(2000.0, 0.0, 1000.0), Vector3d(0.0, 1.0, 0.0))->IsEmpty());

    // With the start point, target and list all null the call still returns a result object, which
    // is empty.
    zorv::OwnerPtr<zorv::IPickResult> nothing = brask::IVONDRAWall::GetPickedLinkWallResult(
        m_view, Vector3d(0.0, 1.0, 0.0), 30.0, nullptr, nullptr, nullptr, 2);
    ASSERT_TRUE(nothing);
    EXPECT_TRUE(nothing->IsEmpty());
}

TEST_F(LinkedWallPickTest, SetFromPickCopiesTheFirstNode)
{
    zorv::OwnerPtr<zorv::IPickResult> result =
        PickFrom(m_view, Vector3d(2000.0, 0.0, 1000.0), Vector3d(0.0, 1.0, 0.0));
    zorv::OwnerPtr<zorv::IGraphicsNodeReference> node = zorv::IGraphicsNodeReference::Create();
    node->SetFromPick(result->GetFirstPick());
    ASSERT_TRUE(node->IsValid());
    EXPECT_EQ(node->GetElementId(), m_wall->GetElementId());
    // The copy points to the same node as the pick and not to a duplicate of it.
    EXPECT_EQ(node->GetGraphicsNode(),
              result->GetFirstPick()->GetGraphicsNodeReferences().front()->GetGraphicsNode());

    zorv::OwnerPtr<zorv::IGraphicsNodeReference> untouched = zorv::IGraphicsNodeReference::Create();
    // A null pick is accepted and leaves the reference as invalid as it was.
    untouched->SetFromPick(nullptr);
    EXPECT_FALSE(untouched->IsValid());
}

} // namespace
