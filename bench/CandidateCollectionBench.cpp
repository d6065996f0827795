// Growth of the reference-candidate collection and of the closest-reference search with the number of
// elements in the view: a selected device among N devices of its category and N / 10 grids each way.

#include "TemporaryDimensionReferenceTypeNames.h"
#include "driveobjects/QuilTemporaryDimensionSelectedDriveObject.h"
#include "references/QuilTemporaryDimensionReferenceSelector.h"

#include "brask/Brask.h"
#include "platform/testing/Scene.h"
#include "zorv/Math.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace
{

using platform::testing::Scene;
using zorv::Vector3d;

// The timed functions build one of these before their loop, so laying out the scene and collecting
// nothing yet stays outside the measured time.
struct Plan
{
    explicit Plan(int deviceCount)
    {
        platform::testing::ResetWorld();
        platform::testing::ViewOptions options;
        options.worldPerPixel = 1000.0;
        view = scene.AddPlanView(options);
        // The devices fill a square grid row by row. 64 devices give a side of 8 and an extent of
        // 8000; 1000 devices give a side of 32, with the last row left partly empty.
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(deviceCount))));
        const double spacing = 1000.0;
        const double extent = side * spacing;
        for (int i = 0; i < deviceCount; ++i)
        {
            // The first device of 64 lands at (-3683, -3789), while the first grids lie at -4000,
            // so device origins and grids there do not coincide.
            const double x = (i % side) * spacing - extent / 2.0 + 317.0;
            const double y = (i / side) * spacing - extent / 2.0 + 211.0;
            zorv::IElement* device = scene.AddDevice(Vector3d(x, y, 0.0), Vector3d::UnitX);
            if (!selected)
            {
                selected = device;
            }
        }
        // The bound is inclusive, so even fewer than ten devices get one grid each way and the
        // divisor below is never zero. 64 devices give 7 grids each way, about 1143 apart.
        for (int i = 0; i <= deviceCount / 10; ++i)
        {
            const double offset = i * extent / (deviceCount / 10 + 1) - extent / 2.0;
            scene.AddGrid(Vector3d(offset, -extent, 0.0), Vector3d(offset, extent, 0.0));
            scene.AddGrid(Vector3d(-extent, offset, 0.0), Vector3d(extent, offset, 0.0));
        }
        scene.SetCurrentView(view);
        driveObject = std::make_unique<quil::TemporaryDimensionSelectedDriveObject>(selected);
        selector = std::make_unique<quil::TemporaryDimensionReferenceSelector>(scene.GetDocument(),
                                                                               driveObject.get());
    }
    ~Plan()
    {
        // The selector was given a raw pointer to the drive object, so it has to go first.
        selector.reset();
        driveObject.reset();
    }

    Scene scene;
    zorv::IUiView* view = nullptr;
    zorv::IElement* selected = nullptr;
    std::unique_ptr<quil::TemporaryDimensionSelectedDriveObject> driveObject;
    std::unique_ptr<quil::TemporaryDimensionReferenceSelector> selector;
};

void BM_UpdateCandidates(benchmark::State& state)
{
    Plan plan(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        plan.selector->UpdateCandidates(plan.view);
        benchmark::DoNotOptimize(plan.selector->m_candidates.size());
    }
    // The complexity fit uses the device count alone, although the grids grow with it.
    state.SetComplexityN(state.range(0));
}

void BM_SelectClosest(benchmark::State& state)
{
    Plan plan(static_cast<int>(state.range(0)));
    // Candidates are collected once, before timing starts, so the loop measures the search and not
    // the collection.
    plan.selector->UpdateCandidates(plan.view);
    for (auto _ : state)
    {
        // The request carries its own result, so each pass starts with a new one; filling it in is
        // part of the measured time.
        quil::ReferenceSelectionRequest request;
        request.pModelView = Scene::GetModelView(plan.view);
        request.point = Scene::GetPoint(plan.selected);
        request.direction = Vector3d::UnitX;
        request.sameDirectionOnly = false;
        request.flags = 1;
        request.strategyLevels = {{quil::TemporaryDimensionReferenceTypeNames::SameCategory,
                                   quil::TemporaryDimensionReferenceTypeNames::PositionComponent}};
        plan.selector->Select(request);
        benchmark::DoNotOptimize(request.opResult.get());
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

// The sizes run 64, 256, 1024, 4096 and 16384.
BENCHMARK(BM_UpdateCandidates)->RangeMultiplier(4)->Range(64, 16384)->Complexity();
BENCHMARK(BM_SelectClosest)->RangeMultiplier(4)->Range(64, 16384)->Complexity();

BENCHMARK_MAIN();
