// The rectangle pick answers from the document's index exactly as the walk over every element does: the same
// hits in the same order and the same calls on the filter, in plan, elevation and tilted rectangles, with
// every kind of change between picks.

#include "MemoryElement.h"
#include "PickOracle.h"

#include "platform/testing/PickIndex.h"
#include "platform/testing/Scene.h"
#include "zorv/Geometry.h"
#include "zorv/Graphics.h"
#include "zorv/Model.h"
#include "zorv/Pick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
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
using platform::memory::MemoryElement;
using platform::testing::Scene;
using zorv::Coordinate3d;
using zorv::ElementId;
using zorv::Vector3d;

// A random plan over a 60 m square with random changes; every element kind the picker meets.
class RandomPlan
{
public:
    // Random choices draw on m_random, so a seed repeats its plan and its changes. Adding or
    // reordering a draw shifts what follows. C++ leaves the order of draws within one argument
    // list open, so another compiler may build a different plan from the same seed.
    explicit RandomPlan(uint64_t seed) : m_random(seed)
    {
        platform::testing::ResetWorld();
        m_scene.AddPlanView();
        m_scene.AddElevationView();
        for (int i = 0; i < 250; ++i)
        {
            AddRandomElement();
        }
        // One element far out, beyond any grid's cells.
        Remember(m_scene.AddPipe(Vector3d(-1e12, 0.0, 0.0), Vector3d(1e12, 1.0, 0.0)));
        // Groups come after the single elements because they draw their members from m_ids. A
        // group's own id is remembered too, so a later group can contain an earlier one.
        for (int i = 0; i < 6; ++i)
        {
            AddRandomGroup();
        }
    }
    ~RandomPlan() { platform::testing::ResetWorld(); }

    zorv::IDocument* Document() const { return m_scene.GetDocument(); }

    double Between(double low, double high)
    {
        return std::uniform_real_distribution<double>(low, high)(m_random);
    }
    // Gives 0 to count - 1. The count must be at least 1, as the distribution's lower bound may
    // not exceed its upper one.
    int Below(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }
    Vector3d PlanPoint(double z = 0.0) { return Vector3d(Between(0.0, 60000.0), Between(0.0, 60000.0), z); }

    void AddRandomElement()
    {
        // Three starts in four lie at height 0, the rest up to 3000 above it.
        const Vector3d start = PlanPoint(Below(4) == 0 ? Between(0.0, 3000.0) : 0.0);
        const double angle = Between(0.0, 6.283);
        const Vector3d along(std::cos(angle), std::sin(angle), 0.0);
        switch (Below(10))
        {
        case 0:
        case 1:
            Remember(m_scene.AddPipe(start, start + along * Between(1000.0, 6000.0)));
            break;
        case 2:
            // The third point sits beside the middle of the chord, 800 along the direction turned
            // by a quarter. From the origin with along = (1, 0, 0), the arc ends at (3000, 0, 0)
            // and its third point is (1500, 800, 0).
            Remember(m_scene.AddArcPipe(start, start + along * 3000.0,
                                        start + along * 1500.0 + Vector3d(-along.Y, along.X, 0.0) * 800.0));
            break;
        case 3:
        case 4:
            Remember(m_scene.AddDevice(start, along));
            break;
        case 5:
            Remember(m_scene.AddWall(start, start + along * Between(2000.0, 10000.0), 200.0, 3000.0));
            break;
        case 6:
            // The line is 60000 long and centred on the start, so it can stick out of the square
            // by up to 30000.
            Remember(m_scene.AddGrid(start - along * 30000.0, start + along * 30000.0));
            break;
        case 7:
            Remember(m_scene.AddReferencePlane(start, start + Vector3d(0.0, 0.0, 1.0) * 3000.0 + along));
            break;
        case 8:
        {
            // A model line: not pickable.
            zorv::OwnerPtr<zorv::ILine3d> line = zorv::ILine3d::Create(start, start + along * 2000.0);
            if (zorv::IModelLine* modelLine = zorv::IModelLine::Create(Document(), line.get(), 0))
            {
                // The id joins m_ids like the others, so a later change can pick this element and
                // flip its pickability.
                Remember(dynamic_cast<zorv::IElement*>(modelLine));
            }
            break;
        }
        default:
        {
            zorv::IElement* element =
                m_scene.AddPointElement(zorv::BuiltInCategoryUniIdentities::BICU_GENERIC_MODEL, start, along);
            Scene::AddGraphicsNode(element, Face(start, Between(100.0, 3000.0)));
            Remember(element);
            break;
        }
        }
    }

    // Members are drawn with repetition, from ids that may have been deleted since, so a group can
    // list one element twice or name one that is gone.
    void AddRandomGroup()
    {
        std::vector<ElementId> members;
        const int count = 1 + Below(4);
        for (int i = 0; i < count && !m_ids.empty(); ++i)
        {
            members.push_back(m_ids[static_cast<std::size_t>(Below(static_cast<int>(m_ids.size())))]);
        }
        if (Below(3) == 0)
        {
            // Calling back() relies on m_ids holding something: the constructor fills it before
            // the first group, and nothing is ever removed from it. With 500 as the last id, the
            // extra member is 501, 502 or 503.
            members.push_back(ElementId(m_ids.back().AsInt64() + 1 + Below(3))); // not there yet
        }
        Remember(m_scene.AddGroup(members));
    }

    // The face is a square parallel to the plan, at the height of its corner, reaching from there
    // towards positive X and Y. The release() hands the node over to a pointer of the base type.
    static zorv::OwnerPtr<zorv::IGraphicsNode> Face(const Vector3d& corner, double size)
    {
        zorv::OwnerPtr<zorv::IFace> face =
            zorv::IFace::Create({corner, corner + Vector3d(size, 0.0, 0.0),
                                 corner + Vector3d(size, size, 0.0), corner + Vector3d(0.0, size, 0.0)});
        return zorv::OwnerPtr<zorv::IGraphicsNode>(zorv::IGraphicsBRepFace::Create(*face).release());
    }

    // Deleted ids stay in m_ids, so a draw may find nothing and is repeated, up to 20 times. The
    // result is null when every try fails. Views are passed over, so Change does not move or
    // delete one through this pointer.
    MemoryElement* RandomElement()
    {
        for (int attempt = 0; attempt < 20 && !m_ids.empty(); ++attempt)
        {
            const ElementId id = m_ids[static_cast<std::size_t>(Below(static_cast<int>(m_ids.size())))];
            if (MemoryElement* element = AsMemoryElement(Document()->GetElement(id)))
            {
                if (!dynamic_cast<zorv::IModelView*>(element))
                {
                    return element;
                }
            }
        }
        return nullptr;
    }

    // One random change; its name.
    std::string Change()
    {
        // Element and kind are both drawn before anything is decided. The returned name goes into
        // the failure trace and tells which branch ran, not that something really changed: a
        // "reshape" of an element without position points does nothing.
        MemoryElement* element = RandomElement();
        const int kind = Below(14);
        // Every kind except 0 uses the element, so without one the change falls back to an add.
        if (!element && kind != 0)
        {
            AddRandomElement();
            return "add";
        }
        switch (kind)
        {
        case 0:
            AddRandomElement();
            return "add";
        case 1:
            // The id is noted while the element still exists; the pointer must not be used once
            // the delete has run. The "replace" change draws from this list.
            m_deleted.push_back(element->GetElementId());
            EXPECT_TRUE(m_scene.DeleteElement(element->GetElementId()));
            return "delete";
        case 2:
            Scene::Move(element,
                        Vector3d(Between(-3000.0, 3000.0), Between(-3000.0, 3000.0), Between(-500.0, 500.0)));
            return "move";
        case 3:
            // A turn about UnitX takes the element out of its horizontal plane, while one about
            // UnitZ keeps its heights.
            Scene::Rotate(element, PlanPoint(), Below(2) == 0 ? Vector3d::UnitZ : Vector3d::UnitX,
                          Between(-1.0, 1.0));
            return "rotate";
        case 4:
            if (zorv::IElementPositionPoints* points = element->GetPositionPoints())
            {
                points->SetPoint(Below(points->GetPointCount()), PlanPoint());
            }
            return "reshape";
        case 5:
            // This flips the state, so a second draw of the same element undoes the first.
            // Pickability and the wall flag below work the same way.
            Scene::SetVisible(element, !element->IsVisible());
            return "visibility";
        case 6:
            element->SetPickable(!element->IsPickable());
            return "pickability";
        case 7:
            // The face lands anywhere in the plan, not near the element, so one element can own
            // shapes that lie far apart.
            Scene::AddGraphicsNode(element, Face(PlanPoint(), Between(100.0, 2000.0)));
            return "graphics node";
        case 8:
        {
            const std::vector<const zorv::IGraphicsNode*> nodes = element->GetGraphicsNodes();
            if (nodes.empty())
            {
                return "no node";
            }
            const zorv::Matrix4d identity = zorv::Matrix4d::Translation(Vector3d::Zero);
            // The node is moved through a reference to it, with no call on the element that would
            // announce a change. The pick has to find the node at its new place all the same.
            zorv::OwnerPtr<zorv::IGraphicsNodeReference> reference = zorv::IGraphicsNodeReference::Create(
                element->GetElementId(),
                nodes[static_cast<std::size_t>(Below(static_cast<int>(nodes.size())))], &identity);
            reference->GetNodeAndTransform().m_wpGraphicsNode.Get()->Transform(zorv::Matrix4d::Translation(
                Vector3d(Between(-2000.0, 2000.0), Between(-2000.0, 2000.0), 0.0)));
            return "node in place";
        }
        case 9:
            AddRandomGroup();
            return "group";
        case 10:
            // The next id is set just before the add, so the new element is meant to come under an
            // id that was in use earlier: a deleted one about half the time when there is any,
            // otherwise that of the element just drawn.
            if (!m_deleted.empty() && Below(2) == 0)
            {
                m_scene.SetNextElementId(
                    m_deleted[static_cast<std::size_t>(Below(static_cast<int>(m_deleted.size())))]);
            }
            else
            {
                m_scene.SetNextElementId(element->GetElementId());
            }
            AddRandomElement();
            return "replace";
        case 11:
            element->SetArchitectureWall(!element->IsArchitectureWall(), Between(100.0, 400.0), 3000.0);
            return "wall";
        case 12:
            element->SetPositionPoint(PlanPoint(), Vector3d::UnitY);
            return "point";
        default:
        {
            zorv::OwnerPtr<zorv::ILine3d> line = zorv::ILine3d::Create(PlanPoint(), PlanPoint());
            if (line)
            {
                element->SetPositionCurve(*line);
            }
            return "curve";
        }
        }
    }

    // A rectangle: corners and frame, of a random kind.
    void RandomRectangle(Vector3d& corner1, Vector3d& corner2, Coordinate3d& frame, std::string& kind)
    {
        // Heights from -1000 to 4000 put the centre below, among and above the starts of the
        // elements, which lie between 0 and 3000.
        const Vector3d centre = PlanPoint(Between(-1000.0, 4000.0));
        const double w = Between(10.0, 20000.0);
        const double h = Between(10.0, 20000.0);
        switch (Below(9))
        {
        case 0:
        case 1:
            kind = "plan";
            frame = Coordinate3d(centre, Vector3d::UnitX, Vector3d::UnitY);
            // Here w and h are the full sides, and the corners may also lie up to 50 off the
            // centre's height. In the elevation case w is half the width: 20000 gives a rectangle
            // 40000 wide.
            corner1 = centre - Vector3d(w, h, Between(-100.0, 100.0)) * 0.5;
            corner2 = centre + Vector3d(w, h, Between(-100.0, 100.0)) * 0.5;
            break;
        case 2:
        case 3:
            kind = "elevation";
            frame = Coordinate3d(centre, Vector3d::UnitX, Vector3d::UnitZ);
            corner1 = centre - Vector3d(w, 0.0, Between(0.0, 3000.0));
            corner2 = centre + Vector3d(w, 0.0, Between(0.0, 3000.0));
            break;
        case 4:
        {
            kind = "tilted";
            // The fixed 1.0 here and the 0.5 in y keep both vectors from being zero, so they can
            // be normalised.
            const Vector3d x = Vector3d(1.0, Between(-1.0, 1.0), Between(-1.0, 1.0)).GetNormalized();
            const Vector3d y = Vector3d(-x.Y, x.X, 0.5).GetNormalized();
            frame = Coordinate3d(centre, x, y);
            // The corners are built from the axes read back from the frame, not from x and y, so
            // they follow the axes that the pick is given.
            corner1 = centre - frame.GetX() * w - frame.GetY() * h;
            corner2 = centre + frame.GetX() * w + frame.GetY() * h;
            break;
        }
        case 5:
        {
            // Edges within rounding of the picker's tolerance around a point of an element.
            kind = "edge";
            // The random centre stands in when no element is found or the element has no reference
            // points.
            Vector3d point = centre;
            if (MemoryElement* element = RandomElement())
            {
                const std::vector<Vector3d> points = element->GetReferencePoints();
                if (!points.empty())
                {
                    point = points.front();
                }
            }
            const double eps = zorv::Constants::LENGTH_EPS;
            const double nudges[] = {-1e-12, 0.0, 1e-12, 1e-9};
            // The rectangle starts this far to the right of the point, so the point falls just
            // within the tolerance or just beyond it. Near 60000 neighbouring doubles are about
            // 7e-12 apart, so a nudge of 1e-12 can vanish in the sum. The count passed to Below
            // must match the length of nudges.
            const double gap = eps + nudges[Below(4)];
            // The frame's origin lies away from the corners, so converting a point into the frame
            // brings in rounding of its own.
            frame = Coordinate3d(Vector3d(Between(-1e4, 1e4), Between(-1e4, 1e4), 0.0), Vector3d::UnitX,
                                 Vector3d::UnitY);
            corner1 = point + Vector3d(gap, Below(2) == 0 ? -gap : gap, 0.0);
            corner2 = corner1 + Vector3d(Between(0.0, 100.0), Between(0.0, 100.0), 0.0);
            break;
        }
        case 7:
        {
            // Wide: everything on one side of a line through the plan.
            kind = "half plane";
            const bool elevation = Below(2) == 0;
            frame = Coordinate3d(centre, Vector3d::UnitX, elevation ? Vector3d::UnitZ : Vector3d::UnitY);
            const Vector3d far = elevation ? Vector3d(1e7, 0.0, 1e7) : Vector3d(1e7, 1e7, 0.0);
            // For example, in plan with centre (20000, 30000), centre + far together with the
            // first choice of corner2 spans X from 20000 to 10020000 and Y from -1e7 to 10030000.
            corner1 = Below(2) == 0 ? centre - far : centre + far;
            corner2 = Below(2) == 0 ? Vector3d(centre.X, -1e7, -1e7) : Vector3d(-1e7, centre.Y, centre.Z);
            break;
        }
        case 6:
            kind = "everything";
            frame = Coordinate3d(Vector3d::Zero, Vector3d::UnitX, Vector3d::UnitY);
            // At 1e13 the corners lie beyond even the pipe that runs from -1e12 to 1e12.
            corner1 = Vector3d(-1e13, -1e13, 0.0);
            corner2 = Vector3d(1e13, 1e13, 0.0);
            break;
        default:
            // The kind is settled first because the frame and corner2 below are chosen by it. Such
            // input has no expected answer here; both ways of picking just have to agree on it.
            kind = Below(2) == 0 ? "no frame" : "not a number";
            frame =
                kind == "no frame" ? Coordinate3d() : Coordinate3d(centre, Vector3d::UnitX, Vector3d::UnitY);
            corner1 = centre;
            corner2 = kind == "no frame" ? centre + Vector3d(w, h, 0.0)
                                         : Vector3d(std::numeric_limits<double>::quiet_NaN(), 0.0, 0.0);
            break;
        }
    }

private:
    // A null, from a creation that failed, is dropped silently. An id may be stored twice after a
    // "replace", which makes that element likelier to be drawn.
    void Remember(zorv::IElement* element)
    {
        if (element)
        {
            m_ids.push_back(element->GetElementId());
        }
    }

    std::mt19937_64 m_random;
    Scene m_scene;
    std::vector<ElementId> m_ids;
    // Ids stay here after they are given out again, so an entry may belong to a living element.
    std::vector<ElementId> m_deleted;
};

// Each seed makes 160 steps of 5 rectangles, so 800 rectangles, each picked both ways. Step 0
// changes nothing and so checks an index built from the untouched plan.
TEST(PickIndex, AnswersAsTheWalkOverEveryElementThroughRandomChanges)
{
    for (uint64_t seed : {1u, 2u, 3u, 4u})
    {
        RandomPlan plan(seed);
        std::size_t hits = 0;
        for (int step = 0; step < 160; ++step)
        {
            const std::string change = step == 0 ? "none" : plan.Change();
            for (int pick = 0; pick < 5; ++pick)
            {
                Vector3d corner1;
                Vector3d corner2;
                Coordinate3d frame;
                std::string kind;
                plan.RandomRectangle(corner1, corner2, frame, kind);
                SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(step) + " after " +
                             change + ", " + kind + " rectangle");
                // Both picks get the same salt, so their filters refuse the same ids. With salt 3,
                // element 9 is refused, as 9 * 7 + 3 = 66 is a multiple of 11, while element 10
                // gives 73 and is allowed.
                const int64_t salt = plan.Below(100);
                // No change may come between the two picks: the outcomes contain node addresses,
                // which match only while both look at the same living nodes.
                const Outcome indexed = Pick(plan.Document(), corner1, corner2, frame, salt, true);
                const Outcome plain = Pick(plan.Document(), corner1, corner2, frame, salt, false);
                ExpectSame(indexed, plain);
                hits += plain.references.size();
                // The first mismatch ends the whole test, so the trace names the change that came
                // right before it.
                if (::testing::Test::HasFailure())
                {
                    return;
                }
            }
        }
        // The rectangles did hit things.
        EXPECT_GT(hits, 1000u);
    }
}

// Several changes of one element between two picks, a change undone before the pick, and a pick in
// between picks with other axes (each kind of rectangle keeps a grid of its own).
TEST(PickIndex, AnswersAsTheWalkWhenChangesPileUpBetweenPicks)
{
    RandomPlan plan(99);
    for (int round = 0; round < 40; ++round)
    {
        // Between 0 and 29 changes, so some rounds may pick again on an unchanged document.
        const int changes = plan.Below(30);
        for (int i = 0; i < changes; ++i)
        {
            plan.Change();
        }
        for (int pick = 0; pick < 12; ++pick)
        {
            Vector3d corner1;
            Vector3d corner2;
            Coordinate3d frame;
            std::string kind;
            plan.RandomRectangle(corner1, corner2, frame, kind);
            SCOPED_TRACE("round " + std::to_string(round) + ", " + kind + " rectangle");
            // The pick number serves as salt. Running from 0 to 11, it reaches every remainder of
            // the filter's rules modulo 11 and modulo 3.
            ExpectSame(Pick(plan.Document(), corner1, corner2, frame, pick, true),
                       Pick(plan.Document(), corner1, corner2, frame, pick, false));
        }
        if (::testing::Test::HasFailure())
        {
            return;
        }
    }
}

// Grids over more rectangle axes than are kept: the index gives way to the least recently used and stays
// exact.
TEST(PickIndex, ManyRectangleAxesStayExact)
{
    RandomPlan plan(7);
    for (int round = 0; round < 30; ++round)
    {
        plan.Change();
        // Nine angles from 0 to 2.4 take turns. Round 9 returns to the angle of round 0 after
        // eight others, by which time a store of four grids has dropped the first one.
        const double angle = 0.3 * (round % 9);
        const Vector3d x(std::cos(angle), std::sin(angle), 0.0);
        const Vector3d y(-std::sin(angle), std::cos(angle), 0.0);
        const Coordinate3d frame(Vector3d(30000.0, 30000.0, 0.0), x, y);
        // The rectangle measures 16000 by 10000 about the middle of the plan, whatever the angle.
        const Vector3d corner1 = Vector3d(30000.0, 30000.0, 0.0) - x * 8000.0 - y * 5000.0;
        const Vector3d corner2 = Vector3d(30000.0, 30000.0, 0.0) + x * 8000.0 + y * 5000.0;
        SCOPED_TRACE("round " + std::to_string(round));
        const Outcome plain = Pick(plan.Document(), corner1, corner2, frame, round, false);
        ExpectSame(Pick(plan.Document(), corner1, corner2, frame, round, true), plain);
        EXPECT_FALSE(plain.references.empty());
        EXPECT_LE(platform::testing::GetPickIndexStatistics(plan.Document()).grids, 4u);
    }
}

// The index holds the pickable elements only, and what it keeps does not grow while elements come and go.
TEST(PickIndex, KeepsThePickableElementsAndStaysBoundedWhileElementsComeAndGo)
{
    RandomPlan plan(11);
    std::size_t pickable = 0;
    // Counted from the elements' own flags before the first pick, this number stays valid for the
    // whole test because the random plan is not changed again.
    for (const MemoryElement* element :
         dynamic_cast<platform::memory::MemoryDocument*>(plan.Document())->GetElements())
    {
        pickable += element->IsPickable() ? 1 : 0;
    }
    const Coordinate3d frame(Vector3d::Zero, Vector3d::UnitX, Vector3d::UnitY);
    // The answer is ignored; the pick is there so that the statistics read next describe an index
    // in use.
    Pick(plan.Document(), Vector3d(0.0, 0.0, 0.0), Vector3d(10000.0, 10000.0, 0.0), frame, 0, true);
    const platform::testing::PickIndexStatistics first =
        platform::testing::GetPickIndexStatistics(plan.Document());
    EXPECT_EQ(first.entries, pickable);
    EXPECT_EQ(first.grids, 1u);
    EXPECT_GT(first.bytes, pickable * sizeof(Vector3d));

    std::size_t settled = 0;
    for (int cycle = 0; cycle < 3000; ++cycle)
    {
        zorv::IElement* pipe = nullptr;
        {
            auto* document = dynamic_cast<platform::memory::MemoryDocument*>(plan.Document());
            auto element = std::make_unique<MemoryElement>(
                document, document->NextElementId(), zorv::BuiltInCategoryUniIdentities::BICU_PIPING_CURVE);
            zorv::OwnerPtr<zorv::ILine3d> line =
                zorv::ILine3d::Create(Vector3d(100.0, 100.0, 0.0), Vector3d(900.0, 100.0, 0.0));
            // The curve is set while this pointer still owns the element. After the std::move
            // below it is empty, and the test goes on with the pointer that AddElement returns.
            element->SetPositionCurve(*line);
            pipe = document->AddElement(std::move(element));
        }
        const Outcome withPipe =
            Pick(plan.Document(), Vector3d(0.0, 0.0, 0.0), Vector3d(1000.0, 1000.0, 0.0), frame, 0, true);
        // The test looks for the question to the filter, not for a hit, because the filter may
        // refuse the pipe: with salt 0 it turns down every id divisible by 11. The text is built
        // before the delete, after which pipe must not be used.
        const std::string asked = "element " + std::to_string(pipe->GetElementId().AsInt64());
        EXPECT_NE(std::find(withPipe.calls.begin(), withPipe.calls.end(), asked), withPipe.calls.end());
        std::wstring message;
        ASSERT_TRUE(plan.Document()->DeleteElement(pipe->GetElementId(), &message));
        // This pick gives the index the chance to take in the deletion before its entries are
        // counted.
        Pick(plan.Document(), Vector3d(0.0, 0.0, 0.0), Vector3d(1000.0, 1000.0, 0.0), frame, 0, true);
        const platform::testing::PickIndexStatistics now =
            platform::testing::GetPickIndexStatistics(plan.Document());
        EXPECT_EQ(now.entries, pickable);
        // The first hundred cycles may still enlarge the storage. The size reached by then is the
        // limit for the remaining 2899, so even a small leftover per cycle would show.
        if (cycle == 100)
        {
            settled = now.bytes;
        }
        if (cycle > 100)
        {
            ASSERT_LE(now.bytes, settled) << "cycle " << cycle;
        }
    }
}

} // namespace
