/*
 * Bundles a view id with the editor's look in one copyable record, which starts out with id -1 and
 * a default style.
 */
#pragma once

#include "QuilTemporaryDimensionInteractionExport.h"
#include "TemporaryDimensionStyle.h"

#include <cstdint>

namespace quil
{

// What the manager hands a new value editor.
struct QUIL_TDI_EXPORT TemporaryDimensionEditorInput
{
    TemporaryDimensionEditorInput();
    TemporaryDimensionEditorInput(const TemporaryDimensionEditorInput& other) = default;
    TemporaryDimensionEditorInput(TemporaryDimensionEditorInput&& other) = default;
    // Only declared here and defaulted in the source file, so callers link to the exported
    // function.
    TemporaryDimensionEditorInput& operator=(const TemporaryDimensionEditorInput& other);
    TemporaryDimensionEditorInput& operator=(TemporaryDimensionEditorInput&& other);

    int32_t viewId;                // -1
    TemporaryDimensionStyle style; // defaults
};

} // namespace quil
