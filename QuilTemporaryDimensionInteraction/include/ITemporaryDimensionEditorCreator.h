/*
 * Separates the users of the value editor from its implementation: they hold only a creator and
 * obtain editors through the interface.
 */
#pragma once

#include "ITemporaryDimensionEditor.h"
#include "QuilTemporaryDimensionInteractionExport.h"

#include "zorv/OwnerPtr.h"

namespace quil
{

// Registered with the strategy manager by the module that implements the value editor.
class QUIL_TDI_EXPORT ITemporaryDimensionEditorCreator
{
public:
    ITemporaryDimensionEditorCreator() = default;
    ITemporaryDimensionEditorCreator(const ITemporaryDimensionEditorCreator&) = default;
    ITemporaryDimensionEditorCreator(ITemporaryDimensionEditorCreator&&) = default;
    ITemporaryDimensionEditorCreator& operator=(const ITemporaryDimensionEditorCreator&) = default;
    ITemporaryDimensionEditorCreator& operator=(ITemporaryDimensionEditorCreator&&) = default;

    // The caller owns the returned editor and has to pass it its input through SetEditorInput
    // before the first BeginEdit.
    virtual zorv::OwnerPtr<ITemporaryDimensionEditor> CreateEditor() = 0;

protected:
    ~ITemporaryDimensionEditorCreator() = default;
};

} // namespace quil
