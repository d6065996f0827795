/*
 * Contract for the control in which the user types a dimension value. After creation the editor
 * receives its input once; BeginEdit and EndEdit then bracket a session, and IsEditing tells
 * whether one is open. Typed values do not come back as results of these calls but through the
 * event source from GetInputEvent, whose arguments carry the dimension id and the number.
 */
#pragma once

#include "ITemporaryDimensionInputEventHandler.h"
#include "QuilTemporaryDimensionInteractionExport.h"
#include "TemporaryDimensionEditorInput.h"

#include "zorv/Identity.h"

#include <string>
#include <vector>

namespace quil
{

// The value editor, implemented by another module.
class QUIL_TDI_EXPORT ITemporaryDimensionEditor
{
public:
    static const char* ClassType();

    ITemporaryDimensionEditor() = default;
    ITemporaryDimensionEditor(const ITemporaryDimensionEditor&) = default;
    ITemporaryDimensionEditor(ITemporaryDimensionEditor&&) = default;
    ITemporaryDimensionEditor& operator=(const ITemporaryDimensionEditor&) = default;
    ITemporaryDimensionEditor& operator=(ITemporaryDimensionEditor&&) = default;

    virtual const char* ObjectKind() const = 0;
    virtual void* QueryObject(const char* classType) const = 0;
    // Called once after creation.
    virtual void SetEditorInput(const TemporaryDimensionEditorInput& input) = 0;
    virtual bool IsEditing() const = 0;
    // Opens the editor on those temporary dimensions.
    virtual void BeginEdit(const std::vector<zorv::ElementId>& dimensionIds,
                           const std::wstring& initialText) = 0;
    virtual void EndEdit() = 0;
    // The raw pointer transfers no ownership; do not delete the event source.
    virtual ITemporaryDimensionInputEvent* GetInputEvent() = 0;

protected:
    ~ITemporaryDimensionEditor() = default;
};

} // namespace quil
