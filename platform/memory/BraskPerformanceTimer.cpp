// Performance timers: they count what they are asked to do.

#include "brask/BraskPerformanceTimer.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace quil
{

namespace
{

// Made on first use and never destroyed: timers are built and destroyed as statics of other modules.
struct TimerRegistry
{
    std::mutex mutex;
    std::vector<BraskPerformanceTimer*> timers; // in construction order
};

TimerRegistry& GetTimerRegistry()
{
    static TimerRegistry* const s_registry = new TimerRegistry();
    return *s_registry;
}

} // namespace

BraskPerformanceTimer::BraskPerformanceTimer(const std::wstring& name, const zorv::DebugMode* bound)
    : m_name(name), m_pBound(bound)
{
    TimerRegistry& registry = GetTimerRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.timers.push_back(this);
}

// Also detaches the timer from every timer that holds it as a subtimer.
BraskPerformanceTimer::~BraskPerformanceTimer()
{
    TimerRegistry& registry = GetTimerRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.timers.erase(std::remove(registry.timers.begin(), registry.timers.end(), this),
                          registry.timers.end());
    for (BraskPerformanceTimer* timer : registry.timers)
    {
        timer->m_subtimers.erase(std::remove(timer->m_subtimers.begin(), timer->m_subtimers.end(), this),
                                 timer->m_subtimers.end());
    }
}

// A null subtimer is ignored.
void BraskPerformanceTimer::AddSubtimer(BraskPerformanceTimer* subtimer)
{
    if (subtimer)
    {
        m_subtimers.push_back(subtimer);
    }
}

void BraskPerformanceTimer::BeginCalculating()
{
    ++m_counts.begins;
    m_running = true;
}

void BraskPerformanceTimer::EndCalculating()
{
    ++m_counts.ends;
    m_running = false;
}

void BraskPerformanceTimer::ReportResult()
{
    ++m_counts.reports;
}

void BraskPerformanceTimer::Reset()
{
    ++m_counts.resets;
}

// The earliest built timer of that name.
BraskPerformanceTimer* BraskPerformanceTimer::Find(const std::wstring& name)
{
    TimerRegistry& registry = GetTimerRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    for (BraskPerformanceTimer* timer : registry.timers)
    {
        if (timer->m_name == name)
        {
            return timer;
        }
    }
    return nullptr;
}

} // namespace quil
