// Interactive operations on a building-scale plan, driven through the manager's exported interface as a
// host drives it: selections, state-1 moves of point proxies (free and hosted), a state-2 line move, typed
// values, and the brute-force floor they are compared with. Every operation runs for N = 100, 1 000,
// 10 000 and 50 000 elements in view, and selections and moves also on the 50 000-element plan seen through
// a view that shows about 1 000 of them ("PartView"). Each plan is built once, before its first benchmark.
//
// Names: <operation>/<N>. Counters: dims (dimensions built by the operation), warnings (raised while timed),
// refs (references the floor runs over), inView (plan elements in the view), heapGrowth (bytes of heap in
// use after the timed moves less before them).

#include "BenchHost.h"
#include "BenchPlan.h"

#include "DriveObjectStatus.h"
#include "IReferenceReportContext.h"
#include "ITemporaryDimensionLinearProxyDriveObject.h"
#include "ITemporaryDimensionPointProxyDriveObject.h"
#include "ITemporaryDimensionReferenceStrategyManager.h"

#include "brask/Brask.h"
#include "platform/testing/Scene.h"
#include "quil/TemporaryDimension.h"
#include "zorv/DevService.h"
#include "zorv/Math.h"
#include "zorv/ObjectModel.h"
#include "zorv/Snap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

namespace
{

namespace Categories = zorv::BuiltInCategoryUniIdentities;
using bench::BenchHost;
using bench::BenchPlan;
using platform::testing::Scene;
using zorv::Vector3d;

constexpr int PartViewElements = 1000;
constexpr int PartViewPlanSize = 50000;
constexpr int PathLength = 1024;
constexpr uint64_t PathSeed = 0xc0ffee;
const wchar_t* const IncrementSnapSwitch = L"CloseTemporaryDimensionIncrementSnap";

std::unique_ptr<BenchPlan>& CurrentPlan()
{
    static std::unique_ptr<BenchPlan> s_plan;
    return s_plan;
}

// The plan of the running benchmarks: built on first use, dropped when another size is asked for.
BenchPlan& PlanOf(int elementCount)
{
    std::unique_ptr<BenchPlan>& plan = CurrentPlan();
    if (!plan || plan->GetElementCount() != elementCount)
    {
        plan.reset();
        plan = std::make_unique<BenchPlan>(elementCount, BenchPlan::DefaultSeed,
                                           elementCount == PartViewPlanSize ? PartViewElements : 0);
    }
    return *plan;
}

// The heap in use, in bytes (0 where the C library cannot tell).
double HeapInUse()
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    return static_cast<double>(mallinfo2().uordblks);
#else
    return 0.0;
#endif
}

enum class ViewKind
{
    Full,
    Part
};

zorv::IUiView* ViewOf(BenchPlan& plan, ViewKind kind)
{
    return kind == ViewKind::Part ? plan.GetPartView() : plan.GetFullView();
}

// The host's snap settings as a user has them: increment snap enabled, a few length increments; the
// module's switch decides whether the increment snap runs.
void SetIncrementSnap(bool on)
{
    Scene::SetIncrementSnap(true, false, {10.0, 50.0, 100.0, 500.0, 1000.0});
    zorv::DebugMode::SetOn(IncrementSnapSwitch, !on);
}

// The module's messages need no more than the basic multilingual plane.
std::string ToUtf8(const std::wstring& text)
{
    std::string result;
    for (const wchar_t wc : text)
    {
        const auto c = static_cast<uint32_t>(wc);
        if (c < 0x80)
        {
            result += static_cast<char>(c);
        }
        else if (c < 0x800)
        {
            result += static_cast<char>(0xC0 | (c >> 6));
            result += static_cast<char>(0x80 | (c & 0x3F));
        }
        else
        {
            result += static_cast<char>(0xE0 | ((c >> 12) & 0x0F));
            result += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            result += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return result;
}

// Skips the benchmark with the reason and the warnings raised so far.
void Skip(benchmark::State& state, const std::string& reason)
{
    std::string message = reason;
    for (const std::wstring& warning : zorv::DebugMessageMgr::GetWarningMessages())
    {
        message += "; warning: " + ToUtf8(warning);
    }
    zorv::DebugMessageMgr::ClearWarnings();
    state.SkipWithError(message.c_str());
}

// Starts the timed part: the warnings raised from here on are counted.
void BeginTimed()
{
    zorv::DebugMessageMgr::ClearWarnings();
}

void EndTimed(benchmark::State& state, BenchPlan& plan, zorv::IUiView* view)
{
    state.counters["warnings"] = static_cast<double>(zorv::DebugMessageMgr::GetWarnings().size());
    state.counters["inView"] = static_cast<double>(plan.GetElementsIn(view).size());
    zorv::DebugMessageMgr::ClearWarnings();
}

// ---------------------------------------------------------------------------------------------------------
// Selection: the user selects an element (the host raises the selection-change event, the manager builds its
// dimensions), then clicks into empty space before selecting it again (untimed).

void Selection(benchmark::State& state, zorv::IElement* (BenchPlan::*which)() const, ViewKind viewKind)
{
    BenchPlan& plan = PlanOf(static_cast<int>(state.range(0)));
    zorv::IUiView* view = ViewOf(plan, viewKind);
    zorv::IElement* element = (plan.*which)();
    plan.GetScene().SetCurrentView(view);
    BenchHost host;

    Scene::Select({element});
    const std::size_t dims = host.CountListedDimensions();
    Scene::ClearSelection();
    if (dims == 0)
    {
        Skip(state, "the selection built no dimension");
        return;
    }
    BeginTimed();
    for (auto _ : state)
    {
        Scene::Select({element});
        benchmark::DoNotOptimize(host.GetManager()->GetDriveObject());
        state.PauseTiming();
        Scene::ClearSelection();
        state.ResumeTiming();
    }
    state.counters["dims"] = static_cast<double>(dims);
    EndTimed(state, plan, view);
}

void BM_SelectDevice(benchmark::State& state)
{
    Selection(state, &BenchPlan::GetCentralDevice, ViewKind::Full);
}

void BM_SelectPipe(benchmark::State& state)
{
    Selection(state, &BenchPlan::GetCentralPipe, ViewKind::Full);
}

void BM_SelectHostedDevice(benchmark::State& state)
{
    Selection(state, &BenchPlan::GetHostedDevice, ViewKind::Full);
}

void BM_SelectDevice_PartView(benchmark::State& state)
{
    Selection(state, &BenchPlan::GetCentralDevice, ViewKind::Part);
}

void BM_SelectPipe_PartView(benchmark::State& state)
{
    Selection(state, &BenchPlan::GetCentralPipe, ViewKind::Part);
}

// ---------------------------------------------------------------------------------------------------------
// Drawing: a tool places a piping device (point proxy) or draws a pipe (linear proxy); the cursor runs along
// a seeded path and every move goes through the manager.

enum class PointPlacement
{
    Free,
    OnHost
};

// Starts a point proxy in state 1 and makes one move so that the candidates are collected; false (and the
// benchmark skipped) when no dimension follows the cursor.
bool StartPoint(benchmark::State& state, BenchPlan& plan, BenchHost& host, zorv::IUiView* view,
                PointPlacement placement, const Vector3d& firstPoint)
{
    quil::ITemporaryDimensionManager* manager = host.GetManager();
    if (!manager->Init(
            view, quil::ITemporaryDimensionPointProxyDriveObject::Create(Categories::BICU_PIPING_DEVICE)))
    {
        Skip(state, "Init failed");
        return false;
    }
    if (placement == PointPlacement::OnHost)
    {
        auto* proxy = zorv::Query<quil::ITemporaryDimensionPointProxyDriveObject>(manager->GetDriveObject());
        proxy->SetIsOnHost(true);
        // Set twice, as a tool does on every move over the same wall: the host has not changed.
        proxy->SetHostId(plan.GetHostWall()->GetElementId());
        proxy->SetHostId(plan.GetHostWall()->GetElementId());
    }
    manager->SetDriveObjectStatus(quil::SelectingFirstPoint);
    Vector3d placed;
    if (!manager->ProcessMouseMove(view, firstPoint, nullptr, &placed) || host.CountListedDimensions() == 0)
    {
        Skip(state, "the first move built no dimension");
        return false;
    }
    return true;
}

void PointMove(benchmark::State& state, ViewKind viewKind, PointPlacement placement, bool incrementSnap)
{
    BenchPlan& plan = PlanOf(static_cast<int>(state.range(0)));
    zorv::IUiView* view = ViewOf(plan, viewKind);
    plan.GetScene().SetCurrentView(view);
    SetIncrementSnap(incrementSnap);
    const std::vector<Vector3d> path = placement == PointPlacement::OnHost
                                           ? plan.MakeWallPath(PathLength, PathSeed)
                                           : plan.MakeCursorPath(view, PathLength, PathSeed);
    {
        BenchHost host;
        if (!StartPoint(state, plan, host, view, placement, path.front()))
        {
            SetIncrementSnap(true);
            return;
        }
        quil::ITemporaryDimensionManager* manager = host.GetManager();
        std::size_t next = 0;
        BeginTimed();
        const double heapBefore = HeapInUse();
        for (auto _ : state)
        {
            Vector3d placed;
            manager->ProcessMouseMove(view, path[next], nullptr, &placed);
            benchmark::DoNotOptimize(placed);
            next = (next + 1) % path.size();
        }
        state.counters["heapGrowth"] = HeapInUse() - heapBefore;
        state.counters["dims"] = static_cast<double>(host.CountListedDimensions());
        EndTimed(state, plan, view);
    }
    SetIncrementSnap(true);
}

void BM_MovePoint(benchmark::State& state)
{
    PointMove(state, ViewKind::Full, PointPlacement::Free, true);
}

void BM_MovePoint_NoIncrementSnap(benchmark::State& state)
{
    PointMove(state, ViewKind::Full, PointPlacement::Free, false);
}

void BM_MoveHostedPoint(benchmark::State& state)
{
    PointMove(state, ViewKind::Full, PointPlacement::OnHost, true);
}

void BM_MoveHostedPoint_NoIncrementSnap(benchmark::State& state)
{
    PointMove(state, ViewKind::Full, PointPlacement::OnHost, false);
}

void BM_MovePoint_PartView(benchmark::State& state)
{
    PointMove(state, ViewKind::Part, PointPlacement::Free, true);
}

void BM_MovePoint_NoIncrementSnap_PartView(benchmark::State& state)
{
    PointMove(state, ViewKind::Part, PointPlacement::Free, false);
}

void BM_MoveHostedPoint_PartView(benchmark::State& state)
{
    PointMove(state, ViewKind::Part, PointPlacement::OnHost, true);
}

// The second point of a pipe follows the cursor: only the pipe's own length is built.
void BM_MoveLineEnd(benchmark::State& state)
{
    BenchPlan& plan = PlanOf(static_cast<int>(state.range(0)));
    zorv::IUiView* view = plan.GetFullView();
    plan.GetScene().SetCurrentView(view);
    SetIncrementSnap(true);
    const std::vector<Vector3d> path = plan.MakeCursorPath(view, PathLength, PathSeed);
    const Vector3d first = plan.GetCentre() - Vector3d(2000.0, 1500.0, 0.0);
    BenchHost host;
    quil::ITemporaryDimensionManager* manager = host.GetManager();
    if (!manager->Init(
            view, quil::ITemporaryDimensionLinearProxyDriveObject::Create(Categories::BICU_PIPING_CURVE)))
    {
        Skip(state, "Init failed");
        return;
    }
    manager->SetDriveObjectStatus(quil::SelectingFirstPoint);
    Vector3d placed;
    manager->ProcessMouseMove(view, first, nullptr, &placed);
    manager->SetDriveObjectStatus(quil::SelectingSecondPoint);
    manager->ProcessMouseMove(view, path.front(), nullptr, &placed);
    if (host.CountListedDimensions() == 0)
    {
        Skip(state, "the second point has no dimension");
        return;
    }
    std::size_t next = 0;
    BeginTimed();
    for (auto _ : state)
    {
        manager->ProcessMouseMove(view, path[next], nullptr, &placed);
        benchmark::DoNotOptimize(placed);
        next = (next + 1) % path.size();
    }
    state.counters["dims"] = static_cast<double>(host.CountListedDimensions());
    EndTimed(state, plan, view);
}

// A typed value finished with Enter: the editor opened by a digit key raises its input event on the first
// displayed dimension; two values alternate so that the point really moves each time.
void TypedValue(benchmark::State& state, bool line)
{
    BenchPlan& plan = PlanOf(static_cast<int>(state.range(0)));
    zorv::IUiView* view = plan.GetFullView();
    plan.GetScene().SetCurrentView(view);
    SetIncrementSnap(true);
    const std::vector<Vector3d> path = plan.MakeCursorPath(view, 2, PathSeed);
    BenchHost host;
    quil::ITemporaryDimensionManager* manager = host.GetManager();
    double values[2] = {0.0, 0.0};
    if (line)
    {
        if (!manager->Init(
                view, quil::ITemporaryDimensionLinearProxyDriveObject::Create(Categories::BICU_PIPING_CURVE)))
        {
            Skip(state, "Init failed");
            return;
        }
        manager->SetDriveObjectStatus(quil::SelectingFirstPoint);
        Vector3d placed;
        manager->ProcessMouseMove(view, path.front(), nullptr, &placed);
        manager->SetDriveObjectStatus(quil::SelectingSecondPoint);
        manager->ProcessMouseMove(view, path.front() + Vector3d(3000.0, 0.0, 0.0), nullptr, &placed);
        values[0] = 2500.0;
        values[1] = 3500.0;
    }
    else
    {
        // The cursor's own distances: with the increment snap they may round to zero next to a reference.
        SetIncrementSnap(false);
        const bool started = StartPoint(state, plan, host, view, PointPlacement::Free, path.front());
        SetIncrementSnap(true);
        if (!started)
        {
            return;
        }
        values[0] = 600.0;
        values[1] = 900.0;
    }
    testsupport::RecordingTemporaryDimensionEditor* editor =
        manager->ProcessKeyEvent(view, 0x33) ? host.GetEditor() : nullptr;
    if (!editor || !editor->IsEditing() || editor->GetBeginEditCalls().empty() ||
        editor->GetBeginEditCalls().back().dimensionIds.empty())
    {
        Skip(state, "the digit key opened no editor");
        return;
    }
    const zorv::ElementId dimensionId = editor->GetBeginEditCalls().back().dimensionIds.front();
    const int heardBefore = host.GetEnterFinishedCount();
    editor->RaiseEnterFinished(dimensionId, values[1]);
    if (host.GetEnterFinishedCount() != heardBefore + 1)
    {
        Skip(state, "the typed value was not applied");
        return;
    }
    std::size_t next = 0;
    BeginTimed();
    for (auto _ : state)
    {
        editor->RaiseEnterFinished(dimensionId, values[next]);
        next ^= 1u;
    }
    state.counters["dims"] = static_cast<double>(host.CountListedDimensions());
    state.counters["applied"] =
        benchmark::Counter(static_cast<double>(host.GetEnterFinishedCount() - heardBefore - 1) /
                           static_cast<double>(state.iterations()));
    EndTimed(state, plan, view);
}

void BM_TypedValuePoint(benchmark::State& state)
{
    TypedValue(state, false);
}

void BM_TypedValueLine(benchmark::State& state)
{
    TypedValue(state, true);
}

// ---------------------------------------------------------------------------------------------------------
// The floor: one brute-force pass over the references that the plan's elements in view offer to a placed
// piping device, for one direction: the parallel test, the signed offset, the nearest on each side. The
// references are reported and their frames taken (normals made unit) before the timed pass.

struct FloorFrame
{
    Vector3d origin;
    Vector3d normal;
};

std::vector<FloorFrame> CollectFloorFrames(BenchPlan& plan, zorv::IUiView* view, const Vector3d& point)
{
    quil::ITemporaryDimensionReferenceStrategyManager* strategies =
        quil::ITemporaryDimensionReferenceStrategyManager::Get();
    const zorv::UniIdentity& driveCategory = Categories::BICU_PIPING_DEVICE;
    std::vector<std::wstring> names;
    if (zorv::OwnerPtr<quil::ITemporaryDimensionReferenceStrategyGroup> group =
            strategies->GetStrategyGroup(driveCategory))
    {
        for (const std::vector<std::wstring>& level : group->GetStrategies())
        {
            for (const std::wstring& name : level)
            {
                if (std::find(names.begin(), names.end(), name) == names.end())
                {
                    names.push_back(name);
                }
            }
        }
    }
    zorv::IModelView* modelView = view->GetModelView();
    const std::vector<const bench::PlanElement*> inView = plan.GetElementsIn(view);
    std::vector<FloorFrame> frames;
    for (const std::wstring& name : names)
    {
        const std::vector<zorv::UniIdentity> categories =
            strategies->GetReferenceCategories(name, driveCategory);
        for (const bench::PlanElement* entry : inView)
        {
            if (std::find(categories.begin(), categories.end(), entry->category) == categories.end())
            {
                continue;
            }
            zorv::OwnerPtr<quil::ITemporaryDimensionReferenceReporter> reporter =
                strategies->GetReferenceReporter(entry->category);
            if (!reporter)
            {
                continue;
            }
            // Both plan directions: the pass meets the references across the other direction too.
            for (const Vector3d& direction : {Vector3d::UnitX, Vector3d::UnitY})
            {
                quil::IReferenceReportContext context;
                context.pElement = entry->element;
                context.strategyName = name;
                context.pModelView = modelView;
                context.position = point;
                context.direction = direction;
                std::vector<zorv::OwnerPtr<quil::ITemporaryDimensionReference>> references;
                reporter->Report(context, references);
                for (const zorv::OwnerPtr<quil::ITemporaryDimensionReference>& reference : references)
                {
                    if (reference)
                    {
                        const zorv::Coordinate3d frame = reference->GetCoordinate(modelView);
                        frames.push_back(FloorFrame{frame.GetOrigin(), frame.GetZ().GetNormalized()});
                    }
                }
            }
        }
    }
    zorv::DebugMessageMgr::ClearWarnings();
    return frames;
}

void Floor(benchmark::State& state, ViewKind viewKind)
{
    BenchPlan& plan = PlanOf(static_cast<int>(state.range(0)));
    zorv::IUiView* view = ViewOf(plan, viewKind);
    plan.GetScene().SetCurrentView(view);
    const Vector3d point = plan.MakeCursorPath(view, 1, PathSeed).front();
    const std::vector<FloorFrame> frames = CollectFloorFrames(plan, view, point);
    const Vector3d direction = Vector3d::UnitX;
    const double squaredEps = zorv::Constants::DOUBLE_EPS * zorv::Constants::DOUBLE_EPS;
    std::size_t parallel = 0;
    for (auto _ : state)
    {
        double nearestAhead = std::numeric_limits<double>::infinity();
        double nearestBehind = -std::numeric_limits<double>::infinity();
        const FloorFrame* ahead = nullptr;
        const FloorFrame* behind = nullptr;
        parallel = 0;
        for (const FloorFrame& frame : frames)
        {
            if (frame.normal.Cross(direction).SquaredLength() > squaredEps)
            {
                continue;
            }
            ++parallel;
            const double offset = (frame.origin - point).Dot(direction);
            if (std::fabs(offset) <= zorv::Constants::DOUBLE_EPS)
            {
                continue;
            }
            if (offset > 0.0 && offset < nearestAhead)
            {
                nearestAhead = offset;
                ahead = &frame;
            }
            else if (offset < 0.0 && offset > nearestBehind)
            {
                nearestBehind = offset;
                behind = &frame;
            }
        }
        benchmark::DoNotOptimize(ahead);
        benchmark::DoNotOptimize(behind);
    }
    state.counters["refs"] = static_cast<double>(frames.size());
    state.counters["parallel"] = static_cast<double>(parallel);
    state.counters["inView"] = static_cast<double>(plan.GetElementsIn(view).size());
}

void BM_Floor(benchmark::State& state)
{
    Floor(state, ViewKind::Full);
}

void BM_Floor_PartView(benchmark::State& state)
{
    Floor(state, ViewKind::Part);
}

using BenchmarkFunction = void (*)(benchmark::State&);

struct Entry
{
    const char* name;
    BenchmarkFunction function;
};

// Registered size by size, so that each plan is built once and dropped before the next one.
void RegisterAll()
{
    const Entry full[] = {{"Floor", BM_Floor},
                          {"SelectDevice", BM_SelectDevice},
                          {"SelectPipe", BM_SelectPipe},
                          {"SelectHostedDevice", BM_SelectHostedDevice},
                          {"MovePoint", BM_MovePoint},
                          {"MovePoint_NoIncrementSnap", BM_MovePoint_NoIncrementSnap},
                          {"MoveHostedPoint", BM_MoveHostedPoint},
                          {"MoveHostedPoint_NoIncrementSnap", BM_MoveHostedPoint_NoIncrementSnap},
                          {"MoveLineEnd", BM_MoveLineEnd},
                          {"TypedValuePoint", BM_TypedValuePoint},
                          {"TypedValueLine", BM_TypedValueLine}};
    const Entry part[] = {{"Floor_PartView", BM_Floor_PartView},
                          {"SelectDevice_PartView", BM_SelectDevice_PartView},
                          {"SelectPipe_PartView", BM_SelectPipe_PartView},
                          {"MovePoint_PartView", BM_MovePoint_PartView},
                          {"MovePoint_NoIncrementSnap_PartView", BM_MovePoint_NoIncrementSnap_PartView},
                          {"MoveHostedPoint_PartView", BM_MoveHostedPoint_PartView}};
    for (const int size : {100, 1000, 10000, PartViewPlanSize})
    {
        for (const Entry& entry : full)
        {
            benchmark::RegisterBenchmark(entry.name, entry.function)
                ->Arg(size)
                ->Unit(benchmark::kMicrosecond);
        }
        if (size == PartViewPlanSize)
        {
            for (const Entry& entry : part)
            {
                benchmark::RegisterBenchmark(entry.name, entry.function)
                    ->Arg(size)
                    ->Unit(benchmark::kMicrosecond);
            }
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    CurrentPlan().reset();
    benchmark::Shutdown();
    return 0;
}
