// A host that uses the installed module: it builds a small plan with the installed scene builder, hooks
// a manager into the host's selection event, selects a valve and expects its distances to the two nearest
// grids.

#include "ITemporaryDimensionManager.h"

#include "brask/Brask.h"
#include "platform/testing/Scene.h"
#include "quil/TemporaryDimension.h"
#include "zorv/Model.h"
#include "zorv/Ui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

int main()
{
    using zorv::Vector3d;
    platform::testing::ResetWorld();
    platform::testing::Scene scene;
    scene.SetCurrentView(scene.AddPlanView());
    // The valve at (1500, 2500) lies 1500 from the grid at x = 0, 4500 from the one at x = 6000
    // and 2500 from the one at y = 0. The expected pair is therefore 1500 and 2500, the nearer
    // grid in each direction.
    scene.AddGrid(Vector3d(0.0, -2000.0, 0.0), Vector3d(0.0, 5000.0, 0.0));
    scene.AddGrid(Vector3d(6000.0, -2000.0, 0.0), Vector3d(6000.0, 5000.0, 0.0));
    scene.AddGrid(Vector3d(-2000.0, 0.0, 0.0), Vector3d(6500.0, 0.0, 0.0));
    zorv::IElement* valve = scene.AddDevice(Vector3d(1500.0, 2500.0, 0.0), Vector3d::UnitX,
                                            zorv::BuiltInCategoryUniIdentities::BICU_PIPING_DEVICE);

    zorv::OwnerPtr<quil::ITemporaryDimensionManager> manager = quil::ITemporaryDimensionManager::Create();
    zorv::ISelectionChangeEvent* selectionEvent = zorv::ISelection::Get()->GetSelectionChangeEvent();
    // The manager must be hooked in before Select, because it learns of the selection through this
    // event.
    manager->AddToSelectionChangeEvent(selectionEvent);
    platform::testing::Scene::Select({valve});

    std::vector<double> values;
    for (const zorv::IElement* element : scene.GetTemporaryDimensionElements())
    {
        const quil::ITemporaryDimension* dimension =
            quil::QuilTemporaryDimensionCommonUtils::IsTemporaryDimension(element);
        // Elements that give a null dimension are skipped, as are dimensions driven by anything
        // other than the valve.
        if (dimension && dimension->GetDrivenElementId() == valve->GetElementId())
        {
            values.push_back(dimension->GetValue());
        }
    }
    // Unhook while the manager still exists, so the event is not left holding a destroyed
    // listener. The values were copied out as doubles and outlive the dimensions.
    manager->RemoveFromSelectionChangeEvent(selectionEvent);
    manager.reset();
    scene.FireDocumentEvent(2);

    // Sorting makes the check independent of the order in which the scene lists the dimensions.
    // The size test comes first so that both indexes are valid.
    std::sort(values.begin(), values.end());
    const bool ok =
        values.size() == 2 && std::fabs(values[0] - 1500.0) < 1e-6 && std::fabs(values[1] - 2500.0) < 1e-6;
    std::printf("package_test: %zu temporary dimension(s) on the valve:", values.size());
    for (double value : values)
    {
        std::printf(" %.2f", value);
    }
    std::printf("\n%s\n", ok ? "package_test: the installed module built the expected dimensions"
                             : "package_test: expected 1500.00 and 2500.00");
    // The exit code carries the result to whatever runs the test.
    return ok ? 0 : 1;
}
