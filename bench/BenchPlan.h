#pragma once
// A seeded plan of a building-services floor for the benchmarks: one plan view over N elements at about
// one element per 4 m² (lengths in millimetres): 30 % piping devices, 20 % air-terminal devices, 30 % pipes
// 1 to 6 m long, 10 % walls of the plan's own model, 5 % grids, 5 % reference planes, all visible; plus a
// wall along x near the centre with a piping device hosted on it. The same seed and N give the same plan.

#include "platform/testing/Scene.h"
#include "zorv/Identity.h"
#include "zorv/Math.h"
#include "zorv/Model.h"
#include "zorv/Ui.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace bench
{

// A small deterministic generator (splitmix64), the same sequence on every platform.
class PlanRandom
{
public:
    explicit PlanRandom(uint64_t seed) : m_state(seed) {}
    uint64_t Next();
    // Uniform in [0, 1).
    double Unit();
    // Uniform in [low, high).
    double Between(double low, double high);
    // Uniform in [0, count).
    int Below(int count);

private:
    uint64_t m_state;
};

struct PlanBox
{
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;

    bool Overlaps(const PlanBox& other) const
    {
        return minX <= other.maxX && other.minX <= maxX && minY <= other.maxY && other.minY <= maxY;
    }
};

struct PlanElement
{
    zorv::IElement* element = nullptr;
    zorv::UniIdentity category;
    // Extent in plan, walls with their thickness.
    PlanBox box;
};

class BenchPlan
{
public:
    static constexpr uint64_t DefaultSeed = 0x5eed2026u;
    static constexpr double AreaPerElement = 4.0e6;
    static constexpr double HostWallThickness = 200.0;

    // Builds the plan; a second view that shows about `partViewElements` elements around the centre is
    // added when that count is positive and smaller than N.
    BenchPlan(int elementCount, uint64_t seed = DefaultSeed, int partViewElements = 0);
    ~BenchPlan();
    BenchPlan(const BenchPlan&) = delete;
    BenchPlan& operator=(const BenchPlan&) = delete;

    int GetElementCount() const { return m_elementCount; }
    platform::testing::Scene& GetScene() { return *m_scene; }
    zorv::IDocument* GetDocument() const { return m_scene->GetDocument(); }

    // The view over the whole plan, and the view over a part of it (null when there is none).
    zorv::IUiView* GetFullView() const { return m_fullView; }
    zorv::IUiView* GetPartView() const { return m_partView; }
    // The rectangle a view shows (work plane z = 0).
    PlanBox GetViewBox(const zorv::IUiView* view) const;
    // The plan's elements in the rectangle that a view shows.
    std::vector<const PlanElement*> GetElementsIn(const zorv::IUiView* view) const;

    const std::vector<PlanElement>& GetElements() const { return m_elements; }
    const zorv::Vector3d& GetCentre() const { return m_centre; }
    double GetSide() const { return m_side; }

    // The piping device and the pipe nearest to the centre (neither hosted).
    zorv::IElement* GetCentralDevice() const { return m_centralDevice; }
    zorv::IElement* GetCentralPipe() const { return m_centralPipe; }
    // The wall along x near the centre and the piping device hosted on it.
    zorv::IElement* GetHostWall() const { return m_hostWall; }
    zorv::IElement* GetHostedDevice() const { return m_hostedDevice; }
    const zorv::Vector3d& GetHostWallStart() const { return m_hostWallStart; }
    const zorv::Vector3d& GetHostWallEnd() const { return m_hostWallEnd; }

    // A seeded cursor path in a view: a random walk of steps up to 12 pixels that stays in the middle half
    // of the view.
    std::vector<zorv::Vector3d> MakeCursorPath(const zorv::IUiView* view, int length, uint64_t seed) const;
    // A seeded path along the hosted wall's upper face, away from its ends.
    std::vector<zorv::Vector3d> MakeWallPath(int length, uint64_t seed) const;

private:
    void AddElement(zorv::IElement* element, const zorv::UniIdentity& category, const PlanBox& box);

    int m_elementCount;
    std::unique_ptr<platform::testing::Scene> m_scene;
    zorv::IUiView* m_fullView = nullptr;
    zorv::IUiView* m_partView = nullptr;
    std::vector<PlanElement> m_elements;
    zorv::Vector3d m_centre;
    double m_side = 0.0;
    zorv::IElement* m_centralDevice = nullptr;
    zorv::IElement* m_centralPipe = nullptr;
    zorv::IElement* m_hostWall = nullptr;
    zorv::IElement* m_hostedDevice = nullptr;
    zorv::Vector3d m_hostWallStart;
    zorv::Vector3d m_hostWallEnd;
};

} // namespace bench
