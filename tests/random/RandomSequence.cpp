/*
 * Drives the temporary dimension manager through random runs of selections, clicks, keys, tool
 * moves, typed values and document changes, and checks after each step that what it left behind is
 * sound. RunSequence builds a Sequence, whose Run lays out a plan and a manager, then alternates
 * Step with Check until the step count is reached or a Failure comes back or is thrown. All
 * choices come from one seeded generator, so adding, dropping or reordering a draw changes
 * everything a seed does after it. Steps set expectation flags that Check reads, and these are
 * reset before the next step. Each logged line also goes into a process-wide text, which the death
 * callback and signal handlers at the end print if the process dies midway.
 */
#include "RandomSequence.h"

#include "ITemporaryDimensionArcProxyDriveObject.h"
#include "ITemporaryDimensionDriveObject.h"
#include "ITemporaryDimensionEventHandler.h"
#include "ITemporaryDimensionLinearProxyDriveObject.h"
#include "ITemporaryDimensionManager.h"
#include "ITemporaryDimensionPointProxyDriveObject.h"
#include "ITemporaryDimensionProxyDriveObject.h"
#include "ITemporaryDimensionReferenceStrategyManager.h"
#include "ITemporaryDimensionSelectedDriveObject.h"
#include "TemporaryDimensionInteractionUtils.h"
#include "support/ApplyingClient.h"
#include "support/HostEvents.h"
#include "support/ListedDimensions.h"
#include "support/RecordingTemporaryDimensionEditor.h"

#include "brask/Brask.h"
#include "platform/testing/Scene.h"
#include "quil/TemporaryDimension.h"
#include "zorv/DevService.h"
#include "zorv/Geometry.h"
#include "zorv/Math.h"
#include "zorv/Model.h"
#include "zorv/ObjectModel.h"
#include "zorv/Snap.h"
#include "zorv/Ui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

namespace randomtest
{

// ---------------------------------------------------------------------------------------------------------------
// Random

namespace
{

// The splitmix64 finaliser: neighbouring seeds start far apart.
uint64_t Mix(uint64_t z)
{
    // Xor with a right shift and multiplication by an odd constant can both be undone modulo 2^64,
    // so two different inputs never give the same output. Zero stays zero through all three lines.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

// Mix(0) is 0, so the xor with a constant between the two rounds is what gives seed 0 a state
// other than zero.
Random::Random(uint64_t seed) : m_state(Mix(Mix(seed) ^ 0x632BE59BD9B4E019ull)) {}

// splitmix64
uint64_t Random::Next()
{
    // The increment is odd, so the state runs through all 2^64 values before it repeats. Wrapping
    // is well defined because the type is unsigned.
    return Mix(m_state += 0x9E3779B97F4A7C15ull);
}

int Random::Int(int lo, int hi)
{
    // Both ends are included: Int(0, 15) has a span of 16. Widening to 64 bits first keeps hi - lo
    // from overflowing int. The caller must pass hi >= lo, since hi = lo - 1 would make the span
    // zero and the remainder below a division by zero.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo + 1);
    return lo + static_cast<int>(Next() % span);
}

double Random::Real(double lo, double hi)
{
    // The top 53 bits are as many as a double holds exactly, and scaling them by 2^-53 gives a
    // fraction from 0 up to but not including 1.
    return lo + (hi - lo) * (static_cast<double>(Next() >> 11) * 0x1.0p-53);
}

bool Random::Chance(double probability)
{
    // The fraction stays below 1, so a probability of 1 is certain and a probability of 0
    // impossible. One number is drawn whatever the probability is.
    return Real(0.0, 1.0) < probability;
}

namespace
{

using platform::testing::Scene;
using zorv::Vector3d;
namespace Categories = zorv::BuiltInCategoryUniIdentities;

constexpr double kPi = 3.14159265358979323846;
// Check reports this kind and Run compares with it to decide whether the manager may be destroyed,
// so both have to use the same constant.
const char* const kListedDimensionGone = "listed dimension gone";

bool Finite(double value)
{
    return std::isfinite(value);
}

bool Finite(const Vector3d& point)
{
    return Finite(point.X) && Finite(point.Y) && Finite(point.Z);
}

bool Finite(const zorv::Coordinate3d& frame)
{
    // A frame can have a good origin and broken axes, for instance after a zero vector was
    // normalised, so all four vectors are tested.
    return Finite(frame.GetOrigin()) && Finite(frame.GetX()) && Finite(frame.GetY()) && Finite(frame.GetZ());
}

// The distance from the origin within which typed values keep the geometry they compute (the plan and
// the tool's own inputs stay well inside it).
constexpr double kModelBound = 1.0e9;

bool WithinModel(const Vector3d& point)
{
    // Tested axis by axis, so the region is a cube and not a sphere. A NaN fails the comparison
    // and counts as outside.
    return std::fabs(point.X) <= kModelBound && std::fabs(point.Y) <= kModelBound &&
           std::fabs(point.Z) <= kModelBound;
}

std::string Text(double value)
{
    std::ostringstream out;
    // Seventeen significant digits are enough to read back exactly the same double from a trace;
    // 0.1 prints as 0.10000000000000001.
    out.precision(17);
    out << value;
    return out.str();
}

std::string Text(const Vector3d& point)
{
    return "(" + Text(point.X) + ", " + Text(point.Y) + ", " + Text(point.Z) + ")";
}

// The text of a failure and the name of its kind.
struct Failure
{
    // Fixed text without element names or numbers, so the same kind of failure under different
    // seeds compares equal. It becomes failureClass in the result.
    std::string kind;
    // The particulars for a reader: which element or dimension it was, and the offending value.
    std::string detail;
};

// ---------------------------------------------------------------------------------------------------------------
// Crash reports: the seed and the steps so far are written when a sanitizer or a signal ends the process.

} // namespace

std::string& CrashContext()
{
    // Local to the function, so it exists from the first call whatever the order of static
    // initialisation. Run fills it at its start and empties it at its end.
    static std::string s_context;
    return s_context;
}

void WriteCrashContext()
{
    // An empty text means that no sequence is running, and nothing is printed. The text was put
    // together step by step beforehand, so nothing has to be formatted while the process is dying.
    const std::string& context = CrashContext();
    if (!context.empty())
    {
        std::fputs("\n=== random sequence ended the process ===\n", stderr);
        std::fputs(context.c_str(), stderr);
        std::fputs("=== end of steps ===\n", stderr);
        std::fflush(stderr);
    }
}

namespace
{

// ---------------------------------------------------------------------------------------------------------------
// The plan

enum class Kind
{
    Grid,
    ReferencePlane,
    Wall,
    LinkedWall,
    Pipe,
    // Created with AddPipe like a pipe, but it runs straight up, so in plan both ends fall on one
    // point. Its own kind lets the steps ask for one.
    Riser,
    ArcPipe,
    Device,
    PointFamily
};

const char* KindName(Kind kind)
{
    // There is no default case, so a compiler can warn when a new kind is added without a name.
    // The question mark after the switch covers a value outside the enumeration.
    switch (kind)
    {
    case Kind::Grid:
        return "grid";
    case Kind::ReferencePlane:
        return "refplane";
    case Kind::Wall:
        return "wall";
    case Kind::LinkedWall:
        return "linkedwall";
    case Kind::Pipe:
        return "pipe";
    case Kind::Riser:
        return "riser";
    case Kind::ArcPipe:
        return "arcpipe";
    case Kind::Device:
        return "device";
    case Kind::PointFamily:
        return "pointfamily";
    }
    return "?";
}

struct PlanElement
{
    // The id is kept instead of a pointer because steps delete elements while their entry stays in
    // the list. Lookup turns the id into an element each time it is needed.
    zorv::ElementId id;
    Kind kind;
    std::string name;
};

struct PlanView
{
    // Not owned here: the scene closes views, and the entry has to be erased along with the view.
    zorv::IUiView* view;
    std::string name;
};

const zorv::UniIdentity& CurveCategory(int index)
{
    // The remainder lets loop counters and random indices go in directly: 0 and 3 give piping, 1
    // gives HVAC, 2 gives electrical.
    switch (index % 3)
    {
    case 0:
        return Categories::BICU_PIPING_CURVE;
    case 1:
        return Categories::BICU_HVAC_CURVE;
    default:
        return Categories::BICU_ELECTRICAL_CURVE;
    }
}

const zorv::UniIdentity& DeviceCategory(int index)
{
    // Keeps the order of CurveCategory, so the same index gives a curve and a device of the same
    // discipline.
    switch (index % 3)
    {
    case 0:
        return Categories::BICU_PIPING_DEVICE;
    case 1:
        return Categories::BICU_HVAC_DEVICE;
    default:
        return Categories::BICU_ELECTRICAL_DEVICE;
    }
}

// Categories a drawing tool may start with, and their names for the trace.
const zorv::UniIdentity& ToolCategory(int index, std::string& name)
{
    static const char* const names[] = {
        "pipe", "duct", "cabletray", "device", "hvacdevice", "electricaldevice", "pointfamily"};
    // The index must lie between 0 and 6, because the table is read without a test although the
    // switch has a default. The order of the names has to follow the cases: 1 is the duct and the
    // HVAC curve.
    name = names[index];
    switch (index)
    {
    case 0:
        return Categories::BICU_PIPING_CURVE;
    case 1:
        return Categories::BICU_HVAC_CURVE;
    case 2:
        return Categories::BICU_ELECTRICAL_CURVE;
    case 3:
        return Categories::BICU_PIPING_DEVICE;
    case 4:
        return Categories::BICU_HVAC_DEVICE;
    case 5:
        return Categories::BICU_ELECTRICAL_DEVICE;
    default:
        return Categories::BICU_POINT_FAMILY;
    }
}

class Sequence;

// A client module: a finished value on a selected element is applied through the editing service inside a
// transaction of its own.
class ClientHandler final : public quil::ITemporaryDimensionEventHandler
{
public:
    void OnEnterFinished(zorv::IUiView* view, quil::ITemporaryDimensionDriveObject* driveObject) override
    {
        // Counted before the value is applied, so a call that changes nothing still shows.
        // StepTyped relies on that to tell whether a client was called.
        ++enterFinishedCount;
        std::wstring error;
        if (const std::optional<bool> applied = testsupport::ApplyFinishedValue(view, driveObject, error))
        {
            // An empty result leaves the earlier outcome standing.
            lastApplied = *applied;
        }
    }
    void OnValueChanged(zorv::IUiView*, quil::ITemporaryDimensionDriveObject*) override
    {
        ++valueChangedCount;
    }

    // This and the next count only grow. StepTyped compares their sum before and after raising an
    // event.
    int enterFinishedCount = 0;
    int valueChangedCount = 0;
    bool lastApplied = false;
};

class Sequence
{
public:
    // Steps are counted from 1, so a plantAtStep of 0 or less, or beyond the step count, plants
    // nothing.
    Sequence(uint64_t seed, bool trace, int plantAtStep)
        : m_seed(seed), m_random(seed), m_trace(trace), m_plantAtStep(plantAtStep)
    {
    }

    SequenceResult Run(int stepCount);

private:
    // Setting up and tearing down.
    void BuildPlan();
    void AddView(int kind);
    void CloseDocument();
    void CreateManager();
    std::optional<Failure> ReleaseManager();

    // Steps.
    void Step();
    void StepSelect();
    void StepViewEvent();
    void StepViews();
    void StepKey();
    void StepClick();
    void StepTyped();
    void StepStartTool();
    void StepState();
    void StepMove();
    void StepPointProxySettings();
    void StepIncrementSnap();
    void StepModelEdit();
    void StepDelete();
    void StepManager();
    void StepDocument();
    // Runs of steps as a user or a tool makes them, checked after each.
    void EpisodeEditDimension();
    void EpisodeDraw();
    void CheckNow();

    // Checks.
    std::optional<Failure> Check();
    // Moves an element of the plan to infinity, behind the module's back.
    void PlantFault();

    // Helpers.
    void Log(const std::string& line);
    // Null between closing one document and opening the next, which the callers test for.
    zorv::IDocument* Document() const { return m_scene ? m_scene->GetDocument() : nullptr; }
    zorv::IElement* Lookup(const PlanElement& element) const;
    // A random element of the plan that the document still holds, or null.
    const PlanElement* PickElement(std::optional<Kind> kind = std::nullopt);
    // Null when no view is active. The steps pass that null on to the manager as it is, so calls
    // without a view are part of what is tried.
    zorv::IUiView* ActiveView() const { return m_active < 0 ? nullptr : m_views[m_active].view; }
    std::vector<const quil::ITemporaryDimension*> DocumentDimensions() const;
    Vector3d RandomPoint();
    Vector3d PointOn(const zorv::IElement* element);
    double TypedValue(std::string& text);

    uint64_t m_seed;
    // The one source of chance for the plan and for the steps. A step that returns early has still
    // used up the numbers it drew.
    Random m_random;
    bool m_trace;
    int m_plantAtStep;
    std::string m_steps;
    // Zero while the first plan is being built, then the number of the current step from 1 on. Log
    // puts it in front of each line.
    int m_stepIndex = 0;

    // Owns the document and its views. It is empty after CloseDocument until BuildPlan makes the
    // next one.
    std::unique_ptr<Scene> m_scene;
    // Deleted elements stay listed. PickElement hands out pointers into this vector, so none may
    // be held across an insertion or a clear.
    std::vector<PlanElement> m_elements;
    std::vector<PlanView> m_views;
    // An index into m_views, or -1 for none. Erasing a view shifts the ones behind it, so the
    // index must be set anew whenever the list shrinks.
    int m_active = -1;
    // Shared by elements and views and not reset when a new plan opens, so a name in the trace
    // means one thing throughout a sequence.
    int m_nameCounter = 0;

    // Shared with the editor creator that Run installs. Through it the steps reach the last editor
    // and learn whether an editor is still alive.
    std::shared_ptr<testsupport::RecordingEditorLog> m_editorLog;
    zorv::OwnerPtr<quil::ITemporaryDimensionManager> m_opManager;
    // CreateManager gives its address to each manager it makes, so the counts carry on when one
    // manager replaces another.
    ClientHandler m_client;
    std::unique_ptr<platform::testing::PickPointAction> m_action;

    // Set by a step after which the document must hold no temporary dimension.
    bool m_expectCleared = false;
    // Set by a step after which the manager holds no drive object.
    bool m_expectReleased = false;
    // The drive state the tool set last.
    int m_toolState = 0;
    // Set by a move that asked for the placed point.
    std::optional<Vector3d> m_pointOut;
};

void Sequence::Log(const std::string& line)
{
    // The callers log a call before they make it where they can, so after a crash the last line
    // names the call that was running.
    const std::string entry = "  [" + std::to_string(m_stepIndex) + "] " + line + "\n";
    m_steps += entry;
    // Kept a second time because the signal handler has no way to reach the Sequence object, while
    // m_steps ends up in the result.
    CrashContext() += entry;
    if (m_trace)
    {
        std::cerr << entry << std::flush;
    }
}

zorv::IElement* Sequence::Lookup(const PlanElement& element) const
{
    // Gives null both when no document is open and when the document has lost the element.
    zorv::IDocument* document = Document();
    return document ? document->GetElement(element.id) : nullptr;
}

const PlanElement* Sequence::PickElement(std::optional<Kind> kind)
{
    // The live candidates are gathered first and one is drawn from them, so a single number is
    // used however many elements were deleted, and none if nothing fits. Repeated calls can return
    // the same element.
    std::vector<const PlanElement*> live;
    for (const PlanElement& element : m_elements)
    {
        if ((!kind || element.kind == *kind) && Lookup(element))
        {
            live.push_back(&element);
        }
    }
    return live.empty() ? nullptr : live[m_random.Int(0, static_cast<int>(live.size()) - 1)];
}

std::vector<const quil::ITemporaryDimension*> Sequence::DocumentDimensions() const
{
    std::vector<const quil::ITemporaryDimension*> dimensions;
    if (!m_scene)
    {
        return dimensions;
    }
    // Reads the document and not the manager's own lists, so a dimension that the manager has
    // forgotten is still found. The pointers go stale as soon as a dimension is deleted, so
    // callers ask again after each action.
    for (const zorv::IElement* element : m_scene->GetTemporaryDimensionElements())
    {
        if (const quil::ITemporaryDimension* dimension =
                quil::QuilTemporaryDimensionCommonUtils::IsTemporaryDimension(element))
        {
            dimensions.push_back(dimension);
        }
    }
    return dimensions;
}

Vector3d Sequence::RandomPoint()
{
    // Whole tens of world units in and around the plan.
    return Vector3d(std::round(m_random.Real(-3000.0, 12000.0) / 10.0) * 10.0,
                    std::round(m_random.Real(-3000.0, 10000.0) / 10.0) * 10.0, 0.0);
}

Vector3d Sequence::PointOn(const zorv::IElement* element)
{
    if (const zorv::ICurve3d* curve = Scene::GetCurve(element))
    {
        // Three times in ten an end is taken, with t exactly 0 or 1, so that the point meets the
        // end itself and not merely its neighbourhood.
        const double t = m_random.Chance(0.3) ? (m_random.Chance(0.5) ? 0.0 : 1.0) : m_random.Real(0.0, 1.0);
        // Interpolates in the curve's own parameter range: with a start of 10, an end of 30 and t
        // = 0.25 the parameter is 15.
        const Vector3d point = curve->GetPoint(curve->GetStartParameter() +
                                               t * (curve->GetEndParameter() - curve->GetStartParameter()));
        // The height is dropped to put the point on the level of the plan. For a riser that makes
        // the same point of any t.
        return Vector3d(point.X, point.Y, 0.0);
    }
    // An element without a curve has a single location, so there is nothing to draw.
    return Scene::GetPoint(element);
}

double Sequence::TypedValue(std::string& text)
{
    const double inf = std::numeric_limits<double>::infinity();
    double value = 0.0;
    // Sixteen equal chances: four for ordinary lengths, one for a number in the range of an angle
    // in degrees, and the rest for zero, negative, tiny, huge and non-finite values. The three
    // non-finite cases are the ones StepTyped checks for refusal.
    switch (m_random.Int(0, 15))
    {
    case 0:
    case 1:
    case 2:
    case 3:
        value = std::round(m_random.Real(50.0, 6000.0));
        break;
    case 4:
        value = std::round(m_random.Real(0.0, 360.0));
        break;
    case 5:
        value = 0.0;
        break;
    case 6:
        value = -std::round(m_random.Real(1.0, 3000.0));
        break;
    case 7:
        value = std::numeric_limits<double>::quiet_NaN();
        break;
    case 8:
        value = inf;
        break;
    case 9:
        value = -inf;
        break;
    case 10:
        // Finite, so it passes a test for finiteness, but its square overflows to infinity, as a
        // computed length might need.
        value = 1e300;
        break;
    case 11:
        value = -1e300;
        break;
    case 12:
        // Squares without overflow, yet lies a thousand times beyond kModelBound, so only the
        // bound check can notice geometry that was built from it.
        value = 1e12;
        break;
    case 13:
        // Doubling it already gives infinity.
        value = std::numeric_limits<double>::max();
        break;
    case 14:
        // The smallest positive double: a test for greater than zero lets it through, while
        // dividing 1 by it overflows.
        value = std::numeric_limits<double>::denorm_min();
        break;
    default:
        // Positive lengths below or near one unit, not rounded, unlike the whole numbers of the
        // ordinary cases.
        value = m_random.Real(0.001, 5.0);
        break;
    }
    text = Text(value);
    return value;
}

// ---------------------------------------------------------------------------------------------------------------
// Setting up

void Sequence::BuildPlan()
{
    // The new scene is made before the assignment drops an old one, so callers must come with
    // m_scene empty, as they do, or two scenes would exist side by side.
    m_scene = std::make_unique<Scene>();
    m_elements.clear();
    m_views.clear();
    m_active = -1;
    Random& r = m_random;
    // Records what the scene created and passes the pointer on, null included, so that the caller
    // can still join or connect the element.
    auto add = [this](zorv::IElement* element, Kind kind)
    {
        if (element)
        {
            m_elements.push_back(
                PlanElement{element->GetElementId(), kind, KindName(kind) + std::to_string(++m_nameCounter)});
        }
        return element;
    };
    // Rounds to whole hundreds: 4260 becomes 4300. Elements drawn independently can thus line up
    // or coincide exactly, which gives distances of zero.
    auto coordinate = [&r](double lo, double hi) { return std::round(r.Real(lo, hi) / 100.0) * 100.0; };

    std::string plan = "plan:";
    // Grids: some along x, some along y.
    for (int i = 0, n = r.Int(1, 3); i < n; ++i)
    {
        if (r.Chance(0.5))
        {
            const double x = coordinate(-1000.0, 9000.0);
            add(m_scene->AddGrid(Vector3d(x, -2000.0, 0.0), Vector3d(x, 8000.0, 0.0)), Kind::Grid);
        }
        else
        {
            const double y = coordinate(-1000.0, 7000.0);
            add(m_scene->AddGrid(Vector3d(-2000.0, y, 0.0), Vector3d(10000.0, y, 0.0)), Kind::Grid);
        }
    }
    for (int i = 0, n = r.Int(0, 2); i < n; ++i)
    {
        const double y = coordinate(-1000.0, 7000.0);
        // Reference planes run along x only, while the grids take either direction.
        add(m_scene->AddReferencePlane(Vector3d(-2000.0, y, 0.0), Vector3d(10000.0, y, 0.0)),
            Kind::ReferencePlane);
    }
    // A chain of joined walls.
    std::vector<zorv::IElement*> walls;
    // Walls go along x and y by turns, each starting where the last one ended, so three of them
    // make a step: right, up, right.
    Vector3d corner(coordinate(-1000.0, 1000.0), coordinate(-1000.0, 1000.0), 0.0);
    for (int i = 0, n = r.Int(0, 3); i < n; ++i)
    {
        const double length = coordinate(2000.0, 8000.0);
        const Vector3d next =
            i % 2 == 0 ? corner + Vector3d(length, 0.0, 0.0) : corner + Vector3d(0.0, length, 0.0);
        zorv::IElement* wall = add(m_scene->AddWall(corner, next, coordinate(100.0, 300.0)), Kind::Wall);
        // One time in five the two walls only touch without being joined, so both situations turn
        // up.
        if (wall && !walls.empty() && r.Chance(0.8))
        {
            // End 1 of the earlier wall meets end 0 of the new one, because both were given the
            // same corner.
            m_scene->Join(walls.back(), 1, wall, 0);
        }
        if (wall)
        {
            walls.push_back(wall);
        }
        corner = next;
    }
    if (r.Chance(0.4))
    {
        const double y = coordinate(5000.0, 8000.0);
        // Not added to walls, so no device or point family is hosted on it.
        add(m_scene->AddLinkedWall(Vector3d(0.0, y, 0.0), Vector3d(coordinate(3000.0, 9000.0), y, 0.0),
                                   200.0),
            Kind::LinkedWall);
    }
    // A run of connected curves.
    zorv::IElement* previous = nullptr;
    Vector3d end(coordinate(0.0, 3000.0), coordinate(500.0, 5000.0), 0.0);
    for (int i = 0, n = r.Int(1, 4); i < n; ++i)
    {
        Vector3d next = end;
        const double length = coordinate(600.0, 5000.0);
        // Two in five go on along x, two in five turn up or down, and one in five runs obliquely.
        // Straight pieces in a row may therefore lie on one line.
        switch (r.Int(0, 4))
        {
        case 0:
        case 1:
            next = end + Vector3d(length, 0.0, 0.0);
            break;
        case 2:
        case 3:
            next = end + Vector3d(0.0, r.Chance(0.5) ? length : -length, 0.0);
            break;
        default:
            next = end + Vector3d(length, coordinate(300.0, 2000.0), 0.0);
            break;
        }
        zorv::IElement* pipe = add(m_scene->AddPipe(end, next, CurveCategory(r.Int(0, 2))), Kind::Pipe);
        // As with the walls, a fifth of the pipes are left unconnected although their ends meet.
        if (pipe && previous && r.Chance(0.8))
        {
            m_scene->Connect(previous, 1, pipe, 0);
        }
        previous = pipe ? pipe : previous;
        end = next;
    }
    if (r.Chance(0.2))
    {
        // A sloped pipe.
        const Vector3d start(coordinate(0.0, 5000.0), coordinate(0.0, 5000.0), 0.0);
        // It covers 2000 in plan and rises 500, so its true length is about 2061.6 and differs
        // from the length seen from above.
        add(m_scene->AddPipe(start, start + Vector3d(2000.0, 0.0, 500.0)), Kind::Pipe);
    }
    for (int i = 0, n = r.Int(0, 2); i < n; ++i)
    {
        const Vector3d base(coordinate(0.0, 8000.0), coordinate(0.0, 6000.0), 0.0);
        // Only the height changes between base and top.
        add(m_scene->AddPipe(base, base + Vector3d(0.0, 0.0, coordinate(1000.0, 4000.0)), CurveCategory(i)),
            Kind::Riser);
    }
    for (int i = 0, n = r.Int(0, 2); i < n; ++i)
    {
        const Vector3d start(coordinate(0.0, 5000.0), coordinate(0.0, 6000.0), 0.0);
        // The x part is at least 1000, so the chord cannot have zero length and the division that
        // normalises its normal is defined.
        const Vector3d stop = start + Vector3d(coordinate(1000.0, 4000.0), coordinate(-1000.0, 1000.0), 0.0);
        const Vector3d middle = (start + stop) * 0.5;
        const Vector3d chord = stop - start;
        Vector3d normal(-chord.Y, chord.X, 0.0);
        normal = normal * (1.0 / std::sqrt(normal.X * normal.X + normal.Y * normal.Y));
        // At least 300 to either side, so the three points are never on one line. A start at (0,
        // 0), a stop at (4000, 0) and a bulge of 500 give the third point (2000, 500). A bulge
        // larger than half the chord makes more than a half circle.
        const double bulge = coordinate(300.0, 1500.0) * (r.Chance(0.5) ? 1.0 : -1.0);
        add(m_scene->AddArcPipe(start, stop, middle + normal * bulge, CurveCategory(r.Int(0, 2))),
            Kind::ArcPipe);
    }
    // Devices and point families, some on a wall.
    auto hosted = [&](bool pointFamily, int index)
    {
        // Without walls the test stops before the chance is drawn. With walls, two in five are
        // hosted.
        zorv::IElement* host =
            walls.empty() || !r.Chance(0.4) ? nullptr : walls[r.Int(0, int(walls.size()) - 1)];
        Vector3d point(coordinate(0.0, 8000.0), coordinate(0.0, 6000.0), 0.0);
        Vector3d direction = r.Chance(0.7) ? Vector3d::UnitX : Vector3d(0.0, 1.0, 0.0);
        zorv::ElementId hostId = zorv::ElementId::InvalidID;
        if (host)
        {
            // The free point and direction drawn above are replaced. PointOn may choose an end, so
            // an element can sit right at a wall corner.
            point = PointOn(host);
            const zorv::ICurve3d* curve = Scene::GetCurve(host);
            const Vector3d along = curve ? curve->GetEndPoint() - curve->GetStartPoint() : Vector3d::UnitX;
            // Turned across the wall: a wall that runs along x gets the direction (0, 1, 0).
            direction = std::fabs(along.X) > std::fabs(along.Y) ? Vector3d(0.0, 1.0, 0.0) : Vector3d::UnitX;
            hostId = host->GetElementId();
        }
        if (pointFamily)
        {
            add(m_scene->AddPointFamily(point, direction, hostId), Kind::PointFamily);
        }
        else
        {
            add(m_scene->AddDevice(point, direction, DeviceCategory(index), hostId), Kind::Device);
        }
    };
    for (int i = 0, n = r.Int(1, 3); i < n; ++i)
    {
        hosted(false, r.Int(0, 2));
    }
    for (int i = 0, n = r.Int(0, 2); i < n; ++i)
    {
        hosted(true, 0);
    }

    for (const PlanElement& element : m_elements)
    {
        // Names and coordinates go into the log, so a failure report shows the whole plan the
        // steps refer to.
        plan += " " + element.name;
        if (const zorv::IElement* pElement = Lookup(element))
        {
            if (const zorv::ICurve3d* curve = Scene::GetCurve(pElement))
            {
                plan += Text(curve->GetStartPoint()) + "-" + Text(curve->GetEndPoint());
            }
            else
            {
                plan += Text(Scene::GetPoint(pElement));
            }
        }
    }
    // The plan view comes first because AddView makes the first view the active one, and StepViews
    // leans towards index 0.
    AddView(0);
    if (r.Chance(0.4))
    {
        AddView(1);
    }
    if (r.Chance(0.3))
    {
        AddView(2);
    }
    Log(plan);
}

// 0 plan, 1 elevation, 2 3D.
void Sequence::AddView(int kind)
{
    platform::testing::ViewOptions options;
    // World units per pixel, as a whole number.
    options.worldPerPixel = std::round(m_random.Real(2.0, 20.0));
    options.target =
        Vector3d(std::round(m_random.Real(0.0, 6000.0)), std::round(m_random.Real(0.0, 5000.0)), 0.0);
    zorv::IUiView* view = nullptr;
    std::string name;
    if (kind == 0)
    {
        view = m_scene->AddPlanView(options);
        name = "plan";
    }
    else if (kind == 1)
    {
        // The target's y is set to 0 and its height to 1000, since this view looks from the side
        // and not from above.
        options.target = Vector3d(options.target.X, 0.0, 1000.0);
        view = m_scene->AddElevationView(options);
        name = "elevation";
    }
    else
    {
        // Both vectors are scaled to length 1 and stand at right angles: (-1)(-1) + (-1)(-1) +
        // (-1)(2) = 0.
        view = m_scene->Add3DView(Vector3d(-1.0, -1.0, -1.0) * (1.0 / std::sqrt(3.0)),
                                  Vector3d(-1.0, -1.0, 2.0) * (1.0 / std::sqrt(6.0)), options);
        name = "3d";
    }
    if (!view)
    {
        // Nothing was opened, so nothing is listed or logged and the active view stays as it is.
        return;
    }
    name += std::to_string(++m_nameCounter);
    m_views.push_back(PlanView{view, name});
    // Only when no view is active does the new one become current; otherwise it opens in the
    // background. This is also how a sequence gets a view again after closing the active one.
    if (m_active < 0)
    {
        m_active = static_cast<int>(m_views.size()) - 1;
        m_scene->SetCurrentView(view);
    }
    Log("view " + name + " scale " + Text(options.worldPerPixel) + " target " + Text(options.target));
}

void Sequence::CreateManager()
{
    m_opManager = quil::ITemporaryDimensionManager::Create();
    // Connected to the host before any step runs, so from here on the manager hears selections and
    // view events without being called directly.
    testsupport::HookToHostEvents(m_opManager.get());
    m_opManager->AddDimensionEventHandler(&m_client);
}

// Unhooks and releases the manager as a host does, and checks that it went cleanly.
std::optional<Failure> Sequence::ReleaseManager()
{
    if (!m_opManager)
    {
        // Nothing to release counts as success.
        return std::nullopt;
    }
    // Emptied first so that any warning found below comes from unhooking and releasing, not from
    // an earlier step.
    zorv::DebugMessageMgr::ClearWarnings();
    // Unhooking has to come before the release, or a later event would reach a destroyed manager.
    testsupport::UnhookFromHostEvents(m_opManager.get());
    m_opManager.reset();
    // Read right away, before the selection further down can add warnings of its own. From here on
    // the manager is gone even if a check fails.
    const std::vector<std::wstring> warnings = zorv::DebugMessageMgr::GetWarningMessages();
    if (!warnings.empty())
    {
        return Failure{"unhook warns", "unhooking and releasing the manager warned: " +
                                           std::string(warnings.front().begin(), warnings.front().end())};
    }
    const std::vector<const quil::ITemporaryDimension*> left = DocumentDimensions();
    if (!left.empty())
    {
        return Failure{"dimension left after release", std::to_string(left.size()) +
                                                           " temporary dimensions left in the document after "
                                                           "the manager was released"};
    }
    if (!m_editorLog->GetLiveEditors().empty())
    {
        return Failure{"editor outlives manager", "a value editor outlived the manager"};
    }
    // Nothing answers the host's events any more.
    if (const PlanElement* element = PickElement())
    {
        // Selecting an element and firing a property panel event would make a hooked manager build
        // dimensions. Any that appear show that some registration was left behind.
        Scene::Select({Lookup(*element)});
        Scene::FirePropertyPanelEvent(L"ComponentTypeSelectChanged");
        if (!DocumentDimensions().empty())
        {
            return Failure{"released manager answers", "a released manager still built dimensions"};
        }
        // The next manager starts with nothing selected.
        Scene::ClearSelection();
    }
    return std::nullopt;
}

void Sequence::CloseDocument()
{
    if (!m_scene)
    {
        // Run closes at its end in any case, also when a failing step has already closed the
        // document.
        return;
    }
    // The host announces that the document closes, then closes its views and the document.
    m_scene->FireDocumentEvent(2);
    // The ids and view pointers mean nothing without the scene, so the lists are emptied with it.
    // The manager is left alone: in StepDocument it lives on into the next plan.
    m_scene.reset();
    m_elements.clear();
    m_views.clear();
    m_active = -1;
}

// ---------------------------------------------------------------------------------------------------------------
// Steps

void Sequence::StepSelect()
{
    // Of twelve draws two select nothing, seven one element, two several, and one a null entry.
    const int choice = m_random.Int(0, 11);
    if (choice <= 1)
    {
        Log("select none");
        Scene::ClearSelection();
        m_expectCleared = true;
        m_expectReleased = true;
    }
    else if (choice <= 8)
    {
        // Mostly what gets dimensions of its own in a plan view.
        static const Kind preferred[] = {Kind::Device, Kind::PointFamily, Kind::Pipe,          Kind::ArcPipe,
                                         Kind::Riser,  Kind::Grid,        Kind::ReferencePlane};
        // The first choice is one of seven kinds, and the draw must match the size of that table.
        // If the plan has none of that kind left, any live element is taken instead.
        const PlanElement* element =
            m_random.Chance(0.7) ? PickElement(preferred[m_random.Int(0, 6)]) : nullptr;
        element = element ? element : PickElement();
        if (!element)
        {
            return;
        }
        Log("select " + element->name);
        // No expectation is set, because whether dimensions appear depends on the element and on
        // the active view.
        Scene::Select({Lookup(*element)});
    }
    else if (choice <= 10)
    {
        std::vector<const zorv::IElement*> selected;
        std::string line = "select";
        for (int i = 0, n = m_random.Int(2, 3); i < n; ++i)
        {
            if (const PlanElement* element = PickElement())
            {
                // The same element may be picked twice and then counts as two.
                selected.push_back(Lookup(*element));
                line += " " + element->name;
            }
        }
        Log(line);
        Scene::Select(selected);
        // An empty selection and one of several entries must both leave no dimensions and no drive
        // object.
        m_expectCleared = selected.size() != 1;
        m_expectReleased = selected.size() != 1;
    }
    else
    {
        Log("select a null entry");
        Scene::SelectNullEntry();
        m_expectCleared = true;
        m_expectReleased = true;
    }
}

void Sequence::StepViewEvent()
{
    if (m_random.Chance(0.4))
    {
        static const wchar_t* const names[] = {L"ComponentTypeSelectChanged", L"ComponentTypeModified",
                                               L"componenttypemodified", L"Elevation"};
        // Two of the names differ only in the case of their letters, so the log has to show the
        // exact spelling.
        const int index = m_random.Int(0, 3);
        const std::wstring name = names[index];
        Log("property " + std::string(name.begin(), name.end()));
        Scene::FirePropertyPanelEvent(name);
        return;
    }
    if (m_views.empty())
    {
        return;
    }
    static const int types[] = {3, 7, 3, 7, 0, 1, 5, 8};
    // The values 3 and 7 appear twice among eight entries, so each makes up a quarter of the
    // events.
    const int type = types[m_random.Int(0, 7)];
    // Four times in five the active view is used if there is one, otherwise any open view, which
    // may be in the background or may be the active one again.
    const PlanView& view =
        m_views[m_random.Chance(0.8) && m_active >= 0 ? m_active : m_random.Int(0, int(m_views.size()) - 1)];
    Log("view-event " + std::to_string(type) + " on " + view.name);
    Scene::FireUiViewEvent(view.view, type);
    // Only type 7 obliges the manager to let go of everything. After the other types dimensions
    // may stay, and only the general checks apply.
    m_expectCleared = type == 7;
    m_expectReleased = type == 7;
}

void Sequence::StepViews()
{
    // A branch whose condition fails hands its draw to the next one. With no view open, draws 0 to
    // 8 all add a view; with four views open, 6 to 8 change the camera of the active view instead
    // of adding a fifth.
    const int choice = m_random.Int(0, 9);
    if (choice <= 4 && !m_views.empty())
    {
        // Mostly the first view (a plan view while it is open).
        m_active = m_random.Chance(0.5) ? 0 : m_random.Int(0, static_cast<int>(m_views.size()) - 1);
        Log("activate " + m_views[m_active].name);
        m_scene->SetCurrentView(m_views[m_active].view);
    }
    else if (choice <= 5 && m_active >= 0)
    {
        Log("close-view " + m_views[m_active].name);
        m_scene->CloseView(m_views[m_active].view);
        m_views.erase(m_views.begin() + m_active);
        // The sequence goes on without an active view until one is activated or added, so later
        // steps pass a null view.
        m_active = -1;
        m_expectCleared = true;
        m_expectReleased = true;
    }
    else if (choice <= 8 && m_views.size() < 4)
    {
        AddView(m_random.Chance(0.5) ? 0 : m_random.Int(1, 2));
    }
    else if (m_active >= 0)
    {
        const double scale = std::round(m_random.Real(1.0, 30.0));
        Log("camera " + m_views[m_active].name + " scale " + Text(scale));
        // The new scale is set before the event is fired, so whoever answers the event reads the
        // new value.
        m_scene->SetWorldPerPixel(m_views[m_active].view, scale);
        Scene::FireCameraChanged(m_views[m_active].view);
    }
}

void Sequence::StepKey()
{
    // 0x3A, 0x5F and 0x6A lie one outside the digit ranges 0x30 to 0x39 and 0x60 to 0x69, which
    // catches a range test that is off by one. The -1 and 0x1000 lie far outside both.
    static const int others[] = {0x29, 0x3A, 0x5F, 0x6A, 0x0D, 0x1B, 0x08, -1, 0x1000};
    int key = 0;
    const int choice = m_random.Int(0, 4);
    if (choice <= 1)
    {
        // The upper row of digits: a draw of 7 gives 0x37.
        key = 0x30 + m_random.Int(0, 9);
    }
    else if (choice <= 3)
    {
        // The same ten digits on the numeric keypad.
        key = 0x60 + m_random.Int(0, 9);
    }
    else
    {
        key = others[m_random.Int(0, 8)];
    }
    Log("key code " + std::to_string(key));
    // The key is sent whether or not a dimension is shown, and with a null view if none is active.
    m_opManager->ProcessKeyEvent(ActiveView(), key);
}

void Sequence::StepClick()
{
    zorv::IUiView* view = ActiveView();
    // Drawn even if a dimension's text replaces it below.
    Vector3d point = RandomPoint();
    const std::vector<const quil::ITemporaryDimension*> dimensions = DocumentDimensions();
    if (view && !dimensions.empty() && m_random.Chance(0.7))
    {
        const quil::ITemporaryDimension* dimension =
            dimensions[m_random.Int(0, static_cast<int>(dimensions.size()) - 1)];
        // The text stands one character height above its frame's origin.
        const zorv::Coordinate3d frame = dimension->GetTextCoordinate();
        // The size in pixels is cut to a whole number before it is turned into world units, so
        // 12.7 pixels count as 12.
        const double charHeight = zorv::UiViewUtility::ComputeWorldWidthFromPixel(
            view, static_cast<int>(std::floor(quil::TemporaryDimensionGraphicsUtils::GetTextCharSize())));
        point = frame.GetOrigin() + frame.GetY() * charHeight;
        if (!Finite(point))
        {
            // No click is made at such a point. Check tests the text frame of each dimension after
            // the step and reports it there.
            return;
        }
        Log("click on the text of dimension " + std::to_string(dimension->GetElementId().AsInt64()) + " at " +
            Text(point));
    }
    else
    {
        Log("click at " + Text(point));
    }
    // The flag starts with a random value here, while EpisodeEditDimension passes false, so
    // MouseClick meets both.
    bool clicked = m_random.Chance(0.5);
    m_opManager->MouseClick(view, point, clicked);
}

void Sequence::StepTyped()
{
    testsupport::RecordingTemporaryDimensionEditor* editor = m_editorLog->GetLastEditor();
    if (!editor)
    {
        // No editor has been made yet, so there is nothing to type into.
        return;
    }
    const auto eventType = m_random.Chance(0.4) ? quil::TemporaryDimensionInputEventType::ValueChanged
                                                : quil::TemporaryDimensionInputEventType::EnterFinished;
    const char* eventName =
        eventType == quil::TemporaryDimensionInputEventType::ValueChanged ? "live" : "type";
    if (m_random.Chance(0.05))
    {
        Log(std::string(eventName) + " with a wrong payload type");
        // Covers an event whose payload is not of the type that a listener would look for.
        editor->RaiseMalformed(eventType);
        return;
    }
    // Used when neither list below supplies an id. That is certain for one draw in ten, so values
    // also arrive for a dimension nobody offered.
    zorv::ElementId id(987654321);
    const int choice = m_random.Int(0, 9);
    const std::vector<const quil::ITemporaryDimension*> dimensions = DocumentDimensions();
    if (choice <= 5 && !editor->GetBeginEditCalls().empty() &&
        !editor->GetBeginEditCalls().back().dimensionIds.empty())
    {
        // These ids date from when the editor was last opened. Their dimensions may have been
        // deleted since, so an outdated id is also tried.
        const std::vector<zorv::ElementId>& ids = editor->GetBeginEditCalls().back().dimensionIds;
        id = ids[m_random.Int(0, static_cast<int>(ids.size()) - 1)];
    }
    else if (choice <= 8 && !dimensions.empty())
    {
        id = dimensions[m_random.Int(0, static_cast<int>(dimensions.size()) - 1)]->GetElementId();
    }
    std::string valueText;
    const double value = TypedValue(valueText);
    Log(std::string(eventName) + " " + valueText + " on dimension " + std::to_string(id.AsInt64()));
    // Taken before the event is raised, since the checks below compare against these numbers.
    const int heard = m_client.enterFinishedCount + m_client.valueChangedCount;
    const std::size_t opened = editor->GetBeginEditCalls().size();
    const int closed = editor->GetEndEditCount();
    if (eventType == quil::TemporaryDimensionInputEventType::ValueChanged)
    {
        editor->RaiseValueChanged(id, value);
    }
    else
    {
        editor->RaiseEnterFinished(id, value);
    }
    // A value that is not a number is refused where it comes in: no client hears of it, and the editor is
    // left as it is.
    if (!Finite(value))
    {
        // One count for both kinds of callback, so neither a live nor a finished value may have
        // reached the client.
        if (m_client.enterFinishedCount + m_client.valueChangedCount != heard)
        {
            // A step returns nothing, so it throws and Run catches. The event call has returned by
            // then, so the exception passes through none of the manager's code.
            throw Failure{"client told of a non-finite value",
                          "a client heard of the typed value " + valueText};
        }
        // The event may have led to the editor being destroyed, so the log is asked first and the
        // editor is read only if it still lives.
        if (m_editorLog->IsAlive(editor) &&
            (editor->GetBeginEditCalls().size() != opened || editor->GetEndEditCount() != closed))
        {
            throw Failure{"editor called on a non-finite value",
                          "the editor was opened or closed on the typed value " + valueText};
        }
    }
}

void Sequence::StepStartTool()
{
    std::string categoryName;
    const zorv::UniIdentity& category = ToolCategory(m_random.Int(0, 6), categoryName);
    zorv::OwnerPtr<quil::ITemporaryDimensionDriveObject> proxy;
    std::string kind;
    switch (m_random.Int(0, 4))
    {
    case 0:
        proxy = quil::ITemporaryDimensionLinearProxyDriveObject::Create(category);
        kind = "line";
        break;
    case 1:
        proxy = quil::ITemporaryDimensionPointProxyDriveObject::Create(category);
        kind = "point";
        break;
    case 2:
        proxy = quil::ITemporaryDimensionArcProxyDriveObject::CreateArcBy3PtS(category);
        kind = "arc3";
        break;
    case 3:
        proxy = quil::ITemporaryDimensionArcProxyDriveObject::CreateArcByCenterAndEnd(category);
        kind = "arccenter";
        break;
    default:
    {
        // The fifth choice makes a proxy like an element already placed. If the plan has none of
        // the drawn kind, the step ends without touching the manager.
        const PlanElement* element = PickElement(m_random.Chance(0.5) ? Kind::Device : Kind::PointFamily);
        if (!element)
        {
            return;
        }
        proxy = quil::ITemporaryDimensionPointProxyDriveObject::Create(Lookup(*element));
        kind = "point";
        categoryName = "like " + element->name;
        break;
    }
    }
    if (m_random.Chance(0.15))
    {
        Log("reset with a new " + kind + " proxy of " + categoryName);
        // Reset takes no view, and m_toolState is left as it was, unlike with Init below.
        m_opManager->Reset(std::move(proxy));
        return;
    }
    Log("start " + kind + " " + categoryName + " in " + (m_active >= 0 ? m_views[m_active].name : "no view"));
    m_opManager->Init(ActiveView(), std::move(proxy));
    // A tool that was just started has set no state, so StepState will begin at 1.
    m_toolState = 0;
    // In the remaining fifth no state is set, so moves and typed values can arrive before the tool
    // has asked for its first point.
    if (m_random.Chance(0.8))
    {
        // The tool is about to place its first point.
        m_toolState = 1;
        Log("state 1");
        m_opManager->SetDriveObjectStatus(quil::SelectingFirstPoint);
    }
}

void Sequence::StepState()
{
    // Only drawing tools have an input switch. For a drive object that came from a selection the
    // query finds no proxy, and the step goes on to a state.
    auto* proxy = zorv::Query<quil::ITemporaryDimensionProxyDriveObject>(m_opManager->GetDriveObject());
    if (proxy && m_random.Chance(0.25))
    {
        const bool enabled = m_random.Chance(0.6);
        Log(std::string("input ") + (enabled ? "on" : "off"));
        proxy->SetInputEnabled(enabled);
        return;
    }
    // Values outside the 1 to 3 that a tool goes through.
    static const int odd[] = {0, 4, 5, 6, 7, 12};
    int state = 0;
    const int choice = m_random.Int(0, 19);
    // Fourteen in twenty follow the tool's order 1, 2, 3 and then 1 again. Four take one of the
    // three at random, so states repeat or are skipped, and two take an odd value. After an odd
    // value the order starts over at 1.
    if (choice <= 13)
    {
        // The tool goes on to its next point, or starts over.
        state = m_toolState >= 1 && m_toolState < 3 ? m_toolState + 1 : 1;
    }
    else if (choice <= 17)
    {
        state = m_random.Int(1, 3);
    }
    else
    {
        state = odd[m_random.Int(0, 5)];
    }
    m_toolState = state;
    Log("state " + std::to_string(state));
    // Sent even if the manager has no drive object.
    m_opManager->SetDriveObjectStatus(static_cast<quil::DriveObjectStatus>(state));
}

void Sequence::StepMove()
{
    Vector3d point = RandomPoint();
    zorv::OwnerPtr<zorv::ISnap> snap;
    std::string line;
    // Four in ten move freely, four snap to an element of the plan, and two carry a snap that
    // belongs to no element.
    const int choice = m_random.Int(0, 9);
    if (choice <= 3)
    {
        line = "move " + Text(point);
    }
    else if (choice <= 7)
    {
        const PlanElement* element = PickElement();
        if (!element)
        {
            return;
        }
        const zorv::IElement* snapped = Lookup(*element);
        // The point is moved onto the element so that the snap and the position agree.
        point = PointOn(snapped);
        static const int types[] = {zorv::ISnap::EndPoint, zorv::ISnap::OnCurve,
                                    zorv::ISnap::PerpendicularToEnd, 2, 8};
        const int type = types[m_random.Int(0, 4)];
        // One snap in ten comes without its context.
        const bool context = m_random.Chance(0.9);
        snap = Scene::MakeSnap(type, point, snapped, context);
        line = "move " + Text(point) + " snap " + std::to_string(type) + " on " + element->name +
               (context ? "" : " without context");
    }
    else
    {
        static const int types[] = {0, zorv::ISnap::FreeInWorkPlane, zorv::ISnap::FreeOnTrackingLine, 1};
        const int type = types[m_random.Int(0, 3)];
        snap = Scene::MakeSnap(type, point);
        line = "move " + Text(point) + " snap " + std::to_string(type);
    }
    const bool wantPoint = m_random.Chance(0.7);
    Log(line);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Filled with NaN to see whether the manager writes to it. An x that is still NaN after the
    // call is read as no answer, and there is no point to check then.
    Vector3d pointOut(nan, nan, nan);
    // The snap pointer is null for a free move, and the output pointer is null three times in ten.
    // Both objects stay alive until the call has returned.
    m_opManager->ProcessMouseMove(ActiveView(), point, snap.get(), wantPoint ? &pointOut : nullptr);
    if (wantPoint && !std::isnan(pointOut.X))
    {
        // Handed to Check, which tests all three coordinates.
        m_pointOut = pointOut;
    }
}

void Sequence::StepPointProxySettings()
{
    quil::ITemporaryDimensionDriveObject* driveObject = m_opManager->GetDriveObject();
    if (!driveObject)
    {
        return;
    }
    auto* point = zorv::Query<quil::ITemporaryDimensionPointProxyDriveObject>(driveObject);
    // Drive objects that are not point proxies have none of the settings below, so they only get a
    // reference point. A point proxy gets one in a fifth of the cases.
    if (!point || m_random.Chance(0.2))
    {
        const int count = driveObject->GetReferencePointCount();
        // Reaches one past either end on purpose: with two reference points the draw runs from -1
        // to 2, and only 0 and 1 exist.
        const int index = m_random.Int(-1, std::max(count, 1));
        const Vector3d target = RandomPoint();
        Log("reference point " + std::to_string(index) + " at " + Text(target));
        driveObject->SetReferencePoint(index, target);
        return;
    }
    // The default takes two of the six draws, so a target point is set twice as often as any other
    // setting.
    switch (m_random.Int(0, 5))
    {
    case 0:
    {
        const double width = std::round(m_random.Real(0.0, 800.0));
        Log("width " + Text(width));
        point->SetWidth(width);
        break;
    }
    case 1:
    {
        // Multiples of 45 degrees: a draw of 3 gives 135 degrees and the direction (-0.707,
        // 0.707).
        const double angle = m_random.Int(0, 7) * kPi / 4.0;
        const Vector3d direction(std::cos(angle), std::sin(angle), 0.0);
        Log("object direction " + Text(direction));
        if (m_random.Chance(0.5))
        {
            point->SetObjectDirection(direction);
        }
        else
        {
            point->SetYDirection(direction);
        }
        break;
    }
    case 2:
    {
        const PlanElement* wall = PickElement(Kind::Wall);
        // Without a wall in the plan the answer is no and no chance is drawn.
        const bool onHost = wall && m_random.Chance(0.7);
        Log(std::string("on host ") + (onHost ? wall->name : "none"));
        point->SetIsOnHost(onHost);
        // The flag and the id are changed together, so the proxy is not left claiming a host
        // without having one.
        point->SetHostId(onHost ? wall->id : zorv::ElementId::InvalidID);
        break;
    }
    case 3:
    {
        const int insertType = m_random.Int(0, 3);
        Log("insert type " + std::to_string(insertType));
        point->SetInsertType(insertType);
        break;
    }
    default:
    {
        const bool use = m_random.Chance(0.7);
        const Vector3d target = RandomPoint();
        Log(std::string("target point ") + (use ? "used " : "unused ") + Text(target));
        // The point goes in before the flag that turns it on. It is also set when the flag turns
        // it off.
        point->SetTargetPoint(target);
        point->SetUseTargetPoint(use);
        break;
    }
    }
}

void Sequence::StepIncrementSnap()
{
    static const double sizes[] = {1000.0, 500.0, 100.0, 50.0, 10.0};
    std::vector<double> increments;
    // Taking the sizes in table order keeps the list falling from large to small. It stays empty
    // in about 8 of 100 draws (0.6 to the fifth power).
    for (double size : sizes)
    {
        if (m_random.Chance(0.4))
        {
            increments.push_back(size);
        }
    }
    const bool enabled = m_random.Chance(0.6);
    // Drawn apart from the first flag, so snapping can be both enabled and disabled at once.
    const bool disabled = m_random.Chance(0.2);
    std::string line = std::string("increment snap ") + (enabled ? "enabled" : "not enabled") +
                       (disabled ? ", disabled" : "") + ", increments";
    for (double size : increments)
    {
        line += " " + Text(size);
    }
    Log(line);
    Scene::SetIncrementSnap(enabled, disabled, increments);
}

void Sequence::StepModelEdit()
{
    const int choice = m_random.Int(0, 9);
    if (choice <= 4)
    {
        const PlanElement* element = PickElement();
        if (!element)
        {
            return;
        }
        const Vector3d offset(std::round(m_random.Real(-1000.0, 1000.0) / 10.0) * 10.0,
                              std::round(m_random.Real(-1000.0, 1000.0) / 10.0) * 10.0, 0.0);
        Log("move element " + element->name + " by " + Text(offset));
        // Changes the model without telling the manager directly, as other commands in the host
        // would.
        Scene::Move(Lookup(*element), offset);
    }
    else if (choice <= 6)
    {
        const PlanElement* element = PickElement();
        if (!element)
        {
            return;
        }
        zorv::IElement* pElement = Lookup(*element);
        // Half of the angles are 90, 180 or 270 degrees, which keep elements square to the axes;
        // the others are arbitrary.
        const double angle = m_random.Chance(0.5) ? m_random.Int(1, 3) * kPi / 2.0 : m_random.Real(-kPi, kPi);
        // The centre lies on the element, so it turns in place or around one of its ends and does
        // not swing far away.
        const Vector3d centre = PointOn(pElement);
        Log("rotate element " + element->name + " by " + Text(angle) + " about " + Text(centre));
        Scene::Rotate(pElement, centre, zorv::Vector3d(0.0, 0.0, 1.0), angle);
    }
    else if (choice <= 8)
    {
        const Vector3d start = RandomPoint();
        const Vector3d stop = start + Vector3d(std::round(m_random.Real(500.0, 4000.0)), 0.0, 0.0);
        const bool device = m_random.Chance(0.5);
        zorv::IElement* element =
            device ? m_scene->AddDevice(start, Vector3d::UnitX, DeviceCategory(m_random.Int(0, 2)))
                   : m_scene->AddPipe(start, stop, CurveCategory(m_random.Int(0, 2)));
        if (element)
        {
            const Kind kind = device ? Kind::Device : Kind::Pipe;
            m_elements.push_back(
                PlanElement{element->GetElementId(), kind, KindName(kind) + std::to_string(++m_nameCounter)});
            // Logged after the fact, because the name depends on the element having been created.
            Log("add " + m_elements.back().name + " at " + Text(start));
        }
    }
    else
    {
        const PlanElement* a = PickElement(Kind::Pipe);
        const PlanElement* b = PickElement(m_random.Chance(0.5) ? Kind::Pipe : Kind::Wall);
        // A pipe is not connected to itself, which could be drawn because both picks may return
        // the same entry.
        if (!a || !b || a == b)
        {
            return;
        }
        // Ends are drawn without regard to where they are, so the two elements may be linked
        // although they do not touch.
        const int endA = m_random.Int(0, 1);
        const int endB = m_random.Int(0, 1);
        if (b->kind == Kind::Pipe)
        {
            Log("connect " + a->name + " end " + std::to_string(endA) + " to " + b->name + " end " +
                std::to_string(endB));
            m_scene->Connect(Lookup(*a), endA, Lookup(*b), endB);
        }
        else
        {
            Log("join " + a->name + " end " + std::to_string(endA) + " to " + b->name + " end " +
                std::to_string(endB));
            m_scene->Join(Lookup(*a), endA, Lookup(*b), endB);
        }
    }
}

void Sequence::StepDelete()
{
    const std::vector<const quil::ITemporaryDimension*> dimensions = DocumentDimensions();
    if (!dimensions.empty() && m_random.Chance(0.5))
    {
        // The id is copied before the deletion, since the dimension pointer is invalid afterwards.
        const zorv::ElementId id =
            dimensions[m_random.Int(0, static_cast<int>(dimensions.size()) - 1)]->GetElementId();
        Log("delete temporary dimension " + std::to_string(id.AsInt64()) + " through the document");
        // Bypasses the manager. Check then makes sure that the drive object no longer lists the
        // dimension.
        m_scene->DeleteElement(id);
        return;
    }
    const PlanElement* element = PickElement();
    if (!element)
    {
        return;
    }
    Log("delete " + element->name);
    // The entry stays in m_elements, and from now on Lookup returns null for it.
    m_scene->DeleteElement(element->id);
}

void Sequence::StepManager()
{
    zorv::IUiView* view = ActiveView();
    switch (m_random.Int(0, 6))
    {
    case 0:
        Log("manager clear");
        m_opManager->Clear();
        m_expectCleared = true;
        m_expectReleased = true;
        break;
    case 1:
        Log("manager clear temporary dimensions");
        m_opManager->ClearTemporaryDimensions();
        // Only the dimensions have to go. The drive object may stay, so m_expectReleased is not
        // set.
        m_expectCleared = true;
        break;
    case 2:
        Log("manager init by selection");
        m_opManager->InitBySelection();
        break;
    case 3:
        Log("camera");
        if (view)
        {
            Scene::FireCameraChanged(view);
        }
        break;
    case 4:
        // Ends a running action half of the time; otherwise a new one is started, in place of the
        // old one if there was one.
        if (m_action && m_random.Chance(0.5))
        {
            Log("pick action ends");
            m_action.reset();
        }
        else
        {
            Log("pick action starts");
            m_action = std::make_unique<platform::testing::PickPointAction>(m_random.Chance(0.8));
            zorv::IActionManager::SetCurrentAction(m_action.get());
        }
        break;
    case 5:
        Log("horizontal or vertical indicator");
        m_opManager->AddHorizontalOrVerticalIndicator(view, m_random.Chance(0.5));
        break;
    default:
    {
        Log("the host releases the manager and makes a new one");
        if (std::optional<Failure> failure = ReleaseManager())
        {
            // The old manager is gone at this point and no new one exists. Throwing ends the
            // sequence, so no later step runs without a manager.
            throw *failure;
        }
        // The other steps call m_opManager without testing it, so a manager has to be in place
        // before this step returns.
        CreateManager();
        break;
    }
    }
}

void Sequence::StepDocument()
{
    if (m_random.Chance(0.6))
    {
        // This range includes 2, which CloseDocument fires before it closes. Here the document
        // stays open after the announcement.
        const int type = m_random.Int(0, 5);
        const bool a = m_random.Chance(0.8);
        const bool b = m_random.Chance(0.8);
        const bool c = m_random.Chance(0.8);
        Log("document states " + std::to_string(a) + std::to_string(b) + std::to_string(c) +
            ", document event " + std::to_string(type));
        // Set before the event is fired, so that its handlers see the new states.
        m_scene->SetDocumentStates(a, b, c);
        m_scene->FireDocumentEvent(type);
        return;
    }
    Log("the document closes; a new plan opens");
    CloseDocument();
    m_expectCleared = true;
    // Checked while no document is open. DocumentDimensions is empty then, so any dimension the
    // drive object still lists is reported. The cleared flag stays set after the new plan is
    // built, so the check at the end of the step requires that plan to hold no dimensions.
    if (std::optional<Failure> failure = Check())
    {
        throw *failure;
    }
    BuildPlan();
}

void Sequence::CheckNow()
{
    // Warnings from before this point are dropped, so a trace shows only those raised after the
    // last check inside an episode.
    zorv::DebugMessageMgr::ClearWarnings();
    if (std::optional<Failure> failure = Check())
    {
        throw *failure;
    }
    // The same reset that Run does between steps, so an expectation set by one action of an
    // episode does not judge the next one.
    m_expectCleared = false;
    m_expectReleased = false;
    m_pointOut.reset();
}

// The user selects an element, clicks one of its dimensions (or presses a digit) and types a value.
void Sequence::EpisodeEditDimension()
{
    static const Kind kinds[] = {Kind::Device, Kind::PointFamily,    Kind::Pipe, Kind::ArcPipe,
                                 Kind::Grid,   Kind::ReferencePlane, Kind::Riser};
    // Only the drawn kind will do here. There is no fallback as in StepSelect, so the episode is
    // skipped if the plan has none left.
    const PlanElement* element = PickElement(kinds[m_random.Int(0, 6)]);
    if (!element || m_active < 0)
    {
        return;
    }
    Log("episode: select " + element->name);
    Scene::Select({Lookup(*element)});
    CheckNow();
    const std::vector<const quil::ITemporaryDimension*> dimensions = DocumentDimensions();
    if (dimensions.empty())
    {
        // The element shows no dimension in the active view, so there is nothing to edit.
        return;
    }
    if (m_random.Chance(0.7))
    {
        const quil::ITemporaryDimension* dimension =
            dimensions[m_random.Int(0, static_cast<int>(dimensions.size()) - 1)];
        zorv::IUiView* view = ActiveView();
        const zorv::Coordinate3d frame = dimension->GetTextCoordinate();
        const double charHeight = zorv::UiViewUtility::ComputeWorldWidthFromPixel(
            view, static_cast<int>(std::floor(quil::TemporaryDimensionGraphicsUtils::GetTextCharSize())));
        // The check just above has passed this frame as finite, so it is used without the test
        // that StepClick makes.
        const Vector3d point = frame.GetOrigin() + frame.GetY() * charHeight;
        Log("episode: click on the text of dimension " + std::to_string(dimension->GetElementId().AsInt64()));
        bool clicked = false;
        m_opManager->MouseClick(view, point, clicked);
    }
    else
    {
        // Only the digits 1 to 9: the draw of 0 to 8 is added to 0x31.
        const int key = 0x31 + m_random.Int(0, 8);
        Log("episode: key code " + std::to_string(key));
        m_opManager->ProcessKeyEvent(ActiveView(), key);
    }
    CheckNow();
    for (int i = 0, n = m_random.Int(1, 3); i < n; ++i)
    {
        // Does nothing if neither the click nor the key led to an editor and none existed before.
        StepTyped();
        CheckNow();
    }
}

// A drawing tool places its points: Init, the states in order, moves between them, typed values.
void Sequence::EpisodeDraw()
{
    if (m_active < 0)
    {
        return;
    }
    StepStartTool();
    // StepStartTool can return without starting anything. An older drive object may still be held
    // then, and the episode carries on with that one.
    if (!m_opManager->GetDriveObject())
    {
        return;
    }
    CheckNow();
    const int points = m_random.Int(1, 3);
    for (int state = 1; state <= points; ++state)
    {
        // State 1 is left out if the tool has set it already. With three points the order is then
        // moves, state 2, moves, state 3, moves.
        if (state > 1 || m_toolState != 1)
        {
            m_toolState = state;
            Log("episode: state " + std::to_string(state));
            m_opManager->SetDriveObjectStatus(static_cast<quil::DriveObjectStatus>(state));
            CheckNow();
        }
        for (int i = 0, n = m_random.Int(1, 4); i < n; ++i)
        {
            StepMove();
            CheckNow();
        }
        if (m_random.Chance(0.4))
        {
            // Typed between the moves of one point and the next state, as a user does who gives a
            // length instead of clicking.
            StepTyped();
            CheckNow();
        }
    }
}

void Sequence::Step()
{
    // Weighted choice of the next step.
    static const int weights[] = {
        12, // select
        6,  // view and property-panel events
        5,  // views
        4,  // keys
        6,  // clicks
        12, // typed values
        6,  // drawing tool starts
        8,  // states and input
        16, // moves
        3,  // point proxy settings
        2,  // increment snap
        5,  // model edits
        3,  // deletions
        4,  // manager operations
        1,  // document events and closes
        6,  // a user edits a dimension
        6,  // a tool draws
    };
    // The total is added up here, so a changed weight needs no other edit. It comes to 105 now.
    int total = 0;
    for (int weight : weights)
    {
        total += weight;
    }
    // A pick of 20 loses 12 for selecting and 6 for events, which leaves 2. That is less than 5,
    // so a view step runs. Since the pick is below the total, the loop stops inside the table.
    int pick = m_random.Int(0, total - 1);
    int which = 0;
    while (pick >= weights[which])
    {
        pick -= weights[which];
        ++which;
    }
    // The case numbers follow the order of the weights, so both have to change together. The
    // default stands for the last entry and would also take one added behind it.
    switch (which)
    {
    case 0:
        StepSelect();
        break;
    case 1:
        StepViewEvent();
        break;
    case 2:
        StepViews();
        break;
    case 3:
        StepKey();
        break;
    case 4:
        StepClick();
        break;
    case 5:
        StepTyped();
        break;
    case 6:
        StepStartTool();
        break;
    case 7:
        StepState();
        break;
    case 8:
        StepMove();
        break;
    case 9:
        StepPointProxySettings();
        break;
    case 10:
        StepIncrementSnap();
        break;
    case 11:
        StepModelEdit();
        break;
    case 12:
        StepDelete();
        break;
    case 13:
        StepManager();
        break;
    case 14:
        StepDocument();
        break;
    case 15:
        EpisodeEditDimension();
        break;
    default:
        EpisodeDraw();
        break;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Checks

std::optional<Failure> Sequence::Check()
{
    // The order matters from here on: elements first, then the placed point, the dimensions, the
    // drive object and last the expectations. Only the first failure is returned.
    zorv::IDocument* document = Document();
    // Model elements.
    for (const PlanElement& element : m_elements)
    {
        const zorv::IElement* pElement = Lookup(element);
        if (!pElement)
        {
            continue;
        }
        if (const zorv::ICurve3d* curve = Scene::GetCurve(pElement))
        {
            const Vector3d start = curve->GetStartPoint();
            const Vector3d end = curve->GetEndPoint();
            // The middle is tested as well, because an arc can have finite ends and still bulge to
            // infinity.
            if (!Finite(start) || !Finite(end) || !Finite(curve->GetMiddlePoint()))
            {
                return Failure{"element not finite",
                               element.name + " runs from " + Text(start) + " to " + Text(end)};
            }
            // Comes after the test for finite ends, so infinity and NaN are reported as their own
            // kind and not as a position too far away.
            if (!WithinModel(start) || !WithinModel(end))
            {
                return Failure{"element beyond the model bound",
                               element.name + " runs from " + Text(start) + " to " + Text(end)};
            }
        }
        else
        {
            const Vector3d point = Scene::GetPoint(pElement);
            if (!Finite(point))
            {
                return Failure{"element not finite", element.name + " stands at " + Text(point)};
            }
            if (!WithinModel(point))
            {
                return Failure{"element beyond the model bound", element.name + " stands at " + Text(point)};
            }
        }
    }
    if (m_pointOut && !Finite(*m_pointOut))
    {
        return Failure{"placed point not finite", "the move placed its point at " + Text(*m_pointOut)};
    }

    // Temporary dimensions of the document.
    const std::vector<const quil::ITemporaryDimension*> dimensions = DocumentDimensions();
    // The addresses of the dimensions that exist now, which the drive object's list is compared
    // with further down.
    std::set<const quil::ITemporaryDimension*> held(dimensions.begin(), dimensions.end());
    for (const quil::ITemporaryDimension* dimension : dimensions)
    {
        const std::string name = "dimension " + std::to_string(dimension->GetElementId().AsInt64());
        if (!Finite(dimension->GetValue()))
        {
            return Failure{"dimension value not finite", name + " reads " + Text(dimension->GetValue())};
        }
        const zorv::Coordinate3d frame = dimension->GetTextCoordinate();
        if (!Finite(frame))
        {
            return Failure{"dimension text frame not finite", name + " has its text at " +
                                                                  Text(frame.GetOrigin()) + " along " +
                                                                  Text(frame.GetX())};
        }
        Vector3d p1, p2, p3, p4;
        const auto* length = dynamic_cast<const quil::ITemporaryLengthDimension*>(dimension);
        // Only length dimensions have grips, and the four points are looked at only if the call
        // says that it filled them.
        if (length && length->GetGripPositions(p1, p2, p3, p4) &&
            (!Finite(p1) || !Finite(p2) || !Finite(p3) || !Finite(p4)))
        {
            return Failure{"dimension grip not finite", name + " has its grips at " + Text(p1) + " " +
                                                            Text(p2) + " " + Text(p3) + " " + Text(p4)};
        }
        const zorv::IModelView* modelView =
            document ? zorv::Query<zorv::IModelView>(document->GetElement(dimension->GetModelViewId()))
                     : nullptr;
        // Closing a view must take its dimensions along. Returning here also keeps the references
        // below from being asked about a null view.
        if (!modelView)
        {
            return Failure{"dimension of a closed view",
                           name + " stands in a view the document no longer holds"};
        }
        for (int i = 0; i < dimension->GetReferenceCount(); ++i)
        {
            // A missing reference is accepted; only the coordinates of an existing one are tested.
            const quil::ITemporaryDimensionReference* reference = dimension->GetReference(i);
            if (reference && !Finite(reference->GetCoordinate(modelView)))
            {
                return Failure{"dimension reference not finite",
                               name + " reference " + std::to_string(i) + " stands at " +
                                   Text(reference->GetCoordinate(modelView).GetOrigin())};
            }
        }
    }

    // The drive object.
    quil::ITemporaryDimensionDriveObject* driveObject = m_opManager ? m_opManager->GetDriveObject() : nullptr;
    if (driveObject)
    {
        for (int i = 0; i < driveObject->GetReferencePointCount(); ++i)
        {
            const Vector3d point = driveObject->GetReferencePoint(i);
            if (!Finite(point))
            {
                return Failure{"drive object point not finite",
                               "drive object point " + std::to_string(i) + " is " + Text(point)};
            }
            // A typed value such as 1e12 may be finite and still push a point out of the model,
            // which this catches.
            if (!WithinModel(point))
            {
                return Failure{"drive object point beyond the model bound",
                               "drive object point " + std::to_string(i) + " is " + Text(point)};
            }
        }
        // Compared by address only: a listed dimension that the document lost must not be read.
        for (const quil::ITemporaryDimension* listed : testsupport::ListedDimensions(driveObject))
        {
            // Run treats this kind in a special way, because such a manager cannot be destroyed
            // afterwards.
            if (held.count(listed) == 0)
            {
                return Failure{kListedDimensionGone, "the drive object lists a dimension the document no "
                                                     "longer holds"};
            }
        }
    }
    // Only set by steps that oblige the manager to let go, so a drive object held at other times
    // is fine.
    if (m_expectReleased && driveObject)
    {
        return Failure{"drive object kept", "the manager kept its drive object"};
    }
    // Dimensions need a drive object behind them, so a manager without one must show none even
    // when no step asked for clearing. With no manager at all, only the flag counts.
    if ((m_expectCleared || (m_opManager && !driveObject)) && !dimensions.empty())
    {
        return Failure{"dimension left after clear",
                       std::to_string(dimensions.size()) +
                           " temporary dimensions left in the document after the manager cleared (" +
                           (driveObject ? "drive object kept" : "no drive object") + ")"};
    }
    return std::nullopt;
}

void Sequence::PlantFault()
{
    if (const PlanElement* element = PickElement())
    {
        // Gives the checks a known fault to find. Check runs right after in the same step and
        // looks at the elements first.
        Log("planted: " + element->name + " moves to infinity");
        Scene::Move(Lookup(*element), Vector3d(std::numeric_limits<double>::infinity(), 0.0, 0.0));
    }
}

// The module keeps process-wide lists of accepted categories that only grow (a category accepted once stays
// accepted). They are filled once with every category the sequences use, so that a sequence runs the same
// whatever ran before it in the process, and a seed replays alone.
void WarmUpProcessWideState()
{
    platform::testing::ResetWorld();
    {
        // The inner scope ends the scene before the world is reset again.
        Scene scene;
        zorv::IUiView* plan = scene.AddPlanView();
        zorv::IUiView* elevation = scene.AddElevationView();
        scene.SetCurrentView(plan);
        std::vector<zorv::IElement*> elements;
        for (int i = 0; i < 3; ++i)
        {
            // The three rounds go through all the disciplines of CurveCategory and DeviceCategory.
            const Vector3d base(1000.0 * i, 0.0, 0.0);
            elements.push_back(scene.AddPipe(base, base + Vector3d(0.0, 0.0, 3000.0), CurveCategory(i)));
            elements.push_back(
                scene.AddDevice(base + Vector3d(0.0, 2000.0, 0.0), Vector3d::UnitX, DeviceCategory(i)));
        }
        elements.push_back(scene.AddPointFamily(Vector3d(0.0, 4000.0, 0.0), Vector3d::UnitX));
        zorv::OwnerPtr<quil::ITemporaryDimensionManager> manager = quil::ITemporaryDimensionManager::Create();
        manager->AddToSelectionChangeEvent(zorv::ISelection::Get()->GetSelectionChangeEvent());
        // Both views are used because the upright pipes appear as points in plan and as lines in
        // elevation, so they may be handled by different code.
        for (zorv::IUiView* view : {plan, elevation})
        {
            scene.SetCurrentView(view);
            for (const zorv::IElement* element : elements)
            {
                Scene::Select({element});
            }
        }
        Scene::ClearSelection();
        // Taken off the event before it is destroyed, so the event is not left with a dead
        // listener.
        manager->RemoveFromSelectionChangeEvent(zorv::ISelection::Get()->GetSelectionChangeEvent());
        manager.reset();
        scene.FireDocumentEvent(2);
    }
    platform::testing::ResetWorld();
}

SequenceResult Sequence::Run(int stepCount)
{
    // A local static is initialised once, so only the first sequence of the process pays for the
    // warm-up. The comma makes an initialiser out of a function that returns nothing.
    static const bool s_warm = (WarmUpProcessWideState(), true);
    (void)s_warm;
    SequenceResult result;
    // Replaces the whole text, so a crash report names the seed that was running and holds only
    // its steps.
    CrashContext() = "seed " + std::to_string(m_seed) +
                     " (replay: QUIL_RANDOM_SEED=" + std::to_string(m_seed) +
                     " QUIL_RANDOM_COUNT=1 QUIL_RANDOM_TRACE=1)\n";
    platform::testing::ResetWorld();
    quil::TemporaryDimensionInteractionUtils::ResetTemporaryReferencePointEnableAndActiveTime();

    auto* creator = new testsupport::RecordingTemporaryDimensionEditorCreator();
    // Taken while the creator is still held by a plain pointer. The next statement gives the
    // creator away, and the log stays usable through the shared pointer.
    m_editorLog = creator->GetLog();
    quil::ITemporaryDimensionReferenceStrategyManager::Get()->SetEditorCreator(
        zorv::OwnerPtr<quil::ITemporaryDimensionEditorCreator>(creator));

    auto fail = [&result, this](const Failure& failure)
    {
        // Ends the step loop, so the sequence stops at its first failure.
        result.passed = false;
        result.failureClass = failure.kind;
        result.failure = failure.detail;
        Log("check failed: " + failure.detail);
    };

    try
    {
        BuildPlan();
        CreateManager();
        // Warnings from laying out the plan do not count towards the first step.
        zorv::DebugMessageMgr::ClearWarnings();
        for (m_stepIndex = 1; m_stepIndex <= stepCount && result.passed; ++m_stepIndex)
        {
            m_expectCleared = false;
            m_expectReleased = false;
            m_pointOut.reset();
            if (!m_scene)
            {
                BuildPlan();
            }
            Step();
            // After the step and before the check, so the fault is met in the same step.
            if (m_stepIndex == m_plantAtStep)
            {
                PlantFault();
            }
            // Only reads and prints. Nothing is drawn from the generator, so a seed does the same
            // with and without a trace.
            if (m_trace)
            {
                std::cerr << "      dimensions in the document: " << DocumentDimensions().size()
                          << ", listed: "
                          << (m_opManager
                                  ? testsupport::ListedDimensions(m_opManager->GetDriveObject()).size()
                                  : 0)
                          << "\n";
                for (const std::wstring& warning : zorv::DebugMessageMgr::GetWarningMessages())
                {
                    std::cerr << "      warning: " << std::string(warning.begin(), warning.end()) << "\n";
                }
            }
            zorv::DebugMessageMgr::ClearWarnings();
            const std::size_t dimensionCount = DocumentDimensions().size();
            // Tells the caller how much of a run had dimensions on display at all, since a run
            // without any would pass without testing much.
            result.stepsWithDimensions += dimensionCount > 0 ? 1 : 0;
            result.dimensionsSeen += static_cast<int>(dimensionCount);
            if (std::optional<Failure> failure = Check())
            {
                fail(*failure);
            }
        }
        // Skipped after a failure, so the first failure is not overwritten by one that follows
        // from it.
        if (result.passed)
        {
            Log("the host unhooks and releases the manager");
            if (std::optional<Failure> failure = ReleaseManager())
            {
                fail(*failure);
            }
        }
    }
    catch (const Failure& failure)
    {
        // Failures thrown by steps end up in the same result as those that Check returns. Other
        // exceptions are not caught and leave the function.
        fail(failure);
    }

    // Whatever happened, the world goes back to its start for the next sequence. A manager whose drive object
    // lists a dimension that is gone would read it when it is released: it is unhooked and left alive, so
    // that the run goes on with the next seed.
    if (m_opManager && result.failureClass == kListedDimensionGone)
    {
        zorv::IUiDocumentViewManager* viewManager = zorv::IUiDocumentViewManager::Get();
        // Removed from the host's events by hand, because the manager stays alive and would
        // otherwise answer the selections and views of later seeds.
        m_opManager->RemoveFromSelectionChangeEvent(zorv::ISelection::Get()->GetSelectionChangeEvent());
        m_opManager->RemoveFromUiViewEvent(viewManager->GetUiViewEvent());
        m_opManager->RemoveFromPropertyPanelEvent(viewManager->GetPropertyPanelEvent());
        (void)m_opManager.release();
    }
    // Already empty if the sequence passed or the manager was left alive above. After other
    // failures the manager is destroyed here, ahead of CloseDocument.
    m_opManager.reset();
    m_action.reset();
    zorv::IActionManager::SetCurrentAction(nullptr);
    CloseDocument();
    // An empty owner takes out the recording creator installed at the start.
    quil::ITemporaryDimensionReferenceStrategyManager::Get()->SetEditorCreator(
        zorv::OwnerPtr<quil::ITemporaryDimensionEditorCreator>());
    platform::testing::ResetWorld();
    // A crash between two sequences is then not blamed on this seed.
    CrashContext().clear();
    result.steps = m_steps;
    return result;
}

} // namespace

SequenceResult RunSequence(uint64_t seed, int stepCount, bool trace, int plantAtStep)
{
    // A new object for each call, so no flag, name counter or log is carried over from another
    // sequence.
    Sequence sequence(seed, trace, plantAtStep);
    return sequence.Run(stepCount);
}

} // namespace randomtest

// ---------------------------------------------------------------------------------------------------------------
// Crash reports

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define QUIL_RANDOM_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with this macro, where Clang answers __has_feature. If both
// apply, defining the same text twice is allowed.
#define QUIL_RANDOM_SANITIZED 1
#endif

#ifdef QUIL_RANDOM_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

#include <csignal>

namespace
{

extern "C" void QuilRandomDeathCallback()
{
    // A sanitizer can end the process by exiting without a signal, and the handler below would
    // then not run.
    randomtest::WriteCrashContext();
}

extern "C" void QuilRandomSignalHandler(int signal)
{
    randomtest::WriteCrashContext();
    // The default action is put back before the signal is raised again, so the process still dies
    // of the original signal and whoever started it sees the true cause. Without this the handler
    // would be entered over and over.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

namespace randomtest
{

void InstallCrashReport()
{
#ifdef QUIL_RANDOM_SANITIZED
    // Comes in addition to the signal handlers, for reports that end the process without raising
    // one.
    __sanitizer_set_death_callback(QuilRandomDeathCallback);
#endif
    // SIGABRT is included because failed assertions and uncaught exceptions end in abort.
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
    {
        std::signal(signal, QuilRandomSignalHandler);
    }
}

} // namespace randomtest
