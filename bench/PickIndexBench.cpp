// The platform's rectangle pick from the document's index against the walk over every element: a model of
// 50 000 elements (about one per 4 m², the mix of a building-services floor) and a view of about 1 000 of
// them, in plan and in elevation; a model of 1 000 elements wholly in view for comparison. Pinned to the core
// it starts on. Counters: hits per pick and the bytes the index keeps per element.

#include "brask/Brask.h"
#include "platform/testing/PickIndex.h"
#include "platform/testing/Scene.h"
#include "zorv/Geometry.h"
#include "zorv/Graphics.h"
#include "zorv/Identity.h"
#include "zorv/Math.h"
#include "zorv/Model.h"
#include "zorv/Pick.h"

#include <benchmark/benchmark.h>

#include <sched.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace
{

using platform::testing::Scene;
using zorv::Vector3d;

constexpr double kAreaPerElement = 4.0e6;

// Accepts everything, as the module's filter does for the elements it looks at.
class AcceptingFilter final : public zorv::IPickFilter
{
public:
    bool AllowElement(const zorv::ElementId&) override { return true; }
    bool AllowGraphicsNode(const zorv::IGraphicsNodeReference&) override { return true; }
    bool SetPickTargetOption(zorv::IPickTarget*) override { return true; }
};

// 30 % piping devices, 20 % air terminals, 30 % pipes 1 to 6 m, 10 % walls, 5 % grids 20 m, 5 % reference
// planes, over a square of N x 4 m²; seeded.
class Model
{
public:
    explicit Model(int count) : m_side(std::sqrt(count * kAreaPerElement))
    {
        platform::testing::ResetWorld();
        m_scene.AddPlanView();
        std::mt19937_64 random(0x5eed2026u);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        for (int i = 0; i < count; ++i)
        {
            const Vector3d start(unit(random) * m_side, unit(random) * m_side, 0.0);
            const double angle = unit(random) * 6.283185307179586;
            const Vector3d along(std::cos(angle), std::sin(angle), 0.0);
            const double kind = unit(random);
            if (kind < 0.3)
            {
                m_scene.AddDevice(start, along);
            }
            else if (kind < 0.5)
            {
                m_scene.AddDevice(start, along, zorv::BuiltInCategoryUniIdentities::BICU_HVAC_DEVICE);
            }
            else if (kind < 0.8)
            {
                m_scene.AddPipe(start, start + along * (1000.0 + 5000.0 * unit(random)));
            }
            else if (kind < 0.9)
            {
                m_scene.AddWall(start, start + along * (2000.0 + 6000.0 * unit(random)), 200.0);
            }
            else if (kind < 0.95)
            {
                m_scene.AddGrid(start, start + along * 20000.0);
            }
            else
            {
                m_scene.AddReferencePlane(start, start + along * 3000.0);
            }
        }
    }

    zorv::IDocument* Document() const { return m_scene.GetDocument(); }
    double Side() const { return m_side; }

private:
    double m_side;
    Scene m_scene;
};

Model& ModelOf(int count)
{
    static std::map<int, std::unique_ptr<Model>> s_models;
    std::unique_ptr<Model>& model = s_models[count];
    if (!model)
    {
        model = std::make_unique<Model>(count);
    }
    return *model;
}

// A view of about `inView` elements around the centre of the model, as the module asks for it.
zorv::OwnerPtr<zorv::IRectPickContext> ViewPick(const Model& model, int inView, bool elevation,
                                                zorv::IPickFilter* filter)
{
    const double half = 0.5 * std::sqrt(inView * kAreaPerElement);
    const Vector3d centre(0.5 * model.Side(), 0.5 * model.Side(), 0.0);
    zorv::OwnerPtr<zorv::IRectPickContext> context = zorv::IRectPickContext::Create();
    context->SetDocument(model.Document());
    if (elevation)
    {
        // Seen along y: a strip of the model's width `2 half` and any depth; the strip in x holds
        // 2 half / side of the model.
        const double width = half * half * 4.0 / model.Side();
        const zorv::Coordinate3d frame(centre, Vector3d::UnitX, Vector3d::UnitZ);
        context->SetRectangle(centre + Vector3d(0.5 * width, 0.0, 4000.0),
                              centre - Vector3d(0.5 * width, 0.0, 1000.0), frame);
    }
    else
    {
        const zorv::Coordinate3d frame(centre, Vector3d::UnitX, Vector3d::UnitY);
        context->SetRectangle(centre + Vector3d(half, half, 0.0), centre - Vector3d(half, half, 0.0), frame);
    }
    context->SetPickOption(true);
    context->SetPickFilter(filter);
    return context;
}

void RunPick(benchmark::State& state, bool indexed, bool elevation)
{
    const int count = static_cast<int>(state.range(0));
    const int inView = static_cast<int>(state.range(1));
    Model& model = ModelOf(count);
    AcceptingFilter filter;
    zorv::OwnerPtr<zorv::IRectPickContext> context = ViewPick(model, inView, elevation, &filter);
    std::size_t hits = 0;
    for (auto _ : state)
    {
        zorv::OwnerPtr<zorv::IPickResult> result =
            indexed ? zorv::IPicker::PickByRectangle(context.get())
                    : platform::testing::PickByRectangleWithoutIndex(context.get());
        hits = result->IsEmpty() ? 0 : result->GetFirstPick()->GetGraphicsNodeReferences().size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["references"] = static_cast<double>(hits);
    const platform::testing::PickIndexStatistics statistics =
        platform::testing::GetPickIndexStatistics(model.Document());
    state.counters["index_bytes_per_element"] =
        statistics.entries ? static_cast<double>(statistics.bytes) / static_cast<double>(statistics.entries)
                           : 0.0;
}

void BM_PlanPickIndexed(benchmark::State& state)
{
    RunPick(state, true, false);
}
void BM_PlanPickPlain(benchmark::State& state)
{
    RunPick(state, false, false);
}
void BM_ElevationPickIndexed(benchmark::State& state)
{
    RunPick(state, true, true);
}
void BM_ElevationPickPlain(benchmark::State& state)
{
    RunPick(state, false, true);
}

// One element moved between picks: the index refreshes that element before answering.
void BM_PlanPickIndexedAfterAMove(benchmark::State& state)
{
    Model& model = ModelOf(static_cast<int>(state.range(0)));
    AcceptingFilter filter;
    zorv::OwnerPtr<zorv::IRectPickContext> context =
        ViewPick(model, static_cast<int>(state.range(1)), false, &filter);
    zorv::IElement* moved = model.Document()->GetElement(zorv::ElementId(10));
    double step = 1.0;
    for (auto _ : state)
    {
        Scene::Move(moved, Vector3d(step, 0.0, 0.0));
        step = -step;
        benchmark::DoNotOptimize(zorv::IPicker::PickByRectangle(context.get()));
    }
}

// Views of a growing share of the 50 000-element model, up to the whole of it (which some elements reach
// beyond): on both sides of the share where the index reads every entry's bounds instead of its cells.
BENCHMARK(BM_PlanPickIndexed)
    ->Args({50000, 1000})
    ->Args({50000, 3000})
    ->Args({50000, 6000})
    ->Args({50000, 9000})
    ->Args({50000, 12500})
    ->Args({50000, 18000})
    ->Args({50000, 25000})
    ->Args({50000, 50000})
    ->Args({1000, 1000})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlanPickPlain)->Args({50000, 1000})->Args({1000, 1000})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ElevationPickIndexed)->Args({50000, 1000})->Args({50000, 50000})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ElevationPickPlain)->Args({50000, 1000})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlanPickIndexedAfterAMove)->Args({50000, 1000})->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    const int core = sched_getcpu();
    if (core >= 0)
    {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(core, &set);
        sched_setaffinity(0, sizeof(set), &set);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
