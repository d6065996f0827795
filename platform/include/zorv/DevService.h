#pragma once
// Host development services: the debug-message channel, debug switches, translation, number text and
// user notifications.

#include <map>
#include <string>
#include <vector>

namespace zorv
{

// One recorded warning.
struct DebugWarning
{
    std::string file;
    std::string function;
    int line = 0;
    std::wstring message;
    std::wstring author;
    std::wstring date;
};

// Contract: ShowDebugWarn records every call in order, never throws and never stops its caller.
class DebugMessageMgr
{
public:
    static void ShowDebugWarn(const char* file, const char* function, int line, const std::wstring& message,
                              const std::wstring& author, const std::wstring& date);

    // Test hooks: the record in call order, and clearing it.
    static const std::vector<DebugWarning>& GetWarnings();
    static void ClearWarnings();
    // The messages alone, in call order.
    static std::vector<std::wstring> GetWarningMessages();
    // How many recorded warnings carry exactly this message.
    static int CountWarnings(const std::wstring& message);
};

// Qualified function name ("ns::Class::Function") out of a compiler's pretty function signature.
std::string QualifiedFunctionName(const char* prettyFunction);

// A named debug switch, registered by name while it exists (built as a static of the module that owns it).
// Off when built. The module reads IsOn at each use; tests turn switches on and off by name.
class DebugMode
{
public:
    DebugMode(const std::wstring& name, const std::wstring& description, int group,
              const std::wstring& remark, const std::wstring& author, const std::wstring& date);
    ~DebugMode();
    DebugMode(const DebugMode&) = delete;
    DebugMode& operator=(const DebugMode&) = delete;

    bool IsOn() const { return m_on; }
    void Set(bool on) { m_on = on; }

    const std::wstring& GetName() const { return m_name; }
    const std::wstring& GetDescription() const { return m_description; }
    int GetGroup() const { return m_group; }
    const std::wstring& GetRemark() const { return m_remark; }
    const std::wstring& GetAuthor() const { return m_author; }
    const std::wstring& GetDate() const { return m_date; }

    // Test hooks. SetOn answers false for an unknown name.
    static bool SetOn(const std::wstring& name, bool on);
    static const DebugMode* Find(const std::wstring& name);
    static std::vector<const DebugMode*> GetAll();

private:
    std::wstring m_name;
    std::wstring m_description;
    int m_group;
    std::wstring m_remark;
    std::wstring m_author;
    std::wstring m_date;
    bool m_on = false;
};

// Identity translation; every request is recorded.
class TranslatorManager
{
public:
    struct Request
    {
        std::wstring context;
        std::wstring text;
    };

    static TranslatorManager* Get();
    std::wstring Translate(const std::wstring& context, const std::wstring& text);

    const std::vector<Request>& GetRequests() const { return m_requests; }
    void ClearRequests() { m_requests.clear(); }

private:
    std::vector<Request> m_requests;
};

class StringUtil
{
public:
    // Fixed-point text with exactly `decimals` digits after the point ("5.00"); no point for 0 decimals.
    static std::wstring ToWString(double value, int decimals);
};

// User notifications, recorded for tests.
class NotificationUtils
{
public:
    struct Notification
    {
        int type = 0;
        std::wstring text;
        std::vector<std::wstring> details;
    };

    static bool PostNotification(int type, const std::wstring& text,
                                 const std::vector<std::wstring>& details);

    static const std::vector<Notification>& GetNotifications();
    static void ClearNotifications();
};

} // namespace zorv

// Warns through the debug-message channel with the call site's file, qualified function and line.
#define ZORV_DEBUG_WARN(message, author, date)                                                               \
    ::zorv::DebugMessageMgr::ShowDebugWarn(__FILE__,                                                         \
                                           ::zorv::QualifiedFunctionName(__PRETTY_FUNCTION__).c_str(),       \
                                           __LINE__, (message), (author), (date))
