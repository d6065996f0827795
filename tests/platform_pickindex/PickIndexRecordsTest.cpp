// The index's compact records, stable numbering and two ways of answering a query keep the pick exactly as
// the walk over every element: elements within rounding of the rectangle's edges and its tolerance, closed
// outlines around the rectangle, queries on both sides of the share where the index reads every entry's
// bounds instead of its cells, ids added below the largest, holes and renumbering, visibility and
// pickability, and graphics nodes replaced between picks.

#include "MemoryElement.h"
#include "MemoryPickIndex.h"
#include "PickOracle.h"

#include "platform/testing/Scene.h"
#include "zorv/Geometry.h"
#include "zorv/Graphics.h"
#include "zorv/Model.h"
#include "zorv/Pick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using pickoracle::ExpectSame;
using pickoracle::Outcome;
using pickoracle::Pick;
using platform::memory::AsMemoryElement;
using platform::memory::MemoryDocument;
using platform::memory::MemoryElement;
using platform::memory::MemoryPickIndex;
using platform::testing::Scene;
using zorv::Coordinate3d;
using zorv::ElementId;
using zorv::Vector3d;

constexpr double kEps = zorv::Constants::LENGTH_EPS;

MemoryPickIndex::Statistics Figures(zorv::IDocument* document)
{
    return dynamic_cast<MemoryDocument*>(document)->GetPickIndex().GetStatistics();
}

zorv::OwnerPtr<zorv::IGraphicsNode> FaceNode(const std::vector<Vector3d>& boundary)
{
    zorv::OwnerPtr<zorv::IFace> face = zorv::IFace::Create(boundary);
    return zorv::OwnerPtr<zorv::IGraphicsNode>(zorv::IGraphicsBRepFace::Create(*face).release());
}

// A generic element whose only outline besides its point is the closed boundary.
zorv::IElement* AddFace(Scene& scene, const std::vector<Vector3d>& boundary)
{
    zorv::IElement* element = scene.AddPointElement(zorv::BuiltInCategoryUniIdentities::BICU_GENERIC_MODEL,
                                                    boundary.front(), Vector3d::UnitX);
    Scene::AddGraphicsNode(element, FaceNode(boundary));
    return element;
}

struct Rectangle
{
    Vector3d corner1;
    Vector3d corner2;
    Coordinate3d frame;
};

// The rectangle [u0, u1] x [v0, v1] in the frame's X and Y.
Rectangle InFrame(const Coordinate3d& frame, double u0, double u1, double v0, double v1)
{
    const Vector3d& o = frame.GetOrigin();
    return Rectangle{o + frame.GetX() * u0 + frame.GetY() * v0, o + frame.GetX() * u1 + frame.GetY() * v1,
                     frame};
}

Outcome PickIn(zorv::IDocument* document, const Rectangle& rectangle, int64_t salt, bool indexed)
{
    return Pick(document, rectangle.corner1, rectangle.corner2, rectangle.frame, salt, indexed);
}

// Picks the rectangle with the index and with the walk and expects the same answer; the walk's answer.
Outcome ExpectSamePick(zorv::IDocument* document, const Rectangle& rectangle, int64_t salt = 0)
{
    const Outcome plain = PickIn(document, rectangle, salt, false);
    ExpectSame(PickIn(document, rectangle, salt, true), plain);
    return plain;
}

// Whether the filter was asked about the element (it overlaps the rectangle and can be picked).
bool Asked(const Outcome& outcome, const zorv::IElement* element)
{
    const std::string call = "element " + std::to_string(element->GetElementId().AsInt64());
    return std::find(outcome.calls.begin(), outcome.calls.end(), call) != outcome.calls.end();
}

bool Picked(const Outcome& outcome, const zorv::IElement* element)
{
    const std::string prefix = std::to_string(element->GetElementId().AsInt64()) + " ";
    return std::any_of(outcome.references.begin(), outcome.references.end(),
                       [&prefix](const std::string& reference) { return reference.rfind(prefix, 0) == 0; });
}

class PickIndexRecords : public ::testing::Test
{
protected:
    void SetUp() override { platform::testing::ResetWorld(); }
    void TearDown() override { platform::testing::ResetWorld(); }
};

// Points, segments along an edge, segments across it and small faces, each at an offset from one of the
// four edges of the rectangle: outside beyond the tolerance, within rounding of it, within it, on the edge
// and inside. Frames in plan, elevation and tilted, with the origin at zero, far from zero, and beyond the
// magnitude up to which the index may accept an element without looking at its points.
TEST_F(PickIndexRecords, ElementsWithinRoundingOfTheEdgesAndTheTolerance)
{
    const double offsets[] = {-3.0 * kEps, -1.5 * kEps, -kEps - 1e-8, -kEps,      -kEps + 1e-8, -0.5 * kEps,
                              0.0,         1e-9,        0.5 * kEps,   2.0 * kEps, 100.0 * kEps, 1.0};
    const Vector3d origins[] = {Vector3d::Zero, Vector3d(3.7e6 + 0.1234567, -2.9e6 + 0.7654321, 1234.5),
                                Vector3d(4.1e8 + 0.3, -3.3e8 + 0.7, 0.1)};
    const double angle = 0.61;
    const Coordinate3d frames[] = {Coordinate3d(Vector3d::Zero, Vector3d::UnitX, Vector3d::UnitY),
                                   Coordinate3d(Vector3d::Zero, Vector3d::UnitX, Vector3d::UnitZ),
                                   Coordinate3d(Vector3d::Zero,
                                                Vector3d(std::cos(angle), std::sin(angle), 0.0),
                                                Vector3d(-std::sin(angle), std::cos(angle), 0.3))};
    const char* frameNames[] = {"plan", "elevation", "tilted"};
    for (std::size_t f = 0; f < 3; ++f)
    {
        for (std::size_t o = 0; o < 3; ++o)
        {
            SCOPED_TRACE(std::string(frameNames[f]) + " frame, origin " + std::to_string(o));
            platform::testing::ResetWorld();
            Scene scene;
            scene.AddPlanView();
            Coordinate3d frame(origins[o], frames[f].GetX(), frames[f].GetY());
            const Vector3d x = frame.GetX();
            const Vector3d y = frame.GetY();
            // The rectangle spans [1000, 5000] x [2000, 4000] of the frame; an edge's frame coordinate is
            // read back as the picker reads it.
            const Rectangle rectangle = InFrame(frame, 1000.0, 5000.0, 2000.0, 4000.0);
            const double minU = (rectangle.corner1 - origins[o]).Dot(x);
            const double maxU = (rectangle.corner2 - origins[o]).Dot(x);
            const double minV = (rectangle.corner1 - origins[o]).Dot(y);
            const double maxV = (rectangle.corner2 - origins[o]).Dot(y);
            const auto at = [&](double u, double v) { return origins[o] + x * u + y * v; };
            struct Probe
            {
                zorv::IElement* element;
                double outside; // how far beyond the rectangle proper
            };
            std::vector<Probe> probes;
            for (int edge = 0; edge < 4; ++edge)
            {
                for (double offset : offsets)
                {
                    // (u, v) of a point `offset` inside the edge, halfway along it; `along` runs along it.
                    Vector3d along;
                    double u = 0.0;
                    double v = 0.0;
                    switch (edge)
                    {
                    case 0:
                        u = minU + offset, v = 0.5 * (minV + maxV), along = y;
                        break;
                    case 1:
                        u = maxU - offset, v = 0.5 * (minV + maxV), along = y;
                        break;
                    case 2:
                        u = 0.5 * (minU + maxU), v = minV + offset, along = x;
                        break;
                    default:
                        u = 0.5 * (minU + maxU), v = maxV - offset, along = x;
                        break;
                    }
                    const Vector3d point = at(u, v);
                    const Vector3d inward = edge == 0 ? x : edge == 1 ? x * -1.0 : edge == 2 ? y : y * -1.0;
                    probes.push_back({scene.AddDevice(point, Vector3d::UnitX), -offset});
                    probes.push_back({scene.AddPipe(point - along * 300.0, point + along * 300.0), -offset});
                    probes.push_back({scene.AddPipe(point - inward * 500.0, point), -offset});
                    probes.push_back(
                        {AddFace(scene, {point, point - inward * 50.0, point - inward * 50.0 + along * 50.0,
                                         point + along * 50.0}),
                         -offset});
                }
            }
            const uint64_t insideBefore = Figures(scene.GetDocument()).insideHits;
            for (int64_t salt : {0, 5})
            {
                const Outcome plain = ExpectSamePick(scene.GetDocument(), rectangle, salt);
                if (salt != 0)
                {
                    continue;
                }
                // The probes themselves: in within the tolerance, out beyond it (rounding aside).
                for (const Probe& probe : probes)
                {
                    if (probe.outside > 1.1 * kEps)
                    {
                        EXPECT_FALSE(Asked(plain, probe.element)) << probe.outside;
                    }
                    else if (probe.outside < 0.9 * kEps)
                    {
                        EXPECT_TRUE(Asked(plain, probe.element)) << probe.outside;
                    }
                }
            }
            // The same rectangle widened by the tolerance and shrunk by it: other elements cross the edges.
            const double pads[] = {-kEps, -0.5 * kEps, 0.5 * kEps, kEps, 1.5 * kEps};
            for (double pad : pads)
            {
                ExpectSamePick(scene.GetDocument(),
                               InFrame(frame, 1000.0 - pad, 5000.0 + pad, 2000.0 - pad, 4000.0 + pad));
            }
            if (o < 2)
            {
                // The elements well inside were taken without a look at their points.
                EXPECT_GT(Figures(scene.GetDocument()).insideHits, insideBefore);
            }
            if (::testing::Test::HasFailure())
            {
                return;
            }
        }
    }
}

// Closed outlines: a face that covers the rectangle (no corner and no edge inside) is picked, a ring
// around it that leaves its middle open is not, nor a face whose box holds the rectangle but whose
// boundary passes beside it; faces and single points inside it are.
TEST_F(PickIndexRecords, ClosedOutlinesAroundAndInsideTheRectangle)
{
    Scene scene;
    scene.AddPlanView();
    const Vector3d c(50000.0, 40000.0, 0.0);
    zorv::IElement* covering =
        AddFace(scene, {c + Vector3d(-5000.0, -5000.0, 0.0), c + Vector3d(5000.0, -5000.0, 0.0),
                        c + Vector3d(5000.0, 5000.0, 0.0), c + Vector3d(-5000.0, 5000.0, 0.0)});
    // A C shape whose opening holds the rectangle.
    zorv::IElement* around =
        AddFace(scene, {c + Vector3d(-4000.0, -4000.0, 0.0), c + Vector3d(4000.0, -4000.0, 0.0),
                        c + Vector3d(4000.0, -2000.0, 0.0), c + Vector3d(-2000.0, -2000.0, 0.0),
                        c + Vector3d(-2000.0, 2000.0, 0.0), c + Vector3d(4000.0, 2000.0, 0.0),
                        c + Vector3d(4000.0, 4000.0, 0.0), c + Vector3d(-4000.0, 4000.0, 0.0)});
    // A triangle whose box holds the rectangle and whose long edge passes beside it.
    zorv::IElement* beside =
        AddFace(scene, {c + Vector3d(-3000.0, -3000.0, 0.0), c + Vector3d(3000.0, -3000.0, 0.0),
                        c + Vector3d(-3000.0, 3000.0, 0.0)});
    zorv::IElement* inside =
        AddFace(scene, {c + Vector3d(-100.0, -100.0, 0.0), c + Vector3d(100.0, -100.0, 0.0),
                        c + Vector3d(0.0, 100.0, 0.0)});
    zorv::IElement* device = scene.AddDevice(c + Vector3d(150.0, 150.0, 0.0), Vector3d::UnitY);
    // Fill the plan so that the grid's cells are small against the faces.
    for (int i = 0; i < 40; ++i)
    {
        for (int j = 0; j < 40; ++j)
        {
            scene.AddDevice(Vector3d(2500.0 * i, 2000.0 * j, 0.0), Vector3d::UnitX);
        }
    }
    const Coordinate3d frame(c, Vector3d::UnitX, Vector3d::UnitY);
    // Between the C's arms and wholly left of the triangle's long edge; then two that reach the faces.
    const Outcome plain = ExpectSamePick(scene.GetDocument(), InFrame(frame, 1000.0, 1800.0, 1000.0, 1500.0));
    EXPECT_TRUE(Picked(plain, covering));
    EXPECT_FALSE(Picked(plain, around));
    EXPECT_FALSE(Picked(plain, beside));
    EXPECT_FALSE(Picked(plain, inside));
    const Outcome middle = ExpectSamePick(scene.GetDocument(), InFrame(frame, -300.0, 300.0, -300.0, 300.0));
    EXPECT_TRUE(Picked(middle, covering));
    EXPECT_TRUE(Picked(middle, inside));
    EXPECT_TRUE(Picked(middle, device));
    EXPECT_TRUE(Picked(middle, beside));
    EXPECT_FALSE(Picked(middle, around));
    for (double half : {1.0, 1999.0, 2000.0, 2000.0 + 0.5 * kEps, 2000.0 + 2.0 * kEps, 4500.0, 6000.0})
    {
        SCOPED_TRACE("half width " + std::to_string(half));
        ExpectSamePick(scene.GetDocument(), InFrame(frame, -half, half, -half, half));
        ExpectSamePick(scene.GetDocument(), InFrame(frame, 2100.0, 2100.0 + half, -half, half));
    }
}

// A plan of rows of mixed elements and a few long ones; rectangles from a sliver to more than the plan,
// centred and off-centre: the small ones walk cells, the large ones read every entry's bounds, and both
// answer as the walk over every element.
TEST_F(PickIndexRecords, CellWalksAndBoundScansAnswerAlike)
{
    Scene scene;
    scene.AddPlanView();
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 30; ++i)
    {
        for (int j = 0; j < 30; ++j)
        {
            const Vector3d p(3000.0 * i + 500.0 * unit(random), 3000.0 * j + 500.0 * unit(random), 0.0);
            switch ((i + j) % 5)
            {
            case 0:
                scene.AddDevice(p, Vector3d::UnitX);
                break;
            case 1:
                scene.AddPipe(p, p + Vector3d(2000.0 * unit(random), 2000.0 * unit(random), 0.0));
                break;
            case 2:
                scene.AddWall(p, p + Vector3d(0.0, 2500.0, 0.0), 200.0);
                break;
            case 3:
                AddFace(scene, {p, p + Vector3d(400.0, 0.0, 0.0), p + Vector3d(0.0, 400.0, 0.0)});
                break;
            default:
                scene.AddArcPipe(p, p + Vector3d(1500.0, 0.0, 0.0), p + Vector3d(750.0, 500.0, 0.0));
                break;
            }
        }
    }
    scene.AddGrid(Vector3d(-5000.0, 45000.0, 0.0), Vector3d(95000.0, 45000.0, 0.0));
    scene.AddPipe(Vector3d(-1e12, 20000.0, 0.0), Vector3d(1e12, 20001.0, 0.0));
    const MemoryPickIndex::Statistics before = Figures(scene.GetDocument());
    int picks = 0;
    for (double share : {0.001, 0.01, 0.05, 0.1, 0.15, 0.2, 0.25, 0.3, 0.5, 0.8, 1.0, 1.5})
    {
        const double half = 0.5 * 90000.0 * std::sqrt(share);
        for (const Vector3d& centre : {Vector3d(45000.0, 45000.0, 0.0), Vector3d(10000.0, 70000.0, 0.0),
                                       Vector3d(88000.0, 3000.0, 0.0)})
        {
            SCOPED_TRACE("share " + std::to_string(share) + " at " + std::to_string(centre.X));
            const Coordinate3d frame(centre, Vector3d::UnitX, Vector3d::UnitY);
            ExpectSamePick(scene.GetDocument(), InFrame(frame, -half, half, -half, half), picks);
            ExpectSamePick(
                scene.GetDocument(),
                InFrame(Coordinate3d(centre, Vector3d::UnitX, Vector3d::UnitZ), -half, half, -3000.0, 3000.0),
                picks);
            ++picks;
        }
    }
    const MemoryPickIndex::Statistics after = Figures(scene.GetDocument());
    EXPECT_GT(after.scans, before.scans + 6);
    EXPECT_GT(after.cellWalks, before.cellWalks + 6);
    EXPECT_GT(after.insideHits, before.insideHits);
}

// Holes stay until they outnumber the entries, an id re-added fills its hole, an id added below the largest
// without a hole renumbers, and every pick in between answers as the walk.
TEST_F(PickIndexRecords, NumberingThroughDeletionsReAddsAndIdsBelowTheLargest)
{
    Scene scene;
    scene.AddPlanView();
    std::vector<ElementId> ids;
    std::vector<ElementId> lineIds;
    for (int i = 0; i < 60; ++i)
    {
        const Vector3d p(1000.0 * (i % 10), 1000.0 * (i / 10), 0.0);
        ids.push_back((i % 3 == 0 ? scene.AddWall(p, p + Vector3d(800.0, 0.0, 0.0), 100.0)
                                  : scene.AddPipe(p, p + Vector3d(600.0, 300.0, 0.0)))
                          ->GetElementId());
        if (i % 7 == 0)
        {
            // A model line: not pickable, so its id is below the largest and no entry's.
            zorv::OwnerPtr<zorv::ILine3d> line = zorv::ILine3d::Create(p, p + Vector3d(0.0, 500.0, 0.0));
            lineIds.push_back(
                dynamic_cast<zorv::IElement*>(zorv::IModelLine::Create(scene.GetDocument(), line.get(), 0))
                    ->GetElementId());
        }
    }
    const Coordinate3d frame(Vector3d(4500.0, 3000.0, 0.0), Vector3d::UnitX, Vector3d::UnitY);
    const std::vector<Rectangle> rectangles = {InFrame(frame, -600.0, 600.0, -600.0, 600.0),
                                               InFrame(frame, -3000.0, 2000.0, -2500.0, 1000.0),
                                               InFrame(frame, -8000.0, 8000.0, -8000.0, 8000.0)};
    const auto expectSame = [&](const std::string& step)
    {
        SCOPED_TRACE(step);
        for (std::size_t r = 0; r < rectangles.size(); ++r)
        {
            ExpectSamePick(scene.GetDocument(), rectangles[r], static_cast<int64_t>(r));
        }
    };
    const auto renumberings = [&]() { return Figures(scene.GetDocument()).renumberings; };
    expectSame("first pick");
    const uint64_t first = renumberings();

    for (int i = 0; i < 60; i += 5)
    {
        ASSERT_TRUE(scene.DeleteElement(ids[static_cast<std::size_t>(i)]));
    }
    expectSame("holes");
    EXPECT_EQ(renumberings(), first);

    // Deleted ids come back (one with another kind of element): each fills its hole.
    for (int i = 0; i < 60; i += 10)
    {
        scene.SetNextElementId(ids[static_cast<std::size_t>(i)]);
        const Vector3d p(1000.0 * (i % 10) + 50.0, 1000.0 * (i / 10) + 50.0, 0.0);
        ASSERT_EQ(scene.AddDevice(p, Vector3d::UnitY)->GetElementId(), ids[static_cast<std::size_t>(i)]);
    }
    expectSame("holes filled");
    EXPECT_EQ(renumberings(), first);

    // New elements above every id take the next ordinals.
    for (int i = 0; i < 5; ++i)
    {
        scene.AddPipe(Vector3d(4000.0 + 100.0 * i, 2500.0, 0.0), Vector3d(4200.0 + 100.0 * i, 3500.0, 0.0));
    }
    expectSame("appended");
    EXPECT_EQ(renumberings(), first);

    // An element deleted and another added under its id before the next pick.
    const ElementId replaced = ids[7];
    ASSERT_TRUE(scene.DeleteElement(replaced));
    scene.SetNextElementId(replaced);
    scene.AddDevice(Vector3d(4400.0, 3100.0, 0.0), Vector3d::UnitX);
    expectSame("replaced before the pick");

    // Under the id of a model line: below the largest and no hole there.
    ASSERT_FALSE(lineIds.empty());
    ASSERT_TRUE(scene.DeleteElement(lineIds[2]));
    scene.SetNextElementId(lineIds[2]);
    scene.AddPipe(Vector3d(4300.0, 2900.0, 0.0), Vector3d(4700.0, 3300.0, 0.0));
    expectSame("added below the largest");
    EXPECT_EQ(renumberings(), first + 1);

    // Unpickable leaves a hole, pickable again fills it.
    MemoryElement* toggled = AsMemoryElement(scene.GetDocument()->GetElement(ids[21]));
    toggled->SetPickable(false);
    expectSame("unpickable");
    toggled->SetPickable(true);
    expectSame("pickable again");
    EXPECT_EQ(renumberings(), first + 1);

    // More holes than entries.
    for (int i = 0; i < 60; ++i)
    {
        if (i % 6 != 0 && scene.GetDocument()->GetElement(ids[static_cast<std::size_t>(i)]))
        {
            ASSERT_TRUE(scene.DeleteElement(ids[static_cast<std::size_t>(i)]));
        }
    }
    expectSame("mostly deleted");
    EXPECT_EQ(renumberings(), first + 2);
    scene.AddWall(Vector3d(4000.0, 2000.0, 0.0), Vector3d(5000.0, 4000.0, 0.0), 150.0);
    expectSame("after the renumbering");
}

// Hidden or unpickable elements are never picked; toggled between picks, back and forth, with nothing else
// changed.
TEST_F(PickIndexRecords, VisibilityAndPickabilityToggledBetweenPicks)
{
    Scene scene;
    scene.AddPlanView();
    std::vector<zorv::IElement*> elements;
    for (int i = 0; i < 12; ++i)
    {
        for (int j = 0; j < 12; ++j)
        {
            const Vector3d p(700.0 * i, 700.0 * j, 0.0);
            elements.push_back((i + j) % 2 == 0 ? scene.AddDevice(p, Vector3d::UnitX)
                                                : scene.AddWall(p, p + Vector3d(500.0, 0.0, 0.0), 100.0));
        }
    }
    const Coordinate3d frame(Vector3d(3850.0, 3850.0, 0.0), Vector3d::UnitX, Vector3d::UnitY);
    const Rectangle small = InFrame(frame, -800.0, 800.0, -800.0, 800.0);
    const Rectangle all = InFrame(frame, -5000.0, 5000.0, -5000.0, 5000.0);
    std::mt19937_64 random(3);
    for (int step = 0; step < 60; ++step)
    {
        zorv::IElement* element = elements[random() % elements.size()];
        MemoryElement* memory = AsMemoryElement(element);
        const bool visibility = step % 3 != 2;
        if (visibility)
        {
            Scene::SetVisible(element, !memory->IsVisible());
        }
        else
        {
            memory->SetPickable(!memory->IsPickable());
        }
        SCOPED_TRACE("step " + std::to_string(step) + (visibility ? " visibility" : " pickability"));
        const Outcome whole = ExpectSamePick(scene.GetDocument(), all, step);
        EXPECT_EQ(Asked(whole, element), memory->IsVisible() && memory->IsPickable());
        ExpectSamePick(scene.GetDocument(), small, step);
        if (::testing::Test::HasFailure())
        {
            return;
        }
    }
}

// The references carry the element's current nodes after moves, reshapes (which make the derived nodes
// again), walls turned into plain curves and back (the node count changes), nodes added and nodes changed in
// place; often enough that the index lays its lists of later nodes out afresh.
TEST_F(PickIndexRecords, ReferencesCarryTheNodesOfTheLatestChange)
{
    Scene scene;
    scene.AddPlanView();
    std::vector<zorv::IElement*> elements;
    for (int i = 0; i < 10; ++i)
    {
        const Vector3d p(1000.0 * i, 0.0, 0.0);
        elements.push_back(scene.AddWall(p, p + Vector3d(0.0, 800.0, 0.0), 100.0));
        elements.push_back(scene.AddPipe(p + Vector3d(0.0, 2000.0, 0.0), p + Vector3d(500.0, 2500.0, 0.0)));
        elements.push_back(scene.AddDevice(p + Vector3d(0.0, 4000.0, 0.0), Vector3d::UnitX));
    }
    const Coordinate3d frame(Vector3d(5000.0, 2500.0, 0.0), Vector3d::UnitX, Vector3d::UnitY);
    const Rectangle all = InFrame(frame, -8000.0, 8000.0, -8000.0, 8000.0);
    // Every element's references in the pick, in order, as its nodes now are.
    const auto expectCurrentNodes = [&](const std::string& step)
    {
        SCOPED_TRACE(step);
        const Outcome plain = ExpectSamePick(scene.GetDocument(), all);
        std::vector<std::string> expected;
        for (const MemoryElement* element : dynamic_cast<MemoryDocument*>(scene.GetDocument())->GetElements())
        {
            if (!element->IsPickable() || element->GetGeometryOutlines().empty())
            {
                continue;
            }
            for (const zorv::IGraphicsNode* node : element->GetGraphicsNodes())
            {
                std::ostringstream text;
                text << element->GetElementId().AsInt64() << " " << node;
                expected.push_back(text.str());
            }
        }
        // With a filter that refuses nothing the references are those nodes exactly.
        zorv::OwnerPtr<zorv::IRectPickContext> context = zorv::IRectPickContext::Create();
        context->SetDocument(scene.GetDocument());
        context->SetRectangle(all.corner2, all.corner1, all.frame);
        zorv::OwnerPtr<zorv::IPickResult> result = zorv::IPicker::PickByRectangle(context.get());
        std::vector<std::string> actual;
        ASSERT_TRUE(result);
        for (const auto& pick : result->GetAllPicks())
        {
            for (const auto& reference : pick->GetGraphicsNodeReferences())
            {
                ASSERT_NE(reference->GetGraphicsNode(), nullptr);
                EXPECT_TRUE(reference->IsValid());
                std::ostringstream text;
                text << reference->GetElementId().AsInt64() << " " << reference->GetGraphicsNode();
                actual.push_back(text.str());
            }
        }
        EXPECT_EQ(actual, expected);
    };
    expectCurrentNodes("first pick");
    std::mt19937_64 random(17);
    for (int step = 0; step < 1000; ++step)
    {
        zorv::IElement* element = elements[random() % elements.size()];
        MemoryElement* memory = AsMemoryElement(element);
        std::string change;
        switch (step % 4)
        {
        case 0:
            if (step % 8 == 0)
            {
                Scene::Move(element, Vector3d(10.0, 0.0, 0.0));
                change = "move";
            }
            else if (const zorv::ICurve3d* curve = Scene::GetCurve(element))
            {
                // A new curve: the derived nodes are made again, as many as before.
                zorv::OwnerPtr<zorv::ILine3d> line =
                    zorv::ILine3d::Create(curve->GetStartPoint() - Vector3d(0.0, 5.0, 0.0),
                                          curve->GetEndPoint() + Vector3d(0.0, 5.0, 0.0));
                memory->SetPositionCurve(*line);
                change = "reshape";
            }
            else
            {
                memory->SetPositionPoint(Scene::GetPoint(element) + Vector3d(0.0, 5.0, 0.0), Vector3d::UnitY);
                change = "point";
            }
            break;
        case 1:
        case 2:
            memory->SetArchitectureWall(!memory->IsArchitectureWall(), 150.0, 3000.0);
            change = "wall";
            break;
        default:
            if (memory->GetGraphicsNodes().size() < 6)
            {
                const Vector3d p = Scene::GetPoint(element);
                Scene::AddGraphicsNode(
                    element, FaceNode({p, p + Vector3d(100.0, 0.0, 0.0), p + Vector3d(0.0, 100.0, 0.0)}));
                change = "node added";
            }
            else
            {
                const zorv::Matrix4d identity = zorv::Matrix4d::Translation(Vector3d::Zero);
                zorv::OwnerPtr<zorv::IGraphicsNodeReference> reference = zorv::IGraphicsNodeReference::Create(
                    element->GetElementId(), memory->GetGraphicsNodes().back(), &identity);
                reference->GetNodeAndTransform().m_wpGraphicsNode.Get()->Transform(
                    zorv::Matrix4d::Translation(Vector3d(5.0, 5.0, 0.0)));
                change = "node moved in place";
            }
            break;
        }
        // Most steps pick at once; some let two changes pile up.
        if (step % 5 != 4)
        {
            expectCurrentNodes("step " + std::to_string(step) + " after " + change);
        }
        if (::testing::Test::HasFailure())
        {
            return;
        }
    }
}

// Random plans through random sequences of the changes the numbering meets (ids forced below the largest,
// deletions, re-adds, visibility, pickability, node changes), each followed by picks of random size in plan
// and elevation. A failure names the seed and the step to replay.
TEST_F(PickIndexRecords, RandomSequencesAnswerAsTheWalk)
{
    for (uint64_t seed = 1; seed <= 6; ++seed)
    {
        platform::testing::ResetWorld();
        Scene scene;
        scene.AddPlanView();
        std::mt19937_64 random(seed);
        const auto between = [&random](double low, double high)
        { return std::uniform_real_distribution<double>(low, high)(random); };
        std::vector<ElementId> live;
        std::vector<ElementId> gone;
        const auto add = [&]()
        {
            const Vector3d p(between(0.0, 40000.0), between(0.0, 40000.0), between(0.0, 3000.0));
            zorv::IElement* element = nullptr;
            switch (random() % 4)
            {
            case 0:
                element = scene.AddDevice(p, Vector3d::UnitX);
                break;
            case 1:
                element =
                    scene.AddPipe(p, p + Vector3d(between(-3000.0, 3000.0), between(-3000.0, 3000.0), 0.0));
                break;
            case 2:
                element = scene.AddWall(p, p + Vector3d(between(-5000.0, 5000.0), 3000.0, 0.0), 200.0);
                break;
            default:
                element = AddFace(scene, {p, p + Vector3d(between(10.0, 900.0), 0.0, 0.0),
                                          p + Vector3d(0.0, between(10.0, 900.0), 0.0)});
                break;
            }
            live.push_back(element->GetElementId());
        };
        for (int i = 0; i < 200; ++i)
        {
            add();
        }
        for (int step = 0; step < 150; ++step)
        {
            std::string change;
            const std::size_t which = live.empty() ? 0 : random() % live.size();
            MemoryElement* element =
                live.empty() ? nullptr : AsMemoryElement(scene.GetDocument()->GetElement(live[which]));
            switch (element ? random() % 8 : 0)
            {
            case 0:
                add();
                change = "add";
                break;
            case 1:
                change = "delete " + std::to_string(live[which].AsInt64());
                gone.push_back(live[which]);
                EXPECT_TRUE(scene.DeleteElement(live[which]));
                live.erase(live.begin() + static_cast<std::ptrdiff_t>(which));
                break;
            case 2:
                if (gone.empty())
                {
                    change = "none";
                    break;
                }
                {
                    const std::size_t back = random() % gone.size();
                    change = "re-add " + std::to_string(gone[back].AsInt64());
                    scene.SetNextElementId(gone[back]);
                    gone.erase(gone.begin() + static_cast<std::ptrdiff_t>(back));
                    add();
                }
                break;
            case 3:
                Scene::SetVisible(element, !element->IsVisible());
                change = "visibility";
                break;
            case 4:
                element->SetPickable(!element->IsPickable());
                change = "pickability";
                break;
            case 5:
                element->SetArchitectureWall(!element->IsArchitectureWall(), 120.0, 3000.0);
                change = "wall";
                break;
            case 6:
                Scene::Move(element, Vector3d(between(-2000.0, 2000.0), between(-2000.0, 2000.0), 0.0));
                change = "move";
                break;
            default:
                // Many deletions at once.
                for (int k = 0; k < 40 && live.size() > 20; ++k)
                {
                    const std::size_t victim = random() % live.size();
                    gone.push_back(live[victim]);
                    EXPECT_TRUE(scene.DeleteElement(live[victim]));
                    live.erase(live.begin() + static_cast<std::ptrdiff_t>(victim));
                }
                change = "many deletions";
                break;
            }
            for (int pick = 0; pick < 3; ++pick)
            {
                const Vector3d centre(between(0.0, 40000.0), between(0.0, 40000.0), between(0.0, 3000.0));
                const double half = between(10.0, 30000.0);
                const bool elevation = pick == 2;
                const Coordinate3d frame(centre, Vector3d::UnitX,
                                         elevation ? Vector3d::UnitZ : Vector3d::UnitY);
                SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(step) + " after " +
                             change + (elevation ? ", elevation" : ", plan") + " half width " +
                             std::to_string(half));
                ExpectSamePick(scene.GetDocument(), InFrame(frame, -half, half, -half, 0.5 * half), pick);
            }
            if (::testing::Test::HasFailure())
            {
                return;
            }
        }
    }
}

} // namespace

// The same rectangle picked again and again, as a host picks its view on every selection: the index answers
// again from its last answer only while nothing it holds has changed. Between the picks: nothing, a change
// that concerns no pickable element, visibility, a move into and out of the rectangle, a reshape that makes
// the nodes again, a deletion, an addition, and a query that the index answers without its grid.
TEST_F(PickIndexRecords, ARepeatedRectangleFollowsEveryChange)
{
    Scene scene;
    scene.AddPlanView();
    std::vector<zorv::IElement*> elements;
    for (int i = 0; i < 30; ++i)
    {
        for (int j = 0; j < 30; ++j)
        {
            const Vector3d p(700.0 * i, 700.0 * j, 0.0);
            elements.push_back((i + j) % 3 == 0 ? scene.AddWall(p, p + Vector3d(500.0, 0.0, 0.0), 100.0)
                                                : scene.AddDevice(p, Vector3d::UnitX));
        }
    }
    const Coordinate3d frame(Vector3d(10000.0, 10000.0, 0.0), Vector3d::UnitX, Vector3d::UnitY);
    // A walk over cells and a scan of every entry's bounds.
    const Rectangle rectangles[] = {InFrame(frame, -1200.0, 1200.0, -1200.0, 1200.0),
                                    InFrame(frame, -30000.0, 30000.0, -30000.0, 30000.0)};
    zorv::IElement* inside = elements[14 * 30 + 14];
    zorv::IElement* wall = elements[15 * 30 + 15];
    const Vector3d away(-20000.0, 0.0, 0.0);
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"nothing", [] {}},
        {"an element that cannot be picked",
         [&] {
             AsMemoryElement(scene.AddDevice(Vector3d(10000.0, 10000.0, 0.0), Vector3d::UnitX))
                 ->SetPickable(false);
         }},
        {"visibility", [&] { Scene::SetVisible(inside, false); }},
        {"visibility back", [&] { Scene::SetVisible(inside, true); }},
        {"move out", [&] { Scene::Move(inside, away); }},
        {"move back", [&] { Scene::Move(inside, Vector3d(0.0, 0.0, 0.0) - away); }},
        {"reshape", [&] { AsMemoryElement(wall)->SetArchitectureWall(false, 0.0, 0.0); }},
        {"reshape back", [&] { AsMemoryElement(wall)->SetArchitectureWall(true, 150.0, 3000.0); }},
        {"deletion", [&] { EXPECT_TRUE(scene.DeleteElement(inside->GetElementId())); }},
        {"addition", [&] { scene.AddDevice(Vector3d(9990.0, 10010.0, 0.0), Vector3d::UnitY); }},
        {"a query without the grid",
         [&]
         {
             const double infinity = std::numeric_limits<double>::infinity();
             const Rectangle unbounded{Vector3d(9999.0, 9999.0, 0.0), Vector3d(infinity, 10001.0, 0.0),
                                       frame};
             PickIn(scene.GetDocument(), unbounded, 0, true);
         }},
    };
    // Each change falls between two picks of one rectangle: the last before it and the first after it.
    std::size_t last = 0;
    ExpectSamePick(scene.GetDocument(), rectangles[last]);
    for (const auto& change : changes)
    {
        change.second();
        SCOPED_TRACE(change.first);
        for (const std::size_t which : {last, 1 - last})
        {
            ExpectSamePick(scene.GetDocument(), rectangles[which]);
            ExpectSamePick(scene.GetDocument(), rectangles[which]);
        }
        last = 1 - last;
    }
}
