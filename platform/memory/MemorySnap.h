#pragma once
// The in-memory snap settings, reachable whether or not the global settings are available.

#include "zorv/Snap.h"

namespace platform
{
namespace memory
{

class MemorySnapSettings final : public zorv::ISnapSettings
{
public:
    // Made on first use and never destroyed.
    static MemorySnapSettings* Instance();

    bool GetIncrementSnapEnabled() const override { return m_enabled; }
    bool GetIncrementSnapDisabled() const override { return m_disabled; }
    const std::vector<double>& GetLengthIncrements() const override { return m_increments; }
    void SetIncrementSnapEnabled(bool enabled) override { m_enabled = enabled; }
    void SetIncrementSnapDisabled(bool disabled) override { m_disabled = disabled; }
    void SetLengthIncrements(const std::vector<double>& increments) override { m_increments = increments; }

    bool IsAvailable() const { return m_available; }
    void SetAvailable(bool available) { m_available = available; }
    // Enabled, not disabled, no increments, available.
    void Restore();

private:
    MemorySnapSettings() = default;

    bool m_enabled = true;
    bool m_disabled = false;
    std::vector<double> m_increments;
    bool m_available = true;
};

} // namespace memory
} // namespace platform
