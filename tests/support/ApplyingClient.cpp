/*
 * Finds the edited dimension and its value through the selected drive object, then has the model
 * changed inside one user transaction.
 */
#include "support/ApplyingClient.h"

#include "ITemporaryDimensionSelectedDriveObject.h"
#include "TemporaryDimensionInteractionUtils.h"

#include "quil/TemporaryDimension.h"
#include "zorv/Model.h"
#include "zorv/Ui.h"

namespace testsupport
{

std::optional<bool> ApplyFinishedValue(zorv::IUiView* view, quil::ITemporaryDimensionDriveObject* driveObject,
                                       std::wstring& error)
{
    auto* selected = zorv::Query<quil::ITemporaryDimensionSelectedDriveObject>(driveObject);
    zorv::IModelView* modelView = view ? view->GetModelView() : nullptr;
    const quil::ITemporaryDimension* dimension =
        selected ? selected->GetTemporaryDimension(selected->GetDimensionId()) : nullptr;
    // A dimension can be found only through selected, so passing this test also means that
    // selected is not null. Leaving here opens no transaction and keeps the caller's error text.
    if (!modelView || !dimension)
    {
        return std::nullopt;
    }
    zorv::OwnerPtr<zorv::IUserTransaction> transaction =
        zorv::IUserTransaction::Create(modelView->GetDocument(), L"Edit by temporary dimension", true);
    // Cleared so that text from an earlier call cannot pass for this one's.
    error.clear();
    const bool applied = quil::TemporaryDimensionInteractionUtils::EditElementByTemporaryDimension(
        modelView, dimension, selected->GetDimensionValue(), error);
    if (transaction)
    {
        transaction->Commit();
    }
    return applied;
}

} // namespace testsupport
