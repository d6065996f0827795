// Development services: the warning record, debug switches, translation, number text and notifications.
// Every process-wide record is made on first use and never destroyed, so that static destructors of other
// modules may still use it.

#include "zorv/DevService.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace zorv
{

namespace
{

struct WarningRecord
{
    std::mutex mutex;
    std::vector<DebugWarning> warnings;
};

WarningRecord& GetWarningRecord()
{
    static WarningRecord* const s_record = new WarningRecord();
    return *s_record;
}

struct DebugModeRegistry
{
    std::mutex mutex;
    std::vector<DebugMode*> modes; // in registration order
};

DebugModeRegistry& GetDebugModeRegistry()
{
    static DebugModeRegistry* const s_registry = new DebugModeRegistry();
    return *s_registry;
}

struct NotificationRecord
{
    std::mutex mutex;
    std::vector<NotificationUtils::Notification> notifications;
};

NotificationRecord& GetNotificationRecord()
{
    static NotificationRecord* const s_record = new NotificationRecord();
    return *s_record;
}

bool IsIdentifierChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

bool StartsWithAt(const std::string& text, std::size_t pos, const char* prefix)
{
    return text.compare(pos, std::strlen(prefix), prefix) == 0;
}

// Length of the operator symbol or conversion type after the keyword "operator" that starts at `pos`, up to
// the parameter list.
std::size_t OperatorNameEnd(const std::string& text, std::size_t pos)
{
    std::size_t i = pos + std::strlen("operator");
    if (StartsWithAt(text, i, "()") || StartsWithAt(text, i, "[]"))
    {
        return i + 2;
    }
    if (i < text.size() && !IsIdentifierChar(text[i]) && text[i] != ' ')
    {
        // A symbol operator: everything up to the parameter list.
        while (i < text.size() && text[i] != '(')
        {
            ++i;
        }
        return i;
    }
    // new, delete, a conversion or a literal operator: up to the parameter list, nested brackets included.
    int depth = 0;
    while (i < text.size())
    {
        const char c = text[i];
        if (c == '<' || c == '[')
        {
            ++depth;
        }
        else if ((c == '>' || c == ']') && depth > 0)
        {
            --depth;
        }
        else if (c == '(' && depth == 0)
        {
            break;
        }
        ++i;
    }
    while (i > pos && text[i - 1] == ' ')
    {
        --i;
    }
    return i;
}

// The position after the parenthesis that closes the one at `pos`.
std::size_t SkipParentheses(const std::string& text, std::size_t pos)
{
    int depth = 0;
    for (std::size_t i = pos; i < text.size(); ++i)
    {
        if (text[i] == '(')
        {
            ++depth;
        }
        else if (text[i] == ')' && --depth == 0)
        {
            return i + 1;
        }
    }
    return text.size();
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos)
    {
        text.replace(pos, from.size(), to);
        pos += to.size();
    }
}

std::string Trim(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
    {
        return std::string();
    }
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Warnings

void DebugMessageMgr::ShowDebugWarn(const char* file, const char* function, int line,
                                    const std::wstring& message, const std::wstring& author,
                                    const std::wstring& date)
{
    try
    {
        DebugWarning warning;
        warning.file = file ? file : "";
        warning.function = function ? function : "";
        warning.line = line;
        warning.message = message;
        warning.author = author;
        warning.date = date;
        WarningRecord& record = GetWarningRecord();
        std::lock_guard<std::mutex> lock(record.mutex);
        record.warnings.push_back(std::move(warning));
    }
    catch (...)
    {
        // A warning that cannot be recorded is dropped; the caller goes on.
    }
}

const std::vector<DebugWarning>& DebugMessageMgr::GetWarnings()
{
    return GetWarningRecord().warnings;
}

void DebugMessageMgr::ClearWarnings()
{
    WarningRecord& record = GetWarningRecord();
    std::lock_guard<std::mutex> lock(record.mutex);
    record.warnings.clear();
}

std::vector<std::wstring> DebugMessageMgr::GetWarningMessages()
{
    WarningRecord& record = GetWarningRecord();
    std::lock_guard<std::mutex> lock(record.mutex);
    std::vector<std::wstring> messages;
    messages.reserve(record.warnings.size());
    for (const DebugWarning& warning : record.warnings)
    {
        messages.push_back(warning.message);
    }
    return messages;
}

int DebugMessageMgr::CountWarnings(const std::wstring& message)
{
    WarningRecord& record = GetWarningRecord();
    std::lock_guard<std::mutex> lock(record.mutex);
    return static_cast<int>(std::count_if(record.warnings.begin(), record.warnings.end(),
                                          [&message](const DebugWarning& w)
                                          { return w.message == message; }));
}

// ---------------------------------------------------------------------------------------------------------------
// Qualified function names

// Takes the name in front of the parameter list: the return type (up to the last blank, '*' or '&' outside
// brackets) and everything from the parameter list on (qualifiers, a template's "[with ...]") are dropped.
// A parenthesis right after a blank or '*' (a declarator group such as "void (*f(int))(double)") is stepped
// into. Both spellings of the anonymous namespace come out as "(anonymous namespace)".
std::string QualifiedFunctionName(const char* prettyFunction)
{
    if (!prettyFunction)
    {
        return std::string();
    }
    std::string text(prettyFunction);
    const std::size_t with = text.find(" [with ");
    if (with != std::string::npos)
    {
        text.erase(with);
    }
    ReplaceAll(text, "{anonymous}", "(anonymous namespace)");

    static const char* const s_anonymous[] = {"(anonymous namespace)", "(anonymous class)",
                                              "(anonymous struct)", "(anonymous union)", "(lambda)"};

    std::size_t nameStart = 0;
    int angleDepth = 0;
    std::size_t i = 0;
    while (i < text.size())
    {
        const char c = text[i];
        if (angleDepth == 0 && StartsWithAt(text, i, "operator") &&
            (i == 0 || !IsIdentifierChar(text[i - 1])) &&
            (i + 8 >= text.size() || !IsIdentifierChar(text[i + 8])))
        {
            i = OperatorNameEnd(text, i);
            continue;
        }
        if (c == '(')
        {
            bool skipped = false;
            for (const char* anonymous : s_anonymous)
            {
                if (StartsWithAt(text, i, anonymous))
                {
                    i += std::strlen(anonymous);
                    skipped = true;
                    break;
                }
            }
            if (skipped)
            {
                continue;
            }
            if (angleDepth == 0)
            {
                const std::string name = text.substr(nameStart, i - nameStart);
                const bool typeOperator = name == "decltype" || name == "typeof" || name == "__typeof__";
                if (!name.empty() && !typeOperator)
                {
                    return name;
                }
                if (typeOperator)
                {
                    i = SkipParentheses(text, i);
                    continue;
                }
                // A declarator group: the name is inside.
                nameStart = i + 1;
                ++i;
                continue;
            }
            // A function type inside template arguments: skip it whole.
            i = SkipParentheses(text, i);
            continue;
        }
        if (c == '<')
        {
            ++angleDepth;
        }
        else if (c == '>' && angleDepth > 0)
        {
            --angleDepth;
        }
        else if (angleDepth == 0 && (c == ' ' || c == '*' || c == '&'))
        {
            nameStart = i + 1;
        }
        ++i;
    }
    // No parameter list: the last word.
    return Trim(text.substr(std::min(nameStart, text.size())));
}

// ---------------------------------------------------------------------------------------------------------------
// Debug switches

DebugMode::DebugMode(const std::wstring& name, const std::wstring& description, int group,
                     const std::wstring& remark, const std::wstring& author, const std::wstring& date)
    : m_name(name), m_description(description), m_group(group), m_remark(remark), m_author(author),
      m_date(date)
{
    DebugModeRegistry& registry = GetDebugModeRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.modes.push_back(this);
}

DebugMode::~DebugMode()
{
    DebugModeRegistry& registry = GetDebugModeRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.modes.erase(std::remove(registry.modes.begin(), registry.modes.end(), this),
                         registry.modes.end());
}

// Every switch of that name follows.
bool DebugMode::SetOn(const std::wstring& name, bool on)
{
    DebugModeRegistry& registry = GetDebugModeRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    bool found = false;
    for (DebugMode* mode : registry.modes)
    {
        if (mode->m_name == name)
        {
            mode->Set(on);
            found = true;
        }
    }
    return found;
}

// The earliest registered switch of that name.
const DebugMode* DebugMode::Find(const std::wstring& name)
{
    DebugModeRegistry& registry = GetDebugModeRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    for (const DebugMode* mode : registry.modes)
    {
        if (mode->m_name == name)
        {
            return mode;
        }
    }
    return nullptr;
}

std::vector<const DebugMode*> DebugMode::GetAll()
{
    DebugModeRegistry& registry = GetDebugModeRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    return std::vector<const DebugMode*>(registry.modes.begin(), registry.modes.end());
}

// ---------------------------------------------------------------------------------------------------------------
// Translation

TranslatorManager* TranslatorManager::Get()
{
    static TranslatorManager* const s_manager = new TranslatorManager();
    return s_manager;
}

std::wstring TranslatorManager::Translate(const std::wstring& context, const std::wstring& text)
{
    m_requests.push_back(Request{context, text});
    return text;
}

// ---------------------------------------------------------------------------------------------------------------
// Number text

// A result that rounds to zero is written without a sign ("0", "0.00"). Infinite and undefined values are
// written as "inf", "-inf" and "nan".
std::wstring StringUtil::ToWString(double value, int decimals)
{
    const int precision = std::clamp(decimals, 0, 100);
    std::string text;
    if (std::isnan(value))
    {
        text = "nan";
    }
    else if (std::isinf(value))
    {
        text = value > 0 ? "inf" : "-inf";
    }
    else
    {
        const int size = std::snprintf(nullptr, 0, "%.*f", precision, value);
        if (size <= 0)
        {
            return std::wstring();
        }
        std::vector<char> buffer(static_cast<std::size_t>(size) + 1);
        std::snprintf(buffer.data(), buffer.size(), "%.*f", precision, value);
        text.assign(buffer.data(), static_cast<std::size_t>(size));
        if (!text.empty() && text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos)
        {
            text.erase(0, 1);
        }
    }
    return std::wstring(text.begin(), text.end());
}

// ---------------------------------------------------------------------------------------------------------------
// Notifications

bool NotificationUtils::PostNotification(int type, const std::wstring& text,
                                         const std::vector<std::wstring>& details)
{
    NotificationRecord& record = GetNotificationRecord();
    std::lock_guard<std::mutex> lock(record.mutex);
    record.notifications.push_back(Notification{type, text, details});
    return true;
}

const std::vector<NotificationUtils::Notification>& NotificationUtils::GetNotifications()
{
    return GetNotificationRecord().notifications;
}

void NotificationUtils::ClearNotifications()
{
    NotificationRecord& record = GetNotificationRecord();
    std::lock_guard<std::mutex> lock(record.mutex);
    record.notifications.clear();
}

} // namespace zorv
