#pragma once

#include "QuilTemporaryDimensionInteractionExport.h"

#include <cstdint>

namespace quil
{

// The look of the value editor; the module reads none of the fields, they are the editor's to interpret.
struct QUIL_TDI_EXPORT TemporaryDimensionStyle
{
    TemporaryDimensionStyle();
    TemporaryDimensionStyle(const TemporaryDimensionStyle& other) = default;
    TemporaryDimensionStyle(TemporaryDimensionStyle&& other) = default;
    TemporaryDimensionStyle& operator=(const TemporaryDimensionStyle& other);
    TemporaryDimensionStyle& operator=(TemporaryDimensionStyle&& other);

    double lineWidth;        // 1.0
    float fontSize;          // 16.0
    double arrowSize;        // 4.0
    int32_t textMargin;      // 2
    int32_t borderWidth;     // 2
    int32_t decimals;        // 2
    int32_t editorWidth;     // 60
    int32_t editorHeight;    // 20
    double textHeight;       // 16.0
    double extensionLength;  // 44.0
    double maximumTextWidth; // 200.0
};

} // namespace quil
