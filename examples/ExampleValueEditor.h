#pragma once
// The example host's value editor: it records what the manager opens it on and raises the typed values
// that the script hands it.

#include "ITemporaryDimensionEditor.h"
#include "ITemporaryDimensionEditorCreator.h"
#include "ITemporaryDimensionInputEventArgs.h"
#include "ITemporaryDimensionInputEventHandler.h"
#include "TemporaryDimensionEditorInput.h"

#include "zorv/Identity.h"
#include "zorv/OwnerPtr.h"

#include <string>
#include <vector>

// Hears what the manager does with the editor.
class ExampleValueEditorListener
{
public:
    virtual void OnEditorOpened(const std::vector<zorv::ElementId>& dimensionIds,
                                const std::wstring& initialText) = 0;
    virtual void OnEditorClosed() = 0;

protected:
    ~ExampleValueEditorListener() = default;
};

class ExampleValueEditor final : public quil::ITemporaryDimensionEditor
{
public:
    explicit ExampleValueEditor(ExampleValueEditorListener* pListener);
    ~ExampleValueEditor();

    const char* ObjectKind() const override;
    void* QueryObject(const char* classType) const override;
    void SetEditorInput(const quil::TemporaryDimensionEditorInput& input) override;
    bool IsEditing() const override;
    void BeginEdit(const std::vector<zorv::ElementId>& dimensionIds,
                   const std::wstring& initialText) override;
    void EndEdit() override;
    quil::ITemporaryDimensionInputEvent* GetInputEvent() override;

    // Raises the input event for the dimension with the typed value; false when no input event could be made.
    bool RaiseInput(quil::TemporaryDimensionInputEventType eventType, const zorv::ElementId& dimensionId,
                    double value);

    const std::vector<zorv::ElementId>& GetEditedDimensionIds() const { return m_dimensionIds; }
    // The editor made last that still exists, or null.
    static ExampleValueEditor* GetCurrent();

private:
    ExampleValueEditorListener* m_pListener;
    quil::TemporaryDimensionEditorInput m_input;
    bool m_editing = false;
    std::vector<zorv::ElementId> m_dimensionIds;
    quil::ITemporaryDimensionInputEvent m_inputEvent;
};

class ExampleValueEditorCreator final : public quil::ITemporaryDimensionEditorCreator
{
public:
    explicit ExampleValueEditorCreator(ExampleValueEditorListener* pListener);
    zorv::OwnerPtr<quil::ITemporaryDimensionEditor> CreateEditor() override;

private:
    ExampleValueEditorListener* m_pListener;
};
