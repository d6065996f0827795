// The value editor's plain records and its class type.

#include "ITemporaryDimensionEditor.h"
#include "TemporaryDimensionEditorInput.h"
#include "TemporaryDimensionStyle.h"

#include "zorv/ObjectModel.h"

namespace quil
{

// These values must match the remarks beside the fields in the header. A change here also reaches
// a default-constructed TemporaryDimensionEditorInput, whose constructor builds its style this
// way.
TemporaryDimensionStyle::TemporaryDimensionStyle()
    : lineWidth(1.0), fontSize(16.0f), arrowSize(4.0), textMargin(2), borderWidth(2), decimals(2),
      editorWidth(60), editorHeight(20), textHeight(16.0), extensionLength(44.0), maximumTextWidth(200.0)
{
}

// Still a memberwise copy, but defaulted outside the class, which places the code in this module.
TemporaryDimensionStyle& TemporaryDimensionStyle::operator=(const TemporaryDimensionStyle& other) = default;
TemporaryDimensionStyle& TemporaryDimensionStyle::operator=(TemporaryDimensionStyle&& other) = default;

TemporaryDimensionEditorInput::TemporaryDimensionEditorInput() : viewId(-1), style() {}

TemporaryDimensionEditorInput&
TemporaryDimensionEditorInput::operator=(const TemporaryDimensionEditorInput& other) = default;
TemporaryDimensionEditorInput&
TemporaryDimensionEditorInput::operator=(TemporaryDimensionEditorInput&& other) = default;

const char* ITemporaryDimensionEditor::ClassType()
{
    // The lookup runs once, on the first call; concurrent first callers wait for it, and later
    // calls return the same pointer.
    static const char* const s_classType = zorv::UniqueString::Find("ITemporaryDimensionEditor");
    return s_classType;
}

} // namespace quil
