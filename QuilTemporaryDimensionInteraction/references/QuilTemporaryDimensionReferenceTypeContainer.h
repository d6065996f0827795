#pragma once

#include "ITemporaryDimensionReferenceTypeContainer.h"

#include "zorv/ObjectModel.h"

#include <string>
#include <vector>

namespace quil
{

// The built-in reference-type names and the customised ones a replacement dispatcher brings.
class TemporaryDimensionReferenceTypeContainer final : public ITemporaryDimensionReferenceTypeContainer
{
public:
    ZORV_DECLARE_CLASS_TYPE("TemporaryDimensionReferenceTypeContainer")

    TemporaryDimensionReferenceTypeContainer();

    const char* ObjectKind() const override;
    void* QueryObject(const char* classType) const override;
    // Replaces the customised names; a name of a built-in type is warned of and skipped, a repeated one
    // is kept once.
    void SetCustomizedReferenceTypes(const std::vector<std::wstring>& types) override;

private:
    std::vector<std::wstring> m_builtInTypes;
    std::vector<std::wstring> m_customizedTypes;
};

} // namespace quil
