#pragma once
// Performance timers of the building-services common data; they only count what they are asked to do.

#include <string>
#include <vector>

namespace zorv
{
class DebugMode;
}

namespace quil
{

class BraskPerformanceTimer
{
public:
    struct TimerCounts
    {
        int begins = 0;
        int ends = 0;
        int reports = 0;
        int resets = 0;
    };

    explicit BraskPerformanceTimer(const std::wstring& name, const zorv::DebugMode* bound = nullptr);
    ~BraskPerformanceTimer();
    BraskPerformanceTimer(const BraskPerformanceTimer&) = delete;
    BraskPerformanceTimer& operator=(const BraskPerformanceTimer&) = delete;

    void AddSubtimer(BraskPerformanceTimer* subtimer);
    void BeginCalculating();
    void EndCalculating();
    void ReportResult();
    void Reset();

    const std::wstring& GetName() const { return m_name; }
    const zorv::DebugMode* GetBoundMode() const { return m_pBound; }
    const std::vector<BraskPerformanceTimer*>& GetSubtimers() const { return m_subtimers; }
    // Test hooks.
    TimerCounts GetCounts() const { return m_counts; }
    // True between BeginCalculating and EndCalculating.
    bool IsRunning() const { return m_running; }
    void ClearCounts() { m_counts = TimerCounts(); }
    // The timer of that name while it exists, or null.
    static BraskPerformanceTimer* Find(const std::wstring& name);

private:
    std::wstring m_name;
    const zorv::DebugMode* m_pBound;
    std::vector<BraskPerformanceTimer*> m_subtimers;
    TimerCounts m_counts;
    bool m_running = false;
};

} // namespace quil
