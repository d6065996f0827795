// The document's modification counter: every change of an element in the document raises it; temporary
// dimensions and their grips, and reads, leave it as it is.

#include "MemoryElement.h"

#include "brask/Brask.h"
#include "platform/testing/Scene.h"
#include "quil/Models.h"
#include "quil/TemporaryDimension.h"
#include "zorv/Geometry.h"
#include "zorv/Graphics.h"
#include "zorv/Model.h"
#include "zorv/Pick.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using platform::memory::AsMemoryElement;
using platform::memory::MemoryElement;
using platform::testing::Scene;
using zorv::ElementId;
using zorv::Vector3d;

// A small plan: a wall with a device on it, two pipes connected end to end, a grid, a reference plane, a
// group of a pipe and the device, a fitting and a plan view.
struct Plan
{
    // The scene member is already built when the body runs, and the reset leaves it alone while
    // clearing what earlier tests left in the process-wide state. The order below matters: the
    // device needs the id of the wall, and the group needs the ids of the pipe and the device.
    Plan()
    {
        platform::testing::ResetWorld();
        view = scene.AddPlanView();
        modelView = Scene::GetModelView(view);
        wall = scene.AddWall(Vector3d(0.0, 0.0, 0.0), Vector3d(6000.0, 0.0, 0.0), 200.0);
        device = scene.AddDevice(Vector3d(1000.0, 100.0, 0.0), Vector3d::UnitX, zorv::UniIdentity(),
                                 wall->GetElementId());
        pipe = scene.AddPipe(Vector3d(0.0, 2000.0, 0.0), Vector3d(3000.0, 2000.0, 0.0));
        // Starts at (3000, 2000, 0), where the first pipe ends. That pipe's end 1 and this one's
        // end 0 therefore coincide, and these are the ends the join and connect mutators use.
        otherPipe = scene.AddPipe(Vector3d(3000.0, 2000.0, 0.0), Vector3d(3000.0, 5000.0, 0.0));
        // A half circle: the third point lies 1000 above the middle of the chord from x = 0 to x =
        // 2000. The arc mutator pulls it down to y = 6500, which makes the arc flatter.
        arcPipe = scene.AddArcPipe(Vector3d(0.0, 6000.0, 0.0), Vector3d(2000.0, 6000.0, 0.0),
                                   Vector3d(1000.0, 7000.0, 0.0));
        grid = scene.AddGrid(Vector3d(-1000.0, -1000.0, 0.0), Vector3d(-1000.0, 8000.0, 0.0));
        plane = scene.AddReferencePlane(Vector3d(8000.0, 0.0, 0.0), Vector3d(8000.0, 5000.0, 0.0));
        group = scene.AddGroup({pipe->GetElementId(), device->GetElementId()});
        fitting = scene.AddFitting(Vector3d(5000.0, 5000.0, 0.0),
                                   {zorv::Coordinate3d(Vector3d(5000.0, 5000.0, 0.0), Vector3d::UnitX)});
    }
    // The body runs before the members are destroyed, so the world is reset while the scene still
    // exists.
    ~Plan() { platform::testing::ResetWorld(); }

    MemoryElement* Memory(zorv::IElement* element) const { return AsMemoryElement(element); }
    platform::memory::MemoryDocument* Document() const
    {
        return dynamic_cast<platform::memory::MemoryDocument*>(scene.GetDocument());
    }
    // The tests check whether a later reading is greater or the same, not by how much it grew, so
    // a change may raise the counter more than once.
    uint64_t Count() const { return scene.GetDocument()->GetModificationCount(); }

    Scene scene;
    // These pointers are borrowed from the scene. A mutator may delete the element behind one or
    // replace it under the same id, so a plan is good for one mutator and is then thrown away.
    zorv::IUiView* view = nullptr;
    zorv::IModelView* modelView = nullptr;
    zorv::IElement* wall = nullptr;
    zorv::IElement* device = nullptr;
    zorv::IElement* pipe = nullptr;
    zorv::IElement* otherPipe = nullptr;
    zorv::IElement* arcPipe = nullptr;
    zorv::IElement* grid = nullptr;
    zorv::IElement* plane = nullptr;
    zorv::IElement* group = nullptr;
    zorv::IElement* fitting = nullptr;
};

// One operation that changes the document, together with the name that a failure message shows.
// The operation gets a fresh plan, must succeed on it without help from another mutator, and has
// to raise the counter at least once.
struct Mutator
{
    const char* name;
    std::function<void(Plan&)> apply;
};

// Makes a face of 100 x 100 in the plane z = 0 with (x, y) as its lowest corner: SquareFace(0.0,
// 0.0) spans from (0, 0) to (100, 100). The caller takes over the node.
zorv::OwnerPtr<zorv::IGraphicsNode> SquareFace(double x, double y)
{
    zorv::OwnerPtr<zorv::IFace> face =
        zorv::IFace::Create({Vector3d(x, y, 0.0), Vector3d(x + 100.0, y, 0.0),
                             Vector3d(x + 100.0, y + 100.0, 0.0), Vector3d(x, y + 100.0, 0.0)});
    return zorv::OwnerPtr<zorv::IGraphicsNode>(zorv::IGraphicsBRepFace::Create(*face).release());
}

// A node of the element reached the way a holder of a node reference with a transform reaches it.
zorv::IGraphicsNode* HeldNode(const zorv::IElement* element)
{
    // The element must have at least one graphics node, since front() of an empty vector is
    // undefined.
    const std::vector<const zorv::IGraphicsNode*> nodes = Scene::GetGraphicsNodes(element);
    const zorv::Matrix4d identity = zorv::Matrix4d::Translation(Vector3d::Zero);
    zorv::OwnerPtr<zorv::IGraphicsNodeReference> reference =
        zorv::IGraphicsNodeReference::Create(element->GetElementId(), nodes.front(), &identity);
    // The reference is destroyed on return, so callers rely on the element keeping the node alive.
    // The node comes out non-const although the element went in const: a holder can change it
    // without calling the element, and the counter has to notice that too.
    return reference->GetNodeAndTransform().m_wpGraphicsNode.Get();
}

// The list is built on the first call and shared by the tests that walk through it, so an entry
// added here is tested both on a fresh plan and after a pick. The functions capture nothing and
// work on the plan handed in, so no state passes between entries.
const std::vector<Mutator>& Mutators()
{
    static const std::vector<Mutator> s_mutators = {
        {"add a pipe",
         [](Plan& p) { p.scene.AddPipe(Vector3d(0.0, 9000.0, 0.0), Vector3d(1.0, 9000.0, 0.0)); }},
        {"add a device", [](Plan& p) { p.scene.AddDevice(Vector3d(7.0, 7.0, 0.0), Vector3d::UnitY); }},
        {"add a group", [](Plan& p) { p.scene.AddGroup({p.wall->GetElementId()}); }},
        {"add a family", [](Plan& p) { p.scene.AddFamily(); }},
        {"add a model line",
         [](Plan& p)
         {
             zorv::OwnerPtr<zorv::ILine3d> line = zorv::ILine3d::Create(Vector3d::Zero, Vector3d::UnitX);
             zorv::IModelLine::Create(p.scene.GetDocument(), line.get(), 0);
         }},
        {"add an element cut",
         [](Plan& p) { p.scene.AddElementCut(p.wall->GetElementId(), p.pipe->GetElementId()); }},
        {"add a view", [](Plan& p) { p.scene.AddElevationView(); }},
        {"replace an element under its id",
         [](Plan& p)
         {
             // The next element made takes the id of the reference plane, so AddDevice puts the
             // device in the plane's place. From here on p.plane must not be used.
             p.scene.SetNextElementId(p.plane->GetElementId());
             p.scene.AddDevice(Vector3d(1.0, 2.0, 0.0), Vector3d::UnitX);
         }},
        {"delete a pipe", [](Plan& p) { EXPECT_TRUE(p.scene.DeleteElement(p.pipe->GetElementId())); }},
        {"delete a group member",
         [](Plan& p) { EXPECT_TRUE(p.scene.DeleteElement(p.device->GetElementId())); }},
        {"close a view", [](Plan& p) { p.scene.CloseView(p.view); }},
        {"move", [](Plan& p) { Scene::Move(p.pipe, Vector3d(10.0, 0.0, 0.0)); }},
        {"rotate", [](Plan& p) { Scene::Rotate(p.device, Vector3d::Zero, Vector3d::UnitZ, 0.5); }},
        {"rotate through the host's service",
         [](Plan& p)
         {
             std::wstring error;
             EXPECT_TRUE(zorv::RotateUtils::RotateElements(p.scene.GetDocument(), {p.grid->GetElementId()},
                                                           Vector3d::Zero, Vector3d::UnitZ, 0.1, &error));
         }},
        {"move with joining",
         [](Plan& p)
         {
             std::wstring error;
             EXPECT_TRUE(brask::KeltMoveUtils::MoveElementWithJoining(p.otherPipe, Vector3d(0.0, 5.0, 0.0),
                                                                      p.modelView, error));
         }},
        {"transform",
         [](Plan& p) { p.Memory(p.plane)->Transform(zorv::Matrix4d::Translation(Vector3d::UnitY)); }},
        {"set a position point", [](Plan& p)
         { EXPECT_TRUE(p.pipe->GetPositionPoints()->SetPoint(1, Vector3d(3000.0, 2500.0, 0.0))); }},
        {"move a device by its point",
         [](Plan& p) { EXPECT_TRUE(p.device->GetPositionPoints()->SetPoint(0, Vector3d(5.0, 5.0, 0.0))); }},
        {"reshape an arc by its middle", [](Plan& p)
         { EXPECT_TRUE(p.arcPipe->GetPositionPoints()->SetPoint(2, Vector3d(1000.0, 6500.0, 0.0))); }},
        {"set the base curve",
         [](Plan& p)
         {
             // The same line as the grid, x = -1000, but 100 long instead of 9000, so the extent
             // changes and the direction does not.
             zorv::OwnerPtr<zorv::ILine3d> line =
                 zorv::ILine3d::Create(Vector3d(-1000.0, 0.0, 0.0), Vector3d(-1000.0, 100.0, 0.0));
             p.grid->GetElementPosition()->GetPositionGeometry()->SetBaseCurve(line.get());
         }},
        {"set the position curve",
         [](Plan& p)
         {
             zorv::OwnerPtr<zorv::ILine3d> line = zorv::ILine3d::Create(Vector3d::Zero, Vector3d::UnitY);
             p.Memory(p.plane)->SetPositionCurve(*line);
         }},
        {"set the position point",
         [](Plan& p) { p.Memory(p.device)->SetPositionPoint(Vector3d(1.0, 1.0, 0.0), Vector3d::UnitY); }},
        {"set the reference points",
         [](Plan& p) {
             Scene::SetReferencePoints(p.pipe, {Vector3d::Zero, Vector3d::UnitX});
         }},
        {"make a wall", [](Plan& p) { p.Memory(p.plane)->SetArchitectureWall(true, 100.0, 3000.0); }},
        {"set the host", [](Plan& p) { Scene::SetHost(p.device, ElementId::InvalidID); }},
        {"hide", [](Plan& p) { Scene::SetVisible(p.pipe, false); }},
        {"make not pickable", [](Plan& p) { p.Memory(p.pipe)->SetPickable(false); }},
        {"link", [](Plan& p) { Scene::SetLinked(p.wall, true); }},
        {"set the category",
         [](Plan& p) { Scene::SetCategory(p.device, zorv::BuiltInCategoryUniIdentities::BICU_HVAC_DEVICE); }},
        {"make a temporary dimension of a model element", [](Plan& p)
         { Scene::SetCategory(p.device, zorv::BuiltInCategoryUniIdentities::BICU_TEMPORARY_DIMENSION); }},
        {"remove the basic information", [](Plan& p) { Scene::RemoveBasicInformation(p.device); }},
        {"exclude from references", [](Plan& p) { Scene::SetExcludedFromReferences(p.grid, true); }},
        {"add a graphics node", [](Plan& p) { Scene::AddGraphicsNode(p.device, SquareFace(0.0, 0.0)); }},
        {"transform a held node in place",
         [](Plan& p) { HeldNode(p.pipe)->Transform(zorv::Matrix4d::Translation(Vector3d::UnitX)); }},
        {"transform an added node in place",
         [](Plan& p)
         {
             const zorv::IGraphicsNode* added = Scene::AddGraphicsNode(p.grid, SquareFace(0.0, 0.0));
             // Adding the node has raised the counter already, so the outer check would pass even
             // if the transform went unnoticed. This second reading isolates the transform.
             const uint64_t before = p.Count();
             // The added node is handed out as const; the cast lets the test change it without
             // going through the element.
             const_cast<zorv::IGraphicsNode*>(added)->Transform(zorv::Matrix4d::Translation(Vector3d::UnitX));
             EXPECT_GT(p.Count(), before);
         }},
        {"hide a held node", [](Plan& p) { HeldNode(p.wall)->SetVisible(false); }},
        {"join", [](Plan& p) { p.scene.Join(p.pipe, 1, p.otherPipe, 0); }},
        {"delete a joined element drops the join",
         [](Plan& p)
         {
             p.scene.Join(p.pipe, 1, p.otherPipe, 0);
             // Read after the join, so the check below is about the deletion alone.
             const uint64_t before = p.Count();
             EXPECT_TRUE(p.scene.DeleteElement(p.otherPipe->GetElementId()));
             EXPECT_GT(p.Count(), before);
         }},
        {"cut", [](Plan& p) { p.scene.AddCut(p.wall->GetElementId(), ElementId(999)); }},
        {"connect", [](Plan& p) { p.scene.Connect(p.pipe, 1, p.otherPipe, 0); }},
        {"connect a fitting", [](Plan& p) { p.scene.ConnectFitting(p.fitting, 0, p.pipe, 0); }},
        {"disconnect", [](Plan& p)
         { p.Memory(p.pipe)->GetConnectorManager()->GetMutableConnector(0)->SetConnectedElement(nullptr); }},
        {"invalidate a connector",
         [](Plan& p) { p.Memory(p.pipe)->GetConnectorManager()->GetMutableConnector(1)->SetValid(false); }},
        {"move a connector",
         [](Plan& p)
         {
             p.Memory(p.fitting)->GetConnectorManager()->GetMutableConnector(0)->SetCoordinate(
                 zorv::Coordinate3d(Vector3d::Zero, Vector3d::UnitY));
         }},
        {"add a connector",
         [](Plan& p) { p.Memory(p.fitting)->GetConnectorManager()->AddConnector(zorv::Coordinate3d()); }},
        {"give connectors", [](Plan& p) { p.Memory(p.device)->CreateConnectorManager(); }},
        {"set a grid object",
         [](Plan& p)
         {
             auto* grid = dynamic_cast<platform::memory::MemoryGenericElement*>(p.Memory(p.grid));
             // ASSERT_NE leaves just this lambda. The calling test goes on and then also reports
             // the unchanged counter.
             ASSERT_NE(grid, nullptr);
             grid->SetGridObject(nullptr, nullptr);
         }},
        {"turn the view",
         [](Plan& p)
         {
             // The third vector is the cross product of the first two, X x -Y = -Z, so the three
             // directions stay perpendicular and consistent after the turn.
             dynamic_cast<platform::memory::MemoryModelView*>(p.modelView)
                 ->SetDirections(Vector3d::UnitX, -Vector3d::UnitY, -Vector3d::UnitZ);
         }},
        {"take the work plane", [](Plan& p) { p.scene.SetWorkPlaneAvailable(p.view, false); }},
        {"change the document states", [](Plan& p) { p.scene.SetDocumentStates(true, true, false); }},
    };
    return s_mutators;
}

TEST(ModificationCount, EveryMutatorRaisesIt)
{
    for (const Mutator& mutator : Mutators())
    {
        SCOPED_TRACE(mutator.name);
        // A new plan for each entry keeps one mutator from spoiling the next. Building it raises
        // the counter too, so the first reading is taken afterwards.
        Plan plan;
        const uint64_t before = plan.Count();
        mutator.apply(plan);
        EXPECT_GT(plan.Count(), before);
    }
}

// Each mutator raises the counter even right after a pick brought the pick index up to date, so that it does
// not depend on what the index has noted.
TEST(ModificationCount, RaisedAfterAPickToo)
{
    for (const Mutator& mutator : Mutators())
    {
        SCOPED_TRACE(mutator.name);
        Plan plan;
        zorv::OwnerPtr<zorv::IRectPickContext> context = zorv::IRectPickContext::Create();
        context->SetDocument(plan.scene.GetDocument());
        // The plan's elements lie between -1000 and 8000 in x and y, so this rectangle encloses
        // them.
        context->SetRectangle(Vector3d(-5000.0, -5000.0, 0.0), Vector3d(10000.0, 10000.0, 0.0),
                              zorv::Coordinate3d(Vector3d::Zero, Vector3d::UnitX, Vector3d::UnitY));
        // The result is dropped; the call is here to bring the index up to date. The counter is
        // read after it, so the pick cannot be what raises it.
        zorv::IPicker::PickByRectangle(context.get());
        const uint64_t before = plan.Count();
        mutator.apply(plan);
        EXPECT_GT(plan.Count(), before);
    }
}

TEST(ModificationCount, ReadsAndPicksLeaveItAsItIs)
{
    Plan plan;
    const uint64_t before = plan.Count();
    zorv::OwnerPtr<zorv::IRectPickContext> context = zorv::IRectPickContext::Create();
    context->SetDocument(plan.scene.GetDocument());
    context->SetRectangle(Vector3d(-5000.0, -5000.0, 0.0), Vector3d(10000.0, 10000.0, 0.0),
                          zorv::Coordinate3d(Vector3d::Zero, Vector3d::UnitX, Vector3d::UnitY));
    zorv::OwnerPtr<zorv::IPickResult> result = zorv::IPicker::PickByRectangle(context.get());
    // An empty result would mean that the pick had found nothing to work on, and the unchanged
    // counter would prove little.
    ASSERT_FALSE(result->IsEmpty());
    for (zorv::IElement* element : {plan.wall, plan.device, plan.pipe, plan.arcPipe, plan.group})
    {
        // The returned values do not matter. The calls are made because a getter that builds or
        // caches something on demand must not count as a change.
        plan.Memory(element)->GetGeometryOutlines();
        plan.Memory(element)->GetReferencePoints();
        Scene::GetGraphicsNodes(element);
        element->GetBasicInformation();
        element->GetPositionPoints();
        element->GetElementPosition();
    }
    plan.modelView->GetWorkPlane();
    plan.scene.SetDocumentStates(false, true, false); // the states it already has
    std::wstring message;
    EXPECT_FALSE(plan.scene.GetDocument()->DeleteElement(ElementId(12345), &message));
    plan.scene.RefuseDeletion(plan.pipe->GetElementId(), L"kept");
    // A refused deletion returns false and keeps the pipe. Neither setting up the refusal nor
    // running into it is a change.
    EXPECT_FALSE(plan.scene.DeleteElement(plan.pipe->GetElementId()));
    EXPECT_EQ(plan.Count(), before);
}

// Temporary dimensions and their grips are made, refreshed and deleted on every mouse move.
TEST(ModificationCount, TemporaryDimensionsLeaveItAsItIs)
{
    Plan plan;
    const uint64_t before = plan.Count();
    for (int round = 0; round < 3; ++round)
    {
        // The dimension refers to the grid and the device, which are model elements whose own
        // changes do count; being referred to must not count as a change of them.
        quil::ITemporaryLengthDimension* length = quil::ITemporaryLengthDimension::Create(
            plan.modelView,
            quil::ITemporaryDimensionProxyReference::Create(
                zorv::Coordinate3d(Vector3d::Zero, Vector3d::UnitX), 0),
            quil::ITemporaryDimensionPositioningReference::Create(plan.grid, 1, 0.0), 10.0, 2,
            plan.device->GetElementId(), true);
        ASSERT_NE(length, nullptr);
        quil::ITemporaryArcDimension* angle =
            quil::ITemporaryArcDimension::Create(plan.modelView,
                                                 quil::ITemporaryDimensionProxyReference::Create(
                                                     zorv::Coordinate3d(Vector3d::Zero, Vector3d::UnitX), 0),
                                                 quil::ITemporaryDimensionProxyReference::Create(
                                                     zorv::Coordinate3d(Vector3d::Zero, Vector3d::UnitY), 0),
                                                 10.0);
        ASSERT_NE(angle, nullptr);
        zorv::IElement* grip = quil::ITemporaryDimensionGripPoint::Create(length, 0);
        ASSERT_NE(grip, nullptr);
        length->Refresh();
        length->SetValid(false);
        length->SetSide(1);
        angle->Refresh();
        // Checked before the deletions as well, so that a failure shows whether making and
        // refreshing or deleting raised the counter.
        EXPECT_EQ(plan.Count(), before);
        EXPECT_TRUE(plan.scene.DeleteElement(grip->GetElementId()));
        EXPECT_TRUE(plan.scene.DeleteElement(length->GetElementId()));
        EXPECT_TRUE(plan.scene.DeleteElement(angle->GetElementId()));
        EXPECT_EQ(plan.Count(), before);
    }
    EXPECT_TRUE(plan.scene.GetTemporaryDimensionElements().empty());
}

// An element is counted from its insertion on: what is set up before it joins the document is no change of
// the document until the insertion.
TEST(ModificationCount, ChangesBeforeInsertionCountOnceAtInsertion)
{
    Plan plan;
    platform::memory::MemoryDocument* document = plan.Document();
    // The element knows its document and has an id but is not in the document yet; the unique_ptr
    // still owns it. Creating it and taking the id happen before the first reading, so they are
    // not judged here.
    auto element = std::make_unique<MemoryElement>(document, document->NextElementId(),
                                                   zorv::BuiltInCategoryUniIdentities::BICU_GENERIC_MODEL);
    const uint64_t before = plan.Count();
    // The same kinds of change raise the counter for an element in the document, as the mutators
    // show; here the missing insertion is what keeps it still.
    element->SetPositionPoint(Vector3d::Zero, Vector3d::UnitX);
    element->SetVisible(false);
    element->AddGraphicsNode(SquareFace(0.0, 0.0));
    EXPECT_EQ(plan.Count(), before);
    // The document takes over ownership, and the local pointer is null after the move.
    document->AddElement(std::move(element));
    EXPECT_GT(plan.Count(), before);
}

} // namespace
