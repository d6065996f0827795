/*
 * Lets tests swap the strategy dispatcher held by the shared strategy manager, and fills a scene
 * with random elements whose positions tie exactly or nearly. The forwarding dispatcher hands each
 * question to an inner instance of the module's own class, so its answers match while its type
 * differs. The two install functions replace what the manager holds for whoever uses it next, so a
 * test that installs the forwarding one has to put the own one back when it ends. The random plan
 * is built entirely in its constructor, from the caller's scene and random engine.
 */
#pragma once
// Shared by the tests of the kept searches: a dispatcher of "another module" that answers as the module's
// own one does, so that the selector keeps nothing and reports every candidate anew on every search.

#include "ITemporaryDimensionReferenceStrategyDispatcher.h"
#include "ITemporaryDimensionReferenceStrategyManager.h"
#include "references/BraskTemporaryDimensionBehaviorConfig.h"
#include "references/QuilTemporaryDimensionReferenceStrategyDispatcher.h"

#include "zorv/ObjectModel.h"

namespace fasttest
{

// Wraps the module's dispatcher instead of deriving from it, so the object has a class type of its
// own while the answers stay those of the wrapped one. A method added to the interface needs a
// forward here too, or the two dispatchers stop agreeing.
class ForwardingDispatcher final : public quil::ITemporaryDimensionReferenceStrategyDispatcher
{
public:
    ZORV_DECLARE_CLASS_TYPE("ForwardingDispatcher")

    const char* ObjectKind() const override { return ClassType(); }
    // A query for the inner dispatcher's class type gets nullptr, so the wrapper cannot be taken
    // for the module's own through this call. The const_cast is needed because the method is const
    // but returns a plain void pointer.
    void* QueryObject(const char* classType) const override
    {
        return zorv::IsSameClassType(classType, ClassType()) ? const_cast<ForwardingDispatcher*>(this)
                                                             : nullptr;
    }
    std::vector<std::wstring> GetCustomizedReferenceTypes() const override
    {
        return m_inner.GetCustomizedReferenceTypes();
    }
    std::vector<zorv::UniIdentity>
    GetReferenceCategories(const std::wstring& strategyName,
                           const zorv::UniIdentity& driveCategory) const override
    {
        return m_inner.GetReferenceCategories(strategyName, driveCategory);
    }
    zorv::OwnerPtr<quil::ITemporaryDimensionReferenceStrategyGroup>
    GetStrategyGroup(const zorv::IElement* element) const override
    {
        return m_inner.GetStrategyGroup(element);
    }
    zorv::OwnerPtr<quil::ITemporaryDimensionReferenceStrategyGroup>
    GetStrategyGroup(const zorv::UniIdentity& category) const override
    {
        return m_inner.GetStrategyGroup(category);
    }
    bool NeedToCreateTemporaryDimension(const zorv::IModelView* modelView,
                                        const zorv::IElement* element) const override
    {
        return m_inner.NeedToCreateTemporaryDimension(modelView, element);
    }

private:
    // Held by value, so each wrapper has its own inner dispatcher and shares none with the one it
    // replaces in the manager.
    quil::TemporaryDimensionReferenceStrategyDispatcher m_inner;
};

// The setting outlives the calling test, since the manager is reached through a global Get(). Pair
// it with InstallOwnDispatcher in the teardown.
inline void InstallForwardingDispatcher()
{
    quil::ITemporaryDimensionReferenceStrategyManager::Get()->SetStrategyDispatcher(
        zorv::OwnerPtr<quil::ITemporaryDimensionReferenceStrategyDispatcher>(new ForwardingDispatcher()));
}

// Installs a newly made dispatcher rather than the instance that was there before, so it can be
// called whether or not a forwarding one was installed.
inline void InstallOwnDispatcher()
{
    quil::ITemporaryDimensionReferenceStrategyManager::Get()->SetStrategyDispatcher(
        zorv::OwnerPtr<quil::ITemporaryDimensionReferenceStrategyDispatcher>(
            new quil::TemporaryDimensionReferenceStrategyDispatcher()));
}

} // namespace fasttest

#include "brask/Brask.h"
#include "platform/testing/Scene.h"
#include "zorv/Math.h"
#include "zorv/Model.h"

#include <random>
#include <vector>

namespace fasttest
{

using platform::testing::Scene;
using zorv::Vector3d;

// A random plan in the default plan view (10 000 x 8 000 around the origin): devices of two categories in
// rows that share a line exactly, pairs of devices, grids and pipes whose offsets differ by less than the
// tolerance, grids, reference planes, pipes along both axes and askew, walls of the plan's model, a device
// hosted on a wall and, when asked, a wall of a linked model.
struct RandomPlan
{
    // Everything the plan added, in order of creation, including the host wall, the hosted device
    // and the linked wall. The struct does not delete these pointers, and does not update them if
    // an element is later deleted from the scene.
    std::vector<zorv::IElement*> elements;
    // Filled by the device lambda alone: the hosted device is in elements but not here.
    std::vector<zorv::IElement*> devices;
    std::vector<zorv::IElement*> pipes;
    zorv::IElement* hostWall = nullptr;
    zorv::IElement* hostedDevice = nullptr;

    // The count is a lower bound. The host wall and its device are added whatever the count, and
    // the last group drawn is always finished. The plan depends on the sequence of draws, so an
    // extra draw anywhere changes all that follows for the same seed.
    RandomPlan(Scene& scene, std::mt19937& random, int count, bool withLinkedWall)
    {
        using namespace zorv::BuiltInCategoryUniIdentities;
        std::uniform_real_distribution<double> x(-4500.0, 4500.0);
        std::uniform_real_distribution<double> y(-3500.0, 3500.0);
        std::uniform_real_distribution<double> unit(-1.0, 1.0);
        std::uniform_int_distribution<int> kind(0, 11);
        // Scaled by a draw between -1 and 1, this keeps a shifted element within 0.9 of the
        // tolerance from the exact line, so the two count as tied without being equal.
        const double tie = 0.9 * zorv::Constants::DOUBLE_EPS;
        auto device = [&](const Vector3d& point)
        {
            // The draw is uniform from -1 to 1, so a value below 0.2 comes up 1.2 / 2 = 60 % of
            // the time: more HVAC devices than piping ones.
            const zorv::UniIdentity category = unit(random) < 0.2 ? BICU_HVAC_DEVICE : BICU_PIPING_DEVICE;
            zorv::IElement* element = scene.AddDevice(point, Vector3d::UnitX, category);
            devices.push_back(element);
            elements.push_back(element);
        };
        auto pipe = [&](const Vector3d& start, const Vector3d& end)
        {
            zorv::IElement* element = scene.AddPipe(start, end, BICU_PIPING_CURVE);
            pipes.push_back(element);
            elements.push_back(element);
        };
        hostWall = scene.AddWall(Vector3d(-4000.0, -3800.0, 0.0), Vector3d(4000.0, -3800.0, 0.0), 200.0);
        elements.push_back(hostWall);
        // The wall has to exist first, as its id is passed as the host. The device sits at y =
        // -3700, 100 off the wall's line, which is half the 200 given to AddWall.
        hostedDevice = scene.AddDevice(Vector3d(500.0, -3700.0, 0.0), Vector3d::UnitX, BICU_PIPING_DEVICE,
                                       hostWall->GetElementId());
        elements.push_back(hostedDevice);
        if (withLinkedWall)
        {
            elements.push_back(
                scene.AddLinkedWall(Vector3d(-4200.0, -3000.0, 0.0), Vector3d(-4200.0, 3000.0, 0.0), 200.0));
        }
        // Each case adds at least one element, so the loop ends. With a count of 10 and 9 elements
        // present, a row of four brings the total to 13.
        while (static_cast<int>(elements.size()) < count)
        {
            switch (kind(random))
            {
            case 0:
            {
                // A row on one line.
                const double row = std::round(y(random));
                // Rounding to whole units lets separate draws land on the same line, so ties also
                // arise between groups.
                for (int i = 0; i < 4; ++i)
                {
                    device(Vector3d(std::round(x(random)), row, 0.0));
                }
                break;
            }
            case 1:
            {
                // A column, and a device beside it by less than the tolerance.
                const double column = std::round(x(random));
                device(Vector3d(column, y(random), 0.0));
                device(Vector3d(column, y(random), 0.0));
                device(Vector3d(column + tie * unit(random), y(random), 0.0));
                break;
            }
            case 2:
            {
                const double offset = std::round(x(random));
                elements.push_back(
                    scene.AddGrid(Vector3d(offset, -4000.0, 0.0), Vector3d(offset, 4000.0, 0.0)));
                // A device on the grid's line, and one off it by a near tie.
                device(Vector3d(offset, y(random), 0.0));
                // The absolute value puts this device on the lower-x side of the grid, or on its
                // line when the draw is zero.
                device(Vector3d(offset - tie * std::fabs(unit(random)), y(random), 0.0));
                break;
            }
            case 3:
            {
                const double offset = std::round(y(random));
                elements.push_back(
                    scene.AddGrid(Vector3d(-5000.0, offset, 0.0), Vector3d(5000.0, offset, 0.0)));
                break;
            }
            case 4:
            {
                // Not rounded, unlike the grids, so a reference plane rarely shares an offset with
                // another element.
                const double offset = y(random);
                elements.push_back(
                    scene.AddReferencePlane(Vector3d(-3000.0, offset, 0.0), Vector3d(3000.0, offset, 0.0)));
                break;
            }
            case 5:
            {
                const double start = x(random);
                const double row = std::round(y(random));
                // From 1000 to 6000 long, so a start near 4500 runs well past the view's edge at x
                // = 5000.
                pipe(Vector3d(start, row, 0.0),
                     Vector3d(start + 1000.0 + 5000.0 * std::fabs(unit(random)), row, 0.0));
                // A pipe on the same line, and one off it by a near tie.
                pipe(Vector3d(start - 2000.0, row, 0.0), Vector3d(start - 1000.0, row, 0.0));
                // The two ends draw their shifts separately, so this pipe can be very slightly
                // tilted: up to 0.9 of the tolerance at either end, in opposite directions.
                pipe(Vector3d(start, row + tie * unit(random), 0.0),
                     Vector3d(start + 800.0, row + tie * unit(random), 0.0));
                break;
            }
            case 6:
            {
                const double column = x(random);
                const double start = y(random);
                pipe(Vector3d(column, start, 0.0),
                     Vector3d(column, start + 1000.0 + 3000.0 * std::fabs(unit(random)), 0.0));
                break;
            }
            case 7:
            {
                const Vector3d start(x(random), y(random), 0.0);
                // Each component is drawn separately within 1500 either way, which gives the askew
                // pipes.
                pipe(start, start + Vector3d(1500.0 * unit(random), 1500.0 * unit(random), 0.0));
                break;
            }
            case 8:
            {
                const double offset = std::round(x(random));
                elements.push_back(
                    scene.AddWall(Vector3d(offset, -3000.0, 0.0), Vector3d(offset, 3000.0, 0.0), 200.0));
                break;
            }
            case 9:
            {
                const double offset = std::round(y(random));
                elements.push_back(
                    scene.AddWall(Vector3d(-3000.0, offset, 0.0), Vector3d(3000.0, offset, 0.0), 150.0));
                break;
            }
            // Kinds 10 and 11 both come here, so a single free device is drawn in 2 of 12 cases,
            // twice as often as any other group.
            default:
                device(Vector3d(x(random), y(random), 0.0));
                break;
            }
        }
    }
};

} // namespace fasttest
