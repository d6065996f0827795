// Fuzzes the building-services behaviour file: the input is written as the file beside the (pretended)
// host executable, then the strategy groups of every element kind are read through the strategy manager
// and checked for what holds whatever the file says:
//   - every group has exactly two levels, holding only "SameCategory", "PositionComponent" and
//     "WallSideFace", each at most once per level, the first level in that order;
//   - the second level holds nothing but "WallSideFace", and "WallSideFace" is never in both levels;
//   - grids and reference planes get "PositionComponent" then "SameCategory"; a wall gets nothing;
//   - kinds that read the same record get the same group when asked one after the other;
//   - with the switch "BraskTemporaryDimensionRefScope" on, every masked kind gets all three names in the
//     first level and nothing in the second.
// Each input runs with the switch off, then on.

#include "ITemporaryDimensionReferenceStrategyGroup.h"
#include "ITemporaryDimensionReferenceStrategyManager.h"

#include "brask/Brask.h"
#include "platform/Os.h"
#include "platform/testing/Scene.h"
#include "quil/Models.h"
#include "zorv/DevService.h"
#include "zorv/Model.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{

using platform::testing::Scene;
using quil::TemporaryDimensionStrategyLevels;
using zorv::Vector3d;
namespace Categories = zorv::BuiltInCategoryUniIdentities;

const std::wstring kSameCategory = L"SameCategory";
const std::wstring kPositionComponent = L"PositionComponent";
const std::wstring kWallSideFace = L"WallSideFace";
const std::wstring kRefScopeSwitch = L"BraskTemporaryDimensionRefScope";

[[noreturn]] void Broken(const std::string& what, const TemporaryDimensionStrategyLevels& levels)
{
    std::string text;
    for (const std::vector<std::wstring>& level : levels)
    {
        text += " [";
        for (const std::wstring& name : level)
        {
            text += " " + std::string(name.begin(), name.end());
        }
        text += " ]";
    }
    std::fprintf(stderr, "behaviour file: %s; levels:%s\n", what.c_str(), text.c_str());
    std::abort();
}

struct World
{
    std::filesystem::path directory;
    std::filesystem::path file;
    std::unique_ptr<Scene> scene;
    const zorv::IElement* pointFamily = nullptr;
    std::vector<const zorv::IElement*> devices;
    std::vector<const zorv::IElement*> curves;
    const zorv::IElement* riser = nullptr;
    const zorv::IElement* grid = nullptr;
    const zorv::IElement* referencePlane = nullptr;
    const zorv::IElement* wall = nullptr;

    ~World()
    {
        platform::os::ResetProcessExecutablePath();
        std::error_code error;
        std::filesystem::remove_all(directory, error);
    }
};

World& TheWorld()
{
    static World s_world;
    return s_world;
}

quil::ITemporaryDimensionReferenceStrategyManager* Strategies()
{
    return quil::ITemporaryDimensionReferenceStrategyManager::Get();
}

TemporaryDimensionStrategyLevels Levels(zorv::OwnerPtr<quil::ITemporaryDimensionReferenceStrategyGroup> group)
{
    if (!group)
    {
        Broken("no group", {});
    }
    return group->GetStrategies();
}

TemporaryDimensionStrategyLevels GroupOf(const zorv::IElement* element)
{
    return Levels(Strategies()->GetStrategyGroup(element));
}

TemporaryDimensionStrategyLevels GroupOf(const zorv::UniIdentity& category)
{
    return Levels(Strategies()->GetStrategyGroup(category));
}

bool Holds(const std::vector<std::wstring>& level, const std::wstring& name)
{
    for (const std::wstring& held : level)
    {
        if (held == name)
        {
            return true;
        }
    }
    return false;
}

// What holds for every group: two levels of the three names, none twice in a level, "WallSideFace" never
// in both.
void CheckShape(const TemporaryDimensionStrategyLevels& levels)
{
    if (levels.size() != 2)
    {
        Broken("not two levels", levels);
    }
    for (const std::vector<std::wstring>& level : levels)
    {
        for (std::size_t i = 0; i < level.size(); ++i)
        {
            if (level[i] != kSameCategory && level[i] != kPositionComponent && level[i] != kWallSideFace)
            {
                Broken("a name outside the three", levels);
            }
            for (std::size_t j = 0; j < i; ++j)
            {
                if (level[j] == level[i])
                {
                    Broken("a name twice in one level", levels);
                }
            }
        }
    }
    if (Holds(levels[0], kWallSideFace) && Holds(levels[1], kWallSideFace))
    {
        Broken("WallSideFace in both levels", levels);
    }
}

// What holds for a group made from a mask: the first level in the order of the bits, the second level
// "WallSideFace" or nothing.
void CheckMasked(const TemporaryDimensionStrategyLevels& levels)
{
    CheckShape(levels);
    const std::wstring order[] = {kSameCategory, kPositionComponent, kWallSideFace};
    std::size_t next = 0;
    for (const std::wstring& name : levels[0])
    {
        while (next < 3 && order[next] != name)
        {
            ++next;
        }
        if (next == 3)
        {
            Broken("a first level out of order", levels);
        }
        ++next;
    }
    if (levels[1].size() > 1 || (levels[1].size() == 1 && levels[1][0] != kWallSideFace))
    {
        Broken("a second level with more than WallSideFace", levels);
    }
}

void CheckFixed(const TemporaryDimensionStrategyLevels& levels)
{
    CheckShape(levels);
    if (levels[0] != std::vector<std::wstring>{kPositionComponent} ||
        levels[1] != std::vector<std::wstring>{kSameCategory})
    {
        Broken("a grid or reference plane without its fixed group", levels);
    }
}

// Groups of one mask kind, asked one after the other: all alike, and all three names with the switch on.
void CheckKind(const std::vector<TemporaryDimensionStrategyLevels>& groups, bool switchOn)
{
    for (const TemporaryDimensionStrategyLevels& levels : groups)
    {
        CheckMasked(levels);
        if (levels != groups.front())
        {
            Broken("two requests that read the same record differ", levels);
        }
        if (switchOn &&
            (levels[0] != std::vector<std::wstring>{kSameCategory, kPositionComponent, kWallSideFace} ||
             !levels[1].empty()))
        {
            Broken("the switch is on but the group is not the full first level", levels);
        }
    }
}

void Run(bool switchOn)
{
    World& world = TheWorld();
    zorv::DebugMode::SetOn(kRefScopeSwitch, switchOn);

    CheckFixed(GroupOf(world.grid));
    CheckFixed(GroupOf(Categories::BICU_NEW_GRID));
    CheckFixed(GroupOf(world.referencePlane));
    CheckFixed(GroupOf(Categories::BICU_REFERENCE_PLANE));

    std::vector<TemporaryDimensionStrategyLevels> points{GroupOf(world.pointFamily),
                                                         GroupOf(Categories::BICU_POINT_FAMILY)};
    for (const zorv::IElement* device : world.devices)
    {
        points.push_back(GroupOf(device));
    }
    CheckKind(points, switchOn);

    std::vector<TemporaryDimensionStrategyLevels> curves{GroupOf(Categories::BICU_PIPING_CURVE)};
    for (const zorv::IElement* curve : world.curves)
    {
        curves.push_back(GroupOf(curve));
    }
    CheckKind(curves, switchOn);

    CheckKind({GroupOf(world.riser)}, switchOn);

    const TemporaryDimensionStrategyLevels wall = GroupOf(world.wall);
    CheckShape(wall);
    if (!wall[0].empty() || !wall[1].empty())
    {
        Broken("a wall with reference types", wall);
    }
    zorv::DebugMode::SetOn(kRefScopeSwitch, false);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    World& world = TheWorld();
    world.directory =
        std::filesystem::temp_directory_path() / ("quil_fuzz_behavior_" + std::to_string(::getpid()));
    std::filesystem::create_directories(world.directory);
    world.file = world.directory / "brask_behavior_config.xml";
    const std::string executable = (world.directory / "fuzz-host").string();
    platform::os::SetProcessExecutablePathForTesting(std::wstring(executable.begin(), executable.end()));

    platform::testing::ResetWorld();
    world.scene = std::make_unique<Scene>();
    world.scene->AddPlanView();
    world.pointFamily = world.scene->AddPointFamily(Vector3d(100.0, 100.0, 0.0), Vector3d::UnitX);
    world.devices = {
        world.scene->AddDevice(Vector3d(300.0, 100.0, 0.0), Vector3d::UnitX, Categories::BICU_PIPING_DEVICE),
        world.scene->AddDevice(Vector3d(500.0, 100.0, 0.0), Vector3d::UnitX, Categories::BICU_HVAC_DEVICE),
        world.scene->AddDevice(Vector3d(700.0, 100.0, 0.0), Vector3d::UnitX,
                               Categories::BICU_ELECTRICAL_DEVICE)};
    world.curves = {world.scene->AddPipe(Vector3d(0.0, 500.0, 0.0), Vector3d(1000.0, 500.0, 0.0),
                                         Categories::BICU_PIPING_CURVE),
                    world.scene->AddPipe(Vector3d(0.0, 700.0, 0.0), Vector3d(1000.0, 700.0, 0.0),
                                         Categories::BICU_HVAC_CURVE),
                    world.scene->AddArcPipe(Vector3d(0.0, 900.0, 0.0), Vector3d(1000.0, 900.0, 0.0),
                                            Vector3d(500.0, 1200.0, 0.0), Categories::BICU_ELECTRICAL_CURVE)};
    world.riser = world.scene->AddPipe(Vector3d(200.0, 200.0, 0.0), Vector3d(200.0, 200.0, 3000.0));
    world.grid = world.scene->AddGrid(Vector3d(0.0, -1000.0, 0.0), Vector3d(0.0, 1000.0, 0.0));
    world.referencePlane =
        world.scene->AddReferencePlane(Vector3d(-1000.0, 2000.0, 0.0), Vector3d(1000.0, 2000.0, 0.0));
    world.wall = world.scene->AddWall(Vector3d(-1000.0, -500.0, 0.0), Vector3d(2000.0, -500.0, 0.0), 200.0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    {
        std::ofstream file(TheWorld().file, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Run(false);
    Run(true);
    return 0;
}
