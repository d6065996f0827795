/*
 * Builds a fresh scene with one current plan view for each test, keeps the drive objects under
 * test alive, and offers helpers that read back their dimensions. A test obtains a drive object
 * from Select or one of the proxy factories, feeds points to a proxy through PlacePoints, and may
 * collect reference candidates with MakeSelector. The free functions then filter the dimensions by
 * interface and compare values without regard to order. Owning members of the fixture hold the
 * objects, so the raw pointers handed out are borrowed and must not be used after TearDown or
 * after the same factory has replaced its object.
 */
#pragma once
// Shared scene fixture and helpers of the creator tests: drive objects are driven as the manager drives them.

#include "ITemporaryDimensionArcProxyDriveObject.h"
#include "ITemporaryDimensionLinearProxyDriveObject.h"
#include "ITemporaryDimensionPointProxyDriveObject.h"
#include "ITemporaryDimensionSelectedDriveObject.h"
#include "driveobjects/QuilTemporaryDimensionCreator.h"
#include "driveobjects/QuilTemporaryDimensionDriveObjectBase.h"
#include "driveobjects/QuilTemporaryDimensionPointProxyDriveObject.h"
#include "driveobjects/QuilTemporaryDimensionProxyDriveObjectBase.h"
#include "driveobjects/QuilTemporaryDimensionSelectedDriveObject.h"
#include "references/QuilTemporaryDimensionReferenceSelector.h"

#include "brask/Brask.h"
#include "platform/testing/Scene.h"
#include "quil/Models.h"
#include "quil/TemporaryDimension.h"
#include "zorv/DevService.h"
#include "zorv/Math.h"
#include "zorv/Model.h"
#include "zorv/Snap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace creatortest
{

using zorv::Vector3d;

// Keeps the drive object's own order and drops dimensions that do not answer the length interface,
// such as angles. The drive object must not be null.
inline std::vector<quil::ITemporaryLengthDimension*>
LengthDimensionsOf(quil::TemporaryDimensionDriveObjectBase* drive)
{
    std::vector<quil::ITemporaryLengthDimension*> result;
    for (quil::ITemporaryDimension* dimension : drive->GetTemporaryDimensions())
    {
        if (auto* length = zorv::Query<quil::ITemporaryLengthDimension>(dimension))
        {
            result.push_back(length);
        }
    }
    return result;
}

// Does the same filtering for a caller-chosen interface T, so a test can ask for arc dimensions,
// for example. An empty result means that none matched.
template <class T> std::vector<T*> DimensionsOfKind(quil::TemporaryDimensionDriveObjectBase* drive)
{
    std::vector<T*> result;
    for (quil::ITemporaryDimension* dimension : drive->GetTemporaryDimensions())
    {
        if (T* typed = zorv::Query<T>(dimension))
        {
            result.push_back(typed);
        }
    }
    return result;
}

// Sorting makes the result independent of the order in which the dimensions were created.
inline std::vector<double> SortedValues(const std::vector<quil::ITemporaryLengthDimension*>& dimensions)
{
    std::vector<double> values;
    for (const quil::ITemporaryLengthDimension* dimension : dimensions)
    {
        values.push_back(dimension->GetValue());
    }
    std::sort(values.begin(), values.end());
    return values;
}

// The values of the dimensions, in ascending order, each within 1e-6 of the expected one.
inline ::testing::AssertionResult ValuesAre(const std::vector<quil::ITemporaryLengthDimension*>& dimensions,
                                            std::vector<double> expected)
{
    std::vector<double> values = SortedValues(dimensions);
    std::sort(expected.begin(), expected.end());
    // The sizes must match before the loop below, which indexes both vectors with the same i.
    if (values.size() != expected.size())
    {
        return ::testing::AssertionFailure()
               << values.size() << " dimensions, " << expected.size() << " expected";
    }
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        if (std::abs(values[i] - expected[i]) > 1e-6)
        {
            return ::testing::AssertionFailure()
                   << "value " << values[i] << " where " << expected[i] << " expected";
        }
    }
    return ::testing::AssertionSuccess();
}

inline bool IsElementInDocument(zorv::IDocument* document, const zorv::ElementId& id)
{
    return document->GetElement(id) != nullptr;
}

// Degrees in [0, 360) from `from` to `to`, right-handed about `axis`.
inline double AngleAbout(const Vector3d& from, const Vector3d& to, const Vector3d& axis)
{
    // The cross product's share along n is the sine term and the dot product the cosine term, both
    // scaled by the two lengths. A non-unit axis would scale only the sine and skew the angle.
    // From +X to +Y about +Z gives atan2(1, 0), which is 90 degrees.
    const Vector3d n = axis.GetNormalized();
    double degrees = std::atan2(from.Cross(to).Dot(n), from.Dot(to)) * 180.0 / zorv::Constants::MATH_PI;
    // atan2 also yields negative angles: from +Y to +X about +Z it gives -90, which becomes 270
    // here.
    if (degrees < 0.0)
    {
        degrees += 360.0;
    }
    return degrees;
}

// A plan view (up +Y, right +X, work plane z = 0, 10 world units per pixel) and the drive objects under test.
class CreatorSceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::testing::ResetWorld();
        m_scene = std::make_unique<platform::testing::Scene>();
        m_view = m_scene->AddPlanView();
        m_scene->SetCurrentView(m_view);
    }

    // The selector goes first because it was constructed with a raw pointer to a drive object; the
    // scene goes last because its document is used by the others.
    void TearDown() override
    {
        // Drive objects and selectors before their document.
        m_selector.reset();
        m_selected = nullptr;
        m_pointProxy = nullptr;
        m_linearProxy = nullptr;
        m_arcProxy = nullptr;
        m_scene.reset();
        platform::testing::ResetWorld();
    }

    zorv::IDocument* Doc() const { return m_scene->GetDocument(); }
    zorv::IModelView* ModelView() const { return platform::testing::Scene::GetModelView(m_view); }

    // The selector of the drive object, with its candidates collected over the view.
    quil::TemporaryDimensionReferenceSelector* MakeSelector(quil::TemporaryDimensionDriveObjectBase* drive)
    {
        // The selector keeps working against the given drive object, so that object has to outlive
        // it. A second call replaces the selector returned earlier.
        m_selector = std::make_unique<quil::TemporaryDimensionReferenceSelector>(Doc(), drive);
        m_selector->UpdateCandidates(m_view);
        return m_selector.get();
    }

    // Creates the drive object for an existing element and puts it in the Selected state before
    // returning it. The element must be one for which the cast to the base class succeeds, as the
    // result is used at once.
    quil::TemporaryDimensionDriveObjectBase* Select(zorv::IElement* element)
    {
        m_selected = quil::ITemporaryDimensionSelectedDriveObject::Create(element);
        auto* drive = dynamic_cast<quil::TemporaryDimensionDriveObjectBase*>(m_selected.get());
        drive->SetDriveObjectStatus(quil::Selected);
        return drive;
    }

    // Unlike Select, this sets no status; PlacePoints does that as the points arrive.
    quil::TemporaryDimensionPointProxyDriveObject* MakePointProxy(const zorv::UniIdentity& category)
    {
        m_pointProxy = quil::ITemporaryDimensionPointProxyDriveObject::Create(category);
        return dynamic_cast<quil::TemporaryDimensionPointProxyDriveObject*>(m_pointProxy.get());
    }

    quil::TemporaryDimensionProxyDriveObjectBase* MakeLinearProxy(const zorv::UniIdentity& category)
    {
        m_linearProxy = quil::ITemporaryDimensionLinearProxyDriveObject::Create(category);
        return dynamic_cast<quil::TemporaryDimensionProxyDriveObjectBase*>(m_linearProxy.get());
    }

    quil::TemporaryDimensionProxyDriveObjectBase* MakeArcBy3PtsProxy(const zorv::UniIdentity& category)
    {
        m_arcProxy = quil::ITemporaryDimensionArcProxyDriveObject::CreateArcBy3PtS(category);
        return dynamic_cast<quil::TemporaryDimensionProxyDriveObjectBase*>(m_arcProxy.get());
    }

    // Places the proxy's points one state after the other, as a drawing tool does.
    static void PlacePoints(quil::TemporaryDimensionProxyDriveObjectBase* proxy,
                            const std::vector<Vector3d>& points, const zorv::ISnap* lastSnap = nullptr)
    {
        for (std::size_t i = 0; i < points.size(); ++i)
        {
            // The status runs one ahead of the point index: with three points the pairs are status
            // 1 with point 0, 2 with 1 and 3 with 2. The status is set first so that the update
            // happens in the matching state.
            proxy->SetDriveObjectStatus(static_cast<quil::DriveObjectStatus>(i + 1));
            // Only the final point receives the snap; earlier ones are placed with a null snap.
            proxy->UpdatePoint(static_cast<int>(i), points[i], i + 1 == points.size() ? lastSnap : nullptr);
        }
    }

    // Declared before the drive objects and the selector, so that destruction in reverse order
    // also releases it after them.
    std::unique_ptr<platform::testing::Scene> m_scene;
    zorv::IUiView* m_view = nullptr;
    zorv::OwnerPtr<quil::ITemporaryDimensionSelectedDriveObject> m_selected;
    zorv::OwnerPtr<quil::ITemporaryDimensionPointProxyDriveObject> m_pointProxy;
    zorv::OwnerPtr<quil::ITemporaryDimensionLinearProxyDriveObject> m_linearProxy;
    zorv::OwnerPtr<quil::ITemporaryDimensionArcProxyDriveObject> m_arcProxy;
    std::unique_ptr<quil::TemporaryDimensionReferenceSelector> m_selector;
};

} // namespace creatortest
