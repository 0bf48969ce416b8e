/*
 * Stands in for the real logging service in tests and turns each call into one line of text in a
 * public list. The Log overloads gather their keys and values into pairs and pass them to one
 * private method that formats and stores the line, while LogError builds its own format. A flag
 * makes the Log calls throw, so a test can see how its subject copes with a broken logger.
 */
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "gridlet/analytics/ILoggingService.h"

namespace gridlet::fixtures {

/// Keeps every event as "Name {json}" (or "Name" without parameters), members in the order given.
class RecordingLoggingService final : public analytics::ILoggingService {
  public:
    void Log(const std::string& eventName, const std::string& key,
             const std::string& value) override {
        Add(eventName, {{key, value}});
    }
    void Log(const std::string& eventName, const std::string& key1, const std::string& value1,
             const std::string& key2, const std::string& value2) override {
        Add(eventName, {{key1, value1}, {key2, value2}});
    }
    void Log(const std::string& eventName, const std::string& key1, const std::string& value1,
             const std::string& key2, const std::string& value2, const std::string& key3,
             const std::string& value3) override {
        Add(eventName, {{key1, value1}, {key2, value2}, {key3, value3}});
    }
    void Log(const std::string& eventName) override { Add(eventName, {}); }
    void LogError(const std::string& message, const std::string& stack) override {
        events.push_back("error " + message + " | " + stack);
    }

    std::vector<std::string> events;
    // Affects the Log overloads only; LogError still records while this is set.
    bool failing = false;

  private:
    void Add(const std::string& name,
             const std::vector<std::pair<std::string, std::string>>& pairs) {
        // Comes before any formatting, so a failed call leaves no entry behind.
        if (failing) {
            throw std::runtime_error("logger is down");
        }
        std::string text = name;
        if (!pairs.empty()) {
            text += " {";
            for (std::size_t i = 0; i < pairs.size(); ++i) {
                // Quotes inside keys or values are not escaped. The inner parentheses build a
                // std::string first, since two bare literals cannot be added. Event E with a=1 and
                // b=2 gives E {"a":"1","b":"2"}.
                text += (i ? "," : "") + ("\"" + pairs[i].first + "\":\"" + pairs[i].second + "\"");
            }
            text += "}";
        }
        events.push_back(text);
    }
};

}  // namespace gridlet::fixtures
